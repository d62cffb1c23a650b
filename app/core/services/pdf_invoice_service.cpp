/*
 * Chooses the reference a sale document carries, names its file and gets the finished bytes to the
 * user. previewAndPrintSalePdf runs the chain: find the customer, settle the reference, build the
 * bytes, try the viewer, and fall back to the save dialog. The save chooser, the opener program
 * and its wait time are process-wide values held in function-local statics, so a setter affects
 * the calls that come after it. Database failures in the customer lookup and the fiscal draw are
 * logged and replaced by a fallback, whereas a failed save throws.
 */
#include "core/services/pdf_invoice_service.h"

#include <algorithm>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFileDialog>
#include <QProcess>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTemporaryFile>

#include <stdexcept>

#include "core/database/pos_database.h"
#include "core/database/fiscal_store.h"
#include "core/database/people_store.h"
#include "core/services/export_file.h"
#include "core/services/station_settings.h"
#include "core/services/kavri_locale_controller.h"
#include "utils/log.h"

namespace {

// Empty: the desktop's save dialog, in the user's documents folder.
PdfInvoiceService::SavePathChooser& savePathChooser()
{
    // Returned by reference so that setSavePathChooser and chooseSavePath work on the same object.
    static PdfInvoiceService::SavePathChooser chooser;
    return chooser;
}

QString chooseSavePath(QWidget* parent, const QString& title, const QString& proposedName)
{
    // An installed chooser replaces the dialog entirely. An empty result from either one means the
    // user cancelled.
    if (savePathChooser())
        return savePathChooser()(parent, title, proposedName);
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    QFileDialog dialog(parent, title, QDir(folder).filePath(proposedName), QStringLiteral("PDF (*.pdf)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

QString& documentOpener()
{
    static QString program = QStringLiteral("xdg-open");
    return program;
}

int& openerWait()
{
    static int milliseconds = 5000;
    return milliseconds;
}

// A hash that is the same in every process, for the reference built when no number can be drawn.
quint32 fnv1a(const QString& text)
{
    // Standard 32-bit FNV-1a: start from the offset basis, then xor each byte before multiplying
    // by the prime. The unsigned product wraps by definition, which the algorithm relies on.
    quint32 hash = 2166136261u;
    for (const char byte : text.toUtf8()) {
        // Where char is signed, a UTF-8 byte such as 0xC3 would extend to 0xFFFFFFC3 and disturb
        // the upper bits; the cast keeps the result the same on every platform.
        hash ^= quint8(byte);
        hash *= 16777619u;
    }
    return hash;
}

QString withPdfSuffix(const QString& name)
{
    // Case is ignored, so "a.PDF" stays as it is, while "a.txt" becomes "a.txt.pdf".
    return name.toLower().endsWith(QStringLiteral(".pdf")) ? name : name + QStringLiteral(".pdf");
}

} // namespace

QString enumName(PdfDocumentType type)
{
    switch (type) {
    case PdfDocumentType::facture:
        return QStringLiteral("PdfDocumentType.facture");
    case PdfDocumentType::devis:
        return QStringLiteral("PdfDocumentType.devis");
    case PdfDocumentType::bonLivraison:
        return QStringLiteral("PdfDocumentType.bonLivraison");
    }
    // Reached only by a value outside the enumerators. With no default case, a compiler can warn
    // when a new member is not handled above.
    return QStringLiteral("PdfDocumentType.facture");
}

QString pdfDocumentTypeLabel(PdfDocumentType type)
{
    switch (type) {
    case PdfDocumentType::facture:
        return QStringLiteral("Facture A4");
    case PdfDocumentType::devis:
        return QStringLiteral("Devis A4");
    case PdfDocumentType::bonLivraison:
        return QStringLiteral("Bon de Livraison A4");
    }
    return QStringLiteral("Facture A4");
}

bool PdfInvoiceService::isMonotonicFiscalRef(const QString& text)
{
    // Accepts "FAC-2025-000123", "POS-A1-2025-000123" and "AV-TK-2025-000007" in either case, but
    // not "FAC-2025-123", whose counter has fewer than six digits. The anchors reject a reference
    // with extra text around it.
    static const QRegularExpression pattern(QStringLiteral("^(?:AV-)?(?:TK|FAC|AV|POS)(?:-[A-Z0-9]+)?-\\d{4}-\\d{6,}$"),
                                            QRegularExpression::CaseInsensitiveOption);
    return pattern.match(text.trimmed()).hasMatch();
}

QString PdfInvoiceService::resolveLegalDocumentRef(const SaleOrder& order, PdfDocumentType type, PosDatabase& database,
                                                   const std::optional<QString>& legalRefOverride)
{
    // The sources are tried in order of precedence, and each one returns before the fiscal draw at
    // the end, so a number is requested only when nothing else applies. Blank values count as
    // absent.
    const QString override = legalRefOverride.value_or(QString()).trimmed();
    if (!override.isEmpty())
        return override;
    const QString erp = order.dolibarrInvoiceRef.value_or(QString()).trimmed();
    if (!erp.isEmpty())
        return erp;
    const QString local = order.localRef.trimmed();
    // Quotes and delivery notes leave here, so they never use up a fiscal number.
    if (type != PdfDocumentType::facture)
        return local.isEmpty() ? order.id : local;
    if (isMonotonicFiscalRef(local))
        return local;
    const QString prefix = order.isRefund() ? QStringLiteral("AV") : QStringLiteral("FAC");
    try {
        return database.fiscal().invoiceRefForSale(order.id, prefix);
    } catch (const std::exception& error) {
        kWarning("PdfInvoiceService") << "fiscal number not drawn, local reference used:" << error.what();
    }
    // The order's own year is used so that a document built later keeps it; today's year serves
    // only when the order has no valid date.
    const int year = order.createdAt.isValid() ? order.createdAt.date().year() : QDate::currentDate().year();
    // The remainder is 0 to 999998, so adding 1 gives 1 to 999999, which fits six digits and is
    // never zero. A result of 42 in 2025 prints as "FAC-2025-000042", and the same order id gives
    // the same number each time.
    const quint32 number = fnv1a(order.id) % 999999u + 1u;
    return prefix + u'-' + QString::number(year) + u'-' + QStringLiteral("%1").arg(number, 6, 10, QLatin1Char('0'));
}

// Replaces each character outside the ASCII letters, digits, '_', '-' and '.' with '_', so "FAC/12
// é" becomes "FAC_12__". A slash in a reference therefore cannot point to another folder.
QString PdfInvoiceService::_sanitizeFileName(const QString& name)
{
    QString out;
    out.reserve(name.size());
    for (const QChar c : name) {
        const bool safe = (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'_' || c == u'-' || c == u'.';
        out.append(safe ? c : QChar(u'_'));
    }
    return out.isEmpty() ? QStringLiteral("document_kavri.pdf") : out;
}

QString PdfInvoiceService::suggestedFileNameForSale(const SaleOrder& order, bool isDuplicate, const QString& legalRef, PdfDocumentType type)
{
    // Falls back from the given reference to the ERP one, the local one and finally the order id.
    // A duplicate of FAC-2025-000123 becomes "Facture_FAC-2025-000123_DUPLICATA.pdf".
    QString ref = legalRef.trimmed();
    if (ref.isEmpty()) {
        const QString erp = order.dolibarrInvoiceRef.value_or(QString()).trimmed();
        ref = !erp.isEmpty() ? erp : order.localRef.trimmed();
    }
    if (ref.isEmpty())
        ref = order.id;
    const QString prefix = type == PdfDocumentType::facture ? QStringLiteral("Facture")
                           : type == PdfDocumentType::devis ? QStringLiteral("Devis")
                                                            : QStringLiteral("Bon_Livraison");
    return _sanitizeFileName(prefix + u'_' + ref + (isDuplicate ? QStringLiteral("_DUPLICATA") : QString()) + QStringLiteral(".pdf"));
}

void PdfInvoiceService::setSavePathChooser(SavePathChooser chooser)
{
    savePathChooser() = std::move(chooser);
}

void PdfInvoiceService::setDocumentOpener(const QString& program)
{
    documentOpener() = program;
}

void PdfInvoiceService::setOpenerWait(int milliseconds)
{
    // Negative values are raised to 0 because QProcess takes -1 as waiting without limit, which
    // would block the calling thread.
    openerWait() = std::max(0, milliseconds);
}

std::optional<QString> PdfInvoiceService::savePdfToFile(QWidget* parent, const QByteArray& bytes, const QString& suggestedName)
{
    const QString proposed = withPdfSuffix(_sanitizeFileName(suggestedName));
    const QString chosen = chooseSavePath(parent, QStringLiteral("Enregistrer le document PDF"), proposed);
    if (chosen.trimmed().isEmpty())
        return std::nullopt;
    const QString path = withPdfSuffix(chosen);
    // Adding the suffix can lead to a different file from the one the dialog asked about:
    // "facture" becomes "facture.pdf", which may already exist. A refusal here ends like a
    // cancelled dialog.
    if (!ExportFile::confirmReplacing(parent, chosen, path))
        return std::nullopt;
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed or
    // short write leaves an earlier document intact.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw std::runtime_error((QStringLiteral("Impossible d'écrire le fichier ") + path + QStringLiteral(" : ") + file.errorString()).toStdString());
    return path;
}

std::optional<Customer> PdfInvoiceService::_resolveCustomerForOrder(const SaleOrder& order, const StationSettings& settings, PosDatabase& database)
{
    if (settings.isCustomerPassager(order.customerId, order.customerName))
        return std::nullopt;
    try {
        const QList<Customer> customers = database.people().getCustomers();
        // An id of 0 or less counts as unset. An id that matches no record does not end the
        // search: the name is tried next, and the first customer in the list with that name wins.
        if (order.customerId > 0)
            for (const Customer& c : customers)
                if (c.id == order.customerId)
                    return c;
        const QString name = order.customerName.trimmed().toLower();
        if (!name.isEmpty())
            for (const Customer& c : customers)
                if (c.name.trimmed().toLower() == name)
                    return c;
    } catch (const std::exception& error) {
        // The failure is logged and the sale is treated as having no customer record, so the
        // document can still be built.
        kWarning("PdfInvoiceService") << "customer lookup failed:" << error.what();
    }
    return std::nullopt;
}

bool PdfInvoiceService::_openInViewer(const QByteArray& bytes, const QString& fileName)
{
    // The viewer reads the file after this returns, so it stays in the user's own cache folder
    // (owner-only, a unique name), not in the shared temporary folder.
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/documents");
    bool opened = false;
    if (QDir().mkpath(folder)) {
        // The documents shown before, with their customers' names and figures, go once their
        // viewers have long had them.
        const QDateTime dayAgo = QDateTime::currentDateTime().addDays(-1);
        for (const QFileInfo& shown : QDir(folder).entryInfoList({ QStringLiteral("*.pdf") }, QDir::Files))
            if (shown.lastModified() < dayAgo)
                QFile::remove(shown.filePath());
        // The last four characters are dropped as ".pdf", so fileName must end with it:
        // "Facture_1.pdf" gives "Facture_1_XXXXXX.pdf", where Qt replaces the X run with a unique
        // part.
        QTemporaryFile file(folder + u'/' + fileName.chopped(4) + QStringLiteral("_XXXXXX.pdf"));
        // Otherwise the file would be deleted when this function returns, possibly before the
        // viewer has read it.
        file.setAutoRemove(false);
        if (file.open() && file.write(bytes) == bytes.size() && file.flush()) {
            file.close();
            // Outside a desktop the opener runs the viewer itself until it is closed: waited for
            // a moment only, then left running (and its file kept) while it shows the document.
            auto* viewer = new QProcess(qApp);
            // A viewer left running outlives this call, so the process object deletes itself once
            // it ends; until then qApp owns it.
            QObject::connect(viewer, &QProcess::finished, viewer, &QObject::deleteLater);
            viewer->start(documentOpener(), { file.fileName() });
            // This wait and the next both block the caller, for up to openerWait each, so 10 s in
            // total by default.
            if (!viewer->waitForStarted(openerWait())) {
                // A process that failed to start never emits finished, so the deleteLater
                // connection would not release it.
                delete viewer;
            } else if (viewer->waitForFinished(openerWait())) {
                // An opener that ends within the wait reports its own result: only a normal exit
                // with code 0 counts as opened.
                opened = viewer->exitStatus() == QProcess::NormalExit && viewer->exitCode() == 0;
            } else {
                opened = true;
            }
            // The caller will offer to save the document instead, so the cached copy has no
            // further use.
            if (!opened)
                QFile::remove(file.fileName());
        }
    }
    return opened;
}

std::optional<QString> PdfInvoiceService::previewAndPrintSalePdf(QWidget* context, const SaleOrder& order, const std::optional<Customer>& customer,
                                                                 PdfDocumentType type, bool isDuplicate, const StationSettings& settings,
                                                                 PosDatabase& database)
{
    // A customer supplied by the caller takes precedence, and the database is searched only when
    // there is none.
    const std::optional<Customer> record = customer ? customer : _resolveCustomerForOrder(order, settings, database);
    // Resolved once and handed to both the builder and the file name, so the printed reference and
    // the name agree.
    const QString reference = resolveLegalDocumentRef(order, type, database);
    const QByteArray bytes = buildSalePdfBytes(order, record, isDuplicate, reference, type, settings, database, KavriLocaleController::instance().isArabic());
    const QString fileName = suggestedFileNameForSale(order, isDuplicate, reference, type);

    // No path comes back when a viewer took the document, nor when the user cancels the save
    // below, so an empty result does not tell the two apart.
    if (_openInViewer(bytes, fileName))
        return std::nullopt;
    kWarning("PdfInvoiceService") << "no PDF viewer could open the document; offering to save it";
    return savePdfToFile(context, bytes, fileName);
}
