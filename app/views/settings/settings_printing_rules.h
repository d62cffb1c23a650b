#pragma once

#include <QString>
#include <QStringList>

#include <optional>

struct AndroidPrinterDevice;
struct SettingsPrintingDraft;

// The decisions of tab 6 "Impression & Tickets" that need no screen.
namespace SettingsPrintingRules {

// The status line of the mobile hardware card.
struct DeviceSummary {
    bool ready = false;
    QString text;
};
DeviceSummary selectedDeviceSummary(const SettingsPrintingDraft& draft);

// Whether a discovered mobile printer is the one the drafts name.
bool isDiscoveredDeviceSelected(const SettingsPrintingDraft& draft, const AndroidPrinterDevice& device);
QString discoveredChipLabel(const AndroidPrinterDevice& device);
QString discoveredChipKey(const AndroidPrinterDevice& device);

// The queue kept after a refresh of the system printers: the draft when listed, else the
// default when listed, else the first; the draft as it is when nothing is listed.
QString systemPrinterAfterRefresh(const QString& draft, const QStringList& printers, const std::optional<QString>& defaultPrinter);

// Where a USB receipt printer may sit under `devFolder` (/dev): the usual printer and
// USB-serial nodes first, then the folder's entries named like USB-serial adapters, in the
// listing's order, without repeats. A folder that cannot be read ends the search quietly.
QStringList scanUsbPrinterPaths(const QString& devFolder = QStringLiteral("/dev"));

// Whether the drafts name the printer the store holds, so that the drawer goes through the
// saved configuration.
bool targetsSavedPrinter(const SettingsPrintingDraft& draft, const QString& savedType, const QString& savedIp, int savedPort,
                         const QString& savedQueue);

} // namespace SettingsPrintingRules
