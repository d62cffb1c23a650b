#pragma once

#include <QWidget>

class FloorEditFloorSummary;
class FloorEditTableProperties;
class FloorPlanWorkspace;
class QScrollArea;

// The inspector's content in edit mode: the floor's summary when no table of it is selected,
// else the selected table's properties (name, shape, seats, size, activity and tariffs,
// duplication, deletion). UI thread only.
class FloorEditInspector : public QWidget {
    Q_OBJECT

public:
    explicit FloorEditInspector(FloorPlanWorkspace& workspace, QWidget* parent = nullptr);

    void refresh();

    FloorEditFloorSummary* summary() const { return _summary; }
    FloorEditTableProperties* properties() const { return _properties; }

private:
    FloorPlanWorkspace& _workspace;
    QScrollArea* _scroll = nullptr;
    FloorEditFloorSummary* _summary = nullptr;
    FloorEditTableProperties* _properties = nullptr;
};
