#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QMap>
#include <QNetworkProxy>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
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

// Blocking HTTP for the ERP link. Every request of one client goes through one network manager
// that lives, for as long as the client, on a network thread of the client's own: its connections
// stay alive between requests, so a run of requests to the ERP pays one TCP (and TLS) handshake,
// not one per request. A call blocks the calling thread until its answer, its time-out or its
// failure, so it is made from a worker thread, never from the UI thread; calls from several
// workers at once are served side by side. The manager keeps no cookies: each request carries
// exactly the headers it is given.
//
// Every target, the first and each redirect's, goes through DolibarrAddressRule on its text
// and on the addresses its host resolves to. A redirect (301, 302, 307, 308 with a Location) is
// followed only to the same origin (scheme, host and port), so the API key never reaches another
// host and HTTPS never falls back to HTTP; any other redirect reply is handed back as it is. At
// most three are followed, each hop with the full time-out; the fourth reply is returned.
//
// A certificate that fails validation is accepted only for the configured ERP host, when it is a
// private LAN host, LAN HTTP is allowed and the certificate is the one pinned for that host.
// A change of proxy or of the certificate policy retires the manager and its connections: a
// connection opened under the former policy is never used under the new one.
// Thread-safe.
class DolibarrHttp {
public:
    using Headers = QList<std::pair<QByteArray, QByteArray>>;
    using Resolver = std::function<QList<QHostAddress>(const QString& host)>;

    struct Tls {
        QString erpHost;
        QString pinnedSha256; // lowercase hexadecimal, empty when nothing is pinned
        bool allowLanHttp = false;

        bool operator==(const Tls&) const = default;
    };

    static constexpr int kMaxRedirects = 3;

    DolibarrHttp();
    ~DolibarrHttp();
    DolibarrHttp(const DolibarrHttp&) = delete;
    DolibarrHttp& operator=(const DolibarrHttp&) = delete;

    // Null restores the system resolver.
    void setResolver(Resolver resolver);
    void setProxy(std::optional<QNetworkProxy> proxy);
    void setTls(const Tls& tls);

    // `checkAddress` off skips the address rule (the maker's relay, whose address is ours).
    DolibarrHttpReply send(const QByteArray& method, const QUrl& url, const Headers& headers, const std::optional<QByteArray>& body,
        int timeoutMs, bool allowLanHttp, bool checkAddress = true) const;

    static bool sameOrigin(const QUrl& a, const QUrl& b);

private:
    struct Exchange;
    struct Network;

    Network& _startedNetwork() const;
    // Network thread: sends the request on the manager of the moment; the exchange ends with
    // its answer, its failure or its time-out.
    static void _issue(Network& network, const std::shared_ptr<Exchange>& exchange, const QByteArray& method, const QUrl& url,
        const Headers& headers, const std::optional<QByteArray>& body, int timeoutMs, const std::optional<QNetworkProxy>& proxy, const Tls& tls);
    DolibarrHttpReply _sendOnce(const QByteArray& method, const QUrl& url, const Headers& headers, const std::optional<QByteArray>& body,
        int timeoutMs, const std::optional<QNetworkProxy>& proxy, const Tls& tls) const;
    void _checkAddress(const QUrl& url, bool allowLanHttp, const Resolver& resolver) const;

    // Started at the first request; the network manager lives and dies on it.
    mutable std::unique_ptr<Network> _network;
    mutable std::mutex _mutex;
    Resolver _resolver;
    std::optional<QNetworkProxy> _proxy;
    Tls _tls;
};
