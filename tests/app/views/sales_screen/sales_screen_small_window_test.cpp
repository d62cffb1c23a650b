/*
 * Drives the sales screen in a 1024 x 768 window and checks that the buttons needed to finish a
 * sale are not clipped there. Each test opens a shift, starts the screen at that size, fills the
 * ticket through the cart and measures once the layouts have settled. The retail test goes on into
 * the payment dialog, while the restaurant test first leaves the floor plan for the order view.
 */
#include "sales_screen_fixture.h"

#include <QPushButton>

#include "views/widgets/payment_dialog.h"

// A 15-inch till, 1024 x 768: the smallest window a shop's counter screen commonly has.
class SmallTillTest : public SalesScreenTest {
protected:
    static constexpr QSize kTill {1024, 768};

    // Drawn whole: not cut by its window nor by a scrolling area.
    static bool drawnWhole(QWidget* widget)
    {
        // An ancestor or a scroll viewport that clips the widget shrinks its visible region, so
        // the bounding box equals the full rect only when no edge is cut. A null widget gives
        // false, so a failed lookup fails the expectation instead of crashing.
        return widget && widget->isVisible() && widget->visibleRegion().boundingRect() == widget->rect()
               && widget->window()->rect().contains(QRect(widget->mapTo(widget->window(), QPoint(0, 0)), widget->size()));
    }
    static QPushButton* buttonStartingWith(QWidget* root, const QString& text)
    {
        // Hidden buttons are skipped, so a page that is built but not shown cannot answer for the
        // one on screen.
        for (QPushButton* button : root->findChildren<QPushButton*>())
            if (button->isVisible() && button->text().startsWith(text))
                return button;
        return nullptr;
    }
};

TEST_F(SmallTillTest, ARetailTicketAndItsPaymentFitTheScreen)
{
    openShift();
    SalesScreen* screen = start(kTill);
    ASSERT_NE(screen, nullptr);
    addProduct(QStringLiteral("Lait Centrale 1L"), QStringLiteral("6111245590012"), 7.5);
    ASSERT_TRUE(cart().addProduct(*people.db->catalog().getProductById(lastProductId), 2));
    addProduct(QStringLiteral("Huile d'olive extra vierge Al Horra 1L"), QStringLiteral("6111245590029"), 89.9);
    ASSERT_TRUE(cart().addProduct(*people.db->catalog().getProductById(lastProductId), 1));
    addProduct(QStringLiteral("Thé vert Sultan 200g"), QStringLiteral("6111245590036"), 18);
    ASSERT_TRUE(cart().addProduct(*people.db->catalog().getProductById(lastProductId), 3));
    TestSupport::settleLayouts();
    auto* pay = named<QPushButton>(screen, QStringLiteral("cartPayButton"));
    // 2 x 7.50 + 1 x 89.90 + 3 x 18.00 = 158.90, the amount the payment dialog must repeat.
    ASSERT_TRUE(waitFor([&] { return pay->text().contains(QStringLiteral("158,90 DH")); }));
    EXPECT_TRUE(drawnWhole(pay));
    picture(QStringLiteral("small_till_retail_ticket.png"));

    QTest::mouseClick(pay, Qt::LeftButton);
    PaymentDialog* payment = nullptr;
    ASSERT_TRUE(waitFor([&] { return (payment = visibleWindow<PaymentDialog>()) != nullptr; }));
    TestSupport::settleLayouts();
    EXPECT_LE(payment->width(), kTill.width());
    EXPECT_LE(payment->height(), kTill.height());
    EXPECT_TRUE(drawnWhole(buttonStartingWith(payment, QStringLiteral("ENCAISSER · 158,90 DH"))));
    EXPECT_TRUE(drawnWhole(buttonStartingWith(payment, QStringLiteral("Annuler"))));
    pictureOf(payment, QStringLiteral("small_till_payment.png"));
    payment->reject();
}

TEST_F(SmallTillTest, ARestaurantsPlanAndOrderFitTheScreen)
{
    openShift();
    setting(QStringLiteral("pos_operating_mode"), QStringLiteral("restaurant"));
    SalesScreen* screen = start(kTill);
    ASSERT_NE(screen, nullptr);
    TestSupport::settleLayouts();
    picture(QStringLiteral("small_till_floor_plan.png"));
    QWidget* content = named(screen, QStringLiteral("salesWorkingContent"));
    content->setFocus();
    QTest::keyClick(content, Qt::Key_F6);
    // The product is added only after this wait, so the order view is already the one showing.
    ASSERT_TRUE(waitFor([&] { return screen->workspace() == SalesScreen::Workspace::visual; }));
    addProduct(QStringLiteral("Tajine poulet citron"), QStringLiteral("2000000000017"), 65);
    ASSERT_TRUE(cart().addProduct(*people.db->catalog().getProductById(lastProductId), 2));
    TestSupport::settleLayouts();
    EXPECT_TRUE(drawnWhole(buttonStartingWith(screen, QStringLiteral("Payer"))));
    picture(QStringLiteral("small_till_restaurant_order.png"));
}
