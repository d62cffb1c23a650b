/*
 * Holds the steps of the article form that need only a list, some data or the dialog itself, kept
 * as free functions without state. The fill functions put an id, key or code behind each visible
 * entry, and the lookup functions turn an entry back into that value, with an invalid QVariant
 * standing for "no choice". The rest asks for a new supplier and fits the dialog to its height
 * cap.
 */
#include "views/management/product_form_dialog_steps.h"

#include <algorithm>

#include <QComboBox>
#include <QPointer>

#include "core/database/people_store.h"
#include "core/database/pos_database.h"
#include "utils/log.h"
#include "views/management/supplier_form_dialog.h"
#include "views/widgets/pos_dialog_shell.h"

namespace ProductFormSteps {

namespace {

struct Code {
    const char* label;
    const char* code; // null: automatic
};

// The automatic entry has to stay first, because selectCode falls back to index 0. "none" is a
// real code and differs from automatic: codeOf returns "none" for the one and no value for the
// other.
const Code kStations[] = {{"Automatique", nullptr},          {"Bar / Boissons", "bar"},
                          {"Cuisine Chaude", "hotKitchen"},   {"Grill / Rôtisserie", "grill"},
                          {"Four / Pizza", "pizza"},          {"Garde-Manger / Froid", "coldKitchen"},
                          {"Pâtisserie / Desserts", "dessert"}, {"Aucune (Comptoir uniquement)", "none"}};
const Code kCourses[] = {{"Automatique", nullptr}, {"Boissons", "drinks"},        {"Entrée", "starter"},
                         {"Plat Principal", "main"}, {"Accompagnement", "side"}, {"Dessert", "dessert"}};

// Entries are appended without clearing, so a list is filled once. A null code becomes an invalid
// QVariant, which is what codeOf tests for.
template <size_t N>
void fillCodes(QComboBox* combo, const Code (&codes)[N])
{
    for (const Code& c : codes)
        combo->addItem(QString::fromUtf8(c.label), c.code ? QVariant(QString::fromLatin1(c.code)) : QVariant());
}

} // namespace

void fillStations(QComboBox* combo)
{
    fillCodes(combo, kStations);
}

void fillCourses(QComboBox* combo)
{
    fillCodes(combo, kCourses);
}

void selectCode(QComboBox* combo, const std::optional<QString>& code)
{
    // For "grill" findData gives 3, the fourth station. No code, or one the list does not know,
    // gives -1 and so shows the automatic entry.
    const int index = code ? combo->findData(*code) : -1;
    combo->setCurrentIndex(index >= 0 ? index : 0);
}

std::optional<QString> codeOf(const QComboBox* combo)
{
    if (!combo || !combo->currentData().isValid())
        return std::nullopt;
    return combo->currentData().toString();
}

void fillPaths(QComboBox* combo, const QList<ProductFormRules::CategoryPathItem>& paths, const QString& selectedKey)
{
    // clear, addItem and setCurrentIndex would each be able to report an index change; nobody
    // should react to a half-filled list.
    const QSignalBlocker block(combo);
    combo->clear();
    // An unknown key shows the first path. On an empty list setCurrentIndex(0) has no effect and
    // the index stays -1.
    int shown = 0;
    for (int i = 0; i < paths.size(); ++i) {
        const ProductFormRules::CategoryPathItem& path = paths.at(i);
        combo->addItem(path.displayLabel(), path.key());
        QFont font = combo->font();
        font.setBold(path.level() == 0);
        combo->setItemData(i, font, Qt::FontRole);
        if (path.key() == selectedKey)
            shown = i;
    }
    combo->setCurrentIndex(shown);
}

void fillWarehouses(QComboBox* combo, const QList<DolibarrWarehouse>& warehouses, std::optional<qint64> id)
{
    const QSignalBlocker block(combo);
    combo->clear();
    int shown = -1;
    for (const DolibarrWarehouse& w : warehouses) {
        combo->addItem(ProductFormRules::warehouseLabel(w), w.id);
        if (id && w.id == *id)
            shown = combo->count() - 1;
    }
    // An absent or unknown id shows the first warehouse; only an empty list gives -1, which leaves
    // the placeholder visible.
    combo->setCurrentIndex(shown >= 0 ? shown : (warehouses.isEmpty() ? -1 : 0));
}

void fillSuppliers(QComboBox* combo, const QList<Supplier>& suppliers, std::optional<qint64> id)
{
    const QSignalBlocker block(combo);
    combo->clear();
    combo->addItem(QStringLiteral("Aucun (Non assigné)"), QVariant());
    int shown = -1;
    for (const Supplier& s : suppliers) {
        combo->addItem(s.name, s.id);
        // count() includes the "Aucun" entry, so the first supplier sits at index 1. With no match
        // the index is -1 and the placeholder shows instead of entry 0.
        if (id && s.id == *id)
            shown = combo->count() - 1;
    }
    combo->setCurrentIndex(shown);
}

std::optional<Supplier> supplierAt(const QComboBox* combo, int index, const QList<Supplier>& suppliers)
{
    const QVariant id = combo->itemData(index);
    if (!id.isValid())
        return std::nullopt;
    // Matched by id and not by position, since the extra first entry shifts the two lists against
    // each other.
    for (const Supplier& s : suppliers)
        if (s.id == id.toLongLong())
            return s;
    return std::nullopt;
}

// The list is read again rather than the new supplier added to it: another station may have
// created suppliers since the form opened.
std::optional<NewSupplier> askNewSupplier(PosDialogShell* dialog, PosDatabase& database, const QList<Supplier>& current)
{
    QPointer<PosDialogShell> self(dialog);
    const std::optional<Supplier> created = CreateSupplierDialog::ask(dialog);
    // `current` may be a list inside the dialog, as it is for openCreateSupplier, so it must not
    // be read once the dialog is gone. That is why this test precedes the copy below.
    if (!created || !self)
        return std::nullopt;
    NewSupplier answer{*created, current};
    try {
        answer.suppliers = database.people().getSuppliers();
    } catch (const std::exception& error) {
        kWarning("ProductForm") << "supplier list not read again:" << error.what();
    }
    // A failed read leaves the former list, which lacks the new supplier. Adding it only when its
    // id is missing puts it in the list without a duplicate.
    if (std::none_of(answer.suppliers.cbegin(), answer.suppliers.cend(), [&](const Supplier& s) { return s.id == created->id; }))
        answer.suppliers.append(*created);
    return answer;
}

void growToHeightCap(PosDialogShell* dialog)
{
    // QWIDGETSIZE_MAX is Qt's value for "no maximum set", not a height to grow to.
    if (dialog->maximumHeight() >= QWIDGETSIZE_MAX || dialog->height() >= dialog->maximumHeight())
        return;
    dialog->resize(dialog->width(), dialog->maximumHeight());
    if (QWidget* host = dialog->parentWidget() ? dialog->parentWidget()->window() : nullptr) {
        const QRect area = host->geometry();
        // Runs after the resize, so the new height counts. With a host at x 100 and 1000 wide, a
        // dialog 600 wide goes to 100 + 400 / 2 = 300.
        dialog->move(area.x() + (area.width() - dialog->width()) / 2, area.y() + (area.height() - dialog->height()) / 2);
    }
}

} // namespace ProductFormSteps
