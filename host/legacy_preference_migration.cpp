#include "legacy_preference_migration.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QVariantMap>

#include "property_list_reader.h"
#include "utils/iso_date_time.h"
#include "utils/log.h"
#include "utils/preference_file.h"

const QString LegacyPreferenceMigration::formerPreferencesSuffix =
    QStringLiteral("/.config/com.ostravine.morvelPos.plist");
const QString LegacyPreferenceMigration::formerContainerSuffix =
    QStringLiteral("/.var/app/com.ostravine.morvelPos/config/com.ostravine.morvelPos.plist");
const QString LegacyPreferenceMigration::currentContainerSuffix =
    QStringLiteral("/.var/app/com.kavri.kavriPos/config/com.kavri.kavriPos.plist");
const QString LegacyPreferenceMigration::formerJsonSuffix = QStringLiteral("/.config/com.ostravine.morvelPos.json");
const QString LegacyPreferenceMigration::formerContainerJsonSuffix =
    QStringLiteral("/.var/app/com.ostravine.morvelPos/config/com.ostravine.morvelPos.json");
const QString LegacyPreferenceMigration::currentContainerJsonSuffix =
    QStringLiteral("/.var/app/com.kavri.kavriPos/config/com.kavri.kavriPos.json");

namespace {

// The store holds JSON values; the two property-list kinds JSON lacks become text.
QVariant storableValue(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::QDateTime:
        return IsoDateTime::toText(value.toDateTime().toLocalTime());
    case QMetaType::QByteArray:
        return QString::fromLatin1(value.toByteArray().toBase64());
    case QMetaType::Nullptr:
        return {};
    default:
        return value;
    }
}

// A binary property list may share one child between many parents: read back it costs
// nothing, but written out as JSON every share is a copy, so a file of a few hundred bytes
// can expand without end. What a preference file may hold once written out is bounded here.
constexpr int kMaxWrittenDepth = 32;
constexpr qint64 kMaxWrittenBytes = 4 * 1024 * 1024;

// Walks the value as it would be written, stopping as soon as a bound is passed, so the
// walk itself never costs more than the bounds allow.
bool withinWrittenBounds(const QVariant& value, int depth, qint64& budget)
{
    if (depth > kMaxWrittenDepth)
        return false;
    budget -= 8;
    switch (value.typeId()) {
    case QMetaType::QString:
        budget -= value.toString().size();
        break;
    case QMetaType::QByteArray:
        budget -= value.toByteArray().size() * 4 / 3;
        break;
    case QMetaType::QVariantList:
        for (const QVariant& item : value.toList()) {
            if (budget < 0 || !withinWrittenBounds(item, depth + 1, budget))
                return false;
        }
        break;
    case QMetaType::QVariantMap: {
        const QVariantMap map = value.toMap();
        for (auto it = map.cbegin(); it != map.cend(); ++it) {
            budget -= it.key().size();
            if (budget < 0 || !withinWrittenBounds(it.value(), depth + 1, budget))
                return false;
        }
        break;
    }
    default:
        break;
    }
    return budget >= 0;
}

// A store file of the same kind as ours, as the earlier installations wrote it on Linux.
QVariant readJsonStore(const QString& path)
{
    const QFileInfo info(path);
    if (!info.isFile() || info.size() > kMaxWrittenBytes)
        return {};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QJsonDocument document = QJsonDocument::fromJson(file.read(kMaxWrittenBytes));
    return document.isObject() ? QVariant(document.object().toVariantMap()) : QVariant();
}

} // namespace

LegacyPreferenceMigration::LegacyPreferenceMigration(PreferenceFile& store, const QString& homeDir)
    : _store(store), _homeDir(homeDir)
{
}

QStringList LegacyPreferenceMigration::legacyPaths() const
{
    return {_homeDir + formerPreferencesSuffix, _homeDir + formerContainerSuffix, _homeDir + currentContainerSuffix,
            _homeDir + formerJsonSuffix, _homeDir + formerContainerJsonSuffix, _homeDir + currentContainerJsonSuffix};
}

LegacyPreferenceMigration::Result LegacyPreferenceMigration::run()
{
    Result result;
    const QString& prefix = PreferenceFile::keyPrefix;
    if (_store.contains(prefix + QStringLiteral("pos_setup_completed"))
        || _store.contains(prefix + QStringLiteral("dolibarr_url"))) {
        result.skipped = true;
        return result;
    }

    const QStringList paths = legacyPaths();
    for (const QString& path : paths) {
        const QVariant content = path.endsWith(QStringLiteral(".json")) ? readJsonStore(path) : PropertyListReader::readFile(path);
        if (content.typeId() != QMetaType::QVariantMap)
            continue;
        qint64 budget = kMaxWrittenBytes;
        if (!withinWrittenBounds(content, 0, budget)) {
            kWarning("LegacyPreferenceMigration") << "Refused" << path
                                                  << ": its values would be too deep or too large once written";
            continue;
        }
        const QVariantMap entries = content.toMap();
        QVariantMap given;
        for (auto it = entries.cbegin(); it != entries.cend(); ++it) {
            // The store holds flat keys: a key with a "/" could not be written back as it is.
            if (!it.key().startsWith(prefix) || it.key().contains(QLatin1Char('/')) || _store.contains(it.key()))
                continue;
            const QVariant value = storableValue(it.value());
            if (value.isValid())
                given.insert(it.key(), value);
        }
        if (given.isEmpty())
            continue;
        result.sourcePath = path;
        result.copiedKeys = int(given.size());
        result.written = _store.setValues(given);
        if (!result.written)
            kWarning("LegacyPreferenceMigration") << "Could not write the keys of" << path;
        return result;
    }
    return result;
}
