/*
 * Tests the restaurant tab of the settings window, first through its plain conversion rules and
 * then through the real widgets. Most window tests put values in the store, open the tab, edit it
 * by object name, and then compare three places: what the widgets show, what the draft holds and
 * what the store holds after a save or a cancel. Values must be stored before the window opens,
 * because the draft starts from them. Station test prints and the billiard room act at once,
 * without waiting for a save. The last test writes pictures for a person to look at and measures
 * the text layout of the choice cards.
 */
#include "settings_restaurant_fixture.h"

#include <QApplication>
#include <QTcpServer>

#include "providers/restaurant_provider.h"
#include "views/restaurant/connected_screens_hub_dialog.h"
#include "views/restaurant/floor_plan_editor_dialog.h"
#include "views/restaurant/visual_identity_studio_dialog.h"
#include "views/restaurant/waiter_section_assignment_dialog.h"
#include "views/settings/settings_choice_card.h"
#include "views/settings/settings_kitchen_printers_section.h"
#include "views/settings/settings_restaurant_rules.h"

namespace Rules = SettingsRestaurantRules;

// Calls the rules directly, without a window, so a wrong text or number here points to the
// conversion and not to a widget.
TEST(SettingsRestaurantRulesTest, SummariesPortsAndChoices)
{
    // Each variant is a copy of an earlier one with a few fields changed, so a differing summary
    // comes from those fields alone.
    StationPrinterConfig network = Rules::defaultStationConfig(QStringLiteral("bar"));
    network.printerType = QStringLiteral("network");
    StationPrinterConfig system = network;
    system.printerType = QStringLiteral("system");
    StationPrinterConfig usb = network;
    usb.printerType = QStringLiteral("usb");
    usb.copies = 2;
    usb.paperWidthMm = 58;
    StationPrinterConfig off = network;
    off.enabled = false;
    const struct {
        StationPrinterConfig config;
        QString ip, port, expected;
    } cases[] = {
        { Rules::defaultStationConfig(QStringLiteral("pizza")), {}, {}, QStringLiteral("Imprimante principale • 80mm • 1 copie") },
        { network, QStringLiteral("  "), QStringLiteral("9100"), QStringLiteral("Réseau TCP/IP (IP non définie) • 80mm • 1 copie") },
        { network, QStringLiteral(" 10.0.0.5 "), QStringLiteral("70000"), QStringLiteral("Réseau TCP/IP (10.0.0.5:70000) • 80mm • 1 copie") },
        { network, QStringLiteral("10.0.0.5"), QString(), QStringLiteral("Réseau TCP/IP (10.0.0.5:9100) • 80mm • 1 copie") },
        { system, {}, {}, QStringLiteral("Imprimante Système (Par défaut) • 80mm • 1 copie") },
        { usb, {}, {}, QStringLiteral("USB direct • 58mm • 2 copies") },
        { off, {}, {}, QStringLiteral("Impression désactivée pour ce poste") },
    };
    for (const auto& c : cases)
        EXPECT_EQ(Rules::routingSummary(c.config, c.ip, c.port), c.expected);

    // Spaces around the number are accepted. 70000 is above the highest TCP port, 65535, and like
    // 0 and empty text it gives nullopt, which leaves the fallback to the caller.
    EXPECT_EQ(Rules::readPort(QStringLiteral(" 9101 ")), 9101);
    EXPECT_EQ(Rules::readPort(QStringLiteral("70000")), std::nullopt);
    EXPECT_EQ(Rules::readPort(QStringLiteral("0")), std::nullopt);
    EXPECT_EQ(Rules::readPort(QString()), std::nullopt);

    // The empty entry comes first and stands for the default queue. A saved name missing from the
    // list is trimmed and added at the end, while one already listed, like A below, is not added
    // twice.
    EXPECT_EQ(Rules::systemPrinterChoices({ QStringLiteral("A"), QStringLiteral("B") }, QStringLiteral(" Gone ")),
              (QStringList { QString(), QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("Gone") }));
    EXPECT_EQ(Rules::systemPrinterChoices({ QStringLiteral("A") }, QStringLiteral("A")), (QStringList { QString(), QStringLiteral("A") }));
    EXPECT_EQ(Rules::defaultQueueLabel(QStringLiteral("Cuisine")), QStringLiteral("Par défaut (Cuisine)"));
    EXPECT_EQ(Rules::defaultQueueLabel(std::nullopt), QStringLiteral("Imprimante système par défaut"));

    // A decimal comma and a percent sign are both accepted, so "12,5%" reads as 12.5; text that is
    // no number reads as 0.
    EXPECT_DOUBLE_EQ(Rules::readServiceCharge(QStringLiteral("12,5%")), 12.5);
    EXPECT_DOUBLE_EQ(Rules::readServiceCharge(QStringLiteral("abc")), 0.0);
    // Halves round away from zero on both sides: 62.5 gives 63 and -2.5 gives -3.
    EXPECT_EQ(Rules::shownWhole(62.5), 63);
    EXPECT_EQ(Rules::shownWhole(-2.5), -3);
    // Unreadable rounding text falls back to 5 minutes, not to 0.
    EXPECT_EQ(Rules::readRoundingMinutes(QStringLiteral("x")), 5);
}

// Follows one long editing session from stored values to saved ones. It covers values the tab has
// no exact choice for, typed text that is converted only on saving, and entries the user never
// touches.
TEST_F(SettingsRestaurantTabTest, OpensOnTheStoredValuesAndSavesEveryEditAsConverted)
{
    // Several of these have no matching choice on the tab: the kitchen-display role, a rounding of
    // 30 and the station "terrasse". They show what opening and saving do to a value the tab
    // cannot display as it is.
    save([](SettingsUpdate& u) {
        u.deviceRole = DeviceRole::kdsCuisine;
        u.serviceChargePercent = 7.5;
        u.billiardAddonEnabled = true;
        u.billiardRoundingMinutes = 30;
        u.kdsDefaultStation = QStringLiteral("terrasse");
        u.waiterPayEnabled = false;
    });
    StationPrinterConfigMap stored = StationPrinterConfig::defaultConfigs();
    // Dropping pizza makes the store incomplete, so the tab has to supply that station itself. The
    // extra "terrace" entry, with 3 copies, must come through the save unchanged.
    stored.erase(std::remove_if(stored.begin(), stored.end(), [](const auto& e) { return e.first == u"pizza"; }), stored.end());
    StationPrinterConfig other = Rules::defaultStationConfig(QStringLiteral("terrace"));
    other.copies = 3;
    stored.emplace_back(QStringLiteral("terrace"), other);
    settings->saveStationPrinters(stored);
    openRestaurant();

    // A kitchen-display role shows the master card, without the network section.
    EXPECT_TRUE(selected(QStringLiteral("settingsRestaurantRoleMaster")));
    EXPECT_FALSE(has(QStringLiteral("settingsRestaurantLanSection")));
    // The stored 7.5 is not a regular step, so it is added to the list in numeric order, between
    // 5% and 10%.
    EXPECT_EQ(boxTexts(QStringLiteral("settingsRestaurantServiceCharge")),
              (QStringList { QStringLiteral("0% (Aucun)"), QStringLiteral("5%"), QStringLiteral("7.5%"), QStringLiteral("10%"), QStringLiteral("12%"),
                             QStringLiteral("15%") }));
    EXPECT_EQ(in<QComboBox>(QStringLiteral("settingsRestaurantServiceCharge"))->currentText(), QStringLiteral("7.5%"));
    EXPECT_EQ(in<QComboBox>(QStringLiteral("settingsBilliardRounding"))->currentText(), QStringLiteral("À la minute (1 min)"));
    EXPECT_EQ(in<QComboBox>(QStringLiteral("settingsKdsDefaultStation"))->currentText(), QStringLiteral("Toutes les stations"));
    // Pizza has no stored entry here, so its summary comes from the default configuration.
    EXPECT_EQ(summary(QStringLiteral("pizza")), QStringLiteral("Imprimante principale • 80mm • 1 copie"));

    choose(QStringLiteral("settingsRestaurantServiceCharge"), QStringLiteral("0%"));
    tap(QStringLiteral("settings_hide_other_waiters_amounts_switch"));
    tap(QStringLiteral("settingsRestaurantTips"));
    tap(QStringLiteral("settingsKioskTpe"));
    // These two steppers are checked only after the save, where the warning must read 10 and the
    // reset 44.
    step(QStringLiteral("settingsKdsWarning"), true, 2);
    step(QStringLiteral("settingsKioskAutoReset"), false);
    tap(QStringLiteral("settings_waiter_access_hidden_card"));
    tap(QStringLiteral("settingsDeliveryWebhooksEnabled"));
    // The spaces around the key are typed on purpose: the store must receive "glovo-key" without
    // them.
    type(QStringLiteral("settings_glovo_webhook_secret"), QStringLiteral("  glovo-key  "));
    EXPECT_EQ(in<QLineEdit>(QStringLiteral("settings_glovo_webhook_secret"))->echoMode(), QLineEdit::Password);

    // The bar goes to a network printer; a port out of range is shown but saved as 9100.
    openCard(QStringLiteral("bar"));
    choose(QStringLiteral("settingsStationType_bar"), QStringLiteral("network"));
    type(QStringLiteral("settingsStationIp_bar"), QStringLiteral(" 10.0.0.9 "));
    type(QStringLiteral("settingsStationPort_bar"), QStringLiteral("70000"));
    EXPECT_EQ(summary(QStringLiteral("bar")), QStringLiteral("Réseau TCP/IP (10.0.0.9:70000) • 80mm • 1 copie"));
    // Typed key by key: the last port that read (7000) stays in the configuration.
    EXPECT_EQ(rest().stationConfig(QStringLiteral("bar")).printerPort, 7000);
    // 65536 is one above the highest port. While it is typed, 6553 is the last prefix that reads
    // as a port, yet the summary shows the full text.
    type(QStringLiteral("settingsStationPort_bar"), QStringLiteral("65536"));
    EXPECT_EQ(summary(QStringLiteral("bar")), QStringLiteral("Réseau TCP/IP (10.0.0.9:65536) • 80mm • 1 copie"));
    choose(QStringLiteral("settingsStationCopies_bar"), QStringLiteral("2"));
    choose(QStringLiteral("settingsStationWidth_bar"), QStringLiteral("58"));
    EXPECT_EQ(summary(QStringLiteral("bar")), QStringLiteral("Réseau TCP/IP (10.0.0.9:65536) • 58mm • 2 copies"));
    tap(QStringLiteral("settingsStationBuzzer_bar"));
    // The grill prints nothing: its test button is off, its card still opens.
    QTest::mouseClick(in(QStringLiteral("settingsStationEnabled_grill")), Qt::LeftButton);
    settle();
    EXPECT_EQ(summary(QStringLiteral("grill")), QStringLiteral("Impression désactivée pour ce poste"));
    // The grill's test button follows its enabled switch, so a station that prints nothing cannot
    // be tested.
    EXPECT_FALSE(in<QPushButton>(QStringLiteral("settingsStationTest_grill"))->isEnabled());
    openCard(QStringLiteral("grill"));
    EXPECT_TRUE(has(QStringLiteral("settingsStationType_grill")));

    // From here on the checks read the store, not the draft.
    pressSave();
    EXPECT_DOUBLE_EQ(settings->serviceChargePercent(), 0.0);
    EXPECT_FALSE(settings->hideOtherWaitersAmounts());
    EXPECT_TRUE(settings->enableTips());
    EXPECT_TRUE(settings->kioskTpeEnabled());
    EXPECT_EQ(settings->kdsWarningMinutes(), 10);
    EXPECT_EQ(settings->kioskAutoResetSeconds(), 44);
    EXPECT_EQ(settings->waiterTableAccessMode(), WaiterTableAccessMode::hideOthers);
    EXPECT_TRUE(settings->deliveryWebhooksEnabled());
    EXPECT_EQ(settings->glovoWebhookSecret(), QStringLiteral("glovo-key"));
    EXPECT_EQ(settings->yassirWebhookSecret(), QString());
    // Shown as their first choice, left as stored until picked.
    EXPECT_EQ(settings->billiardRoundingMinutes(), 30);
    EXPECT_EQ(settings->kdsDefaultStation(), QStringLiteral("terrasse"));
    const std::optional<StationPrinterConfig> bar = storedStation(QStringLiteral("bar"));
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->printerType, QStringLiteral("network"));
    EXPECT_EQ(bar->printerIp, QStringLiteral("10.0.0.9"));
    // The saved port comes from the typed text and not from the last one that read while typing:
    // 65536 is out of range, so 9100 is written and not 6553.
    EXPECT_EQ(bar->printerPort, 9100);
    EXPECT_EQ(bar->copies, 2);
    EXPECT_EQ(bar->paperWidthMm, 58);
    EXPECT_FALSE(bar->ringBuzzer);
    EXPECT_FALSE(storedStation(QStringLiteral("grill"))->enabled);
    // Pizza was missing before, so the save has filled it in with its default, the main receipt
    // printer.
    ASSERT_TRUE(storedStation(QStringLiteral("pizza")));
    EXPECT_TRUE(storedStation(QStringLiteral("pizza"))->usesMainReceiptPrinter());
    EXPECT_EQ(storedStation(QStringLiteral("terrace"))->copies, 3);
}

// Checks which settings each card changes along with its own and, just as important, which ones it
// leaves alone. The store starts with the opposite values, so every preset shows as a change.
TEST_F(SettingsRestaurantTabTest, ModeRoleAndWorkflowCardsCarryTheirPresetsAndCancelWritesNothing)
{
    save([](SettingsUpdate& u) {
        u.posOperatingMode = PosOperatingMode::retail;
        u.payFirstFastFoodMode = false;
        u.autoSendToKitchenOnPayment = false;
        u.showPaidBadgeOnKds = false;
    });
    openRestaurant();
    EXPECT_TRUE(selected(QStringLiteral("settingsRestaurantModeCard_retail")));
    EXPECT_TRUE(selected(QStringLiteral("settings_workflow_table_service_card")));

    tap(QStringLiteral("settingsRestaurantModeCard_fastFood"));
    // A reference into the draft, not a copy, so later checks through d see each new tap.
    SettingsWorkingCopy& d = dialog->draft();
    EXPECT_EQ(d.posOperatingMode, PosOperatingMode::fastFood);
    EXPECT_FALSE(toggleOf(QStringLiteral("settingsRestaurantFloorPlans"))->isChecked());
    EXPECT_TRUE(selected(QStringLiteral("settings_workflow_pay_first_card")));
    // Choosing fast food switches on pay-first and all five of these; the row name is streamed so
    // a failure tells which switch was off.
    for (const char* row : { "settings_keep_kds_after_pay_switch", "settings_auto_send_kitchen_pay_switch", "settings_auto_print_kitchen_pay_switch",
                             "settings_show_dinein_tv_switch", "settings_show_paid_badge_kds_switch" })
        EXPECT_TRUE(toggleOf(QString::fromLatin1(row))->isChecked()) << row;

    // Restaurant mode brings the floor plans back but does not undo pay-first, so going from fast
    // food to restaurant keeps that workflow.
    tap(QStringLiteral("settingsRestaurantModeCard_restaurant"));
    EXPECT_TRUE(toggleOf(QStringLiteral("settingsRestaurantFloorPlans"))->isChecked());
    EXPECT_TRUE(d.payFirstFastFoodMode);

    // "Payer à la fin" changes pay-first only; "Payer d'abord" turns the five back on.
    tap(QStringLiteral("settings_show_dinein_tv_switch"));
    // The TV switch was turned off just before, so this tap proves the card leaves it off and the
    // next one proves the other card turns it on again.
    tap(QStringLiteral("settings_workflow_table_service_card"));
    EXPECT_FALSE(d.payFirstFastFoodMode);
    EXPECT_FALSE(d.showDineInCounterOnTv);
    EXPECT_TRUE(d.keepKitchenOrderAfterPayment);
    tap(QStringLiteral("settings_workflow_pay_first_card"));
    EXPECT_TRUE(d.showDineInCounterOnTv);

    // The master's address only matters to a secondary till, so its section appears with this role
    // and goes away again with the master role.
    tap(QStringLiteral("settingsRestaurantRoleSecondary"));
    EXPECT_TRUE(has(QStringLiteral("settingsRestaurantLanSection")));
    type(QStringLiteral("settingsRestaurantMasterIp"), QStringLiteral("192.168.1.20"));
    EXPECT_EQ(d.masterServerIp, QStringLiteral("192.168.1.20"));
    tap(QStringLiteral("settingsRestaurantRoleMaster"));
    EXPECT_FALSE(has(QStringLiteral("settingsRestaurantLanSection")));
    EXPECT_EQ(d.deviceRole, DeviceRole::masterPos);

    // The general tab shows the same working mode.
    ASSERT_TRUE(dialog->navigateToTab(QuillonSettingsDialog::kGeneralTab));
    settle();
    EXPECT_TRUE(selected(QStringLiteral("settingsModeCard_restaurant")));

    // By now the draft holds restaurant mode, pay-first and floor plans. The store must still hold
    // retail with the others off, which shows that no tap wrote through before the save.
    QTest::mouseClick(in<QPushButton>(QStringLiteral("settingsCancel")), Qt::LeftButton);
    EXPECT_EQ(settings->posOperatingMode(), PosOperatingMode::retail);
    EXPECT_FALSE(settings->payFirstFastFoodMode());
    EXPECT_FALSE(settings->autoSendToKitchenOnPayment());
    EXPECT_FALSE(settings->useFloorPlans());
}

// Covers settings that pull others along, the limits and rounding of the billiard steppers, and
// the creation of the billiard room from its button.
TEST_F(SettingsRestaurantTabTest, WaiterPaymentBilliardStepsAndTheBilliardRoom)
{
    // All three payment methods start off, so that switching waiter payment on has to choose one
    // itself.
    save([](SettingsUpdate& u) {
        u.waiterPayEnabled = false;
        u.waiterPayAllowCash = false;
        u.waiterPayAllowCard = false;
        u.waiterPayAllowMixed = false;
        u.useFloorPlans = false;
        u.billiardAddonEnabled = false;
        u.billiardDefaultHourlyRate = 6.0;
        u.billiardDefaultNightRate = 62.5;
        u.billiardNightStartHour = 0;
    });
    openRestaurant();
    EXPECT_FALSE(has(QStringLiteral("settings_waiter_pay_cash_switch")));
    tap(QStringLiteral("settings_waiter_pay_enabled_switch"));
    // With no method allowed, switching on waiter payment also allows cash, so the warning does
    // not appear yet.
    EXPECT_TRUE(toggleOf(QStringLiteral("settings_waiter_pay_cash_switch"))->isChecked());
    EXPECT_FALSE(has(QStringLiteral("settingsRestaurantWaiterPayWarning")));
    // Taking cash away again leaves no method. The tab only warns: waiter payment stays on, and
    // the save below keeps exactly that combination.
    tap(QStringLiteral("settings_waiter_pay_cash_switch"));
    EXPECT_TRUE(has(QStringLiteral("settingsRestaurantWaiterPayWarning")));
    EXPECT_TRUE(rest().waiterPayEnabled);

    EXPECT_FALSE(has(QStringLiteral("settingsBilliardHourlyRate")));
    tap(QStringLiteral("settingsRestaurantBilliardEnabled"));
    // The billiard add-on needs the floor plans and switches them on. Switching it off further
    // down does not take them away again.
    EXPECT_TRUE(dialog->draft().useFloorPlans);
    // Three presses down from 6 stop at 5, the lower limit. The minus button stays enabled there,
    // unlike the one for the night start hour, which is disabled at 0.
    step(QStringLiteral("settingsBilliardHourlyRate"), false, 3);
    EXPECT_EQ(stepperValue(QStringLiteral("settingsBilliardHourlyRate")), QStringLiteral("5"));
    EXPECT_TRUE(stepper(QStringLiteral("settingsBilliardHourlyRate"), false)->isEnabled());
    EXPECT_EQ(stepperValue(QStringLiteral("settingsBilliardNightRate")), QStringLiteral("63"));
    // The step counts from the number shown, not from the stored fraction: 62.5 is shown as 63,
    // and one press up gives 64, not 63.5.
    step(QStringLiteral("settingsBilliardNightRate"), true);
    EXPECT_DOUBLE_EQ(rest().billiardDefaultNightRate, 64.0);
    EXPECT_FALSE(stepper(QStringLiteral("settingsBilliardNightStart"), false)->isEnabled());
    tap(QStringLiteral("settingsRestaurantBilliardEnabled"));
    EXPECT_TRUE(dialog->draft().useFloorPlans);

    tap(QStringLiteral("settingsRestaurantBilliardEnabled"));
    RestaurantProvider& room = holders->restaurant();
    // The second press must find the room made by the first and report the same success; the
    // checks below then expect one floor and 4 tables, not two floors or 8 tables.
    for (int press = 0; press < 2; ++press) {
        click(QStringLiteral("settingsBilliardZoneButton"));
        EXPECT_EQ(CartViews::currentNoticeText(dialog), QStringLiteral("Zone \"Salle Billard\" prête (tables B1 à B4 créées sur le Plan de Salle)."));
        EXPECT_TRUE(in<QPushButton>(QStringLiteral("settingsBilliardZoneButton"))->isEnabled());
    }
    // One list is kept for the whole search, so the iterator found stays valid for the checks
    // after it.
    const QList<Floor> floors = room.floors();
    const auto billiard = std::find_if(floors.begin(), floors.end(), [](const Floor& f) { return f.name == u"Salle Billard"; });
    ASSERT_NE(billiard, floors.end());
    // Counts any name containing "billard" in any letter case, which also catches a second room
    // under a slightly different name.
    EXPECT_EQ(std::count_if(floors.begin(), floors.end(), [](const Floor& f) { return f.name.toLower().contains(u"billard"); }), 1);
    EXPECT_EQ(room.tablesForFloor(billiard->id).size(), 4);

    // The room already exists at this point; this save is only for the settings edited above.
    pressSave();
    EXPECT_TRUE(settings->waiterPayEnabled());
    EXPECT_FALSE(settings->waiterPayAllowCash());
    EXPECT_FALSE(settings->waiterPayAllowCard());
    EXPECT_TRUE(settings->useFloorPlans());
    EXPECT_DOUBLE_EQ(settings->billiardDefaultHourlyRate(), 5.0);
    EXPECT_DOUBLE_EQ(settings->billiardDefaultNightRate(), 64.0);
}

// Runs a real print against a local fake printer, then against a port where nothing answers. The
// test uses the unsaved typed address, and testingStation marks the one station being tested until
// the result comes back.
TEST_F(SettingsRestaurantTabTest, StationTestPrintsOnTheTypedPrinterOneAtATime)
{
    FakePrinter printer;
    openRestaurant();
    openCard(QStringLiteral("bar"));
    choose(QStringLiteral("settingsStationType_bar"), QStringLiteral("network"));
    type(QStringLiteral("settingsStationIp_bar"), QStringLiteral("127.0.0.1"));
    // The fake printer's port is known only at run time, so it is read from the printer and typed
    // in.
    type(QStringLiteral("settingsStationPort_bar"), QString::number(printer.port()));
    // One test for the whole window: its end comes through the event loop, so a second request
    // made before is dropped.
    testKitchenStationPrinter(*dialog, QStringLiteral("bar"));
    EXPECT_EQ(rest().testingStation, QStringLiteral("bar"));
    testKitchenStationPrinter(*dialog, QStringLiteral("pizza"));
    // Still bar: the request for pizza neither replaced the running test nor queued behind it.
    EXPECT_EQ(rest().testingStation, QStringLiteral("bar"));
    KAVRI_WAIT_TRUE(!rest().testingStation, 8000);
    // A separate wait, because the window may finish its side before the fake printer has counted
    // the job.
    KAVRI_WAIT_TRUE(printer.jobs == 1, 5000);
    EXPECT_TRUE(printer.bytes.contains("TEST IMPRIMANTE"));
    EXPECT_TRUE(CartViews::currentNoticeText(dialog).startsWith(QStringLiteral("Bon de test imprimé pour Bar / Boissons (")))
        << CartViews::currentNoticeText(dialog).toStdString();
    // The typed target went into the working map before printing.
    EXPECT_EQ(rest().stationConfig(QStringLiteral("bar")).printerPort, printer.port());
    settle();
    EXPECT_TRUE(in<QPushButton>(QStringLiteral("settingsStationTest_bar"))->isEnabled());

    // Nobody listens on this port any more.
    const quint16 closed = [] {
        // Listening on port 0 makes the system pick a free port. The number is read before probe
        // is destroyed at the end of the lambda, which closes the port, so a later connection
        // finds no listener.
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        return probe.serverPort();
    }();
    type(QStringLiteral("settingsStationPort_bar"), QString::number(closed));
    click(QStringLiteral("settingsStationTest_bar"));
    // A failed print must clear testingStation too; otherwise this wait runs out and no further
    // test could start.
    KAVRI_WAIT_TRUE(!rest().testingStation, 8000);
    EXPECT_TRUE(CartViews::currentNoticeText(dialog).startsWith(QStringLiteral("Échec test imprimante Bar / Boissons : ")))
        << CartViews::currentNoticeText(dialog).toStdString();
    // Tests print at once; the store keeps its printers until "Enregistrer".
    EXPECT_EQ(storedStation(QStringLiteral("bar"))->printerType, QStringLiteral("receipt"));
}

// Checks how the queues reported by the spooler become choices, including a stored queue that has
// since disappeared, and that the refresh button asks the spooler again.
TEST_F(SettingsRestaurantTabTest, SpoolerQueuesFillTheSystemChoices)
{
    // The default queue is deliberately the second one listed, so taking the first queue and
    // taking the default give different results.
    setQueues({ QStringLiteral("Cuisine1"), QStringLiteral("Bar2") }, QStringLiteral("Bar2"));
    StationPrinterConfigMap stored = StationPrinterConfig::defaultConfigs();
    // The binding is by reference, so the dessert entry is changed inside the map before it is
    // stored.
    for (auto& [code, config] : stored) {
        if (code == u"dessert") {
            config.printerType = QStringLiteral("system");
            config.systemPrinterName = QStringLiteral("Ancienne");
        }
    }
    settings->saveStationPrinters(stored);
    openRestaurant();
    openCard(QStringLiteral("hotKitchen"));
    choose(QStringLiteral("settingsStationType_hotKitchen"), QStringLiteral("system"));
    // Switching to a system printer picks the first listed queue, Cuisine1, and not the default,
    // Bar2.
    EXPECT_EQ(rest().stationConfig(QStringLiteral("hotKitchen")).systemPrinterName, QStringLiteral("Cuisine1"));
    EXPECT_EQ(boxTexts(QStringLiteral("settingsStationSystem_hotKitchen")),
              (QStringList { QStringLiteral("Par défaut (Bar2)"), QStringLiteral("Cuisine1"), QStringLiteral("Bar2") }));
    // The empty value is the entry for the default queue, so the summary drops the queue name.
    choose(QStringLiteral("settingsStationSystem_hotKitchen"), QString());
    EXPECT_EQ(summary(QStringLiteral("hotKitchen")), QStringLiteral("Imprimante Système (Par défaut) • 80mm • 1 copie"));

    // A queue the spooler no longer lists stays offered and chosen.
    openCard(QStringLiteral("dessert"));
    EXPECT_EQ(in<QComboBox>(QStringLiteral("settingsStationSystem_dessert"))->currentText(), QStringLiteral("Ancienne"));
    const int before = lpstatCalls();
    click(QStringLiteral("settingsKitchenPrintersRefresh"));
    // Both conditions are needed: the refresh counter alone could read 0 before the refresh has
    // started, so the test also waits for two more calls than the number taken before the click.
    KAVRI_WAIT_TRUE(lpstatCalls() >= before + 2 && dialog->draft().printing.transient.systemRefreshes == 0, 5000);
    settle();
    EXPECT_TRUE(in<QPushButton>(QStringLiteral("settingsKitchenPrintersRefresh"))->isEnabled());
}

// Opens each window reached from the tab and checks that the settings window is still there
// afterwards.
TEST_F(SettingsRestaurantTabTest, ScreenButtonsOpenTheirWindowsOverTheSettings)
{
    openRestaurant();
    bool seen = false;
    // The click returns only once the modal window has closed, so the handler has to be in place
    // before it. The flag is reset before each round so that an earlier window cannot count for a
    // later one.
    whenModal<FloorPlanEditorDialog>([](FloorPlanEditorDialog*) {}, &seen);
    QTest::mouseClick(in<QPushButton>(QStringLiteral("settingsRestaurantFloorEditorButton")), Qt::LeftButton);
    EXPECT_TRUE(seen);
    seen = false;
    whenModal<WaiterSectionAssignmentDialog>([](WaiterSectionAssignmentDialog*) {}, &seen);
    QTest::mouseClick(in<QPushButton>(QStringLiteral("settings_open_waiter_sections_btn")), Qt::LeftButton);
    EXPECT_TRUE(seen);
    seen = false;
    whenModal<ConnectedScreensHubDialog>([](ConnectedScreensHubDialog*) {}, &seen);
    QTest::mouseClick(in<QPushButton>(QStringLiteral("settingsRestaurantHubButton")), Qt::LeftButton);
    EXPECT_TRUE(seen);
    EXPECT_TRUE(dialog->isVisible());
    // Two buttons in different places lead to the same studio, so each is tried, and its name is
    // streamed to tell which one failed.
    for (const char* name : { "settingsRestaurantOpenStudio", "settingsRestaurantStudioButton" }) {
        seen = false;
        whenModal<VisualIdentityStudioDialog>([](VisualIdentityStudioDialog*) {}, &seen);
        QTest::mouseClick(in<QPushButton>(QString::fromLatin1(name)), Qt::LeftButton);
        EXPECT_TRUE(seen) << name;
    }
    EXPECT_TRUE(dialog->isVisible());
}

// A card stretched to its row neighbour keeps its title and description together.
void expectCardTextsTogether(QWidget* tab)
{
    // The positions below mean something only once pending layout work is done.
    TestSupport::settleLayouts();
    int cards = 0;
    for (SettingsChoiceCard* card : tab->findChildren<SettingsChoiceCard*>()) {
        if (!card->isVisible())
            continue;
        // Only wrapping labels are collected: the first is taken as the title and the second as
        // the description, so another wrapping label placed before them in a card would upset the
        // measurement.
        QList<QLabel*> texts;
        for (QLabel* l : card->findChildren<QLabel*>())
            if (l->wordWrap())
                texts << l;
        ASSERT_GE(texts.size(), 2) << card->objectName().toStdString();
        // The label itself may be stretched, so the end of its text is worked out from
        // heightForWidth. A title at 10 with 20 of text ends at 30; if its label is stretched to
        // 60 and the description starts at 70, the gap is 40 and the check fails.
        const int titleTextBottom = texts[0]->geometry().top() + texts[0]->heightForWidth(texts[0]->width());
        EXPECT_LE(texts[1]->geometry().top() - titleTextBottom, 4) << card->objectName().toStdString();
        ++cards;
    }
    // Without a minimum count, a tab with no visible cards would pass, as the loop would have
    // checked nothing.
    EXPECT_GE(cards, 8);
}

// The whole tab, in parts a screen high, for a person to look at.
void picturesOfTab(QWidget* tab, const QString& name)
{
    QDir().mkpath(TestSupport::outputDir());
    TestSupport::settleLayouts();
    // The last part takes what is left: a tab 2500 high gives parts of 1100, 1100 and 300,
    // numbered from 1.
    const int part = 1100;
    for (int top = 0, i = 1; top < tab->height(); top += part, ++i)
        tab->grab(QRect(0, top, tab->width(), std::min(part, tab->height() - top)))
            .save(QDir(TestSupport::outputDir()).filePath(QStringLiteral("%1_part%2.png").arg(name).arg(i)));
}

// Pictures the tab in a wide window, a narrow one and a right-to-left one. Only the wide one is
// measured for card texts; the rest is for the eye.
TEST_F(SettingsRestaurantTabTest, PicturesWideNarrowAndRightToLeft)
{
    // These values open the optional sections, such as the network and billiard ones, so that the
    // pictures include them.
    save([](SettingsUpdate& u) {
        u.deviceRole = DeviceRole::secondaryPos;
        u.waiterPayEnabled = true;
        u.billiardAddonEnabled = true;
        u.posOperatingMode = PosOperatingMode::restaurant;
    });
    openRestaurant();
    openCard(QStringLiteral("bar"));
    choose(QStringLiteral("settingsStationType_bar"), QStringLiteral("network"));
    picture(dialog, QStringLiteral("settings_restaurant_wide"));
    picturesOfTab(dialog->tabContent(), QStringLiteral("settings_restaurant_wide_tab"));
    expectCardTextsTogether(dialog->tabContent());
    // The old window goes before the next one opens. The bar's network printer was never saved, so
    // the next window starts from the stored values again.
    delete dialog;

    openRestaurant(QSize(600, 800));
    picture(dialog, QStringLiteral("settings_restaurant_narrow"));
    picturesOfTab(dialog->tabContent(), QStringLiteral("settings_restaurant_narrow_tab"));
    delete dialog;

    // The language is changed before the window opens, so it is built right to left from the
    // start. The assertion ends the test if the direction did not follow, as the pictures would
    // then show the wrong layout.
    KavriLocaleController::instance().setLocaleCode(QStringLiteral("ar"));
    ASSERT_EQ(QApplication::layoutDirection(), Qt::RightToLeft);
    openRestaurant();
    picture(dialog, QStringLiteral("settings_restaurant_rtl"));
    picturesOfTab(dialog->tabContent(), QStringLiteral("settings_restaurant_rtl_tab"));
}
