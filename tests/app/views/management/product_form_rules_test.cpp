/*
 * Checks the functions of ProductFormRules that turn what is typed in the article form into
 * prices, choices, messages and a finished Product. Typed text reaches them as QString and is read
 * by the number functions, which accept a decimal comma. The later tests fill a ProductDraft, pass
 * it through validationMessage, and convert it with buildProduct, where trimming, clamping and
 * defaults take effect. The tests share no state, so they can run in any order.
 */
#include <gtest/gtest.h>

#include "views/management/product_form_rules.h"

using namespace ProductFormRules;

namespace {

// With no parent given, the category stands at the top level of the tree.
PosCategory category(qint64 id, const QString& name, std::optional<qint64> parent = std::nullopt)
{
    PosCategory c;
    c.id = id;
    c.name = name;
    c.parent_id = parent;
    return c;
}

Product onShelf(const QString& cat, const std::optional<QString>& sub = std::nullopt, const std::optional<QString>& subsub = std::nullopt)
{
    Product p;
    p.category = cat;
    p.subcategory = sub;
    p.subsubcategory = subsub;
    return p;
}

// Reduces paths to their keys, so that one list comparison checks both the content and the order.
QStringList keysOf(const QList<CategoryPathItem>& paths)
{
    QStringList keys;
    for (const CategoryPathItem& p : paths)
        keys << p.key();
    return keys;
}

} // namespace

TEST(ProductFormRulesTest, PricesMarginAndMarkup)
{
    // The typed price, rate, two switches and cost are the inputs; the fields from ttc onward are
    // the expected results. The cost is compared with the price before tax.
    struct Case {
        const char* typed;
        double rate;
        bool vatOff;
        bool includesTax;
        double cost;
        double ttc;
        double ht;
        double storedRate;
        double margin;
        double markup;
    };
    // Row one: 120 with 20% tax is 100 without, the margin is 100 - 80 = 20, and the markup is 20
    // / 80 = 25%. Row three has no cost, so the markup is 0 rather than a division by zero. Row
    // four turns VAT off: both prices are 50, the stored rate becomes 0, and the markup is -10 /
    // 60. In the last row "abc" reads as 0, which leaves a loss of the whole cost.
    const Case cases[] = {
        {"120", 20, false, true, 80, 120, 100, 20, 20, 25},
        {"100", 20, false, false, 80, 120, 100, 20, 20, 25},
        {"12,5", 20, false, true, 0, 12.5, 12.5 / 1.2, 20, 12.5 / 1.2, 0},
        {"50", 20, true, true, 60, 50, 50, 0, -10, -100.0 / 6},
        {"abc", 10, false, true, 5, 0, 0, 10, -5, -100},
    };
    for (const Case& c : cases) {
        const Prices p = pricesFrom(readNumber(QString::fromUtf8(c.typed)), c.rate, c.vatOff, c.includesTax);
        SCOPED_TRACE(c.typed);
        // Unrounded: 12.5 with tax is 10.41666... without.
        EXPECT_DOUBLE_EQ(p.ttc, c.ttc);
        EXPECT_DOUBLE_EQ(p.ht, c.ht);
        EXPECT_DOUBLE_EQ(p.rate, c.storedRate);
        EXPECT_DOUBLE_EQ(grossMargin(p.ht, c.cost), c.margin);
        EXPECT_NEAR(markupPercent(p.ht, c.cost), c.markup, 1e-9);
    }
    EXPECT_EQ(percentText(25), QStringLiteral("25.0 %"));
    EXPECT_EQ(percentText(-16.666), QStringLiteral("-16.7 %"));
    // A negative cost is treated like a missing one and yields a markup of 0.
    EXPECT_EQ(percentText(markupPercent(100, -3)), QStringLiteral("0.0 %"));
    EXPECT_EQ(parseNumber(QStringLiteral(" 12,50 ")), 12.5);
    // parseNumber reports unusable text as an empty optional, whereas readNumber, used in the
    // price cases, turns it into 0.
    EXPECT_FALSE(parseNumber(QString()));
    EXPECT_FALSE(parseNumber(QStringLiteral("inf")));
}

TEST(ProductFormRulesTest, VatChoices)
{
    const auto labels = [](double def, double current) {
        QStringList l;
        for (const VatChoice& c : vatChoices(def, current))
            l << c.label;
        return l;
    };
    const QStringList standard = {QStringLiteral("0% (Exonéré)"), QStringLiteral("10% (Restauration / Réduit)"),
                                  QStringLiteral("20% (Taux Normal)"), QStringLiteral("7% (Ancien taux)"),
                                  QStringLiteral("14% (Ancien taux)")};
    EXPECT_EQ(labels(20, 20), standard);
    // Rates outside the standard five are appended, the default first and the current one after
    // it, each with its own label.
    const QStringList odd = standard + QStringList{QStringLiteral("8.5% (Par défaut)"), QStringLiteral("12% (Taux transitoire)")};
    EXPECT_EQ(labels(8.5, 12), odd);
    // 5.5 adds no entry even when it is both the default and the current rate, and a negative
    // current rate adds none either.
    EXPECT_EQ(labels(5.5, 5.5), standard);
    EXPECT_EQ(labels(20, -3), standard);
    // Rates are matched with a small tolerance: 20.0004 and 19.9999 both count as the existing 20%
    // and create no near-duplicate.
    EXPECT_EQ(labels(20.0004, 19.9999), standard);
    const QList<VatChoice> choices = vatChoices(20, 14);
    EXPECT_EQ(vatChoiceIndex(choices, 14), 4);
    // A rate that is not among the choices falls back to index 0, the exempt entry.
    EXPECT_EQ(vatChoiceIndex(choices, 5.5), 0);
    EXPECT_EQ(formatRate(20.0002), QStringLiteral("20"));
    EXPECT_EQ(formatRate(5.5), QStringLiteral("5.5"));
}

TEST(ProductFormRulesTest, CategoryPathsFromTheTreeThenTheProducts)
{
    // "Trop profond" would be a fourth level and is left out, as are "TOUS" and "Orpheline", whose
    // parent 99 does not exist. A parent id of 0 counts as no parent, so "Épicerie" is a top-level
    // path.
    const QList<PosCategory> tree = {category(1, QStringLiteral(" Boissons ")), category(2, QStringLiteral("Sodas"), 1),
                                     category(3, QStringLiteral("Colas"), 2),    category(4, QStringLiteral("Trop profond"), 3),
                                     category(5, QStringLiteral("TOUS")),       category(6, QStringLiteral("Orpheline"), 99),
                                     category(7, QStringLiteral("Épicerie"), 0)};
    // "boissons" / "sodas" repeats a tree path in other case and adds nothing. In the fourth
    // product the middle level is blank, so "Savons" is ignored and only "Hygiène" results; the
    // fifth adds "Bain" and then "Savons" beneath it.
    const QList<Product> products = {onShelf(QStringLiteral("boissons"), QStringLiteral("sodas")),
                                     onShelf(QStringLiteral("Tous")),
                                     onShelf(QStringLiteral("  ")),
                                     onShelf(QStringLiteral("Hygiène"), QStringLiteral(" "), QStringLiteral("Savons")),
                                     onShelf(QStringLiteral("Hygiène"), QStringLiteral("Bain"), QStringLiteral("Savons"))};
    const QList<CategoryPathItem> paths = buildCategoryPaths(tree, products);
    // "Général" leads the list although neither source mentions it. A key joins three levels with
    // "||", so an empty level still leaves its separator: a top-level path ends in "||||".
    EXPECT_EQ(keysOf(paths), (QStringList{QStringLiteral("Général||||"), QStringLiteral("Boissons||||"), QStringLiteral("Boissons||Sodas||"),
                                          QStringLiteral("Boissons||Sodas||Colas"), QStringLiteral("Épicerie||||"),
                                          QStringLiteral("Hygiène||||"), QStringLiteral("Hygiène||Bain||"),
                                          QStringLiteral("Hygiène||Bain||Savons")}));
    EXPECT_EQ(paths.at(0).displayLabel(), QStringLiteral("Général"));
    EXPECT_EQ(paths.at(2).displayLabel(), QStringLiteral("   ↳ Boissons  ›  Sodas"));
    EXPECT_EQ(paths.at(3).displayLabel(), QStringLiteral("      ↳ Boissons  ›  Sodas  ›  Colas"));
    // The current path chooses by lower-case key, else the first.
    EXPECT_EQ(selectedPathIndex(paths, pathOf(QStringLiteral("BOISSONS"), QStringLiteral("sodas "), QString())), 2);
    EXPECT_EQ(selectedPathIndex(paths, pathOf(QStringLiteral("Disparue"), QString(), QString())), 0);
    // A sub-sub level without a sub level is no path of its own.
    EXPECT_EQ(pathOf(QStringLiteral("A"), QString(), QStringLiteral("C")).key(), QStringLiteral("A||||"));
    // The edit form's current path comes first and keeps its spelling.
    EXPECT_EQ(buildCategoryPaths(tree, {}, {pathOf(QStringLiteral("boissons"), QString(), QString())}).first().key(),
              QStringLiteral("boissons||||"));
}

TEST(ProductFormRulesTest, StockStepperAndDefaults)
{
    // Text that is not a number counts as 0, so "abc" plus 1 gives "1". The result is kept to two
    // decimals (0.333 + 1 becomes "1.33"), is written with a point, and does not drop below zero:
    // -4 + 1 = -3 gives "0".
    const QList<std::tuple<QString, int, QString>> steps = {
        {QStringLiteral("10"), 1, QStringLiteral("11")},  {QStringLiteral("0"), -1, QStringLiteral("0")},
        {QStringLiteral("2,5"), 1, QStringLiteral("3.5")}, {QStringLiteral("abc"), 1, QStringLiteral("1")},
        {QStringLiteral("0.333"), 1, QStringLiteral("1.33")}, {QStringLiteral("-4"), 1, QStringLiteral("0")}};
    for (const auto& [typed, step, expected] : steps)
        EXPECT_EQ(stepQuantity(typed, step), expected) << typed.toStdString();

    for (PosOperatingMode mode : {PosOperatingMode::retail, PosOperatingMode::supermarket, PosOperatingMode::autoParts})
        EXPECT_FALSE(startsWithoutStock(mode));
    EXPECT_TRUE(startsWithoutStock(PosOperatingMode::restaurant));
    EXPECT_TRUE(startsWithoutStock(PosOperatingMode::fastFood));

    DolibarrWarehouse a;
    a.id = 4;
    DolibarrWarehouse b;
    b.id = 7;
    // The wanted warehouse is used if it is listed, otherwise the first one listed. With an empty
    // list the wanted id is kept as it is, except that 0 becomes 1.
    EXPECT_EQ(defaultWarehouseId({a, b}, 7), 7);
    EXPECT_EQ(defaultWarehouseId({a, b}, 2), 4);
    EXPECT_EQ(defaultWarehouseId({}, 3), 3);
    EXPECT_EQ(defaultWarehouseId({}, 0), 1);

    // A pack of one has no separate unit price to show. For 12 units at 30,00 the text gives 30 /
    // 12 = 2,50.
    EXPECT_FALSE(packUnitPriceText(QStringLiteral("1"), QStringLiteral("10"), QStringLiteral("DH")));
    EXPECT_EQ(packUnitPriceText(QStringLiteral("12"), QStringLiteral("30,00"), QStringLiteral("DH")),
              QStringLiteral("Prix unitaire en pack : 2,50 DH / unité"));
}

TEST(ProductFormRulesTest, ValidationInTheFormsOrder)
{
    ProductDraft d;
    const auto refusal = [&d] { return validationMessage(d).value_or(QStringLiteral("<none>")); };
    // Name, reference and price are all unacceptable here. Mending them one at a time shows that
    // only the first failure is reported, in the order name, reference, price.
    d.name = QStringLiteral("  ");
    d.salePrice = QStringLiteral("0");
    EXPECT_EQ(refusal(), QStringLiteral("Le libellé de l'article est obligatoire"));
    d.name = QStringLiteral("Câble");
    EXPECT_EQ(refusal(), QStringLiteral("La référence article est obligatoire"));
    d.reference = QStringLiteral("ART-0001");
    for (const QString& price : {QStringLiteral("0"), QString(), QStringLiteral("abc"), QStringLiteral("-3")}) {
        d.salePrice = price;
        EXPECT_EQ(refusal(), QStringLiteral("Veuillez saisir un prix de vente valide")) << price.toStdString();
    }
    d.salePrice = QStringLiteral("12,50");
    EXPECT_EQ(refusal(), QStringLiteral("<none>"));
}

TEST(ProductFormRulesTest, TheArticleBuiltFromTheDraft)
{
    ProductDraft d;
    d.name = QStringLiteral("  Câble USB-C ");
    d.reference = QStringLiteral(" ART-0042 ");
    // These are the characters that the digit keys of a French keyboard give without Shift, as a
    // scanner types them under that layout. buildProduct turns them back into digits.
    d.barcode = QStringLiteral(" &é\"'(-è_çà ");
    d.salePrice = QStringLiteral("12,5");
    d.costPrice = QStringLiteral("4,2");
    d.initialStock = QStringLiteral("-2");
    d.minStockAlert = QStringLiteral("-3");
    d.wholesalePrice = QStringLiteral("99999999");
    d.packBarcode = QStringLiteral("   ");
    d.packQty = QStringLiteral("2000000");
    d.packPrice = QStringLiteral("99999999");
    d.category = QStringLiteral("  ");
    d.subcategory = QStringLiteral(" Câbles ");
    d.vatRate = 20;
    // The second argument turns VAT off and the third says that the typed price includes tax. Here
    // 12.5 is therefore the price with tax, and 12.5 / 1.2 the price without.
    Product p = buildProduct(d, false, true);
    EXPECT_EQ(p.id, 0);
    EXPECT_EQ(p.label, QStringLiteral("Câble USB-C"));
    EXPECT_EQ(p.ref, QStringLiteral("ART-0042"));
    EXPECT_EQ(p.barcode, QStringLiteral("1234567890"));
    EXPECT_DOUBLE_EQ(p.priceTtc, 12.5);
    EXPECT_DOUBLE_EQ(p.priceHt, 12.5 / 1.2);
    EXPECT_DOUBLE_EQ(p.costPriceHt, 4.2);
    // The initial stock is taken as typed; bounded values are clamped.
    EXPECT_DOUBLE_EQ(p.stockReel, -2);
    EXPECT_DOUBLE_EQ(p.minStockAlert, 0);
    EXPECT_DOUBLE_EQ(p.priceWholesale, 9999999);
    // A pack barcode of spaces only is stored as absent, not as an empty text.
    EXPECT_FALSE(p.packBarcode);
    EXPECT_DOUBLE_EQ(p.packQty, 999999);
    EXPECT_DOUBLE_EQ(p.packPriceTtc, 9999999);
    EXPECT_EQ(p.category, QStringLiteral("Général"));
    EXPECT_EQ(p.subcategory, QStringLiteral("Câbles"));
    EXPECT_FALSE(p.subsubcategory);
    EXPECT_FALSE(p.is86);

    // A service carries no stock: the typed 25 and the alert level both become 0. VAT is switched
    // off in the same call, so the rate is 0 and the price before tax equals the typed 12.5.
    d.isService = true;
    d.initialStock = QStringLiteral("25");
    d.minStockAlert = QStringLiteral("2000000");
    p = buildProduct(d, true, true);
    EXPECT_DOUBLE_EQ(p.stockReel, 0);
    EXPECT_DOUBLE_EQ(p.minStockAlert, 0);
    EXPECT_EQ(p.isService, 1);
    EXPECT_DOUBLE_EQ(p.vatRate, 0);
    EXPECT_DOUBLE_EQ(p.priceHt, 12.5);
    d.isService = false;
    // The same draft as a stocked article clamps 2000000 to 999999, which shows that the 0 above
    // came from the service flag and not from the bound.
    EXPECT_DOUBLE_EQ(buildProduct(d, false, true).minStockAlert, 999999);

    EXPECT_EQ(createdMessage(QStringLiteral(" Thé ")), QStringLiteral("Article \"Thé\" ajouté avec succès au catalogue local !"));
}
