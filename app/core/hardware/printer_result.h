#pragma once

#include <QString>

#include <optional>

// Outcome of a print or drawer operation. Operations never throw to their caller: a failure
// is a result with a French message.
struct PrinterResult {
    bool success = false;
    std::optional<QString> errorMessage;
    // Where the bytes went when successful, or an informational text for merged kitchen prints.
    std::optional<QString> destination;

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
