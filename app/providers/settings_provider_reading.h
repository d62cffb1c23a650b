#pragma once

#include <QString>
#include <QVariantMap>

#include <algorithm>
#include <optional>
#include <type_traits>

#include "core/services/station_settings_keys.h"

// How the settings store turns stored values into field values and given values into stored
// ones. A value of another kind than the key's reads as missing.
namespace SettingsReading {

inline bool isInteger(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULongLong:
        return true;
    default:
        return false;
    }
}

template <typename T>
std::optional<T> typed(const QVariantMap& stored, const QString& key)
{
    const auto found = stored.constFind(key);
    if (found == stored.constEnd())
        return std::nullopt;
    const QVariant& value = *found;
    if constexpr (std::is_same_v<T, bool>) {
        if (value.typeId() == QMetaType::Bool)
            return value.toBool();
    } else if constexpr (std::is_same_v<T, qint64>) {
        if (isInteger(value))
            return value.toLongLong();
    } else if constexpr (std::is_same_v<T, double>) {
        if (value.typeId() == QMetaType::Double || isInteger(value))
            return value.toDouble();
    } else {
        if (value.typeId() == QMetaType::QString)
            return value.toString();
    }
    return std::nullopt;
}

template <typename T>
T clampTo(const SettingRule& rule, T value)
{
    if constexpr (std::is_same_v<T, qint64>)
        return std::clamp(value, qint64(rule.low), qint64(rule.high));
    else if constexpr (std::is_same_v<T, double>)
        return std::clamp(value, rule.low, rule.high);
    else
        return value;
}

template <typename T>
T onLoad(const SettingRule& rule, T value)
{
    if constexpr (std::is_same_v<T, QString>) {
        if (rule.trimsOnLoad())
            return value.trimmed();
    } else if (rule.clampsOnLoad()) {
        return clampTo(rule, value);
    }
    return value;
}

template <typename T>
T onSave(const SettingRule& rule, T value)
{
    if constexpr (std::is_same_v<T, QString>) {
        if (rule.trimsOnSave())
            return value.trimmed();
    } else if (rule.clampsOnSave()) {
        return clampTo(rule, value);
    }
    return value;
}

} // namespace SettingsReading
