#include "shift_dialog_fixture.h"

#include <QScrollArea>
#include <QScrollBar>

#include "config/app_theme.h"
#include "views/shifts/shift_fitted_label.h"
#include "views/widgets/eliding_label.h"
#include "views/shifts/shift_summary_tab.h"
#include "views/shifts/shift_tab_bar.h"
#include "views/shifts/shift_x_report_preview.h"

namespace {

// A sideways (or any) drag with the left button, from `from` by `by`, on one widget.
void drag(QWidget* widget, QPoint from, QPoint by)
{
    QTest::mousePress(widget, Qt::LeftButton, {}, from);
    QTest::mouseMove(widget, from + by / 2);
    QTest::mouseMove(widget, from + by);
    QTest::mouseRelease(widget, Qt::LeftButton, {}, from + by);
    QApplication::processEvents();
}

// The body of the tab shown.
QWidget* shownBody(ShiftDialog* dialog)
{
    static const char* const names[] = {"shiftSummaryTab", "shiftMovementsTab", "shiftCloseTab", "shiftHistoryTab"};
    return dialog->findChild<QWidget*>(QString::fromLatin1(names[int(*dialog->currentTab())]));
}

} // namespace

TEST_F(ShiftDialogTest, OnALowWindowTheTabsStandOnOneLineAndTheSummaryScrollsAsOneColumn)
{
    login(QStringLiteral("Karim"), QStringLiteral("manager"), QStringLiteral("4815"));
    shifts().openShift(QStringLiteral("Karim"), 1234567.89);
    sell(120);

    // An ordinary window: icon over label, tabs sharing the width, the dock pinned.
    ShiftDialog* tall = open(0);
    ShiftTabBar* bar = tall->tabBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_FALSE(bar->isCompact());
    EXPECT_FALSE(bar->isScrolling());
    EXPECT_GE(bar->tabRect(0).height(), 60);
    EXPECT_EQ(bar->shownLabel(1), QStringLiteral("Mouvements d'Espèces"));
    EXPECT_FALSE(find<ShiftSummaryTab>(tall, "shiftSummaryTab")->dockScrolls());
    picture(tall, QStringLiteral("shift_20_tall_window_tabs"));
    tall->done(QDialog::Rejected);
    drain();

    // 420 px high: the dialog is 404 high, its tabs on one line and scrolling, the summary
    // under 360 px scrolls with its dock.
    window.resize(1000, 420);
    drain();
    ShiftDialog* dialog = open(0);
    EXPECT_EQ(dialog->height(), 404);
    bar = dialog->tabBar();
    EXPECT_TRUE(bar->isCompact());
    EXPECT_TRUE(bar->isScrolling());
    EXPECT_LT(bar->tabRect(0).height(), 50);
    EXPECT_EQ(bar->shownLabel(3), QStringLiteral("Historique Z"));
    auto* summary = find<ShiftSummaryTab>(dialog, "shiftSummaryTab");
    ASSERT_LT(summary->height(), ShiftSummaryTab::kPinnedDockHeight);
    EXPECT_TRUE(summary->dockScrolls());
    auto* scroll = summary->findChild<QScrollArea*>();
    QWidget* dock = find<QWidget>(summary, "summaryDock");
    ASSERT_TRUE(scroll->widget()->isAncestorOf(dock));
    EXPECT_TRUE(dock->isVisible());
    EXPECT_GT(scroll->verticalScrollBar()->maximum(), 0);
    EXPECT_EQ(text(dialog, "dockExpectedCash"), QStringLiteral("1 234 687,89 DH"));
    picture(dialog, QStringLiteral("shift_21_low_window_summary_top"));
    scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
    picture(dialog, QStringLiteral("shift_22_low_window_summary_scrolled_to_dock"));
    // The X button still works from the scrolled column.
    click(dialog, "xReportButton");
    ShiftXReportPreview* preview = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (preview = dialog->findChild<ShiftXReportPreview*>()) != nullptr && preview->isVisible(); }));
    preview->reject();
    // The other bodies at that height, one tab after the other by the bar.
    selectTab(dialog, ShiftTabKind::movements);
    picture(dialog, QStringLiteral("shift_29_low_window_movements"));
    selectTab(dialog, ShiftTabKind::close);
    picture(dialog, QStringLiteral("shift_30_low_window_close"));
    selectTab(dialog, ShiftTabKind::history);
    ASSERT_TRUE(waitUntil([&] { return dialog->pendingReads() == 0; }));
    picture(dialog, QStringLiteral("shift_31_low_window_history"));
    dialog->done(QDialog::Rejected);
    drain();

    // Narrow and low: two cards a row, the float's large figure shrinks to fit whole, and a
    // label longer than the bar is cut with an ellipsis. Under the application's theme, as the
    // till shows it.
    AppTheme::install(AppTheme::darkTheme());
    window.resize(300, 400);
    drain();
    dialog = open(1);
    bar = dialog->tabBar();
    EXPECT_TRUE(bar->isCompact());
    EXPECT_TRUE(bar->shownLabel(1).endsWith(QStringLiteral("…"))) << bar->shownLabel(1).toStdString();
    EXPECT_LE(bar->tabRect(1).width(), bar->width());
    picture(dialog, QStringLiteral("shift_23_narrow_low_window_movements"));
    // Every control of the movement form lies within its view: none is cut at the right.
    for (const char* name : {"movementInButton", "movementOutButton", "movementQuick_1000", "movementAmountField"}) {
        auto* control = find<QWidget>(dialog, name);
        QScrollArea* area = nullptr;
        for (QWidget* up = control->parentWidget(); up && !area; up = up->parentWidget())
            area = qobject_cast<QScrollArea*>(up);
        ASSERT_NE(area, nullptr) << name;
        const QRect shown = QRect(control->mapTo(area->viewport(), QPoint(0, 0)), control->size());
        EXPECT_LE(shown.right(), area->viewport()->width()) << name;

    }
    selectTab(dialog, ShiftTabKind::summary);
    summary = find<ShiftSummaryTab>(dialog, "shiftSummaryTab");
    EXPECT_TRUE(summary->dockScrolls());
    auto* floatValue = find<ShiftFittedLabel>(find<QWidget>(dialog, "cardStartingCash"), "cardValue");
    EXPECT_EQ(floatValue->text(), QStringLiteral("1 234 567,89 DH"));
    EXPECT_LT(floatValue->fittedPixelSize(), 21);
    {
        QFont drawn = floatValue->font();
        drawn.setPixelSize(floatValue->fittedPixelSize());
        EXPECT_LE(QFontMetrics(drawn).horizontalAdvance(floatValue->text()), floatValue->contentsRect().width());
    }
    picture(dialog, QStringLiteral("shift_24_narrow_low_window_summary"));
    // A card's title too long for the card is cut with an ellipsis.
    const auto* title = find<QWidget>(dialog, "cardStartingCash")->findChild<ElidingLabel*>();
    ASSERT_NE(title, nullptr);
    ASSERT_GT(title->fontMetrics().horizontalAdvance(title->text()), title->contentsRect().width());
    EXPECT_TRUE(title->shownText().endsWith(QChar(0x2026))) << title->shownText().toStdString();
    qApp->setStyleSheet(QString());
    QApplication::setPalette(QPalette());
}

TEST_F(ShiftDialogTest, ASidewaysDragOverTheBodiesMovesBetweenTabs)
{
    login(QStringLiteral("Karim"), QStringLiteral("manager"), QStringLiteral("4815"));
    shifts().openShift(QStringLiteral("Karim"), 300);
    ShiftDialog* dialog = open(0);
    ASSERT_EQ(dialog->visibleTabs().size(), 4);

    struct Case {
        const char* what;
        QPoint by;
        ShiftTabKind after;
    };
    // From the summary: right to left goes on, back comes back, a short, a slanted or an
    // upward drag does nothing, and the first tab has nothing before it.
    const std::vector<Case> cases = {
        {"left", {-160, 10}, ShiftTabKind::movements}, {"back", {160, 0}, ShiftTabKind::summary},
        {"short", {-60, 0}, ShiftTabKind::summary},    {"slanted", {-120, 90}, ShiftTabKind::summary},
        {"up", {0, -150}, ShiftTabKind::summary},      {"before first", {160, 0}, ShiftTabKind::summary},
    };
    for (const Case& c : cases) {
        QWidget* body = shownBody(dialog);
        drag(body, body->rect().center(), c.by);
        EXPECT_EQ(*dialog->currentTab(), c.after) << c.what;
        EXPECT_EQ(dialog->tabBar()->currentIndex(), dialog->visibleTabs().indexOf(c.after)) << c.what;
    }

    // A swipe that starts on the X button changes tab and presses nothing.
    auto* x = find<QPushButton>(dialog, "xReportButton");
    drag(x, x->rect().center() + QPoint(100, 0), QPoint(-180, 0));
    drain();
    EXPECT_EQ(*dialog->currentTab(), ShiftTabKind::movements);
    EXPECT_EQ(dialog->findChild<ShiftXReportPreview*>(), nullptr);
    EXPECT_FALSE(x->isDown());
    // On to the last tab, where a further swipe stays.
    for (int i = 0; i < 3; ++i)
        drag(shownBody(dialog), shownBody(dialog)->rect().center(), QPoint(-200, 0));
    EXPECT_EQ(*dialog->currentTab(), ShiftTabKind::history);

    // Right to left, the directions are mirrored.
    dialog->done(QDialog::Rejected);
    drain();
    const TestSupport::ApplicationDirection rightToLeft(Qt::RightToLeft);
    dialog = open(0);
    QWidget* card = find<QWidget>(dialog, "cardStartingCash");
    drag(card, card->rect().center(), QPoint(160, 0));
    EXPECT_EQ(*dialog->currentTab(), ShiftTabKind::movements);
}
