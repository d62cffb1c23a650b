#pragma once

#include <QWidget>

class ManagementContext;

// "Menus & Happy Hour": the combo menus and the pricing rules.
class CombosAndHappyHourPanel : public QWidget {
    Q_OBJECT

public:
    CombosAndHappyHourPanel(ManagementContext& context, QWidget* parent);

private:
    ManagementContext& _context;
};
