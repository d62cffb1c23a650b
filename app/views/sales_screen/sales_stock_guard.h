#pragma once

#include <optional>

class CartProvider;
class QWidget;
struct Product;

// The stock check before an article goes on the ticket: true at once for a service or when
// the stock covers what the ticket already holds of it plus the requested quantity. Above it
// the error sound plays; when negative stock is forbidden a blocking notice answers false,
// otherwise the cashier confirms (true) or cancels (false). The dialogs are modal over
// `context`'s window.
namespace SalesStockGuard {

bool checkAndConfirm(QWidget* context, const CartProvider& cart, const Product& product, double requestedQty = 1,
                     std::optional<int> excludeCartIndex = std::nullopt);

} // namespace SalesStockGuard
