#pragma once

#include <QWidget>

class FloorPlanWorkspace;

// The selected floor drawn as an architect's plan: the tables at their places with their
// furniture and what a waiter reads on them; a tap, a long press or a right click on a table
// goes to the workspace's tap rules, and in edit mode the tables are dragged to new places.
// Redrawn from the workspace's frame by `refresh`. UI thread only.
class FloorBlueprintCanvas : public QWidget {
    Q_OBJECT

public:
    explicit FloorBlueprintCanvas(FloorPlanWorkspace& workspace, QWidget* parent = nullptr);

    void refresh();

private:
    FloorPlanWorkspace& _workspace;
};
