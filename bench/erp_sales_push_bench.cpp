// A day offline: 1,000 tickets pushed to a stateful fake ERP on 127.0.0.1 in one full
// synchronisation (invoice, validation, stock movement and payment each).
//
// The floor is the same exchange without the station around it: the requests that a push sent
// (recorded by the fake, the same methods, paths, headers and bodies) sent again in the same
// order, each after the answer to the one before, over one kept-alive connection per host, to
// the same fake ERP starting from the same state, in the same run. The ratio is what the station
// adds to the bare exchange: its database, its JSON and how it uses its connections. The fake
// keeps its connections alive as a web server does; the counters give the TCP connections each
// side opened.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QTemporaryDir>
#include <QUuid>

#include <memory>

#include "bench_ratio.h"
#include "erp_request_replay.h"
#include "../tests/app/core/sync/fake_dolibarr.h"
#include "core/database/catalog_store.h"
#include "core/database/pos_database.h"
#include "core/database/sales_store.h"
#include "core/database/sync_queue_store.h"
#include "core/sync/dolibarr_sync_service.h"

namespace {

constexpr int kTickets = 1000;
constexpr int kProducts = 20;

SaleOrder ticket(const Product& product, int n)
{
    SaleOrder s;
    s.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    s.localRef = QStringLiteral("TK-B-%1").arg(n, 6, 10, QLatin1Char('0'));
    s.createdAt = QDateTime::currentDateTime();
    s.customerId = 0;
    s.customerName = QStringLiteral("Client Passager");
    s.items = {CartItem(product, 1 + n % 3)};
    s.totalTtc = s.items.first().totalTtc();
    s.totalHt = s.items.first().totalHt();
    s.totalVat = s.totalTtc - s.totalHt;
    s.cashAmount = s.totalTtc;
    s.amountPaid = s.totalTtc;
    s.cashierName = QStringLiteral("Bench");
    return s;
}

// The fake ERP of every run: the same server (and so the same port) for the measure and the
// floor; its state starts again from the same catalogue before each run.
struct Erp {
    FakeErpServer server;
    FakeDolibarr dolibarr;
    qint64 fakeNanoseconds = 0;

    Erp()
    {
        server.handler = [this](const FakeErpServer::Seen& seen) {
            QElapsedTimer timer;
            timer.start();
            std::optional<FakeErpServer::Answer> answer = dolibarr.handle(seen);
            fakeNanoseconds += timer.nsecsElapsed();
            return answer;
        };
        server.routes[QStringLiteral("/acme/api/index.php/status")] = {200, "{}", {}};
    }

    void reset()
    {
        dolibarr = FakeDolibarr{};
        for (int i = 1; i <= kProducts; ++i)
            dolibarr.addProduct(i, QStringLiteral("ART-%1").arg(i), 100000);
        server.seen.clear();
        fakeNanoseconds = 0;
    }
};

// Made by main() before the benchmarks run, and gone before the application object.
Erp* theErp = nullptr;

Erp& erp()
{
    return *theErp;
}

// A station with a day of tickets waiting, linked to the fake ERP.
struct Station {
    QTemporaryDir dir;
    std::unique_ptr<PosDatabase> db;
    std::unique_ptr<DolibarrSyncService> service;

    Station()
    {
        db = std::make_unique<PosDatabase>(dir.filePath(QStringLiteral("push.db")));
        *db->writer();
        db->writer()->execute(QStringLiteral("DELETE FROM products"));
        QList<Product> products;
        for (int i = 1; i <= kProducts; ++i) {
            Product p;
            p.id = i;
            p.ref = QStringLiteral("ART-%1").arg(i);
            p.label = QStringLiteral("Article %1").arg(i);
            p.priceTtc = 12;
            p.priceHt = 10;
            p.vatRate = 20;
            p.stockReel = 100000;
            products.append(p);
        }
        db->catalog().upsertProducts(products);
        for (int n = 0; n < kTickets; ++n)
            db->sales().insertSaleAtomic(ticket(products.at(n % products.size()), n), false);
        service = std::make_unique<DolibarrSyncService>();
        service->setDatabase(db.get());
        service->http().setProxy(erp().server.proxy());
        service->http().setResolver([](const QString&) { return QList<QHostAddress>{QHostAddress(QStringLiteral("192.168.77.10"))}; });
        service->setRelayTokenStore([](const QString&) { return QStringLiteral("bench-token"); });
        ErpLinkSettings link;
        link.dolibarrUrl = QStringLiteral("http://erp.lan/acme");
        link.apiKey = QStringLiteral("bench");
        link.allowLanHttp = true;
        link.realtimeRelayUrl = QStringLiteral("http://relay.lan");
        link.dolibarrWarehouseId = 1;
        link.cashAccountId = 9;
        link.dolibarrDefaultClientId = 50;
        service->setLinkSettings(link);
    }

    // One full synchronisation, the fake answering on this thread meanwhile.
    void synchronise()
    {
        QFuture<void> run = service->syncAll();
        while (!run.isFinished() || !service->isIdle())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
};

// The requests of one push, recorded once (outside any timing) for the floor to send again.
const QList<FakeErpServer::Seen>& recordedPush()
{
    static const QList<FakeErpServer::Seen> requests = [] {
        erp().reset();
        Station station;
        station.synchronise();
        return erp().server.seen;
    }();
    return requests;
}

void BM_OfflineDayPushedInOneSynchronisation(benchmark::State& state)
{
    int progressReports = 0;
    for (auto _ : state) {
        state.PauseTiming();
        erp().reset();
        Station station;
        QObject::connect(station.service.get(), &DolibarrSyncService::statusStream, [&progressReports](const SyncStatusEvent& event) {
            progressReports += event.message.startsWith(QStringLiteral("Envoi des ventes : ")) ? 1 : 0;
        });
        const int connectionsBefore = erp().server.connectionCount();
        state.ResumeTiming();

        QElapsedTimer wall;
        wall.start();
        station.synchronise();
        const double elapsedMs = double(wall.nsecsElapsed()) / 1e6;

        state.PauseTiming();
        if (station.db->syncQueue().getPendingSalesCount() != 0 || erp().dolibarr.invoices.size() < kTickets)
            state.SkipWithError("not every ticket reached the ERP");
        state.counters["ms_per_ticket"] = elapsedMs / kTickets;
        state.counters["fake_ms_per_ticket"] = double(erp().fakeNanoseconds) / 1e6 / kTickets;
        state.counters["requests_per_ticket"] = double(erp().server.seen.size()) / kTickets;
        state.counters["connections"] = erp().server.connectionCount() - connectionsBefore;
        station.service.reset();
        state.ResumeTiming();
    }
    state.counters["progress_reports"] = progressReports;
    state.SetItemsProcessed(state.iterations() * kTickets);
}
BENCHMARK(BM_OfflineDayPushedInOneSynchronisation)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

void BM_SameRequestsOverOneKeptAliveConnection(benchmark::State& state)
{
    const QList<FakeErpServer::Seen> requests = recordedPush();
    for (auto _ : state) {
        state.PauseTiming();
        erp().reset();
        const int connectionsBefore = erp().server.connectionCount();
        state.ResumeTiming();

        QElapsedTimer wall;
        wall.start();
        const int answered = ErpRequestReplay::replay(requests, erp().server.proxy());
        const double elapsedMs = double(wall.nsecsElapsed()) / 1e6;

        state.PauseTiming();
        if (answered != requests.size() || erp().dolibarr.invoices.size() < kTickets)
            state.SkipWithError("the replay did not get every answer");
        state.counters["ms_per_ticket"] = elapsedMs / kTickets;
        state.counters["fake_ms_per_ticket"] = double(erp().fakeNanoseconds) / 1e6 / kTickets;
        state.counters["requests_per_ticket"] = double(requests.size()) / kTickets;
        state.counters["connections"] = erp().server.connectionCount() - connectionsBefore;
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kTickets);
}
BENCHMARK(BM_SameRequestsOverOneKeptAliveConnection)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    qputenv("KAVRI_TEST_RUN", "1"); // no legacy preference copy from the real home folder
    QCoreApplication app(argc, argv);
    Erp fake;
    theErp = &fake;
    return BenchRatio::run(argc, argv, {{"BM_OfflineDayPushedInOneSynchronisation", "BM_SameRequestsOverOneKeptAliveConnection"}});
}
