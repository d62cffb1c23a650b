/*
 * Moves the scale settings between the store and the editable draft. load() copies the stored
 * values as they stand and leaves the session at its defaults; addTo() writes them into the update
 * that is saved, tidying the text on the way. This draft has no ground to refuse a save and
 * nothing to do after one.
 */
#include "views/settings/settings_scale_draft.h"

#include "providers/settings_provider.h"
#include "providers/settings_provider_update.h"

namespace {

QString trimmedOr(const QString& text, const char* fallback)
{
    const QString trimmed = text.trimmed();
    return trimmed.isEmpty() ? QString::fromLatin1(fallback) : trimmed;
}

} // namespace

SettingsScaleDraft SettingsScaleDraft::load(const SettingsProvider& settings)
{
    SettingsScaleDraft draft;
    draft.scaleEnabled = settings.scaleEnabled();
    draft.scaleProtocol = settings.scaleProtocol();
    draft.scalePort = settings.scalePort();
    draft.scaleBaudRate = settings.scaleBaudRate();
    draft.scaleBarcodePrefix = settings.scaleBarcodePrefix();
    draft.scalePriceBarcodePrefixes = settings.scalePriceBarcodePrefixes();
    return draft;
}

void SettingsScaleDraft::addTo(SettingsUpdate& update) const
{
    update.scaleEnabled = scaleEnabled;
    update.scaleProtocol = scaleProtocol;
    update.scalePort = scalePort.trimmed();
    update.scaleBaudRate = scaleBaudRate;
    // A prefix left blank is saved as its default, "20" here, while a blank port above stays
    // blank.
    update.scaleBarcodePrefix = trimmedOr(scaleBarcodePrefix, kDefaultWeightPrefix);
    update.scalePriceBarcodePrefixes = trimmedOr(scalePriceBarcodePrefixes, kDefaultPricePrefixes);
}

QString SettingsScaleDraft::refusal(const SettingsProvider& settings) const
{
    Q_UNUSED(settings);
    return {};
}

void SettingsScaleDraft::afterSave(RootHolders& holders) const
{
    Q_UNUSED(holders);
}
