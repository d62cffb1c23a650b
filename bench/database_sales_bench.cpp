// Cost of the sale write (10-line ticket, shift attached) against the raw floor measured in the
// same run: the same rows inserted and updated with prepared statements in one transaction, on
// the same writer connection (so with the same journal and synchronous settings), with random
// UUID keys as the write makes them, and nothing else. Medians of six repetitions.

#include <benchmark/benchmark.h>

#include <sqlite3.h>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QUuid>

#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include "core/database/pos_database.h"
#include "core/database/catalog_store.h"
#include "core/database/sales_store.h"
#include "core/database/shifts_store.h"
#include "models/cart_item.h"
#include "models/sale_order.h"
#include "app/models/shift.h"

namespace {

// Shared by the fixture and the floor's loop, so both sides write the same number of lines. The
// totals in sale() and the 120.0 that the floor adds to the shift are written out for ten lines
// and must change with it.
constexpr int kLines = 10;
// The articles get explicit ids, 7001 to 7010, so the floor can address their rows by arithmetic,
// without reading them back first.
constexpr qint64 kFirstProduct = 7001;

// A fresh database file with ten articles, their stock and one shift. The member order matters: db
// is built from dir's path, and is destroyed before dir, so the database closes before its folder
// is removed.
struct BenchFile {
    QTemporaryDir dir;
    std::unique_ptr<PosDatabase> db;
    QList<CartItem> lines;

    BenchFile()
        : db(std::make_unique<PosDatabase>(dir.filePath(QStringLiteral("bench.db"))))
    {
        const ConnectionLease connLease = db->writer();
        SqliteConnection& conn = *connLease;
        for (int i = 0; i < kLines; ++i) {
            const qint64 id = kFirstProduct + i;
            // The stock of 1e9 leaves room for one unit per article per sale over the whole run,
            // with the positive-stock rule switched on in BM_SaleWrite.
            conn.execute(QStringLiteral("INSERT INTO products (id, ref, label, price_ttc, price_ht, vat_rate, cost_price_ht, stock_reel, "
                                        "is_service, category) VALUES (?, ?, ?, 12.0, 10.0, 20.0, 6.0, 1e9, 0, 'Divers')"),
                { id, QStringLiteral("B-%1").arg(id), QStringLiteral("Article %1").arg(id) });
            // The floor updates this row by product and warehouse 1. Without it that UPDATE would
            // match nothing and the floor would look cheaper than it is.
            conn.execute(QStringLiteral("INSERT INTO product_warehouse_stock (product_id, warehouse_id, stock_reel, updated_at) VALUES (?, 1, 1e9, 'x')"),
                { id });
            lines << CartItem(db->catalog().getProductById(id).value(), 1);
        }
        Shift shift;
        // The floor's SQL and its shift_id column spell out this same id; a different one here
        // would leave the floor's shift UPDATE without a row.
        shift.id = QStringLiteral("bench-shift");
        shift.start_time = QDateTime::currentDateTime();
        db->shifts().insertShift(shift);
    }

    SaleOrder sale(int n) const
    {
        SaleOrder order;
        order.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
        // The number is padded to six digits: n = 42 gives TK-C01-2026-000042.
        order.localRef = QStringLiteral("TK-C01-2026-%1").arg(n, 6, 10, QLatin1Char('0'));
        order.createdAt = QDateTime::currentDateTime();
        order.customerId = 0;
        order.customerName = QStringLiteral("Client Passager");
        order.items = lines;
        // Ten lines of one unit at 12.0 with tax and 10.0 without: 120, 100 and 20 of VAT, paid
        // entirely in cash.
        order.totalTtc = 120;
        order.totalHt = 100;
        order.totalVat = 20;
        order.cashAmount = 120;
        order.amountPaid = 120;
        order.cashierName = QStringLiteral("Sara");
        return order;
    }
};

void BM_SaleWrite(benchmark::State& state)
{
    // Built before the loop, so filling the file is not timed. The library calls this function
    // anew for each repetition, and each call starts from a new file.
    BenchFile file;
    SaleWriteOptions options;
    options.enforcePositiveStock = true;
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Counting up from 1 gives each order of this file its own local reference, and building
        // it while the clock is paused keeps the UUID out of the measure.
        const SaleOrder order = file.sale(++n);
        state.ResumeTiming();
        file.db->sales().insertSaleAtomic(order, true, options);
    }
}

// Prepares once and finalizes at the end of its scope, so a timed pass pays only for binding,
// stepping and resetting.
struct RawStatement {
    sqlite3_stmt* statement = nullptr;
    RawStatement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &statement, nullptr); }
    ~RawStatement() { sqlite3_finalize(statement); }
    void run()
    {
        // One step completes the statement, since those used here return no rows. The reset must
        // follow before new values can be bound. Clearing then sets the parameters to NULL, so
        // callers bind them all again before each run.
        sqlite3_step(statement);
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
    }
};

void bindText(sqlite3_stmt* statement, int position, const QByteArray& text)
{
    // SQLITE_TRANSIENT makes SQLite take its own copy. It is required because several callers pass
    // a temporary QByteArray that is gone before the statement is stepped.
    sqlite3_bind_text(statement, position, text.constData(), int(text.size()), SQLITE_TRANSIENT);
}

void bindVariant(sqlite3_stmt* statement, int position, const QVariant& value)
{
    // Null is tested first, as a null variant of a numeric type would otherwise be stored as 0.
    // Booleans go in as 0 or 1, and types not listed as their text form.
    if (!value.isValid() || value.isNull())
        sqlite3_bind_null(statement, position);
    else if (value.metaType().id() == QMetaType::Double)
        sqlite3_bind_double(statement, position, value.toDouble());
    else if (value.metaType().id() == QMetaType::LongLong || value.metaType().id() == QMetaType::Int || value.metaType().id() == QMetaType::Bool)
        sqlite3_bind_int64(statement, position, value.toLongLong());
    else
        bindText(statement, position, value.toString().toUtf8());
}

// The floor: the same sales row (values prepared outside the timing), the same ten product,
// per-warehouse and journal writes and the shift update, through prepared statements.
void BM_RawFloor(benchmark::State& state)
{
    // Declared before the statements, so they are finalized before the connection they belong to
    // is closed.
    BenchFile file;
    sqlite3* db = file.db->writer()->handle();
    QVariantMap row = file.sale(0).toMap();
    row.insert(QStringLiteral("shift_id"), QStringLiteral("bench-shift"));
    row.insert(QStringLiteral("prev_fiscal_hash"), QString(64, QLatin1Char('a')));
    row.insert(QStringLiteral("fiscal_hash"), QString(64, QLatin1Char('b')));
    QStringList names;
    QStringList marks;
    // The map iterates in key order and values() returns the same order, so the nth name, the nth
    // mark and the nth bound value belong together.
    for (auto it = row.constBegin(); it != row.constEnd(); ++it) {
        names << it.key();
        marks << QStringLiteral("?");
    }
    const QByteArray insertSale = QStringLiteral("INSERT INTO sales (%1) VALUES (%2)").arg(names.join(QLatin1Char(',')), marks.join(QLatin1Char(','))).toUtf8();
    RawStatement begin(db, "BEGIN IMMEDIATE");
    RawStatement commit(db, "COMMIT");
    RawStatement sale(db, insertSale.constData());
    RawStatement product(db, "UPDATE products SET stock_reel = stock_reel - ? WHERE id = ?");
    RawStatement warehouse(db, "UPDATE product_warehouse_stock SET stock_reel = stock_reel - ?, updated_at = ? WHERE product_id = ? AND warehouse_id = 1");
    RawStatement movement(db, "INSERT INTO stock_movements (id, created_at, product_id, product_ref, product_label, movement_type, quantity, "
                              "previous_stock, new_stock, unit_cost_ht, reason, cashier_name, sync_status, warehouse_id) "
                              "VALUES (?, ?, ?, ?, ?, 'vente', -1, 1e9, 1e9, 6.0, ?, 'Sara', 'local', 1)");
    // The sale is all cash, so only the first amount is bound; the other totals add 0 but remain
    // part of the UPDATE.
    RawStatement shift(db, "UPDATE shifts SET total_cash_sales = total_cash_sales + ?, total_card_sales = total_card_sales + 0, "
                           "total_credit_sales = total_credit_sales + 0, total_meal_voucher_sales = total_meal_voucher_sales + 0, "
                           "total_check_sales = total_check_sales + 0, total_transfer_sales = total_transfer_sales + 0, "
                           "total_mobile_pay_sales = total_mobile_pay_sales + 0, total_voucher_sales = total_voucher_sales + 0, "
                           "total_tips = total_tips + 0 WHERE id = 'bench-shift'");
    const QByteArray now = row.value(QStringLiteral("created_at")).toString().toUtf8();
    for (auto _ : state) {
        state.PauseTiming();
        // The INSERT was built from the map's keys, so only values may change from here on: a new
        // key would shift the positions.
        row.insert(QStringLiteral("id"), QUuid::createUuid().toString(QUuid::WithoutBraces));
        const QVariantList values = row.values();
        // Random keys, as the write's: they land all over the index, where sequential ones append.
        QList<QByteArray> movementIds;
        for (int i = 0; i < kLines; ++i)
            movementIds << (QStringLiteral("SM-") + QUuid::createUuid().toString(QUuid::WithoutBraces)).toUtf8();
        state.ResumeTiming();

        begin.run();
        // List indexes start at 0, SQLite parameters at 1.
        for (int i = 0; i < values.size(); ++i)
            bindVariant(sale.statement, i + 1, values.at(i));
        sale.run();
        for (int i = 0; i < kLines; ++i) {
            const qint64 id = kFirstProduct + i;
            sqlite3_bind_double(product.statement, 1, 1.0);
            sqlite3_bind_int64(product.statement, 2, id);
            product.run();
            sqlite3_bind_double(warehouse.statement, 1, 1.0);
            bindText(warehouse.statement, 2, now);
            sqlite3_bind_int64(warehouse.statement, 3, id);
            warehouse.run();
            bindText(movement.statement, 1, movementIds.at(i));
            bindText(movement.statement, 2, now);
            sqlite3_bind_int64(movement.statement, 3, id);
            bindText(movement.statement, 4, "B-ref");
            bindText(movement.statement, 5, "Article");
            bindText(movement.statement, 6, "Vente Caisse TK");
            movement.run();
        }
        sqlite3_bind_double(shift.statement, 1, 120.0);
        shift.run();
        commit.run();
    }
}

class RatioReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> realTime;
    std::map<std::string, double> cpuTime;
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            // Only the median over the repetitions is kept; single runs and the other aggregates
            // are just printed.
            if (run.run_type != Run::RT_Aggregate || run.aggregate_name != "median")
                continue;
            // The bare function name, without the suffixes for minimum time and repetitions, so
            // main can look it up.
            const std::string name = run.run_name.function_name;
            realTime[name] = run.GetAdjustedRealTime();
            cpuTime[name] = run.GetAdjustedCPUTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

} // namespace

// The medians main reads exist only because of the repetitions, and its printed text assumes six
// of them and microseconds.
BENCHMARK(BM_RawFloor)->Unit(benchmark::kMicrosecond)->MinTime(0.5)->Repetitions(6);
BENCHMARK(BM_SaleWrite)->Unit(benchmark::kMicrosecond)->MinTime(0.5)->Repetitions(6);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const std::string floorName = "BM_RawFloor";
    const std::string writeName = "BM_SaleWrite";
    // A benchmark left out by a command-line filter has no entry, and operator[] then yields 0;
    // the test below skips the summary instead of dividing by it.
    const double floor = reporter.realTime[floorName];
    const double write = reporter.realTime[writeName];
    if (floor > 0 && write > 0)
        std::printf("10-line sale write: %.1f us, raw floor %.1f us (medians of 6 runs each), ratio %.2fx (aim: within 1.5x); CPU time ratio %.2fx\n", write, floor,
            write / floor, reporter.cpuTime[writeName] / reporter.cpuTime[floorName]);
    benchmark::Shutdown();
    return 0;
}
