#include "providers/kiosk_sales_database.h"

#include "core/database/database_settings.h"
#include "core/database/pos_database.h"
#include "core/database/sales_store.h"
#include "core/database/fiscal_store.h"
#include "core/database/production_store.h"

KioskSalesDatabase::KioskSalesDatabase(PosDatabase& database)
    : _database(database)
{
}

QString KioskSalesDatabase::nextKioskReference()
{
    // Under the station's code, as the tills' tickets: the master numbers the orders of the
    // kiosks it serves on a "K" sequence of its own, and keeps one ticket per reference, so a
    // station's card sale under a number the master gave too would never reach its books.
    const DatabaseSettings* settings = _database.settings();
    const QString station = settings ? settings->stationCode().trimmed() : QString();
    return _database.fiscal().nextMonotonicFiscalRef(QStringLiteral("K"), station.isEmpty() ? std::nullopt : std::optional<QString>(station));
}

void KioskSalesDatabase::insertSale(const SaleOrder& sale)
{
    _database.sales().insertSale(sale);
}

void KioskSalesDatabase::recordSaleInShift(double cashAmount, double cardAmount)
{
    _database.sales().recordSaleInShift(cashAmount, cardAmount);
}

void KioskSalesDatabase::insertCardOrder(const SaleOrder& sale, const QList<KitchenOrder>& kitchenOrders,
                                         const std::function<void(const KitchenOrder&)>&)
{
    // Sale, shift takings and kitchen orders in one transaction: they can never disagree.
    const DatabaseSettings* settings = _database.settings();
    _database.production().insertKioskOrderAtomic(sale, kitchenOrders, std::nullopt, QString(),
                                     settings && settings->preventNegativeInventory());
}
