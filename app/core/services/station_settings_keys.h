/*
 * Lists the plain settings as data, so that declarations and other per-setting code can be
 * generated from one table. A user defines a macro with five parameters, passes its name to one
 * group or to KAVRI_SETTINGS_ALL, and undefines it afterwards; StationSettings does this to
 * declare its getters, using only the type and the name. Each row also carries a SettingRule,
 * which states what cleaning a value needs and when, but changes no value itself. Rows are
 * expanded where the macro is used, so the types and literals they mention must be known there.
 */
#pragma once

#include <QString>

// The plain settings: one row per preference key, X(type, argument, key, default, rule). The
// argument names the field (`_` + argument), its getter and its member of SettingsUpdate.
// Settings whose loading or saving does more than read, clamp or trim (enumerations, secrets,
// the supervisor PIN, side effects) are written out by hand in SettingsProvider.
//
// Groups follow the order in which saveSettings persists them; the hand-written settings are
// saved between the groups.

struct SettingRule {
    // The suffix says when cleaning applies. An OnSave kind covers values being written, so one
    // already stored outside the rule is not corrected on load; an Always kind covers both
    // directions. The kinds exclude each other, so a row can trim or clamp but not both. That is
    // enough here: the trimmed rows are all QString and the clamped ones all qint64 or double. A
    // new kind must also be added to the four queries below, or they will all answer false for it.
    enum class Kind { none, trimOnSave, trimAlways, clampOnSave, clampAlways };
    // With this default, an empty SettingRule{} asks for nothing: all four queries return false.
    // The member order matters, because the macros below fill kind, low and high by position.
    Kind kind = Kind::none;
    // The limits mean something only when a clamp query returns true. Rows without a clamp leave
    // both at 0, so applying them unasked would turn the default smtpPort of 465 into 0. They are
    // double so that one rule type serves both the qint64 and the double rows; the whole numbers
    // used as limits here are held exactly.
    double low = 0;
    // Must not be below low. The rows give their limits as (low, high), such as 0 and 23 for
    // billiardNightStartHour, and nothing in this struct checks or swaps them.
    double high = 0;

    // True for clampAlways alone. With businessDayCutoffHour, limited to 0 to 12, a stored 20 is
    // to be loaded as 12. With dineInVatRate, clamped on save only, a stored 60 is to be loaded as
    // 60, although saving 60 should write 50.
    bool clampsOnLoad() const { return kind == Kind::clampAlways; }
    // Accepts both clamp kinds, so whatever is clamped on load is clamped on save too. No kind
    // clamps on load alone, which would let a value be stored that differs from the one read back.
    bool clampsOnSave() const { return kind == Kind::clampOnSave || kind == Kind::clampAlways; }
    // True for trimAlways alone, which in these tables means standbySecondaryHostUrl. The other
    // trimmed texts, such as ownerReportEmail, answer false here and true in trimsOnSave().
    bool trimsOnLoad() const { return kind == Kind::trimAlways; }
    // Accepts both trim kinds, in the same pattern as the clamp queries. Text rows without a rule,
    // such as companyName and receiptFooter, answer false, so spaces at their ends are to be kept
    // as typed.
    bool trimsOnSave() const { return kind == Kind::trimOnSave || kind == Kind::trimAlways; }
};

// Rows need all five arguments, so a setting without cleaning passes this instead of leaving the
// last place empty. The value may still be changed elsewhere: the default of customerDisplayLine1,
// for instance, depends on the company name at load even though its row has no rule.
#define KAVRI_NO_RULE (SettingRule{})
// Suits text whose outer spaces carry no meaning, such as printer addresses and comma-separated
// lists. Saving " Glovo,Yassir " is to write "Glovo,Yassir"; spaces inside the text are not the
// concern of this rule. The limits keep their default of 0 and go unused.
#define KAVRI_TRIM_ON_SAVE (SettingRule{SettingRule::Kind::trimOnSave})
// Choose this over the save-only form when text that is already stored may carry outer spaces and
// its readers need it without them. Changing a row from one form to the other affects what is
// loaded at once, without waiting for the next save.
#define KAVRI_TRIM_ALWAYS (SettingRule{SettingRule::Kind::trimAlways})
// For numbers limited when written: a serviceChargePercent of 65, with limits 0 and 50, is to be
// saved as 50. The outer parentheses keep the commas between the braces together, so that a row
// macro can pass its rule on to another macro as one argument. The limits should be constants:
// brace initialization accepts the constant 50 for a double but rejects an int variable as
// narrowing.
#define KAVRI_CLAMP_ON_SAVE(low, high) (SettingRule{SettingRule::Kind::clampOnSave, (low), (high)})
// For numbers that must be in range even when the stored value is not. With the limits 5 and 120
// of hotStandbySyncIntervalSec, a stored 2 is to be loaded as 5 and a stored 300 as 120. Keep the
// row's default inside its limits, as all clamped rows here do; otherwise a missing key would
// yield a number other than the default in the table.
#define KAVRI_CLAMP_ALWAYS(low, high) (SettingRule{SettingRule::Kind::clampAlways, (low), (high)})

// Store identity and station (the station code is by hand).
#define KAVRI_SETTINGS_IDENTITY(X) \
    X(QString, companyName, "pos_company_name", QString(), KAVRI_NO_RULE) \
    X(QString, companyAddress, "pos_company_address", QString(), KAVRI_NO_RULE) \
    X(QString, companyPhone, "pos_company_phone", QString(), KAVRI_NO_RULE) \
    X(QString, companyEmail, "pos_company_email", QString(), KAVRI_NO_RULE) \
    X(QString, companyIce, "pos_company_ice", QString(), KAVRI_NO_RULE) \
    X(QString, companyRc, "pos_company_rc", QString(), KAVRI_NO_RULE) \
    X(QString, companyIf, "pos_company_if", QString(), KAVRI_NO_RULE) \
    X(QString, companyPatente, "pos_company_patente", QString(), KAVRI_NO_RULE) \
    X(QString, stationName, "pos_station_name", QStringLiteral("POS 1 - Comptoir"), KAVRI_NO_RULE)

// Lanes and basics.
#define KAVRI_SETTINGS_BASICS(X) \
    X(bool, multiLaneSyncViaMaster, "pos_multi_lane_sync_via_master", true, KAVRI_NO_RULE) \
    X(bool, shareParkedOrdersAcrossLanes, "pos_share_parked_orders_lanes", true, KAVRI_NO_RULE) \
    X(bool, strictOfflineVoucherBlock, "pos_strict_offline_voucher_block", true, KAVRI_NO_RULE) \
    X(QString, currency, "pos_currency", QStringLiteral("DH"), KAVRI_NO_RULE) \
    X(bool, barcodeScannerEnabled, "pos_barcode_scanner_enabled", true, KAVRI_NO_RULE) \
    X(bool, cashDrawerEnabled, "cash_drawer_enabled", true, KAVRI_NO_RULE)

// After the device role and the floor plans (by hand: supermarkets never use them): master address, kitchen display, kiosk, business day,
// kitchen tickets, order panel and service charge.
#define KAVRI_SETTINGS_DEVICE(X) \
    X(QString, masterServerIp, "pos_master_server_ip", QString(), KAVRI_NO_RULE) \
    X(bool, kdsAlertSound, "pos_kds_alert_sound", true, KAVRI_NO_RULE) \
    X(qint64, kdsWarningMinutes, "pos_kds_warning_minutes", 8, KAVRI_NO_RULE) \
    X(qint64, kdsUrgentMinutes, "pos_kds_urgent_minutes", 15, KAVRI_NO_RULE) \
    X(QString, kdsDefaultStation, "pos_kds_default_station", QStringLiteral("all"), KAVRI_NO_RULE) \
    X(qint64, kioskAutoResetSeconds, "pos_kiosk_auto_reset_seconds", 45, KAVRI_NO_RULE) \
    X(bool, kioskAllowCounterPay, "pos_kiosk_allow_counter_pay", true, KAVRI_NO_RULE) \
    X(bool, kioskRequireTentNumber, "pos_kiosk_require_tent_number", true, KAVRI_NO_RULE) \
    X(bool, kioskTpeEnabled, "pos_kiosk_tpe_enabled", false, KAVRI_NO_RULE) \
    X(qint64, businessDayCutoffHour, "pos_business_day_cutoff_hour", 5, KAVRI_CLAMP_ALWAYS(0, 12)) \
    X(bool, kitchenAutoPrint, "pos_kitchen_auto_print", true, KAVRI_NO_RULE) \
    X(bool, autoReturnToFloorPlanAfterFire, "pos_auto_return_floor_plan", true, KAVRI_NO_RULE) \
    X(bool, quickBarCashMode, "pos_quick_bar_cash_mode", false, KAVRI_NO_RULE) \
    X(bool, enableCourseHoldAndFire, "pos_enable_course_hold_fire", true, KAVRI_NO_RULE) \
    X(bool, enableTips, "pos_enable_tips", false, KAVRI_NO_RULE) \
    X(double, serviceChargePercent, "pos_service_charge_percent", 0.0, KAVRI_CLAMP_ON_SAVE(0, 50))

// After the pay-first rule: the remaining restaurant flags, table access (the mode is by hand,
// saved first), waiter payment, service-channel VAT and billiard.
#define KAVRI_SETTINGS_TABLES(X) \
    X(bool, requireCoversOnTableOpen, "pos_require_covers_table_open", true, KAVRI_NO_RULE) \
    X(bool, printKitchenNotesOnCustomerReceipt, "pos_print_kitchen_notes_receipt", false, KAVRI_NO_RULE) \
    X(bool, moveTableToCleaningAfterPay, "pos_move_table_cleaning_after_pay", false, KAVRI_NO_RULE) \
    X(bool, keepKitchenOrderAfterPayment, "pos_keep_kitchen_order_after_payment", true, KAVRI_NO_RULE) \
    X(bool, autoSendToKitchenOnPayment, "pos_auto_send_kitchen_on_payment", true, KAVRI_NO_RULE) \
    X(bool, autoPrintKitchenTicketOnPayment, "pos_auto_print_kitchen_on_payment", true, KAVRI_NO_RULE) \
    X(bool, showDineInCounterOnTv, "pos_show_dine_in_counter_on_tv", true, KAVRI_NO_RULE) \
    X(bool, showPaidBadgeOnKds, "pos_show_paid_badge_on_kds", true, KAVRI_NO_RULE) \
    X(bool, allowOpenUnassignedTables, "pos_allow_open_unassigned_tables", true, KAVRI_NO_RULE) \
    X(bool, hideOtherWaitersAmounts, "pos_hide_other_waiters_amounts", true, KAVRI_NO_RULE) \
    X(bool, allowManagerOverrideLockedTable, "pos_allow_manager_override_locked_table", true, KAVRI_NO_RULE) \
    X(bool, waiterPayEnabled, "pos_waiter_pay_enabled", false, KAVRI_NO_RULE) \
    X(bool, waiterPayAllowCash, "pos_waiter_pay_allow_cash", true, KAVRI_NO_RULE) \
    X(bool, waiterPayAllowCard, "pos_waiter_pay_allow_card", true, KAVRI_NO_RULE) \
    X(bool, waiterPayAllowMixed, "pos_waiter_pay_allow_mixed", true, KAVRI_NO_RULE) \
    X(bool, waiterPayAutoPrintReceipt, "pos_waiter_pay_auto_print_receipt", true, KAVRI_NO_RULE) \
    X(bool, waiterPayRequireOpenShift, "pos_waiter_pay_require_open_shift", true, KAVRI_NO_RULE) \
    X(bool, waiterPayAllowAllWaiters, "pos_waiter_pay_allow_all_waiters", false, KAVRI_NO_RULE) \
    X(bool, useServiceChannelVat, "pos_use_service_channel_vat", false, KAVRI_NO_RULE) \
    X(double, dineInVatRate, "pos_dine_in_vat_rate", 10.0, KAVRI_CLAMP_ON_SAVE(0, 50)) \
    X(double, takeawayVatRate, "pos_takeaway_vat_rate", 10.0, KAVRI_CLAMP_ON_SAVE(0, 50)) \
    X(double, deliveryVatRate, "pos_delivery_vat_rate", 10.0, KAVRI_CLAMP_ON_SAVE(0, 50)) \
    X(bool, billiardAddonEnabled, "pos_billiard_addon_enabled", false, KAVRI_NO_RULE) \
    X(double, billiardDefaultHourlyRate, "pos_billiard_default_hourly_rate", 60.0, KAVRI_CLAMP_ON_SAVE(0, 10000)) \
    X(double, billiardDefaultNightRate, "pos_billiard_default_night_rate", 70.0, KAVRI_CLAMP_ON_SAVE(0, 10000)) \
    X(qint64, billiardNightStartHour, "pos_billiard_night_start_hour", 18, KAVRI_CLAMP_ON_SAVE(0, 23)) \
    X(double, billiardDefaultPerGameRate, "pos_billiard_default_per_game_rate", 10.0, KAVRI_CLAMP_ON_SAVE(0, 10000)) \
    X(qint64, billiardMinChargeMinutes, "pos_billiard_min_charge_minutes", 15, KAVRI_CLAMP_ON_SAVE(0, 240)) \
    X(qint64, billiardRoundingMinutes, "pos_billiard_rounding_minutes", 5, KAVRI_CLAMP_ON_SAVE(1, 60)) \
    X(qint64, billiardPrepaidWarningMinutes, "pos_billiard_prepaid_warning_minutes", 2, KAVRI_CLAMP_ON_SAVE(1, 30))

// After the master sound switch.
#define KAVRI_SETTINGS_SOUNDS(X) \
    X(bool, soundNavigation, "pos_sound_navigation", false, KAVRI_NO_RULE) \
    X(bool, soundItemAdded, "pos_sound_item_added", true, KAVRI_NO_RULE) \
    X(bool, soundItemNotFound, "pos_sound_item_not_found", true, KAVRI_NO_RULE)

// Sales and search, the receipt-dialog and merge flags, occupied tables, blind close, manager
// PINs and locking; the supervisor PIN follows, by hand.
#define KAVRI_SETTINGS_SALES(X) \
    X(QString, defaultSearch, "pos_default_search", QStringLiteral("Name"), KAVRI_NO_RULE) \
    X(bool, showSearchOptions, "pos_show_search_options", true, KAVRI_NO_RULE) \
    X(QString, defaultDiscountType, "pos_default_discount_type", QStringLiteral("Percentage"), KAVRI_NO_RULE) \
    X(bool, singleItemDiscountAllowed, "pos_item_discount_allowed", true, KAVRI_NO_RULE) \
    X(bool, allowCustomPrice, "pos_allow_custom_price", true, KAVRI_NO_RULE) \
    X(bool, separateRowForEachItem, "pos_separate_rows", false, KAVRI_NO_RULE) \
    X(bool, preventNegativeInventory, "pos_prevent_negative_inv", false, KAVRI_NO_RULE) \
    X(bool, singleUser, "pos_single_user", false, KAVRI_NO_RULE) \
    X(bool, shortcutKeysPaymentConfirmation, "pos_shortcut_payment_confirm", true, KAVRI_NO_RULE) \
    X(bool, showItemsOnPaymentForm, "pos_show_items_payment", true, KAVRI_NO_RULE) \
    X(qint64, numberOfPaymentTypeRows, "pos_payment_rows", 0, KAVRI_NO_RULE) \
    X(qint64, defaultDueDateDays, "pos_default_due_date", 0, KAVRI_NO_RULE) \
    X(bool, displayReceiptPrintDialog, "pos_display_receipt_dialog", true, KAVRI_NO_RULE) \
    X(bool, autoPrintReceiptAfterSale, "pos_auto_print_receipt_after_sale", false, KAVRI_NO_RULE) \
    X(bool, mergeItemsOnReceipt, "pos_merge_receipt_items", true, KAVRI_NO_RULE) \
    X(bool, showAllOccupiedTables, "pos_show_occupied_tables", true, KAVRI_NO_RULE) \
    X(bool, blindCloseEnabled, "pos_blind_close_enabled", false, KAVRI_NO_RULE) \
    X(bool, managerPinRequiredOnDiscount, "pos_manager_pin_discount", true, KAVRI_NO_RULE) \
    X(double, managerDiscountThreshold, "pos_manager_discount_threshold", 10.0, KAVRI_NO_RULE) \
    X(bool, managerPinRequiredOnVoidOrder, "pos_manager_pin_void_order", true, KAVRI_NO_RULE) \
    X(bool, managerPinRequiredOnVoidItem, "pos_manager_pin_void_item", true, KAVRI_NO_RULE) \
    X(bool, managerPinRequiredOnPriceChange, "pos_manager_pin_price_change", true, KAVRI_NO_RULE) \
    X(bool, managerPinRequiredOnRefund, "pos_manager_pin_refund", true, KAVRI_NO_RULE) \
    X(bool, managerPinRequiredOnOpenDrawer, "pos_manager_pin_open_drawer", true, KAVRI_NO_RULE) \
    X(bool, lockAfterSale, "pos_lock_after_sale", false, KAVRI_NO_RULE) \
    X(qint64, autoLockMinutes, "pos_auto_lock_minutes", 0, KAVRI_NO_RULE)

// VAT, stock, scale barcodes, catalogue display, layout, online images, scale, customer display
// and e-mail; the SMTP password follows, to the vault. The default of the first display line is
// chosen at load from the company name.
#define KAVRI_SETTINGS_CATALOG(X) \
    X(double, defaultVatRate, "pos_default_vat_rate", 20.0, KAVRI_NO_RULE) \
    X(bool, pricesIncludeTax, "pos_prices_include_tax", true, KAVRI_NO_RULE) \
    X(bool, isVatDisabled, "pos_vat_disabled", false, KAVRI_NO_RULE) \
    X(bool, removeVatForPassager, "pos_remove_vat_passager", false, KAVRI_NO_RULE) \
    X(qint64, lowStockThreshold, "pos_low_stock_threshold", 5, KAVRI_NO_RULE) \
    X(qint64, defaultWarehouseId, "pos_default_warehouse_id", 1, KAVRI_NO_RULE) \
    X(QString, scaleBarcodePrefix, "pos_scale_barcode_prefix", QStringLiteral("20"), KAVRI_NO_RULE) \
    X(QString, catalogDisplayMode, "pos_catalog_display_mode", QStringLiteral("categoriesFirst"), KAVRI_NO_RULE) \
    X(QString, posLayoutMode, "pos_layout_mode", QStringLiteral("visual"), KAVRI_NO_RULE) \
    X(bool, autoFetchOnlineImages, "pos_auto_fetch_online_images", false, KAVRI_NO_RULE) \
    X(bool, scaleEnabled, "pos_scale_enabled", false, KAVRI_NO_RULE) \
    X(QString, scaleProtocol, "pos_scale_protocol", QStringLiteral("CAS PD-II / POS-6"), KAVRI_NO_RULE) \
    X(QString, scalePort, "pos_scale_port", QStringLiteral("/dev/tty.usbserial"), KAVRI_NO_RULE) \
    X(qint64, scaleBaudRate, "pos_scale_baud_rate", 9600, KAVRI_NO_RULE) \
    X(bool, customerDisplayEnabled, "pos_customer_display_enabled", false, KAVRI_NO_RULE) \
    X(QString, customerDisplayPort, "pos_customer_display_port", QStringLiteral("/dev/tty.usbserial-vfd"), KAVRI_NO_RULE) \
    X(QString, customerDisplayLine1, "pos_customer_display_line1", QStringLiteral("KAVRI POS"), KAVRI_NO_RULE) \
    X(QString, customerDisplayLine2, "pos_customer_display_line2", QStringLiteral("Bienvenue !"), KAVRI_NO_RULE) \
    X(QString, customerDisplayFormat, "pos_customer_display_format", QStringLiteral("{LABEL} {PRICE}"), KAVRI_NO_RULE) \
    X(bool, emailReceiptEnabled, "pos_email_receipt_enabled", false, KAVRI_NO_RULE) \
    X(QString, smtpHost, "pos_smtp_host", QString(), KAVRI_NO_RULE) \
    X(qint64, smtpPort, "pos_smtp_port", 465, KAVRI_NO_RULE) \
    X(bool, smtpSsl, "pos_smtp_ssl", true, KAVRI_NO_RULE) \
    X(QString, smtpUser, "pos_smtp_user", QString(), KAVRI_NO_RULE)

// After the paper width: how the receipt printer is reached and what the receipt shows. The
// logo path, the mobile printer transport and the barcode type are by hand, between these rows.
// The header's comparison with the company name happens at load.
#define KAVRI_SETTINGS_PRINTER(X) \
    X(QString, printerType, "printer_type", QStringLiteral("system"), KAVRI_NO_RULE) \
    X(QString, printerIp, "printer_ip", QStringLiteral("192.168.1.200"), KAVRI_NO_RULE) \
    X(qint64, printerPort, "printer_port", 9100, KAVRI_NO_RULE) \
    X(QString, receiptHeader, "pos_receipt_header", QString(), KAVRI_NO_RULE) \
    X(QString, receiptFooter, "pos_receipt_footer", QStringLiteral("Garantie SAV sur présentation de ce ticket."), KAVRI_NO_RULE) \
    X(bool, autoCut, "pos_auto_cut", true, KAVRI_NO_RULE) \
    X(bool, openDrawerOnCash, "pos_open_drawer_on_cash", true, KAVRI_NO_RULE) \
    X(QString, selectedSystemPrinter, "pos_selected_system_printer", QString(), KAVRI_NO_RULE) \
    X(QString, androidBtPrinterAddress, "pos_android_bt_printer_address", QString(), KAVRI_TRIM_ON_SAVE) \
    X(QString, androidBtPrinterName, "pos_android_bt_printer_name", QString(), KAVRI_TRIM_ON_SAVE) \
    X(QString, androidUsbPrinterName, "pos_android_usb_printer_name", QString(), KAVRI_TRIM_ON_SAVE) \
    X(bool, printLogo, "pos_print_logo", true, KAVRI_NO_RULE) \
    X(bool, printTaxDetails, "pos_print_tax_details", true, KAVRI_NO_RULE) \
    X(bool, printAddressPhone, "pos_print_address_phone", true, KAVRI_NO_RULE) \
    X(bool, printOrderNumber, "pos_print_order_number", true, KAVRI_NO_RULE) \
    X(bool, printDate, "pos_print_date", true, KAVRI_NO_RULE) \
    X(bool, printCashier, "pos_print_cashier", true, KAVRI_NO_RULE) \
    X(bool, printCustomer, "pos_print_customer", true, KAVRI_NO_RULE) \
    X(bool, printItemCode, "pos_print_item_code", false, KAVRI_NO_RULE) \
    X(bool, printItemPrice, "pos_print_item_price", true, KAVRI_NO_RULE) \
    X(bool, printItemDiscount, "pos_print_item_discount", true, KAVRI_NO_RULE) \
    X(bool, printTaxBreakdown, "pos_print_tax_breakdown", true, KAVRI_NO_RULE) \
    X(bool, printPaymentDetails, "pos_print_payment_details", true, KAVRI_NO_RULE) \
    X(bool, printBarcode, "pos_print_barcode", true, KAVRI_NO_RULE) \
    X(qint64, numberOfCopies, "pos_number_of_copies", 1, KAVRI_NO_RULE)

// ERP link; the API key follows the address, to the vault. The address is kept unchanged.
#define KAVRI_SETTINGS_ERP(X) \
    X(QString, dolibarrUrl, "dolibarr_url", QString(), KAVRI_NO_RULE) \
    X(bool, allowLanHttp, "pos_allow_lan_http", false, KAVRI_NO_RULE) \
    X(qint64, dolibarrWarehouseId, "pos_dolibarr_warehouse_id", 0, KAVRI_NO_RULE) \
    X(QString, selectedWarehouseName, "pos_selected_warehouse_name", QString(), KAVRI_NO_RULE) \
    X(qint64, dolibarrCashAccountId, "pos_dolibarr_cash_account_id", 0, KAVRI_NO_RULE) \
    X(QString, selectedCashAccountName, "pos_selected_cash_account_name", QString(), KAVRI_NO_RULE) \
    X(qint64, dolibarrCardAccountId, "pos_dolibarr_card_account_id", 0, KAVRI_NO_RULE) \
    X(QString, selectedCardAccountName, "pos_selected_card_account_name", QString(), KAVRI_NO_RULE) \
    X(qint64, dolibarrCheckAccountId, "pos_dolibarr_check_account_id", 0, KAVRI_NO_RULE) \
    X(qint64, dolibarrTransferAccountId, "pos_dolibarr_transfer_account_id", 0, KAVRI_NO_RULE) \
    X(qint64, dolibarrMobileAccountId, "pos_dolibarr_mobile_account_id", 0, KAVRI_NO_RULE) \
    X(qint64, dolibarrVoucherAccountId, "pos_dolibarr_voucher_account_id", 0, KAVRI_NO_RULE) \
    X(qint64, dolibarrCheckPaymentId, "pos_dolibarr_check_payment_id", 7, KAVRI_NO_RULE) \
    X(qint64, dolibarrTransferPaymentId, "pos_dolibarr_transfer_payment_id", 2, KAVRI_NO_RULE) \
    X(qint64, dolibarrMobilePaymentId, "pos_dolibarr_mobile_payment_id", 6, KAVRI_NO_RULE) \
    X(qint64, dolibarrVoucherPaymentId, "pos_dolibarr_voucher_payment_id", 7, KAVRI_NO_RULE) \
    X(qint64, dolibarrDefaultClientId, "pos_dolibarr_default_client_id", 0, KAVRI_NO_RULE) \
    X(qint64, syncIntervalSeconds, "pos_sync_interval_seconds", 15, KAVRI_NO_RULE)

// Owner reports and backups, cash-drop alert, loyalty and order counters, scale price prefixes,
// delivery drivers, the Moroccan cash rules, the USB printer, hot standby and delivery webhooks;
// the two webhook secrets follow, to the vault.
#define KAVRI_SETTINGS_LATE(X) \
    X(QString, ownerReportEmail, "pos_owner_report_email", QString(), KAVRI_TRIM_ON_SAVE) \
    X(bool, autoEmailZReport, "pos_auto_email_z_report", false, KAVRI_NO_RULE) \
    X(bool, autoBackupEnabled, "pos_auto_backup_enabled", true, KAVRI_NO_RULE) \
    X(QString, autoBackupMirrorDir, "pos_auto_backup_mirror_dir", QString(), KAVRI_TRIM_ON_SAVE) \
    X(double, cashDropAlertThreshold, "pos_cash_drop_alert_threshold", 5000.0, KAVRI_CLAMP_ON_SAVE(0, 1000000)) \
    X(bool, loyaltyEnabled, "pos_loyalty_enabled", true, KAVRI_NO_RULE) \
    X(double, loyaltyPointsPerCurrency, "pos_loyalty_points_per_currency", 0.1, KAVRI_CLAMP_ON_SAVE(0, 100)) \
    X(double, loyaltyPointValue, "pos_loyalty_point_value", 1.0, KAVRI_CLAMP_ON_SAVE(0, 1000)) \
    X(bool, resetOrderNumberOnDayClose, "pos_reset_order_day_close", false, KAVRI_NO_RULE) \
    X(QString, scalePriceBarcodePrefixes, "pos_scale_price_barcode_prefixes", QStringLiteral("22,23,24,25,26,27,28,29"), KAVRI_TRIM_ON_SAVE) \
    X(QString, deliveryDriversCsv, "pos_delivery_drivers_csv", QStringLiteral("Livreur Interne,Glovo,Yassir,Kaalix"), KAVRI_TRIM_ON_SAVE) \
    X(bool, warnCashLimit5000B2b, "pos_warn_cash_limit_5000_b2b", true, KAVRI_NO_RULE) \
    X(bool, warnOrBlockCashLimit20000, "pos_warn_or_block_cash_limit_20000", true, KAVRI_NO_RULE) \
    X(bool, trackCashStampDuty025, "pos_track_cash_stamp_duty_025", false, KAVRI_NO_RULE) \
    X(QString, selectedUsbPrinterPath, "pos_selected_usb_printer_path", QString(), KAVRI_TRIM_ON_SAVE) \
    X(bool, hotStandbyEnabled, "pos_hot_standby_enabled", false, KAVRI_NO_RULE) \
    X(qint64, hotStandbySyncIntervalSec, "pos_hot_standby_interval_sec", 15, KAVRI_CLAMP_ALWAYS(5, 120)) \
    X(qint64, hotStandbyFailoverMisses, "pos_hot_standby_failover_misses", 3, KAVRI_CLAMP_ALWAYS(2, 10)) \
    X(QString, standbySecondaryHostUrl, "pos_standby_secondary_url", QString(), KAVRI_TRIM_ALWAYS) \
    X(bool, deliveryWebhooksEnabled, "pos_delivery_webhooks_enabled", false, KAVRI_NO_RULE)

// Rows are joined without separators, so the macro passed in must supply its own semicolon or
// comma. With the getter macro of StationSettings, the first row becomes "virtual QString
// companyName() const = 0;", so a new row obliges each concrete implementation to provide that
// getter. A new group has to be added here to be included. Names must be unique across all groups,
// since a repeated one declares the same member twice and fails to compile. A repeated key does
// compile, but makes two settings share one stored value.
#define KAVRI_SETTINGS_ALL(X) \
    KAVRI_SETTINGS_IDENTITY(X) KAVRI_SETTINGS_BASICS(X) KAVRI_SETTINGS_DEVICE(X) KAVRI_SETTINGS_TABLES(X) \
    KAVRI_SETTINGS_SOUNDS(X) KAVRI_SETTINGS_SALES(X) KAVRI_SETTINGS_CATALOG(X) KAVRI_SETTINGS_PRINTER(X) \
    KAVRI_SETTINGS_ERP(X) KAVRI_SETTINGS_LATE(X)
