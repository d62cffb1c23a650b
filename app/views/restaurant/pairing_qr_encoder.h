#pragma once

#include <QList>
#include <QString>

// The QR symbol that a satellite app scans to pair with this master: byte mode, error
// correction level L, mask pattern 0, versions 1 to 9 (up to 230 bytes, enough for the
// pairing text), drawn by the shop's one QR encoder. A fixed choice on purpose: every
// satellite reads it, no choice of mask or level needs to be explained to anyone.
namespace PairingQrEncoder {

using Matrix = QList<QList<bool>>; // [row][column], true = dark, no quiet zone

// Never fails: an empty text is encoded as "0", a text over 230 UTF-8 bytes is cut to its
// first 230 bytes.
Matrix encode(const QString& text);
// The version (1 to 9) that encode() chooses for `byteCount` data bytes.
int versionFor(int byteCount);

} // namespace PairingQrEncoder
