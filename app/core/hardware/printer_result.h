#pragma once

#include <QString>

#include <QByteArray>

#include <optional>
#include <vector>

// A document that did not print, with the bytes that were to be sent, so that the caller can
// keep it in the failed-print queue (PrintQueueService::queueUnprinted) instead of losing it.
struct UnprintedDocument {
    QByteArray bytes;
    QString jobType;      // "receipt", "kitchen", "delivery", ...
    QString target;       // where it was meant to go, in the queue's target form; empty: the main printer
    QString errorMessage;
};

// Outcome of a print or drawer operation. Operations never throw to their caller: a failure
// is a result with a French message.
struct PrinterResult {
    bool success = false;
    std::optional<QString> errorMessage;
    // Where the bytes went when successful, or an informational text for merged kitchen prints.
    std::optional<QString> destination;
    // The documents of a failed print that can be printed again later (none for the drawer).
    std::vector<UnprintedDocument> unprinted;

    static PrinterResult ok(const QString& destination)
    {
        PrinterResult result;
        result.success = true;
        result.destination = destination;
        return result;
    }

    static PrinterResult error(const QString& errorMessage)
    {
        PrinterResult result;
        result.errorMessage = errorMessage;
        return result;
    }
};
