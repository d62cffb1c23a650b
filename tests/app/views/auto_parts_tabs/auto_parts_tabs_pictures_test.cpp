/*
 * Takes pictures of the tabs, once per theme, with the theme as the bool test parameter. The
 * single test first shoots the tabs without a vehicle, then rebuilds the state with one, adds
 * stock, a loaded vehicle tree and a finished search, and shoots again. Each tab is deleted before
 * the next is built.
 */
#include "auto_parts_tabs_fixture.h"
#include "views/pos/widgets/auto_parts_make_model_tab.h"
#include "views/pos/widgets/auto_parts_reference_search.h"
#include "views/pos/widgets/auto_parts_reference_tab.h"
#include "views/pos/widgets/auto_parts_vin_tab.h"

// Every tab as the counter sees it, with and without a vehicle, in the light and dark themes.
class AutoPartsTabsPicturesTest : public AutoPartsTabsTest, public ::testing::WithParamInterface<bool> {
protected:
    // Keeps the pictures of the two themes from overwriting each other.
    QString suffix() const { return GetParam() ? QStringLiteral("_dark") : QStringLiteral("_light"); }

    void SetUp() override
    {
        AutoPartsTabsTest::SetUp();
        AppTheme::install(GetParam() ? AppTheme::darkTheme() : AppTheme::lightTheme());
    }

    // The tab is deleted here because it refers to the state, which the test replaces between
    // shots.
    template <typename Tab>
    void shoot(const QString& name, int width = 1280, int height = 760)
    {
        auto* tab = show<Tab>(width, height);
        redrawn();
        picture(tab, name + suffix());
        delete tab;
    }
};

TEST_P(AutoPartsTabsPicturesTest, EachTabWithAndWithoutVehicle)
{
    const VehicleInfo vehicle = clio();
    makeState();
    shoot<AutoPartsVinTab>(QStringLiteral("auto_parts_vin_tab_no_vehicle"));
    shoot<AutoPartsReferenceTab>(QStringLiteral("auto_parts_reference_tab_no_vehicle"));

    // Resetting first makes sure the old state is gone before the new one is built; a plain
    // assignment would let both exist for a moment.
    state.reset();
    makeState(vehicle);
    ASSERT_FALSE(state->partGroups().isEmpty());
    const CompatiblePartGroup first = state->partGroups().first();
    // One article is in stock and one is not, so both kinds of row can appear. value() gives an
    // empty string when the group has fewer than two references.
    seed({ { 901, first.oemRefs.value(0), QStringLiteral("Article en stock du magasin"), 349.9, 7 },
           { 902, first.oemRefs.value(1), QStringLiteral("Article en rupture"), 289.0, 0 } });
    // Expanded before the tab is built, because the row for article 901 is looked up below.
    state->setGroupExpanded(first.id, true);
    shoot<AutoPartsVinTab>(QStringLiteral("auto_parts_vin_tab_vehicle"));
    {
        // The green "AJOUTER" is written in the ink its fill calls for: dark slate on the dark theme's light green.
        auto* tab = show<AutoPartsVinTab>(1280, 760);
        redrawn();
        QWidget* row = tab->findChild<QWidget*>(QStringLiteral("autoPartsArticleRow_901"));
        ASSERT_NE(row, nullptr);
        const QString ink = GetParam() ? QStringLiteral("#ff0f172a") : QStringLiteral("#ffffffff");
        EXPECT_TRUE(named<QPushButton>(row, QStringLiteral("articleMainAction"))->styleSheet().contains(QStringLiteral("color: ") + ink));
        delete tab;
    }
    shoot<AutoPartsVinTab>(QStringLiteral("auto_parts_vin_tab_vehicle_narrow"), 900, 640);
    bool loaded = false;
    // The callback ignores its argument, so `loaded` means the load has ended, whether or not it
    // reported something. It writes to a local variable, so the wait has to come before the test
    // ends.
    state->loadVehicleTree([&loaded](std::optional<QString>) { loaded = true; });
    KAVRI_WAIT_TRUE(loaded, 10000);
    shoot<AutoPartsMakeModelTab>(QStringLiteral("auto_parts_make_model_tab_vehicle"));
    AutoPartsReferenceSearch::run(*state, QStringLiteral("Plaquettes de frein"));
    KAVRI_WAIT_TRUE(!state->isSearchingOem(), 10000);
    shoot<AutoPartsReferenceTab>(QStringLiteral("auto_parts_reference_tab_vehicle"));
}

// Names the runs Light for false and Dark for true in the test report.
INSTANTIATE_TEST_SUITE_P(Themes, AutoPartsTabsPicturesTest, ::testing::Values(false, true), [](const auto& info) {
    return info.param ? std::string("Dark") : std::string("Light");
});
