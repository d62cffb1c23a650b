#include "legacy_preference_migration.h"

#include <QDateTime>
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

} // namespace

LegacyPreferenceMigration::LegacyPreferenceMigration(PreferenceFile& store, const QString& homeDir)
    : _store(store), _homeDir(homeDir)
{
}

QStringList LegacyPreferenceMigration::legacyPaths() const
{
    return {_homeDir + formerPreferencesSuffix, _homeDir + formerContainerSuffix, _homeDir + currentContainerSuffix};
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
        const QVariant content = PropertyListReader::readFile(path);
        if (content.typeId() != QMetaType::QVariantMap)
            continue;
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
