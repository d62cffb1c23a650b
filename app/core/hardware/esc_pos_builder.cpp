/*
 * Turns text, column rows, barcodes and images into ESC/POS byte strings, which the caller joins
 * and sends. Text passes through encodeText, and style changes pass through styleCommands or
 * alignCommand, which compare the wanted style with _current and update it as the bytes are made.
 * Those strings therefore depend on what was built before them: they must reach the printer
 * complete and in the order built, or _current no longer matches the printer. Rows and barcodes
 * are measured in dots against the paper's line before any of their bytes are produced.
 */
#include "core/hardware/esc_pos_builder.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr char ESC = 0x1B;
constexpr char GS = 0x1D;
constexpr char FS = 0x1C;
constexpr char LF = 0x0A;

// Each value is cut to its low byte, so a number above 255 must be split by the caller into low
// and high bytes first.
QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray result;
    result.reserve(int(values.size()));
    for (int value : values)
        result.append(char(value));
    return result;
}

// The position goes out low byte first: 300 dots become 44 and 1 (44 + 1 * 256). A negative
// position is taken as the left edge.
QByteArray absolutePosition(int dots)
{
    dots = std::max(0, dots);
    return bytes({ESC, '$', dots & 0xFF, (dots >> 8) & 0xFF});
}

// The clamp matches the one in styleCommands, so the width measured here is the width the printer
// is told to use.
int characterDots(const PosStyles& styles)
{
    return PaperSizes::kCharacterDots * std::clamp(styles.width, 1, 8);
}

} // namespace

EscPosBuilder::EscPosBuilder(PaperSizeWidth paper)
    : _paper(paper)
{
}

int EscPosBuilder::dotsPerLine() const
{
    return PaperSizes::dotsPerLine(_paper);
}

int EscPosBuilder::charactersPerLine() const
{
    return PaperSizes::charactersPerLine(_paper);
}

// On a line of 384 dots, unit 3 is at 95 and unit 12 at 383, the last dot; unit 0 is held at 0
// rather than -1.
int EscPosBuilder::gridPosition(int unit) const
{
    if (unit <= 0)
        return 0;
    return unit * dotsPerLine() / 12 - 1;
}

// The result can be shorter than the text, as dropped characters leave no byte. Length fields in
// printer commands must therefore be taken from the encoded bytes, not from the QString.
QByteArray EscPosBuilder::encodeText(const QString& text)
{
    QByteArray result;
    result.reserve(text.size());
    for (QChar ch : text) {
        const char16_t code = ch.unicode();
        if (code == u'\u00B4') {
            result.append('\'');
        } else if (code == u'\u00BB') {
            result.append('"');
        } else if (code < 0x20 || code == 0x7F || (code >= 0x80 && code < 0xA0)) {
            continue;
        } else if (code > 0xFF) {
            result.append('?');
        } else {
            result.append(char(code));
        }
    }
    return result;
}

// Gives no bytes when the printer already has this alignment; otherwise _current changes at once,
// so the returned bytes must be sent.
QByteArray EscPosBuilder::alignCommand(PosAlign align)
{
    if (align == _current.align)
        return {};
    _current.align = align;
    const char digit = align == PosAlign::center ? '1' : align == PosAlign::right ? '2' : '0';
    return bytes({ESC, 'a', digit});
}

// Sets _current to an alignment other than the one asked for, so that the comparison in
// alignCommand cannot match and the command is produced.
QByteArray EscPosBuilder::forceAlign(PosAlign align)
{
    _current.align = align == PosAlign::left ? PosAlign::right : PosAlign::left;
    return alignCommand(align);
}

QByteArray EscPosBuilder::styleCommands(const PosStyles& styles)
{
    QByteArray result = alignCommand(styles.align);
    if (styles.bold != _current.bold) {
        result += bytes({ESC, 'E', styles.bold ? 1 : 0});
        _current.bold = styles.bold;
    }
    if (styles.reverse != _current.reverse) {
        result += bytes({GS, 'B', styles.reverse ? 1 : 0});
        _current.reverse = styles.reverse;
    }
    const int width = std::clamp(styles.width, 1, 8);
    const int height = std::clamp(styles.height, 1, 8);
    if (width != _current.width || height != _current.height) {
        // One byte holds both multipliers, each less one, width in the high half: width 2 and
        // height 3 give 16 * 1 + 2 = 18.
        result += bytes({GS, '!', 16 * (width - 1) + (height - 1)});
        _current.width = width;
        _current.height = height;
    }
    return result;
}

// ESC @ puts the printer back to its defaults, and _current goes back with it; one without the
// other would make later style commands go missing.
QByteArray EscPosBuilder::reset()
{
    _current = PosStyles{};
    return bytes({ESC, '@'});
}

QByteArray EscPosBuilder::text(const QString& text, const PosStyles& styles)
{
    QByteArray result = absolutePosition(0);
    result += styleCommands(styles);
    // FS . leaves the two-byte character mode, so that accented Latin-1 bytes print as single
    // characters.
    result += bytes({FS, '.'});
    result += encodeText(text);
    result.append(LF);
    return result;
}

// Lays the columns out in dots, tries to keep an overlong right-aligned figure on one line, and
// otherwise wraps each column within its own width. A refused row returns before any style command
// is made, so _current is unchanged.
QByteArray EscPosBuilder::row(const std::vector<PosColumn>& columns, bool* ok)
{
    int total = 0;
    bool valid = !columns.empty();
    for (const PosColumn& column : columns) {
        // Checked apart from the total, as widths of 13 and -1 also add up to 12.
        if (column.width < 1 || column.width > 12)
            valid = false;
        total += column.width;
    }
    if (ok)
        *ok = valid && total == 12;
    if (!valid || total != 12)
        return {};

    struct Layout {
        int start;
        int end; // last dot the text may reach
        int capacity;
        QString remaining;
    };
    std::vector<Layout> layouts;
    int unit = 0;
    for (const PosColumn& column : columns) {
        const int start = gridPosition(unit);
        // Five dots are kept free before the next column, so that neighbouring texts do not touch.
        int end = gridPosition(unit + column.width) - 5;
        int capacity = std::max(0, (end - start) / characterDots(column.styles));
        // A right-hand amount one character too long (15234.57 in the VAT table's last column
        // on 58 mm paper) would print as "15234.5" with a "7" under it: the paper's edge, where
        // no column follows, gives it the room, and text that fits keeps its place.
        if (unit + column.width == 12 && column.styles.align == PosAlign::right && column.text.size() > capacity) {
            // With 384 dots and 12-dot characters, a last column of 3 units starts at 287: the 91
            // dots to 378 hold 7 characters, the 96 dots to 383 hold 8.
            const int edgeCapacity = std::max(0, (gridPosition(12) - start) / characterDots(column.styles));
            if (column.text.size() <= edgeCapacity) {
                end = gridPosition(12);
                capacity = edgeCapacity;
            }
        }
        layouts.push_back({start, end, capacity, column.text});
        unit += column.width;
    }

    // A right-aligned text longer than its column, in a row that holds on one line (11666.67 in
    // the VAT table's 3-unit column on 58 mm paper): it and the right-aligned texts before it
    // give way to the left, into room their columns leave, 5 dots apart, rather than a figure
    // cut across two lines. Rows whose texts fit their columns are laid out as always.
    bool rightOverflow = false;
    // Only right-aligned texts can move. A left or centred text that is too long has to wrap,
    // which rules out the single line.
    bool othersFit = true;
    for (size_t i = 0; i < columns.size(); ++i) {
        const bool longer = layouts[i].remaining.size() > layouts[i].capacity;
        if (columns[i].styles.align == PosAlign::right)
            rightOverflow = rightOverflow || longer;
        else
            othersFit = othersFit && !longer;
    }
    if (rightOverflow && othersFit) {
        std::vector<int> positions(columns.size());
        // The last dot the text being placed may reach. Columns are placed from right to left,
        // each lowering it for the one before.
        int limit = gridPosition(12);
        bool fits = true;
        for (size_t k = columns.size(); k-- > 0 && fits;) {
            const Layout& layout = layouts[k];
            const PosStyles& styles = columns[k].styles;
            const int textDots = int(layout.remaining.size()) * characterDots(styles);
            int position = layout.start;
            // With the same sizes, 11666.67 in units 6 to 9 needs 96 dots and ends at 282, so it
            // starts at 186 instead of 191, and the text before it must end by 181.
            if (styles.align == PosAlign::right)
                position = std::min(layout.end, limit) - textDots;
            else if (styles.align == PosAlign::center)
                position = int(std::lround(layout.start + (layout.end - layout.start - textDots) / 2.0));
            fits = position >= 0 && position + textDots <= limit;
            positions[k] = position;
            limit = position - 5;
        }
        // Positions are all settled before any style command is made, so a row that does not fit
        // reaches the wrapping below with _current untouched.
        if (fits) {
            QByteArray line;
            for (size_t i = 0; i < columns.size(); ++i) {
                if (layouts[i].remaining.isEmpty())
                    continue;
                line += absolutePosition(positions[i]);
                PosStyles positioned = columns[i].styles;
                positioned.align = PosAlign::left;
                line += styleCommands(positioned);
                line += bytes({FS, '.'});
                line += encodeText(layouts[i].remaining);
            }
            line.append(LF);
            return line;
        }
    }

    QByteArray result;
    // Lets a row with nothing to print through once, so that it still gives one line feed.
    bool first = true;
    while (true) {
        bool anyLeft = false;
        for (const Layout& layout : layouts)
            anyLeft = anyLeft || (!layout.remaining.isEmpty() && layout.capacity > 0);
        if (!anyLeft && !first)
            break;
        first = false;
        for (size_t i = 0; i < columns.size(); ++i) {
            Layout& layout = layouts[i];
            // A column too narrow for one character is passed over here and in anyLeft; taking 0
            // characters at a time, it would keep the loop running forever.
            if (layout.remaining.isEmpty() || layout.capacity == 0)
                continue;
            // The cut is by character count, not at spaces: 10 characters in a column of 7 print
            // as 7, then 3 on the next line, each part aligned by its own length.
            const QString part = layout.remaining.left(layout.capacity);
            layout.remaining = layout.remaining.mid(part.size());
            const PosStyles& styles = columns[i].styles;
            const int textDots = int(part.size()) * characterDots(styles);
            int position = layout.start;
            if (styles.align == PosAlign::right)
                position = layout.end - textDots;
            else if (styles.align == PosAlign::center)
                position = int(std::lround(layout.start + (layout.end - layout.start - textDots) / 2.0));
            result += absolutePosition(position);
            PosStyles positioned = styles;
            positioned.align = PosAlign::left; // the absolute position does the alignment
            result += styleCommands(positioned);
            result += bytes({FS, '.'});
            result += encodeText(part);
        }
        result.append(LF);
        if (!anyLeft)
            break;
    }
    return result;
}

// Uses the default style, which also switches off bold or enlarged characters left from earlier
// text, so the rule's character count matches the line.
QByteArray EscPosBuilder::hr(QChar character)
{
    return text(QString(charactersPerLine(), character));
}

QByteArray EscPosBuilder::feed(int lines)
{
    // The count is a single byte, so 300 lines become 255; emptyLines has no such ceiling.
    return bytes({ESC, 'd', std::clamp(lines, 0, 255)});
}

QByteArray EscPosBuilder::emptyLines(int lines)
{
    return QByteArray(std::max(0, lines), LF);
}

QByteArray EscPosBuilder::cut()
{
    // The cutter sits beyond the print head, so the line feeds first carry the last printed lines
    // past it.
    return emptyLines(5) + bytes({GS, 'V', 48});
}

QByteArray EscPosBuilder::drawer()
{
    return bytes({ESC, 'p', 48, 51, 48});
}

// The data is stored in the printer first and printed by the last command. The printer stays
// centred afterwards; _current knows it, so the next text restores its own alignment.
QByteArray EscPosBuilder::qrCode(const QString& data, int moduleSize)
{
    const QByteArray payload = encodeText(data);
    // The length also counts the three bytes 49, 80, 48 sent before the data: 300 bytes of data
    // give 303, sent as 47 and 1.
    const int length = int(payload.size()) + 3;
    QByteArray result = alignCommand(PosAlign::center);
    result += bytes({GS, '(', 'k', 3, 0, 49, 67, std::clamp(moduleSize, 1, 16)});
    result += bytes({GS, '(', 'k', 3, 0, 49, 69, 48});
    result += bytes({GS, '(', 'k', length & 0xFF, (length >> 8) & 0xFF, 49, 80, 48});
    result += payload;
    result += bytes({GS, '(', 'k', 3, 0, 49, 81, 48});
    return result;
}

// "{B12345" has 6 symbols, the start included, so 11 * 7 + 13 = 90 modules. Digit pairs are bytes
// from 0 to 99 and cannot be mistaken for "{", which is 123.
int EscPosBuilder::code128Modules(const QByteArray& payload)
{
    // "{" and a letter is one symbol (a code set, a shift or a literal "{"); in code set C each
    // byte is a pair of digits, one symbol too; the first code set is the start symbol.
    int symbols = 0;
    for (qsizetype i = 0; i < payload.size(); ++i) {
        if (payload[i] == '{' && i + 1 < payload.size())
            ++i;
        ++symbols;
    }
    // Start, data and check symbols of 11 modules, and the 13 of the stop.
    return 11 * (symbols + 1) + 13;
}

namespace {

// "{B" then letters and digits, with its trailing run of four digits or more read two to a
// symbol (code set C): the same text for a scanner, a third narrower. Other data as given.
QByteArray withDigitPairs(const QByteArray& payload)
{
    // A later "{" means another code set, a shift or a literal, so the digits after it cannot be
    // assumed to be in code set B.
    if (!payload.startsWith("{B") || payload.indexOf('{', 2) >= 0)
        return payload;
    qsizetype start = payload.size();
    while (start > 2 && payload[start - 1] >= '0' && payload[start - 1] <= '9')
        --start;
    qsizetype digits = payload.size() - start;
    if (digits < 4)
        return payload;
    // An odd run leaves its first digit in code set B: "{B12345" becomes "{B1", "{C", then bytes
    // 23 and 45, which is 79 modules instead of 90.
    if (digits % 2 == 1) {
        ++start;
        --digits;
    }
    // When the digits begin right after the prefix, "{C" replaces "{B" as the start symbol instead
    // of adding a switch.
    QByteArray result = start > 2 ? payload.left(start) + "{C" : QByteArray("{C");
    for (qsizetype i = start; i < payload.size(); i += 2)
        result += char((payload[i] - '0') * 10 + (payload[i + 1] - '0'));
    return result;
}

} // namespace

QByteArray EscPosBuilder::code128(const QString& data, bool* ok)
{
    const QByteArray plain = encodeText(data);
    QByteArray payload;
    int width = 0;
    // A symbol wider than the print area is not printed (or is cut): the widest bars that fit.
    if (!plain.isEmpty() && plain.size() <= 255) {
        const QByteArray paired = withDigitPairs(plain);
        // Bar width outranks form: the paired form at 3 dots is tried before the plain one at 2.
        // On 384 dots, "{B" and 12 digits take 167 modules, 501 dots at 3; paired they take 101,
        // so 303 dots, and fit.
        for (const int bar : {3, 2}) {
            for (const QByteArray& form : {plain, paired}) {
                if (code128Modules(form) * bar <= dotsPerLine()) {
                    payload = form;
                    width = bar;
                    break;
                }
            }
            if (width > 0)
                break;
        }
    }
    if (ok)
        *ok = width > 0;
    if (width == 0)
        return {};
    QByteArray result = alignCommand(PosAlign::center);
    result += bytes({GS, 'w', width});
    result += bytes({GS, 'H', 2});
    // The length is one byte, hence the limit of 255 above; the paired form is never longer than
    // the plain one, so that check covers both.
    result += bytes({GS, 'k', 73, int(payload.size())});
    result += payload;
    return result;
}

// The digits go out as given, with neither their number nor the check digit verified, so the
// caller must pass a valid code.
QByteArray EscPosBuilder::ean13(const QString& digits, int heightDots, bool withDigits)
{
    const QByteArray payload = encodeText(digits);
    QByteArray result = alignCommand(PosAlign::center);
    result += bytes({GS, 'h', std::clamp(heightDots, 1, 255)});
    result += bytes({GS, 'H', withDigits ? 2 : 0});
    result += bytes({GS, 'k', 67, int(payload.size())});
    result += payload;
    return result;
}

// The printer takes widthBytes * heightDots bytes after the header as image data, so packedRows
// must hold exactly that many: 48 bytes by 100 rows is 4800. With fewer, the commands that follow
// would be read as dots.
QByteArray EscPosBuilder::rasterImage(const QByteArray& packedRows, int widthBytes, int heightDots)
{
    QByteArray result = bytes({GS, 'v', '0', 0, widthBytes & 0xFF, (widthBytes >> 8) & 0xFF, heightDots & 0xFF,
                               (heightDots >> 8) & 0xFF});
    result += packedRows;
    return result;
}
