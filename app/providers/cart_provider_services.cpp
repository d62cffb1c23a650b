/*
 * Sends the cart's side effects outwards: sounds, the customer display and the restaurant
 * provider's copy of a table's check. Sound and display calls go to the callback given through
 * setServices when there is one, and otherwise to the shared service object. The table copy has no
 * such fallback and is skipped when no restaurant provider is set. The outgoing calls run inside
 * cartBestEffort under a short label, while the figures for the display are worked out before it.
 */
#include "cart_provider.h"

#include "core/hardware/customer_display_service.h"
#include "core/services/sound_service.h"
#include "providers/cart_best_effort.h"
#include "providers/restaurant_provider.h"

// Replaces the whole set at once, so a callback left empty in the new set falls back to the shared
// service even if an earlier set had one.
void CartProvider::setServices(const CartServices& services)
{
    _services = services;
}

void CartProvider::_playSound(CartSound sound)
{
    cartBestEffort("sound", "failed", [&] {
        if (_services.playSound) {
            _services.playSound(sound);
            return;
        }
        SoundService& sounds = SoundService::instance();
        switch (sound) {
        case CartSound::beep: sounds.playBeep(); break;
        case CartSound::click: sounds.playClick(); break;
        case CartSound::deleteSound: sounds.playDelete(); break;
        case CartSound::success: sounds.playSuccess(); break;
        case CartSound::error: sounds.playError(); break;
        }
    });
}

void CartProvider::_showIdleWelcome()
{
    cartBestEffort("customer display", "failed", [&] {
        if (_services.showIdleWelcome)
            _services.showIdleWelcome();
        else
            CustomerDisplayService::instance().showIdleWelcome();
    });
}

void CartProvider::_pushItemAddedToDisplay(const CartItem& line)
{
    const double total = totalTtc();
    const double quantity = line.quantity;
    const double unitPrice = line.unitPriceDiscountedTtc();
    const QString label = line.product.label;
    cartBestEffort("customer display", "failed", [&] {
        if (_services.showItemAdded)
            _services.showItemAdded(label, total, quantity, unitPrice);
        else
            CustomerDisplayService::instance().showItemAdded(label, total, quantity, unitPrice);
    });
}

void CartProvider::_pushCartTotalOrWelcomeToDisplay()
{
    const OrderTab& tab = activeTab();
    // An empty tab brings back the welcome text instead of a total of zero.
    if (tab.items.isEmpty()) {
        _showIdleWelcome();
        return;
    }
    // Counts lines, not units: one line of three coffees gives 1.
    const int count = int(tab.items.size());
    const double total = totalTtc();
    cartBestEffort("customer display", "failed", [&] {
        if (_services.showCartTotal)
            _services.showCartTotal(count, total);
        else
            CustomerDisplayService::instance().showCartTotal(count, total);
    });
}

void CartProvider::_syncBoundTableIfNeeded(const std::optional<QString>& tabId)
{
    const int index = tabId ? indexOfTab(*tabId) : _activeTabIndex;
    if (index < 0 || index >= _tabs.size() || !_services.restaurant)
        return;
    const OrderTab& tab = _tabs.at(index);
    if (!tab.isTableOrder())
        return;
    bool hasSent = false;
    for (const CartItem& line : tab.items) {
        // One line with a sent quantity is enough; the small margin keeps a rounding residue from
        // counting as sent.
        if (line.sentToKitchenQty > 0.000001) {
            hasSent = true;
            break;
        }
    }
    const QString tableName = tab.tableName && !tab.tableName->isEmpty() ? *tab.tableName : tab.title;
    cartBestEffort("table mirror", "failed", [&] {
        _services.restaurant->syncTableCart(*tab.tableId, tab.guestCount, tab.id, tableName, tab.remainingBalanceTtc(settings()),
            int(tab.items.size()), hasSent, _cashierName);
    });
}
