/*
 * Checks the link between each settings key, the getter that reads it and the form in which a save
 * stores it. One table of rows drives three tests: an empty store, a store with a valid value
 * under each key, and a store with a value of the wrong kind under each key. Two further tables
 * cover stored values that are out of range or malformed, and the clamping and trimming done on
 * saving. Values are put in the store before the provider is loaded, and saved values are read raw
 * from the store, so reading and writing are checked apart. The last test covers effects beyond
 * the key itself.
 */
#include "settings_fixture.h"

#include <functional>

// Every key of the settings, read and written through the real preference store: as tables of
// (key, stored value, value read) and (argument given, key, value stored).

namespace {

// One key with its getter and three values. The values carry their kind in their QVariant type,
// which decides how they are written to the store.
struct KeyRow {
    const char* key;
    // Wraps the getter's result in a QVariant, so that getters returning bool, integer, real, text
    // or an enum fit in one table.
    std::function<QVariant(const SettingsProvider&)> read;
    // Its type also tells wrongKind() which kind to avoid.
    QVariant fallback; // read from an empty store
    // For a key with an enum getter this is a text, possibly an alias or a spelling with other
    // case and spaces.
    QVariant stored;   // a value of the key's kind
    // Differs from the stored value where the getter gives a normal form: " c-02 b " is read as
    // "C02B".
    QVariant expected; // what the getter gives for it
};

// For keys whose value is read back unchanged: the sample is both stored and expected. Choose a
// sample that differs from the fallback, or a getter that ignored its key would still pass. Write
// whole numbers as qint64(3), not 3: a plain int gets another QVariant type, which writeTyped()
// would store as text.
#define ROW(key, getter, fallback, sample) \
    KeyRow{key, [](const SettingsProvider& s) { return QVariant::fromValue(s.getter()); }, QVariant::fromValue(fallback), \
           QVariant::fromValue(sample), QVariant::fromValue(sample)}
// For keys where the stored and the expected value have to be given apart, as with " USB_OTG ",
// which is read as "usb".
#define ROW_READ(key, getter, fallback, stored, expected) \
    KeyRow{key, [](const SettingsProvider& s) { return QVariant::fromValue(s.getter()); }, QVariant::fromValue(fallback), \
           QVariant::fromValue(stored), QVariant::fromValue(expected)}
// For getters that return an enum: the comparison is made on the text from enumName(), so a
// failure prints a readable name. The last three arguments go into QStringLiteral and must be bare
// string literals. The stored text need not be the enum's name: " GARAGE " reads as autoParts and
// "58mm" as mm58.
#define ROW_NAME(key, getter, fallback, stored, expected) \
    KeyRow{key, [](const SettingsProvider& s) { return QVariant(enumName(s.getter())); }, QVariant(QStringLiteral(fallback)), \
           QVariant(QStringLiteral(stored)), QVariant(QStringLiteral(expected))}

// Built at the first call and shared by the tests that loop over it; it is constant, so no test
// can alter it for the next.
const std::vector<KeyRow>& keyRows()
{
    // In the plain rows a sample is made from its fallback: booleans are inverted, whole numbers
    // are 3 higher (9100 gives 9103) and reals 2.5 higher (20.0 gives 22.5). Sample texts contain
    // the getter's name, so a getter reading another text key shows up in the failure message. A
    // new key needs one row here to be covered by the three table tests. Two rows with one key
    // would overwrite each other when the whole table is stored.
    static const std::vector<KeyRow> rows = {
        ROW("pos_company_name", companyName, QString(), QStringLiteral("valeur de companyName")),
        ROW("pos_company_address", companyAddress, QString(), QStringLiteral("valeur de companyAddress")),
        ROW("pos_company_phone", companyPhone, QString(), QStringLiteral("valeur de companyPhone")),
        ROW("pos_company_email", companyEmail, QString(), QStringLiteral("valeur de companyEmail")),
        ROW("pos_company_ice", companyIce, QString(), QStringLiteral("valeur de companyIce")),
        ROW("pos_company_rc", companyRc, QString(), QStringLiteral("valeur de companyRc")),
        ROW("pos_company_if", companyIf, QString(), QStringLiteral("valeur de companyIf")),
        ROW("pos_company_patente", companyPatente, QString(), QStringLiteral("valeur de companyPatente")),
        ROW("pos_station_name", stationName, QStringLiteral("POS 1 - Comptoir"), QStringLiteral("valeur de stationName")),
        ROW_READ("pos_station_code", stationCode, QStringLiteral("C01"), QStringLiteral(" c-02 b "), QStringLiteral("C02B")),
        ROW("pos_currency", currency, QStringLiteral("DH"), QStringLiteral("valeur de currency")),
        ROW_READ("pos_app_locale", appLocaleCode, QStringLiteral("fr"), QStringLiteral(" AR"), QStringLiteral("ar")),
        ROW("pos_skin_dark_mode", isDarkMode, true, false),
        ROW("pos_launch_on_startup", launchOnStartup, false, true),
        ROW("pos_master_server_ip", masterServerIp, QString(), QStringLiteral("valeur de masterServerIp")),
        ROW("pos_use_floor_plans", useFloorPlans, false, true),
        ROW("pos_layout_mode", posLayoutMode, QStringLiteral("visual"), QStringLiteral("valeur de posLayoutMode")),
        ROW("pos_catalog_display_mode", catalogDisplayMode, QStringLiteral("categoriesFirst"), QStringLiteral("valeur de catalogDisplayMode")),
        ROW("pos_sound_effects", soundsMaster, true, false),
        ROW("pos_sound_navigation", soundNavigation, false, true),
        ROW("pos_sound_item_added", soundItemAdded, true, false),
        ROW("pos_sound_item_not_found", soundItemNotFound, true, false),
        ROW("pos_barcode_scanner_enabled", barcodeScannerEnabled, true, false),
        ROW("cash_drawer_enabled", cashDrawerEnabled, true, false),
        ROW("pos_default_search", defaultSearch, QStringLiteral("Name"), QStringLiteral("valeur de defaultSearch")),
        ROW("pos_show_search_options", showSearchOptions, true, false),
        ROW("pos_default_discount_type", defaultDiscountType, QStringLiteral("Percentage"), QStringLiteral("valeur de defaultDiscountType")),
        ROW("pos_item_discount_allowed", singleItemDiscountAllowed, true, false),
        ROW("pos_allow_custom_price", allowCustomPrice, true, false),
        ROW("pos_separate_rows", separateRowForEachItem, false, true),
        ROW("pos_prevent_negative_inv", preventNegativeInventory, false, true),
        ROW("pos_single_user", singleUser, false, true),
        ROW("pos_shortcut_payment_confirm", shortcutKeysPaymentConfirmation, true, false),
        ROW("pos_show_items_payment", showItemsOnPaymentForm, true, false),
        ROW("pos_payment_rows", numberOfPaymentTypeRows, qint64(0), qint64(3)),
        ROW("pos_default_due_date", defaultDueDateDays, qint64(0), qint64(3)),
        ROW("pos_default_vat_rate", defaultVatRate, 20.0, 22.5),
        ROW("pos_prices_include_tax", pricesIncludeTax, true, false),
        ROW("pos_vat_disabled", isVatDisabled, false, true),
        ROW("pos_remove_vat_passager", removeVatForPassager, false, true),
        ROW("pos_low_stock_threshold", lowStockThreshold, qint64(5), qint64(8)),
        ROW("pos_default_warehouse_id", defaultWarehouseId, qint64(1), qint64(4)),
        ROW("pos_scale_barcode_prefix", scaleBarcodePrefix, QStringLiteral("20"), QStringLiteral("valeur de scaleBarcodePrefix")),
        ROW("pos_scale_price_barcode_prefixes", scalePriceBarcodePrefixes, QStringLiteral("22,23,24,25,26,27,28,29"), QStringLiteral("valeur de scalePriceBarcodePrefixes")),
        ROW("pos_auto_fetch_online_images", autoFetchOnlineImages, false, true),
        ROW("pos_loyalty_enabled", loyaltyEnabled, true, false),
        ROW("pos_loyalty_points_per_currency", loyaltyPointsPerCurrency, 0.1, 2.6),
        ROW("pos_loyalty_point_value", loyaltyPointValue, 1.0, 3.5),
        ROW("pos_reset_order_day_close", resetOrderNumberOnDayClose, false, true),
        ROW("pos_warn_cash_limit_5000_b2b", warnCashLimit5000B2b, true, false),
        ROW("pos_warn_or_block_cash_limit_20000", warnOrBlockCashLimit20000, true, false),
        ROW("pos_track_cash_stamp_duty_025", trackCashStampDuty025, false, true),
        ROW("pos_cash_drop_alert_threshold", cashDropAlertThreshold, 5000.0, 5002.5),
        ROW("pos_strict_offline_voucher_block", strictOfflineVoucherBlock, true, false),
        ROW("pos_blind_close_enabled", blindCloseEnabled, false, true),
        ROW("pos_manager_pin_discount", managerPinRequiredOnDiscount, true, false),
        ROW("pos_manager_discount_threshold", managerDiscountThreshold, 10.0, 12.5),
        ROW("pos_manager_pin_void_order", managerPinRequiredOnVoidOrder, true, false),
        ROW("pos_manager_pin_void_item", managerPinRequiredOnVoidItem, true, false),
        ROW("pos_manager_pin_price_change", managerPinRequiredOnPriceChange, true, false),
        ROW("pos_manager_pin_refund", managerPinRequiredOnRefund, true, false),
        ROW("pos_manager_pin_open_drawer", managerPinRequiredOnOpenDrawer, true, false),
        ROW("pos_lock_after_sale", lockAfterSale, false, true),
        ROW("pos_auto_lock_minutes", autoLockMinutes, qint64(0), qint64(3)),
        ROW("printer_type", printerType, QStringLiteral("system"), QStringLiteral("valeur de printerType")),
        ROW("printer_ip", printerIp, QStringLiteral("192.168.1.200"), QStringLiteral("valeur de printerIp")),
        ROW("printer_port", printerPort, qint64(9100), qint64(9103)),
        ROW("pos_selected_system_printer", selectedSystemPrinter, QString(), QStringLiteral("valeur de selectedSystemPrinter")),
        ROW("pos_selected_usb_printer_path", selectedUsbPrinterPath, QString(), QStringLiteral("valeur de selectedUsbPrinterPath")),
        ROW_READ("pos_android_printer_transport", androidPrinterTransport, QStringLiteral("network"), QStringLiteral(" USB_OTG "), QStringLiteral("usb")),
        ROW("pos_android_bt_printer_address", androidBtPrinterAddress, QString(), QStringLiteral("valeur de androidBtPrinterAddress")),
        ROW("pos_android_bt_printer_name", androidBtPrinterName, QString(), QStringLiteral("valeur de androidBtPrinterName")),
        ROW("pos_android_usb_printer_name", androidUsbPrinterName, QString(), QStringLiteral("valeur de androidUsbPrinterName")),
        ROW("pos_print_logo", printLogo, true, false),
        ROW("pos_receipt_header", receiptHeader, QString(), QStringLiteral("valeur de receiptHeader")),
        ROW("pos_receipt_footer", receiptFooter, QStringLiteral("Garantie SAV sur présentation de ce ticket."), QStringLiteral("valeur de receiptFooter")),
        ROW("pos_auto_cut", autoCut, true, false),
        ROW("pos_open_drawer_on_cash", openDrawerOnCash, true, false),
        ROW("pos_print_tax_details", printTaxDetails, true, false),
        ROW("pos_print_address_phone", printAddressPhone, true, false),
        ROW("pos_print_order_number", printOrderNumber, true, false),
        ROW("pos_print_date", printDate, true, false),
        ROW("pos_print_cashier", printCashier, true, false),
        ROW("pos_print_customer", printCustomer, true, false),
        ROW("pos_print_item_code", printItemCode, false, true),
        ROW("pos_print_item_price", printItemPrice, true, false),
        ROW("pos_print_item_discount", printItemDiscount, true, false),
        ROW("pos_print_tax_breakdown", printTaxBreakdown, true, false),
        ROW("pos_print_payment_details", printPaymentDetails, true, false),
        ROW("pos_print_barcode", printBarcode, true, false),
        ROW_READ("pos_barcode_type", barcodeType, QStringLiteral("CODE128"), QStringLiteral(" qr-code"), QStringLiteral("QR")),
        ROW("pos_number_of_copies", numberOfCopies, qint64(1), qint64(4)),
        ROW("pos_display_receipt_dialog", displayReceiptPrintDialog, true, false),
        ROW("pos_auto_print_receipt_after_sale", autoPrintReceiptAfterSale, false, true),
        ROW("pos_merge_receipt_items", mergeItemsOnReceipt, true, false),
        ROW("pos_scale_enabled", scaleEnabled, false, true),
        ROW("pos_scale_protocol", scaleProtocol, QStringLiteral("CAS PD-II / POS-6"), QStringLiteral("valeur de scaleProtocol")),
        ROW("pos_scale_baud_rate", scaleBaudRate, qint64(9600), qint64(9603)),
        ROW("pos_customer_display_enabled", customerDisplayEnabled, false, true),
        ROW("pos_customer_display_port", customerDisplayPort, QStringLiteral("/dev/tty.usbserial-vfd"), QStringLiteral("valeur de customerDisplayPort")),
        ROW("pos_customer_display_line2", customerDisplayLine2, QStringLiteral("Bienvenue !"), QStringLiteral("valeur de customerDisplayLine2")),
        ROW("pos_customer_display_format", customerDisplayFormat, QStringLiteral("{LABEL} {PRICE}"), QStringLiteral("valeur de customerDisplayFormat")),
        ROW("pos_email_receipt_enabled", emailReceiptEnabled, false, true),
        ROW("pos_smtp_host", smtpHost, QString(), QStringLiteral("valeur de smtpHost")),
        ROW("pos_smtp_port", smtpPort, qint64(465), qint64(468)),
        ROW("pos_smtp_ssl", smtpSsl, true, false),
        ROW("pos_smtp_user", smtpUser, QString(), QStringLiteral("valeur de smtpUser")),
        ROW("pos_owner_report_email", ownerReportEmail, QString(), QStringLiteral("valeur de ownerReportEmail")),
        ROW("pos_auto_email_z_report", autoEmailZReport, false, true),
        ROW("pos_auto_backup_enabled", autoBackupEnabled, true, false),
        ROW("pos_auto_backup_mirror_dir", autoBackupMirrorDir, QString(), QStringLiteral("valeur de autoBackupMirrorDir")),
        ROW("dolibarr_url", dolibarrUrl, QString(), QStringLiteral("valeur de dolibarrUrl")),
        ROW("pos_allow_lan_http", allowLanHttp, false, true),
        ROW("pos_dolibarr_warehouse_id", dolibarrWarehouseId, qint64(0), qint64(3)),
        ROW("pos_selected_warehouse_name", selectedWarehouseName, QString(), QStringLiteral("valeur de selectedWarehouseName")),
        ROW("pos_dolibarr_cash_account_id", dolibarrCashAccountId, qint64(0), qint64(3)),
        ROW("pos_selected_cash_account_name", selectedCashAccountName, QString(), QStringLiteral("valeur de selectedCashAccountName")),
        ROW("pos_dolibarr_card_account_id", dolibarrCardAccountId, qint64(0), qint64(3)),
        ROW("pos_selected_card_account_name", selectedCardAccountName, QString(), QStringLiteral("valeur de selectedCardAccountName")),
        ROW("pos_dolibarr_check_account_id", dolibarrCheckAccountId, qint64(0), qint64(3)),
        ROW("pos_dolibarr_transfer_account_id", dolibarrTransferAccountId, qint64(0), qint64(3)),
        ROW("pos_dolibarr_mobile_account_id", dolibarrMobileAccountId, qint64(0), qint64(3)),
        ROW("pos_dolibarr_voucher_account_id", dolibarrVoucherAccountId, qint64(0), qint64(3)),
        ROW("pos_dolibarr_check_payment_id", dolibarrCheckPaymentId, qint64(7), qint64(10)),
        ROW("pos_dolibarr_transfer_payment_id", dolibarrTransferPaymentId, qint64(2), qint64(5)),
        ROW("pos_dolibarr_mobile_payment_id", dolibarrMobilePaymentId, qint64(6), qint64(9)),
        ROW("pos_dolibarr_voucher_payment_id", dolibarrVoucherPaymentId, qint64(7), qint64(10)),
        ROW("pos_dolibarr_default_client_id", dolibarrDefaultClientId, qint64(0), qint64(3)),
        ROW("pos_sync_interval_seconds", syncIntervalSeconds, qint64(15), qint64(18)),
        ROW("pos_multi_lane_sync_via_master", multiLaneSyncViaMaster, true, false),
        ROW("pos_share_parked_orders_lanes", shareParkedOrdersAcrossLanes, true, false),
        ROW("pos_hot_standby_enabled", hotStandbyEnabled, false, true),
        ROW("pos_hot_standby_interval_sec", hotStandbySyncIntervalSec, qint64(15), qint64(18)),
        ROW("pos_hot_standby_failover_misses", hotStandbyFailoverMisses, qint64(3), qint64(6)),
        ROW("pos_standby_secondary_url", standbySecondaryHostUrl, QString(), QStringLiteral("valeur de standbySecondaryHostUrl")),
        ROW("pos_delivery_webhooks_enabled", deliveryWebhooksEnabled, false, true),
        ROW("pos_delivery_drivers_csv", deliveryDriversCsv, QStringLiteral("Livreur Interne,Glovo,Yassir,Kaalix"), QStringLiteral("valeur de deliveryDriversCsv")),
        ROW("pos_kds_alert_sound", kdsAlertSound, true, false),
        ROW("pos_kds_warning_minutes", kdsWarningMinutes, qint64(8), qint64(11)),
        ROW("pos_kds_urgent_minutes", kdsUrgentMinutes, qint64(15), qint64(18)),
        ROW("pos_kds_default_station", kdsDefaultStation, QStringLiteral("all"), QStringLiteral("valeur de kdsDefaultStation")),
        ROW("pos_kiosk_auto_reset_seconds", kioskAutoResetSeconds, qint64(45), qint64(48)),
        ROW("pos_kiosk_allow_counter_pay", kioskAllowCounterPay, true, false),
        ROW("pos_kiosk_require_tent_number", kioskRequireTentNumber, true, false),
        ROW("pos_kiosk_tpe_enabled", kioskTpeEnabled, false, true),
        ROW("pos_business_day_cutoff_hour", businessDayCutoffHour, qint64(5), qint64(8)),
        ROW("pos_kitchen_auto_print", kitchenAutoPrint, true, false),
        ROW("pos_auto_return_floor_plan", autoReturnToFloorPlanAfterFire, true, false),
        ROW("pos_quick_bar_cash_mode", quickBarCashMode, false, true),
        ROW("pos_enable_course_hold_fire", enableCourseHoldAndFire, true, false),
        ROW("pos_enable_tips", enableTips, false, true),
        ROW("pos_service_charge_percent", serviceChargePercent, 0.0, 2.5),
        ROW("pos_require_covers_table_open", requireCoversOnTableOpen, true, false),
        ROW("pos_print_kitchen_notes_receipt", printKitchenNotesOnCustomerReceipt, false, true),
        ROW("pos_move_table_cleaning_after_pay", moveTableToCleaningAfterPay, false, true),
        ROW("pos_keep_kitchen_order_after_payment", keepKitchenOrderAfterPayment, true, false),
        ROW("pos_auto_send_kitchen_on_payment", autoSendToKitchenOnPayment, true, false),
        ROW("pos_auto_print_kitchen_on_payment", autoPrintKitchenTicketOnPayment, true, false),
        ROW("pos_show_dine_in_counter_on_tv", showDineInCounterOnTv, true, false),
        ROW("pos_show_paid_badge_on_kds", showPaidBadgeOnKds, true, false),
        ROW("pos_show_occupied_tables", showAllOccupiedTables, true, false),
        ROW("pos_allow_open_unassigned_tables", allowOpenUnassignedTables, true, false),
        ROW("pos_hide_other_waiters_amounts", hideOtherWaitersAmounts, true, false),
        ROW("pos_allow_manager_override_locked_table", allowManagerOverrideLockedTable, true, false),
        ROW("pos_waiter_pay_enabled", waiterPayEnabled, false, true),
        ROW("pos_waiter_pay_allow_cash", waiterPayAllowCash, true, false),
        ROW("pos_waiter_pay_allow_card", waiterPayAllowCard, true, false),
        ROW("pos_waiter_pay_allow_mixed", waiterPayAllowMixed, true, false),
        ROW("pos_waiter_pay_auto_print_receipt", waiterPayAutoPrintReceipt, true, false),
        ROW("pos_waiter_pay_require_open_shift", waiterPayRequireOpenShift, true, false),
        ROW("pos_waiter_pay_allow_all_waiters", waiterPayAllowAllWaiters, false, true),
        ROW("pos_use_service_channel_vat", useServiceChannelVat, false, true),
        ROW("pos_dine_in_vat_rate", dineInVatRate, 10.0, 12.5),
        ROW("pos_takeaway_vat_rate", takeawayVatRate, 10.0, 12.5),
        ROW("pos_delivery_vat_rate", deliveryVatRate, 10.0, 12.5),
        ROW("pos_billiard_addon_enabled", billiardAddonEnabled, false, true),
        ROW("pos_billiard_default_hourly_rate", billiardDefaultHourlyRate, 60.0, 62.5),
        ROW("pos_billiard_default_night_rate", billiardDefaultNightRate, 70.0, 72.5),
        ROW("pos_billiard_night_start_hour", billiardNightStartHour, qint64(18), qint64(21)),
        ROW("pos_billiard_default_per_game_rate", billiardDefaultPerGameRate, 10.0, 12.5),
        ROW("pos_billiard_min_charge_minutes", billiardMinChargeMinutes, qint64(15), qint64(18)),
        ROW("pos_billiard_rounding_minutes", billiardRoundingMinutes, qint64(5), qint64(8)),
        ROW("pos_billiard_prepaid_warning_minutes", billiardPrepaidWarningMinutes, qint64(2), qint64(5)),
        ROW_NAME("pos_operating_mode", posOperatingMode, "retail", " GARAGE ", "autoParts"),
        ROW_NAME("pos_device_role", deviceRole, "masterPos", "Serveur", "waiterTablet"),
        ROW_NAME("pos_waiter_table_access_mode", waiterTableAccessMode, "allAccess", " OWN_ORDERS_ONLY ", "ownOrdersOnly"),
        ROW_NAME("printer_width", printerWidth, "mm80", "58mm", "mm58"),
        ROW_READ("pos_scale_port", scalePort, QStringLiteral("/dev/tty.usbserial"), QStringLiteral("/dev/ttyUSB0"), QStringLiteral("/dev/ttyUSB0")),
        ROW_READ("pos_customer_display_line1", customerDisplayLine1, QStringLiteral("KAVRI POS"), QStringLiteral("Bonjour"), QStringLiteral("Bonjour")),
        ROW_READ("pos_pay_first_fastfood_mode", payFirstFastFoodMode, false, true, true),
        ROW_READ("pos_setup_completed", isSetupCompleted, false, true, true),
        ROW_READ("pos_supervisor_pin_hash", supervisorPinHash, QString(), QStringLiteral(" ab:cd "), QStringLiteral("ab:cd")),
        ROW_READ("pos_supervisor_pin_length", supervisorPinLength, qint64(4), qint64(6), qint64(6)),
        ROW_READ("pos_admin_recovery_code_hash", adminRecoveryCodeHash, QString(), QStringLiteral("h"), QStringLiteral("h")),
        ROW_READ("pos_print_mode", printMode, QStringLiteral("preview"), QStringLiteral("disabled"), QStringLiteral("disabled")),
        ROW_READ("pos_last_backup_at", lastBackupAt, QString(), QStringLiteral("2026-03-01T08:00:00.000"), QStringLiteral("2026-03-01T08:00:00.000")),
    };
    return rows;
}

// Picks the store's setter from the type held by the QVariant, so the value lands in the store as
// that kind. Returns what the setter returns; callers assert it, because a write that failed would
// otherwise look like a wrong default.
bool writeTyped(PreferenceStore& store, const QString& key, const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
        return store.setBool(key, value.toBool());
    // This is the type of qint64. A QVariant made from a plain int has the type Int and would fall
    // through to the text branch.
    case QMetaType::LongLong:
        return store.setInt(key, value.toLongLong());
    // Kept apart from whole numbers, so that a real such as 20.0 is stored as a real and not as
    // 20.
    case QMetaType::Double:
        return store.setDouble(key, value.toDouble());
    // Text values end here, and so would any type without a branch of its own, turned into text by
    // toString().
    default:
        return store.setString(key, value.toString());
    }
}

// A value of another kind than the key's.
QVariant wrongKind(const QVariant& value)
{
    // The result has a different type from the argument in each branch: the first three give text,
    // and text gives a whole number.
    switch (value.typeId()) {
    case QMetaType::Bool:
        // A text that QVariant would readily convert to a bool. A getter that converted instead of
        // checking the kind would return true and fail on the rows whose default is false.
        return QStringLiteral("true");
    case QMetaType::LongLong:
        // Again convertible on purpose: a lenient getter would give 12, which is no row's default.
        return QStringLiteral("12");
    case QMetaType::Double:
        // Text, not a whole number: a whole number under a key for reals is accepted, as the
        // out-of-range cases show with 12 read as 12.0.
        return QStringLiteral("1.5");
    default:
        // Converted to text this would be "7", which no text row has as its default.
        return qint64(7);
    }
}

// The fixture has cleared the store, so whatever a getter returns here comes from the provider's
// own defaults.
TEST_F(SettingsFixture, EveryKeyReadsItsDefaultFromAnEmptyStore)
{
    auto settings = loaded();
    // EXPECT lets the loop go on after a mismatch, so one run reports each wrong default, with its
    // key printed beside it.
    for (const KeyRow& row : keyRows())
        EXPECT_EQ(row.read(*settings), row.fallback) << row.key;
    // An unset logo path is an empty optional rather than an empty text, so it is checked outside
    // the table.
    EXPECT_EQ(settings->companyLogoPath(), std::nullopt);
    // The four secrets have no row in the table. On a fresh start each must read as empty, not as
    // an error or a placeholder.
    EXPECT_TRUE(settings->smtpPassword().isEmpty());
    EXPECT_TRUE(settings->dolibarrApiKey().isEmpty());
    EXPECT_TRUE(settings->glovoWebhookSecret().isEmpty());
    EXPECT_TRUE(settings->yassirWebhookSecret().isEmpty());
    // A static function, callable without a provider; it must agree with the fallback in the
    // pos_scale_port row.
    EXPECT_EQ(SettingsProvider::defaultScalePort(), u"/dev/tty.usbserial");
}

// The whole table is stored at once, so this also shows that the samples can stand side by side in
// one store without disturbing each other's getters.
TEST_F(SettingsFixture, EveryKeyReadsWhatIsStoredUnderItsName)
{
    // ASSERT stops at the first write that fails, since comparing the getters would then say
    // nothing about the keys.
    for (const KeyRow& row : keyRows())
        ASSERT_TRUE(writeTyped(store, QString::fromLatin1(row.key), row.stored)) << row.key;
    // Loaded after the writes, so that the provider starts from the full store as it would at a
    // normal start.
    auto settings = loaded();
    // Compares with the expected value, not the stored one: for pos_barcode_type " qr-code" is
    // stored and "QR" must come out.
    for (const KeyRow& row : keyRows())
        EXPECT_EQ(row.read(*settings), row.expected) << row.key;
}

// A preference of the wrong type must not stop the program from starting: each getter gives its
// default, as if the key were absent.
TEST_F(SettingsFixture, AValueOfAnotherKindReadsAsTheDefault)
{
    // The wrong value is derived from the fallback, because its type is the kind the key should
    // have. For enum keys the fallback is a text, so they receive the number 7.
    for (const KeyRow& row : keyRows())
        ASSERT_TRUE(writeTyped(store, QString::fromLatin1(row.key), wrongKind(row.fallback))) << row.key;
    // loaded() itself expects success, so a load that reported an error over one of these values
    // would already fail here.
    auto settings = loaded();
    for (const KeyRow& row : keyRows())
        EXPECT_EQ(row.read(*settings), row.fallback) << row.key;
    // The provider also counts itself as loaded, rather than staying in a half-started state.
    EXPECT_TRUE(settings->isLoaded());
}

// Covers values of the right kind that a save would not have written, as well as whole numbers
// stored where a real is expected. Reading and saving do not apply the same limits, so the
// expected values here differ in places from those of the saving test.
TEST_F(SettingsFixture, StoredValuesOutOfRange)
{
    // Like KeyRow but without a fallback, since each case is tried alone in a cleared store.
    struct Case {
        const char* key;
        // The type matters as much as the value: qint64(12) and 12.0 go through different setters.
        QVariant stored;
        std::function<QVariant(const SettingsProvider&)> read;
        QVariant expected;
    };
    // Turns a pointer to a getter into the function a case needs. The parameter is auto because
    // the getters return different types, and the pointer is captured by value since the returned
    // lambda outlives this call.
    const auto get = [](auto getter) {
        return [getter](const SettingsProvider& s) { return QVariant::fromValue((s.*getter)()); };
    };
    // Some numbers are brought to the nearest limit on reading: interval 0 gives 5, cutoff hour 30
    // gives 12, PIN length 12 gives 8. Others come back as stored, such as the VAT rate 70 and the
    // rounding of 0 minutes. Texts that cannot be used give the default: "-*-" leaves no character
    // for a station code, and "en" is not an accepted locale. The printer width is not trimmed, so
    // " 58mm" is read as mm80, although the access mode in the key table tolerates spaces.
    const std::vector<Case> cases = {
        {"pos_hot_standby_interval_sec", qint64(0), get(&SettingsProvider::hotStandbySyncIntervalSec), qint64(5)},
        {"pos_hot_standby_failover_misses", qint64(0), get(&SettingsProvider::hotStandbyFailoverMisses), qint64(2)},
        {"pos_business_day_cutoff_hour", qint64(30), get(&SettingsProvider::businessDayCutoffHour), qint64(12)},
        {"pos_supervisor_pin_length", qint64(12), get(&SettingsProvider::supervisorPinLength), qint64(8)},
        {"pos_delivery_vat_rate", 70.0, get(&SettingsProvider::deliveryVatRate), 70.0},
        {"pos_billiard_rounding_minutes", qint64(0), get(&SettingsProvider::billiardRoundingMinutes), qint64(0)},
        {"pos_service_charge_percent", qint64(12), get(&SettingsProvider::serviceChargePercent), 12.0},
        {"pos_loyalty_point_value", qint64(3), get(&SettingsProvider::loyaltyPointValue), 3.0},
        {"pos_station_code", QStringLiteral("-*-"), get(&SettingsProvider::stationCode), QStringLiteral("C01")},
        {"printer_width", QStringLiteral(" 58mm"), get(&SettingsProvider::printerWidth), QVariant::fromValue(PaperSizeWidth::mm80)},
        {"pos_app_locale", QStringLiteral("en"), get(&SettingsProvider::appLocaleCode), QStringLiteral("fr")},
        {"pos_waiter_table_access_mode", QStringLiteral("tout"), [](const SettingsProvider& s) { return QVariant(enumName(s.waiterTableAccessMode())); }, QStringLiteral("allAccess")},
    };
    // The order counts for the check after the loop: the last case stores only the table access
    // mode, so the "80mm" found then was written by loading itself.
    for (const Case& c : cases) {
        // Without this, a value left by an earlier case, or written back by its load, could
        // influence the next one.
        ASSERT_TRUE(store.clear());
        ASSERT_TRUE(writeTyped(store, QString::fromLatin1(c.key), c.stored));
        // The provider is a temporary that lives to the end of this statement, long enough for the
        // getter to return its value; the next case starts without it.
        EXPECT_EQ(c.read(*loaded()), c.expected) << c.key;
    }
    // The paper width is written back in its normal form at the end of loading.
    EXPECT_EQ(store.getString(QStringLiteral("printer_width")), std::optional<QString>(QStringLiteral("80mm")));
}

// Looks at what a save leaves in the store, not at the getters, because the stored form is what
// the next start will read.
TEST_F(SettingsFixture, SavingClampsTrimsAndNormalises)
{
    // One field of an update, the key it ends up under and the exact value expected there.
    struct Case {
        // Fills in a single field of an empty update; the fields left unset are not part of the
        // save.
        std::function<void(SettingsUpdate&)> give;
        // Not necessarily the key the getter reads from: posOperatingMode is checked here under
        // business_mode, while the key table reads it from pos_operating_mode.
        const char* key;
        // Its type is compared too, so write 14.0 for a real and qint64(2) for a whole number.
        QVariant stored;
    };
    // Numbers outside their range go to the nearer limit: 250 loyalty points become 100, and -1
    // becomes 0. Where both ends are tried, the range can be read off: the standby interval runs
    // from 5 to 120 and the failover misses from 2 to 10. Values inside the range, like 12.5
    // percent, pass unchanged. Most texts lose their outer spaces, but the dolibarr_url value
    // keeps them. Choices go to a normal form, " BT " to "bluetooth", and unsupported ones to the
    // default: "EAN13" becomes "CODE128".
    const std::vector<Case> cases = {
        {[](SettingsUpdate& u) { u.loyaltyPointsPerCurrency = 250; }, "pos_loyalty_points_per_currency", 100.0},
        {[](SettingsUpdate& u) { u.loyaltyPointsPerCurrency = -1; }, "pos_loyalty_points_per_currency", 0.0},
        {[](SettingsUpdate& u) { u.loyaltyPointValue = 5000; }, "pos_loyalty_point_value", 1000.0},
        {[](SettingsUpdate& u) { u.cashDropAlertThreshold = 2000000; }, "pos_cash_drop_alert_threshold", 1000000.0},
        {[](SettingsUpdate& u) { u.cashDropAlertThreshold = -10; }, "pos_cash_drop_alert_threshold", 0.0},
        {[](SettingsUpdate& u) { u.hotStandbySyncIntervalSec = 1; }, "pos_hot_standby_interval_sec", qint64(5)},
        {[](SettingsUpdate& u) { u.hotStandbySyncIntervalSec = 500; }, "pos_hot_standby_interval_sec", qint64(120)},
        {[](SettingsUpdate& u) { u.hotStandbyFailoverMisses = 1; }, "pos_hot_standby_failover_misses", qint64(2)},
        {[](SettingsUpdate& u) { u.hotStandbyFailoverMisses = 50; }, "pos_hot_standby_failover_misses", qint64(10)},
        {[](SettingsUpdate& u) { u.businessDayCutoffHour = 20; }, "pos_business_day_cutoff_hour", qint64(12)},
        {[](SettingsUpdate& u) { u.businessDayCutoffHour = -3; }, "pos_business_day_cutoff_hour", qint64(0)},
        {[](SettingsUpdate& u) { u.serviceChargePercent = 80; }, "pos_service_charge_percent", 50.0},
        {[](SettingsUpdate& u) { u.serviceChargePercent = 12.5; }, "pos_service_charge_percent", 12.5},
        {[](SettingsUpdate& u) { u.deliveryVatRate = 55; }, "pos_delivery_vat_rate", 50.0},
        {[](SettingsUpdate& u) { u.dineInVatRate = -1; }, "pos_dine_in_vat_rate", 0.0},
        {[](SettingsUpdate& u) { u.takeawayVatRate = 7; }, "pos_takeaway_vat_rate", 7.0},
        {[](SettingsUpdate& u) { u.billiardRoundingMinutes = 0; }, "pos_billiard_rounding_minutes", qint64(1)},
        {[](SettingsUpdate& u) { u.billiardNightStartHour = 24; }, "pos_billiard_night_start_hour", qint64(23)},
        {[](SettingsUpdate& u) { u.billiardMinChargeMinutes = 300; }, "pos_billiard_min_charge_minutes", qint64(240)},
        {[](SettingsUpdate& u) { u.billiardPrepaidWarningMinutes = 0; }, "pos_billiard_prepaid_warning_minutes", qint64(1)},
        {[](SettingsUpdate& u) { u.billiardDefaultHourlyRate = 20000; }, "pos_billiard_default_hourly_rate", 10000.0},
        {[](SettingsUpdate& u) { u.billiardDefaultNightRate = -5; }, "pos_billiard_default_night_rate", 0.0},
        {[](SettingsUpdate& u) { u.billiardDefaultPerGameRate = 10001; }, "pos_billiard_default_per_game_rate", 10000.0},
        {[](SettingsUpdate& u) { u.scalePriceBarcodePrefixes = QStringLiteral("  22,23 "); }, "pos_scale_price_barcode_prefixes", QStringLiteral("22,23")},
        {[](SettingsUpdate& u) { u.ownerReportEmail = QStringLiteral(" patron@example.ma "); }, "pos_owner_report_email", QStringLiteral("patron@example.ma")},
        {[](SettingsUpdate& u) { u.autoBackupMirrorDir = QStringLiteral(" /mnt/usb "); }, "pos_auto_backup_mirror_dir", QStringLiteral("/mnt/usb")},
        {[](SettingsUpdate& u) { u.selectedUsbPrinterPath = QStringLiteral(" /dev/usb/lp0 "); }, "pos_selected_usb_printer_path", QStringLiteral("/dev/usb/lp0")},
        {[](SettingsUpdate& u) { u.androidBtPrinterAddress = QStringLiteral(" AA:BB "); }, "pos_android_bt_printer_address", QStringLiteral("AA:BB")},
        {[](SettingsUpdate& u) { u.androidBtPrinterName = QStringLiteral(" Imp "); }, "pos_android_bt_printer_name", QStringLiteral("Imp")},
        {[](SettingsUpdate& u) { u.androidUsbPrinterName = QStringLiteral(" Imp "); }, "pos_android_usb_printer_name", QStringLiteral("Imp")},
        {[](SettingsUpdate& u) { u.deliveryDriversCsv = QStringLiteral(" Ali,Sara "); }, "pos_delivery_drivers_csv", QStringLiteral("Ali,Sara")},
        {[](SettingsUpdate& u) { u.standbySecondaryHostUrl = QStringLiteral(" http://127.0.0.1:8089 "); }, "pos_standby_secondary_url", QStringLiteral("http://127.0.0.1:8089")},
        {[](SettingsUpdate& u) { u.dolibarrUrl = QStringLiteral(" https://erp "); }, "dolibarr_url", QStringLiteral(" https://erp ")},
        {[](SettingsUpdate& u) { u.stationCode = QStringLiteral(" c-02 "); }, "pos_station_code", QStringLiteral("C02")},
        {[](SettingsUpdate& u) { u.appLocaleCode = QStringLiteral(" AR"); }, "pos_app_locale", QStringLiteral("ar")},
        {[](SettingsUpdate& u) { u.appLocaleCode = QStringLiteral("en"); }, "pos_app_locale", QStringLiteral("fr")},
        {[](SettingsUpdate& u) { u.barcodeType = QStringLiteral("qr-code"); }, "pos_barcode_type", QStringLiteral("QR")},
        {[](SettingsUpdate& u) { u.barcodeType = QStringLiteral("EAN13"); }, "pos_barcode_type", QStringLiteral("CODE128")},
        {[](SettingsUpdate& u) { u.androidPrinterTransport = QStringLiteral(" BT "); }, "pos_android_printer_transport", QStringLiteral("bluetooth")},
        {[](SettingsUpdate& u) { u.waiterTableAccessMode = WaiterTableAccessMode::ownOrdersOnly; }, "pos_waiter_table_access_mode", QStringLiteral("ownOrdersOnly")},
        {[](SettingsUpdate& u) { u.deviceRole = DeviceRole::kdsCuisine; }, "pos_device_role", QStringLiteral("kdsCuisine")},
        {[](SettingsUpdate& u) { u.posOperatingMode = PosOperatingMode::autoParts; }, "business_mode", QStringLiteral("autoParts")},
        {[](SettingsUpdate& u) { u.printerWidth = PaperSizeWidth::mm58; }, "printer_width", QStringLiteral("58mm")},
        {[](SettingsUpdate& u) { u.managerPinRequiredOnVoid = false; }, "pos_manager_pin_void", false},
        {[](SettingsUpdate& u) { u.soundsMaster = false; }, "pos_sound_effects", false},
        {[](SettingsUpdate& u) { u.isDarkMode = false; }, "pos_skin_dark_mode", false},
        {[](SettingsUpdate& u) { u.numberOfCopies = 2; }, "pos_number_of_copies", qint64(2)},
        {[](SettingsUpdate& u) { u.defaultVatRate = 14; }, "pos_default_vat_rate", 14.0},
    };
    for (const Case& c : cases) {
        // Each case starts from nothing, so the value found under the key can only come from this
        // load and this save.
        ASSERT_TRUE(store.clear());
        // Loaded after the clearing; a provider kept from the previous case would still hold that
        // case's values in memory.
        auto settings = loaded();
        // A new update for each case, so that no field given by an earlier one is saved again.
        SettingsUpdate update;
        c.give(update);
        save(*settings, update);
        // Read raw, without going through a getter, which might itself clamp or normalise and so
        // hide a wrong stored value.
        const QVariant stored = store.get(QString::fromLatin1(c.key));
        EXPECT_EQ(stored, c.stored) << c.key;
        // QVariant compares numbers across types, so a whole 14 would equal 14.0 in the line
        // before. A real stored as a whole number is caught only here.
        EXPECT_EQ(stored.typeId(), c.stored.typeId()) << c.key;
    }
}

// Follows saves beyond their own key: the older single PIN flag for voids, the callbacks for sound
// and dark mode, a station code that cannot be used, and the values found by the next start.
TEST_F(SettingsFixture, SavingSideEffectsAndLegacyFlag)
{
    auto settings = loaded();
    SettingsUpdate update;
    // This flag has a key of its own, pos_manager_pin_void. It must not spread to the separate
    // settings for voiding an order and voiding an item.
    update.managerPinRequiredOnVoid = false;
    update.soundsMaster = false;
    update.isDarkMode = false;
    update.stationCode = QStringLiteral("B07");
    save(*settings, update);
    // Both newer settings keep their default of true although the older flag was just saved as
    // false.
    EXPECT_TRUE(settings->managerPinRequiredOnVoidOrder());
    EXPECT_TRUE(settings->managerPinRequiredOnVoidItem());
    // Confirms that true is the default still showing through, and not a value written by the
    // save.
    EXPECT_FALSE(store.contains(QStringLiteral("pos_manager_pin_void_order")));
    // The fixture's callback ran with false. The optional starts empty, so a callback that was not
    // called would fail here too.
    EXPECT_EQ(soundSwitch, std::optional<bool>(false));
    EXPECT_EQ(darkFlag, std::optional<bool>(false));

    // A code of punctuation only keeps the current code.
    SettingsUpdate punctuation;
    // Once the punctuation is removed nothing is left. On saving, such a code is ignored, whereas
    // the same text found in the store at loading gives the default "C01".
    punctuation.stationCode = QStringLiteral("-*-");
    save(*settings, punctuation);
    // The current code must be the one saved before, B07; getting C01 would mean that the save had
    // reset it to the default.
    EXPECT_EQ(settings->stationCode(), u"B07");
    // The store is checked as well, since a wrong value written there would come to light only at
    // the next start.
    EXPECT_EQ(store.getString(QStringLiteral("pos_station_code")), std::optional<QString>(QStringLiteral("B07")));

    // Values saved are read back by the next start.
    auto restarted = loaded();
    // Each of these three values differs from its default (true, true and "C01"), so reading them
    // back proves that they came from the store.
    EXPECT_FALSE(restarted->soundsMaster());
    EXPECT_FALSE(restarted->isDarkMode());
    EXPECT_EQ(restarted->stationCode(), u"B07");
}

} // namespace
