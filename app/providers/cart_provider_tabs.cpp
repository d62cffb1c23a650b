#include "cart_provider.h"

#include <algorithm>

#include <QUuid>

namespace {

QString newTabId()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

std::optional<QString> trimmedOrNone(const QString& text)
{
    const QString trimmed = text.trimmed();
    return trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed);
}

} // namespace

void CartProvider::selectTab(int index)
{
    if (index < 0 || index >= _tabs.size())
        return;
    _activeTabIndex = index;
    notify();
}

void CartProvider::addNewTab()
{
    const CartSettings s = settings();
    OrderTab tab(newTabId(), QString());
    if (s.isHospitalityMode) {
        const auto channel = s.isFastFoodMode ? HospitalityServiceChannel::takeaway : HospitalityServiceChannel::dineIn;
        tab.serviceType = enumName(channel);
        tab.callNumber = _nextFormattedCallNumber();
        tab.title = hospitalityServiceChannelLabel(channel) + u' ' + *tab.callNumber;
    } else {
        tab.title = QStringLiteral("Ticket %1").arg(_nextTicketNumber);
    }
    ++_nextTicketNumber;
    _tabs.append(tab);
    _activeTabIndex = int(_tabs.size()) - 1;
    notify();
}

void CartProvider::openOrSwitchToCounterTab(const QString& serviceType, bool forceNew)
{
    const auto channel = hospitalityServiceChannelFromString(serviceType);
    const QString member = enumName(channel);
    const QString label = hospitalityServiceChannelLabel(channel);
    if (!forceNew) {
        for (int i = 0; i < _tabs.size(); ++i) {
            OrderTab& tab = _tabs[i];
            if (tab.isTableOrder() || tab.serviceType != member)
                continue;
            _activeTabIndex = i;
            if (!tab.callNumber || tab.callNumber->isEmpty()) {
                tab.callNumber = _nextFormattedCallNumber();
                tab.title = label + u' ' + *tab.callNumber;
            }
            notify();
            return;
        }
    }
    const QString number = _nextFormattedCallNumber();
    if (!forceNew && active().items.isEmpty() && !active().isTableOrder()) {
        OrderTab& tab = active();
        tab.serviceType = member;
        tab.callNumber = number;
        tab.title = label + u' ' + number;
        notify();
        return;
    }
    OrderTab tab(newTabId(), label + u' ' + number);
    tab.serviceType = member;
    tab.callNumber = number;
    tab.guestCount = 1;
    _tabs.append(tab);
    _activeTabIndex = int(_tabs.size()) - 1;
    notify();
}

void CartProvider::openOrSwitchToTableTab(const RestaurantTable& table, const std::optional<QString>& floorName,
                                          std::optional<qint64> guestCount)
{
    int found = -1;
    for (int i = 0; i < _tabs.size() && found < 0; ++i) {
        if (_tabs.at(i).tableId == table.id)
            found = i;
    }
    const qint64 covers = guestCount ? *guestCount : (table.guestCount >= 1 ? table.guestCount : std::clamp<qint64>(table.seats, 1, 12));
    const QString title = QStringLiteral("Table ") + table.name;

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
        OrderTab tab(newTabId(), title);
        tab.tableId = table.id;
        tab.tableName = table.name;
        tab.floorName = floorName;
        tab.guestCount = covers;
        _tabs.append(tab);
        _activeTabIndex = int(_tabs.size()) - 1;
    } else {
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
    notify();
}

void CartProvider::setTabGuestCount(qint64 count)
{
    active().guestCount = std::clamp<qint64>(count, 1, 50);
    _persistTabAsync(active().id);
    notify();
}

void CartProvider::setTabCallNumber(const QString& number)
{
    OrderTab& tab = active();
    tab.callNumber = trimmedOrNone(number);
    if (!tab.isTableOrder() && tab.callNumber)
        tab.title = hospitalityServiceChannelLabel(hospitalityServiceChannelFromString(tab.serviceType)) + u' ' + *tab.callNumber;
    _persistTabAsync(tab.id);
    notify();
}

void CartProvider::setTabServiceType(const QString& serviceType)
{
    const auto channel = hospitalityServiceChannelFromString(serviceType);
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
    tab.deliveryFee = std::clamp(fee, 0.0, 9999.0);
    if (!tab.isTableOrder())
        tab.serviceType = QStringLiteral("delivery");
    _persistTabAsync(tab.id);
    notify();
}

void CartProvider::closeTab(int index)
{
    if (index < 0 || index >= _tabs.size())
        return;
    if (_tabs.size() == 1) {
        clearCart();
        return;
    }
    const OrderTab tab = _tabs.at(index);
    _deletePersistedTabAsync(tab.id, tab.tableId);
    _tabs.removeAt(index);
    if (_activeTabIndex >= _tabs.size())
        _activeTabIndex = int(_tabs.size()) - 1;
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
        _deletePersistedTabAsync(std::nullopt, tableId);
        return;
    }
    _deletePersistedTabAsync(_tabs.at(found).id, tableId);
    if (_tabs.size() == 1) {
        _resetSingleTabFields(_tabs[0]);
    } else {
        _tabs.removeAt(found);
        if (_activeTabIndex >= _tabs.size())
            _activeTabIndex = int(_tabs.size()) - 1;
    }
    notify();
}
