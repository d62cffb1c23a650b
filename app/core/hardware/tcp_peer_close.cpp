#include "core/hardware/tcp_peer_close.h"

#include <QDeadlineTimer>
#include <QTcpSocket>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <poll.h>
#include <sys/socket.h>

namespace {

QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

} // namespace

QString TcpPeerClose::await(QTcpSocket& socket, int graceMs, const QString& hungUp)
{
    if (socket.state() != QAbstractSocket::ConnectedState)
        return socket.errorString();
    const int descriptor = int(socket.socketDescriptor());
    char scratch[512];
    // What the device said meanwhile (status bytes) is read; an end of stream already there is a
    // close that came before our bytes were read.
    for (;;) {
        const ssize_t got = ::recv(descriptor, scratch, sizeof scratch, MSG_DONTWAIT);
        if (got > 0 || (got < 0 && errno == EINTR))
            continue;
        if (got == 0)
            return hungUp;
        if (errno == EAGAIN || errno == EWOULDBLOCK)
            break;
        return systemError(errno);
    }
    if (::shutdown(descriptor, SHUT_WR) != 0)
        return systemError(errno);
    const QDeadlineTimer deadline(graceMs);
    for (;;) {
        pollfd watched{descriptor, POLLIN, 0};
        const int ready = ::poll(&watched, 1, int(std::max<qint64>(0, deadline.remainingTime())));
        if (ready == 0 || deadline.hasExpired())
            return QString();
        if (ready < 0) {
            if (errno == EINTR)
                continue;
            return systemError(errno);
        }
        const ssize_t got = ::recv(descriptor, scratch, sizeof scratch, MSG_DONTWAIT);
        if (got > 0 || (got < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)))
            continue;
        if (got < 0)
            return systemError(errno);
        // An end of stream read before a reset that came with it.
        int pending = 0;
        socklen_t size = sizeof pending;
        if (::getsockopt(descriptor, SOL_SOCKET, SO_ERROR, &pending, &size) == 0 && pending != 0)
            return systemError(pending);
        return QString();
    }
}
