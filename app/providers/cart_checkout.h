#pragma once

#include <QString>

#include <functional>
#include <optional>

#include "models/sale_order.h"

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
    bool allowExpiredLots = false;
};

// What the checkout asks of the rest of the station: the fiscal ticket reference, the daily call
// number and the store network. Each defaults to the station's own service.
struct CheckoutServices {
    std::function<QString()> nextFiscalTicketRef;
    std::function<std::optional<qint64>()> nextDailyCallNumber;
    // Best effort: announces a stored sale to the other stations.
    std::function<void(const SaleOrder&)> broadcastSale;
    QString stationCode;
    QString stationName;
};
