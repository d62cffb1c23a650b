#pragma once

#include <QHash>
#include <QList>
#include <QWidget>

#include "models/consigne_deposit.h"
#include "models/customer.h"
#include "models/product.h"
#include "models/repair_order.h"

class GarageConsignesTab;
class GarageOrdersTab;
class GarageWorkshopLoader;
class ManagementContext;
class PosDatabase;
class QPushButton;
class QStackedWidget;

// The management window's garage workshop: the repair orders and the core-charge deposits,
// as two sub-tabs. A repair order handed to the till is signalled with `checkoutOrder`.
//
// It reads the window's products and customers from the context and its own lists (orders,
// deposits) through its loader, which reads again after every load of the context (a stock
// event anywhere, or a write of this panel). UI thread only.
class GarageWorkshopPanel : public QWidget {
    Q_OBJECT

public:
    // `initialTab`: 0 repair orders, 1 deposits (clamped).
    GarageWorkshopPanel(ManagementContext& context, int initialTab = 0, QWidget* parent = nullptr);
    ~GarageWorkshopPanel() override;

    const QList<RepairOrder>& orders() const;
    const QHash<QString, RepairOrder>& ordersById() const;
    const QList<ConsigneDeposit>& consignes() const;
    const QList<Product>& products() const;
    const QList<Customer>& customers() const;
    bool isLoading() const;

    GarageWorkshopLoader* loader() const { return _loader; }
    GarageOrdersTab* ordersTab() const { return _ordersTab; }
    GarageConsignesTab* consignesTab() const { return _consignesTab; }
    // 0 repair orders, 1 deposits.
    void showSubTab(int tab);
    int subTab() const { return _subTab; }

    // The database of the window's holders, else the process's.
    PosDatabase& database() const;
    // The logged-in operator's name, "Atelier" without one.
    QString operatorName() const;
    QWidget* dialogParent() const;
    // The window reloads (products, customers, the shift), and this panel after it.
    void reloadAll();
    // This panel's own lists only.
    void reloadOwn();

signals:
    void checkoutOrder(const RepairOrder& order);
    // An existing order saved by the editor, as stored, and as it was before: a ticket may
    // already carry it.
    void orderSaved(const RepairOrder& order, const RepairOrder& before);
    // The panel redrew with lists just read.
    void refreshed();

private:
    void redraw();

    ManagementContext& _context;
    int _subTab = 0;
    GarageWorkshopLoader* _loader = nullptr;
    QPushButton* _tabOrders = nullptr;
    QPushButton* _tabConsignes = nullptr;
    QStackedWidget* _frame = nullptr;
    QStackedWidget* _tabs = nullptr;
    GarageOrdersTab* _ordersTab = nullptr;
    GarageConsignesTab* _consignesTab = nullptr;
};
