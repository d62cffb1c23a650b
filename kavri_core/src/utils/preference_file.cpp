#include "preference_file.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QStandardPaths>

#include "utils/json_text.h"
#include "utils/log.h"

const QString PreferenceFile::keyPrefix = QStringLiteral("flutter.");

namespace {

constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// An empty file (which reads as no preferences) made owner-only from its first moment; false
// when one is there already (or none can be made).
bool createOwnerOnly(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly, kOwnerOnly))
        return false;
    file.close();
    return true;
}

bool isTextList(const QVariantList& list)
{
    for (const QVariant& item : list) {
        if (item.typeId() != QMetaType::QString)
            return false;
    }
    return true;
}

QVariant normalised(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::Long:
    case QMetaType::Short:
    case QMetaType::UInt:
    case QMetaType::UShort:
        return QVariant(value.toLongLong());
    case QMetaType::Float:
        return QVariant(value.toDouble());
    case QMetaType::QVariantList: {
        const QVariantList list = value.toList();
        return isTextList(list) ? QVariant(value.toStringList()) : value;
    }
    default:
        return value;
    }
}

bool readJson(QIODevice& device, QSettings::SettingsMap& map)
{
    const QByteArray text = device.readAll();
    if (text.trimmed().isEmpty())
        return true;
    bool ok = false;
    const QVariant document = JsonText::parse(text, &ok);
    if (!ok || document.typeId() != QMetaType::QVariantMap)
        return false;
    const QVariantMap object = document.toMap();
    for (auto it = object.cbegin(); it != object.cend(); ++it) {
        // QSettings rewrites a key with slashes before it looks it up, and a null holds no
        // value: such entries would be listed as present and read as nothing.
        if (!PreferenceFile::isStorableKey(it.key()) || !it.value().isValid() || it.value().isNull()) {
            kWarning("PreferenceFile") << "Unreadable preference entry left out:" << it.key();
            continue;
        }
        map.insert(it.key(), normalised(it.value()));
    }
    return true;
}

bool writeJson(QIODevice& device, const QSettings::SettingsMap& map)
{
    QVariantMap object;
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        object.insert(it.key(), it.value());
    QByteArray text = JsonText::write(object);
    text.append('\n');
    return device.write(text) == text.size();
}

QSettings::Format jsonFormat()
{
    static const QSettings::Format format = QSettings::registerFormat(QStringLiteral("json"), readJson, writeJson);
    return format;
}

} // namespace

bool PreferenceFile::isStorableKey(const QString& key)
{
    return !key.isEmpty() && !key.contains(QLatin1Char('/')) && !key.contains(QLatin1Char('\\'));
}

QString PreferenceFile::defaultPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/Kavri/com.kavri.kavriPos.json");
}

PreferenceFile::PreferenceFile(const QString& path)
    : _path(QFileInfo(path).absoluteFilePath())
{
    QDir().mkpath(QFileInfo(_path).absolutePath());
    // The file holds the supervisor PIN's hash and the pairing code: no other account of the
    // machine reads it. Created empty (which reads as no preferences) so that it is never there
    // with the default mode, even for a moment; later writes keep the mode of the file they replace.
    if (!createOwnerOnly(_path))
        QFile::setPermissions(_path, kOwnerOnly);
}

PreferenceFile::~PreferenceFile() = default;

QString PreferenceFile::path() const
{
    return _path;
}

std::unique_ptr<QSettings> PreferenceFile::open() const
{
    auto settings = std::make_unique<QSettings>(_path, jsonFormat());
    settings->setFallbacksEnabled(false);
    if (settings->status() != QSettings::FormatError)
        return settings;
    const QString stamped = _path + QStringLiteral(".unreadable-")
        + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd_HHmmss"));
    // A file moved aside earlier in the same second holds the stamped name: never replace it.
    QString aside = stamped;
    for (int n = 2; QFileInfo::exists(aside); ++n)
        aside = stamped + QLatin1Char('-') + QString::number(n);
    if (!QFile::rename(_path, aside)) {
        // Still in place: reads find nothing and every write is refused (fileReads), so the
        // owner's file is never replaced by what is written next.
        kWarning("PreferenceFile") << "Unreadable preference file could not be moved to" << aside;
        return settings;
    }
    settings.reset();
    kWarning("PreferenceFile") << "Unreadable preference file moved to" << aside;
    // Made again empty and owner-only, as at first: the next write keeps that mode.
    createOwnerOnly(_path);
    settings = std::make_unique<QSettings>(_path, jsonFormat());
    settings->setFallbacksEnabled(false);
    return settings;
}

bool PreferenceFile::contains(const QString& fullKey) const
{
    return open()->contains(fullKey);
}

QVariant PreferenceFile::value(const QString& fullKey) const
{
    return open()->value(fullKey);
}

QStringList PreferenceFile::keys() const
{
    return open()->allKeys();
}

QVariantMap PreferenceFile::values() const
{
    const auto settings = open();
    QVariantMap result;
    const QStringList all = settings->allKeys();
    for (const QString& key : all)
        result.insert(key, settings->value(key));
    return result;
}

bool PreferenceFile::setValue(const QString& fullKey, const QVariant& value)
{
    return setValues({{fullKey, value}});
}

bool PreferenceFile::setValues(const QVariantMap& entries)
{
    const auto settings = open();
    if (!fileReads())
        return false;
    QVariantMap previous;
    QStringList absentBefore;
    for (auto it = entries.cbegin(); it != entries.cend(); ++it) {
        if (!PreferenceFile::isStorableKey(it.key()) || !it.value().isValid() || it.value().isNull())
            return false;
        if (settings->contains(it.key()))
            previous.insert(it.key(), settings->value(it.key()));
        else
            absentBefore.append(it.key());
    }
    for (auto it = entries.cbegin(); it != entries.cend(); ++it)
        settings->setValue(it.key(), normalised(it.value()));
    return commit(*settings, previous, absentBefore);
}

bool PreferenceFile::remove(const QString& fullKey)
{
    const auto settings = open();
    if (!fileReads())
        return false;
    if (!settings->contains(fullKey))
        return settings->status() == QSettings::NoError;
    const QVariantMap previous{{fullKey, settings->value(fullKey)}};
    settings->remove(fullKey);
    return commit(*settings, previous, {});
}

bool PreferenceFile::removeWithPrefix(const QString& prefix)
{
    const auto settings = open();
    if (!fileReads())
        return false;
    QVariantMap previous;
    const QStringList all = settings->allKeys();
    for (const QString& key : all) {
        if (key.startsWith(prefix))
            previous.insert(key, settings->value(key));
    }
    for (auto it = previous.cbegin(); it != previous.cend(); ++it)
        settings->remove(it.key());
    return commit(*settings, previous, {});
}

bool PreferenceFile::sync()
{
    const auto settings = open();
    settings->sync();
    return settings->status() == QSettings::NoError;
}

bool PreferenceFile::fileReads() const
{
    // QSettings writes what it holds in memory, which after a failed read is nothing; and it
    // reads a file again only when its size or time changed, so a later object on the path does
    // not see that the file is unreadable. Hence the file itself is checked before every write.
    QFile file(_path);
    if (!file.exists())
        return true;
    bool readable = false;
    if (file.open(QIODevice::ReadOnly)) {
        const QByteArray text = file.readAll();
        bool parsed = false;
        const QVariant document = JsonText::parse(text, &parsed);
        readable = text.trimmed().isEmpty() || (parsed && document.typeId() == QMetaType::QVariantMap);
    }
    if (!readable)
        kWarning("PreferenceFile") << "Cannot read" << _path << "- nothing is written over it";
    return readable;
}

bool PreferenceFile::commit(QSettings& settings, const QVariantMap& previous, const QStringList& absentBefore)
{
    settings.sync();
    if (settings.status() == QSettings::NoError)
        return true;
    kWarning("PreferenceFile") << "Cannot write" << _path << "- the change is undone";
    // Put memory back to what the file holds, so that no reader sees a value that is not stored.
    for (auto it = previous.cbegin(); it != previous.cend(); ++it)
        settings.setValue(it.key(), it.value());
    for (const QString& key : absentBefore)
        settings.remove(key);
    settings.sync();
    return false;
}
