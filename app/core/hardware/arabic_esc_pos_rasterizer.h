#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>

#include <array>
#include <optional>

// Printers have no Arabic characters: a line with Arabic leaves the station as an ESC/POS raster
// image (GS v 0). The normal path lets Qt's text engine shape and lay out the line with Noto Sans
// Arabic; the fallback draws it with a small built-in bitmap font after our own shaping and
// visual reordering, so that a receipt still prints when the text engine fails or is slow.
//
// Threading: every function may be called from any thread (documents are built on worker
// threads). The font registration and the cache of rendered lines are guarded.
class ArabicEscPosRasterizer {
public:
    // The code points of a text (Qt's own toUcs4 gives unsigned integers).
    static QList<char32_t> codePoints(const QString& text);

    // Any code point in the Arabic blocks and presentation forms.
    static bool containsArabic(const QString& text);

    // --- shaping and visual order for a renderer that draws glyph after glyph, left to right ---
    enum class _BidiClass { rtl, ltr, digit, neutral };

    // Logical order, every Arabic letter replaced by its contextual presentation form.
    static QString shapeArabicLogical(const QString& text);
    // One line shaped and put into visual order.
    static QString _shapeAndReorderSingleLine(const QString& line);
    // Each line (split on line feeds) shaped and reordered.
    static QString shapeArabicForReceipt(const QString& text);
    static _BidiClass _classifyBidiRune(char32_t codePoint);
    static bool _canConnectLeft(char32_t codePoint);
    static bool _canConnectRight(char32_t codePoint);

    // --- raster lines ---
    // One raster command; empty bytes for a blank text. The width is kept within 128..640 dots.
    // Blocks for at most 800 ms on the text engine before the bitmap font takes over. Rendered
    // lines are cached, so twenty Arabic labels of a receipt cost one rendering each once.
    static QByteArray renderArabicTextToEscPosRaster(const QString& text, int widthDots, bool rightAlign,
                                                     bool bold = false, bool centerAlign = false,
                                                     bool doubleHeight = false);
    // The bitmap-font path (scale 1..4).
    static QByteArray renderTextRasterBytes(const QString& text, bool bold, bool centred, int widthDots, bool rightAlign,
                                            int scale);
    // The text-engine path, synchronous; empty bytes when nothing could be drawn.
    static QByteArray _renderWithTextEngine(const QString& text, bool bold, bool centred, int widthDots, bool rightAlign,
                                            double fontSize);
    // One byte per dot (0 white, anything else black), row after row.
    static QByteArray encodeMonochromeRasterEscPos(const QByteArray& dots, int width, int height);
    static qint64 countInkDotsInRasterBytes(const QByteArray& bytes);

    // Registers the Arabic receipt font once per process; later calls return at once.
    static void _ensureArabicFontLoaded();
    // The family the text engine draws with: Noto Sans Arabic once registered, else Qt's default.
    static QString receiptFontFamily();
    static bool _isTestEnvironment();
    static void clearRenderCache();

    using Glyph = std::array<quint8, 10>;
    static Glyph _resolveGlyphBitmap(char32_t codePoint);
    static std::optional<Glyph> _resolveArabicGlyph(char32_t codePoint);

    // GS v 0 of an image: a dot is black when its luminance, composited over white by its
    // alpha, is below the threshold.
    static QByteArray rasterBytes(const QImage& image, int threshold = 140);
};
