#pragma once

#include <QColor>
#include <QString>

class QComboBox;
class QFrame;
class QLabel;
class QVBoxLayout;
class QWidget;

// The framed parts of the sales and catalogue tabs: tinted information boxes, cards with a
// title and muted notes.
namespace SettingsBoxes {

// An icon and a wrapping text on a light tint of `tone`, framed in it.
QFrame* infoBox(const QString& icon, const QString& text, const QColor& tone, const QString& key, QWidget* parent, bool bold = false);

struct Card {
    QFrame* frame = nullptr;
    QVBoxLayout* column = nullptr;
};
// A framed card with an icon and a bold title; `accent` draws its frame in the accent colour.
Card card(const QString& icon, const QString& title, const QString& key, bool accent, QWidget* parent);

// Keeps a drop-down row's label above a box of the row's full width, whatever the width: for
// entries too long to be read in a box beside the label.
void stackDropdown(QWidget* row, QComboBox* box);

// A small muted paragraph under a row.
QLabel* note(const QString& text, QWidget* parent);

} // namespace SettingsBoxes
