/*
 * Drives the sales tab through its widgets and checks what reaches the drafts, the store and the
 * terminal service. Edits stay in dialog->draft() until the window's save, which writes them to
 * the settings and hands the payment terminal link to TpeService. Connection tests and port
 * detection answer later, so the tests wait for a result label or a draft flag before reading
 * anything. A loopback socket and a pseudo terminal take the place of hardware. Widgets are mostly
 * looked up again by object name, since an edit may rebuild part of the tab.
 */
#include <gtest/gtest.h>

#include <QTcpServer>

#include "../../core/hardware/pseudo_terminal.h"
#include "settings_sales_fixture.h"
#include "core/hardware/serial_port_bridge.h"

namespace {

// The base's SetUp has already logged the administrator in, so a test body can call save() or
// open() straight away.
class SettingsSalesTabTest : public SettingsSalesFixture {};

} // namespace

TEST_F(SettingsSalesTabTest, TheTabEditsItsDraftsAndTheSaveWritesThemWithUnknownValuesKept)
{
    // The seed is stored before the window opens, so that the drafts start from it. Preview on and
    // direct print off also give the exclusion steps further down a known start.
    save([](SettingsUpdate& u) {
        u.defaultSearch = QStringLiteral("Ref");
        u.numberOfPaymentTypeRows = 5;
        u.soundNavigation = true;
        u.displayReceiptPrintDialog = true;
        u.autoPrintReceiptAfterSale = false;
    });
    open(QuillonSettingsDialog::kSalesTab);
    // "Ref" and 5 match no entry, so each box shows a fallback. That is display only: the same two
    // values are expected back after the save.
    EXPECT_EQ(in<QComboBox>(QStringLiteral("settingsDefaultSearchBox"))->currentText(), QStringLiteral("Désignation (Nom)"));
    EXPECT_EQ(in<QComboBox>(QStringLiteral("settingsPaymentRowsBox"))->currentText(), QStringLiteral("Automatique"));
    pictureTab(QStringLiteral("settings_sales_wide"));

    // The master switch freezes the three sounds with their values.
    tap(in(QStringLiteral("settingsSoundsMasterSwitch")));
    EXPECT_FALSE(toggleOf(QStringLiteral("settingsSoundNavigationRow"))->isEnabled());
    EXPECT_TRUE(toggleOf(QStringLiteral("settingsSoundNavigationRow"))->isChecked());
    tap(in(QStringLiteral("settingsSoundNavigationRow")));
    EXPECT_TRUE(dialog->draft().sales.soundNavigation);
    // With the master on again, the item sound can be switched off. The master then goes back off,
    // which is the state the save stores.
    tap(in(QStringLiteral("settingsSoundsMasterSwitch")));
    tap(in(QStringLiteral("settingsSoundItemAddedRow")));
    EXPECT_FALSE(dialog->draft().sales.soundItemAdded);
    tap(in(QStringLiteral("settingsSoundsMasterSwitch")));
    // Collapsed, the rows go and their drafts stay.
    tap(in(QStringLiteral("settingsSoundsOptionsButton")));
    EXPECT_EQ(in<QPushButton>(QStringLiteral("settingsSoundsOptionsButton"))->text(), QStringLiteral("Afficher les options audio"));
    // The row is expected to be gone, not merely hidden, so its value has to live in the draft and
    // not in the widget.
    EXPECT_EQ(dialog->findChild<QWidget*>(QStringLiteral("settingsSoundNavigationRow")), nullptr);

    // Preview and direct print exclude each other; both may be off.
    tap(in(QStringLiteral("settingsAutoPrintRow")));
    // Written as preview/print, the three taps lead from on/off to off/on, on/off and off/off. The
    // last one shows that switching one off does not switch the other on.
    EXPECT_FALSE(toggleOf(QStringLiteral("settingsReceiptPreviewRow"))->isChecked());
    tap(in(QStringLiteral("settingsReceiptPreviewRow")));
    EXPECT_FALSE(toggleOf(QStringLiteral("settingsAutoPrintRow"))->isChecked());
    tap(in(QStringLiteral("settingsReceiptPreviewRow")));
    EXPECT_FALSE(dialog->draft().sales.displayReceiptPrintDialog);
    EXPECT_FALSE(dialog->draft().sales.autoPrintReceiptAfterSale);

    // The due date cannot go below 0.
    QWidget* due = in(QStringLiteral("settingsDueDateRow"));
    // The stepper starts at 0, so minus is disabled; two presses on plus give the 2 days expected
    // after the save. The minus pointer is used again after the presses, so a step must not
    // rebuild the row.
    auto* minus = due->findChild<QPushButton*>(QStringLiteral("settingsStepperMinus"));
    EXPECT_FALSE(minus->isEnabled());
    QTest::mouseClick(due->findChild<QPushButton*>(QStringLiteral("settingsStepperPlus")), Qt::LeftButton);
    QTest::mouseClick(due->findChild<QPushButton*>(QStringLiteral("settingsStepperPlus")), Qt::LeftButton);
    EXPECT_TRUE(minus->isEnabled());
    choose(QStringLiteral("settingsDiscountTypeBox"), QStringLiteral("Amount"));
    // The choice is still a draft here, so the store must not hold it. An absent key reads as
    // empty text and passes too.
    EXPECT_TRUE(store.getAll().value(QStringLiteral("pos_default_discount_type")).toString() != u"Amount");

    pressSave();
    EXPECT_EQ(notice(), QStringLiteral("Tous les paramètres ont été enregistrés avec succès !"));
    EXPECT_EQ(settings->defaultSearch(), QStringLiteral("Ref"));
    EXPECT_EQ(settings->numberOfPaymentTypeRows(), 5);
    // Left off: the frozen sounds keep their values.
    EXPECT_FALSE(settings->soundsMaster());
    EXPECT_TRUE(settings->soundNavigation());
    EXPECT_FALSE(settings->soundItemAdded());
    EXPECT_FALSE(settings->displayReceiptPrintDialog());
    EXPECT_FALSE(settings->autoPrintReceiptAfterSale());
    EXPECT_EQ(settings->defaultDueDateDays(), 2);
    EXPECT_EQ(settings->defaultDiscountType(), QStringLiteral("Amount"));
    // The terminal link, untouched, is not written.
    for (const QString& key : store.getAll().keys())
        EXPECT_FALSE(key.startsWith(u"tpe_")) << key.toStdString();
}

// The label is built from the currency draft, which belongs to another tab, so an unsaved currency
// already shows here. Known codes give a symbol, MAD is shown as it is, and blank text falls back
// to DH.
TEST_F(SettingsSalesTabTest, TheFixedDiscountShowsTheCurrencyTypedOnTheGeneralTab)
{
    const struct {
        const char* typed;
        const char* shown;
    } cases[] = { { "eur", "Montant fixe (€)" }, { "usd", "Montant fixe ($)" }, { "MAD", "Montant fixe (MAD)" }, { "  ", "Montant fixe (DH)" } };
    open(QuillonSettingsDialog::kSalesTab);
    for (const auto& c : cases) {
        dialog->draft().currency = QString::fromUtf8(c.typed);
        dialog->redrawTab();
        // Looked up again in each round because the redraw may replace the box. The entry is found
        // by its data "Amount", which stays the same while its text follows the currency.
        auto* box = in<QComboBox>(QStringLiteral("settingsDiscountTypeBox"));
        EXPECT_EQ(box->itemText(box->findData(QStringLiteral("Amount"))), QString::fromUtf8(c.shown)) << c.typed;
    }
}

// A cancel must leave no trace in two places: the store, compared as a whole, and TpeService, a
// shared instance that outlives the window.
TEST_F(SettingsSalesTabTest, CancelStoresNoDraftAndLeavesTheTerminalAsItWas)
{
    // Taken before the window opens, so a write caused by merely opening it would show as a
    // difference too.
    const QVariantMap before = store.getAll();
    open(QuillonSettingsDialog::kSalesTab);
    tap(in(QStringLiteral("settingsSingleUserRow")));
    choose(QStringLiteral("settingsTpeModeBox"), QStringLiteral("network"));
    in<QLineEdit>(QStringLiteral("settings_tpe_ip_field"))->setText(QStringLiteral("10.0.0.9"));
    QTest::mouseClick(in<QPushButton>(QStringLiteral("settingsCancel")), Qt::LeftButton);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(store.getAll(), before);
    EXPECT_EQ(TpeService::instance().getTpeMode(), TpeMode::manual);
}

TEST_F(SettingsSalesTabTest, TheNetworkTestReachesALoopbackTerminalAndTheSaveHandsTheLinkBack)
{
    // listen() without a port number lets the system pick a free one, which serverPort() then
    // reports. A listening socket is enough for the connection to be established.
    QTcpServer terminal;
    ASSERT_TRUE(terminal.listen(QHostAddress::LocalHost));
    open(QuillonSettingsDialog::kSalesTab);
    EXPECT_NE(dialog->findChild<QWidget*>(QStringLiteral("settingsTpeManualInfo")), nullptr);
    choose(QStringLiteral("settingsTpeModeBox"), QStringLiteral("network"));
    // The blanks around the address must be trimmed both for the connection test and for the save,
    // which later yields plain 127.0.0.1.
    in<QLineEdit>(QStringLiteral("settings_tpe_ip_field"))->setText(QStringLiteral(" 127.0.0.1 "));
    in<QLineEdit>(QStringLiteral("settings_tpe_port_field"))->setText(QString::number(terminal.serverPort()));
    QTest::mouseClick(in<QPushButton>(QStringLiteral("settingsTpeTestButton")), Qt::LeftButton);
    // The label does not exist until the answer has arrived, so its presence is the signal to wait
    // for.
    KAVRI_WAIT_TRUE(dialog->findChild<QLabel*>(QStringLiteral("settingsTpeResultText")) != nullptr, 10000);
    const QString message = in<QLabel>(QStringLiteral("settingsTpeResultText"))->text();
    EXPECT_TRUE(message.startsWith(QStringLiteral("Connexion TCP établie avec succès avec le TPE (127.0.0.1:%1)").arg(terminal.serverPort())))
        << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral(" (Latence: "))) << message.toStdString();
    EXPECT_TRUE(in<QPushButton>(QStringLiteral("settingsTpeTestButton"))->isEnabled());
    // Nothing is stored by a test.
    EXPECT_FALSE(store.getAll().contains(QStringLiteral("tpe_ip")));
    pictureTab(QStringLiteral("settings_sales_terminal_network_tested"));

    // The result survives a tab switch; a new mode removes it.
    ASSERT_TRUE(dialog->navigateToTab(QuillonSettingsDialog::kGeneralTab));
    ASSERT_TRUE(dialog->navigateToTab(QuillonSettingsDialog::kSalesTab));
    EXPECT_NE(dialog->findChild<QLabel*>(QStringLiteral("settingsTpeResultText")), nullptr);
    // A result belongs to the mode it was obtained in, so changing the mode drops it. Back in
    // network mode the address is not typed again: the save takes it from the draft.
    choose(QStringLiteral("settingsTpeModeBox"), QStringLiteral("serial"));
    EXPECT_EQ(dialog->findChild<QLabel*>(QStringLiteral("settingsTpeResultText")), nullptr);
    choose(QStringLiteral("settingsTpeModeBox"), QStringLiteral("network"));
    // Unreadable numbers fall back at save.
    in<QLineEdit>(QStringLiteral("settings_tpe_port_field"))->setText(QStringLiteral("abc"));
    // The port "abc" becomes 8888 and the empty timeout becomes 30 seconds; the save goes through
    // instead of being refused.
    in<QLineEdit>(QStringLiteral("settings_tpe_timeout_field"))->clear();
    choose(QStringLiteral("settingsTpeCurrencyBox"), QStringLiteral("978"));
    pressSave();
    // Read from the service, to show that the save also passes the link on to the running program
    // and does not stop at the store.
    const TpeLinkSettings link = TpeService::instance().linkSettings();
    EXPECT_EQ(TpeService::instance().getTpeMode(), TpeMode::network);
    EXPECT_EQ(link.ipAddress, QStringLiteral("127.0.0.1"));
    EXPECT_EQ(link.networkPort, 8888);
    EXPECT_EQ(link.timeoutSeconds, 30);
    EXPECT_EQ(link.currencyCode, QStringLiteral("978"));
    EXPECT_EQ(store.getAll().value(QStringLiteral("tpe_mode")).toString(), QStringLiteral("network"));
}

TEST_F(SettingsSalesTabTest, AClosedTerminalPortIsReportedInRed)
{
    quint16 closedPort = 0;
    {
        // The server closes at the end of this block, which leaves a port number that was valid a
        // moment ago and on which it no longer listens.
        QTcpServer gone;
        ASSERT_TRUE(gone.listen(QHostAddress::LocalHost));
        closedPort = gone.serverPort();
    }
    open(QuillonSettingsDialog::kSalesTab);
    choose(QStringLiteral("settingsTpeModeBox"), QStringLiteral("network"));
    in<QLineEdit>(QStringLiteral("settings_tpe_ip_field"))->setText(QStringLiteral("127.0.0.1"));
    in<QLineEdit>(QStringLiteral("settings_tpe_port_field"))->setText(QString::number(closedPort));
    QTest::mouseClick(in<QPushButton>(QStringLiteral("settingsTpeTestButton")), Qt::LeftButton);
    KAVRI_WAIT_TRUE(dialog->findChild<QLabel*>(QStringLiteral("settingsTpeResultText")) != nullptr, 10000);
    EXPECT_TRUE(in<QLabel>(QStringLiteral("settingsTpeResultText"))->text().startsWith(QStringLiteral("Impossible de joindre le TPE sur 127.0.0.1:%1").arg(closedPort)));
    pictureTab(QStringLiteral("settings_sales_terminal_network_failed"));
}

TEST_F(SettingsSalesTabTest, TheSerialTestOpensAPseudoTerminalAndDetectionFillsOnlyAnEmptyField)
{
    PseudoTerminal device;
    ASSERT_TRUE(device.isValid());
    open(QuillonSettingsDialog::kSalesTab);
    choose(QStringLiteral("settingsTpeModeBox"), QStringLiteral("serial"));
    EXPECT_EQ(in<QComboBox>(QStringLiteral("settingsTpeBaudBox"))->currentText(), QStringLiteral("9600"));
    in<QLineEdit>(QStringLiteral("settings_tpe_serial_field"))->setText(device.slavePath());
    choose(QStringLiteral("settingsTpeBaudBox"), QStringLiteral("115200"));
    QTest::mouseClick(in<QPushButton>(QStringLiteral("settingsTpeTestButton")), Qt::LeftButton);
    KAVRI_WAIT_TRUE(dialog->findChild<QLabel*>(QStringLiteral("settingsTpeResultText")) != nullptr, 10000);
    EXPECT_TRUE(in<QLabel>(QStringLiteral("settingsTpeResultText"))->text().startsWith(
        QStringLiteral("Port série TPE %1 (115200 bauds) ouvert et prêt").arg(device.slavePath())));

    // Detection: the ports of this machine, whatever they are.
    const QStringList ports = SerialPortBridge::listAvailablePorts();
    // With the field empty, detection puts the first port in it. On a machine without ports the
    // field stays empty, there are no chips and the notice says so; the expectations below cover
    // both outcomes.
    in<QLineEdit>(QStringLiteral("settings_tpe_serial_field"))->clear();
    QTest::mouseClick(in<QPushButton>(QStringLiteral("settingsTpeDetectButton")), Qt::LeftButton);
    KAVRI_WAIT_TRUE(!dialog->draft().sales.view.detecting, 10000);
    settle();
    EXPECT_EQ(dialog->draft().sales.view.detectedPorts, ports);
    EXPECT_EQ(in<QLineEdit>(QStringLiteral("settings_tpe_serial_field"))->text(), ports.isEmpty() ? QString() : ports.first());
    EXPECT_EQ(dialog->findChildren<QPushButton*>(QStringLiteral("settingsTpePortChip")).size(), ports.size());
    EXPECT_EQ(CartViews::currentNoticeText(dialog), ports.isEmpty() ? QStringLiteral("Aucun port série matériel détecté sur ce poste.")
                                                                     : QString::number(ports.size()) + QStringLiteral(" port(s) série détecté(s) : ")
                                                                           + ports.join(QStringLiteral(", ")));
    // A typed port stays.
    in<QLineEdit>(QStringLiteral("settings_tpe_serial_field"))->setText(QStringLiteral("/dev/ttyUSB7"));
    QTest::mouseClick(in<QPushButton>(QStringLiteral("settingsTpeDetectButton")), Qt::LeftButton);
    KAVRI_WAIT_TRUE(!dialog->draft().sales.view.detecting, 10000);
    settle();
    EXPECT_EQ(in<QLineEdit>(QStringLiteral("settings_tpe_serial_field"))->text(), QStringLiteral("/dev/ttyUSB7"));
    pictureTab(QStringLiteral("settings_sales_terminal_serial"));
    // The save does not ask for a successful test of the typed port: the earlier test was for the
    // pseudo terminal's path. The 115200 bauds chosen then still hold.
    pressSave();
    EXPECT_EQ(TpeService::instance().linkSettings().serialPort, QStringLiteral("/dev/ttyUSB7"));
    EXPECT_EQ(TpeService::instance().linkSettings().baudRate, 115200);
    EXPECT_EQ(TpeService::instance().getTpeMode(), TpeMode::serial);
}

TEST_F(SettingsSalesTabTest, AnAnswerAfterTheWindowClosedIsDropped)
{
    open(QuillonSettingsDialog::kSalesTab);
    choose(QStringLiteral("settingsTpeModeBox"), QStringLiteral("serial"));
    QTest::mouseClick(in<QPushButton>(QStringLiteral("settingsTpeDetectButton")), Qt::LeftButton);
    QTest::mouseClick(in<QPushButton>(QStringLiteral("settingsTpeTestButton")), Qt::LeftButton);
    // The order matters: the window closes first, the pool then finishes its work, and settle()
    // gives a late answer the chance to arrive at a closed window.
    dialog->reject();
    ASSERT_TRUE(QThreadPool::globalInstance()->waitForDone(10000));
    settle();
    EXPECT_FALSE(dialog->draft().sales.view.testMessage.has_value());
    // Still true because the answer that would have cleared it was dropped.
    EXPECT_TRUE(dialog->draft().sales.view.detecting);
    // The rejected dialog exists up to here, so its draft could be read. The last settle() handles
    // events that are left once it is destroyed.
    delete dialog;
    settle();
}

// The card has to switch the tab and also preselect its sub-tab 1, the one with the security
// rules.
TEST_F(SettingsSalesTabTest, TheSecurityCardOpensTheStoreSecurityRules)
{
    open(QuillonSettingsDialog::kSalesTab);
    QTest::mouseClick(in<QPushButton>(QStringLiteral("settingsOpenSecurityButton")), Qt::LeftButton);
    KAVRI_WAIT_TRUE(dialog->selectedTab() == QuillonSettingsDialog::kUsersTab, 5000);
    EXPECT_EQ(dialog->userSubTab(), 1);
}

// No value is compared here; the pictures cover the network mode in a narrow window and the serial
// mode in Arabic.
TEST_F(SettingsSalesTabTest, NarrowAndArabicPictures)
{
    open(QuillonSettingsDialog::kSalesTab, QSize(600, 760));
    choose(QStringLiteral("settingsTpeModeBox"), QStringLiteral("network"));
    pictureTab(QStringLiteral("settings_sales_narrow"));
    delete dialog;
    // The language changes while no window is open, so the next one is built in Arabic from the
    // start.
    KavriLocaleController::instance().setLocaleCode(QStringLiteral("ar"));
    open(QuillonSettingsDialog::kSalesTab);
    choose(QStringLiteral("settingsTpeModeBox"), QStringLiteral("serial"));
    pictureTab(QStringLiteral("settings_sales_arabic_rtl"));
}
