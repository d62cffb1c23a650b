// Customer credit settlement. The payment is spread over the customer's credit tickets, oldest
// first, in columns outside the fiscal digest (credit and tender amounts); payment_method, which
// the digest covers, is never rewritten, and each applied part is journalled in its own row.

#include "core/database/sales_store.h"

#include "core/database/pos_database.h"

#include <QDateTime>

#include "core/database/audit_log_options.h"
#include "core/database/credit_refunded_on_account.h"
#include "core/database/row_sql.h"
#include "core/database/sales_not_cancelled.h"
#include "utils/iso_date_time.h"
#include "utils/json_text.h"
#include "utils/money.h"
#include "utils/rounding.h"

namespace {

struct TenderColumns {
    const char* tender;
    const char* saleColumn;
    const char* shiftColumn;
};

const TenderColumns kTenders[] = {
    { "cash", "cash_amount", "total_cash_sales" },
    { "card", "card_amount", "total_card_sales" },
    { "check", "check_amount", "total_check_sales" },
    { "transfer", "transfer_amount", "total_transfer_sales" },
    { "mobilePay", "mobile_pay_amount", "total_mobile_pay_sales" },
    { "voucher", "voucher_amount", "total_voucher_sales" },
    { "mealVoucher", "meal_voucher_amount", "total_meal_voucher_sales" },
};

const TenderColumns& columnsOf(const QString& tender)
{
    for (const TenderColumns& columns : kTenders)
        if (tender == QLatin1String(columns.tender))
            return columns;
    return kTenders[0];
}

void queueCreditPayment(SqliteConnection& txn, qint64 customerId, const QVariant& saleId, const QVariant& invoiceId, double amount,
    const QString& tender, const QString& reference, const QString& localId)
{
    const QString now = IsoDateTime::nowText();
    JsonText::OrderedObject payload;
    payload.append({ QStringLiteral("customer_id"), customerId });
    payload.append({ QStringLiteral("sale_id"), saleId });
    payload.append({ QStringLiteral("dolibarr_invoice_id"), invoiceId });
    payload.append({ QStringLiteral("amount"), amount });
    payload.append({ QStringLiteral("method"), tender });
    payload.append({ QStringLiteral("payment_method"), tender });
    payload.append({ QStringLiteral("comment"), reference });
    payload.append({ QStringLiteral("reference"), reference });
    payload.append({ QStringLiteral("created_at"), now });
    txn.execute(QStringLiteral("INSERT INTO sync_queue (entity_type, action, local_id, payload, created_at, status) VALUES ('credit_payment', 'create', ?, ?, ?, 'pending')"),
        { localId, QString::fromUtf8(JsonText::write(QVariant::fromValue(payload))), now });
}

// The ticket's amount in the sales column of a settlement tender.
double tenderOf(const SaleOrder& sale, const QString& tender)
{
    if (tender == QLatin1String("card"))
        return sale.cardAmount;
    if (tender == QLatin1String("check"))
        return sale.checkAmount;
    if (tender == QLatin1String("transfer"))
        return sale.transferAmount;
    if (tender == QLatin1String("mobilePay"))
        return sale.mobilePayAmount;
    if (tender == QLatin1String("voucher"))
        return sale.voucherAmount;
    if (tender == QLatin1String("mealVoucher"))
        return sale.mealVoucherAmount;
    return sale.cashAmount;
}

QString customerLocalId(qint64 customerId)
{
    return QStringLiteral("CUST-%1-%2").arg(customerId).arg(QDateTime::currentMSecsSinceEpoch());
}

} // namespace

QString SalesStore::normalizeSettlementTender(const QString& method)
{
    const QString m = method.trimmed().toLower();
    const auto in = [&m](std::initializer_list<const char*> words) {
        for (const char* word : words)
            if (m == QString::fromUtf8(word))
                return true;
        return false;
    };
    if (in({ "card", "cb", "carte", "tpe" }))
        return QStringLiteral("card");
    if (in({ "check", "cheque", "chèque", "chq" }))
        return QStringLiteral("check");
    if (in({ "transfer", "virement", "vir" }))
        return QStringLiteral("transfer");
    if (in({ "mobilepay", "mobile_pay", "mobile" }))
        return QStringLiteral("mobilePay");
    if (in({ "voucher", "avoir", "avo" }))
        return QStringLiteral("voucher");
    if (in({ "mealvoucher", "meal_voucher", "ticket_resto" }))
        return QStringLiteral("mealVoucher");
    return QStringLiteral("cash");
}

void SalesStore::settleCustomerCredit(qint64 customerId, double amount, PaymentMethodType method, const QString& reference, bool allSynced,
    const QSet<qint64>& syncedInvoiceIds, const QString& operatorName, const QString& operatorRole)
{
    if (!(amount > 0))
        return;
    const QString tender = normalizeSettlementTender(enumName(method));
    const TenderColumns& columns = columnsOf(tender);
    const ConnectionLease lease = _db.writer();
    SqliteConnection& handle = *lease;
    _db._createProductionTablesIfNotExists(handle);
    Transaction transaction(handle);

    // What the journal says once the payment is stored: each ticket settled, and the rest the
    // tickets did not take, under the operator and the station who took the money.
    struct JournalEntry {
        QString entityId, entityType;
        double amount;
        QString details;
    };
    QList<JournalEntry> journal;
    double remaining = amount;
    QStringList tendered;
    for (const TenderColumns& columns : kTenders)
        tendered << QStringLiteral("COALESCE(%1, 0)").arg(QLatin1String(columns.saleColumn));
    const QList<QVariantMap> tickets = handle.query(
        QStringLiteral("SELECT id, credit_amount, total_ttc, amount_paid, %2 AS tendered, payment_method, sync_status, dolibarr_invoice_id, local_ref "
                       "FROM sales WHERE customer_id = ? AND (credit_amount > 0 OR payment_method = 'credit')%1 ORDER BY created_at ASC")
            .arg(QLatin1String(kNotCancelled), tendered.join(QLatin1String(" + "))),
        { customerId });
    // What refunds to the account already took off each ticket: the stored balance went down by
    // it, so the ticket is not paid it a second time.
    QList<SaleOrder> account;
    for (const QVariantMap& ticket : tickets) {
        SaleOrder sale;
        sale.id = ticket.value(QStringLiteral("id")).toString();
        sale.localRef = ticket.value(QStringLiteral("local_ref")).toString();
        sale.customerId = customerId;
        account.append(sale);
    }
    for (const QVariantMap& refund : handle.query(QStringLiteral("SELECT id, local_ref, credit_amount FROM sales WHERE customer_id = ? AND credit_amount < 0 "
                                                                 "AND UPPER(local_ref) LIKE 'AV-%'")
                                                      + QLatin1String(kNotCancelled),
             { customerId })) {
        SaleOrder sale;
        sale.id = refund.value(QStringLiteral("id")).toString();
        sale.localRef = refund.value(QStringLiteral("local_ref")).toString();
        sale.customerId = customerId;
        sale.creditAmount = refund.value(QStringLiteral("credit_amount")).toDouble();
        account.append(sale);
    }
    const QHash<QString, double> refundedOnAccount = CreditRefundedOnAccount::byTicket(account);
    for (const QVariantMap& ticket : tickets) {
        if (!(remaining > 0.001))
            break;
        // The rule the settlement dialog shows: a ticket on account stored without its credit
        // part (a file from before that column) owes what its paid amount leaves, or its whole
        // total when that amount is the total, until its tenders cover it. Reading the paid
        // amount alone passed the latter by while the list still showed it owed.
        const double total = ticket.value(QStringLiteral("total_ttc")).toDouble();
        const double storedCredit = ticket.value(QStringLiteral("credit_amount")).toDouble();
        const double tenderedBefore = ticket.value(QStringLiteral("tendered")).toDouble();
        const double paidBefore = ticket.value(QStringLiteral("amount_paid")).toDouble();
        const double open = SaleOrder::settlementOpenCreditOf(total,
            ticket.value(QStringLiteral("payment_method")).toString().compare(QLatin1String("credit"), Qt::CaseInsensitive) == 0,
            storedCredit, tenderedBefore, paidBefore);
        const QString saleId = ticket.value(QStringLiteral("id")).toString();
        // The ticket keeps its credit part as sold less what was paid on it, the refund's share
        // staying apart in the credit note, as every reading of the account counts it.
        const double owed = open - refundedOnAccount.value(saleId);
        if (owed <= 0.001)
            continue;
        const double applied = std::min(remaining, owed);
        // Such a ticket's part paid before lives in its paid amount alone, and a ticket on
        // account counts as paid off only once its tenders cover its total: that part joins the
        // tender at its first settlement, or the paid-off ticket would read as owed in full.
        const double paidOnlyBefore = !Money::isPositive(storedCredit) && Money::isPositive(open) && open < total - Money::kTolerance
                && Money::isPositive(paidBefore - tenderedBefore)
            ? paidBefore - tenderedBefore
            : 0.0;
        handle.execute(QStringLiteral("UPDATE sales SET credit_amount = ?, amount_paid = COALESCE(amount_paid, 0) + ?, %1 = COALESCE(%1, 0) + ? WHERE id = ?")
                           .arg(QString::fromLatin1(columns.saleColumn)),
            { std::max(0.0, open - applied), applied, applied + paidOnlyBefore, saleId });
        journal.append({ saleId, QStringLiteral("sale"), applied,
            QStringLiteral("Règlement crédit %1 (%2) %3").arg(ticket.value(QStringLiteral("local_ref")).toString(), tender, reference) });
        const QString status = ticket.value(QStringLiteral("sync_status")).toString();
        const qint64 invoice = ticket.value(QStringLiteral("dolibarr_invoice_id")).toLongLong();
        if ((status.isEmpty() ? QStringLiteral("pending") : status) == QLatin1String("synced") && !allSynced
            && (invoice <= 0 || !syncedInvoiceIds.contains(invoice)))
            queueCreditPayment(handle, customerId, saleId, invoice > 0 ? QVariant(invoice) : QVariant(), applied, tender, reference,
                saleId.isEmpty() ? customerLocalId(customerId) : saleId);
        remaining -= applied;
    }
    if (Money::isPositive(remaining) && !allSynced)
        queueCreditPayment(handle, customerId, QVariant(), QVariant(), remaining, tender, reference, customerLocalId(customerId));
    if (Money::isPositive(remaining))
        journal.append({ QString::number(customerId), QStringLiteral("customer"), Rounding::cents(remaining),
            QStringLiteral("Règlement crédit sans ticket (%1) %2").arg(tender, reference) });
    if (customerId > 0 && Money::isPositive(amount))
        handle.execute(QStringLiteral("UPDATE customers SET outstanding_balance = MAX(0.0, COALESCE(outstanding_balance, 0.0) - ?) WHERE id = ?"),
            { amount, customerId });
    // The payment is taken at this station's own drawer, never booked on another's copy.
    const QVariant shiftId = handle.scalar(
        QStringLiteral("SELECT id FROM shifts WHERE status = 'open' AND COALESCE(is_remote, 0) = 0 ORDER BY start_time DESC LIMIT 1"));
    if (shiftId.isValid())
        handle.execute(QStringLiteral("UPDATE shifts SET %1 = COALESCE(%1, 0) + ? WHERE id = ?").arg(QString::fromLatin1(columns.shiftColumn)),
            { amount, shiftId });
    transaction.commit();
    if (shiftId.isValid())
        _db.notifyShiftUpdated();
    const QString who = operatorName.trimmed().isEmpty() ? QStringLiteral("Caisse") : operatorName.trimmed();
    for (const JournalEntry& entry : std::as_const(journal)) {
        AuditLogOptions options;
        options.amount = entry.amount;
        options.entityId = entry.entityId;
        options.entityType = entry.entityType;
        options.userRole = operatorRole.trimmed().isEmpty() ? QStringLiteral("cashier") : operatorRole.trimmed();
        _db.recordAudit(QStringLiteral("credit_payment"), entry.details, who, options);
    }
}

void SalesStore::_queueSettlementsSincePushInTxn(SqliteConnection& txn, const SaleOrder& pushed, qint64 invoiceId)
{
    QStringList columns;
    for (const TenderColumns& tender : kTenders)
        columns << QString::fromLatin1(tender.saleColumn);
    // A ticket cancelled meanwhile is not marked synced, and its settlements went with it.
    const QList<QVariantMap> rows
        = txn.query(QStringLiteral("SELECT customer_id, local_ref, %1 FROM sales WHERE id = ?").arg(columns.join(u", ")) + QLatin1String(kNotCancelled),
            { pushed.id });
    if (rows.isEmpty())
        return;
    const QVariantMap& row = rows.first();
    const qint64 customerId = row.value(QStringLiteral("customer_id")).toLongLong();
    const QString reference = QStringLiteral("Règlement crédit ") + row.value(QStringLiteral("local_ref")).toString();
    for (const TenderColumns& tender : kTenders) {
        const QString name = QString::fromLatin1(tender.tender);
        const double added = row.value(QString::fromLatin1(tender.saleColumn)).toDouble() - tenderOf(pushed, name);
        if (Money::isPositive(added))
            queueCreditPayment(txn, customerId, pushed.id, invoiceId > 0 ? QVariant(invoiceId) : QVariant(), Rounding::cents(added), name,
                reference, pushed.id);
    }
}
