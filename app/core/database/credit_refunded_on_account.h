#pragma once

#include <QHash>
#include <QList>
#include <QString>

#include "models/sale_order.h"
#include "utils/money.h"

// A refund paid "to the customer's account" lowers the stored balance by its credit part but
// leaves the refunded ticket's own credit as it was: the ticket's open credit, read alone, would
// ask the customer for what the credit note already took off. The settlement, its dialog and the
// statement all net a ticket's open credit by this amount.
namespace CreditRefundedOnAccount {

// A refund of `ticketRef` is "AV-" + that reference, the later ones followed by "-R2", "-R3"...
inline bool isRefundOf(const QString& refundRef, const QString& ticketRef)
{
    const QString base = QStringLiteral("AV-") + ticketRef.trimmed();
    if (ticketRef.trimmed().isEmpty() || !refundRef.startsWith(base, Qt::CaseInsensitive))
        return false;
    const QStringView rest = QStringView(refundRef).mid(base.size());
    if (rest.isEmpty())
        return true;
    if (rest.size() < 3 || !rest.startsWith(u"-R", Qt::CaseInsensitive))
        return false;
    for (const QChar c : rest.mid(2))
        if (!c.isDigit())
            return false;
    return true;
}

// What the customer's credit notes (cancelled ones left out by the caller) took off his account
// against each of his tickets, keyed by the ticket's id.
inline QHash<QString, double> byTicket(const QList<SaleOrder>& customerTickets)
{
    QHash<QString, const SaleOrder*> byRef;
    for (const SaleOrder& ticket : customerTickets)
        if (!ticket.localRef.startsWith(QLatin1String("AV-"), Qt::CaseInsensitive))
            byRef.insert(ticket.localRef.trimmed().toUpper(), &ticket);
    QHash<QString, double> refunded;
    for (const SaleOrder& refund : customerTickets) {
        const QString ref = refund.localRef.trimmed().toUpper();
        if (!(refund.creditAmount < -Money::kTolerance) || !ref.startsWith(QLatin1String("AV-")))
            continue;
        // The ticket named exactly wins over one whose reference only reads as a later refund's.
        const SaleOrder* target = byRef.value(ref.mid(3));
        const qsizetype suffix = ref.lastIndexOf(QLatin1String("-R"));
        if (!target && suffix > 3 && isRefundOf(ref, ref.mid(3, suffix - 3)))
            target = byRef.value(ref.mid(3, suffix - 3));
        if (target && target->customerId == refund.customerId)
            refunded[target->id] += -refund.creditAmount;
    }
    return refunded;
}

} // namespace CreditRefundedOnAccount
