#include "core/services/pin_pepper.h"

#include <QRandomGenerator>

#include "core/services/secure_local_vault.h"
#include "utils/log.h"

PinPepper& PinPepper::instance()
{
    static PinPepper pepper;
    return pepper;
}

void PinPepper::setKey(const QByteArray& key)
{
    QWriteLocker locker(&_lock);
    _key = key;
}

QByteArray PinPepper::key() const
{
    QReadLocker locker(&_lock);
    return _key;
}

bool PinPepper::isSet() const
{
    QReadLocker locker(&_lock);
    return !_key.isEmpty();
}

QByteArray PinPepper::loadOrCreate(SecureLocalVault& vault)
{
    const QString name = QString::fromLatin1(kVaultName);
    if (const std::optional<QString> stored = vault.readSecret(name)) {
        const QByteArray key = QByteArray::fromBase64(stored->toLatin1());
        if (key.size() >= 32)
            return key;
        kWarning("PinPepper") << "stored pepper unreadable; PIN hashes keep their stored form";
        return {};
    }
    // A stored pepper that does not decrypt (the vault's key not found at this start, or
    // another one) is kept as it is: a new one over it would make every PIN stored with it
    // unverifiable for good, where it verifies again once the key is back.
    if (vault.hasStoredSecret(name)) {
        kWarning("PinPepper") << "stored pepper does not decrypt and is kept; PINs stored with it cannot be verified until it does";
        return {};
    }
    QByteArray key(32, Qt::Uninitialized);
    for (char& byte : key)
        byte = static_cast<char>(QRandomGenerator::system()->bounded(256));
    const VaultResult written = vault.writeSecret(name, QString::fromLatin1(key.toBase64()));
    if (!written.success) {
        kWarning("PinPepper") << "pepper not stored:" << written.message;
        return {};
    }
    return key;
}
