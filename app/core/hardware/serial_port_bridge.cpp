#include "core/hardware/serial_port_bridge.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSerialPort>
#include <QSerialPortInfo>
#include <QTcpSocket>
#include <QtConcurrent>

#include <sys/stat.h>

#include <algorithm>

#include "utils/log.h"

namespace {

using Error = SerialExchangeResult::Error;

bool openSerial(QSerialPort& port, const QString& device, int baudRate)
{
    port.setPortName(device);
    if (!port.open(QIODevice::ReadWrite))
        return false;
    return port.setBaudRate(baudRate) && port.setDataBits(QSerialPort::Data8) && port.setParity(QSerialPort::NoParity)
           && port.setStopBits(QSerialPort::OneStop) && port.setFlowControl(QSerialPort::NoFlowControl);
}

// Collects a reply: it ends at the terminator, at 512 bytes, after 120 ms of silence, when the
// peer closes, or at the time limit. `wait` waits for more bytes; `closed` tells whether the
// peer went away; `failed` gives the error text of a real failure (empty for a time-out).
template <typename Wait, typename Closed, typename Failed>
SerialExchangeResult collectReply(QIODevice& device, Wait wait, Closed closed, Failed failed, std::optional<char> terminator,
                                  int timeoutMs, const QString& timeoutMessage)
{
    QByteArray buffer;
    const QDeadlineTimer deadline(timeoutMs);
    QDeadlineTimer silence = QDeadlineTimer::Forever;
    while (true) {
        if (device.bytesAvailable() > 0) {
            const QByteArray chunk = device.readAll();
            buffer += chunk;
            if ((terminator && chunk.contains(*terminator)) || buffer.size() >= SerialPortBridge::kMaxReplyBytes)
                return SerialExchangeResult::success(buffer);
            silence = QDeadlineTimer(SerialPortBridge::kSilenceMs);
            continue;
        }
        if (deadline.hasExpired()) {
            if (buffer.isEmpty())
                return SerialExchangeResult::failure(Error::timeout, timeoutMessage);
            return SerialExchangeResult::success(buffer);
        }
        if (!buffer.isEmpty() && silence.hasExpired())
            return SerialExchangeResult::success(buffer);
        qint64 waitMs = deadline.remainingTime();
        if (!buffer.isEmpty())
            waitMs = std::min(waitMs, silence.remainingTime());
        if (wait(int(std::max<qint64>(1, waitMs))))
            continue;
        if (device.bytesAvailable() > 0)
            continue;
        if (closed())
            return SerialExchangeResult::success(buffer);
        const QString error = failed();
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
    if (text.isEmpty() || isAndroidUsbSerialEndpoint(text))
        return false;
    if (text.startsWith(QLatin1String("tcp://"), Qt::CaseInsensitive))
        return true;
    static const QRegularExpression windowsPort(QStringLiteral("^COM\\d+:?$"), QRegularExpression::CaseInsensitiveOption);
    if (windowsPort.match(text).hasMatch())
        return false;
    const qsizetype colon = text.lastIndexOf(QLatin1Char(':'));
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

std::optional<QString> SerialPortBridge::resolveSerialDevice(const QString& path)
{
    if (!path.startsWith(QLatin1String("/dev/")))
        return std::nullopt;
    const QString canonical = QFileInfo(path).canonicalFilePath();
    if (!canonical.startsWith(QLatin1String("/dev/")))
        return std::nullopt;
    struct stat status {};
    if (::stat(QFile::encodeName(canonical).constData(), &status) != 0 || !S_ISCHR(status.st_mode))
        return std::nullopt;
    return canonical;
}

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
    if (text.isEmpty() || bytes.isEmpty())
        return false;
    if (!isTcpEndpoint(text))
        return _writePosixSerial(text, bytes, baudRate, timeoutMs);
    const auto address = _parseTcpEndpoint(text);
    if (!address)
        return false;
    QTcpSocket socket;
    socket.connectToHost(address->first, quint16(address->second));
    bool written = socket.waitForConnected(timeoutMs) && socket.write(bytes) == bytes.size();
    const QDeadlineTimer deadline(timeoutMs);
    while (written && socket.bytesToWrite() > 0)
        written = socket.waitForBytesWritten(int(std::max<qint64>(1, deadline.remainingTime())));
    if (!written) {
        kWarning("SerialPortBridge") << "TCP write error (" + text + "): " + socket.errorString();
        socket.abort();
        return false;
    }
    socket.disconnectFromHost();
    if (socket.state() != QAbstractSocket::UnconnectedState)
        socket.waitForDisconnected(timeoutMs);
    return true;
}

bool SerialPortBridge::_writePosixSerial(const QString& path, const QByteArray& bytes, int baudRate, int timeoutMs)
{
    const std::optional<QString> device = resolveSerialDevice(path);
    if (!device)
        return false;
    QSerialPort port;
    bool written = openSerial(port, *device, baudRate) && port.write(bytes) == bytes.size();
    const QDeadlineTimer deadline(timeoutMs);
    while (written && port.bytesToWrite() > 0)
        written = port.waitForBytesWritten(int(std::max<qint64>(1, deadline.remainingTime())));
    if (!written) {
        kWarning("SerialPortBridge") << "POSIX write error (" + path + "): " + port.errorString();
        port.close();
        return false;
    }
    port.close();
    return true;
}

SerialExchangeResult SerialPortBridge::transactBlocking(const QString& endpoint, int baudRate, const QByteArray& request,
                                                        std::optional<char> terminator, int timeoutMs)
{
    const QString text = endpoint.trimmed();
    if (text.isEmpty())
        return SerialExchangeResult::failure(Error::connection, QStringLiteral("Port série non configuré."));
    if (!isTcpEndpoint(text))
        return _transactPosixSerial(text, baudRate, request, terminator, timeoutMs);
    const auto address = _parseTcpEndpoint(text);
    if (!address)
        return SerialExchangeResult::failure(Error::connection, QStringLiteral("Adresse pont TCP série invalide : ") + text);

    QTcpSocket socket;
    socket.connectToHost(address->first, quint16(address->second));
    if (!socket.waitForConnected(timeoutMs))
        return SerialExchangeResult::failure(Error::connection, QStringLiteral("Connexion impossible au pont TCP série ") + text
                                                                    + QStringLiteral(" : ") + socket.errorString());
    if (!request.isEmpty()) {
        socket.write(request);
        const QDeadlineTimer deadline(timeoutMs);
        while (socket.bytesToWrite() > 0 && socket.waitForBytesWritten(int(std::max<qint64>(1, deadline.remainingTime()))))
            ;
    }
    const SerialExchangeResult result = collectReply(
        socket, [&](int ms) { return socket.waitForReadyRead(ms); },
        [&] { return socket.state() == QAbstractSocket::UnconnectedState || socket.error() == QAbstractSocket::RemoteHostClosedError; },
        [&] {
            const auto error = socket.error();
            return error == QAbstractSocket::SocketTimeoutError || error == QAbstractSocket::UnknownSocketError ? QString()
                                                                                                              : socket.errorString();
        },
        terminator, timeoutMs, QStringLiteral("Aucune réponse du périphérique sur ") + text);
    socket.abort();
    return result;
}

SerialExchangeResult SerialPortBridge::_transactPosixSerial(const QString& path, int baudRate, const QByteArray& request,
                                                            std::optional<char> terminator, int timeoutMs)
{
    const QString invalid = QStringLiteral("Port série POSIX invalide (") + path
                            + QStringLiteral("). Attendu: /dev/cu.* ou /dev/ttyUSB* ou IP:Port.");
    if (!path.startsWith(QLatin1String("/dev/")))
        return SerialExchangeResult::failure(Error::file, invalid);
    if (!QFileInfo::exists(path))
        return SerialExchangeResult::failure(Error::file, QStringLiteral("Périphérique série introuvable : ") + path);
    const std::optional<QString> device = resolveSerialDevice(path);
    if (!device)
        return SerialExchangeResult::failure(Error::file, invalid);

    QSerialPort port;
    if (!openSerial(port, *device, baudRate))
        return SerialExchangeResult::failure(Error::file, QStringLiteral("Périphérique série inaccessible : ") + path
                                                              + QStringLiteral(" (") + port.errorString() + QLatin1Char(')'));
    if (!request.isEmpty()) {
        bool written = port.write(request) == request.size();
        const QDeadlineTimer deadline(timeoutMs);
        while (written && port.bytesToWrite() > 0)
            written = port.waitForBytesWritten(int(std::max<qint64>(1, deadline.remainingTime())));
        if (!written)
            return SerialExchangeResult::failure(Error::file, QStringLiteral("Écriture impossible sur ") + path
                                                                  + QStringLiteral(" : ") + port.errorString());
    }
    return collectReply(
        port, [&](int ms) { return port.waitForReadyRead(ms); }, [] { return false; },
        [&] {
            const auto error = port.error();
            return error == QSerialPort::NoError || error == QSerialPort::TimeoutError ? QString() : port.errorString();
        },
        terminator, timeoutMs, QStringLiteral("Aucune réponse reçue depuis ") + path);
}

bool SerialPortBridge::probePortBlocking(const QString& endpoint, int baudRate, int timeoutMs)
{
    const QString text = endpoint.trimmed();
    if (text.isEmpty())
        return false;
    if (isTcpEndpoint(text)) {
        const auto address = _parseTcpEndpoint(text);
        if (!address)
            return false;
        QTcpSocket socket;
        socket.connectToHost(address->first, quint16(address->second));
        const bool connected = socket.waitForConnected(timeoutMs);
        socket.abort();
        return connected;
    }
    const std::optional<QString> device = resolveSerialDevice(text);
    if (!device)
        return false;
    QSerialPort port;
    const bool configured = openSerial(port, *device, baudRate);
    port.close();
    return configured;
}
