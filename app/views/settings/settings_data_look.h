#pragma once

#include <QColor>
#include <QString>

class QFrame;
class QLabel;
class QPushButton;
class QVBoxLayout;
class QWidget;

// The pieces the sections of tab 7 share: framed blocks, notes and touch buttons.
namespace SettingsDataLook {

// A rounded block on the recessed ground; `tint` frames and tints it instead.
QFrame* block(const QString& name, QWidget* parent, const QColor& tint = QColor());
QVBoxLayout* blockColumn(QFrame* block);
QLabel* title(const QString& text, QWidget* parent, const QColor& colour = QColor());
QLabel* note(const QString& text, QWidget* parent, const QColor& colour = QColor());
// At least 48 high; outlined in `colour`, or filled with it.
QPushButton* button(const QString& text, const QString& name, const QColor& colour, bool filled, QWidget* parent);
// "Rafraîchir..." while `running`: disabled, the running text in place of the label.
void setRunning(QPushButton* button, bool running, const QString& idleText, const QString& runningText);

} // namespace SettingsDataLook
