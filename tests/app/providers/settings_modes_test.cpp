/*
 * Drives one settings provider through its operating modes, device roles, layout texts and trade
 * presets, and checks the answers it derives from them. Each test takes a loaded provider from the
 * fixture, changes it through save() or a setter, and reads the predicates back from that same
 * provider. Some checks also read the fixture's store directly, which pins the text that is kept
 * as well as the answer given. State carries over from step to step within a test, so the order of
 * the calls matters.
 */
#include "settings_fixture.h"

#include <QCoreApplication>

namespace {

TEST_F(SettingsFixture, ModePredicatesFollowTheTruthTable)
{
    struct Case {
        PosOperatingMode mode;
        bool floorPlans;
        // useFloorPlans is the answer the provider gives, not the switch that was saved: for a
        // supermarket with floorPlans true it is still false. Workspace and hospitality are
        // separate answers too. A restaurant with the switch off has both, while fast food with it
        // off is hospitality without a workspace.
        bool tableService, fastFood, autoParts, useFloorPlans, workspace, hospitality;
        // Several operating modes share one business: restaurant and fastFood both report
        // B::restaurant, so the operating mode cannot be recovered from this value.
        BusinessMode business;
    };
    using M = PosOperatingMode;
    using B = BusinessMode;
    const std::vector<Case> cases = {
        {M::retail, false, false, false, false, false, false, false, B::retail},
        {M::retail, true, false, false, false, true, true, true, B::retail},
        {M::supermarket, false, false, false, false, false, false, false, B::supermarket},
        {M::supermarket, true, false, false, false, false, false, false, B::supermarket},
        {M::restaurant, false, true, false, false, false, true, true, B::restaurant},
        {M::restaurant, true, true, false, false, true, true, true, B::restaurant},
        {M::fastFood, false, false, true, false, false, false, true, B::restaurant},
        {M::fastFood, true, false, true, false, true, true, true, B::restaurant},
        {M::autoParts, false, false, false, true, false, false, false, B::autoParts},
        {M::autoParts, true, false, false, true, true, true, true, B::autoParts},
    };
    // One provider serves all the rows, so each row must set both inputs again. The last row saves
    // the switch as on, and that is the value the store check after the loop reads; a new last row
    // with the switch off would make it fail.
    auto settings = loaded();
    for (const Case& c : cases) {
        SettingsUpdate update;
        update.posOperatingMode = c.mode;
        update.useFloorPlans = c.floorPlans;
        save(*settings, update);
        // EXPECT_EQ lets the loop run on after a mismatch, so the label has to say which row
        // failed.
        const std::string label = enumName(c.mode).toStdString() + (c.floorPlans ? " on" : " off");
        EXPECT_EQ(settings->isTableServiceMode(), c.tableService) << label;
        EXPECT_EQ(settings->isFastFoodMode(), c.fastFood) << label;
        EXPECT_EQ(settings->isAutoPartsMode(), c.autoParts) << label;
        EXPECT_EQ(settings->useFloorPlans(), c.useFloorPlans) << label;
        EXPECT_EQ(settings->hasFloorPlanWorkspace(), c.workspace) << label;
        EXPECT_EQ(settings->isHospitalityMode(), c.hospitality) << label;
        EXPECT_EQ(settings->businessMode(), c.business) << label;
    }
    // The stored switch stays as it was given, even where a supermarket ignores it.
    EXPECT_EQ(store.getBool(QStringLiteral("pos_use_floor_plans")), std::optional<bool>(true));
}

TEST_F(SettingsFixture, RolePredicatesAndLayoutTexts)
{
    auto settings = loaded();
    ASSERT_TRUE(settings->setDeviceRole(DeviceRole::kioskClient).success);
    EXPECT_TRUE(settings->isKioskMode());
    EXPECT_FALSE(settings->isKdsMode());
    // The role is stored as the text kioskClient and not as a number, so this line pins the stored
    // format.
    EXPECT_EQ(store.getString(QStringLiteral("pos_device_role")), std::optional<QString>(QStringLiteral("kioskClient")));
    ASSERT_TRUE(settings->setDeviceRole(DeviceRole::kdsCuisine).success);
    EXPECT_TRUE(settings->isKdsMode());
    ASSERT_TRUE(settings->setDeviceRole(DeviceRole::orderCallingScreen).success);
    EXPECT_TRUE(settings->isOrderCallingMode());

    // Created after the role changes, so the spy counts only the layout and catalogue calls that
    // follow.
    QSignalSpy spy(settings.get(), &SettingsProvider::changed);
    ASSERT_TRUE(settings->setPosLayoutMode(QStringLiteral("Visual")).success);
    // The layout text is matched by exact case: "Visual" is accepted and stored as given, yet it
    // does not count as the visual layout.
    EXPECT_FALSE(settings->isVisualLayout());
    EXPECT_EQ(store.getString(QStringLiteral("pos_layout_mode")), std::optional<QString>(QStringLiteral("Visual")));
    ASSERT_TRUE(settings->setPosLayoutMode(QStringLiteral("visual")).success);
    EXPECT_TRUE(settings->isVisualLayout());
    ASSERT_TRUE(settings->setCatalogDisplayMode(QStringLiteral("direct")).success);
    EXPECT_FALSE(settings->isCategoriesFirstMode());
    EXPECT_EQ(store.getString(QStringLiteral("pos_catalog_display_mode")), std::optional<QString>(QStringLiteral("direct")));
    // One signal for each of the three successful setters, including the step from "Visual" to
    // "visual", where only the case differs.
    EXPECT_EQ(spy.count(), 3);
}

TEST_F(SettingsFixture, BusinessModeAndTradePresets)
{
    auto settings = loaded();
    // Fast food already reports the restaurant business, so starting here shows that
    // setBusinessMode still moves the till to the restaurant operating mode and does not stop
    // because the business already matches.
    ASSERT_TRUE(settings->setOperatingMode(PosOperatingMode::fastFood).success);
    ASSERT_TRUE(settings->setBusinessMode(BusinessMode::restaurant).success);
    EXPECT_EQ(settings->posOperatingMode(), PosOperatingMode::restaurant);
    EXPECT_TRUE(settings->isTableServiceMode());

    QSignalSpy spy(settings.get(), &SettingsProvider::changed);
    ASSERT_TRUE(settings->applyMetierPreset(BusinessMode::supermarket).success);
    // The preset call notifies twice in total, not once for each setting it touches.
    EXPECT_EQ(spy.count(), 2);
    EXPECT_EQ(settings->posOperatingMode(), PosOperatingMode::supermarket);
    EXPECT_EQ(settings->posLayoutMode(), u"standard");
    EXPECT_FALSE(settings->useFloorPlans());
    EXPECT_TRUE(settings->scaleEnabled());
    EXPECT_TRUE(settings->barcodeScannerEnabled());
    EXPECT_EQ(settings->catalogDisplayMode(), u"direct");

    // Both options are switched off first, so finding them on afterwards proves that the
    // restaurant preset set them.
    SettingsUpdate off;
    off.enableCourseHoldAndFire = false;
    off.requireCoversOnTableOpen = false;
    save(*settings, off);
    ASSERT_TRUE(settings->applyMetierPreset(BusinessMode::restaurant).success);
    EXPECT_EQ(settings->posLayoutMode(), u"visual");
    EXPECT_TRUE(settings->useFloorPlans());
    EXPECT_TRUE(settings->enableCourseHoldAndFire());
    EXPECT_TRUE(settings->requireCoversOnTableOpen());
    EXPECT_EQ(settings->catalogDisplayMode(), u"direct"); // not named by the preset
    EXPECT_EQ(store.getString(QStringLiteral("business_mode")), std::optional<QString>(QStringLiteral("restaurant")));
}

} // namespace
