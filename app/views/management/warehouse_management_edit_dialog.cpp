/*
 * Shows a modal form for one warehouse and returns what was typed, without writing anything
 * itself. ask() builds the dialog, runs it and reads the fields after acceptance; updated() then
 * merges those values into a copy of the warehouse for the caller to store. The six fields are
 * known by position alone, so the constructor's lists and values() must keep the same order.
 */
#include "views/management/warehouse_management_edit_dialog.h"

#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "views/management/management_form.h"
#include "views/management/product_form_fields.h"
#include "views/widgets/cart_panel_support.h"
#include "views/widgets/dialog_keyboard.h"
#include "views/widgets/form_look.h"

using namespace CartViews;

namespace {

// Runs before the dialog itself is constructed, as an argument to its base class, so the accent
// colour is taken from the parent.
PosDialogShell::Options optionsFor(const DolibarrWarehouse& warehouse, QWidget* parent)
{
    PosDialogShell::Options o;
    o.title = QStringLiteral("Modifier le dépôt \"") + warehouse.displayName() + QLatin1Char('"');
    o.iconName = QStringLiteral("edit");
    o.accent = AppTheme::accentBlueOf(parent);
    o.preferredWidth = 540;
    return o;
}

// What sets one field apart: its caption, its hint, the suffix of its object name, and whether its
// keyboard is numeric.
struct FieldLook {
    QString label;
    QString hint;
    QString name;
    bool numeric;
};

// Turns an emptied field into "no value", so that clearing the phone stores nullopt rather than an
// empty string.
std::optional<QString> present(const QString& text)
{
    return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}

} // namespace

WarehouseManagementEditDialog::WarehouseManagementEditDialog(const DolibarrWarehouse& warehouse, QWidget* parent)
    : PosDialogShell(optionsFor(warehouse, parent), parent)
{
    setObjectName(QStringLiteral("warehouseEditDialog"));
    _keyboard = new DialogKeyboard(this, {540, 680, 600, 0});
    auto* scroll = new FormScroll(this);
    auto* body = new QWidget(scroll);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(18, 14, 18, 14);
    column->setSpacing(10);
    const QList<FieldLook> looks {{QStringLiteral("Nom / Référence du Dépôt *"), QStringLiteral("Ex: Dépôt Central"), QStringLiteral("Name"), false},
                                  {QStringLiteral("Lieu / Emplacement"), QStringLiteral("Ex: Zone Industrielle"), QStringLiteral("Place"), false},
                                  {QStringLiteral("Ville"), QStringLiteral("Ex: Casablanca"), QStringLiteral("Town"), false},
                                  {QStringLiteral("Téléphone"), QStringLiteral("Ex: 0522000000"), QStringLiteral("Phone"), true},
                                  {QStringLiteral("Adresse"), QStringLiteral("Rue, N°, Quartier..."), QStringLiteral("Address"), false},
                                  {QStringLiteral("Description / Notes"), QStringLiteral("Notes..."), QStringLiteral("Description"), false}};
    // Matched to `looks` by index. Place and Town both start from the warehouse's town, the one
    // member that updated() writes them back to.
    const QStringList values {warehouse.label,
                              warehouse.town.value_or(QString()),
                              warehouse.town.value_or(QString()),
                              warehouse.phone.value_or(QString()),
                              warehouse.address.value_or(QString()),
                              warehouse.description.value_or(QString())};
    for (qsizetype i = 0; i < looks.size(); ++i) {
        QLineEdit* field = ProductFormFields::lineEdit(QStringLiteral("warehouseEdit") + looks.at(i).name, looks.at(i).hint, false, body);
        field->setText(values.at(i));
        field->setMinimumHeight(46);
        ProductFormFields::attachOnTap(_keyboard, field, looks.at(i).hint, looks.at(i).numeric);
        connect(field, &QLineEdit::returnPressed, this, &WarehouseManagementEditDialog::save);
        column->addWidget(ManagementForm::labelled(looks.at(i).label, field, body));
        _fields << field;
    }
    scroll->setWidget(body);
    setBody(scroll);
    const FormLook::Footer footer = FormLook::footer(this, {QStringLiteral("warehouseEditCancel"), QStringLiteral("Enregistrer"),
                                                            QStringLiteral("warehouseEditSave"), QStringLiteral("save"),
                                                            AppTheme::primaryGreenOf(this)});
    // Return in a field already calls save() through returnPressed, so the button is not made the
    // default one as well.
    footer.action->setDefault(false);
    connect(footer.cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(footer.action, &QPushButton::clicked, this, &WarehouseManagementEditDialog::save);
}

// The indexes follow the order in which the constructor filled `_fields`. Trimming here means that
// save() and ask() see the same text, and a name made of spaces counts as empty.
WarehouseManagementEditDialog::Values WarehouseManagementEditDialog::values() const
{
    return {_fields.at(0)->text().trimmed(), _fields.at(1)->text().trimmed(), _fields.at(2)->text().trimmed(),
            _fields.at(3)->text().trimmed(), _fields.at(4)->text().trimmed(), _fields.at(5)->text().trimmed()};
}

// The form is accepted only with a name; otherwise the notice appears and the dialog stays open
// with its text intact.
void WarehouseManagementEditDialog::save()
{
    if (values().name.isEmpty()) {
        showNotice(this, QStringLiteral("Veuillez saisir le nom du dépôt."), NoticeTone::error, 4000);
        return;
    }
    accept();
}

// The height is fitted after the base class has handled the event, at each showing.
void WarehouseManagementEditDialog::showEvent(QShowEvent* event)
{
    PosDialogShell::showEvent(event);
    FormLook::fitFormHeight(this);
}

// QDialog sends both accept() and reject() through done(), so the keyboard lets go of the fields
// however the form is closed.
void WarehouseManagementEditDialog::done(int result)
{
    _keyboard->releaseLater(_fields);
    PosDialogShell::done(result);
}

std::optional<WarehouseManagementEditDialog::Values> WarehouseManagementEditDialog::ask(const DolibarrWarehouse& warehouse, QWidget* parent)
{
    WarehouseManagementEditDialog dialog(warehouse, parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    // Read while the dialog still exists, since its fields are destroyed on return.
    return dialog.values();
}

DolibarrWarehouse WarehouseManagementEditDialog::updated(const DolibarrWarehouse& warehouse, const Values& values)
{
    // Starting from a copy keeps the id and whatever else the form does not show.
    DolibarrWarehouse next = warehouse;
    next.label = values.name;
    next.description = present(values.description);
    next.address = present(values.address);
    next.phone = present(values.phone);
    // The town is never left empty: the typed town wins, then the place, then the name. With no
    // town and "Zone A" as place it becomes "Zone A"; with both empty and the name "Nord" it
    // becomes "Nord".
    next.town = !values.town.isEmpty() ? values.town : (!values.place.isEmpty() ? values.place : values.name);
    return next;
}
