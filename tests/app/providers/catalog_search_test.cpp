/*
 * Checks the ways a CatalogProvider finds products: typed search, category selection and scanned
 * codes. The search text, its filter and the selected categories are state kept in the holder, and
 * filteredProducts() applies them together, so each test depends on what it set before. A scan
 * ignores that state and goes through findByBarcodeOrRef(), which tries the loaded list, then the
 * database, then the ERP if its link is enabled.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "catalog_test_fixture.h"
#include "core/database/catalog_store.h"

namespace {

// The digits as an AZERTY keyboard sends them without shift.
QString azerty(const QString& digits)
{
    // The position is the digit: "3760" becomes "\"è-à". The input must hold digits only, since
    // digitValue() gives -1 for other characters and at() needs a valid index.
    static const QString symbols = QStringLiteral("à&é\"'(-è_ç");
    QString out;
    for (const QChar c : digits)
        out += symbols.at(c.digitValue());
    return out;
}

// Uses EXPECT_TRUE because the ASSERT macros return without a value and so cannot stand in a
// function that returns one.
std::optional<Product> lookup(CatalogProvider& c, const QString& code)
{
    QFuture<std::optional<Product>> future = c.findByBarcodeOrRef(code);
    EXPECT_TRUE(settle(future));
    return future.result();
}

// Keeps the order of the products, so the comparisons check the order as well as the members.
QStringList labels(const QList<Product>& products)
{
    QStringList out;
    for (const Product& p : products)
        out << p.label;
    return out;
}

} // namespace

// Gives each test a fresh holder, without the ERP, already loaded with the same four products.
class CatalogSearch : public CatalogFixture {
protected:
    std::unique_ptr<CatalogProvider> c;

    void SetUp() override
    {
        CatalogFixture::SetUp();
        // The rows differ on purpose: product 2's barcode is product 4's with a 0 in front,
        // product 3 has a reference made of digits and no barcode, and product 4 spells its
        // category in lower case.
        store({catalogProduct(1, "CAF-01", "Café Arabica", "Boissons", QStringLiteral("Chaudes"), QStringLiteral("3760001234567")),
               catalogProduct(2, "THE-02", "Thé vert", "Boissons", QStringLiteral("Chaudes"), QStringLiteral("0123456789012")),
               catalogProduct(3, "3760009999999", "Pain complet", "Boulangerie"),
               catalogProduct(4, "JUS-04", "Jus d'orange", "boissons", QStringLiteral("Froides"), QStringLiteral("123456789012"))});
        c = catalog(false);
        ASSERT_TRUE(settle(c->loadCatalog()));
    }
};

TEST_F(CatalogSearch, FilterNormalisation)
{
    // Case and outer spaces are ignored, French and English names lead to the same filter, and
    // empty or unknown text becomes All.
    const std::vector<std::pair<QString, QString>> cases{
        {" NOM ", "Name"}, {"name", "Name"}, {"ref", "Code"}, {"Code", "Code"}, {"code-barres", "Barcode"},
        {"BARCODE", "Barcode"}, {"tous", "All"}, {"", "All"}, {"anything", "All"}};
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(CatalogProvider::_normalizeSearchFilter(text), expected) << text.toStdString();
}

TEST_F(CatalogSearch, FieldsCaseAndPartialWords)
{
    c->setSearchFilter("All");
    c->setSearchQuery("  café ");
    EXPECT_EQ(labels(c->filteredProducts()), (QStringList{"Café Arabica"}));
    c->setSearchQuery("CAFÉ");
    EXPECT_EQ(labels(c->filteredProducts()), (QStringList{"Café Arabica"}));
    c->setSearchQuery("vert");
    EXPECT_EQ(labels(c->filteredProducts()), (QStringList{"Thé vert"}));
    // A blank query counts as no query, so all four products come back.
    c->setSearchQuery("   ");
    EXPECT_EQ(c->filteredProducts().size(), 4);

    // Part of a barcode: found under Code and Barcode, not under Name.
    c->setSearchQuery("0001234");
    c->setSearchFilter("Code");
    EXPECT_EQ(labels(c->filteredProducts()), (QStringList{"Café Arabica"}));
    c->setSearchFilter("Barcode");
    EXPECT_EQ(labels(c->filteredProducts()), (QStringList{"Café Arabica"}));
    c->setSearchFilter("Name");
    EXPECT_TRUE(c->filteredProducts().isEmpty());

    // A scanner on an AZERTY layout.
    c->setSearchFilter("All");
    c->setSearchQuery(azerty("3760001234567"));
    EXPECT_EQ(labels(c->filteredProducts()), (QStringList{"Café Arabica"}));

    // The filter passed in decides, not the holder's, which is still All: "arab" is in the label
    // but in neither code, so the second call fails.
    EXPECT_TRUE(c->matchesProductSearch(c->products().at(0), "arab", QStringLiteral("tous")));
    EXPECT_FALSE(c->matchesProductSearch(c->products().at(0), "arab", QStringLiteral("code")));
}

TEST_F(CatalogSearch, CategoriesFilterIgnoringCase)
{
    // Products 1, 2 and 4 match, the last one through its lower-case category.
    c->selectCategory("BOISSONS");
    EXPECT_EQ(c->filteredProducts().size(), 3);
    c->selectSubcategory("chaudes");
    EXPECT_EQ(labels(c->filteredProducts()), (QStringList{"Café Arabica", "Thé vert"}));
    // Direct products are those without a sub-category: the bread qualifies, while each drink has
    // one, so Boissons gives none.
    EXPECT_TRUE(c->getDirectProductsForCategory("Boulangerie").size() == 1);
    EXPECT_TRUE(c->getDirectProductsForCategory("Boissons").isEmpty());
    EXPECT_EQ(labels(c->getDirectProductsForSubcategory("boissons", "FROIDES")), (QStringList{"Jus d'orange"}));
}

// Each settings change replaces the filter the user had chosen: hiding the options brings Name,
// and a new default, normalised from "code", brings Code. Barcode does not return when the options
// are shown again.
TEST_F(CatalogSearch, HiddenOptionsAndChangedDefaultOverrideTheChoice)
{
    c->setSearchFilter("Barcode");
    EXPECT_EQ(c->searchFilter(), QStringLiteral("Barcode"));

    SettingsUpdate hide;
    hide.showSearchOptions = false;
    save(*settings, hide);
    EXPECT_EQ(c->searchFilter(), QStringLiteral("Name"));

    SettingsUpdate change;
    change.showSearchOptions = true;
    change.defaultSearch = QStringLiteral("code");
    save(*settings, change);
    EXPECT_EQ(c->searchFilter(), QStringLiteral("Code"));
}

TEST_F(CatalogSearch, ScanLookupInMemory)
{
    // The 12-digit case is the delicate one: 123456789012 is product 4's own barcode, yet product
    // 2 is expected, whose barcode is the same number with a leading 0.
    const std::vector<std::pair<QString, qint64>> cases{
        {"3760001234567", 1},
        {" 3760 0012 34567 ", 1},         // inner spaces
        {azerty("3760001234567"), 1},      // AZERTY symbols
        {"123456789012", 2},               // 12 digits of a 13-digit barcode with a leading 0
        {"0123456789012", 2},
        {"3760009999999", 3},              // a reference, no barcode
        {"caf-01", 1},                     // reference ignoring case
    };
    for (const auto& [code, id] : cases) {
        const std::optional<Product> found = lookup(*c, code);
        ASSERT_TRUE(found) << code.toStdString();
        EXPECT_EQ(found->id, id) << code.toStdString();
    }
    EXPECT_FALSE(lookup(*c, "   "));
}

TEST_F(CatalogSearch, ScanLookupFallsBackToTheDatabaseThenTheErp)
{
    // Stored after the load, so the holder's list does not have this product yet.
    store({catalogProduct(9, "NEW-9", "Arrivage", "Divers", std::nullopt, QStringLiteral("5550000000001"))});
    // The stock-change reload has not run yet: the database answers and the product is appended.
    QSignalSpy changed(c.get(), &CatalogProvider::changed);
    // Called directly rather than through lookup(), which settles the future and could let the
    // pending reload bring the product in first.
    QFuture<std::optional<Product>> pending = c->findByBarcodeOrRef("5550000000001");
    ASSERT_TRUE(pending.isFinished()); // memory and database answer without waiting
    const std::optional<Product> fromDb = pending.result();
    ASSERT_TRUE(fromDb);
    EXPECT_EQ(fromDb->id, 9);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(c->products().last().id, 9);

    // ERP link disabled: nothing asked.
    auto withErp = catalog(true);
    ASSERT_TRUE(settle(withErp->loadCatalog()));
    EXPECT_FALSE(lookup(*withErp, "7770000000001"));
    EXPECT_TRUE(erp.seen().isEmpty());

    // The holder already exists, so the link setting has to be read at each scan and not only at
    // construction.
    enableErp();
    erp.byCode.insert("7770000000001", catalogProduct(77, "ERP-77", "Depuis l'ERP", "Divers", std::nullopt,
                                                      QStringLiteral("7770000000001")));
    // A product found at the ERP is kept in the loaded list and in the database, as the checks
    // below show.
    const std::optional<Product> fromErp = lookup(*withErp, "7770000000001");
    ASSERT_TRUE(fromErp);
    EXPECT_EQ(fromErp->id, 77);
    const QList<Product> loaded = withErp->products();
    EXPECT_TRUE(std::any_of(loaded.cbegin(), loaded.cend(), [](const Product& p) { return p.id == 77; }));
    EXPECT_TRUE(database->catalog().getProductById(77));
    // Known to none of the three sources, even with the link enabled: the result is empty.
    EXPECT_FALSE(lookup(*withErp, "8880000000001"));
}
