/*
 * Checks how a part group is read from the service's JSON, written back and given its code and
 * display category, and how a stock match adds up. Reading goes from JSON text through a variant
 * map to fromJson, which fills gaps with defaults, converts some loose values and throws when a
 * list field holds something else. Writing yields an ordered object whose key positions count, and
 * reading that text again gives a group known by its canonical code. The cases share no state, so
 * they can run in any order.
 */
#include <gtest/gtest.h>

#include "models/compatible_part_group.h"
#include "models/part_stock_match_result.h"
#include "models/record_reading.h"
#include "utils/json_text.h"

namespace {

// Uses the application's own JSON reader, so fromJson meets the same variant types as in real use.
// Text that is not a JSON object ends as an empty map, and the group then shows its defaults
// instead of an error.
QVariantMap parsed(const char* json)
{
    return JsonText::parse(QByteArray(json)).toMap();
}

} // namespace

// With no key present the group is still usable: it has a name, a position and a price to display.
// The deposit flag and its amount stay in step, false and 0.
TEST(PartGroupRecords, EmptyMapGivesTheDefaults)
{
    const CompatiblePartGroup g = CompatiblePartGroup::fromJson({});
    EXPECT_EQ(g.id, "part");
    EXPECT_EQ(g.category, "all");
    EXPECT_EQ(g.partName, "Pièce Compatible");
    EXPECT_EQ(g.mountingPosition, "Véhicule");
    EXPECT_EQ(g.montageSystem, "Montage OE");
    EXPECT_TRUE(g.oemRefs.isEmpty());
    EXPECT_TRUE(g.aftermarketRefs.isEmpty());
    EXPECT_EQ(g.consigneAmount, 0);
    EXPECT_EQ(g.typicalPriceMad, 250);
    EXPECT_FALSE(g.hasConsigne);
}

TEST(PartGroupRecords, ServiceAnswerIsReadLeniently)
{
    const CompatiblePartGroup g = CompatiblePartGroup::fromJson(parsed(R"({
        "id": "filt_gasoil", "part_type": "Filtre gasoil", "category": "  Filtration carburant ",
        "multiple_montages_warning": "true", "oem_refs": ["164004350R", "", 190197],
        "cross_references": [{"brand": "Purflux", "ref": "FCS752"}, "x"],
        "specs": {"a": 1, "b": "deux"}, "associated_parts": ["Filtre à air", ""],
        "has_consigne": true, "consigne_amount": "150.5", "typical_price_mad": "300",
        "generic_catalog_refs": ["FILT-CARB", ""]})"));
    // No part_name is given here, so the name checked below comes from part_type.
    EXPECT_EQ(g.id, "filt_gasoil");
    // Both the first generic catalogue reference and the mapping of the id filt_gasoil lead to
    // FILT-CARB.
    EXPECT_EQ(g.groupCode(), "FILT-CARB");
    EXPECT_EQ(g.partName, "Filtre gasoil");
    // The category is reduced to its family on reading: "  Filtration carburant " loses its blanks
    // and its second word.
    EXPECT_EQ(g.category, "Filtration");
    EXPECT_FALSE(g.multipleMontagesWarning); // a text is not the truth value
    // The blank entry is dropped and the number 190197 becomes text, so three entries give two
    // references.
    EXPECT_EQ(g.oemRefs, QStringList({ "164004350R", "190197" }));
    // cross_references fills the aftermarket list when aftermarket_refs is absent. The entry "x"
    // is no object and is skipped, and the missing tier of the other one gets a default.
    ASSERT_EQ(g.aftermarketRefs.size(), 1);
    EXPECT_EQ(g.aftermarketRefs[0].tier, "Qualité OE");
    EXPECT_EQ(g.specs, "a: 1 • b: deux");
    // Unlike the OEM references, this list keeps its blank entries, and so does genericCatalogRefs
    // below. Code that walks either must expect an empty text.
    EXPECT_EQ(g.upsellCategories, QStringList({ "Filtre à air", "" }));
    EXPECT_TRUE(g.hasConsigne);
    // The deposit amount does accept a numeric text, "150.5" here, which the typical price does
    // not.
    EXPECT_DOUBLE_EQ(g.consigneAmount, 150.5);
    EXPECT_EQ(g.typicalPriceMad, 250); // a numeric text is not a number
    EXPECT_EQ(g.genericCatalogRefs, QStringList({ "FILT-CARB", "" }));
}

TEST(PartGroupRecords, AReferenceListThatIsNoListMakesTheGroupUnreadable)
{
    // A new map with a single key is built on each turn, so a throw can be tied to that key. The
    // capital C in upsell_Categories is part of the key, and the alternative names are held to the
    // same rule.
    for (const char* key : { "oem_refs", "aftermarket_refs", "cross_references", "upsell_Categories", "associated_parts", "generic_catalog_refs" }) {
        QVariantMap map;
        map.insert(QString::fromLatin1(key), QStringLiteral("ABC"));
        EXPECT_THROW(CompatiblePartGroup::fromJson(map), RecordFormatError) << key;
    }
    // A null value counts as an absent list, not as a malformed one.
    EXPECT_NO_THROW(CompatiblePartGroup::fromJson({ { QStringLiteral("oem_refs"), QVariant() } }));
}

TEST(PartGroupRecords, WrittenFormReadsBackWithTheCanonicalCode)
{
    CompatiblePartGroup g;
    // The id differs on purpose from the generic catalogue reference set below, so the test can
    // tell which of the two survives the round trip.
    g.id = QStringLiteral("frein_plaq_av");
    g.category = QStringLiteral("Freinage");
    g.partName = QStringLiteral("Plaquettes");
    g.oemRefs = { QStringLiteral("7701208422") };
    g.aftermarketRefs = { { QStringLiteral("TRW"), QStringLiteral("GDB1799"), QStringLiteral("Premium OE") } };
    g.upsellCategories = { QStringLiteral("Disques") };
    g.hasConsigne = true;
    g.consigneAmount = 12.5;
    g.typicalPriceMad = 300;
    g.genericCatalogRefs = { QStringLiteral("FR-PLAQ-AV") };
    g.compatibleVehiclesSummary = QStringLiteral("Dacia Logan");

    const JsonText::OrderedObject json = g.toJson();
    // The size is asserted first because the entries are then read by position; adding, removing
    // or moving a key in toJson has to be followed here.
    ASSERT_EQ(json.size(), 18);
    EXPECT_EQ(json[0].first, "id");
    EXPECT_EQ(json[1].second.toString(), "FR-PLAQ-AV");
    EXPECT_EQ(json[17].first, "compatible_vehicles_summary");
    // The object passes through real JSON text, so the check covers number and accent handling in
    // the writer and the reader too.
    const CompatiblePartGroup back = CompatiblePartGroup::fromJson(JsonText::parse(JsonText::write(QVariant::fromValue(json))).toMap());
    // The round trip does not restore the id: frein_plaq_av goes in and FR-PLAQ-AV comes back.
    EXPECT_EQ(back.id, "FR-PLAQ-AV");
    EXPECT_EQ(back.partName, g.partName);
    EXPECT_EQ(back.oemRefs, g.oemRefs);
    EXPECT_EQ(back.aftermarketRefs[0].ref, "GDB1799");
    EXPECT_EQ(back.upsellCategories, g.upsellCategories);
    EXPECT_DOUBLE_EQ(back.consigneAmount, 12.5);
    EXPECT_DOUBLE_EQ(back.typicalPriceMad, 300);
    EXPECT_EQ(back.compatibleVehiclesSummary, g.compatibleVehiclesSummary);
}

// An id without a canonical code is returned as it came, as frein_plaq_ar shows, so callers get a
// usable code either way.
TEST(PartGroupRecords, GroupCodesAndDisplayCategories)
{
    EXPECT_EQ(CompatiblePartGroup::groupCodeOf(QStringLiteral("filt_gasoil")), "FILT-CARB");
    EXPECT_EQ(CompatiblePartGroup::groupCodeOf(QStringLiteral("frein_plaq_ar")), "frein_plaq_ar");
    EXPECT_EQ(CompatiblePartGroup::groupCodeOf(QStringLiteral("Filt_Huile")), "Filt_Huile");
    EXPECT_EQ(CompatiblePartGroup::groupCodeOf(QStringLiteral("elec_batterie")), "BAT-12V");

    // A text that belongs to a family becomes the family's name, whatever its case or outer
    // blanks. One that belongs to none is returned untouched: "  Essuie-glace  " keeps its blanks.
    const std::pair<const char*, const char*> cases[] = {
        { " Liquide de refroidissement ", "Distribution & Courroies" },
        { "FREINS arrière", "Freinage" },
        { "Lubrifiants", "Huiles & Lubrifiants" },
        { "Électricité", "Électricité & Batterie" },
        { "Amortisseurs", "Suspension & Direction" },
        { "  Essuie-glace  ", "  Essuie-glace  " },
    };
    for (const auto& [text, family] : cases)
        EXPECT_EQ(CompatiblePartGroup::normalizeDisplayCategory(QString::fromUtf8(text)), QString::fromUtf8(family)) << text;
}

TEST(PartGroupRecords, StockMatchTotals)
{
    PartStockMatchResult result;
    // An empty result is neither in stock nor only out of stock, so a caller needs a third case
    // for "nothing found".
    EXPECT_FALSE(result.hasInStock());
    EXPECT_FALSE(result.hasOnlyOutOfStock());
    EXPECT_EQ(result.totalStockQty(), 0);
    Product a;
    a.stockReel = 2.5;
    Product b;
    b.stockReel = 4;
    result.outOfStock = { Product() };
    EXPECT_TRUE(result.hasOnlyOutOfStock());
    result.inStock = { a, b };
    // The two in-stock articles give 2.5 + 4 = 6.5; quantities may be fractional. Once something
    // is in stock, the out-of-stock entry no longer decides the state.
    EXPECT_DOUBLE_EQ(result.totalStockQty(), 6.5);
    EXPECT_FALSE(result.hasOnlyOutOfStock());
}
