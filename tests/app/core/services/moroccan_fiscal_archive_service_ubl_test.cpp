/*
 * Tests the lower layer of the invoice export: writeUbl21InvoiceXml, which turns a filled
 * UblInvoiceDocument into XML, together with the value formatters and the file writer. The
 * documents are filled by hand with finished amounts, so these tests cover layout, escaping and
 * the conditions for optional elements, not the arithmetic from a sale. One test compares a
 * complete document character by character, and the others search for fragments. Where the UBL
 * schemas are present the results are validated too, and a deliberately broken document shows that
 * the validator does reject.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "core/services/moroccan_fiscal_archive_service.h"
#include "ubl_schema_check.h"

using Service = MoroccanFiscalArchiveService;

namespace {

// An invoice with every seller identifier, a company buyer, a discount and two VAT rates. Names
// and labels carry quotes, ampersands, angle brackets and apostrophes so that escaping is
// exercised in both parties and lines.
Service::UblInvoiceDocument mixedRateInvoice()
{
    Service::UblInvoiceDocument d;
    d.invoiceNumber = QStringLiteral("TK-C01-2026-000042");
    d.issuedAt = QDateTime(QDate(2026, 3, 5), QTime(14, 7, 9));
    d.sellerName = QStringLiteral("Épicerie \"Atlas\" & Fils");
    d.sellerStreet = QStringLiteral("12 rue de Fès, Rabat");
    d.sellerIce = QStringLiteral("100000000000044");
    d.sellerIf = QStringLiteral("IF123");
    d.sellerRc = QStringLiteral("RC456");
    d.sellerPatente = QStringLiteral("TP789");
    d.buyerName = QStringLiteral("Société <B2B>");
    d.buyerIce = QStringLiteral("000000000000097");
    d.buyerStreet = QStringLiteral("Zone industrielle, Salé");
    d.totalHt = 150;
    d.totalVat = 20;
    d.totalTtc = 170;
    d.discountTotal = 5;
    // Filled by position: rate, taxable amount, VAT. All three are numbers, so reordering the
    // members of the struct would still compile and quietly swap the values.
    d.taxSubtotals = {{0, 50, 0}, {20, 100, 20}};
    // The order is quantity, line amount, label, reference, rate, unit price. The first price is
    // 50 / 1.5 = 33.333333, which has to be rounded on output, and the second line has no
    // reference.
    d.lines = {{1.5, 50, QStringLiteral("Pain d'orge"), QStringLiteral("PAIN-1"), 0, 33.333333},
               {2, 100, QStringLiteral("Huile l'Olive"), QString(), 20, 50}};
    return d;
}

} // namespace

// Pins the full text of the smallest useful invoice: element order, indentation, and the absence
// of optional parts such as identifiers, streets, allowance and seller reference. Any intended
// change of layout has to be made in the expected text too.
TEST(UblInvoiceXml, SmallInvoiceIsWrittenLineByLine)
{
    Service::UblInvoiceDocument d;
    d.invoiceNumber = QStringLiteral("TK-2026-000001");
    d.issuedAt = QDateTime(QDate(2026, 1, 2), QTime(9, 5, 0));
    d.sellerName = QStringLiteral("KAVRI POS");
    d.buyerName = QStringLiteral("Client Passager");
    d.totalHt = 10;
    d.totalTtc = 10;
    // No VAT subtotals are given, yet the expected text holds one: the writer must then supply a
    // single exempt subtotal from the totals, 10.00 taxable and 0.00 of VAT.
    d.lines = {{1, 10, QStringLiteral("Article"), QString(), 0, 10}};
    const QString expected = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<Invoice xmlns=\"urn:oasis:names:specification:ubl:schema:xsd:Invoice-2\" "
        "xmlns:cac=\"urn:oasis:names:specification:ubl:schema:xsd:CommonAggregateComponents-2\" "
        "xmlns:cbc=\"urn:oasis:names:specification:ubl:schema:xsd:CommonBasicComponents-2\">\n"
        "  <cbc:UBLVersionID>2.1</cbc:UBLVersionID>\n"
        "  <cbc:CustomizationID>urn:ma:dgi:cgi:art145-ix:ubl21:kavri:1.0</cbc:CustomizationID>\n"
        "  <cbc:ID>TK-2026-000001</cbc:ID>\n"
        "  <cbc:IssueDate>2026-01-02</cbc:IssueDate>\n"
        "  <cbc:IssueTime>09:05:00</cbc:IssueTime>\n"
        "  <cbc:InvoiceTypeCode>380</cbc:InvoiceTypeCode>\n"
        "  <cbc:DocumentCurrencyCode>MAD</cbc:DocumentCurrencyCode>\n"
        "  <cac:AccountingSupplierParty>\n"
        "    <cac:Party>\n"
        "      <cac:PartyName>\n"
        "        <cbc:Name>KAVRI POS</cbc:Name>\n"
        "      </cac:PartyName>\n"
        "      <cac:PostalAddress>\n"
        "        <cac:Country>\n"
        "          <cbc:IdentificationCode>MA</cbc:IdentificationCode>\n"
        "        </cac:Country>\n"
        "      </cac:PostalAddress>\n"
        "      <cac:PartyTaxScheme>\n"
        "        <cac:TaxScheme>\n"
        "          <cbc:ID>VAT</cbc:ID>\n"
        "        </cac:TaxScheme>\n"
        "      </cac:PartyTaxScheme>\n"
        "      <cac:PartyLegalEntity>\n"
        "        <cbc:RegistrationName>KAVRI POS</cbc:RegistrationName>\n"
        "      </cac:PartyLegalEntity>\n"
        "    </cac:Party>\n"
        "  </cac:AccountingSupplierParty>\n"
        "  <cac:AccountingCustomerParty>\n"
        "    <cac:Party>\n"
        "      <cac:PartyName>\n"
        "        <cbc:Name>Client Passager</cbc:Name>\n"
        "      </cac:PartyName>\n"
        "      <cac:PostalAddress>\n"
        "        <cac:Country>\n"
        "          <cbc:IdentificationCode>MA</cbc:IdentificationCode>\n"
        "        </cac:Country>\n"
        "      </cac:PostalAddress>\n"
        "      <cac:PartyLegalEntity>\n"
        "        <cbc:RegistrationName>Client Passager</cbc:RegistrationName>\n"
        "      </cac:PartyLegalEntity>\n"
        "    </cac:Party>\n"
        "  </cac:AccountingCustomerParty>\n"
        "  <cac:TaxTotal>\n"
        "    <cbc:TaxAmount currencyID=\"MAD\">0.00</cbc:TaxAmount>\n"
        "    <cac:TaxSubtotal>\n"
        "      <cbc:TaxableAmount currencyID=\"MAD\">10.00</cbc:TaxableAmount>\n"
        "      <cbc:TaxAmount currencyID=\"MAD\">0.00</cbc:TaxAmount>\n"
        "      <cac:TaxCategory>\n"
        "        <cbc:ID>E</cbc:ID>\n"
        "        <cbc:Percent>0.00</cbc:Percent>\n"
        "        <cac:TaxScheme>\n"
        "          <cbc:ID>VAT</cbc:ID>\n"
        "        </cac:TaxScheme>\n"
        "      </cac:TaxCategory>\n"
        "    </cac:TaxSubtotal>\n"
        "  </cac:TaxTotal>\n"
        "  <cac:LegalMonetaryTotal>\n"
        "    <cbc:LineExtensionAmount currencyID=\"MAD\">10.00</cbc:LineExtensionAmount>\n"
        "    <cbc:TaxExclusiveAmount currencyID=\"MAD\">10.00</cbc:TaxExclusiveAmount>\n"
        "    <cbc:TaxInclusiveAmount currencyID=\"MAD\">10.00</cbc:TaxInclusiveAmount>\n"
        "    <cbc:PayableAmount currencyID=\"MAD\">10.00</cbc:PayableAmount>\n"
        "  </cac:LegalMonetaryTotal>\n"
        "  <cac:InvoiceLine>\n"
        "    <cbc:ID>1</cbc:ID>\n"
        "    <cbc:InvoicedQuantity unitCode=\"C62\">1</cbc:InvoicedQuantity>\n"
        "    <cbc:LineExtensionAmount currencyID=\"MAD\">10.00</cbc:LineExtensionAmount>\n"
        "    <cac:Item>\n"
        "      <cbc:Name>Article</cbc:Name>\n"
        "      <cac:ClassifiedTaxCategory>\n"
        "        <cbc:ID>E</cbc:ID>\n"
        "        <cbc:Percent>0.00</cbc:Percent>\n"
        "        <cac:TaxScheme>\n"
        "          <cbc:ID>VAT</cbc:ID>\n"
        "        </cac:TaxScheme>\n"
        "      </cac:ClassifiedTaxCategory>\n"
        "    </cac:Item>\n"
        "    <cac:Price>\n"
        "      <cbc:PriceAmount currencyID=\"MAD\">10.00</cbc:PriceAmount>\n"
        "    </cac:Price>\n"
        "  </cac:InvoiceLine>\n"
        "</Invoice>\n");
    const QString xml = Service::writeUbl21InvoiceXml(d);
    EXPECT_EQ(xml, expected);
    if (UblSchemaCheck::schemaPresent()) {
        EXPECT_EQ(UblSchemaCheck::validate(xml), QString());
    }
}

TEST(UblInvoiceXml, SellerIdentifiersBuyerAndRatesFollowTheirConditions)
{
    const QString xml = Service::writeUbl21InvoiceXml(mixedRateInvoice());
    // One fragment covers the four identifiers, which fixes their order as ICE, IF, RC, TP and
    // puts each in an element of its own.
    EXPECT_TRUE(xml.contains(QStringLiteral(
        "      <cac:PartyIdentification>\n        <cbc:ID schemeID=\"ICE\">100000000000044</cbc:ID>\n      </cac:PartyIdentification>\n"
        "      <cac:PartyIdentification>\n        <cbc:ID schemeID=\"IF\">IF123</cbc:ID>\n      </cac:PartyIdentification>\n"
        "      <cac:PartyIdentification>\n        <cbc:ID schemeID=\"RC\">RC456</cbc:ID>\n      </cac:PartyIdentification>\n"
        "      <cac:PartyIdentification>\n        <cbc:ID schemeID=\"TP\">TP789</cbc:ID>\n      </cac:PartyIdentification>\n")));
    EXPECT_TRUE(xml.contains(QStringLiteral("<cbc:Name>Épicerie &quot;Atlas&quot; &amp; Fils</cbc:Name>")));
    // Both ICE and IF are filled here, and the ICE is the one used as the company id of the tax
    // scheme.
    EXPECT_TRUE(xml.contains(QStringLiteral("<cbc:CompanyID>100000000000044</cbc:CompanyID>")));
    EXPECT_TRUE(xml.contains(QStringLiteral("<cbc:CompanyID schemeID=\"RC\">RC456</cbc:CompanyID>")));
    EXPECT_TRUE(xml.contains(QStringLiteral("<cbc:Name>Société &lt;B2B&gt;</cbc:Name>")));
    EXPECT_TRUE(xml.contains(QStringLiteral("<cbc:CompanyID schemeID=\"ICE\">000000000000097</cbc:CompanyID>")));
    EXPECT_TRUE(xml.contains(QStringLiteral("<cbc:StreetName>Zone industrielle, Salé</cbc:StreetName>")));
    EXPECT_TRUE(xml.contains(QStringLiteral("<cbc:AllowanceTotalAmount currencyID=\"MAD\">5.00</cbc:AllowanceTotalAmount>")));
    EXPECT_TRUE(xml.contains(QStringLiteral("<cbc:Name>Pain d&apos;orge</cbc:Name>")));
    EXPECT_TRUE(xml.contains(QStringLiteral("<cbc:InvoicedQuantity unitCode=\"C62\">1.5</cbc:InvoicedQuantity>")));
    // Only the printed price is rounded. The line amount is a separate value and stays 50.00,
    // although 1.5 x 33.33 would be 49.995.
    EXPECT_TRUE(xml.contains(QStringLiteral("<cbc:PriceAmount currencyID=\"MAD\">33.33</cbc:PriceAmount>")));
    // The first hit of each category lies in the tax subtotals, which come before the invoice
    // lines, so this compares the order of the subtotals. Requiring a position above 0 also rules
    // out the -1 of a missing category.
    const qsizetype exempt = xml.indexOf(QStringLiteral("<cbc:ID>E</cbc:ID>"));
    const qsizetype standard = xml.indexOf(QStringLiteral("<cbc:ID>S</cbc:ID>"));
    EXPECT_TRUE(exempt > 0 && standard > exempt);
    EXPECT_EQ(xml.count(QStringLiteral("<cac:TaxSubtotal>")), 2);
    // The oil line has no reference, and an identification element with an empty ID must not be
    // written for it.
    EXPECT_FALSE(xml.contains(QStringLiteral("<cac:SellersItemIdentification>\n        <cbc:ID></cbc:ID>")));
    if (UblSchemaCheck::schemaPresent()) {
        EXPECT_EQ(UblSchemaCheck::validate(xml), QString());
    }
}

TEST(UblInvoiceXml, CreditNoteKeepsInvoiceRootWithNegativeAmountsAndValidates)
{
    Service::UblInvoiceDocument d = mixedRateInvoice();
    // The flag selects type code 381. The amounts are supplied negative already and must come out
    // with the sign they were given.
    d.isRefund = true;
    // With neither ICE nor IF there is nothing to use as tax company id. The fragment checked
    // further down has TaxScheme directly after PartyTaxScheme, which shows that the CompanyID is
    // left out while the surrounding element remains.
    d.sellerIce.clear();
    d.sellerIf.clear();
    d.totalHt = -150;
    d.totalVat = -20;
    d.totalTtc = -170;
    // Rounds to 0.00, so no allowance may be written.
    d.discountTotal = 0.004;
    d.taxSubtotals = {{0, -50, 0}, {20, -100, -20}};
    d.lines = {{-1.5, -50, QStringLiteral("Pain"), QString(), 0, 33.33}, {-2, -100, QStringLiteral("Huile"), QString(), 20, 50}};
    const QString xml = Service::writeUbl21InvoiceXml(d);
    EXPECT_TRUE(xml.contains(QStringLiteral("<cbc:InvoiceTypeCode>381</cbc:InvoiceTypeCode>")));
    EXPECT_TRUE(xml.contains(QStringLiteral("<cbc:PayableAmount currencyID=\"MAD\">-170.00</cbc:PayableAmount>")));
    EXPECT_TRUE(xml.contains(QStringLiteral("<cbc:InvoicedQuantity unitCode=\"C62\">-2</cbc:InvoicedQuantity>")));
    EXPECT_FALSE(xml.contains(QStringLiteral("AllowanceTotalAmount")));
    EXPECT_TRUE(xml.contains(QStringLiteral("      <cac:PartyTaxScheme>\n        <cac:TaxScheme>\n")));
    // The skip comes after the literal assertions so that those run on every machine. GTEST_SKIP
    // leaves the test at once, so nothing placed below it runs without the schemas.
    if (!UblSchemaCheck::schemaPresent())
        GTEST_SKIP() << "UBL 2.1 schemas not found at " << UblSchemaCheck::schemaPath().toStdString();
    EXPECT_EQ(UblSchemaCheck::validate(xml), QString());
}

// A control for the other tests: if validate() returned an empty string for any input, their
// schema checks would pass without proving anything.
TEST(UblInvoiceXml, SchemaCheckRejectsABrokenDocument)
{
    if (!UblSchemaCheck::schemaPresent())
        GTEST_SKIP() << "UBL 2.1 schemas not found";
    QString xml = Service::writeUbl21InvoiceXml(mixedRateInvoice());
    // QString::replace leaves the text alone when it finds nothing, so this time must stay equal
    // to the one in mixedRateInvoice, 14:07:09.
    xml.replace(QStringLiteral("<cbc:IssueTime>14:07:09</cbc:IssueTime>"), QString());
    // Bogus is not an element that the schema declares, so the document has to be refused.
    xml.replace(QStringLiteral("<cbc:UBLVersionID>2.1</cbc:UBLVersionID>"), QStringLiteral("<cbc:Bogus>2.1</cbc:Bogus>"));
    EXPECT_NE(UblSchemaCheck::validate(xml), QString());
}

TEST(UblInvoiceXml, ValueFormats)
{
    // Amounts have two decimals and halves move away from zero: 10.125 becomes 10.13 and not
    // 10.12. Tiny negative values must lose their sign, since -0.004 would otherwise print as
    // -0.00.
    const struct { double value; const char* text; } amounts[] = {
        {12.5, "12.50"}, {0, "0.00"}, {-0.00004, "0.00"}, {-0.004, "0.00"}, {-12.345, "-12.35"}, {10.125, "10.13"}, {1234567.891, "1234567.89"},
    };
    for (const auto& c : amounts)
        EXPECT_EQ(Service::_xmlAmount(c.value), c.text) << c.value;
    // Quantities keep at most three decimals and then lose trailing zeros and a bare point: 1.0006
    // gives 1.001, while 2.00003 becomes 2.000 and then 2.
    const struct { double value; const char* text; } quantities[] = {
        {3, "3"}, {-2, "-2"}, {1.5, "1.5"}, {0.250, "0.25"}, {2.00003, "2"}, {1.0006, "1.001"}, {-0.125, "-0.125"},
    };
    for (const auto& c : quantities)
        EXPECT_EQ(Service::_xmlQuantity(c.value), c.text) << c.value;
    EXPECT_EQ(Service::_xmlPercent(20), "20.00");
    EXPECT_EQ(Service::_xmlPercent(5.5), "5.50");
    // A negative rate is written as zero, not with its sign.
    EXPECT_EQ(Service::_xmlPercent(-7), "0.00");
    EXPECT_EQ(Service::_xmlPercent(0.00001), "0.00");
    // The ampersands of the generated entities must not be escaped again: < has to become &lt; and
    // not &amp;lt;.
    EXPECT_EQ(Service::escapeXml(QStringLiteral("a&b<c>d\"e'f")), "a&amp;b&lt;c&gt;d&quot;e&apos;f");
    // Characters that XML 1.0 forbids are dropped; tab and line breaks stay.
    EXPECT_EQ(Service::escapeXml(QStringLiteral("Th\x01\u00e9\x1b\tvert\n")), QStringLiteral("Th\u00e9\tvert\n"));
    // Blanks and letter case are ignored, local names and symbols map to a code, and another
    // three-letter code such as chf is passed on in capitals.
    const struct { const char* setting; const char* code; } currencies[] = {
        {"", "MAD"}, {"DH", "MAD"}, {" dhs ", "MAD"}, {"mad", "MAD"}, {"€", "EUR"}, {"$", "USD"}, {"chf", "CHF"}, {"EUR", "EUR"},
    };
    // The table holds UTF-8 bytes, in which the euro sign takes three, so the setting has to be
    // decoded before the call.
    for (const auto& c : currencies)
        EXPECT_EQ(Service::_resolveIsoCurrencyCode(QString::fromUtf8(c.setting)), c.code) << c.setting;
}

TEST(UblInvoiceXml, FileIsWrittenWithoutByteOrderMarkAndWithItsExtension)
{
    QTemporaryDir dir;
    // The path has no extension, so the writer adds .xml and returns the path it really used;
    // callers need that value to find the file.
    const QString written = Service::writeXmlFile(dir.filePath(QStringLiteral("facture")), QStringLiteral("<a>é</a>\n"));
    EXPECT_EQ(written, dir.filePath(QStringLiteral("facture.xml")));
    QFile file(written);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Comparing the whole content proves two things: é is stored as the UTF-8 bytes C3 A9, and
    // nothing such as a byte order mark comes before the first tag.
    EXPECT_EQ(file.readAll(), QByteArray("<a>\xc3\xa9</a>\n"));
    // An extension in capitals is recognised and kept, so the result is not b.XML.xml.
    EXPECT_EQ(Service::writeXmlFile(dir.filePath(QStringLiteral("b.XML")), QStringLiteral("x")), dir.filePath(QStringLiteral("b.XML")));
    // Missing parent folders are not created; the failure reaches the caller as an exception.
    EXPECT_THROW(Service::writeXmlFile(dir.filePath(QStringLiteral("missing/sub/c.xml")), QStringLiteral("x")), std::runtime_error);
}
