#pragma once

#include <QString>

// The small label of the printed documents that the shared receipt helpers
// (core/services/receipt_line_helpers.h, core/services/vat_breakdown.h) do not cover.
namespace ReceiptItems {

// "#" and the number padded with zeros to three digits (7 -> "#007").
QString formatDailyCallNumber(qint64 number);

} // namespace ReceiptItems
