#pragma once

#include <functional>

#include "core/hardware/station_printer_config.h"
#include "models/kitchen_enums.h"

// What a kitchen ticket reads of the settings store (keys in comments), fresh at every print.
struct KitchenTicketSettings {
    bool autoCut = true;            // pos_auto_cut
    bool showPaidBadgeOnKds = true; // pos_show_paid_badge_on_kds
    // The station's printer (pos_station_printers_json); unset: the default configuration.
    std::function<StationPrinterConfig(KitchenStation)> stationConfig;

    StationPrinterConfig configForStation(KitchenStation station) const
    {
        if (stationConfig)
            return stationConfig(station);
        StationPrinterConfig fallback;
        fallback.stationCode = enumName(station);
        return fallback;
    }
};
