#pragma once

#include <QString>

#include "views/settings/settings_scale_session.h"

class RootHolders;
class SettingsProvider;
struct SettingsUpdate;

// What 3 "Balance électronique" edits before "Enregistrer", and what its values change outside the store
// once saved.
struct SettingsScaleDraft {
    static constexpr const char* kDefaultProtocol = "CAS PD-II / POS-6";
    static constexpr const char* kDefaultWeightPrefix = "20";
    static constexpr const char* kDefaultPricePrefixes = "22,23,24,25,26,27,28,29";

    bool scaleEnabled = false;
    QString scaleProtocol = QString::fromLatin1(kDefaultProtocol);
    QString scalePort;
    // Kept as stored (2400 too) until another speed is picked.
    qint64 scaleBaudRate = 9600;
    QString scaleBarcodePrefix = QString::fromLatin1(kDefaultWeightPrefix);
    QString scalePriceBarcodePrefixes = QString::fromLatin1(kDefaultPricePrefixes);

    // Never saved.
    SettingsDeviceSession session;

    static SettingsScaleDraft load(const SettingsProvider& settings);
    // Every value above under its argument of SettingsProvider::saveSettings.
    void addTo(SettingsUpdate& update) const;
    // Asked before anything is written: a French message stops the save and shows this tab.
    QString refusal(const SettingsProvider& settings) const;
    // Once the store holds the values.
    void afterSave(RootHolders& holders) const;
};
