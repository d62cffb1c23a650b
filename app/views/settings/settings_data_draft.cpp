#include "views/settings/settings_data_draft.h"

#include "providers/settings_provider.h"
#include "providers/settings_provider_update.h"

SettingsDataDraft SettingsDataDraft::load(const SettingsProvider& settings)
{
    Q_UNUSED(settings);
    return {};
}

void SettingsDataDraft::addTo(SettingsUpdate& update) const
{
    Q_UNUSED(update);
}

QString SettingsDataDraft::refusal(const SettingsProvider& settings) const
{
    Q_UNUSED(settings);
    return {};
}

void SettingsDataDraft::afterSave(RootHolders& holders) const
{
    Q_UNUSED(holders);
}
