#include "providers/settings_provider.h"

bool SettingsProvider::hasFloorPlanWorkspace() const
{
    if (_posOperatingMode == PosOperatingMode::supermarket)
        return false;
    return _posOperatingMode == PosOperatingMode::restaurant || _useFloorPlans;
}

bool SettingsProvider::isHospitalityMode() const
{
    if (_posOperatingMode == PosOperatingMode::supermarket)
        return false;
    if (_posOperatingMode == PosOperatingMode::restaurant || _posOperatingMode == PosOperatingMode::fastFood)
        return true;
    return hasFloorPlanWorkspace();
}

SettingsResult SettingsProvider::setOperatingMode(PosOperatingMode mode)
{
    SettingsUpdate update;
    update.posOperatingMode = mode;
    return saveSettings(update);
}

SettingsResult SettingsProvider::setBusinessMode(BusinessMode mode)
{
    switch (mode) {
    case BusinessMode::restaurant:
        return setOperatingMode(PosOperatingMode::restaurant);
    case BusinessMode::supermarket:
        return setOperatingMode(PosOperatingMode::supermarket);
    case BusinessMode::autoParts:
        return setOperatingMode(PosOperatingMode::autoParts);
    case BusinessMode::retail:
        break;
    }
    return setOperatingMode(PosOperatingMode::retail);
}

SettingsResult SettingsProvider::applyMetierPreset(BusinessMode mode)
{
    const SettingsResult switched = setBusinessMode(mode);
    if (!switched.success)
        return switched;
    SettingsUpdate preset;
    preset.posLayoutMode = mode == BusinessMode::supermarket ? QStringLiteral("standard") : QStringLiteral("visual");
    preset.useFloorPlans = mode == BusinessMode::restaurant;
    switch (mode) {
    case BusinessMode::restaurant:
        preset.enableCourseHoldAndFire = true;
        preset.requireCoversOnTableOpen = true;
        break;
    case BusinessMode::supermarket:
        preset.scaleEnabled = true;
        preset.barcodeScannerEnabled = true;
        preset.catalogDisplayMode = QStringLiteral("direct");
        break;
    case BusinessMode::retail:
    case BusinessMode::autoParts:
        preset.barcodeScannerEnabled = true;
        break;
    }
    return saveSettings(preset);
}

SettingsResult SettingsProvider::setDeviceRole(DeviceRole role)
{
    SettingsUpdate update;
    update.deviceRole = role;
    return saveSettings(update);
}

SettingsResult SettingsProvider::setPosLayoutMode(const QString& mode)
{
    return storeAndNotify(QStringLiteral("pos_layout_mode"), mode, _posLayoutMode);
}

SettingsResult SettingsProvider::setCatalogDisplayMode(const QString& mode)
{
    return storeAndNotify(QStringLiteral("pos_catalog_display_mode"), mode, _catalogDisplayMode);
}

SettingsResult SettingsProvider::storeAndNotify(const QString& key, const QString& value, QString& field)
{
    if (!writeValue(key, value))
        return {false, QStringLiteral("Le réglage « %1 » n'a pas pu être enregistré.").arg(key)};
    field = value;
    emit changed();
    return {};
}
