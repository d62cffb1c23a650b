/*
 * Carries out the warehouse dialog's operations on the local table, the settings and the ERP.
 * Loading, creating and pulling do their slow part on a worker through runThenOnUi and come back
 * to the UI thread, while editing, deleting and choosing the active warehouse call their services
 * directly from the UI thread. A successful create, edit or delete goes on to loadThen, which
 * rereads the local table, copies it to the settings and then runs the caller's follow-up.
 * Follow-ups can outlive the dialog, so they hold it and the RootHolders through QPointer and
 * carry their own copy of the opener's callback.
 */
#include "views/management/warehouse_management_dialog.h"

#include <exception>
#include <vector>

#include <QCheckBox>
#include <QFutureWatcher>
#include <QLineEdit>
#include <QPointer>
#include <QtConcurrent>

#include "config/root_holders.h"
#include "core/database/pos_database.h"
#include "core/database/stock_store.h"
#include "core/sync/dolibarr_sync_service.h"
#include "providers/catalog_provider.h"
#include "providers/settings_provider.h"
#include "views/management/customers_tab_delete_dialog.h"
#include "views/management/warehouse_management_edit_dialog.h"
#include "views/widgets/cart_panel_support.h"

using namespace CartViews;

namespace {

QString quotedName(const QString& name)
{
    return QLatin1Char('"') + name + QLatin1Char('"');
}

// The dialog keeps its list as a QList while the settings store takes a std::vector, hence this
// copy.
std::vector<DolibarrWarehouse> asVector(const QList<DolibarrWarehouse>& list)
{
    return std::vector<DolibarrWarehouse>(list.cbegin(), list.cend());
}

// Runs `work` on a worker, then `finished` with its result on the UI thread, even once the
// dialog is gone (its callbacks still run then); `failed` gets the error text instead.
template <typename T>
void runThenOnUi(std::function<T()> work, std::function<void(const T&)> finished, std::function<void(const QString&)> failed)
{
    // The watcher has no parent, so destroying the dialog does not cancel the delivery; it frees
    // itself once finished.
    auto* watcher = new QFutureWatcher<T>();
    // Connected before setFuture so that a very short job cannot finish unnoticed. The watcher is
    // also the context object, which makes the lambda run on the thread that created it, the UI
    // thread.
    QObject::connect(watcher, &QFutureWatcherBase::finished, watcher, [watcher, finished, failed] {
        // Deletion waits for the event loop, so the watcher can still be read below.
        watcher->deleteLater();
        try {
            // result() rethrows here what the worker threw, which is how a worker's failure
            // reaches `failed`. An exception thrown by `finished` itself takes the same way out.
            const T result = watcher->result();
            finished(result);
        } catch (const std::exception& error) {
            failed(QString::fromUtf8(error.what()));
        }
    });
    watcher->setFuture(QtConcurrent::run(std::move(work)));
}

// The follow-up of an edit or a deletion, run also once the dialog has closed or gone: the
// catalogue's list and the opener must learn of the change either way.
void reloadCatalogAndTell(const QPointer<RootHolders>& root, const std::function<void()>& callback)
{
    if (root && root->hasCatalog())
        root->catalog().loadWarehouses();
    if (callback)
        callback();
}

} // namespace

// For use while the dialog is alive. The follow-ups that may outlive it call a copy of the
// callback taken beforehand instead.
void WarehouseManagementDialog::changed()
{
    if (_onWarehousesChanged)
        _onWarehousesChanged();
}

void WarehouseManagementDialog::loadWarehouses()
{
    // The empty function is skipped by the `if (then)` tests, so this is a plain reload.
    loadThen({});
}

void WarehouseManagementDialog::loadThen(std::function<void()> then)
{
    RootHolders* h = holders(this);
    if (!h) {
        _loading = false;
        redraw();
        return;
    }
    _loading = true;
    redraw();
    PosDatabase* db = &h->database();
    SettingsProvider* s = &h->settings();
    // The settings are read here, on the UI thread, and the worker gets copies; it touches neither
    // the settings store nor the dialog.
    const std::vector<DolibarrWarehouse> cachedList = s->availableWarehouses();
    const QList<DolibarrWarehouse> cached(cachedList.cbegin(), cachedList.cend());
    const qint64 active = s->warehouseId();
    const QString stationName = s->selectedWarehouseName().trimmed();
    QPointer<WarehouseManagementDialog> self(this);
    const QPointer<RootHolders> root(h);
    const auto apply = [self, root, then](const QList<DolibarrWarehouse>& list) {
        // The settings receive the list even when the dialog is gone; only the members below
        // depend on it.
        if (root)
            root->settings().setAvailableWarehouses(asVector(list), false);
        if (self) {
            // A closed dialog that still exists keeps its old list, but its loading flag is reset
            // and loadFinished is still emitted.
            if (self->isOpen())
                self->_warehouses = list;
            self->_loading = false;
            self->redraw();
            emit self->loadFinished();
        }
        // Runs last so that the follow-up finds the new list already in place; the pull's message,
        // for one, counts `_warehouses`.
        if (then)
            then();
    };
    const auto failed = [self, then](const QString& error) {
        qWarning() << "[WarehouseManagementDialog] lecture des dépôts impossible :" << error;
        if (self) {
            self->_loading = false;
            self->redraw();
            emit self->loadFinished();
        }
        if (then)
            then();
    };
    runThenOnUi<QList<DolibarrWarehouse>>(
        [db, cached, active, stationName] {
            QList<DolibarrWarehouse> list = db->stock().getWarehouses();
            // An empty table is refilled from the list remembered in the settings, and written
            // back so that the next load finds it there.
            if (list.isEmpty() && !cached.isEmpty()) {
                db->stock().upsertWarehouses(cached);
                list = cached;
            }
            // With neither a table nor a remembered list, one warehouse is made up from the
            // station's settings so that the list is not left empty. An active id of 7 named "
            // Nord " gives id 7 and label "Nord"; an active id of 0 with a blank name gives id 1
            // and "Dépôt Principal".
            if (list.isEmpty()) {
                DolibarrWarehouse first;
                first.id = active > 0 ? active : 1;
                first.label = stationName.isEmpty() ? QStringLiteral("Dépôt Principal") : stationName;
                first.town = first.label;
                first.statut = 1;
                db->stock().createOrUpdateWarehouse(first);
                list = {first};
            }
            return list;
        },
        apply, failed);
}

void WarehouseManagementDialog::createWarehouse()
{
    // One creation at a time: the flag is raised only after the checks below, so their early
    // returns have nothing to reset.
    if (_creating)
        return;
    const QString name = _fields.at(Name)->text().trimmed();
    if (name.isEmpty()) {
        setMessage(QStringLiteral("Veuillez saisir le nom ou la référence du dépôt / entrepôt."), true);
        return;
    }
    // Names are compared trimmed and without regard to case, so "dépôt nord" is refused when
    // "Dépôt Nord " is listed. The check covers the list held by the dialog, not the ERP.
    for (const DolibarrWarehouse& w : std::as_const(_warehouses)) {
        if (w.label.trimmed().compare(name, Qt::CaseInsensitive) == 0) {
            setMessage(QStringLiteral("Un dépôt portant le nom ") + quotedName(name) + QStringLiteral(" existe déjà."), true);
            return;
        }
    }
    RootHolders* h = holders(this);
    if (!h) {
        setMessage(QStringLiteral("Erreur lors de la création du dépôt : base de données indisponible sur ce poste."), true);
        return;
    }
    _creating = true;
    setMessage(std::nullopt, false);
    DolibarrSyncService* erp = &h->erp();
    // The widgets are read before the worker starts, since Qt allows them to be used on the UI
    // thread only.
    const QString place = _fields.at(Place)->text().trimmed();
    const QString town = _fields.at(Town)->text().trimmed();
    const QString phone = _fields.at(Phone)->text().trimmed();
    const QString address = _fields.at(Address)->text().trimmed();
    const QString description = _fields.at(Description)->text().trimmed();
    QPointer<WarehouseManagementDialog> self(this);
    const std::function<void()> callback = _onWarehousesChanged;
    const auto fail = [self](const QString& error) {
        if (!self)
            return;
        self->_creating = false;
        if (self->isOpen())
            self->setMessage(QStringLiteral("Erreur lors de la création du dépôt : ") + error, true);
        emit self->createFinished();
    };
    runThenOnUi<DolibarrWarehouse>(
        [erp, name, place, town, phone, address, description] {
            // An empty place falls back to the name: "Nord" with no place passes "Nord" for both.
            return erp->createWarehouse(name, place.isEmpty() ? name : place, description, address, town, phone);
        },
        [self, callback](const DolibarrWarehouse& created) {
            // The warehouse exists even if the dialog has gone meanwhile, so the opener is still
            // told.
            if (!self) {
                if (callback)
                    callback();
                return;
            }
            // The activation is stored before loadThen, which takes its copy of the active id and
            // name as soon as it is called.
            if (self->_activate->isChecked())
                if (SettingsProvider* s = settings(self))
                    s->setWarehouse(created.id, created.displayName());
            for (QLineEdit* f : std::as_const(self->_fields))
                f->clear();
            // `_creating` stays true until this reload ends, so a second creation is checked
            // against a list that already holds the new name.
            self->loadThen([self, callback, created] {
                if (callback)
                    callback();
                // Tested again after the callback, which is the opener's code and may have removed
                // the dialog.
                if (!self)
                    return;
                self->_creating = false;
                if (self->isOpen()) {
                    self->_activate->setChecked(false);
                    self->setMessage(QStringLiteral("Dépôt ") + quotedName(created.displayName()) + QStringLiteral(" (ID #")
                                         + QString::number(created.id) + QStringLiteral(") ajouté avec succès."),
                                     false);
                }
                emit self->createFinished();
            });
        },
        fail);
}

void WarehouseManagementDialog::editWarehouse(const DolibarrWarehouse& warehouse)
{
    const std::optional<WarehouseManagementEditDialog::Values> values = WarehouseManagementEditDialog::ask(warehouse, this);
    // ask() runs its own event loop, during which this dialog may have been closed; nothing is
    // written in that case.
    if (!values || values->name.isEmpty() || !isOpen())
        return;
    const DolibarrWarehouse next = WarehouseManagementEditDialog::updated(warehouse, *values);
    RootHolders* h = holders(this);
    // A failed write is said in the banner rather than escaping the event loop.
    try {
        if (!h)
            throw std::runtime_error("base de données indisponible sur ce poste.");
        h->erp().updateWarehouseAndSync(next);
        // The settings keep the active warehouse's name beside its id, so a rename has to be
        // copied there too. updated() leaves the id as it was.
        if (warehouse.id == activeWarehouseId())
            h->settings().setWarehouse(next.id, next.displayName());
    } catch (const std::exception& error) {
        setMessage(QStringLiteral("Erreur lors de la mise à jour du dépôt : ") + QString::fromUtf8(error.what()), true);
        return;
    }
    QPointer<WarehouseManagementDialog> self(this);
    // `h` cannot be null from here on: the null case threw above and returned.
    const QPointer<RootHolders> root(h);
    const std::function<void()> callback = _onWarehousesChanged;
    loadThen([self, root, callback, next] {
        reloadCatalogAndTell(root, callback);
        if (self && self->isOpen())
            self->setMessage(QStringLiteral("Dépôt ") + quotedName(next.displayName()) + QStringLiteral(" mis à jour et synchronisé."), false);
    });
}

void WarehouseManagementDialog::deleteWarehouse(const DolibarrWarehouse& warehouse)
{
    // This test comes before the active one, so a single warehouse that is also active gets the
    // "last one" message.
    if (_warehouses.size() < 2) {
        setMessage(QStringLiteral("Impossible de supprimer le seul dépôt restant."), true);
        return;
    }
    // Keeps the station from pointing at a warehouse that no longer exists; another one must be
    // made active first.
    if (warehouse.id == activeWarehouseId()) {
        setMessage(QStringLiteral("Impossible de supprimer le dépôt actuellement actif sur cette caisse."), true);
        return;
    }
    const QString question = QStringLiteral("Voulez-vous supprimer le dépôt ") + quotedName(warehouse.displayName()) + QStringLiteral(" (#")
                             + QString::number(warehouse.id) + QStringLiteral(") localement et sur Kavri ERP ?");
    {
        // The inner block destroys the confirmation before the deletion starts. Its exec() runs an
        // event loop too, hence the second look at isOpen().
        CustomersTabDeleteDialog confirm(QStringLiteral("Supprimer le dépôt ?"), question, this);
        if (confirm.exec() != QDialog::Accepted || !isOpen())
            return;
    }
    RootHolders* h = holders(this);
    try {
        if (!h)
            throw std::runtime_error("base de données indisponible sur ce poste.");
        h->erp().deleteWarehouseAndSync(warehouse.id);
    } catch (const std::exception& error) {
        setMessage(QStringLiteral("Erreur lors de la suppression du dépôt : ") + QString::fromUtf8(error.what()), true);
        return;
    }
    QPointer<WarehouseManagementDialog> self(this);
    const QPointer<RootHolders> root(h);
    const std::function<void()> callback = _onWarehousesChanged;
    loadThen([self, root, callback, warehouse] {
        reloadCatalogAndTell(root, callback);
        if (self && self->isOpen())
            self->setMessage(QStringLiteral("Dépôt ") + quotedName(warehouse.displayName()) + QStringLiteral(" supprimé et synchronisé."), false);
    });
}

void WarehouseManagementDialog::selectActiveWarehouse(const DolibarrWarehouse& warehouse)
{
    RootHolders* h = holders(this);
    if (!h)
        return;
    // A refused write ends here with the store's own message: the opener is not told and no stock
    // is pulled.
    const SettingsResult result = h->settings().setWarehouse(warehouse.id, warehouse.displayName());
    if (!result.success) {
        setMessage(result.message, true);
        return;
    }
    changed();
    setMessage(QStringLiteral("Dépôt actif de la caisse changé vers : ") + warehouse.displayName() + QStringLiteral(" (#")
                   + QString::number(warehouse.id) + QLatin1Char(')'),
               false);
    // The stock refresh comes after the new choice is stored, and is skipped when no catalogue
    // exists. Its result is deliberately dropped.
    if (h->hasCatalog())
        (void)h->catalog().syncStockSilently();
}

void WarehouseManagementDialog::syncFromDolibarr()
{
    if (_syncing)
        return;
    RootHolders* h = holders(this);
    if (!h)
        return;
    _syncing = true;
    setMessage(std::nullopt, false);
    DolibarrSyncService* erp = &h->erp();
    PosDatabase* db = &h->database();
    QPointer<WarehouseManagementDialog> self(this);
    const QPointer<RootHolders> root(h);
    const std::function<void()> callback = _onWarehousesChanged;
    runThenOnUi<QList<DolibarrWarehouse>>(
        [erp, db] {
            // The queued local operations are sent before the ERP's list is read, so that the list
            // can already reflect them; in the other order, the upsert could put older values over
            // local edits. This wait blocks, which is why it belongs on the worker.
            erp->processSyncQueueAsync().waitForFinished();
            const QList<DolibarrWarehouse> list = erp->fetchWarehouses();
            // An empty answer leaves the local table as it is, and the UI side then shows the
            // local list instead.
            if (!list.isEmpty())
                db->stock().upsertWarehouses(list);
            return list;
        },
        [self, root, callback](const QList<DolibarrWarehouse>& list) {
            // Nothing came from the ERP: the local table is reread and its count announced, and
            // `_syncing` is cleared only when that reload has ended.
            if (list.isEmpty()) {
                if (!self)
                    return;
                self->loadThen([self] {
                    if (!self)
                        return;
                    self->_syncing = false;
                    if (self->isOpen())
                        self->setMessage(QStringLiteral("Liste locale actualisée (") + QString::number(self->_warehouses.size())
                                             + QStringLiteral(" dépôt(s))."),
                                         false);
                    emit self->syncFinished();
                });
                return;
            }
            if (root)
                root->settings().setAvailableWarehouses(asVector(list), false);
            if (self && self->isOpen()) {
                self->_warehouses = list;
                self->_syncing = false;
                self->setMessage(QString::number(list.size()) + QStringLiteral(" dépôt(s) synchronisé(s) depuis Kavri ERP."), false);
            }
            // Called after the settings hold the new list, so an opener that reads them sees the
            // pulled warehouses. It may remove the dialog, hence the fresh test of `self` before
            // the signal.
            if (callback)
                callback();
            if (self)
                emit self->syncFinished();
        },
        [self](const QString& error) {
            // The error text goes to the log only; the banner shows a fixed message.
            qWarning() << "[WarehouseManagementDialog] synchronisation des dépôts impossible :" << error;
            if (!self)
                return;
            self->_syncing = false;
            self->setMessage(QStringLiteral("Mode hors-ligne : dépôts locaux affichés."), true);
            emit self->syncFinished();
        });
}
