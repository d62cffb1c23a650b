#pragma once

#include <functional>

#include <QAbstractScrollArea>
#include <QDialog>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>

#include "test_support.h"
#include "providers/keyboard_provider.h"
#include "views/widgets/virtual_keyboard.h"

// A dialog with its own on-screen keyboard, the keys brought up by a tap on the field a cashier
// types in last: the keys must come whole, the field stay in sight above them, the footer's
// buttons on the dialog and clear of the keys, and the dialog on its window.
namespace DialogKeys {

inline QRect inDialog(const QWidget* widget, const QWidget* dialog)
{
    return QRect(widget->mapTo(dialog, QPoint(0, 0)), widget->size());
}

// Drawn whole inside every view it scrolls in (a list's row editor too, not only a scrolling
// page's field) and inside its window.
inline bool wholeInEveryView(const QWidget* widget)
{
    for (const QWidget* above = widget->parentWidget(); above; above = above->parentWidget())
        if (const auto* area = qobject_cast<const QAbstractScrollArea*>(above); area && area->viewport()->isAncestorOf(widget)
            && !area->viewport()->rect().contains(QRect(widget->mapTo(area->viewport(), QPoint(0, 0)), widget->size())))
            return false;
    return TestSupport::wholeInSight(widget);
}

// Brings `field` into the view of every scrolling page around it, then taps it (a note where
// its text is drawn).
template <typename Field>
Field* scrollToAndTap(Field* field)
{
    if (!field)
        return nullptr;
    for (QWidget* above = field->parentWidget(); above; above = above->parentWidget())
        if (auto* scroll = qobject_cast<QScrollArea*>(above))
            scroll->ensureWidgetVisible(field, 0, 0);
    TestSupport::settleLayouts();
    if (auto* notes = qobject_cast<QPlainTextEdit*>(field))
        QTest::mouseClick(notes->viewport(), Qt::LeftButton);
    else
        QTest::mouseClick(field, Qt::LeftButton);
    return field;
}

// The last shown field (a line, or a note when so asked) named `name` of `dialog`, tapped.
template <typename Field = QLineEdit>
Field* tapNamed(QWidget* dialog, const QString& name)
{
    Field* last = nullptr;
    for (Field* each : dialog->findChildren<Field*>(name))
        if (each->isVisible())
            last = each;
    return scrollToAndTap(last);
}

// Runs `tap`, which taps a field and returns it, waits for `dialog`'s keys to type into it,
// saves the picture `name` and checks the dialog as a cashier would see it, with `alsoCheck`
// when given; then closes it.
inline void expectUsableWithItsKeys(const QWidget* window, QDialog* dialog, VirtualKeyboardProvider& keyboard,
                                    const std::function<QWidget*()>& tap, const QStringList& footer, const QString& name,
                                    const std::function<void()>& alsoCheck = {})
{
    SCOPED_TRACE(name.toStdString());
    ASSERT_TRUE(dialog->isVisible());
    TestSupport::settleLayouts();
    QWidget* field = tap();
    ASSERT_TRUE(field) << "no field to tap";
    VirtualKeyboard* panel = nullptr;
    KAVRI_WAIT_TRUE((panel = dialog->findChild<VirtualKeyboard*>(QStringLiteral("dialogKeyboardPanel"))) && panel->isVisible()
                        && keyboard.activeField() == field,
                    5000);
    // The field is brought into sight once the keys have taken their height.
    (void)QTest::qWaitFor([&] { return wholeInEveryView(field); }, 2000);
    TestSupport::settleLayouts();
    QDir().mkpath(TestSupport::outputDir());
    dialog->grab().save(QDir(TestSupport::outputDir()).filePath(name + QStringLiteral(".png")));

    EXPECT_TRUE(window->geometry().contains(dialog->geometry())) << "dialog " << dialog->geometry().y() << "+" << dialog->height();
    const QRect keys = inDialog(panel, dialog);
    EXPECT_TRUE(dialog->rect().contains(keys)) << "keys " << keys.y() << "+" << keys.height() << " in " << dialog->height();
    // A panel squeezed below what its rows ask draws its last row past its own edge.
    EXPECT_GE(panel->height(), panel->sizeHint().height()) << "keys squeezed";
    EXPECT_TRUE(wholeInEveryView(field)) << "field at " << inDialog(field, dialog).y();
    EXPECT_FALSE(inDialog(field, dialog).intersects(keys)) << "field under the keys";
    for (const QString& button : footer) {
        auto* b = dialog->findChild<QPushButton*>(button);
        ASSERT_TRUE(b) << button.toStdString();
        const QRect drawn = inDialog(b, dialog);
        EXPECT_TRUE(b->isVisible() && wholeInEveryView(b) && dialog->rect().contains(drawn)) << button.toStdString() << " at " << drawn.y();
        EXPECT_FALSE(drawn.intersects(keys)) << button.toStdString() << " under the keys";
    }

    if (alsoCheck)
        alsoCheck();

    // Closed, the dialog leaves no keys up over the window under it.
    dialog->reject();
    KAVRI_WAIT_TRUE(!keyboard.isVisible() && keyboard.activeField() == nullptr, 5000);
}

} // namespace DialogKeys
