#pragma once

#include <QString>

#include <stdexcept>

// A shift that is closed and sealed in the fiscal chain is history: the blind count and the
// forced close refuse it instead of writing over its counted cash and end time.
class ShiftSealedException : public std::runtime_error {
public:
    ShiftSealedException()
        : std::runtime_error("Cette session de caisse est déjà clôturée et scellée : elle ne peut plus être modifiée.")
    {
    }
};
