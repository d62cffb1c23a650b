/*
 * Builds a running restaurant master for tests and gives them short calls to fill its database and
 * talk to its waiter routes. The constructor writes preferences, loads the settings from them,
 * hands the waiter station its callbacks and only then starts the server. Tests then add users,
 * tables and products, take a device lease, log in for a session and pass both to each call. Print
 * callbacks record their jobs in lists the tests can read.
 */
#pragma once

#include "mesh_test_support.h"

#include <QUuid>

#include "app/models/pos_user.h"
#include "core/database/hospitality_store.h"
#include "core/database/kitchen_store.h"
#include "core/database/people_store.h"
#include "core/network/mesh_database_broadcaster.h"
#include "core/network/waiter_station.h"
#include "core/services/auto_start_service.h"
#include "core/services/hardware_id_service.h"
#include "models/restaurant_table.h"
#include "providers/settings_provider.h"

// A master station of a restaurant, its real settings store over its own preference file, its
// waiters, tables and articles, and a receipt printer that records what it was given.
struct WaiterMaster {
    // Declared first and so destroyed last: the members below are built on its access, directory,
    // store, vault, database and mesh.
    MeshStation station;
    HardwareIdService hardwareId {*station.access, {true, {}}};
    AutoStartService autoStart {{false, station.dir.path(), QString(), QStringLiteral("/opt/kavri/kavri_pos")}};
    std::unique_ptr<SettingsProvider> settings;
    std::unique_ptr<MeshDatabaseBroadcaster> broadcaster;
    quint16 port = 0;
    // These lists record what was sent to print, not what came out: a job is added even when
    // printerWorks is false.
    QList<SaleOrder> receipts;
    QList<SaleOrder> preBills;
    QList<KitchenOrder> kitchenTickets;
    // Read at each print, so a test can switch it between two calls.
    bool printerWorks = true;

    // `preferences` are stored before the settings load (keys as the settings store writes them).
    explicit WaiterMaster(const QVariantMap& preferences = {})
    {
        // The defaults are written before the caller's preferences, so a test that passes the same
        // key replaces them.
        PreferenceStore& store = *station.store;
        store.setString(QStringLiteral("pos_operating_mode"), QStringLiteral("restaurant"));
        store.setString(QStringLiteral("pos_supervisor_pin_hash"), SettingsProvider::_encodeSupervisorPinHash(QStringLiteral("8642")));
        // The setter follows the type held by the variant: true goes to setBool, 5 to setInt and
        // 5.0 to setDouble. Any other type is stored as its string form, so a number passed as
        // text stays text.
        for (auto it = preferences.cbegin(); it != preferences.cend(); ++it) {
            if (it.value().typeId() == QMetaType::Bool)
                store.setBool(it.key(), it.value().toBool());
            else if (it.value().typeId() == QMetaType::Double)
                store.setDouble(it.key(), it.value().toDouble());
            else if (it.value().typeId() == QMetaType::Int || it.value().typeId() == QMetaType::LongLong)
                store.setInt(it.key(), it.value().toLongLong());
            else
                store.setString(it.key(), it.value().toString());
        }
        SettingsProvider::Services services;
        services.preferences = &store;
        services.vault = station.vault.get();
        services.hardwareId = &hardwareId;
        services.autoStart = &autoStart;
        services.database = station.db.get();
        services.testRun = true;
        settings = std::make_unique<SettingsProvider>(services);
        const SettingsResult loaded = settings->loadSettings();
        // EXPECT and not ASSERT, because a fatal assertion returns from the function and
        // GoogleTest does not allow that in a constructor.
        EXPECT_TRUE(loaded.success) << loaded.message.toStdString();
        broadcaster = std::make_unique<MeshDatabaseBroadcaster>(*station.mesh);
        station.db->setBroadcaster(broadcaster.get());

        // The callbacks below capture this, so the fixture must stay at its address. Its
        // unique_ptr members and declared destructor leave it neither copyable nor movable.
        WaiterStation::Services waiter;
        waiter.settings = settings.get();
        waiter.verifySupervisorPin = [this](const QString& pin) { return settings->verifySupervisorPin(pin); };
        waiter.stationCode = [this] { return settings->stationCode(); };
        // The future is already finished when returned, so no print result has to be waited for.
        const auto printed = [this](const QString& where) {
            return QtFuture::makeReadyFuture(printerWorks ? PrinterResult::ok(where) : PrinterResult::error(QStringLiteral("Imprimante hors ligne")));
        };
        waiter.printReceipt = [this, printed](const SaleOrder& sale) {
            receipts << sale;
            return printed(QStringLiteral("Ticket imprimé sur la caisse."));
        };
        waiter.printPreBill = [this, printed](const SaleOrder& sale, int, const QString&) {
            preBills << sale;
            return printed(QStringLiteral("Addition imprimée."));
        };
        // A refused kitchen ticket answers with the unprinted job attached, where a receipt or
        // pre-bill gives just the error.
        waiter.printKitchenTicket = [this, printed](const KitchenOrder& order, const std::optional<QString>&) {
            kitchenTickets << order;
            return printerWorks ? printed(QStringLiteral("Cuisine")) : QtFuture::makeReadyFuture(unprintedKitchen(order));
        };
        // The services go in before the server starts, so the first request already finds them.
        WaiterStation::of(*station.mesh).setServices(waiter);
        port = station.startMaster();
    }
    ~WaiterMaster()
    {
        // The broadcaster is destroyed before the station that owns the database, so the database
        // must let go of the pointer while both still exist.
        station.db->setBroadcaster(nullptr);
    }

    PosDatabase& db() { return *station.db; }

    // A kitchen ticket the printer refused, with its bytes, as the printer service answers.
    static PrinterResult unprintedKitchen(const KitchenOrder& order)
    {
        PrinterResult result = PrinterResult::error(QStringLiteral("Imprimante hors ligne"));
        // The order's id stands in for the ticket bytes, so a test can tell which order a failed
        // job belongs to.
        result.unprinted.push_back({order.id.toUtf8(), QStringLiteral("kitchen"), QStringLiteral("192.168.1.60:9100"), QStringLiteral("Imprimante hors ligne")});
        return result;
    }

    QByteArray lease(const QString& deviceId = QStringLiteral("tablet-1"), const QString& type = QStringLiteral("waiter"))
    {
        return obtainLease(port, deviceId, type).toUtf8();
    }

    PosUser addUser(qint64 id, const QString& name, const QString& pin, const QString& role = QStringLiteral("waiter"),
                    PosPermissions permissions = PosPermissions::cashier())
    {
        const PosUser user = PosUser::withPin(id, name, std::nullopt, role, pin, true, permissions);
        db().people().insertUser(user);
        return user;
    }

    // The waiter session of a PIN login on the device of `lease`.
    QByteArray login(const QByteArray& lease, const QString& pin)
    {
        // There is no session yet, so an empty one is passed and call() leaves its header out. If
        // the login fails the test is marked failed but goes on, with whatever session text the
        // answer held.
        const RawAnswer answer = call("/api/waiter/auth", {{QStringLiteral("pin"), pin}}, lease, {});
        EXPECT_EQ(answer.status, 200) << answer.body.toStdString();
        return answer.json().value(QStringLiteral("waiter_session")).toString().toUtf8();
    }

    RawAnswer call(const QByteArray& path, const QVariantMap& body, const QByteArray& lease, const QByteArray& session,
                   const QList<QPair<QByteArray, QByteArray>>& extra = {})
    {
        // The lease identifies the device and the session the waiter; extra headers are added
        // after both.
        QList<QPair<QByteArray, QByteArray>> headers {{"Authorization", "Bearer " + lease}};
        if (!session.isEmpty())
            headers.append({"X-Kavri-Waiter-Session", session});
        headers.append(extra);
        return httpRequest(port, "POST", path, JsonText::write(body), headers);
    }

    RestaurantTable addTable(const QString& id, const QString& name)
    {
        RestaurantTable table;
        table.id = id;
        table.floorId = QStringLiteral("f-1");
        table.name = name;
        db().hospitality().saveTable(table);
        return table;
    }

    void addProduct(qint64 id, const QString& label, double price, double stock, const QString& category = QStringLiteral("Plats"),
                    const QString& kitchenStation = QString())
    {
        // Written straight to the table with a VAT rate of 10, so the price before tax is the
        // price divided by 1.1: 80 gives about 72.73. The reference comes from the id, as in
        // REF-501, and an empty kitchen station is stored as NULL.
        db().writer()->execute(QStringLiteral("INSERT INTO products (id, ref, label, price_ttc, price_ht, vat_rate, cost_price_ht, stock_reel, "
                                              "is_service, category, kitchen_station) VALUES (?, ?, ?, ?, ?, 10.0, 1.0, ?, 0, ?, ?)"),
            {id, QStringLiteral("REF-%1").arg(id), label, price, price / 1.1, stock, category,
                kitchenStation.isEmpty() ? QVariant() : QVariant(kitchenStation)});
    }

    double stockOf(qint64 id) { return db().writer()->scalar(QStringLiteral("SELECT stock_reel FROM products WHERE id = ?"), {id}).toDouble(); }
    qint64 count(const QString& sql, const QVariantList& args = {}) { return db().writer()->scalar(sql, args).toLongLong(); }

    // A tablet line as the waiter app sends it.
    static QVariantMap line(qint64 productId, double quantity, double claimedPrice = 0.01, const QString& lineId = QString())
    {
        // The default claim of 0.01 is far from a real price, so an amount built from it would
        // stand out.
        QVariantMap map {{QStringLiteral("product_id"), productId}, {QStringLiteral("quantity"), quantity},
            {QStringLiteral("unit_price_ttc"), claimedPrice}};
        // Without an id each call makes a new one, so two calls for the same product are two
        // separate lines. To resend a line, keep its map or pass its id.
        map.insert(QStringLiteral("line_id"), lineId.isEmpty() ? QUuid::createUuid().toString(QUuid::WithoutBraces) : lineId);
        return map;
    }
};
