// The fiscal archive exports over the stored sales: what the backup panel exports and checks.

#include "core/services/moroccan_fiscal_archive_service.h"

#include "core/database/pos_database.h"
#include "core/database/people_store.h"
#include "core/database/sales_store.h"
#include "core/database/fiscal_store.h"
#include "models/customer.h"
#include "models/sale_order.h"

FiscalHashChain::Report MoroccanFiscalArchiveService::verifyIntegrity()
{
    return verifyIntegrity(PosDatabase::instance());
}

FiscalHashChain::Report MoroccanFiscalArchiveService::verifyIntegrity(PosDatabase& database)
{
    return database.fiscal().verifyFiscalHashChain();
}

// Entries are numbered in list order, so the newest sale with an amount takes number 1 and older
// ones follow.
std::optional<QString> MoroccanFiscalArchiveService::buildCncFecCsv(PosDatabase& database, const QString& currency)
{
    // A cancelled ticket books nothing, as if it had never been sold.
    const QList<SaleOrder> history = database.sales().getRecentStandingSales(5000);
    // An empty history gives no value instead of a journal holding just its header; sales that all
    // have a zero amount still give that header.
    if (history.isEmpty())
        return std::nullopt;
    return buildCncFecCsv(std::vector<SaleOrder>(history.begin(), history.end()), currency);
}

std::optional<MoroccanFiscalArchiveService::LatestUblInvoice>
MoroccanFiscalArchiveService::buildLatestUbl21Invoice(PosDatabase& database, const CompanySettings& company)
{
    const QList<SaleOrder> latest = database.sales().getRecentStandingSales(1);
    if (latest.isEmpty())
        return std::nullopt;
    // A reference into `latest`, which has to stay alive until the invoice is built.
    const SaleOrder& sale = latest.first();
    const std::optional<Customer> customer = database.people().getCustomerById(sale.customerId);
    const QString erpRef = sale.dolibarrInvoiceRef.value_or(QString()).trimmed();
    LatestUblInvoice invoice;
    invoice.xml = buildUbl21InvoiceXml(sale, customer ? &*customer : nullptr, company);
    // Same choice as the invoice number inside the XML: a reference of blanks counts as absent
    // after trimming, and the sale's localRef takes its place.
    invoice.suggestedFileName = QStringLiteral("facture_ubl21_") + (erpRef.isEmpty() ? sale.localRef : erpRef) + QStringLiteral(".xml");
    return invoice;
}
