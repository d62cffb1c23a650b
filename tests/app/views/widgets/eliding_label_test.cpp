#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>

#include "test_support.h"
#include "views/widgets/eliding_label.h"

namespace {

QImage cutTitle(Qt::LayoutDirection direction)
{
    const TestSupport::ApplicationDirection turned(direction);
    ElidingLabel label(QStringLiteral("Nouvelle Commande Gâteau Sur Mesure"));
    label.setAlignment(Qt::AlignAbsolute | Qt::AlignLeft | Qt::AlignVCenter);
    label.setStyleSheet(QStringLiteral("background: white; color: black;"));
    label.resize(160, 30);
    EXPECT_NE(label.shownText(), label.text());
    return label.grab().toImage();
}

} // namespace

// Under Arabic a French title cut short keeps its ellipsis after its words, where French puts
// it: laid out right to left, the ellipsis would open the line, as if its start were missing.
TEST(ElidingLabel, AFrenchTextCutShortReadsAsInFrenchUnderArabic)
{
    const QImage french = cutTitle(Qt::LeftToRight);
    const QImage arabic = cutTitle(Qt::RightToLeft);
    EXPECT_EQ(arabic, french);
}
