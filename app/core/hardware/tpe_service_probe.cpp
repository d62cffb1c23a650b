// Whether the card terminal answers: the status indicators of the till read it.

#include "core/hardware/tpe_service.h"

#include <QTcpSocket>
#include <QtConcurrent>

#include "core/hardware/serial_port_bridge.h"

bool TpeService::probeBlocking(TpeMode mode, const TpeLinkSettings& settings, int timeoutMs)
{
    if (mode == TpeMode::manual)
        return true;
    if (mode == TpeMode::network) {
        const QString address = settings.ipAddress.trimmed();
        // The unset address is never dialled: it would only wait for the time-out.
        if (address.isEmpty() || address == u"0.0.0.0")
            return false;
        QTcpSocket socket;
        socket.connectToHost(address, quint16(settings.networkPort));
        const bool open = socket.waitForConnected(timeoutMs);
        // abort() closes the socket at once, whether it connected or is still trying when the time
        // runs out.
        socket.abort();
        return open;
    }
    const QString port = settings.serialPort.trimmed();
    if (port.isEmpty())
        return false;
    return SerialPortBridge::probePortBlocking(port, settings.baudRate, timeoutMs);
}

QFuture<bool> TpeService::probeTpeStatus()
{
    // Mode and settings are read before the worker starts and captured by value, so the background
    // probe touches no member of the service.
    const TpeMode mode = getTpeMode();
    const TpeLinkSettings settings = linkSettings();
    QFuture<bool> probe = QtConcurrent::run([mode, settings] { return probeBlocking(mode, settings); });
    // With this as context, the continuation runs on the service's own thread, which keeps
    // _reachable off the worker.
    return probe.then(this, [this](bool reachable) {
        const bool changed = reachable != _reachable;
        // Stored before the signal, so a slot calling isReachable() sees the new value. A first
        // probe that succeeds emits nothing, as the flag starts true.
        _reachable = reachable;
        if (changed)
            emit reachabilityChanged(reachable);
        return reachable;
    });
}
