#pragma once

#include <QString>

#include "models/restaurant_visual_identity.h"

// What the restaurant snapshot needs of the settings service: the venue's brand name, its
// currency symbol and its visual identity, and the storing of an identity received from the
// master. The settings service implements it and hands itself to
// PosDatabase::setHospitalitySettings; without one, the snapshot carries an empty name, "DH"
// and the default identity, and a received identity is not stored.
class HospitalitySettings {
public:
    virtual ~HospitalitySettings() = default;

    virtual QString effectiveRestaurantBrandName() const = 0;
    virtual QString currencySymbol() const = 0;
    virtual RestaurantVisualIdentity visualIdentity() const = 0;
    // Stores and notifies locally; never sends the identity on (it came from the network).
    virtual void saveVisualIdentityFromMesh(const RestaurantVisualIdentity& identity) = 0;
};

// A refused move of a table check: the French message is shown to the staff as it stands.
class TableMoveException : public std::runtime_error {
public:
    explicit TableMoveException(const QString& message)
        : std::runtime_error(message.toStdString())
    {
    }
};
