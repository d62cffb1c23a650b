/*
 * Carries data of earlier installs into the current locations: the database file, the pictures,
 * the preference file, and the old names stored inside the database. The file steps copy and leave
 * their sources in place, never overwrite an existing target, and log standard exceptions instead
 * of passing them on. The last step works on an open connection and rewrites rows, so it relies on
 * the database having been put in place first.
 */
#include "core/database/pos_database.h"
#include "core/database/schema_upkeep.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QStandardPaths>

#include "utils/log.h"
#include "utils/preference_file.h"

// Where the former product and sandboxed installs kept their data, on this platform:
// - the data directory is the documents directory (where the database is resolved);
// - an application's sandbox container is the Flatpak per-application folder
//   ~/.var/app/<application id>/, with its documents in data/Documents and its preferences
//   in config/;
// - the preference file is the preference store's own JSON file in the user's configuration
//   folder (XDG_CONFIG_HOME); the former product's lies beside it under its application id.

namespace {

const char* const kCurrentAppId = "com.kavri.kavriPos";
const char* const kLegacyAppId = "com.ostravine.morvelPos";

QString homeFolder()
{
    return qEnvironmentVariable("HOME");
}

QString containerFolder(const QString& home, const char* appId)
{
    return QDir(home).filePath(QStringLiteral(".var/app/") + QLatin1String(appId));
}

QString containerDocuments(const QString& home, const char* appId)
{
    return containerFolder(home, appId) + QStringLiteral("/data/Documents");
}

QString configFolder()
{
    // A relative value is ignored, as the XDG rules ask, and the .config folder under the home is
    // used instead.
    const QString configured = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (!configured.isEmpty() && QDir::isAbsolutePath(configured))
        return configured;
    return QDir(homeFolder()).filePath(QStringLiteral(".config"));
}

// False means either no source file or a failed copy; QFile::copy also refuses a target that
// already exists.
bool copyIfExists(const QString& from, const QString& to)
{
    if (!QFileInfo(from).isFile())
        return false;
    return QFile::copy(from, to);
}

} // namespace

// Candidates are tried in order, the data directory before the containers. The first file found
// settles the matter, even if copying it fails, so files of two installs are never mixed.
void PosDatabase::_copyLegacyDatabaseIfMissing(const QString& targetPath, const QString& dataDirectory)
{
    try {
        if (QFileInfo::exists(targetPath))
            return;
        QStringList candidates { QDir(dataDirectory).filePath(QStringLiteral("morvel_pos.db")) };
        const QString home = homeFolder();
        if (!home.isEmpty()) {
            candidates << QDir(containerDocuments(home, kCurrentAppId)).filePath(QStringLiteral("kavri_pos.db"))
                       << QDir(containerDocuments(home, kCurrentAppId)).filePath(QStringLiteral("morvel_pos.db"))
                       << QDir(containerDocuments(home, kLegacyAppId)).filePath(QStringLiteral("morvel_pos.db"));
        }
        for (const QString& candidate : std::as_const(candidates)) {
            if (!QFileInfo(candidate).isFile())
                continue;
            if (!QFile::copy(candidate, targetPath))
                return;
            // The -wal file can hold commits not yet in the main file, and SQLite looks for it by
            // the database's name, hence the suffix added to the target's path.
            for (const char* suffix : { "-wal", "-shm" })
                copyIfExists(candidate + QLatin1String(suffix), targetPath + QLatin1String(suffix));
            return;
        }
    } catch (const std::exception& error) {
        kWarning("PosDatabase") << "Legacy database not copied:" << error.what();
    }
}

// Unlike the database, pictures are merged from every source folder. Only files directly inside a
// folder are taken, not its subfolders.
void PosDatabase::migrateLegacyImagesDirectory(const QString& dataDirectory)
{
    try {
        const QString target = QDir(dataDirectory).filePath(QStringLiteral("kavri_pos_images"));
        QStringList sources { QDir(dataDirectory).filePath(QStringLiteral("morvel_pos_images")) };
        const QString home = homeFolder();
        if (!home.isEmpty()) {
            sources << QDir(containerDocuments(home, kLegacyAppId)).filePath(QStringLiteral("morvel_pos_images"))
                    << QDir(containerDocuments(home, kCurrentAppId)).filePath(QStringLiteral("kavri_pos_images"));
        }
        for (const QString& source : std::as_const(sources)) {
            const QFileInfo sourceInfo(source);
            // Canonical paths also catch a source that is a link to the target. A target not yet
            // created gives an empty path, which no existing folder matches.
            if (!sourceInfo.isDir() || QFileInfo(source).canonicalFilePath() == QFileInfo(target).canonicalFilePath())
                continue;
            if (!QDir().mkpath(target))
                return;
            const QFileInfoList entries = QDir(source).entryInfoList(QDir::Files | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
            for (const QFileInfo& entry : entries) {
                if (entry.isSymLink() || !entry.isFile())
                    continue;
                const QString destination = QDir(target).filePath(entry.fileName());
                // The first copy of a name wins: if two sources hold logo.png, the earlier one is
                // kept, and a later run only fills gaps.
                if (!QFileInfo::exists(destination))
                    QFile::copy(entry.filePath(), destination);
            }
        }
    } catch (const std::exception& error) {
        kWarning("PosDatabase") << "Legacy pictures not copied:" << error.what();
    }
}

void PosDatabase::_migrateLegacyMacOsPreferences()
{
    try {
        const QString home = homeFolder();
        // With no home the container paths would turn relative and be searched under the working
        // directory.
        if (home.isEmpty())
            return;
        const QString current = PreferenceFile::defaultPath();
        // Existing preferences are never replaced or merged.
        if (QFileInfo::exists(current))
            return;
        const QString currentName = QFileInfo(current).fileName();
        const QString legacyName = QLatin1String(kLegacyAppId) + QStringLiteral(".json");
        // The current application's container holds the file under its current name, the other two
        // places under the legacy one.
        const QStringList candidates {
            QDir(configFolder()).filePath(legacyName),
            containerFolder(home, kLegacyAppId) + QStringLiteral("/config/") + legacyName,
            containerFolder(home, kCurrentAppId) + QStringLiteral("/config/") + currentName,
        };
        for (const QString& candidate : candidates) {
            if (!QFileInfo(candidate).isFile())
                continue;
            // The file is taken whole, as the current store's own format; a former product's
            // property list is read key by key by the desktop host instead.
            QFile file(candidate);
            // Content that is not a JSON object ends the search; later candidates are not tried in
            // its place.
            if (!file.open(QIODevice::ReadOnly) || !QJsonDocument::fromJson(file.readAll()).isObject())
                return;
            file.close();
            // QFile::copy does not create folders, so the target's must exist first.
            if (QDir().mkpath(QFileInfo(current).absolutePath()))
                QFile::copy(candidate, current);
            return;
        }
    } catch (const std::exception& error) {
        kWarning("PosDatabase") << "Legacy preferences not copied:" << error.what();
    }
}

// Can run on every opening: once rows are converted, the filters match nothing more.
void PosDatabase::_migrateLegacyStoredPaths(SqliteConnection& handle)
{
    // The products pass reads the whole table: once per file, again only when a row in the
    // former form was written since.
    if (!SchemaUpkeep::isDone(handle, SchemaUpkeep::kProductLegacyPaths)) {
        // Only the folder name changes: x/morvel_pos_images/a.png becomes
        // x/kavri_pos_images/a.png, the name under which migrateLegacyImagesDirectory puts the
        // files.
        handle.execute(QStringLiteral("UPDATE products SET image_path = REPLACE(image_path, 'morvel_pos_images', 'kavri_pos_images') "
                                      "WHERE image_path LIKE '%morvel_pos_images%'"));
        // Marked after the update, so a pass that throws stays unmarked and is tried again.
        SchemaUpkeep::markDone(handle, SchemaUpkeep::kProductLegacyPaths);
    }
    // Categories have no marker and are scanned on each call.
    handle.execute(QStringLiteral("UPDATE categories SET image_path = REPLACE(image_path, 'morvel_pos_images', 'kavri_pos_images') "
                                  "WHERE image_path LIKE '%morvel_pos_images%'"));
    // Matches the word anywhere in the label and in any letter case, and deletes the whole
    // warehouse row.
    handle.execute(QStringLiteral("DELETE FROM warehouses WHERE LOWER(label) LIKE '%morvel%'"));
}
