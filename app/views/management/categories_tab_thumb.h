#pragma once

#include <optional>

#include <QColor>
#include <QRectF>
#include <QString>

class ProductImageWidget;
class QPainter;
class QWidget;

// A category's picture in a square box, cover-fitted with corners of 6; a missing or
// unreadable picture shows the category icon in the category's colour instead.
namespace CategoryThumb {

// The category icon of the tree and the editor.
QString iconName();
ProductImageWidget* build(const std::optional<QString>& path, const QColor& colour, int size, QWidget* parent);
// The same look drawn by a delegate in `rect`.
void paint(QPainter& painter, const QRectF& rect, const QString& path, const QColor& colour);

} // namespace CategoryThumb
