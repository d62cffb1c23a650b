#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QFuture>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <optional>
#include <vector>

#include "core/hardware/esc_pos_builder.h"
#include "core/hardware/kitchen_ticket_options.h"
#include "core/hardware/kitchen_ticket_settings.h"
#include "core/hardware/paper_size_width.h"
#include "core/hardware/printer_result.h"
#include "core/hardware/printer_settings.h"
#include "core/hardware/receipt_settings.h"
#include "models/customer.h"
#include "app/models/dolibarr_warehouse.h"
#include "models/kitchen_order.h"
#include "app/models/product_return.h"
#include "models/sale_order.h"

// Named arguments of sendBytesToPrinter.
struct PrintOverrides {
    int copies = 1;
    std::optional<QString> printerTypeOverride;
    std::optional<QString> printerIpOverride;
    std::optional<int> printerPortOverride;
    std::optional<QString> systemPrinterOverride;
};

// The process-wide service through which every printed document reaches the receipt printer:
// network (raw TCP), USB device file or the system spooler (lp/lpstat).
//
// Threading: the asynchronous operations read the settings on the calling (UI) thread and do
// their blocking I/O on a worker thread; their futures complete there. The probe outcome is
// stored on the service's own thread. The *Blocking functions are for worker threads only.
class PrinterService : public QObject {
    Q_OBJECT

public:
    static PrinterService& instance();
    explicit PrinterService(QObject* parent = nullptr);

    // --- what the service is given (the settings store plugs itself in here) ---
    void setSettingsReader(std::function<PrinterSettings()> reader);
    // The key-value preference store, for the paper width kept under "printer_width".
    void setPreferenceAccess(std::function<QVariant(const QString&)> read,
                             std::function<void(const QString&, const QVariant&)> write);
    // Writes one audit entry (action, details, user name, approver or blank); called before a
    // no-sale opening.
    using AuditLogger = std::function<void(const QString&, const QString&, const QString&, const QString&)>;
    void setAuditLogger(AuditLogger logger);
    // Where USB printers appear (/dev/usb on Linux) and the spooler's commands.
    void setUsbDeviceFolder(const QString& folder);
    void setSpoolerPrograms(const QString& lpProgram, const QString& lpstatProgram);

    void setReceiptSettingsReader(std::function<ReceiptSettings()> reader);

    PrinterSettings settings() const;
    ReceiptSettings receiptSettings() const;

    // --- paper ---
    PaperSizeWidth getPreferredWidth() const;
    void setPreferredWidth(PaperSizeWidth width);

    // --- sending ---
    QFuture<PrinterResult> sendBytesToPrinter(const QByteArray& bytes, const PrintOverrides& overrides = {});
    QFuture<PrinterResult> printOverNetwork(const QString& address, int port, const QByteArray& bytes, int copies = 1);
    QFuture<PrinterResult> printOverUsb(const QByteArray& bytes, int copies = 1,
                                        const std::optional<QString>& targetUsbPrinter = std::nullopt);
    QFuture<PrinterResult> printOverSystem(const QByteArray& bytes, const QString& printerName, int copies);

    static QString resolveUsbDevicePath(const QStringList& devices, const std::optional<QString>& requested,
                                        const QString& configured);

    // --- listing and probing ---
    QStringList getAvailableUsbPrinters() const;
    QFuture<QStringList> getAvailableSystemPrinters() const;
    QFuture<std::optional<QString>> getDefaultSystemPrinter() const;
    QFuture<bool> probePrinterStatus();
    bool isPrinterConnected() const { return _isPrinterConnected; }

    // --- text and results ---
    static QString sanitizeForPrinter(const QString& text, const QString& fallback = QString());
    static PrinterResult _combineStationResults(const std::vector<PrinterResult>& results, const QString& emptyMessage);

    // --- barcode labels ---
    struct BarcodeLabelOptions {
        bool storeName = true;
        bool productName = true;
        bool reference = false;
        bool referencePrefix = false;
        bool barcode = true;
        bool barcodeDigits = true;
        bool price = true;
    };
    // One label per copy on the main printer.
    QFuture<PrinterResult> printBarcodeLabel(const Product& product, int copies, const QString& currencySuffix,
                                             const BarcodeLabelOptions& options, PaperSizeWidth width);
    static QByteArray generateBarcodeLabelBytes(const Product& product, const QString& currencySuffix,
                                                const BarcodeLabelOptions& options, PaperSizeWidth width,
                                                const ReceiptSettings& settings);
    // The amount a label shows before its currency mention: the price without tax under a
    // mention ending in "HT", the price with tax under any other.
    static double labelPrice(const Product& product, const QString& currencySuffix);

    // --- vouchers of the back office: one copy each on the main printer ---
    QFuture<PrinterResult> printSupplierRmaVoucher(const ProductReturn& productReturn);
    static QByteArray generateSupplierRmaVoucherBytes(const ProductReturn& productReturn, PaperSizeWidth width,
                                                      const ReceiptSettings& settings);
    QFuture<PrinterResult> printStockTransfer(const QString& operatorName, const DolibarrWarehouse& source, const Product& product,
                                              const QString& reason, const DolibarrWarehouse& destination, double quantity);
    static QByteArray generateStockTransferReceiptBytes(const QString& operatorName, const DolibarrWarehouse& source,
                                                        const Product& product, const QString& reason,
                                                        const DolibarrWarehouse& destination, double quantity,
                                                        PaperSizeWidth width, const ReceiptSettings& settings,
                                                        const QDateTime& now);

    // --- customer account statement ---
    // The seven figures the statement dialog works out for the period.
    struct StatementTotals {
        double gross = 0;
        double netHt = 0;
        double netTtc = 0;
        double vat = 0;
        double balanceDue = 0;
        double settled = 0;
        double refunds = 0;
    };
    QFuture<PrinterResult> printCustomerStatement(const Customer& customer, PaperSizeWidth width,
                                                  const std::vector<SaleOrder>& tickets, const QString& periodLabel,
                                                  const StatementTotals& totals);
    static QByteArray generateCustomerStatementBytes(const Customer& customer, PaperSizeWidth width,
                                                     const std::vector<SaleOrder>& tickets, const QString& periodLabel,
                                                     const StatementTotals& totals, const ReceiptSettings& settings,
                                                     const QDateTime& now);
    static QString generateCustomerStatementPreviewText(const Customer& customer, const std::vector<SaleOrder>& tickets,
                                                        const QString& periodLabel, const StatementTotals& totals,
                                                        const ReceiptSettings& settings, const QDateTime& now);

    // --- store-wide Z report of all tills, from the consolidated report map ---
    QFuture<PrinterResult> printConsolidatedZReport(const QVariantMap& report);
    static QByteArray generateConsolidatedZReportBytes(const QVariantMap& report, PaperSizeWidth width,
                                                       const ReceiptSettings& settings, const QDateTime& now);

    // --- checks of the settings being edited ---
    // Finds or reaches the printer without printing; the outcome becomes the printer status.
    QFuture<PrinterResult> testPrinterConnection(const QString& ip, int port, const QString& printerType,
                                                 const QString& systemPrinterName);
    // The hardware test ticket through the chosen transport, one copy.
    QFuture<PrinterResult> printTestReceipt(PaperSizeWidth width, const QString& ip, int port, const QString& printerType,
                                            const QString& systemPrinterName);
    static QByteArray buildTestReceiptBytes(PaperSizeWidth width, bool autoCut, const QDateTime& now);

    // --- cash drawer ---
    // A no-sale opening is journalled under the operator, with the supervisor whose PIN allowed it.
    QFuture<PrinterResult> openCashDrawer(bool forceEvenIfDisabled = false, bool isNoSale = false,
                                          const QString& operatorName = QString(), const QString& authorizedBy = QString());
    static QByteArray getCashDrawerPulseBytes();

    // --- documents (built on a worker thread from copies of the sale and the settings) ---
    QFuture<QByteArray> generateReceiptBytes(const SaleOrder& sale, std::optional<PaperSizeWidth> width, bool kickDrawer,
                                             bool isDuplicate = false);
    static QByteArray buildReceiptBytes(const SaleOrder& sale, const ReceiptSettings& settings, PaperSizeWidth width,
                                        bool kickDrawer, bool isDuplicate);
    // The receipt with its copies on the main printer. With the drawer kick asked for and
    // allowed, the first copy carries it and goes alone first (its failure is returned).
    // A failure carries the receipt's bytes (without the drawer pulse) in `unprinted`.
    QFuture<PrinterResult> printReceipt(const SaleOrder& sale, std::optional<PaperSizeWidth> forcedWidth = std::nullopt,
                                        bool isDuplicate = false, bool kickDrawer = false);
    QFuture<QByteArray> generateDeliverySlipBytes(const SaleOrder& sale, PaperSizeWidth width);
    static QByteArray buildDeliverySlipBytes(const SaleOrder& sale, const ReceiptSettings& settings, PaperSizeWidth width);
    // One copy on the main printer; every failure becomes a result with a French message.
    QFuture<PrinterResult> printDeliverySlip(const SaleOrder& sale, PaperSizeWidth width);
    static void _appendVatBreakdownBytes(QByteArray& bytes, EscPosBuilder& builder, const SaleOrder& sale,
                                         PaperSizeWidth width, const QString& currency);
    static QString resolveVatLabel(const SaleOrder& sale);
    // The item lines of the receipt; the pre-bill's variant always prints amounts and leaves out
    // the reference and serial lines.
    static void _appendItemLines(QByteArray& bytes, EscPosBuilder& builder, const SaleOrder& sale,
                                 const ReceiptSettings& settings, PaperSizeWidth width, const QString& currency,
                                 bool preBill);
    // The pro-forma bill of an open ticket: one copy on the main printer; every failure comes
    // back as a result ("Erreur impression addition : ...").
    QFuture<PrinterResult> printPreBill(const SaleOrder& sale, int guestCount, const QString& tableText,
                                        const std::optional<QString>& floorName = std::nullopt,
                                        std::optional<PaperSizeWidth> forcedWidth = std::nullopt);
    QFuture<QByteArray> generatePreBillBytes(const SaleOrder& sale, const std::optional<QString>& floorName,
                                             std::optional<PaperSizeWidth> width, int guestCount, const QString& tableText);
    // The self-order kiosk's ticket: call number, service, payment, lines and the order code.
    // One copy on the main printer; every failure comes back as a result.
    QFuture<PrinterResult> printKioskTicket(const QString& orderCode, const std::vector<CartItem>& lines,
                                            const QString& callNumber, const QString& serviceLabel,
                                            const QString& paymentLabel, double total,
                                            const std::optional<QString>& tableTent);
    QFuture<QByteArray> generateKioskTicketBytes(const QString& orderCode, const std::vector<CartItem>& lines,
                                                 const QString& callNumber, const QString& serviceLabel,
                                                 const QString& paymentLabel, double total,
                                                 const std::optional<QString>& tableTent);
    static QByteArray buildKioskTicketBytes(const QString& orderCode, const std::vector<CartItem>& lines,
                                            const QString& callNumber, const QString& serviceLabel,
                                            const QString& paymentLabel, double total,
                                            const std::optional<QString>& tableTent, const ReceiptSettings& settings,
                                            PaperSizeWidth width, const QDateTime& now);
    // The credit-note ticket of a return. Articles are maps with "label", "quantity" and "price".
    // A quantity or price that is not a number fails the future (std::invalid_argument from the
    // build): the caller shows its own message. A failed send comes back as the transport's result.
    QFuture<PrinterResult> printRefundReceipt(const QString& cashierName, const SaleOrder& refundedSale,
                                              const QString& reason, const QVariantList& articles, double totalRefunded);
    QFuture<QByteArray> generateRefundReceiptBytes(const QString& cashierName, const SaleOrder& refundedSale,
                                                   const QString& reason, const QVariantList& articles,
                                                   double totalRefunded);
    static QByteArray buildRefundReceiptBytes(const QString& cashierName, const SaleOrder& refundedSale,
                                              const QString& reason, const QVariantList& articles, double totalRefunded,
                                              const ReceiptSettings& settings, PaperSizeWidth width, const QDateTime& now);
    static QByteArray buildPreBillBytes(const SaleOrder& sale, const ReceiptSettings& settings, PaperSizeWidth width,
                                        const std::optional<QString>& floorName, int guestCount, const QString& tableText);
    static std::optional<QString> formatItemDiscount(const CartItem& line, const QString& currency);
    static QByteArray _emitTextOrArabicRaster(EscPosBuilder& builder, const QString& text, PaperSizeWidth width,
                                              const PosStyles& styles = {}, const QString& fallback = QString());
    static std::optional<QByteArray> _tryBuildRasterLogoBytes(EscPosBuilder& builder, const std::optional<QString>& path);
    // The printer currency: the settings' ASCII currency, cleaned, "DH" when nothing is left.
    static QString printerCurrency(const ReceiptSettings& settings);

    // Blocking transports (worker threads only).
    static PrinterResult printOverNetworkBlocking(const QString& address, int port, const QByteArray& bytes, int copies,
                                                  int connectTimeoutMs = 2500);
    static PrinterResult printOverUsbBlocking(const QStringList& devices, const QByteArray& bytes, int copies,
                                              const std::optional<QString>& targetUsbPrinter, const QString& configuredPath);
    static PrinterResult printOverSystemBlocking(const QString& lpProgram, const QString& lpstatProgram,
                                                 const QByteArray& bytes, const QString& printerName, int copies);
    static QStringList listSystemPrintersBlocking(const QString& lpstatProgram);
    static std::optional<QString> defaultSystemPrinterBlocking(const QString& lpstatProgram);
    static QStringList listUsbPrinters(const QString& folder);

signals:
    // The hardware status summary listens to this (statusNotifier): emitted when the outcome changes.
    void statusChanged(bool connected);

private:
    void storeProbeOutcome(bool connected);
    QFuture<PrinterResult> _printReceiptCopies(const SaleOrder& sale, std::optional<PaperSizeWidth> forcedWidth, bool isDuplicate,
                                               bool kickDrawer);

    std::function<PrinterSettings()> _settingsReader;
    std::function<ReceiptSettings()> _receiptSettingsReader;
    std::function<QVariant(const QString&)> _readPreference;
    std::function<void(const QString&, const QVariant&)> _writePreference;
    AuditLogger _auditLogger;
    QVariantMap _localPreferences;
    QString _usbDeviceFolder = QStringLiteral("/dev/usb");
    QString _lpProgram = QStringLiteral("lp");
    QString _lpstatProgram = QStringLiteral("lpstat");
    bool _isPrinterConnected = false;

    // --- kitchen tickets: one station's ticket, void notices and course follow-ups ---
public:
    void setKitchenSettingsReader(std::function<KitchenTicketSettings()> reader);
    KitchenTicketSettings kitchenSettings() const;
    // The ticket of one station (all items when the station is none, blank or "all"); empty
    // when the station has no item.
    static QByteArray generateKitchenTicketBytes(const KitchenOrder& order, PaperSizeWidth width,
                                                 const std::optional<QString>& stationName,
                                                 const KitchenTicketOptions& options,
                                                 const KitchenTicketSettings& settings);
    static QString kitchenTicketHeaderTitle(KitchenStation station);
    // Each completes with a result and never throws; settings are read on the calling thread. A
    // failure carries each station's ticket that did not print, with its bytes and its printer,
    // in `unprinted`.
    QFuture<PrinterResult> printKitchenTicket(const KitchenOrder& order, const std::optional<QString>& stationName,
                                              const std::optional<QString>& customHeader = std::nullopt,
                                              std::optional<PaperSizeWidth> forcedWidth = std::nullopt, bool isVoid = false);
    QFuture<std::vector<PrinterResult>> printKitchenTicketsByStation(const KitchenOrder& order,
                                                                     const std::optional<QString>& customHeader,
                                                                     bool isVoid = false);
    QFuture<PrinterResult> printKitchenVoidTicket(const KitchenOrder& order, const QString& reason);
    QFuture<PrinterResult> printKitchenCourseFireTicket(CourseType course, qint64 guestCount,
                                                        const std::vector<KitchenOrderItem>& items,
                                                        const QString& tableLabel, const QString& serverName);
    // The "Tester" ticket of a station card: one copy on that station's printer, enabled or not.
    QFuture<PrinterResult> testStationPrinter(const StationPrinterConfig& config);
    static QByteArray buildStationTestTicketBytes(const StationPrinterConfig& config, const KitchenTicketSettings& settings);

private:
    QFuture<PrinterResult> _printKitchenTicket(const KitchenOrder& order, const std::optional<QString>& stationName,
                                               const KitchenTicketOptions& options, std::optional<PaperSizeWidth> forcedWidth);
    QFuture<std::vector<PrinterResult>> _printKitchenTicketsByStation(const KitchenOrder& order,
                                                                      const KitchenTicketOptions& options);
    std::function<KitchenTicketSettings()> _kitchenSettingsReader;
};
