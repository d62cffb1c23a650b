/*
 * Checks what the pricing rule and combo menu editors accept when their save button is clicked. A
 * test fills the fields, clicks save and reads two outcomes: the error text, and a result that
 * holds a value once the input was accepted. Times must be readable as HH:mm or be left empty, and
 * money is rounded to the cent before it is judged and kept.
 */
#include "test_support.h"

#include <QLineEdit>
#include <QPushButton>

#include <memory>

#include "../widgets/cart_panel_fixture.h"
#include "views/management/combo_menu_editor.h"
#include "views/management/pricing_rule_editor.h"

namespace {

class CombosEditorsMendTest : public CartViewTest {
protected:
    QStringList categories{QStringLiteral("Boissons")};

    // The name is filled in here so that a refused save is down to the field under test and not to
    // a missing name.
    std::unique_ptr<PricingRuleEditor> ruleEditor()
    {
        auto editor = std::make_unique<PricingRuleEditor>(std::nullopt, QList<Product>{}, categories, window.get());
        editor->show();
        TestSupport::settleLayouts();
        editor->nameField()->setText(QStringLiteral("Happy Hour"));
        return editor;
    }
};

// The till reads a time without exactly one ":" as midnight: "17.00" would run the discount
// from 00:00 to 20:00.
TEST_F(CombosEditorsMendTest, RuleEditorRefusesATimeTheTillCannotRead)
{
    struct Case {
        const char* start;
        const char* end;
        const char* error; // empty: saved
    };
    // 24:00 is refused because hours end at 23. 7:30 to 02:00 passes: one hour digit is enough,
    // and the end may lie before the start. Two empty times are accepted as well.
    const Case cases[] = {
        {"17.00", "20:00", "Saisissez l'heure de début au format HH:mm (ex. 17:00)."},
        {"1700", "20:00", "Saisissez l'heure de début au format HH:mm (ex. 17:00)."},
        {"17:00", "24:00", "Saisissez l'heure de fin au format HH:mm (ex. 20:00)."},
        {"17:00", "20h", "Saisissez l'heure de fin au format HH:mm (ex. 20:00)."},
        {"7:30", "02:00", ""},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.start) + " -> " + c.end);
        // A new editor for each case, so no error or result is left over from the one before.
        auto editor = ruleEditor();
        editor->startField()->setText(QString::fromUtf8(c.start));
        editor->endField()->setText(QString::fromUtf8(c.end));
        editor->saveButton()->click();
        EXPECT_EQ(editor->errorText(), QString::fromUtf8(c.error));
        EXPECT_EQ(editor->result().has_value(), QString::fromUtf8(c.error).isEmpty());
    }
    window->resize(420, 760);
    auto narrow = ruleEditor();
    narrow->startField()->setText(QStringLiteral("17.00"));
    narrow->saveButton()->click();
    picture(narrow.get(), QStringLiteral("pricing_rule_editor_time_refused_narrow"));
}

// Money is stored to the cent, as the cards show it; a percentage keeps its decimals.
TEST_F(CombosEditorsMendTest, AmountsAreStoredToTheCent)
{
    auto combo = std::make_unique<ComboMenuEditor>(std::nullopt, QList<Product>{}, categories, window.get());
    combo->show();
    TestSupport::settleLayouts();
    combo->nameField()->setText(QStringLiteral("Menu"));
    // Rounding comes first: 0.004 becomes 0.00 and is refused as not above 0, while 9.999 further
    // down becomes 10.00.
    combo->priceField()->setText(QStringLiteral("0,004"));
    combo->saveButton()->click();
    EXPECT_FALSE(combo->result());
    EXPECT_EQ(combo->errorText(), QStringLiteral("Saisissez un prix TTC supérieur à 0 (ex. 12,50)."));
    combo->priceField()->setText(QStringLiteral("9,999"));
    combo->saveButton()->click();
    ASSERT_TRUE(combo->result());
    EXPECT_DOUBLE_EQ(combo->result()->priceTtc, 10.0);

    // Both types hold an amount of money, so 4.996 is kept as 5.00.
    for (int type : {1, 2}) {
        SCOPED_TRACE(type);
        auto rule = ruleEditor();
        rule->typeChip(type)->click();
        rule->valueField()->setText(QStringLiteral("4,996"));
        rule->saveButton()->click();
        ASSERT_TRUE(rule->result());
        EXPECT_DOUBLE_EQ(rule->result()->discountValue, 5.0);
    }
    // No type chip is clicked, so the rule keeps its starting type, a percentage, and 12.555 is
    // not rounded to two decimals.
    auto percent = ruleEditor();
    percent->valueField()->setText(QStringLiteral("12,555"));
    percent->saveButton()->click();
    ASSERT_TRUE(percent->result());
    EXPECT_DOUBLE_EQ(percent->result()->discountValue, 12.555);
}

} // namespace
