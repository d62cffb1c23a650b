#pragma once

#include <QString>

class RootHolders;
class SettingsProvider;
struct SettingsUpdate;

// What 1 "Ventes & Paiements" edits before "Enregistrer", and what its values change outside the store
// once saved.
struct SettingsSalesDraft {
    static SettingsSalesDraft load(const SettingsProvider& settings);
    // Every value above under its argument of SettingsProvider::saveSettings.
    void addTo(SettingsUpdate& update) const;
    // Asked before anything is written: a French message stops the save and shows this tab.
    QString refusal(const SettingsProvider& settings) const;
    // Once the store holds the values.
    void afterSave(RootHolders& holders) const;
};
