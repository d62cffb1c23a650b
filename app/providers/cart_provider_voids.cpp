/*
 * Cancels or gives away lines of the active ticket and records who did it, why and for how much.
 * The cancelling methods copy the tab first, write the void entry and the audit record from that
 * copy, and change the cart only afterwards, so the records describe the order as it was. Lowering
 * a line to zero is handed over to the method that voids a whole line. Kitchen notices cover only
 * the quantities already sent, split by station. A failure to write the void log or to save a
 * notice is logged and does not stop the cancellation.
 */
#include "cart_provider.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include <QUuid>

#include "core/database/pos_database.h"
#include "core/database/kitchen_store.h"
#include "core/database/hospitality_store.h"
#include "core/hardware/hospitality_tokens.h"
#include "core/hardware/printer_service.h"
#include "core/database/audit_log_options.h"
#include "providers/restaurant_provider.h"
#include "utils/log.h"
#include "utils/quantity_text.h"
#include "utils/rounding.h"

// Taking back what the kitchen already has: lowered or removed lines, a cancelled order, an
// offered line. Each leaves a trace in the void log and the audit journal; removals also tell
// the kitchen station with a void notice.

namespace {

// Quantities are doubles, so anything up to this size counts as zero; a rounding residue then
// neither looks like a sent quantity nor triggers a notice.
constexpr double kEpsilon = 0.000001;

// "Table 4" for a table's check, else its call number, else its title.
QString orderReference(const OrderTab& tab)
{
    if (tab.isTableOrder())
        return QStringLiteral("Table ") + (tab.tableName && !tab.tableName->isEmpty() ? *tab.tableName : tab.title);
    return tab.callNumber && !tab.callNumber->isEmpty() ? *tab.callNumber : tab.title;
}

// Unlike orderReference it adds no prefix: a table named "4" gives "4" here and "Table 4" there.
// An empty name or call number falls back to the title.
QString orderNumberOf(const OrderTab& tab)
{
    QString number = tab.isTableOrder() ? tab.tableName.value_or(QString()) : tab.callNumber.value_or(QString());
    return number.isEmpty() ? tab.title : number;
}

// Takes the quantity separately so that a reduction can be valued on the removed part alone: 3
// units at a discounted 4.50 give 13.50.
double lineValue(const CartItem& line, double quantity)
{
    return line.unitPriceDiscountedTtc() * quantity;
}

void audit(PosDatabase& database, const QString& action, const QString& details, const QString& userName, double amount, const QString& entityType,
           const QString& entityId)
{
    AuditLogOptions options;
    options.amount = amount;
    options.entityType = entityType;
    options.entityId = entityId;
    database.recordAudit(action, details, userName, options);
}

QString newId()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

} // namespace

// Writes one entry to the void log. Passing no line means the whole order was cancelled, and the
// product fields then stay unset.
void CartProvider::_logHospitalityVoid(const OrderTab& tab, const QString& voidType, const QString& userName, const QString& reason,
                                       double amount, double quantity, const std::optional<CartItem>& line, bool wasSent,
                                       const QString& failurePrefix)
{
    HospitalityVoid entry;
    entry.operatorName = userName;
    entry.reason = reason;
    entry.tableId = tab.tableId;
    entry.tableName = tab.tableName;
    entry.voidType = voidType;
    entry.amountTtc = amount;
    entry.quantity = quantity;
    entry.orderRef = orderReference(tab);
    if (line) {
        entry.productId = line->product.id;
        entry.productLabel = line->product.label;
    }
    entry.wasSentToKitchen = wasSent;
    // An exception stops here with a warning, so callers carry on with the cancellation even when
    // the entry could not be stored.
    try {
        _database.hospitality().logHospitalityVoid(entry);
    } catch (const std::exception& error) {
        kWarning("CartProvider") << failurePrefix + QString::fromUtf8(error.what());
    }
}

// Each pair holds a line and the quantity to take back, which may be less than the line's own. The
// pairs are grouped so that each station gets one notice with just its own items.
void CartProvider::_dispatchKitchenVoidNoticeForItems(const QString& userName, const QString& reason,
                                                      const QList<QPair<CartItem, double>>& items, const OrderTab& tab)
{
    if (items.isEmpty())
        return;
    // A vector rather than a map, so the notices go out in the order in which their stations first
    // appear on the ticket.
    std::vector<std::pair<KitchenStation, QList<QPair<CartItem, double>>>> groups;
    for (const auto& pair : items) {
        // Products the kitchen does not prepare are left out; if that removes every pair, no
        // notice is made.
        if (HospitalityTokens::shouldSkipKitchenForProduct(pair.first.product))
            continue;
        const KitchenStation station = HospitalityTokens::inferStationForProduct(pair.first.product, pair.first.course);
        auto group = std::find_if(groups.begin(), groups.end(), [station](const auto& entry) { return entry.first == station; });
        if (group == groups.end())
            groups.push_back({station, {pair}});
        else
            group->second.append(pair);
    }

    const bool autoPrint = _kitchenSettings().kitchenAutoPrint;
    const std::optional<QString> floorName = _kitchenFloorName(tab);
    const QDateTime now = QDateTime::currentDateTime();
    for (const auto& [station, pairs] : groups) {
        KitchenOrder notice;
        notice.id = newId();
        notice.orderNumber = orderNumberOf(tab);
        notice.orderType = tab.orderTypeCode();
        notice.tableId = tab.tableId;
        notice.tableName = tab.tableName;
        notice.floorName = floorName;
        notice.serverName = userName;
        notice.createdAt = now;
        // The notice itself is pending, so it counts as something the kitchen still has to see,
        // while the items inside it are marked cancelled.
        notice.status = KitchenStatus::pending;
        if (!tab.isTableOrder())
            notice.tentNumber = tab.callNumber;
        notice.guestCount = tab.guestCount;
        notice.station = station;
        notice.isVoidNotice = true;
        if (!reason.isEmpty())
            notice.voidReason = reason;
        for (const auto& [line, quantity] : pairs)
            notice.items.push_back(KitchenOrderItem::fromCartLine(line, quantity, newId(), notice.id, station, KitchenStatus::cancelled));
        // Saving and printing are independent: if the save fails, the ticket is still printed when
        // automatic printing is on.
        try {
            _database.kitchen().saveKitchenOrder(notice);
        } catch (const std::exception& error) {
            kWarning("CartProvider") << QStringLiteral("Save kitchen void notice error: ") + QString::fromUtf8(error.what());
        }
        if (autoPrint) {
            _printInBackground(
                [&] {
                    // A print function set in _kitchenPrinting takes the place of the shared
                    // printer service.
                    if (_kitchenPrinting.printKitchenVoidTicket)
                        return _kitchenPrinting.printKitchenVoidTicket(notice, reason);
                    return PrinterService::instance().printKitchenVoidTicket(notice, reason);
                },
                QStringLiteral("Print kitchen void ticket error: "), notice.orderNumber);
        }
    }
}

// Lowers a line to newQuantity, telling the kitchen only about the part it had already received.
// With 5 ordered and 3 sent, going down to 2 removes 3 and takes 1 back from the kitchen; going
// down to 4 removes 1 and sends no notice.
void CartProvider::reduceSentItemQtyWithKitchenAlert(int index, const QString& userName, const QString& reason, double newQuantity)
{
    if (index < 0 || index >= activeTab().items.size())
        return;
    if (newQuantity <= kEpsilon) {
        voidItemWithKitchenAlert(index, userName, reason);
        return;
    }
    const OrderTab tab = activeTab();
    const CartItem line = tab.items.at(index);
    // The upper bound is kept at 0 or more because std::clamp requires it not to be below the
    // lower one. A new quantity above the sent one gives 0, so there is nothing to take back.
    const double toCancel = std::clamp(line.sentToKitchenQty - newQuantity, 0.0, std::max(0.0, line.sentToKitchenQty));
    const double removed = std::clamp(line.quantity - newQuantity, 0.0, std::max(0.0, line.quantity));
    const double amount = lineValue(line, removed);
    _logHospitalityVoid(tab, QStringLiteral("reduce_sent_qty"), userName, reason, amount, removed, line,
                        line.sentToKitchenQty > newQuantity + kEpsilon, QStringLiteral("logHospitalityVoid reduce error: "));
    audit(_database, QStringLiteral("void_item"),
          orderReference(tab) + QStringLiteral(" · Réduction -") + QuantityText::of(removed) + QStringLiteral("× ") + line.product.label
              + QStringLiteral(" · Motif : ") + reason,
          userName, amount, QStringLiteral("cart_item"), QString::number(line.product.id));
    if (toCancel > kEpsilon)
        _dispatchKitchenVoidNoticeForItems(userName, reason, {{line, toCancel}}, tab);
    // Comes last, since the log, the audit and the notice need the line with its old quantities.
    setItemQuantity(index, newQuantity);
}

void CartProvider::voidItemWithKitchenAlert(int index, const QString& userName, const QString& reason)
{
    if (index < 0 || index >= activeTab().items.size())
        return;
    // A copy, because the tab and the line are still needed after removeItem has taken the line
    // off the live ticket.
    const OrderTab tab = activeTab();
    const CartItem line = tab.items.at(index);
    const bool wasSent = line.sentToKitchenQty > kEpsilon;
    const double amount = lineValue(line, line.quantity);
    _logHospitalityVoid(tab, QStringLiteral("void_item"), userName, reason, amount, line.quantity, line, wasSent,
                        QStringLiteral("logHospitalityVoid error: "));
    audit(_database, QStringLiteral("void_item"),
          orderReference(tab) + QStringLiteral(" · ") + QuantityText::of(line.quantity) + QStringLiteral("× ") + line.product.label
              + QStringLiteral(" · Motif : ") + reason,
          userName, amount, QStringLiteral("cart_item"), QString::number(line.product.id));
    // The notice carries the sent quantity, not the ordered one: for a line of 5 with 3 sent, the
    // kitchen is told to drop 3.
    if (wasSent)
        _dispatchKitchenVoidNoticeForItems(userName, reason, {{line, line.sentToKitchenQty}}, tab);
    removeItem(index);

    if (!wasSent || !tab.isTableOrder())
        return;
    // Looks at the live tab, not at the copy, which still contains the removed line. As long as
    // another line has been sent, the table's kitchen orders stay open.
    const bool anySent = std::any_of(activeTab().items.cbegin(), activeTab().items.cend(),
                                     [](const CartItem& remaining) { return remaining.sentToKitchenQty > kEpsilon; });
    if (anySent)
        return;
    try {
        _database.kitchen().cancelKitchenOrdersForTable(*tab.tableId, reason);
    } catch (const std::exception& error) {
        kWarning("CartProvider") << QStringLiteral("cancelKitchenOrdersForTable after last void error: ") + QString::fromUtf8(error.what());
    }
}

// Cancels the whole active order as one void entry and one audit record. An empty ticket leaves no
// trace, and the table is freed only if releaseTable is set.
void CartProvider::voidCurrentOrderWithKitchenAlert(bool releaseTable, const QString& userName, const QString& reason)
{
    const OrderTab tab = activeTab();
    if (tab.items.isEmpty())
        return;
    QList<QPair<CartItem, double>> pairs;
    double totalQuantity = 0;
    for (const CartItem& line : tab.items) {
        totalQuantity += line.quantity;
        if (line.sentToKitchenQty > kEpsilon)
            pairs.append({line, line.sentToKitchenQty});
    }
    // Read before the cart is cleared, while the total still belongs to the cancelled order.
    const double amount = totalTtc();
    _logHospitalityVoid(tab, QStringLiteral("void_order"), userName, reason, amount, totalQuantity, std::nullopt, !pairs.isEmpty(),
                        QStringLiteral("logHospitalityVoid order error: "));
    audit(_database, QStringLiteral("void_item"),
          orderReference(tab) + QStringLiteral(" · Annulation commande (") + QuantityText::of(totalQuantity) + QStringLiteral(" art.) · Motif : ")
              + reason,
          userName, amount, QStringLiteral("order_tab"), tab.id);

    if (tab.isTableOrder()) {
        try {
            _database.kitchen().cancelKitchenOrdersForTable(*tab.tableId, reason);
        } catch (const std::exception& error) {
            kWarning("CartProvider") << QStringLiteral("cancelKitchenOrdersForTable error: ") + QString::fromUtf8(error.what());
        }
    }
    // After the cancellation above, so the notices themselves stay live for the kitchen.
    if (!pairs.isEmpty())
        _dispatchKitchenVoidNoticeForItems(userName, reason, pairs, tab);

    // Without a table, or when the guests keep theirs, only the cart is emptied and the method
    // ends here.
    if (!tab.isTableOrder() || !releaseTable) {
        clearCart();
        return;
    }
    const QString tableId = *tab.tableId;
    clearTableTab(tableId);
    try {
        // The restaurant provider is preferred when present, and the table is deselected if it was
        // the selected one. Otherwise the table is cleared directly in the database.
        if (_services.restaurant) {
            _services.restaurant->clearTable(tableId);
            const auto selected = _services.restaurant->selectedTable();
            if (selected && selected->id == tableId)
                _services.restaurant->selectTable(std::nullopt);
        } else {
            _database.hospitality().clearTable(tableId);
        }
    } catch (const std::exception& error) {
        kWarning("CartProvider") << "table release after a cancelled order failed:" << error.what();
    }
}

// Offers a whole line for free. The line stays on the ticket and no kitchen notice goes out, since
// the dish is still to be served.
void CartProvider::markItemAsComp(int index, const QString& userName, const QString& reason)
{
    if (index < 0 || index >= activeTab().items.size())
        return;
    CartItem& line = active().items[index];
    // Worked out before the line is flagged, so the records hold what the gift was worth at the
    // line's discounted price.
    const double value = lineValue(line, line.quantity);
    line.isComp = true;
    line.compReason = reason;
    // Copied after the flag and reason are set, so the logged line is the offered one.
    const OrderTab tab = activeTab();
    const CartItem offered = tab.items.at(index);
    _logHospitalityVoid(tab, QStringLiteral("comp_item"), userName, reason, value, offered.quantity, offered,
                        offered.sentToKitchenQty > kEpsilon, QStringLiteral("logHospitalityVoid comp error: "));
    audit(_database, QStringLiteral("comp"),
          orderReference(tab) + QStringLiteral(" · Offert : ") + QuantityText::of(offered.quantity) + QStringLiteral("× ")
              + offered.product.label + QStringLiteral(" · Motif : ") + reason,
          userName, value, QStringLiteral("cart_item"), QString::number(offered.product.id));

    _playSound(CartSound::click);
    _pushCartTotalOrWelcomeToDisplay();
    // The line was edited in place, so the customer display, the bound table and the stored tab
    // are brought up to date here.
    _syncBoundTableIfNeeded();
    _persistTabAsync(tab.id);
    notify();
}
