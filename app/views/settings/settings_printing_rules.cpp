/*
 * Answers the printing tab's questions about printers without touching any widget: which device
 * the draft selects, how a found device is named, which queue to keep after a refresh, which USB
 * paths exist. The functions hold no state and change nothing in the draft; they work from their
 * arguments, and only the USB scan reads the file system.
 */
#include "views/settings/settings_printing_rules.h"

#include <algorithm>

#include <QDir>
#include <QFileInfo>

#include "core/hardware/android_printer_device.h"
#include "views/settings/settings_printing_draft.h"

namespace SettingsPrintingRules {

// Transport is compared trimmed and in lower case, so " Bluetooth " counts as "bluetooth".
// Whatever is none of the three names tested, empty text included, is treated as the network.
DeviceSummary selectedDeviceSummary(const SettingsPrintingDraft& draft)
{
    const QString transport = draft.androidPrinterTransport.trimmed().toLower();
    if (transport == QLatin1String("bluetooth")) {
        const QString name = draft.androidBtPrinterName.trimmed();
        const QString address = draft.androidBtPrinterAddress.trimmed();
        if (name.isEmpty() && address.isEmpty())
            return { false, QStringLiteral("Bluetooth SPP · Aucune imprimante appairée sélectionnée") };
        if (!name.isEmpty() && !address.isEmpty())
            return { true, QStringLiteral("Bluetooth SPP · ") + name + QStringLiteral(" (") + address + QLatin1Char(')') };
        // Exactly one of the two is set here, and either is enough to be ready.
        return { true, QStringLiteral("Bluetooth SPP · ") + (name.isEmpty() ? address : name) };
    }
    if (transport == QLatin1String("usb")) {
        const QString name = draft.androidUsbPrinterName.trimmed();
        if (name.isEmpty())
            return { false, QStringLiteral("USB OTG · Aucune imprimante USB sélectionnée") };
        return { true, QStringLiteral("USB OTG · ") + name };
    }
    // Ready in both outcomes, because the built-in printer needs no selection. The token in the
    // system printer field only supplies a more precise label, and an "imin" device is accepted
    // under this choice too.
    if (transport == QLatin1String("sunmi")) {
        const std::optional<AndroidPrinterDevice> device = AndroidPrinterDevice::parsePrinterToken(draft.selectedSystemPrinter);
        if (device && (device->transport == QLatin1String("sunmi") || device->transport == QLatin1String("imin")))
            return { true, QStringLiteral("Sunmi / iMin · ") + device->label };
        return { true, QStringLiteral("Sunmi / iMin · Imprimante intégrée Sunmi / iMin") };
    }
    const QString address = draft.printerIp.trimmed();
    if (address.isEmpty())
        return { false, QStringLiteral("Réseau TCP/IP · Adresse IP non renseignée") };
    const QString port = draft.printerPort.trimmed();
    return { true, QStringLiteral("Réseau TCP/IP · ") + address + QLatin1Char(':') + (port.isEmpty() ? QStringLiteral("9100") : port) };
}

// A device is selected only if the draft's transport fits it as well, so a Bluetooth address
// remembered from earlier isn't marked while USB is chosen.
bool isDiscoveredDeviceSelected(const SettingsPrintingDraft& draft, const AndroidPrinterDevice& device)
{
    const QString transport = draft.androidPrinterTransport.trimmed().toLower();
    const QString identifier = device.address.value_or(QString()).trimmed();
    if (device.transport == QLatin1String("bluetooth")) {
        const QString address = draft.androidBtPrinterAddress.trimmed();
        // Case is ignored, so "aa:bb" matches "AA:BB". The empty test keeps a device without an
        // address from matching a draft without one.
        return transport == QLatin1String("bluetooth") && !address.isEmpty() && identifier.compare(address, Qt::CaseInsensitive) == 0;
    }
    if (device.transport == QLatin1String("usb")) {
        const QString name = draft.androidUsbPrinterName.trimmed();
        // The stored name may be either the label or the identifier of the device.
        return transport == QLatin1String("usb") && !name.isEmpty() && (name == device.label.trimmed() || name == identifier);
    }
    if (transport != QLatin1String("sunmi"))
        return false;
    // "sunmi" and "imin" devices share one draft transport, so the token's own transport has to
    // match as well as the label.
    const std::optional<AndroidPrinterDevice> chosen = AndroidPrinterDevice::parsePrinterToken(draft.selectedSystemPrinter.trimmed());
    return chosen && chosen->transport == device.transport && chosen->label == device.label;
}

QString discoveredChipLabel(const AndroidPrinterDevice& device)
{
    const QString identifier = device.address.value_or(device.label);
    if (device.transport == QLatin1String("bluetooth"))
        return QStringLiteral("BT · ") + identifier;
    if (device.transport == QLatin1String("usb"))
        return QStringLiteral("USB #") + identifier;
    return device.label;
}

// For transport "usb" and address "1002" the key is "android_printer_chip_usb_1002"; without an
// address the label takes its place.
QString discoveredChipKey(const AndroidPrinterDevice& device)
{
    return QStringLiteral("android_printer_chip_") + device.transport + QLatin1Char('_') + device.address.value_or(device.label);
}

QString systemPrinterAfterRefresh(const QString& draft, const QStringList& printers, const std::optional<QString>& defaultPrinter)
{
    if (!draft.isEmpty() && printers.contains(draft))
        return draft;
    // An empty list keeps the draft, so a refresh that finds nothing doesn't erase the choice.
    if (printers.isEmpty())
        return draft;
    // With "Bar" and "Cuisine" listed and a draft of "Caisse", a default of "Cuisine" is taken. No
    // default, or one that isn't listed, gives "Bar".
    if (defaultPrinter && printers.contains(*defaultPrinter))
        return *defaultPrinter;
    return printers.first();
}

QStringList scanUsbPrinterPaths(const QString& devFolder)
{
    QStringList found;
    const QDir dev(devFolder);
    // Tried first so that they head the list. The usb/ entries lie in a subfolder, which the
    // listing below doesn't enter.
    for (const char* known : { "usb/lp0", "usb/lp1", "ttyUSB0", "ttyUSB1" }) {
        const QString path = dev.filePath(QString::fromLatin1(known));
        if (QFileInfo::exists(path) && !found.contains(path))
            found << path;
    }
    if (!dev.exists())
        return found;
    // Linux names its USB-serial adapters ttyUSB<n>; the other two are the macOS names.
    static const QStringList prefixes = { QStringLiteral("cu.usb"), QStringLiteral("tty.usb"), QStringLiteral("ttyACM"), QStringLiteral("ttyUSB") };
    // QDir::System is needed because device nodes are not regular files and would otherwise be
    // left out.
    const QStringList entries = dev.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot, QDir::Unsorted);
    for (const QString& name : entries) {
        const bool matches = std::any_of(prefixes.cbegin(), prefixes.cend(), [&name](const QString& p) { return name.startsWith(p); });
        const QString path = dev.filePath(name);
        // ttyUSB0 may have been added by the first loop already: with ttyUSB0 and ttyUSB2 present,
        // this pass adds just ttyUSB2.
        if (matches && !found.contains(path))
            found << path;
    }
    return found;
}

// Compares the cleaned target, so a port typed as " 9100 " still equals a saved 9100. All four
// parts must match exactly, whichever connection type is chosen.
bool targetsSavedPrinter(const SettingsPrintingDraft& draft, const QString& savedType, const QString& savedIp, int savedPort,
                         const QString& savedQueue)
{
    const PrinterTarget t = draft.target();
    return t.type == savedType && t.address == savedIp && t.port == savedPort && t.queue == savedQueue;
}

} // namespace SettingsPrintingRules
