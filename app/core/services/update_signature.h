#pragma once

#include <QByteArray>
#include <QString>

// Ed25519 signatures of the update feed, checked through OpenSSL's libcrypto. The manifest is
// signed as the exact bytes served; a package is signed through its SHA-256 digest, so that a
// large package is never held in memory to be checked.
namespace UpdateSignature {

// True when `signature` (64 bytes) is the Ed25519 signature of `message` under `publicKey`
// (32 raw bytes). Any malformed input is a failed check.
bool verify(const QByteArray& publicKey, const QByteArray& message, const QByteArray& signature);

// The text a package signature covers: "KAVRI-PACKAGE-SHA256:" and the lower-case hexadecimal
// digest of the package.
QByteArray packageMessage(const QString& sha256Hex);

} // namespace UpdateSignature
