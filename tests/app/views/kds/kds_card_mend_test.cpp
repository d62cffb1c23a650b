/*
 * Drives the kitchen display over a stored set of tickets and checks what is drawn: chips, long
 * notes, scroll bar colours, and the screen's removal under an open dialog. Tickets are saved
 * first, then the screen is opened, and only then are cards looked up and measured, because
 * positions exist only once layouts have settled. Positions are compared after mapping both sides
 * to one common widget, and colours are read from grabbed images. Dialogs are handled inside the
 * answering callback, while the action that raised them is still running.
 */
#include "kitchen_display_fixture.h"

#include <QScrollArea>
#include <QScrollBar>

#include "views/kds/kitchen_order_card_lines.h"
#include "views/kds/kitchen_recall_dialog.h"
#include "views/widgets/eliding_label.h"

#include <QPointer>

using namespace KdsTest;

// Scrolled to its end, a card of many lines shows its last allergy chip whole.
TEST_F(KitchenDisplayTest, ANarrowCardWithNotesShowsItsChipsWhole)
{
    // The card is loaded with a table, guests, a general note, modifiers, a line note and four
    // courses, so that its lines need more height than the card gives. The allergy modifier sits
    // on the dessert line, which the course order places near the end.
    KitchenOrder table = ticket(QStringLiteral("21"), {line(QStringLiteral("a"), QStringLiteral("Tajine poulet citron"), KitchenStation::hotKitchen, CourseType::main, 2),
                                                       line(QStringLiteral("b"), QStringLiteral("Harira"), KitchenStation::hotKitchen, CourseType::starter),
                                                       line(QStringLiteral("c"), QStringLiteral("Thé à la menthe"), KitchenStation::bar, CourseType::drinks, 0.5, KitchenStatus::ready),
                                                       line(QStringLiteral("d"), QStringLiteral("Frites"), KitchenStation::hotKitchen, CourseType::dessert)},
                                4);
    table.orderType = QStringLiteral("table");
    table.tableId = QStringLiteral("t-4");
    table.tableName = QStringLiteral("Table 4");
    table.guestCount = 3;
    table.generalNotes = QStringLiteral("Client pressé, servir les entrées ensemble");
    table.items[0].modifiers = {QStringLiteral("Sans oignons"), QStringLiteral("Extra citron")};
    table.items[0].notes = QStringLiteral("Bien cuit");
    table.items[3].modifiers = {QStringLiteral("Sans sel"), QStringLiteral("Extra sauce"), QStringLiteral("Allergie arachides")};
    table.isPaid = true;
    table.floorName = QStringLiteral("Terrasse");
    save(table);
    // Five one-line tickets join the big one, so that the grid shares the 1600 pixels among
    // several cards and this card stays narrow.
    for (int i = 0; i < 5; ++i)
        save(ticket(QStringLiteral("x%1").arg(i), {line(QStringLiteral("x%1").arg(i), QStringLiteral("Soupe"))}, 1));
    open(QSize(1600, 1000));
    KitchenOrderCard* c = card(QStringLiteral("21"));
    ASSERT_NE(c, nullptr);
    auto* scroll = c->findChild<QScrollArea*>(QStringLiteral("kdsLinesScroll"));
    QWidget* area = scroll->widget();
    // Chip bottoms are measured in the coordinates of the scrolled widget, so this value does not
    // depend on the scroll position. It tells whether the widget itself is tall enough for its
    // content.
    int contentBottom = 0;
    for (QWidget* chip : area->findChildren<QWidget*>(QStringLiteral("kdsChip")))
        contentBottom = std::max(contentBottom, chip->mapTo(area, QPoint(0, chip->height())).y());
    // The bar must be at its end, and the resulting events handled, before chips are mapped to the
    // viewport below, since those positions move with scrolling.
    scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
    drain();
    picture(c, QStringLiteral("kds_narrow_card_scrolled"));
    QWidget* lastChip = nullptr;
    // The lowest chip is found by its bottom edge, because the order of findChildren follows the
    // object tree and not the place on screen.
    for (QWidget* chip : area->findChildren<QWidget*>(QStringLiteral("kdsChip")))
        if (!lastChip || chip->mapTo(scroll->viewport(), QPoint(0, chip->height())).y() > lastChip->mapTo(scroll->viewport(), QPoint(0, lastChip->height())).y())
            lastChip = chip;
    // With a viewport 200 pixels high, a chip ending at 200 passes and one ending at 212 fails, as
    // its last 12 pixels would be cut off.
    EXPECT_LE(lastChip->mapTo(scroll->viewport(), QPoint(0, lastChip->height())).y(), scroll->viewport()->height());
    EXPECT_LE(contentBottom, area->height()) << "content " << contentBottom << " area " << area->height() << " viewport " << scroll->viewport()->height()
                                             << " max " << scroll->verticalScrollBar()->maximum();
}

// A long general note shows three lines, the last ending in "…", and is read whole in its
// tooltip; a short one shows as written.
TEST_F(KitchenDisplayTest, ALongGeneralNoteEndsInAnEllipsisAfterThreeLines)
{
    const QString longNote = QStringLiteral("Anniversaire de Samira : servir le gâteau après le plat principal, bougies sur la table, "
                                            "musique douce, pas de noix dans les desserts, le client paiera pour toute la table à la fin "
                                            "du repas, prévenir le responsable de salle avant d'apporter l'addition");
    KitchenOrder talkative = ticket(QStringLiteral("31"), {line(QStringLiteral("a"), QStringLiteral("Tajine"))}, 2);
    talkative.generalNotes = longNote;
    save(talkative);
    KitchenOrder brief = ticket(QStringLiteral("32"), {line(QStringLiteral("b"), QStringLiteral("Harira"))}, 1);
    brief.generalNotes = QStringLiteral("Sans sel");
    save(brief);
    open(QSize(1280, 800));
    // The card is dereferenced unchecked, so this may be called only after open() and for a ticket
    // that the grid shows.
    const auto noteOf = [&](const QString& number) { return card(number)->findChild<ElidingLabel*>(QStringLiteral("kdsGeneralNotes")); };
    ElidingLabel* cut = noteOf(QStringLiteral("31"));
    ASSERT_NE(cut, nullptr);
    // The shown text holds one line break between displayed lines, while text() keeps the full
    // note. Both are checked, so that eliding never loses the original.
    const QStringList lines = cut->shownText().split(u'\n');
    EXPECT_EQ(lines.size(), 3) << cut->shownText().toStdString();
    EXPECT_TRUE(lines.last().endsWith(QChar(0x2026))) << lines.last().toStdString();
    EXPECT_TRUE(longNote.startsWith(lines.first()));
    EXPECT_EQ(cut->text(), longNote);
    EXPECT_EQ(cut->toolTip(), longNote);
    // With a line spacing of 16 the label may be at most 52 pixels high; the 4 extra pixels leave
    // room for rounding and margins.
    EXPECT_LE(cut->height(), 3 * cut->fontMetrics().lineSpacing() + 4);
    ElidingLabel* whole = noteOf(QStringLiteral("32"));
    ASSERT_NE(whole, nullptr);
    EXPECT_EQ(whole->shownText(), QStringLiteral("Sans sel"));
    picture(card(QStringLiteral("31")), QStringLiteral("kds_card_long_note"));
}

namespace {

// How a vertical scroll bar reads in `shot` (a picture of `top`): its lightest pixel and
// how far that stands out from the darkest, so a dark bar must still show its handle.
struct BarInk {
    // Zero also stands for a bar that was never measured, which the scroll bar test relies on.
    int lightest = 0;
    int spread = 0;
};

// The widget `top` must be an ancestor of `bar`, as mapTo requires. Lightness runs from 0 to 255:
// pixels between 40 and 110 give a lightest of 110 and a spread of 70. If the bar lies wholly
// outside the picture the loops do not run and the lightest stays 0.
BarInk barInk(const QImage& shot, QWidget* top, QScrollBar* bar)
{
    const QRect box = QRect(bar->mapTo(top, QPoint(0, 0)), bar->size()).intersected(shot.rect());
    int lightest = 0;
    int darkest = 255;
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x) {
            const int l = shot.pixelColor(x, y).lightness();
            lightest = std::max(lightest, l);
            darkest = std::min(darkest, l);
        }
    return {lightest, lightest - darkest};
}

} // namespace

// The outer list, a card's lines and the recall list scroll on the kitchen's dark colours,
// their handle still to be seen.
TEST_F(KitchenDisplayTest, ScrollBarsKeepTheKitchenDarkColours)
{
    std::vector<KitchenOrderItem> many;
    // Nine lines overflow one card, eight open tickets overflow the grid, and twelve served ones
    // overflow the recall list, so each of the three bars has something to scroll.
    for (int i = 0; i < 9; ++i)
        many.push_back(line(QStringLiteral("m%1").arg(i), QStringLiteral("Brochette %1").arg(i)));
    save(ticket(QStringLiteral("21"), many, 4));
    for (int i = 0; i < 7; ++i)
        save(ticket(QStringLiteral("x%1").arg(i), {line(QStringLiteral("x%1").arg(i), QStringLiteral("Soupe"))}, 1));
    for (int i = 0; i < 12; ++i)
        save(ticket(QStringLiteral("s%1").arg(i), {line(QStringLiteral("s%1").arg(i), QStringLiteral("Harira"), KitchenStation::hotKitchen, CourseType::main, 1, KitchenStatus::served)},
                    30, KitchenStatus::served));
    open(QSize(1280, 800));
    const QImage shot = screen->grab().toImage();
    QScrollBar* outer = screen->grid()->scrollArea()->verticalScrollBar();
    QScrollBar* lines = card(QStringLiteral("21"))->findChild<QScrollArea*>(QStringLiteral("kdsLinesScroll"))->verticalScrollBar();
    ASSERT_TRUE(outer->isVisible());
    ASSERT_TRUE(lines->isVisible());
    std::vector<std::pair<const char*, BarInk>> bars = {{"grid", barInk(shot, screen, outer)}, {"card lines", barInk(shot, screen, lines)}};
    // Stays at its zero defaults if no dialog opens or its bar is hidden, and the check for a
    // lightest above 0 then fails.
    BarInk recall;
    answering([&] { click(screen, "kdsRecall"); },
              [&](QWidget* modal) {
                  auto* list = modal->findChild<QScrollArea*>();
                  if (list && list->verticalScrollBar()->isVisible())
                      recall = barInk(modal->grab().toImage(), modal, list->verticalScrollBar());
                  picture(modal, QStringLiteral("kds_recall_dialog_scrolling"));
                  modal->findChild<QPushButton*>(QStringLiteral("kdsRecallClose"))->click();
              });
    bars.emplace_back("recall list", recall);
    for (const auto& [name, ink] : bars) {
        // A bar running from 40 to 110 passes all three checks. A flat 90 is dark enough but has
        // no spread, so its handle could not be told from the track.
        SCOPED_TRACE(name);
        EXPECT_GT(ink.lightest, 0) << "no bar seen";
        EXPECT_LE(ink.lightest, 170);
        EXPECT_GE(ink.spread, 25);
    }
}

// The page may be replaced (by the switcher, the watchdog) while the recall list is open.
TEST_F(KitchenDisplayTest, TheScreenGoingAwayUnderTheRecallListDoesNotCrash)
{
    save(ticket(QStringLiteral("12"), {line(QStringLiteral("a"), QStringLiteral("Tajine"))}));
    open();
    // Two presses take the ticket from pending to ready and then to served. The first change is
    // awaited before the second press, and the card is looked up again each time instead of
    // keeping a pointer across a refresh.
    click(card(QStringLiteral("12")), "kdsMainAction");
    KAVRI_WAIT_EQ(card(QStringLiteral("12"))->ticket().status, KitchenStatus::ready, 5000);
    click(card(QStringLiteral("12")), "kdsMainAction");
    KAVRI_WAIT_TRUE(shownIds().isEmpty(), 5000);
    bool opened = false;
    QPointer<KitchenDisplayScreen> gone(screen);
    answering([&] { screen->openRecallDialog(); },
              [&](QWidget* modal) {
                  opened = qobject_cast<KitchenRecallDialog*>(modal) != nullptr;
                  // Deletion is deferred because this callback runs while openRecallDialog() is
                  // still on the stack. Clearing the fixture's pointer keeps TearDown from
                  // deleting the same screen twice.
                  screen->deleteLater();
                  screen = nullptr;
              });
    EXPECT_TRUE(opened);
    // The QPointer turns null only when the screen is really destroyed, which may come after the
    // dialog call has returned.
    KAVRI_WAIT_TRUE(gone.isNull(), 5000);
    EXPECT_EQ(stored(QStringLiteral("12")).status, KitchenStatus::served);
}
