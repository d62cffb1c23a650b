#pragma once

#include <QList>
#include <QString>

#include <optional>

#include "models/hospitality_promotions.h"
#include "models/product.h"

// A combo menu as the combo builder returns it: the menu, the products picked slot after slot
// (a product picked twice occurs twice) and how many of this menu. Owns the line-note format
// that lists the components for the kitchen and the stock.
struct ComboSelectionResult {
    ComboMenu menu;
    QList<Product> products;
    qint64 quantity = 1;

    static Product buildCompositeProduct(const ComboMenu& menu);
    // The id of the menu's synthetic product, between -889,999 and -800,000: the same for one
    // menu id on every station and in every run.
    static qint64 syntheticProductIdForCombo(const ComboMenu& menu);
    static QString encodeKitchenNote(const QList<Product>& products);
    static QList<qint64> extractComponentIds(const std::optional<QString>& note);
    // The note as a person reads and edits it: without the components' marker.
    static QString noteWithoutMarker(const std::optional<QString>& note);
    // The note typed over `previous`, keeping `previous`'s marker: the marker is the only record
    // of the components whose stock the sale takes, so no note edit may drop it.
    static std::optional<QString> noteKeepingMarker(const std::optional<QString>& previous, const QString& typed);
};

