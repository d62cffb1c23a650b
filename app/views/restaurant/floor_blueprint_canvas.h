#pragma once

#include <optional>

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QTimer>
#include <QWidget>

#include "models/restaurant_table.h"
#include "views/restaurant/floor_blueprint_labels.h"
#include "views/restaurant/floor_blueprint_layout.h"
#include "views/restaurant/floor_blueprint_table_state.h"

class FloorPlanWorkspace;

// The selected floor drawn as an architect's plan: the tables at their places with their
// furniture and what a waiter reads on them; a tap, a long press or a right click on a table
// goes to the workspace's tap rules, and in edit mode the tables are dragged to new places.
// The plan zooms (wheel, pinch) and pans (dragging the bare floor, outside edit mode). The
// arrow keys move a focus ring from table to table, Enter opens the one it is on. Without a
// floor or a table there is no plan: the workspace shows its empty-floor state instead.
// Redrawn from the workspace's frame by `refresh`. UI thread only.
class FloorBlueprintCanvas : public QWidget {
    Q_OBJECT

public:
    explicit FloorBlueprintCanvas(FloorPlanWorkspace& workspace, QWidget* parent = nullptr);

    void refresh();

    static constexpr int kLongPressMs = 500;
    static constexpr double kMinZoom = 0.85;
    static constexpr double kMaxZoom = 2.2;

    bool isEmptyFloor() const;
    // The status filter of the tables drawn whole; by default the floor plan view's around it.
    void setStatusFilter(std::optional<FloorStatusFilter> filter);

    // What the plan shows on this redraw, for those who check it.
    struct Entry {
        RestaurantTable table;
        QPointF position; // display position in floor units
        QRectF box;       // in the canvas, zoom and pan applied
        FloorBlueprintTableState state;
    };
    FloorBlueprintLayout::Plan plan() const;
    QList<Entry> entries() const;
    std::optional<Entry> entryOf(const QString& tableId) const;
    QList<FloorBlueprintLabelRow> labelsOf(const Entry& entry) const;
    // The scale the table's labels are drawn at (1: their own size).
    double labelScaleOf(const Entry& entry) const;
    // Where the caption's words stand in the canvas.
    QRectF captionRect() const;
    QString captionText() const;
    bool showsHint() const;
    bool showsEditBadge() const;
    double zoom() const { return _zoom; }
    QString focusedTableId() const { return _focusedId; }
    QTimer& longPressTimer() { return _longPress; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    FloorStatusFilter statusFilter() const;
    QList<Entry> computeEntries() const;
    void invalidate();
    QTransform viewTransform() const;
    std::optional<Entry> hit(const QPointF& position) const;
    void paintPlanFrame(QPainter& painter, const FloorBlueprintLayout::Plan& plan);
    void paintTable(QPainter& painter, const Entry& entry, double scale);
    void paintCaption(QPainter& painter, const FloorBlueprintLayout::Plan& plan, const QList<Entry>& all);
    QRectF labelArea(const Entry& entry, double scale) const;
    void zoomAround(const QPointF& anchor, double factor);
    void clampPan();
    void startDrag(const Entry& entry);
    void updateDrag(const QPointF& pixels);
    void endDrag();
    void cancelDrag();
    void moveFocus(int dx, int dy);
    void onLongPress();
    void updateCursor(const QPointF& position);

    FloorPlanWorkspace& _workspace;
    std::optional<FloorStatusFilter> _filter;
    double _zoom = 1;
    QPointF _pan;
    QTimer _longPress;
    QPointF _pressPos;
    QPointF _lastPos;
    QString _pressedId;
    bool _pressed = false;
    bool _moved = false;
    bool _longPressed = false;
    bool _panning = false;
    // The table under the pointer's drag, as it was on the last redraw.
    std::optional<RestaurantTable> _dragTable;
    QPointF _dragDisplay;
    QString _focusedId;
    bool _focusVisible = false;
    // What the last paint drew, for the pointer's hit tests until the next change.
    mutable std::optional<QList<Entry>> _entries;
};
