#pragma once

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest/QTest>

#include "../widgets/cart_panel_fixture.h"
#include "core/services/kavri_locale_controller.h"
#include "views/settings/settings_dialog.h"

// The settings window opened on one of the device tabs (scale, customer display, e-mail) by
// the administrator, over a real database and settings store.
class SettingsDevicesTest : public CartViewTest {
protected:
    QPointer<QuillonSettingsDialog> dialog;

    void TearDown() override
    {
        delete dialog;
        KavriLocaleController::instance().setLocaleCode(QStringLiteral("fr"));
        CartViewTest::TearDown();
    }

    void open(int tab, QSize size = QSize(1280, 800))
    {
        login(QStringLiteral("admin"), QStringLiteral("4826"));
        window->resize(size);
        window->show();
        dialog = new QuillonSettingsDialog(tab, window.get());
        dialog->show();
        ASSERT_TRUE(TestSupport::flushPostedEvents());
        TestSupport::settleLayouts();
        ASSERT_EQ(dialog->selectedTab(), tab);
    }

    template <typename W = QWidget>
    W* in(const QString& name)
    {
        W* w = dialog->findChild<W*>(name);
        EXPECT_NE(w, nullptr) << name.toStdString();
        return w;
    }

    void click(const QString& button)
    {
        QPushButton* b = in<QPushButton>(button);
        ASSERT_NE(b, nullptr);
        ASSERT_TRUE(b->isEnabled()) << button.toStdString();
        QTest::mouseClick(b, Qt::LeftButton);
    }

    // Picks the entry of value `text` in the drop-down as a tap would.
    void pick(const QString& box, const QString& text)
    {
        QComboBox* combo = in<QComboBox>(box);
        ASSERT_NE(combo, nullptr);
        const int index = combo->findData(text);
        ASSERT_GE(index, 0) << text.toStdString();
        combo->setCurrentIndex(index);
        emit combo->activated(index);
    }

    // Taps the switch row named `key`.
    void flip(const QString& key)
    {
        QWidget* row = in(key);
        ASSERT_NE(row, nullptr);
        QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(8, row->height() / 2));
    }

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
