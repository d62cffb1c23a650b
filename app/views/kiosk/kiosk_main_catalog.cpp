/*
 * Reads the catalogue into a plain result, turning exceptions into an error text, and narrows the
 * categories to those in use.
 */
#include "views/kiosk/kiosk_main_catalog.h"

#include <QSet>

#include <exception>

#include "core/database/catalog_store.h"
#include "core/database/pos_database.h"

QList<QString> kioskOfferedCategories(const QStringList& names, const QList<Product>& products)
{
    QSet<QString> used;
    // With the names Tous, Pizzas and Desserts and a single product in " Pizzas ", the result is
    // Tous and Pizzas.
    for (const Product& product : products) {
        const QString category = product.category.trimmed();
        if (!category.isEmpty())
            used.insert(category);
    }
    if (used.isEmpty())
        return QList<QString>(names.begin(), names.end());
    QList<QString> offered;
    for (const QString& name : names)
        if (name == u"Tous" || used.contains(name))
            offered.append(name);
    return offered;
}

KioskCatalogRead kioskReadCatalog(PosDatabase& database)
{
    KioskCatalogRead read;
    try {
        const QStringList names = database.catalog().getCategories();
        read.products = database.catalog().getProducts();
        read.categories = kioskOfferedCategories(names, read.products);
        // Set last: a failed read can leave products filled, so callers must check ok first.
        read.ok = true;
    } catch (const std::exception& error) {
        read.error = QString::fromUtf8(error.what());
    } catch (...) {
        read.error = QStringLiteral("erreur inconnue");
    }
    return read;
}
