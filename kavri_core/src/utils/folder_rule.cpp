/*
 * Compares canonical paths, so a path or folder that does not exist matches nothing.
 */
#include "utils/folder_rule.h"

#include <QFileInfo>

bool FolderRule::isWithin(const QString& path, const QStringList& folders)
{
    const QString canonical = QFileInfo(path.trimmed()).canonicalFilePath();
    if (canonical.isEmpty())
        return false;
    for (const QString& folder : folders) {
        const QString root = QFileInfo(folder).canonicalFilePath();
        // The added slash keeps "/data/photos2/a.png" from counting as inside "/data/photos".
        if (!root.isEmpty() && canonical.startsWith(root + u'/'))
            return true;
    }
    return false;
}
