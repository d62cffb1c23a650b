#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QString>

#include "models/restaurant_table.h"

// The tables the floor and table editor lists: those of its current floor that pass the filter,
// each with the status it is drawn in. Refilled from the restaurant state at each redraw; a
// refill with the same tables in the same order is told as changed data, not as a new list, so
// the view repaints the cards on screen and keeps its scroll position and current card.
class FloorPlanEditorTableModel : public QAbstractListModel {
    Q_OBJECT

public:
    enum Role {
        TableIdRole = Qt::UserRole + 1,
        NameRole,        // "Table " and the name
        DetailRole,      // the shape's label, " • " and the seats ("1 couvert", "n couverts")
        SeatCountRole,   // the stepper's "n pl."
        SeatsRole,       // qint64
        ShapeRole,       // TableShape as int
        StatusRole,      // the shown TableStatus as int
        StatusLabelRole, // "Libre", "Occupée"...
        MinusEnabledRole // a table of one seat or fewer loses none
    };

    struct Row {
        RestaurantTable table;
        // A free table whose check in the cart holds lines is shown occupied.
        TableStatus shownStatus = TableStatus::free;
    };

    using QAbstractListModel::QAbstractListModel;

    void setRows(QList<Row> rows);
    const RestaurantTable& tableAt(int row) const { return _rows.at(row).table; }
    // The row of the table, -1 when it is not listed.
    int rowOf(const QString& tableId) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    // "1 couvert" for one seat or fewer, else "n couverts".
    static QString seatText(qint64 seats);
    // The label of a status, as every screen of the floor plan shows it.
    static QString statusLabel(TableStatus status);

private:
    QList<Row> _rows;
};
