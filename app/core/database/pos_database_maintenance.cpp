#include "core/database/pos_database.h"

#include <QFileInfo>

IntegrityCheckResult PosDatabase::runIntegrityCheck()
{
    try {
        // Only the first problem is reported.
        const QVariant first = writer()->scalar(QStringLiteral("PRAGMA integrity_check"));
        const QString message = first.isValid() && !first.isNull() ? first.toString() : QStringLiteral("ok");
        return { message, message.trimmed().toLower() == QLatin1String("ok") };
    } catch (const std::exception& error) {
        return { QString::fromUtf8(error.what()), false };
    }
}

bool PosDatabase::vacuumInto(const QString& path)
{
    // The target is a bound value, never text spliced into the statement.
    writer()->execute(QStringLiteral("VACUUM INTO ?"), { path });
    const QFileInfo copy(path);
    return copy.exists() && copy.size() > 0;
}
