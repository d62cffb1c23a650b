/*
 * Turns Arabic text from reading order into presentation forms in visual order, so that codes
 * drawn from left to right read correctly. Each line is shaped first, while neighbours are still
 * in reading order, then cut into right-to-left, left-to-right and neutral runs. The runs are put
 * in order for the line's base direction, and the contents of right-to-left runs are reversed. The
 * size of a letter's entry in the form table also decides whether it joins its neighbours.
 */
#include "core/utils/arabic_text_shaper.h"

#include <QHash>

#include <algorithm>
#include <array>
#include <vector>

#include "core/hardware/arabic_esc_pos_rasterizer.h"

namespace {

// Base letter first, then its final, initial and medial forms as far as it has them.
const QHash<char32_t, QList<char32_t>>& formTable()
{
    static const QHash<char32_t, QList<char32_t>> table = [] {
        QHash<char32_t, QList<char32_t>> forms;
        // Relies on Unicode placing the forms in the order isolated, final, initial, medial. For
        // beh, 0xFE8F gives 0xFE90, 0xFE91 and 0xFE92. The isolated slot keeps the base letter
        // itself.
        const auto four = [&](char32_t letter, char32_t isolated) {
            forms.insert(letter, {letter, isolated + 1, isolated + 2, isolated + 3});
        };
        const auto two = [&](char32_t letter, char32_t isolated) { forms.insert(letter, {letter, isolated + 1}); };
        forms.insert(0x0621, {0x0621});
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
        // Tatweel looks the same in every position, but needs four entries so that letters on both
        // sides join to it.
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
        return forms;
    }();
    return table;
}

constexpr char32_t kLam = 0x0644;

// Index 0 is the isolated ligature, index 1 the one joined to the preceding letter. A zero tells
// the caller that the code forms no ligature with lam.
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

bool isHarakat(char32_t code)
{
    return code >= 0x064B && code <= 0x065F;
}

// Marks that joining looks through: a letter connects to the next letter even when such marks
// stand between them.
bool isTransparent(char32_t code)
{
    return isHarakat(code) || code == 0x0670 || (code >= 0x06D6 && code <= 0x06ED);
}

bool isDigit(char32_t code)
{
    return (code >= U'0' && code <= U'9') || (code >= 0x0660 && code <= 0x0669) || (code >= 0x06F0 && code <= 0x06F9);
}

bool inArabicBlocks(char32_t code)
{
    return (code >= 0x0600 && code <= 0x06FF) || (code >= 0x0750 && code <= 0x077F) || (code >= 0x08A0 && code <= 0x08FF)
        || (code >= 0xFB50 && code <= 0xFDFF) || (code >= 0xFE70 && code <= 0xFEFF);
}

// Arabic digits are left out because numbers run from left to right. The Arabic comma, semicolon
// and question mark are left out too, so they count as neutral and take their place from the runs
// around them.
bool isStrongRtl(char32_t code)
{
    return inArabicBlocks(code) && !isDigit(code) && !isTransparent(code) && code != 0x060C && code != 0x061B
        && code != 0x061F;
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
    case 0x00AB: return 0x00BB;
    case 0x00BB: return 0x00AB;
    default: return code;
    }
}

// Index of the nearest code that is not a mark, or -1 at the end of the text. With lam, shadda,
// alef, the search forward from lam gives 2. The step must not be 0.
qsizetype neighbour(const QList<char32_t>& codes, qsizetype from, int step)
{
    for (qsizetype i = from + step; i >= 0 && i < codes.size(); i += step)
        if (!isTransparent(codes[i]))
            return i;
    return -1;
}

// Makes the sign open a left-to-right run, so "-5" keeps its minus in front of the digit in a
// right-to-left line.
bool signBeforeDigit(const QList<char32_t>& codes, qsizetype i)
{
    return (codes[i] == U'+' || codes[i] == U'-') && i + 1 < codes.size() && isDigit(codes[i + 1]);
}

QString fromCodes(const QList<char32_t>& codes)
{
    return QString::fromUcs4(codes.constData(), codes.size());
}

} // namespace

// Whether the letter connects to the one after it. Only four-form letters do; a code missing from
// the table yields an empty list and so joins nothing.
bool ArabicTextShaper::_joinsLeft(char32_t codePoint)
{
    return formTable().value(codePoint).size() == 4;
}

bool ArabicTextShaper::_joinsRight(char32_t codePoint)
{
    return formTable().value(codePoint).size() >= 2;
}

// Digits of all three sets count as left-to-right here. The multiplication and division signs
// inside the Latin-1 letter range do not.
bool ArabicTextShaper::_isStrongLtr(char32_t code)
{
    return isDigit(code) || (code >= U'A' && code <= U'Z') || (code >= U'a' && code <= U'z')
        || (code >= 0x00C0 && code <= 0x00FF && code != 0x00D7 && code != 0x00F7);
}

QString ArabicTextShaper::shapeContextualOnly(const QString& text)
{
    if (text.isEmpty() || !ArabicEscPosRasterizer::containsArabic(text))
        return text;
    const QList<char32_t> codes = ArabicEscPosRasterizer::codePoints(text);
    QList<char32_t> shaped;
    shaped.reserve(codes.size());
    for (qsizetype i = 0; i < codes.size(); ++i) {
        const char32_t code = codes[i];
        if (isHarakat(code)) {
            shaped << code;
            continue;
        }
        // Lam and a following alef become one code. Alone they give 0xFEFB; after beh they give
        // 0xFEFC, because beh joins onwards.
        if (code == kLam) {
            const qsizetype next = neighbour(codes, i, +1);
            if (next >= 0 && lamAlef(codes[next])[0] != 0) {
                const qsizetype previous = neighbour(codes, i, -1);
                const bool joined = previous >= 0 && _joinsLeft(codes[previous]);
                shaped << lamAlef(codes[next])[joined ? 1 : 0];
                // Marks found between lam and alef are kept and follow the ligature, since their
                // base letter is now part of it.
                for (qsizetype mark = i + 1; mark < next; ++mark)
                    shaped << codes[mark];
                // Continues after the alef, which the ligature has already used up.
                i = next;
                continue;
            }
        }
        const auto found = formTable().constFind(code);
        if (isTransparent(code) || found == formTable().cend()) {
            shaped << code;
            continue;
        }
        const QList<char32_t>& forms = *found;
        const qsizetype previous = neighbour(codes, i, -1);
        const qsizetype next = neighbour(codes, i, +1);
        // A join needs both sides to agree. Neighbours are read from the unshaped codes, because
        // the table has no entries for presentation forms.
        const bool joinsPrevious = previous >= 0 && _joinsLeft(codes[previous]) && _joinsRight(code);
        const bool joinsNext = next >= 0 && _joinsLeft(code) && _joinsRight(codes[next]);
        // The order of the tests matters: medial needs both joins, so it comes before the two
        // single ones. Three behs in a row become 0xFE91, 0xFE92, 0xFE90.
        if (joinsPrevious && joinsNext && forms.size() == 4)
            shaped << forms[3];
        else if (joinsNext && forms.size() == 4)
            shaped << forms[2];
        else if (joinsPrevious && forms.size() >= 2)
            shaped << forms[1];
        else
            shaped << forms[0];
    }
    return fromCodes(shaped);
}

// Reverses whole clusters, a letter with its marks, so a mark still follows its own letter: beh,
// fatha, teh becomes teh, beh, fatha. Brackets are mirrored because their order is reversed too. A
// mark with no letter before it forms its own cluster.
QList<char32_t> ArabicTextShaper::_reverseRtlClusters(const QList<char32_t>& run)
{
    std::vector<QList<char32_t>> clusters;
    for (const char32_t code : run) {
        if (isTransparent(code) && !clusters.empty())
            clusters.back() << code;
        else
            clusters.push_back({isTransparent(code) ? code : mirror(code)});
    }
    QList<char32_t> visual;
    visual.reserve(run.size());
    for (auto cluster = clusters.rbegin(); cluster != clusters.rend(); ++cluster)
        visual << *cluster;
    return visual;
}

QList<char32_t> ArabicTextShaper::_reverseNeutralRunes(const QList<char32_t>& run)
{
    QList<char32_t> visual;
    visual.reserve(run.size());
    for (auto code = run.crbegin(); code != run.crend(); ++code)
        visual << mirror(*code);
    return visual;
}

QString ArabicTextShaper::_shapeAndReorderLine(const QString& line, std::optional<bool> rtlBase)
{
    if (line.isEmpty() || !ArabicEscPosRasterizer::containsArabic(line))
        return line;
    // Shaping has to come before reordering, as joins depend on reading order. The shaped codes
    // still lie in the Arabic blocks, so the run tests below recognise them.
    const QList<char32_t> codes = ArabicEscPosRasterizer::codePoints(shapeContextualOnly(line));

    bool rightToLeft = false;
    if (rtlBase) {
        rightToLeft = *rtlBase;
    } else {
        // Without a given base, the first strong code decides. Digits are strong, so a line
        // opening with "12" is laid out from left to right even if Arabic follows.
        for (const char32_t code : codes) {
            if (isStrongRtl(code) || _isStrongLtr(code)) {
                rightToLeft = isStrongRtl(code);
                break;
            }
        }
    }

    struct Run {
        _RunType type;
        QList<char32_t> codes;
    };
    std::vector<Run> runs;
    const auto push = [&](Run run) {
        runs.push_back(std::move(run));
        // Folds a neutral run into its neighbours when both have the same direction. Two Arabic
        // words and the space between them become one run and are reversed together; left apart,
        // the words would keep their left-to-right order in a left-to-right line.
        while (runs.size() >= 3) {
            Run& left = runs[runs.size() - 3];
            const Run& middle = runs[runs.size() - 2];
            const Run& right = runs[runs.size() - 1];
            if (middle.type != _RunType::neutral || left.type == _RunType::neutral || left.type != right.type)
                break;
            left.codes << middle.codes << right.codes;
            runs.resize(runs.size() - 2);
        }
    };

    qsizetype i = 0;
    while (i < codes.size()) {
        Run run;
        if (isStrongRtl(codes[i]))
            run.type = _RunType::rtl;
        else if (_isStrongLtr(codes[i]) || signBeforeDigit(codes, i))
            run.type = _RunType::ltr;
        else
            run.type = _RunType::neutral;
        run.codes << codes[i++];
        while (i < codes.size()) {
            const char32_t code = codes[i];
            bool take = false;
            if (run.type == _RunType::rtl) {
                take = isStrongRtl(code) || isTransparent(code);
            } else if (run.type == _RunType::ltr) {
                const bool separator = code == U',' || code == U'-' || code == U'.' || code == U'/' || code == U':'
                                       || code == U'_';
                // A separator stays in the run only if a strong left-to-right code follows:
                // "12/05" is one run, while the full stop ending "12." becomes neutral. The
                // percent sign must directly follow a digit. Reading the code before is valid
                // because the run already holds at least one.
                take = _isStrongLtr(code) || (code == U'%' && isDigit(codes[i - 1]))
                       || (separator && i + 1 < codes.size() && _isStrongLtr(codes[i + 1]));
            } else {
                take = !isStrongRtl(code) && !_isStrongLtr(code) && !signBeforeDigit(codes, i);
            }
            if (!take)
                break;
            run.codes << code;
            ++i;
        }
        push(std::move(run));
    }
    // Only the order of the runs changes here. An Arabic word, a space and "12" become "12",
    // space, word; the contents of each run are handled below.
    if (rightToLeft)
        std::reverse(runs.begin(), runs.end());

    QList<char32_t> visual;
    visual.reserve(codes.size());
    for (const Run& run : runs) {
        // Left-to-right runs are copied unchanged, so numbers and Latin words stay readable.
        // Neutral runs are turned only with a right-to-left base.
        if (run.type == _RunType::rtl)
            visual << _reverseRtlClusters(run.codes);
        else if (run.type == _RunType::neutral && rightToLeft)
            visual << _reverseNeutralRunes(run.codes);
        else
            visual << run.codes;
    }
    return fromCodes(visual);
}

QString ArabicTextShaper::shapeForPdf(const QString& text, std::optional<bool> rtlBase)
{
    if (text.isEmpty() || !ArabicEscPosRasterizer::containsArabic(text))
        return text;
    // Lines are reordered one by one, so no text moves across a line break, and without a given
    // base each line finds its own. Empty lines survive the split and join.
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString& line : lines)
        line = _shapeAndReorderLine(line, rtlBase);
    return lines.join(QLatin1Char('\n'));
}
