#include "cart_provider.h"

#include <exception>

#include "core/hardware/customer_display_service.h"
#include "core/services/sound_service.h"
#include "providers/restaurant_provider.h"
#include "utils/log.h"

namespace {

// A cue or a display line is never worth failing a sale operation for.
template <typename F>
void bestEffort(const char* what, F&& call)
{
    try {
        call();
    } catch (const std::exception& error) {
        kDebug("CartProvider") << what << "failed:" << error.what();
    } catch (...) {
        kDebug("CartProvider") << what << "failed";
    }
}

} // namespace

void CartProvider::setServices(const CartServices& services)
{
    _services = services;
}

void CartProvider::_playSound(CartSound sound)
{
    bestEffort("sound", [&] {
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
    bestEffort("customer display", [&] {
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
    bestEffort("customer display", [&] {
        if (_services.showItemAdded)
            _services.showItemAdded(label, total, quantity, unitPrice);
        else
            CustomerDisplayService::instance().showItemAdded(label, total, quantity, unitPrice);
    });
}

void CartProvider::_pushCartTotalOrWelcomeToDisplay()
{
    const OrderTab& tab = activeTab();
    if (tab.items.isEmpty()) {
        _showIdleWelcome();
        return;
    }
    const int count = int(tab.items.size());
    const double total = totalTtc();
    bestEffort("customer display", [&] {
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
        if (line.sentToKitchenQty > 0.000001) {
            hasSent = true;
            break;
        }
    }
    const QString tableName = tab.tableName && !tab.tableName->isEmpty() ? *tab.tableName : tab.title;
    bestEffort("table mirror", [&] {
        _services.restaurant->syncTableCart(*tab.tableId, tab.guestCount, tab.id, tableName, tab.remainingBalanceTtc(settings()),
            int(tab.items.size()), hasSent, _cashierName);
    });
}
