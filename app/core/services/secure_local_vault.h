#pragma once

#include <QByteArray>
#include <QMutex>
#include <QString>
#include <QStringList>

#include <optional>

class PreferenceAccess;

// Outcome of a vault write; the message is French and never holds the secret.
struct VaultResult {
    bool success = false;
    QString message;
};

// Keeps the station's secrets (ERP API key, SMTP password, webhook and store-network secrets)
// encrypted with AES-256-GCM in the preference store, one entry "sec_v1_<name>" per secret, and
// moves clear copies left by earlier versions into encrypted form.
//
// The master key lives in ".kavri_vault_v1.key", created owner-only in a folder that only its
// owner may enter. A key that cannot be kept on disk makes writes fail: a secret encrypted under
// a key that disappears at exit would be lost while the caller believed it saved. Only a test run
// uses a key held in memory.
//
// Thread-safe: the master key is loaded once and shared by every concurrent first user.
class SecureLocalVault {
public:
    struct Options {
        QString keyFolder;          // folder of the key file; empty: no folder could be found
        bool useInMemoryKey = false;
    };

    SecureLocalVault(PreferenceAccess& preferences, Options options);
    // Over the user's preference store, with the default options.
    static SecureLocalVault& instance();

    static QString storageKeyFor(const QString& name);
    // The application-support folder, else the documents folder.
    static QString defaultKeyFolder();
    // True under the test-run flag: the run's key lives in memory and nothing touches disk.
    static bool _useInMemoryKey();
    static Options defaultOptions();

    // The secret, or none when it is absent or its entry does not decrypt. A clear copy under
    // the name or a legacy key is encrypted into the vault and removed.
    std::optional<QString> readSecret(const QString& name, const QStringList& legacyKeys = {});
    // An encrypted entry of that name is stored, whether it decrypts with this key or not.
    bool hasStoredSecret(const QString& name);
    // Stores the value exactly (no trimming); an empty value deletes the secret. Clear copies
    // under the name and the legacy keys are removed once the encrypted entry is stored.
    VaultResult writeSecret(const QString& name, const QString& value, const QStringList& legacyKeys = {});
    // Removes the encrypted entry and the clear key of that name; legacy keys stay.
    VaultResult deleteSecret(const QString& name);

    QString keyFilePath() const;

private:
    std::optional<QString> _encrypt(const QString& name, const QString& value, QString* error);
    std::optional<QString> _decrypt(const QString& name, const QString& stored);
    std::optional<QByteArray> _getMasterKey(QString* error);
    std::optional<QByteArray> _loadOrCreateMasterKey(QString* error);
    static QByteArray _generateRandomBytes(int count);

    VaultResult removeClearCopies(const QString& name, const QStringList& legacyKeys);

    PreferenceAccess& _preferences;
    Options _options;
    QMutex _keyMutex;
    std::optional<QByteArray> _masterKey;
};
