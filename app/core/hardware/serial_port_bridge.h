#pragma once

#include <QByteArray>
#include <QFuture>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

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

    static bool isAndroidUsbSerialEndpoint(const QString& endpoint);
    static bool isTcpEndpoint(const QString& endpoint);
    static std::optional<std::pair<QString, int>> _parseTcpEndpoint(const QString& endpoint);

    // The device file to open: the canonical path when it is a character device below /dev
    // (so "/dev/../tmp/x" and links leading out of /dev are refused), else none.
    static std::optional<QString> resolveSerialDevice(const QString& path);

    static QFuture<bool> writeBytes(const QString& endpoint, const QByteArray& bytes, int baudRate, int timeoutMs);
    static QFuture<SerialExchangeResult> transact(const QString& endpoint, int baudRate, const QByteArray& request,
                                                  std::optional<char> terminator, int timeoutMs);
    static QFuture<bool> probePort(const QString& endpoint, int baudRate, int timeoutMs = 800);
    // The serial ports the system knows, sorted.
    static QStringList listAvailablePorts();

    static bool writeBytesBlocking(const QString& endpoint, const QByteArray& bytes, int baudRate, int timeoutMs);
    static SerialExchangeResult transactBlocking(const QString& endpoint, int baudRate, const QByteArray& request,
                                                 std::optional<char> terminator, int timeoutMs);
    static bool probePortBlocking(const QString& endpoint, int baudRate, int timeoutMs = 800);

private:
    static bool _writePosixSerial(const QString& path, const QByteArray& bytes, int baudRate, int timeoutMs);
    static SerialExchangeResult _transactPosixSerial(const QString& path, int baudRate, const QByteArray& request,
                                                     std::optional<char> terminator, int timeoutMs);
};
