/*
 * Sets up the order calling board with a sound service whose plays can be counted. SetUp puts a
 * counting handler on the audio channel, then rebuilds the root's state holders around the new
 * sound service. A test stores tickets with save(), opens the board with open() and reads
 * audio.count() or `exits` afterwards. Teardown runs the other way: the screen goes first and the
 * sound service last.
 */
#pragma once

#include <QTemporaryDir>

#include "../shifts/shift_dialog_fixture.h"
#include "core/database/kitchen_store.h"
#include "core/database/pos_database.h"
#include "core/platform/platform_channels.h"
#include "core/services/sound_service.h"
#include "providers/kitchen_display_provider.h"
#include "views/kds/order_calling_column.h"
#include "views/kds/order_calling_header.h"
#include "views/kds/order_calling_screen.h"

// The host's audio service as the sound service sees it: it counts the sounds played.
class CountingAudio : public PlatformChannelHandler {
public:
    // Every method is answered with success, but only "play" is recorded, under the name of its
    // player.
    PlatformReply handle(const QString& method, const QVariantMap& arguments) override
    {
        if (method == QLatin1String("play"))
            played << arguments.value(QStringLiteral("player")).toString();
        return PlatformReply::ok(true);
    }
    int count(const QString& player) const { return int(played.count(player)); }
    QStringList played;
};

namespace BoardTest {

// A ticket of `type` made a few minutes ago, with one line in the same status.
inline KitchenOrder order(const QString& id, const QString& number, KitchenStatus status = KitchenStatus::pending,
                          const QString& type = QStringLiteral("takeaway"), int minutesAgo = 5)
{
    KitchenOrder o;
    o.id = id;
    o.orderNumber = number;
    o.orderType = type;
    o.status = status;
    // The default of 5 minutes gives 300 seconds back from now. The LL suffix makes the product 64
    // bits wide.
    o.createdAt = QDateTime::currentDateTime().addSecs(-60LL * minutesAgo);
    KitchenOrderItem line;
    // The line's id comes from the ticket's, so "A" gets the line "A-1"; tickets with different
    // ids do not share line ids.
    line.id = id + QStringLiteral("-1");
    line.kitchenOrderId = id;
    line.productLabel = QStringLiteral("Burger");
    line.productRef = QStringLiteral("R-1");
    line.status = status;
    line.station = KitchenStation::hotKitchen;
    o.items = {line};
    return o;
}

} // namespace BoardTest

// The calling board over a real tenant database and the root's state holders, with a sound
// service whose plays are counted.
class CallingBoardTest : public ShiftDialogTest {
protected:
    PlatformChannels channels;
    CountingAudio audio;
    QTemporaryDir soundFolder;
    std::unique_ptr<SoundService> sounds;
    OrderCallingScreen* screen = nullptr;
    int exits = 0;

    void SetUp() override
    {
        ShiftDialogTest::SetUp();
        ASSERT_TRUE(soundFolder.isValid());
        channels.registerAppDefaults();
        // Registered by pointer, so `audio` must outlive its use by the channels.
        channels.registerHost(QString::fromLatin1(PlatformChannelNames::audio), &audio);
        SoundServiceConfig config;
        config.testRun = false;
        config.assetRoot = soundFolder.path();
        // The fallback player is a command that exits at once and makes no sound.
        config.fallbackProgram = QStringLiteral("true");
        config.fallbackArguments = {};
        sounds = std::make_unique<SoundService>(channels, config);
        // The holders made by the base fixture do not use this sound service. They are disposed
        // and destroyed before the new ones are built and provided on the window, and this must
        // happen before a screen is opened.
        holders->dispose();
        holders.reset();
        RootHolderServices own;
        own.sounds = sounds.get();
        holders = std::make_unique<RootHolders>(*settings, rootServices->with(own));
        holders->provideOn(&window);
    }

    void TearDown() override
    {
        // The screen goes while the window and the base fixture still exist; deleting null is
        // harmless when no test opened one. The sound service is released last because the holders
        // were given a raw pointer to it.
        delete screen;
        screen = nullptr;
        ShiftDialogTest::TearDown();
        sounds.reset();
    }

    KdsProvider& kds() { return holders->kds(); }

    // Writes straight to the database, so the provider has to load the orders again before it can
    // show them.
    void save(const QList<KitchenOrder>& orders)
    {
        for (const KitchenOrder& o : orders)
            people.db->kitchen().saveKitchenOrder(o);
        kds().loadOrders(true);
        drain();
    }

    OrderCallingScreen* open(QSize size = QSize(1280, 800))
    {
        window.resize(size);
        kds();
        drain();
        // The exit callback only counts, so leaving the board closes nothing. Open one board per
        // test, since `screen` keeps just the latest.
        screen = new OrderCallingScreen([this] { ++exits; }, &window);
        screen->resize(size);
        screen->show();
        drain();
        TestSupport::settleLayouts();
        return screen;
    }

    // Changes a copy of the current identity and saves it whole, so fields the caller leaves alone
    // keep their values.
    void identity(const std::function<void(RestaurantVisualIdentity&)>& change)
    {
        RestaurantVisualIdentity id = settings->visualIdentity();
        change(id);
        settings->saveVisualIdentity(id);
        drain();
    }
};

// Takes the name without its extension and creates the output folder if needed. A failed ASSERT
// leaves only this function, not the calling test.
inline void savePicture(QWidget* widget, const QString& name)
{
    QDir().mkpath(TestSupport::outputDir());
    TestSupport::settleLayouts();
    ASSERT_TRUE(widget->grab().save(QDir(TestSupport::outputDir()).filePath(name + QStringLiteral(".png"))));
}
