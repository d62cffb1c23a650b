/*
 * Maps a store credit note to and from its row and decides whether it can still be spent. Expiry
 * is worked out from the clock at each call and does not touch status, so an expired voucher can
 * still read active; isRedeemable therefore checks status, balance and date together. A redemption
 * is a changed copy from copyWith, which the caller has to save.
 */
#include "store_voucher.h"

#include "models/record_reading.h"
#include "utils/iso_date_time.h"
#include "utils/money.h"

using namespace RecordReading;

namespace {

QDateTime readTime(const QVariant& v)
{
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime();
    return IsoDateTime::parse(textForm(v));
}

} // namespace

StoreVoucher StoreVoucher::fromMap(const QVariantMap& map)
{
    StoreVoucher v;
    v.id = textForm(map.value("id"));
    v.code = textForm(map.value("code"));
    v.customer_id = lenientInteger(map.value("customer_id"));
    v.customer_name = optionalText(map.value("customer_name"));
    v.original_amount = strictReal(map, "original_amount").value_or(0);
    // Not derived from original_amount: a row without this key has nothing left to spend.
    v.remaining_amount = strictReal(map, "remaining_amount").value_or(0);
    v.created_at = readTime(map.value("created_at"));
    if (!v.created_at.isValid())
        v.created_at = QDateTime::currentDateTime();
    // Left invalid when absent, which isExpired takes as a voucher without an end date.
    v.expires_at = readTime(map.value("expires_at"));
    v.source_sale_ref = optionalText(map.value("source_sale_ref"));
    v.created_by = optionalText(map.value("created_by")).value_or(QStringLiteral("Admin"));
    v.status = optionalText(map.value("status")).value_or(QStringLiteral("active"));
    v.redeemed_sale_id = optionalText(map.value("redeemed_sale_id"));
    v.notes = optionalText(map.value("notes"));
    return v;
}

QVariantMap StoreVoucher::toMap() const
{
    return {
        {"id", id},
        {"code", code},
        {"customer_id", orNull(customer_id)},
        {"customer_name", orNull(customer_name)},
        {"original_amount", original_amount},
        {"remaining_amount", remaining_amount},
        {"created_at", IsoDateTime::toText(created_at)},
        {"expires_at", IsoDateTime::toVariant(expires_at)},
        {"source_sale_ref", orNull(source_sale_ref)},
        {"created_by", created_by},
        {"status", status},
        {"redeemed_sale_id", orNull(redeemed_sale_id)},
        {"notes", orNull(notes)},
    };
}

// All three fields are replaced, so an empty redeemedSaleId clears an earlier one. Spending 30 of
// a 50 voucher means passing 20, the new balance and not the amount spent; original_amount stays
// 50.
StoreVoucher StoreVoucher::copyWith(double remainingAmount, const QString& newStatus,
                                    const std::optional<QString>& redeemedSaleId) const
{
    StoreVoucher copy = *this;
    copy.remaining_amount = remainingAmount;
    copy.status = newStatus;
    copy.redeemed_sale_id = redeemedSaleId;
    return copy;
}

// The comparison is strict, so the voucher still holds at the exact moment of expiry.
bool StoreVoucher::isExpired() const
{
    return expires_at.isValid() && QDateTime::currentDateTime() > expires_at;
}

bool StoreVoucher::isRedeemable() const
{
    return status == QLatin1String("active") && Money::isPositive(remaining_amount) && !isExpired();
}
