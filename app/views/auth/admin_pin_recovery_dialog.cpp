/*
 * Lets the owner trade a one-time recovery code for a new administrator PIN. The constructor
 * builds the form, and a press on a field brings up the on-screen keyboard through the event
 * filter. Submitting checks the entries locally first, then calls the recovery service in place; a
 * refusal or an exception shows in the error banner and leaves the dialog open, while success
 * stores the message and accepts. The service itself travels as a property on a widget, which two
 * static functions write and look up.
 */
#include "views/auth/admin_pin_recovery_dialog.h"

#include <algorithm>

#include <QClipboard>
#include <QEvent>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QVariant>

#include "core/services/admin_recovery_service.h"
#include "core/services/sound_service.h"
#include "providers/keyboard_provider.h"
#include "views/auth/keyboard_attach_hook.h"

namespace {

// The dynamic property under which a widget carries the service pointer for itself and its
// descendants.
constexpr char kRecoveryProperty[] = "_kavriAdminRecovery";

QLabel* caption(const QString& text, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    l->setStyleSheet(QStringLiteral("color: #CBD5E1; font-weight: 600;"));
    return l;
}

// Both ends are anchored, so the whole text has to be digits: "123" and "12a4" fail, "1234" and
// "12345678" pass, nine digits fail.
bool isPinOfDigits(const QString& pin)
{
    static const QRegularExpression digits(QStringLiteral("^[0-9]{4,8}$"));
    return digits.match(pin).hasMatch();
}

} // namespace

void AdminPinRecoveryDialog::provideRecovery(QWidget* scope, AdminRecoveryService* recovery)
{
    // Only the raw pointer is stored, so the service must outlive the widgets that can look it up.
    // It goes in as void* and must come out as the same type in recoveryOf.
    if (scope)
        scope->setProperty(kRecoveryProperty, QVariant::fromValue(static_cast<void*>(recovery)));
}

AdminRecoveryService* AdminPinRecoveryDialog::recoveryOf(const QWidget* context)
{
    // The search starts at the context itself and climbs through the parents, also from a dialog
    // to the widget that owns it. The nearest widget carrying the property wins, even if the
    // pointer stored there is null; a null context finds nothing.
    for (const QWidget* w = context; w; w = w->parentWidget()) {
        const QVariant value = w->property(kRecoveryProperty);
        if (value.isValid())
            return static_cast<AdminRecoveryService*>(value.value<void*>());
    }
    return nullptr;
}

AdminPinRecoveryDialog::AdminPinRecoveryDialog(AdminRecoveryService& recovery, QWidget* parent)
    : QDialog(parent)
    , _recovery(recovery)
{
    setObjectName(QStringLiteral("adminPinRecoveryDialog"));
    setWindowTitle(QStringLiteral("Récupération PIN Administrateur"));
    setModal(true);
    setStyleSheet(QStringLiteral("AdminPinRecoveryDialog { background: #0F172A; } QLineEdit { padding: 8px; font-size: 16px; }"
                                 " QLineEdit { lineedit-password-character: 8226; }"));
    // The dialog keeps 32 pixels free of its window and stays between 260 and 500 wide: a 400
    // pixel window gives 368, a 250 pixel one gives 260. Without a parent, 532 yields the full
    // 500.
    const int windowWidth = parent ? parent->window()->width() : 532;
    setFixedWidth(std::clamp(windowWidth - 32, 260, 500));

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    outer->addWidget(scroll);
    auto* body = new QWidget(scroll);
    scroll->setWidget(body);
    // The scroll area paints its page in the light palette, where the dialog's light texts
    // vanished: the dialog's dark ground shows through instead.
    body->setAutoFillBackground(false);
    scroll->viewport()->setAutoFillBackground(false);
    scroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(10);

    auto* header = new QHBoxLayout();
    auto* title = new QLabel(QStringLiteral("Récupération PIN Administrateur"), body);
    title->setStyleSheet(QStringLiteral("color: #F8FAFC; font-size: 17px; font-weight: 700;"));
    header->addWidget(title, 1);
    _close = new QPushButton(QStringLiteral("✕"), body);
    _close->setObjectName(QStringLiteral("closeButton"));
    _close->setToolTip(QStringLiteral("Fermer"));
    connect(_close, &QPushButton::clicked, this, &QDialog::reject);
    header->addWidget(_close);
    column->addLayout(header);

    auto* info = new QLabel(QStringLiteral("Saisissez votre Code de Récupération Administrateur à usage unique (KVR-XXXX-XXXX-XXXX) "
                                           "pour définir un nouveau code PIN Administrateur."), body);
    info->setWordWrap(true);
    info->setStyleSheet(QStringLiteral("color: #BFDBFE; background: #1E3A8A; border-radius: 8px; padding: 8px;"));
    column->addWidget(info);

    column->addWidget(caption(QStringLiteral("Code de récupération Admin (KVR-...) *"), body));
    auto* codeRow = new QHBoxLayout();
    _code = new QLineEdit(body);
    _code->setObjectName(QStringLiteral("codeField"));
    _code->setPlaceholderText(QStringLiteral("KVR-XXXX-XXXX-XXXX"));
    _code->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // textEdited fires for the user's typing but not for setText, so rewriting the text here does
    // not call this handler again. setText moves the cursor to the end, so its place is put back:
    // a letter inserted in the middle of the code leaves the cursor just after it.
    connect(_code, &QLineEdit::textEdited, this, [this](const QString& text) {
        const int cursor = _code->cursorPosition();
        _code->setText(text.toUpper());
        _code->setCursorPosition(cursor);
    });
    codeRow->addWidget(caption(QStringLiteral("⚿"), body));
    codeRow->addWidget(_code, 1);
    auto* paste = new QPushButton(QStringLiteral("⎘"), body);
    paste->setObjectName(QStringLiteral("pasteButton"));
    paste->setToolTip(QStringLiteral("Coller"));
    connect(paste, &QPushButton::clicked, this, &AdminPinRecoveryDialog::_paste);
    codeRow->addWidget(paste);
    column->addLayout(codeRow);

    // Shared by both PIN fields and owned by the dialog. It accepts zero to eight digits rather
    // than four to eight because QLineEdit holds back returnPressed while its validator is not
    // satisfied: this way Enter on a short confirmation still reaches _submitRecovery, which
    // answers with a message.
    auto* digits = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,8}")), this);
    column->addWidget(caption(QStringLiteral("Nouveau PIN Administrateur (4 à 8 chiffres) *"), body));
    auto* pinRow = new QHBoxLayout();
    _newPin = new QLineEdit(body);
    _newPin->setObjectName(QStringLiteral("newPinField"));
    _newPin->setPlaceholderText(QStringLiteral("Évitez 1234, 0000, 1111, 5678"));
    _newPin->setValidator(digits);
    _newPin->setMaxLength(8);
    pinRow->addWidget(_newPin, 1);
    _eye = new QPushButton(QStringLiteral("◉"), body);
    _eye->setObjectName(QStringLiteral("maskButton"));
    connect(_eye, &QPushButton::clicked, this, &AdminPinRecoveryDialog::_toggleMasking);
    pinRow->addWidget(_eye);
    column->addLayout(pinRow);

    column->addWidget(caption(QStringLiteral("Confirmer le nouveau PIN *"), body));
    _confirm = new QLineEdit(body);
    _confirm->setObjectName(QStringLiteral("confirmPinField"));
    _confirm->setValidator(digits);
    _confirm->setMaxLength(8);
    connect(_confirm, &QLineEdit::returnPressed, this, &AdminPinRecoveryDialog::_submitRecovery);
    column->addWidget(_confirm);

    _errorBanner = new QLabel(body);
    _errorBanner->setObjectName(QStringLiteral("errorBanner"));
    _errorBanner->setWordWrap(true);
    _errorBanner->setStyleSheet(QStringLiteral("color: #FECACA; background: #7F1D1D; border-radius: 8px; padding: 8px;"));
    column->addWidget(_errorBanner);

    auto* footer = new QHBoxLayout();
    _cancel = new QPushButton(QStringLiteral("Annuler"), body);
    _cancel->setObjectName(QStringLiteral("cancelButton"));
    connect(_cancel, &QPushButton::clicked, this, &QDialog::reject);
    footer->addWidget(_cancel);
    _submit = new QPushButton(QStringLiteral("Réinitialiser le PIN"), body);
    _submit->setObjectName(QStringLiteral("resetButton"));
    connect(_submit, &QPushButton::clicked, this, &AdminPinRecoveryDialog::_submitRecovery);
    footer->addWidget(_submit, 1);
    column->addLayout(footer);

    // The presses on these three fields pass through eventFilter, which opens the keyboard with
    // the settings of the field touched.
    for (QLineEdit* field : { _code, _newPin, _confirm })
        field->installEventFilter(this);
    // Enter submits from the confirmation field only; no button reacts to it.
    for (QPushButton* button : findChildren<QPushButton*>()) {
        button->setAutoDefault(false);
        button->setMinimumHeight(44); // a finger's target on a touch till
    }
    // Starting from unmasked, the call below flips to masked and in doing so sets the echo modes
    // and the tooltip, so the initial state is applied by the same code as later changes.
    _obscured = false;
    _toggleMasking();
    showError(std::nullopt);
}

AdminPinRecoveryDialog::~AdminPinRecoveryDialog()
{
    // This body runs before the child widgets are destroyed, so the fields still exist and their
    // parents still lead to the keyboard, which must let go of them now.
    for (QLineEdit* field : { _code, _newPin, _confirm })
        KeyboardAttachHook::detach(field);
}

bool AdminPinRecoveryDialog::eventFilter(QObject* watched, QEvent* event)
{
    // A press, not a focus change, brings the keyboard up, so touching a field that already has
    // the focus works as well. The PIN fields ask for a numeric layout and pass on the current
    // masking. The event then goes on to the base class, so the field still places its cursor.
    if (event->type() == QEvent::MouseButtonPress) {
        if (watched == _code)
            _attachKeyboard(_code, QStringLiteral("Code de récupération KVR-XXXX-XXXX-XXXX"));
        else if (watched == _newPin)
            _attachKeyboard(_newPin, QStringLiteral("Nouveau PIN Administrateur (4 à 8 chiffres)"), true, _obscured);
        else if (watched == _confirm)
            _attachKeyboard(_confirm, QStringLiteral("Confirmer le nouveau PIN"), true, _obscured);
    }
    return QDialog::eventFilter(watched, event);
}

void AdminPinRecoveryDialog::_attachKeyboard(QLineEdit* field, const QString& hint, bool isNumeric, bool isObscure)
{
    KeyboardAttachHook::attach({field, hint, isNumeric, isObscure, true});
}

void AdminPinRecoveryDialog::_paste()
{
    // An empty or blank clipboard leaves the typed code alone.
    const QString text = QGuiApplication::clipboard()->text().trimmed();
    if (text.isEmpty())
        return;
    // setText does not emit textEdited, so the capitals applied to typed text have to be applied
    // here too.
    _code->setText(text.toUpper());
    showError(std::nullopt);
}

void AdminPinRecoveryDialog::_toggleMasking()
{
    // Both PIN fields share one flag and change together. A keyboard attached earlier was told the
    // masking of that moment, so it is asked to follow the new one; with no keyboard above the
    // dialog that step is skipped.
    _obscured = !_obscured;
    for (QLineEdit* field : { _newPin, _confirm })
        field->setEchoMode(_obscured ? QLineEdit::Password : QLineEdit::Normal);
    _eye->setToolTip(_obscured ? QStringLiteral("Afficher") : QStringLiteral("Masquer"));
    if (VirtualKeyboardProvider* keyboard = VirtualKeyboardProvider::of(this))
        for (QLineEdit* field : { _newPin, _confirm })
            keyboard->followMasking(field);
}

void AdminPinRecoveryDialog::showError(const std::optional<QString>& message)
{
    // Kept beside the label so that error() can report it; an absent message hides the banner
    // instead of leaving an empty coloured strip.
    _error = message;
    _errorBanner->setText(message.value_or(QString()));
    _errorBanner->setVisible(message.has_value());
}

void AdminPinRecoveryDialog::setBusy(bool busy)
{
    // While the flag is set _submitRecovery returns at once. The failure paths clear it again; the
    // successful one does not, as the dialog closes.
    _busy = busy;
    _close->setEnabled(!busy);
    _cancel->setEnabled(!busy);
    _submit->setEnabled(!busy);
    _submit->setText(busy ? QStringLiteral("…") : QStringLiteral("Réinitialiser le PIN"));
}

void AdminPinRecoveryDialog::_submitRecovery()
{
    if (_busy)
        return;
    // The checks go from the code to the PIN to its confirmation, and the first that fails ends
    // the attempt with its own message. They all come before the service call, so a typing slip
    // never reaches the service with the one-time code. With the PIN "123" the length message
    // shows, whatever the confirmation holds.
    const QString code = _code->text().trimmed();
    const QString pin = _newPin->text().trimmed();
    const QString confirmation = _confirm->text().trimmed();
    if (code.isEmpty())
        return showError(QStringLiteral("Veuillez saisir votre code de récupération administrateur (KVR-XXXX-XXXX-XXXX)."));
    if (!isPinOfDigits(pin))
        return showError(QStringLiteral("Le nouveau code PIN doit contenir entre 4 et 8 chiffres."));
    if (AdminRecoveryService::isWeakOrSequentialPin(pin))
        return showError(QStringLiteral("Code PIN trop simple ou interdit (évitez 1234, 0000, 1111, 5678, chiffres répétés ou séquentiels)."));
    if (confirmation != pin)
        return showError(QStringLiteral("La confirmation ne correspond pas au nouveau code PIN."));

    setBusy(true);
    showError(std::nullopt);
    try {
        // The call runs in place and reports in two ways: a refusal comes back with ok false and a
        // message, an unexpected failure is thrown. Both leave the fields filled, so the owner can
        // correct one entry and try again.
        const AdminPinResetResult result = _recovery.resetAdminPinWithCredential(code, pin);
        if (!result.ok) {
            SoundService::instance().playError();
            setBusy(false);
            showError(result.message);
            return;
        }
        SoundService::instance().playSuccess();
        // Stored before accept(), since the caller reads resultMessage() as soon as exec()
        // returns.
        _resultMessage = result.message;
        accept();
    } catch (const std::exception& e) {
        SoundService::instance().playError();
        setBusy(false);
        showError(QStringLiteral("Erreur lors de la réinitialisation : ") + QString::fromUtf8(e.what()));
    }
}
