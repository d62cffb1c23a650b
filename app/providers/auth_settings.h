#pragma once

#include <QString>

// What the authentication state needs of the settings store: the store's supervisor PIN,
// kept there as a salted hash (pos_supervisor_pin_hash) with its length
// (pos_supervisor_pin_length). The settings store implements it; without one the station
// has no store supervisor PIN.
class AuthSettings {
public:
    virtual ~AuthSettings() = default;

    // True when the trimmed PIN is the store's supervisor PIN.
    virtual bool verifySupervisorPin(const QString& pin) const = 0;
    // A supervisor PIN hash is stored.
    virtual bool hasSupervisorPin() const = 0;
    // pos_supervisor_pin_length, 4 to 8.
    virtual int supervisorPinLength() const = 0;
};
