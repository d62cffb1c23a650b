#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "views/restaurant/floor_cover_picker_dialog.h"
#include "views/restaurant/floor_cover_picker_window.h"

namespace {

RestaurantTable tableOfFour()
{
    RestaurantTable table;
    table.id = QStringLiteral("tab_gone");
    table.name = QStringLiteral("T3");
    table.seats = 4;
    return table;
}

} // namespace

// The floor plan view (or its whole window) may be torn down while the covers are asked: the
// question goes with it, and no count comes back to a view that is gone.
TEST(FloorCoverPickerLifetime, AskerDestroyedWhileModalAnswersNone)
{
    for (bool wholeWindow : {false, true}) {
        auto* window = new QWidget;
        window->resize(900, 700);
        auto* view = new QWidget(window);
        window->show();
        bool stillOpen = true;
        QTimer::singleShot(0, [&] {
            QPointer<FloorCoverPickerWindow> dialog = qobject_cast<FloorCoverPickerWindow*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            if (wholeWindow)
                delete window;
            else
                delete view;
            stillOpen = dialog && dialog->isVisible();
            // A tap that a dialog left over the gone view would still take.
            if (stillOpen)
                QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("coverPick3")), Qt::LeftButton);
        });
        const std::optional<int> answer = FloorCoverPickerDialog::ask(view, tableOfFour());
        EXPECT_FALSE(stillOpen) << (wholeWindow ? "window" : "view");
        EXPECT_EQ(answer, std::nullopt) << (wholeWindow ? "window" : "view");
        if (!wholeWindow)
            delete window;
    }
}
