/*
 * Tests the settings window as a whole: who may open it, what each way of leaving it does, and how
 * it lays itself out. Field edits wait in a draft until the save, but the skin, language, business
 * presets and the update switch act at once. Cancel and Escape put the skin back, cancel the
 * language too, while presets stay. Permission dialogs block in their own event loop, so a timer
 * answers them with prepared PINs. Most cases run over a stored configuration and compare the
 * store before and after.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTimer>
#include <QToolButton>

#include "settings_window_fixture.h"
#include "../screen_gaps/keyboard_tap.h"
#include "core/services/update_service.h"
#include "providers/keyboard_provider.h"
#include "views/settings/settings_about_tab.h"
#include "views/settings/settings_choice_card.h"
#include "views/settings/settings_dialog.h"
#include "views/settings/settings_rail.h"

namespace {

// Answers each supervisor PIN dialog that comes up (from inside its own event loop) with the
// next PIN, an empty one refusing; counts the dialogs and keeps their titles.
struct PinAnswers {
    // Used from the front, one for each dialog. Once the list is empty, further dialogs are
    // refused, so an unexpected one cannot hang the test.
    QStringList pins;
    QStringList titles;
    // A member, so the polling ends with this object and the callback never runs on a destroyed
    // one.
    QTimer timer;

    explicit PinAnswers(QStringList answers)
        : pins(std::move(answers))
    {
        QObject::connect(&timer, &QTimer::timeout, [this] {
            // Any other modal window gives null here and is left alone.
            auto* gate = qobject_cast<SupervisorAuthDialog*>(QApplication::activeModalWidget());
            if (!gate || !gate->isVisible())
                return;
            // Noted before answering, because the answer may close the dialog.
            titles << gate->findChild<QLabel*>(QStringLiteral("titleLabel"))->text();
            const QString pin = pins.isEmpty() ? QString() : pins.takeFirst();
            if (pin.isEmpty())
                gate->reject();
            else
                QTest::keyClicks(gate, pin);
        });
        timer.start(5);
    }
};

} // namespace

class SettingsDialogTest : public SettingsWindowTest { };

TEST_F(SettingsDialogTest, AnAdministratorEditsTheGeneralTabAndTheSaveWritesOnlyWhatChanged)
{
    login(QStringLiteral("admin"), QStringLiteral("4826"));
    // A known starting point. Phone and ICE are stored as empty values because the comparison
    // further down walks the keys that existed before; a key first created by the save would not
    // show up as changed.
    save([](SettingsUpdate& u) {
        u.defaultVatRate = 14.0;
        u.receiptFooter = QStringLiteral("Merci de votre visite");
        u.companyName = QStringLiteral("Boutique Atlas");
        // Stored as they are, so that the comparison below sees them change.
        u.companyPhone = QString();
        u.companyIce = QString();
        u.currency = QStringLiteral("DH");
        u.launchOnStartup = false;
    });
    // With no PIN prepared, a permission dialog would be refused and leave its title. An empty
    // title list thus proves that the administrator was not asked.
    PinAnswers answers({});
    open(QuillonSettingsDialog::kGeneralTab);
    EXPECT_TRUE(answers.titles.isEmpty());
    EXPECT_TRUE(dialog->canChangeSettings());
    EXPECT_EQ(in<QLineEdit>(QStringLiteral("settings_company_name_field"))->text(), QStringLiteral("Boutique Atlas"));
    picture(dialog, QStringLiteral("settings_general_wide"));
    picture(dialog->tabContent(), QStringLiteral("settings_general_wide_whole_tab"));

    const QVariantMap before = store.getAll();
    in<QLineEdit>(QStringLiteral("settings_company_phone_field"))->setText(QStringLiteral("  0522 00 11 22 "));
    // Ten digits where fifteen are required. The hint counts them as 10/15, but it is just a
    // warning: the save below stores the value all the same.
    in<QLineEdit>(QStringLiteral("settings_company_ice_field"))->setText(QStringLiteral("0012345678"));
    EXPECT_EQ(in<QLabel>(QStringLiteral("settingsIceHint"))->text(), QStringLiteral("ICE invalide : doit contenir exactement 15 chiffres (10/15)."));
    // Emitted by hand because Qt sends this signal for a user's choice, not when code sets the
    // index. Entry 1 is EUR.
    emit in<QComboBox>(QStringLiteral("settingsCurrencyBox"))->activated(1);
    tap(in(QStringLiteral("settingsStartupRow")));
    // Nothing is stored before "Enregistrer".
    EXPECT_EQ(settings->companyPhone(), QString());
    EXPECT_EQ(store.getAll(), before);

    QTest::mouseClick(in<QPushButton>(QStringLiteral("settingsSave")), Qt::LeftButton);
    // No wait is needed: the save is finished when the click returns.
    ASSERT_TRUE(dialog->isSaved());
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(notice(), QStringLiteral("Tous les paramètres ont été enregistrés avec succès !"));
    EXPECT_EQ(settings->companyPhone(), QStringLiteral("0522 00 11 22"));
    EXPECT_EQ(settings->companyIce(), QStringLiteral("0012345678"));
    EXPECT_EQ(settings->currency(), QStringLiteral("EUR"));
    EXPECT_TRUE(settings->launchOnStartup());

    // Of the keys stored before, only the ones edited changed; the settings of the other tabs stay.
    QStringList changed;
    const QVariantMap after = store.getAll();
    for (auto it = before.cbegin(); it != before.cend(); ++it)
        if (after.value(it.key()) != it.value())
            changed << it.key();
    changed.sort();
    // Sorted, as the expected list is in alphabetical order. The four keys match the four edits,
    // so a fifth would mean the save had rewritten a setting nobody touched.
    EXPECT_EQ(changed, QStringList({ "pos_company_ice", "pos_company_phone", "pos_currency", "pos_launch_on_startup" }));
    EXPECT_EQ(settings->defaultVatRate(), 14.0);
    EXPECT_EQ(settings->receiptFooter(), QStringLiteral("Merci de votre visite"));
    // The save may create keys that did not exist before, and these escape the loop above. They
    // must at least belong to a known family or be one of the three names listed.
    for (auto it = after.cbegin(); it != after.cend(); ++it) {
        if (!before.contains(it.key())) {
            EXPECT_TRUE(it.key().startsWith(u"pos_") || it.key().startsWith(u"printer_") || it.key() == u"dolibarr_url" || it.key() == u"business_mode" || it.key() == u"cash_drawer_enabled") << it.key().toStdString();
        }
    }
}

TEST_F(SettingsDialogTest, CancelPutsTheSkinAndLanguageBackAndStoresNoDraft)
{
    login(QStringLiteral("admin"), QStringLiteral("4826"));
    // The skin must start dark, otherwise the tap on the light one would change nothing and the
    // cancel would prove nothing.
    ASSERT_TRUE(settings->isDarkMode());
    open(QuillonSettingsDialog::kGeneralTab);
    in<QLineEdit>(QStringLiteral("settings_company_phone_field"))->setText(QStringLiteral("0600000000"));
    tap(in(QStringLiteral("settingsSkinLight")));
    // The skin and language are applied as soon as they are tapped, so that the operator sees
    // them. The cancel therefore has to undo them actively, not just drop the draft.
    EXPECT_FALSE(settings->isDarkMode());
    tap(in(QStringLiteral("settings_locale_ar_btn")));
    EXPECT_TRUE(KavriLocaleController::instance().isArabic());
    EXPECT_EQ(settings->appLocaleCode(), QStringLiteral("ar"));
    EXPECT_EQ(QApplication::layoutDirection(), Qt::RightToLeft);
    // The redrawn tab keeps the typed draft.
    EXPECT_EQ(in<QLineEdit>(QStringLiteral("settings_company_phone_field"))->text(), QStringLiteral("0600000000"));
    picture(dialog, QStringLiteral("settings_general_arabic_rtl_light"));
    picture(dialog->tabContent(), QStringLiteral("settings_general_arabic_rtl_light_whole_tab"));

    QTest::mouseClick(in<QPushButton>(QStringLiteral("settingsCancel")), Qt::LeftButton);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_TRUE(settings->isDarkMode());
    EXPECT_FALSE(KavriLocaleController::instance().isArabic());
    EXPECT_EQ(settings->appLocaleCode(), QStringLiteral("fr"));
    // The number typed before the redraw is gone with the draft; only the window ever held it.
    EXPECT_EQ(settings->companyPhone(), QString());
    EXPECT_EQ(QApplication::layoutDirection(), Qt::LeftToRight);
}

TEST_F(SettingsDialogTest, ArabicChosenThenSavedStaysArabic)
{
    login(QStringLiteral("admin"), QStringLiteral("4826"));
    open(QuillonSettingsDialog::kGeneralTab);
    tap(in(QStringLiteral("settings_locale_ar_btn")));
    QTest::mouseClick(in<QPushButton>(QStringLiteral("settingsSave")), Qt::LeftButton);
    ASSERT_TRUE(dialog->isSaved());
    // Destroying the window after a save must not run the same undo as a cancel, which would bring
    // French back.
    delete dialog;
    EXPECT_TRUE(KavriLocaleController::instance().isArabic());
    EXPECT_EQ(settings->appLocaleCode(), QStringLiteral("ar"));
}

TEST_F(SettingsDialogTest, WithoutThePermissionARefusalClosesTheWindowAndAGrantIsAskedOnce)
{
    login(QStringLiteral("cashier"), QStringLiteral("2580"));
    // Gives the PIN used further down an owner who has the permission the cashier lacks.
    people.addUser(QStringLiteral("Amina"), QStringLiteral("admin"), QStringLiteral("4826"));
    const QVariantMap before = store.getAll();
    {
        // The block ends this object, and its timer, before the second one is created. Otherwise
        // both would answer the next dialog, and the refusal could win.
        PinAnswers refuse({ QString() });
        open(QuillonSettingsDialog::kSalesTab);
        // The permission is asked after the window is shown, so the closing is awaited rather than
        // read at once.
        KAVRI_WAIT_TRUE(!dialog->isVisible(), 5000);
        EXPECT_EQ(refuse.titles, QStringList({ "CONFIGURATION DU POS" }));
        EXPECT_EQ(store.getAll(), before);
    }
    delete dialog;

    PinAnswers grant({ QStringLiteral("4826") });
    open(QuillonSettingsDialog::kAboutTab);
    KAVRI_WAIT_TRUE(dialog->canChangeSettings(), 5000);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(dialog->navigateToTab(QuillonSettingsDialog::kGeneralTab));
    EXPECT_TRUE(dialog->navigateToTab(QuillonSettingsDialog::kAboutTab));
    // Moving between two tabs under the same permission did not ask again: one grant lasts for the
    // window.
    EXPECT_EQ(grant.titles.size(), 1);
    // The users tab has its own permission; refused, the shown tab stays.
    EXPECT_FALSE(dialog->navigateToTab(QuillonSettingsDialog::kUsersTab));
    // The single PIN was used up by the first dialog, so this second one is refused.
    EXPECT_EQ(grant.titles.last(), QStringLiteral("GESTION DES UTILISATEURS"));
    EXPECT_EQ(dialog->selectedTab(), QuillonSettingsDialog::kAboutTab);
}

// A label too long for the rail, in the bold of the shown tab, ends in an ellipsis inside the
// rail instead of being cut inside a letter at its edge.
TEST_F(SettingsDialogTest, RailLabelsStayWithinTheRailWholeOrEndingInAnEllipsis)
{
    login(QStringLiteral("admin"), QStringLiteral("4826"));
    // The shown tab is drawn in bold and needs more room, so the check is repeated with different
    // entries selected.
    for (const int tab : {QuillonSettingsDialog::kGeneralTab, 7, 12}) {
        open(tab);
        SettingsRail* rail = dialog->rail();
        ASSERT_FALSE(rail->isCompact());
        for (const int index : {0, 1, 11, 2, 3, 4, 5, 6, 7, 8, 10, 12}) {
            QPushButton* entry = rail->entry(index);
            ASSERT_NE(entry, nullptr);
            // The tooltip carries the full label and serves as the reference for the shortened
            // one.
            const QString label = entry->toolTip();
            // A button doubles "&" to show it literally, so the pair is folded back before the
            // comparison and the width measurement.
            const QString shown = entry->text().replace(QStringLiteral("&&"), QStringLiteral("&"));
            // Either the label is whole, or removing the final ellipsis leaves a true beginning of
            // it. A label cut without an ellipsis fails both.
            EXPECT_TRUE(shown == label || (shown.endsWith(QChar(0x2026)) && label.startsWith(shown.chopped(1)))) << shown.toStdString();
            // The entry lies inside the rail, and its text inside the entry beside the icon.
            EXPECT_LE(entry->mapTo(rail, QPoint(entry->width(), 0)).x(), rail->width()) << index;
            // Text and icon together must leave at least 24 pixels of the entry free for margins
            // and spacing.
            EXPECT_LE(entry->fontMetrics().horizontalAdvance(shown) + entry->iconSize().width(), entry->width() - 24) << shown.toStdString();
        }
        if (tab == 7)
            picture(dialog, QStringLiteral("settings_rail_long_label_selected"));
        delete dialog;
    }

    // In Arabic each entry reads from the right: its icon and label sit against its right end.
    KavriLocaleController::instance().setLocaleCode(QStringLiteral("ar"));
    open(QuillonSettingsDialog::kGeneralTab);
    for (const int index : {0, 7, 10}) {
        QPushButton* entry = dialog->rail()->entry(index);
        const QImage image = entry->grab().toImage();
        // The background colour, sampled in the middle near the top edge, above the line of text.
        const QColor ground = image.pixelColor(image.width() / 2, 3);
        // The full width stands for "nothing found yet". The scan goes column by column from the
        // left, and once a column is recorded the inner condition stops any later one from
        // replacing it. Ten rows at the top and bottom are skipped to keep the borders out.
        int leftmost = image.width();
        for (int x = 0; x < image.width(); ++x)
            for (int y = 10; y < image.height() - 10 && leftmost == image.width(); ++y)
                if (std::abs(image.pixelColor(x, y).lightness() - ground.lightness()) > 60)
                    leftmost = x;
        const int content = entry->fontMetrics().horizontalAdvance(entry->text()) + entry->iconSize().width() + 4;
        // For an entry 200 wide with 120 of content, nothing may be drawn left of x = 56. A label
        // still aligned to the left would start well before that.
        EXPECT_GE(leftmost, image.width() - content - 24) << index;
    }
    picture(dialog, QStringLiteral("settings_rail_arabic"));
}

TEST_F(SettingsDialogTest, TabsWithoutAScreenHereSaySoAndEveryTabIsPictured)
{
    login(QStringLiteral("admin"), QStringLiteral("4826"));
    open(QuillonSettingsDialog::kGeneralTab);
    // No tab has this number. The navigation still succeeds and shows a placeholder text, instead
    // of failing or leaving an empty page.
    EXPECT_TRUE(dialog->navigateToTab(42));
    EXPECT_EQ(in<QLabel>(QStringLiteral("settingsTabUnavailableText"))->text(), QStringLiteral("Écran non disponible sur ce poste."));
    picture(dialog, QStringLiteral("settings_unavailable_tab_wide"));
    // The rail must still lead out of the placeholder page.
    QTest::mouseClick(dialog->rail()->entry(QuillonSettingsDialog::kAboutTab), Qt::LeftButton);
    EXPECT_EQ(dialog->selectedTab(), QuillonSettingsDialog::kAboutTab);
    EXPECT_NE(dialog->findChild<SettingsAboutTab*>(), nullptr);
    TestSupport::settleLayouts();
    picture(dialog, QStringLiteral("settings_about_wide"));
    delete dialog;

    // 600 wide: the rail shows icons only and the header has no keyboard button.
    open(QuillonSettingsDialog::kGeneralTab, QSize(600, 760));
    // Narrow layout and compact rail go together. The keyboard buttons still exist in this layout,
    // hidden, which is why they can be looked up and tested.
    EXPECT_TRUE(dialog->currentLayout().narrow);
    EXPECT_TRUE(dialog->rail()->isCompact());
    EXPECT_FALSE(in(QStringLiteral("settingsHeaderKeyboard"))->isVisible());
    EXPECT_FALSE(in(QStringLiteral("settingsFooterKeyboard"))->isVisible());
    picture(dialog, QStringLiteral("settings_general_narrow"));
    picture(dialog->tabContent(), QStringLiteral("settings_general_narrow_whole_tab"));
    EXPECT_TRUE(dialog->navigateToTab(QuillonSettingsDialog::kAboutTab));
    picture(dialog, QStringLiteral("settings_about_narrow"));
    delete dialog;

    KavriLocaleController::instance().setLocaleCode(QStringLiteral("ar"));
    open(QuillonSettingsDialog::kAboutTab);
    picture(dialog, QStringLiteral("settings_about_arabic_rtl"));
}

TEST(SettingsDialogLayout, SizesFollowTheScreen)
{
    // A margin of 32 in each direction is taken off: 732 x 532 gives 700 x 500.
    const auto mid = QuillonSettingsDialog::layoutFor(QSize(732, 532));
    EXPECT_EQ(mid.window, QSize(700, 500));
    EXPECT_FALSE(mid.narrow);
    EXPECT_EQ(mid.railWidth, 220);
    EXPECT_EQ(mid.headerHeight, 56);
    EXPECT_FALSE(mid.dockedKeyboard); // shorter side below 600
    const auto big = QuillonSettingsDialog::layoutFor(QSize(1920, 1080));
    // A large screen does not stretch the window: it stops at 980 x 780.
    EXPECT_EQ(big.window, QSize(980, 780));
    EXPECT_TRUE(big.dockedKeyboard);
    const auto small = QuillonSettingsDialog::layoutFor(QSize(400, 430));
    // On a small screen the margin shrinks to 16, so 400 x 430 leaves 384 x 414. Header, buttons
    // and rail take their smaller sizes as well.
    EXPECT_EQ(small.window, QSize(384, 414));
    EXPECT_TRUE(small.narrow);
    EXPECT_TRUE(small.low);
    EXPECT_EQ(small.headerHeight, 46);
    EXPECT_EQ(small.buttonHeight, 44);
    EXPECT_EQ(small.railWidth, 56);
}

TEST_F(SettingsDialogTest, PresetsAreStoredAtOnceAndCancelKeepsThem)
{
    login(QStringLiteral("admin"), QStringLiteral("4826"));
    open(QuillonSettingsDialog::kGeneralTab);
    tap(in(QStringLiteral("settingsModeCard_fastFood")));
    // Tapping a card only previews its presets; the stored mode changes with the apply button.
    EXPECT_EQ(settings->posOperatingMode(), PosOperatingMode::retail);
    EXPECT_EQ(in<QLabel>(QStringLiteral("settingsPresetTitle"))->text(), QStringLiteral("Préréglages recommandés (Fast-Food / Vente à Emporter)"));
    QTest::mouseClick(in<QPushButton>(QStringLiteral("apply_metier_preset_button")), Qt::LeftButton);
    ASSERT_TRUE(TestSupport::flushPostedEvents());
    EXPECT_EQ(settings->posOperatingMode(), PosOperatingMode::fastFood);
    // A preset brings further options with it, here payment before preparation, besides the mode
    // itself.
    EXPECT_TRUE(settings->payFirstFastFoodMode());
    EXPECT_EQ(CartViews::currentNoticeText(dialog), QStringLiteral("Préréglages métier « Fast-Food / Vente à Emporter » appliqués."));
    QTest::mouseClick(in<QPushButton>(QStringLiteral("settingsCancel")), Qt::LeftButton);
    // Applying was an explicit action with its own confirmation, so the cancel does not take it
    // back.
    EXPECT_EQ(settings->posOperatingMode(), PosOperatingMode::fastFood);
}

TEST_F(SettingsDialogTest, TheSecondaryRoleShowsTheMasterAddressAndRenumbersTheFirstStationCode)
{
    login(QStringLiteral("admin"), QStringLiteral("4826"));
    open(QuillonSettingsDialog::kGeneralTab);
    // This pointer is used to the end of the test; changing the role must update the field in
    // place rather than rebuild it.
    auto* code = in<QLineEdit>(QStringLiteral("settings_station_code_field"));
    EXPECT_EQ(code->text(), QStringLiteral("C01"));
    EXPECT_FALSE(in(QStringLiteral("settings_secondary_master_ip_field"))->isVisible());
    QTest::mouseClick(in<QPushButton>(QStringLiteral("multi_caisse_role_secondary_chip")), Qt::LeftButton);
    // The untouched first code, C01, would collide with the main station's, so the secondary role
    // turns it into C02.
    EXPECT_EQ(code->text(), QStringLiteral("C02"));
    EXPECT_TRUE(in(QStringLiteral("settings_secondary_master_ip_field"))->isVisible());
    code->clear();
    // Typed key by key so that the field's input rules apply, as they would for an operator: the
    // letters become capitals.
    QTest::keyClicks(code, QStringLiteral("b-7x"));
    EXPECT_EQ(code->text(), QStringLiteral("B-7X"));
    // The ticket number leaves the dash out: code B-7X gives the prefix TK-B7X-.
    EXPECT_TRUE(in<QLabel>(QStringLiteral("multiCaisseTicketBadge"))->text().startsWith(u"TK-B7X-"));
    QTest::keyClicks(code, QStringLiteral("12345"));
    // Four characters plus five more would make nine; the field stops at six.
    EXPECT_EQ(code->text().size(), 6);
}

TEST_F(SettingsDialogTest, TheAboutSwitchActsAtOnceAndAFailedCheckShowsTheServiceMessage)
{
    // A loopback address on port 1, where no server is expected, makes the check fail quickly
    // without leaving the machine.
    store.setString(QString::fromLatin1(UpdateService::serverUrlKey), QStringLiteral("http://127.0.0.1:1/version.json"));
    UpdateService updates(PlatformChannels::instance(), store);
    // Reads the stored address, so it has to come after the line that stores it.
    updates.init();
    ASSERT_EQ(updates.updateUrl(), QStringLiteral("http://127.0.0.1:1/version.json"));
    // The test compares with the opposite of the initial state, so it does not depend on the
    // switch's default.
    const bool wasOn = updates.autoCheckEnabled();
    SettingsAboutTab about(updates, window.get());
    about.resize(760, 700);
    about.show();
    auto* status = named<QLabel>(&about, QStringLiteral("settingsUpdateStatus"));
    const QString upToDate = QStringLiteral("Statut : Votre application est à jour (v") + UpdateService::currentVersion + QLatin1Char(')');
    EXPECT_EQ(status->text(), upToDate);
    // Visibility is asked relative to the tab, which tells whether the tab itself hides the
    // button. No update is ready, so no restart may be offered.
    EXPECT_FALSE(named<QPushButton>(&about, QStringLiteral("settingsUpdateRestart"))->isVisibleTo(&about));
    QTest::mouseClick(named<QWidget>(&about, QStringLiteral("settingsAutoCheckSwitch")), Qt::LeftButton);
    EXPECT_EQ(updates.autoCheckEnabled(), !wasOn);

    about.checkNow();
    // Both conditions are needed: the service may have finished before the tab has taken in the
    // result and enabled its button again.
    KAVRI_WAIT_TRUE(!updates.isChecking() && named<QPushButton>(&about, QStringLiteral("settingsUpdateCheck"))->isEnabled(), 10000);
    // A failed check is not news about versions, so the status line stays as it was and the
    // failure gets a line of its own.
    EXPECT_EQ(status->text(), upToDate);
    auto* message = named<QLabel>(&about, QStringLiteral("settingsUpdateMessage"));
    EXPECT_TRUE(message->isVisibleTo(&about));
    EXPECT_FALSE(message->text().isEmpty());
    picture(&about, QStringLiteral("settings_about_failed_check"));
}

TEST_F(SettingsDialogTest, RenamingTheStoreWithoutAnErpAddressOpensTheTenantOfTheNewName)
{
    login(QStringLiteral("admin"), QStringLiteral("4826"));
    const QString before = db().activeTenantSlug();
    open(QuillonSettingsDialog::kGeneralTab);
    in<QLineEdit>(QStringLiteral("settings_company_name_field"))->setText(QStringLiteral("Épicerie Zitoune"));
    QTest::mouseClick(in<QPushButton>(QStringLiteral("settingsSave")), Qt::LeftButton);
    ASSERT_TRUE(dialog->isSaved());
    EXPECT_NE(settings->activeTenantSlug(), before);
    // The settings and the open database each keep a tenant name, and the save must bring them
    // together. They are compared in normalised form, as the database applies that form to its
    // own.
    EXPECT_EQ(db().activeTenantSlug(), PosDatabase::normalizeTenantSlug(settings->activeTenantSlug()));
    delete dialog;

    // A rename stored while its database could not be opened: the next save opens it.
    SettingsUpdate renamed;
    renamed.companyName = QStringLiteral("Boutique Ouarzazate");
    // Saved through the settings directly, without the window, which changes the stored name but
    // leaves the old database open.
    ASSERT_TRUE(settings->saveSettings(renamed).success);
    // Confirms the mismatch first; without it the last comparison would hold even if the save did
    // nothing.
    ASSERT_NE(db().activeTenantSlug(), PosDatabase::normalizeTenantSlug(settings->activeTenantSlug()));
    open(QuillonSettingsDialog::kGeneralTab);
    QTest::mouseClick(in<QPushButton>(QStringLiteral("settingsSave")), Qt::LeftButton);
    ASSERT_TRUE(dialog->isSaved());
    // Nothing was edited this time, so the save has to compare the two names itself and not rely
    // on a changed field.
    EXPECT_EQ(db().activeTenantSlug(), PosDatabase::normalizeTenantSlug(settings->activeTenantSlug()));
}

TEST_F(SettingsDialogTest, TheKeyboardButtonBindsTheCompanyNameFieldFromAnyTab)
{
    login(QStringLiteral("admin"), QStringLiteral("4826"));
    VirtualKeyboardProvider keyboard(store);
    // The window offers its keyboard button through this provider, so it must be in place before
    // the dialog opens.
    VirtualKeyboardProvider::provide(window.get(), &keyboard);
    open(QuillonSettingsDialog::kAboutTab);
    ASSERT_TRUE(in(QStringLiteral("settingsHeaderKeyboard"))->isVisible());
    QTest::mouseClick(in<QToolButton>(QStringLiteral("settingsHeaderKeyboard")), Qt::LeftButton);
    EXPECT_EQ(dialog->selectedTab(), QuillonSettingsDialog::kGeneralTab);
    EXPECT_TRUE(keyboard.isVisible());
    // The field lives on the general tab, so the button first has to switch to that tab and then
    // bind the field.
    EXPECT_EQ(keyboard.activeController(), in<QLineEdit>(QStringLiteral("settings_company_name_field")));
    EXPECT_EQ(keyboard.hint(), std::optional<QString>(QStringLiteral("Raison sociale")));
    picture(dialog, QStringLiteral("settings_general_keyboard_docked"));
    // A second press on the same button hides the keys again.
    QTest::mouseClick(in<QToolButton>(QStringLiteral("settingsHeaderKeyboard")), Qt::LeftButton);
    EXPECT_FALSE(keyboard.isVisible());
    delete dialog;
    // The provider is a local object: the window must let go of it before it is destroyed, and
    // after the dialog using it is gone.
    VirtualKeyboardProvider::provide(window.get(), nullptr);
}

// On a 1366 x 768 till a field tapped low in a tab stays in sight once the docked keys have come
// up under it and taken most of the tab's height.
TEST_F(SettingsDialogTest, AFieldTappedLowInATabStaysInSightAboveTheDockedKeys)
{
    login(QStringLiteral("admin"), QStringLiteral("4826"));
    VirtualKeyboardProvider keyboard(store);
    VirtualKeyboardProvider::provide(window.get(), &keyboard);
    // Also runs when an assertion leaves the test early. Being declared after the keyboard, it is
    // executed before the keyboard is destroyed. The dialog is captured by reference because it
    // does not exist yet.
    const auto release = qScopeGuard([&] {
        keyboard.hide();
        delete dialog;
        VirtualKeyboardProvider::provide(window.get(), nullptr);
    });
    open(QuillonSettingsDialog::kGeneralTab, QSize(1366, 768));
    // The tab's lowest field, standing whole at the bottom of the window's free height.
    QLineEdit* field = tapLowestFieldForKeys(in<QLineEdit>(QStringLiteral("settings_company_name_field")), keyboard, 200);
    ASSERT_NE(field, nullptr);
    ASSERT_TRUE(in(QStringLiteral("settingsKeyboardPanel"))->isVisible());
    // The panel takes its height and the tab scrolls in later layout passes, so the position is
    // measured once these are over.
    settle();
    EXPECT_TRUE(TestSupport::wholeInSight(field));
    picture(dialog, QStringLiteral("settings_general_keyboard_768_low_field"));
}

TEST_F(SettingsDialogTest, AnOperatorWhoMayOnlyManageUsersLandsOnTheUsersTabUnasked)
{
    PosUser clerk = PosUser::withPin(0, QStringLiteral("Nadia"), std::nullopt, QStringLiteral("cashier"), QStringLiteral("2580"), true,
                                     PosPermissions::cashier());
    // Both rights are set explicitly so that the case does not depend on what the cashier's
    // defaults happen to be.
    clerk.permissions.manageUsers = true;
    clerk.permissions.changeSettings = false;
    people.db->people().insertUser(clerk);
    // Another user holds the administrator role, but with no PIN prepared that account cannot
    // help: the clerk has to get in on the clerk's own right.
    people.addUser(QStringLiteral("Amina"), QStringLiteral("admin"), QStringLiteral("4826"));
    ASSERT_TRUE(people.auth->loginWithPin(QStringLiteral("2580")));
    PinAnswers answers({});
    open(QuillonSettingsDialog::kSalesTab);
    // The sales tab was requested, but it needs the missing right. The window goes to the one area
    // this operator may manage instead of asking for a PIN or closing.
    EXPECT_EQ(dialog->selectedTab(), QuillonSettingsDialog::kUsersTab);
    EXPECT_EQ(dialog->userSubTab(), 0);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(answers.titles.isEmpty());
    // "Enregistrer" on the operators list writes no setting and closes.
    const QVariantMap before = store.getAll();
    QTest::mouseClick(in<QPushButton>(QStringLiteral("settingsSave")), Qt::LeftButton);
    EXPECT_TRUE(dialog->isSaved());
    EXPECT_FALSE(dialog->isVisible());
    // This tab has its own confirmation text, since operators are not part of the settings store
    // compared below.
    EXPECT_EQ(notice(), QStringLiteral("Modifications utilisateurs enregistrées avec succès !"));
    EXPECT_EQ(store.getAll(), before);
}

TEST_F(SettingsDialogTest, EscapePutsTheSkinBackAndAStoredEuroSignSurvivesASave)
{
    login(QStringLiteral("admin"), QStringLiteral("4826"));
    save([](SettingsUpdate& u) { u.currency = QStringLiteral("€"); });
    open(QuillonSettingsDialog::kGeneralTab);
    // The drop-down has no entry for the sign and falls back to showing DH, while the sample
    // amounts use the stored sign.
    EXPECT_EQ(in<QComboBox>(QStringLiteral("settingsCurrencyBox"))->currentText(), QStringLiteral("DH"));
    for (QLabel* amount : dialog->findChildren<QLabel*>(QStringLiteral("settingsSkinAmount")))
        EXPECT_EQ(amount->text(), QStringLiteral("120,00 €"));
    tap(in(QStringLiteral("settingsSkinLight")));
    EXPECT_FALSE(settings->isDarkMode());
    // Escape is a third way out besides the two buttons and must undo the skin like the cancel
    // does.
    QTest::keyClick(dialog, Qt::Key_Escape);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_TRUE(settings->isDarkMode());
    delete dialog;

    open(QuillonSettingsDialog::kGeneralTab);
    QTest::mouseClick(in<QPushButton>(QStringLiteral("settingsSave")), Qt::LeftButton);
    ASSERT_TRUE(dialog->isSaved());
    // The box was showing DH, but nobody picked it. Saving what the box displays would silently
    // change the shop's currency.
    EXPECT_EQ(settings->currency(), QStringLiteral("€"));
}

TEST_F(SettingsDialogTest, WhileVatIsOffEachSaveBringsArticlesAddedSinceToZeroPercent)
{
    login(QStringLiteral("admin"), QStringLiteral("4826"));
    // Stored without the window, so articles that still have a rate are not converted at this
    // point.
    save([](SettingsUpdate& u) { u.isVatDisabled = true; });
    stored(901, QStringLiteral("Thé vert"), 12, 5);
    // Stored already at 0%, so it must not be counted among the converted articles.
    stored(902, QStringLiteral("Café moulu"), 30, 5, 0.0);
    // Counted from the table, as the database may hold other articles with a rate besides the one
    // added here. The expected message uses this number.
    const int taxed = db().writer()->scalar(QStringLiteral("SELECT COUNT(*) FROM products WHERE vat_rate <> 0")).toInt();
    ASSERT_GT(taxed, 0);
    open(QuillonSettingsDialog::kGeneralTab);
    QTest::mouseClick(in<QPushButton>(QStringLiteral("settingsSave")), Qt::LeftButton);
    ASSERT_TRUE(dialog->isSaved());
    EXPECT_EQ(CartViews::currentNoticeText(window.get()),
              QStringLiteral("Paramètres enregistrés — %1 article(s) passés au montant HT (0% TVA).").arg(taxed));
    // The notice alone would not prove the change, so the article is read back from the catalogue.
    EXPECT_DOUBLE_EQ(db().catalog().getProductById(901)->vatRate, 0);
    delete dialog;

    // Nothing left at a rate: the plain message.
    open(QuillonSettingsDialog::kGeneralTab);
    // The save looks for articles with a rate again, finds none and so drops the count from its
    // message.
    QTest::mouseClick(in<QPushButton>(QStringLiteral("settingsSave")), Qt::LeftButton);
    ASSERT_TRUE(dialog->isSaved());
    EXPECT_EQ(CartViews::currentNoticeText(window.get()), QStringLiteral("Tous les paramètres ont été enregistrés avec succès !"));
}
