/*
 * Copies the report's figures out of the loosely typed map into plain fields, and writes them as
 * the text of the receipt. of() reads the map once; printedText then works from the fields alone,
 * and printedBytes turns its text into what is sent. Amounts on paper use paperAmount, while the
 * margin rate shares its formatter with the preview.
 */
#include "views/management/reports_print_snapshot.h"

#include <QStringList>

#include "utils/rounding.h"
#include "views/management/analytics_figures.h"

using AnalyticsFigures::number;

// The order of the reads matters: the net total falls back on gross and refunds, and the settled
// total on the net one, so each must come after the figures it leans on.
ReportsPrintSnapshot ReportsPrintSnapshot::of(const QVariantMap& stats, const QString& periodLabel)
{
    ReportsPrintSnapshot s;
    s.periodLabel = periodLabel;
    s.grossTtc = number(stats, {"total_sales_ttc"});
    s.refundsTtc = number(stats, {"total_refunds_ttc"});
    // With 1000 gross and 150 refunded, the fallback is 850.
    s.netTtc = number(stats, {"net_sales_ttc"}, s.grossTtc - s.refundsTtc);
    s.netHt = number(stats, {"net_sales_ht", "total_sales_ht"});
    s.netVat = number(stats, {"netVat", "totalVat"});
    s.netProfitHt = number(stats, {"net_profit_ht", "gross_profit_ht"});
    s.marginRate = number(stats, {"netMarginRatePercent", "margin_rate_pct"});
    s.salesCount = AnalyticsFigures::whole(stats, "sales_count");
    s.refundsCount = AnalyticsFigures::whole(stats, "refunds_count");
    s.creditGranted = number(stats, {"totalCreditAmount"});
    s.settledTtc = number(stats, {"totalSettledTtc"}, s.netTtc);
    // Only the number of product rows is kept, not the rows themselves.
    s.productLines = int(AnalyticsFigures::rows(stats, "product_stats").size());
    for (const QVariantMap& row : AnalyticsFigures::rows(stats, "vat_breakdown"))
        s.vatLines << VatLine{row.value(QStringLiteral("rate_label")).toString(), number(row, {"net_ht"}), number(row, {"net_vat"})};
    return s;
}

QString ReportsPrintSnapshot::paperAmount(double value)
{
    return Rounding::centsText(value);
}

// Builds the receipt line by line. The labels of the figures are padded so that their colons fall
// in one column; a new label needs the same width, 17 characters before the colon.
QString ReportsPrintSnapshot::printedText(const QString& asciiSymbol, const QDateTime& now) const
{
    const QString rule(32, QLatin1Char('='));
    const QString dashes(32, QLatin1Char('-'));
    // Adds the currency symbol after the number. It holds the symbol by reference, so it must not
    // outlive this call.
    const auto amount = [&asciiSymbol](double value) { return paperAmount(value) + QLatin1Char(' ') + asciiSymbol; };
    QStringList lines{
        rule,
        QStringLiteral("KAVRI POS - RAPPORT CA & TVA"),
        QStringLiteral("Edite le : ") + now.toString(QStringLiteral("dd/MM/yyyy HH:mm")),
        QStringLiteral("Periode : ") + periodLabel,
        dashes,
        QStringLiteral("CA Brut TTC      : ") + amount(grossTtc),
        // No refund prints 0.00, as on screen, not a negative zero.
        QStringLiteral("Avoirs / Retours : ") + (refundsTtc > 0.005 ? QStringLiteral("-") + amount(refundsTtc) : amount(0)),
        QStringLiteral("CA NET HT        : ") + amount(netHt),
        QStringLiteral("TVA NETTE        : ") + amount(netVat),
        QStringLiteral("CA NET TTC       : ") + amount(netTtc),
        dashes,
        QStringLiteral("Total Encaisse   : ") + amount(settledTtc),
        QStringLiteral("Credits Accordes : ") + amount(creditGranted),
        QStringLiteral("Marge Nette HT   : ") + amount(netProfitHt) + QStringLiteral(" (") + AnalyticsFigures::percent(marginRate)
            + QStringLiteral("%)"),
        QStringLiteral("Tickets / Avoirs : ") + QString::number(salesCount) + QStringLiteral(" / ") + QString::number(refundsCount),
    };
    // One line per rate, with the symbol after the VAT only: a rate labelled "20%" with 100 net
    // gives "20%: HT 100.00 | TVA 20.00 DH" when the symbol is DH.
    if (!vatLines.isEmpty()) {
        lines << dashes << QStringLiteral("VENTILATION TVA PAR TAUX :");
        for (const VatLine& line : vatLines)
            lines << line.rateLabel + QStringLiteral(": HT ") + paperAmount(line.netHt) + QStringLiteral(" | TVA ") + amount(line.netVat);
    }
    // join puts line feeds only between lines, so the closing ones are attached to the last rule.
    lines << rule + QStringLiteral("\n\n\n");
    return lines.join(QLatin1Char('\n'));
}

QByteArray ReportsPrintSnapshot::printedBytes(const QString& text)
{
    return text.toLatin1();
}
