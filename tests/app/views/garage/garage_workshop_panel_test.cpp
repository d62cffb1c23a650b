/*
 * Checks the orders' sub-tab from stored rows to what is shown: figures, filters, search, card
 * texts, buttons and their right-to-left drawing. putWorkshop stores six orders whose ids A to F
 * run from newest to oldest, and the tests name cards by those ids. A tapped button is compared
 * with the database, the notice or the emitted signal, and a reload is awaited before the list is
 * read again. Writes made straight to the store while the panel is open stand for another
 * register, and leave the cards stale until the next reload.
 */
#include "test_support.h"
#include "picture_ink.h"

#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QSignalSpy>

#include "garage_panel_fixture.h"
#include "views/management/garage_consigne_delegate.h"
#include "views/management/garage_consigne_model.h"
#include "views/management/garage_consignes_tab.h"
#include "views/management/garage_order_delegate.h"
#include "views/management/garage_order_model.h"
#include "views/management/garage_orders_tab.h"
#include "views/management/garage_rules.h"
#include "views/management/repair_order_editor_dialog.h"
#include "core/services/kavri_locale_controller.h"

namespace {

// The whole application in Arabic, as the language switch leaves it, for one test.
struct InArabic {
    InArabic() { KavriLocaleController::instance().setLocaleCode(QStringLiteral("ar")); }
    // Runs also when a failed ASSERT leaves the test early, so later tests find French again. It
    // sets French outright and does not remember an earlier language.
    ~InArabic() { KavriLocaleController::instance().setLocaleCode(QStringLiteral("fr")); }
    // A copy's destructor would switch back to French while the test still needs Arabic.
    InArabic(const InArabic&) = delete;
    InArabic& operator=(const InArabic&) = delete;
};

class GarageOrdersTest : public GaragePanelTest {
protected:
    // One order of each status, newest first; "OPEN" differs from "open" only in case.
    void putWorkshop()
    {
        // A is the order with lines, worth 12.50 + 2 x 45 = 102.50. Its phone, mechanic and VIN
        // are what the search test looks for.
        putOrder(QStringLiteral("A"), QStringLiteral("OR-2026-000101"), QStringLiteral("open"), QStringLiteral("AB-123-CD"), 14,
                 {line(QStringLiteral("part"), QStringLiteral("Filtre à huile"), 1, 12.5),
                  line(QStringLiteral("labor"), QStringLiteral("Vidange"), 2, 45)},
                 0, [](RepairOrder& o) {
                     o.customer_phone = QStringLiteral("0612345678");
                     o.mechanic_name = QStringLiteral("Youssef");
                     o.vehicle_vin = QStringLiteral("VF1RFB00123456789");
                     o.mileage_km = 125000;
                     o.bay_number = QStringLiteral("Pont 2");
                     o.diagnostic_notes = QStringLiteral("Bruit au freinage, contrôle des plaquettes avant et arrière demandé par le client.");
                 });
        // B to F have no lines, so their estimate is their total.
        putOrder(QStringLiteral("B"), QStringLiteral("OR-2026-000102"), QStringLiteral("in_progress"), QStringLiteral("CD-456-EF"), 13, {}, 300);
        putOrder(QStringLiteral("C"), QStringLiteral("OR-2026-000103"), QStringLiteral("ready"), QStringLiteral("EF-789-GH"), 12, {}, 150);
        putOrder(QStringLiteral("D"), QStringLiteral("OR-2026-000104"), QStringLiteral("invoiced"), QStringLiteral("GH-012-IJ"), 11, {}, 500);
        putOrder(QStringLiteral("E"), QStringLiteral("OR-2026-000105"), QStringLiteral("cancelled"), QStringLiteral("IJ-345-KL"), 10, {}, 80);
        putOrder(QStringLiteral("F"), QStringLiteral("OR-2026-000106"), QStringLiteral("OPEN"), QStringLiteral("KL-678-MN"), 9, {}, 20);
    }

    GarageOrdersTab* orders() { return tab->ordersTab(); }

    // Ids in the order the list shows them, after the filter and the search.
    QStringList shownIds()
    {
        QStringList ids;
        for (int i = 0; i < orders()->model()->rowCount(); ++i)
            ids << orders()->model()->rowAt(i).order.id;
        return ids;
    }

    // Taps the card as the list holds it now, which may be older than the database; the stale card
    // checks depend on that. The order must be listed under the current filter and search, or the
    // row is negative and the helper stops before any click.
    void tapAction(const QString& orderId, GarageOrderRow::Action action)
    {
        const int row = orders()->model()->rowOf(orderId);
        ASSERT_GE(row, 0);
        const GarageOrderRow card = orders()->model()->rowAt(row);
        bool found = false;
        tapCard(orders()->list(), row, [&](const QStyleOptionViewItem& option) {
            for (const auto& [a, rect] : orders()->delegate()->actionRects(option, card))
                if (a == action) {
                    // Records that the button exists; the click itself cannot tell, since tapCard
                    // clicks whatever rectangle it is given.
                    found = true;
                    return rect;
                }
            return QRect();
        });
        ASSERT_TRUE(found);
    }

    // Reads the database, not the model, so it can be asked before the list has reloaded. The
    // answer for an unknown id is no status, and fails a comparison legibly.
    QString storedStatus(const QString& id)
    {
        for (const RepairOrder& order : db().production().getRepairOrders())
            if (order.id == id)
                return order.status;
        return QStringLiteral("<missing>");
    }
};

TEST_F(GarageOrdersTest, EmptyWorkshopOffersTheFirstOrderAndEmptyDeposits)
{
    openPanel();
    EXPECT_EQ(tab->objectName(), QStringLiteral("garage_workshop_panel"));
    EXPECT_EQ(labelText(tab, "garage_tab_or_count"), QStringLiteral("0"));
    EXPECT_EQ(labelText(tab, "garage_tab_consignes_count"), QStringLiteral("0"));
    EXPECT_TRUE(orders()->isEmptyShown());
    EXPECT_EQ(labelText(tab, "garage_or_empty_title"), QStringLiteral("Aucun ordre de réparation en atelier"));
    EXPECT_TRUE(button("garage_or_empty_create_btn")->isVisible());
    EXPECT_EQ(labelText(tab, "garage_kpi_wip"), QStringLiteral("0,00 DH"));
    picture(tab, QStringLiteral("garage_orders_empty"));

    // The editor left without saving: nothing stored, nothing said.
    bool seen = false;
    whenModal<RepairOrderEditorDialog>([](RepairOrderEditorDialog*) {}, &seen);
    QTest::mouseClick(button("garage_or_empty_create_btn"), Qt::LeftButton);
    EXPECT_TRUE(seen);
    EXPECT_TRUE(notice().isEmpty());
    EXPECT_TRUE(db().production().getRepairOrders().isEmpty());

    QTest::mouseClick(button("garage_tab_consignes"), Qt::LeftButton);
    EXPECT_EQ(tab->subTab(), 1);
    EXPECT_TRUE(tab->consignesTab()->isVisible());
    EXPECT_TRUE(tab->consignesTab()->isEmptyShown());
    picture(tab, QStringLiteral("garage_consignes_empty"));
}

TEST_F(GarageOrdersTest, InitialSubTabIsClamped)
{
    // Below 0 the first sub-tab opens and above 1 the last: -3 gives 0 and 5 gives 1.
    for (const auto& [asked, shown] : QList<QPair<int, int>>{{-3, 0}, {0, 0}, {1, 1}, {5, 1}}) {
        // Lives on the stack for one round: its destructor takes it out of the window's children,
        // so the window does not delete it again.
        GarageWorkshopPanel panel(*context, asked, window.get());
        EXPECT_EQ(panel.subTab(), shown) << asked;
        QSignalSpy refreshed(&panel, &GarageWorkshopPanel::refreshed);
        ASSERT_TRUE(refreshed.wait(10000)); // no read outlives its panel
    }
}

TEST_F(GarageOrdersTest, FiguresCountStoredStatusesExactlyAndIgnoreTheFilter)
{
    putWorkshop();
    openPanel();
    EXPECT_EQ(labelText(tab, "garage_tab_or_count"), QStringLiteral("6")); // invoiced and cancelled included
    EXPECT_EQ(labelText(tab, "garage_kpi_open"), QStringLiteral("1"));     // "OPEN" is not counted
    EXPECT_EQ(labelText(tab, "garage_kpi_in_progress"), QStringLiteral("1"));
    EXPECT_EQ(labelText(tab, "garage_kpi_ready"), QStringLiteral("1"));
    // 102,50 + 300 + 150 + 20: neither the invoiced nor the cancelled order.
    EXPECT_EQ(labelText(tab, "garage_kpi_wip"), QStringLiteral("572,50 DH"));
    EXPECT_EQ(shownIds(), (QStringList{"A", "B", "C", "D", "E", "F"}));

    // "open" lists F as well as A, since the filter takes no account of case while the figure
    // above does.
    const QList<QPair<QString, QStringList>> filters{
        {"open", {"A", "F"}}, {"in_progress", {"B"}}, {"ready", {"C"}}, {"invoiced", {"D"}}, {"all", {"A", "B", "C", "D", "E", "F"}}};
    for (const auto& [filter, ids] : filters) {
        QTest::mouseClick(button(QStringLiteral("garage_or_filter_") + filter), Qt::LeftButton);
        EXPECT_EQ(orders()->filter(), filter);
        EXPECT_TRUE(button(QStringLiteral("garage_or_filter_") + filter)->property("selected").toBool());
        EXPECT_EQ(shownIds(), ids) << filter.toStdString();
        EXPECT_EQ(labelText(tab, "garage_kpi_open"), QStringLiteral("1"));
    }
    // The last filter tried was "all", so F is in the model; its label is read without regard to
    // case too.
    EXPECT_EQ(orders()->model()->rowAt(orders()->model()->rowOf("F")).order.statusLabel(), QStringLiteral("Ouvert"));
}

TEST_F(GarageOrdersTest, SearchIsAPlainSubstringOfTheLowerCasedFields)
{
    putWorkshop();
    openPanel();
    // putOrder names the customer after the id and gives every order the same vehicle, hence one
    // match for "client b" and six for "clio".
    const QList<QPair<QString, QStringList>> searches{
        {"ab-123", {"A"}},            // the plate with its dash
        {"  VF1RFB  ", {"A"}},        // the VIN, trimmed and in any case
        {"0612", {"A"}},              // the phone
        {"youssef", {"A"}},           // the mechanic
        {"client b", {"B"}},          // the customer
        {"or-2026-00010", {"A", "B", "C", "D", "E", "F"}},
        {"clio", {"A", "B", "C", "D", "E", "F"}}};
    for (const auto& [typed, ids] : searches) {
        orders()->searchField()->setText(typed);
        EXPECT_EQ(shownIds(), ids) << typed.toStdString();
    }

    orders()->searchField()->setText(QStringLiteral("ab123")); // not without the dash
    EXPECT_TRUE(orders()->isEmptyShown());
    EXPECT_EQ(labelText(tab, "garage_or_empty_title"), QStringLiteral("Aucun ordre ne correspond à ce filtre"));
    EXPECT_EQ(labelText(tab, "garage_or_empty_hint"), QStringLiteral("Modifiez votre recherche ou réinitialisez le filtre de statut."));
    // Orders exist but are hidden, so the offer to create the first one is withheld.
    EXPECT_FALSE(button("garage_or_empty_create_btn")->isVisible());

    // The search and the filter together, and both kept across sub-tabs.
    orders()->searchField()->setText(QStringLiteral("ef"));
    QTest::mouseClick(button("garage_or_filter_ready"), Qt::LeftButton);
    // "ef" is found in the plates of B and C and in A's mechanic, Youssef; the ready filter leaves
    // C alone.
    EXPECT_EQ(shownIds(), QStringList{"C"});
    tab->showSubTab(1);
    tab->showSubTab(0);
    EXPECT_EQ(orders()->searchQuery(), QStringLiteral("ef"));
    EXPECT_EQ(orders()->filter(), QStringLiteral("ready"));
    orders()->searchField()->clear();
    // Clearing the search brings no other order back, because the filter still holds.
    EXPECT_EQ(shownIds(), QStringList{"C"});
}

TEST_F(GarageOrdersTest, EachStatusOffersItsButtons)
{
    putWorkshop();
    openPanel();
    using A = GarageOrderRow::Action;
    // The forward button follows the exact stored status: F, stored as "OPEN", gets no start
    // button though it can go to the till. Closed orders, D and E, keep edit alone.
    const QList<QPair<QString, QList<A>>> expected{{"A", {A::start, A::edit, A::checkout}},
                                                   {"B", {A::ready, A::edit, A::checkout}},
                                                   {"C", {A::edit, A::checkout}},
                                                   {"D", {A::edit}},
                                                   {"E", {A::edit}},
                                                   {"F", {A::edit, A::checkout}}};
    for (const auto& [id, actions] : expected) {
        const GarageOrderRow row = orders()->model()->rowAt(orders()->model()->rowOf(id));
        EXPECT_EQ(row.actions, actions) << id.toStdString();
        EXPECT_EQ(row.readyBorder, id == u"C");
    }
    const GarageOrderRow cancelled = orders()->model()->rowAt(orders()->model()->rowOf("E"));
    EXPECT_EQ(cancelled.order.statusLabel(), QStringLiteral("Annulé"));
    picture(tab, QStringLiteral("garage_orders_wide"));
    window->resize(480, 900);
    tab->resize(480, 900);
    picture(tab, QStringLiteral("garage_orders_narrow"));
}

// The workshop's orders as a cashier reads them in Arabic: the panel is built after the language
// is set, as the application builds its screens at start-up.
TEST_F(GarageOrdersTest, InArabicTheOrderCardsTurnAroundWhole)
{
    putWorkshop();
    const InArabic arabic;
    ASSERT_EQ(QGuiApplication::layoutDirection(), Qt::RightToLeft);
    openPanel();
    picture(tab, QStringLiteral("garage_orders_rtl"));

    // Each sub-tab's title stands beside its icon, at the right, not against the count.
    for (const char* name : {"garage_tab_or", "garage_tab_consignes"}) {
        QPushButton* pill = button(QString::fromLatin1(name));
        auto* title = pill->findChild<QLabel*>(QStringLiteral("pillTitle"));
        auto* icon = pill->findChild<QLabel*>(QStringLiteral("pillIcon"));
        ASSERT_TRUE(title && icon) << name;
        ASSERT_GT(icon->geometry().left(), title->geometry().right()) << name;
        // The pill's own ground is see-through: the panel is taken with what lies beneath it.
        const QImage shot = tab->grab().toImage();
        // The shot is of the whole panel, so the title's box is moved into the panel's
        // coordinates.
        const QRect box(title->mapTo(tab, QPoint(0, 0)), title->size());
        // The pixel just inside the title's corner stands for the ground; a different colour
        // counts as ink.
        const auto [first, last] = TestSupport::inkColumns(shot, shot.pixelColor(box.left() + 1, box.top() + 1), box);
        ASSERT_GE(first, 0) << name;
        // Right-aligned text ends near the right edge of its label: with a box of 100..199 the
        // last inked column must be 193 or more.
        EXPECT_GE(last, box.right() - 6) << name << ": the title is drawn from " << first << " to " << last << " in " << box.left() << ".." << box.right();
    }

    // The open order's start arrow points the way the card reads, to the left: its head, where
    // most of its ink lies, is on the left.
    const int row = orders()->model()->rowOf(QStringLiteral("A"));
    QListView* list = orders()->list();
    list->scrollTo(list->model()->index(row, 0));
    QStyleOptionViewItem option;
    option.initFrom(list);
    option.widget = list;
    option.rect = list->visualRect(list->model()->index(row, 0));
    QRect start;
    for (const auto& [action, rect] : orders()->delegate()->actionRects(option, orders()->model()->rowAt(row)))
        if (action == GarageOrderRow::start)
            start = rect;
    ASSERT_FALSE(start.isNull());
    // Narrows the button to a strip 20 pixels wide, 12 in from its edge and 8 clear of top and
    // bottom, then mirrors it as the card is drawn. A button 36 high leaves a strip 20 high.
    const QRect arrow = QStyle::visualRect(option.direction, option.rect, QRect(start.left() + 12, start.top() + 8, 20, start.height() - 16));
    const QImage cards = list->viewport()->grab().toImage();
    // Taken beside the strip and level with its top, so it is the button's fill and not the
    // card's.
    const QColor ground = cards.pixelColor(arrow.left() - 2, arrow.top());
    const auto [from, to] = TestSupport::inkColumns(cards, ground, arrow, 120);
    ASSERT_GE(from, 0);
    int leftInk = 0;
    int rightInk = 0;
    // Counts inked pixels on either side of the middle, with the same 120 as the column search.
    // For columns 100..109, 104 is left and 105 right; with an odd width the middle column counts
    // as right, which only makes the expectation harder to meet.
    for (int x = from; x <= to; ++x)
        for (int y = arrow.top(); y <= arrow.bottom(); ++y) {
            const QColor c = cards.pixelColor(x, y);
            if (std::abs(c.red() - ground.red()) + std::abs(c.green() - ground.green()) + std::abs(c.blue() - ground.blue()) > 120)
                ++(2 * x < from + to ? leftInk : rightInk);
        }
    EXPECT_GT(leftInk, rightInk) << "the start arrow points right in an Arabic card";
}

TEST_F(GarageOrdersTest, CardShowsTheVehicleTheWorkAndTheFirstFourLines)
{
    // Built by hand and never stored, so the empty reference stays empty and the card falls back
    // to its draft text.
    RepairOrder order;
    order.order_ref = QString();
    order.status = QStringLiteral("open");
    order.customer_name = QStringLiteral("Karim");
    order.customer_phone = QStringLiteral(" 0611 ");
    order.mileage_km = 0;
    order.estimated_total_ttc = 240;
    order.created_at = QDateTime(QDate(2026, 3, 14), QTime(8, 5));
    GarageOrderRow row = GarageOrderRow::of(order);
    EXPECT_EQ(row.refText, QStringLiteral("OR-BROUILLON"));
    EXPECT_EQ(row.totalText, QStringLiteral("240,00 DH")); // the estimate without lines
    EXPECT_EQ(row.linesText, QStringLiteral("0 pièce(s) · 0 main d'œuvre"));
    EXPECT_EQ(row.customerText, QStringLiteral("Karim · 0611"));
    EXPECT_EQ(row.createdText, QStringLiteral("14/03/2026 08:05"));
    // A mileage of 0 is left out, not shown as 0 km.
    EXPECT_TRUE(row.mileageText.isEmpty());
    EXPECT_TRUE(row.vinText.isEmpty());
    EXPECT_TRUE(row.chips.isEmpty());

    order.lines = {line("labor", "Vidange", 2, 45), line("part", "Filtre", 1.5, 10), line("labor", "Freins", 1, 60, 1.25),
                   line("part", "Plaquettes", 1, 55), line("part", "Huile", 4, 9), line("part", "Joint", 1, 2)};
    row = GarageOrderRow::of(order);
    // Lines are counted, not quantities: four part lines make 4 although their quantities add up
    // to 7.5. Hours are 2 for Vidange, from its quantity, and 1.25 for Freins.
    EXPECT_EQ(row.linesText, QStringLiteral("4 pièce(s) · 2 main d'œuvre (3.25 h)")); // 0 hours: the quantity counts
    ASSERT_EQ(row.chips.size(), 4);
    EXPECT_TRUE(row.chips[0].labor);
    EXPECT_EQ(row.chips[0].text, QStringLiteral("2 h Vidange (90,00 DH)"));
    EXPECT_EQ(row.chips[1].text, QStringLiteral("1.5× Filtre (15,00 DH)"));
    // The hours shown are the line's own, while the price is quantity by unit price: 1 x 60.
    EXPECT_EQ(row.chips[2].text, QStringLiteral("1.25 h Freins (60,00 DH)"));
    // 90 + 15 + 60 + 55 + 36 + 2: all six lines count, also the two without a chip, and the
    // estimate of 240 gives way.
    EXPECT_EQ(row.totalText, QStringLiteral("258,00 DH"));
}

TEST_F(GarageOrdersTest, StatusButtonsMoveTheStoredOrderForwardOnly)
{
    putWorkshop();
    openPanel();
    tapAction("A", GarageOrderRow::start);
    // Read without waiting, so the status must be written within the click itself.
    EXPECT_EQ(storedStatus("A"), QStringLiteral("in_progress"));
    EXPECT_EQ(notice(), QStringLiteral("OR-2026-000101 passé au statut « En cours »."));
    waitForReload();
    EXPECT_EQ(orders()->model()->rowAt(orders()->model()->rowOf("A")).actions.first(), GarageOrderRow::ready);
    EXPECT_EQ(labelText(tab, "garage_kpi_in_progress"), QStringLiteral("2"));

    tapAction("A", GarageOrderRow::ready);
    EXPECT_EQ(storedStatus("A"), QStringLiteral("ready"));
    EXPECT_EQ(notice(), QStringLiteral("OR-2026-000101 passé au statut « Prêt »."));
    waitForReload();

    // Invoiced at the till after this list was read: the stale card does not send it back.
    db().production().updateRepairOrderStatus(QStringLiteral("B"), QStringLiteral("invoiced"), QStringLiteral("S-1"));
    tapAction("B", GarageOrderRow::ready);
    // The tap was made on a card that still says in_progress; the stored status wins.
    EXPECT_EQ(storedStatus("B"), QStringLiteral("invoiced"));
    EXPECT_EQ(notice(), QStringLiteral("Cet ordre a été modifié entre-temps : la liste est rechargée."));
    waitForReload();
    EXPECT_EQ(orders()->model()->rowAt(orders()->model()->rowOf("B")).actions, QList<GarageOrderRow::Action>{GarageOrderRow::edit});
}

TEST_F(GarageOrdersTest, TillHandOverSendsTheStoredOrderAndKeepsItsStatus)
{
    putWorkshop();
    openPanel();
    QSignalSpy handed(tab, &GarageWorkshopPanel::checkoutOrder);
    tapAction("C", GarageOrderRow::checkout);
    ASSERT_EQ(handed.size(), 1);
    const RepairOrder order = handed.first().first().value<RepairOrder>();
    EXPECT_EQ(order.id, QStringLiteral("C"));
    EXPECT_EQ(order.order_ref, QStringLiteral("OR-2026-000103"));
    // Handing over does not invoice: the status is unchanged after the signal.
    EXPECT_EQ(storedStatus("C"), QStringLiteral("ready"));
    EXPECT_TRUE(notice().isEmpty());
    waitForReload();

    // Paid on another register meanwhile: not billed twice.
    db().production().updateRepairOrderStatus(QStringLiteral("A"), QStringLiteral("invoiced"), QStringLiteral("S-2"));
    // A was listed as open, so its checkout button is still there to tap; the count of signals
    // below stays at 1 because the stored order, now invoiced, is what decides.
    tapAction("A", GarageOrderRow::checkout);
    EXPECT_EQ(handed.size(), 1);
    waitForReload();

    // The window closes during the hand-over: no reload follows.
    QObject::connect(tab, &GarageWorkshopPanel::checkoutOrder, window.get(), &QWidget::hide);
    tapAction("B", GarageOrderRow::checkout);
    EXPECT_EQ(handed.size(), 2);
    EXPECT_FALSE(tab->loader()->isInFlight());
    EXPECT_FALSE(context->isLoadInFlight());
}

} // namespace
