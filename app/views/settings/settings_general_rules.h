#pragma once

#include <QString>

#include "core/services/station_settings_enums.h"

class SettingsProvider;

// The pure rules of the general tab.
namespace SettingsGeneralRules {

// The live line under the ICE field; advisory, it never blocks a save.
struct IceHint {
    enum class Tone { info, warning, valid };
    QString text;
    Tone tone = Tone::info;
};
// Spaces removed; 15 digits whose number is a multiple of 97 is valid.
IceHint iceHint(const QString& typed);

// The symbol of the currency being edited: "€", "$", the trimmed text, or the store's symbol
// when the text is blank.
QString activeCurrencySymbol(const QString& currencyDraft, const SettingsProvider& settings);

// "Commerce Général / Retail", ... as the presets row and its message name the modes.
QString presetLabel(PosOperatingMode mode);

// The ticket numbers the station code gives: "TK-C01-2026-000001".
QString ticketBadge(const QString& stationCode, int year);

// The station code after a role chip: the master fills a blank code with "C01", a secondary
// a blank code or "C01" with "C02".
QString stationCodeForRole(DeviceRole role, const QString& code);

} // namespace SettingsGeneralRules
