#pragma once

#include <QString>
#include <QStringList>

class PreferenceFile;

// Copies the application's keys from the preference files of earlier installations into the
// current preference store, once, before the application library reads any preference.
//
// The store is left alone when it already holds the prefixed pos_setup_completed or dolibarr_url
// key (whatever their value). Otherwise the legacy files are read in order; entries whose key lacks
// the store's key prefix, and keys the store already holds, are passed over. The first file that
// gives at least one key is written to the store in one go, and the later files are not read.
class LegacyPreferenceMigration {
public:
    // Below the home folder. The former product's per-user preferences, its sandboxed (Flatpak)
    // preferences, and the current product's sandboxed preferences.
    static const QString formerPreferencesSuffix;
    static const QString formerContainerSuffix;
    static const QString currentContainerSuffix;
    // The same three places as the JSON store the Linux builds wrote. The library's own copy of
    // such a file could never run: it copies only into a missing store, which this migration's
    // store has already made by then.
    static const QString formerJsonSuffix;
    static const QString formerContainerJsonSuffix;
    static const QString currentContainerJsonSuffix;

    struct Result {
        bool skipped = false;    // a marker key was already in the store
        QString sourcePath;      // the file that gave keys, empty when none did
        int copiedKeys = 0;
        bool written = true;     // false when the store could not be written
    };

    LegacyPreferenceMigration(PreferenceFile& store, const QString& homeDir);

    QStringList legacyPaths() const;
    Result run();

private:
    PreferenceFile& _store;
    QString _homeDir;
};
