#pragma once

#include <QDir>
#include <QList>
#include <QString>
#include <QTemporaryDir>
#include <QVariantMap>

#include <memory>

#include "core/database/pos_database.h"

// A database file of its own in a fresh temporary folder, opened through a PosDatabase of
// its own.
struct TempDatabase {
    QTemporaryDir dir;
    QString path;
    std::unique_ptr<PosDatabase> db;

    TempDatabase()
        : path(dir.filePath(QStringLiteral("kavri_test.db")))
        , db(std::make_unique<PosDatabase>(path))
    {
    }

    // The writer of this test's own file. The lease ends at once; the connection stays open
    // until the test closes or switches the file, which no test does while it uses it.
    SqliteConnection& conn() { return *db->writer(); }

    // Reopens the same file through a new object, as a restart would.
    void reopen()
    {
        db = std::make_unique<PosDatabase>(path);
        db->writer();
    }

    qint64 count(const QString& table)
    {
        return conn().scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table).toLongLong();
    }
};

// Runs a raw SQLite file without the open sequence (to build fixtures of older versions).
inline std::unique_ptr<SqliteConnection> rawFile(const QString& path)
{
    return SqliteConnection::open(path);
}

inline QStringList columnNames(SqliteConnection& conn, const QString& table)
{
    QStringList names;
    for (const QVariantMap& row : conn.query(QStringLiteral("PRAGMA table_info(") + table + QStringLiteral(")")))
        names << row.value(QStringLiteral("name")).toString();
    return names;
}

inline Product productRow(qint64 id, const QString& ref, double stock = 10.0, const QString& category = QStringLiteral("Divers"))
{
    return Product::fromMap(QVariantMap {
        { QStringLiteral("id"), id },
        { QStringLiteral("ref"), ref },
        { QStringLiteral("label"), QStringLiteral("Article ") + ref },
        { QStringLiteral("price_ttc"), 12.0 },
        { QStringLiteral("price_ht"), 10.0 },
        { QStringLiteral("vat_rate"), 20.0 },
        { QStringLiteral("cost_price_ht"), 6.0 },
        { QStringLiteral("stock_reel"), stock },
        { QStringLiteral("is_service"), 0 },
        { QStringLiteral("category"), category },
    });
}

inline void insertProduct(SqliteConnection& conn, qint64 id, const QString& ref, double stock = 10.0,
    const QString& category = QStringLiteral("Divers"))
{
    conn.execute(QStringLiteral("INSERT INTO products (id, ref, label, price_ttc, price_ht, vat_rate, cost_price_ht, stock_reel, "
                                "is_service, category) VALUES (?, ?, ?, 12.0, 10.0, 20.0, 6.0, ?, 0, ?)"),
        { id, ref, QStringLiteral("Article ") + ref, stock, category });
}

// The settings the database reads, held in memory (the settings service is another area's).
#include "core/database/database_settings.h"

struct FixedSettings : DatabaseSettings {
    qint64 warehouse = 0;
    QList<qint64> saved;
    qint64 warehouseId() const override { return warehouse; }
    void saveDolibarrWarehouseId(qint64 id) override
    {
        saved.append(id);
        warehouse = id;
    }
};

inline void insertSale(SqliteConnection& conn, const QString& id, const QString& itemsJson, double total = 10.0,
    const QString& syncStatus = QStringLiteral("pending"), const QString& localRef = QStringLiteral("T-1"),
    const QVariant& tpeAuth = QVariant(), const QString& paymentMethod = QStringLiteral("cash"), double creditAmount = 0.0,
    qint64 customerId = 0)
{
    conn.execute(QStringLiteral("INSERT INTO sales (id, local_ref, created_at, customer_id, customer_name, items_json, total_ht, "
                                "total_vat, total_ttc, discount_total, payment_method, amount_paid, change_given, cash_amount, "
                                "card_amount, sync_status, cashier_name, tpe_auth_number, credit_amount) VALUES (?, ?, "
                                "'2024-01-01T10:00:00.000', ?, 'Client', ?, 0, 0, ?, 0, ?, 0, 0, 0, 0, ?, 'Sara', ?, ?)"),
        { id, localRef, customerId, itemsJson, total, paymentMethod, syncStatus, tpeAuth, creditAmount });
}

inline void queue(SqliteConnection& conn, const QString& entity, const QString& action, const QString& localId,
    const QString& payload, const QString& status = QStringLiteral("pending"))
{
    conn.execute(QStringLiteral("INSERT INTO sync_queue (entity_type, action, local_id, payload, created_at, status) "
                                "VALUES (?, ?, ?, ?, 'x', ?)"),
        { entity, action, localId, payload, status });
}
