#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QMap>
#include <QNetworkProxy>
#include <QString>
#include <QUrl>

#include <functional>
#include <mutex>
#include <optional>
#include <stdexcept>

// A request that got no HTTP answer: refused by the address rule, a transport error or a
// time-out. `what()` is a French sentence; it never carries the API key.
class DolibarrRequestError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One HTTP answer of the ERP (or of the relay), whatever its status.
struct DolibarrHttpReply {
    int status = 0;
    QByteArray body;
    QByteArray location;
};

// Blocking HTTP for the ERP link. Each call runs its own network manager and event loop in the
// calling thread, so it must be called from a worker thread, never from the UI thread.
//
// Every target, the first and each redirect's, goes through DolibarrAddressRule on its text
// and on the addresses its host resolves to. A redirect (301, 302, 307, 308 with a Location) is
// followed only to the same origin (scheme, host and port), so the API key never reaches another
// host and HTTPS never falls back to HTTP; any other redirect reply is handed back as it is. At
// most three are followed, each hop with the full time-out; the fourth reply is returned.
//
// A certificate that fails validation is accepted only for the configured ERP host, when it is a
// private LAN host, LAN HTTP is allowed and the certificate is the one pinned for that host.
// Thread-safe.
class DolibarrHttp {
public:
    using Headers = QList<std::pair<QByteArray, QByteArray>>;
    using Resolver = std::function<QList<QHostAddress>(const QString& host)>;

    struct Tls {
        QString erpHost;
        QString pinnedSha256; // lowercase hexadecimal, empty when nothing is pinned
        bool allowLanHttp = false;
    };

    static constexpr int kMaxRedirects = 3;

    // Null restores the system resolver.
    void setResolver(Resolver resolver);
    void setProxy(std::optional<QNetworkProxy> proxy);
    void setTls(const Tls& tls);

    // `checkAddress` off skips the address rule (the maker's relay, whose address is ours).
    DolibarrHttpReply send(const QByteArray& method, const QUrl& url, const Headers& headers, const std::optional<QByteArray>& body,
        int timeoutMs, bool allowLanHttp, bool checkAddress = true) const;

    static bool sameOrigin(const QUrl& a, const QUrl& b);

private:
    DolibarrHttpReply _sendOnce(const QByteArray& method, const QUrl& url, const Headers& headers, const std::optional<QByteArray>& body,
        int timeoutMs, const std::optional<QNetworkProxy>& proxy, const Tls& tls) const;
    void _checkAddress(const QUrl& url, bool allowLanHttp, const Resolver& resolver) const;

    mutable std::mutex _mutex;
    Resolver _resolver;
    std::optional<QNetworkProxy> _proxy;
    Tls _tls;
};
