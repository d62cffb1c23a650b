/*
 * Drives the parts panel through its named child widgets and compares the cards it shows with the
 * lookup state behind it. A test builds the state first, through prepare() or makeState(), because
 * show() hands that state to the panel. Changes go in either through the widgets or straight into
 * the state, and redrawn() must follow them before cards or labels are read. The ids of the test's
 * own groups start with "t-" or "bulk-", so they stand apart from the groups the vehicle brings.
 * One test needs no fixture and calls the AutoPartsPanelFilter functions directly.
 */
#include <QLineEdit>
#include <QStackedWidget>

#include "auto_parts_tabs_fixture.h"
#include "views/pos/widgets/auto_parts_group_card.h"
#include "views/pos/widgets/auto_parts_group_card_list.h"
#include "views/pos/widgets/auto_parts_panel_filter.h"
#include "views/pos/widgets/auto_parts_parts_panel.h"

namespace {

// Finds a chip by the index at the end of its object name. The result is null when no button has
// that index, and callers use it unchecked.
QPushButton* chip(QWidget* panel, int index)
{
    return panel->findChild<QPushButton*>(QStringLiteral("autoPartsCategory_%1").arg(index));
}

} // namespace

class AutoPartsPanelTest : public AutoPartsTabsTest {
protected:
    // Three groups of the test's own in front of the vehicle's built-in ones.
    void prepare()
    {
        makeState(clio());
        // The categories are picked to collide: "Freinage arrière" begins with "Freinage", so a
        // prefix match would let t-near in under the wrong chip. The category "all" is the case of
        // a group without a family.
        state->prependPartGroups({ group(QStringLiteral("t-brake"), QStringLiteral("Freinage"), QStringLiteral("Plaquettes test"),
                                         { QStringLiteral("TST-111"), QStringLiteral("TST-112") }, { { QStringLiteral("Zorbex"), QStringLiteral("ZB-9"), {} } }),
                                   group(QStringLiteral("t-near"), QStringLiteral("Freinage arrière"), QStringLiteral("Tambours test"), { QStringLiteral("TST-222") }),
                                   group(QStringLiteral("t-none"), QStringLiteral("all"), QStringLiteral("Pièce sans famille"), { QStringLiteral("TST-333") }) });
    }
};

TEST_F(AutoPartsPanelTest, ChipsKeepTheExactCategoryAndAGroupWithoutFamilyShowsUnderToutesOnly)
{
    prepare();
    auto* panel = show<AutoPartsPartsPanel>();
    EXPECT_TRUE(cardIds(panel).contains(QStringLiteral("t-brake")));
    EXPECT_TRUE(cardIds(panel).contains(QStringLiteral("t-none")));

    // The click has to reach both the state and the cards, so the category is read from the state
    // and the ids from the redrawn panel.
    chip(panel, 1)->click(); // Freinage
    redrawn();
    EXPECT_EQ(state->selectedCategory(), QStringLiteral("Freinage"));
    const QStringList braking = cardIds(panel);
    EXPECT_TRUE(braking.contains(QStringLiteral("t-brake")));
    EXPECT_FALSE(braking.contains(QStringLiteral("t-near")));
    EXPECT_FALSE(braking.contains(QStringLiteral("t-none")));
    EXPECT_TRUE(chip(panel, 1)->property("selected").toBool());

    // The filter function is checked as well as the cards, since it covers the vehicle's own
    // groups too.
    for (const CompatiblePartGroup& g : AutoPartsPanelFilter::visibleGroups(*state))
        EXPECT_EQ(g.category, QStringLiteral("Freinage"));
}

TEST_F(AutoPartsPanelTest, EmptyCategoryAndEmptyStockToggleSayNothingInThisCategory)
{
    prepare();
    auto* panel = show<AutoPartsPartsPanel>();
    state->setOnlyInStock(true); // nothing of the catalogue matches any group
    redrawn();
    EXPECT_TRUE(cardIds(panel).isEmpty());
    EXPECT_EQ(labelText(panel, QStringLiteral("autoPartsPanelEmpty")), QStringLiteral("Aucune pièce dans cette catégorie."));
    // No text has been typed, so there is nothing to search for more widely and the button stays
    // hidden.
    EXPECT_FALSE(named<QPushButton>(panel, QStringLiteral("autoPartsWidenSearch"))->isVisibleTo(panel));
    EXPECT_TRUE(named<QPushButton>(panel, QStringLiteral("autoPartsOnlyInStock"))->text().endsWith(QStringLiteral("En stock (0)")));
}

TEST_F(AutoPartsPanelTest, TextFilterReadsNamesAndReferencesAndSpacesFilterNothing)
{
    prepare();
    auto* panel = show<AutoPartsPartsPanel>();
    auto* filter = named<QLineEdit>(panel, QStringLiteral("autoPartsPartFilter"));
    // The count before any typing is the baseline for the spaces case below.
    const int all = int(cardIds(panel).size() + 0);
    const struct {
        const char* typed;
        QStringList expected;
    } cases[] = {
        { "tst-22", { QStringLiteral("t-near") } }, // OEM reference, any letter case
        { "zorbex", { QStringLiteral("t-brake") } }, // aftermarket brand
        { "zb-9", { QStringLiteral("t-brake") } },   // aftermarket reference
        { "TAMBOURS", { QStringLiteral("t-near") } }, // part name
    };
    // Each setText replaces the previous text, so the cases do not add up. The whole list is
    // compared, which also proves that no built-in group matches.
    for (const auto& c : cases) {
        filter->setText(QString::fromLatin1(c.typed));
        redrawn();
        EXPECT_EQ(cardIds(panel), c.expected) << c.typed;
    }
    filter->setText(QStringLiteral("   "));
    redrawn();
    EXPECT_EQ(int(cardIds(panel).size()), all);
    // With only spaces in the field, Return must not start an online search.
    QTest::keyClick(filter, Qt::Key_Return);
    EXPECT_FALSE(state->isSearchingOnline());
    QTest::keyClick(filter, Qt::Key_Escape);
    EXPECT_TRUE(filter->text().isEmpty());
}

TEST_F(AutoPartsPanelTest, InStockCounterCountsEveryCategoryAndIgnoresTheText)
{
    // TST-111 belongs to t-brake and TST-222 to t-near, both with stock above zero. TST-333 is
    // left out so that t-none has no article in stock.
    seed({ { 501, QStringLiteral("TST-111"), QStringLiteral("Plaquettes Zorbex"), 320.0, 4 },
           { 502, QStringLiteral("TST-222"), QStringLiteral("Tambours arrière"), 410.0, 2 } });
    prepare();
    auto* panel = show<AutoPartsPartsPanel>();
    const int inStock = AutoPartsPanelFilter::inStockGroupCount(*state);
    // Only a lower bound is fixed, because the vehicle's own groups may match the articles too.
    EXPECT_GE(inStock, 2);
    // None of the test's own groups passes both filters: t-near is in another category and t-brake
    // has no "tambours" in it. The button must still show the count taken before they were set.
    state->setSelectedCategory(QStringLiteral("Freinage"));
    state->setPartFilter(QStringLiteral("tambours"));
    redrawn();
    EXPECT_TRUE(named<QPushButton>(panel, QStringLiteral("autoPartsOnlyInStock"))->text().endsWith(QStringLiteral("En stock (%1)").arg(inStock)));

    // Both filters are lifted first, so that the stock toggle alone decides which cards remain.
    state->setPartFilter(QString());
    state->setSelectedCategory(QStringLiteral("Toutes"));
    named<QPushButton>(panel, QStringLiteral("autoPartsOnlyInStock"))->click();
    redrawn();
    const QStringList shown = cardIds(panel);
    EXPECT_TRUE(shown.contains(QStringLiteral("t-brake")));
    EXPECT_TRUE(shown.contains(QStringLiteral("t-near")));
    EXPECT_FALSE(shown.contains(QStringLiteral("t-none")));
}

TEST_F(AutoPartsPanelTest, NothingFoundOffersTheWiderSearchWhichPutsNewGroupsFirst)
{
    prepare();
    auto* panel = show<AutoPartsPartsPanel>();
    // A category other than "Toutes" is chosen so that the reset after the wider search can be
    // seen.
    state->setSelectedCategory(QStringLiteral("Filtration"));
    // An old error is planted here; the click must clear it at once, before the search has ended.
    state->setErrorMessage(QStringLiteral("ancienne erreur"));
    // The spaces around the text must not appear in the message or on the button.
    named<QLineEdit>(panel, QStringLiteral("autoPartsPartFilter"))->setText(QStringLiteral("  kit distribution xq  "));
    redrawn();
    EXPECT_EQ(labelText(panel, QStringLiteral("autoPartsPanelEmpty")), QStringLiteral("Aucune pièce trouvée pour \"kit distribution xq\""));
    auto* widen = named<QPushButton>(panel, QStringLiteral("autoPartsWidenSearch"));
    EXPECT_TRUE(widen->text().endsWith(QStringLiteral("Chercher \"kit distribution xq\" dans le catalogue élargi")));

    // Taken before the click, as the order to compare with afterwards.
    const QList<CompatiblePartGroup> before = state->partGroups();
    widen->click();
    EXPECT_FALSE(state->errorMessage().has_value());
    KAVRI_WAIT_TRUE(!state->isSearchingOnline(), 10000);
    EXPECT_EQ(state->selectedCategory(), QStringLiteral("Toutes"));
    const QList<CompatiblePartGroup> after = state->partGroups();
    // Stops the test here if groups were lost, since `added` would be negative and the index below
    // out of range.
    ASSERT_GE(after.size(), before.size());
    // New groups go in front, so each old one moves back by the number added. With 12 groups
    // before and 14 after, `added` is 2 and the old first group is found at index 2. Zero added is
    // accepted too.
    const qsizetype added = after.size() - before.size();
    for (qsizetype i = 0; i < before.size(); ++i)
        EXPECT_EQ(after.at(added + i).id, before.at(i).id);
    QSet<QString> ids;
    for (const CompatiblePartGroup& g : after)
        ids.insert(g.id);
    EXPECT_EQ(ids.size(), after.size()) << "a group already listed came in twice";
}

TEST(AutoPartsPanelFilterTest, NewGroupsSkipListedAndRepeatedIdsInAnswerOrder)
{
    CompatiblePartGroup a, b, c, a2;
    a.id = QStringLiteral("a");
    b.id = QStringLiteral("b");
    c.id = QStringLiteral("c");
    // Same id as `a` but another name, which shows which of the two a merge keeps.
    a2.id = QStringLiteral("a");
    a2.partName = QStringLiteral("second a");
    // The answer c, b, c, a against the listed b: c is taken, b is skipped as listed, the second c
    // is skipped as a repeat, and a is taken. That leaves c, a.
    const QList<CompatiblePartGroup> added = AutoPartsPanelFilter::newGroups({ c, b, c, a }, { b });
    ASSERT_EQ(added.size(), 2);
    EXPECT_EQ(added.at(0).id, QStringLiteral("c"));
    EXPECT_EQ(added.at(1).id, QStringLiteral("a"));
    // Four groups with three different ids give three entries. The first `a` wins over a2, so its
    // part name is still empty.
    const QList<CompatiblePartGroup> merged = AutoPartsPanelFilter::mergeById({ a, b }, { a2, c });
    ASSERT_EQ(merged.size(), 3);
    EXPECT_EQ(merged.at(0).partName, a.partName);
}

TEST_F(AutoPartsPanelTest, NoVehicleShowsThePromptInsteadOfTheList)
{
    makeState();
    auto* panel = show<AutoPartsPartsPanel>();
    EXPECT_TRUE(panel->findChild<QWidget*>(QStringLiteral("AutoPartsEmptyVehiclePrompt"))->isVisibleTo(panel));
    EXPECT_TRUE(cardIds(panel).isEmpty());
}

TEST_F(AutoPartsPanelTest, AListOfThreeHundredGroupsBuildsOnlyTheCardsInView)
{
    makeState(clio());
    QList<CompatiblePartGroup> many;
    for (int i = 0; i < 300; ++i)
        many.append(group(QStringLiteral("bulk-%1").arg(i), QStringLiteral("Filtration"), QStringLiteral("Filtre %1").arg(i), { QStringLiteral("BLK%1").arg(i) }));
    state->prependPartGroups(many);
    auto* panel = show<AutoPartsPartsPanel>();
    auto* list = panel->findChild<AutoPartsGroupCardList*>();
    // The exact number depends on the layout at the window's size, so only a range is checked. The
    // lower bound keeps a list that builds nothing from passing.
    EXPECT_LT(list->builtCount(), 100);
    EXPECT_GT(list->builtCount(), 0);
}
