/*
 * Looks the test folders up in the environment on each call, caching nothing.
 */
#include "test_support.h"

#include <QCoreApplication>
#include <QDir>

namespace TestSupport {

QString homeDir()
{
    return qEnvironmentVariable("HOME");
}

QString outputDir()
{
    QString dir = qEnvironmentVariable("KAVRI_TEST_OUTPUT_DIR");
    // Set but empty counts as unset; the fallback path needs a live application object.
    if (dir.isEmpty())
        dir = QCoreApplication::applicationDirPath() + QStringLiteral("/output");
    QDir().mkpath(dir);
    return dir;
}

} // namespace TestSupport
