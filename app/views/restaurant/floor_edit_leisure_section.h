#pragma once

#include <functional>

#include <QList>
#include <QWidget>

#include "models/restaurant_table.h"

class FloorEditTariffStepper;
class QLabel;
class QPushButton;

// The leisure add-on's part of the table properties: the activity of the table and, for a
// leisure table, its default billing and its two rates. It proposes changes; the owner saves.
class FloorEditLeisureSection : public QWidget {
    Q_OBJECT

public:
    explicit FloorEditLeisureSection(QWidget* parent = nullptr);

    void showTable(const RestaurantTable& table);
    std::function<void(const RestaurantTable::Changes&)> onChange;

    // The changes choosing `kind` brings: a billiard or snooker table is a 196 x 112
    // rectangle, a console a booth of its size, a dining table keeps its shape.
    static RestaurantTable::Changes changesForKind(TableKind kind);

private:
    void propose(const RestaurantTable::Changes& changes);

    QLabel* _title = nullptr;
    QList<QPushButton*> _kinds;
    QWidget* _leisure = nullptr;
    QLabel* _billingTitle = nullptr;
    QList<QPushButton*> _modes;
    FloorEditTariffStepper* _hourly = nullptr;
    FloorEditTariffStepper* _perGame = nullptr;
};
