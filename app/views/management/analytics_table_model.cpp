/*
 * Serves a report table's rows to its view from the figure maps, working out text, colour and
 * detail through the column's functions each time a cell is asked for. setRows appends the total
 * line, when there is one, as the last row; data then knows it only by its position and _hasTotal,
 * so the two have to change together. The total line does not use the column functions: its cells
 * are looked up under keys made from the column number.
 */
#include "views/management/analytics_table_model.h"

#include <algorithm>

#include <QGuiApplication>
#include <QWidget>

#include "config/app_theme.h"
#include "views/auth/left_to_right_text.h"

AnalyticsTableModel::AnalyticsTableModel(std::vector<AnalyticsColumn> columns, const QWidget* theme, QObject* parent)
    : QAbstractTableModel(parent)
    , _columns(std::move(columns))
    , _theme(theme)
{
}

// Changes the rows without resetting the model: surplus rows leave at the end, kept ones are
// overwritten, new ones join at the end. From 5 rows to 3, rows 3 and 4 are removed and 0 to 2
// rewritten; from 3 to 5, rows 3 and 4 are inserted.
void AnalyticsTableModel::setRows(const QList<QVariantMap>& rows, const std::optional<QVariantMap>& total)
{
    QList<QVariantMap> next = rows;
    if (total)
        next << *total;
    const qsizetype kept = std::min(_rows.size(), next.size());
    if (next.size() < _rows.size()) {
        beginRemoveRows(QModelIndex(), int(kept), int(_rows.size() - 1));
        _rows.resize(kept);
        // Set before endRemoveRows, because a view may ask for data as soon as that call announces
        // the removal.
        _hasTotal = bool(total);
        endRemoveRows();
    }
    for (qsizetype i = 0; i < kept; ++i)
        _rows[i] = next.at(i);
    _hasTotal = bool(total);
    if (next.size() > _rows.size()) {
        beginInsertRows(QModelIndex(), int(_rows.size()), int(next.size() - 1));
        for (qsizetype i = _rows.size(); i < next.size(); ++i)
            _rows << next.at(i);
        endInsertRows();
    }
    // The rows kept in place repaint; the total line may have moved into them.
    if (kept > 0)
        emit dataChanged(index(0, 0), index(int(kept) - 1, columnCount() - 1));
}

int AnalyticsTableModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent is a cell, and a table's cells have no children: Qt expects 0 here.
    return parent.isValid() ? 0 : int(_rows.size());
}

int AnalyticsTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(_columns.size());
}

QVariant AnalyticsTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= _rows.size() || index.column() >= int(_columns.size()))
        return {};
    const QVariantMap& row = _rows.at(index.row());
    const AnalyticsColumn& column = _columns.at(size_t(index.column()));
    const bool total = _hasTotal && index.row() == _rows.size() - 1;
    switch (role) {
    case Qt::DisplayRole:
        if (row.contains(QStringLiteral("__empty")))
            return index.column() == 0 ? row.value(QStringLiteral("__empty")).toString() : QString();
        // In column 2 the total line reads its text under "2" and its optional colour under
        // "colour2".
        if (total)
            return row.value(QString::number(index.column())).toString();
        // The function is tested first, since calling an empty std::function throws.
        return column.text ? column.text(row) : QString();
    case Qt::ForegroundRole: {
        if (total) {
            const QVariant colour = row.value(QStringLiteral("colour%1").arg(index.column()));
            if (colour.isValid())
                return colour;
            return AppTheme::textOf(_theme);
        }
        if (row.contains(QStringLiteral("__empty")))
            return AppTheme::textMutedOf(_theme);
        return column.colour ? column.colour(row, _theme) : AppTheme::textOf(_theme);
    }
    case Qt::TextAlignmentRole:
        // The sentence of an empty table stands centred across the row.
        if (row.contains(QStringLiteral("__empty")))
            return int(Qt::AlignCenter);
        return int(column.align | Qt::AlignVCenter);
    case detailRole:
        return !total && column.detail && !row.contains(QStringLiteral("__empty")) ? column.detail(row) : QString();
    case totalRole:
        return total;
    case boldRole:
        return total || (column.bold && !row.contains(QStringLiteral("__empty")));
    default:
        return {};
    }
}

QVariant AnalyticsTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= int(_columns.size()))
        return {};
    if (role == Qt::DisplayRole) {
        // The header paints its titles in the application's direction: under Arabic "TICK."
        // would read ".TICK". Read at every paint, this follows a language chosen later.
        const QString& title = _columns.at(size_t(section)).header;
        return QGuiApplication::isRightToLeft() ? leftToRightText(title) : title;
    }
    if (role == Qt::TextAlignmentRole)
        return int(_columns.at(size_t(section)).align | Qt::AlignVCenter);
    return {};
}
