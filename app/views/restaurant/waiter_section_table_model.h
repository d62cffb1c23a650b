#pragma once

#include <QAbstractListModel>
#include <QColor>
#include <QList>
#include <QSize>
#include <QStyledItemDelegate>

#include "models/restaurant_table.h"

// One tile of the section dialog's table grid: the table and whose section it is in.
struct WaiterSectionTile {
    RestaurantTable table;
    bool assigned = false;
    QString waiterName;   // "Serveur" for a waiter without a name; empty when unassigned
    QColor colour;        // the waiter's colour; invalid when unassigned
    bool ofBrush = false; // in the section of the waiter being painted

    bool operator==(const WaiterSectionTile& other) const;
};

// The tables of the floor shown, as tiles. Rows that keep their table are updated in place,
// so a paint redraws only the tiles it changed.
class WaiterSectionTableModel : public QAbstractListModel {
    Q_OBJECT

public:
    enum Role {
        tileRole = Qt::UserRole + 1,
        keyRole, // "section_assign_table_" followed by the table's id
    };

    using QAbstractListModel::QAbstractListModel;

    void setTiles(const QList<WaiterSectionTile>& tiles);
    const WaiterSectionTile& tile(int row) const { return _tiles.at(row); }
    int rowOfTable(const QString& tableId) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    QList<WaiterSectionTile> _tiles;
};

// Draws a tile: the name, the seats, and the tag of the section (the waiter in their colour,
// or "Partagée"); a tile of the brush's waiter is tinted deeper with a thicker border.
class WaiterSectionTileDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    static constexpr int kMaxTileWidth = 170;
    static constexpr int kSpacing = 12;
    static constexpr double kAspect = 1.28;

    // The cell of the grid for a row `width` wide: the fewest columns whose tiles are at most
    // 170 wide, 12 apart; the tile's height follows its width at 1 to 1.28. A cell is its tile
    // and the spacing after it.
    static QSize cellFor(int width);

    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

Q_DECLARE_METATYPE(WaiterSectionTile)
