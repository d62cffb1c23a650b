#pragma once

#include <QByteArray>
#include <QFuture>
#include <QObject>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

enum class TpeMode { manual, network, serial };
QString enumName(TpeMode mode);
// "network" or "ip" give network, "serial" serial, anything else manual.
TpeMode tpeModeFromString(const QString& text);

// The outcome of one payment on the card terminal. The codes are the terminal's own: when it
// sends none, they stay absent (a sale must never carry an authorisation number the bank
// never gave).
struct TpeTransactionResult {
    bool approved = false;
    bool isManual = false;
    std::optional<QString> authorizationCode;
    std::optional<QString> transactionReference;
    std::optional<QString> errorMessage;

    static TpeTransactionResult refused(const QString& message)
    {
        TpeTransactionResult result;
        result.errorMessage = message;
        return result;
    }
};

struct ConcertFrameParseResult {
    bool isComplete = false;
    bool lrcValid = false;
    bool isNak = false;
    QByteArray frameBytes;
    int expectedLrc = 0;
    int receivedLrc = 0;
    std::optional<QString> errorMessage;
};

// The outcome of the settings screen's "test the terminal" button: a French message, and the
// time the check took when it reached out to the terminal.
struct TpeTestResult {
    bool success = false;
    QString message;
    std::optional<qint64> latencyMs;
};

// The settings of the terminal link, read from the preference store at each call.
struct TpeLinkSettings {
    QString ipAddress = QStringLiteral("192.168.1.50");
    int networkPort = 8888;
    int timeoutSeconds = 30;
    QString currencyCode = QStringLiteral("504");
    QString serialPort = QStringLiteral("COM1");
    int baudRate = 9600;
};

// The card payment terminal: manual (stand-alone, nothing sent), or Concert frames over TCP or
// through the serial bridge. Payments run their blocking I/O on a worker thread and never
// throw: every failure is a refused result with a French message. UI thread for the rest.
class TpeService : public QObject {
    Q_OBJECT

public:
    static TpeService& instance();
    explicit TpeService(QObject* parent = nullptr);

    // Where the tpe_* keys are read and written; by default the process's preference store.
    void setPreferenceAccess(std::function<QVariant(const QString&)> read,
                             std::function<void(const QString&, const QVariant&)> write);

    // Read from the preferences at every call, so a mode saved a moment ago is in force.
    TpeMode getTpeMode() const;
    TpeMode mode() const { return _mode; }
    void setTpeMode(TpeMode mode);
    // Reads the stored mode into mode() and announces it.
    void loadMode();
    TpeLinkSettings linkSettings() const;
    // The link values the settings window hands back after its save; a value equal to the one in
    // force is not written again, so an untouched link leaves the preferences as they were.
    void saveNetworkConfig(const QString& currencyCode, const QString& ipAddress, int port, int timeoutSeconds);
    void saveSerialConfig(int baudRate, const QString& serialPort);

    QFuture<TpeTransactionResult> processPayment(double amount);

    // Whether the terminal answers, with the values being edited (nothing is stored): a TCP
    // connection within 2 s in network mode, the serial port opened and set up within 1.5 s in
    // serial mode; manual mode always succeeds.
    static QFuture<TpeTestResult> testConnection(int baudRate, const QString& ipAddress, TpeMode mode, int port, const QString& serialPort);
    static TpeTestResult testConnectionBlocking(int baudRate, const QString& ipAddress, TpeMode mode, int port, const QString& serialPort);


    static QByteArray buildConcertFrame(const QString& currencyCode, double amount);
    static int computeConcertLrc(const QByteArray& bytes);
    static ConcertFrameParseResult parseConcertFrame(const QByteArray& bytes);
    static TpeTransactionResult parseConcertResponse(const QByteArray& bytes, const QString& channel, bool requireLrc = false);

    static TpeTransactionResult processNetworkBlocking(const TpeLinkSettings& settings, double amount);
    static TpeTransactionResult processSerialBlocking(const TpeLinkSettings& settings, double amount);

    // Whether the terminal answered the last probe (manual mode always answers). Until a first
    // probe has run the terminal counts as answering, so a station is not flagged at start-up.
    bool isReachable() const { return _reachable; }
    // Probes the stored link in the background (a TCP connection or the serial port, 750 ms),
    // publishes the result and returns it.
    QFuture<bool> probeTpeStatus();
    static bool probeBlocking(TpeMode mode, const TpeLinkSettings& settings, int timeoutMs = 750);

signals:
    void modeChanged(TpeMode mode);
    void reachabilityChanged(bool reachable);

private:
    std::function<QVariant(const QString&)> _read;
    std::function<void(const QString&, const QVariant&)> _write;
    TpeMode _mode = TpeMode::manual;
    bool _reachable = true;
};
