/*
 * Checks the option group editor at three levels that share one small product catalogue. The first
 * tests call the rule functions directly on a Scope value, with no widget involved. The dialog
 * tests then open the editor over a host window, drive it with mouse, keyboard and direct calls,
 * and compare its scope, target sentence, error text and result. The last test enters through the
 * options manager and reads the new group back from the store.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTextLayout>

#include "../widgets/cart_panel_fixture.h"
#include "picture_ink.h"
#include "core/database/hospitality_store.h"
#include "views/management/management_context.h"
#include "views/management/options_manager_dialog.h"
#include "views/restaurant/widgets/modifier_group_editor_articles.h"
#include "views/restaurant/widgets/modifier_group_editor_dialog.h"
#include "views/widgets/toggle_switch.h"
#include "reading_order.h"

namespace {

using namespace ModifierGroupEditorRules;

Product product(qint64 id, const QString& label, const QString& category, const QString& ref = QString(), double price = 10)
{
    return Product::fromMap({{"id", id}, {"ref", ref}, {"label", label}, {"category", category}, {"price_ttc", price}});
}

// The rows are chosen for their edge cases. 503 has the category " burgers ", which differs from
// 501's "Burgers" in case and padding, and 504 has an empty ref. Label order is 501, 503, 504,
// 502, which is not id order, so an expected list shows which sort was applied.
QList<Product> catalogue()
{
    return {product(501, QStringLiteral("Burger Maison"), QStringLiteral("Burgers"), QStringLiteral("BRG"), 45),
            product(502, QStringLiteral("Thé à la menthe"), QStringLiteral("Boissons"), QStringLiteral("THE"), 12),
            product(503, QStringLiteral("Cheese Burger"), QStringLiteral(" burgers "), QStringLiteral("CHB"), 52.5),
            product(504, QStringLiteral("Jus d'orange"), QStringLiteral("Boissons"), QString(), 18)};
}

// If two products shared an id, the later one would replace the earlier, as QHash::insert does.
QHash<qint64, Product> byId(const QList<Product>& products)
{
    QHash<qint64, Product> map;
    for (const Product& p : products)
        map.insert(p.id, p);
    return map;
}

// The selection limits and the required flag keep the defaults of ModifierGroup, so a test that
// depends on them sets them itself. The fixed id g_1 lets a later test check that editing
// preserves it.
ModifierGroup group(std::optional<QString> filter, QList<qint64> ids)
{
    ModifierGroup g;
    g.id = QStringLiteral("g_1");
    g.name = QStringLiteral("Sauces");
    g.category_filter = filter;
    g.product_ids = ids;
    return g;
}

// Reads the ids row by row from the model behind the list, so the result gives the listed order
// and not merely which articles are present.
QList<qint64> listedIds(const ModifierGroupEditorDialog& dialog)
{
    QList<qint64> ids;
    for (int r = 0; r < dialog.articleModel()->rowCount(); ++r)
        ids << dialog.articleModel()->index(r).data(ModifierGroupEditorArticleModel::productIdRole).toLongLong();
    return ids;
}

} // namespace

TEST(ModifierGroupEditorRulesTest, TheScopeSummaryNamesCategoriesFirstAndTwoArticlesAtMost)
{
    const QHash<qint64, Product> products = byId(catalogue());
    // Ids are named in the order given, and an id missing from the catalogue falls back to its
    // number. Up to two articles are named without a count. From three on, the count appears and
    // the rest are summed up: {999, 501, 502} gives "(3)", two names and "+1", while four ids end
    // in "+2".
    const struct {
        std::optional<QString> filter;
        QList<qint64> ids;
        const char* expected;
    } cases[] = {
        {std::nullopt, {}, "Tous les articles (Global)"},
        {QStringLiteral("  Burgers "), {}, "Catégories : Burgers"},
        {std::nullopt, {502}, "Article : Thé à la menthe"},
        {std::nullopt, {999}, "Article : Article #999"},
        {std::nullopt, {501, 502}, "Articles : Burger Maison, Thé à la menthe"},
        {std::nullopt, {999, 501, 502}, "Articles (3) : Article #999, Burger Maison +1"},
        {QStringLiteral("Boissons"), {501, 502, 503, 504}, "Catégories : Boissons · Articles (4) : Burger Maison, Thé à la menthe +2"},
    };
    // toStdString yields UTF-8, so the accented texts compare by content with the expected
    // literals and a failure prints readable text.
    for (const auto& c : cases)
        EXPECT_EQ(describeScope(group(c.filter, c.ids), products).toStdString(), c.expected);
}

TEST(ModifierGroupEditorRulesTest, AnEditedGroupOpensOnItsScopeWithItsRulesBounded)
{
    // The input mixes separators, an empty piece, an exact repeat and a repeat that differs in
    // case. "burgers" survives beside "Burgers" because duplicates are compared exactly, and the
    // ids 7, 3, 7 keep the order of their first appearance.
    ModifierGroup g = group(QStringLiteral("Burgers; Wraps | burgers,, Burgers"), {7, 3, 7});
    g.min_selections = 15;
    g.max_selections = 35;
    Scope scope = initialScope(g);
    // Split on any of the three separators, blanks and exact repeats dropped.
    EXPECT_EQ(scope.categories, (QStringList{QStringLiteral("Burgers"), QStringLiteral("Wraps"), QStringLiteral("burgers")}));
    EXPECT_EQ(scope.productIds, (QList<qint64>{7, 3}));
    // The group has both categories and articles, and the categories tab takes precedence.
    EXPECT_EQ(scope.tab, ScopeTab::categories);
    // The stored maximum is brought into the range 1 to 20: 35 becomes 20 here, and 0 becomes 1
    // further down.
    EXPECT_EQ(scope.maximum, 20);
    EXPECT_EQ(scope.minimum, 15);
    // A minimum beyond the selector stays as stored unless changed.
    EXPECT_EQ(previewGroup(QStringLiteral("Sauces"), scope, g, 0).min_selections, 15);

    // With the filter gone the ids 7 and 3 remain, so the articles tab is chosen. Having no group
    // at all leads to the "all" tab.
    g.category_filter.reset();
    g.max_selections = 0;
    scope = initialScope(g);
    EXPECT_EQ(scope.tab, ScopeTab::articles);
    EXPECT_EQ(scope.maximum, 1);
    EXPECT_EQ(initialScope(std::nullopt).tab, ScopeTab::all);
}

TEST(ModifierGroupEditorRulesTest, TheRequiredSwitchAndTheTwoSelectorsStayCoupled)
{
    Scope scope;
    // Raising the minimum above the maximum pulls the maximum up with it and turns the switch on.
    chooseMinimum(scope, 3);
    EXPECT_TRUE(scope.required);
    EXPECT_EQ(scope.maximum, 3);
    // The coupling also works downwards: a maximum of 2 lowers the minimum from 3 to 2, so the
    // minimum does not exceed the maximum.
    chooseMaximum(scope, 2);
    EXPECT_EQ(scope.minimum, 2);
    // Brings both values back to 3, so that switching off can be seen to reset the minimum to 0
    // while the maximum stays at 3. Switching on again starts from 1 and does not restore the
    // earlier 3.
    chooseMaximum(scope, 3);
    chooseMinimum(scope, 3);
    setRequired(scope, false);
    EXPECT_EQ(scope.minimum, 0);
    EXPECT_EQ(scope.maximum, 3);
    setRequired(scope, true);
    EXPECT_EQ(scope.minimum, 1);
    // Choosing 0 leaves the switch as it was.
    chooseMinimum(scope, 0);
    EXPECT_TRUE(scope.required);
}

TEST(ModifierGroupEditorRulesTest, TheArticleListFiltersByCategoryAndTextWithTheChosenFirst)
{
    const QList<Product> sorted = sortedByLabel(catalogue());
    Scope scope;
    const auto ids = [](const QList<Product>& list) {
        QList<qint64> out;
        for (const Product& p : list)
            out << p.id;
        return out;
    };
    EXPECT_EQ(ids(filteredArticles(sorted, scope, kAllCategories, QString())), (QList<qint64>{501, 503, 504, 502}));
    // The category matches without case or surrounding spaces.
    EXPECT_EQ(ids(filteredArticles(sorted, scope, QStringLiteral("BURGERS"), QString())), (QList<qint64>{501, 503}));
    // Spaces around the search text are ignored. 502 can match through its ref "THE", whatever the
    // search does with the accent in its label.
    EXPECT_EQ(ids(filteredArticles(sorted, scope, kAllCategories, QStringLiteral(" the "))), (QList<qint64>{502}));
    scope.productIds = {502};
    // The chosen 502 moves from last to first, while the others keep their label order behind it.
    EXPECT_EQ(ids(filteredArticles(sorted, scope, kAllCategories, QString())), (QList<qint64>{502, 501, 503, 504}));
    // The options merge the given categories, those of the products and those already selected.
    // "Ancienne" belongs to no product yet is still offered, so a selected category stays
    // reachable. The blank entry is dropped, "Boissons" appears once although two products have
    // it, and " burgers " is trimmed but kept apart from "Burgers".
    EXPECT_EQ(categoryOptions({QStringLiteral("Desserts"), QStringLiteral(" ")}, catalogue(), {QStringLiteral("Ancienne")}),
              (QStringList{QStringLiteral("Ancienne"), QStringLiteral("Boissons"), QStringLiteral("Burgers"), QStringLiteral("burgers"),
                           QStringLiteral("Desserts")}));
}

class ModifierGroupEditorDialogTest : public CartViewTest {
protected:
    // The dialog is created with the window as parent but is owned here. It has to be destroyed
    // before the window, since a Qt parent deletes its children and this pointer would then be
    // left dangling.
    std::unique_ptr<ModifierGroupEditorDialog> dialog;

    void TearDown() override
    {
        dialog.reset();
        CartViewTest::TearDown();
    }

    // The window is sized and shown before the dialog is built over it, and layouts are settled
    // before returning because tests click at positions taken from the widgets' geometry.
    // "Desserts" is passed as a category that no catalogue product has.
    void open(const std::optional<ModifierGroup>& existing, QSize size = QSize(1280, 800), QList<Product> products = catalogue())
    {
        window->resize(size);
        window->show();
        dialog = std::make_unique<ModifierGroupEditorDialog>(QStringList{QStringLiteral("Desserts")}, products, existing, window.get());
        dialog->show();
        TestSupport::settleLayouts();
    }
};

TEST_F(ModifierGroupEditorDialogTest, ANewGroupOpensGlobalAndSavesWithANameOnly)
{
    open(std::nullopt);
    EXPECT_EQ(dialog->options().title, QStringLiteral("Nouveau Groupe d'Options"));
    EXPECT_EQ(dialog->scope().tab, ScopeTab::all);
    EXPECT_FALSE(dialog->requiredSwitch()->isChecked());
    EXPECT_EQ(dialog->minimumBox()->currentText(), QStringLiteral("0"));
    EXPECT_EQ(dialog->maximumBox()->currentText(), QStringLiteral("1"));
    EXPECT_EQ(dialog->targetText(), QStringLiteral("Cible active : Tous les articles (Global)"));

    // A name made of spaces counts as missing: saving shows the error and leaves the result empty.
    dialog->nameField()->setText(QStringLiteral("   "));
    dialog->findChild<QPushButton*>(QStringLiteral("modifier_group_save_button"))->click();
    EXPECT_EQ(dialog->errorText(), QStringLiteral("Veuillez saisir un nom pour le groupe d'options."));
    EXPECT_FALSE(dialog->result());
    // Typing clears the message; Enter in the name saves.
    QTest::keyClicks(dialog->nameField(), QStringLiteral("Cuisson"));
    EXPECT_TRUE(dialog->errorText().isEmpty());
    QTest::keyClick(dialog->nameField(), Qt::Key_Return);
    // Must be an ASSERT, because the next line dereferences the result.
    ASSERT_TRUE(dialog->result());
    const ModifierGroup saved = *dialog->result();
    EXPECT_TRUE(saved.id.startsWith(QStringLiteral("grp_")));
    EXPECT_EQ(saved.name, QStringLiteral("Cuisson"));
    EXPECT_TRUE(saved.isGlobal());
    EXPECT_TRUE(saved.modifiers.isEmpty());
    EXPECT_EQ(saved.max_selections, 1);
}

TEST_F(ModifierGroupEditorDialogTest, AScopeTabWithNothingChosenIsRefusedAndTheTabsKeepOrForgetTheSelections)
{
    open(std::nullopt);
    dialog->nameField()->setText(QStringLiteral("Sauces"));
    QTest::mouseClick(dialog->tabButton(ScopeTab::categories), Qt::LeftButton);
    EXPECT_EQ(dialog->targetText(), QStringLiteral("Aucune cible sélectionnée — choisissez un ou plusieurs articles / catégories."));
    // Saving on the categories tab with nothing ticked is refused rather than treated as global.
    // Moving to another tab clears the message.
    dialog->save();
    EXPECT_EQ(dialog->errorText(), QStringLiteral("Sélectionnez au moins un article ou une catégorie, ou choisissez « Tous les articles »."));
    QTest::mouseClick(dialog->tabButton(ScopeTab::articles), Qt::LeftButton);
    EXPECT_TRUE(dialog->errorText().isEmpty());

    // Ticking an article moves it to the top at once.
    ASSERT_EQ(listedIds(*dialog), (QList<qint64>{501, 503, 504, 502}));
    // Row 2 is 504 in the order just asserted. visualRect gives viewport coordinates, which is why
    // the click goes to the viewport and not to the list itself.
    const QRect third = dialog->articleList()->visualRect(dialog->articleModel()->index(2));
    QTest::mouseClick(dialog->articleList()->viewport(), Qt::LeftButton, {}, third.center());
    EXPECT_EQ(dialog->scope().productIds, QList<qint64>{504});
    EXPECT_EQ(listedIds(*dialog), (QList<qint64>{504, 501, 503, 502}));
    EXPECT_EQ(dialog->tabButton(ScopeTab::articles)->text(), QStringLiteral("Articles (1)"));
    // Space on the focused row ticks it too.
    dialog->articleList()->setFocus();
    // After the reordering, row 1 is 501 and no longer 503.
    dialog->articleList()->setCurrentIndex(dialog->articleModel()->index(1));
    QTest::keyClick(dialog->articleList(), Qt::Key_Space);
    EXPECT_EQ(dialog->scope().productIds, (QList<qint64>{504, 501}));
    // The scope keeps the order of ticking, 504 then 501, but the target sentence and the saved
    // ids put 501 first.
    EXPECT_EQ(dialog->targetText(), QStringLiteral("Cible active : Articles : Burger Maison, Jus d'orange"));

    QTest::mouseClick(dialog->tabButton(ScopeTab::categories), Qt::LeftButton);
    dialog->toggleCategory(QStringLiteral("Desserts"));
    TestSupport::settleLayouts();
    EXPECT_EQ(dialog->categoryOptions(), (QStringList{QStringLiteral("Boissons"), QStringLiteral("Burgers"), QStringLiteral("burgers"),
                                                      QStringLiteral("Desserts")}));
    // Moving between the articles and categories tabs keeps both selections, so the saved group
    // carries the category and the two articles together.
    EXPECT_EQ(dialog->scope().productIds.size(), 2);
    picture(dialog.get(), QStringLiteral("modifier_group_editor_categories"));
    dialog->save();
    ASSERT_TRUE(dialog->result());
    EXPECT_EQ(dialog->result()->category_filter, QStringLiteral("Desserts"));
    EXPECT_EQ(dialog->result()->product_ids, (QList<qint64>{501, 504}));
}

TEST_F(ModifierGroupEditorDialogTest, AnEditedGroupKeepsItsOptionsAndIdAndAllForgetsItsScope)
{
    // 999 is not in the catalogue. It still counts in the tab's "Articles (2)" and gets its own
    // removable chip, so a reference to an absent article stays visible to the user.
    ModifierGroup g = group(QStringLiteral("Burgers"), {502, 999});
    g.is_required = true;
    g.min_selections = 1;
    g.max_selections = 2;
    ProductModifier mayo;
    mayo.id = QStringLiteral("o_mayo");
    mayo.group_id = g.id;
    mayo.name = QStringLiteral("Mayonnaise");
    g.modifiers = {mayo};
    open(g, QSize(420, 760));
    EXPECT_EQ(dialog->options().title, QStringLiteral("Modifier le Groupe d'Options"));
    EXPECT_EQ(dialog->scope().tab, ScopeTab::categories);
    EXPECT_EQ(dialog->tabButton(ScopeTab::articles)->text(), QStringLiteral("Articles (2)"));
    QTest::mouseClick(dialog->tabButton(ScopeTab::articles), Qt::LeftButton);
    TestSupport::settleLayouts();
    QStringList chips;
    // findChildren also returns chips that are hidden or marked as deleted, so both kinds are
    // skipped. A chip without the property reads as false and is counted.
    for (QPushButton* chip : dialog->findChildren<QPushButton*>(QStringLiteral("modifierArticleChip")))
        if (!chip->property("deleted").toBool() && chip->isVisibleTo(dialog.get()))
            chips << chip->toolTip();
    // findChildren does not promise display order, so the tooltips are sorted before comparing.
    chips.sort();
    EXPECT_EQ(chips, (QStringList{QStringLiteral("Retirer Article #999"), QStringLiteral("Retirer Thé à la menthe")}));
    picture(dialog.get(), QStringLiteral("modifier_group_editor_articles_narrow"));

    // Unlike a move between the other two tabs, passing through "all" empties both the articles
    // and the categories, which shows on returning to the articles tab.
    QTest::mouseClick(dialog->tabButton(ScopeTab::all), Qt::LeftButton);
    QTest::mouseClick(dialog->tabButton(ScopeTab::articles), Qt::LeftButton);
    EXPECT_TRUE(dialog->scope().productIds.isEmpty());
    EXPECT_TRUE(dialog->scope().categories.isEmpty());
    // Goes back to "all" before saving, as the articles tab with nothing ticked would be refused.
    QTest::mouseClick(dialog->tabButton(ScopeTab::all), Qt::LeftButton);
    dialog->save();
    ASSERT_TRUE(dialog->result());
    EXPECT_EQ(dialog->result()->id, QStringLiteral("g_1"));
    EXPECT_TRUE(dialog->result()->isGlobal());
    EXPECT_EQ(dialog->result()->max_selections, 2);
    ASSERT_EQ(dialog->result()->modifiers.size(), 1);
    EXPECT_EQ(dialog->result()->modifiers.first().id, QStringLiteral("o_mayo"));
}

TEST_F(ModifierGroupEditorDialogTest, AnEmptyCatalogueAndNoMatchSaySoAndArabicIsMirrored)
{
    // An empty catalogue has its own message, distinct from the one shown when a search finds
    // nothing.
    open(std::nullopt, QSize(1280, 800), {});
    QTest::mouseClick(dialog->tabButton(ScopeTab::articles), Qt::LeftButton);
    EXPECT_EQ(dialog->findChild<QLabel*>(QStringLiteral("modifierArticlesEmpty"))->text(),
              QStringLiteral("Aucun article dans le catalogue. Ajoutez des articles pour cibler un article unique."));
    dialog.reset();

    // The direction is set before the second dialog is built, and the object lives until the end
    // of the test so that all checks below run right to left.
    const TestSupport::ApplicationDirection arabic(Qt::RightToLeft);
    open(std::nullopt);
    QTest::mouseClick(dialog->tabButton(ScopeTab::articles), Qt::LeftButton);
    dialog->toggleProduct(502);
    TestSupport::settleLayouts();
    picture(dialog.get(), QStringLiteral("modifier_group_editor_articles_arabic"));
    // The target's sentence reads from beside its icon, now at the right.
    auto* target = dialog->findChild<QLabel*>(QStringLiteral("modifierScopeTarget"));
    // The label's box is mapped into dialog coordinates so that it can be compared with the ink
    // columns measured on the dialog.
    const QRect targetBox(target->mapTo(dialog.get(), QPoint(0, 0)), target->size());
    const std::pair<int, int> targetInk = ReadingOrder::inkColumnsIn(dialog.get(), target, 60);
    // A negative first column would mean there was no ink to measure. The last inked column must
    // then lie within 6 pixels of the label's right edge.
    ASSERT_GE(targetInk.first, 0);
    EXPECT_GE(targetInk.second, targetBox.right() - 6);
    // The category box's "Toutes cat." keeps its full stop after the words, as the box lays its
    // text out (right to left).
    QComboBox* category = dialog->articleCategoryBox();
    // The text is laid out again with the box's own font because a combo box does not expose glyph
    // positions. The direction must be set before beginLayout for the line to use it.
    QTextLayout layout(category->currentText(), category->font());
    QTextOption rightToLeft;
    rightToLeft.setTextDirection(Qt::RightToLeft);
    layout.setTextOption(rightToLeft);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    const int stop = int(category->currentText().indexOf(u'.'));
    // Rejects both a missing full stop (-1) and one at position 0, since the letter before it is
    // looked up next.
    ASSERT_GT(stop, 0);
    const QList<QGlyphRun> stopRuns = layout.glyphRuns(stop, 1);
    const QList<QGlyphRun> letterRuns = layout.glyphRuns(stop - 1, 1);
    ASSERT_FALSE(stopRuns.isEmpty());
    ASSERT_FALSE(letterRuns.isEmpty());
    // In a right-to-left paragraph a plain trailing full stop would be drawn to the left of Latin
    // words. Its glyph must therefore start further right than the letter before it.
    EXPECT_GT(stopRuns.first().boundingRect().left(), letterRuns.first().boundingRect().left());
    QTest::keyClicks(dialog->searchField(), QStringLiteral("zz"));
    EXPECT_EQ(dialog->findChild<QLabel*>(QStringLiteral("modifierArticlesEmpty"))->text(), QStringLiteral("Aucun article ne correspond à \"zz\"."));
}

TEST_F(ModifierGroupEditorDialogTest, TheOptionsManagerCreatesAGroupThroughTheEditor)
{
    // Options refer to their group by id, so they are removed before the groups. Starting from
    // empty tables is what lets the test expect exactly one stored group.
    db().writer()->execute(QStringLiteral("DELETE FROM product_modifiers"), {});
    db().writer()->execute(QStringLiteral("DELETE FROM product_modifier_groups"), {});
    db().catalog().upsertProducts(catalogue());
    window->resize(1280, 800);
    window->show();
    ManagementContext context;
    bool managerSeen = false;
    bool editorSeen = false;
    // Each handler is registered before the call that opens its dialog, because a modal dialog
    // holds up that call until it closes. The editor's handler is therefore set inside the
    // manager's, just before the click that opens the editor.
    whenModal<OptionsManagerDialog>(
        [&](OptionsManagerDialog* manager) {
            whenModal<ModifierGroupEditorDialog>(
                [&](ModifierGroupEditorDialog* editor) {
                    editor->nameField()->setText(QStringLiteral("Boissons chaudes"));
                    editor->openTab(ScopeTab::articles);
                    editor->toggleProduct(502);
                    editor->save();
                },
                &editorSeen);
            manager->findChild<QPushButton*>(QStringLiteral("optionsManagerNewGroup"))->click();
        },
        &managerSeen);
    OptionsManagerDialog::open(window.get(), context);
    // The flags show that both handlers ran, so a dialog that failed to appear is reported here
    // and not as a puzzling mismatch in the stored data.
    ASSERT_TRUE(managerSeen);
    ASSERT_TRUE(editorSeen);
    const QList<ModifierGroup> stored = db().hospitality().getModifierGroups();
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored.first().name, QStringLiteral("Boissons chaudes"));
    EXPECT_EQ(stored.first().product_ids, QList<qint64>{502});
}
