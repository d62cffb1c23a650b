/*
 * Drives the restaurant's app switcher dialog with simulated clicks and typing, on a station that
 * has its own settings, sign-in and LAN mesh. A test saves a role or signs in first where it needs
 * to, then calls open(), acts on a card or on the master connection fields, and reads the outcome
 * from three places: the finish code in result, the saved settings and the state of the mesh. The
 * size test needs no station, as it calls static functions only. Handlers for modal questions are
 * registered before the click that raises them.
 */
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "station_fixture.h"
#include "core/database/sales_store.h"
#include "models/sale_order.h"
#include "views/auth/supervisor_auth_dialog.h"
#include "views/restaurant/restaurant_app_switcher_dialog.h"
#include "views/restaurant/switcher_app_card.h"
#include "views/settings/master_connection_card.h"

using namespace RestaurantTest;

namespace {

// Adds the dialog under test and its finish code to a station. An empty result means that finished
// has not been emitted, so the dialog was not closed with a code. A stored code of 0 still makes
// the optional test true.
struct Switcher : Station {
    // Becomes null when the dialog is destroyed by other means, such as its parent window, so the
    // delete in the destructor then does nothing.
    QPointer<RestaurantAppSwitcherDialog> dialog;
    std::optional<int> result;

    using Station::Station;
    ~Switcher()
    {
        // This body runs before the base class is torn down, so the dialog goes while the settings
        // and the mesh it was given still exist.
        delete dialog.data();
        station.mesh->stopClient();
    }

    // Saves the role alone. A failed ASSERT leaves only this helper and the test goes on, so the
    // failure shows up beside those of later checks.
    void setRole(DeviceRole role)
    {
        SettingsUpdate update;
        update.deviceRole = role;
        ASSERT_TRUE(settings->saveSettings(update).success);
    }

    void open(const QString& currentApp)
    {
        dialog = new RestaurantAppSwitcherDialog(currentApp, mesh(), *settings, &window);
        // The lambda keeps this, so a Switcher must stay at its address while the dialog lives.
        QObject::connect(dialog, &QDialog::finished, [this](int r) { result = r; });
        // show() returns at once, unlike exec(), which leaves the test free to click. Handling the
        // pending events lets the dialog become visible before the isVisible() checks.
        dialog->show();
        QApplication::processEvents();
    }
};

} // namespace

TEST(AppSwitcher, TheCardsShowWhichAppIsOnScreenAndWhichIsTheDefault)
{
    // The active card can differ from the app passed in: "pos" on a waiter tablet marks "waiter".
    // An empty byDefault means that no card is the default, as for a secondary till.
    const struct {
        const char* currentApp;
        DeviceRole role;
        const char* active;
        const char* byDefault;
    } cases[] = {
        {"pos", DeviceRole::masterPos, "pos", "pos"},
        {"pos", DeviceRole::waiterTablet, "waiter", "waiter"},
        {"waiter", DeviceRole::secondaryPos, "waiter", ""},
        {"kds", DeviceRole::masterPos, "kds", "pos"},
        {"tv", DeviceRole::orderCallingScreen, "tv", "tv"},
    };
    for (const auto& c : cases) {
        // A new station for each row, so neither the saved role nor the dialog carries over.
        Switcher t;
        t.setRole(c.role);
        t.open(QString::fromLatin1(c.currentApp));
        for (const char* id : {"pos", "waiter", "kds", "kiosk", "tv"}) {
            SwitcherAppCard* card = t.dialog->card(QString::fromLatin1(id));
            ASSERT_TRUE(card) << id;
            const bool active = qstrcmp(id, c.active) == 0;
            const bool byDefault = qstrcmp(id, c.byDefault) == 0;
            EXPECT_EQ(card->isActive(), active) << c.currentApp << " " << id;
            EXPECT_EQ(card->mainButton()->text(), active ? QStringLiteral("Écran Actif") : QStringLiteral("Basculer")) << id;
            EXPECT_EQ(card->isDefault(), byDefault) << c.currentApp << " " << id;
            EXPECT_EQ(card->defaultButton()->isEnabled(), !byDefault) << id;
            EXPECT_EQ(child<QLabel>(card, "switcherDefaultChip")->isVisible(), byDefault) << id;
        }
        if (c.role == DeviceRole::masterPos && qstrcmp(c.currentApp, "pos") == 0) {
            EXPECT_TRUE(t.dialog->isTwoPerRow());
            savePicture(t.dialog, QStringLiteral("switcher_on_master_till"));
        }
    }
}

TEST(AppSwitcher, TheActiveCardOnlyClosesAndAMissingScreenIsSaidSo)
{
    Switcher t;
    t.open(QStringLiteral("pos"));
    QTest::mouseClick(t.dialog->card(QStringLiteral("kds"))->mainButton(), Qt::LeftButton);
    // Still open: the refused switch only sets a message, and the role checked below is untouched.
    EXPECT_FALSE(t.result);
    EXPECT_EQ(t.dialog->statusMessage(), QStringLiteral("Écran non disponible sur ce poste."));
    EXPECT_EQ(t.settings->deviceRole(), DeviceRole::masterPos);
    savePicture(t.dialog, QStringLiteral("switcher_screen_not_available"));
    QTest::mouseClick(t.dialog->card(QStringLiteral("pos"))->mainButton(), Qt::LeftButton);
    ASSERT_TRUE(t.result);
    EXPECT_EQ(*t.result, int(RestaurantAppSwitcherDialog::Closed));
    EXPECT_FALSE(t.mesh().isServerRunning());
}

TEST(AppSwitcher, SettingTheWaiterRoleJoinsTheMasterTypedInTheField)
{
    // Declared before the Switcher and so destroyed after it: the master outlives the client that
    // connects to it.
    MeshStation master;
    const quint16 port = master.startMaster(false);
    LanMeshService::Config config = MeshStation::fastConfig();
    config.port = port;
    Switcher t(QSize(1280, 800), config);
    ASSERT_TRUE(t.auth->loginWithPin(QStringLiteral("8264")));
    t.open(QStringLiteral("pos"));
    auto* field = child<QLineEdit>(t.dialog, "masterIpField");
    ASSERT_TRUE(field);
    // The spaces are deliberate: the address is expected in the settings without them.
    QTest::keyClicks(field, QStringLiteral("  127.0.0.1 "));
    // One click on the default button saves both the role and the typed address, then closes the
    // dialog with a code other than Closed.
    QTest::mouseClick(t.dialog->card(QStringLiteral("waiter"))->defaultButton(), Qt::LeftButton);
    ASSERT_TRUE(t.result);
    EXPECT_EQ(*t.result, int(RestaurantAppSwitcherDialog::ReturnToFirstScreen));
    EXPECT_EQ(t.settings->deviceRole(), DeviceRole::waiterTablet);
    EXPECT_EQ(t.settings->masterServerIp(), QStringLiteral("127.0.0.1"));
    EXPECT_FALSE(t.mesh().isServerRunning());
    // The connection is made in the background, hence the wait before the master's address is
    // read.
    KAVRI_WAIT_TRUE(t.mesh().isClientConnected(), 8000);
    EXPECT_EQ(t.mesh().masterIp().value_or(QString()), QStringLiteral("127.0.0.1"));
}

TEST(AppSwitcher, ARoleChangeNeedsTheSettingsRight)
{
    Switcher t;
    ASSERT_TRUE(t.auth->loginWithPin(QStringLiteral("2580")));
    t.open(QStringLiteral("pos"));
    // Typed so that the refusal can be shown to drop the address along with the role.
    QTest::keyClicks(child<QLineEdit>(t.dialog, "masterIpField"), QStringLiteral("192.168.1.50"));
    bool asked = false;
    // The gate is answered while the click is being handled, which is why asked can be checked
    // right after it.
    whenModal<SupervisorAuthDialog>([](SupervisorAuthDialog* gate) { gate->reject(); }, &asked);
    QTest::mouseClick(t.dialog->card(QStringLiteral("kds"))->defaultButton(), Qt::LeftButton);
    EXPECT_TRUE(asked);
    EXPECT_FALSE(t.result);
    EXPECT_EQ(t.settings->deviceRole(), DeviceRole::masterPos);
    EXPECT_TRUE(t.settings->masterServerIp().isEmpty());
}

TEST(AppSwitcher, TheMasterCopiesItsAddressFromTheNetworkCard)
{
    Switcher t;
    t.open(QStringLiteral("pos"));
    auto* copy = child<QPushButton>(t.dialog, "masterCopyIpButton");
    ASSERT_TRUE(copy);
    // No address before the server has looked for one.
    EXPECT_FALSE(copy->isVisible());
    EXPECT_TRUE(child<QLabel>(t.dialog, "masterConnectionHeadline")->text().startsWith(QStringLiteral("Ce poste est la Caisse Principale")));
    // The dialog is already open and has to follow the server's start by itself; the checks below
    // run without waiting.
    t.mesh().startMasterServer();
    ASSERT_TRUE(t.mesh().localIp());
    const QString ip = *t.mesh().localIp();
    EXPECT_TRUE(copy->isVisible());
    EXPECT_EQ(copy->text(), QStringLiteral("Copier IP (") + ip + u')');
    QTest::mouseClick(copy, Qt::LeftButton);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), ip);
    EXPECT_EQ(child<QLabel>(t.dialog, "masterConnectionStatus")->text(), QStringLiteral("Adresse IP ") + ip + QStringLiteral(" copiée !"));
    savePicture(t.dialog, QStringLiteral("switcher_master_live"));
}

TEST(AppSwitcher, ANarrowScreenListsTheTilesInOneColumn)
{
    Switcher t(QSize(820, 700));
    t.open(QStringLiteral("kds"));
    EXPECT_FALSE(t.dialog->isTwoPerRow());
    // Only the width is compared here; the height is left open.
    EXPECT_EQ(t.dialog->width(), RestaurantAppSwitcherDialog::sizeFor(QSize(820, 700)).width());
    savePicture(t.dialog, QStringLiteral("switcher_from_kitchen_narrow"));
}

TEST(AppSwitcher, SizesFollowTheScreen)
{
    // The three sizes cover the upper bound, the margin and the lower bound: 800x600 loses 32 each
    // way and gives 768x568, while 300x300 would fall below the minimum and gives 320x400.
    EXPECT_EQ(RestaurantAppSwitcherDialog::sizeFor(QSize(1920, 1080)), QSize(980, 820));
    EXPECT_EQ(RestaurantAppSwitcherDialog::sizeFor(QSize(800, 600)), QSize(768, 568));
    EXPECT_EQ(RestaurantAppSwitcherDialog::sizeFor(QSize(300, 300)), QSize(320, 400));
    EXPECT_EQ(RestaurantAppSwitcherDialog::roleOf(QStringLiteral("kds")), DeviceRole::kdsCuisine);
    EXPECT_EQ(RestaurantAppSwitcherDialog::roleOf(QStringLiteral("tv")), DeviceRole::orderCallingScreen);
}

TEST(AppSwitcher, WithNoAddressAStationSearchesForTheMaster)
{
    Switcher t;
    ASSERT_TRUE(t.auth->loginWithPin(QStringLiteral("8264")));
    t.setRole(DeviceRole::waiterTablet);
    {
        // Carries the address only; the headline checked at the end shows that the waiter role
        // saved before it is kept.
        SettingsUpdate update;
        update.masterServerIp = QStringLiteral("192.168.1.50");
        ASSERT_TRUE(t.settings->saveSettings(update).success);
    }
    t.open(QStringLiteral("waiter"));
    auto* field = child<QLineEdit>(t.dialog, "masterIpField");
    ASSERT_EQ(field->text(), QStringLiteral("192.168.1.50"));
    field->clear();
    // Shortens the wait for a master so that the search ends well within the 5000 ms allowed
    // below.
    t.dialog->networkCard()->setConnectWaitMs(300);
    QTest::mouseClick(child<QPushButton>(t.dialog, "masterConnectButton"), Qt::LeftButton);
    // The empty address is saved: the station listens for the master's beacon, hears none here.
    EXPECT_TRUE(t.settings->masterServerIp().isEmpty());
    KAVRI_WAIT_TRUE(!t.dialog->networkCard()->isSyncing(), 5000);
    EXPECT_EQ(child<QLabel>(t.dialog, "masterConnectionStatus")->text(),
              QStringLiteral("Recherche automatique de la Caisse Principale sur le réseau local (UDP :8090)..."));
    EXPECT_EQ(child<QLabel>(t.dialog, "masterConnectionHeadline")->text(),
              QStringLiteral("Mode Terminal Connecté (Tablette Serveur (Salle Restaurant)) — Découverte Auto UDP :8090"));
    // Connecting leaves the dialog open, unlike choosing a default role.
    EXPECT_FALSE(t.result);
    savePicture(t.dialog, QStringLiteral("switcher_waiter_searching"));
}

// Made the master (usually because the master died), a till takes over the sales it kept for
// the master: they are pending for its own push to the ERP, instead of waiting for ever.
TEST(AppSwitcher, ATillMadeTheMasterTakesOverTheSalesItKeptForTheMaster)
{
    Switcher t;
    t.setRole(DeviceRole::secondaryPos);
    SaleOrder sale;
    sale.id = QStringLiteral("sale-kept");
    sale.localRef = QStringLiteral("TK-C4F2A1-2026-000007");
    sale.createdAt = QDateTime::currentDateTime();
    sale.totalTtc = 24;
    sale.totalHt = 20;
    sale.totalVat = 4;
    sale.cashAmount = 24;
    sale.amountPaid = 24;
    // This status puts the sale in the relay list, as the size check below confirms before the
    // role changes.
    sale.syncStatus = QStringLiteral("pending_master");
    ASSERT_TRUE(t.station.db->sales().insertSaleAtomic(sale, false));
    ASSERT_EQ(t.station.db->sales().getPendingMasterRelaySales().size(), 1);
    ASSERT_TRUE(t.auth->loginWithPin(QStringLiteral("8264")));
    t.open(QStringLiteral("pos"));
    QTest::mouseClick(t.dialog->card(QStringLiteral("pos"))->defaultButton(), Qt::LeftButton);
    ASSERT_TRUE(t.result);
    EXPECT_EQ(t.settings->deviceRole(), DeviceRole::masterPos);
    EXPECT_TRUE(t.station.db->sales().getPendingMasterRelaySales().isEmpty());
    const QList<SaleOrder> pending = t.station.db->sales().getPendingSales();
    // One sale with the same id: it moved from one list to the other and was not duplicated.
    ASSERT_EQ(pending.size(), 1);
    EXPECT_EQ(pending.first().id, sale.id);
    // The destructor of Switcher stops only the client side, so the server side is ended here.
    t.mesh().stopMasterServer();
}
