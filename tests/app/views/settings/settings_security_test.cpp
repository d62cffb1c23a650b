/*
 * Checks the security rules of the settings window, from the reading of the discount threshold to
 * their effect on the cashiers' rights. Rule switches, threshold and supervisor PIN are edited as
 * drafts, and one save stores them together or refuses them together. A saved change of a cashier
 * rule rewrites the rights of existing cashiers, while a save that leaves those rules alone does
 * not touch them.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QSlider>

#include "settings_window_fixture.h"
#include "core/database/people_store.h"
#include "views/settings/settings_security_rules.h"
#include "views/settings/settings_users_editor.h"

class SettingsSecurityTest : public SettingsWindowTest {
protected:
    // Stays 0 until openSecurity() has added the cashier.
    qint64 saraId = 0;

    // Amina (administrator) logged in, Sara a cashier; the security sub-tab open.
    void openSecurity()
    {
        login(QStringLiteral("admin"), QStringLiteral("4826"));
        saraId = people.addUser(QStringLiteral("Sara"), QStringLiteral("cashier"), QStringLiteral("2580"));
        // A fatal failure inside open() only leaves that function; the macro makes this helper
        // stop as well instead of clicking in a window that did not open.
        ASSERT_NO_FATAL_FAILURE(open(QuillonSettingsDialog::kUsersTab));
        QTest::mouseClick(in<QPushButton>(QStringLiteral("settingsSecuritySubTab")), Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([this] { return dialog->findChild<QWidget*>(QStringLiteral("settingsSecurityTab")) != nullptr; }, 5000));
        settle();
    }
};

TEST(SettingsSecurityRulesTest, ThresholdTextIsReadClampedAndWrittenBack)
{
    using namespace SettingsSecurityRules;
    // A comma counts as the decimal point, blanks are trimmed and 150 is cut to 100. Text that is
    // no number, or empty, gives nullopt and not 0, which would be a valid threshold.
    EXPECT_EQ(readThreshold(QStringLiteral("7,5")), 7.5);
    EXPECT_EQ(readThreshold(QStringLiteral(" 150 ")), 100.0);
    EXPECT_EQ(readThreshold(QStringLiteral("1.2.3")), std::nullopt);
    EXPECT_EQ(readThreshold(QString()), std::nullopt);
    EXPECT_EQ(formatThresholdPercent(15.0), QStringLiteral("15"));
    EXPECT_EQ(formatThresholdPercent(12.5), QStringLiteral("12.5"));
    // One decimal at most, with the half rounded up: 0.25 gives 0.3. A whole number is written
    // without decimals.
    EXPECT_EQ(formatThresholdPercent(0.25), QStringLiteral("0.3"));
    // Snaps to steps of 0.5: 8.26 is nearer to 8.5 than to 8. Values below 0 become 0.
    EXPECT_EQ(snapThreshold(8.26), 8.5);
    EXPECT_EQ(snapThreshold(-3), 0.0);
}

TEST_F(SettingsSecurityTest, RulesAreDraftsUntilSavedAndThenResetTheCashiersRights)
{
    openSecurity();
    EXPECT_EQ(dialog->userSubTab(), 1);
    picture(dialog, QStringLiteral("settings_security_wide"));
    picture(dialog->tabContent(), QStringLiteral("settings_security_whole_tab"));

    // A right granted by hand to one cashier is reset by the rules' change.
    PosUser sara = people.stored(saraId);
    // Written past the window, straight to the database; reloadUsers() then brings the login
    // service up to date with it.
    sara.permissions.refundOrder = true;
    db().people().updateUser(sara);
    people.auth->reloadUsers();

    tap(QStringLiteral("settingsRuleVoidOrder"));
    tap(QStringLiteral("settingsRuleVoidItem"));
    type(QStringLiteral("settings_discount_threshold_field"), QStringLiteral("7,5"));
    EXPECT_EQ(dialog->draft().managerDiscountThreshold, 7.5);
    EXPECT_EQ(labelText(dialog, QStringLiteral("settingsThresholdValue")), QStringLiteral("7.5%"));
    type(QStringLiteral("settings_discount_threshold_field"), QStringLiteral("150"));
    EXPECT_EQ(dialog->draft().managerDiscountThreshold, 100.0);
    // The slider counts half percents, so position 17 stands for 8.5.
    in<QSlider>(QStringLiteral("settingsThresholdSlider"))->setValue(17);
    EXPECT_EQ(in<QLineEdit>(QStringLiteral("settings_discount_threshold_field"))->text(), QStringLiteral("8.5"));
    // The box hides with its rule; the value is kept.
    tap(QStringLiteral("settingsRuleDiscount"));
    EXPECT_FALSE(in(QStringLiteral("settingsThresholdBox"))->isVisible());
    EXPECT_TRUE(settings->managerPinRequiredOnVoidOrder()) << "nothing is stored before the save";

    // A trivial supervisor PIN stops the whole save.
    type(QStringLiteral("settings_supervisor_pin_field"), QStringLiteral("1111"));
    QTest::mouseClick(in<QPushButton>(QStringLiteral("settingsSave")), Qt::LeftButton);
    settle();
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(CartViews::currentNoticeText(dialog),
              QStringLiteral("Code PIN Superviseur faible ou invalide : saisissez 4 à 8 chiffres non triviaux (évitez 1234, 0000, 1111) ou laissez vide pour désactiver."));
    // The rule changes were valid, yet they are not stored either: the refused PIN holds back the
    // save as a whole.
    EXPECT_TRUE(settings->managerPinRequiredOnVoidOrder());
    EXPECT_FALSE(settings->hasSupervisorPin());

    type(QStringLiteral("settings_supervisor_pin_field"), QStringLiteral("4739"));
    QTest::mouseClick(in<QPushButton>(QStringLiteral("settingsSave")), Qt::LeftButton);
    ASSERT_TRUE(dialog->isSaved());
    EXPECT_FALSE(settings->managerPinRequiredOnVoidOrder());
    EXPECT_FALSE(settings->managerPinRequiredOnVoidItem());
    EXPECT_FALSE(settings->managerPinRequiredOnDiscount());
    // The threshold is stored even though its rule is now off, so it is still there when the rule
    // is switched on again.
    EXPECT_EQ(settings->managerDiscountThreshold(), 8.5);
    EXPECT_TRUE(settings->hasSupervisorPin());
    EXPECT_TRUE(settings->verifySupervisorPin(QStringLiteral("4739")));
    EXPECT_FALSE(store.getAll().value(QStringLiteral("pos_manager_pin_void")).toBool()) << "both void rules are off";
    for (const QVariant& v : store.getAll())
        EXPECT_NE(v.toString(), QStringLiteral("4739")) << "the supervisor PIN is never stored in clear";
    const PosUser after = people.stored(saraId);
    // With both void rules off, cashiers may void without a manager. The refund right granted by
    // hand is gone, because the rights are derived anew from the rules and not merged with the old
    // ones.
    EXPECT_TRUE(after.permissions.voidOrder);
    EXPECT_TRUE(after.permissions.voidItem);
    EXPECT_FALSE(after.permissions.refundOrder);
    EXPECT_FALSE(after.permissions.changePrice);
}

TEST_F(SettingsSecurityTest, TheCashierTemplateFollowsTheRulesBeingEdited)
{
    openSecurity();
    tap(QStringLiteral("settingsRuleVoidOrder"));
    QTest::mouseClick(in<QPushButton>(QStringLiteral("settingsUsersSubTab")), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([this] { return dialog->findChild<QWidget*>(QStringLiteral("settingsUsersPane")) != nullptr; }, 5000));
    settle();
    dialog->usersEditor().selectUserToEdit(people.stored(saraId));
    settle();
    QTest::mouseClick(in<QPushButton>(QStringLiteral("settingsUserTemplate_cashier")), Qt::LeftButton);
    settle();
    // The template reads the draft: the void order rule was switched off but not saved, and the
    // cashier already gets that right. The void item rule is still on, so that right is withheld.
    EXPECT_TRUE(dialog->usersEditor().permission(QStringLiteral("voidOrder")));
    EXPECT_FALSE(dialog->usersEditor().permission(QStringLiteral("voidItem")));

    // Saving without touching a cashier rule leaves the cashiers as they are.
    delete dialog;
    PosUser sara = people.stored(saraId);
    sara.permissions.refundOrder = true;
    db().people().updateUser(sara);
    people.auth->reloadUsers();
    // Built directly, since openSecurity() would log in again and add a second cashier. The
    // unsaved rule change went away with the first window.
    dialog = new QuillonSettingsDialog(QuillonSettingsDialog::kUsersTab, window.get());
    dialog->show();
    settle();
    // This setting has no part in the cashiers' rights, so the refund right granted above must
    // outlive the save.
    dialog->draft().lockAfterSale = true;
    QTest::mouseClick(in<QPushButton>(QStringLiteral("settingsSave")), Qt::LeftButton);
    ASSERT_TRUE(dialog->isSaved());
    EXPECT_TRUE(settings->lockAfterSale());
    EXPECT_TRUE(people.stored(saraId).permissions.refundOrder);
}
