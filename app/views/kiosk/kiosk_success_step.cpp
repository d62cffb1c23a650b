#include "views/kiosk/kiosk_success_step.h"

KioskSuccessStep::KioskSuccessStep(const KioskScreenContext& context, QWidget* parent)
    : QWidget(parent)
    , _context(context)
{
}

KioskSuccessStep::~KioskSuccessStep() = default;
