#pragma once

#include <optional>

#include <QString>

class CartProvider;
class QWidget;

// The operator a table is taken by when its order is opened: the user logged in on the
// context's window, else the cart's cashier, else "Serveur"; the id only for a stored user.
struct TableWaiter {
    QString name;
    std::optional<qint64> id;

    static TableWaiter of(const QWidget* context, const CartProvider& cart);
};
