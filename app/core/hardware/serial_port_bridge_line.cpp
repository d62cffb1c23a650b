/*
 * Turns an endpoint string into a Line that owns either a TCP socket or a serial port, and carries
 * the waits, writes and error texts used on it. openLine() picks the branch and returns a Line
 * that is open, with _device pointing into the owned handle, or refused, with _failure filled in
 * and both handles gone. Writing, waiting and reading errors go through those pointers without a
 * check, so callers test isOpen() first. Ownership moves with the Line, and destroying it drops
 * the connection.
 */
#include "core/hardware/serial_port_bridge.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QSerialPort>
#include <QTcpSocket>

#include <algorithm>

#include "core/hardware/tcp_peer_close.h"

// Opening a line to a device or a bridge, and what every exchange on it shares. The system
// takes written bytes as soon as they are written; a bridge that accepts and then hangs up (busy
// with another till, or restarting) drops them unread, so a write to a bridge is only done once
// the bridge has closed after our end, or kept the line open a while.

namespace {

using Error = SerialExchangeResult::Error;

// The line settings follow a successful open, so each one is applied to the device and its result
// is known. The chain stops at the first setter that fails, leaving that error in the port for
// openLine() to report.
bool openSerial(QSerialPort& port, const QString& device, int baudRate)
{
    port.setPortName(device);
    if (!port.open(QIODevice::ReadWrite))
        return false;
    return port.setBaudRate(baudRate) && port.setDataBits(QSerialPort::Data8) && port.setParity(QSerialPort::NoParity)
           && port.setStopBits(QSerialPort::OneStop) && port.setFlowControl(QSerialPort::NoFlowControl);
}

} // namespace

SerialPortBridge::Line::Line(const QString& name, bool tcp)
    : _name(name)
    , _tcp(tcp)
{
}

// Nulling the source's _device makes a moved-from line answer isOpen() with false. The pointer
// taken over stays valid because the socket or port itself does not move, only its owner.
SerialPortBridge::Line::Line(Line&& other) noexcept
    : _name(std::move(other._name))
    , _tcp(other._tcp)
    , _socket(std::move(other._socket))
    , _port(std::move(other._port))
    , _device(std::exchange(other._device, nullptr))
    , _failure(std::move(other._failure))
{
}

SerialPortBridge::Line& SerialPortBridge::Line::operator=(Line&& other) noexcept
{
    // Without this test a self-move would abort the line's own live socket.
    if (this != &other) {
        if (_socket)
            _socket->abort();
        _name = std::move(other._name);
        _tcp = other._tcp;
        _socket = std::move(other._socket);
        _port = std::move(other._port);
        _device = std::exchange(other._device, nullptr);
        _failure = std::move(other._failure);
    }
    return *this;
}

SerialPortBridge::Line::~Line()
{
    // abort() drops the connection at once instead of lingering over unsent data. A serial port
    // needs no such step, as its destructor closes it.
    if (_socket)
        _socket->abort();
}

// Resetting the handles destroys their error strings, so callers build the message before they
// hand the line over. The name and the TCP flag survive for later messages.
SerialPortBridge::Line SerialPortBridge::Line::refused(Line line, Error error, const QString& message)
{
    line._socket.reset();
    line._port.reset();
    line._device = nullptr;
    line._failure = SerialExchangeResult::failure(error, message);
    return line;
}

SerialPortBridge::Line SerialPortBridge::openLine(const QString& endpoint, int baudRate, int timeoutMs)
{
    const QString text = endpoint.trimmed();
    Line line(text, isTcpEndpoint(text));
    if (text.isEmpty())
        return Line::refused(std::move(line), Error::connection, QStringLiteral("Port série non configuré."));
    if (line._tcp) {
        const auto address = _parseTcpEndpoint(text);
        if (!address)
            return Line::refused(std::move(line), Error::connection, QStringLiteral("Adresse pont TCP série invalide : ") + text);
        line._socket = std::make_unique<QTcpSocket>();
        line._socket->connectToHost(address->first, quint16(address->second));
        // connectToHost() only starts the attempt; this wait carries it through. The time limit
        // applies to this branch alone.
        if (!line._socket->waitForConnected(timeoutMs)) {
            const QString message = QStringLiteral("Connexion impossible au pont TCP série ") + text + QStringLiteral(" : ")
                                    + line._socket->errorString();
            return Line::refused(std::move(line), Error::connection, message);
        }
        line._device = line._socket.get();
        return line;
    }
    const QString invalid = QStringLiteral("Port série POSIX invalide (") + text
                            + QStringLiteral("). Attendu: /dev/cu.* ou /dev/ttyUSB* ou IP:Port.");
    if (!text.startsWith(QLatin1String("/dev/")))
        return Line::refused(std::move(line), Error::file, invalid);
    // Checked before resolving, so that an absent device gets its own message and not the one
    // about a bad path.
    if (!QFileInfo::exists(text))
        return Line::refused(std::move(line), Error::file, QStringLiteral("Périphérique série introuvable : ") + text);
    const std::optional<QString> device = resolveSerialDevice(text);
    if (!device)
        return Line::refused(std::move(line), Error::file, invalid);
    line._port = std::make_unique<QSerialPort>();
    // Opens the resolved path, the one that was checked, while the messages keep the text as
    // configured.
    if (!openSerial(*line._port, *device, baudRate)) {
        const QString message = QStringLiteral("Périphérique série inaccessible : ") + text + QStringLiteral(" (")
                                + line._port->errorString() + QLatin1Char(')');
        return Line::refused(std::move(line), Error::file, message);
    }
    line._device = line._port.get();
    return line;
}

// One deadline covers all the waits: with 1000 ms, a first wait of 400 ms leaves 600 ms for the
// next. The floor of 1 ms keeps each wait positive when the deadline has just passed. Empty input
// succeeds at once.
bool SerialPortBridge::Line::write(const QByteArray& bytes, int timeoutMs)
{
    if (_device->write(bytes) != bytes.size())
        return false;
    const QDeadlineTimer deadline(timeoutMs);
    while (_device->bytesToWrite() > 0)
        if (!_device->waitForBytesWritten(int(std::max<qint64>(1, deadline.remainingTime()))))
            return false;
    return true;
}

QString SerialPortBridge::Line::writeFailure() const
{
    return QStringLiteral("Écriture impossible sur ") + _name + QStringLiteral(" : ") + _device->errorString();
}

bool SerialPortBridge::Line::waitForBytes(int timeoutMs)
{
    return _device->waitForReadyRead(timeoutMs);
}

bool SerialPortBridge::Line::peerClosed() const
{
    return _socket
           && (_socket->state() == QAbstractSocket::UnconnectedState || _socket->error() == QAbstractSocket::RemoteHostClosedError);
}

// UnknownSocketError is what a socket reports before anything has gone wrong, so it counts as no
// error here. A remote close does give a text.
QString SerialPortBridge::Line::error() const
{
    if (_socket) {
        const auto error = _socket->error();
        return error == QAbstractSocket::SocketTimeoutError || error == QAbstractSocket::UnknownSocketError ? QString()
                                                                                                          : _socket->errorString();
    }
    const auto error = _port->error();
    return error == QSerialPort::NoError || error == QSerialPort::TimeoutError ? QString() : _port->errorString();
}

QString SerialPortBridge::Line::silenceMessage() const
{
    return (_tcp ? QStringLiteral("Aucune réponse du périphérique sur ") : QStringLiteral("Aucune réponse reçue depuis ")) + _name;
}

// Needs an open bridge line, since it dereferences _socket; callers test isTcp() first.
QString SerialPortBridge::Line::awaitBridgeClose(int graceMs)
{
    return TcpPeerClose::await(*_socket, graceMs, QStringLiteral("le pont a fermé la connexion avant la fin de l'envoi"));
}
