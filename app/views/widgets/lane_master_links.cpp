#include "views/widgets/lane_master_links.h"

#include "core/network/lan_mesh_service.h"
#include "core/network/lane_master_calls.h"

namespace LaneMasterLinks {

MasterVoucherAnswer validateVoucher(LanMeshService& mesh, const QString& code)
{
    const LaneMasterCalls::VoucherValidation answer = LaneMasterCalls::validateVoucherOnMaster(mesh, code);
    MasterVoucherAnswer result;
    result.error = answer.error;
    result.offline = answer.offline;
    result.valid = answer.valid;
    result.voucher = answer.voucher;
    return result;
}

ParkedOrdersDialog::SharedTickets sharedTickets(LanMeshService& mesh)
{
    ParkedOrdersDialog::SharedTickets shared;
    shared.fetch = [&mesh] { return LaneMasterCalls::fetchSharedParkedOrders(mesh); };
    shared.claim = [&mesh](const QString& id) { return LaneMasterCalls::claimSharedParkedOrder(mesh, id); };
    shared.remove = [&mesh](const QString& id) { return LaneMasterCalls::deleteSharedParkedOrder(mesh, id); };
    return shared;
}

} // namespace LaneMasterLinks
