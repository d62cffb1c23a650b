/*
 * Feeds the preview table with the leading rows of a dry run. setDryRun copies them in, and data
 * then turns one row into text, alignment or action depending on the role asked for. The view's
 * delegate relies on the action role for its colours. Column numbers come from one enum, which
 * data and the header titles have to follow alike.
 */
#include "views/management/bulk_csv_import_preview_model.h"

#include <cmath>

#include "config/app_theme.h"
#include "utils/rounding.h"

BulkCsvImportPreviewModel::BulkCsvImportPreviewModel(QObject* parent)
    : QAbstractTableModel(parent)
{
}

// Replaces all rows inside a model reset, so views drop their old indexes. The rows are copied and
// capped at kShownRows, so the caller's dry run need not outlive the call.
void BulkCsvImportPreviewModel::setDryRun(const CsvImportDryRun& dryRun)
{
    beginResetModel();
    _rows.clear();
    const qsizetype shown = std::min<qsizetype>(kShownRows, dryRun.rows.size());
    _rows.assign(dryRun.rows.cbegin(), dryRun.rows.cbegin() + shown);
    endResetModel();
}

// A table has no child rows, so a valid parent must report 0; the column count does the same.
int BulkCsvImportPreviewModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(_rows.size());
}

int BulkCsvImportPreviewModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(columnTotal);
}

// Whole quantities lose their decimals: 12.0 reads "12", while 12.5 is formatted with two
// decimals.
QString BulkCsvImportPreviewModel::stockText(double stock)
{
    return std::floor(stock) == stock ? QString::number(qint64(stock)) : Rounding::fixedText(stock, 2);
}

// A message from the dry run takes precedence over the standard wording for the action.
QString BulkCsvImportPreviewModel::remarkText(const CsvDryRunRow& row)
{
    if (row.message)
        return *row.message;
    return row.action == CsvDryRunAction::update ? QStringLiteral("Mise à jour article existant") : QStringLiteral("Création");
}

QVariant BulkCsvImportPreviewModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= int(_rows.size()))
        return {};
    const CsvDryRunRow& row = _rows.at(std::size_t(index.row()));
    if (role == ActionRole)
        return int(row.action);
    if (role == Qt::TextAlignmentRole)
        return int((index.column() == price || index.column() == stock ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    // Tooltips fall through to the same text as the cell, so a value cut short in a narrow column
    // can be read in full.
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole)
        return {};
    switch (Column(index.column())) {
    case line:
        return QStringLiteral("#%1").arg(row.rowNumber);
    case status:
        return row.action == CsvDryRunAction::create ? QStringLiteral("Nouveau")
             : row.action == CsvDryRunAction::update ? QStringLiteral("Mise à jour")
                                                     : QStringLiteral("Ignoré");
    case ref:
        // An empty reference is shown as "Auto", whereas an empty label or absent barcode shows a
        // dash.
        return row.ref.isEmpty() ? QStringLiteral("Auto") : row.ref;
    case label:
        return row.label.isEmpty() ? QStringLiteral("—") : row.label;
    case barcode:
        return row.barcode.value_or(QStringLiteral("—"));
    case category:
        return row.category;
    case price:
        return AppTheme::formatCurrency(row.priceTtc);
    case stock:
        return stockText(row.stockReel);
    case remark:
        return remarkText(row);
    // columnTotal is the number of columns and not a column itself; it is listed to complete the
    // switch.
    case columnTotal:
        break;
    }
    return {};
}

QVariant BulkCsvImportPreviewModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return {};
    if (role == Qt::TextAlignmentRole)
        return int((section == price || section == stock ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    if (role != Qt::DisplayRole)
        return {};
    // Indexed by section, so the titles must stay in the order of the Column enum.
    static const QStringList titles = { "Ligne", "Statut", "Réf", "Désignation", "Code-barres", "Rayon", "Prix TTC", "Stock", "Remarque" };
    return section >= 0 && section < titles.size() ? QVariant(titles.at(section)) : QVariant();
}
