/*
 * Copies the stored printing settings into values a window can edit, and turns them back into a
 * settings update on save. Unusable input is corrected on the way out rather than refused. load
 * and addTo mirror each other field by field, so a new setting needs a line in both. Printer tests
 * take their address and port through the same trimming and parsing as the save, and the transient
 * part takes no part in either copy.
 */
#include "views/settings/settings_printing_draft.h"

#include <algorithm>

#include "core/hardware/printer_service.h"
#include "providers/settings_provider.h"
#include "providers/settings_provider_update.h"

SettingsPrintingDraft SettingsPrintingDraft::load(const SettingsProvider& settings)
{
    SettingsPrintingDraft d;
    d.printerWidth = settings.printerWidth();
    d.printerType = settings.printerType();
    d.printerIp = settings.printerIp();
    // Kept as text so that a half-typed port can stay in the draft; readPort makes it a number
    // again.
    d.printerPort = QString::number(settings.printerPort());
    d.selectedUsbPrinterPath = settings.selectedUsbPrinterPath();
    d.selectedSystemPrinter = settings.selectedSystemPrinter();
    d.numberOfCopies = settings.numberOfCopies();
    d.autoCut = settings.autoCut();
    d.openDrawerOnCash = settings.openDrawerOnCash();
    d.printLogo = settings.printLogo();
    d.companyLogoPath = settings.companyLogoPath().value_or(QString());
    d.receiptHeader = settings.receiptHeader();
    d.receiptFooter = settings.receiptFooter();
    d.printAddressPhone = settings.printAddressPhone();
    d.printTaxDetails = settings.printTaxDetails();
    d.printOrderNumber = settings.printOrderNumber();
    d.printDate = settings.printDate();
    d.printCashier = settings.printCashier();
    d.printCustomer = settings.printCustomer();
    d.printItemCode = settings.printItemCode();
    d.printItemPrice = settings.printItemPrice();
    d.printItemDiscount = settings.printItemDiscount();
    d.printTaxBreakdown = settings.printTaxBreakdown();
    d.printPaymentDetails = settings.printPaymentDetails();
    d.printBarcode = settings.printBarcode();
    // Normalised on load as well as on save, so a stored "qrcode" is already "QR" in the draft.
    d.barcodeType = normalisedBarcodeType(settings.barcodeType());
    d.androidPrinterTransport = settings.androidPrinterTransport();
    d.androidBtPrinterAddress = settings.androidBtPrinterAddress();
    d.androidBtPrinterName = settings.androidBtPrinterName();
    d.androidUsbPrinterName = settings.androidUsbPrinterName();
    return d;
}

void SettingsPrintingDraft::addTo(SettingsUpdate& update) const
{
    update.printerWidth = printerWidth;
    update.printerType = printerType.trimmed().isEmpty() ? QStringLiteral("system") : printerType;
    update.printerIp = printerIp.trimmed();
    update.printerPort = readPort(printerPort);
    update.selectedUsbPrinterPath = selectedUsbPrinterPath.trimmed();
    update.selectedSystemPrinter = selectedSystemPrinter;
    // Clamped again because load copies the stored number unchecked and the field is public: 0 is
    // saved as 1, 9 as 5.
    update.numberOfCopies = std::clamp<qint64>(numberOfCopies, 1, 5);
    update.autoCut = autoCut;
    update.openDrawerOnCash = openDrawerOnCash;
    update.printLogo = printLogo;
    update.companyLogoPath = companyLogoPath;
    update.receiptHeader = receiptHeader.trimmed();
    update.receiptFooter = receiptFooter.trimmed();
    update.printAddressPhone = printAddressPhone;
    update.printTaxDetails = printTaxDetails;
    update.printOrderNumber = printOrderNumber;
    update.printDate = printDate;
    update.printCashier = printCashier;
    update.printCustomer = printCustomer;
    update.printItemCode = printItemCode;
    update.printItemPrice = printItemPrice;
    update.printItemDiscount = printItemDiscount;
    update.printTaxBreakdown = printTaxBreakdown;
    update.printPaymentDetails = printPaymentDetails;
    update.printBarcode = printBarcode;
    update.barcodeType = normalisedBarcodeType(barcodeType);
    update.androidPrinterTransport = androidPrinterTransport;
    update.androidBtPrinterAddress = androidBtPrinterAddress;
    update.androidBtPrinterName = androidBtPrinterName;
    update.androidUsbPrinterName = androidUsbPrinterName;
}

// An empty string means no objection. This tab never stops a save, since addTo replaces what it
// can't use.
QString SettingsPrintingDraft::refusal(const SettingsProvider& settings) const
{
    Q_UNUSED(settings);
    return {};
}

void SettingsPrintingDraft::afterSave(RootHolders& holders) const
{
    Q_UNUSED(holders);
    (void)PrinterService::instance().probePrinterStatus();
}

PrinterTarget SettingsPrintingDraft::target() const
{
    return { printerType, printerIp.trimmed(), readPort(printerPort), selectedSystemPrinter };
}

int SettingsPrintingDraft::readPort(const QString& text)
{
    bool ok = false;
    // toInt fails on empty text, stray letters and values too large for an int, so "" and "91a"
    // both give 9100, while " 9101 " gives 9101.
    const int port = text.trimmed().toInt(&ok);
    return ok ? port : 9100;
}

QString SettingsPrintingDraft::normalisedBarcodeType(const QString& value)
{
    return value.toUpper().contains(QLatin1String("QR")) ? QStringLiteral("QR") : QStringLiteral("CODE128");
}

// Returns the value kept, not the one asked for, so the caller can show the correction: 7 gives 5,
// 0 gives 1.
qint64 SettingsPrintingDraft::requestCopies(qint64 wanted)
{
    numberOfCopies = std::clamp<qint64>(wanted, 1, 5);
    return numberOfCopies;
}
