#pragma once

#include <optional>

#include <QString>
#include <QStringList>

class RootHolders;
class SettingsProvider;
class TpeService;
struct SettingsUpdate;
enum class TpeMode;

// What 1 "Ventes & Paiements" edits before "Enregistrer", and what its values change outside the store
// once saved. The card-terminal values are not settings: they go back to the terminal service.
struct SettingsSalesDraft {
    bool soundsMaster = true;
    bool soundNavigation = false;
    bool soundItemAdded = true;
    bool soundItemNotFound = true;
    QString defaultSearch = QStringLiteral("Name");
    bool showSearchOptions = true;
    QString defaultDiscountType = QStringLiteral("Percentage");
    bool separateRowForEachItem = false;
    bool preventNegativeInventory = false;
    bool singleUser = true;
    // Also edited by the printing tab; never both on from either tab.
    bool displayReceiptPrintDialog = true;
    bool autoPrintReceiptAfterSale = false;
    qint64 defaultDueDateDays = 0;
    bool mergeItemsOnReceipt = true;
    bool singleItemDiscountAllowed = true;
    bool shortcutKeysPaymentConfirmation = true;
    bool resetOrderNumberOnDayClose = false;
    bool showItemsOnPaymentForm = true;
    qint64 numberOfPaymentTypeRows = 0;
    bool blindCloseEnabled = false;

    // Card terminal: "manual", "network" or "serial", and the texts as typed.
    QString tpeMode = QStringLiteral("manual");
    QString tpeIp = QStringLiteral("192.168.1.50");
    QString tpeNetworkPort = QStringLiteral("8888");
    QString tpeTimeout = QStringLiteral("30");
    QString tpeCurrency = QStringLiteral("504");
    QString tpePort = QStringLiteral("COM1");
    qint64 tpeBaudRate = 9600;

    // What the tab shows while the window is open (kept across tab switches, never saved).
    struct View {
        bool audioExpanded = true;
        bool testRunning = false;
        std::optional<QString> testMessage;
        bool testSuccess = false;
        bool detecting = false;
        QStringList detectedPorts;
    };
    View view;

    static SettingsSalesDraft load(const SettingsProvider& settings);
    // The terminal values as `terminal` holds them now.
    void loadTerminal(const TpeService& terminal);
    // Every value above under its argument of SettingsProvider::saveSettings.
    void addTo(SettingsUpdate& update) const;
    // Asked before anything is written: a French message stops the save and shows this tab.
    QString refusal(const SettingsProvider& settings) const;
    // Once the store holds the values.
    void afterSave(RootHolders& holders) const;
    // Hands the terminal values back (network, serial, then the mode) and probes the link.
    void saveTerminal(TpeService& terminal) const;

    // The preview and the direct print exclude each other.
    void setReceiptPreview(bool on);
    void setAutoPrint(bool on);

    // "network" and "serial" give their mode, anything else manual.
    static TpeMode terminalMode(const QString& text);
    // The trimmed text as an integer, else `fallback`.
    static int readInteger(const QString& text, int fallback);
    // The symbol of the currency typed on the general tab: "€" for EUR or €, "$" for USD or $,
    // else the trimmed text, else the saved currency's symbol.
    static QString activeCurrencySymbol(const QString& draftCurrency, const SettingsProvider& settings);
};
