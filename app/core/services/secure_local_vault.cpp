/*
 * Encrypts named secrets into preference entries and reads them back. A write fetches the master
 * key, seals the UTF-8 value under a fresh nonce and stores nonce, ciphertext and tag as one text;
 * a read splits that text, checks it and opens it with the same key and name. Reads also look for
 * clear copies and pass them through the write path, which removes them once the encrypted entry
 * is in place. The master key is the state shared between calls, loaded on first need and cached
 * behind a mutex.
 */
#include "core/services/secure_local_vault.h"

#include <QMutexLocker>
#include <QRandomGenerator>
#include <QStringDecoder>

#include <openssl/evp.h>

#include <memory>

#include "core/services/preference_access.h"
#include "core/services/preference_store_access.h"
#include "utils/log.h"

namespace {

constexpr int kKeyBytes = 32;
// decryption checks the stored nonce and tag against these two lengths, so changing either makes
// existing entries unreadable.
constexpr int kNonceBytes = 12;
constexpr int kTagBytes = 16;
// Bound into every entry as associated data together with the secret's name, so an entry copied
// under another secret's key does not decrypt. Fixed for the life of the stored entries.
constexpr char kAssociatedDataPrefix[] = "kavri-vault-v1:";
// sizeof counts the terminating zero, hence the minus one. An accidental edit that changes the
// prefix length stops the build instead of making stored entries undecryptable.
static_assert(sizeof(kAssociatedDataPrefix) - 1 == 15);

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

const unsigned char* bytesOf(const QByteArray& data)
{
    return reinterpret_cast<const unsigned char*>(data.constData());
}

unsigned char* bytesOf(QByteArray& data)
{
    return reinterpret_cast<unsigned char*>(data.data());
}

QByteArray associatedData(const QString& name)
{
    return QByteArray(kAssociatedDataPrefix) + name.toUtf8();
}

// Strict decoding: a character outside the base64 alphabet gives no value, rather than being
// skipped.
std::optional<QByteArray> decodeField(const QString& field)
{
    auto decoded = QByteArray::fromBase64Encoding(field.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    return decoded.decoded;
}

bool seal(const QByteArray& key, const QByteArray& nonce, const QByteArray& aad, const QByteArray& plain,
          QByteArray* cipherText, QByteArray* tag)
{
    // The smart pointer frees the context on every return path; a failed allocation is caught by
    // the null test below.
    CipherContext ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    int length = 0;
    // GCM output is as long as its input, so the extra room is only a margin: a 20-byte secret
    // gets 36 bytes here and is cut back to 20.
    QByteArray out(plain.size() + kTagBytes, Qt::Uninitialized);
    // OpenSSL needs this order: choose the cipher, set the nonce length, give key and nonce, then
    // feed the associated data. A null output pointer marks that data as authenticated only, not
    // encrypted.
    if (!ctx || EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) != 1
        || EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, kNonceBytes, nullptr) != 1
        || EVP_EncryptInit_ex(ctx.get(), nullptr, nullptr, bytesOf(key), bytesOf(nonce)) != 1
        || EVP_EncryptUpdate(ctx.get(), nullptr, &length, bytesOf(aad), int(aad.size())) != 1)
        return false;
    int written = 0;
    if (!plain.isEmpty()) {
        if (EVP_EncryptUpdate(ctx.get(), bytesOf(out), &length, bytesOf(plain), int(plain.size())) != 1)
            return false;
        written = length;
    }
    // GCM adds no bytes at this step, but the tag can be read only after it.
    if (EVP_EncryptFinal_ex(ctx.get(), bytesOf(out) + written, &length) != 1)
        return false;
    written += length;
    QByteArray tagBytes(kTagBytes, Qt::Uninitialized);
    if (EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, kTagBytes, tagBytes.data()) != 1)
        return false;
    out.truncate(written);
    *cipherText = out;
    *tag = tagBytes;
    return true;
}

// Mirror of seal(). The tag comes by value because OpenSSL takes it through a non-const pointer.
bool open(const QByteArray& key, const QByteArray& nonce, const QByteArray& aad, const QByteArray& cipherText,
          QByteArray tag, QByteArray* plain)
{
    CipherContext ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    int length = 0;
    QByteArray out(cipherText.size() + kTagBytes, Qt::Uninitialized);
    if (!ctx || EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) != 1
        || EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, kNonceBytes, nullptr) != 1
        || EVP_DecryptInit_ex(ctx.get(), nullptr, nullptr, bytesOf(key), bytesOf(nonce)) != 1
        || EVP_DecryptUpdate(ctx.get(), nullptr, &length, bytesOf(aad), int(aad.size())) != 1)
        return false;
    int written = 0;
    if (!cipherText.isEmpty()) {
        if (EVP_DecryptUpdate(ctx.get(), bytesOf(out), &length, bytesOf(cipherText), int(cipherText.size())) != 1)
            return false;
        written = length;
    }
    // The expected tag must be set before the final call, which does the comparison. Until that
    // succeeds the decrypted bytes are unverified, so *plain is assigned only afterwards.
    if (EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, kTagBytes, tag.data()) != 1
        || EVP_DecryptFinal_ex(ctx.get(), bytesOf(out) + written, &length) != 1)
        return false;
    written += length;
    out.truncate(written);
    *plain = out;
    return true;
}

} // namespace

// The preferences are held by reference and must outlive the vault.
SecureLocalVault::SecureLocalVault(PreferenceAccess& preferences, Options options)
    : _preferences(preferences)
    , _options(std::move(options))
{
}

SecureLocalVault& SecureLocalVault::instance()
{
    // Built on the first call, and only once even when several threads make that call together.
    static SecureLocalVault vault(PreferenceStoreAccess::application(), defaultOptions());
    return vault;
}

QString SecureLocalVault::storageKeyFor(const QString& name)
{
    return QStringLiteral("sec_v1_") + name;
}

bool SecureLocalVault::_useInMemoryKey()
{
    // Only the presence of the variable counts, so setting it to an empty value also selects the
    // in-memory key.
    return qEnvironmentVariableIsSet("KAVRI_TEST_RUN");
}

SecureLocalVault::Options SecureLocalVault::defaultOptions()
{
    return Options{defaultKeyFolder(), _useInMemoryKey()};
}

std::optional<QString> SecureLocalVault::readSecret(const QString& name, const QStringList& legacyKeys)
{
    const QString stored = _preferences.text(storageKeyFor(name));
    if (!stored.isEmpty()) {
        if (std::optional<QString> value = _decrypt(name, stored)) {
            // The result is ignored on purpose of availability: a clear copy that cannot be
            // removed does not hold back the value, and the next read tries again.
            removeClearCopies(name, legacyKeys);
            return value;
        }
    }
    // Reached when there is no entry or it does not decrypt. The plain name is tried before the
    // legacy keys, and the first non-empty text wins; writing it replaces an undecryptable entry.
    QStringList clearKeys{name};
    clearKeys += legacyKeys;
    for (const QString& key : clearKeys) {
        const QString clear = _preferences.text(key);
        if (clear.isEmpty())
            continue;
        // When the encrypted copy cannot be stored the clear one stays, so nothing is lost.
        const VaultResult migrated = writeSecret(name, clear, legacyKeys);
        if (!migrated.success)
            kWarning("SecureLocalVault") << QStringLiteral("Clear copy of \"%1\" kept: %2").arg(name, migrated.message);
        return clear;
    }
    return std::nullopt;
}

bool SecureLocalVault::hasStoredSecret(const QString& name)
{
    return _preferences.contains(storageKeyFor(name));
}

VaultResult SecureLocalVault::writeSecret(const QString& name, const QString& value, const QStringList& legacyKeys)
{
    const QString storageKey = storageKeyFor(name);
    // An absent entry counts as already deleted, so clearing a secret twice succeeds.
    if (value.isEmpty()) {
        if (_preferences.contains(storageKey) && !_preferences.remove(storageKey))
            return {false, QStringLiteral("Le secret « %1 » n'a pas pu être supprimé des préférences.").arg(name)};
    } else {
        QString error;
        const std::optional<QString> sealed = _encrypt(name, value, &error);
        if (!sealed)
            return {false, QStringLiteral("Le secret « %1 » n'a pas été enregistré : %2").arg(name, error)};
        if (!_preferences.setString(storageKey, *sealed))
            return {false, QStringLiteral("Le secret « %1 » n'a pas pu être écrit dans les préférences.").arg(name)};
    }
    // Runs for an empty value too: a clear copy left behind would be moved back into the vault by
    // the next readSecret().
    return removeClearCopies(name, legacyKeys);
}

VaultResult SecureLocalVault::deleteSecret(const QString& name)
{
    for (const QString& key : {storageKeyFor(name), name}) {
        if (_preferences.contains(key) && !_preferences.remove(key))
            return {false, QStringLiteral("Le secret « %1 » n'a pas pu être supprimé des préférences.").arg(name)};
    }
    return {true, {}};
}

VaultResult SecureLocalVault::removeClearCopies(const QString& name, const QStringList& legacyKeys)
{
    QStringList clearKeys{name};
    clearKeys += legacyKeys;
    // Stops at the first key that cannot be removed; keys handled before it stay removed.
    for (const QString& key : clearKeys) {
        if (_preferences.contains(key) && !_preferences.remove(key))
            return {false, QStringLiteral("La copie en clair « %1 » n'a pas pu être supprimée des préférences.").arg(key)};
    }
    return {true, {}};
}

std::optional<QString> SecureLocalVault::_encrypt(const QString& name, const QString& value, QString* error)
{
    const std::optional<QByteArray> key = _getMasterKey(error);
    if (!key)
        return std::nullopt;
    // GCM loses its protection if a nonce repeats under one key, so every encryption draws a new
    // one.
    const QByteArray nonce = _generateRandomBytes(kNonceBytes);
    QByteArray cipherText;
    QByteArray tag;
    if (!seal(*key, nonce, associatedData(name), value.toUtf8(), &cipherText, &tag)) {
        *error = QStringLiteral("le chiffrement a échoué.");
        return std::nullopt;
    }
    // A 5-byte secret gives 3 characters of prefix, 16 of nonce, 8 of ciphertext and 24 of tag, 53
    // with the two inner colons.
    return QStringLiteral("v1:") + QString::fromLatin1(nonce.toBase64()) + u':' + QString::fromLatin1(cipherText.toBase64())
        + u':' + QString::fromLatin1(tag.toBase64());
}

std::optional<QString> SecureLocalVault::_decrypt(const QString& name, const QString& stored)
{
    // Base64 has no colon, so a well-formed entry splits into exactly four fields. Anything else
    // is turned away without a log line.
    const QStringList fields = stored.split(u':');
    if (fields.size() != 4 || fields.at(0) != u"v1")
        return std::nullopt;

    auto fail = [&name](const QString& reason) -> std::optional<QString> {
        kWarning("SecureLocalVault") << QStringLiteral("Decrypt failed for \"%1\": %2").arg(name, reason);
        return std::nullopt;
    };

    QString keyError;
    const std::optional<QByteArray> key = _getMasterKey(&keyError);
    if (!key)
        return fail(keyError);
    const std::optional<QByteArray> nonce = decodeField(fields.at(1));
    const std::optional<QByteArray> cipherText = decodeField(fields.at(2));
    const std::optional<QByteArray> tag = decodeField(fields.at(3));
    if (!nonce || !cipherText || !tag)
        return fail(QStringLiteral("invalid base64"));
    // Checked before open(), which reads fixed lengths from both buffers whatever their size.
    if (nonce->size() != kNonceBytes || tag->size() != kTagBytes)
        return fail(QStringLiteral("invalid nonce or tag length"));
    QByteArray plain;
    // A wrong key, another secret's name or a changed byte all end here and cannot be told apart.
    if (!open(*key, *nonce, associatedData(name), *cipherText, *tag, &plain))
        return fail(QStringLiteral("authentication failed"));
    // Stateless makes a sequence cut off at the end count as an error. The conversion to QString
    // does the decoding, so hasError() means something only after it.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(plain);
    if (decoder.hasError())
        return fail(QStringLiteral("invalid UTF-8"));
    return text;
}

std::optional<QByteArray> SecureLocalVault::_getMasterKey(QString* error)
{
    // One load at a time: concurrent first users wait here and then share the cached key. A
    // failed load is not cached, so the next use tries again.
    QMutexLocker lock(&_keyMutex);
    // An in-memory key is cached here as well, which lets entries written during the run be read
    // back.
    if (_masterKey)
        return _masterKey;
    _masterKey = _loadOrCreateMasterKey(error);
    return _masterKey;
}

QByteArray SecureLocalVault::_generateRandomBytes(int count)
{
    QByteArray bytes(count, Qt::Uninitialized);
    // The system generator draws from the operating system's random source; bounded(256) gives 0
    // to 255, one full byte.
    for (char& byte : bytes)
        byte = static_cast<char>(QRandomGenerator::system()->bounded(256));
    return bytes;
}
