/*
 * Checks a PIN given over the network against the users and, if asked, the store's own PIN,
 * counting failures per requester. check first looks for a lock, then compares, then clears or
 * records failures in the people store, so each call affects the next.
 */
#include "core/network/network_pin_check.h"

#include "core/database/people_store.h"
#include "core/network/lan_mesh_service.h"

QString NetworkPinCheck::authoriserName() const
{
    if (user)
        return user->name;
    return storePin ? QStringLiteral("Superviseur") : QString();
}

QString NetworkPinCheck::supervisorScopeFor(const MeshHttpRequest& request)
{
    return QStringLiteral("lan_supervisor:") + request.peerText().trimmed();
}

QString NetworkPinCheck::loginScopeFor(const MeshHttpRequest& request)
{
    return QStringLiteral("lan_login:") + request.peerText().trimmed();
}

std::optional<MeshHttpResponse> NetworkPinCheck::lockedScope(PeopleStore& people, const MeshHttpRequest& request)
{
    // Three scopes are consulted, and a lock on one of them is enough to refuse.
    const PinLockoutStatus status = PinLockoutStatus::laterOf(
        PinLockoutStatus::laterOf(people.getPinLockoutStatus(LanMeshService::_pinLockoutScopeForRequest(request)),
            people.getPinLockoutStatus(supervisorScopeFor(request))),
        people.getPinLockoutStatus(loginScopeFor(request)));
    if (status.isLocked)
        return LanMeshService::_sendPinLockedResponse(status);
    return std::nullopt;
}

NetworkPinCheck NetworkPinCheck::check(PeopleStore& people, const MeshHttpRequest& request, const QString& givenPin,
    const std::function<bool(const PosUser&)>& allowed, const std::function<bool(const QString&)>& storePinMatches)
{
    NetworkPinCheck result;
    const QString pin = givenPin.trimmed();
    // An empty PIN is neither accepted nor counted as a failure.
    if (pin.isEmpty())
        return result;
    // Comes before the comparison, so even a correct PIN is refused during a lock.
    if ((result.locked = lockedScope(people, request)))
        return result;
    const QString scope = LanMeshService::_pinLockoutScopeForRequest(request);
    for (const PosUser& candidate : people.getUsers()) {
        // The first match wins; inactive, locked or disallowed users are skipped before their PIN
        // is compared.
        if (candidate.isActive && !candidate.isCurrentlyLocked() && allowed(candidate) && candidate.verifyPin(pin)) {
            result.user = candidate;
            break;
        }
    }
    // Tried only when no user matched and the caller supplied a check.
    if (!result.user && storePinMatches)
        result.storePin = storePinMatches(pin);
    const QString supervisorScope = supervisorScopeFor(request);
    if (result.authorized()) {
        // Success clears the two scopes that failures are recorded in; the login scope is only
        // read here.
        people.clearPinFailures(scope);
        people.clearPinFailures(supervisorScope);
        return result;
    }
    // A failure counts in both scopes, and the one that reaches its limit locks this very answer.
    const PinLockoutStatus status = PinLockoutStatus::laterOf(people.recordPinFailure(scope), people.recordPinFailure(supervisorScope));
    result.failedAttempts = status.failedAttempts;
    if (status.isLocked)
        result.locked = LanMeshService::_sendPinLockedResponse(status);
    return result;
}
