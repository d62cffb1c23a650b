/*
 * Gives the backups page an empty settings draft: load returns a default one, addTo leaves the
 * update alone, refusal returns no text and afterSave does nothing.
 */
#include "views/settings/settings_backups_draft.h"

#include "providers/settings_provider.h"
#include "providers/settings_provider_update.h"

SettingsBackupsDraft SettingsBackupsDraft::load(const SettingsProvider& settings)
{
    Q_UNUSED(settings);
    return {};
}

void SettingsBackupsDraft::addTo(SettingsUpdate& update) const
{
    Q_UNUSED(update);
}

QString SettingsBackupsDraft::refusal(const SettingsProvider& settings) const
{
    Q_UNUSED(settings);
    return {};
}

void SettingsBackupsDraft::afterSave(RootHolders& holders) const
{
    Q_UNUSED(holders);
}
