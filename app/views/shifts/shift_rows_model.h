#pragma once

#include <QAbstractListModel>
#include <QColor>
#include <QString>

#include <vector>

// One row of the cash session's lists (past shifts, cash movements): a marker, a title, a
// detail line, an amount and a note under it.
struct ShiftListRow {
    QString marker;
    QColor markerColour;
    QString title;
    QString detail;
    QString value;
    QColor valueColour;
    QString note;
    QColor noteColour;
    bool framed = false;
    QString key; // what a tap on the row refers to
};

class ShiftRowsModel : public QAbstractListModel {
    Q_OBJECT

public:
    enum Role { TitleRole = Qt::UserRole + 1, DetailRole, ValueRole, NoteRole, KeyRole };

    using QAbstractListModel::QAbstractListModel;

    void setRows(std::vector<ShiftListRow> rows);
    const ShiftListRow& row(int index) const { return _rows.at(size_t(index)); }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    std::vector<ShiftListRow> _rows;
};
