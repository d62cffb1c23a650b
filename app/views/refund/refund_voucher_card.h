#pragma once

#include <QDialog>

#include <functional>

#include "app/models/store_voucher.h"

// The card shown once a store voucher was issued by a refund: its code, amount and expiry,
// with copy, print and close. Printing is the caller's (a refund receipt naming the voucher);
// the card closes after it whatever the printer answered.
class RefundVoucherCard : public QDialog {
    Q_OBJECT

public:
    RefundVoucherCard(const StoreVoucher& voucher, std::function<void()> print, QWidget* parent = nullptr);

    // "dd/MM/yyyy", or "Sans expiration".
    static QString expiryText(const StoreVoucher& voucher);

private:
    StoreVoucher _voucher;
    std::function<void()> _print;
};
