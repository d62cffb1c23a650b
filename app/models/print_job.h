#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QVariantMap>

#include <optional>

// A print that failed and waits for a retry, with the raw printer bytes.
struct PrintJob {
    QString id;
    QDateTime created_at;
    QDateTime updated_at;
    QString job_type = QStringLiteral("receipt"); // receipt, kitchen, prebill, zreport, voucher, delivery
    std::optional<QString> station;
    QString target_printer; // IPv4[:port], "usb", a device path, a system printer, or empty for the default
    std::optional<QString> order_ref;
    QString payload_base64; // standard alphabet, padded
    QString status = QStringLiteral("pending"); // pending, failed, retrying, printed
    qint64 retry_count = 0;
    std::optional<QString> last_error;

    // retry_count must hold a number: text there throws RecordFormatError.
    static PrintJob fromMap(const QVariantMap& map);
    QVariantMap toMap() const;
    PrintJob copyWith(qint64 retryCount) const;

    // Throws RecordFormatError when the payload is not valid base64; empty text gives no bytes.
    QByteArray rawBytes() const;
};
