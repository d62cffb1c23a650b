/*
 * Gives each settings test a cleared preference store and a way to build providers over it.
 * Collaborators are either real services set up on a temporary directory or small callbacks that
 * record their calls in the fixture. A test calls loaded() for a provider, changes it with save(),
 * and may call loaded() again to imitate a restart.
 */
#pragma once

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QFuture>

#include <memory>

#include "core/platform/platform_channels.h"
#include "core/platform/preference_store.h"
#include "core/services/auto_start_service.h"
#include "core/services/hardware_id_service.h"
#include "core/services/preference_store_access.h"
#include "core/services/secure_local_vault.h"
#include "providers/settings_provider.h"

// A settings store over the real preference store of this test process, with a vault whose key
// lives in memory and collaborators that record what they were asked.
class SettingsFixture : public ::testing::Test {
protected:
    // Declared first because the vault and the auto-start service take paths from it while they
    // are built; it is also destroyed after them.
    QTemporaryDir dir;
    PreferenceStore& store = PreferenceStore::instance();
    PreferenceStoreAccess access{store};
    SecureLocalVault vault{access, {dir.filePath(QStringLiteral("vault")), true}};
    HardwareIdService hardwareId{access, {true, {}}};
    AutoStartService autoStart{{false, dir.path(), QString(), QStringLiteral("/opt/kavri/kavri_pos")}};

    std::vector<qint64> syncStarts;
    int syncStops = 0;
    // The first synchronisation of a setup; none finishes it at once.
    std::function<QFuture<bool>()> syncAll;
    std::optional<bool> darkFlag;
    std::optional<bool> soundSwitch;
    std::optional<QString> defaultPrinter;

    void SetUp() override
    {
        // The channels are reset before the store is cleared, so leftovers of an earlier test are
        // gone when the test begins.
        PlatformChannels::instance().reset();
        ASSERT_TRUE(store.clear());
    }

    // The callbacks capture this fixture and the pointers refer to its members, so a provider must
    // not outlive it. syncAll is copied here: a test has to set it before it calls loaded().
    SettingsProvider::Services services(bool testRun = true)
    {
        SettingsProvider::Services s;
        s.preferences = &store;
        s.vault = &vault;
        s.hardwareId = &hardwareId;
        s.autoStart = &autoStart;
        s.testRun = testRun;
        s.setDarkMode = [this](bool on) { darkFlag = on; };
        s.setSoundsEnabled = [this](bool on) { soundSwitch = on; };
        s.startPeriodicSync = [this](qint64 seconds) { syncStarts.push_back(seconds); };
        s.stopPeriodicSync = [this] { ++syncStops; };
        s.syncAll = syncAll;
        s.defaultSystemPrinter = [this] { return QtFuture::makeReadyFuture(defaultPrinter); };
        return s;
    }

    std::unique_ptr<SettingsProvider> loaded(bool testRun = true)
    {
        auto settings = std::make_unique<SettingsProvider>(services(testRun));
        const SettingsResult result = settings->loadSettings();
        // EXPECT rather than ASSERT, since ASSERT needs a function returning void.
        EXPECT_TRUE(result.success) << result.message.toStdString();
        return settings;
    }

    void save(SettingsProvider& settings, const SettingsUpdate& update)
    {
        const SettingsResult result = settings.saveSettings(update);
        // A failure here returns from save() only; the calling test is marked failed but goes on.
        ASSERT_TRUE(result.success) << result.message.toStdString();
    }
};
