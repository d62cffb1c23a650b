#pragma once

#include <QList>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <optional>

#include "models/customer.h"
#include "models/kitchen_order.h"
#include "app/models/pos_user.h"
#include "models/sale_order.h"
#include "views/widgets/payment/payment_state.h"
#include "views/widgets/payment/payment_ui.h"
#include "views/widgets/pos_dialog_shell.h"

class AuthProvider;
class BilliardProvider;
class CartProvider;
class CashPane;
class CardPane;
class CheckPane;
class CreditPane;
class FiscalAlerts;
class MealVoucherPane;
class MobilePayPane;
class PaymentMethodSelector;
class PaymentSummary;
class QLabel;
class QPushButton;
class RestaurantProvider;
class RootHolders;
class SettingsProvider;
class SplitPane;
class StoreVoucherPane;
class TipSection;
class TransferPane;

// The outcome of the restaurant follow-up of a paid sale.
struct PostPaymentKitchenDispatchResult {
    QList<KitchenOrder> createdOrders;
    int markedPaidCount = 0;
    QString orderNumber;
    std::optional<QString> tableId;
    std::optional<QString> tableName;
    bool showOnTv = false;
    // One line for each station whose order could not be stored: paid, it never reached that
    // station, and the cashier is told so.
    QStringList unsentStations;

    bool hasPreservedTableOrders() const { return tableId && (markedPaidCount >= 1 || !createdOrders.isEmpty()); }
    std::optional<QString> hospitalityConfirmationMessage() const;
};

// The amber notice of a sale stored while some of its follow-ups failed, one warning each.
QString saleRecordedWithWarnings(const QString& localRef, const QStringList& warnings);

// What the restaurant follow-up is given by the checkout.
struct PostPaymentInputs {
    std::optional<QString> callNumber;
    // The paid ticket's tab id: its counter kitchen orders are told from another till's under
    // the same call number by it.
    QString tabId;
    qint64 guestCount = 0;
    QString serviceType;
    CartProvider* cart = nullptr;
    QString customerName;
    bool isWalkIn = true;
    std::optional<QString> floorName;
    std::optional<QString> tableId;
    std::optional<QString> tableName;
    RestaurantProvider* restaurant = nullptr;
    BilliardProvider* billiard = nullptr;
    SaleOrder sale;
    SettingsProvider* settings = nullptr;
    // Ticket lines with their unsent quantities; products that skip the kitchen left out.
    QList<CartItem> kitchenLines;
};

// A secondary till's question to its master about a store voucher.
struct MasterVoucherAnswer {
    std::optional<QString> error;
    bool offline = true;
    bool valid = false;
    std::optional<QVariantMap> voucher;
};

// The checkout dialog of the active ticket, which it reads from the cart itself. Everything
// after the payment (writing the sale, printing, clearing the ticket) is its business.
//
// A submission runs as one chain on the event loop: modal questions (shift, overrides, card
// terminal, expired lot) are waited for in place. It is guarded from its first step, so a
// second Enter or click never starts another one; once the sale is written the dialog closes
// and the follow-ups (printing, kitchen, drawer, preview, lock) report their troubles as
// warnings on the window below.
class PaymentDialog : public PosDialogShell, public PaymentModel {
    Q_OBJECT

public:
    explicit PaymentDialog(QWidget* parent = nullptr);
    ~PaymentDialog() override;

    // Opens the dialog, window-modal over `context`'s window, without waiting for it; it
    // deletes itself when it closes.
    static PaymentDialog* openFor(QWidget* context);
    // True while a sale's follow-ups run with the lock due at their end: no payment starts then.
    static bool lockDueAfterSale();
    // Says so on `context` and answers true while the lock is due: a payment (or a customer's
    // settlement) begun now would stay open under the lock and be finished by whoever unlocks.
    static bool refuseWhileLockDue(QWidget* context);

    static PostPaymentKitchenDispatchResult dispatchPostPaymentHospitalityWorkflow(const PostPaymentInputs& inputs);

    // Held by the follow-ups of a written sale that end with the lock, for as long as they run:
    // lockDueAfterSale() answers true meanwhile.
    class LockDueScope {
    public:
        explicit LockDueScope(bool due);
        ~LockDueScope();
        LockDueScope(const LockDueScope&) = delete;
        LockDueScope& operator=(const LockDueScope&) = delete;

    private:
        bool _due;
    };

    // How the receipt of a written sale leaves the till. The texts default to the payment's own.
    struct ReceiptRoute {
        // Print the receipt, and the slip of a delivery sale; off: only the drawer may open.
        bool print = false;
        // Open the drawer: the kick rides on the printed receipt (never a second opening, even
        // when the print fails), or the drawer opens alone when nothing is printed.
        bool drawerKick = false;
        // Queued with a failed receipt whose printer gave no reason.
        QString unavailableText = QStringLiteral("Imprimante indisponible ou bourrage papier");
        // A receipt print that throws is queued with this text before the reason; none: it is
        // only logged and nothing is queued.
        std::optional<QString> thrownText = QStringLiteral("Erreur impression ticket : ");
        // The log lines of a receipt or slip print that throws, under `logComponent`.
        const char* logComponent = "PaymentDialog";
        QString receiptErrorLog = QStringLiteral("Auto-print error: ");
        QString slipErrorLog = QStringLiteral("Delivery slip print error: ");
    };
    // What became of the receipt and of a delivery's slip that the printer did not take.
    struct PrintOutcome {
        // In the retry queue, with its bytes.
        bool receiptQueued = false;
        bool slipQueued = false;
        // Neither printed nor kept: nothing will print it again.
        bool receiptLost = false;
        bool slipLost = false;
    };
    // Prints the sale's receipt (then a delivery's slip) or opens the drawer as `route` says,
    // the event loop running while the printer answers. A print that fails goes to the retry
    // queue for its printer and says nothing.
    static PrintOutcome printReceiptOrOpenDrawer(const SaleOrder& sale, const SettingsProvider& settings, const ReceiptRoute& route);
    // The printer a failed job is recorded for: "ip:port" of a network printer, the chosen
    // system printer, "USB", else "Imprimante Principale".
    static QString resolvePrinterTarget(const SettingsProvider& settings);
    // Locks the till after a sale and shows the lock screen over `root` (when it is on screen)
    // with the sale's cashier; whoever unlocks becomes the cart's cashier.
    static void lockTillAfterSale(AuthProvider& auth, QWidget* root, CartProvider& cart, const SaleOrder& sale);

    // The master till's voucher check (set by the store network); unset: the master is unreachable.
    static void setMasterVoucherValidator(std::function<MasterVoucherAnswer(const QString&)> validator);
    // The customer picker of the split and credit panes (the cart panel's customer dialog).
    static void setCustomerPicker(std::function<void(QWidget* context)> picker);

    // PaymentModel
    PaymentState& state() override { return _state; }
    PaymentContext context() const override;
    double totalToCollect() const override;
    SettingsProvider& settings() const override;
    CartProvider& cart() const override;
    void lookupStoreVoucher() override;
    void triggerElectronicTpe(double amount) override;
    void openCustomerPicker() override;
    void playClick() override;
    void playDelete() override;

    void submitCheckout(bool allowExpiredLots = false);
    bool isCompactLayout() const { return _layout == Layout::compact; }
    bool isShortLayout() const { return _layout == Layout::shortWide; }

    void reject() override;

signals:
    // The sale was written (the dialog is closing).
    void saleRecorded(const SaleOrder& sale);
    // Every follow-up of a recorded sale has run (receipt, kitchen, preview, lock).
    void afterSaleFinished(const SaleOrder& sale);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The voucher check; one the submission starts leaves the split's voucher part as the cashier set it.
    void checkStoreVoucher(bool fromSubmission);
    enum class Layout { none, compact, shortWide, wide };

    Layout layoutFor(QSize dialogSize, int availableHeight) const;
    void applyGeometry();
    void buildBody();
    void refresh();
    QWidget* buildPanes(bool embedded);
    QWidget* buildConfirm(const QString& objectName);
    void refreshConfirm();
    void showRefusal(const QString& text);
    bool ensureOpenShift();
    std::optional<PosUser> confirmCreditLimitOverride(const Customer& customer, double newCredit, double projected);
    std::optional<PosUser> confirmCashLimitOverride(const QString& customerName, double cash);
    bool handleExpiredLot(const class ExpiredLotException& error, double total);
    void showInsufficientStock(const class InsufficientStockException& error);
    static void runAfterSale(const struct CheckoutCapture& captured, const SaleOrder& sale);

    RootHolders* _holders = nullptr;
    PaymentState _state;
    Layout _layout = Layout::none;
    bool _saleWritten = false;
    // The ticket this payment was opened for: another station paying or clearing it moves the
    // cart onto another ticket, which this dialog must not take payment of.
    QString _ticketId;
    // The stored loyalty points of the ticket's customer, read once per customer: the ticket's
    // own copy is as old as its choice of customer, and points spent since on another ticket
    // would be offered again.
    mutable std::optional<std::pair<qint64, double>> _storedPoints;
    double storedLoyaltyPoints(const Customer& customer) const;
    bool _ticketLeft = false;
    bool ticketLeft();
    void _closeWhenNothingAsks();
    QLabel* _headerTitle = nullptr;
    QPushButton* _headerPrint = nullptr;
    QPushButton* _close = nullptr;
    QWidget* _bodyWidget = nullptr;
    PaymentMethodSelector* _selector = nullptr;
    QWidget* _panes = nullptr;
    CashPane* _cashPane = nullptr;
    CardPane* _cardPane = nullptr;
    CheckPane* _checkPane = nullptr;
    TransferPane* _transferPane = nullptr;
    MobilePayPane* _mobilePane = nullptr;
    StoreVoucherPane* _voucherPane = nullptr;
    CreditPane* _creditPane = nullptr;
    MealVoucherPane* _mealPane = nullptr;
    SplitPane* _splitPane = nullptr;
    PaymentSummary* _summary = nullptr;
    FiscalAlerts* _topAlerts = nullptr;
    TipSection* _compactTip = nullptr;
    QLabel* _topTotal = nullptr;
    QPushButton* _topTipChip = nullptr;
    QPushButton* _topLoyaltyChip = nullptr;
    QLabel* _topItems = nullptr;
    QLabel* _statusLabel = nullptr;
    QLabel* _statusAmount = nullptr;
    QLabel* _footerTotal = nullptr;
    QPushButton* _printTile = nullptr;
    QPushButton* _confirm = nullptr;
    QPushButton* _cancel = nullptr;
    QLabel* _lockNote = nullptr;
};
