/*
 * Holds the losses to show together with the products that give them their names. Filtering is a
 * separate static step: a caller narrows the list with filtered, then passes the result to
 * setLogs, and totalCost sums just those rows.
 */
#include "views/management/waste_log_model.h"

#include "views/management/recipes_waste_figures.h"

// The log's reason is normalized before the comparison but the wanted one is not, so it must
// already be a normalized code. The given order is kept.
QList<WasteLog> WasteLogModel::filtered(const QList<WasteLog>& logs, const QString& reason)
{
    if (reason == QLatin1String("all"))
        return logs;
    QList<WasteLog> shown;
    for (const WasteLog& log : logs)
        if (RecipesWaste::normalizedReason(log.reason) == reason)
            shown.append(log);
    return shown;
}

void WasteLogModel::setLogs(const QList<WasteLog>& logs, const QHash<qint64, Product>& products)
{
    _products = products;
    replaceRows(_logs, logs, [](const WasteLog& a, const WasteLog& b) { return a.id == b.id; },
        [](const WasteLog& a, const WasteLog& b) { return a.toMap() == b.toMap(); });
    // A renamed product changes a card without changing its log, which the row comparison can't
    // see, so the full range is announced.
    if (!_logs.isEmpty())
        emit dataChanged(index(0), index(int(_logs.size()) - 1));
}

QString WasteLogModel::productNameAt(int row) const
{
    return RecipesWaste::wasteProductName(_logs.at(row), _products);
}

double WasteLogModel::totalCost() const
{
    double total = 0;
    for (const WasteLog& log : _logs)
        total += log.cost_value_ht;
    return total;
}

int WasteLogModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(_logs.size());
}

QVariant WasteLogModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= _logs.size())
        return {};
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
        return productNameAt(index.row());
    return {};
}
