#pragma once

#include <QWidget>

#include "views/widgets/deferred_redraw.h"

class SalesScreen;

// The bar above the workspace of restaurants and fast-food counters: the drawer button, the
// brand, the operator, the workspace switch (floor plan, the table's order, takeaway), the
// failed prints, the kitchen queue and the cash session; administrators also get the
// "Écrans" menu. From 820 wide it is one row; below, two rows.
class HospitalityTopBar : public QWidget {
    Q_OBJECT

public:
    HospitalityTopBar(SalesScreen* screen, QWidget* parent = nullptr);

    Q_INVOKABLE void rebuild();
    Q_INVOKABLE void scheduleRebuild();

    // The values of the "Écrans" menu in order (empty for a separator), and the action of one.
    static QStringList screensMenuValues(bool withSync);
    void runScreensEntry(const QString& value);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void openScreensMenu(QWidget* anchor, bool withSync);
    void selectFloorPlan();
    void selectCarte();
    void selectTakeaway();

    SalesScreen* _screen;
    DeferredRedraw _redraw { this, [this] { rebuild(); } };
    int _builtWidthClass = -1;
};
