#pragma once

#include <optional>

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include "core/hardware/station_printer_config.h"

// The rules of tab 11 that depend on nothing but their arguments.
namespace SettingsRestaurantRules {

// The six kitchen stations with a printer card, in card order (their codes).
QStringList stationCodes();
QString stationName(const QString& code);
// Enabled, on the main receipt printer, port 9100, 1 copy, buzzer on, 80 mm.
StationPrinterConfig defaultStationConfig(const QString& code);
// A port text read as stored: its integer within 1..65535, else none.
std::optional<int> readPort(const QString& text);
// The card's one line; a network printer's target follows the typed address and port.
QString routingSummary(const StationPrinterConfig& config, const QString& ipText, const QString& portText);
// The spooler choices of a "system" card: "" (the default queue), the listed queues, then the
// configured name when it is not listed.
QStringList systemPrinterChoices(const QStringList& listed, const QString& configured);
QString defaultQueueLabel(const std::optional<QString>& defaultQueue);

QList<double> serviceChargePresets();
// "0%" shown as "0% (Aucun)".
QMap<QString, QString> serviceChargeLabels(const QStringList& options);
// "%" removed, "," read as "."; unreadable gives 0.
double readServiceCharge(const QString& choice);

// Halves away from zero.
qint64 shownWhole(double value);

// The rounding drop-down's choice read back; unreadable gives 5.
qint64 readRoundingMinutes(const QString& choice);
QStringList kdsStationCodes();
QMap<QString, QString> kdsStationLabels();

} // namespace SettingsRestaurantRules
