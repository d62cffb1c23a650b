#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariantMap>

// The store Z as the accountant's CSV file: byte-order mark, header, one line per till and the
// store total, ";" between fields, a line feed after every line.
namespace ConsolidatedZCsv {

QString build(const QVariantMap& report, const QString& currencySymbol);
// "kavri_z_global_magasin_yyyyMMdd_HHmm.csv" for the local time `at`.
QString fileName(const QDateTime& at);
// The tills of the report that are maps, in their order.
QList<QVariantMap> lanesOf(const QVariantMap& report);

} // namespace ConsolidatedZCsv
