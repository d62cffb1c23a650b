#pragma once

#include <QList>
#include <QString>

#include <optional>

#include "models/consigne_deposit.h"
#include "models/customer.h"
#include "models/repair_order.h"

class QWidget;

// The garage's core-charge deposits: taking a new one and refunding a held one. Each dialog
// writes through the database itself.
namespace ConsigneDialogs {

// Modal, a tap outside closes it. The stored deposit, or nothing when left without saving.
std::optional<ConsigneDeposit> askCreate(QWidget* parent, const QList<Customer>& customers,
                                         const QList<RepairOrder>& repairOrders);

// Modal, a tap outside closes it. The deposit as the database returned it after the refund,
// or nothing.
std::optional<ConsigneDeposit> askRefund(QWidget* parent, const ConsigneDeposit& deposit, const QString& operatorName);

} // namespace ConsigneDialogs
