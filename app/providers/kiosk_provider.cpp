/*
 * Moves a self-order kiosk from its attract screen through order type, tent number, catalog and
 * cart review to payment, holding the cart and the product being customised in memory on the way.
 * Each change of state ends in notify(), whose changed signal tells listeners to read the getters
 * again. Customer actions such as cart edits go through userActivity(), which restarts a
 * single-shot timer; when it expires, or when the success countdown ends, resetToAttract() drops
 * the order. A line's unit price is settled when it is added, so openCustomizer() has to set the
 * product before confirmCustomizer() can price and append it.
 */
#include "providers/kiosk_provider.h"

#include <algorithm>
#include <cmath>

#include "core/database/pos_database.h"
#include "core/database/hospitality_store.h"
#include "core/database/sales_store.h"
#include "core/network/kiosk_order_route.h"
#include "utils/figure_limits.h"
#include "utils/log.h"

QString enumName(KioskStep value)
{
    // The position of each name must match the declaration order of KioskStep, since the enum
    // value is the index. An index outside the list gives an empty string.
    static const QStringList names { "attract", "orderType", "tableTent", "catalog", "cartReview", "payment", "success" };
    return names.value(static_cast<int>(value));
}

QString enumName(KioskOrderType value)
{
    return value == KioskOrderType::dineIn ? QStringLiteral("dineIn") : QStringLiteral("takeaway");
}

QString enumName(KioskPaymentMethod value)
{
    return value == KioskPaymentMethod::card ? QStringLiteral("card") : QStringLiteral("counter");
}

KioskProvider::KioskProvider(PosDatabase& database, const KioskSettings& settings, QObject* parent)
    : QObject(parent)
    , _db(database)
    , _settings(settings)
    , _watchedAutoResetSeconds(settings.autoResetSeconds)
{
    _inactivityTimer.setSingleShot(true);
    connect(&_inactivityTimer, &QTimer::timeout, this, &KioskProvider::resetToAttract);
    _successTimer.setInterval(1000);
    connect(&_successTimer, &QTimer::timeout, this, [this] {
        // With a start of 12, eleven ticks bring the count to 1 and the twelfth resets the kiosk,
        // so the success screen lasts 12 seconds and 0 is never shown.
        if (_successCountdown <= 1) {
            _successTimer.stop();
            resetToAttract();
            return;
        }
        --_successCountdown;
        notify();
    });
    _resetInactivityTimer();
}

KioskProvider::~KioskProvider()
{
    dispose();
}

void KioskProvider::dispose()
{
    // Set before the timers stop: from here notify() emits nothing and userActivity() cannot start
    // the inactivity timer again. Calling this twice is harmless, which matters as the destructor
    // calls it too.
    _isDisposed = true;
    _inactivityTimer.stop();
    _successTimer.stop();
}

void KioskProvider::notify()
{
    if (!_isDisposed)
        emit changed();
}

CourseType KioskProvider::courseFor(const Product& product) const
{
    if (_inferCourse)
        return _inferCourse(product);
    // A default course made only of spaces counts as missing and gives main.
    return product.defaultCourse && !product.defaultCourse->trimmed().isEmpty() ? courseTypeFromString(*product.defaultCourse) : CourseType::main;
}

double KioskProvider::unitPriceOf(const Product& product) const
{
    // The till and the master's kiosk route sell at the price rule running now (happy hour);
    // a kiosk that did not would charge the customer more for the same dish at the same hour.
    try {
        return KioskOrderRoute::resolveAuthoritativeUnitPrice(product, _db.hospitality().getActivePricingRulesAt(QDateTime::currentDateTime()));
    } catch (const std::exception& error) {
        kWarning("KioskProvider") << "Error reading the price rules: " + QString::fromUtf8(error.what());
        // Without readable price rules the listed price is used, so the customer can still order.
        return product.priceTtc;
    }
}

double KioskProvider::subtotalTtc() const
{
    double total = 0;
    for (const CartItem& line : _cartLines)
        total += line.unitPriceDiscountedTtc() * line.quantity;
    return total;
}

qint64 KioskProvider::totalItemCount() const
{
    qint64 count = 0;
    // The cast drops the fraction line by line: two lines of 1.5 count as 2, not 3.
    for (const CartItem& line : _cartLines)
        count += static_cast<qint64>(line.quantity);
    return count;
}

int KioskProvider::effectiveInactivityTimeoutSeconds() const
{
    // A setting of 5 gives 15 seconds and 7200 gives 3600. The upper bound also keeps the
    // conversion to milliseconds within an int.
    return std::clamp(_settings.autoResetSeconds, 15, 3600);
}

void KioskProvider::_resetInactivityTimer()
{
    _inactivityTimer.stop();
    // The attract screen has nothing to reset and the success screen has its own countdown. While
    // submitOrder() waits on the card terminal, _isProcessing keeps a tap from starting a
    // countdown that would empty the cart being paid.
    if (!_isDisposed && _step != KioskStep::attract && _step != KioskStep::success && !_isProcessing)
        _inactivityTimer.start(effectiveInactivityTimeoutSeconds() * 1000);
}

void KioskProvider::userActivity()
{
    if (!_isDisposed)
        _resetInactivityTimer();
}

void KioskProvider::_onSettingsChanged(const KioskSettings& settings)
{
    if (_isDisposed)
        return;
    _settings = settings;
    // Only a new delay restarts the countdown; a change to the tent setting alone does not give an
    // idle order more time.
    if (settings.autoResetSeconds != _watchedAutoResetSeconds) {
        _watchedAutoResetSeconds = settings.autoResetSeconds;
        _resetInactivityTimer();
    }
}

void KioskProvider::startOrder()
{
    _cartLines.clear();
    _tentNumber.reset();
    _paymentError.reset();
    _isProcessing = false;
    _step = KioskStep::orderType;
    notify();
    // Has to come after the step leaves attract, because the timer does not start on that step.
    _resetInactivityTimer();
}

void KioskProvider::selectOrderType(KioskOrderType type)
{
    userActivity();
    _orderType = type;
    _tentNumber.reset();
    // The tent screen is shown only to dine-in customers, and only when the number is required;
    // otherwise the catalog opens directly.
    _step = type == KioskOrderType::dineIn && _settings.requireTentNumber ? KioskStep::tableTent : KioskStep::catalog;
    notify();
}

bool KioskProvider::setTableTentNumber(const QString& text)
{
    const QString trimmed = text.trimmed();
    // A refused blank number leaves the step as it was and does not count as activity.
    if (_settings.requireTentNumber && trimmed.isEmpty())
        return false;
    userActivity();
    _tentNumber = trimmed.isEmpty() ? std::nullopt : std::optional(trimmed);
    _step = KioskStep::catalog;
    notify();
    return true;
}

void KioskProvider::skipTableTent()
{
    userActivity();
    if (_settings.requireTentNumber)
        return;
    _tentNumber.reset();
    _step = KioskStep::catalog;
    notify();
}

void KioskProvider::goToCatalog()
{
    userActivity();
    _step = KioskStep::catalog;
    notify();
}

void KioskProvider::goToCart()
{
    userActivity();
    _step = KioskStep::cartReview;
    notify();
}

void KioskProvider::goToPayment()
{
    if (_cartLines.isEmpty())
        return;
    userActivity();
    _paymentError.reset();
    _step = KioskStep::payment;
    notify();
}

void KioskProvider::backStep()
{
    // The payment step cannot be left while the terminal is working, as its result still applies
    // to this cart.
    if (_isProcessing)
        return;
    userActivity();
    _paymentError.reset();
    switch (_step) {
    case KioskStep::payment:
        _step = KioskStep::cartReview;
        break;
    case KioskStep::cartReview:
        _step = KioskStep::catalog;
        break;
    case KioskStep::catalog:
        // Mirrors the choice made in selectOrderType(), so going back shows the tent screen only
        // if it belongs to this order's path.
        _step = _orderType == KioskOrderType::dineIn && _settings.requireTentNumber ? KioskStep::tableTent : KioskStep::orderType;
        break;
    case KioskStep::tableTent:
        _step = KioskStep::orderType;
        break;
    case KioskStep::orderType:
    case KioskStep::attract:
    case KioskStep::success:
        _step = KioskStep::attract;
        break;
    }
    notify();
}

void KioskProvider::addToCartDirect(const Product& product)
{
    userActivity();
    // Only a line without modifiers takes the extra unit; a customised line of the same product
    // stays separate.
    const auto it = std::find_if(_cartLines.begin(), _cartLines.end(),
        [&](const CartItem& line) { return line.product.id == product.id && line.selectedModifiers.isEmpty(); });
    if (it != _cartLines.end()) {
        it->quantity += 1;
    } else {
        CartItem::Init init;
        init.course = courseFor(product);
        const double unit = unitPriceOf(product);
        // A custom price is set only when a price rule changes the listed one; otherwise the line
        // keeps the product's own price.
        if (unit != product.priceTtc)
            init.customUnitPriceTtc = unit;
        _cartLines.append(CartItem(product, 1, init));
    }
    if (_beep)
        _beep();
    notify();
}

void KioskProvider::openCustomizer(const Product& product)
{
    userActivity();
    _customizingProduct = product;
    _selectedModifiers.clear();
    _customizerNote.clear();
    try {
        QList<ModifierGroup> kept;
        for (const ModifierGroup& group : _db.hospitality().getModifierGroups(product.id, product.category)) {
            // A required group without options could never be satisfied, and confirmCustomizer()
            // would then refuse the product for good.
            if (!group.modifiers.isEmpty())
                kept.append(group);
        }
        _customizerGroups = kept;
        for (const ModifierGroup& group : kept) {
            for (const ProductModifier& option : group.modifiers) {
                if (option.is_default)
                    _selectedModifiers.append(option);
            }
        }
    } catch (const std::exception& error) {
        kWarning("KioskProvider") << "Error fetching modifiers: " + QString::fromUtf8(error.what());
        // With no groups left nothing is required, so the product can still be ordered without
        // options.
        _customizerGroups.clear();
    }
    notify();
}

void KioskProvider::toggleModifier(const ProductModifier& modifier, const ModifierGroup& group)
{
    userActivity();
    const bool wasSelected = std::any_of(_selectedModifiers.begin(), _selectedModifiers.end(), [&](const ProductModifier& m) { return m.id == modifier.id; });
    // A group limited to one option works as a switch: a new choice replaces the old one, and
    // tapping the selected option again clears it.
    if (group.max_selections == 1) {
        _selectedModifiers.removeIf([&](const ProductModifier& m) { return m.group_id == group.id; });
        if (!wasSelected)
            _selectedModifiers.append(modifier);
    } else if (wasSelected) {
        _selectedModifiers.removeIf([&](const ProductModifier& m) { return m.id == modifier.id; });
    } else {
        const auto count = std::count_if(_selectedModifiers.begin(), _selectedModifiers.end(), [&](const ProductModifier& m) { return m.group_id == group.id; });
        // A limit below 1 means no limit. With a limit of 3, a fourth option is ignored until one
        // is removed.
        if (group.max_selections < 1 || count < group.max_selections)
            _selectedModifiers.append(modifier);
    }
    notify();
}

QList<ModifierGroup> KioskProvider::missingRequiredModifierGroups() const
{
    QList<ModifierGroup> missing;
    for (const ModifierGroup& group : _customizerGroups) {
        // The minimum wins when it is at least 1; otherwise a required group needs one option and
        // an optional group none. A minimum of 2 with one option selected is reported as missing.
        qint64 needed = group.min_selections;
        if (needed < 1)
            needed = group.is_required ? 1 : 0;
        if (needed == 0)
            continue;
        const auto count = std::count_if(_selectedModifiers.begin(), _selectedModifiers.end(), [&](const ProductModifier& m) { return m.group_id == group.id; });
        if (count < needed)
            missing.append(group);
    }
    return missing;
}

void KioskProvider::setCustomizerNotes(const QString& text)
{
    userActivity();
    _customizerNote = text;
    notify();
}

void KioskProvider::confirmCustomizer(double quantity)
{
    // Written as !(quantity > 0) so that a NaN quantity is refused as well as zero and negatives.
    if (!_customizingProduct || !isCustomizerSelectionValid() || !(quantity > 0) || !FigureLimits::isQuantity(quantity))
        return;
    userActivity();
    CartItem::Init init;
    init.selectedModifiers = _selectedModifiers;
    // The customer's own words: the menus' components marker in them would take stock off the
    // articles it names at the sale.
    const QString note = SalesStore::withoutComboComponentMarker(_customizerNote).trimmed();
    if (!note.isEmpty())
        init.note = note;
    init.course = courseFor(*_customizingProduct);
    const double base = unitPriceOf(*_customizingProduct);
    // A custom price replaces the whole unit price, so the option prices must be added into it. A
    // product listed at 10.00 and now at 8.00, with options of +1.50 and -0.25, gives 9.25. The
    // result is rounded to cents and never falls below zero.
    if (base != _customizingProduct->priceTtc) {
        double unit = base;
        for (const ProductModifier& option : std::as_const(_selectedModifiers))
            unit += option.price_delta;
        init.customUnitPriceTtc = std::round(std::max(0.0, unit) * 100) / 100;
    }
    // A customised product always gets its own line, even if an identical one is in the cart.
    _cartLines.append(CartItem(*_customizingProduct, quantity, init));
    _customizingProduct.reset();
    _selectedModifiers.clear();
    _customizerNote.clear();
    if (_beep)
        _beep();
    notify();
}

void KioskProvider::closeCustomizer()
{
    userActivity();
    _customizingProduct.reset();
    _selectedModifiers.clear();
    _customizerNote.clear();
    notify();
}

void KioskProvider::updateQuantity(int index, double delta)
{
    userActivity();
    if (index < 0 || index >= _cartLines.size())
        return;
    _cartLines[index].quantity += delta;
    // Taking 1 from a line of 1 removes it, which shifts the index of the lines after it.
    if (_cartLines[index].quantity <= 0)
        _cartLines.removeAt(index);
    notify();
}

void KioskProvider::removeFromCart(int index)
{
    userActivity();
    if (index < 0 || index >= _cartLines.size())
        return;
    _cartLines.removeAt(index);
    notify();
}

void KioskProvider::clearPaymentError()
{
    if (!_paymentError)
        return;
    _paymentError.reset();
    notify();
}

void KioskProvider::resetToAttract()
{
    _inactivityTimer.stop();
    _successTimer.stop();
    _step = KioskStep::attract;
    _cartLines.clear();
    _tentNumber.reset();
    _customizingProduct.reset();
    _selectedModifiers.clear();
    _paymentError.reset();
    // Cleared so that the next order can be submitted and its inactivity timer can start.
    _isProcessing = false;
    notify();
}

void KioskProvider::enterSuccess()
{
    // Leaving the cart filled here is possible because submitOrder() refuses to run on the success
    // step; resetToAttract() empties it when the countdown ends.
    _step = KioskStep::success;
    _successCountdown = 12;
    notify();
    _successTimer.stop();
    _successTimer.start();
}
