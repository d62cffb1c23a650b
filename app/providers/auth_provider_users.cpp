/*
 * Creates, saves and deletes the station's operators, and keeps the cached list and the logged-in
 * copy in step with the database. A change goes to the database first and reaches the cache once
 * it is stored, so a failed write leaves the cached operator as it was. The checks on the last
 * active administrator and on a PIN already in use start from the cached list. Creating the first
 * administrator goes through the PIN checks and the ordinary save, then opens a session for that
 * operator.
 */
#include "providers/auth_provider.h"

#include <algorithm>

#include "core/database/pos_database.h"
#include "core/database/people_store.h"

namespace {

const QString kLastAdminMessage = QStringLiteral("Impossible de désactiver ou rétrograder le dernier administrateur actif du système.");
const QString kWeakPinMessage = QStringLiteral(
    "Code PIN trop faible ou interdit. Choisissez un code PIN de 4 à 8 chiffres non trivial (hors 1234, 5678, 0000, 1111).");

const QString kUsersUnreadMessage = QStringLiteral(
    "Les opérateurs de cette caisse n'ont pas pu être lus : aucun administrateur n'est créé tant qu'ils ne sont pas lisibles.");

} // namespace

// An empty list gives true, so a failed load looks like a shop without administrators here;
// createInitialAdmin tests _usersReadError itself before it creates one. Inactive administrators
// do not count.
bool AuthProvider::needsInitialAdminSetup() const
{
    return std::none_of(_users.cbegin(), _users.cend(), [](const PosUser& u) { return u.isActive && u.isAdmin(); });
}

void AuthProvider::_putUser(const PosUser& user)
{
    bool replaced = false;
    for (PosUser& cached : _users) {
        if (cached.id == user.id) {
            cached = user;
            replaced = true;
            break;
        }
    }
    if (!replaced)
        _users.append(user);
    // The session holds its own copy of the operator: changed rights or a new name would not reach
    // it through the list alone.
    if (_currentUser && _currentUser->id == user.id)
        _currentUser = user;
}

void AuthProvider::saveUser(const PosUser& user)
{
    // An id of 0 marks an operator not stored yet, who cannot be the last administrator. With a
    // single active administrator cached, saving that operator as inactive or as a cashier throws;
    // with a second active one, the same save goes through.
    if (user.id > 0) {
        const auto cached = std::find_if(_users.cbegin(), _users.cend(), [&](const PosUser& u) { return u.id == user.id; });
        const bool wasActiveAdmin = cached != _users.cend() && cached->isActive && cached->isAdmin();
        const bool staysActiveAdmin = user.isActive && user.isAdmin();
        const bool otherActiveAdmin = std::any_of(_users.cbegin(), _users.cend(),
            [&](const PosUser& u) { return u.id != user.id && u.isActive && u.isAdmin(); });
        if (wasActiveAdmin && !staysActiveAdmin && !otherActiveAdmin)
            throw AuthStateError(kLastAdminMessage);
    }

    PosUser record = user;
    record.pin.clear();
    // The cache changes only once the row is stored: an operator that the database did not
    // keep must never be listed, logged in or trusted as a supervisor.
    try {
        if (record.id > 0) {
            if (db().people().updateUser(record) == 0)
                db().people().insertUser(record);
        } else {
            // The new id goes into the record before _putUser, which finds operators by id.
            record.id = db().people().insertUser(record);
        }
    } catch (const std::exception& e) {
        qWarning().noquote() << "Error saving user in DB:" << e.what();
        throw AuthStateError(QStringLiteral("Impossible d'enregistrer l'utilisateur : %1").arg(QString::fromUtf8(e.what())));
    }
    _putUser(record);
    emit changed();
    refreshUsers();
    // An account switched off may not log in: it does not keep the session it has either.
    if (_currentUser && _currentUser->id == record.id && !record.isActive)
        logout();
}

PosUser AuthProvider::createInitialAdmin(const QString& name, const QString& pin)
{
    // An empty list read from a failed load may hide the shop's administrators: whoever stands at
    // the till would become one.
    if (_usersReadError)
        throw AuthStateError(kUsersUnreadMessage);
    QString adminName = name.trimmed();
    if (adminName.isEmpty())
        adminName = QStringLiteral("Administrateur");
    const QString typed = pin.trimmed();
    if (PosUser::isWeakPin(typed))
        throw AuthArgumentError(kWeakPinMessage);
    if (const std::optional<PosUser> holder = findConflictingPinUser(typed)) {
        throw AuthArgumentError(QStringLiteral("Ce code PIN est déjà utilisé par un autre utilisateur (\"%1\"). "
                                               "Chaque opérateur doit avoir un code PIN unique.")
                                    .arg(holder->name));
    }
    PosUser admin = PosUser::withPin(0, adminName, std::nullopt, QStringLiteral("admin"), typed, true, PosPermissions::admin());
    saveUser(admin); // throws when not stored: nobody is logged in then
    refreshUsers();

    // saveUser worked on a copy, so admin still has the id 0: the stored operator is looked up in
    // the reloaded list by PIN hash. Failing that, the last active administrator in the list is
    // taken, and admin itself when there is none.
    std::optional<PosUser> chosen;
    for (const PosUser& u : std::as_const(_users))
        if (u.pinHash == admin.pinHash)
            chosen = u;
    if (!chosen)
        for (const PosUser& u : std::as_const(_users))
            if (u.isActive && u.isAdmin())
                chosen = u;
    _currentUser = chosen ? *chosen : admin;
    _isLocked = false;
    _pinVerifiedSession = true;
    _clearTerminalLockoutPersisted(PinCheck::supervisor);
    _lastError.reset();
    emit changed();
    return *_currentUser;
}

// Returns false, with nothing deleted, for an administrator while the cache holds at most one
// active administrator. A database error leaves before the cache or the session changes.
bool AuthProvider::deleteUser(qint64 id)
{
    const auto cached = std::find_if(_users.cbegin(), _users.cend(), [&](const PosUser& u) { return u.id == id; });
    const auto activeAdmins = std::count_if(_users.cbegin(), _users.cend(), [](const PosUser& u) { return u.isActive && u.isAdmin(); });
    if (cached != _users.cend() && cached->isAdmin() && activeAdmins <= 1)
        return false;
    db().people().deleteUser(id);
    // When the deleted operator is the one logged in, the entry is taken out of the list by hand
    // and the session ends, so nobody goes on working under a deleted account.
    if (_currentUser && _currentUser->id == id) {
        _users.erase(std::remove_if(_users.begin(), _users.end(), [&](const PosUser& u) { return u.id == id; }), _users.end());
        logout();
    } else {
        refreshUsers();
    }
    return true;
}

// Tries the PIN against the cached operators, inactive ones included: switching an operator off
// does not free the PIN for someone else.
std::optional<PosUser> AuthProvider::findConflictingPinUserSync(const QString& pin, std::optional<qint64> excludeUserId) const
{
    const QString typed = pin.trimmed();
    if (typed.isEmpty())
        return std::nullopt;
    for (const PosUser& u : _users) {
        // When an operator is edited, their own id is passed, or keeping their PIN would count as
        // a conflict. An id of 0 or less excludes nobody.
        if (excludeUserId && *excludeUserId > 0 && u.id == *excludeUserId)
            continue;
        if (u.verifyPin(typed))
            return u;
    }
    return std::nullopt;
}

// The cache answers first; the database is asked when no cached operator has the PIN. When that
// query fails, the cache's answer stands: no conflict.
std::optional<PosUser> AuthProvider::findConflictingPinUser(const QString& pin, std::optional<qint64> excludeUserId)
{
    if (pin.trimmed().isEmpty())
        return std::nullopt;
    if (std::optional<PosUser> cached = findConflictingPinUserSync(pin, excludeUserId))
        return cached;
    try {
        return db().people().findUserByPinConflict(pin, excludeUserId);
    } catch (const std::exception& e) {
        qWarning().noquote() << "Error checking PIN conflict in DB:" << e.what();
        return std::nullopt;
    }
}

int AuthProvider::applyStoreCashierPolicies(bool managerPinRequiredOnVoidOrder, bool managerPinRequiredOnVoidItem,
    bool managerPinRequiredOnPriceChange, bool managerPinRequiredOnRefund, bool managerPinRequiredOnOpenDrawer)
{
    if (_users.isEmpty())
        refreshUsers();
    // The cashiers are copied out first, because saveUser changes _users and a loop over that list
    // would run on data being replaced.
    QList<PosUser> cashiers;
    for (const PosUser& u : std::as_const(_users))
        if (u.isCashier() && !u.isAdmin() && !u.isManager())
            cashiers.append(u);
    for (PosUser cashier : std::as_const(cashiers)) {
        // The arguments say when a manager's PIN is required, the permissions what a cashier may
        // do alone, hence the negation: true for refunds gives refundOrder = false.
        cashier.permissions.voidOrder = !managerPinRequiredOnVoidOrder;
        cashier.permissions.voidItem = !managerPinRequiredOnVoidItem;
        cashier.permissions.changePrice = !managerPinRequiredOnPriceChange;
        cashier.permissions.refundOrder = !managerPinRequiredOnRefund;
        cashier.permissions.openDrawerNoSale = !managerPinRequiredOnOpenDrawer;
        cashier.pin.clear();
        // A save that fails throws out of the loop: cashiers already saved keep the new rights,
        // the rest keep the old ones.
        saveUser(cashier);
    }
    return int(cashiers.size());
}
