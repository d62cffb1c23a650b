#pragma once

#include <QRgb>
#include <QString>

// Colour and text readings of the branding records, usable before any identity exists.
namespace BrandingHelpers {

// "#" (optional, repeated ones ignored) and six hexadecimal digits (opaque) or eight (alpha
// first); anything else gives `fallback`.
QRgb parseHexColor(const QString& text, QRgb fallback);

// The text without the emoji and symbols at its start (anything but letters, digits, "#",
// "+" and "-"), trimmed.
QString stripLeadingEmoji(const QString& text);

} // namespace BrandingHelpers
