#pragma once

#include "views/kiosk/kiosk_screen_state.h"

class QWidget;
struct KioskPromoBanner;

// Adds one unit of the product to the kiosk cart, or opens the customiser first when the
// product has options to choose (or `forceCustomize`). Returns when the product was added or
// the customiser closed. `parent` is the view the customiser is shown over.
void kioskAddOrCustomizeProduct(const KioskScreenContext& context, const Product& product, QWidget* parent,
                                bool forceCustomize = false);

// A tap on a promo banner: preselects its linked category or product's category in the
// catalogue and, from the welcome screen, starts an order.
void kioskHandleBannerTap(const KioskScreenContext& context, const KioskPromoBanner& banner, QWidget* parent,
                          bool startOrderFromAttract = true);
