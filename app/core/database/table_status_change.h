#pragma once

#include <QString>

#include <optional>

// The optional companions of a table status change; each is written only when given.
struct TableStatusChange {
    std::optional<qint64> guestCount;
    std::optional<QString> notes;
    std::optional<QString> orderId;
    std::optional<QString> orderNumber;
    std::optional<double> total;
    std::optional<QString> waiter;
    std::optional<qint64> waiterId; // written only when above 0
};
