#include "core/services/moroccan_fiscal_archive_service.h"

#include <algorithm>
#include <cmath>

#include <QStringList>

#include "core/services/vat_breakdown.h"
#include "models/customer.h"
#include "models/sale_order.h"
#include "utils/rounding.h"

namespace {

// The ERP invoice reference when there is one, else the fiscal reference.
QString documentNumber(const SaleOrder& sale)
{
    const QString erp = sale.dolibarrInvoiceRef.value_or(QString()).trimmed();
    return erp.isEmpty() ? sale.localRef : erp;
}

qint64 centsOf(double amount)
{
    return std::llround(Rounding::cents(amount) * 100.0);
}

// Adds `cents` to the amount of the largest of `amounts` (none when empty).
void giveCents(std::vector<double*>& amounts, qint64 cents)
{
    if (amounts.empty() || cents == 0)
        return;
    double* largest = amounts.front();
    for (double* amount : amounts)
        if (std::fabs(*amount) > std::fabs(*largest))
            largest = amount;
    *largest = Rounding::cents(*largest + double(cents) / 100.0);
}

// The amounts as written, to the cent, adding up the way a tool that checks the invoice adds
// them: the lines of a rate to that rate's taxable amount, the rates' taxable amounts to the
// total without tax and their tax to the total VAT. Three lines of 8.3333 written 8.33 each
// would fall a cent short of the 25.00 of the ticket; the cents that rounding leaves go to the
// largest line, or rate. A ticket whose lines do not make its total (beyond their rounding) is
// written as it is.
void balanceRounding(MoroccanFiscalArchiveService::UblInvoiceDocument& d)
{
    double exactLines = 0;
    for (const auto& line : d.lines)
        exactLines += line.lineExtensionAmount;
    const double slack = 0.005 * double(d.lines.size() + d.taxSubtotals.size()) + 0.005;
    if (d.lines.empty() || std::fabs(exactLines - d.totalHt) > slack)
        return;
    for (auto& line : d.lines)
        line.lineExtensionAmount = Rounding::cents(line.lineExtensionAmount);

    if (d.taxSubtotals.empty()) {
        std::vector<double*> all;
        qint64 written = 0;
        for (auto& line : d.lines) {
            all.push_back(&line.lineExtensionAmount);
            written += centsOf(line.lineExtensionAmount);
        }
        giveCents(all, centsOf(d.totalHt) - written);
        return;
    }

    // Each rate's lines make its taxable amount.
    std::vector<std::vector<double*>> linesOfRate(d.taxSubtotals.size());
    for (auto& line : d.lines) {
        const QString key = VatBreakdown::formatVatRateLabel(line.rate);
        for (std::size_t g = 0; g < d.taxSubtotals.size(); ++g)
            if (VatBreakdown::formatVatRateLabel(d.taxSubtotals[g].rate) == key) {
                linesOfRate[g].push_back(&line.lineExtensionAmount);
                break;
            }
    }
    double exactTax = 0;
    std::vector<double*> taxable, tax;
    qint64 taxableWritten = 0, taxWritten = 0;
    for (std::size_t g = 0; g < d.taxSubtotals.size(); ++g) {
        auto& subtotal = d.taxSubtotals[g];
        exactTax += subtotal.taxAmount;
        subtotal.taxableAmount = Rounding::cents(subtotal.taxableAmount);
        subtotal.taxAmount = Rounding::cents(subtotal.taxAmount);
        qint64 written = 0;
        for (const double* amount : linesOfRate[g])
            written += centsOf(*amount);
        giveCents(linesOfRate[g], centsOf(subtotal.taxableAmount) - written);
        taxable.push_back(&subtotal.taxableAmount);
        tax.push_back(&subtotal.taxAmount);
        taxableWritten += centsOf(subtotal.taxableAmount);
        taxWritten += centsOf(subtotal.taxAmount);
    }
    // The rates to the totals: the largest rate and its largest line take the cents left.
    const qint64 taxableLeft = centsOf(d.totalHt) - taxableWritten;
    if (taxableLeft != 0) {
        std::size_t largest = 0;
        for (std::size_t g = 0; g < d.taxSubtotals.size(); ++g)
            if (std::fabs(d.taxSubtotals[g].taxableAmount) > std::fabs(d.taxSubtotals[largest].taxableAmount))
                largest = g;
        d.taxSubtotals[largest].taxableAmount = Rounding::cents(d.taxSubtotals[largest].taxableAmount + double(taxableLeft) / 100.0);
        giveCents(linesOfRate[largest], taxableLeft);
    }
    if (std::fabs(exactTax - d.totalVat) <= slack)
        giveCents(tax, centsOf(d.totalVat) - taxWritten);
}

} // namespace

MoroccanFiscalArchiveService::UblInvoiceDocument
MoroccanFiscalArchiveService::_ublDocument(const SaleOrder& sale, const Customer* customer, const CompanySettings& company)
{
    UblInvoiceDocument d;
    d.invoiceNumber = documentNumber(sale);
    d.issuedAt = sale.createdAt.toLocalTime();
    d.isRefund = sale.isRefund();
    d.currencyCode = _resolveIsoCurrencyCode(company.currency);

    const QString companyName = company.companyName.trimmed();
    d.sellerName = companyName.isEmpty() ? QStringLiteral("KAVRI POS") : companyName;
    d.sellerStreet = company.companyAddress.trimmed();
    d.sellerIce = company.companyIce.trimmed();
    d.sellerIf = company.companyIf.trimmed();
    d.sellerRc = company.companyRc.trimmed();
    d.sellerPatente = company.companyPatente.trimmed();

    const QString recordName = customer ? customer->name.trimmed() : QString();
    d.buyerName = recordName.isEmpty() ? sale.customerName : recordName;
    if (customer) {
        d.buyerIce = customer->ice.value_or(QString()).trimmed();
        QStringList street;
        for (const auto& part : {customer->address, customer->town}) {
            const QString text = part.value_or(QString()).trimmed();
            if (!text.isEmpty())
                street << text;
        }
        d.buyerStreet = street.join(QStringLiteral(", "));
    }

    d.totalHt = sale.totalHt;
    d.totalVat = sale.totalVat;
    d.totalTtc = sale.totalTtc;
    d.discountTotal = sale.discountTotal;
    for (const VatBreakdownLine& line : VatBreakdown::computeOrderVatBreakdown(sale))
        d.taxSubtotals.push_back({line.rate, line.ht, line.vat});

    // A credit note's lines are negative like its totals; the unit price stays positive.
    const double sign = sale.refundsLinesAsSold() ? -1.0 : 1.0;
    for (const CartItem& item : sale.items) {
        UblInvoiceLine line;
        line.quantity = sign * item.quantity;
        line.lineExtensionAmount = sign * item.totalHt();
        line.name = item.product.label;
        line.sellersItemId = item.product.ref.trimmed();
        line.rate = std::max(0.0, item.effectiveVatRate());
        if (std::fabs(item.quantity) <= 0.0001)
            line.priceAmount = line.rate > 0 ? item.unitPriceDiscountedTtc() / (1.0 + line.rate / 100.0) : item.unitPriceDiscountedTtc();
        d.lines.push_back(line);
    }
    balanceRounding(d);
    for (std::size_t i = 0; i < d.lines.size(); ++i) {
        UblInvoiceLine& line = d.lines[i];
        if (std::fabs(line.quantity) > 0.0001)
            line.priceAmount = line.lineExtensionAmount / line.quantity;
    }
    return d;
}

QString MoroccanFiscalArchiveService::buildUbl21InvoiceXml(const SaleOrder& sale, const Customer* customer, const CompanySettings& company)
{
    return writeUbl21InvoiceXml(_ublDocument(sale, customer, company));
}
