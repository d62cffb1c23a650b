/*
 * Runs the data tab's work with the ERP: fetching warehouses and bank accounts, testing the link,
 * and a full synchronisation. Each action reads the trimmed address and key from the draft, checks
 * them, raises a running flag in the draft and redraws the tab, then waits for its result without
 * blocking the window. A successful test goes on to fetch the lists. Results reach the draft only
 * while the window exists and is visible, and the flag is lowered before the redraw that shows the
 * outcome.
 */
#include "views/settings/settings_data_erp_actions.h"

#include <algorithm>
#include <memory>

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>

#include "config/root_holders.h"
#include "core/sync/dolibarr_sync_service.h"
#include "providers/catalog_provider.h"
#include "views/settings/settings_backups_async.h"
#include "views/settings/settings_dialog.h"
#include "views/widgets/cart_panel_support.h"

using namespace CartViews;

namespace {

struct ErpLists {
    QList<DolibarrWarehouse> warehouses;
    QList<DolibarrBankAccount> accounts;
};

// Both tests are needed: the pointer turns null once the window is deleted, but a closed window
// can still exist as an object and is then merely not visible.
bool shown(const QPointer<QuillonSettingsDialog>& dialog)
{
    return dialog && dialog->isVisible();
}

// Keeps an id that the list still has, and also 0 or below, which means nothing was chosen. An id
// that is gone is replaced by the first record `prefer` accepts, else the first record, else 0.
// With bank account 4, cash account 7 and an old id 9, the cash choice becomes 7 and the card
// choice 4.
template <typename Record, typename Keep>
qint64 keptOrFallback(const std::vector<Record>& list, qint64 id, Keep prefer)
{
    if (id <= 0 || std::any_of(list.begin(), list.end(), [id](const Record& r) { return r.id == id; }))
        return id;
    const auto preferred = std::find_if(list.begin(), list.end(), prefer);
    if (preferred != list.end())
        return preferred->id;
    return list.empty() ? 0 : list.front().id;
}

void applyLists(SettingsDataDraft& d, const ErpLists& lists)
{
    d.availableWarehouses.assign(lists.warehouses.begin(), lists.warehouses.end());
    d.availableBankAccounts.assign(lists.accounts.begin(), lists.accounts.end());
    // Makes replacesCachedLists() true, so that saving hands these lists to the store.
    d._erpListsFetched = true;
    // Accepts any record, so a warehouse that is gone gives way to the first in the list.
    d.dolibarrWarehouseId = keptOrFallback(d.availableWarehouses, d.dolibarrWarehouseId, [](const DolibarrWarehouse&) { return true; });
    d.dolibarrCashAccountId = keptOrFallback(d.availableBankAccounts, d.dolibarrCashAccountId,
                                             [](const DolibarrBankAccount& a) { return a.isCashAccount(); });
    d.dolibarrCardAccountId = keptOrFallback(d.availableBankAccounts, d.dolibarrCardAccountId,
                                             [](const DolibarrBankAccount& a) { return !a.isCashAccount(); });
}

} // namespace

namespace SettingsDataErp {

void redrawLater(QuillonSettingsDialog& dialog)
{
    QPointer<QuillonSettingsDialog> self(&dialog);
    // The zero delay puts the redraw off to the next turn of the event loop, so a button is not
    // replaced while its own click is still being handled. The operator may have changed tab by
    // then, hence the test on the selected one.
    QTimer::singleShot(0, &dialog, [self] {
        if (self && self->selectedTab() == QuillonSettingsDialog::kDataTab)
            self->redrawTab();
    });
}

void fetchStores(QuillonSettingsDialog& dialog, bool silentValidation)
{
    SettingsDataDraft& d = dialog.draft().data;
    const QString url = d.dolibarrUrl.trimmed();
    const QString key = d.dolibarrApiKey.trimmed();
    // With no link there is nothing to ask: the lists and the choices made from them are emptied
    // at once, and marking them as fetched lets the emptied lists replace the cached ones on
    // saving.
    if (url.isEmpty() || key.isEmpty()) {
        d.availableWarehouses.clear();
        d.availableBankAccounts.clear();
        d.dolibarrWarehouseId = d.dolibarrCashAccountId = d.dolibarrCardAccountId = 0;
        d._listsLoading = false;
        d._erpListsFetched = true;
        redrawLater(dialog);
        return;
    }
    if (const auto refused = DolibarrSyncService::validateDolibarrUrl(url, d.allowLanHttp)) {
        // `silentValidation` mutes only this refusal. testConnection() passes true, having put its
        // own result in the status text.
        if (!silentValidation) {
            playError(&dialog);
            dialog.showMessage(*refused, true);
        }
        return;
    }
    // Looked up before the flag is raised, since a return after that point would leave the tab
    // showing a fetch that never ends.
    RootHolders* holders = RootHolders::of(&dialog);
    if (!holders)
        return;
    DolibarrSyncService* erp = &holders->erp();
    d._listsLoading = true;
    redrawLater(dialog);
    // The callback holds this guarded pointer and not `d`, which lives inside the window's draft
    // and goes with it.
    QPointer<QuillonSettingsDialog> self(&dialog);
    // Watched by the window: lists that come after it has closed are dropped.
    const auto fetch = [erp, url, key] { return ErpLists { erp->fetchWarehousesFrom(url, key), erp->fetchBankAccounts(url, key) }; };
    SettingsBackupsAsync::runAsync<ErpLists>(&dialog, fetch, [self](const QFuture<ErpLists>& done) {
        if (!shown(self))
            return;
        // result() throws again whatever the fetch threw, before applyLists() is entered, so a
        // failure never leaves one list replaced and the other not.
        try {
            applyLists(self->draft().data, done.result());
        } catch (...) {
            // The lists stay as they were; the operator may fetch them again.
        }
        // Outside the try block, so the flag is lowered after a failure as well.
        self->draft().data._listsLoading = false;
        redrawLater(*self);
    });
}

void testConnection(QuillonSettingsDialog& dialog)
{
    SettingsDataDraft& d = dialog.draft().data;
    const QString url = d.dolibarrUrl.trimmed();
    const QString key = d.dolibarrApiKey.trimmed();
    std::optional<QString> refused;
    if (url.isEmpty() || key.isEmpty())
        refused = QStringLiteral("Veuillez renseigner l'URL de l'API REST et la clé API Dolibarr.");
    else
        refused = DolibarrSyncService::validateDolibarrUrl(url, d.allowLanHttp);
    RootHolders* holders = RootHolders::of(&dialog);
    // A refusal is shown in the tab's status text, unlike in syncNow(), which uses a message of
    // the window.
    if (refused || !holders) {
        playError(&dialog);
        d._testRunning = false;
        d._statusText = refused.value_or(QString());
        redrawLater(dialog);
        return;
    }
    d._testRunning = true;
    d._statusText = QStringLiteral("Connexion à Kavri ERP en cours...");
    redrawLater(dialog);
    const DolibarrSyncService* erp = &holders->erp();
    const bool allowLan = d.allowLanHttp;
    QPointer<QuillonSettingsDialog> self(&dialog);
    SettingsBackupsAsync::runAsync<bool>(&dialog, [erp, url, key, allowLan] { return erp->testConnectionParams(url, key, allowLan); },
                                         [self](const QFuture<bool>& done) {
        if (!shown(self))
            return;
        bool reachable = false;
        // An exception from the test counts as an unreachable ERP, not as an error of its own.
        try {
            reachable = done.result();
        } catch (...) {
            reachable = false;
        }
        SettingsDataDraft& data = self->draft().data;
        reachable ? playSuccess(self) : playError(self);
        data._testRunning = false;
        data._statusText = reachable ? QStringLiteral("Connexion réussie ! Kavri ERP est joignable.")
                                     : QStringLiteral("Échec de la connexion. Vérifiez l'URL, la clé API et la connectivité réseau.");
        redrawLater(*self);
        // fetchStores() reads the draft again, so it works with the address and key as they stand
        // at this moment.
        if (reachable)
            fetchStores(*self, true);
    });
}

void syncNow(QuillonSettingsDialog& dialog)
{
    SettingsDataDraft& d = dialog.draft().data;
    const QString url = d.dolibarrUrl.trimmed();
    const QString key = d.dolibarrApiKey.trimmed();
    if (url.isEmpty() || key.isEmpty()) {
        playError(&dialog);
        dialog.showMessage(QStringLiteral("Veuillez renseigner l'URL et la clé API Kavri ERP avant de synchroniser."), true, 4000);
        return;
    }
    if (const auto refused = DolibarrSyncService::validateDolibarrUrl(url, d.allowLanHttp)) {
        playError(&dialog);
        dialog.showMessage(*refused, true);
        return;
    }
    RootHolders* holders = RootHolders::of(&dialog);
    if (!holders)
        return;
    d._syncRunning = true;
    redrawLater(dialog);
    DolibarrSyncService* erp = &holders->erp();
    // Shared because the listener and finish() both outlive this function. Each status that is not
    // blank overwrites the last, so after "A", "" and "B " a failure is explained with "B".
    auto last = std::make_shared<QString>();
    // The handle is shared so that finish() can disconnect this one listener; otherwise each
    // synchronisation would leave another behind.
    auto listening = std::make_shared<QMetaObject::Connection>(
        QObject::connect(erp, &DolibarrSyncService::statusStream, holders, [last](const SyncStatusEvent& event) {
            if (!event.message.trimmed().isEmpty())
                *last = event.message.trimmed();
        }));
    QPointer<QuillonSettingsDialog> self(&dialog);
    QPointer<RootHolders> root(holders);
    const auto finish = [self, root, last, listening](bool ok) {
        QObject::disconnect(*listening);
        // Done before the window is tested and after a failure too; the guarded pointer and
        // isDisposed() cover holders that are gone or shutting down.
        if (root && !root->isDisposed())
            root->catalog().loadCatalog();
        if (!shown(self))
            return;
        self->draft().data._syncRunning = false;
        redrawLater(*self);
        if (ok) {
            playSuccess(self);
            self->showMessage(QStringLiteral("Synchronisation complète avec Kavri ERP terminée !"), false, 4000);
        } else {
            playError(self);
            self->showMessage(QStringLiteral("Échec de la synchronisation : ")
                                  + (last->isEmpty() ? QStringLiteral("Vérifiez l'URL, la clé API et la connectivité réseau.") : *last),
                              true);
        }
    };
    // On the application: the catalogue reloads even when the window has closed, and the
    // listener is let go even when the holders have gone.
    erp->syncAllWith(url, key, d.allowLanHttp).then(qApp, finish).onFailed(qApp, [finish] { finish(false); });
}

} // namespace SettingsDataErp
