#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariantMap>

#include <optional>

#include "models/cart_item.h"

enum class PaymentMethodType { cash, card, split, credit, mealVoucher, check, transfer, mobilePay, voucher };

QString enumName(PaymentMethodType method);
// The exact member name (letter case counts); anything else gives `cash`.
PaymentMethodType paymentMethodTypeFromString(const QString& text);
// The French label shown and printed.
QString paymentMethodLabel(PaymentMethodType method);

// A completed ticket as stored in the sales table and sent between stations. The two fiscal
// hash columns of its row belong to the sales store and are not fields of the record.
struct SaleOrder {
    QString id;
    QString localRef;
    QDateTime createdAt;
    qint64 customerId = 1;
    QString customerName;
    QList<CartItem> items;
    double totalHt = 0;
    double totalVat = 0;
    double totalTtc = 0;
    double discountTotal = 0;
    PaymentMethodType paymentMethod = PaymentMethodType::cash;
    double amountPaid = 0;
    double changeGiven = 0;
    double cashAmount = 0;
    double cardAmount = 0;
    double creditAmount = 0;
    double mealVoucherAmount = 0;
    double checkAmount = 0;
    double transferAmount = 0;
    double mobilePayAmount = 0;
    double voucherAmount = 0;
    std::optional<QString> voucherCode;
    std::optional<QString> paymentMetaJson;
    std::optional<QString> tpeAuthNumber;
    QString syncStatus = QStringLiteral("pending");
    std::optional<QString> syncError;
    qint64 retryCount = 0;
    QDateTime lastSyncAttempt; // invalid when absent
    std::optional<qint64> dolibarrInvoiceId;
    std::optional<QString> dolibarrInvoiceRef;
    QString cashierName;
    std::optional<QString> vehicleNote;
    std::optional<QString> orderType;
    std::optional<QString> tableId;
    std::optional<QString> tableName;
    std::optional<QString> floorName;
    std::optional<QString> waiterName;
    qint64 guestCount = 0;
    double tipAmount = 0;
    double serviceChargeAmount = 0;
    bool isComp = false;
    std::optional<QString> compReason;
    std::optional<QString> deliveryPhone;
    std::optional<QString> deliveryAddress;
    double deliveryFee = 0;
    std::optional<QString> deliveryDriver;
    std::optional<QString> deliverySource;
    std::optional<qint64> dailyCallNumber;
    std::optional<QString> stationCode;
    std::optional<QString> stationName;
    std::optional<QString> shiftId;
    std::optional<qint64> originCashAccountId;

    // The caller decodes items_json itself (it needs the catalogue) and passes the lines.
    // Throws RecordFormatError when a numeric key holds text.
    static SaleOrder fromMap(const QVariantMap& map, const QList<CartItem>& lines);
    // For a map that carries its own lines, read against placeholder products.
    static SaleOrder fromJson(const QVariantMap& map);
    static QList<CartItem> _parseFallbackItems(const QVariantMap& map);

    // 48 keys, plus station_code, station_name, shift_id and origin_cash_account_id when set.
    QVariantMap toMap() const;
    QVariantMap toJson() const { return toMap(); }
    SaleOrder copyWith(const QString& newSyncStatus) const;

    bool isRefund() const;
    // A refund written as the refund write does: the returned lines as they were sold (positive
    // quantities) under negative totals. Its lines count with the sign of its totals. A sale
    // below zero through a negative line of its own (a returned deposit) is not one.
    bool refundsLinesAsSold() const;

    // What the customer still owes on a ticket: its credit part while one is recorded. A ticket
    // on account recorded without one owes its whole total until its tenders cover it:
    // settlements put what they take there and lower the credit part, and its payment method
    // stays "credit" once it is paid off, since the method is under the fiscal digest.
    static double openCreditOf(double totalTtc, bool onCredit, double creditAmount, double tendered);
    // The same as a settlement takes it: a ticket on account recorded without its credit part
    // owes what its paid amount leaves, or its whole total when that amount is the total.
    static double settlementOpenCreditOf(double totalTtc, bool onCredit, double creditAmount, double tendered, double amountPaid);
    // What its tenders other than the account took: cash, card, meal voucher, cheque, transfer,
    // mobile payment and store voucher.
    double tenderedAmount() const;
};
