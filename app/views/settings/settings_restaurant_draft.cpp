#include "views/settings/settings_restaurant_draft.h"

#include "providers/settings_provider.h"
#include "providers/settings_provider_update.h"

SettingsRestaurantDraft SettingsRestaurantDraft::load(const SettingsProvider& settings)
{
    Q_UNUSED(settings);
    return {};
}

void SettingsRestaurantDraft::addTo(SettingsUpdate& update) const
{
    Q_UNUSED(update);
}

QString SettingsRestaurantDraft::refusal(const SettingsProvider& settings) const
{
    Q_UNUSED(settings);
    return {};
}

void SettingsRestaurantDraft::afterSave(RootHolders& holders) const
{
    Q_UNUSED(holders);
}
