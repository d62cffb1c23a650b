/*
 * Moves settings between the store and the draft that the settings window edits. load() takes a
 * snapshot, the tabs change its fields, and toUpdate() turns the result into one SettingsUpdate
 * without writing anything itself. The sub-drafts take part through their own load and addTo. The
 * values remembered by load() let the two change checks tell a real edit from a field that was
 * merely shown, so they must stay untouched while the window is open.
 */
#include "views/settings/settings_working_copy.h"

#include <algorithm>
#include <iterator>

#include "core/services/kavri_locale_controller.h"
#include "providers/settings_provider.h"
#include "views/settings/settings_security_rules.h"

SettingsWorkingCopy SettingsWorkingCopy::load(const SettingsProvider& settings, const KavriLocaleController& locale)
{
    SettingsWorkingCopy copy;
    copy.companyName = settings.companyName();
    copy.companyAddress = settings.companyAddress();
    copy.companyPhone = settings.companyPhone();
    copy.companyEmail = settings.companyEmail();
    copy.companyIce = settings.companyIce();
    copy.companyRc = settings.companyRc();
    copy.companyIf = settings.companyIf();
    copy.companyPatente = settings.companyPatente();
    copy.stationName = settings.stationName();
    copy.stationCode = settings.stationCode();
    copy.multiLaneSyncViaMaster = settings.multiLaneSyncViaMaster();
    copy.shareParkedOrdersAcrossLanes = settings.shareParkedOrdersAcrossLanes();
    copy.strictOfflineVoucherBlock = settings.strictOfflineVoucherBlock();
    copy.currency = settings.currency();
    copy.barcodeScannerEnabled = settings.barcodeScannerEnabled();
    copy.cashDrawerEnabled = settings.cashDrawerEnabled();
    copy.launchOnStartup = settings.launchOnStartup();
    copy.isDarkMode = settings.isDarkMode();
    copy._initialDarkMode = copy.isDarkMode;
    // Only two languages come out of this: any code other than "ar" becomes "fr", so a stored "en"
    // with no loaded controller opens as "fr".
    const bool arabic = locale.isLoaded() ? locale.isArabic() : settings.appLocaleCode() == u"ar";
    copy.appLocaleCode = arabic ? QStringLiteral("ar") : QStringLiteral("fr");
    copy._initialLocaleCode = copy.appLocaleCode;
    copy.posOperatingMode = settings.posOperatingMode();
    // The draft can show only the two till roles, while _initialDeviceRole keeps the stored one
    // unfolded. A stored waiterTablet is shown as masterPos here, yet roleToStore() still returns
    // waiterTablet until chooseRole runs.
    copy.deviceRole = settings.deviceRole() == DeviceRole::secondaryPos ? DeviceRole::secondaryPos : DeviceRole::masterPos;
    copy._initialDeviceRole = settings.deviceRole();
    copy.masterServerIp = settings.masterServerIp();
    // Trimmed because roleOrMasterChanged() compares against trimmed text; a stored trailing space
    // would otherwise count as an edit.
    copy._initialMasterServerIp = copy.masterServerIp.trimmed();
    // This also writes into catalogue, scale and restaurant, but those drafts are replaced as a
    // whole further down, so during load only the top-level values set here last.
    copy.reloadPresetValues(settings);
    copy.managerPinRequiredOnVoidOrder = settings.managerPinRequiredOnVoidOrder();
    copy.managerPinRequiredOnVoidItem = settings.managerPinRequiredOnVoidItem();
    copy.managerPinRequiredOnPriceChange = settings.managerPinRequiredOnPriceChange();
    copy.managerPinRequiredOnDiscount = settings.managerPinRequiredOnDiscount();
    copy.managerDiscountThreshold = settings.managerDiscountThreshold();
    // The text starts out derived from the number so both agree; readThresholdText() carries edits
    // the other way.
    copy.managerDiscountThresholdText = SettingsSecurityRules::formatThresholdPercent(copy.managerDiscountThreshold);
    copy.managerPinRequiredOnRefund = settings.managerPinRequiredOnRefund();
    copy.managerPinRequiredOnOpenDrawer = settings.managerPinRequiredOnOpenDrawer();
    copy.lockAfterSale = settings.lockAfterSale();
    copy.autoLockMinutes = settings.autoLockMinutes();
    // The order must match the array in cashierRulesChanged(), since the two are compared by
    // position. The discount rule is left out of both.
    const bool rules[5] = { copy.managerPinRequiredOnVoidOrder, copy.managerPinRequiredOnVoidItem, copy.managerPinRequiredOnPriceChange,
                            copy.managerPinRequiredOnRefund, copy.managerPinRequiredOnOpenDrawer };
    std::copy(std::begin(rules), std::end(rules), std::begin(copy._initialCashierRules));
    copy.sales = SettingsSalesDraft::load(settings);
    copy.catalogue = SettingsCatalogueDraft::load(settings);
    copy.scale = SettingsScaleDraft::load(settings);
    copy.display = SettingsDisplayDraft::load(settings);
    copy.email = SettingsEmailDraft::load(settings);
    copy.printing = SettingsPrintingDraft::load(settings);
    copy.data = SettingsDataDraft::load(settings);
    copy.backups = SettingsBackupsDraft::load(settings);
    copy.restaurant = SettingsRestaurantDraft::load(settings);
    return copy;
}

// Overwrites only the listed fields, so other unsaved edits in the window survive a change of
// business mode, while unsaved edits to these fields are lost. Three of the sub-drafts are updated
// in part and keep the rest of their values. The remembered initial values are not touched, so the
// change checks still compare with the opening state.
void SettingsWorkingCopy::reloadPresetValues(const SettingsProvider& settings)
{
    posOperatingMode = settings.posOperatingMode();
    useFloorPlans = settings.useFloorPlans();
    barcodeScannerEnabled = settings.barcodeScannerEnabled();
    payFirstFastFoodMode = settings.payFirstFastFoodMode();
    keepKitchenOrderAfterPayment = settings.keepKitchenOrderAfterPayment();
    autoSendToKitchenOnPayment = settings.autoSendToKitchenOnPayment();
    autoPrintKitchenTicketOnPayment = settings.autoPrintKitchenTicketOnPayment();
    showDineInCounterOnTv = settings.showDineInCounterOnTv();
    showPaidBadgeOnKds = settings.showPaidBadgeOnKds();
    catalogue.posLayoutMode = settings.posLayoutMode();
    catalogue.catalogDisplayMode = settings.catalogDisplayMode();
    scale.scaleEnabled = settings.scaleEnabled();
    restaurant.enableCourseHoldAndFire = settings.enableCourseHoldAndFire();
    restaurant.requireCoversOnTableOpen = settings.requireCoversOnTableOpen();
}

SettingsUpdate SettingsWorkingCopy::toUpdate() const
{
    SettingsUpdate u;
    u.companyName = companyName.trimmed();
    u.companyAddress = companyAddress.trimmed();
    u.companyPhone = companyPhone.trimmed();
    u.companyEmail = companyEmail.trimmed();
    u.companyIce = companyIce.trimmed();
    u.companyRc = companyRc.trimmed();
    u.companyIf = companyIf.trimmed();
    u.companyPatente = companyPatente.trimmed();
    u.stationName = stationName.trimmed();
    u.stationCode = stationCode.trimmed();
    u.multiLaneSyncViaMaster = multiLaneSyncViaMaster;
    u.shareParkedOrdersAcrossLanes = shareParkedOrdersAcrossLanes;
    u.strictOfflineVoucherBlock = strictOfflineVoucherBlock;
    u.currency = currency.trimmed();
    u.barcodeScannerEnabled = barcodeScannerEnabled;
    u.cashDrawerEnabled = cashDrawerEnabled;
    u.launchOnStartup = launchOnStartup;
    u.isDarkMode = isDarkMode;
    u.appLocaleCode = appLocaleCode;
    u.posOperatingMode = posOperatingMode;
    u.deviceRole = roleToStore();
    u.masterServerIp = masterServerIp.trimmed();
    u.useFloorPlans = useFloorPlans;
    u.payFirstFastFoodMode = payFirstFastFoodMode;
    u.keepKitchenOrderAfterPayment = keepKitchenOrderAfterPayment;
    u.autoSendToKitchenOnPayment = autoSendToKitchenOnPayment;
    u.autoPrintKitchenTicketOnPayment = autoPrintKitchenTicketOnPayment;
    u.showDineInCounterOnTv = showDineInCounterOnTv;
    u.showPaidBadgeOnKds = showPaidBadgeOnKds;
    u.managerPinRequiredOnVoidOrder = managerPinRequiredOnVoidOrder;
    u.managerPinRequiredOnVoidItem = managerPinRequiredOnVoidItem;
    u.managerPinRequiredOnPriceChange = managerPinRequiredOnPriceChange;
    u.managerPinRequiredOnDiscount = managerPinRequiredOnDiscount;
    // The number is sent, not the text, so a typed threshold counts only once readThresholdText()
    // has run.
    u.managerDiscountThreshold = managerDiscountThreshold;
    u.managerPinRequiredOnRefund = managerPinRequiredOnRefund;
    u.managerPinRequiredOnOpenDrawer = managerPinRequiredOnOpenDrawer;
    u.lockAfterSale = lockAfterSale;
    u.autoLockMinutes = autoLockMinutes;
    // Without an edit the update's PIN field keeps its default state. An edited field that was
    // emptied again still passes an empty string.
    if (supervisorPinEdited)
        u.supervisorPin = supervisorPin.trimmed();
    // The combined void rule is derived, not edited: with the order rule off and the item rule on,
    // it is on; it is off only when both are off.
    u.managerPinRequiredOnVoid = managerPinRequiredOnVoidOrder || managerPinRequiredOnVoidItem;
    // The drafts fill the same update after the fields above, so if one sets a field already
    // written, the later value stands.
    sales.addTo(u);
    catalogue.addTo(u);
    scale.addTo(u);
    display.addTo(u);
    email.addTo(u);
    printing.addTo(u);
    data.addTo(u);
    backups.addTo(u);
    restaurant.addTo(u);
    return u;
}

// Compares values rather than recording edits, so a rule switched off and on again counts as
// unchanged.
bool SettingsWorkingCopy::cashierRulesChanged() const
{
    const bool now[5] = { managerPinRequiredOnVoidOrder, managerPinRequiredOnVoidItem, managerPinRequiredOnPriceChange,
                          managerPinRequiredOnRefund, managerPinRequiredOnOpenDrawer };
    return !std::equal(std::begin(now), std::end(now), std::begin(_initialCashierRules));
}

// A text that cannot be read leaves the last good number in place: with 10.0 in the draft, an
// unreadable entry keeps 10.0. The text itself is not rewritten.
void SettingsWorkingCopy::readThresholdText()
{
    if (const std::optional<double> read = SettingsSecurityRules::readThreshold(managerDiscountThresholdText))
        managerDiscountThreshold = *read;
}

// Compares the role that would be saved, so a waiter tablet whose role was not picked here reports
// no change, and neither does picking the role already stored.
bool SettingsWorkingCopy::roleOrMasterChanged() const
{
    return roleToStore() != _initialDeviceRole || masterServerIp.trimmed() != _initialMasterServerIp;
}
