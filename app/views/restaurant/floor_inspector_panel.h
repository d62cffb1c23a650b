#pragma once

#include <QWidget>

class FloorPlanWorkspace;

// The panel the floor plan lays over the plan while its inspector is open: a column at the
// right on wide layouts, a bottom sheet on narrow ones. In edit mode it holds the edit
// inspector; otherwise the open checks of the service (tables in service and counter tickets)
// under the selected table's card. Redrawn from the workspace's frame by `refresh`. UI thread only.
class FloorInspectorPanel : public QWidget {
    Q_OBJECT

public:
    explicit FloorInspectorPanel(FloorPlanWorkspace& workspace, QWidget* parent = nullptr);

    void setBottomSheet(bool bottomSheet);
    bool isBottomSheet() const { return _bottomSheet; }
    void refresh();

private:
    FloorPlanWorkspace& _workspace;
    bool _bottomSheet = false;
};
