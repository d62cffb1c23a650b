/*
 * Provides a complete hospitality cart for the kitchen tests: a database with one floor and table
 * T1, a RestaurantProvider that has loaded them, and a CartProvider wired to both. The printing
 * callbacks record their arguments and answer at once with the outcome chosen by printsFail. A
 * test opens the table if it needs one, adds lines, calls the cart and then reads the recorded
 * prints or counts rows.
 */
#pragma once

#include <QUuid>

#include <memory>

#include "cart_test_support.h"
#include "providers/restaurant_provider.h"
#include "core/database/hospitality_store.h"

// A hospitality cart on a real database with a floor plan of one table, whose kitchen printers
// record what they are asked to print.
struct KitchenCart {
    // Holds copies, so a record still shows what was sent to print if the cart changes afterwards.
    struct TicketPrint {
        KitchenOrder order;
        QString station;
        PaperSizeWidth width;
    };
    struct FirePrint {
        CourseType course;
        qint64 guests;
        std::vector<KitchenOrderItem> items;
        QString label;
        QString server;
    };
    struct VoidPrint {
        KitchenOrder notice;
        QString reason;
        QString storedStatus; // the notice's status in the database when it was printed
    };

    // Declared first and so destroyed last, because the restaurant and the cart are built on this
    // database.
    ProviderDatabase d;
    std::unique_ptr<RestaurantProvider> restaurant;
    std::unique_ptr<CartProvider> cart;
    // Read through a callback that returns the current value, so a test can change it after
    // construction.
    CartKitchenSettings kitchen;
    std::vector<TicketPrint> tickets;
    std::vector<FirePrint> fires;
    std::vector<VoidPrint> voids;
    bool printsFail = false;

    KitchenCart()
    {
        // Removes the tables already in the database, leaving T1 as the whole floor plan.
        clearFloorPlan(*d.db);
        d.db->hospitality().saveFloor(makeFloor(QStringLiteral("F1"), QStringLiteral("Salle")));
        d.db->hospitality().saveTable(makeTable(QStringLiteral("T1"), QStringLiteral("F1"), QStringLiteral("5")));
        restaurant = std::make_unique<RestaurantProvider>(*d.db);
        // The table is saved before this load, and openTable() relies on finding it afterwards.
        restaurant->loadRestaurantData();
        kitchen.printerWidth = PaperSizeWidth::mm58;
        kitchen.showDineInCounterOnTv = false;

        cart = std::make_unique<CartProvider>(*d.db, cartSettings(true));
        CartServices services;
        services.restaurant = restaurant.get();
        services.playSound = [](CartSound) {};
        services.showIdleWelcome = [] {};
        services.showCartTotal = [](int, double) {};
        services.showItemAdded = [](const QString&, double, double, double) {};
        cart->setServices(services);

        CartKitchenPrinting printing;
        printing.settings = [this] { return kitchen; };
        printing.printKitchenTicket = [this](const KitchenOrder& order, const QString& station, PaperSizeWidth width) {
            tickets.push_back({order, station, width});
            // The future is already finished when the callback returns, so no real printer or
            // waiting is involved.
            return QtFuture::makeReadyFuture(result());
        };
        printing.printKitchenCourseFireTicket = [this](CourseType course, qint64 guests, const std::vector<KitchenOrderItem>& items,
                                                       const QString& label, const QString& server) {
            fires.push_back({course, guests, items, label, server});
            return QtFuture::makeReadyFuture(result());
        };
        printing.printKitchenVoidTicket = [this](const KitchenOrder& notice, const QString& reason) {
            // Reads the status while the print is being asked for. Reading it after the call could
            // not tell whether the notice was stored before or after printing.
            const QString status = d.db->writer()
                                       ->scalar(QStringLiteral("SELECT status FROM kitchen_orders WHERE id = ?"), { notice.id })
                                       .toString();
            voids.push_back({notice, reason, status});
            return QtFuture::makeReadyFuture(result());
        };
        cart->setKitchenPrinting(printing);
    }

    ~KitchenCart()
    {
        // The recorders are declared after the cart and would be destroyed before it. The
        // callbacks use them through this, so the cart has to go first.
        cart.reset();
    }

    // Evaluated at each print, so setting printsFail after construction still takes effect.
    PrinterResult result() const
    {
        return printsFail ? PrinterResult::error(QStringLiteral("Imprimante hors ligne")) : PrinterResult::ok(QStringLiteral("ok"));
    }

    void openTable()
    {
        cart->openOrSwitchToTableTab(*restaurant->findTableById(QStringLiteral("T1")));
    }

    // Appends a line with a line id of its own.
    void add(const QString& label, double quantity, CourseType course, const QString& category = QStringLiteral("Plats"),
             const std::optional<QString>& station = std::nullopt, double sent = 0, bool held = false, double price = 50)
    {
        // Shared by all fixtures in the process, so product ids do not repeat between them. The
        // braces are evaluated left to right, so the reference uses the id just taken: the first
        // product has id 101 and reference R101.
        static qint64 nextId = 100;
        Product product = Product::fromMap({ { "id", ++nextId }, { "ref", QStringLiteral("R%1").arg(nextId) }, { "label", label },
            { "category", category }, { "price_ttc", price }, { "vat_rate", 10.0 } });
        product.kitchenStation = station;
        CartItem line(product, quantity);
        line.course = course;
        line.sentToKitchenQty = sent;
        line.isHeld = held;
        line.lineId = QUuid::createUuid().toString(QUuid::WithoutBraces);
        // Puts the line in as built, with its sent quantity and its hold already set.
        CartProviderTestAccess::addLine(*cart, line);
    }

    qint64 count(const QString& sql, const QVariantList& args = {})
    {
        // Reads a single value. One that cannot be converted to a number comes back as 0.
        return d.db->writer()->scalar(sql, args).toLongLong();
    }
};
