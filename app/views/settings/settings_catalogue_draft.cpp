#include "views/settings/settings_catalogue_draft.h"

#include "providers/settings_provider.h"
#include "providers/settings_provider_update.h"

SettingsCatalogueDraft SettingsCatalogueDraft::load(const SettingsProvider& settings)
{
    Q_UNUSED(settings);
    return {};
}

void SettingsCatalogueDraft::addTo(SettingsUpdate& update) const
{
    Q_UNUSED(update);
}

QString SettingsCatalogueDraft::refusal(const SettingsProvider& settings) const
{
    Q_UNUSED(settings);
    return {};
}

void SettingsCatalogueDraft::afterSave(RootHolders& holders) const
{
    Q_UNUSED(holders);
}
