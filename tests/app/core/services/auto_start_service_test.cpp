/*
 * Exercises AutoStartService in a throw-away home folder: where the desktop entry goes, what it
 * holds, and when the service must refuse to act. Tests start from the fixture's options, change
 * the field in question and hand them to a service. The Exec value is cut out by execLine and, for
 * unusual paths, decoded by parseExec, so that escaping is judged by the argument a session would
 * get back, not by its spelling.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "core/services/auto_start_service.h"

namespace {

// A file that cannot be opened reads as an empty string, so a missing entry shows up as a failed
// comparison in the test.
QString readFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

// Reads an Exec value back the way a desktop session does: string escapes first, then the
// quoting rules, then field codes. Enough of the Desktop Entry rules to check our writer.
QStringList parseExec(const QString& value)
{
    // Both layers use the backslash, so the order matters: four backslashes in the file become two
    // here, and one after the quoting pass.
    QString unescaped;
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value[i] == u'\\' && i + 1 < value.size()) {
            const QChar next = value[++i];
            unescaped += next == u'n' ? QChar(u'\n') : next == u't' ? QChar(u'\t') : next == u'r' ? QChar(u'\r') : next == u's' ? QChar(u' ') : next;
        } else {
            unescaped += value[i];
        }
    }
    QStringList arguments;
    QString current;
    bool quoted = false;
    // Tells an empty quoted argument from no argument: "" yields an empty string, while a run of
    // spaces yields nothing.
    bool started = false;
    for (qsizetype i = 0; i < unescaped.size(); ++i) {
        const QChar c = unescaped[i];
        if (quoted) {
            // Inside quotes a backslash makes the next character literal, so an escaped quote does
            // not end the argument.
            if (c == u'\\' && i + 1 < unescaped.size())
                current += unescaped[++i];
            else if (c == u'"')
                quoted = false;
            else
                current += c;
        } else if (c == u'"') {
            quoted = started = true;
        } else if (c == u' ') {
            if (started)
                arguments << current;
            current.clear();
            started = false;
        } else {
            current += c;
            started = true;
        }
    }
    if (started)
        arguments << current;
    // Doubled percent signs stand for one: /opt/100%%/%%f/kavri reads back as /opt/100%/%f/kavri.
    for (QString& argument : arguments)
        argument.replace(QStringLiteral("%%"), QStringLiteral("%"));
    return arguments;
}

// Gives what follows the five characters of "Exec=", or an empty string without such a line. A raw
// line break in a path would cut the value short here and fail the comparison.
QString execLine(const QString& content)
{
    for (const QString& line : content.split(u'\n'))
        if (line.startsWith(QStringLiteral("Exec=")))
            return line.mid(5);
    return {};
}

class AutoStartTest : public ::testing::Test {
protected:
    QTemporaryDir home;
    AutoStartService::Options options(const QString& executable = QStringLiteral("/opt/kavri/bin/kavri_pos")) const
    {
        return {false, home.path(), QString(), executable};
    }
};

TEST_F(AutoStartTest, EnableWritesOneEntryAndDisableRemovesIt)
{
    AutoStartService service(options());
    const QString path = home.path() + QStringLiteral("/.config/autostart/com.kavripos.app.desktop");
    EXPECT_EQ(service.entryPath(), path);
    EXPECT_FALSE(service.isEnabled());
    EXPECT_TRUE(service.setEnabled(false)); // nothing to delete
    ASSERT_TRUE(service.setEnabled(true));
    const QString content = readFile(path);
    // Enabling twice must succeed and leave the same text, not append to it or fail because the
    // entry exists.
    ASSERT_TRUE(service.setEnabled(true));
    EXPECT_EQ(readFile(path), content);
    EXPECT_TRUE(service.isEnabled());
    EXPECT_TRUE(content.startsWith(QStringLiteral("[Desktop Entry]\nType=Application\n")));
    EXPECT_EQ(execLine(content), u"\"/opt/kavri/bin/kavri_pos\"");
    ASSERT_TRUE(service.setEnabled(false));
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_FALSE(service.isEnabled());
}

TEST_F(AutoStartTest, EntryGoesBelowTheXdgConfigFolderWhenSet)
{
    AutoStartService::Options o = options();
    o.configHome = home.path() + QStringLiteral("/cfg");
    EXPECT_EQ(AutoStartService(o).entryPath(), home.path() + QStringLiteral("/cfg/autostart/com.kavripos.app.desktop"));
    // A relative folder is ignored and the entry falls back to .config below the home folder.
    o.configHome = QStringLiteral("relative/cfg");
    EXPECT_EQ(AutoStartService(o).entryPath(), home.path() + QStringLiteral("/.config/autostart/com.kavripos.app.desktop"));
}

TEST_F(AutoStartTest, UnusualProgramPathsAreEscapedForTheExecKey)
{
    const QStringList paths = {
        QStringLiteral("/home/caisse/Mes Programmes/kavri pos"),
        QStringLiteral("/opt/a&b <c>/\"quoted\"/kavri"),
        QStringLiteral("/opt/$HOME/`id`/back\\slash/kavri"),
        QStringLiteral("/opt/100%/%f/kavri"),
        QStringLiteral("/opt/line\nbreak;rm -rf ~/kavri"),
        QStringLiteral("/opt/élégant/كافري"),
    };
    for (const QString& path : paths) {
        const QString content = AutoStartService::entryContent({path});
        // The entry has six line breaks whatever the path; an unescaped one in the path would make
        // seven.
        EXPECT_EQ(content.count(u'\n'), 6) << path.toStdString(); // no line of its own for the path
        EXPECT_EQ(parseExec(execLine(content)), QStringList{path}) << path.toStdString();
    }
}

TEST_F(AutoStartTest, TestRunAndMissingHomeNeverAct)
{
    AutoStartService::Options testRun = options();
    testRun.testRun = true;
    EXPECT_FALSE(AutoStartService(testRun).setEnabled(true));
    // A refused call must not even create the folder.
    EXPECT_FALSE(QFile::exists(home.path() + QStringLiteral("/.config/autostart")));
    EXPECT_FALSE(AutoStartService::instance().setEnabled(true)); // the process runs under the test-run flag

    for (const QString& blank : {QString(), QStringLiteral("   ")}) {
        AutoStartService::Options noHome = options();
        noHome.home = blank;
        AutoStartService service(noHome);
        EXPECT_TRUE(service.entryPath().isEmpty());
        EXPECT_FALSE(service.setEnabled(true));
        EXPECT_TRUE(service.setEnabled(false)); // nothing can be there to remove
        EXPECT_FALSE(service.isEnabled());
    }
}

TEST_F(AutoStartTest, UnwritableFolderFailsWithFalse)
{
    // A plain file in the place of the .config folder makes creating anything below it fail, even
    // for an account that ignores permission bits.
    QFile blocker(home.path() + QStringLiteral("/.config"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    AutoStartService service(options());
    EXPECT_FALSE(service.setEnabled(true));
    EXPECT_FALSE(service.isEnabled());
}

} // namespace
