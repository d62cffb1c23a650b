/*
 * Writes the analytics figures of a period as one semicolon-separated text with several tables.
 * Totals come first, then VAT rates, days, customers and articles, each opened by section and
 * filled from a list inside the figures map. Each cell goes through a small formatter chosen by
 * kind, so text is escaped and figures share one notation. The cells of a row are matched to the
 * header by position only, so a column must be added or moved in both places.
 */
#include "views/management/reports_export_summary.h"

#include <cmath>

#include <QStringList>

#include "core/services/accounting_export_service.h"
#include "utils/number_text.h"
#include "utils/rounding.h"
#include "views/management/analytics_figures.h"

namespace ReportsExportSummary {

namespace {

using AnalyticsFigures::number;
using AnalyticsFigures::rows;

// Escaped because labels and names are free text and could hold the semicolon that separates the
// cells.
QString text(const QVariantMap& row, const char* key)
{
    return AccountingExportService::escapeField(row.value(QLatin1String(key)).toString());
}

// The key goes in a list because number accepts several names for one figure, as the totals below
// use it.
QString amountOf(const QVariantMap& row, const char* key)
{
    return amount(number(row, {key}));
}

QString count(const QVariantMap& row, const char* key)
{
    return QString::number(AnalyticsFigures::whole(row, key));
}

// Articles may be weighed: 2.5 stays 2.5, and a whole 3 reads 3.0. The count is a sum of
// quantities, so it is read back to the millionth first: 0.1 kg and 0.2 kg make 0.3, not the
// 0.30000000000000004 that binary arithmetic leaves.
QString quantity(const QVariantMap& row, const char* key)
{
    const double value = number(row, {key});
    // Adding 0.0 turns a negative zero into a plain one: -0.0000001 rounds to -0.0 and would
    // otherwise keep its sign. A value that is not finite is written as zero.
    return NumberText::real(std::isfinite(value) ? Rounding::roundTo(value, 6) + 0.0 : 0.0);
}

// The empty line comes first and sets the table apart from the one above.
void section(QStringList& lines, const QString& title, const QString& header)
{
    lines << QString() << title << header;
}

} // namespace

// Uses the formatter of the accounting export service, so amounts read alike in this summary and
// in that service's own files.
QString amount(double value)
{
    return AccountingExportService::_fmtDecimal(value);
}

QString percentage(double value)
{
    // One decimal: 12.34 becomes "12,3%". A value that is not finite reads "0,0%".
    QString digits = std::isfinite(value) ? Rounding::fixedText(value, 1) : QStringLiteral("0.0");
    // A small loss such as -0.04 rounds to "-0.0", and the sign would suggest a negative margin.
    // The test has to come before the point is turned into a comma, or it would not match.
    if (digits == QLatin1String("-0.0"))
        digits = QStringLiteral("0.0");
    return digits.replace(QLatin1Char('.'), QLatin1Char(',')) + QLatin1Char('%');
}

QString buildAnalyticsSummaryCsv(const QVariantMap& stats, const QString& periodLabel)
{
    QStringList lines;
    lines << QStringLiteral("RAPPORT COMPTABLE & ANALYTIQUE KAVRI POS;Période;") + AccountingExportService::escapeField(periodLabel);
    lines << QStringLiteral("CA_Brut_TTC;Avoirs_Retours_TTC;CA_Net_TTC;CA_Net_HT;TVA_Nette_Collectee;Cout_Achat_HT;Marge_Nette_HT");
    // Read ahead of the row because they are used twice: as cells of their own and for the net
    // figure. Gross less refunds is handed over as the fallback for net_sales_ttc, so 1000 and 50
    // give 950.
    const double gross = number(stats, {"total_sales_ttc"});
    const double refunds = number(stats, {"total_refunds_ttc"});
    // join is applied before the append, so the row enters as one line; without it each cell would
    // become a line of its own. The row loops below rely on the same order.
    lines << QStringList{amount(gross),
                         amount(refunds),
                         amount(number(stats, {"net_sales_ttc"}, gross - refunds)),
                         amount(number(stats, {"net_sales_ht"})),
                         amount(number(stats, {"netVat"})),
                         amount(number(stats, {"netCostHt", "total_cogs_ht"})),
                         amount(number(stats, {"net_profit_ht", "gross_profit_ht"}))}
                 .join(QLatin1Char(';'));

    section(lines, QStringLiteral("VENTILATION TVA PAR TAUX"),
            QStringLiteral("Taux_TVA;Articles_Vendus;Base_HT_Brute;TVA_Brute;Total_TTC_Brut;Avoirs_TTC;CA_Net_HT;TVA_Nette;CA_Net_TTC"));
    // The item count uses quantity rather than count, since weighed articles make it fractional.
    for (const QVariantMap& r : rows(stats, "vat_breakdown"))
        lines << QStringList{text(r, "rate_label"),          quantity(r, "items_count"), amountOf(r, "base_ht"),
                             amountOf(r, "vat_amount"),      amountOf(r, "total_ttc"),   amountOf(r, "refund_ttc"),
                             amountOf(r, "net_ht"),          amountOf(r, "net_vat"),     amountOf(r, "net_ttc")}
                     .join(QLatin1Char(';'));

    section(lines, QStringLiteral("EVOLUTION JOURNALIERE DU CHIFFRE D'AFFAIRES"),
            QStringLiteral("Date;Nb_Ventes;Nb_Avoirs;CA_Brut_TTC;Avoirs_TTC;CA_Net_HT;TVA_Nette;CA_Net_TTC;Marge_HT;Taux_Marge_Pct"));
    // The two counts are whole numbers of tickets, and the margin is the only column carrying a
    // percent sign.
    for (const QVariantMap& r : rows(stats, "daily_stats"))
        lines << QStringList{text(r, "date"),          count(r, "sales_count"), count(r, "refunds_count"), amountOf(r, "gross_ttc"),
                             amountOf(r, "refunds_ttc"), amountOf(r, "net_ht"),   amountOf(r, "net_vat"),     amountOf(r, "net_ttc"),
                             amountOf(r, "profit_ht"),   percentage(number(r, {"margin_pct"}))}
                     .join(QLatin1Char(';'));

    section(lines, QStringLiteral("CLASSEMENT CLIENTS & ENCOURS"),
            QStringLiteral("Client;Nb_Commandes;CA_Net_HT;TVA;CA_Net_TTC;Regle_TTC;Credit_Restant"));
    for (const QVariantMap& r : rows(stats, "customer_stats"))
        lines << QStringList{text(r, "customer_name"),   count(r, "orders_count"), amountOf(r, "total_ht"), amountOf(r, "total_vat"),
                             amountOf(r, "total_ttc"),     amountOf(r, "paid_ttc"),  amountOf(r, "credit_amount")}
                     .join(QLatin1Char(';'));

    section(lines, QStringLiteral("VENTES PAR ARTICLE & MARGES"),
            QStringLiteral("Reference;Designation;Famille;Quantite_Vendue;Prix_TTC;Cout_HT;Total_TTC;Total_HT;Marge_HT;Marge_Pct"));
    // Unlike the count per VAT rate, the quantity sold is written here in the format of the
    // amounts.
    for (const QVariantMap& r : rows(stats, "product_stats"))
        lines << QStringList{text(r, "ref"),           text(r, "label"),      text(r, "category"),  amountOf(r, "quantity"),
                             amountOf(r, "price_ttc"), amountOf(r, "cost_ht"), amountOf(r, "total_ttc"), amountOf(r, "total_ht"),
                             amountOf(r, "profit_ht"), percentage(number(r, {"margin_rate_pct"}))}
                     .join(QLatin1Char(';'));

    const QString& end = AccountingExportService::kLineEnd;
    // The line end goes between the lines and once more after the last, so the final row is
    // terminated like the others. kBom stands once, ahead of everything.
    return AccountingExportService::kBom + lines.join(end) + end;
}

} // namespace ReportsExportSummary
