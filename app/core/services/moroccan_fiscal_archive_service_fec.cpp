/*
 * Turns sales into the text of a sales journal, with one balanced entry per ticket that has an
 * amount. _fecPosting first reduces a ticket to whole cents, split into tenders, sales without
 * tax, VAT and tip; buildCncFecCsv then hands these parts to a FecWriter as debit and credit
 * lines. Working in integers lets both sides agree to the cent however the stored amounts were
 * rounded. The writer holds the columns shared by an entry's lines, so startEntry has to run
 * before the lines of each ticket.
 */
#include "core/services/moroccan_fiscal_archive_service.h"

#include <algorithm>
#include <cmath>

#include "core/services/accounting_export_service.h"
#include "models/sale_order.h"
#include "utils/money.h"

namespace {

// Whole cents of an amount, halves away from zero; an amount that is not a number counts as 0.
qint64 toCents(double amount)
{
    // The bound stays inside the range of qint64, beyond which std::llround has no defined result.
    const double scaled = amount * 100.0;
    if (!std::isfinite(scaled) || std::fabs(scaled) > 9.0e18)
        return 0;
    return std::llround(scaled);
}

qint64 absCents(double amount)
{
    return std::llabs(toCents(amount));
}

QString documentReference(const SaleOrder& sale)
{
    const QString erp = sale.dolibarrInvoiceRef.value_or(QString()).trimmed();
    return erp.isEmpty() ? sale.localRef : erp;
}

// When the tenders were cut back to the total and the cash left would be negative (the other
// tenders alone exceed the total), the excess is taken off the other tenders instead, the
// larger first, so that no tender is negative and the entry still balances.
void removeNegativeCash(MoroccanFiscalArchiveService::FecPosting& p)
{
    if (p.cash >= 0)
        return;
    qint64 excess = -p.cash;
    p.cash = 0;
    // Both references are bound before either amount changes, so they name two different tenders.
    // With cash at -2000, bank at 0 and account at 12000, the account drops to 10000.
    qint64& larger = p.bank >= p.account ? p.bank : p.account;
    qint64& smaller = p.bank >= p.account ? p.account : p.bank;
    const qint64 fromLarger = std::min(excess, larger);
    larger -= fromLarger;
    excess -= fromLarger;
    smaller -= std::min(excess, smaller);
}

class FecWriter {
public:
    explicit FecWriter(QString currencyCode) : _currencyCode(std::move(currencyCode)) {}

    void startEntry(const SaleOrder& sale, int position, bool isRefund)
    {
        const QString year = sale.createdAt.toLocalTime().toString(QStringLiteral("yyyy"));
        // Position 7 gives VT-, the year of the sale's local date, then 000007. The position runs
        // on through the whole export.
        _number = QStringLiteral("VT-%1-%2").arg(year).arg(position, 6, 10, QLatin1Char('0'));
        _date = sale.createdAt.toLocalTime().toString(QStringLiteral("yyyyMMdd"));
        _reference = documentReference(sale);
        _label = (isRefund ? QStringLiteral("Avoir ") : QStringLiteral("Vente ")) + _reference + QStringLiteral(" - ") + sale.customerName;
    }

    void line(const QString& account, const QString& accountLabel, qint64 debit, qint64 credit, const QString& subAccount = QString(),
              const QString& subAccountLabel = QString())
    {
        // Callers can pass each part of a posting without testing it: an unused tender or a zero
        // VAT leaves no row.
        if (debit == 0 && credit == 0)
            return;
        const QString debitText = MoroccanFiscalArchiveService::_fmtCents(debit);
        const QString creditText = MoroccanFiscalArchiveService::_fmtCents(credit);
        // The values must keep the order of the header row in buildCncFecCsv, empty columns
        // included. Callers fill one side, and the currency amount repeats that side.
        _text += AccountingExportService::_joinRow({QStringLiteral("VT"), QStringLiteral("Journal des Ventes"), _number, _date, account,
                                                    accountLabel, subAccount, subAccountLabel, _reference, _date, _label, debitText,
                                                    creditText, QString(), QString(), _date, debit > 0 ? debitText : creditText,
                                                    _currencyCode})
            + AccountingExportService::kLineEnd;
    }

    QString& text() { return _text; }

private:
    QString _currencyCode;
    QString _number;
    QString _date;
    QString _reference;
    QString _label;
    QString _text;
};

const QString kCash = QStringLiteral("5161");
const QString kBank = QStringLiteral("5141");
const QString kCustomers = QStringLiteral("3421");
const QString kSales = QStringLiteral("7111");
const QString kVat = QStringLiteral("4455");
const QString kTips = QStringLiteral("4488");

} // namespace

QString MoroccanFiscalArchiveService::_fmtCents(qint64 cents)
{
    if (cents < 0)
        return QStringLiteral("0,00");
    return QStringLiteral("%1,%2").arg(cents / 100).arg(cents % 100, 2, 10, QLatin1Char('0'));
}

std::optional<MoroccanFiscalArchiveService::FecPosting> MoroccanFiscalArchiveService::_fecPosting(const SaleOrder& sale)
{
    const qint64 signedTotal = toCents(sale.totalTtc);
    if (signedTotal == 0)
        return std::nullopt;

    FecPosting p;
    // A negative total marks a refund even without the sale's own flag, and the flag does so for a
    // positive total. From here on the amounts are unsigned.
    p.isRefund = signedTotal < 0 || sale.isRefund();
    const qint64 t = std::llabs(signedTotal);
    p.total = t;
    // VAT is held within the total and sales take the rest, so the two add up exactly and neither
    // is negative: 12000 with VAT 2000 leaves 10000.
    p.vat = std::clamp(absCents(sale.totalVat), qint64(0), t);
    p.salesHt = t - p.vat;

    const double tenders = std::fabs(sale.cashAmount) + std::fabs(sale.cardAmount) + std::fabs(sale.checkAmount)
        + std::fabs(sale.transferAmount) + std::fabs(sale.mobilePayAmount) + std::fabs(sale.mealVoucherAmount)
        + std::fabs(sale.voucherAmount) + std::fabs(sale.creditAmount);
    // Recorded tenders take precedence; the payment method decides just for a ticket without them,
    // and then one account takes the whole total.
    if (Money::isPositive(tenders)) {
        p.cash = absCents(sale.cashAmount);
        p.bank = toCents(std::fabs(sale.cardAmount) + std::fabs(sale.checkAmount) + std::fabs(sale.transferAmount)
                         + std::fabs(sale.mobilePayAmount) + std::fabs(sale.mealVoucherAmount) + std::fabs(sale.voucherAmount));
        p.account = absCents(sale.creditAmount);
    } else if (sale.paymentMethod == PaymentMethodType::cash) {
        p.cash = t;
    } else if (sale.paymentMethod == PaymentMethodType::credit) {
        p.account = t;
    } else {
        p.bank = t;
    }

    const qint64 s = p.cash + p.bank + p.account;
    // Tenders that all round to zero cents would leave the entry without a tender side, so the
    // total is booked as cash.
    if (s == 0) {
        p.cash = t;
    } else if (s != t) {
        const qint64 excess = s - t;
        const qint64 tip = absCents(sale.tipAmount);
        // Two cents of tolerance cover separately rounded amounts. A total of 10000 paid with
        // 11000 and a tip of 1000 keeps its tenders: debit 11000, credit 10000 + 1000.
        if (!p.isRefund && tip >= 1 && excess >= 1 && std::llabs(excess - tip) <= 2) {
            p.tip = excess; // the customer paid the tip on top of the total
        } else {
            qint64& largest = (p.cash >= p.bank && p.cash >= p.account) ? p.cash : (p.bank >= p.account ? p.bank : p.account);
            // Otherwise the largest tender absorbs the gap, and cash is recomputed as the rest
            // because the clamp may cut the correction short. For a total of 10000 with cash 3000
            // and bank 6000, bank becomes 7000 and cash stays 3000.
            largest = std::clamp(largest + (t - s), qint64(0), t);
            p.cash = t - p.bank - p.account;
            removeNegativeCash(p);
        }
    }
    return p;
}

QString MoroccanFiscalArchiveService::buildCncFecCsv(const std::vector<SaleOrder>& sales, const QString& currency)
{
    FecWriter writer(_resolveIsoCurrencyCode(currency));
    writer.text() = AccountingExportService::kBom
        + AccountingExportService::_joinRow({QStringLiteral("JournalCode"), QStringLiteral("JournalLib"), QStringLiteral("EcritureNum"),
                                             QStringLiteral("EcritureDate"), QStringLiteral("CompteNum"), QStringLiteral("CompteLib"),
                                             QStringLiteral("CompAuxNum"), QStringLiteral("CompAuxLib"), QStringLiteral("PieceRef"),
                                             QStringLiteral("PieceDate"), QStringLiteral("EcritureLib"), QStringLiteral("Debit"),
                                             QStringLiteral("Credit"), QStringLiteral("EcritureLet"), QStringLiteral("DateLet"),
                                             QStringLiteral("ValidDate"), QStringLiteral("Montantdevise"), QStringLiteral("Idevise")})
        + AccountingExportService::kLineEnd;

    int position = 0;
    for (const SaleOrder& sale : sales) {
        // A ticket without a posting is passed over before the position is raised, which keeps the
        // numbers free of gaps.
        const std::optional<FecPosting> posting = _fecPosting(sale);
        if (!posting)
            continue;
        const FecPosting& p = *posting;
        writer.startEntry(sale, ++position, p.isRefund);
        const QString subAccount = QStringLiteral("CLI-") + QString::number(sale.customerId);
        // Tenders are debited on a sale and credited on a refund. The refund branch has no tip
        // line because _fecPosting sets a tip for sales alone.
        if (!p.isRefund) {
            writer.line(kCash, QStringLiteral("Caisse"), p.cash, 0);
            writer.line(kBank, QStringLiteral("Banque"), p.bank, 0);
            writer.line(kCustomers, QStringLiteral("Clients"), p.account, 0, subAccount, sale.customerName);
            writer.line(kSales, QStringLiteral("Ventes de marchandises"), 0, p.salesHt);
            writer.line(kVat, QStringLiteral("État, TVA facturée"), 0, p.vat);
            writer.line(kTips, QStringLiteral("Pourboires à reverser"), 0, p.tip);
        } else {
            writer.line(kSales, QStringLiteral("Ventes de marchandises"), p.salesHt, 0);
            writer.line(kVat, QStringLiteral("État, TVA facturée"), p.vat, 0);
            writer.line(kCash, QStringLiteral("Caisse"), 0, p.cash);
            writer.line(kBank, QStringLiteral("Banque"), 0, p.bank);
            writer.line(kCustomers, QStringLiteral("Clients"), 0, p.account, subAccount, sale.customerName);
        }
    }
    return writer.text();
}

FiscalHashChain::Report MoroccanFiscalArchiveService::verifyIntegrity(const std::vector<FiscalHashChain::SaleRow>& sales,
                                                                      const std::vector<FiscalHashChain::ShiftRow>& shifts)
{
    return FiscalHashChain::verify(sales, shifts);
}
