#pragma once

#include <QList>
#include <QString>

#include "models/restaurant_table.h"
#include "views/restaurant/floor_card_head.h"
#include "views/restaurant/floor_card_look.h"

class FloorPlanWorkspace;
class QLabel;
class QPushButton;

// The card of a free table: how many covers, then the way in. The covers are the workspace's,
// proposed for the selected table. UI thread only.
class FloorCardFree : public FloorCardLook::Frame {
    Q_OBJECT

public:
    explicit FloorCardFree(FloorPlanWorkspace& workspace, QWidget* parent = nullptr);

    void showTable(const RestaurantTable& table, const QString& floorName);

    static constexpr int kMinCovers = 1;
    static constexpr int kMaxCovers = 24;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void restyle();

    FloorPlanWorkspace& _workspace;
    RestaurantTable _table;

    QLabel* _badge = nullptr;
    QLabel* _chip = nullptr;
    FloorCardHead _head;
    QList<QPushButton*> _picks;
    QPushButton* _open = nullptr;
};
