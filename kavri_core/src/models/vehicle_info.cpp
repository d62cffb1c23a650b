/*
 * Builds a vehicle record from a loosely typed map, writes it back as ordered JSON and derives
 * labels and precision answers from it. Reading follows an order of dependence: VIN parts first,
 * then the descriptive fields, then the platform found from them, and last the ambiguity and
 * precision level, which need model and engine. The level then steers the questions put to the
 * user and the badge, and a verified level overrides every remaining doubt. Compatible vehicles
 * are records of the same type, nested one level deep.
 */
#include "vehicle_info.h"

#include <QStringList>

#include "models/record_reading.h"
#include "models/vehicle_platform.h"

namespace {

// The levels are compared as exact text. A level in the map that is none of these four is kept as
// it is and matches no test.
const QString kExactVerified = QStringLiteral("exact_verified");
const QString kExact = QStringLiteral("exact");
const QString kConfirmEngine = QStringLiteral("model_exact_confirm_engine");
const QString kSelectModel = QStringLiteral("make_only_select_model");

// Leaves the field alone when the map has no text, so a value set beforehand survives; the VIN
// parts depend on this.
void readText(const QVariantMap& map, const char* key, QString& field)
{
    if (const auto text = RecordReading::optionalText(map.value(QString::fromLatin1(key))))
        field = *text;
}

// Only a real boolean counts as an answer. The text "true" or the number 1 does not, and the
// caller then derives the value itself.
bool isBoolean(const QVariant& value)
{
    return value.typeId() == QMetaType::Bool;
}

// Three or more candidate models: the model is still to be chosen.
bool namesSeveralModels(const QString& model)
{
    // Counts the parts between slashes: "A / B / C" gives three and is true, "A / B" gives two and
    // is false.
    return model.split(u'/').size() >= 3;
}

// A shorter form for the nested list, without VIN, plate, customer or a list of its own, so the
// output cannot nest further. On reading, fromJson supplies the main vehicle's VIN again.
JsonText::OrderedObject compatibleJson(const VehicleInfo& v)
{
    return {
        { QStringLiteral("make"), v.make },
        { QStringLiteral("model"), v.model },
        { QStringLiteral("generation"), v.generation },
        { QStringLiteral("year"), v.year },
        { QStringLiteral("engine"), v.engine },
        { QStringLiteral("fuel"), v.fuel },
        { QStringLiteral("power_hp"), v.powerHp },
        { QStringLiteral("engine_code"), v.engineCode },
        { QStringLiteral("platform"), v.platform },
        { QStringLiteral("oil_spec"), QVariant::fromValue(v.oilSpec.toJson()) },
        { QStringLiteral("precision_level"), v.precisionLevel },
        { QStringLiteral("engine_ambiguous"), v.engineAmbiguous },
    };
}

} // namespace

VehicleInfo VehicleInfo::fromJson(const QVariantMap& map, bool parseCompatibles)
{
    VehicleInfo v;
    v.vin = RecordReading::textForm(map.value(QStringLiteral("vin"))).trimmed().toUpper();
    // Each part is cut only if the VIN is long enough. With 17 characters, wmi takes characters 1
    // to 3, vds 4 to 9 and vis 10 to 17; with 9 characters, vis stays empty.
    v.wmi = v.vin.size() >= 3 ? v.vin.left(3) : QString();
    v.vds = v.vin.size() >= 9 ? v.vin.mid(3, 6) : QString();
    v.vis = v.vin.size() >= 10 ? v.vin.mid(9) : QString();
    // Must follow the cutting above, so that parts given in the map replace the derived ones.
    readText(map, "wmi", v.wmi);
    readText(map, "vds", v.vds);
    readText(map, "vis", v.vis);
    readText(map, "make", v.make);
    readText(map, "model", v.model);
    readText(map, "generation", v.generation);
    readText(map, "year", v.year);
    readText(map, "engine", v.engine);
    readText(map, "fuel", v.fuel);
    v.powerHp = RecordReading::textForm(map.value(QStringLiteral("power_hp"))).trimmed();
    // Adds the unit once: "110" becomes "110 ch", "110 CH" stays, and an empty power stays empty.
    if (!v.powerHp.isEmpty() && !v.powerHp.toLower().endsWith(QStringLiteral("ch")))
        v.powerHp += QStringLiteral(" ch");
    readText(map, "engine_code", v.engineCode);
    readText(map, "gearbox", v.gearbox);
    v.platform = RecordReading::textForm(map.value(QStringLiteral("platform")));
    // Detection uses make, model and engine, so these must have been read by now.
    if (v.platform.trimmed().isEmpty())
        v.platform = VehiclePlatform::detect(v.make, v.model, v.engine);

    const QVariant oil = map.value(QStringLiteral("oil_spec"));
    // A nested map takes precedence, and the flat keys are then not looked at.
    if (oil.typeId() == QMetaType::QVariantMap) {
        v.oilSpec = OilSpec::fromJson(oil.toMap());
    } else {
        // Fills each value separately: a map that holds only "oil_norm" keeps that norm and gets
        // "5W30" and "4.5 L" for the rest.
        const auto flat = [&map](std::initializer_list<const char*> keys, const char* fallback) {
            const QVariant value = RecordReading::firstPresent(map, keys);
            return RecordReading::isAbsent(value) ? QVariant(QString::fromUtf8(fallback)) : value;
        };
        v.oilSpec = OilSpec::fromJson({
            { QStringLiteral("viscosity"), flat({ "oil_viscosity" }, "5W30") },
            { QStringLiteral("norm"), flat({ "oil_norm" }, "ACEA C3") },
            { QStringLiteral("capacity_liters"), flat({ "oil_capacity_l", "oil_capacity" }, "4.5 L") },
        });
    }

    const QVariant plate = RecordReading::firstPresent(map, { "plate_number", "license_plate" });
    v.licensePlate = RecordReading::textForm(plate);
    readText(map, "customer_name", v.customerName);
    v.customerId = RecordReading::lenientInteger(map.value(QStringLiteral("customer_id")));

    // The nested call passes false, which ends the recursion after one level.
    if (parseCompatibles) {
        const QVariant list = map.value(QStringLiteral("compatible_vehicles"));
        if (list.typeId() == QMetaType::QVariantList) {
            for (const QVariant& element : list.toList()) {
                if (element.typeId() != QMetaType::QVariantMap)
                    continue;
                QVariantMap entry = element.toMap();
                // Has to happen before the entry is parsed, because its wmi, vds and vis are cut
                // from this VIN. The insertion changes only the local copy of the entry, not the
                // caller's map.
                if (RecordReading::textForm(entry.value(QStringLiteral("vin"))).isEmpty() && !v.vin.isEmpty())
                    entry.insert(QStringLiteral("vin"), v.vin);
                v.compatibleVehicles.append(fromJson(entry, false));
            }
        }
    }

    // The ambiguity is worked out from the level as given, and only afterwards is an empty level
    // filled in from the ambiguity; swapping the two steps would break both.
    v.precisionLevel = RecordReading::textForm(map.value(QStringLiteral("precision_level"))).trimmed();
    const QVariant ambiguous = map.value(QStringLiteral("engine_ambiguous"));
    // The first source that answers wins: an explicit boolean, then a level that implies it, then
    // a slash in the engine text. With level "exact" and engine "1.5 / 1.6" the result is still
    // ambiguous.
    if (isBoolean(ambiguous))
        v.engineAmbiguous = ambiguous.toBool();
    else if (v.precisionLevel == kConfirmEngine || v.precisionLevel == kSelectModel)
        v.engineAmbiguous = true;
    else if (v.precisionLevel == kExactVerified)
        v.engineAmbiguous = false;
    else
        v.engineAmbiguous = v.engine.contains(u'/');
    if (v.precisionLevel.isEmpty()) {
        // Several candidate models outweigh an uncertain engine. With a single model, a doubtful
        // engine gives model_exact_confirm_engine, otherwise exact.
        if (namesSeveralModels(v.model))
            v.precisionLevel = kSelectModel;
        else
            v.precisionLevel = v.engineAmbiguous ? kConfirmEngine : kExact;
    }
    const QVariant yearExact = map.value(QStringLiteral("year_is_exact"));
    // Without an explicit boolean, a dash marks a range: "2015-2018" is not exact, "2016" is.
    v.yearIsExact = isBoolean(yearExact) ? yearExact.toBool() : !v.year.contains(u'-');
    readText(map, "precision_note", v.precisionNote);
    return v;
}

JsonText::OrderedObject VehicleInfo::toJson() const
{
    // The oil data and the plate are each written under more than one key, matching the
    // alternatives that fromJson accepts. The copies come from the same fields and so agree.
    JsonText::OrderedObject json {
        { QStringLiteral("vin"), vin },
        { QStringLiteral("wmi"), wmi },
        { QStringLiteral("vds"), vds },
        { QStringLiteral("vis"), vis },
        { QStringLiteral("make"), make },
        { QStringLiteral("model"), model },
        { QStringLiteral("generation"), generation },
        { QStringLiteral("year"), year },
        { QStringLiteral("engine"), engine },
        { QStringLiteral("fuel"), fuel },
        { QStringLiteral("power_hp"), powerHp },
        { QStringLiteral("engine_code"), engineCode },
        { QStringLiteral("gearbox"), gearbox },
        { QStringLiteral("platform"), platform },
        { QStringLiteral("oil_spec"), QVariant::fromValue(oilSpec.toJson()) },
        { QStringLiteral("oil_viscosity"), oilSpec.viscosity },
        { QStringLiteral("oil_norm"), oilSpec.norm },
        { QStringLiteral("oil_capacity"), oilSpec.capacityLiters },
        { QStringLiteral("plate_number"), licensePlate },
        { QStringLiteral("license_plate"), licensePlate },
        { QStringLiteral("customer_name"), customerName },
        { QStringLiteral("customer_id"), RecordReading::orNull(customerId) },
        { QStringLiteral("precision_level"), precisionLevel },
        { QStringLiteral("engine_ambiguous"), engineAmbiguous },
        { QStringLiteral("year_is_exact"), yearIsExact },
        { QStringLiteral("precision_note"), precisionNote },
    };
    // Without compatible vehicles the key is left out altogether instead of holding an empty list.
    if (!compatibleVehicles.isEmpty()) {
        QVariantList list;
        for (const VehicleInfo& compatible : compatibleVehicles)
            list.append(QVariant::fromValue(compatibleJson(compatible)));
        json.append({ QStringLiteral("compatible_vehicles"), list });
    }
    return json;
}

// Only fields set in the changes are replaced, and nothing is derived again: a new VIN leaves wmi,
// vds and vis as they were, and a new engine leaves the ambiguity flag and the platform.
VehicleInfo VehicleInfo::copyWith(const Changes& c) const
{
    VehicleInfo copy = *this;
    if (c.compatibleVehicles)
        copy.compatibleVehicles = *c.compatibleVehicles;
    if (c.customerName)
        copy.customerName = *c.customerName;
    if (c.engine)
        copy.engine = *c.engine;
    if (c.engineAmbiguous)
        copy.engineAmbiguous = *c.engineAmbiguous;
    if (c.engineCode)
        copy.engineCode = *c.engineCode;
    if (c.licensePlate)
        copy.licensePlate = *c.licensePlate;
    if (c.model)
        copy.model = *c.model;
    if (c.oilSpec)
        copy.oilSpec = *c.oilSpec;
    if (c.platform)
        copy.platform = *c.platform;
    if (c.powerHp)
        copy.powerHp = *c.powerHp;
    if (c.precisionLevel)
        copy.precisionLevel = *c.precisionLevel;
    if (c.precisionNote)
        copy.precisionNote = *c.precisionNote;
    if (c.vin)
        copy.vin = *c.vin;
    if (c.year)
        copy.year = *c.year;
    if (c.yearIsExact)
        copy.yearIsExact = *c.yearIsExact;
    return copy;
}

// Year and fuel are not part of the key, so vehicles that differ only there share it. An empty
// part keeps its underscore: make "a", no model and engine "c" give "A__C".
QString VehicleInfo::vehicleKey() const
{
    return make.trimmed().toUpper() + u'_' + model.trimmed().toUpper() + u'_' + engine.trimmed().toUpper();
}

QString VehicleInfo::shortLabel() const
{
    return (make + u' ' + model + u' ' + engine).trimmed();
}

QString VehicleInfo::displayTitle() const
{
    const QString trimmedYear = year.trimmed();
    if (trimmedYear.isEmpty())
        return shortLabel();
    // The outer trim matters when only the year is known: the result is then "(2016)" without a
    // leading blank.
    return (shortLabel() + QStringLiteral(" (") + trimmedYear + u')').trimmed();
}

QString VehicleInfo::receiptSummary() const
{
    QStringList pieces { make + u' ' + model, engine };
    if (!year.trimmed().isEmpty())
        pieces << QStringLiteral("Annee ") + year.trimmed();
    if (!vin.trimmed().isEmpty())
        pieces << QStringLiteral("VIN: ") + vin.trimmed();
    if (!licensePlate.trimmed().isEmpty())
        pieces << QStringLiteral("Immat: ") + licensePlate.trimmed();
    QStringList kept;
    // Blank pieces are dropped before joining so that no separator stands alone; make and model,
    // for example, give a single space when both are empty.
    for (const QString& piece : std::as_const(pieces)) {
        if (!piece.trimmed().isEmpty())
            kept << piece.trimmed();
    }
    return kept.join(QStringLiteral(" - "));
}

QString VehicleInfo::receiptSummaryNote() const
{
    return QStringLiteral("Véhicule: ") + receiptSummary();
}

bool VehicleInfo::isExactVerified() const
{
    return precisionLevel == kExactVerified;
}

bool VehicleInfo::isFullyExact() const
{
    // Level "exact" is not enough while the engine is flagged ambiguous; a verified level ignores
    // the flag.
    return precisionLevel == kExactVerified || (precisionLevel == kExact && !engineAmbiguous);
}

bool VehicleInfo::needsEngineConfirmation() const
{
    if (precisionLevel == kExactVerified)
        return false;
    // The engine text is examined again here, so a slash brought in by copyWith raises the
    // question even if the flag was not updated.
    return engineAmbiguous || precisionLevel == kConfirmEngine || engine.contains(u'/');
}

bool VehicleInfo::needsModelSelection() const
{
    if (precisionLevel == kExactVerified)
        return false;
    // Looks at the model text as well as the level, so three candidates call for a choice even
    // under level "exact".
    return precisionLevel == kSelectModel || namesSeveralModels(model);
}

// The order is the priority. Model and engine can be open at the same time, and the model is asked
// for first.
QString VehicleInfo::precisionBadgeLabel() const
{
    if (isExactVerified())
        return QStringLiteral("VIN VÉRIFIÉ COMPTOIR (100% EXACT)");
    if (needsModelSelection())
        return QStringLiteral("MARQUE SEULE — CHOISIR LE MODÈLE");
    if (needsEngineConfirmation())
        return QStringLiteral("MODÈLE EXACT — CONFIRMER MOTORISATION");
    return QStringLiteral("MODÈLE & MOTEUR EXACTS");
}
