/*
 * Checks the Arabic shaper against hand-written code points, so a failure shows which letter form
 * or position changed. Each table row carries one input through three calls: contextual shaping
 * alone, which must keep logical order, then the line function and the PDF entry point, which must
 * agree on the same visual order. A last check passes several lines at once, which the row loop
 * does not do.
 */
#include <gtest/gtest.h>

#include "core/utils/arabic_text_shaper.h"

namespace {

// Spelling letters as code points keeps the expected order readable, since an editor would itself
// reorder Arabic literals.
QString codes(std::initializer_list<char32_t> points)
{
    const std::vector<char32_t> list(points);
    // The size is passed because the list has no terminating zero.
    return QString::fromUcs4(list.data(), qsizetype(list.size()));
}

} // namespace

TEST(ArabicTextShaper, ContextualFormsAndVisualOrder)
{
    // Sheen joins forward and takes its initial form FEB7; alef joins only backward and becomes
    // the final form FE8E, which leaves the yeh alone.
    const QString tea = codes({0x0634, 0x0627, 0x064A});
    const QString teaShaped = codes({0xFEB7, 0xFE8E, 0x064A}); // an unjoined yeh stays its base letter
    const QString teaVisual = codes({0x064A, 0xFE8E, 0xFEB7});
    const struct {
        const char* name;
        QString input;
        // With no value the text decides the direction: a line opening with Arabic runs right to
        // left, one opening with Latin or a number left to right. The value true forces right to
        // left, so "12" moves to the end.
        std::optional<bool> rtlBase;
        QString logical;
        QString visual;
    } cases[] = {
        {"empty", QString(), std::nullopt, QString(), QString()},
        {"no Arabic", QStringLiteral("\u00AB Total \u00BB (2)"), true, QStringLiteral("\u00AB Total \u00BB (2)"),
         QStringLiteral("\u00AB Total \u00BB (2)")},
        {"ba lam alef", codes({0x0628, 0x0644, 0x0627}), std::nullopt, codes({0xFE91, 0xFEFC}), codes({0xFEFC, 0xFE91})},
        {"lone alef stays the base letter", codes({0x0627}), std::nullopt, codes({0x0627}), codes({0x0627})},
        {"mark between lam and alef follows the ligature", codes({0x0644, 0x064E, 0x0627}), std::nullopt,
         codes({0xFEFB, 0x064E}), codes({0xFEFB, 0x064E})},
        {"mark stays after its letter", codes({0x0628, 0x064E, 0x0646}), std::nullopt, codes({0xFE91, 0x064E, 0xFEE6}),
         codes({0xFEE6, 0xFE91, 0x064E})},
        {"Persian letters are left alone", codes({0x067E}), std::nullopt, codes({0x067E}), codes({0x067E})},
        {"Latin first keeps a left-to-right base", QStringLiteral("Menu ") + tea, std::nullopt,
         QStringLiteral("Menu ") + teaShaped, QStringLiteral("Menu ") + teaVisual},
        {"leading number stays first without a flag", QStringLiteral("12 ") + tea, std::nullopt,
         QStringLiteral("12 ") + teaShaped, QStringLiteral("12 ") + teaVisual},
        {"right-to-left flag puts the number after", QStringLiteral("12 ") + tea, true, QStringLiteral("12 ") + teaShaped,
         teaVisual + QStringLiteral(" 12")},
        {"Arabic-Indic digits keep their order", tea + codes({0x20, 0x0661, 0x0662}), std::nullopt,
         teaShaped + codes({0x20, 0x0661, 0x0662}), codes({0x0661, 0x0662, 0x20}) + teaVisual},
        {"guillemets and brackets are mirrored", tea + QStringLiteral(" \u00AB") + tea + QStringLiteral("\u00BB"), std::nullopt,
         teaShaped + QStringLiteral(" \u00AB") + teaShaped + QStringLiteral("\u00BB"),
         QStringLiteral("\u00AB") + teaVisual + QStringLiteral("\u00BB ") + teaVisual},
        {"two words are one stretch", tea + QStringLiteral(" ") + codes({0x0628, 0x0646}), std::nullopt,
         teaShaped + QStringLiteral(" ") + codes({0xFE91, 0xFEE6}), codes({0xFEE6, 0xFE91}) + QStringLiteral(" ") + teaVisual},
        {"signed percentage stays one number", tea + QStringLiteral(" -10%"), std::nullopt,
         teaShaped + QStringLiteral(" -10%"), QStringLiteral("-10% ") + teaVisual},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Takes no direction because it only swaps letter forms. The count can still shrink: ba,
        // lam, alef becomes two code points, the last one a ligature.
        EXPECT_EQ(ArabicTextShaper::shapeContextualOnly(c.input), c.logical);
        EXPECT_EQ(ArabicTextShaper::_shapeAndReorderLine(c.input, c.rtlBase), c.visual);
        EXPECT_EQ(ArabicTextShaper::shapeForPdf(c.input, c.rtlBase), c.visual);
    }
    // Reordering stays within each line, so the lines keep their sequence and the Latin one is
    // unchanged.
    EXPECT_EQ(ArabicTextShaper::shapeForPdf(tea + QStringLiteral("\nTVA 20%\n") + tea),
              teaVisual + QStringLiteral("\nTVA 20%\n") + teaVisual);
}
