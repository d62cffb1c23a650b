// The ERP product pull of a 10,000-article catalogue (40 pages of 250 from a fake ERP on
// 127.0.0.1, applied page by page in transactions).
//
// Its floor does the same exchange and the same writes without the station around them: the
// page requests the pull sent (recorded by the fake) sent again over one kept-alive connection
// to the same fake, in the same run, each page parsed and its rows inserted with a plain INSERT
// in one transaction per page, as many commits as the pull makes. The direct insert of every
// row in one transaction stays as a reference for the database's share.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QHostAddress>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtConcurrent/QtConcurrentRun>

#include <memory>

#include "bench_ratio.h"
#include "erp_request_replay.h"
#include "../tests/app/core/sync/fake_erp_server.h"
#include "core/database/pos_database.h"
#include "core/database/catalog_store.h"
#include "core/sync/dolibarr_sync_service.h"

namespace {

// Times three ways of filling an empty product table with the same articles: the sync service's
// pull from a fake ERP, a replay of that pull's requests with plain inserts, and inserts with no
// network at all. main() fills the fake's routes and sets theErp before the benchmarks start,
// because Station and the replay both go through its proxy. The fake answers from the main
// thread's event loop, so whatever waits for the network has to keep that loop turning. Each
// iteration works on a new database in its own temporary folder, and the two network benchmarks
// check the number of stored rows before their result counts.
constexpr int kProducts = 10000;

// Numbers are sent as JSON strings, and the replay reads them back with toString() before
// converting; a bare JSON number would come out of toString() empty. The barcode is 611 and the id
// padded to ten digits, so id 7 gives 6110000000007. Stock is the id modulo 50: 49 for article 49,
// 0 for article 50.
QJsonObject record(int id)
{
    return QJsonObject{{"id", QString::number(id)}, {"ref", QStringLiteral("REF-%1").arg(id)}, {"label", QStringLiteral("Article numéro %1").arg(id)},
        {"barcode", QStringLiteral("611%1").arg(id, 10, 10, QLatin1Char('0'))}, {"price", "10"}, {"price_ttc", "12"}, {"tva_tx", "20"},
        {"stock_reel", QString::number(id % 50)}, {"status", "1"}, {"description", "Catégorie: Boissons | Sous-catégorie: Sodas"}};
}

void servePages(FakeErpServer& erp)
{
    // The + 1 adds one page after the last full one: pages 0 to 39 hold 250 rows each, and page 40
    // starts at 10,001, past the end, so it is an empty array. The page size 250 is written in the
    // loop bounds and in the route, and they must change together.
    for (int page = 0; page * 250 < kProducts + 1; ++page) {
        QJsonArray rows;
        for (int i = page * 250 + 1; i <= std::min(kProducts, (page + 1) * 250); ++i)
            rows.append(record(i));
        erp.routes[QStringLiteral("/api/index.php/products?limit=250&page=%1&sortfield=t.rowid&sortorder=ASC&includestockdata=1").arg(page)]
            = {200, QJsonDocument(rows).toJson(QJsonDocument::Compact), {}};
    }
}

// Made by main() before the benchmarks run, and gone before the application object.
FakeErpServer* theErp = nullptr;

// Destruction runs upwards: the service goes first, then the database it was given as a raw
// pointer, then the folder.
struct Station {
    QTemporaryDir dir;
    std::unique_ptr<PosDatabase> db;
    std::unique_ptr<DolibarrSyncService> service;

    Station()
    {
        db = std::make_unique<PosDatabase>(dir.filePath(QStringLiteral("pull.db")));
        // Starting from an empty table makes the later row count measure the pull alone.
        db->writer()->execute(QStringLiteral("DELETE FROM products"));
        service = std::make_unique<DolibarrSyncService>();
        service->setDatabase(db.get());
        service->http().setProxy(theErp->proxy());
        // Every host name resolves to one fixed LAN address, so the made-up ERP name needs no DNS.
        service->http().setResolver([](const QString&) { return QList<QHostAddress>{QHostAddress(QStringLiteral("192.168.77.10"))}; });
        ErpLinkSettings link;
        link.dolibarrUrl = QStringLiteral("http://erp.lan");
        link.apiKey = QStringLiteral("bench");
        link.allowLanHttp = true;
        service->setLinkSettings(link);
    }

    void pull()
    {
        // The pull runs on a pool thread because this thread has to answer it. Blocking on the
        // future here would leave the fake unable to reply, and neither side would finish.
        QFuture<void> pull = QtConcurrent::run([this] { service->_pullProductsUnlocked(); });
        while (!pull.isFinished())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
};

// The requests of one pull, recorded once (outside any timing) for the floor to send again.
const QList<FakeErpServer::Seen>& recordedPull()
{
    // The list is a copy, so later clearing of theErp->seen does not touch it. The static makes
    // the recording happen once, on the first call.
    static const QList<FakeErpServer::Seen> requests = [] {
        theErp->seen.clear();
        Station station;
        station.pull();
        return theErp->seen;
    }();
    return requests;
}

void BM_ErpProductPull(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        Station station;
        // Cleared after the station is built, so the request counter covers the pull alone. The
        // connection count is not reset, hence the difference taken from connectionsBefore.
        theErp->seen.clear();
        const int connectionsBefore = theErp->connectionCount();
        state.ResumeTiming();
        station.pull();
        state.PauseTiming();
        if (station.db->catalog().getAllProducts().size() != kProducts)
            state.SkipWithError("the pull did not store every product");
        state.counters["requests"] = theErp->seen.size();
        state.counters["connections"] = theErp->connectionCount() - connectionsBefore;
        // Shuts the service down while the clock is stopped, and ahead of the database it points
        // to.
        station.service.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kProducts);
}
// Real time is used because the work is shared with other threads, which the main thread's CPU
// time would leave out.
BENCHMARK(BM_ErpProductPull)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

void BM_SamePagesOverOneKeptAliveConnectionInsertedPageByPage(benchmark::State& state)
{
    const QList<FakeErpServer::Seen> requests = recordedPull();
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        PosDatabase db(dir.filePath(QStringLiteral("floor.db")));
        db.writer()->execute(QStringLiteral("DELETE FROM products"));
        const int connectionsBefore = theErp->connectionCount();
        int stored = 0;
        state.ResumeTiming();
        // This callback runs on the replay's thread. stored can be a plain int because this thread
        // reads it after replay() has returned, when that thread has ended.
        const int answered = ErpRequestReplay::replay(requests, theErp->proxy(), [&db, &stored](const QByteArray& body) {
            const QJsonArray rows = QJsonDocument::fromJson(body).array();
            // An empty page, such as page 40, opens no transaction and adds no commit.
            if (rows.isEmpty())
                return;
            const ConnectionLease lease = db.writer();
            SqliteConnection& conn = *lease;
            Transaction transaction(conn);
            for (const QJsonValue& value : rows) {
                const QJsonObject r = value.toObject();
                // The description splits at " | " into two parts, and the text after ": " in each
                // gives Boissons and Sodas. A missing part yields an empty string.
                const QStringList categories = r.value(QStringLiteral("description")).toString().split(QStringLiteral(" | "));
                conn.execute(QStringLiteral("INSERT INTO products (id, ref, label, barcode, price_ttc, price_ht, vat_rate, cost_price_ht, stock_reel, "
                                            "is_service, category, subcategory, kitchen_station) VALUES (?, ?, ?, ?, ?, ?, ?, 0, ?, 0, ?, ?, 'none')"),
                    {r.value(QStringLiteral("id")).toString().toLongLong(), r.value(QStringLiteral("ref")).toString(),
                        r.value(QStringLiteral("label")).toString(), r.value(QStringLiteral("barcode")).toString(),
                        r.value(QStringLiteral("price_ttc")).toString().toDouble(), r.value(QStringLiteral("price")).toString().toDouble(),
                        r.value(QStringLiteral("tva_tx")).toString().toDouble(), r.value(QStringLiteral("stock_reel")).toString().toDouble(),
                        categories.value(0).section(QStringLiteral(": "), 1), categories.value(1).section(QStringLiteral(": "), 1)});
            }
            transaction.commit();
            stored += int(rows.size());
        });
        state.PauseTiming();
        // An answer counts whatever its HTTP status, so the row total is checked too: 40 pages of
        // 250 must give 10,000.
        if (answered != requests.size() || stored != kProducts)
            state.SkipWithError("the floor did not store every product");
        state.counters["requests"] = requests.size();
        state.counters["connections"] = theErp->connectionCount() - connectionsBefore;
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kProducts);
}
BENCHMARK(BM_SamePagesOverOneKeptAliveConnectionInsertedPageByPage)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

void BM_DirectInsertOneTransaction(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        PosDatabase db(dir.filePath(QStringLiteral("direct.db")));
        const ConnectionLease connLease = db.writer();
        SqliteConnection& conn = *connLease;
        conn.execute(QStringLiteral("DELETE FROM products"));
        state.ResumeTiming();
        // The clock covers the transaction from opening to commit; creating the database and
        // emptying the table come before it.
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
BENCHMARK(BM_DirectInsertOneTransaction)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    qputenv("KAVRI_TEST_RUN", "1"); // no legacy preference copy from the real home folder
    QCoreApplication app(argc, argv);
    FakeErpServer erp;
    servePages(erp);
    theErp = &erp;
    // The pairs refer to benchmarks by name, so renaming one of the functions means changing its
    // string here.
    return BenchRatio::run(argc, argv,
        {{"BM_ErpProductPull", "BM_SamePagesOverOneKeptAliveConnectionInsertedPageByPage"}, {"BM_ErpProductPull", "BM_DirectInsertOneTransaction"}});
}
