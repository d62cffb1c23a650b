// What follows a stored sale: closing its tab, the linked repair and cake orders, the store
// network, the ERP push and the table of a settled split bill. The sale and the removal of its
// tab's row are already committed together; nothing here may fail the checkout.

#include "cart_provider.h"

#include <exception>

#include "core/database/pos_database.h"
#include "core/database/catalog_store.h"
#include "core/database/kitchen_store.h"
#include "core/database/hospitality_store.h"
#include "core/database/shifts_store.h"
#include "core/database/production_store.h"
#include "providers/cart_best_effort.h"
#include "providers/restaurant_provider.h"
#include "utils/log.h"

namespace {

// Passed with a step name to the best-effort calls below.
constexpr const char* kAfterSale = "failed after the sale was stored";

// An absent id and one made of spaces both count as no linked order.
bool isBlank(const std::optional<QString>& text)
{
    return !text || text->trimmed().isEmpty();
}

} // namespace

// The tab is looked up by id, since its position and the active tab may have changed while the
// sale was written. clearErrors matters only when the last remaining tab is reset; removing one
// tab of several leaves the error message as it is.
void CartProvider::_closeTabAfterSale(const QString& tabId, bool clearErrors)
{
    const int index = indexOfTab(tabId);
    // The tab has already left the list, so there is nothing to reset or remove; listeners are
    // still told.
    if (index < 0) {
        notify();
        return;
    }
    // A copy, so the tab's id and table stay readable whatever happens to the list entry.
    const OrderTab paid = _tabs.at(index);
    // The row is already gone with the sale; this also forgets it and tells the other stations.
    _deletePersistedTabAsync(paid.id, paid.tableId);
    // The last tab is emptied in place rather than removed: the list must keep one entry, or the
    // active index would end up at -1.
    if (_tabs.size() < 2) {
        _resetSingleTabFields(_tabs[0]);
        if (clearErrors) {
            _lastErrorMessage.reset();
            _lastErrorTitle.reset();
        }
    } else {
        _tabs.removeAt(index);
        // The cashier may have moved to another tab meanwhile: that tab stays the active one.
        if (index < _activeTabIndex)
            --_activeTabIndex;
        // Needed when the paid tab was both active and last: with three tabs and index 2 paid, two
        // remain and the active index drops to 1.
        if (_activeTabIndex >= _tabs.size())
            _activeTabIndex = int(_tabs.size()) - 1;
    }
    notify();
}

void CartProvider::_retryPendingLinkedOrderUpdates()
{
    // The queue is copied and emptied before the loop, so that a failing update can be appended
    // again without being retried in the same pass.
    const QList<PendingLinkedOrderUpdate> pending = _pendingLinkedOrderUpdates;
    _pendingLinkedOrderUpdates.clear();
    for (const PendingLinkedOrderUpdate& update : pending) {
        try {
            if (update.isRepairOrder)
                _database.production().updateRepairOrderStatus(update.orderId, QStringLiteral("invoiced"), update.saleId);
            else
                _database.production().updateCakeOrderStatus(update.orderId, QStringLiteral("picked_up"), update.saleId);
        } catch (const std::exception& error) {
            kWarning("CartProvider") << "linked order update failed again:" << update.orderId << error.what();
            _pendingLinkedOrderUpdates.append(update);
        }
    }
}

// Older failures are retried before this sale's own updates; the other way round, an update that
// had just failed would be tried again at once.
void CartProvider::_updateLinkedOrders(const std::optional<QString>& repairOrderId, const std::optional<QString>& cakeOrderId, const QString& saleId)
{
    _retryPendingLinkedOrderUpdates();
    const auto run = [&](bool isRepair, const std::optional<QString>& orderId) {
        if (isBlank(orderId))
            return;
        try {
            if (isRepair)
                _database.production().updateRepairOrderStatus(*orderId, QStringLiteral("invoiced"), saleId);
            else
                _database.production().updateCakeOrderStatus(*orderId, QStringLiteral("picked_up"), saleId);
        } catch (const std::exception& error) {
            // The sale stands; the order learns of it after a later sale.
            kWarning("CartProvider") << "linked order update failed, kept for later:" << *orderId << error.what();
            _pendingLinkedOrderUpdates.append({ isRepair, *orderId, saleId });
        }
    };
    run(true, repairOrderId);
    run(false, cakeOrderId);
}

// A secondary till that syncs through the master hands the sale to it and leaves the ERP push
// alone. A master announces stock changes line by line, and any other case broadcasts the whole
// sale. Each step is guarded on its own, so one failure does not stop the next.
void CartProvider::_propagateSale(const SaleOrder& order, const CheckoutSettings& settings, double pointsToEarn, bool earnOnMaster)
{
    const DeviceRole role = _checkoutDeviceRole();
    const bool viaMaster = role == DeviceRole::secondaryPos && settings.multiLaneSyncViaMaster;
    if (viaMaster) {
        cartBestEffort("sale submission to the master", kAfterSale, [&] {
            // Read inside the guarded step: if the shift can't be read, the submission is skipped
            // too, but the checkout still ends normally.
            const std::optional<Shift> shift = _database.shifts().getActiveShift();
            if (_checkout.submitSaleToMaster)
                _checkout.submitSaleToMaster(order, shift);
        });
        if (earnOnMaster && _checkout.transactLoyaltyOnMaster) {
            cartBestEffort("loyalty earn on the master", kAfterSale, [&] {
                MasterLoyaltyRequest request;
                request.cashierName = _cashierName;
                request.customerId = order.customerId;
                request.note = QStringLiteral("Points fidélité gagnés (") + settings.stationCode + u')';
                request.saleId = order.id;
                request.saleRef = order.localRef;
                // With a point worth 0.05, earning 40 points gives an equivalent of 2.00. The
                // delta is positive here, while a redemption sends it negative.
                request.amountEquivalent = settings.loyaltyPointValue * pointsToEarn;
                request.pointsDelta = pointsToEarn;
                request.type = QStringLiteral("earn");
                _checkout.transactLoyaltyOnMaster(request);
            });
        }
    } else if (role == DeviceRole::masterPos) {
        const bool running = _checkout.isMasterServerRunning && _checkout.isMasterServerRunning();
        if (running && _checkout.broadcastStockDelta) {
            for (const CartItem& line : order.items) {
                // The delivery and service fee lines added at checkout have negative ids (-9850,
                // -9851) and no stock to announce.
                if (line.product.id < 1)
                    continue;
                cartBestEffort("stock broadcast", kAfterSale, [&] {
                    const std::optional<Product> product = _database.catalog().getProductById(line.product.id);
                    // The delta is the opposite of the quantity sold: 3 sold sends -3. If the
                    // product isn't found, the stock level goes out empty but the delta is still
                    // sent.
                    _checkout.broadcastStockDelta(product ? std::optional<double>(product->stockReel) : std::nullopt, line.product.id,
                        line.product.ref, -line.quantity);
                });
            }
        }
    } else if (_checkout.broadcastSale) {
        cartBestEffort("sale broadcast", kAfterSale, [&] { _checkout.broadcastSale(order); });
    }
    if (!viaMaster && _checkout.pushPendingSales)
        cartBestEffort("ERP push", kAfterSale, [&] { _checkout.pushPendingSales(); });
}

// Two settings combine here. Kept kitchen orders are marked paid with the sale's call number and
// id; otherwise they are cancelled before the table goes to cleaning, or clearTable is told so
// through its second argument.
void CartProvider::_releaseTableAfterSplit(const QString& tableId, const SaleOrder& order, const CheckoutSettings& settings)
{
    RestaurantProvider* restaurant = _services.restaurant;
    const bool keep = settings.keepKitchenOrderAfterPayment;
    if (keep)
        cartBestEffort("kitchen orders paid", kAfterSale, [&] { _database.kitchen().markKitchenOrdersPaidForTable(tableId, order.dailyCallNumber, order.id); });
    if (settings.moveTableToCleaningAfterPay) {
        if (!keep)
            cartBestEffort("kitchen orders cancelled", kAfterSale, [&] { _database.kitchen().cancelActiveKitchenOrdersForTable(tableId); });
        cartBestEffort("table to cleaning", kAfterSale, [&] {
            // The restaurant provider is used when there is one; without it the change goes
            // straight to the database.
            if (restaurant)
                restaurant->updateTableStatus(tableId, TableStatus::paidCleaning);
            else
                _database.hospitality().updateTableStatus(tableId, TableStatus::paidCleaning);
        });
    } else {
        cartBestEffort("table release", kAfterSale, [&] {
            if (restaurant)
                restaurant->clearTable(tableId, !keep);
            else
                _database.hospitality().clearTable(tableId, !keep);
        });
    }
    // Done last, and only if the settled table is the selected one, so a cashier working on
    // another table keeps that selection.
    if (restaurant && restaurant->selectedTable() && restaurant->selectedTable()->id == tableId)
        cartBestEffort("table selection", kAfterSale, [&] { restaurant->selectTable(std::nullopt); });
}
