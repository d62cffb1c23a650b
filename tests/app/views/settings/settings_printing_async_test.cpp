/*
 * Starts background work from the printing tab (spooler queries, USB scans, a logo import) and
 * checks what remains when the answers arrive late, are not wanted or are refused. The fixture's
 * lpstat script gives control over time: a marker file keeps it from answering, and its call log
 * shows whether a query was started. Each test then waits for the thread pool or for the draft's
 * transient state before it checks, since a check made earlier would pass for the wrong reason.
 */
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QFutureWatcher>
#include <QImage>
#include <QPushButton>
#include <QThreadPool>
#include <QUrl>

#include <functional>
#include <memory>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/services/kiosk_media_service.h"
#include "settings_printing_fixture.h"

namespace {

// Counts watchers at any depth below the dialog, so a job that parents one there shows up as one
// more. The base class is searched because QFutureWatcher<T> is a template without a meta-object
// of its own.
int watchers(QObject* dialog)
{
    return int(dialog->findChildren<QFutureWatcherBase*>().size());
}

} // namespace

TEST_F(SettingsPrintingTabTest, AnswersThatComeAfterTheWindowIsDestroyedGoNowhere)
{
    setQueues({ QStringLiteral("Alpha") }, QStringLiteral("Alpha"));
    save([](SettingsUpdate& u) { u.printerType = QStringLiteral("system"); });
    holdSpooler(true);
    window->show();
    dialog = new QuillonSettingsDialog(QuillonSettingsDialog::kPrintingTab, window.get());
    dialog->show();
    ASSERT_TRUE(TestSupport::flushPostedEvents());
    // The queue refresh of the opening and the connection test both wait on the spooler.
    click(QStringLiteral("settings_test_printer_btn"));
    // The script logs its line before it looks at the marker, so held calls are counted too. Two
    // lines prove that both queries are under way when the dialog is deleted.
    KAVRI_WAIT_TRUE(lpstatCalls() >= 2, 5000);
    delete dialog;

    holdSpooler(false);
    // The order matters: release the script, let the workers end, then deliver what they posted.
    // Checked any sooner, the missing notice would prove nothing.
    ASSERT_TRUE(QThreadPool::globalInstance()->waitForDone(10000));
    ASSERT_TRUE(TestSupport::flushPostedEvents());
    EXPECT_TRUE(CartViews::currentNoticeText(window.get()).isEmpty());
}

TEST_F(SettingsPrintingTabTest, TheNetworkTypeStartsNoRefreshNorScanAndTwoDetectTapsScanOnce)
{
    save([](SettingsUpdate& u) { u.printerType = QStringLiteral("system"); });
    // With an adapter present, a scan started by mistake would have something to find, so the
    // empty path list below means that none ran.
    QFile adapter(dev.filePath(QStringLiteral("ttyUSB0")));
    ASSERT_TRUE(adapter.open(QIODevice::WriteOnly));
    open();
    const int calls = lpstatCalls();
    choose(QStringLiteral("settings_printer_type_box"), QStringLiteral("network"));
    ASSERT_TRUE(QThreadPool::globalInstance()->waitForDone(10000));
    settle();
    EXPECT_EQ(lpstatCalls(), calls);
    EXPECT_EQ(draft().transient.systemRefreshes, 0);
    EXPECT_FALSE(draft().transient.usbScanRunning);
    EXPECT_TRUE(draft().transient.usbPaths.isEmpty());

    choose(QStringLiteral("settings_printer_type_box"), QStringLiteral("usb"));
    KAVRI_WAIT_TRUE(!draft().transient.usbScanRunning && draft().transient.systemRefreshes == 0, 5000);
    settle();
    // Both taps land before the first scan can answer: the second finds it running.
    auto* detect = in<QPushButton>(QStringLiteral("settings_usb_detect_btn"));
    ASSERT_NE(detect, nullptr);
    const int before = watchers(dialog);
    // Plain mouseClick, not the fixture's click(): that one settles after each tap and could let
    // the first scan finish before the second tap.
    QTest::mouseClick(detect, Qt::LeftButton);
    QTest::mouseClick(detect, Qt::LeftButton);
    EXPECT_EQ(watchers(dialog), before + 1);
    KAVRI_WAIT_TRUE(!draft().transient.usbScanRunning, 5000);
    EXPECT_EQ(draft().transient.usbPaths, QStringList { dev.filePath(QStringLiteral("ttyUSB0")) });
}

TEST_F(SettingsPrintingTabTest, TheLogoMustBeARegularFileAndAFileUrlAnswerIsTaken)
{
    QTemporaryDir sources;
    QTemporaryDir documents;
    ASSERT_TRUE(sources.isValid() && documents.isValid());
    // A scope guard made from unique_ptr: the deleter frees nothing, and `this` serves just as a
    // non-null pointer, because a null one would skip the deleter. It puts the shared folder
    // setting back even when an ASSERT leaves the test early.
    const std::unique_ptr<void, std::function<void(void*)>> restore(
        this, [was = KioskMediaService::config().documentsDirectory](void*) { KioskMediaService::config().documentsDirectory = was; });
    KioskMediaService::config().documentsDirectory = documents.path();
    const QString fifo = sources.filePath(QStringLiteral("logo.png"));
    // The pipe carries a .png name, so the extension gives no ground to refuse it, only the kind
    // of file.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    ChosenLogo picker;
    picker.path = fifo;
    PlatformChannels::instance().registerHost(QString::fromLatin1(PlatformChannelNames::fileSelector), &picker);
    save([](SettingsUpdate& u) { u.printLogo = true; });
    open();

    click(QStringLiteral("settings_choose_logo_btn"));
    KAVRI_WAIT_TRUE(!CartViews::currentNoticeText(dialog).isEmpty(), 5000);
    EXPECT_EQ(CartViews::currentNoticeText(dialog), QStringLiteral("Erreur lors de l'import du logo : fichier introuvable")) << CartViews::currentNoticeText(dialog).toStdString();
    EXPECT_TRUE(draft().companyLogoPath.isEmpty());
    picture(dialog, QStringLiteral("settings_printing_logo_refused"));
    // Were the pipe opened, its reader would wait for a writer for ever: give it one and an end.
    if (const int writer = ::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK); writer >= 0)
        ::close(writer);

    QImage image(40, 20, QImage::Format_RGB32);
    image.fill(Qt::darkRed);
    const QString source = sources.filePath(QStringLiteral("Logo Boutique.JPG"));
    ASSERT_TRUE(image.save(source, "JPG"));
    picker.path = QUrl::fromLocalFile(source).toString();
    click(QStringLiteral("settings_choose_logo_btn"));
    KAVRI_WAIT_TRUE(!draft().companyLogoPath.isEmpty(), 5000);
    const QFileInfo copy(draft().companyLogoPath);
    EXPECT_EQ(copy.absolutePath(), QDir(documents.filePath(QStringLiteral("kavri_pos_images"))).absolutePath());
    EXPECT_TRUE(copy.fileName().startsWith(QStringLiteral("receipt_logo_")));
    EXPECT_EQ(copy.suffix(), QStringLiteral("jpg"));
    EXPECT_EQ(copy.size(), QFileInfo(source).size());
}
