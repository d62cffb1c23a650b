/*
 * Runs the host services directly through their handle calls, giving the printing service the
 * paths of small shell scripts to launch as its print commands. The printing tests check both
 * directions: what the service makes of a script's output and exit code, and which arguments reach
 * the script, read back from a file it writes. The fixture's temporary directory holds the
 * scripts, the PDF and that record, so a script must be written before a service that runs it is
 * used. The last test needs no scripts and covers file dialog filters and sound playback.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "host_platform_services.h"

namespace {

// Stand-ins for lp and lpstat: small scripts that answer like CUPS and record their arguments.
class SystemPrintingServiceTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so every test starts with an empty directory
    // and no arguments left by another.
    QTemporaryDir dir;

    // The owner's execute bit is what lets the service start the file as a program. Closing first
    // flushes the buffered body to disk.
    QString script(const QString& name, const QByteArray& body)
    {
        const QString path = dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("#!/bin/sh\n" + body);
        file.close();
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        return path;
    }

    // Looks at the first argument alone; any other option prints nothing and still exits with 0.
    // The default queue comes second in the -e list, so flagging the first entry would fail the
    // test.
    QString lpstat()
    {
        return script(QStringLiteral("lpstat"),
                      "case \"$1\" in\n"
                      "  -d) echo 'system default destination: Caisse_1' ;;\n"
                      "  -e) printf 'Cuisine\\nCaisse_1\\n' ;;\n"
                      "esac\n");
    }

    // One argument per line, so an argument holding a line break would count as several and an
    // empty one would vanish. Without the file, meaning nothing was recorded, the list is empty.
    QStringList recordedArguments() const
    {
        QFile file(dir.filePath(QStringLiteral("args")));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
};

TEST_F(SystemPrintingServiceTest, ListsQueuesWithTheDefault)
{
    // No lp script exists at this path; this test does not print.
    SystemPrintingService service(dir.filePath(QStringLiteral("lp")), lpstat());
    EXPECT_EQ(service.handle(QStringLiteral("getDefaultPrinter"), {}).value.toString(), QStringLiteral("Caisse_1"));
    const QVariantList printers = service.handle(QStringLiteral("listPrinters"), {}).value.toList();
    ASSERT_EQ(printers.size(), 2);
    EXPECT_EQ(printers.at(0).toMap().value(QStringLiteral("name")).toString(), QStringLiteral("Cuisine"));
    EXPECT_FALSE(printers.at(0).toMap().value(QStringLiteral("isDefault")).toBool());
    EXPECT_TRUE(printers.at(1).toMap().value(QStringLiteral("isDefault")).toBool());
    EXPECT_TRUE(service.handle(QStringLiteral("cancelJob"), {}).isNotImplemented());
}

TEST_F(SystemPrintingServiceTest, PrintsWithEachValueAsOneArgument)
{
    const QString args = dir.filePath(QStringLiteral("args"));
    // The quoted "$@" keeps each argument whole, spaces included, so a value split on its way here
    // would show up as extra lines.
    const QString lp = script(QStringLiteral("lp"), "for a in \"$@\"; do printf '%s\\n' \"$a\" >> '" + args.toUtf8() + "'; done\n");
    SystemPrintingService service(lp, lpstat());
    const QString pdf = dir.filePath(QStringLiteral("-ticket.pdf"));
    // An empty file is enough: the service needs the path to exist, and the script does not open
    // it.
    QFile(pdf).open(QIODevice::WriteOnly);

    const PlatformReply reply = service.handle(QStringLiteral("printPdf"),
                                               {{QStringLiteral("path"), pdf},
                                                {QStringLiteral("printer"), QStringLiteral("Caisse 1; rm -rf ~")},
                                                {QStringLiteral("jobName"), QStringLiteral("-o raw")},
                                                {QStringLiteral("copies"), 2}});
    ASSERT_TRUE(reply.isSuccess()) << reply.errorMessage.toStdString();
    // The job name looks like an option but follows -t directly, so it stays the value of -t. The
    // path comes last, in full, and so begins with the directory and not with the dash of the file
    // name.
    EXPECT_EQ(recordedArguments(), (QStringList{QStringLiteral("-d"), QStringLiteral("Caisse 1; rm -rf ~"), QStringLiteral("-t"),
                                                QStringLiteral("-o raw"), QStringLiteral("-n"), QStringLiteral("2"), pdf}));
}

TEST_F(SystemPrintingServiceTest, FailuresAreReportedInFrench)
{
    const QString lp = script(QStringLiteral("lp"), "echo 'lp: The printer or class does not exist.' >&2\nexit 1\n");
    SystemPrintingService service(lp, lpstat());
    const QString pdf = dir.filePath(QStringLiteral("ticket.pdf"));
    QFile(pdf).open(QIODevice::WriteOnly);
    const PlatformReply failed = service.handle(QStringLiteral("printPdf"), {{QStringLiteral("path"), pdf}});
    EXPECT_EQ(failed.errorCode, QStringLiteral("PRINT_FAILED"));
    // The French prefix is followed by what lp wrote to its error output.
    EXPECT_TRUE(failed.errorMessage.startsWith(QStringLiteral("Impression impossible : lp: The printer")));
    EXPECT_EQ(service.handle(QStringLiteral("printPdf"), {{QStringLiteral("path"), dir.filePath(QStringLiteral("none.pdf"))}}).errorCode,
              QStringLiteral("NOT_FOUND"));

    // With neither program present, the queries give an empty list and a null default, while
    // printing still reports an error.
    SystemPrintingService missing(dir.filePath(QStringLiteral("no-lp")), dir.filePath(QStringLiteral("no-lpstat")));
    EXPECT_EQ(missing.handle(QStringLiteral("listPrinters"), {}).value.toList().size(), 0);
    // The reply carries an explicit null; a default-constructed QVariant would have another type
    // id.
    EXPECT_EQ(missing.handle(QStringLiteral("getDefaultPrinter"), {}).value.typeId(), QMetaType::Nullptr);
    EXPECT_EQ(missing.handle(QStringLiteral("printPdf"), {{QStringLiteral("path"), pdf}}).errorCode, QStringLiteral("PRINT_FAILED"));
}

TEST(HostPlatformServicesTest, FileFiltersAndAssetsStayTame)
{
    // Qt separates filters with ";;" and puts patterns in parentheses, so both are stripped from
    // the input: "*.sqlite;;x" becomes "*.sqlitex". A missing label turns into "Fichiers", and an
    // entry without extensions is dropped.
    EXPECT_EQ(FileDialogService::filterText(QVariantList{
                  QVariantMap{{QStringLiteral("label"), QStringLiteral("Sauvegardes (db)")},
                              {QStringLiteral("extensions"), QStringList{QStringLiteral("db"), QStringLiteral("*.sqlite;;x")}}},
                  QVariantMap{{QStringLiteral("extensions"), QStringList{QStringLiteral(".csv")}}},
                  QVariantMap{{QStringLiteral("label"), QStringLiteral("Vide")}}}),
              QStringLiteral("Sauvegardes db (*.db *.sqlitex);;Fichiers (*.csv)"));

    EXPECT_TRUE(AudioPlaybackService::resolveAsset(QStringLiteral("../../../etc/passwd")).isEmpty());
    AudioPlaybackService audio;
    EXPECT_EQ(audio.handle(QStringLiteral("play"), {{QStringLiteral("path"), QStringLiteral("sounds/none.wav")}}).errorCode,
              QStringLiteral("NOT_FOUND"));
    // Stopping succeeds even though nothing is playing.
    EXPECT_TRUE(audio.handle(QStringLiteral("stop"), {}).isSuccess());
    EXPECT_TRUE(audio.handle(QStringLiteral("setVolume"), {}).isNotImplemented());
}

} // namespace
