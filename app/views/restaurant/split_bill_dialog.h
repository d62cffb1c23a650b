#pragma once

#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>

#include "models/cart_item.h"
#include "models/restaurant_table.h"
#include "models/sale_order.h"
#include "providers/order_tab.h"
#include "views/widgets/deferred_redraw.h"
#include "views/widgets/pos_dialog_shell.h"

class CartProvider;
class RestaurantProvider;
class QFrame;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;

// The bill of a table or a counter ticket paid in several parts: by item, in equal shares or as
// a free amount. Every part is written at once as a sale of its own through the cart, so the
// dialog holds only the selection of the next part; the figures are read again from the cart at
// every redraw. It works on the check that was active when it opened: a part asked while
// another check is in front, or after it went, writes nothing. UI thread only.
class SplitBillDialog : public PosDialogShell {
    Q_OBJECT

public:
    using PartPaid = std::function<void(double amount, const QString& methodCode)>;

    // `cart` null: the figures come from `items` and `totalAmount` and nothing can be paid.
    SplitBillDialog(const RestaurantTable& table, const QList<CartItem>& items, double totalAmount, PartPaid onPartPaid,
                    CartProvider* cart, QWidget* parent = nullptr);
    ~SplitBillDialog() override;

    // Opens the split bill of the cart's active check over `window` without waiting for it; none
    // on an empty check. A counter check (or a table no longer stored) is labelled by its name.
    static SplitBillDialog* openForActiveCheck(CartProvider& cart, RestaurantProvider* restaurant, QWidget* window);

    // What every redraw works from.
    struct Figures {
        QList<CartItem> lines;
        double total = 0;
        double paidSoFar = 0;
        double remaining = 0;
        double selectedTotal = 0;
        double selectedCharge = 0; // what a by-item part charges for the selection
        int selectedUnits = 0;
        double share = 0;
        int sharesPaid = 0;
        int currentShare = 1;
        double shareAmount = 0;
    };
    // The line index and chosen quantity of the next by-item part, in the order they were chosen.
    using Selection = std::vector<std::pair<int, double>>;
    // `chargeOnArticles`: the check's service charge on an amount of its articles, none without one.
    static Figures figuresFor(const QList<CartItem>& lines, double total, double paidSoFar, double remaining, const Selection& selection,
                              int guestCount, const std::function<double(double)>& chargeOnArticles = {});
    // The amount of guest row k (1-based) of the equal shares.
    static double guestRowAmount(int k, const Figures& figures, int guestCount);

    static QString _formatQty(double quantity);
    // The table's name for a counter ticket ("temp_counter"), else "Table " and the name.
    static QString tableLabel(const RestaurantTable& table);
    // "ESPECES", "CARTE", "TICKET_RESTO", ...
    static QString methodCode(PaymentMethodType method);

    // The card terminal's answer to one card part.
    struct TpeAuthorization {
        bool approved = false;
        std::optional<QString> authCode;
    };

    int currentTab() const { return _tab; }
    int splitGuestCount() const { return _splitGuestCount; }
    PaymentMethodType selectedMethod() const { return _selectedMethod; }
    bool isProcessing() const { return _isProcessing; }
    QString customAmountText() const;
    bool isNarrow() const { return _narrow; }
    bool isShort() const { return _short; }
    Figures currentFigures() const { return _figures; }

    // Escape and the window's close follow the close buttons: refused while a part is written.
    void reject() override;

    // Actions of the controls, reached by tests as by the buttons.
    void _onTabChanged(int tab);
    void selectMethod(PaymentMethodType method);
    void setGuestCount(int count);
    void _onCustomDigit(const QString& digit);
    void _onCustomDot();
    void _onCustomBackspace();
    void _onCustomClear();
    void _setCustomPreset(double amount);
    void onRowTap(int index);
    void stepRow(int index, int direction);
    void selectAllLines();
    void selectNoLine();
    void submitPrimary();
    void _executePartialPayment(PaymentMethodType method, const QString& label, double amount, const QList<CartItem>& paidItems = {},
                                bool removePaidItemsFromTab = false, const std::optional<QHash<int, double>>& qtyToRemoveByIndex = std::nullopt);

protected:
    void showEvent(QShowEvent* event) override;

private:
    struct ItemRow {
        QFrame* row = nullptr;
        QLabel* tick = nullptr;
        QLabel* title = nullptr;
        QLabel* modifiers = nullptr;
        QLabel* price = nullptr;
        QPushButton* minus = nullptr;
        QLabel* quantity = nullptr;
        QPushButton* plus = nullptr;
        QLabel* amount = nullptr;
    };
    struct GuestRow {
        QFrame* frame = nullptr;
        QLabel* avatar = nullptr;
        QLabel* amount = nullptr;
        QLabel* paidMark = nullptr;
        QPushButton* pay = nullptr;
    };

    void _startUp();
    CartProvider* _resolveCart() const;
    // The check the dialog works on, when the cart still holds it.
    std::optional<OrderTab> _ownTab() const;
    void refresh();
    void buildFrame();
    void refreshFrame();
    void _submitSelectedItems();
    void _submitCustomAmount(double remaining);
    TpeAuthorization _authorizeTpeIfRequired(double amount);
    double selectedQty(int index) const;
    void setSelectedQty(int index, double quantity);
    QString partLabel(int share) const;

    // The tab bodies and the method chips (split_bill_modes.cpp).
    QWidget* _buildItemSplitTab();
    QWidget* _buildEqualSplitTab();
    QWidget* _buildCustomAmountTab();
    QPushButton* _buildMethodChip(PaymentMethodType method, const QString& objectName);
    static QString methodIcon(PaymentMethodType method);
    void refreshItemTab();
    void rebuildItemRows();
    void refreshEqualTab();
    void rebuildGuestRows();
    void refreshCustomTab();
    void refreshMethodChips();

    RestaurantTable _table;
    QList<CartItem> _items;
    double _totalAmount = 0;
    PartPaid _onPartPaid;
    QPointer<CartProvider> _cart;
    QString _tabId;
    QString _label;

    int _tab = 0;
    int _splitGuestCount = 2;
    PaymentMethodType _selectedMethod = PaymentMethodType::cash;
    bool _isProcessing = false;
    Selection _selectedQtyByIndex;
    bool _customAmountFromPreset = false;
    bool _started = false;
    bool _narrow = false;
    bool _short = false;
    Figures _figures;
    DeferredRedraw _redraw { this, [this] { refresh(); } };

    QLabel* _paidHeader = nullptr;
    QList<QToolButton*> _tabButtons;
    QList<QPushButton*> _methodChips;
    QStackedWidget* _pages = nullptr;
    QLabel* _remainingCaption = nullptr;
    QLabel* _remainingValue = nullptr;
    QToolButton* _closeCross = nullptr;
    QPushButton* _closeFooter = nullptr;
    QPushButton* _primary = nullptr;

    // By item.
    QStackedWidget* _itemStack = nullptr;
    QLabel* _itemHeader = nullptr;
    QLabel* _itemPill = nullptr;
    QPushButton* _selectAll = nullptr;
    QPushButton* _selectNone = nullptr;
    QWidget* _itemRowsHost = nullptr;
    QVBoxLayout* _itemRowsLayout = nullptr;
    QScrollArea* _itemScroll = nullptr;
    QList<ItemRow> _itemRows;
    QString _itemRowsKey;

    // Equal shares.
    QList<QPushButton*> _guestTiles;
    QFrame* _guestStepper = nullptr;
    QPushButton* _guestMinus = nullptr;
    QLabel* _guestCountLabel = nullptr;
    QPushButton* _guestPlus = nullptr;
    QLabel* _shareAmountLabel = nullptr;
    QLabel* _sharesPaidLabel = nullptr;
    QLabel* _equalPaidLabel = nullptr;
    QWidget* _shareChipsHost = nullptr;
    QGridLayout* _shareChipsLayout = nullptr;
    QList<QLabel*> _shareChips;
    QVBoxLayout* _guestRowsLayout = nullptr;
    QList<GuestRow> _guestRows;

    // Free amount.
    QLabel* _sumTotal = nullptr;
    QLabel* _sumPaid = nullptr;
    QLabel* _sumRemaining = nullptr;
    QLineEdit* _customAmountController = nullptr;
    QList<QPushButton*> _quickChips;
    QList<QPushButton*> _padKeys;
};
