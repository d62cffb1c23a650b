/*
 * Runs ProductImageOnlineService against a fake web server and checks what it asks for, in which
 * order, and what it leaves on disk. The fixture gives the product database, DuckDuckGo and Bing
 * the same local address, and route() tells them apart by path and answers from fields the tests
 * fill in. A test sets those fields, builds the service from config, waits for the future, then
 * looks at the candidates, the recorded requests or the image folder. Reply fields may change
 * between two calls because they are read at each request, while config is settled before the
 * service that uses it is built.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include "core/services/product_image_online_service.h"
#include "online_image_fake_web.h"

namespace {

QByteArray ddgResults(const QStringList& images)
{
    QJsonArray results;
    for (const QString& image : images)
        results.append(QJsonObject{{"image", image}, {"title", "Photo " + image.section('/', -1)}, {"width", 800}, {"height", 800}});
    return QJsonDocument(QJsonObject{{"results", results}}).toJson();
}

// The m attribute holds JSON whose quotes are written as HTML entities, because plain quotes
// delimit the attribute itself. Addresses go in unescaped, so tests must pass ones without quotes
// or ampersands. An empty list gives a page without any result link.
QByteArray bingPage(const QStringList& images)
{
    QByteArray page = "<html><body>";
    for (const QString& image : images)
        page += "<a class=\"iusc\" m=\"{&quot;murl&quot;:&quot;" + image.toUtf8() + "&quot;,&quot;t&quot;:&quot;B&quot;}\"></a>";
    return page + "</body></html>";
}

class OnlineImageSearchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs without
        // its own folder.
        ASSERT_TRUE(folder.isValid());
        config.openFoodFactsUrl = web.url();
        config.duckDuckGoUrl = web.url();
        config.bingUrl = web.url();
        // The folder is only named here, not created, so a successful save also shows that the
        // service makes it when needed.
        config.imageFolder = folder.filePath(QStringLiteral("product_images"));
        config.timeScale = 0.1;
        web.handler = [this](const FakeWebRequest& r) { return route(r); };
    }

    // Fixed paths are matched before the files map, so an entry in files for "/i.js" or "/" would
    // never be served. An address that matches nothing gets a 404, which tests use for photos that
    // are gone.
    FakeWebReply route(const FakeWebRequest& r)
    {
        if (r.path.startsWith(QLatin1String("/api/v2/product/")))
            return FakeWebReply::of(offStatus, offBody, "application/json");
        // DuckDuckGo hands out a vqd token in its page, and a search has to read it before asking
        // i.js for images.
        if (r.path == QLatin1String("/"))
            return FakeWebReply::of(200, "<script>vqd=\"4-777-1\";</script>");
        if (r.path == QLatin1String("/i.js"))
            return FakeWebReply::of(ddgStatus, ddgResults(ddg), "application/json");
        if (r.path == QLatin1String("/images/search")) {
            // The query is noted before the reply is made, so bingQueries shows each Bing search
            // in order, even one that finds nothing. A query without an entry in bing yields an
            // empty list and so an empty page.
            bingQueries << r.value(QStringLiteral("q"));
            return FakeWebReply::of(200, bingPage(bing.value(r.value(QStringLiteral("q")))));
        }
        // The path carries no query string: a request for "/img/photo.png?w=200" is answered by
        // the entry "/img/photo.png".
        if (files.contains(r.path))
            return files.value(r.path);
        return FakeWebReply::of(404, "missing");
    }

    QStringList urls(const QList<OnlineImageCandidate>& list) const
    {
        QStringList all;
        for (const OnlineImageCandidate& c : list)
            all << c.imageUrl;
        return all;
    }

    // Gives an empty list both when the folder is empty and when it was never created, so "nothing
    // saved" needs no separate case.
    QStringList imagesIn() const { return QDir(config.imageFolder).entryList(QDir::Files); }

    FakeWeb web;
    QTemporaryDir folder;
    ProductImageOnlineService::Config config;
    // With 404 as the start value, the product database knows no product until a test says
    // otherwise.
    int offStatus = 404;
    QByteArray offBody;
    int ddgStatus = 200;
    QStringList ddg;
    QMap<QString, QStringList> bing;
    QStringList bingQueries;
    QMap<QString, FakeWebReply> files;
};

TEST_F(OnlineImageSearchTest, BlankInputsAskNobodyAndFindNothing)
{
    ProductImageOnlineService service(config);
    EXPECT_TRUE(awaitFuture(service.searchImages(QStringLiteral("   "), QStringLiteral("  "))).isEmpty());
    EXPECT_TRUE(awaitFuture(service.searchImages(std::nullopt, QString())).isEmpty());
    EXPECT_FALSE(awaitFuture(service.searchAndDownloadImage(std::nullopt, QStringLiteral(" "))));
    // Punctuation alone counts as blank, just like spaces.
    EXPECT_TRUE(awaitFuture(service.searchWebImages(QStringLiteral("-/-"))).isEmpty());
    EXPECT_TRUE(web.requests.isEmpty());
}

TEST_F(OnlineImageSearchTest, TheBarcodeIsLookedUpFirstByItsDigitsAndTheTypedCodeIsTheWebQuery)
{
    offStatus = 200;
    offBody = R"({"status":1,"product":{"image_front_url":"https://images.off/front.jpg"}})";
    // The second address repeats the database photo, so three addresses in all must come back as
    // two candidates.
    ddg = {"https://a.com/1.jpg", "https://images.off/front.jpg"};
    ProductImageOnlineService service(config);
    const QList<OnlineImageCandidate> found = awaitFuture(service.searchImages(QStringLiteral(" 611-123 456 "), QStringLiteral(" ")));

    ASSERT_FALSE(web.requests.isEmpty());
    // Spaces and the hyphen are dropped for the database path, while the web query keeps the
    // groups as words: " 611-123 456 " gives 611123456 here and "611 123 456" below.
    EXPECT_EQ(web.requests.first().path, QStringLiteral("/api/v2/product/611123456.json"));
    EXPECT_EQ(web.requests.at(1).value(QStringLiteral("q")), QStringLiteral("611 123 456"));
    ASSERT_EQ(found.size(), 2);
    EXPECT_EQ(found.first().imageUrl, QStringLiteral("https://images.off/front.jpg"));
    EXPECT_EQ(found.first().score, 200);
    EXPECT_EQ(found.first().title, QStringLiteral("Open Food Facts (611123456)"));
}

TEST_F(OnlineImageSearchTest, LettersOnlyAndARefusedProductSkipTheDatabaseHit)
{
    ddg = {"https://a.com/1.jpg"};
    ProductImageOnlineService service(config);
    const QList<OnlineImageCandidate> found = awaitFuture(service.searchImages(QStringLiteral("ABC"), QString()));
    EXPECT_FALSE(web.paths().join(',').contains(QLatin1String("/api/")));
    // "ABC" holds no digit, so there is no barcode to look up and the very first request is
    // already the web search.
    EXPECT_EQ(web.requests.first().value(QStringLiteral("q")), QStringLiteral("ABC"));
    EXPECT_EQ(urls(found), QStringList{"https://a.com/1.jpg"});

    // Open Food Facts can answer 200 with status 0 for a product it doesn't have, so the HTTP code
    // alone must not count as a hit.
    offStatus = 200;
    offBody = R"({"status":0})";
    EXPECT_EQ(urls(awaitFuture(service.searchImages(QStringLiteral("123"), QStringLiteral("Lait")))), QStringList{"https://a.com/1.jpg"});
}

TEST_F(OnlineImageSearchTest, BingCompletesAShortDuckDuckGoListWithoutRepeats)
{
    ProductImageOnlineService service(config);
    ddg = {"https://a.com/1.jpg", "https://a.com/2.jpg", "https://a.com/3.jpg", "https://a.com/4.jpg", "https://a.com/5.jpg", "https://a.com/6.jpg"};
    // Six results are enough to leave Bing unasked, and two are not. The exact limit between them
    // is not fixed by this test.
    EXPECT_EQ(awaitFuture(service.searchWebImages(QStringLiteral("Lait"))).size(), 6);
    EXPECT_TRUE(bingQueries.isEmpty());

    ddg = {"https://a.com/1.jpg", "https://a.com/2.jpg"};
    bing[QStringLiteral("Lait")] = {"https://a.com/2.jpg", "https://b.com/9.jpg"};
    const QStringList found = urls(awaitFuture(service.searchWebImages(QStringLiteral("Lait"))));
    EXPECT_EQ(bingQueries, QStringList{"Lait"});
    // Two addresses from DuckDuckGo plus two from Bing, less the shared 2.jpg, make three.
    EXPECT_EQ(found.size(), 3);
    EXPECT_TRUE(found.contains("https://b.com/9.jpg"));
}

TEST_F(OnlineImageSearchTest, NothingFoundRetriesBingWithTheFirstFourLongWordsOnly)
{
    ProductImageOnlineService service(config);
    EXPECT_TRUE(awaitFuture(service.searchWebImages(QStringLiteral("lait demi ecreme bio u"))).isEmpty());
    // The one-letter "u" is dropped and the four words left form the second query.
    EXPECT_EQ(bingQueries, (QStringList{"lait demi ecreme bio u", "lait demi ecreme bio"}));

    bingQueries.clear();
    EXPECT_TRUE(awaitFuture(service.searchWebImages(QStringLiteral("lait demi ecreme u"))).isEmpty());
    // Without "u" only three words remain, and in that case no second query is sent.
    EXPECT_EQ(bingQueries, QStringList{"lait demi ecreme u"});
}

TEST_F(OnlineImageSearchTest, FailingEnginesGiveEmptyResultsNotErrors)
{
    // All three sources now fail in their own way: the database with 404, DuckDuckGo with 500, and
    // Bing with a page that holds no results.
    ddgStatus = 500;
    files[QStringLiteral("/never")] = FakeWebReply();
    ProductImageOnlineService service(config);
    EXPECT_TRUE(awaitFuture(service.searchImages(QStringLiteral("3017620422003"), QStringLiteral("Nutella"))).isEmpty());

    // A silent peer: every request runs into its time limit.
    web.handler = [](const FakeWebRequest&) {
        FakeWebReply r;
        r.silent = true;
        return r;
    };
    EXPECT_TRUE(awaitFuture(service.searchImages(QStringLiteral("3017620422003"), QStringLiteral("Nutella"))).isEmpty());
    EXPECT_FALSE(awaitFuture(service.downloadAndSaveLocally(web.url("/a.png"), QString(), QStringLiteral("x"))));
}

TEST_F(OnlineImageSearchTest, UnderTheTestRunFlagOnlyLoopbackIsContacted)
{
    // Only the image folder is set, so the service keeps its default addresses instead of the fake
    // server's.
    ProductImageOnlineService::Config outside;
    outside.imageFolder = config.imageFolder;
    ProductImageOnlineService service(outside);
    EXPECT_TRUE(awaitFuture(service.searchImages(QStringLiteral("3017620422003"), QStringLiteral("Nutella"))).isEmpty());
    EXPECT_FALSE(awaitFuture(service.downloadAndSaveLocally(QStringLiteral("https://example.com/a.png"), QString(), QStringLiteral("x"))));
}

TEST_F(OnlineImageSearchTest, ADownloadSavesADecodableImageUnderAServiceMadeName)
{
    files[QStringLiteral("/img/photo.png")] = FakeWebReply::of(200, pngBytes(), "image/png");
    ProductImageOnlineService service(config);
    const std::optional<QString> path =
        awaitFuture(service.downloadAndSaveLocally(web.url("/img/photo.png?w=200"), QString(), QStringLiteral("Coca-Cola 1,5L")));
    ASSERT_TRUE(path);
    const QFileInfo info(*path);
    EXPECT_TRUE(info.isAbsolute());
    // Both sides are made canonical because the temporary folder may be reached through a symbolic
    // link, which would make equal folders compare as different.
    EXPECT_EQ(QDir(info.absolutePath()).canonicalPath(), QDir(config.imageFolder).canonicalPath());
    // The space and the comma become underscores and the hyphen stays. What follows the last
    // underscore is left open.
    EXPECT_TRUE(info.fileName().startsWith(QLatin1String("img_Coca-Cola_1_5L_"))) << info.fileName().toStdString();
    // The extension comes from the path alone, without "?w=200".
    EXPECT_TRUE(info.fileName().endsWith(QLatin1String(".png")));
    EXPECT_FALSE(QImage(*path).isNull());
}

TEST_F(OnlineImageSearchTest, PagesAndOversizedBodiesAreNeverSaved)
{
    // The name and the 200 status both suggest a picture, so only the content can give the page
    // away.
    files[QStringLiteral("/page.jpg")] = FakeWebReply::of(200, "<html>not a picture</html>");
    // The 4096 padding bytes alone exceed the limit of 2048, however well the picture compresses.
    files[QStringLiteral("/big.png")] = FakeWebReply::of(200, pngBytes(600, 600) + QByteArray(4096, '\0'), "image/png");
    config.maxImageBytes = 2048;
    ProductImageOnlineService service(config);
    EXPECT_FALSE(awaitFuture(service.downloadAndSaveLocally(web.url("/page.jpg"), QString(), QStringLiteral("a"))));
    EXPECT_FALSE(awaitFuture(service.downloadAndSaveLocally(web.url("/big.png"), QString(), QStringLiteral("b"))));
    EXPECT_TRUE(imagesIn().isEmpty());
}

// The peer announces the whole picture and hangs up half-way: what arrived is a cut file that
// the decoder still shows (a JPEG decoder fills the missing rows with grey).
TEST_F(OnlineImageSearchTest, APictureCutShortByTheNetworkIsNeverSaved)
{
    const QByteArray whole = jpegBytes(320, 320);
    FakeWebReply cut = FakeWebReply::of(200, whole.left(whole.size() / 2), "image/jpeg");
    cut.declaredLength = whole.size();
    files[QStringLiteral("/cut.jpg")] = cut;
    ProductImageOnlineService service(config);
    EXPECT_FALSE(awaitFuture(service.downloadAndSaveLocally(web.url("/cut.jpg"), QString(), QStringLiteral("a"))));
    EXPECT_TRUE(imagesIn().isEmpty());

    // A cut photo leaves the thumbnail to try.
    files[QStringLiteral("/small.png")] = FakeWebReply::of(200, pngBytes(), "image/png");
    const std::optional<QString> path = awaitFuture(service.downloadAndSaveLocally(web.url("/cut.jpg"), web.url("/small.png"), QStringLiteral("b")));
    ASSERT_TRUE(path);
    // The photo is 320 by 320, so a size of 24 by 24 proves that the thumbnail was saved.
    EXPECT_EQ(QImage(*path).size(), QSize(24, 24));
}

TEST_F(OnlineImageSearchTest, TheThumbnailIsTheFallbackOnlyWhenItDiffers)
{
    files[QStringLiteral("/small.png")] = FakeWebReply::of(200, pngBytes(), "image/png");
    ProductImageOnlineService service(config);
    const std::optional<QString> path = awaitFuture(service.downloadAndSaveLocally(web.url("/gone.jpg"), web.url("/small.png"), QString()));
    ASSERT_TRUE(path);
    // The extension follows the first address; the name falls back to "prod".
    EXPECT_TRUE(QFileInfo(*path).fileName().startsWith(QLatin1String("img_prod_")));
    EXPECT_TRUE(path->endsWith(QLatin1String(".jpg")));
    // The file holds PNG data under a .jpg name. Qt can still load it because it also looks at the
    // content.
    EXPECT_FALSE(QImage(*path).isNull());

    web.requests.clear();
    EXPECT_FALSE(awaitFuture(service.downloadAndSaveLocally(web.url("/gone.jpg"), web.url("/gone.jpg"), QStringLiteral("x"))));
    // Trying the same address again as a thumbnail would double this to six.
    EXPECT_EQ(web.requests.size(), 3); // the three strategies, once
}

TEST_F(OnlineImageSearchTest, APageServedInPlaceOfThePhotoFallsBackToTheThumbnail)
{
    files[QStringLiteral("/full.jpg")] = FakeWebReply::of(200, "<html>Acces refuse</html>");
    files[QStringLiteral("/small.png")] = FakeWebReply::of(200, pngBytes(), "image/png");
    ProductImageOnlineService service(config);
    const std::optional<QString> path = awaitFuture(service.downloadAndSaveLocally(web.url("/full.jpg"), web.url("/small.png"), QStringLiteral("x")));
    ASSERT_TRUE(path);
    EXPECT_FALSE(QImage(*path).isNull());
    EXPECT_TRUE(web.paths().contains(QStringLiteral("/small.png")));
    // One file means the refused page left nothing behind.
    EXPECT_EQ(imagesIn().size(), 1);
}

TEST_F(OnlineImageSearchTest, BadAddressesAndAnUnwritableFolderGiveNoPath)
{
    ProductImageOnlineService service(config);
    // The address has no scheme or host, so it is turned down before any request goes out.
    EXPECT_FALSE(awaitFuture(service.downloadAndSaveLocally(QStringLiteral("images/photo.jpg"), QString(), QStringLiteral("x"))));
    EXPECT_TRUE(web.requests.isEmpty());

    files[QStringLiteral("/a.png")] = FakeWebReply::of(200, pngBytes(), "image/png");
    // A plain file stands where a parent folder is needed, so creating the folder fails even for
    // root, whom permissions would not stop.
    QFile blocker(folder.filePath(QStringLiteral("blocker")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    config.imageFolder = folder.filePath(QStringLiteral("blocker/product_images"));
    ProductImageOnlineService blocked(config);
    EXPECT_FALSE(awaitFuture(blocked.downloadAndSaveLocally(web.url("/a.png"), QString(), QStringLiteral("x"))));
}

TEST_F(OnlineImageSearchTest, TheUnattendedFillDownloadsTheBestCandidateNamedAfterTheBarcode)
{
    // The search result points back at the fake server, so the download that follows can be
    // answered as well.
    ddg = {web.url("/best.png")};
    files[QStringLiteral("/best.png")] = FakeWebReply::of(200, pngBytes(), "image/png");
    ProductImageOnlineService service(config);
    const std::optional<QString> path = awaitFuture(service.searchAndDownloadImage(QStringLiteral(" 6111234567890 "), QStringLiteral("Lait")));
    ASSERT_TRUE(path);
    // The trimmed barcode is used for the name, in preference to "Lait".
    EXPECT_TRUE(QFileInfo(*path).fileName().startsWith(QLatin1String("img_6111234567890_")));
}

} // namespace
