/*
 * Builds and runs a modal form that creates one supplier through the catalogue holder. The
 * constructor lays out the labelled fields in a scrolling body and wires the buttons, Enter and
 * the touch keyboard to save(). save() checks the name, marks the form busy and starts an
 * asynchronous creation; a watcher that does not belong to the dialog receives the result. On
 * success the result is stored before the dialog is accepted, because ask() reads it once exec()
 * returns. On failure the form becomes usable again and stays open with what was typed.
 */
#include "views/management/supplier_form_dialog.h"

#include <algorithm>
#include <exception>

#include <QFutureWatcher>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QShowEvent>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/utils/exception_text.h"
#include "config/app_theme.h"
#include "config/root_holders.h"
#include "core/database/write_refusal_text.h"
#include "providers/catalog_provider.h"
#include "providers/keyboard_provider.h"
#include "views/management/management_form.h"
#include "views/sales_screen/glyph_icon.h"
#include "views/widgets/cart_panel_support.h"
#include "views/widgets/dialog_keyboard.h"
#include "views/widgets/payment/button_progress_ring.h"

using namespace CartViews;

namespace {

// The window's width less 32 pixels, kept between 320 and 620. A 1280 window gives 1248, so 620; a
// 500 window gives 468; a 340 window gives 308, so 320. With no parent, 1280 is assumed.
int widthFor(const QWidget* parent)
{
    const int window = parent ? parent->window()->width() : 1280;
    return std::clamp(window - 32, 320, 620);
}

PosDialogShell::Options optionsFor(QWidget* parent)
{
    PosDialogShell::Options o;
    o.title = QStringLiteral("Nouveau fournisseur");
    o.subtitle = QStringLiteral("Ajouter un fournisseur et synchroniser avec Dolibarr");
    o.iconName = QStringLiteral("local_shipping");
    o.accent = AppTheme::accentOrangeOf(parent);
    o.preferredWidth = widthFor(parent);
    o.showCloseButton = true;
    return o;
}

QString failureText(const std::exception& error)
{
    return writeFailureText(error, "CreateSupplierDialog", QStringLiteral("la base de données n'a pas pu enregistrer le fournisseur. Réessayez."));
}

} // namespace

CreateSupplierDialog::CreateSupplierDialog(QWidget* parent)
    : PosDialogShell(optionsFor(parent), parent)
{
    setObjectName(QStringLiteral("createSupplierDialog"));
    setModal(true);
    // As high as the fields until the window's cap, scrolling beyond.
    auto* scroll = new FormScroll(this);
    auto* body = new QWidget(scroll);
    auto* grid = new QGridLayout(body);
    grid->setContentsMargins(18, 14, 18, 14);
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(12);
    // addField() puts each field in a label block, so field->parentWidget() below is that block,
    // and it is the block that goes into the layouts.
    _name = addField(QStringLiteral("supplierFormName"), QStringLiteral("Nom / Raison Sociale *"), QStringLiteral("business"), false, false, false);
    _code = addField(QStringLiteral("supplierFormCode"), QStringLiteral("Code Fournisseur (Facultatif)"), QStringLiteral("sell"), false, false, false);
    _ice = addField(QStringLiteral("supplierFormIce"), QStringLiteral("Identifiant ICE"), QStringLiteral("badge"), true, false, false);
    _phone = addField(QStringLiteral("supplierFormPhone"), QStringLiteral("Téléphone"), QStringLiteral("phone_iphone"), true, true, false);
    _email = addField(QStringLiteral("supplierFormEmail"), QStringLiteral("Email"), QStringLiteral("email"), false, false, true);
    _town = addField(QStringLiteral("supplierFormTown"), QStringLiteral("Ville"), QStringLiteral("store"), false, false, false);
    _address = addField(QStringLiteral("supplierFormAddress"), QStringLiteral("Adresse"), QStringLiteral("storefront"), false, false, false);
    auto* nameBlock = new QVBoxLayout();
    nameBlock->setSpacing(4);
    nameBlock->addWidget(_name->parentWidget());
    // Hidden, the label takes no room in the layout; showing it makes the form taller, which is
    // why save() calls refit() after it.
    _nameError = new QLabel(body);
    _nameError->setObjectName(QStringLiteral("supplierFormNameError"));
    _nameError->setStyleSheet(QStringLiteral("color: %1; font-size: 12px;").arg(colourText(AppTheme::accentRedOf(this))));
    _nameError->hide();
    nameBlock->addWidget(_nameError);
    grid->addLayout(nameBlock, 0, 0, 1, 2);
    grid->addWidget(_code->parentWidget(), 1, 0);
    grid->addWidget(_ice->parentWidget(), 1, 1);
    grid->addWidget(_phone->parentWidget(), 2, 0);
    grid->addWidget(_email->parentWidget(), 2, 1);
    grid->addWidget(_town->parentWidget(), 3, 0);
    grid->addWidget(_address->parentWidget(), 3, 1);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    // Row 4 is empty and takes the spare height, so that the field rows stay packed at the top.
    grid->setRowStretch(4, 1);
    // addField() creates the blocks under the dialog; they have to be children of the body to
    // scroll with it.
    for (QLineEdit* field : fields())
        field->parentWidget()->setParent(body);
    scroll->setWidget(body);
    setBody(scroll);

    _footer = ManagementForm::saveFooter(this, QStringLiteral("supplierForm"), QStringLiteral("Créer Fournisseur"));
    // Cancel stays enabled while a creation runs, since setSaving() only disables the action
    // button. The watcher in save() is therefore written to outlive the form.
    connect(_footer.cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(_footer.action, &QPushButton::clicked, this, &CreateSupplierDialog::save);

    const int width = widthFor(parent);
    _keyboard = new DialogKeyboard(this, {width, std::max(width, 700), 0, 0});
    // Without a keyboard provider the form gets neither the header button nor the tap handlers,
    // and toggleKeyboard() returns at once.
    if (_keyboard->provider()) {
        addHeaderAction(_keyboard->headerButton(QStringLiteral("Clavier tactile"), [this] { toggleKeyboard(); }));
        // On any screen: the hint is the field's label.
        for (QLineEdit* field : fields()) {
            const QString hint = field->property("keyboardHint").toString();
            const bool numeric = field->property("keyboardNumeric").toBool();
            _keyboard->onTap(field, [this, field, hint, numeric] { _keyboard->attach(field, hint, numeric, [this] { save(); }, true); });
        }
    }
    _name->setFocus();
}

CreateSupplierDialog::~CreateSupplierDialog() = default;

// Creates a field inside its label block and returns the field; callers reach the block through
// parentWidget(). The phone flag is tested before the numeric one because the phone field passes
// both: it gets the dialable layout, while the ICE field, only numeric, gets digits.
QLineEdit* CreateSupplierDialog::addField(const QString& name, const QString& label, const QString& icon, bool numeric, bool phone,
                                          bool email)
{
    QLineEdit* field = FormLook::textField(name, QString(), 48, this);
    field->setAccessibleName(label);
    field->addAction(glyphIcon(icon, AppTheme::textMutedOf(this), 20), QLineEdit::LeadingPosition);
    field->setStyleSheet(QStringLiteral("QLineEdit:focus { border: 2px solid %1; }").arg(colourText(AppTheme::accentOrangeOf(this))));
    // The field sits under its label in a block of its own; the grid places the blocks.
    ManagementForm::labelled(label, field, this);
    // The system keyboard's layout for the field; any text is accepted all the same.
    if (phone)
        field->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    else if (numeric)
        field->setInputMethodHints(Qt::ImhDigitsOnly);
    else if (email)
        field->setInputMethodHints(Qt::ImhEmailCharactersOnly);
    // Kept on the field itself so that the constructor can wire the touch keyboard in one loop
    // over fields().
    field->setProperty("keyboardHint", label);
    field->setProperty("keyboardNumeric", numeric);
    connect(field, &QLineEdit::returnPressed, this, &CreateSupplierDialog::save);
    return field;
}

// The constructor's loops, the keyboard toggle and the keyboard release all go through this list,
// so a new field has to be added here as well as to the grid.
QList<QLineEdit*> CreateSupplierDialog::fields() const
{
    return {_name, _code, _ice, _phone, _email, _town, _address};
}

// If the keyboard is visible, or hidden but still tied to one of this form's fields, its
// visibility is flipped and the field is kept. Otherwise it is attached to the name field.
void CreateSupplierDialog::toggleKeyboard()
{
    VirtualKeyboardProvider* provider = _keyboard->provider();
    if (!provider)
        return;
    if (provider->isVisible() || fields().contains(provider->activeController())) {
        provider->toggleVisibility();
        return;
    }
    _keyboard->attach(_name, QStringLiteral("Nom / Raison Sociale"), false, [this] { save(); }, true);
}

// Tests isHidden() rather than isVisible(), so the message is also reported while the dialog
// itself is not on screen. The label keeps its old text when hidden, hence the test.
QString CreateSupplierDialog::nameErrorText() const
{
    return _nameError->isHidden() ? QString() : _nameError->text();
}

// Starts one creation and returns without waiting for it. From setSaving(true) on, each failure
// goes through the `failed` lambda, which frees the form again.
void CreateSupplierDialog::save()
{
    // Enter in a field still reaches this method while the action button is disabled; the flag
    // keeps a second press from creating the supplier twice.
    if (_saving)
        return;
    // Checked only on saving, never while typing.
    if (_name->text().trimmed().isEmpty()) {
        _nameError->setText(QStringLiteral("Le nom est obligatoire"));
        _nameError->show();
        refit();
        return;
    }
    _nameError->hide();
    setSaving(true);
    // Turns null when the dialog is destroyed, which can happen before the creation ends; both
    // lambdas test it before they touch the form.
    QPointer<CreateSupplierDialog> self(this);
    // Does nothing once the dialog is gone. The busy state ends before the signal, so a listener
    // called from here finds isSaving() false.
    const auto failed = [self](const QString& what) {
        if (!self)
            return;
        showNotice(self, QStringLiteral("Erreur création fournisseur : ") + what, NoticeTone::error, 4000);
        self->setSaving(false);
        emit self->saveFinished();
    };
    RootHolders* h = holders(parentWidget() ? parentWidget() : this);
    if (!h) {
        failed(QStringLiteral("catalogue indisponible sur ce poste."));
        return;
    }
    QFuture<Supplier> creation;
    // A creation can fail in two places: here, when the call itself throws, and later, when the
    // future's result is read.
    try {
        // The order differs from that of fields(): phone, email, address, town, ICE, then code.
        // All are plain texts, so a swapped pair would still compile.
        creation = h->catalog().createSupplier(_name->text(), _phone->text(), _email->text(), _address->text(), _town->text(), _ice->text(),
                                               _code->text());
    } catch (const std::exception& error) {
        failed(failureText(error));
        return;
    }
    // Unparented: the form may close (and go) while the ERP is asked; the answer then only
    // ends the watcher.
    auto* watcher = new QFutureWatcher<Supplier>();
    // The watcher is its own context object, so the handler runs even after the dialog is
    // destroyed. It is released with deleteLater() because it is still emitting the signal.
    QObject::connect(watcher, &QFutureWatcherBase::finished, watcher, [watcher, self, failed] {
        watcher->deleteLater();
        Supplier created;
        try {
            // result() throws again here the exception that ended the creation.
            created = watcher->future().result();
        } catch (const std::exception& error) {
            failed(failureText(error));
            return;
        } catch (...) {
            failed(QStringLiteral("erreur inconnue."));
            return;
        }
        // The form was closed while the creation ran: there is nothing left to accept, so no
        // result is stored and no notice shown. If the object still exists, its listeners are told
        // that the creation ended.
        if (!self || !self->isVisible()) {
            if (self)
                emit self->saveFinished();
            return;
        }
        // Must come before accept(), because ask() reads it as soon as exec() has returned.
        self->_created = created;
        self->setSaving(false);
        // The success notice goes over the parent, since the dialog is closing; the dialog serves
        // only when it has no parent.
        QWidget* over = self->parentWidget() ? self->parentWidget() : self.data();
        self->_keyboard->releaseLater(self->fields());
        // Under ask(), accept() only asks exec()'s event loop to stop. That loop returns after
        // this handler, so `self` can still emit the signal below.
        self->accept();
        showNotice(over, QStringLiteral("Fournisseur \"") + created.name + QStringLiteral("\" créé avec succès !"), NoticeTone::success, 4000);
        emit self->saveFinished();
    });
    // Set after the connection, so that the end of a future that has already finished is not
    // missed.
    watcher->setFuture(creation);
}

// The only place that changes _saving, which keeps the flag, the button's state and text, and the
// progress ring in step.
void CreateSupplierDialog::setSaving(bool saving)
{
    _saving = saving;
    _footer.action->setEnabled(!saving);
    _footer.action->setText(saving ? QStringLiteral("Enregistrement...") : QStringLiteral("Créer Fournisseur"));
    _footer.ring->setRunning(saving);
}

// The dialog lives on the stack and is destroyed on return, even if a creation is still running.
// Closing it that way gives none, although the supplier may be created afterwards.
std::optional<Supplier> CreateSupplierDialog::ask(QWidget* parent)
{
    CreateSupplierDialog dialog(parent ? parent->window() : nullptr);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.createdSupplier();
}

void CreateSupplierDialog::showEvent(QShowEvent* event)
{
    PosDialogShell::showEvent(event);
    FormLook::fitFormHeight(this);
}

void CreateSupplierDialog::refit()
{
    FormLook::refitForm(this);
}
