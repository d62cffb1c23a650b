/*
 * Turns values into the shared CSV text form and puts finished files on disk. The builders in the
 * other parts of this class pass each value through the _fmt functions, then hand whole rows to
 * _joinRow, which escapes every field, so a builder must not escape beforehand. The finished text
 * goes to saveCsvWithPicker, which settles the destination and leaves the writing to writeCsvFile.
 */
#include "core/services/accounting_export_service.h"

#include <cmath>

#include <QRegularExpression>

#include "core/services/export_file.h"
#include "utils/rounding.h"

const QString AccountingExportService::kBom = QString(QChar(0xFEFF));
const QString AccountingExportService::kLineEnd = QStringLiteral("\r\n");

namespace {

bool isPlainNumber(const QString& value)
{
    // \z, unlike $, does not match before a final line feed, so "-12" followed by one is not taken
    // for a number. "-12,00" matches; "-12,00 DH" does not.
    static const QRegularExpression number(QStringLiteral("\\A[+-]?[0-9]+([.,][0-9]+)?\\z"));
    return number.match(value).hasMatch();
}

bool startsLikeFormula(const QString& value)
{
    if (value.isEmpty())
        return false;
    const QChar first = value.front();
    return first == QLatin1Char('=') || first == QLatin1Char('+') || first == QLatin1Char('-') || first == QLatin1Char('@')
        || first == QLatin1Char('\t') || first == QLatin1Char('\r');
}

} // namespace

QString AccountingExportService::escapeField(const QString& value)
{
    QString field = value;
    // The apostrophe goes in before the quoting test so that it ends up inside the quotes: =A;B
    // becomes "'=A;B".
    if (startsLikeFormula(field) && !isPlainNumber(field))
        field.prepend(QLatin1Char('\''));
    if (field.contains(QLatin1Char(';')) || field.contains(QLatin1Char('"')) || field.contains(QLatin1Char('\n'))
        || field.contains(QLatin1Char('\r'))) {
        // Inner quotes are doubled before the outer pair is added; the other order would double
        // the enclosing quotes too.
        field.replace(QLatin1Char('"'), QStringLiteral("\"\""));
        return QLatin1Char('"') + field + QLatin1Char('"');
    }
    return field;
}

QString AccountingExportService::_joinRow(const QStringList& fields)
{
    QStringList escaped;
    escaped.reserve(fields.size());
    for (const QString& field : fields)
        escaped << escapeField(field);
    return escaped.join(QLatin1Char(';'));
}

QString AccountingExportService::_fmtDecimal(double value)
{
    // NaN and infinity also become zero, so no column ever receives "nan" or "inf".
    if (!std::isfinite(value) || std::fabs(value) < 0.00005)
        return QStringLiteral("0,00");
    QString text = Rounding::fixedText(value, 2);
    // A tiny negative rounds to "-0.00", which an accountant takes for a sign error.
    if (text == QLatin1String("-0.00"))
        return QStringLiteral("0,00");
    return text.replace(QLatin1Char('.'), QLatin1Char(','));
}

QString AccountingExportService::_fmtQuantity(double value)
{
    if (!std::isfinite(value))
        return QStringLiteral("0");
    const double whole = std::round(value);
    // Absorbs floating-point residue in stock sums: 2.99996 gives "3", while 1.5 goes on to
    // "1,50".
    if (std::fabs(value - whole) < 0.0001)
        return QString::number(static_cast<qint64>(whole));
    return _fmtDecimal(value);
}

QString AccountingExportService::_fmtDateTime(const QDateTime& value)
{
    if (!value.isValid())
        return QString();
    return value.toLocalTime().toString(QStringLiteral("dd/MM/yyyy HH:mm"));
}

QString AccountingExportService::saveCsvWithPicker(const QString& csv, const QString& suggestedName, QWidget* parent)
{
    const QString proposed = ExportFile::cleanSuggestedName(suggestedName, QStringLiteral("export_kavri.csv"), QStringLiteral(".csv"));
    const QString path = ExportFile::askSavePath(parent, QStringLiteral("Exporter le fichier CSV"), proposed, QStringLiteral("csv"));
    if (path.isEmpty())
        return QString();
    // The extension can change the name chosen in the dialog, so replacement is confirmed for the
    // final target and not just for the picked path.
    const QString target = ExportFile::withExtension(path, QStringLiteral(".csv"));
    if (!ExportFile::confirmReplacing(parent, path, target))
        return QString();
    return writeCsvFile(target, csv);
}

QString AccountingExportService::writeCsvFile(const QString& path, const QString& csv)
{
    const QString target = ExportFile::withExtension(path, QStringLiteral(".csv"));
    // Text from the builders already begins with the mark; adding a second would leave a stray
    // character in the first header cell.
    const QString text = csv.startsWith(kBom) ? csv : kBom + csv;
    ExportFile::writeAtomically(target, text.toUtf8());
    return target;
}
