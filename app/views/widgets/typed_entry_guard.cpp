#include "views/widgets/typed_entry_guard.h"

#include <QApplication>

#include "providers/auth_provider.h"
#include "providers/cart_provider.h"
#include "views/widgets/product_grid_notice.h"

TypedEntryGuard::TypedEntryGuard(QWidget* view, CartProvider& cart, const QString& text)
    : _view(view)
    , _cart(cart)
    , _auth(AuthProvider::of(view))
    , _text(text)
    , _tabId(cart.activeTab().id)
    , _typedBy(_operatorNow())
{
}

std::optional<qint64> TypedEntryGuard::_operatorNow() const
{
    if (!_auth || _auth->isLocked() || !_auth->currentUser())
        return std::nullopt;
    return _auth->currentUser()->id;
}

bool TypedEntryGuard::moved()
{
    if (_moved)
        return true;
    QWidget* modal = QApplication::activeModalWidget();
    if (_cart.activeTab().id == _tabId && _operatorNow() == _typedBy && (!modal || (_view && modal->isAncestorOf(_view))))
        return false;
    _moved = true;
    if (_view)
        FloatingNotice::show(_view, QStringLiteral("Saisie « %1 » abandonnée : le ticket a changé pendant la recherche. Saisissez-la à nouveau.").arg(_text),
                             FloatingNotice::Tone::warning);
    return true;
}
