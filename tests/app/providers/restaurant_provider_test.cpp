/*
 * Exercises RestaurantProvider on a small floor plan stored in a real database file. The fixture
 * replaces the seeded plan, builds the provider and loads it; the tests then act through the
 * provider or behind its back through the store, and compare its lists and selection with the
 * stored rows. After a change made through the store, the provider has to be reloaded or its
 * events drained before its lists are checked. SQLite triggers stand in for writes that are
 * refused and for rows that cannot be read.
 */
#include <gtest/gtest.h>

#include "log_capture.h"
#include "provider_test_support.h"
#include "providers/restaurant_provider.h"
#include "core/database/hospitality_store.h"

namespace {

QStringList namesOf(const QList<RestaurantTable>& tables)
{
    QStringList out;
    for (const RestaurantTable& t : tables)
        out << t.name;
    return out;
}

// The database is declared before the provider so that it is destroyed after it. The signal
// handler keeps the fixture's address, so a fixture must stay where it was built.
struct RestaurantFixture {
    ProviderDatabase d;
    std::unique_ptr<RestaurantProvider> provider;
    int notifications = 0;

    RestaurantFixture()
    {
        clearFloorPlan(*d.db);
        d.db->hospitality().saveFloor(makeFloor(QStringLiteral("f1"), QStringLiteral("Salle"), 0));
        d.db->hospitality().saveFloor(makeFloor(QStringLiteral("f2"), QStringLiteral("Terrasse"), 1));
        // An inactive floor holding table X1: the floor stays off the provider's list, yet its
        // table is part of the overall count.
        d.db->hospitality().saveFloor(makeFloor(QStringLiteral("f3"), QStringLiteral("Fermée"), 2, false));
        d.db->hospitality().saveTable(makeTable(QStringLiteral("t1"), QStringLiteral("f1"), QStringLiteral("T1")));
        d.db->hospitality().saveTable(makeTable(QStringLiteral("t2"), QStringLiteral("f1"), QStringLiteral("T2"), 300));
        d.db->hospitality().saveTable(makeTable(QStringLiteral("x1"), QStringLiteral("f3"), QStringLiteral("X1")));
        provider = std::make_unique<RestaurantProvider>(*d.db);
        // Connected before loading so that the counter covers the load. Draining afterwards leaves
        // no late signal to upset a test that compares counts.
        QObject::connect(provider.get(), &RestaurantProvider::changed, provider.get(), [this] { ++notifications; });
        provider->loadRestaurantData();
        drainEvents();
    }
};

} // namespace

TEST(RestaurantProvider, LoadsActiveFloorsAndSelectsTheFirst)
{
    RestaurantFixture f;
    EXPECT_EQ(f.provider->floors().size(), 2);
    EXPECT_EQ(f.provider->selectedFloor()->id, QStringLiteral("f1"));
    EXPECT_EQ(namesOf(f.provider->tables()), (QStringList { "T1", "T2" }));
    // T1 and T2 plus X1 on the inactive floor. The name lookup below knows active floors alone,
    // hence the empty name for f3.
    EXPECT_EQ(f.provider->globalTotalTablesCount(), 3);
    EXPECT_EQ(f.provider->floorNameForId(QStringLiteral("f3")), QString());
    EXPECT_FALSE(f.provider->isLoading());

    // Selecting the floor that is already selected must not notify anyone.
    const int before = f.notifications;
    f.provider->selectFloor(QStringLiteral("f1"));
    EXPECT_EQ(f.notifications, before);
    f.provider->selectFloor(QStringLiteral("f2"));
    EXPECT_TRUE(f.provider->tables().isEmpty());
    // An unknown id falls back to the first floor instead of keeping f2 or leaving nothing
    // selected.
    f.provider->selectFloor(QStringLiteral("nowhere"));
    EXPECT_EQ(f.provider->selectedFloor()->id, QStringLiteral("f1"));

    clearFloorPlan(*f.d.db);
    // A table whose floor does not exist: no floor can be selected and the floor count is 0, but
    // the table still counts overall.
    f.d.db->hospitality().saveTable(makeTable(QStringLiteral("lone"), QStringLiteral("gone"), QStringLiteral("L")));
    f.provider->loadRestaurantData();
    EXPECT_FALSE(f.provider->selectedFloor());
    EXPECT_EQ(f.provider->totalTablesCount(), 0);
    EXPECT_EQ(f.provider->globalTotalTablesCount(), 1);
}

TEST(RestaurantProvider, AnotherWriterShowsUpThroughTheRestaurantSignal)
{
    RestaurantFixture f;
    f.provider->selectTable(f.provider->findTableById(QStringLiteral("t2")));
    // Deleted through the store, so the provider learns of it by signal, delivered while events
    // are drained. The selected table is gone too, and the selection must go with it.
    f.d.db->hospitality().deleteTable(QStringLiteral("t2"));
    drainEvents();
    EXPECT_EQ(namesOf(f.provider->tables()), QStringList { QStringLiteral("T1") });
    EXPECT_FALSE(f.provider->selectedTable());
}

TEST(RestaurantProvider, SyncTableCartStatusRules)
{
    struct Case {
        TableStatus stored;
        int itemCount;
        std::optional<bool> sent;
        double total;
        TableStatus expected;
    };
    RestaurantFixture f;
    // Syncing a cart makes a free table occupied, even with no items. A sent kitchen order or a
    // requested bill keeps its status while the cart has items and drops to occupied when it is
    // empty; a total of 0.004 is below a cent and does not hold the bill. A table being cleaned
    // stays as it is.
    for (const Case& c : { Case { TableStatus::free, 0, std::nullopt, 0, TableStatus::occupied },
             Case { TableStatus::kitchenSent, 0, true, 10, TableStatus::occupied },
             Case { TableStatus::kitchenSent, 2, std::nullopt, 10, TableStatus::kitchenSent },
             Case { TableStatus::billRequested, 1, true, 10, TableStatus::billRequested },
             Case { TableStatus::billRequested, 0, std::nullopt, 0.004, TableStatus::occupied },
             Case { TableStatus::paidCleaning, 0, std::nullopt, 0, TableStatus::paidCleaning } }) {
        // The cases share one table, so its status is set afresh before each.
        f.d.db->hospitality().updateTableStatus(QStringLiteral("t1"), c.stored);
        f.provider->syncTableCart(QStringLiteral("t1"), 2, QStringLiteral("tab"), QStringLiteral("T1"), c.total, c.itemCount, c.sent);
        EXPECT_EQ(f.d.db->hospitality().getTable(QStringLiteral("t1"))->status, c.expected) << enumName(c.stored).toStdString();
    }
    f.provider->syncTableCart(QStringLiteral("ghost"), 1, QString(), QString(), 0); // nothing to mirror
}

TEST(RestaurantProvider, ClearAndMoveOperationsKeepTheSelectionRight)
{
    RestaurantFixture f;
    f.provider->openTableOrder(*f.provider->findTableById(QStringLiteral("t1")), 2, QStringLiteral("Nadia"), 40, QStringLiteral("tab-t1"));
    f.provider->selectTable(f.provider->findTableById(QStringLiteral("t1")));
    // Clearing any table ends the selection, even though the selected one is T1 and the cleared
    // one T2.
    f.provider->clearTable(QStringLiteral("t2"));
    EXPECT_FALSE(f.provider->selectedTable());

    QStringList moves;
    QObject::connect(f.provider.get(), &RestaurantProvider::tableTransferred, f.provider.get(), [&](const QString& a, const QString& b) { moves << a + ">" + b; });
    ASSERT_TRUE(f.provider->transferTable(QStringLiteral("t1"), QStringLiteral("t2")));
    // The selection follows the order to its new table, although nothing was selected before the
    // move.
    EXPECT_EQ(f.provider->selectedTable()->id, QStringLiteral("t2"));
    EXPECT_EQ(f.provider->findTableById(QStringLiteral("t2"))->status, TableStatus::occupied);
    EXPECT_EQ(moves, QStringList { QStringLiteral("t1>t2") });

    // Two running leisure sessions: the merge is refused, logged, and nothing moves.
    for (const QString& table : { QStringLiteral("t1"), QStringLiteral("t2") }) {
        BilliardSession s;
        s.id = QStringLiteral("s-") + table;
        s.tableId = table;
        f.d.db->hospitality().saveBilliardSession(s);
    }
    EXPECT_FALSE(f.provider->mergeTables(QStringLiteral("t1"), QStringLiteral("t2")));
    EXPECT_EQ(f.d.db->hospitality().getTable(QStringLiteral("t2"))->status, TableStatus::occupied);
    // The result is the number of tables assigned: none on f2, and T1 and T2 on f1.
    EXPECT_EQ(f.provider->assignWaiterToFloor(QStringLiteral("f2"), 3, QStringLiteral("Omar")), 0);
    EXPECT_EQ(f.provider->assignWaiterToFloor(QStringLiteral("f1"), 3, QStringLiteral("Omar")), 2);
}

TEST(RestaurantProvider, TableNamesAndPlacements)
{
    struct Case {
        const char* base;
        QStringList taken;
        const char* expected;
    };
    // The trailing number goes up until the name is free, keeping its zero padding: T01 gives T02.
    // A name without a number gets " 2". Taken names are compared without case or outer spaces, so
    // b2 and " B4 " block B2 and B4 and the answer is B5. A blank base is treated like T1.
    for (const Case& c : { Case { "T1", { "T1" }, "T2" }, Case { "T09", {}, "T10" }, Case { "T01", {}, "T02" }, Case { "Bar", { "Bar" }, "Bar 2" },
             Case { "B1", { "B1", "b2", "B3", " B4 " }, "B5" }, Case { "  ", {}, "T2" } })
        EXPECT_EQ(RestaurantProvider::generateNextTableName(QString::fromUtf8(c.base), c.taken), QString::fromUtf8(c.expected)) << c.base;

    RestaurantTable t1 = makeTable(QStringLiteral("t1"), QStringLiteral("f"), QStringLiteral("T1"));
    // A copy goes 140 to the right of its source: 100 + 140 = 240.
    EXPECT_EQ(RestaurantProvider::computeDuplicatePosition(t1, { t1 }, std::nullopt, true), QPointF(240, 100));
    // Another 140 to the right would be 1198, past the limit of 1058, so the copy goes 140 down
    // instead.
    RestaurantTable edge = makeTable(QStringLiteral("e"), QStringLiteral("f"), QStringLiteral("E"), 1058, 100);
    const QPointF beside = RestaurantProvider::computeDuplicatePosition(edge, { edge }, std::nullopt, true);
    EXPECT_LE(beside.x(), 1058);
    EXPECT_EQ(beside, QPointF(1058, 240)); // below it, held inside the right margin
}

TEST(RestaurantProvider, DuplicatingFillsTheRowThenGoesBelow)
{
    RestaurantFixture f;
    clearFloorPlan(*f.d.db);
    f.d.db->hospitality().saveFloor(makeFloor(QStringLiteral("f1"), QStringLiteral("Salle")));
    RestaurantTable t1 = makeTable(QStringLiteral("t1"), QStringLiteral("f1"), QStringLiteral("T1"));
    f.d.db->hospitality().saveTable(t1);
    // The provider still holds the fixture's plan until it is loaded again.
    f.provider->loadRestaurantData();
    const auto copies = f.provider->duplicateTable(t1, 7);
    ASSERT_EQ(copies.size(), 7);
    QList<QPointF> positions;
    for (const RestaurantTable& c : copies)
        positions << QPointF(c.posX, c.posY);
    // Six copies fit at steps of 140, up to x = 940. The next would be at 1080, beyond 1058, so
    // the seventh drops below the sixth at y = 240.
    EXPECT_EQ(positions, (QList<QPointF> { { 240, 100 }, { 380, 100 }, { 520, 100 }, { 660, 100 }, { 800, 100 }, { 940, 100 }, { 940, 240 } }));
    EXPECT_EQ(copies.last().name, QStringLiteral("T8"));
    EXPECT_EQ(f.provider->selectedTable()->id, copies.last().id);
    // The number of copies per call is capped: 50 asked for, 20 made.
    EXPECT_EQ(f.provider->duplicateTable(t1, 50).size(), 20);
}

TEST(RestaurantProvider, BilliardPresetUsesAnExistingBilliardFloorOnce)
{
    RestaurantFixture f;
    // Already a billiard floor by its name, so the preset must fill it instead of adding one.
    f.d.db->hospitality().saveFloor(makeFloor(QStringLiteral("fb"), QStringLiteral("Billard VIP"), 5));
    BilliardRateDefaults rates;
    rates.hourlyRate = 80;
    f.provider->setBilliardRateDefaults(rates);
    const Floor floor = f.provider->createBilliardZonePreset();
    EXPECT_EQ(floor.id, QStringLiteral("fb"));
    const auto tables = f.d.db->hospitality().getTables(QStringLiteral("fb"));
    ASSERT_EQ(namesOf(tables), (QStringList { "B1", "B2", "B3", "B4" }));
    EXPECT_EQ(QPointF(tables[3].posX, tables[3].posY), QPointF(560, 410));
    EXPECT_EQ(tables[0].tableKind, TableKind::billiardPool);
    EXPECT_DOUBLE_EQ(tables[0].hourlyRate, 80);
    EXPECT_EQ(f.provider->selectedFloor()->id, QStringLiteral("fb"));
    // A second run adds neither tables nor a floor: four tables remain, and the three floors are
    // f1, f2 and fb.
    f.provider->createBilliardZonePreset();
    EXPECT_EQ(f.d.db->hospitality().getTables(QStringLiteral("fb")).size(), 4);
    EXPECT_EQ(f.provider->floors().size(), 3);
}

// A table change the database refuses is not left on show as if it were stored.
TEST(RestaurantProvider, ARefusedTableWriteGoesBackToWhatIsStored)
{
    RestaurantFixture f;
    f.provider->selectTable(f.provider->findTableById(QStringLiteral("t1")));
    // Updates and inserts are both blocked, so the save is refused whichever statement it uses.
    // The triggers come after the fixture has stored its plan, which they would otherwise have
    // stopped.
    f.d.db->writer()->execute(
        QStringLiteral("CREATE TRIGGER refuse_table BEFORE UPDATE ON restaurant_tables BEGIN SELECT RAISE(ABORT, 'disque plein'); END"));
    f.d.db->writer()->execute(
        QStringLiteral("CREATE TRIGGER refuse_table_insert BEFORE INSERT ON restaurant_tables BEGIN SELECT RAISE(ABORT, 'disque plein'); END"));
    RestaurantTable renamed = *f.provider->findTableById(QStringLiteral("t1"));
    renamed.name = QStringLiteral("Terrasse 9");
    renamed.seats = 12;
    EXPECT_ANY_THROW(f.provider->saveTable(renamed));
    // The floor's list and the overall list are checked separately, as is the selected table
    // below, since each could keep the refused name.
    for (const QList<RestaurantTable>& list : {f.provider->tables(), f.provider->allTables()})
        EXPECT_TRUE(namesOf(list).contains(QStringLiteral("T1")) && !namesOf(list).contains(QStringLiteral("Terrasse 9")));
    ASSERT_TRUE(f.provider->selectedTable());
    EXPECT_EQ(f.provider->selectedTable()->name, QStringLiteral("T1"));
    // 4 is the default number of seats; makeTable does not set it.
    EXPECT_EQ(f.provider->selectedTable()->seats, 4);
}

TEST(RestaurantProvider, AMoveThatWentThroughIsNotReportedFailedWhenTheReadAfterItFails)
{
    RestaurantFixture f;
    const auto open = [&f](const QString& id) {
        f.provider->openTableOrder(*f.provider->findTableById(id), 2, QStringLiteral("Nadia"), 40, QStringLiteral("tab-") + id);
    };
    open(QStringLiteral("t1"));
    // Each write to T2 leaves another table unreadable, so the plan cannot be read after it.
    f.d.db->writer()->execute(QStringLiteral("CREATE TRIGGER spoil_after_move AFTER UPDATE ON restaurant_tables WHEN NEW.id = 't2' BEGIN "
                                             "UPDATE restaurant_tables SET seats = 'x' WHERE id = 'x1'; END"));
    const auto mend = [&f] { f.d.db->writer()->execute(QStringLiteral("UPDATE restaurant_tables SET seats = 4 WHERE id = 'x1'")); };
    LogCapture log;
    // Declared outside the macro, which wraps its statement in a block of its own, so that the
    // result can be checked afterwards.
    bool moved = false;
    EXPECT_NO_THROW(moved = f.provider->transferTable(QStringLiteral("t1"), QStringLiteral("t2")));
    EXPECT_TRUE(moved);
    EXPECT_EQ(f.d.db->hospitality().getTable(QStringLiteral("t2"))->activeOrderId, std::optional<QString>(QStringLiteral("tab-t1")));

    // The plan must be readable again before T1 is reopened, since the move left it without an
    // order. The repair writes to x1 and does not set off the trigger; the merge then writes to T2
    // and spoils the plan once more.
    mend();
    open(QStringLiteral("t1"));
    EXPECT_TRUE(f.provider->mergeTables(QStringLiteral("t1"), QStringLiteral("t2")));
    EXPECT_EQ(f.d.db->hospitality().getTable(QStringLiteral("t1"))->status, TableStatus::free);
    // The failed read is not lost: it goes to the log instead of to the caller.
    EXPECT_FALSE(log.joined().isEmpty());
}
