#pragma once

#include <QHash>
#include <QList>
#include <QWidget>

#include "models/cake_order.h"
#include "models/customer.h"
#include "models/product.h"
#include "models/product_recipe.h"

class BakeryBatchDelegate;
class BakeryBatchModel;
class BakeryCakeOrdersTab;
class BakeryProductionLoader;
class ManagementContext;
class PosDatabase;
class QLabel;
class QListView;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;

// "Boulangerie & Gâteaux": production batches, unsold goods and cake orders.
//
// It reads the window's products and customers from the context and its own lists (recipes,
// batches, cake orders) through its loader, which reads again after every load of the context
// (a stock event anywhere, or a write of this panel). UI thread only.
class BakeryProductionPanel : public QWidget {
    Q_OBJECT

public:
    BakeryProductionPanel(ManagementContext& context, QWidget* parent);
    ~BakeryProductionPanel() override;

    const QList<Product>& products() const;
    QList<Customer> customers() const;
    QList<CakeOrder> cakeOrders() const;
    QHash<qint64, Product> productsById() const;
    QHash<qint64, ProductRecipe> recipesByProductId() const;
    bool isLoading() const;

    BakeryProductionLoader* loader() const { return _loader; }
    BakeryCakeOrdersTab* cakeTab() const { return _cakeTab; }
    BakeryBatchModel* batchModel() const { return _batchModel; }
    QListView* batchList() const { return _batchList; }
    // 0 batches, 1 cake orders.
    void showTab(int tab);
    int currentTab() const;

    void openNewBatchModal();
    void openUnsoldWasteModal();

    // The database of the window's holders, else the process's.
    PosDatabase& database() const;
    // The logged-in operator's name, "Boulanger" without one.
    QString operatorName() const;
    qint64 warehouseId() const;
    QWidget* dialogParent() const;
    // The window reloads (products, stock, the shift), and this panel after it.
    void reloadAll();
    // This panel's own lists only.
    void reloadOwn();

signals:
    // The cashier takes a cake order's balance to the till: the window loads it into the
    // cart and closes.
    void orderForTill(const CakeOrder& order);
    // The panel redrew with lists just read.
    void refreshed();

private:
    QWidget* buildBatchesTab();
    void redraw();
    void redrawBatches();

    ManagementContext& _context;
    BakeryProductionLoader* _loader = nullptr;
    QPushButton* _tabBatches = nullptr;
    QPushButton* _tabCakes = nullptr;
    QStackedWidget* _frame = nullptr;
    QStackedWidget* _tabs = nullptr;
    BakeryCakeOrdersTab* _cakeTab = nullptr;

    QLabel* _kpiBatches = nullptr;
    QLabel* _kpiToday = nullptr;
    QLabel* _kpiCost = nullptr;
    QPushButton* _unsoldButton = nullptr;
    QPushButton* _newBatchButton = nullptr;
    QLabel* _banner = nullptr;
    QStackedWidget* _batchBody = nullptr;
    QListView* _batchList = nullptr;
    BakeryBatchModel* _batchModel = nullptr;
    BakeryBatchDelegate* _batchDelegate = nullptr;
};
