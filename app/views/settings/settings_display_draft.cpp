#include "views/settings/settings_display_draft.h"

#include "providers/settings_provider.h"
#include "providers/settings_provider_update.h"

SettingsDisplayDraft SettingsDisplayDraft::load(const SettingsProvider& settings)
{
    Q_UNUSED(settings);
    return {};
}

void SettingsDisplayDraft::addTo(SettingsUpdate& update) const
{
    Q_UNUSED(update);
}

QString SettingsDisplayDraft::refusal(const SettingsProvider& settings) const
{
    Q_UNUSED(settings);
    return {};
}

void SettingsDisplayDraft::afterSave(RootHolders& holders) const
{
    Q_UNUSED(holders);
}
