// The three outside sources: the product database by barcode and the two image searches.

#include "core/services/product_image_online_service.h"

#include <stdexcept>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QUrlQuery>

#include "core/services/product_image_online_service_http.h"

namespace {

// Encodes the separators too, so a product name cannot break up the query: "a & b" becomes
// a%20%26%20b.
QString encoded(const QString& text)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

// Joins the parts as they are, so the caller must encode values that need it. Trailing slashes of
// the base are dropped because each path brings its own. Text that strict parsing rejects gives an
// invalid QUrl, which OnlineImageHttp::get refuses without sending anything.
QUrl addressOf(const QString& base, const QString& path, const QList<QPair<QString, QString>>& query)
{
    QString text = base;
    while (text.endsWith(QLatin1Char('/')))
        text.chop(1);
    text += path;
    QStringList pairs;
    for (const auto& [key, value] : query)
        pairs << key + QLatin1Char('=') + value;
    if (!pairs.isEmpty())
        text += QLatin1Char('?') + pairs.join(QLatin1Char('&'));
    return QUrl(text, QUrl::StrictMode);
}

// A missing key and a null value read alike.
bool present(const QJsonValue& value)
{
    return !value.isUndefined() && !value.isNull();
}

// The text of an optional field; throws when it holds another kind.
QString optionalText(const QJsonObject& object, const QString& key, const QString& fallback)
{
    const QJsonValue value = object.value(key);
    if (!present(value))
        return fallback;
    if (!value.isString())
        throw std::runtime_error("champ de type inattendu");
    return value.toString();
}

// A missing or null number gives 0, the same as an unknown size; a fraction is cut, so 640.9 gives
// 640. Any other kind throws, and the calling parser decides how much to discard.
int optionalInt(const QJsonObject& object, const QString& key)
{
    const QJsonValue value = object.value(key);
    if (!present(value))
        return 0;
    if (!value.isDouble())
        throw std::runtime_error("champ de type inattendu");
    return int(value.toDouble());
}

} // namespace

// Needs a numeric status of 1 (the text "1" is refused) and a product object; anything else,
// broken JSON included, gives none.
std::optional<QString> ProductImageOnlineService::parseOpenFoodFacts(const QByteArray& json)
{
    const QJsonDocument document = QJsonDocument::fromJson(json);
    if (!document.isObject())
        return std::nullopt;
    const QJsonObject root = document.object();
    if (!root.value(QStringLiteral("status")).isDouble() || root.value(QStringLiteral("status")).toDouble() != 1
        || !root.value(QStringLiteral("product")).isObject())
        return std::nullopt;
    const QJsonObject product = root.value(QStringLiteral("product")).toObject();
    QJsonValue image = product.value(QStringLiteral("image_front_url"));
    // The general picture is used only when the front one is missing or null. A front address that
    // is empty or not text gives none, without trying the other.
    if (!present(image))
        image = product.value(QStringLiteral("image_url"));
    if (!image.isString() || image.toString().isEmpty())
        return std::nullopt;
    return image.toString();
}

QString ProductImageOnlineService::duckDuckGoToken(const QByteArray& page)
{
    // The token appears either bare, as in vqd=4-12, or quoted, as in vqd="4-12". Each form has
    // its own capture group, so the group that did not take part is empty and the other is
    // returned.
    static const QRegularExpression pattern(QStringLiteral(R"re(vqd=([0-9-]+)|vqd="([0-9-]+)")re"));
    const QRegularExpressionMatch match = pattern.match(QString::fromUtf8(page));
    if (!match.hasMatch())
        return {};
    return match.captured(1).isEmpty() ? match.captured(2) : match.captured(1);
}

// Keeps two outcomes apart: none means an unreadable answer, which searchDuckDuckGoImages turns
// into an exception, while an empty list means a readable answer without usable hits, including
// one with no results array.
std::optional<QList<OnlineImageCandidate>> ProductImageOnlineService::parseDuckDuckGoResults(const QByteArray& json)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    QList<OnlineImageCandidate> found;
    const QJsonValue results = document.object().value(QStringLiteral("results"));
    if (!results.isArray())
        return found;
    try {
        for (const QJsonValue& element : results.toArray()) {
            const QJsonObject item = element.toObject();
            const QJsonValue image = item.value(QStringLiteral("image"));
            // An element that is not an object reads as an empty one and is skipped here, as is an
            // image of the wrong type; only the optional fields below can throw. The prefix test
            // covers https as well, and the full address rule is applied when the picture is
            // requested.
            if (!image.isString() || !image.toString().startsWith(QLatin1String("http")))
                continue;
            OnlineImageCandidate c;
            c.imageUrl = image.toString();
            // The fallbacks stand in for a missing or null field only; an empty text in the answer
            // is kept as it is.
            c.thumbnailUrl = optionalText(item, QStringLiteral("thumbnail"), c.imageUrl);
            c.title = optionalText(item, QStringLiteral("title"), QString());
            c.source = optionalText(item, QStringLiteral("source"), QUrl(c.imageUrl).host());
            c.width = optionalInt(item, QStringLiteral("width"));
            c.height = optionalInt(item, QStringLiteral("height"));
            found.append(c);
        }
    } catch (const std::runtime_error&) {
        // One bad element discards the whole answer.
        return std::nullopt;
    }
    return found;
}

QList<OnlineImageCandidate> ProductImageOnlineService::parseBingPage(const QByteArray& html)
{
    // Each hit sits in an m="{...}" attribute as JSON whose own quotes are written &quot;, so the
    // next real quote ends the attribute. Turning them back gives text the JSON parser can read:
    // {&quot;t&quot;:&quot;x&quot;} becomes {"t":"x"}.
    static const QRegularExpression pattern(QStringLiteral(R"re(m="(\{[^"]+\})")re"));
    QList<OnlineImageCandidate> found;
    QRegularExpressionMatchIterator it = pattern.globalMatch(QString::fromUtf8(html));
    while (it.hasNext()) {
        QString capture = it.next().captured(1);
        capture.replace(QStringLiteral("&quot;"), QStringLiteral("\""));
        const QJsonDocument document = QJsonDocument::fromJson(capture.toUtf8());
        if (!document.isObject())
            continue;
        const QJsonObject item = document.object();
        const QJsonValue murl = item.value(QStringLiteral("murl"));
        if (!murl.isString() || !murl.toString().startsWith(QLatin1String("http")))
            continue;
        // The try block is inside the loop, unlike in parseDuckDuckGoResults, so an exception
        // costs one hit and not the list.
        try {
            OnlineImageCandidate c;
            c.imageUrl = murl.toString();
            c.thumbnailUrl = optionalText(item, QStringLiteral("turl"), c.imageUrl);
            c.title = optionalText(item, QStringLiteral("t"), QString());
            const QString pageHost = QUrl(optionalText(item, QStringLiteral("purl"), QString())).host();
            const QString imageHost = QUrl(c.imageUrl).host();
            // Prefers the host of the page showing the picture, then the picture's own host. Width
            // and height are not read from this source and stay 0.
            c.source = !pageHost.isEmpty() ? pageHost : !imageHost.isEmpty() ? imageHost : QStringLiteral("Web");
            found.append(c);
        } catch (const std::runtime_error&) {
            // A bad element is skipped; the others stay.
        }
    }
    return found;
}

// The code goes into the path unencoded, so the caller must pass digits only. A time-out, a status
// other than 200 and an unknown product all give none; unlike the two web searches, this never
// throws for a failed request.
std::optional<QString> ProductImageOnlineService::fetchFromOpenFoodFacts(const QString& digits) const
{
    OnlineImageHttp::Limits limits;
    limits.totalMs = ms(5000);
    limits.maxBytes = _config.maxPageBytes;
    limits.maxRedirects = _config.maxRedirects;
    const OnlineImageHttp::Result answer =
        OnlineImageHttp::get(addressOf(_config.openFoodFactsUrl, QStringLiteral("/api/v2/product/") + digits + QStringLiteral(".json"), {}),
                             {}, limits);
    if (answer.failed() || answer.status != 200)
        return std::nullopt;
    return parseOpenFoodFacts(answer.body);
}

// Takes two requests in a fixed order: the search page supplies a token, and the result request
// must carry it along with the same query. With the normal limits they may take 6 and 7 seconds,
// so up to 13 in all. A failed request or unreadable results throw, while a missing token or a
// status other than 200 gives an empty list.
QList<OnlineImageCandidate> ProductImageOnlineService::searchDuckDuckGoImages(const QString& query) const
{
    OnlineImageHttp::Limits limits;
    limits.maxBytes = _config.maxPageBytes;
    limits.maxRedirects = _config.maxRedirects;
    limits.totalMs = ms(6000);
    const OnlineImageHttp::Result home = OnlineImageHttp::get(
        addressOf(_config.duckDuckGoUrl, QStringLiteral("/"),
                  {{QStringLiteral("q"), encoded(query)}, {QStringLiteral("iax"), QStringLiteral("images")}, {QStringLiteral("ia"), QStringLiteral("images")}}),
        OnlineImageHttp::browserHeaders(), limits);
    if (home.failed())
        throw std::runtime_error(home.error.toStdString());
    // The status of this first answer is not looked at; what counts is whether its body holds a
    // token.
    const QString token = duckDuckGoToken(home.body);
    if (token.isEmpty())
        return {};

    OnlineImageHttp::Headers headers = OnlineImageHttp::browserHeaders();
    // Index 1 is the Accept entry of browserHeaders(); the result request asks for JSON instead of
    // a page.
    headers[1].second = "application/json, text/javascript, */*; q=0.01";
    // Names the search site's root without the query.
    headers.append({"Referer", addressOf(_config.duckDuckGoUrl, QStringLiteral("/"), {}).toEncoded()});
    limits.totalMs = ms(7000);
    const OnlineImageHttp::Result results = OnlineImageHttp::get(
        addressOf(_config.duckDuckGoUrl, QStringLiteral("/i.js"),
                  {{QStringLiteral("l"), QStringLiteral("wt-wt")}, {QStringLiteral("o"), QStringLiteral("json")}, {QStringLiteral("q"), encoded(query)},
                   {QStringLiteral("vqd"), token}, {QStringLiteral("f"), QStringLiteral(",,,")}, {QStringLiteral("p"), QStringLiteral("1")}}),
        headers, limits);
    if (results.failed())
        throw std::runtime_error(results.error.toStdString());
    if (results.status != 200)
        return {};
    const std::optional<QList<OnlineImageCandidate>> parsed = parseDuckDuckGoResults(results.body);
    // Thrown so that the caller can tell a broken answer from a search without hits.
    if (!parsed)
        throw std::runtime_error("réponse illisible");
    return *parsed;
}

// Needs a single request, since the hits are embedded in the result page itself. Time-outs,
// refused addresses, oversized pages and network failures throw.
QList<OnlineImageCandidate> ProductImageOnlineService::searchBingImages(const QString& query) const
{
    OnlineImageHttp::Limits limits;
    limits.totalMs = ms(7000);
    limits.maxBytes = _config.maxPageBytes;
    limits.maxRedirects = _config.maxRedirects;
    const OnlineImageHttp::Result page = OnlineImageHttp::get(
        addressOf(_config.bingUrl, QStringLiteral("/images/search"),
                  {{QStringLiteral("q"), encoded(query)}, {QStringLiteral("form"), QStringLiteral("HDRSC2")}, {QStringLiteral("first"), QStringLiteral("1")}}),
        OnlineImageHttp::browserHeaders(), limits);
    if (page.failed())
        throw std::runtime_error(page.error.toStdString());
    // The server did answer, so this counts as no hits and not as a failure.
    if (page.status != 200)
        return {};
    return parseBingPage(page.body);
}
