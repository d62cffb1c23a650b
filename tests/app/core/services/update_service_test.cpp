/*
 * Runs UpdateService from end to end against a local HTTP server, with a signing key made for the
 * test: a check fetches the manifest and its signature, a download verifies the package, and a
 * restart hands it to a shell installer. The base fixture serves signed releases and records exit
 * codes, so the test process survives an exit request. The install fixture adds a small installed
 * program that writes its release name to a marker file when started. The running version is
 * static state shared by all services, so it is set afresh for each test. The usual order is
 * makeService, serve a release, check, download, then restart.
 */
#include <gtest/gtest.h>

#include "test_support.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

#include "core/platform/platform_channels.h"
#include "core/platform/preference_store.h"
#include "core/services/update_service.h"
#include "core/services/update_signature.h"
#include "update_service_test_server.h"
#include "update_test_signing_key.h"
#include "utils/json_text.h"

namespace {

// Random bytes hardly compress, so an archive made from them keeps about their size, which the
// package size limits need. The upper bound of bounded(256) is excluded, giving 0 to 255.
QByteArray randomBytes(qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = char(QRandomGenerator::global()->bounded(256));
    return bytes;
}

QString sha256Of(const QByteArray& bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

// A file that can't be opened reads as empty. That lets a wait compare the marker's content before
// the started program has created it, but a missing file and an empty one look the same here.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Missing parent folders are created first. A failed assertion ends only this helper, not the
// calling test, so callers notice it through later checks.
void writeExecutable(const QString& path, const QByteArray& content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
    file.close();
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

// Turns a future into its value while events keep being handled, since the service and the test
// server share the test's thread. After the deadline a default value comes back, such as false or
// an empty optional.
template <typename T>
T waitFor(const QFuture<T>& future, int timeout = 10000)
{
    // GoogleTest's fatal assertions need a function that returns void. Within this lambda such an
    // assertion leaves the lambda alone, and the function below can still return its T.
    [&]() { KAVRI_WAIT_TRUE(future.isFinished(), timeout); }();
    // Past the deadline the failure is reported, not waited for.
    if constexpr (!std::is_void_v<T>)
        return future.isFinished() ? future.result() : T();
}

class UpdateServiceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        channels.registerAppDefaults();
        // These two are static, and init can raise them, so without this reset a test would start
        // from whatever the one before it left.
        UpdateService::currentVersion = QStringLiteral("2.3.0");
        UpdateService::currentBuildNumber = 40;
        // The service puts its private download folders in here, so an empty folder later proves
        // that a refused package left nothing behind.
        QDir().mkpath(folder.path() + QStringLiteral("/tmp"));
    }

    // The service is told of a test run, which keeps scheduled checks off, and every path points
    // into the temporary folder. Tests change single fields of the returned copy before building
    // their service.
    UpdateServiceConfig config()
    {
        UpdateServiceConfig result;
        result.testRun = true;
        result.temporaryDirectory = folder.path() + QStringLiteral("/tmp");
        result.executablePath = folder.path() + QStringLiteral("/install/kavri_pos");
        result.checkTimeoutMilliseconds = 2000;
        // The exit request becomes an entry in a list. The function holds a pointer to the
        // fixture, so a service must not outlive it; tests keep theirs as a local.
        result.exitProcess = [this](int code) { exitCodes << code; };
        result.publicKey = releaseKey.publicKey();
        return result;
    }

    // The manifest with its detached signature beside it.
    void serveManifest(const QVariantMap& manifest, const QString& path = QStringLiteral("/feed/version.json"))
    {
        // The manifest is turned into bytes once, and these same bytes are both signed and served.
        // Writing it twice would risk a signature for a different text.
        serveSignedBody(JsonText::write(manifest), path);
    }
    void serveSignedBody(const QByteArray& body, const QString& path = QStringLiteral("/feed/version.json"))
    {
        server.routes[path] = TestHttpResponse::make(200, "application/json", body);
        // The signature lies at the manifest's address with .sig added and travels as base64 text.
        // A test that changes the body afterwards must go through here again, unless a mismatch is
        // what it wants.
        server.routes[path + QStringLiteral(".sig")] = TestHttpResponse::make(200, "text/plain", releaseKey.sign(body).toBase64());
    }

    QString packageSignature(const QString& digest) const
    {
        // The signature covers a message built from the digest, not the package bytes, so it can
        // be judged before anything is downloaded.
        return QString::fromLatin1(releaseKey.sign(UpdateSignature::packageMessage(digest)).toBase64());
    }

    // A manifest of release 2.4.0 whose Linux package is served at /pkg/<name>.
    void serveRelease(const QByteArray& package, const QString& digest, const QString& name = QStringLiteral("kavri.tar.gz"),
                      bool declareLength = true)
    {
        QVariantMap linuxEntry{{QStringLiteral("url"), server.url(QStringLiteral("/pkg/") + name)}};
        // A null digest leaves out both digest and signature. The digest is otherwise passed on as
        // written, so a test can hand in one with spaces, capitals or the hash of other bytes and
        // still get a matching signature.
        if (!digest.isNull()) {
            linuxEntry.insert(QStringLiteral("sha256"), digest);
            linuxEntry.insert(QStringLiteral("signature"), packageSignature(digest));
        }
        serveManifest({{QStringLiteral("version"), QStringLiteral("2.4.0")},
                       {QStringLiteral("buildNumber"), 50},
                       {QStringLiteral("platforms"), QVariantMap{{QStringLiteral("linux"), linuxEntry}}}});
        // The route is replaced as a whole, so flags such as endless must be set after this call;
        // set before it, they would be lost.
        TestHttpResponse response = TestHttpResponse::make(200, "application/gzip", package);
        response.declareLength = declareLength;
        server.routes[QStringLiteral("/pkg/") + name] = response;
    }

    // The address is stored before init, because init is what reads it. A test that wants other
    // settings or an early request must prepare them before calling this.
    std::unique_ptr<UpdateService> makeService(const UpdateServiceConfig& configuration)
    {
        preferences.setString(QStringLiteral("pos_update_server_url"), server.url(QStringLiteral("/feed/")));
        auto service = std::make_unique<UpdateService>(channels, preferences, configuration);
        waitFor(service->init());
        // Init may have raised the version from the package's own information, so it is put back
        // to 2.3.0 build 40, on which the comparisons in the tests rest.
        UpdateService::currentVersion = QStringLiteral("2.3.0");
        UpdateService::currentBuildNumber = 40;
        return service;
    }

    std::unique_ptr<UpdateService> makeService() { return makeService(config()); }

    TestSigningKey releaseKey;
    QTemporaryDir folder;
    PlatformChannels channels;
    // Built from channels, so it has to stay declared below it: members are initialised in the
    // order of their declaration.
    PreferenceStore preferences{channels};
    TestHttpServer server;
    QList<int> exitCodes;
};

// The version decides first and the build only breaks a tie. Against 2.3.0 build 40, build 41 of
// 2.3.0 is an update and so is 2.10.0 build 1, while 2.2.9 build 99 is not.
TEST_F(UpdateServiceTest, CheckComparesVersionAndBuild)
{
    auto service = makeService();
    const struct {
        const char* version;
        int build;
        bool update;
    } rows[] = {{"2.3.0", 41, true}, {"2.3.0", 40, false}, {"2.10.0", 1, true}, {"2.2.9", 99, false}};
    for (const auto& row : rows) {
        serveManifest({{QStringLiteral("version"), row.version}, {QStringLiteral("buildNumber"), row.build}});
        const std::optional<UpdateInfo> found = waitFor(service->checkForUpdates());
        EXPECT_EQ(found.has_value(), row.update) << row.version << " " << row.build;
        EXPECT_EQ(service->hasUpdate(), row.update);
        EXPECT_FALSE(service->isChecking());
        const QString expected = row.update ? QStringLiteral("Mise à jour v%1 disponible !").arg(row.version)
                                            : QStringLiteral("Votre application est à jour (v2.3.0).");
        EXPECT_EQ(service->statusMessage(), std::optional<QString>(expected));
    }
    // One check makes two requests, the manifest and then its signature, so four rows give eight
    // entries in this order.
    QStringList expected;
    for (int i = 0; i < 4; ++i)
        expected << QStringLiteral("/feed/version.json") << QStringLiteral("/feed/version.json.sig");
    EXPECT_EQ(server.requests, expected);
}

TEST_F(UpdateServiceTest, FailedChecksKeepTheLastResult)
{
    auto service = makeService();
    // No build number is given, so it defaults to 1; the higher version makes it an update all the
    // same.
    serveManifest({{QStringLiteral("version"), QStringLiteral("3.0.0")}});
    ASSERT_TRUE(waitFor(service->checkForUpdates()));

    server.routes[QStringLiteral("/feed/version.json")] = TestHttpResponse::make(503, "text/plain", "busy");
    // The failed check hands back the release found earlier, not an empty result, so a short
    // outage doesn't withdraw an update already announced.
    EXPECT_TRUE(waitFor(service->checkForUpdates()));
    EXPECT_EQ(service->statusMessage(), std::optional<QString>("Impossible de joindre le serveur de mise à jour (503)."));

    // The body is properly signed, so the signature passes and it is the changelog of the wrong
    // kind that stops the reading.
    serveSignedBody(R"({"changelog": "x"})");
    EXPECT_TRUE(waitFor(service->checkForUpdates()));
    EXPECT_TRUE(service->statusMessage()->startsWith(QStringLiteral("Erreur lors de la vérification : ")));

    serveSignedBody("[1, 2]");
    // With true the check fails quietly: the status stays at the text set when the check began,
    // and no error replaces it. The body is signed too, but it is a list where an object is
    // expected.
    waitFor(service->checkForUpdates(true));
    EXPECT_EQ(service->statusMessage(), std::optional<QString>("Vérification des mises à jour..."));
    EXPECT_EQ(service->latestUpdate()->version, QStringLiteral("3.0.0"));
}

// A manifest is a small document: one past 1 MiB is cut off as it arrives, however it is sent,
// and reported as a bad manifest; the release found before stays.
TEST_F(UpdateServiceTest, AManifestPastOneMebibyteIsCutOff)
{
    auto service = makeService();
    const QString manifestPath = QStringLiteral("/feed/version.json");
    // Builds a signed manifest of an exact size. The size with an empty title is measured first
    // and the rest is filled with letters of one byte each: if the bare text took 40 bytes, a size
    // of 1000 would need 960 of them.
    const auto serveManifestOfSize = [&](qsizetype size, const QString& version) {
        QVariantMap manifest{{QStringLiteral("version"), version}, {QStringLiteral("title"), QString()}};
        const qsizetype bare = JsonText::write(manifest).size();
        manifest.insert(QStringLiteral("title"), QString(size - bare, u'a'));
        serveSignedBody(JsonText::write(manifest));
        ASSERT_EQ(server.routes[manifestPath].body.size(), size);
    };
    // A manifest of exactly the limit is still accepted, which fixes the boundary: the rows below
    // are one byte longer. It also leaves 2.4.0 as the release that must survive them.
    serveManifestOfSize(UpdateService::maximumManifestBytes, QStringLiteral("2.4.0"));
    ASSERT_TRUE(waitFor(service->checkForUpdates()).has_value());

    const struct {
        const char* label;
        bool declareLength;
        bool endless;
    } rows[] = {{"declared length", true, false}, {"no length", false, false}, {"endless", false, true}};
    for (const auto& row : rows) {
        serveManifestOfSize(UpdateService::maximumManifestBytes + 1, QStringLiteral("2.5.0"));
        // Set after the manifest is served, since serving it replaces the route and its flags.
        // Without a declared length the excess can be noticed only while the bytes arrive.
        server.routes[manifestPath].declareLength = row.declareLength;
        server.routes[manifestPath].endless = row.endless;
        const std::optional<UpdateInfo> found = waitFor(service->checkForUpdates());
        EXPECT_EQ(service->statusMessage(),
                  std::optional<QString>("Erreur lors de la vérification : le manifeste dépasse la taille admise (1 Mo)")) << row.label;
        ASSERT_TRUE(found.has_value()) << row.label;
        // The refused manifests announce 2.5.0, so finding 2.4.0 here shows that none of their
        // content was taken over.
        EXPECT_EQ(found->version, QStringLiteral("2.4.0")) << row.label;
    }

    serveManifestOfSize(1000, QStringLiteral("2.5.0"));
    // Now the manifest is small and good but its signature has no end. That is treated like a
    // missing signature, so the message speaks of an unsigned manifest and not of its size.
    server.routes[manifestPath + QStringLiteral(".sig")].endless = true;
    waitFor(service->checkForUpdates());
    EXPECT_EQ(service->statusMessage(),
              std::optional<QString>("Manifeste de mise à jour non signé ou altéré : mise à jour refusée par sécurité."));
    EXPECT_EQ(service->latestUpdate()->version, QStringLiteral("2.4.0"));
}

// A check in progress isn't joined by a second one: the second call gets a future that is already
// finished and empty, without waiting for the first.
TEST_F(UpdateServiceTest, SilentServerTimesOutAndABusyCheckMakesNoSecondRequest)
{
    UpdateServiceConfig configuration = config();
    configuration.checkTimeoutMilliseconds = 300;
    auto service = makeService(configuration);
    // The server takes the request and stays silent, so only the service's own time limit of 300
    // ms can end the check.
    server.routes[QStringLiteral("/feed/version.json")] = [] { TestHttpResponse silent; silent.neverAnswer = true; return silent; }();
    const auto first = service->checkForUpdates();
    EXPECT_TRUE(service->isChecking());
    const auto second = service->checkForUpdates();
    EXPECT_TRUE(second.isFinished());
    EXPECT_EQ(second.result(), std::nullopt);
    EXPECT_EQ(waitFor(first), std::nullopt);
    EXPECT_EQ(service->statusMessage(), std::optional<QString>("Délai d'attente dépassé (connexion lente). Veuillez réessayer."));
    // One request in total: the second call sent none, and the first never got a manifest whose
    // signature it could ask for.
    EXPECT_EQ(server.requests.size(), 1);
}

TEST_F(UpdateServiceTest, AddressesAreNormalisedAndPlainHttpElsewhereIsNeverRequested)
{
    auto service = makeService();
    // An address ending in .json is used as it stands, with the signature beside it under the same
    // name plus .sig.
    serveManifest({{QStringLiteral("version"), QStringLiteral("2.3.0")}}, QStringLiteral("/custom.json"));
    preferences.setString(QStringLiteral("pos_update_server_url"), server.url(QStringLiteral("/custom.json")));
    // The stored address takes effect at the next init, so each change of the preference here is
    // followed by one.
    waitFor(service->init());
    waitFor(service->checkForUpdates());
    EXPECT_EQ(server.requests, QStringList({"/custom.json", "/custom.json.sig"}));

    preferences.setString(QStringLiteral("pos_update_server_url"), QStringLiteral("http://192.0.2.10/feed/"));
    waitFor(service->init());
    waitFor(service->checkForUpdates());
    EXPECT_TRUE(service->statusMessage()->contains(QStringLiteral("HTTPS")));
    // Still the two requests from before: the address is turned down before any connection. The
    // count covers this server alone, so the message checked above matters as well.
    EXPECT_EQ(server.requests.size(), 2);

    preferences.setString(QStringLiteral("pos_update_server_url"), QStringLiteral("https://old.example/kavri/updates/"));
    waitFor(service->init());
    // This stored address is replaced by the default, both in the service and in the preferences,
    // so the next start reads the new one.
    EXPECT_EQ(service->updateUrl(), QString::fromLatin1(UpdateService::defaultUpdateUrl));
    EXPECT_EQ(preferences.getString(QStringLiteral("pos_update_server_url")),
              std::optional<QString>(QString::fromLatin1(UpdateService::defaultUpdateUrl)));
}

// Init is called several times on one service, and each row starts from the values the row before
// left. The service is built directly, because makeService would reset the version after init and
// hide the result.
TEST_F(UpdateServiceTest, InitRaisesTheRunningVersionFromThePackageButNeverLowersIt)
{
    class PackageInfo : public PlatformChannelHandler {
    public:
        PlatformReply handle(const QString&, const QVariantMap&) override
        {
            return PlatformReply::ok(QVariantMap{{QStringLiteral("version"), version}, {QStringLiteral("buildNumber"), build}});
        }
        QString version;
        QString build;
    } packageInfo;
    channels.registerHost(QString::fromLatin1(PlatformChannelNames::packageInfo), &packageInfo);
    UpdateService service(channels, preferences, config());
    // A higher version brings its own build along, even a lower one: 2.3.0 build 40 becomes 2.4.0
    // build 7. Within one version the build only rises, 7 staying for 5 and giving way to 9. An
    // older version changes nothing whatever its build, and a build that isn't a number, "x",
    // leaves 9 in place while the version still moves to 2.5.0.
    const struct {
        const char* version;
        const char* build;
        const char* expectedVersion;
        qint64 expectedBuild;
    } rows[] = {{"2.4.0", "7", "2.4.0", 7},   {"2.4.0", "5", "2.4.0", 7}, {"2.4.0", "9", "2.4.0", 9},
                {"2.3.9", "99", "2.4.0", 9},  {"0.0.0", "1", "2.4.0", 9}, {"2.5.0", "x", "2.5.0", 9}};
    for (const auto& row : rows) {
        packageInfo.version = row.version;
        packageInfo.build = row.build;
        waitFor(service.init());
        EXPECT_EQ(UpdateService::currentVersion, QString::fromLatin1(row.expectedVersion)) << row.version << "+" << row.build;
        EXPECT_EQ(UpdateService::currentBuildNumber, row.expectedBuild) << row.version << "+" << row.build;
    }
}

TEST_F(UpdateServiceTest, AutoCheckSchedulesOutsideTestRunsOnly)
{
    UpdateServiceConfig configuration = config();
    configuration.testRun = false;
    configuration.firstCheckDelayMilliseconds = 50;
    // Served before the service exists, because init already starts the countdown of 50 ms to the
    // first check.
    serveManifest({{QStringLiteral("version"), QStringLiteral("2.3.0")}});
    auto service = makeService(configuration);
    EXPECT_TRUE(service->hasScheduledChecks());
    KAVRI_WAIT_EQ(server.requests.size(), 2, 5000);
    // The second request reaching the server doesn't mean that the check is over, so its end is
    // awaited before the schedule is changed.
    KAVRI_WAIT_TRUE(!service->isChecking(), 5000);

    service->setAutoCheck(false);
    EXPECT_FALSE(service->hasScheduledChecks());
    EXPECT_EQ(preferences.getBool(QStringLiteral("pos_auto_check_updates")), std::optional<bool>(false));
    service->setAutoCheck(true);
    EXPECT_TRUE(service->hasScheduledChecks());

    // The preference was stored as true just above, yet in a test run nothing is scheduled: the
    // setting and the schedule are separate answers.
    auto quiet = makeService();
    EXPECT_TRUE(quiet->autoCheckEnabled());
    EXPECT_FALSE(quiet->hasScheduledChecks());
}

TEST_F(UpdateServiceTest, DownloadVerifiesTheDigestInAPrivateFolder)
{
    auto service = makeService();
    const QByteArray package = randomBytes(300000);
    // The manifest carries the digest with spaces and capitals, and the signature is made from
    // that same text. UpdateInfo trims and lowers the digest, so the download passes only if both
    // forms lead to the same signed message.
    serveRelease(package, QStringLiteral("  ") + sha256Of(package).toUpper() + QStringLiteral(" "));
    ASSERT_TRUE(waitFor(service->checkForUpdates()));
    QList<double> progress;
    EXPECT_TRUE(waitFor(service->downloadUpdate([&](double value) { progress << value; })));
    ASSERT_FALSE(progress.isEmpty());
    EXPECT_EQ(progress.last(), 1.0);
    // Progress may repeat a value but must not fall back, starts above 0 and ends at exactly 1.0.
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_GT(progress.first(), 0.0);
    EXPECT_EQ(service->downloadProgress(), 1.0);
    EXPECT_FALSE(service->isDownloading());
    EXPECT_EQ(service->statusMessage(), std::optional<QString>("Téléchargement terminé avec succès (0.3 Mo)."));

    // An absent path becomes an empty one, so the comparison below fails as a normal check and no
    // empty optional is read.
    const QString path = service->downloadedFilePath().value_or(QString());
    EXPECT_EQ(readFile(path), package);
    EXPECT_TRUE(QFileInfo(path).fileName().startsWith(QStringLiteral("kavri_update_")));
    EXPECT_TRUE(QFileInfo(path).fileName().endsWith(QStringLiteral("_kavri.tar.gz")));
    const QString privateFolder = QFileInfo(path).absolutePath();
    EXPECT_EQ(QFileInfo(privateFolder).absolutePath(), folder.path() + QStringLiteral("/tmp"));
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(privateFolder).constData(), &info), 0);
    // The mask leaves the permission bits alone. 0700 means that only the owner may enter, so
    // other users of the machine can't exchange the package between its download and its
    // installation.
    EXPECT_EQ(info.st_mode & 0777, 0700u);
}

TEST_F(UpdateServiceTest, DigestMismatchOrMissingDigestRefusesThePackage)
{
    auto service = makeService();
    const QByteArray package = randomBytes(150000);
    // The digest belongs to other bytes but is signed correctly, so the signature passes and only
    // the comparison after the download can refuse the package.
    serveRelease(package, sha256Of(package + "x"));
    ASSERT_TRUE(waitFor(service->checkForUpdates()));
    EXPECT_FALSE(waitFor(service->downloadUpdate()));
    EXPECT_EQ(service->statusMessage(), std::optional<QString>("Erreur lors du téléchargement : Empreinte SHA-256 invalide : le "
                                                               "fichier téléchargé a été rejeté par sécurité."));
    EXPECT_EQ(service->downloadedFilePath(), std::nullopt);
    // Not just the file but its private folder is gone, since a leftover folder would make this
    // one non-empty.
    EXPECT_TRUE(QDir(folder.path() + QStringLiteral("/tmp")).isEmpty());

    serveRelease(package, QString());
    ASSERT_TRUE(waitFor(service->checkForUpdates()));
    const int requestsBefore = server.requests.size();
    EXPECT_FALSE(waitFor(service->downloadUpdate()));
    EXPECT_EQ(service->statusMessage(), std::optional<QString>("Empreinte SHA-256 absente : la mise à jour a été refusée par sécurité."));
    // Without a digest the refusal comes before the package is asked for, so the number of
    // requests doesn't change.
    EXPECT_EQ(server.requests.size(), requestsBefore);
    EXPECT_FALSE(service->isDownloading());
}

TEST_F(UpdateServiceTest, PackageSizeLimitAndServerRefusals)
{
    auto service = makeService();
    // One byte short of the minimum, with the right digest and signature, so the size alone is the
    // reason for the refusal. The exact minimum is accepted further down.
    const QByteArray small = randomBytes(UpdateService::minimumPackageBytes - 1);
    serveRelease(small, sha256Of(small));
    ASSERT_TRUE(waitFor(service->checkForUpdates()));
    EXPECT_FALSE(waitFor(service->downloadUpdate()));
    EXPECT_EQ(service->statusMessage(), std::optional<QString>("Erreur lors du téléchargement : Archive de mise à jour incomplète ou invalide."));
    EXPECT_TRUE(QDir(folder.path() + QStringLiteral("/tmp")).isEmpty());

    const QByteArray exact = randomBytes(UpdateService::minimumPackageBytes);
    serveRelease(exact, sha256Of(exact));
    ASSERT_TRUE(waitFor(service->checkForUpdates()));
    EXPECT_TRUE(waitFor(service->downloadUpdate()));

    // The release known to the service stays the same and only the server's answer changes, so no
    // new check is needed before each of the following downloads.
    server.routes[QStringLiteral("/pkg/kavri.tar.gz")] = TestHttpResponse::make(404, "text/plain", "no");
    EXPECT_FALSE(waitFor(service->downloadUpdate()));
    EXPECT_EQ(service->statusMessage(), std::optional<QString>("Erreur lors du téléchargement : Échec du téléchargement (Code 404)"));
    EXPECT_TRUE(service->downloadedFilePath());  // the earlier verified package stays

    // An error page may come with status 200. Its content type is enough to refuse it, and the
    // message speaks of a missing file, not of a wrong digest.
    server.routes[QStringLiteral("/pkg/kavri.tar.gz")] = TestHttpResponse::make(200, "text/html; charset=utf-8", randomBytes(200000));
    EXPECT_FALSE(waitFor(service->downloadUpdate()));
    EXPECT_EQ(service->statusMessage(), std::optional<QString>("Erreur lors du téléchargement : Fichier de mise à jour introuvable sur le serveur."));

    // A redirect to a local file must not be followed, or the service would read from the
    // machine's own disk in place of the server.
    server.routes[QStringLiteral("/pkg/kavri.tar.gz")] = [] {
        TestHttpResponse redirect = TestHttpResponse::make(302, "text/plain", "");
        redirect.location = "file:///etc/passwd";
        return redirect;
    }();
    EXPECT_FALSE(waitFor(service->downloadUpdate()));
    EXPECT_TRUE(service->statusMessage()->startsWith(QStringLiteral("Erreur lors du téléchargement : ")));
    // One folder is left, that of the package accepted earlier: each failed download cleared away
    // its own.
    EXPECT_EQ(QDir(folder.path() + QStringLiteral("/tmp")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), 1);
}

// The manifest announces no size: a package past the ceiling is refused as it arrives, with or
// without a declared length, and nothing of it stays on disk.
TEST_F(UpdateServiceTest, APackagePastTheCeilingIsRefused)
{
    UpdateServiceConfig configuration = config();
    // The ceiling is lowered to 300000 bytes so that the boundary can be tested with small
    // packages: 300000 passes and 300001 doesn't.
    configuration.maximumPackageBytes = 300000;
    auto service = makeService(configuration);
    const QString packagePath = QStringLiteral("/pkg/kavri.tar.gz");
    const struct {
        const char* label;
        qsizetype size;
        bool declareLength;
        bool endless;
        bool taken;
    } rows[] = {{"at the ceiling", 300000, true, false, true},
                {"past it, declared", 300001, true, false, false},
                {"past it, no length", 300001, false, false, false},
                {"endless", 0, false, true, false}};
    for (const auto& row : rows) {
        // The accepted row leaves its package in the folder, so it is emptied before each row;
        // otherwise the check for leftovers would find files of an earlier one.
        QDir(folder.path() + QStringLiteral("/tmp")).removeRecursively();
        QDir().mkpath(folder.path() + QStringLiteral("/tmp"));
        const QByteArray package = randomBytes(row.size);
        serveRelease(package, sha256Of(package));
        // Follows serveRelease, which puts a new response with default flags on this route. The
        // endless row has no size of its own, as the server keeps sending until the service stops.
        server.routes[packagePath].declareLength = row.declareLength;
        server.routes[packagePath].endless = row.endless;
        ASSERT_TRUE(waitFor(service->checkForUpdates()).has_value());
        EXPECT_EQ(waitFor(service->downloadUpdate()), row.taken) << row.label;
        EXPECT_FALSE(service->isDownloading()) << row.label;
        if (row.taken)
            continue;
        EXPECT_EQ(service->statusMessage(), std::optional<QString>("Erreur lors du téléchargement : Archive de mise à jour trop volumineuse."))
            << row.label;
        EXPECT_TRUE(QDir(folder.path() + QStringLiteral("/tmp")).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot)) << row.label;
    }
}

// Without a declared length no share can be worked out, so the service shows 0.5 while data
// arrives and the callback hears nothing until the final 1.0.
TEST_F(UpdateServiceTest, UndeclaredLengthReportsHalfwayAndOnlyTheFinalCallback)
{
    auto service = makeService();
    const QByteArray package = randomBytes(200000);
    serveRelease(package, sha256Of(package), QStringLiteral("kavri.tar.gz"), false);
    ASSERT_TRUE(waitFor(service->checkForUpdates()));
    QList<double> progress;
    QList<double> seen;
    QObject::connect(service.get(), &UpdateService::changed, [&]() {
        // The signal also fires outside a download, for instance with the end state, so only
        // values seen during the transfer are kept.
        if (service->isDownloading())
            seen << service->downloadProgress();
    });
    EXPECT_TRUE(waitFor(service->downloadUpdate([&](double value) { progress << value; })));
    EXPECT_EQ(progress, QList<double>({1.0}));
    // More than one value is required, or the loop below would have nothing to compare and would
    // pass without proving anything.
    ASSERT_GT(seen.size(), 1);
    EXPECT_EQ(seen.first(), 0.0);
    for (qsizetype i = 1; i < seen.size(); ++i)
        EXPECT_EQ(seen[i], 0.5);
}

TEST_F(UpdateServiceTest, NothingToDownload)
{
    auto service = makeService();
    // No check has run yet, so there is no release to download, and the message differs from the
    // one for a release without a link below.
    EXPECT_FALSE(waitFor(service->downloadUpdate()));
    EXPECT_EQ(service->statusMessage(), std::optional<QString>("Aucune mise à jour disponible."));
    // The release is newer, so the check reports it, but it has an entry for macOS only and the
    // download finds no link for the running platform.
    serveManifest({{QStringLiteral("version"), QStringLiteral("9.0.0")},
                   {QStringLiteral("platforms"), QVariantMap{{QStringLiteral("macos"), QVariantMap{{"url", "https://h/a.dmg"}}}}}});
    ASSERT_TRUE(waitFor(service->checkForUpdates()));
    EXPECT_FALSE(waitFor(service->downloadUpdate()));
    EXPECT_EQ(service->statusMessage(), std::optional<QString>("Aucun lien de téléchargement disponible pour cette plateforme."));
}

// The installation: a folder holding the program (a script that says which release it is)
// and a library beside it.
class UpdateInstallTest : public UpdateServiceTest {
protected:
    // The base set-up has to come first, because it verifies the folder that all the paths here
    // are built from. The marker's path goes into the environment, from where the installer and
    // then the program it starts inherit it.
    void SetUp() override
    {
        UpdateServiceTest::SetUp();
        marker = folder.path() + QStringLiteral("/started.txt");
        qputenv("KAVRI_TEST_MARKER", marker.toUtf8());
        writeExecutable(folder.path() + QStringLiteral("/install/kavri_pos"), program("v1"));
        writeExecutable(folder.path() + QStringLiteral("/install/libApp.so"), "old library");
    }

    // The started program tells which release it is by adding a line, "v1" or "v2", to the marker.
    // The marker doesn't exist until one of them has run, so its absence proves that nothing was
    // started.
    static QByteArray program(const QByteArray& release)
    {
        return "#!/bin/sh\necho " + release + " >> \"$KAVRI_TEST_MARKER\"\n";
    }

    // A .tar.gz holding kavri/<files>, padded with noise so that it passes the size check.
    QByteArray buildPackage(bool withProgram)
    {
        const QString stage = folder.path() + QStringLiteral("/stage");
        // Files of an earlier build would otherwise end up in this archive, and a package meant to
        // lack the program could contain it.
        QDir(stage).removeRecursively();
        if (withProgram)
            writeExecutable(stage + QStringLiteral("/kavri/kavri_pos"), program("v2"));
        writeExecutable(stage + QStringLiteral("/kavri/libApp.so"), randomBytes(200000));
        const QString archive = folder.path() + QStringLiteral("/package.tar.gz");
        QFile::remove(archive);
        QProcess tar;
        // The -C option makes tar enter the staging folder first, so the entries begin with kavri/
        // and carry no part of the temporary path.
        tar.start(QStringLiteral("tar"), {QStringLiteral("-czf"), archive, QStringLiteral("-C"), stage, QStringLiteral("kavri")});
        EXPECT_TRUE(tar.waitForFinished(20000));
        EXPECT_EQ(tar.exitCode(), 0);
        return readFile(archive);
    }

    // The installer of the package built here, run in `work` as after the program's exit, with
    // the commands of `tools` before the system's.
    void runInstallerWithTools(const QString& tools, const QString& work)
    {
        buildPackage(true);
        ASSERT_TRUE(QDir().mkpath(work));
        const QString archive = work + QStringLiteral("/package.tar.gz");
        ASSERT_TRUE(QFile::rename(folder.path() + QStringLiteral("/package.tar.gz"), archive));
        // The program the installer waits for, already gone (its id taken while it ran).
        QProcess exited;
        // This command ends at once. QProcess gives its id only while it counts as running, so the
        // id is read before waitForFinished, which also makes sure that the process is gone when
        // the installer looks for it.
        exited.start(QStringLiteral("true"));
        ASSERT_TRUE(exited.waitForStarted());
        const qint64 pid = exited.processId();
        ASSERT_GT(pid, 0);
        ASSERT_TRUE(exited.waitForFinished());
        QByteArray script = UpdateService::installerScript(pid, archive, folder.path() + QStringLiteral("/install/kavri_pos"),
                                                           work, work + QStringLiteral("/updater.log"));
        const QByteArray standardPath = "export PATH='/usr/bin:/bin:/usr/sbin:/sbin'";
        // The script sets its own PATH, so changing the environment of the installer would have no
        // effect and the line itself is replaced. If that line ever reads differently, the
        // replacement would do nothing and the system's commands would run unnoticed; this check
        // stops the test first.
        ASSERT_TRUE(script.contains(standardPath));
        script.replace(standardPath, "export PATH='" + tools.toUtf8() + ":/usr/bin:/bin:/usr/sbin:/sbin'");
        const QString scriptPath = work + QStringLiteral("/updater.sh");
        writeExecutable(scriptPath, script);
        QProcess installer;
        installer.start(QStringLiteral("/bin/bash"), {scriptPath});
        ASSERT_TRUE(installer.waitForFinished(30000));
    }

    // The id names the process whose end the installer waits for before it touches the installed
    // folder. Giving the test's own id would make it wait for as long as the tests run, so most
    // tests pass a short sleep.
    UpdateServiceConfig installConfig(qint64 pid)
    {
        UpdateServiceConfig result = config();
        result.processId = pid;
        result.installExitDelayMilliseconds = 10;
        result.relaunchExitDelayMilliseconds = 10;
        return result;
    }

    QString marker;
};

TEST_F(UpdateInstallTest, InstallerSwapsTheFolderAndStartsTheNewRelease)
{
    const QByteArray package = buildPackage(true);
    serveRelease(package, sha256Of(package));
    QProcess standIn;
    // Plays the part of the running application: it is still alive when the installer starts and
    // ends 0.4 seconds later, so the installer really has something to wait for.
    standIn.start(QStringLiteral("sleep"), {QStringLiteral("0.4")});
    ASSERT_TRUE(standIn.waitForStarted());
    auto service = makeService(installConfig(standIn.processId()));
    QStringList order;
    service->setBeforeExit([&]() { order << QStringLiteral("closed"); });
    ASSERT_TRUE(waitFor(service->checkForUpdates()));
    ASSERT_TRUE(waitFor(service->downloadUpdate()));
    // Noted before the restart, because the installer's log is looked up in this folder
    // afterwards.
    const QString workFolder = QFileInfo(*service->downloadedFilePath()).absolutePath();

    EXPECT_TRUE(waitFor(service->restartToUpdate()));
    // The exit is requested a moment after restartToUpdate has answered, hence the wait. The
    // function set with setBeforeExit must have run by then, and exactly once.
    KAVRI_WAIT_EQ(exitCodes, QList<int>({0}), 5000);
    EXPECT_EQ(order, QStringList({"closed"}));

    // Installer and program run apart from the test, so the marker is the sign that the swap is
    // done and the new release has started. The files are compared after it, not before.
    KAVRI_WAIT_TRUE(readFile(marker) == "v2\n", 20000);
    EXPECT_EQ(readFile(folder.path() + QStringLiteral("/install/kavri_pos")), program("v2"));
    // The old library held a few letters and the new one 200000 bytes, so the size is enough to
    // show that the whole folder was exchanged and not just the program.
    EXPECT_EQ(QFileInfo(folder.path() + QStringLiteral("/install/libApp.so")).size(), 200000);
    EXPECT_FALSE(QFileInfo::exists(folder.path() + QStringLiteral("/install.kavri_bak")));
    const QString log = QString::fromUtf8(readFile(workFolder + QStringLiteral("/kavri_linux_updater.log")));
    EXPECT_TRUE(log.contains(QStringLiteral("Successfully updated"))) << log.toStdString();
    KAVRI_WAIT_TRUE(!QFileInfo::exists(workFolder + QStringLiteral("/") + QFileInfo(package).fileName())
                                 && QDir(workFolder).entryList(QStringList{QStringLiteral("kavri_update_*")}).isEmpty(), 5000);
    standIn.waitForFinished();
}

// Where the release cannot be moved out of its staging folder in one rename (another file
// system), it is copied beside the installed program while that program is still in place:
// a cut during the long copy leaves the old release whole. The installer runs here with a
// "mv" that cannot leave the staging folder and a "cp" that notes whether the program is there.
TEST_F(UpdateInstallTest, TheInstalledProgramStaysInPlaceWhileTheNewReleaseIsCopied)
{
    const QString tools = folder.path() + QStringLiteral("/tools");
    const QString copies = folder.path() + QStringLiteral("/copies.txt");
    const QString install = folder.path() + QStringLiteral("/install");
    // A move that mentions the staging folder fails, as a rename between file systems would, and
    // other moves go to the real command. It is called by its full path, since the plain name
    // would find this script again.
    writeExecutable(tools + QStringLiteral("/mv"), "#!/bin/sh\ncase \"$*\" in *kavri_extracted_*) exit 1 ;; esac\nexec /bin/mv \"$@\"\n");
    // Before copying, the script writes "present" or "missing" depending on whether the installed
    // program can be run at that moment, then hands over to the real cp.
    writeExecutable(tools + QStringLiteral("/cp"),
        "#!/bin/sh\nif [ -x '" + install.toUtf8() + "/kavri_pos' ]; then echo present >> '" + copies.toUtf8() + "'; else echo missing >> '"
            + copies.toUtf8() + "'; fi\nexec /bin/cp \"$@\"\n");
    const QString work = folder.path() + QStringLiteral("/work");
    // A fatal failure inside the helper would only end the helper; this form ends the test too,
    // before it waits for a program that won't start.
    ASSERT_NO_FATAL_FAILURE(runInstallerWithTools(tools, work));
    KAVRI_WAIT_TRUE(readFile(marker) == "v2\n", 20000);
    EXPECT_EQ(readFile(install + QStringLiteral("/kavri_pos")), program("v2"));
    // A single "present" means that one copy was made, and that the old program was still in place
    // when it began.
    EXPECT_EQ(QString::fromUtf8(readFile(copies)).split(u'\n', Qt::SkipEmptyParts), QStringList{QStringLiteral("present")})
        << readFile(work + QStringLiteral("/updater.log")).toStdString();
    EXPECT_FALSE(QFileInfo::exists(install + QStringLiteral(".kavri_bak")));
    EXPECT_FALSE(QFileInfo::exists(install + QStringLiteral(".kavri_new")));
}

// An unpacking that fails (a disk filling up) may leave the program whole and its library cut:
// the installed release stays, the old program starts again. "tar" here unpacks, cuts the
// library and fails, as tar stopped by a full disk does.
TEST_F(UpdateInstallTest, AReleaseUnpackedInPartLeavesTheInstalledOneAlone)
{
    const QString tools = folder.path() + QStringLiteral("/tools");
    const QString install = folder.path() + QStringLiteral("/install");
    // The fourth argument is the folder the installer unpacks into, so this script depends on the
    // order of the arguments in the installer's tar call. The library shrinks from 200000 to 1000
    // bytes while the program stays whole, so looking for the program alone would not reveal the
    // damage; the exit code 2 does.
    writeExecutable(tools + QStringLiteral("/tar"), "#!/bin/sh\n/bin/tar \"$@\"\ntruncate -s 1000 \"$4/kavri/libApp.so\"\nexit 2\n");
    const QString work = folder.path() + QStringLiteral("/work");
    const QString archive = work + QStringLiteral("/package.tar.gz");
    ASSERT_NO_FATAL_FAILURE(runInstallerWithTools(tools, work));
    const QByteArray log = readFile(work + QStringLiteral("/updater.log"));
    // The installer starts the old program again after giving up, so the user isn't left without a
    // running application.
    KAVRI_WAIT_TRUE(readFile(marker) == "v1\n", 20000);
    EXPECT_EQ(readFile(install + QStringLiteral("/kavri_pos")), program("v1"));
    EXPECT_EQ(readFile(install + QStringLiteral("/libApp.so")), QByteArray("old library"));
    EXPECT_TRUE(log.contains("could not be unpacked whole")) << log.toStdString();
    EXPECT_FALSE(log.contains("Successfully updated")) << log.toStdString();
    // The archive and the unpacked remains are removed even after a failure, which matters most
    // when a full disk caused it.
    EXPECT_FALSE(QFileInfo::exists(archive));
    EXPECT_TRUE(QDir(work).entryList({QStringLiteral("kavri_extracted_*")}, QDir::Dirs).isEmpty());
}

// An installer that cannot be written says so, not that the download succeeded.
TEST_F(UpdateInstallTest, AnInstallerThatCannotBeWrittenSaysSo)
{
    const QByteArray package = buildPackage(true);
    serveRelease(package, sha256Of(package));
    auto service = makeService(installConfig(QCoreApplication::applicationPid()));
    ASSERT_TRUE(waitFor(service->checkForUpdates()));
    ASSERT_TRUE(waitFor(service->downloadUpdate()));
    const QString work = QFileInfo(*service->downloadedFilePath()).absolutePath();
    // A folder that already bears the script's name can't be opened as a file for writing, so the
    // installer can't be written even though the package is good.
    ASSERT_TRUE(QDir().mkpath(work + QStringLiteral("/") + QLatin1String(UpdateService::installerScriptName)));
    EXPECT_FALSE(waitFor(service->restartToUpdate()));
    EXPECT_EQ(service->statusMessage(), std::optional<QString>(QStringLiteral("Impossible de lancer l'installation de la mise à jour.")));
    // With no installer running, the application must stay open: an exit here would leave nothing
    // to start it again.
    EXPECT_TRUE(exitCodes.isEmpty());
    EXPECT_EQ(readFile(folder.path() + QStringLiteral("/install/kavri_pos")), program("v1"));
}

// The package is signed and its digest is right, so download and restart both succeed. Only the
// installer, after unpacking, finds no folder with the program; it then keeps the old files and
// starts the old release.
TEST_F(UpdateInstallTest, PackageWithoutTheProgramLeavesTheInstallationAlone)
{
    const QByteArray package = buildPackage(false);
    serveRelease(package, sha256Of(package));
    QProcess standIn;
    standIn.start(QStringLiteral("sleep"), {QStringLiteral("0.4")});
    ASSERT_TRUE(standIn.waitForStarted());
    auto service = makeService(installConfig(standIn.processId()));
    ASSERT_TRUE(waitFor(service->checkForUpdates()));
    ASSERT_TRUE(waitFor(service->downloadUpdate()));
    const QString workFolder = QFileInfo(*service->downloadedFilePath()).absolutePath();
    EXPECT_TRUE(waitFor(service->restartToUpdate()));
    KAVRI_WAIT_TRUE(readFile(marker) == "v1\n", 20000);
    EXPECT_EQ(readFile(folder.path() + QStringLiteral("/install/libApp.so")), "old library");
    EXPECT_TRUE(QString::fromUtf8(readFile(workFolder + QStringLiteral("/kavri_linux_updater.log"))).contains(QStringLiteral("ERROR: No folder")));
    standIn.waitForFinished();
}

TEST_F(UpdateInstallTest, TamperedPackageOrOpenedFolderIsRefusedBeforeAnythingRuns)
{
    const QByteArray package = buildPackage(true);
    serveRelease(package, sha256Of(package));
    // Should a refusal fail, the installer would wait for this short-lived process only.
    QProcess standIn;
    standIn.start(QStringLiteral("sleep"), {QStringLiteral("0.2")});
    ASSERT_TRUE(standIn.waitForStarted());
    auto service = makeService(installConfig(standIn.processId()));
    ASSERT_TRUE(waitFor(service->checkForUpdates()));

    ASSERT_TRUE(waitFor(service->downloadUpdate()));
    QString path = *service->downloadedFilePath();
    {
        // The file object lives in a block of its own, so it is closed and the extra byte written
        // out before the service reads the package again.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::Append));
        file.write("!");
    }
    // The digest is computed once more at installation, so a change made after a good download is
    // noticed. The refused package is then forgotten and deleted, and a new download is needed.
    EXPECT_FALSE(waitFor(service->restartToUpdate()));
    EXPECT_EQ(service->statusMessage(), std::optional<QString>("Empreinte SHA-256 invalide : installation annulée par sécurité."));
    EXPECT_EQ(service->downloadedFilePath(), std::nullopt);
    EXPECT_FALSE(QFileInfo::exists(path));

    ASSERT_TRUE(waitFor(service->downloadUpdate()));
    path = *service->downloadedFilePath();
    // The package itself is untouched this time. Read and enter rights for others on its folder
    // are reason enough to refuse it, since the folder was created for the owner alone.
    QFile::setPermissions(QFileInfo(path).absolutePath(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                                              | QFileDevice::ReadOther | QFileDevice::ExeOther);
    EXPECT_FALSE(waitFor(service->restartToUpdate()));
    EXPECT_EQ(service->downloadedFilePath(), std::nullopt);
    EXPECT_FALSE(QFileInfo::exists(path));

    // The release announced again without its package signature: the package already here is
    // not installed either.
    ASSERT_TRUE(waitFor(service->downloadUpdate()));
    path = *service->downloadedFilePath();
    serveManifest({{QStringLiteral("version"), QStringLiteral("2.4.0")},
                   {QStringLiteral("buildNumber"), 50},
                   {QStringLiteral("platforms"),
                    QVariantMap{{QStringLiteral("linux"), QVariantMap{{QStringLiteral("url"), server.url(QStringLiteral("/pkg/kavri.tar.gz"))},
                                                                      {QStringLiteral("sha256"), sha256Of(package)}}}}}});
    // The manifest is signed, so the check accepts it; what is lacking is the signature of the
    // package. The installation goes by the release as last announced, not by what held at the
    // time of the download.
    ASSERT_TRUE(waitFor(service->checkForUpdates()));
    EXPECT_FALSE(waitFor(service->restartToUpdate()));
    EXPECT_FALSE(QFileInfo::exists(path));

    // A moment longer than the sleep process lasts, so that an installer started by mistake would
    // have time to go ahead and leave a trace in the marker.
    QTest::qWait(300);
    EXPECT_TRUE(exitCodes.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(marker));
    standIn.waitForFinished();
}

// Without a downloaded package, restartToUpdate becomes a plain restart: the installed program is
// started, the function set for the exit still runs, and the exit code is 0. No installer takes
// part, so the process id is given as 0.
TEST_F(UpdateInstallTest, WithoutAPackageTheProgramIsStartedAgain)
{
    auto service = makeService(installConfig(0));
    bool closed = false;
    service->setBeforeExit([&]() { closed = true; });
    EXPECT_TRUE(waitFor(service->restartToUpdate()));
    KAVRI_WAIT_EQ(exitCodes, QList<int>({0}), 5000);
    EXPECT_TRUE(closed);
    KAVRI_WAIT_TRUE(readFile(marker) == "v1\n", 10000);
}

} // namespace

// Whoever answers for the update host cannot announce a release: a manifest without the release
// key's signature, with a signature of other bytes, or signed by another key is refused.
TEST_F(UpdateServiceTest, UnsignedOrTamperedManifestIsRefused)
{
    auto service = makeService();
    const QByteArray package = randomBytes(150000);
    serveRelease(package, sha256Of(package));
    const QString manifestPath = QStringLiteral("/feed/version.json");
    const QString refused = QStringLiteral("Manifeste de mise à jour non signé ou altéré : mise à jour refusée par sécurité.");
    // A copy is kept, because the route is overwritten below and the untouched manifest is needed
    // again at the end.
    const TestHttpResponse good = server.routes[manifestPath];

    server.routes.remove(manifestPath + QStringLiteral(".sig"));
    EXPECT_EQ(waitFor(service->checkForUpdates()), std::nullopt);
    EXPECT_EQ(service->statusMessage(), std::optional<QString>(refused));

    TestSigningKey stranger;
    // The signature is genuine and covers the right bytes, but it comes from another key, so only
    // the comparison with the configured public key can refuse it.
    server.routes[manifestPath + QStringLiteral(".sig")] = TestHttpResponse::make(200, "text/plain", stranger.sign(good.body).toBase64());
    EXPECT_EQ(waitFor(service->checkForUpdates()), std::nullopt);
    EXPECT_EQ(service->statusMessage(), std::optional<QString>(refused));

    server.routes[manifestPath + QStringLiteral(".sig")] = TestHttpResponse::make(200, "text/plain", releaseKey.sign(good.body).toBase64());
    QByteArray tampered = good.body;
    // The new text has the same length and is still a valid manifest with a higher version, so
    // nothing but the signature, made for the old bytes, gives the change away.
    tampered.replace("2.4.0", "2.4.1");
    server.routes[manifestPath] = TestHttpResponse::make(200, "application/json", tampered);
    EXPECT_EQ(waitFor(service->checkForUpdates()), std::nullopt);
    EXPECT_EQ(service->statusMessage(), std::optional<QString>(refused));
    EXPECT_FALSE(service->hasUpdate());

    // With the first manifest back and the signature unchanged, the check succeeds, which shows
    // that the refusal before came from the altered text.
    server.routes[manifestPath] = good;
    EXPECT_TRUE(waitFor(service->checkForUpdates()).has_value());
}

// A signed manifest is not enough: the package itself must carry the release key's signature
// of its digest, or nothing is downloaded or installed.
TEST_F(UpdateServiceTest, UnsignedOrTamperedPackageIsRefused)
{
    auto service = makeService();
    const QByteArray package = randomBytes(150000);
    const QString digest = sha256Of(package);
    // Serves a manifest that is itself signed, with the package's signature left out or set as
    // asked, and checks for updates so that the service knows this release. The check must succeed
    // in each case, or the refusal would come from the manifest and not from the package.
    const auto releaseWithSignature = [&](const std::optional<QString>& signature) {
        QVariantMap linuxEntry{{QStringLiteral("url"), server.url(QStringLiteral("/pkg/kavri.tar.gz"))}, {QStringLiteral("sha256"), digest}};
        if (signature)
            linuxEntry.insert(QStringLiteral("signature"), *signature);
        serveManifest({{QStringLiteral("version"), QStringLiteral("2.4.0")},
                       {QStringLiteral("platforms"), QVariantMap{{QStringLiteral("linux"), linuxEntry}}}});
        server.routes[QStringLiteral("/pkg/kavri.tar.gz")] = TestHttpResponse::make(200, "application/gzip", package);
        ASSERT_TRUE(waitFor(service->checkForUpdates()).has_value());
    };
    TestSigningKey stranger;
    const QString refused = QStringLiteral("Signature du paquet absente ou invalide : la mise à jour a été refusée par sécurité.");
    // Four cases: no signature, a good one for another digest, one by another key for the right
    // digest, and text that isn't base64. They share one message.
    for (const std::optional<QString>& signature :
         {std::optional<QString>(), std::optional<QString>(packageSignature(sha256Of(package + "x"))),
          std::optional<QString>(QString::fromLatin1(stranger.sign(UpdateSignature::packageMessage(digest)).toBase64())),
          std::optional<QString>(QStringLiteral("pas du base64 !"))}) {
        releaseWithSignature(signature);
        EXPECT_FALSE(waitFor(service->downloadUpdate()));
        EXPECT_EQ(service->statusMessage(), std::optional<QString>(refused));
        EXPECT_FALSE(service->downloadedFilePath().has_value());
    }
    const int packageRequests = int(server.requests.count(QStringLiteral("/pkg/kavri.tar.gz")));
    // The signature covers the digest from the manifest, so it is judged before the transfer and a
    // refused package is not even requested.
    EXPECT_EQ(packageRequests, 0);

    releaseWithSignature(packageSignature(digest));
    ASSERT_TRUE(waitFor(service->downloadUpdate()));
    // The same digest and signature are tried with both keys, so the key is the one thing that can
    // change the answer.
    EXPECT_TRUE(UpdateService::verifyPackageSignature(releaseKey.publicKey(), digest, packageSignature(digest)));
    EXPECT_FALSE(UpdateService::verifyPackageSignature(stranger.publicKey(), digest, packageSignature(digest)));
}
