/*
 * Gathers, for one table and one redraw, what its ticket, its game and the view's settings say,
 * into a plain value the drawing can read without asking the providers again. The game is settled
 * first, because a running one overrides the ticket's status, colour and amount. Filter, access
 * and size are settled last. clockChipText then reads the stored session against a time of its
 * own.
 */
#include "views/restaurant/floor_blueprint_table_state.h"

#include "providers/billiard_provider.h"
#include "providers/cart_provider.h"
#include "views/restaurant/floor_plan_table_model.h"
#include "views/restaurant/floor_table_check.h"

FloorBlueprintTableState FloorBlueprintTableState::of(const RestaurantTable& table, const CartProvider& cart, const Inputs& inputs)
{
    FloorBlueprintTableState s;
    // Read once, so that the expiry and the amount below are reckoned at the same instant.
    const QDateTime now = inputs.now.isValid() ? inputs.now : QDateTime::currentDateTime();
    s.leisure = inputs.leisureAddon && table.tableKind != TableKind::dining;
    s.billiardLike = s.leisure && (table.tableKind == TableKind::billiardPool || table.tableKind == TableKind::snooker);
    if (s.leisure && inputs.billiard && !table.id.isEmpty())
        s.session = inputs.billiard->sessionForTable(table.id);
    // A session in another status stays in `session` without counting as running, so test
    // sessionRunning, not session, to know whether a game is on.
    s.sessionRunning = s.session
        && (s.session->status == BilliardSessionStatus::active || s.session->status == BilliardSessionStatus::paused);
    s.prepaidExpired = s.sessionRunning && s.session->isPrepaidExpired(now);
    s.paused = s.sessionRunning && s.session->status == BilliardSessionStatus::paused;
    const FloorTableCheck check = FloorTableCheck::of(table, cart);
    s.tab = check.tab;
    s.tabHasItems = check.hasLines;
    s.status = s.sessionRunning ? TableStatus::occupied : FloorPlanStatusFilter::effectiveStatus(table, s.tab);
    s.occupied = s.sessionRunning || s.status != TableStatus::free;

    // Order matters: an expired prepaid game is red even while paused, and the kind's own colour
    // is left for a game simply running.
    if (s.prepaidExpired)
        s.statusColor = QColor(0xDC, 0x26, 0x26);
    else if (!s.sessionRunning)
        s.statusColor = FloorTableCheck::statusColour(s.status);
    else if (s.paused)
        s.statusColor = QColor(0xD9, 0x77, 0x06);
    else
        s.statusColor = colorOfKind(table.tableKind);

    if (s.sessionRunning) {
        // The game's own time line follows the game and is already in its amount; an earlier
        // game's time line, billed already, stays owed.
        s.amount = s.session->calculateCurrentAmount(now);
        // A game at 12.00 with two drinks at 3.50 on the ticket gives 19.00. Without a ticket the
        // list is empty and the game's amount stands alone.
        for (const CartItem& line : BilliardProvider::withoutTimeOf(*s.session, s.tab ? s.tab->items : QList<CartItem>()))
            s.amount += line.unitPriceDiscountedTtc() * line.quantity;
    } else {
        s.amount = check.amount;
    }
    s.guests = check.covers;
    // Edit mode shows every table whatever the filter, and below leaves access empty, so none is
    // locked while the plan is being arranged.
    s.shownByFilter = inputs.editMode || FloorPlanStatusFilter::matches(table, s.tab, inputs.filter, QString());
    if (!inputs.editMode)
        s.access = inputs.access;
    s.locked = s.access && s.access->restricted;
    s.ready = inputs.ready;
    s.selected = inputs.selected;
    // One short side is enough: a table 140 × 100 is drawn whole at scale 1, but at 0.9 its height
    // of 90 makes it compact.
    s.compact = table.width * inputs.scale < 105 || table.height * inputs.scale < 95;
    return s;
}

QString FloorBlueprintTableState::clockChipText(const RestaurantTable& table, const QDateTime& at) const
{
    if (!sessionRunning)
        return FloorPlanCard::kindLabelOf(table.tableKind) + QStringLiteral(" · Libre");
    const QDateTime now = at.isValid() ? at : QDateTime::currentDateTime();
    // sessionRunning is set only when there is a session, so it can be dereferenced from here on.
    switch (session->billingMode) {
    case BilliardBillingMode::perGame:
        // French keeps the singular for zero as for one: "0 partie", "1 partie", "2 parties".
        return QString::number(session->gamesCount) + (session->gamesCount < 2 ? QStringLiteral(" partie") : QStringLiteral(" parties"));
    case BilliardBillingMode::prepaid:
        // The expiry is the one `of` settled, while the time left is counted at `now`.
        return prepaidExpired ? QStringLiteral("EXPIRÉ") : BilliardSession::formatClock(session->remainingPrepaidDuration(now));
    case BilliardBillingMode::hourly:
        break;
    }
    return BilliardSession::formatClock(session->elapsedDuration(now));
}

QColor FloorBlueprintTableState::colorOfKind(TableKind kind)
{
    switch (kind) {
    case TableKind::dining:
        return QColor(0x25, 0x63, 0xEB);
    case TableKind::billiardPool:
        return QColor(0x0F, 0x76, 0x6E);
    case TableKind::snooker:
        return QColor(0x04, 0x78, 0x57);
    case TableKind::consoleVip:
        return QColor(0x4F, 0x46, 0xE5);
    }
    // Reached only by a value outside the enum; it gets the dining colour.
    return QColor(0x25, 0x63, 0xEB);
}
