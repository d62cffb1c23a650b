#pragma once

#include <QFuture>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

#include "core/hardware/scale_service.h"
#include "models/customer.h"
#include "providers/ticket_follower.h"
#include "views/widgets/product_grid_hooks.h"

class CartProvider;
class CatalogProvider;
class PosDatabase;
class TypedEntryGuard;
class QFrame;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QListView;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QTableView;
class QTimer;
class QToolButton;
class QVBoxLayout;
class RootHolders;
class SettingsProvider;
class StandardOrderSuggestionDelegate;
class StandardOrderSuggestionModel;
class StandardOrderTicketDelegate;
class StandardOrderTicketModel;
class VirtualKeyboardProvider;

// The list layout of the sales screen: search with suggestions, the ticket table and totals.
//
// Keyboard-first: one search field (Enter submits, a scanner's burst of characters is routed
// like a typed code), the ticket as a table beside a side panel of customer, totals, shortcut
// tiles and the pay button; below 900 of width one column with compact rows, a strip of
// shortcut pills and a footer. The ticket rows and the suggestions are models with painting
// delegates. Owns no ticket data: it reads and calls the cart, the catalogue and the settings
// of the root's holders and follows their notifications.
//
// UI thread only. Every step after a dialog, a permission or a scale reading goes on only
// while the view is still shown.
class StandardOrderView : public QWidget {
    Q_OBJECT

public:
    explicit StandardOrderView(std::function<void()> onShowParkedOrders, QWidget* parent = nullptr);
    ~StandardOrderView() override;

    void setHooks(const OrderViewHooks& hooks) { _hooks = hooks; }
    void setKeyboard(VirtualKeyboardProvider* keyboard);
    // Where a weighing reads the scale; by default the station's scale service.
    void setScaleReader(std::function<QFuture<ScaleReadingResult>()> reader) { _scaleReader = std::move(reader); }

    // Texts of the view.
    static QString searchPlaceholderForFilter(const QString& filter, bool compact);
    // "TVA (20%)", "TVA (5.5%)", or "TVA" for several rates; the default rate for no line.
    static QString formatVatLabel(const QList<CartItem>& lines, double defaultVatRate);
    // The customer box's second line.
    static QString customerSubtitle(const Customer& customer);

    // Reading, for tests.
    QLineEdit* searchField() const { return _search; }
    QListView* suggestionView() const { return _suggestions; }
    StandardOrderSuggestionModel* suggestionModel() const { return _suggestionModel; }
    QTableView* ticketTable() const { return _table; }
    QListView* compactList() const { return _compactList; }
    StandardOrderTicketModel* ticketModel() const { return _ticketModel; }
    StandardOrderTicketDelegate* tableDelegate() const { return _tableDelegate; }
    StandardOrderTicketDelegate* compactDelegate() const { return _compactDelegate; }
    bool isCompactLayout() const { return _compact; }
    std::optional<double> pendingWeight() const { return _pendingWeight; }
    // The weight read for no line is for this ticket's next article only: it goes when the
    // ticket ends or changes, at a lock, or once an article has taken it.
    void dropPendingWeight();
    bool isWeighing() const { return _isWeighing; }

    // The submit routing of the field's current text (Enter, the add button, the keyboard).
    void submitSearch();
    void handleScaleWeigh();
    void handleCheckout();

signals:
    void submitRouted();
    void ticketScanChecked();
    void weighingDone();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool attachHolders();
    CartProvider& cart() const;
    CatalogProvider& catalog() const;
    SettingsProvider& settings() const;
    PosDatabase& database() const;
    bool isShown() const { return isVisible(); }

    // Frame, search and submit routing (standard_order_view.cpp).
    void _buildSearchBar();
    void _applySearchMargins();
    void _updateSearchBar();
    void _onSearchChanged(const QString& text);
    void _onSubmitted(const QString& text);
    // `entry`: the typed entry whose wait for the ERP's answer this is, when there is one.
    bool _tryOpenTicketRefund(const QString& text, TypedEntryGuard* entry = nullptr);
    // By value: the stock check may wait in a dialog while the catalogue is reloaded, which frees
    // the list a suggestion's product is read from.
    void _selectProduct(Product product, std::optional<double> explicitQuantity = std::nullopt);
    void _clearSearchAndSuggestions();
    void _registerPrimarySearch();
    void _applyLayout();
    void _refresh();

    // Table, totals and customer (standard_order_view_ticket.cpp).
    void _buildTicketPane();
    void _buildTotalsBox();
    void _buildCustomerBox();
    void _updateTicket();
    void _updateTotals();
    void _updateCustomerBox();
    void _onRowPart(int row, int part, bool doubleClick);
    void _handleVoidItem(int index);
    void _handleMinus(int index);
    void _handlePlus(int index);
    void _showItemDiscountDialog(int index);
    void _removeItemDiscount(int index);
    void _removeGlobalDiscountFromStrip();
    void _openImeiForLine(int index);

    // Shortcuts and ticket actions (standard_order_view_actions.cpp).
    void _buildShortcuts();
    void _updateShortcuts();
    void _buildCompactPieces();
    void _updateCompactPieces();
    void _showItemDetailsDialog(int index);
    void _showQuantityDialog();
    void _showDiscountDialog();
    void _handleVoidOrder();
    void _handlePark();
    QString _discountShortcutLabel() const;

    std::function<void()> _onShowParkedOrders;
    OrderViewHooks _hooks;
    QPointer<RootHolders> _holders;
    QPointer<VirtualKeyboardProvider> _keyboard;
    QList<QMetaObject::Connection> _subscriptions;
    std::function<QFuture<ScaleReadingResult>()> _scaleReader;

    QTimer* _ticketScanDebounce = nullptr;
    QString _ticketScanText;
    bool _refundDialogOpen = false;
    bool _isSubmitting = false;
    bool _showSuggestions = false;
    std::optional<double> _pendingWeight;
    TicketFollower _pendingWeightTicket;
    void _keepPendingWeightWithItsTicket();
    bool _isWeighing = false;
    bool _compact = false;
    bool _firstShowDone = false;

    // Widgets.
    QVBoxLayout* _root = nullptr;
    QWidget* _searchBar = nullptr;
    QLineEdit* _search = nullptr;
    QToolButton* _clearButton = nullptr;
    QToolButton* _keyboardButton = nullptr;
    QToolButton* _filterButton = nullptr;
    QPushButton* _addButton = nullptr;
    QListView* _suggestions = nullptr;
    StandardOrderSuggestionModel* _suggestionModel = nullptr;
    StandardOrderSuggestionDelegate* _suggestionDelegate = nullptr;
    QWidget* _tableHeader = nullptr;
    QStackedWidget* _ticketStack = nullptr;
    QTableView* _table = nullptr;
    QListView* _compactList = nullptr;
    StandardOrderTicketModel* _ticketModel = nullptr;
    StandardOrderTicketDelegate* _tableDelegate = nullptr;
    StandardOrderTicketDelegate* _compactDelegate = nullptr;
    QWidget* _emptyState = nullptr;
    QLabel* _emptyIcon = nullptr;
    QLabel* _emptyTitle = nullptr;
    QLabel* _emptyHint = nullptr;
    QFrame* _customerBox = nullptr;
    QLabel* _customerIcon = nullptr;
    QLabel* _customerName = nullptr;
    QLabel* _customerLine = nullptr;
    QFrame* _totalsBox = nullptr;
    QWidget* _htRow = nullptr;
    QLabel* _htValue = nullptr;
    QWidget* _vatRow = nullptr;
    QLabel* _vatLabel = nullptr;
    QLabel* _vatValue = nullptr;
    QFrame* _discountStrip = nullptr;
    QPushButton* _discountLabel = nullptr;
    QLabel* _discountValue = nullptr;
    QToolButton* _discountRemove = nullptr;
    QFrame* _totalsDivider = nullptr;
    QLabel* _itemCount = nullptr;
    QLabel* _totalValue = nullptr;
    QWidget* _sidePanel = nullptr;
    QWidget* _shortcuts = nullptr;
    QScrollArea* _shortcutsScroll = nullptr; // the tiles scroll when the column is short (the docked keyboard)
    QGridLayout* _shortcutGrid = nullptr;
    QPushButton* _payButton = nullptr;
    QWidget* _leftPane = nullptr;
    QWidget* _regular = nullptr;
    QWidget* _compactColumn = nullptr;
    QScrollArea* _compactScroll = nullptr;
    QWidget* _compactStrip = nullptr;
    QHBoxLayout* _compactStripRow = nullptr;
    QFrame* _compactFooter = nullptr;
    QLabel* _compactSummary = nullptr;
    QLabel* _compactCount = nullptr;
    QLabel* _compactTotal = nullptr;
    QPushButton* _compactPay = nullptr;
    // Where the finger went down on the ticket (row and part): a release acts only there.
    std::optional<std::pair<int, int>> _pressedRowPart;
};
