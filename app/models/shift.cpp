/*
 * Maps a cash session to and from its row and works out the cash difference on the way out.
 * fromMap keeps the count and difference found in the row; once a count exists, toMap writes
 * counted minus expected cash instead, so the saved difference agrees with the amounts saved
 * beside it. Without a count, the difference that was read passes through unchanged.
 */
#include "shift.h"

#include "models/record_reading.h"
#include "utils/iso_date_time.h"

using namespace RecordReading;

namespace {

// The fallback is used only when trimmedText yields no value. Trimming keeps stray spaces from
// making one station code look like two.
QString trimmedOr(const QVariant& v, const QString& fallback)
{
    const std::optional<QString> t = trimmedText(v);
    return t ? *t : fallback;
}

// A value that is already a QDateTime skips the text parser; the result may be invalid, so callers
// decide what that means.
QDateTime readTime(const QVariant& v)
{
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime();
    return IsoDateTime::parse(textForm(v));
}

} // namespace

Shift Shift::fromMap(const QVariantMap& map)
{
    Shift s;
    s.station_code = trimmedOr(map.value("station_code"), QStringLiteral("C01"));
    s.station_name = trimmedOr(map.value("station_name"), QStringLiteral("POS 1 - Comptoir"));
    s.id = textForm(map.value("id"));
    s.cashier_name = optionalText(map.value("cashier_name")).value_or(QStringLiteral("Admin"));
    s.start_time = readTime(map.value("start_time"));
    // A missing start becomes the current time, but a missing end must stay invalid, because that
    // marks a shift still running.
    if (!s.start_time.isValid())
        s.start_time = QDateTime::currentDateTime();
    s.end_time = readTime(map.value("end_time"));
    s.starting_cash = strictReal(map, "starting_cash").value_or(0);
    s.total_cash_sales = strictReal(map, "total_cash_sales").value_or(0);
    s.total_card_sales = strictReal(map, "total_card_sales").value_or(0);
    s.total_card_refunds = strictReal(map, "total_card_refunds").value_or(0);
    s.total_credit_sales = strictReal(map, "total_credit_sales").value_or(0);
    s.total_meal_voucher_sales = strictReal(map, "total_meal_voucher_sales").value_or(0);
    s.total_check_sales = strictReal(map, "total_check_sales").value_or(0);
    s.total_transfer_sales = strictReal(map, "total_transfer_sales").value_or(0);
    s.total_mobile_pay_sales = strictReal(map, "total_mobile_pay_sales").value_or(0);
    s.total_voucher_sales = strictReal(map, "total_voucher_sales").value_or(0);
    s.total_tips = strictReal(map, "total_tips").value_or(0);
    s.cash_in = strictReal(map, "cash_in").value_or(0);
    s.cash_out = strictReal(map, "cash_out").value_or(0);
    // No default here: a count of 0 is an empty drawer, while no value means nobody has counted.
    // With a default of 0, an uncounted shift expecting 500 would be saved with a difference of
    // -500.
    s.actual_cash = strictReal(map, "actual_cash");
    s.difference = strictReal(map, "difference");
    s.status = optionalText(map.value("status")).value_or(QStringLiteral("open"));
    s.is_remote = exactFlag(map.value("is_remote"));
    return s;
}

// For example, starting cash 200, cash sales 350, cash in 50 and cash out 100 make 500 expected; a
// count of 495 writes a difference of -5, whatever the difference field holds.
QVariantMap Shift::toMap() const
{
    return {
        {"id", id},
        {"cashier_name", cashier_name},
        {"start_time", IsoDateTime::toText(start_time)},
        {"end_time", IsoDateTime::toVariant(end_time)},
        {"starting_cash", starting_cash},
        {"total_cash_sales", total_cash_sales},
        {"total_card_sales", total_card_sales},
        {"total_card_refunds", total_card_refunds},
        {"total_credit_sales", total_credit_sales},
        {"total_meal_voucher_sales", total_meal_voucher_sales},
        {"total_check_sales", total_check_sales},
        {"total_transfer_sales", total_transfer_sales},
        {"total_mobile_pay_sales", total_mobile_pay_sales},
        {"total_voucher_sales", total_voucher_sales},
        {"total_tips", total_tips},
        {"cash_in", cash_in},
        {"cash_out", cash_out},
        {"actual_cash", orNull(actual_cash)},
        {"difference", actual_cash ? QVariant(discrepancy()) : orNull(difference)},
        {"status", status},
        {"station_code", station_code},
        {"station_name", station_name},
        {"is_remote", is_remote ? 1 : 0},
    };
}

// Works on a copy, so the caller's shift keeps its own flag and all amounts carry over unchanged.
Shift Shift::copyWith() const
{
    Shift copy = *this;
    copy.is_remote = true;
    return copy;
}
