#pragma once

#include <QString>

#include <optional>

#include "providers/cart_checkout.h"
#include "utils/json_text.h"
#include "views/widgets/payment/payment_state.h"

// What one submission worked out of the dialog's entries: the tender of every method, the change,
// the payment details in their fixed key order, or the French reason it was refused. A pure
// function of the state, so that it is the same however the submission was started.
struct CheckoutTender {
    std::optional<QString> refusal;
    PaymentMethodType method = PaymentMethodType::cash;
    double total = 0;
    double amountPaid = 0;
    double cashAmount = 0;
    double changeGiven = 0;
    double cardAmount = 0;
    double creditAmount = 0;
    double mealVoucherAmount = 0;
    double checkAmount = 0;
    double transferAmount = 0;
    double mobilePayAmount = 0;
    double voucherAmount = 0;
    std::optional<QString> voucherCode;
    JsonText::OrderedObject meta;

    // `total` is the total to collect; `walkIn` tells the walk-in customer.
    static CheckoutTender compute(const PaymentState& state, double total, bool walkIn, const QString& currencySymbol);

    // Appends the Moroccan cash and loyalty keys after the method's own.
    void appendCashAndLoyaltyMeta(bool cashOverride, bool trackStampDuty, double loyaltyDiscount, double pointsToRedeem);
    std::optional<QString> metaJson() const;
};
