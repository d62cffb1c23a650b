#pragma once

#include <QAbstractListModel>
#include <QColor>
#include <QDateTime>
#include <QList>
#include <QStyledItemDelegate>

#include "models/restaurant_table.h"
#include "models/table_access_policy.h"

class BilliardProvider;
class CartProvider;
class RestaurantProvider;

// What the cards know of the leisure tables (billiard, snooker, consoles): with the add-on off
// every table is drawn as a dining table and no game is looked up.
struct FloorPlanLeisure {
    bool addonEnabled = false;
    const BilliardProvider* billiard = nullptr;
    QDateTime now; // invalid: the current time
};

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
    // A leisure table (add-on on, kind not dining) shows its kind instead of its seats.
    bool leisure = false;
    // The game running on a leisure table, as the card tells it.
    enum class Game { none, running, paused, timeUp };
    Game game = Game::none;
    QString gameText; // the games played, the prepaid time left ("TEMPS ÉCOULÉ" once used up) or the time played

    // `access` is the operator's decision for the table (what a locked card shows).
    static FloorPlanCard of(const RestaurantTable& table, const CartProvider& cart, bool selected,
        const TableAccessDecision& access = {}, bool ready = false, const FloorPlanLeisure& leisure = {});
    // "1m" below a minute, "59m", then "1h05".
    static QString formatElapsedShort(qint64 minutes);
    static QString statusLabelOf(TableStatus status);
    // "Table", "Billard", "Snooker", "PS5 / VIP".
    static QString kindLabelOf(TableKind kind);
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

// Draws a card: the status dot (a leisure table's kind icon) and the name, the seats (its kind),
// the status and the elapsed time (its game), and the pill with the amount; the border tells the
// selected, the timed-out, the ready and the busy tables apart.
class FloorPlanCardDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    static QColor accentOf(const QWidget* context, TableStatus status);
    // The card's accent: its game's (time up, paused, or its kind's) when one runs, else its status's.
    static QColor accentOf(const QWidget* context, const FloorPlanCard& card);
    struct Frame {
        QColor colour;
        qreal width = 1.2;
    };
    // `focused`: the keyboard's current card, drawn as the selected one.
    static Frame frameOf(const QWidget* context, const FloorPlanCard& card, bool focused = false);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

Q_DECLARE_METATYPE(FloorPlanCard)
