#pragma once

#include <QString>

class QLabel;
class QLineEdit;

namespace FieldSuffix {

// A unit written inside a field's end ("DH", "parts"), `gap` pixels from that end (room left
// there for the field's clear button), with the text kept clear of it. The end is the right one,
// or the left one under Arabic: the unit follows the field's direction whenever it changes.
QLabel* attach(QLineEdit* field, const QString& unit, int gap);

} // namespace FieldSuffix
