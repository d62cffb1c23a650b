/*
 * Builds a window of 1280 by 800 with settings, cart and authentication state provided on it, and
 * gives tests helpers to log in, save settings and make products. SetUp creates the services from
 * the database outward, so each one receives objects that already exist, and TearDown destroys the
 * window before the holders. The free functions at the end find widgets by object name and answer
 * modal dialogs: an answer is queued before the blocking call and runs inside the dialog's own
 * event loop.
 */
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

#include "../../config/root_services_fixture.h"
#include "../../providers/auth_test_fixture.h"
#include "../../providers/settings_fixture.h"
#include "../screen_theme.h"
#include "config/root_holders.h"
#include "core/database/pos_database.h"
#include "core/database/catalog_store.h"
#include "core/hardware/printer_service.h"
#include "core/services/audit_service.h"
#include "core/services/backup_service.h"
#include "core/services/sound_service.h"
#include "core/sync/dolibarr_sync_service.h"
#include "providers/billiard_provider.h"
#include "providers/cart_provider.h"
#include "providers/restaurant_provider.h"
#include "test_support.h"
#include "views/auth/supervisor_auth_dialog.h"
#include "views/widgets/cart_panel_support.h"

// A screen of the sales till over a tenant database of its own: the settings store, the
// root's holders and the authentication state provided on one window, as the root view does.
class CartViewTest : public SettingsFixture {
protected:
    // Members are destroyed in reverse order, so the database held here outlives the providers
    // declared below, which were constructed with a reference to it.
    AuthFixture people;
    std::unique_ptr<RestaurantProvider> restaurant;
    std::unique_ptr<BilliardProvider> billiard;
    std::unique_ptr<SoundService> sounds;
    std::unique_ptr<DolibarrSyncService> erp;
    std::unique_ptr<BackupService> backups;
    std::unique_ptr<SettingsProvider> settings;
    std::unique_ptr<TestRootServices> rootServices;
    std::unique_ptr<RootHolders> holders;
    std::unique_ptr<QWidget> window;

    void SetUp() override
    {
        SettingsFixture::SetUp();
        ScreenTheme::wear();
        // No test reaches the machine's own print spooler.
        PrinterService::instance().setSpoolerPrograms(QStringLiteral("/nonexistent/lp"), QStringLiteral("/nonexistent/lpstat"));
        PosDatabase& db = *people.db;
        restaurant = std::make_unique<RestaurantProvider>(db);
        billiard = std::make_unique<BilliardProvider>(db, *restaurant);
        sounds = std::make_unique<SoundService>(PlatformChannels::instance());
        erp = std::make_unique<DolibarrSyncService>();
        backups = std::make_unique<BackupService>(db);
        // The base fixture's services are kept except for the database, which is replaced so that
        // settings and sales work on the same one.
        SettingsProvider::Services s = services();
        s.database = &db;
        settings = std::make_unique<SettingsProvider>(s);
        ASSERT_TRUE(settings->loadSettings().success);
        rootServices = std::make_unique<TestRootServices>(db, *settings);
        // This struct carries raw pointers only. Ownership stays with the members above, which are
        // declared before `holders` and so outlive it.
        RootHolderServices h;
        h.restaurant = restaurant.get();
        h.billiard = billiard.get();
        h.sounds = sounds.get();
        h.erp = erp.get();
        h.backups = backups.get();
        holders = std::make_unique<RootHolders>(*settings, rootServices->with(h));
        window = std::make_unique<QWidget>();
        window->setObjectName(QStringLiteral("testWindow"));
        window->resize(1280, 800);
        holders->provideOn(window.get());
        AuthProvider::provide(window.get(), people.auth.get());
    }

    void TearDown() override
    {
        window.reset();
        holders.reset();
        // The printer service is one instance for the whole process, so the paths set in SetUp
        // would otherwise carry over into later tests.
        PrinterService::instance().setSpoolerPrograms(QStringLiteral("lp"), QStringLiteral("lpstat"));
        ScreenTheme::takeOff();
    }

    CartProvider& cart() { return holders->cart(); }
    PosDatabase& db() { return *people.db; }

    // An operator of the given role ("admin", "manager", "cashier"), logged in.
    void login(const QString& role, const QString& pin = QStringLiteral("2580"))
    {
        // Any role but "admin" logs in as Sara. The assertion leaves only this helper when it
        // fails; the calling test goes on.
        people.addUser(role == QStringLiteral("admin") ? QStringLiteral("Amina") : QStringLiteral("Sara"), role, pin);
        ASSERT_TRUE(people.auth->loginWithPin(pin));
    }
    // A manager who can authorise at the supervisor gate, by PIN.
    void addManager(const QString& pin = QStringLiteral("4815")) { people.addUser(QStringLiteral("Karim"), QStringLiteral("manager"), pin); }

    void save(const std::function<void(SettingsUpdate&)>& change)
    {
        // The update starts from its defaults, and the callback sets just the fields a test is
        // about.
        SettingsUpdate u;
        change(u);
        ASSERT_TRUE(settings->saveSettings(u).success);
    }

    static Product product(qint64 id, const QString& label, double price, double stock, double vat = 20.0)
    {
        // The net price is derived from the price with tax: 120 at 20 % gives 120 / 1.2 = 100. The
        // product exists in memory only; `stored` also writes it to the catalogue.
        Product p = Product::fromMap({ { "id", id }, { "ref", QStringLiteral("R%1").arg(id) }, { "label", label }, { "price_ttc", price },
                                       { "price_ht", price / (1 + vat / 100) }, { "vat_rate", vat }, { "stock_reel", stock },
                                       { "category", QStringLiteral("Épicerie") } });
        return p;
    }

    Product stored(qint64 id, const QString& label, double price, double stock, double vat = 20.0)
    {
        const Product p = product(id, label, price, stock, vat);
        db().catalog().upsertProducts({ p });
        return p;
    }

    QString notice() const { return CartViews::currentNoticeText(window.get()); }

    // Saves what `widget` shows, named after what it shows, for a person to look at.
    static void picture(QWidget* widget, const QString& name)
    {
        // The directory has to exist first, because saving an image does not create it.
        QDir().mkpath(TestSupport::outputDir());
        TestSupport::settleLayouts();
        widget->grab().save(QDir(TestSupport::outputDir()).filePath(name + QStringLiteral(".png")));
    }
};

// Runs `actions` on the next modal dialog of type T, then rejects it if it is still open, so
// that a blocking exec() always returns. `seen` tells whether such a dialog came up.
template <typename T>
void whenModal(const std::function<void(T*)>& actions, bool* seen = nullptr)
{
    // A zero timer fires on the next turn of an event loop, so this must be called before the
    // action that opens the dialog. It answers one dialog; a second one needs another call. `seen`
    // must stay alive until the timer has fired.
    QTimer::singleShot(0, [actions, seen] {
        T* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
        if (seen)
            *seen = dialog != nullptr;
        if (!dialog)
            return;
        // The actions may close and delete the dialog; the guarded pointer then reads null instead
        // of dangling.
        QPointer<T> guard(dialog);
        actions(dialog);
        if (guard && guard->isVisible())
            guard->reject();
    });
}

template <typename W = QWidget>
W* named(QWidget* parent, const QString& name)
{
    return parent->findChild<W*>(name);
}

inline QString labelText(QWidget* parent, const QString& name)
{
    QLabel* l = parent->findChild<QLabel*>(name);
    // A missing label yields a marker with its name, so a failed comparison tells which one was
    // not found.
    return l ? l->text() : QStringLiteral("<missing %1>").arg(name);
}
