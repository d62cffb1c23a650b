#pragma once

#include <QString>
#include <QStringList>

namespace FolderRule {

// Whether `path` names, once its links are resolved, something within one of `folders`. A path
// that came from outside (an import, a pull) may name any file the user can read: this is the
// check before such a file leaves the station.
bool isWithin(const QString& path, const QStringList& folders);

} // namespace FolderRule
