#pragma once

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QThreadPool>

#include "../widgets/cart_panel_fixture.h"
#include "core/hardware/tpe_service.h"
#include "core/services/kavri_locale_controller.h"
#include "views/settings/settings_dialog.h"
#include "views/widgets/toggle_switch.h"

// The settings window over a real database, opened by an administrator on one tab.
class SettingsSalesFixture : public CartViewTest {
protected:
    QPointer<QuillonSettingsDialog> dialog;

    void SetUp() override
    {
        CartViewTest::SetUp();
        login(QStringLiteral("admin"), QStringLiteral("4826"));
    }

    void TearDown() override
    {
        delete dialog;
        // Tests and probes still running on the pool finish before the next test's store.
        QThreadPool::globalInstance()->waitForDone(10000);
        TestSupport::flushPostedEvents();
        KavriLocaleController::instance().setLocaleCode(QStringLiteral("fr"));
        CartViewTest::TearDown();
    }

    void open(int tab, QSize size = QSize(1280, 800))
    {
        window->resize(size);
        window->show();
        dialog = new QuillonSettingsDialog(tab, window.get());
        dialog->show();
        ASSERT_TRUE(TestSupport::flushPostedEvents());
        TestSupport::settleLayouts();
    }

    template <typename W = QWidget>
    W* in(const QString& name)
    {
        W* w = dialog->findChild<W*>(name);
        EXPECT_NE(w, nullptr) << name.toStdString();
        return w;
    }

    ToggleSwitch* toggleOf(const QString& row) { return in(row) ? in(row)->findChild<ToggleSwitch*>() : nullptr; }

    void settle()
    {
        ASSERT_TRUE(TestSupport::flushPostedEvents());
        TestSupport::settleLayouts();
    }

    void tap(QWidget* w)
    {
        ASSERT_NE(w, nullptr);
        QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(8, w->height() / 2));
        settle();
    }

    // Chooses the entry whose value (not its shown text) is `value`, as a pick in the list does.
    void choose(const QString& box, const QString& value)
    {
        auto* combo = in<QComboBox>(box);
        ASSERT_NE(combo, nullptr);
        const int at = combo->findData(value);
        ASSERT_GE(at, 0) << value.toStdString();
        combo->setCurrentIndex(at);
        emit combo->activated(at);
        settle();
    }

    void pressSave()
    {
        QTest::mouseClick(in<QPushButton>(QStringLiteral("settingsSave")), Qt::LeftButton);
        ASSERT_TRUE(dialog->isSaved());
    }

    // The whole tab as it scrolls, for a person to look at.
    void pictureTab(const QString& name)
    {
        settle();
        picture(dialog, name);
        picture(dialog->tabContent(), name + QStringLiteral("_whole_tab"));
    }
};
