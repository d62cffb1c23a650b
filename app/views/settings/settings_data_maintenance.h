#pragma once

#include <QString>
#include <QStringList>

class PosDatabase;

// The file work behind the database tools of tab 7, on a worker thread or the interface thread
// alike. Paths come from the operator's file dialogs: they are only ever bound or handed to
// file calls, never spliced into a statement or a command.
namespace SettingsDataMaintenance {

struct ExportResult {
    QString path;
    qint64 bytes = 0;
};
// A consistent copy of the open file at `chosenPath` (".db" added when it has no extension),
// replacing a file there, but never the open database or its journal; a plain copy of the file
// when SQLite cannot write one. Throws with a French reason.
ExportResult exportDatabase(PosDatabase& database, const QString& chosenPath);
// The file that exportDatabase writes for `chosenPath`.
QString exportPath(const QString& chosenPath);
QString defaultExportName();
QString exportedText(const ExportResult& result);

enum class Header { sqlite, invalid, unreadable };
struct HeaderCheck {
    Header header = Header::invalid;
    QString error;
};
// The first 15 bytes read as "SQLite format 3".
HeaderCheck checkHeader(const QString& path);

struct CleanupResult {
    int files = 0;
    qint64 bytes = 0;
};
// Deletes the regular files directly inside the image folders under `documents`, sparing the
// protected paths and the "brand_" and "receipt_logo_" files.
CleanupResult clearImageCache(const QString& documents, const QStringList& protectedPaths);
QString cleanupText(const CleanupResult& result);

} // namespace SettingsDataMaintenance
