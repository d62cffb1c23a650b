#pragma once

#include <map>
#include <vector>

#include <QDateTime>
#include <QString>
#include <QStringList>

class PosDatabase;
struct Customer;
struct Product;
struct SaleOrder;
struct Shift;
class QWidget;

// The accounting CSV files a manager hands to an accountant, and the CSV convention they
// share: UTF-8 beginning with U+FEFF, ";" between fields, CR LF after every line, amounts
// with two decimals and a decimal comma. Static and stateless: each builder reads only its
// arguments and returns the whole file as text.
class AccountingExportService {
public:
    AccountingExportService() = delete;

    // The eight tender columns of one sale.
    struct PaymentColumns {
        double cash = 0;
        double card = 0;
        double check = 0;
        double transfer = 0;
        double mobilePay = 0;
        double mealVoucher = 0;
        double voucher = 0;
        double credit = 0;
    };

    // The sales and VAT journal, one row per sale in list order. `trackCashStampDuty025` is
    // the stamp-duty setting, read once by the caller; with it on, a column holds the 0.25 %
    // duty on the cash part.
    static QString buildSalesAndTvaJournalCsv(const std::vector<SaleOrder>& sales, bool trackCashStampDuty025);
    static QString buildZReportsCsv(const std::vector<Shift>& shifts);
    // The Z archive of the 500 most recent local sessions, newest first, whatever the period.
    static QString buildZReportsCsv(PosDatabase& database);
    static QString buildStockValuationCsv(const std::vector<Product>& products);
    static QString buildCustomerBalancesCsv(const std::vector<Customer>& customers);

    // VAT by rate (rounded to one decimal) of one sale, taken from the one VAT breakdown and
    // scaled to the stored total VAT when they differ by more than a cent.
    static std::map<double, double> computeExactVatBreakdownByRate(const SaleOrder& sale);
    static PaymentColumns _resolvePaymentColumns(const SaleOrder& sale);

    // One field. A text beginning with "=", "+", "-", "@", a tab or a carriage return gets a
    // leading "'" so that a spreadsheet never runs it as a formula (a plain number such as
    // "-12,00" is data and stays as it is); a value holding ";", a double quote, LF or CR is
    // then enclosed in double quotes with inner quotes doubled.
    static QString escapeField(const QString& value);
    // The fields escaped and joined with ";" (no line end).
    static QString _joinRow(const QStringList& fields);
    // Two decimals, decimal comma, no grouping; magnitudes below 0.00005 give "0,00".
    static QString _fmtDecimal(double value);
    // A stock quantity: a whole number without decimals, any other as a decimal amount.
    static QString _fmtQuantity(double value);
    // "dd/MM/yyyy HH:mm"; an absent date-time gives the empty field.
    static QString _fmtDateTime(const QDateTime& value);

    // Asks for a destination (proposing the cleaned `suggestedName`) and writes `csv` there.
    // Returns the path written, or an empty text when the user cancels. Throws
    // std::runtime_error with a French message when the file cannot be written.
    static QString saveCsvWithPicker(const QString& csv, const QString& suggestedName, QWidget* parent = nullptr);
    // The write step: ".csv" appended when missing, a single byte-order mark, all or nothing.
    static QString writeCsvFile(const QString& path, const QString& csv);

    // The byte-order mark that begins every file, and the line end after every line.
    static const QString kBom;
    static const QString kLineEnd;
};
