#pragma once

#include <QMargins>

class QColor;
class QLabel;
class QScrollArea;
class QString;
class QWidget;

// The frame the kiosk's full-screen steps share: a borderless scroll area over the kiosk
// background, holding one centred column, and the centred text of those columns.
namespace KioskStepPage {

// How the scroll area lets the background through: by clearing its viewport (the page keeps
// no fill of its own), or by clearing every widget it holds.
enum class Clearing { Viewport, Contents };

struct Frame {
    QScrollArea* scroll = nullptr;
    QWidget* column = nullptr; // at most `maxWidth` wide, centred within `margins`
};

// Fills `step` (which has no layout yet) with the scroll area.
Frame scrolledColumn(QWidget* step, int maxWidth, const QMargins& margins, Clearing clearing);

// A centred, word-wrapped label.
QLabel* centredLabel(const QString& name, const QString& text, QWidget* parent);
// The same in a `pixelSize` font.
QLabel* textLabel(const QString& name, const QString& text, int pixelSize, bool bold, QWidget* parent);
void paintText(QLabel* label, const QColor& colour);

} // namespace KioskStepPage
