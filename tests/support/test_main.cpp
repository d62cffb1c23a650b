#include <gtest/gtest.h>

#include "guarded_application.h"
#include <QByteArray>
#include <QDir>
#include <QTemporaryDir>
#include <QThreadPool>

#include <cstdlib>

// Every test process starts on the offscreen platform with the test-run flag set and a home
// folder of its own, so no test sees another's preferences, documents or databases.
int main(int argc, char** argv)
{
    qputenv("KAVRI_TEST_RUN", "1");
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    QTemporaryDir home(QDir::tempPath() + QStringLiteral("/kavri-test-home-XXXXXX"));
    if (!home.isValid())
        return 2;
    const QString homePath = home.path();
    qputenv("HOME", homePath.toUtf8());
    qputenv("XDG_CONFIG_HOME", (homePath + QStringLiteral("/.config")).toUtf8());
    qputenv("XDG_DATA_HOME", (homePath + QStringLiteral("/.local/share")).toUtf8());
    qputenv("XDG_CACHE_HOME", (homePath + QStringLiteral("/.cache")).toUtf8());
    qputenv("XDG_RUNTIME_DIR", (homePath + QStringLiteral("/.runtime")).toUtf8());
    QDir().mkpath(homePath + QStringLiteral("/Documents"));
    QDir().mkpath(homePath + QStringLiteral("/.runtime"));
    QFile::setPermissions(homePath + QStringLiteral("/.runtime"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    ::testing::InitGoogleTest(&argc, argv);
    GuardedApplication application(argc, argv);
    const int result = RUN_ALL_TESTS();
    // Work a test started and left running (a catalogue load, a print) ends here, with its
    // continuations delivered, rather than in the application's destructor, which drops the
    // pending ones and so breaks the promises chained on them.
    QThreadPool::globalInstance()->waitForDone();
    for (int round = 0; round < 20; ++round) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
    return result;
}
