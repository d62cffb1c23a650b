#pragma once

#include <optional>

#include <QList>
#include <QSize>
#include <QSizeF>
#include <QString>

#include "models/floor.h"
#include "models/restaurant_table.h"
#include "views/widgets/pos_dialog_shell.h"

class DialogKeyboard;
class QLabel;
class QLineEdit;
class QPushButton;
class RestaurantProvider;
class TableShapePicker;

// The form of the floor and table editor that creates a table or edits one: its name, seats,
// shape, size on the 2D plan and floor. It returns the resulting table without saving it (the
// editor saves it, through applyEdits onto the row as stored by then); an edited table keeps
// its service state, leisure rates and relay, and its position unless it moves to another
// floor, where it takes a free slot. It reads the restaurant state only to list the tables of
// the chosen floor. UI thread only.
class TableFormDialog : public PosDialogShell {
    Q_OBJECT

public:
    // Size templates.
    enum Template { compact = 0, standard = 1, large = 2 };

    TableFormDialog(const std::optional<RestaurantTable>& table, const std::optional<Floor>& currentFloor,
        const QList<RestaurantTable>& currentFloorTables, const QList<Floor>& floors, RestaurantProvider& restaurant,
        QWidget* parent = nullptr);

    // Shows the form over `parent` until it closes; the table to save, or none when cancelled.
    static std::optional<RestaurantTable> ask(QWidget* parent, const std::optional<RestaurantTable>& table,
        const std::optional<Floor>& currentFloor, const QList<RestaurantTable>& currentFloorTables, const QList<Floor>& floors,
        RestaurantProvider& restaurant);

    // The size of a template for a shape; a value other than compact and large reads as standard.
    static QSizeF resolvePresetSize(TableShape shape, int sizeTemplate);
    // The template an existing table starts on, from its size.
    static int templateOf(const RestaurantTable& table);
    // Width 300..580 from the window less 32; height at most the larger of the window less 32
    // and 320.
    static QSize contentSizeFor(QSize window);
    // What the form changed from `opened` to `edited` (name, seats, shape, size, and floor with
    // position when the floor changed), laid on `stored`, the row as it is now: the service
    // state a station wrote while the form was open is kept.
    static RestaurantTable applyEdits(const RestaurantTable& stored, const RestaurantTable& opened, const RestaurantTable& edited);

    qint64 capacity() const { return _capacity; }
    TableShape selectedShape() const { return _selectedShape; }
    int sizeTemplate() const { return _sizeTemplate; }
    QString targetFloorId() const { return _targetFloorId; }
    QLineEdit* nameField() const { return _nameCtrl; }
    std::optional<RestaurantTable> result() const { return _result; }

    // "Enregistrer": nothing on a blank name, else builds the table and closes.
    void save();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* buildCapacity(QWidget* parent);
    QWidget* buildTemplates(QWidget* parent);
    QWidget* buildFloors(QWidget* parent);
    void setCapacity(qint64 seats);
    void refresh();

    std::optional<RestaurantTable> _table;
    std::optional<Floor> _currentFloor;
    QList<RestaurantTable> _currentFloorTables;
    QList<Floor> _floors;
    RestaurantProvider& _restaurant;

    qint64 _capacity = 4;
    TableShape _selectedShape = TableShape::square;
    QString _targetFloorId;
    int _sizeTemplate = standard;
    std::optional<RestaurantTable> _result;

    QLineEdit* _nameCtrl = nullptr;
    QPushButton* _minus = nullptr;
    QPushButton* _plus = nullptr;
    QLabel* _capacityLabel = nullptr;
    QList<QPushButton*> _seatChips;
    TableShapePicker* _shapes = nullptr;
    QList<QPushButton*> _templateTiles;
    QList<QPushButton*> _floorChips;
    DialogKeyboard* _keyboard = nullptr;
};
