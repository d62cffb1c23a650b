#pragma once

#include <QColor>
#include <QPixmap>
#include <QRectF>
#include <QRgb>
#include <QString>

class QPainter;

// The board's own dark colours (it faces the customers whatever the till's skin) and its
// small drawing helpers.
namespace OrderCallingLook {

inline constexpr QRgb page = 0xFF0B0F17;
inline constexpr QRgb panel = 0xFF141C27;
inline constexpr QRgb tile = 0xFF0E141D;
inline constexpr QRgb tileBorder = 0xFF263345;
inline constexpr QRgb text = 0xFFF8FAFC;
inline constexpr QRgb muted = 0xFF94A3B8;
inline constexpr QRgb readyInk = 0xFF062C1E;
inline constexpr QRgb exitRed = 0xFFDC2626;

QString css(const QColor& colour);
QColor withAlpha(QColor colour, double alpha);
// `over` laid at `amount` over `base`.
QColor blend(const QColor& base, const QColor& over, double amount);
void drawIcon(QPainter& p, const QRectF& box, const QString& name, const QColor& colour, double pixelSize);
QPixmap iconPixmap(const QString& name, const QColor& colour, int pixelSize);

} // namespace OrderCallingLook
