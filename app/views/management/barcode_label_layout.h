#pragma once

#include <QRectF>
#include <QSizeF>
#include <QString>

#include "views/management/barcode_label_state.h"

// The geometry of the label preview in logical pixels: how big each kind of paper is drawn,
// how many labels and empty places it shows, and the sizes inside one label. Pure functions
// of the screen's state, so the painter and the tests read the same figures.
namespace BarcodeLabelLayout {

struct Paper {
    QSizeF size;             // the paper's natural size
    int across = 1;          // places per row
    int rowsShown = 0;
    QSizeF labelSize;        // one place (A4: one cell)
    bool compact = true;     // the label uses the small type sizes
    int filled = 0;          // places holding a label
    int places = 0;          // every place drawn
    QString note;            // "+ n autre(s) ..." or empty
};
Paper paper(const BarcodeLabelState& state);
// A4: the box of cell `index` (0-based, row by row) on the sheet.
QRectF sheetCell(const Paper& sheet, int index);

// A4: the sheet, its margin and the gap between cells.
constexpr double a4Width = 360;
constexpr double a4Height = 360.0 * 297.0 / 210.0;
constexpr double a4Margin = 12;
constexpr double a4Caption = 14;
constexpr double a4GridTop = a4Margin + a4Caption + 6;
constexpr double gridGap = 4;
// Die-cut roll bands and continuous-roll pieces.
constexpr double kraftTopBand = 22;
constexpr double kraftBottomBand = 14;
constexpr double thermalTopBand = 24;
constexpr double cutLine = 28;
constexpr double noteHeight = 22;
constexpr double serratedHeight = 12;
double thermalRollWidth(int wholeWidthMm);

// The elements a label shows and the bar height and gap they lead to.
struct Card {
    int elements = 0;
    double barHeight = 0;
    double gap = 0;
};
Card card(const BarcodeLabelState& state, const Product& product, const QString& shopName, bool compact, double height);

// The code drawn on the label: the barcode when it is exactly 13 digits (untrimmed), else the
// product's effective EAN-13.
QString labelCode(const Product& product);
// "12.50 DH TTC": always the price with tax, whatever the mention says.
QString priceText(double price, const QString& suffix);

} // namespace BarcodeLabelLayout
