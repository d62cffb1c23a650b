#include "views/management/customers_tab_model.h"

#include <algorithm>

bool CustomersTabRow::operator==(const CustomersTabRow& other) const
{
    return customer.toMap() == other.customer.toMap() && salesCount == other.salesCount && netTtc == other.netTtc
           && creditBalance == other.creditBalance;
}

CustomersTabListModel::CustomersTabListModel(QObject* parent)
    : ManagementCardListModel(parent)
{
}

bool CustomersTabListModel::matches(const Customer& customer, const QString& filter)
{
    if (filter.isEmpty())
        return true;
    // Lower-cased as typed, not trimmed: a blank typed in the search is part of what is sought.
    // The ICE is searched raw, without the "ICE " that the card shows before it.
    const QString needle = filter.toLower();
    return customer.name.toLower().contains(needle) || containsLower(customer.ice, needle) || containsLower(customer.phone, needle)
           || containsLower(customer.town, needle);
}

QList<CustomersTabRow> CustomersTabListModel::rowsFor(const QList<Customer>& customers, const QHash<qint64, QVariantMap>& financials,
                                                      const QString& filter)
{
    QList<CustomersTabRow> rows;
    for (const Customer& customer : customers) {
        if (!matches(customer, filter))
            continue;
        CustomersTabRow row;
        row.customer = customer;
        row.creditBalance = customer.outstandingBalance;
        const auto found = financials.constFind(customer.id);
        if (found != financials.constEnd()) {
            row.salesCount = found->value(QStringLiteral("sales_count")).toInt();
            row.netTtc = found->value(QStringLiteral("net_ttc")).toDouble();
            const QVariant credit = found->value(QStringLiteral("credit_balance"));
            if (credit.isValid() && !credit.isNull())
                row.creditBalance = credit.toDouble();
        }
        rows.append(row);
    }
    return rows;
}

QString CustomersTabListModel::detailsOf(const CustomersTabRow& row)
{
    QStringList parts;
    const QString phone = trimmedOf(row.customer.phone);
    const QString ice = trimmedOf(row.customer.ice);
    const QString town = trimmedOf(row.customer.town);
    if (!phone.isEmpty())
        parts << phone;
    if (!ice.isEmpty())
        parts << QStringLiteral("ICE ") + ice;
    if (!town.isEmpty())
        parts << town;
    parts << QString::number(row.salesCount) + QStringLiteral(" achat(s)");
    return parts.join(QStringLiteral("  •  "));
}

void CustomersTabListModel::setRows(const QList<CustomersTabRow>& rows)
{
    // The rows that open and close both lists unchanged in identity are kept; the middle is
    // replaced. A reload that changed one balance repaints that one card.
    replaceRows(
        _rows, rows, [](const CustomersTabRow& a, const CustomersTabRow& b) { return a.customer.id == b.customer.id; },
        [](const CustomersTabRow& a, const CustomersTabRow& b) { return a == b; });
}

double CustomersTabListModel::revenueTotal() const
{
    double total = 0;
    for (const CustomersTabRow& row : _rows)
        total += row.netTtc;
    return total;
}

double CustomersTabListModel::creditTotal() const
{
    double total = 0;
    for (const CustomersTabRow& row : _rows)
        total += row.creditBalance;
    return total;
}

int CustomersTabListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(_rows.size());
}

QVariant CustomersTabListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= _rows.size())
        return {};
    const CustomersTabRow& row = _rows.at(index.row());
    switch (role) {
    case IdRole:
        return row.customer.id;
    case Qt::DisplayRole:
    case NameRole:
        return row.customer.name;
    case TypeBadgeRole:
        return row.customer.isParticulier == 1 ? QStringLiteral("Particulier") : QStringLiteral("B2B");
    case DetailsRole:
        return detailsOf(row);
    case RevenueRole:
        return row.netTtc;
    case CreditRole:
        return row.creditBalance;
    case ProtectedRowRole:
        return row.customer.id == 1;
    default:
        return {};
    }
}
