#include <gtest/gtest.h>

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "../../core/hardware/hardware_test_helpers.h"
#include "core/database/pos_database.h"
#include "core/database/sqlite_connection.h"
#include "core/hardware/print_job_store.h"
#include "core/hardware/print_queue_service.h"
#include "core/hardware/printer_service.h"
#include "test_support.h"
#include "views/widgets/print_queue_dialog.h"
#include "views/widgets/print_queue_dialog_model.h"

namespace {

class PrintQueueDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        settings.printerType = QStringLiteral("network");
        settings.printerIp = QStringLiteral("127.0.0.1");
        settings.printerPort = HardwareTest::closedPort();
        printerService.setSettingsReader([this] { return settings; });
        printerService.setSpoolerPrograms(QStringLiteral("/nonexistent/lp"), QStringLiteral("/nonexistent/lpstat"));
        queue.setStore(&store);
    }

    QString printerTarget() const { return QStringLiteral("127.0.0.1:%1").arg(printer.port()); }

    void save(QWidget& widget, const QString& name)
    {
        QDir().mkpath(TestSupport::outputDir());
        widget.grab().save(TestSupport::outputDir() + QLatin1Char('/') + name + QStringLiteral(".png"));
    }

    // Clicks a card's action as the cashier would.
    void click(PrintQueueDialog& dialog, int row, PrintQueueJobDelegate::Action action)
    {
        auto* list = dialog.findChild<QListView*>(QStringLiteral("print_queue_list"));
        const QRect card = list->visualRect(dialog.jobModel()->index(row)).adjusted(8, 4, -8, -4);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, PrintQueueJobDelegate::actionRect(card, action).center());
    }

    QString title(PrintQueueDialog& dialog) { return dialog.findChild<QLabel*>(QStringLiteral("posDialogShellTitle"))->text(); }

    HardwareTest::FakeTcpPeer printer;
    PrinterSettings settings;
    PrinterService printerService;
    InMemoryPrintJobStore store;
    PrintQueueService queue { printerService };
};

} // namespace

TEST_F(PrintQueueDialogTest, RetryRerouteAndDeleteFromTheCards)
{
    const QString closed = QStringLiteral("127.0.0.1:%1").arg(HardwareTest::closedPort());
    queue.enqueueFailedJob("KITCHEN", QStringLiteral("kitchen"), QStringLiteral("Imprimante indisponible"), {}, printerTarget());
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
    KAVRI_WAIT_EQ(title(dialog), QStringLiteral("File d'impression (2)"), 5000);
    ASSERT_TRUE(printer.waitForClosed(1));
    EXPECT_EQ(printer.connections[0], QByteArray("KITCHEN"));

    // The receipt fails again: an error message and one more attempt on its card.
    click(dialog, 0, PrintQueueJobDelegate::Action::retry);
    KAVRI_WAIT_EQ(dialog.lastMessage(), QStringLiteral("Échec de réimpression sur ") + closed + QLatin1Char('.'), 10000);
    EXPECT_TRUE(dialog.lastMessageIsError());
    KAVRI_WAIT_EQ(dialog.jobModel()->index(0).data(PrintQueueJobModel::AttemptsRole).toString(), QStringLiteral("Tentatives : 1/5"), 5000);
    save(dialog, QStringLiteral("print_queue_dialog_failed_retry_message"));

    // Cancelling the picker changes nothing; a chosen printer takes the job and prints it.
    QStringList offered;
    dialog.setReroutePicker([&](QWidget*, const QString& current, const QStringList& targets) -> std::optional<QString> {
        EXPECT_EQ(current, closed);
        offered = targets;
        return std::nullopt;
    });
    click(dialog, 0, PrintQueueJobDelegate::Action::reroute);
    KAVRI_WAIT_TRUE(!offered.isEmpty(), 5000);
    EXPECT_EQ(offered, QStringList{QStringLiteral("127.0.0.1:%1").arg(settings.printerPort)});
    EXPECT_EQ(queue.jobs().size(), 2);
    dialog.setReroutePicker([&](QWidget*, const QString&, const QStringList&) { return std::optional<QString>(" " + printerTarget() + " "); });
    click(dialog, 0, PrintQueueJobDelegate::Action::reroute);
    KAVRI_WAIT_EQ(dialog.lastMessage(), QStringLiteral("Impression redirigée et envoyée vers ") + printerTarget() + QLatin1Char('.'), 10000);
    ASSERT_TRUE(printer.waitForClosed(2));
    EXPECT_EQ(printer.connections[1], QByteArray("RECU"));
    Q_UNUSED(receipt);

    // Deleting needs no confirmation.
    click(dialog, 0, PrintQueueJobDelegate::Action::discard);
    EXPECT_EQ(dialog.lastMessage(), QStringLiteral("Tâche d'impression supprimée."));
    KAVRI_WAIT_EQ(title(dialog), QStringLiteral("File d'impression (0)"), 5000);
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
    const PrintJob kitchen = queue.enqueueFailedJob("KITCHEN", QStringLiteral("kitchen"), {}, QStringLiteral("Table 7"), closed);
    PrintQueueDialog dialog(queue);
    dialog.resize(640, 720);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    ASSERT_EQ(title(dialog), QStringLiteral("File d'impression (2)"));
    auto* list = dialog.findChild<QListView*>(QStringLiteral("print_queue_list"));
    const QRect card = list->visualRect(dialog.jobModel()->index(0)).adjusted(8, 4, -8, -4);
    const QPoint at = PrintQueueJobDelegate::actionRect(card, PrintQueueJobDelegate::Action::discard).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, at);
    QApplication::processEvents();
    ASSERT_EQ(queue.jobs().size(), 1);
    EXPECT_EQ(queue.jobs().first().id, kitchen.id);
}

// A file that refuses the delete or the new printer's write leaves the job listed and its card
// usable, and says nothing was deleted.
TEST_F(PrintQueueDialogTest, AStoreErrorOnDeleteOrRerouteLeavesTheCardUsable)
{
    QTemporaryDir dir;
    PosDatabase database(dir.filePath(QStringLiteral("till.db")));
    queue.useDatabase(database);
    const PrintJob job = queue.enqueueFailedJob("RECU", QStringLiteral("receipt"), {}, QStringLiteral("TK-2026-00042"), printerTarget());
    database.writer()->execute(QStringLiteral("CREATE TRIGGER keep_jobs BEFORE DELETE ON print_jobs BEGIN SELECT RAISE(ABORT, 'disque plein'); END"));
    database.writer()->execute(QStringLiteral("CREATE TRIGGER freeze_jobs BEFORE UPDATE ON print_jobs BEGIN SELECT RAISE(ABORT, 'disque plein'); END"));

    PrintQueueDialog dialog(queue);
    dialog.resize(640, 720);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    KAVRI_WAIT_EQ(title(dialog), QStringLiteral("File d'impression (1)"), 5000);
    click(dialog, 0, PrintQueueJobDelegate::Action::discard);
    EXPECT_NE(dialog.lastMessage(), QStringLiteral("Tâche d'impression supprimée."));
    EXPECT_FALSE(dialog.jobModel()->isBusy(job.id));
    EXPECT_EQ(queue.jobs().size(), 1);

    bool picked = false;
    dialog.setReroutePicker([&](QWidget*, const QString&, const QStringList&) {
        picked = true;
        return std::optional<QString>(QStringLiteral("10.0.0.9:9100"));
    });
    click(dialog, 0, PrintQueueJobDelegate::Action::reroute);
    KAVRI_WAIT_TRUE(picked && !dialog.jobModel()->isBusy(job.id), 5000);
    EXPECT_EQ(queue.jobs().size(), 1);
    EXPECT_EQ(printer.connections.size(), 0);
}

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
    EXPECT_FALSE(dialog.isRetryingAll());

    queue.enqueueFailedJob("B", QStringLiteral("receipt"), {}, {}, printerTarget());
    queue.enqueueFailedJob("C", QStringLiteral("kitchen"), {}, {}, printerTarget());
    KAVRI_WAIT_EQ(title(dialog), QStringLiteral("File d'impression (3)"), 5000);
    QTest::mouseClick(retryAll, Qt::LeftButton);
    KAVRI_WAIT_EQ(dialog.lastMessage(), QStringLiteral("2 impressions relancées avec succès."), 10000);
    EXPECT_FALSE(dialog.lastMessageIsError());
}

// Closing the dialog while its retry runs leaves the retry to finish, with no message.
TEST_F(PrintQueueDialogTest, ARetryOutlivesItsClosedDialog)
{
    queue.enqueueFailedJob("KITCHEN", QStringLiteral("kitchen"), {}, {}, printerTarget());
    auto dialog = std::make_unique<PrintQueueDialog>(queue);
    dialog->resize(640, 720);
    dialog->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
    click(*dialog, 0, PrintQueueJobDelegate::Action::retry);
    dialog.reset();
    ASSERT_TRUE(printer.waitForClosed(1));
    EXPECT_EQ(printer.connections[0], QByteArray("KITCHEN"));
    KAVRI_WAIT_TRUE(queue.jobs().isEmpty(), 5000);
}

TEST_F(PrintQueueDialogTest, KeyboardRetriesAndDeletesTheCurrentCard)
{
    queue.enqueueFailedJob("K", QStringLiteral("kitchen"), {}, {}, printerTarget());
    queue.enqueueFailedJob("R", QStringLiteral("receipt"), {}, QStringLiteral("TK-9"), printerTarget());
    PrintQueueDialog dialog(queue);
    dialog.show();
    auto* list = dialog.findChild<QListView*>(QStringLiteral("print_queue_list"));
    list->setFocus();
    list->setCurrentIndex(dialog.jobModel()->index(1));
    QTest::keyClick(list, Qt::Key_Delete);
    EXPECT_EQ(dialog.lastMessage(), QStringLiteral("Tâche d'impression supprimée."));
    KAVRI_WAIT_EQ(title(dialog), QStringLiteral("File d'impression (1)"), 5000);
    list->setCurrentIndex(dialog.jobModel()->index(0));
    QTest::keyClick(list, Qt::Key_Return);
    KAVRI_WAIT_EQ(dialog.lastMessage(), QStringLiteral("Impression réussie (Bon Cuisine)."), 10000);
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible());
}

TEST_F(PrintQueueDialogTest, ReroutePickerOffersTargetsOrATypedOne)
{
    const QStringList targets = {QStringLiteral("192.168.1.60:9100"), QStringLiteral("Caisse_Bar")};
    {
        PrintQueueReroutePicker picker(QStringLiteral("Imprimante Principale"), targets);
        picker.show();
        auto* list = picker.findChild<QListWidget*>(QStringLiteral("print_queue_reroute_targets"));
        ASSERT_EQ(list->count(), 2);
        save(picker, QStringLiteral("print_queue_reroute_picker"));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(1)).center());
        EXPECT_EQ(picker.result(), QDialog::Accepted);
        EXPECT_EQ(picker.choice(), QStringLiteral("Caisse_Bar"));
    }
    {
        PrintQueueReroutePicker picker(QStringLiteral("  "), targets);
        picker.show();
        auto* field = picker.findChild<QLineEdit*>(QStringLiteral("print_queue_reroute_field"));
        auto* confirm = picker.findChild<QPushButton*>(QStringLiteral("print_queue_reroute_confirm"));
        QTest::mouseClick(confirm, Qt::LeftButton);
        EXPECT_TRUE(picker.isVisible()); // a blank field does nothing
        field->setText(QStringLiteral(" 10.0.0.9:9100 "));
        QTest::keyClick(field, Qt::Key_Return);
        EXPECT_EQ(picker.choice(), QStringLiteral("10.0.0.9:9100"));
    }
}
