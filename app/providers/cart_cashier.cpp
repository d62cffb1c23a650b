/*
 * Publishes the cart as a dynamic property on a widget and finds it by walking up the parents.
 */
#include "providers/cart_cashier.h"

#include <QPointer>
#include <QVariant>
#include <QWidget>

namespace {
constexpr char kCartProperty[] = "kavriCartCashier";
} // namespace

void CartCashier::provide(QWidget* scope, QObject* cart)
{
    if (scope)
        scope->setProperty(kCartProperty, QVariant::fromValue(QPointer<QObject>(cart)));
}

QObject* CartCashier::objectOf(const QWidget* context)
{
    for (const QWidget* w = context; w; w = w->parentWidget()) {
        const QVariant value = w->property(kCartProperty);
        // The nearest widget with the property ends the walk, even if its cart was destroyed: the
        // QPointer then yields null.
        if (value.isValid())
            return value.value<QPointer<QObject>>().data();
    }
    return nullptr;
}

CartCashier* CartCashier::of(const QWidget* context)
{
    return qobject_cast<CartCashier*>(objectOf(context));
}
