#pragma once

#include <QList>
#include <QString>

#include "app/models/dolibarr_warehouse.h"
#include "app/models/supplier.h"
#include "models/restaurant/modifier_group.h"
#include "views/management/product_form_rules.h"

class PosDatabase;

// What the product forms offer once loaded: the next free reference (new articles), the category paths,
// the suppliers, the warehouses (the settings' cached ERP list when none is stored) and, in a
// hospitality trade, the option groups.
struct ProductFormChoices {
    bool ok = false;
    QString nextReference;
    QList<ProductFormRules::CategoryPathItem> paths;
    QList<Supplier> suppliers;
    QList<DolibarrWarehouse> warehouses;
    QList<ModifierGroup> optionGroups; // read in a hospitality trade only

    // Runs on a worker thread; a failed read gives ok false and the lists read so far.
    // `leadingPaths` come first among the paths (the edit form's current path); the edit form
    // asks for no next reference.
    static ProductFormChoices read(PosDatabase& database, const QList<DolibarrWarehouse>& cachedWarehouses, bool hospitality,
                                   const QList<ProductFormRules::CategoryPathItem>& leadingPaths = {}, bool withNextReference = true);
};
