/*
 * Drives the catalogue tab of the settings dialog through its own widgets and checks what each
 * action does to the pending notice, the draft and the stored settings. The usual path is to seed
 * settings with save and articles with stored, call open, act on named rows, call pressSave, then
 * read settings or the database. Edits sit in the dialog's draft until pressSave, so the notice
 * can announce a re-rate that the articles have not had yet. Seeding has to come before open,
 * because the tests expect the widgets to show the seeded values. One test exercises
 * SettingsCatalogueDraft without a dialog, and the last two start from the general tab.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/database/catalog_store.h"
#include "settings_sales_fixture.h"
#include "views/settings/settings_catalogue_draft.h"
#include "views/settings/settings_choice_card.h"
#include "views/settings/settings_general_tab.h"

namespace {

// Adds two readers to the shared fixture: one for what the dialog announces, one for what the
// database holds. Comparing them before and after pressSave separates a pending change from one
// that was applied.
class SettingsCatalogueTabTest : public SettingsSalesFixture {
protected:
    QString pendingNotice()
    {
        // An absent label reads as an empty string, so a comparison with QString() passes both
        // when the notice is not built and when it has no text.
        auto* text = dialog->findChild<QLabel*>(QStringLiteral("settingsVatPendingNoticeText"));
        return text ? text->text() : QString();
    }
    // The lookup result is dereferenced unchecked, so the article must have been stored first. The
    // rate comes from the database, not from the draft, and so changes once a save has re-rated
    // the article.
    double vatOf(qint64 id) { return db().catalog().getProductById(id)->vatRate; }
};

// Builds the full sentence expected for a rate change. The rate is passed as the combo box prints
// it, percent sign included, such as "10%".
QString announcedAt(const char* rate)
{
    return QStringLiteral("À l'enregistrement : tous les articles passeront à ") + QString::fromUtf8(rate)
        + QStringLiteral(" de TVA (recalcul TTC depuis le HT) sur la caisse et dans Kavri ERP (Dolibarr).");
}

} // namespace

// A rate of 0% and a disabled VAT both leave articles at 0, yet they are separate states: here the
// toggle must stay off and isVatDisabled must stay false after the save.
TEST_F(SettingsCatalogueTabTest, ZeroPercentKeepsVatOnAndTheSaveReRatesEveryArticleToIt)
{
    stored(901, QStringLiteral("Thé vert"), 12, 5);
    // The two articles start at different rates, 902 being given 10 explicitly, so the save has to
    // overwrite an article's own rate and not just the former default.
    stored(902, QStringLiteral("Huile"), 30, 5, 10.0);
    open(QuillonSettingsDialog::kCatalogueTab);
    EXPECT_EQ(pendingNotice(), QString());
    choose(QStringLiteral("settingsDefaultVatBox"), QStringLiteral("0%"));
    EXPECT_FALSE(toggleOf(QStringLiteral("settingsVatDisabledRow"))->isChecked());
    EXPECT_EQ(pendingNotice(), announcedAt("0%"));
    pictureTab(QStringLiteral("settings_catalogue_wide_pending_zero"));
    // Counted before the save, because afterwards no article would match. Querying the number
    // instead of writing 2 keeps the expectation right whatever else the fixture has stored, and
    // shows that articles already at 0 are not part of the reported count.
    const int products = db().writer()->scalar(QStringLiteral("SELECT COUNT(*) FROM products WHERE vat_rate <> 0")).toInt();
    pressSave();
    EXPECT_FALSE(settings->isVatDisabled());
    EXPECT_DOUBLE_EQ(settings->defaultVatRate(), 0);
    EXPECT_DOUBLE_EQ(vatOf(901), 0);
    EXPECT_DOUBLE_EQ(vatOf(902), 0);
    EXPECT_EQ(notice(), QStringLiteral("Paramètres enregistrés — %1 article(s) passés à 0% de TVA.").arg(products));
}

TEST_F(SettingsCatalogueTabTest, ARateChosenWhileVatIsOffTurnsItBackOn)
{
    save([](SettingsUpdate& u) { u.isVatDisabled = true; });
    // Stored at 0 to match a shop with VAT off; the save must bring it to 10.
    stored(901, QStringLiteral("Thé vert"), 12, 5, 0.0);
    open(QuillonSettingsDialog::kCatalogueTab);
    EXPECT_TRUE(toggleOf(QStringLiteral("settingsVatDisabledRow"))->isChecked());
    choose(QStringLiteral("settingsDefaultVatBox"), QStringLiteral("10%"));
    EXPECT_FALSE(toggleOf(QStringLiteral("settingsVatDisabledRow"))->isChecked());
    EXPECT_EQ(pendingNotice(), announcedAt("10%"));
    pressSave();
    EXPECT_FALSE(settings->isVatDisabled());
    EXPECT_DOUBLE_EQ(vatOf(901), 10);
    // Compares just the ending, so the test does not depend on how many articles were re-rated.
    // The text is streamed to show the whole notice on failure.
    EXPECT_TRUE(notice().endsWith(QStringLiteral(" article(s) passés à 10% de TVA."))) << notice().toStdString();
}

TEST_F(SettingsCatalogueTabTest, VatOffAndOnAgainStartsFromTwentyPercent)
{
    // Turning VAT off and on resets the draft to 20, whatever was loaded. Loaded at 20, the draft
    // is back at its saved value and nothing is announced, hence nullptr; loaded at 10, the round
    // trip is a real change from 10 to 20.
    const struct {
        double loaded;
        const char* notice;
    } cases[] = { { 20.0, nullptr }, { 10.0, "20%" } };
    for (const auto& c : cases) {
        // Both fields are written again on each pass, since the previous pass ended with a save of
        // its own.
        save([&](SettingsUpdate& u) {
            u.defaultVatRate = c.loaded;
            u.isVatDisabled = false;
        });
        stored(901, QStringLiteral("Thé vert"), 12, 5, c.loaded);
        open(QuillonSettingsDialog::kCatalogueTab);
        tap(in(QStringLiteral("settingsVatDisabledRow")));
        EXPECT_EQ(pendingNotice(), QStringLiteral("À l'enregistrement : tous les articles seront convertis au montant HT (0% TVA) sur la caisse et mis à jour dans Kavri ERP (Dolibarr)."));
        if (c.loaded == 20.0)
            pictureTab(QStringLiteral("settings_catalogue_vat_off_pending"));
        // The second tap undoes the first one's announcement as well as the toggle: the conversion
        // to HT must no longer be pending.
        tap(in(QStringLiteral("settingsVatDisabledRow")));
        EXPECT_DOUBLE_EQ(dialog->draft().catalogue.defaultVatRate, 20.0);
        EXPECT_EQ(in<QComboBox>(QStringLiteral("settingsDefaultVatBox"))->currentText(), QStringLiteral("20%"));
        EXPECT_EQ(pendingNotice(), c.notice ? announcedAt(c.notice) : QString()) << c.loaded;
        pressSave();
        // Both cases end at 20, by different routes: the first article was left alone, the second
        // was re-rated from 10.
        EXPECT_DOUBLE_EQ(vatOf(901), c.notice ? 20.0 : c.loaded);
        // Without a rate change the save falls back to the general success message, which has no
        // article count.
        if (!c.notice) {
            EXPECT_EQ(notice(), QStringLiteral("Tous les paramètres ont été enregistrés avec succès !"));
        }
        // The next pass opens another dialog with the same object names, so this one is removed
        // first.
        delete dialog;
    }
}

TEST_F(SettingsCatalogueTabTest, ASavedRateOutsideTheStandardOnesIsItsOwnEntry)
{
    // 8.5 is not one of the six standard rates, so the box gains a seventh entry, placed in
    // numeric order between 7% and 10% and not at the end.
    save([](SettingsUpdate& u) { u.defaultVatRate = 8.5; });
    open(QuillonSettingsDialog::kCatalogueTab);
    auto* box = in<QComboBox>(QStringLiteral("settingsDefaultVatBox"));
    QStringList entries;
    for (int i = 0; i < box->count(); ++i)
        entries << box->itemText(i);
    EXPECT_EQ(entries, QStringList({ "0%", "5.5%", "7%", "8.5%", "10%", "14%", "20%" }));
    EXPECT_EQ(box->currentText(), QStringLiteral("8.5%"));
    // A change under 0.001 is no change.
    dialog->draft().catalogue.defaultVatRate = 8.5004;
    // 8.5004 differs from the saved 8.5 by 0.0004, which is below the tolerance.
    EXPECT_FALSE(dialog->draft().catalogue.vatChanged());
}

TEST_F(SettingsCatalogueTabTest, ASavedRateWithinAThousandthOfAStandardOneShowsThatOne)
{
    // 20.0004 lies 0.0004 from 20, so it counts as the standard rate: the box keeps six entries
    // and shows 20% rather than adding a near duplicate.
    save([](SettingsUpdate& u) { u.defaultVatRate = 20.0004; });
    open(QuillonSettingsDialog::kCatalogueTab);
    auto* box = in<QComboBox>(QStringLiteral("settingsDefaultVatBox"));
    // Stops the test here if the box is missing, since the next lines dereference it.
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->count(), 6);
    EXPECT_EQ(box->currentText(), QStringLiteral("20%"));
}

TEST_F(SettingsCatalogueTabTest, TheChannelCardFollowsTheModeAndTheRegimeAndItsDraftsAreKept)
{
    save([](SettingsUpdate& u) {
        u.posOperatingMode = PosOperatingMode::restaurant;
        u.useServiceChannelVat = true;
        u.dineInVatRate = 10.0;
        u.takeawayVatRate = 7.0;
    });
    open(QuillonSettingsDialog::kCatalogueTab);
    ASSERT_NE(dialog->findChild<QWidget*>(QStringLiteral("settingsChannelVatCard")), nullptr);
    // The delivery rate is edited while the card is on screen, then the card is taken away. The 14
    // that is saved later can therefore come from the draft alone, not from a widget.
    choose(QStringLiteral("settingsDeliveryVatBox"), QStringLiteral("14%"));
    pictureTab(QStringLiteral("settings_catalogue_restaurant_channels"));
    tap(in(QStringLiteral("settingsVatDisabledRow")));
    // The card must be gone from the widget tree, not merely hidden, so findChild is compared with
    // nullptr instead of reading isVisible.
    EXPECT_EQ(dialog->findChild<QWidget*>(QStringLiteral("settingsChannelVatCard")), nullptr);
    pressSave();
    EXPECT_TRUE(settings->useServiceChannelVat());
    EXPECT_DOUBLE_EQ(settings->dineInVatRate(), 10.0);
    EXPECT_DOUBLE_EQ(settings->takeawayVatRate(), 7.0);
    EXPECT_DOUBLE_EQ(settings->deliveryVatRate(), 14.0);
    delete dialog;

    // Isolates the mode as the reason for the missing card: the channel option is still stored as
    // true, and VAT has to be switched back on because the save above stored it as disabled.
    save([](SettingsUpdate& u) {
        u.posOperatingMode = PosOperatingMode::retail;
        u.isVatDisabled = false;
    });
    open(QuillonSettingsDialog::kCatalogueTab);
    EXPECT_EQ(dialog->findChild<QWidget*>(QStringLiteral("settingsChannelVatCard")), nullptr);
}

TEST_F(SettingsCatalogueTabTest, SteppersStayInTheirBounds)
{
    // Each value starts on a bound: 100 is the top of the stock threshold, 1 the bottom of the
    // warehouse number, 12 the top of the cutoff hour. The first press in each row must change
    // nothing.
    save([](SettingsUpdate& u) {
        u.lowStockThreshold = 100;
        u.defaultWarehouseId = 1;
        u.businessDayCutoffHour = 12;
    });
    open(QuillonSettingsDialog::kCatalogueTab);
    // The search starts from the row because the rows share the same button and value names; a
    // search from the dialog could return another row's widget.
    const auto press = [this](const char* row, const char* button) {
        QTest::mouseClick(in(QString::fromLatin1(row))->findChild<QPushButton*>(QString::fromLatin1(button)), Qt::LeftButton);
    };
    const auto shown = [this](const char* row) {
        return in(QString::fromLatin1(row))->findChild<QLabel*>(QStringLiteral("settingsStepperValue"))->text();
    };
    press("settingsLowStockRow", "settingsStepperPlus");
    EXPECT_EQ(shown("settingsLowStockRow"), QStringLiteral("100"));
    press("settingsWarehouseRow", "settingsStepperMinus");
    EXPECT_EQ(shown("settingsWarehouseRow"), QStringLiteral("1"));
    press("settingsCutoffRow", "settingsStepperPlus");
    EXPECT_EQ(shown("settingsCutoffRow"), QStringLiteral("12"));
    // From 1, 98 presses reach 99 and the last one must be absorbed.
    for (int i = 0; i < 99; ++i)
        press("settingsWarehouseRow", "settingsStepperPlus");
    EXPECT_EQ(shown("settingsWarehouseRow"), QStringLiteral("99"));
    // From 12, twelve presses reach 0 and the thirteenth must not go below it.
    for (int i = 0; i < 13; ++i)
        press("settingsCutoffRow", "settingsStepperMinus");
    EXPECT_EQ(shown("settingsCutoffRow"), QStringLiteral("0"));
    EXPECT_FALSE(in(QStringLiteral("settingsCutoffRow"))->findChild<QPushButton*>(QStringLiteral("settingsStepperMinus"))->isEnabled());
    pressSave();
    EXPECT_EQ(settings->lowStockThreshold(), 100);
    EXPECT_EQ(settings->defaultWarehouseId(), 99);
    EXPECT_EQ(settings->businessDayCutoffHour(), 0);
}

TEST_F(SettingsCatalogueTabTest, TilesCashRulesAndTheWalkInWarning)
{
    save([](SettingsUpdate& u) {
        u.currency = QStringLiteral("EUR");
        // "grid" belongs to neither layout tile, so both show as unselected, and the save must
        // keep the value since no layout tile is tapped.
        u.posLayoutMode = QStringLiteral("grid");
    });
    open(QuillonSettingsDialog::kCatalogueTab);
    // The cash rules show the saved currency, not the one being typed.
    dialog->draft().currency = QStringLiteral("USD");
    // The draft was written directly, without going through a widget, so the tab has to be redrawn
    // before its labels can be judged.
    dialog->redrawTab();
    // Gathers the texts of the row's labels, so the check does not depend on which label carries
    // the sentence.
    const QStringList labels = [&] {
        QStringList texts;
        for (QLabel* l : in(QStringLiteral("settings_cgi_cash_5000_switch"))->findChildren<QLabel*>())
            texts << l->text();
        return texts;
    }();
    EXPECT_TRUE(labels.contains(QStringLiteral("Alerte espèces > 5 000 € en B2B (CGI Art. 11)"))) << labels.join('|').toStdString();
    EXPECT_FALSE(in<SettingsChoiceCard>(QStringLiteral("settingsTileVisual"))->isSelected());
    EXPECT_FALSE(in<SettingsChoiceCard>(QStringLiteral("settingsTileStandard"))->isSelected());
    EXPECT_TRUE(in<SettingsChoiceCard>(QStringLiteral("settingsTileCategoriesFirst"))->isSelected());
    tap(in(QStringLiteral("settingsTileDirect")));
    EXPECT_TRUE(in<SettingsChoiceCard>(QStringLiteral("settingsTileDirect"))->isSelected());
    EXPECT_FALSE(in<SettingsChoiceCard>(QStringLiteral("settingsTileCategoriesFirst"))->isSelected());
    // This warning exists from the start and is shown or hidden, unlike the channel card, which is
    // absent when it does not apply.
    EXPECT_FALSE(in(QStringLiteral("settingsPassagerWarning"))->isVisible());
    tap(in(QStringLiteral("settingsPassagerRow")));
    EXPECT_TRUE(in(QStringLiteral("settingsPassagerWarning"))->isVisible());
    tap(in(QStringLiteral("settings_cgi_stamp_025_switch")));
    pressSave();
    EXPECT_EQ(settings->catalogDisplayMode(), QStringLiteral("direct"));
    EXPECT_EQ(settings->posLayoutMode(), QStringLiteral("grid"));
    EXPECT_TRUE(settings->removeVatForPassager());
    EXPECT_TRUE(settings->trackCashStampDuty025());
}

TEST(SettingsCatalogueDraftRules, RateEntriesAndTheSavedMessage)
{
    // A decimal comma and a trailing percent sign are accepted. The second argument is the
    // fallback for unreadable text: 20 is ignored for "5,5%", while "abc" gives back 10.
    EXPECT_DOUBLE_EQ(SettingsCatalogueDraft::readRateChoice(QStringLiteral("5,5%"), 20), 5.5);
    EXPECT_DOUBLE_EQ(SettingsCatalogueDraft::readRateChoice(QStringLiteral("14%"), 20), 14);
    EXPECT_DOUBLE_EQ(SettingsCatalogueDraft::readRateChoice(QStringLiteral("abc"), 10), 10);
    SettingsCatalogueDraft d;
    d.setVatDisabled(true);
    EXPECT_EQ(d.savedMessage(120, true), QStringLiteral("Paramètres enregistrés — 120 article(s) passés au montant HT (0% TVA) et synchronisés avec Kavri ERP."));
    d.setVatDisabled(false);
    // Chosen after VAT is back on, since switching it on restarts from 20% in the dialog and would
    // replace a rate set earlier.
    d.chooseDefaultRate(5.5);
    EXPECT_EQ(d.savedMessage(3, false), QStringLiteral("Paramètres enregistrés — 3 article(s) passés à 5.5% de TVA."));
    // The count decides first: with 0 articles the general message is returned even though the
    // second argument is true.
    EXPECT_EQ(d.savedMessage(0, true), QStringLiteral("Tous les paramètres ont été enregistrés avec succès !"));
}

TEST_F(SettingsCatalogueTabTest, NarrowAndArabicPictures)
{
    save([](SettingsUpdate& u) { u.posOperatingMode = PosOperatingMode::fastFood; });
    open(QuillonSettingsDialog::kCatalogueTab, QSize(600, 760));
    pictureTab(QStringLiteral("settings_catalogue_narrow"));
    delete dialog;
    // Set before open, so the dialog is built under the Arabic locale.
    KavriLocaleController::instance().setLocaleCode(QStringLiteral("ar"));
    open(QuillonSettingsDialog::kCatalogueTab);
    tap(in(QStringLiteral("settingsPassagerRow")));
    pictureTab(QStringLiteral("settings_catalogue_arabic_rtl"));
}

// The preset writes to the stored settings while the dialog is open, so the draft loaded earlier
// could still hold the old values. The save that follows must not put those back.
TEST_F(SettingsCatalogueTabTest, ABusinessPresetStoredFromTheGeneralTabIsKeptByTheNextSave)
{
    save([](SettingsUpdate& u) {
        u.posOperatingMode = PosOperatingMode::supermarket;
        u.posLayoutMode = QStringLiteral("visual");
        u.catalogDisplayMode = QStringLiteral("categoriesFirst");
        u.scaleEnabled = false;
    });
    open(QuillonSettingsDialog::kGeneralTab);
    auto* general = dialog->findChild<SettingsGeneralTab*>();
    ASSERT_NE(general, nullptr);
    general->applyMetierPreset();
    settle();
    const QString layout = settings->posLayoutMode();
    const QString display = settings->catalogDisplayMode();
    const bool scale = settings->scaleEnabled();
    // Confirms that the preset changed the three seeded values. If it had not, the comparisons
    // after the save would pass without proving anything.
    ASSERT_TRUE(layout == u"standard" && display == u"direct" && scale);
    pressSave();
    EXPECT_EQ(settings->posLayoutMode(), layout);
    EXPECT_EQ(settings->catalogDisplayMode(), display);
    EXPECT_EQ(settings->scaleEnabled(), scale);
}

TEST_F(SettingsCatalogueTabTest, AFastFoodPresetKeepsItsTableValuesThroughTheNextSave)
{
    save([](SettingsUpdate& u) {
        u.posOperatingMode = PosOperatingMode::fastFood;
        u.requireCoversOnTableOpen = true;
        u.enableCourseHoldAndFire = false;
    });
    open(QuillonSettingsDialog::kGeneralTab);
    auto* general = dialog->findChild<SettingsGeneralTab*>();
    ASSERT_NE(general, nullptr);
    general->applyMetierPreset();
    settle();
    const bool covers = settings->requireCoversOnTableOpen();
    const bool courses = settings->enableCourseHoldAndFire();
    // Covers were seeded as true, so false shows that the preset acted. The course setting is just
    // compared before and after the save, with no expected value of its own.
    ASSERT_FALSE(covers);
    pressSave();
    EXPECT_EQ(settings->requireCoversOnTableOpen(), covers);
    EXPECT_EQ(settings->enableCourseHoldAndFire(), courses);
}
