// The rules of the store, hardware and summary steps, what the final save makes of them, and
// the frame's layout.

#include <QCheckBox>
#include <QImage>
#include <QPainter>
#include <QPromise>
#include <QRegularExpression>
#include <QSignalSpy>

#include "../../core/network/mesh_test_support.h"
#include "core/services/admin_recovery_service.h"
#include "core/services/kavri_locale_controller.h"
#include "setup_test_support.h"
#include "views/setup/setup_summary_step.h"
#include "views/setup/setup_wizard_widgets.h"

namespace {

// Adds the helpers the cases share. The cases move between steps by writing the step number into
// the drafts, so the store step can be entered with fields the next button would refuse, and the
// final save meets the drafts exactly as the case left them.
class SetupWizardStepsTest : public SetupStationFixture {
protected:
    // Matches the label whole, with its trailing " :", against the rows as they stand at the call.
    // A missing row gives "<absent>", which keeps it apart from a row whose value is empty.
    static QString summaryValue(SetupWizardScreen& screen, const QString& label)
    {
        for (const auto& [name, value] : screen.findChild<SetupSummaryStep*>()->rows())
            if (name == label)
                return value;
        return QStringLiteral("<absent>");
    }

    static void toStep(SetupWizardScreen& screen, int step)
    {
        // Steps count from zero: 1 is the store, 2 the hardware, 3 the summary, so the pictures
        // named step2 and step4 belong to 1 and 3.
        screen.state()->update([step](SetupWizardDrafts& d) { d.step = step; });
    }

    void finish(SetupWizardScreen& screen)
    {
        // The spy is in place before the click, and wait() answers only to a signal that arrives
        // after it starts, so the save has to end from the event loop and not inside the click. On
        // a timeout the snack bar text goes into the failure, as that is where the wizard puts a
        // refusal. The assertion leaves this helper, not the case that called it.
        QSignalSpy finished(&screen, &SetupWizardScreen::setupFinished);
        toStep(screen, 3);
        click(&screen, "setupFinishButton");
        ASSERT_TRUE(finished.wait(10000)) << snackBar(&screen).toStdString();
    }
};

TEST_F(SetupWizardStepsTest, TheAdministratorsPinIsJudgedOnItsStep)
{
    auto screen = standalone();
    SetupWizardState& state = *screen->state();
    const QString weak = QStringLiteral("Code PIN trop faible ou interdit (évitez 1234, 0000, 1111, 5678). Choisissez au moins 4 chiffres.");
    struct Case {
        const char* pin;
        QString refusal;
    };
    // An empty PIN has a message of its own, and the other refusals share one text. They cover
    // runs (1234, 123456), one digit repeated (0000, 777777), three digits (482), a letter among
    // digits (48a6) and nine digits. Blanks around a good PIN do not count against it, and eight
    // digits pass.
    const Case cases[] = {
        {"", QStringLiteral("Veuillez définir un code PIN Administrateur sécurisé pour cette caisse.")},
        {"1234", weak}, {"0000", weak}, {"5678", weak}, {"123456", weak}, {"777777", weak}, {"482", weak}, {"48a6", weak},
        {"123456789", weak}, {" 4826 ", QString()}, {"90817263", QString()},
    };
    for (const Case& c : cases) {
        state.update([&c](SetupWizardDrafts& d) { d.adminPin = QString::fromLatin1(c.pin); });
        // No refusal comes back as an empty optional. value_or turns it into an empty string,
        // which is how the table writes a PIN that passes.
        EXPECT_EQ(state.validateAdminStep().value_or(QString()), c.refusal) << c.pin;
    }
}

// An ICE imported from the ERP as it is written there reaches the profile step and the save
// whole, invalid or not; only typing is held to fifteen characters.
TEST_F(SetupWizardStepsTest, AnImportedIceIsNeverCutByTheField)
{
    auto screen = standalone();
    SetupWizardState& state = *screen->state();
    // Both are longer than the fifteen characters typing allows: the first has 15 digits and 4
    // blanks, 19 in all, the second 16 digits.
    for (const QString& ice : { QStringLiteral("001 525 479 000 088"), QStringLiteral("0015254790000880") }) {
        // The draft is written while the first step is current and the store step is entered
        // afterwards, so the field is filled from a draft that was already there. A cut made while
        // filling it would show in the field or come back into the draft.
        toStep(*screen, 0);
        state.update([&ice](SetupWizardDrafts& d) { d.ice = ice; });
        toStep(*screen, 1);
        EXPECT_EQ(state.drafts().ice, ice);
        EXPECT_EQ(find<QLineEdit>(screen.get(), "setupIce")->text(), ice);
    }
    auto* field = find<QLineEdit>(screen.get(), "setupIce");
    field->clear();
    // Seventeen digits are typed into an empty field; the first fifteen stay and the final 99 is
    // dropped.
    QTest::keyClicks(field, QStringLiteral("00152547900008899"));
    EXPECT_EQ(state.drafts().ice, QStringLiteral("001525479000088"));
}

TEST_F(SetupWizardStepsTest, TheTradeSetsItsDefaultsAndTheChipsFollowTheDrafts)
{
    SettingsUpdate stored;
    stored.currency = QStringLiteral("€");
    stored.deviceRole = DeviceRole::kdsCuisine;
    auto screen = standalone(stored);
    // A reference to the live drafts, not a copy: the expectations below read what the latest
    // click has left there.
    const SetupWizardDrafts& d = screen->state()->drafts();
    toStep(*screen, 1);

    // A stored "€" is the euro chip, and stays "€" until another chip is chosen.
    EXPECT_TRUE(find<QPushButton>(screen.get(), "setupCurrencyEUR")->isChecked());
    click(screen.get(), "setupCurrencyEUR");
    EXPECT_EQ(d.currency, QStringLiteral("€"));
    EXPECT_TRUE(find<QPushButton>(screen.get(), "setupCurrencyEUR")->isChecked());
    // Going to another currency and back is what rewrites the draft from the sign to the code; the
    // click above, on the chip already chosen, changed nothing.
    click(screen.get(), "setupCurrencyDH");
    click(screen.get(), "setupCurrencyEUR");
    EXPECT_EQ(d.currency, QStringLiteral("EUR"));

    // No rate has been picked by hand yet, so the trade may set it: 10 for a restaurant here, then
    // 20 for retail further down.
    click(screen.get(), "setupMode_restaurant");
    EXPECT_DOUBLE_EQ(d.vatRate, 10.0);
    EXPECT_TRUE(d.floorPlan);
    // A role the step does not offer stays, no chip chosen, with the master address field.
    EXPECT_EQ(d.role, DeviceRole::kdsCuisine);
    EXPECT_FALSE(find<QPushButton>(screen.get(), "setupRole_masterPos")->isChecked());
    EXPECT_FALSE(find<QPushButton>(screen.get(), "setupRole_secondaryPos")->isChecked());
    EXPECT_TRUE(find<QWidget>(screen.get(), "setupMasterIp")->isVisible());
    // Ticked so that the later change to trades without table service has a choice to clear.
    QTest::mouseClick(find<QCheckBox>(screen.get(), "setupQuickCafe"), Qt::LeftButton);
    picture(*find<QWidget>(screen.get(), "setupStepStore"), QStringLiteral("setup_step2_restaurant_whole_page.png"));
    click(screen.get(), "setupMode_retail");
    EXPECT_DOUBLE_EQ(d.vatRate, 20.0);
    EXPECT_FALSE(find<QWidget>(screen.get(), "setupRestaurantBox")->isVisible());

    // A rate picked by hand outranks the presets. After 14 is clicked, the restaurant, which gave
    // 10 above, and then the supermarket both leave it at 14.
    click(screen.get(), "setupRate14");
    click(screen.get(), "setupMode_restaurant");
    click(screen.get(), "setupMode_supermarket");
    EXPECT_DOUBLE_EQ(d.vatRate, 14.0);
    // The kitchen role survived the restaurant preset, but a trade without table service has no
    // use for it: the till is a master again and the hospitality choices are cleared with it.
    EXPECT_EQ(d.role, DeviceRole::masterPos);
    EXPECT_FALSE(d.floorPlan || d.quickCafe || d.payFirst);

    click(screen.get(), "setupVatOff");
    EXPECT_TRUE(d.vatDisabled);
    EXPECT_FALSE(find<QWidget>(screen.get(), "setupRate20")->isVisible());
}

TEST_F(SetupWizardStepsTest, TheSummaryShowsWhatWillBeSavedAndNothingElse)
{
    SettingsUpdate stored;
    // A rate with a fraction, to be printed as 5.5%; the 7.0 set further down must read 7%,
    // without a decimal.
    stored.defaultVatRate = 5.5;
    stored.companyEmail = QStringLiteral("contact@atlas.ma");
    auto screen = standalone(stored);
    SetupWizardState& state = *screen->state();
    // A blank station name and an empty administrator name must show their default texts. The
    // server address, the role and the floor plan are filled in although neither the ERP mode nor
    // a restaurant trade is chosen, so a summary that merely listed the filled drafts would give
    // itself away.
    state.update([](SetupWizardDrafts& d) {
        d.storeName = QStringLiteral("Atlas");
        d.stationName = QStringLiteral("  ");
        d.adminName = QString();
        d.serverUrl = QStringLiteral("https://erp.atlas.ma/api/index.php");
        d.phone = QStringLiteral("0522000000");
        d.role = DeviceRole::secondaryPos;
        d.floorPlan = true;
    });
    toStep(*screen, 3);
    EXPECT_EQ(summaryValue(*screen, QStringLiteral("Mode de fonctionnement :")), QStringLiteral("Mode Autonome (Hors-ligne)"));
    EXPECT_EQ(summaryValue(*screen, QStringLiteral("Régime TVA :")), QStringLiteral("Avec TVA (Défaut 5.5%)"));
    EXPECT_EQ(summaryValue(*screen, QStringLiteral("Poste de caisse :")), QStringLiteral("Caisse Principale"));
    EXPECT_EQ(summaryValue(*screen, QStringLiteral("Administrateur :")), QStringLiteral("Administrateur"));
    // The address and the ICE were given no value in this case; the other rows belong to trades
    // with table service. The role and the floor plan do hold values in the drafts, so it is the
    // trade that keeps them out.
    for (const char* hidden : {"Adresse :", "ICE :", "Rôle Appareil (LAN) :", "Plan de Salle 2D :", "Workflow Cuisine :", "Mode Café Rapide :"})
        EXPECT_EQ(summaryValue(*screen, QString::fromUtf8(hidden)), QStringLiteral("<absent>")) << hidden;
    // Goes through the rows themselves, because looking up one label would miss a phone number or
    // an e-mail printed under another. The labels are searched for the paper cutter and the
    // sounds, which have no place here either.
    for (const auto& [label, value] : screen->findChild<SetupSummaryStep*>()->rows()) {
        EXPECT_FALSE(value.contains(QStringLiteral("0522000000")) || value.contains(QStringLiteral("contact@")));
        EXPECT_FALSE(label.contains(QStringLiteral("Auto-Cut")) || label.contains(QStringLiteral("Sons")));
    }

    // The summary is already on screen and is not entered again, so its rows must follow the
    // drafts by themselves.
    state.update([](SetupWizardDrafts& d) {
        d.erpMode = true;
        d.vatRate = 7.0;
        d.mode = PosOperatingMode::fastFood;
        d.masterIp = QStringLiteral(" 192.168.1.50 ");
        d.payFirst = true;
    });
    // The server is shown without the /api/index.php tail it was typed with.
    EXPECT_EQ(summaryValue(*screen, QStringLiteral("Mode de fonctionnement :")), QStringLiteral("Synchronisé avec Kavri ERP (https://erp.atlas.ma)"));
    EXPECT_EQ(summaryValue(*screen, QStringLiteral("Régime TVA :")), QStringLiteral("Avec TVA (Défaut 7%)"));
    EXPECT_EQ(summaryValue(*screen, QStringLiteral("Rôle Appareil (LAN) :")), QStringLiteral("Caisse Secondaire (Multi-Caisse Magasin)"));
    // The draft keeps the blanks around the address; the row shows it trimmed.
    EXPECT_EQ(summaryValue(*screen, QStringLiteral("IP Caisse Master :")), QStringLiteral("192.168.1.50"));
    EXPECT_EQ(summaryValue(*screen, QStringLiteral("Workflow Cuisine :")), QStringLiteral("Fast-Food / Comptoir (Payer d'abord)"));
    picture(*find<QWidget>(screen.get(), "setupStepSummary"), QStringLiteral("setup_step4_summary_fast_food_whole_page.png"));
}

TEST_F(SetupWizardStepsTest, ARestaurantKeepsTheFloorPlanChoiceOverThePreset)
{
    auto screen = standalone();
    toStep(*screen, 1);
    type(screen.get(), "setupStoreName", QStringLiteral("Dar Zitoun"));
    type(screen.get(), "setupAdminPin", QStringLiteral("6042"));
    click(screen.get(), "setupMode_restaurant");
    // The restaurant preset has just switched the floor plan on, so this click switches it off.
    // The save must not apply the preset a second time over that choice.
    QTest::mouseClick(find<QCheckBox>(screen.get(), "setupFloorPlan"), Qt::LeftButton);
    click(screen.get(), "setupVatOff");
    // Stops here if the click missed the box, since the saved value would then tell nothing about
    // the choice.
    ASSERT_FALSE(screen->state()->drafts().floorPlan);
    finish(*screen);
    EXPECT_EQ(settings->posOperatingMode(), PosOperatingMode::restaurant);
    EXPECT_FALSE(settings->useFloorPlans());
    EXPECT_TRUE(settings->isVatDisabled());
    // Switching VAT off is stored as two settings, and both have to be on after the save.
    EXPECT_TRUE(settings->removeVatForPassager());
}

TEST_F(SetupWizardStepsTest, ASupermarketDropsTheHospitalityChoicesPreloadedFromOldSettings)
{
    SettingsUpdate stored;
    stored.deviceRole = DeviceRole::secondaryPos;
    stored.masterServerIp = QStringLiteral("192.168.1.50");
    stored.useFloorPlans = true;
    stored.quickBarCashMode = true;
    auto screen = standalone(stored);
    toStep(*screen, 1);
    type(screen.get(), "setupStoreName", QStringLiteral("Marche Vert"));
    type(screen.get(), "setupAdminPin", QStringLiteral("6042"));
    // Written straight into the drafts and not clicked, because the click on a trade chip clears
    // the hospitality choices itself, as the case on trade defaults shows. Here they must still be
    // present when the save begins, which the next assertion confirms, so it is the save that has
    // to drop them.
    screen->state()->update([](SetupWizardDrafts& d) { d.mode = PosOperatingMode::supermarket; });
    ASSERT_TRUE(screen->state()->drafts().quickCafe);
    // Zero is a real choice and must not be taken for a rate left unset, which would bring a
    // default back.
    click(screen.get(), "setupRate0");
    finish(*screen);
    // "0% (Exonéré)" chosen is what is saved.
    EXPECT_DOUBLE_EQ(settings->defaultVatRate(), 0.0);
    EXPECT_EQ(settings->posOperatingMode(), PosOperatingMode::supermarket);
    EXPECT_EQ(settings->deviceRole(), DeviceRole::masterPos);
    // A master has no master above it: once the role falls back to masterPos, the old address goes
    // too.
    EXPECT_TRUE(settings->masterServerIp().isEmpty());
    EXPECT_FALSE(settings->useFloorPlans());
    EXPECT_FALSE(settings->quickBarCashMode());
    EXPECT_FALSE(settings->payFirstFastFoodMode());
}

TEST_F(SetupWizardStepsTest, AShopAlreadySetUpKeepsItsIdentityItsTradeAndItsFile)
{
    // Marked as set up before the wizard is built, so it opens over an existing shop and not a new
    // one.
    store.setBool(QStringLiteral("pos_setup_completed"), true);
    SettingsUpdate stored;
    stored.companyName = QStringLiteral("Cafe Atlas");
    stored.companyAddress = QStringLiteral("12 rue de Fès");
    stored.companyPhone = QStringLiteral("0522 11 22 33");
    stored.companyIce = QStringLiteral("001525479000088");
    stored.posOperatingMode = PosOperatingMode::restaurant;
    auto screen = standalone(stored);
    // Noted before the save. The same slug afterwards means the shop was not moved to another
    // tenant on account of a name that has not changed.
    const QString slug = settings->activeTenantSlug();
    toStep(*screen, 1);
    EXPECT_EQ(find<QLineEdit>(screen.get(), "setupStoreName")->text(), QStringLiteral("Cafe Atlas"));
    EXPECT_EQ(screen->state()->drafts().ice, QStringLiteral("001525479000088"));
    EXPECT_EQ(screen->state()->drafts().mode, PosOperatingMode::restaurant);
    // The PIN is the one thing typed here; the name, address, ICE and trade saved below come from
    // the drafts preloaded with the stored settings.
    type(screen.get(), "setupAdminPin", QStringLiteral("6042"));
    finish(*screen);
    EXPECT_EQ(settings->activeTenantSlug(), slug);
    EXPECT_EQ(settings->companyIce(), QStringLiteral("001525479000088"));
    EXPECT_EQ(settings->companyAddress(), QStringLiteral("12 rue de Fès"));
    EXPECT_EQ(settings->posOperatingMode(), PosOperatingMode::restaurant);
}

TEST_F(SetupWizardStepsTest, OnlyTheLastRecoveryCodeShownUnlocks)
{
    auto screen = standalone();
    toStep(*screen, 1);
    click(screen.get(), "setupStoreRecoveryGenerate");
    const QString first = find<QLineEdit>(screen.get(), "setupStoreRecoveryCode")->text();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^KVR-[2-9A-HJ-NP-Z]{4}-[2-9A-HJ-NP-Z]{4}-[2-9A-HJ-NP-Z]{4}$")).match(first).hasMatch()) << first.toStdString();
    // The hash is stored as soon as the code is generated, before the wizard is finished, and it
    // does not contain the code in clear.
    EXPECT_FALSE(settings->adminRecoveryCodeHash().isEmpty());
    EXPECT_FALSE(settings->adminRecoveryCodeHash().contains(first));
    EXPECT_TRUE(rootServices->recovery().verifyRecoveryCode(first));
    picture(*screen, QStringLiteral("setup_step2_recovery_code.png"));

    click(screen.get(), "setupStoreRecoveryRegenerate");
    // Taken from the draft and not from the field, so that the summary field can be compared with
    // it at the end. The new code replaces the stored hash, which is why the first one stops
    // unlocking.
    const QString second = screen->state()->drafts().recoveryCode.value_or(QString());
    EXPECT_NE(second, first);
    EXPECT_FALSE(rootServices->recovery().verifyRecoveryCode(first));
    EXPECT_TRUE(rootServices->recovery().verifyRecoveryCode(second));
    // The summary shows the same code.
    toStep(*screen, 3);
    EXPECT_EQ(find<QLineEdit>(screen.get(), "setupSummaryRecoveryCode")->text(), second);
}

TEST_F(SetupWizardStepsTest, TheCardFollowsTheWindow)
{
    auto wide = standalone({}, QSize(1400, 900));
    // In a window of 1400 by 900 the card does not stretch to the edges.
    EXPECT_EQ(wide->card()->size(), QSize(960, 740));
    for (auto* pair : wide->findChildren<SetupResponsivePair*>()) {
        if (pair->isVisible()) {
            EXPECT_TRUE(pair->isSideBySide());
        }
    }
    picture(*wide, QStringLiteral("setup_wide_window.png"));

    wide->resize(590, 700);
    toStep(*wide, 1);
    // The resize and the change of step have to be delivered and laid out before the geometry is
    // read.
    QApplication::processEvents();
    // The narrow window leaves margins of 8 at the sides and 12 above and below: 590 - 16 = 574
    // and 700 - 24 = 676.
    EXPECT_EQ(wide->card()->geometry(), QRect(8, 12, 574, 676));
    for (auto* pair : wide->findChildren<SetupResponsivePair*>()) {
        if (pair->isVisible()) {
            EXPECT_FALSE(pair->isSideBySide());
        }
    }
    picture(*wide, QStringLiteral("setup_step2_narrow_window.png"));
}

// Under Arabic the wizard lays out right to left and its buttons paint their French texts in a
// right-to-left paragraph: "80 mm (Standard POS)" must not read "mm (Standard POS) 80", nor
// "EUR (€)" "(€) EUR", nor "20% (Normal)" "(Normal) 20%".
TEST_F(SetupWizardStepsTest, UnderArabicEveryButtonReadsAsWritten)
{
    KavriLocaleController::instance().setLocaleCode(QStringLiteral("ar"));
    // Puts French back when the case ends, also when an assertion leaves it early, because the
    // controller is shared with the cases that follow. It is declared before the screen and so
    // destroyed after it: the wizard is gone by the time the language changes.
    struct French {
        ~French() { KavriLocaleController::instance().setLocaleCode(QStringLiteral("fr")); }
    } french;
    auto screen = standalone({}, QSize(1024, 768));
    screen->state()->applyOperatingModeDefaults(PosOperatingMode::restaurant);
    // In a left-to-right wizard the two pictures compared below would be the same by construction
    // and the case would prove nothing.
    ASSERT_TRUE(screen->isRightToLeft());

    // The text as the button paints it, against the same text in a left-to-right paragraph.
    const auto painted = [](const QPushButton* button, Qt::LayoutDirection direction) {
        const QFontMetrics metrics(button->font());
        // Sized from the text itself with a small margin, and the text is centred, so both
        // directions give images of equal size and the text does not shift to one side. What can
        // still differ between the pixels is the order of the characters.
        QImage image(metrics.horizontalAdvance(button->text()) + 8, metrics.height() + 4, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setFont(button->font());
        painter.setPen(Qt::black);
        // The painter's direction sets the base direction of the paragraph, which decides where
        // numbers and brackets land around Latin text.
        painter.setLayoutDirection(direction);
        painter.drawText(image.rect(), Qt::AlignCenter, button->text());
        return image;
    };
    int checked = 0;
    // Hidden buttons are returned as well, so those of the steps not on screen are compared
    // without visiting each step.
    for (const QPushButton* button : screen->findChildren<QPushButton*>()) {
        if (button->text().isEmpty())
            continue;
        ++checked;
        EXPECT_TRUE(painted(button, button->layoutDirection()) == painted(button, Qt::LeftToRight))
            << button->objectName().toStdString() << ": " << button->text().toStdString();
    }
    // Keeps the loop from passing on nothing, should the buttons no longer be found or have lost
    // their texts.
    EXPECT_GT(checked, 20);
    toStep(*screen, 1);
    picture(*screen, QStringLiteral("setup_store_step_arabic.png"));
    toStep(*screen, 2);
    picture(*screen, QStringLiteral("setup_hardware_step_arabic.png"));
}

} // namespace

namespace {

// A shop's master and the new till being set up as its secondary. The till was a master until
// it was set up, as every new installation is: on the master's port, at a loopback address of
// its own.
struct MasterAndNewTill {
    // The order of the members matters: the port comes from starting the master, and the till's
    // configuration is made from that port. C++ initialises them as declared, so moving one up
    // would use a value not yet set.
    MeshStation master;
    const quint16 port = master.startMaster(true);
    MeshStation till { newTillConfig(port) };

    MasterAndNewTill() { till.startMaster(); }
    static LanMeshService::Config newTillConfig(quint16 port)
    {
        LanMeshService::Config config = MeshStation::fastConfig();
        config.port = port;
        // Two listeners cannot share one port on the same address; with its own loopback address
        // the till can run as a master beside the real one until the wizard changes its role.
        config.listenAddress = QHostAddress(QStringLiteral("127.0.0.2"));
        return config;
    }
};

} // namespace

TEST_F(SetupWizardStepsTest, ASecondaryTillSetUpWithTheMastersCodeBecomesItsClientAtOnce)
{
    MasterAndNewTill shop;
    MeshStation& master = shop.master;
    MeshStation& till = shop.till;
    // Set before standalone() builds the wizard, so that the save acts on this till's mesh.
    wizardMesh = till.mesh.get();

    auto screen = standalone();
    toStep(*screen, 1);
    type(screen.get(), "setupStoreName", QStringLiteral("Dar Zitoun"));
    type(screen.get(), "setupAdminPin", QStringLiteral("6042"));
    click(screen.get(), "setupMode_restaurant");
    click(screen.get(), "setupRole_secondaryPos");
    ASSERT_TRUE(find<QWidget>(screen.get(), "setupMasterPairingCode")->isVisible());
    type(screen.get(), "setupMasterIp", QStringLiteral("127.0.0.1"));
    // Letters never get in; five digits are refused on the step.
    type(screen.get(), "setupMasterPairingCode", QStringLiteral("12a345"));
    EXPECT_EQ(screen->state()->drafts().pairingCode, QStringLiteral("12345"));
    // The refusal has to come on the step itself: the message appears and the step stays at 1,
    // with nothing saved.
    click(screen.get(), "setupNextButton");
    EXPECT_EQ(snackBar(screen.get()), QStringLiteral("Le code PIN LAN affiché sur la Caisse Principale comporte 6 chiffres."));
    EXPECT_EQ(screen->state()->drafts().step, 1);

    type(screen.get(), "setupMasterPairingCode", master.mesh->pairingCode());
    picture(*find<QWidget>(screen.get(), "setupRestaurantBox"), QStringLiteral("setup_step2_secondary_till_pairing_code.png"));
    finish(*screen);
    EXPECT_EQ(settings->deviceRole(), DeviceRole::secondaryPos);
    EXPECT_EQ(settings->masterServerIp(), QStringLiteral("127.0.0.1"));
    // The connection is made over real sockets and may still be under way when the wizard reports
    // that it has finished.
    KAVRI_WAIT_TRUE(till.mesh->isClientConnected(), 10000);
    EXPECT_FALSE(till.mesh->isServerRunning());
    EXPECT_EQ(master.mesh->clientCount(), 1);
    // The code has to reach the till's own vault, and not just serve for the connection made now.
    EXPECT_EQ(till.vault->readSecret(LanMeshService::kClientPairingCodeKey), std::optional<QString>(master.mesh->pairingCode()));
}

// In ERP mode the station reads as set up while its first synchronisation still runs, minutes on
// a large catalogue: by then the secondary holds its master's code and answers as master no more.
TEST_F(SetupWizardStepsTest, AnErpSecondaryHoldsItsPairingCodeBeforeItReadsAsSetUp)
{
    MasterAndNewTill shop;
    MeshStation& master = shop.master;
    MeshStation& till = shop.till;
    wizardMesh = till.mesh.get();
    // Holds the first synchronisation open: its future stays unfinished until the case calls
    // finish(), which gives time to look at the station in between.
    QPromise<bool> firstSync;
    syncAll = [&firstSync] { return firstSync.future(); };

    auto screen = standalone();
    screen->state()->update([&](SetupWizardDrafts& d) {
        d.erpMode = true;
        d.serverUrl = QStringLiteral("https://erp.dar-zitoun.ma");
        d.apiKey = QStringLiteral("cle-Ab1lO0");
        // Stands for a connection test that has passed, as no ERP server answers in this case.
        d.lastTest = SetupTestResult::success;
        d.storeName = QStringLiteral("Dar Zitoun");
        d.adminPin = QStringLiteral("6042");
        d.mode = PosOperatingMode::restaurant;
        d.role = DeviceRole::secondaryPos;
        d.masterIp = QStringLiteral("127.0.0.1");
        d.pairingCode = master.mesh->pairingCode();
    });
    firstSync.start();
    QSignalSpy finished(screen.get(), &SetupWizardScreen::setupFinished);
    toStep(*screen, 3);
    click(screen.get(), "setupFinishButton");
    KAVRI_WAIT_TRUE(settings->isSetupCompleted(), 10000);
    // The moment under test: the station already reads as set up, yet the wizard has not finished,
    // because the synchronisation is still running.
    EXPECT_TRUE(finished.isEmpty());
    // Read at once and without waiting. If the code were stored or the server stopped after the
    // station is marked as set up, these two checks could catch it in between.
    EXPECT_EQ(till.vault->readSecret(LanMeshService::kClientPairingCodeKey), std::optional<QString>(master.mesh->pairingCode()));
    EXPECT_FALSE(till.mesh->isServerRunning());

    // Lets the synchronisation end with success; the wizard's own end can come only after this.
    firstSync.addResult(true);
    firstSync.finish();
    ASSERT_TRUE(finished.wait(10000)) << snackBar(screen.get()).toStdString();
    KAVRI_WAIT_TRUE(till.mesh->isClientConnected(), 10000);
}

