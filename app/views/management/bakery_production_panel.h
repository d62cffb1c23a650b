#pragma once

#include <QWidget>

#include "models/cake_order.h"

class ManagementContext;

// "Boulangerie & Gâteaux": production batches, unsold goods and cake orders.
class BakeryProductionPanel : public QWidget {
    Q_OBJECT

public:
    BakeryProductionPanel(ManagementContext& context, QWidget* parent);

signals:
    // The cashier takes a cake order's balance to the till: the window loads it into the
    // cart and closes.
    void orderForTill(const CakeOrder& order);

private:
    ManagementContext& _context;
};
