#pragma once

#include <optional>

#include <QByteArray>
#include <QFuture>
#include <QList>
#include <QString>
#include <QThreadPool>
#include <QUrl>

#include "core/services/product_image_online_service_candidate.h"

// Finds photos of a product on the open product database (by barcode) and on two web image
// searches (by name), ranks them, and stores a chosen one in the product image folder.
//
// Failures of the outside services never throw: a failing source gives nothing, a failed
// download gives no path. The public calls run on the service's own worker threads and return
// futures; inside one call the requests run one after another, each with its time limit. The
// service holds no state between calls besides its configuration, and caches nothing.
//
// Safety: a downloaded body is saved only when it is at most Config::maxImageBytes and decodes
// as a picture; the file name is made here, never taken from the web; redirects are limited and
// never go from https to http; under the test-run flag only loopback hosts are ever contacted.
class ProductImageOnlineService {
public:
    struct Config {
        // The outside services' addresses (scheme, host and port; no trailing slash needed).
        QString openFoodFactsUrl = QStringLiteral("https://world.openfoodfacts.org");
        QString duckDuckGoUrl = QStringLiteral("https://duckduckgo.com");
        QString bingUrl = QStringLiteral("https://www.bing.com");
        // Empty: the station's product image folder.
        QString imageFolder;
        qint64 maxImageBytes = 8 * 1024 * 1024;
        qint64 maxPageBytes = 4 * 1024 * 1024;
        int maxRedirects = 3;
        // Scales every time limit (tests shorten them); 1.0 is the normal limits.
        double timeScale = 1.0;

        // The addresses stored in the preferences, else the defaults above.
        static Config fromPreferences();
    };

    // Preference keys of the three addresses.
    static constexpr const char* openFoodFactsUrlKey = "pos_online_images_openfoodfacts_url";
    static constexpr const char* duckDuckGoUrlKey = "pos_online_images_duckduckgo_url";
    static constexpr const char* bingUrlKey = "pos_online_images_bing_url";

    // The process-wide service over the preferences' addresses, created on first use (call it
    // first from the UI thread: the preferences are read then).
    static ProductImageOnlineService& instance();

    explicit ProductImageOnlineService(Config config);
    ~ProductImageOnlineService();
    ProductImageOnlineService(const ProductImageOnlineService&) = delete;
    ProductImageOnlineService& operator=(const ProductImageOnlineService&) = delete;

    const Config& config() const { return _config; }
    // No call is running on the service's workers (their results have all been handed over).
    bool isIdle() const { return _workers.activeThreadCount() == 0; }

    QFuture<std::optional<QString>> searchAndDownloadImage(const std::optional<QString>& barcode, const QString& name);
    QFuture<QList<OnlineImageCandidate>> searchImages(const std::optional<QString>& barcode, const QString& name);
    QFuture<QList<OnlineImageCandidate>> searchWebImages(const QString& query);
    QFuture<std::optional<QString>> downloadAndSaveLocally(const QString& imageUrl, const QString& fallbackUrl, const QString& baseName);

    // The same steps, run on the calling thread, which they block: for a caller that already
    // is on a worker thread. Never on the UI thread.
    std::optional<QString> searchAndDownloadImageNow(const std::optional<QString>& barcode, const QString& name) const;
    QList<OnlineImageCandidate> searchImagesNow(const std::optional<QString>& barcode, const QString& name) const;
    QList<OnlineImageCandidate> searchWebImagesNow(const QString& query) const;
    std::optional<QString> downloadAndSaveLocallyNow(const QString& imageUrl, const QString& fallbackUrl, const QString& baseName) const;

    // The pure steps, public for their tests.
    static QString normalizeQuery(const QString& text);
    static void applySmartScoring(QList<OnlineImageCandidate>& candidates, const QString& query);
    static void sortByScore(QList<OnlineImageCandidate>& candidates);
    // The vqd token of the search page, empty when there is none.
    static QString duckDuckGoToken(const QByteArray& page);
    // None when the answer is not JSON or an element has a field of the wrong type.
    static std::optional<QList<OnlineImageCandidate>> parseDuckDuckGoResults(const QByteArray& json);
    static QList<OnlineImageCandidate> parseBingPage(const QByteArray& html);
    // The image address of a product database answer, or none.
    static std::optional<QString> parseOpenFoodFacts(const QByteArray& json);
    static QString fileBaseFor(const QString& baseName);
    static QString extensionFor(const QString& imageUrl);
    // Whether a body decodes as a picture within the size cap.
    static bool isDecodableImage(const QByteArray& bytes, qint64 maxBytes);

    QString imageFolder() const;

private:
    std::optional<QString> fetchFromOpenFoodFacts(const QString& digits) const;
    QList<OnlineImageCandidate> searchDuckDuckGoImages(const QString& query) const; // throws on failure
    QList<OnlineImageCandidate> searchBingImages(const QString& query) const;       // throws on failure
    std::optional<QByteArray> fetchImageBytes(const QString& url) const;
    int ms(int milliseconds) const;

    Config _config;
    QThreadPool _workers;
};
