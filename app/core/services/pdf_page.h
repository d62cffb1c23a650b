#pragma once

// The page of the A4 documents: the A4 frame in points, the document palette, and a painter
// that places wrapped texts and boxes, measures them on a first pass (no painter) and mirrors
// every block for the right-to-left layout.

#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QRectF>
#include <QString>
#include <QTextOption>

#include <functional>

#include "core/hardware/arabic_esc_pos_rasterizer.h"

namespace PdfPageFrame {

inline const QColor slateHeader(0x1E, 0x29, 0x3B);
inline const QColor borderLight(0xCB, 0xD5, 0xE1);
inline const QColor borderSubtle(0xE2, 0xE8, 0xF0);
inline const QColor surfaceTint(0xF8, 0xFA, 0xFC);
inline const QColor surfaceStrong(0xF1, 0xF5, 0xF9);
inline const QColor inkPrimary(0x0F, 0x17, 0x2A);
inline const QColor inkMuted(0x47, 0x55, 0x69);
inline const QColor warnAmber(0xB4, 0x53, 0x09);
inline const QColor warnTint(0xFF, 0xFB, 0xEB);
inline const QColor iceAccent(0x1E, 0x3A, 0x8A);
inline const QColor iceTint(0xEF, 0xF6, 0xFF);
inline const QColor duplicateCrimson(0xB9, 0x1C, 0x1C);
inline const QColor duplicateTint(0xFE, 0xF2, 0xF2);

inline constexpr double pageWidth = 595.28;
inline constexpr double pageHeight = 841.89;
inline constexpr double marginLeft = 32;
inline constexpr double marginTop = 28;
inline constexpr double marginRight = 32;
inline constexpr double marginBottom = 32;
inline constexpr double footerHeight = 28;
inline constexpr double contentWidth = pageWidth - marginLeft - marginRight;
inline constexpr double contentBottom = pageHeight - marginBottom - footerHeight;

} // namespace PdfPageFrame

// One text with its font, colour and alignment.
struct PdfSpan {
    QString text;
    double size = 8.5;
    bool bold = false;
    QColor colour = PdfPageFrame::inkPrimary;
    double spacing = 0;
    // A code (a reference) has no words to break at: it breaks where the width ends.
    bool breakAnywhere = false;
};

class PdfPage {
public:
    PdfPage(QPdfWriter* writer, QPainter* painter, bool arabic)
        : _writer(writer)
        , _painter(painter)
        , _arabic(arabic)
    {
    }

    bool arabic() const { return _arabic; }
    double y = PdfPageFrame::marginTop;
    int page = 1;

    QFont font(const PdfSpan& span) const
    {
        QFont f(QStringLiteral("Noto Sans"));
        f.setPointSizeF(span.size);
        f.setBold(span.bold);
        if (span.spacing > 0 && !_arabic)
            f.setLetterSpacing(QFont::AbsoluteSpacing, span.spacing);
        return f;
    }

    // Height of a wrapped text in the given width.
    double height(const PdfSpan& span, double width) const
    {
        if (span.text.isEmpty())
            return 0;
        const QFontMetricsF metrics(font(span), _writer);
        const int wrap = span.breakAnywhere ? Qt::TextWrapAnywhere : Qt::TextWordWrap;
        return metrics.boundingRect(QRectF(0, 0, width, 10000), wrap, span.text).height();
    }

    double textWidth(const PdfSpan& span) const
    {
        const QFontMetricsF metrics(font(span), _writer);
        return metrics.horizontalAdvance(span.text);
    }

    // A rectangle given in French-layout coordinates, mirrored in the Arabic layout.
    QRectF mirrored(const QRectF& r) const
    {
        if (!_arabic)
            return r;
        return QRectF(PdfPageFrame::marginLeft + (PdfPageFrame::contentWidth - (r.x() - PdfPageFrame::marginLeft) - r.width()), r.y(), r.width(), r.height());
    }

    // Absolute, so that a right-to-left paragraph does not flip it a second time.
    Qt::Alignment flipped(Qt::Alignment align) const
    {
        const Qt::Alignment vertical = align & Qt::AlignVertical_Mask;
        if (_arabic && (align & Qt::AlignLeft))
            return Qt::AlignRight | Qt::AlignAbsolute | vertical;
        if (_arabic && (align & Qt::AlignRight))
            return Qt::AlignLeft | Qt::AlignAbsolute | vertical;
        return align | Qt::AlignAbsolute;
    }

    void text(const QRectF& rect, const PdfSpan& span, Qt::Alignment align = Qt::AlignLeft | Qt::AlignTop) const
    {
        if (!_painter || span.text.isEmpty())
            return;
        _painter->setFont(font(span));
        _painter->setPen(span.colour);
        QTextOption option(flipped(align));
        option.setWrapMode(span.breakAnywhere ? QTextOption::WrapAnywhere : QTextOption::WordWrap);
        // Labels with Arabic read right to left in the Arabic layout; amounts, identifiers and
        // Latin texts keep their own left-to-right order in both layouts.
        option.setTextDirection(_arabic && ArabicEscPosRasterizer::containsArabic(span.text) ? Qt::RightToLeft : Qt::LeftToRight);
        _painter->drawText(mirrored(rect), span.text, option);
    }

    void box(const QRectF& rect, const QColor& fill, const QColor& border = QColor(), double borderWidth = 0, double radius = 0) const
    {
        if (!_painter)
            return;
        _painter->setRenderHint(QPainter::Antialiasing);
        _painter->setBrush(fill.isValid() ? QBrush(fill) : QBrush(Qt::NoBrush));
        _painter->setPen(border.isValid() && borderWidth > 0 ? QPen(border, borderWidth) : QPen(Qt::NoPen));
        _painter->drawRoundedRect(mirrored(rect), radius, radius);
    }

    void rule(double x, double y0, double width, const QColor& colour, double thickness) const
    {
        if (!_painter)
            return;
        _painter->setPen(QPen(colour, thickness));
        const QRectF r = mirrored(QRectF(x, y0, width, 0));
        _painter->drawLine(QPointF(r.left(), y0), QPointF(r.right(), y0));
    }

    void image(const QRectF& rect, const QImage& picture) const
    {
        if (!_painter)
            return;
        const QRectF frame = mirrored(rect);
        QSizeF size = QSizeF(picture.size()).scaled(frame.size(), Qt::KeepAspectRatio);
        _painter->drawImage(QRectF(frame.center().x() - size.width() / 2, frame.center().y() - size.height() / 2, size.width(), size.height()),
                            picture);
    }

    // Continues on a new page when `needed` does not fit below the cursor.
    void ensure(double needed)
    {
        if (y + needed > PdfPageFrame::contentBottom && y > PdfPageFrame::marginTop + 1)
            newPage();
    }

    void newPage()
    {
        if (_painter) {
            if (footer)
                footer(page);
            _writer->newPage();
        }
        ++page;
        y = PdfPageFrame::marginTop;
    }

    // Draws the footer of the last page.
    void finish()
    {
        if (_painter && footer)
            footer(page);
    }

    std::function<void(int page)> footer;

private:
    QPdfWriter* _writer;
    QPainter* _painter;
    bool _arabic;
};

