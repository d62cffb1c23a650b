#include "core/hardware/arabic_esc_pos_rasterizer.h"

#include <QHash>

#include <algorithm>

#include <vector>

// Shaping and visual reordering for the built-in bitmap font of the raster fallback: that font
// draws code point after code point from left to right, so the text must already hold the
// presentation forms, in visual order.

namespace {

using Forms = std::array<char32_t, 4>; // isolated, final, initial, medial; 0 = no such form

const QHash<char32_t, Forms>& formTable()
{
    static const QHash<char32_t, Forms> table = [] {
        QHash<char32_t, Forms> forms;
        const auto four = [&](char32_t letter, char32_t first) { forms.insert(letter, {first, first + 1, first + 2, first + 3}); };
        const auto two = [&](char32_t letter, char32_t first) { forms.insert(letter, {first, first + 1, 0, 0}); };
        forms.insert(0x0621, {0xFE80, 0, 0, 0});
        two(0x0622, 0xFE81);
        two(0x0623, 0xFE83);
        two(0x0624, 0xFE85);
        two(0x0625, 0xFE87);
        four(0x0626, 0xFE89);
        two(0x0627, 0xFE8D);
        four(0x0628, 0xFE8F);
        two(0x0629, 0xFE93);
        four(0x062A, 0xFE95);
        four(0x062B, 0xFE99);
        four(0x062C, 0xFE9D);
        four(0x062D, 0xFEA1);
        four(0x062E, 0xFEA5);
        two(0x062F, 0xFEA9);
        two(0x0630, 0xFEAB);
        two(0x0631, 0xFEAD);
        two(0x0632, 0xFEAF);
        four(0x0633, 0xFEB1);
        four(0x0634, 0xFEB5);
        four(0x0635, 0xFEB9);
        four(0x0636, 0xFEBD);
        four(0x0637, 0xFEC1);
        four(0x0638, 0xFEC5);
        four(0x0639, 0xFEC9);
        four(0x063A, 0xFECD);
        forms.insert(0x0640, {0x0640, 0x0640, 0x0640, 0x0640});
        four(0x0641, 0xFED1);
        four(0x0642, 0xFED5);
        four(0x0643, 0xFED9);
        four(0x0644, 0xFEDD);
        four(0x0645, 0xFEE1);
        four(0x0646, 0xFEE5);
        four(0x0647, 0xFEE9);
        two(0x0648, 0xFEED);
        two(0x0649, 0xFEEF);
        four(0x064A, 0xFEF1);
        four(0x067E, 0xFB56);
        four(0x0686, 0xFB7A);
        two(0x0698, 0xFB8A);
        four(0x06A4, 0xFB6A);
        four(0x06AD, 0xFBD3);
        four(0x06AF, 0xFB92);
        return forms;
    }();
    return table;
}

constexpr char32_t kLam = 0x0644;

// Ligature [isolated, final] of lam followed by this alef, or 0.
std::array<char32_t, 2> lamAlef(char32_t alef)
{
    switch (alef) {
    case 0x0622: return {0xFEF5, 0xFEF6};
    case 0x0623: return {0xFEF7, 0xFEF8};
    case 0x0625: return {0xFEF9, 0xFEFA};
    case 0x0627: return {0xFEFB, 0xFEFC};
    default: return {0, 0};
    }
}

bool isTransparent(char32_t code)
{
    return (code >= 0x064B && code <= 0x065F) || code == 0x0670 || (code >= 0x06D6 && code <= 0x06ED);
}

bool inArabicBlocks(char32_t code)
{
    return (code >= 0x0600 && code <= 0x06FF) || (code >= 0x0750 && code <= 0x077F) || (code >= 0x08A0 && code <= 0x08FF)
        || (code >= 0xFB50 && code <= 0xFDFF) || (code >= 0xFE70 && code <= 0xFEFF);
}

char32_t mirror(char32_t code)
{
    switch (code) {
    case U'(': return U')';
    case U')': return U'(';
    case U'[': return U']';
    case U']': return U'[';
    case U'{': return U'}';
    case U'}': return U'{';
    case U'<': return U'>';
    case U'>': return U'<';
    default: return code;
    }
}

// Index of the nearest code point before (step -1) or after (step +1) `from` that is not a
// transparent mark, or -1.
qsizetype neighbour(const QList<char32_t>& codes, qsizetype from, int step)
{
    for (qsizetype i = from + step; i >= 0 && i < codes.size(); i += step)
        if (!isTransparent(codes[i]))
            return i;
    return -1;
}

std::optional<ArabicEscPosRasterizer::_BidiClass> nextNonNeutralClass(const QList<char32_t>& codes, qsizetype position)
{
    for (qsizetype i = position + 1; i < codes.size(); ++i) {
        const auto kind = ArabicEscPosRasterizer::_classifyBidiRune(codes[i]);
        if (kind != ArabicEscPosRasterizer::_BidiClass::neutral)
            return kind;
    }
    return std::nullopt;
}

} // namespace

QList<char32_t> ArabicEscPosRasterizer::codePoints(const QString& text)
{
    QList<char32_t> codes;
    codes.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text[i];
        if (ch.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            codes << QChar::surrogateToUcs4(ch, text[i + 1]);
            ++i;
        } else {
            codes << ch.unicode();
        }
    }
    return codes;
}

bool ArabicEscPosRasterizer::containsArabic(const QString& text)
{
    for (const char32_t code : ArabicEscPosRasterizer::codePoints(text))
        if (inArabicBlocks(code))
            return true;
    return false;
}

bool ArabicEscPosRasterizer::_canConnectLeft(char32_t codePoint)
{
    const auto found = formTable().constFind(codePoint);
    return found != formTable().cend() && (*found)[2] != 0;
}

bool ArabicEscPosRasterizer::_canConnectRight(char32_t codePoint)
{
    const auto found = formTable().constFind(codePoint);
    return found != formTable().cend() && (*found)[1] != 0;
}

QString ArabicEscPosRasterizer::shapeArabicLogical(const QString& text)
{
    if (!containsArabic(text))
        return text;
    const QList<char32_t> codes = ArabicEscPosRasterizer::codePoints(text);
    std::vector<char32_t> shaped;
    shaped.reserve(codes.size());
    for (qsizetype i = 0; i < codes.size(); ++i) {
        const char32_t code = codes[i];
        if (code == kLam) {
            const qsizetype next = neighbour(codes, i, +1);
            if (next >= 0 && lamAlef(codes[next])[0] != 0) {
                const qsizetype previous = neighbour(codes, i, -1);
                const bool joined = previous >= 0 && _canConnectLeft(codes[previous]);
                shaped.push_back(lamAlef(codes[next])[joined ? 1 : 0]);
                i = next; // the marks between lam and alef are dropped
                continue;
            }
        }
        const auto found = formTable().constFind(code);
        if (found == formTable().cend()) {
            shaped.push_back(code);
            continue;
        }
        const Forms& forms = *found;
        const qsizetype previous = neighbour(codes, i, -1);
        const qsizetype next = neighbour(codes, i, +1);
        const bool joinsPrevious = previous >= 0 && _canConnectLeft(codes[previous]) && forms[1] != 0;
        const bool joinsNext = next >= 0 && _canConnectRight(codes[next]) && forms[2] != 0;
        if (joinsPrevious && joinsNext && forms[3] != 0)
            shaped.push_back(forms[3]);
        else if (joinsPrevious)
            shaped.push_back(forms[1]);
        else if (joinsNext)
            shaped.push_back(forms[2]);
        else
            shaped.push_back(forms[0]);
    }
    return QString::fromUcs4(shaped.data(), qsizetype(shaped.size()));
}

ArabicEscPosRasterizer::_BidiClass ArabicEscPosRasterizer::_classifyBidiRune(char32_t code)
{
    if ((code >= U'0' && code <= U'9') || (code >= 0x0660 && code <= 0x0669) || (code >= 0x06F0 && code <= 0x06F9))
        return _BidiClass::digit;
    if (inArabicBlocks(code))
        return _BidiClass::rtl;
    if ((code >= U'A' && code <= U'Z') || (code >= U'a' && code <= U'z') || (code >= 0x00C0 && code <= 0x024F))
        return _BidiClass::ltr;
    return _BidiClass::neutral;
}

QString ArabicEscPosRasterizer::_shapeAndReorderSingleLine(const QString& line)
{
    if (!containsArabic(line))
        return line;
    const QList<char32_t> codes = codePoints(shapeArabicLogical(line));
    if (codes.isEmpty())
        return {};

    bool rtlBase = false;
    for (const char32_t code : codes) {
        const _BidiClass kind = _classifyBidiRune(code);
        if (kind == _BidiClass::rtl || kind == _BidiClass::ltr) {
            rtlBase = kind == _BidiClass::rtl;
            break;
        }
    }

    struct Run {
        _BidiClass kind;
        std::vector<char32_t> codes;
    };
    std::vector<Run> runs;
    qsizetype i = 0;
    while (i < codes.size()) {
        const _BidiClass first = _classifyBidiRune(codes[i]);
        Run run{first == _BidiClass::digit ? _BidiClass::ltr : first, {}};
        if (first == _BidiClass::rtl) {
            run.codes.push_back(codes[i++]);
            while (i < codes.size()) {
                const _BidiClass kind = _classifyBidiRune(codes[i]);
                if (kind == _BidiClass::rtl)
                    run.codes.push_back(codes[i]);
                else if (kind == _BidiClass::neutral && nextNonNeutralClass(codes, i) == _BidiClass::rtl)
                    run.codes.push_back(mirror(codes[i]));
                else
                    break;
                ++i;
            }
        } else if (first == _BidiClass::ltr || first == _BidiClass::digit) {
            run.codes.push_back(codes[i++]);
            while (i < codes.size()) {
                const _BidiClass kind = _classifyBidiRune(codes[i]);
                const auto ahead = kind == _BidiClass::neutral ? nextNonNeutralClass(codes, i) : std::nullopt;
                if (kind == _BidiClass::ltr || kind == _BidiClass::digit
                    || (ahead && (*ahead == _BidiClass::ltr || *ahead == _BidiClass::digit)))
                    run.codes.push_back(codes[i]);
                else
                    break;
                ++i;
            }
        } else {
            while (i < codes.size() && _classifyBidiRune(codes[i]) == _BidiClass::neutral) {
                run.codes.push_back(rtlBase ? mirror(codes[i]) : codes[i]);
                ++i;
            }
        }
        runs.push_back(std::move(run));
    }
    if (rtlBase)
        std::reverse(runs.begin(), runs.end());

    std::vector<char32_t> visual;
    visual.reserve(codes.size());
    for (const Run& run : runs) {
        if (run.kind == _BidiClass::rtl)
            visual.insert(visual.end(), run.codes.rbegin(), run.codes.rend());
        else
            visual.insert(visual.end(), run.codes.begin(), run.codes.end());
    }
    return QString::fromUcs4(visual.data(), qsizetype(visual.size()));
}

QString ArabicEscPosRasterizer::shapeArabicForReceipt(const QString& text)
{
    if (text.isEmpty() || !containsArabic(text))
        return text;
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString& line : lines)
        line = _shapeAndReorderSingleLine(line);
    return lines.join(QLatin1Char('\n'));
}
