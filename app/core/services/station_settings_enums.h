#pragma once

#include <QString>

// The station's trade, stored by member name under "pos_operating_mode".
enum class PosOperatingMode { retail, supermarket, restaurant, fastFood, autoParts };

// The coarse trade of presets and the first-run wizard. Fast food counts as restaurant, and the
// member order differs from PosOperatingMode on purpose: it is the order the wizard offers.
enum class BusinessMode { retail, restaurant, supermarket, autoParts };

// The job of this device on the store network, stored by member name under "pos_device_role".
enum class DeviceRole { masterPos, secondaryPos, waiterTablet, kdsCuisine, kioskClient, orderCallingScreen };

// The sales-screen layout. The setting itself stays text ("visual" or "standard").
enum class PosLayoutMode { visual, standard };

QString enumName(PosOperatingMode mode);
QString enumName(BusinessMode mode);
QString enumName(DeviceRole role);
QString enumName(PosLayoutMode mode);

// Tolerant readers: they never fail, unknown text gives the default member.
// Trimmed and lower-cased, then matched against the accepted spellings; anything else is retail.
PosOperatingMode posOperatingModeFromString(const QString& text);
// Lower-cased but not trimmed, so " kds" stays unknown and gives masterPos.
DeviceRole deviceRoleFromString(const QString& text);
// Exact member names; anything else is retail.
BusinessMode businessModeFromString(const QString& text);
// Exact member names; anything else is visual.
PosLayoutMode posLayoutModeFromString(const QString& text);

// The coarse trade of an operating mode (fastFood and restaurant both give restaurant).
BusinessMode businessModeOf(PosOperatingMode mode);
