/*
 * Runs the dialogs and writes behind the sales documents list. runRowAction turns a row and an
 * action number into a call with that row's sale, and newReturn starts from no sale at all.
 * Dialogs run nested event loops in which the tab may be destroyed or hidden, so methods that go
 * on afterwards check a QPointer before they touch a member. Returns and deletion ask for a
 * supervisor permission first, and the window's data is reloaded after them. The deletion itself
 * runs on a worker thread, and its outcome is handled back on the UI thread.
 */
#include "views/management/sales_documents_tab.h"

#include <QDebug>
#include <QFutureWatcher>
#include <QPointer>
#include <QtConcurrent>

#include "config/app_theme.h"
#include "core/database/pos_database.h"
#include "core/database/sales_store.h"
#include "core/services/pdf_invoice_service.h"
#include "providers/settings_provider.h"
#include "views/auth/supervisor_auth_dialog.h"
#include "views/management/management_context.h"
#include "views/management/sales_documents_delete_dialog.h"
#include "views/management/sales_documents_model.h"
#include "views/sales_screen/sales_screen_openers.h"
#include "views/widgets/cart_panel_support.h"
#include "views/widgets/payment/receipt_email_dialog.h"
#include "views/widgets/payment/receipt_preview_dialog.h"

// What a document row's capsules and the toolbar's return button do.

void SalesDocumentsTab::runRowAction(int row, int action)
{
    // A reload may have shortened the list since the button was painted. With 5 rows, 0 to 4 pass,
    // while -1 and 5 are ignored without a sound.
    if (row < 0 || row >= _model->rowCount())
        return;
    // Held by value, because the actions take a reference and keep using it after dialogs during
    // which the model can be refilled.
    const SaleOrder sale = _model->sale(row);
    CartViews::playClick(this);
    switch (SalesDocumentsModel::Action(action)) {
    case SalesDocumentsModel::Action::invoicePdf:
        printInvoice(sale);
        break;
    case SalesDocumentsModel::Action::duplicate:
        showDuplicate(sale);
        break;
    case SalesDocumentsModel::Action::email:
        sendReceiptEmail(sale);
        break;
    case SalesDocumentsModel::Action::createReturn:
        createReturn(sale);
        break;
    case SalesDocumentsModel::Action::deleteSale:
        confirmDeleteSale(sale);
        break;
    }
}

QWidget* SalesDocumentsTab::dialogParent()
{
    // The tab itself serves as parent only when the context has no window.
    return _context.window() ? _context.window() : static_cast<QWidget*>(this);
}

void SalesDocumentsTab::showMessage(const QString& text, bool success)
{
    CartViews::showNotice(this, text, success ? CartViews::NoticeTone::success : CartViews::NoticeTone::error, 3000);
}

void SalesDocumentsTab::printInvoice(const SaleOrder& sale)
{
    SettingsProvider* s = CartViews::settings(this);
    if (!s) {
        CartViews::showNotice(this, unavailableNotice(), CartViews::NoticeTone::warning);
        return;
    }
    // Becomes null if the tab is destroyed while the preview is open, in which case neither
    // message below is shown.
    QPointer<SalesDocumentsTab> self(this);
    PosDatabase& db = database();
    try {
        // Inside the try as well, so a failed customer lookup is reported like a failed PDF
        // instead of escaping into the event loop.
        const std::optional<Customer> customer = PdfInvoiceService::_resolveCustomerForOrder(sale, *s, db);
        const std::optional<QString> path =
            PdfInvoiceService::previewAndPrintSalePdf(dialogParent(), sale, customer, PdfDocumentType::facture, false, *s, db);
        // No path means there is no saved document to announce, so nothing is said.
        if (self && path)
            showMessage(QStringLiteral("Document PDF enregistré : ") + *path, true);
    } catch (const std::exception& error) {
        if (self)
            showMessage(QStringLiteral("Erreur génération PDF A4 : ") + QString::fromUtf8(error.what()), false);
    }
}

void SalesDocumentsTab::showDuplicate(const SaleOrder& sale)
{
    ReceiptPreviewDialog dialog(sale, true, dialogParent());
    dialog.exec();
}

void SalesDocumentsTab::sendReceiptEmail(const SaleOrder& sale)
{
    SettingsProvider* s = CartViews::settings(this);
    if (!s) {
        CartViews::showNotice(this, unavailableNotice(), CartViews::NoticeTone::warning);
        return;
    }
    // The address on file for the sale's customer, as the window loaded it.
    QString address;
    // The first customer with the sale's id wins. Without a match, or without an e-mail on file,
    // the dialog opens with an empty address.
    for (const Customer& c : _context.data().customers) {
        if (c.id == sale.customerId) {
            address = c.email.value_or(QString()).trimmed();
            break;
        }
    }
    QPointer<SalesDocumentsTab> self(this);
    ReceiptEmailDialog dialog(sale, address, *s, dialogParent());
    dialog.setObjectName(QStringLiteral("salesDocumentsEmailDialog"));
    dialog.useSalesDocumentsTexts();
    dialog.exec();
    if (!self)
        return;
    // A dialog that ends without a send result leaves no notice; otherwise the result supplies
    // both the text and the tone.
    if (const std::optional<EmailSendResult> result = dialog.result())
        showMessage(result->message, result->success);
}

void SalesDocumentsTab::createReturn(const SaleOrder& sale)
{
    // Checked before the permission, so that a supervisor is not called for a screen this station
    // cannot open.
    const auto& open = SalesScreenOpeners::current().refund;
    if (!open) {
        CartViews::showNotice(this, unavailableNotice(), CartViews::NoticeTone::warning);
        return;
    }
    QPointer<SalesDocumentsTab> self(this);
    if (!SupervisorAuthDialog::ensurePermission(dialogParent(), QStringLiteral("Retour / Avoir Client"),
                                                QStringLiteral("Autorisation requise pour créer un retour sur ") + sale.localRef + QStringLiteral("."),
                                                QStringLiteral("refundOrder")))
        return;
    // The permission dialog ran its own event loop. The return must not open over a tab that was
    // destroyed or left in the meantime, and self is tested first because isVisible() needs a
    // living tab.
    if (!self || !isVisible())
        return;
    open(dialogParent(), sale, std::nullopt);
    // The opener's result is not read, so the reload is asked whether or not a return was made.
    if (self)
        _context.loadData(false);
}

// Follows the same path as createReturn, under the same "refundOrder" permission, but hands the
// opener no sale.
void SalesDocumentsTab::newReturn()
{
    CartViews::playClick(this);
    const auto& open = SalesScreenOpeners::current().refund;
    if (!open) {
        CartViews::showNotice(this, unavailableNotice(), CartViews::NoticeTone::warning);
        return;
    }
    QPointer<SalesDocumentsTab> self(this);
    if (!SupervisorAuthDialog::ensurePermission(dialogParent(), QStringLiteral("Nouveau Retour / Avoir"),
                                                QStringLiteral("Autorisation requise pour effectuer un retour ou remboursement client."),
                                                QStringLiteral("refundOrder")))
        return;
    if (!self || !isVisible())
        return;
    open(dialogParent(), std::nullopt, std::nullopt);
    if (self)
        _context.loadData(false);
}

void SalesDocumentsTab::confirmDeleteSale(const SaleOrder& sale)
{
    QPointer<SalesDocumentsTab> self(this);
    if (!SupervisorAuthDialog::ensurePermission(dialogParent(), QStringLiteral("Supprimer / Annuler une Vente"),
                                                QStringLiteral("Autorisation requise pour supprimer le document ") + sale.localRef + QStringLiteral("."),
                                                QStringLiteral("voidOrder")))
        return;
    if (!self || !isVisible())
        return;
    // Three answers are possible: no value abandons the deletion, true puts the goods back in
    // stock, and false deletes without restocking. Test the optional first, since false is a valid
    // choice and not a refusal.
    const std::optional<bool> restock = SalesDocumentsDeleteDialog::ask(dialogParent(), sale);
    if (!self || !restock)
        return;

    // Separates a call that failed from one that changed nothing: ok=false carries the error text,
    // while ok=true with deleted=false means the store ran but reversed no sale.
    struct Outcome {
        bool ok = false;
        bool deleted = false;
        QString error;
    };
    // The worker uses this pointer after the method has returned, so the database has to outlive
    // the running task.
    PosDatabase* db = &database();
    // Copies for the worker and the answer, because the sale reference may be gone by the time
    // either runs.
    const QString id = sale.id;
    const QString reference = sale.localRef;
    const bool putBack = *restock;
    // Has no parent, so closing the tab does not destroy it while the task runs; it deletes itself
    // once finished.
    auto* watcher = new QFutureWatcher<Outcome>();
    std::shared_ptr<bool> alive = _alive;
    // Connected before setFuture, so that even a very quick task cannot finish unheard. With the
    // watcher as context object, the lambda runs on the thread that created it, the UI thread.
    QObject::connect(watcher, &QFutureWatcher<Outcome>::finished, watcher, [watcher, self, alive, reference] {
        watcher->deleteLater();
        if (!*alive || !self)
            return;
        const Outcome outcome = watcher->result();
        if (!outcome.ok) {
            // The list stays as it was; the refusal (a ticket with a standing credit note) or
            // the failure is told, never taken for done.
            qWarning().noquote() << QStringLiteral("[ManagementDialog] deleteSale failed: ") + outcome.error;
            self->showMessage(outcome.error, false);
            emit self->deletionFinished(false);
            return;
        }
        // Reloads even when nothing was deleted, since the list was then showing an outdated sale.
        self->_context.loadData(true);
        // Nothing reversed: another station cancelled it meanwhile, or it is gone.
        if (outcome.deleted)
            self->showMessage(QStringLiteral("Vente ") + reference + QStringLiteral(" supprimée avec succès."), true);
        else
            self->showMessage(QStringLiteral("Vente ") + reference + QStringLiteral(" déjà annulée ou introuvable : rien n'a été modifié."), false);
        emit self->deletionFinished(outcome.deleted);
    });
    // Exceptions are turned into an Outcome on the worker, which gives the UI thread a text to
    // show. The lambda captures no widget, only the pointer and copied values.
    watcher->setFuture(QtConcurrent::run([db, id, putBack]() -> Outcome {
        Outcome outcome;
        try {
            outcome.deleted = db->sales().deleteSale(id, putBack);
            outcome.ok = true;
        } catch (const std::exception& error) {
            outcome.error = QString::fromUtf8(error.what());
        }
        return outcome;
    }));
}
