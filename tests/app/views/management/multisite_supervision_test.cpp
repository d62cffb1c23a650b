/*
 * Drives the store supervision panel against a real network service and a test database, and
 * compares the texts, colours, CSV and print job it produces. The fixture rebuilds the window so
 * that the panel finds the service, then the tests seed sales and shifts or send a till's report.
 * Reads run on pool threads and their answers come back through the event loop, so a test waits
 * for a signal or drains the pool before it looks at a label. Seeding comes before the panel
 * opens, and the panel must go before the service.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QFile>
#include <QPushButton>
#include <QSignalSpy>
#include <QThreadPool>
#include <QUdpSocket>

#include "core/database/sales_store.h"
#include "core/database/shifts_store.h"
#include "core/network/lan_mesh_service.h"
#include "core/network/lane_status_board.h"
#include "loopback_devices.h"
#include "config/app_theme.h"
#include "multisite_panel_fixture.h"
#include "reading_order.h"
#include "views/management/consolidated_z_csv.h"
#include "views/management/multi_register_cards.h"
#include "views/management/multi_register_panel.h"

namespace {

using Preset = MultiRegisterSupervisionPanel::ZDatePreset;

// Some seconds ago, but never before midnight: the "today" figures must hold at any hour.
QDateTime earlierToday(int seconds)
{
    // The clock is read once, so the subtraction and the midnight bound belong to the same day. At
    // 00:00:20, going back 60 seconds gives 00:00:00 instead of yesterday's 23:59:20.
    const QDateTime now = QDateTime::currentDateTime();
    return std::max(now.addSecs(-seconds), QDateTime(now.date(), QTime(0, 0)));
}

// Binding to port 0 lets the system choose an unused port. The probe socket closes on return, so
// the number is free at that moment but not reserved for the caller.
quint16 freeUdpPort()
{
    QUdpSocket probe;
    probe.bind(QHostAddress::LocalHost, 0);
    return probe.localPort();
}

} // namespace

// The panel over a store network of the test's own database, listening on 127.0.0.1 only.
class MultisiteSupervisionTest : public MultisitePanelTest<MultiRegisterSupervisionPanel, &MultiRegisterSupervisionPanel::refreshFinished> {
protected:
    // The holders and the panel's board work with this object through a raw pointer or reference,
    // so it has to stay alive for as long as they can be used.
    std::unique_ptr<LanMeshService> mesh;

    // The base set-up builds the database, settings and services first, because the network
    // service takes pointers to them. The window and holders are then built a second time, since
    // the service has to be among the holders before they are provided on the window.
    void SetUp() override
    {
        MultisitePanelTest::SetUp();
        LanMeshService::Config config;
        config.listenAddress = QHostAddress::LocalHost;
        config.port = 0;
        config.beaconAddress = QHostAddress::LocalHost;
        // The beacon is sent to the same loopback port that discovery listens on, so the exchange
        // stays on this machine. A freshly picked port keeps it apart from a store network already
        // running here.
        config.beaconPort = freeUdpPort();
        config.discoveryBindAddress = QHostAddress::LocalHost;
        config.discoveryPort = config.beaconPort;
        config.documentsDir = dir.filePath(QStringLiteral("Documents"));
        LanMeshService::Services services;
        services.database = &db();
        services.preferences = &store;
        services.vault = &vault;
        services.settings = settings.get();
        mesh = std::make_unique<LanMeshService>(services, config);
        // The window goes before the holders that were provided on it, and both are gone before
        // their replacements are made.
        window.reset();
        holders.reset();
        RootHolderServices h;
        h.restaurant = restaurant.get();
        h.billiard = billiard.get();
        h.sounds = sounds.get();
        h.erp = erp.get();
        h.backups = backups.get();
        h.mesh = mesh.get();
        // The services of the base fixture are combined with the ones listed above, and the
        // network service comes in through this set.
        holders = std::make_unique<RootHolders>(*settings, rootServices->with(h));
        window = std::make_unique<QWidget>();
        window->resize(1280, 800);
        holders->provideOn(window.get());
        AuthProvider::provide(window.get(), people.auth.get());
        context->setWindow(window.get());
    }

    // Takes things down from user to used: panel, server, base fixture, then the service object.
    void TearDown() override
    {
        // The printer service is a process-wide singleton, so a reader installed by one test would
        // otherwise still point later tests at a fake printer that no longer exists.
        PrinterService::instance().setSettingsReader({});
        // Deleting a null pointer does nothing, so tests that never opened a panel pass through
        // here too. The pointer is cleared so that the base teardown cannot follow it to a dead
        // panel.
        delete tab;
        tab = nullptr;
        if (mesh->isServerRunning())
            mesh->stopMasterServer();
        MultisitePanelTest::TearDown();
        // Released last because the holders were given its raw address and the base teardown runs
        // with it still alive.
        mesh.reset();
    }

    // Builds a closed shift of today whose expected drawer is starting + cash + 10 - 2.50. For s1
    // that is 200 + 100.10 + 7.50 = 307.60, so a count of 307.55 is 0.05 short.
    static Shift shiftOf(const QString& id, const QString& code, double starting, double cash, std::optional<double> counted)
    {
        Shift s;
        s.id = id;
        s.cashier_name = QStringLiteral("Sara");
        // Start and end are both held to today, so shortly after midnight the shift may shrink to
        // a few seconds but still counts in today's report.
        s.start_time = earlierToday(60);
        s.end_time = earlierToday(0);
        s.status = QStringLiteral("closed");
        s.station_code = code;
        // The second name holds the CSV separator and double quotes on purpose: the export test
        // relies on it to check quoting. It must match the name used for sales.
        s.station_name = code == QLatin1String("C01") ? QStringLiteral("Comptoir") : QStringLiteral("Caisse; \"Terrasse\"");
        s.starting_cash = starting;
        s.total_cash_sales = cash;
        s.cash_in = 10;
        s.cash_out = 2.5;
        s.actual_cash = counted;
        return s;
    }

    // Stores one sale of today, paid wholly by card or wholly in cash. An ASSERT in a helper
    // leaves only the helper, so after a failed insert the calling test goes on with the failure
    // recorded.
    void sell(const QString& ref, const QString& code, double ttc, bool card = false)
    {
        SaleOrder s;
        s.id = QStringLiteral("id-") + ref;
        s.localRef = ref;
        s.totalTtc = ttc;
        // The tax is 20% on top of the net amount, and the tax part is found by subtraction so
        // that both parts add up to the total. C01's 150.05 splits into 125.04 and 25.01 once
        // rounded.
        s.totalHt = ttc / 1.2;
        s.totalVat = ttc - ttc / 1.2;
        s.paymentMethod = card ? PaymentMethodType::card : PaymentMethodType::cash;
        (card ? s.cardAmount : s.cashAmount) = ttc;
        s.amountPaid = ttc;
        s.cashierName = QStringLiteral("Sara");
        s.stationCode = code;
        s.stationName = code == QLatin1String("C01") ? QStringLiteral("Comptoir") : QStringLiteral("Caisse; \"Terrasse\"");
        // Thirty seconds back lies inside the shifts, which run from sixty seconds ago until now.
        s.createdAt = earlierToday(30);
        ASSERT_TRUE(db().sales().insertSale(s));
    }

    // Two tills' closed shifts of today: C01 counted 0.05 short, C02 0.051 over.
    void seedTwoTills()
    {
        // Net sales are 100.10 + 49.95 + 20.40 = 170.45, of which 120.50 is cash and 49.95 card.
        // The card sale is left out of the shift's cash below, because it never enters the drawer.
        sell(QStringLiteral("TK-1"), QStringLiteral("C01"), 100.10);
        sell(QStringLiteral("TK-2"), QStringLiteral("C01"), 49.95, true);
        sell(QStringLiteral("TK-3"), QStringLiteral("C02"), 20.40);
        db().shifts().insertShift(shiftOf(QStringLiteral("s1"), QStringLiteral("C01"), 200, 100.10, 307.55));
        db().shifts().insertShift(shiftOf(QStringLiteral("s2"), QStringLiteral("C02"), 150, 20.40, 177.951));
    }
};

// These rules are static functions, so they are checked without a window, database or fixture.
TEST(MultisiteSupervisionRules, ColumnsAndPresetBounds)
{
    // The widths sit on both sides of each step: one column up to 599, two from 600 to 959, three
    // from 960.
    EXPECT_EQ(MultiRegisterSupervisionPanel::laneColumnsFor(599), 1);
    EXPECT_EQ(MultiRegisterSupervisionPanel::laneColumnsFor(600), 2);
    EXPECT_EQ(MultiRegisterSupervisionPanel::laneColumnsFor(959), 2);
    EXPECT_EQ(MultiRegisterSupervisionPanel::laneColumnsFor(960), 3);
    struct Case {
        Preset preset;
        QDate today;
        QDateTime from, to;
    };
    // A range ends on the last whole second of its day, so expected ends carry no milliseconds.
    const QTime end(23, 59, 59);
    // Yesterday is taken from 1 March to cross a month's end. The seven days include today, hence
    // 9 to 15 March, and on the first of a month the month's range is that single day.
    for (const Case& c : {
             Case{Preset::today, QDate(2026, 3, 15), QDateTime(QDate(2026, 3, 15), QTime(0, 0)), QDateTime(QDate(2026, 3, 15), end)},
             Case{Preset::yesterday, QDate(2026, 3, 1), QDateTime(QDate(2026, 2, 28), QTime(0, 0)), QDateTime(QDate(2026, 2, 28), end)},
             Case{Preset::last7Days, QDate(2026, 3, 15), QDateTime(QDate(2026, 3, 9), QTime(0, 0)), QDateTime(QDate(2026, 3, 15), end)},
             Case{Preset::thisMonth, QDate(2026, 3, 1), QDateTime(QDate(2026, 3, 1), QTime(0, 0)), QDateTime(QDate(2026, 3, 1), end)},
             Case{Preset::thisMonth, QDate(2026, 3, 15), QDateTime(QDate(2026, 3, 1), QTime(0, 0)), QDateTime(QDate(2026, 3, 15), end)},
         }) {
        // The odd time of day, milliseconds included, must leave no trace in either bound.
        const auto [from, to] = MultiRegisterSupervisionPanel::resolveDateRange(c.preset, QDateTime(c.today, QTime(16, 42, 7, 345)));
        EXPECT_EQ(from, c.from) << c.today.toString().toStdString();
        EXPECT_EQ(to, c.to) << c.today.toString().toStdString();
        EXPECT_EQ(to.time().msec(), 0);
    }
}

// Feeds hand-made maps straight to the card builder, so blank, missing and wrongly typed values
// can be tried without a till that sends them.
TEST_F(MultisiteSupervisionTest, LaneCardsReadTheirMapsDefensively)
{
    window->show();
    struct Case {
        QVariantMap lane;
        QString cashier, shift;
        bool banner;
        QString relay;
    };
    // A cashier of blanks only counts as nobody, and a name is trimmed. A missing shift status
    // reads as a closed till.
    const QList<Case> cases {
        {{{"station_code", "C03"}, {"cashier_name", "   "}, {"shift_status", "pending_blind_count"}}, "Aucun caissier", "Comptage aveugle en attente", false, ""},
        {{{"station_code", "C04"}, {"cashier_name", " Ali "}, {"shift_status", "open"}, {"cash_drop_alert", true}, {"pending_relay_count", 3}},
         "Ali", "Shift Ouvert", true, "3 vente(s) en file de synchronisation LAN"},
        // A flag counts only when it is exactly true.
        {{{"station_code", "C05"}, {"cash_drop_alert", "true"}, {"pending_relay_count", 0}}, "Aucun caissier", "Caisse Fermée", false, ""},
    };
    for (const Case& c : cases) {
        // The card has the window as parent but is owned here. Deleting it at the end of the pass
        // takes it off the window, so it is not deleted twice.
        std::unique_ptr<QWidget> card(MultiRegisterCards::laneCard(MultiRegisterCards::Lane::from(c.lane), window.get()));
        const std::string code = c.lane.value("station_code").toString().toStdString();
        EXPECT_EQ(fitted(card.get(), QStringLiteral("laneCashier")), c.cashier) << code;
        EXPECT_EQ(labelText(card.get(), QStringLiteral("laneShift")), c.shift) << code;
        EXPECT_EQ(card->findChild<QWidget*>(QStringLiteral("laneCashDropBanner")) != nullptr, c.banner) << code;
        EXPECT_EQ(card->property("alert").toBool(), c.banner) << code;
        // With no sale waiting, the label must not exist at all; an empty one would still be found
        // and would fail here.
        if (c.relay.isEmpty()) {
            EXPECT_EQ(card->findChild<QLabel*>(QStringLiteral("laneRelay")), nullptr) << code;
        } else {
            EXPECT_EQ(labelText(card.get(), QStringLiteral("laneRelay")), c.relay) << code;
        }
    }
    // An empty map falls back to station C01, and the station's name falls back to that code.
    const MultiRegisterCards::Lane bare = MultiRegisterCards::Lane::from({});
    EXPECT_EQ(bare.stationCode, QStringLiteral("C01"));
    EXPECT_EQ(bare.stationName, QStringLiteral("C01"));
    EXPECT_EQ(bare.shiftStatus, QStringLiteral("closed"));
}

// Goes from a lone station to a running server to a second till's report, then repeats the alert's
// layout from right to left.
TEST_F(MultisiteSupervisionTest, LiveBoardFollowsTheStoreNetwork)
{
    openPanel(1280);
    // A lone station without its server: its own lane, as master, and no broadcast.
    ASSERT_EQ(tab->lanes().size(), 1);
    EXPECT_TRUE(tab->lanes().first().toMap().value(QStringLiteral("is_master")).toBool());
    EXPECT_EQ(button(QStringLiteral("multi_lane_broadcast_catalog_btn")), nullptr);
    EXPECT_EQ(fitted(tab, QStringLiteral("liveKpiOnlineValue")), QStringLiteral("1 / 1"));
    EXPECT_EQ(button(QStringLiteral("supervision_live_tab_btn"))->text(), QStringLiteral("Chef de Caisse · Direct (1)"));

    {
        // The spy is set up before the server starts, and wait() counts only signals that arrive
        // while it waits. This therefore also relies on the reload coming through the event loop,
        // not from inside the call.
        QSignalSpy reloaded(tab, &MultiRegisterSupervisionPanel::lanesReloaded);
        mesh->startMasterServer();
        ASSERT_TRUE(mesh->isServerRunning());
        ASSERT_TRUE(reloaded.wait(10000));
    }
    TestSupport::settleLayouts();
    ASSERT_NE(button(QStringLiteral("multi_lane_broadcast_catalog_btn")), nullptr);

    // A secondary till reports a shift whose drawer passed the threshold, with three sales queued.
    Shift remote;
    // The drawer shown is the float plus cash sales: 500 + 4600.25 = 5100.25. The blanks around
    // the name check trimming on the way through the board.
    remote.id = QStringLiteral("remote-1");
    remote.status = QStringLiteral("open");
    remote.cashier_name = QStringLiteral("  Yassine ");
    remote.starting_cash = 500;
    remote.total_cash_sales = 4600.25;
    {
        QSignalSpy reloaded(tab, &MultiRegisterSupervisionPanel::lanesReloaded);
        // The leading 3 is the number of queued sales, which the card shows in its relay line.
        LaneStatusBoard::of(*mesh).recordLaneHeartbeat(3, remote, QStringLiteral("C02"), QStringLiteral("Terrasse"));
        ASSERT_TRUE(reloaded.wait(10000));
    }
    TestSupport::settleLayouts();
    ASSERT_EQ(tab->lanes().size(), 2);
    QWidget* card = named(tab, QStringLiteral("lane_card_C02"));
    ASSERT_NE(card, nullptr);
    EXPECT_TRUE(card->property("alert").toBool());
    EXPECT_EQ(fitted(card, QStringLiteral("laneCashier")), QStringLiteral("Yassine"));
    EXPECT_EQ(fitted(card, QStringLiteral("laneDrawer")), QStringLiteral("5 100,25 DH"));
    EXPECT_EQ(card->findChild<ShiftFittedLabel*>(QStringLiteral("laneDrawer"))->property("accent").toString(), AppTheme::accentRedOf(tab).name());
    EXPECT_EQ(labelText(card, QStringLiteral("laneRelay")), QStringLiteral("3 vente(s) en file de synchronisation LAN"));
    EXPECT_EQ(fitted(tab, QStringLiteral("liveKpiAlertsValue")), QStringLiteral("1"));
    EXPECT_EQ(named(tab, QStringLiteral("liveKpiAlerts"))->property("accent").toString(), AppTheme::accentRedOf(tab).name());
    EXPECT_EQ(fitted(tab, QStringLiteral("liveKpiOnlineValue")), QStringLiteral("2 / 2"));
    picture(tab, QStringLiteral("multisite_supervision_live_wide"));

    // This button is there only while the server runs, which is why its absence was checked before
    // the start.
    QTest::mouseClick(button(QStringLiteral("multi_lane_broadcast_catalog_btn")), Qt::LeftButton);
    EXPECT_EQ(notice(), QStringLiteral("Synchronisation catalogue & prix diffusée à toutes les caisses."));

    tab->resize(560, 900);
    TestSupport::settleLayouts();
    picture(tab, QStringLiteral("multisite_supervision_live_narrow"));

    const TestSupport::ApplicationDirection arabic(Qt::RightToLeft);
    // The panel is built anew so that its whole layout is made under the right-to-left direction.
    // Clearing the pointer means a failed reopening leaves nothing stale for the teardown to
    // delete.
    delete tab;
    tab = nullptr;
    openPanel(1280);
    picture(tab, QStringLiteral("multisite_supervision_live_rtl"));
    // The alert stands by its icon and the queue of sales under it, on the right of the card.
    QWidget* alerted = named(tab, QStringLiteral("lane_card_C02"));
    ASSERT_NE(alerted, nullptr);
    for (const char* name : {"laneCashDropBannerText", "laneRelay"}) {
        auto* line = alerted->findChild<QLabel*>(QString::fromLatin1(name));
        ASSERT_NE(line, nullptr) << name;
        EXPECT_GT(ReadingOrder::inkMiddle(line), line->width() / 2.0) << name << " keeps to the left of the card";
    }
}

// Follows the same seeded figures through the totals, the per-till rows and the exported file, so
// a change to the seed amounts has to be carried into all three.
TEST_F(MultisiteSupervisionTest, StoreZAddsUpTheTillsShifts)
{
    seedTwoTills();
    openPanel(1280);
    QTest::mouseClick(button(QStringLiteral("supervision_zglobal_tab_btn")), Qt::LeftButton);
    TestSupport::settleLayouts();
    ASSERT_NE(named(tab, QStringLiteral("zGlobalView")), nullptr);
    EXPECT_EQ(fitted(tab, QStringLiteral("zKpiNetValue")), QStringLiteral("170,45 DH"));
    EXPECT_EQ(fitted(tab, QStringLiteral("zKpiCashValue")), QStringLiteral("120,50 DH"));
    EXPECT_EQ(fitted(tab, QStringLiteral("zKpiCardValue")), QStringLiteral("49,95 DH"));
    EXPECT_EQ(fitted(tab, QStringLiteral("zKpiRefundsValue")), QStringLiteral("0,00 DH"));
    // Floats + cash sales + cash in - cash out of both shifts: 307.60 + 177.90.
    EXPECT_EQ(fitted(tab, QStringLiteral("zKpiExpectedValue")), QStringLiteral("485,50 DH"));
    // -0.05 + 0.051: within five centimes for the store and for each till (C02 reads 0,05).
    EXPECT_EQ(named(tab, QStringLiteral("zKpiDifference"))->property("accent").toString(), AppTheme::primaryGreenOf(tab).name());
    EXPECT_EQ(fitted(tab, QStringLiteral("zLane_C01_net")), QStringLiteral("150,05 DH"));
    EXPECT_EQ(fitted(tab, QStringLiteral("zLane_C01_expected")), QStringLiteral("307,60 DH"));
    EXPECT_EQ(named(tab, QStringLiteral("zLane_C01_difference"))->property("accent").toString(), AppTheme::primaryGreenOf(tab).name());
    EXPECT_EQ(named(tab, QStringLiteral("zLane_C02_difference"))->property("accent").toString(), AppTheme::primaryGreenOf(tab).name());
    EXPECT_EQ(fitted(tab, QStringLiteral("zLane_C02_tickets")), QStringLiteral("1"));
    picture(tab, QStringLiteral("multisite_zglobal_wide"));

    QSignalSpy exported(tab, &MultiRegisterSupervisionPanel::exportFinished);
    QTest::mouseClick(button(QStringLiteral("zglobal_export_csv_btn")), Qt::LeftButton);
    // The count is read straight after the click with no wait, so the export has to finish within
    // the click itself.
    ASSERT_EQ(exported.size(), 1);
    const QString path = exported.first().first().toString();
    ASSERT_FALSE(path.isEmpty()) << notice().toStdString();
    EXPECT_TRUE(QFileInfo(path).fileName().startsWith(QStringLiteral("kavri_z_global_magasin_")));
    EXPECT_EQ(notice(), QStringLiteral("Export Z Global enregistré : ") + path);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // The file must begin with the UTF-8 byte order mark, followed at once by the first heading.
    // It is checked on raw bytes, and its three bytes are skipped before decoding.
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBFPoste;"));
    const QString text = QString::fromUtf8(bytes.mid(3));
    // Closed first because some systems refuse to delete an open file. It is removed before the
    // content checks so that a failing ASSERT there does not leave it behind.
    file.close();
    QFile::remove(path);
    const QStringList lines = text.split(u'\n');
    ASSERT_EQ(lines.size(), 5); // header, two tills, the total, and the end of the last line
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("Poste;Libelle;Tickets;Avoirs;CA Brut TTC (DH);Avoirs TTC (DH);"))) << lines[0].toStdString();
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral(";Attendu Tiroir (DH);Ecart (DH)")));
    // Nineteen separators make twenty columns. Headings hold no separator of their own, so a plain
    // count works here, unlike on the quoted C02 line.
    EXPECT_EQ(lines[0].count(u';'), 19);
    // Traced from the seed: two tickets give 150,05, split into 125,04 and 25,01; cash is 100,10
    // and card 49,95; the drawer is 200 + 100,10 + 10 - 2,50 = 307,60, and the count is 0,05 below
    // it.
    EXPECT_EQ(lines[1], QStringLiteral("C01;Comptoir;2;0;150,05;0,00;150,05;125,04;25,01;100,10;49,95;0,00;0,00;0,00;0,00;200,00;10,00;2,50;307,60;-0,05"));
    // The name contains a separator, so it is wrapped in quotes and its own quotes are doubled.
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("C02;\"Caisse; \"\"Terrasse\"\"\";1;0;20,40;"))) << lines[2].toStdString();
    EXPECT_TRUE(lines[3].startsWith(QStringLiteral("TOTAL MAGASIN;Toutes Caisses;3;0;170,45;0,00;170,45;"))) << lines[3].toStdString();
    // The store's gap is -0.05 + 0.051 = 0.001, which rounds to 0,00.
    EXPECT_TRUE(lines[3].endsWith(QStringLiteral(";485,50;0,00"))) << lines[3].toStdString();
    EXPECT_EQ(lines[4], QString());

    tab->resize(560, 900);
    TestSupport::settleLayouts();
    picture(tab, QStringLiteral("multisite_zglobal_narrow"));

    const TestSupport::ApplicationDirection arabic(Qt::RightToLeft);
    delete tab;
    tab = nullptr;
    openPanel(1280);
    QTest::mouseClick(button(QStringLiteral("supervision_zglobal_tab_btn")), Qt::LeftButton);
    TestSupport::settleLayouts();
    picture(tab, QStringLiteral("multisite_zglobal_rtl"));
    // The chips still read "7 jours", not "jours 7".
    EXPECT_TRUE(ReadingOrder::drawsBefore(button(QStringLiteral("zPresetChip_2")), QStringLiteral("7"), QStringLiteral("jours")));
}

TEST_F(MultisiteSupervisionTest, StationFilterSurvivesAPresetAndPrinting)
{
    seedTwoTills();
    FakePrinter printer;
    // The port is copied into the reader, so the reader does not depend on the fake printer object
    // when the print job asks for its settings.
    PrinterService::instance().setSettingsReader([port = printer.port()] {
        PrinterSettings p;
        p.printerType = QStringLiteral("network");
        p.printerIp = QStringLiteral("127.0.0.1");
        p.printerPort = port;
        return p;
    });
    load();
    // Built by hand instead of through openPanel, which would wait for the first read and so skip
    // the unloaded state examined next.
    tab = new MultiRegisterSupervisionPanel(*context, window.get());
    // Nothing loaded yet: printing and exporting do nothing and say nothing.
    QSignalSpy exported(tab, &MultiRegisterSupervisionPanel::exportFinished);
    tab->printZGlobal();
    tab->exportZGlobalCsv();
    EXPECT_FALSE(tab->isPrinting());
    EXPECT_EQ(exported.size(), 0);
    EXPECT_EQ(notice(), QString());
    window->resize(1280, 900);
    tab->resize(1280, 900);
    window->show();
    tab->show();
    waitRead();

    tab->showSubView(1);
    TestSupport::settleLayouts();
    auto* selector = tab->findChild<QComboBox*>(QStringLiteral("zStationSelector"));
    ASSERT_NE(selector, nullptr);
    ASSERT_EQ(selector->itemText(0), QStringLiteral("Toutes les caisses"));
    // The lanes: this station, and the other till known by today's sales.
    ASSERT_EQ(selector->count(), 3);
    EXPECT_EQ(selector->itemText(2), QStringLiteral("Poste C02"));
    tab->chooseStation(QStringLiteral("C02"));
    waitRead();
    EXPECT_EQ(ConsolidatedZCsv::lanesOf(tab->report()).size(), 1);
    // Today's shifts also fall within this month, so the wider period leaves C02's figure at its
    // single ticket of 20,40.
    QTest::mouseClick(button(QStringLiteral("zPresetChip_3")), Qt::LeftButton);
    waitRead();
    EXPECT_EQ(tab->preset(), Preset::thisMonth);
    EXPECT_EQ(tab->stationFilter(), std::optional<QString>(QStringLiteral("C02")));
    // The selector is looked up again because the pointer taken earlier may not survive a view
    // rebuilt by the reloads.
    EXPECT_EQ(tab->findChild<QComboBox*>(QStringLiteral("zStationSelector"))->currentText(), QStringLiteral("Poste C02"));
    EXPECT_EQ(fitted(tab, QStringLiteral("zKpiNetValue")), QStringLiteral("20,40 DH"));
    // No station means all tills, so the report goes back to two lanes.
    tab->chooseStation(std::nullopt);
    waitRead();
    EXPECT_EQ(ConsolidatedZCsv::lanesOf(tab->report()).size(), 2);

    QSignalSpy printed(tab, &MultiRegisterSupervisionPanel::printFinished);
    QTest::mouseClick(button(QStringLiteral("zglobal_print_btn")), Qt::LeftButton);
    // Printing goes on after the click returns. The busy flag and the disabled button are what
    // keep a second click from starting another job meanwhile.
    EXPECT_TRUE(tab->isPrinting());
    EXPECT_FALSE(button(QStringLiteral("zglobal_print_btn"))->isEnabled());
    ASSERT_TRUE(printed.wait(20000));
    EXPECT_FALSE(tab->isPrinting());
    EXPECT_EQ(notice(), QStringLiteral("Rapport Z Global Magasin envoyé à l'imprimante."));
    // The printer counts the job on its own side, separately from the panel's signal, so the count
    // is waited for instead of read at once.
    KAVRI_WAIT_TRUE(printer.jobs == 1, 20000);
}

// Nothing is seeded, so no till gets a row, not even this station.
TEST_F(MultisiteSupervisionTest, EmptyPeriodShowsTheEmptyFrameAndCsvTotalOnly)
{
    openPanel(1280);
    tab->choosePreset(Preset::yesterday);
    waitRead();
    tab->showSubView(1);
    TestSupport::settleLayouts();
    EXPECT_EQ(labelText(tab, QStringLiteral("zLanesEmpty")), QStringLiteral("Aucune vente ni shift enregistré sur cette période."));
    EXPECT_EQ(fitted(tab, QStringLiteral("zKpiRefundsValue")), QStringLiteral("0,00 DH"));
    const QStringList lines = ConsolidatedZCsv::build(tab->report(), QStringLiteral("DH")).split(u'\n');
    // Header, total and the empty piece after the last line break. The total row is still written,
    // with zeros in every figure column.
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[1], QStringLiteral("TOTAL MAGASIN;Toutes Caisses;0;0;0,00;0,00;0,00;0,00;0,00;0,00;0,00;0,00;0,00;0,00;0,00;0,00;0,00;0,00;0,00;0,00"));
}

TEST_F(MultisiteSupervisionTest, AnAnswerAfterThePanelClosedIsDropped)
{
    seedTwoTills();
    load();
    // Created and deleted in one statement, so no event can be handled in between and whatever the
    // panel started can answer only after it is gone.
    delete new MultiRegisterSupervisionPanel(*context, window.get());
    // A notification after the panel went reaches nobody.
    LaneStatusBoard::of(*mesh).recordLaneHeartbeat(0, Shift {}, QStringLiteral("C07"), QStringLiteral("Caisse 7"));
    // The workers must finish first, since only then are their answers posted; flushing then
    // delivers them. The test passes if this happens without a crash.
    ASSERT_TRUE(QThreadPool::globalInstance()->waitForDone(10000));
    ASSERT_TRUE(TestSupport::flushPostedEvents());
}

// The gap's colour follows the amount shown to the cent, whatever its sign, and a nothing left
// by the sums never reads as a shortage.
TEST_F(MultisiteSupervisionTest, GapColourFollowsTheShownCentsAndZeroHasNoSign)
{
    // Every till expects 107.50. A count of 107.551 is 0.051 over, shows 0,05 and stays green;
    // 107.56 shows 0,06 and turns red. At 107.499 the gap of -0.001 must show as 0,00 without a
    // minus.
    struct Case {
        const char* code;
        double counted; // expected drawer: 100 + 10 - 2.5
        const char* shown;
        bool red;
    };
    const Case cases[] {
        {"C01", 107.45, "-0,05 DH", false}, {"C02", 107.55, "0,05 DH", false}, {"C03", 107.551, "0,05 DH", false},
        {"C04", 107.449, "-0,05 DH", false}, {"C05", 107.56, "0,06 DH", true}, {"C06", 107.44, "-0,06 DH", true},
        {"C07", 107.499, "0,00 DH", false},
    };
    // No sales are stored, so the tills appear through their shifts alone.
    for (const Case& c : cases)
        db().shifts().insertShift(shiftOf(QStringLiteral("s-") + QLatin1String(c.code), QLatin1String(c.code), 100, 0, c.counted));
    openPanel(1280);
    tab->showSubView(1);
    TestSupport::settleLayouts();
    for (const Case& c : cases) {
        // Names the till in any failure, as all of them share the same checks.
        SCOPED_TRACE(c.code);
        const QString prefix = QStringLiteral("zLane_") + QLatin1String(c.code);
        EXPECT_EQ(fitted(tab, prefix + QStringLiteral("_difference")), QString::fromUtf8(c.shown));
        EXPECT_EQ(named(tab, prefix + QStringLiteral("_difference"))->property("accent").toString(),
                  (c.red ? AppTheme::accentRedOf(tab) : AppTheme::primaryGreenOf(tab)).name());
    }
    // The gaps cancel out but for -0.001.
    EXPECT_EQ(fitted(tab, QStringLiteral("zKpiDifferenceValue")), QStringLiteral("0,00 DH"));
    EXPECT_EQ(named(tab, QStringLiteral("zKpiDifference"))->property("accent").toString(), AppTheme::primaryGreenOf(tab).name());
    EXPECT_EQ(fitted(tab, QStringLiteral("zKpiRefundsValue")), QStringLiteral("0,00 DH"));
}

// "Hier" then "Aujourd'hui" at once: yesterday's answer must not land under today's chip (a print
// would then carry it). One pool thread makes the first answer arrive first.
TEST_F(MultisiteSupervisionTest, AnEarlierPresetsAnswerDoesNotLand)
{
    seedTwoTills();
    openPanel(1280);
    QThreadPool* pool = QThreadPool::globalInstance();
    // The pool is shared by the whole process, so its size is kept to be put back.
    const int threads = pool->maxThreadCount();
    pool->setMaxThreadCount(1);
    QList<double> landed;
    QObject::connect(tab, &MultiRegisterSupervisionPanel::refreshFinished, tab,
            [&] { landed << tab->report().value(QStringLiteral("net_ttc")).toDouble(); });
    tab->choosePreset(Preset::yesterday);
    tab->choosePreset(Preset::today);
    // This blocks without running the event loop, so answers the workers post here stay queued
    // until the waits below.
    const bool drained = pool->waitForDone(10000);
    // Restored before the ASSERT, so a timeout does not leave later tests with a single thread.
    pool->setMaxThreadCount(threads);
    ASSERT_TRUE(drained);
    KAVRI_WAIT_TRUE(!tab->isLoading(), 10000);
    // Gives a late second answer the chance to land before the landings are counted. Yesterday's
    // would have added a net of 0 to the list.
    ASSERT_TRUE(TestSupport::flushPostedEvents());
    ASSERT_EQ(landed.size(), 1);
    EXPECT_NEAR(landed.first(), 170.45, 0.001);
    EXPECT_EQ(tab->preset(), Preset::today);
}

// Makes the sales table unreadable by renaming it while the panel is open, then lets a report
// trigger a reload that has to fail.
TEST_F(MultisiteSupervisionTest, AFailedReadOfTodaysTakingsKeepsTheFiguresShown)
{
    seedTwoTills();
    openPanel(1280);
    EXPECT_EQ(fitted(tab, QStringLiteral("liveKpiTurnoverValue")), QStringLiteral("170,45 DH"));
    EXPECT_EQ(fitted(tab, QStringLiteral("liveKpiTicketsValue")), QStringLiteral("3"));

    // Today's takings can no longer be read; a till's report still comes in.
    db().writer()->execute(QStringLiteral("ALTER TABLE sales RENAME TO sales_unreadable"), {});
    Shift remote;
    remote.id = QStringLiteral("remote-1");
    remote.status = QStringLiteral("open");
    remote.cashier_name = QStringLiteral("Yassine");
    // The exception is noted instead of left to end the test, so that the steps below still run
    // and the table gets its name back.
    bool threw = false;
    try {
        LaneStatusBoard::of(*mesh).recordLaneHeartbeat(0, remote, QStringLiteral("C03"), QStringLiteral("Terrasse"));
        // The reload the report asks for runs queued; a failed one announces nothing.
        QCoreApplication::processEvents();
        // A second pass handles whatever the first one posted.
        QCoreApplication::processEvents();
    } catch (const std::exception&) {
        threw = true;
    }
    EXPECT_FALSE(threw);
    TestSupport::settleLayouts();
    // The takings are not shown as nothing sold today: the last good read stays.
    EXPECT_EQ(fitted(tab, QStringLiteral("liveKpiTurnoverValue")), QStringLiteral("170,45 DH"));
    EXPECT_EQ(fitted(tab, QStringLiteral("liveKpiTicketsValue")), QStringLiteral("3"));
    // Asking the board directly proves that the read really fails, so the unchanged figures above
    // were kept and not read again.
    EXPECT_THROW(LaneStatusBoard::of(*mesh).buildLiveLanesStatus(), std::exception);
    picture(tab, QStringLiteral("multisite_supervision_takings_unreadable"));
    // The table gets its name back only after the last check that needs the failure, so the
    // teardown meets the usual schema.
    db().writer()->execute(QStringLiteral("ALTER TABLE sales_unreadable RENAME TO sales"), {});
}
