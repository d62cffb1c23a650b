/*
 * Checks the panel that lists lots by expiry date, from the pure status rules up to clicks on its
 * chips, cards and add button. Tests put articles and lots in the store, open the panel, wait for
 * its first load, then compare the shown lot numbers and the counters. Changing the filter, a
 * stock notification or a saved lot starts a new asynchronous read, which the tests await through
 * the loaded signal, whereas the search box narrows the list at once. Dialogs opened from the
 * panel are modal, so their handlers are registered before the click that opens them.
 */
#include "test_support.h"

#include <QComboBox>
#include <QFutureWatcher>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QSignalSpy>

#include <tuple>

#include "management_tab_fixture.h"
#include "reading_order.h"
#include "config/app_theme.h"
#include "core/database/catalog_store.h"
#include "views/management/add_product_lot_dialog.h"
#include "views/management/lots_expiry_panel.h"
#include "views/management/lots_expiry_rules.h"

namespace {

// Midnight of the day that many days from today; a negative count gives a past date, so -3 is a
// lot that expired three days ago.
QDateTime inDays(int days)
{
    return QDateTime(QDate::currentDate().addDays(days), QTime(0, 0));
}

// The rows sit on both sides of each limit: below 0 is expired, 0 is still red but reads as today,
// 1 to 7 is orange, 8 to 30 yellow, and 31 onward green. Day 7 belongs to "< 7j" and day 30 to "<
// 30j", so the limits are inclusive despite the sign in the badge. An expired lot shows its days
// without the minus: -3 gives "3j".
TEST(LotsExpiryRulesTest, StatusByDaysLeft)
{
    using LotsExpiryRules::Tone;
    struct Case {
        int days;
        Tone tone;
        const char* badge;
        const char* icon;
    };
    const Case cases[] = {
        { -3, Tone::red, "Expiré (3j)", "error" },     { 0, Tone::red, "Expire aujourd'hui", "warning" },
        { 1, Tone::orange, "< 7j (1j)", "warning" },   { 7, Tone::orange, "< 7j (7j)", "warning" },
        { 8, Tone::yellow, "< 30j (8j)", "schedule" }, { 30, Tone::yellow, "< 30j (30j)", "schedule" },
        { 31, Tone::green, "31j restants", "check_circle" },
    };
    for (const Case& c : cases) {
        const LotsExpiryRules::Status status = LotsExpiryRules::statusOf(c.days);
        EXPECT_EQ(status.tone, c.tone) << c.days;
        EXPECT_EQ(status.badge, QString::fromUtf8(c.badge));
        EXPECT_EQ(status.icon, QString::fromUtf8(c.icon));
    }
    // -1 sets the limit at yesterday, which keeps a lot expiring today out of the expired filter.
    // A key that is not recognised falls back to the widest window, 36500 days, instead of
    // failing.
    EXPECT_EQ(LotsExpiryRules::withinDaysForFilter(QStringLiteral("expired")), -1);
    EXPECT_EQ(LotsExpiryRules::withinDaysForFilter(QStringLiteral("7d")), 7);
    EXPECT_EQ(LotsExpiryRules::withinDaysForFilter(QStringLiteral("30d")), 30);
    EXPECT_EQ(LotsExpiryRules::withinDaysForFilter(QStringLiteral("other")), 36500);
}

class LotsExpiryPanelTest : public ManagementTabTest<LotsAndExpiryPanel> {
protected:
    void SetUp() override
    {
        ManagementTabTest<LotsAndExpiryPanel>::SetUp();
        // The catalogue starts empty, which the test of the disabled add button relies on; other
        // tests call seed() first.
        db().writer()->execute(QStringLiteral("DELETE FROM products"), {});
    }

    // Stores a lot and returns its id. The article is not checked for existence, which lets seed()
    // attach a lot to the unknown article 999.
    qint64 lotOf(qint64 productId, const QString& number, int days, double qty, double cost = 4.5)
    {
        ProductLot lot;
        lot.product_id = productId;
        lot.lot_number = number;
        lot.expiry_date = inDays(days);
        lot.qty_remaining = qty;
        lot.cost_ht = cost;
        lot.created_at = QDateTime::currentDateTime();
        return db().catalog().upsertProductLot(lot);
    }

    // One lot per expiry window, plus two special ones: LOT-E-EMPTY has a quantity of 0 and
    // LOT-GONE belongs to no stored article. Changing a day count or quantity here shifts the
    // counters and lists expected in several tests.
    void seed()
    {
        stored(1, QStringLiteral("Yaourt nature"), 3.5, 40);
        stored(2, QStringLiteral("Lait demi-écrémé 1L"), 9, 24);
        lotOf(1, QStringLiteral("LOT-A-EXP"), -3, 12);
        lotOf(2, QStringLiteral("LOT-B-TODAY"), 0, 2.5);
        lotOf(1, QStringLiteral("LOT-C-8"), 8, 30, 1234.5);
        lotOf(2, QStringLiteral("LOT-D-31"), 31, 6);
        lotOf(1, QStringLiteral("LOT-E-EMPTY"), 2, 0);
        lotOf(999, QStringLiteral("LOT-GONE"), 5, 3);
    }

    // Seed before calling this: the first load reads what is stored at that time, and later
    // additions need a reload. The default width gives the wide layout; the compact test passes
    // 520.
    void openLoaded(int width = 1100, int height = 760)
    {
        open(width, height);
        ASSERT_TRUE(QTest::qWaitFor([this] { return !tab->isLoading(); }, 10000));
        TestSupport::settleLayouts();
    }

    // Pass a chip other than the selected one, since clicking the selected one starts no read and
    // the wait would time out. The spy exists before the click so that it is already listening
    // when the read ends.
    void choose(const QString& key)
    {
        QSignalSpy loaded(tab, &LotsAndExpiryPanel::loaded);
        QTest::mouseClick(named<QPushButton>(tab, QStringLiteral("lots_filter_") + key), Qt::LeftButton);
        ASSERT_TRUE(loaded.wait(10000));
    }

    // Keeps the order of the panel, so comparing the result checks the sorting by expiry date as
    // well as the filter.
    QStringList shownNumbers() const
    {
        QStringList numbers;
        for (const ProductLot& lot : tab->shownLots())
            numbers << lot.lot_number;
        return numbers;
    }
};

} // namespace

TEST_F(LotsExpiryPanelTest, CountersAndFiltersFollowTheExpiryWindows)
{
    seed();
    openLoaded();
    EXPECT_EQ(tab->objectName(), QStringLiteral("lots_and_expiry_panel"));
    // The empty lot is in no list and no counter; the lot of a deleted article is.
    EXPECT_EQ(tab->counterOf(QStringLiteral("all")), 5);
    // The windows are cumulative, not separate. The expired one holds just the lot at -3 days; 7d
    // adds those at 0 and 5 days, making 3; 30d adds the one at 8 days, making 4. The lot at 31
    // days counts under all alone.
    EXPECT_EQ(tab->counterOf(QStringLiteral("expired")), 1);
    EXPECT_EQ(tab->counterOf(QStringLiteral("7d")), 3);
    EXPECT_EQ(tab->counterOf(QStringLiteral("30d")), 4);
    EXPECT_EQ(shownNumbers(), (QStringList { "LOT-A-EXP", "LOT-B-TODAY", "LOT-GONE", "LOT-C-8", "LOT-D-31" }));
    picture(tab, QStringLiteral("lots_panel_all"));

    choose(QStringLiteral("expired"));
    EXPECT_EQ(shownNumbers(), QStringList { "LOT-A-EXP" });
    picture(tab, QStringLiteral("lots_panel_expired_filter"));
    choose(QStringLiteral("7d"));
    EXPECT_EQ(shownNumbers(), (QStringList { "LOT-A-EXP", "LOT-B-TODAY", "LOT-GONE" }));
    choose(QStringLiteral("30d"));
    EXPECT_EQ(shownNumbers(), (QStringList { "LOT-A-EXP", "LOT-B-TODAY", "LOT-GONE", "LOT-C-8" }));
    // The 30d filter is on and four lots are shown, yet this counter stays at 5: counters describe
    // the whole stock, not the current list.
    EXPECT_EQ(tab->counterOf(QStringLiteral("all")), 5);

    // The chip already selected starts no read (a read owns a watcher from its start).
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Finished watchers are removed by deferred deletion, which was run just above. Starting from
    // none, a watcher found after the click could only come from a new read.
    ASSERT_TRUE(tab->findChildren<QFutureWatcherBase*>().isEmpty());
    QTest::mouseClick(named<QPushButton>(tab, QStringLiteral("lots_filter_30d")), Qt::LeftButton);
    EXPECT_TRUE(tab->findChildren<QFutureWatcherBase*>().isEmpty());
}

TEST_F(LotsExpiryPanelTest, SearchByLotNumberLabelOrRef)
{
    seed();
    openLoaded();
    auto* search = named<QLineEdit>(tab, QStringLiteral("lotsSearch"));
    ASSERT_NE(search, nullptr);
    EXPECT_EQ(search->placeholderText(), QStringLiteral("Filtrer par produit ou N° de lot..."));
    struct Case {
        const char* query;
        QStringList numbers;
    };
    // Spaces around the query are dropped, so a blank one filters nothing. "YAOURT" finds two lots
    // although article 1 has three, because the third is empty and never listed.
    const QList<Case> cases {
        { "   ", { "LOT-A-EXP", "LOT-B-TODAY", "LOT-GONE", "LOT-C-8", "LOT-D-31" } },
        { "r2", { "LOT-B-TODAY", "LOT-D-31" } },      // part of a ref
        { "YAOURT", { "LOT-A-EXP", "LOT-C-8" } },     // label, any case
        { "gone", { "LOT-GONE" } },                   // by lot number only for an unknown article
        { "article", {} },                            // not by the stand-in title
        { " c-8 ", { "LOT-C-8" } },
    };
    for (const Case& c : cases) {
        // No wait is needed after setText: the list is filtered from the lots already loaded, and
        // the result can be read on the next line.
        search->setText(QString::fromUtf8(c.query));
        EXPECT_EQ(shownNumbers(), c.numbers) << c.query;
        // The counters ignore the search.
        EXPECT_EQ(tab->counterOf(QStringLiteral("all")), 5);
    }
    EXPECT_TRUE(tab->isEmptyShown() == false);
    search->setText(QStringLiteral("zzz"));
    EXPECT_TRUE(tab->isEmptyShown());
    picture(tab, QStringLiteral("lots_panel_search_empty"));
    search->clear();
    EXPECT_EQ(tab->shownLots().size(), 5);
}

TEST_F(LotsExpiryPanelTest, AStockNotificationReloadsAndTheEmptyCatalogueDisablesAdding)
{
    openLoaded();
    EXPECT_TRUE(tab->isEmptyShown());
    EXPECT_FALSE(named<QPushButton>(tab, QStringLiteral("btn_add_product_lot"))->isEnabled());
    picture(tab, QStringLiteral("lots_panel_empty_catalogue"));

    // Both rows are written while the panel is open, and the notification below must make it read
    // articles and lots again: the new lot appears and the add button becomes enabled.
    stored(1, QStringLiteral("Yaourt nature"), 3.5, 40);
    lotOf(1, QStringLiteral("LOT-NEW"), 10, 5);
    QSignalSpy loaded(tab, &LotsAndExpiryPanel::loaded);
    db().notifyStockUpdated();
    ASSERT_TRUE(loaded.wait(10000));
    EXPECT_EQ(shownNumbers(), QStringList { "LOT-NEW" });
    EXPECT_TRUE(named<QPushButton>(tab, QStringLiteral("btn_add_product_lot"))->isEnabled());
}

TEST_F(LotsExpiryPanelTest, AddingFromTheHeaderStartsOnTheFirstArticleAndReloads)
{
    seed();
    Product first = db().catalog().getProducts().first();
    openLoaded();
    bool seen = false;
    // The handler captures locals by reference, which works because it runs during the click
    // below, while this test's frame is alive.
    whenModal<AddProductLotDialog>(
        [&](AddProductLotDialog* dialog) {
            ASSERT_TRUE(QTest::qWaitFor([dialog] { return !dialog->isLoading(); }, 10000));
            EXPECT_EQ(dialog->selectedProductId(), first.id);
            named<QLineEdit>(dialog, QStringLiteral("lot_number_field"))->setText(QStringLiteral("LOT-HEADER"));
            // The quantity must be above 0, as an empty lot would be saved but left out of the
            // list checked at the end.
            named<QLineEdit>(dialog, QStringLiteral("lot_qty_field"))->setText(QStringLiteral("7"));
            QTest::mouseClick(named<QPushButton>(dialog, QStringLiteral("btn_save_product_lot")), Qt::LeftButton);
            ASSERT_TRUE(QTest::qWaitFor([dialog] { return dialog->answer().has_value(); }, 10000));
        },
        &seen);
    // Created before the click because the reload follows the dialog's save, and the spy has to be
    // listening by then.
    QSignalSpy loaded(tab, &LotsAndExpiryPanel::loaded);
    QTest::mouseClick(named<QPushButton>(tab, QStringLiteral("btn_add_product_lot")), Qt::LeftButton);
    EXPECT_TRUE(seen);
    ASSERT_TRUE(loaded.wait(10000));
    EXPECT_TRUE(shownNumbers().contains(QStringLiteral("LOT-HEADER")));
    EXPECT_EQ(notice(), QStringLiteral("Lot LOT-HEADER enregistré avec succès !"));
}

TEST_F(LotsExpiryPanelTest, ATapOnACardEditsThatLot)
{
    seed();
    openLoaded();
    bool seen = false;
    whenModal<AddProductLotDialog>(
        [&](AddProductLotDialog* dialog) {
            ASSERT_TRUE(QTest::qWaitFor([dialog] { return !dialog->isLoading(); }, 10000));
            EXPECT_EQ(dialog->options().title, QStringLiteral("Modifier le Lot / DLC"));
            EXPECT_EQ(named<QLineEdit>(dialog, QStringLiteral("lot_number_field"))->text(), QStringLiteral("LOT-A-EXP"));
            EXPECT_EQ(named<QLineEdit>(dialog, QStringLiteral("lot_qty_field"))->text(), QStringLiteral("12"));
            picture(dialog, QStringLiteral("lots_dialog_edit_expired_lot"));
        },
        &seen);
    QListView* list = tab->list();
    // The click goes to the viewport, which receives a list view's mouse events and whose
    // coordinates visualRect uses. Row 0 is LOT-A-EXP, the earliest expiry, as the handler
    // expects.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(0, 0)).center());
    EXPECT_TRUE(seen);
}

TEST_F(LotsExpiryPanelTest, CompactWidthPutsTheButtonUnderTheTitle)
{
    seed();
    openLoaded(520, 760);
    auto* add = named<QPushButton>(tab, QStringLiteral("btn_add_product_lot"));
    auto* chips = named<QWidget>(tab, QStringLiteral("lotsFilterChips"));
    // The + 1 turns "less than" into "at most": the button's bottom edge may touch the top of the
    // chips but not overlap them.
    EXPECT_LT(add->mapTo(tab, QPoint(0, 0)).y() + add->height(), chips->mapTo(tab, QPoint(0, 0)).y() + 1);
    EXPECT_LT(add->mapTo(tab, QPoint(0, 0)).x(), 80);
    picture(tab, QStringLiteral("lots_panel_compact"));
}

TEST_F(LotsExpiryPanelTest, DarkThemeAndArabicLayoutMirrorThePanel)
{
    seed();
    AppTheme::install(AppTheme::darkTheme());
    // Restores the light theme when the test ends, also when a failed assertion leaves it early;
    // otherwise later tests would run, and take their pictures, in dark.
    struct LightAgain {
        ~LightAgain() { AppTheme::install(AppTheme::lightTheme()); }
    } light;
    const TestSupport::ApplicationDirection arabic(Qt::RightToLeft);
    // Opened after the theme and the direction are set, so the panel is built under both.
    openLoaded();
    const auto left = [this](const char* key) {
        return named<QPushButton>(tab, QStringLiteral("lots_filter_") + QString::fromUtf8(key))->mapTo(tab, QPoint(0, 0)).x();
    };
    // Mirrored, the first chip lies to the right of the next ones, and the add button moves to
    // within 200 pixels of the left edge of a panel 1100 wide.
    EXPECT_GT(left("all"), left("expired"));
    EXPECT_LT(named<QPushButton>(tab, QStringLiteral("btn_add_product_lot"))->mapTo(tab, QPoint(0, 0)).x(), 200);
    picture(tab, QStringLiteral("lots_panel_dark_rtl"));
    // A tapped lot's dialog is a window of its own, mirrored with the application.
    bool seen = false;
    whenModal<AddProductLotDialog>(
        [&](AddProductLotDialog* dialog) {
            ASSERT_TRUE(QTest::qWaitFor([dialog] { return !dialog->isLoading(); }, 10000));
            EXPECT_EQ(dialog->layoutDirection(), Qt::RightToLeft);
            picture(dialog, QStringLiteral("lots_dialog_edit_dark_rtl"));
            // The quick dates read "+5 jours", not "jours 5+".
            for (const auto& [name, amount, unit] : {std::tuple{"lotQuickExpiry5", "+5", "jours"}, std::tuple{"lotQuickExpiry365", "+1", "an"}})
                EXPECT_TRUE(ReadingOrder::drawsBefore(named<QPushButton>(dialog, QString::fromLatin1(name)), QString::fromLatin1(amount),
                                                      QString::fromLatin1(unit)))
                    << name;
        },
        &seen);
    QListView* list = tab->list();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(0, 0)).center());
    EXPECT_TRUE(seen);
}
