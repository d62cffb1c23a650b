#pragma once

#include <QColor>
#include <QPainterPath>
#include <QRectF>
#include <QString>

#include "views/management/barcode_label_state.h"

class QPainter;

// Draws the label preview: the chosen paper at its natural size (BarcodeLabelLayout), each
// label laid out from the screen's options, the EAN-13 symbol and the thermal roll's torn
// edge. Stateless; the caller scales the painter.
namespace BarcodeLabelPainter {

void paintPaper(QPainter& painter, const BarcodeLabelState& state, const Product& product, const QString& shopName, const QColor& panel);
void paintLabel(QPainter& painter, const QRectF& box, const BarcodeLabelState& state, const Product& product, const QString& shopName,
                bool compact, double height, double width);
// The bars of `code`; guard bars reach the bottom, the others stop at 90 % when the digits go
// under them.
void paintEan13(QPainter& painter, const QRectF& box, const QString& code, bool showDigits);
// The teeth along the bottom of a thermal roll: triangles 6 wide in the panel colour.
QPainterPath serratedEdge(double width, double height);

} // namespace BarcodeLabelPainter
