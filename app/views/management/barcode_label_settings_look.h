#pragma once

#include <QString>

class QLabel;
class QWidget;

// What the two halves of the label settings column share: the chip properties and the look of
// their titles.
namespace BarcodeLabelLook {

inline constexpr const char* chipKey = "labelChipKey";
inline constexpr const char* chipValue = "labelChipValue";

// French texts that begin or end with a digit or a sign keep their order under an Arabic
// interface.
QString leftToRight(const QString& text);
QLabel* sectionTitle(const QString& text, QWidget* parent);

} // namespace BarcodeLabelLook
