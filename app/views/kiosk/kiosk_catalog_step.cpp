#include "views/kiosk/kiosk_catalog_step.h"

KioskCatalogStep::KioskCatalogStep(const KioskScreenContext& context, QWidget* parent)
    : QWidget(parent)
    , _context(context)
{
}

KioskCatalogStep::~KioskCatalogStep() = default;
