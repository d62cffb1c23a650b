/*
 * Turns the text in the lookup state into the active vehicle, by one of two paths. A text that
 * matches a known keyword is applied at once, unless it normalizes to 17 characters; other text is
 * validated, then decoded through a future whose result is applied when it finishes. Refusals and
 * failures end up as the state's error message. Callbacks that arrive later check that the state
 * is not closed before they change it or play a sound.
 */
#include "views/pos/widgets/auto_parts_vin_identify.h"

#include <QFutureWatcher>

#include "core/services/auto_parts/vin_rules.h"
#include "core/services/sound_service.h"
#include "views/pos/widgets/auto_parts_lookup_state.h"

namespace AutoPartsVinIdentify {

namespace {

// An empty plate returns the vehicle unchanged, so a plate it already carries is kept rather than
// blanked.
VehicleInfo withPlate(const VehicleInfo& vehicle, const QString& plate)
{
    if (plate.isEmpty())
        return vehicle;
    VehicleInfo::Changes changes;
    changes.licensePlate = plate;
    return vehicle.copyWith(changes);
}

// Loading is ended along with the message, which gives the identify button back for another try.
void fail(AutoPartsLookupState* state, const QString& message)
{
    if (state->isClosed())
        return;
    state->setLoading(false);
    state->setErrorMessage(message);
}

} // namespace

QString emptyVinMessage()
{
    return QStringLiteral("Veuillez saisir les 17 caractères du numéro de châssis (VIN).");
}

QString pastedVin(const QString& clipboardText)
{
    if (clipboardText.trimmed().isEmpty())
        return {};
    // The cut comes after the cleaning, so characters that the cleaning removes do not use up any
    // of the 17 places.
    return VinRules::sanitizeIsoVin(clipboardText.trimmed()).left(17);
}

void run(AutoPartsLookupState& state)
{
    const QString text = state.vinText().trimmed();
    if (text.isEmpty()) {
        state.setErrorMessage(emptyVinMessage());
        return;
    }
    // A typed " 12345-a-6 " becomes "12345-A-6".
    const QString plate = state.plateText().trimmed().toUpper();
    AutoPartsLookupState* owner = &state;
    // A code of exactly 17 characters is treated as a VIN even when a keyword matches it.
    if (const auto named = AutoPartsService::tryMatchVehicleByKeyword(text); named && AutoPartsService::normalizeCode(text).size() != 17) {
        state.setActiveVehicle(withPlate(*named, plate), false, false, [owner](std::optional<QString>) {
            if (!owner->isClosed())
                owner->sounds().playBeep();
        });
        return;
    }
    if (const auto refusal = AutoPartsService::validateVinInput(text)) {
        state.setLoading(false);
        state.setErrorMessage(*refusal);
        return;
    }
    state.setLoading(true);
    state.setErrorMessage(std::nullopt);
    // The watcher belongs to the state, which is also the context of the connection, so the
    // handler cannot run once the state is destroyed.
    auto* watcher = new QFutureWatcher<VehicleInfo>(owner);
    QObject::connect(watcher, &QFutureWatcher<VehicleInfo>::finished, owner, [owner, watcher, plate] {
        watcher->deleteLater();
        if (owner->isClosed())
            return;
        VehicleInfo vehicle;
        try {
            // result() rethrows what the decoding threw, so failures are sorted here: a refusal
            // keeps its own message, other exceptions give their text or a general one.
            vehicle = withPlate(watcher->future().result(), plate);
        } catch (const VinRefusedError& refused) {
            fail(owner, refused.message());
            return;
        } catch (const std::exception& error) {
            fail(owner, QString::fromUtf8(error.what()));
            return;
        } catch (...) {
            fail(owner, QStringLiteral("Identification du véhicule impossible."));
            return;
        }
        owner->setVinText(vehicle.vin);
        // Without a valid 17-character VIN or a plate to find it by, the vehicle becomes active
        // but is not saved.
        const bool save = VinRules::isValid17CharVin(vehicle.vin) || !plate.isEmpty();
        owner->setActiveVehicle(vehicle, false, save, [owner](std::optional<QString> error) {
            if (error) {
                fail(owner, *error);
                return;
            }
            if (!owner->isClosed())
                owner->sounds().playBeep();
        });
    });
    // Set after the connection, so that the finished signal of a quick decode is not missed.
    watcher->setFuture(state.parts().decodeVin(text));
}

} // namespace AutoPartsVinIdentify
