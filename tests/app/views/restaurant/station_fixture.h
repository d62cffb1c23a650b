/*
 * Helpers for widget tests that need a till window backed by real services, and a way to drive
 * dialogs that block their caller. Building a Station shows the window, adds two users, then wires
 * the settings provider to the station's own store, vault and database and loads it. A test arms
 * whenModal before the call that blocks, then checks the flag it set.
 */
#pragma once

#include <QApplication>
#include <QDir>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

#include "../../core/network/mesh_test_support.h"
#include "../../providers/auth_test_fixture.h"
#include "core/services/hardware_id_service.h"
#include "providers/settings_provider.h"
#include "test_support.h"

namespace RestaurantTest {

template <typename W = QWidget>
W* child(QWidget* parent, const char* name)
{
    // The search is recursive and yields null when no descendant has both this name and type W.
    return parent->findChild<W*>(QString::fromLatin1(name));
}

// Runs `actions` on the modal dialog of type T that the next blocking call brings up.
template <typename T>
void whenModal(const std::function<void(T*)>& actions, bool* seen)
{
    // The zero timer fires once events are processed, normally in the dialog's own nested loop.
    // `seen` is kept as a pointer, so it must outlive that call.
    QTimer::singleShot(0, [actions, seen] {
        T* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
        *seen = dialog != nullptr;
        if (!dialog)
            return;
        // The actions may close and delete the dialog; the guard then turns null.
        QPointer<T> guard(dialog);
        actions(dialog);
        // A dialog left open would keep the blocking call from returning.
        if (guard && guard->isVisible())
            guard->reject();
    });
}

inline void savePicture(QWidget* widget, const QString& name)
{
    QDir().mkpath(TestSupport::outputDir());
    TestSupport::settleLayouts();
    ASSERT_TRUE(widget->grab().save(QDir(TestSupport::outputDir()).filePath(name + QStringLiteral(".png"))));
}

// One station of the shop (its folder, preferences, vault, database and store network on
// 127.0.0.1) with its settings, under a till window where an administrator and a cashier
// can log in.
struct Station : AuthFixture {
    QWidget window;
    MeshStation station;
    std::unique_ptr<HardwareIdService> hardware;
    // Declared after `hardware` and `station`, so it is destroyed before the services it was given
    // as raw pointers.
    std::unique_ptr<SettingsProvider> settings;

    explicit Station(QSize windowSize = QSize(1280, 800), LanMeshService::Config config = MeshStation::fastConfig())
        : station(config)
    {
        window.resize(windowSize);
        AuthProvider::provide(&window, auth.get());
        window.show();
        addUser(QStringLiteral("Admin"), QStringLiteral("admin"), QStringLiteral("8264"));
        addUser(QStringLiteral("Sara"), QStringLiteral("cashier"), QStringLiteral("2580"));
        station.store->setBool(LanMeshService::kRequirePairingKey, true);
        hardware = std::make_unique<HardwareIdService>(*station.access, HardwareIdService::Options {true, {}});
        SettingsProvider::Services s;
        s.preferences = station.store.get();
        s.vault = station.vault.get();
        s.hardwareId = hardware.get();
        s.database = station.db.get();
        s.testRun = true;
        s.defaultSystemPrinter = [] { return QtFuture::makeReadyFuture(std::optional<QString>()); };
        settings = std::make_unique<SettingsProvider>(s);
        EXPECT_TRUE(settings->loadSettings().success);
    }

    LanMeshService& mesh() const { return *station.mesh; }
};

} // namespace RestaurantTest
