/*
 * Drives the combo builder with real clicks and keys, through the menu chip of the sales screen or
 * directly over that screen, and checks what it offers, what taps leave chosen and what reaches
 * the cart. `startCounter` has to run first: it creates the products whose ids go into the steps
 * and the tile names, then starts the screen that serves as the dialog's parent. Where the builder
 * runs its modal loop, the driver is registered with `onModal` beforehand, because the opening
 * click or call returns only once the dialog has closed. Widgets are looked up by object name, so
 * a name changed in the dialog has to change here too.
 */
#include "order_panel_fixture.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>

#include "core/database/catalog_store.h"
#include "providers/catalog_provider.h"
#include "providers/combo_selection_result.h"
#include "views/restaurant/combo_builder_dialog.h"
#include "views/restaurant/combo_builder_step_card.h"
#include "views/widgets/cart_panel_support.h"
#include "views/widgets/product_grid.h"
#include "views/widgets/product_grid_chip_bar.h"
#include "views/widgets/product_grid_notice.h"

namespace {

// The defaults give one required choice. Category and ids may both be set: the ids then win, as
// the first step of the offering test shows. Leaving both out leaves the step without a filter.
ComboSlot step(const QString& name, std::optional<QString> category, QList<qint64> ids = {}, qint64 quantity = 1, bool required = true)
{
    ComboSlot slot;
    slot.name = name;
    slot.allowedCategory = std::move(category);
    slot.allowedProductIds = std::move(ids);
    slot.quantity = quantity;
    slot.isRequired = required;
    return slot;
}

// The price is that of one menu, before the dialog multiplies it by the quantity. The id is fixed,
// so a test that stores its menu and later looks up its chip sets an id of its own afterwards.
ComboMenu menuOf(std::vector<ComboSlot> steps, double price = 9.5, const QString& name = QStringLiteral("Menu Midi"))
{
    ComboMenu menu;
    menu.id = QStringLiteral("combo-midi");
    menu.name = name;
    menu.priceTtc = price;
    menu.comboSlots = std::move(steps);
    return menu;
}

// Keeps the order of the products, so comparing two results checks their order as well as their
// content.
QList<qint64> idsOf(const QList<Product>& products)
{
    QList<qint64> ids;
    for (const Product& p : products)
        ids << p.id;
    return ids;
}

} // namespace

// A fast-food counter whose catalogue has burgers, sides and drinks; one drink is sold out in
// the kitchen.
class ComboBuilderDialogTest : public OrderPanelTest {
protected:
    // These stay 0 until `startCounter` fills them, so a step or tile name built earlier would
    // point at no product of this counter.
    qint64 cheese = 0;
    qint64 chicken = 0;
    qint64 fries = 0;
    qint64 salad = 0;
    qint64 cola = 0;
    qint64 juice = 0;
    qint64 lemonade = 0;
    qint64 sundae = 0;

    // `beforeStart` stores what the screen must find when it starts (a menu).
    SalesScreen* startCounter(QSize size = QSize(1366, 768), const std::function<void()>& beforeStart = {})
    {
        // Within a category the products are created in alphabetical order, so the expected lists
        // agree with an order by id and with an order by label. A product inserted in the middle
        // would have to be added to the expected lists of its category.
        cheese = item(QStringLiteral("Cheeseburger"), 45, QStringLiteral("Burgers"));
        chicken = item(QStringLiteral("Chicken burger croustillant"), 48, QStringLiteral("Burgers"));
        fries = item(QStringLiteral("Frites maison"), 15, QStringLiteral("Accompagnements"));
        salad = item(QStringLiteral("Salade verte"), 18, QStringLiteral("Accompagnements"));
        cola = item(QStringLiteral("Coca-Cola 33cl"), 12, QStringLiteral("Boissons"));
        juice = item(QStringLiteral("Jus d'orange pressé"), 18, QStringLiteral("Boissons"));
        lemonade = item(QStringLiteral("Limonade maison"), 14, QStringLiteral("Boissons"), true);
        sundae = item(QStringLiteral("Sundae caramel"), 20, QStringLiteral("Desserts"));
        // Has to stay below the products: a menu stored by the callback names their ids, which the
        // lambda reads from the fixture only when it is called here.
        if (beforeStart)
            beforeStart();
        return startRestaurant(size, QStringLiteral("fastFood"));
    }

    // Ids come from the fixture's counter, raised before use, so two products never share one. The
    // price before tax follows from the 10 % rate: 45 gives about 40.91. Stock is 100 even for a
    // sold-out product, so a refusal can only come from `is86` and not from an empty stock.
    qint64 item(const QString& label, double price, const QString& category, bool soldOut = false)
    {
        Product p;
        p.id = ++lastProductId;
        p.ref = QStringLiteral("CB") + QString::number(p.id);
        p.label = label;
        p.priceTtc = price;
        p.vatRate = 10;
        p.priceHt = price / 1.1;
        p.stockReel = 100;
        p.category = category;
        p.is86 = soldOut;
        return upsert(p);
    }

    // The catalogue as the grid hands it to the builder.
    QList<Product> catalogue() { return holders().catalog().products(); }

    // The builder shown over the sales screen, without its modal loop, for the test to drive.
    std::unique_ptr<ComboBuilderDialog> open(const ComboMenu& menu)
    {
        // The sales screen is the Qt parent, but the returned pointer is what ends the dialog's
        // life. Deleting a child takes it off its parent's list, so it is not deleted twice as
        // long as the pointer goes before the screen, which a local variable of the test does.
        auto dialog = std::make_unique<ComboBuilderDialog>(catalogue(), menu, view.get());
        dialog->show();
        // Clicks and geometry checks need a window that is really on display. This is an EXPECT
        // because the ASSERT macros return without a value, which a function returning a pointer
        // does not allow.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
        return dialog;
    }

    // Gives null when no push button has that name, and callers use the result directly. The
    // option tiles are found this way too, so they have to remain push buttons.
    static QPushButton* button(QWidget* dialog, const QString& name) { return dialog->findChild<QPushButton*>(name); }
    // Slots count from 0: product 7 in the third step is `combo_option_2_7`.
    static QString option(int slot, qint64 id) { return QStringLiteral("combo_option_%1_%2").arg(slot).arg(id); }
    static void tap(QWidget* dialog, const QString& name)
    {
        // Searches for the common button base class, since the cross in the header is a
        // QToolButton while the confirm and the tiles are QPushButtons. A missing button fails the
        // test, but the ASSERT leaves only this helper and the caller goes on. A disabled button
        // ignores the click, which is what the taps on a sold-out tile rely on.
        QAbstractButton* target = dialog->findChild<QAbstractButton*>(name);
        ASSERT_NE(target, nullptr) << name.toStdString();
        QTest::mouseClick(target, Qt::LeftButton);
    }
    static ComboStepCard* card(ComboBuilderDialog* dialog, int slot)
    {
        return dialog->findChild<ComboStepCard*>(QStringLiteral("combo_slot_%1").arg(slot));
    }
    // Reads the tiles in the order the card holds them, so the tests can check the order of the
    // offer. The card has to exist; a step without products gives an empty list.
    static QList<qint64> offered(ComboBuilderDialog* dialog, int slot)
    {
        QList<qint64> ids;
        for (ComboOptionTile* tile : card(dialog, slot)->tiles())
            ids << tile->product().id;
        return ids;
    }
    static QString confirmText(QWidget* dialog) { return button(dialog, QStringLiteral("combo_confirm_btn"))->text(); }
};

// The cashier's road: the menu's chip on the grid, a choice in every step, three menus, and one
// line on the ticket at the menu's price with its components noted for the kitchen and the stock.
TEST_F(ComboBuilderDialogTest, TheGridsMenuChipComposesAMenuThatLandsOnTheTicketAsOneLine)
{
    SalesScreen* screen = startCounter(QSize(1366, 768), [this] {
        // The inputs differ on purpose from what is expected: the category is in small letters
        // between blanks, and the sides are listed salad first although fries must come first. The
        // drinks need two choices and the dessert is optional, so three steps out of four decide
        // whether the menu is complete.
        ComboMenu menu = menuOf({step(QStringLiteral("Burger"), QStringLiteral(" burgers ")),
                                 step(QStringLiteral("Accompagnement"), std::nullopt, {salad, fries}),
                                 step(QStringLiteral("Boissons"), QStringLiteral("Boissons"), {}, 2),
                                 step(QStringLiteral("Dessert"), QStringLiteral("Desserts"), {}, 1, false)},
                                65, QStringLiteral("Menu Burger"));
        // Replaces the id set by `menuOf`; the chip to click is found by this one.
        menu.id = QStringLiteral("combo-burger");
        // The blanks at both ends are there to be trimmed: the subtitle is expected without them.
        menu.description = QStringLiteral("  Burger, accompagnement et deux boissons  ");
        people.db->hospitality().saveComboMenu(menu);
    });
    ASSERT_NE(screen, nullptr);

    ProductGrid* grid = nullptr;
    ProductGridChipBar* combos = nullptr;
    // The grid and its bar are looked up again at each poll, since neither has to exist at the
    // first one. The click further down needs a visible bar that already holds a chip, so finding
    // the widgets is not enough.
    ASSERT_TRUE(waitFor([&] {
        grid = screen->findChild<ProductGrid*>();
        combos = grid ? grid->findChild<ProductGridChipBar*>(QStringLiteral("productGridCombosBar")) : nullptr;
        return combos && combos->isVisible() && !combos->chips().isEmpty();
    }));

    // Counts the runs of the driver below. If the builder never opened, the checks inside the
    // driver would be skipped in silence; the count makes that a failure.
    int seen = 0;
    onModal<ComboBuilderDialog>([&](ComboBuilderDialog* d) {
        EXPECT_EQ(d->objectName(), QStringLiteral("combo_builder_dialog"));
        EXPECT_EQ(d->findChild<QLabel*>(QStringLiteral("posDialogShellTitle"))->text(), QStringLiteral("Menu Burger"));
        EXPECT_EQ(d->findChild<QLabel*>(QStringLiteral("posDialogShellSubtitle"))->text(), QStringLiteral("Burger, accompagnement et deux boissons"));
        EXPECT_EQ(d->findChild<QLabel*>(QStringLiteral("combo_price_chip"))->text(), AppTheme::formatCurrency(65));
        EXPECT_EQ(d->findChild<QToolButton*>(QStringLiteral("posDialogShellClose"))->toolTip(), QStringLiteral("Fermer"));
        EXPECT_TRUE(d->isSingleRowFooter());
        // The listed sides in the catalogue's order, the sold-out drink shown but inert.
        EXPECT_EQ(offered(d, 0), QList<qint64>({cheese, chicken}));
        EXPECT_EQ(offered(d, 1), QList<qint64>({fries, salad}));
        EXPECT_EQ(offered(d, 2), QList<qint64>({cola, juice, lemonade}));
        EXPECT_FALSE(button(d, option(2, lemonade))->isEnabled());
        EXPECT_EQ(card(d, 0)->countText(), QStringLiteral("Choix 0/1"));
        EXPECT_EQ(card(d, 2)->countText(), QStringLiteral("Choix 0/2"));
        // An optional step words its counter differently and does not hold back the confirm, which
        // is why the dessert can be left untouched to the end.
        EXPECT_EQ(card(d, 3)->countText(), QStringLiteral("Optionnel (0/1)"));
        EXPECT_FALSE(button(d, QStringLiteral("combo_confirm_btn"))->isEnabled());
        EXPECT_EQ(confirmText(d), QStringLiteral("Complétez les choix obligatoires"));
        // Within its window, its steps shown whole before the body scrolls.
        EXPECT_LE(d->height(), 680);
        EXPECT_LE(d->width(), 720);
        savePicture(d, QStringLiteral("combo_builder_empty_1366.png"));

        tap(d, option(0, chicken));
        tap(d, option(1, fries));
        tap(d, option(2, juice));
        tap(d, option(2, lemonade)); // sold out: nothing
        EXPECT_EQ(idsOf(d->selection().selections(2)), QList<qint64>({juice}));
        // Burger and side are chosen and the dessert is optional, so the missing second drink
        // alone keeps the confirm off. The next tap, on the cola, completes the step and with it
        // the menu.
        EXPECT_FALSE(button(d, QStringLiteral("combo_confirm_btn"))->isEnabled());
        tap(d, option(2, cola));
        EXPECT_EQ(card(d, 2)->countText(), QStringLiteral("Choix 2/2"));
        EXPECT_TRUE(card(d, 2)->property("satisfied").toBool());
        // The quantity starts at 1, so two taps make 3, and the confirm shows 3 × 65 = 195.
        tap(d, QStringLiteral("combo_qty_inc"));
        tap(d, QStringLiteral("combo_qty_inc"));
        EXPECT_EQ(d->findChild<QLabel*>(QStringLiteral("combo_qty_value"))->text(), QStringLiteral("3"));
        EXPECT_EQ(confirmText(d), QStringLiteral("Ajouter la formule · ") + AppTheme::formatCurrency(195));
        savePicture(d, QStringLiteral("combo_builder_chosen_1366.png"));
        tap(d, QStringLiteral("combo_confirm_btn"));
    }, &seen);
    // Opens the builder in its modal loop and comes back after the driver has confirmed it, so the
    // cart can be read at once.
    QTest::mouseClick(combos->viewport(), Qt::LeftButton, {}, combos->chipRect(QStringLiteral("combo-burger")).center());
    ASSERT_EQ(seen, 1);

    const QList<CartItem> lines = cart().items();
    // An ASSERT, because the lines below read the first element and must not run on an empty cart.
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines.at(0).product.label, QStringLiteral("Menu Burger"));
    // The three menus share one line whose quantity is 3. The note names each component once, not
    // three times, so whoever reads it has to multiply by the quantity of the line.
    EXPECT_DOUBLE_EQ(lines.at(0).quantity, 3);
    EXPECT_DOUBLE_EQ(lines.at(0).totalTtc(), 195);
    // Steps in order, drinks in the order they were chosen; the optional dessert left out.
    EXPECT_EQ(ComboSelectionResult::extractComponentIds(lines.at(0).note), QList<qint64>({chicken, fries, juice, cola}));
    ASSERT_NE(FloatingNotice::current(grid), nullptr);
    EXPECT_EQ(FloatingNotice::current(grid)->text(), QStringLiteral("Formule \"Menu Burger\" (3×) ajoutée"));
}

// The builder waits for the cashier: a dish the kitchen marks sold out meanwhile is refused at the
// add, and a menu composed for a ticket another one has replaced in front goes on neither.
TEST_F(ComboBuilderDialogTest, WhatChangesWhileTheMenuIsComposedIsLookedAtWhenItIsAdded)
{
    SalesScreen* screen = startCounter(QSize(1366, 768), [this] {
        ComboMenu menu = menuOf({step(QStringLiteral("Burger"), QStringLiteral("Burgers")),
                                 step(QStringLiteral("Accompagnement"), std::nullopt, {salad, fries})},
                                50, QStringLiteral("Menu Simple"));
        menu.id = QStringLiteral("combo-simple");
        people.db->hospitality().saveComboMenu(menu);
    });
    ASSERT_NE(screen, nullptr);
    ProductGrid* grid = nullptr;
    ProductGridChipBar* combos = nullptr;
    ASSERT_TRUE(waitFor([&] {
        grid = screen->findChild<ProductGrid*>();
        combos = grid ? grid->findChild<ProductGridChipBar*>(QStringLiteral("productGridCombosBar")) : nullptr;
        return combos && combos->isVisible() && !combos->chips().isEmpty();
    }));
    // Makes a complete choice, runs `meanwhile` while the builder is still open, then confirms.
    // The change therefore falls between the choice and the add, and a check made only at opening
    // would miss it.
    const auto compose = [&](const std::function<void()>& meanwhile) {
        int seen = 0;
        onModal<ComboBuilderDialog>([&](ComboBuilderDialog* d) {
            tap(d, option(0, cheese));
            tap(d, option(1, fries));
            meanwhile();
            tap(d, QStringLiteral("combo_confirm_btn"));
        }, &seen);
        QTest::mouseClick(combos->viewport(), Qt::LeftButton, {}, combos->chipRect(QStringLiteral("combo-simple")).center());
        ASSERT_EQ(seen, 1);
    };

    compose([&] {
        // The database is written first, then the catalogue refreshes that one product, and the
        // wait holds the confirm back until the held copy says sold out. Without it the confirm
        // could run against the old state and the refusal would depend on timing.
        people.db->hospitality().setProduct86(fries, true);
        holders().catalog().refreshProducts({fries});
        ASSERT_TRUE(waitFor([&] {
            const Product* held = holders().catalog().productById(fries);
            return held && held->is86;
        }));
    });
    EXPECT_TRUE(cart().items().isEmpty());
    // Puts the fries back on sale, so that the second round can fail only because of the changed
    // ticket.
    people.db->hospitality().setProduct86(fries, false);
    holders().catalog().refreshProducts({fries});
    ASSERT_TRUE(waitFor([&] { return !holders().catalog().productById(fries)->is86; }));

    const QString first = cart().activeTab().id;
    // Brings another tab to the front while the builder is open, so the ticket the menu was
    // composed for is no longer the active one.
    compose([&] { cart().openOrSwitchToCounterTab(QStringLiteral("takeaway"), true); });
    // Shows that the active tab really changed; otherwise the empty tabs checked below would say
    // nothing about a replaced ticket.
    EXPECT_NE(cart().activeTab().id, first);
    for (const OrderTab& tab : cart().tabs())
        EXPECT_TRUE(tab.items.isEmpty()) << tab.id.toStdString();
    ASSERT_NE(FloatingNotice::current(grid), nullptr);
    EXPECT_EQ(FloatingNotice::current(grid)->text(), CartViews::lineChangedMeanwhileText());
}

// Each tap sequence on one step and the choice it leaves after every tap.
TEST_F(ComboBuilderDialogTest, TapsFollowTheStepsRules)
{
    ASSERT_NE(startCounter(), nullptr);
    // `taps` and `after` run side by side: `after[i]` is the whole choice, in order, once
    // `taps[i]` is done, so both lists need the same length. `satisfied` is expected of the card
    // and of the confirm button alike.
    struct Case {
        const char* name;
        ComboSlot slot;
        QString startCount;
        QList<qint64> taps;
        QList<QList<qint64>> after;
        QString endCount;
        bool satisfied;
    };
    // In the fourth case cola and juice fill both places, the fries push out the cola as the older
    // choice and leave juice, fries, and a second tap on the juice leaves the fries alone: 1 of 2,
    // not satisfied. The dessert case ends empty and is still satisfied because its step is
    // optional.
    const QList<Case> cases = {
        {"required single: a second tap keeps it, another replaces it",
         step(QStringLiteral("Burger"), QStringLiteral("Burgers")), QStringLiteral("Choix 0/1"), {cheese, cheese, chicken},
         {{cheese}, {cheese}, {chicken}}, QStringLiteral("Choix 1/1"), true},
        {"optional single: a second tap clears it",
         step(QStringLiteral("Dessert"), QStringLiteral("Desserts"), {}, 1, false), QStringLiteral("Optionnel (0/1)"), {sundae, sundae},
         {{sundae}, {}}, QStringLiteral("Optionnel (0/1)"), true},
        {"two choices: a third drops the oldest, a tap on a chosen one removes it",
         step(QStringLiteral("Boissons"), QStringLiteral("Boissons"), {}, 2), QStringLiteral("Choix 0/2"), {cola, juice, cola, juice},
         {{cola}, {cola, juice}, {juice}, {}}, QStringLiteral("Choix 0/2"), false},
        {"two choices: A, B then C gives B, C; B again gives C",
         step(QStringLiteral("Boissons"), std::nullopt, {cola, juice, fries}, 2), QStringLiteral("Choix 0/2"), {cola, juice, fries, juice},
         {{cola}, {cola, juice}, {juice, fries}, {fries}}, QStringLiteral("Choix 1/2"), false},
        {"quantity 0 is one choice",
         step(QStringLiteral("Burger"), QStringLiteral("Burgers"), {}, 0), QStringLiteral("Choix 0/1"), {cheese, chicken},
         {{cheese}, {chicken}}, QStringLiteral("Choix 1/1"), true},
        {"a sold-out product is never chosen",
         step(QStringLiteral("Boissons"), QStringLiteral("Boissons")), QStringLiteral("Choix 0/1"), {lemonade, cola, lemonade},
         {{}, {cola}, {cola}}, QStringLiteral("Choix 1/1"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new builder for each case, so no choice carries over. Its only step is slot 0,
        // whatever the case is about.
        auto d = open(menuOf({c.slot}));
        EXPECT_EQ(card(d.get(), 0)->countText(), c.startCount);
        for (int i = 0; i < c.taps.size(); ++i) {
            tap(d.get(), option(0, c.taps.at(i)));
            // Checked after each tap and not only at the end, because a wrong step in the middle
            // could still lead to the right last choice.
            EXPECT_EQ(idsOf(d->selection().selections(0)), c.after.at(i)) << "after tap " << i;
            // The tiles have to follow the selection: a product pushed out by a later tap must
            // lose its mark although it was not tapped itself.
            for (ComboOptionTile* tile : card(d.get(), 0)->tiles())
                EXPECT_EQ(tile->isChosen(), c.after.at(i).contains(tile->product().id)) << tile->product().label.toStdString();
        }
        EXPECT_EQ(card(d.get(), 0)->countText(), c.endCount);
        EXPECT_EQ(card(d.get(), 0)->property("satisfied").toBool(), c.satisfied);
        // With a single step in the menu the confirm depends on that step alone, so the same flag
        // serves for both.
        EXPECT_EQ(button(d.get(), QStringLiteral("combo_confirm_btn"))->isEnabled(), c.satisfied);
    }
}

// What a step offers: its listed products in the catalogue's order, else its category matched
// without regard to capitals or surrounding blanks, else everything.
TEST_F(ComboBuilderDialogTest, EachStepOffersItsListedProductsItsCategoryOrEverything)
{
    ASSERT_NE(startCounter(), nullptr);
    // The first step has both filters, with ids out of order and one that belongs to no product.
    // The last has a category made of blanks, which counts as no category at all.
    auto d = open(menuOf({step(QStringLiteral("Listés"), QStringLiteral("Burgers"), {sundae, 999999, cola}),
                          step(QStringLiteral("Catégorie"), QStringLiteral("  ACCOMPAGNEMENTS ")),
                          step(QStringLiteral("Singulier"), QStringLiteral("Accompagnement")),
                          step(QStringLiteral("Tout"), QStringLiteral("   "))}));
    // Listed ids win over the category, follow the catalogue's order, and an unknown id is skipped.
    EXPECT_EQ(offered(d.get(), 0), QList<qint64>({cola, sundae}));
    EXPECT_EQ(offered(d.get(), 1), QList<qint64>({fries, salad}));
    // A singular against the plural matches nothing, and says so.
    EXPECT_TRUE(offered(d.get(), 2).isEmpty());
    auto* none = card(d.get(), 2)->findChild<QLabel*>(QStringLiteral("combo_slot_empty"));
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->text(), QStringLiteral("Aucun article disponible pour cette étape."));
    // No filter: the whole catalogue, the sold-out drink included.
    EXPECT_EQ(offered(d.get(), 3), idsOf(catalogue()));
    EXPECT_TRUE(offered(d.get(), 3).contains(lemonade));
    // `steak` is not among the products `startCounter` adds; it comes with the base fixture.
    // Finding it shows that a step without a filter reaches beyond this counter's own products.
    EXPECT_TRUE(offered(d.get(), 3).contains(steak));
    savePicture(d.get(), QStringLiteral("combo_builder_candidates_1366.png"));
}

// A menu without steps can be added at once, empty; a required step that asks for more products
// than can be had can never be completed.
TEST_F(ComboBuilderDialogTest, AMenuWithoutStepsConfirmsAtOnceAndAnImpossibleStepNever)
{
    ASSERT_NE(startCounter(), nullptr);
    {
        auto d = open(menuOf({}));
        auto* none = d->findChild<QLabel*>(QStringLiteral("combo_no_steps"));
        ASSERT_NE(none, nullptr);
        EXPECT_EQ(none->text(), QStringLiteral("Cette formule ne comporte aucune étape de choix."));
        EXPECT_TRUE(button(d.get(), QStringLiteral("combo_confirm_btn"))->isEnabled());
        EXPECT_EQ(confirmText(d.get()), QStringLiteral("Ajouter la formule · ") + AppTheme::formatCurrency(9.5));
        // The key goes to the dialog itself, with no tile involved. Confirming does not destroy
        // the dialog, since the test owns it, so the result can still be read below.
        QTest::keyClick(d.get(), Qt::Key_Return);
        EXPECT_EQ(d->result().has_value(), true);
        EXPECT_TRUE(d->result()->products.isEmpty());
        EXPECT_EQ(d->result()->quantity, 1);
        EXPECT_EQ(d->result()->menu.id, QStringLiteral("combo-midi"));
    }
    {
        // Two drinks among one available and one sold out.
        auto d = open(menuOf({step(QStringLiteral("Boissons"), std::nullopt, {cola, lemonade}, 2)}));
        // The cola takes the first place and the tap on the sold-out lemonade does nothing, so the
        // count stays at 1 of 2 with no other product left to choose.
        tap(d.get(), option(0, cola));
        tap(d.get(), option(0, lemonade));
        EXPECT_EQ(card(d.get(), 0)->countText(), QStringLiteral("Choix 1/2"));
        EXPECT_FALSE(button(d.get(), QStringLiteral("combo_confirm_btn"))->isEnabled());
        EXPECT_EQ(confirmText(d.get()), QStringLiteral("Complétez les choix obligatoires"));
        // Enter must not get round the disabled confirm: the builder stays open and holds no
        // result.
        QTest::keyClick(d.get(), Qt::Key_Return);
        EXPECT_TRUE(d->isVisible());
        EXPECT_FALSE(d->result().has_value());
    }
}

// The stepper runs from 1 to 20; the confirm shows the price of all the menus, the header that
// of one.
TEST_F(ComboBuilderDialogTest, TheQuantityStepsFromOneToTwentyAndPricesTheConfirm)
{
    ASSERT_NE(startCounter(), nullptr);
    // The step is optional so that the confirm is available without a choice; the Enter at the end
    // of the test needs that to give a result.
    auto d = open(menuOf({step(QStringLiteral("Burger"), QStringLiteral("Burgers"), {}, 1, false)}));
    QPushButton* dec = button(d.get(), QStringLiteral("combo_qty_dec"));
    QPushButton* inc = button(d.get(), QStringLiteral("combo_qty_inc"));
    EXPECT_EQ(dec->toolTip(), QStringLiteral("Diminuer la quantité"));
    EXPECT_EQ(inc->toolTip(), QStringLiteral("Augmenter la quantité"));
    // At the lower end only the minus button is off, so the quantity cannot fall below 1.
    EXPECT_FALSE(dec->isEnabled());
    EXPECT_TRUE(inc->isEnabled());
    QTest::mouseClick(inc, Qt::LeftButton);
    QTest::mouseClick(inc, Qt::LeftButton);
    EXPECT_EQ(d->selection().quantity(), 3);
    EXPECT_TRUE(dec->isEnabled());
    // 3 × 9.50 = 28.50. The amounts are written out here instead of going through
    // `formatCurrency`, which also fixes the decimal comma, the two decimals and the currency
    // sign.
    EXPECT_EQ(confirmText(d.get()), QStringLiteral("Ajouter la formule · 28,50 DH"));
    EXPECT_EQ(d->findChild<QLabel*>(QStringLiteral("combo_price_chip"))->text(), QStringLiteral("9,50 DH"));
    // From 3 it takes 17 clicks to reach 20, so 30 rounds are more than enough; the button going
    // off is what ends the climb. The way back needs 19 clicks to return to 1.
    for (int i = 0; i < 30; ++i)
        if (inc->isEnabled())
            QTest::mouseClick(inc, Qt::LeftButton);
    EXPECT_EQ(d->selection().quantity(), 20);
    EXPECT_FALSE(inc->isEnabled());
    EXPECT_EQ(d->findChild<QLabel*>(QStringLiteral("combo_qty_value"))->text(), QStringLiteral("20"));
    for (int i = 0; i < 30; ++i)
        if (dec->isEnabled())
            QTest::mouseClick(dec, Qt::LeftButton);
    EXPECT_EQ(d->selection().quantity(), 1);
    // One step up from 1, so that the result must carry 2 and a quantity left at its default would
    // show.
    QTest::mouseClick(inc, Qt::LeftButton);
    QTest::keyClick(d.get(), Qt::Key_Return);
    ASSERT_TRUE(d->result().has_value());
    EXPECT_EQ(d->result()->quantity, 2);
}

// The cross and Escape close without a result; Enter with the focus on a tile confirms.
TEST_F(ComboBuilderDialogTest, TheCrossAndEscapeGiveNothingAndEnterOnATileConfirms)
{
    ASSERT_NE(startCounter(), nullptr);
    const ComboMenu menu = menuOf({step(QStringLiteral("Burger"), QStringLiteral("Burgers"))});
    // An empty `expected` means that the builder must return nothing; otherwise it holds the
    // product ids of the result.
    struct Way {
        const char* name;
        std::function<void(ComboBuilderDialog*)> close;
        std::optional<QList<qint64>> expected;
    };
    // All three ways start with the cheeseburger already chosen, so a cross or an Escape that
    // confirmed would give a result and fail. In the last one the key goes to the tile itself: it
    // has to confirm the menu with that choice still in place.
    const QList<Way> ways = {
        {"Fermer", [](ComboBuilderDialog* d) { tap(d, QStringLiteral("posDialogShellClose")); }, std::nullopt},
        {"Escape", [](ComboBuilderDialog* d) { QTest::keyClick(d, Qt::Key_Escape); }, std::nullopt},
        {"Enter", [this](ComboBuilderDialog* d) { QTest::keyClick(button(d, option(0, cheese)), Qt::Key_Return); },
         QList<qint64>{cheese}},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        int seen = 0;
        QPointer<ComboBuilderDialog> shown;
        onModal<ComboBuilderDialog>([&](ComboBuilderDialog* d) {
            shown = d;
            tap(d, option(0, cheese));
            way.close(d);
            if (d->isVisible())
                d->reject(); // never left open: the result says what the key did
        }, &seen);
        // The static `show` runs the modal loop and returns what the driver left, so `onModal` has
        // to come before it.
        const std::optional<ComboSelectionResult> result = ComboBuilderDialog::show(view.get(), catalogue(), menu);
        EXPECT_EQ(seen, 1);
        EXPECT_EQ(result.has_value(), way.expected.has_value());
        if (result && way.expected) {
            EXPECT_EQ(idsOf(result->products), *way.expected);
        }
    }
    // Even the confirmed way leaves the cart empty: `show` only hands back the result, and adding
    // it to the ticket is up to the caller.
    EXPECT_TRUE(cart().items().isEmpty());
}

// On a phone-sized window the footer stacks the stepper over a full-width confirm, and long
// names are cut rather than spilling out of their tiles.
TEST_F(ComboBuilderDialogTest, ANarrowWindowStacksTheFooterAndCutsLongNames)
{
    ASSERT_NE(startCounter(QSize(420, 760)), nullptr);
    ComboMenu menu = menuOf({step(QStringLiteral("Burger"), QStringLiteral("Burgers")),
                             step(QStringLiteral("Accompagnement"), QStringLiteral("Accompagnements")),
                             step(QStringLiteral("Boissons"), QStringLiteral("Boissons"), {}, 2, false)},
                            59, QStringLiteral("Menu Découverte du Chef avec boisson et dessert"));
    auto d = open(menu);
    EXPECT_TRUE(d->isCompact());
    // As high as its steps, which fit the window: nothing to scroll.
    TestSupport::settleLayouts();
    auto* scroll = d->findChild<QScrollArea*>(QStringLiteral("combo_body_scroll"));
    // Below its maximum height and with a scroll range of 0, the dialog is sized by its content
    // and not by its limit.
    EXPECT_LT(d->height(), d->maximumHeight());
    EXPECT_EQ(scroll->verticalScrollBar()->maximum(), 0);
    EXPECT_FALSE(d->isSingleRowFooter());
    // Leaves 12 pixels on either side of the 420 wide window, so at most 396.
    EXPECT_LE(d->width(), 420 - 2 * 12);
    // This menu has no description, so the general invitation takes its place in the subtitle.
    EXPECT_EQ(d->findChild<QLabel*>(QStringLiteral("posDialogShellSubtitle"))->text(), QStringLiteral("Composez chaque étape de la formule"));
    tap(d.get(), option(0, chicken));
    tap(d.get(), option(2, juice));
    TestSupport::settleLayouts();
    QPushButton* confirm = button(d.get(), QStringLiteral("combo_confirm_btn"));
    QWidget* stepper = d->findChild<QWidget*>(QStringLiteral("combo_qty_stepper"));
    // Both positions are mapped to the dialog, since coordinates relative to different parents
    // cannot be compared. The top of the confirm has to be at or below the bottom of the stepper.
    EXPECT_GE(confirm->mapTo(d.get(), QPoint(0, 0)).y(), stepper->mapTo(d.get(), QPoint(0, stepper->height())).y());
    EXPECT_GE(confirm->width(), d->footer()->width() - 2);
    // Every tile stays inside its card.
    for (ComboStepCard* stepCard : d->stepCards())
        for (ComboOptionTile* tile : stepCard->tiles())
            EXPECT_TRUE(stepCard->rect().contains(tile->geometry())) << tile->product().label.toStdString();
    savePicture(d.get(), QStringLiteral("combo_builder_compact_420.png"));

    // The left-to-right builder goes first, so that the next one is built from scratch under the
    // other direction.
    d.reset();

    // Under an Arabic interface (the whole station turned before the builder opens) the tiles
    // run from the right.
    const TestSupport::ApplicationDirection arabic(Qt::RightToLeft);
    d = open(menu);
    tap(d.get(), option(0, chicken));
    tap(d.get(), option(2, juice));
    TestSupport::settleLayouts();
    // The fries come first in the offer, so when the row runs from the right they have the larger
    // x. The next check adds that their tile reaches into the right half of the card.
    EXPECT_GT(button(d.get(), option(1, fries))->x(), button(d.get(), option(1, salad))->x());
    EXPECT_GT(button(d.get(), option(1, fries))->geometry().right(), card(d.get(), 1)->width() / 2);
    savePicture(d.get(), QStringLiteral("combo_builder_compact_420_rtl.png"));
}
