/*
 * Turns a path into a pixmap in the shared cache and tells callers what to draw until there is
 * one. state() drives the work: it sorts the path by kind, consults the failures and the cache,
 * then decodes a file on the spot or starts a download, which finish() stores and announces with
 * imageChanged. The trimmed path is the key to the cache, the failures and the downloads under
 * way, so state() and pixmap() trim first. The cache may drop a picture at any time, and the next
 * state() call then fetches it again.
 */
#include "views/widgets/product_image_widget_source.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPixmapCache>
#include <QUrl>

#include "core/database/pos_database.h"
#include "utils/log.h"

namespace {

// Decoding a picture never takes more than this much memory, whatever its header claims.
constexpr int kAllocationLimitMb = 64;

bool startsWithFolder(const QString& canonicalFile, const QString& folder)
{
    const QString canonicalFolder = QFileInfo(folder).canonicalFilePath();
    // A missing folder has an empty canonical path. Without this return the prefix would become
    // "/" and match every absolute path.
    if (canonicalFolder.isEmpty())
        return false;
    // The closing slash keeps out neighbours that share the beginning of the name: "/a/img/" does
    // not match "/a/img2/x.png".
    const QString prefix = canonicalFolder.endsWith(u'/') ? canonicalFolder : canonicalFolder + u'/';
    return canonicalFile.startsWith(prefix);
}

} // namespace

ProductImageSource& ProductImageSource::instance()
{
    static ProductImageSource source;
    return source;
}

ProductImageSource::ProductImageSource(QObject* parent)
    : QObject(parent)
    , _imagesFolders(defaultImagesFolders())
{
    QImageReader::setAllocationLimit(kAllocationLimitMb);
    // The limit is in kilobytes, so this is 64 MB. The cache belongs to the whole application, so
    // a higher limit set elsewhere is left alone.
    if (QPixmapCache::cacheLimit() < 64 * 1024)
        QPixmapCache::setCacheLimit(64 * 1024);
}

ProductImageSource::~ProductImageSource()
{
    for (QNetworkReply* reply : std::as_const(_inFlight)) {
        // abort() emits finished(), which would run finish() and change _inFlight during this
        // loop, so the connection is cut first.
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
    }
}

QStringList ProductImageSource::defaultImagesFolders()
{
    const QDir documents(PosDatabase::getPlatformDocumentsPath());
    return {documents.filePath(QStringLiteral("kavri_pos_images")), documents.filePath(QStringLiteral("product_images"))};
}

void ProductImageSource::setImagesFolders(const QStringList& folders)
{
    _imagesFolders = folders;
    // Pictures cached and failures noted under the old folders may no longer hold for the new
    // ones.
    reset();
}

ProductImageSource::Kind ProductImageSource::kindOf(const QString& path)
{
    const QString trimmed = path.trimmed();
    if (trimmed.isEmpty())
        return Kind::none;
    if (trimmed.startsWith(QLatin1String("assets/")))
        return Kind::asset;
    if (trimmed.startsWith(QLatin1String("http://")) || trimmed.startsWith(QLatin1String("https://")))
        return Kind::web;
    return Kind::local;
}

std::optional<QString> ProductImageSource::resolveLocalFile(const QString& path) const
{
    const QString trimmed = path.trimmed();
    if (kindOf(trimmed) != Kind::local)
        return std::nullopt;
    const QString local = trimmed.startsWith(QLatin1String("file://")) ? QUrl(trimmed).toLocalFile() : trimmed;
    const QFileInfo info(local);
    // canonicalFilePath() follows links and is empty for a missing file.
    const QString canonical = info.canonicalFilePath();
    // The canonical path is both what is checked and what is returned, so ".." or a link that
    // leads out of the images folders does not pass. A directory is refused too.
    if (canonical.isEmpty() || !QFileInfo(canonical).isFile())
        return std::nullopt;
    for (const QString& folder : _imagesFolders)
        if (startsWithFolder(canonical, folder))
            return canonical;
    return std::nullopt;
}

bool ProductImageSource::isResolvable(const QString& path) const
{
    switch (kindOf(path)) {
    case Kind::none:
        return false;
    case Kind::asset:
    case Kind::web:
        // Past failures are not consulted: a web address that has already failed still gives true.
        return true;
    case Kind::local:
        return resolveLocalFile(path).has_value();
    }
    return false;
}

QString ProductImageSource::cacheKey(const QString& path) const
{
    // The generation is part of the key, so once reset() raises it the older entries are no longer
    // found.
    return QStringLiteral("kavri-picture:%1:").arg(_generation) + path;
}

ProductImageSource::State ProductImageSource::state(const QString& rawPath)
{
    const QString path = rawPath.trimmed();
    const Kind kind = kindOf(path);
    if (kind == Kind::none)
        return State::none;
    // A local file is looked for at every call, so a deleted file shows the fallback at once.
    if (kind == Kind::local && !resolveLocalFile(path))
        return State::failed;
    // Looked up before anything is decoded or requested, so a broken picture costs one attempt and
    // not one per repaint. A missing local file returned above is not recorded, so it can show
    // again once it is back.
    if (_failed.contains(path))
        return State::failed;
    QPixmap cached;
    if (QPixmapCache::find(cacheKey(path), &cached))
        return State::ready;
    if (kind == Kind::web) {
        request(path);
        // request() refuses a malformed address at once, without a signal, so the failure has to
        // be read back here.
        return _failed.contains(path) ? State::failed : State::loading;
    }
    return decodeNow(path, kind);
}

QPixmap ProductImageSource::pixmap(const QString& rawPath)
{
    const QString path = rawPath.trimmed();
    QPixmap cached;
    if (QPixmapCache::find(cacheKey(path), &cached))
        return cached;
    if (state(path) != State::ready)
        return QPixmap();
    // The cache may not have kept the picture even after a ready state. The result is then null,
    // which paintCover() ignores.
    QPixmapCache::find(cacheKey(path), &cached);
    return cached;
}

ProductImageSource::State ProductImageSource::decodeNow(const QString& path, Kind kind)
{
    QString file;
    if (kind == Kind::local) {
        file = resolveLocalFile(path).value_or(QString());
    } else {
        // The path keeps its "assets/" prefix, so "assets/a.png" is looked for as
        // ":/assets/a.png", and an asset folder must itself contain an "assets" folder.
        const QString resource = QStringLiteral(":/") + path;
        if (QFile::exists(resource)) {
            file = resource;
        } else {
            for (const QString& folder : std::as_const(_assetFolders)) {
                const QString candidate = QFileInfo(QDir(folder).filePath(path)).canonicalFilePath();
                // A path with ".." could leave the asset folder, so the canonical file must still
                // lie inside it. The first folder that has the file wins.
                if (!candidate.isEmpty() && startsWithFolder(candidate, folder)) {
                    file = candidate;
                    break;
                }
            }
        }
    }
    QFile device(file);
    // An unfound, unreadable or undecodable file ends the same way: it is noted as failed and not
    // tried again before reset().
    if (file.isEmpty() || !device.open(QIODevice::ReadOnly) || !store(path, device)) {
        _failed.insert(path);
        return State::failed;
    }
    return State::ready;
}

bool ProductImageSource::store(const QString& path, QIODevice& device)
{
    QImageReader reader(&device);
    // Applies the orientation stored in the picture, so that photos taken sideways stand upright.
    reader.setAutoTransform(true);
    if (!reader.canRead())
        return false;
    const QSize size = reader.size();
    // Checked on the size in the header, before any pixel is decoded. By default maxPixels is
    // 16,777,216, so a 5000 x 4000 PNG (20,000,000) is refused while a JPEG of that size passes.
    const qint64 budget = _limits.maxPixels * (reader.format() == "jpeg" ? 64 : 1);
    if (size.isValid() && qint64(size.width()) * size.height() > budget)
        return false;
    // Only shrinks, keeping the proportions: with an edge of 384, 1600 x 800 is read as 384 x 192,
    // and a smaller picture keeps its size.
    if (size.isValid() && (size.width() > _limits.maxEdge || size.height() > _limits.maxEdge))
        reader.setScaledSize(size.scaled(_limits.maxEdge, _limits.maxEdge, Qt::KeepAspectRatio));
    const QImage image = reader.read();
    if (image.isNull())
        return false;
    QPixmapCache::insert(cacheKey(path), QPixmap::fromImage(image));
    return true;
}

QNetworkAccessManager& ProductImageSource::network()
{
    if (!_network)
        _network = new QNetworkAccessManager(this);
    return *_network;
}

void ProductImageSource::request(const QString& url)
{
    // state() runs at each repaint, so a download under way must not be started twice.
    if (_inFlight.contains(url))
        return;
    const QUrl address(url);
    if (!address.isValid() || (address.scheme() != u"http" && address.scheme() != u"https") || address.host().isEmpty()) {
        _failed.insert(url);
        return;
    }
    QNetworkRequest request(address);
    // Never from https to http, and only as many hops as allowed.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(_limits.maxRedirects);
    request.setTransferTimeout(_limits.transferTimeoutMs);
    QNetworkReply* reply = network().get(request);
    _inFlight.insert(url, reply);
    const qint64 maxBytes = _limits.maxBytes;
    connect(reply, &QNetworkReply::redirected, reply, [reply](const QUrl& target) {
        if (target.scheme() != u"http" && target.scheme() != u"https")
            reply->abort();
    });
    connect(reply, &QNetworkReply::downloadProgress, reply, [reply, maxBytes](qint64 received, qint64 total) {
        // The announced total stops an oversized download early. The received count covers servers
        // that announce no size, for which the total is -1.
        if (received > maxBytes || total > maxBytes)
            reply->abort();
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply, url] { finish(reply, url); });
}

void ProductImageSource::finish(QNetworkReply* reply, const QString& url)
{
    reply->deleteLater();
    // A reply that is no longer the registered one for its address was dropped by reset(), and its
    // result must not be recorded.
    if (_inFlight.value(url) != reply)
        return;
    _inFlight.remove(url);
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    bool ok = reply->error() == QNetworkReply::NoError && status >= 200 && status < 300;
    if (ok) {
        // Reads one byte beyond the cap, so that a body that is too long is noticed and refused
        // instead of being cut to the cap and decoded.
        const QByteArray body = reply->read(_limits.maxBytes + 1);
        QBuffer buffer;
        buffer.setData(body);
        ok = body.size() <= _limits.maxBytes && buffer.open(QIODevice::ReadOnly) && store(url, buffer);
    }
    if (!ok) {
        kDebug("ProductImage") << "Picture not shown:" << reply->url().host() << status << reply->errorString();
        _failed.insert(url);
    }
    // Sent on success and on failure, after the result is recorded, because listeners call state()
    // again straight from their slot.
    emit imageChanged(url);
}

void ProductImageSource::reset()
{
    // The old pixmaps stay in the shared cache, unreachable, until it evicts them; clearing the
    // cache would also drop what other code keeps there.
    ++_generation;
    _failed.clear();
    for (QNetworkReply* reply : std::as_const(_inFlight)) {
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
    }
    _inFlight.clear();
}
