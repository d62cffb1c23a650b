#pragma once

#include <QMap>
#include <QString>

// What the built-in vehicle knowledge says about a VIN: twelve texts, every one filled in any
// answer. Several candidate models or engines are joined by " / ", a choice still open to the
// cashier.
struct VinSpecification {
    QString make;
    QString model;
    QString generation;
    QString engine;
    QString fuel;
    QString powerHp;
    QString engineCode;
    QString gearbox;
    QString oilViscosity;
    QString oilNorm;
    QString oilCapacityL;
    // One of the platform keys of VehiclePlatform.
    QString platform;

    // "make", "model", "generation", "engine", "fuel", "power_hp", "engine_code", "gearbox",
    // "oil_viscosity", "oil_norm", "oil_capacity_l", "platform".
    QMap<QString, QString> toMap() const;

    bool operator==(const VinSpecification&) const = default;
};
