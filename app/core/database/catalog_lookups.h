#pragma once

#include <QList>
#include <QString>

#include "models/product.h"
#include "models/product_variant.h"

class Statement;

// A scanned code that named a product: its pack barcode (`isPack`) or the product itself.
struct ProductPackLookup {
    bool isPack = false;
    Product product;
};

// A scanned code that named one variant of a product.
struct VariantLookup {
    Product parent;
    ProductVariant variant;
};

// Reads every remaining row of a `SELECT * FROM products ...` statement, with the fast
// column reader of the catalogue and the record's lenient reader for odd rows.
QList<Product> readProductRows(Statement& statement);
