#pragma once

#include <QByteArray>
#include <QFuture>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

#include "models/product.h"

struct SerialExchangeResult;

// The scale settings as the settings store keeps them (keys in comments).
struct ScaleSettings {
    bool scaleEnabled = false;                               // pos_scale_enabled
    QString scalePort = QStringLiteral("/dev/ttyUSB0");      // pos_scale_port
    int scaleBaudRate = 9600;                                // pos_scale_baud_rate
    QString scaleProtocol = QStringLiteral("CAS PD-II / POS-6"); // pos_scale_protocol
    QString scaleBarcodePrefix = QStringLiteral("20");       // pos_scale_barcode_prefix
    // pos_scale_price_barcode_prefixes, split on commas, trimmed, 2-character entries kept.
    QStringList scalePricePrefixList = {QStringLiteral("22"), QStringLiteral("23"), QStringLiteral("24"), QStringLiteral("25"),
                                        QStringLiteral("26"), QStringLiteral("27"), QStringLiteral("28"), QStringLiteral("29")};
};

struct ScaleReadingResult {
    bool ok = false;
    std::optional<double> weightKg;
    bool isStable = true;
    QString rawFrame;
    QString message;

    // A weight a sale may take: read, settled on the pan and above zero. A moving pan's
    // reading is refused with the scale's own message ("... (instable)").
    bool isUsableWeight() const { return ok && isStable && weightKg && *weightKg > 0; }
};

// A decoded scale label (EAN-13 with an embedded weight or price).
struct ScaleBarcodeParseResult {
    QString prefixAndCode;
    QString itemCode;
    QString normalizedItemCode;
    QString lookupBarcode;
    double weightKg = 0;
    std::optional<double> price;
};

// Named arguments of readWeight: the settings screen tests values that are not saved yet.
struct ScaleReadOptions {
    std::optional<int> baudRateOverride;
    bool ignoreEnabledFlag = false;
    std::optional<QString> portOverride;
    std::optional<QString> protocolOverride;
};

// Reads the counter scale over the serial bridge and decodes label-scale barcodes. The
// observable values change on the service's (UI) thread; the exchange runs on a worker.
class ScaleService : public QObject {
    Q_OBJECT

public:
    static ScaleService& instance();
    explicit ScaleService(QObject* parent = nullptr);

    void setSettingsReader(std::function<ScaleSettings()> reader);
    ScaleSettings settings() const { return _settingsReader(); }

    bool isConnected() const { return _isConnected; }
    std::optional<double> lastWeightKg() const { return _lastWeightKg; }

    QFuture<ScaleReadingResult> readWeight(const ScaleReadOptions& options = {});
    QFuture<ScaleReadingResult> sendTare(int baudRate, const QString& port, const QString& protocol);

    static QByteArray buildWeightCommand(const QString& protocol);
    static QByteArray buildTareCommand(const QString& protocol);
    static ScaleReadingResult parseWeightFrame(const QString& frame, const QString& port);
    static std::optional<ScaleBarcodeParseResult> parseScaleBarcode(const QString& code, const QString& prefixes);
    static std::optional<ScaleBarcodeParseResult> parsePriceEmbeddedBarcode(const QString& code, const QStringList& prefixes);
    std::optional<ScaleBarcodeParseResult> parseEmbeddedPriceOrWeightBarcode(const QString& code) const;
    static std::optional<Product> matchScaleProduct(const QList<Product>& products, const ScaleBarcodeParseResult& parsed);

signals:
    void isConnectedChanged(bool connected);
    void lastWeightKgChanged(std::optional<double> weightKg);

private:
    // One reading's exchange, blocking (a worker's): the request, then the first whole frame.
    static SerialExchangeResult readFrameBlocking(const QString& endpoint, int baudRate, const QByteArray& request, int timeoutMs);

    void setConnected(bool connected);
    void setLastWeight(double weightKg);

    std::function<ScaleSettings()> _settingsReader;
    bool _isConnected = false;
    std::optional<double> _lastWeightKg;
};
