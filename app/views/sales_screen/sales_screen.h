#pragma once

#include <optional>

#include <QElapsedTimer>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include "config/app_theme.h"
#include "models/product.h"
#include "models/sale_order.h"
#include "providers/ticket_follower.h"
#include "views/auth/lock_screen_dialog.h"

class BarcodeScannerListener;
class CartProvider;
class LockScreenDialog;
class QKeyEvent;
class QStackedWidget;
class QVBoxLayout;
class QuillonDrawer;
class RootHolders;
class SalesMessageBar;

// The cashier's home screen: it starts the working day (single-operator login, loads, the
// cash-session prompt), shows the lock screen as its page until a first unlock, then the
// working screen: the top bar of the trade, the workspace (floor plan, product grid beside the
// ticket, or the list layout) and the side drawer. Every scan reaches it through the scan
// router while it is the last registered scanner listener, and every key through the shortcut
// handler while it is the topmost screen.
//
// Scans are handled one after the other: a scan that arrives while another is being routed, or
// while a dialog covers the screen, or while the till is locked, waits in order and is routed
// once the screen is free again; none is dropped.
//
// It owns no business data: it reads the root's state holders and redraws when the settings,
// the authentication, the shift or the ERP status change. UI thread only.
class SalesScreen : public QWidget {
    Q_OBJECT

public:
    enum class Page { blank, lockScreen, working };
    enum class Workspace { none, floorPlan, visual, mobile, standard };

    explicit SalesScreen(QWidget* parent = nullptr);
    ~SalesScreen() override;

    LockScreenDialog* embeddedLockScreen() const { return _lockScreen; }
    Page page() const { return _page; }
    Workspace workspace() const { return _workspace; }
    bool showFloorPlan() const { return _showFloorPlan; }
    bool showSideNumpad() const { return _showSideNumpad; }
    std::optional<double> pendingScaleWeightKg() const { return _pendingScaleWeightKg; }
    bool isReadingScale() const { return _isReadingScale; }
    // Whether a "+" or "-" line key is waiting to act.
    bool isLineKeyWaiting() const { return _lineKeyHold.isActive(); }
    bool isStartupDone() const { return _startupDone; }
    int queuedScanCount() const { return int(_scanQueue.size()); }
    // A scanned code the catalogue is still looking up (at the ERP).
    bool isAwaitingLookup() const { return _awaitingLookup; }
    SalesMessageBar* messageBar() const { return _bar; }
    QuillonDrawer* drawer() const { return _drawer; }

    // The panel width of the wide visual layout and the choice of its mobile form.
    static int visualPanelWidth(int width, bool hospitality, bool sideNumpad);
    static bool isMobileForm(int width, int height);

    // ----- screen actions (bars, menus, drawer, keys and scans start them)
    void _onBarcodeScanned(const QString& code);
    void _openRefundDialog(const std::optional<SaleOrder>& initialOrder = std::nullopt,
                           const std::optional<QString>& initialTicketRef = std::nullopt);
    void _handleReadScaleWeight();
    void _triggerCheckout();
    void _openCashDrawerAction();
    void _reprintLastReceipt();
    void _repeatLastOrder();
    void _openArticleDiversDialog();
    void _openPriceStockCheckDialog();
    void _showParkedOrdersDialog();
    void _showLockScreen(bool logout);
    void _toggleLayoutMode();
    void _openSettingsDialog(int initialTab = 1);
    void _openPurchaseOrderDialog();
    void _promptShiftOpeningIfRequired();
    void _showKeyboardShortcuts();
    void _showSyncStatusDialog();
    void _closeTicket(int index);
    void _openShiftDialog();
    void _openSideDrawer();
    void setShowFloorPlan(bool show);
    void setShowSideNumpad(bool show);
    // The numpad in a bottom sheet, for windows too narrow for its column.
    void _openMobileNumpadSheet();

    // Message bars (the sizing rule of the screen, the palette of the outcomes).
    void showBar(const QString& text, AppTheme::Outcome outcome, int width, int durationMs = 4000,
                 const QString& iconName = QString());
    void hideBar();
    // The one "missing screen" notice.
    void reportUnavailable(const char* what);

    // The holders of the root this screen is shown in, or null.
    RootHolders* holders() const;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void _initData();
    void _finishStartup();
    void _redraw();
    void _showPage(Page page);
    void _buildWorkingScreen();
    void _rebuildTopBar();
    void _relayoutWorkspace(bool force = false);
    void _relayoutAfterDialog();
    QWidget* _buildFullWidthFloorPlan();
    QString _computeModeSignature() const;
    bool _isHospitalityLayout() const;
    bool _isLoggedInAndUnlocked() const;
    void _onModeChanged();
    void _switchFastFoodCounterIfNeeded();
    void _afterUnlock(const QString& name);
    void _leaveTableTheOperatorMayNotOpen();

    // Scan router (sales_screen_scan.cpp).
    void _drainScans();
    bool _canRouteScanNow() const;
    void _routeScan(const QString& code);
    bool _routeOpenTicket(const QString& code, const QString& ticketText, bool hospitality);
    bool _routeScaleLabel(const QString& code, const QString& digits, bool hospitality);
    bool _routeVariant(const QString& code, const QString& digits);
    bool _routePackOrProduct(const QString& code, const QString& digits, bool hospitality);
    void _routeFoundProduct(const Product& product, bool hospitality, const QString& code);
    // The stock question over a scanned article, then the article as the catalogue holds it
    // once answered; none (and said) when declined, sold out or the ticket left meanwhile.
    std::optional<Product> _askStockForScan(const Product& product, double quantity, const QString& code);
    void _routeNotAProduct(const QString& code, const QString& digits, const QString& ticketText);
    void _showTicketFirst();
    bool _addToCart(const Product& product, double quantity, bool hospitality);
    QString _cartRefusal(const QString& fallback) const;
    void _show86(const Product& product);

    // Shortcut handler (sales_screen_keys.cpp).
    bool _handleKeyEvent(QKeyEvent* event);
    bool _isTopmostRoute() const;
    static bool _isEditableTextFocused();
    static bool _isNumpadFocused();
    int _resolveKeyboardTargetCartIndex(CartProvider& cart);
    void _handleKeyboardRemoveItem(CartProvider& cart, int index);
    void _handleKeyboardDecrementItem(CartProvider& cart, int index);
    void _handleKeyboardIncrementItem(CartProvider& cart, int index);
    // Said when the line a dialog was about changed or went meanwhile: nothing was done.
    void _sayLineChangedMeanwhile();
    void _handleF6();
    void _parkTicket();

    // Checkout and its IMEI steps (sales_screen_actions.cpp).
    void _continueCheckoutAfterShift();

    Page _page = Page::blank;
    Workspace _workspace = Workspace::none;
    bool _showSideNumpad = false;
    bool _showFloorPlan = false;
    QString _modeSignature;
    std::optional<double> _pendingScaleWeightKg;
    // The ticket a weight read for no line was read on, and whether it had lines: the weight
    // ends with that ticket (paid, emptied, another one shown) and with a lock, or the next
    // customer's first article would be sold at it.
    TicketFollower _pendingScaleWeightTicket;
    void _dropPendingWeightIfTicketEnded();
    bool _isReadingScale = false;
    bool _isUnknownBarcodeDialogOpen = false;
    bool _isShiftPromptOpen = false;
    bool _sessionUnlocked = false;
    bool _unlockedAtLastRedraw = false;
    bool _activeShiftLoaded = false;
    bool _autoLoginFailed = false;
    bool _isOpeningRefund = false;
    bool _initScheduled = false;
    bool _startupDone = false;
    bool _isRedrawing = false;
    bool _shiftPromptPending = false;

    QElapsedTimer _keyClock;
    std::optional<qint64> _lastCodeCharMs;
    // A "+" or "-" line key waits a moment: an AZERTY keyboard types a scanned "6" as "-", so the
    // first key of a Moroccan code (611…) is one, and the burst's next key takes the line key back.
    QTimer _lineKeyHold;
    // A scan held under a dialog, with the ticket it was made on: one the dialog ended (paid,
    // emptied, parked, another ticket brought forward) is not the next customer's article.
    struct QueuedScan {
        QString code;
        TicketFollower ticket;
    };
    QList<QueuedScan> _scanQueue;
    bool _isRoutingScan = false;
    bool _awaitingLookup = false;
    // The ticket a scan waiting on the ERP was made for, followed through every change of the
    // cart: a ticket paid or emptied meanwhile keeps its id, and the article would go to the
    // next customer's. Its code is held here when the answer comes under a dialog.
    TicketFollower _lookupTicket;
    std::optional<QString> _heldLookupCode;
    void _followLookupTicket();
    bool _lookupTicketStillOn();
    bool _queuedScanStillOn(QueuedScan& queued);
    void _sayScanAbandoned(const QString& code);
    // Moves on each lock: a catalogue answer that comes back after it was for the cashier who left.
    quint64 _scanEpoch = 0;
    QTimer _scanRetryTimer;

    QStackedWidget* _pages = nullptr;
    QWidget* _blankPage = nullptr;
    QWidget* _lockPage = nullptr;
    QPointer<LockScreenDialog> _lockScreen;
    // A change of columns asked while this dialog was open waits for it to close.
    QPointer<QWidget> _relayoutWaitsFor;
    bool _relayoutForcePending = false;
    QWidget* _workingPage = nullptr;
    BarcodeScannerListener* _scannerListener = nullptr;
    QVBoxLayout* _workingColumn = nullptr;
    QWidget* _topBarHolder = nullptr;
    QWidget* _divider = nullptr;
    QWidget* _workspaceHolder = nullptr;
    QWidget* _workspaceWidget = nullptr;
    QWidget* _visualPanel = nullptr;
    QuillonDrawer* _drawer = nullptr;
    SalesMessageBar* _bar = nullptr;
};
