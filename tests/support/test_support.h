#pragma once

#include <gtest/gtest.h>

#include <algorithm>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMetaObject>
#include <QScrollArea>
#include <QScrollBar>
#include <QString>
#include <QTest>
#include <QWidget>
#include <QWindow>

// What the shared test main prepared for this test process.
namespace TestSupport {

// The temporary folder that serves as HOME (and holds the documents and XDG folders).
QString homeDir();

// A folder for pictures and other files a person may want to look at after the run
// (KAVRI_TEST_OUTPUT_DIR when set, else a folder below the build tree).
QString outputDir();

// Runs the event loop until every event posted to this thread before the call has been
// delivered (posted events run in the order they were posted): a wait on order, not on time,
// for signals that a write emits queued. False when the deadline passed first.
inline bool flushPostedEvents(int timeoutMs = 5000)
{
    bool reached = false;
    QMetaObject::invokeMethod(QCoreApplication::instance(), [&reached] { reached = true; }, Qt::QueuedConnection);
    return QTest::qWaitFor([&reached] { return reached; }, timeoutMs);
}

// Lays out what is shown before a picture is taken: a layout that changes a widget's size asks
// the layouts around it for another pass (a scroll area's content after its box changed), so
// the posted passes are run a few times over.
inline void settleLayouts()
{
    for (int pass = 0; pass < 4; ++pass) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::processEvents();
    }
}

// A tap as the window system delivers it, through the widget's window: a widget of a window a
// modal dialog blocks never gets it (QTest's clicks on the widget itself skip that check).
inline void tapThroughWindow(QWidget* widget)
{
    QWidget* top = widget->window();
    QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {}, widget->mapTo(top, widget->rect().center()));
}

// A text as the eye reads it: without the invisible direction marks that keep an icon or a
// closing mark on its side under Arabic.
inline QString shownText(QString text)
{
    text.removeIf([](QChar c) { return c == QChar(0x200E) || c == QChar(0x200F) || (c >= QChar(0x202A) && c <= QChar(0x202E))
                                       || (c >= QChar(0x2066) && c <= QChar(0x2069)); });
    return text;
}

// The widget is drawn whole: inside the viewport of every scroll area around it, and inside
// its window.
inline bool wholeInSight(const QWidget* widget)
{
    for (const QWidget* above = widget->parentWidget(); above; above = above->parentWidget())
        if (const auto* scroll = qobject_cast<const QScrollArea*>(above);
            scroll && scroll->widget() && scroll->widget()->isAncestorOf(widget)
            && !scroll->viewport()->rect().contains(QRect(widget->mapTo(scroll->viewport(), QPoint(0, 0)), widget->size())))
            return false;
    return widget->window()->rect().contains(QRect(widget->mapTo(widget->window(), QPoint(0, 0)), widget->size()));
}

// The innermost scroll area whose page holds `widget`, or none.
inline QScrollArea* scrollAround(QWidget* widget)
{
    for (QWidget* above = widget->parentWidget(); above; above = above->parentWidget())
        if (auto* scroll = qobject_cast<QScrollArea*>(above); scroll && scroll->widget() && scroll->widget()->isAncestorOf(widget))
            return scroll;
    return nullptr;
}

// The lowest shown line edit of `scroll`'s page, the page scrolled so that it stands whole just
// above the view's bottom edge (where a keyboard coming up would cover it).
inline QLineEdit* lowestFieldAtTheBottom(QScrollArea* scroll)
{
    QWidget* page = scroll->widget();
    const auto topOf = [page](QWidget* w) { return w->mapTo(page, QPoint(0, 0)).y(); };
    QLineEdit* lowest = nullptr;
    for (QLineEdit* each : page->findChildren<QLineEdit*>())
        if (each->isVisible() && (!lowest || topOf(each) > topOf(lowest)))
            lowest = each;
    if (lowest)
        scroll->verticalScrollBar()->setValue(std::max(0, topOf(lowest) + lowest->height() + 12 - scroll->viewport()->height()));
    settleLayouts();
    return lowest;
}

// Turns the whole application to `direction` (as the language switch does) for a scope, and
// back to left to right on leaving, so that a failed check does not leave the next test mirrored.
class ApplicationDirection {
public:
    explicit ApplicationDirection(Qt::LayoutDirection direction) { QGuiApplication::setLayoutDirection(direction); }
    ~ApplicationDirection() { QGuiApplication::setLayoutDirection(Qt::LeftToRight); }
    ApplicationDirection(const ApplicationDirection&) = delete;
    ApplicationDirection& operator=(const ApplicationDirection&) = delete;
};

} // namespace TestSupport

// Wait on the event loop, at most `timeoutMs`, until the condition holds or the two values
// agree, and fail the test when they do not. Qt's own QTRY_ macros report to QtTest, which a
// GoogleTest run never reads: a timeout there returns from the test as if it had passed.
#define KAVRI_WAIT_TRUE(condition, timeoutMs) \
    ASSERT_TRUE(QTest::qWaitFor([&]() { return bool(condition); }, timeoutMs)) << #condition

#define KAVRI_WAIT_EQ(actual, expected, timeoutMs)                                   \
    do {                                                                             \
        (void)QTest::qWaitFor([&]() { return (actual) == (expected); }, timeoutMs);  \
        ASSERT_EQ(actual, expected);                                                 \
    } while (false)
