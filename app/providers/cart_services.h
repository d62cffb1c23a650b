#pragma once

#include <QString>

#include <functional>

class RestaurantProvider;

// The cues the cart plays; each maps to one sound of the station.
enum class CartSound { beep, click, deleteSound, success, error };

// What the cart asks of the rest of the station besides the database: the floor plan its table
// tabs are mirrored onto, the sounds and the customer display. Nothing here is waited for and no
// failure reaches the cart's operation. Unset members use the station's own services; a null
// floor plan means table tabs are not mirrored (a station without the floor-plan state).
struct CartServices {
    RestaurantProvider* restaurant = nullptr;
    std::function<void(CartSound)> playSound;
    std::function<void()> showIdleWelcome;
    std::function<void(int articleCount, double total)> showCartTotal;
    std::function<void(const QString& label, double cartTotal, double quantity, double unitPrice)> showItemAdded;
};
