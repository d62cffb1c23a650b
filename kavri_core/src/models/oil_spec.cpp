/*
 * Converts the oil record from and to its JSON form; a key that yields no text leaves the struct's
 * default in place.
 */
#include "oil_spec.h"

#include "models/record_reading.h"

OilSpec OilSpec::fromJson(const QVariantMap& map)
{
    OilSpec spec;
    if (const auto viscosity = RecordReading::optionalText(map.value(QStringLiteral("viscosity"))))
        spec.viscosity = *viscosity;
    if (const auto norm = RecordReading::optionalText(map.value(QStringLiteral("norm"))))
        spec.norm = *norm;
    // The capacity may stand under one of three names.
    const QVariant capacity = RecordReading::firstPresent(map, { "capacity_liters", "oil_capacity_l", "oil_capacity" });
    if (const auto text = RecordReading::optionalText(capacity)) {
        spec.capacityLiters = *text;
        // "4.5" becomes "4.5 L", while "5l" stays as it is because the test ignores case.
        if (!spec.capacityLiters.toUpper().endsWith(u'L'))
            spec.capacityLiters += QStringLiteral(" L");
    }
    return spec;
}

JsonText::OrderedObject OilSpec::toJson() const
{
    return {
        { QStringLiteral("viscosity"), viscosity },
        { QStringLiteral("norm"), norm },
        { QStringLiteral("capacity_liters"), capacityLiters },
    };
}
