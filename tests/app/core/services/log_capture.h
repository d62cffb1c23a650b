#pragma once

#include <QMutex>
#include <QStringList>
#include <QtGlobal>

// Collects the debug and warning lines written while it lives.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    QStringList lines() const;
    QString joined() const { return lines().join(u'\n'); }

private:
    static void handler(QtMsgType type, const QMessageLogContext& context, const QString& message);
    QtMessageHandler _previous;
};
