/*
 * Follows part lookups through their sources: the service first, then the answer cached in the
 * database, then the built-in catalogue. The tests move from one source to the next by canning a
 * good reply, then a failing or unreadable one, on the same fixture. Steps within a test therefore
 * build on each other, because what an earlier step cached or did not cache decides what a later
 * one finds.
 */
#include <gtest/gtest.h>

#include "auto_parts_fixture.h"
#include "core/database/auto_parts_store.h"

namespace {

// Every call gives equal fields, so vehicleKey() names the same cache row and the same part link
// throughout a test.
VehicleInfo logan()
{
    VehicleInfo v;
    v.make = QStringLiteral("Dacia");
    v.model = QStringLiteral("Logan II");
    v.engine = QStringLiteral("1.5 dCi 90 ch");
    return v;
}

// The first group has a built-in counterpart under another id, the second has none, so one answer
// shows both the merged and the untouched case.
const QByteArray kServiceParts = R"({"status":"success","parts":[{"id":"frein_plaq_av","part_name":"Plaquettes service",
    "category":"Freinage","oem_refs":["SRV-1"]},{"id":"balai","part_name":"Balai","oem_refs":["BL-1"]}]})";

} // namespace

TEST(CatalogueLookups, PartsComeFromServiceThenCacheCompletedAndLinked)
{
    AutoPartsFixture f;
    f.fake.answer(QStringLiteral("search_parts"), kServiceParts);
    const QList<CompatiblePartGroup> online = AutoPartsFixture::await(f.service->searchPartsForVehicle(logan()));
    ASSERT_EQ(online.size(), 2);
    // The service's id frein_plaq_av is replaced by the built-in one, and its own reference stays
    // in front of those added.
    EXPECT_EQ(online[0].id, "FR-PLAQ-AV");
    EXPECT_EQ(online[0].oemRefs.first(), "SRV-1");
    EXPECT_GT(online[0].oemRefs.size(), 1); // completed with the built-in references
    EXPECT_EQ(online[1].id, "balai");
    EXPECT_TRUE(f.database.db->autoParts().getAutoPartsCache(QStringLiteral("parts_") + logan().vehicleKey()).has_value());

    // Offline now, with a link confirmed at the counter: the cached groups come back, merged again.
    f.fake.answer(QStringLiteral("search_parts"), {}, 503);
    // The link carries the category and part name of the service's group together with the same
    // vehicle key, and its reference comes back ahead of the other aftermarket ones.
    f.database.db->autoParts().saveVehiclePartLink(QStringLiteral("Freinage"), QString(), QStringLiteral("Plaquettes service"), 7,
        QStringLiteral("MAISON-7"), logan().vehicleKey());
    const QList<CompatiblePartGroup> offline = AutoPartsFixture::await(f.service->searchPartsForVehicle(logan()));
    ASSERT_EQ(offline.size(), 2);
    EXPECT_EQ(offline[0].aftermarketRefs.first().ref, "MAISON-7");
    EXPECT_EQ(offline[0].aftermarketRefs.first().brand, "Magasin (Associé)");
    // Merging a second time adds nothing: the references are the same, in the same order, as in
    // the online answer.
    EXPECT_EQ(offline[0].oemRefs, online[0].oemRefs);
}

TEST(CatalogueLookups, EmptyOrUnreadableServiceListsPassOnToTheNextStage)
{
    AutoPartsFixture f;
    // A success with an empty list: the built-in catalogue.
    f.fake.answer(QStringLiteral("search_parts"), R"({"status":"success","compatible_parts":[],"parts":[]})");
    // 11 is the size of the built-in catalogue, which is how the tests below recognise that
    // source.
    EXPECT_EQ(AutoPartsFixture::await(f.service->searchPartsForVehicle(logan())).size(), 11);
    // A list of non-map values and nothing cached: an empty result, and the cache keeps nothing.
    f.fake.answer(QStringLiteral("search_parts"), R"({"status":"success","compatible_parts":[1,"x"]})");
    EXPECT_TRUE(AutoPartsFixture::await(f.service->searchPartsForVehicle(logan())).isEmpty());
    // This also covers the step before: the built-in groups it returned were not written to the
    // cache either.
    EXPECT_FALSE(f.database.db->autoParts().getAutoPartsCache(QStringLiteral("parts_") + logan().vehicleKey()).has_value());
    // A group whose reference list is no list discards the whole answer.
    f.fake.answer(QStringLiteral("search_parts"), R"({"status":"success","compatible_parts":[{"id":"a"},{"id":"b","oem_refs":"X"}]})");
    // The valid group "a" is dropped along with "b", otherwise the size would be 1.
    EXPECT_EQ(AutoPartsFixture::await(f.service->searchPartsForVehicle(logan())).size(), 11);
    // A cached list of the same shape counts as absent too.
    f.database.db->autoParts().saveAutoPartsCache(QStringLiteral("parts_") + logan().vehicleKey(), QStringLiteral("[{\"oem_refs\":3}]"));
    // The fake still sends the list with the bad group, so neither the service nor the planted row
    // is usable and the built-in groups come back.
    EXPECT_EQ(AutoPartsFixture::await(f.service->searchPartsForVehicle(logan())).size(), 11);
}

TEST(CatalogueLookups, CrossReferences)
{
    AutoPartsFixture f;
    // Nothing to look up: empty at once, nothing asked.
    const QFuture<QList<CompatiblePartGroup>> none = f.service->findEquivalents(QStringLiteral(" -/- "));
    // The text holds only separators and blanks, so no code is left after normalising and the
    // future is finished before the event loop has run.
    EXPECT_TRUE(none.isFinished());
    EXPECT_TRUE(none.result().isEmpty());
    EXPECT_TRUE(f.fake.requests.isEmpty());

    f.fake.answer(QStringLiteral("equivalents"), R"({"status":"success","equivalents":[{"id":"x","part_name":"Disque","oem_refs":["D-1"]}]})");
    const QList<CompatiblePartGroup> online = AutoPartsFixture::await(f.service->findEquivalents(QStringLiteral(" d-1 ")));
    ASSERT_EQ(online.size(), 1);
    EXPECT_EQ(online[0].oemRefs, QStringList({ "D-1" })); // no enrichment
    // The service is sent the trimmed text as typed, not the normalised code.
    EXPECT_EQ(f.fake.requests.last().value(QStringLiteral("ref")), "d-1");
    f.fake.answer(QStringLiteral("equivalents"), {}, 500);
    EXPECT_EQ(AutoPartsFixture::await(f.service->findEquivalents(QStringLiteral("D1"))).size(), 1); // cached under the normalised code

    // Nothing is cached for this code and the service still answers 500, so the result must match
    // the built-in search, group by group and in the same order.
    const QList<CompatiblePartGroup> pads = AutoPartsFixture::await(f.service->findEquivalents(QStringLiteral("gdb-1799")));
    const QList<CompatiblePartGroup> builtIn = AutoPartsService::_findOfflineEquivalents(QStringLiteral("GDB1799"));
    ASSERT_EQ(pads.size(), builtIn.size());
    for (qsizetype i = 0; i < pads.size(); ++i)
        EXPECT_EQ(pads[i].compatibleVehiclesSummary, builtIn[i].compatibleVehiclesSummary);
}

TEST(CatalogueLookups, FreeTextSearchOfflineAnswers)
{
    // Nothing listens on this port, so every search here has to be answered without the service.
    AutoPartsFixture f(4000, QStringLiteral("http://127.0.0.1:%1/kavri/api/autoparts.php").arg(closedLoopbackPort()));
    const auto search = [&](const char* query, const std::optional<VehicleInfo>& vehicle) {
        return AutoPartsFixture::await(f.service->searchPartsOnInternet(QString::fromUtf8(query), vehicle)).results;
    };
    const QList<CompatiblePartGroup> pads = search("plaquettes", logan());
    ASSERT_EQ(pads.size(), 1);
    EXPECT_EQ(pads[0].id, "FR-PLAQ-AV");

    // Text that matches nothing still gives one placeholder group. Its id and generic reference
    // use the normalised code ZZQX9876, its other references the upper-cased text ZZQX-9876, and
    // its name the trimmed text as typed.
    const QList<CompatiblePartGroup> unknown = search(" zzqx-9876 ", std::nullopt);
    ASSERT_EQ(unknown.size(), 1);
    EXPECT_EQ(unknown[0].id, "web_offline_ZZQX9876");
    EXPECT_EQ(unknown[0].partName, "zzqx-9876");
    EXPECT_EQ(unknown[0].oemRefs, QStringList({ "ZZQX-9876" }));
    ASSERT_EQ(unknown[0].aftermarketRefs.size(), 1);
    EXPECT_EQ(unknown[0].aftermarketRefs[0].brand, "Référence");
    EXPECT_EQ(unknown[0].aftermarketRefs[0].ref, "ZZQX-9876");
    EXPECT_EQ(unknown[0].aftermarketRefs[0].tier, "Recherche");
    EXPECT_EQ(unknown[0].montageSystem, "Toutes marques");
    EXPECT_EQ(unknown[0].compatibleVehiclesSummary, "Tous véhicules compatibles");
    EXPECT_EQ(unknown[0].specs, "Recherche de disponibilité stock local pour \"zzqx-9876\"");
    EXPECT_EQ(unknown[0].genericCatalogRefs, QStringList({ "ZZQX9876" }));

    // How much the placeholder carries depends on the length of the text: "zq" gives no
    // references, "zqx" a generic one but no OEM one, and the longer query above gives both.
    const QList<CompatiblePartGroup> two = search("zq", std::nullopt);
    ASSERT_EQ(two.size(), 1);
    EXPECT_TRUE(two[0].oemRefs.isEmpty());
    EXPECT_TRUE(two[0].aftermarketRefs.isEmpty());
    EXPECT_TRUE(two[0].genericCatalogRefs.isEmpty());
    const QList<CompatiblePartGroup> three = search("zqx", std::nullopt);
    EXPECT_TRUE(three[0].oemRefs.isEmpty());
    EXPECT_EQ(three[0].genericCatalogRefs, QStringList({ "ZQX" }));
    // Punctuation alone normalises to nothing, which leaves the bare id prefix, while blanks alone
    // give no group at all.
    EXPECT_EQ(search("?!", std::nullopt).value(0).id, "web_offline_");
    EXPECT_TRUE(search("   ", std::nullopt).isEmpty());

    // A built-in reference: only the first reference vehicle's copy of each group.
    const QList<CompatiblePartGroup> byRef = search("GDB1799", std::nullopt);
    ASSERT_EQ(byRef.size(), 1);
    EXPECT_EQ(byRef[0].id, "FR-PLAQ-AV");
}

TEST(CatalogueLookups, FreeTextSearchOnlineIsCachedWhole)
{
    AutoPartsFixture f;
    f.fake.answer(QStringLiteral("web_search"), R"({"status":"success","results":[],"compatible_parts":[{"id":"w1","part_name":"Essuie"}]})");
    const WebPartSearchResponse online = AutoPartsFixture::await(f.service->searchPartsOnInternet(QStringLiteral(" essuie "), logan()));
    // "results" is empty, so the groups are taken from "compatible_parts".
    ASSERT_EQ(online.results.size(), 1);
    EXPECT_EQ(online.results[0].id, "w1");
    const auto items = f.fake.requests.last().query.queryItems(QUrl::FullyDecoded);
    ASSERT_EQ(items.size(), 6);
    EXPECT_EQ(items[1], qMakePair(QStringLiteral("q"), QStringLiteral("essuie")));
    EXPECT_EQ(items[2].first, "make");
    // The key is made from the trimmed query and the vehicle label, so the later search without
    // the surrounding blanks finds the same row.
    const QString key = QStringLiteral("websrch_") + AutoPartsService::normalizeCode(QStringLiteral("essuie|") + logan().shortLabel());
    // Finding "status" in the row shows that the whole response was stored and not just its list
    // of groups.
    EXPECT_TRUE(f.database.db->autoParts().getAutoPartsCache(key).value_or(QString()).contains(QStringLiteral("\"status\"")));

    f.fake.answer(QStringLiteral("web_search"), {}, 500);
    EXPECT_EQ(AutoPartsFixture::await(f.service->searchPartsOnInternet(QStringLiteral("essuie"), logan())).results.value(0).id, "w1");
}
