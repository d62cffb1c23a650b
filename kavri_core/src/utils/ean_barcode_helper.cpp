/*
 * Computes, checks and draws EAN-13 codes, and restores codes and ticket references that arrived
 * as AZERTY characters. The number functions first reduce their input to ASCII digits with
 * digitsOf, so spaces and dashes in a code do not matter to them. encode accepts any text and
 * falls back on a code generated from the hash of that text. The two decoders share one character
 * table and differ in how they treat letters and separators. getBarcodeCandidates builds on the
 * simpler decoder to list the spellings under which a scanned code may be looked up.
 */
#include "ean_barcode_helper.h"

#include <stdexcept>

#include <QDateTime>
#include <QRegularExpression>

namespace {

// Seven modules for each digit, indexed by the digit, with "1" for a dark module. The three tables
// depend on each other: an R code is the L code with its modules inverted, and a G code is the R
// code read backwards.
const char* const kLCodes[10] = {"0001101", "0011001", "0010011", "0111101", "0100011",
                                 "0110001", "0101111", "0111011", "0110111", "0001011"};
const char* const kGCodes[10] = {"0100111", "0110011", "0011011", "0100001", "0011101",
                                 "0111001", "0000101", "0010001", "0001001", "0010111"};
const char* const kRCodes[10] = {"1110010", "1100110", "1101100", "1000010", "1011100",
                                 "1001110", "1010000", "1000100", "1001000", "1110100"};
// The first digit of a code has no modules of its own: it selects a row here, and the row says
// which table draws each of the next six digits. A first digit of 6 gives LGGGLL, so the second
// digit is drawn from the L table and the third from the G table.
const char* const kParity[10] = {"LLLLLL", "LLGLGG", "LLGGLG", "LLGGGL", "LGLLGG",
                                 "LGGLLG", "LGGGLL", "LGLGLG", "LGLGGL", "LGGLGL"};

// Digit row of the AZERTY layout without Shift, plus the capitals of the accented keys.
QChar azertyDigit(QChar c)
{
    // A null QChar means that the character is not in the table, and callers test for it with
    // isNull.
    switch (c.unicode()) {
    case u'&': return u'1';
    case u'é': case u'É': return u'2';
    case u'"': return u'3';
    case u'\'': return u'4';
    case u'(': return u'5';
    case u'-': return u'6';
    case u'è': case u'È': return u'7';
    case u'_': return u'8';
    case u'ç': case u'Ç': return u'9';
    case u'à': case u'À': return u'0';
    default: return QChar();
    }
}

// "-" and "_" are translated but prove nothing: they are ordinary characters too.
bool isAzertyMarker(QChar c)
{
    return !azertyDigit(c).isNull() && c != u'-' && c != u'_';
}

bool isAsciiLetter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

bool hasAsciiLetter(const QString& t)
{
    for (QChar c : t)
        if (isAsciiLetter(c))
            return true;
    return false;
}

bool hasDigit(const QString& t)
{
    for (QChar c : t)
        if (isAsciiDigit(c))
            return true;
    return false;
}

bool hasMarker(const QString& t)
{
    for (QChar c : t)
        if (isAzertyMarker(c))
            return true;
    return false;
}

QChar translated(QChar c)
{
    const QChar d = azertyDigit(c);
    return d.isNull() ? c : d;
}

// The group does not capture, so the patterns built from it keep their own capture numbers.
const QString kPrefixes = QStringLiteral("(?:TK|POS|FAC|TC|AV)");

} // namespace

QString EanBarcodeHelper::digitsOf(const QString& text)
{
    QString digits;
    for (QChar c : text)
        if (isAsciiDigit(c))
            digits.append(c);
    return digits;
}

qint64 EanBarcodeHelper::stableTextHash(const QString& text)
{
    quint32 hash = 2166136261u;
    for (const char byte : text.toUtf8()) {
        // Going through quint8 keeps a byte of 0x80 or more from being sign-extended, which would
        // change the upper bits of the hash.
        hash ^= static_cast<quint8>(byte);
        hash *= 16777619u;
    }
    return static_cast<qint64>(hash);
}

int EanBarcodeHelper::calculateCheckDigit(const QString& code)
{
    // Only the first twelve digits count; a thirteenth is ignored.
    const QString digits = digitsOf(code);
    if (digits.size() < 12)
        throw std::invalid_argument("Twelve digits required to calculate EAN-13 check digit, got "
                                    + std::to_string(digits.size()));
    // The weights alternate 1, 3 from the left. For 611000000001 the sum is 6 + 3 + 1 + 3 = 13, so
    // the check digit is 7.
    int sum = 0;
    for (int i = 0; i < 12; ++i)
        sum += (digits.at(i).unicode() - u'0') * (i % 2 == 0 ? 1 : 3);
    // A sum that is a multiple of ten must give 0, since 10 would not be a single digit.
    return sum % 10 == 0 ? 0 : 10 - sum % 10;
}

bool EanBarcodeHelper::isValidEan13(const QString& code)
{
    const QString digits = digitsOf(code);
    if (digits.size() != 13)
        return false;
    try {
        return calculateCheckDigit(digits.left(12)) == digits.at(12).unicode() - u'0';
    } catch (const std::exception&) {
        return false;
    }
}

QString EanBarcodeHelper::generateValidEan13(qint64 seed)
{
    return generateValidEan13(QStringLiteral("611"), seed);
}

QString EanBarcodeHelper::generateValidEan13(const QString& prefix, std::optional<qint64> seed)
{
    // A short prefix is filled on the left with 6 and a long one is cut: "61" becomes "661" and
    // "6119" becomes "611".
    const QString head = digitsOf(prefix).rightJustified(3, u'6').left(3);
    quint64 number = 0;
    // The sign is dropped in unsigned arithmetic, because negating the smallest qint64 as a signed
    // value would overflow. Seeds 5 and -5 therefore give the same code.
    if (seed)
        number = *seed < 0 ? 0ull - static_cast<quint64>(*seed) : static_cast<quint64>(*seed);
    else
        number = static_cast<quint64>(QDateTime::currentMSecsSinceEpoch() % 1000000000LL);
    QString body = QString::number(number).rightJustified(9, u'0');
    // Only the last nine digits are kept, so seeds whose magnitudes are equal modulo 10^9 give the
    // same code: 4294967295 leaves 294967295.
    if (body.size() > 9)
        body = body.right(9);
    const QString twelve = head + body;
    return twelve + QString::number(calculateCheckDigit(twelve));
}

Ean13Pattern EanBarcodeHelper::encode(const QString& code)
{
    // Twelve digits are completed with their check digit and thirteen are drawn as given. With any
    // other count the whole text is hashed, so the same text yields the same bars each time.
    QString digits = digitsOf(code);
    if (digits.size() == 12)
        digits += QString::number(calculateCheckDigit(digits));
    else if (digits.size() != 13)
        digits = generateValidEan13(QStringLiteral("611"), stableTextHash(code));

    // Both strings must grow by the same length at each step, because the last loop reads them
    // with one index. The total is 3 + 42 + 5 + 42 + 3 = 95.
    QString modules = QStringLiteral("101");
    QString guardMask = QStringLiteral("111");
    const char* parity = kParity[digits.at(0).unicode() - u'0'];
    for (int i = 1; i <= 6; ++i) {
        const int d = digits.at(i).unicode() - u'0';
        modules += QLatin1String(parity[i - 1] == 'L' ? kLCodes[d] : kGCodes[d]);
        guardMask += QStringLiteral("0000000");
    }
    modules += QStringLiteral("01010");
    guardMask += QStringLiteral("11111");
    for (int i = 7; i <= 12; ++i) {
        modules += QLatin1String(kRCodes[digits.at(i).unicode() - u'0']);
        guardMask += QStringLiteral("0000000");
    }
    modules += QStringLiteral("101");
    guardMask += QStringLiteral("111");

    Ean13Pattern pattern;
    for (int i = 0; i < modules.size(); ++i) {
        pattern.bars.append(modules.at(i) == u'1');
        pattern.guards.append(guardMask.at(i) == u'1');
    }
    return pattern;
}

QString EanBarcodeHelper::formatEan13(const QString& code)
{
    // 6110000000017 is shown as "6 110000 000017"; text without exactly thirteen digits comes back
    // unchanged.
    const QString digits = digitsOf(code);
    if (digits.size() != 13)
        return code;
    return digits.left(1) + u' ' + digits.mid(1, 6) + u' ' + digits.mid(7, 6);
}

QString EanBarcodeHelper::decodeAzertyBarcode(const QString& input)
{
    const QString t = input.trimmed();
    if (t.isEmpty() || hasAsciiLetter(t))
        return input;
    // Digits without a marker mean that the text was typed correctly, so "12-34" keeps its dash,
    // while "12&4" goes on to become "1214".
    if (hasDigit(t) && !hasMarker(t))
        return input;
    // The untrimmed input is translated, so outer spaces survive and the length does not change.
    QString out = input;
    for (QChar& c : out)
        c = translated(c);
    return out;
}

bool EanBarcodeHelper::hasAzertyCharacters(const QString& input)
{
    return decodeAzertyBarcode(input) != input;
}

QString EanBarcodeHelper::decodeAzertyTicketOrBarcode(const QString& input)
{
    if (input.isEmpty())
        return input;
    QString t = input.trimmed();

    static const QRegularExpression reference(kPrefixes + QStringLiteral("[-)°0-9&éÉ\"'(èÈ_çÇàÀ]{4,}"),
                                              QRegularExpression::CaseInsensitiveOption);
    // When several references were typed one after another, the last one wins:
    // "TK-2024-00001TK-2024-00002" is cut to "TK-2024-00002". A single match leaves the text
    // whole.
    qsizetype lastStart = -1;
    int matches = 0;
    for (auto it = reference.globalMatch(t); it.hasNext();) {
        lastStart = it.next().capturedStart();
        ++matches;
    }
    if (matches >= 2)
        t = t.mid(lastStart);

    if (!hasAsciiLetter(t))
        return decodeAzertyBarcode(t);

    // Here the digits are right and only the separators need repair: "TK)2024)00001" becomes
    // "TK-2024-00001".
    if (hasDigit(t) && !hasMarker(t)) {
        t.replace(u')', u'-');
        t.replace(u'°', u'-');
        return t;
    }

    // A ")" or "°" shows how the separator was typed, so a "-" in the same text can only be the
    // digit 6 and is translated with the rest.
    if (t.contains(u')') || t.contains(u'°')) {
        for (QChar& c : t)
            c = (c == u')' || c == u'°') ? QChar(u'-') : translated(c);
        return t;
    }

    // "-" is either a real separator or the AZERTY "6": keep it after a letter and where the
    // second separator of PREFIX-YYYY-NNNNN stands.
    static const QRegularExpression startsWithPrefix(QStringLiteral("^") + kPrefixes + QStringLiteral("-"),
                                                     QRegularExpression::CaseInsensitiveOption);
    // After the prefix and its dash, at index e, come four year characters, the separator and at
    // least five more, hence e + 10. In "TK-éàé'-àààà&" e is 3 and the dash at 7 is kept, which
    // gives "TK-2024-00001".
    qsizetype secondSeparator = -1;
    const QRegularExpressionMatch start = startsWithPrefix.match(t);
    if (start.hasMatch()) {
        const qsizetype e = start.capturedEnd();
        if (t.size() >= e + 10 && t.at(e + 4) == u'-')
            secondSeparator = e + 4;
    }
    QString out = t;
    for (qsizetype i = 0; i < t.size(); ++i) {
        const QChar c = t.at(i);
        if (c == u'-' && ((i > 0 && isAsciiLetter(t.at(i - 1))) || i == secondSeparator))
            continue;
        out[i] = translated(c);
    }
    // A reference with nine digits in a row gets its second separator back: "TK-202400001" becomes
    // "TK-2024-00001".
    static const QRegularExpression nineDigits(QStringLiteral("^(") + kPrefixes + QStringLiteral("-)([0-9]{4})([0-9]{5})$"),
                                               QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch regroup = nineDigits.match(out);
    if (regroup.hasMatch())
        out = regroup.captured(1) + regroup.captured(2) + u'-' + regroup.captured(3);
    return out;
}

QStringList EanBarcodeHelper::getBarcodeCandidates(const QString& input)
{
    const QString trimmed = input.trimmed();
    QStringList result;
    if (trimmed.isEmpty())
        return result;
    // Candidates keep the order in which they are first added, without duplicates.
    auto add = [&result](const QString& candidate) {
        if (!result.contains(candidate))
            result.append(candidate);
    };
    // The ASCII white space a scanner or a keyboard can leave inside a code (what \s matches
    // without Unicode properties), removed by hand: this runs on every scan and a regular
    // expression's match machinery costs more than the lookup itself when its code is cold.
    QString compact = trimmed;
    compact.removeIf([](QChar c) { return c == u' ' || (c.unicode() >= 9 && c.unicode() <= 13); });
    add(trimmed);
    add(compact);
    add(decodeAzertyBarcode(trimmed));
    add(decodeAzertyBarcode(compact));
    // The loop runs over a copy because add appends to result, which would otherwise change while
    // it is being walked.
    const QStringList base = result;
    for (const QString& text : base) {
        const QString digits = digitsOf(text);
        // A twelve-digit UPC-A code and the EAN-13 code with a 0 in front name the same article,
        // so each form also offers the other.
        if (digits.size() == 12)
            add(QStringLiteral("0") + digits);
        else if (digits.size() == 13 && digits.startsWith(u'0'))
            add(digits.mid(1));
    }
    return result;
}
