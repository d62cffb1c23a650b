#include "floor_inspector_fixture.h"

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
