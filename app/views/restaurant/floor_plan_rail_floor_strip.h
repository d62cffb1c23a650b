#pragma once

#include <QList>
#include <QWidget>

#include "views/restaurant/floor_plan_status_filter.h"

class FloorStatusFilterMenuButton;
class FloorStatusFilterPills;
class QFrame;
class QLabel;
class QPushButton;

// The strip across the top of the floor plan: the status filter (pills when there is room,
// else the drop-down; in edit mode the name of the floor being drawn), the switch between the
// blueprint and the grid, the inspector toggle with the number of open checks, and the buttons
// of the waiter sections, of edit mode and of the way back to the counter. It keeps no state of its own: the
// floor plan hands it what to show at each redraw. UI thread only.
class FloorPlanFloorStrip : public QWidget {
    Q_OBJECT

public:
    struct State {
        bool narrow = false;
        bool compactLabels = false; // below 1150: the short labels
        bool roomForPills = false;  // 960 and more
        FloorStatusFilter filter = FloorStatusFilter::all;
        QList<FloorStatusFilterMeta> metas; // one per member, in order
        int openChecks = 0;
        bool showSections = false;
        bool showEditor = false; // the edit toggle, for those who may administer
        bool editMode = false;
        bool blueprint = true; // "2D" is the selected half of the view switch
        bool inspectorOpen = false;
        QString floorName; // empty: no floor selected
    };

    explicit FloorPlanFloorStrip(QWidget* parent = nullptr);

    void setState(const State& state);

    FloorStatusFilterPills* pills() const { return _pills; }
    FloorStatusFilterMenuButton* filterMenu() const { return _menu; }
    QPushButton* sectionsButton() const { return _sections; }
    QPushButton* editorButton() const { return _editor; }
    QLabel* openChecksBadge() const { return _checksBadge; }
    QPushButton* inspectorToggle() const { return _checks; }
    QPushButton* blueprintButton() const { return _blueprint; }
    QPushButton* gridButton() const { return _gridView; }
    QLabel* editTitle() const { return _editTitle; }

signals:
    void filterChosen(FloorStatusFilter filter);
    void sectionsRequested();
    void editorRequested();
    void backToCounterRequested();
    void viewChosen(bool blueprint);
    void inspectorToggled();
    void editToggled();

private:
    FloorStatusFilterPills* _pills = nullptr;
    FloorStatusFilterMenuButton* _menu = nullptr;
    QWidget* _filterGap = nullptr;
    QLabel* _editTitle = nullptr;
    QFrame* _switch = nullptr;
    QPushButton* _blueprint = nullptr;
    QPushButton* _gridView = nullptr;
    QPushButton* _checks = nullptr;
    QLabel* _checksIcon = nullptr;
    QLabel* _checksLabel = nullptr;
    QLabel* _checksBadge = nullptr;
    QPushButton* _sections = nullptr;
    QPushButton* _editor = nullptr;
    QPushButton* _counter = nullptr;
};
