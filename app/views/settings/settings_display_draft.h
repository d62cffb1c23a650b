#pragma once

#include <QString>

#include "views/settings/settings_scale_session.h"

class RootHolders;
class SettingsProvider;
struct SettingsUpdate;

// What 4 "Afficheur client" edits before "Enregistrer", and what its values change outside the store
// once saved.
struct SettingsDisplayDraft {
    static constexpr const char* kDefaultFormat = "{LABEL} {PRICE}";

    bool customerDisplayEnabled = false;
    QString customerDisplayPort;
    QString customerDisplayLine1;
    QString customerDisplayLine2;
    QString customerDisplayFormat = QString::fromLatin1(kDefaultFormat);

    // Never saved; the display's own, apart from the scale's.
    SettingsDeviceSession session;

    static SettingsDisplayDraft load(const SettingsProvider& settings);
    // Every value above under its argument of SettingsProvider::saveSettings.
    void addTo(SettingsUpdate& update) const;
    // Asked before anything is written: a French message stops the save and shows this tab.
    QString refusal(const SettingsProvider& settings) const;
    // Once the store holds the values.
    void afterSave(RootHolders& holders) const;
};
