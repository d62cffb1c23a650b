#include "views/kiosk/kiosk_product_actions.h"

#include "models/kiosk_promo_banner.h"

void kioskAddOrCustomizeProduct(const KioskScreenContext&, const Product&, QWidget*, bool)
{
}

void kioskHandleBannerTap(const KioskScreenContext&, const KioskPromoBanner&, QWidget*, bool)
{
}
