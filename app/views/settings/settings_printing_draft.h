#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

#include "core/hardware/android_printer_device.h"
#include "core/hardware/paper_size_width.h"

class RootHolders;
class SettingsProvider;
struct SettingsUpdate;

// What the devices of tab 6 found and the tests under way: never saved, kept with the window so
// that a tab shown again, or a late answer, finds them.
struct SettingsPrintingTransient {
    QStringList systemPrinters;
    std::optional<QString> defaultSystemPrinter;
    int systemRefreshes = 0; // refreshes under way; they may overlap
    QStringList usbPaths;
    bool usbScanRunning = false;
    std::optional<QString> testMessage;
    bool testSuccess = false;
    bool connectionTestRunning = false;
    bool testReceiptRunning = false;
    bool drawerTestRunning = false;
    QList<AndroidPrinterDevice> discovered;
    bool discoveryRunning = false;
    bool discoveryDone = false;
    std::optional<QString> discoveryMessage;

    bool anyTestRunning() const { return connectionTestRunning || testReceiptRunning || drawerTestRunning; }
};

// Where a test reaches the printer: the drafts as the save would store them.
struct PrinterTarget {
    QString type;
    QString address;
    int port = 9100;
    QString queue;
};

// What 6 "Impression & Tickets" edits before "Enregistrer", and what its values change outside the store
// once saved.
struct SettingsPrintingDraft {
    PaperSizeWidth printerWidth = PaperSizeWidth::mm80;
    QString printerType = QStringLiteral("system");
    QString printerIp = QStringLiteral("192.168.1.200");
    QString printerPort = QStringLiteral("9100");
    QString selectedUsbPrinterPath;
    QString selectedSystemPrinter;
    qint64 numberOfCopies = 1;
    bool autoCut = true;
    bool openDrawerOnCash = true;
    bool printLogo = true;
    QString companyLogoPath; // empty: none
    QString receiptHeader;
    QString receiptFooter;
    bool printAddressPhone = true;
    bool printTaxDetails = true;
    bool printOrderNumber = true;
    bool printDate = true;
    bool printCashier = true;
    bool printCustomer = true;
    bool printItemCode = true;
    bool printItemPrice = true;
    bool printItemDiscount = true;
    bool printTaxBreakdown = true;
    bool printPaymentDetails = true;
    bool printBarcode = true;
    QString barcodeType = QStringLiteral("QR");
    QString androidPrinterTransport = QStringLiteral("network");
    QString androidBtPrinterAddress;
    QString androidBtPrinterName;
    QString androidUsbPrinterName;
    // The after-sale behaviour and the passager VAT switch shown here are the drafts of the sales
    // and catalogue tabs, which save them.

    SettingsPrintingTransient transient;

    static SettingsPrintingDraft load(const SettingsProvider& settings);
    // Every value above under its argument of SettingsProvider::saveSettings.
    void addTo(SettingsUpdate& update) const;
    // Asked before anything is written: a French message stops the save and shows this tab.
    QString refusal(const SettingsProvider& settings) const;
    // Once the store holds the values.
    void afterSave(RootHolders& holders) const;

    PrinterTarget target() const;
    // The port text as stored: its integer, 9100 when it does not read as one.
    static int readPort(const QString& text);
    // "QR" when the upper-cased value contains QR, else "CODE128".
    static QString normalisedBarcodeType(const QString& value);
    // Copies stay within 1..5.
    qint64 requestCopies(qint64 wanted);
};
