#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

struct Product;

// The product that a stock or price change names. Its id, when it has one (1 or more), decides
// alone: another article holding the same reference is a different product and keeps its own
// figures. Without an id, the reference decides, trimmed and compared ignoring case. The
// database writes and the catalogue's loaded list both use this one decision.
struct ProductTarget {
    qint64 id = 0;
    QString refKey; // trimmed and lower-cased

    static ProductTarget of(std::optional<qint64> productId, const std::optional<QString>& ref);
    bool byId() const { return id >= 1; }
    // A change that names no product changes nothing.
    bool isEmpty() const { return !byId() && refKey.isEmpty(); }
    bool matches(const Product& product) const;
};
