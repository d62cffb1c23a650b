/*
 * Computes the preview's geometry from the screen's state and draws nothing itself. paper() picks
 * one of three builders by the format's category and returns the paper's natural size, the size of
 * one place and how many places are filled. sheetCell() then turns that Paper into boxes on an A4
 * sheet, while card() sizes the content inside one label. The fixed amounts added to the widths
 * and heights here are walked again by the painter, so a change on one side needs the same change
 * on the other.
 */
#include "views/management/barcode_label_layout.h"

#include <algorithm>
#include <cmath>

#include "utils/rounding.h"

namespace BarcodeLabelLayout {

namespace {

// Rounds up, so a partly used row still counts: 7 copies on 3 across give (7 + 2) / 3 = 3 rows.
int ceilDiv(int a, int b)
{
    return b <= 0 ? 0 : (a + b - 1) / b;
}

Paper a4(const BarcodeLabelState& state)
{
    const LabelPaperFormat& f = state.selectedFormat;
    Paper p;
    p.size = QSizeF(a4Width, a4Height);
    p.across = std::max(1, f.columns);
    // A format without a row count is drawn with eight rows.
    p.rowsShown = f.rows.value_or(8);
    // Cells as wide as the sheet allows would push the last rows past its foot: they shrink,
    // keeping their shape, until every row fits, and the narrower grid stands in the middle.
    double cellWidth = (a4Width - 2 * a4Margin - gridGap * (p.across - 1)) / p.across;
    // A 70 x 37 mm label, 3 across and 8 down, starts at 109.3 x 57.8. The room allows 54.6 per
    // row, so the cell shrinks to about 103.4 x 54.6.
    double cellHeight = cellWidth * f.heightMm / f.widthMm;
    const double room = a4Height - a4GridTop - a4Margin;
    const double tallest = (room - gridGap * (p.rowsShown - 1)) / std::max(1, p.rowsShown);
    if (cellHeight > tallest) {
        cellWidth *= tallest / cellHeight;
        cellHeight = tallest;
    }
    p.labelSize = QSizeF(cellWidth, cellHeight);
    p.places = p.across * p.rowsShown;
    p.filled = std::min(state.copies, p.places);
    return p;
}

Paper dieCut(const BarcodeLabelState& state)
{
    const LabelPaperFormat& f = state.selectedFormat;
    Paper p;
    const int n = std::max(1, f.columns);
    p.across = n;
    p.labelSize = QSizeF(std::clamp(f.widthMm * 5.6, 80.0, 360.0), std::clamp(f.heightMm * 5.6, 65.0, 280.0));
    p.compact = !(p.labelSize.width() >= 180 && p.labelSize.height() >= 110);
    // Three rows at most are drawn: 10 copies on 2 across need 5 rows, show 3, fill 6 places and
    // leave 4 for the note.
    p.rowsShown = std::min(ceilDiv(state.copies, n), 3);
    p.places = n * p.rowsShown;
    p.filled = std::min(state.copies, p.places);
    if (p.places < state.copies)
        p.note = QStringLiteral("+ %1 autre(s) étiquette(s) sur le rouleau").arg(state.copies - p.places);
    // Two or more across get 4 on both sides of a label, hence 8 * n. Of the 44, the row's edge
    // marks take 28 and the rest is side space.
    const double width = p.labelSize.width() * n + (n < 2 ? 0 : 8 * n) + 44;
    const double height = kraftTopBand + 24 + p.rowsShown * (p.labelSize.height() + 16) + (p.note.isEmpty() ? 0 : noteHeight + 8) + kraftBottomBand;
    p.size = QSizeF(width, height);
    return p;
}

Paper thermal(const BarcodeLabelState& state)
{
    const LabelPaperFormat& f = state.selectedFormat;
    Paper p;
    const int k = std::max(1, state.columns);
    const double width = thermalRollWidth(f.wholeWidth());
    p.across = k;
    p.rowsShown = std::min(ceilDiv(state.copies, k), 4);
    p.labelSize = QSizeF(width / k - 16, f.heightMm * 3.8);
    p.compact = !(k < 2 && f.widthMm > 58);
    p.places = k * p.rowsShown;
    p.filled = std::min(state.copies, p.places);
    if (p.places < state.copies)
        p.note = QStringLiteral("+ %1 autre(s) exemplaire(s) sur le rouleau").arg(state.copies - p.places);
    // The 16 is 8 above and 8 below the rows, and a cut line stands between rows but not after the
    // last.
    const double height = thermalTopBand + 16 + p.rowsShown * p.labelSize.height() + std::max(0, p.rowsShown - 1) * cutLine
        + (p.note.isEmpty() ? 0 : noteHeight + 8) + serratedHeight;
    p.size = QSizeF(width, height);
    return p;
}

bool isThirteenDigits(const QString& text)
{
    return text.size() == 13 && std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

} // namespace

QRectF sheetCell(const Paper& sheet, int index)
{
    const int r = index / sheet.across;
    const int c = index % sheet.across;
    // Measured from the cell size, not the sheet, so a grid that was shrunk to fit is still
    // centred.
    const double gridWidth = sheet.across * sheet.labelSize.width() + (sheet.across - 1) * gridGap;
    return QRectF((a4Width - gridWidth) / 2 + c * (sheet.labelSize.width() + gridGap), a4GridTop + r * (sheet.labelSize.height() + gridGap),
                  sheet.labelSize.width(), sheet.labelSize.height());
}

double thermalRollWidth(int w)
{
    if (w < 58)
        return 260;
    if (w < 80)
        return 270;
    if (w < 110)
        return 350;
    return 420;
}

Paper paper(const BarcodeLabelState& state)
{
    switch (state.selectedFormat.category) {
    case PaperCategory::sheetA4:
        return a4(state);
    case PaperCategory::dieCutRoll:
        return dieCut(state);
    case PaperCategory::continuousRoll:
        break;
    }
    // A continuous roll leaves the switch and ends here.
    return thermal(state);
}

Card card(const BarcodeLabelState& state, const Product& product, const QString& shopName, bool compact, double height)
{
    Card c;
    // These conditions must match those in paintLabel(), or the bar height and gap would suit a
    // different number of elements.
    c.elements = int(state.showShopName && !shopName.isEmpty()) + int(state.showProductName && !product.label.isEmpty())
        + int(state.showRef && !product.ref.isEmpty()) + int(state.showBarcode) + int(state.showEanDigits) + int(state.showPrice);
    const int e = c.elements;
    // A mode other than the three named ones sizes the bars by how crowded the label is: 3
    // elements at height 168 give 0.44 * 168 = 73.9.
    const QString& mode = state.barHeightMode;
    if (mode == u"Compact")
        c.barHeight = compact ? 16 : 24;
    else if (mode == u"Moyen")
        c.barHeight = compact ? 26 : 42;
    else if (mode == u"Grand")
        c.barHeight = compact ? 36 : 64;
    else if (e <= 1)
        c.barHeight = compact ? 46 : std::clamp(height * 0.72, 46.0, 140.0);
    else if (e == 2)
        c.barHeight = compact ? 38 : std::clamp(height * 0.58, 38.0, 110.0);
    else if (e == 3)
        c.barHeight = compact ? 30 : std::clamp(height * 0.44, 30.0, 80.0);
    else if (e == 4)
        c.barHeight = compact ? 24 : std::clamp(height * 0.35, 24.0, 56.0);
    else
        c.barHeight = compact ? 20 : std::clamp(height * 0.28, 20.0, 44.0);
    if (compact)
        c.gap = 1.5;
    else
        c.gap = e <= 1 ? 0 : e == 2 ? 6 : e <= 4 ? 3.5 : 2.5;
    return c;
}

QString labelCode(const Product& product)
{
    // A missing barcode becomes an empty string, which fails the 13-digit test.
    const QString given = product.barcode.value_or(QString());
    return isThirteenDigits(given) ? given : product.effectiveBarcodeEan();
}

QString priceText(double price, const QString& suffix)
{
    return Rounding::fixedText(price, 2) + QLatin1Char(' ') + suffix;
}

} // namespace BarcodeLabelLayout
