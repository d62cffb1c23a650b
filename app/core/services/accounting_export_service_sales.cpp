/*
 * Builds the sales and VAT journal and the customer balance list. For the journal, each sale's VAT
 * is first split by rate, and the rates found across all sales decide the columns. A second pass
 * then writes the rows, turning each split into whole cents that agree with the sale's stored
 * total VAT and placing the payment in its tender columns. Header and row are assembled
 * separately, so a column added, moved or made conditional in one must change the same way in the
 * other.
 */
#include "core/services/accounting_export_service.h"

#include <cmath>
#include <set>

#include "core/services/vat_breakdown.h"
#include "models/customer.h"
#include "models/sale_order.h"
#include "utils/money.h"
#include "utils/rounding.h"

namespace {

// Case and outer spaces are ignored; any status other than the two tested, an empty one included,
// counts as waiting.
QString syncStatusLabel(const QString& status)
{
    const QString s = status.trimmed().toLower();
    if (s == QLatin1String("synced"))
        return QStringLiteral("Synchronisé");
    if (s == QLatin1String("error"))
        return QStringLiteral("Erreur");
    return QStringLiteral("En attente");
}

// The rate columns of one row in whole cents. Each rate rounded alone can leave the row a cent
// away from its stored total VAT (10 % and 20 % lines of 5.00 each: 0.45 + 0.83 beside a ticket
// of 1.29), and the accountant's sums by rate would then not make the VAT collected. The cents
// of the stored total are shared out instead: each rate keeps its own rounding, and the cents
// left over go to the rates whose rounding lost the most (an exempt rate takes none).
std::map<double, qint64> rateCents(const std::map<double, double>& byRate, double totalVat)
{
    // Works in integer cents so that the comparison with zero below is exact. In the example
    // above, 45 + 83 = 128 against 129 leaves one cent; the 10 % rate lost 0.45 of a cent and the
    // 20 % rate 0.33, so 10 % becomes 0.46.
    std::map<double, qint64> cents;
    double sum = 0;
    for (const auto& [rate, vat] : byRate) {
        cents[rate] = std::llround(Rounding::cents(vat) * 100.0);
        sum += vat;
    }
    // Only rounding is shared out: rates that do not make the total (none can be scaled to it)
    // are shown as they are.
    if (std::fabs(sum - totalVat) > 0.015)
        return cents;
    // Positive when the rounded rates fall short of the total, negative when they exceed it.
    qint64 left = std::llround(Rounding::cents(totalVat) * 100.0);
    for (const auto& [rate, c] : cents)
        left -= c;
    // Each pass moves one cent and brings the remainder one step nearer to zero. Losses are
    // measured again from the updated cents, so a rate that has just received a cent drops behind
    // the others.
    while (left != 0) {
        const double* best = nullptr;
        double bestLoss = 0;
        for (const auto& [rate, vat] : byRate) {
            if (rate <= 0)
                continue;
            // What the shown cents lack of the rate's own VAT (negative: shown above it).
            const double loss = vat * 100.0 - double(cents[rate]);
            // A shortage goes to the largest loss, an excess is taken from the lowest one. The
            // first taxed rate is accepted unconditionally, which gives the comparison a starting
            // value even when its loss is zero or has the opposite sign.
            if (!best || (left > 0 ? loss > bestLoss : loss < bestLoss)) {
                best = &rate;
                bestLoss = loss;
            }
        }
        // With no rate above zero there is nowhere to put the cents, and the loop would otherwise
        // never end.
        if (!best)
            break;
        cents[*best] += left > 0 ? 1 : -1;
        left += left > 0 ? -1 : 1;
        // A rate takes at most one cent of the rounding: more would no longer be rounding.
        if (std::fabs(bestLoss) >= 1.0)
            break;
    }
    return cents;
}

} // namespace

std::map<double, double> AccountingExportService::computeExactVatBreakdownByRate(const SaleOrder& sale)
{
    std::map<double, double> byRate;
    // A sale without VAT gives an empty map, which the journal shows as "0,00" in each rate
    // column.
    if (std::fabs(sale.totalVat) <= Money::kTolerance)
        return byRate;
    // Rounding the rate merges lines that differ by noise (19.98 and 20 both go to 20) and gives
    // keys that match exactly when the journal looks them up. A negative rate is counted as 0.
    for (const VatBreakdownLine& line : VatBreakdown::computeOrderVatBreakdown(sale))
        byRate[Rounding::roundTo(std::max(0.0, line.rate), 1)] += line.vat;

    double sum = 0;
    for (const auto& [rate, vat] : byRate)
        sum += vat;
    // Absolute values let refunds with negative VAT follow the same path, and the second test
    // prevents a division by a sum near zero. With rates adding up to 2.00 and a stored total of
    // 1.80, each is multiplied by 0.9. A gap of up to a cent is left for rateCents, whose 0.015
    // limit is wide enough to accept it.
    if (std::fabs(sum - sale.totalVat) > 0.01 && std::fabs(sum) > Money::kTolerance) {
        const double factor = sale.totalVat / sum;
        for (auto& [rate, vat] : byRate)
            vat *= factor;
    }
    return byRate;
}

AccountingExportService::PaymentColumns AccountingExportService::_resolvePaymentColumns(const SaleOrder& sale)
{
    // The values are matched by position, so their order must follow the field order of
    // PaymentColumns.
    PaymentColumns stored{sale.cashAmount,      sale.cardAmount,        sale.checkAmount,   sale.transferAmount,
                          sale.mobilePayAmount, sale.mealVoucherAmount, sale.voucherAmount, sale.creditAmount};
    // Absolute amounts keep opposite signs from cancelling: cash -20 and card +20 count as 40, not
    // as a sale without tenders.
    const double used = std::fabs(stored.cash) + std::fabs(stored.card) + std::fabs(stored.check) + std::fabs(stored.transfer)
        + std::fabs(stored.mobilePay) + std::fabs(stored.mealVoucher) + std::fabs(stored.voucher) + std::fabs(stored.credit);
    if (Money::isPositive(used))
        return stored;

    PaymentColumns byMethod;
    // With no tender amounts stored, the whole total goes into the column of the sale's payment
    // method.
    switch (sale.paymentMethod) {
    case PaymentMethodType::cash: byMethod.cash = sale.totalTtc; break;
    case PaymentMethodType::card: byMethod.card = sale.totalTtc; break;
    case PaymentMethodType::check: byMethod.check = sale.totalTtc; break;
    case PaymentMethodType::transfer: byMethod.transfer = sale.totalTtc; break;
    case PaymentMethodType::mobilePay: byMethod.mobilePay = sale.totalTtc; break;
    case PaymentMethodType::mealVoucher: byMethod.mealVoucher = sale.totalTtc; break;
    case PaymentMethodType::voucher: byMethod.voucher = sale.totalTtc; break;
    case PaymentMethodType::credit: byMethod.credit = sale.totalTtc; break;
    case PaymentMethodType::split: break; // a split without its tender amounts cannot be told apart
    }
    return byMethod;
}

QString AccountingExportService::buildSalesAndTvaJournalCsv(const std::vector<SaleOrder>& sales, bool trackCashStampDuty025)
{
    // The five starting rates have a column even when no sale uses them. The set keeps columns
    // ascending and free of duplicates, so a sale at 5.5 % adds one between 0 and 7.
    std::set<double> rates{0, 7, 10, 14, 20};
    std::vector<std::map<double, double>> vatByRate;
    vatByRate.reserve(sales.size());
    for (const SaleOrder& sale : sales) {
        // Kept by sale index for the row loop. The split must be known for every sale before the
        // header is written, since any sale can add a column.
        vatByRate.push_back(computeExactVatBreakdownByRate(sale));
        for (const auto& [rate, vat] : vatByRate.back())
            rates.insert(rate);
    }

    QStringList header{QStringLiteral("Date"), QStringLiteral("Réf Ticket"), QStringLiteral("Réf ERP"), QStringLiteral("Client"),
                       QStringLiteral("Caissier"), QStringLiteral("Mode Paiement"), QStringLiteral("Total HT")};
    for (const double rate : rates)
        header << QStringLiteral("TVA ") + VatBreakdown::formatVatRateLabel(rate);
    header << QStringLiteral("Total TVA") << QStringLiteral("Total TTC") << QStringLiteral("Espèces") << QStringLiteral("Carte")
           << QStringLiteral("Chèque") << QStringLiteral("Virement") << QStringLiteral("Mobile Pay") << QStringLiteral("Ticket Resto")
           << QStringLiteral("Bon Avoir") << QStringLiteral("Crédit") << QStringLiteral("Pourboire");
    if (trackCashStampDuty025)
        header << QStringLiteral("Droit de Timbre 0.25%");
    header << QStringLiteral("Statut Sync");

    QString csv = kBom + _joinRow(header) + kLineEnd;
    for (std::size_t i = 0; i < sales.size(); ++i) {
        const SaleOrder& sale = sales[i];
        QStringList row{_fmtDateTime(sale.createdAt), sale.localRef, sale.dolibarrInvoiceRef.value_or(QString()), sale.customerName,
                        sale.cashierName, paymentMethodLabel(sale.paymentMethod), _fmtDecimal(sale.totalHt)};
        const std::map<double, qint64> cents = rateCents(vatByRate[i], sale.totalVat);
        // Walks the same set as the header, so a rate this sale does not have still fills its cell
        // with "0,00" and later cells stay aligned.
        for (const double rate : rates) {
            const auto found = cents.find(rate);
            row << _fmtDecimal(found == cents.end() ? 0.0 : double(found->second) / 100.0);
        }
        const PaymentColumns pay = _resolvePaymentColumns(sale);
        row << _fmtDecimal(sale.totalVat) << _fmtDecimal(sale.totalTtc) << _fmtDecimal(pay.cash) << _fmtDecimal(pay.card)
            << _fmtDecimal(pay.check) << _fmtDecimal(pay.transfer) << _fmtDecimal(pay.mobilePay) << _fmtDecimal(pay.mealVoucher)
            << _fmtDecimal(pay.voucher) << _fmtDecimal(pay.credit) << _fmtDecimal(sale.tipAmount);
        // Duty applies only to a positive cash part: 1000.00 in cash gives 2.50, and a cash refund
        // gives "0,00".
        if (trackCashStampDuty025)
            row << _fmtDecimal(pay.cash > 0 ? Rounding::cents(pay.cash * 0.0025) : 0.0);
        row << syncStatusLabel(sale.syncStatus);
        csv += _joinRow(row) + kLineEnd;
    }
    return csv;
}

QString AccountingExportService::buildCustomerBalancesCsv(const std::vector<Customer>& customers)
{
    QString csv = kBom
        + _joinRow({QStringLiteral("ID"), QStringLiteral("Nom"), QStringLiteral("Type"), QStringLiteral("Téléphone"),
                    QStringLiteral("Email"), QStringLiteral("ICE"), QStringLiteral("Solde Dû"), QStringLiteral("Points Fidélité"),
                    QStringLiteral("Tarif Gros")})
        + kLineEnd;
    for (const Customer& c : customers) {
        // Absent contact details become empty fields, so each row keeps its nine cells. Points use
        // the amount format: 120 is written "120,00".
        csv += _joinRow({QString::number(c.id), c.name,
                         c.isParticulier != 0 ? QStringLiteral("Particulier") : QStringLiteral("Entreprise (B2B)"),
                         c.phone.value_or(QString()), c.email.value_or(QString()), c.ice.value_or(QString()),
                         _fmtDecimal(c.outstandingBalance), _fmtDecimal(c.loyaltyPoints),
                         c.isWholesale ? QStringLiteral("Oui") : QStringLiteral("Non")})
            + kLineEnd;
    }
    return csv;
}
