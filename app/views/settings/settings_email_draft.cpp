#include "views/settings/settings_email_draft.h"

#include "providers/settings_provider.h"
#include "providers/settings_provider_update.h"

SettingsEmailDraft SettingsEmailDraft::load(const SettingsProvider& settings)
{
    Q_UNUSED(settings);
    return {};
}

void SettingsEmailDraft::addTo(SettingsUpdate& update) const
{
    Q_UNUSED(update);
}

QString SettingsEmailDraft::refusal(const SettingsProvider& settings) const
{
    Q_UNUSED(settings);
    return {};
}

void SettingsEmailDraft::afterSave(RootHolders& holders) const
{
    Q_UNUSED(holders);
}
