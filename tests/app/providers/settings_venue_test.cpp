/*
 * Covers the two settings kept as JSON text under a single key each: the printers of the kitchen
 * stations and the restaurant's visual identity. Each has its own save method instead of going
 * through an update. Results are checked on the same provider, in the store or through a newly
 * loaded provider, and unreadable JSON must give the defaults.
 */
#include "settings_fixture.h"

#include "log_capture.h"

namespace {

// Returns a pointer into the given map, or null when the code is absent. The map must stay alive
// and unchanged while the pointer is used, so callers keep it in a local variable and do not pass
// a temporary.
const StationPrinterConfig* find(const StationPrinterConfigMap& map, const QString& code)
{
    for (const auto& [station, config] : map)
        if (station == code)
            return &config;
    return nullptr;
}

TEST_F(SettingsFixture, StationPrintersStartFromTheDefaults)
{
    auto settings = loaded();
    ASSERT_EQ(settings->stationPrinters().size(), 6u);

    // Only one station is stored. It replaces its own default entry, and the other five stay in
    // place.
    store.setString(QStringLiteral("pos_station_printers_json"),
                    QStringLiteral(R"({"bar":{"station_code":"bar","printer_type":"network","printer_ip":"127.0.0.1","copies":2}})"));
    settings = loaded();
    const StationPrinterConfigMap printers = settings->stationPrinters();
    ASSERT_EQ(printers.size(), 6u);
    ASSERT_NE(find(printers, QStringLiteral("bar")), nullptr);
    EXPECT_EQ(find(printers, QStringLiteral("bar"))->printerIp, u"127.0.0.1");
    EXPECT_EQ(find(printers, QStringLiteral("grill"))->printerType, u"receipt");

    // Blank text, broken JSON and valid JSON with a list at its root all lead back to the six
    // defaults.
    for (const QString& unreadable : {QStringLiteral("  "), QStringLiteral("{nope"), QStringLiteral("[1]")}) {
        store.setString(QStringLiteral("pos_station_printers_json"), unreadable);
        EXPECT_EQ(loaded()->stationPrinters().size(), 6u);
    }
}

TEST_F(SettingsFixture, SavedStationPrintersReadBackAndMissingStationsGetADefault)
{
    auto settings = loaded();
    StationPrinterConfigMap printers = settings->stationPrinters();
    // Relies on bar being the first entry. After the erase the front entry is hotKitchen, which
    // the next two lines change.
    printers.erase(printers.begin()); // no "bar" any more
    printers.front().second.printerType = QStringLiteral("system");
    printers.front().second.systemPrinterName = QStringLiteral("Cuisine");
    QSignalSpy spy(settings.get(), &SettingsProvider::changed);
    settings->saveStationPrinters(printers);
    EXPECT_EQ(spy.count(), 1);

    const StationPrinterConfig bar = settings->printerConfigForStation(KitchenStation::bar);
    EXPECT_EQ(bar.stationCode, u"bar");
    EXPECT_TRUE(bar.enabled);
    EXPECT_EQ(bar.printerType, u"receipt");
    EXPECT_EQ(bar.printerPort, 9100);
    EXPECT_EQ(bar.copies, 1);
    EXPECT_EQ(bar.paperWidthMm, 80);
    // Asking for the missing station builds a default on the fly without adding it to the map, so
    // five entries remain.
    EXPECT_EQ(settings->stationPrinters().size(), 5u);

    const StationPrinterConfigMap reloaded = loaded()->stationPrinters();
    const StationPrinterConfig* hot = find(reloaded, QStringLiteral("hotKitchen"));
    ASSERT_NE(hot, nullptr);
    EXPECT_EQ(hot->systemPrinterName, u"Cuisine");
}

TEST_F(SettingsFixture, VisualIdentityIsStoredSharedAndNamesTheBrand)
{
    std::vector<QString> broadcast;
    SettingsProvider::Services s = services();
    // Records names by reference, so the list is declared before the provider and outlives it.
    s.broadcastVisualIdentity = [&broadcast](const RestaurantVisualIdentity& identity) { broadcast.push_back(identity.brandName); };
    SettingsProvider settings(s);
    store.setString(QStringLiteral("pos_restaurant_visual_identity_json"), QStringLiteral("{pas du json"));
    ASSERT_TRUE(settings.loadSettings().success);
    EXPECT_EQ(settings.visualIdentity().brandName, RestaurantVisualIdentity::defaults().brandName);

    RestaurantVisualIdentity identity = settings.visualIdentity();
    identity.brandName = QStringLiteral("  Chez Atlas  ");
    settings.saveVisualIdentity(identity);
    // The second argument suppresses the broadcast: two saves, one recorded name.
    settings.saveVisualIdentity(identity, true);
    EXPECT_EQ(broadcast, std::vector<QString>{QStringLiteral("  Chez Atlas  ")});
    // Blanks are trimmed when the name is used, while the stored and broadcast identity keeps
    // them.
    EXPECT_EQ(settings.effectiveRestaurantBrandName(), u"Chez Atlas");
    EXPECT_EQ(RestaurantVisualIdentity::fromJson(store.getString(QStringLiteral("pos_restaurant_visual_identity_json")).value_or(QString())).brandName,
              u"  Chez Atlas  ");

    // The displayed name comes from the brand, then from the trimmed company name, then from a
    // built-in one. Blanking the first two in turn shows each step.
    identity.brandName = QStringLiteral(" ");
    settings.saveVisualIdentity(identity, true);
    SettingsUpdate company;
    company.companyName = QStringLiteral(" Café Atlas ");
    save(settings, company);
    EXPECT_EQ(settings.effectiveRestaurantBrandName(), u"Café Atlas");
    company.companyName = QString();
    save(settings, company);
    EXPECT_EQ(settings.effectiveRestaurantBrandName(), u"KAVRI RESTO");
}

} // namespace
