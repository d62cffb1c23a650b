#pragma once

#include <QByteArray>
#include <QString>

class QWidget;

// The steps every file export shares: the proposed name, the save dialog, the extension of
// the chosen path and the all-or-nothing write.
namespace ExportFile {

// Every character other than ASCII letters, digits, "_", "-" and "." becomes "_"; an empty
// name becomes `fallbackName`; `extension` (".csv") is appended when the name lacks it
// (compared in lower case).
QString cleanSuggestedName(const QString& suggestedName, const QString& fallbackName, const QString& extension);

// `path` with `extension` appended when it does not already end in it (lower case).
QString withExtension(const QString& path, const QString& extension);

// Writes `bytes` to `path` through QSaveFile, replacing any existing file, flushed to disk.
// Throws std::runtime_error with a French message when the file cannot be written.
void writeAtomically(const QString& path, const QByteArray& bytes);

// The save dialog asks about replacing the name as it was typed; the extension added after it
// can make the name of another file that already exists. Asks the user before that file is
// replaced. True when the write may go on: the path is the one the dialog gave, nothing is in
// the way, or the user agreed.
bool confirmReplacing(QWidget* parent, const QString& chosenPath, const QString& writtenPath);

// Shows the save dialog with `title` and the proposed name, restricted to `extension`
// ("xml"). Returns the chosen path, or an empty text when the user cancels.
QString askSavePath(QWidget* parent, const QString& title, const QString& proposedName, const QString& extension);

} // namespace ExportFile
