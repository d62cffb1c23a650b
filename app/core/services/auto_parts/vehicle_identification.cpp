/*
 * Identifies a vehicle from its VIN and records what the counter confirms about it. decodeVin goes
 * from the strongest source to the weakest: a verified registry row, the service's answer, the
 * cached answer, then the offline decoder. confirmAndSaveExactVehicle feeds later lookups by
 * writing the registry and the cache that decodeVin reads, and linkProductToVehicle records which
 * product fits which vehicle. Standard exceptions from the database are logged and passed over, so
 * these calls go on without it.
 */
#include "auto_parts_service.h"

#include <exception>

#include "core/database/auto_parts_store.h"
#include "core/database/pos_database.h"
#include "core/services/auto_parts/auto_parts_futures.h"
#include "core/services/auto_parts/vin_rules.h"
#include "models/record_reading.h"
#include "utils/json_text.h"
#include "utils/log.h"

namespace {

// The same text is written by the save and demanded by the registry lookup; changing it would
// leave rows already saved unrecognised.
const QString kVerified = QStringLiteral("exact_verified");

VehicleInfo verified(const VehicleInfo& vehicle, const QString& note)
{
    VehicleInfo copy = vehicle;
    copy.precisionLevel = kVerified;
    copy.engineAmbiguous = false;
    copy.yearIsExact = true;
    copy.precisionNote = note;
    return copy;
}

QString answerText(const QVariantMap& answer, const char* key)
{
    return RecordReading::textForm(answer.value(QString::fromLatin1(key)));
}

// An answer that does not repeat the VIN describes the one asked: without it the counter could
// neither store nor confirm the car.
VehicleInfo vehicleOfAnswer(QVariantMap answer, const QString& vin)
{
    // The VIN is added to this copy alone, so the cached answer keeps the service's form and is
    // completed again when read back.
    if (answerText(answer, "vin").trimmed().isEmpty())
        answer.insert(QStringLiteral("vin"), vin);
    return VehicleInfo::fromJson(answer);
}

} // namespace

// Spots answers that fill the fields without identifying a car: a make with "constructeur", a
// standard series as model, or an engine code starting with ZZZ. One sign is enough.
bool AutoPartsService::_isGenericFallbackPayload(const QVariantMap& answer)
{
    const QString model = answerText(answer, "model").toLower();
    return answerText(answer, "make").toLower().contains(QLatin1String("constructeur")) || model.contains(QStringLiteral("série standard"))
        || model.contains(QLatin1String("serie standard")) || answerText(answer, "engine_code").toUpper().startsWith(QLatin1String("ZZZ"));
}

bool AutoPartsService::_isValidServerVinPayload(const QString& vin, const QVariantMap& answer)
{
    if (_isGenericFallbackPayload(answer))
        return false;
    const QString code = VinRules::sanitizeIsoVin(vin);
    if (code.size() <= 2)
        return false;
    // A full VIN gives characters 4 to 9; a code of 4 to 8 characters gives what remains after the
    // WMI, and a bare WMI gives an empty descriptor.
    const QString descriptor = code.size() >= 9 ? code.mid(3, 6) : code.size() >= 4 ? code.mid(3) : QString();
    const QString canonical = VinRules::resolveCanonicalWmi(code.left(3), descriptor);
    const QString make = answerText(answer, "make").trimmed().toLower();
    if (make.isEmpty())
        return false;
    const auto oneOf = [&](std::initializer_list<const char*> codes) {
        return std::any_of(codes.begin(), codes.end(), [&](const char* c) { return canonical == QLatin1String(c); });
    };
    // Only Dacia and Renault are checked against the prefix: a "Dacia" answer for a VIN that
    // resolves to VF2 is refused, while other makes pass as they are. UU1 and VF1 are in both
    // lists, so either make is accepted there.
    if (make.contains(QLatin1String("dacia")) && !oneOf({ "UU1", "UU6", "VF1" }))
        return false;
    if (make.contains(QLatin1String("renault")) && !oneOf({ "VF1", "VF2", "VN1", "KNM", "UU1" }))
        return false;
    return true;
}

QFuture<VehicleInfo> AutoPartsService::decodeVin(const QString& text)
{
    // A refusal travels inside the future instead of being thrown here; the exception surfaces
    // when the caller asks for the result.
    if (const std::optional<QString> refusal = validateVinInput(text)) {
        QPromise<VehicleInfo> promise;
        promise.start();
        promise.setException(std::make_exception_ptr(VinRefusedError(refusal->toStdString())));
        promise.finish();
        return promise.future();
    }
    const QString vin = VinRules::sanitizeIsoVin(text);
    if (vin.size() == 17) {
        try {
            for (const QVariantMap& row : _database.autoParts().getCustomerVehicles(vin)) {
                // Rows are checked again here: the VIN must be equal as a whole and the level
                // verified, otherwise the search goes on to the service.
                if (answerText(row, "vin").trimmed().toUpper() != vin || answerText(row, "precision_level").trimmed() != kVerified)
                    continue;
                VehicleInfo known = verified(VehicleInfo::fromJson(row), QStringLiteral("Véhicule reconnu dans le registre comptoir (100% Exact)."));
                // The saved row has no list of compatible vehicles, so it is rebuilt.
                known.compatibleVehicles = _buildOfflineCompatibleVehiclesFor(known);
                return AutoPartsFutures::ready(known);
            }
        } catch (const std::exception& error) {
            // The registry is a shortcut; the service and the decoder still answer.
            kWarning("AutoPartsService") << "Vehicle registry not read: " + QString::fromUtf8(error.what());
        }
    }

    AutoPartsFutures::Completion<VehicleInfo> complete;
    const QFuture<VehicleInfo> future = complete.future();
    // confirmAndSaveExactVehicle builds the same key; the two must change together.
    const QString key = QStringLiteral("vin_") + vin;
    request({ { QStringLiteral("action"), QStringLiteral("decode_vin") }, { QStringLiteral("vin"), vin } }, _config.lookupTimeoutMs,
        [this, complete, key, vin](Answer answer) {
            // An answer is cached only after it passes the check, so a generic one cannot
            // overwrite a good entry.
            if (answer && _isValidServerVinPayload(vin, *answer)) {
                writeCache(key, *answer);
                complete(vehicleOfAnswer(*answer, vin));
                return;
            }
            // This path serves both a missing answer and a refused one, and the cached entry has
            // to pass the same check before use.
            const std::optional<QVariant> cached = cachedJson(key);
            if (cached && cached->typeId() == QMetaType::QVariantMap && _isValidServerVinPayload(vin, cached->toMap())) {
                complete(vehicleOfAnswer(cached->toMap(), vin));
                return;
            }
            // The offline result is not written to the cache here, so an estimate does not pass
            // later for an answer of the service.
            complete(decodeVinOffline(vin));
        });
    return future;
}

QFuture<VehicleInfo> AutoPartsService::confirmAndSaveExactVehicle(const VehicleInfo& vehicle)
{
    VehicleInfo copy = verified(vehicle, QStringLiteral("VIN vérifié et motorisation confirmée au comptoir (") + vehicle.make + u' '
            + vehicle.model + QStringLiteral(" • ") + vehicle.engine + QStringLiteral(")."));
    // An incomplete VIN cannot serve as a registry key: the caller gets the confirmed copy back,
    // and nothing is stored or reported.
    if (!VinRules::isValid17CharVin(copy.vin))
        return AutoPartsFutures::ready(copy);
    // A VIN confirmed as typed (blanks, dashes, an O for a zero) is stored as the decoder reads it:
    // otherwise the registry never recognises it, the listing purges it as too long and the same
    // car identified by its VIN gets a second row.
    copy.vin = VinRules::sanitizeIsoVin(copy.vin);

    const QVariant json = QVariant::fromValue(copy.toJson());
    writeCache(QStringLiteral("vin_") + copy.vin, json);
    try {
        _database.autoParts().saveCustomerVehicle({
            { QStringLiteral("customer_id"), RecordReading::orNull(copy.customerId) },
            { QStringLiteral("customer_name"), copy.customerName },
            { QStringLiteral("vin"), copy.vin },
            { QStringLiteral("license_plate"), copy.licensePlate },
            { QStringLiteral("make"), copy.make },
            { QStringLiteral("model"), copy.model },
            { QStringLiteral("year"), copy.year },
            { QStringLiteral("engine"), copy.engine },
            { QStringLiteral("fuel"), copy.fuel },
            { QStringLiteral("power_hp"), copy.powerHp },
            { QStringLiteral("engine_code"), copy.engineCode },
            { QStringLiteral("oil_viscosity"), copy.oilSpec.viscosity },
            { QStringLiteral("oil_norm"), copy.oilSpec.norm },
            { QStringLiteral("oil_capacity"), copy.oilSpec.capacityLiters },
            { QStringLiteral("platform"), copy.platform },
            { QStringLiteral("precision_level"), kVerified },
        });
    } catch (const std::exception& error) {
        // The cache and the service still remember the vehicle.
        kWarning("AutoPartsService") << "Verified vehicle not saved: " + QString::fromUtf8(error.what());
    }
    AutoPartsFutures::Completion<VehicleInfo> complete;
    const QFuture<VehicleInfo> future = complete.future();
    // The caller receives the confirmed copy once the report calls back, whether or not the
    // registry write succeeded.
    report(QStringLiteral("save_verified_vin"), JsonText::write(json), [complete, copy] { complete(copy); });
    return future;
}

QFuture<void> AutoPartsService::linkProductToVehicle(const CompatiblePartGroup& group, const Product& product, const VehicleInfo& vehicle)
{
    const QString vehicleKey = vehicle.vehicleKey();
    const QString oemRef = group.oemRefs.isEmpty() ? product.ref : group.oemRefs.first();
    // The stock matching reads these keys from a link, so renaming one here would silently stop it
    // from matching.
    rememberLearnedLink({
        { QStringLiteral("vehicle_key"), vehicleKey },
        { QStringLiteral("product_id"), product.id },
        { QStringLiteral("product_ref"), product.ref },
        { QStringLiteral("oem_ref"), oemRef },
        { QStringLiteral("category"), group.category },
        { QStringLiteral("part_name"), group.partName },
        { QStringLiteral("group_code"), group.groupCode() },
    });
    try {
        _database.autoParts().saveVehiclePartLink(group.category, oemRef, group.partName, product.id, product.ref, vehicleKey);
    } catch (const std::exception& error) {
        // The link of this run still serves until the program ends.
        kWarning("AutoPartsService") << "Learned link not saved: " + QString::fromUtf8(error.what());
    }
    // A full VIN is cut to its first 9 characters, which leaves the serial number out of the
    // report.
    const JsonText::OrderedObject body {
        { QStringLiteral("product_id"), product.id },
        { QStringLiteral("product_ref"), product.ref },
        { QStringLiteral("aftermarket_ref"), product.ref },
        { QStringLiteral("product_label"), product.label },
        { QStringLiteral("oem_ref"), oemRef },
        { QStringLiteral("make"), vehicle.make },
        { QStringLiteral("model"), vehicle.model },
        { QStringLiteral("year"), vehicle.year },
        { QStringLiteral("engine"), vehicle.engine },
        { QStringLiteral("vin_prefix"), vehicle.vin.size() >= 9 ? vehicle.vin.left(9) : vehicle.vin },
        { QStringLiteral("category"), group.category },
        { QStringLiteral("part_type"), group.partName },
        { QStringLiteral("part_name"), group.partName },
    };
    // QPromise can be moved but not copied, so the callback holds it through a shared pointer,
    // which also keeps it alive after this function returns.
    auto promise = std::make_shared<QPromise<void>>();
    promise->start();
    report(QStringLiteral("learn_compatibility"), JsonText::write(QVariant::fromValue(body)), [promise] { promise->finish(); });
    return promise->future();
}
