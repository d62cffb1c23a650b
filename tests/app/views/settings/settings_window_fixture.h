#pragma once

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest/QTest>

#include "../widgets/cart_panel_fixture.h"
#include "core/services/kavri_locale_controller.h"
#include "views/settings/settings_dialog.h"

// The settings window over a real database and settings store, opened over the main window,
// with the taps and picks the settings tests share.
class SettingsWindowTest : public CartViewTest {
protected:
    QPointer<QuillonSettingsDialog> dialog;

    void TearDown() override
    {
        delete dialog;
        KavriLocaleController::instance().setLocaleCode(QStringLiteral("fr"));
        afterWindowClosed();
        CartViewTest::TearDown();
    }

    // What a fixture puts back once the window is gone, before the store goes.
    virtual void afterWindowClosed() { }

    // The main window at `size` and the settings window over it on `tab`, both shown.
    void showOn(int tab, QSize size)
    {
        window->resize(size);
        window->show();
        dialog = new QuillonSettingsDialog(tab, window.get());
        dialog->show();
    }

    void open(int tab, QSize size = QSize(1280, 800))
    {
        showOn(tab, size);
        settle();
    }

    virtual void settle()
    {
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

    // A press near the leading edge, where a row's label stands.
    void press(QWidget* w)
    {
        ASSERT_NE(w, nullptr);
        QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(8, w->height() / 2));
    }
    void tap(QWidget* w)
    {
        ASSERT_NO_FATAL_FAILURE(press(w));
        settle();
    }
    void tap(const QString& name) { tap(in(name)); }

    void click(const QString& button)
    {
        QPushButton* b = in<QPushButton>(button);
        ASSERT_NE(b, nullptr);
        ASSERT_TRUE(b->isEnabled()) << button.toStdString();
        QTest::mouseClick(b, Qt::LeftButton);
    }

    // Picks the entry whose value (not its shown text) is `value`, as a pick in the list does.
    void pick(const QString& box, const QString& value)
    {
        QComboBox* combo = in<QComboBox>(box);
        ASSERT_NE(combo, nullptr);
        const int index = combo->findData(value);
        ASSERT_GE(index, 0) << value.toStdString();
        combo->setCurrentIndex(index);
        emit combo->activated(index);
    }
    void choose(const QString& box, const QString& value)
    {
        ASSERT_NO_FATAL_FAILURE(pick(box, value));
        settle();
    }

    // Empties the field and types `text` key by key.
    void type(const QString& field, const QString& text)
    {
        auto* f = in<QLineEdit>(field);
        ASSERT_NE(f, nullptr);
        f->selectAll();
        QTest::keyClick(f, Qt::Key_Backspace);
        QTest::keyClicks(f, text);
    }

    void pressSave()
    {
        QTest::mouseClick(in<QPushButton>(QStringLiteral("settingsSave")), Qt::LeftButton);
        ASSERT_TRUE(dialog->isSaved());
    }
};
