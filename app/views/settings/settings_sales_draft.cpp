/*
 * Carries the sales settings as a working copy from loading to saving. load fills it from the
 * settings provider and the terminal service; on the way back the two parts go separate ways,
 * addTo copying the provider's part into an update and afterSave writing the terminal's part
 * straight to the service. The terminal's mode, network port and timeout are held as text
 * meanwhile and are converted back only when saved.
 */
#include "views/settings/settings_sales_draft.h"

#include "core/hardware/tpe_service.h"
#include "providers/settings_provider.h"
#include "providers/settings_provider_update.h"

SettingsSalesDraft SettingsSalesDraft::load(const SettingsProvider& settings)
{
    SettingsSalesDraft d;
    // Each value read from the provider here has its counterpart in addTo. A new setting needs
    // both lines, or its edits would be lost on saving.
    d.soundsMaster = settings.soundsMaster();
    d.soundNavigation = settings.soundNavigation();
    d.soundItemAdded = settings.soundItemAdded();
    d.soundItemNotFound = settings.soundItemNotFound();
    d.defaultSearch = settings.defaultSearch();
    d.showSearchOptions = settings.showSearchOptions();
    d.defaultDiscountType = settings.defaultDiscountType();
    d.separateRowForEachItem = settings.separateRowForEachItem();
    d.preventNegativeInventory = settings.preventNegativeInventory();
    d.singleUser = settings.singleUser();
    d.displayReceiptPrintDialog = settings.displayReceiptPrintDialog();
    d.autoPrintReceiptAfterSale = settings.autoPrintReceiptAfterSale();
    d.defaultDueDateDays = settings.defaultDueDateDays();
    d.mergeItemsOnReceipt = settings.mergeItemsOnReceipt();
    d.singleItemDiscountAllowed = settings.singleItemDiscountAllowed();
    d.shortcutKeysPaymentConfirmation = settings.shortcutKeysPaymentConfirmation();
    d.resetOrderNumberOnDayClose = settings.resetOrderNumberOnDayClose();
    d.showItemsOnPaymentForm = settings.showItemsOnPaymentForm();
    d.numberOfPaymentTypeRows = settings.numberOfPaymentTypeRows();
    d.blindCloseEnabled = settings.blindCloseEnabled();
    d.loadTerminal(TpeService::instance());
    return d;
}

void SettingsSalesDraft::loadTerminal(const TpeService& terminal)
{
    const TpeMode mode = terminal.getTpeMode();
    // These three words are what terminalMode reads back, so both places must change together. A
    // mode that is neither network nor serial becomes "manual".
    tpeMode = mode == TpeMode::network ? QStringLiteral("network") : mode == TpeMode::serial ? QStringLiteral("serial") : QStringLiteral("manual");
    const TpeLinkSettings link = terminal.linkSettings();
    tpeIp = link.ipAddress;
    tpeNetworkPort = QString::number(link.networkPort);
    tpeTimeout = QString::number(link.timeoutSeconds);
    tpeCurrency = link.currencyCode;
    tpePort = link.serialPort;
    tpeBaudRate = link.baudRate;
}

// Leaves the terminal fields out, as SettingsUpdate doesn't carry them from here; they are stored
// by saveTerminal.
void SettingsSalesDraft::addTo(SettingsUpdate& u) const
{
    u.soundsMaster = soundsMaster;
    u.soundNavigation = soundNavigation;
    u.soundItemAdded = soundItemAdded;
    u.soundItemNotFound = soundItemNotFound;
    u.defaultSearch = defaultSearch;
    u.showSearchOptions = showSearchOptions;
    u.defaultDiscountType = defaultDiscountType;
    u.separateRowForEachItem = separateRowForEachItem;
    u.preventNegativeInventory = preventNegativeInventory;
    u.singleUser = singleUser;
    u.displayReceiptPrintDialog = displayReceiptPrintDialog;
    u.autoPrintReceiptAfterSale = autoPrintReceiptAfterSale;
    u.defaultDueDateDays = defaultDueDateDays;
    u.mergeItemsOnReceipt = mergeItemsOnReceipt;
    u.singleItemDiscountAllowed = singleItemDiscountAllowed;
    u.shortcutKeysPaymentConfirmation = shortcutKeysPaymentConfirmation;
    u.resetOrderNumberOnDayClose = resetOrderNumberOnDayClose;
    u.showItemsOnPaymentForm = showItemsOnPaymentForm;
    u.numberOfPaymentTypeRows = numberOfPaymentTypeRows;
    u.blindCloseEnabled = blindCloseEnabled;
}

QString SettingsSalesDraft::refusal(const SettingsProvider& settings) const
{
    Q_UNUSED(settings);
    return {};
}

void SettingsSalesDraft::afterSave(RootHolders& holders) const
{
    Q_UNUSED(holders);
    saveTerminal(TpeService::instance());
}

void SettingsSalesDraft::saveTerminal(TpeService& terminal) const
{
    // Both configurations are written whatever the mode, so the details of the link not in use are
    // kept as well. They go first because the probe below should meet the new address and port,
    // not the old ones. A port or timeout that can't be read as a number falls back to 8888 or 30.
    terminal.saveNetworkConfig(tpeCurrency, tpeIp.trimmed(), readInteger(tpeNetworkPort, 8888), readInteger(tpeTimeout, 30));
    terminal.saveSerialConfig(int(tpeBaudRate), tpePort.trimmed());
    const TpeMode mode = terminalMode(tpeMode);
    // setTpeMode probes the link itself; an unchanged mode is neither rewritten nor announced.
    if (mode != terminal.getTpeMode())
        terminal.setTpeMode(mode);
    else
        terminal.probeTpeStatus();
}

// Together with setAutoPrint, keeps the preview and the automatic print from being on at once.
// Switching one on clears the other; switching it off leaves the other alone, so both may be off.
// Writing the fields directly would bypass this.
void SettingsSalesDraft::setReceiptPreview(bool on)
{
    displayReceiptPrintDialog = on;
    if (on)
        autoPrintReceiptAfterSale = false;
}

void SettingsSalesDraft::setAutoPrint(bool on)
{
    autoPrintReceiptAfterSale = on;
    if (on)
        displayReceiptPrintDialog = false;
}

// The comparison is exact and case-sensitive, and text that matches neither word, even "Network",
// gives manual.
TpeMode SettingsSalesDraft::terminalMode(const QString& text)
{
    if (text == u"network")
        return TpeMode::network;
    if (text == u"serial")
        return TpeMode::serial;
    return TpeMode::manual;
}

int SettingsSalesDraft::readInteger(const QString& text, int fallback)
{
    bool ok = false;
    // The whole text has to be a number that fits an int: " 9100 " gives 9100, while an empty
    // text, "90 s" or 99999999999 give `fallback`.
    const int value = text.trimmed().toInt(&ok);
    return ok ? value : fallback;
}

QString SettingsSalesDraft::activeCurrencySymbol(const QString& draftCurrency, const SettingsProvider& settings)
{
    const QString trimmed = draftCurrency.trimmed();
    // The upper-case copy serves the comparisons alone, so " eur " gives "€", while a currency not
    // listed here comes back trimmed but in the case it was typed: "Fr" stays "Fr".
    const QString upper = trimmed.toUpper();
    if (upper == u"EUR" || upper == u"€")
        return QStringLiteral("€");
    if (upper == u"USD" || upper == u"$")
        return QStringLiteral("$");
    // An empty or blank draft falls back to the symbol the provider holds now, so the caller gets
    // the saved currency until something is typed.
    return trimmed.isEmpty() ? settings.currencySymbol() : trimmed;
}
