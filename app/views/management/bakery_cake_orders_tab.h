#pragma once

#include <QList>
#include <QString>
#include <QWidget>

#include "models/cake_order.h"
#include "views/management/cake_order_model.h"

class BakeryProductionPanel;
class CakeOrderDelegate;
class QBoxLayout;
class QGridLayout;
class QLabel;
class QListView;
class QPushButton;
class QStackedWidget;

// The cake orders of the bakery panel: the figures of the active orders, the status filter,
// one card per order in pickup order, and the steps of an order: forward through the workshop
// statuses, then to the till for its balance. The lists are the panel's; the filter and the
// busy flag of a status change live as long as the tab.
class BakeryCakeOrdersTab : public QWidget {
    Q_OBJECT

public:
    explicit BakeryCakeOrdersTab(BakeryProductionPanel& panel, QWidget* parent);

    static QStringList filterValues();
    QString filter() const { return _filter; }
    void setFilter(const QString& value);
    bool isBusy() const { return _busy; }
    bool isEmptyShown() const;

    CakeOrderModel* model() const { return _model; }
    CakeOrderDelegate* delegate() const { return _delegate; }
    QListView* list() const { return _list; }

    void redraw();
    void advanceStatus(const QString& orderId, const QString& status);
    void checkout(const QString& orderId);
    void openNewCakeOrderModal();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void refreshChips();
    void arrangeSummary(int width);
    std::optional<CakeOrder> orderOf(const QString& orderId) const;
    // The order as stored now: another register may have moved it since the list was read.
    std::optional<CakeOrder> storedOrder(const QString& orderId);
    // The order is no longer active: say so and redraw from the stored lists.
    void refuseStale();

    BakeryProductionPanel& _panel;
    QString _filter = QStringLiteral("all");
    bool _busy = false;
    bool _awaitingReload = false;
    QBoxLayout* _column = nullptr;
    QGridLayout* _summary = nullptr;
    QList<QWidget*> _pills;
    QPushButton* _create = nullptr;
    int _summaryMode = -1;
    QLabel* _kpiActive = nullptr;
    QLabel* _kpiDeposits = nullptr;
    QLabel* _kpiBalances = nullptr;
    QList<QPushButton*> _chips;
    QStackedWidget* _body = nullptr;
    QListView* _list = nullptr;
    CakeOrderModel* _model = nullptr;
    CakeOrderDelegate* _delegate = nullptr;
};
