#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "models/product.h"

class PosDatabase;

// The kiosk's catalogue as read off the UI thread.
struct KioskCatalogRead {
    bool ok = false;
    QString error;
    QList<QString> categories;
    QList<Product> products;
};

// The category names offered to customers: "Tous" and the names some product carries
// (trimmed), in the stored order; all names when no product has a category.
QList<QString> kioskOfferedCategories(const QStringList& names, const QList<Product>& products);

// Reads the category names and every product; never throws.
KioskCatalogRead kioskReadCatalog(PosDatabase& database);
