#pragma once

#include <QTimer>
#include <QWidget>

#include "models/course_type.h"

class CartItem;
class QListView;
class QPushButton;

// The action rows under the selected line of the order panel's list: "−", "+", "Options" and
// the bin, then, when any applies, "Remise", "Offert", the hold toggle and the course menu. It
// is a real widget laid over the list's viewport, in the extra height the line delegate gives
// the selected row, and it follows that row when the list scrolls, is resized or lays its rows
// out again. It only says which button was tapped, for the row it was shown for: the panel finds
// the cart's line and runs the flow. UI thread only.
class OrderPanelLineActions : public QWidget {
    Q_OBJECT

public:
    // Which buttons of the second row a line shows under the settings.
    struct Shown {
        bool discount = false;
        bool comp = false;
        bool hold = false;
        bool held = false;
        bool course = false;
        bool secondRow() const { return discount || comp || hold || course; }
    };

    static constexpr int kButtonHeight = 44;

    static Shown shownFor(const CartItem& line, bool tableService, bool discountAllowed, bool holdAndFire);
    // The height the rows take under the line: one row, or two.
    static int heightFor(const Shown& shown);

    explicit OrderPanelLineActions(QListView* list);

    // Shows the rows for the line drawn at `row` (none: -1 hides them).
    void showLine(int row, const CartItem& line, const Shown& shown);
    void hideLine();
    int row() const { return _row; }
    // Lays the rows over the bottom of their row, or hides them when the row is out of view.
    void place();

signals:
    void decrementTapped(int row);
    void incrementTapped(int row);
    void optionsTapped(int row);
    void deleteTapped(int row);
    void discountTapped(int row);
    void compTapped(int row);
    void holdTapped(int row);
    // `lineId`: the line the menu was opened on (the row may show another line by the choice).
    void courseChosen(int row, const QString& lineId, CourseType course);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void schedulePlace();
    void openCourseMenu();

    QListView* _list;
    QTimer _placeLater;
    int _row = -1;
    CourseType _course = CourseType::main;
    QString _lineId;
    Shown _shown;

    QWidget* _second = nullptr;
    QPushButton* _minus = nullptr;
    QPushButton* _plus = nullptr;
    QPushButton* _options = nullptr;
    QPushButton* _delete = nullptr;
    QPushButton* _discount = nullptr;
    QPushButton* _comp = nullptr;
    QPushButton* _hold = nullptr;
    QPushButton* _courseButton = nullptr;
};
