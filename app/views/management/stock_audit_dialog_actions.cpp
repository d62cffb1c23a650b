// The physical inventory's reads (products, warehouses, theoretical quantities), its counting
// (scans, steppers, typing) and the recording of the adjustments.

#include "views/management/stock_audit_dialog.h"

#include <algorithm>
#include <exception>

#include <QComboBox>
#include <QFutureWatcher>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QtConcurrent>

#include "config/root_holders.h"
#include "core/database/catalog_store.h"
#include "core/database/pos_database.h"
#include "core/database/stock_store.h"
#include "core/sync/dolibarr_sync_service.h"
#include "providers/catalog_provider.h"
#include "providers/settings_provider.h"
#include "views/management/stock_audit_confirm_dialog.h"
#include "views/management/stock_audit_model.h"
#include "views/management/stock_audit_rules.h"
#include "views/widgets/cart_panel_support.h"
#include "views/widgets/dialog_keyboard.h"

using namespace CartViews;

// A stored id below 1 counts as no choice and warehouse 1 stands in: 0 gives 1, 4 gives 4.
qint64 StockAuditDialog::activeWarehouseId() const
{
    return _settings->warehouseId() >= 1 ? _settings->warehouseId() : 1;
}

qint64 StockAuditDialog::auditedWarehouseId() const
{
    // Until applyLists has settled a selection, the audit stands on this station's own warehouse.
    return _selectedWarehouseId.value_or(activeWarehouseId());
}

bool StockAuditDialog::isSelectedWarehouseActive() const
{
    return auditedWarehouseId() == activeWarehouseId();
}

void StockAuditDialog::loadProducts()
{
    // Falls back to false only in applyBaseline, so it spans both reads: the lists, then the first
    // theoretical quantities.
    _isLoading = true;
    redraw();
    PosDatabase* db = _database;
    // The settings are read here, on the UI thread; the worker gets its own copy and the database
    // pointer, and never touches the dialog.
    const std::vector<DolibarrWarehouse> cachedList = _settings->availableWarehouses();
    const QList<DolibarrWarehouse> cached(cachedList.begin(), cachedList.end());
    auto* watcher = new QFutureWatcher<Lists>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher] {
        watcher->deleteLater();
        if (!_closing)
            applyLists(watcher->result());
    });
    watcher->setFuture(QtConcurrent::run([db, cached] {
        Lists lists;
        // A failure travels back as data in Lists, since an exception let out of the worker would
        // come up again from result() on the UI thread.
        try {
            lists.products = db->catalog().getProducts();
            lists.categories = db->catalog().getCategories();
            lists.warehouses = db->stock().getWarehouses();
            lists.ok = true;
        } catch (const std::exception& error) {
            qWarning() << "[StockAuditDialog] Lecture de l'inventaire impossible :" << error.what();
            // The reads count together or not at all: products read before a later read failed are
            // dropped with the rest.
            lists = Lists{};
            lists.error = QString::fromUtf8(error.what());
        }
        // Placed after the catch so that the cached warehouses serve a failed read as well as an
        // empty table.
        if (lists.warehouses.isEmpty())
            lists.warehouses = cached;
        return lists;
    }));
}

void StockAuditDialog::applyLists(const Lists& lists)
{
    // Counted as an empty shop, an unread catalogue would be applied as "every stock conforms".
    _loadError = lists.ok ? QString() : (lists.error.isEmpty() ? QStringLiteral("erreur inconnue") : lists.error);
    _warehouses = lists.warehouses;
    const qint64 active = activeWarehouseId();
    const auto listed = [this](qint64 id) {
        return std::any_of(_warehouses.cbegin(), _warehouses.cend(), [id](const DolibarrWarehouse& w) { return w.id == id; });
    };
    // An earlier choice stays while it is listed, or while there is no list to check it against.
    // Otherwise the active warehouse is taken if listed, then the first listed one: active 3 with
    // warehouses 1 and 2 gives 1. From here on the selection holds a value, which the call to
    // hydrateBaseline relies on.
    if (!(_selectedWarehouseId && (_warehouses.isEmpty() || listed(*_selectedWarehouseId))))
        _selectedWarehouseId = listed(active) ? active : (_warehouses.isEmpty() ? active : _warehouses.first().id);

    QList<Product> stocked;
    // Services hold no stock, so they get neither a row nor a count.
    for (const Product& p : lists.products)
        if (p.isService == 0)
            stocked.append(p);
    QStringList categories = lists.categories;
    // Removed before it is put in front, so that "Tous" appears once and first even if the
    // categories read already held it. It is the word StockAuditRules::isShown takes as "no
    // category filter".
    categories.removeAll(QStringLiteral("Tous"));
    categories.prepend(QStringLiteral("Tous"));
    {
        // Clearing and refilling the list would otherwise announce selection changes while it is
        // half built; onFiltersChanged is called below once the products are in place.
        const QSignalBlocker block(_categoryList);
        _categoryList->clear();
        _categoryList->addItems(categories);
        _categoryList->setCurrentIndex(0);
    }
    // Empties the theoretical and counted figures along with the rows, so a baseline has to
    // follow.
    _model->setProducts(stocked);
    onFiltersChanged();
    fillWarehouseList();
    redraw();
    // Runs after a failed read too, because applyBaseline is what ends the loading state;
    // _loadError still keeps applyAdjustments from recording.
    hydrateBaseline(*_selectedWarehouseId);
}

void StockAuditDialog::hydrateBaseline(qint64 warehouseId)
{
    const bool active = warehouseId == activeWarehouseId();
    // The row being typed in is closed before new figures come. setBaseline clears the editing id,
    // and finishInlineCountEdit would then no longer know which editor to close.
    finishInlineCountEdit();
    _isBaselineLoading = true;
    _baselineOffline = false;
    redraw();
    PosDatabase* db = _database;
    DolibarrSyncService* erp = _erp;
    auto* watcher = new QFutureWatcher<Baseline>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, warehouseId] {
        watcher->deleteLater();
        // The answer for a warehouse left in the meantime is dropped: if 2 was asked for and 5
        // chosen before it came, the figures of 2 must not land under 5.
        if (!_closing && _selectedWarehouseId == warehouseId)
            applyBaseline(warehouseId, watcher->result());
    });
    watcher->setFuture(QtConcurrent::run([db, erp, warehouseId, active] {
        Baseline baseline;
        // A failed local read is only logged and leaves the rows empty; for another warehouse the
        // ERP can still fill them.
        try {
            baseline.rows = db->stock().getWarehouseStockMap(warehouseId);
        } catch (const std::exception& error) {
            qWarning() << "[StockAuditDialog] Stock local de l'entrepôt illisible :" << error.what();
        }
        // The active warehouse needs no ERP call, as applyBaseline takes its quantities from the
        // article rows.
        if (active)
            return baseline;
        if (const std::optional<QHash<qint64, double>> answer = erp->fetchWarehouseProductStocks(warehouseId)) {
            // ERP figures win over local ones, and products the ERP does not mention keep their
            // local figure: local {7: 3, 8: 5} with the answer {7: 4} gives {7: 4, 8: 5}.
            for (auto it = answer->cbegin(); it != answer->cend(); ++it)
                baseline.rows.insert(it.key(), it.value());
        } else {
            // Offline means that neither source gave a figure; when the ERP does not answer but
            // local rows exist, those rows are used without the flag.
            baseline.offline = baseline.rows.isEmpty();
        }
        return baseline;
    }));
}

void StockAuditDialog::applyBaseline(qint64 warehouseId, const Baseline& baseline)
{
    const bool active = warehouseId == activeWarehouseId();
    // This station's warehouse holds what the article row says (the stock the till sells from);
    // its per-warehouse row may lag behind (an ERP figure without the sales not yet sent, a
    // restocking refund, another till's sale), and a count applied against it would be off by
    // as much.
    QHash<qint64, double> theoretical;
    // Each product gets an entry, and one without a row in this warehouse starts at 0, so stock
    // found there by counting shows as a gain.
    for (const Product& p : _model->products())
        theoretical.insert(p.id, active ? p.stockReel : baseline.rows.value(p.id, 0.0));
    _model->setBaseline(theoretical);
    _baselineOffline = baseline.offline;
    _isBaselineLoading = false;
    // Remembered before the flag falls: the focus move and loaded() belong to the end of the full
    // load, not to each change of warehouse.
    const bool first = _isLoading;
    _isLoading = false;
    redraw();
    emit baselineLoaded();
    if (first) {
        _scan->setFocus(Qt::OtherFocusReason);
        emit loaded();
    }
}

void StockAuditDialog::chooseWarehouse(qint64 warehouseId)
{
    // Choosing the same warehouse again must not reload it, as a new baseline wipes the counts
    // made so far.
    if (_selectedWarehouseId == warehouseId)
        return;
    finishInlineCountEdit();
    // Set before the read starts, because the answer is accepted only if its warehouse is still
    // the selected one.
    _selectedWarehouseId = warehouseId;
    redraw();
    hydrateBaseline(warehouseId);
}

bool StockAuditDialog::refuseWhileLoading()
{
    // The figures on their way replace every count when they come: a count taken now would be
    // said counted, then wiped.
    if (!_isLoading && !_isBaselineLoading)
        return false;
    if (_settings->soundItemNotFound())
        playError(this);
    showNotice(this, QStringLiteral("Stock de l'entrepôt en cours de chargement : scannez à nouveau dans un instant."), NoticeTone::warning,
               2000);
    return true;
}

void StockAuditDialog::scan(const QString& text)
{
    const QString code = text.trimmed();
    if (code.isEmpty())
        return;
    // A refused code stays in the field, since the field is cleared only once a code has been
    // counted.
    if (refuseWhileLoading()) {
        _scan->setFocus(Qt::OtherFocusReason);
        return;
    }
    // Searches every product of the audit, not just the rows shown, so an article hidden by the
    // filters is counted as well.
    const qsizetype found = StockAuditRules::productForCode(_model->products(), code);
    if (found < 0) {
        if (_settings->soundItemNotFound())
            playError(this);
        showNotice(this, QStringLiteral("Aucun article trouvé pour le code \"") + code + QStringLiteral("\""), NoticeTone::error, 2000);
    } else {
        // A row left open for typing is done with once the scanner is back in use: its text,
        // applied again later, would take this scan back.
        finishInlineCountEdit();
        const Product product = _model->products().at(found);
        // The scan adds to the current count, which starts at the theoretical quantity: an article
        // expected at 5 goes to 6 on its first scan, not to 1.
        const double counted = _model->counted(product) + 1;
        _model->setCounted(product.id, counted);
        _scan->clear();
        if (_settings->soundItemAdded())
            playClick(this);
        showNotice(this,
                   QStringLiteral("+1 compté pour ") + product.label + QStringLiteral(" (Total : ") + StockAuditRules::formatQty(counted)
                       + QStringLiteral(")"),
                   NoticeTone::success, 1000);
        // Gives -1 when the filters hide the article; the count is kept and there is simply no row
        // to scroll to.
        const int row = _model->rowOf(product.id);
        if (row >= 0)
            _list->scrollTo(_model->index(row));
    }
    _scan->setFocus(Qt::OtherFocusReason);
}

void StockAuditDialog::step(qint64 productId, double step)
{
    // Unlike a scan, a step comes from a row on screen, so a product the filters hide is ignored.
    const int row = _model->rowOf(productId);
    if (row < 0 || refuseWhileLoading())
        return;
    // The count the row showed when it was tapped, typing included (a typed text that does not
    // read as a count has given the count back first).
    if (_model->editingId() == productId)
        finishInlineCountEdit();
    // The row number found above still holds after the typing is closed, because a change of count
    // does not filter the rows again.
    const double shown = _model->counted(_model->productAt(row));
    // Neither direction leaves a count below 0: 2 stepped by -5 gives 0, and a theoretical stock
    // of -3 stepped by +1 gives 0 rather than -2.
    _model->setCounted(productId, step < 0 ? std::clamp(shown + step, 0.0, StockAuditRules::kMaxCount) : std::max(0.0, shown + step));
}

void StockAuditDialog::startInlineCountEdit(qint64 productId)
{
    // A second tap on the row being edited leaves the typed text and the remembered count as they
    // are.
    if (_model->editingId() == productId)
        return;
    // One row is edited at a time. The previous one has to be closed before _countBeforeEdit is
    // overwritten below, since closing may need to go back to that value.
    finishInlineCountEdit();
    const int row = _model->rowOf(productId);
    if (row < 0 || refuseWhileLoading())
        return;
    const Product product = _model->productAt(row);
    _countBeforeEdit = _model->counted(product);
    _model->setEditingId(productId);
    _list->openPersistentEditor(_model->index(row));
    QLineEdit* field = inlineField();
    if (!field)
        return;
    field->selectAll();
    field->setFocus(Qt::MouseFocusReason);
    // The keyboard's callback ends the typing through finishInlineCountEdit, the same way as a
    // scan, a step or a change of warehouse.
    if (_keyboard->provider())
        _keyboard->attach(field, QStringLiteral("Quantité comptée (") + product.label + QStringLiteral(")"), true,
                          [this] { finishInlineCountEdit(); }, true);
}

void StockAuditDialog::applyInlineCountValue(qint64 productId, const QString& text)
{
    // Text that does not read as a count changes nothing here: after "12", typing "12x" leaves 12
    // until finishInlineCountEdit decides.
    if (const std::optional<double> count = StockAuditRules::readCount(text))
        _model->setCounted(productId, *count);
}

void StockAuditDialog::finishInlineCountEdit()
{
    // With no row being edited this returns at once, so callers may call it without checking
    // first.
    const std::optional<qint64> editing = _model->editingId();
    if (!editing)
        return;
    QLineEdit* field = inlineField();
    if (field) {
        // Each key is applied as typed, so a text that ends unreadable ("1 200", a field wiped
        // empty) would leave the figures typed on the way ("1"): the count goes back to what it
        // was before the typing.
        if (StockAuditRules::readCount(field->text())) {
            applyInlineCountValue(*editing, field->text());
        } else {
            _model->setCounted(*editing, _countBeforeEdit);
            const QString typed = field->text().trimmed();
            const int row = _model->rowOf(*editing);
            // A field left empty goes back to the earlier count without a word; the notice is for
            // text that was typed but cannot be read.
            if (!typed.isEmpty() && row >= 0)
                showNotice(this,
                           QStringLiteral("Quantité comptée illisible (« ") + typed + QStringLiteral(" ») : le comptage de ")
                               + _model->productAt(row).label + QStringLiteral(" reste à ") + StockAuditRules::formatQty(_countBeforeEdit)
                               + QStringLiteral("."),
                           NoticeTone::error, 4000);
        }
        _keyboard->releaseLater({field});
    }
    const int row = _model->rowOf(*editing);
    // The editing id is cleared before the editor closes, so a call that closing might set off
    // finds nothing to finish and returns.
    _model->setEditingId(std::nullopt);
    if (row >= 0)
        _list->closePersistentEditor(_model->index(row));
}

void StockAuditDialog::applyAdjustments()
{
    // Nothing is recorded while figures are missing or on their way, nor when the articles could
    // not be read, nor from a second press during the recording.
    if (_isApplying || _isLoading || _isBaselineLoading || !_loadError.isEmpty())
        return;
    // Text still being typed is settled first, so that its row is part of the differences listed
    // next.
    finishInlineCountEdit();
    // A copy taken before the confirmation: the number confirmed and the rows recorded come from
    // the same list.
    const QList<StockAuditModel::Adjustment> adjustments = _model->adjustments();
    if (adjustments.isEmpty()) {
        showNotice(this, QStringLiteral("Aucun écart détecté. Tous les stocks comptés sont conformes."), NoticeTone::success, 4000);
        return;
    }
    const QString operatorName = loggedInName(parentWidget() ? parentWidget() : this).value_or(QStringLiteral("Admin"));
    // The confirmation lets events run, so this dialog may be closed or destroyed meanwhile. The
    // pointer is tested before isVisible(), which would otherwise be called on a deleted object.
    QPointer<StockAuditDialog> self(this);
    if (!StockAuditConfirmDialog::ask(this, int(adjustments.size()), auditedWarehouseId()) || !self || !isVisible())
        return;
    _isApplying = true;
    redraw();
    int recorded = 0;
    try {
        for (const StockAuditModel::Adjustment& a : adjustments) {
            // The audited warehouse comes first, then the product's own, then the active one.
            const std::optional<qint64> warehouse =
                _selectedWarehouseId ? _selectedWarehouseId : (a.product.warehouseId ? a.product.warehouseId : std::optional<qint64>(activeWarehouseId()));
            // The difference is signed, counted minus theoretical: 10 expected and 8 counted
            // records -2 along with the count of 8.
            _catalog->recordStockInventory(operatorName, a.product.id, warehouse, a.difference(), a.counted);
            // Raised only after the call has returned, so on an exception it is also the index of
            // the adjustment that failed: if the third throws it is 2, and entries 0 and 1 are the
            // recorded ones.
            ++recorded;
        }
    } catch (const std::exception& error) {
        playError(this);
        // What was recorded stays recorded; its rows start again from their new stock, so that
        // a second press does not record them twice.
        QHash<qint64, double> theoretical;
        for (const Product& p : _model->products())
            theoretical.insert(p.id, _model->theoretical(p));
        QHash<qint64, double> counted;
        // For a recorded product the counted quantity becomes the theoretical one, which brings
        // its difference to 0.
        for (int i = 0; i < recorded; ++i)
            theoretical.insert(adjustments.at(i).product.id, adjustments.at(i).counted);
        // The counts are saved before setBaseline, which overwrites all of them with the
        // theoretical quantities.
        for (const Product& p : _model->products())
            counted.insert(p.id, _model->counted(p));
        _model->setBaseline(theoretical);
        // Puts back the counts that still differ, so the adjustments not yet recorded are kept for
        // another press.
        for (auto it = counted.cbegin(); it != counted.cend(); ++it)
            if (it.value() != theoretical.value(it.key()))
                _model->setCounted(it.key(), it.value());
        _isApplying = false;
        redraw();
        showNotice(this, QStringLiteral("Erreur : ") + QString::fromUtf8(error.what()), NoticeTone::error, 4000);
        return;
    }
    playSuccess(this);
    _isApplying = false;
    // The success notice goes on the window behind, as this dialog closes before it is shown.
    QWidget* host = parentWidget() ? parentWidget()->window() : nullptr;
    accept();
    showNotice(host ? host : this, QString::number(recorded) + QStringLiteral(" article(s) régularisé(s) avec succès."), NoticeTone::success, 4000);
}
