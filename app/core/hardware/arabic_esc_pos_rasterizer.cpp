/*
 * Draws receipt text, Arabic included, as monochrome ESC/POS raster images. A line is first looked
 * up in a cache, then drawn by Qt's text engine on a private thread pool within a time limit, and
 * failing that with a built-in 8 by 10 bitmap font. Both ways fill an array of one byte per dot,
 * which a single encoder packs into printer bytes; images take the same path. The font state and
 * the cache are shared between threads, each behind its own mutex.
 */
#include "core/hardware/arabic_esc_pos_rasterizer.h"

#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHash>
#include <QMutex>
#include <QPainter>
#include <QRegularExpression>
#include <QTextLayout>
#include <QThreadPool>

#include <algorithm>
#include <bit>
#include <chrono>
#include <cmath>
#include <future>
#include <memory>
#include <mutex>

#include "core/hardware/arabic_bitmap_font.h"

namespace {

constexpr int kTextEngineLimitMs = 800;
// Luminance from 0 to 255; text pixels darker than this become ink.
constexpr int kTextThreshold = 170;
// Counted in rendered lines, not bytes. A full cache is emptied whole before the next insert.
constexpr qsizetype kCacheCapacity = 512;

// Debian's fonts-noto-core.
const char* const kFontFiles[] = {
    "/usr/share/fonts/truetype/noto/NotoSansArabic-Regular.ttf",
    "/usr/share/fonts/truetype/noto/NotoSansArabic-Bold.ttf",
};

// The mutex guards both other fields. The family stays empty when no font file could be loaded,
// and receiptFontFamily then uses Qt's default.
struct FontState {
    QMutex mutex;
    bool attempted = false;
    QString family;
};

FontState& fontState()
{
    static FontState state;
    return state;
}

struct RenderCache {
    QMutex mutex;
    QHash<QString, QByteArray> lines;
};

RenderCache& renderCache()
{
    static RenderCache cache;
    return cache;
}

// Rendering waits on a pool of its own: a document built on a worker of the global pool must
// not wait on a task queued behind itself.
QThreadPool& renderPool()
{
    static QThreadPool pool;
    // The initialiser of a function-level static runs exactly once, even with several threads
    // calling, so the pool is configured before its first use.
    static const bool configured = [] {
        pool.setMaxThreadCount(2);
        pool.setExpiryTimeout(30000);
        return true;
    }();
    Q_UNUSED(configured);
    return pool;
}

// Blends the pixel onto white paper: a fully transparent one gives 255 whatever its colour. Black
// at alpha 51 gives about 204, which is above the text threshold and prints nothing.
int luminanceOverWhite(QRgb pixel)
{
    const double alpha = qAlpha(pixel) / 255.0;
    const double luminance = 0.299 * qRed(pixel) + 0.587 * qGreen(pixel) + 0.114 * qBlue(pixel);
    return int(luminance * alpha + 255.0 * (1.0 - alpha));
}

// Gives the plain letter for an accented one, or a hyphen for a dash, and 0 when there is no
// substitute, which callers test as false.
char32_t foldLatin(char32_t code)
{
    static const QHash<char32_t, char32_t> folds = [] {
        QHash<char32_t, char32_t> map;
        const auto add = [&](const char16_t* letters, char32_t plain) {
            for (const char16_t* p = letters; *p; ++p)
                map.insert(*p, plain);
        };
        add(u"\u00C0\u00C1\u00C2\u00C4", U'A');
        add(u"\u00C7", U'C');
        add(u"\u00C8\u00C9\u00CA\u00CB", U'E');
        add(u"\u00CE\u00CF", U'I');
        add(u"\u00D4\u00D6", U'O');
        add(u"\u00D9\u00DB\u00DC", U'U');
        add(u"\u00E0\u00E1\u00E2\u00E4", U'a');
        add(u"\u00E7", U'c');
        add(u"\u00E8\u00E9\u00EA\u00EB", U'e');
        add(u"\u00EE\u00EF", U'i');
        add(u"\u00F4\u00F6", U'o');
        add(u"\u00F9\u00FB\u00FC", U'u');
        add(u"\u2013\u2014", U'-');
        return map;
    }();
    return folds.value(code, 0);
}

// Presentation form -> (base letter, slot 0 isolated, 1 final, 2 initial, 3 medial).
const QHash<char32_t, std::pair<char32_t, int>>& presentationToBase()
{
    // Built on first use by shaping each letter in four contexts, then only read.
    static const QHash<char32_t, std::pair<char32_t, int>> lookup = [] {
        QHash<char32_t, std::pair<char32_t, int>> map;
        const char32_t letters[] = {0x0621, 0x0622, 0x0623, 0x0624, 0x0625, 0x0626, 0x0627, 0x0628, 0x0629, 0x062A,
                                    0x062B, 0x062C, 0x062D, 0x062E, 0x062F, 0x0630, 0x0631, 0x0632, 0x0633, 0x0634,
                                    0x0635, 0x0636, 0x0637, 0x0638, 0x0639, 0x063A, 0x0640, 0x0641, 0x0642, 0x0643,
                                    0x0644, 0x0645, 0x0646, 0x0647, 0x0648, 0x0649, 0x064A, 0x067E, 0x0686, 0x0698,
                                    0x06A4, 0x06AD, 0x06AF};
        for (const char32_t letter : letters) {
            // Each slot's form is what shaping gives for that joining context; shaping a
            // tatweel-framed letter yields them without a second copy of the form table.
            const QString isolated = ArabicEscPosRasterizer::shapeArabicLogical(QString::fromUcs4(&letter, 1));
            // The tatweel joins on both sides, so placing it before or after a letter brings out
            // the joined forms.
            const char32_t tatweel = 0x0640;
            const char32_t finalContext[] = {tatweel, letter};
            const char32_t initialContext[] = {letter, tatweel};
            const char32_t medialContext[] = {tatweel, letter, tatweel};
            const QList<char32_t> forms[] = {
                ArabicEscPosRasterizer::codePoints(isolated),
                ArabicEscPosRasterizer::codePoints(ArabicEscPosRasterizer::shapeArabicLogical(QString::fromUcs4(finalContext, 2))),
                ArabicEscPosRasterizer::codePoints(ArabicEscPosRasterizer::shapeArabicLogical(QString::fromUcs4(initialContext, 2))),
                ArabicEscPosRasterizer::codePoints(ArabicEscPosRasterizer::shapeArabicLogical(QString::fromUcs4(medialContext, 3))),
            };
            // Index of the letter within each shaped string: a leading tatweel pushes it to 1 in
            // the final and medial contexts.
            const qsizetype positions[] = {0, 1, 0, 1};
            for (int slot = 0; slot < 4; ++slot) {
                // Gives 0 when the shaped text is too short, which the test below rejects.
                const char32_t form = forms[slot].value(positions[slot]);
                // A letter that cannot join on a side has no form for that slot, so shaping's
                // answer there must not be recorded.
                const bool filled = slot == 0 || (slot == 1 && ArabicEscPosRasterizer::_canConnectRight(letter))
                                    || (slot == 2 && ArabicEscPosRasterizer::_canConnectLeft(letter))
                                    || (slot == 3 && ArabicEscPosRasterizer::_canConnectLeft(letter)
                                        && ArabicEscPosRasterizer::_canConnectRight(letter));
                // A form equal to the letter means shaping left it alone. The tatweel is let
                // through because it is its own form. Where slots share a form, insert replaces,
                // so the last slot wins.
                if (filled && form != 0 && (form != letter || letter == tatweel))
                    map.insert(form, {letter, slot});
            }
        }
        return map;
    }();
    return lookup;
}

// Each input that affects the drawing is in the key. Width 576, right-aligned and bold gives
// "576rb--t|" and then the text; as the text comes last, its content cannot be mistaken for a
// flag.
QString cacheKey(const QString& text, int width, bool rightAlign, bool bold, bool centred, bool doubleHeight, bool bitmap)
{
    return QString::number(width) + QLatin1Char(rightAlign ? 'r' : '-') + QLatin1Char(bold ? 'b' : '-')
           + QLatin1Char(centred ? 'c' : '-') + QLatin1Char(doubleHeight ? 'h' : '-') + QLatin1Char(bitmap ? 'm' : 't')
           + QLatin1Char('|') + text;
}

} // namespace

bool ArabicEscPosRasterizer::_isTestEnvironment()
{
    // Only the presence of the variable counts, not its value. It restricts rendering to the
    // bitmap font.
    return qEnvironmentVariableIsSet("KAVRI_TEST_RUN");
}

void ArabicEscPosRasterizer::_ensureArabicFontLoaded()
{
    FontState& state = fontState();
    QMutexLocker lock(&state.mutex);
    if (state.attempted)
        return;
    // Fonts can only be registered once the GUI application exists; until then nothing is
    // marked, so the first rendering afterwards registers them.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return;
    // Set before loading, so files that are absent or fail to load are not tried again on each
    // line.
    state.attempted = true;
    for (const char* path : kFontFiles) {
        if (!QFile::exists(QString::fromLatin1(path)))
            continue;
        const int id = QFontDatabase::addApplicationFont(QString::fromLatin1(path));
        // Both files are registered, but the family name comes from the first one that loads.
        if (id >= 0 && state.family.isEmpty())
            state.family = QFontDatabase::applicationFontFamilies(id).value(0);
    }
}

QString ArabicEscPosRasterizer::receiptFontFamily()
{
    // Must come before the lock: the call takes the same mutex, which is not recursive, and would
    // deadlock if it were already held.
    _ensureArabicFontLoaded();
    FontState& state = fontState();
    QMutexLocker lock(&state.mutex);
    return state.family.isEmpty() ? QFont().defaultFamily() : state.family;
}

void ArabicEscPosRasterizer::clearRenderCache()
{
    RenderCache& cache = renderCache();
    QMutexLocker lock(&cache.mutex);
    cache.lines.clear();
}

// Blank text gives an empty array. Otherwise the result comes from the cache, the text engine or
// the bitmap font, in that order.
QByteArray ArabicEscPosRasterizer::renderArabicTextToEscPosRaster(const QString& text, int widthDots, bool rightAlign,
                                                                  bool bold, bool centerAlign, bool doubleHeight)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return {};
    // Clamped before the key is built, so widths 640 and 1000 share one cache entry.
    const int width = std::clamp(widthDots, 128, 640);
    const bool bitmapOnly = _isTestEnvironment();
    const QString key = cacheKey(trimmed, width, rightAlign, bold, centerAlign, doubleHeight, bitmapOnly);
    {
        // The lock covers only the lookup, so a slow rendering does not block other threads. Two
        // threads may then draw the same line, and the later insert replaces the earlier.
        RenderCache& cache = renderCache();
        QMutexLocker lock(&cache.mutex);
        const auto found = cache.lines.constFind(key);
        if (found != cache.lines.cend())
            return *found;
    }

    QByteArray result;
    bool fromTextEngine = false;
    if (!bitmapOnly) {
        // Shared because the task may outlive this call after a timeout. A std::promise cannot be
        // copied either, while the pool's std::function needs a copyable callable.
        auto promise = std::make_shared<std::promise<QByteArray>>();
        std::future<QByteArray> rendering = promise->get_future();
        const double fontSize = doubleHeight ? 32.4 : 24.0;
        // Everything is captured by value, since this function may have returned by the time the
        // task runs.
        renderPool().start([promise, trimmed, bold, centerAlign, width, rightAlign, fontSize] {
            promise->set_value(_renderWithTextEngine(trimmed, bold, centerAlign, width, rightAlign, fontSize));
        });
        // A rendering that finishes after the limit is dropped with its promise.
        if (rendering.wait_for(std::chrono::milliseconds(kTextEngineLimitMs)) == std::future_status::ready) {
            QByteArray drawn = rendering.get();
            // A drawing without a single dot counts as a failure and leads to the bitmap font.
            if (!drawn.isEmpty() && countInkDotsInRasterBytes(drawn) > 0) {
                result = std::move(drawn);
                fromTextEngine = true;
            }
        }
    }
    if (!fromTextEngine)
        result = renderTextRasterBytes(trimmed, bold, centerAlign, width, rightAlign, doubleHeight ? 3 : 2);

    // A bitmap fallback forced by a slow engine is not kept: the next receipt tries again.
    if (fromTextEngine || bitmapOnly) {
        RenderCache& cache = renderCache();
        QMutexLocker lock(&cache.mutex);
        if (cache.lines.size() >= kCacheCapacity)
            cache.lines.clear();
        cache.lines.insert(key, result);
    }
    return result;
}

// Runs on a pool thread. An empty result makes the caller fall back on the bitmap font.
QByteArray ArabicEscPosRasterizer::_renderWithTextEngine(const QString& text, bool bold, bool centred, int widthDots,
                                                         bool rightAlign, double fontSize)
{
    const int width = std::clamp(widthDots, 128, 640);
    QFont font(receiptFontFamily());
    font.setPixelSize(std::max(1, int(std::lround(fontSize))));
    font.setWeight(bold ? QFont::Bold : QFont::Medium);

    QTextOption option;
    const Qt::Alignment horizontal = centred ? Qt::AlignHCenter : rightAlign ? Qt::AlignRight : Qt::AlignLeft;
    // Without AlignAbsolute Qt swaps left and right for right-to-left text, and a right-aligned
    // Arabic line would land on the left.
    option.setAlignment(horizontal | Qt::AlignAbsolute);
    option.setTextDirection(containsArabic(text) ? Qt::RightToLeft : Qt::LeftToRight);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);

    QString paragraph = text;
    // QTextLayout handles a single paragraph, in which a line separator forces a break.
    paragraph.replace(QLatin1Char('\n'), QChar(QChar::LineSeparator));
    QTextLayout layout(paragraph, font);
    layout.setTextOption(option);
    // Leaves 4 dots free on each side, matching the offset at which the layout is drawn.
    const qreal lineWidth = std::clamp(width - 8, 64, 640);
    // A fixed pitch, 30 dots for size 24, keeps lines evenly spaced whatever height the font
    // reports; each line is centred within it.
    const qreal lineHeight = fontSize * 1.25;
    qreal y = 0;
    layout.beginLayout();
    while (true) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(lineWidth);
        line.setPosition(QPointF(0, y + (lineHeight - line.height()) / 2.0));
        y += lineHeight;
    }
    layout.endLayout();

    // Two lines of size 24 give 60 + 8 = 68 dots. What lies beyond 1200 is not drawn.
    const int height = std::clamp(int(std::ceil(y)) + 8, 16, 1200);
    QImage image(width, height, QImage::Format_ARGB32);
    if (image.isNull())
        return {};
    image.fill(Qt::white);
    {
        // The block ends the painter before the pixels are read.
        QPainter painter(&image);
        painter.setPen(Qt::black);
        layout.draw(&painter, QPointF(4, 4));
    }
    QByteArray dots(qsizetype(width) * height, '\0');
    for (int row = 0; row < height; ++row) {
        const auto* pixels = reinterpret_cast<const QRgb*>(image.constScanLine(row));
        for (int x = 0; x < width; ++x)
            if (luminanceOverWhite(pixels[x]) < kTextThreshold)
                dots[qsizetype(row) * width + x] = 1;
    }
    return encodeMonochromeRasterEscPos(dots, width, height);
}

// Wraps, shapes and draws text with the bitmap font, each font dot becoming a square of scale by
// scale dots. It needs neither the GUI application nor the font files.
QByteArray ArabicEscPosRasterizer::renderTextRasterBytes(const QString& text, bool bold, bool centred, int widthDots,
                                                         bool rightAlign, int scale)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return {};
    const int width = std::clamp(widthDots, 128, 640);
    const int s = std::clamp(scale, 1, 4);
    // Eight glyph columns and one blank column, enlarged by the scale.
    const int cell = 9 * s;
    // At width 576 and scale 2 this is 568 / 18 = 31 characters.
    const int perLine = std::clamp((width - 8) / cell, 8, 80);

    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    QStringList lines;
    for (const QString& rawPart : trimmed.split(QLatin1Char('\n'))) {
        const QString part = rawPart.trimmed();
        if (part.isEmpty())
            continue;
        // Lengths are counted in code points, because a character outside the basic plane takes
        // two QChars but one cell.
        if (codePoints(part).size() <= perLine) {
            lines << part;
            continue;
        }
        QString current;
        qsizetype currentLength = 0;
        for (const QString& word : part.split(blanks, Qt::SkipEmptyParts)) {
            const qsizetype length = codePoints(word).size();
            // Greedy wrapping, with 1 added for the joining space. Line length is kept in
            // currentLength so the line need not be recounted for each word.
            if (currentLength > 0 && currentLength + 1 + length <= perLine) {
                current += QLatin1Char(' ') + word;
                currentLength += 1 + length;
            } else {
                if (currentLength > 0)
                    lines << current;
                // A word longer than a line gets a line of its own, which is cut to perLine when
                // drawn.
                current = word;
                currentLength = length;
            }
        }
        if (currentLength > 0)
            lines << current;
    }
    if (lines.isEmpty())
        return {};

    // Thirteen rows per line, ten for the glyph and three blank: two lines at scale 2 take 52 + 8
    // = 60 dots.
    const int height = 13 * s * int(lines.size()) + 8;
    QByteArray dots(qsizetype(width) * height, '\0');
    for (int i = 0; i < lines.size(); ++i) {
        // Wrapping works on the unshaped text; each finished line is shaped on its own, just
        // before drawing.
        QList<char32_t> codes = codePoints(shapeArabicForReceipt(lines[i]));
        if (codes.size() > perLine)
            codes.resize(perLine);
        const int n = int(codes.size());
        int x0 = 4;
        // Ten characters at scale 2 take 180 of 576 dots, so they start at 198 when centred and at
        // 392 when right-aligned.
        if (centred)
            x0 = std::clamp((width - n * cell) / 2, 4, width - 4);
        else if (rightAlign)
            x0 = std::clamp(width - n * cell - 4, 4, width - 4);
        for (int j = 0; j < n; ++j) {
            const Glyph glyph = _resolveGlyphBitmap(codes[j]);
            for (int r = 0; r < 10; ++r) {
                for (int b = 0; b < 8; ++b) {
                    // The highest bit is the leftmost column.
                    if (!(glyph[r] & (0x80 >> b)))
                        continue;
                    const int top = s * (r + 13 * i) + 4;
                    const int left = x0 + j * cell + s * b;
                    // Bold widens each block by one dot to the right, without changing the cell
                    // width or the wrapping.
                    const int blockWidth = s + (bold ? 1 : 0);
                    for (int y = top; y < top + s; ++y)
                        for (int x = left; x < left + blockWidth; ++x)
                            if (x >= 0 && x < width && y >= 0 && y < height)
                                dots[qsizetype(y) * width + x] = 1;
                }
            }
        }
    }
    return encodeMonochromeRasterEscPos(dots, width, height);
}

// Packs one byte per dot, row by row, into a GS v 0 command with eight dots per byte. Empty input
// or a size of zero or less gives no command at all.
QByteArray ArabicEscPosRasterizer::encodeMonochromeRasterEscPos(const QByteArray& dots, int width, int height)
{
    if (width <= 0 || height <= 0 || dots.isEmpty())
        return {};
    // Rounded up to whole bytes: 576 dots take 72 bytes and 130 take 17, the spare bits staying
    // blank.
    const int widthBytes = (width + 7) / 8;
    QByteArray result;
    result.reserve(8 + qsizetype(widthBytes) * height);
    // Width in bytes and height in dots follow the four command bytes, low byte first: 576 by 300
    // is sent as 72, 0, 44, 1.
    for (int value : {0x1D, 0x76, 0x30, 0x00, widthBytes & 0xFF, (widthBytes >> 8) & 0xFF, height & 0xFF, (height >> 8) & 0xFF})
        result.append(char(value));
    for (int y = 0; y < height; ++y) {
        for (int k = 0; k < widthBytes; ++k) {
            unsigned char packed = 0;
            for (int b = 0; b < 8; ++b) {
                const int x = 8 * k + b;
                const qsizetype index = x + qsizetype(width) * y;
                // Positions past the right edge or past the end of a short array count as blank,
                // so the data length still matches the header.
                if (x < width && index < dots.size() && dots[index] != 0)
                    packed |= (0x80 >> b);
            }
            result.append(char(packed));
        }
    }
    return result;
}

// Adds up the set bits in the image data of each raster command and ignores the bytes in between.
// Zero means the paper would stay blank.
qint64 ArabicEscPosRasterizer::countInkDotsInRasterBytes(const QByteArray& bytes)
{
    qint64 total = 0;
    qsizetype i = 0;
    const auto at = [&](qsizetype index) { return quint8(bytes[index]); };
    while (bytes.size() - i >= 8) {
        if (at(i) == 0x1D && at(i + 1) == 0x76 && at(i + 2) == 0x30) {
            const qsizetype widthBytes = at(i + 4) | (at(i + 5) << 8);
            const qsizetype rows = at(i + 6) | (at(i + 7) << 8);
            const qsizetype start = i + 8;
            // Data cut short is counted as far as it goes, without reading past the end.
            const qsizetype end = std::min(bytes.size(), start + widthBytes * rows);
            for (qsizetype k = start; k < end; ++k)
                total += std::popcount(quint8(bytes[k]));
            // Jumping over the data keeps image bytes that happen to look like a header from being
            // taken for one.
            i = end;
        } else {
            ++i;
        }
    }
    return total;
}

// Tries the character itself, then its plain Latin substitute, then the Arabic shapes. Whatever is
// left prints as a hollow box, so a character without a glyph still shows on the receipt.
ArabicEscPosRasterizer::Glyph ArabicEscPosRasterizer::_resolveGlyphBitmap(char32_t codePoint)
{
    if (codePoint == U' ' || codePoint == 0x00A0)
        return ArabicBitmapFont::kBlank;
    if (codePoint < 0x0600)
        if (const Glyph* glyph = ArabicBitmapFont::glyph(codePoint))
            return *glyph;
    if (const char32_t plain = foldLatin(codePoint))
        if (const Glyph* glyph = ArabicBitmapFont::glyph(plain))
            return *glyph;
    return _resolveArabicGlyph(codePoint).value_or(ArabicBitmapFont::kHollowBox);
}

std::optional<ArabicEscPosRasterizer::Glyph> ArabicEscPosRasterizer::_resolveArabicGlyph(char32_t codePoint)
{
    // The lam-alef ligatures, isolated and final, all share one drawing.
    if (codePoint >= 0xFEF5 && codePoint <= 0xFEFC)
        return ArabicBitmapFont::kLamAlef;
    const auto& lookup = presentationToBase();
    if (const auto found = lookup.constFind(codePoint); found != lookup.cend()) {
        const Glyph* base = ArabicBitmapFont::glyph(found->first);
        Glyph rows = base ? *base : ArabicBitmapFont::kGenericArabic;
        const int slot = found->second;
        // Arabic runs from right to left, so a final or medial form joins the previous letter on
        // its right and an initial or medial one joins the next on its left. The joins are strokes
        // in row 6: a row of 0x7E becomes 0xFF in a medial form.
        if (slot == 1 || slot == 3)
            rows[6] |= 0x07;
        if (slot == 2 || slot == 3)
            rows[6] |= 0xE0;
        return rows;
    }
    if (codePoint >= 0x0600)
        if (const Glyph* glyph = ArabicBitmapFont::glyph(codePoint))
            return *glyph;
    if (codePoint >= 0x0660 && codePoint <= 0x0669)
        return *ArabicBitmapFont::glyph(codePoint - 0x0630);
    // Any other Arabic character gets one generic shape; an empty result leaves the choice of a
    // substitute to the caller.
    if (containsArabic(QString::fromUcs4(&codePoint, 1)))
        return ArabicBitmapFont::kGenericArabic;
    return std::nullopt;
}

// Pixels darker than the threshold become ink. The image keeps its own size, and a null image
// gives an empty array.
QByteArray ArabicEscPosRasterizer::rasterBytes(const QImage& source, int threshold)
{
    // The conversion makes each pixel a 32-bit QRgb, which the cast on the scan lines below relies
    // on.
    const QImage image = source.convertToFormat(QImage::Format_ARGB32);
    const int width = image.width();
    const int height = image.height();
    QByteArray dots(qsizetype(width) * height, '\0');
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < width; ++x)
            if (luminanceOverWhite(row[x]) < threshold)
                dots[qsizetype(y) * width + x] = 1;
    }
    return encodeMonochromeRasterEscPos(dots, width, height);
}
