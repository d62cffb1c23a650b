#pragma once

#include <QString>
#include <QVariantMap>

// The BI and margin summary file: the figures map of the reports tab as the accountant reads
// it, in the accounting CSV convention (byte-order mark, ";" between fields, CR LF, decimal
// comma). Pure: it reads only its arguments, so the file always matches what was on screen.
namespace ReportsExportSummary {

QString buildAnalyticsSummaryCsv(const QVariantMap& stats, const QString& periodLabel);

// Two decimals, decimal comma, no grouping ("-12,50"); a total that rounds to nothing is "0,00".
QString amount(double value);
// One decimal, decimal comma, then "%" ("23,5%").
QString percentage(double value);

} // namespace ReportsExportSummary
