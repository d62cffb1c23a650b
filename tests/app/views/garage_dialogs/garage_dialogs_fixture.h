/*
 * Gives the garage dialog tests their common steps: building a customer record, finding widgets by
 * object name, typing, clicking and showing a dialog over the test window. A test shows its dialog
 * first, since clicking asks for a visible button. Typing works on a hidden field too.
 */
#pragma once

#include <QAbstractButton>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>

#include "../widgets/cart_panel_fixture.h"
#include "core/database/people_store.h"
#include "core/database/production_store.h"
#include "models/customer.h"

// The workshop's dialogs over the test's database, shown on the test window.
class GarageDialogTest : public CartViewTest {
protected:
    static Customer customer(qint64 id, const QString& name, const std::optional<QString>& phone, const std::optional<QString>& town = {})
    {
        Customer c;
        c.id = id;
        c.name = name;
        c.phone = phone;
        c.town = town;
        return c;
    }

    // A missing field is recorded as a failure but still returned as null, so type() checks the
    // pointer before it writes.
    QLineEdit* edit(QWidget* dialog, const QString& name)
    {
        auto* e = dialog->findChild<QLineEdit*>(name);
        EXPECT_NE(e, nullptr) << name.toStdString();
        return e;
    }
    void type(QWidget* dialog, const QString& name, const QString& text)
    {
        if (QLineEdit* e = edit(dialog, name)) {
            e->setText(text);
        }
    }
    void typeNotes(QWidget* dialog, const QString& name, const QString& text)
    {
        auto* e = dialog->findChild<QPlainTextEdit*>(name);
        ASSERT_NE(e, nullptr);
        e->setPlainText(text);
    }
    // The ASSERTs leave only this helper: after a failed click the calling test goes on.
    void click(QWidget* dialog, const QString& name)
    {
        auto* b = dialog->findChild<QAbstractButton*>(name);
        ASSERT_NE(b, nullptr) << name.toStdString();
        ASSERT_TRUE(b->isVisible()) << name.toStdString();
        QTest::mouseClick(b, Qt::LeftButton);
    }
    // A widget that does not exist counts as not shown, so a false answer does not prove it was
    // built.
    bool shown(QWidget* dialog, const QString& name)
    {
        auto* w = dialog->findChild<QWidget*>(name);
        return w && w->isVisible();
    }
    // Shows a dialog built on the window, as the panel's ask() would, without blocking.
    template <typename D>
    void showOnWindow(D* dialog)
    {
        window->show();
        dialog->show();
        TestSupport::settleLayouts();
    }
};
