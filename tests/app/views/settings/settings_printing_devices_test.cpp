/*
 * Presses the test buttons of the printing tab and follows the bytes to their target: printers on
 * loopback ports, or plain files in the place of USB nodes. The first two tests differ in what a
 * test print obeys, since an unsaved network port is used but an unsaved USB path is not. The
 * third walks through queue refresh, USB scan and mobile transports in one window, so each step
 * starts from the draft the previous one left. Background answers are awaited before widgets are
 * read.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "settings_printing_fixture.h"

TEST_F(SettingsPrintingTabTest, TheThreeTestsUseTheUnsavedDraftsAgainstAPrinterOnLoopback)
{
    FakePrinter saved;
    FakePrinter other;
    save([&](SettingsUpdate& u) {
        u.printerType = QStringLiteral("network");
        u.printerIp = QStringLiteral("127.0.0.1");
        u.printerPort = saved.port();
        // Off in the store on purpose: the drawer is later switched on in the draft alone, and the
        // pulse must still go out.
        u.cashDrawerEnabled = false;
    });
    open();
    // The drawer buttons follow the unsaved drawer switch of the general tab.
    EXPECT_FALSE(in<QPushButton>(QStringLiteral("settings_test_drawer_btn"))->isEnabled());
    EXPECT_FALSE(in<QPushButton>(QStringLiteral("android_test_drawer_btn"))->isEnabled());
    // The switch belongs to another tab, so the test writes the shared draft itself and asks for a
    // redraw to bring the buttons up to date.
    dialog->draft().cashDrawerEnabled = true;
    dialog->redrawTab();

    click(QStringLiteral("settings_test_printer_btn"));
    waitTestsIdle();
    EXPECT_TRUE(draft().transient.testSuccess);
    EXPECT_EQ(resultText(), QStringLiteral("Connexion réseau établie avec succès (127.0.0.1:%1)").arg(saved.port()));
    EXPECT_TRUE(in(QStringLiteral("settings_printer_test_result"))->property("success").toBool());

    // The diagnostic only connects.
    KAVRI_WAIT_TRUE(saved.jobs == 1, 5000);
    // A connection without data counts as a job. The pulse that follows is therefore job 2, and
    // the bytes compared then are the pulse and nothing else.
    EXPECT_TRUE(saved.bytes.isEmpty());

    // Same target as saved: through the saved printer, although the saved drawer switch is off.
    click(QStringLiteral("settings_test_drawer_btn"));
    waitTestsIdle();
    // The dialog may be idle before the printer's side has counted the job, so the count has its
    // own wait.
    KAVRI_WAIT_TRUE(saved.jobs == 2, 5000);
    EXPECT_EQ(saved.bytes, PrinterService::getCashDrawerPulseBytes());
    const QString sent = QStringLiteral("Impulsion tiroir-caisse envoyée avec succès (Réseau (127.0.0.1:%1)) !").arg(saved.port());
    EXPECT_EQ(resultText(), sent);
    EXPECT_EQ(CartViews::currentNoticeText(dialog), sent);

    // Another port in the field, unsaved: the pulse and the test receipt go there.
    in<QLineEdit>(QStringLiteral("settings_printer_port_field"))->setText(QString::number(other.port()));
    click(QStringLiteral("android_test_drawer_btn"));
    waitTestsIdle();
    KAVRI_WAIT_TRUE(other.jobs == 1, 5000);
    EXPECT_EQ(other.bytes, PrinterService::getCashDrawerPulseBytes());
    click(QStringLiteral("settings_print_test_receipt_btn"));
    waitTestsIdle();
    KAVRI_WAIT_TRUE(other.jobs == 2, 5000);
    EXPECT_TRUE(other.bytes.contains("TEST D'IMPRESSION MATERIEL"));
    EXPECT_EQ(resultText(), QStringLiteral("Ticket de test imprimé avec succès sur \"Réseau (127.0.0.1:%1)\" !").arg(other.port()));
    // Still 2, one connection and one pulse: neither of the last two jobs reached the saved
    // printer.
    EXPECT_EQ(saved.jobs, 2);
    picture(dialog, QStringLiteral("settings_printing_test_receipt_ok"));

    // Nobody listens: the failure says so in red.
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost, 0));
    // Port 0 lets the system pick a free port. The number must be read before close(), because
    // serverPort() gives 0 once the server no longer listens.
    const quint16 deadPort = closed.serverPort();
    closed.close();
    in<QLineEdit>(QStringLiteral("settings_printer_port_field"))->setText(QString::number(deadPort));
    click(QStringLiteral("settings_test_printer_btn"));
    waitTestsIdle();
    EXPECT_FALSE(draft().transient.testSuccess);
    EXPECT_TRUE(resultText().startsWith(QStringLiteral("ERREUR : Impossible de joindre l'imprimante réseau à 127.0.0.1:%1 : ").arg(deadPort))) << resultText().toStdString();
    EXPECT_FALSE(in(QStringLiteral("settings_printer_test_result"))->property("success").toBool());
    picture(dialog->tabContent(), QStringLiteral("settings_printing_test_failed_whole_tab"));
    // Letters in the port field: the test goes to 9100.
    EXPECT_EQ(draft().target().port, deadPort);
    in<QLineEdit>(QStringLiteral("settings_printer_port_field"))->setText(QStringLiteral("abc"));
    // Checks the computed target and presses no button, so nothing is sent to port 9100.
    EXPECT_EQ(draft().target().port, 9100);
}

TEST_F(SettingsPrintingTabTest, WithTheUsbTypeTheTestsUseTheSavedDevicePathNotTheTypedOne)
{
    const QString lp0 = dev.filePath(QStringLiteral("usb/lp0"));
    const QString lp1 = dev.filePath(QStringLiteral("usb/lp1"));
    // Opening for writing creates empty files. A size above 0 later proves that bytes were written
    // to that path.
    for (const QString& path : { lp0, lp1 }) {
        QFile node(path);
        ASSERT_TRUE(node.open(QIODevice::WriteOnly));
    }
    save([&](SettingsUpdate& u) {
        u.printerType = QStringLiteral("usb");
        u.selectedUsbPrinterPath = lp1;
    });
    open();
    // From here the field says lp0 while the store says lp1. The receipt and the pulse must both
    // land in lp1, and the message must name lp1.
    in<QLineEdit>(QStringLiteral("settings_usb_printer_path_field"))->setText(lp0);
    click(QStringLiteral("settings_print_test_receipt_btn"));
    waitTestsIdle();
    EXPECT_EQ(resultText(), QStringLiteral("Ticket de test imprimé avec succès sur \"%1\" !").arg(lp1));
    EXPECT_GT(QFileInfo(lp1).size(), 0);
    EXPECT_EQ(QFileInfo(lp0).size(), 0);
    click(QStringLiteral("settings_test_drawer_btn"));
    waitTestsIdle();
    EXPECT_EQ(QFileInfo(lp0).size(), 0);
    EXPECT_EQ(resultText(), QStringLiteral("Impulsion tiroir-caisse envoyée avec succès (%1) !").arg(lp1));
}

TEST_F(SettingsPrintingTabTest, SystemQueuesUsbPathsAndTheMobileCard)
{
    setQueues({ QStringLiteral("Alpha"), QStringLiteral("Beta") }, QString());
    save([](SettingsUpdate& u) {
        u.printerType = QStringLiteral("system");
        u.selectedSystemPrinter = QStringLiteral("Ancienne");
    });
    open();
    // The saved queue is gone and neither is the default: the first one is shown and kept.
    auto* box = in<QComboBox>(QStringLiteral("settings_system_printer_box"));
    EXPECT_EQ(box->count(), 2);
    EXPECT_EQ(box->currentText(), QStringLiteral("Alpha"));
    // The fallback is written to the draft and not merely displayed, so a save at this point would
    // store Alpha in place of the missing queue.
    EXPECT_EQ(draft().selectedSystemPrinter, QStringLiteral("Alpha"));
    EXPECT_FALSE(has(QStringLiteral("settings_system_printer_warning")));

    // Beta becomes the default: the list says so after a refresh.
    setQueues({ QStringLiteral("Alpha"), QStringLiteral("Beta") }, QStringLiteral("Beta"));
    click(QStringLiteral("settings_system_printer_refresh"));
    // A zero count alone would not show that a new answer has come in, so the new default is
    // awaited with it.
    KAVRI_WAIT_TRUE(draft().transient.defaultSystemPrinter == std::optional<QString>(QStringLiteral("Beta")) && draft().transient.systemRefreshes == 0, 5000);
    settle();
    // The box is looked up again because a redraw may have replaced the widget behind the earlier
    // pointer.
    EXPECT_EQ(in<QComboBox>(QStringLiteral("settings_system_printer_box"))->itemText(1), QStringLiteral("Beta (Par défaut)"));
    picture(dialog, QStringLiteral("settings_printing_system_queues"));

    // "usb": both lists come back; the paths are chips, and a chip fills the field.
    for (const char* name : { "usb/lp0", "ttyUSB0", "cu.usbserial-1410", "ttyACM0", "ttyS0" }) {
        QFile node(dev.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(node.open(QIODevice::WriteOnly));
    }
    setQueues({ QStringLiteral("Gamma") }, QString());
    choose(QStringLiteral("settings_printer_type_box"), QStringLiteral("usb"));
    // Choosing "usb" starts a scan and a queue refresh that end independently, so both results are
    // awaited.
    KAVRI_WAIT_TRUE(!draft().transient.usbScanRunning && draft().transient.systemPrinters == QStringList { QStringLiteral("Gamma") }, 5000);
    settle();
    // The known nodes first, then the adapters, each once: ttyUSB0 is both.
    const QStringList paths = draft().transient.usbPaths;
    // Five nodes were created and four are listed: ttyS0 does not count as a USB adapter. After
    // the two fixed places come cu.usbserial-1410 and ttyACM0, in an order this test leaves open.
    ASSERT_EQ(paths.size(), 4) << paths.join(u' ').toStdString();
    EXPECT_EQ(paths.mid(0, 2), QStringList({ dev.filePath(QStringLiteral("usb/lp0")), dev.filePath(QStringLiteral("ttyUSB0")) }));
    // Alpha had stayed in the draft while it was listed, even with Beta as the default. Now it is
    // gone and there is no default, so the first queue, Gamma, takes over.
    EXPECT_EQ(draft().selectedSystemPrinter, QStringLiteral("Gamma"));
    click(QStringLiteral("settings_usb_path_chip_0"));
    EXPECT_EQ(in<QLineEdit>(QStringLiteral("settings_usb_printer_path_field"))->text(), dev.filePath(QStringLiteral("usb/lp0")));
    // The mark on a chip follows the path in the draft: chip 0 now matches it and chip 1 does not.
    EXPECT_TRUE(in(QStringLiteral("settings_usb_path_chip_0"))->property("selected").toBool());
    EXPECT_FALSE(in(QStringLiteral("settings_usb_path_chip_1"))->property("selected").toBool());
    picture(dialog, QStringLiteral("settings_printing_usb_paths"));

    // Mobile transports switch the connection type; the desktop finds no mobile printer.
    click(QStringLiteral("android_transport_bluetooth_pill"));
    // Bluetooth has no connection type of its own and maps to "system", whereas the USB and
    // network pills set the type of the same name.
    EXPECT_EQ(draft().printerType, QStringLiteral("system"));
    EXPECT_EQ(in<QLabel>(QStringLiteral("android_selected_printer_status"))->text(), QStringLiteral("Bluetooth SPP · Aucune imprimante appairée sélectionnée"));
    click(QStringLiteral("android_transport_usb_pill"));
    EXPECT_EQ(draft().printerType, QStringLiteral("usb"));
    click(QStringLiteral("android_transport_network_pill"));
    EXPECT_EQ(draft().printerType, QStringLiteral("network"));
    click(QStringLiteral("android_discover_printers_btn"));
    // The flag belongs to the draft and the hint to the drawn tab. Waiting for both makes sure
    // that the label read next has been drawn.
    KAVRI_WAIT_TRUE(draft().transient.discoveryDone && has(QStringLiteral("android_discovery_hint")), 5000);
    EXPECT_EQ(in<QLabel>(QStringLiteral("android_discovery_message"))->text(),
              QStringLiteral("Aucune imprimante Android détectée sur ce poste (disponible sur terminal Android)."));

    // The last pill pressed decides type and transport. The USB path and the queue picked under
    // other types are stored as well, so switching type loses neither.
    pressSave();
    EXPECT_EQ(settings->printerType(), QStringLiteral("network"));
    EXPECT_EQ(settings->androidPrinterTransport(), QStringLiteral("network"));
    EXPECT_EQ(settings->selectedUsbPrinterPath(), dev.filePath(QStringLiteral("usb/lp0")));
    EXPECT_EQ(settings->selectedSystemPrinter(), QStringLiteral("Gamma"));
}
