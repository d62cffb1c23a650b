#pragma once

#include <QDateTime>
#include <QString>

#include <stdexcept>

#include "utils/number_text.h"

// Refusals of a sale write. Each is thrown inside the sale's transaction, which rolls the
// whole ticket back; what() is the French text shown to the cashier.

// A guarded stock decrement found too little stock.
class InsufficientStockException : public std::runtime_error {
public:
    InsufficientStockException(qint64 productId, const QString& label, double requested, double available)
        : std::runtime_error(message(label, requested, available).toStdString())
        , productId(productId)
        , label(label)
        , requested(requested)
        , available(available)
    {
    }

    static QString message(const QString& label, double requested, double available)
    {
        return QStringLiteral("Stock insuffisant pour \"%1\" (demandé: %2, disponible: %3).")
            .arg(label, NumberText::real(requested), NumberText::real(available));
    }

    qint64 productId;
    QString label;
    double requested;
    double available;
};

// The sale would consume an expired lot and nobody allowed it.
class ExpiredLotException : public std::runtime_error {
public:
    ExpiredLotException(qint64 productId, const QString& label, const QString& lotNumber, const QDateTime& expiryDate)
        : std::runtime_error(message(label, lotNumber, expiryDate).toStdString())
        , productId(productId)
        , label(label)
        , lotNumber(lotNumber)
        , expiryDate(expiryDate)
    {
    }

    static QString message(const QString& label, const QString& lotNumber, const QDateTime& expiryDate)
    {
        QString text = QStringLiteral("Vente bloquée : lot expiré pour \"%1\"").arg(label);
        if (!lotNumber.trimmed().isEmpty()) {
            const QString day = expiryDate.isValid() ? expiryDate.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")).left(10) : QString();
            text += QStringLiteral(" (Lot %1, expiré le %2)").arg(lotNumber.trimmed(), day);
        }
        return text + QLatin1Char('.');
    }

    qint64 productId;
    QString label;
    QString lotNumber;
    QDateTime expiryDate;
};

// A serial number (IMEI) that is already sold, or entered twice on one ticket.
class SerialAlreadySoldError : public std::runtime_error {
public:
    explicit SerialAlreadySoldError(const QString& serial)
        : std::runtime_error(QStringLiteral("IMEI déjà vendu : %1").arg(serial).toStdString())
        , serial(serial)
    {
    }

    QString serial;
};

// A sale operation refused for a reason the cashier can act on (unknown ticket, nothing left
// to refund, ...); what() is the French message.
class SaleOperationError : public std::runtime_error {
public:
    explicit SaleOperationError(const QString& message)
        : std::runtime_error(message.toStdString())
    {
    }
};
