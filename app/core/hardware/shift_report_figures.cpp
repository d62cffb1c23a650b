/*
 * Works out the money figures of a shift and reads values back from a loosely typed report map.
 * The totals add up unrounded amounts and round the finished sum, and a cash difference is taken
 * against the expected cash already rounded that way. The map readers share one presence test, so
 * a null value counts as missing for numbers, and the two formatters split whole minutes into
 * hours and minutes.
 */
#include "core/hardware/shift_report_figures.h"

#include <cmath>

#include "utils/rounding.h"

namespace ShiftReportFigures {

double totalSales(const Shift& shift)
{
    return Rounding::cents(shift.total_cash_sales + shift.total_card_sales + shift.total_credit_sales
                           + shift.total_meal_voucher_sales + shift.total_check_sales + shift.total_transfer_sales
                           + shift.total_mobile_pay_sales + shift.total_voucher_sales);
}

std::array<Tender, 6> otherTenders(const Shift& shift)
{
    return {{{"Chèque", shift.total_check_sales},
             {"Virement", shift.total_transfer_sales},
             {"Mobile Pay", shift.total_mobile_pay_sales},
             {"Bon d'Avoir", shift.total_voucher_sales},
             {"Ticket Resto", shift.total_meal_voucher_sales},
             {"Compte Client", shift.total_credit_sales}}};
}

double expectedCash(const Shift& shift)
{
    return Rounding::cents(shift.expectedCash());
}

double discrepancy(const Shift& shift)
{
    return shift.actual_cash ? differenceFor(shift, *shift.actual_cash) : 0.0;
}

double differenceFor(const Shift& shift, double counted)
{
    // A count of 100.00 against 120.50 expected gives -20.50, so a shortage is negative and a
    // surplus positive.
    const double value = Rounding::cents(counted - expectedCash(shift));
    // Negative zero compares equal to 0, so it takes this branch and leaves as plain 0.0.
    return value == 0 ? 0.0 : value; // no "-0"
}

bool has(const QVariantMap& report, const char* key)
{
    const QVariant value = report.value(QLatin1String(key));
    return value.isValid() && !value.isNull();
}

double amount(const QVariantMap& report, std::initializer_list<const char*> keys, double fallback)
{
    for (const char* key : keys) {
        if (!has(report, key))
            continue;
        bool ok = false;
        const double value = report.value(QLatin1String(key)).toDouble(&ok);
        // The first key present decides even when its value is unusable: with "abc" under the
        // first key and 5 under the second, the result is the fallback, not 5.
        return ok && std::isfinite(value) ? value : fallback;
    }
    return fallback;
}

qint64 count(const QVariantMap& report, std::initializer_list<const char*> keys, qint64 fallback)
{
    for (const char* key : keys) {
        if (!has(report, key))
            continue;
        bool ok = false;
        const double value = report.value(QLatin1String(key)).toDouble(&ok);
        // The value is read as a double and cut toward zero, so 3.9 counts as 3 and -3.9 as -3.
        return ok && std::isfinite(value) ? qint64(std::trunc(value)) : fallback;
    }
    return fallback;
}

QList<QVariantMap> maps(const QVariantMap& report, const char* key)
{
    QList<QVariantMap> result;
    for (const QVariant& entry : report.value(QLatin1String(key)).toList())
        if (entry.typeId() == QMetaType::QVariantMap)
            result.append(entry.toMap());
    return result;
}

QString screenMinutes(qint64 minutes)
{
    if (minutes < 60)
        return QString::number(minutes) + QStringLiteral(" min");
    // The minutes are padded to two digits: 125 gives "2h 05m".
    return QStringLiteral("%1h %2m").arg(minutes / 60).arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

QString paperMinutes(qint64 minutes)
{
    if (minutes < 60)
        return QString::number(minutes) + QLatin1Char('m');
    return QStringLiteral("%1h%2").arg(minutes / 60).arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

} // namespace ShiftReportFigures
