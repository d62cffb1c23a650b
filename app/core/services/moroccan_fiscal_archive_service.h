#pragma once

#include <optional>
#include <vector>

#include <QDateTime>
#include <QString>

#include "core/services/fiscal_hash_chain.h"

class PosDatabase;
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

    // The FEC-style sales journal on the Moroccan chart of accounts: one balanced entry per
    // ticket, numbered in list order (tickets of no amount are skipped and take no number).
    // `currency` is the currency setting, read once by the caller.
    static QString buildCncFecCsv(const std::vector<SaleOrder>& sales, const QString& currency);
    // Whole cents as "12,50"; a negative number of cents gives "0,00".
    static QString _fmtCents(qint64 cents);

    // How one ticket is posted, in cents: tenders (cash, bank, customer account), sales without
    // tax, VAT and tip. The tenders always add up to the total and none is negative, so the
    // entry balances: debits C + B + A = credits H + V + P (sides swapped for a refund).
    struct FecPosting {
        bool isRefund = false;
        qint64 total = 0;
        qint64 cash = 0;
        qint64 bank = 0;
        qint64 account = 0;
        qint64 salesHt = 0;
        qint64 vat = 0;
        qint64 tip = 0;
    };
    // The posting of one ticket; an empty value for a ticket of no amount.
    static std::optional<FecPosting> _fecPosting(const SaleOrder& sale);

    // The check of the two fiscal hash chains over the rows the sales store read for it, in
    // chain order; the verdict of FiscalHashChain::verify, unchanged.
    static FiscalHashChain::Report verifyIntegrity(const std::vector<FiscalHashChain::SaleRow>& sales,
                                                   const std::vector<FiscalHashChain::ShiftRow>& shifts);
    // The check of the stored chains of the process-wide database (or of `database`): the
    // verdict of PosDatabase::verifyFiscalHashChain, unchanged. Database errors are thrown.
    static FiscalHashChain::Report verifyIntegrity();
    static FiscalHashChain::Report verifyIntegrity(PosDatabase& database);

    // The journal of the 5,000 most recent sales, newest first; nothing when no sale is stored.
    static std::optional<QString> buildCncFecCsv(PosDatabase& database, const QString& currency);

    // The invoice of the most recently created sale (refunds included) and the file name to
    // propose for it: "facture_ubl21_", the ERP invoice reference (else the fiscal number), ".xml".
    struct LatestUblInvoice {
        QString xml;
        QString suggestedFileName;
    };
    // Nothing when no sale is stored. The customer record is the one with the sale's customer id,
    // when there is one.
    static std::optional<LatestUblInvoice> buildLatestUbl21Invoice(PosDatabase& database, const CompanySettings& company);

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
