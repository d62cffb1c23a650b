#pragma once

// The preference channel over the per-user preference file. Header-only: App registers it as its
// in-process default and the host registers the same handler as its preference service.
//
// Methods (keys are given and returned without the store's key prefix):
//   "getAll"                               -> map of every prefixed key, prefix removed
//   "get"            {key}                 -> the value, or null when missing
//   "setBool"        {key, value: bool}    -> true
//   "setInt"         {key, value: integer} -> true
//   "setDouble"      {key, value: number}  -> true
//   "setString"      {key, value: text}    -> true
//   "setStringList"  {key, value: texts}   -> true
//   "remove"         {key}                 -> true
//   "clear"                                -> true; removes the prefixed keys only
// A missing key or a value of the wrong kind gets "INVALID_ARGS"; a store that cannot be
// written gets "WRITE_FAILED" and keeps its previous content.

#include "platform_channel.h"

#include <QStringList>

#include <cmath>

#include "utils/preference_file.h"

class PreferenceChannelHandler : public PlatformChannelHandler {
public:
    explicit PreferenceChannelHandler(const QString& path = PreferenceFile::defaultPath()) : _file(path) {}

    PlatformReply handle(const QString& method, const QVariantMap& arguments) override
    {
        if (method == QLatin1String("getAll")) {
            QVariantMap result;
            const QVariantMap all = _file.values();
            for (auto it = all.cbegin(); it != all.cend(); ++it) {
                // The bare prefix names no key a caller could read back.
                if (it.key().startsWith(PreferenceFile::keyPrefix) && it.key().size() > PreferenceFile::keyPrefix.size())
                    result.insert(it.key().mid(PreferenceFile::keyPrefix.size()), it.value());
            }
            return PlatformReply::ok(result);
        }
        if (method == QLatin1String("clear"))
            return written(_file.removeWithPrefix(PreferenceFile::keyPrefix));

        const QVariant key = arguments.value(QStringLiteral("key"));
        const bool knownMethod = method == QLatin1String("get") || method == QLatin1String("remove")
            || method == QLatin1String("setBool") || method == QLatin1String("setInt")
            || method == QLatin1String("setDouble") || method == QLatin1String("setString")
            || method == QLatin1String("setStringList");
        if (!knownMethod)
            return PlatformReply::notImplemented();
        if (key.typeId() != QMetaType::QString || !PreferenceFile::isStorableKey(key.toString()))
            return invalid(QStringLiteral("Expected a key"));
        const QString fullKey = PreferenceFile::keyPrefix + key.toString();

        if (method == QLatin1String("get"))
            return PlatformReply::ok(_file.value(fullKey));
        if (method == QLatin1String("remove"))
            return written(_file.remove(fullKey));

        const QVariant value = arguments.value(QStringLiteral("value"));
        const int type = value.typeId();
        if (method == QLatin1String("setBool")) {
            if (type != QMetaType::Bool)
                return invalid(QStringLiteral("Expected bool value"));
            return written(_file.setValue(fullKey, value));
        }
        if (method == QLatin1String("setInt")) {
            if (!isInteger(type))
                return invalid(QStringLiteral("Expected integer value"));
            return written(_file.setValue(fullKey, QVariant(value.toLongLong())));
        }
        if (method == QLatin1String("setDouble")) {
            // JSON has no NaN or infinity; the file would read them back as null.
            if ((type != QMetaType::Double && type != QMetaType::Float && !isInteger(type)) || !std::isfinite(value.toDouble()))
                return invalid(QStringLiteral("Expected double value"));
            return written(_file.setValue(fullKey, QVariant(value.toDouble())));
        }
        if (method == QLatin1String("setString")) {
            if (type != QMetaType::QString)
                return invalid(QStringLiteral("Expected string value"));
            return written(_file.setValue(fullKey, value));
        }
        // setStringList
        if (type == QMetaType::QStringList)
            return written(_file.setValue(fullKey, value));
        if (type == QMetaType::QVariantList) {
            const QVariantList list = value.toList();
            for (const QVariant& item : list) {
                if (item.typeId() != QMetaType::QString)
                    return invalid(QStringLiteral("Expected string list value"));
            }
            return written(_file.setValue(fullKey, QVariant(value.toStringList())));
        }
        return invalid(QStringLiteral("Expected string list value"));
    }

    PreferenceFile& file() { return _file; }

private:
    static bool isInteger(int type)
    {
        return type == QMetaType::Int || type == QMetaType::LongLong || type == QMetaType::UInt
            || type == QMetaType::Long || type == QMetaType::Short || type == QMetaType::UShort;
    }

    static PlatformReply invalid(const QString& message)
    {
        return PlatformReply::error(QStringLiteral("INVALID_ARGS"), message);
    }

    static PlatformReply written(bool ok)
    {
        if (ok)
            return PlatformReply::ok(true);
        return PlatformReply::error(QStringLiteral("WRITE_FAILED"),
                                    QStringLiteral("Impossible d'enregistrer les préférences"));
    }

    PreferenceFile _file;
};
