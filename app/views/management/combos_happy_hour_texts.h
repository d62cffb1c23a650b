#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "models/hospitality_promotions.h"
#include "models/pos_category.h"
#include "models/product.h"

// The texts of the combo and happy-hour cards, and the category names the two editors offer.
namespace CombosHappyHourTexts {

// "Tous les jours" for no day or all seven, else "Lun, Sam" in weekday order.
QString daysLabel(const QList<int>& days);
// "Tout le menu", "Article : <label>" (or "Article #<id>") or "Catégorie : <name>".
QString scopeLabel(const PricingRule& rule, const QList<Product>& products);
// "-20%", "-12.5%", "-5,00 DH" or "Prix fixe 30,00 DH".
QString discountBadge(const PricingRule& rule, const QString& currencySymbol);
// "Aucune étape" or "3 étapes : Entrée · Plat · Boisson".
QString stepSummary(const ComboMenu& combo);
// "TVA 10%".
QString vatLabel(double rate);

// The categories' names of every level, trimmed, distinct and sorted by character code; the
// products' category texts instead when no category is stored.
QStringList categoryNames(const QList<PosCategory>& categories, const QList<Product>& products);

// A number as typed back into a field: "20" when whole, else "12.5".
QString editableNumber(double value);

} // namespace CombosHappyHourTexts
