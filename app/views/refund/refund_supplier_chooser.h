#pragma once

#include <QList>

#include <optional>

#include "app/models/supplier.h"

class QWidget;

// The list of suppliers to pick the one that takes a returned article back; none when it is
// closed without a choice.
namespace RefundSupplierChooser {

QString supplierText(const Supplier& supplier);
std::optional<Supplier> choose(QWidget* parent, const QList<Supplier>& suppliers);

} // namespace RefundSupplierChooser
