#pragma once

#include <QHash>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

#include "models/cart_item.h"
#include "models/sale_order.h"
#include "app/models/shift.h"
#include "core/services/station_settings_enums.h"

class SettingsProvider;

// The tender of a full checkout, as the checkout dialog settled it.
struct CheckoutRequest {
    PaymentMethodType method = PaymentMethodType::cash;
    double amountPaid = 0;
    double cashAmount = 0;
    double changeGiven = 0;
    std::optional<QString> deliveryPhone;
    std::optional<QString> deliveryAddress;
    std::optional<QString> deliveryDriver;
    std::optional<QString> deliverySource;
    std::optional<double> deliveryFee;
    double cardAmount = 0;
    double checkAmount = 0;
    double creditAmount = 0;
    double mealVoucherAmount = 0;
    double mobilePayAmount = 0;
    double transferAmount = 0;
    double voucherAmount = 0;
    std::optional<QString> voucherCode;
    std::optional<QString> paymentMetaJson;
    std::optional<QString> tpeAuthNumber;
    double tipAmount = 0;
    std::optional<double> serviceChargeAmount;
    double loyaltyDiscountAmount = 0;
    double loyaltyPointsToRedeem = 0;
    double loyaltyPointsToEarn = 0;
    bool allowExpiredLots = false;
    // The ticket as its amount was worked out (CartProvider::checkoutSnapshot): a checkout that
    // waited meanwhile (a card terminal, a PIN) and finds another ticket active, or this one
    // changed by another station, refuses rather than writes these tenders against it.
    std::optional<QString> expectedTicket;
};

// One part of a split bill: the articles one guest takes (paidItems and the quantities that leave
// the tab), or an amount (no lines) recorded against the tab's balance.
struct PartialSplitRequest {
    QList<CartItem> paidItems;
    PaymentMethodType method = PaymentMethodType::cash;
    std::optional<QHash<int, double>> qtyToRemoveByIndex;
    bool removePaidItemsFromTab = false;
    QString label;
    double amountPaid = 0;
    double cardAmount = 0;
    double cashAmount = 0;
    double mealVoucherAmount = 0;
    double partAmount = 0;
    std::optional<QString> tpeAuthNumber;
};

// The station settings a checkout reads besides the cart's own, taken once per checkout.
struct CheckoutSettings {
    QString stationCode = QStringLiteral("C01");
    QString stationName = QStringLiteral("POS 1 - Comptoir");
    bool multiLaneSyncViaMaster = true;
    bool strictOfflineVoucherBlock = true;
    double loyaltyPointValue = 1.0;
    qint64 dolibarrCashAccountId = 0;
    bool keepKitchenOrderAfterPayment = true;
    bool moveTableToCleaningAfterPay = false;

    static CheckoutSettings from(const SettingsProvider& settings);
};

// The answer of the master till to a voucher or loyalty operation of a secondary till.
struct MasterCallResult {
    bool success = false;
    // The master could not be reached (as opposed to a refusal).
    bool offline = false;
    std::optional<QString> error;
};

// A loyalty operation asked of the master till.
struct MasterLoyaltyRequest {
    QString cashierName;
    qint64 customerId = 0;
    QString note;
    QString saleId;
    QString saleRef;
    double amountEquivalent = 0;
    double pointsDelta = 0;
    QString type; // "redeem" or "earn"
};

// What the checkout asks of the rest of the station: settings, fiscal ticket reference, daily
// call number, the store network and the ERP push. An unset member means: the default settings,
// the reference drawn from the cart's own database and no call number; the station is the master
// till with its network server stopped and no ERP push, so nothing leaves the station. A secondary till given no master
// hooks sees its master as unreachable.
struct CheckoutServices {
    std::function<CheckoutSettings()> settings;
    std::function<QString(const QString& stationCode)> nextFiscalTicketRef;
    std::function<std::optional<qint64>()> nextDailyCallNumber;
    std::function<DeviceRole()> deviceRole;
    std::function<bool()> isMasterServerRunning;
    // The master takes a voucher or points once per sale id: asked again for the same sale, it
    // acknowledges and takes nothing more.
    std::function<MasterCallResult(const QString& code, const QString& saleId, double amount)> redeemVoucherOnMaster;
    std::function<MasterCallResult(const MasterLoyaltyRequest& request)> transactLoyaltyOnMaster;
    // Started, never waited for: a sale left "pending_master" is sent again later.
    std::function<void(const SaleOrder& sale, const std::optional<Shift>& shift)> submitSaleToMaster;
    std::function<void(std::optional<double> stockReel, qint64 productId, const QString& ref, double deltaQty)> broadcastStockDelta;
    // Best effort: announces a stored sale ("SALE_SUBMITTED") to the other stations.
    std::function<void(const SaleOrder& sale)> broadcastSale;
    // Starts the ERP push of pending sales; never waited for.
    std::function<void()> pushPendingSales;
};
