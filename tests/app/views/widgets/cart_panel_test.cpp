/*
 * Drives the cart panel with simulated clicks, keys and swipes, then reads back the cart, the row
 * geometry and the notices. Ticket rows are painted by a delegate and are not widgets, so the
 * point to click is computed from the delegate's geometry. Tests change the cart through its
 * provider and let events run before they read the panel. Where an action opens a modal dialog,
 * the answer is queued beforehand, since the action does not return until the dialog closes.
 * Several cases change the ticket while a dialog or a scale reading is pending, to pin that the
 * action follows its line and not a row number.
 */
#include "test_support.h"
#include <QHBoxLayout>
#include <QListView>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTextLayout>

#include "cart_panel_fixture.h"
#include "config/app_theme.h"
#include "views/widgets/cart_panel.h"
#include "views/widgets/cart_panel_line_delegate.h"
#include "views/widgets/cart_panel_lines_model.h"
#include "views/widgets/out_of_stock_dialog.h"

namespace {

class CartPanelTest : public CartViewTest {
protected:
    // Owned by the window through Qt's parent relation, so it is valid until the base TearDown
    // resets the window.
    CartPanel* panel = nullptr;
    // Counts the calls of the callback handed to the panel's constructor.
    int parkedListOpened = 0;

    void SetUp() override
    {
        // The base part creates the window that the layout and the panel are attached to, so it
        // has to run first.
        CartViewTest::SetUp();
        auto* layout = new QHBoxLayout(window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        panel = new CartPanel([this] { ++parkedListOpened; }, window.get());
        panel->setFixedWidth(400);
        layout->addWidget(panel);
        // The stretch takes the other 880 of the 1280 pixels, which keeps the panel at its fixed
        // width against one edge.
        layout->addStretch(1);
        // A child of a hidden window reports itself as not visible, so the visibility checks in
        // the tests need the window shown.
        window->show();
        QApplication::processEvents();
    }

    QString text(const char* name) { return labelText(panel, QString::fromLatin1(name)); }

    // Taps a control of row `row` of the ticket list, where the row paints it.
    void tap(int row, CartPanelLineDelegate::Part part) { press(row, part, false); }
    // The same as a double tap: press, release, then the double click and its release.
    void doubleTap(int row, CartPanelLineDelegate::Part part) { press(row, part, true); }

    // Finds the control's rectangle in steps: by identifier, then from the geometry's own fields,
    // then among the row's action buttons. The part `none` stands for the label, which is how
    // tests select a row without pressing a control.
    void press(int row, CartPanelLineDelegate::Part part, bool twice)
    {
        QListView* list = panel->lineList();
        // Scrolling comes before the rectangle is read, because `visualRect` is in viewport
        // coordinates and changes with the scroll position.
        list->scrollTo(panel->linesModel()->index(row));
        const QRect rect = list->visualRect(panel->linesModel()->index(row));
        const CartPanelLineDelegate::Geometry g = panel->lineDelegate()->geometry(rect, row);
        QRect target;
        // The controls that carry an identifier are found by it.
        if (const QString key = CartPanelLineDelegate::partKey(part, row); !key.isEmpty())
            target = panel->lineDelegate()->rectForKey(rect, row, key).value_or(QRect());
        else if (part == CartPanelLineDelegate::Part::minus)
            target = g.minus;
        else if (part == CartPanelLineDelegate::Part::plus)
            target = g.plus;
        else if (part == CartPanelLineDelegate::Part::none)
            target = g.label;
        // Last resort for an action button that has no identifier. The null check keeps a
        // rectangle found earlier.
        for (const auto& a : g.actions)
            if (a.first == part && target.isNull())
                target = a.second;
        // A control the row does not offer fails here, instead of turning into a click at a
        // meaningless point.
        ASSERT_FALSE(target.isNull());
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, target.center());
        if (twice) {
            // The second tap reuses the point computed before the first one. If the first tap
            // removed the row, this one lands on whatever row has moved up there.
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, target.center());
            QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, target.center());
        }
        QApplication::processEvents();
    }

    QString rowChips(int row)
    {
        const QRect rect = panel->lineList()->visualRect(panel->linesModel()->index(row));
        QStringList out;
        // Chips are read as text from the geometry, in its order, so a row with a discount and a
        // note gives "-10% | Tranché".
        for (const auto& c : panel->lineDelegate()->geometry(rect, row).chips)
            out << c.text;
        return out.join(QStringLiteral(" | "));
    }
};

TEST_F(CartPanelTest, AnEmptyTicketShowsItsInvitationAndTheDefaultVatRate)
{
    EXPECT_EQ(text("cartEmptyTitle").toStdString(), "Ticket en cours vide");
    EXPECT_TRUE(named<QWidget>(panel, QStringLiteral("cartEmptyTicket"))->isVisible());
    // With no line to take a rate from, the label falls back on the default one.
    EXPECT_EQ(text("cartVatLabel").toStdString(), "TVA (20%)");
    EXPECT_EQ(text("cartItemCount").toStdString(), "0 article");
    auto* pay = named<QPushButton>(panel, QStringLiteral("cartPayButton"));
    // Paying and parking need at least one line, while resuming a parked ticket is open from an
    // empty one.
    EXPECT_FALSE(pay->isEnabled());
    EXPECT_TRUE(pay->text().endsWith(QStringLiteral("Encaisser")));
    EXPECT_FALSE(named<QPushButton>(panel, QStringLiteral("cartParkButton"))->isEnabled());
    EXPECT_TRUE(named<QPushButton>(panel, QStringLiteral("cartResumeButton"))->isEnabled());
    QTest::mouseClick(named<QPushButton>(panel, QStringLiteral("cartResumeButton")), Qt::LeftButton);
    EXPECT_EQ(parkedListOpened, 1);
    picture(window.get(), QStringLiteral("cart_panel_empty_ticket"));
}

TEST_F(CartPanelTest, TheColumnShowsExactlyTheTicketsLinesAndTotals)
{
    login(QStringLiteral("admin"));
    // The three lines differ on purpose in what the column has to format: a whole and a fractional
    // quantity, two VAT rates, and discounts by amount and by percentage.
    ASSERT_TRUE(cart().addProduct(product(1, QStringLiteral("Huile d'olive extra vierge 1L bouteille verre"), 65, 50), 2));
    ASSERT_TRUE(cart().addProduct(product(2, QStringLiteral("Fromage à la coupe"), 120, 10, 10), 1.5));
    ASSERT_TRUE(cart().addProduct(product(3, QStringLiteral("Pain complet"), 4, 100), 1));
    cart().setItemDiscount(0, DiscountType::amount, 5);
    cart().setItemDiscount(1, DiscountType::amount, 2.5);
    cart().setItemDiscount(2, DiscountType::percentage, 10);
    cart().setItemSerialAndNote(2, QStringLiteral("Tranché"), std::nullopt);
    cart().selectItem(1);
    QApplication::processEvents();

    ASSERT_EQ(panel->linesModel()->rowCount(), 3);
    // Whole amounts lose their decimals and others get two: 5 shows as "-5 DH", 2.5 as "-2.50 DH".
    EXPECT_EQ(rowChips(0).toStdString(), "-5 DH");
    EXPECT_EQ(rowChips(1).toStdString(), "-2.50 DH");
    EXPECT_EQ(rowChips(2).toStdString(), "-10% | Tranché");
    EXPECT_EQ(panel->linesModel()->index(1).data(CartPanelLinesModel::RowKeyRole).toString().toStdString(), "cart_row_2__1");
    EXPECT_EQ(CartPanelLineDelegate::infoText(cart().items().at(1)).toStdString(), "1.5 × 120,00 DH · R2");
    EXPECT_EQ(text("cartVatLabel").toStdString(), "TVA"); // 20 % and 10 % lines
    // The expected texts are formatted from the cart's own totals, so these lines check that the
    // panel shows the cart's figures, not that the cart adds up correctly.
    EXPECT_EQ(text("cartTotalTtc"), AppTheme::formatCurrency(cart().totalTtc()));
    EXPECT_EQ(text("cartTotalHt"), AppTheme::formatCurrency(cart().totalHt()));
    EXPECT_EQ(text("cartTotalVat"), AppTheme::formatCurrency(cart().totalVat()));
    // The cart holds the discount total as a positive amount; the minus sign belongs to the
    // display.
    EXPECT_EQ(text("cartDiscountTotal"), u'-' + AppTheme::formatCurrency(cart().totalDiscount()));
    EXPECT_EQ(named<QPushButton>(panel, QStringLiteral("cartDiscountCaption"))->text().toStdString(), "Remises appliquées");
    EXPECT_EQ(text("cartItemCount").toStdString(), "5 articles"); // 2 + 1.5 + 1 rounded up
    // The button's text has a leading part set off by two spaces. Section 1 is what follows that
    // separator, here the caption with the amount.
    EXPECT_EQ(TestSupport::shownText(named<QPushButton>(panel, QStringLiteral("cartPayButton"))->text()).section(QStringLiteral("  "), 1),
              QStringLiteral("Encaisser · ") + AppTheme::formatCurrency(cart().totalTtc()));
    picture(window.get(), QStringLiteral("cart_panel_three_lines_with_discounts"));

    // A global discount names itself in the strip and on the discount button.
    cart().setGlobalDiscount(DiscountType::percentage, 15);
    QApplication::processEvents();
    EXPECT_EQ(named<QPushButton>(panel, QStringLiteral("cartDiscountCaption"))->text().toStdString(), "Remise globale (-15%)");
    EXPECT_TRUE(TestSupport::shownText(named<QPushButton>(panel, QStringLiteral("cartDiscountButton"))->text()).endsWith(QStringLiteral("Remise (-15%)")));
}

TEST_F(CartPanelTest, ALongTicketScrollsInsideTheColumn)
{
    // The ids run from 100 to 129, so that no two additions concern the same product and thirty
    // separate rows result.
    for (int i = 0; i < 30; ++i)
        ASSERT_TRUE(cart().addProduct(product(100 + i, QStringLiteral("Article %1").arg(i), 10 + i, 100)));
    QApplication::processEvents();
    EXPECT_EQ(panel->linesModel()->rowCount(), 30);
    EXPECT_TRUE(panel->lineList()->verticalScrollBar()->isVisible());
    // The last added line is selected and scrolled into view.
    EXPECT_TRUE(panel->lineList()->viewport()->rect().intersects(panel->lineList()->visualRect(panel->linesModel()->index(29))));
    picture(window.get(), QStringLiteral("cart_panel_thirty_lines_scrolled"));
}

TEST_F(CartPanelTest, RightToLeftMirrorsTheRowsAndTheirControls)
{
    login(QStringLiteral("admin"));
    // As the Arabic choice sets it: for the whole application, so that painters start right to left.
    struct ApplicationDirection {
        ApplicationDirection() { QApplication::setLayoutDirection(Qt::RightToLeft); }
        // Restoring the direction in a destructor also covers an assertion that leaves the test
        // early. Otherwise the following tests would run mirrored.
        ~ApplicationDirection() { QApplication::setLayoutDirection(Qt::LeftToRight); }
    } direction;
    window->setLayoutDirection(Qt::RightToLeft);
    ASSERT_TRUE(cart().addProduct(product(1, QStringLiteral("Dattes Medjool 1kg"), 90, 20), 2));
    cart().setItemDiscount(0, DiscountType::percentage, 10);
    QApplication::processEvents();
    const QRect rect = panel->lineList()->visualRect(panel->linesModel()->index(0));
    const CartPanelLineDelegate::Geometry g = panel->lineDelegate()->geometry(rect, 0, Qt::RightToLeft);
    // The order is reversed as a whole: plus lies to the left of minus, and the label to the right
    // of the line total.
    EXPECT_LT(g.plus.left(), g.minus.left());
    EXPECT_GT(g.label.left(), g.total.left());
    tap(0, CartPanelLineDelegate::Part::none);
    // Clicks the mirrored minus directly, since `press` asks for the geometry without a direction.
    // The quantity goes from 2 to 1, so it is not the last unit and no removal is involved.
    QTest::mouseClick(panel->lineList()->viewport(), Qt::LeftButton, {}, g.minus.center());
    QApplication::processEvents();
    EXPECT_DOUBLE_EQ(cart().items().first().quantity, 1);
    // Laid out as the button's right-to-left paragraph, the closing mark stays after the word.
    for (const auto& [name, mark, lastLetter] : { std::tuple { "cart_global_discount_clear_btn", u'.', u'r' },
             std::tuple { "cart_quick_price_check_btn", u'?', u'x' } }) {
        const QString text = named<QPushButton>(panel, QString::fromLatin1(name))->text();
        // The text is laid out off screen just to get cursor positions, so the test can compare
        // where two characters end up without reading pixels.
        QTextLayout layout(text, panel->font());
        QTextOption option;
        option.setTextDirection(Qt::RightToLeft);
        layout.setTextOption(option);
        layout.beginLayout();
        const QTextLine line = layout.createLine();
        layout.endLayout();
        // In a right-to-left paragraph, a closing mark after a Latin word would by the
        // bidirectional rules move to the word's left. A larger x for the mark than for the last
        // letter shows that it stays on the right.
        EXPECT_GT(line.cursorToX(int(text.lastIndexOf(QChar(mark)))), line.cursorToX(int(text.lastIndexOf(QChar(lastLetter))))) << name;
    }
    // The captioned action buttons keep icon and caption together, the icon on the right.
    const CartPanelLineDelegate::Geometry selected = panel->lineDelegate()->geometry(rect, 0, Qt::RightToLeft);
    // The tap above selected the row. Without this check an empty list of actions would let the
    // loop below pass with nothing tested.
    ASSERT_FALSE(selected.actions.isEmpty());
    for (const auto& [part, button] : selected.actions) {
        const QFontMetrics metrics(panel->font());
        // One caption width serves for all the buttons, so the comparison depends on the direction
        // alone.
        const auto rtl = CartPanelLineDelegate::actionContent(button, metrics.horizontalAdvance(QStringLiteral("Suppr.")), Qt::RightToLeft);
        const auto ltr = CartPanelLineDelegate::actionContent(button, metrics.horizontalAdvance(QStringLiteral("Suppr.")), Qt::LeftToRight);
        EXPECT_TRUE(button.contains(rtl.icon) && button.contains(rtl.caption));
        // `QRect::right()` is the last pixel inside the rectangle, so a difference of 3 means two
        // free pixels: a caption ending at 50 puts the icon at 53, with 51 and 52 between them.
        EXPECT_EQ(rtl.caption.right() + 3, rtl.icon.left()) << int(part);
        EXPECT_EQ(ltr.icon.right() + 3, ltr.caption.left()) << int(part);
        EXPECT_EQ(rtl.icon.width(), ltr.icon.width());
    }
    picture(window.get(), QStringLiteral("cart_panel_right_to_left"));
}

TEST_F(CartPanelTest, AShortColumnScrollsAsAWhole)
{
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(cart().addProduct(product(200 + i, QStringLiteral("Épice %1").arg(i), 12, 100)));
    window->resize(1280, 420);
    QApplication::processEvents();
    // Confirms that the window really became short enough; 460 is the height the next test takes
    // as its lower bound.
    EXPECT_LT(panel->height(), 460);
    // The inner list must not scroll as well, or the column would have two nested scroll bars.
    EXPECT_FALSE(panel->lineList()->verticalScrollBar()->isVisible());
    auto* column = named<QScrollArea>(panel, QStringLiteral("cartColumnScroll"));
    EXPECT_TRUE(column->verticalScrollBar()->isVisible());
    picture(window.get(), QStringLiteral("cart_panel_short_window_scrolls_as_one_column"));
}

// Just above the short column's height, the panel's fixed parts (here with a discounted line)
// may not fit: the pay button stays within reach, the column scrolling to it when needed.
TEST_F(CartPanelTest, ThePayButtonStaysWithinReachJustAboveTheShortHeight)
{
    ASSERT_TRUE(cart().addProduct(product(1, QStringLiteral("Chemise lin"), 299, 10)));
    cart().setItemDiscount(0, DiscountType::percentage, 20);
    auto* column = named<QScrollArea>(panel, QStringLiteral("cartColumnScroll"));
    auto* pay = named<QPushButton>(panel, QStringLiteral("cartPayButton"));
    ASSERT_NE(column, nullptr);
    ASSERT_NE(pay, nullptr);
    AppTheme::install(AppTheme::darkTheme()); // the till's buttons, at their sizes
    // Each height must still leave the panel at 460 or more, which the assertion in the loop
    // confirms before anything is measured.
    for (const int height : {470, 520, 570}) {
        window->resize(1280, height);
        TestSupport::settleLayouts();
        ASSERT_GE(panel->height(), 460) << height;
        // Maps the button into the viewport and asks for full containment, so a button that is cut
        // off counts as not shown. It is a lambda because the mapped position changes with
        // scrolling and has to be computed anew.
        const auto payShown = [&] { return column->viewport()->rect().contains(QRect(pay->mapTo(column->viewport(), QPoint(0, 0)), pay->size())); };
        EXPECT_TRUE(payShown() || column->verticalScrollBar()->isVisible()) << height;
        // When everything fits, the maximum is 0 and this moves nothing, so the last check holds
        // for both layouts.
        column->verticalScrollBar()->setValue(column->verticalScrollBar()->maximum());
        TestSupport::settleLayouts();
        EXPECT_TRUE(payShown()) << height;
    }
    // Style sheet and palette belong to the application and not to the window, so they are cleared
    // here to keep later tests from being measured with this theme.
    qApp->setStyleSheet(QString());
    QApplication::setPalette(QPalette());
}

TEST_F(CartPanelTest, ACustomPriceIsMarkedOnlyBeyondHalfACent)
{
    CartItem line(product(1, QStringLiteral("Thé"), 10, 5), 1);
    ProductModifier sugar;
    sugar.price_delta = 1.5;
    line.selectedModifiers = { sugar };
    // The expected price includes the modifier: 10 + 1.5 = 11.5. At 11.504 the gap is 0.004 and
    // counts as rounding; at 11.506 it is 0.006 and the price is marked.
    line.unitPriceTtc = 11.504;
    EXPECT_FALSE(CartPanelLineDelegate::hasCustomPrice(line));
    line.unitPriceTtc = 11.506;
    EXPECT_TRUE(CartPanelLineDelegate::hasCustomPrice(line));
}

TEST_F(CartPanelTest, VatRowsHideForACustomerWithoutVat)
{
    save([](SettingsUpdate& u) { u.removeVatForPassager = true; });
    ASSERT_TRUE(cart().addProduct(product(1, QStringLiteral("Lait"), 8, 10)));
    QApplication::processEvents();
    // No customer is selected yet, so the setting applies and the net total is hidden.
    EXPECT_FALSE(named<QWidget>(panel, QStringLiteral("cartTotalHt"))->isVisible());
    Customer company;
    company.id = 42;
    company.name = QStringLiteral("Atlas SARL");
    // A customer with the value 0 here is outside the setting, and selecting one brings the VAT
    // rows back without any change of settings.
    company.isParticulier = 0;
    cart().selectCustomer(company);
    QApplication::processEvents();
    EXPECT_TRUE(named<QWidget>(panel, QStringLiteral("cartTotalHt"))->isVisible());
    EXPECT_EQ(text("cartVatLabel").toStdString(), "TVA (20%)");
}

TEST_F(CartPanelTest, TheLastUnitLeavesOnlyWithTheVoidItemPermission)
{
    login(QStringLiteral("cashier"));
    addManager();
    ASSERT_TRUE(cart().addProduct(product(1, QStringLiteral("Yaourt"), 3, 20), 3));
    ASSERT_TRUE(cart().addProduct(product(2, QStringLiteral("Beurre"), 18, 20), 1));
    QApplication::processEvents();

    // 3 → 2 asks nothing.
    bool asked = false;
    // Queued although no dialog is expected: if one did appear, it would be rejected and recorded
    // instead of blocking the test. The events processed at the end of the tap use up this timer,
    // so it cannot catch a later dialog.
    whenModal<SupervisorAuthDialog>([](SupervisorAuthDialog*) {}, &asked);
    tap(0, CartPanelLineDelegate::Part::minus);
    EXPECT_FALSE(asked);
    EXPECT_DOUBLE_EQ(cart().items().at(0).quantity, 2);

    // The last unit: refused, the line stays; granted by a supervisor, it goes.
    QString title;
    whenModal<SupervisorAuthDialog>([&](SupervisorAuthDialog* d) {
        // The title is copied while the dialog is open, because it can only be compared after the
        // tap has returned.
        title = labelText(d, QStringLiteral("titleLabel"));
        QTest::keyClick(d, Qt::Key_Escape);
    });
    tap(1, CartPanelLineDelegate::Part::minus);
    EXPECT_EQ(title.toStdString(), "SUPPRESSION D'ARTICLE");
    ASSERT_EQ(cart().items().size(), 2);
    // The digits of the manager added above are enough; no confirming key is sent.
    whenModal<SupervisorAuthDialog>([](SupervisorAuthDialog* d) { QTest::keyClicks(d, QStringLiteral("4815")); });
    tap(1, CartPanelLineDelegate::Part::minus);
    ASSERT_EQ(cart().items().size(), 1);
    EXPECT_EQ(cart().items().first().product.label.toStdString(), "Yaourt");
}

TEST_F(CartPanelTest, ASwipeTowardTheLeadingEdgeRemovesOnlyWhenGranted)
{
    login(QStringLiteral("cashier"));
    addManager();
    ASSERT_TRUE(cart().addProduct(product(1, QStringLiteral("Olives 500g"), 22, 20)));
    ASSERT_TRUE(cart().addProduct(product(2, QStringLiteral("Thon 3x80g"), 30, 20)));
    QApplication::processEvents();
    const auto swipe = [&](int row) {
        const QRect rect = panel->lineList()->visualRect(panel->linesModel()->index(row));
        // The gesture is a press near the right edge and a release near the left one, with no move
        // events between, so only these two points describe it. The rectangle is read anew on each
        // call because rows shift after a removal.
        QTest::mousePress(panel->lineList()->viewport(), Qt::LeftButton, {}, QPoint(rect.right() - 10, rect.top() + 12));
        QTest::mouseRelease(panel->lineList()->viewport(), Qt::LeftButton, {}, QPoint(rect.left() + 20, rect.top() + 12));
        QApplication::processEvents();
    };
    whenModal<SupervisorAuthDialog>([](SupervisorAuthDialog* d) { QTest::keyClick(d, Qt::Key_Escape); });
    swipe(0);
    ASSERT_EQ(cart().items().size(), 2);
    whenModal<SupervisorAuthDialog>([](SupervisorAuthDialog* d) { QTest::keyClicks(d, QStringLiteral("4815")); });
    swipe(0);
    ASSERT_EQ(cart().items().size(), 1);
    EXPECT_EQ(cart().items().first().product.label.toStdString(), "Thon 3x80g");
}

// The ticket changes while the PIN is typed: the bin removes the line it was tapped on, wherever
// it now sits, and nothing when that line is gone.
TEST_F(CartPanelTest, TheBinAllowedByPinRemovesTheLineItWasTappedOn)
{
    login(QStringLiteral("cashier"));
    addManager();
    ASSERT_TRUE(cart().addProduct(product(1, QStringLiteral("Olives 500g"), 22, 20)));
    ASSERT_TRUE(cart().addProduct(product(2, QStringLiteral("Thon 3x80g"), 30, 20)));
    ASSERT_TRUE(cart().addProduct(product(3, QStringLiteral("Harissa"), 9, 20)));
    QApplication::processEvents();
    whenModal<SupervisorAuthDialog>([&](SupervisorAuthDialog* d) {
        // Removing the first line while the dialog is open moves Thon from row 1 to row 0. A
        // deletion by the old row number would now take Harissa instead.
        cart().removeItem(0);
        QTest::keyClicks(d, QStringLiteral("4815"));
    });
    // The call blocks until the dialog is answered, so the queued lambda has run by the time the
    // cart is checked.
    panel->handleDeleteItem(1);
    ASSERT_EQ(cart().items().size(), 1);
    EXPECT_EQ(cart().items().first().product.label.toStdString(), "Harissa");

    ASSERT_TRUE(cart().addProduct(product(4, QStringLiteral("Semoule"), 12, 20)));
    whenModal<SupervisorAuthDialog>([&](SupervisorAuthDialog* d) {
        // This time the tapped line itself disappears: Semoule was row 1. The PIN is still
        // accepted, but Harissa has to stay and the notice says that nothing was changed.
        cart().removeItem(1);
        QTest::keyClicks(d, QStringLiteral("4815"));
    });
    panel->handleDeleteItem(1);
    ASSERT_EQ(cart().items().size(), 1);
    EXPECT_EQ(cart().items().first().product.label.toStdString(), "Harissa");
    EXPECT_EQ(notice(), QStringLiteral("Le ticket a changé entre-temps : rien n'a été modifié."));
}

// A double tap on the bin, or on "−" of a last unit, takes off the line it was made on: its
// second tap does not land on the line that moved up under the finger.
TEST_F(CartPanelTest, ADoubleTapThatRemovesItsLineLeavesTheNextOne)
{
    // No dialog answer is queued in this test, so it relies on the admin removing lines without a
    // supervisor.
    login(QStringLiteral("admin"));
    using P = CartPanelLineDelegate::Part;
    for (const P part : {P::actionDelete, P::minus}) {
        SCOPED_TRACE(part == P::minus ? "minus" : "bin");
        // Each round starts with an empty ticket, so that what the bin did cannot affect the round
        // for minus.
        cart().clearCart();
        // One unit only, so a single minus already removes the line. Yaourt also has one unit and
        // would vanish too if the second tap reached it.
        ASSERT_TRUE(cart().addProduct(product(1, QStringLiteral("Beurre 250g"), 18, 20)));
        ASSERT_TRUE(cart().addProduct(product(2, QStringLiteral("Yaourt nature"), 3, 20)));
        ASSERT_TRUE(cart().addProduct(product(3, QStringLiteral("Lait 1L"), 7, 20), 2));
        QApplication::processEvents();
        // A tap on the label selects the row first, as the last line added would otherwise be the
        // selected one.
        tap(0, P::none);
        doubleTap(0, part);
        QStringList left;
        for (const CartItem& line : cart().items())
            left << line.product.label;
        EXPECT_EQ(left, (QStringList{QStringLiteral("Yaourt nature"), QStringLiteral("Lait 1L")}));
    }
}

// The same for "+" after the stock question: the unit goes on the line it was tapped on.
TEST_F(CartPanelTest, PlusConfirmedAfterTheStockQuestionGoesOnTheLineItWasTappedOn)
{
    login(QStringLiteral("admin"));
    ASSERT_TRUE(cart().addProduct(product(1, QStringLiteral("Olives 500g"), 22, 50)));
    // Both units in stock are already on the ticket, so the third one raises the stock question.
    ASSERT_TRUE(cart().addProduct(product(2, QStringLiteral("Riz 5kg"), 55, 2), 2));
    ASSERT_TRUE(cart().addProduct(product(3, QStringLiteral("Harissa"), 9, 50)));
    QApplication::processEvents();
    whenModal<OutOfStockDialog>([&](OutOfStockDialog* d) {
        // Olives leaves while the question is open, so Riz moves from row 1 to row 0 and Harissa
        // takes its place. A unit added by the old row number would go to Harissa.
        cart().removeItem(0);
        QTest::mouseClick(named<QPushButton>(d, QStringLiteral("outOfStockAllow")), Qt::LeftButton);
    });
    panel->stepUp(1);
    ASSERT_EQ(cart().items().size(), 2);
    EXPECT_DOUBLE_EQ(cart().items().at(0).quantity, 3.0) << "Riz 5kg was tapped";
    EXPECT_DOUBLE_EQ(cart().items().at(1).quantity, 1.0);
}

TEST_F(CartPanelTest, PlusAsksTheStockCheckAndShowsTheCartsRefusal)
{
    login(QStringLiteral("admin"));
    ASSERT_TRUE(cart().addProduct(product(1, QStringLiteral("Riz 5kg"), 55, 2), 2));
    QApplication::processEvents();
    bool dialog = false;
    // Cancelling leaves the quantity at 2. The same tap is repeated below with the allowing answer
    // and gives 3, so the dialog alone decides.
    whenModal<OutOfStockDialog>([](OutOfStockDialog* d) { QTest::mouseClick(named<QPushButton>(d, QStringLiteral("outOfStockCancel")), Qt::LeftButton); },
                                &dialog);
    tap(0, CartPanelLineDelegate::Part::plus);
    EXPECT_TRUE(dialog);
    EXPECT_DOUBLE_EQ(cart().items().first().quantity, 2);
    whenModal<OutOfStockDialog>([](OutOfStockDialog* d) { QTest::mouseClick(named<QPushButton>(d, QStringLiteral("outOfStockAllow")), Qt::LeftButton); });
    tap(0, CartPanelLineDelegate::Part::plus);
    EXPECT_DOUBLE_EQ(cart().items().first().quantity, 3);
}

TEST_F(CartPanelTest, ADuplicateKeepsTheLineButNotItsSerialsNorWhatTheKitchenHas)
{
    login(QStringLiteral("admin"));
    Product phone = product(1, QStringLiteral("Smartphone Galaxy A15"), 1999, 10);
    // With this flag the line has to carry an identifier of the unit sold, which is why the copy's
    // chip asks for a scan.
    phone.trackImei = true;
    ASSERT_TRUE(cart().addProduct(phone, 1));
    cart().setItemSerialNumbers(0, { QStringLiteral("490154203237518") });
    cart().setItemDiscount(0, DiscountType::percentage, 5);
    QApplication::processEvents();
    EXPECT_EQ(rowChips(0).toStdString(), "-5% | IMEI: 490154203237518");
    tap(0, CartPanelLineDelegate::Part::actionDuplicate);
    ASSERT_EQ(cart().items().size(), 2);
    // The copy comes directly after its source and becomes the selected line.
    EXPECT_EQ(cart().selectedItemIndex(), 1);
    const CartItem copy = cart().items().at(1);
    EXPECT_TRUE(copy.effectiveSerialNumbers().isEmpty());
    EXPECT_DOUBLE_EQ(copy.discountPercent, 5);
    // Product and discount are the same on both lines, so the line id is what tells them apart.
    EXPECT_NE(copy.lineId, cart().items().at(0).lineId);
    QApplication::processEvents();
    EXPECT_EQ(rowChips(1).toStdString(), "-5% | Scanner IMEI requis");
    picture(window.get(), QStringLiteral("cart_panel_duplicated_phone_line"));
}

TEST_F(CartPanelTest, WithNegativeStockPreventedADuplicateStaysWithinTheStock)
{
    login(QStringLiteral("admin"));
    save([](SettingsUpdate& u) { u.preventNegativeInventory = true; });
    ASSERT_TRUE(cart().addProduct(product(1, QStringLiteral("Pack d'eau"), 30, 4), 2));
    QApplication::processEvents();
    tap(0, CartPanelLineDelegate::Part::actionDuplicate);
    // The stock check has to count the whole ticket: 2 on the first line and 2 on the copy use up
    // exactly the 4 in stock.
    ASSERT_EQ(cart().items().size(), 2); // 4 of 4
    cart().clearCart();
    ASSERT_TRUE(cart().addProduct(product(2, QStringLiteral("Pack de jus"), 30, 3), 2));
    QApplication::processEvents();
    bool blocked = false;
    // With a stock of 3, the same 2 + 2 is one too many. The callback only reads the dialog's
    // state; `whenModal` then rejects it, and no copy is made.
    whenModal<OutOfStockDialog>([&](OutOfStockDialog* d) { blocked = d->isBlocking(); });
    tap(0, CartPanelLineDelegate::Part::actionDuplicate);
    EXPECT_TRUE(blocked);
    EXPECT_EQ(cart().items().size(), 1);
}

TEST_F(CartPanelTest, RemovingALineDiscountAsksThenSaysSo)
{
    login(QStringLiteral("admin"));
    ASSERT_TRUE(cart().addProduct(product(1, QStringLiteral("Chemise lin"), 299, 10)));
    cart().setItemDiscount(0, DiscountType::percentage, 20);
    QApplication::processEvents();
    // No dialog answer is queued here: for the admin the discount is gone when the tap returns.
    tap(0, CartPanelLineDelegate::Part::discountClear);
    EXPECT_DOUBLE_EQ(cart().items().first().discountPercent, 0);
    EXPECT_EQ(notice().toStdString(), "Remise retirée sur Chemise lin");
}

TEST_F(CartPanelTest, WeighingAppliesTheScaleReadingOrSaysWhyNot)
{
    login(QStringLiteral("admin"));
    save([](SettingsUpdate& u) { u.scaleEnabled = true; });
    ASSERT_TRUE(cart().addProduct(product(1, QStringLiteral("Tomates"), 9, 50)));
    ScaleReadingResult reading;
    reading.ok = true;
    reading.weightKg = 1.25;
    // The reader captures `reading` by reference, so each assignment below changes what the next
    // tap gets from the scale.
    panel->setScaleReader([&reading] { return QtFuture::makeReadyFuture(reading); });
    QApplication::processEvents();
    tap(0, CartPanelLineDelegate::Part::actionWeigh);
    // The future is already finished, but the test still waits with a time limit and does not
    // assume the weight is applied before the tap returns.
    KAVRI_WAIT_EQ(cart().items().first().quantity, 1.25, 5000);
    EXPECT_EQ(notice().toStdString(), "Poids appliqué : 1.25 kg sur Tomates");

    // A reading without success or message still has to produce a sentence for the operator, and
    // the weight applied earlier stays.
    reading = ScaleReadingResult();
    reading.message = QString();
    tap(0, CartPanelLineDelegate::Part::actionWeigh);
    KAVRI_WAIT_EQ(notice(), QStringLiteral("Impossible de lire le poids de la balance."), 5000);
    EXPECT_DOUBLE_EQ(cart().items().first().quantity, 1.25);

    // A pan still moving: the scale's reading is not the weight sold.
    reading = ScaleService::parseWeightFrame(QStringLiteral("US,GS,+  2.400kg"), QString());
    // The unstable frame parses successfully, so `ok` alone does not decide whether a weight is
    // applied. The notice shows 2.400 kg while the line keeps 1.25.
    ASSERT_TRUE(reading.ok);
    tap(0, CartPanelLineDelegate::Part::actionWeigh);
    KAVRI_WAIT_EQ(notice(), QStringLiteral("Poids lu : 2.400 kg (instable)"), 5000);
    EXPECT_DOUBLE_EQ(cart().items().first().quantity, 1.25);
}

// The reading comes back after a line above the weighed one was removed: the weight goes to
// the weighed line, not to the one now at its place.
TEST_F(CartPanelTest, AWeightReadWhileTheTicketChangesGoesToTheWeighedLine)
{
    login(QStringLiteral("admin"));
    save([](SettingsUpdate& u) { u.scaleEnabled = true; });
    ASSERT_TRUE(cart().addProduct(product(1, QStringLiteral("Pain"), 2, 50)));
    ASSERT_TRUE(cart().addProduct(product(2, QStringLiteral("Tomates"), 9, 50)));
    ASSERT_TRUE(cart().addProduct(product(3, QStringLiteral("Vin"), 90, 50)));
    // A promise can be moved but not copied. Sharing it lets the reader keep one handle while the
    // test holds another to deliver the result later.
    auto promise = std::make_shared<QPromise<ScaleReadingResult>>();
    bool asked = false;
    panel->setScaleReader([promise, &asked] {
        asked = true;
        // Starting the promise without a result leaves the future pending, which opens the gap in
        // which the ticket changes.
        promise->start();
        return promise->future();
    });
    QApplication::processEvents();
    // Vin was added last, so the weighed row is selected explicitly before its weigh button is
    // used.
    tap(1, CartPanelLineDelegate::Part::none);
    ASSERT_EQ(cart().selectedItemIndex(), 1);
    tap(1, CartPanelLineDelegate::Part::actionWeigh);
    ASSERT_TRUE(asked);
    // With the reading still pending, Tomates moves from row 1 to row 0 and Vin to row 1. A weight
    // applied by the old row number would land on Vin.
    cart().removeItem(0);
    ScaleReadingResult reading;
    reading.ok = true;
    reading.weightKg = 1.25;
    promise->addResult(reading);
    promise->finish();
    KAVRI_WAIT_EQ(cart().items().at(0).quantity, 1.25, 5000);
    EXPECT_EQ(cart().items().at(0).product.label, QStringLiteral("Tomates"));
    // Vin must keep its single unit, which shows that the weight was not applied to row 1 as well.
    EXPECT_DOUBLE_EQ(cart().items().at(1).quantity, 1);
}

TEST_F(CartPanelTest, TheVatLabelNamesOneRateOrNone)
{
    // The second argument counts only when the list is empty. Equal rates collapse into one, so
    // two lines at 5.5 name 5.5 and ignore the 20; with 20 and 10 together no single rate is true,
    // so none is named.
    EXPECT_EQ(CartPanel::formatVatLabel({}, 20).toStdString(), "TVA (20%)");
    EXPECT_EQ(CartPanel::formatVatLabel({ 5.5, 5.5 }, 20).toStdString(), "TVA (5.5%)");
    EXPECT_EQ(CartPanel::formatVatLabel({ 20, 10 }, 20).toStdString(), "TVA");
}

} // namespace
