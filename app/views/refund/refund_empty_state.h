#pragma once

#include <QWidget>

#include "models/sale_order.h"

class QLabel;
class QListView;
class QStackedWidget;
class RefundRecentModel;

// The refund dialog before a ticket is loaded: the three steps, then the recent tickets that
// match the search field (or, when none does, how to load one). Choosing a row asks the
// dialog to load that ticket.
class RefundEmptyState : public QWidget {
    Q_OBJECT

public:
    explicit RefundEmptyState(QWidget* parent = nullptr);

    void setOrders(const QList<SaleOrder>& orders);
    QListView* list() const { return _list; }

signals:
    void orderChosen(const SaleOrder& order);

private:
    QLabel* _countLabel;
    QStackedWidget* _pages;
    QListView* _list;
    RefundRecentModel* _model;
};
