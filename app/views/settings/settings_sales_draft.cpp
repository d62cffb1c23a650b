#include "views/settings/settings_sales_draft.h"

#include "providers/settings_provider.h"
#include "providers/settings_provider_update.h"

SettingsSalesDraft SettingsSalesDraft::load(const SettingsProvider& settings)
{
    Q_UNUSED(settings);
    return {};
}

void SettingsSalesDraft::addTo(SettingsUpdate& update) const
{
    Q_UNUSED(update);
}

QString SettingsSalesDraft::refusal(const SettingsProvider& settings) const
{
    Q_UNUSED(settings);
    return {};
}

void SettingsSalesDraft::afterSave(RootHolders& holders) const
{
    Q_UNUSED(holders);
}
