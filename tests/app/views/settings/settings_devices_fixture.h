#pragma once

#include <QLabel>

#include "settings_window_fixture.h"

// The settings window opened on one of the device tabs (scale, customer display, e-mail) by
// the administrator, over a real database and settings store.
class SettingsDevicesTest : public SettingsWindowTest {
protected:
    void open(int tab, QSize size = QSize(1280, 800))
    {
        login(QStringLiteral("admin"), QStringLiteral("4826"));
        ASSERT_NO_FATAL_FAILURE(SettingsWindowTest::open(tab, size));
        ASSERT_EQ(dialog->selectedTab(), tab);
    }

    // Taps the switch row named `key`.
    void flip(const QString& key) { press(in(key)); }

    QString dialogNotice() const { return CartViews::currentNoticeText(dialog); }

    // Waits (with a deadline) until the result box `key` shows something.
    QLabel* resultOf(const QString& key)
    {
        QLabel* box = in<QLabel>(key);
        if (!box)
            return nullptr;
        EXPECT_TRUE(QTest::qWaitFor([&] { return !box->isHidden() && !box->text().isEmpty(); }, 8000)) << key.toStdString();
        return box;
    }

    void saveAndClose()
    {
        click(QStringLiteral("settingsSave"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return dialog->isSaved(); }, 5000));
    }

    void cancel() { click(QStringLiteral("settingsCancel")); }
};
