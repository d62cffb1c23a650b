#include "providers/kiosk_sales_database.h"

#include "core/database/pos_database.h"

KioskSalesDatabase::KioskSalesDatabase(PosDatabase& database)
    : _database(database)
{
}

QString KioskSalesDatabase::nextKioskReference()
{
    return _database.nextMonotonicFiscalRef(QStringLiteral("K"));
}

void KioskSalesDatabase::insertSale(const SaleOrder& sale)
{
    _database.insertSale(sale);
}

void KioskSalesDatabase::recordSaleInShift(double cashAmount, double cardAmount)
{
    _database.recordSaleInShift(cashAmount, cardAmount);
}
