// The scan router of the sales screen: what each scanned code is, and where it goes.

#include "views/sales_screen/sales_screen.h"

#include <cmath>

#include <QApplication>

#include "core/utils/exception_text.h"
#include "config/root_holders.h"
#include "core/database/pos_database.h"
#include "core/database/catalog_store.h"
#include "core/database/sales_store.h"
#include "core/database/hospitality_store.h"
#include "core/hardware/scale_service.h"
#include "core/services/inactivity_guard_service.h"
#include "core/services/sound_service.h"
#include "providers/auth_provider.h"
#include "providers/cart_provider.h"
#include "providers/catalog_provider.h"
#include "providers/keyboard_provider.h"
#include "providers/restaurant_provider.h"
#include "providers/settings_provider.h"
#include "utils/ean_barcode_helper.h"
#include "utils/log.h"
#include "utils/money.h"
#include "utils/rounding.h"
#include "views/auth/left_to_right_text.h"
#include "views/auth/supervisor_auth_dialog.h"
#include "views/restaurant/widgets/pos_modifier_sheet.h"
#include "views/sales_screen/sales_message_bar.h"
#include "views/sales_screen/sales_screen_openers.h"
#include "views/widgets/out_of_stock_dialog.h"
#include "views/widgets/quick_cash_desk_dialogs.h"
#include "views/widgets/standard_order_view.h"

namespace {

// Brings call numbers to one form for comparison: " #k12 " and "K12" both become "K12". The trim
// comes before the "#" is removed, so a space right after the "#" stays.
QString callKey(const QString& text)
{
    return text.trimmed().toUpper().remove(u'#');
}

// Rounds first and then prints, so 0.4567 gives "0.457" and 1 gives "1.000". The decimal sign is a
// point, whatever the locale.
QString threeDecimals(double value)
{
    return QString::number(Rounding::roundTo(value, 3), 'f', 3);
}

// The answer of a finished catalogue lookup: nothing when it failed (the failure is logged).
std::optional<Product> lookupResult(QFuture<std::optional<Product>> future)
{
    // result() rethrows the lookup's exception, and on an unfinished future it would block the
    // interface; callers check isFinished() first. A failed lookup then reads like an unknown
    // article.
    try {
        return future.result();
    } catch (const std::exception& error) {
        kDebug("SalesScreen") << "catalogue lookup error:" << exceptionText(error);
    }
    return std::nullopt;
}

} // namespace

// Entry point of the scanner: filters out scans that belong to nobody, then queues the code with
// the ticket in front at that moment. Routing itself happens in _drainScans, at once or later, so
// a scan made while a dialog is open is not lost.
void SalesScreen::_onBarcodeScanned(const QString& code)
{
    // Comes before the early returns, so even a scan that is dropped counts as activity at the
    // till.
    InactivityGuardService::recordActivity();
    // A line key still waiting was the burst's own last key (an AZERTY "6"): the scanner took
    // the Enter that would have taken it back.
    _lineKeyHold.stop();
    const SalesScreenOpeners& openers = SalesScreenOpeners::current();
    // While the refund screen is open the scan is dropped here, not queued; otherwise it would be
    // sold once that screen closes.
    if (openers.isRefundShowing && openers.isRefundShowing())
        return;
    // What the scanner typed into the product search must not stay there: it would filter the
    // grid, and an Enter in the field would add the article a second time.
    if (VirtualKeyboardProvider* keyboard = VirtualKeyboardProvider::of(this))
        keyboard->clearPrimarySearch();
    if (code.trimmed().isEmpty())
        return;
    // A scan on a locked till (or before anyone logged in) is nobody's: kept, it would land in
    // a ticket of whoever unlocks next.
    if (!_isLoggedInAndUnlocked())
        return;
    RootHolders* h = holders();
    if (!h)
        return;
    // The follower is taken now, not when the scan is routed, because another ticket may be in
    // front by then.
    _scanQueue.append({code.trimmed(), TicketFollower(h->cart().activeTab())});
    _drainScans();
}

// Asked before a scan leaves the queue and again when a late lookup answers. Popups count as well
// as modal dialogs, so an open menu also holds scans back.
bool SalesScreen::_canRouteScanNow() const
{
    if (_page != Page::working || !_isLoggedInAndUnlocked())
        return false;
    // A dialog over the screen (payment, cash session, a PIN pad) keeps the scan for later.
    return QApplication::activeModalWidget() == nullptr && QApplication::activePopupWidget() == nullptr;
}

// Routes waiting scans one at a time, in the order they came, with a code held back from a late
// lookup ahead of the queue. It is called again by the scanner and by the end of a lookup.
void SalesScreen::_drainScans()
{
    // Dialogs opened while routing run the event loop, and a scan arriving there gets back here.
    // It returns and leaves its code in the queue, where the outer loop finds it on its next turn.
    if (_isRoutingScan)
        return;
    while (_heldLookupCode || !_scanQueue.isEmpty()) {
        // Checked before each scan, because the one just routed may have opened something. The
        // codes stay where they are and the timer takes over the retry.
        if (!_canRouteScanNow()) {
            _scanRetryTimer.start();
            return;
        }
        // The held code is taken out before the message is shown, so it cannot be tried again. The
        // loop then goes on with the next scan instead of stopping.
        if (_heldLookupCode && !_lookupTicketStillOn()) {
            _sayScanAbandoned(*std::exchange(_heldLookupCode, std::nullopt));
            continue;
        }
        if (!_heldLookupCode && !_queuedScanStillOn(_scanQueue.first())) {
            _sayScanAbandoned(_scanQueue.takeFirst().code);
            continue;
        }
        // Set before the code is taken and routed, so nothing that runs inside _routeScan can
        // start a second round.
        _isRoutingScan = true;
        const QString code = _heldLookupCode ? *std::exchange(_heldLookupCode, std::nullopt) : _scanQueue.takeFirst().code;
        // Routing may run dialogs during which the screen is destroyed, so no member may be
        // touched afterwards until this pointer has been checked.
        QPointer<SalesScreen> self(this);
        _routeScan(code);
        // With a lookup still running, _isRoutingScan is left set on purpose: it makes later scans
        // wait. The lookup's own continuation clears both flags and drains again.
        if (!self || _awaitingLookup)
            return;
        _isRoutingScan = false;
    }
}

// Tries the meanings of a code from the most specific to the most general: open ticket, past sale,
// scale label, variant, then pack or article. The first route that returns true ends the search,
// so moving a route changes which meaning wins when a code fits two.
void SalesScreen::_routeScan(const QString& code)
{
    RootHolders* h = holders();
    if (!h)
        return;
    // A scanner typing through an AZERTY layout delivers other characters than the label holds.
    // The raw and the decoded text are both kept, since either may be the right one.
    const QString ticketText = EanBarcodeHelper::decodeAzertyTicketOrBarcode(code);
    const bool hospitality = h->settings().isHospitalityMode();

    const QString upper = code.toUpper();
    const QString upperTicket = ticketText.toUpper();
    // Outside hospitality mode the open tickets are searched just for codes starting with K or #,
    // raw or decoded, so an ordinary barcode goes straight to the article routes. In hospitality
    // mode every code is tried against them.
    const bool callLike = upper.startsWith(u'K') || upper.startsWith(u'#') || upperTicket.startsWith(u'K')
                          || upperTicket.startsWith(u'#');
    if ((hospitality || callLike) && _routeOpenTicket(code, ticketText, hospitality))
        return;

    PosDatabase& db = h->database();
    // A code that looks like a ticket but matches no sale is not settled here: the article routes
    // still get it, and _routeNotAProduct takes it up if they find nothing.
    if (SalesStore::looksLikeTicketScan(code)) {
        std::optional<SaleOrder> sale;
        try {
            sale = db.sales().getSaleByRefOrBarcode(code);
        } catch (const std::exception& error) {
            kDebug("SalesScreen") << "ticket lookup error:" << error.what();
        }
        if (sale) {
            const SalesScreenOpeners& openers = SalesScreenOpeners::current();
            if (!(openers.isRefundShowing && openers.isRefundShowing())) {
                SoundService::instance().playBeep();
                _openRefundDialog(sale, sale->localRef);
            }
            // The code is used up even when the refund screen is already open, so a sale's
            // reference is not then searched as an article.
            return;
        }
    }

    // The decoded digits go along with the raw code; the routes below try the digits first and the
    // raw code when the two differ.
    const QString digits = EanBarcodeHelper::decodeAzertyBarcode(code);
    if (_routeScaleLabel(code, digits, hospitality))
        return;
    if (_routeVariant(code, digits))
        return;
    _routePackOrProduct(code, digits, hospitality);
}

// Brings an open ticket to the front by its call number, and starts the payment if it holds items.
// True means the code belonged to a ticket, even if it could not be loaded; false lets the other
// routes try.
bool SalesScreen::_routeOpenTicket(const QString& code, const QString& ticketText, bool hospitality)
{
    RootHolders* h = holders();
    try {
        PosDatabase& db = h->database();
        std::optional<QVariantMap> row = db.hospitality().getOpenOrderTabByCallNumber(code);
        // Second attempt with the decoded text, skipped when it is the same as the raw code and
        // would repeat the query.
        if (!row && !ticketText.isEmpty() && ticketText != code)
            row = db.hospitality().getOpenOrderTabByCallNumber(ticketText);
        if (!row)
            return false;
        CartProvider& cart = h->cart();
        // Must come before tabs() is read, so that the search below also sees the persisted
        // tickets and selects one already there rather than loading its row again.
        cart.loadPersistedOpenTabs();
        const QString id = row->value(QStringLiteral("id")).toString().trimmed();
        const QString call = callKey(row->value(QStringLiteral("call_number")).toString());
        const QList<OrderTab> tabs = cart.tabs();
        // By its id first: call numbers are each till's own, so another tab may carry the same.
        int found = -1;
        for (int i = 0; i < tabs.size() && found < 0 && !id.isEmpty(); ++i) {
            if (tabs[i].id == id)
                found = i;
        }
        // Runs only when the id found nothing. Both sides go through callKey, so "#k12" in the
        // database matches "K12" on a tab, and an empty number matches nothing.
        for (int i = 0; i < tabs.size() && found < 0 && !call.isEmpty(); ++i) {
            if (tabs[i].callNumber && callKey(*tabs[i].callNumber) == call)
                found = i;
        }
        // A tab already in the cart is just selected; otherwise the row is loaded. If that fails
        // the code still counts as handled, without a beep or a payment.
        if (found >= 0)
            cart.selectTab(found);
        else if (!cart.loadOpenTabRow(*row))
            return true;
        // The chosen table and the floor plan are put aside so that the called ticket is what the
        // cashier sees.
        if (hospitality) {
            h->restaurant().selectTable(std::nullopt);
            if (_showFloorPlan)
                setShowFloorPlan(false);
        }
        SoundService::instance().playBeep();
        // An empty ticket is brought to the front but not sent to payment.
        if (!cart.activeTab().items.isEmpty())
            _triggerCheckout();
        return true;
    } catch (const std::exception& error) {
        kDebug("SalesScreen") << "Kiosk barcode lookup error: " + QString::fromUtf8(error.what());
    }
    // A database error ends here as well, and the code goes on as if no open ticket carried it.
    return false;
}

// Picks the text for a refused add: the cart's error title, else its message, else the caller's
// fallback. It reads the cart's last error, so ask right after the refused call and before another
// one.
QString SalesScreen::_cartRefusal(const QString& fallback) const
{
    RootHolders* h = holders();
    if (!h)
        return fallback;
    const CartProvider& cart = h->cart();
    if (cart.lastErrorTitle() && !cart.lastErrorTitle()->isEmpty())
        return *cart.lastErrorTitle();
    if (cart.lastErrorMessage() && !cart.lastErrorMessage()->isEmpty())
        return *cart.lastErrorMessage();
    return fallback;
}

// Reports a sold-out article and nothing more; callers must return after it, or the article would
// still be added.
void SalesScreen::_show86(const Product& product)
{
    SoundService::instance().playError();
    showBar(QStringLiteral("Article épuisé (86 Cuisine) — ") + product.label, AppTheme::Outcome::refusal, 400);
}

void SalesScreen::_showTicketFirst()
{
    // An article goes to the active ticket, which the floor plan hides (often the table the
    // waiter left last): it is shown first, so the article lands on a ticket in sight.
    if (_workspace == Workspace::floorPlan)
        setShowFloorPlan(false);
}

// Expects holders() to be there: both callers arrive with an article from _askStockForScan, which
// returns none without it. On false the caller words the refusal through _cartRefusal.
bool SalesScreen::_addToCart(const Product& product, double quantity, bool hospitality)
{
    _showTicketFirst();
    CartProvider& cart = holders()->cart();
    if (hospitality)
        return cart.addHospitalityProduct(product, std::nullopt, {}, QString(), quantity);
    return cart.addProduct(product, quantity);
}

// Handles labels printed by a scale, which carry an article's reference and a price or a weight.
// False means the code is no label or its article is unknown here; true means it was dealt with,
// be it by an add, a refusal or a declined question.
bool SalesScreen::_routeScaleLabel(const QString& code, const QString& digits, bool hospitality)
{
    ScaleService& scale = ScaleService::instance();
    std::optional<ScaleBarcodeParseResult> parsed = scale.parseEmbeddedPriceOrWeightBarcode(digits);
    if (!parsed && digits != code)
        parsed = scale.parseEmbeddedPriceOrWeightBarcode(code);
    if (!parsed)
        return false;
    RootHolders* h = holders();
    CatalogProvider& catalog = h->catalog();
    // An article carrying the whole code as its own (an in-store code of 20 to 29) is that article
    // at its price, which the ordinary lookup finds: not a label of another article whose
    // reference its digits happen to hold, nor of 0,001 kg.
    if (catalog.isArticlesOwnCode(digits) || (digits != code && catalog.isArticlesOwnCode(code)))
        return false;
    // The loaded catalogue is searched first; the candidates below are looked up one by one only
    // while nothing has been found.
    std::optional<Product> product = ScaleService::matchScaleProduct(catalog.products(), *parsed);
    QStringList candidates{parsed->prefixAndCode, parsed->itemCode};
    if (!parsed->normalizedItemCode.isEmpty())
        candidates << parsed->normalizedItemCode;
    for (const QString& candidate : candidates) {
        if (product)
            break;
        // Only what the catalogue and the database answer at once: a label is no ERP query.
        QFuture<std::optional<Product>> lookup = catalog.findByBarcodeOrRef(candidate);
        // An unfinished lookup is left behind and its answer ignored, so the label route does not
        // wait.
        if (lookup.isFinished())
            product = lookupResult(lookup);
    }
    if (!product)
        return false;
    if (product->is86) {
        _show86(*product);
        return true;
    }
    CartProvider& cart = h->cart();
    // A printed price wins over a weight: the label is sold as one piece at that price, and the
    // weight is not used as a quantity.
    if (parsed->price && *parsed->price > 0) {
        const double price = *parsed->price;
        product = _askStockForScan(*product, 1, code);
        if (!product)
            return true;
        // A copy takes the label's price, leaving the catalogue's article as it was. At 12.00 with
        // 20 % VAT the price before tax is 12.00 / 1.20 = 10.0000; without VAT both prices are
        // equal.
        Product labelled = *product;
        labelled.priceTtc = price;
        labelled.priceHt = product->vatRate > 0 ? Rounding::roundTo(price / (1 + product->vatRate / 100), 4) : price;
        labelled.priceWholesale = 0;
        // Comes after the stock question, so a declined label leaves the floor plan where it was.
        _showTicketFirst();
        if (!cart.addLabelledProduct(labelled, price)) {
            showBar(_cartRefusal(QStringLiteral("Stock insuffisant pour cet article.")), AppTheme::Outcome::refusal, 380);
            return true;
        }
        showBar(product->label + QStringLiteral(" (") + leftToRightText(AppTheme::formatCurrency(price)) + QStringLiteral(") ajouté au panier"),
                AppTheme::Outcome::success, 400, 1500, QStringLiteral("sell"));
        return true;
    }
    // A label without a weight counts as one unit, so an empty quantity does not reach the cart.
    const double quantity = parsed->weightKg > 0 ? parsed->weightKg : 1;
    product = _askStockForScan(*product, quantity, code);
    if (!product)
        return true;
    if (!_addToCart(*product, quantity, hospitality)) {
        showBar(_cartRefusal(QStringLiteral("Stock insuffisant pour cet article.")), AppTheme::Outcome::refusal, 380);
        return true;
    }
    showBar(product->label + QStringLiteral(" (") + threeDecimals(parsed->weightKg) + QStringLiteral(" kg) ajouté au panier"),
            AppTheme::Outcome::success, 400, 1500, QStringLiteral("scale"));
    return true;
}

// Finds a size and colour by its own barcode. No question about stock is put here, unlike for
// labels, packs and articles: the cart decides, and its refusal is shown. False passes the code on
// to the pack and article route.
bool SalesScreen::_routeVariant(const QString& code, const QString& digits)
{
    RootHolders* h = holders();
    try {
        PosDatabase& db = h->database();
        std::optional<VariantLookup> found = db.catalog().getVariantByBarcode(digits);
        if (!found && digits != code)
            found = db.catalog().getVariantByBarcode(code);
        if (!found)
            return false;
        // The sold-out mark is read from the parent article, so it stops all its sizes and colours
        // at once.
        if (found->parent.is86) {
            _show86(found->parent);
            return true;
        }
        _showTicketFirst();
        CartProvider& cart = h->cart();
        if (cart.addVariantProduct(found->parent, found->variant)) {
            showBar(found->parent.label + QStringLiteral(" (") + found->variant.size_label + QStringLiteral(" · ")
                        + found->variant.color_label + QStringLiteral(") ajouté"),
                    AppTheme::Outcome::success, 420, 1600, QStringLiteral("checkroom"));
        } else {
            showBar(_cartRefusal(QStringLiteral("Stock insuffisant pour cette variante.")), AppTheme::Outcome::refusal, 400);
        }
        return true;
    } catch (const std::exception& error) {
        kDebug("SalesScreen") << "Variant barcode lookup error: " + QString::fromUtf8(error.what());
    }
    // Reached after a database error too, so the code still gets its chance as a pack or an
    // article.
    return false;
}

// Last route, which takes every code that reaches it and returns true on all paths. The local
// database comes first, then the catalogue's lookup, which may answer later; what nobody knows
// ends in _routeNotAProduct.
bool SalesScreen::_routePackOrProduct(const QString& code, const QString& digits, bool hospitality)
{
    RootHolders* h = holders();
    std::optional<ProductPackLookup> found;
    try {
        PosDatabase& db = h->database();
        found = db.catalog().getProductByBarcodeOrPack(digits);
        if (!found && digits != code)
            found = db.catalog().getProductByBarcodeOrPack(code);
    } catch (const std::exception& error) {
        kDebug("SalesScreen") << "product lookup error:" << error.what();
    }
    if (found && found->isPack) {
        if (found->product.is86) {
            _show86(found->product);
            return true;
        }
        // A pack quantity of 0 or 1 counts as 1, which also keeps the division below from dividing
        // by zero.
        const double n = found->product.packQty > 1 ? found->product.packQty : 1;
        const double packPrice = found->product.packPriceTtc;
        CartProvider& cart = h->cart();
        // Stock is asked for the units in the pack, not for one pack: a pack of 6 needs 6.
        const std::optional<Product> current = _askStockForScan(found->product, n, code);
        if (!current)
            return true;
        // This may be a fresher copy from the catalogue than the one the scan found, while the
        // pack's size and price stay those read before the question.
        const Product& product = *current;
        // A pack of 6 at 9.00 gives 1.50 a unit, and 1.25 before tax at 20 % VAT. The cart thus
        // gets 6 units that add up to the pack's price.
        const double unit = packPrice / n;
        Product packed = product;
        packed.priceTtc = unit;
        packed.priceHt = product.vatRate > 0 ? unit / (1 + product.vatRate / 100) : unit;
        packed.priceWholesale = 0;
        _showTicketFirst();
        // At the pack's own unit price: a rule lowering the article would otherwise join the
        // pack's units to a bottle's line at the rule's price, and the whole line be repriced.
        if (!cart.addFreePricedProduct(packed, n)) {
            showBar(_cartRefusal(QStringLiteral("Stock insuffisant pour ce pack.")), AppTheme::Outcome::refusal, 380);
            return true;
        }
        showBar(QStringLiteral("Pack (") + QString::number(qint64(n)) + QStringLiteral("×) ajouté — ") + product.label
                    + QStringLiteral(" (") + AppTheme::formatCurrency(packPrice) + QStringLiteral(")"),
                AppTheme::Outcome::success, 420, 1600, QStringLiteral("inventory_2"));
        return true;
    }
    if (found) {
        _routeFoundProduct(found->product, hospitality, code);
        return true;
    }
    QFuture<std::optional<Product>> lookup = h->catalog().findByBarcodeOrRef(code);
    // Shared by the immediate and the late answer. It holds a bare this, so the late path must
    // check that the screen still exists before calling it.
    auto finish = [this, code, digits, hospitality](const std::optional<Product>& product) {
        if (product)
            _routeFoundProduct(*product, hospitality, code);
        else
            _routeNotAProduct(code, digits, EanBarcodeHelper::decodeAzertyTicketOrBarcode(code));
    };
    // Answered on the spot: no flag is set, and the loop in _drainScans simply goes on to the next
    // scan.
    if (lookup.isFinished()) {
        finish(lookupResult(lookup));
        return true;
    }
    // The ERP answers later: the next scans wait for this one, and its answer goes to the ticket
    // it was scanned for, by the cashier who scanned it, once nothing is open over the screen.
    _awaitingLookup = true;
    _lookupTicket = TicketFollower(h->cart().activeTab());
    QPointer<SalesScreen> self(this);
    // Kept for comparison when the answer comes: a different epoch by then means the till was
    // locked in between, and the answer is thrown away.
    const quint64 epoch = _scanEpoch;
    // The application is the context, so this runs on its thread even if the screen is gone; hence
    // the guarded pointer is checked first. The order of tests matters: a locked till, then a
    // changed ticket, then an open dialog, and only then the add.
    lookup.then(qApp, [self, finish, code, epoch](const std::optional<Product>& product) {
              if (!self)
                  return;
              RootHolders* holders = self->holders();
              if (self->_scanEpoch != epoch || !holders) {
                  // Locked meanwhile: nobody's scan.
              } else if (!self->_lookupTicketStillOn()) {
                  self->_sayScanAbandoned(code);
              } else if (!self->_canRouteScanNow()) {
                  // Routed again when the dialog closes, if its ticket is still the one in
                  // front; an article found is in the catalogue by then, and comes at once.
                  self->_heldLookupCode = code;
              } else {
                  finish(product);
              }
              // finish may have opened dialogs, so the screen is checked once more. Both flags
              // must be cleared before the drain, which would otherwise return at once.
              if (self) {
                  self->_awaitingLookup = false;
                  self->_isRoutingScan = false;
                  self->_drainScans();
              }
          })
        .onFailed(qApp, [self] {
            // Catches a failed lookup as well as an exception thrown in the continuation above.
            // Without clearing the flags here, scans would stay queued behind a lookup that is
            // over.
            kDebug("SalesScreen") << "catalogue lookup failed";
            if (self) {
                self->_awaitingLookup = false;
                self->_isRoutingScan = false;
                self->_drainScans();
            }
        });
    return true;
}

// Adds a known article, or first asks what it needs: a variant, then the dish's options in
// hospitality mode, then stock. Used by local finds and by catalogue answers alike.
void SalesScreen::_routeFoundProduct(const Product& product, bool hospitality, const QString& code)
{
    if (product.is86) {
        _show86(product);
        return;
    }
    _showTicketFirst();
    RootHolders* h = holders();
    PosDatabase& db = h->database();
    CartProvider& cart = h->cart();
    QPointer<SalesScreen> self(this);
    const SalesScreenOpeners& openers = SalesScreenOpeners::current();
    if (product.hasVariants) {
        QList<ProductVariant> variants;
        try {
            variants = db.catalog().getVariantsForProduct(product.id, true);
        } catch (const std::exception& error) {
            kDebug("SalesScreen") << "variants read error:" << error.what();
        }
        // An article marked with variants but without any on record, or whose variants could not
        // be read, goes on as an ordinary article.
        if (!variants.isEmpty()) {
            if (!openers.pickVariant) {
                reportUnavailable("variant matrix");
                return;
            }
            // The picker runs the event loop: the size goes to the ticket it was scanned for.
            TicketFollower ticket(cart.activeTab());
            const std::optional<ProductVariant> chosen = openers.pickVariant(this, product, variants);
            // The screen is checked before the ticket, since the picker may have outlived it; a
            // cancelled picker adds nothing and says nothing.
            if (!chosen || !self)
                return;
            if (!ticket.stillOn(cart.activeTab())) {
                _sayScanAbandoned(code);
                return;
            }
            if (cart.addVariantProduct(product, *chosen))
                showBar(product.label + QStringLiteral(" (") + chosen->size_label + QStringLiteral(" · ") + chosen->color_label
                            + QStringLiteral(") ajouté"),
                        AppTheme::Outcome::success, 420, 1600, QStringLiteral("checkroom"));
            else
                showBar(_cartRefusal(QStringLiteral("Stock insuffisant pour cette variante.")), AppTheme::Outcome::refusal, 400);
            return;
        }
    }
    if (hospitality) {
        bool needsSheet = false;
        bool storedOptions = false;
        try {
            for (const ModifierGroup& group : db.hospitality().getModifierGroups(product.id, product.category)) {
                storedOptions = storedOptions || !group.modifiers.isEmpty();
                // A group forces the sheet only if it has options to choose from and asks for a
                // choice. A required group without options does not, nor does one with options,
                // not required and with a minimum of 0.
                needsSheet = needsSheet || (!group.modifiers.isEmpty() && (group.is_required || group.min_selections >= 1));
            }
        } catch (const std::exception& error) {
            kDebug("SalesScreen") << "modifier groups read error:" << error.what();
        }
        // Without stored options the sheet shows the dish's built-in groups: they decide.
        if (!storedOptions)
            needsSheet = PosModifierSheet::contextualGroupsRequired(product);
        // From here the sheet has charge of the dish: this method adds nothing itself, and a
        // waiting scale weight stays waiting.
        if (needsSheet) {
            if (openers.modifierSheet)
                openers.modifierSheet(this, product);
            else
                reportUnavailable("modifier sheet");
            return;
        }
    }
    // The list layout weighs with its own tile: a scanned article takes that weight as well.
    const QPointer<StandardOrderView> listView = _workspace == Workspace::standard ? findChild<StandardOrderView*>() : nullptr;
    // A weight read from the top bar goes before the list view's own. With 0.482 waiting the
    // article is added as 0.482 kg; with none, or with zero, as 1 unit.
    std::optional<double> weight = _pendingScaleWeightKg;
    if (!weight && listView)
        weight = listView->pendingWeight();
    const double quantity = weight && *weight > 0 ? *weight : 1;
    const std::optional<Product> current = _askStockForScan(product, quantity, code);
    if (!current)
        return;
    // A refusal returns before the weights are cleared, so the weighed goods need not go on the
    // scale again for the next scan.
    if (!_addToCart(*current, quantity, hospitality)) {
        showBar(_cartRefusal(QStringLiteral("Stock insuffisant pour cet article.")), AppTheme::Outcome::refusal, 380);
        return;
    }
    // Both weights are dropped after a successful add, including the one that was not used, or the
    // next article would take it.
    _pendingScaleWeightKg.reset();
    if (listView)
        listView->dropPendingWeight();
    if (quantity != 1)
        showBar(current->label + QStringLiteral(" (") + threeDecimals(quantity) + QStringLiteral(" kg) ajouté au panier"),
                AppTheme::Outcome::success, 380, 1400, QStringLiteral("check_circle"));
    else
        showBar(current->label + QStringLiteral(" ajouté au panier"), AppTheme::Outcome::success, 380, 1400,
                QStringLiteral("check_circle"));
}

// Asks about stock and then checks that the world is still the same. Callers must add the returned
// article, not the one they passed in; an empty result means stop, with any message already shown
// by this method or the dialog.
std::optional<Product> SalesScreen::_askStockForScan(const Product& product, double quantity, const QString& code)
{
    RootHolders* h = holders();
    if (!h)
        return std::nullopt;
    // The question runs the event loop: the ticket may be paid or merged away and another one
    // brought forward, or the kitchen mark the article sold out, before the cashier answers.
    TicketFollower ticket(h->cart().activeTab());
    QPointer<SalesScreen> self(this);
    // The order of the tests counts: holders() is a member call, so it may run only after self is
    // known to be alive. The holders are read anew because the question may have outlasted the
    // earlier ones.
    if (!OutOfStockDialog::checkAndConfirm(this, product, quantity) || !self || !(h = holders()))
        return std::nullopt;
    if (!ticket.stillOn(h->cart().activeTab())) {
        _sayScanAbandoned(code);
        return std::nullopt;
    }
    // An article the ERP's lookup just brought may not be in the loaded list yet: the copy asked stands.
    const Product* held = h->catalog().productById(product.id);
    // Checked again on the catalogue's present copy, as the caller's was read before the question.
    if (held && held->is86) {
        _show86(*held);
        return std::nullopt;
    }
    // held points into the catalogue, so a copy is returned that stays valid if the list is
    // reloaded.
    return held ? *held : product;
}

// End of the line for codes no article answers to: a past sale or a ticket-like code opens the
// refund, anything else asks the cashier whether to create an article or sell a miscellaneous one.
void SalesScreen::_routeNotAProduct(const QString& code, const QString& digits, const QString& ticketText)
{
    RootHolders* h = holders();
    std::optional<SaleOrder> sale;
    try {
        sale = h->database().sales().getSaleByRefOrBarcode(code);
    } catch (const std::exception& error) {
        kDebug("SalesScreen") << "ticket lookup error:" << error.what();
    }
    const SalesScreenOpeners& openers = SalesScreenOpeners::current();
    // A ticket-like code without a sale still opens the refund, with the decoded text as its
    // reference and no order filled in.
    if (sale || SalesStore::looksLikeTicketScan(code)) {
        if (!(openers.isRefundShowing && openers.isRefundShowing())) {
            SoundService::instance().playBeep();
            _openRefundDialog(sale, sale ? std::optional<QString>(sale->localRef) : std::optional<QString>(ticketText));
        }
        return;
    }
    // One such question at a time: a further unknown code arriving meanwhile is let go.
    if (_isUnknownBarcodeDialogOpen)
        return;
    if (h->settings().soundItemNotFound())
        SoundService::instance().playError();
    const QString shown = digits.isEmpty() ? code : digits;
    _isUnknownBarcodeDialogOpen = true;
    QPointer<SalesScreen> self(this);
    const std::optional<QString> answer = UnknownBarcodeActionDialog::show(this, shown);
    if (!self)
        return;
    // A closed dialog gives an empty answer, which equals neither word, so just the flag is reset
    // below.
    if (answer == u"create") {
        const std::optional<PosUser> who = SupervisorAuthDialog::ensurePermission(this, QStringLiteral("CRÉATION D'ARTICLE"),
            QStringLiteral("Autorisation requise pour créer un nouvel article catalogue (") + shown + QStringLiteral(")."),
            QStringLiteral("accessManagement"));
        // The permission question runs the event loop too, so a granted right is not enough: the
        // screen must still be there.
        if (who && self) {
            if (openers.createProduct) {
                openers.createProduct(this, shown);
                // Reloads the catalogue after the creation screen, so that a new article can be
                // found by the next scan.
                if (self)
                    h->catalog().loadCatalog(true);
            } else {
                reportUnavailable("product creation");
            }
        }
    } else if (answer == u"misc") {
        _openArticleDiversDialog();
    }
    if (self)
        _isUnknownBarcodeDialogOpen = false;
}

// Opens the refund after the permission question. An order, a bare reference or neither may be
// given; they are passed on unchanged.
void SalesScreen::_openRefundDialog(const std::optional<SaleOrder>& initialOrder, const std::optional<QString>& initialTicketRef)
{
    const SalesScreenOpeners& openers = SalesScreenOpeners::current();
    // _isOpeningRefund covers the time of the permission question, when the refund screen does not
    // yet show; without it a second request would stack another question.
    if ((openers.isRefundShowing && openers.isRefundShowing()) || _isOpeningRefund)
        return;
    _isOpeningRefund = true;
    QPointer<SalesScreen> self(this);
    const std::optional<PosUser> who = SupervisorAuthDialog::ensurePermission(this, QStringLiteral("Retours & Avoirs"),
        QStringLiteral("Autorisation requise pour effectuer un retour ou remboursement client."), QStringLiteral("refundOrder"));
    if (!self)
        return;
    // Asked a second time, because a refund may have been opened by another way while the
    // permission question was up.
    if (who && !(openers.isRefundShowing && openers.isRefundShowing())) {
        if (openers.refund)
            openers.refund(this, initialOrder, initialTicketRef);
        else
            reportUnavailable("refund dialog");
    }
    if (self)
        _isOpeningRefund = false;
}

// Runs the ticket check for the lookup and for the queued scans without using the answers.
// Abandoning a scan, with its message, is left to _drainScans and to the lookup's continuation.
void SalesScreen::_followLookupTicket()
{
    if (_awaitingLookup || _heldLookupCode)
        _lookupTicketStillOn();
    for (QueuedScan& queued : _scanQueue)
        _queuedScanStillOn(queued);
}

bool SalesScreen::_queuedScanStillOn(QueuedScan& queued)
{
    RootHolders* h = holders();
    // Without holders the answer is no, so a scan whose ticket cannot be checked is abandoned
    // rather than added to whichever is in front.
    return h && queued.ticket.stillOn(h->cart().activeTab());
}

bool SalesScreen::_lookupTicketStillOn()
{
    RootHolders* h = holders();
    return h && _lookupTicket.stillOn(h->cart().activeTab());
}

void SalesScreen::_sayScanAbandoned(const QString& code)
{
    showBar(QStringLiteral("Scan « ") + code + QStringLiteral(" » abandonné : le ticket a changé. Scannez à nouveau."), AppTheme::Outcome::refusal, 520);
}

// Forgets a scale weight kept for the next article once its ticket is no longer the one followed,
// so it is not applied to another customer's goods.
void SalesScreen::_dropPendingWeightIfTicketEnded()
{
    RootHolders* h = holders();
    if (!_pendingScaleWeightKg || !h)
        return;
    if (!_pendingScaleWeightTicket.stillOn(h->cart().activeTab()))
        _pendingScaleWeightKg.reset();
}

// Reads the scale and puts the weight on the selected line, or keeps it for the next article when
// no line is selected. The reading comes back later, so the flag blocks a second one and the top
// bar is rebuilt at both ends.
void SalesScreen::_handleReadScaleWeight()
{
    if (_isReadingScale)
        return;
    _isReadingScale = true;
    _rebuildTopBar();
    QPointer<SalesScreen> self(this);
    // The reading may arrive after the screen has closed; the continuation then stops before
    // touching it.
    ScaleService::instance().readWeight().then(qApp, [self](const ScaleReadingResult& reading) {
        if (!self)
            return;
        SalesScreen& screen = *self;
        RootHolders* h = screen.holders();
        screen.hideBar();
        const double weight = reading.weightKg.value_or(0);
        // Without holders no weight is used, but the code below still runs and frees the button
        // for another reading.
        if (!h) {
        } else if (!reading.isUsableWeight()) {
            if (h->settings().soundItemNotFound())
                SoundService::instance().playError();
            screen.showBar(reading.message.isEmpty() ? QStringLiteral("Aucun poids stable détecté sur la balance.") : reading.message,
                           AppTheme::Outcome::warning, 420, 3000, QStringLiteral("scale"));
        } else {
            CartProvider& cart = h->cart();
            const int index = cart.selectedItemIndex();
            // Covers both no selection and a selection past the end of the ticket. The weight is
            // stored with its ticket, so that _dropPendingWeightIfTicketEnded can tell when it has
            // gone stale.
            if (index < 0 || index >= cart.items().size()) {
                screen._pendingScaleWeightKg = weight;
                screen._pendingScaleWeightTicket = TicketFollower(cart.activeTab());
                SoundService::instance().playSuccess();
                screen.showBar(QStringLiteral("Poids lu : ") + threeDecimals(weight)
                                   + QStringLiteral(" kg — Scannez ou sélectionnez un article pour appliquer ce poids."),
                               AppTheme::Outcome::scaleInfo, 420, 3000);
            } else {
                const CartItem line = cart.items().at(index);
                // Taken before the question, because lines may be added or removed during it and
                // the index may then point to another article.
                const CartProvider::LineRef weighed = cart.lineRef(index);
                if (OutOfStockDialog::checkAndConfirm(self, line.product, weight, index) && self) {
                    // The ticket may have changed under the question: the weight goes to the
                    // weighed line, or nowhere.
                    const int now = cart.indexOfLine(weighed);
                    if (now < 0) {
                        screen._sayLineChangedMeanwhile();
                    } else if (!cart.setItemQuantity(now, weight)) {
                        screen.showBar(cart.lastErrorMessage().value_or(QStringLiteral("Stock insuffisant pour ce poids.")),
                                       AppTheme::Outcome::refusal, 400);
                    } else {
                        // The weight has found its line, so one kept from an earlier reading is
                        // dropped too and does not land on the next scan.
                        screen._pendingScaleWeightKg.reset();
                        SoundService::instance().playSuccess();
                        screen.showBar(QStringLiteral("Poids appliqué à ") + line.product.label + QStringLiteral(" : ")
                                           + threeDecimals(weight) + QStringLiteral(" kg"),
                                       AppTheme::Outcome::success, 420, 2000);
                    }
                }
            }
        }
        // The stock question above may have closed the screen, so it is checked again before the
        // flag is reset.
        if (self) {
            self->_isReadingScale = false;
            self->_rebuildTopBar();
        }
    });
}
