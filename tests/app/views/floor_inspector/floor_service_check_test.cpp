/*
 * Tests a floor check's texts and its row's hit areas without building a panel. Checks are filled
 * in by hand and asked for their strings, then the delegate's static geometry is probed with
 * points. Left to right, the button points come from the delegate's own rectangles; right to left
 * they are fixed numbers, so mirroring is tested against something the delegate did not compute.
 */
#include <gtest/gtest.h>

#include "config/app_theme.h"
#include "views/restaurant/floor_plan_table_model.h"
#include "views/restaurant/floor_service_check_delegate.h"
#include "views/restaurant/floor_service_checks.h"

TEST(FloorServiceCheckText, SecondLineAndAmount)
{
    FloorServiceCheck check;
    check.covers = 3;
    check.status = TableStatus::occupied;
    // 95 minutes make one hour and 35 left over, hence "1h35".
    check.elapsedText = FloorPlanCard::formatElapsedShort(95);
    EXPECT_EQ(check.detailText(), QStringLiteral("3 couv. • 1h35 • Occupée"));
    // An empty elapsed text takes its bullet with it, leaving two parts and one separator.
    check.elapsedText.clear();
    check.status = TableStatus::billRequested;
    EXPECT_EQ(check.detailText(), QStringLiteral("3 couv. • Addition Demandée"));
    // Ready replaces the whole line: covers and status are still set, yet neither shows.
    check.ready = true;
    EXPECT_EQ(check.detailText(), QStringLiteral("Prêt"));
    // A negative amount reads as zero, without a minus sign.
    check.amount = -12.5;
    EXPECT_EQ(check.amountText(), AppTheme::formatCurrency(0));

    FloorServiceCheck ticket;
    ticket.kind = FloorServiceCheck::Kind::counter;
    ticket.title = QStringLiteral("Ticket 4");
    ticket.channel = HospitalityServiceChannel::delivery;
    ticket.itemCount = 3;
    EXPECT_EQ(ticket.heading(), QStringLiteral("Ticket 4"));
    EXPECT_EQ(ticket.detailText(), QStringLiteral("Livraison • 3 art."));
}

// The row's buttons sit at its end, mirrored in Arabic; a counter ticket has none.
TEST(FloorServiceCheckText, ButtonsAreHitAtTheRowsEnd)
{
    using Hit = FloorServiceCheckDelegate::Hit;
    const QRect row(0, 0, 400, FloorServiceCheckDelegate::rowHeight + FloorServiceCheckDelegate::rowSpacing);
    FloorServiceCheck table;
    FloorServiceCheck ticket;
    ticket.kind = FloorServiceCheck::Kind::counter;
    // In a 400 px row read from the right, x = 28 clears and x = 72 acts, while 372, the mirror of
    // 28, is plain row.
    const struct {
        const FloorServiceCheck* check;
        Qt::LayoutDirection direction;
        QPoint at;
        Hit hit;
    } cases[] = {
        {&table, Qt::LeftToRight, FloorServiceCheckDelegate::clearRect(row, Qt::LeftToRight).center(), Hit::clear},
        {&table, Qt::LeftToRight, FloorServiceCheckDelegate::actionsRect(row, Qt::LeftToRight).center(), Hit::actions},
        {&table, Qt::LeftToRight, QPoint(40, 30), Hit::row},
        {&table, Qt::RightToLeft, QPoint(28, 34), Hit::clear},
        {&table, Qt::RightToLeft, QPoint(72, 34), Hit::actions},
        {&table, Qt::RightToLeft, QPoint(400 - 28, 34), Hit::row},
        {&ticket, Qt::LeftToRight, FloorServiceCheckDelegate::clearRect(row, Qt::LeftToRight).center(), Hit::row},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FloorServiceCheckDelegate::hitAt(*c.check, row, c.direction, c.at), c.hit) << c.at.x() << "," << c.at.y();
}
