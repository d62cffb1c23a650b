/*
 * Gathers the open checks from the workspace and offers them to a view as a flat list. collect()
 * reads the tables and the cart's tabs, drops those with nothing to show, and fills one plain
 * value per row, tables before counter tickets. The model takes such a list whole through
 * setChecks(), and the text methods turn each value into what is drawn or read aloud. Rows can
 * shift between two lists, so key() is what ties a check to its successor.
 */
#include "views/restaurant/floor_service_checks.h"

#include "config/app_theme.h"
#include "providers/cart_provider.h"
#include "providers/order_tab.h"
#include "providers/restaurant_provider.h"
#include "providers/settings_provider.h"
#include "views/restaurant/floor_plan_table_model.h"
#include "views/restaurant/floor_plan_workspace.h"
#include "views/restaurant/floor_table_check.h"
#include "views/restaurant/table_access_gate.h"

namespace {

const QString kDot = QStringLiteral(" • ");

} // namespace

// The prefix keeps a tab and a table that share an id apart: "5" for the table, "#5" for the tab.
QString FloorServiceCheck::key() const
{
    return kind == Kind::table ? table.id : QStringLiteral("#") + tabId;
}

QString FloorServiceCheck::heading() const
{
    return kind == Kind::table ? QStringLiteral("Table ") + table.name : title;
}

QString FloorServiceCheck::detailText() const
{
    if (kind == Kind::counter)
        return ServiceChannels::label(channel) + kDot + QString::number(itemCount) + QStringLiteral(" art.");
    // Readiness replaces the covers, time and status altogether.
    if (ready)
        return QStringLiteral("Prêt");
    QString text = QString::number(covers) + QStringLiteral(" couv.");
    if (!elapsedText.isEmpty())
        text += kDot + elapsedText;
    return text + kDot + FloorPlanCard::statusLabelOf(status);
}

// Only the text is held at zero; the amount field keeps its sign.
QString FloorServiceCheck::amountText() const
{
    return AppTheme::formatCurrency(amount > 0 ? amount : 0);
}

QList<FloorServiceCheck> FloorServiceCheck::collect(const QWidget* context, const FloorPlanWorkspace& workspace, const QDateTime& now)
{
    const RestaurantProvider& restaurant = workspace.restaurant();
    const CartProvider& cart = workspace.cart();
    const FloorPlanFrame& frame = workspace.frame();
    const QString floorOnShow = frame.floor ? frame.floor->id : QString();
    const QString selectedId = frame.selected ? frame.selected->id : QString();
    const QList<RestaurantTable> all = restaurant.allTables();
    // Falls back to the selected floor when the setting is on but there are no tables in the full
    // list.
    const QList<RestaurantTable> source = workspace.settings().showAllOccupiedTables() && !all.isEmpty()
        ? all
        : restaurant.tablesForSelectedFloor();

    QList<FloorServiceCheck> checks;
    for (const RestaurantTable& table : source) {
        const FloorTableCheck owed = FloorTableCheck::of(table, cart);
        // A free table is kept only when its tab has lines, and is then shown as occupied below.
        if (table.status == TableStatus::free && !owed.hasLines)
            continue;
        if (!TableAccessGate::evaluate(context, workspace.settings(), cart, table).visible)
            continue;
        FloorServiceCheck check;
        check.table = table;
        check.status = table.status == TableStatus::free ? TableStatus::occupied : table.status;
        check.ready = frame.ready.isTableReady(table);
        // Without the first test, a table with an empty id would count as selected whenever
        // nothing is.
        check.selected = !selectedId.isEmpty() && table.id == selectedId;
        check.floorName = restaurant.floorNameForId(table.floorId).trimmed();
        check.otherFloor = table.floorId != floorOnShow;
        check.amount = owed.amount;
        check.covers = owed.covers;
        if (table.seatedAt.isValid())
            check.elapsedText = FloorPlanCard::formatElapsedShort(table.elapsedMinutes(now));
        checks.append(check);
    }
    const QList<OrderTab> tabs = cart.tabs();
    // The index counts the skipped tabs too: a counter ticket after a table's tab and an empty one
    // gets 2, its place in the cart, not among the checks.
    for (int index = 0; index < tabs.size(); ++index) {
        const OrderTab& tab = tabs.at(index);
        // A table's tab is left out even when its table was not listed above, so it never appears
        // as a counter ticket.
        if (tab.isTableOrder() || tab.items.isEmpty())
            continue;
        FloorServiceCheck check;
        check.kind = Kind::counter;
        check.tabIndex = index;
        check.tabId = tab.id;
        check.title = tab.title;
        check.channel = hospitalityServiceChannelFromString(tab.serviceType);
        check.itemCount = tab.itemCount();
        check.amount = tab.totalTtc(cart.settings());
        checks.append(check);
    }
    return checks;
}

QString FloorServiceCheck::channelIcon(HospitalityServiceChannel channel)
{
    switch (channel) {
    case HospitalityServiceChannel::takeaway:
        return QStringLiteral("shopping_bag");
    case HospitalityServiceChannel::delivery:
        return QStringLiteral("delivery_dining");
    case HospitalityServiceChannel::dineIn:
        break;
    }
    return QStringLiteral("restaurant");
}

// The reset makes views drop their current row and selection, and ends the life of references
// obtained from check().
void FloorServiceChecksModel::setChecks(QList<FloorServiceCheck> checks)
{
    beginResetModel();
    _checks = std::move(checks);
    endResetModel();
}

int FloorServiceChecksModel::rowCount(const QModelIndex& parent) const
{
    // A flat list: rows have no children.
    return parent.isValid() ? 0 : int(_checks.size());
}

QVariant FloorServiceChecksModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= _checks.size())
        return {};
    const FloorServiceCheck& check = _checks.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return check.heading();
    case Qt::AccessibleTextRole:
        // The row is painted by hand, so this joins its texts for assistive tools.
        return check.heading() + QStringLiteral(", ") + check.detailText() + QStringLiteral(", ") + check.amountText();
    default:
        return {};
    }
}
