/*
 * Checks how the make, model and engine tree is turned into entries and how choosing from it
 * produces the active vehicle. The first tests call the AutoPartsTreeEntries functions on plain
 * data; the fixture tests load the real tree into the state and click through the tab. A choice
 * goes from button to state, and the tab then redraws from the state, so each step waits for the
 * redraw before looking up the next button. The tree has to be loaded before a make is picked.
 */
#include "auto_parts_tabs_fixture.h"
#include "views/pos/widgets/auto_parts_make_model_tab.h"
#include "views/pos/widgets/auto_parts_tree_entries.h"

TEST(AutoPartsTreeEntriesTest, EngineLabelsGiveFuelPowerAndCode)
{
    // Each row covers one reading of a label. "1.9 D" is diesel on a lone D, "65/70 ch" keeps the
    // figure next to the unit and gives "70 ch", and "2.0 HDi" has neither power nor code, so both
    // come back empty.
    const struct {
        const char* label;
        const char* fuel;
        const char* hp;
        const char* code;
    } cases[] = {
        { "1.5 dCi 90 ch (K9K)", "Diesel", "90 ch", "K9K" },
        { "1.2 16V 75 ch", "Essence", "75 ch", "" },
        { "1.9 D 65 ch (F8Q)", "Diesel", "65 ch", "F8Q" },
        { "1.5 dCi 65/70 ch", "Diesel", "70 ch", "" },
        { "2.0 HDi", "Diesel", "", "" },
    };
    for (const auto& c : cases) {
        const QVariantMap entry = AutoPartsTreeEntries::engineEntry(QString::fromUtf8(c.label));
        EXPECT_EQ(entry.value("name").toString(), QString::fromUtf8(c.label));
        EXPECT_EQ(entry.value("fuel").toString(), QString::fromUtf8(c.fuel)) << c.label;
        EXPECT_EQ(entry.value("hp").toString(), QString::fromUtf8(c.hp)) << c.label;
        EXPECT_EQ(entry.value("code").toString(), QString::fromUtf8(c.code)) << c.label;
    }
}

TEST(AutoPartsTreeEntriesTest, ModelsCarryTheYearRangeAndTheClosestMakeIgnoresCase)
{
    // The second make has a model without engines, so the tree also holds an empty engine list.
    const VehicleTree tree { { QStringLiteral("RENAULT"), { { QStringLiteral("Clio IV"), { QStringLiteral("1.5 dCi 90 ch (K9K)") } } } },
                             { QStringLiteral("CITROËN"), { { QStringLiteral("C3"), {} } } } };
    const QList<QVariantMap> models = AutoPartsTreeEntries::modelsForMake(tree, QStringLiteral("RENAULT"));
    ASSERT_EQ(models.size(), 1);
    // The tree itself holds no years, so the range is supplied by modelsForMake().
    EXPECT_EQ(models.first().value("years").toString(), QStringLiteral("2006-2025"));
    EXPECT_EQ(models.first().value("engines").toList().first().toMap().value("code").toString(), QStringLiteral("K9K"));
    EXPECT_TRUE(AutoPartsTreeEntries::modelsForMake(tree, std::nullopt).isEmpty());
    // An unknown make gives an empty list here; finding a near match is left to closestMake().
    EXPECT_TRUE(AutoPartsTreeEntries::modelsForMake(tree, QStringLiteral("FIAT")).isEmpty());
    // Surrounding spaces and case are ignored, also for the accented letter. Next, "Renault
    // Trucks" still finds RENAULT, whose name it contains, while "Lada" finds nothing.
    EXPECT_EQ(AutoPartsTreeEntries::closestMake(tree, QStringLiteral(" Citroën ")), QStringLiteral("CITROËN"));
    EXPECT_EQ(AutoPartsTreeEntries::closestMake(tree, QStringLiteral("Renault Trucks")), QStringLiteral("RENAULT"));
    EXPECT_FALSE(AutoPartsTreeEntries::closestMake(tree, QStringLiteral("Lada")).has_value());
}

// Works on the tree the state loads, so expectations are taken from vehicleTree() instead of fixed
// make names.
class AutoPartsMakeModelTabTest : public AutoPartsTabsTest {
protected:
    // Needs makeState() first. Waiting for the callback and for a non-empty tree together lets the
    // tests use first() and last() on it.
    void withTree()
    {
        bool loaded = false;
        state->loadVehicleTree([&loaded](std::optional<QString>) { loaded = true; });
        KAVRI_WAIT_TRUE(loaded && !state->vehicleTree().isEmpty(), 10000);
    }

    // Looks the button up at each call and returns null if there is none, so no pointer is kept
    // across a redraw.
    static QPushButton* first(QWidget* tab, const QString& name) { return tab->findChild<QPushButton*>(name); }
};

TEST_F(AutoPartsMakeModelTabTest, PickingMakeModelAndEngineBuildsTheVehicleWithoutStoringIt)
{
    makeState();
    withTree();
    // Clears the make so that the tab starts with nothing chosen.
    state->setSelectedMake(std::nullopt);
    auto* tab = show<AutoPartsMakeModelTab>();
    picture(tab, QStringLiteral("auto_parts_make_model_tab_no_vehicle_light"));
    EXPECT_EQ(tab->findChildren<QPushButton*>(QStringLiteral("autoPartsMake")).size(), state->vehicleTree().size());
    EXPECT_NE(tab->findChild<QLabel*>(QStringLiteral("autoPartsEnginePrompt")), nullptr);

    first(tab, QStringLiteral("autoPartsMake"))->click();
    redrawn();
    EXPECT_EQ(state->selectedMake(), state->vehicleTree().first().first);
    ASSERT_NE(first(tab, QStringLiteral("autoPartsModel")), nullptr);
    first(tab, QStringLiteral("autoPartsModel"))->click();
    redrawn();
    ASSERT_TRUE(state->selectedModel().has_value());
    // Choosing a model must leave the engine open; the vehicle is built only after the engine
    // click.
    EXPECT_FALSE(state->selectedEngine().has_value());
    ASSERT_NE(first(tab, QStringLiteral("autoPartsEngine")), nullptr);
    // Typed with spaces and in lower case to show the clean-up: " ab-12 " becomes "AB-12" on the
    // vehicle.
    state->setPlateText(QStringLiteral(" ab-12 "));
    first(tab, QStringLiteral("autoPartsEngine"))->click();
    KAVRI_WAIT_TRUE(state->activeVehicle().has_value(), 10000);
    const VehicleInfo vehicle = *state->activeVehicle();
    EXPECT_EQ(vehicle.make, *state->selectedMake());
    EXPECT_EQ(vehicle.model, state->selectedModel()->value("model").toString());
    EXPECT_EQ(vehicle.year, QStringLiteral("2006-2025"));
    EXPECT_EQ(vehicle.licensePlate, QStringLiteral("AB-12"));
    // No VIN was entered, so the choice must not count as verified.
    EXPECT_NE(vehicle.precisionLevel, QStringLiteral("exact_verified"));
    redrawn();
    EXPECT_TRUE(first(tab, QStringLiteral("autoPartsEngine"))->property("selected").toBool());
    picture(tab, QStringLiteral("auto_parts_make_model_tab_vehicle_light"));
    // Pending events run before the query, so that a write posted by the click would be seen.
    ASSERT_TRUE(TestSupport::flushPostedEvents());
    EXPECT_TRUE(db().autoParts().getCustomerVehicles().isEmpty());

    // A new make clears the model and the engine.
    tab->findChildren<QPushButton*>(QStringLiteral("autoPartsMake")).last()->click();
    // Read right after the click without waiting for a redraw: the state drops the old model and
    // engine at once.
    EXPECT_FALSE(state->selectedModel().has_value());
    EXPECT_FALSE(state->selectedEngine().has_value());
}

TEST_F(AutoPartsMakeModelTabTest, AValidVinInTheFirstTabConfirmsTheChosenEngineAtOnce)
{
    makeState();
    withTree();
    auto* tab = show<AutoPartsMakeModelTab>();
    // Spaces and lower case again; the vehicle must carry the trimmed, upper-case VIN of 17
    // characters.
    state->setVinText(QStringLiteral(" vf1rja00062345678 "));
    state->setSelectedMake(state->vehicleTree().first().first);
    redrawn();
    first(tab, QStringLiteral("autoPartsModel"))->click();
    redrawn();
    first(tab, QStringLiteral("autoPartsEngine"))->click();
    KAVRI_WAIT_TRUE(state->activeVehicle().has_value(), 10000);
    EXPECT_EQ(state->activeVehicle()->vin, QStringLiteral("VF1RJA00062345678"));
    // The same clicks as in the previous test now give "exact_verified"; the valid VIN makes the
    // difference.
    EXPECT_EQ(state->activeVehicle()->precisionLevel, QStringLiteral("exact_verified"));
}

TEST_F(AutoPartsMakeModelTabTest, OpeningForAMakeSelectsTheClosestOneOrKeepsTheSelection)
{
    makeState();
    withTree();
    QList<int> requested;
    QObject::connect(state.get(), &AutoPartsLookupState::tabRequested, [&requested](int tab) { requested.append(tab); });
    const QString make = state->vehicleTree().last().first;
    AutoPartsTreeEntries::openModelSelectorForMake(*state, make.toLower());
    EXPECT_EQ(state->selectedMake(), make);
    AutoPartsTreeEntries::openModelSelectorForMake(*state, QStringLiteral("Marque inconnue xyz"));
    // An unknown make leaves the earlier selection alone instead of clearing it.
    EXPECT_EQ(state->selectedMake(), make);
    // Tab 1 is requested both times, even when no make was found. The extra parentheses keep the
    // macro from splitting the list at its comma.
    EXPECT_EQ(requested, (QList<int> { 1, 1 }));
}
