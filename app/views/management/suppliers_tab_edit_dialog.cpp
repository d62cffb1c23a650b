#include "views/management/suppliers_tab_edit_dialog.h"

#include <algorithm>
#include <exception>

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QShowEvent>
#include <QToolButton>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "views/restaurant/table_batch_shape_picker.h"
#include "views/sales_screen/glyph_icon.h"
#include "views/widgets/cart_panel_support.h"
#include "views/widgets/dialog_keyboard.h"
#include "views/widgets/payment/button_progress_ring.h"

using namespace CartViews;

namespace {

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

QWidget* labelled(const QString& caption, QLineEdit* field, QWidget* parent)
{
    auto* block = new QWidget(parent);
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    auto* label = new QLabel(caption, block);
    label->setStyleSheet(QStringLiteral("color: %1; font-weight: 600;").arg(colourText(AppTheme::textMutedOf(parent))));
    label->setBuddy(field);
    column->addWidget(label);
    field->setParent(block);
    column->addWidget(field);
    return block;
}

} // namespace

SuppliersTabEditDialog::SuppliersTabEditDialog(const Supplier& supplier, Writer writer, QWidget* parent)
    : PosDialogShell(optionsFor(parent), parent)
    , _supplier(supplier)
    , _writer(std::move(writer))
{
    setObjectName(QStringLiteral("suppliersTabEditDialog"));
    setModal(true);
    // As high as the fields until the window's cap, scrolling beyond.
    auto* scroll = new TableFormScroll(this);
    auto* body = new QWidget(scroll);
    auto* grid = new QGridLayout(body);
    grid->setContentsMargins(18, 14, 18, 14);
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(10);
    _name = addField(body, QStringLiteral("supplierEditName"), supplier.name);
    _code = addField(body, QStringLiteral("supplierEditCode"), supplier.code_fournisseur);
    _ice = addField(body, QStringLiteral("supplierEditIce"), supplier.ice);
    _phone = addField(body, QStringLiteral("supplierEditPhone"), supplier.phone);
    _town = addField(body, QStringLiteral("supplierEditTown"), supplier.town);
    _email = addField(body, QStringLiteral("supplierEditEmail"), supplier.email);
    _address = addField(body, QStringLiteral("supplierEditAddress"), supplier.address);
    grid->addWidget(labelled(QStringLiteral("Nom du fournisseur *"), _name, body), 0, 0, 1, 2);
    grid->addWidget(labelled(QStringLiteral("Code fournisseur"), _code, body), 1, 0);
    grid->addWidget(labelled(QStringLiteral("ICE"), _ice, body), 1, 1);
    grid->addWidget(labelled(QStringLiteral("Téléphone"), _phone, body), 2, 0);
    grid->addWidget(labelled(QStringLiteral("Ville"), _town, body), 2, 1);
    grid->addWidget(labelled(QStringLiteral("E-mail"), _email, body), 3, 0, 1, 2);
    grid->addWidget(labelled(QStringLiteral("Adresse"), _address, body), 4, 0, 1, 2);

    _errorBox = new QWidget(body);
    _errorBox->setObjectName(QStringLiteral("supplierEditErrorBox"));
    _errorBox->setAttribute(Qt::WA_StyledBackground, true);
    const QColor red = AppTheme::accentRedOf(this);
    _errorBox->setStyleSheet(QStringLiteral("#supplierEditErrorBox { background: %1; border: 1px solid %2; border-radius: 10px; }")
                                 .arg(colourText(withAlpha(red, 0.1)), colourText(withAlpha(red, 0.4))));
    auto* errorRow = new QHBoxLayout(_errorBox);
    errorRow->setContentsMargins(12, 10, 12, 10);
    errorRow->addWidget(iconLabel(QStringLiteral("error_outline"), 18, red, _errorBox));
    _error = new QLabel(_errorBox);
    _error->setObjectName(QStringLiteral("supplierEditError"));
    _error->setWordWrap(true);
    _error->setStyleSheet(QStringLiteral("color: %1; font-weight: 600; background: transparent; border: none;").arg(colourText(red)));
    errorRow->addWidget(_error, 1);
    _errorBox->hide();
    grid->addWidget(_errorBox, 5, 0, 1, 2);
    grid->setRowStretch(6, 1);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    scroll->setWidget(body);
    setBody(scroll);

    auto* footer = new QWidget(this);
    auto* row = new QHBoxLayout(footer);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    row->addStretch();
    _cancel = new QPushButton(QStringLiteral("Annuler"), footer);
    _cancel->setObjectName(QStringLiteral("supplierEditCancel"));
    _cancel->setAutoDefault(false);
    styleButton(_cancel, AppTheme::cardOf(this), AppTheme::textOf(this), 48, AppTheme::borderStrongOf(this));
    _saveButton = new QPushButton(QStringLiteral("Enregistrer"), footer);
    _saveButton->setObjectName(QStringLiteral("supplierEditSave"));
    _saveButton->setDefault(true);
    _saveButton->setIcon(glyphIcon(QStringLiteral("check"), Qt::white, 20));
    _saveButton->setIconSize(QSize(20, 20));
    styleButton(_saveButton, AppTheme::primaryGreenOf(this), Qt::white, 48, std::nullopt, true);
    _ring = new ButtonProgressRing(_saveButton, Qt::white);
    row->addWidget(_cancel);
    row->addWidget(_saveButton);
    setFooter(footer);
    connect(_cancel, &QPushButton::clicked, this, &SuppliersTabEditDialog::reject);
    connect(_saveButton, &QPushButton::clicked, this, &SuppliersTabEditDialog::save);
    connect(_name, &QLineEdit::textChanged, this, [this] { setError(QString()); });

    const int width = widthFor(parent);
    _keyboard = new DialogKeyboard(this, {width, std::max(width, 680), 600, 0});
    const QList<std::pair<QLineEdit*, std::pair<QString, bool>>> hints = {
        {_name, {QStringLiteral("Nom du fournisseur"), false}}, {_code, {QStringLiteral("Code fournisseur"), false}},
        {_ice, {QStringLiteral("ICE"), true}},                  {_phone, {QStringLiteral("Téléphone"), true}},
        {_town, {QStringLiteral("Ville"), false}},              {_email, {QStringLiteral("Adresse e-mail"), false}},
        {_address, {QStringLiteral("Adresse"), false}}};
    for (const auto& [field, hint] : hints) {
        QLineEdit* f = field;
        const QString text = hint.first;
        const bool numeric = hint.second;
        _keyboard->onTap(f, [this, f, text, numeric] {
            if (_keyboard->isLargeWindow())
                _keyboard->attach(f, text, numeric, [this] { save(); }, true);
        });
    }
    _name->setFocus();
}

SuppliersTabEditDialog::~SuppliersTabEditDialog() = default;

QLineEdit* SuppliersTabEditDialog::addField(QWidget* parent, const QString& name, const std::optional<QString>& text)
{
    auto* field = new QLineEdit(text.value_or(QString()), parent);
    field->setObjectName(name);
    field->setMinimumHeight(46);
    field->setClearButtonEnabled(true);
    return field;
}

QList<QLineEdit*> SuppliersTabEditDialog::fields() const
{
    return {_name, _code, _ice, _phone, _town, _email, _address};
}

std::optional<QString> SuppliersTabEditDialog::cleanField(const QString& text)
{
    const QString trimmed = text.trimmed();
    return trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed);
}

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

void SuppliersTabEditDialog::save()
{
    if (_saving)
        return;
    if (_name->text().trimmed().isEmpty()) {
        setError(QStringLiteral("Veuillez saisir le nom du fournisseur."));
        return;
    }
    setError(QString());
    setSaving(true);
    try {
        _writer(updatedSupplier());
    } catch (const std::exception& error) {
        setSaving(false);
        setError(QStringLiteral("Enregistrement impossible : ") + QString::fromUtf8(error.what()));
        return;
    }
    _saving = false;
    _keyboard->releaseLater(fields());
    accept();
}

void SuppliersTabEditDialog::reject()
{
    if (_saving)
        return;
    _keyboard->releaseLater(fields());
    PosDialogShell::reject();
}

QString SuppliersTabEditDialog::errorText() const
{
    return _errorBox->isHidden() ? QString() : _error->text();
}

void SuppliersTabEditDialog::setError(const QString& text)
{
    const bool shown = !text.isEmpty();
    _error->setText(text);
    if (shown == _errorBox->isHidden()) {
        _errorBox->setVisible(shown);
        // The box takes room under the fields: the dialog grows to keep it in sight.
        refit();
    }
}

void SuppliersTabEditDialog::setSaving(bool saving)
{
    _saving = saving;
    _ring->setRunning(saving);
    _cancel->setEnabled(!saving);
    _saveButton->setEnabled(!saving);
    if (auto* close = findChild<QToolButton*>(QStringLiteral("posDialogShellClose")))
        close->setEnabled(!saving);
}

void SuppliersTabEditDialog::showEvent(QShowEvent* event)
{
    PosDialogShell::showEvent(event);
    TableFormLook::fitFormHeight(this);
}

void SuppliersTabEditDialog::refit()
{
    if (!isVisible())
        return;
    if (auto* scroll = qobject_cast<QScrollArea*>(body()); scroll && scroll->widget()) {
        scroll->widget()->layout()->activate();
        scroll->updateGeometry();
    }
    layout()->activate();
    TableFormLook::fitFormHeight(this);
}
