#pragma once

#include <QColor>
#include <QString>

class QFrame;
class QLabel;
class QPushButton;
class QWidget;
class ToggleSwitch;

// Pieces the studio's catalogue and TV tabs draw alike: switch rows, pills and small texts.
namespace StudioCatalogLook {

struct SwitchRow {
    QWidget* row = nullptr;
    ToggleSwitch* toggle = nullptr;
};
// A title and a muted subtitle with a switch at the end of the line.
SwitchRow switchRow(const QString& title, const QString& subtitle, QWidget* parent);

// A touch pill at least `height` high: filled with `fill` and inked `ink` when selected, else
// on the header colour with the border colour.
void stylePill(QPushButton* pill, bool selected, const QColor& fill, const QColor& ink, int height);

// A section card filling `host` edge to edge; its layout is the card's column.
QFrame* fillWithCard(QWidget* host);

QLabel* mutedText(const QString& text, QWidget* parent);
QLabel* boldText(const QString& text, int pixelSize, QWidget* parent);

} // namespace StudioCatalogLook
