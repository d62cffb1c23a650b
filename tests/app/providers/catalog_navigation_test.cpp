/*
 * Runs a CatalogProvider against the fixture's database and its recording ERP double, through
 * loading, refreshing, disposal, category navigation, pictures and database signals. Tests that
 * need rows write them first, with store() or insertCategory(), then build the holder with
 * catalog() and load it. Work that returns a future is awaited with settle(); work the holder
 * starts by itself is awaited with eventually() on a visible result. The calls recorded in erp and
 * the emissions of changed then show what the holder did and in which order.
 */
#include <gtest/gtest.h>

#include "catalog_test_fixture.h"
#include "core/database/catalog_store.h"

namespace {

// Without a parent the record is a top-level category. insertCategory() returns the new id, which
// the tests pass back as the parent to build the next level down.
PosCategory category(const QString& name, std::optional<qint64> parent = std::nullopt,
                     std::optional<QString> image = std::nullopt, std::optional<QString> color = std::nullopt)
{
    PosCategory c;
    c.name = name;
    c.parent_id = parent;
    c.image_path = std::move(image);
    c.color_hex = std::move(color);
    return c;
}

} // namespace

// isLoading() is sampled at each notification, so the list keeps the states in the order a
// listener would see them: true at the start of a first load, false at its end.
TEST_F(CatalogFixture, LoadShowsProgressOnceAndReadsTheLists)
{
    store({catalogProduct(1, QStringLiteral("A1"), QStringLiteral("Café"), QStringLiteral("Boissons")),
           catalogProduct(2, QStringLiteral("B1"), QStringLiteral("Pain"), QStringLiteral("Boulangerie"))});
    auto c = catalog();
    QList<bool> loadingSeen;
    // Connected before the load starts; otherwise the first notification, the one that must show
    // progress, could be missed.
    QObject::connect(c.get(), &CatalogProvider::changed, [&] { loadingSeen << c->isLoading(); });
    ASSERT_TRUE(settle(c->loadCatalog()));
    ASSERT_EQ(c->products().size(), 2);
    ASSERT_GE(loadingSeen.size(), 2);
    EXPECT_TRUE(loadingSeen.first());
    EXPECT_FALSE(loadingSeen.last());
    EXPECT_EQ(c->categories().first(), QStringLiteral("Tous"));
    EXPECT_EQ(c->categoriesWithoutAll(), (QStringList{QStringLiteral("Boissons"), QStringLiteral("Boulangerie")}));

    // A loaded catalogue reloads without progress.
    loadingSeen.clear();
    ASSERT_TRUE(settle(c->loadCatalog()));
    EXPECT_FALSE(loadingSeen.contains(true));
}

// The exact list of calls also fixes their order: queued work and pending sales go out before
// categories and products are pulled. With no product the refresh adds suppliers and warehouses;
// with three it leaves them out.
TEST_F(CatalogFixture, FreshStationRefreshPullsSuppliersAndWarehousesOnlyWhileNearlyEmpty)
{
    enableErp();
    DolibarrWarehouse depot;
    depot.id = 4;
    depot.label = QStringLiteral("Dépôt");
    erp.warehouseList = {depot};
    auto c = catalog();
    ASSERT_TRUE(settle(c->loadCatalog()));
    // Nobody calls the refresh here: the load starts it, and the load's future does not tell when
    // it ends, so the sync time is awaited before the calls are compared.
    ASSERT_TRUE(eventually([&] { return c->lastSyncTime().has_value(); }));
    EXPECT_EQ(erp.seen(), (QStringList{"processSyncQueue", "pushPendingSales", "pullCategories", "pullProducts",
                                       "pullSuppliers", "fetchWarehouses"}));
    ASSERT_EQ(c->warehouses().size(), 1);
    EXPECT_EQ(c->warehouses().first().id, 4);
    EXPECT_FALSE(c->isSyncing());

    store({catalogProduct(1, "A", "a", "X"), catalogProduct(2, "B", "b", "X"), catalogProduct(3, "C", "c", "X")});
    // Forgets the first holder's calls, so that the list below belongs to the second one alone.
    erp.calls.clear();
    auto second = catalog();
    ASSERT_TRUE(settle(second->loadCatalog()));
    // The refresh has ended once its time is recorded: every call it makes was made by then.
    ASSERT_TRUE(eventually([&] { return second->lastSyncTime().has_value() && !second->isSyncing(); }));
    EXPECT_EQ(erp.seen(), (QStringList{"processSyncQueue", "pushPendingSales", "pullCategories", "pullProducts"}));
}

// While a refresh runs, a silent request gives up and a plain one still gets its turn. A failed
// pull must leave the last good sync time in place and clear both busy flags.
TEST_F(CatalogFixture, SilentRefreshWaitsForARunningOneAndFailureKeepsTheSyncTime)
{
    enableErp();
    auto c = catalog();
    QFuture<void> first = c->refreshFromDolibarr();
    EXPECT_TRUE(c->isSyncing());
    QFuture<void> silent = c->refreshFromDolibarr(true);
    // Already finished although the first refresh is still running: the silent call neither waits
    // for it nor queues behind it.
    EXPECT_TRUE(silent.isFinished());
    QFuture<void> loud = c->refreshFromDolibarr();
    ASSERT_TRUE(settle(first));
    ASSERT_TRUE(settle(loud));
    // One pull for the first refresh and one for the loud one. A silent request that had also run
    // would make it three.
    EXPECT_EQ(erp.seen().count(QStringLiteral("pullProducts")), 2);
    ASSERT_TRUE(c->lastSyncTime());

    const QDateTime before = *c->lastSyncTime();
    erp.failPull = true;
    ASSERT_TRUE(settle(c->refreshFromDolibarr()));
    EXPECT_EQ(*c->lastSyncTime(), before);
    EXPECT_FALSE(c->isSyncing());
    EXPECT_FALSE(c->isLoading());
}

// The holder is disposed in the middle of a refresh but stays allocated, so its signal count and
// pulse timer can still be read while the late results come in.
TEST_F(CatalogFixture, NothingIsNotifiedAfterDispose)
{
    enableErp();
    auto c = catalog();
    QSignalSpy changed(c.get(), &CatalogProvider::changed);
    QFuture<void> refresh = c->refreshFromDolibarr();
    // Counted after the refresh has started, because the start itself may notify; only emissions
    // after dispose() would change the figure.
    const int before = changed.count();
    c->dispose();
    ASSERT_TRUE(settle(refresh));
    EXPECT_EQ(changed.count(), before);
    EXPECT_FALSE(c->livePulseTimer().isActive());
    database->notifyStockUpdated();
    // Leaves time for the reload such an announcement would bring. Comparing the count at once
    // would pass even if a notification were still on its way.
    ASSERT_TRUE(settleAnnouncedReload(*c));
    EXPECT_EQ(changed.count(), before);
}

TEST_F(CatalogFixture, NavigationTable)
{
    auto c = catalog(false);
    // Three selected levels, then three opened ones, with "-" for a level that is not open. A
    // selection of "Tous" means no choice at that level.
    const auto state = [&] {
        return QStringList{c->selectedCategory(), c->selectedSubcategory(), c->selectedSubsubcategory(),
                           c->openedCategory().value_or("-"), c->openedSubcategory().value_or("-"),
                           c->openedSubsubcategory().value_or("-")};
    };
    // Selecting "Tous" opens nothing, whereas openCategory() takes the same text as a real name
    // and opens it.
    c->selectCategory("Tous");
    EXPECT_EQ(state(), (QStringList{"Tous", "Tous", "Tous", "-", "-", "-"}));
    c->openCategory("Tous"); // a category literally named Tous
    EXPECT_EQ(state(), (QStringList{"Tous", "Tous", "Tous", "Tous", "-", "-"}));
    // Selecting a named category opens it as well, so both halves of the state move together.
    c->selectCategory("Audio");
    EXPECT_EQ(state(), (QStringList{"Audio", "Tous", "Tous", "Audio", "-", "-"}));
    c->openSubcategory("Casques");
    c->openSubsubcategory("Sans fil");
    EXPECT_EQ(state(), (QStringList{"Audio", "Casques", "Sans fil", "Audio", "Casques", "Sans fil"}));
    // Each step back clears the level it leaves, selected and opened alike, and keeps those above:
    // here "Sans fil" goes, "Casques" and "Audio" stay.
    c->backToSubcategory();
    EXPECT_EQ(state(), (QStringList{"Audio", "Casques", "Tous", "Audio", "Casques", "-"}));
    // Choosing "Tous" at this level closes the opened sub-category but keeps its category open.
    c->selectSubcategory("Tous");
    EXPECT_EQ(state(), (QStringList{"Audio", "Tous", "Tous", "Audio", "-", "-"}));
    c->openSubcategory("Enceintes");
    c->backToCategory();
    EXPECT_EQ(state(), (QStringList{"Audio", "Tous", "Tous", "Audio", "-", "-"}));
    c->backToCategories();
    EXPECT_EQ(state(), (QStringList{"Tous", "Tous", "Tous", "-", "-", "-"}));
}

// A category with child records lists those; one without takes the distinct sub-categories of its
// products.
TEST_F(CatalogFixture, SubcategoriesFromRecordsElseFromProducts)
{
    const qint64 phones = database->catalog().insertCategory(category("Téléphones"));
    database->catalog().insertCategory(category(" zeta ", phones));
    database->catalog().insertCategory(category("Alpha", phones));
    // A blank name must not appear in the list, and " zeta " must appear trimmed: four children
    // are recorded, three are expected.
    database->catalog().insertCategory(category("  ", phones));
    const qint64 beta = database->catalog().insertCategory(category("beta", phones));
    database->catalog().insertCategory(category("Coques", beta));
    // Recorded without children, so its sub-categories can only come from the products stored
    // below.
    database->catalog().insertCategory(category("Audio"));
    const qint64 other = database->catalog().insertCategory(category("Autre"));
    const qint64 cables = database->catalog().insertCategory(category("Câbles", other));
    database->catalog().insertCategory(category("USB-C", cables));
    // " Casques " and "Casques" merge once trimmed, "audio" counts as Audio, and the fourth
    // product has no sub-category to add. Four products thus give two names.
    store({catalogProduct(1, "A", "Casque", "Audio", QStringLiteral(" Casques ")),
           catalogProduct(2, "B", "Enceinte", "audio", QStringLiteral("Enceintes")),
           catalogProduct(3, "C", "Casque 2", "Audio", QStringLiteral("Casques")),
           catalogProduct(4, "D", "Service", "Audio")});
    auto c = catalog(false);
    ASSERT_TRUE(settle(c->loadCatalog()));

    EXPECT_EQ(c->getSubcategoriesForCategory("TÉLÉPHONES"), (QStringList{"Alpha", "beta", "zeta"}));
    EXPECT_EQ(c->getSubcategoriesForCategory("Audio"), (QStringList{"Casques", "Enceintes"}));
    EXPECT_EQ(c->getSubsubcategoriesForSubcategory("Téléphones", "BETA"), (QStringList{"Coques"}));
    // A sub-category record under another category still supplies its children.
    EXPECT_EQ(c->getSubsubcategoriesForSubcategory("Téléphones", "câbles"), (QStringList{"USB-C"}));
    EXPECT_TRUE(c->getSubcategoriesForCategory("Nothing").isEmpty());

    EXPECT_EQ(c->getProductCountForCategory("Tous"), 4);
    EXPECT_EQ(c->getProductCountForCategory("AUDIO"), 4);
    // Only product 3 matches: the comparison ignores case but keeps the spaces of product 1,
    // unlike the list of names above.
    EXPECT_EQ(c->getProductCountForSubcategory("audio", "casques"), 1); // " Casques " is not trimmed here
    EXPECT_EQ(c->getProductCountForSubsubcategory("Audio", "Casques", "x"), 0);
}

TEST_F(CatalogFixture, CategoryPicturesAndColours)
{
    database->catalog().insertCategory(category("Boissons", std::nullopt, QStringLiteral("assets/images/products/cola.jpg"), QStringLiteral("#FF0000")));
    database->catalog().insertCategory(category("Desserts", std::nullopt, QStringLiteral(" /photos/desserts.png ")));
    auto c = catalog(false);
    ASSERT_TRUE(settle(c->loadCatalog()));
    // The record's path points into the bundled assets, and it is not returned as the category's
    // photo.
    EXPECT_EQ(c->getCategoryPhoto("boissons"), std::nullopt);
    EXPECT_EQ(c->getCategoryPhoto("Desserts"), QStringLiteral("/photos/desserts.png"));
    // No Audio record was inserted, so the picture comes from the holder's own table, looked up
    // with the name trimmed and its case ignored.
    EXPECT_EQ(c->getCategoryPhoto(" AUDIO "), QStringLiteral("assets/images/products/tws_earbuds.jpg"));
    EXPECT_EQ(c->getSubcategoryPhoto("Audio", "Enceintes Bluetooth"), QStringLiteral("assets/images/products/jbl_flip6.jpg"));
    // An unknown sub-category falls back to its category's picture; one that bears the name of a
    // recorded category, as below, takes that record's photo.
    EXPECT_EQ(c->getSubcategoryPhoto("Audio", "Inconnue"), QStringLiteral("assets/images/products/tws_earbuds.jpg"));
    EXPECT_EQ(c->getSubcategoryPhoto("Audio", "Desserts"), QStringLiteral("/photos/desserts.png"));

    EXPECT_EQ(c->getCategoryColor("BOISSONS"), QColor(255, 0, 0));
    // Without a recorded colour, the same name must give the same colour at each call. The test
    // accepts any of the ten palette entries and does not fix which one.
    const QColor fallback = c->getCategoryColor("Épicerie");
    EXPECT_EQ(fallback, c->getCategoryColor("Épicerie"));
    const QList<QRgb> palette{0xFF2563EB, 0xFF10B981, 0xFF8B5CF6, 0xFFF59E0B, 0xFFEC4899,
                              0xFF06B6D4, 0xFFF97316, 0xFF14B8A6, 0xFF6366F1, 0xFFE11D48};
    EXPECT_TRUE(palette.contains(fallback.rgba()));
}

TEST_F(CatalogFixture, FollowsTheDatabaseStreams)
{
    store({catalogProduct(-5, "TMP", "Nouveau", "X"), catalogProduct(7, "B", "b", "X"), catalogProduct(-6, "TMP2", "Autre", "X")});
    auto c = catalog(false);
    ASSERT_TRUE(settle(c->loadCatalog()));
    ASSERT_EQ(c->products().size(), 3);
    ASSERT_TRUE(settleAnnouncedReload(*c)); // the reload announced by the store above runs first

    QSignalSpy changed(c.get(), &CatalogProvider::changed);
    // The pair is the new id, then the old one. Only the signal is emitted: the loaded list
    // changes in memory while the stored row keeps -5.
    emit database->onProductIdRemapped({42, -5});
    ASSERT_TRUE(eventually([&] { return changed.count() >= 1; }));
    QList<qint64> ids;
    for (const Product& p : c->products())
        ids << p.id;
    EXPECT_TRUE(ids.contains(42));
    EXPECT_FALSE(ids.contains(-5));

    // The new id is already loaded: the temporary entry goes away instead of being renamed.
    const int seen = changed.count();
    emit database->onProductIdRemapped({7, -6});
    ASSERT_TRUE(eventually([&] { return changed.count() > seen; }));
    ids.clear();
    for (const Product& p : c->products())
        ids << p.id;
    EXPECT_EQ(ids.count(7), 1);
    EXPECT_FALSE(ids.contains(-6));

    // A database change reloads silently.
    store({catalogProduct(8, "C", "c", "X")});
    // The holder has two entries by now, 42 and 7. The stored rows are still -5, -6, 7 and 8, so
    // reaching four shows that the whole list was read again.
    ASSERT_TRUE(eventually([&] { return c->products().size() == 4; }));
    EXPECT_FALSE(c->isLoading());
}
