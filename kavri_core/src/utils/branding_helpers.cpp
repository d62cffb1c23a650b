/*
 * Reads colours and cleans display texts from branding values. Neither function reports an error:
 * a bad colour gives the caller's fallback, and a text made only of symbols gives an empty string.
 */
#include "branding_helpers.h"

#include <QList>

namespace BrandingHelpers {

QRgb parseHexColor(const QString& text, QRgb fallback)
{
    QString digits = text.trimmed();
    digits.remove(QLatin1Char('#'));
    if (digits.size() == 6)
        digits.prepend(QLatin1String("FF"));
    else if (digits.size() != 8)
        return fallback;
    // Needed before toUInt, which in base 16 also takes a "0x" prefix: "0x123456" has eight
    // characters and would otherwise pass as a colour.
    for (const QChar c : digits)
        if (!((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('a') && c <= QLatin1Char('f'))
              || (c >= QLatin1Char('A') && c <= QLatin1Char('F'))))
            return fallback;
    bool ok = false;
    const uint value = digits.toUInt(&ok, 16);
    return ok ? static_cast<QRgb>(value) : fallback;
}

QString stripLeadingEmoji(const QString& text)
{
    const QString trimmed = text.trimmed();
    // Works on whole code points, because most emoji take two UTF-16 units and neither half can be
    // classified alone.
    const QList<uint> codepoints = trimmed.toUcs4();
    qsizetype first = 0;
    while (first < codepoints.size()) {
        const char32_t c = codepoints.at(first);
        if (QChar::isLetterOrNumber(c) || c == U'#' || c == U'+' || c == U'-')
            break;
        // Spaces and joiners after an emoji are skipped too, so a pizza emoji followed by " Pizza"
        // gives "Pizza".
        ++first;
    }
    if (first == 0)
        return trimmed;
    const QList<uint> rest = codepoints.mid(first);
    return QString::fromUcs4(reinterpret_cast<const char32_t*>(rest.constData()), rest.size()).trimmed();
}

} // namespace BrandingHelpers
