/*
 * Lets a test drive the real payment dialog by clicking widgets found by object name, then read
 * the sale back from the database, with the printer and card terminal played on the loopback
 * address. SetUp builds settings, wiring, login, holders and window in that order, as later ones
 * take earlier ones; TearDown closes the dialogs before it takes the window down. The database and
 * the preference store are process-wide, so what a test writes there outlives it unless it is
 * reset.
 */
#pragma once

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

#include "../../../config/root_services_fixture.h"
#include "../../../providers/settings_fixture.h"
#include "../../screen_theme.h"
#include "config/root_holders.h"
#include "config/settings_wiring.h"
#include "core/database/pos_database.h"
#include "core/database/catalog_store.h"
#include "core/database/people_store.h"
#include "core/database/sales_store.h"
#include "core/hardware/tpe_service.h"
#include "core/platform/preference_store.h"
#include "app/models/pos_user.h"
#include "providers/auth_provider.h"
#include "providers/cart_provider.h"
#include "providers/shift_provider.h"
#include "loopback_devices.h"
#include "test_support.h"
#include "views/widgets/payment_dialog.h"

// The checkout over the process's tenant database (a file in the test's HOME): settings store,
// wiring, authentication, root holders, an open shift, and a main window they are provided on.
class PaymentFixture : public SettingsFixture {
protected:
    PosDatabase& db = PosDatabase::instance();
    // Declared in order of dependence: members are destroyed in reverse, so those TearDown does
    // not reset still go before the settings and wiring they point to.
    std::unique_ptr<SettingsProvider> settings;
    std::unique_ptr<SettingsWiring> wiring;
    std::unique_ptr<AuthProvider> auth;
    std::unique_ptr<TestRootServices> rootServices;
    std::unique_ptr<RootHolders> holders;
    std::unique_ptr<QWidget> window;
    FakePrinter printer;

    void SetUp() override
    {
        SettingsFixture::SetUp();
        ScreenTheme::wear();
        // Only these tables are emptied here. Their names are joined into the statement because
        // SQL cannot bind a table name as a parameter.
        for (const char* table : { "sales", "products", "customers", "users", "store_vouchers", "shifts", "audit_logs", "open_order_tabs",
                                   "kitchen_orders", "kitchen_order_items", "print_jobs", "sync_queue", "product_lots" })
            db.writer()->execute(QStringLiteral("DELETE FROM ") + QString::fromLatin1(table));
        SettingsProvider::Services s = services();
        s.database = &db;
        settings = std::make_unique<SettingsProvider>(s);
        ASSERT_TRUE(settings->loadSettings().success);
        wiring = std::make_unique<SettingsWiring>(*settings);
        wiring->installIntoServices(&db, nullptr, nullptr);
        // Receipts go to the fake printer's port on this machine. The receipt dialog and automatic
        // printing are both off, so a test about them saves its own values.
        SettingsUpdate update;
        update.printerType = QStringLiteral("network");
        update.printerIp = QStringLiteral("127.0.0.1");
        update.printerPort = printer.port();
        update.displayReceiptPrintDialog = false;
        update.autoPrintReceiptAfterSale = false;
        save(update);
        // The provider comes before the users so that addUser() reloads its list, which the PIN
        // login below needs. The manager is created but not logged in.
        auth = std::make_unique<AuthProvider>(db, SoundService::instance(), wiring.get());
        addUser(QStringLiteral("Sara"), QStringLiteral("cashier"), QStringLiteral("2580"));
        addUser(QStringLiteral("Karim"), QStringLiteral("manager"), QStringLiteral("4815"));
        ASSERT_TRUE(auth->loginWithPin(QStringLiteral("2580")));
        rootServices = std::make_unique<TestRootServices>(db, *settings);
        holders = std::make_unique<RootHolders>(*settings, rootServices->with());
        window = std::make_unique<QWidget>();
        window->setObjectName(QStringLiteral("mainWindow"));
        window->resize(1280, 800);
        holders->provideOn(window.get());
        AuthProvider::provide(window.get(), auth.get());
        cart().setCashierName(QStringLiteral("Sara"));
        window->show();
        holders->shift().openShift(QStringLiteral("Sara"), 0);
        // Undoes what useTerminal() may have left in an earlier test.
        PreferenceStore::instance().setString(QStringLiteral("tpe_mode"), QStringLiteral("manual"));
    }

    void TearDown() override
    {
        // Dialogs a test left open; the lock screen refuses to close, so it is deleted.
        for (int i = 0; i < 10; ++i) {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal)
                break;
            modal->close();
            // A dialog set to delete itself on close does so later, through the event loop, so the
            // pointer can still be read here. The loop stops at ten in case closing one dialog
            // brings up another.
            if (modal->isVisible())
                delete modal;
        }
        window.reset();
        holders.reset();
        wiring->removeFromServices();
        ScreenTheme::takeOff();
    }

    void save(const SettingsUpdate& update) { SettingsFixture::save(*settings, update); }

    qint64 addUser(const QString& name, const QString& role, const QString& pin)
    {
        PosUser user = PosUser::withPin(0, name, std::nullopt, role, pin, true, PosPermissions::cashier());
        // The role is asked of the finished user, so the cashier permissions given above are
        // replaced here for a manager.
        user.permissions = user.isManager() ? PosPermissions::manager() : PosPermissions::cashier();
        const qint64 id = db.people().insertUser(user);
        if (auth)
            auth->reloadUsers();
        return id;
    }

    CartProvider& cart() { return holders->cart(); }

    Product product(qint64 id, double price, double stock = 50, double vat = 20)
    {
        Product p;
        p.id = id;
        p.ref = QStringLiteral("ART%1").arg(id);
        p.label = QStringLiteral("Article %1").arg(id);
        p.priceTtc = price;
        p.vatRate = vat;
        // Price without tax from the price with tax: 120 at 20 % gives 120 / 1.2 = 100.
        p.priceHt = price / (1 + vat / 100);
        p.stockReel = stock;
        p.category = QStringLiteral("Divers");
        db.catalog().upsertProducts({ p });
        return *db.catalog().getProductById(id);
    }

    // Puts one line of `price` on the ticket.
    void ticketOf(double price, double quantity = 1, qint64 id = 501)
    {
        // Calls with the default id rewrite the same stored product, so a second article needs an
        // id of its own.
        EXPECT_TRUE(cart().addProduct(product(id, price), quantity));
    }

    Customer customer(qint64 id, const QString& name, double creditLimit = 0, double balance = 0, qint64 particulier = 1)
    {
        Customer c;
        c.id = id;
        c.name = name;
        c.creditLimit = creditLimit;
        c.outstandingBalance = balance;
        c.isParticulier = particulier;
        db.people().upsertCustomers({ c });
        return *db.people().getCustomerById(id);
    }

    PaymentDialog* open()
    {
        PaymentDialog* dialog = PaymentDialog::openFor(window.get());
        // The clicks that follow need a window that is up, so the dialog is returned only after
        // this wait.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog));
        return dialog;
    }

    QList<SaleOrder> sales() { return db.sales().getRecentSales(50); }

    template <typename W = QWidget>
    static W* find(QWidget* parent, const QString& name)
    {
        W* w = parent->findChild<W*>(name);
        EXPECT_NE(w, nullptr) << name.toStdString();
        return w;
    }

    // Takes the first widget of that name, visible or not. Where several panes hold the same key,
    // use clickVisible().
    static void click(QWidget* parent, const QString& name)
    {
        if (QWidget* w = find(parent, name))
            QTest::mouseClick(w, Qt::LeftButton);
    }

    static void typeDigits(QWidget* dialog, const QString& keys)
    {
        for (QChar c : keys)
            click(dialog, c == u'.' ? QStringLiteral("numpadKey_dot") : QStringLiteral("numpadKey_") + c);
    }

    // The numpad of the pane on show (each pane has its own).
    static void clickVisible(QWidget* parent, const QString& name)
    {
        for (QPushButton* b : parent->findChildren<QPushButton*>(name)) {
            if (b->isVisible()) {
                QTest::mouseClick(b, Qt::LeftButton);
                return;
            }
        }
        ADD_FAILURE() << "no visible " << name.toStdString();
    }

    static void typeOnVisibleNumpad(QWidget* dialog, const QString& keys)
    {
        for (QChar c : keys)
            clickVisible(dialog, c == u'.' ? QStringLiteral("numpadKey_dot") : QStringLiteral("numpadKey_") + c);
    }

    // Runs `actions` on the next modal dialog of type T once it is up.
    template <typename T>
    static void whenModal(std::function<void(T*)> actions)
    {
        // Call this before the step that opens the dialog: a modal exec() blocks its caller, while
        // a timer still runs in its event loop. A modal of another type is waited out, and the
        // poll goes on until a T shows, so one must come.
        auto* poll = new QTimer(qApp);
        poll->setInterval(5);
        QObject::connect(poll, &QTimer::timeout, poll, [poll, actions] {
            T* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible())
                return;
            // Stopped before the actions run: if they wait in an event loop, the timer would fire
            // again and run them twice.
            poll->stop();
            poll->deleteLater();
            actions(dialog);
        });
        poll->start();
    }

    void useTerminal(FakeTerminal& terminal)
    {
        PreferenceStore& p = PreferenceStore::instance();
        p.setString(QStringLiteral("tpe_mode"), QStringLiteral("network"));
        p.setString(QStringLiteral("tpe_ip"), QStringLiteral("127.0.0.1"));
        p.setInt(QStringLiteral("tpe_network_port"), terminal.port());
        p.setInt(QStringLiteral("tpe_timeout"), 20);
    }

    static void picture(QWidget* widget, const QString& name)
    {
        // The layouts of what the last tap showed, before the picture is taken.
        TestSupport::settleLayouts();
        widget->grab().save(TestSupport::outputDir() + u'/' + name + QStringLiteral(".png"));
    }
};
