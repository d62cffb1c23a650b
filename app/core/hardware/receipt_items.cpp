/*
 * Formats a call number; longer numbers keep their digits (1234 -> "#1234").
 */
#include "core/hardware/receipt_items.h"

namespace ReceiptItems {

QString formatDailyCallNumber(qint64 number)
{
    return QLatin1Char('#') + QStringLiteral("%1").arg(number, 3, 10, QLatin1Char('0'));
}

} // namespace ReceiptItems
