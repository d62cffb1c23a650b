#include "views/restaurant/floor_plan_view.h"

#include <QListView>
#include <QPointer>
#include <QStackedWidget>
#include <QTimer>

#include "views/restaurant/floor_blueprint_canvas.h"
#include "views/restaurant/floor_inspector_panel.h"
#include "views/restaurant/floor_plan_status_filter_empty.h"
#include "views/restaurant/floor_plan_workspace.h"

// The canvas area of the floor plan: the blueprint or the grid, and over them the dimming
// layer and the inspector; and the view and edit-mode switches that decide what it shows.

bool FloorPlanView::showsBlueprintPage() const
{
    return _canvasPages->currentWidget() == _blueprint;
}

void FloorPlanView::refreshCanvasArea(bool narrow, bool hasTables)
{
    // A floor without tables (or no floor) keeps its empty state, whichever view was chosen.
    const bool blueprint = _workspace->showsBlueprint(narrow) && hasTables;
    _canvasPages->setCurrentWidget(blueprint ? static_cast<QWidget*>(_blueprint) : _gridPage);
    if (blueprint)
        _blueprint->refresh();
    const bool open = _workspace->inspectorOpen();
    _inspector->setBottomSheet(narrow);
    _inspector->setVisible(open);
    _dimmer->setVisible(open && !(_workspace->frame().mayAdminister && _workspace->editMode()));
    if (open)
        _inspector->refresh();
    placeOverlays();
}

void FloorPlanView::placeOverlays()
{
    if (!_inspector || !_dimmer)
        return;
    const QRect area = _canvas->rect();
    _dimmer->setGeometry(area);
    if (isNarrow(width())) {
        const int height = bottomSheetHeight(area.height());
        _inspector->setGeometry(0, area.height() - height, area.width(), height);
    } else {
        const int side = std::min(sideInspectorWidth(width()), area.width());
        _inspector->setGeometry(area.width() - side, 0, side, area.height());
    }
    // A floor without tables is told in the room the side panel leaves, not under it.
    const QRect panel = _inspector->geometry();
    const bool aside = _inspector->isVisibleTo(_canvas) && !isNarrow(width()) && panel.width() < area.width();
    const bool atRight = panel.center().x() > area.center().x();
    _emptyState->setContentsMargins(aside && !atRight ? panel.right() + 1 : 0, 0, aside && atRight ? area.width() - panel.left() : 0, 0);
    _dimmer->raise();
    _inspector->raise();
}

void FloorPlanView::chooseView(bool blueprint)
{
    _workspace->chooseBlueprintView(blueprint);
    // The grid cannot be drawn on: choosing it leaves edit mode and its inspector.
    if (!blueprint && _workspace->editMode()) {
        _workspace->setEditMode(false);
        _workspace->setInspectorOpen(false);
    }
}

void FloorPlanView::toggleEditMode()
{
    if (_workspace->editMode()) {
        _workspace->setEditMode(false);
        _workspace->setInspectorOpen(false);
        return;
    }
    // Edit mode draws on the blueprint, with the edit inspector open.
    _workspace->setEditMode(true);
    _workspace->chooseBlueprintView(true);
    _workspace->setInspectorOpen(true);
}

void FloorPlanView::forceEditModeOffLater()
{
    if (_editOffPending)
        return;
    _editOffPending = true;
    QPointer<FloorPlanView> self(this);
    QTimer::singleShot(0, this, [self] {
        if (!self)
            return;
        self->_editOffPending = false;
        if (!self->mayAdminister() && self->_workspace->editMode())
            self->_workspace->setEditMode(false);
    });
}
