/*
 * Edits the lines of the active ticket and works out its totals. A typical edit checks the
 * position and the figure, changes the line, then ends in a common tail that refreshes the
 * customer display, syncs the bound table, saves the tab and notifies the screens. Totals are
 * taken from a line index while it still describes the tab, and from the lines themselves
 * otherwise. Edits to a single line's quantity, price or discount therefore fetch that index
 * first, release it before writing and report the changed line afterwards. Choosing a customer can
 * also reprice the lines, and the last methods deal with serial numbers.
 */
#include "cart_provider.h"

#include <algorithm>
#include <cmath>

#include <QSet>

#include "providers/combo_selection_result.h"
#include "providers/ticket_vat.h"
#include "utils/figure_limits.h"
#include "utils/log.h"
#include "utils/money.h"
#include "utils/quantity_text.h"
#include "utils/rounding.h"
#include "utils/stock_rule.h"
#include "core/database/catalog_store.h"
#include "core/database/pos_database.h"

void CartProvider::editTail()
{
    _persistTabAsync(active().id);
    notify();
}

// Gives an index that matches the lines as they stand, rebuilding it if it describes another tab
// or an older list. Fetch it before an edit, so that changed() has only that one line to account
// for.
CartLineIndex& CartProvider::activeLineIndex()
{
    const OrderTab& tab = activeTab();
    if (!_lineIndex.describes(tab.id, tab.items))
        _lineIndex.rebuild(tab.id, tab.items);
    return _lineIndex;
}

// The read-only counterpart of activeLineIndex: it does not rebuild, and returns null when the
// index is out of date. Callers must then go through the lines themselves.
const CartLineIndex* CartProvider::currentLineIndex() const
{
    const OrderTab& tab = activeTab();
    return _lineIndex.describes(tab.id, tab.items) ? &_lineIndex : nullptr;
}

void CartProvider::playItemAddedBeep()
{
    if (settings().soundItemAdded)
        _playSound(CartSound::beep);
}

// Common end of a line edit. With addedLine the customer display shows that line, otherwise the
// total; the position must be valid, as it is not checked here. Callers that have already played
// their own sound pass none.
void CartProvider::lineEditTail(std::optional<CartSound> sound, std::optional<int> addedLine)
{
    if (sound)
        _playSound(*sound);
    if (addedLine)
        _pushItemAddedToDisplay(activeTab().items.at(*addedLine));
    else
        _pushCartTotalOrWelcomeToDisplay();
    _syncBoundTableIfNeeded();
    editTail();
}

void CartProvider::auditCartChange(const QString& action, const QString& details, double amount, const QString& entityType,
                                   const QString& entityId) const
{
    _database.recordAudit(action, details, _cashierName, { .amount = amount, .entityId = entityId, .entityType = entityType });
}

std::optional<CartItem> CartProvider::selectedItem() const
{
    const OrderTab& tab = activeTab();
    // The position is tested on both sides: -1 stands for no selection.
    if (tab.selectedItemIndex >= 0 && tab.selectedItemIndex < tab.items.size())
        return tab.items.at(tab.selectedItemIndex);
    return std::nullopt;
}

double CartProvider::totalTtc() const
{
    const OrderTab& tab = activeTab();
    // The index already holds the sum of the lines, so only the ticket-level part is left to work
    // out. Without a current index, the tab adds up its lines.
    if (const CartLineIndex* index = currentLineIndex())
        return tab.totalTtcForItems(settings(), index->itemsTotalTtc());
    return tab.totalTtc(settings());
}

bool CartProvider::isVatExempt() const
{
    const Customer& customer = activeTab().selectedCustomer;
    return settings().isVatDisabledForCustomer(customer.id, customer.name);
}

// For an exempt customer the net total is the gross total, in step with totalVat returning 0.
double CartProvider::totalHt() const
{
    if (isVatExempt())
        return totalTtc();
    const OrderTab& tab = activeTab();
    if (const CartLineIndex* index = currentLineIndex())
        return tab.totalHtForItems(settings(), index->itemsTotalTtc(), index->linesTotalHt());
    return tab.totalHt(settings());
}

double CartProvider::totalVat() const
{
    if (isVatExempt())
        return 0;
    return ticketVatOf(totalTtc(), totalHt());
}

// Both totals are rounded to the centime before the VAT is worked out, so the figure agrees with
// the totals as displayed. totalVat starts from the unrounded ones.
double CartProvider::shownVat() const
{
    if (isVatExempt())
        return 0;
    return Rounding::cents(ticketVatOf(Rounding::cents(totalTtc()), Rounding::cents(totalHt())));
}

// Covers offered lines only, and so is a part of totalDiscount, which adds up every line.
double CartProvider::compDiscount() const
{
    double total = 0;
    for (const CartItem& line : activeTab().items)
        if (line.isComp)
            total += line.totalDiscount();
    return total;
}

double CartProvider::totalDiscount() const
{
    if (const CartLineIndex* index = currentLineIndex())
        return index->totalDiscount();
    double total = 0;
    for (const CartItem& line : activeTab().items)
        total += line.totalDiscount();
    return total;
}

double CartProvider::amountDueTtc() const
{
    // Partial payments above the total give 0, not a negative amount: 30.00 paid on a total of
    // 25.00 leaves nothing due.
    return std::max(0.0, totalTtc() - activeTab().paidPartialAmount);
}

double CartProvider::serviceChargeAmount() const
{
    const OrderTab& tab = activeTab();
    if (const CartLineIndex* index = currentLineIndex())
        return tab.serviceChargeAmountForItems(settings(), index->itemsTotalTtc());
    return tab.serviceChargeAmount(settings());
}

void CartProvider::_keepSerialsWithinQuantity(CartItem& line)
{
    // Every serial on a line is written as sold with it: the units taken off keep none, or a
    // phone left on the shelf could never be sold again.
    const qsizetype units = std::max<qsizetype>(1, qsizetype(std::ceil(line.quantity)));
    // Units are rounded up with a minimum of one, so 2.5 keeps up to 3 serials and 0.5 keeps 1.
    // The surplus is cut from the end of the list: the serials entered first stay.
    if (line.serialNumbers.size() > units)
        line.serialNumbers.resize(units);
}

// Returns false when the figure or the stock refuses the change, and the line then keeps its
// quantity. Zero or less removes the line and returns true, so a caller must not assume the
// position still holds the same line.
bool CartProvider::setItemQuantity(int index, double quantity)
{
    if (index < 0 || index >= activeTab().items.size())
        return false;
    if (const auto refusal = FigureLimits::quantityRefusal(quantity))
        return _refuseFigure(*refusal);
    if (quantity <= 0) {
        removeItem(index);
        return true;
    }
    CartLineIndex& lines = activeLineIndex();
    const CartItem& line = activeTab().items.at(index);
    const bool raised = quantity > line.quantity;
    // Stock is tested only when the quantity goes up, so a line can be lowered even when the stock
    // is already short. Services have no stock to run out of.
    if (raised && settings().preventNegativeInventory && !line.product.isService) {
        // The quantity counted here leaves this line out, because its new quantity is added on
        // top. With 2 of the product on other lines and 4 asked for here, 6 is the amount
        // requested.
        const double requested = getProductQuantityInCart(line.product.id, index) + quantity;
        if (!StockRule::covers(getProductQuantityInCart(line.product.id, index), quantity, line.product.stockReel)) {
            _lastErrorMessage = QStringLiteral("Stock insuffisant pour \"%1\" (Demandé : %2, disponible : %3).")
                                    .arg(line.product.label, QuantityText::of(requested), QuantityText::of(line.product.stockReel));
            _playSound(CartSound::error);
            notify();
            return false;
        }
    }
    _lastErrorMessage.reset();
    // The order matters: release() before the items are written, changed() once the line has all
    // its new values, and the tail last, since it reads the totals.
    lines.release();
    CartItem& changed = active().items[index];
    changed.setQuantityKeepingDiscountShare(quantity);
    // Units taken off no longer count as sent. With 3 of 3 sent, lowering to 2 brings the mark to
    // 2, and raising to 4 later leaves 2 to send.
    changed.sentToKitchenQty = std::min(changed.sentToKitchenQty, quantity);
    _keepSerialsWithinQuantity(changed);
    lines.changed(index, active().items);
    if (raised) {
        playItemAddedBeep();
        lineEditTail(std::nullopt, index);
    } else {
        lineEditTail(CartSound::click);
    }
    return true;
}

bool CartProvider::incrementQuantity(int index)
{
    if (index < 0 || index >= activeTab().items.size())
        return false;
    CartLineIndex& lines = activeLineIndex();
    const CartItem& line = activeTab().items.at(index);
    // No position is passed here, so this line's own quantity is counted with the rest of the
    // product, and the test is for one more unit on top.
    if (settings().preventNegativeInventory && !line.product.isService
        && !StockRule::covers(getProductQuantityInCart(line.product.id), 1, line.product.stockReel)) {
        _lastErrorMessage = QStringLiteral("Stock insuffisant pour \"%1\" (Maximum disponible : %2).")
                                .arg(line.product.label, QuantityText::of(line.product.stockReel));
        _playSound(CartSound::error);
        notify();
        return false;
    }
    _lastErrorMessage.reset();
    lines.release();
    // The sent mark does not move, so the added unit shows up as unsent for the kitchen.
    active().items[index].setQuantityKeepingDiscountShare(active().items[index].quantity + 1);
    lines.changed(index, active().items);
    playItemAddedBeep();
    lineEditTail(std::nullopt, index);
    return true;
}

void CartProvider::decrementQuantity(int index)
{
    if (index < 0 || index >= activeTab().items.size())
        return;
    // Taking one off a quantity of 1 or less would leave nothing or a negative quantity, so the
    // line is removed instead. A line of 2.5 goes to 1.5, then 0.5, then disappears.
    if (activeTab().items.at(index).quantity <= 1) {
        removeItem(index);
        return;
    }
    CartLineIndex& lines = activeLineIndex();
    lines.release();
    CartItem& line = active().items[index];
    line.setQuantityKeepingDiscountShare(line.quantity - 1);
    // Keeps the sent mark from exceeding the new quantity, as in setItemQuantity.
    line.sentToKitchenQty = std::min(line.sentToKitchenQty, line.quantity);
    _keepSerialsWithinQuantity(line);
    lines.changed(index, active().items);
    lineEditTail(CartSound::click);
}

void CartProvider::removeItem(int index)
{
    OrderTab& tab = active();
    if (index < 0 || index >= tab.items.size())
        return;
    tab.items.removeAt(index);
    // The selected position is kept unless it now lies past the end. With three lines and the last
    // one selected, removing it selects position 1; an emptied ticket has no selection.
    if (tab.items.isEmpty())
        tab.selectedItemIndex = -1;
    else if (tab.selectedItemIndex >= tab.items.size())
        tab.selectedItemIndex = int(tab.items.size()) - 1;
    lineEditTail(CartSound::deleteSound);
}

void CartProvider::insertItem(int position, const CartItem& line)
{
    OrderTab& tab = active();
    // A position out of range is brought to the nearest end: on three lines, 9 appends and -1
    // inserts at the front. The inserted line becomes the selected one.
    const int at = std::clamp(position, 0, int(tab.items.size()));
    tab.items.insert(at, line);
    tab.selectedItemIndex = at;
    refreshCartState();
}

// Takes a snapshot of a line so that indexOfLine can find it again later, after the ticket may
// have changed. For a position out of range only the tab id is filled in.
CartProvider::LineRef CartProvider::lineRef(int index) const
{
    const OrderTab& tab = activeTab();
    LineRef ref;
    ref.tabId = tab.id;
    if (index < 0 || index >= tab.items.size())
        return ref;
    const CartItem& line = tab.items.at(index);
    ref.lineId = line.lineId.value_or(QString()).trimmed();
    ref.productId = line.product.id;
    ref.index = index;
    ref.quantity = line.quantity;
    ref.sentToKitchenQty = line.sentToKitchenQty;
    return ref;
}

// Finds the line a snapshot was taken from, or returns -1 when another tab is active, the line is
// gone or its quantities have changed. The result is a position for immediate use: a later edit
// can shift it.
int CartProvider::indexOfLine(const LineRef& ref) const
{
    const OrderTab& tab = activeTab();
    if (ref.index < 0 || tab.id != ref.tabId)
        return -1;
    int found = -1;
    // A line with an id is found wherever it has moved. One without an id is accepted only at its
    // old position, and only if the same product is still there.
    if (!ref.lineId.isEmpty()) {
        for (int i = 0; i < tab.items.size() && found < 0; ++i)
            if (tab.items.at(i).lineId.value_or(QString()).trimmed() == ref.lineId)
                found = i;
    } else if (ref.index < tab.items.size() && tab.items.at(ref.index).product.id == ref.productId) {
        found = ref.index;
    }
    if (found < 0)
        return -1;
    const CartItem& line = tab.items.at(found);
    constexpr double same = 1e-9;
    // A line that is found but altered is refused as well: a snapshot taken at quantity 2 no
    // longer matches once the line is at 3, or once more of it has been sent to the kitchen.
    if (std::abs(line.quantity - ref.quantity) > same || std::abs(line.sentToKitchenQty - ref.sentToKitchenQty) > same)
        return -1;
    return found;
}

void CartProvider::selectItem(int index)
{
    OrderTab& tab = active();
    // A position out of range clears the selection instead of being ignored.
    tab.selectedItemIndex = index >= 0 && index < tab.items.size() ? index : -1;
    notify();
}

void CartProvider::setItemPrice(int index, double price)
{
    if (index < 0 || index >= activeTab().items.size())
        return;
    // The limit's own message is used when there is one; the fixed text covers a negative price
    // that the limit let through.
    if (const auto refusal = FigureLimits::amountRefusal(price); refusal || price < 0) {
        _refuseFigure(refusal.value_or(QStringLiteral("Montant invalide : un prix ne peut pas être négatif.")));
        return;
    }
    CartLineIndex& lines = activeLineIndex();
    lines.release();
    CartItem& line = active().items[index];
    // Kept before the price is replaced, because the audit entry states both the old and the new
    // one.
    const double previous = line.unitPriceTtc;
    line.setUnitPriceKeepingDiscount(price);
    const QString label = line.product.label;
    const qint64 productId = line.product.id;
    lines.changed(index, active().items);
    // Entering the same price again leaves no audit entry.
    if (std::abs(previous - price) > Money::kTolerance) {
        auditCartChange(QStringLiteral("price_override"),
            label + QStringLiteral(" : ") + Rounding::fixedText(previous, 2) + QStringLiteral(" → ") + Rounding::fixedText(price, 2),
            price, QStringLiteral("cart_item"), QString::number(productId));
    }
    lineEditTail(CartSound::click);
}

void CartProvider::setItemDiscount(int index, DiscountType type, double value)
{
    if (index < 0 || index >= activeTab().items.size())
        return;
    if (!_acceptDiscountFigure(type, value))
        return;
    CartLineIndex& lines = activeLineIndex();
    lines.release();
    CartItem& line = active().items[index];
    line.setDiscount(type, value);
    // The discount now belongs to the line itself and is no longer its share of a ticket discount.
    line.holdsTicketDiscountShare = false;
    const QString label = line.product.label;
    const qint64 productId = line.product.id;
    // The discount amount is per unit, so the audit records it for the whole line: 1.50 on 4 units
    // is entered as 6.00.
    const double discounted = line.discountAmount * line.quantity;
    lines.changed(index, active().items);
    if (value > Money::kTolerance) {
        auditCartChange(QStringLiteral("discount"),
            QStringLiteral("Remise article ") + label + QStringLiteral(" : ") + Rounding::fixedText(value, 2)
                + (type == DiscountType::percentage ? QStringLiteral(" (%)") : QStringLiteral(" (montant)")),
            discounted, QStringLiteral("cart_item"), QString::number(productId));
    }
    lineEditTail(CartSound::click);
}

void CartProvider::removeItemDiscount(int index)
{
    if (index < 0 || index >= activeTab().items.size())
        return;
    CartLineIndex& lines = activeLineIndex();
    lines.release();
    active().items[index].clearDiscount();
    active().items[index].holdsTicketDiscountShare = false;
    lines.changed(index, active().items);
    lineEditTail(CartSound::deleteSound);
}

bool CartProvider::_acceptDiscountFigure(DiscountType type, double value)
{
    // A finite rate out of 0..100 is clamped by the discount itself, as it always was.
    if (type == DiscountType::percentage)
        return std::isfinite(value) ? true : _refuseFigure(*FigureLimits::percentRefusal(value));
    // An amount has no natural upper bound like a rate, so it is held to the general limit on
    // amounts instead.
    const auto refusal = FigureLimits::amountRefusal(value);
    return refusal ? _refuseFigure(*refusal) : true;
}

// Sets a discount on the whole ticket by writing it onto the lines. A percentage and an amount
// exclude each other: setting one resets the other to 0. Discounts given earlier on single lines
// are replaced, except when an amount finds no line able to take a share.
void CartProvider::setGlobalDiscount(DiscountType type, double value)
{
    if (!_acceptDiscountFigure(type, value))
        return;
    OrderTab& tab = active();
    tab.globalDiscountType = type;
    if (type == DiscountType::percentage) {
        // A rate out of range is brought back to the nearest bound, so 120 becomes 100.
        tab.globalDiscountPercent = std::clamp(value, 0.0, 100.0);
        tab.globalDiscountAmount = 0;
        for (CartItem& line : tab.items) {
            line.setDiscount(DiscountType::percentage, tab.globalDiscountPercent);
            line.holdsTicketDiscountShare = false;
        }
    } else {
        tab.globalDiscountAmount = std::max(0.0, value);
        tab.globalDiscountPercent = 0;
        // Only lines that can take a discount share the amount: an offered line costs nothing,
        // and a line given back (a returned deposit) keeps its price whole, so counting either
        // in the base would spread the amount thinner than asked and its share be lost, or make
        // the other lines take more than the amount (30 off a part beside a returned 50 deposit
        // took 60 off the part).
        const auto takesShare = [](const CartItem& line) { return !line.isComp && line.unitPriceTtc > 0 && line.quantity > 0; };
        double base = 0;
        // Position of the line with the highest value, which will absorb the rounding difference.
        // The comparison is strict, so the first of several equal lines is kept.
        int largest = -1;
        for (int i = 0; i < tab.items.size(); ++i) {
            const CartItem& line = tab.items.at(i);
            if (!takesShare(line))
                continue;
            base += line.unitPriceTtc * line.quantity;
            if (largest < 0 || line.unitPriceTtc * line.quantity > tab.items.at(largest).unitPriceTtc * tab.items.at(largest).quantity)
                largest = i;
        }
        // With no line able to take a share there is nothing to divide by, and the lines are left
        // as they are.
        if (base > 0) {
            // An amount of 30.00 on a base of 120.00 gives 0.25. An amount above the base stops at
            // 1, so no line is discounted below zero.
            const double ratio = std::clamp(tab.globalDiscountAmount / base, 0.0, 1.0);
            // Each line's share is whole centimes, the largest line taking what the rounding of
            // the others left: the receipt prints every line to the centime, and a third of 1,00
            // off three lines of 1,00 printed 0,67 three times under a total of 2,00.
            QList<double> shares(tab.items.size(), 0.0);
            double given = 0;
            for (int i = 0; i < tab.items.size(); ++i) {
                const CartItem& line = tab.items.at(i);
                if (!takesShare(line))
                    continue;
                const double value = line.unitPriceTtc * line.quantity;
                // At a ratio of 1 each line gives up its exact value, unrounded, so that nothing
                // remains to be paid on it.
                shares[i] = ratio >= 1 ? value : std::clamp(Rounding::cents(value * ratio), 0.0, value);
                given += shares[i];
            }
            if (ratio < 1) {
                const CartItem& line = tab.items.at(largest);
                // For 1.00 off three lines of 1.00, each share rounds to 0.33 and 0.99 is given.
                // The first line takes the missing centime for a share of 0.34, so the lines come
                // to 0.66, 0.67 and 0.67, which add up to 2.00.
                shares[largest] = std::clamp(shares[largest] + tab.globalDiscountAmount - given, 0.0, line.unitPriceTtc * line.quantity);
            }
            for (int i = 0; i < tab.items.size(); ++i) {
                CartItem& line = tab.items[i];
                // The line stores its discount per unit, so its share is divided by the quantity:
                // 0.50 on 2 units is 0.25 each. A line that takes no share is set to 0, which also
                // wipes an earlier discount.
                line.setDiscount(DiscountType::amount, takesShare(line) ? shares.at(i) / line.quantity : 0.0);
                line.holdsTicketDiscountShare = takesShare(line);
            }
        }
    }
    // Zero or less is treated as taking the discount away: the deletion sound plays and nothing is
    // audited.
    if (value > 0) {
        auditCartChange(QStringLiteral("discount"),
            QStringLiteral("Remise globale (") + tab.title + QStringLiteral(") : ") + Rounding::fixedText(value, 2)
                + (type == DiscountType::percentage ? QStringLiteral(" (%)") : QStringLiteral(" (montant)")),
            totalDiscount(), QStringLiteral("order_tab"), tab.id);
        lineEditTail(CartSound::click);
    } else {
        lineEditTail(CartSound::deleteSound);
    }
}

// Clears the discount of every line, including those given on a single line and not through the
// ticket.
void CartProvider::removeGlobalDiscount()
{
    OrderTab& tab = active();
    tab.globalDiscountPercent = 0;
    tab.globalDiscountAmount = 0;
    tab.globalDiscountType = DiscountType::percentage;
    for (CartItem& line : tab.items) {
        line.clearDiscount();
        line.holdsTicketDiscountShare = false;
    }
    lineEditTail(CartSound::deleteSound);
}

void CartProvider::setItemSerialNumbers(int index, const QStringList& serials)
{
    OrderTab& tab = active();
    if (index < 0 || index >= tab.items.size())
        return;
    QStringList kept;
    QSet<QString> seen;
    for (const QString& serial : serials) {
        const QString trimmed = serial.trimmed();
        // Blank entries are dropped, and so are repeats whatever their case: "ab1" followed by
        // "AB1 " keeps only "ab1", the first spelling.
        if (trimmed.isEmpty() || seen.contains(trimmed.toLower()))
            continue;
        seen.insert(trimmed.toLower());
        kept.append(trimmed);
    }
    CartItem& line = tab.items[index];
    line.serialNumbers = kept;
    if (kept.isEmpty())
        line.setSerialNumber(QString());
    else
        line.setSerialNumber(kept.first());
    // Assigned again after setSerialNumber, so the line ends up with the full list whatever that
    // call did to it.
    line.serialNumbers = kept;
    _persistTabAsync(tab.id);
    notify();
}

void CartProvider::selectCustomer(const Customer& customer)
{
    OrderTab& tab = active();
    // Read before the customer is replaced: the repricing needs the former tariff to recognise the
    // lines that still follow it.
    const bool wasWholesale = tab.selectedCustomer.isWholesale;
    tab.selectedCustomer = customer;
    // Lines are repriced only when the customer changes between retail and wholesale. Two
    // customers on the same tariff leave the prices alone.
    const bool repriced = wasWholesale != customer.isWholesale && _repriceForTariff(tab, wasWholesale);
    _applyServiceChannelVatToTab(tab);
    _pushCartTotalOrWelcomeToDisplay();
    if (repriced)
        _syncBoundTableIfNeeded();
    editTail();
}

// Moves lines from the former tariff to that of the tab's customer, who must already be the new
// one. Returns whether a price changed, so that the caller syncs the bound table only when needed.
bool CartProvider::_repriceForTariff(OrderTab& tab, bool wasWholesale) const
{
    const bool wholesale = tab.selectedCustomer.isWholesale;
    bool changed = false;
    // A size or colour with a price of its own keeps it under any tariff; one without is priced
    // as its article is, so it follows the tariff too. Unread, it stays as it was.
    QHash<qint64, QSet<qint64>> ownPricedVariants;
    // Call it only for a line with a variant, since the variant id is read without a test. The
    // variants are read once per product and remembered; a failed read is not remembered and makes
    // the line keep its price.
    const auto hasOwnPrice = [&](const CartItem& line) {
        auto known = ownPricedVariants.find(line.product.id);
        if (known == ownPricedVariants.end()) {
            QSet<qint64> owned;
            try {
                for (const ProductVariant& variant : _database.catalog().getVariantsForProduct(line.product.id)) {
                    if (variant.id && variant.price_ttc_override)
                        owned.insert(*variant.id);
                }
            } catch (const std::exception& error) {
                kDebug("CartProvider") << "variants read error:" << error.what();
                return true;
            }
            known = ownPricedVariants.insert(line.product.id, owned);
        }
        return known->contains(*line.variantId);
    };
    for (CartItem& line : tab.items) {
        // An article without a wholesale price has no second tariff to move to, and an offered
        // line is not repriced.
        if (line.product.id <= 0 || line.isComp || line.product.priceWholesale <= 0)
            continue;
        if (line.variantId && hasOwnPrice(line))
            continue;
        const double modifiers = line.modifiersPriceDelta();
        // Only a line still at its former tariff price follows the customer. If the article goes
        // from 10.00 to 8.00 and the options cost 1.00, a line at 11.00 becomes 9.00, while one
        // the cashier set to 10.50 stays.
        if (std::abs(line.unitPriceTtc - (effectivePriceForProduct(line.product, wasWholesale) + modifiers)) > Money::kTolerance)
            continue;
        line.setUnitPriceKeepingDiscount(effectivePriceForProduct(line.product, wholesale) + modifiers);
        changed = true;
    }
    return changed;
}

void CartProvider::refreshCartState()
{
    _pushCartTotalOrWelcomeToDisplay();
    editTail();
}

// An absent note or serial is taken as an empty one, not as a request to leave the current value
// alone.
void CartProvider::setItemSerialAndNote(int index, const std::optional<QString>& note, const std::optional<QString>& serial)
{
    OrderTab& tab = active();
    if (index < 0 || index >= tab.items.size())
        return;
    CartItem& line = tab.items[index];
    line.setSerialNumber(serial.value_or(QString()));
    line.note = ComboSelectionResult::noteKeepingMarker(line.note, note.value_or(QString()));
    _persistTabAsync(tab.id);
    notify();
}

bool CartProvider::isValidImeiLuhn(const QString& text)
{
    QString digits;
    for (const QChar c : text) {
        // Spaces and hyphens are skipped, so a number typed in groups is accepted. Any other
        // character counts towards the 15 and is refused in the loop below.
        if (!c.isSpace() && c != u'-')
            digits.append(c);
    }
    if (digits.size() != 15)
        return false;
    int sum = 0;
    for (int i = 0; i < 15; ++i) {
        const char16_t c = digits.at(i).unicode();
        // Only the plain digits 0 to 9 pass, which keeps the subtraction below within 0 to 9.
        if (c < u'0' || c > u'9')
            return false;
        int digit = c - u'0';
        // Counted from the left, every second digit is doubled.
        if (i % 2 == 1) {
            digit *= 2;
            // Taking off 9 is the same as adding the two digits of the doubled value: 7 doubled is
            // 14, and both 1 + 4 and 14 - 9 give 5.
            if (digit > 9)
                digit -= 9;
        }
        sum += digit;
    }
    return sum % 10 == 0;
}

// Gathers the serials already on the ticket, for spotting duplicates. skipIndex leaves out one
// line, so that a line being edited is not compared with itself. Serials are trimmed but keep
// their case.
QSet<QString> CartProvider::collectCartSerials(std::optional<int> skipIndex) const
{
    QSet<QString> serials;
    const QList<CartItem>& lines = activeTab().items;
    for (int i = 0; i < lines.size(); ++i) {
        if (skipIndex && *skipIndex == i)
            continue;
        for (const QString& serial : lines.at(i).effectiveSerialNumbers()) {
            const QString trimmed = serial.trimmed();
            if (!trimmed.isEmpty())
                serials.insert(trimmed);
        }
    }
    return serials;
}

QList<int> CartProvider::lineIndicesNeedingImei() const
{
    QList<int> indices;
    const QList<CartItem>& lines = activeTab().items;
    for (int i = 0; i < lines.size(); ++i) {
        if (!lines.at(i).hasCompleteImeis())
            indices.append(i);
    }
    return indices;
}

QList<CartItem> CartProvider::pendingPhoneItemsWithoutImei() const
{
    QList<CartItem> pending;
    const QList<CartItem>& lines = activeTab().items;
    // Built from the positions found by lineIndicesNeedingImei, so both methods agree on which
    // lines are incomplete. The result holds copies: changing them does not change the ticket.
    for (const int i : lineIndicesNeedingImei())
        pending.append(lines.at(i));
    return pending;
}
