#include "settings_restaurant_fixture.h"

#include <QApplication>

// A station card opens and closes from the keyboard, and the header keeps the focus through
// the redraw, so a cashier without a mouse reaches the printer's address.
TEST_F(SettingsRestaurantTabTest, StationCardOpensFromTheKeyboardAndKeepsTheFocus)
{
    openRestaurant();
    const QString header = QStringLiteral("settingsStationHeader_bar");
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
    EXPECT_NE(in(header)->focusPolicy() & Qt::TabFocus, 0);
    in(header)->setFocus();
    ASSERT_TRUE(in(header)->hasFocus());

    QTest::keyClick(in(header), Qt::Key_Return);
    settle();
    EXPECT_TRUE(rest().expandedStations.contains(QStringLiteral("bar")));
    EXPECT_TRUE(has(QStringLiteral("settingsStationType_bar")));
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    EXPECT_EQ(QApplication::focusWidget()->objectName(), header);

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    settle();
    EXPECT_FALSE(rest().expandedStations.contains(QStringLiteral("bar")));
    EXPECT_FALSE(has(QStringLiteral("settingsStationType_bar")));
    EXPECT_EQ(QApplication::focusWidget()->objectName(), header);

    // A field typed in keeps its focus and cursor through the redraw its card asks for.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter);
    settle();
    choose(QStringLiteral("settingsStationType_bar"), QStringLiteral("network"));
    QLineEdit* ip = in<QLineEdit>(QStringLiteral("settingsStationIp_bar"));
    ip->setFocus();
    QTest::keyClicks(ip, QStringLiteral("10.0.0.7"));
    ip->setCursorPosition(3);
    tap(QStringLiteral("settingsStationBuzzer_bar"));
    ip->setFocus();
    rest().expandedStations.insert(QStringLiteral("grill"));
    dialog->findChild<SettingsRestaurantTab*>()->refreshState();
    settle();
    QLineEdit* again = in<QLineEdit>(QStringLiteral("settingsStationIp_bar"));
    EXPECT_TRUE(again->hasFocus());
    EXPECT_EQ(again->cursorPosition(), 3);
    EXPECT_EQ(again->text(), QStringLiteral("10.0.0.7"));
}
