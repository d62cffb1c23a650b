/*
 * Drives the print queue dialog through real mouse and key events and checks what it says, what
 * stays queued and what reaches the printer. A shared fixture connects a fake TCP printer,
 * in-memory settings and an in-memory store to a real queue service; tests fill the queue with
 * failed jobs, open a dialog on it and act on the cards. Sending finishes later, so results are
 * awaited with a time limit, while deletions are checked at once. One group of checks compares
 * grabbed pictures pixel by pixel, and the last tests cover the reroute picker and the scroll
 * position.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

#include <vector>

#include "../../core/hardware/hardware_test_helpers.h"
#include "core/database/pos_database.h"
#include "core/database/sqlite_connection.h"
#include "core/hardware/print_job_store.h"
#include "core/hardware/print_queue_service.h"
#include "core/hardware/printer_service.h"
#include "picture_ink.h"
#include "test_support.h"
#include "views/widgets/print_queue_dialog.h"
#include "views/widgets/print_queue_dialog_model.h"

namespace {

// Each test gets fresh members: the configured printer refuses connections, and a job prints only
// when its own target is the fake peer's address or a spooler script that the test installs.
class PrintQueueDialogTest : public ::testing::Test {
protected:
    // Nothing here may reach a real device, since results would then depend on the machine running
    // the tests.
    void SetUp() override
    {
        settings.printerType = QStringLiteral("network");
        settings.printerIp = QStringLiteral("127.0.0.1");
        // A port nobody listens on makes the configured printer fail; a job succeeds only if the
        // test gives it printerTarget().
        settings.printerPort = HardwareTest::closedPort();
        // The reader returns the fixture's settings when called, so the service sees their values
        // at that moment and not a copy made here.
        printerService.setSettingsReader([this] { return settings; });
        // Paths that do not exist keep the machine's own spooler and its printers out of the
        // results.
        printerService.setSpoolerPrograms(QStringLiteral("/nonexistent/lp"), QStringLiteral("/nonexistent/lpstat"));
        queue.setStore(&store);
    }

    // The address of the fake peer in the host:port form that jobs carry as their target; a job
    // sent here succeeds and its bytes land in printer.connections.
    QString printerTarget() const { return QStringLiteral("127.0.0.1:%1").arg(printer.port()); }

    // Leaves a picture of the widget in the output folder for a person to look at. It asserts
    // nothing: a picture that cannot be written does not fail the test.
    void save(QWidget& widget, const QString& name)
    {
        QDir().mkpath(TestSupport::outputDir());
        widget.grab().save(TestSupport::outputDir() + QLatin1Char('/') + name + QStringLiteral(".png"));
    }

    // Clicks a card's action as the cashier would.
    void click(PrintQueueDialog& dialog, int row, PrintQueueJobDelegate::Action action)
    {
        auto* list = dialog.findChild<QListView*>(QStringLiteral("print_queue_list"));
        // The delegate draws a card inside its row, 8 px in from the sides and 4 px from top and
        // bottom. actionRect expects that card, so a row of 600 by 180 gives it 584 by 172;
        // passing the whole row would shift the tap.
        const QRect card = list->visualRect(dialog.jobModel()->index(row)).adjusted(8, 4, -8, -4);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, PrintQueueJobDelegate::actionRect(card, action).center());
    }

    // The heading ends with the number of listed jobs in brackets, which the tests use to tell
    // when the dialog has caught up with the queue.
    QString title(PrintQueueDialog& dialog) { return dialog.findChild<QLabel*>(QStringLiteral("posDialogShellTitle"))->text(); }

    HardwareTest::FakeTcpPeer printer;
    PrinterSettings settings;
    PrinterService printerService;
    InMemoryPrintJobStore store;
    // Built on the printer service and given the store's address in SetUp, so both are declared
    // above it: members are destroyed in reverse order, and the queue has to go first.
    PrintQueueService queue { printerService };
};

} // namespace

// Three jobs go through one dialog in sequence, always from row 0: the kitchen job prints, the
// receipt moves up, fails and is rerouted, then the prebill moves up and is deleted.
TEST_F(PrintQueueDialogTest, RetryRerouteAndDeleteFromTheCards)
{
    const QString closed = QStringLiteral("127.0.0.1:%1").arg(HardwareTest::closedPort());
    queue.enqueueFailedJob("KITCHEN", QStringLiteral("kitchen"), QStringLiteral("Imprimante indisponible"), {}, printerTarget());
    // The long error text gives the card more than it can show on one short line, which the saved
    // picture lets one judge.
    const PrintJob receipt = queue.enqueueFailedJob("RECU", QStringLiteral("receipt"),
                                                    QStringLiteral("Impossible de joindre l'imprimante réseau : bourrage papier, vérifiez "
                                                                   "le capot et le rouleau avant de relancer l'impression du ticket"),
                                                    QStringLiteral("TK-2026-00042"), closed);
    queue.enqueueFailedJob("PREBILL", QStringLiteral("prebill"), {}, QStringLiteral("ADDITION Table 4"), closed);

    PrintQueueDialog dialog(queue);
    dialog.resize(640, 720);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    EXPECT_EQ(title(dialog), QStringLiteral("File d'impression (3)"));
    save(dialog, QStringLiteral("print_queue_dialog_three_failed_jobs"));

    // The kitchen job prints on retry and leaves the list.
    click(dialog, 0, PrintQueueJobDelegate::Action::retry);
    KAVRI_WAIT_EQ(dialog.lastMessage(), QStringLiteral("Impression réussie (Bon Cuisine)."), 10000);
    EXPECT_FALSE(dialog.lastMessageIsError());
    // The next click aims at row 0 again, so the printed job has to be off the list first;
    // otherwise it would hit the kitchen card.
    KAVRI_WAIT_EQ(title(dialog), QStringLiteral("File d'impression (2)"), 5000);
    ASSERT_TRUE(printer.waitForClosed(1));
    EXPECT_EQ(printer.connections[0], QByteArray("KITCHEN"));

    // The receipt fails again: an error message and one more attempt on its card.
    click(dialog, 0, PrintQueueJobDelegate::Action::retry);
    KAVRI_WAIT_EQ(dialog.lastMessage(), QStringLiteral("Échec de réimpression sur ") + closed + QLatin1Char('.'), 10000);
    EXPECT_TRUE(dialog.lastMessageIsError());
    // One failed retry shows 1 of 5: entering the queue as a failed job does not itself count as
    // an attempt.
    KAVRI_WAIT_EQ(dialog.jobModel()->index(0).data(PrintQueueJobModel::AttemptsRole).toString(), QStringLiteral("Tentatives : 1/5"), 5000);
    save(dialog, QStringLiteral("print_queue_dialog_failed_retry_message"));

    // Cancelling the picker changes nothing; a chosen printer takes the job and prints it.
    QStringList offered;
    // Returning nullopt stands for a cancelled picker. The replacement also records the targets it
    // was offered, so the test can check them without a real window.
    dialog.setReroutePicker([&](QWidget*, const QString& current, const QStringList& targets) -> std::optional<QString> {
        EXPECT_EQ(current, closed);
        offered = targets;
        return std::nullopt;
    });
    click(dialog, 0, PrintQueueJobDelegate::Action::reroute);
    // The picker may run after the click has returned, so its having been called is awaited before
    // the offer is read.
    KAVRI_WAIT_TRUE(!offered.isEmpty(), 5000);
    // The job's own failing target is passed as the current one and is not among the choices; only
    // the configured printer is offered.
    EXPECT_EQ(offered, QStringList{QStringLiteral("127.0.0.1:%1").arg(settings.printerPort)});
    EXPECT_EQ(queue.jobs().size(), 2);
    // The spaces around the target are deliberate: the message expected below names it without
    // them, so the dialog has to trim the choice before using it.
    dialog.setReroutePicker([&](QWidget*, const QString&, const QStringList&) { return std::optional<QString>(" " + printerTarget() + " "); });
    click(dialog, 0, PrintQueueJobDelegate::Action::reroute);
    KAVRI_WAIT_EQ(dialog.lastMessage(), QStringLiteral("Impression redirigée et envoyée vers ") + printerTarget() + QLatin1Char('.'), 10000);
    ASSERT_TRUE(printer.waitForClosed(2));
    // The second connection overall, the first being the kitchen job's; it carries the receipt's
    // bytes unchanged.
    EXPECT_EQ(printer.connections[1], QByteArray("RECU"));
    Q_UNUSED(receipt);

    // Deleting needs no confirmation.
    click(dialog, 0, PrintQueueJobDelegate::Action::discard);
    EXPECT_EQ(dialog.lastMessage(), QStringLiteral("Tâche d'impression supprimée."));
    KAVRI_WAIT_EQ(title(dialog), QStringLiteral("File d'impression (0)"), 5000);
    // With no job left the empty notice replaces the cards and the button that retries everything
    // is hidden.
    EXPECT_TRUE(dialog.findChild<QWidget*>(QStringLiteral("print_queue_empty"))->isVisible());
    EXPECT_FALSE(dialog.findChild<QPushButton*>(QStringLiteral("print_queue_retry_all"))->isVisible());
    save(dialog, QStringLiteral("print_queue_dialog_empty_after_delete"));
}

// A double tap on "Supprimer" deletes the job it was made on; the next job, moved up under the
// finger, stays queued.
TEST_F(PrintQueueDialogTest, ADoubleTapOnDeleteLeavesTheNextJob)
{
    const QString closed = QStringLiteral("127.0.0.1:%1").arg(HardwareTest::closedPort());
    queue.enqueueFailedJob("PREBILL", QStringLiteral("prebill"), {}, QStringLiteral("ADDITION Table 4"), closed);
    // Kept for its id, which is how the test tells that the surviving job is the second one and
    // not the one tapped.
    const PrintJob kitchen = queue.enqueueFailedJob("KITCHEN", QStringLiteral("kitchen"), {}, QStringLiteral("Table 7"), closed);
    PrintQueueDialog dialog(queue);
    dialog.resize(640, 720);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    ASSERT_EQ(title(dialog), QStringLiteral("File d'impression (2)"));
    auto* list = dialog.findChild<QListView*>(QStringLiteral("print_queue_list"));
    const QRect card = list->visualRect(dialog.jobModel()->index(0)).adjusted(8, 4, -8, -4);
    // Worked out once, before the first tap. After the deletion the kitchen card slides under this
    // same point, where its own delete button now lies.
    const QPoint at = PrintQueueJobDelegate::actionRect(card, PrintQueueJobDelegate::Action::discard).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    // Qt reports the second press of a double tap as a double-click event, so the dialog meets it
    // by another path than the first press; the release after it completes the gesture.
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, at);
    // Lets work queued by the taps run before the count, so that a late second deletion would be
    // seen.
    QApplication::processEvents();
    ASSERT_EQ(queue.jobs().size(), 1);
    EXPECT_EQ(queue.jobs().first().id, kitchen.id);
}

// A file that refuses the delete or the new printer's write leaves the job listed and its card
// usable, and says nothing was deleted.
TEST_F(PrintQueueDialogTest, AStoreErrorOnDeleteOrRerouteLeavesTheCardUsable)
{
    // Declared before the database so that it is destroyed after it: the folder must not be
    // removed while the file is in use.
    QTemporaryDir dir;
    PosDatabase database(dir.filePath(QStringLiteral("till.db")));
    queue.useDatabase(database);
    // Queued before the triggers exist, so only the deletion and the change of printer under test
    // run into them.
    const PrintJob job = queue.enqueueFailedJob("RECU", QStringLiteral("receipt"), {}, QStringLiteral("TK-2026-00042"), printerTarget());
    // RAISE(ABORT) makes SQLite fail the statement and undo its changes, so the row survives and
    // the caller gets an error, much as with a full disk.
    database.writer()->execute(QStringLiteral("CREATE TRIGGER keep_jobs BEFORE DELETE ON print_jobs BEGIN SELECT RAISE(ABORT, 'disque plein'); END"));
    database.writer()->execute(QStringLiteral("CREATE TRIGGER freeze_jobs BEFORE UPDATE ON print_jobs BEGIN SELECT RAISE(ABORT, 'disque plein'); END"));

    PrintQueueDialog dialog(queue);
    dialog.resize(640, 720);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    KAVRI_WAIT_EQ(title(dialog), QStringLiteral("File d'impression (1)"), 5000);
    click(dialog, 0, PrintQueueJobDelegate::Action::discard);
    EXPECT_NE(dialog.lastMessage(), QStringLiteral("Tâche d'impression supprimée."));
    // A card left marked busy after the error would stay out of use although its job is still
    // there.
    EXPECT_FALSE(dialog.jobModel()->isBusy(job.id));
    EXPECT_EQ(queue.jobs().size(), 1);

    bool picked = false;
    dialog.setReroutePicker([&](QWidget*, const QString&, const QStringList&) {
        picked = true;
        return std::optional<QString>(QStringLiteral("10.0.0.9:9100"));
    });
    click(dialog, 0, PrintQueueJobDelegate::Action::reroute);
    // Both conditions are needed: the job is not busy before the picker has run either, so that
    // alone would end the wait too early.
    KAVRI_WAIT_TRUE(picked && !dialog.jobModel()->isBusy(job.id), 5000);
    EXPECT_EQ(queue.jobs().size(), 1);
    // The job's old target is the fake printer. No connection there shows that a reroute that
    // could not be stored does not fall back to printing at the old place.
    EXPECT_EQ(printer.connections.size(), 0);
}

// Covers both outcomes of a full retry: with nothing printed the message is an error, and with
// some printed it gives the number of successes.
TEST_F(PrintQueueDialogTest, RetryAllCountsWhatPrinted)
{
    const QString closed = QStringLiteral("127.0.0.1:%1").arg(HardwareTest::closedPort());
    queue.enqueueFailedJob("A", QStringLiteral("receipt"), {}, QStringLiteral("TK-1"), closed);
    PrintQueueDialog dialog(queue);
    dialog.show();
    auto* retryAll = dialog.findChild<QPushButton*>(QStringLiteral("print_queue_retry_all"));
    QTest::mouseClick(retryAll, Qt::LeftButton);
    KAVRI_WAIT_EQ(dialog.lastMessage(), QStringLiteral("Aucune impression n'a pu aboutir. Vérifiez vos imprimantes."), 10000);
    EXPECT_TRUE(dialog.lastMessageIsError());
    // The run has to be over before the button is used a second time below.
    EXPECT_FALSE(dialog.isRetryingAll());

    // The first job still has its closed target, so the second run tries three jobs and two can
    // print.
    queue.enqueueFailedJob("B", QStringLiteral("receipt"), {}, {}, printerTarget());
    queue.enqueueFailedJob("C", QStringLiteral("kitchen"), {}, {}, printerTarget());
    KAVRI_WAIT_EQ(title(dialog), QStringLiteral("File d'impression (3)"), 5000);
    QTest::mouseClick(retryAll, Qt::LeftButton);
    // Two of three succeeded: the message counts those two, and the remaining failure does not
    // turn it into an error.
    KAVRI_WAIT_EQ(dialog.lastMessage(), QStringLiteral("2 impressions relancées avec succès."), 10000);
    EXPECT_FALSE(dialog.lastMessageIsError());
}

// Closing the dialog while its retry runs leaves the retry to finish, with no message.
// A tap on "Réessayer" while the automatic retry is sending the job says so; the job prints
// once, and its card goes when that attempt has printed. The spooler holds the attempt until
// the test lets it go (30 s at most), so that it is under way whatever the machine's speed.
TEST_F(PrintQueueDialogTest, ARetryOfAJobBeingSentSaysItIsUnderWay)
{
    QTemporaryDir folder;
    const QString lp = folder.filePath(QStringLiteral("lp"));
    const QString lpstat = folder.filePath(QStringLiteral("lpstat"));
    const QString asked = folder.filePath(QStringLiteral("asked"));
    const QString release = folder.filePath(QStringLiteral("release"));
    // The fake lp appends its second argument, the printer's name, to the asked file, then sleeps
    // 0.05 s at a time until the release file exists, 600 rounds at most. Appending matters: a
    // second print would add a second line.
    ASSERT_TRUE(HardwareTest::writeScript(lp, "printf '%s\\n' \"$2\" >> '" + asked.toUtf8() + "'\nn=0\nwhile [ ! -e '" + release.toUtf8()
                                                  + "' ] && [ $n -lt 600 ]; do sleep 0.05; n=$((n + 1)); done\n"));
    // Reports one idle printer under the name the job has as its target.
    ASSERT_TRUE(HardwareTest::writeScript(lpstat, "printf 'printer Cuisine is idle.\\n'\n"));
    // Replaces the absent programs from SetUp. The target below is a plain name with no port, so
    // it goes through the spooler and not over TCP.
    printerService.setSpoolerPrograms(lp, lpstat);
    const PrintJob job = queue.enqueueFailedJob("KITCHEN", QStringLiteral("kitchen"), {}, QStringLiteral("CMD-12"), QStringLiteral("Cuisine"));
    PrintQueueDialog dialog(queue);
    dialog.resize(640, 720);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    // The automatic retry's attempt, under way when the cashier taps.
    queue.retryJob(job.id);
    // The file appears only once the fake lp is running, which proves the attempt has started and
    // is being held.
    KAVRI_WAIT_TRUE(QFile::exists(asked), 10000);
    ASSERT_TRUE(queue.isSending(job.id));
    click(dialog, 0, PrintQueueJobDelegate::Action::retry);
    // The message names the job by its reference. It is checked straight after the tap, while the
    // script still holds the first attempt.
    EXPECT_EQ(dialog.lastMessage(), QStringLiteral("Impression déjà en cours (CMD-12)."));
    EXPECT_FALSE(dialog.lastMessageIsError());
    // The script tests only that this file exists, so creating it empty is enough to let the
    // attempt finish.
    QFile mark(release);
    ASSERT_TRUE(mark.open(QIODevice::WriteOnly));
    mark.close();
    KAVRI_WAIT_TRUE(queue.jobs().isEmpty(), 10000);
    // Exactly one line means lp ran once: the tap did not start a second print.
    EXPECT_EQ(HardwareTest::readAll(asked), QByteArray("Cuisine\n"));
}

TEST_F(PrintQueueDialogTest, ARetryOutlivesItsClosedDialog)
{
    queue.enqueueFailedJob("KITCHEN", QStringLiteral("kitchen"), {}, {}, printerTarget());
    // Held by a pointer so that the test can destroy the dialog at a moment of its choosing.
    auto dialog = std::make_unique<PrintQueueDialog>(queue);
    dialog->resize(640, 720);
    dialog->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
    click(*dialog, 0, PrintQueueJobDelegate::Action::retry);
    // No wait separates this from the tap, so the outcome can arrive when the dialog is gone; the
    // attempt must belong to the queue and not touch the destroyed window.
    dialog.reset();
    ASSERT_TRUE(printer.waitForClosed(1));
    EXPECT_EQ(printer.connections[0], QByteArray("KITCHEN"));
    // The printer sees the connection close before the queue need have removed the job, hence a
    // separate wait.
    KAVRI_WAIT_TRUE(queue.jobs().isEmpty(), 5000);
}

// In Arabic a card reads from the right: the type icon and title at the right edge, the chips
// after them, the time and the attempts at the left end, the buttons in mirrored order (delete at
// the left end), each French word still reading left to right; a tap on a drawn button does what
// it says.
TEST_F(PrintQueueDialogTest, ArabicCardsAreTheMirrorOfTheFrenchOnesAndTheirButtonsAct)
{
    const QString closed = QStringLiteral("127.0.0.1:%1").arg(HardwareTest::closedPort());
    // The first job can print and the other two cannot, which gives the taps and keys further down
    // different outcomes. The long texts fill their lines, where a wrong reading order would show
    // most.
    queue.enqueueFailedJob("KITCHEN", QStringLiteral("kitchen"), QStringLiteral("Imprimante indisponible"), {}, printerTarget());
    queue.enqueueFailedJob("RECU", QStringLiteral("receipt"),
                           QStringLiteral("Impossible de joindre l'imprimante réseau : bourrage papier, vérifiez le capot et le rouleau "
                                          "avant de relancer l'impression du ticket"),
                           QStringLiteral("TK-2026-00042"), closed);
    queue.enqueueFailedJob("PREBILL", QStringLiteral("prebill"), {},
                           QStringLiteral("ADDITION Table 4 — Terrasse côté jardin, anniversaire de la famille Benali, dessert à 21 h"), closed);

    // Shows a dialog at a fixed size, lets its layout settle and returns the picture of the list's
    // viewport. Both directions go through it, so the two pictures differ only by direction.
    const auto rowsOf = [&](PrintQueueDialog& dialog, const QString& name) {
        dialog.resize(640, 720);
        dialog.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        TestSupport::settleLayouts();
        save(dialog, name);
        QWidget* rows = dialog.findChild<QListView*>(QStringLiteral("print_queue_list"))->viewport();
        return rows->grab().toImage().convertToFormat(QImage::Format_RGB32);
    };
    QImage french;
    {
        // Lives only inside this block: the French dialog is gone before the direction changes.
        PrintQueueDialog dialog(queue);
        french = rowsOf(dialog, QStringLiteral("print_queue_dialog_cards_french"));
    }
    // Set before the second dialog is built, so that it is laid out from right to left from the
    // start.
    TestSupport::ApplicationDirection arabic(Qt::RightToLeft);
    PrintQueueDialog dialog(queue);
    const QImage shown = rowsOf(dialog, QStringLiteral("print_queue_dialog_cards_arabic"));
    ASSERT_EQ(shown.size(), french.size());
    // Flips left and right only. In a picture 600 px wide, ink from 20 to 50 ends up from 549 to
    // 579, where the Arabic card should have it.
    const QImage mirror = french.mirrored(true, false);
    auto* list = dialog.findChild<QListView*>(QStringLiteral("print_queue_list"));
    ASSERT_EQ(dialog.jobModel()->rowCount(), 3);

    // Line by line inside each card (its frame left out), the ink lies where it lies in the
    // French card's mirror, give or take a letter's side bearing.
    for (int row = 0; row < 3; ++row) {
        const QRect card = list->visualRect(dialog.jobModel()->index(row)).adjusted(8, 4, -8, -4);
        // A point near the top of the card, above the first text line, gives the bare background
        // against which ink is told.
        const QColor fill = shown.pixelColor(card.center().x(), card.top() + 6);
        // Top and height of each band, measured from the card's top. The last is the button row,
        // 44 px high and 8 px above the bottom: in a card of 172 px it runs from 120 to 164.
        const int lines[][2] = {{10, 24}, {38, 24}, {68, 42}, {card.height() - 8 - 44, 44}};
        for (const auto& [top, height] : lines) {
            const QRect band(card.left() + 3, card.top() + top, card.width() - 6, height);
            // bottom() is the last pixel row inside the band, so in a picture 600 px high a band
            // ending at 599 is still compared and one ending at 600 is skipped.
            if (band.bottom() >= shown.height())
                continue; // below the fold
            const auto want = TestSupport::inkRuns(mirror, fill, band);
            const auto got = TestSupport::inkRuns(shown, fill, band);
            // An empty band would match anything, so it counts as a failure. Comparing the sizes
            // first also keeps the loop's index valid for both lists.
            bool same = want.size() == got.size() && !want.empty();
            for (size_t i = 0; same && i < want.size(); ++i)
                same = std::abs(want[i].first - got[i].first) <= 3 && std::abs(want[i].second - got[i].second) <= 3;
            EXPECT_TRUE(same) << "card " << row << ", line at " << top << ": " << got.size() << " runs, " << want.size() << " in the mirror";
        }
    }

    // The first card's buttons as drawn, told by their frames on a line just below their top
    // edge: the French ones in reverse order (delete at the left end, retry at the right one),
    // each in its own tint. A tap just inside a drawn frame does what the button says.
    const QRect card = list->visualRect(dialog.jobModel()->index(0)).adjusted(8, 4, -8, -4);
    // With a card bottom at 183 the button row starts at 132 and this line lies at 137: low enough
    // to cross the buttons' sides, high enough to miss their labels.
    const int frameLine = card.bottom() - 8 - 44 + 6;
    const auto buttonsIn = [&](const QImage& shot) {
        // Across the whole viewport, the card's own sides (and the bare list beyond) at both ends.
        const QColor fill = shot.pixelColor(card.center().x(), card.top() + 6);
        const auto frames = TestSupport::inkRuns(shot, fill, QRect(0, frameLine, shot.width(), 1));
        std::vector<std::pair<int, int>> buttons;
        // Eight runs are expected: the card's two sides at the ends and two sides for each of
        // three buttons between them. Runs 1 and 2 make the first button, 3 and 4 the second, 5
        // and 6 the third. Any other number leaves the list empty, and the size checks below stop
        // the test before an index is used.
        for (size_t i = 1; frames.size() == 8 && i < 7; i += 2)
            buttons.emplace_back(frames[i].first, frames[i + 1].second);
        return buttons;
    };
    const auto frenchButtons = buttonsIn(french);
    const auto shownButtons = buttonsIn(shown);
    ASSERT_EQ(frenchButtons.size(), 3);
    ASSERT_EQ(shownButtons.size(), 3);
    // Half of the 44 px button height above its bottom edge.
    const int middle = card.bottom() - 8 - 22;
    // Arabic button 0 is paired with French button 2, and so on. The samples lie 4 px inside the
    // left edge of one and the right edge of the other, which are mirrored points.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(shown.pixelColor(shownButtons[i].first + 4, middle), french.pixelColor(frenchButtons[2 - i].second - 4, middle))
            << "button " << i;
    // Aims by the drawn frame, not by actionRect, so a tap area left in the French order would
    // trigger the wrong action at either end.
    const auto tapInside = [&](int button) {
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(shownButtons[button].first + 3, middle));
    };

    bool picked = false;
    dialog.setReroutePicker([&](QWidget*, const QString&, const QStringList&) -> std::optional<QString> {
        picked = true;
        return std::nullopt;
    });
    // The order of taps matters: the cancelled reroute keeps the first card, the retry then prints
    // and removes it, and the delete falls on the receipt that has moved up to the same place.
    tapInside(1);
    KAVRI_WAIT_TRUE(picked, 5000);
    EXPECT_EQ(queue.jobs().size(), 3);
    tapInside(2);
    KAVRI_WAIT_EQ(dialog.lastMessage(), QStringLiteral("Impression réussie (Bon Cuisine)."), 10000);
    KAVRI_WAIT_EQ(title(dialog), QStringLiteral("File d'impression (2)"), 5000);
    tapInside(0);
    EXPECT_EQ(dialog.lastMessage(), QStringLiteral("Tâche d'impression supprimée."));
    KAVRI_WAIT_EQ(title(dialog), QStringLiteral("File d'impression (1)"), 5000);
    EXPECT_EQ(queue.jobs().first().job_type, QStringLiteral("prebill"));

    // The keyboard still acts on the current card.
    list->setFocus();
    list->setCurrentIndex(dialog.jobModel()->index(0));
    QTest::keyClick(list, Qt::Key_Return);
    KAVRI_WAIT_EQ(dialog.lastMessage(), QStringLiteral("Échec de réimpression sur ") + closed + QLatin1Char('.'), 10000);
    // The delete key is pressed only once the failed attempt has released the card.
    KAVRI_WAIT_TRUE(!dialog.jobModel()->isBusy(queue.jobs().first().id), 5000);
    QTest::keyClick(list, Qt::Key_Delete);
    KAVRI_WAIT_EQ(title(dialog), QStringLiteral("File d'impression (0)"), 5000);
}

TEST_F(PrintQueueDialogTest, KeyboardRetriesAndDeletesTheCurrentCard)
{
    queue.enqueueFailedJob("K", QStringLiteral("kitchen"), {}, {}, printerTarget());
    queue.enqueueFailedJob("R", QStringLiteral("receipt"), {}, QStringLiteral("TK-9"), printerTarget());
    PrintQueueDialog dialog(queue);
    dialog.show();
    auto* list = dialog.findChild<QListView*>(QStringLiteral("print_queue_list"));
    list->setFocus();
    // The second card is made current, so the deletion must follow the keyboard's position and not
    // simply take the first row.
    list->setCurrentIndex(dialog.jobModel()->index(1));
    QTest::keyClick(list, Qt::Key_Delete);
    EXPECT_EQ(dialog.lastMessage(), QStringLiteral("Tâche d'impression supprimée."));
    KAVRI_WAIT_EQ(title(dialog), QStringLiteral("File d'impression (1)"), 5000);
    // The list was read again: the keyboard is on the card now in the deleted one's place.
    QTest::keyClick(list, Qt::Key_Return);
    // The message names the kitchen job, which proves that Return acted on the card left after the
    // receipt was deleted.
    KAVRI_WAIT_EQ(dialog.lastMessage(), QStringLiteral("Impression réussie (Bon Cuisine)."), 10000);
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible());
}

// Each way of choosing gets its own picker, since an accepted one is closed.
TEST_F(PrintQueueDialogTest, ReroutePickerOffersTargetsOrATypedOne)
{
    const QStringList targets = {QStringLiteral("192.168.1.60:9100"), QStringLiteral("Caisse_Bar")};
    {
        PrintQueueReroutePicker picker(QStringLiteral("Imprimante Principale"), targets);
        picker.show();
        auto* list = picker.findChild<QListWidget*>(QStringLiteral("print_queue_reroute_targets"));
        ASSERT_EQ(list->count(), 2);
        save(picker, QStringLiteral("print_queue_reroute_picker"));

        // One tap on a listed printer is enough: it accepts the dialog with that name, with no
        // press on the confirm button.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(1)).center());
        EXPECT_EQ(picker.result(), QDialog::Accepted);
        EXPECT_EQ(picker.choice(), QStringLiteral("Caisse_Bar"));
    }
    {
        // A current printer made only of spaces must not keep the picker from opening and working.
        PrintQueueReroutePicker picker(QStringLiteral("  "), targets);
        picker.show();
        auto* field = picker.findChild<QLineEdit*>(QStringLiteral("print_queue_reroute_field"));
        auto* confirm = picker.findChild<QPushButton*>(QStringLiteral("print_queue_reroute_confirm"));
        QTest::mouseClick(confirm, Qt::LeftButton);
        EXPECT_TRUE(picker.isVisible()); // a blank field does nothing
        // The spaces are there to be removed: choice() must return the bare address, and Return in
        // the field confirms just as the button does.
        field->setText(QStringLiteral(" 10.0.0.9:9100 "));
        QTest::keyClick(field, Qt::Key_Return);
        EXPECT_EQ(picker.choice(), QStringLiteral("10.0.0.9:9100"));
    }
}

// The queue is read again at every attempt of the automatic retry, while the cashier has the
// dialog open: the cards stay where the cashier scrolled them, so a tap lands on the card seen.
TEST_F(PrintQueueDialogTest, AReloadLeavesTheCardsWhereTheCashierScrolledThem)
{
    // Twelve cards are more than the dialog shows at once, so there is something to scroll.
    for (int i = 0; i < 12; ++i)
        queue.enqueueFailedJob("K", QStringLiteral("kitchen"), {}, QStringLiteral("T%1").arg(i), printerTarget());
    PrintQueueDialog dialog(queue);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    auto* list = dialog.findChild<QListView*>(QStringLiteral("print_queue_list"));
    QScrollBar* bar = list->verticalScrollBar();
    // Without a scroll range the position would be 0 before and after, and the test would prove
    // nothing.
    ASSERT_GT(bar->maximum(), 0);
    // The far end is the position that a jump back to the top would change most.
    bar->setValue(bar->maximum());
    const int scrolled = bar->value();
    const QModelIndex seen = list->indexAt(list->viewport()->rect().center());

    queue.refresh();
    EXPECT_EQ(bar->value(), scrolled);
    EXPECT_EQ(list->indexAt(list->viewport()->rect().center()).data(PrintQueueJobModel::JobIdRole),
              seen.data(PrintQueueJobModel::JobIdRole));
}
