#include "studio_frame_fixture.h"

#include "views/kiosk/kiosk_main_screen.h"
#include "views/kiosk/kiosk_staff_access.h"
#include "views/restaurant/studio/studio_frame_kiosk_page.h"

namespace {

// A second studio over the studio's own test kiosk would work on a copy of the identity that
// the studio underneath, saved later, overwrites: the kiosk's studio button goes back to it.
TEST_F(StudioFrameTest, TheTestKiosksStudioButtonReturnsToTheStudioUnderneath)
{
    auto studio = open();
    button(studio.get(), QStringLiteral("studioTestKiosk"))->click();
    StudioKioskTestPage* page = studio->kioskTestPage();
    ASSERT_NE(page, nullptr);

    QObject watch;
    bool secondStudio = false;
    // Closes any studio other than ours that comes up, so that the test always ends.
    std::function<void(int)> look = [&](int turns) {
        QTimer::singleShot(10, &watch, [&, turns] {
            auto* other = qobject_cast<VisualIdentityStudioDialog*>(QApplication::activeModalWidget());
            if (other && other != studio.get()) {
                secondStudio = true;
                other->reject();
                return;
            }
            if (turns > 0)
                look(turns - 1);
        });
    };
    bool menuSeen = false;
    whenModal<KioskStaffMenuDialog>([&](KioskStaffMenuDialog* menu) {
        look(1000);
        menu->findChild<QPushButton*>(QStringLiteral("kioskStaffStudio"))->click();
    }, &menuSeen);
    page->kiosk()->openStaffMenu();
    ASSERT_TRUE(menuSeen);
    EXPECT_FALSE(secondStudio);
    EXPECT_TRUE(QTest::qWaitFor([&] { return studio->kioskTestPage() == nullptr; }, 5000));
    EXPECT_TRUE(studio->isVisible());
}

} // namespace
