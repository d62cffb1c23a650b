/*
 * Covers the station until an operator's PIN is accepted, either as a modal dialog over the window
 * or embedded in another view. Keypad and keyboard feed the same entry, _verifyPin hands it to the
 * AuthProvider, and _onSuccess runs the unlock callback and closes the modal form. refresh()
 * redraws the controls from the entry, the error and the verifying flag, so it follows changes to
 * them. Two file-wide variables keep show() from putting up a second screen. A login, a callback
 * or the nested recovery dialog may destroy the screen, so guarded pointers are checked
 * afterwards.
 */
#include "views/auth/lock_screen_dialog.h"

#include <algorithm>

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include "core/database/pos_database.h"
#include "core/services/sound_service.h"
#include "providers/auth_provider.h"
#include "views/auth/admin_pin_recovery_dialog.h"
#include "providers/cart_cashier.h"
#include "utils/log.h"
#include "views/auth/left_to_right_text.h"
#include "views/auth/pin_dots.h"
#include "views/auth/pin_keypad.h"
#include "views/widgets/notice_placement.h"

namespace {

// Longest entry accepted; further digits are dropped without a sound.
constexpr int kMaxDigits = 12;
// Counts the lock screens that have been built and have not ended, embedded ones included, so an
// embedded screen also makes show() refuse.
int g_mounted = 0;
// Covers the gap between the decision to show a screen and the moment its constructor raises the
// count.
bool g_presenting = false;

QString trimmedOrEmpty(const std::optional<QString>& text)
{
    return text ? text->trimmed() : QString();
}

} // namespace

bool LockScreenDialog::isOpen()
{
    return g_mounted > 0;
}

bool LockScreenDialog::isPresenting()
{
    return g_presenting;
}

bool LockScreenDialog::show(QWidget* context, const std::optional<QString>& cashierName, OnUnlocked onUnlocked, OnClosed onClosed)
{
    // False tells the caller that nothing was opened; neither of its callbacks will run then.
    if (isOpen() || isPresenting())
        return false;
    g_presenting = true;
    LockScreenDialog* dialog = nullptr;
    try {
        dialog = new LockScreenDialog(AuthProvider::of(context), cashierName, false, std::move(onUnlocked), context ? context->window() : nullptr);
    } catch (...) {
        // Without this reset a failed construction would leave the flag up, and later calls would
        // be refused for good.
        g_presenting = false;
        throw;
    }
    // The constructor searched from the parent window; the context may sit below a widget that
    // offers a nearer service, which then takes precedence.
    if (AdminRecoveryService* recovery = AdminPinRecoveryDialog::recoveryOf(context))
        dialog->_recovery = recovery;
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // onClosed learns whether the screen was left by an unlock. _onSuccess calls end() before
    // accept(), so when this screen was the only one isOpen() is already false here and the
    // callback may show a new one.
    connect(dialog, &QDialog::finished, dialog, [onClosed = std::move(onClosed)](int result) {
        if (onClosed)
            onClosed(result == QDialog::Accepted);
    });
    dialog->open();
    g_presenting = false;
    return true;
}

LockScreenDialog::LockScreenDialog(AuthProvider* auth, const std::optional<QString>& cashierName, bool embedded,
    OnUnlocked onUnlocked, QWidget* parent)
    : QDialog(parent)
    , _auth(auth ? auth : AuthProvider::of(parent))
    , _recovery(AdminPinRecoveryDialog::recoveryOf(parent))
    , _cashierName(cashierName)
    , _embedded(embedded)
    , _onUnlocked(std::move(onUnlocked))
{
    // From here the count marks the screen as open, so the presenting flag can go down; end()
    // takes the count back.
    ++g_mounted;
    g_presenting = false;
    setObjectName(QStringLiteral("lockScreenDialog"));
    // Embedded, the screen is an ordinary child laid out by its host. Otherwise it is a frameless
    // modal window whose translucent background lets paintEvent blend the backdrop.
    if (_embedded) {
        setWindowFlags(Qt::Widget);
    } else {
        setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
        setAttribute(Qt::WA_TranslucentBackground);
        setModal(true);
    }
    fitToWindow();
    // The card keeps 32 pixels free of the window, between 260 and 430 wide: an 800 pixel window
    // gives 430, a 400 pixel one gives 368. Below 380 the compact spacing and smaller keys apply.
    const int windowWidth = parent ? parent->window()->width() : 800;
    const int cardWidth = std::clamp(windowWidth - 32, 260, 430);
    const bool compact = cardWidth < 380;

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    outer->addWidget(scroll);
    auto* holder = new QWidget(scroll);
    scroll->setWidget(holder);
    auto* centring = new QVBoxLayout(holder);
    centring->setAlignment(Qt::AlignCenter);

    _card = new QWidget(holder);
    _card->setObjectName(QStringLiteral("lockCard"));
    _card->setFixedWidth(cardWidth);
    _card->setAttribute(Qt::WA_StyledBackground);
    _card->setStyleSheet(QStringLiteral("#lockCard { background: #111827; border: 1px solid #1F2937; border-radius: 24px; }"));
    centring->addWidget(_card, 0, Qt::AlignCenter);
    auto* column = new QVBoxLayout(_card);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(compact ? 8 : 14);

    // A cashier name means a session is being resumed, so the card says locked; a missing or blank
    // one gives the login look.
    const bool locked = !trimmedOrEmpty(_cashierName).isEmpty();
    auto* badge = new QLabel(locked ? QStringLiteral("🔒") : QStringLiteral("#"), _card);
    badge->setObjectName(QStringLiteral("badge"));
    badge->setAlignment(Qt::AlignCenter);
    badge->setFixedSize(64, 64);
    badge->setStyleSheet(QStringLiteral("font-size: 28px; border-radius: 32px; background: %1;")
                             .arg(locked ? QStringLiteral("#F59E0B") : QStringLiteral("#22C55E")));
    column->addWidget(badge, 0, Qt::AlignHCenter);
    auto* title = new QLabel(locked ? QStringLiteral("POSTE VERROUILLÉ") : QStringLiteral("CONNEXION KAVRI POS"), _card);
    title->setObjectName(QStringLiteral("titleLabel"));
    title->setAlignment(Qt::AlignCenter);
    title->setStyleSheet(QStringLiteral("color: #F8FAFC; font-size: 20px; font-weight: 800;"));
    column->addWidget(title);
    auto* prompt = new QLabel(QStringLiteral("Saisissez votre code PIN"), _card);
    prompt->setAlignment(Qt::AlignCenter);
    prompt->setStyleSheet(QStringLiteral("color: #94A3B8;"));
    column->addWidget(prompt);

    _dots = new PinDots(QColor(0x22, 0xC5, 0x5E), _card);
    _dots->setObjectName(QStringLiteral("pinDots"));
    column->addWidget(_dots);
    _errorLabel = new QLabel(_card);
    _errorLabel->setObjectName(QStringLiteral("pinError"));
    _errorLabel->setAlignment(Qt::AlignCenter);
    _errorLabel->setWordWrap(true);
    _errorLabel->setStyleSheet(QStringLiteral("color: #FECACA; background: #7F1D1D; border-radius: 10px; padding: 8px;"));
    column->addWidget(_errorLabel);

    auto* keypad = new PinKeypad(QStringLiteral("Effacer"), compact ? 60 : 66, _card);
    connect(keypad, &PinKeypad::digitPressed, this, &LockScreenDialog::_onDigitPressed);
    connect(keypad, &PinKeypad::clearPressed, this, &LockScreenDialog::_onClear);
    connect(keypad, &PinKeypad::backspacePressed, this, &LockScreenDialog::_onBackspace);
    column->addWidget(keypad);

    _validate = new QPushButton(leftToRightText(QStringLiteral("VALIDER ✓")), _card);
    _validate->setObjectName(QStringLiteral("validateButton"));
    // The button never takes the focus, so key presses keep going to the dialog's keyPressEvent
    // after a tap on it.
    _validate->setFocusPolicy(Qt::NoFocus);
    _validate->setMinimumHeight(54);
    _validate->setStyleSheet(QStringLiteral("QPushButton { background: #22C55E; color: white; font-weight: 800; border-radius: 14px; }"
                                            "QPushButton:disabled { background: #14532D; color: #86EFAC; }"));
    connect(_validate, &QPushButton::clicked, this, &LockScreenDialog::_verifyPin);
    column->addWidget(_validate);

    auto* nfc = new QLabel(QStringLiteral("Ou passez votre badge NFC"), _card);
    nfc->setObjectName(QStringLiteral("nfcPill"));
    nfc->setAlignment(Qt::AlignCenter);
    nfc->setStyleSheet(QStringLiteral("color: #94A3B8; background: #1F2937; border-radius: 14px; padding: 6px;"));
    column->addWidget(nfc);

    _recoveryLink = new QPushButton(leftToRightText(QStringLiteral("PIN Admin oublié ?")), _card);
    _recoveryLink->setObjectName(QStringLiteral("recoveryLink"));
    _recoveryLink->setFocusPolicy(Qt::NoFocus);
    _recoveryLink->setFlat(true);
    _recoveryLink->setStyleSheet(QStringLiteral("color: #60A5FA; border: none;"));
    connect(_recoveryLink, &QPushButton::clicked, this, &LockScreenDialog::_openAdminRecoveryDialog);
    column->addWidget(_recoveryLink, 0, Qt::AlignHCenter);

    setFocusPolicy(Qt::StrongFocus);
    refresh();
    // The digit matching must see the operators as they are now.
    QTimer::singleShot(0, this, [this] {
        if (_auth && !hasEnded())
            _auth->refreshUsers();
    });
}

LockScreenDialog::~LockScreenDialog()
{
    end();
}

void LockScreenDialog::end()
{
    // Called on unlock and again from the destructor; the flag makes the second call harmless, so
    // each screen is counted down once.
    if (_ended)
        return;
    _ended = true;
    --g_mounted;
}

void LockScreenDialog::fitToWindow()
{
    if (!_embedded && parentWidget())
        setGeometry(parentWidget()->window()->geometry());
}

void LockScreenDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The window may have moved or changed size since the constructor measured it. The focus is
    // taken next so that a hardware keyboard works without a tap.
    fitToWindow();
    setFocus(Qt::OtherFocusReason);
}

void LockScreenDialog::paintEvent(QPaintEvent* event)
{
    QPainter p(this);
    QColor backdrop(0x02, 0x06, 0x17);
    // Embedded, nothing should show through, so the backdrop is opaque; as a dialog it lets a
    // trace of the window through.
    backdrop.setAlphaF(_embedded ? 1.0 : 0.97);
    p.fillRect(rect(), backdrop);
    QDialog::paintEvent(event);
}

void LockScreenDialog::reject()
{
    // Not dismissible: Escape clears the entry instead, and no close button exists.
}

void LockScreenDialog::closeEvent(QCloseEvent* event)
{
    // Close requests from outside, such as the window system's, are refused until _onSuccess has
    // set the flag.
    if (_unlocked)
        QDialog::closeEvent(event);
    else
        event->ignore();
}

void LockScreenDialog::refresh()
{
    const int typed = int(_enteredPin.size());
    // At least four places are drawn, and more once the entry outgrows them: two digits give four
    // places with two filled, six digits give six filled.
    _dots->setState(std::max(typed, 4), typed);
    _errorLabel->setText(leftToRightText(QStringLiteral("⚠ ") + _pinError.value_or(QString())));
    _errorLabel->setVisible(_pinError.has_value());
    _validate->setEnabled(!_enteredPin.isEmpty() && !_isVerifying);
    _validate->setText(_isVerifying ? QStringLiteral("…") : leftToRightText(QStringLiteral("VALIDER ✓")));
    _recoveryLink->setEnabled(!_isVerifying);
}

void LockScreenDialog::_onDigitPressed(QChar digit)
{
    if (_enteredPin.size() >= kMaxDigits || _isVerifying)
        return;
    SoundService::instance().playClick();
    _enteredPin.append(digit);
    // Typing again withdraws the message about the previous attempt.
    _pinError.reset();
    refresh();
    if (_enteredPin.size() < 4 || !_auth)
        return;
    // Once the entry is as long as the longest PIN of an active operator it is checked (and a
    // wrong one counted); a shorter PIN that would match waits for "VALIDER", as a longer one
    // may still be under way. So no PIN is ever tried without counting.
    const int longest = _auth->longestActivePinLength();
    // With a longest PIN of six, the fourth and fifth digits wait and the sixth submits. With none
    // known (0) nothing is submitted automatically, and the floor of four applies if the longest
    // is shorter.
    if (longest > 0 && _enteredPin.size() >= std::max(4, longest))
        _verifyPin();
}

void LockScreenDialog::setTypedEntry(const QVariant& length)
{
    const int kept = length.toInt();
    // This can only shorten the entry: with five digits typed, 3 keeps the first three, while 7 or
    // -1 changes nothing. During a check it is ignored.
    if (kept >= 0 && kept < _enteredPin.size() && !_isVerifying) {
        _enteredPin.truncate(kept);
        refresh();
    }
}

void LockScreenDialog::_onBackspace()
{
    if (_enteredPin.isEmpty() || _isVerifying)
        return;
    SoundService::instance().playClick();
    _enteredPin.chop(1);
    _pinError.reset();
    refresh();
}

void LockScreenDialog::_onClear()
{
    if (_isVerifying)
        return;
    SoundService::instance().playClick();
    _enteredPin.clear();
    _pinError.reset();
    refresh();
}

void LockScreenDialog::_verifyPin()
{
    if (_enteredPin.isEmpty() || _isVerifying || !_auth)
        return;
    // Raised before the login so that digits, corrections or a second submit arriving meanwhile
    // are turned away.
    _isVerifying = true;
    refresh();
    // The login may have this screen or the provider destroyed by whoever reacts to it. What is
    // needed afterwards is therefore held in guarded pointers and local copies rather than read
    // through members.
    const QPointer<LockScreenDialog> self(this);
    const QPointer<AuthProvider> auth(_auth);
    const QPointer<QObject> cart(CartCashier::objectOf(this));
    const std::optional<QString> cashierName = _cashierName;
    // Taken before the attempt, so that only the attempt which causes the lockout is recorded, not
    // those made while it already lasts.
    const bool wasLockedOut = auth->isTerminalLockedOut();
    const QString pin = _enteredPin;
    // Emptied before the result is known: after a wrong PIN the next entry starts from nothing.
    _enteredPin.clear();

    const bool ok = auth->loginWithPin(pin);
    if (ok) {
        const QString name = auth->currentUser() ? auth->currentUser()->name : QStringLiteral("Opérateur");
        // The till must sell under the operator who just logged in, whatever became of the screen.
        if (CartCashier* c = qobject_cast<CartCashier*>(cart.data()))
            c->setCashierName(name);
        if (!self || self->hasEnded())
            return;
        _onSuccess(name);
        return;
    }
    if (auth && !wasLockedOut && auth->isTerminalLockedOut()) {
        if (self)
            _logPinLockoutEvent(QStringLiteral("PIN"));
    }
    // From here on members are touched, so the screen has to be still there and not ended.
    if (!self || self->hasEnded())
        return;
    _isVerifying = false;
    _pinError = auth ? auth->lastError().value_or(QStringLiteral("Code PIN incorrect")) : QStringLiteral("Code PIN incorrect");
    refresh();
}

void LockScreenDialog::_onSuccess(const QString& name)
{
    // The callback belongs to the caller and may delete this screen, so nothing of it is used
    // afterwards without asking the pointer.
    const QPointer<LockScreenDialog> self(this);
    if (_onUnlocked)
        _onUnlocked(name);
    if (!self || hasEnded())
        return;
    _isVerifying = false;
    refresh();
    // The notice is placed on the window behind the dialog, where it stays visible once the dialog
    // has closed.
    showLoginNotice(parentWidget() ? parentWidget()->window() : window(), _auth ? _auth->currentUser() : std::nullopt, name);
    if (!_embedded) {
        // The order matters: the flag lets closeEvent through, end() releases the count, and
        // accept() then tells the listeners. An embedded screen skips this and is left to its
        // host.
        _unlocked = true;
        end();
        accept();
    }
}

void LockScreenDialog::_logPinLockoutEvent(const QString& method)
{
    const std::optional<PosUser> user = _auth ? _auth->currentUser() : std::nullopt;
    // The entry is filed under the cashier whose session was locked, else the user logged in, else
    // "Terminal".
    QString name = trimmedOrEmpty(_cashierName);
    if (name.isEmpty())
        name = user ? user->name : QStringLiteral("Terminal");
    const int seconds = _auth ? _auth->remainingLockoutSeconds() : 0;
    if (_auth)
        _auth->database().recordAudit(QStringLiteral("pin_lockout"),
            QStringLiteral("Blocage temporaire du poste après tentatives %1 répétées (%2s)").arg(method).arg(seconds), name,
            {.entityType = QStringLiteral("terminal_auth"), .userRole = user ? user->role : QStringLiteral("cashier")});
}

void LockScreenDialog::showLoginNotice(QWidget* window, const std::optional<PosUser>& user, const QString& name)
{
    const QString role = user ? user->roleDisplayName() : QStringLiteral("Serveur");
    const QColor color = user ? QColor::fromRgba(user->roleColor()) : QColor(0x22, 0xC5, 0x5E);
    // Both values go into one arg() call, which fills the places in a single pass; a name that
    // itself contains "%2" stays as it is.
    showNoticeOn(window, QStringLiteral("Connecté : %1 (%2)").arg(name, role), color);
}

void LockScreenDialog::showNotice(const QString& text, QColor iconColor)
{
    showNoticeOn(parentWidget() ? parentWidget()->window() : window(), text, iconColor);
}

void LockScreenDialog::showNoticeOn(QWidget* host, const QString& text, QColor iconColor)
{
    if (!host)
        return;
    // One notice at a time: an earlier one on the same host goes before the new one appears. Only
    // direct children are searched, so notices on widgets further down stay.
    for (QLabel* old : host->findChildren<QLabel*>(QStringLiteral("floatingNotice"), Qt::FindDirectChildrenOnly))
        old->deleteLater();
    // The label is rich text because of the coloured tick, so the message is escaped: a name with
    // "<" in it shows as typed.
    auto* notice = new QLabel(QStringLiteral("<span style='color:%1'>✔</span> %2").arg(iconColor.name(), text.toHtmlEscaped()), host);
    notice->setObjectName(QStringLiteral("floatingNotice"));
    // It floats over the till's grid after the unlock: a tap there is the grid's.
    notice->setAttribute(Qt::WA_TransparentForMouseEvents);
    notice->setProperty("noticeText", text);
    notice->setStyleSheet(QStringLiteral("background: #1F2937; color: #F8FAFC; border-radius: 10px; padding: 10px 16px;"));
    // A long name wraps rather than running off a narrow window.
    NoticePlacement::follow(notice, [notice, host] {
        // The notice may take the host's width less 32 pixels, but not under 200: a 300 pixel host
        // allows 268. Wrapping and fixed width are lifted first, because the natural one-line
        // width has to be measured free of limits left by an earlier run.
        const int widest = std::max(200, host->width() - 32);
        notice->setWordWrap(false);
        notice->setMinimumWidth(0);
        notice->setMaximumWidth(QWIDGETSIZE_MAX);
        if (notice->sizeHint().width() > widest) {
            notice->setWordWrap(true);
            notice->setFixedWidth(widest);
        }
        notice->adjustSize();
        notice->move(NoticePlacement::bottomCentre(host, notice, 32));
    });
    notice->show();
    notice->raise();
    // Tied to the notice itself, so the timer lapses if a newer notice has already removed this
    // one.
    QTimer::singleShot(2000, notice, &QObject::deleteLater);
}

void LockScreenDialog::_openAdminRecoveryDialog()
{
    if (_isVerifying || _isRecoveryOpen)
        return;
    AdminRecoveryService* recovery = _recovery;
    if (!recovery) {
        kWarning("LockScreen") << "No recovery service is offered above the lock screen";
        return;
    }
    SoundService::instance().playClick();
    // While this is set keyPressEvent ignores keys and a second tap on the link does nothing.
    _isRecoveryOpen = true;
    const QPointer<LockScreenDialog> self(this);
    QString message;
    {
        AdminPinRecoveryDialog dialog(*recovery, this);
        // exec() runs its own event loop, in which the lock screen can be destroyed; hence the
        // guarded pointer and the message held in a local. The message stays empty when the dialog
        // was not accepted.
        if (dialog.exec() == QDialog::Accepted)
            message = dialog.resultMessage().value_or(QString());
    }
    if (!self)
        return;
    _isRecoveryOpen = false;
    if (hasEnded() || message.isEmpty())
        return;
    // The PIN has changed, so the operators are read again before the next entry is matched
    // against them. The half-typed entry and the old error no longer apply.
    if (_auth)
        _auth->refreshUsers();
    _enteredPin.clear();
    _pinError.reset();
    refresh();
    showNotice(message, QColor(0x22, 0xC5, 0x5E));
}

void LockScreenDialog::keyPressEvent(QKeyEvent* event)
{
    if (_isRecoveryOpen) {
        event->ignore();
        return;
    }
    // A held key (or something resting on the keypad) would fill and submit wrong PINs until
    // the whole station locks out: only the first press counts.
    if (event->isAutoRepeat()) {
        event->accept();
        return;
    }
    // Enter and Escape are handled here and not passed on, since QDialog would press its default
    // button or reject.
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        _verifyPin();
        return;
    case Qt::Key_Backspace:
        _onBackspace();
        return;
    case Qt::Key_Escape:
        _onClear();
        return;
    default:
        break;
    }
    if (event->key() >= Qt::Key_0 && event->key() <= Qt::Key_9) {
        // The key codes for 0 to 9 are consecutive, so the offset from Key_0 gives the character:
        // Key_7 yields "7".
        _onDigitPressed(QChar(u'0' + (event->key() - Qt::Key_0)));
        return;
    }
    const QString text = event->text();
    // Digits of other scripts arrive as text, not as Key_0 to Key_9. They are turned into their
    // ASCII form, so an Arabic-Indic three enters "3" and matches a PIN stored in ordinary digits.
    if (text.size() == 1 && text.at(0).isDigit() && text.at(0).digitValue() >= 0) {
        _onDigitPressed(QChar(u'0' + text.at(0).digitValue()));
        return;
    }
    event->ignore();
}
