#pragma once

#include <optional>

#include <QDate>
#include <QTime>

class QWidget;

// The pickup date and time pickers of the cake order form; none when dismissed.
namespace CakeOrderPickers {

std::optional<QDate> pickDate(QWidget* parent, const QDate& current, const QDate& first, const QDate& last);
std::optional<QTime> pickTime(QWidget* parent, const QTime& current);

} // namespace CakeOrderPickers
