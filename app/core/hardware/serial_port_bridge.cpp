/*
 * Carries out single exchanges with a serial device or a TCP bridge: write bytes, send a request
 * and collect its reply, or just test that the endpoint opens. Each blocking call opens its own
 * Line and drops it on return, so no connection is shared between calls. The QFuture versions run
 * the same blocking functions through QtConcurrent; code already on a worker, such as the tare in
 * ScaleService, calls the blocking ones directly. The endpoint helpers tell TCP, Android USB and
 * device paths apart by their text.
 */
#include "core/hardware/serial_port_bridge.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSerialPortInfo>
#include <QtConcurrent>

#include <sys/stat.h>

#include <algorithm>

#include "utils/log.h"

namespace {

using Error = SerialExchangeResult::Error;

// Collects a reply: it ends at the terminator, at 512 bytes, after 120 ms of silence, when the
// bridge closes, or at the time limit.
SerialExchangeResult collectReply(SerialPortBridge::Line& line, std::optional<char> terminator, int timeoutMs)
{
    QIODevice& device = line.device();
    QByteArray buffer;
    const QDeadlineTimer deadline(timeoutMs);
    // Silence starts to count only after the first bytes, so a slow device has the whole time
    // limit to begin its answer.
    QDeadlineTimer silence = QDeadlineTimer::Forever;
    while (true) {
        if (device.bytesAvailable() > 0) {
            const QByteArray chunk = device.readAll();
            buffer += chunk;
            // Looking in the new chunk is enough, as an earlier terminator would have ended the
            // loop already. The whole buffer is returned, including anything that came after the
            // terminator.
            if ((terminator && chunk.contains(*terminator)) || buffer.size() >= SerialPortBridge::kMaxReplyBytes)
                return SerialExchangeResult::success(buffer);
            silence = QDeadlineTimer(SerialPortBridge::kSilenceMs);
            continue;
        }
        if (deadline.hasExpired()) {
            // At the time limit, bytes already received count as a reply; only complete silence is
            // a failure.
            if (buffer.isEmpty())
                return SerialExchangeResult::failure(Error::timeout, line.silenceMessage());
            return SerialExchangeResult::success(buffer);
        }
        if (!buffer.isEmpty() && silence.hasExpired())
            return SerialExchangeResult::success(buffer);
        qint64 waitMs = deadline.remainingTime();
        if (!buffer.isEmpty())
            waitMs = std::min(waitMs, silence.remainingTime());
        // The wait ends at the nearer of the two limits and lasts at least 1 ms, so an expired
        // timer never passes zero on.
        if (line.waitForBytes(int(std::max<qint64>(1, waitMs))))
            continue;
        // Bytes are looked for again before the hang-up test, so what a peer sent just before
        // closing is still read.
        if (device.bytesAvailable() > 0)
            continue;
        // A close is a normal end, even with nothing received: the result is then a success with
        // empty bytes.
        if (line.peerClosed())
            return SerialExchangeResult::success(buffer);
        const QString error = line.error();
        // No error text means that the wait simply ran out; the loop goes round and the timers
        // decide.
        if (!error.isEmpty())
            return SerialExchangeResult::failure(Error::connection, error);
    }
}

} // namespace

bool SerialPortBridge::isAndroidUsbSerialEndpoint(const QString& endpoint)
{
    const QString text = endpoint.trimmed().toLower();
    return text.startsWith(QLatin1String("usb-serial:")) || text.startsWith(QLatin1String("usb:"))
           || text == QLatin1String("usb-serial");
}

bool SerialPortBridge::isTcpEndpoint(const QString& endpoint)
{
    const QString text = endpoint.trimmed();
    // Must precede the host and port test, or "usb:1234" would pass as host "usb" with port 1234.
    if (text.isEmpty() || isAndroidUsbSerialEndpoint(text))
        return false;
    // The scheme alone settles the kind; whether a host and a port follow is left to
    // _parseTcpEndpoint.
    if (text.startsWith(QLatin1String("tcp://"), Qt::CaseInsensitive))
        return true;
    static const QRegularExpression windowsPort(QStringLiteral("^COM\\d+:?$"), QRegularExpression::CaseInsensitiveOption);
    if (windowsPort.match(text).hasMatch())
        return false;
    const qsizetype colon = text.lastIndexOf(QLatin1Char(':'));
    // Text is needed on both sides of the last colon. A path such as /dev/ttyUSB0 has no colon and
    // is refused here.
    if (colon <= 0 || colon == text.size() - 1)
        return false;
    if (text.left(colon).contains(QLatin1Char('\\')))
        return false;
    bool ok = false;
    const int port = text.mid(colon + 1).toInt(&ok);
    return ok && port >= 1 && port <= 65535;
}

std::optional<std::pair<QString, int>> SerialPortBridge::_parseTcpEndpoint(const QString& endpoint)
{
    QString text = endpoint.trimmed();
    // The scheme goes first, so that its own colon cannot be mistaken for the one before the port
    // when no port is given.
    if (text.startsWith(QLatin1String("tcp://"), Qt::CaseInsensitive))
        text = text.mid(6);
    const qsizetype colon = text.lastIndexOf(QLatin1Char(':'));
    if (colon <= 0 || colon == text.size() - 1)
        return std::nullopt;
    const QString host = text.left(colon).trimmed();
    bool ok = false;
    const int port = text.mid(colon + 1).trimmed().toInt(&ok);
    if (host.isEmpty() || !ok || port < 1 || port > 65535)
        return std::nullopt;
    return std::make_pair(host, port);
}

// Follows links to the real device and returns its path, or nothing if that is not a character
// device under /dev/.
std::optional<QString> SerialPortBridge::resolveSerialDevice(const QString& path)
{
    if (!path.startsWith(QLatin1String("/dev/")))
        return std::nullopt;
    const QString canonical = QFileInfo(path).canonicalFilePath();
    // Checked again after links and ".." are resolved, since a path that starts with /dev/ can
    // lead elsewhere. A missing file gives an empty canonical path and also stops here.
    if (!canonical.startsWith(QLatin1String("/dev/")))
        return std::nullopt;
    struct stat status {};
    // Directories, regular files and block devices are refused: a serial port is a character
    // device.
    if (::stat(QFile::encodeName(canonical).constData(), &status) != 0 || !S_ISCHR(status.st_mode))
        return std::nullopt;
    return canonical;
}

// The lambda holds copies of the arguments, so the caller's own may go before the write runs.
QFuture<bool> SerialPortBridge::writeBytes(const QString& endpoint, const QByteArray& bytes, int baudRate, int timeoutMs)
{
    return QtConcurrent::run([=] { return writeBytesBlocking(endpoint, bytes, baudRate, timeoutMs); });
}

QFuture<SerialExchangeResult> SerialPortBridge::transact(const QString& endpoint, int baudRate, const QByteArray& request,
                                                         std::optional<char> terminator, int timeoutMs)
{
    return QtConcurrent::run([=] { return transactBlocking(endpoint, baudRate, request, terminator, timeoutMs); });
}

QFuture<bool> SerialPortBridge::probePort(const QString& endpoint, int baudRate, int timeoutMs)
{
    return QtConcurrent::run([=] { return probePortBlocking(endpoint, baudRate, timeoutMs); });
}

// Sorting keeps the order independent of how the system lists the ports.
QStringList SerialPortBridge::listAvailablePorts()
{
    QStringList ports;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
        ports << info.systemLocation();
    ports.sort();
    return ports;
}

bool SerialPortBridge::writeBytesBlocking(const QString& endpoint, const QByteArray& bytes, int baudRate, int timeoutMs)
{
    const QString text = endpoint.trimmed();
    // Having nothing to send counts as a failure, returned without opening the line or logging.
    if (text.isEmpty() || bytes.isEmpty())
        return false;
    // One deadline spans opening, writing and the wait for the bridge: each later step gets only
    // the time left, and at least 1 ms.
    const QDeadlineTimer deadline(timeoutMs);
    const auto remaining = [&] { return int(std::max<qint64>(1, deadline.remainingTime())); };
    Line line = openLine(text, baudRate, timeoutMs);
    QString error;
    if (!line.isOpen())
        error = line.failure().message;
    else if (!line.write(bytes, remaining()))
        error = line.device().errorString();
    else if (line.isTcp())
        error = line.awaitBridgeClose(std::min(kBridgeCloseGraceMs, remaining()));
    if (error.isEmpty())
        return true;
    kWarning("SerialPortBridge") << QString(line.isTcp() ? QStringLiteral("TCP") : QStringLiteral("POSIX")) + " write error (" + text
                                        + "): " + error;
    return false;
}

SerialExchangeResult SerialPortBridge::transactBlocking(const QString& endpoint, int baudRate, const QByteArray& request,
                                                        std::optional<char> terminator, int timeoutMs)
{
    // Opening, writing and collecting each receive the full timeoutMs, so the call can last longer
    // than that value.
    Line line = openLine(endpoint, baudRate, timeoutMs);
    if (!line.isOpen())
        return line.failure();
    // A bridge that goes while taking the request is no failure of its own: what it sent before
    // going is the reply.
    if (!request.isEmpty() && !line.write(request, timeoutMs) && !line.isTcp())
        return SerialExchangeResult::failure(Error::file, line.writeFailure());
    return collectReply(line, terminator, timeoutMs);
}

// Sends nothing: the result says only that the endpoint could be opened, and the temporary Line is
// destroyed before the caller goes on.
bool SerialPortBridge::probePortBlocking(const QString& endpoint, int baudRate, int timeoutMs)
{
    return openLine(endpoint, baudRate, timeoutMs).isOpen();
}
