#pragma once

#include <QtGlobal>

#include <array>

// The glyphs of the built-in raster font: printable ASCII (but ^, ` and {) and the Arabic
// base letters U+0621..U+063A, U+0640..U+064A.
namespace ArabicBitmapFont {

using Glyph = std::array<quint8, 10>;

// The glyph of exactly this code point, or null.
const Glyph* glyph(char32_t code);

inline constexpr Glyph kBlank{0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
inline constexpr Glyph kLamAlef{0, 68, 68, 40, 16, 40, 124, 0, 0, 0};
inline constexpr Glyph kGenericArabic{0, 0, 24, 36, 36, 36, 126, 0, 0, 0};
inline constexpr Glyph kHollowBox{0, 60, 36, 36, 36, 36, 60, 0, 0, 0};

} // namespace ArabicBitmapFont
