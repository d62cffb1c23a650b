/*
 * Runs a CrashTelemetryService on a temporary documents folder and compares the text it leaves in
 * the log, in the rotated copy and in the exported report. The service's calls hand back futures,
 * so a test waits for the last one before it reads a file. The handler tests keep the service in
 * an inner scope, because its destruction puts the earlier handlers back and the final checks need
 * that to have happened.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>

#include <stdexcept>

#include "core/platform/guarded_application.h"
#include "core/services/crash_telemetry_service.h"
#include "test_support.h"

namespace {

// A file that can't be opened reads as an empty string, so a missing log shows up as a failed text
// comparison in the calling test.
QString readAll(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

// Replaces any earlier content. The file object closes on return, so the bytes are on disk before
// the service looks at them. The assertion ends just this helper: the calling test goes on after a
// failed open.
void writeFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
}

QByteArray linesOf(int count)
{
    QByteArray text;
    for (int i = 1; i <= count; ++i)
        text += "line " + QByteArray::number(i) + "\n";
    return text;
}

// GoogleTest builds a new fixture for each test, so each one starts with an empty folder and no
// log. The folder outlives the service, which is a local of the test body.
class CrashTelemetryServiceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(documents.isValid());
        logPath = documents.path() + QStringLiteral("/kavri_logs/kavri_diagnostics.log");
    }

    QTemporaryDir documents;
    QString logPath;
};

TEST_F(CrashTelemetryServiceTest, InitCreatesTheFolderAndWritesTheStartEntry)
{
    CrashTelemetryService service(documents.path());
    service.init().waitForFinished();
    // The second call must add nothing: the pattern below is anchored at both ends and fits a log
    // of exactly one entry.
    service.init().waitForFinished();
    EXPECT_EQ(service.logFilePath(), logPath);
    const QString text = readAll(logPath);
    const QRegularExpression entry(QStringLiteral(
        R"(^\[\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3}\] \[INFO\] Kavri POS diagnostic log initialized \(v[0-9.]+\+\d+\)\n$)"));
    EXPECT_TRUE(entry.match(text).hasMatch()) << text.toStdString();
}

TEST_F(CrashTelemetryServiceTest, PlatformDocumentsFolderIsUsedByDefault)
{
    CrashTelemetryService service;
    service.init().waitForFinished();
    EXPECT_TRUE(service.logFilePath().startsWith(TestSupport::homeDir())) << service.logFilePath().toStdString();
    EXPECT_TRUE(QFile::exists(service.logFilePath()));
}

TEST_F(CrashTelemetryServiceTest, UnusableDocumentsFolderLeavesTheLogOffForGood)
{
    // A plain file stands where the folder should be, so no subfolder can be made under it. Unlike
    // a permission, this stops root too.
    const QString notAFolder = documents.path() + QStringLiteral("/file");
    writeFile(notAFolder, "x");
    CrashTelemetryService service(notAFolder);
    service.init().waitForFinished();
    // The flag tells that the attempt is over, not that it succeeded; the empty path is what shows
    // that there is no log.
    EXPECT_TRUE(service.isInitialized());
    EXPECT_TRUE(service.logFilePath().isEmpty());
    service.logEvent(QStringLiteral("INFO"), QStringLiteral("lost")).waitForFinished();
    service.init().waitForFinished();
    EXPECT_EQ(service.readRecentLogs(60).result(), QStringLiteral("Aucun journal local disponible."));
    EXPECT_FALSE(QFile::exists(notAFolder + QStringLiteral("/kavri_logs")));
}

TEST_F(CrashTelemetryServiceTest, RotatesOnlyAboveTwoMebibytesAndReplacesTheOlderGeneration)
{
    CrashTelemetryService service(documents.path());
    service.init().waitForFinished();
    const QString prev = logPath + QStringLiteral(".prev");

    // A log of exactly the limit is not rotated. The size before the write decides, so the new
    // entry may take the file above the limit.
    writeFile(logPath, QByteArray(CrashTelemetryService::maxLogBytes, 'a'));
    service.logEvent(QStringLiteral("INFO"), QStringLiteral("still here")).waitForFinished();
    EXPECT_FALSE(QFile::exists(prev));
    EXPECT_GT(QFileInfo(logPath).size(), CrashTelemetryService::maxLogBytes);

    writeFile(prev, "old generation\n");
    // One byte more and the next entry rotates first: the block of 'b' moves to .prev over the old
    // generation, and the new log holds the entry alone. The block has no newline, so the count of
    // 1 below is the entry's own.
    writeFile(logPath, QByteArray(CrashTelemetryService::maxLogBytes + 1, 'b'));
    service.logEvent(QStringLiteral("ERROR"), QStringLiteral("after rotation")).waitForFinished();
    EXPECT_EQ(QFileInfo(prev).size(), CrashTelemetryService::maxLogBytes + 1);
    EXPECT_FALSE(readAll(prev).contains(QStringLiteral("old generation")));
    const QString current = readAll(logPath);
    EXPECT_TRUE(current.endsWith(QStringLiteral("] [ERROR] after rotation\n"))) << current.toStdString();
    EXPECT_EQ(current.count(QLatin1Char('\n')), 1);
    EXPECT_EQ(QDir(documents.path() + QStringLiteral("/kavri_logs")).entryList(QDir::Files).size(), 2);
}

TEST_F(CrashTelemetryServiceTest, ReadRecentLogsKeepsTheLastLines)
{
    CrashTelemetryService service(documents.path());
    service.init().waitForFinished();
    // Removing the log after a successful init gives "Journal vide.", a different answer from that
    // of a service that never got a folder.
    QFile::remove(logPath);
    EXPECT_EQ(service.readRecentLogs(60).result(), QStringLiteral("Journal vide."));

    // The file ends with a newline, yet the split must give 10 parts and not 11: the result comes
    // without an empty last line.
    writeFile(logPath, linesOf(10));
    const QStringList ten = service.readRecentLogs(60).result().split(QLatin1Char('\n'));
    ASSERT_EQ(ten.size(), 10);
    EXPECT_EQ(ten.first(), QStringLiteral("line 1"));

    writeFile(logPath, linesOf(1000));
    const QStringList last = service.readRecentLogs(60).result().split(QLatin1Char('\n'));
    ASSERT_EQ(last.size(), 60);
    // The last 60 of 1000 lines start at 1000 - 60 + 1 = 941.
    EXPECT_EQ(last.first(), QStringLiteral("line 941"));
    EXPECT_EQ(last.last(), QStringLiteral("line 1000"));

    QFile::setPermissions(logPath, QFileDevice::WriteOwner);
    if (!QFile(logPath).open(QIODevice::ReadOnly)) {  // root reads anything
        EXPECT_TRUE(service.readRecentLogs(60).result().startsWith(QStringLiteral("Erreur de lecture du journal : ")));
    }
}

TEST_F(CrashTelemetryServiceTest, ABurstOfEntriesIsWrittenWholeAndInOrder)
{
    CrashTelemetryService service(documents.path());
    service.init().waitForFinished();
    QFuture<void> last;
    for (int i = 0; i < 300; ++i)
        last = service.logEvent(QStringLiteral("INFO"), QStringLiteral("entry %1").arg(i));
    // Waiting for the last future alone is enough only if entries are written in the order of the
    // calls. Asking for 300 lines then leaves out the start entry, which would be the 301st from
    // the end.
    last.waitForFinished();
    const QStringList lines = service.readRecentLogs(300).result().split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 300);
    for (int i = 0; i < 300; ++i)
        ASSERT_TRUE(lines[i].endsWith(QStringLiteral("] [INFO] entry %1").arg(i))) << lines[i].toStdString();
}

TEST_F(CrashTelemetryServiceTest, ErrorWithALongStackIsOneEntryOfSeventeenLines)
{
    CrashTelemetryService service(documents.path());
    service.init().waitForFinished();
    QStringList stack;
    for (int i = 0; i < 40; ++i)
        stack << QStringLiteral("#%1 frame").arg(i);
    // Of the 40 frames 16 are kept, #0 to #15, which makes 17 lines with the message. Reading
    // exactly 17 and finding the message first shows that nothing follows frame #15.
    service.recordError(QStringLiteral("Bad state"), stack, QStringLiteral("while building")).waitForFinished();
    const QStringList lines = service.readRecentLogs(17).result().split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 17);
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral("] [ERROR] [while building] Bad state"))) << lines[0].toStdString();
    EXPECT_EQ(lines[1], QStringLiteral("  #0 frame"));
    EXPECT_EQ(lines[16], QStringLiteral("  #15 frame"));

    // With no stack the message ends without a line break.
    EXPECT_EQ(CrashTelemetryService::errorMessage(QStringLiteral("e"), {}, QStringLiteral("c")), QStringLiteral("[c] e"));
}

TEST_F(CrashTelemetryServiceTest, QtWarningsReachTheLogAndThePreviousHandler)
{
    // A Qt message handler is a plain function pointer, so the lambda can't capture and needs a
    // static list. It is cleared because it would keep its content if the test ran again in the
    // same process.
    static QStringList seenByPrevious;
    seenByPrevious.clear();
    // Installed before the service's handlers, so that this one is the previous handler they pass
    // messages on to.
    const QtMessageHandler original = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext&, const QString& text) { seenByPrevious << text; });
    {
        CrashTelemetryService service(documents.path());
        service.init().waitForFinished();
        service.installGlobalHandlers();
        qWarning("[Printer] paper out");
        qDebug("not an error");
        // qWarning gives no future to wait for. This entry is queued after the warning, so once it
        // is written the warning is in the log too.
        service.logEvent(QStringLiteral("INFO"), QStringLiteral("barrier")).waitForFinished();
        const QString text = readAll(logPath);
        EXPECT_TRUE(text.contains(QStringLiteral("[ERROR] ["))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("] [Printer] paper out\n"))) << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("not an error")));
    }
    EXPECT_TRUE(seenByPrevious.contains(QStringLiteral("[Printer] paper out")));
    EXPECT_TRUE(seenByPrevious.contains(QStringLiteral("not an error")));
    // The destructor put the handler in place back.
    qWarning("after");
    EXPECT_EQ(seenByPrevious.last(), QStringLiteral("after"));
    // Later tests in the process would otherwise still send their messages to the list above.
    qInstallMessageHandler(original);
}

// An error thrown out of a timer's slot (as out of any event's handling) is recorded and the
// event loop goes on: the next timer still fires. Without the handlers the application keeps
// ending the process on such an error, so no error is thrown once they are gone.
TEST_F(CrashTelemetryServiceTest, AnErrorThrownOutOfAnEventIsRecordedAndTheTillGoesOn)
{
    // The error is caught by this application class. Under a plain QCoreApplication the throw
    // below would end the whole test run, so the test stops here instead.
    ASSERT_NE(dynamic_cast<GuardedApplication*>(QCoreApplication::instance()), nullptr);
    const GuardedApplication::ErrorHandler before = GuardedApplication::uncaughtErrorHandler();
    {
        CrashTelemetryService service(documents.path());
        service.init().waitForFinished();
        service.installGlobalHandlers();
        bool after = false;
        // Neither timer fires before the wait below runs the event loop, so the error leaves a
        // slot called by the application and not this test body.
        QTimer::singleShot(0, [] { throw std::runtime_error("ticket introuvable"); });
        QTimer::singleShot(0, [&after] { after = true; });
        KAVRI_WAIT_TRUE(after, 5000);
        service.logEvent(QStringLiteral("INFO"), QStringLiteral("barrier")).waitForFinished();
        const QString text = readAll(logPath);
        EXPECT_TRUE(text.contains(QStringLiteral("] [ERROR] [PlatformDispatcher] ticket introuvable\n"))) << text.toStdString();
    }
    EXPECT_EQ(GuardedApplication::uncaughtErrorHandler(), before);
}

TEST_F(CrashTelemetryServiceTest, ExportWritesTheReportAndReportsFailure)
{
    CrashTelemetryService service(documents.path());
    service.init().waitForFinished();
    service.logEvent(QStringLiteral("INFO"), QStringLiteral("hello")).waitForFinished();
    const QString target = documents.path() + QStringLiteral("/report.txt");
    // Old content must be replaced: the first line of the report is compared whole.
    writeFile(target, "old");
    EXPECT_EQ(service.exportDiagnosticsReport(target).result(), std::optional<QString>(target));
    const QStringList lines = readAll(target).split(QLatin1Char('\n'));
    ASSERT_GE(lines.size(), 7);
    EXPECT_EQ(lines[0], QStringLiteral("=== KAVRI POS DIAGNOSTIC REPORT ==="));
    EXPECT_TRUE(QRegularExpression(QStringLiteral(R"(^Generated: \d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}$)")).match(lines[1]).hasMatch());
    EXPECT_TRUE(QRegularExpression(QStringLiteral(R"(^Version: [0-9.]+ \(Build \d+\)$)")).match(lines[2]).hasMatch());
    EXPECT_TRUE(lines[3].startsWith(QStringLiteral("OS: ")));
    EXPECT_EQ(lines[4], QStringLiteral("=== RECENT LOGS ==="));
    EXPECT_TRUE(lines[6].endsWith(QStringLiteral("[INFO] hello")));

    // A missing parent folder is not created: the export answers with no path.
    EXPECT_EQ(service.exportDiagnosticsReport(documents.path() + QStringLiteral("/missing/dir/r.txt")).result(), std::nullopt);

    // The report file serves as the documents folder here, so this service has no log. Its export
    // still succeeds and carries the placeholder text in place of the entries.
    CrashTelemetryService off(documents.path() + QStringLiteral("/report.txt"));
    off.init().waitForFinished();
    const QString offReport = documents.path() + QStringLiteral("/off.txt");
    ASSERT_TRUE(off.exportDiagnosticsReport(offReport).result().has_value());
    EXPECT_TRUE(readAll(offReport).contains(QStringLiteral("=== RECENT LOGS ===\nAucun journal local disponible.\n")));
}

} // namespace
