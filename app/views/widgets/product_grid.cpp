// The grid's state: holders and subscriptions, the search debounce, the submit routing of
// typed and scanned text, the refund shortcut and the caches of the restaurant mode.

#include "views/widgets/product_grid.h"

#include <QLineEdit>
#include <QScopeGuard>
#include <QShowEvent>
#include <QTableView>
#include <QTimer>

#include <algorithm>
#include <cmath>

#include "config/root_holders.h"
#include "core/database/pos_database.h"
#include "core/database/catalog_store.h"
#include "core/database/sales_store.h"
#include "core/database/hospitality_store.h"
#include "core/hardware/scale_service.h"
#include "core/services/sound_service.h"
#include "providers/auth_provider.h"
#include "providers/cart_provider.h"
#include "providers/catalog_provider.h"
#include "providers/combo_selection_result.h"
#include "providers/keyboard_provider.h"
#include "providers/settings_provider.h"
#include "utils/ean_barcode_helper.h"
#include "views/auth/supervisor_auth_dialog.h"
#include "views/restaurant/widgets/pos_modifier_sheet.h"
#include "views/widgets/product_grid_delegate.h"
#include "views/widgets/product_grid_model.h"
#include "views/widgets/product_grid_notice.h"
#include "views/widgets/typed_entry_guard.h"

namespace {

// The grid whose search field takes ProductGrid::requestSearchFocus (the latest shown).
QPointer<ProductGrid>& activeSearchFocusRequest()
{
    // Being a QPointer, this turns null by itself when its grid is destroyed, so a later request
    // finds nothing instead of a dangling pointer.
    static QPointer<ProductGrid> grid;
    return grid;
}

// One flag shared by all grids, beside the per-grid _refundDialogOpen: a refund opened from one
// grid also holds back the others. It is a plain bool because it is touched on the UI thread only.
bool refundFlag = false;


} // namespace

bool RefundDialogFlag::isOpen()
{
    return refundFlag;
}

void RefundDialogFlag::setOpen(bool open)
{
    refundFlag = open;
}

ProductGrid::ProductGrid(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("productGrid"));
    // The grid fits itself to the width it is offered (columns, wrapped buttons).
    setMinimumSize(1, 1);
    _searchDebounce = new QTimer(this);
    // A restart while it runs puts the timeout off, so a burst of typing ends in one pass: keys at
    // 0, 100 and 200 ms give a single timeout at 360 ms.
    _searchDebounce->setSingleShot(true);
    _searchDebounce->setInterval(160);
    connect(_searchDebounce, &QTimer::timeout, this, &ProductGrid::_applyDebouncedSearch);
    _productModel = new ProductGridModel(this);
    _directModel = new ProductGridModel(this);
    _directModel->setShowsAllRows(true); // its view takes the height of all its rows
    _delegate = new ProductGridDelegate(this);
    _buildSearchHeader();
    _buildVehicleBanner();
    _buildNavigation();
    _buildProductViews();
}

ProductGrid::~ProductGrid()
{
    // Only the grid that holds the request gives it up; when another grid was shown later, that
    // one keeps it.
    if (activeSearchFocusRequest() == this)
        activeSearchFocusRequest() = nullptr;
    // Qt would cut these connections only in the QObject destructor, after this class's members
    // are gone; a signal arriving in between would run a slot on them.
    for (const QMetaObject::Connection& c : std::as_const(_subscriptions))
        disconnect(c);
    // The keyboard may have been destroyed first, hence the test. The search field is still alive
    // here, because child widgets are deleted after this body.
    if (_keyboard) {
        _keyboard->unregisterPrimarySearch(_search);
        _keyboard->detach(_search);
    }
}

void ProductGrid::requestSearchFocus()
{
    if (ProductGrid* grid = activeSearchFocusRequest())
        grid->_focusPrimarySearchBar();
}

void ProductGrid::setKeyboard(VirtualKeyboardProvider* keyboard)
{
    // Without this, a replaced keyboard would go on redrawing the header.
    if (_keyboard)
        disconnect(_keyboard, nullptr, this, nullptr);
    _keyboard = keyboard;
    // The keyboard button is drawn in the accent colour while the keyboard is shown.
    if (keyboard)
        connect(keyboard, &VirtualKeyboardProvider::changed, this, &ProductGrid::_updateSearchHeader);
    // Before the first show the registration is left to showEvent; a keyboard set later than that
    // has to be registered here.
    if (_firstShowDone)
        _registerPrimarySearch();
}

CatalogProvider& ProductGrid::catalog() const
{
    // Like the three accessors below, this dereferences _holders unchecked: call it only once
    // attachHolders() has returned true.
    return _holders->catalog();
}

CartProvider& ProductGrid::cart() const
{
    return _holders->cart();
}

SettingsProvider& ProductGrid::settings() const
{
    return _holders->settings();
}

PosDatabase& ProductGrid::database() const
{
    return _holders->database();
}

// Finds the root's holders and subscribes to them. False means none was found; nothing is kept
// then, and the next show or submit tries again.
bool ProductGrid::attachHolders()
{
    // This early return keeps the subscriptions from being connected a second time, which would
    // run the slots twice per signal.
    if (_holders)
        return true;
    _holders = RootHolders::of(this);
    if (!_holders)
        return false;
    CatalogProvider& holder = catalog();
    if (_listenedCatalog != &holder) {
        _listenedCatalog = &holder;
        // Starting from the current sync time, a first change signal without a new sync does not
        // re-read the options and combos that the first show loads.
        _lastSeenCatalogSync = holder.lastSyncTime();
        _subscriptions << connect(&holder, &CatalogProvider::changed, this, &ProductGrid::_onCatalogProviderChanged);
    }
    _subscriptions << connect(&cart(), &CartProvider::changed, this, &ProductGrid::_onCartChanged);
    _subscriptions << connect(&settings(), &SettingsProvider::changed, this, &ProductGrid::_rebuild);
    // The header's admin buttons follow whoever is logged in now, not who was at the last redraw.
    if (AuthProvider* auth = AuthProvider::of(this))
        _subscriptions << connect(auth, &AuthProvider::changed, this, &ProductGrid::_rebuild);
    PosDatabase& db = database();
    _subscriptions << connect(&db, &PosDatabase::onRestaurantUpdated, this, [this] {
        _refreshModifierGroupsCache();
        _refreshActiveCombosCache();
    });
    // Both refreshers return at once outside hospitality mode, so in a plain shop a stock change
    // costs at most the recent ranking.
    _subscriptions << connect(&db, &PosDatabase::onStockUpdated, this, [this] {
        _refreshModifierGroupsCache();
        _refreshActiveCombosCache();
        if (_recentTopActive)
            _refreshRecentTopProductIds();
    });
    _subscriptions << connect(&db, &PosDatabase::onProduct86Updated, this, [this] {
        // The catalogue re-reads the product itself: the change names it.
        if (!isShown())
            return;
        _refreshActiveCombosCache();
    });
    _subscriptions << connect(&db, &PosDatabase::onPromotionsUpdated, this, [this] {
        if (!isShown())
            return;
        cart().refreshActivePricingRules();
        _refreshActiveCombosCache();
        _rebuild();
    });
    return true;
}

void ProductGrid::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Without holders the accessors cannot be used, so the rest waits for a later show.
    if (!attachHolders())
        return;
    activeSearchFocusRequest() = this;
    if (!_firstShowDone) {
        _firstShowDone = true;
        QPointer<ProductGrid> self(this);
        // Registration waits for the event loop to come round, after this show event is done; by
        // then the grid may be hidden or deleted, so both are tested.
        QTimer::singleShot(0, this, [self] {
            if (self && self->isShown())
                self->_registerPrimarySearch();
        });
        // Qt marks a widget visible before sending its show event, so isShown() already holds
        // inside these two and what they read is kept. Later re-reads come from the subscriptions.
        _refreshModifierGroupsCache();
        _refreshActiveCombosCache();
    }
    // Runs at each show so that quantities and prices are set in the models before the cards are
    // arranged.
    _onCartChanged();
    _rebuild();
}

void ProductGrid::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    _searchDebounce->stop();
}

void ProductGrid::_focusPrimarySearchBar()
{
    if (isShown())
        _search->setFocus(Qt::OtherFocusReason);
}

void ProductGrid::_registerPrimarySearch()
{
    if (!_keyboard)
        return;
    // The keyboard keeps the callback and may outlive the grid, so it captures a guarded pointer
    // instead of this.
    QPointer<ProductGrid> self(this);
    // The field's own textChanged runs the debounce; the keyboard only needs the submit.
    _keyboard->registerPrimarySearch(_search, QStringLiteral("Recherche produit..."), {}, [self] {
        if (self)
            self->handleSearchSubmit();
    });
}

void ProductGrid::_onSearchDebounced(const QString& text)
{
    _pendingSearchText = text;
    // A pass still waiting on a lookup compares this number with the one it started from and drops
    // its older text.
    ++_searchRound;
    _searchDebounce->start();
}

void ProductGrid::_applyDebouncedSearch()
{
    if (!isShown() || !_holders)
        return;
    QPointer<ProductGrid> self(this);
    // Copied because the ticket path below can wait while the field takes keys, and those keys
    // overwrite _pendingSearchText.
    const QString text = _pendingSearchText;
    const QString trimmed = text.trimmed();
    // While typing, a ticket-like text is looked up from six characters on: five characters only
    // filter the catalogue, the sixth starts the lookup. Enter has no such minimum.
    if (SalesStore::looksLikeTicketScan(trimmed) && trimmed.size() >= 6) {
        // True means the text is dealt with, by the refund path or by newer typing, so the
        // catalogue must not be filtered by it.
        if (_tryOpenTicketRefund(trimmed)) {
            if (self)
                emit searchApplied();
            return;
        }
        if (!self)
            return;
    }
    // Tested again because the lookup above may have waited long enough for the grid to be hidden.
    // The query gets the text as typed, spaces included.
    if (isShown())
        catalog().setSearchQuery(text);
    emit searchApplied();
}

void ProductGrid::_clearSearch()
{
    _searchDebounce->stop();
    ++_searchRound;
    {
        // With signals blocked, emptying the field does not start a new debounced pass through
        // textChanged; the header is then updated by hand below.
        const QSignalBlocker blocker(_search);
        _search->clear();
    }
    _pendingSearchText.clear();
    _updateSearchHeader();
    catalog().clearSearch();
}

bool ProductGrid::_add(const Product& product, double quantity)
{
    // False means the cart refused the article; callers then call _showCartRefusal(), which reads
    // the reason from the cart.
    if (settings().isHospitalityMode())
        return cart().addHospitalityProduct(product, std::nullopt, {}, QString(), quantity);
    return cart().addProduct(product, quantity);
}

void ProductGrid::_showCartRefusal(bool red)
{
    // The title is preferred and the message stands in when the title is missing or blank. With
    // neither, no notice appears.
    const QString text = cart().lastErrorTitle().value_or(QString()).trimmed().isEmpty()
        ? cart().lastErrorMessage().value_or(QString())
        : *cart().lastErrorTitle();
    if (!text.trimmed().isEmpty())
        FloatingNotice::show(this, text, red ? FloatingNotice::Tone::error : FloatingNotice::Tone::neutral);
}

// The routes run in a fixed order and the first that takes the text ends the routing: ticket,
// weight label, variant barcode, product code, then any sale. Lookups and dialogs may run the
// event loop, so gone() is asked again before acting on their results.
void ProductGrid::handleSearchSubmit()
{
    QPointer<ProductGrid> self(this);
    // Emits on every way out, refused entries included, so whoever waits for submitRouted is
    // released even when nothing was routed.
    const auto routed = qScopeGuard([self] {
        if (self)
            emit self->submitRouted();
    });
    const QString text = _search->text().trimmed();
    if (text.isEmpty() || _isSubmitting || !attachHolders())
        return;
    // A refused Enter (one already running) is no new pass of the search.
    _searchDebounce->stop();
    // Also makes a debounced pass that is still waiting for its product lookup give up, so the
    // same text is not handled twice.
    ++_searchRound;
    // One entry at a time: a second Enter while the ERP answers the first adds nothing.
    _isSubmitting = true;
    // Guards run in reverse order of declaration, so the flag is already down when submitRouted is
    // emitted and a listener may submit again at once.
    const auto submitted = qScopeGuard([self] {
        if (self)
            self->_isSubmitting = false;
    });
    TypedEntryGuard entry(this, cart(), text);
    // The order matters: self is tested first, since isShown() on a deleted grid would read freed
    // memory.
    const auto gone = [&] { return !self || !self->isShown() || entry.moved(); };

    // A ticket reference.
    if (SalesStore::looksLikeTicketScan(text)) {
        if (_tryOpenTicketRefund(text) || gone())
            return;
    }
    // The lookups below use the decoded code, while the ticket lookups get the text as entered.
    const QString code = EanBarcodeHelper::decodeAzertyBarcode(text);

    // A weight label, unless the whole code is an article's own (an in-store code of 20 to 29).
    std::optional<ScaleBarcodeParseResult> label = ScaleService::parseScaleBarcode(code, settings().scaleBarcodePrefix());
    if (label && catalog().isArticlesOwnCode(code))
        label.reset();
    if (label) {
        // The loaded list is tried first, then up to three lookups: prefix with code, item code,
        // normalised item code. If all fail, the whole code goes on to the variant and product
        // routes.
        std::optional<Product> found = ScaleService::matchScaleProduct(catalog().products(), *label);
        if (!found)
            found = lookUpTypedCode(catalog(), label->prefixAndCode, "ProductGrid", &entry);
        if (!found && !gone())
            found = lookUpTypedCode(catalog(), label->itemCode, "ProductGrid", &entry);
        // A normalised code of 0 is skipped, as it would look up an article whose code is just
        // "0".
        if (!found && !gone() && label->normalizedItemCode != u"0")
            found = lookUpTypedCode(catalog(), label->normalizedItemCode, "ProductGrid", &entry);
        if (gone())
            return;
        if (found) {
            if (found->is86) {
                _show86BlockedSnackBar(*found);
                return;
            }
            // With no hook set the stock question counts as passed. The quantity asked about is
            // the label's weight, not one piece.
            if (_hooks.checkStock && !_hooks.checkStock(this, *found, label->weightKg, std::nullopt))
                return;
            if (gone())
                return;
            // Called only for its sold-out test; the result is dropped and the label's own copy is
            // added, so its figures stay.
            if (!_afterWait(*found, true))
                return;
            // The field is emptied only after a successful add; after a refusal the text stays for
            // correction or another Enter.
            if (_add(*found, label->weightKg))
                _clearSearch();
            else
                _showCartRefusal();
            return;
        }
    }

    // A variant's barcode.
    std::optional<VariantLookup> variant;
    try {
        // A failed read is logged and treated as no match, so the text can still be found as a
        // product.
        variant = database().catalog().getVariantByBarcode(code);
    } catch (const std::exception& error) {
        qWarning().noquote() << "[ProductGrid] Variant lookup failed:" << error.what();
    }
    if (variant && !gone()) {
        // Sold out is judged on the parent article, as the variant is sold under it.
        if (variant->parent.is86) {
            _show86BlockedSnackBar(variant->parent);
            return;
        }
        if (cart().addVariantProduct(variant->parent, variant->variant))
            _clearSearch();
        else
            _showCartRefusal();
        return;
    }

    // A product's barcode or reference.
    const std::optional<Product> found = lookUpTypedCode(catalog(), code, "ProductGrid", &entry);
    if (gone())
        return;
    if (found) {
        if (found->is86) {
            _show86BlockedSnackBar(*found);
            return;
        }
        if (found->hasVariants) {
            // False means there was no variant to offer, and the article goes on to be added as a
            // plain product.
            if (_openVariantMatrixIfAvailable(*found)) {
                // The picker itself has added the choice, if any, so the field is emptied even
                // when it was closed without one.
                if (!gone())
                    _clearSearch();
                return;
            }
            if (gone())
                return;
        }
        if (settings().isHospitalityMode() && _productHasRequiredModifiers(*found)) {
            // Emptied before the sheet opens, since nothing is added here: the sheet is handed the
            // product and takes over.
            _clearSearch();
            if (_hooks.showModifierSheet)
                _hooks.showModifierSheet(this, *found);
            return;
        }
        if (_hooks.checkStock && !_hooks.checkStock(this, *found, 1, std::nullopt))
            return;
        if (gone())
            return;
        // From here the catalogue's present copy is used, so a price changed during the stock
        // question is the one sold.
        const std::optional<Product> current = _afterWait(*found);
        if (!current)
            return;
        if (_add(*current, 1))
            _clearSearch();
        else
            _showCartRefusal();
        return;
    }

    // Nothing matched: a sale may still be found by its id or ERP reference.
    if (_tryOpenTicketRefund(text) || gone())
        return;
    // The error sound is kept for a text that leaves no card at all; one that still filters some
    // products is a normal search.
    if (settings().soundItemNotFound() && catalog().filteredProducts().isEmpty())
        SoundService::instance().playError();
}

// True means the text is dealt with and the caller must stop; false means it should be treated as
// product text. An open refund dialog gives true, so a scan behind it adds nothing to the cart.
bool ProductGrid::_tryOpenTicketRefund(const QString& input)
{
    if (_refundDialogOpen || RefundDialogFlag::isOpen())
        return true;
    const QString text = input.trimmed();
    if (text.isEmpty())
        return false;
    std::optional<SaleOrder> sale;
    try {
        sale = database().sales().getSaleByRefOrBarcode(text);
    } catch (const std::exception& error) {
        qWarning().noquote() << "[ProductGrid] Sale lookup failed:" << error.what();
    }
    // A word that begins as a reference does ("avocat", "posters") is a product search when no
    // sale answers it.
    const bool ticketLike = SalesStore::mayNameATicket(text);
    // Without a sale there are three outcomes: text unlike a ticket returns false, ticket-like
    // text that matches a product code also returns false, and the rest opens the refund with no
    // sale.
    if (!sale) {
        if (!ticketLike)
            return false;
        QPointer<ProductGrid> self(this);
        // The product lookup may wait while the field takes keys; a changed number afterwards
        // tells that the text is out of date.
        const quint64 round = _searchRound;
        const bool isProduct = lookUpTypedCode(catalog(), EanBarcodeHelper::decodeAzertyBarcode(text), "ProductGrid").has_value();
        if (!self)
            return false;
        // Typed on meanwhile: the newer text had its own pass, this one is done with.
        if (_searchRound != round)
            return true;
        if (isProduct)
            return false;
    }
    QPointer<ProductGrid> self(this);
    if (isShown() && !_refundDialogOpen && !RefundDialogFlag::isOpen()) {
        // Emptied before the supervisor is asked; the local copy of the text is what the refund
        // gets later.
        _clearSearch();
        const bool granted = SupervisorAuthDialog::ensurePermission(this, QStringLiteral("REMBOURSEMENT / RETOUR CLIENT"),
                                 QStringLiteral("Autorisation requise pour effectuer un retour ou remboursement client."),
                                 QStringLiteral("refundOrder"))
                                 .has_value();
        // The permission dialog runs its own event loop, in which the grid can be closed or
        // another refund opened, so everything is tested again, self first.
        if (granted && self && isShown() && !_refundDialogOpen && !RefundDialogFlag::isOpen()) {
            _refundDialogOpen = true;
            RefundDialogFlag::setOpen(true);
            // Clears both flags even if the hook throws. The shared one is cleared without asking
            // self, or a grid deleted during the dialog would block refunds everywhere.
            const auto clearFlags = qScopeGuard([self] {
                RefundDialogFlag::setOpen(false);
                if (self)
                    self->_refundDialogOpen = false;
            });
            const QString decoded = EanBarcodeHelper::decodeAzertyTicketOrBarcode(text);
            if (settings().soundItemAdded())
                SoundService::instance().playBeep();
            // With a sale found its local reference is passed; otherwise the decoded text, for the
            // dialog to work from.
            if (_hooks.openRefund)
                _hooks.openRefund(this, sale, sale ? sale->localRef : decoded);
        }
    }
    // Also true when permission was refused or the grid was hidden: the text was a ticket and must
    // not be tried as a product.
    return true;
}

void ProductGrid::_show86BlockedSnackBar(const Product& product)
{
    SoundService::instance().playError();
    FloatingNotice::hideCurrent(this);
    FloatingNotice::show(this, QStringLiteral("Article épuisé (86 Cuisine) — ") + product.label, FloatingNotice::Tone::error);
}

std::optional<Product> ProductGrid::_afterWait(const Product& asked, bool keepAsked)
{
    // An article the ERP's lookup just brought may not be in the loaded list yet: the copy asked stands.
    const Product* held = catalog().productById(asked.id);
    // Null when the loaded list does not have the article; there is then nothing newer to test.
    if (held && held->is86) {
        _show86BlockedSnackBar(*held);
        return std::nullopt;
    }
    // Returned by value, so the result stays valid if the catalogue reloads its list afterwards.
    return held && !keepAsked ? *held : asked;
}

bool ProductGrid::_openVariantMatrixIfAvailable(const Product& product)
{
    QList<ProductVariant> variants;
    try {
        variants = database().catalog().getVariantsForProduct(product.id, true);
    } catch (const std::exception& error) {
        qWarning().noquote() << "[ProductGrid] Variants not read:" << error.what();
    }
    // A failed read leaves the list empty and ends here too, so the article is then handled as one
    // without variants.
    if (variants.isEmpty() || !isShown())
        return false;
    SoundService::instance().playClick();
    QPointer<ProductGrid> self(this);
    const std::optional<ProductVariant> chosen = _hooks.pickVariant ? _hooks.pickVariant(this, product, variants) : std::nullopt;
    if (chosen && self && isShown() && !cart().addVariantProduct(product, *chosen))
        _showCartRefusal();
    // True means the picker's turn has come and gone, not that something was added: a cancelled
    // choice and a missing hook give it as well.
    return true;
}

bool ProductGrid::_productHasRequiredModifiers(const Product& product) const
{
    bool specificFound = false;
    for (const ModifierGroup& group : _modifierGroupsCache) {
        const bool applies = group.isGlobal() || group.product_ids.contains(product.id)
            || (group.hasCategoryFilter() && group.matchesCategory(product.category));
        if (!applies)
            continue;
        // Only a group tied to the article or its category counts as specific; a global one does
        // not. It counts even when it has no options in it.
        if (group.hasCategoryFilter() || group.hasProductFilter())
            specificFound = true;
        // Either mark is enough: a group not flagged as required but with a minimum of 1 needs the
        // sheet. A required group without options does not, as nothing could be chosen.
        if (!group.modifiers.isEmpty() && (group.is_required || group.min_selections > 0))
            return true;
    }
    // Optional groups of its own settle the matter, so the word-based fallback below cannot force
    // the sheet on this article.
    if (specificFound)
        return false;
    // No group of its own: the built-in groups of the dish's words decide.
    return _hooks.contextualGroupsRequired ? _hooks.contextualGroupsRequired(product) : PosModifierSheet::contextualGroupsRequired(product);
}

bool ProductGrid::_productHasArticleSpecificModifiers(const Product& product) const
{
    // Narrower than the test above: only groups naming this article count, not global or category
    // ones, and whether they are required plays no part.
    for (const ModifierGroup& group : _modifierGroupsCache)
        if (group.product_ids.contains(product.id) && !group.modifiers.isEmpty())
            return true;
    return false;
}

void ProductGrid::_refreshModifierGroupsCache()
{
    if (!_holders || !settings().isHospitalityMode())
        return;
    try {
        QList<ModifierGroup> groups = database().hospitality().getModifierGroups();
        // A hidden grid drops what it read and keeps the former list, as it does when the read
        // throws.
        if (isShown()) {
            _modifierGroupsCache = std::move(groups);
            _rebuild();
        }
    } catch (const std::exception& error) {
        qWarning().noquote() << "[ProductGrid] Option groups not read:" << error.what();
    }
}

void ProductGrid::_refreshActiveCombosCache()
{
    // Same rules as for the option groups: nothing outside hospitality mode, and the former list
    // stays when hidden or on failure.
    if (!_holders || !settings().isHospitalityMode())
        return;
    try {
        QList<ComboMenu> combos = database().hospitality().getComboMenus(true);
        if (isShown()) {
            _activeCombosCache = std::move(combos);
            _rebuild();
        }
    } catch (const std::exception& error) {
        qWarning().noquote() << "[ProductGrid] Combos not read:" << error.what();
    }
}

QList<Product> ProductGrid::_resolveDisplayedProducts(bool searching)
{
    // A search looks through the whole catalogue even while the recent view is on.
    if (!_recentTopActive || searching)
        return catalog().filteredProducts();
    if (_recentTopProductIds.isEmpty())
        return {};
    const QList<Product> all = catalog().products();
    // Maps ids to positions so the ranking can be walked in its own order without scanning the
    // catalogue per id. Ranking 7, 3, 9 with 3 no longer loaded gives 7, 9.
    QHash<qint64, qsizetype> byId;
    byId.reserve(all.size());
    for (qsizetype i = 0; i < all.size(); ++i)
        byId.insert(all.at(i).id, i);
    QList<Product> result;
    for (qint64 id : std::as_const(_recentTopProductIds)) {
        const auto it = byId.constFind(id);
        if (it != byId.cend())
            result.append(all.at(*it));
    }
    return result;
}

void ProductGrid::_onCatalogProviderChanged()
{
    if (!_listenedCatalog)
        return;
    const std::optional<QDateTime> sync = _listenedCatalog->lastSyncTime();
    // Changes without a new sync, such as another search query, only redraw; the database is read
    // again only when the sync time moved.
    if (sync != _lastSeenCatalogSync) {
        // Stored before the re-reads, so a change signalled during them does not start them again.
        _lastSeenCatalogSync = sync;
        _refreshModifierGroupsCache();
        _refreshActiveCombosCache();
        if (_recentTopActive)
            _refreshRecentTopProductIds();
    }
    _rebuild();
}

void ProductGrid::_onCartChanged()
{
    if (!_holders)
        return;
    CartProvider& holder = cart();
    // The ids whose quantity may be on the ticket: its lines' products and combo components.
    QSet<qint64> ids;
    for (const CartItem& line : holder.items()) {
        ids.insert(line.product.id);
        // A combo's components are recorded in its line's note, so their cards can show a quantity
        // although they have no line of their own.
        for (qint64 id : ComboSelectionResult::extractComponentIds(line.note))
            ids.insert(id);
    }
    QHash<qint64, double> quantities;
    for (qint64 id : std::as_const(ids)) {
        const double quantity = holder.getProductQuantityInCart(id);
        // Zeros are left out, so an id missing from the map means none on the ticket.
        if (quantity != 0)
            quantities.insert(id, quantity);
    }
    const QString key = holder.pricingSignature();
    CartProvider* source = &holder;
    // Prices are worked out when the models ask, not here. The function holds the cart by pointer,
    // so the cart must outlive its calls.
    const auto price = [source](const Product& product) {
        return ProductGridModel::PriceRecord{source->effectivePriceForProduct(product), source->selectedCustomer().isWholesale};
    };
    for (ProductGridModel* model : {_productModel, _directModel}) {
        model->setPriceSource(price, key);
        model->setQuantities(quantities);
    }
    _updateVehicleBanner();
}

void ProductGrid::setRecentTopActive(bool active)
{
    if (active == _recentTopActive)
        return;
    _recentTopActive = active;
    // Drawn at once with the ranking already held, then again when the refresh below has read the
    // sales.
    _rebuild();
    if (active)
        _refreshRecentTopProductIds();
}

// Sums quantities per article; ties go to the one in the newer sale, then to the one met first.
// Newest sale A x1, B x2 and an older one A x1, C x3 give C (3), then A and B (2 each).
QList<qint64> ProductGrid::rankRecentTop(const QList<SaleOrder>& sales)
{
    struct Rank {
        double quantity = 0;
        int position = 0;
    };
    QHash<qint64, Rank> ranks;
    QList<qint64> order;
    for (int position = 0; position < sales.size(); ++position) {
        const SaleOrder& sale = sales.at(position);
        if (sale.isRefund())
            continue;
        for (const CartItem& line : sale.items) {
            // Lines without a real article id and lines of zero or negative quantity would distort
            // the sums, so they are left out.
            if (line.product.id < 1 || line.quantity <= 0)
                continue;
            auto it = ranks.find(line.product.id);
            if (it == ranks.end()) {
                // The position is set only at the first meeting; as the sales come newest first,
                // it marks the latest sale of the article.
                it = ranks.insert(line.product.id, Rank{0, position});
                order.append(line.product.id);
            }
            it->quantity += line.quantity;
        }
    }
    // Has to be stable: two articles first met in the same sale with equal sums compare equal and
    // keep their order of appearance.
    std::stable_sort(order.begin(), order.end(), [&ranks](qint64 a, qint64 b) {
        const Rank& x = ranks[a];
        const Rank& y = ranks[b];
        if (x.quantity != y.quantity)
            return x.quantity > y.quantity;
        return x.position < y.position;
    });
    return order;
}

void ProductGrid::_refreshRecentTopProductIds()
{
    if (!_holders)
        return;
    QPointer<ProductGrid> self(this);
    try {
        const QList<qint64> ranked = rankRecentTop(database().sales().getRecentSales(20));
        // When the grid is hidden or the read fails, the former ranking stays.
        if (self && isShown()) {
            _recentTopProductIds = ranked;
            _rebuild();
        }
    } catch (const std::exception& error) {
        qWarning().noquote() << "[ProductGrid] Recent sales not read:" << error.what();
    }
    // Emitted after a failed read too, so a waiting listener is not left hanging.
    if (self)
        emit recentTopRefreshed();
}
