/*
 * Drives the parts lookup dialog through the app test fixture and checks what the vehicle strip
 * offers for each level of knowledge about the vehicle. A test fills a VehicleInfo, opens the
 * dialog on it, then finds child widgets by object name and reads their text, properties or the
 * dialog's state. Clicks travel from the strip to the shared state, which the tests read back, and
 * the database is queried to show that picking a variant stores nothing. Later tests take pictures
 * in the dark theme and in Arabic, and work out which character is painted leftmost in
 * right-to-left text. Background work has to settle before the pictures of the whole dialog and
 * the database check.
 */
#include "auto_parts_frame_fixture.h"

#include <QLabel>
#include <QTextLayout>

#include "core/database/auto_parts_store.h"
#include "core/services/kavri_locale_controller.h"
#include "views/pos/widgets/auto_parts_link_dialog.h"
#include "views/pos/widgets/auto_parts_lookup_look.h"
#include "views/pos/widgets/auto_parts_part_actions.h"
#include "views/pos/widgets/auto_parts_repair_order_dialog.h"
#include "views/pos/widgets/auto_parts_sale_consigne_dialog.h"
#include "views/pos/widgets/auto_parts_sale_order_dialog.h"
#include "views/pos/widgets/auto_parts_vehicle_strip.h"

namespace {

// Sets make, model and engine only. VIN and plate stay empty, so a plate found on the active
// vehicle after a chip click must have been carried over from the vehicle that was open before.
VehicleInfo variant(const QString& model, const QString& engine)
{
    VehicleInfo v;
    v.make = QStringLiteral("Renault");
    v.model = model;
    v.engine = engine;
    return v;
}

QStringList specLabels(QWidget* strip)
{
    QStringList labels;
    // isVisibleTo() asks whether the cell would show if the strip did, so the result does not
    // depend on the dialog being on screen. Cells come in the order of the child tree, which the
    // exact list comparison below relies on.
    for (QWidget* cell : strip->findChildren<QWidget*>(QStringLiteral("stripSpec")))
        if (cell->isVisibleTo(strip))
            labels << cell->property("specLabel").toString();
    return labels;
}

} // namespace

TEST_F(AutoPartsFrameTest, TheStripOffersTheNextStepForHowPreciselyTheVehicleIsKnown)
{
    // Only the make is known: "Choisir Modèle", its note even when compact.
    VehicleInfo makeOnly = clio();
    // Several names joined by " / " stand for a choice still to be made, so neither the model nor
    // the engine is settled here.
    makeOnly.model = QStringLiteral("Clio / Megane / Captur");
    makeOnly.engine = QStringLiteral("1.5 dCi / 1.2 TCe");
    makeOnly.precisionLevel = QStringLiteral("make_only_select_model");
    makeOnly.precisionNote = QStringLiteral("Choisissez le modèle exact.");
    // Both oil values are emptied so that the later check on "HUILE" proves the cell exists
    // without anything to show in it.
    makeOnly.oilSpec.viscosity.clear();
    makeOnly.oilSpec.capacityLiters.clear();
    // A precondition on the test data: if this vehicle did not ask for a model, the button checks
    // below would be testing another case.
    ASSERT_TRUE(makeOnly.needsModelSelection());
    auto dialog = open(makeOnly);
    AutoPartsVehicleStrip* strip = dialog->strip();
    strip->setCompact(true);
    auto* choose = strip->findChild<QPushButton*>(QStringLiteral("stripChooseModel"));
    ASSERT_NE(choose, nullptr);
    EXPECT_EQ(choose->text(), QStringLiteral("Choisir Modèle Renault"));
    EXPECT_EQ(strip->findChild<QPushButton*>(QStringLiteral("stripConfirm")), nullptr);
    ASSERT_NE(strip->findChild<QLabel*>(QStringLiteral("stripNote")), nullptr);
    // The oil cell is always there, even empty.
    EXPECT_TRUE(specLabels(strip).contains(QStringLiteral("HUILE")));
    QTest::mouseClick(choose, Qt::LeftButton);
    EXPECT_EQ(dialog->state().currentTab(), 1);
    // The click must do two things: move to tab 1 and preselect the make. Comparing with a filled
    // optional makes an unset selection fail too.
    EXPECT_EQ(dialog->state().selectedMake(), std::optional<QString>(QStringLiteral("Renault")));
    dialog->reject();

    // Exactly verified: no action but "Changer", the note only outside compact layout.
    VehicleInfo verified = clio(QStringLiteral("VF1LSDAAH12345678"), QStringLiteral("AB-1"));
    verified.precisionLevel = QStringLiteral("exact_verified");
    verified.precisionNote = QStringLiteral("VIN vérifié.");
    dialog = open(verified);
    // The strip belongs to its dialog, so the pointer is fetched again after each open(); the
    // former one refers to the dialog that was just replaced.
    strip = dialog->strip();
    strip->setCompact(false);
    EXPECT_EQ(strip->findChild<QPushButton*>(QStringLiteral("stripConfirm")), nullptr);
    EXPECT_EQ(strip->findChild<QPushButton*>(QStringLiteral("stripChooseModel")), nullptr);
    EXPECT_NE(strip->findChild<QPushButton*>(QStringLiteral("stripChange")), nullptr);
    EXPECT_NE(strip->findChild<QLabel*>(QStringLiteral("stripNote")), nullptr);
    EXPECT_EQ(strip->findChild<QWidget*>(QStringLiteral("stripBadge"))->property("badgeIcon").toString(), QStringLiteral("verified"));
    // Comparing the whole list pins the order as well as the content: a missing, additional or
    // moved cell fails.
    EXPECT_EQ(specLabels(strip), QStringList({ QStringLiteral("ANNÉE"), QStringLiteral("HUILE"), QStringLiteral("MOTEUR"),
                                     QStringLiteral("VIN"), QStringLiteral("IMMAT") }));
    strip->setCompact(true);
    // findChild() also finds hidden widgets, so a null result means the note has left the widget
    // tree by the time setCompact() returns, not that it is merely invisible.
    EXPECT_EQ(strip->findChild<QLabel*>(QStringLiteral("stripNote")), nullptr);
    dialog->reject();

    // A valid VIN whose engine is still open: no confirmation, the variants as chips.
    VehicleInfo open2 = clio(QStringLiteral("VF1LSDAAH12345678"));
    open2.engine = QStringLiteral("1.5 dCi 90 ch / 1.2 TCe 120 ch");
    open2.precisionLevel = QStringLiteral("model_exact_confirm_engine");
    open2.engineAmbiguous = true;
    open2.compatibleVehicles = { variant(QStringLiteral("Clio IV"), QStringLiteral("1.5 dCi 90 ch")),
        variant(QStringLiteral("Clio IV"), QStringLiteral("1.2 TCe 120 ch")) };
    // The VIN is valid here, so the refusal comes from the open engine: a valid VIN alone does not
    // allow confirmation.
    EXPECT_FALSE(AutoPartsVehicleStrip::canConfirm(open2));
    dialog = open(open2);
    strip = dialog->strip();
    EXPECT_EQ(strip->findChild<QPushButton*>(QStringLiteral("stripConfirm")), nullptr);
    // One chip for each entry of compatibleVehicles, two here. With a single entry, as in the next
    // case, there is nothing to choose and the row is left out.
    EXPECT_EQ(strip->findChildren<QPushButton*>(QStringLiteral("stripEngineChip")).size(), 2);
    EXPECT_EQ(strip->findChild<QLabel*>(QStringLiteral("stripChipsLabel"))->text(), QStringLiteral("Touchez la motorisation exacte pour confirmer :"));
    picture(strip, QStringLiteral("auto_parts_strip_engine_chips_light"));
    dialog->reject();

    // One variant only: no chips row.
    VehicleInfo single = clio(QStringLiteral("VF1LSDAAH12345678"));
    single.compatibleVehicles = { variant(QStringLiteral("Clio IV"), QStringLiteral("1.5 dCi 90 ch")) };
    EXPECT_TRUE(AutoPartsVehicleStrip::canConfirm(single));
    dialog = open(single);
    EXPECT_EQ(dialog->strip()->findChild<QWidget*>(QStringLiteral("stripChips")), nullptr);
    EXPECT_NE(dialog->strip()->findChild<QPushButton*>(QStringLiteral("stripConfirm")), nullptr);
    picture(dialog->strip(), QStringLiteral("auto_parts_strip_confirm_light"));

    // A filled button's ink follows its fill: the dark theme's light green and amber take the dark slate.
    QWidget host;
    // Fill and ink both put alpha first: 0xFF4ADE80 is an opaque green and "#ff0f172a" an opaque
    // slate. The light blue 0xFF7AA7FF still takes white, so the four cases cover both sides of
    // the choice.
    for (const auto& [fill, ink] : { std::pair { 0xFF4ADE80u, "#ff0f172a" }, std::pair { 0xFFFBBF24u, "#ff0f172a" },
                                     std::pair { 0xFF7AA7FFu, "#ffffffff" }, std::pair { 0xFF15803Du, "#ffffffff" } }) {
        QPushButton* b = AutoPartsLookupLook::filledButton(QStringLiteral("Confirmer"), QString(), QColor::fromRgba(fill), 44, &host);
        // The ink is looked for as text in the style sheet, so the spelling has to match exactly,
        // including the space after the colon and the lower-case hex digits. A failure prints the
        // fill in hex, as in the table.
        EXPECT_TRUE(b->styleSheet().contains(QStringLiteral("color: ") + QLatin1String(ink))) << std::hex << fill;
    }
}

TEST_F(AutoPartsFrameTest, AChipWithoutAValidVinActivatesTheVariantAndStoresNothing)
{
    // An empty VIN with a plate: the vehicle can be identified to the customer, but there is no
    // VIN to verify the engine against.
    VehicleInfo plateOnly = clio(QString(), QStringLiteral("55-A-1"));
    plateOnly.engine = QStringLiteral("1.5 dCi / 1.2 TCe");
    plateOnly.precisionLevel = QStringLiteral("model_exact_confirm_engine");
    plateOnly.compatibleVehicles = { variant(QStringLiteral("Clio IV"), QStringLiteral("1.5 dCi 90 ch")),
        variant(QStringLiteral("Clio IV"), QStringLiteral("1.2 TCe 120 ch")) };
    auto dialog = open(plateOnly);
    const QList<QPushButton*> chips = dialog->strip()->findChildren<QPushButton*>(QStringLiteral("stripEngineChip"));
    // Stops the test before chips.at(1), which needs a second entry.
    ASSERT_EQ(chips.size(), 2);
    QTest::mouseClick(chips.at(1), Qt::LeftButton);
    const std::optional<VehicleInfo>& active = dialog->state().activeVehicle();
    ASSERT_TRUE(active.has_value());
    // The second chip gives the second variant, so chips follow the order of compatibleVehicles.
    EXPECT_EQ(active->engine, QStringLiteral("1.2 TCe 120 ch"));
    EXPECT_EQ(active->licensePlate, QStringLiteral("55-A-1"));
    // "exact" and not "exact_verified": the engine was chosen by hand and no VIN backs it.
    EXPECT_EQ(active->precisionLevel, QStringLiteral("exact"));
    EXPECT_TRUE(active->precisionNote.startsWith(QStringLiteral("Sélection exacte : ")));
    // The list of variants survives the choice, which keeps the chips on the strip so that another
    // engine can still be picked.
    EXPECT_EQ(active->compatibleVehicles.size(), 2);
    // Settling comes before the query; asked straight after the click, the table could be empty
    // just because work was still pending.
    ASSERT_TRUE(settled(*dialog));
    EXPECT_TRUE(db().autoParts().getCustomerVehicles().isEmpty());
    // The chip of the variant now active is the current one.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        // The chips are looked up again on each poll, because the strip may replace its buttons
        // when the active vehicle changes and the earlier list would then hold stale pointers.
        const QList<QPushButton*> now = dialog->strip()->findChildren<QPushButton*>(QStringLiteral("stripEngineChip"));
        return now.size() == 2 && now.at(1)->property("current").toBool();
    }, 2000));
}

TEST_F(AutoPartsFrameTest, PicturesInTheDarkTheme)
{
    // The theme is switched before the dialog opens, so its widgets are built with the dark
    // colours from the start.
    dark();
    auto dialog = open();
    ASSERT_TRUE(settled(*dialog));
    picture(dialog.get(), QStringLiteral("auto_parts_lookup_no_vehicle_dark"));
    // Both VIN and plate are given; the plate is expected again further down as the prefilled
    // field of the repair order dialog.
    dialog->state().setActiveVehicle(clio(QStringLiteral("VF1LSDAAH12345678"), QStringLiteral("12345-A-6")));
    ASSERT_TRUE(settled(*dialog));
    picture(dialog.get(), QStringLiteral("auto_parts_lookup_vehicle_wide_dark"));

    using namespace AutoPartsPartActions;
    // The call has to return while its dialog is still open, since the next lines find that
    // dialog, picture it and close it. The other three helpers below are used the same way.
    promptConsigneAddition(dialog->state(), manualConsigneGroup(), dialog.get());
    auto* consigne = modal<AutoPartsSaleConsigneDialog>();
    ASSERT_NE(consigne, nullptr);
    picture(consigne, QStringLiteral("auto_parts_consigne_prompt_dark"));
    consigne->reject();
    showSpecialOrderDepositDialog(dialog->state(), manualConsigneGroup(), dialog.get());
    auto* order = modal<AutoPartsSaleOrderDialog>();
    ASSERT_NE(order, nullptr);
    picture(order, QStringLiteral("auto_parts_special_order_dark"));
    order->reject();
    // The repair order takes a stocked Product, whereas the other three dialogs start from a part
    // group.
    const Product pads = stored(30, QStringLiteral("Plaquettes AR"), 240, 2);
    handleAddPartToRepairOrder(dialog->state(), pads, dialog.get());
    auto* repair = modal<AutoPartsRepairOrderDialog>();
    ASSERT_NE(repair, nullptr);
    EXPECT_EQ(repair->plateField()->text(), QStringLiteral("12345-A-6"));
    picture(repair, QStringLiteral("auto_parts_repair_order_dark"));
    repair->reject();
    showLinkLocalProductModal(dialog->state(), manualConsigneGroup(), dialog.get());
    auto* link = modal<AutoPartsLinkDialog>();
    ASSERT_NE(link, nullptr);
    picture(link, QStringLiteral("auto_parts_link_dark"));
    link->reject();
}

// Which character of `text` the painter puts first on the left in a right-to-left paragraph.
static int leftmostInRightToLeft(const QString& text, const QFont& font)
{
    // Lays the text out without any widget, so the visual order can be asked for directly instead
    // of being read from pixels.
    QTextLayout layout(text, font);
    QTextOption option;
    option.setTextDirection(Qt::RightToLeft);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    // Wide enough to keep a short title on one line; if it wrapped, the left edge would describe
    // only its first part.
    line.setLineWidth(2000);
    layout.endLayout();
    // Probes one pixel inside the text's own left edge. xToCursor() returns a position between
    // characters, so the answer can be the index just before or just after the leftmost character.
    return line.xToCursor(line.naturalTextRect().left() + 1);
}

// Under Arabic the French tab titles keep their number in front ("1. Par ...", not "Par ... .1"),
// and a card's "+5 réf." its plus sign.
TEST_F(AutoPartsFrameTest, InArabicTabTitlesAndTheMoreReferencesLinkReadAsInFrench)
{
    // Restores French in its destructor, so a failed ASSERT, which returns from the test early,
    // does not leave Arabic on for later tests. Being declared before the dialog, it is destroyed
    // after it.
    struct InArabic {
        InArabic() { KavriLocaleController::instance().setLocaleCode(QStringLiteral("ar")); }
        ~InArabic() { KavriLocaleController::instance().setLocaleCode(QStringLiteral("fr")); }
    } arabic;
    auto dialog = open(clio(QStringLiteral("VF1RJA00062345678")));
    ASSERT_TRUE(settled(*dialog));
    // In a left-to-right dialog the order checked below would prove nothing, so the mirrored
    // layout is required first.
    ASSERT_EQ(dialog->layoutDirection(), Qt::RightToLeft);
    QList<QPushButton*> shown;
    for (int i = 0; i < 3; ++i)
        shown.append(dialog->findChild<QPushButton*>(QStringLiteral("autoPartsTab%1").arg(i)));
    shown.append(dialog->findChild<QPushButton*>(QStringLiteral("groupExpandLink")));
    for (QPushButton* button : shown) {
        ASSERT_NE(button, nullptr);
        const QString text = button->text();
        // Finds the number or plus sign instead of assuming index 0, as other characters may come
        // before it in the string.
        const int lead = int(text.indexOf(QRegularExpression(QStringLiteral("[0-9+]"))));
        ASSERT_GE(lead, 0) << text.toStdString();
        // The one extra position allows for the cursor falling after the character. With "1. Par",
        // lead is 0 and a result of 0 or 1 passes; if the number were painted at the right end,
        // the result would be a later index.
        EXPECT_LE(leftmostInRightToLeft(text, button->font()), lead + 1) << text.toStdString();
    }
}

// The lookup on a 1366 x 768 till, read in Arabic: a vehicle on the strip, its parts and the recent
// vehicles beside the VIN form.
TEST_F(AutoPartsFrameTest, PicturesOnASmallTillInArabic)
{
    struct InArabic {
        InArabic() { KavriLocaleController::instance().setLocaleCode(QStringLiteral("ar")); }
        ~InArabic() { KavriLocaleController::instance().setLocaleCode(QStringLiteral("fr")); }
    } arabic;
    ASSERT_EQ(QGuiApplication::layoutDirection(), Qt::RightToLeft);
    // The window gets the till's size before the dialog opens, because the dialog has to fit
    // within it; the bounds are checked below.
    window->resize(1366, 768);
    // Saved before the dialog opens, so that the recent vehicles have one entry to load.
    db().autoParts().saveCustomerVehicle({ { QStringLiteral("customer_id"), 12 }, { QStringLiteral("customer_name"), QStringLiteral("كريم العلوي") },
        { QStringLiteral("vin"), QStringLiteral("VF1RJA00062345678") }, { QStringLiteral("plate_number"), QStringLiteral("12345-A-6") },
        { QStringLiteral("make"), QStringLiteral("Renault") }, { QStringLiteral("model"), QStringLiteral("Clio IV") },
        { QStringLiteral("engine"), QStringLiteral("1.5 dCi 90 ch") } });
    auto dialog = open();
    ASSERT_TRUE(settled(*dialog));
    // The saved vehicle arrives in the state asynchronously; a picture taken sooner could show an
    // empty list.
    KAVRI_WAIT_TRUE(dialog->state().garageVehicles().size() == 1, 5000);
    EXPECT_LE(dialog->width(), 1366);
    EXPECT_LE(dialog->height(), 768);
    picture(dialog.get(), QStringLiteral("auto_parts_lookup_1366_rtl_no_vehicle"));
    dialog->state().setActiveVehicle(clio(QStringLiteral("VF1RJA00062345678"), QStringLiteral("12345-A-6")));
    ASSERT_TRUE(settled(*dialog));
    picture(dialog.get(), QStringLiteral("auto_parts_lookup_1366_rtl_vehicle"));
}
