#pragma once

#include <QList>
#include <QScrollArea>

#include "views/restaurant/floor_plan_status_filter.h"

class QPushButton;

// The six status pills of a wide floor strip, in a row that scrolls sideways when the strip
// is short of room: label and count, the current one in its colour. A tap on the current
// pill (but "Toutes") turns the filter off. UI thread only.
class FloorStatusFilterPills : public QScrollArea {
    Q_OBJECT

public:
    explicit FloorStatusFilterPills(QWidget* parent = nullptr);

    // `metas` holds one entry per member, in their order.
    void setState(FloorStatusFilter current, const QList<FloorStatusFilterMeta>& metas);
    // The pill of a filter; its object name is "floorPlanFilterPill_" + the member's name.
    QPushButton* pill(FloorStatusFilter filter) const;

    QSize minimumSizeHint() const override;

signals:
    void chosen(FloorStatusFilter filter);

private:
    QList<QPushButton*> _pills;
    FloorStatusFilter _current = FloorStatusFilter::all;
    int _wholeWidth = 0;
};
