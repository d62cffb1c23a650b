#pragma once

// What an import of a hot-standby bundle wrote.
struct HotStandbyImportResult {
    bool applied = false;
    int restoredKitchenOrders = 0;
    int restoredProducts = 0;
    int restoredTables = 0;
};
