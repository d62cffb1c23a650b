/*
 * Checks the UBL 2.1 invoice XML that buildUbl21InvoiceXml produces from a stored sale, an
 * optional customer record and the company settings. Most tests start from mixedSale, change what
 * the case needs, and search the returned text for literal fragments; newlines and indentation
 * inside those fragments are part of what is checked. The totals of a sale are typed in by hand
 * and not derived from its lines, so a change to the lines usually calls for new totals. Several
 * tests end with a schema validation, which does its work only when the UBL schemas are present.
 */
#include <gtest/gtest.h>

#include "core/services/moroccan_fiscal_archive_service.h"
#include "models/customer.h"
#include "models/sale_order.h"
#include "ubl_schema_check.h"

using Service = MoroccanFiscalArchiveService;

namespace {

// Makes a cart line around a product that exists only in memory. The price goes in as a custom
// unit price with VAT included, so 60 at 20 % is expected in the XML as 50.00 without tax.
CartItem line(const QString& label, const QString& ref, double vatRate, double unitPriceTtc, double quantity)
{
    Product p;
    // The counter lives as long as the test program, so no two lines share a product id, even
    // across tests.
    static qint64 nextId = 1;
    p.id = nextId++;
    p.label = label;
    p.ref = ref;
    p.vatRate = vatRate;
    CartItem::Init init;
    init.customUnitPriceTtc = unitPriceTtc;
    return CartItem(p, quantity, init);
}

// The common starting point, which tests copy and alter. Its odd inputs are deliberate: the first
// label holds characters that XML must escape, the first reference has blanks around it, and the
// second reference is nothing but blanks.
SaleOrder mixedSale()
{
    SaleOrder sale;
    sale.id = QStringLiteral("sale-1");
    sale.localRef = QStringLiteral("TK-C01-2026-000007");
    sale.createdAt = QDateTime(QDate(2026, 2, 14), QTime(19, 30, 5));
    sale.customerName = QStringLiteral("Client Passager");
    // 1.5 kg of bread at 0 % (15.00) and 2 bottles at 20 % (2 x 60 = 120 TTC = 100 HT + 20).
    sale.items = {line(QStringLiteral("Pain & <Msemen>"), QStringLiteral("  PN-1 "), 0, 10, 1.5),
                  line(QStringLiteral("Huile d'olive"), QStringLiteral("  "), 20, 60, 2)};
    // The totals match the two lines: 15 + 100 = 115 without tax, 20 of VAT on the oil alone, and
    // 15 + 120 = 135 with tax.
    sale.totalHt = 115;
    sale.totalVat = 20;
    sale.totalTtc = 135;
    return sale;
}

// validate() gives an empty string for a valid document and a message otherwise, so comparing with
// an empty string prints the message when the check fails. When the schemas are absent nothing is
// validated and only the literal assertions of the calling test count.
void expectSchemaValid(const QString& xml)
{
    if (UblSchemaCheck::schemaPresent()) {
        EXPECT_EQ(UblSchemaCheck::validate(xml), QString());
    }
}

} // namespace

// No customer record is passed, so the buyer can only come from the name stored on the sale, and
// no company name is set, so the seller appears under KAVRI POS.
TEST(UblInvoiceOfASale, MixedRatesWithoutCustomerRecord)
{
    Service::CompanySettings company;
    // The blanks around the ICE must be gone in the output, where the number directly follows the
    // opening tag.
    company.companyIce = QStringLiteral(" 100000000000044 ");
    company.companyRc = QStringLiteral("RC-12");
    // A local spelling of the currency must come out as the ISO code MAD, both in
    // DocumentCurrencyCode and in the currencyID of the amounts.
    company.currency = QStringLiteral("dhs");
    SaleOrder sale = mixedSale();
    // A reference made only of blanks counts as missing, so the invoice number falls back to
    // localRef.
    sale.dolibarrInvoiceRef = QStringLiteral("   ");
    // This discount is not zero but would be written as 0.00, and such an allowance has to be left
    // out altogether.
    sale.discountTotal = 0.004;
    const QString xml = Service::buildUbl21InvoiceXml(sale, nullptr, company);

    EXPECT_TRUE(xml.contains(QStringLiteral("  <cbc:ID>TK-C01-2026-000007</cbc:ID>\n")));
    EXPECT_TRUE(xml.contains(QStringLiteral("<cbc:IssueDate>2026-02-14</cbc:IssueDate>\n  <cbc:IssueTime>19:30:05</cbc:IssueTime>")));
    EXPECT_TRUE(xml.contains(QStringLiteral("<cbc:InvoiceTypeCode>380</cbc:InvoiceTypeCode>")));
    EXPECT_TRUE(xml.contains(QStringLiteral("<cbc:DocumentCurrencyCode>MAD</cbc:DocumentCurrencyCode>")));
    // seller: ICE then RC identifications, ICE as tax-scheme company id, RC again in the legal entity
    EXPECT_EQ(xml.count(QStringLiteral("<cac:PartyIdentification>")), 2);
    EXPECT_LT(xml.indexOf(QStringLiteral("schemeID=\"ICE\">100000000000044")), xml.indexOf(QStringLiteral("schemeID=\"RC\">RC-12")));
    EXPECT_TRUE(xml.contains(QStringLiteral("<cbc:CompanyID>100000000000044</cbc:CompanyID>")));
    EXPECT_TRUE(xml.contains(QStringLiteral("<cbc:RegistrationName>KAVRI POS</cbc:RegistrationName>\n        <cbc:CompanyID schemeID=\"RC\">RC-12</cbc:CompanyID>")));
    // Only the trade name uses the tag cbc:Name; the legal entity repeats the same text under
    // cbc:RegistrationName, which this count does not see.
    EXPECT_EQ(xml.count(QStringLiteral("<cbc:Name>KAVRI POS</cbc:Name>")), 1);
    // buyer without a record: the sale's name, no identification, street or company id
    const QString buyer = xml.mid(xml.indexOf(QStringLiteral("<cac:AccountingCustomerParty>")));
    EXPECT_TRUE(buyer.contains(QStringLiteral("<cbc:Name>Client Passager</cbc:Name>")));
    // The string starts at the buyer element but runs on to the end of the invoice, so it is cut
    // at the closing tag to keep later elements out of the absence checks.
    EXPECT_FALSE(buyer.left(buyer.indexOf(QStringLiteral("</cac:AccountingCustomerParty>"))).contains(QStringLiteral("CompanyID")));
    EXPECT_FALSE(buyer.left(buyer.indexOf(QStringLiteral("</cac:AccountingCustomerParty>"))).contains(QStringLiteral("StreetName")));
    // two subtotals, 0 % (E) first, then 20 % (S)
    EXPECT_TRUE(xml.contains(QStringLiteral(
        "    <cac:TaxSubtotal>\n"
        "      <cbc:TaxableAmount currencyID=\"MAD\">15.00</cbc:TaxableAmount>\n"
        "      <cbc:TaxAmount currencyID=\"MAD\">0.00</cbc:TaxAmount>\n"
        "      <cac:TaxCategory>\n"
        "        <cbc:ID>E</cbc:ID>\n"
        "        <cbc:Percent>0.00</cbc:Percent>\n")));
    EXPECT_TRUE(xml.contains(QStringLiteral(
        "      <cbc:TaxableAmount currencyID=\"MAD\">100.00</cbc:TaxableAmount>\n"
        "      <cbc:TaxAmount currencyID=\"MAD\">20.00</cbc:TaxAmount>\n"
        "      <cac:TaxCategory>\n"
        "        <cbc:ID>S</cbc:ID>\n"
        "        <cbc:Percent>20.00</cbc:Percent>\n")));
    EXPECT_FALSE(xml.contains(QStringLiteral("AllowanceTotalAmount")));
    // lines
    EXPECT_TRUE(xml.contains(QStringLiteral("<cbc:InvoicedQuantity unitCode=\"C62\">1.5</cbc:InvoicedQuantity>")));
    EXPECT_TRUE(xml.contains(QStringLiteral("<cbc:Name>Pain &amp; &lt;Msemen&gt;</cbc:Name>\n      <cac:SellersItemIdentification>\n        <cbc:ID>PN-1</cbc:ID>")));
    // Two lines but one identification: the reference of blanks must drop the whole element
    // instead of leaving an empty ID.
    EXPECT_EQ(xml.count(QStringLiteral("<cac:SellersItemIdentification>")), 1);
    // The unit price is written without tax: 60 / 1.2 = 50.00.
    EXPECT_TRUE(xml.contains(QStringLiteral("<cbc:PriceAmount currencyID=\"MAD\">50.00</cbc:PriceAmount>")));
    expectSchemaValid(xml);
}

// The counterpart of the previous case: a customer record is given, so its name, ICE and address
// are used and the name stored on the sale is not, and a filled invoice reference wins over
// localRef.
TEST(UblInvoiceOfASale, CompanyCustomerRecordAndErpReference)
{
    Service::CompanySettings company;
    company.companyName = QStringLiteral("  Droguerie Atlas ");
    company.companyAddress = QStringLiteral("12 bd Zerktouni, Casablanca");
    company.companyIf = QStringLiteral("IF-9");
    // A currency symbol is accepted as a setting too, and EUR must then reach the amounts as well.
    company.currency = QStringLiteral("€");
    Customer customer;
    customer.id = 42;
    customer.name = QStringLiteral("  Société Nord  ");
    customer.ice = QStringLiteral("000000000000097");
    customer.address = QStringLiteral(" 5 rue Ibn Sina ");
    customer.town = QStringLiteral("Tanger");
    SaleOrder sale = mixedSale();
    sale.dolibarrInvoiceRef = QStringLiteral(" FA2602-0012 ");
    // Large enough to survive rounding to the cent, so here the allowance element must appear, as
    // 5.00.
    sale.discountTotal = 5;
    const QString xml = Service::buildUbl21InvoiceXml(sale, &customer, company);
    EXPECT_TRUE(xml.contains(QStringLiteral("  <cbc:ID>FA2602-0012</cbc:ID>\n")));
    EXPECT_TRUE(xml.contains(QStringLiteral("currencyID=\"EUR\"")));
    EXPECT_TRUE(xml.contains(QStringLiteral("<cbc:CompanyID>IF-9</cbc:CompanyID>"))); // the IF stands in for a missing ICE
    EXPECT_TRUE(xml.contains(QStringLiteral("<cbc:StreetName>12 bd Zerktouni, Casablanca</cbc:StreetName>")));
    EXPECT_TRUE(xml.contains(QStringLiteral("<cbc:Name>Société Nord</cbc:Name>")));
    // Address and town are separate fields on the record; they are trimmed and joined with a comma
    // into one street name.
    EXPECT_TRUE(xml.contains(QStringLiteral("<cbc:StreetName>5 rue Ibn Sina, Tanger</cbc:StreetName>")));
    EXPECT_TRUE(xml.contains(QStringLiteral("<cbc:ID schemeID=\"ICE\">000000000000097</cbc:ID>")));
    // The buyer's ICE is expected in two places: among the party identifications, and here as the
    // company id of the legal entity.
    EXPECT_TRUE(xml.contains(QStringLiteral("<cbc:RegistrationName>Société Nord</cbc:RegistrationName>\n        <cbc:CompanyID schemeID=\"ICE\">000000000000097</cbc:CompanyID>")));
    EXPECT_TRUE(xml.contains(QStringLiteral("<cbc:AllowanceTotalAmount currencyID=\"EUR\">5.00</cbc:AllowanceTotalAmount>")));
    expectSchemaValid(xml);
}

// Both ways of storing a refund must give the same document. With quantity 2 the sign comes from
// the negative totals and has to be carried to the line; with quantity -2 the line is negative
// already and must not be turned positive again.
TEST(UblInvoiceOfASale, RefundIsTypeCode381WithNegativeAmounts)
{
    // Lines returned with negative quantities, and lines as the refund write keeps them: as they
    // were sold, under negative totals.
    for (const double quantity : {-2.0, 2.0}) {
        // Adds the quantity to failure messages, since both passes run the same assertions and
        // could not be told apart otherwise.
        SCOPED_TRACE(quantity);
        SaleOrder sale = mixedSale();
        sale.localRef = QStringLiteral("AV-TK-C01-2026-000007");
        sale.items = {line(QStringLiteral("Huile d'olive"), QStringLiteral("HO"), 20, 60, quantity)};
        sale.totalHt = -100;
        sale.totalVat = -20;
        sale.totalTtc = -120;
        const QString xml = Service::buildUbl21InvoiceXml(sale, nullptr, {});
        EXPECT_TRUE(xml.contains(QStringLiteral("<cbc:InvoiceTypeCode>381</cbc:InvoiceTypeCode>")));
        // A refund keeps the Invoice root element; the type code 381 is what marks it as a credit
        // note.
        EXPECT_TRUE(xml.startsWith(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Invoice ")));
        EXPECT_TRUE(xml.contains(QStringLiteral("<cbc:TaxableAmount currencyID=\"MAD\">-100.00</cbc:TaxableAmount>")));
        EXPECT_TRUE(xml.contains(QStringLiteral("<cbc:TaxAmount currencyID=\"MAD\">-20.00</cbc:TaxAmount>")));
        // The leading > matters: it makes the pattern match only an unsigned 20.00, so the
        // expected -20.00 does not trip the check.
        EXPECT_FALSE(xml.contains(QStringLiteral(">20.00</cbc:TaxAmount>")));
        EXPECT_TRUE(xml.contains(QStringLiteral("<cbc:InvoicedQuantity unitCode=\"C62\">-2</cbc:InvoicedQuantity>")));
        EXPECT_TRUE(xml.contains(QStringLiteral("<cbc:LineExtensionAmount currencyID=\"MAD\">-100.00</cbc:LineExtensionAmount>")));
        // The unit price stays positive and the quantity carries the sign: -2 x 50.00 = -100.00.
        EXPECT_TRUE(xml.contains(QStringLiteral("<cbc:PriceAmount currencyID=\"MAD\">50.00</cbc:PriceAmount>")));
        EXPECT_TRUE(xml.contains(QStringLiteral("<cbc:PayableAmount currencyID=\"MAD\">-120.00</cbc:PayableAmount>")));
        expectSchemaValid(xml);
    }

    // a negative line alone makes a refund, whatever the reference and the total
    SaleOrder exchange = mixedSale();
    exchange.items.append(line(QStringLiteral("Retour"), QString(), 20, 12, -1));
    EXPECT_TRUE(Service::buildUbl21InvoiceXml(exchange, nullptr, {}).contains(QStringLiteral("<cbc:InvoiceTypeCode>381</cbc:InvoiceTypeCode>")));
}

TEST(UblInvoiceOfASale, SaleWithoutVatHasOneExemptSubtotal)
{
    SaleOrder sale = mixedSale();
    // The second line has a rate of 20 % but a quantity of 0, so it adds nothing to any amount. It
    // must still be written as a line, yet must not open a 20 % subtotal beside the exempt one.
    sale.items = {line(QStringLiteral("Livre"), QString(), 0, 80, 1), line(QStringLiteral("Cahier"), QString(), 20, 12, 0)};
    sale.totalHt = 80;
    sale.totalVat = 0;
    sale.totalTtc = 80;
    const QString xml = Service::buildUbl21InvoiceXml(sale, nullptr, {});
    EXPECT_EQ(xml.count(QStringLiteral("<cac:TaxSubtotal>")), 1);
    EXPECT_TRUE(xml.contains(QStringLiteral(
        "      <cbc:TaxableAmount currencyID=\"MAD\">80.00</cbc:TaxableAmount>\n"
        "      <cbc:TaxAmount currencyID=\"MAD\">0.00</cbc:TaxAmount>\n"
        "      <cac:TaxCategory>\n"
        "        <cbc:ID>E</cbc:ID>\n"
        "        <cbc:Percent>0.00</cbc:Percent>\n")));
    // a line of quantity 0 at 12.00 TTC and 20 % shows its unit price without tax
    EXPECT_TRUE(xml.contains(QStringLiteral("<cbc:InvoicedQuantity unitCode=\"C62\">0</cbc:InvoicedQuantity>\n"
                                            "    <cbc:LineExtensionAmount currencyID=\"MAD\">0.00</cbc:LineExtensionAmount>")));
    // Dividing the line amount by the quantity would be 0 / 0 here, so the price has to come from
    // the unit price itself: 12 / 1.2 = 10.00.
    EXPECT_TRUE(xml.contains(QStringLiteral("<cbc:PriceAmount currencyID=\"MAD\">10.00</cbc:PriceAmount>")));
    expectSchemaValid(xml);
}

// Each line's amount is written to the cent; those cents add up to the invoice's line total, as a
// validating tool checks (three lines of 8.3333 each are 25.00, not 8.33 x 3 = 24.99).
TEST(UblInvoiceOfASale, LineAmountsAddUpToTheInvoiceTotalToTheCent)
{
    // Adds up the line amounts in whole cents. The search starts at the first InvoiceLine because
    // the monetary total above the lines uses the same LineExtensionAmount tag and would be
    // counted as well.
    const auto lineCents = [](const QString& xml) {
        qint64 sum = 0;
        qsizetype from = xml.indexOf(QStringLiteral("<cac:InvoiceLine>"));
        const QString tag = QStringLiteral("<cbc:LineExtensionAmount currencyID=\"MAD\">");
        for (qsizetype at = xml.indexOf(tag, from); at >= 0; at = xml.indexOf(tag, at + 1)) {
            const qsizetype start = at + tag.size();
            // The number runs from the end of the tag to the next <. It is rounded, not truncated,
            // because a decimal such as 8.33 times 100 may land just below 833 in a double.
            sum += qRound64(xml.mid(start, xml.indexOf(u'<', start) - start).toDouble() * 100);
        }
        return sum;
    };
    // Reads the invoice total without tax in cents. The tag is searched with its MAD attribute, so
    // this helper, like lineCents, works only on documents in that currency.
    const auto headerCents = [](const QString& xml) {
        const QString tag = QStringLiteral("<cbc:TaxExclusiveAmount currencyID=\"MAD\">");
        const qsizetype start = xml.indexOf(tag) + tag.size();
        return qRound64(xml.mid(start, xml.indexOf(u'<', start) - start).toDouble() * 100);
    };
    SaleOrder sale;
    sale.id = QStringLiteral("sale-3");
    sale.localRef = QStringLiteral("TK-C01-2026-000009");
    sale.createdAt = QDateTime(QDate(2026, 2, 14), QTime(12, 0));
    sale.customerName = QStringLiteral("Client Passager");
    sale.items = {line(QStringLiteral("Thé"), QStringLiteral("T-1"), 20, 10, 1), line(QStringLiteral("Café"), QStringLiteral("C-1"), 20, 10, 1),
                  line(QStringLiteral("Jus"), QStringLiteral("J-1"), 20, 10, 1)};
    sale.totalHt = 25;
    sale.totalVat = 5;
    sale.totalTtc = 30;
    const QString xml = Service::buildUbl21InvoiceXml(sale, nullptr, Service::CompanySettings {});
    EXPECT_EQ(headerCents(xml), 2500);
    EXPECT_EQ(lineCents(xml), 2500);

    // The lines are copied with their positive quantities and only the totals change sign, so the
    // cents must still add up after the amounts have been made negative.
    SaleOrder refund = sale;
    refund.localRef = QStringLiteral("AV-TK-C01-2026-000009-1");
    refund.totalHt = -25;
    refund.totalVat = -5;
    refund.totalTtc = -30;
    const QString credit = Service::buildUbl21InvoiceXml(refund, nullptr, Service::CompanySettings {});
    EXPECT_EQ(headerCents(credit), -2500);
    EXPECT_EQ(lineCents(credit), -2500);
    expectSchemaValid(xml);

    // Two rates: 5.00 at 20 % (4.1667 + 0.8333) and 5.00 at 10 % (4.5455 + 0.4545) make a ticket of
    // 8.71 + 1.29, where each rate rounded alone would write 4.17 + 4.55 and 0.83 + 0.45.
    const auto centsOfTag = [](const QString& text, const QString& tag) {
        QList<qint64> values;
        const QString open = QLatin1Char('<') + tag + QStringLiteral(" currencyID=\"MAD\">");
        for (qsizetype at = text.indexOf(open); at >= 0; at = text.indexOf(open, at + 1)) {
            const qsizetype start = at + open.size();
            values << qRound64(text.mid(start, text.indexOf(u'<', start) - start).toDouble() * 100);
        }
        return values;
    };
    SaleOrder mixed = sale;
    mixed.items = {line(QStringLiteral("Thé"), QStringLiteral("T-1"), 20, 5, 1), line(QStringLiteral("Pâtisserie"), QStringLiteral("P-1"), 10, 5, 1)};
    // 4.1667 + 4.5455 = 8.7121 gives 8.71, and 0.8333 + 0.4545 = 1.2878 gives 1.29. Rounding each
    // rate first would give 8.72 and 1.28, one cent off on both sides.
    mixed.totalHt = 8.71;
    mixed.totalVat = 1.29;
    mixed.totalTtc = 10;
    const QString two = Service::buildUbl21InvoiceXml(mixed, nullptr, Service::CompanySettings {});
    // Cut down to the TaxTotal element, so the positions used below count only its own amounts.
    const QString taxTotal = two.mid(two.indexOf(QStringLiteral("<cac:TaxTotal>")), two.indexOf(QStringLiteral("</cac:TaxTotal>")) - two.indexOf(QStringLiteral("<cac:TaxTotal>")));
    const QList<qint64> taxable = centsOfTag(taxTotal, QStringLiteral("cbc:TaxableAmount"));
    const QList<qint64> taxes = centsOfTag(taxTotal, QStringLiteral("cbc:TaxAmount")); // the total first, then each rate
    const QList<qint64> lines = centsOfTag(two.mid(two.indexOf(QStringLiteral("<cac:InvoiceLine>"))), QStringLiteral("cbc:LineExtensionAmount"));
    // The sizes are asserted, not merely expected, because the indexing below would read outside
    // the lists if an amount were missing.
    ASSERT_EQ(taxable.size(), 2);
    ASSERT_EQ(taxes.size(), 3);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(headerCents(two), 871);
    EXPECT_EQ(taxable[0] + taxable[1], 871);
    EXPECT_EQ(taxes[0], 129);
    EXPECT_EQ(taxes[1] + taxes[2], 129);
    // Subtotals run by ascending rate (10 % first), lines in ticket order (20 % first).
    EXPECT_EQ(taxable[0], lines[1]);
    // Each rate has exactly one line here, so whichever amount absorbs the odd cent, the subtotal
    // and its line must still show the same figure.
    EXPECT_EQ(taxable[1], lines[0]);
    expectSchemaValid(two);
}
