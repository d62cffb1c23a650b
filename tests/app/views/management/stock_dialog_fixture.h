/*
 * Prepares the stock screens' data, opens their dialogs and reads back what they wrote. Articles
 * and warehouses go through the stores, the catalogue is then reloaded from them, and journal,
 * storedStock and queued show the result after a dialog has applied its changes.
 */
#pragma once

#include <QFuture>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QVariantMap>

#include "management_tab_fixture.h"
#include "core/database/catalog_store.h"
#include "core/database/stock_store.h"
#include "core/database/sync_queue_store.h"
#include "providers/catalog_provider.h"
#include "views/management/stock_dialog_base.h"
#include "views/management/stock_movements_tab.h"

// The stock screens over the test's database: stored articles, the loaded catalogue, the
// warehouses table, and what the writes left in the journal and the ERP queue.
class StockScreenTest : public ManagementTabTest<StockMovementsTab> {
protected:
    void SetUp() override
    {
        ManagementTabTest::SetUp();
        useOfflineErp();
        // A fresh file holds the showcase catalogue: these tests lay out their own.
        for (const char* table : {"products", "stock_movements", "product_warehouse_stock", "sync_queue"})
            db().writer()->execute(QStringLiteral("DELETE FROM ") + QString::fromLatin1(table));
    }

    static Product article(qint64 id, const QString& label, const QString& ref, double stock, QVariantMap more = {})
    {
        QVariantMap map{{"id", id}, {"ref", ref}, {"label", label}, {"price_ttc", 12.5}, {"price_ht", 10.42}, {"vat_rate", 20.0},
                        {"stock_reel", stock}, {"category", QStringLiteral("Quincaillerie")}, {"is_service", 0}};
        // Inserting an existing key replaces its value, so `more` can override any default as well
        // as add a field. For example, {"is_service", 1} turns the article into a service.
        for (auto it = more.cbegin(); it != more.cend(); ++it)
            map.insert(it.key(), it.value());
        return Product::fromMap(map);
    }

    // Storing alone is not enough: the catalogue provider holds what it last loaded, so it is
    // reloaded after each change.
    void putArticles(const QList<Product>& products)
    {
        db().catalog().upsertProducts(products);
        loadCatalog();
    }

    void loadCatalog()
    {
        QFuture<void> loading = holders->catalog().loadCatalog(true);
        // The load is asynchronous. Going on before it ends could open a dialog on the earlier
        // catalogue.
        KAVRI_WAIT_TRUE(loading.isFinished(), 10000);
    }

    void putWarehouse(qint64 id, const QString& label, const QString& town = QString())
    {
        DolibarrWarehouse w;
        w.id = id;
        w.label = label;
        // An empty town is left unset, not stored as an empty text.
        if (!town.isEmpty())
            w.town = town;
        db().stock().createOrUpdateWarehouse(w);
    }

    // The dialog shown over the window, its lists read.
    template <typename D>
    std::unique_ptr<D> openDialog(const std::optional<Product>& product = std::nullopt, QSize windowSize = QSize(1280, 800))
    {
        window->resize(windowSize);
        window->show();
        // D must accept an optional product and a parent window, and derive from StockDialogBase,
        // whose listsLoaded signal is awaited below.
        auto dialog = std::make_unique<D>(product, window.get());
        QSignalSpy loaded(dialog.get(), &StockDialogBase::listsLoaded);
        dialog->show();
        EXPECT_TRUE(loaded.count() > 0 || loaded.wait(10000));
        TestSupport::settleLayouts();
        return dialog;
    }

    QList<StockMovementRow> journal() { return db().stock().getStockMovements(); }
    // Only for a stored article, as the lookup's result is dereferenced directly.
    double storedStock(qint64 id) { return db().catalog().getProductById(id)->stockReel; }
    QList<QVariantMap> queued(const QString& kind) { return db().syncQueue().getWaitingSyncItemsOfKind(kind); }
    // The queue keeps its payload as JSON text. Text that does not hold an object gives an empty
    // map.
    static QVariantMap payloadOf(const QVariantMap& row)
    {
        return QJsonDocument::fromJson(row.value(QStringLiteral("payload")).toString().toUtf8()).toVariant().toMap();
    }
};
