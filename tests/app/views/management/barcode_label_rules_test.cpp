/*
 * Checks the rules for barcode labels without opening a window: which papers exist, how a label's
 * settings change, and how many labels of what size a preview shows. Small helpers build a
 * settings object from a catalogue id, and the tests pass it to the layout for numbers or to the
 * painter for pixels. The format comes first in that path, since it sets the column count that the
 * layout then reads. No test shares state with another; each builds its own settings and products.
 */
#include <gtest/gtest.h>

#include <set>

#include <QImage>
#include <QPainter>

#include "views/management/barcode_label_layout.h"
#include "views/management/barcode_label_painter.h"
#include "views/management/barcode_label_state.h"
#include "views/management/label_paper_format.h"

namespace {

// Turns a QString into UTF-8 bytes, so that a failed comparison prints accented text and signs
// such as × in a readable form.
std::string u8(const QString& s)
{
    return s.toStdString();
}

// Looks a paper up by id. An unknown id is recorded as a failure naming the id, then an empty
// format is returned: an ASSERT cannot be used in a function that returns a value, and reading the
// empty optional would be undefined.
LabelPaperFormat format(const char* id)
{
    const std::optional<LabelPaperFormat> f = LabelPaper::formatById(QString::fromLatin1(id));
    EXPECT_TRUE(f.has_value()) << id;
    return f.value_or(LabelPaperFormat{});
}

// Builds the settings for a paper and a number of copies. The column count is written after
// chooseFormat, because choosing a format replaces the columns and would undo an earlier value.
// Without the third argument the format's own count stays.
BarcodeLabelState on(const char* id, int copies, std::optional<int> columns = std::nullopt)
{
    BarcodeLabelState s;
    s.chooseFormat(format(id));
    s.copies = copies;
    if (columns)
        s.columns = *columns;
    return s;
}

// Every product made here has id 3 and a price of 12.5. A test that tells products apart by id has
// to change one of them afterwards.
Product item(const QString& label, const QString& ref, std::optional<QString> barcode = std::nullopt)
{
    Product p;
    p.id = 3;
    p.label = label;
    p.ref = ref;
    p.barcode = barcode;
    p.priceTtc = 12.5;
    return p;
}

} // namespace

TEST(LabelPaperFormatTest, TheCatalogueItsDefaultAndTheTextsOfEachKind)
{
    const auto& all = LabelPaper::formats();
    // An ASSERT, so that front() and back() below are not reached with a catalogue of the wrong
    // size.
    ASSERT_EQ(all.size(), 37u);
    std::set<QString> ids;
    for (const LabelPaperFormat& f : all) {
        ids.insert(f.id);
        // The narrow rolls offer one or two columns, every other roll one to four, the rest one.
        const QList<int> expected = f.category != PaperCategory::continuousRoll ? QList<int>{1}
            : f.widthMm < 60                                                    ? QList<int>{1, 2}
                                                                                : QList<int>{1, 2, 3, 4};
        EXPECT_EQ(f.columnChoices, expected) << u8(f.id);
        // A row count is present exactly for A4 sheets. Rolls have none, so code that reads rows
        // needs a fallback for them.
        EXPECT_EQ(f.rows.has_value(), f.category == PaperCategory::sheetA4) << u8(f.id);
    }
    // The set drops duplicates, so 37 ids here means no two formats share one.
    EXPECT_EQ(ids.size(), 37u);
    EXPECT_EQ(all.front().id, QStringLiteral("roll_80_1col"));
    EXPECT_EQ(all.back().id, QStringLiteral("a4_65"));
    EXPECT_EQ(LabelPaper::defaultFormat().id, QStringLiteral("diecut_40x25"));
    EXPECT_EQ(u8(format("diecut_80x50").label), u8(QStringLiteral("80 × 50 mm (Maxi format Boîtes Smartphones & Tablettes)")));
    EXPECT_EQ(u8(format("diecut_58x40").label), u8(QStringLiteral("58 × 40 mm (Standard Thermique Direct 2\" Xprinter/Zebra)")));
    EXPECT_EQ(u8(format("diecut_100x150").label), u8(QStringLiteral("100 × 150 mm / 4×6\" (Format Transporteur / Mondial Relay / DHL)")));
    EXPECT_EQ(u8(format("diecut_25x15_3col").shortLabel), u8(QStringLiteral("3×(25×15) mm")));
    EXPECT_EQ(u8(format("a4_40").label), u8(QStringLiteral("A4 - 40 étiquettes (4 col × 10 lignes - 52.5×29.7 mm)")));
    EXPECT_EQ(enumName(PaperCategory::sheetA4), QStringLiteral("PaperCategory.sheetA4"));

    struct Case {
        const char* id;
        int columns;
        QString badge;
        QString description;
        QString support;
    };
    // The badge cuts decimals instead of rounding them: a4_40 measures 52.5×29.7 mm and shows
    // 52×29. The description uses the column count passed in, so roll_80_4col with 2 columns
    // speaks of 2 labels per cut line. The support text is empty for the continuous roll.
    for (const Case& c : {
             Case{"diecut_40x25", 1, QStringLiteral("40×25 mm"), QStringLiteral("Rouleau adhésif prédécoupé 40×25 mm • Support liner kraft/silicone"),
                  QStringLiteral("Rouleau adhésif 1 étiquette par rangée")},
             Case{"a4_40", 4, QStringLiteral("52×29 mm"), QStringLiteral("Planche A4 • 4 colonnes × 10 lignes = 40 étiquettes"),
                  QStringLiteral("Planche A4 (4 col × 10 lignes)")},
             Case{"roll_80_4col", 2, QStringLiteral("80×20 mm"), QStringLiteral("Rouleau continu thermique 80 mm • 2 étiquette(s) par ligne de coupe"),
                  QString()},
             Case{"diecut_25x15_3col", 1, QStringLiteral("25×15 mm"), QStringLiteral("Rouleau adhésif prédécoupé 25×15 mm • Support liner kraft/silicone"),
                  QStringLiteral("Bande support 3 étiquettes côte-à-côte")},
         }) {
        const LabelPaperFormat f = format(c.id);
        EXPECT_EQ(u8(LabelPaper::sizeBadge(f)), u8(c.badge)) << c.id;
        EXPECT_EQ(u8(LabelPaper::formatDescription(f, c.columns)), u8(c.description)) << c.id;
        EXPECT_EQ(u8(LabelPaper::supportText(f)), u8(c.support)) << c.id;
    }
}

TEST(BarcodeLabelStateTest, PresetsSetTheContentAndLeaveTheLookAlone)
{
    BarcodeLabelState s;
    s.priceStyle = QStringLiteral("plain");
    s.labelAlignment = QStringLiteral("left");
    s.showBorder = true;
    s.currencySuffix = QStringLiteral("DH HT");
    // The prefix starts switched on, so this toggle turns it off. It is the one element here whose
    // toggle keeps the preset name; toggling the price further down changes the name to custom.
    s.toggle(BarcodeLabelState::Element::refPrefix);
    EXPECT_EQ(s.activePreset, QStringLiteral("complet")) << "the prefix keeps the preset";
    s.applyPreset(QStringLiteral("barcode_only"));
    EXPECT_FALSE(s.showRefPrefix) << "left as it was";
    EXPECT_FALSE(s.showShopName || s.showProductName || s.showRef || s.showPrice);
    EXPECT_TRUE(s.showBarcode && s.showEanDigits);
    EXPECT_EQ(s.barHeightMode, QStringLiteral("Grand"));
    s.applyPreset(QStringLiteral("ref_barcode"));
    // This preset switches the prefix back on, whereas barcode_only left it off. The order of the
    // presets in this test therefore matters to the later checks.
    EXPECT_TRUE(s.showRef && s.showRefPrefix && s.showBarcode && !s.showPrice && !s.showProductName);
    EXPECT_EQ(s.barHeightMode, QStringLiteral("Moyen"));
    s.applyPreset(QStringLiteral("price_barcode"));
    EXPECT_TRUE(s.showProductName && s.showPrice && !s.showRef && !s.showShopName && s.showRefPrefix);
    EXPECT_EQ(s.barHeightMode, QStringLiteral("Automatique"));
    // The price is on after price_barcode, so this turns it off. That gives the unknown preset
    // below a value it could be seen to disturb.
    s.toggle(BarcodeLabelState::Element::price);
    EXPECT_EQ(s.activePreset, QStringLiteral("custom"));
    s.applyPreset(QStringLiteral("unknown"));
    EXPECT_EQ(s.activePreset, QStringLiteral("unknown"));
    EXPECT_FALSE(s.showPrice) << "an unknown preset changes nothing else";
    s.applyPreset(QStringLiteral("complet"));
    EXPECT_TRUE(s.showShopName && s.showProductName && s.showRef && s.showRefPrefix && s.showBarcode && s.showEanDigits && s.showPrice);
    // The look set at the top has survived four known presets and one unknown one.
    EXPECT_EQ(s.priceStyle, QStringLiteral("plain"));
    EXPECT_EQ(s.labelAlignment, QStringLiteral("left"));
    EXPECT_TRUE(s.showBorder);
    EXPECT_EQ(s.currencySuffix, QStringLiteral("DH HT"));
}

TEST(BarcodeLabelStateTest, CopiesZoomFormatAndPrintWidth)
{
    BarcodeLabelState s;
    EXPECT_FALSE(s.canDecreaseCopies());
    s.decreaseCopies();
    EXPECT_EQ(s.copies, 1);
    // 150 steps from 1 would reach 151, so the run passes the upper limit of 100 and shows that
    // further steps are ignored.
    for (int i = 0; i < 150; ++i)
        s.increaseCopies();
    EXPECT_EQ(s.copies, 100);
    EXPECT_FALSE(s.canIncreaseCopies());
    EXPECT_EQ(u8(s.printButtonText()), u8(QStringLiteral("IMPRIMER L'ÉTIQUETTE (100)")));

    QStringList in;
    // The texts fit steps of 0.15 from 1.0, with the percentage cut, not rounded. In binary
    // floating point 1.15 × 100 falls just under 115 and gives 114%. After 174% a full step would
    // pass the upper limit, so the text stops at 180%.
    for (int i = 0; i < 7; ++i) {
        s.zoomIn();
        in << s.zoomText();
    }
    EXPECT_EQ(in.join(u' '), QStringLiteral("114% 129% 144% 159% 174% 180% 180%"));
    s.resetZoom();
    QStringList out;
    for (int i = 0; i < 5; ++i) {
        s.zoomOut();
        out << s.zoomText();
    }
    // The first value is 85%, so resetZoom went back to 100%. One more step from 54% would give
    // less than 50%, where the zoom stops.
    EXPECT_EQ(out.join(u' '), QStringLiteral("85% 70% 54% 50% 50%"));

    s.chooseFormat(format("roll_80_4col"));
    // Set by hand to a value other than the next format's 3, so that the check below cannot pass
    // by chance.
    s.columns = 2;
    s.chooseFormat(format("roll_110_3col"));
    EXPECT_EQ(s.columns, 3) << "a new format brings its own column count";
    EXPECT_EQ(s.copies, 100);
    struct Case {
        const char* id;
        PaperSizeWidth width;
    };
    // The formats of 80 mm and more print as mm80, the narrower ones as mm58. The closest pair is
    // diecut_70x40 and diecut_80x50, so 70 mm still counts as narrow. The A4 sheet gives mm58 too.
    for (const Case& c : {Case{"roll_110_1col", PaperSizeWidth::mm80}, Case{"roll_80_2col", PaperSizeWidth::mm80}, Case{"diecut_80x50", PaperSizeWidth::mm80},
                          Case{"a4_24", PaperSizeWidth::mm58}, Case{"roll_58_1col", PaperSizeWidth::mm58}, Case{"diecut_70x40", PaperSizeWidth::mm58}}) {
        s.chooseFormat(format(c.id));
        EXPECT_EQ(s.printWidth(), c.width) << c.id;
    }
}

TEST(BarcodeLabelStateTest, SearchLowersAndTrimsAndTheSelectorFollowsTheId)
{
    BarcodeLabelState s;
    s.products = {item(QStringLiteral("Eau Minérale"), QStringLiteral("EAU"), QStringLiteral("6111111111116")),
                  item(QStringLiteral("Coca-Cola 33cl"), QStringLiteral("COC"))};
    // Both products come from item() with id 3. The selector finds its row by id, so the second
    // needs an id of its own.
    s.products[1].id = 8;
    s.searchQuery = QStringLiteral("  CoCa  ");
    QList<Product> found = s.filteredProducts();
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(found.first().ref, QStringLiteral("COC"));
    // These digits occur in neither name nor reference, only in the first product's barcode, so
    // the search covers barcodes by partial match.
    s.searchQuery = QStringLiteral("611111");
    EXPECT_EQ(s.filteredProducts().size(), 1);
    s.searchQuery = QStringLiteral("zzz");
    EXPECT_TRUE(s.filteredProducts().isEmpty());
    // An empty list gives -1, meaning that no row is to be shown as chosen.
    EXPECT_EQ(s.shownProductIndex({}), -1);
    s.searchQuery.clear();
    s.selectedProduct = s.products[1];
    EXPECT_EQ(s.shownProductIndex(s.filteredProducts()), 1);
}

TEST(BarcodeLabelLayoutTest, WhatEachPaperShowsForTheCopies)
{
    struct Case {
        const char* what;
        BarcodeLabelState state;
        int rows;
        int filled;
        int places;
        QString note;
        double width;
        bool compact;
    };
    // The note's wording depends on the paper: die-cut rolls speak of labels, continuous rolls of
    // copies.
    const QString stickers = QStringLiteral(" autre(s) étiquette(s) sur le rouleau");
    const QString copies = QStringLiteral(" autre(s) exemplaire(s) sur le rouleau");
    for (const Case& c : {
             // Die-cut labels are drawn at 5.6 units per millimetre: 40 mm gives 224, and one
             // across is 224 + 44 = 268 wide. Die-cut rolls stop at 3 rows, so 7 copies two across
             // fill 6 places and leave "+ 1". The continuous roll stops at 4: 9 copies in 2
             // columns need 5 rows, show 8 and leave 1. A sheet shows every row, even with one
             // label filled, and 30 copies on 24 places give no note.
             Case{"7 on a two-across sticker roll", on("diecut_40x25_2col", 7), 3, 6, 6, QStringLiteral("+ 1") + stickers, 508, false},
             Case{"5 on single stickers", on("diecut_40x25", 5), 3, 3, 3, QStringLiteral("+ 2") + stickers, 268, false},
             Case{"32x19 stickers are compact", on("diecut_32x19", 1), 1, 1, 1, QString(), 179.2 + 44, true},
             Case{"30x20 stickers are compact", on("diecut_30x20", 1), 1, 1, 1, QString(), 168 + 44, true},
             Case{"35x25 stickers are not", on("diecut_35x25", 1), 1, 1, 1, QString(), 196 + 44, false},
             Case{"4 on a three-column roll", on("roll_80_3col", 4), 2, 4, 6, QString(), 350, true},
             Case{"9 on two columns", on("roll_80_4col", 9, 2), 4, 8, 8, QStringLiteral("+ 1") + copies, 350, true},
             Case{"a 57 mm roll", on("roll_57_1col", 1), 1, 1, 1, QString(), 260, true},
             Case{"a 58 mm roll, one column, compact", on("roll_58_1col", 1), 1, 1, 1, QString(), 270, true},
             Case{"an 80 mm roll, one column, not compact", on("roll_80_1col", 1), 1, 1, 1, QString(), 350, false},
             Case{"a 110 mm roll", on("roll_110_2col", 3), 2, 3, 4, QString(), 420, true},
             Case{"30 on a 24-label sheet", on("a4_24", 30), 8, 24, 24, QString(), 360, true},
             Case{"1 on a 65-label sheet", on("a4_65", 1), 13, 1, 65, QString(), 360, true},
         }) {
        SCOPED_TRACE(c.what);
        const BarcodeLabelLayout::Paper p = BarcodeLabelLayout::paper(c.state);
        EXPECT_EQ(p.rowsShown, c.rows);
        EXPECT_EQ(p.filled, c.filled);
        EXPECT_EQ(p.places, c.places);
        EXPECT_EQ(u8(p.note), u8(c.note));
        // Widths such as 32 × 5.6 have no exact binary form, so they are compared within a
        // tolerance.
        EXPECT_NEAR(p.size.width(), c.width, 1e-9);
        EXPECT_EQ(p.compact, c.compact);
    }
    EXPECT_EQ(BarcodeLabelLayout::paper(on("diecut_40x25", 5)).labelSize, QSizeF(224, 140));
}

TEST(BarcodeLabelLayoutTest, EverySheetHoldsAllItsCellsWithinItsMargins)
{
    const Product water = item(QStringLiteral("Eau Minérale 1,5L"), QStringLiteral("R11"), QStringLiteral("6111234567892"));
    for (const char* id : {"a4_24", "a4_40", "a4_65"}) {
        SCOPED_TRACE(id);
        const LabelPaperFormat f = format(id);
        // As many copies as places, 4 × 10 = 40 for a4_40, so that the last cell holds a real
        // label when it is painted.
        const BarcodeLabelLayout::Paper sheet = BarcodeLabelLayout::paper(on(id, f.columns * f.rows.value_or(0)));
        ASSERT_EQ(sheet.places, f.columns * f.rows.value_or(0));
        ASSERT_EQ(sheet.filled, sheet.places);
        EXPECT_NEAR(sheet.labelSize.width() / sheet.labelSize.height(), f.widthMm / f.heightMm, 1e-9);
        const QRectF first = BarcodeLabelLayout::sheetCell(sheet, 0);
        const QRectF last = BarcodeLabelLayout::sheetCell(sheet, sheet.places - 1);
        // The first row starts below both the top margin and the caption line, so the caption
        // takes its room from the grid and not from the labels' proportions.
        EXPECT_GE(first.top(), BarcodeLabelLayout::a4Margin + BarcodeLabelLayout::a4Caption);
        EXPECT_LE(last.bottom(), sheet.size.height() - BarcodeLabelLayout::a4Margin + 1e-9);
        EXPECT_GE(first.left(), BarcodeLabelLayout::a4Margin - 1e-9);
        // The grid stands in the middle of the sheet.
        EXPECT_NEAR(first.left(), sheet.size.width() - last.right(), 1e-9);

        // The last label is drawn too, not dropped for want of room.
        QImage picture(sheet.size.toSize() + QSize(4, 4), QImage::Format_ARGB32);
        picture.fill(Qt::white);
        {
            // The inner block ends the painter before the pixels are read.
            QPainter p(&picture);
            BarcodeLabelPainter::paintPaper(p, on(id, sheet.places), water, QStringLiteral("KAVRI POS"), Qt::lightGray);
        }
        int dark = 0;
        // toAlignedRect rounds outwards and may pass the picture's edge. Clipping it keeps pixel()
        // within range.
        const QRect inside = last.toAlignedRect().intersected(picture.rect());
        for (int y = inside.top(); y <= inside.bottom(); ++y)
            for (int x = inside.left(); x <= inside.right(); ++x)
                dark += qGray(picture.pixel(x, y)) < 60 ? 1 : 0;
        // The light grey given to the painter has a grey value of 192, far above the limit of 60,
        // so tinted areas do not count. Only dark ink such as bars and text does.
        EXPECT_GT(dark, 20);
    }
}

TEST(BarcodeLabelLayoutTest, LabelCodeBarsPriceAndTornEdge)
{
    BarcodeLabelState s;
    s.applyPreset(QStringLiteral("barcode_only"));
    // barcode_only leaves the bars and their digits on. Without the digits one element remains,
    // which is the case where no gap is needed.
    s.showEanDigits = false;
    const Product plain = item(QStringLiteral("Eau"), QStringLiteral("EAU"));
    BarcodeLabelLayout::Card c = BarcodeLabelLayout::card(s, plain, QStringLiteral("KAVRI POS"), false, 140);
    EXPECT_EQ(c.elements, 1);
    s.barHeightMode = QStringLiteral("Automatique");
    c = BarcodeLabelLayout::card(s, plain, QStringLiteral("KAVRI POS"), false, 140);
    // The automatic height is 72% of the label height when the bars stand alone: 140 × 0.72 =
    // 100.8.
    EXPECT_DOUBLE_EQ(c.barHeight, 100.8);
    EXPECT_EQ(c.gap, 0);
    s.applyPreset(QStringLiteral("complet"));
    c = BarcodeLabelLayout::card(s, item(QString(), QStringLiteral("EAU")), QString(), true, 50);
    // The reference, the bars, the digits and the price make four. The reference prefix is not
    // counted as an element of its own.
    EXPECT_EQ(c.elements, 4) << "no shop name and no label count for nothing";
    // With four elements sharing a compact label 50 high, the bars get 24 and not the 36 that 72%
    // would give.
    EXPECT_EQ(c.barHeight, 24);

    EXPECT_EQ(BarcodeLabelLayout::labelCode(plain), plain.effectiveBarcodeEan());
    EXPECT_EQ(BarcodeLabelLayout::labelCode(item(QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("6111111111111"))),
              QStringLiteral("6111111111111"))
        << "a wrong check digit is drawn as it is";
    // The leading space makes 14 characters; the 13 left show that it is trimmed before the code
    // is drawn.
    EXPECT_EQ(BarcodeLabelLayout::labelCode(item(QStringLiteral("x"), QStringLiteral("y"), QStringLiteral(" 6111111111116"))).size(), 13);
    EXPECT_EQ(u8(BarcodeLabelLayout::priceText(12.5, QStringLiteral("DH HT"))), "12.50 DH HT");

    const QPainterPath edge = BarcodeLabelPainter::serratedEdge(350, 12);
    int tips = 0;
    for (int i = 0; i < edge.elementCount(); ++i)
        tips += edge.elementAt(i).y == 0 ? 1 : 0;
    // The numbers fit teeth 6 wide: 58 of them cover 348 of the 350, so a 59th is added and ends
    // at 59 × 6 = 354. The edge overruns the paper rather than leaving a bare strip. Each tooth
    // has one point at y = 0, which is what the loop counts.
    EXPECT_EQ(tips, 59);
    EXPECT_DOUBLE_EQ(edge.boundingRect().right(), 354);
}
