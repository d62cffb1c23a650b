/*
 * Keeps the till's operator session: the cached users, the current user, the lock flag and whether
 * a PIN was really typed. A login checks the terminal lockout first, then looks for the PIN among
 * the cached users and after that in the database; a miss raises the failure count, a match clears
 * it and opens the session. The count lives both in the database and in memory, so guesses stay
 * limited while the database fails. Session and user-list changes are announced with changed()
 * once the fields are set.
 */
#include "providers/auth_provider.h"

#include <algorithm>

#include <QPointer>
#include <QVariant>
#include <QWidget>

#include "core/database/pos_database.h"
#include "core/database/people_store.h"
#include "core/services/sound_service.h"
#include "providers/auth_settings.h"
#include "utils/log.h"

namespace {

// The one key under which provide stores and of looks up the provider.
constexpr char kProviderProperty[] = "kavriAuthProvider";

// The clamp shows 0 rather than a negative number when the count has passed the threshold.
QString remainingAttemptsMessage(int count)
{
    const int remaining = std::clamp(AuthProvider::kFailuresBeforeLock - count, 0, AuthProvider::kFailuresBeforeLock);
    return QStringLiteral("Code PIN incorrect (%1 tentative(s) restante(s)).").arg(remaining);
}

QString tooManyMessage(qint64 seconds)
{
    return QStringLiteral("Trop de tentatives échouées. Réessayez dans %1s.").arg(seconds);
}

} // namespace

AuthProvider::AuthProvider(PosDatabase& database, SoundService& sounds, AuthSettings* settings, QObject* parent)
    : QObject(parent)
    , _database(database)
    , _settings(settings)
    , _sounds(sounds)
{
    // Runs inside the constructor, before anyone can connect to changed(), so the creator must
    // read the first state directly.
    _initUsers();
}

void AuthProvider::provide(QWidget* scope, AuthProvider* provider)
{
    // The widget holds a QPointer and takes no ownership: once the provider is destroyed, the
    // lookup gives null instead of a dangling pointer. The stored type must stay the one that of
    // asks for.
    if (scope)
        scope->setProperty(kProviderProperty, QVariant::fromValue(QPointer<QObject>(provider)));
}

AuthProvider* AuthProvider::of(const QWidget* context)
{
    // Walks from the widget up through its parents, and the nearest one with the property decides.
    // If its provider is gone, the answer is null and the search goes no higher.
    for (const QWidget* w = context; w; w = w->parentWidget()) {
        const QVariant value = w->property(kProviderProperty);
        if (value.isValid())
            return qobject_cast<AuthProvider*>(value.value<QPointer<QObject>>().data());
    }
    return nullptr;
}

void AuthProvider::_playBeep()
{
    _sounds.playBeep();
}

void AuthProvider::_playError()
{
    _sounds.playError();
}

// ---------------------------------------------------------------------------------------------
// Loading

void AuthProvider::_initUsers()
{
    try {
        _users = db().people().getUsers();
    } catch (const std::exception& e) {
        qWarning().noquote() << "AuthProvider initialization error:" << e.what();
        // Without a user list the till closes: no user, locked, no verified PIN. _isInitialized
        // still becomes true, as it says that loading was tried, not that it worked;
        // _usersReadError tells the two apart.
        _usersReadError = QString::fromUtf8(e.what());
        _users.clear();
        _currentUser.reset();
        _isLocked = true;
        _pinVerifiedSession = false;
        _isInitialized = true;
        emit changed();
        return;
    }
    // A separate try, so that a failed lockout read does not discard the users just loaded.
    try {
        const PinLockoutStatus status = _storedTerminalLockout();
        _terminalFailedAttempts = status.failedAttempts;
        _terminalLockedUntil = status.lockedUntil;
    } catch (const std::exception& error) {
        // The in-memory copy stays as it was.
        kWarning("AuthProvider") << "Terminal lockout not read:" << error.what();
    }
    _usersReadError.reset();
    _rebindCurrentUser();
    _isInitialized = true;
    emit changed();
}

void AuthProvider::reloadUsers()
{
    _initUsers();
}

// Unlike reloadUsers, a failed read here keeps the old list and the session, so a brief database
// error does not put the operator out. The lockout is not read again.
void AuthProvider::refreshUsers()
{
    try {
        _users = db().people().getUsers();
    } catch (const std::exception& e) {
        qWarning().noquote() << "Error refreshing users:" << e.what();
        return;
    }
    _usersReadError.reset();
    _rebindCurrentUser();
    emit changed();
}

// The session holds its own copy of the user, which a new _users list does not reach; matching by
// id brings edits into it.
void AuthProvider::_rebindCurrentUser()
{
    if (!_currentUser)
        return;
    for (const PosUser& user : std::as_const(_users)) {
        if (user.id == _currentUser->id) {
            _currentUser = user;
            return;
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Terminal lockout

bool AuthProvider::isTerminalLockedOut()
{
    if (!_terminalLockedUntil.isValid())
        return false;
    // Asking also wipes a lock that has run out, which is why the method is not const. The failure
    // count stays, so a further wrong PIN continues from it instead of starting again.
    if (QDateTime::currentDateTime() > _terminalLockedUntil) {
        _terminalLockedUntil = QDateTime();
        return false;
    }
    return true;
}

int AuthProvider::remainingLockoutSeconds()
{
    if (!isTerminalLockedOut())
        return 0;
    // Whole seconds, rounded down: 59,900 ms gives 59, and the last 900 ms give 0 while the lock
    // still holds. Decide with isTerminalLockedOut, not with this number.
    const qint64 ms = QDateTime::currentDateTime().msecsTo(_terminalLockedUntil);
    return int(std::max<qint64>(0, ms / 1000));
}

QString AuthProvider::_lockedMessage()
{
    return QStringLiteral("Terminal temporairement verrouillé (%1 s).").arg(remainingLockoutSeconds());
}

// Login and supervisor failures are counted in separate scopes, merged here into one status.
// Database errors pass through, so each caller needs its own catch.
PinLockoutStatus AuthProvider::_storedTerminalLockout()
{
    PeopleStore& people = db().people();
    return PinLockoutStatus::laterOf(people.getPinLockoutStatus(QString::fromLatin1(kTerminalScope)), people.getPinLockoutStatus(QString::fromLatin1(kSupervisorScope)));
}

bool AuthProvider::_syncAndCheckTerminalLockout()
{
    try {
        const PinLockoutStatus status = _storedTerminalLockout();
        // Memory may be ahead of the database after failed writes, so a lower stored count is
        // taken only with a stored lock, and the end of a lock only moves later. With 10:05 in
        // memory and 10:03 stored, 10:05 stays.
        if (status.failedAttempts > _terminalFailedAttempts || status.isLocked)
            _terminalFailedAttempts = status.failedAttempts;
        if (status.lockedUntil.isValid()
            && (!_terminalLockedUntil.isValid() || status.lockedUntil > _terminalLockedUntil))
            _terminalLockedUntil = status.lockedUntil;
    } catch (const std::exception& error) {
        // Memory decides alone while the database cannot be read.
        kWarning("AuthProvider") << "Terminal lockout not read, memory decides:" << error.what();
    }
    return isTerminalLockedOut();
}

void AuthProvider::_recordTerminalFailurePersisted(PinCheck check)
{
    PinLockoutStatus status;
    try {
        // A wrong supervisor PIN counts in both scopes, a wrong login PIN only in the terminal's.
        PeopleStore& people = db().people();
        status = people.recordPinFailure(QString::fromLatin1(kTerminalScope));
        if (check == PinCheck::supervisor)
            status = PinLockoutStatus::laterOf(status, people.recordPinFailure(QString::fromLatin1(kSupervisorScope)));
    } catch (const std::exception&) {
        // If the database cannot record the failure, it is counted in memory, so the guess is
        // never free.
        _recordTerminalFailureInMemory();
        return;
    }
    // The stored status already includes this failure, so it replaces memory outright instead of
    // being merged.
    _terminalFailedAttempts = status.failedAttempts;
    _terminalLockedUntil = status.isLocked ? status.lockedUntil : QDateTime();
    if (status.isLocked && status.lockedUntil.isValid()) {
        const qint64 seconds = QDateTime::currentDateTime().msecsTo(status.lockedUntil) / 1000;
        // The limits shape only the message: 400 ms left reads as 1 s instead of 0, and the lock
        // itself keeps its stored end.
        _lastError = tooManyMessage(std::clamp<qint64>(seconds, 1, 1800));
    } else {
        _lastError = remainingAttemptsMessage(status.failedAttempts);
    }
}

void AuthProvider::_recordTerminalFailureInMemory()
{
    const int n = ++_terminalFailedAttempts;
    if (n < kFailuresBeforeLock) {
        _lastError = remainingAttemptsMessage(n);
        return;
    }
    // One more minute for each failure, within 60 to 900 s: a count of 6 gives 120 s, 10 gives 360
    // s, and from 19 on it stays at 900 s.
    const qint64 seconds = std::clamp<qint64>(qint64(n - 4) * 60, 60, 900);
    _terminalLockedUntil = QDateTime::currentDateTime().addSecs(seconds);
    _lastError = tooManyMessage(seconds);
}

void AuthProvider::_clearTerminalLockoutPersisted(PinCheck check)
{
    // Memory is cleared before the database is touched, so a right PIN opens the till even when
    // the stored count cannot be cleared.
    _terminalFailedAttempts = 0;
    _terminalLockedUntil = QDateTime();
    try {
        PeopleStore& people = db().people();
        people.clearPinFailures(QString::fromLatin1(kTerminalScope));
        if (check == PinCheck::supervisor) {
            people.clearPinFailures(QString::fromLatin1(kSupervisorScope));
        } else {
            // The guesses at a supervisor's PIN stay counted after the login.
            const PinLockoutStatus guesses = people.getPinLockoutStatus(QString::fromLatin1(kSupervisorScope));
            // Three wrong supervisor guesses followed by a good login leave the count at 3, not 0.
            // Otherwise an operator could log in between guesses to start the count again.
            _terminalFailedAttempts = guesses.failedAttempts;
            _terminalLockedUntil = guesses.lockedUntil;
        }
    } catch (const std::exception& error) {
        // The stored count is cleared by the next success that reaches the database.
        kWarning("AuthProvider") << "Terminal lockout not cleared in the database:" << error.what();
    }
}

void AuthProvider::_resetUserFailures(const PosUser& user)
{
    // Spares a database write at each login of a user with nothing to clear.
    if (user.failedAttempts == 0 && !user.lockedUntil.isValid())
        return;
    PosUser copy = user;
    copy.failedAttempts = 0;
    copy.lockedUntil = QDateTime();
    try {
        saveUser(copy);
    } catch (const std::exception& error) {
        // Already logged by saveUser; the login goes on from the cached record.
        kWarning("AuthProvider") << "Lockout of the user not cleared:" << error.what();
    }
}

// ---------------------------------------------------------------------------------------------
// Login and locking

bool AuthProvider::loginWithPin(const QString& pin)
{
    // A blank entry is not an attempt: it is neither counted nor announced.
    const QString typed = pin.trimmed();
    if (typed.isEmpty())
        return false;
    // Checked before any PIN is compared, so during a lock even the right PIN is refused, and the
    // try does not add to the count.
    if (_syncAndCheckTerminalLockout()) {
        _lastError = _lockedMessage();
        _playError();
        emit changed();
        return false;
    }
    if (_users.isEmpty())
        refreshUsers();

    // Held by value, because refreshUsers replaces _users and would leave a reference into it
    // dangling.
    std::optional<PosUser> candidate;
    for (const PosUser& user : std::as_const(_users)) {
        // The PIN alone picks the user, and the first match in list order wins. Inactive and
        // locked users are passed over as if the PIN were wrong.
        if (user.isActive && !user.isCurrentlyLocked() && user.verifyPin(typed)) {
            candidate = user;
            break;
        }
    }
    if (!candidate) {
        // Finds a user added or given a new PIN since the list was cached, then renews the list. A
        // database error counts as no match and goes on to the failure below.
        try {
            candidate = db().people().getUserByPin(typed);
            if (candidate)
                refreshUsers();
        } catch (const std::exception& e) {
            qWarning().noquote() << "Error finding user by PIN in DB:" << e.what();
            candidate.reset();
        }
    }
    if (!candidate) {
        _recordTerminalFailurePersisted(PinCheck::login);
        _playError();
        emit changed();
        return false;
    }
    _resetUserFailures(*candidate);
    _clearTerminalLockoutPersisted(PinCheck::login);
    _pepperStoredPin(*candidate, typed);
    // The session copy starts with no failures, even if saving the reset failed, and with its pin
    // field emptied.
    PosUser current = *candidate;
    current.failedAttempts = 0;
    current.lockedUntil = QDateTime();
    current.pin.clear();
    _currentUser = current;
    _isLocked = false;
    _pinVerifiedSession = true;
    _lastError.reset();
    _playBeep();
    emit changed();
    return true;
}

// A hash stored before the station had its pepper is stored again with it, now that the PIN
// is known to be right. A failure leaves the old form, still read, for the next login.
void AuthProvider::_pepperStoredPin(PosUser& user, const QString& typed)
{
    if (!user.pinHashNeedsPepper())
        return;
    // The salt stays the same; only the hash changes.
    const QString peppered = PosUser::storedPinHash(typed, user.pinSalt);
    try {
        // The old hash is passed with the new one, and memory follows only when a row was updated.
        if (db().people().updateUserPinHash(user.id, user.pinHash, peppered) > 0) {
            // Must run before user.pinHash changes below, since the old hash is what identifies
            // the cached entry. An entry that already has another hash is left alone.
            for (PosUser& cached : _users)
                if (cached.id == user.id && cached.pinHash == user.pinHash)
                    cached.pinHash = peppered;
            user.pinHash = peppered;
        }
    } catch (const std::exception& e) {
        kWarning("AuthProvider") << "PIN hash of operator" << user.id << "not stored with the pepper:" << e.what();
    }
}

// Keeps the user and the verified flag, whereas logout drops both.
void AuthProvider::lock()
{
    _isLocked = true;
    emit changed();
}

void AuthProvider::logout()
{
    _currentUser.reset();
    _isLocked = true;
    _pinVerifiedSession = false;
    emit changed();
}

bool AuthProvider::autoLoginSingleOperator()
{
    if (_users.isEmpty())
        refreshUsers();
    // No automatic login while the first administrator still has to be set up.
    if (needsInitialAdminSetup())
        return false;
    // Returns the first user in list order that fits, leaving out inactive ones and those who must
    // change their PIN.
    const auto pick = [this](auto&& accept) -> std::optional<PosUser> {
        for (const PosUser& user : std::as_const(_users))
            if (user.isActive && !user.mustChangePin && accept(user))
                return user;
        return std::nullopt;
    };
    // Three passes by rank, an admin, then a manager, then anyone: with a cashier listed before a
    // manager, the manager is chosen.
    std::optional<PosUser> chosen = pick([](const PosUser& u) { return u.isAdmin(); });
    if (!chosen)
        chosen = pick([](const PosUser& u) { return u.isManager(); });
    if (!chosen)
        chosen = pick([](const PosUser&) { return true; });
    if (!chosen)
        return false;
    _currentUser = chosen;
    _isLocked = false;
    // Nobody typed a PIN: the session is the till's, not the operator's (see hasPermission).
    _pinVerifiedSession = false;
    _lastError.reset();
    emit changed();
    return true;
}
