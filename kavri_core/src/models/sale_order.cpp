/*
 * Converts completed sales between the SaleOrder record and the key/value map used for storage and
 * exchange, and answers questions about refunds and open credit. Reading goes through fromMap,
 * which fills absent values with defaults; fromJson first rebuilds the lines from the map itself,
 * using placeholder products in place of catalogue ones. toMap is the way back, and its key names
 * and payment method names must match what the reader expects. The refund and credit methods
 * change nothing: they work from the record's amounts, lines and reference, or purely from their
 * arguments.
 */
#include "sale_order.h"

#include "models/record_reading.h"
#include "utils/enum_names.h"
#include "utils/iso_date_time.h"
#include "utils/json_text.h"
#include "utils/money.h"

using namespace RecordReading;

namespace {

// Built once, on the first call, and shared by the writer and the reader. The texts are stored
// under "payment_method", so changing one would make existing records fall back to cash, the
// default given as the last argument.
const EnumNames<PaymentMethodType>& methodNames()
{
    static const EnumNames<PaymentMethodType> table(
        {{PaymentMethodType::cash, "cash"}, {PaymentMethodType::card, "card"}, {PaymentMethodType::split, "split"},
         {PaymentMethodType::credit, "credit"}, {PaymentMethodType::mealVoucher, "mealVoucher"},
         {PaymentMethodType::check, "check"}, {PaymentMethodType::transfer, "transfer"},
         {PaymentMethodType::mobilePay, "mobilePay"}, {PaymentMethodType::voucher, "voucher"}},
        PaymentMethodType::cash);
    return table;
}

Product placeholderProduct(const QVariantMap& line)
{
    Product p;
    p.id = strictTruncated(line, "product_id").value_or(0);
    p.ref = trimmedText(line.value("product_ref")).value_or(QStringLiteral("REF"));
    p.label = trimmedText(line.value("product_label")).value_or(QStringLiteral("Article"));
    p.priceTtc = strictReal(line, "unit_price_ttc").value_or(0);
    p.vatRate = strictReal(line, "vat_rate").value_or(20);
    // The line carries a price with tax, so the price without tax is derived: 12.00 at 20% gives
    // 12 / 1.2 = 10.00. With a rate of zero or below, both prices are the same.
    p.priceHt = p.vatRate > 0 ? p.priceTtc / (1.0 + p.vatRate / 100.0) : p.priceTtc;
    p.isService = strictTruncated(line, "is_service").value_or(0);
    p.category = optionalText(line.value("product_category")).value_or(QStringLiteral("Général"));
    return p;
}

} // namespace

QString enumName(PaymentMethodType method)
{
    return methodNames().name(method);
}

PaymentMethodType paymentMethodTypeFromString(const QString& text)
{
    return methodNames().read(text);
}

QString paymentMethodLabel(PaymentMethodType method)
{
    // The switch has no default, which lets the compiler warn when a new method has no label. The
    // return after it serves values outside the enumerators.
    switch (method) {
    case PaymentMethodType::cash: return QStringLiteral("Espèces");
    case PaymentMethodType::card: return QStringLiteral("Carte / TPE");
    case PaymentMethodType::split: return QStringLiteral("Paiement Mixte");
    case PaymentMethodType::credit: return QStringLiteral("Compte Client");
    case PaymentMethodType::mealVoucher: return QStringLiteral("Ticket Resto");
    case PaymentMethodType::check: return QStringLiteral("Chèque");
    case PaymentMethodType::transfer: return QStringLiteral("Virement");
    case PaymentMethodType::mobilePay: return QStringLiteral("Mobile Pay");
    case PaymentMethodType::voucher: return QStringLiteral("Bon d'Avoir");
    }
    return QStringLiteral("Espèces");
}

SaleOrder SaleOrder::fromMap(const QVariantMap& map, const QList<CartItem>& lines)
{
    SaleOrder s;
    s.id = textForm(map.value("id"));
    s.localRef = textForm(map.value("local_ref"));
    const QVariant created = map.value("created_at");
    // The date may arrive as a real date-time or as ISO text, depending on where the map comes
    // from. An absent or unreadable one becomes the current time, so reading the same incomplete
    // map twice can give two different dates.
    s.createdAt = created.typeId() == QMetaType::QDateTime ? created.toDateTime() : IsoDateTime::parse(textForm(created));
    if (!s.createdAt.isValid())
        s.createdAt = QDateTime::currentDateTime();
    // A missing customer becomes id 1 with the walk-in name below, the same id as the field's own
    // default.
    s.customerId = lenientInteger(map.value("customer_id")).value_or(1);
    s.customerName = optionalText(map.value("customer_name")).value_or(QStringLiteral("Client Passager"));
    s.items = lines;
    // Absent amounts read as 0, so a missing amount cannot be told apart from a recorded zero once
    // the record is built.
    s.totalHt = strictReal(map, "total_ht").value_or(0);
    s.totalVat = strictReal(map, "total_vat").value_or(0);
    s.totalTtc = strictReal(map, "total_ttc").value_or(0);
    s.discountTotal = strictReal(map, "discount_total").value_or(0);
    s.paymentMethod = paymentMethodTypeFromString(textForm(map.value("payment_method")));
    s.amountPaid = strictReal(map, "amount_paid").value_or(0);
    s.changeGiven = strictReal(map, "change_given").value_or(0);
    s.cashAmount = strictReal(map, "cash_amount").value_or(0);
    s.cardAmount = strictReal(map, "card_amount").value_or(0);
    s.creditAmount = strictReal(map, "credit_amount").value_or(0);
    s.mealVoucherAmount = strictReal(map, "meal_voucher_amount").value_or(0);
    s.checkAmount = strictReal(map, "check_amount").value_or(0);
    s.transferAmount = strictReal(map, "transfer_amount").value_or(0);
    s.mobilePayAmount = strictReal(map, "mobile_pay_amount").value_or(0);
    s.voucherAmount = strictReal(map, "voucher_amount").value_or(0);
    // Kept as an optional, unlike the amounts above, so that toMap can write the absence back as
    // null.
    s.voucherCode = optionalText(map.value("voucher_code"));
    s.paymentMetaJson = optionalText(map.value("payment_meta_json"));
    s.tpeAuthNumber = optionalText(map.value("tpe_auth_number"));
    s.syncStatus = optionalText(map.value("sync_status")).value_or(QStringLiteral("pending"));
    s.syncError = optionalText(map.value("sync_error"));
    s.retryCount = strictTruncated(map, "retry_count").value_or(0);
    const QVariant attempt = map.value("last_sync_attempt");
    // Unlike the creation date, a missing attempt is left invalid and does not become the current
    // time, so it still reads as "not tried yet".
    if (attempt.typeId() == QMetaType::QDateTime)
        s.lastSyncAttempt = attempt.toDateTime();
    else if (!textForm(attempt).isEmpty())
        s.lastSyncAttempt = IsoDateTime::parse(textForm(attempt));
    s.dolibarrInvoiceId = lenientInteger(map.value("dolibarr_invoice_id"));
    s.dolibarrInvoiceRef = optionalText(map.value("dolibarr_invoice_ref"));
    s.cashierName = optionalText(map.value("cashier_name")).value_or(QStringLiteral("Admin"));
    s.vehicleNote = optionalText(map.value("vehicle_note"));
    s.orderType = optionalText(map.value("order_type"));
    s.tableId = optionalText(map.value("table_id"));
    s.tableName = optionalText(map.value("table_name"));
    s.floorName = optionalText(map.value("floor_name"));
    s.waiterName = optionalText(map.value("waiter_name"));
    s.guestCount = strictTruncated(map, "guest_count").value_or(0);
    s.tipAmount = strictReal(map, "tip_amount").value_or(0);
    s.serviceChargeAmount = strictReal(map, "service_charge_amount").value_or(0);
    s.isComp = exactFlag(map.value("is_comp"));
    s.compReason = optionalText(map.value("comp_reason"));
    s.deliveryPhone = optionalText(map.value("delivery_phone"));
    s.deliveryAddress = optionalText(map.value("delivery_address"));
    s.deliveryFee = strictReal(map, "delivery_fee").value_or(0);
    s.deliveryDriver = optionalText(map.value("delivery_driver"));
    s.deliverySource = optionalText(map.value("delivery_source"));
    s.dailyCallNumber = lenientInteger(map.value("daily_call_number"));
    s.stationCode = optionalText(map.value("station_code"));
    s.stationName = optionalText(map.value("station_name"));
    s.shiftId = optionalText(map.value("shift_id"));
    s.originCashAccountId = lenientInteger(map.value("origin_cash_account_id"));
    return s;
}

SaleOrder SaleOrder::fromJson(const QVariantMap& map)
{
    return fromMap(map, _parseFallbackItems(map));
}

// Looks for the lines in two places: a ready list under "items" comes first, then JSON text under
// "items_json", the form toMap writes. Without a usable list the result is empty and no error is
// reported.
QList<CartItem> SaleOrder::_parseFallbackItems(const QVariantMap& map)
{
    QVariant source;
    const QVariant items = map.value("items");
    const QVariant itemsJson = map.value("items_json");
    // An "items" list wins even when it is empty; "items_json" is not consulted in that case.
    if (items.typeId() == QMetaType::QVariantList) {
        source = items;
    } else if (itemsJson.typeId() == QMetaType::QString && !itemsJson.toString().trimmed().isEmpty()) {
        bool ok = false;
        const QVariant parsed = JsonText::parse(itemsJson.toString().toUtf8(), &ok);
        if (ok)
            source = parsed;
    }
    QList<CartItem> lines;
    // Also catches JSON that parses but is not a list, such as a single object, as well as a
    // source left unset by a parse failure.
    if (source.typeId() != QMetaType::QVariantList)
        return lines;
    for (const QVariant& element : source.toList()) {
        // An element that is not an object is dropped on its own and the remaining lines are still
        // read.
        if (element.typeId() != QMetaType::QVariantMap)
            continue;
        const QVariantMap line = element.toMap();
        lines.append(CartItem::fromMap(line, placeholderProduct(line)));
    }
    return lines;
}

QVariantMap SaleOrder::toMap() const
{
    // These keys are written whatever the record holds; an unset optional goes out as null, so a
    // stored value can be cleared. A field added to the record needs an entry here and a matching
    // read in fromMap, or it is lost on a round trip.
    QVariantMap m{
        {"id", id},
        {"local_ref", localRef},
        {"created_at", IsoDateTime::toText(createdAt)},
        {"customer_id", customerId},
        {"customer_name", customerName},
        {"items_json", CartItem::encodeLineList(items)},
        {"total_ht", totalHt},
        {"total_vat", totalVat},
        {"total_ttc", totalTtc},
        {"discount_total", discountTotal},
        {"payment_method", enumName(paymentMethod)},
        {"amount_paid", amountPaid},
        {"change_given", changeGiven},
        {"cash_amount", cashAmount},
        {"card_amount", cardAmount},
        {"credit_amount", creditAmount},
        {"meal_voucher_amount", mealVoucherAmount},
        {"check_amount", checkAmount},
        {"transfer_amount", transferAmount},
        {"mobile_pay_amount", mobilePayAmount},
        {"voucher_amount", voucherAmount},
        {"voucher_code", orNull(voucherCode)},
        {"payment_meta_json", orNull(paymentMetaJson)},
        {"tpe_auth_number", orNull(tpeAuthNumber)},
        {"sync_status", syncStatus},
        {"sync_error", orNull(syncError)},
        {"retry_count", retryCount},
        {"last_sync_attempt", IsoDateTime::toVariant(lastSyncAttempt)},
        {"dolibarr_invoice_id", orNull(dolibarrInvoiceId)},
        {"dolibarr_invoice_ref", orNull(dolibarrInvoiceRef)},
        {"cashier_name", cashierName},
        {"vehicle_note", orNull(vehicleNote)},
        {"order_type", orNull(orderType)},
        {"table_id", orNull(tableId)},
        {"table_name", orNull(tableName)},
        {"floor_name", orNull(floorName)},
        {"waiter_name", orNull(waiterName)},
        {"guest_count", guestCount},
        {"tip_amount", tipAmount},
        {"service_charge_amount", serviceChargeAmount},
        {"is_comp", isComp ? 1 : 0},
        {"comp_reason", orNull(compReason)},
        {"delivery_phone", orNull(deliveryPhone)},
        {"delivery_address", orNull(deliveryAddress)},
        {"delivery_fee", deliveryFee},
        {"delivery_driver", orNull(deliveryDriver)},
        {"delivery_source", orNull(deliverySource)},
        {"daily_call_number", orNull(dailyCallNumber)},
    };
    // The last four keys are left out when unset, not written as null, so a receiver can tell "not
    // stated" from an emptied value.
    if (stationCode)
        m.insert("station_code", *stationCode);
    if (stationName)
        m.insert("station_name", *stationName);
    if (shiftId)
        m.insert("shift_id", *shiftId);
    if (originCashAccountId)
        m.insert("origin_cash_account_id", *originCashAccountId);
    return m;
}

// Changes the sync status alone: the previous sync error, retry count and last attempt travel
// along unchanged.
SaleOrder SaleOrder::copyWith(const QString& newSyncStatus) const
{
    SaleOrder copy = *this;
    copy.syncStatus = newSyncStatus;
    return copy;
}

// A broad test: a negative total, a reference starting with "AV-" or a single line with negative
// quantity is enough. A sale with one returned article therefore counts, even if its total is
// positive.
bool SaleOrder::isRefund() const
{
    if (totalTtc < 0 || localRef.startsWith(QLatin1String("AV-")))
        return true;
    for (const CartItem& line : items)
        if (line.quantity < 0)
            return true;
    return false;
}

bool SaleOrder::refundsLinesAsSold() const
{
    // Written as a negated comparison so that a total that is not a number is rejected along with
    // zero and positive ones.
    if (!(totalTtc < 0) || items.isEmpty())
        return false;
    // A sale paying out a returned deposit larger than what it sells is below zero through that
    // line's own negative amount: its other lines are sold, not given back.
    const bool creditNote = localRef.trimmed().startsWith(QLatin1String("AV-"), Qt::CaseInsensitive);
    // With a total of -12, one line of quantity 1 at 12 gives true. Add a deposit line of quantity
    // 1 at -20 and the result is false, unless the reference marks a credit note, where negative
    // prices are accepted. A negative quantity rules it out in both cases.
    for (const CartItem& line : items)
        if (line.quantity < 0 || (!creditNote && line.unitPriceDiscountedTtc() < 0))
            return false;
    return true;
}

double SaleOrder::openCreditOf(double totalTtc, bool onCredit, double creditAmount, double tendered)
{
    // A recorded credit part settles the answer before the payment method or the tenders are
    // looked at: with 30 recorded on a ticket of 50, 30 is owed.
    if (Money::isPositive(creditAmount))
        return creditAmount;
    if (!onCredit)
        return 0;
    // Nothing is deducted for a partial tender: on a total of 50, tenders of 20 leave 50 owed and
    // tenders of 50 leave 0. The tolerance keeps a rounding difference from reopening a ticket
    // that is paid.
    return tendered >= totalTtc - Money::kTolerance ? 0.0 : totalTtc;
}

double SaleOrder::settlementOpenCreditOf(double totalTtc, bool onCredit, double creditAmount, double tendered, double amountPaid)
{
    const double open = openCreditOf(totalTtc, onCredit, creditAmount, tendered);
    // A recorded credit part, or a ticket that owes nothing, needs no refinement from the paid
    // amount.
    if (Money::isPositive(creditAmount) || open <= 0)
        return open;
    const double rest = totalTtc - amountPaid;
    // With a total of 50 and no tenders, a paid amount of 20 leaves 30 owed. A paid amount of 50
    // leaves no rest, and the whole 50 is owed: at this point the tenders have already failed to
    // cover the total, so that figure does not prove payment.
    return rest > Money::kTolerance ? rest : totalTtc;
}

double SaleOrder::tenderedAmount() const
{
    // The credit part is left out because it is still owed, not received. Change given is not
    // subtracted either.
    return cashAmount + cardAmount + mealVoucherAmount + checkAmount + transferAmount + mobilePayAmount + voucherAmount;
}
