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
    // The id of the menu's synthetic product: fixed for one menu id within this process, and
    // never the id of another menu's or a miscellaneous item's line (see SyntheticProductIds).
    static qint64 syntheticProductIdForCombo(const ComboMenu& menu);
    static QString encodeKitchenNote(const QList<Product>& products);
    static QList<qint64> extractComponentIds(const std::optional<QString>& note);
    // The note as a person reads and edits it: without the components' marker.
    static QString noteWithoutMarker(const std::optional<QString>& note);
    // The note typed over `previous`, keeping `previous`'s marker: the marker is the only record
    // of the components whose stock the sale takes, so no note edit may drop it.
    static std::optional<QString> noteKeepingMarker(const std::optional<QString>& previous, const QString& typed);
};

// Ids of the products that exist only on ticket lines. Each kind draws from its own range of
// negative ids, one process-wide counter per range, so two different articles never share an id
// (and never merge into one line), while one key keeps its id for the life of the process.
class SyntheticProductIds {
public:
    enum class Kind { combo, miscellaneous };
    static constexpr qint64 kComboFirst = -800000;
    static constexpr qint64 kComboLast = -889999;
    static constexpr qint64 kMiscellaneousFirst = -900000;
    static constexpr qint64 kMiscellaneousLast = -989999;

    static qint64 idFor(Kind kind, const QString& key);
};
