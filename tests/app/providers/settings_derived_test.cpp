/*
 * Checks what the settings provider works out from its stored values, such as call numbers, PIN
 * checks, VAT rates, account and warehouse choices and receipt footers. Each test takes a freshly
 * loaded provider from the fixture, changes it through a save or a setter, then compares its
 * getters with the preference store. A second load over the same store plays the part of a
 * restart. Tests that hand over a list run settle() before they look at the store, so that queued
 * work is done. The last test makes file writes fail and expects the old value to stay.
 */
#include "settings_fixture.h"

#include <sys/resource.h>

#include <csignal>

#include <QCoreApplication>

#include "app/models/pos_user.h"

namespace {

// While it lives, no file of the process may grow beyond a few bytes: a full disk, which stops
// root's writes as well (tests may run as root, where permissions would not).
struct FullDisk {
    // Limits found on entry; the destructor puts them back so that later tests can write files
    // again.
    struct rlimit saved {};
    void (*savedHandler)(int) = nullptr;

    // The limit holds for the whole process, test output to a file included, so an instance should
    // live only around the call under test.
    FullDisk()
    {
        getrlimit(RLIMIT_FSIZE, &saved);
        // Writing past the limit raises SIGXFSZ, whose default action ends the process. With the
        // signal ignored the write returns an error instead, which is the failure the code under
        // test has to report.
        savedHandler = std::signal(SIGXFSZ, SIG_IGN);
        // Starting from the saved limits leaves the hard limit as it was. An unprivileged process
        // can raise its soft limit again only up to the hard one, so lowering both would make the
        // change permanent.
        struct rlimit tiny = saved;
        tiny.rlim_cur = 8;
        setrlimit(RLIMIT_FSIZE, &tiny);
    }
    // A copy would restore the limits and the handler a second time, at the end of its own life.
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;
    ~FullDisk()
    {
        // The limit goes up before the handler comes back: in the other order, a write between the
        // two calls could still end the process.
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, savedHandler);
    }
};

// Runs five passes of the event loop, so that queued work which queues more in its turn also gets
// its chance. Without pending events processEvents() returns at once, so this adds no fixed wait.
void settle()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

DolibarrWarehouse warehouse(qint64 id, const QString& label)
{
    DolibarrWarehouse w;
    w.id = id;
    w.label = label;
    return w;
}

// Goes through fromMap, so the account is built from named fields rather than by setting members.
DolibarrBankAccount account(qint64 id, const QString& ref, const QString& label)
{
    return DolibarrBankAccount::fromMap({{QStringLiteral("id"), id}, {QStringLiteral("ref"), ref}, {QStringLiteral("label"), label}});
}

TEST_F(SettingsFixture, CallNumbersNeverRepeatAcrossARestart)
{
    auto settings = loaded();
    EXPECT_EQ(settings->nextDailyCallNumber(), std::optional<qint64>(1));
    EXPECT_EQ(settings->nextDailyCallNumber(), std::optional<qint64>(2));
    // The new provider is built and loaded before the assignment destroys the old one. It has no
    // count of its own to go by, so the 3 that follows must come from the store.
    settings = loaded();
    EXPECT_EQ(settings->nextDailyCallNumber(), std::optional<qint64>(3));
    EXPECT_EQ(store.getInt(QStringLiteral("pos_daily_call_counter")), std::optional<qint64>(3));

    // Another process of the same user (a new registry over the same file) counts on.
    PlatformChannels channels;
    channels.registerAppDefaults();
    PreferenceStore other(channels);
    EXPECT_EQ(other.getInt(QStringLiteral("pos_daily_call_counter")), std::optional<qint64>(3));

    // A counter written as text or a real by another tool still counts on from its value.
    store.setString(QStringLiteral("pos_daily_call_counter"), QStringLiteral("41"));
    // The provider is not reloaded here: it handed out 3 last, yet gives 42 after the text "41".
    // The counter is therefore read from the store at each call, not kept in memory.
    EXPECT_EQ(settings->nextDailyCallNumber(), std::optional<qint64>(42));
    store.setDouble(QStringLiteral("pos_daily_call_counter"), 50.0);
    EXPECT_EQ(settings->nextDailyCallNumber(), std::optional<qint64>(51));

    // The reset must clear both counters: the order sequence goes from 9 to a stored 0, and the
    // call number, last at 51, starts again at 1.
    store.setInt(QStringLiteral("pos_order_seq_counter"), 9);
    ASSERT_TRUE(settings->resetDailyOrderCounter().success);
    EXPECT_EQ(store.getInt(QStringLiteral("pos_order_seq_counter")), std::optional<qint64>(0));
    EXPECT_EQ(settings->nextDailyCallNumber(), std::optional<qint64>(1));
}

// Numbers are padded with zeros to at least three digits and are not cut when longer: 7 gives
// #007, while 1234 keeps its four digits.
TEST_F(SettingsFixture, CallNumberFormat)
{
    EXPECT_EQ(SettingsProvider::formatDailyCallNumber(0), u"#000");
    EXPECT_EQ(SettingsProvider::formatDailyCallNumber(7), u"#007");
    EXPECT_EQ(SettingsProvider::formatDailyCallNumber(123), u"#123");
    EXPECT_EQ(SettingsProvider::formatDailyCallNumber(1234), u"#1234");
}

TEST_F(SettingsFixture, SupervisorPinVerification)
{
    auto settings = loaded();
    SettingsUpdate update;
    update.supervisorPin = QStringLiteral("4826");
    save(*settings, update);
    EXPECT_TRUE(settings->hasSupervisorPin());
    // Spaces around the entered PIN are dropped before the comparison, so " 4826 " matches 4826.
    EXPECT_TRUE(settings->verifySupervisorPin(QStringLiteral(" 4826 ")));
    EXPECT_FALSE(settings->verifySupervisorPin(QStringLiteral("4827")));
    EXPECT_FALSE(settings->verifySupervisorPin(QString()));

    // A refused PIN never verifies, even when a hash of it is stored.
    const QString salt = PosUser::generateSalt();
    // The stored form is salt, colon, hash. The four values are a correct hash of the refused PIN
    // 1234, an empty salt, an empty hash and a text without a colon; none of them may let a PIN
    // through.
    for (const QString& stored : {salt + u':' + PosUser::hashPin(QStringLiteral("1234"), salt), QStringLiteral(":abc"),
                                  QStringLiteral("abc:"), QStringLiteral("sans-deux-points")}) {
        store.setString(QStringLiteral("pos_supervisor_pin_hash"), stored);
        // The hash was written behind the provider's back, so a new one is loaded to start from
        // it.
        settings = loaded();
        EXPECT_FALSE(settings->verifySupervisorPin(QStringLiteral("1234"))) << stored.toStdString();
        // 4826 was valid until its hash was overwritten above, so it must fail now as well.
        EXPECT_FALSE(settings->verifySupervisorPin(QStringLiteral("4826"))) << stored.toStdString();
    }
    // Covers equal texts, a difference in the last character, and a longer text that begins with
    // the shorter one; a comparison that stopped at the shorter length would accept the last pair.
    EXPECT_TRUE(SettingsProvider::_constantTimeEquals(QStringLiteral("abc"), QStringLiteral("abc")));
    EXPECT_FALSE(SettingsProvider::_constantTimeEquals(QStringLiteral("abc"), QStringLiteral("abd")));
    EXPECT_FALSE(SettingsProvider::_constantTimeEquals(QStringLiteral("abc"), QStringLiteral("abcd")));
}

TEST_F(SettingsFixture, WalkInCustomerAndVat)
{
    auto settings = loaded();
    // Makes 12 the default client, which the cases below with id 12 depend on.
    ASSERT_TRUE(settings->setDolibarrDefaultClientId(12).success);
    struct Case {
        std::optional<qint64> id;
        QString name;
        bool passager;
    };
    // A walk-in name decides whatever the id: 99 with " Client Anonyme " counts. With a blank name
    // the id decides: none, 0 or the default client 12 count, 13 does not. A real name beats the
    // default id, so 12 with "Karim" is an ordinary customer.
    for (const Case& c : {Case{99, QStringLiteral(" Client Anonyme "), true}, Case{std::nullopt, QStringLiteral("Passager 3"), true},
                          Case{0, QStringLiteral("Vente comptoir"), true}, Case{12, QStringLiteral("Karim"), false},
                          Case{0, QString(), true}, Case{std::nullopt, QStringLiteral("  "), true}, Case{12, QString(), true},
                          Case{13, QString(), false}})
        EXPECT_EQ(settings->isCustomerPassager(c.id, c.name), c.passager) << c.name.toStdString() << " " << c.id.value_or(-1);

    // Three different channel rates, none equal to the 20 passed as the ordinary rate, show which
    // one was picked.
    SettingsUpdate vat;
    vat.posOperatingMode = PosOperatingMode::restaurant;
    vat.useServiceChannelVat = true;
    vat.dineInVatRate = 10;
    vat.takeawayVatRate = 14;
    vat.deliveryVatRate = 7;
    save(*settings, vat);
    // The channel name is trimmed and its French form is understood. The arguments after it are
    // the ordinary rate, 20, and the customer id, 13.
    EXPECT_EQ(settings->vatRateForServiceChannel(QStringLiteral(" Livraison "), 20, 13), 7.0);
    EXPECT_EQ(settings->vatRateForServiceChannel(QStringLiteral("emporter"), 20, 13), 14.0);
    EXPECT_EQ(settings->vatRateForServiceChannel(QStringLiteral("dineIn"), 20, 13), 10.0);
    // A channel that is not recognised falls back to the dine-in rate, 10, not to the ordinary 20.
    EXPECT_EQ(settings->vatRateForServiceChannel(QStringLiteral("autre"), 20, 13), 10.0);

    // Only one field is given; the restaurant mode and channel rates saved before stay in force,
    // as the 7.0 for customer 13 shows.
    SettingsUpdate walkIn;
    walkIn.removeVatForPassager = true;
    save(*settings, walkIn);
    // Customer 0 counts as a walk-in, so the removal takes precedence over the delivery rate of 7.
    EXPECT_EQ(settings->vatRateForServiceChannel(QStringLiteral("delivery"), 20, 0), 0.0);
    EXPECT_EQ(settings->vatRateForServiceChannel(QStringLiteral("delivery"), 20, 13), 7.0);

    SettingsUpdate retail;
    // In retail mode the channel rates no longer apply, although useServiceChannelVat is still on:
    // the delivery sale gets the 20 passed in.
    retail.posOperatingMode = PosOperatingMode::retail;
    retail.useFloorPlans = false;
    save(*settings, retail);
    EXPECT_EQ(settings->vatRateForServiceChannel(QStringLiteral("delivery"), 20, 13), 20.0);
    SettingsUpdate off;
    // Disabling VAT overrides everything else: even the identified customer 13 pays 0 instead of
    // 20.
    off.isVatDisabled = true;
    save(*settings, off);
    EXPECT_TRUE(settings->isVatDisabledForCustomer(13));
    EXPECT_EQ(settings->vatRateForServiceChannel(QStringLiteral("delivery"), 20, 13), 0.0);
}

TEST_F(SettingsFixture, CurrencySymbolsAndLists)
{
    auto settings = loaded();
    struct Case {
        QString currency, symbol, ascii;
    };
    // Known currencies are matched without regard to case or outer spaces, by code or by symbol. A
    // blank one becomes DH, and an unknown one is shown as typed after trimming, so " mad " gives
    // "mad" for both forms.
    for (const Case& c : {Case{QStringLiteral("eur"), QStringLiteral("€"), QStringLiteral("EUR")},
                          Case{QStringLiteral(" € "), QStringLiteral("€"), QStringLiteral("EUR")},
                          Case{QStringLiteral("usd"), QStringLiteral("$"), QStringLiteral("USD")},
                          Case{QStringLiteral("  "), QStringLiteral("DH"), QStringLiteral("DH")},
                          Case{QStringLiteral(" mad "), QStringLiteral("mad"), QStringLiteral("mad")}}) {
        SettingsUpdate update;
        update.currency = c.currency;
        save(*settings, update);
        EXPECT_EQ(settings->currencySymbol(), c.symbol) << c.currency.toStdString();
        EXPECT_EQ(settings->asciiCurrencySymbol(), c.ascii) << c.currency.toStdString();
    }
    SettingsUpdate lists;
    // Of these entries only "21" and "28" are kept: "2" is too short, "225" too long, and the
    // empty one is dropped. The order of the rest is unchanged.
    lists.scalePriceBarcodePrefixes = QStringLiteral("21, 2 ,225,,28");
    // Names are trimmed and blank ones dropped, so the four pieces give two drivers.
    lists.deliveryDriversCsv = QStringLiteral(" Ali , ,Sara,");
    save(*settings, lists);
    EXPECT_EQ(settings->scalePricePrefixList(), (QStringList{QStringLiteral("21"), QStringLiteral("28")}));
    EXPECT_EQ(settings->deliveryDriversList(), (QStringList{QStringLiteral("Ali"), QStringLiteral("Sara")}));
}

TEST_F(SettingsFixture, WarehouseChoiceAndCachedList)
{
    auto settings = loaded();
    // Id 0 is accepted but does not stay 0: the default warehouse 1 is used and stored in its
    // place.
    ASSERT_TRUE(settings->setWarehouse(0, QStringLiteral("  Aucun ")).success);
    EXPECT_EQ(settings->warehouseId(), 1);
    EXPECT_EQ(store.getInt(QStringLiteral("pos_default_warehouse_id")), std::optional<qint64>(1));
    ASSERT_TRUE(settings->setWarehouse(4, QStringLiteral(" Nord ")).success);
    EXPECT_EQ(settings->warehouseId(), 4);
    EXPECT_EQ(settings->selectedWarehouseName(), u"Nord");

    // A held id missing from the list gives way to the first warehouse, unless preserved.
    settings->setAvailableWarehouses({warehouse(7, QStringLiteral("Sud")), warehouse(4, QStringLiteral("Nord B"))});
    // Warehouse 4 is in the list, so it stays selected although 7 comes first, and its name is
    // refreshed from "Nord" to "Nord B".
    EXPECT_EQ(settings->selectedWarehouseName(), u"Nord B");
    // With true as second argument the held id 4 survives a list that lacks it; the same list
    // without the flag then moves the choice to 7.
    settings->setAvailableWarehouses({warehouse(7, QStringLiteral("Sud"))}, true);
    EXPECT_EQ(settings->dolibarrWarehouseId(), 4);
    settings->setAvailableWarehouses({warehouse(7, QStringLiteral("Sud"))});
    EXPECT_EQ(settings->dolibarrWarehouseId(), 7);
    EXPECT_EQ(settings->selectedWarehouseName(), u"Sud");
    settle();
    EXPECT_EQ(store.getInt(QStringLiteral("pos_dolibarr_warehouse_id")), std::optional<qint64>(7));
    // The tenant in force is recorded beside the cached list.
    EXPECT_EQ(store.getString(QStringLiteral("pos_cached_tenant_slug")), std::optional<QString>(settings->activeTenantSlug()));

    // The next start reads the cached list back.
    auto restarted = loaded();
    ASSERT_EQ(restarted->availableWarehouses().size(), 1u);
    EXPECT_EQ(restarted->availableWarehouses().front().label, u"Sud");

    // An empty list with the flag set drops the cached list but keeps the chosen id 7 and its key.
    // The same call without the flag also resets the id to 0 and removes the key.
    settings->setAvailableWarehouses({}, true);
    settle();
    EXPECT_EQ(settings->dolibarrWarehouseId(), 7);
    EXPECT_FALSE(store.contains(QStringLiteral("pos_cached_warehouses")));
    EXPECT_TRUE(store.contains(QStringLiteral("pos_dolibarr_warehouse_id")));
    settings->setAvailableWarehouses({});
    settle();
    EXPECT_EQ(settings->dolibarrWarehouseId(), 0);
    EXPECT_FALSE(store.contains(QStringLiteral("pos_dolibarr_warehouse_id")));
}

TEST_F(SettingsFixture, BankAccountChoice)
{
    auto settings = loaded();
    // The cash account is listed second on purpose: taking the first entry for cash would give 1,
    // while the account named "Caisse" gives 2 and leaves the bank to card payments.
    settings->setAvailableBankAccounts({account(1, QStringLiteral("BQ1"), QStringLiteral("Banque Populaire")),
                                        account(2, QStringLiteral("CAISSE"), QStringLiteral("Caisse magasin"))});
    EXPECT_EQ(settings->dolibarrCashAccountId(), 2);
    EXPECT_EQ(settings->dolibarrCardAccountId(), 1);
    EXPECT_EQ(settings->selectedCashAccountName(), u"Caisse magasin");
    settle();
    EXPECT_EQ(store.getInt(QStringLiteral("pos_dolibarr_cash_account_id")), std::optional<qint64>(2));

    // Neither held id is in the new list, and its single account has to serve for both cash and
    // card.
    settings->setAvailableBankAccounts({account(5, QStringLiteral("BQ5"), QStringLiteral("Banque"))});
    EXPECT_EQ(settings->dolibarrCashAccountId(), 5);
    EXPECT_EQ(settings->dolibarrCardAccountId(), 5);
    // An empty list resets the choice to 0 and removes its key rather than storing a zero.
    settings->setAvailableBankAccounts({});
    settle();
    EXPECT_EQ(settings->dolibarrCashAccountId(), 0);
    EXPECT_FALSE(store.contains(QStringLiteral("pos_dolibarr_cash_account_id")));
    EXPECT_FALSE(store.contains(QStringLiteral("pos_cached_bank_accounts")));
}

TEST_F(SettingsFixture, DefaultClientIdAndDirectPush)
{
    auto settings = loaded();
    QSignalSpy spy(settings.get(), &SettingsProvider::changed);
    // A negative id is accepted, but nothing changes from the initial 0, so no signal goes out.
    ASSERT_TRUE(settings->setDolibarrDefaultClientId(-5).success);
    EXPECT_EQ(spy.count(), 0);
    ASSERT_TRUE(settings->setDolibarrDefaultClientId(8).success);
    EXPECT_EQ(store.getInt(QStringLiteral("pos_dolibarr_default_client_id")), std::optional<qint64>(8));
    // Zero means no default client, so the key is removed. Together with the change to 8 this
    // makes the two signals counted below.
    ASSERT_TRUE(settings->setDolibarrDefaultClientId(0).success);
    EXPECT_FALSE(store.contains(QStringLiteral("pos_dolibarr_default_client_id")));
    EXPECT_EQ(spy.count(), 2);

    EXPECT_TRUE(settings->shouldPushSalesDirectlyToDolibarr());
    // A secondary till leaves the pushing to the master while multiLaneSyncViaMaster is on, its
    // default; once that is off, the till pushes its sales itself again.
    ASSERT_TRUE(settings->setDeviceRole(DeviceRole::secondaryPos).success);
    EXPECT_FALSE(settings->shouldPushSalesDirectlyToDolibarr());
    SettingsUpdate direct;
    direct.multiLaneSyncViaMaster = false;
    save(*settings, direct);
    EXPECT_TRUE(settings->shouldPushSalesDirectlyToDolibarr());
}

TEST_F(SettingsFixture, FooterPoliciesAndSmallSetters)
{
    auto settings = loaded();
    EXPECT_EQ(settings->effectiveReceiptFooter(), u"Garantie SAV sur présentation de ce ticket.");
    // The footer has not been customised yet, so the text follows the operating mode. The footer
    // saved next takes its place, trimmed, although the mode is still fastFood.
    ASSERT_TRUE(settings->setOperatingMode(PosOperatingMode::fastFood).success);
    EXPECT_EQ(settings->effectiveReceiptFooter(), u"Merci pour votre visite !");
    SettingsUpdate footer;
    footer.receiptFooter = QStringLiteral("  À bientôt  ");
    save(*settings, footer);
    EXPECT_EQ(settings->effectiveReceiptFooter(), u"À bientôt");

    SettingsUpdate waiter;
    waiter.waiterPayEnabled = true;
    waiter.enableTips = true;
    waiter.waiterTableAccessMode = WaiterTableAccessMode::hideOthers;
    waiter.hideOtherWaitersAmounts = false;
    save(*settings, waiter);
    const WaiterPayConfig pay = settings->waiterPayConfig();
    EXPECT_TRUE(pay.waiterPayEnabled);
    EXPECT_TRUE(pay.waiterPayEnableTips);
    // This field was not given in the update and shows its default.
    EXPECT_FALSE(pay.waiterPayAllowAllWaiters);
    const TableAccessConfig access = settings->tableAccessConfig();
    EXPECT_EQ(access.mode, WaiterTableAccessMode::hideOthers);
    EXPECT_FALSE(access.hideOtherWaitersAmounts);

    // Created after the saves above, so it counts only the setters that follow.
    QSignalSpy spy(settings.get(), &SettingsProvider::changed);
    ASSERT_TRUE(settings->setAppLocale(QStringLiteral(" AR ")).success);
    EXPECT_EQ(store.getString(QStringLiteral("pos_app_locale")), std::optional<QString>(QStringLiteral("ar")));
    ASSERT_TRUE(settings->setDarkMode(true).success); // unchanged: nothing happens
    ASSERT_TRUE(settings->setDarkMode(false).success);
    // The provider passed the new mode to the fixture's callback; darkFlag would still be empty if
    // only the store had been updated.
    EXPECT_EQ(darkFlag, std::optional<bool>(false));
    ASSERT_TRUE(settings->recordLastBackupAt(QDateTime(QDate(2026, 3, 1), QTime(8, 30)).toLocalTime()).success);
    // The time is stored in ISO form with milliseconds and no zone suffix.
    EXPECT_EQ(store.getString(QStringLiteral("pos_last_backup_at")), std::optional<QString>(QStringLiteral("2026-03-01T08:30:00.000")));
    ASSERT_TRUE(settings->setAdminRecoveryCodeHash(QStringLiteral("abc")).success);
    EXPECT_EQ(settings->adminRecoveryCodeHash(), u"abc");
    // Four changes were made: locale, dark mode off, backup time and recovery code. Setting dark
    // mode to its current value adds none.
    EXPECT_EQ(spy.count(), 4);
}

TEST_F(SettingsFixture, ARecoveryCodeThatCannotBeStoredLeavesThePreviousOneInForce)
{
    auto settings = loaded();
    ASSERT_TRUE(settings->setAdminRecoveryCodeHash(QStringLiteral("ancien")).success);
    // Starts after the first code is stored, so it sees only the failed attempt.
    QSignalSpy spy(settings.get(), &SettingsProvider::changed);
    SettingsResult result;
    {
        // The inner block lifts the limit before the expectations and the second load, which may
        // need to write files themselves.
        const FullDisk full;
        result = settings->setAdminRecoveryCodeHash(QStringLiteral("nouveau"));
    }
    EXPECT_FALSE(result.success);
    EXPECT_EQ(result.message, QStringLiteral("Le réglage « pos_admin_recovery_code_hash » n'a pas pu être enregistré."));
    // Listeners must not be told of a change that did not take place.
    EXPECT_EQ(spy.count(), 0);
    // The same code works now and after a restart.
    EXPECT_EQ(settings->adminRecoveryCodeHash(), u"ancien");
    EXPECT_EQ(loaded()->adminRecoveryCodeHash(), u"ancien");
}

} // namespace
