/*
 * Reads and writes the operators in `users` and the wrong-PIN counts in `pin_lockouts`, through
 * leases on the database's writer. A typed PIN is matched by loading the users and asking each
 * candidate to verify it, not by a search in SQL. The lockout methods are keyed by a scope text
 * from the caller: a failure raises that scope's count and may set a lock time, a status read
 * compares the time with the clock, and clearing deletes the row. The lock time that getUserByPin
 * checks is a separate one, kept on the user.
 */
#include "core/database/people_store.h"

#include "core/database/pos_database.h"

#include <algorithm>

#include "core/database/row_sql.h"
#include "core/database/row_update_sql.h"
#include "utils/iso_date_time.h"

namespace {

constexpr int kFailuresBeforeLock = 5;

// 5 minutes at the 5th failure, 10 at the 6th, 15 from the 7th on.
qint64 lockSecondsAfter(int failures)
{
    if (failures < kFailuresBeforeLock)
        return 0;
    const qint64 steps = std::min<qint64>(std::max(failures - 4, 1), 3);
    return std::clamp<qint64>(steps * 300, 60, 1800);
}

// Once the lock time has passed, isLocked is false and lockedUntil stays invalid, but the count
// remains: after a lock set by the 5th failure runs out, the status still says 5, and the next
// failure is the 6th unless the count is forgotten.
PinLockoutStatus statusOf(int failures, const QDateTime& lockTime)
{
    PinLockoutStatus status;
    status.failedAttempts = failures;
    status.isLocked = lockTime.isValid() && lockTime > QDateTime::currentDateTime();
    if (status.isLocked)
        status.lockedUntil = lockTime;
    return status;
}

} // namespace

QList<PosUser> PeopleStore::getUsers()
{
    QList<PosUser> users;
    for (const QVariantMap& row : _db.writer()->query(QStringLiteral("SELECT * FROM users ORDER BY id ASC")))
        users.append(PosUser::fromMap(row));
    return users;
}

// Returns the first match in id order, so two usable operators sharing a PIN would both sign in as
// the lower id; findUserByPinConflict lets a caller detect this beforehand.
std::optional<PosUser> PeopleStore::getUserByPin(const QString& pin)
{
    const QString typed = pin.trimmed();
    if (typed.isEmpty())
        return std::nullopt;
    const QDateTime now = QDateTime::currentDateTime();
    for (const PosUser& user : getUsers()) {
        if (!user.isActive || (user.lockedUntil.isValid() && user.lockedUntil > now))
            continue;
        if (user.verifyPin(typed))
            return user;
    }
    return std::nullopt;
}

// Unlike getUserByPin, this also tests inactive and locked operators, whose PINs would clash once
// they are usable again. An excluded id of 0 or less excludes nobody.
std::optional<PosUser> PeopleStore::findUserByPinConflict(const QString& pin, std::optional<qint64> excludedUserId)
{
    const QString typed = pin.trimmed();
    if (typed.isEmpty())
        return std::nullopt;
    for (const PosUser& user : getUsers()) {
        if (excludedUserId && *excludedUserId > 0 && user.id == *excludedUserId)
            continue;
        if (user.verifyPin(typed))
            return user;
    }
    return std::nullopt;
}

qint64 PeopleStore::insertUser(const PosUser& user)
{
    const ConnectionLease lease = _db.writer();
    SqliteConnection& handle = *lease;
    QVariantMap row = user.toMap();
    row.insert(QStringLiteral("pin"), QString()); // a clear PIN is never stored
    // Without an id in the row, SQLite assigns one; a kept id of 0 would be stored as a real key.
    if (user.id < 1)
        row.remove(QStringLiteral("id"));
    Transaction transaction(handle);
    // `name` is unique: a replacing insert under a taken name would delete the other operator.
    if (handle.scalar(QStringLiteral("SELECT 1 FROM users WHERE name = ? AND id <> ? LIMIT 1"), { user.name, user.id < 1 ? -1 : user.id }).isValid())
        throw UserNameTakenException(QStringLiteral("Le nom « %1 » est déjà utilisé par un autre utilisateur.").arg(user.name));
    const qint64 id = insertRowMap(handle, QStringLiteral("users"), row, QStringLiteral("INSERT OR REPLACE"));
    transaction.commit();
    return id;
}

// The plain PIN is blanked here too, so saving an edited operator cannot put one back in the
// table.
int PeopleStore::updateUser(const PosUser& user)
{
    QVariantMap row = user.toMap();
    row.insert(QStringLiteral("pin"), QString());
    return updateRowMap(*_db.writer(), QStringLiteral("users"), row, user.id);
}

int PeopleStore::deleteUser(qint64 userId)
{
    return _db.writer()->update(QStringLiteral("DELETE FROM users WHERE id = ?"), { userId });
}

PinLockoutStatus PeopleStore::getPinLockoutStatus(const QString& scopeKey)
{
    const QString scope = scopeKey.trimmed();
    if (scope.isEmpty())
        return {};
    const QList<QVariantMap> rows = _db.writer()->query(
        QStringLiteral("SELECT failed_attempts, locked_until FROM pin_lockouts WHERE scope_key = ? LIMIT 1"), { scope });
    if (rows.isEmpty())
        return {};
    const QVariantMap& row = rows.first();
    return statusOf(int(row.value(QStringLiteral("failed_attempts")).toLongLong()),
        IsoDateTime::fromVariant(row.value(QStringLiteral("locked_until"))));
}

// Counts one more failure for the scope and returns the resulting status. A failure recorded
// during a lock still counts, and the new lock runs from now.
PinLockoutStatus PeopleStore::recordPinFailure(const QString& scopeKey, std::optional<qint64> forgetAfterSeconds)
{
    const QString scope = scopeKey.trimmed();
    if (scope.isEmpty())
        return {};
    const ConnectionLease lease = _db.writer();
    SqliteConnection& handle = *lease;
    // The old count is read and the new one written in one transaction, so that concurrent
    // failures do not both start from the same number.
    Transaction transaction(handle);
    const QDateTime now = QDateTime::currentDateTime();
    int failures = 1;
    const auto rows = handle.query(QStringLiteral("SELECT failed_attempts, updated_at FROM pin_lockouts WHERE scope_key = ?"), { scope });
    if (!rows.isEmpty()) {
        const QDateTime last = IsoDateTime::parse(rows.first().value(QStringLiteral("updated_at")).toString());
        // With a limit of 600 s and 6 stored failures, a last failure 601 s ago restarts the count
        // at 1 and sets no lock; at exactly 600 s it becomes 7 and locks for 15 minutes. Without a
        // limit, or with an unreadable time, the old count is kept.
        const bool forgotten = forgetAfterSeconds && last.isValid() && last.secsTo(now) > *forgetAfterSeconds;
        if (!forgotten)
            failures += int(rows.first().value(QStringLiteral("failed_attempts")).toLongLong());
    }
    const qint64 seconds = lockSecondsAfter(failures);
    const QDateTime lockTime = seconds > 0 ? now.addSecs(seconds) : QDateTime();
    handle.execute(QStringLiteral("INSERT OR REPLACE INTO pin_lockouts (scope_key, failed_attempts, locked_until, updated_at) "
                                  "VALUES (?, ?, ?, ?)"),
        { scope, failures, IsoDateTime::toVariant(lockTime), IsoDateTime::toText(now) });
    transaction.commit();
    return statusOf(failures, lockTime);
}

void PeopleStore::clearPinFailures(const QString& scopeKey)
{
    const QString scope = scopeKey.trimmed();
    if (scope.isEmpty())
        return;
    _db.writer()->execute(QStringLiteral("DELETE FROM pin_lockouts WHERE scope_key = ?"), { scope });
}

// The hash changes only if the stored one still equals `expectedHash`, so a PIN changed since the
// caller read it is not overwritten. A stored NULL matches nothing in this comparison.
int PeopleStore::updateUserPinHash(qint64 userId, const QString& expectedHash, const QString& newHash)
{
    return _db.writer()->update(QStringLiteral("UPDATE users SET pin_hash = ? WHERE id = ? AND pin_hash = ?"), { newHash, userId, expectedHash });
}
