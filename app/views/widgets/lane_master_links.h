#pragma once

#include <QString>

#include "views/widgets/parked_orders_dialog.h"
#include "views/widgets/payment_dialog.h"

class LanMeshService;

// What the checkout's dialogs ask the master on a secondary till: whether a store voucher is
// good (the vouchers live on the master), and the tickets parked on other tills. Each call is one
// attempt on the network; an unreachable master answers as the dialogs expect (offline, an
// empty list, none).
namespace LaneMasterLinks {

MasterVoucherAnswer validateVoucher(LanMeshService& mesh, const QString& code);
ParkedOrdersDialog::SharedTickets sharedTickets(LanMeshService& mesh);

} // namespace LaneMasterLinks
