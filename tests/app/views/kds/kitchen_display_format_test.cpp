/*
 * Pins the display's text, colour and size rules by calling the formatting functions and the
 * static card and dialog helpers directly, with no window or database. Orders and lines are built
 * by hand and changed step by step within a test, so later expectations depend on the fields set
 * before them. Limits are tested on both sides, which makes a shifted threshold show up as a
 * failure.
 */
#include <gtest/gtest.h>

#include "views/kds/kitchen_display_format.h"
#include "views/kds/kitchen_order_card.h"
#include "views/kds/kitchen_order_card_lines.h"
#include "views/kds/kitchen_recall_dialog.h"

using namespace KitchenDisplayFormat;

namespace {

// The creation time is fixed, so no result depends on the clock. Table, tent and station fields
// stay at their defaults until a test sets them.
KitchenOrder order(const QString& type, const QString& number = QStringLiteral("12"))
{
    KitchenOrder o;
    o.orderType = type;
    o.orderNumber = number;
    o.createdAt = QDateTime(QDate(2026, 3, 14), QTime(12, 0));
    return o;
}

} // namespace

TEST(KitchenDisplayFormat, TicketNumbersAndQuantities)
{
    // An empty or blank number falls back to #01, other numbers are trimmed, and a hash already
    // present is not doubled.
    EXPECT_EQ(formatTicketNumber(QString()), QStringLiteral("#01"));
    EXPECT_EQ(formatTicketNumber(QStringLiteral("   ")), QStringLiteral("#01"));
    EXPECT_EQ(formatTicketNumber(QStringLiteral(" 7 ")), QStringLiteral("#7"));
    EXPECT_EQ(formatTicketNumber(QStringLiteral("#B2")), QStringLiteral("#B2"));
    EXPECT_EQ(formatQuantity(2.0), QStringLiteral("2×"));
    // Whole quantities lose their decimals, while halves keep them with a point and not a comma.
    EXPECT_EQ(formatQuantity(0.5), QStringLiteral("0.5×"));
    EXPECT_EQ(formatQuantity(1.5), QStringLiteral("1.5×"));
    EXPECT_EQ(activeCountText(0), QStringLiteral("0 ACTIF"));
    EXPECT_EQ(activeCountText(1), QStringLiteral("1 ACTIF"));
    EXPECT_EQ(activeCountText(2), QStringLiteral("2 ACTIFS"));
}

TEST(KitchenDisplayFormat, ChannelRuleFirstMatchWins)
{
    KitchenOrder counter = order(QStringLiteral("dineIn"));
    EXPECT_EQ(channelSummary(counter), QStringLiteral("Sur Place 12"));
    // A blank number takes the same #01 fallback as on the ticket, whereas a given number is shown
    // here without a hash.
    counter.orderNumber = QStringLiteral("  ");
    EXPECT_EQ(channelSummary(counter), QStringLiteral("Sur Place #01"));

    KitchenOrder takeaway = order(QStringLiteral("takeaway"));
    EXPECT_EQ(channelSummary(takeaway), QStringLiteral("À Emporter"));
    EXPECT_EQ(formatTicketNumber(takeaway.orderNumber), QStringLiteral("#12"));

    KitchenOrder tent = order(QStringLiteral("takeaway"));
    // A table name made of spaces counts as none, so the tent number decides; it is trimmed from "
    // 7 " to 7.
    tent.tableName = QStringLiteral("  ");
    tent.tentNumber = QStringLiteral(" 7 ");
    EXPECT_EQ(channelSummary(tent), QStringLiteral("Chevalet 7"));

    // A table id alone names no place to carry the dish to.
    KitchenOrder tableless = order(QStringLiteral("dineIn"));
    tableless.tableId = QStringLiteral("t-4");
    EXPECT_EQ(channelSummary(tableless), QStringLiteral("À Emporter"));
    EXPECT_EQ(channelIconName(tableless), QStringLiteral("shopping_bag"));

    KitchenOrder table = order(QStringLiteral("table"));
    table.tableId = QStringLiteral("t-4");
    table.tableName = QStringLiteral(" Table 4 ");
    // Both a table name and a tent number are set, to show that the table name wins.
    table.tentNumber = QStringLiteral("9");
    EXPECT_EQ(channelSummary(table), QStringLiteral("Table 4"));
    EXPECT_EQ(channelSummary(order(QStringLiteral("kiosk"))), QStringLiteral("Borne"));
    EXPECT_EQ(channelSummary(order(QStringLiteral("delivery"))), QStringLiteral("Livraison"));
}

TEST(KitchenDisplayFormat, ExclusionsAndAllergiesAreTold)
{
    // The keyword may stand in mid-phrase, as in "Croissant sans beurre", and neither case nor
    // outer spaces matter.
    for (const char* red : {"Sans oignons", "Croissant sans beurre", "Retirer tomate", "Allergie arachides", "Pas de sel", "No ice", "  SANS sel "})
        EXPECT_TRUE(isExclusionOrAllergyModifier(QString::fromUtf8(red))) << red;
    // A keyword must be a whole word, so "Sansonnet" and "Nono" do not match. "Sans" alone names
    // nothing to leave out and does not match either.
    for (const char* amber : {"Sansonnet", "Nono", "Extra fromage", "Sans"})
        EXPECT_FALSE(isExclusionOrAllergyModifier(QString::fromUtf8(amber))) << amber;
}

TEST(KitchenDisplayFormat, ThresholdsLayoutAndGridMeasures)
{
    struct Case { int warning, urgent, w, u; };
    // Each case gives the configured warning and urgent values, then the expected ones. Zeros
    // become 1, 300 and 600 come down to 240 and 480, and an urgent value of 10 below a warning of
    // 20 is raised to 20, so urgent never precedes warning in these cases.
    for (const Case& c : {Case{0, 0, 1, 1}, Case{300, 600, 240, 480}, Case{20, 10, 20, 20}, Case{8, 15, 8, 15}}) {
        const Thresholds t = thresholds(c.warning, c.urgent);
        EXPECT_EQ(t.warning, c.w) << c.warning;
        EXPECT_EQ(t.urgent, c.u) << c.urgent;
    }
    // Each width class begins exactly at its limit: 719 is still phone and 720 is compact, 1179 is
    // compact and 1180 is wide. Only the wide clock shows seconds.
    EXPECT_EQ(layoutClassFor(719), LayoutClass::phone);
    EXPECT_EQ(layoutClassFor(720), LayoutClass::compact);
    EXPECT_EQ(layoutClassFor(1179), LayoutClass::compact);
    EXPECT_EQ(layoutClassFor(1180), LayoutClass::wide);
    EXPECT_EQ(clockText(QTime(14, 5, 9), LayoutClass::wide), QStringLiteral("14:05:09"));
    EXPECT_EQ(clockText(QTime(14, 5, 9), LayoutClass::compact), QStringLiteral("14:05"));
    EXPECT_EQ(clockText(QTime(4, 5, 9), LayoutClass::phone), QStringLiteral("04:05"));

    // Each column needs 370 pixels: 740 gives two and 1480 gives four. A width of 3000 would hold
    // eight but stays at four, and 100 still gives one.
    EXPECT_EQ(gridColumns(739), 1);
    EXPECT_EQ(gridColumns(740), 2);
    EXPECT_EQ(gridColumns(1480), 4);
    EXPECT_EQ(gridColumns(3000), 4);
    EXPECT_EQ(gridColumns(100), 1);
    // At a height of 800 a single column gets a card of 740 and two columns get 460. The last case
    // expects 340 from a height of 300, so a card may be taller than the space given.
    EXPECT_EQ(cardHeight(800, 1), 740);
    EXPECT_EQ(cardHeight(800, 2), 460);
    EXPECT_EQ(cardHeight(1400, 2), 620);
    EXPECT_EQ(cardHeight(400, 1), 376);
    EXPECT_EQ(cardHeight(300, 3), 340);
}

TEST(KitchenOrderCardRules, ColoursButtonsBadgesAndTags)
{
    KitchenOrder t = order(QStringLiteral("takeaway"));
    // The second argument is the age level. Levels 0 and 1 change only the header colour, while
    // level 2 also changes the second colour and raises the last value from 1.2 to 2.0.
    EXPECT_EQ(KitchenOrderCard::lookFor(t, 0), (KitchenCardLook{0xFF059669, 0xFF2B3A4F, 1.2}));
    EXPECT_EQ(KitchenOrderCard::lookFor(t, 1), (KitchenCardLook{0xFFD97706, 0xFF2B3A4F, 1.2}));
    EXPECT_EQ(KitchenOrderCard::lookFor(t, 2), (KitchenCardLook{0xFFDC2626, 0xFFDC2626, 2.0}));
    EXPECT_EQ(KitchenOrderCard::mainActionLabel(t), QStringLiteral("PRÊT AU PASSE"));
    // Held and ready keep their colours whatever the age; a void notice is always dark red.
    t.status = KitchenStatus::held;
    EXPECT_EQ(KitchenOrderCard::lookFor(t, 2).header, 0xFF4338CA);
    EXPECT_EQ(KitchenOrderCard::mainActionLabel(t), QStringLiteral("LANCER SUITE"));
    t.status = KitchenStatus::ready;
    EXPECT_EQ(KitchenOrderCard::lookFor(t, 2).header, 0xFF047857);
    EXPECT_EQ(KitchenOrderCard::mainActionLabel(t), QStringLiteral("SERVI"));
    t.status = KitchenStatus::served;
    EXPECT_EQ(KitchenOrderCard::mainActionLabel(t), QStringLiteral("TERMINÉ"));
    // The order is put back on held so that the void notice is seen to override a status that has
    // its own colour and label.
    t.status = KitchenStatus::held;
    t.isVoidNotice = true;
    EXPECT_EQ(KitchenOrderCard::lookFor(t, 0), (KitchenCardLook{0xFF991B1B, 0xFFEF4444, 2.4}));
    EXPECT_EQ(KitchenOrderCard::mainActionLabel(t), QStringLiteral("ACQUITTER ANNULATION"));

    KitchenOrder paid = order(QStringLiteral("takeaway"));
    paid.isPaid = true;
    // The badge needs a paid order, a true second argument and no void notice; each of the two
    // refusals below breaks one of these conditions.
    EXPECT_TRUE(KitchenOrderCard::showsPaidBadge(paid, true));
    EXPECT_FALSE(KitchenOrderCard::showsPaidBadge(paid, false));
    paid.isVoidNotice = true;
    EXPECT_FALSE(KitchenOrderCard::showsPaidBadge(paid, true));

    KitchenOrder bar = order(QStringLiteral("takeaway"));
    KitchenOrderItem drink;
    drink.station = KitchenStation::bar;
    bar.items = {drink};
    EXPECT_EQ(KitchenOrderCard::stationTag(bar, true), QStringLiteral("Bar / Boissons"));
    EXPECT_EQ(KitchenOrderCard::stationTag(bar, false), QString());
    KitchenOrderItem dish;
    dish.station = KitchenStation::hotKitchen;
    bar.items.push_back(dish);
    // One bar line and one hot kitchen line share no station, so there is no tag, until the
    // order's own station is set and decides alone.
    EXPECT_EQ(KitchenOrderCard::stationTag(bar, true), QString());
    bar.station = KitchenStation::bar;
    EXPECT_EQ(KitchenOrderCard::stationTag(bar, true), QStringLiteral("Bar / Boissons"));
}

TEST(KitchenOrderCardRules, SidesComeBeforeDessertsAndRecallRowsSummariseLines)
{
    KitchenOrderItem dessert;
    dessert.productLabel = QStringLiteral("Tarte");
    dessert.course = CourseType::dessert;
    KitchenOrderItem side;
    side.productLabel = QStringLiteral("Frites");
    side.course = CourseType::side;
    side.quantity = 2;
    KitchenOrderItem drink;
    drink.productLabel = QStringLiteral("Thé");
    drink.course = CourseType::drinks;
    drink.quantity = 0.5;
    QStringList labels;
    // The input order is dessert, side, drink, the reverse of the expected result, so an unsorted
    // list could not pass.
    for (const KitchenOrderItem& l : KitchenCardLines::sortedByCourse({dessert, side, drink}))
        labels << l.productLabel;
    EXPECT_EQ(labels, (QStringList{QStringLiteral("Thé"), QStringLiteral("Frites"), QStringLiteral("Tarte")}));

    KitchenOrder t = order(QStringLiteral("takeaway"));
    t.items = {side, drink};
    // The summary keeps the order of the items and does not sort by course: the side stays ahead
    // of the drink. An empty order reads as "0 article" and not as an empty text.
    EXPECT_EQ(KitchenRecallDialog::linesSummary(t), QStringLiteral("2× Frites, 0.5× Thé"));
    t.items = {};
    EXPECT_EQ(KitchenRecallDialog::linesSummary(t), QStringLiteral("0 article"));
    // A width of 1280 gives a dialog of 620, while 300 gives 260, so the dialog stays 40 pixels
    // narrower than a small window. The list height shrinks likewise, from 480 at 800 to 160 at
    // 300.
    EXPECT_EQ(KitchenRecallDialog::widthFor(1280), 620);
    EXPECT_EQ(KitchenRecallDialog::widthFor(300), 260);
    EXPECT_EQ(KitchenRecallDialog::listHeightFor(800), 480);
    EXPECT_EQ(KitchenRecallDialog::listHeightFor(300), 160);
}
