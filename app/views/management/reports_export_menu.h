#pragma once

#include <functional>

#include <QString>

class QPushButton;
class ReportsExport;

// The drop-down of the accounting exports on a toolbar button: the four permanent files and,
// with the period option, a divider and the BI summary. The button is greyed out, with a
// turning ring in place of its icon, while the window's exporter runs.
namespace ReportsExportMenu {

// `choose` receives the key of the entry picked ("sales_tva", "z_reports", "stock_valuation",
// "customer_balances", "bi_summary").
void attach(QPushButton* button, ReportsExport& exporter, bool respectAnalyticsPeriod, std::function<void(const QString& key)> choose);

} // namespace ReportsExportMenu
