/*
 * Opens the create and refund dialogs over the parent's top-level window and returns what they
 * stored.
 */
#include "views/management/consigne_dialogs.h"

#include <QWidget>

#include "views/management/consigne_create_dialog.h"
#include "views/management/consigne_refund_dialog.h"

namespace ConsigneDialogs {

std::optional<ConsigneDeposit> askCreate(QWidget* parent, const QList<Customer>& customers, const QList<RepairOrder>& repairOrders)
{
    ConsigneCreateDialog dialog(parent ? parent->window() : nullptr, customers, repairOrders);
    dialog.exec();
    // The dialog's own result decides, not exec()'s return code: a dialog left without a completed
    // save gives an empty optional.
    return dialog.stored();
}

std::optional<ConsigneDeposit> askRefund(QWidget* parent, const ConsigneDeposit& deposit, const QString& operatorName)
{
    ConsigneRefundDialog dialog(parent ? parent->window() : nullptr, deposit, operatorName);
    dialog.exec();
    return dialog.refunded();
}

} // namespace ConsigneDialogs
