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
    return _database.fiscal().nextMonotonicFiscalRef(QStringLiteral("K"));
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
