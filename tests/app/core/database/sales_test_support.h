/*
 * Supplies the database, settings and sample records the sales tests start from. SalesDatabase
 * opens a temporary database, attaches in-memory settings and empties the product table, so a test
 * adds its own products first. From there catalogProduct reads a product back, line turns it into
 * a cart line and makeSale wraps lines into a sale ready to store.
 */
#pragma once

#include <QDateTime>
#include <QString>
#include <QUuid>

#include "core/database/database_settings.h"
#include "core/database/pos_database.h"
#include "core/database/catalog_store.h"
#include "database_test_support.h"
#include "models/cart_item.h"
#include "models/sale_order.h"
#include "app/models/shift.h"

// Settings of the sales store held in memory.
struct SalesSettings : DatabaseSettings {
    // The fields are plain and public, so a test can set them directly; saving a warehouse id
    // writes the same field that warehouseId reads.
    qint64 warehouse = 1;
    bool preventNegative = false;
    int cutoff = 5;
    qint64 warehouseId() const override { return warehouse; }
    void saveDolibarrWarehouseId(qint64 id) override { warehouse = id; }
    bool preventNegativeInventory() const override { return preventNegative; }
    int businessDayCutoffHour() const override { return cutoff; }
};

// A database file with the sales settings attached.
struct SalesDatabase : TempDatabase {
    // Handed to the database by address, so it has to stay alive while the database uses it.
    SalesSettings config;
    SalesDatabase()
    {
        db->setSettings(&config);
        // The showcase catalogue of a test run is not wanted here: each test builds its own.
        conn().execute(QStringLiteral("DELETE FROM products"));
    }
    // Attaches the settings again after the reopen. Products are not deleted here, so rows written
    // before the reopen remain.
    void reopenWithSettings()
    {
        reopen();
        db->setSettings(&config);
    }
    // Reads the product's overall stock, not the product_warehouse_stock row.
    double stockOf(qint64 productId)
    {
        return conn().scalar(QStringLiteral("SELECT stock_reel FROM products WHERE id = ?"), { productId }).toDouble();
    }
};

inline QString newId()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

// The product as the cart holds it, read back from the catalogue.
inline Product catalogProduct(PosDatabase& db, qint64 id)
{
    // The product must exist, as the result is unwrapped without a check.
    return db.catalog().getProductById(id).value();
}

inline CartItem line(const Product& product, double quantity, const CartItem::Init& init = {})
{
    return CartItem(product, quantity, init);
}

// Totals are summed from the lines and VAT is what remains between them: lines worth 12 with tax
// and 10 without give 2.
inline SaleOrder makeSale(const QString& ref, const QList<CartItem>& lines, double cash = 0.0)
{
    SaleOrder sale;
    sale.id = newId();
    sale.localRef = ref;
    sale.createdAt = QDateTime::currentDateTime();
    sale.customerId = 0;
    sale.customerName = QStringLiteral("Client Passager");
    sale.items = lines;
    double ttc = 0;
    double ht = 0;
    for (const CartItem& item : lines) {
        ttc += item.totalTtc();
        ht += item.totalHt();
    }
    sale.totalTtc = ttc;
    sale.totalHt = ht;
    sale.totalVat = ttc - ht;
    // With cash at 0 or below, the sale counts as paid exactly. For a sale worth 12, the default
    // records 12 and a cash of 20 records 20.
    sale.cashAmount = cash > 0 ? cash : ttc;
    sale.amountPaid = sale.cashAmount;
    sale.cashierName = QStringLiteral("Sara");
    return sale;
}

inline Shift makeShift(const QString& id, const QDateTime& start, const QString& status = QStringLiteral("open"))
{
    Shift shift;
    shift.id = id;
    shift.cashier_name = QStringLiteral("Sara");
    shift.start_time = start;
    shift.starting_cash = 200;
    shift.status = status;
    return shift;
}
