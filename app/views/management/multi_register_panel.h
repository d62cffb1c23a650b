#pragma once

#include <QWidget>

class ManagementContext;

// "Multi-Caisses & Z Global": the tills of the store live, and the consolidated Z.
class MultiRegisterSupervisionPanel : public QWidget {
    Q_OBJECT

public:
    MultiRegisterSupervisionPanel(ManagementContext& context, QWidget* parent);

private:
    ManagementContext& _context;
};
