#include "kiosk_screen_fixture.h"

#include <QPointer>
#include <QTimer>

#include "views/auth/supervisor_auth_dialog.h"
#include "views/kiosk/kiosk_main_abandon.h"
#include "views/kiosk/kiosk_staff_access.h"

namespace {

// The page can be taken down (its app replaced on the station, a restore) while one of its
// questions is open: the question goes with it, nothing runs on the page afterwards, and the
// order in progress is left as it was.
TEST_F(KioskScreenTest, ThePageTakenDownUnderItsQuestionsTakesThemAlong)
{
    addManager();
    struct Case {
        const char* name;
        std::function<void(KioskMainScreen*)> ask;
    };
    const Case cases[] = {
        { "abandon", [](KioskMainScreen* page) { page->confirmAbandonOrder(); } },
        { "staff menu", [](KioskMainScreen* page) { page->openStaffMenu(); } },
    };
    kiosk().startOrder();
    kiosk().selectOrderType(KioskOrderType::takeaway);
    kiosk().addToCartDirect(dish(1, QStringLiteral("Smash Burger"), 65));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QPointer<KioskMainScreen> page = screen();
        bool seen = false;
        // Not whenModal: it would close the question itself as soon as its actions return.
        const auto takeDown = [&] {
            QWidget* modal = QApplication::activeModalWidget();
            seen = qobject_cast<KioskAbandonDialog*>(modal) || qobject_cast<KioskStaffMenuDialog*>(modal);
            if (page)
                page->deleteLater();
            QTimer::singleShot(0, [] { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); });
        };
        if (QString::fromLatin1(c.name) == u"staff menu")
            whenModal<SupervisorAuthDialog>([&](SupervisorAuthDialog* d) {
                QTimer::singleShot(0, takeDown);
                QTest::keyClicks(d, QStringLiteral("4815"));
            });
        else
            QTimer::singleShot(0, takeDown);
        c.ask(page);
        EXPECT_TRUE(seen);
        KAVRI_WAIT_TRUE(page.isNull(), 5000);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        EXPECT_EQ(exits, 0);
        EXPECT_EQ(kiosk().step(), KioskStep::catalog);
        EXPECT_EQ(kiosk().cartItems().size(), 1);
    }
}

} // namespace
