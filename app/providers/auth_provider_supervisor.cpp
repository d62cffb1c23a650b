#include "providers/auth_provider.h"

#include <algorithm>

#include <QStringList>

#include "providers/auth_settings.h"

namespace {

bool isDenylisted(const QString& pin)
{
    static const QStringList denylist{"1234", "5678", "0000", "1111", "000000", "123456"};
    return denylist.contains(pin);
}

bool isSupervisorRole(const PosUser& user)
{
    return user.isAdmin() || user.isManager();
}

QString missingPermissionMessage(const PosUser& user)
{
    return QStringLiteral("Cet opérateur (%1) n'a pas cette permission activée.").arg(user.name);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Permissions

bool AuthProvider::_hasEffectivePermission(const PosUser& user, const QString& key) const
{
    if (user.hasPermission(key))
        return true;
    if (key != QLatin1String("manageUsers") && key != QLatin1String("changeSettings"))
        return false;
    if (!user.isActive || !user.isAdmin())
        return false;
    return std::none_of(_users.cbegin(), _users.cend(), [&](const PosUser& u) { return u.isActive && u.hasPermission(key); });
}

bool AuthProvider::hasPermission(const QString& key) const
{
    if (!_currentUser || _isLocked || !_pinVerifiedSession)
        return false;
    return _hasEffectivePermission(*_currentUser, key);
}

bool AuthProvider::isAdmin() const
{
    return _currentUser && _currentUser->isAdmin();
}

bool AuthProvider::isManager() const
{
    return _currentUser && _currentUser->isManager();
}

// The role grants access only to a session opened by the operator's PIN; a single-operator
// session goes through the supervisor gate like any protected action.
bool AuthProvider::canViewShiftHistory() const
{
    return !_isLocked && ((_pinVerifiedSession && isAdmin()) || hasPermission("viewXReport") || hasPermission("closeZReport"));
}

bool AuthProvider::canAccessAdminTools() const
{
    return !_isLocked && ((_pinVerifiedSession && isAdmin()) || hasPermission("changeSettings"));
}

bool AuthProvider::canAccessSettings() const
{
    return !_isLocked && ((_pinVerifiedSession && isAdmin()) || hasPermission("changeSettings") || hasPermission("manageUsers"));
}

bool AuthProvider::canAccessManagement() const
{
    return !_isLocked && ((_pinVerifiedSession && isAdmin()) || hasPermission("accessManagement"));
}

// ---------------------------------------------------------------------------------------------
// Supervisor PIN

std::optional<PosUser> AuthProvider::_firstActiveSupervisor() const
{
    for (const PosUser& u : _users)
        if (u.isActive && isSupervisorRole(u))
            return u;
    return std::nullopt;
}

std::optional<PosUser> AuthProvider::_supervisorCandidate(const QString& pin, std::optional<int> onlyLength) const
{
    for (const PosUser& u : _users) {
        if (!u.isActive || u.isCurrentlyLocked() || !isSupervisorRole(u))
            continue;
        if (onlyLength && u.pinLength != *onlyLength)
            continue;
        if (u.verifyPin(pin))
            return u;
    }
    return std::nullopt;
}

std::optional<PosUser> AuthProvider::verifyManagerOrAdminPin(const QString& pin, const std::optional<QString>& permission,
                                                             const QStringList& shorterGuesses)
{
    const QString typed = pin.trimmed();
    const auto failure = [this]() -> std::optional<PosUser> {
        _playError();
        emit changed();
        return std::nullopt;
    };
    // The shorter entries the quiet match tried on the way to this PIN were guesses of their
    // own: a wrong PIN counts them too, before its own failure gives the message.
    const auto wrongPin = [&] {
        // A lockout they bring comes after this PIN was checked: it counts all the same.
        for (const QString& guess : shorterGuesses)
            if (guess.trimmed().size() < typed.size())
                countAbandonedSupervisorPin(guess);
        _recordTerminalFailurePersisted(PinCheck::supervisor);
        return failure();
    };
    if (_syncAndCheckTerminalLockout()) {
        _lastError = _lockedMessage();
        return failure();
    }
    if (typed.isEmpty() || isDenylisted(typed))
        return wrongPin();
    if (_users.isEmpty())
        refreshUsers();

    if (const std::optional<PosUser> candidate = _supervisorCandidate(typed, std::nullopt)) {
        if (permission && !_hasEffectivePermission(*candidate, *permission)) {
            _lastError = missingPermissionMessage(*candidate);
            return failure();
        }
        _resetUserFailures(*candidate);
        _clearTerminalLockoutPersisted(PinCheck::supervisor);
        _lastError.reset();
        _playBeep();
        emit changed();
        return candidate;
    }

    std::optional<PosUser> standIn;
    if (!PosUser::isWeakPin(typed) && _settings && _settings->verifySupervisorPin(typed))
        standIn = _firstActiveSupervisor();
    if (!standIn) {
        _lastError.reset();
        return wrongPin();
    }
    if (permission && !_hasEffectivePermission(*standIn, *permission)) {
        _lastError = missingPermissionMessage(*standIn);
        return failure();
    }
    _clearTerminalLockoutPersisted(PinCheck::supervisor);
    _lastError.reset();
    _playBeep();
    emit changed();
    // The operator's rights decided; the name is the store PIN's own, as the store network
    // writes it: journals and void logs must not say that this operator authorised.
    standIn->name = QStringLiteral("Superviseur");
    return standIn;
}

std::optional<PosUser> AuthProvider::tryMatchSupervisorPinQuietly(const QString& pin, const std::optional<QString>& permission)
{
    const QString typed = pin.trimmed();
    if (typed.size() < 4 || isDenylisted(typed) || isTerminalLockedOut())
        return std::nullopt;
    const int length = int(typed.size());

    const bool operatorOfThatLength = _supervisorPinOfLength(length);
    const bool storePinOfThatLength = _settings && _settings->hasSupervisorPin() && _settings->supervisorPinLength() == length;
    if (!operatorOfThatLength && !storePinOfThatLength)
        return std::nullopt; // nothing verified, nothing learnt

    if (operatorOfThatLength) {
        if (const std::optional<PosUser> candidate = _supervisorCandidate(typed, length)) {
            if (!permission || _hasEffectivePermission(*candidate, *permission))
                return candidate;
            return std::nullopt; // a right PIN is no failure
        }
    }
    if (storePinOfThatLength && !PosUser::isWeakPin(typed) && _settings->verifySupervisorPin(typed))
        return _firstActiveSupervisor();
    return std::nullopt;
}

bool AuthProvider::_supervisorPinOfLength(int length) const
{
    return std::any_of(_users.cbegin(), _users.cend(), [&](const PosUser& u) {
        return u.isActive && !u.isCurrentlyLocked() && isSupervisorRole(u) && u.pinLength == length;
    });
}

void AuthProvider::countAbandonedSupervisorPin(const QString& pin)
{
    const QString typed = pin.trimmed();
    const int length = int(typed.size());
    // A lockout that began after the PIN was tried does not make it free: the caller hands only
    // PINs tried while the station was open.
    if (length < 4)
        return;
    const bool storePinOfThatLength = _settings && _settings->hasSupervisorPin() && _settings->supervisorPinLength() == length;
    if (!_supervisorPinOfLength(length) && !storePinOfThatLength)
        return;
    // Only the lockout moves: the message and the sound belong to a submitted PIN.
    const std::optional<QString> message = _lastError;
    _recordTerminalFailurePersisted(PinCheck::supervisor);
    _lastError = message;
}

int AuthProvider::maxActiveSupervisorPinLength() const
{
    qint64 longest = 4;
    for (const PosUser& u : _users)
        if (u.isActive && isSupervisorRole(u))
            longest = std::max(longest, u.pinLength);
    if (_settings && _settings->hasSupervisorPin())
        longest = std::max<qint64>(longest, _settings->supervisorPinLength());
    return int(std::clamp<qint64>(longest, 4, 8));
}

int AuthProvider::longestActivePinLength() const
{
    qint64 longest = 0;
    for (const PosUser& u : _users)
        if (u.isActive)
            longest = std::max(longest, u.pinLength);
    return int(longest);
}
