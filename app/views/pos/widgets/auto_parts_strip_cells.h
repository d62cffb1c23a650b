#pragma once

#include <QColor>
#include <QString>

class QPushButton;
class QWidget;

// The small pieces of the active vehicle strip.
namespace AutoPartsStripCells {

// A white icon and text on a rounded block of `tone`.
QWidget* badge(const QString& icon, const QString& text, const QColor& tone, QWidget* parent);
// label + " : " + value in a bordered card, the value bold (monospace when asked).
QWidget* specCell(const QString& label, const QString& value, bool monospace, QWidget* parent);
// A variant's chip: filled green with a tick when current, else a card bordered with `border`.
QPushButton* engineChip(const QString& text, bool current, const QColor& border, QWidget* parent);

} // namespace AutoPartsStripCells
