#pragma once

#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QDateTime>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <optional>

#include "models/cake_order.h"
#include "models/hospitality_promotions.h"
#include "models/line_list_encoder.h"
#include "models/product_variant.h"
#include "models/repair_order.h"
#include "models/restaurant/product_modifier.h"
#include "models/restaurant_table.h"
#include "providers/cart_checkout.h"
#include "providers/cart_kitchen.h"
#include "providers/cart_parking_services.h"
#include "providers/cart_line_index.h"
#include "providers/cart_services.h"
#include "providers/order_tab.h"
#include "providers/cart_cashier.h"

class CatalogProvider;
class PosDatabase;

// The sale in progress: the open tabs, the active one, and the operations on them. One instance
// for the application; everything runs on the event loop. Open-tab rows are written synchronously
// on that loop (database statements are short), so a tab is never changed by two operations at once.
class CartProvider : public QObject, public CartCashier {
    Q_OBJECT
    Q_INTERFACES(CartCashier)

public:
    // What the cart reads of the station settings, asked at every use.
    using SettingsSource = std::function<CartSettings()>;

    explicit CartProvider(PosDatabase& database, SettingsSource settings = {}, QObject* parent = nullptr);
    ~CartProvider() override;

    // Reading.
    QList<OrderTab> tabs() const { return _tabs; }
    int activeTabIndex() const { return _activeTabIndex; }
    // The position of the tab of this id, or -1.
    int indexOfTab(const QString& id) const;
    const OrderTab& activeTab() const { return _tabs.at(_activeTabIndex); }
    std::optional<OrderTab> findTabForTable(const QString& tableId) const;
    QString cashierName() const override { return _cashierName; }
    qint64 nextTicketNumber() const { return _nextTicketNumber; }
    qint64 nextCallNumber() const { return _nextCallNumber; }
    std::optional<QString> lastErrorMessage() const { return _lastErrorMessage; }
    std::optional<QString> lastErrorTitle() const { return _lastErrorTitle; }
    int pendingPersistCount() const { return _pendingPersistCount; }
    QSet<QString> persistedTabIds() const { return _persistedTabIds; }
    bool isDisposed() const { return _isDisposed; }
    // The reason the last save of a shared tab met another station's version, shown to the user.
    std::optional<QString> lastConflictMessage() const { return _lastConflictMessage; }
    CartSettings settings() const;

    // Tabs.
    void setCashierName(const QString& name) override;
    void selectTab(int index);
    void addNewTab();
    void openOrSwitchToCounterTab(const QString& serviceType, bool forceNew = false);
    void openOrSwitchToTableTab(const RestaurantTable& table, const std::optional<QString>& floorName = std::nullopt,
                                std::optional<qint64> guestCount = std::nullopt);
    void setTabGuestCount(qint64 count);
    void setTabCallNumber(const QString& number);
    void setTabServiceType(const QString& serviceType);
    void setDeliveryDetails(const QString& phone, const QString& address, const QString& driver, const QString& source, double fee);
    void closeTab(int index);
    void clearTableTab(const QString& tableId);
    // Puts `lines` in place of the lines of the tab `tabId` (a leisure session's time line put
    // on or taken off its table's check), then saves it, mirrors it onto the floor plan and
    // notifies. Nothing happens without such a tab.
    void replaceTabLines(const QString& tabId, const QList<CartItem>& lines);
    void clearCart();
    void dispose();

    // Adding products and prices.
    bool addProduct(const Product& product, double quantity = 1);
    bool addHospitalityProduct(const Product& product, std::optional<CourseType> course = std::nullopt,
                               const QList<ProductModifier>& modifiers = {}, const QString& note = QString(), double quantity = 1);
    bool addVariantProduct(const Product& product, const ProductVariant& variant);
    // One unit of a price label's article at the printed price: no pricing rule lowers it, and it
    // joins only a line of the article at that same price.
    bool addLabelledProduct(const Product& product, double unitPriceTtc);
    // An article sold at the price it carries (the cashier's "Article Divers", a pack's unit): no
    // pricing rule lowers it, and it joins only a line of the article at that same price.
    bool addFreePricedProduct(const Product& product, double quantity);
    bool addComboSelection(const ComboMenu& menu, const QList<Product>& products, qint64 quantity);
    double effectivePriceForProduct(const Product& product, std::optional<bool> isWholesaleCustomer = std::nullopt) const;
    double getProductQuantityInCart(qint64 productId, std::optional<int> excludeIndex = std::nullopt) const;
    double getVariantQuantityInCart(std::optional<qint64> variantId, qint64 productId, const QString& label) const;
    QList<PricingRule> activePricingRules() const { return _activePricingRules; }
    // What effectivePriceForProduct depends on at this moment: the customer's tariff and, for
    // each rule in force, its terms and whether its time window is open now. Shown prices are
    // redrawn when it changes (a happy hour that began, an edited rule).
    QString pricingSignature() const;
    void setActivePricingRules(const QList<PricingRule>& rules);
    void refreshActivePricingRules();

    // Line edits, discounts, serial numbers and totals (active tab).
    QList<CartItem> items() const { return activeTab().items; }
    int selectedItemIndex() const { return activeTab().selectedItemIndex; }
    std::optional<CartItem> selectedItem() const;
    Customer selectedCustomer() const { return activeTab().selectedCustomer; }
    double totalTtc() const;
    bool isVatExempt() const;
    double totalHt() const;
    double totalVat() const;
    // The VAT shown beside the HT: the total in cents less the HT in cents, so that the two
    // figures a cashier reads add up to the total (each rounded alone, 1 591,875 and 318,375
    // read 1 591,88 and 318,38 under a total of 1 910,25).
    double shownVat() const;
    double totalDiscount() const;
    // The part of totalDiscount given away on comped lines ("Offert"), which no discount
    // action takes back and no discount is taken from.
    double compDiscount() const;
    double amountDueTtc() const;
    double serviceChargeAmount() const;
    qint64 itemCount() const { return activeTab().itemCount(); }
    double globalDiscountPercent() const { return activeTab().globalDiscountPercent; }
    bool setItemQuantity(int index, double quantity);
    bool incrementQuantity(int index);
    void decrementQuantity(int index);
    void removeItem(int index);
    // A line of the active ticket as the cashier saw it before a dialog (a PIN, a confirmation),
    // and where it is once the dialog is over: meanwhile another station or a tablet may have
    // changed the ticket. -1 when the line is gone, the ticket is another one, or the line's
    // quantities changed (the cashier decided on what it was).
    struct LineRef {
        QString tabId;
        QString lineId;
        qint64 productId = 0;
        int index = -1;
        double quantity = 0;
        double sentToKitchenQty = 0;
    };
    LineRef lineRef(int index) const;
    int indexOfLine(const LineRef& line) const;
    // Puts `line` into the active tab at `position` (clamped to the lines) as it is, selects it,
    // then saves and notifies: the duplicate of a line keeps its price, discount and note.
    void insertItem(int position, const CartItem& line);
    void selectItem(int index);
    void setItemPrice(int index, double price);
    void setItemDiscount(int index, DiscountType type, double value);
    void removeItemDiscount(int index);
    void setGlobalDiscount(DiscountType type, double value);
    void removeGlobalDiscount();
    void setItemSerialNumbers(int index, const QStringList& serials);
    void selectCustomer(const Customer& customer);
    void refreshCartState();

    // Checkout: stores the active tab as one sale, then closes that tab. A retry of a tab whose
    // sale is already stored (double click, failure after the write) stores nothing more and
    // returns the stored ticket. Throws the refusals of the sale write; the tab then stays open.
    SaleOrder completeCheckout(const CheckoutRequest& request);
    // What a payment is worked out from on the active ticket: its id, its lines, what was
    // already paid on it and its customer.
    QString checkoutSnapshot() const;
    void setCheckoutServices(const CheckoutServices& services) { _checkout = services; }

    // Floor plan, sounds and customer display.
    void setServices(const CartServices& services);

    // Persistence.
    // The till's loaded catalogue, when it has one (null: none): a stored tab's articles are
    // taken from it, and only the ones it does not hold are read from the database. Held
    // weakly, so a catalogue that goes first is simply no longer asked.
    void setCatalog(const CatalogProvider* catalog);
    void loadPersistedOpenTabs();
    bool loadOpenTabRow(const QVariantMap& row);

    // Kitchen: dispatch, courses and holds, voids and comps (active tab unless said otherwise).
    void setKitchenPrinting(const CartKitchenPrinting& printing) { _kitchenPrinting = printing; }
    // Stores one kitchen order per station and marks the sent lines in one write; throws when
    // that write fails (then nothing is stored or marked). Returns the orders in station order.
    QList<KitchenOrder> dispatchCurrentTabToKitchen(bool includeHeld, const QString& waiterName,
                                                    const KitchenDispatchOptions& options = {});
    QList<KitchenOrder> fireHeldCourse(std::optional<CourseType> course, const QString& waiterName);
    void toggleItemHeld(int index);
    void setItemCourse(int index, CourseType course);
    bool updateItemModifiersAndCourse(int index, CourseType course, const QList<ProductModifier>& modifiers,
                                      const QString& note, double quantity);
    QList<CartItem> heldItems() const;
    qint64 heldItemsCount() const;
    QList<CartItem> unsentKitchenItems() const;
    qint64 unsentKitchenCount() const;
    // The same for any check, the active one or not (a table's, on the floor plan).
    static QList<CartItem> unsentKitchenItemsOf(const OrderTab& tab);
    static qint64 unsentKitchenCountOf(const OrderTab& tab);
    // The callers have asked for the reason and any approval; these take them as given.
    void reduceSentItemQtyWithKitchenAlert(int index, const QString& userName, const QString& reason, double newQuantity);
    void voidItemWithKitchenAlert(int index, const QString& userName, const QString& reason);
    void voidCurrentOrderWithKitchenAlert(bool releaseTable, const QString& userName, const QString& reason);
    void markItemAsComp(int index, const QString& userName, const QString& reason);
    // Parking, resuming, the ticket's vehicle, workshop and cake orders.
    void setSelectedVehicle(const std::optional<VehicleInfo>& vehicle);
    void clearVehicle();
    std::optional<VehicleInfo> selectedVehicle() const { return activeTab().selectedVehicle; }
    // "Véhicule: " and the vehicle's receipt summary; none without a vehicle.
    std::optional<QString> vehicleSummaryNote() const;
    void setParkingServices(const CartParkingServices& services) { _parking = services; }
    // Stores the active tab as a parked ticket and takes it out of the cart. Throws when the
    // parked ticket cannot be stored; the tab then stays as it was.
    void parkCurrentOrder(const QString& name = QString());
    // Why the active ticket cannot be parked, if it cannot (every road to parking asks this).
    std::optional<QString> parkingRefusal() const;
    // After a park refused on a check changed elsewhere (OpenTabChangedError): saves the tab
    // against the stored check, taking in the other station's lines, notifies, and gives the
    // message to show the cashier.
    QString takeInChangedCheck(const QString& tabId);
    // Takes the parked ticket off the parked list first, then opens it as a new tab; false (with
    // the cart's error texts set) when another till or cart already took it. Throws when the
    // parked list cannot be reached; nothing is opened then.
    bool resumeParkedOrder(const QString& parkedOrderId, const QList<CartItem>& lines, const Customer& customer);
    bool addProductForVehicle(const Product& product, const std::optional<QString>& oemRef = std::nullopt,
                              const std::optional<VehicleInfo>& vehicle = std::nullopt);
    void addSpecialOrderPartItem(const QString& partLabel, const QString& orderRef, double deposit, double fullPrice);
    void addConsigneItem(const QString& description, double amount, bool isRefund = false);
    void loadRepairOrderIntoCart(const RepairOrder& order);
    // Rebuilds the ticket that carries `order` from it, the active ticket staying active; false
    // when no ticket carries it. `before`, the order as the ticket was given it, tells the lines
    // the cashier added by hand, which the ticket keeps.
    bool refreshLinkedRepairOrder(const RepairOrder& order, const RepairOrder& before);
    void loadCakeOrderBalanceIntoCart(const CakeOrder& order);
    // Checkout: partial split.
    // Stores one part of a split bill as its own sale, then records it on the tab it was started
    // on (an amount paid, or the paid quantities removed) and closes that tab when nothing is
    // left to pay. Throws the refusals of the sale write; the tab is then unchanged.
    SaleOrder completePartialSplitCheckout(const PartialSplitRequest& request);
    // Table transfer and merge, serial numbers of phone lines.
    // Moves the tab of one table onto another table; nothing when no tab holds the first.
    void reassignTableTab(const QString& fromTableId, const RestaurantTable& toTable, const std::optional<QString>& floorName);
    // Pours the tab of one table into the tab of another (a transfer when the other has none).
    void mergeTableTabs(const QString& sourceTableId, const RestaurantTable& targetTable, const std::optional<QString>& floorName);
    void setItemSerialAndNote(int index, const std::optional<QString>& note, const std::optional<QString>& serial);
    static bool isValidImeiLuhn(const QString& text);
    QSet<QString> collectCartSerials(std::optional<int> skipIndex = std::nullopt) const;
    QList<int> lineIndicesNeedingImei() const;
    QList<CartItem> pendingPhoneItemsWithoutImei() const;

signals:
    void changed();

private:
    friend class CartProviderTestAccess;

    OrderTab& active() { return _tabs[_activeTabIndex]; }
    void _removeTabKeepingTheActiveOne(int index);
    void notify();
    QString _nextFormattedCallNumber();
    void _resetSingleTabFields(OrderTab& tab) const;
    void _applyServiceChannelVatToTab(OrderTab& tab) const;
    // The lines priced at the customer's former tariff (wholesale or not) take the new one; a
    // price set by hand, a label's, a pack's, a variant's or an offered line's stays. Whether any
    // line changed.
    bool _repriceForTariff(OrderTab& tab, bool wasWholesale) const;
    void _persistTabAsync(const QString& tabId);
    void _deletePersistedTabAsync(const std::optional<QString>& tabId, const std::optional<QString>& tableId);
    // Whether the counter ticket's row is done with: deleted at `version`, or already gone.
    bool _deleteStoredTabAtVersion(const QString& tabId, qint64 version);
    // The tab was read at a stored version and its check is no longer stored (paid or deleted
    // on another station).
    bool _storedCheckGone(const OrderTab& tab);
    void _finishPersist();
    void _onOpenTabsUpdated();
    // The articles that stored lines name (defined with the persistence).
    class TabArticles;
    // `lines` are the `list`-th of the line lists that `articles` was made for.
    OrderTab _buildOrderTabFromRow(const QVariantMap& row, const StoredLineList& lines, const QHash<qint64, Customer>& customers,
                                   const TabArticles& articles, size_t list) const;
    void _restoreActiveIndex(const std::optional<QString>& tabId, const std::optional<QString>& tableId, int prevSelectedItemIndex = -1,
        const QString& prevSelectedLineId = QString());
    void editTail();
    bool refuse86(const Product& product, const QString& messagePrefix);
    bool _acceptAddedQuantity(const Product& product, double quantity, const CartSettings& s);
    // The adds, at the given unit price (a price label's) or at the article's effective price.
    bool _addProduct(const Product& product, double quantity, std::optional<double> unitPrice);
    bool _addHospitalityProduct(const Product& product, std::optional<CourseType> course, const QList<ProductModifier>& modifiers,
                                const QString& note, double quantity, std::optional<double> unitPrice);
    // Sets the refusal as the cart's error, with its sound; always false.
    bool _refuseFigure(const QString& message);
    static void _keepSerialsWithinQuantity(CartItem& line);
    // The line ids of the check stored for the table (none when it has no stored check).
    QSet<QString> _storedLineIdsOfTable(const QString& tableId) const;
    // A discount rate or amount that a ticket can hold; otherwise the refusal is set.
    bool _acceptDiscountFigure(DiscountType type, double value);
    void giveCounterCallNumber(OrderTab& tab);
    std::optional<double> channelVatOverride(const OrderTab& tab, double productVatRate) const;

    // Station side effects, never waited for and never failing the operation.
    void _playSound(CartSound sound);
    void _showIdleWelcome();
    void _pushItemAddedToDisplay(const CartItem& line);
    void _pushCartTotalOrWelcomeToDisplay();
    // Mirrors a table tab (the active one when no id is given) onto its table.
    void _syncBoundTableIfNeeded(const std::optional<QString>& tabId = std::nullopt);

    // Kitchen dispatch, voids and comps.
    CartKitchenSettings _kitchenSettings() const;
    void _printInBackground(const std::function<QFuture<PrinterResult>()>& print, const QString& failurePrefix, const QString& orderRef);
    void _dispatchKitchenVoidNoticeForItems(const QString& userName, const QString& reason,
                                            const QList<QPair<CartItem, double>>& items, const OrderTab& tab);
    void _logHospitalityVoid(const OrderTab& tab, const QString& voidType, const QString& userName, const QString& reason,
                             double amount, double quantity, const std::optional<CartItem>& line, bool wasSent,
                             const QString& failurePrefix);
    std::optional<QString> _kitchenFloorName(const OrderTab& tab) const;
    // Parking, resuming, workshop and cake orders.
    int _acquireLinkedOrderTab(const QString& title, const std::optional<QString>& repairOrderId,
                               const std::optional<QString>& cakeOrderId);
    Customer _resolveLinkedCustomer(std::optional<qint64> customerId, const QString& name, const std::optional<QString>& phone);
    void resetLinkedOrderTab(OrderTab& tab, const QString& title, const Customer& customer);
    void appendTradeLine(const Product& product, double unitPrice, const QString& note);
    // Checkout: settings, lines, master checks and the steps after the sale write.
    CheckoutSettings _checkoutSettings() const;
    DeviceRole _checkoutDeviceRole() const;
    QString _nextFiscalTicketRef(const CheckoutSettings& settings);
    std::optional<qint64> _nextCheckoutCallNumber();
    bool _isWalkInCustomer(const Customer& customer) const;
    QList<CartItem> _checkoutLines(const OrderTab& tab, bool exempt, double deliveryFee, double serviceCharge) const;
    static QList<CartItem> _prorateLoyaltyDiscountOnItems(const QList<CartItem>& lines, double amount);
    void _fillStationFields(SaleOrder& order, const OrderTab& tab, const CheckoutSettings& settings, bool secondaryViaMaster) const;
    // Takes the voucher and the points on the master; each flag is set as soon as the master took
    // (or may have taken) that part, even when the check then fails.
    void _checkOnMaster(const SaleOrder& order, const CheckoutSettings& settings, bool redeemVoucher, bool redeemPoints,
                        double pointsToRedeem, double loyaltyApplied, bool& voucherTaken, bool& pointsTaken);
    void _closeTabAfterSale(const QString& tabId, bool clearErrors);
    void _updateLinkedOrders(const std::optional<QString>& repairOrderId, const std::optional<QString>& cakeOrderId, const QString& saleId);
    void _retryPendingLinkedOrderUpdates();
    void _propagateSale(const SaleOrder& order, const CheckoutSettings& settings, double pointsToEarn, bool earnOnMaster);
    void _releaseTableAfterSplit(const QString& tableId, const SaleOrder& order, const CheckoutSettings& settings);
    // The line index of the active tab, the tail of line edits, audit entries.
    // The index brought in step with the active tab's lines (rebuilt when they changed since).
    CartLineIndex& activeLineIndex();
    // The index when it describes the active tab's lines as they are, else null.
    const CartLineIndex* currentLineIndex() const;
    void playItemAddedBeep();
    // After a line edit: the cue (none for no sound), the display (the added line when given,
    // else the ticket total), the table mirror, the save, the notification.
    void lineEditTail(std::optional<CartSound> sound, std::optional<int> addedLine = std::nullopt);
    void auditCartChange(const QString& action, const QString& details, double amount, const QString& entityType,
                         const QString& entityId) const;
    int indexOfTableTab(const QString& tableId) const;

    PosDatabase& _database;
    SettingsSource _settings;
    QPointer<const CatalogProvider> _catalog;
    QList<OrderTab> _tabs;
    int _activeTabIndex = 0;
    QString _cashierName = QStringLiteral("Admin");
    qint64 _nextTicketNumber = 2;
    qint64 _nextCallNumber = 1;
    std::optional<QString> _lastErrorMessage;
    std::optional<QString> _lastErrorTitle;
    std::optional<QString> _lastConflictMessage;
    int _pendingPersistCount = 0;
    bool _reloadDeferred = false;
    // Set once the stored tabs were first read: only that first read may drop the start-up ticket.
    bool _openTabsRestored = false;
    QSet<QString> _persistedTabIds;
    // Each stored tab's line text between saves, by tab id: an add re-encodes the new line only.
    QHash<QString, LineListEncoder> _lineEncoders;
    bool _isDisposed = false;
    QList<QMetaObject::Connection> _subscriptions;
    QList<PricingRule> _activePricingRules;
    CheckoutServices _checkout;
    CartServices _services;
    // Sale prepared for a tab, by tab id, until that tab is closed: its id is the idempotency key
    // of the sale write.
    QHash<QString, SaleOrder> _preparedSales;
    // A tab whose sale was not written after the master took (or may have taken) its voucher or
    // points: the next attempt for the same customer and voucher is the same sale to the master,
    // which then takes nothing twice (what it took stays taken, for that sale).
    struct MasterHeldSale {
        QString saleId;
        qint64 customerId = 0;
        QString voucherCode;
        // What was asked of the master: a retry asking otherwise for a part it took is another
        // sale to it (the master answers "already taken" for a sale id whatever amount is asked
        // again). A part it refused took nothing, so the retry may ask it otherwise, or not at all.
        double voucherAmount = 0;
        double pointsToRedeem = 0;
        bool voucherTaken = false;
        bool pointsTaken = false;
    };
    QHash<QString, MasterHeldSale> _masterHeldSales;
    // Clock of the time-window pricing rules.
    std::function<QDateTime()> _now = [] { return QDateTime::currentDateTime(); };
    // Kitchen printers and settings.
    CartKitchenPrinting _kitchenPrinting;
    // Parking.
    CartParkingServices _parking;
    // Checkout: linked repair and cake order updates that failed after their sale was stored,
    // tried again after every later sale.
    struct PendingLinkedOrderUpdate {
        bool isRepairOrder = true;
        QString orderId;
        QString saleId;
    };
    QList<PendingLinkedOrderUpdate> _pendingLinkedOrderUpdates;
    // Checkout: the sale prepared for a split part, by tab id, kept after a failed write so that
    // repeating the same part on the unchanged tab reuses its sale id (the idempotency key).
    struct PreparedSplitPart {
        QString fingerprint;
        SaleOrder order;
    };
    QHash<QString, PreparedSplitPart> _preparedSplitParts;
    // Line index and own announcements.
    CartLineIndex _lineIndex;
    // Open-tab announcements our own successful writes are still to cause: each is ignored
    // when it arrives, so that only other writers' changes reload the tabs.
    int _ownOpenTabAnnouncements = 0;
    // Tabs whose last save failed: a reload keeps them as they are in memory and saves them
    // again (merging whatever is stored), instead of putting the older stored row in their place.
    QSet<QString> _unsavedTabIds;
};
