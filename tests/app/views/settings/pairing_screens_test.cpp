/*
 * Presses the two LAN pairing cards with real mouse and key events, against a master mesh service
 * and a secondary till that run in one process on 127.0.0.1. Each screen test builds its own
 * PairingScreens, whose master has to start first because the till is configured with the port it
 * returns. page() puts a card in the till's window, the test finds the card's children by object
 * name, and each action is checked both on the labels and on the service, store or settings behind
 * them. Connecting is asynchronous, so those steps wait for the card's isSyncing() to fall before
 * reading any result.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include "../restaurant/station_fixture.h"
#include "views/auth/left_to_right_text.h"
#include "views/auth/supervisor_auth_dialog.h"
#include "views/settings/master_connection_card.h"
#include "views/settings/mesh_pairing_card.h"

namespace {

using RestaurantTest::child;
using RestaurantTest::savePicture;
using RestaurantTest::whenModal;

// A page of the window holding one card, as a settings tab would.
QWidget* page(QWidget& window, QWidget* card)
{
    // The window owns the holder, and the layout makes the card a child of the holder, so nobody
    // has to free either. Deleting the returned holder takes the card with it. A child added to a
    // window that is already visible stays hidden until shown, hence the explicit show(), which
    // the isVisible() checks depend on.
    auto* holder = new QWidget(&window);
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(24, 24, 24, 24);
    column->addWidget(card);
    // The stretch takes the spare height, so the card keeps its own instead of being pulled to
    // fill the page.
    column->addStretch(1);
    holder->resize(760, 460);
    holder->show();
    return holder;
}

// The master, requiring its pairing code, and a secondary till whose operator connects it
// from the station's card, on 127.0.0.1.
struct PairingScreens {
    // The order of these members matters: the master starts, its port is kept, then the till is
    // configured with that port. Destruction runs the other way, so the till goes before the
    // master it talks to.
    MeshStation master;
    quint16 port = master.startMaster(true);
    RestaurantTest::Station till {QSize(1024, 768), tillConfig(port)};

    PairingScreens()
    {
        // The role is saved before any test builds a card, so the card finds a secondary till. A
        // constructor cannot use ASSERT_TRUE, which returns a value-less statement on failure, so
        // this is an EXPECT.
        SettingsUpdate role;
        role.deviceRole = DeviceRole::secondaryPos;
        EXPECT_TRUE(till.settings->saveSettings(role).success);
    }
    // The body runs before any member is destroyed, so the client stops while both ends still
    // exist.
    ~PairingScreens() { till.mesh().stopClient(); }

    static LanMeshService::Config tillConfig(quint16 masterPort)
    {
        LanMeshService::Config config = MeshStation::fastConfig();
        config.port = masterPort;
        return config;
    }
};

} // namespace

TEST(PairingScreens, TheCodeIsShownInTwoGroupsOfThree)
{
    // Grouping applies to a full code: six digits split after the third, five come back as they
    // are, and no code at all gives six dashes.
    EXPECT_EQ(MeshPairingCard::shownCode(QStringLiteral("482913")), QStringLiteral("482 913"));
    EXPECT_EQ(MeshPairingCard::shownCode(QStringLiteral("48291")), QStringLiteral("48291"));
    EXPECT_EQ(MeshPairingCard::shownCode(QString()), QStringLiteral("------"));
}

TEST(PairingScreens, TheMasterShowsRenewsAndRelaxesItsCode)
{
    PairingScreens t;
    LanMeshService& mesh = *t.master.mesh;
    auto* card = new MeshPairingCard(mesh);
    QWidget* shown = page(t.till.window, card);
    auto* code = child<QLabel>(card, "meshPairingCode");
    auto* subtitle = child<QLabel>(card, "meshAutoApproveSubtitle");
    auto* autoApprove = child<QCheckBox>(card, "meshAutoApprove");
    ASSERT_TRUE(code && subtitle && autoApprove);
    const QString first = mesh.pairingCode();
    ASSERT_EQ(first.size(), 6);
    // The grouping is spelled out by hand here, so this check does not lean on shownCode(); for
    // 482913 it expects 482, a space, then 913.
    EXPECT_EQ(code->text(), leftToRightText(first.left(3) + u' ' + first.right(3)));
    EXPECT_EQ(subtitle->text(), QStringLiteral("Code à 6 chiffres exigé à la connexion"));
    EXPECT_FALSE(autoApprove->isChecked());
    savePicture(shown, QStringLiteral("pairing_master_code_required"));

    QTest::mouseClick(child<QPushButton>(card, "meshPairingCopy"), Qt::LeftButton);
    // The clipboard gets the bare six digits, without the space shown on the label.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), first);
    EXPECT_EQ(child<QLabel>(card, "meshPairingNotice")->text(), QStringLiteral("Code PIN LAN copié : ") + first);

    QTest::mouseClick(child<QPushButton>(card, "meshPairingRenew"), Qt::LeftButton);
    EXPECT_NE(mesh.pairingCode(), first);
    EXPECT_EQ(code->text(), leftToRightText(MeshPairingCard::shownCode(mesh.pairingCode())));
    // The renewed code must reach the store as well as the running service. A missing key reads as
    // an empty string and fails the comparison.
    EXPECT_EQ(t.master.store->getString(LanMeshService::kPairingCodeKey).value_or(QString()), mesh.pairingCode());

    // The switch on lets satellites join without the code; a press on the row turns it back.
    QTest::mouseClick(autoApprove, Qt::LeftButton);
    EXPECT_FALSE(mesh.pairingCodeRequired());
    EXPECT_EQ(subtitle->text(), QStringLiteral("Connexion 1-clic sans saisir le code"));
    savePicture(shown, QStringLiteral("pairing_master_one_click"));
    QWidget* row = child<QWidget>(card, "meshAutoApproveRow");
    // The event goes to the row widget itself, not to the checkbox, so the row's own handling has
    // to flip the setting back.
    QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(20, row->height() / 2));
    EXPECT_TRUE(mesh.pairingCodeRequired());
    EXPECT_FALSE(autoApprove->isChecked());
    // Deleting the page removes the first card too, before the direction changes and a second card
    // is built.
    delete shown;

    // Under the Arabic layout (the card built once the station has turned) the code still
    // reads as on the master's screen in French.
    const TestSupport::ApplicationDirection arabic(Qt::RightToLeft);
    auto* arabicCard = new MeshPairingCard(mesh);
    QWidget* arabicPage = page(t.till.window, arabicCard);
    ASSERT_EQ(arabicCard->layoutDirection(), Qt::RightToLeft);
    EXPECT_EQ(child<QLabel>(arabicCard, "meshPairingCode")->text(), leftToRightText(MeshPairingCard::shownCode(mesh.pairingCode())));
    savePicture(arabicPage, QStringLiteral("pairing_master_right_to_left"));
}

TEST(PairingScreens, AStationConnectsWithTheCodeTypedByItsOperator)
{
    PairingScreens t;
    ASSERT_TRUE(t.till.auth->loginWithPin(QStringLiteral("8264")));
    auto* card = new MasterConnectionCard(t.till.mesh(), *t.till.settings);
    QWidget* shown = page(t.till.window, card);
    auto* address = child<QLineEdit>(card, "masterIpField");
    auto* code = child<QLineEdit>(card, "masterPairingCodeField");
    auto* connectButton = child<QPushButton>(card, "masterConnectButton");
    auto* status = child<QLabel>(card, "masterConnectionStatus");
    ASSERT_TRUE(address && code && connectButton && status);
    EXPECT_TRUE(code->isVisible());
    EXPECT_EQ(child<QLabel>(card, "masterConnectionHeadline")->text(),
              QStringLiteral("Mode Terminal Connecté (Caisse Secondaire (Multi-Caisse Magasin)) — Découverte Auto UDP :8090"));
    savePicture(shown, QStringLiteral("pairing_station_before_connecting"));

    // Too short: said at once, nothing is tried.
    QTest::keyClicks(address, QStringLiteral("127.0.0.1"));
    QTest::keyClicks(code, QStringLiteral("123"));
    QTest::mouseClick(connectButton, Qt::LeftButton);
    EXPECT_EQ(status->text(), QStringLiteral("Le code PIN LAN compte 6 chiffres : recopiez celui affiché sur la Caisse Principale."));
    // Read straight after the click, with no wait: a three-digit code must not even start an
    // attempt.
    EXPECT_FALSE(t.till.mesh().isClientConnected());
    EXPECT_FALSE(card->isSyncing());

    // A wrong code: the master's own reason, in the error colour.
    code->clear();
    const QString right = t.master.mesh->pairingCode();
    // The master's code is not known in advance, so the wrong one is chosen to differ from it:
    // 111111, or 222222 should the real code be 111111.
    QTest::keyClicks(code, right == QStringLiteral("111111") ? QStringLiteral("222222") : QStringLiteral("111111"));
    QTest::keyClick(code, Qt::Key_Return);
    // Return in the field starts the attempt just as the button does. The refusal comes back
    // later, so nothing is read until the card stops syncing.
    KAVRI_WAIT_TRUE(!card->isSyncing(), 8000);
    EXPECT_FALSE(t.till.mesh().isClientConnected());
    EXPECT_FALSE(status->text().isEmpty());
    EXPECT_EQ(status->property("role").toString(), QStringLiteral("error"));
    EXPECT_EQ(status->text(), t.till.mesh().lastLeaseRefusal());
    savePicture(shown, QStringLiteral("pairing_station_wrong_code"));

    // The right one: connected and synchronised, the address saved, the code in the vault only.
    QTest::keyClicks(code, right);
    QTest::mouseClick(connectButton, Qt::LeftButton);
    KAVRI_WAIT_TRUE(!card->isSyncing(), 8000);
    EXPECT_TRUE(t.till.mesh().isClientConnected());
    EXPECT_EQ(status->text(), QStringLiteral("Synchronisé avec la Caisse Principale (127.0.0.1) !"));
    EXPECT_EQ(child<QLabel>(card, "masterConnectionHeadline")->text(),
              QStringLiteral("Connecté en temps réel à la Caisse Principale (127.0.0.1:8089)"));
    EXPECT_EQ(t.till.settings->masterServerIp(), QStringLiteral("127.0.0.1"));
    EXPECT_TRUE(code->text().isEmpty());
    QFile prefs(t.till.station.dir.filePath(QStringLiteral("prefs.json")));
    ASSERT_TRUE(prefs.open(QIODevice::ReadOnly));
    // The raw file is searched, so the code would be found under whatever key it had been written.
    EXPECT_FALSE(prefs.readAll().contains(right.toUtf8()));
    savePicture(shown, QStringLiteral("pairing_station_connected"));
}

TEST(PairingScreens, ConnectingNeedsTheSettingsRight)
{
    PairingScreens t;
    ASSERT_TRUE(t.till.auth->loginWithPin(QStringLiteral("2580")));
    auto* card = new MasterConnectionCard(t.till.mesh(), *t.till.settings);
    page(t.till.window, card);
    QTest::keyClicks(child<QLineEdit>(card, "masterIpField"), QStringLiteral("127.0.0.1"));
    bool asked = false;
    // The answer is armed before the press, because the dialog has come and gone by the time
    // mouseClick() returns, as the check of `asked` right after it shows.
    whenModal<SupervisorAuthDialog>([](SupervisorAuthDialog* gate) { gate->reject(); }, &asked);
    QTest::mouseClick(child<QPushButton>(card, "masterConnectButton"), Qt::LeftButton);
    EXPECT_TRUE(asked);
    EXPECT_FALSE(card->isSyncing());
    // A refused gate leaves no trace: no attempt, no saved address, no status line. The code field
    // is still empty here, so the right is asked for before anything is said about the code.
    EXPECT_TRUE(t.till.settings->masterServerIp().isEmpty());
    EXPECT_FALSE(child<QLabel>(card, "masterConnectionStatus")->isVisible());
}
