// The customer picker's form mode: create a customer (then attached to the ticket) or edit one.

#include "views/widgets/customer_dialog.h"

#include <algorithm>
#include <cmath>

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "core/utils/moroccan_fiscal_validators.h"
#include "providers/cart_provider.h"
#include "providers/settings_provider.h"
#include "utils/log.h"
#include "utils/money.h"
#include "utils/rounding.h"
#include "views/widgets/cart_panel_support.h"
#include "views/widgets/customer_dialog_store.h"
#include "views/auth/supervisor_auth_dialog.h"

using namespace CartViews;

namespace {

// The colour is worked out once, from the parent's theme at the time of the call, and written into
// the style sheet.
QLabel* fieldLabel(const QString& text, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    l->setStyleSheet(QStringLiteral("color: %1; font-weight: 600;").arg(colourText(AppTheme::textMutedOf(parent))));
    return l;
}

// Starts hidden and empty: refreshForm() or validateForm() gives it its text and shows it when its
// field is refused. It wraps, so a long message grows downwards instead of widening the form.
QLabel* errorLabel(QWidget* parent, const char* name)
{
    auto* l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setWordWrap(true);
    l->setStyleSheet(QStringLiteral("color: %1;").arg(colourText(AppTheme::accentRedOf(parent))));
    l->hide();
    return l;
}

// `name` becomes the object name, read as Latin-1, by which the field can be found from outside
// the dialog; `hint` is only a placeholder and never counts as typed text.
QLineEdit* lineField(QWidget* parent, const char* name, const QString& hint)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setPlaceholderText(hint);
    e->setMinimumHeight(44);
    return e;
}

// Turns a blank field into "no value", so "   " gives none and " 0612345678 " gives "0612345678".
// The draft and the edit both rely on it to keep blank text out of optional details.
std::optional<QString> trimmedOrNone(const QString& text)
{
    const QString t = text.trimmed();
    return t.isEmpty() ? std::nullopt : std::optional<QString>(t);
}

// Reads the credit field: blank means 0, none means it is not a number. The sign is not judged
// here: "-5" comes back as -5 and validateForm() refuses it.
std::optional<double> creditValue(const QString& text)
{
    QString t = text.trimmed();
    if (t.isEmpty())
        return 0.0;
    // A decimal comma is accepted: "1234,50" reads as 1234.5. Thousands separators are not:
    // "1,234.50" becomes "1.234.50", which fails to convert.
    t.replace(u',', u'.');
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

// Wording of the wholesale flag in the audit journal's text.
QString yesNo(bool on)
{
    return on ? QStringLiteral("oui") : QStringLiteral("non");
}

} // namespace

// Zero and negative limits both read "0", which the form's label explains as unlimited. The text
// goes back through creditValue() on save, so it carries no currency or grouping.
QString CustomerDialog::creditLimitText(double limit)
{
    if (limit <= 0)
        return QStringLiteral("0");
    // The small margin absorbs floating-point noise: 4999.99999999 is shown as "5000", while
    // 1234.5 is not near a whole number and gets its two decimals.
    if (std::abs(limit - std::round(limit)) < 0.0000001)
        return Rounding::fixedText(limit, 0);
    return Rounding::fixedText(limit, 2);
}

// Builds the form page once; the open methods then only refill it. The fields sit in a scroll area
// and the two buttons below it, so Back and Save stay in view however far the form is scrolled.
// Texts that depend on the mode or the customer type are left empty here: refreshForm() must run
// before the page is shown.
void CustomerDialog::buildForm(QWidget* page)
{
    auto* outer = new QVBoxLayout(page);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(page);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* content = new QWidget(scroll);
    _formContent = content;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(16, 12, 16, 12);
    column->setSpacing(6);

    column->addWidget(fieldLabel(QStringLiteral("TYPE DE CLIENT"), content));
    auto* types = new QHBoxLayout();
    _typePerson = new QPushButton(iconBeforeWords(QStringLiteral("person"), QStringLiteral("Particulier"), QStringLiteral("  ")), content);
    _typePerson->setObjectName(QStringLiteral("customerTypePerson"));
    _typeCompany = new QPushButton(iconBeforeWords(QStringLiteral("business"), QStringLiteral("Entreprise (B2B)"), QStringLiteral("  ")), content);
    _typeCompany->setObjectName(QStringLiteral("customerTypeCompany"));
    for (QPushButton* b : { _typePerson, _typeCompany }) {
        useIconFallback(b);
        // In a dialog, push buttons are auto-default unless told otherwise, and Enter in a text
        // field could then click one of them. The same is turned off on the other buttons of this
        // form.
        b->setAutoDefault(false);
        types->addWidget(b, 1);
    }
    connect(_typePerson, &QPushButton::clicked, this, [this] {
        // `_type` takes the values of the customer's isParticulier: 1 for a person, 0 for a
        // company.
        _type = 1;
        // The ICE field is about to be hidden with its block, so the on-screen keyboard must let
        // go of it first. `_keyboard` is null when the dialog runs without one.
        if (_keyboard)
            _keyboard->detach(_iceField);
        refreshForm();
    });
    connect(_typeCompany, &QPushButton::clicked, this, [this] {
        _type = 0;
        refreshForm();
    });
    column->addLayout(types);

    _nameLabel = fieldLabel(QString(), content);
    column->addWidget(_nameLabel);
    _nameField = lineField(content, "customerName", QString());
    column->addWidget(_nameField);
    _nameError = errorLabel(content, "customerNameError");
    column->addWidget(_nameError);

    _iceBlock = new QWidget(content);
    auto* iceColumn = new QVBoxLayout(_iceBlock);
    iceColumn->setContentsMargins(0, 0, 0, 0);
    iceColumn->addWidget(fieldLabel(QStringLiteral("ICE (15 chiffres marocains) — CGI Art. 145-III"), _iceBlock));
    auto* iceRow = new QHBoxLayout();
    _iceField = lineField(_iceBlock, "customerIce", QStringLiteral("001525486000078"));
    // Caps the input at the full length of an ICE, so the counter can't pass 15/15.
    _iceField->setMaxLength(15);
    _iceField->setInputMethodHints(Qt::ImhDigitsOnly);
    QFont mono(QStringLiteral("DejaVu Sans Mono"));
    mono.setLetterSpacing(QFont::AbsoluteSpacing, 1);
    _iceField->setFont(mono);
    iceRow->addWidget(_iceField, 1);
    _iceCheck = iconLabel(QStringLiteral("check_circle"), 22, AppTheme::primaryGreenOf(this), _iceBlock);
    _iceCheck->setObjectName(QStringLiteral("customerIceValid"));
    iceRow->addWidget(_iceCheck);
    _iceCounter = new QLabel(_iceBlock);
    _iceCounter->setObjectName(QStringLiteral("customerIceCounter"));
    iceRow->addWidget(_iceCounter);
    iceColumn->addLayout(iceRow);
    _iceError = errorLabel(_iceBlock, "customerIceError");
    iceColumn->addWidget(_iceError);
    _iceWarning = new QLabel(QStringLiteral("ICE B2B manquant (CGI Art. 145-III) : recommandé pour la déductibilité TVA sur facture entreprise."), _iceBlock);
    _iceWarning->setObjectName(QStringLiteral("customerIceWarning"));
    _iceWarning->setWordWrap(true);
    _iceWarning->setStyleSheet(QStringLiteral("background: %1; color: %2; border-radius: 8px; padding: 8px;")
                                   .arg(colourText(withAlpha(AppTheme::accentOrangeOf(this), 0.12)), colourText(AppTheme::accentOrangeOf(this))));
    iceColumn->addWidget(_iceWarning);
    // textEdited comes from the user's edits and not from setText(), so filling the form from a
    // customer doesn't mark the field as touched. It is sent before textChanged, so the refresh a
    // keystroke triggers already sees the mark.
    connect(_iceField, &QLineEdit::textEdited, this, [this] { _iceField->setProperty("touched", true); });
    // textChanged also fires for setText() and clear(), which means the open methods run
    // refreshForm() while they are still filling fields. refreshForm() must therefore never change
    // the ICE text itself, or it would call itself again.
    connect(_iceField, &QLineEdit::textChanged, this, &CustomerDialog::refreshForm);
    column->addWidget(_iceBlock);

    auto* pair = new QGridLayout();
    pair->addWidget(fieldLabel(QStringLiteral("Téléphone GSM"), content), 0, 0);
    _phoneField = lineField(content, "customerPhone", QStringLiteral("0612345678"));
    _phoneField->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    pair->addWidget(_phoneField, 1, 0);
    pair->addWidget(fieldLabel(QStringLiteral("Ville"), content), 0, 1);
    _townField = lineField(content, "customerTown", QStringLiteral("Ex: Casablanca, Rabat, Paris..."));
    pair->addWidget(_townField, 1, 1);
    column->addLayout(pair);
    column->addWidget(fieldLabel(QStringLiteral("Adresse"), content));
    _addressField = lineField(content, "customerAddress", QStringLiteral("Ex: 12 Rue Principale"));
    column->addWidget(_addressField);
    column->addWidget(fieldLabel(QStringLiteral("Plafond Crédit (0 = illimité)"), content));
    auto* creditRow = new QHBoxLayout();
    _creditField = lineField(content, "customerCreditLimit", QStringLiteral("0"));
    _creditField->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    creditRow->addWidget(_creditField, 1);
    // Read once while building; "DH" stands in when there is no settings provider.
    SettingsProvider* s = settings(parentWidget());
    creditRow->addWidget(new QLabel(s ? s->currencySymbol() : QStringLiteral("DH"), content));
    column->addLayout(creditRow);
    _creditError = errorLabel(content, "customerCreditError");
    column->addWidget(_creditError);

    auto* tile = new QPushButton(content);
    tile->setObjectName(QStringLiteral("customerWholesaleTile"));
    // A push button sizes itself from its own text and icon, not from a layout placed on it, so
    // the room for the two labels and the checkbox has to be set by hand.
    tile->setMinimumHeight(60);
    tile->setAutoDefault(false);
    tile->setStyleSheet(QStringLiteral("#customerWholesaleTile { background: %1; border: 1px solid %2; border-radius: 12px; text-align: left; }")
                            .arg(colourText(AppTheme::cardOf(this)), colourText(AppTheme::borderOf(this))));
    auto* tileRow = new QHBoxLayout(tile);
    auto* tileTexts = new QVBoxLayout();
    tileTexts->addWidget(new QLabel(QStringLiteral("<b>Tarif Gros (B2B)</b>"), tile));
    auto* tileHint = new QLabel(QStringLiteral("Applique automatiquement le prix de gros B2B configuré sur les articles."), tile);
    tileHint->setWordWrap(true);
    tileHint->setStyleSheet(QStringLiteral("color: %1;").arg(colourText(AppTheme::textMutedOf(this))));
    tileTexts->addWidget(tileHint);
    tileRow->addLayout(tileTexts, 1);
    _wholesale = new QCheckBox(tile);
    _wholesale->setObjectName(QStringLiteral("customerWholesale"));
    tileRow->addWidget(_wholesale);
    // Makes the whole tile a target for the checkbox. A click on the box itself is handled by the
    // box, so it toggles once and not twice.
    connect(tile, &QPushButton::clicked, _wholesale, &QCheckBox::toggle);
    column->addWidget(tile);
    column->addStretch(1);
    scroll->setWidget(content);
    outer->addWidget(scroll, 1);

    auto* buttons = new QHBoxLayout();
    buttons->setContentsMargins(16, 8, 16, 12);
    auto* back = new QPushButton(QStringLiteral("Retour à la liste"), page);
    back->setObjectName(QStringLiteral("customerBackToList"));
    styleButton(back, AppTheme::cardOf(this), AppTheme::textOf(this), 48, AppTheme::borderOf(this));
    back->setAutoDefault(false);
    connect(back, &QPushButton::clicked, this, &CustomerDialog::backToList);
    buttons->addWidget(back);
    buttons->addStretch(1);
    // Created without text: refreshForm() sets it according to create, edit or saving.
    _saveButton = new QPushButton(page);
    _saveButton->setObjectName(QStringLiteral("customerSave"));
    styleButton(_saveButton, AppTheme::primaryGreenOf(nullptr), Qt::white, 48, std::nullopt, true);
    _saveButton->setAutoDefault(false);
    connect(_saveButton, &QPushButton::clicked, this, &CustomerDialog::saveCustomer);
    buttons->addWidget(_saveButton);
    outer->addLayout(buttons);
}

// Starts a blank customer, with `initialName` already in the name field. `_editing` is cleared
// first, because it decides between create and edit both in refreshForm(), which clearing the ICE
// can trigger, and later in saveCustomer().
void CustomerDialog::openCreateForm(const QString& initialName)
{
    _editing.reset();
    _nameField->setText(initialName);
    for (QLineEdit* e : { _iceField, _phoneField, _townField, _addressField })
        e->clear();
    // Reset after the ICE is cleared and before the final refresh, so a fresh form shows no ICE
    // error until the user types in that field.
    _iceField->setProperty("touched", false);
    _creditField->setText(QStringLiteral("0"));
    _type = 1;
    _wholesale->setChecked(false);
    _formMode = true;
    refreshForm();
    _pages->setCurrentIndex(1);
    _nameField->setFocus();
}

// Fills the form from the stored row when it can be read. Without a store, after a failed read
// (the notice is already up) or when the row is gone under that id, the listed copy is shown
// instead; in that last case saveCustomer() refuses to write.
void CustomerDialog::openEditForm(const Customer& listed)
{
    // The list may be older than the row (an ERP pull since it was read): the form shows the row.
    Customer customer = listed;
    std::optional<Customer> stored;
    if (_store && readStored(listed.id, stored) && stored)
        customer = *stored;
    // This copy is the baseline of the edit: saveCustomer() compares each field with it to tell
    // what the cashier changed from what was merely shown. It must hold the same values as the
    // fields filled below.
    _editing = customer;
    _nameField->setText(customer.name);
    _iceField->setText(customer.ice.value_or(QString()));
    _phoneField->setText(customer.phone.value_or(QString()));
    _townField->setText(customer.town.value_or(QString()));
    _addressField->setText(customer.address.value_or(QString()));
    _iceField->setProperty("touched", false);
    _creditField->setText(creditLimitText(customer.creditLimit));
    // Only 0 is a company; any other value is treated as a person.
    _type = customer.isParticulier == 0 ? 0 : 1;
    _wholesale->setChecked(customer.isWholesale);
    _formMode = true;
    refreshForm();
    _pages->setCurrentIndex(1);
    _nameField->setFocus();
}

// Drops the baseline and returns to page 0. The typed texts stay in the hidden fields until one of
// the open methods overwrites them.
void CustomerDialog::backToList()
{
    _editing.reset();
    _formMode = false;
    _pages->setCurrentIndex(0);
    setTitle(QStringLiteral("Gestion & Sélection Client"));
    _searchField->setFocus();
}

// Derives the form's look from `_type`, `_editing`, `_saving` and the ICE text, and stores
// nothing. It can be called as often as needed, and must be called after any of the first three
// changes, since nothing else updates the widgets.
void CustomerDialog::refreshForm()
{
    setTitle(_editing ? QStringLiteral("Modifier le Client") : QStringLiteral("Créer un Nouveau Client"));
    const bool company = _type == 0;
    const QColor blue = AppTheme::accentBlueOf(nullptr);
    styleButton(_typePerson, company ? AppTheme::cardOf(this) : blue, company ? AppTheme::textOf(this) : QColor(Qt::white), 44,
                AppTheme::borderOf(this), true);
    styleButton(_typeCompany, company ? blue : AppTheme::cardOf(this), company ? QColor(Qt::white) : AppTheme::textOf(this), 44,
                AppTheme::borderOf(this), true);
    _nameLabel->setText(company ? QStringLiteral("Raison Sociale de l'entreprise *") : QStringLiteral("Nom et Prénom *"));
    _nameField->setPlaceholderText(company ? QStringLiteral("Ex: Atlas Distribution SARL") : QStringLiteral("Ex: Youssef El Amrani"));
    // Hiding keeps the typed ICE, so switching to person and back to company brings it back. While
    // the type is person, validateForm() and saveCustomer() both ignore it.
    _iceBlock->setVisible(company);
    const QString ice = _iceField->text();
    _iceCheck->setVisible(MoroccanFiscalValidators::isValidIce(ice));
    _iceCounter->setText(QStringLiteral("%1/15").arg(ice.size()));
    _iceWarning->setVisible(ice.trimmed().isEmpty());
    // Before the first keystroke no format error is shown here, only the counter and the
    // missing-ICE notice; validateForm() checks a company's ICE whether touched or not.
    const QString iceMessage = _iceField->property("touched").toBool() ? MoroccanFiscalValidators::validateIceMessage(ice) : QString();
    _iceError->setText(iceMessage);
    _iceError->setVisible(!iceMessage.isEmpty());
    // The form scrolls rather than squeezing its fields into the window.
    _formContent->setMinimumHeight(_formContent->sizeHint().height());
    _saveButton->setEnabled(!_saving);
    // The doubled "&&" displays as a single "&"; one alone would mark a keyboard shortcut on the
    // button.
    _saveButton->setText(_saving ? QStringLiteral("Enregistrement...")
                                 : (_editing ? QStringLiteral("Enregistrer les modifications") : QStringLiteral("Enregistrer && Sélectionner")));
}

// Needs a non-null `_store`, which both callers check first. On failure `stored` keeps its former
// value, so callers must test the return value before reading it.
bool CustomerDialog::readStored(qint64 id, std::optional<Customer>& stored)
{
    try {
        stored = _store->customerById(id);
        return true;
    } catch (const std::exception& error) {
        kWarning("CustomerDialog") << "customer read failed:" << error.what();
        showNotice(this, QStringLiteral("Erreur: %1").arg(QString::fromUtf8(error.what())), NoticeTone::error, 4000);
        return false;
    }
}

// Runs every check instead of stopping at the first failure, so all the wrong fields show their
// errors together. It only touches the error labels and leaves the typed values alone.
bool CustomerDialog::validateForm()
{
    bool ok = true;
    const bool nameEmpty = _nameField->text().trimmed().isEmpty();
    _nameError->setText(QStringLiteral("Veuillez renseigner le nom du client."));
    _nameError->setVisible(nameEmpty);
    ok = ok && !nameEmpty;
    if (_type == 0) {
        const QString message = MoroccanFiscalValidators::validateIceMessage(_iceField->text());
        _iceError->setText(message);
        _iceError->setVisible(!message.isEmpty());
        ok = ok && message.isEmpty();
    } else {
        _iceError->hide();
    }
    const std::optional<double> credit = creditValue(_creditField->text());
    // 0 is valid and means no limit; unreadable text and negative amounts are both refused.
    const bool creditBad = !credit || *credit < 0;
    _creditError->setText(QStringLiteral("Veuillez saisir un plafond valide (>= 0)."));
    _creditError->setVisible(creditBad);
    return ok && !creditBad;
}

// Saves in a fixed order: validate, reread the row, settle the credit and wholesale terms, obtain
// permission if they change, then write. Nothing is written before permission is given. An edit
// returns to the list; a creation puts the customer on the ticket and closes the dialog.
void CustomerDialog::saveCustomer()
{
    if (_saving || !validateForm())
        return;
    if (!_store) {
        showNotice(this, QStringLiteral("Erreur: base de données indisponible"), NoticeTone::error);
        return;
    }
    // The authorisation below is modal and runs its own event loop, during which this dialog can
    // be closed or destroyed. `self` turns null in the second case, so it is tested before any
    // member is used.
    const QPointer<CustomerDialog> self(this);
    // An edit goes over the row as it stands now: the ERP's pull may have changed it since the
    // form opened, and what the cashier left as shown keeps the stored value (a credit limit the
    // back office lowered is not put back, nor an ICE it corrected).
    std::optional<Customer> stored;
    if (_editing) {
        if (!readStored(_editing->id, stored))
            return;
        // The ERP gave the customer its own id meanwhile: nothing is written under the old one.
        if (!stored) {
            showNotice(this, QStringLiteral("Erreur: %1").arg(QString::fromUtf8(CustomerDialogStore::kRenumbered)), NoticeTone::error,
                       4000);
            return;
        }
    }
    // validateForm() has already refused bad and negative values, so in practice only the upper
    // bound acts: 5000000000 is saved as 999999999.
    const double typedCredit = std::clamp(creditValue(_creditField->text()).value_or(0.0), 0.0, 999999999.0);
    // Example: the form showed 5000 and the row now holds 3000. Left at 5000, the field keeps the
    // stored 3000; retyped as 4000, it gives 4000.
    const double credit = stored && std::abs(typedCredit - _editing->creditLimit) <= Money::kTolerance ? stored->creditLimit : typedCredit;
    // Same rule for the checkbox: if it still stands as the form showed it, the stored flag wins,
    // even when that flag has changed since.
    const bool wholesale = stored && _wholesale->isChecked() == _editing->isWholesale ? stored->isWholesale : _wholesale->isChecked();
    const QString name = _nameField->text().trimmed();
    const std::optional<QString> ice = _type == 0 ? trimmedOrNone(_iceField->text()) : std::nullopt;

    // Credit and wholesale pricing change what a customer may owe and pay: only management sets
    // them, and every change is written to the audit journal.
    const double oldCredit = stored ? stored->creditLimit : 0.0;
    // A new customer is compared with no credit and no wholesale, so creating one with plain terms
    // asks for no permission.
    const bool oldWholesale = stored ? stored->isWholesale : false;
    // Compared with the stored row, not with what the form showed. A limit changed elsewhere and
    // left alone here is no change by this cashier: no permission, no journal entry.
    const bool termsChanged = std::abs(credit - oldCredit) > Money::kTolerance || wholesale != oldWholesale;
    std::optional<QString> authorisedBy;
    if (termsChanged) {
        const std::optional<PosUser> who = SupervisorAuthDialog::ensurePermission(
            this, QStringLiteral("CONDITIONS DU CLIENT"),
            QStringLiteral("Autorisation requise pour modifier le plafond de crédit ou le tarif de gros de %1.").arg(name),
            QStringLiteral("accessManagement"));
        // Without a granted user the save is abandoned and the form stays as typed. The order
        // matters: isVisible() may only be called once `self` is known to be alive.
        if (!who || !self || !isVisible())
            return;
        authorisedBy = who->name;
    }

    // Raised only after the last early return, so none of the returns above has to lower it. The
    // refresh disables the Save button and changes its text.
    _saving = true;
    refreshForm();
    try {
        if (_editing) {
            // A reference into `_editing`, which backToList() resets further down: `shown` must
            // not be read after that call.
            const Customer& shown = *_editing;
            // Starting from the stored row keeps every detail the form doesn't show, and every one
            // the cashier didn't change, at its current value.
            Customer updated = *stored;
            // Compares trimmed texts and takes none and blank as equal, so stray spaces in the
            // stored value or an empty field that was already empty don't count as an edit.
            const auto edited = [](const std::optional<QString>& typed, const std::optional<QString>& before) {
                return typed.value_or(QString()) != before.value_or(QString()).trimmed();
            };
            if (name != shown.name.trimmed())
                updated.name = name;
            // A field left blank clears that detail.
            if (const std::optional<QString> phone = trimmedOrNone(_phoneField->text()); edited(phone, shown.phone))
                updated.phone = phone;
            // A cleared town is written as an empty string, whereas a cleared phone or address
            // becomes none.
            if (const QString town = _townField->text().trimmed(); edited(town, shown.town))
                updated.town = town;
            if (const std::optional<QString> address = trimmedOrNone(_addressField->text()); edited(address, shown.address))
                updated.address = address;
            // The ICE is written only for a company: when its text was edited, or when the
            // customer has just turned from person to company. Saving as a person leaves the
            // stored ICE as it is.
            if (_type == 0 && (edited(ice, shown.ice) || (shown.isParticulier == 0) != (_type == 0)))
                updated.ice = ice;
            // The shown value is first reduced to 0 or 1, so a row holding another non-zero value
            // isn't rewritten when the type was left on person.
            if ((shown.isParticulier == 0 ? 0 : 1) != _type)
                updated.isParticulier = _type;
            updated.isWholesale = wholesale;
            updated.creditLimit = credit;
            // The store's returned copy replaces the local one; the journal entry, the cart and
            // the notice below all use it.
            updated = _store->updateCustomerAndSync(updated);
            // Recorded after the update: if that throws, no journal entry claims a change that
            // wasn't written.
            if (termsChanged)
                _store->recordAudit(QStringLiteral("customer_terms"),
                                  QStringLiteral("Client %1 : plafond %2 → %3, tarif gros %4 → %5")
                                      .arg(updated.name, Rounding::fixedText(oldCredit, 2), Rounding::fixedText(credit, 2), yesNo(oldWholesale),
                                           yesNo(wholesale)),
                                  operatorName(this),
                                  { .authorizedBy = authorisedBy, .entityId = QString::number(updated.id), .entityType = QStringLiteral("customer") });
            if (self && isVisible()) {
                CartProvider* c = cart(this);
                // The ticket is touched only when it already carries this customer, which then
                // gets the new terms and details. Editing anyone else must not change who is on
                // the ticket.
                if (c && c->selectedCustomer().id == updated.id)
                    c->selectCustomer(updated);
                _saving = false;
                backToList();
                loadCustomers(_searchField->text());
                showNotice(this, QStringLiteral("Fiche client \"%1\" mise à jour !").arg(updated.name), NoticeTone::success);
            }
        } else {
            // The draft carries no credit or wholesale terms; they are applied to the created
            // customer in a second step.
            CustomerDraft draft;
            draft.name = name;
            draft.phone = trimmedOrNone(_phoneField->text());
            draft.town = trimmedOrNone(_townField->text());
            draft.address = trimmedOrNone(_addressField->text());
            draft.ice = ice;
            draft.isParticulier = _type;
            Customer created = _store->createCustomer(draft);
            // From here the customer exists: a retry after a later failure edits it, never
            // creates a second one.
            _editing = created;
            // For a new customer this is the same test as `termsChanged`, so whenever the block
            // runs, permission was granted and `authorisedBy` is set.
            if (wholesale || credit > Money::kTolerance) {
                created.isWholesale = wholesale;
                created.creditLimit = credit;
                _store->updateLocalTerms(created);
                // Keeps the baseline in step with the terms just written, so a later save compares
                // against them and not against the bare customer.
                _editing = created;
                _store->recordAudit(QStringLiteral("customer_terms"),
                                  QStringLiteral("Client %1 : plafond %2 → %3, tarif gros %4 → %5")
                                      .arg(created.name, Rounding::fixedText(0, 2), Rounding::fixedText(credit, 2), yesNo(false), yesNo(wholesale)),
                                  operatorName(this),
                                  { .authorizedBy = authorisedBy, .entityId = QString::number(created.id), .entityType = QStringLiteral("customer") });
            }
            if (self && isVisible()) {
                // The parent, the cart and the ticket's cart are all fetched before accept()
                // closes the dialog; the notice then appears over the parent, as this window is no
                // longer on screen.
                QWidget* below = parentWidget();
                CartProvider* c = cart(this);
                CartProvider* ticket = ticketCart();
                if (ticket)
                    ticket->selectCustomer(created);
                _saving = false;
                accept();
                // There is a cart, but not for the ticket the picker was opened on: the customer
                // is kept and the cashier is told that it was not attached.
                if (c && !ticket)
                    showNotice(below ? below : this,
                               QStringLiteral("Client \"%1\" créé, mais le ticket a changé entre-temps : il n'y a pas été associé.").arg(created.name),
                               NoticeTone::warning);
                else
                    showNotice(below ? below : this, QStringLiteral("Client \"%1\" créé et associé au ticket !").arg(created.name), NoticeTone::success);
                return;
            }
        }
    } catch (const std::exception& error) {
        // The failure is logged even if the dialog has gone; only the notice needs it to be still
        // there and visible.
        kWarning("CustomerDialog") << "customer not saved:" << error.what();
        if (self && isVisible())
            showNotice(this, QStringLiteral("Erreur: %1").arg(QString::fromUtf8(error.what())), NoticeTone::error, 4000);
    }
    if (self && isVisible()) {
        _saving = false;
        refreshForm();
    }
}
