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
class AdminRecoveryService {
public:
    AdminRecoveryService() = delete;

    static constexpr char kAlphabet[] = "23456789ABCDEFGHJKLMNPQRSTUVWXYZ";

    // Throws std::runtime_error when there is no settings store or it cannot store the hash.
    static QString generateAndStoreRecoveryCode();
    static QString hashRecoveryCode(const QString& code);
    static QString normalizeCode(const QString& code);
    static bool verifyRecoveryCode(const QString& code);
    static AdminRecoveryVerification verifyRecoveryCredential(const QString& code);
    // Database failures are thrown; the code stays valid then.
    static AdminPinResetResult resetAdminPinWithCredential(const QString& code, const QString& newPin);
    static bool isWeakOrSequentialPin(const QString& pin);

    // Null means the process's database and no settings store (no code can exist).
    static void setDatabase(PosDatabase* database);
    static void setSettings(AdminRecoverySettings* settings);
};
