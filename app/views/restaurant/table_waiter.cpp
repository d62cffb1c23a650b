/*
 * Settles on a waiter's name by trying each source in turn, trimmed first so that a name of blanks
 * counts as none.
 */
#include "views/restaurant/table_waiter.h"

#include "providers/auth_provider.h"
#include "providers/cart_provider.h"

TableWaiter TableWaiter::of(const QWidget* context, const CartProvider& cart)
{
    const AuthProvider* auth = AuthProvider::of(context);
    const std::optional<PosUser> user = auth ? auth->currentUser() : std::nullopt;
    TableWaiter waiter;
    waiter.name = user ? user->name.trimmed() : QString();
    if (waiter.name.isEmpty())
        waiter.name = cart.cashierName().trimmed();
    if (waiter.name.isEmpty())
        waiter.name = QStringLiteral("Serveur");
    // Ids below 1 are left out, so a waiter can have a name without an id.
    if (user && user->id >= 1)
        waiter.id = user->id;
    return waiter;
}
