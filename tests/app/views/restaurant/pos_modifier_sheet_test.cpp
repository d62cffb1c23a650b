/*
 * Checks the options sheet at three depths: static functions that pick built-in groups and compute
 * the sheet's size, a selection state driven without widgets, and the real sheet clicked through
 * by its widgets' object names. The widget tests then read the outcome back from the cart and from
 * the log of voids. Dialog handlers are registered with onModal before the click or call that
 * raises the dialog, because the answer has to come while that call is still running. A new line's
 * sheet reports back to its opener as a bool, while an edited line's sheet is found by polling the
 * top-level windows.
 */
#include "order_panel_fixture.h"

#include <QLineEdit>
#include <QToolButton>

#include "providers/catalog_provider.h"
#include "views/auth/supervisor_auth_dialog.h"
#include "views/restaurant/widgets/pos_modifier_sheet.h"
#include "views/widgets/out_of_stock_dialog.h"
#include "views/widgets/product_grid.h"

namespace {

// Fills in just the two fields whose words choose the built-in groups; everything else keeps its
// default, so such a product is not fit for the cart.
Product named(const QString& label, const QString& category)
{
    Product p;
    p.label = label;
    p.category = category;
    return p;
}

// The defaults give a free option that can be taken once and is not preselected. The group id "g"
// is a filler: group() overwrites it, while options placed directly on a cart line keep it, which
// shows that matching an edited line does not depend on the group id.
ProductModifier option(const QString& id, const QString& name, double price = 0, qint64 maxQty = 1, bool isDefault = false)
{
    ProductModifier m;
    m.id = id;
    m.group_id = QStringLiteral("g");
    m.name = name;
    m.price_delta = price;
    m.max_qty = maxQty;
    m.is_default = isDefault;
    return m;
}

// Required and minimum are set independently, so a test can build a group that is required with a
// minimum of 0, or optional with a minimum of 1. The options are copied, so the stamping of the
// group id below does not reach the caller's list.
ModifierGroup group(const QString& id, const QString& name, bool required, qint64 minimum, qint64 maximum, const QList<ProductModifier>& options)
{
    ModifierGroup g;
    g.id = id;
    g.name = name;
    g.is_required = required;
    g.min_selections = minimum;
    g.max_selections = maximum;
    g.modifiers = options;
    for (ProductModifier& m : g.modifiers)
        m.group_id = id;
    return g;
}

// Keeps the order of the groups, so comparing the result with a list checks the order as well as
// the content.
QStringList idsOf(const QList<ModifierGroup>& groups)
{
    QStringList ids;
    for (const ModifierGroup& g : groups)
        ids << g.id;
    return ids;
}

// Repeated ids are kept: three units of x and one y give x, x, x, y. The limit tests count on this
// to see single units.
QStringList idsOf(const QList<ProductModifier>& modifiers)
{
    QStringList ids;
    for (const ProductModifier& m : modifiers)
        ids << m.id;
    return ids;
}

// Visibility is part of the test because a closed sheet stays among the top-level widgets until
// its deferred deletion has run. Null means that no sheet is on screen, which the edit test uses
// as its sign that a confirm went through.
PosModifierSheet* shownSheet()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* sheet = qobject_cast<PosModifierSheet*>(w); sheet && sheet->isVisible())
            return sheet;
    return nullptr;
}

} // namespace

// The words of the category and the label choose the set, in the lists' order, by plain
// substrings; only the meat set asks for a choice before the dish is added.
TEST(PosModifierSheetBuiltInGroups, TheFirstKeywordListThatMatchesChoosesTheSet)
{
    // The expected ids are written in display order, since the lists are compared as a whole.
    const QStringList fastFood{"ctx_qsr_sauces", "ctx_qsr_supplements", "ctx_qsr_sans"};
    const QStringList meat{"ctx_meat_cuisson", "ctx_meat_sauce", "ctx_meat_garniture"};
    const QStringList pizza{"ctx_pizza_sup", "ctx_pizza_finition"};
    const QStringList service{"ctx_service_opts"};
    const QStringList presets{"group_sauces", "group_supplements", "group_retrait"};
    struct Case {
        const char* label;
        const char* category;
        QStringList groups;
    };
    // Overlapping words settle the order: "Pizza viande hachée" and "Margherita" share the
    // category "Pizzas", yet the first gets the meat set, so meat words are tried before pizza
    // words. "Menu du jour" is decided by its category alone, and the rows with an empty category
    // by their label alone. "Entrecote", "Entrecôte" and "CÔTE DE BŒUF" pin down accents and
    // capitals.
    const Case cases[] = {
        {"Burger grillé", "Plats", fastFood},          {"Pizza viande hachée", "Pizzas", meat}, {"Tacos poulet", "Tacos", fastFood},
        {"Menu du jour", "Grillades", meat},           {"Blanquette de veau", "Plats", service}, {"Entrecote", "", meat},
        {"Entrecôte", "", meat},                       {"Crème glacée", "Desserts", service},    {"CÔTE DE BŒUF", "", meat},
        {"Margherita", "Pizzas", pizza},               {"Salade César", "Salades", presets},
    };
    for (const Case& c : cases) {
        // The table holds plain char literals with accents, so they must be decoded as UTF-8
        // before any word is compared.
        const Product dish = named(QString::fromUtf8(c.label), QString::fromUtf8(c.category));
        EXPECT_EQ(idsOf(PosModifierSheet::buildContextualGroupsForProduct(dish)), c.groups) << c.label;
        // The yes-or-no answer must agree with the groups built one line above: callers use it to
        // decide whether a dish may skip the sheet, and the meat set is the one with a required
        // group.
        EXPECT_EQ(PosModifierSheet::contextualGroupsRequired(dish), c.groups == meat) << c.label;
    }

    const QList<ModifierGroup> grill = PosModifierSheet::buildContextualGroupsForProduct(named(QStringLiteral("Steak"), QString()));
    const ModifierGroup& cooking = grill.first();
    EXPECT_EQ(cooking.name, QStringLiteral("Cuisson"));
    EXPECT_TRUE(cooking.is_required);
    EXPECT_EQ(cooking.min_selections, 1);
    EXPECT_EQ(cooking.max_selections, 1);
    // The order matters beyond this test: the tests below pick options by position, and steakLine
    // takes index 2 as "À point".
    EXPECT_EQ(idsOf(cooking.modifiers), (QStringList{"meat_c_bleu", "meat_c_saignant", "meat_c_apoint", "meat_c_biencuit"}));
    // Exactly one option may be the default here, as the group accepts a single choice.
    for (const ProductModifier& m : cooking.modifiers) {
        EXPECT_EQ(m.is_default, m.id == QStringLiteral("meat_c_apoint"));
        EXPECT_EQ(m.group_id, cooking.id);
    }
    const QList<ModifierGroup> burger = PosModifierSheet::buildContextualGroupsForProduct(named(QStringLiteral("Smash"), QString()));
    // Index 1 is the supplements group of the fast-food set, and index 1 within it a paid option;
    // name and price are checked together so that a shifted list is noticed.
    EXPECT_EQ(burger.at(1).modifiers.at(1).name, QStringLiteral("+ Bacon Halal Grillé"));
    EXPECT_DOUBLE_EQ(burger.at(1).modifiers.at(1).price_delta, 8);
    const QList<ModifierGroup> salad = PosModifierSheet::buildContextualGroupsForProduct(named(QStringLiteral("Salade"), QString()));
    // Both fields are checked because either one makes a group ask for a choice: a required group
    // with a minimum of 0 still counts as a minimum of 1.
    for (const ModifierGroup& g : salad)
        EXPECT_FALSE(g.is_required || g.min_selections > 0) << g.id.toStdString();
}

// Taps on options follow each group's kind: single choice, limits per group and per option.
TEST(PosModifierSheetStateTest, TapsRespectSingleChoiceRequiredGroupsAndLimits)
{
    const QList<ModifierGroup> meat = PosModifierSheet::buildContextualGroupsForProduct(named(QStringLiteral("Steak"), QString()));
    PosModifierSheetState s;
    // Passing nullopt means a new line, which starts from the groups' defaults. Passing a cart
    // line instead starts from that line's modifiers.
    s._initializeSelections(meat, std::nullopt);
    const ModifierGroup cooking = meat.at(0);
    const ModifierGroup sauces = meat.at(1);
    EXPECT_EQ(idsOf(s.selectionOf(cooking.id)), QStringList{"meat_c_apoint"});
    EXPECT_TRUE(s.minimumReached(cooking));
    // A tap cannot empty a required single choice; another option replaces the chosen one.
    s._toggleModifier(cooking, cooking.modifiers.at(2));
    EXPECT_EQ(idsOf(s.selectionOf(cooking.id)), QStringList{"meat_c_apoint"});
    // The group's maximum is 1, so the new option takes the place of the old one instead of being
    // refused as a second choice.
    s._toggleModifier(cooking, cooking.modifiers.at(1));
    EXPECT_EQ(idsOf(s.selectionOf(cooking.id)), QStringList{"meat_c_saignant"});

    // At most two sauces: a third leaves the choice and says why; taking one off clears it.
    s._toggleModifier(sauces, sauces.modifiers.at(0));
    s._toggleModifier(sauces, sauces.modifiers.at(1));
    s._toggleModifier(sauces, sauces.modifiers.at(2));
    EXPECT_EQ(s.selectionCount(sauces), 2);
    EXPECT_EQ(s.errorText, std::optional<QString>(QStringLiteral("Maximum 2 choix autorisés pour « Sauce d'accompagnement ».")));
    // Index 0 is taken off and index 1, "meat_s_champ", stays. The refused third sauce must not
    // have slipped in, and a change that succeeds resets the message left by the refusal.
    s._toggleModifier(sauces, sauces.modifiers.at(0));
    EXPECT_FALSE(s.errorText.has_value());
    EXPECT_EQ(idsOf(s.selectionOf(sauces.id)), QStringList{"meat_s_champ"});

    // An optional single choice empties on a second tap.
    const ModifierGroup side = group("side", "Accompagnement", false, 0, 1, {option("f", "Frites"), option("r", "Riz")});
    // No maximum: up to 99 entries, but one default only.
    const ModifierGroup open = group("open", "Extras", false, 0, 0,
                                     {option("a", "A", 1, 1, true), option("b", "B", 1, 1, true), option("c", "C", 0, 99)});
    // A stepping option: three at most, in a group of five.
    const ModifierGroup cheese = group("cheese", "Fromages", false, 0, 5, {option("x", "Cheddar", 5, 3), option("y", "Bleu", 2)});
    PosModifierSheetState t;
    // The three groups share one state, so the counts below also show that a tap in one group
    // leaves the others alone.
    t._initializeSelections({side, open, cheese}, std::nullopt);
    // Both "a" and "b" are marked as defaults, but the first in list order is the one preselected,
    // even though the group sets no maximum.
    EXPECT_EQ(idsOf(t.selectionOf("open")), QStringList{"a"});
    t._toggleModifier(side, side.modifiers.at(0));
    t._toggleModifier(side, side.modifiers.at(0));
    EXPECT_EQ(t.selectionCount(side), 0);
    // The default "a" already takes one of the 99 places, so "c" gets 98 units and the remaining
    // 22 presses are refused. The option's own limit of 99 is not reached, which is why the
    // message names the group "Extras" and not the option "C".
    for (int i = 0; i < 120; ++i)
        t._incrementModifier(open, open.modifiers.at(2));
    EXPECT_EQ(t.selectionCount(open), 99);
    EXPECT_EQ(t.errorText, std::optional<QString>(QStringLiteral("Maximum 99 choix autorisés pour « Extras ».")));

    // The return value tells whether the tap changed the selection: true for the first unit, false
    // for the next tap on an option that can be taken more than once.
    EXPECT_TRUE(t._toggleModifier(cheese, cheese.modifiers.at(0)));
    EXPECT_EQ(t._modifierCount(cheese, cheese.modifiers.at(0)), 1);
    // Once chosen, the tile leaves it to its stepper.
    EXPECT_FALSE(t._toggleModifier(cheese, cheese.modifiers.at(0)));
    // Starting from one unit, two presses reach 3 and the third is refused. The group still has
    // room, 3 of 5, so the message is the option's own.
    t._incrementModifier(cheese, cheese.modifiers.at(0));
    t._incrementModifier(cheese, cheese.modifiers.at(0));
    t._incrementModifier(cheese, cheese.modifiers.at(0));
    EXPECT_EQ(t._modifierCount(cheese, cheese.modifiers.at(0)), 3);
    EXPECT_EQ(t.errorText, std::optional<QString>(QStringLiteral("Maximum 3× autorisé pour « Cheddar ».")));
    // "Bleu" has a limit of 1, so its tile switches on and off: after two taps just the three
    // units of "Cheddar" are left. The last tap puts it at the end of the group's list.
    t._toggleModifier(cheese, cheese.modifiers.at(1));
    t._toggleModifier(cheese, cheese.modifiers.at(1));
    EXPECT_EQ(t.selectionCount(cheese), 3);
    t._toggleModifier(cheese, cheese.modifiers.at(1));
    EXPECT_EQ(idsOf(t.selectionOf("cheese")), (QStringList{"x", "x", "x", "y"}));
    // Takes off one unit of "x" and leaves the other entries in their order.
    t._decrementModifier(cheese, cheese.modifiers.at(0));
    EXPECT_EQ(idsOf(t.selectionOf("cheese")), (QStringList{"x", "x", "y"}));
    // Each unit is its own entry on the line and adds its price.
    EXPECT_DOUBLE_EQ(t._modifiersDelta(), 1 + 99 * 0 + 5 * 2 + 2);
}

// The first group short of its minimum is named; the word "option" takes an s from two.
TEST(PosModifierSheetStateTest, ValidationNamesTheFirstGroupBelowItsMinimum)
{
    // The sauce group is optional but has a minimum of 1, so it is held to that minimum all the
    // same.
    const ModifierGroup sides = group("g1", "Garniture", true, 2, 3, {option("f", "Frites"), option("r", "Riz"), option("s", "Salade")});
    const ModifierGroup sauce = group("g2", "Sauce", false, 1, 2, {option("p", "Poivre")});
    PosModifierSheetState s;
    s._initializeSelections({sides, sauce}, std::nullopt);
    s._toggleModifier(sides, sides.modifiers.at(0));
    // One of two sides is chosen. The message quotes the group's minimum, 2, and not the one still
    // missing; the sauce, also short, is not mentioned yet.
    EXPECT_EQ(s.validationError(), std::optional<QString>(QStringLiteral("Sélection requise : veuillez choisir au moins 2 options dans « Garniture ».")));
    s._toggleModifier(sides, sides.modifiers.at(1));
    EXPECT_EQ(s.validationError(), std::optional<QString>(QStringLiteral("Sélection requise : veuillez choisir au moins 1 option dans « Sauce ».")));
    s._toggleModifier(sauce, sauce.modifiers.at(0));
    EXPECT_FALSE(s.validationError().has_value());
    // A required group stored with a minimum of 0 still needs one choice; otherwise the flag would
    // have no effect on validation.
    EXPECT_EQ(PosModifierSheetState::effectiveMinimum(group("r", "R", true, 0, 1, {})), 1);
}

// An edited line keeps its options as the shown groups now offer them; what no group offers
// stays on the line, priced and unseen; what exceeds a limit is dropped.
TEST(PosModifierSheetStateTest, AnEditedLineMatchesItsModifiersByIdOrName)
{
    // "m2" is a default on purpose: it would show up in the selection if an edited line were
    // filled with defaults.
    const ModifierGroup cooking = group("c", "Cuisson", true, 1, 1, {option("m1", "Saignant"), option("m2", "À point", 0, 1, true)});
    const ModifierGroup extras = group("e", "Extras", false, 0, 5, {option("x", "Cheddar", 6, 2)});
    CartItem line(Product{}, 1);
    // Traced through: "  saignant " has an unknown id but matches "Saignant" once trimmed and
    // compared without case, so it becomes "m1". The second "Saignant" exceeds the single choice
    // and is dropped. Of three "Cheddar" the option's limit lets two through. "Sauce maison"
    // matches neither an id nor a name and goes to keptModifiers.
    line.selectedModifiers = {option("old-id", "  saignant "), option("m1", "Saignant"), option("x", "Cheddar", 5), option("x", "Cheddar", 5),
                              option("x", "Cheddar", 5), option("gone", "Sauce maison", 3)};
    PosModifierSheetState s;
    s._initializeSelections({cooking, extras}, line);
    // No default on an edited line; the same cooking twice is past the single choice.
    EXPECT_EQ(idsOf(s.selectionOf("c")), QStringList{"m1"});
    EXPECT_EQ(s.selectionOf("e").size(), 2);
    // The group's present price, 6, replaces the 5 that the line had stored.
    EXPECT_DOUBLE_EQ(s.selectionOf("e").first().price_delta, 6);
    EXPECT_EQ(idsOf(s.keptModifiers), QStringList{"gone"});
    // Kept modifiers come first, then the selections in the order of the groups.
    EXPECT_EQ(idsOf(s._allSelectedModifiers()), (QStringList{"gone", "m1", "x", "x"}));
    // 3 for the kept sauce plus twice 6 for "Cheddar"; the cooking is free.
    EXPECT_DOUBLE_EQ(s._modifiersDelta(), 15);
}

// An option's id in a later group wins over an earlier group's option of the same name: the
// paid extra fries stay the paid ones, and a plain confirm keeps their price.
TEST(PosModifierSheetStateTest, AnIdInALaterGroupWinsOverAnEarlierGroupsName)
{
    // Two groups offer "Frites", free here and at 10 in the next group, so a match by name in
    // group order would settle on the wrong one.
    const ModifierGroup garnish = group("garn", "Garniture", false, 0, 1, {option("g_frites", "Frites"), option("g_riz", "Riz")});
    const ModifierGroup extras = group("supp", "Suppléments", false, 0, 3, {option("s_frites", "Frites", 10)});
    CartItem line(Product{}, 1);
    // If names were tried before later groups' ids, "s_frites" would turn into "g_frites": the
    // line would lose its 10, and the garnish group, with its maximum of 1, would have no room
    // left for "riz ".
    line.selectedModifiers = {option("s_frites", "Frites", 10), option("renamed", "riz ")};
    PosModifierSheetState s;
    s._initializeSelections({garnish, extras}, line);
    EXPECT_EQ(idsOf(s.selectionOf("supp")), QStringList{"s_frites"});
    // A modifier whose id no group has still finds its option by name.
    EXPECT_EQ(idsOf(s.selectionOf("garn")), QStringList{"g_riz"});
    EXPECT_TRUE(s.keptModifiers.isEmpty());
    EXPECT_DOUBLE_EQ(s._modifiersDelta(), 10);
}

TEST(PosModifierSheetStateTest, NoteChipsAndModifierListComparison)
{
    // The note is plain text split at commas; chips are compared with its parts without regard to
    // case, so a typed "sans sel" lights the chip "Sans sel".
    const QString note = QStringLiteral("sans sel, Allergie");
    EXPECT_TRUE(PosModifierSheetState::_isQuickChipActive(note, QStringLiteral("Sans sel")));
    EXPECT_FALSE(PosModifierSheetState::_isQuickChipActive(note, QStringLiteral("Bien cuit")));
    // Removing a chip rebuilds the note from the remaining parts, so no stray comma is left in
    // front of "Allergie".
    const QString once = PosModifierSheetState::_toggleQuickChip(note, QStringLiteral("Sans sel"));
    EXPECT_EQ(once, QStringLiteral("Allergie"));
    EXPECT_EQ(PosModifierSheetState::_toggleQuickChip(once, QStringLiteral("Bien cuit")), QStringLiteral("Allergie, Bien cuit"));
    // Parts are trimmed and empty ones dropped, so doubled or trailing commas do no harm.
    EXPECT_EQ(PosModifierSheetState::_parseNoteTokens(QStringLiteral(" a ,, b,")), (QStringList{"a", "b"}));

    const ProductModifier a = option("qsr_sup_cheddar", "+ Double Cheddar", 5);
    const ProductModifier b = option("m", "Mayo");
    // The key joins id, name and the price with two decimals. Two modifiers count as equal when
    // these three agree.
    EXPECT_EQ(PosModifierSheetState::modifierKey(a), QStringLiteral("qsr_sup_cheddar:+ Double Cheddar:5.00"));
    // Order does not matter but the number of units does: both lists hold "a" twice and "b" once.
    EXPECT_TRUE(PosModifierSheet::_sameModifierList({a, b, a}, {b, a, a}));
    EXPECT_FALSE(PosModifierSheet::_sameModifierList({a, b}, {a, b, b}));
    // Same length and same distinct options, but different counts, 2 and 1 against 1 and 2. A
    // comparison of sets or of sizes would wrongly call these equal.
    EXPECT_FALSE(PosModifierSheet::_sameModifierList({a, a, b}, {a, b, b}));
    ProductModifier repriced = a;
    // Id and name stay the same and the price goes from 5 to 6, so the keys end in 5.00 and 6.00.
    // A price change alone must count as a difference.
    repriced.price_delta = 6;
    EXPECT_FALSE(PosModifierSheet::_sameModifierList({a}, {repriced}));
}

TEST(PosModifierSheetSize, TheSheetFitsItsWindowWithinItsBounds)
{
    // The width is capped at 860; the height is 768 - 36 = 732.
    EXPECT_EQ(PosModifierSheet::sheetSizeFor(QSize(1366, 768), 0), QSize(860, 732));
    // Below the cap the width leaves 40 free: 711 - 40 = 671, and 700 - 36 = 664 for the height.
    EXPECT_EQ(PosModifierSheet::sheetSizeFor(QSize(711, 700), 0), QSize(671, 664));
    // The second argument is taken off the height as well: 900 - 300 - 36 = 564.
    EXPECT_EQ(PosModifierSheet::sheetSizeFor(QSize(1366, 900), 300), QSize(860, 564));
    // On a narrow window the margin shrinks: 400 - 376 leaves 24 instead of 40.
    EXPECT_EQ(PosModifierSheet::sheetSizeFor(QSize(400, 700), 0).width(), 376);
}

// Adds two ways into the sheet to the order panel fixture. openForNewLine returns after the sheet
// has been answered, so the clicks belong in its callback; editLine returns with the sheet still
// open, and the test goes on to confirm or cancel it.
class PosModifierSheetTest : public OrderPanelFloorTest {
protected:
    // The sheet of the sales screen's opener, answered by `actions` once its groups are shown.
    bool openForNewLine(SalesScreen* screen, const Product& dish, const std::function<void(PosModifierSheet*)>& actions)
    {
        // The handler has to be in place before the opener is called, since the opener does not
        // return until the sheet closes. For the same reason `actions` must end with something
        // that closes the sheet. The wait for loading comes first because the option buttons exist
        // once the groups have arrived.
        int seen = 0;
        onModal<PosModifierSheet>([actions](PosModifierSheet* sheet) {
            ASSERT_TRUE(waitFor([sheet] { return !sheet->state().loading; }));
            actions(sheet);
        }, &seen);
        // The bool tells whether the sheet was confirmed, and the count in `seen` proves that it
        // really opened.
        const bool added = SalesScreenOpeners::current().modifierSheet(screen, dish);
        EXPECT_EQ(seen, 1);
        return added;
    }

    // Looks a widget up by object name and type. Buttons are the default; fields, banners and
    // other widgets need their type named, or the lookup finds nothing. The failure message
    // carries the missing name.
    template <typename W = QAbstractButton>
    static W* part(PosModifierSheet* sheet, const QString& name)
    {
        W* found = sheet->findChild<W*>(name);
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }

    // A missing label gives a null string, so a comparison with a visible text fails with a
    // readable message instead of a crash.
    static QString text(PosModifierSheet* sheet, const QString& name)
    {
        auto* label = sheet->findChild<QLabel*>(name);
        return label ? label->text() : QString();
    }

    // The active check holding only the steak, `quantity` of it with `sent` in the kitchen.
    void steakLine(double quantity, double sent)
    {
        // Clearing the check must not add to the log of voids: the edit test finds one entry
        // before its second call of this helper and two after the single edit that follows.
        while (!cart().items().isEmpty())
            cart().removeItem(0);
        // Cooked "À point", as the sheet would have added it.
        const ProductModifier medium = PosModifierSheet::buildContextualGroupsForProduct(product(steak)).first().modifiers.at(2);
        ASSERT_TRUE(cart().addHospitalityProduct(product(steak), std::nullopt, {medium}, QString(), sent));
        // Dispatching marks what is on the line as sent, so the sent units are added first and the
        // quantity is raised afterwards. For 3 with 2 sent: add 2, dispatch, then set 3, which
        // leaves one unit unsent.
        cart().dispatchCurrentTabToKitchen(false, QStringLiteral("Samira"));
        if (quantity != sent) {
            ASSERT_TRUE(cart().setItemQuantity(0, quantity));
        }
    }

    QList<QVariantMap> voids()
    {
        // A day on either side of now takes in whatever the test has just logged, without
        // depending on the exact time of the entry.
        const QDateTime now = QDateTime::currentDateTime();
        return people.db->hospitality().getHospitalityVoidLogs(now.addDays(-1), now.addDays(1));
    }

    // The line's options sheet, opened from the order panel.
    PosModifierSheet* editLine(RestaurantOrderPanel* p, int index)
    {
        // Returns while the sheet is still open, so the sheet is then polled for until it is
        // visible and its groups are loaded. On a timeout the expectation fails here, and the
        // callers stop if the pointer is null.
        p->_openItemOptions(index);
        PosModifierSheet* sheet = nullptr;
        EXPECT_TRUE(waitFor([&] { return (sheet = shownSheet()) && !sheet->state().loading; }));
        return sheet;
    }
};

// With no stored groups a steak opens on its built-in groups, "À point" chosen; the line goes
// to the check with its options, course, note and quantity.
TEST_F(PosModifierSheetTest, ANewSteakIsComposedOnItsBuiltInGroupsAndAdded)
{
    SalesScreen* screen = startRestaurant();
    ASSERT_NE(screen, nullptr);
    // The sheet offers the courses in table service, so a table is opened before the dish is
    // chosen.
    openTable(screen, 0);
    const Product dish = product(steak);
    const bool added = openForNewLine(screen, dish, [this](PosModifierSheet* sheet) {
        EXPECT_EQ(idsOf(sheet->state().groups), (QStringList{"ctx_meat_cuisson", "ctx_meat_sauce", "ctx_meat_garniture"}));
        // The tick is there from the start because the preselected "À point" already meets the
        // required minimum.
        EXPECT_EQ(text(sheet, "modifier_group_badge_ctx_meat_cuisson"), QStringLiteral("✓ Obligatoire • 1 choix"));
        EXPECT_EQ(text(sheet, "modifier_group_badge_ctx_meat_sauce"), QStringLiteral("Optionnel • max 2"));
        EXPECT_TRUE(part(sheet, "modifier_option_meat_c_apoint")->property("chosen").toBool());
        EXPECT_EQ(text(sheet, "modifier_sheet_price_line"), QStringLiteral("• Base ") + AppTheme::formatCurrency(145));
        EXPECT_EQ(part(sheet, "modifier_confirm_btn")->text(), QStringLiteral("Ajouter · ") + AppTheme::formatCurrency(145));
        // The quantity starts at 1, and the sheet does not go below it.
        EXPECT_FALSE(part(sheet, "modifier_qty_minus")->isEnabled());
        EXPECT_EQ(text(sheet, "modifier_course_caption"), QStringLiteral("ORDRE D'ENVOI"));
        EXPECT_TRUE(part(sheet, "modifier_course_main")->property("selected").toBool());

        QTest::mouseClick(part(sheet, "modifier_option_meat_c_saignant"), Qt::LeftButton);
        QTest::mouseClick(part(sheet, "modifier_option_meat_g_frites"), Qt::LeftButton);
        QTest::mouseClick(part(sheet, "modifier_course_starter"), Qt::LeftButton);
        // The chips share one object name, so the wanted one is found by its text.
        for (QPushButton* chip : sheet->findChildren<QPushButton*>(QStringLiteral("modifier_quick_chip")))
            if (chip->text() == QStringLiteral("Sauce à part"))
                QTest::mouseClick(chip, Qt::LeftButton);
        auto* note = part<QLineEdit>(sheet, "modifier_note_field");
        EXPECT_EQ(note->text(), QStringLiteral("Sauce à part"));
        EXPECT_TRUE(part<QToolButton>(sheet, "modifier_note_clear")->isVisible());
        QTest::mouseClick(part(sheet, "modifier_qty_plus"), Qt::LeftButton);
        EXPECT_EQ(text(sheet, "modifier_qty_label"), QStringLiteral("2"));
        // The chosen options are free, so the button shows 2 × 145 = 290.
        EXPECT_EQ(part(sheet, "modifier_confirm_btn")->text(), QStringLiteral("Ajouter · ") + AppTheme::formatCurrency(290));
        savePicture(sheet, QStringLiteral("pos_modifier_sheet_steak_tall.png"));
        QTest::mouseClick(part(sheet, "modifier_confirm_btn"), Qt::LeftButton);
    });
    EXPECT_TRUE(added);
    ASSERT_EQ(cart().items().size(), 1);
    const CartItem line = cart().items().first();
    // The default "meat_c_apoint" is gone, replaced by the tapped cooking and not added beside it.
    EXPECT_EQ(idsOf(line.selectedModifiers), (QStringList{"meat_c_saignant", "meat_g_frites"}));
    EXPECT_EQ(line.course, CourseType::starter);
    EXPECT_EQ(line.note, std::optional<QString>(QStringLiteral("Sauce à part")));
    EXPECT_DOUBLE_EQ(line.quantity, 2);
}

// One stored group with options, even a global one, takes the place of the built-in groups;
// prices follow the options, and a required minimum blocks the confirm until it is met.
TEST_F(PosModifierSheetTest, StoredGroupsReplaceTheBuiltInOnesAndTheirMinimumsBlockTheConfirm)
{
    // Required, with a minimum of 1, but without options: if it were shown, nobody could ever meet
    // its minimum. The sheet must leave it out.
    ModifierGroup empty = group("grp_empty", "Vide", true, 1, 1, {});
    people.db->hospitality().saveModifierGroup(empty);
    // One price above zero, one below and one at zero, so that a reduction is covered as well as a
    // supplement. "Salade" may be taken twice, which gives it a stepper.
    ModifierGroup sides = group("grp_sides", "Garniture", true, 2, 3, {option("mod_f", "Frites", 10), option("mod_r", "Riz", -2),
                                                                        option("mod_s", "Salade", 0, 2)});
    people.db->hospitality().saveModifierGroup(sides);
    SalesScreen* screen = startRestaurant(QSize(711, 700));
    ASSERT_NE(screen, nullptr);
    const bool added = openForNewLine(screen, product(soda), [this](PosModifierSheet* sheet) {
        EXPECT_EQ(idsOf(sheet->state().groups), QStringList{"grp_sides"});
        EXPECT_EQ(text(sheet, "modifier_group_badge_grp_sides"), QStringLiteral("Obligatoire • min 2"));
        QTest::mouseClick(part(sheet, "modifier_option_mod_f"), Qt::LeftButton);
        // One of two required sides is chosen, so the confirm is refused and the sheet stays open
        // for the steps that follow.
        QTest::mouseClick(part(sheet, "modifier_confirm_btn"), Qt::LeftButton);
        EXPECT_EQ(text(sheet, "modifier_validation_text"),
                  QStringLiteral("Sélection requise : veuillez choisir au moins 2 options dans « Garniture »."));
        EXPECT_TRUE(part<QWidget>(sheet, "modifier_validation_banner")->isVisible());
        EXPECT_TRUE(cart().items().isEmpty());
        EXPECT_EQ(text(sheet, "modifier_option_price"), QStringLiteral("+") + AppTheme::formatCurrency(10));
        savePicture(sheet, QStringLiteral("pos_modifier_sheet_required_711x700.png"));
        QTest::mouseClick(part(sheet, "modifier_option_mod_r"), Qt::LeftButton);
        // A choice clears the banner.
        EXPECT_FALSE(part<QWidget>(sheet, "modifier_validation_banner")->isVisible());
        // The drink's own 15, plus 10 for "Frites", minus 2 for "Riz".
        EXPECT_EQ(text(sheet, "modifier_sheet_options_price"), AppTheme::formatCurrency(23));
        // A stepping option shows its count; its "+" stops at the group's three.
        QTest::mouseClick(part(sheet, "modifier_option_mod_s"), Qt::LeftButton);
        EXPECT_TRUE(part<QWidget>(sheet, "modifier_option_stepper_mod_s")->isVisible());
        EXPECT_EQ(text(sheet, "modifier_option_count_mod_s"), QStringLiteral("1×"));
        // "Salade" would allow a second unit, but "Frites", "Riz" and one "Salade" already fill
        // the group's maximum of 3, so the refusal speaks of the group.
        QTest::mouseClick(part(sheet, "modifier_option_plus_mod_s"), Qt::LeftButton);
        EXPECT_EQ(text(sheet, "modifier_option_count_mod_s"), QStringLiteral("1×"));
        EXPECT_EQ(text(sheet, "modifier_validation_text"), QStringLiteral("Maximum 3 choix autorisés pour « Garniture »."));
        savePicture(sheet, QStringLiteral("pos_modifier_sheet_stepper_711x700.png"));
        QTest::mouseClick(part(sheet, "modifier_confirm_btn"), Qt::LeftButton);
    });
    EXPECT_TRUE(added);
    ASSERT_EQ(cart().items().size(), 1);
    // The options are part of the line's unit price; "Salade" adds nothing to the 23.
    EXPECT_DOUBLE_EQ(cart().items().first().unitPriceTtc, 23);
    EXPECT_EQ(idsOf(cart().items().first().selectedModifiers), (QStringList{"mod_f", "mod_r", "mod_s"}));
}

// "Fermer", "Annuler" and Escape close without touching the check, whatever was chosen.
TEST_F(PosModifierSheetTest, ClosingWithoutConfirmingLeavesTheCheckUntouched)
{
    SalesScreen* screen = startRestaurant();
    ASSERT_NE(screen, nullptr);
    openTable(screen, 0);
    // The first two entries are object names of buttons; "escape" is a marker for the key press.
    // One screen serves all three rounds, so a line left behind by one round would show up in the
    // next.
    for (const char* way : {"modifier_close_btn", "modifier_cancel_btn", "escape"}) {
        const bool added = openForNewLine(screen, product(tiramisu), [way](PosModifierSheet* sheet) {
            // An option is chosen first so that closing has something to discard.
            QTest::mouseClick(part(sheet, "modifier_option_srv_chantilly"), Qt::LeftButton);
            if (QString::fromLatin1(way) == QStringLiteral("escape"))
                QTest::keyClick(sheet, Qt::Key_Escape);
            else
                QTest::mouseClick(part(sheet, QString::fromLatin1(way)), Qt::LeftButton);
        });
        EXPECT_FALSE(added) << way;
        EXPECT_TRUE(cart().items().isEmpty()) << way;
    }
}

// Editing from the order panel: a change within what is unsent asks nothing; a reduction below
// what the kitchen has, or new options on a sent line, needs the voidItem right and is traced.
TEST_F(PosModifierSheetTest, EditingASentLineAsksTheRightAndLeavesATrace)
{
    SalesScreen* screen = startRestaurant();
    ASSERT_NE(screen, nullptr);
    openTable(screen, 0);
    RestaurantOrderPanel* p = shownPanel(screen);
    ASSERT_NE(p, nullptr);
    // The steps below expect the supervisor dialog, so the person signed in here must be one
    // without the voidItem right.
    ASSERT_TRUE(people.auth->loginWithPin(QStringLiteral("2580")));

    // 3 of which 2 sent, lowered to 2: no question.
    steakLine(3, 2);
    PosModifierSheet* sheet = editLine(p, 0);
    ASSERT_NE(sheet, nullptr);
    // The first 13 characters are exactly "Mettre à jour"; what follows on the button is left out
    // of the comparison.
    EXPECT_EQ(part(sheet, "modifier_confirm_btn")->text().left(13), QStringLiteral("Mettre à jour"));
    QTest::mouseClick(part(sheet, "modifier_qty_minus"), Qt::LeftButton);
    QTest::mouseClick(part(sheet, "modifier_confirm_btn"), Qt::LeftButton);
    // The line is read after the sheet has gone, because the edit may finish later than the click.
    ASSERT_TRUE(waitFor([] { return shownSheet() == nullptr; }));
    EXPECT_DOUBLE_EQ(cart().items().at(0).quantity, 2);
    EXPECT_TRUE(voids().isEmpty());

    // Lowered to 1 below the 2 sent: the right, then the cart's reduction (its own trace only).
    sheet = editLine(p, 0);
    ASSERT_NE(sheet, nullptr);
    QTest::mouseClick(part(sheet, "modifier_qty_minus"), Qt::LeftButton);
    // Quantity and cooking are changed in one edit, to show that this asks once and logs once.
    QTest::mouseClick(part(sheet, "modifier_option_meat_c_bleu"), Qt::LeftButton);
    // Shared by the three handlers of this test and never reset, so the expected value runs 1, 2,
    // 3.
    int gates = 0;
    QString asked;
    // Registered before the confirm, which is what raises the dialog. Typing the digits is enough
    // to answer it; no button is pressed.
    onModal<SupervisorAuthDialog>([&asked](SupervisorAuthDialog* gate) {
        asked = gate->findChild<QLabel*>(QStringLiteral("messageLabel"))->text();
        QTest::keyClicks(gate, QStringLiteral("4826"));
    }, &gates);
    QTest::mouseClick(part(sheet, "modifier_confirm_btn"), Qt::LeftButton);
    ASSERT_TRUE(waitFor([] { return shownSheet() == nullptr; }));
    EXPECT_EQ(gates, 1);
    EXPECT_EQ(asked, QStringLiteral("Modifier un article déjà envoyé en cuisine (Entrecôte grillée)."));
    EXPECT_DOUBLE_EQ(cart().items().at(0).quantity, 1);
    EXPECT_EQ(idsOf(cart().items().at(0).selectedModifiers), QStringList{"meat_c_bleu"});
    QList<QVariantMap> traces = voids();
    // The options changed as well, yet there is no separate "modify_sent_item" entry beside the
    // reduction.
    ASSERT_EQ(traces.size(), 1);
    EXPECT_EQ(traces.first().value("void_type").toString(), QStringLiteral("reduce_sent_qty"));

    // Only the options of a sent line: the right once, one "modify_sent_item" at the former amount.
    steakLine(2, 2);
    sheet = editLine(p, 0);
    ASSERT_NE(sheet, nullptr);
    QTest::mouseClick(part(sheet, "modifier_option_meat_s_roquefort"), Qt::LeftButton);
    // A fresh handler for the second dialog; it adds to the same counter.
    onModal<SupervisorAuthDialog>([](SupervisorAuthDialog* gate) { QTest::keyClicks(gate, QStringLiteral("4826")); }, &gates);
    QTest::mouseClick(part(sheet, "modifier_confirm_btn"), Qt::LeftButton);
    ASSERT_TRUE(waitFor([] { return shownSheet() == nullptr; }));
    EXPECT_EQ(gates, 2);
    traces = voids();
    ASSERT_EQ(traces.size(), 2);
    // The two entries may come back in either order, so the new one is picked by its type. If
    // neither has that type, the check on the next line fails.
    const QVariantMap modified = traces.first().value("void_type") == QStringLiteral("modify_sent_item") ? traces.first() : traces.last();
    EXPECT_EQ(modified.value("void_type").toString(), QStringLiteral("modify_sent_item"));
    // Two steaks at 145, the line's value before the edit; the quantity logged is the whole line,
    // 2.
    EXPECT_DOUBLE_EQ(modified.value("amount_ttc").toDouble(), 290);
    EXPECT_DOUBLE_EQ(modified.value("quantity").toDouble(), 2);
    EXPECT_EQ(modified.value("reason").toString(), QStringLiteral("Modification options après envoi cuisine"));
    EXPECT_EQ(idsOf(cart().items().at(0).selectedModifiers), (QStringList{"meat_c_apoint", "meat_s_roquefort"}));

    // A refusal keeps the sheet open and the line as it was.
    sheet = editLine(p, 0);
    ASSERT_NE(sheet, nullptr);
    QTest::mouseClick(part(sheet, "modifier_option_meat_s_poivre"), Qt::LeftButton);
    onModal<SupervisorAuthDialog>([](SupervisorAuthDialog* gate) { gate->reject(); }, &gates);
    QTest::mouseClick(part(sheet, "modifier_confirm_btn"), Qt::LeftButton);
    EXPECT_EQ(gates, 3);
    // It must be the very same sheet, still open, not a new one opened in its place.
    EXPECT_EQ(shownSheet(), sheet);
    EXPECT_EQ(idsOf(cart().items().at(0).selectedModifiers), (QStringList{"meat_c_apoint", "meat_s_roquefort"}));
    QTest::mouseClick(part(sheet, "modifier_cancel_btn"), Qt::LeftButton);
    // QPointer turns null when the sheet is destroyed, so the wait below covers its deletion and
    // not merely its hiding.
    const QPointer<PosModifierSheet> closed(sheet);
    // Not waited for, it deletes itself once closed.
    ASSERT_TRUE(waitFor([&] { return closed.isNull(); }));
}

// A declined stock question after the right was granted changes nothing: no trace of a change
// to food the kitchen has, the line as it was.
TEST_F(PosModifierSheetTest, ADeclinedStockQuestionOnASentLineLeavesNoTrace)
{
    SalesScreen* screen = startRestaurant();
    ASSERT_NE(screen, nullptr);
    openTable(screen, 0);
    RestaurantOrderPanel* p = shownPanel(screen);
    ASSERT_NE(p, nullptr);
    ASSERT_TRUE(people.auth->loginWithPin(QStringLiteral("2580")));
    Product scarce = product(steak);
    // Exactly the quantity about to be put on the line, so the two steaks fit and a third one
    // exceeds the stock.
    scarce.stockReel = 2;
    upsert(scarce);
    steakLine(2, 2);
    PosModifierSheet* sheet = editLine(p, 0);
    ASSERT_NE(sheet, nullptr);
    QTest::mouseClick(part(sheet, "modifier_option_meat_s_roquefort"), Qt::LeftButton);
    int questions = 0;
    // The stepper asks first ("sell anyway"); the confirm asks again, and is declined.
    onModal<OutOfStockDialog>([](OutOfStockDialog* d) { d->accept(); }, &questions);
    // Going from 2 to 3 passes the stock of 2. Accepting the question lets the stepper go on,
    // hence the 3 on the label.
    QTest::mouseClick(part(sheet, "modifier_qty_plus"), Qt::LeftButton);
    ASSERT_EQ(questions, 1);
    ASSERT_EQ(text(sheet, "modifier_qty_label"), QStringLiteral("3"));
    int gates = 0;
    onModal<SupervisorAuthDialog>([](SupervisorAuthDialog* gate) { QTest::keyClicks(gate, QStringLiteral("4826")); }, &gates);
    // The same counter as before, now with a refusal: the confirm has to ask anew and may not rely
    // on the stepper's answer.
    onModal<OutOfStockDialog>([](OutOfStockDialog* d) { d->reject(); }, &questions);
    QTest::mouseClick(part(sheet, "modifier_confirm_btn"), Qt::LeftButton);
    EXPECT_EQ(gates, 1);
    EXPECT_EQ(questions, 2);
    EXPECT_EQ(shownSheet(), sheet);
    // The right was granted, but the change was then declined, so the trace may be written only
    // once the cart has taken the change.
    EXPECT_TRUE(voids().isEmpty());
    EXPECT_DOUBLE_EQ(cart().items().at(0).quantity, 2);
    EXPECT_EQ(idsOf(cart().items().at(0).selectedModifiers), QStringList{"meat_c_apoint"});
    // Taken while the sheet is still open, so that it can report the deletion that follows the
    // cancel.
    const QPointer<PosModifierSheet> closed(sheet);
    QTest::mouseClick(part(sheet, "modifier_cancel_btn"), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return closed.isNull(); }));
}

// A dish the kitchen marks sold out while its sheet is open is refused at the confirm, in the
// sheet's banner with the cart's words.
TEST_F(PosModifierSheetTest, ADishSoldOutWhileTheSheetIsOpenIsRefused)
{
    SalesScreen* screen = startRestaurant();
    ASSERT_NE(screen, nullptr);
    openTable(screen, 0);
    const bool added = openForNewLine(screen, product(steak), [this](PosModifierSheet* sheet) {
        // The mark goes into the database first, then the catalog is told to reload that product.
        people.db->hospitality().setProduct86(steak, true);
        holders().catalog().refreshProducts({steak});
        // The reload does not finish at once. Without this wait the confirm could still see the
        // dish as available and add it.
        ASSERT_TRUE(waitFor([&] {
            const Product* held = holders().catalog().productById(steak);
            return held && held->is86;
        }));
        QTest::mouseClick(part(sheet, "modifier_confirm_btn"), Qt::LeftButton);
        EXPECT_EQ(text(sheet, "modifier_validation_text"), QStringLiteral("Article épuisé (86 Cuisine) : \"Entrecôte grillée\"."));
        EXPECT_TRUE(part<QWidget>(sheet, "modifier_validation_banner")->isVisible());
        savePicture(sheet, QStringLiteral("pos_modifier_sheet_sold_out.png"));
        // The refusal leaves the sheet open, so it has to be cancelled for the opener to return.
        QTest::mouseClick(part(sheet, "modifier_cancel_btn"), Qt::LeftButton);
    });
    EXPECT_FALSE(added);
    EXPECT_TRUE(cart().items().isEmpty());
}

// A scanned steak, with no stored groups, must be composed first: the sheet opens on it.
TEST_F(PosModifierSheetTest, AScannedDishWithARequiredBuiltInGroupOpensTheSheet)
{
    openShift();
    // Set before the sales screen is started, so that the screen comes up in this mode, without
    // tables.
    setting(QStringLiteral("pos_operating_mode"), QStringLiteral("fastFood"));
    Product dish;
    dish.label = QStringLiteral("Entrecôte grillée");
    dish.barcode = QStringLiteral("6110000000123");
    dish.priceTtc = 145;
    // Price before tax at a rate of 10 %: 145 / 1.1 is about 131.82.
    dish.priceHt = 145 / 1.1;
    dish.vatRate = 10;
    dish.stockReel = 30;
    // A category that no seeded group names.
    dish.category = QStringLiteral("Carte");
    upsert(dish);
    // At 480 wide the sheet takes its compact form.
    SalesScreen* screen = start(QSize(480, 760));
    ASSERT_NE(screen, nullptr);
    int seen = 0;
    onModal<PosModifierSheet>([](PosModifierSheet* sheet) {
        ASSERT_TRUE(waitFor([sheet] { return !sheet->state().loading; }));
        EXPECT_TRUE(sheet->isCompact());
        // No course bar outside table service.
        EXPECT_EQ(sheet->findChild<QWidget*>(QStringLiteral("modifier_course_bar")), nullptr);
        // The compact sheet shows the bare amount, without the "• Base " that precedes it in the
        // wide one.
        EXPECT_EQ(text(sheet, "modifier_sheet_price_line"), AppTheme::formatCurrency(145));
        savePicture(sheet, QStringLiteral("pos_modifier_sheet_compact_480.png"));
        // Confirming at once works because the default cooking already meets the required group.
        QTest::mouseClick(part(sheet, "modifier_confirm_btn"), Qt::LeftButton);
    }, &seen);
    scan(QStringLiteral("6110000000123"));
    // Waits for the line as well as the sheet, as the line reaches the cart after the sheet has
    // been answered.
    ASSERT_TRUE(waitFor([&] { return seen == 1 && !cart().items().isEmpty(); }));
    EXPECT_EQ(idsOf(cart().items().first().selectedModifiers), QStringList{"meat_c_apoint"});
}

// The grid's search, too, opens the sheet for a dish whose built-in groups ask a choice.
TEST_F(PosModifierSheetTest, TheGridsSearchOfADishWithARequiredBuiltInGroupOpensTheSheet)
{
    openShift();
    setting(QStringLiteral("pos_operating_mode"), QStringLiteral("fastFood"));
    {
        Product p;
        p.label = QStringLiteral("Brochettes mixtes");
        p.barcode = QStringLiteral("6110000000130");
        p.priceTtc = 60;
        p.priceHt = 60 / 1.1;
        p.vatRate = 10;
        p.stockReel = 30;
        // As with the scanned dish, the category says nothing about the food, so the label alone
        // has to bring up the required choice.
        p.category = QStringLiteral("Carte");
        upsert(p);
    }
    SalesScreen* screen = start();
    ASSERT_NE(screen, nullptr);
    ProductGrid* grid = nullptr;
    // The grid is looked up again on each pass until it exists and is visible; the search field
    // cannot be used before that.
    ASSERT_TRUE(waitFor([&] { return (grid = screen->findChild<ProductGrid*>()) && grid->isVisible(); }));
    int seen = 0;
    // Cancels without waiting for the groups, since the button does not depend on them.
    onModal<PosModifierSheet>([](PosModifierSheet* sheet) { QTest::mouseClick(part(sheet, "modifier_cancel_btn"), Qt::LeftButton); }, &seen);
    // The search field is given the full barcode, and Return submits it as the cashier would.
    grid->searchField()->setText(QStringLiteral("6110000000130"));
    QTest::keyClick(grid->searchField(), Qt::Key_Return);
    ASSERT_TRUE(waitFor([&] { return seen == 1; }));
    // After the cancel nothing may be on the check: the search must not have added the dish ahead
    // of the sheet.
    EXPECT_TRUE(cart().items().isEmpty());
}
