/*
 * Keeps the supplier cards' rows and answers the view's role queries from them. Filtering is a
 * separate, stateless step: filtered() runs matches() over a list and keeps the order, while
 * setSuppliers() takes the list to show as it is. The model therefore holds no filter, and a
 * caller that narrows the list passes the result back in.
 */
#include "views/management/suppliers_tab_model.h"

SuppliersTabListModel::SuppliersTabListModel(QObject* parent)
    : ManagementCardListModel(parent)
{
}

bool SuppliersTabListModel::matches(const Supplier& supplier, const QString& filter)
{
    if (filter.isEmpty())
        return true;
    // Lower-cased, not trimmed: blanks typed in the filter must match. The phone is searched
    // too; e-mail, address and id are not.
    const QString needle = filter.toLower();
    return supplier.name.toLower().contains(needle) || containsLower(supplier.code_fournisseur, needle)
           || containsLower(supplier.ice, needle) || containsLower(supplier.town, needle) || containsLower(supplier.phone, needle);
}

QList<Supplier> SuppliersTabListModel::filtered(const QList<Supplier>& suppliers, const QString& filter)
{
    QList<Supplier> shown;
    for (const Supplier& supplier : suppliers)
        if (matches(supplier, filter))
            shown.append(supplier);
    return shown;
}

QString SuppliersTabListModel::detailsOf(const Supplier& supplier)
{
    // Blank fields are skipped before joining, so no stray separator appears: an ICE of " 123 "
    // and the town "Fès" alone give "ICE : 123  •  Fès".
    QStringList parts;
    if (const QString ice = trimmedOf(supplier.ice); !ice.isEmpty())
        parts << QStringLiteral("ICE : ") + ice;
    if (const QString town = trimmedOf(supplier.town); !town.isEmpty())
        parts << town;
    if (const QString phone = trimmedOf(supplier.phone); !phone.isEmpty())
        parts << QStringLiteral("Tél : ") + phone;
    if (const QString email = trimmedOf(supplier.email); !email.isEmpty())
        parts << email;
    return parts.isEmpty() ? QStringLiteral("Fournisseur référencé") : parts.join(QStringLiteral("  •  "));
}

void SuppliersTabListModel::setSuppliers(const QList<Supplier>& rows)
{
    // Rows are paired by id but compared on the whole toMap(), so an edited supplier keeps its row
    // and counts as changed, not as removed and inserted.
    replaceRows(
        _rows, rows, [](const Supplier& a, const Supplier& b) { return a.id == b.id; },
        [](const Supplier& a, const Supplier& b) { return a.toMap() == b.toMap(); });
}

int SuppliersTabListModel::rowCount(const QModelIndex& parent) const
{
    // A flat list has no children, hence 0 under a valid parent.
    return parent.isValid() ? 0 : int(_rows.size());
}

QVariant SuppliersTabListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= _rows.size())
        return {};
    const Supplier& supplier = _rows.at(index.row());
    switch (role) {
    case IdRole:
        return supplier.id;
    case Qt::DisplayRole:
    case NameRole:
        return supplier.name;
    case CodeRole:
        return trimmedOf(supplier.code_fournisseur);
    case DetailsRole:
        return detailsOf(supplier);
    default:
        return {};
    }
}
