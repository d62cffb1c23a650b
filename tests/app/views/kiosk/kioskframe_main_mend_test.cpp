#include "kiosk_screen_fixture.h"

#include <QDialog>
#include <QPointer>
#include <QTimer>

#include "views/kiosk/kiosk_attract_step.h"

namespace {

// The customiser is a dialog run by the catalogue view; the inactivity reset can change the
// step while it is open. The old view must outlive the dialog, whose exec() has the view's
// code beneath it (and which, on the stack, the view would otherwise delete a second time).
TEST_F(KioskScreenTest, AStepViewRetiredUnderAModalDialogOutlivesTheDialog)
{
    KioskMainScreen* page = screen();
    kiosk().startOrder();
    kiosk().selectOrderType(KioskOrderType::takeaway);
    ASSERT_EQ(kiosk().step(), KioskStep::catalog);
    QPointer<QWidget> catalogView = page->currentStepView();
    ASSERT_FALSE(catalogView.isNull());

    QPointer<QDialog> dialog = new QDialog(catalogView);
    bool aliveWhileOpen = false;
    bool seen = false;
    // Not whenModal: it would close the dialog as soon as its actions return.
    QTimer::singleShot(0, page, [&] {
        seen = QApplication::activeModalWidget() == dialog;
        kiosk().resetToAttract();
        // The customer has walked away: the dialog's loop runs on, deferred deletions included.
        QTimer::singleShot(0, page, [&] {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            aliveWhileOpen = !catalogView.isNull();
            if (dialog)
                dialog->reject();
        });
    });
    dialog->exec();
    ASSERT_TRUE(seen);
    EXPECT_TRUE(aliveWhileOpen);
    EXPECT_NE(qobject_cast<KioskAttractStep*>(page->currentStepView()), nullptr);
    // Once the dialog is over, the old view goes.
    KAVRI_WAIT_TRUE(catalogView.isNull(), 5000);
}

} // namespace
