#pragma once

#include <QString>
#include <QVariant>

// The slice of the preference store that the vault and the station identity need: read a
// value, write a text, remove a key. Each write reports whether it was persisted.
class PreferenceAccess {
public:
    virtual ~PreferenceAccess() = default;

    // The stored value (bool, qint64, double, QString or QStringList); invalid when missing.
    virtual QVariant value(const QString& key) const = 0;
    virtual bool contains(const QString& key) const = 0;
    virtual bool setString(const QString& key, const QString& value) = 0;
    virtual bool remove(const QString& key) = 0;

    // The text stored under the key; empty when missing or of another kind.
    QString text(const QString& key) const;
};
