#pragma once

#include <QByteArray>
#include <QReadWriteLock>

class SecureLocalVault;

// The station's PIN pepper: a random HMAC key kept in the secure vault, never in the database,
// and mixed into every stored PIN hash, so that a copied database file alone does not let
// anyone search the PINs offline.
//
// Set once by start-up; read from any thread. Without a key (no vault) PIN hashes keep their
// plain salted form, and hashes stored with a pepper cannot be verified.
class PinPepper {
public:
    static PinPepper& instance();

    void setKey(const QByteArray& key);
    QByteArray key() const;
    bool isSet() const;

    // The vault's pepper, created (32 random bytes) and stored there on first use. Empty when
    // the vault can neither give one nor keep a new one: a pepper that would not survive the
    // next start must not be mixed into stored hashes. Empty too when a stored pepper does not
    // read, which is never replaced.
    static QByteArray loadOrCreate(SecureLocalVault& vault);

    static constexpr char kVaultName[] = "pin_pepper";

private:
    mutable QReadWriteLock _lock;
    QByteArray _key;
};
