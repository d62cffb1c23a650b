/*
 * Turns a printer token into a label, an optional address and a transport name. The trimmed token
 * is tried against the Bluetooth and USB prefixes, then the built-in printer names, and last as a
 * bare Bluetooth address; the first form that fits decides. Listing printers gives an empty list
 * here.
 */
#include "core/hardware/android_printer_device.h"

#include <QRegularExpression>

namespace {

std::optional<QString> presentOrNone(const QString& text)
{
    return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}

// The text after the first ":", trimmed; empty when there is no ":".
QString afterColon(const QString& token)
{
    const qsizetype colon = token.indexOf(QLatin1Char(':'));
    return colon < 0 ? QString() : token.mid(colon + 1).trimmed();
}

// Fits the prefix alone or followed by a colon, so "SUNMI" and "sunmi:Bar" match but "SUNMIX" does
// not. The second gets the label "Bar", the first the default one.
std::optional<AndroidPrinterDevice> builtIn(const QString& token, const QString& upper, const QString& prefix,
                                            const QString& defaultLabel, const std::optional<QString>& address,
                                            const QString& transport)
{
    if (upper != prefix && !upper.startsWith(prefix + QLatin1Char(':')))
        return std::nullopt;
    const QString label = afterColon(token);
    return AndroidPrinterDevice{label.isEmpty() ? defaultLabel : label, address, transport};
}

} // namespace

std::optional<AndroidPrinterDevice> AndroidPrinterDevice::parsePrinterToken(const QString& rawToken)
{
    const QString token = rawToken.trimmed();
    if (token.isEmpty())
        return std::nullopt;
    // The upper-case copy serves only for comparing; labels and addresses are cut from the token
    // so that they keep their case.
    const QString upper = token.toUpper();

    if (upper.startsWith(QLatin1String("BT:")) || upper.startsWith(QLatin1String("BLUETOOTH:"))) {
        const QString rest = afterColon(token);
        // Splitting at the last bar lets a label contain bars: "BT:A|B|C" gives the label "A|B"
        // and the address "C".
        const qsizetype bar = rest.lastIndexOf(QLatin1Char('|'));
        if (bar < 0)
            return AndroidPrinterDevice{rest, presentOrNone(rest), QStringLiteral("bluetooth")};
        const QString before = rest.left(bar).trimmed();
        const QString after = rest.mid(bar + 1).trimmed();
        // An empty label shows the address instead. An empty address becomes none, as in
        // "BT:Bar|".
        return AndroidPrinterDevice{before.isEmpty() ? after : before, presentOrNone(after), QStringLiteral("bluetooth")};
    }
    if (upper.startsWith(QLatin1String("USB:"))) {
        const QString rest = token.mid(4).trimmed();
        const qsizetype bar = rest.lastIndexOf(QLatin1Char('|'));
        // Without a bar the same text is both label and address; "USB:" alone gives the label "USB
        // OTG" and no address.
        if (bar < 0)
            return AndroidPrinterDevice{rest.isEmpty() ? QStringLiteral("USB OTG") : rest, presentOrNone(rest), QStringLiteral("usb")};
        const QString before = rest.left(bar).trimmed();
        const QString after = rest.mid(bar + 1).trimmed();
        // "USB:|X" is labelled "USB (X)".
        return AndroidPrinterDevice{before.isEmpty() ? QStringLiteral("USB (") + after + QLatin1Char(')') : before,
                                    presentOrNone(after), QStringLiteral("usb")};
    }
    if (auto device = builtIn(token, upper, QStringLiteral("SUNMI"), QStringLiteral("Imprimante intégrée Sunmi"),
                              QStringLiteral("sunmi"), QStringLiteral("sunmi")))
        return device;
    if (auto device = builtIn(token, upper, QStringLiteral("IMIN"), QStringLiteral("Imprimante intégrée iMin"),
                              QStringLiteral("imin"), QStringLiteral("imin")))
        return device;
    if (auto device = builtIn(token, upper, QStringLiteral("BUILTIN"), QStringLiteral("Imprimante intégrée"), std::nullopt,
                              QStringLiteral("builtin")))
        return device;
    // Six pairs of hex digits joined by colons. The pattern is static, so it is built only once.
    static const QRegularExpression bluetoothAddress(QStringLiteral("^[0-9A-Fa-f]{2}(?::[0-9A-Fa-f]{2}){5}$"));
    if (bluetoothAddress.match(token).hasMatch())
        return AndroidPrinterDevice{token, token, QStringLiteral("bluetooth")};
    return std::nullopt;
}

QList<AndroidPrinterDevice> AndroidHardwareBridge::listPrinters()
{
    return {};
}
