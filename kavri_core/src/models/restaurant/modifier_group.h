#pragma once

#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <optional>

#include "models/restaurant/product_modifier.h"

// A named set of options offered when a product is added to a ticket. Its scope is every
// product (global), the products of the categories of its filter, the products listed by id,
// or the union of the last two.
struct ModifierGroup {
    QString id;
    QString name;
    std::optional<QString> category_filter; // never blank: a blank filter is held as absent
    QList<qint64> product_ids;
    bool is_required = false;
    qint64 min_selections = 0;
    qint64 max_selections = 1;
    QList<ProductModifier> modifiers;

    // The options are read by the caller (rows of product_modifiers, or the network map's list).
    // Throws RecordFormatError when a numeric key holds another kind of value.
    static ModifierGroup fromMap(const QVariantMap& map, const QList<ProductModifier>& modifiers = {});
    QVariantMap toMap() const;

    // Null for an empty list, else "12,40,7".
    QVariant serializedProductIds() const;
    // Any stored or transmitted form: list, number, "[3, 5]", "3;5", "3 | 5"; first-seen order,
    // without duplicates, unparsable entries skipped.
    static QList<qint64> parseProductIds(const QVariant& value);

    bool hasCategoryFilter() const;
    bool hasProductFilter() const { return !product_ids.isEmpty(); }
    bool isGlobal() const { return !hasCategoryFilter() && !hasProductFilter(); }
    bool isProductOnly() const { return hasProductFilter() && !hasCategoryFilter(); }
    bool matchesCategory(const QString& categoryName) const;
    bool matchesProduct(const QString& categoryName, qint64 productId) const;

    // Groups listing the product first, then those whose filter matches its category, then the
    // rest, each band in input order. Filters nothing.
    static QList<ModifierGroup> sortForProduct(const QList<ModifierGroup>& groups, const QString& categoryName,
                                               qint64 productId);

    // The four groups that seed an empty database; a new list on every call.
    static QList<ModifierGroup> defaultRestaurantPresets();

private:
    static QString _normalizeCatToken(const QString& token);
    bool _matchesCategoryTokens(const QString& categoryName) const;
};
