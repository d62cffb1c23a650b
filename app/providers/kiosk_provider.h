#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>
#include <optional>

#include "models/cart_item.h"
#include "models/restaurant/modifier_group.h"
#include "providers/kiosk_ports.h"

class PosDatabase;

enum class KioskStep { attract, orderType, tableTent, catalog, cartReview, payment, success };
enum class KioskOrderType { dineIn, takeaway };
enum class KioskPaymentMethod { card, counter };

QString enumName(KioskStep value);
QString enumName(KioskOrderType value);
QString enumName(KioskPaymentMethod value);

// The kiosk settings (pos_kiosk_auto_reset_seconds, pos_kiosk_require_tent_number) as the
// settings service gives them.
struct KioskSettings {
    int autoResetSeconds = 45;
    bool requireTentNumber = true;
};

// The self-order kiosk's state: the step shown, the order type and tent number, the cart, the
// product customiser and the payment state. Nothing is stored until the order is submitted.
// An inactivity timer returns the kiosk to its attract screen.
//
// Threading: UI thread only.
class KioskProvider : public QObject {
    Q_OBJECT

public:
    explicit KioskProvider(PosDatabase& database, const KioskSettings& settings = {}, QObject* parent = nullptr);
    ~KioskProvider() override;

    // The course a new line takes; by default the product's own default course, else main.
    void setCourseInference(std::function<CourseType(const Product&)> infer) { _inferCourse = std::move(infer); }
    // The beep of an added line.
    void setBeep(std::function<void()> beep) { _beep = std::move(beep); }

    // ----- order submission ---------------------------------------------------------------
    void setSubmitSettings(const KioskSubmitSettings& settings) { _submit = settings; }
    void setTerminal(KioskTerminal* terminal) { _terminal = terminal; }
    void setSales(KioskSales* sales) { _sales = sales; }
    void setPrinting(KioskPrinting* printing) { _printing = printing; }
    // The VAT rate of a line for a service type ("dineIn", "takeaway"); default the product's.
    void setVatRateForServiceChannel(std::function<double(const QString&, double, qint64)> rate) { _vatRate = std::move(rate); }
    void setStationInference(std::function<KitchenStation(const Product&, CourseType)> infer) { _inferStation = std::move(infer); }
    void setErrorSound(std::function<void()> sound) { _errorSound = std::move(sound); }
    // Turns the cart into an open counter ticket or, paid by card, a sale with its kitchen orders.
    void submitOrder(KioskPaymentMethod method);
    // The references of the last submission.
    QString lastOrderId() const { return _lastOrderId; }
    QString lastOrderReference() const { return _lastOrderReference; }

    KioskStep step() const { return _step; }
    KioskOrderType orderType() const { return _orderType; }
    std::optional<QString> tentNumber() const { return _tentNumber; }
    QList<CartItem> cartItems() const { return _cartLines; }
    std::optional<Product> customizingProduct() const { return _customizingProduct; }
    QList<ModifierGroup> customizerGroups() const { return _customizerGroups; }
    QList<ProductModifier> selectedModifiers() const { return _selectedModifiers; }
    QString customizerNote() const { return _customizerNote; }
    qint64 lastCallNumber() const { return _lastCallNumber; }
    KioskPaymentMethod paymentMethod() const { return _paymentMethod; }
    bool isProcessing() const { return _isProcessing; }
    std::optional<QString> paymentError() const { return _paymentError; }
    int successCountdown() const { return _successCountdown; }
    bool isInactivityTimerRunning() const { return _inactivityTimer.isActive(); }
    int inactivityTimerIntervalMs() const { return _inactivityTimer.interval(); }
    bool isSuccessTimerRunning() const { return _successTimer.isActive(); }

    double subtotalTtc() const;
    // The unit price with tax a new line of the product takes: the price rule running now, if any.
    double unitPriceOf(const Product& product) const;
    qint64 totalItemCount() const;
    int effectiveInactivityTimeoutSeconds() const;
    QList<ModifierGroup> missingRequiredModifierGroups() const;
    bool isCustomizerSelectionValid() const { return missingRequiredModifierGroups().isEmpty(); }

    void startOrder();
    void selectOrderType(KioskOrderType type);
    bool setTableTentNumber(const QString& text);
    void skipTableTent();
    void goToCatalog();
    void goToCart();
    void goToPayment();
    void backStep();
    void addToCartDirect(const Product& product);
    void openCustomizer(const Product& product);
    void toggleModifier(const ProductModifier& modifier, const ModifierGroup& group);
    void setCustomizerNotes(const QString& text);
    void confirmCustomizer(double quantity);
    void closeCustomizer();
    void updateQuantity(int index, double delta);
    void removeFromCart(int index);
    void clearPaymentError();
    void resetToAttract();
    void userActivity();
    // The settings service calls it after each change of its values.
    void _onSettingsChanged(const KioskSettings& settings);
    void dispose();

signals:
    void changed();

protected:
    // For the order submission: the success screen and its 12-second countdown.
    void enterSuccess();
    void notify();

    PosDatabase& _db;
    KioskSettings _settings;
    KioskStep _step = KioskStep::attract;
    KioskOrderType _orderType = KioskOrderType::dineIn;
    std::optional<QString> _tentNumber;
    QList<CartItem> _cartLines;
    qint64 _lastCallNumber = 1;
    KioskPaymentMethod _paymentMethod = KioskPaymentMethod::counter;
    bool _isProcessing = false;
    std::optional<QString> _paymentError;

private:
    void _resetInactivityTimer();
    CourseType courseFor(const Product& product) const;

    std::optional<Product> _customizingProduct;
    QList<ModifierGroup> _customizerGroups;
    QList<ProductModifier> _selectedModifiers;
    QString _customizerNote;
    QTimer _inactivityTimer;
    QTimer _successTimer;
    int _successCountdown = 12;
    int _watchedAutoResetSeconds = 45;
    bool _isDisposed = false;
    void recordUnstoredCardOrder(const QString& orderId, const QList<CartItem>& lines, const QString& reference, const QString& customerName, qint64 customerId,
        const QString& serviceType, double totalTtc, const QString& error);
    void playErrorSound();
    std::optional<QString> soldOutLabel() const;

    KioskSubmitSettings _submit;
    KioskTerminal* _terminal = nullptr;
    KioskSales* _sales = nullptr;
    KioskPrinting* _printing = nullptr;
    std::function<double(const QString&, double, qint64)> _vatRate;
    std::function<KitchenStation(const Product&, CourseType)> _inferStation;
    std::function<void()> _errorSound;
    QString _lastOrderId;
    QString _lastOrderReference;
    std::function<CourseType(const Product&)> _inferCourse;
    std::function<void()> _beep;
};
