#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QVBoxLayout>

#include "test_support.h"
#include "views/widgets/cart_panel_support.h"

// A notice floats for seconds over the bottom of the screen, where the till's buttons are (the
// pay button, the grid's tiles): a tap on a button under it reaches the button.
TEST(FloatingNotice, ATapUnderANoticeReachesTheButtonBelow)
{
    QWidget window;
    window.resize(800, 600);
    auto* column = new QVBoxLayout(&window);
    column->setContentsMargins(0, 0, 0, 0);
    column->addStretch(1);
    auto* pay = new QPushButton(QStringLiteral("Encaisser"), &window);
    pay->setMinimumHeight(120);
    column->addWidget(pay);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    TestSupport::settleLayouts();
    CartViews::showNotice(&window, QStringLiteral("Huile d'olive 1L ajouté au panier"), CartViews::NoticeTone::success, 4000);
    auto* notice = window.findChild<QLabel*>(QStringLiteral("floatingNotice"));
    ASSERT_NE(notice, nullptr);
    ASSERT_TRUE(notice->isVisible());
    ASSERT_TRUE(notice->geometry().intersects(pay->geometry()));
    QSignalSpy clicked(pay, &QPushButton::clicked);
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, notice->geometry().center());
    EXPECT_EQ(clicked.count(), 1);
}
