/*
 * Fills in the combo editor and the pricing rule editor through their fields, chips and save
 * buttons, then checks what comes back. The outcome is read from the editor itself: a refused save
 * leaves result() empty and sets errorText(), an accepted one puts the finished record in
 * result(). The fixture builds the sample catalogue and opens editors on the window inherited from
 * the cart fixture, so a test that needs another width or reading direction sets it before asking
 * for an editor. The picture tests use the same route for wide, narrow and right-to-left layouts.
 */
#include "reading_order.h"
#include "test_support.h"

#include <QComboBox>
#include <QGlyphRun>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextLayout>

#include <algorithm>
#include <limits>
#include <memory>

#include "../widgets/cart_panel_fixture.h"
#include "views/management/combo_menu_editor.h"
#include "views/management/combo_menu_editor_step_card.h"
#include "views/management/pricing_rule_editor.h"

namespace {

// The builders take the catalogue as arguments, so one test can open editors on full, short or
// empty lists side by side.
class CombosEditorsTest : public CartViewTest {
protected:
    // The order matters to the tests: index 0, Boissons, is what a new step or rule starts on, and
    // index 2 is picked by number to get Plats.
    QStringList categories{QStringLiteral("Boissons"), QStringLiteral("Desserts"), QStringLiteral("Plats")};

    // Ids run from 1 to count, so position and id differ by one: index 2 in a product list is
    // article 3. An id above count stands for an article the catalogue lacks.
    QList<Product> products(int count)
    {
        QList<Product> out;
        for (int i = 1; i <= count; ++i)
            out.append(product(i, QStringLiteral("Article %1").arg(i), 10 + i, 5));
        return out;
    }

    // Shows the editor without running a modal loop, so the test keeps control and can read it
    // after each click. Layouts are settled first because widths and visibility are checked
    // straight away. The window is the parent, but the returned pointer owns the editor and
    // deletes it at the end of its scope; Qt then takes it off the window's child list, so it is
    // not deleted twice.
    std::unique_ptr<ComboMenuEditor> comboEditor(const std::optional<ComboMenu>& existing, const QList<Product>& list, const QStringList& names)
    {
        auto editor = std::make_unique<ComboMenuEditor>(existing, list, names, window.get());
        editor->show();
        TestSupport::settleLayouts();
        return editor;
    }

    // Same contract as comboEditor: shown but not modal, settled, and owned by the caller.
    std::unique_ptr<PricingRuleEditor> ruleEditor(const std::optional<PricingRule>& existing, const QList<Product>& list, const QStringList& names)
    {
        auto editor = std::make_unique<PricingRuleEditor>(existing, list, names, window.get());
        editor->show();
        TestSupport::settleLayouts();
        return editor;
    }

    // A stored combo whose values fall outside what the editor offers: a VAT rate of 14 that is
    // not in the choices, quantities of 0 and 12 around the 1 to 10 range, and article 40, which a
    // catalogue of 3 or 12 products does not hold. Tests compare these with the saved values to
    // see which are kept, clamped or replaced.
    static ComboMenu editedCombo()
    {
        ComboMenu combo;
        combo.id = QStringLiteral("combo-7");
        combo.name = QStringLiteral("Menu Midi");
        combo.category = QStringLiteral("Autre");
        combo.priceTtc = 12.5;
        combo.vatRate = 14;
        combo.imagePath = QStringLiteral("/tmp/x.png");
        combo.colorHex = QStringLiteral("FF0000");
        combo.isActive = false;
        ComboSlot a;
        a.name = QStringLiteral("Plat");
        a.allowedCategory = QStringLiteral("Plats");
        a.quantity = 0;
        ComboSlot b;
        b.name = QStringLiteral("Boisson");
        b.allowedProductIds = {40, 2};
        b.quantity = 12;
        b.isRequired = false;
        combo.comboSlots = {a, b};
        return combo;
    }
};

TEST_F(CombosEditorsTest, ComboEditorRefusesWithAMessageAndSavesTheTypedPrice)
{
    struct Case {
        const char* name;
        const char* price;
        const char* error;
    };
    // One editor goes through every row, so a refusal must leave it open and usable for the next.
    // The name of two spaces shows that blanks count as empty, and 1.234,5 shows that a price with
    // both separators is refused instead of being read as 1234.5.
    const Case cases[] = {
        {"  ", "12", "Saisissez le nom de la formule."},
        {"Menu", "", "Saisissez un prix TTC supérieur à 0 (ex. 12,50)."},
        {"Menu", "0", "Saisissez un prix TTC supérieur à 0 (ex. 12,50)."},
        {"Menu", "1.234,5", "Saisissez un prix TTC supérieur à 0 (ex. 12,50)."},
    };
    auto editor = comboEditor(std::nullopt, products(3), categories);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.price);
        editor->nameField()->setText(QString::fromUtf8(c.name));
        editor->priceField()->setText(QString::fromUtf8(c.price));
        // A refusal must do three things at once: keep the editor on screen, leave no result, and
        // show the message that belongs to the faulty field.
        editor->saveButton()->click();
        EXPECT_TRUE(editor->isVisible());
        EXPECT_FALSE(editor->result());
        EXPECT_EQ(editor->errorText(), QString::fromUtf8(c.error));
    }
    // The field takes digits and separators only.
    editor->priceField()->clear();
    // Typed as key events because setText is not held to what a line edit accepts from the
    // keyboard. The letter is dropped on the way in: 1a2,5 becomes 12,5.
    QTest::keyClicks(editor->priceField(), QStringLiteral("1a2,5"));
    EXPECT_EQ(editor->priceField()->text(), QStringLiteral("12,5"));
    editor->nameField()->setText(QStringLiteral("Menu"));
    editor->saveButton()->click();
    // Stops the test here if the save was refused, since the lines below dereference the optional.
    ASSERT_TRUE(editor->result());
    EXPECT_DOUBLE_EQ(editor->result()->priceTtc, 12.5);
    // A new combo has no id to start from, so the editor must supply one before handing it back.
    EXPECT_FALSE(editor->result()->id.isEmpty());
    EXPECT_EQ(editor->result()->description, std::nullopt);
}

TEST_F(CombosEditorsTest, ComboEditorStepsAddRemoveModesAndChips)
{
    // 45 articles, more than the 30 a step offers, so that the cut-off can be seen.
    const QList<Product> catalogue = products(45);
    auto editor = comboEditor(std::nullopt, catalogue, categories);
    // A new combo starts with one step already in place. The assertion also guards first(), which
    // must not be called on an empty list.
    ASSERT_EQ(editor->steps().size(), 1);
    ComboMenuEditorStepCard* first = editor->steps().first();
    EXPECT_EQ(first->nameField()->text(), QStringLiteral("Choix principal"));
    EXPECT_EQ(first->allowedCategory(), QStringLiteral("Boissons"));
    EXPECT_TRUE(first->isRequired());
    EXPECT_FALSE(first->usesSpecificProducts());
    // The remove button stays hidden while there is a single step, and appears on that same step
    // once others are added.
    EXPECT_TRUE(first->removeButton()->isHidden());
    EXPECT_EQ(editor->vatChoice()->currentText(), QStringLiteral("10%"));

    // A new step is named after its position: the second and third become Étape 2 and Étape 3,
    // while the first keeps its own default name.
    editor->addStepButton()->click();
    editor->addStepButton()->click();
    ASSERT_EQ(editor->steps().size(), 3);
    EXPECT_EQ(editor->steps().at(1)->nameField()->text(), QStringLiteral("Étape 2"));
    EXPECT_EQ(editor->steps().at(2)->nameField()->text(), QStringLiteral("Étape 3"));
    EXPECT_FALSE(first->removeButton()->isHidden());
    EXPECT_EQ(editor->findChild<QLabel*>(QStringLiteral("combo_steps_title"))->text(), QStringLiteral("Étapes de choix (3)"));

    // Step 2 picks articles: only the first 30 are offered; then back to its category.
    ComboMenuEditorStepCard* second = editor->steps().at(1);
    second->productsModeChip()->click();
    // productChip gives null for an article that has no chip, so the pointer itself tells whether
    // the article is offered: 30 is the last one in, 31 the first one out.
    EXPECT_TRUE(second->productChip(30));
    EXPECT_FALSE(second->productChip(31));
    // Clicked as 5 then 3 on purpose: the saved list is expected as {5, 3}, in the order of the
    // clicks and not sorted by id.
    second->productChip(5)->click();
    second->productChip(3)->click();
    // Step 3 picks articles, then goes back to its category: no article is saved.
    ComboMenuEditorStepCard* third = editor->steps().at(2);
    third->productsModeChip()->click();
    // Article 1 is chosen before going back, so there is a selection to discard; without this
    // click the empty list checked at the end would prove nothing.
    third->productChip(1)->click();
    third->categoryModeChip()->click();
    third->categoryChoice()->setCurrentIndex(2);
    // setCurrentIndex called from code does not emit activated, which Qt keeps for a choice made
    // by the user, so the test emits it to act as one.
    emit third->categoryChoice()->activated(2);
    third->requiredChip()->click();
    // Step 1's name cleared drops it.
    first->nameField()->clear();
    editor->nameField()->setText(QStringLiteral("Menu Maxi"));
    // A dot works as the decimal separator here, as the comma does in the test above.
    editor->priceField()->setText(QStringLiteral("49.90"));
    editor->vatChoice()->setCurrentIndex(2);
    // Index 2 of the VAT choice is the 20% rate, as the saved value shows; the signal is emitted
    // by hand for the same reason as above.
    emit editor->vatChoice()->activated(2);
    picture(editor.get(), QStringLiteral("combo_editor_wide_steps"));
    editor->saveButton()->click();
    ASSERT_TRUE(editor->result());
    const ComboMenu combo = *editor->result();
    EXPECT_DOUBLE_EQ(combo.vatRate, 20);
    // Three steps were on screen and the first lost its name, so two remain and positions shift:
    // slot 0 is now step 2 and slot 1 is step 3.
    ASSERT_EQ(combo.comboSlots.size(), 2u);
    EXPECT_EQ(combo.comboSlots.at(0).name, QStringLiteral("Étape 2"));
    // A step holds either a category or a list of articles. Picking articles clears the category,
    // and going back to the category clears the articles.
    EXPECT_EQ(combo.comboSlots.at(0).allowedCategory, std::nullopt);
    EXPECT_EQ(combo.comboSlots.at(0).allowedProductIds, (QList<qint64>{5, 3}));
    EXPECT_EQ(combo.comboSlots.at(1).allowedCategory, QStringLiteral("Plats"));
    EXPECT_TRUE(combo.comboSlots.at(1).allowedProductIds.isEmpty());
    EXPECT_FALSE(combo.comboSlots.at(1).isRequired);
}

TEST_F(CombosEditorsTest, AnEditedComboKeepsItsIdentityAndClampsQuantities)
{
    auto editor = comboEditor(editedCombo(), products(3), categories);
    EXPECT_EQ(editor->options().title, QStringLiteral("Modifier la Formule"));
    // The stored 12.5 is shown with two decimals and a dot, a form that the save must be able to
    // read back.
    EXPECT_EQ(editor->priceField()->text(), QStringLiteral("12.50"));
    // No choice matches 14, so nothing is selected. Saving without touching the box must keep the
    // stored 14, not fall back to a listed rate.
    EXPECT_EQ(editor->vatChoice()->currentIndex(), -1);
    ASSERT_EQ(editor->steps().size(), 2);
    EXPECT_TRUE(editor->steps().at(1)->usesSpecificProducts());
    // An article chosen outside the offered chips stays in the step.
    editor->steps().at(1)->productChip(2)->click();
    // Before this save step 2 held {40, 2}. The click on chip 2 took that article out, and 40 has
    // no chip in a catalogue of three, so {40} must be what is left.
    editor->saveButton()->click();
    ASSERT_TRUE(editor->result());
    const ComboMenu combo = *editor->result();
    EXPECT_EQ(combo.id, QStringLiteral("combo-7"));
    EXPECT_FALSE(combo.isActive);
    // Not everything stored survives an edit: the category is replaced by a fixed one, and the
    // picture and colour are dropped.
    EXPECT_EQ(combo.category, QStringLiteral("Menus & Formules"));
    EXPECT_EQ(combo.imagePath, std::nullopt);
    EXPECT_EQ(combo.colorHex, std::nullopt);
    EXPECT_DOUBLE_EQ(combo.vatRate, 14);
    ASSERT_EQ(combo.comboSlots.size(), 2u);
    // Quantities are brought into the range 1 to 10 at save: 0 becomes 1 and 12 becomes 10.
    EXPECT_EQ(combo.comboSlots.at(0).quantity, 1);
    EXPECT_EQ(combo.comboSlots.at(1).quantity, 10);
    EXPECT_EQ(combo.comboSlots.at(1).allowedProductIds, (QList<qint64>{40}));

    // Every step name emptied: saved without steps.
    auto blank = comboEditor(editedCombo(), products(3), categories);
    // Unlike a blank combo name, blank step names do not block the save; the steps are left out
    // one by one until none remains.
    for (ComboMenuEditorStepCard* card : blank->steps())
        card->nameField()->clear();
    blank->saveButton()->click();
    ASSERT_TRUE(blank->result());
    EXPECT_TRUE(blank->result()->comboSlots.empty());
}

TEST_F(CombosEditorsTest, ComboEditorPicturesWideNarrowAndArabic)
{
    {
        // The inner scope destroys this editor before the window is resized for the next picture.
        auto editor = comboEditor(editedCombo(), products(12), categories);
        editor->saveButton()->setFocus();
        picture(editor.get(), QStringLiteral("combo_editor_wide_edit"));
    }
    // Resized before the editor is built, so that it opens at the narrow size; its width is then
    // checked against the same 420.
    window->resize(420, 760);
    {
        // No products and no categories: the article mode must still open and draw with nothing to
        // offer.
        auto editor = comboEditor(std::nullopt, {}, {});
        editor->steps().first()->productsModeChip()->click();
        editor->saveButton()->click();
        EXPECT_LE(editor->width(), 420);
        picture(editor.get(), QStringLiteral("combo_editor_narrow_new"));
    }
    window->resize(1280, 800);
    // Declared before the editor, so the direction is in force while the editor is built, and
    // still is when the editor is destroyed, as locals go in reverse order.
    TestSupport::ApplicationDirection arabic(Qt::RightToLeft);
    auto editor = comboEditor(editedCombo(), products(12), categories);
    picture(editor.get(), QStringLiteral("combo_editor_arabic"));
}

TEST_F(CombosEditorsTest, RuleEditorDefaultsAndValidation)
{
    auto editor = ruleEditor(std::nullopt, products(3), categories);
    EXPECT_EQ(editor->options().title, QStringLiteral("Nouvelle Règle Happy Hour"));
    // The percentage, its caption and the category scope come as one set of defaults, which the
    // final save in this test relies on.
    EXPECT_EQ(editor->valueField()->text(), QStringLiteral("20"));
    EXPECT_EQ(editor->valueCaption()->text(), QStringLiteral("Pourcentage de réduction (%)"));
    // isVisibleTo asks about the field relative to the editor, so the answer depends on the chosen
    // scope and not on whether the window is on screen.
    EXPECT_TRUE(editor->categoryChoice()->isVisibleTo(editor.get()));
    EXPECT_FALSE(editor->productChoice()->isVisibleTo(editor.get()));
    struct Case {
        const char* name;
        const char* value;
        const char* error;
    };
    // Zero, empty and two-separator values are all refused with one message; the name is checked
    // with a valid value so that its own message is the one seen.
    const Case cases[] = {
        {"", "20", "Saisissez le nom de la promotion."},
        {"HH", "0", "Saisissez une valeur de remise supérieure à 0 (ex. 12,5)."},
        {"HH", "", "Saisissez une valeur de remise supérieure à 0 (ex. 12,5)."},
        {"HH", "1.234,5", "Saisissez une valeur de remise supérieure à 0 (ex. 12,5)."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        editor->nameField()->setText(QString::fromUtf8(c.name));
        editor->valueField()->setText(QString::fromUtf8(c.value));
        editor->saveButton()->click();
        EXPECT_FALSE(editor->result());
        EXPECT_EQ(editor->errorText(), QString::fromUtf8(c.error));
    }
    // The name is still HH from the last row, so a valid value is enough to let this save through.
    editor->valueField()->setText(QStringLiteral("20"));
    editor->saveButton()->click();
    ASSERT_TRUE(editor->result());
    const PricingRule rule = *editor->result();
    EXPECT_EQ(rule.name, QStringLiteral("HH"));
    EXPECT_EQ(rule.discountType, QStringLiteral("percent"));
    EXPECT_DOUBLE_EQ(rule.discountValue, 20);
    EXPECT_EQ(rule.targetScope, QStringLiteral("category"));
    // The category box was never touched; its first entry counts as the choice.
    EXPECT_EQ(rule.targetCategory, QStringLiteral("Boissons"));
    EXPECT_EQ(rule.targetProductId, std::nullopt);
    EXPECT_EQ(rule.weekdays, (QList<int>{1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(rule.startTime, QStringLiteral("17:00"));
    EXPECT_EQ(rule.endTime, QStringLiteral("20:00"));
    EXPECT_TRUE(rule.isActive);
    EXPECT_EQ(rule.priority, 0);
}

TEST_F(CombosEditorsTest, RuleEditorScopesDaysAndTimes)
{
    auto editor = ruleEditor(std::nullopt, products(3), categories);
    editor->nameField()->setText(QStringLiteral("Late"));
    editor->valueField()->setText(QStringLiteral("12,5"));
    // Passes through the fixed price first, then settles on the amount, so the caption must follow
    // every switch and the last chip clicked decides the saved type.
    editor->typeChip(2)->click();
    EXPECT_EQ(editor->valueCaption()->text(), QStringLiteral("Nouveau prix fixe (DH)"));
    editor->typeChip(1)->click();
    EXPECT_EQ(editor->valueCaption()->text(), QStringLiteral("Montant déduit (DH)"));
    editor->scopeChip(2)->click();
    EXPECT_TRUE(editor->productChoice()->isVisibleTo(editor.get()));
    EXPECT_FALSE(editor->categoryChoice()->isVisibleTo(editor.get()));
    editor->productChoice()->setCurrentIndex(2);
    // Index 2 in a list of three products is the one with id 3, which is the target expected
    // below.
    emit editor->productChoice()->activated(2);
    // All days start ticked, so one click on each leaves none. Saving an empty choice gives the
    // seven days back, as a rule without days means every day.
    for (int day = 1; day <= 7; ++day)
        editor->dayChip(day)->click();
    // The spaces around the time are trimmed at save. The end comes before the start, which makes
    // a range that runs over midnight and is not refused.
    editor->startField()->setText(QStringLiteral(" 22:00 "));
    editor->endField()->setText(QStringLiteral("02:00"));
    editor->saveButton()->click();
    ASSERT_TRUE(editor->result());
    PricingRule rule = *editor->result();
    EXPECT_EQ(rule.discountType, QStringLiteral("fixed_amount"));
    EXPECT_DOUBLE_EQ(rule.discountValue, 12.5);
    EXPECT_EQ(rule.targetScope, QStringLiteral("product"));
    EXPECT_EQ(rule.targetProductId, 3);
    EXPECT_EQ(rule.targetCategory, std::nullopt);
    EXPECT_EQ(rule.weekdays, (QList<int>{1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(rule.startTime, QStringLiteral("22:00"));
    // 23:30 lies between 22:00 and midnight. A plain test for start ≤ time ≤ end would fail here,
    // since 23:30 is later than 02:00.
    EXPECT_TRUE(rule.isActiveAt(QDateTime(QDate(2026, 3, 4), QTime(23, 30))));

    // "Tout le menu" with the start emptied; no category and no product in the catalogue.
    auto bare = ruleEditor(std::nullopt, {}, {});
    bare->nameField()->setText(QStringLiteral("Tout"));
    bare->startField()->clear();
    // From seven ticked days a single click takes out day 3, leaving {1, 2, 4, 5, 6, 7}.
    bare->dayChip(3)->click();
    bare->saveButton()->click();
    ASSERT_TRUE(bare->result());
    // With no category to choose from, the rule is still saved and its target stays empty; the
    // cleared start falls back to 17:00.
    EXPECT_EQ(bare->result()->targetCategory, std::nullopt);
    EXPECT_EQ(bare->result()->weekdays, (QList<int>{1, 2, 4, 5, 6, 7}));
    EXPECT_EQ(bare->result()->startTime, QStringLiteral("17:00"));
    auto none = ruleEditor(std::nullopt, {}, {});
    none->nameField()->setText(QStringLiteral("Rien"));
    // A choice with no entries is hidden even when its scope is selected, for categories and
    // products alike.
    EXPECT_FALSE(none->categoryChoice()->isVisibleTo(none.get()));
    none->scopeChip(2)->click();
    EXPECT_FALSE(none->productChoice()->isVisibleTo(none.get()));
    none->saveButton()->click();
    ASSERT_TRUE(none->result());
    EXPECT_EQ(none->result()->targetProductId, std::nullopt);
    auto all = ruleEditor(std::nullopt, products(2), categories);
    all->nameField()->setText(QStringLiteral("Tout"));
    // Here the catalogue has both products and categories, so the empty targets come from the
    // scope and not from empty lists.
    all->scopeChip(0)->click();
    all->saveButton()->click();
    ASSERT_TRUE(all->result());
    EXPECT_EQ(all->result()->targetScope, QStringLiteral("all"));
    EXPECT_EQ(all->result()->targetCategory, std::nullopt);
    EXPECT_EQ(all->result()->targetProductId, std::nullopt);
}

TEST_F(CombosEditorsTest, AnEditedRuleKeepsItsIdentityAndShowsItsStoredTarget)
{
    // Days are left empty and the category is one the catalogue lacks, to see how the editor shows
    // and saves values it could not have offered.
    PricingRule stored;
    stored.id = QStringLiteral("rule-9");
    stored.name = QStringLiteral("Brunch");
    stored.discountValue = 12.5;
    stored.targetCategory = QStringLiteral("Ancienne");
    stored.weekdays = {};
    stored.priority = 5;
    stored.isActive = false;
    auto editor = ruleEditor(stored, products(3), categories);
    EXPECT_EQ(editor->options().title, QStringLiteral("Modifier la Règle Tarifaire"));
    EXPECT_EQ(editor->valueField()->text(), QStringLiteral("12.5"));
    // The stored empty list is shown as it is, with no day ticked, yet the save below turns it
    // into all seven days.
    for (int day = 1; day <= 7; ++day)
        EXPECT_FALSE(editor->dayChip(day)->isChecked());
    // A category no longer in the catalogue still shows, as it is what is saved.
    EXPECT_EQ(editor->categoryChoice()->currentText(), QStringLiteral("Ancienne"));
    picture(editor.get(), QStringLiteral("pricing_rule_editor_wide_edit"));
    editor->saveButton()->click();
    ASSERT_TRUE(editor->result());
    // The id, priority and inactive state must come through from the stored rule; a new rule would
    // have priority 0 and be active.
    EXPECT_EQ(editor->result()->id, QStringLiteral("rule-9"));
    EXPECT_EQ(editor->result()->priority, 5);
    EXPECT_FALSE(editor->result()->isActive);
    EXPECT_EQ(editor->result()->targetCategory, QStringLiteral("Ancienne"));
    EXPECT_EQ(editor->result()->weekdays, (QList<int>{1, 2, 3, 4, 5, 6, 7}));
}

TEST_F(CombosEditorsTest, RuleEditorPicturesWideNarrowAndArabic)
{
    {
        auto editor = ruleEditor(std::nullopt, products(5), categories);
        picture(editor.get(), QStringLiteral("pricing_rule_editor_wide_new"));
    }
    window->resize(420, 760);
    {
        // Saved with the name cleared, so the narrow picture includes the error message as well as
        // the product choice.
        auto editor = ruleEditor(std::nullopt, products(5), categories);
        editor->scopeChip(2)->click();
        editor->nameField()->clear();
        editor->saveButton()->click();
        EXPECT_LE(editor->width(), 420);
        picture(editor.get(), QStringLiteral("pricing_rule_editor_narrow"));
    }
    window->resize(1280, 800);
    TestSupport::ApplicationDirection arabic(Qt::RightToLeft);
    auto editor = ruleEditor(std::nullopt, products(5), categories);
    picture(editor.get(), QStringLiteral("pricing_rule_editor_arabic"));
    // The discount kinds read as in French: "Pourcentage %", the sign after the word.
    EXPECT_GT(ReadingOrder::drawnAt(editor->typeChip(0), QStringLiteral("%")), ReadingOrder::drawnAt(editor->typeChip(0), QStringLiteral("Pourcentage")));
}

} // namespace
