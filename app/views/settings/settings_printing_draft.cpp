#include "views/settings/settings_printing_draft.h"

#include "providers/settings_provider.h"
#include "providers/settings_provider_update.h"

SettingsPrintingDraft SettingsPrintingDraft::load(const SettingsProvider& settings)
{
    Q_UNUSED(settings);
    return {};
}

void SettingsPrintingDraft::addTo(SettingsUpdate& update) const
{
    Q_UNUSED(update);
}

QString SettingsPrintingDraft::refusal(const SettingsProvider& settings) const
{
    Q_UNUSED(settings);
    return {};
}

void SettingsPrintingDraft::afterSave(RootHolders& holders) const
{
    Q_UNUSED(holders);
}
