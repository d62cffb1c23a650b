#pragma once

#include <QObject>
#include <QString>

class QWidget;

// The part of the cart that the lock screen and the inactivity lock use: the cashier name
// written on sales, kitchen tickets and audit entries. The cart state holder implements it
// (Q_INTERFACES(CartCashier)) and is provided on the root view like the authentication state.
class CartCashier {
public:
    virtual ~CartCashier() = default;
    virtual QString cashierName() const = 0;
    // Stores the name and notifies the cart's listeners.
    virtual void setCashierName(const QString& name) = 0;

    // Makes the cart reachable from every widget below `scope`; `cart` must implement
    // CartCashier.
    static void provide(QWidget* scope, QObject* cart);
    // The cart provided on `context` or one of its ancestors, or null (no cart yet).
    static CartCashier* of(const QWidget* context);
    static QObject* objectOf(const QWidget* context);
};

#define CartCashier_iid "com.kavri.pos.CartCashier"
Q_DECLARE_INTERFACE(CartCashier, CartCashier_iid)
