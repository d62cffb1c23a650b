#include "core/services/moroccan_fiscal_archive_service.h"

#include <algorithm>
#include <cmath>

#include <QStringList>

#include "core/services/vat_breakdown.h"
#include "models/customer.h"
#include "models/sale_order.h"

namespace {

// The ERP invoice reference when there is one, else the fiscal reference.
QString documentNumber(const SaleOrder& sale)
{
    const QString erp = sale.dolibarrInvoiceRef.value_or(QString()).trimmed();
    return erp.isEmpty() ? sale.localRef : erp;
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
        if (std::fabs(item.quantity) > 0.0001)
            line.priceAmount = item.totalHt() / item.quantity;
        else if (line.rate > 0)
            line.priceAmount = item.unitPriceDiscountedTtc() / (1.0 + line.rate / 100.0);
        else
            line.priceAmount = item.unitPriceDiscountedTtc();
        d.lines.push_back(line);
    }
    return d;
}

QString MoroccanFiscalArchiveService::buildUbl21InvoiceXml(const SaleOrder& sale, const Customer* customer, const CompanySettings& company)
{
    return writeUbl21InvoiceXml(_ublDocument(sale, customer, company));
}
