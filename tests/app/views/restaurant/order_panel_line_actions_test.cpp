#include "order_panel_fixture.h"
#include "picture_ink.h"
#include "reading_order.h"

#include <QApplication>
#include <QPointer>
#include <QScrollBar>

#include "core/database/audit_store.h"
#include "core/database/people_store.h"
#include "views/auth/supervisor_auth_dialog.h"
#include "views/restaurant/widgets/order_panel_line_actions.h"
#include "views/restaurant/widgets/order_panel_line_delegate.h"
#include "views/restaurant/widgets/pos_modifier_sheet.h"
#include "views/widgets/discount_dialog.h"
#include "views/widgets/out_of_stock_dialog.h"
#include "views/widgets/product_grid_notice.h"
#include "utils/material_icons.h"

namespace {

QPushButton* reasonChip(QWidget* prompt, const QString& text)
{
    for (QPushButton* button : prompt->findChildren<QPushButton*>(QStringLiteral("orderReasonChip")))
        if (button->text() == text)
            return button;
    ADD_FAILURE() << "no chip " << text.toStdString();
    return nullptr;
}

QString labelText(QWidget* dialog, const char* name)
{
    auto* label = dialog->findChild<QLabel*>(QString::fromLatin1(name));
    return label ? label->text() : QString();
}

} // namespace

class OrderPanelLineActionsTest : public OrderPanelFloorTest {
protected:
    // What the dialogs asked, in order: "reason:<title>" and "gate:<title>".
    QStringList asked;

    OrderPanelLineActions* actions(RestaurantOrderPanel* p) { return p->findChild<OrderPanelLineActions*>(QStringLiteral("orderLineActions")); }

    QPushButton* button(RestaurantOrderPanel* p, const char* name) { return control<QPushButton>(p, QString::fromLatin1(name)); }

    // The line at `index` selected and its rows laid under it, once the list shows the cart's line.
    void select(RestaurantOrderPanel* p, int index)
    {
        cart().selectItem(index);
        ASSERT_TRUE(waitFor([&] {
            const CartItem* drawn = p->linesModel()->line(index);
            const CartItem line = cart().items().at(index);
            return drawn && drawn->lineId == line.lineId && drawn->quantity == line.quantity && drawn->sentToKitchenQty == line.sentToKitchenQty
                && actions(p)->isVisible() && actions(p)->row() == index && p->linesModel()->selectedIndex() == index;
        }));
    }

    // Answers the next reason prompt with `reason`, noting its title and message.
    void answerReason(const QString& reason, QString* message = nullptr)
    {
        onModal<PosDialogShell>([this, reason, message](PosDialogShell* prompt) {
            asked << QStringLiteral("reason:") + prompt->options().title;
            if (message)
                *message = labelText(prompt, "orderReasonMessage");
            QTest::mouseClick(reasonChip(prompt, reason), Qt::LeftButton);
            QTest::mouseClick(control(prompt, QStringLiteral("orderReasonConfirm")), Qt::LeftButton);
        }, nullptr, 5000, QStringLiteral("orderReasonPrompt"));
    }

    // Answers the next supervisor PIN dialog with the administrator's PIN, noting its title and message.
    void answerGate(QString* message = nullptr)
    {
        onModal<SupervisorAuthDialog>([this, message](SupervisorAuthDialog* gate) {
            asked << QStringLiteral("gate:") + labelText(gate, "titleLabel");
            if (message)
                *message = labelText(gate, "messageLabel");
            QTest::keyClicks(gate, QStringLiteral("4826"));
        });
    }

    // A waiter who may neither void nor discount (PIN 3691), logged in.
    void loginWaiterWithoutRights()
    {
        PosPermissions rights = PosPermissions::cashier();
        rights.applyDiscount = false;
        PosUser user = PosUser::withPin(0, QStringLiteral("Nadia"), std::nullopt, QStringLiteral("cashier"), QStringLiteral("3691"), true, rights);
        user.permissions = rights;
        people.db->people().insertUser(user);
        people.auth->reloadUsers();
        ASSERT_TRUE(people.auth->loginWithPin(QStringLiteral("3691")));
    }

    // The active check holding only the steak, `quantity` of it with `sent` already in the kitchen.
    void steakLine(double quantity, double sent)
    {
        while (!cart().items().isEmpty())
            cart().removeItem(0);
        addDish(steak, sent > 0 ? sent : quantity);
        if (sent > 0) {
            cart().dispatchCurrentTabToKitchen(false, QStringLiteral("Samira"));
            if (quantity != sent) {
                ASSERT_TRUE(cart().setItemQuantity(0, quantity));
            }
        }
        ASSERT_DOUBLE_EQ(cart().items().at(0).sentToKitchenQty, sent);
    }

    // Table 1 opened with two steaks and a soda on its check; its order panel, or null.
    RestaurantOrderPanel* tableWithSteaksAndSoda()
    {
        SalesScreen* screen = startRestaurant();
        if (!screen)
            return nullptr;
        openTable(screen, 0);
        RestaurantOrderPanel* p = shownPanel(screen);
        if (!p)
            return nullptr;
        addDish(steak, 2);
        addDish(soda, 1, CourseType::drinks);
        return waitFor([&] { return p->linesModel()->rowCount() == 2; }) ? p : nullptr;
    }

    QString lastAudit(const QString& action)
    {
        const QList<AuditLogEntry> entries = people.db->audit().getAuditLogs(action);
        return entries.isEmpty() ? QString() : entries.first().details;
    }
};

// The rows unfold under the selected line, follow it, and offer what table service allows.
TEST_F(OrderPanelLineActionsTest, TheSelectedLineUnfoldsItsActionRowsAndTheyFollowIt)
{
    RestaurantOrderPanel* p = tableWithSteaksAndSoda();
    ASSERT_NE(p, nullptr);
    QListView* list = p->lineList();
    const int unselectedHeight = list->visualRect(p->linesModel()->index(0)).height();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(p->linesModel()->index(0)).topLeft() + QPoint(80, 14));
    ASSERT_TRUE(waitFor([&] { return actions(p)->isVisible() && cart().selectedItemIndex() == 0; }));
    OrderPanelLineActions* rows = actions(p);
    ASSERT_TRUE(waitFor([&] { return list->visualRect(p->linesModel()->index(0)).height() == unselectedHeight + rows->height(); }));
    // Inside the row, above its divider, under its content.
    const QRect row = list->visualRect(p->linesModel()->index(0));
    EXPECT_EQ(rows->geometry(), QRect(0, row.bottom() - rows->height(), list->viewport()->width(), rows->height()));
    for (const char* name : {"orderLineMinus", "orderLinePlus", "orderLineOptions", "orderLineDelete", "orderLineDiscount", "orderLineComp",
                             "orderLineHold", "orderLineCourse"}) {
        QPushButton* b = button(p, name);
        ASSERT_NE(b, nullptr) << name;
        EXPECT_TRUE(b->isVisible()) << name;
        EXPECT_GE(b->height(), 44) << name;
    }
    EXPECT_EQ(button(p, "orderLineDelete")->toolTip(), QStringLiteral("Supprimer cet article"));
    EXPECT_EQ(button(p, "orderLineHold")->text(), QStringLiteral("En attente"));
    EXPECT_EQ(button(p, "orderLineCourse")->toolTip(), QStringLiteral("Changer l'ordre d'envoi"));
    picture(QStringLiteral("order_panel_line_actions_table.png"));

    // The course menu lists the five courses, the line's own in bold.
    QTest::mouseClick(button(p, "orderLineCourse"), Qt::LeftButton);
    QMenu* menu = nullptr;
    ASSERT_TRUE(waitFor([&] { return (menu = p->findChild<QMenu*>(QStringLiteral("orderLineCourseMenu"))) && menu->isVisible(); }));
    QStringList labels;
    for (QAction* action : menu->actions())
        labels << action->text() + (action->font().bold() ? QStringLiteral("*") : QString());
    EXPECT_EQ(labels, (QStringList{"Entrée", "Plat*", "Dessert", "Boisson", "Accomp."}));
    menu->actions().at(2)->trigger();
    menu->close();
    ASSERT_TRUE(waitFor([&] { return cart().items().at(0).course == CourseType::dessert; }));

    // Hold, then release: the chip and the caption follow.
    QTest::mouseClick(button(p, "orderLineHold"), Qt::LeftButton);
    ASSERT_TRUE(cart().items().at(0).isHeld);
    ASSERT_TRUE(waitFor([&] { return button(p, "orderLineHold")->text() == QStringLiteral("Libérer"); }));
    EXPECT_EQ(OrderPanelLineDelegate::kitchenStatusText(cart().items().at(0)), QStringLiteral("En attente"));
    QTest::mouseClick(button(p, "orderLineHold"), Qt::LeftButton);
    ASSERT_FALSE(cart().items().at(0).isHeld);
    ASSERT_TRUE(waitFor([&] { return button(p, "orderLineHold")->text() == QStringLiteral("En attente"); }));

    // A line the kitchen has whole can no longer be held.
    cart().dispatchCurrentTabToKitchen(false, QStringLiteral("Samira"));
    ASSERT_TRUE(waitFor([&] { return !button(p, "orderLineHold")->isVisible(); }));
    EXPECT_TRUE(button(p, "orderLineCourse")->isVisible());

    // On a long check the rows stay with their line as the list scrolls.
    for (int i = 0; i < 8; ++i)
        addDish(i % 2 ? water : tiramisu, 1, i % 2 ? CourseType::drinks : CourseType::dessert);
    const int last = int(cart().items().size()) - 1;
    select(p, last);
    ASSERT_GT(list->verticalScrollBar()->maximum(), 0);
    const auto aligned = [&] {
        const QRect r = list->visualRect(p->linesModel()->index(rows->row()));
        return rows->geometry() == QRect(0, r.bottom() - rows->height(), list->viewport()->width(), rows->height());
    };
    ASSERT_TRUE(waitFor(aligned));
    EXPECT_TRUE(list->viewport()->rect().contains(rows->geometry()));
    list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum() / 2);
    EXPECT_TRUE(waitFor(aligned));
    list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum());
    EXPECT_TRUE(waitFor(aligned));

    // A new window size lays the rows out again: they keep to their row.
    select(p, 1);
    view->resize(1180, 700);
    EXPECT_TRUE(waitFor([&] { return p->lineList()->viewport()->width() == rows->width() && aligned(); }));

    // Deselected, the rows go and the row gets its height back.
    cart().selectItem(-1);
    EXPECT_TRUE(waitFor([&] { return !rows->isVisible(); }));
}

// Under a right-to-left language (the station turned before the screen starts) the rows mirror:
// "−" stands right of "+", and they keep to their line.
TEST_F(OrderPanelLineActionsTest, InArabicTheActionRowsMirrorUnderTheirLine)
{
    const TestSupport::ApplicationDirection arabic(Qt::RightToLeft);
    RestaurantOrderPanel* p = tableWithSteaksAndSoda();
    ASSERT_NE(p, nullptr);
    select(p, 0);
    QListView* list = p->lineList();
    OrderPanelLineActions* rows = actions(p);
    ASSERT_TRUE(waitFor([&] {
        const QRect r = list->visualRect(p->linesModel()->index(0));
        return rows->geometry() == QRect(0, r.bottom() - rows->height(), list->viewport()->width(), rows->height());
    }));
    EXPECT_GT(button(p, "orderLineMinus")->x(), button(p, "orderLinePlus")->x());
    picture(QStringLiteral("order_panel_line_actions_table_rtl.png"));

    // The totals' amounts stand at the rows' far end, now the left, away from their captions.
    const auto inkOf = [](QWidget* label, QWidget* within, QPoint fillAt) {
        const QImage shot = within->grab().toImage();
        return TestSupport::inkColumns(shot, shot.pixelColor(fillAt), QRect(label->mapTo(within, QPoint(0, 0)), label->size()), 60);
    };
    auto* ht = control<QLabel>(p, QStringLiteral("orderPanelTotalHt"));
    QWidget* bottom = ht->parentWidget()->parentWidget();
    const QRect htRow(ht->parentWidget()->mapTo(bottom, QPoint(0, 0)), ht->parentWidget()->size());
    const std::pair<int, int> htInk = inkOf(ht, bottom, QPoint(htRow.center().x(), htRow.top() - 3));
    ASSERT_GE(htInk.first, 0);
    EXPECT_LE(htInk.first, htRow.left() + 4);
    auto* due = control<QLabel>(p, QStringLiteral("orderPanelAmountDue"));
    QWidget* totalBox = due->parentWidget();
    const std::pair<int, int> dueInk = inkOf(due, totalBox, QPoint(totalBox->width() / 2, 3));
    ASSERT_GE(dueInk.first, 0);
    EXPECT_LE(dueInk.first, 12 + 4);

    // The covers chip reads "4 couv." as in French, its icon before it as Arabic reads (at its
    // right), where French has it at its left.
    auto* covers = control<QAbstractButton>(p, QStringLiteral("orderPanelCovers"));
    const QString people = MaterialIcons::named(QStringLiteral("group")).text();
    EXPECT_TRUE(ReadingOrder::drawsBefore(covers, QStringLiteral("4"), QStringLiteral("couv.")));
    EXPECT_TRUE(ReadingOrder::drawsBefore(covers, QStringLiteral("couv."), people));
    QGuiApplication::setLayoutDirection(Qt::LeftToRight);
    TestSupport::settleLayouts();
    EXPECT_TRUE(ReadingOrder::drawsBefore(covers, QStringLiteral("4"), QStringLiteral("couv.")));
    EXPECT_TRUE(ReadingOrder::drawsBefore(covers, people, QStringLiteral("4")));
}

// Outside table service there is no course tag on a main dish, no hold and no course menu.
// The course menu stays open while another station changes the check: its choice goes to the
// line it was opened on, not to the one drawn in its row since.
TEST_F(OrderPanelLineActionsTest, ACourseChosenAfterTheCheckChangedGoesToItsOwnLine)
{
    SalesScreen* screen = startRestaurant();
    ASSERT_NE(screen, nullptr);
    openTable(screen, 0);
    RestaurantOrderPanel* p = shownPanel(screen);
    ASSERT_NE(p, nullptr);
    addDish(steak);
    addDish(soda, 1, CourseType::drinks);
    addDish(tiramisu, 1, CourseType::dessert);
    select(p, 1);
    QTest::mouseClick(button(p, "orderLineCourse"), Qt::LeftButton);
    QMenu* menu = nullptr;
    ASSERT_TRUE(waitFor([&] { return (menu = p->findChild<QMenu*>(QStringLiteral("orderLineCourseMenu"))) && menu->isVisible(); }));
    cart().removeItem(0);
    ASSERT_TRUE(waitFor([&] { return p->linesModel()->rowCount() == 2; }));
    menu->actions().at(0)->trigger(); // "Entrée"
    menu->close();
    ASSERT_EQ(cart().items().size(), 2);
    EXPECT_EQ(cart().items().at(0).product.id, soda);
    EXPECT_EQ(cart().items().at(0).course, CourseType::starter);
    EXPECT_EQ(cart().items().at(1).course, CourseType::dessert);
}

TEST_F(OrderPanelLineActionsTest, ACounterLineShowsNoCourseHoldOrCourseMenu)
{
    SalesScreen* screen = startRestaurant(QSize(1280, 800), QStringLiteral("fastFood"));
    ASSERT_NE(screen, nullptr);
    RestaurantOrderPanel* p = shownPanel(screen);
    ASSERT_NE(p, nullptr);
    addDish(steak);
    addDish(soda, 1, CourseType::drinks);
    ASSERT_TRUE(waitFor([&] { return p->linesModel()->rowCount() == 2; }));
    select(p, 0);
    auto* delegate = qobject_cast<OrderPanelLineDelegate*>(p->lineList()->itemDelegate());
    ASSERT_NE(delegate, nullptr);
    EXPECT_FALSE(delegate->showsCourseTag(cart().items().at(0)));
    EXPECT_TRUE(delegate->showsCourseTag(cart().items().at(1)));
    EXPECT_FALSE(button(p, "orderLineHold")->isVisible());
    EXPECT_FALSE(button(p, "orderLineCourse")->isVisible());
    EXPECT_TRUE(button(p, "orderLineDiscount")->isVisible());
    EXPECT_TRUE(button(p, "orderLineComp")->isVisible());
    picture(QStringLiteral("order_panel_line_actions_counter.png"));

    // "Options" opens the sheet on the selected line itself.
    QTest::mouseClick(button(p, "orderLineOptions"), Qt::LeftButton);
    QPointer<PosModifierSheet> sheet;
    ASSERT_TRUE(waitFor([&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* s = qobject_cast<PosModifierSheet*>(w); s && s->isVisible())
                sheet = s;
        return !sheet.isNull();
    }));
    EXPECT_TRUE(sheet->isEditing());
    sheet->reject();
    ASSERT_TRUE(waitFor([&] { return sheet.isNull(); }));
    EXPECT_EQ(cart().items().size(), 2);
}

// "−" takes a unit off as it can; what the kitchen already has needs a reason first, then the
// voidItem right, which a cashier lacks.
TEST_F(OrderPanelLineActionsTest, TheMinusButtonStepsReducesOrDeletesByWhatTheKitchenHas)
{
    SalesScreen* screen = startRestaurant();
    ASSERT_NE(screen, nullptr);
    openTable(screen, 1);
    RestaurantOrderPanel* p = shownPanel(screen);
    ASSERT_NE(p, nullptr);
    ASSERT_TRUE(people.auth->loginWithPin(QStringLiteral("2580")));
    struct Case {
        double quantity;
        double sent;
        QStringList asked;
        double left; // 0: the line is gone
        QString audit; // the end of the void_item entry, when one is written
        double voided; // what the kitchen is told to cancel (the last void of a table cancels its orders too)
    };
    const QString label = QStringLiteral("Entrecôte grillée");
    const QList<Case> cases = {
        {3, 2, {}, 2, QString(), 0},
        {2, 2, {"reason:Motif de réduction (Cuisine)", "gate:RÉDUCTION APRÈS ENVOI CUISINE"}, 1,
         QStringLiteral(" · Réduction -1× Entrecôte grillée · Motif : Rupture"), 1},
        {1.5, 1.5, {"reason:Motif de réduction (Cuisine)", "gate:RÉDUCTION APRÈS ENVOI CUISINE"}, 0.5,
         QStringLiteral(" · Réduction -1× Entrecôte grillée · Motif : Rupture"), 1},
        {1, 0, {"gate:SUPPRESSION D'ARTICLE"}, 0, QString(), 0},
        {1, 1, {"reason:Motif d'annulation (Cuisine)", "gate:ANNULATION D'ARTICLE ENVOYÉ EN CUISINE"}, 0,
         QStringLiteral(" · 1× Entrecôte grillée · Motif : Rupture"), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 with %2 sent").arg(c.quantity).arg(c.sent).toStdString());
        steakLine(c.quantity, c.sent);
        select(p, 0);
        asked.clear();
        QString reasonMessage;
        QString gateMessage;
        for (const QString& step : c.asked) {
            if (step.startsWith(QStringLiteral("reason:")))
                answerReason(QStringLiteral("Rupture"), &reasonMessage);
            else
                answerGate(&gateMessage);
        }
        const qsizetype notices = kitchenOrders().size();
        QTest::mouseClick(button(p, "orderLineMinus"), Qt::LeftButton);
        EXPECT_EQ(asked, c.asked);
        if (c.left > 0) {
            ASSERT_EQ(cart().items().size(), 1);
            EXPECT_DOUBLE_EQ(cart().items().at(0).quantity, c.left);
        } else {
            EXPECT_TRUE(cart().items().isEmpty());
        }
        if (c.asked.size() == 2 && c.left > 0) {
            EXPECT_EQ(reasonMessage, label + QStringLiteral(" a déjà été envoyé en cuisine."));
            EXPECT_EQ(gateMessage, QStringLiteral("Autorisation requise pour réduire ") + label + QStringLiteral(" déjà envoyé en cuisine."));
        } else if (c.asked.size() == 2) {
            EXPECT_EQ(reasonMessage, label + QStringLiteral(" a déjà été envoyé en cuisine. Un bon d'annulation sera transmis au KDS."));
            EXPECT_EQ(gateMessage, QStringLiteral("Supprimer ") + label + QStringLiteral(" (déjà envoyé en cuisine • Motif : Rupture)."));
        } else if (c.asked.size() == 1) {
            EXPECT_EQ(gateMessage, QStringLiteral("Supprimer ") + label + QStringLiteral(" de la commande."));
        }
        if (!c.audit.isEmpty()) {
            EXPECT_TRUE(waitFor([&] { return lastAudit(QStringLiteral("void_item")).endsWith(c.audit); })) << lastAudit(QStringLiteral("void_item")).toStdString();
        }
        if (c.voided > 0) {
            ASSERT_TRUE(waitFor([&] { return kitchenOrders().size() > notices; }));
            bool found = false;
            for (const KitchenOrder& order : kitchenOrders())
                if (order.isVoidNotice && order.items.size() == 1 && std::abs(order.items.at(0).quantity - c.voided) < 1e-9)
                    found = true;
            EXPECT_TRUE(found);
        } else if (c.sent == 0) {
            EXPECT_EQ(kitchenOrders().size(), notices);
        }
    }

    // A refused PIN or a cancelled reason leaves the line as it was.
    steakLine(2, 2);
    select(p, 0);
    onModal<PosDialogShell>([](PosDialogShell* prompt) { prompt->reject(); }, nullptr, 5000, QStringLiteral("orderReasonPrompt"));
    QTest::mouseClick(button(p, "orderLineMinus"), Qt::LeftButton);
    EXPECT_DOUBLE_EQ(cart().items().at(0).quantity, 2);
    answerReason(QStringLiteral("Erreur saisie"));
    onModal<SupervisorAuthDialog>([](SupervisorAuthDialog* gate) { gate->reject(); });
    QTest::mouseClick(button(p, "orderLineMinus"), Qt::LeftButton);
    EXPECT_DOUBLE_EQ(cart().items().at(0).quantity, 2);
}

// The comp asks the right before the reason; a comp line shows "Offert" and loses its button.
TEST_F(OrderPanelLineActionsTest, AnOfferedLineAsksTheRightFirstThenItsReason)
{
    SalesScreen* screen = startRestaurant();
    ASSERT_NE(screen, nullptr);
    openTable(screen, 2);
    RestaurantOrderPanel* p = shownPanel(screen);
    ASSERT_NE(p, nullptr);
    addDish(steak);
    addDish(soda, 2);
    loginWaiterWithoutRights();
    select(p, 0);
    QString gateMessage;
    QString reasonMessage;
    answerGate(&gateMessage);
    answerReason(QStringLiteral("Client VIP / Fidélité"), &reasonMessage);
    QTest::mouseClick(button(p, "orderLineComp"), Qt::LeftButton);
    EXPECT_EQ(asked, (QStringList{"gate:ARTICLE OFFERT (GESTE COMMERCIAL)", "reason:Motif de l'offert"}));
    EXPECT_EQ(gateMessage, QStringLiteral("Autorisation requise pour offrir « Entrecôte grillée » (") + AppTheme::formatCurrency(145) + QStringLiteral(")."));
    EXPECT_EQ(reasonMessage, QStringLiteral("Article : Entrecôte grillée"));
    ASSERT_TRUE(cart().items().at(0).isComp);
    EXPECT_TRUE(waitFor([&] { return lastAudit(QStringLiteral("comp")).endsWith(QStringLiteral(" · Offert : 1× Entrecôte grillée · Motif : Client VIP / Fidélité")); }));
    ASSERT_TRUE(waitFor([&] { return !button(p, "orderLineComp")->isVisible(); }));
    // The amount reads "Offert" over the struck-through full amount.
    auto* delegate = qobject_cast<OrderPanelLineDelegate*>(p->lineList()->itemDelegate());
    const OrderPanelLineDelegate::Geometry g =
        delegate->geometry(p->lineList()->visualRect(p->linesModel()->index(0)), 0, p->lineList()->font(), Qt::LeftToRight);
    EXPECT_FALSE(g.fullAmount.isNull());
    EXPECT_EQ(g.chips.at(1).text, QStringLiteral("Offert"));
    // The gift is on its line: no discount strip whose cross could not take it back.
    QWidget* strip = control<QWidget>(p, QStringLiteral("orderPanelDiscountStrip"));
    ASSERT_TRUE(waitFor([&] { return control<QLabel>(p, QStringLiteral("orderPanelAmountDue"))->text() == AppTheme::formatCurrency(30); }));
    EXPECT_FALSE(strip->isVisible());
    picture(QStringLiteral("order_panel_line_actions_comp.png"));

    // The line discount: the right, then the dialog, whose own question comes again on applying.
    select(p, 1);
    asked.clear();
    answerGate();
    int dialogs = 0;
    onModal<DiscountDialog>([&](DiscountDialog* d) {
        EXPECT_EQ(d->options().title, QStringLiteral("Remise sur l'article"));
        d->switchMode(DiscountType::percentage);
        d->pressDigit(QStringLiteral("1"));
        d->pressDigit(QStringLiteral("0"));
        answerGate();
        d->apply();
    }, &dialogs);
    QTest::mouseClick(button(p, "orderLineDiscount"), Qt::LeftButton);
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(asked, (QStringList{"gate:REMISE SUR L'ARTICLE", "gate:APPLICATION DE REMISE"}));
    EXPECT_DOUBLE_EQ(cart().items().at(1).discountPercent, 10);

    // The strip shows the discount alone, and its cross takes away what it shows.
    QLabel* stripAmount = control<QLabel>(p, QStringLiteral("orderPanelDiscountTotal"));
    EXPECT_TRUE(waitFor([&] { return strip->isVisible() && stripAmount->text() == u'-' + AppTheme::formatCurrency(3); }))
        << stripAmount->text().toStdString();
    answerGate();
    QTest::mouseClick(button(p, "orderPanelDiscountClear"), Qt::LeftButton);
    EXPECT_DOUBLE_EQ(cart().items().at(1).discountPercent, 0);
    EXPECT_TRUE(cart().items().at(0).isComp);
    EXPECT_TRUE(waitFor([&] { return !strip->isVisible(); }));

    // A discount on the whole bill is taken from the 30,00 owed, not from the gift's 145,00 too.
    EXPECT_DOUBLE_EQ(DiscountDialog::globalRequest(cart(), QStringLiteral("Remise globale sur l'addition"), QString()).baseAmount, 30);
}

// With line discounts switched off the button is hidden and the flow refuses before any question.
TEST_F(OrderPanelLineActionsTest, SwitchedOffLineDiscountsRefuseBeforeAnyQuestion)
{
    setting(QStringLiteral("pos_item_discount_allowed"), false);
    SalesScreen* screen = startRestaurant();
    ASSERT_NE(screen, nullptr);
    openTable(screen, 3);
    RestaurantOrderPanel* p = shownPanel(screen);
    ASSERT_NE(p, nullptr);
    addDish(steak);
    loginWaiterWithoutRights();
    select(p, 0);
    EXPECT_FALSE(button(p, "orderLineDiscount")->isVisible());
    EXPECT_TRUE(button(p, "orderLineComp")->isVisible());
    int gates = 0;
    onModal<SupervisorAuthDialog>([&](SupervisorAuthDialog* gate) { gate->reject(); }, &gates);
    p->_showItemDiscountDialog(0);
    EXPECT_EQ(gates, 0);
    EXPECT_EQ(notice(), QStringLiteral("Remise par ligne désactivée dans les paramètres."));
    // The handler still waiting answers the comp's question: refused, nothing is offered.
    p->_handleCompItem(0);
    EXPECT_EQ(gates, 1);
    EXPECT_FALSE(cart().items().at(0).isComp);
}

// "+" asks the stock question; a raise the cart then refuses shows the cart's own text.
TEST_F(OrderPanelLineActionsTest, APlusRefusedByTheStockShowsTheCartsText)
{
    SalesScreen* screen = startRestaurant();
    ASSERT_NE(screen, nullptr);
    openTable(screen, 4);
    RestaurantOrderPanel* p = shownPanel(screen);
    ASSERT_NE(p, nullptr);
    Product scarce = product(water);
    scarce.stockReel = 1;
    upsert(scarce);
    addDish(steak);
    addDish(water);
    select(p, 0);
    QTest::mouseClick(button(p, "orderLinePlus"), Qt::LeftButton);
    EXPECT_DOUBLE_EQ(cart().items().at(0).quantity, 2);

    // The stock question is answered "sell anyway" while another station forbids negative stock.
    select(p, 1);
    int questions = 0;
    onModal<OutOfStockDialog>([&](OutOfStockDialog* d) {
        SettingsUpdate forbid;
        forbid.preventNegativeInventory = true;
        save(*settings, forbid);
        d->accept();
    }, &questions);
    QTest::mouseClick(button(p, "orderLinePlus"), Qt::LeftButton);
    EXPECT_EQ(questions, 1);
    EXPECT_DOUBLE_EQ(cart().items().at(1).quantity, 1);
    EXPECT_EQ(notice(), QStringLiteral("Stock insuffisant pour \"Eau minérale\" (Demandé : 2, disponible : 1)."));
}
