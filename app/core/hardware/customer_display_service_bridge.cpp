#include "core/hardware/customer_display_service.h"

#include <QDeadlineTimer>
#include <QTcpSocket>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <poll.h>
#include <sys/socket.h>

#include "core/hardware/serial_port_bridge.h"
#include "utils/log.h"

// The write to a pole display behind a serial-to-TCP bridge, on a worker thread. The system takes
// the bytes as soon as they are written; a bridge that accepts and then hangs up (busy with
// another till, or restarting) drops them unread, and the display keeps the last customer's
// lines. So the write ends with our half of the connection closed and the bridge's own close
// awaited, as a bridge reads to the end of what it was sent before it hangs up.

namespace {

// A bridge that will not take the lines hangs up or resets within moments of them; one that
// keeps the line open past this has them. Each write to it waits this long, within its limit.
constexpr int kBridgeCloseGraceMs = 300;

// Empty when the bridge took the bytes (it closed after our end, or still holds the line open
// when the grace passes); else why it did not: it hung up before our end, or reset the
// connection.
QString awaitBridgeClose(QTcpSocket& socket, int timeoutMs)
{
    if (socket.state() != QAbstractSocket::ConnectedState)
        return socket.errorString();
    const int descriptor = int(socket.socketDescriptor());
    const QString hungUp = QStringLiteral("le pont a fermé la connexion avant la fin de l'envoi");
    const auto systemError = [] { return QString::fromLocal8Bit(std::strerror(errno)); };
    char scratch[256];
    // Whatever the display sent back is read; an end of stream already there is a close that
    // came before our bytes were read.
    for (;;) {
        const ssize_t got = ::recv(descriptor, scratch, sizeof scratch, MSG_DONTWAIT);
        if (got > 0 || (got < 0 && errno == EINTR))
            continue;
        if (got == 0)
            return hungUp;
        if (errno == EAGAIN || errno == EWOULDBLOCK)
            break;
        return systemError();
    }
    if (::shutdown(descriptor, SHUT_WR) != 0)
        return systemError();
    const QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        pollfd watched{descriptor, POLLIN, 0};
        const int ready = ::poll(&watched, 1, int(std::max<qint64>(0, deadline.remainingTime())));
        if (ready == 0 || deadline.hasExpired())
            return QString();
        if (ready < 0) {
            if (errno == EINTR)
                continue;
            return systemError();
        }
        const ssize_t got = ::recv(descriptor, scratch, sizeof scratch, MSG_DONTWAIT);
        if (got > 0 || (got < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)))
            continue;
        if (got < 0)
            return systemError();
        // An end of stream read before a reset that came with it.
        int pending = 0;
        socklen_t size = sizeof pending;
        if (::getsockopt(descriptor, SOL_SOCKET, SO_ERROR, &pending, &size) == 0 && pending != 0)
            return QString::fromLocal8Bit(std::strerror(pending));
        return QString();
    }
}

} // namespace

bool CustomerDisplayService::writeOverBridgeBlocking(const QString& endpoint, const QByteArray& bytes, int timeoutMs)
{
    const auto address = SerialPortBridge::_parseTcpEndpoint(endpoint);
    if (!address || bytes.isEmpty())
        return false;
    const QDeadlineTimer deadline(timeoutMs);
    const auto remaining = [&] { return int(std::max<qint64>(1, deadline.remainingTime())); };
    QTcpSocket socket;
    socket.connectToHost(address->first, quint16(address->second));
    bool written = socket.waitForConnected(remaining()) && socket.write(bytes) == bytes.size();
    while (written && socket.bytesToWrite() > 0)
        written = socket.waitForBytesWritten(remaining());
    QString error = written ? awaitBridgeClose(socket, std::min(kBridgeCloseGraceMs, remaining())) : socket.errorString();
    socket.abort();
    if (error.isEmpty())
        return true;
    kWarning("CustomerDisplayService") << "TCP write error (" + endpoint + "): " + error;
    return false;
}
