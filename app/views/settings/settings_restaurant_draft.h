#pragma once

#include <QString>

class RootHolders;
class SettingsProvider;
struct SettingsUpdate;

// What 11 "Restaurant & Bornes" edits before "Enregistrer" beyond the operating mode, the role
// and the business-mode switches the working copy already holds, and what its values change
// outside the store once saved.
struct SettingsRestaurantDraft {
    static SettingsRestaurantDraft load(const SettingsProvider& settings);
    // Every value above under its argument of SettingsProvider::saveSettings.
    void addTo(SettingsUpdate& update) const;
    // Asked before anything is written: a French message stops the save and shows this tab.
    QString refusal(const SettingsProvider& settings) const;
    // Once the store holds the values.
    void afterSave(RootHolders& holders) const;
};
