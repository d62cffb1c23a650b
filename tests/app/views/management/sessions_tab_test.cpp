/*
 * Checks the list of cashier sessions in the management view, from the texts computed for one
 * shift up to a forced close made through the real dialogs and read back from the database. The
 * first test calls static functions on a plain Shift; the others open the tab on rows written
 * straight to the shifts table or on a shift opened through the till. A close runs from a tap or a
 * direct call, through an optional supervisor gate and a confirmation, to a new status in the
 * store and then a reload of the list. Because that reload signals its end separately, a spy has
 * to exist before the action starts, and the model is read again once the signal has come.
 */
#include "test_support.h"

#include <QApplication>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>

#include <functional>

#include "management_tab_fixture.h"
#include "core/database/row_sql.h"
#include "core/database/shifts_store.h"
#include "providers/shift_provider.h"
#include "views/management/sessions_tab.h"
#include "views/management/sessions_tab_close_dialog.h"
#include "views/management/sessions_tab_delegate.h"
#include "views/management/sessions_tab_model.h"

namespace {

// Any status but "open" also gets an end time eight hours after the start, so a shift starting at
// 08:00 ends at 16:00. An open shift keeps an invalid end time, which is what the list shows as
// "En cours".
Shift shiftOf(const QString& id, const QString& cashier, const QDateTime& start, const QString& status = QStringLiteral("open"))
{
    Shift s;
    s.id = id;
    s.cashier_name = cashier;
    s.start_time = start;
    s.status = status;
    if (status != QLatin1String("open"))
        s.end_time = start.addSecs(8 * 3600);
    return s;
}

// A fixed day, so that no text depends on today's date.
QDateTime at(int day, int hour, int minute = 0)
{
    return QDateTime(QDate(2026, 3, day), QTime(hour, minute));
}

// Works on one shift without a tab or a database. The takings are 1000 + 450.5 + 10 + 20 + 30 + 40
// + 50 + 60 = 1660.5; the 999 of tips would be plain to see if it slipped in. The expected cash is
// 200 + 1000 + 70 - 25 = 1245, so cards, cheques and the other tenders stay out of it.
TEST(SessionsTabModelTest, TotalsTimesAndTheExpectedCash)
{
    Shift s = shiftOf(QStringLiteral("s1"), QStringLiteral("Sara"), at(14, 8, 5));
    s.starting_cash = 200;
    s.total_cash_sales = 1000;
    s.total_card_sales = 450.5;
    s.total_credit_sales = 10;
    s.total_meal_voucher_sales = 20;
    s.total_check_sales = 30;
    s.total_transfer_sales = 40;
    s.total_mobile_pay_sales = 50;
    s.total_voucher_sales = 60;
    s.total_tips = 999;
    s.cash_in = 70;
    s.cash_out = 25;
    // Tips and the drawer's cash in and out are not takings.
    EXPECT_DOUBLE_EQ(SessionsTabModel::totalOf(s), 1660.5);
    EXPECT_EQ(SessionsTabModel::timesText(s), QStringLiteral("Ouv. : 14/03 08:05  •  Ferm. : En cours"));
    // Every tender in the total has its amount among the takings.
    EXPECT_EQ(SessionsTabModel::takingsText(s),
              QStringLiteral("Esp. : 1 000,00 DH  •  Carte : 450,50 DH  •  Chèque : 30,00 DH  •  Virement : 40,00 DH  •  Mobile Pay : 50,00 DH"
                             "  •  Bon d'Avoir : 60,00 DH  •  Ticket Resto : 20,00 DH  •  Compte Client : 10,00 DH"));
    // The drawer should hold the float, the cash sales and cash in, less cash out.
    EXPECT_EQ(SessionsTabCloseDialog::messageFor(s),
              QStringLiteral("Voulez-vous clôturer manuellement la session de Sara (ouverte le 14/03 08:05) ?\n\nTotal attendu : 1 245,00 DH"));
    // The closing time is shown as soon as the shift has an end, even though its cash is still to
    // be counted.
    s.end_time = at(14, 19, 30);
    s.status = QStringLiteral("pending_blind_count");
    EXPECT_EQ(SessionsTabModel::timesText(s), QStringLiteral("Ouv. : 14/03 08:05  •  Ferm. : 14/03 19:30"));
    struct Case {
        QString status;
        bool open;
    };
    // Only the exact text "open" counts as open. The capitalised "Open" is here to pin down that
    // the comparison is case-sensitive.
    for (const Case& c : {Case{QStringLiteral("open"), true}, Case{QStringLiteral("pending_blind_count"), false}, Case{QStringLiteral("closed"), false},
                          Case{QStringLiteral("Open"), false}}) {
        s.status = c.status;
        EXPECT_EQ(SessionsTabModel::isOpen(s), c.open) << c.status.toStdString();
    }
}

// Adds to the management fixture what these tests share: writing and reading shifts behind the
// tab's back, finding a shift's row, and driving the dialogs that block the caller while they are
// up.
class SessionsTabTest : public ManagementTabTest<SessionsTab> {
protected:
    // Inserts the row directly, without going through the till, so the shift does not become the
    // till's active one. Put rows in before open(), or the list has to reload to show them.
    void put(const Shift& shift) { insertRowMap(*db().writer(), QStringLiteral("shifts"), shift.toMap()); }

    // Reads the database rather than the model, so it shows what was really saved. The result is
    // empty for an unknown id.
    std::optional<Shift> stored(const QString& id) { return db().shifts().getShiftById(id); }

    // Gives -1 when the shift is not listed, which tests use to prove absence. Passed on to
    // shiftAt() it would be no valid row, so look up listed ids only.
    int rowOf(const QString& id) const
    {
        for (int row = 0; row < tab->model()->rowCount(); ++row)
            if (tab->model()->shiftAt(row).id == id)
                return row;
        return -1;
    }

    // Clicks the middle of the state area that the delegate works out for the row, as a user
    // would. An unlisted id gives row -1, hence an invalid index, and the assertion leaves this
    // helper without clicking.
    void tapState(const QString& id)
    {
        const QModelIndex index = tab->model()->index(rowOf(id));
        ASSERT_TRUE(index.isValid());
        // Scrolling comes first: the rectangle of a row out of view lies outside the viewport, and
        // the click would miss it.
        tab->list()->scrollTo(index);
        const QRect rect = tab->list()->visualRect(index);
        const QRect state = static_cast<SessionsTabDelegate*>(tab->list()->itemDelegate())->stateRect(rect);
        QTest::mouseClick(tab->list()->viewport(), Qt::LeftButton, {}, state.center());
    }

    // Answers the modal dialogs as they come up while `action` runs: the supervisor gate with
    // `pin` (none rejects it), the confirmation with `confirm`. Says which came up, in order.
    QStringList answering(const std::function<void()>& action, const std::optional<QString>& pin, bool confirm)
    {
        // A gate adds one entry and a confirmation two, its name and its message. So a close
        // behind the gate gives three entries, one without it two, and a refusal at the gate just
        // one.
        QStringList seen;
        // A modal dialog keeps action() from returning while its own event loop runs. The timer
        // still fires inside that loop, which is how the dialog gets its answer; without it the
        // test would hang.
        QTimer watch;
        watch.setInterval(10);
        QObject::connect(&watch, &QTimer::timeout, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (auto* gate = qobject_cast<SupervisorAuthDialog*>(modal); gate && gate->isVisible() && !gate->property("answered").toBool()) {
                // The mark is set before answering, since a dialog can still be the active modal
                // one at the next tick, 10 ms later, and would otherwise be answered and recorded
                // twice.
                gate->setProperty("answered", true);
                seen << QStringLiteral("gate");
                // The PIN is typed and no button is pressed afterwards, so the gate has to accept
                // by itself once the digits are in.
                if (pin)
                    QTest::keyClicks(gate, *pin);
                else
                    gate->reject();
            } else if (auto* ask = qobject_cast<SessionsTabCloseDialog*>(modal); ask && !ask->property("answered").toBool()) {
                ask->setProperty("answered", true);
                seen << QStringLiteral("confirm");
                // The text is copied before either button is clicked, while the dialog and its
                // label are sure to exist.
                seen << ask->findChild<QLabel*>(QStringLiteral("sessionsTabCloseMessage"))->text();
                picture(ask, QStringLiteral("sessions_tab_close_dialog"));
                if (confirm)
                    ask->findChild<QPushButton*>(QStringLiteral("sessionsTabCloseConfirm"))->click();
                else
                    ask->findChild<QPushButton*>(QStringLiteral("sessionsTabCloseCancel"))->click();
            }
        });
        watch.start();
        action();
        watch.stop();
        return seen;
    }

    // The signal may already have come while the dialogs were being answered. The count is looked
    // at first, because wait() alone expects a new signal and would run out its ten seconds.
    bool reloaded(QSignalSpy& finished) { return finished.count() > 0 || finished.wait(10000); }
};

TEST_F(SessionsTabTest, AnEmptyListSaysSoWithACountOfZero)
{
    open();
    EXPECT_TRUE(tab->isEmptyShown());
    EXPECT_EQ(tab->countText(), QStringLiteral("0 session(s)"));
    EXPECT_EQ(tab->findChild<QLabel*>(QStringLiteral("sessionsTabEmpty"))->text(), QStringLiteral("Aucune session enregistrée."));
    picture(tab, QStringLiteral("sessions_tab_empty"));
}

// Covers which shifts are listed and in what order, the texts of each row, and the layout on a
// wide card, on a narrow one and from right to left.
TEST_F(SessionsTabTest, ListsTheFiftyNewestShiftsOfThisStationWithTheirState)
{
    // One shift an hour from 1 March 06:00, so old-51 starts on 3 March at 09:00. All of them are
    // older than the two mid-March shifts added below, and a higher number means a newer shift.
    for (int i = 0; i < 52; ++i) {
        Shift s = shiftOf(QStringLiteral("old-%1").arg(i, 2, 10, QLatin1Char('0')), QStringLiteral("Ancien"), at(1, 6).addSecs(i * 3600),
                          QStringLiteral("closed"));
        put(s);
    }
    // Its start on 20 March is the newest of all, so it would take the first row if remote shifts
    // were not left out.
    Shift remote = shiftOf(QStringLiteral("remote"), QStringLiteral("Caisse 2"), at(20, 9));
    remote.is_remote = true;
    put(remote);
    // The total expected below is 1234.5 + 880 = 2114.5; the float of 300 and the tips of 40 are
    // not part of it.
    Shift running = shiftOf(QStringLiteral("running"), QStringLiteral("Sara Benali"), at(16, 8, 30));
    running.starting_cash = 300;
    running.total_cash_sales = 1234.5;
    running.total_card_sales = 880;
    running.total_tips = 40;
    put(running);
    Shift pending = shiftOf(QStringLiteral("pending"), QStringLiteral("Youssef"), at(15, 7, 45), QStringLiteral("pending_blind_count"));
    pending.starting_cash = 150;
    pending.total_cash_sales = 640;
    pending.total_check_sales = 120;
    put(pending);
    open();

    ASSERT_EQ(tab->model()->rowCount(), 50);
    EXPECT_EQ(tab->countText(), QStringLiteral("50 session(s)"));
    EXPECT_EQ(tab->model()->shiftAt(0).id, QStringLiteral("running"));
    EXPECT_EQ(tab->model()->shiftAt(1).id, QStringLiteral("pending"));
    EXPECT_EQ(rowOf(QStringLiteral("remote")), -1);
    // Of the 54 shifts of this station, the four oldest fell out of the fifty.
    EXPECT_EQ(rowOf(QStringLiteral("old-03")), -1);
    // The two named shifts take rows 0 and 1, leaving 48 rows for old-51 down to old-04.
    EXPECT_EQ(tab->model()->shiftAt(49).id, QStringLiteral("old-04"));

    const QModelIndex first = tab->model()->index(0);
    EXPECT_EQ(first.data(SessionsTabModel::FloatRole).toString(), QStringLiteral("Fond : 300,00 DH"));
    EXPECT_EQ(first.data(SessionsTabModel::TimesRole).toString(), QStringLiteral("Ouv. : 16/03 08:30  •  Ferm. : En cours"));
    EXPECT_EQ(first.data(SessionsTabModel::TotalRole).toString(), QStringLiteral("2 114,50 DH"));
    EXPECT_TRUE(first.data(SessionsTabModel::IsOpenRole).toBool());
    EXPECT_EQ(first.data(SessionsTabModel::TakingsRole).toString(), QStringLiteral("Esp. : 1 234,50 DH  •  Carte : 880,00 DH"));
    const QModelIndex second = tab->model()->index(1);
    EXPECT_FALSE(second.data(SessionsTabModel::IsOpenRole).toBool());
    // The cheque counted in the total has its line beside the cash and the card.
    EXPECT_EQ(second.data(SessionsTabModel::TakingsRole).toString(),
              QStringLiteral("Esp. : 640,00 DH  •  Carte : 0,00 DH  •  Chèque : 120,00 DH"));
    EXPECT_EQ(second.data(SessionsTabModel::TotalRole).toString(), QStringLiteral("760,00 DH"));
    // When wide, the extra cheque fits on the same line and both rows are equally high. The narrow
    // layout below turns this round.
    EXPECT_EQ(tab->list()->visualRect(second).height(), tab->list()->visualRect(first).height());
    picture(tab, QStringLiteral("sessions_tab_list_wide"));

    // A shift pending its count offers no close: a tap on its frame asks nothing.
    bool asked = false;
    whenModal<QDialog>([](QDialog* d) { d->reject(); }, &asked);
    tapState(QStringLiteral("pending"));
    EXPECT_FALSE(asked);
    QApplication::processEvents();

    window->resize(620, 700);
    tab->resize(620, 700);
    // Row heights and the delegate's layout follow the new width, so the layouts must settle
    // before anything is measured.
    TestSupport::settleLayouts();
    auto* delegate = static_cast<SessionsTabDelegate*>(tab->list()->itemDelegate());
    EXPECT_TRUE(delegate->isTwoLine());
    // On a narrow card the cheque goes on a line of its own rather than being cut off.
    EXPECT_EQ(delegate->takingsLines(tab->list()->font(), second, tab->list()->viewport()->width()),
              QStringList({QStringLiteral("Esp. : 640,00 DH  •  Carte : 0,00 DH"), QStringLiteral("Chèque : 120,00 DH")}));
    EXPECT_GT(tab->list()->visualRect(second).height(), tab->list()->visualRect(first).height());
    picture(tab, QStringLiteral("sessions_tab_list_narrow"));

    // The direction holds for the rest of this scope. The tab is deleted and opened again so that
    // it is built from the start under right-to-left.
    const TestSupport::ApplicationDirection arabic(Qt::RightToLeft);
    delete tab;
    tab = nullptr;
    open(620, 700);
    picture(tab, QStringLiteral("sessions_tab_list_rtl"));
    SessionsTabCloseDialog ask(tab->model()->shiftAt(0), window.get());
    ask.show();
    picture(&ask, QStringLiteral("sessions_tab_close_dialog_rtl"));
}

// Goes the whole way from a tap on the row, with a shift the till itself opened. It checks the
// store, the till and the list in turn, since all three have to agree after the close.
TEST_F(SessionsTabTest, WithTheRightTheActiveShiftIsClosedPendingItsCountAndTheTillLetsGoOfIt)
{
    login(QStringLiteral("admin"), QStringLiteral("4826"));
    ShiftProvider& till = holders->shift();
    till.openShift(QStringLiteral("Amina"), 200);
    till.recordCashIn(QStringLiteral("Appoint"), 50);
    // A copy, needed because the till has no active shift left to ask for its id once the close is
    // done.
    const Shift active = till.activeShift().value();
    open();

    QSignalSpy finished(context.get(), &ManagementContext::loadFinished);
    // With no PIN given, a gate would be rejected and noted as "gate". A wrong demand for a
    // supervisor therefore fails the checks on the entries instead of passing unseen.
    const QStringList seen = answering([&] { tapState(active.id); }, std::nullopt, true);
    // The administrator holds the close right: no PIN is asked.
    ASSERT_EQ(seen.size(), 2);
    EXPECT_EQ(seen.at(0), QStringLiteral("confirm"));
    // The float of 200 plus the 50 of cash in, with no sales yet.
    EXPECT_TRUE(seen.at(1).endsWith(QStringLiteral("Total attendu : 250,00 DH")));

    const Shift closed = stored(active.id).value();
    EXPECT_EQ(closed.status, QStringLiteral("pending_blind_count"));
    EXPECT_TRUE(closed.end_time.isValid());
    // A forced close leaves the counted cash empty, and the shift waits among those the till still
    // has to reconcile.
    EXPECT_FALSE(closed.actual_cash.has_value());
    EXPECT_FALSE(till.hasActiveShift());
    ASSERT_EQ(till.pendingReconciliationShifts().size(), 1);
    EXPECT_EQ(till.pendingReconciliationShifts().first().id, active.id);

    ASSERT_TRUE(reloaded(finished));
    EXPECT_FALSE(tab->model()->index(rowOf(active.id)).data(SessionsTabModel::IsOpenRole).toBool());
    EXPECT_FALSE(tab->model()->index(rowOf(active.id)).data(SessionsTabModel::TimesRole).toString().contains(QStringLiteral("En cours")));
    EXPECT_TRUE(notice().isEmpty());
}

// Tries the same close three times: refused at the gate, cancelled at the confirmation, then
// carried out. The shift must stay open until the third.
TEST_F(SessionsTabTest, ACashierNeedsASupervisorAndAnOlderShiftLeavesTheTillAlone)
{
    login(QStringLiteral("cashier"));
    addManager(QStringLiteral("4815"));
    ShiftProvider& till = holders->shift();
    till.openShift(QStringLiteral("Sara"), 100);
    const QString activeId = till.activeShift()->id;
    // A shift left open on this station by an earlier crash, older than the active one.
    put(shiftOf(QStringLiteral("forgotten"), QStringLiteral("Karim"), QDateTime::currentDateTime().addDays(-1)));
    open();

    // Refused at the gate, or answered "Annuler": nothing changes.
    EXPECT_EQ(answering([&] { tab->confirmForceCloseShift(tab->model()->shiftAt(rowOf(QStringLiteral("forgotten")))); }, std::nullopt, true),
              QStringList{QStringLiteral("gate")});
    QStringList seen = answering([&] { tab->confirmForceCloseShift(tab->model()->shiftAt(rowOf(QStringLiteral("forgotten")))); },
                                 QStringLiteral("4815"), false);
    ASSERT_EQ(seen.size(), 3);
    EXPECT_EQ(seen.at(1), QStringLiteral("confirm"));
    EXPECT_EQ(stored(QStringLiteral("forgotten"))->status, QStringLiteral("open"));
    // A cancelled close starts no reload either.
    EXPECT_FALSE(context->isLoadInFlight());

    // Created after the two attempts that change nothing, so it hears the reload of the real
    // close.
    QSignalSpy finished(context.get(), &ManagementContext::loadFinished);
    seen = answering([&] { tab->confirmForceCloseShift(tab->model()->shiftAt(rowOf(QStringLiteral("forgotten")))); }, QStringLiteral("4815"), true);
    ASSERT_EQ(seen.size(), 3);
    EXPECT_EQ(stored(QStringLiteral("forgotten"))->status, QStringLiteral("pending_blind_count"));
    // The till keeps selling into its own shift.
    EXPECT_TRUE(till.hasActiveShift());
    EXPECT_EQ(till.activeShift()->id, activeId);
    ASSERT_TRUE(reloaded(finished));
    EXPECT_FALSE(SessionsTabModel::isOpen(tab->model()->shiftAt(rowOf(QStringLiteral("forgotten")))));
}

// The tab acts on a copy of the shift that has gone stale. The close must go by the stored row:
// writing the copy back would return the sales from 620 to 500 and lose the count of 615.
TEST_F(SessionsTabTest, AShiftClosedElsewhereMeanwhileKeepsItsCountAndTakings)
{
    login(QStringLiteral("admin"), QStringLiteral("4826"));
    Shift s = shiftOf(QStringLiteral("s1"), QStringLiteral("Sara"), at(16, 8));
    s.total_cash_sales = 500;
    put(s);
    open();
    // Taken before the row changes, this copy goes on saying open with sales of 500.
    const Shift shown = tab->model()->shiftAt(0);
    ASSERT_TRUE(SessionsTabModel::isOpen(shown));

    // While the list still shows it open, the till sells once more, then counts and closes it.
    db().writer()->execute(QStringLiteral("UPDATE shifts SET total_cash_sales = 620 WHERE id = 's1'"));
    ASSERT_TRUE(db().shifts().completePendingShiftReconciliation(QStringLiteral("s1"), 615));

    QSignalSpy finished(context.get(), &ManagementContext::loadFinished);
    answering([&] { tab->confirmForceCloseShift(shown); }, std::nullopt, true);
    const Shift after = stored(QStringLiteral("s1")).value();
    EXPECT_EQ(after.status, QStringLiteral("closed"));
    EXPECT_DOUBLE_EQ(after.actual_cash.value(), 615);
    EXPECT_DOUBLE_EQ(after.total_cash_sales, 620);
    // The refused close is told to the user, and the list is still reloaded so that it shows the
    // true state.
    EXPECT_FALSE(notice().isEmpty());
    ASSERT_TRUE(reloaded(finished));
    EXPECT_FALSE(SessionsTabModel::isOpen(tab->model()->shiftAt(0)));

    // A shift already pending its count is not closed a second time: its end time stays.
    Shift pending = shiftOf(QStringLiteral("s2"), QStringLiteral("Karim"), at(17, 8), QStringLiteral("pending_blind_count"));
    put(pending);
    // Asks the store directly, without the tab. A refusal returns false and leaves the end at 17
    // March 16:00; an id that matches no shift returns false as well.
    EXPECT_FALSE(db().shifts().forceCloseShift(QStringLiteral("s2")));
    EXPECT_EQ(stored(QStringLiteral("s2"))->end_time, pending.end_time);
    EXPECT_FALSE(db().shifts().forceCloseShift(QStringLiteral("absent")));
}

} // namespace
