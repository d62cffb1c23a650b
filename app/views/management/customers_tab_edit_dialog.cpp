#include "views/management/customers_tab_edit_dialog.h"

#include <exception>

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QShowEvent>
#include <QToolButton>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "providers/keyboard_provider.h"
#include "views/restaurant/table_batch_shape_picker.h"
#include "views/sales_screen/glyph_icon.h"
#include "views/widgets/cart_panel_support.h"
#include "views/widgets/dialog_keyboard.h"
#include "views/widgets/payment/button_progress_ring.h"

using namespace CartViews;

namespace {

std::optional<QString> cleaned(const QString& text)
{
    const QString trimmed = text.trimmed();
    return trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed);
}

PosDialogShell::Options optionsFor(QWidget* parent)
{
    PosDialogShell::Options o;
    o.title = QStringLiteral("Modifier le client");
    o.iconName = QStringLiteral("edit");
    o.accent = AppTheme::accentBlueOf(parent);
    o.preferredWidth = 560;
    o.showCloseButton = true;
    return o;
}

QLabel* caption(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setStyleSheet(QStringLiteral("color: %1; font-weight: 600;").arg(colourText(AppTheme::textMutedOf(parent))));
    return label;
}

void styleChip(QPushButton* chip, bool selected, const QWidget* context)
{
    const QColor accent = AppTheme::accentBlueOf(context);
    styleButton(chip, selected ? withAlpha(accent, 0.16) : AppTheme::cardOf(context), selected ? accent : AppTheme::textOf(context), 44,
                selected ? accent : AppTheme::borderOf(context), selected);
}

} // namespace

CustomersTabEditDialog::CustomersTabEditDialog(const Customer& customer, Writer writer, QWidget* parent)
    : PosDialogShell(optionsFor(parent), parent)
    , _customer(customer)
    , _writer(std::move(writer))
    , _type(customer.isParticulier == 1 ? 1 : 0)
{
    setObjectName(QStringLiteral("customersTabEditDialog"));
    setModal(true);
    buildForm();
    refreshType();
    _name->setFocus();
}

CustomersTabEditDialog::~CustomersTabEditDialog() = default;

void CustomersTabEditDialog::buildForm()
{
    // As high as the fields until the window's cap, scrolling beyond.
    auto* scroll = new TableFormScroll(this);
    auto* body = new QWidget(scroll);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(18, 14, 18, 14);
    column->setSpacing(8);

    auto* chips = new QHBoxLayout();
    chips->setSpacing(8);
    _person = new QPushButton(QStringLiteral("Particulier"), body);
    _person->setObjectName(QStringLiteral("customerEditTypePerson"));
    _company = new QPushButton(QStringLiteral("Entreprise (B2B)"), body);
    _company->setObjectName(QStringLiteral("customerEditTypeCompany"));
    for (QPushButton* chip : {_person, _company}) {
        chip->setAutoDefault(false);
        chips->addWidget(chip, 1);
    }
    connect(_person, &QPushButton::clicked, this, [this] { setType(1); });
    connect(_company, &QPushButton::clicked, this, [this] { setType(0); });
    column->addLayout(chips);

    _nameLabel = caption(QString(), body);
    column->addWidget(_nameLabel);
    _name = addField(body, QStringLiteral("customerEditName"), _customer.name);
    _nameLabel->setBuddy(_name);
    column->addWidget(_name);

    auto* pair = new QHBoxLayout();
    pair->setSpacing(10);
    auto* phoneColumn = new QVBoxLayout();
    phoneColumn->addWidget(caption(QStringLiteral("Téléphone"), body));
    _phone = addField(body, QStringLiteral("customerEditPhone"), _customer.phone.value_or(QString()));
    phoneColumn->addWidget(_phone);
    auto* townColumn = new QVBoxLayout();
    townColumn->addWidget(caption(QStringLiteral("Ville"), body));
    _town = addField(body, QStringLiteral("customerEditTown"), _customer.town.value_or(QString()));
    townColumn->addWidget(_town);
    pair->addLayout(phoneColumn, 1);
    pair->addLayout(townColumn, 1);
    column->addLayout(pair);

    column->addWidget(caption(QStringLiteral("E-mail"), body));
    _email = addField(body, QStringLiteral("customerEditEmail"), _customer.email.value_or(QString()));
    column->addWidget(_email);
    column->addWidget(caption(QStringLiteral("Adresse"), body));
    _address = addField(body, QStringLiteral("customerEditAddress"), _customer.address.value_or(QString()));
    column->addWidget(_address);

    _iceBlock = new QWidget(body);
    auto* iceColumn = new QVBoxLayout(_iceBlock);
    iceColumn->setContentsMargins(0, 0, 0, 0);
    iceColumn->setSpacing(8);
    iceColumn->addWidget(caption(QStringLiteral("ICE (Identifiant Commun de l'Entreprise)"), _iceBlock));
    _ice = addField(_iceBlock, QStringLiteral("customerEditIce"), _customer.ice.value_or(QString()));
    iceColumn->addWidget(_ice);
    column->addWidget(_iceBlock);
    // Digits at fixed width, so that a phone number or an ICE reads and checks at a glance.
    QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    fixed.setPixelSize(15);
    _phone->setFont(fixed);
    _ice->setFont(fixed);

    _errorBox = new QWidget(body);
    _errorBox->setObjectName(QStringLiteral("customerEditErrorBox"));
    auto* errorRow = new QHBoxLayout(_errorBox);
    errorRow->setContentsMargins(0, 4, 0, 0);
    errorRow->addWidget(iconLabel(QStringLiteral("error_outline"), 18, AppTheme::accentRedOf(this), _errorBox));
    _error = new QLabel(_errorBox);
    _error->setObjectName(QStringLiteral("customerEditError"));
    _error->setWordWrap(true);
    _error->setStyleSheet(QStringLiteral("color: %1; font-weight: 600;").arg(colourText(AppTheme::accentRedOf(this))));
    errorRow->addWidget(_error, 1);
    _errorBox->hide();
    column->addWidget(_errorBox);
    column->addStretch();
    scroll->setWidget(body);
    setBody(scroll);

    auto* footer = new QWidget(this);
    auto* row = new QHBoxLayout(footer);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    row->addStretch();
    _cancel = new QPushButton(QStringLiteral("Annuler"), footer);
    _cancel->setObjectName(QStringLiteral("customerEditCancel"));
    _cancel->setAutoDefault(false);
    styleButton(_cancel, AppTheme::cardOf(this), AppTheme::textOf(this), 48, AppTheme::borderStrongOf(this));
    _saveButton = new QPushButton(QStringLiteral("Enregistrer"), footer);
    _saveButton->setObjectName(QStringLiteral("customerEditSave"));
    _saveButton->setDefault(true);
    _saveButton->setIcon(glyphIcon(QStringLiteral("check"), Qt::white, 20));
    _saveButton->setIconSize(QSize(20, 20));
    styleButton(_saveButton, AppTheme::primaryGreenOf(this), Qt::white, 48, std::nullopt, true);
    _ring = new ButtonProgressRing(_saveButton, Qt::white);
    row->addWidget(_cancel);
    row->addWidget(_saveButton);
    setFooter(footer);
    connect(_cancel, &QPushButton::clicked, this, &CustomersTabEditDialog::reject);
    connect(_saveButton, &QPushButton::clicked, this, &CustomersTabEditDialog::save);
    // Any change of the name, typed or from the on-screen keyboard, takes a shown error away.
    connect(_name, &QLineEdit::textChanged, this, [this] { setError(QString()); });

    _keyboard = new DialogKeyboard(this, {560, 720, 600, 0});
    const auto tap = [this](QLineEdit* field, std::function<QString()> hint, bool numeric) {
        _keyboard->onTap(field, [this, field, hint, numeric] { _keyboard->attach(field, hint(), numeric, [this] { save(); }, true); });
    };
    tap(_name, [this] { return _type == 1 ? QStringLiteral("Nom et Prénom") : QStringLiteral("Raison sociale"); }, false);
    tap(_phone, [] { return QStringLiteral("Téléphone"); }, true);
    tap(_town, [] { return QStringLiteral("Ville"); }, false);
    tap(_email, [] { return QStringLiteral("Adresse e-mail"); }, false);
    tap(_address, [] { return QStringLiteral("Adresse"); }, false);
    tap(_ice, [] { return QStringLiteral("ICE"); }, true);
}

QLineEdit* CustomersTabEditDialog::addField(QWidget* parent, const QString& name, const QString& text)
{
    auto* field = new QLineEdit(text, parent);
    field->setObjectName(name);
    field->setMinimumHeight(46);
    field->setClearButtonEnabled(true);
    return field;
}

void CustomersTabEditDialog::setType(int isParticulier)
{
    _type = isParticulier == 1 ? 1 : 0;
    if (_type == 1 && _keyboard && _keyboard->provider())
        _keyboard->provider()->detach(_ice);
    refreshType();
}

void CustomersTabEditDialog::refreshType()
{
    styleChip(_person, _type == 1, this);
    styleChip(_company, _type == 0, this);
    _nameLabel->setText(_type == 1 ? QStringLiteral("Nom et Prénom *") : QStringLiteral("Raison sociale *"));
    _iceBlock->setVisible(_type == 0);
}

Customer CustomersTabEditDialog::updatedCustomer() const
{
    Customer updated = _customer;
    updated.name = _name->text().trimmed();
    updated.phone = cleaned(_phone->text());
    updated.email = cleaned(_email->text());
    updated.town = cleaned(_town->text());
    updated.address = cleaned(_address->text());
    updated.ice = _type == 1 ? std::nullopt : cleaned(_ice->text());
    updated.isParticulier = _type;
    return updated;
}

void CustomersTabEditDialog::save()
{
    if (_saving)
        return;
    if (_name->text().trimmed().isEmpty()) {
        setError(QStringLiteral("Veuillez saisir le nom ou la raison sociale du client."));
        return;
    }
    setError(QString());
    setSaving(true);
    try {
        _writer(updatedCustomer());
    } catch (const std::exception& error) {
        setSaving(false);
        setError(QStringLiteral("Enregistrement impossible : ") + QString::fromUtf8(error.what()));
        return;
    }
    _saving = false;
    _keyboard->releaseLater({_name, _phone, _town, _email, _address, _ice});
    accept();
}

void CustomersTabEditDialog::reject()
{
    // Closing is refused while a save is under way: the editor then reports its outcome.
    if (_saving)
        return;
    _keyboard->releaseLater({_name, _phone, _town, _email, _address, _ice});
    PosDialogShell::reject();
}

QString CustomersTabEditDialog::errorText() const
{
    return _errorBox->isHidden() ? QString() : _error->text();
}

void CustomersTabEditDialog::setError(const QString& text)
{
    const bool shown = !text.isEmpty();
    _error->setText(text);
    if (shown == _errorBox->isHidden()) {
        _errorBox->setVisible(shown);
        // The box takes room under the fields: the dialog grows to keep it in sight.
        refit();
    }
}

void CustomersTabEditDialog::setSaving(bool saving)
{
    _saving = saving;
    _ring->setRunning(saving);
    for (QWidget* w : {static_cast<QWidget*>(_cancel), static_cast<QWidget*>(_saveButton)})
        w->setEnabled(!saving);
    if (auto* close = findChild<QToolButton*>(QStringLiteral("posDialogShellClose")))
        close->setEnabled(!saving);
}

void CustomersTabEditDialog::showEvent(QShowEvent* event)
{
    PosDialogShell::showEvent(event);
    TableFormLook::fitFormHeight(this);
}

void CustomersTabEditDialog::refit()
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
