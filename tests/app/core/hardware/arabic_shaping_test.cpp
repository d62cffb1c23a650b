/*
 * Checks how Arabic text is prepared for the receipt: letters are replaced by their joined forms,
 * then put in left-to-right drawing order. A table of cases fixes both stages separately, the
 * shaped text in reading order and the reordered line. A second test takes Qt's own text engine as
 * the reference and compares the outlines of the chosen glyphs letter by letter, which requires
 * the Arabic font to be loaded first.
 */
#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QGlyphRun>
#include <QPainterPath>
#include <QRawFont>
#include <QTextLayout>

#include <algorithm>

#include "core/hardware/arabic_esc_pos_rasterizer.h"

namespace {

// Builds a string from code points in reading order, so a case shows exactly which letter form it
// expects, however an editor would display the text.
QString codes(std::initializer_list<char32_t> points)
{
    const std::vector<char32_t> list(points);
    return QString::fromUcs4(list.data(), qsizetype(list.size()));
}

// Glyphs Qt's text engine (HarfBuzz) picks for a word, in logical order.
QList<quint32> engineGlyphs(const QString& word, const QFont& font)
{
    QTextLayout layout(word, font);
    QTextOption option;
    // The base direction is fixed instead of being derived from the text, so the positions sorted
    // below run from right to left.
    option.setTextDirection(Qt::RightToLeft);
    layout.setTextOption(option);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    // Collects glyphs from all runs with their x position, since the order of runs and of glyphs
    // inside them is not relied on. The two lists of a run are parallel: entry i of one belongs to
    // entry i of the other.
    std::vector<std::pair<qreal, quint32>> placed;
    for (const QGlyphRun& run : layout.glyphRuns()) {
        const QList<quint32> glyphs = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        for (qsizetype i = 0; i < glyphs.size(); ++i)
            placed.emplace_back(positions[i].x(), glyphs[i]);
    }
    // Right to left: the first letter is drawn rightmost.
    std::sort(placed.begin(), placed.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    QList<quint32> result;
    for (const auto& [x, glyph] : placed)
        result << glyph;
    return result;
}

} // namespace

// Shaping and reordering are checked apart, because a mistake in one could otherwise hide behind
// the other. Lam followed by alef becomes a single character, so the three letters ba, lam, alef
// come out as two.
TEST(ArabicReceiptShaping, ContextualFormsAndVisualOrder)
{
    const QString tea = codes({0x0634, 0x0627, 0x064A});       // shay
    const QString teaShaped = codes({0xFEB7, 0xFE8E, 0xFEF1}); // initial sheen, final alef, isolated yeh
    // The same three forms reversed: drawing goes from left to right, so the last letter read
    // comes first.
    const QString teaVisual = codes({0xFEF1, 0xFE8E, 0xFEB7});
    // For each input, logical is the shaped text in reading order and visual is the same text in
    // drawing order. Numbers are moved as a block and keep their digits in order: 12 in front of
    // the Arabic word ends up to its right, still as 12.
    const struct {
        const char* name;
        QString input;
        QString logical;
        QString visual;
    } cases[] = {
        {"empty", QString(), QString(), QString()},
        {"no Arabic", QStringLiteral("Caf\u00E9 (2x)"), QStringLiteral("Caf\u00E9 (2x)"), QStringLiteral("Caf\u00E9 (2x)")},
        {"ba lam alef", codes({0x0628, 0x0644, 0x0627}), codes({0xFE91, 0xFEFC}), codes({0xFEFC, 0xFE91})},
        {"lone alef", codes({0x0627}), codes({0xFE8D}), codes({0xFE8D})},
        {"mark between lam and alef is dropped", codes({0x0644, 0x064E, 0x0627}), codes({0xFEFB}), codes({0xFEFB})},
        {"word", tea, teaShaped, teaVisual},
        {"Latin first keeps a left-to-right base", QStringLiteral("Menu ") + tea, QStringLiteral("Menu ") + teaShaped,
         QStringLiteral("Menu ") + teaVisual},
        {"leading number goes after the word", QStringLiteral("12 ") + tea, QStringLiteral("12 ") + teaShaped,
         teaVisual + QStringLiteral(" 12")},
        {"Arabic-Indic digits keep their order", tea + codes({0x20, 0x0661, 0x0662}), teaShaped + codes({0x20, 0x0661, 0x0662}),
         codes({0x0661, 0x0662, 0x20}) + teaVisual},
        {"brackets face the word", tea + QStringLiteral(" (") + tea + QStringLiteral(")"),
         teaShaped + QStringLiteral(" (") + teaShaped + QStringLiteral(")"),
         QStringLiteral("(") + teaVisual + QStringLiteral(") ") + teaVisual},
        {"two words are one stretch", tea + QStringLiteral(" ") + codes({0x0628, 0x0646}),
         teaShaped + QStringLiteral(" ") + codes({0xFE91, 0xFEE6}), codes({0xFEE6, 0xFE91}) + QStringLiteral(" ") + teaVisual},
    };
    for (const auto& c : cases) {
        // Adds the name of the case to a failure message, as all cases share the same three
        // checks.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ArabicEscPosRasterizer::shapeArabicLogical(c.input), c.logical);
        EXPECT_EQ(ArabicEscPosRasterizer::_shapeAndReorderSingleLine(c.input), c.visual);
        // For an input of one line the public function gives the same result as the single-line
        // step.
        EXPECT_EQ(ArabicEscPosRasterizer::shapeArabicForReceipt(c.input), c.visual);
    }
    // Each line is reordered on its own, so the lines keep their sequence and Total stays
    // unchanged between the two Arabic ones.
    EXPECT_EQ(ArabicEscPosRasterizer::shapeArabicForReceipt(tea + QStringLiteral("\nTotal\n") + tea),
              teaVisual + QStringLiteral("\nTotal\n") + teaVisual);
    // Text that is already shaped still counts as Arabic, and so do Arabic-Indic digits without
    // any letter. Accented Latin letters and French quotation marks do not.
    EXPECT_TRUE(ArabicEscPosRasterizer::containsArabic(codes({0xFEFC})));
    EXPECT_TRUE(ArabicEscPosRasterizer::containsArabic(codes({0x0661})));
    EXPECT_FALSE(ArabicEscPosRasterizer::containsArabic(QStringLiteral("Cr\u00E8me \u00AB br\u00FBl\u00E9e \u00BB")));
}

TEST(ArabicReceiptShaping, AgreesWithQtTextEngine)
{
    // Has to come before the QFont is made: without the registered family Qt would substitute
    // another font and the outlines would say nothing about this one.
    ArabicEscPosRasterizer::_ensureArabicFontLoaded();
    const QString family = ArabicEscPosRasterizer::receiptFontFamily();
    ASSERT_EQ(family, QStringLiteral("Noto Sans Arabic"));
    QFont font(family);
    font.setPixelSize(48);
    const QRawFont raw = QRawFont::fromFont(font);
    ASSERT_TRUE(raw.isValid());
    // Menu words of a Moroccan café: joining on both sides, right-joining letters, lam-alef,
    // a letter after lam-alef and the final forms.
    const QStringList words = {
        QStringLiteral("شاي"),   QStringLiteral("قهوة"),  QStringLiteral("حليب"),  QStringLiteral("طاجين"),
        QStringLiteral("سلطة"),  QStringLiteral("بلا"),   QStringLiteral("سلام"),  QStringLiteral("كسكس"),
        QStringLiteral("عصير"),  QStringLiteral("ليمون"), QStringLiteral("زيتون"), QStringLiteral("خبز"),
        QStringLiteral("دجاج"),  QStringLiteral("لحم"),   QStringLiteral("مشروب"), QStringLiteral("الحساب"),
    };
    for (const QString& word : words) {
        SCOPED_TRACE(word.toStdString());
        // The font keeps separate glyphs for the presentation-form code points, drawn like the
        // ones its shaping tables choose: the outlines are compared, not the glyph numbers.
        const QList<quint32> ours = raw.glyphIndexesForString(ArabicEscPosRasterizer::shapeArabicLogical(word));
        const QList<quint32> engine = engineGlyphs(word, font);
        // Letters are compared by index, so both lists must be equally long. A lam-alef joined on
        // one side only would already differ here.
        ASSERT_EQ(ours.size(), engine.size());
        for (qsizetype i = 0; i < ours.size(); ++i)
            EXPECT_TRUE(raw.pathForGlyph(ours[i]) == raw.pathForGlyph(engine[i])) << "letter " << i;
    }
}
