/*
 * Drives the back-office window over a fixture database and checks what its user would see. Tests
 * log in, write rows or settings, and open a ManagementDialog, whose ManagementContext loads the
 * data asynchronously and feeds the lists, the navigation badges and the error banner. Assertions
 * on loaded data therefore follow a wait: waitIdle polls the context, while signal spies count
 * finished loads. Gated tabs and the warehouse chip raise modal dialogs, so a test arms whenModal
 * before the action that raises one. One test without the fixture covers the metric strip and the
 * touch capsule.
 */
#include "test_support.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QPushButton>
#include <QSignalSpy>

#include "../widgets/cart_panel_fixture.h"
#include "core/platform/preference_store.h"
#include "core/database/people_store.h"
#include "core/database/sales_store.h"
#include "views/management/management_blocks.h"
#include "views/management/management_context.h"
#include "views/management/management_dialog.h"
#include "views/management/warehouse_management_dialog.h"
#include "views/management/management_header.h"
#include "views/management/management_nav.h"
#include "providers/keyboard_provider.h"
#include "views/widgets/eliding_label.h"
#include "views/widgets/product_grid_notice.h"
#include "views/widgets/virtual_keyboard.h"

namespace {

// Adds to the cart fixture the window under test and rows written straight to the database. Rows
// have to be in place before open() to be part of its first load.
class ManagementDialogTest : public CartViewTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first: the next line already uses the window.
        CartViewTest::SetUp();
        window->show();
    }

    // The window over the test window, shown as the drawer shows it, its first load done.
    std::unique_ptr<ManagementDialog> open(int tab = 0)
    {
        // Returned idle, so the spies a test attaches afterwards do not count the first load.
        auto dialog = std::make_unique<ManagementDialog>(tab, window.get());
        dialog->show();
        waitIdle(*dialog);
        return dialog;
    }

    static void waitIdle(ManagementDialog& dialog)
    {
        // qWaitFor keeps the event loop running, so the load can deliver its results. A load still
        // running after 15 seconds is recorded as a failure, but the calling test goes on.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !dialog.context().isLoadInFlight(); }, 15000));
    }

    void addSupplier(qint64 id, const QString& name)
    {
        Supplier s;
        s.id = id;
        s.name = name;
        db().people().upsertSuppliers({s});
    }

    void addCustomer(qint64 id, const QString& name)
    {
        Customer c;
        c.id = id;
        c.name = name;
        db().people().upsertCustomers({c});
    }

    // An operator holding exactly these report rights beside the cashier's.
    void loginWithReportRights(bool viewX, bool closeZ)
    {
        // Starts from the cashier's rights and overrides just the two flags, so a difference at
        // the gate can come only from them.
        PosPermissions rights = PosPermissions::cashier();
        rights.viewXReport = viewX;
        rights.closeZReport = closeZ;
        PosUser user = PosUser::withPin(0, QStringLiteral("Nadia"), std::nullopt, QStringLiteral("cashier"), QStringLiteral("3691"), true, rights);
        db().people().insertUser(user);
        // The user was written straight to the database, so the users are reloaded before the PIN
        // is tried.
        people.auth->reloadUsers();
        // ASSERT leaves this helper only; the calling test carries on after a failed login.
        ASSERT_TRUE(people.auth->loginWithPin(QStringLiteral("3691")));
    }
};

TEST_F(ManagementDialogTest, AFirstLoadOnAnEmptyDatabaseShowsTheTabAndZeroBadges)
{
    login(QStringLiteral("admin"), QStringLiteral("4826"));
    auto dialog = open(0);
    EXPECT_FALSE(dialog->isProgressShown());
    EXPECT_FALSE(dialog->isBannerShown());
    EXPECT_EQ(dialog->selectedTab(), 0);
    ASSERT_NE(dialog->tabWidget(0), nullptr);
    EXPECT_TRUE(dialog->tabWidget(0)->isVisible());
    const ManagementData& data = dialog->context().data();
    EXPECT_TRUE(data.sales.isEmpty());
    EXPECT_TRUE(data.suppliers.isEmpty());
    // Every tab, in the navigation's order, each with its count.
    QList<int> listed;
    // An entry's index is its identity, not its place: index 7 is listed third, between 1 and 2.
    for (const ManagementTabEntry& e : ManagementDialog::tabEntries())
        listed << e.index;
    EXPECT_EQ(listed, (QList<int>{0, 1, 7, 2, 6, 8, 3, 4, 5, 9, 10, 11, 12, 13, 14, 15, 16}));
    // An empty list still shows a zero, which tells it apart from the panels further down whose
    // badge stays blank.
    for (int index : {0, 2, 3, 4, 5, 6, 8})
        EXPECT_EQ(dialog->nav()->badgeText(index), QStringLiteral("0")) << index;
    // Products and categories are compared with the loaded sizes, which holds whatever rows the
    // fixture put there.
    EXPECT_EQ(dialog->nav()->badgeText(1), QString::number(data.products.size()));
    EXPECT_EQ(dialog->nav()->badgeText(7), QString::number(data.categories.size()));
    // The journal and the panels after it have no count of their own.
    for (int index : {9, 10, 13, 16})
        EXPECT_EQ(dialog->nav()->badgeText(index), QString()) << index;
    ASSERT_NE(dialog->nav()->entry(13), nullptr);
}

TEST_F(ManagementDialogTest, BothPhasesFillTheListsAndTheBadges)
{
    login(QStringLiteral("admin"), QStringLiteral("4826"));
    // Everything is written before the window opens, so its first load alone must bring it in.
    stored(501, QStringLiteral("Thé vert"), 12.5, 30);
    addCustomer(77, QStringLiteral("Atlas Café"));
    addSupplier(41, QStringLiteral("Centrale Laitière"));
    SaleOrder sale;
    sale.id = QStringLiteral("sale-1");
    sale.localRef = QStringLiteral("TK-0001");
    sale.totalTtc = 25;
    // At a rate of 20 %, 25 with tax is about 20.83 before tax and 4.17 of tax; deriving both from
    // 25 keeps their sum equal to the total.
    sale.totalHt = 25 / 1.2;
    sale.totalVat = 25 - 25 / 1.2;
    sale.cashAmount = 25;
    sale.createdAt = QDateTime::currentDateTime();
    ASSERT_TRUE(db().sales().insertSale(sale));
    auto dialog = open(1);
    const ManagementData& data = dialog->context().data();
    ASSERT_EQ(data.sales.size(), 1);
    EXPECT_EQ(data.sales.first().localRef, QStringLiteral("TK-0001"));
    EXPECT_EQ(data.suppliers.size(), 1);
    EXPECT_EQ(dialog->nav()->badgeText(0), QStringLiteral("1"));
    EXPECT_EQ(dialog->nav()->badgeText(2), QString::number(data.customers.size()));
    EXPECT_EQ(dialog->nav()->badgeText(6), QStringLiteral("1"));
    EXPECT_TRUE(std::any_of(data.products.begin(), data.products.end(), [](const Product& p) { return p.id == 501; }));
    // No customer is set on the sale, yet customer 77 has an entry among the financials.
    EXPECT_TRUE(data.customerFinancials.contains(77));
}

TEST_F(ManagementDialogTest, AFailingQueryKeepsItsListAndIsNamedUntilARetrySucceeds)
{
    login(QStringLiteral("admin"), QStringLiteral("4826"));
    addSupplier(41, QStringLiteral("Centrale Laitière"));
    addCustomer(77, QStringLiteral("Atlas Café"));
    auto dialog = open(6);
    ASSERT_EQ(dialog->context().data().suppliers.size(), 1);

    // The suppliers' table gone: that one query fails, the others are applied.
    db().writer()->execute(QStringLiteral("ALTER TABLE suppliers RENAME TO suppliers_away"));
    // Added after the supplier table went away, so the same reload has something new to apply:
    // customers grow from 1 to 2 while suppliers stay at 1.
    addCustomer(78, QStringLiteral("Riad Zitoun"));
    dialog->context().loadData(true);
    waitIdle(*dialog);
    // The earlier supplier list stays in place instead of being emptied, and the badge agrees with
    // the kept list.
    EXPECT_EQ(dialog->context().data().suppliers.size(), 1);
    EXPECT_EQ(dialog->nav()->badgeText(6), QStringLiteral("1"));
    EXPECT_EQ(dialog->context().data().customers.size(), 2);
    EXPECT_TRUE(dialog->isBannerShown());
    // Only the two ends of the text are fixed; what stands between them, after the name of the
    // list, is left open.
    EXPECT_TRUE(dialog->bannerText().startsWith(QStringLiteral("Certaines données n'ont pas pu être chargées (Fournisseurs: ")))
        << dialog->bannerText().toStdString();
    EXPECT_TRUE(dialog->bannerText().endsWith(u')'));
    CartViewTest::picture(dialog.get(), QStringLiteral("management_error_banner"));

    // A retry while it still fails keeps the banner; once the table is back it goes.
    QSignalSpy finished(&dialog->context(), &ManagementContext::loadFinished);
    // The spy was attached after the failed reload, so a count of 1 means this retry has finished,
    // and 2 the next one.
    QTest::mouseClick(dialog->retryButton(), Qt::LeftButton);
    KAVRI_WAIT_EQ(finished.count(), 1, 15000);
    EXPECT_TRUE(dialog->isBannerShown());
    db().writer()->execute(QStringLiteral("ALTER TABLE suppliers_away RENAME TO suppliers"));
    // Needs the table under its own name again. The second supplier tells a fresh list from the
    // kept one, as both would otherwise hold one row.
    addSupplier(42, QStringLiteral("Sidi Ali"));
    QTest::mouseClick(dialog->retryButton(), Qt::LeftButton);
    KAVRI_WAIT_EQ(finished.count(), 2, 15000);
    EXPECT_FALSE(dialog->isBannerShown());
    EXPECT_EQ(dialog->context().data().suppliers.size(), 2);
    EXPECT_EQ(dialog->nav()->badgeText(6), QStringLiteral("2"));
}

TEST_F(ManagementDialogTest, StockNotificationsDuringALoadFoldIntoOneSilentReload)
{
    login(QStringLiteral("admin"), QStringLiteral("4826"));
    auto dialog = open(1);
    ManagementContext& context = dialog->context();
    QSignalSpy finished(&context, &ManagementContext::loadFinished);
    // Stays at zero through both loads below, which is what makes them silent.
    QSignalSpy loading(&context, &ManagementContext::loadingChanged);
    context.loadData(true);
    // The notifications have to arrive while this load runs; otherwise there would be nothing to
    // fold them into.
    ASSERT_TRUE(context.isLoadInFlight());
    // Three notifications must cost one extra load: the count reaches 2, the load already running
    // and a single follow-up, not 4.
    for (int i = 0; i < 3; ++i)
        emit db().onStockUpdated();
    KAVRI_WAIT_EQ(finished.count(), 2, 15000);
    // The follow-up starts right after the signal of the first: none after the second.
    EXPECT_FALSE(context.isLoadInFlight());
    EXPECT_EQ(loading.count(), 0);
    EXPECT_FALSE(dialog->isProgressShown());

    // A notification once the window has closed starts nothing.
    dialog->reject();
    // reject() closes the window but the unique_ptr still owns it, so the context reference stays
    // valid here.
    emit db().onStockUpdated();
    EXPECT_FALSE(context.isLoadInFlight());
}

TEST_F(ManagementDialogTest, TheReportsGateAsksOnceAndARefusalKeepsTheTab)
{
    login(QStringLiteral("cashier"));
    addManager();
    auto dialog = open(0);
    bool asked = false;
    // The empty handler types no PIN, so approval is never given. The hook is armed first because
    // the question is asked, and over, by the time selectTab returns.
    whenModal<SupervisorAuthDialog>([](SupervisorAuthDialog*) {}, &asked);
    dialog->selectTab(4);
    EXPECT_TRUE(asked);
    EXPECT_EQ(dialog->selectedTab(), 0);
    // A refusal leaves the unlock flag down as well as the tab unchanged.
    EXPECT_FALSE(dialog->context().costAndProfitUnlocked());

    // The handler only types the PIN; the tab switch and the unlock both follow from it.
    whenModal<SupervisorAuthDialog>([](SupervisorAuthDialog* d) { QTest::keyClicks(d, QStringLiteral("4815")); }, &asked);
    dialog->selectTab(4);
    EXPECT_TRUE(asked);
    EXPECT_EQ(dialog->selectedTab(), 4);
    EXPECT_TRUE(dialog->context().costAndProfitUnlocked());

    // Unlocked for the life of the window: back and forth asks nothing.
    dialog->selectTab(0);
    // The flag is still true from the step before, so the last check relies on whenModal clearing
    // it when armed.
    whenModal<SupervisorAuthDialog>([](SupervisorAuthDialog*) {}, &asked);
    dialog->selectTab(4);
    EXPECT_EQ(dialog->selectedTab(), 4);
    // Pending events run first, so that a question still on its way would not be missed.
    TestSupport::flushPostedEvents();
    EXPECT_FALSE(asked);
}

TEST_F(ManagementDialogTest, TheSessionsGateLetsEitherReportRightThrough)
{
    struct Case {
        bool viewX;
        bool closeZ;
        bool asks;
    };
    // Closing alone passes, viewing alone passes, and only the user with neither right is asked.
    for (const Case& c : {Case{false, true, false}, Case{true, false, false}, Case{false, false, true}}) {
        SCOPED_TRACE(testing::Message() << "viewX " << c.viewX << " closeZ " << c.closeZ);
        // Each round starts without users, since every round's user has the same PIN and the login
        // must find the one with this round's rights.
        people.auth->logout();
        db().writer()->execute(QStringLiteral("DELETE FROM users"));
        loginWithReportRights(c.viewX, c.closeZ);
        // A new window each time, so no round inherits what an earlier one unlocked.
        auto dialog = open(0);
        bool asked = false;
        whenModal<SupervisorAuthDialog>([](SupervisorAuthDialog*) {}, &asked);
        dialog->selectTab(3);
        TestSupport::flushPostedEvents();
        EXPECT_EQ(asked, c.asks);
        // A refused user stays on tab 0, where the window opened.
        EXPECT_EQ(dialog->selectedTab(), c.asks ? 0 : 3);
        EXPECT_EQ(dialog->context().sessionsUnlocked(), !c.asks);
    }
}

TEST_F(ManagementDialogTest, TheWarehouseChipIsGatedThenOpensTheWarehouses)
{
    login(QStringLiteral("cashier"));
    auto dialog = open(1);
    bool asked = false;
    bool opened = false;
    // Nobody approves, so the click ends at the gate, and the refusal puts no notice on the
    // window.
    whenModal<SupervisorAuthDialog>([](SupervisorAuthDialog*) {}, &asked);
    QTest::mouseClick(dialog->header()->warehouseChip(), Qt::LeftButton);
    EXPECT_TRUE(asked);
    EXPECT_EQ(FloatingNotice::current(dialog.get()), nullptr);

    // The operator changes while the same window stays open: the right is checked at the click,
    // not when the window was built.
    login(QStringLiteral("admin"), QStringLiteral("4826"));
    // The handler has to close the warehouse window, or the click that opened it would not return.
    whenModal<WarehouseManagementDialog>([](WarehouseManagementDialog* shown) { shown->reject(); }, &opened);
    QTest::mouseClick(dialog->header()->warehouseChip(), Qt::LeftButton);
    EXPECT_TRUE(opened);
    EXPECT_EQ(FloatingNotice::current(dialog.get()), nullptr);
}

TEST_F(ManagementDialogTest, TheWarehouseLabelFollowsTheSettings)
{
    login(QStringLiteral("admin"), QStringLiteral("4826"));
    auto dialog = open(1);
    // The steps climb from the lowest-ranked source to the highest: default id, Dolibarr id,
    // company name, chosen warehouse name. Each save adds a source above the earlier ones, and the
    // label has to switch to it without the window being reopened.
    save([](SettingsUpdate& u) {
        u.companyName = QString();
        u.selectedWarehouseName = QString();
        u.dolibarrWarehouseId = 0;
        u.defaultWarehouseId = 3;
    });
    EXPECT_EQ(dialog->header()->warehouseText(), QStringLiteral("Entrepôt #3"));
    save([](SettingsUpdate& u) { u.dolibarrWarehouseId = 12; });
    EXPECT_EQ(dialog->header()->warehouseText(), QStringLiteral("Entrepôt #12"));
    save([](SettingsUpdate& u) { u.companyName = QStringLiteral("Épicerie Atlas"); });
    EXPECT_EQ(dialog->header()->warehouseText(), QStringLiteral("Épicerie Atlas"));
    save([](SettingsUpdate& u) { u.selectedWarehouseName = QStringLiteral("Dépôt Nord"); });
    EXPECT_EQ(dialog->header()->warehouseText(), QStringLiteral("Dépôt Nord"));
    // With both names cleared and both ids at 0, which counts as no warehouse, the fixed local
    // name is left.
    save([](SettingsUpdate& u) {
        u.companyName = QString();
        u.selectedWarehouseName = QString();
        u.dolibarrWarehouseId = 0;
        u.defaultWarehouseId = 0;
    });
    EXPECT_EQ(dialog->header()->warehouseText(), QStringLiteral("Magasin Principal (Local)"));
}

TEST_F(ManagementDialogTest, TheManualRefreshWithoutTheErpIsOneSilentReload)
{
    login(QStringLiteral("admin"), QStringLiteral("4826"));
    auto dialog = open(0);
    QSignalSpy finished(&dialog->context(), &ManagementContext::loadFinished);
    QSignalSpy loading(&dialog->context(), &ManagementContext::loadingChanged);
    QSignalSpy refreshed(dialog.get(), &ManagementDialog::manualRefreshFinished);
    QTest::mouseClick(dialog->header()->refreshButton(), Qt::LeftButton);
    // Waiting for the end of the whole refresh lets the next check be exact: one reload and no
    // second.
    KAVRI_WAIT_EQ(refreshed.count(), 1, 15000);
    EXPECT_EQ(finished.count(), 1);
    EXPECT_EQ(loading.count(), 0);
    EXPECT_FALSE(dialog->isErpSyncing());
    // isHidden() asks about the pill itself, while isVisible() would also depend on its parents.
    EXPECT_TRUE(dialog->header()->syncPill()->isHidden());
    EXPECT_TRUE(dialog->header()->refreshButton()->isEnabled());
}

TEST_F(ManagementDialogTest, TheManualRefreshWithTheErpPullsThenReloadsAgain)
{
    login(QStringLiteral("admin"), QStringLiteral("4826"));
    // An ERP address where nothing listens: the pull fails and is given up quietly.
    save([](SettingsUpdate& u) {
        u.dolibarrUrl = QStringLiteral("http://127.0.0.1:9");
        u.dolibarrApiKey = QStringLiteral("cle-de-test");
    });
    // With the ERP not enabled, the test would merely repeat the refresh without it.
    ASSERT_TRUE(settings->isDolibarrEnabled());
    auto dialog = open(0);
    QSignalSpy finished(&dialog->context(), &ManagementContext::loadFinished);
    QSignalSpy refreshed(dialog.get(), &ManagementDialog::manualRefreshFinished);
    QTest::mouseClick(dialog->header()->refreshButton(), Qt::LeftButton);
    // Allows twice the usual time, since the connection attempt has to fail first.
    KAVRI_WAIT_EQ(refreshed.count(), 1, 30000);
    // A reload may still be running when the refresh reports its end.
    waitIdle(*dialog);
    // One reload for the refresh itself and one after the pull, even a failed one. The bound is
    // open upwards, so a further reload does no harm.
    EXPECT_GE(finished.count(), 2);
    EXPECT_FALSE(dialog->isErpSyncing());
    EXPECT_TRUE(dialog->header()->syncPill()->isHidden());
    EXPECT_TRUE(dialog->header()->refreshButton()->isEnabled());
}

TEST_F(ManagementDialogTest, TheWindowFitsTheScreenWidth)
{
    struct Case {
        int screen;
        int window;
        bool column;
        int columnWidth;
        bool narrowHeader;
    };
    login(QStringLiteral("admin"), QStringLiteral("4826"));
    // Widths of 1000 and 700 lose 16 pixels, 500 loses 12. The navigation becomes a strip
    // somewhere between 1000 and 700 and the header narrows between 700 and 500, so the middle
    // case pairs a strip with a full header.
    for (const Case& c : {Case{1000, 984, true, 228, false}, Case{700, 684, false, 0, false}, Case{500, 488, false, 0, true}}) {
        SCOPED_TRACE(c.screen);
        // Resized before the dialog opens, as the dialog takes its size from this window.
        window->resize(c.screen, 800);
        auto dialog = open(0);
        EXPECT_EQ(dialog->width(), c.window);
        EXPECT_EQ(dialog->nav()->isCompact(), !c.column);
        // The column width of 0 in the compact cases is never compared; there the strip's height
        // counts instead.
        if (c.column) {
            EXPECT_EQ(dialog->nav()->width(), c.columnWidth);
        } else {
            EXPECT_EQ(dialog->nav()->height(), ManagementNav::kStripHeight);
        }
        EXPECT_EQ(dialog->header()->isNarrow(), c.narrowHeader);
        // The warehouse shows in one place at a time: under the title when narrow, as a chip
        // otherwise.
        EXPECT_EQ(dialog->header()->warehouseUnderTitle()->isVisible(), c.narrowHeader);
        EXPECT_EQ(dialog->header()->warehouseChip()->isVisible(), !c.narrowHeader);
        EXPECT_EQ(dialog->header()->refreshButton()->width(), c.narrowHeader ? 44 : 48);
    }

    // A large screen keeps margins and the caps; a low one gets the low header.
    const ManagementDialog::Layout wide = ManagementDialog::layoutFor(QSize(1920, 1080));
    // With the shares of the next case, 94 % by 90 %, this would be about 1804 by 972; the caps
    // hold it at 1560 by 960.
    EXPECT_EQ(wide.window, QSize(1560, 960));
    EXPECT_EQ(wide.columnWidth, 254);
    const ManagementDialog::Layout desk = ManagementDialog::layoutFor(QSize(1280, 900));
    // 1280 × 0.94 is 1203.2 and 900 × 0.9 is 810, both under the caps.
    EXPECT_EQ(desk.window, QSize(1203, 810));
    EXPECT_EQ(desk.columnWidth, 254);
    const ManagementDialog::Layout low = ManagementDialog::layoutFor(QSize(800, 430), 0);
    // Here fixed margins apply rather than shares: 800 − 16 = 784 and 430 − 12 = 418.
    EXPECT_EQ(low.window, QSize(784, 418));
    EXPECT_TRUE(low.lowHeader);
    // The second argument is height taken away first: 900 − 300 = 600, less a margin of 16, gives
    // 584.
    EXPECT_EQ(ManagementDialog::layoutFor(QSize(800, 900), 300).window.height(), 584);
}

TEST_F(ManagementDialogTest, TheKeyboardHasAPanelOnLargeWindowsAndLetsGoOfTheFieldsOnClose)
{
    login(QStringLiteral("admin"), QStringLiteral("4826"));
    VirtualKeyboardProvider keyboard(PreferenceStore::instance());
    // Provided on the test window before any dialog opens, so the dialogs opened over it can find
    // it.
    VirtualKeyboardProvider::provide(window.get(), &keyboard);
    window->resize(500, 800);
    // This dialog is a temporary, gone before the window is enlarged for the next one.
    EXPECT_EQ(open(1)->findChild<VirtualKeyboard*>(QStringLiteral("managementKeyboardPanel")), nullptr);

    window->resize(1280, 800);
    auto dialog = open(1);
    EXPECT_NE(dialog->findChild<VirtualKeyboard*>(QStringLiteral("managementKeyboardPanel")), nullptr);
    auto* field = new QLineEdit(dialog->tabWidget(1));
    field->show();
    QString typed;
    // textEdited fires for edits made as a user makes them and not for setText, so it shows that
    // the keys count as typing.
    QObject::connect(field, &QLineEdit::textEdited, field, [&typed](const QString& text) { typed = text; });
    // Attaching is enough to make the field the active one, without a tap; true asks for the
    // numeric keys.
    ManagementBlocks::attachKeyboard(field, QStringLiteral("Quantité"), true);
    EXPECT_EQ(keyboard.activeController(), field);
    EXPECT_TRUE(keyboard.isVisible());
    EXPECT_TRUE(keyboard.isNumeric());
    EXPECT_EQ(keyboard.hint(), QStringLiteral("Quantité"));
    keyboard.insert(QStringLiteral("7"));
    EXPECT_EQ(typed, QStringLiteral("7"));

    dialog->reject();
    // The field may be released a little after the close, hence the wait.
    KAVRI_WAIT_TRUE(keyboard.activeController() == nullptr, 3000);
    EXPECT_FALSE(keyboard.isVisible());
    // The order matters: the dialog goes while the keyboard is still provided, then the window
    // lets go of the keyboard, a local that dies with this test body while the window lives on.
    dialog.reset();
    VirtualKeyboardProvider::provide(window.get(), nullptr);
}

TEST(ManagementBlocksTest, TheMetricStripAndTheTouchCapsule)
{
    // The host owns the strip and the capsule through Qt's parent links, so nothing is deleted by
    // hand.
    QWidget host;
    host.resize(600, 120);
    auto* column = new QVBoxLayout(&host);
    QWidget* strip = ManagementBlocks::buildMetricStrip({{QStringLiteral("CA TTC"), QStringLiteral("12 480,00 DH"), QString(), std::nullopt},
                                                         {QStringLiteral("Marge"), QStringLiteral("3 120,00 DH"), QStringLiteral("25 %"), QColor(Qt::darkGreen)},
                                                         {QStringLiteral("Tickets"), QStringLiteral("148"), QString(), std::nullopt}},
                                                        &host);
    column->addWidget(strip);
    host.show();
    // The widths compared below mean nothing until the layout has run.
    TestSupport::settleLayouts();
    const QList<QWidget*> cells = {strip->findChild<QWidget*>(QStringLiteral("metricCell0")), strip->findChild<QWidget*>(QStringLiteral("metricCell1")),
                                   strip->findChild<QWidget*>(QStringLiteral("metricCell2"))};
    for (QWidget* cell : cells)
        ASSERT_NE(cell, nullptr);
    // Equal widths whatever the texts, a divider between each two, a subtitle only where given.
    EXPECT_LE(std::abs(cells[0]->width() - cells[1]->width()), 1);
    // What the dividers leave of the width need not split evenly into three, hence the one pixel
    // of tolerance.
    EXPECT_LE(std::abs(cells[1]->width() - cells[2]->width()), 1);
    EXPECT_EQ(strip->findChildren<QFrame*>(QStringLiteral("metricDivider")).size(), 2);
    EXPECT_EQ(cells[0]->findChild<QLabel*>(QStringLiteral("metricSubtitle")), nullptr);
    ASSERT_NE(cells[1]->findChild<QLabel*>(QStringLiteral("metricSubtitle")), nullptr);
    EXPECT_EQ(cells[1]->findChild<QLabel*>(QStringLiteral("metricValue"))->text(), QStringLiteral("3 120,00 DH"));
    // Saving a picture does not create its folder.
    QDir().mkpath(TestSupport::outputDir());
    host.grab().save(QDir(TestSupport::outputDir()).filePath(QStringLiteral("management_metric_strip.png")));

    int taps = 0;
    QPushButton* capsule = ManagementBlocks::buildTouchCapsule(QColor(Qt::red), QStringLiteral("delete"), [&taps] { ++taps; },
                                                               QStringLiteral("Supprimer"), &host);
    EXPECT_EQ(capsule->size(), QSize(44, 44));
    EXPECT_EQ(capsule->toolTip(), QStringLiteral("Supprimer"));
    // A child added to a parent already on screen stays hidden until it is shown.
    capsule->show();
    QTest::mouseClick(capsule, Qt::LeftButton);
    EXPECT_EQ(taps, 1);
}

TEST_F(ManagementDialogTest, PicturesOfTheWindowWideAndNarrow)
{
    login(QStringLiteral("admin"), QStringLiteral("4826"));
    stored(501, QStringLiteral("Thé vert à la menthe"), 12.5, 30);
    stored(502, QStringLiteral("Huile d'olive extra vierge 1 L"), 89, 4);
    addCustomer(77, QStringLiteral("Atlas Café"));
    addCustomer(78, QStringLiteral("Riad Zitoun"));
    addSupplier(41, QStringLiteral("Centrale Laitière"));
    save([](SettingsUpdate& u) { u.selectedWarehouseName = QStringLiteral("Dépôt Central Casablanca"); });
    window->resize(1280, 800);
    {
        // Each block's dialog is gone before the window is resized, so the next one opens at the
        // new width.
        auto dialog = open(1);
        // A column label too long for the 228-wide column ends in an ellipsis, never cut mid-letter.
        int shortened = 0;
        for (ElidingLabel* label : dialog->nav()->findChildren<ElidingLabel*>()) {
            if (!label->objectName().startsWith(QStringLiteral("navLabel_")))
                continue;
            const QString shown = label->shownText();
            // Measured on the text actually drawn, which may fill the label but not exceed it.
            EXPECT_LE(label->fontMetrics().horizontalAdvance(shown), label->contentsRect().width()) << shown.toStdString();
            // The full text stays within reach as the tooltip of the entry around the label,
            // whether or not the label was shortened.
            EXPECT_EQ(label->parentWidget()->toolTip(), label->text());
            if (shown != label->text()) {
                EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
                ++shortened;
            }
        }
        // Keeps the loop from passing when no label was found or none had to be shortened.
        EXPECT_GT(shortened, 0); // "Mouvements de stock" does not fit
        CartViewTest::picture(dialog.get(), QStringLiteral("management_wide_articles"));
        dialog->selectTab(0);
        CartViewTest::picture(dialog.get(), QStringLiteral("management_wide_documents"));
    }
    window->resize(500, 800);
    {
        auto dialog = open(2);
        CartViewTest::picture(dialog.get(), QStringLiteral("management_narrow_customers"));
        dialog->selectTab(6);
        CartViewTest::picture(dialog.get(), QStringLiteral("management_narrow_suppliers"));
    }
}

} // namespace
