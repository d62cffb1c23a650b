#pragma once

#include <QDateTime>
#include <QRgb>
#include <QString>
#include <QVariantMap>

#include <optional>

#include "app/models/pos_permissions.h"

// An operator of the station. The clear PIN is never kept: only a random salt, an iterated
// salted SHA-256 hash and the PIN's length. `pin` exists for the legacy clear-PIN column and is
// always empty, so every write of the row blanks that column.
struct PosUser {
    qint64 id = 1;
    QString name;
    std::optional<QString> email;
    QString role = QStringLiteral("cashier");
    QString pin; // always empty
    QString pinSalt;
    QString pinHash;
    qint64 pinLength = 4;
    bool mustChangePin = false;
    qint64 failedAttempts = 0;
    QDateTime lockedUntil; // invalid when absent
    std::optional<QString> nfcBadgeUid;
    bool isActive = true;
    PosPermissions permissions;
    std::optional<QString> avatar;

    // A users row. A legacy clear PIN is hashed in memory and never exposed. Text keys must
    // hold text and integer keys integers; another type throws RecordFormatError.
    static PosUser fromMap(const QVariantMap& map);
    // The users row; `pin` is always written empty.
    QVariantMap toMap() const;

    // 16 bytes from the system's secure source as 32 lower-case hexadecimal characters.
    static QString generateSalt();
    // 2048 rounds of salted SHA-256 over the trimmed PIN; 64 lower-case hexadecimal characters.
    static QString hashPin(const QString& pin, const QString& salt);
    // The form new PIN hashes are stored in: with the station's pepper (PinPepper), "p1$"
    // followed by the HMAC-SHA256 of hashPin under the pepper; without a pepper, hashPin.
    static QString storedPinHash(const QString& pin, const QString& salt);
    // Constant-time comparison with the stored hash, in either stored form; false whenever an
    // ingredient is missing (a peppered hash without the pepper included).
    bool verifyPin(const QString& pin) const;
    // The stored hash predates the pepper: the next successful login stores it peppered.
    bool pinHashNeedsPepper() const;
    QString effectivePinHash() const { return pinHash; }
    static bool isWeakPin(const QString& pin);
    bool isCurrentlyLocked() const;

    // A new operator from a clear PIN (fresh salt, no lock, no forced change).
    static PosUser withPin(qint64 id, const QString& name, const std::optional<QString>& email, const QString& role,
                           const QString& pin, bool isActive, const PosPermissions& permissions,
                           const std::optional<QString>& nfcBadgeUid = std::nullopt,
                           const std::optional<QString>& avatar = std::nullopt);
    // A copy with a new PIN, the failure count reset and the lock removed.
    PosUser withNewPin(const QString& pin) const;

    // The columns the plain-PIN migration writes for a users row: the hashed form (with
    // must_change_pin set for a weak PIN) when the row holds a clear PIN and no hash; only a
    // blanked `pin` when it holds a clear PIN beside a hash; nothing when there is no clear PIN.
    static std::optional<QVariantMap> plainPinUpdate(const QVariantMap& row);

    bool isAdmin() const;
    bool isManager() const;
    bool isCashier() const;
    bool hasPermission(const QString& name) const;
    QRgb roleColor() const;
    QString roleDisplayName() const;
    QString roleBadge() const;
};
