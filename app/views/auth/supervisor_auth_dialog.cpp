/*
 * Decides whether a protected action may go on: first from the permission of the signed-in user,
 * else from a PIN typed on a modal pad. Keypad buttons and hardware keys end in the same handlers,
 * which change _pin and then redraw through refresh(). From the fourth digit on, a key also asks
 * the provider for a quiet match, and misses collect in _missedEntries. That list is handed over
 * once, to the full check in _verifyPin or to _countAbandonedGuesses when digits are erased or the
 * dialog is rejected.
 */
#include "views/auth/supervisor_auth_dialog.h"

#include <algorithm>
#include <utility>

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "core/services/sound_service.h"
#include "providers/auth_provider.h"
#include "utils/log.h"
#include "views/auth/left_to_right_text.h"
#include "views/auth/pin_dots.h"
#include "views/auth/pin_keypad.h"

namespace {

constexpr int kMaxPinLength = 8;
const QString kWrongPin = QStringLiteral("Code PIN Superviseur incorrect");

QLabel* label(const QString& text, const QString& style, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    l->setStyleSheet(style);
    l->setWordWrap(true);
    return l;
}

// Without a named permission the signed-in user is not accepted here, whatever their role, and the
// PIN pad has to decide.
std::optional<PosUser> holderGrants(QWidget* context, const std::optional<QString>& permission)
{
    try {
        AuthProvider* auth = AuthProvider::of(context);
        if (auth && permission && auth->hasPermission(*permission))
            return auth->currentUser();
    } catch (const std::exception& error) {
        // Treated as a missing permission: the dialog decides.
        kWarning("SupervisorAuthDialog") << "Permission of the signed-in user not read:" << error.what();
    }
    return std::nullopt;
}

} // namespace

std::optional<PosUser> SupervisorAuthDialog::ensurePermission(QWidget* context, const QString& title, const QString& message,
    const std::optional<QString>& permission)
{
    if (std::optional<PosUser> current = holderGrants(context, permission))
        return current;
    return authorize(context, title, message, permission);
}

std::optional<PosUser> SupervisorAuthDialog::authorize(QWidget* context, const QString& title, const QString& message,
    const std::optional<QString>& permission)
{
    if (std::optional<PosUser> current = holderGrants(context, permission))
        return current;
    SupervisorAuthDialog dialog(AuthProvider::of(context), title, message, permission, context ? context->window() : nullptr);
    // exec() runs its own event loop, so the caller waits here. An end other than accept() gives
    // nullopt, which the caller must take as a refusal.
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.authorizedBy();
}

SupervisorAuthDialog::SupervisorAuthDialog(AuthProvider* auth, const QString& title, const QString& message,
    const std::optional<QString>& permission, QWidget* parent)
    : QDialog(parent)
    , _auth(auth)
    , _permission(permission)
{
    setObjectName(QStringLiteral("supervisorAuthDialog"));
    setModal(true);
    setWindowTitle(QStringLiteral("AUTORISATION REQUISE"));
    setStyleSheet(QStringLiteral("SupervisorAuthDialog { background: #0F172A; }"));
    const int windowWidth = parent ? parent->width() : 472;
    // Leaves 16 pixels on either side of the window within fixed limits: a 400 pixel window gives
    // 368, a 1024 pixel one gives 440, and without a parent 472 - 32 is also 440.
    setFixedWidth(std::clamp(windowWidth - 32, 260, 440));

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setFocusPolicy(Qt::NoFocus);
    outer->addWidget(scroll);
    auto* body = new QWidget(scroll);
    scroll->setWidget(body);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(12);

    auto* heading = new QHBoxLayout();
    auto* shield = label(QStringLiteral("⚠"), QStringLiteral("font-size: 24px; background: #F59E0B; color: #0F172A;"
                                                             " border-radius: 22px; min-width: 44px; min-height: 44px;"), body);
    shield->setAlignment(Qt::AlignCenter);
    heading->addWidget(shield);
    auto* texts = new QVBoxLayout();
    texts->addWidget(label(QStringLiteral("AUTORISATION REQUISE"), QStringLiteral("color: #F8FAFC; font-weight: 700; font-size: 16px;"), body));
    QLabel* titleLabel = label(title, QStringLiteral("color: #F59E0B; font-weight: 600;"), body);
    titleLabel->setObjectName(QStringLiteral("titleLabel"));
    texts->addWidget(titleLabel);
    QLabel* messageLabel = label(message, QStringLiteral("color: #CBD5E1;"), body);
    messageLabel->setObjectName(QStringLiteral("messageLabel"));
    texts->addWidget(messageLabel);
    heading->addLayout(texts, 1);
    column->addLayout(heading);

    _callButton = new QPushButton(body);
    _callButton->setObjectName(QStringLiteral("callManagerButton"));
    // The buttons refuse the focus so that hardware keys stay with keyPressEvent; a focused button
    // would take the space bar as a click.
    _callButton->setFocusPolicy(Qt::NoFocus);
    connect(_callButton, &QPushButton::clicked, this, &SupervisorAuthDialog::_callManager);
    column->addWidget(_callButton);
    _banner = label(QStringLiteral("Alerte caisse active. Le responsable a été notifié pour autoriser cette action."),
        QStringLiteral("color: #FDE68A; background: #78350F; border-radius: 8px; padding: 8px;"), body);
    _banner->setObjectName(QStringLiteral("managerBanner"));
    column->addWidget(_banner);

    _dots = new PinDots(QColor(0x22, 0xC5, 0x5E), body);
    _dots->setObjectName(QStringLiteral("pinDots"));
    column->addWidget(_dots);
    _errorLabel = label(QString(), QStringLiteral("color: #EF4444; font-weight: 600;"), body);
    _errorLabel->setObjectName(QStringLiteral("errorLabel"));
    _errorLabel->setAlignment(Qt::AlignCenter);
    column->addWidget(_errorLabel);

    auto* keypad = new PinKeypad(QString(), 60, body);
    connect(keypad, &PinKeypad::digitPressed, this, &SupervisorAuthDialog::_onDigitPressed);
    connect(keypad, &PinKeypad::clearPressed, this, &SupervisorAuthDialog::_onClear);
    connect(keypad, &PinKeypad::backspacePressed, this, &SupervisorAuthDialog::_onBackspace);
    column->addWidget(keypad);

    auto* validate = new QPushButton(leftToRightText(QStringLiteral("VALIDER ✓")), body);
    validate->setObjectName(QStringLiteral("validateButton"));
    validate->setFocusPolicy(Qt::NoFocus);
    validate->setMinimumHeight(52);
    validate->setStyleSheet(QStringLiteral("background: #22C55E; color: white; font-weight: 700; border-radius: 12px;"));
    connect(validate, &QPushButton::clicked, this, &SupervisorAuthDialog::_verifyPin);
    column->addWidget(validate);
    auto* cancel = new QPushButton(QStringLiteral("Annuler l'opération"), body);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    cancel->setFocusPolicy(Qt::NoFocus);
    // reject is virtual, so this connection runs the override below, which first settles the
    // missed entries.
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    column->addWidget(cancel);

    setFocusPolicy(Qt::StrongFocus);
    refresh();
}

void SupervisorAuthDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    setFocus(Qt::OtherFocusReason);
}

void SupervisorAuthDialog::refresh()
{
    const int typed = int(_pin.size());
    // At least four dots are drawn, so an empty entry shows four hollow ones. From the fifth digit
    // on the row grows with the entry: six digits give six filled dots, which does not tell how
    // long the expected PIN is.
    _dots->setState(std::clamp(typed, 4, kMaxPinLength), typed);
    _errorLabel->setText(leftToRightText(_error.value_or(QString())));
    _errorLabel->setVisible(_error.has_value());
    _callButton->setText(_managerCalled ? QStringLiteral("Responsable appelé (Réémettre)") : QStringLiteral("Appeler le Responsable"));
    _callButton->setStyleSheet(_managerCalled ? QStringLiteral("background: #F59E0B; color: #0F172A; font-weight: 600;")
                                              : QStringLiteral("background: #1E293B; color: #F8FAFC;"));
    _banner->setVisible(_managerCalled);
}

void SupervisorAuthDialog::setTypedEntry(const QVariant& length)
{
    const int kept = length.toInt();
    // The entry can only be shortened, since erased digits cannot be brought back from a length.
    // An equal, greater or negative length changes nothing; a value that does not convert reads as
    // 0 and empties the entry.
    if (kept >= 0 && kept < _pin.size()) {
        _pin.truncate(kept);
        // The key the scanner takes back may have completed a PIN that the quiet match already
        // answered for: that PIN was tried, and counts as one erased by hand does.
        _countAbandonedGuesses(_pin.size());
        refresh();
    }
}

void SupervisorAuthDialog::_onDigitPressed(QChar digit)
{
    if (_pin.size() >= kMaxPinLength)
        return;
    SoundService::instance().playClick();
    _pin.append(digit);
    _error.reset();
    refresh();
    // The quiet match starts at the fourth digit; shorter entries are neither tried nor
    // remembered.
    if (_pin.size() <= 3)
        return;
    try {
        // A missing provider takes the same way as a failing match: the catch below hands the
        // entry to the full check, which reports the error and empties the pad.
        if (!_auth)
            throw std::runtime_error("no authentication state");
        // At the longest supervisor length the full check runs at once and counts a wrong
        // PIN; below it a miss may still be the start of a longer PIN and is only remembered.
        if (_pin.size() >= _auth->maxActiveSupervisorPinLength()) {
            _verifyPin();
            return;
        }
        // While the station is locked out the quiet match tries nothing: no guess to remember.
        const bool tried = !_auth->isTerminalLockedOut();
        // A quiet match does not authorise by itself; the full check still has to name the
        // operator. With a longest PIN of six digits, a wrong entry leaves its four and five digit
        // starts in the list, and the sixth key passes both on with the full entry.
        if (_auth->tryMatchSupervisorPinQuietly(_pin, _permission))
            _verifyPin();
        else if (tried)
            _missedEntries.append(_pin);
    } catch (const std::exception&) {
        _verifyPin();
    }
}

void SupervisorAuthDialog::_onBackspace()
{
    if (_pin.isEmpty())
        return;
    SoundService::instance().playDelete();
    _pin.chop(1);
    // Runs after the digit is removed, because the new length decides which misses are abandoned.
    _countAbandonedGuesses(_pin.size());
    _error.reset();
    refresh();
}

void SupervisorAuthDialog::_onClear()
{
    SoundService::instance().playDelete();
    _pin.clear();
    _countAbandonedGuesses(0);
    _error.reset();
    refresh();
}

void SupervisorAuthDialog::_countAbandonedGuesses(qsizetype keptLength)
{
    // Each entry the quiet check tried and that is erased now was a guess of its own: typing a
    // digit more and erasing it again is no free try.
    while (!_missedEntries.isEmpty() && _missedEntries.last().size() > keptLength) {
        // Taken off the list before the provider is called, so a call that throws cannot count the
        // same guess twice or keep the loop from ending.
        const QString guess = _missedEntries.takeLast();
        if (!_auth)
            continue;
        try {
            _auth->countAbandonedSupervisorPin(guess);
        } catch (const std::exception& error) {
            kWarning("SupervisorAuthDialog") << "abandoned PIN not counted:" << error.what();
        }
    }
}

void SupervisorAuthDialog::reject()
{
    // Escape, the cancel button and closing the window all arrive here, so leaving the pad counts
    // the remaining misses just as erasing them would.
    _countAbandonedGuesses(0);
    QDialog::reject();
}

void SupervisorAuthDialog::_verifyPin()
{
    if (_pin.isEmpty())
        return;
    // The submitted PIN and the shorter entries the quiet check tried on the way are counted
    // by the full check when the PIN is wrong.
    const QStringList tried = std::exchange(_missedEntries, {});
    // The dialog may be destroyed while the provider works, so members may be touched after the
    // call only if this pointer still holds.
    QPointer<SupervisorAuthDialog> self(this);
    try {
        if (!_auth)
            throw std::runtime_error("no authentication state");
        const std::optional<PosUser> who = _auth->verifyManagerOrAdminPin(_pin, _permission, tried);
        if (!self || !isVisible())
            return;
        if (who) {
            _pin.clear();
            // Stored before accept(), because whoever reacts to the dialog closing reads
            // authorizedBy().
            _authorizedBy = who;
            accept();
            return;
        }
        // The provider's own message wins; the general text is used only when it gives none.
        _error = _auth->lastError().value_or(kWrongPin);
    } catch (const std::exception&) {
        SoundService::instance().playError();
        if (!self)
            return;
        _error = kWrongPin;
    }
    // A failed attempt starts over from an empty entry, which also matches the list of misses
    // emptied above.
    _pin.clear();
    refresh();
}

void SupervisorAuthDialog::_callManager()
{
    SoundService::instance().playSuccess();
    _managerCalled = true;
    refresh();
}

void SupervisorAuthDialog::keyPressEvent(QKeyEvent* event)
{
    // A key held down counts once: repeats would fill the entry with one digit or send several
    // checks. They are accepted so that they go no further.
    if (event->isAutoRepeat()) {
        event->accept();
        return;
    }
    switch (event->key()) {
    case Qt::Key_Escape:
        reject();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        _verifyPin();
        return;
    case Qt::Key_Backspace:
        _onBackspace();
        return;
    default:
        break;
    }
    const QString text = event->text();
    // Tests the typed character instead of the key code, so digits work from the number pad and
    // from layouts that need Shift for them. Digits of other scripts are left out.
    if (text.size() == 1 && text.at(0) >= u'0' && text.at(0) <= u'9') {
        _onDigitPressed(text.at(0));
        return;
    }
    event->ignore();
}
