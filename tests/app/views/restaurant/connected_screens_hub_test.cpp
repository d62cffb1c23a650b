/*
 * Runs a master station inside the test and checks the connected screens dialog against the state
 * of its mesh service: server badge, address, pairing code, satellites and revoked devices.
 * Simulated devices join over HTTP and then WebSocket, so the server must be started first, as
 * they need its port and its current pairing code. What comes over the network shows up later and
 * is waited for, while the effects of a click on the hub are read straight away. Drivers for modal
 * dialogs are registered with `whenModal` before the click that opens them, because that click
 * returns only when the dialog is closed.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QLabel>
#include <QListView>
#include <QPointer>
#include <QPushButton>
#include <QProcess>
#include <QScrollArea>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

#include "station_fixture.h"
#include "../../config/root_services_fixture.h"
#include "config/root_holders.h"
#include "providers/settings_provider.h"
#include "views/auth/left_to_right_text.h"
#include "views/auth/supervisor_auth_dialog.h"
#include "views/restaurant/connected_screens_hub_dialog.h"
#include "views/restaurant/hub_device_row_delegate.h"
#include "views/restaurant/hub_fleet_column.h"
#include "views/restaurant/hub_revoke_confirm_dialog.h"
#include "views/restaurant/hub_telemetry_column.h"
#include "views/restaurant/pairing_qr_encoder.h"
#include "views/restaurant/pairing_qr_view.h"
#include "views/sales_screen/sales_screen_openers.h"
#include "views/settings/mesh_pairing_card.h"

using namespace RestaurantTest;

namespace {

// Takes out the left-to-right mark (U+200E) and the zero-width space (U+200B). Neither can be seen
// on the screen, but a label that contains one would not equal the plain address it shows.
QString plain(const QString& text)
{
    QString out = text;
    out.remove(QChar(0x200E));
    out.remove(QChar(0x200B));
    return out;
}

// A satellite device of the shop: its lease, then its WebSocket.
struct Satellite {
    WsPeer peer;
    // Two steps: the POST trades the pairing code for a lease token, and the token then opens the
    // socket. Without a token the method returns false and opens no socket, which is how a refused
    // device shows in the tests. The station filter travels in the query of the socket, not in the
    // body of the request.
    bool join(quint16 port, const QString& id, const QString& kind, const QString& name, const QString& code, const QString& filter = QString())
    {
        QVariantMap body {{QStringLiteral("device_id"), id}, {QStringLiteral("app_type"), kind}, {QStringLiteral("device_name"), name},
                          {QStringLiteral("pairing_code"), code}};
        const RawAnswer answer = httpRequest(port, "POST", "/api/mesh/auth", JsonText::write(body));
        const QString lease = answer.json().value(QStringLiteral("lease_token")).toString();
        if (lease.isEmpty())
            return false;
        return peer.open(port, lease, filter.isEmpty() ? QString() : QStringLiteral("?station_filter=") + filter);
    }
};

// The master station with its settings and its hub over a till window of the given size. The
// server is stopped until a test starts it.
struct Hub : Station {
    // Another name for the station member of the base, not a second station.
    MeshStation& master = station;
    // The dialog deletes itself when it is closed, and this pointer then turns null instead of
    // dangling.
    QPointer<ConnectedScreensHubDialog> hub;

    using Station::Station;
    // Deletes a dialog that is still open; after a close the pointer is null and nothing happens.
    // The body of this destructor runs before the base is torn down, so the dialog goes while the
    // mesh and the settings it was given still exist.
    ~Hub() { delete hub.data(); }

    void open()
    {
        // The dialog works on the station's own mesh and settings, so a test can change either one
        // directly and look for the effect in the hub.
        hub = new ConnectedScreensHubDialog(*master.mesh, *settings, &window);
        hub->setAttribute(Qt::WA_DeleteOnClose);
        hub->show();
        // Lets the events of the first show run, so that visibility and geometry can be read as
        // soon as this returns.
        QApplication::processEvents();
    }

    // Where the button of a satellite's row is, in the list's viewport.
    QPoint revokeButton(int row) const
    {
        // The delegate gives the button for a row that runs left to right, and
        // `QStyle::visualRect` mirrors it when the list runs the other way. In a row 400 wide, a
        // button at x 300 and 80 wide moves to x 20. The tests can therefore click the same
        // function's result in both directions.
        QListView* list = hub->fleetColumn()->satelliteList();
        const QRect rect = list->visualRect(list->model()->index(row, 0));
        return QStyle::visualRect(list->layoutDirection(), rect, hub->fleetColumn()->satelliteDelegate()->buttonRect(rect)).center();
    }
};

} // namespace

// A secondary till is its master's client: a server of its own would keep its sales from the
// master and draw the other tills' calls with its beacon.
TEST(ConnectedScreensHub, ASecondaryTillOffersNoServerToStart)
{
    Hub t;
    SettingsUpdate role;
    role.deviceRole = DeviceRole::secondaryPos;
    // Saved before the hub opens, so the hub is built for a secondary till from the start.
    ASSERT_TRUE(t.settings->saveSettings(role).success);
    t.open();
    EXPECT_FALSE(child<QPushButton>(t.hub, "hubStartServer")->isVisible());
    // Called directly because hiding the button is only half of the rule: the method itself has to
    // refuse and say why.
    t.hub->ensureServerRunning();
    EXPECT_FALSE(t.master.mesh->isServerRunning());
    EXPECT_EQ(t.hub->lastNotice(), QStringLiteral("Ce poste n'est pas le poste maître : seul le maître ouvre le serveur LAN."));
}

TEST(ConnectedScreensHub, AStoppedServerIsStartedFromTheHub)
{
    Hub t;
    t.open();
    ConnectedScreensHubDialog* hub = t.hub;
    EXPECT_TRUE(hub->isTwoColumns());
    EXPECT_EQ(child<QLabel>(hub, "hubTitle")->text(), QStringLiteral("Écrans Connectés & Réseau Master LAN"));
    EXPECT_EQ(child<QLabel>(hub, "hubServerBadge")->text(), QStringLiteral("● SERVEUR ARRÊTÉ"));
    // No address known yet: the loopback address stands in, in the text and in the code.
    const QString stoppedAddress = QStringLiteral("127.0.0.1:") + QString::number(t.master.mesh->activePort());
    EXPECT_EQ(plain(child<QLabel>(hub, "hubMasterAddress")->text()), stoppedAddress);
    auto* start = child<QPushButton>(hub, "hubStartServer");
    ASSERT_TRUE(start && start->isVisible());
    savePicture(hub, QStringLiteral("hub_server_stopped"));

    // The server has to be up when the click returns; the next line asserts it without waiting.
    QTest::mouseClick(start, Qt::LeftButton);
    ASSERT_TRUE(t.master.mesh->isServerRunning());
    EXPECT_FALSE(start->isVisible());
    EXPECT_FALSE(hub->isStartingServer());
    EXPECT_EQ(child<QLabel>(hub, "hubServerBadge")->text(), QStringLiteral("● SERVEUR ACTIF"));
    const QString address = t.master.mesh->localIp().value_or(QStringLiteral("127.0.0.1")) + u':' + QString::number(t.master.mesh->activePort());
    EXPECT_EQ(hub->lastNotice(), QStringLiteral("Serveur Master LAN actif sur ") + t.master.mesh->localIp().value_or(QStringLiteral("localhost")) + u':'
                                     + QString::number(t.master.mesh->activePort()));
    EXPECT_EQ(plain(child<QLabel>(hub, "hubMasterAddress")->text()), address);

    // The QR code carries the pairing text that the copy button copies, and shows the code.
    const QString payload = HubTelemetryColumn::pairingPayload(*t.master.mesh, *t.settings);
    // Compares the drawn matrix with a fresh encoding of the payload, so a code that is out of
    // date by one character is noticed.
    EXPECT_EQ(child<PairingQrView>(hub, "hubPairingQr")->matrix(), PairingQrEncoder::encode(payload));
    // The chip shows the code in the form meant for reading, while the payload checked below
    // carries it exactly as the service holds it.
    EXPECT_EQ(plain(child<QLabel>(hub, "hubQrChip")->text()),
              address + QStringLiteral(" · PIN ") + MeshPairingCard::shownCode(t.master.mesh->pairingCode()));
    QTest::mouseClick(child<QPushButton>(hub, "hubCopyPairingPayload"), Qt::LeftButton);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), payload);
    EXPECT_EQ(hub->lastNotice(), QStringLiteral("Code de jumelage copié : ") + payload);
    EXPECT_TRUE(payload.contains(QStringLiteral("\"pin\":\"") + t.master.mesh->pairingCode() + u'"'));
    QTest::mouseClick(child<QPushButton>(hub, "hubCopyAddress"), Qt::LeftButton);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), address);
    EXPECT_EQ(hub->lastNotice(), QStringLiteral("Adresse Master copié : ") + address);
    QTest::mouseClick(child<QPushButton>(hub, "hubCopySmartTv"), Qt::LeftButton);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), t.master.mesh->smartTvBrowserUrl());
    EXPECT_EQ(plain(child<QLabel>(hub, "hubSmartTvUrl")->text()), t.master.mesh->smartTvBrowserUrl());

    // A new code redraws the code box and the QR code.
    const QString before = t.master.mesh->pairingCode();
    // The earlier `payload` holds the former code from here on, so the checks below compute it
    // again.
    QTest::mouseClick(child<QPushButton>(hub, "meshPairingRenew"), Qt::LeftButton);
    ASSERT_NE(t.master.mesh->pairingCode(), before);
    EXPECT_EQ(child<PairingQrView>(hub, "hubPairingQr")->matrix(),
              PairingQrEncoder::encode(HubTelemetryColumn::pairingPayload(*t.master.mesh, *t.settings)));
    EXPECT_EQ(plain(child<QLabel>(hub, "meshPairingCode")->text()), MeshPairingCard::shownCode(t.master.mesh->pairingCode()));
    savePicture(hub, QStringLiteral("hub_server_running_no_satellite"));
    // The code as drawn on the screen, 108 pixels wide, is read back by a reader none of us wrote.
    if (!QStandardPaths::findExecutable(QStringLiteral("zbarimg")).isEmpty()) {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("hub_qr.png"));
        // Enlarged from 108 to 432 pixels, four times the size, to give the reader more pixels for
        // each module. The picture lies in a temporary directory that disappears with this block.
        ASSERT_TRUE(child<QWidget>(hub, "hubQrFrame")->grab().scaled(432, 432).save(path));
        QProcess zbar;
        // All symbologies are turned off before QR is turned on, so no other kind of code can be
        // read into the picture. With `--raw` the output is the bare content, and trimming removes
        // the line end after it.
        zbar.start(QStringLiteral("zbarimg"), {QStringLiteral("--raw"), QStringLiteral("-q"), QStringLiteral("-Sdisable"), QStringLiteral("-Sqrcode.enable"), path});
        ASSERT_TRUE(zbar.waitForFinished(20000));
        EXPECT_EQ(QString::fromUtf8(zbar.readAllStandardOutput()).trimmed(), HubTelemetryColumn::pairingPayload(*t.master.mesh, *t.settings));
    }

    // The empty state names the four apps; nothing is revoked, so no revoked section.
    EXPECT_EQ(child<QLabel>(hub, "hubSatellitesHeading")->text(), QStringLiteral("ÉCRANS CONNECTÉS EN DIRECT (0)"));
    EXPECT_TRUE(child<QWidget>(hub, "hubNoSatellites")->isVisible());
    for (const char* app : {"hubStandaloneApp_kds", "hubStandaloneApp_kiosk", "hubStandaloneApp_tv", "hubStandaloneApp_waiter"})
        EXPECT_TRUE(child<QWidget>(hub, app)) << app;
    // The widgets of the revoked section exist even while it is empty; they are only hidden, so
    // the lookup has to succeed.
    EXPECT_FALSE(child<QLabel>(hub, "hubRevokedHeading")->isVisible());
    EXPECT_FALSE(child<QListView>(hub, "hubRevokedList")->isVisible());

    // Closing the hub leaves the server running.
    QPointer<ConnectedScreensHubDialog> guard(hub);
    QTest::mouseClick(child<QPushButton>(hub, "hubClose"), Qt::LeftButton);
    // The dialog may already be deleted at this point, so the raw `hub` must not be used any more.
    // Either outcome is accepted: gone, or still there but hidden.
    EXPECT_TRUE(!guard || !guard->isVisible());
    EXPECT_TRUE(t.master.mesh->isServerRunning());
}

TEST(ConnectedScreensHub, ASatelliteIsListedRevokedAndAuthorisedAgain)
{
    Hub t;
    // This user holds the right to the settings, so a click on revoke leads straight to the
    // confirmation. The next test logs in a user who is stopped before it.
    ASSERT_TRUE(t.auth->loginWithPin(QStringLiteral("8264")));
    const quint16 port = t.master.startMaster(true);
    t.open();
    ConnectedScreensHubDialog* hub = t.hub;
    Satellite kitchen;
    Satellite tablet;
    ASSERT_TRUE(kitchen.join(port, QStringLiteral("kds-chaud-01"), QStringLiteral("kds"), QStringLiteral("Cuisine chaude"),
                             t.master.mesh->pairingCode(), QStringLiteral("Chaud")));
    ASSERT_TRUE(tablet.join(port, QStringLiteral("waiter-07"), QStringLiteral("waiter"), QStringLiteral("Tablette de Yasmine, salle du fond près de la terrasse"),
                            t.master.mesh->pairingCode()));
    // Waits for the service first and for the list after it, so a failure tells whether the
    // devices did not join or the hub did not follow.
    KAVRI_WAIT_EQ(t.master.mesh->connectedSatellites().size(), 2, 5000);
    QListView* list = child<QListView>(hub, "hubSatelliteList");
    KAVRI_WAIT_EQ(list->model()->rowCount(), 2, 5000);
    EXPECT_TRUE(list->isVisible());
    EXPECT_FALSE(child<QWidget>(hub, "hubNoSatellites")->isVisible());
    EXPECT_EQ(child<QLabel>(hub, "hubSatellitesHeading")->text(), QStringLiteral("ÉCRANS CONNECTÉS EN DIRECT (2)"));
    const QModelIndex first = list->model()->index(0, 0);
    EXPECT_EQ(first.data().toString(), QStringLiteral("Cuisine chaude"));
    // The line of details is read from the model under this role. It ends with the station filter
    // the device gave when it opened its socket.
    EXPECT_TRUE(first.data(Qt::UserRole + 4).toString().endsWith(QStringLiteral(" · Poste : Chaud")));
    savePicture(hub, QStringLiteral("hub_two_satellites"));

    // Revoking asks for a confirmation that names the device; declining changes nothing.
    bool asked = false;
    QString message;
    whenModal<HubRevokeConfirmDialog>([&message](HubRevokeConfirmDialog* d) {
        message = child<QLabel>(d, "hubRevokeMessage")->text();
        savePicture(d, QStringLiteral("hub_revoke_confirmation"));
        QTest::mouseClick(child<QPushButton>(d, "hubRevokeCancel"), Qt::LeftButton);
    }, &asked);
    // Returns after the confirmation has been answered, so the service can be checked at once: the
    // device is still connected and nothing is revoked.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, t.revokeButton(0));
    ASSERT_TRUE(asked);
    EXPECT_TRUE(message.startsWith(QStringLiteral("Cet écran (Kavri KDS (Cuisine) · ")));
    EXPECT_TRUE(message.endsWith(QStringLiteral(") sera immédiatement déconnecté et ne pourra plus se reconnecter tant que vous ne le réautorisez pas.")));
    EXPECT_EQ(t.master.mesh->connectedSatellites().size(), 2);
    EXPECT_TRUE(t.master.mesh->revokedDeviceIds().isEmpty());

    whenModal<HubRevokeConfirmDialog>([](HubRevokeConfirmDialog* d) { QTest::mouseClick(child<QPushButton>(d, "hubRevokeAccept"), Qt::LeftButton); },
                                      &asked);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, t.revokeButton(0));
    ASSERT_TRUE(asked);
    EXPECT_EQ(hub->lastNotice(), QStringLiteral("Cuisine chaude a été révoqué immédiatement."));
    // The notice is there as soon as the dialog closes, but the device learns of it over its
    // socket, hence the wait. It has to receive the event that names the reason as well as the
    // close code, not just lose the connection.
    KAVRI_WAIT_TRUE(kitchen.peer.closeCode.has_value(), 5000);
    EXPECT_EQ(*kitchen.peer.closeCode, QWebSocketProtocol::CloseCodePolicyViolated);
    EXPECT_TRUE(kitchen.peer.events().contains(QStringLiteral("SESSION_REVOKED")));
    EXPECT_EQ(t.master.mesh->revokedDeviceIds(), QStringList {QStringLiteral("kds-chaud-01")});
    KAVRI_WAIT_EQ(list->model()->rowCount(), 1, 5000);
    // The kitchen screen was in row 0; with it gone the tablet moves up into its place.
    EXPECT_EQ(list->model()->index(0, 0).data().toString(), QStringLiteral("Tablette de Yasmine, salle du fond près de la terrasse"));
    EXPECT_EQ(child<QLabel>(hub, "hubRevokedHeading")->text(), QStringLiteral("APPAREILS RÉVOQUÉS (1)"));
    QListView* revoked = child<QListView>(hub, "hubRevokedList");
    EXPECT_TRUE(revoked->isVisible());
    savePicture(hub, QStringLiteral("hub_one_revoked"));

    // The revoked device cannot come back until it is authorised again.
    Satellite again;
    // The pairing code is the current one and the same device joined with it before, so the
    // refusal can come only from the revocation.
    EXPECT_FALSE(again.join(port, QStringLiteral("kds-chaud-01"), QStringLiteral("kds"), QStringLiteral("Cuisine chaude"), t.master.mesh->pairingCode()));
    const QRect row = revoked->visualRect(revoked->model()->index(0, 0));
    // The click goes to the revoked list, which has a delegate of its own. There is no
    // confirmation for this direction: the device is authorised when the click returns, and the
    // section hides because it has become empty.
    QTest::mouseClick(revoked->viewport(), Qt::LeftButton, {}, hub->fleetColumn()->revokedDelegate()->buttonRect(row).center());
    EXPECT_TRUE(t.master.mesh->revokedDeviceIds().isEmpty());
    EXPECT_FALSE(revoked->isVisible());
    // The same id with the same code is accepted now, and the new connection brings the live list
    // back to two rows.
    EXPECT_TRUE(again.join(port, QStringLiteral("kds-chaud-01"), QStringLiteral("kds"), QStringLiteral("Cuisine chaude"), t.master.mesh->pairingCode()));
    KAVRI_WAIT_EQ(list->model()->rowCount(), 2, 5000);
}

TEST(ConnectedScreensHub, RevokingNeedsTheSettingsRight)
{
    Hub t;
    ASSERT_TRUE(t.auth->loginWithPin(QStringLiteral("2580")));
    const quint16 port = t.master.startMaster(true);
    t.open();
    Satellite kiosk;
    ASSERT_TRUE(kiosk.join(port, QStringLiteral("kiosk-1"), QStringLiteral("kiosk"), QStringLiteral("Borne entrée"), t.master.mesh->pairingCode()));
    QListView* list = child<QListView>(t.hub, "hubSatelliteList");
    KAVRI_WAIT_EQ(list->model()->rowCount(), 1, 5000);
    bool asked = false;
    QString title;
    // Without the right the supervisor's gate comes up in place of the confirmation. The driver
    // turns it down, and the device must then stay connected and unrevoked.
    whenModal<SupervisorAuthDialog>([&title](SupervisorAuthDialog* gate) {
        title = gate->findChild<QLabel*>()->text();
        gate->reject();
    }, &asked);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, t.revokeButton(0));
    EXPECT_TRUE(asked);
    EXPECT_TRUE(t.master.mesh->revokedDeviceIds().isEmpty());
    EXPECT_EQ(t.master.mesh->connectedSatellites().size(), 1);
    // A gate that was turned down leaves no notice, so the hub does not report something that did
    // not happen.
    EXPECT_TRUE(t.hub->lastNotice().isEmpty());
}

TEST(ConnectedScreensHub, NarrowWindowsStackTheColumnsAndShortenTheTexts)
{
    // One row for each layout. By the limits in the resizing test, two columns from 820 and
    // compact below 520, a dialog inside an 800 wide window is stacked but not compact, and one
    // inside a 500 wide window is both.
    const struct {
        QSize window;
        bool twoColumns;
        bool compact;
        bool narrowRows;
        const char* picture;
    } cases[] = {
        {QSize(1280, 800), true, false, false, "hub_wide"},
        {QSize(800, 900), false, false, false, "hub_stacked_800"},
        {QSize(500, 800), false, true, true, "hub_compact_500"},
    };
    for (const auto& c : cases) {
        Hub t(c.window);
        const quint16 port = t.master.startMaster(true);
        // This device never joined; its id is revoked before the hub opens so that the revoked
        // section is filled in the pictures as well.
        t.master.mesh->revokeSatellite(QStringLiteral("tv-browser-salle-3f9a2c"));
        t.open();
        Satellite tv;
        ASSERT_TRUE(tv.join(port, QStringLiteral("tv-1"), QStringLiteral("tv"), QStringLiteral("TV comptoir"), t.master.mesh->pairingCode()));
        KAVRI_WAIT_EQ(t.hub->fleetColumn()->satelliteList()->model()->rowCount(), 1, 5000);
        EXPECT_EQ(t.hub->isTwoColumns(), c.twoColumns) << c.picture;
        EXPECT_EQ(t.hub->isCompact(), c.compact) << c.picture;
        EXPECT_EQ(t.hub->fleetColumn()->isNarrow(), c.narrowRows) << c.picture;
        EXPECT_EQ(child<QLabel>(t.hub, "hubTitle")->text(),
                  c.compact ? QStringLiteral("Écrans Connectés LAN") : QStringLiteral("Écrans Connectés & Réseau Master LAN"));
        EXPECT_EQ(child<QLabel>(t.hub, "hubServerBadge")->text(), c.compact ? QStringLiteral("● ACTIF") : QStringLiteral("● SERVEUR ACTIF"));
        // The size comes from the window the hub stands over, by the same function that is checked
        // with plain numbers further down.
        EXPECT_EQ(t.hub->size(), ConnectedScreensHubDialog::sizeFor(c.window));
        savePicture(t.hub, QString::fromLatin1(c.picture));
        // The single scroll area is there only when the columns are stacked. Its lower end gets a
        // picture of its own, since the first one shows just the top.
        if (auto* single = child<QScrollArea>(t.hub, "hubSingleScroll")) {
            single->verticalScrollBar()->setValue(single->verticalScrollBar()->maximum());
            savePicture(t.hub, QString::fromLatin1(c.picture) + QStringLiteral("_bottom"));
        }
    }
}

TEST(ConnectedScreensHub, TheStudioLineCountsTheSlides)
{
    // The plural starts above 1: both 0 and 1 take the singular.
    EXPECT_EQ(HubFleetColumn::studioLine(QStringLiteral("KAVRI RESTO"), 3),
              QStringLiteral("KAVRI RESTO · 3 slides diaporama · Synchronisé en direct sur toutes vos bornes et TV."));
    EXPECT_EQ(HubFleetColumn::studioLine(QStringLiteral("Atlas"), 1), QStringLiteral("Atlas · 1 slide diaporama · Synchronisé en direct sur toutes vos bornes et TV."));
    EXPECT_EQ(HubFleetColumn::studioLine(QStringLiteral("Atlas"), 0), QStringLiteral("Atlas · 0 slide diaporama · Synchronisé en direct sur toutes vos bornes et TV."));
    // The three sizes show the cap, the margin and the floor. A large window gives at most 1080 ×
    // 740, 500 × 300 loses 16 each way and gives 484 × 284, and 200 × 200 gives 260 × 240, larger
    // than the window itself.
    EXPECT_EQ(ConnectedScreensHubDialog::sizeFor(QSize(1920, 1080)), QSize(1080, 740));
    EXPECT_EQ(ConnectedScreensHubDialog::sizeFor(QSize(500, 300)), QSize(484, 284));
    EXPECT_EQ(ConnectedScreensHubDialog::sizeFor(QSize(200, 200)), QSize(260, 240));
}

TEST(ConnectedScreensHub, TheSalesScreenOpensItOverTheTill)
{
    Hub t;
    TestRootServices root(*t.master.db, *t.settings);
    RootHolderServices own;
    // The station goes on owning the mesh; the holders get a bare pointer and must not outlive it.
    own.mesh = t.master.mesh.get();
    auto holders = std::make_unique<RootHolders>(*t.settings, root.with(own));
    // The holders are attached to the till window, the same one the opener receives below.
    holders->provideOn(&t.window);
    const std::function<void(QWidget*)> opener = SalesScreenOpeners::current().connectedScreens;
    ASSERT_TRUE(opener);
    bool shown = false;
    QString title;
    // Starts as true so that the last check fails if the driver never ran to read the real state.
    bool running = true;
    whenModal<ConnectedScreensHubDialog>([&](ConnectedScreensHubDialog* hub) {
        title = child<QLabel>(hub, "hubTitle")->text();
        running = LanMeshService::instance().isServerRunning();
        // Escape ends the modal loop; without it the opener would not return.
        QTest::keyClick(hub, Qt::Key_Escape);
    }, &shown);
    opener(&t.window);
    EXPECT_TRUE(shown);
    EXPECT_EQ(title, QStringLiteral("Écrans Connectés & Réseau Master LAN"));
    // Opening the hub starts nothing.
    EXPECT_FALSE(running);
    // Let go while the mesh, the settings and the window of `t` still exist.
    holders->dispose();
}

TEST(ConnectedScreensHub, UnderTheArabicLayoutTheRowsMirrorAndTheirButtonsStillAnswer)
{
    Hub t;
    ASSERT_TRUE(t.auth->loginWithPin(QStringLiteral("8264")));
    // Arabic turns the whole application right to left, dialogs included.
    const TestSupport::ApplicationDirection arabic(Qt::RightToLeft);
    const quint16 port = t.master.startMaster(true);
    t.open();
    // An ASSERT, because the checks on the mirrored row mean nothing if the dialog did not take on
    // the direction.
    ASSERT_EQ(t.hub->layoutDirection(), Qt::RightToLeft);
    Satellite kitchen;
    ASSERT_TRUE(kitchen.join(port, QStringLiteral("kds-froid"), QStringLiteral("kds"), QStringLiteral("Cuisine froide"), t.master.mesh->pairingCode()));
    QListView* list = t.hub->fleetColumn()->satelliteList();
    KAVRI_WAIT_EQ(list->model()->rowCount(), 1, 5000);
    // The button stands on the left of a mirrored row.
    EXPECT_LT(t.revokeButton(0).x(), list->viewport()->width() / 2);
    savePicture(t.hub, QStringLiteral("hub_right_to_left"));
    bool asked = false;
    whenModal<HubRevokeConfirmDialog>(
        [](HubRevokeConfirmDialog* d) {
            savePicture(d, QStringLiteral("hub_revoke_confirmation_right_to_left"));
            QTest::mouseClick(child<QPushButton>(d, "hubRevokeCancel"), Qt::LeftButton);
        },
        &asked);
    // Clicks the mirrored place, so the row has to look for its button there too. A row that only
    // paints the button on the left and still answers on the right would open no confirmation.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, t.revokeButton(0));
    EXPECT_TRUE(asked);
    EXPECT_TRUE(t.master.mesh->revokedDeviceIds().isEmpty());
}

TEST(ConnectedScreensHub, ResizingMovesTheColumnsBetweenOneAndTwoScrollAreas)
{
    Hub t;
    t.master.startMaster(true);
    t.open();
    ASSERT_TRUE(t.hub->isTwoColumns());
    // The order crosses the limits both ways: 700 stacks the columns, 1000 separates them, 480
    // stacks them in compact form, and 900 goes from compact straight back to two columns.
    for (const int width : {700, 1000, 480, 900}) {
        t.hub->setFixedSize(width, 700);
        QApplication::processEvents();
        EXPECT_EQ(t.hub->isTwoColumns(), width >= 820) << width;
        EXPECT_EQ(t.hub->isCompact(), width < 520) << width;
        // Qt hides a widget that is given a new parent until it is shown again, so a column moved
        // to another scroll area could vanish. Both are checked after each move.
        EXPECT_TRUE(t.hub->telemetryColumn()->isVisible()) << width;
        EXPECT_TRUE(t.hub->fleetColumn()->isVisible()) << width;
    }
    // Renewed on the service and not through the hub's button, after the columns have been moved:
    // the QR code still has to follow the change.
    t.master.mesh->regeneratePairingCode();
    EXPECT_EQ(child<PairingQrView>(t.hub, "hubPairingQr")->matrix(),
              PairingQrEncoder::encode(HubTelemetryColumn::pairingPayload(*t.master.mesh, *t.settings)));
}
