/*
 * Builds kitchen tickets in memory, stores them in the test database and shows them on a real
 * display screen that tests can click and measure. A test normally saves tickets, opens the
 * screen, then finds cards by ticket id; the card helpers read the current screen, so they need
 * open() first. Saving also reloads the provider, so it works both before and after opening.
 */
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QTimer>

#include <functional>
#include <memory>

#include "../shifts/shift_dialog_fixture.h"
#include "core/database/kitchen_store.h"
#include "core/database/pos_database.h"
#include "providers/kitchen_display_provider.h"
#include "views/kds/kitchen_display_header.h"
#include "views/kds/kitchen_display_screen.h"
#include "views/kds/kitchen_order_card.h"
#include "views/kds/kitchen_ticket_grid.h"

namespace KdsTest {

// The owning order's id is left unset here; ticket() fills it in.
inline KitchenOrderItem line(const QString& id, const QString& label, KitchenStation station = KitchenStation::hotKitchen,
                             CourseType course = CourseType::main, double quantity = 1, KitchenStatus status = KitchenStatus::pending)
{
    KitchenOrderItem item;
    item.id = id;
    item.productRef = QStringLiteral("R-") + id;
    item.productLabel = label;
    item.quantity = quantity;
    item.station = station;
    item.course = course;
    item.status = status;
    return item;
}

// A takeaway ticket made `minutesAgo` before now (a past creation time, so the age is known
// whatever the time of day).
inline KitchenOrder ticket(const QString& id, std::vector<KitchenOrderItem> lines, double minutesAgo = 2, KitchenStatus status = KitchenStatus::pending)
{
    KitchenOrder o;
    o.id = id;
    o.orderNumber = id;
    o.orderType = QStringLiteral("takeaway");
    o.serverName = QStringLiteral("Sara");
    // Minutes become whole seconds, so 2.5 minutes puts the creation time 150 seconds back.
    o.createdAt = QDateTime::currentDateTime().addSecs(-qint64(minutesAgo * 60));
    o.status = status;
    // Ids are stamped before the vector is moved into the order, since `lines` must not be read
    // afterwards.
    for (KitchenOrderItem& item : lines)
        item.kitchenOrderId = id;
    o.items = std::move(lines);
    return o;
}

} // namespace KdsTest

// The kitchen display over a real tenant database and the root's state holders.
class KitchenDisplayTest : public ShiftDialogTest {
protected:
    KitchenDisplayScreen* screen = nullptr;
    int exits = 0;

    void TearDown() override
    {
        // The screen goes before the base class tears down. Deleting a null pointer is harmless,
        // so tests that never opened a screen, or gave it up, end normally.
        delete screen;
        screen = nullptr;
        ShiftDialogTest::TearDown();
    }

    KdsProvider& kds() { return holders->kds(); }

    void save(const KitchenOrder& order)
    {
        people.db->kitchen().saveKitchenOrder(order);
        kds().loadOrders(true);
        drain();
    }

    // The ticket must exist in the database, as the result is unwrapped unchecked.
    KitchenOrder stored(const QString& id) { return people.db->kitchen().getKitchenOrder(id).value(); }

    KitchenDisplayScreen* open(QSize size = QSize(1280, 800))
    {
        window.resize(size);
        screen = new KitchenDisplayScreen([this] { ++exits; }, &window);
        screen->resize(size);
        screen->show();
        drain();
        // Layouts are settled before returning, so callers can measure widgets at once. Call it
        // once per test, since TearDown deletes only the latest screen.
        TestSupport::settleLayouts();
        return screen;
    }

    void resize(QSize size)
    {
        window.resize(size);
        screen->resize(size);
        drain();
        TestSupport::settleLayouts();
    }

    KitchenOrderCard* card(const QString& id) const
    {
        for (KitchenOrderCard* c : screen->grid()->cards())
            if (c->ticket().id == id)
                return c;
        // Null means that the grid does not show this ticket, for instance once it has been
        // served.
        return nullptr;
    }

    QStringList shownIds() const
    {
        QStringList ids;
        for (KitchenOrderCard* c : screen->grid()->cards())
            ids << c->ticket().id;
        return ids;
    }

    static void tap(QWidget* widget)
    {
        // A failed assertion here returns from this helper only; the calling test goes on.
        ASSERT_NE(widget, nullptr);
        QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
        drain();
    }

    // Answers every modal while `action` runs through `answer`, once per dialog.
    static void answering(const std::function<void()>& action, const std::function<void(QWidget*)>& answer)
    {
        QTimer watch;
        watch.setInterval(10);
        // The timer fires only while `action` runs an event loop, as a modal dialog does. `answer`
        // has to close the dialog, or `action` would not return.
        QObject::connect(&watch, &QTimer::timeout, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (modal && modal->isVisible() && !modal->property("answered").toBool()) {
                // Marked before answering, because the timer ticks every 10 ms and `answer` may
                // itself process events, which would otherwise answer the same dialog again.
                modal->setProperty("answered", true);
                answer(modal);
            }
        });
        watch.start();
        action();
        watch.stop();
    }
};
