/*
 * Turns the journal entries held by the model into CSV text and saves it to a file the user picks.
 * exportCsv copies the rows, asks for a path, has a replacement confirmed and writes what
 * buildCsvContent returns; _exporting blocks a second run from the click until the end. The
 * dialogs let other events run, so after each of them the code checks that the viewer still exists
 * before touching it.
 */
#include "views/management/audit_journal_viewer.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QPushButton>

#include <stdexcept>

#include "config/app_theme.h"
#include "core/services/audit_service.h"
#include "core/services/export_file.h"
#include "utils/rounding.h"
#include "views/management/audit_journal_model.h"
#include "views/widgets/cart_panel_support.h"
#include "views/widgets/payment/button_progress_ring.h"

namespace {

// One chooser is shared by all viewers. While it is an empty function, as at the start, exportCsv
// opens the real dialog.
AuditJournalViewer::SavePathChooser& savePathChooser()
{
    static AuditJournalViewer::SavePathChooser chooser;
    return chooser;
}

// A line break would start a new record: CR LF, then a lone LF, become a space; a field with
// the separator or a quote goes between quotes, its quotes doubled.
QString csvField(QString value)
{
    value.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    value.replace(QLatin1Char('\n'), QLatin1Char(' '));
    // The inner quotes are doubled before the outer pair is added: a;"b" becomes "a;""b""".
    if (value.contains(QLatin1Char(';')) || value.contains(QLatin1Char('"')))
        return QLatin1Char('"') + value.replace(QStringLiteral("\""), QStringLiteral("\"\"")) + QLatin1Char('"');
    return value;
}

// A missing amount gives an empty cell and zero gives 0,00, so the two stay distinct. The decimal
// comma, as in 12,50 for 12.5, needs no quotes because the separator is a semicolon.
QString amountField(const std::optional<double>& amount)
{
    if (!amount)
        return QString();
    return Rounding::fixedText(*amount, 2).replace(QLatin1Char('.'), QLatin1Char(','));
}

} // namespace

// Case and outer spaces do not matter, so " Manager " gives Responsable. An unknown or empty role
// ends as Caissier.
QString AuditJournalViewer::roleLabelFr(const QString& role)
{
    const QString r = role.trimmed().toLower();
    if (r == QLatin1String("admin"))
        return QStringLiteral("Admin");
    if (r == QLatin1String("manager") || r == QLatin1String("responsable"))
        return QStringLiteral("Responsable");
    if (r == QLatin1String("waiter") || r == QLatin1String("serveur"))
        return QStringLiteral("Serveur");
    return QStringLiteral("Caissier");
}

QString AuditJournalViewer::buildCsvContent(const QList<AuditLogEntry>& entries)
{
    // The byte-order mark lets spreadsheet programs recognise the accents as UTF-8. The header
    // names twelve columns, and the fields below must keep that number and order. With no entries
    // the text is the header alone.
    QString csv = QString(QChar(0xFEFF)) + QStringLiteral("Date;Heure;Action;Code Action;Opérateur;Rôle;Autorisé par;Montant;Entité;Référence;Poste;Détails\n");
    for (const AuditLogEntry& e : entries) {
        const QStringList fields{
            e.created_at.toString(QStringLiteral("dd/MM/yyyy")),
            e.created_at.toString(QStringLiteral("HH:mm:ss")),
            AuditService::labelForAction(e.action),
            e.action,
            e.user_name,
            roleLabelFr(e.user_role),
            e.authorized_by.value_or(QString()),
            amountField(e.amount),
            e.entity_type.value_or(QString()),
            e.entity_id.value_or(QString()),
            e.station_name.value_or(QString()),
            e.details,
        };
        QStringList escaped;
        for (const QString& field : fields)
            escaped << csvField(field);
        csv += escaped.join(QLatin1Char(';')) + QLatin1Char('\n');
    }
    return csv;
}

void AuditJournalViewer::setSavePathChooserForTests(SavePathChooser chooser)
{
    savePathChooser() = std::move(chooser);
}

void AuditJournalViewer::exportCsv()
{
    if (_exporting)
        return;
    // A copy, not a reference: a load that ends while a dialog is open can replace the model's
    // rows, yet the file must hold those present at the click.
    const QList<AuditLogEntry> entries = _model->entries();
    // No export has begun here, so exportFinished is not emitted.
    if (entries.isEmpty()) {
        CartViews::showNotice(this, QStringLiteral("Aucun événement d'audit à exporter pour les filtres actifs."), CartViews::NoticeTone::warning, 4000);
        return;
    }
    CartViews::playClick(this);
    _exporting = true;
    _export->setEnabled(false);
    _exportRing->setRunning(true);
    QPointer<AuditJournalViewer> self(this);
    const auto finish = [self](bool ok) {
        if (!self)
            return;
        // The state is restored before the signal, so a slot may start another export at once.
        self->_exporting = false;
        self->_exportRing->setRunning(false);
        self->_export->setEnabled(true);
        emit self->exportFinished(ok);
    };
    const QString title = QStringLiteral("Exporter le Journal d'Audit (CSV)");
    const QString proposed = QStringLiteral("kavri_journal_audit_") + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd_HHmmss")) + QStringLiteral(".csv");
    QString path;
    try {
        const SavePathChooser& chooser = savePathChooser();
        path = chooser ? chooser(this, title, proposed) : ExportFile::askSavePath(this, title, proposed, QStringLiteral("csv"));
        // The dialog runs its own loop: the window may have closed meanwhile.
        if (!self)
            return;
        // An empty path means the dialog was cancelled: the export ends as not done, without an
        // error notice.
        if (path.trimmed().isEmpty()) {
            finish(false);
            return;
        }
        const QString chosen = path;
        // Only a name without a suffix gets one: journal becomes journal.csv, while journal.txt
        // stays. The name as picked is kept in chosen, since confirmReplacing takes both.
        if (QFileInfo(path).suffix().isEmpty())
            path += QStringLiteral(".csv");
        const bool replace = ExportFile::confirmReplacing(this, chosen, path);
        if (!self)
            return;
        if (!replace) {
            finish(false);
            return;
        }
        const QString folder = QFileInfo(path).absolutePath();
        // Thrown so that this failure reaches the user through the same catch as a failed write.
        if (!QDir().mkpath(folder))
            throw std::runtime_error(QStringLiteral("impossible de créer le dossier %1").arg(QDir::toNativeSeparators(folder)).toStdString());
        ExportFile::writeAtomically(path, buildCsvContent(entries).toUtf8());
    } catch (const std::exception& error) {
        if (!self)
            return;
        CartViews::playError(this);
        CartViews::showNotice(this, QStringLiteral("Échec de l'export CSV : ") + QString::fromUtf8(error.what()), CartViews::NoticeTone::error, 4000);
        finish(false);
        return;
    }
    CartViews::playSuccess(this);
    // The path is inserted last, so a %1 inside it is not taken for a placeholder.
    CartViews::showNotice(this, QStringLiteral("Journal d'audit exporté (%1 lignes) : %2").arg(entries.size()).arg(QDir::toNativeSeparators(path)),
                          CartViews::NoticeTone::success, 4000);
    finish(true);
}
