#pragma once

#include <QList>
#include <QPushButton>

#include "views/restaurant/floor_plan_status_filter.h"

// The drop-down that chooses the status filter where the strip has no room for the pills:
// closed, the current filter's dot, label and count (tinted while a filter is on); opened,
// the six filters with their counts. UI thread only.
class FloorStatusFilterMenuButton : public QPushButton {
    Q_OBJECT

public:
    explicit FloorStatusFilterMenuButton(QWidget* parent = nullptr);

    // `metas` holds one entry per member, in their order. `compact` is the tight-strip form.
    void setState(FloorStatusFilter current, const QList<FloorStatusFilterMeta>& metas, bool compact);
    // Opens the list of filters (a click does the same).
    void openMenu();

signals:
    void chosen(FloorStatusFilter filter);

private:
    FloorStatusFilter _current = FloorStatusFilter::all;
    QList<FloorStatusFilterMeta> _metas;
};
