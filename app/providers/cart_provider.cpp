/*
 * Starts the cart with one ticket, ties it to the database's signals until dispose(), and holds
 * the helpers that number, reset and empty tickets. Id remaps are applied directly to the tabs in
 * memory, while reloads of open tabs and pricing rules go through the event loop. Changes end in
 * notify(), which tells listeners to read the cart again and falls silent once the cart is
 * disposed.
 */
#include "cart_provider.h"

#include <algorithm>

#include <QSet>

#include "core/database/pos_database.h"
#include "providers/settings_provider.h"

namespace {

// The till's numbers (1 to 999) that open tickets hold.
QSet<qint64> callNumbersHeld(const QList<OrderTab>& tabs)
{
    QSet<qint64> held;
    for (const OrderTab& tab : tabs)
        if (const std::optional<qint64> number = tab.tillCallNumber())
            held.insert(*number);
    return held;
}

} // namespace

CartProvider::CartProvider(PosDatabase& database, SettingsSource settings, QObject* parent)
    : QObject(parent)
    , _database(database)
    , _settings(std::move(settings))
{
    // The default source builds the settings anew at each call, so the cart keeps no copy that
    // could go stale.
    if (!_settings)
        _settings = [] { return CartSettings::from(SettingsProvider::instance()); };
    // activeTab() and active() index the list without a check, so it must hold a ticket from the
    // start.
    _tabs.append(OrderTab(QStringLiteral("1"), QStringLiteral("Ticket 1")));

    _subscriptions.append(connect(&_database, &PosDatabase::onProductIdRemapped, this, [this](ProductIdRemap remap) {
        bool touched = false;
        for (OrderTab& tab : _tabs) {
            // Walking the lines by mutable reference detaches a list shared with the line index,
            // which then no longer describes them and cannot answer under the old product id.
            for (CartItem& line : tab.items) {
                if (line.product.id != remap.oldId)
                    continue;
                Product product = line.product;
                product.id = remap.newId;
                line = line.copyWith({ .product = product });
                touched = true;
            }
        }
        if (touched)
            notify();
    }));
    _subscriptions.append(connect(&_database, &PosDatabase::onCustomerIdRemapped, this, [this](ProductIdRemap remap) {
        bool touched = false;
        for (OrderTab& tab : _tabs) {
            if (tab.selectedCustomer.id == remap.oldId) {
                tab.selectedCustomer.id = remap.newId;
                touched = true;
            }
        }
        if (touched)
            notify();
    }));
    // Queued, so an announcement raised in the middle of a cart operation is handled after that
    // operation returns, not while it still holds references into the tabs.
    _subscriptions.append(connect(&_database, &PosDatabase::onOpenTabsUpdated, this, &CartProvider::_onOpenTabsUpdated, Qt::QueuedConnection));

    _subscriptions.append(connect(&_database, &PosDatabase::onPromotionsUpdated, this, [this] {
        // A queued call already posted when dispose() disconnects is still delivered, hence this
        // test.
        if (!_isDisposed)
            refreshActivePricingRules();
    }, Qt::QueuedConnection));

    // Runs once control is back in the event loop, so whoever builds the cart can first connect to
    // it and hand over its catalogue and services.
    QMetaObject::invokeMethod(this, [this] {
        loadPersistedOpenTabs();
        if (!qEnvironmentVariableIsSet("KAVRI_TEST_RUN"))
            refreshActivePricingRules();
    }, Qt::QueuedConnection);
}

CartProvider::~CartProvider()
{
    dispose();
}

CartSettings CartProvider::settings() const
{
    return _settings();
}

void CartProvider::notify()
{
    if (!_isDisposed)
        emit changed();
}

void CartProvider::dispose()
{
    if (_isDisposed)
        return;
    // Set before disconnecting, so that notify() is already silent; it also makes a second call,
    // such as the destructor's, return at once.
    _isDisposed = true;
    for (const QMetaObject::Connection& connection : std::as_const(_subscriptions))
        disconnect(connection);
    _subscriptions.clear();
}

void CartProvider::setCashierName(const QString& name)
{
    _cashierName = name;
    notify();
}

// Returns a copy of the first matching tab: changing it does not change the cart. An empty id
// matches no tab.
std::optional<OrderTab> CartProvider::findTabForTable(const QString& tableId) const
{
    if (tableId.isEmpty())
        return std::nullopt;
    for (const OrderTab& tab : _tabs) {
        if (tab.tableId == tableId)
            return tab;
    }
    return std::nullopt;
}

int CartProvider::indexOfTab(const QString& id) const
{
    for (int i = 0; i < _tabs.size(); ++i) {
        if (_tabs.at(i).id == id)
            return i;
    }
    return -1;
}

QString CartProvider::_nextFormattedCallNumber()
{
    // Once the numbers start again at 1, tickets of the last round may still be open: a number
    // one of them holds is passed over, or two orders would answer to one call at the counter
    // and in the kitchen (999 open tickets leave none free: the next one is given all the same).
    const QSet<qint64> held = callNumbersHeld(_tabs);
    for (int passed = 0; passed < 999 && held.contains(_nextCallNumber); ++passed)
        _nextCallNumber = (_nextCallNumber % 999) + 1;
    // With 7 next and 7 and 8 held, the loop stops at 9, the text is "#009" and 10 comes next.
    // After 999 the remainder is 0, so the count restarts at 1.
    const QString text = u'#' + QString::number(_nextCallNumber).rightJustified(3, u'0');
    _nextCallNumber = (_nextCallNumber % 999) + 1;
    return text;
}

void CartProvider::_resetSingleTabFields(OrderTab& tab) const
{
    const QString id = tab.id;
    // A fresh OrderTab replaces the whole ticket, so only the id survives; guest count and service
    // type are then set explicitly.
    tab = OrderTab(id, QStringLiteral("Ticket 1"));
    tab.guestCount = 0;
    tab.serviceType = settings().isFastFoodMode ? QStringLiteral("takeaway") : QStringLiteral("dineIn");
}

void CartProvider::_applyServiceChannelVatToTab(OrderTab& tab) const
{
    const CartSettings s = settings();
    if (!s.isHospitalityMode)
        return;
    for (CartItem& line : tab.items) {
        // With channel VAT switched off, overrides left from an earlier setting are removed.
        // Outside hospitality mode the lines are not touched at all.
        if (!s.useServiceChannelVat) {
            line.vatRateOverride.reset();
            continue;
        }
        // Worked out from the product's own rate, not from the previous override, so it can be
        // repeated after each change of service type or customer.
        line.vatRateOverride = SettingsProvider::instance().vatRateForServiceChannel(tab.serviceType, line.product.vatRate,
            tab.selectedCustomer.id, tab.selectedCustomer.name);
    }
}

// Empties the active ticket in place: the tab keeps its id and its table, and fields not reset
// here, such as guest count and service type, carry over.
void CartProvider::clearCart()
{
    OrderTab& tab = active();
    // A new ticket begins here: it is no retry of a sale the master took something for.
    _masterHeldSales.remove(tab.id);
    tab.items.clear();
    tab.selectedItemIndex = -1;
    tab.globalDiscountPercent = 0;
    tab.globalDiscountAmount = 0;
    tab.globalDiscountType = DiscountType::percentage;
    tab.selectedCustomer = OrderTab::walkInCustomer();
    tab.selectedVehicle.reset();
    tab.activeCourseOverride.reset();
    // Money already received belonged to the emptied check and must not lower what the next one
    // owes.
    tab.paidPartialAmount = 0;
    tab.notes.reset();
    tab.deliveryPhone.reset();
    tab.deliveryAddress.reset();
    tab.deliveryDriver.reset();
    tab.deliverySource.reset();
    tab.deliveryFee = 0;
    tab.serviceChargeWaived = false;
    tab.linkedRepairOrderId.reset();
    tab.linkedCakeOrderId.reset();
    _lastErrorMessage.reset();
    _lastErrorTitle.reset();
    if (tab.isTableOrder()) {
        // The table stays open with an empty check.
        _syncBoundTableIfNeeded(tab.id);
        _persistTabAsync(tab.id);
    } else {
        // A counter ticket without lines has nothing to restore, so its stored row is deleted
        // while the tab stays open in memory.
        _deletePersistedTabAsync(tab.id, std::nullopt);
    }
    _playSound(CartSound::deleteSound);
    _showIdleWelcome();
    // Last, so that listeners read the ticket fully emptied.
    notify();
}
