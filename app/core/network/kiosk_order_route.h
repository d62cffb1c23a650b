#pragma once

#include <QList>
#include <QString>
#include <QVariantMap>
#include <QtGlobal>

#include "models/cart_item.h"
#include "models/hospitality_promotions.h"
#include "models/product.h"
#include "models/restaurant/modifier_group.h"

class LanMeshService;

// The master's procedure for an order placed on a self-order kiosk:
//   POST /api/kiosk/order (also /api/kiosk/orders), kiosk leases only.
// The kiosk's prices and availability are never trusted: every article, combo menu, option and
// price rule is read again from the master's database. Paid by card at the kiosk, the sale, its
// kitchen orders and the answer under the request's key are written in one transaction; to be
// paid at the counter, the order is parked as an open tab whose call reference the cashier scans.
namespace KioskOrderRoute {

void registerOn(LanMeshService& mesh);

// The article's unit price with tax after the price rules active now (a rule only lowers a
// price; the lowest wins, rounded to cents).
double resolveAuthoritativeUnitPrice(const Product& product, const QList<PricingRule>& activeRules);
// The catalogue's options for the ones a line names, by id among every group, else by name
// among the groups that apply to the article; unknown ones are dropped.
QList<ProductModifier> resolveAuthoritativeModifiers(const QVariantMap& line, const Product& product, const QList<ModifierGroup>& groups);
// The article id a kiosk gives a combo menu: -(20000 + (FNV-1a of its id mod 800000)).
qint64 syntheticComboArticleId(const QString& comboId);

} // namespace KioskOrderRoute
