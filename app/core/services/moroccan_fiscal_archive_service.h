#pragma once

#include <vector>

#include <QDateTime>
#include <QString>

struct Customer;
struct SaleOrder;
class QWidget;

// The fiscal archive exports of a station: the UBL 2.1 invoice of one sale and the FEC-style
// sales journal. Static and stateless; the store identity and currency the exports print are
// handed in as read from the settings at the moment of the export.
class MoroccanFiscalArchiveService {
public:
    MoroccanFiscalArchiveService() = delete;

    // The store identity and currency setting, as the settings hold them (not yet trimmed).
    struct CompanySettings {
        QString companyName;
        QString companyAddress;
        QString companyIce;
        QString companyIf;
        QString companyRc;
        QString companyPatente;
        QString currency = QStringLiteral("DH");
    };

    // One VAT rate of the invoice.
    struct UblTaxSubtotal {
        double rate = 0;
        double taxableAmount = 0;
        double taxAmount = 0;
    };

    struct UblInvoiceLine {
        double quantity = 0;
        double lineExtensionAmount = 0;
        QString name;
        QString sellersItemId; // left out when empty
        double rate = 0;
        double priceAmount = 0;
    };

    // Everything an invoice document shows, already chosen and trimmed; empty identifiers and
    // streets are left out of the document.
    struct UblInvoiceDocument {
        QString invoiceNumber;
        QDateTime issuedAt;
        bool isRefund = false;
        QString currencyCode = QStringLiteral("MAD");
        QString sellerName;
        QString sellerStreet;
        QString sellerIce;
        QString sellerIf;
        QString sellerRc;
        QString sellerPatente;
        QString buyerName;
        QString buyerIce;
        QString buyerStreet;
        double totalHt = 0;
        double totalVat = 0;
        double totalTtc = 0;
        double discountTotal = 0;
        std::vector<UblTaxSubtotal> taxSubtotals; // ascending rate; empty for a sale without VAT
        std::vector<UblInvoiceLine> lines;
    };

    // The UBL 2.1 invoice of one ticket, with the Moroccan identifiers of seller and buyer.
    // `customer` is the sale's customer record, or null when none has its id.
    static QString buildUbl21InvoiceXml(const SaleOrder& sale, const Customer* customer, const CompanySettings& company);
    // The values of that invoice, gathered from the ticket, the customer and the settings.
    static UblInvoiceDocument _ublDocument(const SaleOrder& sale, const Customer* customer, const CompanySettings& company);

    // The UBL 2.1 Invoice text (UTF-8, LF line ends, two-space indentation). A refund keeps
    // the Invoice root with type code 381 and its negative amounts.
    static QString writeUbl21InvoiceXml(const UblInvoiceDocument& document);

    static QString escapeXml(const QString& text);
    static QString _xmlAmount(double value);
    static QString _xmlPercent(double rate);
    static QString _xmlQuantity(double quantity);
    static QString _resolveIsoCurrencyCode(const QString& currency);

    // Asks for a destination (proposing the cleaned `suggestedName`) and writes `xml` there.
    // Returns the path written, or an empty text when the user cancels. Throws
    // std::runtime_error with a French message when the file cannot be written.
    static QString saveXmlWithPicker(const QString& suggestedName, const QString& xml, QWidget* parent = nullptr);
    // The write step of saveXmlWithPicker: ".xml" appended when missing, UTF-8 without
    // byte-order mark, all or nothing. Returns the path written.
    static QString writeXmlFile(const QString& path, const QString& xml);
};
