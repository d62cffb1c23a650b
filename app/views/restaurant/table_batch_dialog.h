#pragma once

#include <QList>
#include <QSize>
#include <QString>

#include "models/floor.h"
#include "models/restaurant_table.h"
#include "views/widgets/pos_dialog_shell.h"

class QLabel;
class QPushButton;
class RestaurantProvider;
class TableShapePicker;

// Creates several identical tables on one floor at once: a number of tables, the seats of each
// and a shape are chosen, then "Générer" places each on the next free slot of the floor's grid
// and saves it through the restaurant state, one after the other, and the form closes. The
// tables are named from the number the floor had at opening on ("T7" after six), without
// looking at the names already taken. UI thread only.
class TableBatchDialog : public PosDialogShell {
    Q_OBJECT

public:
    TableBatchDialog(RestaurantProvider& restaurant, const Floor& floor, const QList<RestaurantTable>& floorTables,
        QWidget* parent = nullptr);

    // Width 300..540 from the window less 32; height at most the larger of the window less 32
    // and 320.
    static QSize contentSizeFor(QSize window);

    int count() const { return _count; }
    qint64 seats() const { return _seats; }
    TableShape shape() const { return _shape; }

    // The generate button: saves the batch (storage failures reach the caller) and closes.
    void generate();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* buildChoices(QWidget* parent);
    void refresh();

    RestaurantProvider& _restaurant;
    Floor _floor;
    QList<RestaurantTable> _floorTables;
    int _count = 6;
    qint64 _seats = 4;
    TableShape _shape = TableShape::square;

    QLabel* _summary = nullptr;
    QList<QPushButton*> _countChips;
    QList<QPushButton*> _seatChips;
    TableShapePicker* _shapes = nullptr;
    QPushButton* _generate = nullptr;
};
