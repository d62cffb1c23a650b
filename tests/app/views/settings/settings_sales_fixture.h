#pragma once

#include <QLabel>
#include <QThreadPool>

#include "core/hardware/tpe_service.h"
#include "settings_window_fixture.h"
#include "views/widgets/toggle_switch.h"

// The settings window over a real database, opened by an administrator on one tab.
class SettingsSalesFixture : public SettingsWindowTest {
protected:
    void SetUp() override
    {
        SettingsWindowTest::SetUp();
        login(QStringLiteral("admin"), QStringLiteral("4826"));
    }

    void TearDown() override
    {
        delete dialog;
        // Tests and probes still running on the pool finish before the next test's store.
        QThreadPool::globalInstance()->waitForDone(10000);
        TestSupport::flushPostedEvents();
        SettingsWindowTest::TearDown();
    }

    ToggleSwitch* toggleOf(const QString& row) { return in(row) ? in(row)->findChild<ToggleSwitch*>() : nullptr; }

    // The whole tab as it scrolls, for a person to look at.
    void pictureTab(const QString& name)
    {
        settle();
        picture(dialog, name);
        picture(dialog->tabContent(), name + QStringLiteral("_whole_tab"));
    }
};
