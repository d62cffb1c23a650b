#pragma once

#include <QList>
#include <QSizeF>
#include <QString>

class QPainter;

// Code 128, code set B only: printable ASCII (32 to 126) as it comes, everything else dropped,
// no switching of set and no digit compression. Quiet zones of 10 modules on both sides.
namespace Code128Encoder {

// Start B (104), the data values, the check value, Stop (106). An empty result of the
// filtering encodes "0".
QList<int> encodeSymbols(const QString& text);
// Width in modules, quiet zones included: 11 per symbol value plus 22.
int computeModuleCount(const QString& text);
// The bar and space widths of one symbol value (six elements, seven for Stop).
QString pattern(int value);
// Fills `size` white, then draws the bars across its full height without anti-aliasing.
void paint(QPainter& painter, const QSizeF& size, const QString& text);

} // namespace Code128Encoder
