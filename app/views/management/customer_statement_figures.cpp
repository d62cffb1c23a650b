/*
 * Works out a customer's statement from the tickets it is given and stores nothing. isCreditNote()
 * decides first which side a ticket falls on, and computeUnpaidCreditForSale() is the one rule for
 * debt: the totals, the running balances and the badge colours rest on it, so a change there moves
 * them together. The period functions turn a key into query bounds and a title, with the current
 * time passed in by the caller.
 */
#include "views/management/customer_statement_figures.h"

#include <algorithm>
#include <cmath>

#include "config/app_theme.h"
#include "utils/money.h"
#include "utils/rounding.h"

namespace CustomerStatementFigures {

// Either sign is enough: "av-12" with a positive total is a credit note, while a zero total
// without the prefix is a sale.
bool isCreditNote(const SaleOrder& sale)
{
    return sale.totalTtc < 0 || sale.localRef.toUpper().startsWith(QLatin1String("AV-"));
}

double computeUnpaidCreditForSale(const SaleOrder& sale, double refundedOnAccount)
{
    const double total = sale.totalTtc;
    // Written as a negated comparison so that a total that is not a number leaves here too.
    if (!(total > Money::kTolerance))
        return 0;
    if (sale.localRef.toUpper().startsWith(QLatin1String("AV-")))
        return 0;
    if (sale.paymentMethod != PaymentMethodType::credit && sale.paymentMethod != PaymentMethodType::split)
        return 0;
    double unpaid = 0;
    // A recorded credit amount wins over the payments: 20 on a total of 50 leaves 20 owed, and 60
    // is cut to 50.
    if (sale.creditAmount > Money::kTolerance) {
        unpaid = std::clamp(sale.creditAmount, 0.0, total);
    } else {
        // Without one, the debt is what the payments leave: 30 in cash on 50 gives 20. Overpayment
        // is cut to the total, so it never makes a negative debt.
        const double paid = std::clamp(sale.cashAmount + sale.cardAmount + sale.mealVoucherAmount + sale.checkAmount
                                           + sale.transferAmount + sale.mobilePayAmount + sale.voucherAmount,
                                       0.0, total);
        unpaid = std::clamp(total - paid, 0.0, total);
        // A remainder of a cent or less counts as paid.
        if (!(unpaid > 0.01))
            return 0;
    }
    // What a refund to the account took off is no longer owed; the credit note shows it.
    unpaid = std::max(0.0, unpaid - std::max(0.0, refundedOnAccount));
    return Rounding::fixedText(unpaid, 2).toDouble();
}

double settledAmount(const SaleOrder& sale)
{
    if (isCreditNote(sale))
        return 0;
    // The refund to the account is left out on purpose of the sum: it is no payment. On a total of
    // 50 with 20 on credit and 5 refunded, 30 is settled and compute() shows 15 due.
    return std::clamp(sale.totalTtc - computeUnpaidCreditForSale(sale), 0.0, std::max(0.0, sale.totalTtc));
}

Figures compute(const QList<SaleOrder>& tickets, const Customer& customer, const QString& period,
                const std::function<bool(qint64, const QString&)>& vatDisabled, const QHash<QString, double>& refundedOnAccount)
{
    Figures f;
    f.refundedOnAccount = refundedOnAccount;
    for (const SaleOrder& sale : tickets) {
        double ht = sale.totalHt;
        double vat = sale.totalVat;
        // Without VAT the whole total counts as HT, so HT plus VAT still makes the total. The
        // absolute value lets the negative VAT of a credit note through.
        if (std::abs(sale.totalVat) < Money::kTolerance) {
            ht = sale.totalTtc;
            vat = 0;
        } else if (vatDisabled) {
            // The ticket's own customer is asked about first; the statement's customer fills in
            // for a missing id or name.
            const qint64 id = sale.customerId >= 1 ? sale.customerId : customer.id;
            const QString name = !sale.customerName.isEmpty() ? sale.customerName : customer.name;
            if (vatDisabled(id, name)) {
                ht = sale.totalTtc;
                vat = 0;
            }
        }
        // Summed with its sign, so a negative credit note lowers the net, whereas refunds below
        // adds its absolute value.
        f.netTotal += sale.totalTtc;
        f.totalHt += ht;
        f.totalVat += vat;
        if (isCreditNote(sale)) {
            ++f.creditNoteCount;
            f.refunds += std::abs(sale.totalTtc);
        } else {
            ++f.salesCount;
            f.grossInvoiced += sale.totalTtc;
            f.settled += settledAmount(sale);
            // A ticket absent from the hash gives 0, meaning nothing was refunded.
            f.balanceDue += computeUnpaidCreditForSale(sale, refundedOnAccount.value(sale.id));
        }
    }
    // Only the whole history can be compared with the customer's stored balance, and the larger
    // wins: tickets owing 40 against a balance of 55 give 55, against 30 they stay at 40.
    // runningBalances() does not apply this, so the newest row can show less.
    if (period == u"ALL" && customer.outstandingBalance > f.balanceDue)
        f.balanceDue = customer.outstandingBalance;
    return f;
}

QList<double> runningBalances(const QList<SaleOrder>& tickets, const QHash<QString, double>& refundedOnAccount)
{
    QList<double> balances(tickets.size(), 0);
    double sum = 0;
    // Walks from the last, oldest row up: unpaid amounts of 10, 0 and 20, newest first, give 30,
    // 20 and 20. A credit note row repeats the balance beneath it. The index is signed, so an
    // empty list ends the loop at once.
    for (qsizetype i = tickets.size() - 1; i >= 0; --i) {
        if (!isCreditNote(tickets.at(i)))
            sum += computeUnpaidCreditForSale(tickets.at(i), refundedOnAccount.value(tickets.at(i).id));
        balances[i] = sum;
    }
    return balances;
}

Range periodRange(const QString& period, const QDateTime& now, const std::optional<QDate>& customStart,
                  const std::optional<QDate>& customEnd)
{
    if (period == u"CUSTOM") {
        Range range;
        // A day not given leaves its side of the range open.
        if (customStart)
            range.start = QDateTime(*customStart, QTime(0, 0));
        if (customEnd)
            range.end = QDateTime(*customEnd, QTime(0, 0));
        return range;
    }
    if (period == u"TODAY")
        return {QDateTime(now.date(), QTime(0, 0)), now};
    if (period == u"THIS_MONTH")
        return {QDateTime(QDate(now.date().year(), now.date().month(), 1), QTime(0, 0)), now};
    // 2592000 seconds are 30 times 86400, counted back from this very moment and not from
    // midnight: on 31 January at 14:00 the range starts on 1 January at 14:00.
    if (period == u"LAST_30")
        return {now.addSecs(-2592000), now};
    // "ALL" and any unknown key have no bounds; periodLabel() names them as the whole history
    // likewise.
    return {};
}

QString periodLabel(const QString& period, const QDateTime& now, const std::optional<QDate>& customStart,
                    const std::optional<QDate>& customEnd)
{
    if (period == u"CUSTOM") {
        if (!customStart || !customEnd)
            return QStringLiteral("Période personnalisée");
        const QString format = QStringLiteral("dd/MM/yyyy");
        return QStringLiteral("Du ") + customStart->toString(format) + QStringLiteral(" au ") + customEnd->toString(format);
    }
    if (period == u"TODAY")
        return QStringLiteral("Aujourd'hui (") + now.toString(QStringLiteral("dd/MM/yyyy")) + u')';
    if (period == u"THIS_MONTH")
        return QStringLiteral("Ce mois (") + now.toString(QStringLiteral("MM/yyyy")) + u')';
    if (period == u"LAST_30")
        return QStringLiteral("30 derniers jours");
    return QStringLiteral("Tout l'historique");
}

QString badgeText(const SaleOrder& sale)
{
    // Tested before the payment method, so a refund made by card reads "AVOIR" and not "CARTE".
    if (isCreditNote(sale))
        return QStringLiteral("AVOIR");
    switch (sale.paymentMethod) {
    case PaymentMethodType::credit:
        return QStringLiteral("CRÉDIT");
    case PaymentMethodType::card:
        return QStringLiteral("CARTE");
    case PaymentMethodType::split:
        return QStringLiteral("MIXTE");
    default:
        return paymentMethodLabel(sale.paymentMethod).toUpper();
    }
}

BadgeTone badgeTone(const SaleOrder& sale, double refundedOnAccount)
{
    if (isCreditNote(sale))
        return BadgeTone::amber;
    // A credit sale of 20 is red until refunds to the account take off all 20, then it turns
    // green.
    if (computeUnpaidCreditForSale(sale, refundedOnAccount) > 0.01)
        return BadgeTone::red;
    if (sale.paymentMethod == PaymentMethodType::card)
        return BadgeTone::blue;
    return BadgeTone::green;
}

QString linesSummary(const SaleOrder& sale)
{
    QStringList parts;
    for (const CartItem& line : sale.items) {
        const double q = line.quantity;
        // A whole quantity prints without decimals; 15 significant digits hide binary noise, so
        // 0.1 + 0.2 reads 0.3.
        const QString quantity = q == std::round(q) ? QString::number(qint64(std::round(q))) : QString::number(q, 'g', 15);
        parts << quantity + QStringLiteral("× ") + line.product.label;
    }
    QString text = sale.items.isEmpty() ? QStringLiteral("%1 article(s)").arg(sale.items.size()) : parts.join(QStringLiteral(", "));
    // These are the ticket's own amounts; the customer's VAT setting, which compute() asks about,
    // plays no part here.
    if (std::abs(sale.totalVat) >= 0.01)
        text += QStringLiteral(" · HT ") + AppTheme::formatCurrency(sale.totalHt) + QStringLiteral(" · TVA ")
            + AppTheme::formatCurrency(sale.totalVat);
    return text;
}

} // namespace CustomerStatementFigures
