/*
 * Edits an existing supplier in a modal form and hands the result to a writer function supplied by
 * the opener. The constructor fills the fields from the given supplier and wires the buttons and
 * the touch keyboard. save() checks the name, then passes the writer call to the base form's
 * saveWith(). The record to write is rebuilt from the fields by updatedSupplier(), so this class
 * does not touch the database itself.
 */
#include "views/management/suppliers_tab_edit_dialog.h"

#include <algorithm>

#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>

#include "config/app_theme.h"
#include "views/management/management_form.h"
#include "views/widgets/cart_panel_support.h"
#include "views/widgets/dialog_keyboard.h"

using namespace CartViews;

namespace {

// The window's width less 32 pixels, kept between 320 and 540: a 1280 window gives 540, a 480
// window gives 448, and a 340 window gives the minimum of 320.
int widthFor(const QWidget* parent)
{
    const int window = parent ? parent->window()->width() : 1280;
    return std::clamp(window - 32, 320, 540);
}

PosDialogShell::Options optionsFor(QWidget* parent)
{
    PosDialogShell::Options o;
    o.title = QStringLiteral("Modifier le fournisseur");
    o.iconName = QStringLiteral("edit");
    o.accent = AppTheme::accentBlueOf(parent);
    o.preferredWidth = widthFor(parent);
    o.showCloseButton = true;
    return o;
}

} // namespace

// Keeps its own copies of the supplier and of the writer, so neither has to outlive the
// constructor call on the opener's side.
SuppliersTabEditDialog::SuppliersTabEditDialog(const Supplier& supplier, Writer writer, QWidget* parent)
    : ManagementEditForm(optionsFor(parent), parent)
    , _supplier(supplier)
    , _writer(std::move(writer))
{
    setObjectName(QStringLiteral("suppliersTabEditDialog"));
    setModal(true);
    // As high as the fields until the window's cap, scrolling beyond.
    auto* scroll = new FormScroll(this);
    auto* body = new QWidget(scroll);
    auto* grid = new QGridLayout(body);
    grid->setContentsMargins(18, 14, 18, 14);
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(10);
    // Optional values that are not set show as empty fields.
    _name = FormLook::textField(QStringLiteral("supplierEditName"), supplier.name, 46, body);
    _code = FormLook::textField(QStringLiteral("supplierEditCode"), supplier.code_fournisseur.value_or(QString()), 46, body);
    _ice = FormLook::textField(QStringLiteral("supplierEditIce"), supplier.ice.value_or(QString()), 46, body);
    _phone = FormLook::textField(QStringLiteral("supplierEditPhone"), supplier.phone.value_or(QString()), 46, body);
    _town = FormLook::textField(QStringLiteral("supplierEditTown"), supplier.town.value_or(QString()), 46, body);
    _email = FormLook::textField(QStringLiteral("supplierEditEmail"), supplier.email.value_or(QString()), 46, body);
    _address = FormLook::textField(QStringLiteral("supplierEditAddress"), supplier.address.value_or(QString()), 46, body);
    grid->addWidget(ManagementForm::labelled(QStringLiteral("Nom du fournisseur *"), _name, body), 0, 0, 1, 2);
    grid->addWidget(ManagementForm::labelled(QStringLiteral("Code fournisseur"), _code, body), 1, 0);
    grid->addWidget(ManagementForm::labelled(QStringLiteral("ICE"), _ice, body), 1, 1);
    grid->addWidget(ManagementForm::labelled(QStringLiteral("Téléphone"), _phone, body), 2, 0);
    grid->addWidget(ManagementForm::labelled(QStringLiteral("Ville"), _town, body), 2, 1);
    grid->addWidget(ManagementForm::labelled(QStringLiteral("E-mail"), _email, body), 3, 0, 1, 2);
    grid->addWidget(ManagementForm::labelled(QStringLiteral("Adresse"), _address, body), 4, 0, 1, 2);

    // The error line sits in the grid under the last field, so it scrolls with the form. Row 6
    // below is empty and takes the spare height.
    _errorLine = ManagementForm::errorLine(body, QStringLiteral("supplierEditErrorBox"), QStringLiteral("supplierEditError"), true);
    grid->addWidget(_errorLine.box, 5, 0, 1, 2);
    grid->setRowStretch(6, 1);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    scroll->setWidget(body);
    setBody(scroll);

    _footer = ManagementForm::saveFooter(this, QStringLiteral("supplierEdit"), QStringLiteral("Enregistrer"));
    connect(_footer.cancel, &QPushButton::clicked, this, &SuppliersTabEditDialog::reject);
    connect(_footer.action, &QPushButton::clicked, this, &SuppliersTabEditDialog::save);
    // Connected after the field got its first text, so only later changes clear the error. Typing
    // in the other fields leaves it shown.
    connect(_name, &QLineEdit::textChanged, this, [this] { setError(QString()); });

    const int width = widthFor(parent);
    _keyboard = new DialogKeyboard(this, {width, std::max(width, 680), 600, 0});
    // Each field with the hint shown for it and whether it wants the numeric layout, which here
    // means ICE and phone.
    const QList<std::pair<QLineEdit*, std::pair<QString, bool>>> hints = {
        {_name, {QStringLiteral("Nom du fournisseur"), false}}, {_code, {QStringLiteral("Code fournisseur"), false}},
        {_ice, {QStringLiteral("ICE"), true}},                  {_phone, {QStringLiteral("Téléphone"), true}},
        {_town, {QStringLiteral("Ville"), false}},              {_email, {QStringLiteral("Adresse e-mail"), false}},
        {_address, {QStringLiteral("Adresse"), false}}};
    for (const auto& [field, hint] : hints) {
        // Plain copies for the lambda: `hints` is local to the constructor, so references into it
        // would dangle by the time a field is tapped.
        QLineEdit* f = field;
        const QString text = hint.first;
        const bool numeric = hint.second;
        // The window size is tested at each tap, not once at construction, so a resize while the
        // form is open is taken into account. On a window that is not large, the tap attaches
        // nothing.
        _keyboard->onTap(f, [this, f, text, numeric] {
            if (_keyboard->isLargeWindow())
                _keyboard->attach(f, text, numeric, [this] { save(); }, true);
        });
    }
    _name->setFocus();
}

SuppliersTabEditDialog::~SuppliersTabEditDialog() = default;

// Has to list each field of the form; a field added to the grid alone would be missing for whoever
// walks this list.
QList<QLineEdit*> SuppliersTabEditDialog::fields() const
{
    return {_name, _code, _ice, _phone, _town, _email, _address};
}

std::optional<QString> SuppliersTabEditDialog::cleanField(const QString& text)
{
    return ManagementForm::cleaned(text);
}

// Starts from an empty Supplier: only the id comes from the opened one, and the rest is read from
// the fields at the time of the call. The id must be kept, as it tells which supplier the update
// is for.
Supplier SuppliersTabEditDialog::updatedSupplier() const
{
    Supplier updated;
    updated.id = _supplier.id;
    updated.name = _name->text().trimmed();
    updated.phone = cleanField(_phone->text());
    updated.email = cleanField(_email->text());
    updated.address = cleanField(_address->text());
    updated.town = cleanField(_town->text());
    updated.ice = cleanField(_ice->text());
    updated.code_fournisseur = cleanField(_code->text());
    return updated;
}

// Enters the write only with a name that has more than blanks: "   " trims to nothing and is
// refused with the error line, without calling the writer.
void SuppliersTabEditDialog::save()
{
    if (_saving)
        return;
    if (_name->text().trimmed().isEmpty()) {
        setError(QStringLiteral("Veuillez saisir le nom du fournisseur."));
        return;
    }
    // The record is built when the function runs, and an exception thrown by the writer leaves
    // through it to saveWith().
    saveWith([this] { _writer(updatedSupplier()); });
}
