#pragma once

#include <QString>
#include <QVariantMap>

#include <optional>

// A bank or cash account of the ERP, kept only in the settings' cached list.
struct DolibarrBankAccount {
    qint64 id = 1;
    QString ref = QStringLiteral("ACC");
    QString label = QStringLiteral("Compte");
    std::optional<QString> bank;
    QString currency_code = QStringLiteral("MAD");
    qint64 status = 0; // 1 open, 0 closed

    // `status` comes from the ERP's `clos` flag only, so a map written by toMap reads back closed.
    static DolibarrBankAccount fromMap(const QVariantMap& map);
    QVariantMap toMap() const;
    QString displayName() const;
    bool isCashAccount() const;
};
