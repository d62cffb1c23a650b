/*
 * Finds pictures for a product on the web from its barcode or name, ranks them and can save the
 * best one. The public calls return futures and run their "Now" counterparts on the service's own
 * thread pool. A barcode is looked up in Open Food Facts, a text in DuckDuckGo and, when that
 * gives too little, in Bing. The results are merged without repeated addresses, scored and sorted,
 * so callers may take the first candidate as the best.
 */
#include "core/services/product_image_online_service.h"

#include <algorithm>
#include <exception>

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QImageReader>
#include <QRegularExpression>
#include <QSaveFile>
#include <QtConcurrent>

#include "core/database/pos_database.h"
#include "core/platform/preference_store.h"
#include "core/services/product_image_online_service_http.h"
#include "utils/log.h"

namespace {

// Keeps ASCII digits only, where QChar::isDigit would also accept those of other scripts: "611-12
// A" gives "61112".
QString digitsOf(const QString& text)
{
    QString digits;
    for (const QChar c : text)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digits += c;
    return digits;
}

bool containsUrl(const QList<OnlineImageCandidate>& list, const QString& url)
{
    return std::any_of(list.cbegin(), list.cend(), [&](const OnlineImageCandidate& c) { return c.imageUrl == url; });
}

// Words under three characters say too little to match on: "Lait UHT 1L" gives "Lait" and "UHT".
QStringList wordsOf(const QString& text, bool lower)
{
    QStringList words;
    for (const QString& word : (lower ? text.toLower() : text).split(QLatin1Char(' ')))
        if (word.size() >= 3)
            words << word;
    return words;
}

// Matched as parts of the source or the address, so one word covers every country domain of a
// shop. They must stay in lower case, like the texts they are compared with.
const QStringList& trustedShops()
{
    static const QStringList words = {
        QStringLiteral("amazon"), QStringLiteral("jumia"),   QStringLiteral("marjanemall"), QStringLiteral("cdiscount"),
        QStringLiteral("aliexpress"), QStringLiteral("apple"), QStringLiteral("samsung"), QStringLiteral("fnac"),
        QStringLiteral("darty"), QStringLiteral("boulanger"), QStringLiteral("shein"), QStringLiteral("temu"),
        QStringLiteral("shopify"), QStringLiteral("walmart"), QStringLiteral("ebay"), QStringLiteral("electroplanet"),
        QStringLiteral("electronix")};
    return words;
}

} // namespace

ProductImageOnlineService::Config ProductImageOnlineService::Config::fromPreferences()
{
    Config config;
    PreferenceStore& store = PreferenceStore::instance();
    // A missing or blank preference leaves the default address in place.
    auto read = [&store](const char* key, QString& into) {
        const QString value = store.getString(QString::fromLatin1(key)).value_or(QString()).trimmed();
        if (!value.isEmpty())
            into = value;
    };
    read(openFoodFactsUrlKey, config.openFoodFactsUrl);
    read(duckDuckGoUrlKey, config.duckDuckGoUrl);
    read(bingUrlKey, config.bingUrl);
    return config;
}

ProductImageOnlineService& ProductImageOnlineService::instance()
{
    // The preferences are read once, on the first call; a later change has no effect on this
    // instance.
    static ProductImageOnlineService service(Config::fromPreferences());
    return service;
}

ProductImageOnlineService::ProductImageOnlineService(Config config)
    : _config(std::move(config))
{
    // A pool of its own, so that slow downloads do not hold up the application's global pool.
    _workers.setMaxThreadCount(4);
}

ProductImageOnlineService::~ProductImageOnlineService()
{
    // The tasks use this object through a captured this, so it must not go before they end.
    _workers.waitForDone();
}

int ProductImageOnlineService::ms(int milliseconds) const
{
    // At least 1, since a small scale could otherwise round a delay down to 0.
    return std::max(1, int(milliseconds * _config.timeScale));
}

QString ProductImageOnlineService::imageFolder() const
{
    if (!_config.imageFolder.isEmpty())
        return _config.imageFolder;
    return QDir(PosDatabase::getPlatformDocumentsPath()).filePath(QStringLiteral("product_images"));
}

QFuture<std::optional<QString>> ProductImageOnlineService::searchAndDownloadImage(const std::optional<QString>& barcode, const QString& name)
{
    // The arguments are captured by value, because the caller's strings may be gone when the task
    // starts.
    return QtConcurrent::run(&_workers, [this, barcode, name] { return searchAndDownloadImageNow(barcode, name); });
}

QFuture<QList<OnlineImageCandidate>> ProductImageOnlineService::searchImages(const std::optional<QString>& barcode, const QString& name)
{
    return QtConcurrent::run(&_workers, [this, barcode, name] { return searchImagesNow(barcode, name); });
}

QFuture<QList<OnlineImageCandidate>> ProductImageOnlineService::searchWebImages(const QString& query)
{
    return QtConcurrent::run(&_workers, [this, query] { return searchWebImagesNow(query); });
}

QFuture<std::optional<QString>> ProductImageOnlineService::downloadAndSaveLocally(const QString& imageUrl, const QString& fallbackUrl,
                                                                                  const QString& baseName)
{
    return QtConcurrent::run(&_workers, [this, imageUrl, fallbackUrl, baseName] { return downloadAndSaveLocallyNow(imageUrl, fallbackUrl, baseName); });
}

std::optional<QString> ProductImageOnlineService::searchAndDownloadImageNow(const std::optional<QString>& barcode, const QString& name) const
{
    const QList<OnlineImageCandidate> candidates = searchImagesNow(barcode, name);
    if (candidates.isEmpty())
        return std::nullopt;
    const QString code = barcode.value_or(QString()).trimmed();
    // The file is named after the barcode if there is one, then the name, then "prod".
    const QString base = !code.isEmpty() ? code : !name.trimmed().isEmpty() ? name.trimmed() : QStringLiteral("prod");
    return downloadAndSaveLocallyNow(candidates.first().imageUrl, candidates.first().thumbnailUrl, base);
}

QList<OnlineImageCandidate> ProductImageOnlineService::searchImagesNow(const std::optional<QString>& barcode, const QString& name) const
{
    QList<OnlineImageCandidate> list;
    const QString typed = barcode.value_or(QString()).trimmed();
    if (!typed.isEmpty()) {
        const QString digits = digitsOf(typed);
        if (!digits.isEmpty()) {
            if (const std::optional<QString> address = fetchFromOpenFoodFacts(digits)) {
                OnlineImageCandidate hit;
                hit.imageUrl = *address;
                hit.thumbnailUrl = *address;
                hit.title = QStringLiteral("Open Food Facts (") + digits + QLatin1Char(')');
                hit.source = QStringLiteral("openfoodfacts.org");
                // A barcode match starts well ahead. A web hit from a known shop with a good
                // shape, size and address reaches 90 + 30 + 20 + 15 = 155, plus 8 for each query
                // word in its title.
                hit.score = 200;
                list.append(hit);
            }
        }
    }
    // Without a name, the barcode as typed becomes the web query.
    const QString query = !name.trimmed().isEmpty() ? name.trimmed() : typed;
    if (!query.isEmpty()) {
        for (const OnlineImageCandidate& c : searchWebImagesNow(query))
            if (!containsUrl(list, c.imageUrl))
                list.append(c);
    }
    // The web results come sorted, but the barcode hit was added outside that ranking.
    sortByScore(list);
    return list;
}

// Runs in the calling thread and asks the engines one after the other, the second only if needed.
QList<OnlineImageCandidate> ProductImageOnlineService::searchWebImagesNow(const QString& query) const
{
    const QString q = normalizeQuery(query);
    if (q.isEmpty())
        return {};
    // One engine failing leaves the others to answer; its reason is logged.
    const auto logFailure = [](const char* engine, const std::exception& error) {
        kDebug("ProductImageOnlineService").noquote() << QString::fromLatin1(engine) + QStringLiteral(" search error: ") + QString::fromUtf8(error.what());
    };
    QList<OnlineImageCandidate> list;
    try {
        list = searchDuckDuckGoImages(q);
    } catch (const std::exception& error) {
        logFailure("DuckDuckGo", error);
        list.clear();
    }
    // Fewer than six results are too small a choice, so Bing completes them.
    if (list.size() < 6) {
        try {
            for (const OnlineImageCandidate& c : searchBingImages(q))
                if (!containsUrl(list, c.imageUrl))
                    list.append(c);
        } catch (const std::exception& error) {
            logFailure("Bing", error);
        }
    }
    if (list.isEmpty()) {
        // A long query may match nothing as a whole. The last try keeps its first four words of
        // three characters or more; with three or fewer there is nothing worth shortening.
        const QStringList words = wordsOf(q, false);
        if (words.size() > 3) {
            try {
                list.append(searchBingImages(words.mid(0, 4).join(QLatin1Char(' '))));
            } catch (const std::exception& error) {
                logFailure("Bing", error);
            }
        }
    }
    applySmartScoring(list, q);
    sortByScore(list);
    return list;
}

QString ProductImageOnlineService::normalizeQuery(const QString& text)
{
    // Separators become spaces rather than disappearing, so the words stay apart: "lait_demi/1L"
    // becomes "lait demi 1L".
    static const QRegularExpression separators(QStringLiteral(R"([/\\|_#+\-]+)"));
    static const QRegularExpression spaces(QStringLiteral(R"(\s+)"));
    QString q = text;
    q.replace(separators, QStringLiteral(" "));
    q.replace(spaces, QStringLiteral(" "));
    return q.trimmed();
}

// Rates each candidate from its address, source, title and size, replacing any earlier score. The
// points only matter relative to one another, and a score may fall below zero.
void ProductImageOnlineService::applySmartScoring(QList<OnlineImageCandidate>& candidates, const QString& query)
{
    const QStringList words = wordsOf(query, true);
    for (OnlineImageCandidate& c : candidates) {
        const QString title = c.title.toLower();
        const QString url = c.imageUrl.toLower();
        const QString source = c.source.toLower();
        const bool trusted = std::any_of(trustedShops().cbegin(), trustedShops().cend(),
                                         [&](const QString& w) { return source.contains(w) || url.contains(w); });
        double score = trusted ? 90 : 50;
        // Unknown dimensions neither help nor harm.
        if (c.width > 0 && c.height > 0) {
            // Nearly square pictures suit a product tile. 800 x 800 gains 30, 800 x 600 (1.33)
            // gains 15, 800 x 500 (1.6) is left alone and 1200 x 400 (3.0) loses 40.
            const double r = double(c.width) / double(c.height);
            if (r >= 0.85 && r <= 1.25)
                score += 30;
            else if (r >= 0.7 && r <= 1.4)
                score += 15;
            else if (r > 2.0 || r < 0.5)
                score -= 40;
            // Both sides must be within range for the bonus, but one side under 250 is enough for
            // the penalty; 300 x 300 gets neither.
            if (c.width >= 400 && c.width <= 1800 && c.height >= 400 && c.height <= 1800)
                score += 20;
            else if (c.width < 250 || c.height < 250)
                score -= 30;
        }
        for (const QString& word : words)
            if (title.contains(word))
                score += 8;
        // Parts of addresses that suggest a catalogue picture; several of them together still
        // count once.
        static const QStringList hints = {QStringLiteral("white"), QStringLiteral("product"), QStringLiteral("images/i/"),
                                          QStringLiteral("sl1500"), QStringLiteral("700x700")};
        if (std::any_of(hints.cbegin(), hints.cend(), [&](const QString& h) { return url.contains(h); }))
            score += 15;
        if (url.endsWith(QLatin1String(".gif")) || url.endsWith(QLatin1String(".svg")))
            score -= 50;
        c.score = score;
    }
}

void ProductImageOnlineService::sortByScore(QList<OnlineImageCandidate>& candidates)
{
    // Stable, so equal scores keep the order in which the engines gave them.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const OnlineImageCandidate& a, const OnlineImageCandidate& b) { return a.score > b.score; });
}

// Makes a file name from free text: each character outside ASCII letters, digits, "_" and "-"
// becomes "_", so no path separator or dot gets through. "Thé 1/2" gives "Th__1_2".
QString ProductImageOnlineService::fileBaseFor(const QString& baseName)
{
    QString base;
    for (const QChar c : baseName) {
        const bool kept = (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
                          || (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('_') || c == QLatin1Char('-');
        base += kept ? c : QLatin1Char('_');
    }
    base = base.left(30);
    return base.isEmpty() ? QStringLiteral("prod") : base;
}

QString ProductImageOnlineService::extensionFor(const QString& imageUrl)
{
    // Looked for anywhere in the address, since parameters may follow the extension:
    // "photo.png?w=300" gives ".png". Without a known one, ".jpg" is assumed.
    const QString lower = imageUrl.toLower();
    if (lower.contains(QLatin1String(".png")))
        return QStringLiteral(".png");
    if (lower.contains(QLatin1String(".webp")))
        return QStringLiteral(".webp");
    return QStringLiteral(".jpg");
}

// Accepts the bytes only if they decode as a picture, whatever the address claimed.
bool ProductImageOnlineService::isDecodableImage(const QByteArray& bytes, qint64 maxBytes)
{
    if (bytes.isEmpty() || bytes.size() > maxBytes)
        return false;
    // QBuffer needs an array it may modify, hence the copy; it must outlive the reader.
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // In megabytes, and static in Qt 6: it applies to every QImageReader of the process. It also
    // bounds pictures whose header gives no size.
    reader.setAllocationLimit(256);
    // Read from the header without decoding the pixels. 8000 x 5000 is exactly 40 million and
    // passes; one row more is refused.
    const QSize size = reader.size();
    // A header that claims a huge picture is not decoded at all.
    if (size.isValid() && qint64(size.width()) * size.height() > 40LL * 1000 * 1000)
        return false;
    // A full decode, because a valid header can stand before damaged data.
    return !reader.read().isNull();
}
