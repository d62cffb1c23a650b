/*
 * Checks whether the configured printer can be reached and prints a test ticket on it. The
 * connection check runs in a worker thread because listing printers and opening a socket both
 * block, then comes back to the service's own thread to record the outcome and hand over the
 * message. The test ticket goes through the usual sending path, with the printer taken from the
 * arguments.
 */
#include "core/hardware/printer_service.h"

#include <QSysInfo>
#include <QTcpSocket>
#include <QtConcurrent>

#include <exception>

#include "core/utils/exception_text.h"

// The two checks of the printing settings: reach the printer, or print a hardware test ticket.

namespace {

// Upper limit, in milliseconds, on the wait for a network printer to accept the connection; the
// worker thread is blocked for that time.
constexpr int kConnectLimitMs = 2500;

// Carries the reachability flag next to the message, so the flag can be stored on the service
// while only the result goes to the caller.
struct Outcome {
    bool connected = false;
    PrinterResult result;
};

Outcome off(const QString& error)
{
    return {false, PrinterResult::error(error)};
}

Outcome on(const QString& info)
{
    return {true, PrinterResult::ok(info)};
}

Outcome checkSystem(const QString& lpstat, const QString& requested)
{
    const QStringList printers = PrinterService::listSystemPrintersBlocking(lpstat);
    if (printers.isEmpty())
        return off(QStringLiteral("Aucune imprimante système n'est détectée dans Windows/OS.\n"
                                  "Vérifiez que le câble USB de l'imprimante est branché et que le pilote d'impression est installé."));
    // A requested printer missing from the list does not fail the check. The system default is
    // tried next, then the first one listed, which exists because the empty list has already
    // returned. The message names the printer that was picked, so it can differ from the requested
    // one.
    QString name = requested.trimmed();
    if (!printers.contains(name)) {
        const std::optional<QString> fallback = PrinterService::defaultSystemPrinterBlocking(lpstat);
        name = fallback && !fallback->isEmpty() ? *fallback : printers.first();
    }
    return on(QStringLiteral("Imprimante système '") + name + QStringLiteral("' détectée et prête."));
}

Outcome checkNetwork(const QString& lpstat, const QString& rawIp, int port)
{
    const QString ip = rawIp.trimmed();
    if (ip.isEmpty())
        return off(QStringLiteral("L'adresse IP de l'imprimante réseau n'est pas configurée."));
    const QString endpoint = ip + QLatin1Char(':') + QString::number(port);
    // The range is tested before the cast to quint16, which would wrap silently: 65537 would
    // become port 1.
    if (port < 1 || port > 65535)
        return off(QStringLiteral("Échec de connexion réseau : port invalide (") + QString::number(port) + QStringLiteral(")."));
    QTcpSocket socket;
    socket.connectToHost(ip, quint16(port));
    // Success means only that the port accepted a connection. Nothing is sent, and abort() drops
    // the socket at once instead of waiting for an orderly close.
    if (socket.waitForConnected(kConnectLimitMs)) {
        socket.abort();
        return on(QStringLiteral("Connexion réseau établie avec succès (") + endpoint + QLatin1Char(')'));
    }
    QString error = QStringLiteral("Impossible de joindre l'imprimante réseau à ") + endpoint + QStringLiteral(" : ") + socket.errorString()
                    + QStringLiteral("\nVérifiez le câble Ethernet/Wi-Fi et l'adresse IP.");
    // Local printers are looked up only to add a hint to the message; finding one leaves the check
    // failed.
    const QStringList printers = PrinterService::listSystemPrintersBlocking(lpstat);
    if (!printers.isEmpty())
        error += QStringLiteral("\n\nConseil : Une imprimante locale USB/Windows est détectée ('") + printers.first()
                 + QStringLiteral("'). Vous pouvez basculer en mode 'Pilote Windows/USB' dans les options d'impression.");
    return off(error);
}

Outcome checkUsb(const QString& folder)
{
    const QStringList devices = PrinterService::listUsbPrinters(folder);
    if (devices.isEmpty())
        return off(QStringLiteral("Aucune imprimante thermique USB ESC/POS détectée sur les ports locaux.\n"
                                  "Connectez l'imprimante ou basculez en mode 'Pilote Windows/USB'."));
    return on(QStringLiteral("Périphérique USB détecté : ") + devices.first());
}

} // namespace

QFuture<PrinterResult> PrinterService::testPrinterConnection(const QString& ip, int port, const QString& printerType,
                                                             const QString& systemPrinterName)
{
    // The program and folder are copied into locals so that the worker captures those values and
    // does not read the service's members from another thread.
    const QString type = printerType.trimmed();
    const QString lpstat = _lpstatProgram;
    const QString folder = _usbDeviceFolder;
    return QtConcurrent::run([=] {
               if (type == QLatin1String("system"))
                   return checkSystem(lpstat, systemPrinterName);
               if (type == QLatin1String("network"))
                   return checkNetwork(lpstat, ip, port);
               // Any type other than the exact words "system" and "network", an empty one
               // included, is checked as USB.
               return checkUsb(folder);
           })
        .then(this, [this](const Outcome& outcome) {
            // Passing the service as context makes this run in its thread, so the stored state is
            // not written from the worker.
            storeProbeOutcome(outcome.connected);
            return outcome.result;
        })
        .onFailed(this, [this](const std::exception& error) {
            // An exception counts as unreachable and becomes an ordinary error result, so the
            // caller need not handle a failed future for it.
            storeProbeOutcome(false);
            return PrinterResult::error(QStringLiteral("Échec de connexion réseau : ") + exceptionText(error));
        });
}

QByteArray PrinterService::buildTestReceiptBytes(PaperSizeWidth width, bool autoCut, const QDateTime& now)
{
    // Width, cut and time all come in as arguments, so the ticket depends on no stored setting.
    EscPosBuilder builder(width);
    QByteArray bytes = builder.reset();
    bytes += builder.text(QStringLiteral("KAVRI POS"), PosStyles{PosAlign::center, true, false, 2, 2});
    bytes += builder.text(QStringLiteral("TEST D'IMPRESSION MATERIEL"), PosStyles::centered(true));
    bytes += builder.hr();
    bytes += builder.text(QStringLiteral("Date/Heure : ") + now.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")));
    bytes += builder.text(QStringLiteral("Format     : ")
                          + (width == PaperSizeWidth::mm80 ? QStringLiteral("80 mm (Standard POS)") : QStringLiteral("58 mm (Compact)")));
    bytes += builder.text(QStringLiteral("Plateforme : ") + QSysInfo::kernelType().toUpper());
    bytes += builder.hr();
    bytes += builder.text(QStringLiteral("Caracteres : ABCDEFGHIJKLMNOPQRSTUVWXYZ"));
    bytes += builder.text(QStringLiteral("Chiffres   : 0123456789"));
    bytes += builder.text(QStringLiteral("Alignement : Gauche"));
    bytes += builder.text(QStringLiteral("Centre"), PosStyles::centered());
    bytes += builder.text(QStringLiteral("Droite"), PosStyles::righted());
    bytes += builder.hr();
    bool ok = false;
    // The "{B" prefix selects Code 128's code set B. If the builder cannot encode the symbol, the
    // ticket simply goes on without it.
    const QByteArray barcode = builder.code128(QStringLiteral("{BKAVRI123"), &ok);
    if (ok)
        bytes += barcode;
    bytes += builder.qrCode(QStringLiteral("https://www.kavripos.ma"), 3);
    bytes += builder.emptyLines(1);
    bytes += builder.text(QStringLiteral("Imprimante operationnelle !"), PosStyles::centered(true));
    bytes += builder.emptyLines(2);
    if (autoCut)
        bytes += builder.cut();
    return bytes;
}

QFuture<PrinterResult> PrinterService::printTestReceipt(PaperSizeWidth width, const QString& ip, int port,
                                                        const QString& printerType, const QString& systemPrinterName)
{
    // The target comes from the arguments, so a printer can be tried without first being stored as
    // the main one; only the cut follows the stored receipt settings.
    PrintOverrides overrides;
    overrides.printerTypeOverride = printerType;
    overrides.printerIpOverride = ip;
    overrides.printerPortOverride = port;
    overrides.systemPrinterOverride = systemPrinterName;
    return sendBytesToPrinter(buildTestReceiptBytes(width, receiptSettings().autoCut, QDateTime::currentDateTime()), overrides);
}
