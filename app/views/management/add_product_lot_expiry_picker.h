#pragma once

#include <optional>

#include <QDate>

class QWidget;

// The calendar of the lot form's expiry: modal over `parent`, opened on `initial` (kept within
// the range), the day picked, or nothing when dismissed.
namespace AddProductLotExpiryPicker {

std::optional<QDate> ask(QWidget* parent, const QDate& initial, const QDate& earliest, const QDate& latest);

} // namespace AddProductLotExpiryPicker
