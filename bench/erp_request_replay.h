#pragma once

// The floor of the ERP benchmarks: the requests a run of the station sent (as the fake ERP
// recorded them: method, host, path, headers, body) sent again, one after the other, from a
// thread of their own over one network manager, each as soon as the answer to the one before
// has come. One manager keeps its connections alive, so this is the cost of the same exchange
// over one kept-alive connection per host, without anything the station adds around it.

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QThread>

#include <atomic>
#include <functional>

#include "../tests/app/core/sync/fake_erp_server.h"

namespace ErpRequestReplay {

class Replayer {
public:
    Replayer(const QList<FakeErpServer::Seen>& requests, QNetworkAccessManager& manager, std::function<void(const QByteArray&)> onBody)
        : _requests(requests)
        , _manager(manager)
        , _onBody(std::move(onBody))
    {
    }

    void sendNext()
    {
        if (_next >= _requests.size()) {
            finished = true;
            return;
        }
        const FakeErpServer::Seen& seen = _requests.at(_next++);
        QNetworkRequest request(QUrl::fromEncoded("http://" + seen.host.toUtf8() + seen.path.toUtf8()));
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
        for (auto it = seen.headers.begin(); it != seen.headers.end(); ++it) {
            static const QList<QByteArray> added = {"host", "content-length", "connection", "proxy-connection", "accept-encoding",
                "accept-language", "user-agent"};
            if (!added.contains(it.key()))
                request.setRawHeader(it.key(), it.value());
        }
        QNetworkReply* reply = seen.body.isEmpty() && seen.method == "GET" ? _manager.sendCustomRequest(request, seen.method)
                                                                           : _manager.sendCustomRequest(request, seen.method, seen.body);
        QObject::connect(reply, &QNetworkReply::finished, &_manager, [this, reply] {
            const QByteArray body = reply->readAll();
            answered += reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() > 0 ? 1 : 0;
            reply->deleteLater();
            if (_onBody)
                _onBody(body);
            sendNext();
        });
    }

    std::atomic<bool> finished{false};
    std::atomic<int> answered{0};

private:
    const QList<FakeErpServer::Seen>& _requests;
    QNetworkAccessManager& _manager;
    std::function<void(const QByteArray&)> _onBody;
    qsizetype _next = 0;
};

// Replays the requests while this thread (the fake ERP's) keeps answering; returns how many got
// an HTTP answer. `onBody` runs on the replaying thread with each answer's body.
inline int replay(const QList<FakeErpServer::Seen>& requests, const QNetworkProxy& proxy,
    std::function<void(const QByteArray&)> onBody = nullptr)
{
    QThread thread;
    QObject home;
    home.moveToThread(&thread);
    thread.start();
    QNetworkAccessManager* manager = nullptr;
    Replayer* replayer = nullptr;
    QMetaObject::invokeMethod(&home, [&] {
        manager = new QNetworkAccessManager(&home);
        manager->setProxy(proxy);
        replayer = new Replayer(requests, *manager, std::move(onBody));
        replayer->sendNext();
    }, Qt::BlockingQueuedConnection);
    while (!replayer->finished)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    const int answered = replayer->answered;
    QMetaObject::invokeMethod(&home, [&] {
        delete manager;
        delete replayer;
    }, Qt::BlockingQueuedConnection);
    thread.quit();
    thread.wait();
    return answered;
}

} // namespace ErpRequestReplay
