/*
 * Runs the tab's actions that wipe or replace data: the factory reset, the emptied catalogue, the
 * demo import and the relaunch of the setup. Each test fills the station first, so that what is
 * gone and what is kept can both be seen afterwards. The reaction to a confirmation is registered
 * before the click that opens it, and slower actions are awaited through their notice or the
 * closing of the window. The last test only takes pictures, in a narrow window and in Arabic.
 */
#include "settings_data_fixture.h"

#include <QDir>
#include <QFileInfo>

#include "core/database/catalog_store.h"
#include "core/database/people_store.h"
#include "views/settings/settings_data_reset_dialog.h"

// The whole word is compared after trimming and without regard to case: "  ReSeT " passes, while
// "RESE" and "RESETS" do not.
TEST(SettingsDataResetWord, OnlyTheWordResetInAnyCaseEnablesTheConfirmation)
{
    const QList<QPair<QString, bool>> cases = {
        { QString(), false }, { QStringLiteral("RESE"), false }, { QStringLiteral("RESETS"), false },
        { QStringLiteral("reset"), true }, { QStringLiteral("  ReSeT "), true }, { QStringLiteral("RESET"), true },
    };
    for (const auto& [text, enabled] : cases)
        EXPECT_EQ(SettingsDataResetDialog::isConfirmWord(text), enabled) << text.toStdString();
}

TEST_F(SettingsDataTest, CancellingTheFactoryResetKeepsEverything)
{
    stored(1000, QStringLiteral("Thé vert"), 12.5, 4);
    link();
    open();
    // The checks on the dialog sit inside the handler; without this flag they could be skipped
    // unnoticed if the dialog never opened.
    bool seen = false;
    whenModal<SettingsDataResetDialog>([this](SettingsDataResetDialog* d) {
        auto* confirm = d->findChild<QPushButton*>(QStringLiteral("settingsFactoryResetConfirm"));
        auto* word = d->findChild<QLineEdit*>(QStringLiteral("settingsFactoryResetWord"));
        EXPECT_FALSE(confirm->isEnabled());
        QTest::keyClicks(word, QStringLiteral("RESE"));
        EXPECT_FALSE(confirm->isEnabled());
        // The field now reads "RESEt", so the button must follow each keystroke and accept mixed
        // case.
        QTest::keyClicks(word, QStringLiteral("t"));
        EXPECT_TRUE(confirm->isEnabled());
        picture(d, QStringLiteral("settings_data_factory_reset_confirm"));
        QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("settingsFactoryResetCancel")), Qt::LeftButton);
    }, &seen);
    click(QStringLiteral("settingsFactoryReset"));
    EXPECT_TRUE(seen);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(db().catalog().getProductById(1000));
    EXPECT_EQ(settings->dolibarrUrl(), QStringLiteral("http://erp.lan"));
}

TEST_F(SettingsDataTest, TheFactoryResetEmptiesTheStationAndLeavesForTheSetup)
{
    stored(1000, QStringLiteral("Thé vert"), 12.5, 4);
    link();
    const QString images = QDir(PosDatabase::getPlatformDocumentsPath()).filePath(QStringLiteral("product_images"));
    // Created here so that its absence at the end shows that the reset removed it.
    QDir().mkpath(images);
    open();
    whenModal<SettingsDataResetDialog>([](SettingsDataResetDialog* d) {
        QTest::keyClicks(d->findChild<QLineEdit*>(QStringLiteral("settingsFactoryResetWord")), QStringLiteral("reset"));
        QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("settingsFactoryResetConfirm")), Qt::LeftButton);
        // No way out while it runs: this answer is ignored.
        d->reject();
    });
    click(QStringLiteral("settingsFactoryReset"));
    // The reset goes on after the click, and its end is seen by the window closing; the pointer is
    // tested first because it turns null if the window is destroyed.
    KAVRI_WAIT_TRUE(!dialog || !dialog->isVisible(), 15000);
    EXPECT_TRUE(dialog->isSaved());
    EXPECT_TRUE(db().catalog().getProducts().isEmpty());
    // Even the administrator logged in by SetUp is gone, so the setup starts without users.
    EXPECT_TRUE(db().people().getUsers().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(images));
    EXPECT_FALSE(settings->isSetupCompleted());
    EXPECT_EQ(settings->dolibarrUrl(), QString());
}

TEST_F(SettingsDataTest, EmptyingTheCatalogueEmptiesTheTicketAndKeepsTheCategories)
{
    const Product p = stored(1000, QStringLiteral("Thé vert"), 12.5, 4);
    // Puts the article in the ticket, since an empty ticket at the end would otherwise prove
    // nothing.
    cart().addProduct(p);
    const auto categoriesBefore = db().catalog().getAllCategoriesList().size();
    // With no categories to begin with, the equal sizes at the end would say nothing about keeping
    // them.
    ASSERT_GT(categoriesBefore, 0);
    open();
    answer(true);
    click(QStringLiteral("settingsClearCatalogue"));
    KAVRI_WAIT_EQ(CartViews::currentNoticeText(dialog), QStringLiteral("Le catalogue local et le panier actif ont été réinitialisés."), 10000);
    EXPECT_TRUE(db().catalog().getProducts().isEmpty());
    EXPECT_TRUE(cart().items().isEmpty());
    EXPECT_EQ(db().catalog().getAllCategoriesList().size(), categoriesBefore);
}

TEST_F(SettingsDataTest, TheDemoCatalogueIsImportedAfterItsQuestion)
{
    // Starting from an empty catalogue, the refused import must leave it empty and the final count
    // of 81 comes from the demo articles alone.
    db().catalog().clearAllProducts();
    open();
    // The refusal comes first: after an accepted import the catalogue could no longer show that a
    // "no" adds nothing.
    answer(false);
    click(QStringLiteral("settingsImportDemoCatalogue"));
    EXPECT_TRUE(db().catalog().getProducts().isEmpty());
    answer(true);
    click(QStringLiteral("settingsImportDemoCatalogue"));
    KAVRI_WAIT_EQ(CartViews::currentNoticeText(dialog), QStringLiteral("Catalogue de démonstration importé avec succès."), 20000);
    EXPECT_EQ(db().catalog().getProducts().size(), 81);
}

TEST_F(SettingsDataTest, RelaunchingTheSetupKeepsTheDataAndTheErpLink)
{
    stored(1000, QStringLiteral("Thé vert"), 12.5, 4);
    link();
    open();
    // A "no" leaves the window open and usable, so the same button can be pressed again below.
    answer(false);
    click(QStringLiteral("settingsRelaunchSetup"));
    EXPECT_TRUE(dialog->isVisible());
    answer(true);
    click(QStringLiteral("settingsRelaunchSetup"));
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_TRUE(dialog->isSaved());
    // Only the completion flag is cleared. Unlike after the factory reset, the article, the ERP
    // address and its key are all still there.
    EXPECT_FALSE(settings->isSetupCompleted());
    EXPECT_TRUE(db().catalog().getProductById(1000));
    EXPECT_EQ(settings->dolibarrUrl(), QStringLiteral("http://erp.lan"));
    EXPECT_EQ(settings->dolibarrApiKey(), QStringLiteral("k-123"));
}

TEST_F(SettingsDataTest, PicturesNarrowAndArabic)
{
    link();
    // 760 wide instead of the default 1280, to show how the rows fit when space is short.
    open(QSize(760, 900));
    picture(dialog, QStringLiteral("settings_data_narrow"));
    // The tab's content is pictured apart from the window, so parts outside the visible area can
    // be checked too.
    picture(dialog->tabContent(), QStringLiteral("settings_data_narrow_whole_tab"));
    dialog->selectAppLocale(QStringLiteral("ar"));
    ASSERT_TRUE(TestSupport::flushPostedEvents());
    // The tab is redrawn once the language change has been processed, and the layouts settle
    // before the picture, so that it shows the final arrangement.
    dialog->redrawTab();
    TestSupport::settleLayouts();
    picture(dialog, QStringLiteral("settings_data_arabic"));
    picture(dialog->tabContent(), QStringLiteral("settings_data_arabic_whole_tab"));
    // Leaves without saving; the French locale is put back by TearDown.
    dialog->reject();
}
