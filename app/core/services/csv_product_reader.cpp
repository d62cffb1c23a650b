/*
 * Turns the bytes of a CSV file into text, and the text into headers, rows and a proposed column
 * mapping. decodeBytes chooses the encoding; parseCsvContent then drops the byte order mark,
 * detects the delimiter, splits the rows, discards blank ones and takes the first one left as the
 * header. autoMapHeaders compares the normalised headers with the synonyms of each field. The
 * functions share no changing state, so each depends only on its arguments.
 */
#include "core/services/csv_product_reader.h"

#include <QSet>
#include <QStringDecoder>

namespace {

const QChar kBom(0xFEFF);
const QChar kTab(u'\t');

// decodeBytes keeps the mark as a character (ConvertInitialBom), so it has to be removed here or
// it would stay at the start of the first header.
QString withoutBom(const QString& content)
{
    return content.startsWith(kBom) ? content.mid(1) : content;
}

// A doubled quote flips the state twice and so changes nothing. In "a;b";c only the second
// semicolon is counted.
int countOutsideQuotes(const QString& line, QChar wanted)
{
    bool inside = false;
    int count = 0;
    for (const QChar c : line) {
        if (c == u'"')
            inside = !inside;
        else if (!inside && c == wanted)
            ++count;
    }
    return count;
}

bool isBlankRow(const QStringList& row)
{
    for (const QString& cell : row)
        if (!cell.trimmed().isEmpty())
            return false;
    return true;
}

} // namespace

// Tries the strict encodings first: UTF-16 when its mark is present, then UTF-8. The single-byte
// reading accepts any bytes, so it can only come last.
QString CsvProductReader::decodeBytes(const QByteArray& bytes)
{
    const auto startsWith = [&bytes](char first, char second) {
        return bytes.size() >= 2 && bytes.at(0) == first && bytes.at(1) == second;
    };
    // The spreadsheet's "Unicode text" export, the usual way Arabic names leave it: read as
    // single bytes it gives names full of NUL characters.
    const bool utf16le = startsWith('\xFF', '\xFE');
    if (utf16le || startsWith('\xFE', '\xFF')) {
        QStringDecoder utf16(utf16le ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE,
                             QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
        // The conversion happens when the result is stored in a QString, so hasError means
        // something only after this line. Being stateless, the decoder also reports a sequence cut
        // short at the end, such as an odd last byte.
        const QString text = utf16.decode(bytes);
        if (!utf16.hasError())
            return text;
    }
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    const QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    return fromWindows1252(bytes);
}

QString CsvProductReader::fromWindows1252(const QByteArray& bytes)
{
    // Bytes 80 to 9F are control characters in Latin-1, never text; the spreadsheets of the
    // shop's PC write there the apostrophe of "d'orange", the euro sign, the "oe" of "boeuf"...
    // The five bytes Windows-1252 leaves unassigned keep their Latin-1 reading.
    static const char16_t high[32] = {
        0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
        0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
    };
    // Latin-1 gives each byte the character of the same number, so the loop can test the original
    // byte value and use it, less 0x80, as the table index.
    QString text = QString::fromLatin1(bytes);
    for (QChar& c : text)
        if (c.unicode() >= 0x80 && c.unicode() <= 0x9F)
            c = QChar(high[c.unicode() - 0x80]);
    return text;
}

// Judges by the first line that is not blank. A tab must beat both others, a comma must beat the
// semicolon but wins a tie with the tab, and anything else gives the semicolon: one semicolon and
// one comma give the semicolon, as does a line with no separator.
QString CsvProductReader::detectDelimiter(const QString& content)
{
    const QString text = withoutBom(content);
    QString sample;
    bool found = false;
    for (const QStringView line : QStringView(text).split(u'\n')) {
        const QStringView untrimmed = line.endsWith(u'\r') ? line.chopped(1) : line;
        if (!untrimmed.trimmed().isEmpty()) {
            sample = untrimmed.toString();
            found = true;
            break;
        }
    }
    if (!found)
        return QStringLiteral(";");
    const int s = countOutsideQuotes(sample, u';');
    const int c = countOutsideQuotes(sample, u',');
    const int t = countOutsideQuotes(sample, kTab);
    if (t > s && t > c)
        return QString(kTab);
    if (c > s && c >= t)
        return QStringLiteral(",");
    return QStringLiteral(";");
}

// Reads one character at a time; inside quotes, separators and line breaks are ordinary text, so a
// cell may span several lines. Only the first character of the delimiter counts.
QList<QStringList> CsvProductReader::parseDelimitedRows(const QString& content, const QString& delimiter)
{
    const QChar separator = delimiter.isEmpty() ? QChar(u';') : delimiter.at(0);
    QList<QStringList> rows;
    QStringList row;
    QString cell;
    bool inQuotes = false;
    const qsizetype size = content.size();
    const auto endRow = [&] {
        row.append(cell);
        rows.append(row);
        row = QStringList();
        cell.clear();
    };
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = content.at(i);
        if (inQuotes) {
            if (c == u'"') {
                // Two quotes in a row inside a quoted cell stand for one: "5"" pipe" is read as 5"
                // pipe. The second is stepped over so that it does not close the cell.
                if (i + 1 < size && content.at(i + 1) == u'"') {
                    cell.append(u'"');
                    ++i;
                } else {
                    inQuotes = false;
                }
            } else {
                cell.append(c);
            }
        } else if (c == u'"') {
            inQuotes = true;
        } else if (c == separator) {
            row.append(cell);
            cell.clear();
        } else if (c == u'\r') {
            // CR LF is one line end; without this step the LF would add a row holding a single
            // empty cell.
            if (i + 1 < size && content.at(i + 1) == u'\n')
                ++i;
            endRow();
        } else if (c == u'\n') {
            endRow();
        } else {
            cell.append(c);
        }
    }
    // Keeps a last line that has no line break. After a final line break both are empty, so no
    // extra row appears.
    if (!cell.isEmpty() || !row.isEmpty()) {
        row.append(cell);
        rows.append(row);
    }
    return rows;
}

ParsedCsvData CsvProductReader::parseCsvContent(const QString& content)
{
    const QString text = withoutBom(content);
    ParsedCsvData parsed;
    parsed.delimiter = detectDelimiter(text);
    QList<QStringList> kept;
    // Blank rows go before the header is chosen, so empty lines at the top do not become the
    // header. Positions in the result therefore count kept rows, not lines of the file.
    for (QStringList& row : parseDelimitedRows(text, parsed.delimiter))
        if (!isBlankRow(row))
            kept.append(std::move(row));
    if (kept.isEmpty())
        return parsed;
    for (const QString& cell : kept.first())
        parsed.headers.append(cell.trimmed());
    parsed.rows = kept.mid(1);
    parsed.mapping = autoMapHeaders(parsed.headers);
    return parsed;
}

QString CsvProductReader::normalizeHeaderKey(const QString& header)
{
    static const QList<QPair<QChar, QChar>> folds = {
        { QChar(0xE9), u'e' }, { QChar(0xE8), u'e' }, { QChar(0xEA), u'e' }, { QChar(0xEB), u'e' },
        { QChar(0xE0), u'a' }, { QChar(0xE2), u'a' }, { QChar(0xF4), u'o' }, { QChar(0xEE), u'i' },
        { QChar(0xEF), u'i' }, { QChar(0xF9), u'u' }, { QChar(0xFB), u'u' }, { QChar(0xE7), u'c' },
    };
    // Lower case comes first because the folds list only small letters.
    QString text = header.trimmed().toLower();
    for (const auto& [accented, plain] : folds)
        text.replace(accented, plain);
    // A run of other characters becomes one underscore, written only once a kept character
    // follows, so none starts or ends the key: " Prix d'achat (HT) " gives prix_d_achat_ht. A
    // header without Latin letters or digits gives an empty key.
    QString key;
    bool pendingSeparator = false;
    for (const QChar c : text) {
        const bool kept = (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9');
        if (kept) {
            if (pendingSeparator && !key.isEmpty())
                key.append(u'_');
            pendingSeparator = false;
            key.append(c);
        } else {
            pendingSeparator = true;
        }
    }
    return key;
}

CsvColumnMapping CsvProductReader::autoMapHeaders(const QStringList& headers)
{
    CsvColumnMapping mapping;
    for (const CsvProductField field : kCsvProductFields)
        mapping.insert(field, std::nullopt);
    QStringList keys;
    for (const QString& header : headers)
        keys.append(normalizeHeaderKey(header));
    QSet<int> taken;
    // Exact matches for all the fields come before partial ones. Otherwise ref, which comes
    // earlier and has the synonym "code", would take a "Code pack" column from packBarcode.
    for (const CsvProductField field : kCsvProductFields) {
        const QStringList& synonyms = csvProductFieldSynonyms(field);
        for (int column = 0; column < keys.size(); ++column) {
            if (!taken.contains(column) && synonyms.contains(keys.at(column))) {
                mapping[field] = column;
                taken.insert(column);
                break;
            }
        }
    }
    for (const CsvProductField field : kCsvProductFields) {
        // Tests whether a column is set, not its number, so column 0 counts as mapped.
        if (mapping.value(field))
            continue;
        const QStringList& synonyms = csvProductFieldSynonyms(field);
        // The break below leaves only the synonym loop; the condition here stops the search at the
        // first column that fits. "Stock magasin" becomes stock_magasin, which contains "stock"
        // and goes to stockReel.
        for (int column = 0; column < keys.size() && !mapping.value(field); ++column) {
            const QString& key = keys.at(column);
            if (taken.contains(column) || key.isEmpty())
                continue;
            for (const QString& synonym : synonyms) {
                if (synonym.size() >= 3 && key.contains(synonym)) {
                    mapping[field] = column;
                    taken.insert(column);
                    break;
                }
            }
        }
    }
    return mapping;
}
