#pragma once

#include <QList>
#include <QScrollArea>

#include "views/restaurant/floor_plan_rail_summary.h"

class FloorRailCard;
class QHBoxLayout;
class QLabel;
class QPushButton;

// The floors of a narrow floor plan as one sideways row of tiles under the floor strip, in
// place of the rail; an add tile closes it for those allowed to create a floor. UI thread only.
class FloorPlanMobileFloors : public QScrollArea {
    Q_OBJECT

public:
    explicit FloorPlanMobileFloors(QWidget* parent = nullptr);

    void setFloors(const QList<FloorRailSummary>& floors, bool canCreateFloor);
    // Object names "floorTile0", "floorTile1", ...
    QList<FloorRailCard*> tiles() const { return _tiles; }
    QPushButton* addTile() const { return _add; }

signals:
    void floorChosen(const QString& floorId);
    void newFloorRequested();

private:
    QHBoxLayout* _row = nullptr;
    QLabel* _empty = nullptr;
    QList<FloorRailCard*> _tiles;
    QPushButton* _add = nullptr;
};
