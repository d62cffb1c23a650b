/*
 * Collects Qt log messages in one shared, mutex-guarded list while a LogCapture lives;
 * construction empties the list, and destruction puts the previous message handler back.
 */
#include "log_capture.h"

#include <QMutexLocker>

namespace {
QMutex mutex;
QStringList captured;
} // namespace

LogCapture::LogCapture()
{
    QMutexLocker lock(&mutex);
    captured.clear();
    _previous = qInstallMessageHandler(&LogCapture::handler);
}

LogCapture::~LogCapture()
{
    qInstallMessageHandler(_previous);
}

QStringList LogCapture::lines() const
{
    QMutexLocker lock(&mutex);
    return captured;
}

void LogCapture::handler(QtMsgType, const QMessageLogContext&, const QString& message)
{
    QMutexLocker lock(&mutex);
    captured.append(message);
}
