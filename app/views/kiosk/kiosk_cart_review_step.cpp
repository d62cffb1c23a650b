#include "views/kiosk/kiosk_cart_review_step.h"

KioskCartReviewStep::KioskCartReviewStep(const KioskScreenContext& context, QWidget* parent)
    : QWidget(parent)
    , _context(context)
{
}

KioskCartReviewStep::~KioskCartReviewStep() = default;
