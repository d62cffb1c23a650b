/*
 * Pins the calculations and texts behind purchase orders without a window or a database:
 * quantities, costs, totals, search, status filter and CSV. Small builders make items, orders and
 * products with known values, and each test compares the result of a rule with figures that can be
 * checked by hand. Texts are compared in full where their exact wording or number format matters.
 */
#include <gtest/gtest.h>

#include "views/management/purchase_order_rules.h"

using namespace PurchaseOrderRules;

namespace {

// Price and VAT have defaults, 2 and 20 %, so that tests about texts need to give only a label and
// a quantity.
PurchaseOrderItem item(const QString& label, double qty, double cost = 2, double vat = 20)
{
    PurchaseOrderItem i;
    i.product_ref = QStringLiteral("REF-") + label;
    i.product_label = label;
    i.ordered_qty = qty;
    i.unit_cost_ht = cost;
    i.vat_rate = vat;
    return i;
}

// Line number i orders i pieces, which is why summaries read "3x Article 3". The total is a fixed
// 1234.5 and does not come from the lines, so a text showing it must be using the stored total.
PurchaseOrder orderOf(int lines)
{
    PurchaseOrder o;
    o.id = QStringLiteral("o1");
    o.po_ref = QStringLiteral("BC-202603-AB12");
    o.created_at = QDateTime(QDate(2026, 3, 4), QTime(9, 5));
    o.created_by = QStringLiteral("Sara");
    o.supplier_name = QStringLiteral("Atlas");
    o.total_ttc = 1234.5;
    for (int i = 1; i <= lines; ++i)
        o.items_json << item(QStringLiteral("Article %1").arg(i), i);
    return o;
}

Product productWith(double stock, double alert, double cost = 0, double priceHt = 0)
{
    Product p;
    p.id = 1;
    p.stockReel = stock;
    p.minStockAlert = alert;
    p.costPriceHt = cost;
    p.priceHt = priceHt;
    return p;
}

} // namespace

TEST(PurchaseOrderRules, QuantityText)
{
    // Rounded to two decimals, then trailing zeros and a bare decimal point are dropped: 2.999
    // becomes 3.00 and then "3", 10.10 becomes "10.1". The sign survives the rounding, so -0.001
    // gives "-0".
    const QList<std::pair<double, const char*>> cases {{3.0, "3"},    {3.5, "3.5"},     {3.25, "3.25"},  {3.0000001, "3"}, {2.999, "3"},
                                                       {2.5, "2.5"},  {1.25, "1.25"},   {0.1, "0.1"},    {1.004, "1"},     {12.999, "13"},
                                                       {10.10, "10.1"}, {-0.001, "-0"}, {-3, "-3"},      {0, "0"},         {100.001, "100"}};
    for (const auto& [value, text] : cases)
        EXPECT_EQ(formatQty(value).toStdString(), text) << value;
}

TEST(PurchaseOrderRules, DefaultCostAndLowStockSuggestion)
{
    // A known cost price is used as it is, here 4.5. Without one the cost is 70 % of the price HT,
    // rounded to the centime: 10 gives 7, and 3.33 gives 2.331, hence 2.33.
    EXPECT_DOUBLE_EQ(defaultUnitCostFor(productWith(0, 0, 0, 10.0)), 7.0);
    EXPECT_DOUBLE_EQ(defaultUnitCostFor(productWith(0, 0, 4.5, 10.0)), 4.5);
    EXPECT_DOUBLE_EQ(defaultUnitCostFor(productWith(0, 0, 0, 3.33)), 2.33);

    // Each entry is alert level, stock, expected quantity. The results follow twice the alert
    // level less the stock, and at least 5: 2 x 10 - 3 = 17, while 2 x 2 - 1 = 3 is raised to 5. A
    // negative stock adds to the order, so 0 and -8 give 8.
    const QList<std::tuple<double, double, double>> suggestions {{10, 3, 17}, {4, 2, 6}, {2, 1, 5}, {3, 2.5, 5}, {0, -8, 8}, {0, 0, 5}};
    for (const auto& [alert, stock, expected] : suggestions)
        EXPECT_DOUBLE_EQ(suggestedQuantity(productWith(stock, alert)), expected) << alert << " " << stock;
}

TEST(PurchaseOrderRules, TypedCostIsReadWithACommaAndClamped)
{
    // The second argument is the fallback for text that is no usable number. "inf" counts as such
    // and gives 3, while a real number out of range is brought to the nearest bound: -3 to 0,
    // 99999999 to the maximum.
    EXPECT_DOUBLE_EQ(readUnitCost(QStringLiteral(" 12,5 "), 3), 12.5);
    EXPECT_DOUBLE_EQ(readUnitCost(QStringLiteral("abc"), 3), 3);
    EXPECT_DOUBLE_EQ(readUnitCost(QStringLiteral("-3"), 3), 0);
    EXPECT_DOUBLE_EQ(readUnitCost(QStringLiteral("99999999"), 3), kMaxUnitCost);
    EXPECT_DOUBLE_EQ(readUnitCost(QStringLiteral("inf"), 3), 3);
}

TEST(PurchaseOrderRules, ReferenceTakesTheMonthAndTheIdsFirstFourDigits)
{
    // The dashes are taken out before the four characters are cut: a1-b2c3-d4 becomes a1b2c3d4,
    // then A1B2.
    EXPECT_EQ(referenceFor(QDateTime(QDate(2031, 3, 15), QTime(10, 0)), QStringLiteral("a1-b2c3-d4")).toStdString(), "BC-203103-A1B2");
}

TEST(PurchaseOrderRules, DraftTotals)
{
    Product a = productWith(0, 0);
    a.vatRate = 20;
    Product b = productWith(0, 0);
    b.id = 2;
    b.vatRate = 0;
    // HT is 2 x 10 + 1 x 5 = 25. VAT applies line by line, 20 x 1.2 + 5 x 1 = 29, so a single rate
    // over the whole order would fail here.
    const QList<DraftPoLine> lines {{a, 2, 10.0}, {b, 1, 5.0}};
    EXPECT_DOUBLE_EQ(draftTotalHt(lines), 25.0);
    EXPECT_DOUBLE_EQ(draftTotalTtc(lines), 29.0);
    const PurchaseOrderItem poItem = lines.first().toPoItem();
    EXPECT_DOUBLE_EQ(poItem.ordered_qty, 2);
    EXPECT_DOUBLE_EQ(poItem.received_qty, 0);
    EXPECT_DOUBLE_EQ(poItem.vat_rate, 20);
}

TEST(PurchaseOrderRules, SearchStopsAtEightAndLooksAtLabelRefAndBarcode)
{
    QList<Product> products;
    // Twelve labels match "vis", more than the limit of eight, so the size checked below comes
    // from the limit and not from the data.
    for (int i = 1; i <= 12; ++i) {
        Product p;
        p.id = i;
        p.label = QStringLiteral("Vis %1").arg(i);
        p.ref = QStringLiteral("V%1").arg(i);
        products << p;
    }
    Product coded;
    coded.id = 50;
    coded.label = QStringLiteral("Colle");
    coded.ref = QStringLiteral("C1");
    coded.barcode = QStringLiteral("6111234567890");
    products << coded;
    EXPECT_EQ(searchMatches(products, QStringLiteral(" VIS ")).size(), 8);
    // The beginning of a barcode is enough. value(0) returns a default product when nothing
    // matches, so a failed search shows up as a wrong id instead of an access outside the list.
    EXPECT_EQ(searchMatches(products, QStringLiteral("61112")).value(0).id, 50);
    // A search of blanks finds nothing rather than everything.
    EXPECT_TRUE(searchMatches(products, QStringLiteral("  ")).isEmpty());
}

TEST(PurchaseOrderRules, CardAndQuestionTextsCountTheLines)
{
    const PurchaseOrder one = orderOf(1);
    EXPECT_EQ(infoLine(one).toStdString(), "Créé le 04/03/2026 09:05 par Sara  •  1 article");
    // The question agrees with the count, "1 ligne", whereas the audit text below keeps "lignes"
    // even for one.
    EXPECT_TRUE(receiveQuestion(one).startsWith(QStringLiteral("Les quantités commandées (1 ligne, total 1 234,50 ")));
    EXPECT_EQ(auditDetails(one).toStdString(), "Réception en stock BC BC-202603-AB12 (Atlas) — 1 lignes");

    // A reception date adds the "Reçu le" part to the info line, and with six lines the summary
    // names the first four and counts the other two.
    PurchaseOrder six = orderOf(6);
    six.received_at = QDateTime(QDate(2026, 3, 6), QTime(17, 30));
    EXPECT_EQ(infoLine(six).toStdString(), "Créé le 04/03/2026 09:05 par Sara  •  6 articles  •  Reçu le 06/03/2026 17:30");
    EXPECT_EQ(linesSummary(six).toStdString(), "1x Article 1  •  2x Article 2  •  3x Article 3  •  4x Article 4  +2 autres");
    EXPECT_TRUE(receiveQuestion(six).contains(QStringLiteral("(6 lignes, total")));
}

TEST(PurchaseOrderRules, StatusesAndFilter)
{
    QList<PurchaseOrder> orders;
    // The capitalised "Cancelled" shows that the filter compares case exactly: of the two, only
    // the lowercase one is found.
    for (const char* status : {"draft", "sent", "received", "cancelled", "Cancelled"}) {
        PurchaseOrder o;
        o.status = QString::fromLatin1(status);
        orders << o;
    }
    EXPECT_EQ(filtered(orders, QStringLiteral("all")).size(), 5);
    EXPECT_EQ(filtered(orders, QStringLiteral("cancelled")).size(), 1);
    EXPECT_TRUE(canReceive(orders.at(0)));
    EXPECT_TRUE(canReceive(orders.at(1)));
    EXPECT_FALSE(canReceive(orders.at(2)));
    EXPECT_FALSE(canReceive(orders.at(3)));
    // A status that is not known takes the label of a draft.
    EXPECT_EQ(statusMeta(QStringLiteral("odd"), nullptr).label.toStdString(), "Brouillon");
    EXPECT_EQ(statusMeta(QStringLiteral("cancelled"), nullptr).label.toStdString(), "Annulé");
}

TEST(PurchaseOrderRules, CsvQuotesTextsAndWritesPlainNumbers)
{
    // An order without lines still gives the header, and nothing after it.
    PurchaseOrder o = orderOf(0);
    o.supplier_name = QStringLiteral("Atlas \"Nord\"");
    o.status = QStringLiteral("sent");
    const QString header = QStringLiteral("Ref BC;Fournisseur;Date;Statut;Ref Article;Designation;Qte Commandee;Qte Recue;PU HT;TVA %;Total HT;Total TTC\n");
    EXPECT_EQ(csvForOrder(o), header);
    // The semicolon inside the label must stay within the quotes, or the row would gain a column.
    // Quotes in a text are doubled, numbers stay unquoted with a point: 3 x 2.50 = 7.50 HT, and
    // 9.00 with 20 % VAT.
    o.items_json << item(QStringLiteral("Vis;6"), 3, 2.5, 20);
    EXPECT_EQ(csvForOrder(o).toStdString(),
              (header + QStringLiteral("\"BC-202603-AB12\";\"Atlas \"\"Nord\"\"\";\"2026-03-04 09:05\";\"sent\";\"REF-Vis;6\";\"Vis;6\";"
                                       "3.00;0.00;2.50;20.0;7.50;9.00\n"))
                  .toStdString());
}

// A cost finer than the centime (a screw at 0,125 bought by the thousand, the ERP's average
// cost) is ordered as carried and written with its decimals, so that the quantity times the
// price written gives the line's total, on the screen as in the CSV.
TEST(PurchaseOrderRules, AUnitCostFinerThanTheCentimeIsWrittenWithItsDecimals)
{
    EXPECT_DOUBLE_EQ(readUnitCost(QStringLiteral("0,125"), 3), 0.125);
    // At least two decimals are written and at most four: 2.5 gives 2.50, 12.34567 is rounded to
    // 12.3457. The screen text uses a comma and groups thousands, the CSV does neither.
    const struct {
        double cost;
        const char* csv;
        const char* screen;
    } cases[] = { { 2.5, "2.50", "2,50 DH" }, { 0.125, "0.125", "0,125 DH" }, { 102.875, "102.875", "102,875 DH" },
        { 12.34567, "12.3457", "12,3457 DH" }, { 1250, "1250.00", "1 250,00 DH" } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cost);
        PurchaseOrder o = orderOf(0);
        o.items_json << item(QStringLiteral("Vis"), 1000, c.cost, 20);
        // Row 0 is the header, so row 1 is the only item, and field 8 counted from 0 is the unit
        // price. Splitting at each semicolon works because no text here contains one.
        EXPECT_EQ(csvForOrder(o).split(u'\n').at(1).split(u';').at(8).toStdString(), c.csv);
        EXPECT_EQ(unitCostText(c.cost).toStdString(), c.screen);
    }
    PurchaseOrder o = orderOf(0);
    o.items_json << item(QStringLiteral("Vis"), 1000, 0.125, 20);
    // 1000 x 0.125 = 125.00, then 150.00 with VAT. A price written as 0.13 would suggest 130.
    EXPECT_EQ(csvForOrder(o).split(u'\n').at(1).split(u';').mid(8).join(u';').toStdString(), "0.125;20.0;125.00;150.00");
}
