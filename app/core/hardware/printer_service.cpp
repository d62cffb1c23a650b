/*
 * Chooses the route for print bytes, tracks whether a printer is connected and opens the cash
 * drawer. Settings, preferences and auditing come in through replaceable callbacks that have
 * defaults from construction on. A print enters at sendBytesToPrinter, which merges settings and
 * overrides and hands over to one of three transports; each copies what it needs on the calling
 * thread, then runs a static blocking function on a worker. A probe works the same way, but its
 * outcome returns to this object's thread before it touches the connection flag. Opening the
 * drawer is a print of pulse bytes and takes the same route.
 */
#include "core/hardware/printer_service.h"

#include <QTcpSocket>
#include <QtConcurrent>

#include "core/hardware/arabic_esc_pos_rasterizer.h"
#include "utils/log.h"

namespace {

const QString kUnconfiguredNetworkMessage = QStringLiteral(
    "L'adresse IP de l'imprimante réseau (192.168.1.200) n'a pas été configurée.\n"
    "Si votre imprimante est branchée en USB avec son pilote installé, rendez-vous dans Paramètres > Options "
    "d'impression et sélectionnez 'Imprimante USB / Pilote Windows'.");

// Blocks for up to timeoutMs, so it belongs on a worker thread. No data is sent, and abort drops
// the connection without waiting for an orderly close.
bool canReach(const QString& address, int port, int timeoutMs)
{
    QTcpSocket socket;
    socket.connectToHost(address, quint16(port));
    const bool connected = socket.waitForConnected(timeoutMs);
    socket.abort();
    return connected;
}

} // namespace

// Built on the first call, and the QObject then belongs to the calling thread. Probe outcomes are
// delivered there, so that thread needs a running event loop.
PrinterService& PrinterService::instance()
{
    static PrinterService service;
    return service;
}

PrinterService::PrinterService(QObject* parent)
    : QObject(parent)
    , _settingsReader([] { return PrinterSettings{}; })
    , _receiptSettingsReader([] { return ReceiptSettings{}; })
{
    // Registered while the till starts, so the first Arabic receipt line does not pay for it.
    ArabicEscPosRasterizer::_ensureArabicFontLoaded();
    // Until setPreferenceAccess replaces these two, preferences live in memory and vanish with the
    // service.
    _readPreference = [this](const QString& key) { return _localPreferences.value(key); };
    _writePreference = [this](const QString& key, const QVariant& value) { _localPreferences.insert(key, value); };
    _auditLogger = [](const QString& action, const QString& details, const QString& user, const QString& authorizedBy) {
        kDebug("PrinterService") << "audit" << action << details << user << authorizedBy;
    };
}

void PrinterService::setSettingsReader(std::function<PrinterSettings()> reader)
{
    // An empty reader is swapped for one returning defaults, because settings() calls it unchecked
    // and an empty std::function would throw.
    _settingsReader = reader ? std::move(reader) : [] { return PrinterSettings{}; };
}

void PrinterService::setPreferenceAccess(std::function<QVariant(const QString&)> read,
                                         std::function<void(const QString&, const QVariant&)> write)
{
    // Either function may be empty: reading then yields the 80 mm width, and writing does nothing.
    _readPreference = std::move(read);
    _writePreference = std::move(write);
}

void PrinterService::setAuditLogger(AuditLogger logger)
{
    _auditLogger = std::move(logger);
}

void PrinterService::setUsbDeviceFolder(const QString& folder)
{
    _usbDeviceFolder = folder;
}

void PrinterService::setSpoolerPrograms(const QString& lpProgram, const QString& lpstatProgram)
{
    _lpProgram = lpProgram;
    _lpstatProgram = lpstatProgram;
}

void PrinterService::setReceiptSettingsReader(std::function<ReceiptSettings()> reader)
{
    _receiptSettingsReader = reader ? std::move(reader) : [] { return ReceiptSettings{}; };
}

ReceiptSettings PrinterService::receiptSettings() const
{
    return _receiptSettingsReader();
}

PrinterSettings PrinterService::settings() const
{
    return _settingsReader();
}

PaperSizeWidth PrinterService::getPreferredWidth() const
{
    const QVariant stored = _readPreference ? _readPreference(QStringLiteral("printer_width")) : QVariant();
    // Anything but exactly "58mm", a missing value included, means 80 mm.
    return stored.toString() == QLatin1String("58mm") ? PaperSizeWidth::mm58 : PaperSizeWidth::mm80;
}

void PrinterService::setPreferredWidth(PaperSizeWidth width)
{
    if (_writePreference)
        _writePreference(QStringLiteral("printer_width"),
                         width == PaperSizeWidth::mm58 ? QStringLiteral("58mm") : QStringLiteral("80mm"));
}

QFuture<PrinterResult> PrinterService::sendBytesToPrinter(const QByteArray& bytes, const PrintOverrides& overrides)
{
    const PrinterSettings current = settings();
    // An override that is present wins even when blank, since value_or looks only at presence.
    // Type is trimmed and lowercased, so " USB " selects the USB branch.
    const QString type = overrides.printerTypeOverride.value_or(current.printerType).trimmed().toLower();
    const QString address = overrides.printerIpOverride.value_or(current.printerIp).trimmed();
    const int port = overrides.printerPortOverride.value_or(current.printerPort);
    const QString printerName = overrides.systemPrinterOverride.value_or(current.selectedSystemPrinter).trimmed();

    if (type == QLatin1String("usb")) {
        // The USB path from the settings comes first; the system printer name stands in as the
        // requested device only when that path is blank.
        const QString configured = current.selectedUsbPrinterPath.trimmed();
        return printOverUsb(bytes, overrides.copies, configured.isEmpty() ? printerName : configured);
    }
    if (type == QLatin1String("network")) {
        if (address.isEmpty())
            return QtFuture::makeReadyFuture(PrinterResult::error(kUnconfiguredNetworkMessage));
        return printOverNetwork(address, port, bytes, overrides.copies);
    }
    // Every type other than "usb" and "network", an empty one included, goes to the spooler.
    return printOverSystem(bytes, printerName, overrides.copies);
}

QFuture<PrinterResult> PrinterService::printOverNetwork(const QString& address, int port, const QByteArray& bytes,
                                                        int copies)
{
    return QtConcurrent::run([=] { return printOverNetworkBlocking(address, port, bytes, copies); });
}

QFuture<PrinterResult> PrinterService::printOverUsb(const QByteArray& bytes, int copies,
                                                    const std::optional<QString>& targetUsbPrinter)
{
    // Folder and settings are read here, before the worker starts, so the lambda touches no
    // member. The device listing itself does I/O and waits for the worker.
    const QString folder = _usbDeviceFolder;
    const QString configured = settings().selectedUsbPrinterPath;
    return QtConcurrent::run([=] {
        return printOverUsbBlocking(listUsbPrinters(folder), bytes, copies, targetUsbPrinter, configured);
    });
}

QFuture<PrinterResult> PrinterService::printOverSystem(const QByteArray& bytes, const QString& printerName, int copies)
{
    const QString lp = _lpProgram;
    const QString lpstat = _lpstatProgram;
    return QtConcurrent::run([=] { return printOverSystemBlocking(lp, lpstat, bytes, printerName, copies); });
}

// Picks the requested device if it is present, then the configured one, then the first listed.
// With devices lp0 and lp1, a request for lp5 and lp1 configured, the result is lp1; with neither
// present it is lp0. An empty list gives a null string, which callers must expect.
QString PrinterService::resolveUsbDevicePath(const QStringList& devices, const std::optional<QString>& requested,
                                             const QString& configured)
{
    if (requested) {
        const QString wanted = requested->trimmed();
        if (devices.contains(wanted))
            return wanted;
    }
    const QString fromSettings = configured.trimmed();
    if (devices.contains(fromSettings))
        return fromSettings;
    return devices.value(0);
}

QStringList PrinterService::getAvailableUsbPrinters() const
{
    return listUsbPrinters(_usbDeviceFolder);
}

QFuture<QStringList> PrinterService::getAvailableSystemPrinters() const
{
    const QString lpstat = _lpstatProgram;
    return QtConcurrent::run([=] { return listSystemPrintersBlocking(lpstat); });
}

QFuture<std::optional<QString>> PrinterService::getDefaultSystemPrinter() const
{
    const QString lpstat = _lpstatProgram;
    return QtConcurrent::run([=] { return defaultSystemPrinterBlocking(lpstat); });
}

QFuture<bool> PrinterService::probePrinterStatus()
{
    const PrinterSettings current = settings();
    const QString lpstat = _lpstatProgram;
    const QString folder = _usbDeviceFolder;
    QFuture<bool> probe = QtConcurrent::run([=] {
        if (current.printMode == QLatin1String("disabled"))
            return false;
        if (current.printerType == QLatin1String("system"))
            return !listSystemPrintersBlocking(lpstat).isEmpty();
        if (current.printerType == QLatin1String("network")) {
            const QString address = current.printerIp.trimmed();
            // A blank address skips the connection attempt. When the address does not answer
            // within 700 ms, the probe still succeeds if the spooler lists at least one printer.
            if (!address.isEmpty() && canReach(address, current.printerPort, 700))
                return true;
            return !listSystemPrintersBlocking(lpstat).isEmpty();
        }
        return !listUsbPrinters(folder).isEmpty();
    });
    // Passing this as context runs the continuation on the service's thread. The returned future
    // finishes after the status is stored, so whoever waits on it sees the new value.
    return probe.then(this, [this](bool connected) {
        storeProbeOutcome(connected);
        return connected;
    });
}

void PrinterService::storeProbeOutcome(bool connected)
{
    // The flag starts false, so a first failed probe emits nothing while a first success does. It
    // is set before the signal so that slots calling isPrinterConnected read the new state.
    const bool changed = connected != _isPrinterConnected;
    _isPrinterConnected = connected;
    if (changed)
        emit statusChanged(connected);
}

// Reduces text to one line of Latin-1: "Café – 5 €" becomes "Café - 5 EUR". Characters above 0xFF
// without a replacement are dropped, so purely Arabic text ends up empty and yields the fallback.
QString PrinterService::sanitizeForPrinter(const QString& text, const QString& fallback)
{
    static const std::pair<char16_t, const char*> kReplacements[] = {
        {u'\u20AC', "EUR"}, {u'\u0153', "oe"}, {u'\u0152', "OE"}, {u'\u2019', "'"},  {u'\u2018', "'"},
        {u'\u201C', "\""},  {u'\u201D', "\""}, {u'\u2013', "-"},  {u'\u2014', "-"}, {u'\u2026', "..."},
    };
    QString cleaned;
    cleaned.reserve(text.size());
    for (QChar ch : text) {
        const char16_t code = ch.unicode();
        bool replaced = false;
        for (const auto& [from, to] : kReplacements) {
            if (code == from) {
                cleaned += QLatin1String(to);
                replaced = true;
                break;
            }
        }
        if (replaced || code > 0xFF)
            continue;
        // Control characters other than white space could reach the printer as commands
        // (ESC, DLE, BEL open the drawer or cut the paper): they are dropped.
        if ((code < 0x20 || code == 0x7F || (code >= 0x80 && code < 0xA0)) && !ch.isSpace())
            continue;
        cleaned += ch;
    }
    // Line breaks and tabs survive the loop and become single spaces here, which also closes the
    // gaps left by dropped characters.
    cleaned = cleaned.simplified();
    return cleaned.isEmpty() ? fallback : cleaned;
}

// One failure makes the whole result a failure: the destinations that worked are left out,
// distinct messages are joined and all unprinted documents are kept for the queue. Results "Bar"
// ok, "X" failed, "X" failed give the single error "X". No results at all count as success, with
// emptyMessage as destination.
PrinterResult PrinterService::_combineStationResults(const std::vector<PrinterResult>& results,
                                                     const QString& emptyMessage)
{
    if (results.empty())
        return PrinterResult::ok(emptyMessage);
    QStringList errors;
    QStringList destinations;
    bool anyFailed = false;
    std::vector<UnprintedDocument> unprinted;
    for (const PrinterResult& result : results) {
        unprinted.insert(unprinted.end(), result.unprinted.cbegin(), result.unprinted.cend());
        if (!result.success) {
            anyFailed = true;
            const QString message = result.errorMessage.value_or(QStringLiteral("Erreur impression poste"));
            if (!errors.contains(message))
                errors << message;
        } else if (result.destination && !result.destination->trimmed().isEmpty()
                   && !destinations.contains(*result.destination)) {
            destinations << *result.destination;
        }
    }
    if (anyFailed) {
        PrinterResult failed = PrinterResult::error(errors.join(QStringLiteral(" | ")));
        failed.unprinted = std::move(unprinted);
        return failed;
    }
    if (destinations.isEmpty())
        return PrinterResult::ok(QStringLiteral("Postes cuisine imprimés"));
    return PrinterResult::ok(destinations.join(QStringLiteral(", ")));
}

QFuture<PrinterResult> PrinterService::openCashDrawer(bool forceEvenIfDisabled, bool isNoSale,
                                                      const QString& operatorName, const QString& authorizedBy)
{
    if (!forceEvenIfDisabled && !settings().cashDrawerEnabled)
        return QtFuture::makeReadyFuture(PrinterResult::error(QStringLiteral("Tiroir-caisse désactivé dans les paramètres.")));
    // The entry is written before the pulse is sent, so it records the request even if the printer
    // then fails. A drawer refused by the settings returns earlier and leaves no entry.
    if (isNoSale && _auditLogger) {
        const QString user = operatorName.trimmed().isEmpty() ? QStringLiteral("Caissier") : operatorName.trimmed();
        // An operator holding the right approves nobody but herself: no approver then.
        const QString approver = authorizedBy.trimmed() == user ? QString() : authorizedBy.trimmed();
        // A logger that throws a std::exception must not keep the drawer shut; the failure is only
        // logged.
        try {
            _auditLogger(QStringLiteral("drawer_open"), QStringLiteral("Ouverture manuelle du tiroir-caisse sans vente"),
                         user, approver);
        } catch (const std::exception& error) {
            kWarning("PrinterService") << "no-sale audit entry failed:" << error.what();
        }
    }
    PrintOverrides once;
    once.copies = 1;
    return sendBytesToPrinter(getCashDrawerPulseBytes(), once);
}

QByteArray PrinterService::getCashDrawerPulseBytes()
{
    static const char kPulse[] = {27, 112, 0, 25, char(250), 27, 112, 1, 25, char(250), 16, 20, 1, 0, 5, 7};
    // The length is passed explicitly because the array contains zeros: built from the pointer
    // alone, the QByteArray would stop after two of the 16 bytes.
    return QByteArray(kPulse, int(sizeof(kPulse)));
}
