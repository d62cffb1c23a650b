#include "views/management/consigne_dialogs.h"

namespace ConsigneDialogs {

std::optional<ConsigneDeposit> askCreate(QWidget*, const QList<Customer>&, const QList<RepairOrder>&)
{
    return std::nullopt;
}

std::optional<ConsigneDeposit> askRefund(QWidget*, const ConsigneDeposit&, const QString&)
{
    return std::nullopt;
}

} // namespace ConsigneDialogs
