#pragma once

#include <optional>

#include <QList>
#include <QString>

#include "app/models/dolibarr_warehouse.h"
#include "app/models/supplier.h"
#include "views/management/product_form_rules.h"

class PosDatabase;
class PosDialogShell;
class QComboBox;

// The steps the new-article and edit forms share around their pickers: the kitchen station
// and course lists, the category path, warehouse and supplier lists, the supplier created
// from the form, and the form's height.
namespace ProductFormSteps {

// "Automatique" (no code) first, then one entry per code.
void fillStations(QComboBox* combo);
void fillCourses(QComboBox* combo);
// Shows the entry of `code`, else "Automatique".
void selectCode(QComboBox* combo, const std::optional<QString>& code);
// The code of the entry shown, none for "Automatique".
std::optional<QString> codeOf(const QComboBox* combo);

// The paths, top categories in bold; the one with `selectedKey` shown, else the first.
void fillPaths(QComboBox* combo, const QList<ProductFormRules::CategoryPathItem>& paths, const QString& selectedKey);
// The warehouse with `id` shown, else the first.
void fillWarehouses(QComboBox* combo, const QList<DolibarrWarehouse>& warehouses, std::optional<qint64> id);
// "Aucun (Non assigné)" first; the supplier with `id` shown, else nothing.
void fillSuppliers(QComboBox* combo, const QList<Supplier>& suppliers, std::optional<qint64> id);
// The listed supplier the entry at `index` stands for; none for "Aucun" or an unlisted id.
std::optional<Supplier> supplierAt(const QComboBox* combo, int index, const QList<Supplier>& suppliers);

struct NewSupplier {
    Supplier created;
    QList<Supplier> suppliers; // read again, the new one in it
};
// Asks for a new supplier over `dialog`; none when cancelled or when the dialog went meanwhile.
std::optional<NewSupplier> askNewSupplier(PosDialogShell* dialog, PosDatabase& database, const QList<Supplier>& current);

// The body scrolls: the form takes the whole height its window leaves it, centred on it.
void growToHeightCap(PosDialogShell* dialog);

} // namespace ProductFormSteps
