#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <memory>

#include "../../config/root_services_fixture.h"
#include "../../providers/settings_fixture.h"
#include "config/root_app_view.h"
#include "config/settings_wiring.h"
#include "core/database/pos_database.h"
#include "core/sync/dolibarr_sync_service.h"
#include "providers/auth_provider.h"
#include "test_support.h"
#include "views/setup/setup_wizard_screen.h"

// A fresh station: the settings store over this process's preferences, the tenant database in
// the fresh HOME's documents, the real root view over them, and an ERP service of its own.
// Every tenant file the wizard creates is removed before and after each test.
class SetupStationFixture : public SettingsFixture {
protected:
    std::unique_ptr<SettingsProvider> settings;
    std::unique_ptr<SettingsWiring> wiring;
    std::unique_ptr<PosDatabase> db;
    std::unique_ptr<AuthProvider> auth;
    DolibarrSyncService erp;
    std::unique_ptr<TestRootServices> rootServices;
    std::unique_ptr<KavriPosApp> root;
    // The store network the standalone wizard sets up; none leaves the network alone.
    LanMeshService* wizardMesh = nullptr;
    // The vault the station's settings keep their secrets in; none is the fixture's own.
    SecureLocalVault* stationVault = nullptr;

    void SetUp() override
    {
        SettingsFixture::SetUp();
        removeTenantFiles();
    }

    void TearDown() override
    {
        root.reset();
        rootServices.reset();
        auth.reset();
        if (wiring)
            wiring->removeFromServices();
        db.reset();
        wiring.reset();
        settings.reset();
        removeTenantFiles();
    }

    static void removeTenantFiles()
    {
        QDir documents(QFileInfo(PosDatabase::getPlatformDbPath(QStringLiteral("kavri_pos.db"))).absolutePath());
        for (const QString& name : documents.entryList({QStringLiteral("kavri_pos*.db*")}, QDir::Files))
            documents.remove(name);
        // The default tenant of a test run lives in the temporary folder.
        for (const char* suffix : {"", "-wal", "-shm"})
            QFile::remove(PosDatabase::testDefaultDbPath() + QLatin1String(suffix));
    }

    // Settings loaded as stored so far, then the database, the operators and the root view.
    void startStation(QSize size = QSize(1280, 800))
    {
        root.reset();
        SettingsProvider::Services stationServices = services();
        if (stationVault)
            stationServices.vault = stationVault;
        settings = std::make_unique<SettingsProvider>(stationServices);
        const SettingsResult loadedNow = settings->loadSettings();
        EXPECT_TRUE(loadedNow.success) << loadedNow.message.toStdString();
        wiring = std::make_unique<SettingsWiring>(*settings);
        db = std::make_unique<PosDatabase>();
        // As the start-up does: the services read the settings, and the tenant is the one the
        // stored settings name.
        wiring->installIntoServices(db.get(), nullptr, nullptr);
        db->switchTenantDatabase(settings->activeTenantSlug());
        auth = std::make_unique<AuthProvider>(*db, SoundService::instance(), wiring.get());
        rootServices = std::make_unique<TestRootServices>(*db, *settings);
        RootHolderServices services;
        services.erp = &erp;
        root = std::make_unique<KavriPosApp>(auth.get(), *settings, *wiring, rootServices->with(services));
        root->resize(size);
        root->show();
        QApplication::processEvents();
    }

    // The station switched off and started again over what it stored.
    void restartStation()
    {
        root.reset();
        auth.reset();
        wiring->removeFromServices();
        db.reset();
        wiring.reset();
        settings.reset();
        startStation();
    }

    // The wizard alone in a window of its own, over the same station, after `stored` was saved.
    std::unique_ptr<SetupWizardScreen> standalone(const SettingsUpdate& stored = {}, QSize size = QSize(1100, 800))
    {
        settings = loaded();
        save(*settings, stored);
        wiring = std::make_unique<SettingsWiring>(*settings);
        db = std::make_unique<PosDatabase>();
        wiring->installIntoServices(db.get(), nullptr, nullptr);
        db->switchTenantDatabase(settings->activeTenantSlug());
        auth = std::make_unique<AuthProvider>(*db, SoundService::instance(), wiring.get());
        rootServices = std::make_unique<TestRootServices>(*db, *settings);
        SetupWizardServices services;
        services.settings = settings.get();
        services.auth = auth.get();
        services.database = db.get();
        services.erp = &erp;
        services.sounds = &SoundService::instance();
        services.recovery = &rootServices->recovery();
        services.mesh = wizardMesh;
        auto screen = std::make_unique<SetupWizardScreen>(services, nullptr);
        screen->resize(size);
        screen->show();
        QApplication::processEvents();
        return screen;
    }

    SetupWizardScreen* wizard() const { return qobject_cast<SetupWizardScreen*>(root->currentPage()); }

    template <typename W = QWidget>
    static W* find(QWidget* scope, const char* name)
    {
        W* widget = scope->findChild<W*>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }

    static void click(QWidget* scope, const char* name)
    {
        QPushButton* button = find<QPushButton>(scope, name);
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->isVisible()) << name;
        ASSERT_TRUE(button->isEnabled()) << name;
        QTest::mouseClick(button, Qt::LeftButton);
    }

    static void type(QWidget* scope, const char* name, const QString& text)
    {
        QLineEdit* edit = find<QLineEdit>(scope, name);
        ASSERT_NE(edit, nullptr);
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, text);
    }

    // A button's text as the cashier reads it.
    static QString shown(QWidget* scope, const char* name)
    {
        QPushButton* button = find<QPushButton>(scope, name);
        return button ? button->text().replace(QStringLiteral("&&"), QStringLiteral("&")) : QString();
    }

    static QString snackBar(QWidget* scope)
    {
        auto* bar = scope->findChild<QLabel*>(QStringLiteral("setupWizardSnackBar"));
        return bar && bar->isVisible() ? bar->text() : QString();
    }

    static void picture(QWidget& view, const QString& name)
    {
        TestSupport::settleLayouts();
        ASSERT_TRUE(view.grab().save(QDir(TestSupport::outputDir()).filePath(name)));
    }
};
