#include "floor_inspector_fixture.h"

// Tables in service and counter tickets with lines are listed, each with its state; a free
// table with lines counts as occupied at its check's total; empty checks are left out.
TEST_F(FloorInspectorPanelTest, ListsTheOpenChecksWithTheirState)
{
    const QList<RestaurantTable> tables = service();
    ASSERT_TRUE(startFloors(tables, QSize(440, 760)));
    checkOn(tables.at(2));         // A3: free, one steak
    checkOn(tables.at(3), false);  // A4: free, empty check
    counterTicket(QStringLiteral("takeaway"), 2);
    counterTicket(QStringLiteral("delivery"), 0);
    ready.ids.insert(tables.at(1).id); // A2 waits at the pass
    sync();

    const QHash<QString, FloorServiceCheck> listed = rows();
    EXPECT_TRUE(listed.contains(QStringLiteral("Table A1")));
    EXPECT_TRUE(listed.contains(QStringLiteral("Table A2")));
    EXPECT_TRUE(listed.contains(QStringLiteral("Table A3")));
    EXPECT_FALSE(listed.contains(QStringLiteral("Table A4")));
    EXPECT_FALSE(listed.contains(QStringLiteral("Table A5")));
    EXPECT_TRUE(listed.contains(QStringLiteral("Table B1")));

    EXPECT_EQ(listed.value(QStringLiteral("Table A1")).detailText(), QStringLiteral("3 couv. • 1h35 • Occupée"));
    EXPECT_EQ(listed.value(QStringLiteral("Table A1")).amountText(), AppTheme::formatCurrency(120));
    EXPECT_EQ(listed.value(QStringLiteral("Table A2")).detailText(), QStringLiteral("Prêt"));
    const FloorServiceCheck a3 = listed.value(QStringLiteral("Table A3"));
    EXPECT_EQ(a3.status, TableStatus::occupied);
    EXPECT_EQ(a3.amountText(), AppTheme::formatCurrency(cart().findTabForTable(tables.at(2).id)->totalTtc(cart().settings())));
    EXPECT_NE(a3.amountText(), AppTheme::formatCurrency(0));
    const FloorServiceCheck b1 = listed.value(QStringLiteral("Table B1"));
    EXPECT_TRUE(b1.otherFloor);
    EXPECT_EQ(b1.floorName, QStringLiteral("Terrasse"));
    EXPECT_EQ(b1.detailText(), QStringLiteral("2 couv. • 1m • Addition Demandée"));
    EXPECT_FALSE(listed.value(QStringLiteral("Table A1")).otherFloor);

    // One counter ticket: the one with lines, after the tables.
    int counters = 0;
    for (const FloorServiceCheck& check : panel->checksModel()->checks())
        if (check.kind == FloorServiceCheck::Kind::counter) {
            ++counters;
            EXPECT_EQ(check.detailText(), QStringLiteral("À Emporter • 2 art."));
            EXPECT_EQ(cart().tabs().at(check.tabIndex).serviceType, QStringLiteral("takeaway"));
        }
    EXPECT_EQ(counters, 1);
    EXPECT_EQ(panel->checksModel()->checks().last().kind, FloorServiceCheck::Kind::counter);

    const int n = panel->checksModel()->rowCount();
    EXPECT_EQ(panel->title()->text(), QStringLiteral("Notes Actives (") + QString::number(n) + QStringLiteral(")"));
    EXPECT_EQ(panel->countBadge()->text(), QString::number(n));
    EXPECT_TRUE(panel->countBadge()->property("tinted").toBool());
    EXPECT_FALSE(panel->emptyBox()->isVisible());

    // The bars: amber for the free table in service, green for the one at the pass.
    EXPECT_TRUE(near(borderOf(QStringLiteral("Table A2")), FloorServiceCheck::readyColour()));
    const QRect a3Card = FloorServiceCheckDelegate::cardRect(rowRect(QStringLiteral("Table A3")));
    const QImage shot = panel->checksList()->viewport()->grab().toImage();
    EXPECT_TRUE(near(shot.pixelColor(a3Card.left() + 10, a3Card.center().y()), QColor(0xD9, 0x77, 0x06)));
    theme(false);
    picture(QStringLiteral("floor_inspector_side_light"));
    theme(true);
    picture(QStringLiteral("floor_inspector_side_dark"));

    // Selected, the ready table's row turns blue and its name heads the panel; the list stays whole.
    holders().restaurant().selectTable(holders().restaurant().findTableById(tables.at(1).id));
    EXPECT_EQ(panel->title()->text(), QStringLiteral("Table A2"));
    EXPECT_TRUE(panel->tableCard()->isVisible());
    EXPECT_EQ(panel->checksModel()->rowCount(), n);
    EXPECT_TRUE(rows().value(QStringLiteral("Table A2")).selected);
    EXPECT_TRUE(near(borderOf(QStringLiteral("Table A2")), FloorServiceCheck::selectedColour()));

    panel->resize(440, 1300);
    theme(true);
    picture(QStringLiteral("floor_inspector_side_selected_dark"));
    theme(false);
    picture(QStringLiteral("floor_inspector_side_selected_light"));
}

// Off, only the floor on show is looked at; the counter tickets stay either way.
TEST_F(FloorInspectorPanelTest, ShowAllOccupiedTablesOffKeepsToTheFloorOnShow)
{
    ASSERT_TRUE(startFloors(service()));
    counterTicket(QStringLiteral("dineIn"), 1);
    EXPECT_TRUE(rows().contains(QStringLiteral("Table B1")));
    SettingsUpdate update;
    update.showAllOccupiedTables = false;
    ASSERT_TRUE(settings->saveSettings(update).success);
    sync();
    const QHash<QString, FloorServiceCheck> listed = rows();
    EXPECT_FALSE(listed.contains(QStringLiteral("Table B1")));
    EXPECT_TRUE(listed.contains(QStringLiteral("Table A1")));
    int counters = 0;
    for (const FloorServiceCheck& check : listed)
        counters += check.kind == FloorServiceCheck::Kind::counter;
    EXPECT_EQ(counters, 1);
}

// Another waiter's table, hidden from this cashier, is not listed though it is occupied.
TEST_F(FloorInspectorPanelTest, ATableTheUserMayNotSeeIsLeftOut)
{
    setting(QStringLiteral("pos_waiter_table_access_mode"), QStringLiteral("hideOthers"));
    QList<RestaurantTable> tables = service();
    tables[0].waiterName = QStringLiteral("Karim");
    tables[0].activeWaiterId = 9876;
    ASSERT_TRUE(startFloors(tables));
    ASSERT_TRUE(people.auth->loginWithPin(QStringLiteral("2580")));
    sync();
    const QHash<QString, FloorServiceCheck> listed = rows();
    EXPECT_FALSE(listed.contains(QStringLiteral("Table A1")));
    EXPECT_TRUE(listed.contains(QStringLiteral("Table A2")));
}

// No open check: the count 0, a muted badge and the empty box, on the side and as a sheet.
TEST_F(FloorInspectorPanelTest, NoOpenCheckShowsTheEmptyState)
{
    // Kept to our own floor, so that no table of the station's counts.
    setting(QStringLiteral("pos_show_occupied_tables"), false);
    ASSERT_TRUE(startFloors({tableOn(QStringLiteral("floor_insp_a"), QStringLiteral("A5"), TableStatus::free)}));
    EXPECT_EQ(panel->title()->text(), QStringLiteral("Notes Actives (0)"));
    EXPECT_EQ(panel->countBadge()->text(), QStringLiteral("0"));
    EXPECT_FALSE(panel->countBadge()->property("tinted").toBool());
    EXPECT_TRUE(panel->emptyBox()->isVisible());
    EXPECT_FALSE(panel->checksList()->isVisible());
    theme(false);
    picture(QStringLiteral("floor_inspector_empty_light"));
    panel->setBottomSheet(true);
    panel->resize(390, 420);
    EXPECT_TRUE(panel->sheetHandle()->isVisible());
    theme(true);
    picture(QStringLiteral("floor_inspector_empty_sheet_dark"));
}

// A row opens its table (the plan first goes to the table's floor); its eye selects the table;
// a counter ticket's row brings the ticket back to the counter and closes the panel.
TEST_F(FloorInspectorPanelTest, RowsOpenSelectOrGoBackToTheCounter)
{
    ASSERT_TRUE(startFloors(service(), QSize(440, 900)));
    counterTicket(QStringLiteral("takeaway"), 1);
    const int ticketIndex = cart().activeTabIndex();
    cart().addNewTab();
    ASSERT_NE(cart().activeTabIndex(), ticketIndex);
    sync();

    click(rowRect(QStringLiteral("Table B1")).topLeft() + QPoint(60, 20));
    ASSERT_EQ(entered, QStringList {QStringLiteral("B1")});
    EXPECT_EQ(holders().restaurant().selectedFloor()->id, terrasse.id);

    click(FloorServiceCheckDelegate::actionsRect(rowRect(QStringLiteral("Table A1")), Qt::LeftToRight).center());
    EXPECT_EQ(holders().restaurant().selectedFloor()->id, salle.id);
    ASSERT_TRUE(holders().restaurant().selectedTable().has_value());
    EXPECT_EQ(holders().restaurant().selectedTable()->name, QStringLiteral("A1"));
    EXPECT_EQ(panel->title()->text(), QStringLiteral("Table A1"));
    EXPECT_EQ(entered.size(), 1);

    int ticketRow = -1;
    for (int row = 0; row < panel->checksModel()->rowCount(); ++row)
        if (panel->checksModel()->check(row).kind == FloorServiceCheck::Kind::counter)
            ticketRow = row;
    ASSERT_GE(ticketRow, 0);
    click(panel->checksList()->visualRect(panel->checksModel()->index(ticketRow)).center());
    EXPECT_EQ(cart().activeTabIndex(), ticketIndex);
    EXPECT_FALSE(holders().restaurant().selectedTable().has_value());
    EXPECT_FALSE(workspace->inspectorOpen());
    EXPECT_EQ(backToCounter, 1);
}

// Down and Up move in the list, Enter opens the row, Escape closes the panel; the close button too.
TEST_F(FloorInspectorPanelTest, KeyboardMovesOpensAndCloses)
{
    ASSERT_TRUE(startFloors(service()));
    panel->activateWindow();
    panel->checksList()->setFocus();
    QTest::keyClick(panel->checksList(), Qt::Key_Down);
    QTest::keyClick(panel->checksList(), Qt::Key_Down);
    QTest::keyClick(panel->checksList(), Qt::Key_Up);
    const int row = panel->checksList()->currentIndex().row();
    ASSERT_GE(row, 0);
    const FloorServiceCheck current = panel->checksModel()->check(row);
    QTest::keyClick(panel->checksList(), Qt::Key_Return);
    ASSERT_EQ(entered.size(), 1);
    EXPECT_EQ(entered.first(), current.table.name);
    QTest::keyClick(panel->checksList(), Qt::Key_Escape);
    EXPECT_FALSE(workspace->inspectorOpen());

    workspace->setInspectorOpen(true);
    auto* close = panel->findChild<QToolButton*>(QStringLiteral("floorInspectorClose"));
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->toolTip(), QStringLiteral("Fermer le panneau"));
    close->click();
    EXPECT_FALSE(workspace->inspectorOpen());
}

// The speed is that of the last moves: 200 px/s leaves the sheet, 300 closes it, and a fast
// drag held still before the release does not.
TEST_F(FloorInspectorPanelTest, SheetHandleClosesOnAFastDownwardSwipe)
{
    ASSERT_TRUE(startFloors(service(), QSize(390, 520)));
    panel->setBottomSheet(true);
    TestSupport::settleLayouts();
    FloorInspectorSheetHandle* handle = panel->sheetHandle();
    ASSERT_TRUE(handle->isVisible());
    theme(false);
    picture(QStringLiteral("floor_inspector_sheet_light"));

    const auto send = [handle](QEvent::Type type, double y, quint64 at) {
        const QPointF local(handle->width() / 2.0, y);
        QMouseEvent event(type, local, handle->mapToGlobal(local), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
            type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        event.setTimestamp(at);
        QCoreApplication::sendEvent(handle, &event);
    };
    // 10 px every 10 ms over `steps` moves, then a release `holdMs` after the last move.
    const auto swipe = [&](double pxPerSecond, quint64 holdMs, int steps = 6) {
        const quint64 start = 100000;
        send(QEvent::MouseButtonPress, 10, start);
        for (int i = 1; i <= steps; ++i)
            send(QEvent::MouseMove, 10 + pxPerSecond * i * 0.01, start + quint64(i) * 10);
        send(QEvent::MouseButtonRelease, 10 + pxPerSecond * steps * 0.01, start + quint64(steps) * 10 + holdMs);
    };
    swipe(200, 0);
    EXPECT_NEAR(handle->lastVelocity(), 200, 1);
    EXPECT_TRUE(workspace->inspectorOpen());
    swipe(900, 400);
    EXPECT_TRUE(workspace->inspectorOpen());
    swipe(300, 0);
    EXPECT_NEAR(handle->lastVelocity(), 300, 1);
    EXPECT_FALSE(workspace->inspectorOpen());
}

// In edit mode the panel holds the edit inspector instead of the open checks.
TEST_F(FloorInspectorPanelTest, EditModeShowsTheEditInspector)
{
    ASSERT_TRUE(startFloors(service()));
    workspace->setEditMode(true);
    sync();
    auto* edit = panel->findChild<FloorEditInspector*>();
    ASSERT_NE(edit, nullptr);
    EXPECT_TRUE(edit->isVisible());
    EXPECT_FALSE(panel->checksList()->isVisible());
    workspace->setEditMode(false);
    sync();
    EXPECT_FALSE(edit->isVisible());
    EXPECT_TRUE(panel->checksList()->isVisible());
}
