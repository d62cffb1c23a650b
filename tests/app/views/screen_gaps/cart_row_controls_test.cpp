/*
 * Checks the controls that the cart list draws inside its rows: their tooltips and the swipe that
 * uncovers the delete band. The controls are not widgets, so the fixture asks the line delegate
 * for their rectangles and sends mouse and help events to the viewport of the list. Positions
 * depend on the layout, which is why events are processed after the cart changes and before a
 * rectangle is read. The swipe tests read the delegate's offset during the drag and after the
 * release, then check that the cart still has its lines.
 */
#include "test_support.h"

#include <QHBoxLayout>
#include <QHelpEvent>
#include <QListView>
#include <QToolTip>

#include "../widgets/cart_panel_fixture.h"
#include "config/app_theme.h"
#include "views/widgets/cart_panel.h"
#include "views/widgets/cart_panel_line_delegate.h"
#include "views/widgets/cart_panel_lines_model.h"

namespace {

using Part = CartPanelLineDelegate::Part;

class CartRowControlsTest : public CartViewTest {
protected:
    CartPanel* panel = nullptr;

    void SetUp() override
    {
        CartViewTest::SetUp();
        auto* layout = new QHBoxLayout(window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        panel = new CartPanel([] {}, window.get());
        // The fixed width, with a stretch taking the rest of the window, keeps the row geometry
        // independent of the window size.
        panel->setFixedWidth(400);
        layout->addWidget(panel);
        layout->addStretch(1);
        window->show();
        QApplication::processEvents();
    }

    // In viewport coordinates, the same that the mouse events use.
    QRect rowRect(int row) const { return panel->lineList()->visualRect(panel->linesModel()->index(row)); }

    // Finds a drawn part in one of two ways: parts that have a key go through rectForKey, the
    // others are searched among the chips and actions of the row geometry. A part that is not
    // drawn gives a null rectangle.
    QRect partRect(int row, Part part) const
    {
        const QRect rect = rowRect(row);
        if (const QString key = CartPanelLineDelegate::partKey(part, row); !key.isEmpty())
            return panel->lineDelegate()->rectForKey(rect, row, key).value_or(QRect());
        const CartPanelLineDelegate::Geometry g = panel->lineDelegate()->geometry(rect, row);
        // The discount chip includes its clear zone on the right, which is cut off so that the
        // centre lands on the label. A chip 100 wide with a clear zone of 20 leaves 80, and the
        // centre moves from about 50 to about 40.
        for (const auto& c : g.chips)
            if (part == Part::discountChip && c.kind == CartPanelLineDelegate::Chip::discount)
                return c.rect.adjusted(0, 0, -c.clear.width(), 0);
        for (const auto& a : g.actions)
            if (a.first == part)
                return a.second;
        return {};
    }

    // The tooltip the list shows where the pointer rests.
    QString tooltipAt(const QPoint& point)
    {
        QWidget* viewport = panel->lineList()->viewport();
        // Sending the help event directly avoids waiting for the hover delay.
        QHelpEvent help(QEvent::ToolTip, point, viewport->mapToGlobal(point));
        QApplication::sendEvent(viewport, &help);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    }

    void drag(const QPoint& to)
    {
        // In a move event the changed button is NoButton, while the held buttons must include the
        // left one for the move to count as a drag.
        QMouseEvent move(QEvent::MouseMove, to, panel->lineList()->viewport()->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(panel->lineList()->viewport(), &move);
    }
};

TEST_F(CartRowControlsTest, TheDrawnControlsNameWhatTheyDo)
{
    login(QStringLiteral("admin"));
    save([](SettingsUpdate& u) { u.scaleEnabled = true; });
    ASSERT_TRUE(cart().addProduct(product(1, QStringLiteral("Tomates"), 9, 50)));
    cart().setItemDiscount(0, DiscountType::percentage, 15);
    cart().selectItem(0);
    QApplication::processEvents();
    const QList<QPair<Part, QString>> cases = {
        {Part::discountChip, QStringLiteral("Modifier la remise (-15%)")},
        {Part::discountClear, QStringLiteral("Supprimer la remise sur cet article")},
        {Part::actionWeigh, QStringLiteral("Peser cet article sur la balance")},
        {Part::actionDuplicate, QStringLiteral("Dupliquer cette ligne")},
    };
    for (const auto& [part, tip] : cases) {
        const QRect target = partRect(0, part);
        // Stops on a part that is not drawn: the centre of a null rectangle lies near the origin
        // and would test some other spot.
        ASSERT_FALSE(target.isNull()) << tip.toStdString();
        EXPECT_EQ(tooltipAt(target.center()), tip);
    }
    EXPECT_EQ(CartPanelLineDelegate::tooltipFor(Part::discountChip, cart().items().first(), QStringLiteral("DH")),
              QStringLiteral("Modifier la remise (-15%)"));
    // A changed copy, so the cart keeps its percentage. An amount of 2.5 is written with two
    // decimals and the currency, unlike the plain 15%.
    CartItem amount = cart().items().first();
    amount.discountType = DiscountType::amount;
    amount.discountPercent = 0;
    amount.discountAmount = 2.5;
    EXPECT_EQ(CartPanelLineDelegate::tooltipFor(Part::discountChip, amount, QStringLiteral("DH")), QStringLiteral("Modifier la remise (-2.50 DH)"));
    // The tooltip belongs to the whole application, so it is hidden before another test can read
    // it.
    QToolTip::hideText();
}

TEST_F(CartRowControlsTest, ADraggedRowUncoversSupprimerAndSpringsBackWhenShortOrRefused)
{
    login(QStringLiteral("cashier"));
    addManager();
    ASSERT_TRUE(cart().addProduct(product(1, QStringLiteral("Olives 500g"), 22, 20)));
    ASSERT_TRUE(cart().addProduct(product(2, QStringLiteral("Thon 3x80g"), 30, 20)));
    QApplication::processEvents();
    QWidget* viewport = panel->lineList()->viewport();
    const QRect rect = rowRect(0);
    // Starts 10 pixels from the trailing edge, which leaves nearly the whole row for a swipe
    // toward the leading side.
    const QPoint start(rect.right() - 10, rect.top() + 12);

    // A short drag shows the band while it lasts, then the row comes back and stays.
    QTest::mousePress(viewport, Qt::LeftButton, {}, start);
    drag(start - QPoint(rect.width() / 4, 0));
    EXPECT_EQ(panel->lineDelegate()->swipeOffset(0), rect.width() / 4);
    EXPECT_EQ(panel->lineDelegate()->swipeOffset(1), 0);
    // Grabbed while the button is still down, because the release puts the row back and covers the
    // band.
    const QImage shot = panel->lineList()->grab().toImage();
    picture(panel, QStringLiteral("cart_row_swipe"));
    // The uncovered trailing side is red; the row's own start is still the row.
    EXPECT_EQ(shot.pixelColor(rect.right() - 4, rect.top() + 4), AppTheme::accentRedOf(panel));
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, start - QPoint(rect.width() / 4, 0));
    QApplication::processEvents();
    EXPECT_EQ(panel->lineDelegate()->swipeOffset(0), 0);
    EXPECT_EQ(cart().items().size(), 2);

    // A long swipe the supervisor refuses springs back too.
    bool asked = false;
    // Registered before the release, which is what brings up the supervisor dialog. Escape stands
    // for the refusal.
    whenModal<SupervisorAuthDialog>([](SupervisorAuthDialog* d) { QTest::keyClick(d, Qt::Key_Escape); }, &asked);
    QTest::mousePress(viewport, Qt::LeftButton, {}, start);
    drag(QPoint(rect.left() + 20, start.y()));
    // The pointer travels the row width less 31 pixels: a row 400 wide would move 369, well past
    // the half of 200.
    EXPECT_GT(panel->lineDelegate()->swipeOffset(0), rect.width() / 2);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, QPoint(rect.left() + 20, start.y()));
    EXPECT_TRUE(asked);
    QApplication::processEvents();
    EXPECT_EQ(panel->lineDelegate()->swipeOffset(0), 0);
    EXPECT_EQ(cart().items().size(), 2);
}

// The second press touches no row. If the row of the first press were still remembered, the long
// drag would move it and the release could remove its line.
TEST_F(CartRowControlsTest, APressOutsideTheRowsDragsAndSwipesNoRow)
{
    login(QStringLiteral("admin"));
    ASSERT_TRUE(cart().addProduct(product(1, QStringLiteral("Olives 500g"), 22, 20)));
    ASSERT_TRUE(cart().addProduct(product(2, QStringLiteral("Thon 3x80g"), 30, 20)));
    QApplication::processEvents();
    QWidget* viewport = panel->lineList()->viewport();
    const QRect rect = rowRect(0);
    const QPoint onRow(rect.right() - 10, rect.top() + 12);
    const QPoint below(rect.right() - 10, rowRect(1).bottom() + 60);
    // The point has to be inside the viewport and yet on no row, or the press would not test the
    // empty area of the list.
    ASSERT_LT(below.y(), viewport->height());
    ASSERT_FALSE(panel->lineList()->indexAt(below).isValid());

    // A press on the first row let go below the rows, then a new press below them dragged
    // across the first row toward the leading edge.
    QTest::mousePress(viewport, Qt::LeftButton, {}, onRow);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, below);
    QTest::mousePress(viewport, Qt::LeftButton, {}, below);
    drag(QPoint(rect.left() + 20, below.y()));
    EXPECT_EQ(panel->lineDelegate()->swipeOffset(0), 0);
    // Let go at the height of the first row, so ending over a row must not count as a swipe of it
    // either.
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, QPoint(rect.left() + 20, onRow.y()));
    QApplication::processEvents();
    EXPECT_EQ(cart().items().size(), 2);
}

} // namespace
