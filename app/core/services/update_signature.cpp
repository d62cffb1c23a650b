/*
 * Checks Ed25519 signatures through OpenSSL and builds the text a package signature covers, which
 * is then the message given to verify.
 */
#include "core/services/update_signature.h"

#include <openssl/evp.h>

#include <memory>

namespace UpdateSignature {

bool verify(const QByteArray& publicKey, const QByteArray& message, const QByteArray& signature)
{
    if (publicKey.size() != 32 || signature.size() != 64)
        return false;
    const std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(
        EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, reinterpret_cast<const unsigned char*>(publicKey.constData()),
            size_t(publicKey.size())),
        &EVP_PKEY_free);
    if (!key)
        return false;
    const std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    // Ed25519 does its own hashing, so the digest type stays null and the message must go in
    // whole, in one call.
    if (!context || EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, key.get()) != 1)
        return false;
    // Only 1 is a match: errors can be negative, which a plain truth test would accept.
    return EVP_DigestVerify(context.get(), reinterpret_cast<const unsigned char*>(signature.constData()), size_t(signature.size()),
               reinterpret_cast<const unsigned char*>(message.constData()), size_t(message.size()))
        == 1;
}

QByteArray packageMessage(const QString& sha256Hex)
{
    return QByteArrayLiteral("KAVRI-PACKAGE-SHA256:") + sha256Hex.trimmed().toLower().toLatin1();
}

} // namespace UpdateSignature
