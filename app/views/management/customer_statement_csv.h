#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

#include "models/customer.h"
#include "models/sale_order.h"
#include "views/management/customer_statement_figures.h"

// The spreadsheet form of a customer statement: its own fixed layout (";" between fields, a
// decimal point, line feeds only), opened as is by spreadsheet programs thanks to the UTF-8
// byte-order mark. It is not the layout of the accounting exports.
namespace CustomerStatementCsv {

// The whole text, one "\n" after every line: the header block, the financial summary, the
// column titles, then one row per ticket in the given order.
QString text(const Customer& customer, const QList<SaleOrder>& tickets, const QString& periodLabel,
             const CustomerStatementFigures::Figures& figures, const QString& currencySymbol, const QDateTime& now);

// "Releve_Client_<name>_<yyyyMMdd_HHmm>.csv". Every character of the name other than ASCII
// letters, digits, "_" and "-" becomes one "_", so the name can never leave the folder
// ("/" and "." do not survive).
QString fileName(const QString& customerName, const QDateTime& now);

// Where the file goes: the user's downloads folder when it exists, else the application
// documents folder (created when missing). Empty when neither can be had.
QString targetFolder();

// Writes the byte-order mark and `text` in UTF-8 to `folder`/`fileName`, replacing a file of that
// name, all or nothing; returns the full path. Throws std::runtime_error with a French message.
QString write(const QString& folder, const QString& fileName, const QString& text);

} // namespace CustomerStatementCsv
