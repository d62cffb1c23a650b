#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <optional>

class PlatformChannels;

// The application's view of the per-user preference store. It talks only through the
// "com.kavri.pos/preferences" channel, so the same code runs inside the host and on its own.
// Keys are the application's keys, without the store's prefix.
//
// Typed reads give no value when the key is missing or holds another kind (a real is not read
// as an integer, text is never read as a number or a flag); getDouble accepts a stored integer.
// Every write is persisted before it returns; false means nothing was changed.
class PreferenceStore {
public:
    static PreferenceStore& instance();

    // The store reads and writes through the channels it is given; they must outlive it.
    explicit PreferenceStore(PlatformChannels& channels);

    QVariantMap getAll() const;
    // Invalid QVariant when the key is missing or the store cannot be reached.
    QVariant get(const QString& key) const;
    bool contains(const QString& key) const;

    std::optional<bool> getBool(const QString& key) const;
    std::optional<qint64> getInt(const QString& key) const;
    std::optional<double> getDouble(const QString& key) const;
    std::optional<QString> getString(const QString& key) const;
    std::optional<QStringList> getStringList(const QString& key) const;

    bool setBool(const QString& key, bool value);
    bool setInt(const QString& key, qint64 value);
    bool setDouble(const QString& key, double value);
    bool setString(const QString& key, const QString& value);
    bool setStringList(const QString& key, const QStringList& value);
    bool remove(const QString& key);
    // Removes every key of the application; keys of other programs in the file stay.
    bool clear();

private:
    bool write(const char* method, const QString& key, const QVariant& value);
    PlatformChannels& channels() const;

    PlatformChannels& _channels;
};
