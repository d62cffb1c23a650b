/*
 * Puts a complete kiosk page in the test's host widget, gives it a clock the test can move and
 * counts calls of its exit callback.
 */
#pragma once

#include <QApplication>
#include <QDateTime>
#include <QPushButton>
#include <QSignalSpy>

#include "../kiosk_payment/kiosk_view_fixture.h"
#include "views/kiosk/kiosk_main_screen.h"

// The whole kiosk page over the root's provider, with a clock the test moves.
class KioskScreenTest : public KioskViewTest {
protected:
    // The page's clock reads this on each call, so assigning it after screen() moves the page's
    // time.
    QDateTime now = QDateTime(QDate(2030, 3, 4), QTime(10, 0));
    int exits = 0;

    KioskMainScreen* screen(QSize size = QSize(1280, 800))
    {
        auto* page = new KioskMainScreen([this] { ++exits; }, host);
        page->setClock([this] { return now; });
        show(page, size);
        QSignalSpy loaded(page, &KioskMainScreen::catalogLoadFinished);
        // A load that ended before the spy existed would not signal it, so the wait is entered
        // only while the page still reports loading.
        if (page->screenState().isLoading()) {
            EXPECT_TRUE(loaded.wait(5000));
        }
        return page;
    }

    template <typename W>
    static W* find(QWidget* parent, const QString& name)
    {
        return parent->findChild<W*>(name);
    }

    static void click(QWidget* parent, const QString& name)
    {
        auto* button = parent->findChild<QPushButton*>(name);
        ASSERT_NE(button, nullptr) << name.toStdString();
        button->click();
    }

    void setRequireTent(bool required)
    {
        SettingsUpdate update;
        update.kioskRequireTentNumber = required;
        ASSERT_TRUE(settings->saveSettings(update).success);
    }
};
