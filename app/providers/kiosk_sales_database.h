#pragma once

#include "providers/kiosk_ports.h"

class PosDatabase;

// The kiosk's sale side over the station's database. References come from the monotonic
// fiscal counter, so they never repeat across restarts or stations sharing a file.
class KioskSalesDatabase : public KioskSales {
public:
    explicit KioskSalesDatabase(PosDatabase& database);

    QString nextKioskReference() override;
    void insertSale(const SaleOrder& sale) override;
    void recordSaleInShift(double cashAmount, double cardAmount) override;
    void insertCardOrder(const SaleOrder& sale, const QList<KitchenOrder>& kitchenOrders,
                         const std::function<void(const KitchenOrder&)>& saveKitchenOrder) override;

private:
    PosDatabase& _database;
};
