#pragma once

#include <QAbstractListModel>
#include <QColor>
#include <QIcon>
#include <QList>
#include <QString>
#include <QStyledItemDelegate>

#include "models/restaurant_table.h"

// One table that the check of the source table can be moved to, as the transfer and merge
// dialog offers it.
struct TransferCandidate {
    RestaurantTable table;
    QString floorName; // empty: no room chip
    double amount = 0; // the check's total with tax, shown in merge mode when above 0
};

// The candidate tables of the transfer and merge dialog, in the order of the floor plan. A new
// list is applied row by row (removed, changed, added rows) and a new target repaints its two
// rows, so a tap never resets the list under the finger.
class TableTransferCandidateModel : public QAbstractListModel {
    Q_OBJECT

public:
    enum Role {
        TableIdRole = Qt::UserRole + 1,
        TitleRole,        // "Table 4"
        BadgeRole,        // the table's name, inside its badge
        FloorNameRole,    // the room's name, empty for none
        DetailRole,       // "Ronde • 4 places"
        AmountTextRole,   // the amount as money, empty when none is shown
        StatusColourRole, // QColor
        RoundRole,        // bool: a round table's badge is rounder
        SelectedRole,     // bool
        MergeModeRole     // bool: the accent of the row
    };

    explicit TableTransferCandidateModel(QObject* parent = nullptr);

    void setCandidates(const QList<TransferCandidate>& candidates, bool mergeMode);
    void setSelectedId(const QString& tableId);
    QString selectedId() const { return _selectedId; }
    bool isMergeMode() const { return _mergeMode; }
    TransferCandidate candidateAt(int row) const { return _rows.value(row); }
    int rowOfTable(const QString& tableId) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    // "Ronde", "Carrée", "Rectangulaire", "Banquette".
    static QString shapeLabel(TableShape shape);
    // In merge mode the colour of the stored status; a transfer goes to a free table, green.
    static QColor statusColour(TableStatus status, bool mergeMode);
    // The accent of a mode: amber to merge, blue to transfer.
    static QColor accentOf(bool mergeMode);
    // The merge pictogram (the split one turned upside down: two ways that join).
    static QIcon mergeIcon(const QColor& colour, int pixelSize);

private:
    QList<TransferCandidate> _rows;
    QString _selectedId;
    bool _mergeMode = false;
};

// Paints a candidate: the badge with the table's name in its status tint, "Table X" and its
// room chip, the shape and seats, the amount in merge mode, and the radio ring or the check of
// the chosen row (tinted and bordered in the mode's accent). Rows are 8 apart.
class TableTransferCandidateDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    static constexpr int kRowHeight = 76;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
