// Downloading a chosen picture and storing it in the product image folder.

#include "core/services/product_image_online_service.h"

#include <QDateTime>
#include <QDir>
#include <QSaveFile>

#include "core/services/product_image_online_service_http.h"
#include "utils/log.h"

// Requests one address in up to three ways, in order, and returns the first non-empty body that
// comes with an accepted status. None means that the address was unusable or that all three
// attempts failed. The bytes are not checked to be a picture here: pictureAt does that, so a web
// page answered with status 200 also ends the attempts.
std::optional<QByteArray> ProductImageOnlineService::fetchImageBytes(const QString& address) const
{
    const QUrl url(address, QUrl::TolerantMode);
    if (!url.isValid() || url.scheme().isEmpty())
        return std::nullopt;

    struct Strategy {
        OnlineImageHttp::Headers headers;
        OnlineImageHttp::Limits limits;
        bool anySuccessStatus = false;
    };
    OnlineImageHttp::Headers first = {{"User-Agent", OnlineImageHttp::userAgent()},
                                      {"Accept", "image/avif,image/webp,image/apng,image/svg+xml,image/*,*/*;q=0.8"},
                                      {"Accept-Language", "fr-FR,fr;q=0.9,en-US;q=0.8,en;q=0.7"}};
    // The Referer names the image's own site: scheme, host and a slash, without path or port.
    if (!url.host().isEmpty())
        first.append({"Referer", (url.scheme() + QStringLiteral("://") + url.host() + QLatin1Char('/')).toUtf8()});
    // The first attempt has no limit on the whole answer, so a large picture that keeps arriving
    // can finish; only silence or a late head stops it. The other two are bounded as a whole, and
    // the last sends no headers from here.
    Strategy strategies[3];
    strategies[0].headers = first;
    strategies[0].limits.idleMs = ms(12000);
    strategies[0].limits.headersMs = ms(15000);
    strategies[0].anySuccessStatus = true;
    strategies[1].headers = OnlineImageHttp::browserHeaders();
    strategies[1].limits.totalMs = ms(12000);
    strategies[2].limits.totalMs = ms(10000);

    for (int i = 0; i < 3; ++i) {
        Strategy& s = strategies[i];
        s.limits.maxBytes = _config.maxImageBytes;
        s.limits.maxRedirects = _config.maxRedirects;
        const OnlineImageHttp::Result answer = OnlineImageHttp::get(url, s.headers, s.limits);
        if (answer.failed()) {
            kDebug("ProductImageOnlineService").noquote()
                << QStringLiteral("Strategy %1 image fetch error for ").arg(i + 1) + address + QStringLiteral(": ") + answer.error;
            continue;
        }
        // A 206 answer, for instance, passes on the first attempt but not on the two later ones.
        const bool statusOk = s.anySuccessStatus ? (answer.status >= 200 && answer.status <= 299) : answer.status == 200;
        if (statusOk && !answer.body.isEmpty())
            return answer.body;
    }
    return std::nullopt;
}

std::optional<QString> ProductImageOnlineService::downloadAndSaveLocallyNow(const QString& imageUrl, const QString& fallbackUrl,
                                                                            const QString& baseName) const
{
    // A page, an error text or a truncated file is never stored as a product photo; a page
    // served in place of the full picture (hot-link guards do this) leaves the thumbnail to try.
    const auto pictureAt = [this](const QString& address) -> std::optional<QByteArray> {
        std::optional<QByteArray> bytes = fetchImageBytes(address);
        // An undecodable body counts as a failed download, which is what lets the second address
        // be tried.
        if (bytes && !bytes->isEmpty() && !isDecodableImage(*bytes, _config.maxImageBytes)) {
            kDebug("ProductImageOnlineService").noquote() << QStringLiteral("downloadAndSaveLocally error: ") + QStringLiteral("not an image: ") + address;
            return std::nullopt;
        }
        return bytes;
    };
    std::optional<QByteArray> bytes = pictureAt(imageUrl);
    // The parsers set the thumbnail equal to the image when a hit has none; without the comparison
    // the same address would be requested up to three more times.
    if ((!bytes || bytes->isEmpty()) && !fallbackUrl.isEmpty() && fallbackUrl != imageUrl) {
        kDebug("ProductImageOnlineService").noquote() << QStringLiteral("Primary image failed, attempting fallback to thumbnail: ") + fallbackUrl;
        bytes = pictureAt(fallbackUrl);
    }
    if (!bytes || bytes->isEmpty())
        return std::nullopt;
    const QString folder = imageFolder();
    // Succeeds too when the folder already exists. It comes after the download, so a failed
    // download creates no folder.
    if (!QDir().mkpath(folder)) {
        kDebug("ProductImageOnlineService").noquote() << QStringLiteral("downloadAndSaveLocally error: ") + QStringLiteral("cannot create ") + folder;
        return std::nullopt;
    }
    // The millisecond stamp gives a later download for the same base name its own file instead of
    // replacing the earlier one.
    const QString name = QStringLiteral("img_") + fileBaseFor(baseName) + QLatin1Char('_')
                         + QString::number(QDateTime::currentMSecsSinceEpoch()) + extensionFor(imageUrl);
    const QString path = QDir(folder).absoluteFilePath(name);
    QSaveFile file(path);
    // QSaveFile writes to a temporary file and puts it under the final name only in commit(), so a
    // short write or a full disk leaves no partial picture at that path.
    if (!file.open(QIODevice::WriteOnly) || file.write(*bytes) != bytes->size() || !file.commit()) {
        kDebug("ProductImageOnlineService").noquote() << QStringLiteral("downloadAndSaveLocally error: ") + file.errorString();
        return std::nullopt;
    }
    return path;
}
