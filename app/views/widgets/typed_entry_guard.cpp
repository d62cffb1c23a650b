/*
 * Waits for a product lookup on a nested event loop and tells whether its answer still fits what
 * was in front when the code was typed. The constructor records the ticket and operator; while
 * lookUpTypedCode() keeps _waiting set, the cart's signal and the window's event filter note
 * changes in _movedMeanwhile. Asked after the lookup, moved() adds a comparison with the present
 * state.
 */
#include "views/widgets/typed_entry_guard.h"

#include <QApplication>
#include <QEvent>
#include <QEventLoop>
#include <QFutureWatcher>
#include <QScopeGuard>
#include <QtDebug>

#include "core/utils/exception_text.h"
#include "providers/auth_provider.h"
#include "providers/cart_provider.h"
#include "providers/catalog_provider.h"
#include "views/widgets/product_grid_notice.h"

// _operatorNow() reads _auth, so _auth must stay declared before _typedBy.
TypedEntryGuard::TypedEntryGuard(QWidget* view, CartProvider& cart, const QString& text)
    : _view(view)
    , _cart(cart)
    , _auth(AuthProvider::of(view))
    , _text(text)
    , _ticket(cart.activeTab())
    , _typedBy(_operatorNow())
    , _window(view ? view->window() : nullptr)
{
    // A single ticket keeps its id once paid, emptied or parked: its end is seen as it happens.
    connect(&cart, &CartProvider::changed, this, &TypedEntryGuard::_followTicket);
    if (_window)
        _window->installEventFilter(this);
}

TypedEntryGuard::~TypedEntryGuard()
{
    if (_window)
        _window->removeEventFilter(this);
}

void TypedEntryGuard::_followTicket()
{
    if (!_ticket.stillOn(_cart.activeTab()) && _waiting)
        _movedMeanwhile = true;
}

bool TypedEntryGuard::eventFilter(QObject* watched, QEvent* event)
{
    // A dialog opened over the screen during the wait, whether or not it is still open.
    if (_waiting && watched == _window && event->type() == QEvent::WindowBlocked)
        _movedMeanwhile = true;
    return QObject::eventFilter(watched, event);
}

// A locked till gives nullopt like no user at all: an entry typed by user 7 counts as moved if
// asked about while locked.
std::optional<qint64> TypedEntryGuard::_operatorNow() const
{
    if (!_auth || _auth->isLocked() || !_auth->currentUser())
        return std::nullopt;
    return _auth->currentUser()->id;
}

// The answer latches: once true it stays true, even if the ticket comes back. A modal dialog is
// accepted only when the view sits inside it.
bool TypedEntryGuard::moved()
{
    if (_moved)
        return true;
    QWidget* modal = QApplication::activeModalWidget();
    if (!_movedMeanwhile && _ticket.isTab(_cart.activeTab()) && _operatorNow() == _typedBy && (!modal || (_view && modal->isAncestorOf(_view))))
        return false;
    _moved = true;
    if (_view)
        FloatingNotice::show(_view, QStringLiteral("Saisie « %1 » abandonnée : le ticket a changé pendant la recherche. Saisissez-la à nouveau.").arg(_text),
                             FloatingNotice::Tone::warning);
    return true;
}

std::optional<Product> lookUpTypedCode(CatalogProvider& catalog, const QString& code, const char* owner, TypedEntryGuard* entry)
{
    if (entry)
        entry->_waiting = true;
    // Clears the flag on every way out, exceptions included; `entry` must therefore outlive the
    // wait.
    const auto waited = qScopeGuard([entry] {
        if (entry)
            entry->_waiting = false;
    });
    try {
        QFuture<std::optional<Product>> future = catalog.findByBarcodeOrRef(code);
        if (!future.isFinished()) {
            QFutureWatcher<std::optional<Product>> watcher;
            QEventLoop loop;
            // Connected before setFuture() so that the end of the lookup cannot be missed.
            QObject::connect(&watcher, &QFutureWatcher<std::optional<Product>>::finished, &loop, &QEventLoop::quit);
            watcher.setFuture(future);
            if (!future.isFinished())
                loop.exec();
        }
        // result() rethrows what the lookup threw, so a failure reaches the caller as nullopt,
        // just like an unknown code.
        return future.result();
    } catch (const std::exception& error) {
        qWarning().noquote() << QStringLiteral("[%1] Lookup failed:").arg(QLatin1String(owner)) << exceptionText(error);
        return std::nullopt;
    }
}
