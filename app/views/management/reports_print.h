#pragma once

#include <QString>
#include <QVariantMap>

class QWidget;

// The printed sales and VAT report of the reports tab: a snapshot of the figures, its
// preview (modal over `window`), and, from the preview only, the plain text sent to the main
// receipt printer. The printer's answer is shown on `window` while it is still open.
namespace ReportsPrint {

void printAnalyticsReport(QWidget* window, const QVariantMap& stats, const QString& periodLabel);

} // namespace ReportsPrint
