#pragma once

#include <QFrame>
#include <QHash>
#include <QList>
#include <QSet>
#include <QVariantAnimation>

#include "models/kitchen_order.h"

class QLabel;

// The tiles of one page of a calling-board column, painted (a page holds at most 12).
class OrderCallingGrid : public QWidget {
    Q_OBJECT

public:
    enum class Kind { preparing, ready };

    OrderCallingGrid(Kind kind, QWidget* parent = nullptr);

    void setEntries(const QList<KitchenOrder>& entries, const QSet<QString>& newIds, const QColor& secondary);
    const QList<KitchenOrder>& entries() const { return _entries; }
    bool isNew(const QString& id) const { return _newIds.contains(id); }
    int tilesPerRow() const;
    QRectF tileRect(int index) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void _paintTile(QPainter& p, const QRectF& box, const KitchenOrder& order) const;
    void _paintEmpty(QPainter& p) const;
    double _highlight(const QString& id) const;

    Kind _kind;
    QList<KitchenOrder> _entries;
    QSet<QString> _newIds;
    QColor _secondary;
    QHash<QString, QVariantAnimation*> _looks;
};

// One column of the board: its header (icon, title, page and count chips) and its tiles.
class OrderCallingColumn : public QFrame {
    Q_OBJECT

public:
    OrderCallingColumn(OrderCallingGrid::Kind kind, QWidget* parent = nullptr);

    // The whole list; the column shows the page of `tick`.
    void setOrders(const QList<KitchenOrder>& all, int tick, const QSet<QString>& newIds, const QColor& secondary);

    OrderCallingGrid* grid() const { return _grid; }
    // The call numbers shown, in order.
    QStringList shownNumbers() const;
    // "Page 2/3", or empty when the column fits one page.
    QString pageChipText() const;
    QString countText() const;

private:
    OrderCallingGrid::Kind _kind;
    QLabel* _icon = nullptr;
    QLabel* _pageChip = nullptr;
    QLabel* _countChip = nullptr;
    OrderCallingGrid* _grid = nullptr;
};
