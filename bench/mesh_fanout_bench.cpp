// One event fanned out by the master to many connected satellites, measured until the last one
// has it, beside the time of one send to a single satellite in the same run. Loopback only.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QNetworkRequest>
#include <QTcpSocket>
#include <QWebSocket>

#include <memory>
#include <vector>

#include "core/network/lan_mesh_service.h"
#include "mesh_bench_master.h"
#include "utils/json_text.h"

namespace {

// The base constructor has built mesh by now, so the server can start here. The configured port is
// 0, which is why clients ask activePort() for the real one.
struct Master : MeshBenchMaster {
    Master() { mesh->startMasterServer(); }
};

// The handlers capture this, so the object must stay where it was built. They run on the thread
// that pumps the events, so received needs no lock.
struct Satellites {
    std::vector<std::unique_ptr<QWebSocket>> sockets;
    int received = 0;

    Satellites(Master& master, int count)
    {
        for (int i = 0; i < count; ++i) {
            const QString lease = leaseFor(master, QStringLiteral("pos_secondary_bench_%1").arg(i));
            auto socket = std::make_unique<QWebSocket>();
            QObject::connect(socket.get(), &QWebSocket::textMessageReceived, [this](const QString& frame) {
                if (frame.contains(QLatin1String("\"LANE_SHIFT_UPDATED\"")))
                    ++received;
            });
            QNetworkRequest request(QUrl(QStringLiteral("ws://127.0.0.1:%1/ws").arg(master.mesh->activePort())));
            // The lease is part of the handshake, so it has to be in the request before open().
            request.setRawHeader("Authorization", "Bearer " + lease.toUtf8());
            socket->open(request);
            sockets.push_back(std::move(socket));
        }
        QElapsedTimer wait;
        wait.start();
        // The handshakes advance only while events are pumped. After 30 s the wait ends without an
        // error, and fanOut checks the count again.
        while (master.mesh->clientCount() < count && wait.elapsed() < 30'000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }

    static QString leaseFor(Master& master, const QString& deviceId)
    {
        // The master's own route, over a real connection.
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, master.mesh->activePort());
        const QByteArray body = JsonText::write(QVariantMap {{QStringLiteral("device_id"), deviceId}, {QStringLiteral("app_type"), QStringLiteral("pos_secondary")}});
        // Written before the connection is up: the socket buffers the request and sends it once
        // connected.
        socket.write("POST /api/mesh/auth HTTP/1.1\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body);
        QByteArray answer;
        QElapsedTimer wait;
        wait.start();
        // The end of the answer is recognised by the connection closing; a connection kept open
        // would cost the full 5 s.
        while (socket.state() != QAbstractSocket::UnconnectedState && wait.elapsed() < 5000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            answer += socket.readAll();
        }
        answer += socket.readAll();
        return JsonText::parse(answer.mid(answer.indexOf("\r\n\r\n") + 4)).toMap().value(QStringLiteral("lease_token")).toString();
    }
};

void fanOut(benchmark::State& state)
{
    // Declared before the satellites, so that their sockets are destroyed while the server still
    // exists.
    Master master;
    const int count = static_cast<int>(state.range(0));
    Satellites satellites(master, count);
    // Without this check a missing satellite would leave the timed loop waiting for a frame that
    // never comes.
    if (master.mesh->clientCount() < count) {
        state.SkipWithError("satellites did not connect");
        return;
    }
    for (auto _ : state) {
        // Reset before the broadcast, so that with 50 satellites the round ends at its own 50th
        // frame.
        satellites.received = 0;
        master.mesh->broadcastEvent(QStringLiteral("LANE_SHIFT_UPDATED"), QVariantMap {{QStringLiteral("station_code"), QStringLiteral("C02")}});
        while (satellites.received < count)
            QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
    state.counters["satellites"] = count;
}

} // namespace

// range 1 is the single send; 50 is the shop with every screen connected.
BENCHMARK(fanOut)->Arg(1)->Arg(50)->Unit(benchmark::kMicrosecond)->UseRealTime();

int main(int argc, char** argv)
{
    qputenv("KAVRI_TEST_RUN", "1");
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
