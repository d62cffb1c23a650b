#include "views/kiosk/kiosk_payment_step.h"

KioskPaymentStep::KioskPaymentStep(const KioskScreenContext& context, QWidget* parent)
    : QWidget(parent)
    , _context(context)
{
}

KioskPaymentStep::~KioskPaymentStep() = default;
