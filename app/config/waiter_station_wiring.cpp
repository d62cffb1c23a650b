/*
 * Builds one WaiterStation::Services out of callbacks over the application's services and hands it
 * to the station that belongs to the mesh. The callbacks run after install has returned, so they
 * hold QPointers instead of references: once its target is destroyed, a callback refuses the PIN,
 * gives an empty station code or does nothing.
 */
#include "config/waiter_station_wiring.h"

#include <QPointer>

#include "core/hardware/printer_service.h"
#include "core/network/lan_mesh_service.h"
#include "core/network/waiter_station.h"
#include "core/sync/dolibarr_sync_service.h"
#include "providers/settings_provider.h"

namespace WaiterStationWiring {

void install(LanMeshService& mesh, SettingsProvider& settings, PrinterService& printer, DolibarrSyncService* sync)
{
    QPointer<SettingsProvider> source(&settings);
    QPointer<PrinterService> printers(&printer);
    WaiterStation::Services services;
    services.settings = &settings;
    services.verifySupervisorPin = [source](const QString& pin) { return source && source->verifySupervisorPin(pin); };
    services.stationCode = [source] { return source ? source->stationCode() : QString(); };
    services.printReceipt = [printers](const SaleOrder& sale) {
        // Without a printer service the caller gets a default-constructed QFuture, which is
        // already cancelled and holds no result to read.
        return printers ? printers->printReceipt(sale) : QFuture<PrinterResult>();
    };
    services.printPreBill = [printers](const SaleOrder& sale, int guestCount, const QString& tableText) {
        return printers ? printers->printPreBill(sale, guestCount, tableText) : QFuture<PrinterResult>();
    };
    services.printKitchenTicket = [printers](const KitchenOrder& order, const std::optional<QString>& stationName) {
        return printers ? printers->printKitchenTicket(order, stationName) : QFuture<PrinterResult>();
    };
    if (sync) {
        QPointer<DolibarrSyncService> erp(sync);
        // The ERP setting is read at each call, so switching it on or off needs no new install.
        services.pushPendingSales = [erp, source] {
            if (erp && source && source->isDolibarrEnabled())
                (void)erp->pushPendingSalesAsync();
        };
    }
    WaiterStation::of(mesh).setServices(services);
}

} // namespace WaiterStationWiring
