#pragma once

#include <QSettings>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <memory>

// The per-user preference file of the bundle com.kavri.kavriPos, a JSON object from full keys to
// typed values (bool, integer, real, text, list of texts), read and written through QSettings with
// a format of our own so that the types survive. Keys of the application carry keyPrefix; this
// class works on full keys and knows nothing of the channel that strips the prefix.
//
// Every write is persisted before it returns, through a save file, so the file on disk is either
// the old or the new content. A write that cannot be persisted is undone in memory as well and
// reports false. Objects on the same path share QSettings' per-process cache, so a write through
// one object is seen by every other at once. A file that cannot be parsed is moved aside (to
// "<file>.unreadable-<time>", with a number after it when that name is taken) rather than
// overwritten, and the store starts empty. A file that can be neither read nor moved aside reads
// as empty and refuses every write, so that it is never replaced.
class PreferenceFile {
public:
    // The prefix the application's keys carry in the store; legacy preference files use it too.
    static const QString keyPrefix;

    // A key that reads back as written: not empty, and neither "/" nor "\\", which QSettings
    // folds as group separators. Other keys are refused at write and left out at read.
    static bool isStorableKey(const QString& key);

    // <config>/Kavri/com.kavri.kavriPos.json, where <config> is XDG_CONFIG_HOME or ~/.config.
    static QString defaultPath();

    explicit PreferenceFile(const QString& path = defaultPath());
    ~PreferenceFile();

    QString path() const;

    bool contains(const QString& fullKey) const;
    // Invalid QVariant when the key is missing.
    QVariant value(const QString& fullKey) const;
    QStringList keys() const;
    // Every full key with its value.
    QVariantMap values() const;

    // Stores one value; bool, integers, reals, text and lists of texts keep their kind.
    bool setValue(const QString& fullKey, const QVariant& value);
    // Stores every entry, then persists once; all entries or none.
    bool setValues(const QVariantMap& entries);
    bool remove(const QString& fullKey);
    // Removes every key that starts with the prefix; other keys stay.
    bool removeWithPrefix(const QString& prefix);

    // Re-reads the file and writes pending changes; false when the file cannot be written or read.
    bool sync();

private:
    // A fresh QSettings per operation: its status is sticky, so each operation needs its own to
    // tell whether that operation's write reached the disk.
    std::unique_ptr<QSettings> open() const;
    // Whether the file on disk is absent or reads; a write goes ahead only then.
    bool fileReads() const;
    bool commit(QSettings& settings, const QVariantMap& previous, const QStringList& absentBefore);

    QString _path;
};
