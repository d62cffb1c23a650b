#pragma once

#include <QList>
#include <QWidget>

#include "views/restaurant/floor_plan_rail_summary.h"

class FloorRailCard;
class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

// The floors rail at the left of the floor plan on layouts that are not narrow: a header with
// the number of floors, one card per floor (occupancy, leisure alerts, ready at the pass),
// and the creation of a floor for those allowed to. A tap on a card chooses its floor. It keeps
// no state of its own: the floor plan hands it the summaries at each redraw. UI thread only.
class FloorPlanRail : public QWidget {
    Q_OBJECT

public:
    explicit FloorPlanRail(QWidget* parent = nullptr);

    void setFloors(const QList<FloorRailSummary>& floors, bool canCreateFloor);
    // The card of each floor, in order; object names "floorChip0", "floorChip1", ...
    QList<FloorRailCard*> cards() const { return _cards; }
    QPushButton* newFloorButton() const { return _newFloor; }

signals:
    void floorChosen(const QString& floorId);
    void newFloorRequested();

private:
    QLabel* _count = nullptr;
    QLabel* _empty = nullptr;
    QScrollArea* _scroll = nullptr;
    QVBoxLayout* _list = nullptr;
    QList<FloorRailCard*> _cards;
    QPushButton* _newFloor = nullptr;
};
