/*
 * Pins down how found product images are scored, sorted, named and parsed, using the service's
 * static functions on fixed input with no network. Ranking works on a list in place: scoring fills
 * each candidate's score and sorting then orders by it. The parsing tests feed in short answers of
 * the product database and the two searches, and mark where a bad element costs the whole answer
 * and where just itself.
 */
#include <gtest/gtest.h>

#include "core/services/product_image_online_service.h"

namespace {

using Service = ProductImageOnlineService;

// The thumbnail is the image itself, and the score is left for the scoring to fill in.
OnlineImageCandidate hit(const QString& url, const QString& source, const QString& title, int width, int height)
{
    OnlineImageCandidate c;
    c.imageUrl = url;
    c.thumbnailUrl = url;
    c.source = source;
    c.title = title;
    c.width = width;
    c.height = height;
    return c;
}

struct ScoreCase {
    const char* what;
    OnlineImageCandidate candidate;
    QString query;
    double expected;
};

TEST(OnlineImageRanking, ScoresFollowTheShopShapeTitleAndHintRules)
{
    // Expected values are sums from a base of 50. The last one, 203, adds up as 50, 40 for the
    // shop, 30 for the square shape, 20 for the size, 15 for the hint and 8 for each of six title
    // words. A 400x100 image loses 70 for being wide and short and ends at -20, so scores are not
    // cut off at zero.
    const QList<ScoreCase> cases = {
        {"worked example", hit("https://m.media-amazon.com/images/I/x._SL1500_.jpg", "amazon.fr", QString::fromUtf8("Lait demi-écrémé 1L"), 1000, 1000),
         "lait demi ecreme", 171},
        {"no size, untrusted", hit("https://cdn.example.com/a.jpg", "example.com", "", 0, 0), "x", 50},
        {"wide and short", hit("https://cdn.example.com/a.jpg", "example.com", "", 400, 100), "x", 50 - 40 - 30},
        {"small square", hit("https://cdn.example.com/a.jpg", "example.com", "", 300, 300), "x", 80},
        {"near square band", hit("https://cdn.example.com/a.jpg", "example.com", "", 800, 600), "x", 50 + 15 + 20},
        {"between bands", hit("https://cdn.example.com/a.jpg", "example.com", "", 1500, 1000), "x", 50 + 20},
        {"only width known", hit("https://cdn.example.com/a.jpg", "example.com", "", 500, 0), "x", 50},
        {"trusted vector", hit("https://www.jumia.ma/logo.svg", "", "", 0, 0), "x", 40},
        {"animated", hit("https://cdn.example.com/a.GIF", "", "", 0, 0), "x", 0},
        {"hint counted once", hit("https://x.com/white-product-700x700.jpg", "", "", 0, 0), "x", 65},
        {"repeated query word counts twice", hit("https://x.com/a.jpg", "", "Lait frais", 0, 0), "lait lait ok", 66},
        {"short words ignored", hit("https://x.com/a.jpg", "", "un de la", 0, 0), "un de la", 50},
        {"above the barcode hit",
         hit("https://www.amazon.fr/product.jpg", "amazon", "alpha bravo charlie delta echo foxtrot", 1000, 1000),
         "alpha bravo charlie delta echo foxtrot", 203},
    };
    for (const ScoreCase& c : cases) {
        // Each candidate is scored in a list of its own, so no case can affect another.
        QList<OnlineImageCandidate> list{c.candidate};
        Service::applySmartScoring(list, c.query);
        EXPECT_DOUBLE_EQ(list.first().score, c.expected) << c.what;
    }
}

TEST(OnlineImageRanking, SortingIsBestFirstAndKeepsTiesInFoundOrder)
{
    QList<OnlineImageCandidate> list{hit("a", "", "", 0, 0), hit("b", "", "", 0, 0), hit("c", "", "", 0, 0)};
    // The two tens are the point here: b with 30 moves to the front, and a must stay before c,
    // which an unstable sort would not guarantee.
    list[0].score = 10;
    list[1].score = 30;
    list[2].score = 10;
    Service::sortByScore(list);
    EXPECT_EQ(list.at(0).imageUrl, QStringLiteral("b"));
    EXPECT_EQ(list.at(1).imageUrl, QStringLiteral("a"));
    EXPECT_EQ(list.at(2).imageUrl, QStringLiteral("c"));
}

TEST(OnlineImageRanking, QueriesAreNormalisedAndFileNamesMadeSafe)
{
    // A run of separators becomes one space and the ends are trimmed, so a query made of
    // separators alone ends up empty. Case is kept.
    const QList<std::pair<QString, QString>> queries = {
        {"Coca-Cola 33cl / x6", "Coca Cola 33cl x6"},
        {"-/-", ""},
        {"  a__b##c\\d|e+f\t g ", "a b c d e f g"},
        {"611-123 456", "611 123 456"},
    };
    for (const auto& [in, out] : queries)
        EXPECT_EQ(Service::normalizeQuery(in), out) << in.toStdString();

    // Here each replaced character gives its own underscore: the six in "../../" become six, so no
    // path separator is left. The hyphen stays, the result is cut to 30 characters, and an empty
    // input falls back to "prod".
    const QList<std::pair<QString, QString>> bases = {
        {"Coca-Cola 1,5L", "Coca-Cola_1_5L"},
        {QString::fromUtf8("Crème"), "Cr_me"},
        {"", "prod"},
        {QString(40, QLatin1Char('a')), QString(30, QLatin1Char('a'))},
        {"../../etc/passwd", "______etc_passwd"},
    };
    for (const auto& [in, out] : bases)
        EXPECT_EQ(Service::fileBaseFor(in), out) << in.toStdString();

    // The query string is ignored and the case lowered. A gif address gets .jpg, the fallback.
    EXPECT_EQ(Service::extensionFor("https://x.com/image.PNG?w=200"), ".png");
    EXPECT_EQ(Service::extensionFor("https://x.com/a.webp"), ".webp");
    EXPECT_EQ(Service::extensionFor("https://x.com/a.gif"), ".jpg");
}

TEST(OnlineImageParsing, TheProductDatabaseAnswerGivesTheFrontPhotoOnly)
{
    EXPECT_EQ(Service::parseOpenFoodFacts(R"({"status":1,"product":{"image_front_url":"https://img/front.jpg","image_url":"https://img/x.jpg"}})"),
              QStringLiteral("https://img/front.jpg"));
    // A front photo that is missing or null lets the general image take its place.
    EXPECT_EQ(Service::parseOpenFoodFacts(R"({"status":1,"product":{"image_url":"https://img/x.jpg"}})"), QStringLiteral("https://img/x.jpg"));
    EXPECT_EQ(Service::parseOpenFoodFacts(R"({"status":1,"product":{"image_front_url":null,"image_url":"https://img/x.jpg"}})"),
              QStringLiteral("https://img/x.jpg"));
    // An empty string is not the same as null: it counts as a front photo given, so there is no
    // fallback and no result.
    EXPECT_FALSE(Service::parseOpenFoodFacts(R"({"status":1,"product":{"image_front_url":"","image_url":"https://img/x.jpg"}})"));
    EXPECT_FALSE(Service::parseOpenFoodFacts(R"({"status":0,"product":{"image_front_url":"https://img/front.jpg"}})"));
    EXPECT_FALSE(Service::parseOpenFoodFacts(R"({"status":1,"product":"none"})"));
    EXPECT_FALSE(Service::parseOpenFoodFacts("<html>"));
}

TEST(OnlineImageParsing, TheSearchTokenIsFoundQuotedOrNot)
{
    // The token ends at the ampersand here and at the closing quote below. When there is none the
    // result is an empty string.
    EXPECT_EQ(Service::duckDuckGoToken("...vqd=4-1234567890-99&..."), QStringLiteral("4-1234567890-99"));
    EXPECT_EQ(Service::duckDuckGoToken(R"(<script>vqd="4-555-1";</script>)"), QStringLiteral("4-555-1"));
    EXPECT_EQ(Service::duckDuckGoToken("no token here"), QString());
}

TEST(OnlineImageParsing, OneBadDuckDuckGoElementDiscardsTheWholeAnswer)
{
    // The ftp entry is dropped without harm to its neighbours, so three elements give two results.
    // The height 600.7 is cut to 600, and the last entry takes its thumbnail from its image and
    // its source from the image's host.
    const auto good = Service::parseDuckDuckGoResults(
        R"({"results":[{"image":"https://a.com/1.jpg","thumbnail":"https://t.com/1.jpg","title":"Un","source":"Bing","width":800,"height":600.7},
                       {"image":"ftp://a.com/2.jpg"},
                       {"image":"http://b.com/3.jpg"}]})");
    ASSERT_TRUE(good);
    ASSERT_EQ(good->size(), 2);
    EXPECT_EQ(good->at(0).thumbnailUrl, QStringLiteral("https://t.com/1.jpg"));
    EXPECT_EQ(good->at(0).width, 800);
    EXPECT_EQ(good->at(0).height, 600);
    EXPECT_EQ(good->at(1).thumbnailUrl, QStringLiteral("http://b.com/3.jpg"));
    EXPECT_EQ(good->at(1).source, QStringLiteral("b.com"));
    EXPECT_EQ(good->at(1).title, QString());

    // A width sent as text is a type error, and it also discards the valid first element.
    EXPECT_FALSE(Service::parseDuckDuckGoResults(R"({"results":[{"image":"https://a.com/1.jpg"},{"image":"https://a.com/2.jpg","width":"800"}]})"));
    EXPECT_FALSE(Service::parseDuckDuckGoResults("not json"));
    // An object without results is a valid answer with nothing found, unlike the two failures
    // above, which hold no list at all.
    EXPECT_TRUE(Service::parseDuckDuckGoResults(R"({"other":1})")->isEmpty());
}

TEST(OnlineImageParsing, BingElementsAreReadOneByOne)
{
    // Each m attribute holds JSON with its quotes escaped for HTML. Of the five elements, the
    // numeric murl, the numeric title and the broken JSON each lose just their own element, and
    // the first and fourth remain.
    const QByteArray page = R"(<div><a class="iusc" m="{&quot;murl&quot;:&quot;https://shop.com/a.jpg&quot;,&quot;turl&quot;:&quot;https://tse.mm/th?id=1&quot;,&quot;t&quot;:&quot;Titre A&quot;,&quot;purl&quot;:&quot;https://www.jumia.ma/p/a&quot;}">
<a m="{&quot;murl&quot;:12}"> <a m="{&quot;murl&quot;:&quot;https://cdn.com/b.png&quot;,&quot;t&quot;:5}">
<a m="{&quot;murl&quot;:&quot;https://cdn.com/c.png&quot;}"> <a m="{broken json}"></div>)";
    const QList<OnlineImageCandidate> found = Service::parseBingPage(page);
    ASSERT_EQ(found.size(), 2);
    EXPECT_EQ(found.at(0).imageUrl, QStringLiteral("https://shop.com/a.jpg"));
    EXPECT_EQ(found.at(0).thumbnailUrl, QStringLiteral("https://tse.mm/th?id=1"));
    EXPECT_EQ(found.at(0).title, QStringLiteral("Titre A"));
    // The source is the host of the page address, purl, when there is one; the second result has
    // none and uses its image's host.
    EXPECT_EQ(found.at(0).source, QStringLiteral("www.jumia.ma"));
    EXPECT_EQ(found.at(1).imageUrl, QStringLiteral("https://cdn.com/c.png"));
    EXPECT_EQ(found.at(1).thumbnailUrl, found.at(1).imageUrl);
    EXPECT_EQ(found.at(1).source, QStringLiteral("cdn.com"));
}

} // namespace
