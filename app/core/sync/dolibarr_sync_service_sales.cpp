// The sales push: every pending ticket becomes one validated ERP invoice (or credit note) with
// its lines, stock movements and payments. Each step first looks at what the ERP already holds
// for the ticket (markers in the invoice's private note, payments by number, movements by
// label), so a push cut at any point and run again never sends anything twice.

#include "core/sync/dolibarr_sync_service.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QUrl>

#include <algorithm>
#include <cmath>

#include "core/database/pos_database.h"
#include "core/database/sales_store.h"
#include "core/database/sync_queue_store.h"
#include "core/database/stock_store.h"
#include "core/database/people_store.h"
#include "core/database/catalog_store.h"
#include "models/record_reading.h"
#include "utils/log.h"
#include "utils/money.h"
#include "utils/rounding.h"

using namespace RecordReading;

namespace {

// Ids from this value up belong to records created offline that the ERP has not numbered yet. They
// must not reach the ERP as its own ids: resolveErpProductId looks up an id only below this bound,
// and _pushOneSale tries to exchange a temporary customer id before it builds the invoice.
constexpr qint64 kTemp = DolibarrSyncService::kFirstTempId;

QByteArray compact(const QJsonObject& object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

QString encoded(const QString& text)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

// An integer from a number or from its text ("12", "12.0" read as 12); 0 otherwise.
qint64 intOf(const QVariant& value)
{
    if (isAbsent(value))
        return 0;
    if (isNumber(value))
        return qint64(value.toDouble());
    bool ok = false;
    const QString text = value.toString().trimmed();
    // Whole text is parsed as an integer first, so a long id keeps all its digits; passing through
    // a double would round those beyond 2^53. The double serves only for forms such as "12.0", or
    // "12.7", which gives 12.
    const qint64 whole = text.toLongLong(&ok);
    if (ok)
        return whole;
    const double real = text.toDouble(&ok);
    return ok && std::isfinite(real) ? qint64(real) : 0;
}

// A body that is not a JSON object gives an empty map. Fields read from it are then absent, so a
// malformed answer behaves like a record without the wanted value.
QVariantMap objectOf(const DolibarrHttpReply& reply)
{
    const QJsonDocument document = QJsonDocument::fromJson(reply.body);
    return document.isObject() ? document.object().toVariantMap() : QVariantMap();
}

// No value means "the answer was not a list", which differs from an empty list, "the ERP holds
// none". The payment and invoice searches rely on that difference: the first postpones the ticket,
// the second lets it be created or paid.
std::optional<QJsonArray> listOf(const DolibarrHttpReply& reply)
{
    const QJsonDocument document = QJsonDocument::fromJson(reply.body);
    if (!document.isArray())
        return std::nullopt;
    return document.array();
}

QString textOf(const QVariantMap& map, const char* key)
{
    const QVariant value = map.value(QLatin1String(key));
    return isAbsent(value) ? QString() : value.toString();
}

// The tenders that can pay part of a ticket, in the order used throughout. It decides the order of
// the payment legs, and so which leg comes last and closes the invoice, and which tenders give up
// the tip after the cash. Split and credit are missing because they describe a whole ticket, not
// money received.
const QList<PaymentMethodType>& tenderOrder()
{
    static const QList<PaymentMethodType> order = {PaymentMethodType::cash, PaymentMethodType::card, PaymentMethodType::mealVoucher,
        PaymentMethodType::check, PaymentMethodType::transfer, PaymentMethodType::mobilePay, PaymentMethodType::voucher};
    return order;
}

// A ticket whose payments reach its invoice tender by tender: a split payment, or a ticket on
// account that settlements paid into before it was sent. That one stays "credit" (the method is
// under the fiscal digest), and no queued settlement carries those payments to the invoice.
bool paidByTenders(const SaleOrder& sale)
{
    return sale.paymentMethod == PaymentMethodType::split
        || (sale.paymentMethod == PaymentMethodType::credit && sale.totalTtc > 0 && Money::isPositive(sale.tenderedAmount()));
}

// The amount received by one tender, before any tip is taken off. Split and credit give 0; the
// part left on account is in sale.creditAmount, which callers add themselves when they need it.
double tenderAmount(const SaleOrder& sale, PaymentMethodType method)
{
    switch (method) {
    case PaymentMethodType::cash:
        return sale.cashAmount;
    case PaymentMethodType::card:
        return sale.cardAmount;
    case PaymentMethodType::mealVoucher:
        return sale.mealVoucherAmount;
    case PaymentMethodType::check:
        return sale.checkAmount;
    case PaymentMethodType::transfer:
        return sale.transferAmount;
    case PaymentMethodType::mobilePay:
        return sale.mobilePayAmount;
    case PaymentMethodType::voucher:
        return sale.voucherAmount;
    case PaymentMethodType::split:
    case PaymentMethodType::credit:
        return 0;
    }
    return 0;
}

// What a tender paid of the invoice. At the till the tenders took the tip beside the ticket, and
// the invoice is the ticket's lines alone: the tip comes off the cash part first (the one that
// gave the change), then off the others in order, so that the parts do not pay beyond the
// invoice. A tablet's tenders hold the ticket alone, the tip kept beside them: nothing comes off.
double invoicedTenderAmount(const SaleOrder& sale, PaymentMethodType method)
{
    const double own = tenderAmount(sale, method);
    // The part put on account counts as covering the ticket, otherwise the tip would be hidden by
    // it. For a ticket of 30.00 with 10.00 on account and 22.00 in cash, the sum is 32.00 and the
    // 2.00 beyond the ticket shows up as tip.
    double tendered = std::max(0.0, sale.creditAmount);
    for (PaymentMethodType tender : tenderOrder())
        tendered += std::max(0.0, tenderAmount(sale, tender));
    // Only what the tenders took beyond the ticket is removed, and at most the tip. A ticket of
    // 20.00 with a tip of 2.00 and cash of 22.00 gives an excess of 2.00, so 20.00 goes to the
    // invoice. With cash of 20.00 and the tip kept apart, the excess is 0 and the cash stays
    // whole.
    double tip = Money::isPositive(sale.tipAmount) ? std::min(sale.tipAmount, std::max(0.0, Rounding::cents(tendered - sale.totalTtc))) : 0.0;
    if (tip <= Money::kTolerance)
        return own;
    QList<PaymentMethodType> order{PaymentMethodType::cash};
    for (PaymentMethodType tender : tenderOrder())
        if (tender != PaymentMethodType::cash)
            order.append(tender);
    for (PaymentMethodType tender : order) {
        // Each tender gives what it can before the next is asked. For a ticket of 30.00 with a tip
        // of 5.00, cash of 3.00 and card of 32.00, the cash gives 3.00 and pays nothing of the
        // invoice, then the card gives the remaining 2.00 and pays 30.00.
        const double taken = std::min(tip, std::max(0.0, tenderAmount(sale, tender)));
        if (tender == method)
            return Rounding::cents(own - taken);
        tip -= taken;
        if (tip <= Money::kTolerance)
            break;
    }
    return own;
}

// The payment codes that detectAlreadyPaidLegs compares with those read from the ERP. Some tenders
// share one: mobile pay has the card's code, and meal vouchers have the check's. The code alone
// therefore does not identify a tender, which is why the amount is compared as well.
QString erpCodeOf(PaymentMethodType method)
{
    switch (method) {
    case PaymentMethodType::cash:
        return QStringLiteral("LIQ");
    case PaymentMethodType::card:
    case PaymentMethodType::mobilePay:
        return QStringLiteral("CB");
    case PaymentMethodType::split:
        return QStringLiteral("MIXED");
    case PaymentMethodType::credit:
        return QStringLiteral("CREDIT");
    case PaymentMethodType::mealVoucher:
    case PaymentMethodType::check:
        return QStringLiteral("CHQ");
    case PaymentMethodType::transfer:
        return QStringLiteral("VIR");
    case PaymentMethodType::voucher:
        return QStringLiteral("AVO");
    }
    return QString();
}

// What follows the number must end it: a bar, a line break or the end of the note. Without that,
// ticket "T-12" would be found in a note that names "T-123". The " | " written between the parts
// of note_private when the invoice is created is what this pattern expects.
bool refMatches(const QString& note, const QString& localRef)
{
    const QRegularExpression pattern(QStringLiteral("Kavri POS Ref:\\s*") + QRegularExpression::escape(localRef)
        + QStringLiteral("(?:\\s*\\||\\s*$|\\r|\\n)"));
    return pattern.match(note).hasMatch();
}

// Recognises the name of an anonymous counter customer. Two words are accepted anywhere in the
// name, the other two names only as a whole. An empty name gives false, so callers must decide
// themselves what a missing name means, as buildInvoiceLines does.
bool isPassagerName(const QString& name)
{
    const QString folded = name.trimmed().toLower();
    if (folded.isEmpty())
        return false;
    return folded.contains(QStringLiteral("passager")) || folded.contains(QStringLiteral("comptoir")) || folded == u"client standard"
        || folded == u"client anonyme";
}

} // namespace

// ----- matching --------------------------------------------------------------------------------

bool DolibarrSyncService::_matchesIdempotentSaleInvoice(const QVariantMap& invoice, const SaleOrder& sale, bool queriedByUuid)
{
    const QString note = textOf(invoice, "note_private").trimmed();
    const QString refExt = textOf(invoice, "ref_ext").trimmed();
    const QString id = sale.id.trimmed();
    // The id must stand whole: "u-12" is not the ticket of a note that names "u-123".
    if (!id.isEmpty()
        && QRegularExpression(QStringLiteral("Kavri POS UUID: ") + QRegularExpression::escape(id) + QStringLiteral("(?![0-9A-Za-z_-])")).match(note).hasMatch())
        return true;
    // A note naming another ticket's id is that ticket's invoice, whatever number it bears: a new
    // install, or a till set up again, numbers its tickets from 1 in the same ERP.
    if (!id.isEmpty() && note.contains(QLatin1String("Kavri POS UUID: ")))
        return false;
    // Reached when the note names no ticket id, or when the ticket has none. A note that exists
    // then decides alone, and ref_ext is not consulted to overrule it.
    if (!note.isEmpty())
        return refMatches(note, sale.localRef);
    if (!refExt.isEmpty())
        return refExt == sale.localRef;
    // The record shows neither marker, so only the query speaks for it. A hit on the unique id is
    // accepted; a hit on the number is not, because numbers can repeat between installs.
    return queriedByUuid;
}

// Looser than _matchesIdempotentSaleInvoice: only the ticket number is compared, in ref_ext or in
// the note. It serves to find the invoice a credit note refers to, where just the original's
// number is known and not its id.
bool DolibarrSyncService::_matchesExactLocalRefOnInvoice(const QVariantMap& invoice, const QString& localRef)
{
    const QString refExt = textOf(invoice, "ref_ext").trimmed();
    if (!refExt.isEmpty() && refExt == localRef)
        return true;
    const QString note = textOf(invoice, "note_private").trimmed();
    if (note.isEmpty())
        return false;
    return refMatches(note, localRef);
}

// ----- payment vocabulary ------------------------------------------------------------------------

QString DolibarrSyncService::paymentNumForMethod(const SaleOrder& sale, PaymentMethodType method)
{
    const QString ref = sale.localRef;
    const QString auth = sale.tpeAuthNumber.value_or(QString()).trimmed();
    switch (method) {
    case PaymentMethodType::cash:
        return QStringLiteral("POS-") + ref + QStringLiteral("-ESP");
    case PaymentMethodType::card:
        // The terminal's authorisation number, when there is one, takes the place of the built
        // number. Detection calls this same method, so it compares like with like.
        return auth.isEmpty() ? QStringLiteral("POS-") + ref + QStringLiteral("-CB") : auth;
    case PaymentMethodType::split:
    case PaymentMethodType::credit:
        return auth.isEmpty() ? ref : auth;
    case PaymentMethodType::mealVoucher:
        return QStringLiteral("POS-") + ref + QStringLiteral("-TR");
    case PaymentMethodType::check:
        return QStringLiteral("POS-") + ref + QStringLiteral("-CHQ");
    case PaymentMethodType::transfer:
        return QStringLiteral("POS-") + ref + QStringLiteral("-VIR");
    case PaymentMethodType::mobilePay:
        return QStringLiteral("POS-") + ref + QStringLiteral("-MOB");
    case PaymentMethodType::voucher:
        return QStringLiteral("POS-") + ref + QStringLiteral("-AVO");
    }
    return ref;
}

// Comment for a ticket paid by a single method. It ends with the ticket number in parentheses, and
// detectAlreadyPaidLegs searches a payment's note for exactly that "(number)", so the parentheses
// are part of the marker and not decoration.
QString DolibarrSyncService::_singleCommentForMethod(const SaleOrder& sale, PaymentMethodType method)
{
    const QString ref = QStringLiteral(" (") + sale.localRef + u')';
    switch (method) {
    case PaymentMethodType::cash:
    case PaymentMethodType::split:
    case PaymentMethodType::credit:
        return QStringLiteral("Vente Caisse Kavri POS") + ref;
    case PaymentMethodType::card:
        return QStringLiteral("Vente Carte Kavri POS") + ref;
    case PaymentMethodType::mealVoucher:
        return QStringLiteral("Vente Ticket Resto Kavri POS") + ref;
    case PaymentMethodType::check:
        return QStringLiteral("Vente Chèque Kavri POS") + ref;
    case PaymentMethodType::transfer:
        return QStringLiteral("Vente Virement Kavri POS") + ref;
    case PaymentMethodType::mobilePay:
        return QStringLiteral("Vente Mobile Pay Kavri POS") + ref;
    case PaymentMethodType::voucher:
        return QStringLiteral("Vente Bon d'Avoir Kavri POS") + ref;
    }
    return ref;
}

// Comment for one part of a payment made with several tenders. The text differs by tender, so when
// a payment comes back without a known number, detectAlreadyPaidLegs can still tell from its note
// which part it was. Rewording a label would make payments recorded under the old wording
// unrecognisable by this means.
QString DolibarrSyncService::_splitCommentForMethod(const SaleOrder& sale, PaymentMethodType method)
{
    const QString ref = QStringLiteral(" (") + sale.localRef + u')';
    switch (method) {
    case PaymentMethodType::cash:
        return QStringLiteral("Part Espèces") + ref;
    case PaymentMethodType::card:
        return QStringLiteral("Part Carte") + ref;
    case PaymentMethodType::split:
    case PaymentMethodType::credit:
        return QStringLiteral("Part Paiement") + ref;
    case PaymentMethodType::mealVoucher:
        return QStringLiteral("Part Ticket Resto") + ref;
    case PaymentMethodType::check:
        return QStringLiteral("Part Chèque") + ref;
    case PaymentMethodType::transfer:
        return QStringLiteral("Part Virement") + ref;
    case PaymentMethodType::mobilePay:
        return QStringLiteral("Part Mobile Pay") + ref;
    case PaymentMethodType::voucher:
        return QStringLiteral("Part Bon d'Avoir") + ref;
    }
    return ref;
}

// Chooses the bank account that receives a tender. Cash and card each stand in for the other when
// one is not set, and the tenders with an account of their own fall back on one of those two. With
// a card account 3, no cash account and no check account, all methods resolve to 3. A result of 0
// or less means that no account is configured, which registerInvoicePayments reports before it
// sends anything.
qint64 DolibarrSyncService::resolveAccountIdForMethod(PaymentMethodType method, qint64 cardAccountId, qint64 cashAccountId, const ErpLinkSettings& link)
{
    const qint64 cashFirst = cashAccountId > 0 ? cashAccountId : cardAccountId;
    const qint64 cardFirst = cardAccountId > 0 ? cardAccountId : cashAccountId;
    switch (method) {
    case PaymentMethodType::cash:
    case PaymentMethodType::split:
    case PaymentMethodType::credit:
    case PaymentMethodType::mealVoucher:
        return cashFirst;
    case PaymentMethodType::card:
        return cardFirst;
    case PaymentMethodType::check:
        return link.checkAccountId > 0 ? link.checkAccountId : cardFirst;
    case PaymentMethodType::transfer:
        return link.transferAccountId > 0 ? link.transferAccountId : cardFirst;
    case PaymentMethodType::mobilePay:
        return link.mobileAccountId > 0 ? link.mobileAccountId : cardFirst;
    case PaymentMethodType::voucher:
        return link.voucherAccountId > 0 ? link.voucherAccountId : cashFirst;
    }
    return cashFirst;
}

// Gives the ERP's payment mode id. For checks, transfers, mobile pay and vouchers a configured id
// wins over the built-in one; the others are fixed. Detection compares the same ids with the codes
// read back, so a changed setting also changes which earlier payments can be recognised by code.
qint64 DolibarrSyncService::resolvePaymentModeId(PaymentMethodType method, const ErpLinkSettings& link)
{
    switch (method) {
    case PaymentMethodType::cash:
    case PaymentMethodType::split:
    case PaymentMethodType::credit:
        return 4;
    case PaymentMethodType::card:
        return 6;
    case PaymentMethodType::mealVoucher:
        return 7;
    case PaymentMethodType::check:
        return link.checkPaymentId > 0 ? link.checkPaymentId : 7;
    case PaymentMethodType::transfer:
        return link.transferPaymentId > 0 ? link.transferPaymentId : 2;
    case PaymentMethodType::mobilePay:
        return link.mobilePaymentId > 0 ? link.mobilePaymentId : 6;
    case PaymentMethodType::voucher:
        return link.voucherPaymentId > 0 ? link.voucherPaymentId : 7;
    }
    return 4;
}

// Reads the payments an invoice already has and returns the tenders they cover, as integer values
// of PaymentMethodType, with a flag saying whether the ticket is paid in full. Each payment is
// tried by number, then by comment, then by code and amount, from the surest sign to the weakest.
// buildDolibarrPaymentLegsForSale leaves out what is found here, which is what keeps a resumed
// push from paying twice.
std::pair<QSet<int>, bool> DolibarrSyncService::detectAlreadyPaidLegs(const SaleOrder& sale, const QJsonArray& payments, const ErpLinkSettings& link)
{
    QSet<int> paid;
    bool fullyPaid = false;
    const bool split = paidByTenders(sale);
    const QString ownNumber = paymentNumForMethod(sale, sale.paymentMethod);
    const QString auth = sale.tpeAuthNumber.value_or(QString()).trimmed();
    const QString authRef = auth.isEmpty() ? sale.localRef : auth;
    double sum = 0;
    for (const QJsonValue& value : payments) {
        if (!value.isObject())
            continue;
        const QVariantMap entry = value.toObject().toVariantMap();
        // The first present key wins. The number, the note and the code can each come under
        // several names, and the rest of the loop should not depend on which one the answer used.
        const auto first = [&entry](std::initializer_list<const char*> keys) {
            for (const char* key : keys)
                if (!isAbsent(entry.value(QLatin1String(key))))
                    return entry.value(QLatin1String(key)).toString();
            return QString();
        };
        const QString number = first({"num", "num_payment"}).trimmed();
        const QString note = first({"note", "comment", "label"});
        const QString code = first({"type", "code", "payment_code"}).toUpper();
        // The sign is dropped because the amounts it is compared with are positive, even for a
        // refund. An amount that cannot be read counts as 0, so it adds nothing to the sum.
        const double amount = std::abs(decimalMarkReal(entry.value(QStringLiteral("amount"), QStringLiteral("0"))).value_or(0));
        bool marked = false;
        if (!number.isEmpty()) {
            for (PaymentMethodType method : tenderOrder())
                if (paymentNumForMethod(sale, method) == number) {
                    paid.insert(int(method));
                    marked = true;
                    break;
                }
        }
        if (!marked) {
            for (PaymentMethodType method : tenderOrder())
                if (note.contains(_splitCommentForMethod(sale, method))) {
                    paid.insert(int(method));
                    marked = true;
                    break;
                }
        }
        // The last resort, for a payment that bears none of this till's marks. Both the code and
        // the amount, to the cent, must agree. With 10.00 by card and 5.00 by mobile pay, a "CB"
        // payment of 5.00 is not the card's part but the mobile one's.
        if (!marked) {
            for (PaymentMethodType method : tenderOrder()) {
                const double expected = invoicedTenderAmount(sale, method);
                // A tender already matched is passed over, so two payments with the same code and
                // amount are given to two different tenders instead of both to the first.
                if (expected <= 0 || paid.contains(int(method)))
                    continue;
                bool codeMatches = code == erpCodeOf(method) || code == QString::number(resolvePaymentModeId(method, link));
                if (method == PaymentMethodType::mobilePay)
                    codeMatches = codeMatches || code == u"MOB" || code == u"CB";
                if (method == PaymentMethodType::voucher)
                    codeMatches = codeMatches || code == u"AVO" || code == u"CHQ";
                if (codeMatches && std::abs(expected - amount) < 0.01) {
                    paid.insert(int(method));
                    break;
                }
            }
        }
        // For a ticket paid by one method, a single recognised payment settles it whatever its
        // amount, since that method's leg is sent without one. A ticket paid by tenders does not
        // take this path: one of its parts says nothing of the others.
        if (!split && ((!number.isEmpty() && (number == ownNumber || number == authRef)) || note.contains(u'(' + sale.localRef + u')')))
            fullyPaid = true;
        sum += amount;
    }
    double target = 0;
    // The target leaves out what stays on account and any tip, as invoicedTenderAmount does. The
    // sum is of what was paid and must be held against what the tenders owe, not against the whole
    // ticket.
    if (split) {
        for (PaymentMethodType method : tenderOrder())
            target += invoicedTenderAmount(sale, method);
    } else {
        target = std::abs(sale.totalTtc);
    }
    // Once the sum reaches the target within a cent, the ticket is paid even if some payments were
    // not recognised one by one, for instance when they were entered by hand in the ERP. All
    // tenders are marked, so no leg is built.
    if (target > 0 && sum >= target - 0.01) {
        for (PaymentMethodType method : tenderOrder())
            paid.insert(int(method));
        fullyPaid = true;
    }
    return {paid, fullyPaid};
}

// Turns what remains to be paid into the list of payments to post. A refund or a single method
// gives at most one leg, a ticket paid by tenders one leg for each tender not yet in the ERP, and
// a ticket wholly on account none. Legs without a bank account are left out here;
// registerInvoicePayments has stopped before this point when one was missing.
QList<DolibarrSyncService::DolibarrPaymentLeg> DolibarrSyncService::buildDolibarrPaymentLegsForSale(const QSet<int>& paidMethods,
    qint64 cardAccountId, qint64 cashAccountId, bool isRefund, const SaleOrder& sale, bool alreadyPaidInFull, const ErpLinkSettings& link)
{
    QList<DolibarrPaymentLeg> legs;
    const PaymentMethodType method = sale.paymentMethod;
    if (method == PaymentMethodType::credit && !paidByTenders(sale))
        return legs;
    // A refund is one leg for the whole amount, whatever the tenders were, and this is tested
    // before paidByTenders so that a split refund does not fall into the tender loop. The amount
    // is sent as a positive figure.
    if (isRefund) {
        if (alreadyPaidInFull)
            return legs;
        DolibarrPaymentLeg leg;
        leg.method = method;
        leg.paymentId = resolvePaymentModeId(method, link);
        leg.accountId = resolveAccountIdForMethod(method, cardAccountId, cashAccountId, link);
        leg.amount = std::abs(sale.totalTtc);
        leg.numPayment = paymentNumForMethod(sale, method);
        leg.comment = QStringLiteral("Remboursement Avoir POS (") + sale.localRef + u')';
        leg.closePaid = QStringLiteral("yes");
        leg.sendAmount = true;
        if (leg.accountId > 0)
            legs.append(leg);
        return legs;
    }
    if (paidByTenders(sale)) {
        for (PaymentMethodType tender : tenderOrder()) {
            const double amount = invoicedTenderAmount(sale, tender);
            const qint64 account = resolveAccountIdForMethod(tender, cardAccountId, cashAccountId, link);
            // Three reasons to build no leg: nothing was paid with this tender once the tip is
            // off, the ERP already has it, or it has no account. After an interrupted push that
            // recorded only the cash, the card's part is the one leg built.
            if (amount <= 0.0001 || paidMethods.contains(int(tender)) || account <= 0)
                continue;
            DolibarrPaymentLeg leg;
            leg.method = tender;
            leg.paymentId = resolvePaymentModeId(tender, link);
            leg.accountId = account;
            leg.amount = amount;
            leg.numPayment = paymentNumForMethod(sale, tender);
            leg.comment = _splitCommentForMethod(sale, tender);
            leg.sendAmount = true;
            legs.append(leg);
        }
        // The last leg closes the invoice unless part of it stays owed on the account.
        const bool owed = sale.creditAmount > 0
            || SaleOrder::openCreditOf(sale.totalTtc, sale.paymentMethod == PaymentMethodType::credit, 0, sale.tenderedAmount()) > 0;
        // Set in a second pass because the last leg is only known once the list is complete. With
        // cash and card and nothing owed, cash gets "no" and card "yes"; with a part owed, both
        // get "no" and the invoice stays open.
        for (qsizetype i = 0; i < legs.size(); ++i)
            legs[i].closePaid = owed ? QStringLiteral("no") : (i == legs.size() - 1 ? QStringLiteral("yes") : QStringLiteral("no"));
        return legs;
    }
    if (alreadyPaidInFull)
        return legs;
    DolibarrPaymentLeg leg;
    leg.method = method;
    leg.paymentId = resolvePaymentModeId(method, link);
    leg.accountId = resolveAccountIdForMethod(method, cardAccountId, cashAccountId, link);
    leg.amount = std::abs(sale.totalTtc);
    leg.numPayment = paymentNumForMethod(sale, method);
    leg.comment = _singleCommentForMethod(sale, method);
    leg.closePaid = sale.creditAmount > 0 ? QStringLiteral("no") : QStringLiteral("yes");
    // The amount is kept on the leg but not posted, so the request to the ERP names only the
    // payment mode and the account. This is why registerInvoicePayments tests sendAmount before it
    // chooses the path and fills in the body.
    leg.sendAmount = false;
    if (leg.accountId > 0)
        legs.append(leg);
    return legs;
}

// Records the ticket's missing payments on its validated invoice. No value means success;
// otherwise the text is the reason, which _pushOneSale stores on the ticket. Legs go one at a time
// and those recorded before a failure stay in the ERP, where the next push reads them and sends
// only the rest.
std::optional<QString> DolibarrSyncService::registerInvoicePayments(const SaleOrder& sale, qint64 invoiceId, bool isRefund, bool foundBySearch,
    const SalesPushRun& run)
{
    const ErpLinkSettings& link = run.link;
    // The cash account of the till that made the sale comes before this station's own, because a
    // ticket may be pushed by a station other than the one whose drawer took the money.
    const qint64 cashAccount = sale.originCashAccountId.value_or(0) > 0 ? *sale.originCashAccountId : link.cashAccountId;
    const qint64 cardAccount = link.cardAccountId;
    try {
        QSet<int> paid;
        bool fullyPaid = false;
        // Payments that could not be read are not payments that are not there: the legs already
        // in the ERP would be paid a second time. Only "none" (404) reads as none.
        const QString unreadPayments = QStringLiteral("Paiements de la facture Dolibarr illisibles : envoi reporté.");
        // Only an invoice found by search can already have payments. One created a moment ago by
        // this push has none, so the read is spared.
        if (foundBySearch) {
            const DolibarrHttpReply reply = _get(run.base + QStringLiteral("/invoices/%1/payments").arg(invoiceId), run.headers, 5000);
            if (reply.status == 200) {
                const std::optional<QJsonArray> list = listOf(reply);
                if (!list)
                    return unreadPayments;
                std::tie(paid, fullyPaid) = detectAlreadyPaidLegs(sale, *list, link);
            } else if (reply.status != 404) {
                return unreadPayments;
            }
        }
        // A tender without a bank account would leave the invoice unpaid while the ticket reads
        // as sent: the ticket waits, with the reason, until the account is chosen.
        const auto missingAccount = [&]() -> std::optional<PaymentMethodType> {
            if (sale.paymentMethod == PaymentMethodType::credit && !paidByTenders(sale))
                return std::nullopt;
            // All tenders are checked before the first leg is sent. Finding the missing account
            // halfway would leave the invoice partly paid. Tenders already recorded in the ERP
            // need no account any more and are not asked for one.
            if (paidByTenders(sale) && !isRefund) {
                for (PaymentMethodType tender : tenderOrder())
                    if (tenderAmount(sale, tender) > 0.0001 && !paid.contains(int(tender))
                        && resolveAccountIdForMethod(tender, cardAccount, cashAccount, link) <= 0)
                        return tender;
                return std::nullopt;
            }
            if (!fullyPaid && std::abs(sale.totalTtc) > 0.0001 && resolveAccountIdForMethod(sale.paymentMethod, cardAccount, cashAccount, link) <= 0)
                return sale.paymentMethod;
            return std::nullopt;
        }();
        if (missingAccount)
            return QStringLiteral("compte bancaire Dolibarr non configuré pour le paiement « %1 » (Paramètres > Synchronisation).")
                .arg(paymentMethodLabel(*missingAccount));
        const QList<DolibarrPaymentLeg> legs = buildDolibarrPaymentLegsForSale(paid, cardAccount, cashAccount, isRefund, sale, fullyPaid, link);
        const qint64 datepaye = sale.createdAt.toMSecsSinceEpoch() / 1000;
        // An answer that did not come back says nothing of what the ERP did: before the leg is
        // sent by the other path, the invoice's payments tell whether it already stands.
        // Unread, it is not known, and the leg waits for the next push.
        const auto legAlreadyRecorded = [&](const QString& number) -> std::optional<bool> {
            // Answers yes, no, or unknown. A 404 or a readable list without the number is a no. An
            // exception, another status or a body that is not a list is unknown, and the caller
            // then postpones the ticket instead of risking a second payment.
            try {
                const DolibarrHttpReply reply = _get(run.base + QStringLiteral("/invoices/%1/payments").arg(invoiceId), run.headers, 5000);
                if (reply.status == 404)
                    return false;
                if (reply.status == 200)
                    if (const std::optional<QJsonArray> list = listOf(reply)) {
                        for (const QJsonValue& value : *list) {
                            const QVariantMap entry = value.toObject().toVariantMap();
                            const QString num = (isAbsent(entry.value(QStringLiteral("num"))) ? textOf(entry, "num_payment") : textOf(entry, "num")).trimmed();
                            if (num == number)
                                return true;
                        }
                        return false;
                    }
            } catch (const std::exception& error) {
                kWarning("DolibarrSyncService") << "Invoice payments unread:" << error.what();
            }
            return std::nullopt;
        };
        for (const DolibarrPaymentLeg& leg : legs) {
            const bool sendAmount = leg.sendAmount;
            const double amount = leg.amount;
            const QString number = leg.numPayment.isEmpty() ? sale.localRef : leg.numPayment;
            DolibarrHttpReply reply;
            bool sent = false;
            // A part smaller than the ticket goes to the path that takes an amount for each
            // invoice: for invoice 57 and a part of 10.00, "amounts" is {"57": 10}. A part equal
            // to the whole ticket, or a leg without an amount, goes straight to the plain payment
            // path below.
            if (sendAmount && amount > 0 && amount < std::abs(sale.totalTtc)) {
                QJsonObject body{{QStringLiteral("datepaye"), datepaye}, {QStringLiteral("paymentid"), leg.paymentId},
                    {QStringLiteral("closepaidinvoices"), leg.closePaid}, {QStringLiteral("accountid"), leg.accountId},
                    {QStringLiteral("amounts"), QJsonObject{{QString::number(invoiceId), amount}}}, {QStringLiteral("num_payment"), number},
                    {QStringLiteral("comment"), leg.comment}};
                reply = _post(run.base + QStringLiteral("/invoices/paymentsdistributed"), run.headers, 8000, compact(body));
                sent = reply.status == 200 || reply.status == 201;
                if (!sent) {
                    const std::optional<bool> recorded = legAlreadyRecorded(number);
                    if (!recorded)
                        return unreadPayments;
                    // The payment stands although the answer was an error, so this leg is
                    // finished. Falling through to the second path would pay it again.
                    if (*recorded)
                        continue;
                }
            }
            if (!sent) {
                QJsonObject body{{QStringLiteral("datepaye"), datepaye}, {QStringLiteral("paymentid"), leg.paymentId},
                    {QStringLiteral("closepaidinvoices"), leg.closePaid}, {QStringLiteral("accountid"), leg.accountId},
                    {QStringLiteral("num_payment"), number}, {QStringLiteral("comment"), leg.comment}};
                if (sendAmount)
                    body.insert(QStringLiteral("amount"), amount);
                // Reached directly, or as the second try of a part that the ERP is known not to
                // hold.
                reply = _post(run.base + QStringLiteral("/invoices/%1/payments").arg(invoiceId), run.headers, 8000, compact(body));
            }
            // A refused leg stays refused: it is never posted again under another mode (cash),
            // which would record money the drawer never took.
            if (reply.status != 200 && reply.status != 201 && reply.status != 409)
                return QStringLiteral("HTTP %1: %2").arg(reply.status).arg(QString::fromUtf8(reply.body));
        }
        return std::nullopt;
    } catch (const std::exception& error) {
        kWarning("DolibarrSyncService") << QStringLiteral("Payment registration error for invoice %1: %2").arg(invoiceId).arg(QString::fromUtf8(error.what()));
        return QString::fromUtf8(error.what());
    }
}

// ----- lines and ERP products ------------------------------------------------------------------------

std::optional<qint64> DolibarrSyncService::resolveErpProductId(const Product& product, double rate, double subprice, SalesPushRun& run,
    SaleStockLedger& ledger)
{
    const QString ref = product.ref.trimmed();
    const std::optional<qint64> warehouse = run.warehouseId > 0 ? std::optional<qint64>(run.warehouseId) : std::nullopt;
    // Accepts a record and notes its stock at the same time. This must happen before the invoice
    // is validated: reconcileStockAfterValidation compares this figure with a later one to learn
    // whether the ERP moved the stock by itself.
    const auto take = [&](const QVariantMap& record) -> std::optional<qint64> {
        const qint64 id = intOf(record.value(QStringLiteral("id")));
        if (id < 1)
            return std::nullopt;
        if (const std::optional<double> stock = _extractEffectiveRemoteStock(record, warehouse))
            ledger.remoteStockBefore.insert(id, *stock);
        return id;
    };
    // An exception in one step is logged and read as "not found by this way", so the next way is
    // still tried and the ticket is not abandoned for one failed request.
    const auto guarded = [&](const std::function<std::optional<qint64>()>& step) -> std::optional<qint64> {
        try {
            return step();
        } catch (const std::exception& error) {
            kWarning("DolibarrSyncService") << "Product lookup failed:" << error.what();
            return std::nullopt;
        }
    };
    // A reference resolved for an earlier ticket of the run needs no request. The stock is not
    // recorded in this ticket's ledger on this path, which is why buildInvoiceLines reads it
    // separately when the ledger has none.
    if (!ref.isEmpty() && run.erpIdByRef.contains(ref))
        return run.erpIdByRef.value(ref);
    std::optional<qint64> id;
    if (!ref.isEmpty())
        id = guarded([&]() -> std::optional<qint64> {
            const DolibarrHttpReply reply = _get(run.base + QStringLiteral("/products/ref/") + encoded(ref) + QStringLiteral("?includestockdata=1"), run.headers, 5000);
            return reply.status == 200 ? take(objectOf(reply)) : std::nullopt;
        });
    const QString sanitized = sanitizeSqlFilterValue(ref);
    if (!id && !sanitized.isEmpty())
        id = guarded([&]() -> std::optional<qint64> {
            const DolibarrHttpReply reply = _get(run.base + QStringLiteral("/products?sqlfilters=")
                    + encoded(QStringLiteral("(t.ref:=:'") + sanitized + QStringLiteral("')")) + QStringLiteral("&limit=1&includestockdata=1"),
                run.headers, 5000);
            const std::optional<QJsonArray> list = reply.status == 200 ? listOf(reply) : std::nullopt;
            if (!list || list->isEmpty() || !list->first().isObject())
                return std::nullopt;
            // The filter holds the reference without the characters it cannot carry, and an ERP
            // that ignores it answers its first product: only one bearing this very reference
            // is this article (another one would be invoiced, and this one re-keyed onto it).
            const QVariantMap record = list->first().toObject().toVariantMap();
            if (textOf(record, "ref").trimmed().compare(ref, Qt::CaseInsensitive) != 0)
                return std::nullopt;
            return take(record);
        });
    const QString barcode = product.barcode.value_or(QString()).trimmed();
    if (!id && !barcode.isEmpty())
        id = guarded([&]() -> std::optional<qint64> {
            const DolibarrHttpReply reply = _get(run.base + QStringLiteral("/products?barcode=") + encoded(barcode) + QStringLiteral("&includestockdata=1"),
                run.headers, 4000);
            const std::optional<QJsonArray> list = reply.status == 200 ? listOf(reply) : std::nullopt;
            if (!list || list->isEmpty() || !list->first().isObject())
                return std::nullopt;
            const QVariantMap record = list->first().toObject().toVariantMap();
            // An ERP that ignores the barcode filter answers its first product: only the one
            // that carries this barcode is this product.
            if (textOf(record, "barcode").trimmed() != barcode)
                return std::nullopt;
            return take(record);
        });
    // A local id can serve only if it is not a temporary one. It may also be the id of a different
    // article in the ERP, so when the article has a reference, the record must bear the same one,
    // letter case aside. Without a reference the id is taken as it is.
    if (!id && product.id >= 1 && product.id < kTemp)
        id = guarded([&]() -> std::optional<qint64> {
            const DolibarrHttpReply reply = _get(run.base + QStringLiteral("/products/%1?includestockdata=1").arg(product.id), run.headers, 4000);
            if (reply.status != 200)
                return std::nullopt;
            const QVariantMap record = objectOf(reply);
            if (!ref.isEmpty() && textOf(record, "ref").trimmed().toLower() != ref.toLower())
                return std::nullopt;
            return take(record);
        });
    // Creation needs a reference. An article without one stays unresolved and is invoiced as a
    // free line, described by its text alone. The article's own net price is used when it has one,
    // otherwise the price of this ticket's line.
    if (!id && !ref.isEmpty())
        id = guarded([&]() -> std::optional<qint64> {
            const bool vatOn = !run.link.vatDisabled;
            QJsonObject body{{QStringLiteral("ref"), ref}, {QStringLiteral("label"), product.label},
                {QStringLiteral("description"),
                    _buildProductDescriptionWithCategoryTags({{QStringLiteral("category"), product.category},
                        {QStringLiteral("subcategory"), product.subcategory.value_or(QString())},
                        {QStringLiteral("subsubcategory"), product.subsubcategory.value_or(QString())}})},
                {QStringLiteral("barcode"), product.barcode.value_or(QString())},
                {QStringLiteral("price"), product.priceHt > 0 ? product.priceHt : subprice},
                {QStringLiteral("price_ttc"), vatOn ? product.priceTtc : (product.priceHt > 0 ? product.priceHt : subprice)},
                {QStringLiteral("tva_tx"), rate},
                {QStringLiteral("price_base_type"), vatOn && run.link.pricesIncludeTax ? QStringLiteral("TTC") : QStringLiteral("HT")},
                {QStringLiteral("default_vat_code"), QString()}, {QStringLiteral("cost_price"), product.costPriceHt},
                {QStringLiteral("status"), QStringLiteral("1")}, {QStringLiteral("status_buy"), QStringLiteral("1")},
                {QStringLiteral("type"), QString::number(product.isService == 1 ? 1 : 0)}};
            const DolibarrHttpReply reply = _post(run.base + QStringLiteral("/products"), run.headers, 6000, compact(body));
            if (reply.status != 200 && reply.status != 201)
                return std::nullopt;
            const std::optional<qint64> created = createdIdOf(reply.body);
            if (!created || *created < 1)
                return std::nullopt;
            // A new article starts with no stock, so 0 is recorded without a request. The movement
            // that follows then has a figure to be compared with.
            ledger.remoteStockBefore.insert(*created, 0.0);
            return created;
        });
    return id;
}

// Builds the invoice lines and, in the same pass, fills the ticket's ledger: the net quantity
// moved for each article, its reference and its stock before validation. The ledger serves later
// for the stock reconciliation and for the pending changes, so this must run before validation,
// and it runs even when the invoice turns out to exist already.
QJsonArray DolibarrSyncService::buildInvoiceLines(const SaleOrder& sale, bool isRefund, SalesPushRun& run, SaleStockLedger& ledger)
{
    PosDatabase& db = database();
    const ErpLinkSettings& link = run.link;
    // The name on the ticket decides first. Only when it is blank do the ids count: no customer,
    // or the configured default client, means a walk-in sale.
    const bool passager = [&] {
        if (!sale.customerName.trimmed().isEmpty())
            return isPassagerName(sale.customerName);
        if (sale.customerId <= 0)
            return true;
        return link.dolibarrDefaultClientId >= 1 && sale.customerId == link.dolibarrDefaultClientId;
    }();
    // A ticket without VAT is recognised by its own totals, so the invoice repeats what was
    // charged and not what the articles' rates say today. A ticket of 0.00 has no VAT whatever its
    // rates, for instance when everything was offered, so there the settings must confirm it.
    const bool withoutVat = std::abs(sale.totalVat) < Money::kTolerance
        && (std::abs(sale.totalTtc) >= Money::kTolerance || link.vatDisabled || (link.removeVatForPassager && passager));
    const std::optional<qint64> warehouse = run.warehouseId > 0 ? std::optional<qint64>(run.warehouseId) : std::nullopt;

    QJsonArray lines;
    for (const CartItem& item : sale.items) {
        const Product& product = item.product;
        QString desc = product.label;
        if (!item.selectedModifiers.isEmpty()) {
            QStringList options;
            for (const ProductModifier& modifier : item.selectedModifiers) {
                // An option that changes the price shows its amount: 1.5 is written as "(+1.50)".
                // A negative amount brings its own minus sign, and an option without effect on the
                // price is named alone.
                if (std::abs(modifier.price_delta) >= Money::kTolerance)
                    options.append(modifier.name + QStringLiteral(" (") + (modifier.price_delta > 0 ? QStringLiteral("+") : QString())
                        + QString::number(modifier.price_delta, 'f', 2) + u')');
                else
                    options.append(modifier.name);
            }
            desc += QStringLiteral("\nOptions: ") + options.join(QStringLiteral(", "));
        }
        if (item.isComp) {
            const QString reason = item.compReason.value_or(QString()).trimmed();
            desc += reason.isEmpty() ? QStringLiteral("\n[OFFERT]") : QStringLiteral("\n[OFFERT: ") + reason + u']';
        }
        const QString serial = item.serialNumber().value_or(QString()).trimmed();
        if (!serial.isEmpty())
            desc += QStringLiteral("\nIMEI/SN: ") + serial;
        const QString note = item.note.value_or(QString()).trimmed();
        if (!note.isEmpty())
            desc += QStringLiteral("\nNote: ") + note;

        const double rate = withoutVat ? 0.0 : item.effectiveVatRate();
        // The unit price already includes the line's discount, so the invoice line carries no
        // discount of its own. On a refund the price is made positive, as the quantity is below;
        // the invoice type tells the ERP that it is a credit note.
        double unit = item.unitPriceDiscountedTtc();
        if (isRefund)
            unit = std::abs(unit);
        // Lines are sent net of tax, so the tax is taken out of the price paid: 12.00 at 20 %
        // gives 12.00 / 1.20 = 10.00. Without VAT the price paid is itself the net price and stays
        // at 12.00.
        const double subprice = withoutVat ? unit : unit / (1.0 + rate / 100.0);

        const std::optional<qint64> erpId = resolveErpProductId(product, rate, subprice, run, ledger);
        const QString ref = product.ref.trimmed();
        if (erpId && *erpId >= 1) {
            if (!ref.isEmpty())
                run.erpIdByRef.insert(ref, *erpId);
            // The local article takes the ERP's id, so later sales and stock readings speak of the
            // same record. Its waiting create is then removed from the queue, under the old id or
            // the new, since the ERP has the article and a second create would duplicate it. If
            // this fails, the invoice still goes out with the ERP's id.
            if (*erpId != product.id && product.id >= 1) {
                try {
                    if (db.catalog().updateProductIdInDatabase(product.id, *erpId, ref))
                        db.writer()->execute(QStringLiteral("DELETE FROM sync_queue WHERE entity_type = 'product' AND action = 'create' "
                                                            "AND (local_id = ? OR local_id = ?)"),
                            {QString::number(product.id), QString::number(*erpId)});
                } catch (const std::exception& error) {
                    kWarning("DolibarrSyncService") << "Product not re-keyed:" << error.what();
                }
            }
        }
        // An unresolved article keeps its local id here, so its quantity is still counted in the
        // ledger. The invoice line itself names product 0 in that case.
        const qint64 stockId = erpId && *erpId >= 1 ? *erpId : product.id;
        if (stockId > 0) {
            ledger.refById.insert(stockId, ref);
            if (product.isService != 1) {
                // Two lists with different lives: touchedProductIds gathers the articles of the
                // whole run for the announcements at its end, while ledger.order belongs to this
                // ticket and fixes the order in which its movements are made. Services appear in
                // neither, having no stock.
                if (!run.touchedProductIds.contains(stockId))
                    run.touchedProductIds.append(stockId);
                if (!ledger.order.contains(stockId))
                    ledger.order.append(stockId);
                // A sale takes away and a refund brings back, whatever the sign stored on the
                // line. Lines of the same article add up: 2 and 1 sold give -3, so the article
                // gets one movement rather than two.
                const double moved = isRefund ? std::abs(item.quantity) : -std::abs(item.quantity);
                ledger.netQuantity[stockId] += moved;
                // Needed when the id came from the run's cache or stayed local, since no record
                // was read for this ticket. If this reading fails too, the stock before is simply
                // unknown to the reconciliation.
                if (!ledger.remoteStockBefore.contains(stockId)) {
                    try {
                        const DolibarrHttpReply reply = _get(run.base + QStringLiteral("/products/%1?includestockdata=1").arg(stockId), run.headers, 4000);
                        if (reply.status == 200)
                            if (const std::optional<double> stock = _extractEffectiveRemoteStock(objectOf(reply), warehouse))
                                ledger.remoteStockBefore.insert(stockId, *stock);
                    } catch (const std::exception& error) {
                        kWarning("DolibarrSyncService") << "Stock before not read:" << error.what();
                    }
                }
            }
        }
        lines.append(QJsonObject{{QStringLiteral("desc"), desc}, {QStringLiteral("subprice"), subprice},
            {QStringLiteral("qty"), std::abs(item.quantity)}, {QStringLiteral("tva_tx"), rate},
            {QStringLiteral("fk_product"), erpId && *erpId >= 1 ? *erpId : 0}, {QStringLiteral("product_type"), product.isService == 1 ? 1 : 0},
            {QStringLiteral("price_base_type"), QStringLiteral("HT")}});
    }
    return lines;
}

// ----- stock after validation ------------------------------------------------------------------------

void DolibarrSyncService::reconcileStockAfterValidation(const SaleOrder& sale, const SaleStockLedger& ledger, qint64 warehouseId, bool noRestock,
    bool partialRestock, bool invoiceFoundBySearch, SalesPushRun& run)
{
    PosDatabase& db = database();
    const QString sanitized = sanitizeSqlFilterValue(sale.localRef);
    // The labels name the ticket's number only, which another install's ticket may have borne:
    // the search is for an invoice this push did not create.
    if (invoiceFoundBySearch && !sanitized.isEmpty()) {
        try {
            const DolibarrHttpReply reply = _get(run.base + QStringLiteral("/stockmovements?sqlfilters=")
                    + encoded(QStringLiteral("(t.label:like:'%(") + sanitized + QStringLiteral(")%')")) + QStringLiteral("&limit=1"),
                run.headers, 5000);
            if (reply.status == 200)
                if (const std::optional<QJsonArray> list = listOf(reply); list && !list->isEmpty())
                    return;
        } catch (const std::exception& error) {
            kWarning("DolibarrSyncService") << "Stock movement search failed:" << error.what();
        }
    }
    const bool isRefund = sale.isRefund() || sale.totalTtc < 0;
    // Fallback for a movement the ERP did not accept at once. The payload carries the same label,
    // quantity and warehouse as the direct request, so the movement can be made later with the
    // same mark on it.
    const auto queueMovement = [&](qint64 productId, double qty, const QString& label, double price) {
        try {
            db.syncQueue().enqueueSyncItem(QStringLiteral("create"), QStringLiteral("stock_movement"),
                {{QStringLiteral("product_id"), productId}, {QStringLiteral("warehouse_id"), warehouseId}, {QStringLiteral("qty"), qty},
                    {QStringLiteral("movementlabel"), label}, {QStringLiteral("price"), price}, {QStringLiteral("sale_id"), sale.id},
                    {QStringLiteral("sale_ref"), sale.localRef}},
                productId);
            // Still on its way to the ERP, now from the queue.
            run.pendingAdjust[productId] += qty;
        } catch (const std::exception& error) {
            kWarning("DolibarrSyncService") << "Stock movement not queued:" << error.what();
        }
    };
    // Sets the local stock to the ERP's figure plus the changes the ERP does not know yet. This
    // ticket still counts among the pending ones here, though its quantity is already in the ERP's
    // figure, so it is taken out. With 8 in the ERP, -2 for this ticket and -1 for another waiting
    // one, the result is 8 + (-3 + 2) = 7. That is why the caller must not call leavePending
    // before this.
    const auto setLocalStock = [&](qint64 productId, double remote, double quantity) {
        try {
            // The pending changes are read once for the whole run, at the first need. Afterwards
            // run.pendingAdjust carries what the run itself has changed, so tickets sent later
            // still get a correct total without another read.
            if (!run.pending)
                run.pending = db.stock().getPendingStockDeltas();
            const double pending = run.pending->deltaFor(productId, ledger.refById.value(productId)) + run.pendingAdjust.value(productId);
            db.writer()->execute(QStringLiteral("UPDATE products SET stock_reel = ? WHERE id = ?"), {remote + (pending - quantity), productId});
            db.notifyStockUpdated();
        } catch (const std::exception& error) {
            kWarning("DolibarrSyncService") << "Local stock not refreshed:" << error.what();
        }
    };
    // Returns true only when the ERP confirms the movement. A refusal and a broken connection both
    // give false, and the callers then queue the movement.
    const auto post = [&](qint64 productId, double qty, const QString& label, double price) {
        QJsonObject body{{QStringLiteral("product_id"), productId}, {QStringLiteral("warehouse_id"), warehouseId}, {QStringLiteral("qty"), qty},
            {QStringLiteral("type"), qty < 0 ? 1 : 0}, {QStringLiteral("movementlabel"), label}, {QStringLiteral("price"), price}};
        try {
            const DolibarrHttpReply reply = _post(run.base + QStringLiteral("/stockmovements"), run.headers, 6000, compact(body));
            return reply.status == 200 || reply.status == 201;
        } catch (const std::exception& error) {
            kWarning("DolibarrSyncService") << "Stock movement not sent:" << error.what();
            return false;
        }
    };

    // The ordinary case: the whole ticket leaves or returns to the shelf. Refunds marked for no
    // restocking or partial restocking are kept out.
    if (!noRestock && !partialRestock) {
        const QString label = (isRefund ? QStringLiteral("Avoir") : QStringLiteral("Vente")) + QStringLiteral(" POS (") + sale.localRef + u')';
        for (qint64 productId : ledger.order) {
            const double quantity = ledger.netQuantity.value(productId);
            // Lines that cancel each other leave a net quantity of 0, and no movement is wanted
            // for them.
            if (productId <= 0 || quantity == 0)
                continue;
            const std::optional<double> before = ledger.remoteStockBefore.contains(productId)
                ? std::optional<double>(ledger.remoteStockBefore.value(productId))
                : std::nullopt;
            std::optional<double> after;
            try {
                const DolibarrHttpReply reply = _get(run.base + QStringLiteral("/products/%1?includestockdata=1").arg(productId), run.headers, 4000);
                if (reply.status == 200)
                    after = _extractEffectiveRemoteStock(objectOf(reply), warehouseId);
            } catch (const std::exception& error) {
                kWarning("DolibarrSyncService") << "Stock after not read:" << error.what();
            }
            // A difference between the two readings is taken as the ERP's own movement for this
            // invoice. With 10 before and 8 after, the sale of 2 is already counted and posting it
            // would remove it twice. The margin of 0.001 keeps rounding noise from passing for a
            // movement.
            if (before && after && std::abs(*after - *before) >= 0.001) {
                setLocalStock(productId, *after, quantity);
                continue;
            }
            if (post(productId, quantity, label, 0.0)) {
                try {
                    // The ERP's figure is read again after the movement instead of being computed,
                    // so changes made there by others in the meantime are included.
                    if (const std::optional<Product> remote = fetchSingleProduct(productId))
                        setLocalStock(productId, remote->stockReel, quantity);
                } catch (const std::exception& error) {
                    kWarning("DolibarrSyncService") << "Product not read back:" << error.what();
                }
            } else {
                queueMovement(productId, quantity, label, 0.0);
            }
        }
        // A menu's articles left the shelf with the sale, but the invoice names the menu alone:
        // the ERP moves none of them by itself, so each gets its own movement.
        const QString menuLabel = (isRefund ? QStringLiteral("Avoir") : QStringLiteral("Formule")) + QStringLiteral(" POS (") + sale.localRef + u')';
        for (const auto& [component, taken] : SalesStore::comboComponentTotals(sale.items)) {
            const double total = std::abs(taken);
            std::optional<Product> product;
            try {
                product = db.catalog().getProductById(component);
            } catch (const std::exception& error) {
                kWarning("DolibarrSyncService") << "Menu article unreadable:" << error.what();
            }
            // Services have no stock, and an article the local database cannot show may be one, so
            // neither gets a movement. The remaining ones are posted without comparing the stock
            // before and after, since validation does not touch a menu's articles.
            if (!product || product->isService == 1 || total == 0)
                continue;
            const double quantity = isRefund ? total : -total;
            if (!post(component, quantity, menuLabel, 0.0))
                queueMovement(component, quantity, menuLabel, 0.0);
        }
        return;
    }
    // Only the returned articles marked as restocked go back on the shelf, read from
    // product_returns and not from the ticket's lines, which also include what was not put back.
    // The quantity is positive, and the cost kept with the return goes along as the movement's
    // price.
    if (partialRestock) {
        QList<QVariantMap> rows;
        try {
            rows = db.writer()->query(
                QStringLiteral("SELECT product_id, quantity, cost_price_ht FROM product_returns WHERE sale_order_id = ? AND is_restocked = 1"), {sale.id});
        } catch (const std::exception& error) {
            kWarning("DolibarrSyncService") << "Restocked returns unreadable:" << error.what();
            return;
        }
        const QString label = QStringLiteral("Avoir partiel POS (") + sale.localRef + u')';
        for (const QVariantMap& row : rows) {
            const qint64 productId = intOf(row.value(QStringLiteral("product_id")));
            const double quantity = std::abs(decimalMarkReal(row.value(QStringLiteral("quantity"))).value_or(0));
            const double cost = decimalMarkReal(row.value(QStringLiteral("cost_price_ht"))).value_or(0);
            if (productId <= 0 || quantity <= 0)
                continue;
            if (!post(productId, quantity, label, cost))
                queueMovement(productId, quantity, label, cost);
        }
    }
}

// ----- the run ------------------------------------------------------------------------------------------

QFuture<void> DolibarrSyncService::pushPendingSalesAsync()
{
    return _runSerialized([this] { _pushPendingSalesUnlocked(); });
}

// Sends the waiting tickets one after the other and announces the result. The settings, address
// and headers are read once into the run, so all tickets go out under the same ones even if a
// setting changes meanwhile. It leaves early when direct sending is turned off, when nothing waits
// or when the ERP cannot be reached.
void DolibarrSyncService::_pushPendingSalesUnlocked()
{
    PosDatabase& db = database();
    SalesPushRun run;
    run.link = linkSettings();
    if (!run.link.pushSalesDirectly) {
        _notifyStatus();
        return;
    }
    const QList<SaleOrder> sales = db.sales().getPendingSales();
    if (sales.isEmpty()) {
        _notifyStatus();
        return;
    }
    _notifyStatus();
    if (_forceOffline || !checkConnectionBlocking(false)) {
        _notifyStatus(QStringLiteral("Mode hors-ligne : %1 vente(s) en attente").arg(sales.size()));
        return;
    }
    run.base = _getBaseUrl();
    run.headers = _getHeaders();
    if (run.base.trimmed().isEmpty())
        return;
    // Zero stands for "no warehouse chosen". Stock is then read without naming one, and
    // _pushOneSale skips the stock reconciliation altogether.
    run.warehouseId = run.link.dolibarrWarehouseId >= 1 ? run.link.dolibarrWarehouseId : 0;
    // A long backlog (a day offline) shows where it stands as it goes.
    const int step = sales.size() >= 100 ? 50 : 0;
    int done = 0;
    for (const SaleOrder& sale : sales) {
        // Each ticket has its own guard: an exception is written on that ticket and the loop goes
        // on to the next. Recording the error is guarded as well, since the database may be the
        // very thing that failed.
        try {
            if (_pushOneSale(sale, run))
                ++run.pushed;
        } catch (const std::exception& error) {
            const QString text = QString::fromUtf8(error.what());
            kDebug("DolibarrSyncService") << QStringLiteral("Error pushing sale %1: %2").arg(sale.id, text);
            try {
                db.sales().recordSaleSyncError(sale.id, text);
            } catch (const std::exception& recordError) {
                kWarning("DolibarrSyncService") << "Sale error not recorded:" << recordError.what();
            }
        }
        ++done;
        // With 120 tickets the progress shows at 50 and 100. The count includes tickets that
        // failed, as it tells how far the run has come, and the last ticket is left out because
        // the closing message follows it.
        if (step > 0 && done % step == 0 && done < sales.size())
            _notifyStatus(QStringLiteral("Envoi des ventes : %1 / %2").arg(done).arg(sales.size()));
    }
    // With no ticket sent there is no sale to announce. The tickets that failed carry their own
    // error.
    if (run.pushed == 0)
        return;
    const std::optional<qint64> warehouse = run.warehouseId > 0 ? std::optional<qint64>(run.warehouseId) : std::nullopt;
    // A run that touched no stocked article, with services only for instance, still sends one
    // announcement without a product, so the other stations learn of the sale. Otherwise each
    // article is announced once, however many tickets held it.
    if (run.touchedProductIds.isEmpty())
        _broadcastLater(QStringLiteral("POS_SALE"), std::nullopt, warehouse);
    for (qint64 productId : std::as_const(run.touchedProductIds))
        _broadcastLater(QStringLiteral("POS_SALE"), productId, warehouse);
    _notifyStatus(QStringLiteral("%1 vente(s) synchronisée(s)").arg(run.pushed));
}

// Takes one ticket through its steps: customer, lines, source invoice for a refund, search,
// creation, validation, stock, payments, then the synced mark. The order matters because each step
// uses what the one before left in the ERP. False means the reason was recorded and the ticket is
// to be tried again, when the searches find what was already done. The ticket is taken by copy
// since its customer id may change on the way.
bool DolibarrSyncService::_pushOneSale(SaleOrder sale, SalesPushRun& run)
{
    PosDatabase& db = database();
    const ErpLinkSettings& link = run.link;
    const bool isRefund = sale.isRefund() || sale.totalTtc < 0;
    const auto fail = [&](const QString& message) {
        db.sales().recordSaleSyncError(sale.id, message);
        return false;
    };
    // The run reads the pending stock changes once: this ticket counts in them only while it is
    // pending with no invoice validated in the ERP. When it leaves them (validated now, or synced)
    // after they were read, its change is taken off them, once; a ticket validated by an earlier
    // push was never in them.
    bool countedAsPending = true;
    try {
        // An id above 0 shows that an earlier push got as far as validation, so this ticket's
        // quantities are no longer in the pending changes. If the value cannot be read, the ticket
        // is taken as still pending.
        countedAsPending = db.writer()->scalar(QStringLiteral("SELECT COALESCE(erp_validated_invoice_id, 0) FROM sales WHERE id = ?"), {sale.id})
                               .toLongLong() <= 0;
    } catch (const std::exception& error) {
        kWarning("DolibarrSyncService") << "Validated invoice unread:" << error.what();
    }
    // Takes the ticket's own change out of the run's pending total. It acts once: the flag is
    // lowered at the first call, so the second call at the end of the push does nothing. For a
    // ticket that sold 2, the change is -2 and the adjustment grows by 2, which cancels it.
    const auto leavePending = [&](const QMap<qint64, double>& ownChange) {
        if (!countedAsPending)
            return;
        countedAsPending = false;
        if (!run.pending)
            return; // read later, without it
        for (auto it = ownChange.cbegin(); it != ownChange.cend(); ++it)
            run.pendingAdjust[it.key()] -= it.value();
    };

    // A customer created offline may have been created in the ERP since the tickets were read
    // (an earlier ticket of this run, or the queue): the stored ticket knows its id now.
    if (sale.customerId >= kTemp) {
        const QList<QVariantMap> rows = db.writer()->query(QStringLiteral("SELECT customer_id FROM sales WHERE id = ?"), {sale.id});
        if (!rows.isEmpty() && intOf(rows.first().value(QStringLiteral("customer_id"))) > 0)
            sale.customerId = intOf(rows.first().value(QStringLiteral("customer_id")));
    }
    if (sale.customerId >= kTemp) {
        const qint64 temporary = sale.customerId;
        const std::optional<Customer> customer = db.people().getCustomerById(temporary);
        if (customer) {
            // The waiting create of that customer: the ERP id an earlier try got and could not
            // give the customer here is kept on it, so that the customer is not made twice.
            const auto waitingCreates = [&db, temporary] {
                QList<SyncQueueItem> items;
                for (const QVariantMap& row : db.syncQueue().getWaitingSyncItemsOfKind(QStringLiteral("customer"))) {
                    const SyncQueueItem item = SyncQueueItem::fromRow(row);
                    if (item.action == u"create" && item.localId == temporary)
                        items.append(item);
                }
                return items;
            };
            std::optional<qint64> created;
            try {
                // An id kept in the queued create proves that the ERP already has this customer.
                // It must be a real ERP id, from 1 to just below the temporary range, to be used.
                for (const SyncQueueItem& item : waitingCreates())
                    if (const qint64 kept = intOf(item.payload.value(QStringLiteral("dolibarr_id"))); kept >= 1 && kept < kTemp)
                        created = kept;
            } catch (const std::exception& error) {
                kWarning("DolibarrSyncService") << "Offline customer's queue unread:" << error.what();
            }
            if (!created) {
                try {
                    const auto trimmedOrNull = [](const std::optional<QString>& value) {
                        return value ? QJsonValue(value->trimmed()) : QJsonValue(QJsonValue::Null);
                    };
                    const int particulier = customer->isParticulier ? 1 : 0;
                    QJsonObject body{{QStringLiteral("name"), customer->name.trimmed()}, {QStringLiteral("client"), 1},
                        {QStringLiteral("code_client"), QStringLiteral("-1")}, {QStringLiteral("town"), customer->town.value_or(QString()).trimmed()},
                        {QStringLiteral("address"), trimmedOrNull(customer->address)}, {QStringLiteral("phone"), trimmedOrNull(customer->phone)},
                        {QStringLiteral("email"), trimmedOrNull(customer->email)}, {QStringLiteral("idprof5"), trimmedOrNull(customer->ice)},
                        {QStringLiteral("country_id"), 12}, {QStringLiteral("particulier"), particulier},
                        {QStringLiteral("fk_typent"), particulier == 1 ? 8 : 3}};
                    const DolibarrHttpReply reply = _post(run.base + QStringLiteral("/thirdparties"), run.headers, 8000, compact(body));
                    // A conflict means that the ERP already has such a customer, so it is looked
                    // up by name rather than created. Any other refusal leaves no id, and the
                    // ticket fails just below with the customer named in the message.
                    if (reply.status == 200 || reply.status == 201)
                        created = createdIdOf(reply.body);
                    else if (reply.status == 409)
                        created = _lookupRemoteThirdpartyByName(run.base, run.headers, customer->name.trimmed(), 1);
                } catch (const std::exception& error) {
                    kWarning("DolibarrSyncService") << "Offline customer not created:" << error.what();
                }
            }
            if (!created || *created < 1)
                return fail(QStringLiteral("Impossible de synchroniser le client hors-ligne #%1 (%2) sur Dolibarr avant la facture.")
                                .arg(temporary)
                                .arg(customer->name));
            // The ERP has the customer but the local tickets could not be given its id. The id is
            // saved in the waiting create so the next push picks it up above, and this ticket
            // stops here: an invoice sent now would leave the local records still pointing at the
            // temporary customer.
            if (!db.people().updateCustomerIdInSales(temporary, *created)) {
                try {
                    for (SyncQueueItem item : waitingCreates()) {
                        item.payload.insert(QStringLiteral("dolibarr_id"), *created);
                        db.syncQueue().setSyncItemPayload(item.id, item.payload);
                    }
                } catch (const std::exception& error) {
                    kWarning("DolibarrSyncService") << "ERP id of offline customer" << temporary << "not kept:" << error.what();
                }
                return fail(QStringLiteral("Impossible de synchroniser le client hors-ligne #%1 (%2) sur Dolibarr avant la facture.")
                                .arg(temporary)
                                .arg(customer->name));
            }
            try {
                // The customer exists in the ERP now, so its waiting create must go, whether it is
                // filed under the temporary id or the new one. If it stayed, the queue could
                // create the customer again.
                db.writer()->execute(QStringLiteral("DELETE FROM sync_queue WHERE entity_type = 'customer' AND action = 'create' "
                                                    "AND (local_id = ? OR local_id = ?)"),
                    {QString::number(temporary), QString::number(*created)});
            } catch (const std::exception& error) {
                kWarning("DolibarrSyncService") << "Customer create item not removed:" << error.what();
            }
            sale.customerId = *created;
        }
    }

    SaleStockLedger ledger;
    // Done before the search for an existing invoice, although the lines are posted only for a new
    // one. The ledger filled here is needed in both cases, and its stock figures must date from
    // before validation.
    const QJsonArray lines = buildInvoiceLines(sale, isRefund, run, ledger);

    qint64 sourceInvoice = 0;
    if (isRefund) {
        sourceInvoice = sale.dolibarrInvoiceId.value_or(0);
        // The number of a credit note contains that of the original ticket. "AV-T-12-R2" gives
        // "T-12-R2" after the prefix and the stem "T-12" once the "-R2" ending is off. Both are
        // looked up in the local tickets, since the original's own number might end that way.
        if (sourceInvoice < 1 && sale.localRef.startsWith(QStringLiteral("AV-"))) {
            const QString baseNumber = sale.localRef.mid(3).trimmed();
            static const QRegularExpression suffix(QStringLiteral("-R\\d+$"));
            QString stem = baseNumber;
            const QRegularExpressionMatch match = suffix.match(stem);
            if (match.hasMatch())
                stem = stem.left(match.capturedStart()).trimmed();
            try {
                const QList<QVariantMap> rows = db.writer()->query(
                    QStringLiteral("SELECT dolibarr_invoice_id FROM sales WHERE local_ref IN (?, ?) AND dolibarr_invoice_id > 0 LIMIT 1"), {baseNumber, stem});
                if (!rows.isEmpty())
                    sourceInvoice = intOf(rows.first().value(QStringLiteral("dolibarr_invoice_id")));
            } catch (const std::exception& error) {
                kWarning("DolibarrSyncService") << "Source ticket unreadable:" << error.what();
            }
            const QString sanitizedStem = sanitizeSqlFilterValue(stem);
            // The local database may not have the original ticket, so the ERP is asked next. If
            // that finds nothing either, the credit note is created without a link to a source
            // invoice.
            if (sourceInvoice < 1 && !sanitizedStem.isEmpty()) {
                try {
                    const DolibarrHttpReply reply = _get(run.base + QStringLiteral("/invoices?sqlfilters=")
                            + encoded(QStringLiteral("(t.note_private:like:'%Kavri POS Ref: ") + sanitizedStem + QStringLiteral("%')"))
                            + QStringLiteral("&limit=10"),
                        run.headers, 5000);
                    if (reply.status == 200)
                        if (const std::optional<QJsonArray> list = listOf(reply))
                            for (const QJsonValue& value : *list) {
                                if (!value.isObject())
                                    continue;
                                const QVariantMap invoice = value.toObject().toVariantMap();
                                // The filter finds the number anywhere in the note, so "T-12" also
                                // brings back "T-123"; the exact check removes those. Credit notes
                                // are passed over by their type, because a credit note cannot be
                                // the source of another.
                                if (intOf(invoice.value(QStringLiteral("type"))) != 0 || !_matchesExactLocalRefOnInvoice(invoice, stem))
                                    continue;
                                if (const qint64 id = intOf(invoice.value(QStringLiteral("id"))); id >= 1) {
                                    sourceInvoice = id;
                                    break;
                                }
                            }
                } catch (const std::exception& error) {
                    kWarning("DolibarrSyncService") << "Source invoice search failed:" << error.what();
                }
            }
        }
    }

    qint64 socid = 0;
    if (sale.customerId > 0) {
        socid = sale.customerId;
        // Customer 4 bearing a walk-in name is replaced by the default walk-in customer the ERP
        // gives. Without one, 4 is kept only if the local record does not contradict it: when that
        // record is someone with a proper name, the id is cleared so that an anonymous sale is not
        // invoiced to a real customer, and the ticket fails below.
        if (sale.customerId == 4 && isPassagerName(sale.customerName)) {
            const qint64 walkIn = _resolveDefaultWalkInSocId();
            if (walkIn >= 1) {
                socid = walkIn;
            } else {
                const std::optional<Customer> four = db.people().getCustomerById(4);
                if (four && !isPassagerName(four->name))
                    socid = 0;
            }
        }
    } else {
        socid = _resolveDefaultWalkInSocId();
    }
    if (socid < 1)
        return fail(QStringLiteral("Client comptoir par défaut non configuré dans Dolibarr (Paramètres > Synchronisation)."));

    ExistingInvoiceMatch match;
    // A search that did not answer (a time-out, a server error, a refusal) says nothing of an
    // invoice an earlier push may have created: the ticket waits for the next push rather than
    // being invoiced a second time. A search the ERP answers, even with "not found", is an answer.
    bool searchUnanswered = false;
    // Asks the ERP for an invoice with the given marker and keeps the first result that truly
    // belongs to this ticket. The filter alone is not trusted, since it also matches longer ids
    // and numbers; _matchesIdempotentSaleInvoice has the last word on each record.
    const auto tryFindExistingInvoice = [&](const QString& sqlFilterExpr, bool queriedByUuid) {
        if (match.id >= 1)
            return;
        try {
            const DolibarrHttpReply reply
                = _get(run.base + QStringLiteral("/invoices?sqlfilters=") + encoded(sqlFilterExpr) + QStringLiteral("&limit=10"), run.headers, 6000);
            // Only a list or "not found" is an answer: a refusal (a rate limit, a proxy, rights)
            // says no more of an invoice than a time-out does.
            if (reply.status != 200 && reply.status != 404)
                searchUnanswered = true;
            if (reply.status != 200)
                return;
            const std::optional<QJsonArray> list = listOf(reply);
            if (!list) {
                searchUnanswered = true;
                return;
            }
            for (const QJsonValue& value : *list) {
                if (!value.isObject())
                    continue;
                const QVariantMap invoice = value.toObject().toVariantMap();
                if (!_matchesIdempotentSaleInvoice(invoice, sale, queriedByUuid))
                    continue;
                const qint64 id = intOf(invoice.value(QStringLiteral("id")));
                if (id <= 0)
                    continue;
                match.id = id;
                // The status comes under either of two names depending on the answer. It decides
                // further down whether validation is still to be done, and paye whether payments
                // are.
                match.statut = int(intOf(invoice.contains(QStringLiteral("statut")) ? invoice.value(QStringLiteral("statut")) : invoice.value(QStringLiteral("fk_statut"))));
                match.paye = int(intOf(invoice.value(QStringLiteral("paye"))));
                if (!isAbsent(invoice.value(QStringLiteral("ref"))))
                    match.ref = invoice.value(QStringLiteral("ref")).toString();
                return;
            }
        } catch (const std::exception& error) {
            searchUnanswered = true;
            kWarning("DolibarrSyncService") << "Invoice search failed:" << error.what();
        }
    };
    const QString sanitizedId = sanitizeSqlFilterValue(sale.id.trimmed());
    if (!sanitizedId.isEmpty())
        tryFindExistingInvoice(QStringLiteral("(t.note_private:like:'%Kavri POS UUID: ") + sanitizedId + QStringLiteral("%')"), true);
    const QString sanitizedRef = sanitizeSqlFilterValue(sale.localRef);
    // The ticket number is tried only when the id found nothing, being the weaker mark. It still
    // finds invoices whose note bears a number and no id.
    if (match.id < 1 && !sanitizedRef.isEmpty())
        tryFindExistingInvoice(QStringLiteral("(t.note_private:like:'%Kavri POS Ref: ") + sanitizedRef + QStringLiteral("%')"), false);
    const bool foundBySearch = match.id >= 1;
    // An unanswered search matters only if no invoice was found. When one of the two searches
    // failed but the other found the invoice, the push goes on with it.
    if (!foundBySearch && searchUnanswered)
        return fail(QStringLiteral("Recherche de la facture Dolibarr de ce ticket sans réponse : envoi reporté."));

    // Creates the invoice as a draft and puts the ticket's markers on it in the same request. If
    // the push is cut right after, the next one finds this invoice by those markers instead of
    // creating another.
    if (!foundBySearch) {
        QJsonObject body;
        body.insert(QStringLiteral("socid"), socid);
        body.insert(QStringLiteral("type"), isRefund ? 2 : 0);
        if (isRefund && sourceInvoice >= 1)
            body.insert(QStringLiteral("fk_facture_source"), sourceInvoice);
        const qint64 date = sale.createdAt.toMSecsSinceEpoch() / 1000;
        body.insert(QStringLiteral("date"), date);
        const bool creditSale = !isRefund && (sale.paymentMethod == PaymentMethodType::credit || sale.creditAmount > Money::kTolerance);
        // A sale left wholly or partly on account gets a due date, counted in seconds from the day
        // of sale: 30 days add 30 x 86400 = 2592000. Without a configured delay, no date is sent.
        if (creditSale && link.defaultDueDateDays > 0)
            body.insert(QStringLiteral("date_lim_reglement"), date + link.defaultDueDateDays * 86400);
        body.insert(QStringLiteral("cond_reglement_id"), 1);
        body.insert(QStringLiteral("mode_reglement_id"),
            sale.paymentMethod == PaymentMethodType::card ? 6 : (sale.paymentMethod == PaymentMethodType::mealVoucher ? 7 : 4));
        body.insert(QStringLiteral("ref_ext"), sale.localRef);
        // These two texts are what the searches above and the matching methods look for, letter
        // for letter. Changing either, or the " | " that joins the parts, would hide the invoices
        // already created from later pushes.
        QStringList note{QStringLiteral("Kavri POS Ref: ") + sale.localRef};
        if (!sale.id.trimmed().isEmpty())
            note.append(QStringLiteral("Kavri POS UUID: ") + sale.id.trimmed());
        const QString vehicle = sale.vehicleNote.value_or(QString()).trimmed();
        if (!vehicle.isEmpty())
            note.append(vehicle);
        const QString station = sale.stationCode.value_or(QString()).trimmed();
        if (!station.isEmpty()) {
            const QString stationName = sale.stationName.value_or(QString()).trimmed();
            note.append(QStringLiteral("Poste: ") + station + (stationName.isEmpty() ? QString() : QStringLiteral(" (") + stationName + u')'));
        }
        body.insert(QStringLiteral("note_private"), note.join(QStringLiteral(" | ")));
        if (!vehicle.isEmpty())
            body.insert(QStringLiteral("note_public"), vehicle);
        body.insert(QStringLiteral("lines"), lines);
        const DolibarrHttpReply reply = _post(run.base + QStringLiteral("/invoices"), run.headers, 10000, compact(body));
        if (reply.status != 200 && reply.status != 201) {
            const QString message = QStringLiteral("Échec création facture Dolibarr (HTTP %1) pour client #%2 : %3")
                                        .arg(reply.status)
                                        .arg(socid)
                                        .arg(QString::fromUtf8(reply.body));
            kDebug("DolibarrSyncService") << message;
            return fail(message);
        }
        const qint64 id = createdIdOf(reply.body).value_or(0);
        // The ERP accepted the request but gave no usable id, so the steps that need it cannot
        // follow. The invoice may well exist; its markers let the next push find it.
        if (id < 1)
            return fail(QStringLiteral("Réponse ID facture Dolibarr invalide: ") + QString::fromUtf8(reply.body));
        // Starts from a blank match, whose status must read as a draft (0) for the validation
        // below to take place.
        match = ExistingInvoiceMatch{};
        match.id = id;
    }

    const QString auth = sale.tpeAuthNumber.value_or(QString());
    // On a refund, the authorisation field also carries the restocking choice made at the till.
    // The two words cannot be confused: "PARTIALRESTOCK" does not contain "NORESTOCK". On a sale
    // both flags are false, whatever the field holds.
    const bool noRestock = isRefund && auth.contains(QStringLiteral("NORESTOCK"));
    const bool partialRestock = isRefund && auth.contains(QStringLiteral("PARTIALRESTOCK"));

    bool validatedNow = false;
    // An invoice found already validated skips this block and so leaves validatedNow false, which
    // keeps its stock from being handled a second time.
    if (match.statut == 0) {
        // When the goods do not all return to the shelf, no warehouse is given, so validation has
        // none in which to put the whole ticket back. The restocked part, if there is one, is then
        // moved line by line by reconcileStockAfterValidation.
        const QJsonObject body{{QStringLiteral("idwarehouse"), (noRestock || partialRestock) ? 0 : run.warehouseId}, {QStringLiteral("notrigger"), 0}};
        // An answer that never came (a time-out, a broken connection) says no more than an error
        // status of what the ERP did: the invoice's state tells, as below.
        DolibarrHttpReply reply;
        std::optional<QString> unanswered;
        try {
            reply = _post(run.base + QStringLiteral("/invoices/%1/validate").arg(match.id), run.headers, 8000, compact(body));
        } catch (const DolibarrRequestError& error) {
            // Only a request that got no answer is caught here, as its outcome can still be
            // checked. Other exceptions leave the method and are recorded on the ticket by the
            // run's loop.
            unanswered = QString::fromUtf8(error.what());
        }
        if (!unanswered && (reply.status == 200 || reply.status == 201)) {
            validatedNow = true;
        } else {
            bool alreadyValid = false;
            try {
                const DolibarrHttpReply state = _get(run.base + QStringLiteral("/invoices/%1").arg(match.id), run.headers, 5000);
                if (state.status == 200) {
                    const QVariantMap invoice = objectOf(state);
                    alreadyValid = intOf(invoice.contains(QStringLiteral("statut")) ? invoice.value(QStringLiteral("statut")) : invoice.value(QStringLiteral("fk_statut"))) >= 1;
                }
            } catch (const std::exception& error) {
                kWarning("DolibarrSyncService") << "Invoice state unreadable:" << error.what();
            }
            // The invoice stays in the ERP as a draft. The next push finds it by its markers with
            // status 0 and tries the validation again, without creating another.
            if (!alreadyValid) {
                const QString message = unanswered
                    ? QStringLiteral("Facture #%1 créée mais échec validation : %2").arg(match.id).arg(*unanswered)
                    : QStringLiteral("Facture #%1 créée mais échec validation (HTTP %2) : %3")
                          .arg(match.id)
                          .arg(reply.status)
                          .arg(QString::fromUtf8(reply.body));
                kDebug("DolibarrSyncService") << message;
                return fail(message);
            }
            // The invoice was still a draft when this push began: its validation happened now,
            // even though its answer was lost, so its stock still has to be reconciled (which
            // itself looks for movements already made).
            validatedNow = true;
        }
    }

    // Placed before the payments and before leavePending: setLocalStock counts on this ticket
    // still being among the pending changes. A failed payment afterwards does not undo the stock,
    // and the next push, finding the invoice validated, does not touch it again.
    if (validatedNow && run.warehouseId > 0)
        reconcileStockAfterValidation(sale, ledger, run.warehouseId, noRestock, partialRestock, foundBySearch, run);

    // Nothing is to be paid when the ERP already shows the invoice as paid, or when the ticket is
    // wholly on account. Such a ticket goes straight to the synced mark.
    if (match.paye != 1 && (sale.paymentMethod != PaymentMethodType::credit || paidByTenders(sale))) {
        // Valid in the ERP now: its stock and the customer's unpaid invoices hold the ticket,
        // whatever becomes of its payments.
        db.sales().markSaleInvoiceValidated(sale.id, match.id);
        leavePending(ledger.netQuantity);
        if (const std::optional<QString> failure = registerInvoicePayments(sale, match.id, isRefund, foundBySearch, run))
            return fail(QStringLiteral("Facture #%1 validée mais échec paiement Dolibarr: %2").arg(match.id).arg(*failure));
    }

    // Three sources in order of preference: the reference the ERP gives now, the one seen by the
    // search, then one built from the id, such as "INV-57". Dolibarr gives an invoice its
    // definitive reference at validation, so the one seen on a draft is provisional and is read
    // again.
    QString ref = match.ref && !match.ref->isEmpty() ? *match.ref : QStringLiteral("INV-%1").arg(match.id);
    try {
        const DolibarrHttpReply reply = _get(run.base + QStringLiteral("/invoices/%1").arg(match.id), run.headers, 5000);
        if (reply.status == 200) {
            const QString remote = textOf(objectOf(reply), "ref").trimmed();
            if (!remote.isEmpty())
                ref = remote;
        }
    } catch (const std::exception& error) {
        // The reference is a convenience at this point: the invoice is validated and its payments
        // settled, so failing to read it does not hold the ticket back.
        kWarning("DolibarrSyncService") << "Invoice reference unread:" << error.what();
    }
    db.sales().markSaleSynced(sale.id, match.id, ref, &sale);
    // Does its work here for the tickets that skipped the payment block, those wholly on account
    // or already paid. For the others it was done before the payments and this call changes
    // nothing.
    leavePending(ledger.netQuantity);
    return true;
}
