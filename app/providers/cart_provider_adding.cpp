/*
 * Puts plain articles, restaurant dishes, variants and combo menus into the active order tab, or
 * refuses them with a title or message and an error sound. An add runs in a fixed order: refusals
 * first, then the price, then the search for a line that can take the units, then the merge or
 * append, and last the display and the listeners. The entry points share the tab's line index,
 * which is released before the item list is edited and told afterwards which line changed or was
 * appended. Price and stock figures are worked out here too, from the selected customer, the
 * active pricing rules and the lines already in the cart. In hospitality mode a plain add is
 * handed to the dish path, which also deals with call number, course, channel VAT, the bound table
 * and saving.
 */
#include "cart_provider.h"

#include <cmath>
#include <exception>

#include <QHash>
#include <QUuid>

#include "core/database/pos_database.h"
#include "core/database/hospitality_store.h"
#include "core/hardware/hospitality_tokens.h"
#include "providers/combo_selection_result.h"
#include "providers/settings_provider.h"
#include "utils/json_text.h"
#include "utils/log.h"
#include "utils/figure_limits.h"
#include "utils/money.h"
#include "utils/quantity_text.h"
#include "utils/rounding.h"
#include "utils/stock_rule.h"

namespace {

// Gives a line an identity that does not depend on its position or product, so two separate rows
// of one article stay distinguishable.
QString newLineId()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

QString quoted(const QString& text)
{
    return u'"' + text + u'"';
}

} // namespace

// Returns true when the add must stop, so callers test it before touching the tab. It sets both
// title and message and notifies by itself; the caller only has to return.
bool CartProvider::refuse86(const Product& product, const QString& messagePrefix)
{
    if (!product.is86)
        return false;
    _lastErrorTitle = QStringLiteral("Article épuisé (86 Cuisine)");
    _lastErrorMessage = messagePrefix + quoted(product.label) + u'.';
    _playSound(CartSound::error);
    notify();
    return true;
}

void CartProvider::giveCounterCallNumber(OrderTab& tab)
{
    // Table orders get no call number, and a number already given is kept, so later adds to the
    // same tab do not draw another one.
    if (tab.isTableOrder() || (tab.callNumber && !tab.callNumber->isEmpty()))
        return;
    tab.callNumber = _nextFormattedCallNumber();
    // Only a title still beginning with "Ticket " is replaced by the channel label and number; a
    // title worded otherwise is left as it is.
    if (tab.title.startsWith(QStringLiteral("Ticket ")))
        tab.title = hospitalityServiceChannelLabel(hospitalityServiceChannelFromString(tab.serviceType)) + u' ' + *tab.callNumber;
}

// An empty result means that no channel rate applies and the new line gets no VAT override.
// Otherwise the rate depends on the tab's service type and customer as they are at the moment of
// the add.
std::optional<double> CartProvider::channelVatOverride(const OrderTab& tab, double productVatRate) const
{
    if (!settings().useServiceChannelVat)
        return std::nullopt;
    return SettingsProvider::instance().vatRateForServiceChannel(tab.serviceType, productVatRate, tab.selectedCustomer.id,
                                                                 tab.selectedCustomer.name);
}

// Without an explicit flag, the tariff follows the customer of the active tab. Prices passed in by
// callers of the add methods bypass this calculation.
double CartProvider::effectivePriceForProduct(const Product& product, std::optional<bool> isWholesaleCustomer) const
{
    const bool wholesale = isWholesaleCustomer.value_or(activeTab().selectedCustomer.isWholesale);
    // A wholesale customer pays the public price when the article has no positive wholesale price:
    // with 0 wholesale and 8.00 public, the base is 8.00.
    const double base = wholesale && product.priceWholesale > 0 ? product.priceWholesale : product.priceTtc;
    if (base <= 0)
        return 0;
    // Reading the local clock is a system call; without rules it changes nothing.
    if (_activePricingRules.isEmpty())
        return base;
    // Read once, so that all the rules are judged at the same instant even if a time window ends
    // during the loop.
    const QDateTime now = _now();
    double best = base;
    bool lowered = false;
    for (const PricingRule& rule : _activePricingRules) {
        if (!rule.isActiveAt(now) || !rule.matchesProduct(product.category, product.id))
            continue;
        // Rules do not add up: each is applied to the base, and the lowest result wins. With a
        // base of 10.00 and rules giving 9.00 and 8.00, the price is 8.00. A rule that would raise
        // the price has no effect.
        const double price = rule.applyToPrice(base);
        if (price < best) {
            best = price;
            lowered = true;
        }
    }
    // Rounded as a price is read, in whole centimes of its product by 100: 5 % off 12.90 is
    // 12.26, not the 12.25 the binary 12.25499… would round to.
    return lowered ? std::round(best * 100) / 100 : base;
}

// Condenses what the price calculation depends on besides the article: the customer, the tariff,
// the rules in their order and whether each is active now. Customer 7 at wholesale without rules
// gives "7W"; each rule then adds its JSON text and a plus or minus sign. The text therefore also
// changes when a rule enters or leaves its active period, with nothing edited.
QString CartProvider::pricingSignature() const
{
    const Customer& customer = activeTab().selectedCustomer;
    QString signature = QString::number(customer.id) + (customer.isWholesale ? u'W' : u'R');
    if (_activePricingRules.isEmpty())
        return signature;
    const QDateTime now = _now();
    for (const PricingRule& rule : _activePricingRules)
        signature += u'|' + JsonText::writeString(rule.toMap()) + (rule.isActiveAt(now) ? u'+' : u'-');
    return signature;
}

// Counts the units of a product sold on its own lines and those taken by combos. Two units on a
// plain line and a combo line of quantity 3 naming the product once make 5. The excluded index is
// a position in the active tab's list. The scan below is used when there is no current index and
// has to count by the same rules as the index.
double CartProvider::getProductQuantityInCart(qint64 productId, std::optional<int> excludeIndex) const
{
    if (const CartLineIndex* index = currentLineIndex())
        return index->productQuantity(productId, excludeIndex);
    double total = 0;
    const QList<CartItem>& lines = activeTab().items;
    for (int i = 0; i < lines.size(); ++i) {
        if (excludeIndex && *excludeIndex == i)
            continue;
        const CartItem& line = lines.at(i);
        if (line.product.id == productId)
            total += line.quantity;
        // A combo line has its own composite product, so its components are found only through its
        // note. An id returned twice adds the line's quantity twice.
        for (const qint64 component : ComboSelectionResult::extractComponentIds(line.note)) {
            if (component == productId)
                total += line.quantity;
        }
    }
    return total;
}

// Counts the units of one variant in the active tab. When both sides have an id, the ids alone
// decide; otherwise product and label must match, ignoring case and outer spaces. An empty label
// matches nothing.
double CartProvider::getVariantQuantityInCart(std::optional<qint64> variantId, qint64 productId, const QString& label) const
{
    const QString wanted = label.trimmed().toLower();
    const QList<CartItem>& lines = activeTab().items;
    const auto counts = [&](const CartItem& line) {
        // Returning here even when the ids differ prevents two variants with the same label from
        // being counted together.
        if (variantId && line.variantId)
            return *variantId == *line.variantId;
        return !wanted.isEmpty() && line.product.id == productId && line.variantLabel.value_or(QString()).trimmed().toLower() == wanted;
    };
    double total = 0;
    if (const CartLineIndex* index = currentLineIndex()) {
        // Only lines of the product or of the variant can count; the same additions in line order.
        for (const int position : index->variantCandidates(variantId, productId)) {
            if (counts(lines.at(position)))
                total += lines.at(position).quantity;
        }
        return total;
    }
    // Applies the same test as the lambda above, for when no index is available; a change to one
    // must be made to the other, or the stock check would depend on whether the index is current.
    for (const CartItem& line : lines) {
        if (variantId && line.variantId) {
            if (*variantId == *line.variantId)
                total += line.quantity;
        } else if (!wanted.isEmpty() && line.product.id == productId
                   && line.variantLabel.value_or(QString()).trimmed().toLower() == wanted) {
            total += line.quantity;
        }
    }
    return total;
}

bool CartProvider::addProduct(const Product& product, double quantity)
{
    return _addProduct(product, quantity, std::nullopt);
}

// Common path for plain, labelled and free-priced articles. A given unit price is used as it is,
// without wholesale tariff or pricing rules. The hospitality branch leaves before any check of
// figures or stock, because the dish path makes those checks itself.
bool CartProvider::_addProduct(const Product& product, double quantity, std::optional<double> unitPrice)
{
    if (refuse86(product, QStringLiteral("Article épuisé (86 Cuisine) : ")))
        return false;
    // The checks that follow set only the message, so a title left from an earlier refusal would
    // otherwise appear with the new text.
    _lastErrorTitle.reset();
    const CartSettings s = settings();
    if (s.isHospitalityMode)
        return _addHospitalityProduct(product, std::nullopt, {}, QString(), quantity, unitPrice);
    CartLineIndex& index = activeLineIndex();
    // Acceptance already clears the message and may play the added sound, so no refusal may come
    // after this point.
    if (!_acceptAddedQuantity(product, quantity, s))
        return false;
    OrderTab& tab = active();
    const double price = unitPrice ? *unitPrice : effectivePriceForProduct(product, tab.selectedCustomer.isWholesale);
    int found = -1;
    // Only the product's own lines can take the quantity (the phone test reads several texts:
    // it is left out when there are none).
    const QList<int> candidates = index.positionsOfProduct(product.id);
    if (!s.separateRowForEachItem && !candidates.isEmpty() && !product.isPhone()) {
        for (const int i : candidates) {
            const CartItem& line = tab.items.at(i);
            // Lines of a variant are passed over, so a plain unit never joins one. The price must
            // match too: if a rule has lowered 10.00 to 8.00 since the first unit, the new unit
            // gets its own line instead of changing the older one.
            if (line.product.id == product.id && !line.variantId && std::abs(line.unitPriceTtc - price) < Money::kTolerance) {
                found = i;
                break;
            }
        }
    }
    index.release();
    if (found >= 0) {
        // The method takes the new total, not the increment: 2 on the line and 1 added passes 3.
        tab.items[found].setQuantityKeepingDiscountShare(tab.items[found].quantity + quantity);
        tab.selectedItemIndex = found;
        index.changed(found, tab.items);
    } else {
        CartItem::Init init;
        init.customUnitPriceTtc = price;
        // A new line starts with the tab's global discount, whereas a line that only receives more
        // units is not given it again.
        init.discountPercent = tab.globalDiscountPercent;
        if (tab.selectedVehicle) {
            QString note = QStringLiteral("Véhicule: ") + tab.selectedVehicle->shortLabel();
            if (!tab.selectedVehicle->vin.isEmpty())
                note += QStringLiteral(" (") + tab.selectedVehicle->vin + u')';
            init.note = note;
        }
        init.lineId = newLineId();
        tab.items.append(CartItem(product, quantity, init));
        tab.selectedItemIndex = int(tab.items.size()) - 1;
        index.appended(tab.items);
    }
    // Both branches have set the selected index by now, so the display shows the line that
    // received the units, merged or new.
    _pushItemAddedToDisplay(tab.items.at(tab.selectedItemIndex));
    notify();
    return true;
}

// The stock guard of an added article: a refusal sets the cart's message and plays the error cue;
// an accepted add clears the message and plays the added cue.
bool CartProvider::_acceptAddedQuantity(const Product& product, double quantity, const CartSettings& s)
{
    // Figures are checked before stock and whatever the stock setting, so an unacceptable quantity
    // never reaches the additions and comparisons below.
    if (const auto refusal = FigureLimits::quantityRefusal(quantity))
        return _refuseFigure(*refusal);
    // The three stored prices are all tested, whichever tariff the customer ends up paying.
    for (const double price : {product.priceTtc, product.priceHt, product.priceWholesale}) {
        if (const auto refusal = FigureLimits::amountRefusal(price))
            return _refuseFigure(*refusal);
    }
    if (const auto refusal = FigureLimits::percentRefusal(product.vatRate))
        return _refuseFigure(*refusal);
    // Services have no stock to run out of and skip the guard. For the rest, the quantity in the
    // cart includes units used by combos, so selling an article both alone and in a menu draws on
    // the same stock.
    if (s.preventNegativeInventory && !product.isService) {
        const double inCart = getProductQuantityInCart(product.id);
        if (!StockRule::covers(inCart, quantity, product.stockReel)) {
            _lastErrorMessage = QStringLiteral("Stock insuffisant pour %1 (Disponible : %2, déjà au panier : %3).")
                                    .arg(quoted(product.label), QuantityText::of(product.stockReel), QuantityText::of(inCart));
            _playSound(CartSound::error);
            notify();
            return false;
        }
    }
    _lastErrorMessage.reset();
    if (s.soundItemAdded)
        _playSound(CartSound::beep);
    return true;
}

// Always returns false, so that a check can report and leave in one statement. It does not touch
// the title, which the add methods have reset beforehand.
bool CartProvider::_refuseFigure(const QString& message)
{
    _lastErrorMessage = message;
    _playSound(CartSound::error);
    notify();
    return false;
}

bool CartProvider::addHospitalityProduct(const Product& product, std::optional<CourseType> course, const QList<ProductModifier>& modifiers,
                                         const QString& note, double quantity)
{
    return _addHospitalityProduct(product, course, modifiers, note, quantity, std::nullopt);
}

// Adds a dish with its modifiers, course and note. The order of steps is that of the plain path,
// but lines merge by signature, and the bound table and saved tab are brought up to date at the
// end.
bool CartProvider::_addHospitalityProduct(const Product& product, std::optional<CourseType> course, const QList<ProductModifier>& modifiers,
                                          const QString& note, double quantity, std::optional<double> unitPrice)
{
    if (refuse86(product, QStringLiteral("Article épuisé (86 Cuisine) : ")))
        return false;
    _lastErrorTitle.reset();
    const CartSettings s = settings();
    CartLineIndex& index = activeLineIndex();
    if (!_acceptAddedQuantity(product, quantity, s))
        return false;
    OrderTab& tab = active();
    // Done only after acceptance, so a refused dish uses up no call number.
    giveCounterCallNumber(tab);

    double price = unitPrice ? *unitPrice : effectivePriceForProduct(product, tab.selectedCustomer.isWholesale);
    // Modifiers are added after the pricing rules, which therefore never reduce them: a dish
    // lowered from 12.00 to 10.00 with a 1.50 supplement costs 11.50.
    for (const ProductModifier& modifier : modifiers)
        price += modifier.price_delta;
    CartItem::Init init;
    init.customUnitPriceTtc = price;
    init.discountPercent = tab.globalDiscountPercent;
    init.selectedModifiers = modifiers;
    // The caller's course comes first, then the one set on the tab, and only then the course
    // inferred from the product.
    init.course = course ? *course : (tab.activeCourseOverride ? *tab.activeCourseOverride : HospitalityTokens::inferCourseForProduct(product));
    const QString trimmedNote = note.trimmed();
    if (!trimmedNote.isEmpty())
        init.note = trimmedNote;
    init.vatRateOverride = channelVatOverride(tab, product.vatRate);
    init.lineId = newLineId();
    // The full line is built before the search because its signature and unit price are what
    // existing lines are compared with. On a merge it is dropped, together with its new id.
    const CartItem line(product, quantity, init);

    int found = -1;
    // A signature begins with the product id: only the product's own lines can match.
    const QList<int> candidates = index.positionsOfProduct(product.id);
    if (!s.separateRowForEachItem && !candidates.isEmpty() && !product.isPhone()) {
        const QString signature = line.hospitalitySignature();
        for (const int i : candidates) {
            const CartItem& existing = tab.items.at(i);
            if (existing.hospitalitySignature() == signature && std::abs(existing.unitPriceTtc - line.unitPriceTtc) < Money::kTolerance) {
                found = i;
                break;
            }
        }
    }
    index.release();
    if (found >= 0) {
        tab.items[found].setQuantityKeepingDiscountShare(tab.items[found].quantity + quantity);
        tab.selectedItemIndex = found;
        index.changed(found, tab.items);
    } else {
        tab.items.append(line);
        tab.selectedItemIndex = int(tab.items.size()) - 1;
        index.appended(tab.items);
    }
    // Copied before the calls below, so the table sync and the save name the tab the dish went to
    // without relying on the reference.
    const QString tabId = tab.id;
    _pushItemAddedToDisplay(tab.items.at(tab.selectedItemIndex));
    _syncBoundTableIfNeeded(tabId);
    _persistTabAsync(tabId);
    notify();
    return true;
}

// The price on the label is passed as a fixed price, so only a line at that same price can take
// the unit. Labels of 12,50 and 14,50 give two lines totalling 27,00.
bool CartProvider::addLabelledProduct(const Product& product, double unitPriceTtc)
{
    // A line at the rule's price would otherwise take the label's unit, and its price then
    // follow the newest label: two labels of 12,50 and 14,50 charged 29,00.
    return _addProduct(product, 1, unitPriceTtc);
}

// Passing the product's own price as a fixed one keeps the wholesale tariff and the pricing rules
// from replacing the amount entered.
bool CartProvider::addFreePricedProduct(const Product& product, double quantity)
{
    return _addProduct(product, quantity, product.priceTtc);
}

// Adds one unit of a variant. It does not use the common quantity guard, because the stock that
// counts is the variant's and not the article's.
bool CartProvider::addVariantProduct(const Product& product, const ProductVariant& variant)
{
    if (refuse86(product, QStringLiteral("Article épuisé (86 Cuisine) : ")))
        return false;
    const QString variantLabel = variant.displayLabel();
    const QString fullLabel = product.label + QStringLiteral(" (") + variantLabel + u')';
    if (!variant.is_active) {
        _lastErrorTitle = QStringLiteral("Variante désactivée (") + variantLabel + u')';
        _lastErrorMessage = QStringLiteral("Variante désactivée : ") + quoted(fullLabel) + u'.';
        _playSound(CartSound::error);
        notify();
        return false;
    }
    _lastErrorTitle.reset();
    if (const auto refusal = FigureLimits::amountRefusal(variant.price_ttc_override.value_or(product.priceTtc)))
        return _refuseFigure(*refusal);
    const CartSettings s = settings();
    CartLineIndex& index = activeLineIndex();
    if (s.preventNegativeInventory && !product.isService) {
        // Only units of this variant are counted, so another size of the same article does not
        // reduce what is available here.
        const double inCart = getVariantQuantityInCart(variant.id, product.id, variantLabel);
        if (!StockRule::covers(inCart, 1, variant.stock_reel)) {
            const QString stock = QuantityText::of(variant.stock_reel);
            _lastErrorTitle = QStringLiteral("Stock insuffisant pour %1 (%2 dispo)").arg(fullLabel, stock);
            _lastErrorMessage = QStringLiteral("Stock insuffisant pour %1 (Disponible : %2, déjà au panier : %3).")
                                    .arg(quoted(fullLabel), stock, QuantityText::of(inCart));
            _playSound(CartSound::error);
            notify();
            return false;
        }
    }
    _lastErrorMessage.reset();
    if (s.soundItemAdded)
        _playSound(CartSound::beep);
    OrderTab& tab = active();
    // A variant with its own price keeps it for all customers and at all times; only one without
    // it follows the article's tariff and rules.
    const double price = variant.price_ttc_override ? *variant.price_ttc_override
                                                    : effectivePriceForProduct(product, tab.selectedCustomer.isWholesale);
    int found = -1;
    const QList<int> candidates = index.positionsOfProduct(product.id);
    if (!s.separateRowForEachItem && !candidates.isEmpty() && !product.isPhone()) {
        const QString wanted = variantLabel.trimmed().toLower();
        for (const int i : candidates) {
            const CartItem& line = tab.items.at(i);
            // Two absent ids compare as equal here, so for a variant without an id the label test
            // further down is what keeps two sizes apart.
            if (line.product.id != product.id || line.variantId != variant.id || std::abs(line.unitPriceTtc - price) >= Money::kTolerance)
                continue;
            // An offered line's new unit would be free unasked; a held or another seat's line is
            // kept apart as the other hospitality lines are.
            if (line.isComp || (s.isHospitalityMode && (line.isHeld || line.seatNumber.value_or(0) > 0)))
                continue;
            if (!variant.id && line.variantLabel.value_or(QString()).trimmed().toLower() != wanted)
                continue;
            found = i;
            break;
        }
    }
    index.release();
    if (found >= 0) {
        tab.items[found].setQuantityKeepingDiscountShare(tab.items[found].quantity + 1);
        tab.selectedItemIndex = found;
        index.changed(found, tab.items);
    } else {
        CartItem::Init init;
        init.customUnitPriceTtc = price;
        init.discountPercent = tab.globalDiscountPercent;
        // Id and label are both stored because later counts and merges use the id when there is
        // one and fall back on the label.
        init.variantId = variant.id;
        init.variantLabel = variantLabel;
        init.lineId = newLineId();
        // A size is taxed as its dish is on this service channel: at the article's own rate the
        // ticket would carry another VAT than the plain dish beside it.
        if (s.isHospitalityMode)
            init.vatRateOverride = channelVatOverride(tab, product.vatRate);
        tab.items.append(CartItem(product, 1, init));
        tab.selectedItemIndex = int(tab.items.size()) - 1;
        index.appended(tab.items);
    }
    const QString tabId = tab.id;
    _pushItemAddedToDisplay(tab.items.at(tab.selectedItemIndex));
    // A size on a check counts in its table's total as a dish does: the other stations' floor
    // plans read the total from the table.
    if (s.isHospitalityMode)
        _syncBoundTableIfNeeded(tabId);
    _persistTabAsync(tabId);
    notify();
    return true;
}

// Adds a whole menu as one line. All components are checked before the tab is changed, so a menu
// is never added in part. A quantity of zero or less returns false with no message and no
// notification.
bool CartProvider::addComboSelection(const ComboMenu& menu, const QList<Product>& products, qint64 quantity)
{
    if (quantity <= 0)
        return false;
    for (const Product& product : products) {
        if (refuse86(product, QStringLiteral("Article épuisé (86 Cuisine) dans la formule : ")))
            return false;
    }
    const CartSettings s = settings();
    CartLineIndex& index = activeLineIndex();
    if (s.preventNegativeInventory) {
        // The hash has no stable order, so this list keeps the order of the menu and the first
        // short article in it is the one named in the refusal.
        QList<qint64> order;
        QHash<qint64, double> needed;
        QHash<qint64, Product> byId;
        for (const Product& product : products) {
            if (product.isService)
                continue;
            if (!needed.contains(product.id)) {
                order.append(product.id);
                byId.insert(product.id, product);
            }
            // Needs are summed per product before the check: a drink listed twice in a menu
            // ordered 2 times needs 4 units. Checked one by one, each entry would see only 2 and
            // the total could exceed the stock.
            needed[product.id] += double(quantity);
        }
        for (const qint64 id : order) {
            const Product& product = byId[id];
            if (!StockRule::covers(getProductQuantityInCart(id), needed.value(id), product.stockReel)) {
                const QString text = QStringLiteral("Stock insuffisant pour %1 (%2 dispo)")
                                         .arg(product.label, Rounding::fixedText(product.stockReel, 0));
                _lastErrorTitle = text;
                _lastErrorMessage = text;
                _playSound(CartSound::error);
                notify();
                return false;
            }
        }
    }
    _lastErrorTitle.reset();
    _lastErrorMessage.reset();
    if (s.soundItemAdded)
        _playSound(CartSound::beep);
    OrderTab& tab = active();
    if (s.isHospitalityMode)
        giveCounterCallNumber(tab);
    const Product composite = ComboSelectionResult::buildCompositeProduct(menu);
    CartItem::Init init;
    // The line is charged at the menu's price, without pricing rules or the sum of its components.
    init.customUnitPriceTtc = menu.priceTtc;
    init.discountPercent = tab.globalDiscountPercent;
    init.course = tab.activeCourseOverride.value_or(CourseType::main);
    // Besides informing the kitchen, the note is where the cart count finds the component ids
    // again, so altering it on the line can change later stock checks.
    const QString note = ComboSelectionResult::encodeKitchenNote(products);
    if (!note.isEmpty())
        init.note = note;
    if (s.isHospitalityMode)
        init.vatRateOverride = channelVatOverride(tab, composite.vatRate);
    init.lineId = newLineId();
    index.release();
    // Combos are never merged: the same menu ordered twice gives two lines, each with its own
    // choices in its note.
    tab.items.append(CartItem(composite, double(quantity), init));
    tab.selectedItemIndex = int(tab.items.size()) - 1;
    index.appended(tab.items);
    const QString tabId = tab.id;
    _pushItemAddedToDisplay(tab.items.at(tab.selectedItemIndex));
    _syncBoundTableIfNeeded(tabId);
    _persistTabAsync(tabId);
    notify();
    return true;
}

// Replaces the list and notifies, but does not reprice lines already in the cart; the new rules
// take effect at the next price calculation.
void CartProvider::setActivePricingRules(const QList<PricingRule>& rules)
{
    _activePricingRules = rules;
    notify();
}

void CartProvider::refreshActivePricingRules()
{
    if (_isDisposed)
        return;
    // The rules are replaced only once the read has succeeded, so after a database error the
    // previous ones stay in force and selling goes on with a warning in the log.
    try {
        setActivePricingRules(_database.hospitality().getPricingRules(true));
    } catch (const std::exception& error) {
        kWarning("CartProvider") << "refreshActivePricingRules skipped: " << error.what();
    }
}
