/*
 * Shows the ticket cards in a scrolling grid, or a message when there are none. `setTickets`
 * matches the new list against the cards in `_cards`, reuses or creates a card for each ticket,
 * and records the reading order in `_order`. `_place` then computes the geometry by hand, as the
 * canvas has no layout. It runs again when the viewport is resized or the phone mode changes,
 * while `setNow` touches only the times.
 */
#include "views/kds/kitchen_ticket_grid.h"

#include <QEvent>
#include <QLabel>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "views/kds/kitchen_display_colors.h"
#include "views/kds/kitchen_display_format.h"
#include "views/kds/kitchen_display_widgets.h"

using namespace KitchenColors;

namespace {

constexpr int kSpacing = 14;

QWidget* emptyState(QWidget* parent)
{
    auto* box = new QWidget(parent);
    box->setObjectName(QStringLiteral("kdsEmptyState"));
    auto* column = new QVBoxLayout(box);
    column->addStretch(1);
    column->addWidget(KitchenWidgets::icon(QStringLiteral("check_circle"), green, 72, box), 0, Qt::AlignHCenter);
    auto* title = new QLabel(QStringLiteral("Aucun bon en attente de préparation"), box);
    title->setObjectName(QStringLiteral("kdsEmptyTitle"));
    title->setAlignment(Qt::AlignCenter);
    title->setWordWrap(true);
    title->setStyleSheet(QStringLiteral("color:%1;font-size:22px;font-weight:800;").arg(css(text)));
    column->addWidget(title);
    auto* line = new QLabel(QStringLiteral("Toutes les commandes de ce poste ont été envoyées au passe."), box);
    line->setAlignment(Qt::AlignCenter);
    line->setWordWrap(true);
    line->setStyleSheet(QStringLiteral("color:%1;font-size:15px;").arg(css(muted)));
    column->addWidget(line);
    column->addStretch(1);
    return box;
}

} // namespace

KitchenTicketGrid::KitchenTicketGrid(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("kdsGrid"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    _stack = new QStackedWidget(this);
    column->addWidget(_stack);
    // Added first, so it is page 0 of the stack and the scroll area page 1; `setTickets` switches
    // by these numbers.
    _stack->addWidget(emptyState(_stack));
    _scroll = new QScrollArea(_stack);
    _scroll->setObjectName(QStringLiteral("kdsGridScroll"));
    _scroll->setFrameShape(QFrame::NoFrame);
    _scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _scroll->setStyleSheet(QStringLiteral("QScrollArea{background:transparent;border:none;}") + KitchenWidgets::verticalScrollBarCss());
    _canvas = new QWidget;
    _canvas->setObjectName(QStringLiteral("kdsGridCanvas"));
    _canvas->setStyleSheet(QStringLiteral("#kdsGridCanvas{background:%1;}").arg(css(page)));
    _scroll->setWidget(_canvas);
    // The viewport is watched rather than this widget, because its width also changes when the
    // scroll bar appears or goes.
    _scroll->viewport()->installEventFilter(this);
    _stack->addWidget(_scroll);
}

void KitchenTicketGrid::setPhone(bool phone)
{
    if (phone == _phone)
        return;
    _phone = phone;
    _place();
}

void KitchenTicketGrid::setTickets(const QList<KitchenOrder>& tickets, const KitchenCardContext& context, const QDateTime& now)
{
    QHash<QString, KitchenOrderCard*> kept;
    QList<KitchenOrderCard*> order;
    int index = 0;
    for (const KitchenOrder& ticket : tickets) {
        // Tickets are keyed by id; a ticket without one is keyed by its place.
        const QString key = ticket.id.isEmpty() ? QStringLiteral("#%1").arg(index) : ticket.id;
        ++index;
        // `take` removes the card from the old map, so whatever is still in `_cards` after the
        // loop belongs to tickets that left.
        KitchenOrderCard* card = _cards.take(key);
        if (!card) {
            card = new KitchenOrderCard(_canvas);
            // Connected only when the card is created; connecting a reused card again would
            // deliver each tap several times.
            connect(card, &KitchenOrderCard::advanceRequested, this, &KitchenTicketGrid::advanceRequested);
            connect(card, &KitchenOrderCard::lineTapped, this, &KitchenTicketGrid::lineTapped);
            connect(card, &KitchenOrderCard::reprintRequested, this, &KitchenTicketGrid::reprintRequested);
        }
        card->setTicket(ticket, context, now);
        kept.insert(key, card);
        order.append(card);
    }
    // A card that left may be the sender of the tap that led here: it goes on the next turn.
    for (KitchenOrderCard* gone : std::as_const(_cards)) {
        gone->hide();
        gone->deleteLater();
    }
    _cards = kept;
    _order = order;
    // The page is switched before `_place`, which uses the viewport width only while the scroll
    // area is visible.
    _stack->setCurrentIndex(_order.isEmpty() ? 0 : 1);
    _place();
}

void KitchenTicketGrid::setNow(const QDateTime& now)
{
    for (KitchenOrderCard* card : std::as_const(_order))
        card->setNow(now);
}

bool KitchenTicketGrid::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == _scroll->viewport() && event->type() == QEvent::Resize)
        _place();
    // The event is passed on, not consumed, so the viewport still gets its resize.
    return QWidget::eventFilter(watched, event);
}

// Column count and card height come from the stack's size, which a scroll bar doesn't alter. When
// the bar appears and triggers another pass, only the card widths change, so the layout settles
// instead of flipping back and forth.
void KitchenTicketGrid::_place()
{
    const int margin = _phone ? 12 : 16;
    // The measures come from the whole body; the cards then share what the scroll bar leaves.
    const QSize body = _stack->size();
    const int placeWidth = _scroll->viewport()->width() > 0 && _scroll->isVisible() ? _scroll->viewport()->width() : body.width();
    _columns = KitchenDisplayFormat::gridColumns(body.width());
    const int n = int(_order.size());
    // Rounds up: 7 cards in 3 columns need (7 + 2) / 3 = 3 rows. These divisions need at least one
    // column.
    const int rows = n == 0 ? 0 : (n + _columns - 1) / _columns;
    _cardHeight = KitchenDisplayFormat::cardHeight(body.height(), rows);
    // With 1000 to fill, a margin of 16 and 3 columns, (1000 - 32 - 28) / 3 gives 313. The floor
    // of 1 keeps the width positive in a tiny window.
    const int cardWidth = std::max(1, (placeWidth - 2 * margin - (_columns - 1) * kSpacing) / _columns);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    for (int i = 0; i < n; ++i) {
        const int row = i / _columns;
        int col = i % _columns;
        // Mirrors the column by hand, as `setGeometry` takes no account of direction: in 3 columns
        // the first card goes to column 2, at the right.
        if (rtl)
            col = _columns - 1 - col;
        _order[i]->setGeometry(margin + col * (cardWidth + kSpacing), margin + row * (_cardHeight + kSpacing), cardWidth, _cardHeight);
        // A child added to a parent that is already visible stays hidden until shown, so new cards
        // need this.
        _order[i]->show();
    }
    // The gaps lie between rows only: 3 rows of 300 with a margin of 16 give 32 + 900 + 28 = 960.
    const int height = rows == 0 ? 0 : 2 * margin + rows * _cardHeight + (rows - 1) * kSpacing;
    _canvas->resize(placeWidth, height);
}
