/*
 * Runs the CUPS command-line programs to list the print queues, find the default one and print a
 * document. Every program is started by run(), which waits for it and returns its output with a
 * success flag, so a request blocks the calling thread while the program works. Nothing is cached:
 * the printers are asked for anew on each request that needs them.
 */
#include "host_platform_services.h"

#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QVariantList>

SystemPrintingService::SystemPrintingService(const QString& lpProgram, const QString& lpstatProgram)
    : _lp(lpProgram), _lpstat(lpstatProgram)
{
}

// Starting and finishing each have their own limit of timeoutMs, 15 seconds, so one call can take
// longer than that in total. A failed start, a timeout, a crash or a non-zero exit code leaves ok
// false.
SystemPrintingService::Output SystemPrintingService::run(const QString& program, const QStringList& arguments) const
{
    Output output;
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // defaultPrinter() compares lpstat's English wording, which a translated locale would change.
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    if (!process.waitForStarted(timeoutMs)) {
        output.err = process.errorString();
        return output;
    }
    if (!process.waitForFinished(timeoutMs)) {
        // Waiting after the kill lets the process end before the QProcess object is destroyed.
        process.kill();
        process.waitForFinished(1000);
        output.err = QStringLiteral("délai dépassé");
        return output;
    }
    output.out = QString::fromLocal8Bit(process.readAllStandardOutput());
    output.err = QString::fromLocal8Bit(process.readAllStandardError()).trimmed();
    output.ok = process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    return output;
}

// From "system default destination: Caisse" it returns "Caisse"; the result is empty when lpstat
// fails or no line starts with the marker.
QString SystemPrintingService::defaultPrinter() const
{
    // "system default destination: NAME" or "no system default destination".
    const Output output = run(_lpstat, {QStringLiteral("-d")});
    if (!output.ok)
        return {};
    const QString marker = QStringLiteral("system default destination:");
    const QStringList lines = output.out.split(QLatin1Char('\n'));
    for (const QString& line : lines) {
        if (line.startsWith(marker))
            return line.mid(marker.size()).trimmed();
    }
    return {};
}

PlatformReply SystemPrintingService::handle(const QString& method, const QVariantMap& arguments)
{
    if (method == QLatin1String("getDefaultPrinter")) {
        const QString name = defaultPrinter();
        return PlatformReply::ok(name.isEmpty() ? QVariant::fromValue(nullptr) : QVariant(name));
    }
    if (method == QLatin1String("listPrinters")) {
        // One destination name per line.
        const Output output = run(_lpstat, {QStringLiteral("-e")});
        if (!output.ok)
            return PlatformReply::ok(QVariantList());
        // Without a default printer this is empty, and as empty names are skipped below, no
        // printer is then marked as default.
        const QString preferred = defaultPrinter();
        QVariantList printers;
        const QStringList lines = output.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        for (const QString& line : lines) {
            const QString name = line.trimmed();
            if (!name.isEmpty())
                printers.append(QVariantMap{{QStringLiteral("name"), name}, {QStringLiteral("isDefault"), name == preferred}});
        }
        return PlatformReply::ok(printers);
    }
    if (method != QLatin1String("printPdf"))
        return PlatformReply::notImplemented();

    const QString path = arguments.value(QStringLiteral("path")).toString();
    const QFileInfo file(path);
    if (path.isEmpty() || !file.isFile())
        return PlatformReply::error(QStringLiteral("NOT_FOUND"), QStringLiteral("Document à imprimer introuvable"));
    // Each value is its own argument, and the file is given as an absolute path, so no value can
    // pass for an option of lp.
    QStringList lpArguments;
    const QString printer = arguments.value(QStringLiteral("printer")).toString().trimmed();
    if (!printer.isEmpty())
        lpArguments << QStringLiteral("-d") << printer;
    const QString jobName = arguments.value(QStringLiteral("jobName")).toString().trimmed();
    if (!jobName.isEmpty())
        lpArguments << QStringLiteral("-t") << jobName;
    bool copiesOk = false;
    // A missing or non-numeric count, 0, 1 or a negative one adds no option, which leaves lp at
    // its single copy; 250 becomes 99.
    const int copies = arguments.value(QStringLiteral("copies")).toInt(&copiesOk);
    if (copiesOk && copies > 1)
        lpArguments << QStringLiteral("-n") << QString::number(qMin(copies, 99));
    lpArguments << file.absoluteFilePath();
    const Output output = run(_lp, lpArguments);
    if (!output.ok)
        return PlatformReply::error(QStringLiteral("PRINT_FAILED"),
                                    QStringLiteral("Impression impossible : %1").arg(output.err.isEmpty() ? QStringLiteral("erreur de lp") : output.err));
    // At this point lp has accepted the job into the queue; the paper may not be out yet.
    return PlatformReply::ok(true);
}
