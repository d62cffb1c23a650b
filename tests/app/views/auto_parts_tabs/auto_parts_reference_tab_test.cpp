/*
 * Runs the reference tab from its welcome view to results and back, typing in the field or
 * clicking its buttons and reading the outcome from the lookup state. A search ends later than the
 * click that starts it, so the tests wait for isSearchingOem() to turn false and redraw before
 * they read widgets. The second test also covers a search started after the state has been closed.
 */
#include <QLineEdit>
#include <QStackedWidget>

#include "auto_parts_tabs_fixture.h"
#include "views/pos/widgets/auto_parts_reference_search.h"
#include "views/pos/widgets/auto_parts_reference_tab.h"

class AutoPartsReferenceTabTest : public AutoPartsTabsTest {
protected:
    QLineEdit* field(QWidget* tab) { return named<QLineEdit>(tab, QStringLiteral("autoPartsReferenceField")); }
    bool welcomeShown(QWidget* tab) { return tab->findChild<QWidget*>(QStringLiteral("autoPartsReferenceWelcome"))->isVisibleTo(tab); }
};

TEST_F(AutoPartsReferenceTabTest, OneCharacterDoesNothingAndAQuickChipFillsTheFieldAndSearches)
{
    seed({ { 801, QStringLiteral("FLT-01"), QStringLiteral("Filtre à huile Zorbex"), 95.0, 6 } });
    makeState();
    auto* tab = show<AutoPartsReferenceTab>();
    EXPECT_TRUE(welcomeShown(tab));
    picture(tab, QStringLiteral("auto_parts_reference_tab_no_vehicle_light"));

    // Only one character is left once the spaces are trimmed, so Return must start no search.
    field(tab)->setText(QStringLiteral(" x "));
    QTest::keyClick(field(tab), Qt::Key_Return);
    EXPECT_FALSE(state->isSearchingOem());
    EXPECT_TRUE(state->oemResults().isEmpty());

    named<QPushButton>(tab, QStringLiteral("autoPartsQuick_2"))->click(); // "Filtre à huile"
    // The state has the query as soon as the chip is clicked, while the field's text is read after
    // the redraw.
    EXPECT_EQ(state->oemSearch(), QStringLiteral("Filtre à huile"));
    KAVRI_WAIT_TRUE(!state->isSearchingOem(), 10000);
    redrawn();
    EXPECT_EQ(field(tab)->text(), QStringLiteral("Filtre à huile"));
    ASSERT_FALSE(state->oemResults().isEmpty());
    // A set drops repeated ids, so equal sizes mean no group came in twice.
    QSet<QString> ids;
    for (const CompatiblePartGroup& g : state->oemResults())
        ids.insert(g.id);
    EXPECT_EQ(ids.size(), state->oemResults().size());
    EXPECT_FALSE(cardIds(tab).isEmpty());
    EXPECT_FALSE(welcomeShown(tab));
    // No vehicle: candidates never offer to link to one.
    EXPECT_EQ(tab->findChild<QPushButton*>(QStringLiteral("articleLink")), nullptr);
    picture(tab, QStringLiteral("auto_parts_reference_tab_results_light"));

    QTest::keyClick(field(tab), Qt::Key_Escape);
    redrawn();
    EXPECT_TRUE(field(tab)->text().isEmpty());
    EXPECT_TRUE(state->oemResults().isEmpty());
    EXPECT_TRUE(welcomeShown(tab));
}

TEST_F(AutoPartsReferenceTabTest, ATwoCharacterQueryIsSearchedWithTheActiveVehicle)
{
    makeState(clio());
    auto* tab = show<AutoPartsReferenceTab>();
    field(tab)->setText(QStringLiteral("kit distribution"));
    named<QPushButton>(tab, QStringLiteral("autoPartsReferenceSearch"))->click();
    KAVRI_WAIT_TRUE(!state->isSearchingOem(), 10000);
    redrawn();
    EXPECT_FALSE(state->oemResults().isEmpty());
    picture(tab, QStringLiteral("auto_parts_reference_tab_vehicle_light"));

    state->close();
    // After close() a new search must leave the results as they are. Posted events are flushed
    // first, so that a late change would show in the count.
    const int before = int(state->oemResults().size());
    AutoPartsReferenceSearch::run(*state, QStringLiteral("Batterie 12V"));
    ASSERT_TRUE(TestSupport::flushPostedEvents());
    EXPECT_EQ(int(state->oemResults().size()), before);
}
