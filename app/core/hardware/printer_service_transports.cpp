/*
 * Delivers ready-made bytes to a printer over TCP, through a USB device file or through the lp
 * command, and lists the printers that the last two can reach. The network and USB paths first
 * take a lock for their destination and hold it until they return, so jobs to one printer queue up
 * while different printers work in parallel. The system path asks lpstat for the installed queues,
 * picks one, writes the bytes to a temporary file and runs lp once per copy. Failures come back as
 * a PrinterResult or an empty list.
 */
#include "core/hardware/printer_service.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QTemporaryFile>

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>

#include "core/hardware/tcp_peer_close.h"

// Blocking halves of the transports. They run on worker threads and never touch the service.

namespace {

// Neither a printer nor the spooler gets more than this to take one copy.
constexpr int kFlushTimeoutMs = 10000;
// A printer that will not take a job hangs up or resets within moments of it; one that keeps the
// line open after our end has the bytes, and each job to it waits this long before the next.
constexpr int kPrinterCloseGraceMs = 1500;
// Passed to runProgram for each lp call, so the limit applies per copy and not to the whole job.
constexpr int kSpoolerTimeoutMs = 60000;

// One job at a time per printer: a kitchen ticket for each station, sent at once to the same
// printer (all stations print on the receipt printer until told otherwise), would otherwise
// meet a USB device already open or a network printer that takes one connection at a time, and
// go to the retry queue for nothing. The spooler orders its own jobs.
std::unique_lock<std::mutex> holdPrinter(const QString& destination)
{
    // The guard protects only the map, while each printer has its own mutex. Entries are never
    // erased, so the raw pointer taken below stays valid after the guard is released.
    static std::mutex guard;
    static std::map<QString, std::unique_ptr<std::mutex>> printers;
    std::mutex* printer = nullptr;
    {
        // This scope must end before the printer's mutex is locked. Waiting for a busy printer
        // with the guard still held would stop jobs to all the other printers too.
        const std::lock_guard lock(guard);
        std::unique_ptr<std::mutex>& slot = printers[destination];
        if (!slot)
            slot = std::make_unique<std::mutex>();
        printer = slot.get();
    }
    return std::unique_lock<std::mutex>(*printer);
}

// The flag started is set only once the program has run to a normal exit, so a crash or a timeout
// also leaves it false. In that case errorText holds the cause and exitCode stays at -1; otherwise
// the exit code and both outputs are filled in.
struct ProcessOutcome {
    bool started = false;
    int exitCode = -1;
    QByteArray output;
    QByteArray errorOutput;
    QString errorText;
};

ProcessOutcome runProgram(const QString& program, const QStringList& arguments, int timeoutMs)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The C locale keeps lpstat's wording in English. The patterns below look for "printer" and
    // "system default destination:", which a translated system would not print.
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    ProcessOutcome outcome;
    if (!process.waitForStarted(timeoutMs)) {
        outcome.errorText = process.errorString();
        return outcome;
    }
    // The same limit is used again here, so a call may take up to twice timeoutMs. The error text
    // is read before kill(), because killing the process would replace a timeout message with one
    // about a crash. The short wait afterwards lets the killed process be collected.
    if (!process.waitForFinished(timeoutMs) || process.exitStatus() != QProcess::NormalExit) {
        outcome.errorText = process.errorString();
        process.kill();
        process.waitForFinished(1000);
        return outcome;
    }
    outcome.started = true;
    outcome.exitCode = process.exitCode();
    outcome.output = process.readAllStandardOutput();
    outcome.errorOutput = process.readAllStandardError();
    return outcome;
}

} // namespace

PrinterResult PrinterService::printOverNetworkBlocking(const QString& address, int port, const QByteArray& bytes,
                                                       int copies, int connectTimeoutMs)
{
    const QString where = address + QLatin1Char(':') + QString::number(port);
    const auto unreachable = [&](const QString& systemMessage) {
        return PrinterResult::error(QStringLiteral("Impossible de joindre l'imprimante réseau ") + where
                                    + QStringLiteral(" : ") + systemMessage
                                    + QStringLiteral("\nVérifiez l'adresse IP et la connexion réseau."));
    };
    // Checked before the cast to quint16, which would wrap silently: 74636 would become 9100 and
    // reach a port nobody configured.
    if (port < 1 || port > 65535)
        return PrinterResult::error(QStringLiteral("Erreur d'impression réseau (") + where
                                    + QStringLiteral(") : port invalide"));

    // Lower case, because host names ignore case: "Printer:9100" and "printer:9100" must share one
    // lock. It is held through the closing wait below, so the next job connects only after this
    // connection is gone.
    const std::unique_lock<std::mutex> printer = holdPrinter(QStringLiteral("tcp:") + where.toLower());
    QTcpSocket socket;
    socket.connectToHost(address, quint16(port));
    if (!socket.waitForConnected(connectTimeoutMs))
        return unreachable(socket.errorString());

    // All copies travel over the one connection, one after the other.
    for (int copy = 0; copy < copies; ++copy) {
        if (bytes.isEmpty())
            continue;
        if (socket.write(bytes) != bytes.size())
            return unreachable(socket.errorString());
        // One deadline covers the whole copy. If the first 4 seconds moved only part of the bytes,
        // the next wait gets the remaining 6; a fixed timeout in the loop would start afresh with
        // each partial write.
        const QDeadlineTimer deadline(kFlushTimeoutMs);
        while (socket.bytesToWrite() > 0) {
            if (!socket.waitForBytesWritten(int(deadline.remainingTime()))) {
                // A broken connection gets the message that advises checking the address and
                // network. A plain timeout means that the printer was reached but is slow to take
                // data, so it gets the other one.
                if (socket.error() != QAbstractSocket::UnknownSocketError
                    && socket.error() != QAbstractSocket::SocketTimeoutError)
                    return unreachable(socket.errorString());
                return PrinterResult::error(QStringLiteral("Erreur d'impression réseau (") + where
                                            + QStringLiteral(") : ") + socket.errorString());
            }
        }
    }
    // An empty bytesToWrite() only shows that the system took the data, not the printer. The wait
    // gives a refusal time to arrive, and a non-empty text turns the job into a failure.
    const QString notTaken = TcpPeerClose::await(socket, kPrinterCloseGraceMs, QStringLiteral("l'imprimante a fermé la connexion avant la fin de l'envoi"));
    socket.abort();
    if (!notTaken.isEmpty())
        return unreachable(notTaken);
    return PrinterResult::ok(QStringLiteral("Réseau (") + where + QLatin1Char(')'));
}

QStringList PrinterService::listUsbPrinters(const QString& folder)
{
    QStringList devices;
    const QDir directory(folder);
    // An empty name needs its own test, since QDir would take it as the current directory.
    if (folder.isEmpty() || !directory.exists())
        return devices;
    // Device nodes are neither regular files nor folders, so QDir::System is needed for them to be
    // listed. Sorting by name keeps the order stable between calls.
    const QStringList entries =
        directory.entryList({QStringLiteral("lp*")}, QDir::System | QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& entry : entries)
        devices << directory.filePath(entry);
    return devices;
}

PrinterResult PrinterService::printOverUsbBlocking(const QStringList& devices, const QByteArray& bytes, int copies,
                                                   const std::optional<QString>& targetUsbPrinter,
                                                   const QString& configuredPath)
{
    if (devices.isEmpty())
        return PrinterResult::error(QStringLiteral("Aucune imprimante thermique USB ESC/POS détectée sur les ports "
                                                   "locaux.\nVérifiez le câble USB de l'imprimante."));
    const QString path = resolveUsbDevicePath(devices, targetUsbPrinter, configuredPath);
    // The key is the resolved path, so a job that names the device and one that falls back to it
    // wait for each other.
    const std::unique_lock<std::mutex> printer = holdPrinter(QStringLiteral("usb:") + path);
    for (int copy = 0; copy < copies; ++copy) {
        QFile device(path);
        // Append is there because WriteOnly alone implies truncation. flush() pushes out Qt's
        // buffer while the result can still be checked, and the device is reopened for each copy.
        // If the second copy fails, the first has already been sent.
        if (!device.open(QIODevice::WriteOnly | QIODevice::Append)
            || device.write(bytes) != bytes.size() || !device.flush()) {
            return PrinterResult::error(QStringLiteral("Erreur d'accès au port USB : ") + device.errorString());
        }
        device.close();
    }
    return PrinterResult::ok(path);
}

// A program that fails, times out or prints nothing gives the same empty list as a machine without
// printers. From a line such as "printer Kitchen is idle" only "Kitchen" is kept.
QStringList PrinterService::listSystemPrintersBlocking(const QString& lpstatProgram)
{
    QStringList printers;
    const ProcessOutcome outcome = runProgram(lpstatProgram, {QStringLiteral("-p")}, 10000);
    if (!outcome.started || outcome.exitCode != 0 || outcome.output.isEmpty())
        return printers;
    static const QRegularExpression pattern(QStringLiteral("^printer\\s+([^\\s]+)"));
    const QStringList lines = QString::fromLocal8Bit(outcome.output).split(QLatin1Char('\n'));
    for (const QString& line : lines) {
        const QRegularExpressionMatch match = pattern.match(line.trimmed());
        if (match.hasMatch())
            printers << match.captured(1);
    }
    return printers;
}

std::optional<QString> PrinterService::defaultSystemPrinterBlocking(const QString& lpstatProgram)
{
    const ProcessOutcome outcome = runProgram(lpstatProgram, {QStringLiteral("-d")}, 10000);
    if (!outcome.started || outcome.exitCode != 0)
        return std::nullopt;
    // The colon is part of the pattern, so the answer "no system default destination" does not
    // match and gives nullopt.
    static const QRegularExpression pattern(QStringLiteral("system default destination:\\s*([^\\s]+)"));
    const QRegularExpressionMatch match = pattern.match(QString::fromLocal8Bit(outcome.output).trimmed());
    if (!match.hasMatch())
        return std::nullopt;
    return match.captured(1);
}

PrinterResult PrinterService::printOverSystemBlocking(const QString& lpProgram, const QString& lpstatProgram,
                                                      const QByteArray& bytes, const QString& printerName, int copies)
{
    const QStringList printers = listSystemPrintersBlocking(lpstatProgram);
    if (printers.isEmpty())
        return PrinterResult::error(QStringLiteral(
            "Aucune imprimante système n'est installée ou accessible dans le système d'exploitation.\nVérifiez que le "
            "câble USB de l'imprimante est branché et que le pilote Windows/CUPS est installé."));

    QString target;
    const QString requested = printerName.trimmed();
    // The name must match exactly, case included. If "Bar" is requested but no longer installed,
    // the default queue is used when it is in the list, and the first queue listed otherwise. The
    // result carries the name actually used.
    if (!requested.isEmpty() && printers.contains(requested)) {
        target = requested;
    } else {
        const std::optional<QString> fallback = defaultSystemPrinterBlocking(lpstatProgram);
        target = fallback && printers.contains(*fallback) ? *fallback : printers.first();
    }
    const auto transmissionFailed = [&](const QString& error) {
        return PrinterResult::error(QStringLiteral("Échec de transmission au spouleur système (") + target
                                    + QStringLiteral(") : ") + error);
    };

    // An exclusive, owner-only file with an unpredictable name: another user of the machine can
    // neither read the receipt nor plant a file for us to print. It is removed when we return.
    QTemporaryFile jobFile(QDir::tempPath() + QStringLiteral("/pos_receipt_XXXXXX.bin"));
    if (!jobFile.open() || jobFile.write(bytes) != bytes.size() || !jobFile.flush())
        return transmissionFailed(jobFile.errorString());
    // Closing releases the handle but keeps the file, which QTemporaryFile removes only on
    // destruction. The object must therefore outlive the loop, since each lp call opens the file
    // by name.
    jobFile.close();

    // The raw option asks the spooler to pass the ESC/POS bytes on without converting them as a
    // document. A program that did not run to its end and one that returned a non-zero code are
    // reported apart, the second with lp's own error output. Either one stops the remaining
    // copies.
    for (int copy = 0; copy < copies; ++copy) {
        const ProcessOutcome outcome = runProgram(
            lpProgram, {QStringLiteral("-d"), target, QStringLiteral("-o"), QStringLiteral("raw"), jobFile.fileName()},
            kSpoolerTimeoutMs);
        if (!outcome.started)
            return transmissionFailed(outcome.errorText);
        if (outcome.exitCode != 0)
            return PrinterResult::error(QStringLiteral("Erreur spouleur CUPS (code ") + QString::number(outcome.exitCode)
                                        + QStringLiteral(") : ")
                                        + QString::fromLocal8Bit(outcome.errorOutput).trimmed());
    }
    return PrinterResult::ok(target);
}
