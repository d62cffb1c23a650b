#include "sales_screen_erp_station.h"
#include "../../core/network/mesh_test_support.h"

#include <vector>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTcpServer>
#include <QToolButton>

#include "core/hardware/printer_service.h"
#include "core/network/lan_mesh_service.h"
#include "core/platform/platform_channels.h"
#include "core/platform/preference_store.h"
#include "core/database/sync_queue_store.h"
#include "providers/sync_status_provider.h"
#include "core/services/update_service.h"
#include "views/auth/lock_screen_dialog.h"
#include "views/auth/supervisor_auth_dialog.h"
#include "views/management/management_dialog.h"
#include "views/sales_screen/retail_top_bar.h"
#include "views/sales_screen/sync_status_dialog.h"
#include "views/widgets/keyboard_shortcuts_hud_dialog.h"
#include "views/widgets/pos_dialog_shell.h"
#include "views/widgets/quick_cash_desk_dialogs.h"
#include "views/widgets/quillon_drawer.h"
#include "views/widgets/payment/credit_payment_dialog.h"
#include "core/services/update_signature.h"
#include "views/widgets/update_dialog.h"
#include "../../core/services/update_test_signing_key.h"

TEST(PrinterStatusSummary, APrinterIsJudgedByItsAnswerEvenAtTheFactoryAddress)
{
    struct Case {
        QString mode, type, ip, selected;
        bool reachable;
        bool ready;
        QString text;
    };
    const Case cases[] = {
        {"preview", "network", "192.168.1.200", "", false, false, "192.168.1.200:9100 (Hors ligne)"},
        {"preview", "network", "192.168.1.200", "", true, true, "192.168.1.200:9100 (Prête)"},
        {"disabled", "network", "192.168.1.50", "", true, false, "Désactivée"},
        {"preview", "network", "  ", "", false, false, "Détection auto"},
        {"preview", "system", "", "", true, true, "Pilote système prête"},
        {"preview", "system", "", "EPSON_TM", false, false, "EPSON_TM (En attente)"},
        {"preview", "usb", "", "", false, false, "USB déconnectée"},
    };
    for (const Case& c : cases) {
        const PrinterStatusSummary s = PrinterStatusSummary::of(c.mode, c.type, c.ip, 9100, c.selected, c.reachable);
        EXPECT_EQ(s.ready, c.ready) << c.text.toStdString();
        EXPECT_EQ(s.text, c.text);
    }
}

TEST_F(SalesScreenTest, TheStatusDialogOfAStationWithoutErpShowsTheAutonomousFormAndItsRowsLeadToSettings)
{
    // A network printer that answers on this machine.
    QTcpServer printer;
    ASSERT_TRUE(printer.listen(QHostAddress::LocalHost, 0));
    openShift();
    receiptPrinterOnLoopback(printer.serverPort());
    setting(QStringLiteral("pos_scale_enabled"), true);
    SalesScreen* screen = start();
    ASSERT_NE(screen, nullptr);
    const QString expected = QStringLiteral("127.0.0.1:") + QString::number(printer.serverPort()) + QStringLiteral(" (Prête)");
    ASSERT_TRUE(waitFor([] { return PrinterService::instance().isPrinterConnected(); }));
    std::optional<int> openedTab;
    SalesScreenOpeners::current().settings = [&](QWidget*, int tab) { openedTab = tab; };
    onModal<SyncStatusDialog>([&](SyncStatusDialog* d) {
        EXPECT_FALSE(d->isConnectedForm());
        EXPECT_EQ(named(d, QStringLiteral("hardwarePrinterRow"))->property("statusText").toString(), expected);
        EXPECT_EQ(named(d, QStringLiteral("hardwareScaleRow"))->property("statusText").toString(),
                  QStringLiteral("CAS PD-II / POS-6 (/dev/tty.usbserial)"));
        pictureOf(d, QStringLiteral("sync_status_autonomous.png"));
        QTest::mouseClick(named<QPushButton>(d, QStringLiteral("hardwareScaleRow")), Qt::LeftButton);
    });
    screen->findChild<RetailTopBar*>()->runTool(QStringLiteral("sync_hw"));
    ASSERT_TRUE(waitFor([&] { return openedTab.has_value(); }));
    EXPECT_EQ(*openedTab, 3);
}

// A station linked to an ERP (a fake on loopback that answers the status probe).
class SyncStatusErpTest : public SalesScreenErpStation {
protected:
    void SetUp() override
    {
        SalesScreenErpStation::SetUp();
        server.routes[QStringLiteral("/api/index.php/status")] = {200, R"({"success":{"code":200}})", {}};
        linkToErp();
    }

    // An item the ERP refused for good.
    qint64 refusedItem()
    {
        const qint64 item = people.db->syncQueue().enqueueSyncItem(QStringLiteral("create"), QStringLiteral("customer"),
                                                                   {{QStringLiteral("name"), QStringLiteral("Karim Alaoui")}}, 41);
        people.db->syncQueue().recordSyncItemError(item, QStringLiteral("HTTP 422: ICE invalide"), true);
        return item;
    }
};

// With an ERP: what waits to be sent is counted, and an item the ERP refused for good (never
// sent again) is never read as "all synchronised".
TEST_F(SyncStatusErpTest, TheStatusDialogSaysWhatWaitsAndWhatTheErpRefused)
{
    const qint64 refused = refusedItem();
    openShift();
    SalesScreen* screen = start();
    ASSERT_NE(screen, nullptr);
    SyncProvider& sync = holders().sync();
    sync.refreshPendingCount();
    const auto texts = [](SyncStatusDialog* d) {
        // The content on show (a former one waits hidden for its deletion).
        QStringList shown;
        for (const char* name : {"syncPendingText", "syncFailedText"})
            for (QLabel* l : d->findChildren<QLabel*>(QLatin1String(name)))
                if (l->isVisible())
                    shown << l->text();
        return shown;
    };
    onModal<SyncStatusDialog>([&](SyncStatusDialog* d) {
        EXPECT_TRUE(d->isConnectedForm());
        // Nothing waits, one item was refused; once the status probe has answered and the form
        // stands still.
        EXPECT_TRUE(waitFor([&] { return !sync.isSyncing() && sync.isOnline(); }));
        EXPECT_TRUE(waitFor([&] {
            TestSupport::settleLayouts();
            return !texts(d).isEmpty();
        }));
        EXPECT_EQ(texts(d), QStringList{QStringLiteral("1 élément(s) refusé(s) par le serveur Kavri ERP, non renvoyé(s).")});
        EXPECT_EQ(named<QLabel>(d, QStringLiteral("syncPendingTag"))->text(), QStringLiteral("0"));
        // As tall as its content on a 768-high window, beyond its least height.
        EXPECT_GT(d->height(), 640);
        EXPECT_LE(d->height(), 768 - 32);
        pictureOf(d, QStringLiteral("sync_status_erp_refused_item.png"));

        // A change queued since: both are told, and the count follows.
        people.db->syncQueue().enqueueSyncItem(QStringLiteral("update"), QStringLiteral("product"), {{QStringLiteral("label"), QStringLiteral("Thé")}}, 7);
        sync.refreshPendingCount();
        // The former content is hidden as the new one is built (which shows at the next turn of
        // the event loop): never drawn under it until its deletion.
        const auto shownCloseButtons = [&] {
            int shown = 0;
            for (QPushButton* button : d->findChildren<QPushButton*>(QStringLiteral("syncStatusClose")))
                shown += button->isVisible() ? 1 : 0;
            return shown;
        };
        EXPECT_EQ(shownCloseButtons(), 0);
        EXPECT_TRUE(waitFor([&] { return shownCloseButtons() == 1; }));
        EXPECT_TRUE(waitFor([&] { return texts(d).size() == 2; }));
        EXPECT_EQ(texts(d), (QStringList{QStringLiteral("1 élément(s) en attente d'envoi (ventes, stock ou tiers)."),
                                         QStringLiteral("1 élément(s) refusé(s) par le serveur Kavri ERP, non renvoyé(s).")}));

        // Once the refused item is gone and nothing waits, everything is synchronised.
        people.db->syncQueue().removeSyncItem(refused);
        for (const QVariantMap& row : people.db->syncQueue().getPendingSyncItems(true))
            people.db->syncQueue().removeSyncItem(row.value(QStringLiteral("id")).toLongLong());
        sync.refreshPendingCount();
        EXPECT_TRUE(waitFor([&] { return texts(d) == QStringList{QStringLiteral("Tout est synchronisé avec le serveur Kavri ERP.")}; }));
        d->reject();
    });
    screen->findChild<RetailTopBar*>()->runTool(QStringLiteral("sync_hw"));
}

// An item the ERP refused for good asks for the administrator's attention (the tools menu's
// amber dot and "Attention"), until it is gone.
TEST_F(SyncStatusErpTest, AnItemTheErpRefusedAsksForAttention)
{
    const qint64 refused = refusedItem();
    openShift();
    SalesScreen* screen = start();
    ASSERT_NE(screen, nullptr);
    auto* bar = screen->findChild<RetailTopBar*>();
    ASSERT_NE(bar, nullptr);
    SyncProvider& sync = holders().sync();
    ASSERT_TRUE(waitFor([&] { return sync.isOnline() && !sync.isSyncing(); }));
    sync.refreshPendingCount();
    const auto badge = [bar] {
        for (const ToolsMenuEntry& entry : bar->toolsEntries())
            if (entry.value == u"sync_hw")
                return entry.badge;
        return QString();
    };
    EXPECT_TRUE(bar->hasOperationalAttention());
    EXPECT_EQ(badge(), QStringLiteral("Attention"));
    people.db->syncQueue().removeSyncItem(refused);
    sync.refreshPendingCount();
    EXPECT_FALSE(bar->hasOperationalAttention());
    EXPECT_EQ(badge(), QStringLiteral("OK"));
}

// Under Arabic the connected form reads from the right: the receipt icon before the pending
// line's texts, the count after them.
TEST_F(SyncStatusErpTest, UnderArabicTheConnectedFormReadsFromTheRight)
{
    TestSupport::ApplicationDirection arabic(Qt::RightToLeft);
    refusedItem();
    openShift();
    SalesScreen* screen = start();
    ASSERT_NE(screen, nullptr);
    holders().sync().refreshPendingCount();
    onModal<SyncStatusDialog>([&](SyncStatusDialog* d) {
        // The parts on show (a former content waits hidden for its deletion).
        const auto shown = [d](const QString& name) -> QWidget* {
            for (QWidget* w : d->findChildren<QWidget*>(name))
                if (w->isVisible())
                    return w;
            return nullptr;
        };
        const auto closing = qScopeGuard([d] { d->reject(); });
        QWidget* failed = nullptr;
        QWidget* tag = nullptr;
        QWidget* offline = nullptr;
        // Once the status probe has answered and the form stands still.
        ASSERT_TRUE(waitFor([&] { return !holders().sync().isSyncing() && holders().sync().isOnline(); }));
        ASSERT_TRUE(waitFor([&] {
            TestSupport::settleLayouts();
            failed = shown(QStringLiteral("syncFailedText"));
            tag = shown(QStringLiteral("syncPendingTag"));
            offline = shown(QStringLiteral("syncForceOffline"));
            return failed && tag && offline;
        }));
        const auto x = [d](QWidget* w) { return w->mapTo(d, QPoint(0, 0)).x(); };
        EXPECT_LT(x(tag) + tag->width(), x(failed));
        EXPECT_GT(x(offline) + offline->width(), d->width() / 2);
        pictureOf(d, QStringLiteral("sync_status_erp_refused_item_rtl.png"));
    });
    screen->findChild<RetailTopBar*>()->runTool(QStringLiteral("sync_hw"));
}

// A master station's network row counts the screens connected to it, and follows them.
TEST_F(SalesScreenTest, TheStatusDialogCountsTheScreensOfTheMaster)
{
    LanMeshService& mesh = LanMeshService::instance();
    const LanMeshService::Config before = mesh.config();
    const auto restore = qScopeGuard([&] {
        mesh.stopMasterServer();
        mesh.setConfig(before);
    });
    mesh.setConfig(MeshStation::fastConfig());
    ASSERT_TRUE(store.setBool(LanMeshService::kRequirePairingKey, false));
    mesh.startMasterServer();
    ASSERT_TRUE(mesh.isServerRunning());
    LanMeshService::Config toMaster = MeshStation::fastConfig();
    toMaster.port = mesh.activePort();
    MeshStation tablet(toMaster);
    tablet.mesh->startClient(QStringLiteral("127.0.0.1"));
    ASSERT_TRUE(waitFor([&] { return mesh.clientCount() == 1; }));

    openShift();
    SalesScreen* screen = start();
    ASSERT_NE(screen, nullptr);
    onModal<SyncStatusDialog>([&](SyncStatusDialog* d) {
        EXPECT_EQ(named(d, QStringLiteral("hardwareMeshRow"))->property("statusText").toString(), QStringLiteral("Maître actif (1 écran(s))"));
        tablet.mesh->stopClient();
        EXPECT_TRUE(waitFor([&] {
            QWidget* row = named(d, QStringLiteral("hardwareMeshRow"));
            return row && row->property("statusText").toString() == QStringLiteral("Maître actif (0 écran(s))");
        }));
        d->reject();
    });
    screen->findChild<RetailTopBar*>()->runTool(QStringLiteral("sync_hw"));
}

TEST_F(SalesScreenTest, TheDrawerListsWhatTheOperatorMayUseAndTheThemeTileKeepsItOpen)
{
    openShift();
    SalesScreen* screen = start(QSize(1366, 768), QStringLiteral("2580"));
    ASSERT_NE(screen, nullptr);
    QTest::mouseClick(named<QToolButton>(screen, QStringLiteral("drawerButton")), Qt::LeftButton);
    QuillonDrawer* drawer = screen->drawer();
    ASSERT_TRUE(waitFor([&] { return drawer->isOpen(); }));
    // A cashier holding only the parking right.
    EXPECT_EQ(drawer->entries(), (QStringList{QStringLiteral("# Caisse & Ventes"), QStringLiteral("Commandes en attente"),
                                              QStringLiteral("# Affichage & Poste"), QStringLiteral("Mode Clair"),
                                              QStringLiteral("Langue   FR | العربية"), QStringLiteral("Profil opérateur")}));
    picture(QStringLiteral("sales_screen_drawer_cashier.png"));
    QTest::mouseClick(named<QPushButton>(drawer, QStringLiteral("drawerTheme")), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return drawer->entries().contains(QStringLiteral("Mode Sombre")); }));
    EXPECT_TRUE(drawer->isOpen());
    EXPECT_FALSE(settings->isDarkMode());

    // "Changer caissier" leaves nobody logged in until the lock screen is unlocked.
    QTest::mouseClick(named<QPushButton>(drawer, QStringLiteral("drawerSwitchUser")), Qt::LeftButton);
    EXPECT_FALSE(drawer->isOpen());
    EXPECT_FALSE(people.auth->currentUser().has_value());
    LockScreenDialog* lock = shownLockScreen();
    ASSERT_NE(lock, nullptr);
    QTest::keyClicks(lock, QStringLiteral("4815"));
    ASSERT_TRUE(waitFor([&] { return cart().cashierName() == QStringLiteral("Karim"); }));
}

TEST_F(SalesScreenTest, ThePriceCheckFindsAPackWithoutTouchingTheTicketAndItsAddPutsTheCarton)
{
    openShift();
    SalesScreen* screen = start();
    ASSERT_NE(screen, nullptr);
    Product pack;
    pack.ref = QStringLiteral("COCA-6");
    pack.label = QStringLiteral("Coca-Cola 33cl");
    pack.barcode = QStringLiteral("5449000000996");
    pack.packBarcode = QStringLiteral("5449000000439");
    pack.packQty = 6;
    pack.packPriceTtc = 30;
    pack.priceTtc = 6;
    pack.vatRate = 20;
    pack.stockReel = 4;
    pack.minStockAlert = 5;
    upsert(pack);
    onModal<PriceStockCheckDialog>([&](PriceStockCheckDialog* d) {
        // Scanned while the dialog is open: the scan is the dialog's.
        scan(QStringLiteral("5449000000439"));
        ASSERT_TRUE(waitFor([d] { return d->selected().has_value(); }));
        EXPECT_TRUE(d->isPack());
        EXPECT_TRUE(cart().items().isEmpty());
        EXPECT_EQ(named(d, QStringLiteral("priceCheckBadges"))->property("badges").toStringList(),
                  (QStringList{QStringLiteral("CODE PACK / CARTON DÉTECTÉ"), QStringLiteral("STOCK BAS (Seuil 5)")}));
        EXPECT_EQ(named<QPushButton>(d, QStringLiteral("priceCheckAdd"))->text(), QStringLiteral("Ajouter le Pack au panier"));
        pictureOf(d, QStringLiteral("price_check_pack.png"));
        // Nothing found reads the typed text back.
        d->_lookup(QStringLiteral("zzz"));
        EXPECT_EQ(d->message(), QStringLiteral("Aucun article trouvé pour « zzz »."));
        d->_lookup(QStringLiteral("5449000000439"));
        // The stock of 4 does not cover the carton of 6: the cashier confirms the sale.
        onModal<PosDialogShell>([](PosDialogShell* guard) {
            QTest::mouseClick(guard->findChild<QPushButton*>(QStringLiteral("outOfStockAllow")), Qt::LeftButton);
        }, nullptr, 5000, QStringLiteral("outOfStockDialog"));
        QTest::mouseClick(named<QPushButton>(d, QStringLiteral("priceCheckAdd")), Qt::LeftButton);
    });
    screen->findChild<RetailTopBar*>()->runTool(QStringLiteral("price_check"));
    ASSERT_TRUE(waitFor([&] { return cart().items().size() == 1; }));
    EXPECT_DOUBLE_EQ(cart().items().first().quantity, 6);
    EXPECT_NEAR(cart().items().first().unitPriceTtc, 5.0, 1e-9);
    EXPECT_NEAR(cart().items().first().product.priceHt, 4.1667, 1e-9);
    EXPECT_EQ(barText(screen), QStringLiteral("Pack (6×) Coca-Cola 33cl ajouté"));
}

TEST_F(SalesScreenTest, TheShortcutGuideListsTheKeysAndEscapeClosesIt)
{
    openShift();
    SalesScreen* screen = start();
    ASSERT_NE(screen, nullptr);
    bool shown = false;
    onModal<KeyboardShortcutsHUDDialog>([&](KeyboardShortcutsHUDDialog* d) {
        shown = true;
        EXPECT_EQ(d->size(), QSize(760, 700));
        QStringList keys;
        for (QLabel* cap : d->findChildren<QLabel*>(QStringLiteral("shortcutKeyCap")))
            keys << cap->text();
        EXPECT_EQ(keys.size(), 17);
        EXPECT_TRUE(keys.contains(QStringLiteral("Ctrl + F11")));
        pictureOf(d, QStringLiteral("keyboard_shortcuts_guide.png"));
        QTest::keyClick(d, Qt::Key_Escape);
    });
    named(screen, QStringLiteral("salesWorkingContent"))->setFocus();
    QTest::keyClick(named(screen, QStringLiteral("salesWorkingContent")), Qt::Key_F1);
    ASSERT_TRUE(waitFor([&] { return shown && QApplication::activeModalWidget() == nullptr; }));
    EXPECT_EQ(KeyboardShortcutsHUDDialog::sizeFor(QSize(300, 300)), QSize(320, 320));
}

TEST(PosDialogShellSizing, TheCardFitsTheWindowTheKeyboardAndTheCompactHeader)
{
    EXPECT_EQ(PosDialogShell::sizeFor(QSize(1366, 768), 0, 680, std::nullopt), QSize(680, 736));
    EXPECT_EQ(PosDialogShell::sizeFor(QSize(400, 700), 0, 680, std::nullopt).width(), 376);
    EXPECT_EQ(PosDialogShell::sizeFor(QSize(200, 700), 0, 680, std::nullopt).width(), 240);
    EXPECT_EQ(PosDialogShell::sizeFor(QSize(1366, 768), 300, 680, std::nullopt).height(), 436);
    EXPECT_EQ(PosDialogShell::sizeFor(QSize(1366, 400), 300, 680, std::nullopt).height(), 220);
    EXPECT_EQ(PosDialogShell::sizeFor(QSize(1366, 768), 0, 680, 500).height(), 500);
    EXPECT_TRUE(PosDialogShell::isCompactWindow(QSize(400, 700)));
    EXPECT_TRUE(PosDialogShell::isCompactWindow(QSize(1024, 499)));
    EXPECT_FALSE(PosDialogShell::isCompactWindow(QSize(1024, 768)));

    QWidget window;
    window.resize(1366, 768);
    window.show();
    PosDialogShell shell({QStringLiteral("Titre"), QString(), QStringLiteral("info"), QColor(), 680, std::nullopt, true}, &window);
    shell.fitToWindow();
    EXPECT_EQ(shell.width(), 680);
    EXPECT_FALSE(named(&shell, QStringLiteral("posDialogShellSubtitle"))->isVisibleTo(&shell));
    EXPECT_FALSE(named(&shell, QStringLiteral("posDialogShellFooter"))->isVisibleTo(&shell));
}

// Only the keyboard docked in the window the dialog is shown over takes height from it: the
// dialog's own keyboard (a child of that window as well) squeezed it to nothing before.
TEST(PosDialogShellSizing, OnlyTheWindowsDockedKeyboardTakesHeight)
{
    QWidget window;
    window.resize(1366, 768);
    PosDialogShell shell({QStringLiteral("Titre"), QString(), QStringLiteral("info"), QColor(), 680, std::nullopt, true}, &window);
    // The docked keyboard sits deeper in the window than the dialog's own.
    auto* dock = new QWidget(&window);
    dock->setGeometry(0, 468, 1366, 300);
    auto* docked = new QWidget(dock);
    docked->setObjectName(QStringLiteral("virtualKeyboardPanel"));
    docked->setGeometry(0, 0, 1366, 300);
    window.show();
    auto* own = new QWidget(&shell);
    own->setObjectName(QStringLiteral("virtualKeyboardPanel"));
    own->resize(680, 260);
    shell.show();
    own->show();
    ASSERT_TRUE(own->isVisible());
    EXPECT_EQ(shell.keyboardInset(), 300);
    docked->hide();
    EXPECT_EQ(shell.keyboardInset(), 0);
    shell.fitToWindow();
    EXPECT_EQ(shell.maximumHeight(), 736);
}

TEST(ArticleDiversRules, TheBuiltProductCarriesThePriceTheRateAndANegativeId)
{
    Product p = ArticleDiversDialog::buildProduct(QStringLiteral("  "), 100, 20, false, 1234567890123456LL);
    EXPECT_EQ(p.label, QStringLiteral("Article Divers"));
    EXPECT_NEAR(p.priceHt, 83.3333, 1e-9);
    EXPECT_EQ(p.vatRate, 20);
    EXPECT_EQ(p.isService, 1);
    EXPECT_GE(p.id, -999998);
    EXPECT_LE(p.id, -100000);
    p = ArticleDiversDialog::buildProduct(QStringLiteral("Retouche"), 12.5, 20, true, 1);
    EXPECT_EQ(p.vatRate, 0);
    EXPECT_NEAR(p.priceHt, 12.5, 1e-9); // the 20 % button highlighted on a store without VAT
    p = ArticleDiversDialog::buildProduct(QStringLiteral("Retouche"), 12.5, 0, false, 1);
    EXPECT_NEAR(p.priceHt, 12.5, 1e-9);
    EXPECT_EQ(ArticleDiversDialog::initialRate(false, 19.6), 20);
    EXPECT_EQ(ArticleDiversDialog::initialRate(false, 10), 10);
    EXPECT_EQ(ArticleDiversDialog::initialRate(true, 10), 0);
}

// A price the ticket would refuse is refused in the dialog, which stays open with it typed:
// closed on it, the ticket refused the line and the cashier was told nothing.
TEST(ArticleDiversRules, APriceTheTicketWouldRefuseKeepsTheDialogOpenAndSaysWhy)
{
    struct Case {
        QString typed;
        std::optional<double> price; // none: refused
    };
    const QList<Case> cases {
        { QStringLiteral("99999999999"), std::nullopt },
        { QStringLiteral("6111234567890"), std::nullopt }, // a barcode scanned into the price
        { QStringLiteral("1e10"), std::nullopt },
        { QStringLiteral("12,5"), 12.5 },
        { QStringLiteral("1000000000"), 1e9 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        ArticleDiversDialog dialog(nullptr);
        dialog.show();
        auto* price = dialog.findChild<QLineEdit*>(QStringLiteral("articleDiversPrice"));
        ASSERT_NE(price, nullptr);
        price->setText(c.typed);
        QTest::keyClick(price, Qt::Key_Return);
        if (!c.price) {
            EXPECT_TRUE(dialog.isVisible());
            EXPECT_FALSE(dialog.result().has_value());
            auto* error = dialog.findChild<QLabel*>(QStringLiteral("articleDiversError"));
            ASSERT_NE(error, nullptr);
            EXPECT_FALSE(error->isHidden());
            EXPECT_EQ(error->text(), QStringLiteral("Montant invalide : saisissez un montant d'au plus 1 000 000 000."));
            EXPECT_EQ(price->text(), c.typed);
        } else {
            EXPECT_FALSE(dialog.isVisible());
            ASSERT_TRUE(dialog.result().has_value());
            EXPECT_DOUBLE_EQ(dialog.result()->product.priceTtc, *c.price);
        }
    }
}
namespace {

// A theme installed as the till installs it, for a test that shows a dialog of its own; the
// application's look as it was afterwards.
struct InstalledTheme {
    explicit InstalledTheme(const AppThemeData& theme) { AppTheme::install(theme); }
    ~InstalledTheme()
    {
        qApp->setStyleSheet(sheet);
        QApplication::setPalette(palette);
    }
    QString sheet = qApp->styleSheet();
    QPalette palette = QApplication::palette();
};

} // namespace

TEST(UpdateDialogFlow, AMandatoryUpdateCannotBeLeftAndAFailedDownloadCanBeTriedAgain)
{
    const InstalledTheme theme(AppTheme::darkTheme());
    UpdateInfo info;
    info.version = QStringLiteral("2.4.0");
    info.title = QStringLiteral("Caisse plus rapide");
    info.changelog = {QStringLiteral("Scan plus rapide"), QStringLiteral("Nouveau tiroir-caisse")};
    info.mandatory = true;
    // A package this station could install, signed with the test's release key.
    const TestSigningKey key;
    info.linuxUrl = QStringLiteral("https://updates.example.ma/kavri-2.4.0.tar.gz");
    info.linuxSha256 = QString(64, u'a');
    info.linuxSignature = QString::fromLatin1(key.sign(UpdateSignature::packageMessage(*info.linuxSha256)).toBase64());
    UpdateServiceConfig config;
    config.publicKey = key.publicKey();
    // A service that holds no update: its download fails with its own message.
    UpdateService service(PlatformChannels::instance(), PreferenceStore::instance(), config);
    QWidget window;
    window.resize(1024, 768);
    window.show();
    UpdateDialog dialog(info, service, &window);
    dialog.show();
    EXPECT_FALSE(named(&dialog, QStringLiteral("updateClose"))->isVisible());
    EXPECT_FALSE(named(&dialog, QStringLiteral("updateLater"))->isVisible());
    dialog.reject();
    EXPECT_TRUE(dialog.isVisible());
    TestSupport::settleLayouts();
    // Two changes show whole, nothing to scroll.
    EXPECT_EQ(named<QScrollArea>(&dialog, QStringLiteral("updateChangelogCard"))->verticalScrollBar()->maximum(), 0);
    savePicture(&dialog, QStringLiteral("update_dialog_mandatory.png"));

    for (int attempt = 0; attempt < 2; ++attempt) {
        QTest::mouseClick(named<QPushButton>(&dialog, QStringLiteral("updateInstall")), Qt::LeftButton);
        ASSERT_TRUE(waitFor([&] { return !dialog.isInstalling(); }));
        EXPECT_TRUE(dialog.hasError());
        EXPECT_EQ(dialog.statusText(), QStringLiteral("Aucune mise à jour disponible."));
        EXPECT_TRUE(named(&dialog, QStringLiteral("updateError"))->isVisible());
        EXPECT_TRUE(named<QPushButton>(&dialog, QStringLiteral("updateInstall"))->isEnabled());
    }
}

// A long list of changes scrolls in its card on a small window: the dialog keeps to the window,
// its buttons in view.
TEST(UpdateDialogFlow, ALongListOfChangesScrollsAndLeavesTheButtonsInView)
{
    const InstalledTheme theme(AppTheme::darkTheme());
    UpdateInfo info;
    info.version = QStringLiteral("3.0.0");
    info.title = QStringLiteral("Grande mise à jour");
    for (int i = 1; i <= 40; ++i)
        info.changelog << QStringLiteral("Amélioration numéro %1 de l'écran de caisse, du paiement et des rapports de fin de journée").arg(i);
    UpdateService service(PlatformChannels::instance(), PreferenceStore::instance(), UpdateServiceConfig());
    QWidget window;
    window.resize(800, 600);
    window.show();
    UpdateDialog dialog(info, service, &window);
    dialog.show();
    TestSupport::settleLayouts();
    // As tall as the window leaves (not two thirds of the screen), and no taller.
    EXPECT_EQ(dialog.height(), 600 - 32);
    auto* install = named<QPushButton>(&dialog, QStringLiteral("updateInstall"));
    EXPECT_TRUE(dialog.rect().contains(QRect(install->mapTo(&dialog, QPoint()), install->size())));
    EXPECT_GE(install->height(), 48);
    auto* card = named<QScrollArea>(&dialog, QStringLiteral("updateChangelogCard"));
    EXPECT_GT(card->verticalScrollBar()->maximum(), 0);
    EXPECT_GE(card->height(), 120) << "the changes are squeezed to a sliver";
    savePicture(&dialog, QStringLiteral("update_dialog_long_changelog.png"));
}

// The main action is the blue button with its restart icon, "Plus tard" an outlined one; both
// keep room around their words, beside each other in a narrow dialog too.
TEST(UpdateDialogFlow, TheMainButtonIsBlueWithItsIconAndBothButtonsKeepTheirWords)
{
    UpdateInfo info;
    info.version = QStringLiteral("2.4.0");
    info.title = QStringLiteral("Nouvelle mise à jour disponible");
    info.changelog = {QStringLiteral("Tickets plus rapides")};
    UpdateService service(PlatformChannels::instance(), PreferenceStore::instance(), UpdateServiceConfig());
    for (const auto& [look, width] : {std::pair {AppTheme::darkTheme(), 1366}, std::pair {AppTheme::lightTheme(), 360}}) {
        const InstalledTheme theme(look);
        QWidget window;
        window.resize(width, 700);
        window.show();
        UpdateDialog dialog(info, service, &window);
        dialog.show();
        TestSupport::settleLayouts();
        auto* install = named<QPushButton>(&dialog, QStringLiteral("updateInstall"));
        auto* later = named<QPushButton>(&dialog, QStringLiteral("updateLater"));
        ASSERT_TRUE(install && later && later->isVisible());
        EXPECT_FALSE(install->icon().isNull()) << width;
        const QImage drawn = install->grab().toImage();
        // Blue, and deep enough for its white words.
        const QColor fill = drawn.pixelColor(12, drawn.height() / 2);
        EXPECT_TRUE(fill.hslHue() >= 200 && fill.hslHue() <= 240 && fill.lightness() < 150) << width << ' ' << fill.name().toStdString();
        for (QPushButton* button : {install, later}) {
            const int words = button->fontMetrics().horizontalAdvance(button->text()) + (button->icon().isNull() ? 0 : button->iconSize().width());
            EXPECT_GE(button->width() - words, 24) << width << ' ' << button->objectName().toStdString();
            EXPECT_TRUE(dialog.rect().contains(QRect(button->mapTo(&dialog, QPoint()), button->size()))) << width;
        }
        savePicture(&dialog, QStringLiteral("update_dialog_buttons_%1.png").arg(width));
    }
}

// A mandatory update whose package this station cannot take (none for Linux, no digest, a
// signature that does not verify) would fail at every try: it can be left, or the till would
// stay locked behind it.
TEST(UpdateDialogFlow, AMandatoryUpdateWithoutAnInstallablePackageCanBeLeft)
{
    const TestSigningKey key;
    const TestSigningKey other;
    UpdateServiceConfig config;
    config.publicKey = key.publicKey();
    UpdateService service(PlatformChannels::instance(), PreferenceStore::instance(), config);
    const QString digest(64, u'a');
    const auto signedBy = [&](const TestSigningKey& signer) {
        return QString::fromLatin1(signer.sign(UpdateSignature::packageMessage(digest)).toBase64());
    };
    struct Case {
        const char* name;
        std::optional<QString> url;
        std::optional<QString> sha256;
        std::optional<QString> signature;
    };
    const QString url = QStringLiteral("https://updates.example.ma/kavri-2.4.0.tar.gz");
    for (const Case& c : { Case {"no Linux package", std::nullopt, digest, signedBy(key)}, Case {"no digest", url, std::nullopt, signedBy(key)},
             Case {"signed by another key", url, digest, signedBy(other)} }) {
        SCOPED_TRACE(c.name);
        UpdateInfo info;
        info.version = QStringLiteral("2.4.0");
        info.mandatory = true;
        info.linuxUrl = c.url;
        info.linuxSha256 = c.sha256;
        info.linuxSignature = c.signature;
        QWidget window;
        window.resize(1024, 768);
        window.show();
        UpdateDialog dialog(info, service, &window);
        dialog.show();
        EXPECT_TRUE(named(&dialog, QStringLiteral("updateLater"))->isVisible());
        dialog.reject();
        EXPECT_FALSE(dialog.isVisible());
    }
}

// The drawer's ticket history and administration entries open the management window on its
// documents and on its articles.
TEST_F(SalesScreenTest, TheDrawersBackOfficeEntriesOpenTheManagementWindow)
{
    openShift();
    SalesScreen* screen = start(QSize(1366, 768), QStringLiteral("4826"));
    ASSERT_NE(screen, nullptr);
    const QList<std::pair<QString, int>> entries{{QStringLiteral("drawerSalesHistory"), 0}, {QStringLiteral("drawerManagement"), 1}};
    for (const auto& [entry, tab] : entries) {
        QTest::mouseClick(named<QToolButton>(screen, QStringLiteral("drawerButton")), Qt::LeftButton);
        QuillonDrawer* drawer = screen->drawer();
        ASSERT_TRUE(waitFor([&] { return drawer->isOpen(); }));
        int shown = -1;
        onModal<ManagementDialog>([&](ManagementDialog* window) {
            shown = window->selectedTab();
            window->reject();
        });
        QTest::mouseClick(named<QPushButton>(drawer, entry), Qt::LeftButton);
        ASSERT_TRUE(waitFor([&] { return shown >= 0 && QApplication::activeModalWidget() == nullptr; })) << entry.toStdString();
        EXPECT_EQ(shown, tab) << entry.toStdString();
    }
}

// "Règlements clients" opens the customer settlement.
TEST_F(SalesScreenTest, TheDrawersCustomerSettlementTileOpensTheSettlement)
{
    openShift();
    SalesScreen* screen = start(QSize(1366, 768), QStringLiteral("4826"));
    ASSERT_NE(screen, nullptr);
    QTest::mouseClick(named<QToolButton>(screen, QStringLiteral("drawerButton")), Qt::LeftButton);
    QuillonDrawer* drawer = screen->drawer();
    ASSERT_TRUE(waitFor([&] { return drawer->isOpen(); }));
    QTest::mouseClick(named<QPushButton>(drawer, QStringLiteral("drawerCredit")), Qt::LeftButton);
    CreditPaymentDialog* settlement = nullptr;
    ASSERT_TRUE(waitFor([&] { return (settlement = visibleWindow<CreditPaymentDialog>()) != nullptr; }));
    settlement->close();
}

// Every screen the sales screen and its drawer open is there from the start: a missing one
// answers "Écran non disponible sur ce poste." to a cashier who passed its supervisor check.
TEST(SalesScreenOpenersStanding, EveryOpenerIsSetFromTheStart)
{
    SalesScreenOpeners::reset();
    const SalesScreenOpeners& o = SalesScreenOpeners::current();
    const std::vector<std::pair<const char*, bool>> openers{{"refund", bool(o.refund)}, {"isRefundShowing", bool(o.isRefundShowing)},
        {"createProduct", bool(o.createProduct)}, {"pickVariant", bool(o.pickVariant)}, {"modifierSheet", bool(o.modifierSheet)},
        {"itemDetails", bool(o.itemDetails)}, {"receiptPreview", bool(o.receiptPreview)}, {"settings", bool(o.settings)},
        {"purchaseOrders", bool(o.purchaseOrders)}, {"autoPartsLookup", bool(o.autoPartsLookup)},
        {"autoPartsLookupFor", bool(o.autoPartsLookupFor)}, {"printQueue", bool(o.printQueue)},
        {"dispatchToKitchen", bool(o.dispatchToKitchen)}, {"management", bool(o.management)}, {"creditPayments", bool(o.creditPayments)},
        {"stockTransfer", bool(o.stockTransfer)}, {"connectedScreens", bool(o.connectedScreens)}, {"visualStudio", bool(o.visualStudio)}};
    for (const auto& [name, set] : openers)
        EXPECT_TRUE(set) << name;
}
