/*
 * Tests the cover picker in two ways: through the blocking ask(), whose answer is an optional
 * count, and on windows built directly, whose buttons and texts are read without a modal loop. The
 * blocking path goes through askWith, which queues the user's action before the dialog opens and
 * makes sure it ends. The last test saves pictures under both themes and puts the light one back.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

#include "config/app_theme.h"
#include "test_support.h"
#include "views/restaurant/floor_cover_picker_dialog.h"
#include "views/restaurant/floor_cover_picker_window.h"

namespace {

// The seat count is what the tests vary: it sets the highlighted button, the count Enter gives and
// where the group starts.
RestaurantTable tableOf(qint64 seats)
{
    RestaurantTable table;
    table.id = QStringLiteral("tab_cover");
    table.name = QStringLiteral("T7");
    table.seats = seats;
    return table;
}

// Fails with the missing name but still returns, since a fatal ASSERT cannot be used in a function
// that returns a value.
QPushButton* button(QWidget* dialog, const QString& name)
{
    auto* found = dialog->findChild<QPushButton*>(name);
    EXPECT_NE(found, nullptr) << name.toStdString();
    return found;
}

// Opens the picker over a window, lets `actions` answer it, and returns its answer.
std::optional<int> askWith(qint64 seats, const std::function<void(FloorCoverPickerWindow*)>& actions)
{
    QWidget window;
    window.resize(900, 700);
    window.show();
    bool seen = false;
    // Queued before ask(), which does not return until the dialog is answered: the zero timer
    // fires inside the dialog's own event loop.
    QTimer::singleShot(0, [&] {
        // Guarded, because the action may close the dialog and the pointer is looked at again
        // afterwards.
        QPointer<FloorCoverPickerWindow> dialog = qobject_cast<FloorCoverPickerWindow*>(QApplication::activeModalWidget());
        seen = dialog != nullptr;
        if (!dialog)
            return;
        EXPECT_EQ(dialog->parentWidget(), &window);
        actions(dialog);
        // An action that answers nothing would leave ask() waiting for good, so the dialog is
        // rejected here. Digit 9 takes this way out: the key leaves the picker open and the reject
        // gives the empty answer.
        if (dialog && dialog->isVisible())
            dialog->reject();
    });
    const std::optional<int> answer = FloorCoverPickerDialog::ask(&window, tableOf(seats));
    // Without this, a picker that never came up could pass for one that was dismissed, as both may
    // give no count.
    EXPECT_TRUE(seen);
    return answer;
}

} // namespace

TEST(FloorCoverPicker, EveryWayOfAnswering)
{
    struct Case { const char* what; std::function<void(FloorCoverPickerWindow*)> act; std::optional<int> answer; };
    // Keeps the bare pointer to the name, which is fine for string literals as they last as long
    // as the program.
    const auto click = [](const char* name) {
        return [name](FloorCoverPickerWindow* d) { QTest::mouseClick(button(d, QString::fromLatin1(name)), Qt::LeftButton); };
    };
    // All run on a table of four, so Enter gives 4 and the group starts at 9. Opening without
    // covers still answers 1; an empty answer means the picker was dismissed.
    const Case cases[] = {
        {"a count button", click("coverPick6"), 6},
        {"the first count", click("coverPick1"), 1},
        {"the last count", click("coverPick8"), 8},
        {"the group at its start", click("coverGroupButton"), 9},
        {"without covers", click("coverPickNone"), 1},
        {"the close button", click("coverPickerClose"), std::nullopt},
        {"Escape", [](FloorCoverPickerWindow* d) { QTest::keyClick(d, Qt::Key_Escape); }, std::nullopt},
        {"a digit key", [](FloorCoverPickerWindow* d) { QTest::keyClick(d, Qt::Key_5); }, 5},
        {"digit 9 is not a count", [](FloorCoverPickerWindow* d) { QTest::keyClick(d, Qt::Key_9); }, std::nullopt},
        {"Enter on the table's own seats", [](FloorCoverPickerWindow* d) { QTest::keyClick(d, Qt::Key_Return); }, 4},
        {"the group after a step up", [](FloorCoverPickerWindow* d) {
             QTest::mouseClick(button(d, QStringLiteral("coverGroupPlus")), Qt::LeftButton);
             QTest::mouseClick(button(d, QStringLiteral("coverGroupButton")), Qt::LeftButton);
         }, 10},
    };
    // A new picker is opened per case, so the group's step up in the last one starts from 9 and
    // gives 10.
    for (const Case& c : cases)
        EXPECT_EQ(askWith(4, c.act), c.answer) << c.what;
}

TEST(FloorCoverPicker, GroupStaysWithinNineToThirty)
{
    RestaurantTable four = tableOf(4);
    FloorCoverPickerWindow dialog(four, nullptr);
    QPushButton* minus = button(&dialog, QStringLiteral("coverGroupMinus"));
    QPushButton* plus = button(&dialog, QStringLiteral("coverGroupPlus"));
    QPushButton* group = button(&dialog, QStringLiteral("coverGroupButton"));
    EXPECT_EQ(group->text(), QStringLiteral("Groupe · 9 couv."));
    EXPECT_FALSE(minus->isEnabled());
    EXPECT_TRUE(plus->isEnabled());
    // 20 steps from 9 reach 29, one short of the top, so plus must still be enabled; the next
    // click reaches 30 and disables it.
    for (int i = 0; i < 20; ++i)
        plus->click();
    EXPECT_EQ(dialog.groupValue(), 29);
    EXPECT_TRUE(plus->isEnabled());
    plus->click();
    EXPECT_EQ(group->text(), QStringLiteral("Groupe · 30 couv."));
    EXPECT_FALSE(plus->isEnabled());
    EXPECT_TRUE(minus->isEnabled());
    // Stepping back from the top must enable plus again, not just lower the value.
    minus->click();
    EXPECT_EQ(dialog.groupValue(), 29);
    EXPECT_TRUE(plus->isEnabled());

    // A larger table starts its group at its seats; one beyond the group's top starts at 30.
    FloorCoverPickerWindow twelve(tableOf(12), nullptr);
    // 12 lies between 9 and 30, so it is kept as it is and there is room to step down.
    EXPECT_EQ(twelve.groupValue(), 12);
    EXPECT_TRUE(button(&twelve, QStringLiteral("coverGroupMinus"))->isEnabled());
    FloorCoverPickerWindow huge(tableOf(40), nullptr);
    EXPECT_EQ(huge.groupValue(), 30);
}

TEST(FloorCoverPicker, TextsAndTheSeatHighlight)
{
    FloorCoverPickerWindow dialog(tableOf(4), nullptr);
    EXPECT_EQ(dialog.findChild<QLabel*>(QStringLiteral("coverPickerTitle"))->text(), QStringLiteral("Table T7"));
    EXPECT_EQ(button(&dialog, QStringLiteral("coverPickerClose"))->toolTip(), QStringLiteral("Fermer"));
    EXPECT_EQ(button(&dialog, QStringLiteral("coverGroupMinus"))->toolTip(), QStringLiteral("Moins"));
    EXPECT_EQ(button(&dialog, QStringLiteral("coverGroupPlus"))->toolTip(), QStringLiteral("Plus"));
    EXPECT_EQ(button(&dialog, QStringLiteral("coverPickNone"))->text(), QStringLiteral("Ouvrir sans couverts"));
    // The highlight is read from a dynamic property, true on the button whose number equals the
    // seats: here 4 and no other.
    for (int n = 1; n <= 8; ++n)
        EXPECT_EQ(button(&dialog, QStringLiteral("coverPick%1").arg(n))->property("seatCount").toBool(), n == 4) << n;
    EXPECT_LE(dialog.maximumWidth(), 380);
    EXPECT_GE(dialog.maximumHeight(), 240);
    EXPECT_LE(dialog.maximumHeight(), 560);
    // A table of more seats than the keypad highlights none.
    FloorCoverPickerWindow twelve(tableOf(12), nullptr);
    for (int n = 1; n <= 8; ++n)
        EXPECT_FALSE(button(&twelve, QStringLiteral("coverPick%1").arg(n))->property("seatCount").toBool());
}

TEST(FloorCoverPicker, PictureLightAndDark)
{
    for (bool dark : {false, true}) {
        // Installed before the dialog is built, so that it is made under the theme being pictured.
        AppTheme::install(dark ? AppTheme::darkTheme() : AppTheme::lightTheme());
        RestaurantTable table = tableOf(4);
        table.name = QStringLiteral("Terrasse 12");
        FloorCoverPickerWindow dialog(table, nullptr);
        dialog.show();
        TestSupport::settleLayouts();
        // The folder has to exist before the save, which does not create it and would return
        // false.
        QDir().mkpath(TestSupport::outputDir());
        const QString name = dark ? QStringLiteral("floor_cover_picker_dark.png") : QStringLiteral("floor_cover_picker_light.png");
        EXPECT_TRUE(dialog.grab().save(QDir(TestSupport::outputDir()).filePath(name)));
    }
    // The theme is shared by the whole application and the loop ends on dark, which would
    // otherwise carry over into later tests.
    AppTheme::install(AppTheme::lightTheme());
}
