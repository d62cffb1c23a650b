// The order panel's actions on one line of the check: a step of its quantity (a reduction of
// what the kitchen already has asks its reason and the voidItem right), its options (in the
// modifier sheet), its deletion or void, its comp and its discount.

#include "views/restaurant/widgets/restaurant_order_panel.h"

#include <QPointer>

#include "config/app_theme.h"
#include "providers/cart_provider.h"
#include "providers/settings_provider.h"
#include "views/restaurant/widgets/order_panel_style.h"
#include "views/restaurant/widgets/pos_modifier_sheet.h"
#include "views/restaurant/widgets/order_reason_prompt.h"
#include "views/widgets/cart_panel_support.h"
#include "views/widgets/discount_dialog.h"
#include "views/widgets/out_of_stock_dialog.h"

using namespace CartViews;

namespace {

constexpr double kTiny = 0.000001;
const QString kVoidItem = QStringLiteral("voidItem");
const QString kApplyDiscount = QStringLiteral("applyDiscount");

QColor rgb(QRgb value)
{
    return QColor::fromRgba(value);
}

QStringList compReasons()
{
    return {QStringLiteral("Geste commercial"), QStringLiteral("Erreur cuisine"), QStringLiteral("Client VIP / Fidélité"), QStringLiteral("Autre")};
}

} // namespace

// Every step after a dialog acts on the line the cashier decided on, found again in the cart:
// another station or a tablet may have changed the check meanwhile, and a line that went, moved
// to another check or changed its quantities stops the action without a word.

void RestaurantOrderPanel::_handleDecrementItem(int index)
{
    if (!_cart || index < 0 || index >= _cart->items().size())
        return;
    playClick(this);
    const CartItem line = _cart->items().at(index);
    const double next = line.quantity - 1;
    if (next <= kTiny) {
        _handleDeleteItem(index);
        return;
    }
    if (next < line.sentToKitchenQty - kTiny) {
        // The kitchen already has more than is left: a void notice goes to it for the difference.
        const CartProvider::LineRef chosen = _cart->lineRef(index);
        const QPointer<RestaurantOrderPanel> self(this);
        const QString label = line.product.label;
        const std::optional<QString> reason = promptOrderReason(this, voidReasons(), label + QStringLiteral(" a déjà été envoyé en cuisine."),
                                                                QStringLiteral("Motif de réduction (Cuisine)"));
        if (!reason || !self || !stillShown())
            return;
        if (!ask(this, QStringLiteral("RÉDUCTION APRÈS ENVOI CUISINE"),
                 QStringLiteral("Autorisation requise pour réduire ") + label + QStringLiteral(" déjà envoyé en cuisine."), kVoidItem)
            || !self || !stillShown())
            return;
        const int now = _cart->indexOfLine(chosen);
        if (now >= 0)
            _cart->reduceSentItemQtyWithKitchenAlert(now, operatorName(this), *reason, next);
        return;
    }
    _cart->setItemQuantity(index, next);
}

void RestaurantOrderPanel::_handleIncrementItem(int index)
{
    if (!_cart || index < 0 || index >= _cart->items().size())
        return;
    playClick(this);
    const CartItem line = _cart->items().at(index);
    const CartProvider::LineRef chosen = _cart->lineRef(index);
    const QPointer<RestaurantOrderPanel> self(this);
    if (!OutOfStockDialog::checkAndConfirm(this, line.product, 1.0) || !self || !stillShown())
        return;
    const int now = _cart->indexOfLine(chosen);
    if (now < 0)
        return;
    if (!_cart->setItemQuantity(now, _cart->items().at(now).quantity + 1)) {
        const QString error = _cart->lastErrorMessage().value_or(QString());
        if (!error.isEmpty())
            OrderPanelStyle::showTintedNotice(this, error, rgb(OrderPanelStyle::red), 4000);
    }
}

void RestaurantOrderPanel::_openItemOptions(int index)
{
    if (!_cart || index < 0 || index >= _cart->items().size())
        return;
    playClick(this);
    // Not waited for: the sheet finds its line again by id when it writes, and rewrites it
    // through the cart, whose change redraws the panel.
    const CartItem line = _cart->items().at(index);
    PosModifierSheet::open(this, line.product, index, line);
}

void RestaurantOrderPanel::_handleDeleteItem(int index)
{
    if (!_cart || index < 0 || index >= _cart->items().size())
        return;
    const CartItem line = _cart->items().at(index);
    const QString label = line.product.label;
    const CartProvider::LineRef chosen = _cart->lineRef(index);
    const QPointer<RestaurantOrderPanel> self(this);
    if (line.sentToKitchenQty > kTiny) {
        // The reason first: it goes on the supervisor's question.
        const std::optional<QString> reason =
            promptOrderReason(this, voidReasons(), label + QStringLiteral(" a déjà été envoyé en cuisine. Un bon d'annulation sera transmis au KDS."),
                              QStringLiteral("Motif d'annulation (Cuisine)"));
        if (!reason || !self || !stillShown() || _cart->indexOfLine(chosen) < 0)
            return;
        if (!ask(this, QStringLiteral("ANNULATION D'ARTICLE ENVOYÉ EN CUISINE"),
                 QStringLiteral("Supprimer ") + label + QStringLiteral(" (déjà envoyé en cuisine • Motif : ") + *reason + QStringLiteral(")."), kVoidItem)
            || !self || !stillShown())
            return;
        const int now = _cart->indexOfLine(chosen);
        if (now >= 0)
            _cart->voidItemWithKitchenAlert(now, operatorName(this), *reason);
        return;
    }
    if (!ask(this, QStringLiteral("SUPPRESSION D'ARTICLE"), QStringLiteral("Supprimer ") + label + QStringLiteral(" de la commande."), kVoidItem)
        || !self || !stillShown())
        return;
    const int now = _cart->indexOfLine(chosen);
    if (now >= 0)
        _cart->removeItem(now);
}

void RestaurantOrderPanel::_handleCompItem(int index)
{
    if (!_cart || index < 0 || index >= _cart->items().size())
        return;
    const CartItem line = _cart->items().at(index);
    const QString label = line.product.label;
    const CartProvider::LineRef chosen = _cart->lineRef(index);
    const QPointer<RestaurantOrderPanel> self(this);
    // The right first: a cashier without it does not pick a reason for nothing.
    if (!ask(this, QStringLiteral("ARTICLE OFFERT (GESTE COMMERCIAL)"),
             QStringLiteral("Autorisation requise pour offrir « ") + label + QStringLiteral(" » (")
                 + AppTheme::formatCurrency(line.unitPriceDiscountedTtc() * line.quantity) + QStringLiteral(")."),
             kApplyDiscount)
        || !self || !stillShown() || _cart->indexOfLine(chosen) < 0)
        return;
    const std::optional<QString> reason =
        promptOrderReason(this, compReasons(), QStringLiteral("Article : ") + label, QStringLiteral("Motif de l'offert"));
    if (!reason || !self || !stillShown())
        return;
    const int now = _cart->indexOfLine(chosen);
    if (now >= 0)
        _cart->markItemAsComp(now, operatorName(this), *reason);
}

void RestaurantOrderPanel::_showItemDiscountDialog(int index)
{
    if (!_cart || index < 0 || index >= _cart->items().size())
        return;
    if (!_settings->singleItemDiscountAllowed()) {
        OrderPanelStyle::showTintedNotice(this, QStringLiteral("Remise par ligne désactivée dans les paramètres."), rgb(OrderPanelStyle::amber), 2000);
        return;
    }
    const CartProvider::LineRef chosen = _cart->lineRef(index);
    const QPointer<RestaurantOrderPanel> self(this);
    if (!ask(this, QStringLiteral("REMISE SUR L'ARTICLE"), QStringLiteral("Autorisation requise pour appliquer ou modifier une remise sur un article."),
             kApplyDiscount)
        || !self || !stillShown())
        return;
    const int now = _cart->indexOfLine(chosen);
    if (now < 0)
        return;
    // The request finds its line again by its id when the discount is applied or removed.
    DiscountDialog::show(this, DiscountDialog::lineRequest(*_cart, now));
}
