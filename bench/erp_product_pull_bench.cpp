// The ERP product pull of a 10,000-article catalogue (40 pages of 250 from a fake ERP on
// 127.0.0.1, applied page by page in transactions) against the same rows inserted directly in
// one transaction.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QHostAddress>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtConcurrent/QtConcurrentRun>

#include "../tests/app/core/sync/fake_erp_server.h"
#include "core/database/pos_database.h"
#include "core/database/catalog_store.h"
#include "core/sync/dolibarr_sync_service.h"

namespace {

constexpr int kProducts = 10000;

QJsonObject record(int id)
{
    return QJsonObject{{"id", QString::number(id)}, {"ref", QStringLiteral("REF-%1").arg(id)}, {"label", QStringLiteral("Article numéro %1").arg(id)},
        {"barcode", QStringLiteral("611%1").arg(id, 10, 10, QLatin1Char('0'))}, {"price", "10"}, {"price_ttc", "12"}, {"tva_tx", "20"},
        {"stock_reel", QString::number(id % 50)}, {"status", "1"}, {"description", "Catégorie: Boissons | Sous-catégorie: Sodas"}};
}

void servePages(FakeErpServer& erp)
{
    for (int page = 0; page * 250 < kProducts + 1; ++page) {
        QJsonArray rows;
        for (int i = page * 250 + 1; i <= std::min(kProducts, (page + 1) * 250); ++i)
            rows.append(record(i));
        erp.routes[QStringLiteral("/api/index.php/products?limit=250&page=%1&sortfield=t.rowid&sortorder=ASC&includestockdata=1").arg(page)]
            = {200, QJsonDocument(rows).toJson(QJsonDocument::Compact), {}};
    }
}

void BM_ErpProductPull(benchmark::State& state)
{
    FakeErpServer erp;
    servePages(erp);
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        PosDatabase db(dir.filePath(QStringLiteral("pull.db")));
        *db.writer();
        DolibarrSyncService service;
        service.setDatabase(&db);
        service.http().setProxy(erp.proxy());
        service.http().setResolver([](const QString&) { return QList<QHostAddress>{QHostAddress(QStringLiteral("192.168.77.10"))}; });
        ErpLinkSettings link;
        link.dolibarrUrl = QStringLiteral("http://erp.lan");
        link.apiKey = QStringLiteral("bench");
        link.allowLanHttp = true;
        service.setLinkSettings(link);
        state.ResumeTiming();
        QFuture<void> pull = QtConcurrent::run([&service] { service._pullProductsUnlocked(); });
        while (!pull.isFinished())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        state.PauseTiming();
        if (db.catalog().getAllProducts().size() != kProducts)
            state.SkipWithError("the pull did not store every product");
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kProducts);
}
BENCHMARK(BM_ErpProductPull)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_DirectInsertOneTransaction(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        PosDatabase db(dir.filePath(QStringLiteral("direct.db")));
        const ConnectionLease connLease = db.writer();
        SqliteConnection& conn = *connLease;
        state.ResumeTiming();
        Transaction transaction(conn);
        for (int i = 1; i <= kProducts; ++i)
            conn.execute(QStringLiteral("INSERT INTO products (id, ref, label, barcode, price_ttc, price_ht, vat_rate, cost_price_ht, stock_reel, "
                                        "is_service, category, subcategory, kitchen_station) VALUES (?, ?, ?, ?, ?, ?, ?, 0, ?, 0, ?, ?, 'none')"),
                {i, QStringLiteral("REF-%1").arg(i), QStringLiteral("Article numéro %1").arg(i), QStringLiteral("611%1").arg(i, 10, 10, QLatin1Char('0')),
                    12.0, 10.0, 20.0, double(i % 50), QStringLiteral("Boissons"), QStringLiteral("Sodas")});
        transaction.commit();
    }
    state.SetItemsProcessed(state.iterations() * kProducts);
}
BENCHMARK(BM_DirectInsertOneTransaction)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
