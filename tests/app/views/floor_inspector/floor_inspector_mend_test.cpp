#include "floor_inspector_fixture.h"

#include <QPainter>

// The list is redrawn after the cart has changed, not at once: a counter ticket's row tapped in
// between still goes back to its own ticket, though a ticket before it was closed meanwhile.
TEST_F(FloorInspectorPanelTest, CounterRowFindsItsTicketAfterAnEarlierOneCloses)
{
    ASSERT_TRUE(startFloors(service(), QSize(440, 900)));
    counterTicket(QStringLiteral("dineIn"), 1);
    const QString earlier = cart().activeTab().id;
    counterTicket(QStringLiteral("takeaway"), 1);
    const QString ticket = cart().activeTab().id;
    ASSERT_NE(ticket, earlier);
    cart().addNewTab();
    sync();
    QObject::disconnect(&cart(), &CartProvider::changed, panel, nullptr);

    cart().closeTab(cart().indexOfTab(earlier));
    int ticketRow = -1;
    for (int row = 0; row < panel->checksModel()->rowCount(); ++row)
        if (panel->checksModel()->check(row).detailText() == QStringLiteral("À Emporter • 1 art."))
            ticketRow = row;
    ASSERT_GE(ticketRow, 0);
    click(panel->checksList()->visualRect(panel->checksModel()->index(ticketRow)).center());
    EXPECT_EQ(cart().activeTab().id, ticket);
    EXPECT_EQ(backToCounter, 1);
}

// A finger that lands on one row and lifts over another (a scroll, a slip) opens neither.
TEST_F(FloorInspectorPanelTest, AReleaseOverAnotherRowOpensNothing)
{
    ASSERT_TRUE(startFloors(service(), QSize(440, 900)));
    QWidget* viewport = panel->checksList()->viewport();
    QTest::mousePress(viewport, Qt::LeftButton, {}, rowRect(QStringLiteral("Table A1")).topLeft() + QPoint(60, 20));
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, rowRect(QStringLiteral("Table A2")).topLeft() + QPoint(60, 20));
    EXPECT_TRUE(entered.isEmpty());
    click(rowRect(QStringLiteral("Table A2")).topLeft() + QPoint(60, 20));
    EXPECT_EQ(entered, QStringList {QStringLiteral("A2")});
}

// "Libérer la table" asks with what the row owes; "Marquer À Débarrasser" keeps it listed as such.
TEST_F(FloorInspectorPanelTest, ClearButtonAsksWithTheRowsAmount)
{
    ASSERT_TRUE(startFloors(service(), QSize(440, 900)));
    int seen = 0;
    onModal<PosDialogShell>([&](PosDialogShell* question) {
        EXPECT_EQ(control<QLabel>(question, QStringLiteral("tableFreeUnpaid"))->text(),
            QStringLiteral("Note non encaissée : ") + AppTheme::formatCurrency(120));
        QTest::mouseClick(control(question, QStringLiteral("tableFreeCleaning")), Qt::LeftButton);
    }, &seen, 5000, QStringLiteral("tableFreeQuestion"));
    click(FloorServiceCheckDelegate::clearRect(rowRect(QStringLiteral("Table A1")), Qt::LeftToRight).center());
    EXPECT_EQ(seen, 1);
    EXPECT_EQ(holders().restaurant().findTableById(QStringLiteral("insp_A1"))->status, TableStatus::paidCleaning);
    EXPECT_TRUE(rows().value(QStringLiteral("Table A1")).detailText().endsWith(QStringLiteral("À Débarrasser")));
    EXPECT_TRUE(entered.isEmpty());
}

namespace {

// The span of the row's text ink between `left` and `right`, on the lines from `top` to `bottom`:
// the pixels far from the card's fill.
std::pair<int, int> inkSpan(const QImage& shot, const QColor& fill, int left, int right, int top, int bottom)
{
    int first = -1;
    int last = -1;
    for (int x = left; x <= right; ++x)
        for (int y = top; y <= bottom; ++y) {
            const QColor c = shot.pixelColor(x, y);
            if (std::abs(c.red() - fill.red()) + std::abs(c.green() - fill.green()) + std::abs(c.blue() - fill.blue()) > 160) {
                if (first < 0)
                    first = x;
                last = x;
                break;
            }
        }
    return {first, last};
}

// Which columns of `box` hold ink in `shot`.
QList<bool> inkColumns(const QImage& shot, const QColor& fill, const QRect& box)
{
    QList<bool> columns;
    for (int x = box.left(); x <= box.right(); ++x) {
        bool ink = false;
        for (int y = box.top(); y <= box.bottom() && !ink; ++y) {
            const QColor c = shot.pixelColor(x, y);
            ink = std::abs(c.red() - fill.red()) + std::abs(c.green() - fill.green()) + std::abs(c.blue() - fill.blue()) > 160;
        }
        columns << ink;
    }
    return columns;
}

// `text` as French reads it, right-aligned in a box of `size` on `fill`.
QImage frenchLine(const QString& text, const QFont& font, const QColor& ink, const QColor& fill, const QSize& size)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(fill);
    QPainter painter(&image);
    painter.setLayoutDirection(Qt::LeftToRight);
    painter.setFont(font);
    painter.setPen(ink);
    painter.drawText(QRect(QPoint(0, 0), size), Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter, text);
    return image;
}

} // namespace

// In Arabic the rows read from the right: each line of text starts beside the status bar, and the
// amount sits beside the buttons, now at the left.
TEST_F(FloorInspectorPanelTest, RowsReadFromTheRightInArabic)
{
    // The station turned before the panel is built, as at start-up in Arabic.
    const TestSupport::ApplicationDirection arabic(Qt::RightToLeft);
    ASSERT_TRUE(startFloors(service(), QSize(440, 760)));
    ASSERT_EQ(panel->checksList()->viewport()->layoutDirection(), Qt::RightToLeft);
    counterTicket(QStringLiteral("takeaway"), 2);
    const auto check = [this](const QString& pictureName) {
        sync();
        TestSupport::settleLayouts();
        picture(pictureName);
        const QImage shot = panel->checksList()->viewport()->grab().toImage();
        const QColor fill = AppTheme::cardOf(panel);
        const QRect a1 = FloorServiceCheckDelegate::cardRect(rowRect(QStringLiteral("Table A1")));
        const QRect actions = FloorServiceCheckDelegate::actionsRect(rowRect(QStringLiteral("Table A1")), Qt::RightToLeft);
        // The second line ("3 couv. • 1h35 • Occupée"), between the buttons and the bar.
        const auto detail = inkSpan(shot, fill, actions.right() + 4, a1.right() - 16, a1.top() + 40, a1.top() + 52);
        ASSERT_GE(detail.second, 0);
        EXPECT_GE(detail.second, a1.right() - 30);
        // The amount, right after the buttons.
        const auto amount = inkSpan(shot, fill, actions.right() + 4, a1.right() - 16, a1.top() + 14, a1.top() + 28);
        ASSERT_GE(amount.first, 0);
        EXPECT_LE(amount.first, actions.right() + 20);
        // Its words in their French order ("3 couv. • 1h35", not "couv. • 1h35 3").
        const QRect line(actions.right() + 4, a1.top() + 36, a1.right() - 22 - actions.right() - 4 + 1, 20);
        QFont detailFont = panel->checksList()->font();
        detailFont.setPixelSize(13);
        const QImage french = frenchLine(rows().value(QStringLiteral("Table A1")).detailText(), detailFont, AppTheme::textMutedOf(panel),
            fill, line.size());
        const QList<bool> shown = inkColumns(shot, fill, line);
        const QList<bool> expected = inkColumns(french, fill, QRect(QPoint(0, 0), line.size()));
        int agree = 0;
        for (int i = 0; i < shown.size(); ++i)
            agree += shown.at(i) == expected.at(i);
        EXPECT_GT(agree, shown.size() * 9 / 10);
        // A counter ticket's title and second line, beside its channel's icon.
        const QRect ticket = FloorServiceCheckDelegate::cardRect(rowRect(QStringLiteral("À Emporter #001")));
        for (const int top : {ticket.top() + 14, ticket.top() + 40}) {
            const auto line = inkSpan(shot, fill, ticket.left() + 110, ticket.right() - 60, top, top + 12);
            ASSERT_GE(line.second, 0);
            EXPECT_GE(line.second, ticket.right() - 72) << top - ticket.top();
        }
    };
    check(QStringLiteral("floor_inspector_side_rtl"));
    theme(false);
    check(QStringLiteral("floor_inspector_side_rtl_light"));
}
