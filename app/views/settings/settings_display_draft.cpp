/*
 * Copies the customer display settings from the store into an editable draft and back into an
 * update; this tab has no save check and no follow-up work of its own.
 */
#include "views/settings/settings_display_draft.h"

#include "providers/settings_provider.h"
#include "providers/settings_provider_update.h"

// The device session is not loaded, so the draft starts with a fresh one.
SettingsDisplayDraft SettingsDisplayDraft::load(const SettingsProvider& settings)
{
    SettingsDisplayDraft draft;
    draft.customerDisplayEnabled = settings.customerDisplayEnabled();
    draft.customerDisplayPort = settings.customerDisplayPort();
    draft.customerDisplayLine1 = settings.customerDisplayLine1();
    draft.customerDisplayLine2 = settings.customerDisplayLine2();
    draft.customerDisplayFormat = settings.customerDisplayFormat();
    return draft;
}

void SettingsDisplayDraft::addTo(SettingsUpdate& update) const
{
    update.customerDisplayEnabled = customerDisplayEnabled;
    // Outer spaces are removed from typed texts; the format is passed on unchanged.
    update.customerDisplayPort = customerDisplayPort.trimmed();
    update.customerDisplayLine1 = customerDisplayLine1.trimmed();
    update.customerDisplayLine2 = customerDisplayLine2.trimmed();
    update.customerDisplayFormat = customerDisplayFormat;
}

QString SettingsDisplayDraft::refusal(const SettingsProvider& settings) const
{
    Q_UNUSED(settings);
    // An empty message lets the save go on.
    return {};
}

void SettingsDisplayDraft::afterSave(RootHolders& holders) const
{
    Q_UNUSED(holders);
}
