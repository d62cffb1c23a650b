/*
 * Turns sizes, timestamps and typed decimals into the panel's texts and back, without any state.
 */
#include "views/settings/settings_backups_format.h"

#include <cmath>

#include <QDateTime>

#include "utils/iso_date_time.h"
#include "utils/number_text.h"
#include "utils/rounding.h"

namespace SettingsBackupsFormat {

// Mo is the largest unit, so 5 GiB reads "5120.00 Mo". By example, 1536 bytes give "1.5 Ko".
QString formatSize(qint64 bytes)
{
    if (bytes < 1024)
        return QString::number(bytes) + QStringLiteral(" o");
    const double kib = double(bytes) / 1024.0;
    if (kib < 1024.0)
        return Rounding::fixedText(kib, 1) + QStringLiteral(" Ko");
    return Rounding::fixedText(kib / 1024.0, 2) + QStringLiteral(" Mo");
}

QString formatLastBackupTimestamp(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return QStringLiteral("Aucune sauvegarde enregistrée");
    const QDateTime time = IsoDateTime::parse(trimmed);
    if (!time.isValid())
        return trimmed;
    // The stored moment is converted to the computer's time zone before it is shown.
    return time.toLocalTime().toString(QStringLiteral("dd/MM/yyyy 'à' HH:mm:ss"));
}

std::optional<double> parseDecimal(const QString& text)
{
    bool ok = false;
    // "1,5" gives 1.5, but "1,234.5" becomes "1.234.5" and is refused. The replacement works on
    // the trimmed copy.
    const double value = text.trimmed().replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

QString shortestDecimal(double value)
{
    return NumberText::real(value);
}

} // namespace SettingsBackupsFormat
