#pragma once

#include <QWidget>

class FloorPlanWorkspace;

// The bar of edit mode across the top of the work area: quick creation of tables and floors,
// automatic arrangement, the grid switch, the full editor and the way out. UI thread only.
class FloorArchitectToolbar : public QWidget {
    Q_OBJECT

public:
    explicit FloorArchitectToolbar(FloorPlanWorkspace& workspace, QWidget* parent = nullptr);

    void refresh();

private:
    FloorPlanWorkspace& _workspace;
};
