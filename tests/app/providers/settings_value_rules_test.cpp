/*
 * Checks the rules that turn free text into setting values, from modes, roles and printer
 * transports to station codes, PIN hashes and tenant slugs. The functions are called directly,
 * with no provider, store or event loop, so the tests share no state and can run in any order.
 * Many are tables of input and expected result, with the input printed on failure. Unrecognised
 * text yields a default, not an error. The two enum parsers are also fed the output of enumName(),
 * since a stored name must read back as the same value.
 */
#include <gtest/gtest.h>

#include <QRegularExpression>

#include "app/models/pos_user.h"
#include "providers/settings_provider.h"
#include "core/services/station_settings_enums.h"

namespace {

// Outer blanks and letter case are ignored, also for accented letters, and anything unknown
// becomes retail. Aliases must match exactly otherwise: fast_food is known, but "fast food" with a
// space falls back to retail.
TEST(SettingValueRules, OperatingModeParsing)
{
    const std::vector<std::pair<QString, PosOperatingMode>> cases = {
        {QStringLiteral("  supermarché "), PosOperatingMode::supermarket},
        {QStringLiteral("SUPERMARCHÉ"), PosOperatingMode::supermarket},
        {QStringLiteral("super_market"), PosOperatingMode::supermarket},
        {QStringLiteral("Supérette"), PosOperatingMode::supermarket},
        {QStringLiteral("superette"), PosOperatingMode::supermarket},
        {QStringLiteral("supermarche"), PosOperatingMode::supermarket},
        {QStringLiteral("restaurant"), PosOperatingMode::restaurant},
        {QStringLiteral("fastFood"), PosOperatingMode::fastFood},
        {QStringLiteral("FAST_FOOD"), PosOperatingMode::fastFood},
        {QStringLiteral("fast food"), PosOperatingMode::retail},
        {QStringLiteral("GARAGE"), PosOperatingMode::autoParts},
        {QStringLiteral("auto_parts"), PosOperatingMode::autoParts},
        {QStringLiteral("autoParts"), PosOperatingMode::autoParts},
        {QStringLiteral("retail"), PosOperatingMode::retail},
        {QString(), PosOperatingMode::retail},
        {QStringLiteral("boulangerie"), PosOperatingMode::retail},
    };
    for (const auto& [text, mode] : cases)
        EXPECT_EQ(posOperatingModeFromString(text), mode) << text.toStdString();
    for (PosOperatingMode mode : {PosOperatingMode::retail, PosOperatingMode::supermarket, PosOperatingMode::restaurant,
                                  PosOperatingMode::fastFood, PosOperatingMode::autoParts})
        EXPECT_EQ(posOperatingModeFromString(enumName(mode)), mode);
}

// Case is ignored here too, but blanks are not trimmed, unlike for operating modes: "KDS" is the
// kitchen screen, while " kds" is unknown and becomes the master till.
TEST(SettingValueRules, DeviceRoleParsing)
{
    const std::vector<std::pair<QString, DeviceRole>> cases = {
        {QStringLiteral(" kds"), DeviceRole::masterPos},
        {QStringLiteral("KDS"), DeviceRole::kdsCuisine},
        {QStringLiteral("Borne"), DeviceRole::kioskClient},
        {QStringLiteral("lane"), DeviceRole::secondaryPos},
        {QStringLiteral("caisse_secondaire"), DeviceRole::secondaryPos},
        {QStringLiteral("serveur"), DeviceRole::waiterTablet},
        {QStringLiteral("waiter_tablet"), DeviceRole::waiterTablet},
        {QStringLiteral("cuisine"), DeviceRole::kdsCuisine},
        {QStringLiteral("appel"), DeviceRole::orderCallingScreen},
        {QStringLiteral("order_calling"), DeviceRole::orderCallingScreen},
        {QStringLiteral("masterpos"), DeviceRole::masterPos},
        {QString(), DeviceRole::masterPos},
        {QStringLiteral("tablette"), DeviceRole::masterPos},
    };
    for (const auto& [text, role] : cases)
        EXPECT_EQ(deviceRoleFromString(text), role) << text.toStdString();
    // Covers the mixed-case names that enumName() produces, which the table above leaves out.
    for (DeviceRole role : {DeviceRole::masterPos, DeviceRole::secondaryPos, DeviceRole::waiterTablet, DeviceRole::kdsCuisine,
                            DeviceRole::kioskClient, DeviceRole::orderCallingScreen})
        EXPECT_EQ(deviceRoleFromString(enumName(role)), role);
}

// Five modes map onto four trades: fast food shares restaurant, so the mode cannot be recovered
// from the trade.
TEST(SettingValueRules, CoarseTradeOfEachMode)
{
    EXPECT_EQ(businessModeOf(PosOperatingMode::retail), BusinessMode::retail);
    EXPECT_EQ(businessModeOf(PosOperatingMode::supermarket), BusinessMode::supermarket);
    EXPECT_EQ(businessModeOf(PosOperatingMode::restaurant), BusinessMode::restaurant);
    EXPECT_EQ(businessModeOf(PosOperatingMode::fastFood), BusinessMode::restaurant);
    EXPECT_EQ(businessModeOf(PosOperatingMode::autoParts), BusinessMode::autoParts);
    EXPECT_EQ(enumName(BusinessMode::autoParts), u"autoParts");
}

// Only unaccented letters and digits survive. They are put in upper case and cut to six
// characters, so " caisse principale " ends as CAISSE.
TEST(SettingValueRules, StationCodeNormalisation)
{
    EXPECT_EQ(SettingsProvider::normalizeStationCode(QStringLiteral("c-02")), u"C02");
    EXPECT_EQ(SettingsProvider::normalizeStationCode(QStringLiteral(" caisse principale ")), u"CAISSE");
    EXPECT_EQ(SettingsProvider::normalizeStationCode(QString()), u"C01");
    // When nothing usable is left the fallback is returned: C01 by default, or the code given as
    // second argument.
    EXPECT_EQ(SettingsProvider::normalizeStationCode(QStringLiteral("-*- !")), u"C01");
    EXPECT_EQ(SettingsProvider::normalizeStationCode(QStringLiteral("#"), QStringLiteral("B07")), u"B07");
    // An accented letter is dropped, not turned into its plain form, which would have given E1.
    EXPECT_EQ(SettingsProvider::normalizeStationCode(QStringLiteral("é1")), u"1");
}

// Trims, ignores case and resolves the aliases. Empty or unknown text means network, which is why
// "wifi" needs no alias of its own.
TEST(SettingValueRules, PrinterTransportNormalisation)
{
    const std::vector<std::pair<QString, QString>> cases = {
        {QStringLiteral("  BT "), QStringLiteral("bluetooth")}, {QStringLiteral("Bluetooth"), QStringLiteral("bluetooth")},
        {QStringLiteral("usb_otg"), QStringLiteral("usb")},     {QStringLiteral("USB"), QStringLiteral("usb")},
        {QStringLiteral("sunmi"), QStringLiteral("sunmi")},     {QStringLiteral("wifi"), QStringLiteral("network")},
        {QString(), QStringLiteral("network")},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(SettingsProvider::_normalizeAndroidPrinterTransport(text), expected) << text.toStdString();
}

TEST(SettingValueRules, SupervisorPinHashIsSaltedAndVerifiable)
{
    const QString first = SettingsProvider::_encodeSupervisorPinHash(QStringLiteral("4826"));
    const QString second = SettingsProvider::_encodeSupervisorPinHash(QStringLiteral(" 4826 "));
    // Both inputs are the same PIN, one with outer blanks. The results differ because each call
    // draws a new salt, so two hashes cannot be compared to see whether the PINs match.
    EXPECT_NE(first, second);
    // Lower-case hex only: 32 digits of salt, a colon and 64 digits of digest, 97 characters in
    // all.
    static const QRegularExpression form(QStringLiteral("^[0-9a-f]{32}:[0-9a-f]{64}$"));
    for (const QString& encoded : {first, second}) {
        EXPECT_EQ(encoded.size(), 97);
        EXPECT_TRUE(form.match(encoded).hasMatch()) << encoded.toStdString();
        const QString salt = encoded.section(u':', 0, 0);
        // Verification hashes the candidate with the stored salt. Both results match the PIN
        // without blanks, so trimming happens before hashing.
        EXPECT_EQ(PosUser::hashPin(QStringLiteral("4826"), salt), encoded.section(u':', 1, 1));
        EXPECT_NE(PosUser::hashPin(QStringLiteral("4827"), salt), encoded.section(u':', 1, 1));
        // The salt goes into the hash as text, so its letter case counts and it must be kept
        // exactly as produced.
        EXPECT_NE(PosUser::hashPin(QStringLiteral("4826"), salt.toUpper()), encoded.section(u':', 1, 1));
    }
}

// The slug is taken from the address path first, then from the first host label, then from the
// company name, and is "default" when all of them give nothing.
TEST(SettingValueRules, TenantSlug)
{
    struct Case {
        QString url;
        QString company;
        QString slug;
    };
    // Path parts such as api, index.php and htdocs are skipped, so "/boutique2/api/index.php"
    // gives boutique2 and a bare "/api/index.php" leaves the host label. Escapes are decoded
    // before filtering: "caisse%20nord" loses its space, and "%C3%A9" is a lone accented letter
    // that leaves nothing, so the host is used.
    const std::vector<Case> cases = {
        {QStringLiteral("https://erp.example.ma/boutique2/api/index.php"), QStringLiteral("X"), QStringLiteral("boutique2")},
        {QStringLiteral(" HTTPS://ERP.Example.MA/Boutique-Two/ "), QString(), QStringLiteral("boutique-two")},
        {QStringLiteral("https://ma-boutique.example.com/api/index.php"), QStringLiteral("X"), QStringLiteral("ma-boutique")},
        {QStringLiteral("https://ma_boutique.example.com"), QString(), QStringLiteral("ma_boutique")},
        {QStringLiteral("https://erp.example.com/htdocs/caisse%20nord/"), QString(), QStringLiteral("caissenord")},
        {QStringLiteral("https://shop.example.com/%C3%A9/"), QString(), QStringLiteral("shop")},
        {QString(), QStringLiteral("Café & Co."), QStringLiteral("caf_co")},
        {QStringLiteral("   "), QStringLiteral("  "), QStringLiteral("default")},
        {QString(), QStringLiteral("éàç"), QStringLiteral("default")},
        {QStringLiteral("http://[bad"), QStringLiteral("Épicerie du Coin"), QStringLiteral("picerie_du_coin")},
    };
    // Company names are filtered differently: a run of unusable characters becomes one underscore,
    // with none left at the ends, so "Café & Co." gives caf_co. An address that cannot be parsed
    // falls through to the company name.
    for (const Case& c : cases)
        EXPECT_EQ(SettingsProvider::tenantSlugFor(c.url, c.company), c.slug) << c.url.toStdString();
}

// Both parts are required, and a value made of blanks counts as missing.
TEST(SettingValueRules, ErpLinkNeedsAddressAndKey)
{
    EXPECT_TRUE(SettingsProvider::isDolibarrConfigured(QStringLiteral("https://erp"), QStringLiteral("k")));
    EXPECT_FALSE(SettingsProvider::isDolibarrConfigured(QStringLiteral("https://erp"), QStringLiteral("   ")));
    EXPECT_FALSE(SettingsProvider::isDolibarrConfigured(QStringLiteral(" "), QStringLiteral("k")));
}

} // namespace
