/*
 * Checks where a station's identifier comes from: a machine-id file that holds text wins, then the
 * value cached in the preference store, then a value made up on the spot. Services are built over
 * one shared store and show nothing useful until init() has run; a further service over the same
 * store plays the part of a restart. What one service caches is therefore the input of the next,
 * so tests edit the store between two services to show which source was used.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "core/services/hardware_id_service.h"
#include "core/platform/platform_channels.h"
#include "core/platform/preference_store.h"
#include "core/services/preference_store_access.h"
#include "log_capture.h"

namespace {

class HardwareIdTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    PreferenceStoreAccess preferences{PreferenceStore::instance()};

    void SetUp() override
    {
        // Channels and store are process-wide singletons. Without this, an identifier cached by an
        // earlier test would decide the result of the silent-machine tests.
        PlatformChannels::instance().reset();
        ASSERT_TRUE(PreferenceStore::instance().clear());
    }

    // A second call with the same name truncates and rewrites the same path, which lets a test
    // change the machine's answer under a service that already read it.
    QString machineIdFile(const QByteArray& content, const QString& name = QStringLiteral("machine-id"))
    {
        const QString path = dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
        return path;
    }
    // The leading false switches off the fixed test-run identifier, so the listed files decide;
    // their order is the order of preference.
    HardwareIdService::Options machine(const QStringList& files) const { return {false, files}; }
    // Nothing creates this path in the temporary folder, so it plays a machine-id file that cannot
    // be opened.
    QString missing() const { return dir.filePath(QStringLiteral("absent")); }
};

TEST_F(HardwareIdTest, SameMachineGivesSameIdentifierWithOrWithoutCache)
{
    const QString file = machineIdFile("4c4c4544004a3510804bc4c04f4e4d32\n");
    HardwareIdService first(preferences, machine({file}));
    first.init();
    // The hashed text holds the id without the file's final newline; were the newline kept, the
    // identifiers would differ.
    const QString expected = HardwareIdService::hardwareIdFor(QStringLiteral("MAC_UUID:4c4c4544004a3510804bc4c04f4e4d32;"));
    EXPECT_EQ(first.stationHardwareId(), expected);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9A-F]{64}$")).match(expected).hasMatch());
    EXPECT_EQ(first.stationDisplayId(), QStringLiteral("POS-STATION-") + expected.left(4) + u'-' + expected.mid(4, 4));
    // 12 characters of prefix, 4 of the identifier, a dash and 4 more: 12 + 4 + 1 + 4 = 21.
    EXPECT_EQ(first.stationDisplayId().size(), 21);
    EXPECT_EQ(preferences.text(HardwareIdService::kHardwareIdCacheKey), expected);
    EXPECT_EQ(preferences.text(HardwareIdService::kDisplayIdCacheKey), first.stationDisplayId());

    // A cache copied from another machine is not trusted while this machine answers.
    preferences.setString(HardwareIdService::kHardwareIdCacheKey, QStringLiteral("AAAAAAAA"));
    HardwareIdService second(preferences, machine({file}));
    second.init();
    EXPECT_EQ(second.stationHardwareId(), expected);
    EXPECT_EQ(preferences.text(HardwareIdService::kHardwareIdCacheKey), expected);
}

TEST_F(HardwareIdTest, DbusCopyServesWhenTheSystemdFileIsMissingOrEmpty)
{
    const QString dbus = machineIdFile("  0123456789abcdef0123456789abcdef  \n", QStringLiteral("dbus-machine-id"));
    const QString empty = machineIdFile("\n");
    // The first path does not exist and the second file trims down to nothing, so both are passed
    // over. The third also has its surrounding spaces removed before hashing.
    HardwareIdService service(preferences, machine({missing(), empty, dbus}));
    service.init();
    EXPECT_EQ(service.stationHardwareId(), HardwareIdService::hardwareIdFor(QStringLiteral("MAC_UUID:0123456789abcdef0123456789abcdef;")));
}

TEST_F(HardwareIdTest, SilentMachineUsesTheCache)
{
    // Any well-formed identifier will do here, since no file is there to contradict it.
    const QString cached = HardwareIdService::hardwareIdFor(QStringLiteral("MAC_UUID:x;"));
    preferences.setString(HardwareIdService::kHardwareIdCacheKey, cached);
    HardwareIdService service(preferences, machine({missing()}));
    service.init();
    EXPECT_EQ(service.stationHardwareId(), cached);
    EXPECT_EQ(service.stationDisplayId(), HardwareIdService::_formatDisplayId(cached));
    EXPECT_FALSE(preferences.contains(HardwareIdService::kDisplayIdCacheKey)); // nothing written

    // H is not a hexadecimal digit, so this text cannot be derived from the cached identifier.
    // Getting it back proves that the stored display id was read.
    preferences.setString(HardwareIdService::kDisplayIdCacheKey, QStringLiteral("POS-STATION-CACH-E000"));
    HardwareIdService again(preferences, machine({missing()}));
    again.init();
    EXPECT_EQ(again.stationDisplayId(), u"POS-STATION-CACH-E000");
}

TEST_F(HardwareIdTest, SilentMachineWithEmptyCacheMakesATimeBasedIdentifierOnce)
{
    // Must exist before init(), because only lines written during its lifetime are collected.
    LogCapture log;
    HardwareIdService first(preferences, machine({missing()}));
    first.init();
    const QString made = first.stationHardwareId();
    EXPECT_EQ(made.size(), 64);
    EXPECT_EQ(preferences.text(HardwareIdService::kHardwareIdCacheKey), made);
    EXPECT_TRUE(log.joined().contains(QStringLiteral("[HardwareIdService] Station HWID initialized: ") + first.stationDisplayId()
                                      + QStringLiteral(" (") + made + u')'));

    // Still no file, yet the value must match: a second time-based identifier would differ, so
    // this one came from the cache.
    HardwareIdService next(preferences, machine({missing()}));
    next.init();
    EXPECT_EQ(next.stationHardwareId(), made);

    // As soon as the machine answers, its own identifier replaces the time-based one.
    HardwareIdService answered(preferences, machine({machineIdFile("fedcba9876543210fedcba9876543210")}));
    answered.init();
    EXPECT_NE(answered.stationHardwareId(), made);
    EXPECT_EQ(preferences.text(HardwareIdService::kHardwareIdCacheKey), answered.stationHardwareId());
}

TEST_F(HardwareIdTest, SecondInitDoesNothing)
{
    const QString file = machineIdFile("0123456789abcdef0123456789abcdef");
    HardwareIdService service(preferences, machine({file}));
    service.init();
    const QString first = service.stationHardwareId();
    // Both inputs change before the second init(). A repeated read would pick up the new file, and
    // a repeated write would bring the removed cache key back; the two checks below rule out each.
    machineIdFile("ffffffffffffffffffffffffffffffff");
    preferences.remove(HardwareIdService::kHardwareIdCacheKey);
    service.init();
    EXPECT_EQ(service.stationHardwareId(), first);
    EXPECT_FALSE(preferences.contains(HardwareIdService::kHardwareIdCacheKey));
}

TEST_F(HardwareIdTest, TestRunUsesAFixedIdentifierAndReadsNoFile)
{
    EXPECT_TRUE(HardwareIdService::defaultOptions().testRun);
    HardwareIdService a(preferences, {true, {}});
    a.init();
    // With the cached value gone, b cannot simply inherit the identifier of a, so equality means
    // that both computed the same fixed one.
    ASSERT_TRUE(preferences.remove(HardwareIdService::kHardwareIdCacheKey));
    HardwareIdService b(preferences, {true, {}});
    b.init();
    EXPECT_EQ(a.stationHardwareId(), b.stationHardwareId());
    EXPECT_EQ(a.stationHardwareId().size(), 64);
}

TEST_F(HardwareIdTest, DisplayIdFormat)
{
    EXPECT_EQ(HardwareIdService::_formatDisplayId(QStringLiteral("ABCDEFGH")), u"POS-STATION-ABCD-EFGH");
    // Seven characters cannot fill the two groups of four, so the fixed ending 01 is used.
    EXPECT_EQ(HardwareIdService::_formatDisplayId(QStringLiteral("ABCDEFG")), u"POS-STATION-01");
    EXPECT_EQ(HardwareIdService::_formatDisplayId(HardwareIdService::kFallbackHardwareId), u"POS-STATION-DEFA-ULT_");
}

} // namespace
