#include "views/settings/settings_scale_draft.h"

#include "providers/settings_provider.h"
#include "providers/settings_provider_update.h"

SettingsScaleDraft SettingsScaleDraft::load(const SettingsProvider& settings)
{
    Q_UNUSED(settings);
    return {};
}

void SettingsScaleDraft::addTo(SettingsUpdate& update) const
{
    Q_UNUSED(update);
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
