#include "views/kiosk/widgets/kiosk_brand_logo.h"

KioskBrandLogo::KioskBrandLogo(const RestaurantVisualIdentity& identity, double, bool, bool, std::optional<double>,
                               QWidget* parent)
    : QWidget(parent)
    , _identity(identity)
{
}

KioskBrandLogo::~KioskBrandLogo() = default;
