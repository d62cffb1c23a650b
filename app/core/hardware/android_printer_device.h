#pragma once

#include <QList>
#include <QString>

#include <optional>

// A printer named by the mobile hardware bridge: "BT:label|address", "USB:label|address",
// "SUNMI", "IMIN", "BUILTIN" or a bare Bluetooth address.
struct AndroidPrinterDevice {
    QString label;
    std::optional<QString> address;
    QString transport; // "bluetooth", "usb", "sunmi", "imin" or "builtin"

    bool operator==(const AndroidPrinterDevice&) const = default;

    // Nothing for an empty token or one of no known form.
    static std::optional<AndroidPrinterDevice> parsePrinterToken(const QString& token);
};

// The mobile hardware bridge. The desktop has no such bridge: discovery finds nothing.
namespace AndroidHardwareBridge {
QList<AndroidPrinterDevice> listPrinters();
}
