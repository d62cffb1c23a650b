#pragma once

#include <QWidget>

class ManagementContext;

// "Multi-Sites & BI": the figures of every site and the infrastructure behind them.
class MultiSiteBiPanel : public QWidget {
    Q_OBJECT

public:
    MultiSiteBiPanel(ManagementContext& context, QWidget* parent);

private:
    ManagementContext& _context;
};
