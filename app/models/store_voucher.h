#pragma once

#include <QDateTime>
#include <QString>
#include <QVariantMap>

#include <optional>

// A store credit note: a code, the amount issued, the amount still available, an expiry.
struct StoreVoucher {
    QString id;
    QString code;
    std::optional<qint64> customer_id;
    std::optional<QString> customer_name;
    double original_amount = 0;
    double remaining_amount = 0;
    QDateTime created_at;
    QDateTime expires_at; // invalid: no expiry
    std::optional<QString> source_sale_ref;
    QString created_by = QStringLiteral("Admin");
    QString status = QStringLiteral("active"); // active, redeemed
    std::optional<QString> redeemed_sale_id;
    std::optional<QString> notes;

    // Amount keys must hold numbers: text there throws RecordFormatError.
    static StoreVoucher fromMap(const QVariantMap& map);
    QVariantMap toMap() const;
    // Only what a redemption changes.
    StoreVoucher copyWith(double remainingAmount, const QString& newStatus,
                          const std::optional<QString>& redeemedSaleId) const;

    bool isExpired() const;
    bool isRedeemable() const;
};
