#include <gtest/gtest.h>

#include <QApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "test_support.h"
#include "views/widgets/sideways_wheel.h"

namespace {

// A page that scrolls down, holding a row of twelve buttons that scrolls only sideways (its
// bars hidden, as the till's pill rows are), and a list of a hundred lines under it. With
// `slack`, the row's items are a few pixels taller than the row.
struct Page {
    QScrollArea page;
    QScrollArea* row = new QScrollArea;
    QScrollArea* list = new QScrollArea;
    QList<QPushButton*> buttons;

    explicit Page(bool slack = false)
    {
        SidewaysWheel::installOnce();
        auto* body = new QWidget;
        auto* column = new QVBoxLayout(body);
        row->setFixedHeight(90);
        row->setWidgetResizable(true);
        row->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        row->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        auto* strip = new QWidget;
        auto* across = new QHBoxLayout(strip);
        for (int i = 0; i < 12; ++i) {
            buttons << new QPushButton(QStringLiteral("Article %1").arg(i + 1));
            buttons.last()->setMinimumWidth(120);
            across->addWidget(buttons.last());
        }
        if (slack)
            strip->setMinimumHeight(96);
        row->setWidget(strip);
        column->addWidget(row);
        list->setFixedHeight(200);
        list->setWidgetResizable(true);
        auto* lines = new QWidget;
        auto* down = new QVBoxLayout(lines);
        for (int i = 0; i < 100; ++i)
            down->addWidget(new QPushButton(QStringLiteral("Ligne %1").arg(i + 1)));
        list->setWidget(lines);
        column->addWidget(list);
        column->addSpacing(1200);
        page.setWidget(body);
        page.setWidgetResizable(true);
        page.resize(500, 400);
        page.show();
        TestSupport::settleLayouts();
    }

    // One notch of an ordinary mouse wheel, down, over `area`: the viewport is where a real one
    // arrives, its items leaving wheels alone. Whether it was taken there: one left untaken goes
    // on to the page around (Qt passes only the window system's own wheels up).
    static bool turn(QAbstractScrollArea* area)
    {
        QWidget* viewport = area->viewport();
        const QPointF at(viewport->width() / 2.0, viewport->height() / 2.0);
        QWheelEvent wheel(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(viewport, &wheel);
        return wheel.isAccepted();
    }
};

} // namespace

// On a till with a mouse, a row cut at its end is turned by the wheel until its last item
// stands whole; from there the wheel scrolls the page around it, as anywhere else.
// Under Arabic the row starts on the right and the wheel turns it towards its end all the same.
TEST(SidewaysWheel, AnOrdinaryWheelTurnsARowThatOnlyScrollsSideways)
{
    for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
        SCOPED_TRACE(direction == Qt::RightToLeft ? "right to left" : "left to right");
        const TestSupport::ApplicationDirection turned(direction);
        Page p(true);
        ASSERT_GT(p.row->verticalScrollBar()->maximum(), 0);
        ASSERT_GT(p.row->horizontalScrollBar()->maximum(), 0);
        ASSERT_TRUE(TestSupport::wholeInSight(p.buttons.first()));
        ASSERT_FALSE(TestSupport::wholeInSight(p.buttons.last()));
        bool taken = true;
        for (int notch = 0; notch < 100 && taken && !TestSupport::wholeInSight(p.buttons.last()); ++notch)
            taken = Page::turn(p.row);
        EXPECT_TRUE(TestSupport::wholeInSight(p.buttons.last()));
        EXPECT_EQ(p.row->verticalScrollBar()->value(), 0);

        // At the row's end the wheel is left to the page.
        for (int notch = 0; notch < 100 && taken; ++notch)
            taken = Page::turn(p.row);
        EXPECT_FALSE(taken);
        EXPECT_TRUE(TestSupport::wholeInSight(p.buttons.last()));
        EXPECT_EQ(p.row->verticalScrollBar()->value(), 0);
    }
}

// A list that scrolls down keeps the wheel for itself, and a row with room for all its items
// leaves it to the page.
TEST(SidewaysWheel, AListThatScrollsDownAndARowThatFitsAreLeftAsTheyWere)
{
    Page p;
    EXPECT_TRUE(Page::turn(p.list));
    EXPECT_GT(p.list->verticalScrollBar()->value(), 0);
    EXPECT_EQ(p.list->horizontalScrollBar()->value(), 0);

    p.page.resize(2000, 400);
    TestSupport::settleLayouts();
    ASSERT_EQ(p.row->horizontalScrollBar()->maximum(), 0);
    EXPECT_FALSE(Page::turn(p.row));
}
