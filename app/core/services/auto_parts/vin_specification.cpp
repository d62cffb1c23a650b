#include "vin_specification.h"

QMap<QString, QString> VinSpecification::toMap() const
{
    return {
        { QStringLiteral("make"), make },
        { QStringLiteral("model"), model },
        { QStringLiteral("generation"), generation },
        { QStringLiteral("engine"), engine },
        { QStringLiteral("fuel"), fuel },
        { QStringLiteral("power_hp"), powerHp },
        { QStringLiteral("engine_code"), engineCode },
        { QStringLiteral("gearbox"), gearbox },
        { QStringLiteral("oil_viscosity"), oilViscosity },
        { QStringLiteral("oil_norm"), oilNorm },
        { QStringLiteral("oil_capacity_l"), oilCapacityL },
        { QStringLiteral("platform"), platform },
    };
}
