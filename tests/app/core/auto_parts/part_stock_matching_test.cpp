/*
 * Checks which articles of the shop are offered for a part group, and in what order. Each test
 * writes articles to a fresh catalogue, reads them back and hands them to the matcher with a group
 * built offline for a Logan, then compares ids. Matches arrive by reference, barcode, oil
 * viscosity or a link learned at the counter, and looser candidates come from words of the
 * category and part name. Links belong to one vehicle or to all of them, and they are also merged
 * into the groups shown to the user. One test goes on to a second service over the same database,
 * to see what survives a restart.
 */
#include <gtest/gtest.h>

#include "auto_parts_fixture.h"
#include "core/database/catalog_store.h"

namespace {

// The shop's articles, written to and read back from a real catalogue.
class PartStockMatching : public ::testing::Test {
protected:
    // Returns the id of the stored article, which the tests compare instead of labels. The
    // defaults describe an ordinary part without a barcode.
    qint64 add(const char* ref, const char* label, double price, double stock, const char* category = "Pièces", const char* barcode = nullptr,
        qint64 isService = 0)
    {
        Product p;
        p.ref = QString::fromUtf8(ref);
        p.label = QString::fromUtf8(label);
        p.priceTtc = price;
        // Keeps the price before tax consistent with the 20 % rate below: 180 with tax gives 150
        // without.
        p.priceHt = price / 1.2;
        p.vatRate = 20;
        p.stockReel = stock;
        p.category = QString::fromUtf8(category);
        p.isService = isService;
        if (barcode)
            p.barcode = QString::fromUtf8(barcode);
        return f.database.db->catalog().createProduct(p);
    }

    // Reads the catalogue anew on each call, so an article added between two calls is seen by the
    // second. The list also holds the demo articles of a new file.
    QList<Product> products() { return f.database.db->catalog().getProducts(); }

    // Keeps the order of the list, so comparing two id lists also checks the sorting.
    static QList<qint64> ids(const QList<Product>& list)
    {
        QList<qint64> result;
        for (const Product& p : list)
            result.append(p.id);
        return result;
    }

    // Builds a link row as the matcher reads it. The OEM reference stays blank, which leaves the
    // group code, part name or category to place the link. The texts are copied into strings here,
    // so callers may pass qPrintable of a temporary.
    static QVariantMap link(const char* vehicleKey, qint64 productId, const char* productRef, const char* partName, const char* groupCode = "",
        const char* category = "")
    {
        return { { QStringLiteral("vehicle_key"), QString::fromUtf8(vehicleKey) }, { QStringLiteral("product_id"), productId },
            { QStringLiteral("product_ref"), QString::fromUtf8(productRef) }, { QStringLiteral("oem_ref"), QString() },
            { QStringLiteral("category"), QString::fromUtf8(category) }, { QStringLiteral("part_name"), QString::fromUtf8(partName) },
            { QStringLiteral("group_code"), QString::fromUtf8(groupCode) } };
    }

    VehicleInfo logan() const
    {
        VehicleInfo v;
        v.make = QStringLiteral("Dacia");
        v.model = QStringLiteral("Logan II");
        v.engine = QStringLiteral("1.5 dCi 90 ch");
        return v;
    }

    // Searches the groups built offline for the Logan. An id that is not found gives a default
    // group rather than a failure, so a misspelt id shows only in the expectations that follow.
    CompatiblePartGroup group(const char* id) const
    {
        for (const CompatiblePartGroup& g : AutoPartsService::_buildOfflinePartGroups(logan()))
            if (g.id == QLatin1String(id))
                return g;
        return {};
    }

    AutoPartsFixture f;
};

} // namespace

TEST_F(PartStockMatching, ReferencesSuffixesBarcodesAndTemplates)
{
    // The reference is the group's own template code and the price is 0. Such a placeholder is not
    // offered, despite its stock of 10, neither as a match nor as a candidate.
    const qint64 placeholder = add("FR-PLAQ-AV", "Plaquettes génériques", 0, 10);
    const qint64 priced = add("FR-PLAQ-AV-2", "Plaquettes avant génériques", 180, 50);
    const qint64 suffixed = add("GDB1799-B", "Jeu plaquettes TRW", 320, 2);
    // Neither the reference nor the label points to brake pads, so the barcode alone can bring
    // this article in.
    const qint64 byBarcode = add("X-77", "Article sans nom", 300, 0, "Pièces", "4106-08481R");
    const qint64 negative = add("PDF_744", "Plaquettes Freeman", 250, -1);
    // A service has no stock to run out of: it is expected in stock at quantity 0. An OEM
    // reference stands inside its label.
    const qint64 service = add("MO-PLAQ", "Pose plaquettes 410602581R", 150, 0, "Main d'oeuvre", nullptr, 1);
    const qint64 unrelated = add("ZZ-1", "Balai essuie-glace", 90, 8, "Accessoires");

    // The whole catalogue is passed, demo articles included, so the exact list below also says
    // that none of those is in stock for this group.
    const PartStockMatchResult result = f.service->matchPartGroupToLocalCatalog(group("FR-PLAQ-AV"), products(), logan());
    // Non-template products first (by stock), the priced template last.
    EXPECT_EQ(ids(result.inStock), QList<qint64>({ suffixed, service, priced }));
    // Quantities 0 and -1 both count as out of stock. Their order is not fixed here, only their
    // presence.
    EXPECT_EQ(ids(result.outOfStock).size(), 2);
    EXPECT_TRUE(ids(result.outOfStock).contains(byBarcode));
    EXPECT_TRUE(ids(result.outOfStock).contains(negative));
    EXPECT_FALSE(ids(result.categoryCandidates).contains(placeholder));
    EXPECT_FALSE(ids(result.categoryCandidates).contains(suffixed)); // already matched
    EXPECT_FALSE(ids(result.categoryCandidates).contains(unrelated));
    // The total covers the in-stock list alone; including the article at -1 would give 51 instead
    // of 52.
    EXPECT_DOUBLE_EQ(result.totalStockQty(), 2 + 0 + 50);
}

TEST_F(PartStockMatching, ShortKeysMatchOnlyWholeReferences)
{
    CompatiblePartGroup g;
    g.id = QStringLiteral("test");
    g.category = QStringLiteral("Divers");
    g.partName = QStringLiteral("Divers");
    // Without its dash the reference is AB1, three characters. A key this short would turn up
    // inside many other references and labels.
    g.oemRefs = { QStringLiteral("A-B1") };
    const qint64 whole = add("ab1", "Pièce", 10, 1);
    add("AB12", "Pièce", 10, 1);
    add("Z", "Pièce AB1", 10, 1);
    // No vehicle and no links are given, so the reference has to do the work. "ab1" matches
    // whatever its case, while AB12 and the label "Pièce AB1" merely contain the key and are left
    // out.
    EXPECT_EQ(ids(AutoPartsService::matchPartGroup(g, products(), std::nullopt, {}).inStock), QList<qint64>({ whole }));
}

TEST_F(PartStockMatching, OilMatchesByViscosityOnlyInTheOilGroup)
{
    // The reference HUI-TOT says nothing about the grade; "5W-30" in the label is what ties this
    // article to the oil group.
    const qint64 oil = add("HUI-TOT", "Total Quartz 5W-30 5L", 420, 6, "Lubrifiants");
    EXPECT_EQ(ids(f.service->matchPartGroupToLocalCatalog(group("OIL-ENGINE"), products(), logan()).inStock), QList<qint64>({ oil }));
    EXPECT_TRUE(f.service->matchPartGroupToLocalCatalog(group("FILT-AIR"), products(), logan()).inStock.isEmpty());
    VehicleInfo other = logan();
    other.oilSpec.viscosity = QStringLiteral("0W20");
    // The group helper builds for the plain Logan, so the group for 0W20 is taken by position.
    // Index 6 must remain the oil group, and a change in the order of the offline groups has to be
    // followed here.
    const CompatiblePartGroup otherOil = AutoPartsService::_buildOfflinePartGroups(other)[6];
    EXPECT_TRUE(f.service->matchPartGroupToLocalCatalog(otherOil, products(), other).inStock.isEmpty());
}

TEST_F(PartStockMatching, LearnedLinksNameProductsForTheirVehicle)
{
    // Reference and label are unrelated to brake pads, so this article can appear only through its
    // link. The price of 0 does not keep it out.
    const qint64 linked = add("MAISON-77", "Article du comptoir", 0, 3);
    const qint64 linkedTemplate = add("FR-XYZ", "Modèle", 0, 0);
    const CompatiblePartGroup pads = group("FR-PLAQ-AV");
    // The first link names its group by code and is bound to the Logan. The second has no code,
    // applies to every vehicle and finds its group by part name.
    const QList<QVariantMap> links { link(qPrintable(logan().vehicleKey()), linked, "MAISON-77", "", "FR-PLAQ-AV"),
        link("GLOBAL", linkedTemplate, "FR-XYZ", "Plaquettes de frein Avant") };

    const PartStockMatchResult forLogan = AutoPartsService::matchPartGroup(pads, products(), logan(), links);
    EXPECT_EQ(ids(forLogan.inStock), QList<qint64>({ linked }));
    // A link makes even an unpriced template count as a match, and its stock of 0 then puts it on
    // the out-of-stock side.
    EXPECT_EQ(ids(forLogan.outOfStock), QList<qint64>({ linkedTemplate }));

    VehicleInfo clio = logan();
    // Another model gives another vehicle key, which is enough to set the Logan link aside.
    clio.model = QStringLiteral("Clio IV");
    const PartStockMatchResult forClio = AutoPartsService::matchPartGroup(pads, products(), clio, links);
    EXPECT_TRUE(forClio.inStock.isEmpty()); // the Logan link does not count, the global one does
    EXPECT_EQ(ids(forClio.outOfStock), QList<qint64>({ linkedTemplate }));
    // Without a vehicle every link counts.
    EXPECT_EQ(AutoPartsService::matchPartGroup(pads, products(), std::nullopt, links).inStock.size(), 1);
    // A link of another group is not used for this one.
    EXPECT_TRUE(AutoPartsService::matchPartGroup(group("FILT-AIR"), products(), logan(), links).inStock.isEmpty());
}

TEST_F(PartStockMatching, CandidatesOfTheSameKindAreCappedAndSortedByStock)
{
    // Stocks run from 0 to 19, so with a cap of 15 the articles kept are those from 19 down to 5.
    for (int i = 0; i < 20; ++i)
        add(qPrintable(QStringLiteral("PX-%1").arg(i)), "Filtre divers", 30, i);
    // With a stock of 100 this unpriced template would head the list if it were allowed in.
    add("FILT-GEN", "Filtre modèle", 0, 100);
    // The demo catalogue of a new file holds filters of its own: only this test's articles count.
    QList<Product> mine;
    for (const Product& p : products())
        if (p.ref.startsWith(QLatin1String("PX-")) || p.ref == QLatin1String("FILT-GEN"))
            mine.append(p);
    ASSERT_EQ(mine.size(), 21);
    const QList<Product> candidates = AutoPartsService::_findCategoryCandidates(group("FILT-AIR"), mine, {});
    ASSERT_EQ(candidates.size(), 15);
    EXPECT_EQ(candidates.first().stockReel, 19);
    EXPECT_EQ(candidates.last().stockReel, 5);
    // Words of the part name are keywords too, short and stop words excepted.
    CompatiblePartGroup wiper;
    wiper.category = QStringLiteral("Accessoires");
    wiper.partName = QStringLiteral("Balai pour essuie-glace");
    const qint64 balai = add("B-1", "Balai arrière", 40, 1);
    // The article sits in the default category "Pièces", not in "Accessoires", so it is the word
    // "Balai" of the part name that finds it.
    EXPECT_EQ(ids(AutoPartsService::_findCategoryCandidates(wiper, products(), {})), QList<qint64>({ balai }));
}

TEST_F(PartStockMatching, LinksShowInsideTheirGroupsNewestHandledLast)
{
    const QList<CompatiblePartGroup> groups = AutoPartsService::_buildOfflinePartGroups(logan());
    // The links carry the key in lower case while the merge receives it as vehicleKey gives it, so
    // the comparison must not depend on case.
    const QString key = logan().vehicleKey().toLower();
    // Three of the six links are to be dropped: REF-C belongs to another vehicle, the fourth has
    // no product reference, and REF-E names a part that no group has.
    const QList<QVariantMap> links { link(qPrintable(key), 1, "REF-A", "", "FR-PLAQ-AV"), link("GLOBAL", 2, "REF-B", "plaquettes de frein avant"),
        link("OTHER", 3, "REF-C", "", "FR-PLAQ-AV"), link(qPrintable(key), 4, "", "", "FR-PLAQ-AV"),
        link(qPrintable(key), 5, "REF-D", "", "", "FILTRATION"), link(qPrintable(key), 6, "REF-E", "Nulle part") };
    const QList<CompatiblePartGroup> merged = AutoPartsService::_mergeLearnedLinksIntoGroups(groups, links, logan().vehicleKey());
    ASSERT_EQ(merged.size(), groups.size());
    // REF-A arrives by code and REF-B by part name, whose case differs from the group's.
    EXPECT_EQ(merged[0].aftermarketRefs.size(), groups[0].aftermarketRefs.size() + 2);
    // Each link is put at the front of the list, so REF-B, handled after REF-A, ends up before it.
    EXPECT_EQ(merged[0].aftermarketRefs[0].ref, "REF-B");
    EXPECT_EQ(merged[0].aftermarketRefs[0].brand, "Magasin (Associé)");
    EXPECT_EQ(merged[0].aftermarketRefs[0].tier, "Confirmé Caisse");
    EXPECT_EQ(merged[0].aftermarketRefs[1].ref, "REF-A");
    // A link without a code is placed by category: the first filtration group.
    EXPECT_EQ(merged[2].aftermarketRefs[0].ref, "REF-D");
    // The category link goes into one group and is not repeated in the next one.
    EXPECT_EQ(merged[3].aftermarketRefs.size(), groups[3].aftermarketRefs.size());
}

TEST_F(PartStockMatching, ALinkStaysWithItsOwnPartAmongGroupsOfTheSameCategory)
{
    // Air, oil, fuel and cabin filters all sit under "Filtration": an air filter linked at the
    // counter must not be offered as the oil filter, now or once the links come back from the file.
    f.fake.answer(QStringLiteral("search_parts"), {}, 503);
    // The label does not say what kind of filter this is, so nothing but the link can place it.
    const qint64 air = add("MAISON-AIR-9", "Cartouche comptoir", 45, 4);
    const CompatiblePartGroup airGroup = group("FILT-AIR");
    Product product;
    for (const Product& p : products())
        if (p.id == air)
            product = p;
    // The wait matters: the second service below finds the link only if it has reached the
    // database.
    AutoPartsFixture::await(f.service->linkProductToVehicle(airGroup, product, logan()));

    EXPECT_EQ(ids(f.service->matchPartGroupToLocalCatalog(airGroup, products(), logan()).inStock), QList<qint64>({ air }));
    for (const char* other : { "FILT-HUILE", "FILT-CARB", "FILT-HABITACLE" })
        EXPECT_FALSE(ids(f.service->matchPartGroupToLocalCatalog(group(other), products(), logan()).inStock).contains(air)) << other;

    // After a restart only the stored link is left: it has no group code, its part name places it.
    AutoPartsServiceConfig config;
    config.baseUrl = f.fake.url();
    config.lookupTimeoutMs = 4000;
    // A second service over the same database starts without the first one's memory, which stands
    // in for a restart of the program.
    AutoPartsService restarted(*f.database.db, config);
    const QList<CompatiblePartGroup> groups = AutoPartsFixture::await(restarted.searchPartsForVehicle(logan()));
    // Gathers the references of every group with the given code, in display order, so the first
    // one shows whether the link leads its group.
    const auto refsOf = [&](const char* code) {
        QStringList refs;
        for (const CompatiblePartGroup& g : groups)
            if (g.groupCode() == QLatin1String(code))
                for (const AftermarketRef& r : g.aftermarketRefs)
                    refs.append(r.ref);
        return refs;
    };
    // value(0) gives an empty text when the list is empty, so a lost link fails the expectation
    // instead of stopping the program.
    EXPECT_EQ(refsOf("FILT-AIR").value(0), "MAISON-AIR-9");
    EXPECT_FALSE(refsOf("FILT-HUILE").contains(QStringLiteral("MAISON-AIR-9")));
    // The product match is checked as well as the displayed references, since a link acts on both.
    for (const CompatiblePartGroup& g : groups)
        if (g.groupCode() != QLatin1String("FILT-AIR"))
            EXPECT_FALSE(ids(restarted.matchPartGroupToLocalCatalog(g, products(), logan()).inStock).contains(air)) << g.id.toStdString();
}
