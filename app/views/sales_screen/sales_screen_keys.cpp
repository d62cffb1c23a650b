// The keyboard shortcuts of the sales screen: function keys for the main actions, and +, -
// and Delete for the selected ticket line.

#include "views/sales_screen/sales_screen.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

#include "config/root_holders.h"
#include "core/services/sound_service.h"
#include "core/services/window_service.h"
#include "providers/auth_provider.h"
#include "providers/cart_provider.h"
#include "providers/settings_provider.h"
#include "utils/log.h"
#include "views/auth/supervisor_auth_dialog.h"
#include "views/sales_screen/sales_message_bar.h"
#include "views/sales_screen/sales_screen_openers.h"
#include "views/widgets/cart_panel_support.h"
#include "views/widgets/numpad.h"
#include "views/widgets/out_of_stock_dialog.h"
#include "views/widgets/product_grid.h"
#include "views/widgets/quillon_drawer.h"

namespace {

// Quantities are floating-point numbers, so "nothing left" and "nothing sent" are tested against
// this margin and not against an exact zero.
constexpr double kEpsilon = 0.000001;
// Longer than a scanner's gap between two keys, shorter than a person's.
constexpr int kLineKeyHoldMs = 60;

} // namespace

// True when the screen is visible with no modal dialog, popup or open drawer over it. It is asked
// when a key arrives and again just before a delayed action runs, because something may have
// opened in between.
bool SalesScreen::_isTopmostRoute() const
{
    return isVisible() && QApplication::activeModalWidget() == nullptr && QApplication::activePopupWidget() == nullptr
           && (!_drawer || !_drawer->isVisible());
}

// Climbs from the focused widget to its parents, because the focus often sits on an inner part of
// a field. The first field met decides: a read-only one answers false, so the line keys still work
// while it has the focus.
bool SalesScreen::_isEditableTextFocused()
{
    for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget()) {
        if (auto* line = qobject_cast<QLineEdit*>(w))
            return !line->isReadOnly();
        if (auto* text = qobject_cast<QTextEdit*>(w))
            return !text->isReadOnly();
        if (auto* plain = qobject_cast<QPlainTextEdit*>(w))
            return !plain->isReadOnly();
        if (auto* combo = qobject_cast<QComboBox*>(w); combo && combo->isEditable())
            return true;
        if (auto* spin = qobject_cast<QAbstractSpinBox*>(w))
            return !spin->isReadOnly();
    }
    return false;
}

// Climbs through the parents as well, since the focus is usually on a button inside the pad.
bool SalesScreen::_isNumpadFocused()
{
    for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget())
        if (qobject_cast<Numpad*>(w))
            return true;
    return false;
}

// Returns true when the key has been used here and false to let it go on to the focused widget.
// Function keys are settled first in the switch; what remains is timed to tell scanner bursts from
// typing, then tried as a line key. Auto-repeat is ignored, so holding a key down acts once.
bool SalesScreen::_handleKeyEvent(QKeyEvent* event)
{
    if (event->isAutoRepeat() || !_isTopmostRoute())
        return false;
    RootHolders* h = holders();
    if (!h)
        return false;
    // Any key while a line key waits shows that it began a scanner's burst.
    _lineKeyHold.stop();
    CartProvider& cart = h->cart();
    const SettingsProvider& settings = h->settings();
    AuthProvider* auth = AuthProvider::of(this);
    const bool editable = _isEditableTextFocused();
    // The Meta modifier counts as Control too, and only F11 looks at it.
    const bool control = event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier);
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    const bool hasLines = !cart.activeTab().items.isEmpty();
    // The floor plan hides the ticket left active: no line key changes what the cashier cannot
    // see (the payment, which shows the ticket, still opens from there).
    const bool ticketShown = _workspace != Workspace::floorPlan;
    QPointer<SalesScreen> self(this);
    // Actions that open dialogs run after the key has been handled, so that the key event is
    // finished before a nested event loop starts. Keys that reached a busy till together are
    // handled together: the first one's dialog is on screen when the next action comes, which
    // then stays away from it as its key would have.
    auto later = [this, self](auto action) {
        // A zero delay runs the action on the next turn of the event loop. With F3 and F8 pressed
        // together on a busy till, the parked tickets open first; F8's action then finds a dialog
        // on top and is dropped.
        QTimer::singleShot(0, this, [self, action] {
            if (self && self->_isTopmostRoute())
                action();
        });
        return true;
    };

    switch (event->key()) {
    case Qt::Key_F1:
        return later([this] { _showKeyboardShortcuts(); });
    case Qt::Key_F12:
    case Qt::Key_F10:
        if (hasLines)
            return later([this] { _triggerCheckout(); });
        return false;
    // Two uses: the details of the selected ticket line if there is one, else the shift dialog.
    case Qt::Key_F4: {
        const int selected = cart.selectedItemIndex();
        if (selected >= 0 && selected < cart.items().size()) {
            return later([this, selected] {
                const SalesScreenOpeners& openers = SalesScreenOpeners::current();
                if (openers.itemDetails)
                    openers.itemDetails(this, selected);
                else
                    reportUnavailable("item details");
            });
        }
        return later([this] { _openShiftDialog(); });
    }
    case Qt::Key_F2:
        // Parking takes a table's check off its table: only the ticket in sight is parked.
        if (hasLines && ticketShown)
            return later([this] { _parkTicket(); });
        // Reached when the ticket is empty or hidden by the floor plan: the key then goes to the
        // article search and parks nothing.
        ProductGrid::requestSearchFocus();
        return true;
    case Qt::Key_F3:
        return later([this] { _showParkedOrdersDialog(); });
    case Qt::Key_F5:
        return later([this] { _reprintLastReceipt(); });
    case Qt::Key_F8:
        return later([this] { _openRefundDialog(); });
    // The hospitality layout comes before auto parts; in other trades the key is left unused and
    // passed on.
    case Qt::Key_F6:
        if (_isHospitalityLayout())
            return later([this] { _handleF6(); });
        if (settings.isAutoPartsMode()) {
            return later([this] {
                const SalesScreenOpeners& openers = SalesScreenOpeners::current();
                if (openers.autoPartsLookup)
                    openers.autoPartsLookup(this);
                else
                    reportUnavailable("auto parts lookup");
            });
        }
        return false;
    case Qt::Key_F9:
        return later([this] { _openCashDrawerAction(); });
    // Toggles the layout, or full screen with Control. The key is swallowed even when the operator
    // lacks the right, so it has no other effect.
    case Qt::Key_F11:
        if (auth && auth->canAccessAdminTools()) {
            if (control)
                WindowService::instance().toggleFullScreen();
            else
                _toggleLayoutMode();
        }
        return true;
    default:
        break;
    }

    // A "-" or "+" right after another character is part of a scanned code ("TK-...", or an
    // AZERTY burst, whose digits are mostly marks: "&", "'", "("), not a line key: the scanner
    // types the whole burst within a few milliseconds.
    const QString text = event->text();
    const int key = event->key();
    // The event's own time is preferred because keys that waited in the queue of a busy till still
    // carry the moment they were typed. The screen's clock stands in when an event has no
    // timestamp.
    const qint64 now = event->timestamp() > 0 ? qint64(event->timestamp()) : _keyClock.elapsed();
    // The gap is measured from the previous character, not from the start of the burst. A "-" 8 ms
    // after a "K" belongs to a code; one 200 ms after it is a line key.
    const bool afterScannedChar = _lastCodeCharMs && now - *_lastCodeCharMs < 40;
    // Recorded before the tests below, so characters typed into a field count as well. A key
    // without a printable character, such as the Shift a scanner sends between two letters, clears
    // the memory only once the 40 ms have passed, so it does not cut a burst in two.
    if (!text.isEmpty() && text.at(0).isPrint() && !text.at(0).isSpace())
        _lastCodeCharMs = now;
    else if (!afterScannedChar)
        _lastCodeCharMs.reset();
    // Returning false here leaves the key to the text field, or to nobody when no ticket line is
    // in sight to act on.
    if (editable || !hasLines || !ticketShown)
        return false;
    // On keyboards where "+" is Shift and "=", the key may be reported as "=", hence the third
    // test.
    const bool plus = key == Qt::Key_Plus || text == u"+" || (key == Qt::Key_Equal && shift);
    const bool minus = key == Qt::Key_Minus || text == u"-";
    const bool remove = key == Qt::Key_Delete || key == Qt::Key_Backspace;
    // The burst test covers plus and minus only; Delete and Backspace are not characters of a
    // code.
    if ((!plus && !minus && !remove) || ((plus || minus) && afterScannedChar))
        return false;
    // A focused key pad takes its figures from the keyboard: its Backspace takes back a digit,
    // never a ticket line.
    if (key == Qt::Key_Backspace && _isNumpadFocused())
        return false;
    // May also change the selection: with no line selected, the last one becomes selected.
    const int index = _resolveKeyboardTargetCartIndex(cart);
    if (index >= 0) {
        // Waits 60 ms before acting. A "-" followed 5 ms later by a "1" is cancelled by the stop
        // at the top of this method; a "-" on its own takes one unit off when the time is up.
        const auto held = [this](auto action) {
            // The timer is shared by both line keys, so the action of the previous key is unhooked
            // first; otherwise it would run again along with the new one.
            _lineKeyHold.disconnect();
            connect(&_lineKeyHold, &QTimer::timeout, this, [this, action] {
                if (_isTopmostRoute())
                    action();
            });
            _lineKeyHold.start(kLineKeyHoldMs);
        };
        if (plus)
            held([this, index] {
                if (holders())
                    _handleKeyboardIncrementItem(holders()->cart(), index);
            });
        else if (minus)
            held([this, index] {
                if (holders())
                    _handleKeyboardDecrementItem(holders()->cart(), index);
            });
        else
            later([this, index] {
                if (holders())
                    _handleKeyboardRemoveItem(holders()->cart(), index);
            });
    }
    return true;
}

// The selected line if it still exists, else the last one: with 3 lines and none selected it
// selects and returns 2, so the cashier sees which line the key acts on. Gives -1 on an empty
// ticket.
int SalesScreen::_resolveKeyboardTargetCartIndex(CartProvider& cart)
{
    const QList<CartItem> items = cart.items();
    if (items.isEmpty())
        return -1;
    const int selected = cart.selectedItemIndex();
    if (selected >= 0 && selected < items.size())
        return selected;
    cart.selectItem(int(items.size()) - 1);
    return int(items.size()) - 1;
}

void SalesScreen::_sayLineChangedMeanwhile()
{
    showBar(CartViews::lineChangedMeanwhileText(), AppTheme::Outcome::warning, 420);
}

void SalesScreen::_handleKeyboardRemoveItem(CartProvider& cart, int index)
{
    if (index < 0 || index >= cart.items().size())
        return;
    const CartItem line = cart.items().at(index);
    // The index is good only until the permission dialog opens; this reference finds the same line
    // afterwards, wherever it has moved.
    const CartProvider::LineRef chosen = cart.lineRef(index);
    const bool hospitality = holders()->settings().isHospitalityMode();
    // Only hospitality trades treat a line as sent. It changes the title of the question and the
    // way the line is taken off.
    const bool sent = hospitality && line.sentToKitchenQty > kEpsilon;
    QPointer<SalesScreen> self(this);
    const std::optional<PosUser> who = SupervisorAuthDialog::ensurePermission(this,
        sent ? QStringLiteral("ANNULATION D'ARTICLE ENVOYÉ EN CUISINE") : QStringLiteral("SUPPRESSION D'ARTICLE"),
        QStringLiteral("Supprimer ") + line.product.label + QStringLiteral(" du ticket."), QStringLiteral("voidItem"));
    if (!who || !self)
        return;
    index = cart.indexOfLine(chosen);
    if (index < 0) {
        _sayLineChangedMeanwhile();
        return;
    }
    SoundService::instance().playDelete();
    // A sent line is reduced to 0 through the call that alerts the kitchen and carries the name of
    // whoever authorised it; an unsent one is just removed.
    if (sent)
        cart.reduceSentItemQtyWithKitchenAlert(index, who->name, QStringLiteral("Suppression article via clavier (Suppr)"), 0);
    else
        cart.removeItem(index);
}

// Takes one unit off, by one of three ways: a plain decrement, the removal of the line, or an
// authorised reduction when the kitchen already has the units concerned.
void SalesScreen::_handleKeyboardDecrementItem(CartProvider& cart, int index)
{
    if (index < 0 || index >= cart.items().size())
        return;
    const CartItem line = cart.items().at(index);
    const double next = line.quantity - 1;
    const bool hospitality = holders()->settings().isHospitalityMode();
    // Units not yet sent may go freely. With 5 ordered and 3 sent, 4 are left, still at least 3,
    // so it is a plain decrement. With 3 ordered and 3 sent, 2 would be left, and the voidItem
    // right is asked for below.
    if (!hospitality || line.sentToKitchenQty <= kEpsilon || next >= line.sentToKitchenQty - kEpsilon) {
        // With a quantity of 1, or a weight of 0.5, nothing would be left, so the key becomes a
        // removal and asks for its right.
        if (next > kEpsilon) {
            SoundService::instance().playClick();
            cart.decrementQuantity(index);
        } else {
            _handleKeyboardRemoveItem(cart, index);
        }
        return;
    }
    const CartProvider::LineRef chosen = cart.lineRef(index);
    QPointer<SalesScreen> self(this);
    const std::optional<PosUser> who = SupervisorAuthDialog::ensurePermission(this,
        next > kEpsilon ? QStringLiteral("RÉDUCTION APRÈS ENVOI CUISINE") : QStringLiteral("ANNULATION D'ARTICLE ENVOYÉ EN CUISINE"),
        QStringLiteral("Autorisation requise pour réduire ") + line.product.label + QStringLiteral(" déjà envoyé en cuisine."),
        QStringLiteral("voidItem"));
    if (!who || !self)
        return;
    index = cart.indexOfLine(chosen);
    if (index < 0) {
        _sayLineChangedMeanwhile();
        return;
    }
    // The void log names the operator whose PIN allowed the reduction.
    cart.reduceSentItemQtyWithKitchenAlert(index, who->name, QStringLiteral("Modification quantité via clavier (-)"),
                                           next > kEpsilon ? next : 0);
}

// Unlike the minus key, it asks the stock question for one more unit before touching the cart,
// then finds the line again because that question may open a dialog.
void SalesScreen::_handleKeyboardIncrementItem(CartProvider& cart, int index)
{
    if (index < 0 || index >= cart.items().size())
        return;
    const CartItem line = cart.items().at(index);
    const CartProvider::LineRef chosen = cart.lineRef(index);
    QPointer<SalesScreen> self(this);
    if (!OutOfStockDialog::checkAndConfirm(this, line.product, 1) || !self)
        return;
    index = cart.indexOfLine(chosen);
    if (index < 0) {
        _sayLineChangedMeanwhile();
        return;
    }
    SoundService::instance().playClick();
    if (!cart.incrementQuantity(index)) {
        // Called with an empty fallback, so the bar appears only when the cart gives a reason for
        // its refusal.
        const QString message = _cartRefusal(QString());
        if (!message.isEmpty()) {
            hideBar();
            showBar(message, AppTheme::Outcome::refusal, 380);
        }
    }
}

// Where the trade has a floor plan, the key goes round a cycle: from the plan to the ticket, then
// sends what is unsent, then returns to the plan. With 2 unsent articles it dispatches; pressed
// again once the count is 0, it shows the plan.
void SalesScreen::_handleF6()
{
    RootHolders* h = holders();
    if (!h)
        return;
    CartProvider& cart = h->cart();
    const SalesScreenOpeners& openers = SalesScreenOpeners::current();
    auto dispatch = [this, &openers] {
        if (openers.dispatchToKitchen)
            openers.dispatchToKitchen(this);
        else
            reportUnavailable("kitchen dispatch");
    };
    if (h->settings().hasFloorPlanWorkspace()) {
        if (_showFloorPlan)
            setShowFloorPlan(false);
        else if (cart.unsentKitchenCount() == 0)
            setShowFloorPlan(true);
        else
            dispatch();
        return;
    }
    // Without a floor plan the key has just one use, and an empty ticket has nothing to send.
    if (!cart.activeTab().items.isEmpty())
        dispatch();
}

void SalesScreen::_parkTicket()
{
    QPointer<SalesScreen> self(this);
    // The supervisor allows parking the ticket in sight; the active one can change under the
    // question (a tablet's merge, a check paid elsewhere), and parking frees its table.
    const QString ticket = holders() ? holders()->cart().activeTab().id : QString();
    const std::optional<PosUser> who = SupervisorAuthDialog::ensurePermission(this, QStringLiteral("METTRE EN ATTENTE"),
        QStringLiteral("Autorisation requise pour mettre un ticket en attente."), QStringLiteral("parkOrder"));
    if (!who || !self || !holders())
        return;
    // Compared by id: if another ticket became active while the supervisor typed the PIN, that one
    // was not what was authorised, so nothing is parked.
    if (holders()->cart().activeTab().id != ticket) {
        _sayLineChangedMeanwhile();
        return;
    }
    // Parking can throw; the error is logged and shown to the cashier, since a silent failure
    // would look like a ticket put aside.
    try {
        holders()->cart().parkCurrentOrder(QStringLiteral("Ticket rapide"));
    } catch (const std::exception& error) {
        kWarning("SalesScreen") << "park error:" << error.what();
        showBar(QStringLiteral("Mise en attente impossible : ") + QString::fromUtf8(error.what()), AppTheme::Outcome::refusal, 400);
    }
}
