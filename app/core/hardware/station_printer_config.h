#pragma once

#include <QString>
#include <QVariantMap>

#include <utility>
#include <vector>

struct StationPrinterConfig;

// Station code -> configuration, in insertion order.
using StationPrinterConfigMap = std::vector<std::pair<QString, StationPrinterConfig>>;

// The printer of one kitchen station (setting pos_station_printers_json).
struct StationPrinterConfig {
    QString stationCode = QStringLiteral("hotKitchen");
    bool enabled = true;
    QString printerType = QStringLiteral("receipt"); // "receipt", "network" or "system"
    QString printerIp;
    int printerPort = 9100;
    QString systemPrinterName;
    int copies = 1;          // 1..3
    bool ringBuzzer = true;
    int paperWidthMm = 80;   // 58 or 80

    // Prints on the main receipt printer: type "receipt", or a network or system printer left unset.
    bool usesMainReceiptPrinter() const;

    QVariantMap toMap() const;
    static StationPrinterConfig fromMap(const QVariantMap& map);

    // One entry per kitchen station ("all" has none), all on the main printer.
    static StationPrinterConfigMap defaultConfigs();
    // The stored JSON over the defaults; unreadable JSON gives the defaults.
    static StationPrinterConfigMap decodeMap(const QString& json);
};
