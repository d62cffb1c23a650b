#pragma once

#include <QColor>
#include <QIcon>
#include <QString>

#include "models/table_enums.h"

class QLabel;
class QPushButton;
class QWidget;

// The look shared by the edit-mode tools: touch buttons filled, outlined or as choices, the
// small caps titles and the pictures of the table shapes.
namespace FloorEditStyle {

inline const QColor kGreen{0x05, 0x96, 0x69};
inline const QColor kTeal{0x0F, 0x76, 0x6E};
inline const QColor kIndigo{0x4F, 0x46, 0xE5};
inline const QColor kBlue{0x25, 0x63, 0xEB};
inline const QColor kAmber{0xD9, 0x77, 0x06};
inline const QColor kRed{0xDC, 0x26, 0x26};

// A filled button, white ink unless said otherwise.
void filled(QPushButton* button, const QColor& fill, int height, const QColor& ink = Qt::white);
// The card colour, a border in the border colour, the text colour.
void outlined(QPushButton* button, int height);
// A choice among several: the chosen one tinted with `accent` and bordered in it, the others
// on the table-header colour with a thin border and muted text.
void choice(QPushButton* button, bool chosen, const QColor& accent, int height, int chosenBorder = 2);
// A section title: muted, small, bold.
void sectionTitle(QLabel* label, double pointSize = 11.5);

// A drawn picture of the shape: circle, square, landscape rectangle, sofa.
QIcon shapeIcon(TableShape shape, const QColor& colour, int size = 22);

QString shapeLabel(TableShape shape);
QString kindLabel(TableKind kind);
QColor kindAccent(TableKind kind);
QIcon kindIcon(TableKind kind, const QColor& colour, int size = 20);

} // namespace FloorEditStyle
