#pragma once

#include <QAbstractListModel>
#include <QColor>
#include <QList>
#include <QStyledItemDelegate>

#include "models/restaurant_table.h"
#include "models/table_access_policy.h"

class CartProvider;
class RestaurantProvider;

// One card of the floor plan's table grid: what a waiter reads on it, worked out from the
// table and the open ticket of that table.
struct FloorPlanCard {
    RestaurantTable table;
    TableStatus status = TableStatus::free; // a free table whose ticket holds lines counts as occupied
    bool busy = false;
    bool selected = false;
    bool locked = false; // another waiter's table: drawn dimmed, with a padlock and its owner
    bool ready = false;  // a kitchen ticket of the table waits at the pass
    QString statusLabel;
    QString seatsText;   // covers/seats when busy, else seats + " pl."
    QString elapsedText; // how long the table has been seated, when busy
    QString pillText;    // the amount, "Table ouverte" or "Disponible"; a locked table's owner
    QString pillAmount;  // the end of a locked table's pill that is its amount, kept whole when the name is cut

    // `access` is the operator's decision for the table (what a locked card shows).
    static FloorPlanCard of(const RestaurantTable& table, const CartProvider& cart, bool selected,
        const TableAccessDecision& access = {}, bool ready = false);
    // "1m" below a minute, "59m", then "1h05".
    static QString formatElapsedShort(qint64 minutes);
    static QString statusLabelOf(TableStatus status);
};

// The tables of the selected floor that match the search, as cards. Rebuilt from the holders
// by the floor plan view on each of their changes.
class FloorPlanTableModel : public QAbstractListModel {
    Q_OBJECT

public:
    enum Role { cardRole = Qt::UserRole + 1 };

    using QAbstractListModel::QAbstractListModel;

    void setCards(QList<FloorPlanCard> cards);
    const FloorPlanCard& card(int row) const { return _cards.at(row); }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    QList<FloorPlanCard> _cards;
};

// Draws a card: the status dot and the name, the seats, the status and the elapsed time, and
// the pill with the amount; the border tells the selected and the busy tables apart.
class FloorPlanCardDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    static QColor accentOf(const QWidget* context, TableStatus status);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

Q_DECLARE_METATYPE(FloorPlanCard)
