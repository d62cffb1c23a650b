#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>

// One bounded GET for the online image service, run on the calling worker thread with its own
// network client and event loop, which are gone when it returns.
namespace OnlineImageHttp {

using Headers = QList<QPair<QByteArray, QByteArray>>;

struct Limits {
    int totalMs = 0;   // the whole answer; 0: none
    int idleMs = 0;    // silence between two pieces; 0: none
    int headersMs = 0; // the answer's head; 0: none
    qint64 maxBytes = 0;
    int maxRedirects = 3;
};

struct Result {
    int status = 0;
    QByteArray body;
    // Set on a time-out, a refused address, a body over the cap or a network failure.
    QString error;
    bool failed() const { return !error.isEmpty(); }
};

// http or https with a host; under the test-run flag only a loopback host.
bool isAllowed(const QUrl& url);
Result get(const QUrl& url, const Headers& headers, const Limits& limits);

// The browser header set of the searches and of the second download strategy.
Headers browserHeaders();
QByteArray userAgent();

} // namespace OnlineImageHttp
