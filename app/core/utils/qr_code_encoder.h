#pragma once

#include <QByteArray>
#include <QList>
#include <QSizeF>
#include <QString>

class QPainter;

// A small QR encoder: byte mode, versions 1 to 4, error correction level L, one block, fixed
// mask pattern 000. Payloads longer than 78 bytes are cut to 78 (version 4's capacity).
namespace QrCodeEncoder {

using Matrix = QList<QList<bool>>; // [row][column], true = dark

Matrix encode(const QString& text);
QList<int> rsComputeDivisor(int degree);
QList<int> rsComputeRemainder(const QList<int>& data, const QList<int>& divisor);
int gfMul(int x, int y);
// Fills `size` white, then draws the modules with a quiet zone of two modules, sized on the width.
void paint(QPainter& painter, const QSizeF& size, const Matrix& matrix);

} // namespace QrCodeEncoder
