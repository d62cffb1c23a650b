/*
 * Paints the label preview: the paper, its labels and the empty places, from the painter's origin
 * at natural size. paintPaper() chooses a painter by paper category; that painter gets its
 * measures from BarcodeLabelLayout, draws the background, then goes through the places row by row.
 * A place with a copy goes to paintLabel(), the others to drawEmptyPlace(). paintLabel() works in
 * two passes, first collecting measured pieces, then scaling the whole column to fit its box and
 * drawing it. The vertical steps taken here add up to the heights computed by the layout, so both
 * must change together.
 */
#include "views/management/barcode_label_painter.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include <QFontMetricsF>
#include <QPainter>

#include "core/hardware/printer_service.h"
#include "utils/ean_barcode_helper.h"
#include "views/management/barcode_label_layout.h"

using namespace BarcodeLabelLayout;

namespace {

const QColor kBrown(0x6D, 0x4C, 0x2F);
const QColor kKraft(0xF0, 0xE5, 0xD3);
const QColor kKraftDark(0xE5, 0xD5, 0xBF);

QFont font(double pixelSize, int weight, double spacing = 0, const QString& family = QStringLiteral("sans-serif"))
{
    QFont f(family);
    f.setStyleHint(family == u"monospace" ? QFont::Monospace : QFont::SansSerif);
    // Pixel sizes are whole numbers above zero, so 8.5 becomes 9 and anything tiny becomes 1.
    f.setPixelSize(std::max(1, int(std::lround(pixelSize))));
    f.setWeight(QFont::Weight(weight));
    if (spacing > 0)
        f.setLetterSpacing(QFont::AbsoluteSpacing, spacing);
    return f;
}

// At most `maxLines` lines of `width`, the last one cut with an ellipsis.
QStringList wrapped(const QString& text, const QFontMetricsF& fm, double width, int maxLines)
{
    QStringList lines;
    QString current;
    // Runs of spaces collapse, and a text of spaces alone gives no lines at all.
    const QStringList words = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (int i = 0; i < words.size(); ++i) {
        const QString candidate = current.isEmpty() ? words.at(i) : current + QLatin1Char(' ') + words.at(i);
        // A word wider than the line is accepted when it comes first, since moving it down would
        // not help; the elision below shortens it.
        if (fm.horizontalAdvance(candidate) <= width || current.isEmpty()) {
            current = candidate;
            continue;
        }
        lines << current;
        current = words.at(i);
        // Once one line is left, it takes all the remaining words unmeasured, so that the elision
        // sees the overflow and adds the ellipsis.
        if (lines.size() == maxLines - 1) {
            current = words.mid(i).join(QLatin1Char(' '));
            break;
        }
    }
    if (!current.isEmpty())
        lines << current;
    for (QString& line : lines)
        line = fm.elidedText(line, Qt::ElideRight, width);
    return lines.mid(0, maxLines);
}

// One element of the label's column: its size and how to draw it at a top-left point.
struct Piece {
    QSizeF size;
    std::function<void(QPainter&, QPointF)> draw;
};

// Measures the lines now and draws them later. The closure holds copies of the lines, font and
// colour, because it runs after this function has returned. Lines share the width of the widest
// one, so the alignment shifts the shorter ones within it.
Piece textPiece(const QStringList& lines, const QFont& f, const QColor& colour, double lineHeight, Qt::Alignment align)
{
    const QFontMetricsF fm(f);
    double width = 0;
    for (const QString& l : lines)
        width = std::max(width, fm.horizontalAdvance(l));
    const double step = fm.height() * lineHeight;
    return {QSizeF(width, step * lines.size()), [=](QPainter& p, QPointF at) {
                p.setFont(f);
                p.setPen(colour);
                for (int i = 0; i < lines.size(); ++i)
                    p.drawText(QRectF(at.x(), at.y() + i * step, width, step), int(align | Qt::AlignVCenter), lines.at(i));
            }};
}

// Builds the price as one piece with its frame included in the size, so the column leaves room for
// the padding. "plain" has no frame, "bordered" is black on white in an outline, and another style
// gives white text on a black box.
Piece pricePiece(const BarcodeLabelState& state, bool compact, double price)
{
    const QString text = priceText(price, state.currencySuffix);
    const bool plain = state.priceStyle == u"plain";
    const bool bordered = state.priceStyle == u"bordered";
    const QFont f = font(plain ? (compact ? 12 : 16) : (compact ? 11 : 15), 900, 0.5, QStringLiteral("monospace"));
    const QFontMetricsF fm(f);
    const QSizeF textSize(fm.horizontalAdvance(text), fm.height());
    const QSizeF pad = plain ? QSizeF(0, 0) : compact ? QSizeF(6, 1.5) : QSizeF(9, 3);
    // Padding counts on both sides: the large framed style adds 18 to the text's width and 6 to
    // its height.
    const QSizeF size(textSize.width() + 2 * pad.width(), textSize.height() + 2 * pad.height());
    return {size, [=](QPainter& p, QPointF at) {
                const QRectF box(at, size);
                if (!plain) {
                    p.setPen(bordered ? QPen(Qt::black, 1.5) : Qt::NoPen);
                    p.setBrush(bordered ? Qt::white : Qt::black);
                    p.drawRoundedRect(box, 3, 3);
                }
                p.setFont(f);
                p.setPen(plain || bordered ? Qt::black : Qt::white);
                p.drawText(box, Qt::AlignCenter, text);
            }};
}

// Changes the painter's pen, brush and font without restoring them, as drawCentredText() does with
// pen and font; callers set their own before the next shape.
void drawEmptyPlace(QPainter& p, const QRectF& box, const QColor& fill, double border, const QColor& borderColour, const QString& text,
                    double textSize, const QColor& textColour, double radius)
{
    p.setPen(QPen(borderColour, border));
    p.setBrush(fill);
    p.drawRoundedRect(box, radius, radius);
    p.setFont(font(textSize, 400));
    p.setPen(textColour);
    p.drawText(box, Qt::AlignCenter, text);
}

void drawCentredText(QPainter& p, const QRectF& box, const QString& text, const QFont& f, const QColor& colour)
{
    p.setFont(f);
    p.setPen(colour);
    p.drawText(box, Qt::AlignCenter, QFontMetricsF(f).elidedText(text, Qt::ElideRight, box.width()));
}

void paintA4(QPainter& p, const BarcodeLabelState& state, const Product& product, const QString& shopName)
{
    // The qualified name is needed because the local variable hides the function of the same name,
    // even in its own initialiser.
    const Paper paper = BarcodeLabelLayout::paper(state);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 30));
    // The shadow is painted first and reaches 2 to the right of the paper's size and 3 below it.
    p.drawRoundedRect(QRectF(QPointF(2, 3), paper.size), 3, 3);
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(QPointF(0, 0), paper.size), 3, 3);
    const QFont caption = font(8, 700, 0.8);
    p.setFont(caption);
    p.setPen(QColor(0x75, 0x75, 0x75));
    const QRectF captionBox(a4Margin, a4Margin, paper.size.width() - 2 * a4Margin, a4Caption);
    p.drawText(captionBox, Qt::AlignLeft | Qt::AlignVCenter,
               QFontMetricsF(caption).elidedText(QStringLiteral("PLANCHE A4 • ") + state.selectedFormat.label, Qt::ElideRight, captionBox.width()));
    for (int i = 0; i < paper.places; ++i) {
        const QRectF cell = sheetCell(paper, i);
        if (i < paper.filled) {
            // Cells use the compact sizes as if the label were 100 wide, whatever the real cell:
            // the name may take 92 and the bars 90 or 94. paintLabel() then scales the column down
            // to the cell. The 50 has no effect, since compact bar heights are fixed.
            BarcodeLabelPainter::paintLabel(p, cell, state, product, shopName, true, 50, 100);
            p.setPen(QPen(QColor(0xBD, 0xBD, 0xBD), 0.6));
            // The outline comes after the label, whose white box would cover it, and has no brush
            // so that it does not cover the label in turn.
            p.setBrush(Qt::NoBrush);
            p.drawRoundedRect(cell, 2, 2);
        } else {
            drawEmptyPlace(p, cell, Qt::white, 0.6, QColor(0xEE, 0xEE, 0xEE), QStringLiteral("#%1").arg(i + 1), 8, QColor(0xE0, 0xE0, 0xE0), 2);
        }
    }
}

void paintDieCut(QPainter& p, const BarcodeLabelState& state, const Product& product, const QString& shopName)
{
    const Paper paper = BarcodeLabelLayout::paper(state);
    const LabelPaperFormat& f = state.selectedFormat;
    const int n = paper.across;
    const QRectF roll(QPointF(0, 0), paper.size);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 30));
    p.drawRoundedRect(roll.translated(2, 3), 4, 4);
    p.setBrush(kKraft);
    p.drawRoundedRect(roll, 4, 4);
    p.setBrush(kKraftDark);
    p.drawRect(QRectF(0, 0, roll.width(), kraftTopBand));
    drawCentredText(p, QRectF(4, 0, roll.width() - 8, kraftTopBand),
                    QStringLiteral("— BANDE SUPPORT ADHÉSIF ") + f.shortLabel + QLatin1Char(' ')
                        + (n < 2 ? QString() : QStringLiteral("(%1 DE FRONT)").arg(n)) + QStringLiteral(" —"),
                    font(8.5, 700), kBrown);
    const double margin = n >= 2 ? 4 : 0;
    // A row is a black mark (6), a gap (8), the labels with their margins, a gap (8) and a round
    // dot (6). That is 28 beside the labels against the layout's 44, which leaves 8 on either side
    // once centred.
    const double rowWidth = 6 + 8 + n * (paper.labelSize.width() + 2 * margin) + 8 + 6;
    // The rows have 12 above and 12 below them, and a row takes its label's height plus 8 before
    // and 8 after. With the note, y therefore ends exactly kraftBottomBand above the foot of the
    // paper.
    double y = kraftTopBand + 12;
    for (int r = 0; r < paper.rowsShown; ++r) {
        y += 8;
        double x = (roll.width() - rowWidth) / 2;
        const double mid = y + paper.labelSize.height() / 2;
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::black);
        p.drawRoundedRect(QRectF(x, mid - 7, 6, 14), 2, 2);
        x += 14;
        for (int c = 0; c < n; ++c) {
            x += margin;
            const QRectF place(x, y, paper.labelSize.width(), paper.labelSize.height());
            // Places are numbered row by row from 0. With 5 copies on 2 across, the third row
            // holds index 4 as a label and index 5 as an empty place.
            if (r * n + c < state.copies) {
                p.setPen(Qt::NoPen);
                p.setBrush(QColor(0, 0, 0, 20));
                p.drawRoundedRect(place.translated(0, 1.5), 5, 5);
                p.setBrush(Qt::white);
                p.setPen(QPen(QColor(0xBD, 0xBD, 0xBD), 0.8));
                p.drawRoundedRect(place, 5, 5);
                // The box is drawn in by 1 so the label's white background leaves the grey outline
                // visible.
                BarcodeLabelPainter::paintLabel(p, place.adjusted(1, 1, -1, -1), state, product, shopName, paper.compact, paper.labelSize.height(),
                                                paper.labelSize.width());
            } else {
                drawEmptyPlace(p, place, QColor(255, 255, 255, 102), 1, QColor(0xE0, 0xE0, 0xE0), QStringLiteral("(Vide)"), 9,
                               QColor(0xBD, 0xBD, 0xBD), 5);
            }
            x += paper.labelSize.width() + margin;
        }
        x += 8;
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xC0, 0xAF, 0x95));
        p.drawEllipse(QRectF(x, mid - 3, 6, 6));
        y += paper.labelSize.height() + 8;
    }
    y += 12;
    if (!paper.note.isEmpty()) {
        drawCentredText(p, QRectF(4, y, roll.width() - 8, noteHeight), paper.note, font(10, 400), kBrown);
        y += noteHeight + 8;
    }
    QPainterPath bottom;
    bottom.addRoundedRect(QRectF(0, y, roll.width(), kraftBottomBand), 4, 4);
    // This strip squares off the band's upper corners, leaving only the lower ones rounded.
    bottom.addRect(QRectF(0, y, roll.width(), 4));
    p.setPen(Qt::NoPen);
    p.setBrush(kKraftDark);
    // The two shapes overlap, and a path's default odd-even fill would leave the overlap
    // unpainted; simplified() merges them into one outline.
    p.drawPath(bottom.simplified());
}

// Paints a continuous roll as a receipt. `panel` should be the colour behind the paper, since the
// toothed foot is made by painting that colour over the white.
void paintThermal(QPainter& p, const BarcodeLabelState& state, const Product& product, const QString& shopName, const QColor& panel)
{
    const Paper paper = BarcodeLabelLayout::paper(state);
    const QRectF roll(QPointF(0, 0), paper.size);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 24));
    p.drawRoundedRect(roll.translated(0, 4), 4, 4);
    p.setBrush(Qt::white);
    p.drawRoundedRect(roll, 4, 4);
    QLinearGradient shade(0, 0, 0, thermalTopBand);
    shade.setColorAt(0, QColor(0xE0, 0xE0, 0xE0));
    shade.setColorAt(1, Qt::white);
    p.setBrush(shade);
    p.drawRoundedRect(QRectF(0, 0, roll.width(), thermalTopBand), 4, 4);
    drawCentredText(p, QRectF(4, 0, roll.width() - 8, thermalTopBand),
                    QStringLiteral("— TICKET THERMIQUE %1 MM • CAISSE ESC/POS —").arg(state.selectedFormat.wholeWidth()), font(8.5, 700),
                    QColor(0x42, 0x42, 0x42));
    const double inner = roll.width() - 20;
    // The roll keeps 10 free at both sides and a slot loses 3 at both of its own. Two across on a
    // roll of 350 give slots of 165 and places of 159.
    const double slot = inner / paper.across;
    double y = thermalTopBand + 8;
    for (int r = 0; r < paper.rowsShown; ++r) {
        for (int c = 0; c < paper.across; ++c) {
            const QRectF place(10 + c * slot + 3, y, slot - 6, paper.labelSize.height());
            if (r * paper.across + c < state.copies)
                BarcodeLabelPainter::paintLabel(p, place, state, product, shopName, paper.compact, paper.labelSize.height(), paper.labelSize.width());
            else
                drawEmptyPlace(p, place, Qt::white, 1, QColor(0xE0, 0xE0, 0xE0), QStringLiteral("(Vide)"), 10, QColor(0xBD, 0xBD, 0xBD), 4);
        }
        y += paper.labelSize.height();
        // A cut line separates two rows, so none follows the last; the layout counts rowsShown - 1
        // of them.
        if (r + 1 < paper.rowsShown) {
            const double mid = y + cutLine / 2;
            const QFont cutFont = font(7.5, 700);
            const QString cutText = QStringLiteral("LIGNE DE COUPE (CUT)");
            const double textWidth = QFontMetricsF(cutFont).horizontalAdvance(cutText);
            p.setFont(font(12, 400));
            p.setPen(QColor(0x9E, 0x9E, 0x9E));
            p.drawText(QRectF(10, mid - 8, 16, 16), Qt::AlignCenter, QString(QChar(0x2702)));
            // The rule starts after the scissors sign and stops 6 before the caption, whose
            // measured width fixes both positions.
            p.drawLine(QPointF(30, mid), QPointF(roll.width() - 16 - textWidth, mid));
            p.setFont(cutFont);
            p.drawText(QRectF(roll.width() - 10 - textWidth, mid - 8, textWidth, 16), Qt::AlignCenter, cutText);
            y += cutLine;
        }
    }
    y += 8;
    if (!paper.note.isEmpty()) {
        QFont italic = font(10, 400);
        italic.setItalic(true);
        drawCentredText(p, QRectF(4, y, roll.width() - 8, noteHeight), paper.note, italic, QColor(0x75, 0x75, 0x75));
        y += noteHeight + 8;
    }
    p.save();
    // The edge path starts at 0, so the origin moves to the paper's last 12 pixels. The clip cuts
    // off the part of the final tooth that passes the right side, and restore() undoes both.
    p.translate(0, roll.height() - serratedHeight);
    p.setClipRect(QRectF(0, 0, roll.width(), serratedHeight));
    p.setPen(Qt::NoPen);
    p.setBrush(panel);
    p.drawPath(BarcodeLabelPainter::serratedEdge(roll.width(), serratedHeight));
    p.restore();
}

} // namespace

namespace BarcodeLabelPainter {

// Turns antialiasing on and leaves it on for the caller. `panel` matters for the continuous roll
// alone.
void paintPaper(QPainter& painter, const BarcodeLabelState& state, const Product& product, const QString& shopName, const QColor& panel)
{
    painter.setRenderHint(QPainter::Antialiasing);
    switch (state.selectedFormat.category) {
    case PaperCategory::sheetA4:
        paintA4(painter, state, product, shopName);
        return;
    case PaperCategory::dieCutRoll:
        paintDieCut(painter, state, product, shopName);
        return;
    case PaperCategory::continuousRoll:
        break;
    }
    paintThermal(painter, state, product, shopName, panel);
}

// `width` and `height` choose the sizes of text and bars, while `box` is where the result must
// fit; the two need not agree, as on the A4 sheet. Too large a column is scaled down as a whole,
// so its proportions stay.
void paintLabel(QPainter& p, const QRectF& box, const BarcodeLabelState& state, const Product& product, const QString& shopName, bool compact,
                double height, double width)
{
    const Card metrics = BarcodeLabelLayout::card(state, product, shopName, compact, height);
    const QString code = labelCode(product);
    // A value other than "left" or "right" is centred.
    const Qt::Alignment align = state.labelAlignment == u"left" ? Qt::AlignLeft : state.labelAlignment == u"right" ? Qt::AlignRight : Qt::AlignHCenter;
    QList<std::pair<Piece, double>> pieces; // each with the gap after it
    const double g = metrics.gap;
    // An element is added under the same condition that card() counts it, so the two lists must
    // change together.
    if (state.showShopName && !shopName.isEmpty()) {
        const QFont f = font(compact ? 8.5 : 10.5, 900, 1.1);
        pieces.append({textPiece({QFontMetricsF(f).elidedText(shopName.toUpper(), Qt::ElideRight, width)}, f, Qt::black, 1.0, align), g});
    }
    if (state.showProductName && !product.label.isEmpty()) {
        const QFont f = font(compact ? 9.5 : 12, 700);
        // The name wraps at 92 % of the width, held between 80 and 360: a label 224 wide gives
        // about 206.
        const double boxWidth = std::clamp(width * 0.92, 80.0, 360.0);
        pieces.append({textPiece(wrapped(product.label, QFontMetricsF(f), boxWidth, 2), f, QColor(0x21, 0x21, 0x21), 1.15, align), g});
    }
    if (state.showRef && !product.ref.isEmpty()) {
        const QFont f = font(compact ? 8.5 : 10.5, 700, 0.5);
        // The reference is neither wrapped nor shortened, so a very long one widens the column and
        // shrinks every element of the label through the scale below.
        pieces.append({textPiece({(state.showRefPrefix ? QStringLiteral("RÉF: ") : QString()) + product.ref}, f, QColor(0x42, 0x42, 0x42), 1.0, align), g});
    }
    if (state.showBarcode) {
        // With more than two elements the bars take 88 % of the width instead of 94 %: 224 wide
        // gives about 197. Below 90 they are not made narrower here, but the scale may still
        // reduce them.
        const double barWidth = std::clamp(width * (metrics.elements > 2 ? 0.88 : 0.94), 90.0, 320.0);
        const QSizeF size(barWidth, metrics.barHeight);
        const bool digits = state.showEanDigits;
        // The closure copies the size, code and digits flag, so it stays valid until the drawing
        // pass. With digits on, a smaller gap keeps them close under the bars.
        pieces.append({Piece{size, [=](QPainter& painter, QPointF at) { paintEan13(painter, QRectF(at, size), code, digits); }},
                       digits ? (compact ? 1.5 : 3.0) : g});
    }
    if (state.showEanDigits) {
        const QFont f = font(compact ? 9 : 11.5, 700, compact ? 1.0 : 1.8, QStringLiteral("monospace"));
        pieces.append({textPiece({EanBarcodeHelper::formatEan13(code)}, f, Qt::black, 1.0, align), state.showPrice ? g : 0});
    }
    if (state.showPrice)
        pieces.append({pricePiece(state, compact, PrinterService::labelPrice(product, state.currencySuffix)), 0});

    p.save();
    p.setPen(state.showBorder ? QPen(Qt::black, 1) : Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawRoundedRect(box, 4, 4);
    const QRectF inner = box.adjusted(compact ? 4 : 8, compact ? 3 : 6, compact ? -4 : -8, compact ? -3 : -6);
    double columnWidth = 0;
    double columnHeight = 0;
    for (int i = 0; i < pieces.size(); ++i) {
        columnWidth = std::max(columnWidth, pieces.at(i).first.size.width());
        // The gap after the last piece is left out, otherwise the column would sit above the
        // middle of the box.
        columnHeight += pieces.at(i).first.size.height() + (i + 1 < pieces.size() ? pieces.at(i).second : 0);
    }
    // Guards the divisions below: with nothing to show, or a box smaller than its padding, just
    // the background is drawn.
    if (columnWidth > 0 && columnHeight > 0 && inner.width() > 0 && inner.height() > 0) {
        // The tighter direction decides, and 1.0 prevents enlarging. A column of 94 x 70 in an
        // inner box of 95.4 x 48.6 gets min(1, 1.01, 0.69) = 0.69 and is shown about 65 wide.
        const double scale = std::min({1.0, inner.width() / columnWidth, inner.height() / columnHeight});
        const double shownWidth = columnWidth * scale;
        const double left = align == Qt::AlignLeft ? inner.left() : align == Qt::AlignRight ? inner.right() - shownWidth
                                                                                            : inner.center().x() - shownWidth / 2;
        // The move comes before the scale, so it counts in the box's own units; after the scale,
        // pieces are placed in the column's unscaled units.
        p.translate(left, inner.center().y() - columnHeight * scale / 2);
        p.scale(scale, scale);
        double y = 0;
        for (int i = 0; i < pieces.size(); ++i) {
            const Piece& piece = pieces.at(i).first;
            // The column as a whole was aligned in the box above; this aligns a piece within the
            // column, whose width is that of its widest piece.
            const double x = align == Qt::AlignLeft ? 0 : align == Qt::AlignRight ? columnWidth - piece.size.width()
                                                                                  : (columnWidth - piece.size.width()) / 2;
            piece.draw(p, QPointF(x, y));
            y += piece.size.height() + pieces.at(i).second;
        }
    }
    p.restore();
}

// Draws the bars alone; the digits are a separate piece. `showDigits` just shortens the bars that
// are not guards. A code for which the encoder returns no bars leaves the box blank.
void paintEan13(QPainter& painter, const QRectF& box, const QString& code, bool showDigits)
{
    const Ean13Pattern pattern = EanBarcodeHelper::encode(code);
    if (pattern.bars.isEmpty())
        return;
    // One module is an equal share of the box: the 95 modules of an EAN-13 in a width of 190 are 2
    // each.
    const double m = box.width() / pattern.bars.size();
    painter.save();
    // Smoothing would turn bar edges that fall between pixels grey, so it is off until restore().
    painter.setRenderHint(QPainter::Antialiasing, false);
    for (int i = 0; i < pattern.bars.size(); ++i) {
        if (!pattern.bars.at(i))
            continue;
        // The size check keeps a guard list shorter than the bars from being read past its end.
        const bool guard = i < pattern.guards.size() && pattern.guards.at(i);
        // With digits shown, guard bars keep the full height and the others stop at 90 %: 42
        // against 37.8.
        const double h = guard || !showDigits ? box.height() : 0.9 * box.height();
        // The extra 0.15 makes neighbouring black modules overlap, so that no thin white line
        // splits a wide bar.
        painter.fillRect(QRectF(box.left() + i * m, box.top(), m + 0.15, h), Qt::black);
    }
    painter.restore();
}

// Returns a closed row of triangles with their bases along `height` and their points at 0, to be
// filled with the colour behind the paper.
QPainterPath serratedEdge(double width, double height)
{
    QPainterPath path(QPointF(0, height));
    // Rounded up so that the teeth reach the right side: 350 / 6 gives 59 teeth, which end at 354,
    // and the caller's clip removes the extra 4.
    const int teeth = int(std::ceil(width / 6));
    for (int i = 0; i < teeth; ++i) {
        path.lineTo(6.0 * i, height);
        path.lineTo(6.0 * i + 3, 0);
        path.lineTo(6.0 * i + 6, height);
    }
    path.lineTo(width, height);
    path.closeSubpath();
    return path;
}

} // namespace BarcodeLabelPainter
