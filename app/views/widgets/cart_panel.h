#pragma once

#include <functional>
#include <optional>
#include <utility>

#include <QFuture>
#include <QList>
#include <QWidget>

#include "core/hardware/scale_service.h"
#include "models/product.h"
#include "models/vehicle_info.h"

class CartPanelCustomerBar;
class CartPanelLineDelegate;
class CartPanelLinesModel;
class CartPanelTotals;
class CartProvider;
class QLabel;
class QListView;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class SettingsProvider;

// The ticket column of the sales screen: the active ticket's lines, totals and actions.
// Reads the cart of the root's holders and redraws when it changes; owns no ticket data.
//
// Every handler checks its line index against the active ticket before it starts and acts
// after a wait (permission, dialog, scale, stock check) only while the panel is still shown.
class CartPanel : public QWidget {
    Q_OBJECT

public:
    explicit CartPanel(std::function<void()> onShowParkedOrders, QWidget* parent = nullptr);
    ~CartPanel() override;

    // The neighbours' dialogs that the host hands in (the sales screen owns them). Without one,
    // the button that needs it is disabled or, for the IMEI capture, the checkout says why.
    using ImeiCapture = std::function<bool(QWidget* context, const QList<int>& lineIndices)>;
    using ScaleReader = std::function<QFuture<ScaleReadingResult>()>;
    using DiversOpener = std::function<std::optional<std::pair<Product, double>>(QWidget* context)>;
    using PriceCheckOpener = std::function<std::optional<std::pair<bool, Product>>(QWidget* context)>;
    using VehicleLookup = std::function<void(QWidget* context, const std::optional<VehicleInfo>& initialVehicle)>;
    void setImeiCapture(ImeiCapture capture) { _imeiCapture = std::move(capture); }
    void setScaleReader(ScaleReader reader) { _scaleReader = std::move(reader); }
    void setDiversOpener(DiversOpener opener);
    void setPriceCheckOpener(PriceCheckOpener opener);
    void setVehicleLookup(VehicleLookup lookup) { _vehicleLookup = std::move(lookup); }

    // Line handlers (the rows, the host's shortcuts).
    void selectLine(int index);
    void stepDown(int index);
    void stepUp(int index);
    void showItemDetailsDialog(int index);
    void handleDeleteItem(int index);
    void handleSwipeDelete(int index);
    void handleDuplicateItem(int index);
    void handleWeighSelectedItem();
    void showItemDiscountDialog(int index);
    void removeItemDiscount(int index);
    void openImeiCapture(int index);

    // Ticket actions.
    void handleCheckout();
    void showDiscountDialog();
    void removeAllDiscounts();
    void handleVoidOrder();
    void showParkDialog();

    // Customer bar.
    void showCustomerDialog();
    void openArticleDiversDialog();
    void openPriceCheckDialog();
    void addArticleDivers(const Product& product, double quantity);
    void addFromPriceCheck(bool isPack, const Product& product);

    // "TVA (20%)", "TVA (5.5%)" or "TVA".
    static QString formatVatLabel(const QList<double>& lineRates, double defaultVatRate);

    QListView* lineList() const { return _list; }
    CartPanelLineDelegate* lineDelegate() const { return _delegate; }
    CartPanelLinesModel* linesModel() const { return _model; }

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void bind();
    void refresh();
    void applyFrameHeight();
    bool stillShown() const;
    bool lineInRange(int index) const;
    QPushButton* neutralButton(const QString& icon, const QString& caption, const char* name);

    std::function<void()> _onShowParkedOrders;
    ImeiCapture _imeiCapture;
    ScaleReader _scaleReader;
    DiversOpener _diversOpener;
    PriceCheckOpener _priceCheckOpener;
    VehicleLookup _vehicleLookup;

    CartProvider* _cart = nullptr;
    SettingsProvider* _settings = nullptr;

    QScrollArea* _scroll = nullptr;
    CartPanelCustomerBar* _customerBar = nullptr;
    QStackedWidget* _linesStack = nullptr;
    QListView* _list = nullptr;
    CartPanelLinesModel* _model = nullptr;
    CartPanelLineDelegate* _delegate = nullptr;
    QWidget* _empty = nullptr;
    CartPanelTotals* _totals = nullptr;
    QPushButton* _parkButton = nullptr;
    QPushButton* _resumeButton = nullptr;
    QPushButton* _discountButton = nullptr;
    QPushButton* _voidButton = nullptr;
    QPushButton* _payButton = nullptr;
    bool _shortFrame = false;
    bool _weighing = false;
};
