/*
 * Carries out the history's actions on one stored order: reception into stock, deletion, and
 * export as CSV or PDF. Reception and deletion ask first, write on the UI thread, then call
 * loadData() so that the list is read again instead of being patched in memory. Since questions
 * and file choosers run their own event loop, the code checks afterwards that the dialog is still
 * open before it touches the dialog's state or shows a notice.
 */
#include "views/management/purchase_order_dialog.h"

#include <exception>
#include <stdexcept>

#include <QApplication>
#include <QClipboard>

#include "config/app_theme.h"
#include "config/root_holders.h"
#include "core/database/audit_log_options.h"
#include "core/database/pos_database.h"
#include "core/database/purchasing_store.h"
#include "core/services/export_file.h"
#include "core/sync/dolibarr_sync_service.h"
#include "providers/catalog_provider.h"
#include "providers/settings_provider.h"
#include "views/management/purchase_order_confirm_dialog.h"
#include "views/widgets/cart_panel_support.h"

using namespace CartViews;

// The order is held by reference across the question's event loop and the writes, so the caller
// must pass one that stays alive that long.
void PurchaseOrderDialog::receiveOrder(const PurchaseOrder& order)
{
    if (_receiving || !PurchaseOrderRules::canReceive(order))
        return;
    const bool confirmed = PurchaseOrderConfirmDialog::confirm(
        {QStringLiteral("Réceptionner ") + order.po_ref + QStringLiteral(" en stock ?"), PurchaseOrderRules::receiveQuestion(order),
         QStringLiteral("Réceptionner"), QStringLiteral("inventory"), AppTheme::primaryGreenOf(this)},
        this);
    if (!confirmed || !isShownStill())
        return;
    // Raised only after the confirmation, so a cancelled question leaves no state to undo.
    _receiving = true;
    emit stateChanged();
    try {
        RootHolders* h = holders(this);
        if (!h)
            throw std::runtime_error("base de données indisponible sur ce poste.");
        const QString who = operatorName();
        // The inner handler rewords a refusal of the reception itself; the outer one then shows
        // the text as it is. The text passes through std::runtime_error as UTF-8 and is read back
        // as UTF-8, which keeps the accents.
        try {
            h->database().purchasing().markPurchaseOrderReceived(order.id, who);
        } catch (const std::exception& refused) {
            // The reception is one transaction: refused by the file, it left stock, journal and order as they were.
            throw std::runtime_error(PurchaseOrderRules::failureText(refused, PurchaseOrderRules::Write::reception).toStdString());
        }
        // Comes after the reception has been stored, and the call's result is discarded, so no
        // outcome of it is reported here.
        if (h->settings().isDolibarrEnabled())
            (void)h->erp().processSyncQueueAsync();
        AuditLogOptions audit;
        audit.userRole = operatorRole();
        audit.entityType = QStringLiteral("purchase_order");
        // The audit entry names the order by its readable reference, whereas the reception above
        // uses the internal id.
        audit.entityId = order.po_ref;
        audit.amount = order.total_ttc;
        h->database().recordAudit(QStringLiteral("po_receive"), PurchaseOrderRules::auditDetails(order), who, audit);
        if (h->hasCatalog())
            h->catalog().loadCatalog(true);
        playSuccess(this);
        const QString text = QStringLiteral("Bon de commande ") + order.po_ref + QStringLiteral(" réceptionné : stocks mis à jour !");
        // Waits for the reload so that the message appears over the updated list. Must be
        // connected before loadData().
        connect(this, &PurchaseOrderDialog::loadFinished, this, [this, text] { notify(text, int(NoticeTone::success)); },
                Qt::SingleShotConnection);
        loadData();
    } catch (const std::exception& error) {
        playError(this);
        if (isShownStill())
            notify(QStringLiteral("Erreur réception : ") + QString::fromUtf8(error.what()), int(NoticeTone::error));
    }
    // Shared by success and failure, so the flag cannot stay raised after an error. A closed
    // dialog is left alone.
    if (isShownStill()) {
        _receiving = false;
        emit stateChanged();
    }
    // Sent after success and failure, even when the dialog has closed meanwhile, but not after the
    // early returns above: a listener gets no signal for a cancelled question.
    emit receiveEnded();
}

void PurchaseOrderDialog::deleteDraftOrder(const PurchaseOrder& order)
{
    const bool confirmed = PurchaseOrderConfirmDialog::confirm({QStringLiteral("Supprimer le brouillon ") + order.po_ref + QStringLiteral(" ?"),
                                                                QStringLiteral("Cette suppression est définitive."), QStringLiteral("Supprimer"),
                                                                QStringLiteral("delete"), AppTheme::accentRedOf(this)},
                                                               this);
    if (!confirmed || !isShownStill())
        return;
    RootHolders* h = holders(this);
    // A failed deletion is said, never silent: the draft stays listed.
    try {
        if (!h)
            throw std::runtime_error("base de données indisponible sur ce poste.");
        h->database().purchasing().deletePurchaseOrder(order.id);
    } catch (const std::exception& error) {
        notify(QStringLiteral("Suppression impossible : ") + PurchaseOrderRules::failureText(error, PurchaseOrderRules::Write::deletion),
               int(NoticeTone::error));
        return;
    }
    // Reached only after a successful deletion; the row disappears when the new list arrives,
    // without a separate message.
    loadData();
}

void PurchaseOrderDialog::exportCsv(const PurchaseOrder& order)
{
    // Built before the try block so that the handler can still put the same text on the clipboard.
    const QString csv = PurchaseOrderRules::csvForOrder(order);
    try {
        const QString proposed = ExportFile::cleanSuggestedName(order.po_ref, QStringLiteral("bon_commande"), QStringLiteral(".csv"));
        const QString path = ExportFile::askSavePath(this, QStringLiteral("Exporter Bon de Commande CSV"), proposed, QStringLiteral("csv"));
        // An empty path counts as a cancelled choice: no file, no clipboard copy and no notice.
        if (path.trimmed().isEmpty())
            return;
        ExportFile::writeAtomically(path, csv.toUtf8());
        if (isShownStill())
            notify(QStringLiteral("CSV exporté : ") + path, int(NoticeTone::success));
    } catch (const std::exception& error) {
        qWarning() << "[PurchaseOrderDialog] export CSV impossible :" << error.what();
        // Any failure in choosing or writing the file ends here, so the user still gets the data.
        // The copy is made even if the dialog has closed; only the notice depends on it.
        QApplication::clipboard()->setText(csv);
        if (isShownStill())
            notify(QStringLiteral("CSV de ") + order.po_ref + QStringLiteral(" copié dans le presse-papiers !"), int(NoticeTone::info));
    }
}

void PurchaseOrderDialog::exportPdf(const PurchaseOrder& order)
{
    // Calling an empty std::function would throw, so without a callback this does nothing.
    if (_onExportPdf)
        _onExportPdf(order);
}
