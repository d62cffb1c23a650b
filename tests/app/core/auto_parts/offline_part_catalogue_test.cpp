/*
 * Checks the part catalogue built into the service, without any network or database.
 * _buildOfflinePartGroups() turns a vehicle into a fixed sequence of groups filled from its
 * platform and oil, _findOfflineEquivalents() searches such groups by code across a set of
 * reference vehicles, and _enrichWithOfflinePlatformRefs() merges them into groups received from
 * the service. The first test pins the order of the groups, and the others rely on it when they
 * pick a group by index.
 */
#include <gtest/gtest.h>

#include <QSet>

#include "auto_parts_fixture.h"
#include "models/vehicle_platform.h"

namespace {

// The platform field is left unset, and the default viscosity is one of the grades the oil group
// lists for every vehicle, which the duplicate check further down depends on.
VehicleInfo vehicle(const char* make, const char* model, const char* engine, const char* viscosity = "5W30")
{
    VehicleInfo v;
    v.make = QString::fromUtf8(make);
    v.model = QString::fromUtf8(model);
    v.engine = QString::fromUtf8(engine);
    v.oilSpec.viscosity = QString::fromUtf8(viscosity);
    return v;
}

// Returns a reference into `groups`, so the list must outlive the result; do not pass a temporary.
const CompatiblePartGroup& byId(const QList<CompatiblePartGroup>& groups, const char* id)
{
    for (const CompatiblePartGroup& g : groups)
        if (g.id == QLatin1String(id))
            return g;
    // Static, so that the reference returned for a missing id stays valid and the test can go on
    // after the recorded failure.
    static const CompatiblePartGroup none;
    ADD_FAILURE() << "no group " << id;
    return none;
}

// Keeps order and repeats, so a test can check both.
QStringList aftermarket(const CompatiblePartGroup& group)
{
    QStringList refs;
    for (const AftermarketRef& ref : group.aftermarketRefs)
        refs.append(ref.ref);
    return refs;
}

} // namespace

TEST(OfflinePartCatalogue, ElevenGroupsInOrderWithTheDepositOnTheBattery)
{
    const QList<CompatiblePartGroup> groups = AutoPartsService::_buildOfflinePartGroups(vehicle("Dacia", "Logan II / Sandero II", "1.5 dCi 90 ch"));
    QStringList ids;
    for (const CompatiblePartGroup& g : groups)
        ids.append(g.id);
    // Index 0 is the front pads, 2 the oil filter, 3 the air filter, 8 the clutch kit and 10 the
    // battery.
    EXPECT_EQ(ids, QStringList({ "FR-PLAQ-AV", "FR-DISQ-AV", "FILT-HUILE", "FILT-AIR", "FILT-CARB", "FILT-HABITACLE", "OIL-ENGINE", "DIST-KIT",
                       "EMB-KIT", "SUSP-AMORT", "BAT-12V" }));
    for (const CompatiblePartGroup& g : groups) {
        EXPECT_EQ(g.hasConsigne, g.id == QLatin1String("BAT-12V")) << g.id.toStdString();
        EXPECT_EQ(g.multipleMontagesWarning, g.id == QLatin1String("FR-PLAQ-AV") || g.id == QLatin1String("EMB-KIT")) << g.id.toStdString();
        // A built group names no vehicles; the summary is filled in for the results of the
        // cross-reference search.
        EXPECT_TRUE(g.compatibleVehiclesSummary.isEmpty());
    }
    EXPECT_EQ(groups[10].consigneAmount, 150);
    EXPECT_EQ(groups[10].typicalPriceMad, 950);
    EXPECT_EQ(groups[8].typicalPriceMad, 1650);
    EXPECT_EQ(groups[5].aftermarketRefs.size(), 6);
    EXPECT_EQ(groups[5].aftermarketRefs.last().ref, "OKA-3079");
    EXPECT_EQ(groups[5].aftermarketRefs.last().tier, "Stock Magasin");
}

TEST(OfflinePartCatalogue, PlatformRowChosenByDetectionNotByTheStoredField)
{
    VehicleInfo unknown = vehicle("Lada", "Niva", "1.7");
    unknown.platform = QStringLiteral("VAG_MQB_TDI");
    // Checks the premise first: a make the catalogue does not know is detected as the Dacia
    // platform. The stored VAG value must then have no effect on the groups below.
    ASSERT_EQ(VehiclePlatform::detect(unknown.make, unknown.model, unknown.engine), "DACIA_M0_K9K");
    const QList<CompatiblePartGroup> groups = AutoPartsService::_buildOfflinePartGroups(unknown);
    EXPECT_EQ(groups[0].montageSystem, "Montage TRW / Lucas (Clio IV / V / Logan II / Sandero II / Duster)");
    EXPECT_EQ(groups[0].oemRefs, QStringList({ "410608481R", "7701208422", "410602581R", "410605536R" }));
    EXPECT_EQ(groups[3].oemRefs.last(), "16546");
    EXPECT_EQ(groups[2].aftermarketRefs.size(), 4);

    const VehicleInfo golf = vehicle("Volkswagen", "Golf VII", "2.0 TDI 150 ch");
    const QString platform = VehiclePlatform::detect(golf.make, golf.model, golf.engine);
    const QList<CompatiblePartGroup> vag = AutoPartsService::_buildOfflinePartGroups(golf);
    // On a wrong detection the test reports the platform it got instead of a series of mismatched
    // counts.
    if (platform == QLatin1String("VAG_MQB_TDI")) {
        EXPECT_EQ(vag[0].oemRefs.size(), 6);
        EXPECT_EQ(vag[0].aftermarketRefs.size(), 8);
        EXPECT_TRUE(vag[0].montageSystem.startsWith(QStringLiteral("Montage TRW / ATE (VW Golf")));
    } else {
        ADD_FAILURE() << "Golf detected as " << platform.toStdString();
    }
}

TEST(OfflinePartCatalogue, OilGroupsFollowTheVehicleOil)
{
    VehicleInfo v = vehicle("Toyota", "Yaris", "1.5 Hybrid", "0W-20");
    v.oilSpec.norm = QStringLiteral("API SP");
    v.oilSpec.capacityLiters = QStringLiteral("3.6 L");
    const QList<CompatiblePartGroup> groups = AutoPartsService::_buildOfflinePartGroups(v);
    const CompatiblePartGroup& oil = byId(groups, "OIL-ENGINE");
    EXPECT_EQ(oil.partName, "Huile Moteur Synthétique 0W-20 (Bidon 5L)");
    EXPECT_EQ(oil.mountingPosition, "Moteur (3.6 L)");
    EXPECT_EQ(oil.montageSystem, "Homologation API SP");
    EXPECT_EQ(oil.specs, "Viscosité: 0W-20 • Norme: API SP • Capacité carter: 3.6 L");
    EXPECT_EQ(oil.oemRefs, QStringList({ "OEL-0W-20-5L", "0W-20" }));
    // The vehicle's own grade comes first with its hyphen removed, followed by the three standard
    // grades. The OEM references above keep the hyphen.
    EXPECT_EQ(oil.genericCatalogRefs, QStringList({ "OIL-0W20", "OIL-5W30", "OIL-5W40", "OIL-10W40" }));
    EXPECT_EQ(oil.aftermarketRefs[0].ref, "Quartz Ineo 0W-20 5L");
    EXPECT_EQ(byId(groups, "FILT-HUILE").upsellCategories.first(), "Huile Moteur 0W-20 5L");

    // With 5W30 the built group lists OIL-5W30 twice; enrichment collapses it.
    const VehicleInfo logan = vehicle("Dacia", "Logan", "1.5 dCi");
    const QList<CompatiblePartGroup> built = AutoPartsService::_buildOfflinePartGroups(logan);
    // The vehicle's own grade and the standard list each contribute OIL-5W30, so the built group
    // has four entries and the enriched one three.
    EXPECT_EQ(byId(built, "OIL-ENGINE").genericCatalogRefs.count(QStringLiteral("OIL-5W30")), 2);
    const QList<CompatiblePartGroup> enriched = AutoPartsService::_enrichWithOfflinePlatformRefs(built, logan);
    EXPECT_EQ(byId(enriched, "OIL-ENGINE").genericCatalogRefs, QStringList({ "OIL-5W30", "OIL-5W40", "OIL-10W40" }));
    // Enriching built groups with the references of the same vehicle must add nothing: each code
    // is already present.
    for (int i = 0; i < built.size(); ++i) {
        EXPECT_EQ(enriched[i].aftermarketRefs.size(), built[i].aftermarketRefs.size()) << built[i].id.toStdString();
        EXPECT_EQ(enriched[i].oemRefs, built[i].oemRefs) << built[i].id.toStdString();
    }
}

TEST(OfflinePartCatalogue, CrossReferencesFindEveryReferenceVehicleCarryingTheCode)
{
    const QList<CompatiblePartGroup> pads = AutoPartsService::_findOfflineEquivalents(QStringLiteral("GDB1799"));
    ASSERT_FALSE(pads.isEmpty());
    QSet<QString> summaries;
    for (const CompatiblePartGroup& g : pads) {
        EXPECT_EQ(g.id, "FR-PLAQ-AV");
        EXPECT_TRUE(aftermarket(g).contains(QStringLiteral("GDB1799")));
        summaries.insert(g.compatibleVehiclesSummary);
    }
    // A set drops repeats, so equal sizes mean that no two groups share a summary.
    EXPECT_EQ(summaries.size(), pads.size()); // one per vehicle
    EXPECT_TRUE(summaries.contains(QStringLiteral("Dacia Logan II / Sandero II / Clio IV (1.5 dCi)")));

    // A short code matches every reference containing it: the PSA air filters.
    const QList<CompatiblePartGroup> air = AutoPartsService::_findOfflineEquivalents(QStringLiteral("1444"));
    ASSERT_FALSE(air.isEmpty());
    for (const CompatiblePartGroup& g : air)
        EXPECT_EQ(g.id, "FILT-AIR");
    // An unknown code gives an empty list here; the placeholder group belongs to the free-text
    // search.
    EXPECT_TRUE(AutoPartsService::_findOfflineEquivalents(QStringLiteral("ZZQX9876")).isEmpty());
}

TEST(OfflinePartCatalogue, EnrichmentMergesServiceGroupsWithBuiltInReferences)
{
    const VehicleInfo logan = vehicle("Dacia", "Logan II", "1.5 dCi 90 ch");
    CompatiblePartGroup pads;
    pads.id = QStringLiteral("frein_plaq_av");
    pads.partName = QStringLiteral("Plaquettes AV service");
    // X1 is repeated on purpose: OEM references lose their repeats in the merge, whereas the
    // aftermarket ones below keep theirs.
    pads.oemRefs = { QStringLiteral("X1"), QStringLiteral("X1"), QStringLiteral("410608481R") };
    pads.aftermarketRefs = { { QStringLiteral("TRW"), QStringLiteral("gdb-1799"), QStringLiteral("Service") },
        { QStringLiteral("TRW"), QStringLiteral("gdb-1799"), QStringLiteral("Service") } };
    pads.typicalPriceMad = 199;
    CompatiblePartGroup wiper;
    // No built-in group corresponds to this id, so it must come out with its id and references
    // unchanged.
    wiper.id = QStringLiteral("essuie_glace");
    wiper.oemRefs = { QStringLiteral("W1") };
    CompatiblePartGroup battery;
    battery.id = QStringLiteral("elec_batterie");
    // The deposit is zero and its flag is not set; both are expected to be filled in from the
    // built-in battery group.
    battery.consigneAmount = 0;

    const QList<CompatiblePartGroup> result = AutoPartsService::_enrichWithOfflinePlatformRefs({ pads, wiper, battery }, logan);
    ASSERT_EQ(result.size(), 3);
    const CompatiblePartGroup& merged = result[0];
    EXPECT_EQ(merged.id, "FR-PLAQ-AV");
    // Name and price sent by the service win over the built-in ones; only the id is replaced.
    EXPECT_EQ(merged.partName, "Plaquettes AV service");
    EXPECT_EQ(merged.typicalPriceMad, 199);
    const QList<CompatiblePartGroup> offline = AutoPartsService::_buildOfflinePartGroups(logan);
    // The service's references come first without repeats, then the built-in ones not yet listed,
    // in their own order.
    QStringList expectedOem { QStringLiteral("X1"), QStringLiteral("410608481R") };
    for (const QString& ref : offline[0].oemRefs)
        if (!expectedOem.contains(ref))
            expectedOem.append(ref);
    EXPECT_EQ(merged.oemRefs, expectedOem);
    // Incoming repeats stay; the built-in GDB1799 is already there once normalised.
    EXPECT_EQ(aftermarket(merged).mid(0, 2), QStringList({ "gdb-1799", "gdb-1799" }));
    EXPECT_FALSE(aftermarket(merged).contains(QStringLiteral("GDB1799")));
    // Two incoming entries plus the built-in ones, less GDB1799, which equals gdb-1799 once
    // normalised. With 8 built-in references that would make 9.
    EXPECT_EQ(merged.aftermarketRefs.size(), 2 + offline[0].aftermarketRefs.size() - 1);
    // The incoming group had no upsell categories, so the built-in ones are taken over whole.
    EXPECT_EQ(merged.upsellCategories, offline[0].upsellCategories);
    EXPECT_EQ(merged.genericCatalogRefs, QStringList({ "FR-PLAQ-AV" }));

    EXPECT_EQ(result[1].id, "essuie_glace");
    EXPECT_EQ(result[1].oemRefs, QStringList({ "W1" }));
    EXPECT_TRUE(result[2].hasConsigne);
    EXPECT_EQ(result[2].consigneAmount, 150);
}
