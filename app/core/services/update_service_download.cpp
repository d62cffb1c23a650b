/*
 * Fetches the package of the latest known release into a folder of its own, writes it to disk as
 * it arrives, and publishes its path once its SHA-256 matches. One shared Download record passes
 * through the reply's handlers and the hashing step, and its done flag keeps late handlers from
 * acting on a settled attempt. Once that record exists, failDownload deletes the folder and
 * resolves the future to false, while finishDownload resolves it to true on a match. The signature
 * covers the digest and is checked before any request, so the final hash is what ties the received
 * bytes to the signed release.
 */
#include "update_service.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTemporaryDir>
#include <QtConcurrent/QtConcurrentRun>

#include "utils/log.h"
#include "utils/rounding.h"

// Kept alive by the shared_ptr copies that the handlers capture, so it outlives downloadUpdate().
struct UpdateService::Download {
    std::shared_ptr<QPromise<bool>> promise;
    std::function<void(double)> onProgress;
    QPointer<QNetworkReply> reply;
    QString folder;  // private to this download (mode 0700)
    QFile file;
    QString digest;
    qint64 received = 0;
    // -1 stands for an answer without a Content-Length; progress then shows a fixed 0.5.
    qint64 declared = -1;
    bool headersChecked = false;
    bool done = false;
    // abort() on a refused redirect reports the same cancellation error as a stalled transfer;
    // this flag tells the two apart.
    bool redirectRefused = false;
};

// Streams the file through the hash, so memory use does not grow with the package. The expected
// digest may carry surrounding spaces or upper-case hex digits; an unreadable file counts as a
// mismatch.
bool UpdateService::verifyFileSha256(const QString& path, const QString& expected)
{
    const QString wanted = expected.trimmed().toLower();
    if (wanted.isEmpty())
        return true;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&file))
        return false;
    const QString actual = QString::fromLatin1(hash.result().toHex());
    // The loop below indexes both strings by the length of the computed one, 64 hex digits, so a
    // shorter expected digest would be read past its end.
    if (actual.size() != wanted.size())
        return false;
    // Every character is compared, so the time taken tells nothing about where they differ.
    ushort difference = 0;
    // Equal characters XOR to 0 and leave no trace; 'a' (0x61) against 'b' (0x62) gives 0x03,
    // which the OR keeps to the end.
    for (qsizetype i = 0; i < actual.size(); ++i)
        difference |= actual.at(i).unicode() ^ wanted.at(i).unicode();
    return difference == 0;
}

// Also serves failures that come before the request, when there is no reply and perhaps no folder.
// The test for an empty folder matters: QDir takes an empty path as the current directory, which
// would then be deleted.
void UpdateService::failDownload(const std::shared_ptr<Download>& download, const QString& error)
{
    if (download->done)
        return;
    download->done = true;
    if (download->reply) {
        // abort() emits finished() at once, so the handlers are cut off first to keep them from
        // running in the middle of this cleanup.
        download->reply->disconnect(this);
        download->reply->abort();
        download->reply->deleteLater();
    }
    if (download->file.isOpen())
        download->file.close();
    // A partial or rejected package is never left behind; an earlier verified one stays.
    if (!download->folder.isEmpty())
        QDir(download->folder).removeRecursively();
    kWarning("UpdateService").nospace() << "Download error: " << error;
    _statusMessage = QStringLiteral("Erreur lors du téléchargement : ") + error;
    // The flag falls before changed() and before the promise finishes, so listeners and waiters
    // already see the service idle.
    _isDownloading = false;
    emit changed();
    download->promise->addResult(false);
    download->promise->finish();
}

QFuture<bool> UpdateService::downloadUpdate(std::function<void(double)> onProgress)
{
    if (!_latestUpdate) {
        _statusMessage = QStringLiteral("Aucune mise à jour disponible.");
        emit changed();
        return QtFuture::makeReadyFuture(false);
    }
    const QString address = _latestUpdate->linuxUrl.value_or(QString()).trimmed();
    if (address.isEmpty()) {
        _statusMessage = QStringLiteral("Aucun lien de téléchargement disponible pour cette plateforme.");
        emit changed();
        return QtFuture::makeReadyFuture(false);
    }
    if (!_latestUpdate->linuxSha256) {
        kWarning("UpdateService") << "Download refused: the manifest gives no SHA-256 digest for the package";
        _statusMessage = QStringLiteral("Empreinte SHA-256 absente : la mise à jour a été refusée par sécurité.");
        emit changed();
        return QtFuture::makeReadyFuture(false);
    }
    if (!verifyPackageSignature(_config.publicKey, *_latestUpdate->linuxSha256, _latestUpdate->linuxSignature)) {
        kWarning("UpdateService") << "Download refused: the package signature is missing or does not verify";
        _statusMessage = QStringLiteral("Signature du paquet absente ou invalide : la mise à jour a été refusée par sécurité.");
        emit changed();
        return QtFuture::makeReadyFuture(false);
    }

    auto download = std::make_shared<Download>();
    download->promise = std::make_shared<QPromise<bool>>();
    download->promise->start();
    download->onProgress = std::move(onProgress);
    // Copied because a later check may replace _latestUpdate during the transfer; the bytes must
    // match the digest whose signature was just verified.
    download->digest = *_latestUpdate->linuxSha256;
    QFuture<bool> future = download->promise->future();

    _isDownloading = true;
    _downloadProgress = 0;
    _statusMessage = QStringLiteral("Téléchargement de la mise à jour en cours...");
    emit changed();

    const QUrl url(address, QUrl::StrictMode);
    if (!isAllowedUpdateUrl(url)) {
        failDownload(download, QStringLiteral("Lien de téléchargement non sécurisé (HTTPS requis)."));
        return future;
    }
    QTemporaryDir folder(temporaryDirectory() + QStringLiteral("/kavri_update_XXXXXX"));
    if (!folder.isValid()) {
        failDownload(download, QStringLiteral("Impossible de créer le dossier de téléchargement."));
        return future;
    }
    // The QTemporaryDir is a local object and would delete the folder on return, while the reply
    // is still writing into it. From here on the folder is removed explicitly.
    folder.setAutoRemove(false);
    download->folder = folder.path();
    // The name from the address goes last in the local file name, because the installer script
    // picks tar or unzip by the ending. An address ending in a slash has no file name and falls
    // back to a zip.
    QString name = url.fileName();
    if (name.isEmpty())
        name = QStringLiteral("update.zip");
    download->file.setFileName(download->folder + QStringLiteral("/kavri_update_%1_").arg(QDateTime::currentMSecsSinceEpoch())
                               + name);
    if (!download->file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        failDownload(download, download->file.errorString());
        return future;
    }

    QNetworkRequest request(url);
    // Under this policy Qt holds each redirect until redirectAllowed() is emitted, which the
    // handler below does for permitted targets.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    request.setTransferTimeout(_config.downloadStallMilliseconds);
    QNetworkReply* reply = _network->get(request);
    download->reply = reply;

    connect(reply, &QNetworkReply::redirected, this, [reply, download](const QUrl& target) {
        if (isAllowedUpdateUrl(target)) {
            emit reply->redirectAllowed();
        } else {
            download->redirectRefused = true;
            reply->abort();
        }
    });
    // Status and type are judged once, before the first byte is kept.
    const auto checkHeaders = [this, reply, download]() -> bool {
        if (download->headersChecked)
            return true;
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        // No status has arrived yet: headersChecked stays false, so the next call judges again.
        if (!status.isValid())
            return true;
        download->headersChecked = true;
        if (status.toInt() != 200) {
            failDownload(download, QStringLiteral("Échec du téléchargement (Code %1)").arg(status.toInt()));
            return false;
        }
        // A server may answer a missing file with an HTML page and status 200, which the status
        // test lets through.
        if (reply->header(QNetworkRequest::ContentTypeHeader).toString().toLower().contains(QLatin1String("text/html"))) {
            failDownload(download, QStringLiteral("Fichier de mise à jour introuvable sur le serveur."));
            return false;
        }
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        download->declared = length.isValid() ? length.toLongLong() : -1;
        // Refuses an oversized package before its body is stored; keepChunk applies the same limit
        // to the real bytes, since the length can be absent or wrong.
        if (download->declared > _config.maximumPackageBytes) {
            failDownload(download, QStringLiteral("Archive de mise à jour trop volumineuse."));
            return false;
        }
        return true;
    };
    // False once the download has failed.
    const auto keepChunk = [this, reply, download]() -> bool {
        const QByteArray chunk = reply->readAll();
        // Tested before writing, so the file never passes the limit. With the default of
        // 1073741824 bytes, 1073741800 received plus a chunk of 25 makes 1073741825 and is
        // refused.
        if (download->received + chunk.size() > _config.maximumPackageBytes) {
            failDownload(download, QStringLiteral("Archive de mise à jour trop volumineuse."));
            return false;
        }
        if (download->file.write(chunk) != chunk.size()) {
            failDownload(download, download->file.errorString());
            return false;
        }
        download->received += chunk.size();
        return true;
    };
    connect(reply, &QNetworkReply::readyRead, this, [this, download, checkHeaders, keepChunk]() {
        // The order counts: headers are judged before the chunk is written, and a failure in
        // either step stops the handler before it reports progress.
        if (download->done || !checkHeaders() || !keepChunk())
            return;
        if (download->declared > 0) {
            // 52428800 bytes of a declared 209715200 give 0.25.
            _downloadProgress = std::clamp(double(download->received) / double(download->declared), 0.0, 1.0);
            if (download->onProgress)
                download->onProgress(_downloadProgress);
        } else {
            _downloadProgress = 0.5;
        }
        emit changed();
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply, download, checkHeaders, keepChunk]() {
        if (download->done)
            return;
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        if (status.isValid() && !checkHeaders())
            return;
        // Must come before the cancellation test, which would otherwise report the refused
        // redirect as a timeout.
        if (download->redirectRefused) {
            failDownload(download, QStringLiteral("Redirection vers une adresse non sécurisée refusée."));
            return;
        }
        if (reply->error() == QNetworkReply::OperationCanceledError) {
            failDownload(download, QStringLiteral("Délai d'attente dépassé pendant le téléchargement."));
            return;
        }
        if (reply->error() != QNetworkReply::NoError) {
            failDownload(download, reply->errorString());
            return;
        }
        // Takes whatever arrived after the last readyRead; an empty chunk passes harmlessly.
        if (!keepChunk())
            return;
        reply->deleteLater();
        // Cleared so that a failure below does not abort a reply that has already finished.
        download->reply = nullptr;
        // QFile buffers its writes, so a full disk may show only here; close() returns no result
        // to test.
        if (!download->file.flush()) {
            failDownload(download, download->file.errorString());
            return;
        }
        download->file.close();
        if (download->received < minimumPackageBytes) {
            failDownload(download, QStringLiteral("Archive de mise à jour incomplète ou invalide."));
            return;
        }
        finishDownload(download);
    });
    return future;
}

void UpdateService::finishDownload(const std::shared_ptr<Download>& download)
{
    const QString path = download->file.fileName();
    const QString digest = download->digest;
    // Hashing a large package takes a while: it runs off the UI thread.
    QtConcurrent::run([path, digest]() { return verifyFileSha256(path, digest); })
        .then(this, [this, download, path](bool matches) {
            if (!matches) {
                // Unlike the other failures, a wrong digest also discards the package verified
                // earlier, so restartToUpdate() then has nothing to install.
                if (_downloadedFilePath)
                    QDir(QFileInfo(*_downloadedFilePath).absolutePath()).removeRecursively();
                _downloadedFilePath.reset();
                failDownload(download, QStringLiteral("Empreinte SHA-256 invalide : le fichier téléchargé a été rejeté par sécurité."));
                return;
            }
            download->done = true;
            if (_downloadedFilePath) {
                const QString previousFolder = QFileInfo(*_downloadedFilePath).absolutePath();
                if (previousFolder != download->folder)
                    QDir(previousFolder).removeRecursively();
            }
            _downloadProgress = 1.0;
            if (download->onProgress)
                download->onProgress(1.0);
            _downloadedFilePath = path;
            _statusMessage = QStringLiteral("Téléchargement terminé avec succès (%1 Mo).")
                                 .arg(Rounding::fixedText(double(download->received) / 1048576.0, 1));
            _isDownloading = false;
            emit changed();
            download->promise->addResult(true);
            download->promise->finish();
        });
}
