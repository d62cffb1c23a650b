// The returns tab's actions: a new refund, the supplier follow-up, the reintegration into stock
// and the RMA voucher.

#include "views/management/returns_tab.h"

#include <stdexcept>

#include <QDateTime>
#include <QFutureWatcher>
#include <QPointer>

#include "config/root_holders.h"
#include "core/database/pos_database.h"
#include "core/database/purchasing_store.h"
#include "core/hardware/printer_service.h"
#include "providers/settings_provider.h"
#include "providers/shift_provider.h"
#include "views/management/management_context.h"
#include "views/management/returns_tab_follow_up_dialog.h"
#include "views/management/returns_tab_reintegrate_dialog.h"
#include "views/sales_screen/sales_screen_openers.h"
#include "views/widgets/cart_panel_support.h"
#include "utils/log.h"

using namespace CartViews;

namespace {

// Throws instead of returning null, so the actions call it inside their try blocks and a station
// without holders reports through the same error notice as a failed write.
PosDatabase& databaseOf(const QWidget* context)
{
    RootHolders* h = holders(context);
    if (!h)
        throw std::runtime_error("base de données indisponible sur ce poste.");
    return h->database();
}

} // namespace

void ReturnsTab::noticeAfterReload(const QString& text)
{
    // The message follows the reload, so that the row it speaks of already shows the change.
    QPointer<ReturnsTab> self(this);
    // The lambda has to know its own connection, which exists only once connect() has returned.
    // The shared pointer is captured first and filled afterwards.
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = connect(&_context, &ManagementContext::loadFinished, this, [self, connection, text] {
        // Disconnecting first makes the notice fire once: later reloads emit loadFinished too and
        // would otherwise repeat it.
        QObject::disconnect(*connection);
        if (self)
            showNotice(self->dialogParent(), text, NoticeTone::success, 4000);
    });
    // The load starts only after the connection is in place, so even a load that finished at once
    // would still bring the notice.
    _context.loadData(false);
}

void ReturnsTab::scanReturnTicket()
{
    playClick(this);
    const auto& open = SalesScreenOpeners::current().refund;
    if (!open) {
        showNotice(dialogParent(), QStringLiteral("Écran non disponible sur ce poste."), NoticeTone::warning);
        return;
    }
    QPointer<ReturnsTab> self(this);
    if (!ask(dialogParent(), QStringLiteral("Scanner / Retour Ticket"), QStringLiteral("Autorisation requise pour effectuer un retour ou remboursement client."),
             QStringLiteral("refundOrder")))
        return;
    // The tab can be destroyed or hidden while the authorisation is being asked, so both are
    // checked before the refund screen opens over it.
    if (!self || !isVisible())
        return;
    // A posted refund writes its stock back and announces it; a dialog closed without posting
    // announces nothing, and then nothing is reloaded.
    bool posted = false;
    // Stays an empty connection when there are no holders. Disconnecting it is then harmless,
    // posted remains false and no reload follows.
    QMetaObject::Connection watch;
    if (RootHolders* h = holders(this))
        watch = connect(&h->database(), &PosDatabase::onStockUpdated, this, [&posted] { posted = true; });
    open(dialogParent(), std::nullopt, std::nullopt);
    if (!self)
        return;
    // The lambda writes to the local variable posted, so the connection must end before this
    // function does. If the tab was destroyed meanwhile, Qt has already dropped the connection,
    // because the tab is its context object.
    disconnect(watch);
    if (posted)
        _context.loadData(false);
}

// Asks for the follow-up, stores it, then reloads. The return is read again after the dialog
// closes, so the caller must pass an object that stays alive throughout, even if the lists are
// reloaded meanwhile.
void ReturnsTab::showUpdateSupplierStatusDialog(const ProductReturn& productReturn)
{
    QPointer<ReturnsTab> self(this);
    const SettingsProvider* s = settings(this);
    const QString symbol = s ? s->currencySymbol() : QStringLiteral("DH");
    const std::optional<ReturnsTabFollowUpDialog::Answer> answer = ReturnsTabFollowUpDialog::ask(productReturn, symbol, dialogParent());
    if (!self || !answer)
        return;
    try {
        databaseOf(this).purchasing().updateSupplierReturnStatus(productReturn.id, answer->status, QDateTime::currentDateTime(), answer->amount,
                                                                 answer->reference, answer->notes);
    } catch (const std::exception& error) {
        // A failed save ends here without a reload: nothing is announced as done and the table
        // keeps the rows it had.
        kWarning("ManagementDialog") << "return follow-up not saved:" << error.what();
        showNotice(dialogParent(), QStringLiteral("Enregistrement impossible : ") + QString::fromUtf8(error.what()), NoticeTone::error, 4000);
        return;
    }
    noticeAfterReload(QStringLiteral("Suivi fournisseur mis à jour avec succès."));
}

// Three steps must succeed in order: the authorisation, the confirmation and the write. The store
// has the last word, since it answers false for a return that is already back in stock.
void ReturnsTab::showReintegrateStockDialog(const ProductReturn& productReturn)
{
    QPointer<ReturnsTab> self(this);
    if (!ask(dialogParent(), QStringLiteral("Réintégrer en Stock"), QStringLiteral("Autorisation requise pour réintégrer un retour SAV dans le stock vendable."),
             QStringLiteral("stockAudit")))
        return;
    if (!self || !isVisible())
        return;
    // The name handed to the store is the cashier of the active shift. This general title stands
    // in when there are no holders, no shift provider or no open shift.
    QString name = QStringLiteral("Responsable");
    if (RootHolders* h = holders(this); h && h->hasShift())
        if (const std::optional<Shift> active = h->shift().activeShift())
            name = active->cashier_name;
    if (!ReturnsTabReintegrateDialog::confirm(productReturn, dialogParent()) || !self)
        return;
    bool reintegrated = false;
    try {
        reintegrated = databaseOf(this).purchasing().reintegrateReturnToStock(name, productReturn.id);
    } catch (const std::exception& error) {
        kWarning("ManagementDialog") << "return not put back into stock:" << error.what();
        showNotice(dialogParent(), QStringLiteral("Réintégration impossible : ") + QString::fromUtf8(error.what()), NoticeTone::error, 4000);
        return;
    }
    if (!reintegrated) {
        // Another station did it meanwhile: the stock went up once, and only once.
        showNotice(dialogParent(), QStringLiteral("Ce retour est déjà réintégré en stock."), NoticeTone::warning, 4000);
        // The row on screen is out of date in this case, so the lists are reloaded although this
        // station wrote nothing.
        _context.loadData(false);
        return;
    }
    noticeAfterReload(ReturnsTabModel::wholeQuantityText(productReturn.quantity) + QStringLiteral("× ") + productReturn.product_label
                      + QStringLiteral(" réintégré(s) en stock avec succès."));
}

void ReturnsTab::printRmaVoucher(const ProductReturn& productReturn)
{
    QPointer<ReturnsTab> self(this);
    // Each call has its own watcher, so two vouchers printed in a row report separately. The tab
    // owns it: if the tab goes first, the watcher goes too and no notice appears, but the print
    // job is not cancelled.
    auto* watcher = new QFutureWatcher<PrinterResult>(this);
    connect(watcher, &QFutureWatcher<PrinterResult>::finished, this, [self, watcher] {
        watcher->deleteLater();
        if (!self)
            return;
        const PrinterResult result = watcher->result();
        if (result.success)
            showNotice(self->dialogParent(), QStringLiteral("Bon de retour RMA imprimé."), NoticeTone::success, 4000);
        else
            showNotice(self->dialogParent(), QStringLiteral("Erreur impression : ") + result.errorMessage.value_or(QStringLiteral("imprimante injoignable.")),
                       NoticeTone::error, 4000);
    });
    // The future is set after the connection, because a job that is already finished could
    // otherwise signal before anyone listens.
    watcher->setFuture(PrinterService::instance().printSupplierRmaVoucher(productReturn));
}
