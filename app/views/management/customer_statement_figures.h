#pragma once

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

#include "models/customer.h"
#include "models/sale_order.h"

// The arithmetic of a customer's account statement, worked out again from the tickets at every
// load; nothing of it is stored.
namespace CustomerStatementFigures {

// A credit note: a negative total, or a reference starting with "AV-" in any case.
bool isCreditNote(const SaleOrder& sale);
// What is still owed on a credit or split sale, rounded to 2 decimals (0 for anything else),
// less what refunds to the customer's account took off it (`refundedOnAccount`).
double computeUnpaidCreditForSale(const SaleOrder& sale, double refundedOnAccount = 0);
// What a sale has been paid: its total less its unpaid credit, within [0, total].
double settledAmount(const SaleOrder& sale);

struct Figures {
    double grossInvoiced = 0;
    double refunds = 0; // positive
    double totalHt = 0;
    double totalVat = 0;
    double netTotal = 0;
    double settled = 0;
    double balanceDue = 0;
    int salesCount = 0;
    int creditNoteCount = 0;
    QHash<QString, double> refundedOnAccount; // by ticket id, as given to compute()
};
// `vatDisabled` answers whether VAT is off for a customer (its id and name); `refundedOnAccount`
// holds, by ticket id, what the customer's refunds to his account took off each ticket
// (CreditRefundedOnAccount::byTicket over all his tickets, whatever the period).
Figures compute(const QList<SaleOrder>& tickets, const Customer& customer, const QString& period,
                const std::function<bool(qint64, const QString&)>& vatDisabled,
                const QHash<QString, double>& refundedOnAccount = {});
// The running balance of each row, tickets newest first: the unpaid credit summed from the
// oldest up to that row.
QList<double> runningBalances(const QList<SaleOrder>& tickets, const QHash<QString, double>& refundedOnAccount = {});

struct Range {
    std::optional<QDateTime> start;
    std::optional<QDateTime> end;
};
// The keys "ALL", "TODAY", "THIS_MONTH", "LAST_30" and "CUSTOM", the last bounded by the
// days picked (whole days: the query widens them to their first and last instant).
Range periodRange(const QString& period, const QDateTime& now, const std::optional<QDate>& customStart = std::nullopt,
                  const std::optional<QDate>& customEnd = std::nullopt);
QString periodLabel(const QString& period, const QDateTime& now, const std::optional<QDate>& customStart = std::nullopt,
                    const std::optional<QDate>& customEnd = std::nullopt);

// The kind badge of a ledger row and its meaning: "AVOIR", the method text, "CARTE".
enum class BadgeTone { amber, red, blue, green };
QString badgeText(const SaleOrder& sale);
// `refundedOnAccount`: what refunds to the account took off the ticket, owed no longer.
BadgeTone badgeTone(const SaleOrder& sale, double refundedOnAccount = 0);
// "2× Coca, 1.5× Fromage" (or "N article(s)" without lines), with " · HT … · TVA …" when the
// VAT is at least 0.01.
QString linesSummary(const SaleOrder& sale);

} // namespace CustomerStatementFigures
