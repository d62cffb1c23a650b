/*
 * Works out what one floor plan card says about a table and serves the cards to a list view.
 * FloorPlanCard::of() looks up the running game and the open ticket first, because the status,
 * amount and pill text all depend on them. The small formatting functions turn those results into
 * the French labels. The model keeps the finished cards and derives nothing itself, so a change
 * reaches the screen when setCards() is given a fresh list.
 */
#include "views/restaurant/floor_plan_table_model.h"

#include <algorithm>

#include "config/app_theme.h"
#include "providers/billiard_provider.h"
#include "providers/cart_provider.h"
#include "views/restaurant/floor_plan_status_filter.h"
#include "views/auth/left_to_right_text.h"

namespace {

// The game running (active or paused) on a leisure table, when the add-on is on.
std::optional<BilliardSession> runningGameOf(const RestaurantTable& table, const FloorPlanLeisure& leisure)
{
    // An empty id is refused before the lookup: such a table cannot be matched to a session.
    if (!leisure.addonEnabled || !leisure.billiard || table.tableKind == TableKind::dining || table.id.isEmpty())
        return std::nullopt;
    std::optional<BilliardSession> game = leisure.billiard->sessionForTable(table.id);
    // A session that is found but no longer open counts as no game, so the card falls back to the
    // table's own status.
    return game && game->isOpen() ? game : std::nullopt;
}

// Picks the text by billing mode: a count of games, the prepaid time left, or the time played.
QString gameTextOf(const BilliardSession& game, const QDateTime& now)
{
    switch (game.billingMode) {
    case BilliardBillingMode::perGame:
        // Zero takes the singular as in French: 0 gives "0 partie", 1 "1 partie" and 2 "2
        // parties".
        return QString::number(game.gamesCount) + (game.gamesCount < 2 ? QStringLiteral(" partie") : QStringLiteral(" parties"));
    case BilliardBillingMode::prepaid:
        return game.isPrepaidExpired(now) ? QStringLiteral("TEMPS ÉCOULÉ") : BilliardSession::formatClock(game.remainingPrepaidDuration(now));
    case BilliardBillingMode::hourly:
        break;
    }
    return BilliardSession::formatClock(game.elapsedDuration(now));
}

// The game's amount so far and what else the check holds; the game's own time line follows
// the game and would count it twice, an earlier game's, billed already, stays owed.
double amountWithGame(const BilliardSession& game, const std::optional<OrderTab>& tab, const QDateTime& now)
{
    double amount = game.calculateCurrentAmount(now);
    for (const CartItem& line : BilliardProvider::withoutTimeOf(game, tab ? tab->items : QList<CartItem>()))
        amount += line.unitPriceDiscountedTtc() * line.quantity;
    return amount;
}

} // namespace

FloorPlanCard FloorPlanCard::of(const RestaurantTable& table, const CartProvider& cart, bool selected, const TableAccessDecision& access,
    bool ready, const FloorPlanLeisure& leisure)
{
    FloorPlanCard card;
    card.table = table;
    card.selected = selected;
    card.ready = ready;
    card.leisure = leisure.addonEnabled && table.tableKind != TableKind::dining;
    // Read once, so the game's state, clock and amount on a card all belong to the same instant.
    const QDateTime now = leisure.now.isValid() ? leisure.now : QDateTime::currentDateTime();
    const std::optional<BilliardSession> game = runningGameOf(table, leisure);
    const std::optional<OrderTab> tab = table.id.isEmpty() ? std::nullopt : cart.findTabForTable(table.id);
    // A ticket without lines does not set the amount: without a game, the table's own totalAmount
    // is used then.
    const bool hasLines = tab && !tab->items.isEmpty();
    card.status = game ? TableStatus::occupied : FloorPlanStatusFilter::effectiveStatus(table, tab);
    card.busy = card.status != TableStatus::free;
    card.statusLabel = statusLabelOf(card.status);
    if (game) {
        // Used-up prepaid time is tested first, so it wins over a paused game.
        card.game = game->isPrepaidExpired(now)                    ? Game::timeUp
                    : game->status == BilliardSessionStatus::paused ? Game::paused
                                                                    : Game::running;
        card.gameText = gameTextOf(*game, now);
    }
    // The ticket's guest count wins, even when it is 0. Without a ticket the table's count is used
    // from 1 up, else its seats: a busy table with 4 seats and no count reads "4/4".
    const qint64 covers = tab ? tab->guestCount : table.guestCount >= 1 ? table.guestCount : table.seats;
    card.seatsText = card.leisure ? kindLabelOf(table.tableKind)
                     : card.busy  ? QString::number(covers) + QStringLiteral("/") + QString::number(table.seats)
                                  : QString::number(table.seats) + QStringLiteral(" pl.");
    // Left empty while a game runs, since gameText already tells its state or time.
    if (!game && card.busy && table.seatedAt.isValid())
        card.elapsedText = formatElapsedShort(table.elapsedMinutes());
    const double amount = game ? amountWithGame(*game, tab, now) : hasLines ? tab->totalTtc(cart.settings()) : table.totalAmount;
    card.locked = access.restricted;
    if (card.locked) {
        // Framed left to right: after a name written in Arabic, the line reads right to left and
        // would carry the thousands of "1 234,50 DH" past the hundreds.
        if (card.busy && access.showAmounts && amount > 0)
            card.pillAmount = QStringLiteral(" · ") + leftToRightText(AppTheme::formatCurrency(amount));
        // pillText must end with pillAmount, which stays empty when the table is free, the amount
        // is hidden or it is not above zero. The pill is then the owner's name alone.
        card.pillText = access.ownerName.value_or(QStringLiteral("Autre serveur")) + card.pillAmount;
    } else if (card.busy)
        card.pillText = amount > 0 ? AppTheme::formatCurrency(amount) : QStringLiteral("Table ouverte");
    else if (table.hasAssignedWaiter() && table.assignedWaiterName)
        card.pillText = QStringLiteral("Disponible · ") + *table.assignedWaiterName;
    else
        card.pillText = QStringLiteral("Disponible");
    return card;
}

QString FloorPlanCard::formatElapsedShort(qint64 minutes)
{
    // Zero and negative durations also give "1m".
    if (minutes < 1)
        return QStringLiteral("1m");
    if (minutes < 60)
        return QString::number(minutes) + QStringLiteral("m");
    // The minutes are padded to two digits and the hours are not folded into days: 65 gives "1h05"
    // and 1500 gives "25h00".
    return QString::number(minutes / 60) + QStringLiteral("h") + QStringLiteral("%1").arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

QString FloorPlanCard::statusLabelOf(TableStatus status)
{
    switch (status) {
    case TableStatus::free:
        return QStringLiteral("Libre");
    case TableStatus::occupied:
        return QStringLiteral("Occupée");
    case TableStatus::kitchenSent:
        return QStringLiteral("En Cuisine");
    case TableStatus::billRequested:
        return QStringLiteral("Addition Demandée");
    case TableStatus::paidCleaning:
        return QStringLiteral("À Débarrasser");
    }
    return QString();
}

QString FloorPlanCard::kindLabelOf(TableKind kind)
{
    switch (kind) {
    case TableKind::dining:
        return QStringLiteral("Table");
    case TableKind::billiardPool:
        return QStringLiteral("Billard");
    case TableKind::snooker:
        return QStringLiteral("Snooker");
    case TableKind::consoleVip:
        return QStringLiteral("PS5 / VIP");
    }
    return QStringLiteral("Table");
}

// Takes the list by value and moves it in, so the caller's own list stays usable after the call.
void FloorPlanTableModel::setCards(QList<FloorPlanCard> cards)
{
    // The same tables in the same order are redrawn in place: a reset, which a running game's
    // clock asks every second, would drop a tap pressed before it and scroll the grid back to
    // its current card.
    const bool sameTables = cards.size() == _cards.size()
        && std::equal(cards.cbegin(), cards.cend(), _cards.cbegin(),
                      [](const FloorPlanCard& a, const FloorPlanCard& b) { return a.table.id == b.table.id; });
    if (sameTables) {
        _cards = std::move(cards);
        // With no cards the last row would be -1, so there is nothing to announce.
        if (!_cards.isEmpty())
            emit dataChanged(index(0), index(int(_cards.size()) - 1));
        return;
    }
    // A reset makes views forget their current index; FloorPlanView::rebuild() finds the table
    // again by id afterwards.
    beginResetModel();
    _cards = std::move(cards);
    endResetModel();
}

int FloorPlanTableModel::rowCount(const QModelIndex& parent) const
{
    // The list is flat: a valid parent is a card, and cards have no children.
    return parent.isValid() ? 0 : int(_cards.size());
}

QVariant FloorPlanTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= _cards.size())
        return {};
    const FloorPlanCard& card = _cards.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return card.table.name;
    case Qt::AccessibleTextRole:
    case Qt::ToolTipRole:
        // For a free dining table this gives "T4 — Libre — Disponible"; a leisure table adds its
        // kind after the name, and a running game's text replaces the status.
        return card.table.name + QStringLiteral(" — ") + (card.leisure ? card.seatsText + QStringLiteral(" — ") : QString())
            + (card.game == FloorPlanCard::Game::none ? card.statusLabel : card.gameText) + QStringLiteral(" — ") + card.pillText;
    case cardRole:
        // The whole card travels as a copy inside the variant, which needs the Q_DECLARE_METATYPE
        // in the header.
        return QVariant::fromValue(card);
    default:
        return {};
    }
}
