#include "core/hardware/scale_service.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QSerialPort>
#include <QTcpSocket>

#include <algorithm>

#include "core/hardware/serial_port_bridge.h"

// The exchange of a weight reading, on a worker thread. It does not stop at the first line end
// as the bridge's exchange does: a scale that streams its weight without pause is met in the
// middle of a line, and the tail of "+  1.250kg" reads as 250 kg.

namespace {

using Error = SerialExchangeResult::Error;

// Splits what the scale sends into frames, each ended by a line end or by a pause, and keeps
// only those whose start was heard. The line is out of step when listening begins: bytes that
// come before it has been quiet for a pause belong to a frame already under way, and are
// dropped up to that frame's end. A frame that grows past the bridge's reply limit without an
// end is noise, dropped the same way.
class FrameReader {
public:
    void take(const QByteArray& chunk)
    {
        _heardAnything = _heardAnything || !chunk.isEmpty();
        for (char byte : chunk) {
            if (byte == '\r' || byte == '\n') {
                endFrame();
                continue;
            }
            _current += byte;
            if (_current.size() >= SerialPortBridge::kMaxReplyBytes) {
                _current.clear();
                _inStep = false;
            }
        }
    }

    // The line has been quiet for a pause: a frame under way has ended, and whatever comes
    // next begins a frame.
    void pause()
    {
        if (_current.isEmpty())
            _inStep = true;
        else
            endFrame();
    }

    // The peer hung up: the frame under way ends with it.
    void close()
    {
        if (!_current.isEmpty())
            endFrame();
    }

    bool inStep() const { return _inStep; }
    bool heardAnything() const { return _heardAnything; }
    const std::optional<QByteArray>& frame() const { return _frame; }

private:
    void endFrame()
    {
        if (_inStep && !_current.trimmed().isEmpty())
            _frame = _current; // a later whole frame in the same chunk is the newer weight
        _current.clear();
        _inStep = true;
    }

    QByteArray _current;
    std::optional<QByteArray> _frame;
    bool _inStep = false;
    bool _heardAnything = false;
};

bool openSerial(QSerialPort& port, const QString& device, int baudRate)
{
    port.setPortName(device);
    if (!port.open(QIODevice::ReadWrite))
        return false;
    return port.setBaudRate(baudRate) && port.setDataBits(QSerialPort::Data8) && port.setParity(QSerialPort::NoParity)
           && port.setStopBits(QSerialPort::OneStop) && port.setFlowControl(QSerialPort::NoFlowControl);
}

bool writeAll(QIODevice& device, const QByteArray& bytes, int timeoutMs)
{
    if (device.write(bytes) != bytes.size())
        return false;
    const QDeadlineTimer deadline(timeoutMs);
    while (device.bytesToWrite() > 0)
        if (!device.waitForBytesWritten(int(std::max<qint64>(1, deadline.remainingTime()))))
            return false;
    return true;
}

// Listens for a whole frame. The request goes out once the line is in step, so that a scale
// that answers it is heard from the start of its answer; a scale that streams takes no notice.
// `send` writes it and gives the error text of a failed write; `wait` waits for bytes; `closed`
// tells whether the peer went away; `failed` gives the text of a real failure (empty for none).
template <typename Send, typename Wait, typename Closed, typename Failed>
SerialExchangeResult readFrame(QIODevice& device, Send send, Wait wait, Closed closed, Failed failed, int timeoutMs,
                               const QString& endpoint, const QString& silentMessage)
{
    const auto incomplete = [&] {
        return SerialExchangeResult::failure(Error::timeout, QStringLiteral("Aucune trame complète reçue depuis ") + endpoint);
    };
    FrameReader reader;
    bool requested = false;
    const QDeadlineTimer deadline(timeoutMs);
    QDeadlineTimer quiet(SerialPortBridge::kSilenceMs);
    const auto step = [&]() -> std::optional<SerialExchangeResult> {
        if (reader.frame())
            return SerialExchangeResult::success(*reader.frame());
        if (reader.inStep() && !requested) {
            requested = true;
            const QString error = send();
            if (!error.isEmpty())
                return SerialExchangeResult::failure(Error::file, error);
        }
        return std::nullopt;
    };
    while (true) {
        if (device.bytesAvailable() > 0) {
            reader.take(device.readAll());
            quiet = QDeadlineTimer(SerialPortBridge::kSilenceMs);
            if (std::optional<SerialExchangeResult> result = step())
                return *result;
            continue;
        }
        if (quiet.hasExpired()) {
            reader.pause();
            quiet = QDeadlineTimer(QDeadlineTimer::Forever);
            if (std::optional<SerialExchangeResult> result = step())
                return *result;
        }
        if (deadline.hasExpired())
            return reader.heardAnything() ? incomplete() : SerialExchangeResult::failure(Error::timeout, silentMessage);
        const qint64 waitMs = std::min(deadline.remainingTime(), quiet.isForever() ? deadline.remainingTime() : quiet.remainingTime());
        if (wait(int(std::max<qint64>(1, waitMs))) || device.bytesAvailable() > 0)
            continue;
        if (closed()) {
            reader.close();
            if (reader.frame())
                return SerialExchangeResult::success(*reader.frame());
            // A bridge that hangs up without a word gives the empty frame, as the bridge does.
            return reader.heardAnything() ? incomplete() : SerialExchangeResult::success({});
        }
        const QString error = failed();
        if (!error.isEmpty())
            return SerialExchangeResult::failure(Error::connection, error);
    }
}

SerialExchangeResult readOverTcp(const QString& endpoint, const QByteArray& request, int timeoutMs)
{
    const auto address = SerialPortBridge::_parseTcpEndpoint(endpoint);
    if (!address)
        return SerialExchangeResult::failure(Error::connection, QStringLiteral("Adresse pont TCP série invalide : ") + endpoint);
    QTcpSocket socket;
    socket.connectToHost(address->first, quint16(address->second));
    if (!socket.waitForConnected(timeoutMs))
        return SerialExchangeResult::failure(Error::connection, QStringLiteral("Connexion impossible au pont TCP série ") + endpoint
                                                                    + QStringLiteral(" : ") + socket.errorString());
    const SerialExchangeResult result = readFrame(
        socket,
        [&] {
            return request.isEmpty() || writeAll(socket, request, timeoutMs)
                       ? QString()
                       : QStringLiteral("Écriture impossible sur ") + endpoint + QStringLiteral(" : ") + socket.errorString();
        },
        [&](int ms) { return socket.waitForReadyRead(ms); },
        [&] { return socket.state() == QAbstractSocket::UnconnectedState || socket.error() == QAbstractSocket::RemoteHostClosedError; },
        [&] {
            const auto error = socket.error();
            return error == QAbstractSocket::SocketTimeoutError || error == QAbstractSocket::UnknownSocketError ? QString()
                                                                                                              : socket.errorString();
        },
        timeoutMs, endpoint, QStringLiteral("Aucune réponse du périphérique sur ") + endpoint);
    socket.abort();
    return result;
}

SerialExchangeResult readOverSerial(const QString& path, int baudRate, const QByteArray& request, int timeoutMs)
{
    const QString invalid = QStringLiteral("Port série POSIX invalide (") + path
                            + QStringLiteral("). Attendu: /dev/cu.* ou /dev/ttyUSB* ou IP:Port.");
    if (!path.startsWith(QLatin1String("/dev/")))
        return SerialExchangeResult::failure(Error::file, invalid);
    if (!QFileInfo::exists(path))
        return SerialExchangeResult::failure(Error::file, QStringLiteral("Périphérique série introuvable : ") + path);
    const std::optional<QString> device = SerialPortBridge::resolveSerialDevice(path);
    if (!device)
        return SerialExchangeResult::failure(Error::file, invalid);
    QSerialPort port;
    if (!openSerial(port, *device, baudRate))
        return SerialExchangeResult::failure(Error::file, QStringLiteral("Périphérique série inaccessible : ") + path
                                                              + QStringLiteral(" (") + port.errorString() + QLatin1Char(')'));
    return readFrame(
        port,
        [&] {
            return request.isEmpty() || writeAll(port, request, timeoutMs)
                       ? QString()
                       : QStringLiteral("Écriture impossible sur ") + path + QStringLiteral(" : ") + port.errorString();
        },
        [&](int ms) { return port.waitForReadyRead(ms); }, [] { return false; },
        [&] {
            const auto error = port.error();
            return error == QSerialPort::NoError || error == QSerialPort::TimeoutError ? QString() : port.errorString();
        },
        timeoutMs, path, QStringLiteral("Aucune réponse reçue depuis ") + path);
}

} // namespace

SerialExchangeResult ScaleService::readFrameBlocking(const QString& endpoint, int baudRate, const QByteArray& request, int timeoutMs)
{
    const QString text = endpoint.trimmed();
    if (text.isEmpty())
        return SerialExchangeResult::failure(Error::connection, QStringLiteral("Port série non configuré."));
    if (SerialPortBridge::isTcpEndpoint(text))
        return readOverTcp(text, request, timeoutMs);
    return readOverSerial(text, baudRate, request, timeoutMs);
}
