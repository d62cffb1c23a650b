/*
 * Switches the edit panel between the floor's summary and the properties of the selected table.
 * Both pages are built once in the same scrolling column, and refresh() shows one and hides the
 * other according to the workspace's frame.
 */
#include "views/restaurant/floor_edit_inspector.h"

#include <QScrollArea>
#include <QVBoxLayout>

#include "views/restaurant/floor_edit_floor_summary.h"
#include "views/restaurant/floor_edit_table_properties.h"
#include "views/restaurant/floor_plan_workspace.h"

FloorEditInspector::FloorEditInspector(FloorPlanWorkspace& workspace, QWidget* parent)
    : QWidget(parent)
    , _workspace(workspace)
{
    setObjectName(QStringLiteral("floorEditInspector"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    _scroll = new QScrollArea(this);
    _scroll->setObjectName(QStringLiteral("floorEditInspectorScroll"));
    _scroll->setFrameShape(QFrame::NoFrame);
    _scroll->setWidgetResizable(true);
    _scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _scroll->setStyleSheet(QStringLiteral("#floorEditInspectorScroll, #floorEditInspectorBody { background: transparent; }"));
    outer->addWidget(_scroll);

    auto* body = new QWidget(_scroll);
    body->setObjectName(QStringLiteral("floorEditInspectorBody"));
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(16, 16, 16, 16);
    // Both pages stay in the column for good; a hidden one takes no room in the layout.
    _summary = new FloorEditFloorSummary(workspace, body);
    _properties = new FloorEditTableProperties(workspace, body);
    column->addWidget(_summary);
    column->addWidget(_properties);
    _scroll->setWidget(body);
    // Without this first call both pages would be visible together.
    refresh();
}

void FloorEditInspector::refresh()
{
    const FloorPlanFrame& frame = _workspace.frame();
    // A table of another floor (selected before the floor changed) is not this floor's to edit.
    const bool ofFloor = frame.floor && frame.selected && frame.selected->floorId == frame.floor->id;
    _summary->setVisible(!ofFloor);
    _properties->setVisible(ofFloor);
    if (ofFloor) {
        _properties->showTable(*frame.selected);
    } else {
        // Called each time the properties page gives way to the summary, before the workspace is
        // told anything.
        _properties->forgetName();
        // The workspace's selection is cleared only when the frame has none. A table selected on
        // another floor also shows the summary, but the workspace is not told to drop it.
        if (!frame.selected)
            _workspace.syncSelectedTable(std::nullopt);
        _summary->refresh();
    }
}
