#pragma once

#include <QString>
#include <QWidget>

#include "models/restaurant_table.h"
#include "views/widgets/deferred_redraw.h"

class FloorCardFree;
class FloorCardOccupied;
class FloorPlanWorkspace;

// The selected table's card in the service inspector: for a free table the covers and the way
// in; for a table in service its state, its check with what is left to send, its total and the
// actions of table service. Shown again by `showTable` at each redraw. UI thread only.
class FloorTableInspectorCard : public QWidget {
    Q_OBJECT

public:
    explicit FloorTableInspectorCard(FloorPlanWorkspace& workspace, QWidget* parent = nullptr);

    // `ready`: a kitchen ticket of the table waits at the pass.
    void showTable(const RestaurantTable& table, bool ready);

    // "< 1 min", "45 min", "2h 05".
    static QString formatElapsedLong(qint64 minutes);

    FloorCardFree* freeCard() const { return _free; }
    FloorCardOccupied* occupiedCard() const { return _occupied; }

private:
    // The shown table again, as the holders now have it.
    void refresh();

    FloorPlanWorkspace& _workspace;
    FloorCardFree* _free = nullptr;
    FloorCardOccupied* _occupied = nullptr;
    QString _tableId;
    bool _ready = false;
    DeferredRedraw _redraw{this, [this] { refresh(); }};
};
