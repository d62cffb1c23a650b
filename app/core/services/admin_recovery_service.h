#pragma once

#include <QString>

#include <optional>

class PosDatabase;

// Where the hash of the one-time admin recovery code lives (pos_admin_recovery_code_hash of
// the settings store). The settings store implements it.
class AdminRecoverySettings {
public:
    virtual ~AdminRecoverySettings() = default;
    virtual QString adminRecoveryCodeHash() const = 0;
    // Stores the hash as given (empty: no valid code); may throw when it cannot be stored.
    virtual void setAdminRecoveryCodeHash(const QString& hash) = 0;
};

struct AdminRecoveryVerification {
    QString message;
    QString method = QStringLiteral("none"); // "recovery_code" when accepted
    bool ok = false;
};

struct AdminPinResetResult {
    std::optional<QString> adminName;
    QString message;
    bool ok = false;
};

// The one-time administrator recovery code "KVR-XXXX-XXXX-XXXX": shown once when generated,
// kept only as a salted SHA-256 hash, and consumed by the reset of the administrator's PIN.
// Neither the code nor a PIN is ever logged or stored in clear.
//
// Created once by the start-up over the tenant database and the settings store, and handed to
// the recovery dialog and the setup wizard. UI thread. Both collaborators must outlive it.
class AdminRecoveryService {
public:
    AdminRecoveryService(PosDatabase& database, AdminRecoverySettings& settings);
    AdminRecoveryService(const AdminRecoveryService&) = delete;
    AdminRecoveryService& operator=(const AdminRecoveryService&) = delete;

    static constexpr char kAlphabet[] = "23456789ABCDEFGHJKLMNPQRSTUVWXYZ";

    // Throws std::runtime_error when the settings store cannot store the hash.
    QString generateAndStoreRecoveryCode();
    static QString hashRecoveryCode(const QString& code);
    static QString normalizeCode(const QString& code);
    bool verifyRecoveryCode(const QString& code) const;
    AdminRecoveryVerification verifyRecoveryCredential(const QString& code) const;
    // Database failures are thrown; the code stays valid then.
    AdminPinResetResult resetAdminPinWithCredential(const QString& code, const QString& newPin);
    static bool isWeakOrSequentialPin(const QString& pin);

private:
    PosDatabase& _database;
    AdminRecoverySettings& _settings;
};
