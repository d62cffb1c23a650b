#pragma once

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QScrollArea>

#include "models/kitchen_order.h"
#include "views/kds/kitchen_order_card.h"

class QStackedWidget;

// The body of the kitchen display: the ticket cards in reading order, or the empty state.
// Cards are kept by ticket id across updates, so a reload rebuilds only the cards whose
// ticket changed and the clock only refreshes their minutes.
class KitchenTicketGrid : public QWidget {
    Q_OBJECT

public:
    explicit KitchenTicketGrid(QWidget* parent = nullptr);

    void setTickets(const QList<KitchenOrder>& tickets, const KitchenCardContext& context, const QDateTime& now);
    void setNow(const QDateTime& now);
    void setPhone(bool phone);
    QList<KitchenOrderCard*> cards() const { return _order; }
    int columns() const { return _columns; }
    int cardHeight() const { return _cardHeight; }
    QScrollArea* scrollArea() const { return _scroll; }

signals:
    void advanceRequested(const KitchenOrder& ticket);
    void lineTapped(const KitchenOrder& ticket, const KitchenOrderItem& line);
    void reprintRequested(const KitchenOrder& ticket);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void _place();

    QStackedWidget* _stack = nullptr;
    QScrollArea* _scroll = nullptr;
    QWidget* _canvas = nullptr;
    QHash<QString, KitchenOrderCard*> _cards;
    QList<KitchenOrderCard*> _order;
    int _columns = 1;
    int _cardHeight = 0;
    bool _phone = false;
};
