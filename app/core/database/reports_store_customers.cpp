/*
 * Sums up, for each customer, the tickets that are not cancelled: sales, refunds, net amounts, and
 * what was paid or left on credit. The customers are loaded first and indexed by id and by name,
 * then a single pass over the sales adds each ticket to the customer it matches. splitTotal
 * divides a sale into its paid and credit parts, and the final loop deducts credit refunds and
 * builds the result maps in the order the customers were loaded.
 */
#include "core/database/reports_store.h"

#include "core/database/pos_database.h"
#include "core/database/people_store.h"

#include <QHash>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

struct CustomerFigures {
    qint64 id = 0;
    QString name;
    double outstanding = 0;
    qint64 salesCount = 0, refundsCount = 0;
    double gross = 0, refunds = 0, netTtc = 0, netHt = 0, netVat = 0, paid = 0, localCredit = 0, syncedCredit = 0,
           pendingCredit = 0, creditRefunds = 0;
    QString lastSaleAt;
    bool hasSale = false;
};

// Limits a value to 0..ceiling. A negative ceiling is raised to 0 first, because std::clamp
// requires that its upper bound is not below the lower one.
double clampedTo(double value, double ceiling)
{
    return std::clamp(value, 0.0, std::max(0.0, ceiling));
}

// Paid and credit parts of a sale ticket. `tendered` is what the seven tenders (cash, card,
// meal voucher, cheque, transfer, mobile payment, store voucher) hold: a meal voucher topped up
// in cash, or a credit settled later by cheque, is paid as much as cash and card are.
std::pair<double, double> splitTotal(double total, const QString& method, double credit, double tendered,
    double amountPaid, double changeGiven)
{
    // A recorded credit amount wins over the payment method. For a total of 100, a credit of 30
    // gives 70 paid and 30 credit, and a credit of 120 is cut to 100 with nothing paid.
    if (credit > 0.001) {
        const double creditPart = clampedTo(credit, total);
        return { clampedTo(total - creditPart, total), creditPart };
    }
    // A credit sale with no recorded credit amount: the tenders tell what was paid, or else the
    // amount paid less the change. A total of 100 with no tenders and 40 paid gives 40 and 60.
    if (method == QLatin1String("credit")) {
        const double paid = clampedTo(tendered > 0.001 ? tendered : amountPaid - changeGiven, total);
        return { paid, clampedTo(total - paid, total) };
    }
    if (method == QLatin1String("split")) {
        const double paid = tendered;
        // A shortfall of up to about a cent counts as fully paid, so rounding leaves no tiny debt;
        // 80 tendered on 100 gives 80 paid and 20 credit.
        if (paid + 0.01 >= total)
            return { clampedTo(total, total), 0.0 };
        const double paidPart = clampedTo(paid, total);
        return { paidPart, clampedTo(total - paidPart, total) };
    }
    return { clampedTo(total, total), 0.0 };
}

} // namespace

QList<std::pair<qint64, QVariantMap>> ReportsStore::getCustomersFinancialSummary()
{
    const ConnectionLease lease = _db.reader();
    SqliteConnection& handle = *lease;
    Transaction snapshot(handle, Transaction::Mode::Deferred);

    std::vector<CustomerFigures> customers;
    // Both indexes hold positions in `customers`, which stay valid while the vector grows.
    QHash<qint64, int> byId;
    QHash<QString, int> byName;
    for (const Customer& customer : _db.people().getCustomers()) {
        CustomerFigures f;
        f.id = customer.id;
        f.name = customer.name;
        f.outstanding = customer.outstandingBalance;
        byId.insert(customer.id, int(customers.size()));
        byName.insert(customer.name.trimmed().toLower(), int(customers.size())); // the later in name order wins
        customers.push_back(f);
    }

    // One streamed read of every ticket, newest first.
    Statement st = handle.prepare(QStringLiteral(
        "SELECT created_at, customer_id, customer_name, total_ht, total_vat, total_ttc, payment_method, amount_paid, change_given, "
        "cash_amount, card_amount, credit_amount, sync_status, COALESCE(meal_voucher_amount, 0) + COALESCE(check_amount, 0) "
        "+ COALESCE(transfer_amount, 0) + COALESCE(mobile_pay_amount, 0) + COALESCE(voucher_amount, 0) FROM sales "
        "WHERE COALESCE(cancelled_at, '') = '' "
        "ORDER BY created_at DESC"));
    while (st.step()) {
        // The id is tried first. The name serves when the id matches no customer, trimmed and
        // lowered like the keys of byName; a ticket that matches neither is left out.
        auto found = byId.constFind(st.integer(1));
        int index = found != byId.constEnd() ? *found : -1;
        if (index < 0) {
            const QString name = st.text(2).trimmed();
            if (!name.isEmpty())
                index = byName.value(name.toLower(), -1);
        }
        if (index < 0)
            continue;
        CustomerFigures& f = customers[index];
        // The rows come newest first, so the first one met for a customer carries the latest date.
        if (!f.hasSale) {
            f.hasSale = true;
            f.lastSaleAt = st.text(0);
        }
        const double total = st.real(5);
        const QString method = st.isNull(6) ? QStringLiteral("cash") : st.text(6).toLower();
        // Added before the refund test on purpose: a refund has a negative total and so lowers the
        // net figures by itself.
        f.netTtc += total;
        f.netHt += st.real(3);
        f.netVat += st.real(4);
        // A refund stops here and never reaches the paid and credit split. A total of exactly 0
        // counts as a sale.
        if (total < 0) {
            ++f.refundsCount;
            f.refunds += std::fabs(total);
            if (method == QLatin1String("credit"))
                f.creditRefunds += std::fabs(total);
            continue;
        }
        ++f.salesCount;
        f.gross += total;
        // Column 13 is the sum of the five tenders other than cash (9) and card (10), so changing
        // the SELECT list means changing these numbers too.
        const auto [paid, credit]
            = splitTotal(total, method, st.real(11), st.real(9) + st.real(10) + st.real(13), st.real(7), st.real(8));
        f.paid += paid;
        f.localCredit += credit;
        // A missing sync status counts as pending, so the synced and pending parts together equal
        // the credit before refunds.
        const bool synced = !st.isNull(12) && st.text(12) == QLatin1String("synced");
        (synced ? f.syncedCredit : f.pendingCredit) += credit;
    }
    snapshot.commit();

    QList<std::pair<qint64, QVariantMap>> result;
    for (const CustomerFigures& f : customers) {
        // Credit refunds reduce the debt but never below 0: 50 on credit and 80 refunded gives 0.
        // The synced and pending parts are reported without this deduction.
        const double localCredit = std::max(0.0, f.localCredit - f.creditRefunds);
        QVariantMap m;
        m.insert(QStringLiteral("customer_id"), f.id);
        m.insert(QStringLiteral("customer_name"), f.name);
        m.insert(QStringLiteral("sales_count"), f.salesCount);
        m.insert(QStringLiteral("refunds_count"), f.refundsCount);
        m.insert(QStringLiteral("gross_ttc"), f.gross);
        m.insert(QStringLiteral("refunds_ttc"), f.refunds);
        m.insert(QStringLiteral("net_ttc"), f.netTtc);
        m.insert(QStringLiteral("net_ht"), f.netHt);
        m.insert(QStringLiteral("net_vat"), f.netVat);
        m.insert(QStringLiteral("paid_ttc"), f.paid);
        m.insert(QStringLiteral("local_credit"), localCredit);
        m.insert(QStringLiteral("synced_local_credit"), f.syncedCredit);
        m.insert(QStringLiteral("pending_local_credit"), f.pendingCredit);
        // The larger of the two debts, not their sum: 40 from the tickets and 25 on the customer
        // record give 40. A negative balance on record counts as 0.
        m.insert(QStringLiteral("credit_balance"), std::max(localCredit, std::max(0.0, f.outstanding)));
        m.insert(QStringLiteral("last_sale_at"), f.hasSale ? QVariant(f.lastSaleAt) : QVariant());
        result.append({ f.id, m });
    }
    return result;
}
