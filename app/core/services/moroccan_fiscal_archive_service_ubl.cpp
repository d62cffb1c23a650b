/*
 * Writes an invoice document as UBL 2.1 XML text and saves such text to a file.
 * writeUbl21InvoiceXml walks the document from top to bottom and feeds one XmlLines, which keeps
 * the open tags and the text so far; the helpers for parties, addresses and tax categories write
 * their part into that same object. The order of the calls is the order of the elements, which the
 * UBL schema fixes, so a new element has to go in at its schema position. Saving is a separate
 * step: saveXmlWithPicker settles the path, then writeXmlFile encodes and writes.
 */
#include "core/services/moroccan_fiscal_archive_service.h"

#include <cmath>

#include <QStringList>

#include "core/services/export_file.h"
#include "utils/money.h"
#include "utils/rounding.h"

namespace {

// Readers compare namespace names character by character, so a change here makes the elements
// unknown to them. The first is the default namespace and covers the Invoice root; the other two
// are bound to the prefixes cac and cbc.
const QString kInvoiceNamespace = QStringLiteral("urn:oasis:names:specification:ubl:schema:xsd:Invoice-2");
const QString kCacNamespace = QStringLiteral("urn:oasis:names:specification:ubl:schema:xsd:CommonAggregateComponents-2");
const QString kCbcNamespace = QStringLiteral("urn:oasis:names:specification:ubl:schema:xsd:CommonBasicComponents-2");

// Writes one element per line, two spaces of indentation per level.
class XmlLines {
public:
    // The tag joins the stack after its own line is written, so just its children are indented
    // deeper. `attributes` goes in as it stands, so it should come from attribute(), which escapes
    // the value and adds the leading space.
    void open(const QString& tag, const QString& attributes = QString())
    {
        indent();
        _text += QLatin1Char('<') + tag + attributes + QStringLiteral(">\n");
        _tags << tag;
    }

    // Needs an open tag, as takeLast must not be called on an empty list. Taking the tag off
    // before indenting lines the end tag up with its start tag.
    void close()
    {
        const QString tag = _tags.takeLast();
        indent();
        _text += QStringLiteral("</") + tag + QStringLiteral(">\n");
    }

    // The value is escaped here, so callers pass plain text; escaping it beforehand would escape
    // it twice.
    void leaf(const QString& tag, const QString& value, const QString& attributes = QString())
    {
        indent();
        _text += QLatin1Char('<') + tag + attributes + QLatin1Char('>') + MoroccanFiscalArchiveService::escapeXml(value)
            + QStringLiteral("</") + tag + QStringLiteral(">\n");
    }

    // The line is neither escaped nor indented and leaves the open tags alone.
    void raw(const QString& line) { _text += line + QLatin1Char('\n'); }

    QString text() const { return _text; }

private:
    void indent() { _text += QString(_tags.size() * 2, QLatin1Char(' ')); }

    QString _text;
    QStringList _tags;
};

QString attribute(const QString& name, const QString& value)
{
    return QLatin1Char(' ') + name + QStringLiteral("=\"") + MoroccanFiscalArchiveService::escapeXml(value) + QLatin1Char('"');
}

// Follows the rate: 20 gives S, while 0 and anything else under 0.01 give E.
QString taxCategoryId(double rate)
{
    return rate >= 0.01 ? QStringLiteral("S") : QStringLiteral("E");
}

void writeTaxScheme(XmlLines& xml)
{
    xml.open(QStringLiteral("cac:TaxScheme"));
    xml.leaf(QStringLiteral("cbc:ID"), QStringLiteral("VAT"));
    xml.close();
}

// The tag is a parameter because the same content stands under two names: cac:TaxCategory in a
// subtotal and cac:ClassifiedTaxCategory in an item.
void writeTaxCategory(XmlLines& xml, const QString& tag, double rate)
{
    xml.open(tag);
    xml.leaf(QStringLiteral("cbc:ID"), taxCategoryId(rate));
    xml.leaf(QStringLiteral("cbc:Percent"), MoroccanFiscalArchiveService::_xmlPercent(rate));
    writeTaxScheme(xml);
    xml.close();
}

// An empty identifier writes nothing, wrapper included, so callers need not test first.
void writePartyIdentification(XmlLines& xml, const QString& id, const QString& scheme)
{
    if (id.isEmpty())
        return;
    xml.open(QStringLiteral("cac:PartyIdentification"));
    xml.leaf(QStringLiteral("cbc:ID"), id, attribute(QStringLiteral("schemeID"), scheme));
    xml.close();
}

void writePostalAddress(XmlLines& xml, const QString& street)
{
    // Written even without a street, as it still carries the country code.
    xml.open(QStringLiteral("cac:PostalAddress"));
    if (!street.isEmpty())
        xml.leaf(QStringLiteral("cbc:StreetName"), street);
    xml.open(QStringLiteral("cac:Country"));
    xml.leaf(QStringLiteral("cbc:IdentificationCode"), QStringLiteral("MA"));
    xml.close();
    xml.close();
}

void writeSupplier(XmlLines& xml, const MoroccanFiscalArchiveService::UblInvoiceDocument& d)
{
    xml.open(QStringLiteral("cac:AccountingSupplierParty"));
    xml.open(QStringLiteral("cac:Party"));
    writePartyIdentification(xml, d.sellerIce, QStringLiteral("ICE"));
    writePartyIdentification(xml, d.sellerIf, QStringLiteral("IF"));
    writePartyIdentification(xml, d.sellerRc, QStringLiteral("RC"));
    writePartyIdentification(xml, d.sellerPatente, QStringLiteral("TP"));
    xml.open(QStringLiteral("cac:PartyName"));
    xml.leaf(QStringLiteral("cbc:Name"), d.sellerName);
    xml.close();
    writePostalAddress(xml, d.sellerStreet);
    xml.open(QStringLiteral("cac:PartyTaxScheme"));
    // The ICE comes first and the IF stands in for it; with neither, the element is left out and
    // the tax scheme remains.
    if (!d.sellerIce.isEmpty() || !d.sellerIf.isEmpty())
        xml.leaf(QStringLiteral("cbc:CompanyID"), d.sellerIce.isEmpty() ? d.sellerIf : d.sellerIce);
    writeTaxScheme(xml);
    xml.close();
    xml.open(QStringLiteral("cac:PartyLegalEntity"));
    xml.leaf(QStringLiteral("cbc:RegistrationName"), d.sellerName);
    if (!d.sellerRc.isEmpty())
        xml.leaf(QStringLiteral("cbc:CompanyID"), d.sellerRc, attribute(QStringLiteral("schemeID"), QStringLiteral("RC")));
    xml.close();
    xml.close();
    xml.close();
}

void writeCustomer(XmlLines& xml, const MoroccanFiscalArchiveService::UblInvoiceDocument& d)
{
    xml.open(QStringLiteral("cac:AccountingCustomerParty"));
    xml.open(QStringLiteral("cac:Party"));
    writePartyIdentification(xml, d.buyerIce, QStringLiteral("ICE"));
    xml.open(QStringLiteral("cac:PartyName"));
    xml.leaf(QStringLiteral("cbc:Name"), d.buyerName);
    xml.close();
    writePostalAddress(xml, d.buyerStreet);
    xml.open(QStringLiteral("cac:PartyLegalEntity"));
    xml.leaf(QStringLiteral("cbc:RegistrationName"), d.buyerName);
    if (!d.buyerIce.isEmpty())
        xml.leaf(QStringLiteral("cbc:CompanyID"), d.buyerIce, attribute(QStringLiteral("schemeID"), QStringLiteral("ICE")));
    xml.close();
    xml.close();
    xml.close();
}

} // namespace

QString MoroccanFiscalArchiveService::writeUbl21InvoiceXml(const UblInvoiceDocument& d)
{
    // Built once, since the amounts of a document all name the same currency.
    const QString currency = attribute(QStringLiteral("currencyID"), d.currencyCode);
    auto amount = [&](XmlLines& xml, const QString& tag, double value) { xml.leaf(tag, _xmlAmount(value), currency); };

    XmlLines xml;
    // The declaration has to be the very first thing in the text, and its encoding has to match
    // the UTF-8 bytes that writeXmlFile produces.
    xml.raw(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
    xml.open(QStringLiteral("Invoice"), attribute(QStringLiteral("xmlns"), kInvoiceNamespace)
                 + attribute(QStringLiteral("xmlns:cac"), kCacNamespace) + attribute(QStringLiteral("xmlns:cbc"), kCbcNamespace));
    xml.leaf(QStringLiteral("cbc:UBLVersionID"), QStringLiteral("2.1"));
    xml.leaf(QStringLiteral("cbc:CustomizationID"), QStringLiteral("urn:ma:dgi:cgi:art145-ix:ubl21:kavri:1.0"));
    xml.leaf(QStringLiteral("cbc:ID"), d.invoiceNumber);
    xml.leaf(QStringLiteral("cbc:IssueDate"), d.issuedAt.toString(QStringLiteral("yyyy-MM-dd")));
    xml.leaf(QStringLiteral("cbc:IssueTime"), d.issuedAt.toString(QStringLiteral("HH:mm:ss")));
    xml.leaf(QStringLiteral("cbc:InvoiceTypeCode"), d.isRefund ? QStringLiteral("381") : QStringLiteral("380"));
    xml.leaf(QStringLiteral("cbc:DocumentCurrencyCode"), d.currencyCode);
    writeSupplier(xml, d);
    writeCustomer(xml, d);

    xml.open(QStringLiteral("cac:TaxTotal"));
    amount(xml, QStringLiteral("cbc:TaxAmount"), d.totalVat);
    // A copy, because the document is const. A sale without VAT still gets one subtotal: a totalHt
    // of 50 gives taxable 50.00, tax 0.00, rate 0.00 and category E.
    std::vector<UblTaxSubtotal> subtotals = d.taxSubtotals;
    if (subtotals.empty())
        subtotals.push_back({0, d.totalHt, 0});
    for (const UblTaxSubtotal& subtotal : subtotals) {
        xml.open(QStringLiteral("cac:TaxSubtotal"));
        amount(xml, QStringLiteral("cbc:TaxableAmount"), subtotal.taxableAmount);
        amount(xml, QStringLiteral("cbc:TaxAmount"), subtotal.taxAmount);
        writeTaxCategory(xml, QStringLiteral("cac:TaxCategory"), subtotal.rate);
        xml.close();
    }
    xml.close();

    xml.open(QStringLiteral("cac:LegalMonetaryTotal"));
    amount(xml, QStringLiteral("cbc:LineExtensionAmount"), d.totalHt);
    amount(xml, QStringLiteral("cbc:TaxExclusiveAmount"), d.totalHt);
    amount(xml, QStringLiteral("cbc:TaxInclusiveAmount"), d.totalTtc);
    if (Money::isPositive(d.discountTotal))
        amount(xml, QStringLiteral("cbc:AllowanceTotalAmount"), d.discountTotal);
    amount(xml, QStringLiteral("cbc:PayableAmount"), d.totalTtc);
    xml.close();

    int position = 0;
    for (const UblInvoiceLine& line : d.lines) {
        xml.open(QStringLiteral("cac:InvoiceLine"));
        xml.leaf(QStringLiteral("cbc:ID"), QString::number(++position));
        xml.leaf(QStringLiteral("cbc:InvoicedQuantity"), _xmlQuantity(line.quantity), attribute(QStringLiteral("unitCode"), QStringLiteral("C62")));
        amount(xml, QStringLiteral("cbc:LineExtensionAmount"), line.lineExtensionAmount);
        xml.open(QStringLiteral("cac:Item"));
        xml.leaf(QStringLiteral("cbc:Name"), line.name);
        if (!line.sellersItemId.isEmpty()) {
            xml.open(QStringLiteral("cac:SellersItemIdentification"));
            xml.leaf(QStringLiteral("cbc:ID"), line.sellersItemId);
            xml.close();
        }
        writeTaxCategory(xml, QStringLiteral("cac:ClassifiedTaxCategory"), line.rate);
        xml.close();
        xml.open(QStringLiteral("cac:Price"));
        amount(xml, QStringLiteral("cbc:PriceAmount"), line.priceAmount);
        xml.close();
        xml.close();
    }
    xml.close();
    return xml.text();
}

QString MoroccanFiscalArchiveService::escapeXml(const QString& text)
{
    // XML 1.0 cannot hold control characters other than tab and line breaks, not even escaped:
    // one pasted into a label would make the whole invoice unreadable, so they are dropped.
    QString escaped;
    escaped.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // U+FFFE and U+FFFF are likewise outside the characters XML 1.0 allows.
        if ((u < 0x20 && u != '\t' && u != '\n' && u != '\r') || u == 0xFFFE || u == 0xFFFF)
            continue;
        escaped.append(c);
    }
    // The ampersand goes first: replaced later, it would also hit the entities just written, and a
    // less-than sign would read back as the text of its entity.
    escaped.replace(QLatin1Char('&'), QStringLiteral("&amp;"));
    escaped.replace(QLatin1Char('<'), QStringLiteral("&lt;"));
    escaped.replace(QLatin1Char('>'), QStringLiteral("&gt;"));
    escaped.replace(QLatin1Char('"'), QStringLiteral("&quot;"));
    escaped.replace(QLatin1Char('\''), QStringLiteral("&apos;"));
    return escaped;
}

QString MoroccanFiscalArchiveService::_xmlAmount(double value)
{
    // Schema decimals have no form for infinity or not-a-number, so these become 0.00. A value
    // such as -0.004 passes this test and is caught by the check on the text below.
    if (!std::isfinite(value) || std::fabs(value) < 0.00005)
        return QStringLiteral("0.00");
    const QString text = Rounding::fixedText(value, 2);
    // A tiny negative rounds to "-0.00", which a reader takes for a sign error.
    return text == QLatin1String("-0.00") ? QStringLiteral("0.00") : text;
}

QString MoroccanFiscalArchiveService::_xmlPercent(double rate)
{
    // Compared without fabs, so a negative rate is written 0.00 too.
    if (!std::isfinite(rate) || rate < 0.00005)
        return QStringLiteral("0.00");
    return Rounding::fixedText(rate, 2);
}

QString MoroccanFiscalArchiveService::_xmlQuantity(double quantity)
{
    if (!std::isfinite(quantity))
        return QStringLiteral("0");
    // Counts that are whole up to floating-point noise lose their decimals: 3.00004 gives 3. The
    // cast to an integer also keeps a minus sign off zero.
    const double whole = std::round(quantity);
    if (std::fabs(quantity - whole) < 0.0001)
        return QString::number(static_cast<qint64>(whole));
    QString text = Rounding::fixedText(quantity, 3);
    // The decimal point stops the loop, so zeros of the whole part survive: 9.9996 becomes 10.000,
    // then 10., then 10, while 2.500 ends as 2.5.
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return text;
}

QString MoroccanFiscalArchiveService::_resolveIsoCurrencyCode(const QString& currency)
{
    // Case and outer blanks do not matter, so dhs gives MAD. A code not listed below passes
    // through in capitals: eur gives EUR.
    const QString code = currency.trimmed().toUpper();
    if (code.isEmpty() || code == QLatin1String("DH") || code == QLatin1String("DHS") || code == QLatin1String("MAD"))
        return QStringLiteral("MAD");
    if (code == QStringLiteral("€"))
        return QStringLiteral("EUR");
    if (code == QLatin1String("$"))
        return QStringLiteral("USD");
    return code;
}

QString MoroccanFiscalArchiveService::saveXmlWithPicker(const QString& suggestedName, const QString& xml, QWidget* parent)
{
    const QString proposed = ExportFile::cleanSuggestedName(suggestedName, QStringLiteral("facture_ubl21.xml"), QStringLiteral(".xml"));
    const QString path = ExportFile::askSavePath(parent, QStringLiteral("Exporter la facture UBL 2.1 (XML)"), proposed, QStringLiteral("xml"));
    if (path.isEmpty())
        return QString();
    // The extension is settled before the question about replacing, because adding it can lead to
    // another file than the one picked in the dialog. Refusing counts as cancelling and returns an
    // empty text.
    const QString target = ExportFile::withExtension(path, QStringLiteral(".xml"));
    if (!ExportFile::confirmReplacing(parent, path, target))
        return QString();
    return writeXmlFile(target, xml);
}

QString MoroccanFiscalArchiveService::writeXmlFile(const QString& path, const QString& xml)
{
    // Applied here as well for a caller that skips the picker; the completed path is the one
    // returned.
    const QString target = ExportFile::withExtension(path, QStringLiteral(".xml"));
    ExportFile::writeAtomically(target, xml.toUtf8());
    return target;
}
