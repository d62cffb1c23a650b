#pragma once

#include <QList>

#include "models/product.h"

// The shop's products that answer one part group, split by availability, with further products
// of the same kind to propose.
struct PartStockMatchResult {
    // Products with stock above zero, and services.
    QList<Product> inStock;
    QList<Product> outOfStock;
    // At most 15.
    QList<Product> categoryCandidates;

    bool hasInStock() const { return !inStock.isEmpty(); }
    double totalStockQty() const
    {
        double total = 0;
        for (const Product& product : inStock)
            total += product.stockReel;
        return total;
    }
    bool hasOnlyOutOfStock() const { return inStock.isEmpty() && !outOfStock.isEmpty(); }
};
