// Refund tickets: the negative ticket, its return records, serial states, stock re-entry,
// customer credit and the open shift's cash-out or card refund, in one transaction.

#include "core/database/sales_store.h"

#include "core/database/pos_database.h"
#include "core/database/product_row_recorder.h"

#include <QUuid>

#include <cmath>

#include "core/database/database_settings.h"
#include "core/database/refund_request.h"
#include "core/database/refund_tags.h"
#include "core/database/row_sql.h"
#include "core/database/sale_stock_journal.h"
#include "core/database/sales_not_cancelled.h"
#include "app/models/product_return.h"
#include "models/product_variant.h"
#include "models/refund_tax.h"
#include "utils/iso_date_time.h"
#include "utils/json_text.h"
#include "utils/money.h"
#include "utils/quantity_text.h"

namespace {

// The braces are left out so that the text can follow a prefix such as "REF-" or "RET-" and form
// one plain id.
QString uuid()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

// The tender chosen here decides which amount column of the refund is filled, whether the
// customer's balance is lowered and whether the open shift is changed.
enum class RefundTender { cash, card, voucher, credit, none };

// Spaces and case are dropped before the comparison, and French labels match with or without their
// accent, so " Espèces " and "especes" both give cash.
RefundTender tenderOf(const QString& method)
{
    const QString m = method.trimmed().toLower();
    if (m == QLatin1String("cash") || m == QStringLiteral("espèces") || m == QLatin1String("especes"))
        return RefundTender::cash;
    if (m == QLatin1String("card") || m == QLatin1String("carte"))
        return RefundTender::card;
    if (m == QLatin1String("voucher") || m == QLatin1String("exchange") || m == QStringLiteral("échange") || m == QLatin1String("echange"))
        return RefundTender::voucher;
    if (m == QLatin1String("credit") || m == QStringLiteral("crédit"))
        return RefundTender::credit;
    // An unknown method is not refused: createRefundSale stores such a ticket under the credit
    // payment method, but with no credit share, so neither the customer's balance nor a shift
    // moves.
    return RefundTender::none;
}

// Gives an invalid QVariant when no local shift is open, which the caller tests before it touches
// any shift total.
QVariant openLocalShiftId(SqliteConnection& txn)
{
    // A row without an is_remote value counts as local. If several shifts are open, the one
    // started last is taken.
    return txn.scalar(QStringLiteral("SELECT id FROM shifts WHERE status = 'open' AND COALESCE(is_remote, 0) = 0 ORDER BY start_time DESC LIMIT 1"));
}

// The next free refund number of a ticket, taken inside the write transaction; the unique
// index on refund references refuses a number taken by a concurrent writer.
QString nextRefundRef(SqliteConnection& txn, const QString& ticketRef)
{
    const QString base = QStringLiteral("AV-") + ticketRef;
    // The count is only a first guess at the next number; the loop below proves it free. With no
    // refund of ticket T1 the guess is AV-T1, with one it is AV-T1-R2.
    qint64 n = txn.scalar(QStringLiteral("SELECT COUNT(*) FROM sales WHERE local_ref = ? OR local_ref LIKE ?"), { base, base + QStringLiteral("-R%") })
                   .toLongLong();
    // A count can point at a number in use when the series has a gap. If AV-T1 and AV-T1-R3 are
    // stored, n is 2, so AV-T1-R3 is tried and found taken, then n becomes 3 and AV-T1-R4 is
    // returned.
    for (;;) {
        const QString candidate = n == 0 ? base : base + QStringLiteral("-R") + QString::number(n + 1);
        if (!txn.scalar(QStringLiteral("SELECT 1 FROM sales WHERE local_ref = ? LIMIT 1"), { candidate }).isValid())
            return candidate;
        ++n;
    }
}

// A unit put back on the shelf becomes "returned" and one kept out of stock becomes "rma". The
// note ties the serial to the credit note that moved it.
void markReturnedSerial(SqliteConnection& txn, const QString& serialId, bool restocked, const QString& note)
{
    // The note is bound twice because either branch of the CASE may need it: it stands alone when
    // the serial has no notes, otherwise it is appended after " | " so the earlier history stays.
    txn.execute(QStringLiteral("UPDATE product_serials SET status = ?, notes = CASE WHEN TRIM(COALESCE(notes, '')) = '' THEN ? "
                               "ELSE notes || ' | ' || ? END WHERE id = ?"),
        { restocked ? QStringLiteral("returned") : QStringLiteral("rma"), note, note, serialId });
}

// What the standing refunds of a ticket already gave back, by product and by sold line (see
// RefundLines::keyOf), read inside the write so that a refund posted meanwhile by another
// station counts.
struct RefundedSoFar {
    // Quantities summed over all lines of an article, whatever their size or price.
    QHash<qint64, double> byProduct;
    // The finer count, under the same key that refuseRefundBeyondSold computes for the ticket's
    // own lines; both sides must use the same key function to be comparable.
    QHash<QString, double> byLine;
};

RefundedSoFar refundedSoFar(SqliteConnection& txn, const QString& ticketRef)
{
    RefundedSoFar refunded;
    const QString base = QStringLiteral("AV-") + ticketRef;
    // The two patterns cover the names nextRefundRef gives out: the base and its "-R" numbers. The
    // parentheses around the OR are needed so that the appended condition on cancelled rows holds
    // for both.
    for (const QVariantMap& row : txn.query(QStringLiteral("SELECT items_json FROM sales WHERE (local_ref = ? OR local_ref LIKE ?)")
                                                + QLatin1String(kNotCancelled),
             { base, base + QStringLiteral("-R%") })) {
        bool ok = false;
        const QVariant lines = JsonText::parse(row.value(QStringLiteral("items_json")).toString().toUtf8(), &ok);
        // An earlier credit note whose lines cannot be read would count as nothing given back.
        if (!ok)
            throw std::runtime_error("Retour refusé : un avoir précédent de ce ticket est illisible.");
        for (const QVariant& element : lines.toList()) {
            const QVariantMap map = element.toMap();
            // Only the id is filled in, since the stored line supplies what the quantity and the
            // line key need here.
            Product product;
            product.id = map.value(QStringLiteral("product_id")).toLongLong();
            double quantity = 0;
            QString key;
            // A line that cannot be rebuilt stops the refund in the same way as unreadable JSON,
            // because skipping it would raise the quantity still allowed.
            try {
                const CartItem line = CartItem::fromMap(map, product);
                // The absolute value makes the sum independent of the sign a stored line carries;
                // createRefundSale itself stores the quantities as positive under negative totals.
                quantity = std::abs(line.quantity);
                key = RefundLines::keyOf(line);
            } catch (const std::exception&) {
                throw std::runtime_error("Retour refusé : un avoir précédent de ce ticket est illisible.");
            }
            refunded.byProduct[product.id] += quantity;
            refunded.byLine[key] += quantity;
        }
    }
    return refunded;
}

// Throws rather than returning a result, so createRefundSale is left before its commit. Both
// quantities go into the message so the cashier can see what may still be returned.
[[noreturn]] void refuseBeyond(const QString& label, double left, double refunded)
{
    throw std::runtime_error(QStringLiteral("Retour refusé : « %1 » — il ne reste que %2 unité(s) à retourner sur ce ticket (%3 déjà retournée(s)).")
                                 .arg(label, QuantityText::of(left), QuantityText::of(refunded))
                                 .toStdString());
}

// A refund never gives back more of an article than the ticket sold minus what its earlier
// refunds took, nor more of one sold line (a size, a unit price) than that line sold minus its
// earlier refunds; checked in the transaction that writes it.
void refuseRefundBeyondSold(SqliteConnection& txn, const SaleOrder& sold, const QList<CartItem>& lines)
{
    QHash<qint64, double> soldQty;
    QHash<QString, double> soldByLine;
    // The same article can stand on several lines, so they are added up. Lines with no quantity or
    // a negative one are left out, as they would lower what was sold.
    for (const CartItem& item : sold.items)
        if (item.quantity > 0) {
            soldQty[item.product.id] += item.quantity;
            soldByLine[RefundLines::keyOf(item)] += item.quantity;
        }
    // The request is totalled before anything is compared, so that split lines cannot each pass
    // alone: with 3 sold, two lines of 2 make 4 and are refused.
    QHash<qint64, double> asked;
    QHash<QString, double> askedByLine;
    QHash<qint64, QString> labels;
    QHash<QString, QString> lineLabels;
    for (const CartItem& item : lines) {
        // A negative line would lower the total asked and let another line go over the limit.
        if (item.quantity <= 0)
            throw std::runtime_error("Quantité à retourner invalide.");
        asked[item.product.id] += item.quantity;
        labels.insert(item.product.id, item.product.label);
        const QString key = RefundLines::keyOf(item);
        askedByLine[key] += item.quantity;
        const QString variant = item.variantLabel.value_or(QString()).trimmed();
        lineLabels.insert(key, variant.isEmpty() ? item.product.label : item.product.label + QStringLiteral(" (") + variant + u')');
    }
    const RefundedSoFar refunded = refundedSoFar(txn, sold.localRef);
    for (auto it = asked.cbegin(); it != asked.cend(); ++it) {
        // An article missing from the ticket reads as 0 sold, so nothing is left and any quantity
        // of it is refused. With 5 sold and 2 already returned, 3 are left: asking for 3 passes
        // and 4 is refused.
        const double left = std::max(0.0, soldQty.value(it.key()) - refunded.byProduct.value(it.key()));
        // The small margin absorbs rounding in fractional quantities, such as 0.1 + 0.2 against
        // 0.3.
        if (it.value() > left + 1e-6)
            refuseBeyond(labels.value(it.key()), left, refunded.byProduct.value(it.key()));
    }
    // A line that matches none sold (a price set otherwise) is held by its article's total only.
    for (auto it = askedByLine.cbegin(); it != askedByLine.cend(); ++it) {
        if (!soldByLine.contains(it.key()))
            continue;
        // This catches what the article's total lets through: with 2 of size M and 3 of size L
        // sold, asking for 3 of size M is within the 5 sold but beyond the 2 of its own line.
        const double left = std::max(0.0, soldByLine.value(it.key()) - refunded.byLine.value(it.key()));
        if (it.value() > left + 1e-6)
            refuseBeyond(lineLabels.value(it.key()), left, refunded.byLine.value(it.key()));
    }
}

// What the ticket still has on the customer's account before its credit notes, as a settlement
// reads it: its credit part less what was paid on it since, or, for a ticket on account stored
// without that part, its total until its tenders cover it. Read from the stored row, which the
// settlements changed since the dialog loaded its copy; a ticket this station does not hold (a
// lane's ticket found on the master) is taken as given.
double ticketCreditInTxn(SqliteConnection& txn, const SaleOrder& ticket)
{
    // Without a customer there is no account for the refund to lower.
    if (ticket.customerId <= 0)
        return 0;
    // These five values start from the caller's copy and are replaced together when the stored row
    // is found, so the two sources are not mixed.
    bool onCredit = ticket.paymentMethod == PaymentMethodType::credit;
    double total = ticket.totalTtc;
    double credit = ticket.creditAmount;
    double tendered = ticket.tenderedAmount();
    double paid = ticket.amountPaid;
    const QList<QVariantMap> rows = ticket.id.isEmpty()
        ? QList<QVariantMap>()
        : txn.query(QStringLiteral("SELECT payment_method, total_ttc, credit_amount, amount_paid, COALESCE(cash_amount, 0) + COALESCE(card_amount, 0) "
                                   "+ COALESCE(meal_voucher_amount, 0) + COALESCE(check_amount, 0) + COALESCE(transfer_amount, 0) "
                                   "+ COALESCE(mobile_pay_amount, 0) + COALESCE(voucher_amount, 0) AS tendered FROM sales WHERE id = ? LIMIT 1"),
              { ticket.id });
    if (!rows.isEmpty()) {
        const QVariantMap& row = rows.first();
        onCredit = row.value(QStringLiteral("payment_method")).toString().compare(QLatin1String("credit"), Qt::CaseInsensitive) == 0;
        total = row.value(QStringLiteral("total_ttc")).toDouble();
        credit = row.value(QStringLiteral("credit_amount")).toDouble();
        tendered = row.value(QStringLiteral("tendered")).toDouble();
        paid = row.value(QStringLiteral("amount_paid")).toDouble();
    }
    // A ticket that was neither on account nor has a positive credit part owes nothing. The
    // payment method is tested too because a ticket on account may be stored without a credit
    // part.
    if (!onCredit && !Money::isPositive(credit))
        return 0;
    return SaleOrder::settlementOpenCreditOf(total, onCredit, credit, tendered, paid);
}

} // namespace

SaleOrder SalesStore::createRefundSale(const SaleOrder& refundedOrder, const QList<CartItem>& refundItems, double refundAmount,
    const QString& reason, const QString& refundMethod, const QString& cashierName, bool restockByDefault, const RefundChoices& choices)
{
    // The lease is held for the whole refund, so the checks, the numbering and the writes run on
    // one connection, and the reference taken from it stays valid until the end.
    const ConnectionLease lease = _db.writer();
    SqliteConnection& handle = *lease;
    // The settings may be absent; each later use tests the pointer and falls back to a default.
    DatabaseSettings* config = _db.settings();

    const bool vatFree = Money::isZero(refundedOrder.totalVat) || (config && config->vatDisabled());
    // The tax refunded follows the rates of the lines refunded (several rates on one ticket).
    const double totalHt = vatFree ? refundAmount
                                   : refundAmountWithoutTax(refundAmount, refundItems, refundedOrder.totalTtc, refundedOrder.totalHt);
    // Tax is taken as the remainder, so the two parts add up to the amount refunded: 120 with 100
    // before tax leaves 20.
    const double totalVat = vatFree ? 0.0 : refundAmount - totalHt;

    QList<bool> restock;
    // The choice made for the line wins, then the one for the article, then the default. The list
    // keeps the order of refundItems, and the loop below reads it by the same index.
    for (int i = 0; i < refundItems.size(); ++i)
        restock << choices.restockByLine.value(i, choices.restockByProduct.value(refundItems[i].product.id, restockByDefault));
    const int restockedCount = int(std::count(restock.begin(), restock.end(), true));
    // The tag sums up the line choices: 2 restocked lines out of 3 give the partial tag. It is
    // stored with the ticket, and a station receiving it reads the tag to decide whether to put
    // the goods back.
    const QString tag = restockedCount == restock.size() ? RefundTags::kAllRestocked
        : restockedCount == 0                            ? RefundTags::kNoRestock
                                                         : RefundTags::kPartialRestock;

    const RefundTender tender = tenderOf(refundMethod);
    // Stays at zero for every tender but credit, so the balance update near the end is skipped for
    // the others.
    double creditShare = 0;

    const qint64 warehouseId = _saleStockWarehouseId();
    // One moment is used for the ticket, its return records and its stock movements, so they carry
    // the same time.
    const QDateTime now = QDateTime::currentDateTime();
    const QString nowIso = IsoDateTime::toText(now);

    SaleOrder refund;
    refund.id = QStringLiteral("REF-") + uuid();
    refund.createdAt = now;
    refund.customerId = refundedOrder.customerId;
    refund.customerName = refundedOrder.customerName;
    // The lines keep their positive quantities; only the amounts of the ticket are negative.
    refund.items = refundItems;
    refund.totalHt = -totalHt;
    refund.totalVat = -totalVat;
    refund.totalTtc = -refundAmount;
    // Both the credit tender and an unrecognised one end in the credit method. What tells them
    // apart is creditAmount, set further down.
    refund.paymentMethod = tender == RefundTender::cash ? PaymentMethodType::cash
        : tender == RefundTender::card                  ? PaymentMethodType::card
        : tender == RefundTender::voucher               ? PaymentMethodType::voucher
                                                        : PaymentMethodType::credit;
    refund.amountPaid = -refundAmount;
    refund.cashAmount = tender == RefundTender::cash ? -refundAmount : 0.0;
    refund.cardAmount = tender == RefundTender::card ? -refundAmount : 0.0;
    refund.voucherAmount = tender == RefundTender::voucher ? -refundAmount : 0.0;
    // The restock tag is put in front of the reason in this field, where _insertRemoteRefundInTxn
    // looks for it.
    refund.tpeAuthNumber = tag + reason;
    refund.syncStatus = config && config->syncsThroughMaster() ? QStringLiteral("pending_master") : QStringLiteral("pending");
    refund.dolibarrInvoiceId = refundedOrder.dolibarrInvoiceId;
    refund.cashierName = cashierName;
    refund.stationCode = config ? config->stationCode() : QStringLiteral("C01");
    refund.stationName = config ? config->stationName() : QStringLiteral("POS 1 - Comptoir");
    // The origin account is set only for a configured id of at least 1; otherwise the field keeps
    // its initial state.
    if (config && config->dolibarrCashAccountId() >= 1)
        refund.originCashAccountId = config->dolibarrCashAccountId();

    bool shiftChanged = false;
    ProductRowRecorder touched(handle);
    // Declared after the lease and the recorder, so it is destroyed before them if a refusal below
    // throws. All checks that depend on stored rows come after this line, so they judge the same
    // state the writes change.
    Transaction transaction(handle);
    // A cancelled ticket gave its goods and money back already (a list read before its
    // cancellation may still offer it).
    if (!refundedOrder.id.isEmpty()
        && !handle.scalar(QStringLiteral("SELECT COALESCE(cancelled_at, '') FROM sales WHERE id = ? LIMIT 1"), { refundedOrder.id }).toString().isEmpty())
        throw std::runtime_error(QStringLiteral("Retour refusé : le ticket %1 a été annulé.").arg(refundedOrder.localRef).toStdString());
    // The quantity limits apply only when the caller asks for them through this choice.
    if (choices.refuseBeyondSold)
        refuseRefundBeyondSold(handle, refundedOrder, refundItems);
    if (tender == RefundTender::credit) {
        const QString base = QStringLiteral("AV-") + refundedOrder.localRef;
        // Credit notes store their credit part as a negative amount, so the sign is turned to get
        // what they already took off the account. A refund by another tender stores 0 there and
        // does not count.
        const double taken = handle.scalar(QStringLiteral("SELECT COALESCE(SUM(-credit_amount), 0) FROM sales WHERE (local_ref = ? OR local_ref LIKE ?)")
                                                + QLatin1String(kNotCancelled),
                                        { base, base + QStringLiteral("-R%") })
                                 .toDouble();
        // The account can take back only what is still open: a ticket with 50 on credit and an
        // earlier credit note of 20 leaves 30. Both limits at zero keep an odd sum from raising or
        // reversing the result.
        const double owed = std::max(0.0, ticketCreditInTxn(handle, refundedOrder) - std::max(0.0, taken));
        // Asked by the dialog: the part beyond would be given back nowhere. The account cannot
        // hold money owed to the customer (its balance never goes below nothing), so what he
        // paid goes back to him by another tender.
        if (choices.refuseBeyondSold && refundAmount > owed + Money::kTolerance) {
            // Two messages, because the cashier needs another tender for the whole amount when
            // nothing is owed, but only for the rest when a part is.
            if (!Money::isPositive(owed))
                throw std::runtime_error("Retour refusé : ce ticket est déjà réglé, le compte client n'a rien à reprendre ; "
                                         "remboursez par Espèces, Bon d'Avoir ou Re-crédit CB / TPE.");
            throw std::runtime_error(QStringLiteral("Retour refusé : le compte client ne reprend que %1 sur ce ticket ; "
                                                    "remboursez le reste par Espèces, Bon d'Avoir ou Re-crédit CB / TPE.")
                                         .arg(QString::number(owed, 'f', 2).replace(u'.', u','))
                                         .toStdString());
        }
        // When the caller did not ask for refusal, the share is capped instead: refunding 40 with
        // 30 owed takes 30 off the account while the ticket total stays at -40.
        creditShare = std::min(refundAmount, owed);
    }
    // This and the reference below must be set before the row is built from the refund, since
    // toMap stores the values as they are at that moment.
    refund.creditAmount = Money::isPositive(creditShare) ? -creditShare : 0.0;
    refund.localRef = nextRefundRef(handle, refundedOrder.localRef);
    insertRowMap(handle, QStringLiteral("sales"), refund.toMap());

    // The loop runs by index because the restock and supplier choices are held per line number,
    // and two lines may share one article.
    for (int i = 0; i < refundItems.size(); ++i) {
        const CartItem& item = refundItems.at(i);
        const Product& product = item.product;
        const bool restocked = restock.at(i);

        // The supplier follows the same order as the restock choice: the line first, then the
        // article, then the supplier recorded on the product.
        std::optional<qint64> supplierId = choices.supplierIdByLine.contains(i) ? choices.supplierIdByLine.value(i)
            : choices.supplierIdByProduct.contains(product.id)                  ? choices.supplierIdByProduct.value(product.id)
                                                                                : product.supplierId;
        std::optional<QString> supplierName = choices.supplierNameByLine.contains(i) ? choices.supplierNameByLine.value(i)
                                                                                     : choices.supplierNameByProduct.value(product.id);
        std::optional<QString> supplierCode;
        std::optional<QString> supplierPhone;
        // The supplier's details are copied into the return record. A name already chosen is kept;
        // the stored name is used only when there is none.
        if (supplierId) {
            const QList<QVariantMap> rows = handle.query(QStringLiteral("SELECT * FROM suppliers WHERE id = ? LIMIT 1"), { *supplierId });
            if (!rows.isEmpty()) {
                const QVariantMap& row = rows.first();
                if (!supplierName)
                    supplierName = row.value(QStringLiteral("name")).toString();
                // The code_fournisseur column has priority and code is the fallback. If both are
                // empty, the record's code stays unset instead of holding an empty text.
                QString code = row.value(QStringLiteral("code_fournisseur")).toString();
                if (code.isEmpty())
                    code = row.value(QStringLiteral("code")).toString();
                if (!code.isEmpty())
                    supplierCode = code;
                if (!row.value(QStringLiteral("phone")).toString().isEmpty())
                    supplierPhone = row.value(QStringLiteral("phone")).toString();
            }
        }
        if (!supplierName && product.supplierName && !product.supplierName->isEmpty())
            supplierName = product.supplierName;

        ProductReturn ret;
        ret.id = QStringLiteral("RET-") + uuid();
        ret.sale_order_id = refund.id;
        ret.original_ticket_ref = refundedOrder.localRef;
        ret.created_at = now;
        ret.product_id = product.id;
        ret.product_ref = product.ref;
        ret.product_label = product.label;
        ret.quantity = item.quantity;
        // The price after discount is recorded, and the line total below is built from it: 2 units
        // at 15 give 30. The amount entered for the whole refund is not spread over these records.
        ret.unit_price_ttc = item.unitPriceDiscountedTtc();
        ret.total_refund_amount = item.unitPriceDiscountedTtc() * item.quantity;
        ret.cost_price_ht = product.costPriceHt;
        ret.supplier_id = supplierId;
        ret.supplier_name = supplierName;
        ret.supplier_code = supplierCode;
        ret.supplier_phone = supplierPhone;
        ret.customer_id = refundedOrder.customerId;
        ret.customer_name = refundedOrder.customerName;
        ret.reason = reason;
        ret.is_restocked = restocked;
        ret.supplier_tracking_status = QStringLiteral("pending");
        ret.supplier_refund_amount = 0;
        ret.cashier_name = cashierName;
        ret.notes = restocked ? QStringLiteral("Remis en stock magasin") : QStringLiteral("Hors stock / SAV Fournisseur");
        ret.sync_status = QStringLiteral("pending");
        insertRowMap(handle, QStringLiteral("product_returns"), ret.toMap(), QStringLiteral("INSERT OR REPLACE"));

        const QString note = QStringLiteral("Avoir ") + refund.localRef + QStringLiteral(" (") + reason + QLatin1Char(')');
        const QStringList serials = item.effectiveSerialNumbers();
        // Serials named on the line are marked exactly. Without them, the units recorded as sold
        // on the original ticket are used, which needs that ticket's id.
        if (!serials.isEmpty()) {
            for (const QString& serial : serials) {
                const QString key = serial.trimmed().toLower();
                // A blank serial must be skipped: a missing second number is read as an empty text
                // in the query below, so an empty key would match every such unit.
                if (key.isEmpty())
                    continue;
                // A unit is found by its serial number or by its second number, both trimmed and
                // in lower case like the key.
                for (const QVariantMap& row : handle.query(QStringLiteral("SELECT id FROM product_serials WHERE LOWER(TRIM(serial_number)) = ? "
                                                                          "OR LOWER(TRIM(COALESCE(imei2, ''))) = ?"),
                         { key, key }))
                    markReturnedSerial(handle, row.value(QStringLiteral("id")).toString(), restocked, note);
            }
        } else if (!refundedOrder.id.trimmed().isEmpty()) {
            // A fractional quantity is rounded up and at least one unit is marked: 2.5 gives 3,
            // and the limit is 100. Only units still "sold" are picked, so those marked by an
            // earlier refund are not counted again.
            const int limit = std::clamp(int(std::ceil(item.quantity)), 1, 100);
            for (const QVariantMap& row : handle.query(
                     QStringLiteral("SELECT id FROM product_serials WHERE sale_id = ? AND product_id = ? AND status = 'sold' LIMIT ?"),
                     { refundedOrder.id, product.id, limit }))
                markReturnedSerial(handle, row.value(QStringLiteral("id")).toString(), restocked, note);
        }

        // A service gets its return record like any line but has no stock to move or journal.
        if (product.isService != 0)
            continue;
        // Read before the restock so that the journal gets the true earlier level. The copy
        // carried by the line serves only when the product row is gone.
        const QVariant stockValue = handle.scalar(QStringLiteral("SELECT stock_reel FROM products WHERE id = ? LIMIT 1"), { product.id });
        const double stock = stockValue.isValid() ? stockValue.toDouble() : product.stockReel;

        SaleStockJournal::Entry movement;
        movement.createdAtIso = nowIso;
        movement.productId = product.id;
        movement.productRef = product.ref;
        movement.productLabel = product.label;
        movement.previousStock = stock;
        movement.unitCostHt = product.costPriceHt;
        movement.cashierName = cashierName;
        movement.warehouseId = warehouseId;
        // Goods kept out of stock still get a journal entry with a quantity of 0 and the same
        // level before and after, so the return can be traced without changing stock.
        if (!restocked) {
            movement.movementType = QStringLiteral("retour_sav_hors_stock");
            movement.quantityTaken = 0;
            movement.newStock = stock;
            movement.reason = QStringLiteral("Retour SAV Fournisseur ") + refund.localRef + QStringLiteral(" (Hors Stock) : ") + reason;
            SaleStockJournal::write(handle, movement);
            continue;
        }
        movement.movementType = QStringLiteral("avoir");
        movement.quantityTaken = -item.quantity; // stored as +quantity
        // This call changes the stock and completes the movement: it sets the new level and, for a
        // variant, its own reference, label and cost. The entry must therefore be written after
        // it.
        const std::optional<ProductVariant> variant = _restockRefundedLineInTxn(handle, item, product, stock, warehouseId, nowIso, movement);
        movement.reason = QStringLiteral("Avoir / Retour ") + refund.localRef
            + (variant ? QStringLiteral(" [") + variant->displayLabel() + QLatin1Char(']') : QString()) + QStringLiteral(" : ") + reason
            + QStringLiteral(" (Remis en stock)");
        SaleStockJournal::write(handle, movement);
    }

    // Only the share found above leaves the balance, not the whole refund: a balance of 100 and a
    // share of 30 give 70. The floor at zero keeps the balance from turning negative.
    if (Money::isPositive(creditShare))
        handle.execute(QStringLiteral("UPDATE customers SET outstanding_balance = MAX(0.0, COALESCE(outstanding_balance, 0.0) - ?) WHERE id = ?"),
            { creditShare, refundedOrder.customerId });
    // Money goes back from this station's own drawer only, never from another station's copy.
    if (tender == RefundTender::cash || tender == RefundTender::card) {
        const QVariant shiftId = openLocalShiftId(handle);
        // With no open shift the refund is still stored, and no shift total changes.
        if (shiftId.isValid()) {
            // Cash is added to the shift's cash-out, leaving its sales figures alone. A card
            // refund lowers the card sales and is also added up apart, so the refunded part stays
            // visible.
            if (tender == RefundTender::cash)
                handle.execute(QStringLiteral("UPDATE shifts SET cash_out = cash_out + ? WHERE id = ?"), { refundAmount, shiftId });
            else
                handle.execute(QStringLiteral("UPDATE shifts SET total_card_sales = total_card_sales - ?, "
                                              "total_card_refunds = COALESCE(total_card_refunds, 0.0) + ? WHERE id = ?"),
                    { refundAmount, refundAmount, shiftId });
            shiftChanged = true;
        }
    }
    // In an exchange the new sale is written in the same transaction, so it is committed together
    // with the refund. It works on a copy, which takes the credit note's reference as its voucher
    // code; that reference exists only from this refund on.
    if (choices.exchangeSale) {
        SaleOrder sale = *choices.exchangeSale;
        sale.voucherCode = refund.localRef;
        insertSaleInTxn(handle, sale, false, false, _enforcePositiveStockSetting(), {});
    }
    transaction.commit();

    // Listeners are told only after the commit, so what they read back is the stored result, and a
    // refused refund announces nothing.
    _db.notifyProductsChanged(touched.productIds());
    if (shiftChanged)
        _db.notifyShiftUpdated();
    // The returned ticket carries the reference and credit share settled inside the transaction.
    return refund;
}

// Finds the refunds through the naming scheme of nextRefundRef, ignoring case. They come oldest
// first, and the insertion order decides between equal times.
QList<SaleOrder> SalesStore::getRefundsForOriginalRef(const QString& originalRef)
{
    const QString ref = originalRef.trimmed();
    // A blank reference would leave only the bare prefix to search for, so the answer is an empty
    // list.
    if (ref.isEmpty())
        return {};
    const QString base = QStringLiteral("AV-") + ref;
    // A cancelled credit note gave nothing back: it does not count against the ticket.
    return parseSalesRows(_db.writer()->query(QStringLiteral("SELECT * FROM sales WHERE (local_ref = ? COLLATE NOCASE OR local_ref LIKE ?)")
                                                  + QLatin1String(kNotCancelled) + QStringLiteral(" ORDER BY created_at ASC, rowid ASC"),
        { base, base + QStringLiteral("-R%") }));
}

// Serves both a refund made here and one received from another station. The caller supplies the
// level read before the change; the result is the variant restocked, or nothing when the goods
// went back to the article itself.
std::optional<ProductVariant> SalesStore::_restockRefundedLineInTxn(SqliteConnection& txn, const CartItem& item, const Product& product,
    double stock, qint64 warehouseId, const QString& nowIso, SaleStockJournal::Entry& movement)
{
    // A variant id that no longer has a row ends in an empty list, so its goods return to the
    // article's own stock instead of being lost.
    const QList<QVariantMap> variants = item.variantId && *item.variantId >= 1
        ? txn.query(QStringLiteral("SELECT * FROM product_variants WHERE id = ? LIMIT 1"), { *item.variantId })
        : QList<QVariantMap>();
    if (variants.isEmpty()) {
        // Both decrements are given a negative quantity, which adds the goods back to the article
        // and to the warehouse.
        SaleStockJournal::productDecrement(txn, product.id, -item.quantity);
        SaleStockJournal::warehouseDecrement(txn, product.id, warehouseId, -item.quantity, nowIso);
        // Back into the lot it was sold from, as a cancellation does: the lots stay the article's
        // stock, and the unit can be sold from its lot again.
        if (item.lotId && *item.lotId >= 1)
            txn.execute(QStringLiteral("UPDATE product_lots SET qty_remaining = qty_remaining + ? WHERE id = ? AND product_id = ?"),
                { item.quantity, *item.lotId, product.id });
        // Worked out from the level passed in: 7 before and 2 returned are journaled as 9.
        movement.newStock = stock + item.quantity;
        return std::nullopt;
    }
    const ProductVariant variant = ProductVariant::fromMap(variants.first());
    txn.execute(QStringLiteral("UPDATE product_variants SET stock_reel = stock_reel + ? WHERE id = ?"), { item.quantity, *item.variantId });
    // The parent article's stock follows from its variants, so this must run after the variant's
    // own row was raised. The level it returns is the one journaled.
    movement.newStock = _syncParentStockFromVariantsInTxn(txn, variant.parent_product_id, warehouseId, nowIso);
    // The journal names the variant rather than the article where it can: its own sku and cost if
    // set, otherwise those of the product.
    movement.productRef = variant.sku.value_or(product.ref);
    movement.productLabel = product.label + QStringLiteral(" (") + variant.displayLabel() + QLatin1Char(')');
    movement.unitCostHt = variant.cost_ht_override.value_or(product.costPriceHt);
    return variant;
}
