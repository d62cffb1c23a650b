#pragma once

#include <optional>

#include <QString>

// The texts of the backups panel that do not depend on a widget.
namespace SettingsBackupsFormat {

// "1023 o", "1.0 Ko", "1.00 Mo": binary units, a point as separator.
QString formatSize(qint64 bytes);
// What follows "Dernière sauvegarde : ": "Aucune sauvegarde enregistrée" when blank, the text
// as stored when it is not a date and time, else "dd/MM/yyyy à HH:mm:ss".
QString formatLastBackupTimestamp(const QString& text);
// A typed decimal: trimmed, "," read as "."; none when it does not parse.
std::optional<double> parseDecimal(const QString& text);
// The shortest text that reads back as `value`, with at least one digit after the point.
QString shortestDecimal(double value);

} // namespace SettingsBackupsFormat
