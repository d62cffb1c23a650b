#pragma once

#include <QByteArray>
#include <QList>
#include <QSizeF>
#include <QString>

class QPainter;

// A small QR encoder: byte mode, error correction level L, fixed mask pattern 000, versions 1
// to `maxVersion` (at most 9). The receipt's symbol stays within version 4 (78 bytes); the
// pairing symbol goes to version 9 (230 bytes). A longer payload is cut to the capacity of
// `maxVersion`; an empty one is encoded as "0".
namespace QrCodeEncoder {

using Matrix = QList<QList<bool>>; // [row][column], true = dark

Matrix encode(const QString& text, int maxVersion = 4);
// The smallest version up to `maxVersion` that holds `byteCount` bytes (else `maxVersion`).
int versionFor(int byteCount, int maxVersion);
QList<int> rsComputeDivisor(int degree);
QList<int> rsComputeRemainder(const QList<int>& data, const QList<int>& divisor);
int gfMul(int x, int y);
// Fills `size` white, then draws the modules with a quiet zone of two modules, sized on the width.
void paint(QPainter& painter, const QSizeF& size, const Matrix& matrix);

} // namespace QrCodeEncoder
