/*
 * Carries the restaurant settings from the store into an editable draft and back out again. load
 * copies each value from the provider and gives every code of stationCodes() a printer entry plus
 * its address and port texts. addTo then puts the plain values into a SettingsUpdate, while the
 * station printers travel apart through afterSave, once the store holds the rest. Until that
 * moment the typed texts and the printer map live side by side, and the synced methods merge them,
 * the texts winning over the map.
 */
#include "views/settings/settings_restaurant_draft.h"

#include <algorithm>
#include <stdexcept>

#include "config/root_holders.h"
#include "providers/settings_provider.h"
#include "providers/settings_provider_update.h"
#include "views/settings/settings_restaurant_rules.h"

// Works on a fresh draft, so the members that are not settings (expandedStations, testingStation,
// creatingBilliardZone) start from their defaults each time.
SettingsRestaurantDraft SettingsRestaurantDraft::load(const SettingsProvider& settings)
{
    SettingsRestaurantDraft d;
    d.showAllOccupiedTables = settings.showAllOccupiedTables();
    d.waiterTableAccessMode = settings.waiterTableAccessMode();
    d.allowOpenUnassignedTables = settings.allowOpenUnassignedTables();
    d.hideOtherWaitersAmounts = settings.hideOtherWaitersAmounts();
    d.allowManagerOverrideLockedTable = settings.allowManagerOverrideLockedTable();
    d.waiterPayEnabled = settings.waiterPayEnabled();
    d.waiterPayAllowCash = settings.waiterPayAllowCash();
    d.waiterPayAllowCard = settings.waiterPayAllowCard();
    d.waiterPayAllowMixed = settings.waiterPayAllowMixed();
    d.waiterPayAutoPrintReceipt = settings.waiterPayAutoPrintReceipt();
    d.waiterPayRequireOpenShift = settings.waiterPayRequireOpenShift();
    d.waiterPayAllowAllWaiters = settings.waiterPayAllowAllWaiters();
    d.quickBarCashMode = settings.quickBarCashMode();
    d.autoReturnToFloorPlanAfterFire = settings.autoReturnToFloorPlanAfterFire();
    d.enableCourseHoldAndFire = settings.enableCourseHoldAndFire();
    d.enableTips = settings.enableTips();
    d.serviceChargePercent = settings.serviceChargePercent();
    d.requireCoversOnTableOpen = settings.requireCoversOnTableOpen();
    d.printKitchenNotesOnCustomerReceipt = settings.printKitchenNotesOnCustomerReceipt();
    d.moveTableToCleaningAfterPay = settings.moveTableToCleaningAfterPay();
    d.billiardAddonEnabled = settings.billiardAddonEnabled();
    d.billiardDefaultHourlyRate = settings.billiardDefaultHourlyRate();
    d.billiardDefaultNightRate = settings.billiardDefaultNightRate();
    d.billiardNightStartHour = settings.billiardNightStartHour();
    d.billiardDefaultPerGameRate = settings.billiardDefaultPerGameRate();
    d.billiardMinChargeMinutes = settings.billiardMinChargeMinutes();
    d.billiardRoundingMinutes = settings.billiardRoundingMinutes();
    d.billiardPrepaidWarningMinutes = settings.billiardPrepaidWarningMinutes();
    d.kdsAlertSound = settings.kdsAlertSound();
    d.kitchenAutoPrint = settings.kitchenAutoPrint();
    d.kdsWarningMinutes = settings.kdsWarningMinutes();
    d.kdsUrgentMinutes = settings.kdsUrgentMinutes();
    d.kdsDefaultStation = settings.kdsDefaultStation();
    d.kioskRequireTentNumber = settings.kioskRequireTentNumber();
    d.kioskAllowCounterPay = settings.kioskAllowCounterPay();
    d.kioskTpeEnabled = settings.kioskTpeEnabled();
    d.kioskAutoResetSeconds = settings.kioskAutoResetSeconds();
    d.deliveryWebhooksEnabled = settings.deliveryWebhooksEnabled();
    d.glovoWebhookSecret = settings.glovoWebhookSecret();
    d.yassirWebhookSecret = settings.yassirWebhookSecret();
    // The reference copies are taken from the draft's own fields right after loading, so an
    // untouched secret compares equal in addTo and is left out of the update.
    d._initialGlovoWebhookSecret = d.glovoWebhookSecret;
    d._initialYassirWebhookSecret = d.yassirWebhookSecret;

    // Stored entries come first and in their stored order; the loop below only appends the codes
    // that have none. Entries whose code is not in stationCodes() stay in the map, but get no
    // address or port text.
    d.stationPrinters = settings.stationPrinters();
    for (const QString& code : SettingsRestaurantRules::stationCodes()) {
        const bool stored = std::any_of(d.stationPrinters.begin(), d.stationPrinters.end(), [&](const auto& e) { return e.first == code; });
        // Adding the default here means the map and the two text maps cover the same six codes
        // afterwards. With only two of the six stored, for instance, four entries are appended.
        if (!stored)
            d.stationPrinters.emplace_back(code, SettingsRestaurantRules::defaultStationConfig(code));
        // Read after the default was added, so the texts start from what the map really holds,
        // stored or default.
        const StationPrinterConfig config = d.stationConfig(code);
        d.stationIpTexts.insert(code, config.printerIp);
        d.stationPortTexts.insert(code, QString::number(config.printerPort));
    }
    return d;
}

// Station printers are not part of the update: afterSave writes them. A new plain setting needs
// its line both here and in load, otherwise it is either shown with the header's default or never
// sent.
void SettingsRestaurantDraft::addTo(SettingsUpdate& u) const
{
    u.showAllOccupiedTables = showAllOccupiedTables;
    u.waiterTableAccessMode = waiterTableAccessMode;
    u.allowOpenUnassignedTables = allowOpenUnassignedTables;
    u.hideOtherWaitersAmounts = hideOtherWaitersAmounts;
    u.allowManagerOverrideLockedTable = allowManagerOverrideLockedTable;
    u.waiterPayEnabled = waiterPayEnabled;
    u.waiterPayAllowCash = waiterPayAllowCash;
    u.waiterPayAllowCard = waiterPayAllowCard;
    u.waiterPayAllowMixed = waiterPayAllowMixed;
    u.waiterPayAutoPrintReceipt = waiterPayAutoPrintReceipt;
    u.waiterPayRequireOpenShift = waiterPayRequireOpenShift;
    u.waiterPayAllowAllWaiters = waiterPayAllowAllWaiters;
    u.quickBarCashMode = quickBarCashMode;
    u.autoReturnToFloorPlanAfterFire = autoReturnToFloorPlanAfterFire;
    u.enableCourseHoldAndFire = enableCourseHoldAndFire;
    u.enableTips = enableTips;
    u.serviceChargePercent = serviceChargePercent;
    u.requireCoversOnTableOpen = requireCoversOnTableOpen;
    u.printKitchenNotesOnCustomerReceipt = printKitchenNotesOnCustomerReceipt;
    u.moveTableToCleaningAfterPay = moveTableToCleaningAfterPay;
    u.billiardAddonEnabled = billiardAddonEnabled;
    u.billiardDefaultHourlyRate = billiardDefaultHourlyRate;
    u.billiardDefaultNightRate = billiardDefaultNightRate;
    u.billiardNightStartHour = billiardNightStartHour;
    u.billiardDefaultPerGameRate = billiardDefaultPerGameRate;
    u.billiardMinChargeMinutes = billiardMinChargeMinutes;
    u.billiardRoundingMinutes = billiardRoundingMinutes;
    u.billiardPrepaidWarningMinutes = billiardPrepaidWarningMinutes;
    u.kdsAlertSound = kdsAlertSound;
    u.kitchenAutoPrint = kitchenAutoPrint;
    u.kdsWarningMinutes = kdsWarningMinutes;
    u.kdsUrgentMinutes = kdsUrgentMinutes;
    u.kdsDefaultStation = kdsDefaultStation;
    u.kioskRequireTentNumber = kioskRequireTentNumber;
    u.kioskAllowCounterPay = kioskAllowCounterPay;
    u.kioskTpeEnabled = kioskTpeEnabled;
    u.kioskAutoResetSeconds = kioskAutoResetSeconds;
    u.deliveryWebhooksEnabled = deliveryWebhooksEnabled;
    // Rewritten only when edited, as the ERP key: a secret the vault could not open loads as
    // empty and must not be replaced by nothing.
    if (glovoWebhookSecret.trimmed() != _initialGlovoWebhookSecret.trimmed())
        u.glovoWebhookSecret = glovoWebhookSecret.trimmed();
    // Both sides are trimmed, so adding spaces around a loaded secret is no edit and leaves the
    // update's field alone. Clearing a secret that did load is an edit: "abc" against "" differs,
    // and the empty text is sent.
    if (yassirWebhookSecret.trimmed() != _initialYassirWebhookSecret.trimmed())
        u.yassirWebhookSecret = yassirWebhookSecret.trimmed();
}

// The empty string means no objection, so no value of this draft holds back a save.
QString SettingsRestaurantDraft::refusal(const SettingsProvider& settings) const
{
    Q_UNUSED(settings);
    return {};
}

// Must run after the update is stored, since a throw here cannot undo it. The map passed on is the
// synced one: stationPrinters alone would miss an address or port that was only typed.
void SettingsRestaurantDraft::afterSave(RootHolders& holders) const
{
    // The save reports the refusal and stays open; the other values are stored already.
    if (!holders.settings().saveStationPrinters(syncedStationPrinters()))
        throw std::runtime_error("les imprimantes des postes de cuisine n'ont pas été enregistrées.");
}

// Scans in order and returns a copy of the first match. Changing the result does not touch the
// draft; it has to go back through setStationConfig.
StationPrinterConfig SettingsRestaurantDraft::stationConfig(const QString& code) const
{
    for (const auto& [key, config] : stationPrinters) {
        if (key == code)
            return config;
    }
    return SettingsRestaurantRules::defaultStationConfig(code);
}

namespace {

// Stops at the first entry with the code, the same one stationConfig reads, so a later duplicate
// would be neither read nor changed. Replacing in place keeps the entry's position.
void replaceOrAdd(StationPrinterConfigMap& map, const QString& code, const StationPrinterConfig& config)
{
    for (auto& entry : map) {
        if (entry.first == code) {
            entry.second = config;
            return;
        }
    }
    map.emplace_back(code, config);
}

} // namespace

// Leaves stationIpTexts and stationPortTexts as they are. A new address or port given only through
// `config` is therefore overruled by the texts when the station is synced; change the texts along
// with it.
void SettingsRestaurantDraft::setStationConfig(const QString& code, const StationPrinterConfig& config)
{
    replaceOrAdd(stationPrinters, code, config);
}

// Const and by value: the draft keeps its raw texts, so a half-typed port is not rewritten under
// the user's hands.
StationPrinterConfig SettingsRestaurantDraft::syncedStationConfig(const QString& code) const
{
    StationPrinterConfig config = stationConfig(code);
    // Set again because a stored entry may carry another stationCode inside than the key it is
    // filed under; the key wins.
    config.stationCode = code;
    // Tests for presence, not for emptiness: a text the user cleared is still present and clears
    // the address, while a code without any text keeps the configured one.
    if (stationIpTexts.contains(code))
        config.printerIp = stationIpTexts.value(code).trimmed();
    const QString portText = stationPortTexts.contains(code) ? stationPortTexts.value(code) : QString::number(config.printerPort);
    // The fallback is 9100 and not the port in the map. With 9200 stored and "70000" typed,
    // readPort gives none and the result is 9100; with no text at all, 9200 goes through as its
    // own text and is kept.
    config.printerPort = SettingsRestaurantRules::readPort(portText).value_or(9100);
    return config;
}

StationPrinterConfigMap SettingsRestaurantDraft::syncedStationPrinters() const
{
    // A copy, as the method is const: syncing for a save does not alter the draft, which stays
    // editable if that save fails.
    StationPrinterConfigMap map = stationPrinters;
    for (const QString& code : SettingsRestaurantRules::stationCodes())
        replaceOrAdd(map, code, syncedStationConfig(code));
    return map;
}
