#pragma once

#include <QString>

// The receipt paper. Stored by its text form ("58mm", "80mm"), never by position.
enum class PaperSizeWidth { mm58, mm80 };

QString enumName(PaperSizeWidth width);
PaperSizeWidth paperSizeWidthFromString(const QString& text);

namespace PaperSizes {

// Characters per line in the normal font: 32 or 48.
int charactersPerLine(PaperSizeWidth width);
// Dots per line for raster images: 384 or 576.
int dotsPerLine(PaperSizeWidth width);
// One character of the normal font is 12 dots wide on both papers.
constexpr int kCharacterDots = 12;

} // namespace PaperSizes
