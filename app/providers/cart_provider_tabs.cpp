/*
 * Opens, switches, renames, closes, moves and merges the cart's tabs, which are either counter
 * tickets or checks bound to a table by tableId. The methods share _tabs and _activeTabIndex, and
 * the index has to be put right whenever a tab is added or removed, because active() and the
 * display calls depend on it. An edit is made in memory first; where the table copy, the customer
 * display or the stored row must follow, they are updated next, and listeners are notified last.
 * Moving or merging a table saves an already stored check before deleting its row.
 */
#include "cart_provider.h"

#include <algorithm>
#include <cmath>

#include <QUuid>

#include "models/billiard_session.h"
#include "providers/restaurant_provider.h"

namespace {

QString newUuid()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

// Blank input becomes "no value", so passing spaces to a setter clears the field instead of
// storing an empty text.
std::optional<QString> trimmedOrNone(const QString& text)
{
    const QString trimmed = text.trimmed();
    return trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed);
}

constexpr double kDiscountTolerance = 0.001;

bool isBlank(const std::optional<QString>& text)
{
    return !text || text->trimmed().isEmpty();
}

// Two lines that merge when one table's check is poured into another's carry the same discount.
bool sameDiscount(const CartItem& a, const CartItem& b)
{
    // Type, percentage and amount must all agree: 10 % and 10.0004 % count as equal, while 10 %
    // and 10.01 % do not.
    return std::abs(a.discountPercent - b.discountPercent) < kDiscountTolerance
        && std::abs(a.discountAmount - b.discountAmount) < kDiscountTolerance && a.discountType == b.discountType;
}

} // namespace

void CartProvider::selectTab(int index)
{
    if (index < 0 || index >= _tabs.size())
        return;
    // Set before the display call below, which reads the active tab.
    _activeTabIndex = index;
    const OrderTab& tab = _tabs.at(index);
    if (tab.isTableOrder() && _services.restaurant) {
        const auto table = _services.restaurant->findTableById(*tab.tableId);
        const auto selected = _services.restaurant->selectedTable();
        // The table is selected only when it exists and is not already the selected one, which
        // spares a needless selection change on the restaurant provider.
        if (table && (!selected || selected->id != table->id))
            _services.restaurant->selectTable(table);
    }
    _pushCartTotalOrWelcomeToDisplay();
    notify();
}

void CartProvider::addNewTab()
{
    const CartSettings s = settings();
    OrderTab tab(newUuid(), QString());
    if (s.isHospitalityMode) {
        const auto channel = s.isFastFoodMode ? HospitalityServiceChannel::takeaway : HospitalityServiceChannel::dineIn;
        tab.serviceType = enumName(channel);
        tab.callNumber = _nextFormattedCallNumber();
        tab.title = hospitalityServiceChannelLabel(channel) + u' ' + *tab.callNumber;
    } else {
        tab.title = QStringLiteral("Ticket %1").arg(_nextTicketNumber);
    }
    // Advances in hospitality mode too, although the title there uses the call number, so "Ticket"
    // numbers can skip values if the mode changes.
    ++_nextTicketNumber;
    _tabs.append(tab);
    _activeTabIndex = int(_tabs.size()) - 1;
    _showIdleWelcome();
    notify();
}

// Tries three ways in order: switch to the first counter tab of this service type, turn the empty
// active counter tab into one, or append a new tab. With forceNew it goes straight to the last.
void CartProvider::openOrSwitchToCounterTab(const QString& serviceType, bool forceNew)
{
    const auto channel = hospitalityServiceChannelFromString(serviceType);
    const QString member = enumName(channel);
    const QString label = hospitalityServiceChannelLabel(channel);
    if (!forceNew) {
        for (int i = 0; i < _tabs.size(); ++i) {
            OrderTab& tab = _tabs[i];
            // Table checks can carry the dineIn type as well, so they are passed over explicitly;
            // otherwise a counter sale could land on a table's check.
            if (tab.isTableOrder() || tab.serviceType != member)
                continue;
            _activeTabIndex = i;
            if (!tab.callNumber || tab.callNumber->isEmpty()) {
                tab.callNumber = _nextFormattedCallNumber();
                tab.title = label + u' ' + *tab.callNumber;
            }
            _pushCartTotalOrWelcomeToDisplay();
            notify();
            return;
        }
    }
    // Drawn only once no existing tab fits, so switching back to a tab that already has a number
    // does not use up another.
    const QString number = _nextFormattedCallNumber();
    if (!forceNew && active().items.isEmpty() && !active().isTableOrder()) {
        OrderTab& tab = active();
        tab.serviceType = member;
        tab.callNumber = number;
        tab.title = label + u' ' + number;
        notify();
        return;
    }
    OrderTab tab(newUuid(), label + u' ' + number);
    tab.serviceType = member;
    tab.callNumber = number;
    tab.guestCount = 1;
    _tabs.append(tab);
    _activeTabIndex = int(_tabs.size()) - 1;
    _pushCartTotalOrWelcomeToDisplay();
    notify();
}

void CartProvider::openOrSwitchToTableTab(const RestaurantTable& table, const std::optional<QString>& floorName,
                                          std::optional<qint64> guestCount)
{
    int found = -1;
    for (int i = 0; i < _tabs.size() && found < 0; ++i) {
        // tableId is optional, and a counter tab without one never equals a table's id.
        if (_tabs.at(i).tableId == table.id)
            found = i;
    }
    // An explicit count wins, then the table's own count if it is at least 1, then its seats held
    // between 1 and 12: a table of 20 seats with no guests recorded opens with 12 covers, one with
    // 0 seats opens with 1.
    const qint64 covers = guestCount ? *guestCount : (table.guestCount >= 1 ? table.guestCount : std::clamp<qint64>(table.seats, 1, 12));
    const QString title = QStringLiteral("Table ") + table.name;

    // An empty counter tab in front is bound to the table rather than left behind as a blank
    // ticket. Its call number is dropped, since the title now comes from the table.
    if (found < 0 && active().items.isEmpty() && !active().isTableOrder()) {
        OrderTab& tab = active();
        tab.tableId = table.id;
        tab.tableName = table.name;
        tab.floorName = floorName;
        tab.guestCount = covers;
        tab.serviceType = QStringLiteral("dineIn");
        tab.callNumber.reset();
        tab.title = title;
        _persistTabAsync(tab.id);
        notify();
        return;
    }
    if (found < 0) {
        OrderTab tab(newUuid(), title);
        tab.tableId = table.id;
        tab.tableName = table.name;
        tab.floorName = floorName;
        tab.guestCount = covers;
        _tabs.append(tab);
        _activeTabIndex = int(_tabs.size()) - 1;
    } else {
        // The check already open for this table keeps its lines. The floor name and guest count
        // change only when the caller gives a usable value, so a count of 0 leaves the present
        // one.
        _activeTabIndex = found;
        OrderTab& tab = active();
        tab.tableName = table.name;
        if (floorName && !floorName->isEmpty())
            tab.floorName = floorName;
        if (guestCount && *guestCount > 0)
            tab.guestCount = *guestCount;
        tab.serviceType = QStringLiteral("dineIn");
        tab.title = title;
    }
    _persistTabAsync(active().id);
    _pushCartTotalOrWelcomeToDisplay();
    notify();
}

void CartProvider::setTabGuestCount(qint64 count)
{
    // Out-of-range counts are pulled to the nearest bound: 0 becomes 1 and 80 becomes 50.
    active().guestCount = std::clamp<qint64>(count, 1, 50);
    _syncBoundTableIfNeeded();
    _persistTabAsync(active().id);
    notify();
}

void CartProvider::setTabCallNumber(const QString& number)
{
    OrderTab& tab = active();
    tab.callNumber = trimmedOrNone(number);
    // A table keeps its table title, and clearing the number leaves the previous title in place.
    if (!tab.isTableOrder() && tab.callNumber)
        tab.title = hospitalityServiceChannelLabel(hospitalityServiceChannelFromString(tab.serviceType)) + u' ' + *tab.callNumber;
    _persistTabAsync(tab.id);
    notify();
}

void CartProvider::setTabServiceType(const QString& serviceType)
{
    const auto channel = hospitalityServiceChannelFromString(serviceType);
    // A table's check cannot become takeaway or delivery: the request opens or switches to a
    // counter tab instead and leaves the table's lines where they are.
    if (active().isTableOrder() && channel != HospitalityServiceChannel::dineIn) {
        openOrSwitchToCounterTab(enumName(channel));
        return;
    }
    OrderTab& tab = active();
    tab.serviceType = enumName(channel);
    if (!tab.isTableOrder()) {
        if (!tab.callNumber)
            tab.callNumber = _nextFormattedCallNumber();
        tab.title = hospitalityServiceChannelLabel(channel) + u' ' + *tab.callNumber;
    }
    // Runs after the new service type is set on the tab and before the save.
    _applyServiceChannelVatToTab(tab);
    _persistTabAsync(tab.id);
    notify();
}

void CartProvider::setDeliveryDetails(const QString& phone, const QString& address, const QString& driver, const QString& source, double fee)
{
    OrderTab& tab = active();
    tab.deliveryPhone = trimmedOrNone(phone);
    tab.deliveryAddress = trimmedOrNone(address);
    tab.deliveryDriver = trimmedOrNone(driver);
    tab.deliverySource = trimmedOrNone(source);
    // A negative fee becomes 0 and one above the maximum is cut to it.
    tab.deliveryFee = std::clamp(fee, 0.0, OrderTab::kMaxDeliveryFee);
    if (!tab.isTableOrder())
        tab.serviceType = QStringLiteral("delivery");
    _persistTabAsync(tab.id);
    notify();
}

void CartProvider::closeTab(int index)
{
    if (index < 0 || index >= _tabs.size())
        return;
    // The last tab is emptied through clearCart rather than removed, because the rest of the class
    // expects an active tab to exist.
    if (_tabs.size() == 1) {
        clearCart();
        return;
    }
    // Copied by value, since the id and table id are taken from a list entry that is about to be
    // removed.
    const OrderTab tab = _tabs.at(index);
    _deletePersistedTabAsync(tab.id, tab.tableId);
    _removeTabKeepingTheActiveOne(index);
    _pushCartTotalOrWelcomeToDisplay();
    notify();
}

void CartProvider::replaceTabLines(const QString& tabId, const QList<CartItem>& lines)
{
    const int index = indexOfTab(tabId);
    if (index < 0)
        return;
    OrderTab& tab = _tabs[index];
    tab.items = lines;
    if (tab.selectedItemIndex >= tab.items.size())
        tab.selectedItemIndex = int(tab.items.size()) - 1;
    _syncBoundTableIfNeeded(tabId);
    if (index == _activeTabIndex)
        _pushCartTotalOrWelcomeToDisplay();
    _persistTabAsync(tabId);
    notify();
}

void CartProvider::clearTableTab(const QString& tableId)
{
    int found = -1;
    for (int i = 0; i < _tabs.size() && found < 0; ++i) {
        if (_tabs.at(i).tableId == tableId)
            found = i;
    }
    if (found < 0) {
        // No tab is open here for this table, but a stored row may still exist, so deletion goes
        // by the table id alone.
        _deletePersistedTabAsync(std::nullopt, tableId);
        return;
    }
    _deletePersistedTabAsync(_tabs.at(found).id, tableId);
    if (_tabs.size() == 1) {
        _resetSingleTabFields(_tabs[0]);
    } else {
        _removeTabKeepingTheActiveOne(found);
    }
    notify();
}

// Needs a valid index and at least two tabs; callers handle the single-tab case themselves, as
// removing it would leave the active index at -1.
void CartProvider::_removeTabKeepingTheActiveOne(int index)
{
    _tabs.removeAt(index);
    // A tab closed before the active one leaves the same check in front: the one after it would
    // take the next dish, while the floor plan still shows the table the waiter was serving.
    if (index < _activeTabIndex)
        --_activeTabIndex;
    // Applies when the active tab was itself the last one: with three tabs and index 2 removed,
    // the active index becomes 1.
    if (_activeTabIndex >= _tabs.size())
        _activeTabIndex = int(_tabs.size()) - 1;
}

int CartProvider::indexOfTableTab(const QString& tableId) const
{
    for (int i = 0; i < _tabs.size(); ++i) {
        if (_tabs.at(i).tableId == tableId)
            return i;
    }
    return -1;
}

void CartProvider::reassignTableTab(const QString& fromTableId, const RestaurantTable& toTable, const std::optional<QString>& floorName)
{
    const int index = indexOfTableTab(fromTableId);
    if (index < 0)
        return;
    // The stored check may hold lines another station added since this one last read it: they
    // are taken in before its row goes.
    if (_persistedTabIds.contains(_tabs.at(index).id))
        _persistTabAsync(_tabs.at(index).id);
    // Only the old table's id is passed: the tab keeps its own id and is saved again below under
    // the new table.
    _deletePersistedTabAsync(std::nullopt, fromTableId);
    OrderTab& tab = _tabs[index];
    tab.tableId = toTable.id;
    tab.tableName = toTable.name;
    if (floorName && !floorName->isEmpty())
        tab.floorName = floorName;
    tab.title = QStringLiteral("Table ") + toTable.name;
    const QString id = tab.id;
    _syncBoundTableIfNeeded(id);
    _persistTabAsync(id);
    notify();
}

void CartProvider::mergeTableTabs(const QString& sourceTableId, const RestaurantTable& targetTable, const std::optional<QString>& floorName)
{
    const int sourceIndex = indexOfTableTab(sourceTableId);
    if (sourceIndex < 0)
        return;
    const int targetIndex = indexOfTableTab(targetTable.id);
    // With no check open on the target there is nothing to fold into, so the merge becomes a plain
    // move.
    if (targetIndex < 0) {
        reassignTableTab(sourceTableId, targetTable, floorName);
        return;
    }
    // A table merged into itself would add its lines twice and then drop its own tab.
    if (targetIndex == sourceIndex)
        return;

    // The source's stored check may hold lines another station added since this one last read
    // it: they are taken in before its row goes.
    if (_persistedTabIds.contains(_tabs.at(sourceIndex).id))
        _persistTabAsync(_tabs.at(sourceIndex).id);
    // Taken after the save above so that it includes any lines that save brought in, and by value
    // because the source tab is removed before the end.
    const OrderTab source = _tabs.at(sourceIndex);
    OrderTab& target = _tabs[targetIndex];
    // The floor plan's merge has already appended the source's stored lines to the target's
    // stored check: those copies are the lines this merge brings, not another station's
    // additions, so the target's next save must not add them once more beside the lines they
    // were folded into.
    const QSet<QString> storedOnTarget = _storedLineIdsOfTable(targetTable.id);
    for (const CartItem& line : source.items) {
        const QString id = line.lineId.value_or(QString()).trimmed();
        if (!id.isEmpty() && storedOnTarget.contains(id))
            target.storedLines.insert(id, {line.quantity, line.sentToKitchenQty});
    }
    const bool separateRows = settings().separateRowForEachItem;
    // Runs parallel to target.items, index for index. Appending a line must append its signature
    // too, which also lets a later source line fold into one added earlier in this loop.
    QStringList signatures;
    signatures.reserve(target.items.size() + source.items.size());
    for (const CartItem& line : std::as_const(target.items))
        signatures.append(line.hospitalitySignature());
    for (const CartItem& line : source.items) {
        const QString signature = line.hospitalitySignature();
        int match = -1;
        // A game's time stays its own line: folded into another game's, it would be charged
        // again beside the fresh line its billing puts on the check.
        if (!separateRows && !line.product.isPhone() && !BilliardSession::isTimeLine(line.product.id, line.product.ref)) {
            for (int i = 0; i < target.items.size() && match < 0; ++i) {
                // A dish sold at another price (a happy hour, a customer's tariff) stays its own
                // line: folded, its units would take the other line's price.
                if (signatures.at(i) == signature && sameDiscount(target.items.at(i), line)
                    && std::abs(target.items.at(i).unitPriceTtc - line.unitPriceTtc) < 0.005)
                    match = i;
            }
        }
        if (match >= 0) {
            CartItem& merged = target.items[match];
            // Sent quantities add up along with the ordered ones: 2 with 1 sent plus 3 with 3 sent
            // gives 5 with 4 sent, leaving 1 still to send.
            merged.quantity += line.quantity;
            merged.sentToKitchenQty += line.sentToKitchenQty;
            continue;
        }
        CartItem copy = line;
        // An existing line id is kept, so the line can still be matched with its stored copy; a
        // new one is made only when it is missing.
        if (isBlank(copy.lineId))
            copy.lineId = newUuid();
        target.items.append(copy);
        signatures.append(signature);
    }

    target.guestCount = std::clamp<qint64>(target.guestCount + source.guestCount, 1, 50);
    // Parts already paid on both checks stay deducted: 20 on one and 15 on the other give 35 on
    // the merged check.
    target.paidPartialAmount += source.paidPartialAmount;
    if (!isBlank(source.notes)) {
        const QString notes = source.notes->trimmed();
        target.notes = isBlank(target.notes) ? notes : target.notes->trimmed() + QStringLiteral(" | ") + notes;
    }
    // The target's own global discount wins; the source's is carried over only when the target has
    // none, and the two are never added together.
    if (target.globalDiscountPercent == 0 && target.globalDiscountAmount == 0
        && (source.globalDiscountPercent > 0 || source.globalDiscountAmount > 0)) {
        target.globalDiscountType = source.globalDiscountType;
        target.globalDiscountPercent = source.globalDiscountPercent;
        target.globalDiscountAmount = source.globalDiscountAmount;
    }
    // Copied now because removing the source below shifts the list and the target reference must
    // not be used after that.
    const QString targetId = target.id;

    _deletePersistedTabAsync(source.id, source.tableId);
    _tabs.removeAt(sourceIndex);
    // Looked up again by id, as the removal may have moved the target: with the source at 0 and
    // the target at 2, the target is now at 1. The merged check becomes the active one.
    _activeTabIndex = indexOfTab(targetId);
    _syncBoundTableIfNeeded(targetId);
    _persistTabAsync(targetId);
    notify();
}
