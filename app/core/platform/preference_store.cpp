/*
 * Reads and writes preferences by sending each request as a method name and an argument map over
 * the preference channel. The typed getters share one untyped read and check the kind of the value
 * before converting it; the setters and remove share one write path. Nothing is cached, so a read
 * gives what the channel answers at that moment, and a failed reply becomes an empty result or
 * false.
 */
#include "preference_store.h"

#include "platform_channels.h"
#include "utils/log.h"

namespace {

const QString& channelName()
{
    static const QString name = QString::fromLatin1(PlatformChannelNames::preferences);
    return name;
}

// Bool is left out, so a flag is not read as a number although QVariant would convert it to 1 or
// 0.
bool isInteger(int type)
{
    return type == QMetaType::LongLong || type == QMetaType::Int || type == QMetaType::UInt
        || type == QMetaType::Long || type == QMetaType::Short || type == QMetaType::UShort;
}

} // namespace

PreferenceStore& PreferenceStore::instance()
{
    // The registry is completed before the store that refers to it, and statics are destroyed in
    // reverse order, so it also outlives the store.
    static PreferenceStore store(PlatformChannels::instance());
    return store;
}

PreferenceStore::PreferenceStore(PlatformChannels& channels)
    : _channels(channels)
{
}

PlatformChannels& PreferenceStore::channels() const
{
    return _channels;
}

QVariantMap PreferenceStore::getAll() const
{
    const PlatformReply reply = channels().call(channelName(), QStringLiteral("getAll"));
    // An empty map can mean no preferences or a failed call; the log line tells them apart.
    if (!reply.isSuccess()) {
        kWarning("PreferenceStore") << "getAll failed:" << reply.errorCode << reply.errorMessage;
        return {};
    }
    return reply.value.toMap();
}

QVariant PreferenceStore::get(const QString& key) const
{
    const PlatformReply reply = channels().call(channelName(), QStringLiteral("get"), {{QStringLiteral("key"), key}});
    if (!reply.isSuccess())
        return {};
    return reply.value;
}

bool PreferenceStore::contains(const QString& key) const
{
    // Fetches the whole value, and is also false when the call fails.
    return get(key).isValid();
}

std::optional<bool> PreferenceStore::getBool(const QString& key) const
{
    const QVariant value = get(key);
    if (value.typeId() != QMetaType::Bool)
        return std::nullopt;
    return value.toBool();
}

std::optional<qint64> PreferenceStore::getInt(const QString& key) const
{
    const QVariant value = get(key);
    // Tested before converting because QVariant would turn the text "12" into 12 and round 2.7 to
    // 3; here both give no value.
    if (!isInteger(value.typeId()))
        return std::nullopt;
    return value.toLongLong();
}

std::optional<double> PreferenceStore::getDouble(const QString& key) const
{
    const QVariant value = get(key);
    // A stored 5 reads as 5.0, while the text "5" gives no value. Integers beyond 2^53 may lose
    // their last digits.
    if (value.typeId() != QMetaType::Double && !isInteger(value.typeId()))
        return std::nullopt;
    return value.toDouble();
}

std::optional<QString> PreferenceStore::getString(const QString& key) const
{
    const QVariant value = get(key);
    if (value.typeId() != QMetaType::QString)
        return std::nullopt;
    return value.toString();
}

std::optional<QStringList> PreferenceStore::getStringList(const QString& key) const
{
    const QVariant value = get(key);
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList();
    // Qt turns a JSON array into this untyped list. It counts only if each item is text: ["a", 3]
    // gives no value, where a plain conversion would yield "a" and "3". An empty list passes.
    if (value.typeId() != QMetaType::QVariantList)
        return std::nullopt;
    const QVariantList list = value.toList();
    for (const QVariant& item : list) {
        if (item.typeId() != QMetaType::QString)
            return std::nullopt;
    }
    return value.toStringList();
}

bool PreferenceStore::setBool(const QString& key, bool value)
{
    return write("setBool", key, QVariant(value));
}

bool PreferenceStore::setInt(const QString& key, qint64 value)
{
    return write("setInt", key, QVariant(value));
}

bool PreferenceStore::setDouble(const QString& key, double value)
{
    return write("setDouble", key, QVariant(value));
}

bool PreferenceStore::setString(const QString& key, const QString& value)
{
    return write("setString", key, QVariant(value));
}

bool PreferenceStore::setStringList(const QString& key, const QStringList& value)
{
    return write("setStringList", key, QVariant(value));
}

bool PreferenceStore::remove(const QString& key)
{
    return write("remove", key, QVariant());
}

bool PreferenceStore::clear()
{
    // Bypasses write because this request has no key; a failure is returned but not logged.
    const PlatformReply reply = channels().call(channelName(), QStringLiteral("clear"));
    return reply.isSuccess();
}

bool PreferenceStore::write(const char* method, const QString& key, const QVariant& value)
{
    QVariantMap arguments{{QStringLiteral("key"), key}};
    // The setters pass a valid value even for empty text; only remove passes an invalid one, so
    // its request carries the key alone.
    if (value.isValid())
        arguments.insert(QStringLiteral("value"), value);
    const PlatformReply reply = channels().call(channelName(), QString::fromLatin1(method), arguments);
    if (reply.isSuccess())
        return true;
    kWarning("PreferenceStore") << method << key << "failed:" << reply.errorCode << reply.errorMessage;
    return false;
}
