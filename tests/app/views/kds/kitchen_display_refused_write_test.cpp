#include "kitchen_display_fixture.h"

#include "views/kds/kitchen_order_card_lines.h"
#include "views/widgets/product_grid_notice.h"

using namespace KdsTest;

namespace {

QString noticeText(QWidget* screen)
{
    FloatingNotice* notice = FloatingNotice::current(screen);
    return notice && notice->tone() == FloatingNotice::Tone::error ? notice->text() : QString();
}

} // namespace

// A change the database refuses (a full disk, a locked file) neither takes the screen down nor
// passes for done: the cook reads that the ticket was not updated, and the card shows what is
// stored, so a second tap does the change rather than skip a step.
TEST_F(KitchenDisplayTest, AChangeTheDatabaseRefusesIsSaidAndTheCardShowsWhatIsStored)
{
    save(ticket(QStringLiteral("12"), {line(QStringLiteral("a"), QStringLiteral("Tajine")), line(QStringLiteral("b"), QStringLiteral("Harira"))}));
    open();
    const auto refuse = [&](const char* table) {
        people.db->writer()->execute(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON %1 BEGIN SELECT RAISE(ABORT, 'disque plein'); END")
                                         .arg(QLatin1String(table)));
    };
    const auto allow = [&] { people.db->writer()->execute(QStringLiteral("DROP TRIGGER refuse")); };

    // The ticket's own row refuses the change: its lines, written first, are not kept either.
    refuse("kitchen_orders");
    click(card(QStringLiteral("12")), "kdsMainAction");
    EXPECT_EQ(noticeText(screen), QStringLiteral("Le bon #12 n'a pas été mis à jour. Réessayez."));
    picture(&window, QStringLiteral("kds_change_refused_notice"));
    EXPECT_EQ(stored(QStringLiteral("12")).status, KitchenStatus::pending);
    ASSERT_NE(card(QStringLiteral("12")), nullptr);
    EXPECT_EQ(card(QStringLiteral("12"))->ticket().status, KitchenStatus::pending);
    EXPECT_EQ(stored(QStringLiteral("12")).items[0].status, KitchenStatus::pending);
    EXPECT_EQ(card(QStringLiteral("12"))->ticket().items[0].status, KitchenStatus::pending);
    allow();

    // A line that cannot be ticked stays as it was.
    FloatingNotice::hideCurrent(screen);
    people.db->writer()->execute(QStringLiteral("UPDATE kitchen_order_items SET status = 'pending'"));
    kds().loadOrders(true);
    drain();
    refuse("kitchen_order_items");
    KitchenLineRow* row = nullptr;
    for (KitchenLineRow* r : card(QStringLiteral("12"))->findChildren<KitchenLineRow*>())
        if (r->line().id == u"b")
            row = r;
    tap(row);
    EXPECT_EQ(noticeText(screen), QStringLiteral("Le bon #12 n'a pas été mis à jour. Réessayez."));
    EXPECT_EQ(stored(QStringLiteral("12")).items[1].status, KitchenStatus::pending);
    allow();

    // A served ticket that cannot come back says so instead of the recall notice.
    click(card(QStringLiteral("12")), "kdsMainAction");
    KAVRI_WAIT_EQ(card(QStringLiteral("12"))->ticket().status, KitchenStatus::ready, 5000);
    click(card(QStringLiteral("12")), "kdsMainAction");
    KAVRI_WAIT_TRUE(shownIds().isEmpty(), 5000);
    refuse("kitchen_orders");
    click(screen, "kdsUndo");
    EXPECT_EQ(noticeText(screen), QStringLiteral("Le bon #12 n'a pas pu être rappelé. Réessayez."));
    EXPECT_EQ(stored(QStringLiteral("12")).status, KitchenStatus::served);
    EXPECT_TRUE(shownIds().isEmpty());
    allow();
    click(screen, "kdsUndo");
    KAVRI_WAIT_EQ(shownIds(), QStringList{QStringLiteral("12")}, 5000);
}
