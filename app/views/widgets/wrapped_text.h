#pragma once

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QString>

class QPainter;

namespace WrappedText {

// Draws `text` in at most `maxLines` lines inside `rect`, the last one cut with an ellipsis
// (mirrored under a right-to-left layout); returns the height used.
double paint(QPainter& p, const QRectF& rect, const QString& text, const QFont& font, const QColor& ink, int maxLines);

} // namespace WrappedText
