#pragma once

#include <QWidget>

class FloorPlanWorkspace;
class QFrame;
class QLabel;
class QPushButton;

// The edit inspector when no table of the floor is selected: the floor's name, its tables and
// seats, how to edit, and a quick way to add a table.
class FloorEditFloorSummary : public QWidget {
    Q_OBJECT

public:
    explicit FloorEditFloorSummary(FloorPlanWorkspace& workspace, QWidget* parent = nullptr);

    void refresh();

private:
    FloorPlanWorkspace& _workspace;
    QLabel* _icon = nullptr;
    QLabel* _title = nullptr;
    QPushButton* _close = nullptr;
    QFrame* _card = nullptr;
    QLabel* _floorName = nullptr;
    QLabel* _counts = nullptr;
    QLabel* _help = nullptr;
    QPushButton* _addTable = nullptr;
};
