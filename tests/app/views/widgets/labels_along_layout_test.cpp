#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLabel>

#include <memory>
#include <optional>

#include "picture_ink.h"
#include "test_support.h"

namespace {

enum class Side { left, middle, right };

const char* nameOf(Side side)
{
    return side == Side::left ? "left" : side == Side::right ? "right" : "middle";
}

// Where the label's words were painted: its ink against its white background.
Side drawnSide(QLabel& label)
{
    const QImage shot = label.grab().toImage();
    const auto [first, last] = TestSupport::inkColumns(shot, Qt::white, shot.rect());
    EXPECT_GE(first, 0) << "nothing painted";
    const int width = shot.width();
    if (last < width / 2)
        return Side::left;
    if (first > width / 2)
        return Side::right;
    return Side::middle;
}

std::unique_ptr<QLabel> shownLabel(const QString& text, std::optional<Qt::Alignment> alignment = std::nullopt)
{
    auto label = std::make_unique<QLabel>(text);
    if (alignment)
        label->setAlignment(*alignment);
    label->setStyleSheet(QStringLiteral("background: white; color: black; font-size: 14px;"));
    label->resize(420, 32);
    label->show();
    return label;
}

const QString kFrench = QStringLiteral("Nom de la formule");
const QString kArabic = QStringLiteral("اسم الوجبة");

} // namespace

// Under Arabic a French caption stands on the leading side of its mirrored form, as an Arabic
// one does, and what a screen put on the trailing side goes to the other end; centred and
// absolute alignments stay, and a left-to-right screen keeps Qt's own rule.
TEST(LabelsAlongLayout, FrenchLabelsTakeTheirSideFromTheLayout)
{
    struct Case {
        const char* what;
        QString text;
        std::optional<Qt::Alignment> alignment;
        Qt::LayoutDirection direction;
        Side expected;
    };
    const Case cases[] = {
        { "French caption under Arabic", kFrench, std::nullopt, Qt::RightToLeft, Side::right },
        { "French trailing text under Arabic", kFrench, Qt::AlignRight | Qt::AlignVCenter, Qt::RightToLeft, Side::left },
        { "Arabic caption under Arabic", kArabic, std::nullopt, Qt::RightToLeft, Side::right },
        { "centred under Arabic", kFrench, Qt::AlignCenter, Qt::RightToLeft, Side::middle },
        { "placed left by the screen under Arabic", kFrench, Qt::AlignAbsolute | Qt::AlignLeft | Qt::AlignVCenter, Qt::RightToLeft, Side::left },
        { "French caption under French", kFrench, std::nullopt, Qt::LeftToRight, Side::left },
        { "French trailing text under French", kFrench, Qt::AlignRight | Qt::AlignVCenter, Qt::LeftToRight, Side::right },
        { "Arabic name under French", kArabic, std::nullopt, Qt::LeftToRight, Side::right },
    };
    for (const Case& c : cases) {
        const TestSupport::ApplicationDirection turned(c.direction);
        auto label = shownLabel(c.text, c.alignment);
        EXPECT_STREQ(nameOf(drawnSide(*label)), nameOf(c.expected)) << c.what;
    }
}

// A page standing when the language changes follows it both ways, and an alignment a screen
// sets after the label was first shown is followed from then on.
TEST(LabelsAlongLayout, AStandingLabelFollowsLanguageChanges)
{
    const TestSupport::ApplicationDirection turned(Qt::RightToLeft);
    auto caption = shownLabel(kFrench);
    ASSERT_STREQ(nameOf(drawnSide(*caption)), nameOf(Side::right));

    const auto sideAfterTurning = [&](Qt::LayoutDirection direction) {
        QGuiApplication::setLayoutDirection(direction);
        QCoreApplication::processEvents();
        return nameOf(drawnSide(*caption));
    };
    EXPECT_STREQ(sideAfterTurning(Qt::LeftToRight), nameOf(Side::left));
    EXPECT_STREQ(sideAfterTurning(Qt::RightToLeft), nameOf(Side::right));

    caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    EXPECT_STREQ(sideAfterTurning(Qt::LeftToRight), nameOf(Side::right));
    EXPECT_STREQ(sideAfterTurning(Qt::RightToLeft), nameOf(Side::left));
}
