#pragma once

#include <QWidget>

class ManagementContext;

// "Lots & DLC": the lots of the tracked articles and their expiry.
class LotsAndExpiryPanel : public QWidget {
    Q_OBJECT

public:
    LotsAndExpiryPanel(ManagementContext& context, QWidget* parent);

private:
    ManagementContext& _context;
};
