#pragma once

#include <QByteArray>
#include <QFuture>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <utility>

class QIODevice;
class QSerialPort;
class QTcpSocket;

// What a request-and-reply exchange gave: the bytes, or the kind of failure and its French message.
struct SerialExchangeResult {
    enum class Error { none, connection, file, timeout };

    bool ok = false;
    QByteArray bytes;
    Error error = Error::none;
    QString message;

    static SerialExchangeResult success(const QByteArray& bytes) { return {true, bytes, Error::none, {}}; }
    static SerialExchangeResult failure(Error error, const QString& message) { return {false, {}, error, message}; }
};

// Reaches serial devices (scales, pole displays) either through a device file below /dev or
// through a serial-to-TCP bridge written host:port (or tcp://host:port). Stateless: every call
// opens, configures (8 data bits, no parity, one stop bit, raw) and closes its own handles.
//
// The *Blocking functions wait with the given time limits and are for worker threads; the
// others run them on a worker thread and never block the caller.
class SerialPortBridge {
public:
    static constexpr int kSilenceMs = 120;
    static constexpr int kMaxReplyBytes = 512;
    // A bridge that will not take a write hangs up or resets within moments of it; one that
    // keeps the line open past this has the bytes. Each write to a bridge waits this long, within
    // its limit.
    static constexpr int kBridgeCloseGraceMs = 300;

    // A line opened to a device file or a bridge, set up as every operation here sets it up, for
    // an exchange that reads the device its own way. It closes when it goes.
    class Line {
    public:
        Line(Line&&) noexcept;
        Line& operator=(Line&&) noexcept;
        ~Line();

        bool isOpen() const { return _device != nullptr; }
        bool isTcp() const { return _tcp; }
        // The endpoint, trimmed: how the messages name the line.
        const QString& name() const { return _name; }
        // Why the line did not open, with its French message.
        const SerialExchangeResult& failure() const { return _failure; }
        QIODevice& device() { return *_device; }

        // Sends all the bytes within the limit; false on an error or a time-out.
        bool write(const QByteArray& bytes, int timeoutMs);
        // "Écriture impossible sur " + name + " : " + the device's error.
        QString writeFailure() const;
        bool waitForBytes(int timeoutMs);
        // The bridge hung up (a device file never does).
        bool peerClosed() const;
        // The text of a real failure; empty for none and for a time-out.
        QString error() const;
        // What an exchange that heard nothing within its limit says.
        QString silenceMessage() const;
        // Ends a write to a bridge: our half of the connection is closed and the bridge's own
        // close awaited, as a bridge reads to the end of what it was sent before it hangs up.
        // Empty when it took the bytes (it closed after our end, or still holds the line open
        // when `graceMs` passes); else why not: it hung up before our end, or reset.
        QString awaitBridgeClose(int graceMs);

    private:
        friend class SerialPortBridge;
        Line(const QString& name, bool tcp);
        static Line refused(Line line, SerialExchangeResult::Error error, const QString& message);

        QString _name;
        bool _tcp = false;
        std::unique_ptr<QTcpSocket> _socket;
        std::unique_ptr<QSerialPort> _port;
        QIODevice* _device = nullptr;
        SerialExchangeResult _failure;
    };

    static bool isAndroidUsbSerialEndpoint(const QString& endpoint);
    static bool isTcpEndpoint(const QString& endpoint);
    static std::optional<std::pair<QString, int>> _parseTcpEndpoint(const QString& endpoint);

    // The device file to open: the canonical path when it is a character device below /dev
    // (so "/dev/../tmp/x" and links leading out of /dev are refused), else none.
    static std::optional<QString> resolveSerialDevice(const QString& path);

    // Opens the endpoint within the time limit: a bridge is connected, a device file checked and
    // set up (8N1, raw, at the baud rate). Blocking, for worker threads.
    static Line openLine(const QString& endpoint, int baudRate, int timeoutMs);

    static QFuture<bool> writeBytes(const QString& endpoint, const QByteArray& bytes, int baudRate, int timeoutMs);
    static QFuture<SerialExchangeResult> transact(const QString& endpoint, int baudRate, const QByteArray& request,
                                                  std::optional<char> terminator, int timeoutMs);
    static QFuture<bool> probePort(const QString& endpoint, int baudRate, int timeoutMs = 800);
    // The serial ports the system knows, sorted.
    static QStringList listAvailablePorts();

    // True once the device or the bridge has the bytes: a bridge that hangs up or resets before
    // reading them has not.
    static bool writeBytesBlocking(const QString& endpoint, const QByteArray& bytes, int baudRate, int timeoutMs);
    static SerialExchangeResult transactBlocking(const QString& endpoint, int baudRate, const QByteArray& request,
                                                 std::optional<char> terminator, int timeoutMs);
    static bool probePortBlocking(const QString& endpoint, int baudRate, int timeoutMs = 800);
};
