#pragma once

#include <optional>

#include <QList>
#include <QWidget>

#include "models/restaurant_table.h"

class FloorEditLeisureSection;
class FloorPlanWorkspace;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

// The edit inspector for a selected table: its name, shape, seats, size, activity and rates,
// then duplication and deletion. Each control saves the table as last shown; the plan redraws
// from the stored table and shows it back here.
class FloorEditTableProperties : public QWidget {
    Q_OBJECT

public:
    explicit FloorEditTableProperties(FloorPlanWorkspace& workspace, QWidget* parent = nullptr);

    void showTable(const RestaurantTable& table);
    // Forgets the name loaded in the field, so that the next table shown loads its own.
    void forgetName() { _nameLoadedFor.reset(); }

    QLineEdit* nameField() const { return _name; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildHeader();
    QWidget* buildName();
    QWidget* buildShapes();
    QWidget* buildSeats();
    QWidget* buildSizes();
    QWidget* buildDuplication();
    QFrame* divider();
    QLabel* title(const QString& text);
    void save(const RestaurantTable::Changes& changes);
    void commitName();
    void restyle();

    FloorPlanWorkspace& _workspace;
    RestaurantTable _table;
    std::optional<QString> _nameLoadedFor;
    QList<QLabel*> _titles;
    QList<QFrame*> _dividers;
    QLabel* _caption = nullptr;
    QLabel* _tableTitle = nullptr;
    QPushButton* _headerDuplicate = nullptr;
    QPushButton* _close = nullptr;
    QLineEdit* _name = nullptr;
    QPushButton* _apply = nullptr;
    QList<QPushButton*> _shapes;
    QFrame* _seatsBox = nullptr;
    QPushButton* _seatsMinus = nullptr;
    QLabel* _seats = nullptr;
    QPushButton* _seatsPlus = nullptr;
    QList<QPushButton*> _sizes;
    QWidget* _leisureBlock = nullptr;
    FloorEditLeisureSection* _leisure = nullptr;
    QPushButton* _duplicate = nullptr;
    QPushButton* _twice = nullptr;
    QPushButton* _fourTimes = nullptr;
    QPushButton* _delete = nullptr;
};
