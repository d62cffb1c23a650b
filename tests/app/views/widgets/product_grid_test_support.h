/*
 * Builds, before a test runs, the chain of services an order view reads from, ending with the
 * window the view is put in. Later links get references or raw pointers to earlier ones, so the
 * order in SetUp() is binding and TearDown() begins with the window. A derived fixture can step in
 * through beforeSettingsLoad(), or by setting catalogErp before this SetUp() runs. Tests then
 * change the database, cart or catalogue through the accessors and so act on the same objects the
 * view shows.
 */
#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>

#include <memory>

#include "../../config/root_services_fixture.h"
#include "../../providers/auth_test_fixture.h"
#include "../../providers/catalog_test_fixture.h"
#include "../../providers/settings_fixture.h"
#include "../screen_theme.h"
#include "config/root_holders.h"
#include "core/database/pos_database.h"
#include "core/database/catalog_store.h"
#include "core/services/sound_service.h"
#include "providers/billiard_provider.h"
#include "providers/cart_provider.h"
#include "providers/catalog_provider.h"
#include "providers/restaurant_provider.h"
#include "test_support.h"

// A till over a tenant database file of the test: the settings store, the root's holders and
// an administrator logged in, provided on a main window the views are put in.
class OrderViewFixture : public SettingsFixture {
protected:
    // Declared first and so destroyed last: it owns the database that the members below refer to.
    AuthFixture people;
    std::unique_ptr<RestaurantProvider> restaurant;
    std::unique_ptr<BilliardProvider> billiard;
    std::unique_ptr<SoundService> sounds;
    std::unique_ptr<SettingsProvider> settings;
    std::unique_ptr<TestRootServices> rootServices;
    std::unique_ptr<RootHolders> holders;
    std::unique_ptr<QWidget> window;
    // What the catalogue asks of the ERP, when the test answers it.
    CatalogErpLink* catalogErp = nullptr;

    // The preferences stored before the settings are read.
    virtual void beforeSettingsLoad() {}

    void SetUp() override
    {
        SettingsFixture::SetUp();
        ScreenTheme::wear();
        beforeSettingsLoad();
        PosDatabase& db = *people.db;
        restaurant = std::make_unique<RestaurantProvider>(db);
        billiard = std::make_unique<BilliardProvider>(db, *restaurant);
        sounds = std::make_unique<SoundService>(PlatformChannels::instance());
        SettingsProvider::Services s = services();
        // The settings must read the same database file as the providers, so the service set is
        // pointed at it before the provider is built.
        s.database = &db;
        settings = std::make_unique<SettingsProvider>(s);
        ASSERT_TRUE(settings->loadSettings().success);
        db.setSettings(&settings->databaseSettings());
        // Whatever rows the database came with are removed, so a test can pick ids such as 1 or 7
        // and know the catalogue holds just what it stocked.
        db.writer()->execute(QStringLiteral("DELETE FROM products"));
        db.writer()->execute(QStringLiteral("DELETE FROM categories"));
        rootServices = std::make_unique<TestRootServices>(db, *settings);
        RootHolderServices services;
        services.restaurant = restaurant.get();
        services.billiard = billiard.get();
        services.sounds = sounds.get();
        services.catalogErp = catalogErp;
        holders = std::make_unique<RootHolders>(*settings, rootServices->with(services));
        window = std::make_unique<QWidget>();
        window->resize(1100, 760);
        holders->provideOn(window.get());
        AuthProvider::provide(window.get(), people.auth.get());
        people.addUser(QStringLiteral("Admin"), QStringLiteral("admin"), QStringLiteral("4815"));
        ASSERT_TRUE(people.auth->loginWithPin(QStringLiteral("4815")));
    }

    void TearDown() override
    {
        // The widgets go while the providers they read are still alive; the holders are disposed
        // of after them.
        window.reset();
        holders->catalog().waitForWorkers(5000);
        holders->dispose();
        drainEvents(20);
        // The database outlives the settings provider, so its pointer to those settings is cleared
        // before they are destroyed.
        people.db->setSettings(nullptr);
        ScreenTheme::takeOff();
    }

    PosDatabase& db() { return *people.db; }
    CartProvider& cart() { return holders->cart(); }
    CatalogProvider& catalog() { return holders->catalog(); }

    // The price is given with 20 % VAT included, so 12 is stored as 12 TTC and 10 HT.
    static Product article(qint64 id, const QString& label, double stock, double price, const QString& category,
                           const QString& barcode = QString())
    {
        Product p;
        p.id = id;
        p.ref = QStringLiteral("REF-%1").arg(id);
        p.label = label;
        p.category = category;
        // Without a barcode the field keeps its default instead of being set to an empty string.
        if (!barcode.isEmpty())
            p.barcode = barcode;
        p.priceTtc = price;
        p.priceHt = price / 1.2;
        p.vatRate = 20;
        p.stockReel = stock;
        return p;
    }

    // Stores the products and loads the catalogue from the file.
    void stock(const QList<Product>& products)
    {
        // Products stocked earlier stay, unless one here replaces them. A failed load ends this
        // helper, not the test that called it.
        db().catalog().upsertProducts(products);
        ASSERT_TRUE(settle(catalog().loadCatalog()));
    }

    void change(const std::function<void(SettingsUpdate&)>& edit)
    {
        SettingsUpdate update;
        edit(update);
        save(*settings, update);
    }

    QString savePicture(QWidget* widget, const QString& name)
    {
        // Pending layout work is finished first, or the picture could show widgets at their old
        // places.
        TestSupport::settleLayouts();
        const QString path = QDir(TestSupport::outputDir()).filePath(name);
        EXPECT_TRUE(widget->grab().save(path));
        return path;
    }
};
