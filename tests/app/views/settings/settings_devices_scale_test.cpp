/*
 * Drives the scale tab: saving with defaults, reading a weight, sending a tare and detecting
 * ports. Weighing and tare go through a pseudo-terminal, whereas detection uses a port list handed
 * in by the test, so the machine's real ports do not matter. These actions end later than the
 * click that starts them; the tests therefore read the busy state at once, then wait for a session
 * flag or the result box. The session lives in the dialog's draft, apart from the settings the
 * save writes.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include <QThreadPool>

#include "../../core/hardware/pseudo_terminal.h"
#include "settings_devices_fixture.h"
#include "views/settings/settings_scale_draft.h"

namespace {

const QString kResult = QStringLiteral("settings_scale_result");

} // namespace

class SettingsScaleTabTest : public SettingsDevicesTest {
protected:
    // Looked up through the current dialog at every call. The reference belongs to that dialog's
    // draft, so it must not be kept after the dialog is deleted.
    SettingsDeviceSession& session() { return dialog->draft().scale.session; }
    QLineEdit* portField() { return in<QLineEdit>(QStringLiteral("settings_scale_port_field")); }
    void detectWith(const QStringList& ports)
    {
        // The list is captured by value, as the function is called after the click and must not
        // depend on the caller's temporary.
        session().listPorts = [ports] { return ports; };
        click(QStringLiteral("settings_scale_port_field_detect"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !session().detecting; }, 5000));
        // The chips are placed by the layout; without this, a mouse click could go to a chip that
        // has no final position yet.
        TestSupport::settleLayouts();
    }
};

TEST_F(SettingsScaleTabTest, EditsAreSavedTrimmedWithThePrefixDefaultsAndAnUnknownSpeedKept)
{
    // 2400 is a stored speed the drop-down does not offer. The box shows 4800 instead, but that is
    // display only: the draft must keep 2400 unless the operator picks something.
    save([](SettingsUpdate& u) {
        u.scaleBaudRate = 2400;
        u.scaleProtocol = QStringLiteral("Mettler Toledo 8217");
        u.scaleBarcodePrefix = QStringLiteral("21");
        u.scalePriceBarcodePrefixes = QStringLiteral("24,25");
    });
    open(QuillonSettingsDialog::kScaleTab);
    EXPECT_EQ(in<QComboBox>(QStringLiteral("settings_scale_baud_rate"))->currentText(), QStringLiteral("4800"));
    EXPECT_EQ(in<QComboBox>(QStringLiteral("settings_scale_protocol"))->currentText(), QStringLiteral("Mettler Toledo 8217"));
    EXPECT_EQ(in<QLineEdit>(QStringLiteral("settings_scale_weight_prefix_field"))->text(), QStringLiteral("21"));
    picture(dialog, QStringLiteral("settings_scale_wide"));
    picture(dialog->tabContent(), QStringLiteral("settings_scale_wide_whole_tab"));

    flip(QStringLiteral("settings_scale_enabled"));
    pick(QStringLiteral("settings_scale_protocol"), QStringLiteral("Dibal"));
    portField()->setText(QStringLiteral("  192.168.1.60:4001 "));
    // Blank prefixes are not stored as blank: the save turns this one into "20" and the price
    // prefixes into the list from 22 to 29.
    in<QLineEdit>(QStringLiteral("settings_scale_weight_prefix_field"))->setText(QStringLiteral("   "));
    in<QLineEdit>(QStringLiteral("settings_scale_price_prefixes_field"))->clear();
    // Leaving the tab and coming back rebuilds it from the working copy.
    ASSERT_TRUE(dialog->navigateToTab(QuillonSettingsDialog::kGeneralTab));
    ASSERT_TRUE(dialog->navigateToTab(QuillonSettingsDialog::kScaleTab));
    // The spaces survive the change of tab because trimming belongs to the save, not to the draft.
    EXPECT_EQ(portField()->text(), QStringLiteral("  192.168.1.60:4001 "));
    EXPECT_EQ(dialog->draft().scale.scaleBaudRate, 2400);
    saveAndClose();

    EXPECT_TRUE(settings->scaleEnabled());
    EXPECT_EQ(settings->scaleProtocol(), QStringLiteral("Dibal"));
    EXPECT_EQ(settings->scalePort(), QStringLiteral("192.168.1.60:4001"));
    EXPECT_EQ(settings->scaleBaudRate(), 2400);
    EXPECT_EQ(settings->scaleBarcodePrefix(), QStringLiteral("20"));
    EXPECT_EQ(settings->scalePriceBarcodePrefixes(), QStringLiteral("22,23,24,25,26,27,28,29"));
}

TEST_F(SettingsScaleTabTest, PickingASpeedStoresItAndCancelStoresNothing)
{
    open(QuillonSettingsDialog::kScaleTab);
    const QVariantMap before = store.getAll();
    pick(QStringLiteral("settings_scale_baud_rate"), QStringLiteral("19200"));
    // A picked speed does reach the draft, in contrast to a speed merely displayed.
    EXPECT_EQ(dialog->draft().scale.scaleBaudRate, 19200);
    portField()->setText(QStringLiteral("/dev/ttyUSB7"));
    flip(QStringLiteral("settings_scale_enabled"));
    cancel();
    EXPECT_FALSE(dialog->isSaved());
    EXPECT_EQ(store.getAll(), before);
    EXPECT_FALSE(settings->scaleEnabled());
}

TEST_F(SettingsScaleTabTest, TheTestReadsThroughTheSerialLineEvenWithTheScaleSwitchedOff)
{
    PseudoTerminal device;
    ASSERT_TRUE(device.isValid());
    open(QuillonSettingsDialog::kScaleTab);
    ASSERT_FALSE(dialog->draft().scale.scaleEnabled);
    // The spaces around the path must be trimmed for the test as well, or the device could not be
    // opened.
    portField()->setText(QStringLiteral(" ") + device.slavePath() + QStringLiteral(" "));
    // One frame between its start and end bytes, queued before the click. It is read as 1.485 kg
    // and reported as stable. The first escape ends at "S", which is no hexadecimal digit.
    device.answer({ "\x02ST,GS,+  1.485kg\x03\r\n" });
    click(QStringLiteral("settings_scale_test"));
    // The reading has only started: both buttons wait for it.
    EXPECT_EQ(in<QPushButton>(QStringLiteral("settings_scale_test"))->text(), QStringLiteral("Lecture en cours..."));
    EXPECT_FALSE(in<QPushButton>(QStringLiteral("settings_scale_tare"))->isEnabled());

    QLabel* box = resultOf(kResult);
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(TestSupport::shownText(box->text()).endsWith(QStringLiteral("Poids lu : 1.485 kg (stable)"))) << box->text().toStdString();
    EXPECT_TRUE(box->property("success").toBool());
    EXPECT_EQ(dialogNotice(), QStringLiteral("Poids lu : 1.485 kg (stable)"));
    EXPECT_TRUE(in<QPushButton>(QStringLiteral("settings_scale_tare"))->isEnabled());
    EXPECT_EQ(in<QPushButton>(QStringLiteral("settings_scale_test"))->text(), QStringLiteral("Tester la pesée"));
    // The tab sent something down the line too, rather than just listening.
    EXPECT_FALSE(device.received().isEmpty());
    picture(dialog->tabContent(), QStringLiteral("settings_scale_reading_ok"));
    // The test stored nothing.
    EXPECT_NE(settings->scalePort(), device.slavePath());
}

TEST_F(SettingsScaleTabTest, TareAndTestReportTheirOutcomeInRed)
{
    PseudoTerminal device;
    ASSERT_TRUE(device.isValid());
    open(QuillonSettingsDialog::kScaleTab);
    // Test and tare each have their own message for a missing port, so both are checked in turn.
    portField()->clear();
    click(QStringLiteral("settings_scale_test"));
    QLabel* box = resultOf(kResult);
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(TestSupport::shownText(box->text()).endsWith(QStringLiteral("Aucun port série / TCP configuré pour la balance.")));
    EXPECT_FALSE(box->property("success").toBool());

    click(QStringLiteral("settings_scale_tare"));
    // Waits on the tare's flag, because the box may still hold the text of the weighing test,
    // which resultOf() would accept as an answer.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !session().taring; }, 5000));
    EXPECT_TRUE(TestSupport::shownText(resultOf(kResult)->text()).endsWith(QStringLiteral("Aucun port configuré pour envoyer la commande de tare.")));
    picture(dialog->tabContent(), QStringLiteral("settings_scale_no_port_red"));

    // A tare sent down the line: while it runs, the reading waits; then the box turns green.
    portField()->setText(device.slavePath());
    device.answer({});
    click(QStringLiteral("settings_scale_tare"));
    // The earlier red result is hidden as soon as the tare starts, so it cannot be taken for the
    // new outcome.
    EXPECT_TRUE(in<QLabel>(kResult)->isHidden());
    EXPECT_EQ(in<QPushButton>(QStringLiteral("settings_scale_tare"))->text(), QStringLiteral("Tare en cours..."));
    EXPECT_FALSE(in<QPushButton>(QStringLiteral("settings_scale_test"))->isEnabled());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !session().taring; }, 8000));
    EXPECT_EQ(in<QLabel>(kResult)->property("success").toBool(), true) << in<QLabel>(kResult)->text().toStdString();
    // The message names the port and the protocol in force; no protocol was picked in this test,
    // so it is the default one.
    EXPECT_TRUE(TestSupport::shownText(in<QLabel>(kResult)->text()).endsWith(
        QStringLiteral("Commande TARE envoyée avec succès à la balance (%1 · CAS PD-II / POS-6).").arg(device.slavePath())));
}

TEST_F(SettingsScaleTabTest, DetectionFillsAnEmptyPortOnlyAndOffersChips)
{
    open(QuillonSettingsDialog::kScaleTab);
    portField()->clear();
    // With two ports found and an empty field, the first one is filled in and its chip is checked.
    detectWith({ QStringLiteral("/dev/ttyACM0"), QStringLiteral("/dev/ttyUSB0") });
    EXPECT_EQ(portField()->text(), QStringLiteral("/dev/ttyACM0"));
    EXPECT_EQ(dialogNotice(), QStringLiteral("2 port(s) série détecté(s) : /dev/ttyACM0, /dev/ttyUSB0"));
    QList<QPushButton*> chips = dialog->tabContent()->findChildren<QPushButton*>(QStringLiteral("settingsPortChip"));
    ASSERT_EQ(chips.size(), 2);
    EXPECT_TRUE(chips[0]->isChecked());
    QTest::mouseClick(chips[1], Qt::LeftButton);
    EXPECT_EQ(portField()->text(), QStringLiteral("/dev/ttyUSB0"));
    // A chip updates both the field and the draft, so a save after the click would store the
    // chosen port.
    EXPECT_EQ(dialog->draft().scale.scalePort, QStringLiteral("/dev/ttyUSB0"));
    picture(dialog->tabContent(), QStringLiteral("settings_scale_detected_chips"));

    // A port already typed must win over detection. The new chip is offered but stays unchecked,
    // as it differs from COM3.
    portField()->setText(QStringLiteral("COM3"));
    detectWith({ QStringLiteral("/dev/ttyS4") });
    EXPECT_EQ(portField()->text(), QStringLiteral("COM3"));
    // Looked up again, since the new detection replaced the set of chips the earlier list pointed
    // to.
    chips = dialog->tabContent()->findChildren<QPushButton*>(QStringLiteral("settingsPortChip"));
    ASSERT_EQ(chips.size(), 1);
    EXPECT_FALSE(chips[0]->isChecked());

    // An empty result also clears the chips of the previous detection.
    detectWith({});
    EXPECT_EQ(dialogNotice(), QStringLiteral("Aucun port série matériel détecté sur ce poste."));
    EXPECT_TRUE(dialog->tabContent()->findChildren<QPushButton*>(QStringLiteral("settingsPortChip")).isEmpty());
}

TEST_F(SettingsScaleTabTest, ALateDetectionAfterTheWindowClosedIsDropped)
{
    open(QuillonSettingsDialog::kScaleTab);
    portField()->clear();
    std::atomic<bool> release { false };
    // Holds the listing back until the window is closed. It can spin without freezing the click
    // and the cancel below because it runs on another thread. It reads a local variable by
    // reference, so nothing may leave the test before the flag is set.
    session().listPorts = [&release] {
        while (!release)
            std::this_thread::yield();
        return QStringList { QStringLiteral("/dev/ttyUSB9") };
    };
    click(QStringLiteral("settings_scale_port_field_detect"));
    cancel();
    release = true;
    // Only the answer clears the flag: it came, and was dropped.
    KAVRI_WAIT_TRUE(!dialog->draft().scale.session.detecting, 5000);
    // An empty port would normally take the first port found; staying empty shows that the late
    // answer was not applied.
    EXPECT_TRUE(dialog->draft().scale.scalePort.isEmpty());
    EXPECT_TRUE(dialog->draft().scale.session.detectedPorts.isEmpty());
}

TEST_F(SettingsScaleTabTest, PicturesNarrowAndRightToLeft)
{
    KavriLocaleController::instance().setLocaleCode(QStringLiteral("ar"));
    open(QuillonSettingsDialog::kScaleTab);
    // Ports and result are put in the session by hand, so the picture needs no device.
    session().detectedPorts = { QStringLiteral("/dev/ttyUSB0"), QStringLiteral("/dev/ttyUSB1") };
    session().lastResult = SettingsDeviceResult { true, QStringLiteral("Poids lu : 1.485 kg (stable)") };
    dialog->redrawTab();
    picture(dialog, QStringLiteral("settings_scale_arabic_rtl"));
    // Deleted before the language changes back; the next window is then built in French and narrow
    // from the start.
    delete dialog;
    KavriLocaleController::instance().setLocaleCode(QStringLiteral("fr"));
    window->resize(480, 800);
    dialog = new QuillonSettingsDialog(QuillonSettingsDialog::kScaleTab, window.get());
    dialog->show();
    ASSERT_TRUE(TestSupport::flushPostedEvents());
    TestSupport::settleLayouts();
    picture(dialog, QStringLiteral("settings_scale_narrow"));
    picture(dialog->tabContent(), QStringLiteral("settings_scale_narrow_whole_tab"));
}
