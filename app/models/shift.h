#pragma once

#include <QDateTime>
#include <QString>
#include <QVariantMap>

#include <optional>

// One cash session of one station. The fiscal seal of a closed shift lives in two further
// columns of its row (fiscal_hash, prev_fiscal_hash) written by the sales store, not here.
struct Shift {
    QString id;
    QString cashier_name = QStringLiteral("Admin");
    QDateTime start_time;
    QDateTime end_time; // invalid while the shift runs
    double starting_cash = 0;
    double total_cash_sales = 0;
    double total_card_sales = 0; // net of card refunds
    double total_card_refunds = 0;
    double total_credit_sales = 0;
    double total_meal_voucher_sales = 0;
    double total_check_sales = 0;
    double total_transfer_sales = 0;
    double total_mobile_pay_sales = 0;
    double total_voucher_sales = 0;
    double total_tips = 0;
    double cash_in = 0;
    double cash_out = 0;
    std::optional<double> actual_cash;
    std::optional<double> difference;
    QString status = QStringLiteral("open");
    QString station_code = QStringLiteral("C01");
    QString station_name = QStringLiteral("POS 1 - Comptoir");
    bool is_remote = false;

    // Amount keys must hold numbers: text there throws RecordFormatError.
    static Shift fromMap(const QVariantMap& map);
    // `difference` is recomputed whenever a count is recorded.
    QVariantMap toMap() const;
    // The same shift, marked as reported by another station.
    Shift copyWith() const;

    // Starting cash, cash sales and cash-ins, less cash-outs: tips and other tenders are not in the drawer.
    double expectedCash() const { return starting_cash + total_cash_sales + cash_in - cash_out; }
    // Counted minus expected; 0 until a count is recorded.
    double discrepancy() const { return actual_cash ? *actual_cash - expectedCash() : 0.0; }
    bool isPendingBlindCount() const { return status == QLatin1String("pending_blind_count"); }
};
