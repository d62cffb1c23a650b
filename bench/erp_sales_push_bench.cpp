// A day offline: 1,000 tickets pushed to a stateful fake ERP on 127.0.0.1 in one full
// synchronisation (invoice, validation, stock movement and payment each). The counters give the
// cost per ticket and, beside it, the time the fake itself spent answering in the same run, so
// what the station adds (database, requests, JSON) can be told from the ERP's own share.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QTemporaryDir>
#include <QUuid>

#include "../tests/app/core/sync/fake_dolibarr.h"
#include "core/database/pos_database.h"
#include "core/database/sales_store.h"
#include "core/database/sync_queue_store.h"
#include "core/database/catalog_store.h"
#include "core/sync/dolibarr_sync_service.h"

namespace {

constexpr int kTickets = 1000;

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

void BM_OfflineDayPushedInOneSynchronisation(benchmark::State& state)
{
    FakeErpServer erp;
    FakeDolibarr dolibarr;
    qint64 fakeNanoseconds = 0;
    int requests = 0;
    erp.handler = [&](const FakeErpServer::Seen& seen) {
        QElapsedTimer timer;
        timer.start();
        std::optional<FakeErpServer::Answer> answer = dolibarr.handle(seen);
        fakeNanoseconds += timer.nsecsElapsed();
        ++requests;
        return answer;
    };
    erp.routes[QStringLiteral("/acme/api/index.php/status")] = {200, "{}", {}};
    int progressReports = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        PosDatabase db(dir.filePath(QStringLiteral("push.db")));
        *db.writer();
        db.writer()->execute(QStringLiteral("DELETE FROM products"));
        QList<Product> products;
        for (int i = 1; i <= 20; ++i) {
            Product p;
            p.id = i;
            p.ref = QStringLiteral("ART-%1").arg(i);
            p.label = QStringLiteral("Article %1").arg(i);
            p.priceTtc = 12;
            p.priceHt = 10;
            p.vatRate = 20;
            p.stockReel = 100000;
            products.append(p);
            dolibarr.addProduct(i, p.ref, 100000);
        }
        db.catalog().upsertProducts(products);
        for (int n = 0; n < kTickets; ++n)
            db.sales().insertSaleAtomic(ticket(products.at(n % products.size()), n), false);
        DolibarrSyncService service;
        service.setDatabase(&db);
        service.http().setProxy(erp.proxy());
        service.http().setResolver([](const QString&) { return QList<QHostAddress>{QHostAddress(QStringLiteral("192.168.77.10"))}; });
        service.setRelayTokenStore([](const QString&) { return QStringLiteral("bench-token"); });
        ErpLinkSettings link;
        link.dolibarrUrl = QStringLiteral("http://erp.lan/acme");
        link.apiKey = QStringLiteral("bench");
        link.allowLanHttp = true;
        link.realtimeRelayUrl = QStringLiteral("http://relay.lan");
        link.dolibarrWarehouseId = 1;
        link.cashAccountId = 9;
        link.dolibarrDefaultClientId = 50;
        service.setLinkSettings(link);
        QObject::connect(&service, &DolibarrSyncService::statusStream, [&progressReports](const SyncStatusEvent& event) {
            progressReports += event.message.startsWith(QStringLiteral("Envoi des ventes : ")) ? 1 : 0;
        });
        fakeNanoseconds = 0;
        requests = 0;
        state.ResumeTiming();

        QElapsedTimer wall;
        wall.start();
        QFuture<void> run = service.syncAll();
        while (!run.isFinished() || !service.isIdle())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);

        const double elapsedMs = double(wall.nsecsElapsed()) / 1e6;
        state.PauseTiming();
        state.counters["ms_per_ticket"] = elapsedMs / kTickets;
        if (db.syncQueue().getPendingSalesCount() != 0 || dolibarr.invoices.size() < kTickets)
            state.SkipWithError("not every ticket reached the ERP");
        state.counters["fake_ms_per_ticket"] = double(fakeNanoseconds) / 1e6 / kTickets;
        state.counters["requests_per_ticket"] = double(requests) / kTickets;
        dolibarr = FakeDolibarr{};
        state.ResumeTiming();
    }
    state.counters["progress_reports"] = progressReports;
    state.SetItemsProcessed(state.iterations() * kTickets);
}
BENCHMARK(BM_OfflineDayPushedInOneSynchronisation)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
