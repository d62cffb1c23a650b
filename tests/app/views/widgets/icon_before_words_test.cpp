#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QPushButton>

#include "reading_order.h"
#include "views/widgets/cart_panel_support.h"

namespace {

QImage drawn(const QString& text, const QFont& font, Qt::LayoutDirection direction)
{
    QImage image(420, 40, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setLayoutDirection(direction);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QRectF(image.rect()), Qt::AlignCenter, text);
    return image;
}

} // namespace

// A button's icon stands on the side its text begins: at the left of the words in French, at
// their right under Arabic, the words reading as written either way (a figure first, a closing
// mark last), and French draws exactly what the plain text drew.
TEST(IconBeforeWords, TheIconLeadsOnEachSideAndTheWordsReadAsWritten)
{
    QPushButton button;
    QFont font = button.font();
    font.setPixelSize(16);
    button.setFont(font);
    CartViews::useIconFallback(&button);
    font = button.font();
    struct Case {
        const char* icon;
        const char* words;
        const char* first;
        const char* last;
    };
    for (const Case& c : { Case { "pause_circle", "Attente", "Att", "ente" }, Case { "search", "Prix ?", "Prix", "?" },
             Case { "group", "4 couv.", "4", "couv." }, Case { "business", "Entreprise (B2B)", "Entreprise", "(B2B)" },
             Case { "payments", "Encaisser · 84,50 DH", "Encaisser", "84,50" }, Case { "star", "12 pts", "12", "pts" } }) {
        const QString words = QString::fromUtf8(c.words);
        SCOPED_TRACE(words.toStdString());
        const QString icon = CartViews::iconText(QString::fromLatin1(c.icon));
        const QString text = CartViews::iconBeforeWords(QString::fromLatin1(c.icon), words, QStringLiteral("  "));
        const QString first = QString::fromUtf8(c.first);
        const QString last = QString::fromUtf8(c.last);
        for (const Qt::LayoutDirection direction : { Qt::LeftToRight, Qt::RightToLeft }) {
            SCOPED_TRACE(direction == Qt::LeftToRight ? "left to right" : "right to left");
            const double iconAt = ReadingOrder::drawnAt(text, font, direction, icon);
            const double firstAt = ReadingOrder::drawnAt(text, font, direction, first);
            const double lastAt = ReadingOrder::drawnAt(text, font, direction, last);
            EXPECT_LT(firstAt, lastAt);
            if (direction == Qt::LeftToRight) {
                EXPECT_LT(iconAt, firstAt);
            } else {
                EXPECT_GT(iconAt, lastAt);
            }
        }
        EXPECT_EQ(drawn(text, font, Qt::LeftToRight), drawn(icon + QStringLiteral("  ") + words, font, Qt::LeftToRight));
        // Under Arabic the icon moved: the picture is another one.
        EXPECT_NE(drawn(text, font, Qt::RightToLeft), drawn(icon + QStringLiteral("  ") + words, font, Qt::RightToLeft));
        if (words.back().isLetterOrNumber()) {
            EXPECT_TRUE(text.endsWith(words));
        }
    }
}

// A mark after the words (a button's "change" icon) ends them on either side, and a button can
// hold an icon on each side: the table's button of a check.
TEST(IconBeforeWords, AnIconAfterTheWordsEndsThemOnEachSide)
{
    QPushButton button;
    CartViews::useIconFallback(&button);
    const QFont font = button.font();
    const QString table = CartViews::iconText(QStringLiteral("table_restaurant"));
    const QString swap = CartViews::iconText(QStringLiteral("swap_horiz"));
    const QString text = CartViews::iconBeforeWords(QStringLiteral("table_restaurant"),
        CartViews::iconAfterWords(QStringLiteral("Table T1 • Salle (1)"), QStringLiteral("swap_horiz"), QStringLiteral("  ")), QStringLiteral("  "));
    const auto at = [&](Qt::LayoutDirection direction, const QString& part) { return ReadingOrder::drawnAt(text, font, direction, part); };
    EXPECT_LT(at(Qt::LeftToRight, table), at(Qt::LeftToRight, QStringLiteral("Table")));
    EXPECT_LT(at(Qt::LeftToRight, QStringLiteral("Table")), at(Qt::LeftToRight, QStringLiteral("(1)")));
    EXPECT_LT(at(Qt::LeftToRight, QStringLiteral("(1)")), at(Qt::LeftToRight, swap));
    EXPECT_LT(at(Qt::RightToLeft, swap), at(Qt::RightToLeft, QStringLiteral("Table")));
    EXPECT_LT(at(Qt::RightToLeft, QStringLiteral("Table")), at(Qt::RightToLeft, QStringLiteral("(1)")));
    EXPECT_LT(at(Qt::RightToLeft, QStringLiteral("(1)")), at(Qt::RightToLeft, table));
}
