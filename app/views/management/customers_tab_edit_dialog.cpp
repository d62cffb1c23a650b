#include "views/management/customers_tab_edit_dialog.h"


#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "providers/keyboard_provider.h"
#include "views/management/management_form.h"
#include "views/widgets/cart_panel_support.h"
#include "views/widgets/dialog_keyboard.h"

using namespace CartViews;

namespace {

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

void styleChip(QPushButton* chip, bool selected, const QWidget* context)
{
    const QColor accent = AppTheme::accentBlueOf(context);
    styleButton(chip, selected ? withAlpha(accent, 0.16) : AppTheme::cardOf(context), selected ? accent : AppTheme::textOf(context), 44,
                selected ? accent : AppTheme::borderOf(context), selected);
}

} // namespace

CustomersTabEditDialog::CustomersTabEditDialog(const Customer& customer, Writer writer, QWidget* parent)
    : ManagementEditForm(optionsFor(parent), parent)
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
    auto* scroll = new FormScroll(this);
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

    _nameLabel = FormLook::caption(QString(), body);
    column->addWidget(_nameLabel);
    _name = FormLook::textField(QStringLiteral("customerEditName"), _customer.name, 46, body);
    _nameLabel->setBuddy(_name);
    column->addWidget(_name);

    auto* pair = new QHBoxLayout();
    pair->setSpacing(10);
    auto* phoneColumn = new QVBoxLayout();
    phoneColumn->addWidget(FormLook::caption(QStringLiteral("Téléphone"), body));
    _phone = FormLook::textField(QStringLiteral("customerEditPhone"), _customer.phone.value_or(QString()), 46, body);
    phoneColumn->addWidget(_phone);
    auto* townColumn = new QVBoxLayout();
    townColumn->addWidget(FormLook::caption(QStringLiteral("Ville"), body));
    _town = FormLook::textField(QStringLiteral("customerEditTown"), _customer.town.value_or(QString()), 46, body);
    townColumn->addWidget(_town);
    pair->addLayout(phoneColumn, 1);
    pair->addLayout(townColumn, 1);
    column->addLayout(pair);

    column->addWidget(FormLook::caption(QStringLiteral("E-mail"), body));
    _email = FormLook::textField(QStringLiteral("customerEditEmail"), _customer.email.value_or(QString()), 46, body);
    column->addWidget(_email);
    column->addWidget(FormLook::caption(QStringLiteral("Adresse"), body));
    _address = FormLook::textField(QStringLiteral("customerEditAddress"), _customer.address.value_or(QString()), 46, body);
    column->addWidget(_address);

    _iceBlock = new QWidget(body);
    auto* iceColumn = new QVBoxLayout(_iceBlock);
    iceColumn->setContentsMargins(0, 0, 0, 0);
    iceColumn->setSpacing(8);
    iceColumn->addWidget(FormLook::caption(QStringLiteral("ICE (Identifiant Commun de l'Entreprise)"), _iceBlock));
    _ice = FormLook::textField(QStringLiteral("customerEditIce"), _customer.ice.value_or(QString()), 46, _iceBlock);
    iceColumn->addWidget(_ice);
    column->addWidget(_iceBlock);
    // Digits at fixed width, so that a phone number or an ICE reads and checks at a glance.
    QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    fixed.setPixelSize(15);
    _phone->setFont(fixed);
    _ice->setFont(fixed);

    _errorLine = ManagementForm::errorLine(body, QStringLiteral("customerEditErrorBox"), QStringLiteral("customerEditError"), false);
    column->addWidget(_errorLine.box);
    column->addStretch();
    scroll->setWidget(body);
    setBody(scroll);

    _footer = ManagementForm::saveFooter(this, QStringLiteral("customerEdit"), QStringLiteral("Enregistrer"));
    connect(_footer.cancel, &QPushButton::clicked, this, &CustomersTabEditDialog::reject);
    connect(_footer.action, &QPushButton::clicked, this, &CustomersTabEditDialog::save);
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
    updated.phone = ManagementForm::cleaned(_phone->text());
    updated.email = ManagementForm::cleaned(_email->text());
    updated.town = ManagementForm::cleaned(_town->text());
    updated.address = ManagementForm::cleaned(_address->text());
    updated.ice = _type == 1 ? std::nullopt : ManagementForm::cleaned(_ice->text());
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
    saveWith([this] { _writer(updatedCustomer()); });
}

QList<QLineEdit*> CustomersTabEditDialog::fields() const
{
    return {_name, _phone, _town, _email, _address, _ice};
}
