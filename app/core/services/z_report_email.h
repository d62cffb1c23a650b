#pragma once

#include <QDateTime>
#include <QFuture>
#include <QList>
#include <QString>
#include <QVariantMap>

#include "core/services/email_service.h"

struct Shift;
class StationSettings;

// The Z report of a closed cash session mailed to the owner: takings per tender, the drawer
// control with the gap, and the cash movements, as a plain-text ticket and an HTML page.
// Settings are read on the calling (UI) thread; the SMTP conversation runs on a worker.
class ZReportEmail {
public:
    ZReportEmail() = delete;

    // Never throws: refusals and failures come back as the result.
    static QFuture<EmailSendResult> sendZReportEmail(const Shift& shift, const QList<QVariantMap>& movements, const QString& recipient,
                                                     const StationSettings& settings);

    struct Bodies {
        QString html;
        QString plainText;
    };
    // `now` stands for the close time of a shift that has no end time.
    static Bodies buildZReportEmailBodies(const Shift& shift, const StationSettings& settings, const QList<QVariantMap>& movements,
                                          const QDateTime& now = QDateTime::currentDateTime());
};
