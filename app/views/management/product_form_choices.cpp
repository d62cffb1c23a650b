/*
 * Gathers in one pass what the product forms offer, reading the stores one after another into a
 * single result. The caller must check ok before relying on the lists, because an exception ends
 * the pass early.
 */
#include "views/management/product_form_choices.h"

#include "core/database/catalog_store.h"
#include "core/database/hospitality_store.h"
#include "core/database/people_store.h"
#include "core/database/pos_database.h"
#include "core/database/stock_store.h"
#include "utils/log.h"

ProductFormChoices ProductFormChoices::read(PosDatabase& database, const QList<DolibarrWarehouse>& cachedWarehouses, bool hospitality,
                                            const QList<ProductFormRules::CategoryPathItem>& leadingPaths, bool withNextReference)
{
    ProductFormChoices choices;
    try {
        if (withNextReference)
            choices.nextReference = database.catalog().generateNextProductRef();
        const QList<PosCategory> categories = database.catalog().getAllCategoriesList();
        const QList<Product> products = database.catalog().getProducts();
        // The products are passed along with the stored categories, and the leading paths go in as
        // the caller gave them.
        choices.paths = ProductFormRules::buildCategoryPaths(categories, products, leadingPaths);
        choices.suppliers = database.people().getSuppliers();
        choices.warehouses = database.stock().getWarehouses();
        // The cached list stands in only when the database returns no warehouse; the two are not
        // merged.
        if (choices.warehouses.isEmpty())
            choices.warehouses = cachedWarehouses;
        if (hospitality)
            choices.optionGroups = database.hospitality().getModifierGroups();
        // Set after the last read, so an exception at an earlier step leaves it false.
        choices.ok = true;
    } catch (const std::exception& error) {
        kWarning("ProductForm") << "choices not loaded:" << error.what();
    }
    return choices;
}
