/*
 * Exercises cake orders from the booking dialog to the hand-over at the till by clicking the
 * panel's widgets and then reading the result back from the production store. Code that works
 * inside a modal dialog sits in a callback handed to whenModal before the click that opens the
 * dialog, so it runs later than its place in the text suggests. After a write the store can be
 * read at once, but the panel's list and figures are checked only once its reload is in. Two of
 * the tests end by switching the application to right-to-left and opening the screen again.
 */
#include "reading_order.h"
#include "test_support.h"

#include <QComboBox>
#include <QGlyphRun>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QSignalSpy>
#include <QTextLayout>
#include <QToolButton>

#include <algorithm>
#include <limits>

#include "bakery_panel_fixture.h"
#include "core/database/catalog_store.h"
#include "core/database/people_store.h"
#include "core/database/production_store.h"
#include "views/management/bakery_batch_model.h"
#include "views/management/bakery_cake_orders_tab.h"
#include "views/management/bakery_production_loader.h"
#include "views/management/bakery_production_panel.h"
#include "views/management/cake_order_delegate.h"
#include "views/management/cake_order_dialog.h"
#include "views/management/production_batch_dialog.h"
#include "views/management/unsold_waste_delegate.h"
#include "views/management/unsold_waste_dialog.h"
#include "views/management/unsold_waste_model.h"

namespace {

TEST_F(BakeryPanelTest, CakeOrderDialogChecksItsInputAndStoresTheOrderWithItsDeposit)
{
    // The customer has to be stored before the panel opens the dialog: the picker exists only when
    // there are customers to offer, as the narrow test below shows with none.
    db().people().upsertCustomers({Customer::fromMap({{"id", 42}, {"name", "Samir Benali"}, {"phone", "0661 22 33 44"}})});
    openPanel();
    tab->showTab(1);
    EXPECT_TRUE(tab->cakeTab()->isEmptyShown());

    // Guards against a silent pass. If the dialog never opened, none of the expectations in the
    // callback would run, so the flag is asserted after the click.
    bool seen = false;
    whenModal<CakeOrderDialog>([&](CakeOrderDialog* dialog) {
        // Adding a day and keeping only the date gives tomorrow at 16:00 whatever the hour of the
        // run: 9:15 today and 23:50 today both lead to the same default pickup.
        const QDateTime tomorrow(QDateTime::currentDateTime().addSecs(24 * 3600).date(), QTime(16, 0));
        EXPECT_EQ(dialog->pickupDateTime(), tomorrow);
        EXPECT_EQ(dialog->servings(), 12);
        EXPECT_EQ(dialog->depositMethod(), QStringLiteral("cash"));
        auto* picker = named<QComboBox>(dialog, "cake_customer_picker");
        // An ASSERT inside the callback returns from the callback only; the lines after the click
        // still run.
        ASSERT_NE(picker, nullptr);
        EXPECT_EQ(picker->currentText(), QStringLiteral("Saisie libre / Nouveau client"));
        EXPECT_EQ(picker->itemText(1), QStringLiteral("Samir Benali (0661 22 33 44)"));

        auto* name = named<QLineEdit>(dialog, "cake_customer_name_field");
        auto* description = named<QLineEdit>(dialog, "cake_description_field");
        auto* servings = named<QLineEdit>(dialog, "cake_servings_field");
        auto* total = named<QLineEdit>(dialog, "cake_total_ttc_field");
        auto* deposit = named<QLineEdit>(dialog, "cake_deposit_field");
        // Text that is not a whole number falls back to 8, not to the 12 the dialog opens with.
        // Whole numbers are held between 1 and 500, so 0 becomes 1 and 800 becomes 500, and
        // surrounding spaces are ignored.
        for (const auto& [typed, count] : QList<QPair<QString, qint64>>{{"", 8}, {"12.5", 8}, {"0", 1}, {"800", 500}, {" 16 ", 16}}) {
            servings->setText(typed);
            EXPECT_EQ(dialog->servings(), count) << typed.toStdString();
        }
        struct Refusal {
            QString name, description, total, deposit, message;
        };
        // Each row breaks a single rule and is valid otherwise, so the message shows which check
        // refused it. A description of spaces counts as empty, text that is no number counts as a
        // total of 0, and a deposit one centime above the total (350,01 against 350) is already
        // too much.
        const QList<Refusal> refusals{
            {"", "Fraisier", "350", "0", "Le nom du client est obligatoire."},
            {"Nadia", "  ", "350", "0", "La description du gâteau est obligatoire."},
            {"Nadia", "Fraisier", "abc", "0", "Le montant Total TTC doit être supérieur à 0."},
            {"Nadia", "Fraisier", "350", "350,01", "L'acompte ne peut pas dépasser le Total TTC."},
        };
        for (const Refusal& r : refusals) {
            name->setText(r.name);
            description->setText(r.description);
            total->setText(r.total);
            deposit->setText(r.deposit);
            QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
            EXPECT_EQ(dialog->errorText(), r.message);
        }
        name->setText(QStringLiteral("Nadia"));
        EXPECT_FALSE(dialog->errorText().isEmpty()); // the name does not clear it
        // A deposit equal to the total is allowed: 350 - 350 leaves 0,00, and the label then drops
        // its "due" property.
        deposit->setText(QStringLiteral("350"));
        EXPECT_TRUE(dialog->errorText().isEmpty()); // an amount does
        EXPECT_EQ(labelText(dialog, "cake_live_remaining_text"), QStringLiteral("0,00 DH"));
        EXPECT_FALSE(named<QLabel>(dialog, "cake_live_remaining_text")->property("due").toBool());
        // A negative deposit is read as 0, so it cannot raise the remaining balance above the
        // total.
        deposit->setText(QStringLiteral("-50"));
        EXPECT_DOUBLE_EQ(dialog->depositPaid(), 0);
        // A deposit of 0 keeps no method, whatever chip is on.
        QTest::mouseClick(named<QPushButton>(dialog, "cake_deposit_method_card"), Qt::LeftButton);
        EXPECT_FALSE(dialog->draft(QDateTime::currentDateTime()).deposit_payment_method.has_value());

        // Choosing a customer overwrites; free entry again keeps the texts and drops the id.
        picker->setCurrentIndex(1);
        // In Qt, setCurrentIndex does not emit activated, which is kept for a choice made by the
        // user. The signal is therefore sent by hand after each change of index.
        emit picker->activated(1);
        EXPECT_EQ(name->text(), QStringLiteral("Samir Benali"));
        EXPECT_EQ(dialog->selectedCustomerId(), std::optional<qint64>(42));
        picker->setCurrentIndex(0);
        emit picker->activated(0);
        EXPECT_EQ(name->text(), QStringLiteral("Samir Benali"));
        EXPECT_FALSE(dialog->selectedCustomerId().has_value());
        // The box itself still shows index 0 here; only the signal says 1. That is enough to
        // select the customer again, since the order stored at the end carries id 42.
        emit picker->activated(1);

        // Time and date are set one after the other, and each setter must leave the other half
        // alone: the date set second may not bring back 16:00.
        dialog->setPickupTime(QTime(10, 30));
        dialog->setPickupDate(QDate(2031, 2, 3));
        EXPECT_EQ(dialog->pickupDateTime(), QDateTime(QDate(2031, 2, 3), QTime(10, 30)));
        description->setText(QStringLiteral("Fraisier 12 parts"));
        named<QLineEdit>(dialog, "cake_inscription_field")->setText(QStringLiteral("Joyeux anniversaire"));
        // Amounts are typed the French way, with a space between thousands and a decimal comma. "1
        // 250,50" is read as 1250.5, and less the deposit of 250 it leaves 1 000,50.
        total->setText(QStringLiteral("1 250,50"));
        deposit->setText(QStringLiteral("250"));
        EXPECT_EQ(labelText(dialog, "cake_live_remaining_text"), QStringLiteral("1 000,50 DH"));
        EXPECT_TRUE(named<QLabel>(dialog, "cake_live_remaining_text")->property("due").toBool());
        picture(dialog, QStringLiteral("bakery_cake_dialog_wide"));
        QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
        EXPECT_FALSE(dialog->isVisible());
    }, &seen);
    QTest::mouseClick(button("bakery_new_cake_btn"), Qt::LeftButton);
    ASSERT_TRUE(seen);
    // Read straight from the store, with no wait for the panel: the order is already written when
    // the click returns.
    const QList<CakeOrder> orders = db().production().getCakeOrders();
    ASSERT_EQ(orders.size(), 1);
    const CakeOrder& order = orders.first();
    EXPECT_TRUE(order.id.startsWith(QStringLiteral("GAT-")));
    EXPECT_TRUE(order.order_ref.startsWith(QStringLiteral("GAT-2")));
    EXPECT_EQ(order.customer_id, std::optional<qint64>(42));
    EXPECT_DOUBLE_EQ(order.total_ttc, 1250.5);
    EXPECT_DOUBLE_EQ(order.deposit_paid_ttc, 250);
    // The card chip was clicked much earlier, while the deposit was 0 and the draft kept no
    // method. The choice itself was remembered and counts again now that the deposit is 250.
    EXPECT_EQ(order.deposit_payment_method.value_or(QString()), QStringLiteral("card"));
    EXPECT_EQ(order.status, QStringLiteral("booked"));
    EXPECT_EQ(notice(), QStringLiteral("Commande ") + order.order_ref + QStringLiteral(" enregistrée pour Samir Benali (Reste : 1 000,50 DH)."));
    // The tab's counter and the balance figure come from the reloaded data, so they are compared
    // only after this wait.
    waitForReload();
    EXPECT_EQ(button("bakery_tab_cakes")->text(), QStringLiteral("Commandes Gâteaux (1)"));
    EXPECT_EQ(labelText(tab, "bakery_cake_kpi_balances"), QStringLiteral("1 000,50 DH"));
}

TEST_F(BakeryPanelTest, CakeOrderDialogNarrowWithoutCustomers)
{
    // A unit stands at its field's end, clear of the clear button, in either direction.
    const auto unitAtTheEnd = [](QDialog* dialog, Qt::LayoutDirection direction) {
        // Lets pending layout and resize events run first; before that the geometries read below
        // may be stale.
        QApplication::processEvents();
        for (const char* name : { "cake_servings_field", "cake_total_ttc_field" }) {
            auto* field = named<QLineEdit>(dialog, name);
            auto* unit = named<QLabel>(dialog, (QByteArray(name) + "_suffix").constData());
            ASSERT_TRUE(field && unit) << name;
            // The label's position is compared with the field's own width, so the middle of the
            // field separates its two ends: the right half in French, the left half in Arabic.
            const QRect box = unit->geometry();
            if (direction == Qt::RightToLeft)
                EXPECT_LT(box.center().x(), field->width() / 2) << name;
            else
                EXPECT_GT(box.center().x(), field->width() / 2) << name;
            // Hidden buttons are skipped, as only a clear button on screen can cover the unit.
            for (QToolButton* clear : field->findChildren<QToolButton*>())
                if (clear->isVisible())
                    EXPECT_FALSE(clear->geometry().intersects(box)) << name;
        }
    };
    openPanel();
    whenModal<CakeOrderDialog>([&](CakeOrderDialog* dialog) {
        EXPECT_EQ(named<QComboBox>(dialog, "cake_customer_picker"), nullptr);
        EXPECT_TRUE(dialog->isNarrow()) << dialog->width();
        EXPECT_EQ(named<QLineEdit>(dialog, "cake_customer_phone_field")->placeholderText(), QStringLiteral("Ex : 06 61 00 00 00"));
        named<QLineEdit>(dialog, "cake_customer_name_field")->setText(QStringLiteral("Nadia"));
        named<QLineEdit>(dialog, "cake_description_field")->setText(QStringLiteral("Royal chocolat"));
        named<QLineEdit>(dialog, "cake_total_ttc_field")->setText(QStringLiteral("200"));
        EXPECT_FALSE(dialog->draft(QDateTime::currentDateTime()).customer_id.has_value());
        unitAtTheEnd(dialog, Qt::LeftToRight);
        picture(dialog, QStringLiteral("bakery_cake_dialog_narrow"));
    });
    // A phone-sized window.
    window->resize(420, 820);
    // The sizes are set after the callback is registered but before the click, because the dialog
    // must already find a narrow window when it opens; the callback checks isNarrow.
    tab->resize(420, 820);
    QTest::mouseClick(named<QPushButton>(tab, "bakery_new_cake_btn"), Qt::LeftButton);
    // The callback fills in a valid order but never confirms it, so closing the dialog must leave
    // neither a notice nor a stored order.
    EXPECT_TRUE(notice().isEmpty());
    EXPECT_TRUE(db().production().getCakeOrders().isEmpty());

    // In Arabic the dialog opens mirrored with the whole application.
    TestSupport::ApplicationDirection arabic(Qt::RightToLeft);
    bool seen = false;
    whenModal<CakeOrderDialog>([&](CakeOrderDialog* dialog) {
        named<QLineEdit>(dialog, "cake_customer_name_field")->setText(QStringLiteral("Nadia"));
        named<QLineEdit>(dialog, "cake_description_field")->setText(QStringLiteral("Royal chocolat"));
        named<QLineEdit>(dialog, "cake_total_ttc_field")->setText(QStringLiteral("200"));
        unitAtTheEnd(dialog, Qt::RightToLeft);
        // The quick choices read as in French, the figure first: "12 parts", not "parts 12".
        auto* twelve = named<QPushButton>(dialog, "cake_servings_quick_12");
        ASSERT_NE(twelve, nullptr);
        // Compares where the two pieces are painted. The string is the same in both directions,
        // but a right-to-left layout can reorder what is drawn, so checking the text alone would
        // miss it.
        EXPECT_LT(ReadingOrder::drawnAt(twelve, QStringLiteral("12")), ReadingOrder::drawnAt(twelve, QStringLiteral("parts")));
        picture(dialog, QStringLiteral("bakery_cake_dialog_rtl"));
    }, &seen);
    QTest::mouseClick(named<QPushButton>(tab, "bakery_new_cake_btn"), Qt::LeftButton);
    EXPECT_TRUE(seen);
    EXPECT_TRUE(db().production().getCakeOrders().isEmpty());
}

TEST_F(BakeryPanelTest, CakeOrdersMoveForwardAndGoToTheTill)
{
    // Stores an order directly, without the dialog, which allows any status and a pickup in the
    // past. The day is counted from today so that the orders keep their place around the current
    // date.
    const auto book = [this](const QString& name, const QString& status, int days, double deposit) {
        CakeOrder o;
        o.customer_name = name;
        o.cake_description = QStringLiteral("Fraisier");
        o.pickup_date_time = QDateTime(QDate::currentDate().addDays(days), QTime(16, 0));
        o.total_ttc = 300;
        o.deposit_paid_ttc = deposit;
        o.status = status;
        o.inscription_text = QStringLiteral("Joyeux anniversaire");
        o.notes = QStringLiteral("Sans arachides");
        return db().production().createCakeOrder(o);
    };
    // One order for each case the figures must tell apart. Only Nadia's is active: deposits stay
    // at 100 although Karim paid 300, and balances at 300 - 100 = 200 although Youssef's cancelled
    // order has 300 unpaid. These orders must exist before the panel opens and reads them.
    const CakeOrder booked = book(QStringLiteral("Nadia"), QStringLiteral("booked"), 1, 100);
    book(QStringLiteral("Karim"), QStringLiteral("picked_up"), -2, 300);
    book(QStringLiteral("Youssef"), QStringLiteral("cancelled"), 3, 0);
    openPanel();
    tab->showTab(1);
    BakeryCakeOrdersTab* cakes = tab->cakeTab();
    ASSERT_EQ(cakes->model()->rowCount(), 3);
    EXPECT_EQ(labelText(tab, "bakery_cake_kpi_active"), QStringLiteral("1"));
    EXPECT_EQ(labelText(tab, "bakery_cake_kpi_deposits"), QStringLiteral("100,00 DH"));
    EXPECT_EQ(labelText(tab, "bakery_cake_kpi_balances"), QStringLiteral("200,00 DH"));
    picture(tab, QStringLiteral("bakery_cakes_wide"));

    QTest::mouseClick(named<QPushButton>(tab, "bakery_cake_filter_ready"), Qt::LeftButton);
    EXPECT_TRUE(cakes->isEmptyShown());
    EXPECT_EQ(labelText(tab, "bakery_cake_kpi_active"), QStringLiteral("1")); // figures ignore the filter
    QTest::mouseClick(named<QPushButton>(tab, "bakery_cake_filter_booked"), Qt::LeftButton);
    ASSERT_EQ(cakes->model()->rowCount(), 1);

    // "Prêt" twice quickly: one write; the buttons stay off until the reload is in.
    const auto tapAction = [&](CakeOrderRow::Action action) {
        // The row is looked up in the filtered model, so the order must pass the current filter or
        // the tap stops here.
        const int row = cakes->model()->rowOf(booked.id);
        ASSERT_GE(row, 0);
        // The card's buttons are areas computed by the delegate, not widgets that can be found by
        // name. The option takes the list's style and the row's visible rectangle, so that
        // actionRects gives positions matching the viewport, where the click is sent.
        QStyleOptionViewItem option;
        option.initFrom(cakes->list());
        option.rect = cakes->list()->visualRect(cakes->model()->index(row));
        for (const auto& [a, rect] : cakes->delegate()->actionRects(option, cakes->model()->rowAt(row)))
            if (a == action)
                QTest::mouseClick(cakes->list()->viewport(), Qt::LeftButton, {}, rect.center());
    };
    QSignalSpy refreshed(tab, &BakeryProductionPanel::refreshed);
    tapAction(CakeOrderRow::ready);
    EXPECT_TRUE(cakes->isBusy());
    // A second change asked for before the first has finished is dropped, not queued. Were it
    // accepted, the order could end up in production instead of ready.
    cakes->advanceStatus(booked.id, QStringLiteral("in_production")); // refused while busy
    KAVRI_WAIT_TRUE(!cakes->isBusy(), 10000);
    for (const CakeOrder& order : db().production().getCakeOrders()) {
        if (order.id == booked.id) {
            EXPECT_EQ(order.status, QStringLiteral("ready"));
        }
    }
    // The order has left the "booked" filter with its new status. The filter must change before
    // the next tap, which needs the row to be listed.
    QTest::mouseClick(named<QPushButton>(tab, "bakery_cake_filter_ready"), Qt::LeftButton);
    ASSERT_EQ(cakes->model()->rowCount(), 1);
    EXPECT_EQ(cakes->model()->rowAt(0).actions, QList<CakeOrderRow::Action>{CakeOrderRow::checkout});

    QSignalSpy till(tab, &BakeryProductionPanel::orderForTill);
    tapAction(CakeOrderRow::checkout);
    // The tap only hands the order over through the signal, once, and the receiver gets the whole
    // CakeOrder, not just its id.
    ASSERT_EQ(till.count(), 1);
    EXPECT_EQ(till.first().first().value<CakeOrder>().id, booked.id);
    waitForReload();
    window->resize(600, 820);
    tab->resize(600, 820);
    QTest::mouseClick(named<QPushButton>(tab, "bakery_cake_filter_all"), Qt::LeftButton);
    picture(tab, QStringLiteral("bakery_cakes_narrow"));

    // In Arabic the whole application turns, and the panel is built after it as at start-up.
    delete tab;
    // openPanel sets the pointer again below. The variable cakes was obtained from the deleted
    // panel and must not be used from here on.
    tab = nullptr;
    TestSupport::ApplicationDirection arabic(Qt::RightToLeft);
    openPanel();
    tab->showTab(1);
    picture(tab, QStringLiteral("bakery_cakes_rtl"));
}

} // namespace
