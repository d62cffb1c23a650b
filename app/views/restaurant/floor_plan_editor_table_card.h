#pragma once

#include <QFrame>

#include "models/restaurant_table.h"

class QPushButton;

// One table of the floor and table editor: its shape badge, name, shape and seats, status pill,
// a seat stepper and the duplicate, edit and delete buttons, tinted by the status shown. The
// card only reports taps; the editor decides and writes. A tap plays the click sound first.
class FloorPlanEditorTableCard : public QFrame {
    Q_OBJECT

public:
    static constexpr int kHeight = 112;

    // `shownStatus` is the table's status as the floor plan shows it (a free table whose check
    // holds lines is occupied).
    FloorPlanEditorTableCard(const RestaurantTable& table, TableStatus shownStatus, bool compact, QWidget* parent = nullptr);

    const RestaurantTable& table() const { return _table; }
    QPushButton* minusButton() const { return _minus; }
    QPushButton* plusButton() const { return _plus; }

    // "1 couvert" for one seat or fewer, else "n couverts".
    static QString seatText(qint64 seats);
    // The label and the colour of a status, as every screen of the floor plan shows them.
    static QString statusLabel(TableStatus status);
    static QColor statusColour(TableStatus status);

signals:
    void seatsRequested(qint64 seats);
    void duplicateRequested();
    void editRequested();
    void deleteRequested();

private:
    RestaurantTable _table;
    QPushButton* _minus = nullptr;
    QPushButton* _plus = nullptr;
};
