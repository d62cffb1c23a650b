/*
 * Feeds a card list with the options of one group: setOptions passes the incoming list to the base
 * class for a row-by-row change of _rows, and data answers each role from that list. The paid flag
 * and the price text turn on the same test, price_delta > 0.
 */
#include "views/management/options_manager_option_model.h"

#include "config/app_theme.h"

OptionsManagerOptionModel::OptionsManagerOptionModel(QObject* parent)
    : ManagementCardListModel(parent)
{
}

void OptionsManagerOptionModel::setOptions(const QList<ProductModifier>& options)
{
    // The first test says whether two rows are the same option, by option and group id together;
    // the second whether its content changed, by comparing the whole maps.
    replaceRows(
        _rows, options, [](const ProductModifier& a, const ProductModifier& b) { return a.id == b.id && a.group_id == b.group_id; },
        [](const ProductModifier& a, const ProductModifier& b) { return a.toMap() == b.toMap(); });
}

QString OptionsManagerOptionModel::priceText(const ProductModifier& option)
{
    if (option.price_delta > 0)
        return u'+' + AppTheme::formatCurrency(option.price_delta);
    return QStringLiteral("Inclus (") + AppTheme::formatCurrency(0) + u')';
}

int OptionsManagerOptionModel::rowCount(const QModelIndex& parent) const
{
    // The list is flat, so a valid parent has no rows.
    return parent.isValid() ? 0 : int(_rows.size());
}

QVariant OptionsManagerOptionModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= _rows.size())
        return {};
    const ProductModifier& option = _rows.at(index.row());
    switch (role) {
    case IdRole:
        return option.id;
    case Qt::DisplayRole:
    case NameRole:
        return option.name;
    case PaidRole:
        return option.price_delta > 0;
    case DefaultRole:
        return option.is_default;
    case MaxQtyRole:
        return option.max_qty;
    case PriceTextRole:
        return priceText(option);
    default:
        return {};
    }
}
