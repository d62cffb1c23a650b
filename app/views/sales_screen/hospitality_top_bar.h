#pragma once

#include <QWidget>

class SalesScreen;

// The bar above the workspace of restaurants and fast-food counters: the drawer button, the
// brand, the operator, the workspace switch (floor plan, the table's order, takeaway), the
// failed prints and the cash session; administrators also get the "Écrans" menu entries
// through the drawer. From 820 wide it is one row; below, two rows.
class HospitalityTopBar : public QWidget {
    Q_OBJECT

public:
    HospitalityTopBar(SalesScreen* screen, QWidget* parent = nullptr);

    Q_INVOKABLE void rebuild();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void selectFloorPlan();
    void selectCarte();
    void selectTakeaway();

    SalesScreen* _screen;
    int _builtWidthClass = -1;
};
