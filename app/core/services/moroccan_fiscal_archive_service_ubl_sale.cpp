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

// The line amounts as written, to the cent, adding up to the invoice's total without tax: a
// tool that checks the invoice adds the written lines, and three lines of 8.3333 written 8.33
// each would fall a cent short of the 25.00 of the ticket. The cents that rounding leaves go to
// the largest line. Lines that differ from the total by more than their rounding (a ticket
// whose lines do not make its total) are written as they are.
void spreadLineRounding(std::vector<MoroccanFiscalArchiveService::UblInvoiceLine>& lines, double totalHt)
{
    if (lines.empty())
        return;
    double exact = 0;
    qint64 written = 0;
    std::size_t largest = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        exact += lines[i].lineExtensionAmount;
        lines[i].lineExtensionAmount = Rounding::cents(lines[i].lineExtensionAmount);
        written += std::llround(lines[i].lineExtensionAmount * 100.0);
        if (std::fabs(lines[i].lineExtensionAmount) > std::fabs(lines[largest].lineExtensionAmount))
            largest = i;
    }
    const qint64 total = std::llround(Rounding::cents(totalHt) * 100.0);
    if (std::fabs(exact - totalHt) > 0.005 * double(lines.size()) + 0.005 || written == total)
        return;
    lines[largest].lineExtensionAmount = Rounding::cents(lines[largest].lineExtensionAmount + double(total - written) / 100.0);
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
    spreadLineRounding(d.lines, d.totalHt);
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
