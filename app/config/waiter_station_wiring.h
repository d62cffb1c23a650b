#pragma once

class DolibarrSyncService;
class LanMeshService;
class PrinterService;
class SettingsProvider;

// Hands the master's waiter and kitchen-screen procedures what they need of the station: its
// settings, the store supervisor PIN, the printers and the ERP push of pending sales.
namespace WaiterStationWiring {

void install(LanMeshService& mesh, SettingsProvider& settings, PrinterService& printer, DolibarrSyncService* sync);

} // namespace WaiterStationWiring
