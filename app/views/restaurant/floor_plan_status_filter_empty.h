#pragma once

#include <optional>

#include <QList>
#include <QWidget>

#include "models/floor.h"
#include "models/restaurant_table.h"

class QLabel;
class QPushButton;

// What the floor plan shows in place of the cards: a floor without tables (with, for those
// allowed to, the first table and the editor), no floor at all, or a filter and search that
// leave no table (with the button that lifts them). UI thread only.
class FloorPlanEmptyState : public QWidget {
    Q_OBJECT

public:
    explicit FloorPlanEmptyState(QWidget* parent = nullptr);

    // `mayAdminister` offers the first table (on a floor) and, when `canOpenEditor`, the editor.
    void showEmptyFloor(const std::optional<Floor>& floor, bool mayAdminister, bool canOpenEditor);
    void showNoMatch();

    QLabel* title() const { return _title; }
    QLabel* subtitle() const { return _subtitle; }
    QPushButton* quickAddButton() const { return _quickAdd; }
    QPushButton* editorButton() const { return _editor; }
    QPushButton* resetButton() const { return _reset; }

    // The table that the first button sets on `floor`: "T" + the first number from the count of
    // `tables` + 1 that no name takes (case aside), square, 4 seats, 112 wide, on the first
    // slot of the 20-unit grid that no table of `tables` stands near where the plan draws it.
    static RestaurantTable quickTableFor(const Floor& floor, const QList<RestaurantTable>& tables);

signals:
    void quickAddRequested();
    void editorRequested();
    void resetRequested();

private:
    QLabel* _icon = nullptr;
    QLabel* _title = nullptr;
    QLabel* _subtitle = nullptr;
    QPushButton* _quickAdd = nullptr;
    QPushButton* _editor = nullptr;
    QPushButton* _reset = nullptr;
};
