#pragma once

#include <QWidget>

#include "models/repair_order.h"

class ManagementContext;

// The management window's garage workshop: the repair orders and the core-charge deposits,
// as two sub-tabs. A repair order handed to the till is signalled with `checkoutOrder`.
class GarageWorkshopPanel : public QWidget {
    Q_OBJECT

public:
    // `initialTab`: 0 repair orders, 1 deposits (clamped).
    GarageWorkshopPanel(ManagementContext& context, int initialTab = 0, QWidget* parent = nullptr);
    ~GarageWorkshopPanel() override;

signals:
    void checkoutOrder(const RepairOrder& order);

private:
    ManagementContext& _context;
};
