#pragma once

#include <QString>

#include <optional>

// Named arguments of one kitchen ticket. `orderLabel` replaces the order line (a course
// follow-up prints the label of the table or order it belongs to there).
struct KitchenTicketOptions {
    std::optional<QString> customHeader;
    bool isVoid = false;
    bool ringBuzzer = false;
    std::optional<QString> orderLabel;
};
