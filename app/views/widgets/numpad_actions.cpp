// The numeric pad's actions on the selected line: apply the entry, presets, steps, reset, delete.

#include "views/widgets/numpad.h"

#include <algorithm>
#include <cmath>

#include <QPointer>

#include "config/app_theme.h"
#include "providers/cart_provider.h"
#include "providers/settings_provider.h"
#include "utils/figure_limits.h"
#include "utils/rounding.h"
#include "views/widgets/cart_panel_support.h"
#include "views/widgets/item_details_dialog.h"
#include "views/widgets/out_of_stock_dialog.h"

using namespace CartViews;

namespace {

// Quantities are doubles, so they are compared with this tolerance: with 2 sent to the kitchen, a
// typed 1.9999999 is no reduction, and a rest of 0.0000005 counts as nothing left.
constexpr double kTiny = 0.000001;
const QString kVoidItem = QStringLiteral("voidItem");

} // namespace

// A figure the ticket would refuse is said before any supervisor is asked for it, and stays
// typed: refused after the question, it went with nothing said and the entry cleared.
bool Numpad::refusedFigure(const std::optional<QString>& refusal)
{
    // False means the figure is accepted and the caller goes on; true means the notice is already
    // on screen and the caller only has to leave.
    if (!refusal)
        return false;
    playError(this);
    showNotice(this, *refusal, NoticeTone::error);
    return true;
}

// Sends a figure to the handler of the current mode. The explicit value, when given, takes the
// place of the typed entry. The checks on line and number here are what the three handlers rely
// on: they index the cart without testing again.
void Numpad::applyToCart(const std::optional<QString>& explicitValue)
{
    if (!_cart)
        return;
    const int index = _cart->selectedItemIndex();
    if (!lineInRange(index)) {
        showNotice(this, QStringLiteral("Veuillez sélectionner un article dans le ticket."), NoticeTone::warning);
        return;
    }
    bool ok = false;
    const double value = explicitValue.value_or(_entry).toDouble(&ok);
    if (!ok || !std::isfinite(value) || value < 0)
        return;
    switch (_targetMode) {
    case NumpadTargetMode::discount:
        applyDiscount(index, value);
        break;
    case NumpadTargetMode::price:
        applyPrice(index, value);
        break;
    case NumpadTargetMode::quantity:
        applyQuantity(index, value);
        break;
    }
}

// Up to two questions stand before the change: the right to discount, then the right to go over
// the manager's threshold. A zero is a removal and leaves through the reset, before the setting is
// read, so a discount can still be taken off when line discounts are disabled.
void Numpad::applyDiscount(int index, double value)
{
    if (value <= 0) {
        handleResetItemDiscount();
        return;
    }
    if (!_settings->singleItemDiscountAllowed()) {
        showNotice(this, QStringLiteral("Remise par ligne désactivée dans les paramètres"), NoticeTone::warning);
        return;
    }
    // Only an amount is held against the money limit; a percentage has no refusal here.
    if (refusedFigure(_discountType == DiscountType::amount ? FigureLimits::amountRefusal(value) : std::nullopt))
        return;
    // The line is copied and its reference taken before any question, because the cart can change
    // while a dialog is open and the index may then mean another line. The QPointer turns null if
    // the pad is destroyed meanwhile, so it is tested before any member is touched.
    const CartItem line = _cart->items().at(index);
    const CartProvider::LineRef chosen = _cart->lineRef(index);
    const QPointer<Numpad> self(this);
    if (!ask(this, QStringLiteral("APPLICATION DE REMISE"), QStringLiteral("Autorisation requise pour appliquer une remise sur %1.").arg(line.product.label),
             QStringLiteral("applyDiscount"))
        || !self || !stillShown())
        return;
    const DiscountType type = _discountType;
    // The threshold is a percentage, so an amount is converted first: 5 off a unit price of 20
    // gives 25, which exceeds a threshold of 20. With a unit price of 0 the equivalent stays 0.
    // The comparison is strict: exactly 20 asks nothing more.
    double equivalent = 0;
    if (type == DiscountType::percentage)
        equivalent = std::clamp(value, 0.0, 100.0);
    else if (line.unitPriceTtc > 0)
        // An amount comes off each unit, so the unit price is its base.
        equivalent = std::clamp(value / line.unitPriceTtc * 100.0, 0.0, 100.0);
    if (_settings->managerPinRequiredOnDiscount() && equivalent > _settings->managerDiscountThreshold()) {
        const QString shown = type == DiscountType::percentage ? Rounding::fixedText(value, 0) + u'%' : AppTheme::formatCurrency(value);
        if (!ask(this, QStringLiteral("REMISE EXCEPTIONNELLE (%1)").arg(shown),
                 QStringLiteral("La remise dépasse le plafond autorisé de %1%.").arg(Rounding::fixedText(_settings->managerDiscountThreshold(), 0)),
                 QStringLiteral("exceedDiscountThreshold"))
            || !self || !stillShown())
            return;
    }
    // Looked up once, after the last question, so that the index is fresh when the cart is
    // changed.
    index = lineAfterDialog(this, *_cart, chosen);
    if (index < 0)
        return;
    _cart->setItemDiscount(index, type, value);
    if (self && stillShown()) {
        _entry.clear();
        refresh();
    }
}

// The order is setting, figure limit, permission, then change, so nobody is asked to authorise a
// price that would be turned down anyway. Each early return leaves the entry typed.
void Numpad::applyPrice(int index, double value)
{
    if (!_settings->allowCustomPrice()) {
        showNotice(this, QStringLiteral("La modification manuelle des prix est désactivée dans les paramètres."), NoticeTone::warning);
        return;
    }
    if (refusedFigure(FigureLimits::amountRefusal(value)))
        return;
    // The copy supplies the name for the question; the reference finds the line again afterwards,
    // wherever it then stands.
    const CartItem line = _cart->items().at(index);
    const CartProvider::LineRef chosen = _cart->lineRef(index);
    const QPointer<Numpad> self(this);
    if (!ask(this, QStringLiteral("MODIFICATION DU PRIX"),
             QStringLiteral("Modifier le prix de %1 à %2.").arg(line.product.label, AppTheme::formatCurrency(value)), QStringLiteral("changePrice"))
        || !self || !stillShown())
        return;
    index = lineAfterDialog(this, *_cart, chosen);
    if (index < 0)
        return;
    _cart->setItemPrice(index, value);
    _entry.clear();
    refresh();
}

// The value is the new total of the line, not a step. It takes one of three ways: below what the
// kitchen already has, any other positive quantity, or zero, which removes the line.
void Numpad::applyQuantity(int index, double value)
{
    const CartItem line = _cart->items().at(index);
    const CartProvider::LineRef chosen = _cart->lineRef(index);
    const QPointer<Numpad> self(this);
    // The line once a dialog is over: none (and said so) when it changed meanwhile.
    const auto stillChosen = [&] { return (index = lineAfterDialog(this, *_cart, chosen)) >= 0; };
    // With 3 sent, typing 2 or 0 comes this way, while 3 or 4 goes on to the ordinary change. In
    // the conditions below stillChosen stands last: it uses the pad and the cart, so self must
    // have been tested first, and it writes the fresh index that the cart call then takes.
    const double sent = line.sentToKitchenQty;
    if (_settings->isHospitalityMode() && sent > kTiny && value < sent - kTiny) {
        if (!ask(this, value > kTiny ? QStringLiteral("RÉDUCTION APRÈS ENVOI CUISINE") : QStringLiteral("ANNULATION D'ARTICLE ENVOYÉ EN CUISINE"),
                 QStringLiteral("Autorisation requise pour réduire %1 déjà envoyé en cuisine.").arg(line.product.label), kVoidItem)
            || !self || !stillShown() || !stillChosen())
            return;
        // The cart receives the quantity that remains, not the difference, with a tiny rest turned
        // into an exact zero.
        _cart->reduceSentItemQtyWithKitchenAlert(index, operatorName(this), QStringLiteral("Modification quantité via pavé numérique"),
                                                 value <= kTiny ? 0.0 : value);
    } else if (value > 0) {
        // Only a rise is checked against the stock. The index is passed so that this line's
        // present quantity is left out: going from 2 to 5 asks for 5 beside the other lines, not
        // for 5 on top of 2.
        if (value > line.quantity) {
            if (!OutOfStockDialog::checkAndConfirm(this, line.product, value, index) || !self || !stillShown() || !stillChosen())
                return;
        }
        // The cart can still refuse after the stock question. Its own message is preferred, the
        // fixed text is the fallback, and the entry stays typed for a correction.
        if (!_cart->setItemQuantity(index, value)) {
            if (self && stillShown())
                showNotice(this, _cart->lastErrorMessage().value_or(QStringLiteral("Stock insuffisant — Stock négatif interdit")), NoticeTone::error);
            return;
        }
    } else {
        // Only zero arrives here, as applyToCart turns negative values away. Emptying a line is a
        // deletion and needs the same permission as the delete key.
        if (!ask(this, QStringLiteral("SUPPRESSION D'ARTICLE"), QStringLiteral("Supprimer %1 du ticket.").arg(line.product.label), kVoidItem)
            || !self || !stillShown() || !stillChosen())
            return;
        _cart->setItemQuantity(index, 0);
    }
    if (self && stillShown()) {
        _entry.clear();
        refresh();
    }
}

// The preset is put in the entry before it is applied, so the display shows it during any question
// and it stays there if the change is refused.
void Numpad::applyPresetImmediately(const QString& text)
{
    playClick(this);
    _entry = text;
    refresh();
    applyToCart(text);
}

// The stock check gets 1 and no excluded index, so the units already on this line count: a line of
// 3 is checked as 3 in the cart plus 1 more. The typed entry is not touched.
void Numpad::handleIncrementSelected()
{
    if (!_cart)
        return;
    const int index = _cart->selectedItemIndex();
    if (!lineInRange(index))
        return;
    const CartProvider::LineRef chosen = _cart->lineRef(index);
    const QPointer<Numpad> self(this);
    if (!OutOfStockDialog::checkAndConfirm(this, _cart->items().at(index).product, 1.0) || !self || !stillShown())
        return;
    const int now = lineAfterDialog(this, *_cart, chosen);
    if (now >= 0)
        _cart->incrementQuantity(now);
}

// Takes one unit off. With 5 on the line and 3 sent, the next quantity 4 is a free step; with 3
// and 3 sent, the 2 needs permission and alerts the kitchen; from 1, the line is removed with
// permission.
void Numpad::handleDecrementSelected()
{
    if (!_cart)
        return;
    int index = _cart->selectedItemIndex();
    if (!lineInRange(index))
        return;
    const CartItem line = _cart->items().at(index);
    const CartProvider::LineRef chosen = _cart->lineRef(index);
    const double next = line.quantity - 1;
    const double sent = line.sentToKitchenQty;
    const bool hospitality = _settings->isHospitalityMode();
    playClick(this);
    const QPointer<Numpad> self(this);
    const auto stillChosen = [&] { return (index = lineAfterDialog(this, *_cart, chosen)) >= 0; };
    if (hospitality && sent > kTiny && next < sent - kTiny) {
        if (!ask(this, next > kTiny ? QStringLiteral("RÉDUCTION APRÈS ENVOI CUISINE") : QStringLiteral("ANNULATION D'ARTICLE ENVOYÉ EN CUISINE"),
                 QStringLiteral("Autorisation requise pour réduire ou annuler %1 déjà envoyé en cuisine.").arg(line.product.label), kVoidItem)
            || !self || !stillShown() || !stillChosen())
            return;
        // A fractional line can step below zero, 0.5 giving -0.5, so anything at or under the
        // tolerance is sent as zero.
        _cart->reduceSentItemQtyWithKitchenAlert(index, operatorName(this), QStringLiteral("Réduction via pavé numérique"), next <= kTiny ? 0.0 : next);
        return;
    }
    // No question was asked on this way, so the index read at the start is used as it is.
    if (next > kTiny) {
        _cart->decrementQuantity(index);
        return;
    }
    // The last unit goes only with the voidItem permission, in every mode and on every path.
    const QString message = hospitality ? QStringLiteral("Supprimer %1 de la commande.").arg(line.product.label)
                                        : QStringLiteral("Supprimer %1 du ticket.").arg(line.product.label);
    if (!ask(this, QStringLiteral("SUPPRESSION D'ARTICLE"), message, kVoidItem) || !self || !stillShown() || !stillChosen())
        return;
    _cart->removeItem(index);
}

// Serves both its own key and a zero typed in discount mode. It asks for the same permission as
// giving a discount.
void Numpad::handleResetItemDiscount()
{
    if (!_cart)
        return;
    const int index = _cart->selectedItemIndex();
    if (!lineInRange(index))
        return;
    // The name is copied now because the final notice needs it after the question and the change.
    const QString label = _cart->items().at(index).product.label;
    const CartProvider::LineRef chosen = _cart->lineRef(index);
    const QPointer<Numpad> self(this);
    if (!ask(this, QStringLiteral("SUPPRESSION DE REMISE"),
             QStringLiteral("Autorisation requise pour supprimer ou réinitialiser la remise sur %1.").arg(label), QStringLiteral("applyDiscount"))
        || !self || !stillShown())
        return;
    const int now = lineAfterDialog(this, *_cart, chosen);
    if (now < 0)
        return;
    _cart->removeItemDiscount(now);
    playDelete(this);
    _entry.clear();
    refresh();
    showNotice(this, QStringLiteral("Remise retirée sur %1").arg(label), NoticeTone::neutral);
}

// Removes the whole line, whatever the pad's mode or entry.
void Numpad::handleDeleteSelected()
{
    if (!_cart)
        return;
    int index = _cart->selectedItemIndex();
    if (!lineInRange(index))
        return;
    const CartItem line = _cart->items().at(index);
    const CartProvider::LineRef chosen = _cart->lineRef(index);
    // Decided before the question, so the title the supervisor reads and the way the line is
    // removed agree.
    const bool sent = _settings->isHospitalityMode() && line.sentToKitchenQty > kTiny;
    const QPointer<Numpad> self(this);
    if (!ask(this, sent ? QStringLiteral("ANNULATION D'ARTICLE ENVOYÉ EN CUISINE") : QStringLiteral("SUPPRESSION D'ARTICLE"),
             QStringLiteral("Supprimer %1 du ticket.").arg(line.product.label), kVoidItem)
        || !self || !stillShown())
        return;
    index = lineAfterDialog(this, *_cart, chosen);
    if (index < 0)
        return;
    // A line the kitchen already has must be voided with an alert, so that its cancellation is
    // announced there; other lines just leave the ticket.
    if (sent)
        _cart->voidItemWithKitchenAlert(index, operatorName(this), QStringLiteral("Suppression via pavé numérique"));
    else
        _cart->removeItem(index);
}

// Without a selected line nothing happens and nothing is said, unlike applyToCart.
void Numpad::openLineDetails()
{
    if (!_cart)
        return;
    const int index = _cart->selectedItemIndex();
    if (lineInRange(index))
        ItemDetailsDialog::openForLine(this, index);
}
