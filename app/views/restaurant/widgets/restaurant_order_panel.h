#pragma once

#include <functional>

#include <QPointer>
#include <QWidget>

#include "models/kitchen_order.h"
#include "models/sale_order.h"
#include "providers/order_tab.h"
#include "views/widgets/deferred_redraw.h"

class CartPanelLinesModel;
class CartProvider;
class OrderPanelLineDelegate;
class QFrame;
class QHBoxLayout;
class QLabel;
class QListView;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;
class BilliardProvider;
class RestaurantProvider;
class SettingsProvider;
class SplitBillDialog;

// The check column of the sales screen in a hospitality trade: the cart's active open check (a
// table, or a counter order with its call number) with its channel and context strips, its
// lines, its totals and the kitchen and payment buttons.
//
// It owns no order data: it reads the cart, the settings and the restaurant state of the root's
// holders, redraws when any of them notifies, and changes the check only through the cart. It
// keeps two busy flags, one for the kitchen send and the held-course firing (they exclude each
// other) and one for the one-click cash checkout. Every step that follows a dialog checks that
// the panel still exists before it touches it. UI thread only.
class RestaurantOrderPanel : public QWidget {
    Q_OBJECT

public:
    RestaurantOrderPanel(std::function<void()> onOpenParkedOrders, std::function<void()> onReturnToFloorPlan,
                         QWidget* parent = nullptr);
    ~RestaurantOrderPanel() override;

    // Below this height the pieces stack in one scrolling column of their natural height.
    static constexpr int kTallLayoutMinHeight = 460;

    // Sends the active check's unsent lines to the kitchen; when nothing is unsent it first asks
    // whether to send the held lines or the whole check again. Tells how many articles went to
    // how many stations and, after a table check (when the setting asks for it), runs
    // `onAfterFire`. True when something was sent.
    static bool dispatchCurrentTabToKitchen(QWidget* context, const std::function<void()>& onAfterFire = {});
    // "Renvoyer en cuisine ?": true when the user confirms sending a check already all sent.
    static bool confirmWholeCheckResend(QWidget* context);

    // "Table 4" / "Commande #012", or the check's title when it has neither name nor number.
    static QString orderLabel(const OrderTab& tab);
    // "Table 4 envoyée en cuisine (3 art. • 2 postes)".
    static QString dispatchMessage(const QString& orderLabel, const QList<KitchenOrder>& orders);
    // The chip label of a check in the switcher: "T12", "Terrasse 3", "#007".
    static QString shortTabLabel(const OrderTab& tab);

    // The preset reasons of a void: "Erreur saisie", "Client annulé", "Rupture", "Autre".
    static QStringList voidReasons();
    // A table's name without a leading "Table" (any case) and the blanks after it: "TABLE 12"
    // gives "12", "Terrasse 3" stays.
    static QString tableShortName(const QString& name);
    // "Libérer la Table 12", or "Libérer la Table" for an empty short name.
    static QString freeTableLabel(const QString& shortName);
    // The active check as a pre-bill to print, never stored: what is left to pay as its total
    // with tax, the whole check's totals without tax and of VAT, no tender.
    static SaleOrder preBillRecord(const CartProvider& cart, const QString& operatorName, const std::optional<QString>& floorName);

    // Handlers of the buttons (also reached by tests).
    void _onTapKitchenCta();
    void _handleFireHeldCourse();
    void _handleCheckout();
    void _handleQuickBarCashCheckout();
    void _handlePrintPreBill();
    void _showGlobalDiscountDialog();
    void _showParkDialog();
    void _handleVoidOrder();
    void _handleFreeCurrentTable(const OrderTab& tab);
    void _showMoreOrderActionsDialog();
    // Opens the split bill over the window without waiting for it; none on an empty check.
    SplitBillDialog* _showSplitBillDialog();
    // The selected line's actions, on the cart's line at `index` (also reached by tests).
    void _handleDecrementItem(int index);
    void _handleIncrementItem(int index);
    void _openItemOptions(int index);
    void _handleDeleteItem(int index);
    void _handleCompItem(int index);
    void _showItemDiscountDialog(int index);

    bool isCompactLayout() const { return _compact; }
    bool isKitchenBusy() const { return _kitchenBusy; }
    QListView* lineList() const { return _list; }
    CartPanelLinesModel* linesModel() const { return _model; }

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void bind();
    void scheduleRefresh();
    void refresh();
    void applyLayout();
    bool stillShown() const;
    int cartIndexOfRow(int row) const;
    // The selected line's action rows (restaurant_order_panel.cpp); true when the selected
    // row's height changed.
    void wireLineActions();
    bool refreshLineActions(const OrderTab& tab);

    // Header and strips (restaurant_order_panel_header.cpp).
    QWidget* buildHeader();
    void refreshHeader(const OrderTab& tab);
    void fitDeliveryBarText();
    void refreshSwitcher();
    void refreshBilliardBanner();
    QWidget* buildEmptyState();
    void refreshEmptyState(const OrderTab& tab);
    void chooseChannel(const QString& serviceType);
    void showCallNumberDialog();
    void showCoverPicker();
    static QString callNumberShown(const OrderTab& tab);

    // Totals and buttons (restaurant_order_panel_bottom.cpp).
    QWidget* buildBottom();
    void refreshBottom(const OrderTab& tab);

    std::function<void()> _onOpenParkedOrders;
    std::function<void()> _onReturnToFloorPlan;

    CartProvider* _cart = nullptr;
    SettingsProvider* _settings = nullptr;
    RestaurantProvider* _restaurant = nullptr;
    BilliardProvider* _billiard = nullptr;
    DeferredRedraw _redraw { this, [this] { refresh(); } };
    bool _compact = false;
    bool _kitchenBusy = false;
    bool _quickCashBusy = false;

    QVBoxLayout* _outer = nullptr;
    QScrollArea* _compactScroll = nullptr;
    QWidget* _column = nullptr;

    // Header.
    QWidget* _header = nullptr;
    QList<QPushButton*> _channelSegments;
    QWidget* _tableStrip = nullptr;
    QPushButton* _tableButton = nullptr;
    QPushButton* _coversChip = nullptr;
    QWidget* _counterStrip = nullptr;
    QPushButton* _callNumberButton = nullptr;
    QPushButton* _backToTablesButton = nullptr;
    QPushButton* _customerButtonTable = nullptr;
    QPushButton* _customerButtonCounter = nullptr;
    QPushButton* _deliveryBar = nullptr;
    QString _deliveryLine; // the bar's second line, whole
    QScrollArea* _switcher = nullptr;
    QHBoxLayout* _switcherRow = nullptr;
    QFrame* _billiardBanner = nullptr;
    QLabel* _billiardText = nullptr;
    QLabel* _billiardBadge = nullptr;

    // Lines.
    QStackedWidget* _linesStack = nullptr;
    QListView* _list = nullptr;
    CartPanelLinesModel* _model = nullptr;
    OrderPanelLineDelegate* _delegate = nullptr;
    class OrderPanelLineActions* _lineActions = nullptr;
    QScrollArea* _emptyScroll = nullptr;
    QWidget* _empty = nullptr;
    QPushButton* _freeTableButton = nullptr;

    // Totals and buttons.
    QWidget* _bottom = nullptr;
    QWidget* _htRow = nullptr;
    QLabel* _htValue = nullptr;
    QWidget* _vatRow = nullptr;
    QLabel* _vatLabel = nullptr;
    QLabel* _vatValue = nullptr;
    QFrame* _discountStrip = nullptr;
    QPushButton* _discountCaption = nullptr;
    QLabel* _discountValue = nullptr;
    QWidget* _partialRow = nullptr;
    QLabel* _partialValue = nullptr;
    QLabel* _totalCaption = nullptr;
    QLabel* _countLabel = nullptr;
    QLabel* _totalValue = nullptr;
    QList<QToolButton*> _utilityFloor;
    QList<QToolButton*> _utilityCounter;
    QWidget* _utilityFloorRow = nullptr;
    QWidget* _utilityCounterRow = nullptr;
    QPushButton* _fireHeldButton = nullptr;
    QPushButton* _quickCashButton = nullptr;
    QPushButton* _payButton = nullptr;
    QPushButton* _kitchenButton = nullptr;
    QPushButton* _settleButton = nullptr;
};
