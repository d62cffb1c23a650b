/*
 * Puts repair orders and deposits straight into the test's database, then builds the panel over
 * them and waits for its reads to settle. A test stores its rows first, opens the panel, acts on
 * it, and waits for the reload before it reads what a write changed. Card buttons are drawn by a
 * delegate and are not widgets, so a tap is a click on the list's viewport at a computed place.
 */
#pragma once

#include <QListView>
#include <QSignalSpy>
#include <QStyleOptionViewItem>

#include "../management/management_tab_fixture.h"
#include "core/database/production_store.h"
#include "views/management/garage_workshop_loader.h"
#include "views/management/garage_workshop_panel.h"

// The workshop panel over the test's database, with the orders and deposits each test stores.
class GaragePanelTest : public ManagementTabTest<GarageWorkshopPanel> {
protected:
    // `day` must exist in March. putDeposit also asks for `day + 1`, so a returned deposit can be
    // put on day 30 at the latest.
    static QDateTime at(int day, int hour)
    {
        return QDateTime(QDate(2026, 3, day), QTime(hour, 30));
    }

    static RepairOrderLine line(const QString& type, const QString& label, double quantity, double price, double hours = 0)
    {
        RepairOrderLine l;
        l.line_type = type;
        l.label = label;
        l.quantity = quantity;
        l.unit_price_ttc = price;
        l.labor_hours = hours;
        return l;
    }

    RepairOrder putOrder(const QString& id, const QString& ref, const QString& status, const QString& plate, int day,
                         const QList<RepairOrderLine>& lines = {}, double estimate = 0,
                         const std::function<void(RepairOrder&)>& tweak = {})
    {
        RepairOrder order;
        order.id = id;
        order.order_ref = ref;
        order.status = status;
        order.customer_name = QStringLiteral("Client ") + id;
        order.vehicle_plate = plate;
        order.vehicle_make_model = QStringLiteral("Renault Clio IV");
        order.created_at = at(day, 9);
        order.updated_at = order.created_at;
        order.estimated_total_ttc = estimate;
        order.lines = lines;
        // Runs last, so it can override any field set above; an empty function is skipped.
        if (tweak)
            tweak(order);
        return db().production().createRepairOrder(order);
    }

    ConsigneDeposit putDeposit(const QString& id, const QString& label, double amount, const QString& status, int day,
                               const std::optional<QString>& orderId = std::nullopt, const std::optional<QString>& saleId = std::nullopt,
                               const std::optional<QString>& method = std::nullopt)
    {
        ConsigneDeposit deposit;
        deposit.id = id;
        deposit.part_label = label;
        deposit.customer_name = QStringLiteral("Garage Atlas");
        deposit.deposit_amount_ttc = amount;
        deposit.status = status;
        deposit.repair_order_id = orderId;
        deposit.sale_id = saleId;
        deposit.refund_method = method;
        deposit.created_at = at(day, 10);
        // A deposit put as returned on day 20 is created on the 20th at 10:30 and returned on the
        // 21st at 11:30.
        if (status != u"held")
            deposit.returned_at = at(day + 1, 11);
        return db().production().createConsigneDeposit(deposit);
    }

    void openPanel(int width = 1280, int height = 820, int initialTab = 0)
    {
        load();
        tab = new GarageWorkshopPanel(*context, initialTab, window.get());
        window->resize(width, height);
        tab->resize(width, height);
        window->show();
        tab->show();
        waitForReload();
        TestSupport::settleLayouts();
    }

    // After a write: the window's load, then the panel's own read after it.
    void waitForReload()
    {
        // Asked together, because one load can be over before the next has begun.
        KAVRI_WAIT_TRUE(!tab->isLoading() && !context->isLoadInFlight() && !tab->loader()->isInFlight() && !tab->loader()->isPending(),
                        10000);
    }

    // Taps a button of the card at `row` of `list`, at the rectangle `rectOf` gives for it.
    template <typename RectOf>
    static void tapCard(QListView* list, int row, RectOf rectOf)
    {
        QStyleOptionViewItem option;
        option.initFrom(list);
        option.widget = list;
        option.rect = list->visualRect(list->model()->index(row, 0));
        list->scrollTo(list->model()->index(row, 0));
        // Scrolling can move the row, so its rectangle is taken again after it.
        option.rect = list->visualRect(list->model()->index(row, 0));
        // `rectOf` answers in left-to-right terms, and this mirrors it within the card when the
        // layout runs right to left: a button at 10..29 of a card at 0..99 is clicked at 70..89.
        const QRect rect = QStyle::visualRect(option.direction, option.rect, rectOf(option));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
    }

    QPushButton* button(const QString& name) { return named<QPushButton>(tab, name); }
};
