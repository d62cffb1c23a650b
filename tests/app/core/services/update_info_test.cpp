/*
 * Checks the pure parts of updating, with no server and no files: reading a manifest into
 * UpdateInfo, comparing versions, deciding which addresses may be used, and quoting paths for the
 * installer script. JSON text goes through the application's own parser and then
 * UpdateInfo::fromJson, so number and text kinds arrive as they do from a real manifest. The
 * UpdateService functions are called as statics, so no service object is built.
 */
#include <gtest/gtest.h>

#include <QUrl>

#include "core/services/update_info.h"
#include "core/services/update_service.h"
#include "utils/json_text.h"

namespace {

// A parse failure is reported but doesn't stop the test, and an empty map would then be read with
// every default. The text is therefore checked here, so that broken JSON isn't mistaken for an
// accepted manifest.
std::optional<UpdateInfo> read(const char* json, QString* error = nullptr)
{
    bool ok = false;
    const QVariant value = JsonText::parse(QByteArray(json), &ok);
    EXPECT_TRUE(ok) << json;
    return UpdateInfo::fromJson(value.toMap(), error);
}

TEST(UpdateInfoTest, EmptyManifestTakesEveryDefault)
{
    const auto info = read("{}");
    ASSERT_TRUE(info);
    EXPECT_EQ(info->version, QStringLiteral("1.0.0"));
    EXPECT_EQ(info->buildNumber, 1);
    EXPECT_EQ(info->title, QStringLiteral("Nouvelle mise à jour disponible"));
    EXPECT_TRUE(info->releaseDate.isEmpty());
    EXPECT_TRUE(info->changelog.isEmpty());
    EXPECT_FALSE(info->macosUrl || info->windowsUrl || info->linuxUrl || info->linuxSha256);
    EXPECT_FALSE(info->mandatory);
}

TEST(UpdateInfoTest, BuildNumberAndMandatoryAreReadStrictly)
{
    // A whole number counts as a number or as text, under either spelling of the key, and a null
    // under the first key lets the second one speak. A number written with a fraction is dropped
    // even when it is whole: 12.0 gives the default 1, as "douze" does.
    const struct {
        const char* json;
        qint64 build;
    } builds[] = {
        {R"({"buildNumber": 57})", 57},
        {R"({"buildNumber": "57"})", 57},
        {R"({"build_number": 58})", 58},
        {R"({"buildNumber": null, "build_number": "59"})", 59},
        {R"({"buildNumber": 12.5})", 1},
        {R"({"buildNumber": 12.0})", 1},
        {R"({"buildNumber": "douze"})", 1},
    };
    for (const auto& row : builds)
        EXPECT_EQ(read(row.json)->buildNumber, row.build) << row.json;

    // Only a JSON true makes an update mandatory; the text "true" and the number 1 don't.
    EXPECT_FALSE(read(R"({"mandatory": "true"})")->mandatory);
    EXPECT_FALSE(read(R"({"mandatory": 1})")->mandatory);
    EXPECT_TRUE(read(R"({"mandatory": true})")->mandatory);
    EXPECT_EQ(read(R"({"version": 2, "changelog": ["a", 3, 1.5]})")->version, QStringLiteral("2"));
    // Numbers among the changelog lines are turned into text, so 1.5 becomes "1.5" and the list is
    // kept whole.
    EXPECT_EQ(read(R"({"changelog": ["a", 3, 1.5]})")->changelog, QStringList({"a", "3", "1.5"}));
}

TEST(UpdateInfoTest, PlatformEntriesAndTheirFallbacks)
{
    // Digests are trimmed and lowered, "  ABCDEF  " giving "abcdef", and an empty one counts as
    // absent. For Windows, setupUrl is taken before url.
    const auto info = read(R"({"platforms": {
        "macos": {"dmgUrl": "https://h/a.dmg", "sha256": "  ABCDEF  "},
        "windows": {"setupUrl": "https://h/setup.exe", "url": "https://h/other.exe", "sha256": ""},
        "linux": {"url": "https://h/kavri.tar.gz", "sha256": " 0A1B "}}})");
    ASSERT_TRUE(info);
    EXPECT_EQ(info->macosUrl, std::optional<QString>("https://h/a.dmg"));
    EXPECT_EQ(info->macosSha256, std::optional<QString>("abcdef"));
    EXPECT_EQ(info->windowsUrl, std::optional<QString>("https://h/setup.exe"));
    EXPECT_EQ(info->windowsSha256, std::nullopt);
    EXPECT_EQ(info->linuxUrl, std::optional<QString>("https://h/kavri.tar.gz"));
    EXPECT_EQ(info->linuxSha256, std::optional<QString>("0a1b"));

    // The order of the keys differs by platform: macOS prefers url to dmgUrl, Windows takes exeUrl
    // before setupUrl.
    EXPECT_EQ(read(R"({"platforms": {"macos": {"url": "u1", "dmgUrl": "u2"}, "windows": {"exeUrl": "e", "setupUrl": "s"}}})")->macosUrl,
              std::optional<QString>("u1"));
    EXPECT_EQ(read(R"({"platforms": {"windows": {"exeUrl": "e", "setupUrl": "s"}}})")->windowsUrl, std::optional<QString>("e"));

    const auto roundTrip = UpdateInfo::fromJson(info->toJson());
    ASSERT_TRUE(roundTrip);
    EXPECT_EQ(*roundTrip, *info);
    // An absent digest is left out of the written map, not written as an empty text.
    EXPECT_FALSE(info->toJson().value("platforms").toMap().value("windows").toMap().contains("sha256"));
}

TEST(UpdateInfoTest, ValuesOfTheWrongKindMakeTheManifestUnreadable)
{
    // Here the JSON is well formed but a value has the wrong type. Unlike a bad build number, this
    // doesn't fall back to a default: the whole manifest is refused, with a reason.
    for (const char* json : {R"({"changelog": "one line"})", R"({"platforms": []})", R"({"platforms": {"macos": "x"}})",
                             R"({"platforms": {"linux": {"url": 5}}})", R"({"platforms": {"windows": {"sha256": true}}})"}) {
        QString error;
        EXPECT_FALSE(read(json, &error)) << json;
        EXPECT_FALSE(error.isEmpty()) << json;
    }
}

TEST(UpdateInfoTest, VersionsCompareOnTheirFirstThreeNumbers)
{
    // Parts compare as numbers, so 2.10.0 is above 2.9.9. A suffix, a fourth number and outer
    // spaces don't count, and a missing third number equals 0. A leading "v" isn't understood,
    // which leaves "v2.0.0" below "1.0.0".
    const struct {
        const char* a;
        const char* b;
        int result;
    } rows[] = {
        {"2.10.0", "2.9.9", 1}, {"2.3.0-beta+7", "2.3.0", 0}, {"2.3", "2.3.0", 0}, {"2.3.0.9", "2.3.0", 0},
        {"1.0.0", "1.0.1", -1}, {"v2.0.0", "1.0.0", -1},      {" 3.0.0 ", "2.99.99", 1}, {"2.3.1+1", "2.3.0+9", 1},
    };
    for (const auto& row : rows)
        EXPECT_EQ(UpdateService::_compareSemver(row.a, row.b), row.result) << row.a << " vs " << row.b;
}

TEST(UpdateInfoTest, OnlyHttpsOrLoopbackHttpAddressesAreUsed)
{
    // Plain http passes for localhost, ::1 and addresses starting with 127, but not for a machine
    // on the local network. An https address still needs a host, and ftp is refused even on
    // loopback.
    const struct {
        const char* url;
        bool allowed;
    } rows[] = {
        {"https://updates.example/kavri/pos/version.json", true}, {"http://127.0.0.1:8080/v.json", true},
        {"http://127.8.9.1/v.json", true},                       {"http://localhost/v.json", true},
        {"http://[::1]:99/v.json", true},                        {"http://192.168.1.5/v.json", false},
        {"http://updates.example/v.json", false},                {"ftp://127.0.0.1/v.json", false},
        {"file:///etc/passwd", false},                           {"https:///nohost", false},
    };
    for (const auto& row : rows)
        EXPECT_EQ(UpdateService::isAllowedUpdateUrl(QUrl(QString::fromLatin1(row.url))), row.allowed) << row.url;

    // Outer spaces and repeated slashes at the end go before version.json is added; an address
    // already ending in .json is kept, and a blank one stays blank.
    EXPECT_EQ(UpdateService::manifestAddress(" https://h/updates/// "), QStringLiteral("https://h/updates/version.json"));
    EXPECT_EQ(UpdateService::manifestAddress("https://h/feed.json"), QStringLiteral("https://h/feed.json"));
    EXPECT_EQ(UpdateService::manifestAddress("  "), QString());
}

TEST(UpdateInfoTest, InstallerScriptQuotesEveryPath)
{
    // Inside single quotes a shell can't escape a quote, so the text is closed, an escaped quote
    // added and the text opened again: it's becomes 'it'\''s'.
    EXPECT_EQ(UpdateService::shellQuoted("/tmp/it's here"), QStringLiteral("'/tmp/it'\\''s here'"));
    const QString script = QString::fromUtf8(
        UpdateService::installerScript(42, "/tmp/a'b/pkg.tar.gz", "/opt/kavri pos/kavri_pos", "/tmp/a'b", "/tmp/a'b/log"));
    EXPECT_TRUE(script.startsWith(QStringLiteral("#!/bin/bash\nexport PATH='/usr/bin:/bin:/usr/sbin:/sbin'\nTARGET_PID=42\n")));
    EXPECT_TRUE(script.contains(QStringLiteral("ARCHIVE_PATH='/tmp/a'\\''b/pkg.tar.gz'\n")));
    EXPECT_TRUE(script.contains(QStringLiteral("APP_EXECUTABLE='/opt/kavri pos/kavri_pos'\n")));
}

} // namespace
