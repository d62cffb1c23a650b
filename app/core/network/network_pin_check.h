#pragma once

#include <QString>

#include <functional>
#include <optional>

#include "app/models/pos_user.h"
#include "core/network/mesh_http.h"

class PeopleStore;

// A supervisor PIN typed on a device of the store network (a tablet, a kiosk, a till). Every
// wrong PIN counts against the caller address's lockout scope ("lan:" + address), so guessing
// from the shop's network is as slow as guessing on the till itself; a locked scope tries none.
// It counts under the address's supervisor scope too, which only a supervisor's match clears:
// a waiter's own login clears the address's count, and would otherwise start the guessing over.
struct NetworkPinCheck {
    // The active, unlocked user whose PIN it is, when one of those allowed has it.
    std::optional<PosUser> user;
    // The store's own supervisor PIN matched.
    bool storePin = false;
    // The locked answer (429), when the scope is locked before or by this PIN.
    std::optional<MeshHttpResponse> locked;
    int failedAttempts = 0;

    bool authorized() const { return user.has_value() || storePin; }
    // The user's name, or "Superviseur" for the store PIN.
    QString authoriserName() const;

    // The locked answer when any of the caller's scopes is locked now.
    static std::optional<MeshHttpResponse> lockedScope(PeopleStore& people, const MeshHttpRequest& request);
    static QString supervisorScopeFor(const MeshHttpRequest& request);
    // The waiters' login tries every user's PIN, a manager's too, and any login clears the
    // address's count: its wrong PINs also count under this scope, which no login clears and
    // which forgets them only after `kLoginGuessesForgottenAfterSeconds` without one.
    static QString loginScopeFor(const MeshHttpRequest& request);
    static constexpr qint64 kLoginGuessesForgottenAfterSeconds = 15 * 60;
    // Users are tried in the store's order; `storePinMatches` is asked only when none has it.
    static NetworkPinCheck check(PeopleStore& people, const MeshHttpRequest& request, const QString& pin,
        const std::function<bool(const PosUser&)>& allowed, const std::function<bool(const QString&)>& storePinMatches);
};
