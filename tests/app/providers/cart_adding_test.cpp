/*
 * Checks what a cart does when something is added to it: the price it takes, the line it joins,
 * the stock that refuses it, the cues it plays and the totals that follow. Each cart reads its
 * settings through a function and its time through a replaceable clock, so the tests set both. A
 * menu goes in as a single line whose note carries the ids of its components, and the stock
 * lookups read those ids back. In hospitality mode the events queued at construction are drained
 * before the first add. The last test compares the cart's figures with a plain scan after hundreds
 * of random steps.
 */
#include <gtest/gtest.h>

#include <random>

#include "cart_recorded_station.h"
#include "cart_test_support.h"
#include "providers/combo_selection_result.h"
#include "providers/settings_provider.h"
#include "core/database/catalog_store.h"
#include "core/database/hospitality_store.h"

namespace {

// A rule of every day from 00:00 to 23:59: its window leaves out the day's last minute, so the
// tests that use it price at a fixed midday rather than whenever they run.
QDateTime middayClock()
{
    return QDateTime(QDate(2026, 3, 14), QTime(12, 0));
}

PricingRule allDay(double percent)
{
    // The id comes from the rate, so allDay(10) is "r10" and allDay(20) is "r20": two rates can be
    // active together, while two calls with the same rate share an id. An empty weekday list means
    // every day.
    PricingRule rule;
    rule.id = QStringLiteral("r%1").arg(percent);
    rule.discountValue = percent;
    rule.targetScope = QStringLiteral("all");
    rule.weekdays = {};
    rule.startTime = QStringLiteral("00:00");
    rule.endTime = QStringLiteral("23:59");
    return rule;
}

CartProvider::SettingsSource guarded(bool hospitality, bool separateRows = false)
{
    // The cart is given this function rather than a fixed value; the two flags are captured by
    // copy, so it can outlive the call that made it.
    return [=] {
        CartSettings s;
        s.isHospitalityMode = hospitality;
        s.preventNegativeInventory = true;
        s.separateRowForEachItem = separateRows;
        return s;
    };
}

Product stocked(qint64 id, double price, double stock)
{
    // Starts from the shared dish, labelled "Plat" and its number, and makes it an article whose
    // stock the guard counts. Expected messages such as "Plat 1" rely on that label.
    Product product = dish(id, price).product;
    product.stockReel = stock;
    product.isService = 0;
    return product;
}

ComboMenu duoMenu()
{
    ComboMenu menu;
    menu.id = QStringLiteral("duo");
    menu.name = QStringLiteral("Duo");
    menu.priceTtc = 20;
    return menu;
}

} // namespace

// Shown prices are redrawn when this moves: a happy hour that ends, a rule edited under its id.
TEST(CartAdding, ThePricingSignatureMovesWithARulesWindowAndTerms)
{
    ProviderDatabase d;
    CartProvider cart(*d.db, cartSettings(false));
    QDateTime now(QDate(2026, 3, 14), QTime(18, 0));
    // The clock captures `now` by reference, so assigning the variable moves the cart's time with
    // no further call.
    CartProviderTestAccess::setClock(cart, [&now] { return now; });
    PricingRule happy = allDay(20);
    happy.startTime = QStringLiteral("17:00");
    happy.endTime = QStringLiteral("19:00");
    cart.setActivePricingRules({ happy });
    const QString during = cart.pricingSignature();
    // 18:10 is still inside 17:00 to 19:00, so passing time alone must not change the signature.
    now = now.addSecs(10 * 60);
    EXPECT_EQ(cart.pricingSignature(), during);
    now = QDateTime(QDate(2026, 3, 14), QTime(19, 30));
    const QString after = cart.pricingSignature();
    EXPECT_NE(after, during);
    // The id stays "r20" and the clock stays at 19:30, outside the window. Only the rate differs,
    // and that must be enough to move the signature. The list handed over earlier holds a copy,
    // hence the second call.
    happy.discountValue = 30;
    cart.setActivePricingRules({ happy });
    EXPECT_NE(cart.pricingSignature(), after);
}

TEST(CartAdding, PricesWithRules)
{
    ProviderDatabase d;
    CartProvider cart(*d.db, cartSettings(false));
    CartProviderTestAccess::setClock(cart, middayClock);
    // Three decimals on purpose: any rounding to centimes would show in the exact comparisons that
    // follow.
    const Product odd = stocked(1, 12.345, 10);
    EXPECT_EQ(cart.effectivePriceForProduct(odd), 12.345);
    cart.setActivePricingRules({ allDay(0) });
    EXPECT_EQ(cart.effectivePriceForProduct(odd), 12.345); // a rule that lowers nothing leaves it unrounded
    cart.setActivePricingRules({ allDay(10) });
    // 12.345 less 10 % is 11.1105, which rounds to 11.11.
    EXPECT_NEAR(cart.effectivePriceForProduct(odd), 11.11, 1e-9);
    // Rounded in whole centimes of the price by 100: a rule's price ending in a half centime
    // goes up, whatever binary value the product of price and rate falls on.
    const struct { double price; double percent; double expected; } halves[] = {
        { 12.90, 5, 12.26 }, // 12.254999… in binary
        { 29.90, 15, 25.42 },
        { 1.10, 5, 1.05 },
    };
    for (const auto& c : halves) {
        // Each call replaces the whole list, so the rates of earlier rows do not pile up.
        cart.setActivePricingRules({ allDay(c.percent) });
        EXPECT_NEAR(cart.effectivePriceForProduct(stocked(5, c.price, 1)), c.expected, 1e-9) << c.price << " at " << c.percent << " %";
    }
    cart.setActivePricingRules({ allDay(10), allDay(20) });
    // 10 % gives 45 and 20 % gives 40; the two stacked would give 36.
    EXPECT_NEAR(cart.effectivePriceForProduct(stocked(2, 50, 1)), 40, 1e-9); // the best rule, never stacked
    // A negative price is brought up to zero.
    EXPECT_EQ(cart.effectivePriceForProduct(stocked(3, -4, 1)), 0);
    Product wholesale = stocked(4, 50, 1);
    wholesale.priceWholesale = 30;
    // With no rule left, the 30 can come only from the wholesale price that the second argument
    // asks for.
    cart.setActivePricingRules({});
    EXPECT_EQ(cart.effectivePriceForProduct(wholesale, true), 30);
}

// The ticket's lines follow the customer's tariff: chosen after the scans, a wholesale customer
// pays the wholesale price, and the walk-in customer chosen back pays the public one; a price
// typed by hand stays.
TEST(CartAdding, LinesFollowTheCustomersTariff)
{
    ProviderDatabase d;
    CartProvider cart(*d.db, cartSettings(false));
    Product oil = stocked(1, 10, 50);
    oil.priceWholesale = 8;
    Product rice = stocked(2, 20, 50);
    rice.priceWholesale = 15;
    ASSERT_TRUE(cart.addProduct(oil, 2));
    ASSERT_TRUE(cart.addProduct(rice, 1));
    // 18 lies between the wholesale 15 and the public 20, so a tariff that overwrote the typed
    // price would show in either direction.
    cart.setItemPrice(1, 18);
    Customer trader;
    trader.id = 9;
    trader.name = QStringLiteral("Épicerie Atlas");
    trader.isWholesale = true;
    cart.selectCustomer(trader);
    EXPECT_DOUBLE_EQ(cart.activeTab().items.at(0).unitPriceTtc, 8);
    EXPECT_DOUBLE_EQ(cart.activeTab().items.at(1).unitPriceTtc, 18);
    // Two oils at 8 plus the rice at 18 make 34; back on the public price, two at 10 plus 18 make
    // 38.
    EXPECT_NEAR(cart.totalTtc(), 34, 1e-9);
    cart.selectCustomer(OrderTab::walkInCustomer());
    EXPECT_DOUBLE_EQ(cart.activeTab().items.at(0).unitPriceTtc, 10);
    EXPECT_DOUBLE_EQ(cart.activeTab().items.at(1).unitPriceTtc, 18);
    EXPECT_NEAR(cart.totalTtc(), 38, 1e-9);
}

// A size without a price of its own is priced as its article is, so it follows the tariff in
// either order of scan and choice; one with its own price keeps it.
TEST(CartAdding, SizesWithoutTheirOwnPriceFollowTheTariff)
{
    // Choosing the customer first prices the line as it is added; choosing afterwards reprices a
    // line already there. Both must end alike.
    for (const bool chosenFirst : { true, false }) {
        SCOPED_TRACE(chosenFirst);
        ProviderDatabase d;
        CartProvider cart(*d.db, cartSettings(false));
        Product polo = stocked(0, 120, 10);
        polo.label = QStringLiteral("Polo");
        polo.priceWholesale = 80;
        polo.hasVariants = true;
        // The article is stored first, because the sizes need the id it receives as their parent.
        polo.id = d.db->catalog().createProduct(polo);
        ProductVariant plain;
        plain.parent_product_id = polo.id;
        plain.size_label = QStringLiteral("M");
        plain.stock_reel = 5;
        // A copy, so that the two sizes differ only in label and in having a price of their own.
        ProductVariant own = plain;
        own.size_label = QStringLiteral("XXL");
        own.price_ttc_override = 150;
        const QList<ProductVariant> sizes = d.db->catalog().saveProductVariantsBatch(polo.id, { plain, own });
        ASSERT_EQ(sizes.size(), 2);
        Customer trader;
        trader.id = 9;
        trader.name = QStringLiteral("Boutique Atlas");
        trader.isWholesale = true;
        if (chosenFirst)
            cart.selectCustomer(trader);
        // The sizes returned by the store are added, not the local ones they were made from.
        for (const ProductVariant& size : sizes)
            ASSERT_TRUE(cart.addVariantProduct(polo, size));
        if (!chosenFirst)
            cart.selectCustomer(trader);
        // Reads the tab anew at each call, so it sees prices changed since the last one. It
        // matches the start of the label, which works while no size begins with another's name; a
        // missing line gives -1, which no expected price equals.
        const auto priceOf = [&](const QString& size) {
            for (const CartItem& line : cart.activeTab().items) {
                if (line.variantLabel.value_or(QString()).startsWith(size))
                    return line.unitPriceTtc;
            }
            return -1.0;
        };
        EXPECT_DOUBLE_EQ(priceOf(QStringLiteral("M")), 80);
        EXPECT_DOUBLE_EQ(priceOf(QStringLiteral("XXL")), 150);
        cart.selectCustomer(OrderTab::walkInCustomer());
        EXPECT_DOUBLE_EQ(priceOf(QStringLiteral("M")), 120);
        EXPECT_DOUBLE_EQ(priceOf(QStringLiteral("XXL")), 150);
    }
}

TEST(CartAdding, MergesRepeatsAndRefuses)
{
    ProviderDatabase d;
    CartProvider cart(*d.db, guarded(false));
    CartProviderTestAccess::setClock(cart, middayClock);
    const Product p = stocked(1, 10, 5);
    EXPECT_TRUE(cart.addProduct(p));
    // 1 + 3.5 makes 4.5, and 0.5 more reaches the stock of 5 exactly, which is allowed. The next
    // 0.001 is over and is refused.
    EXPECT_TRUE(cart.addProduct(p, 3.5));
    ASSERT_EQ(cart.activeTab().items.size(), 1);
    EXPECT_EQ(cart.activeTab().items.first().quantity, 4.5);
    EXPECT_TRUE(cart.addProduct(p, 0.5));
    EXPECT_FALSE(cart.addProduct(p, 0.001));
    EXPECT_EQ(cart.lastErrorMessage(), QStringLiteral("Stock insuffisant pour \"Plat 1\" (Disponible : 5, déjà au panier : 5)."));
    cart.setActivePricingRules({ allDay(10) });
    EXPECT_TRUE(cart.addProduct(stocked(2, 10, 9)));
    // A successful add clears the error left by the refusal before it.
    EXPECT_FALSE(cart.lastErrorMessage());

    Product gone = stocked(3, 10, 9);
    // The 86 mark refuses the dish although 9 are in stock.
    gone.is86 = true;
    EXPECT_FALSE(cart.addProduct(gone));
    EXPECT_EQ(cart.lastErrorTitle(), QStringLiteral("Article épuisé (86 Cuisine)"));
    EXPECT_EQ(cart.lastErrorMessage(), QStringLiteral("Article épuisé (86 Cuisine) : \"Plat 3\"."));

    // With separate rows on, the same article added twice gives two lines instead of one line of
    // 2.
    CartProvider rows(*d.db, guarded(false, true));
    rows.addProduct(p);
    rows.addProduct(p);
    EXPECT_EQ(rows.activeTab().items.size(), 2);
}

TEST(CartAdding, HospitalityLinesCallNumbersAndSignatures)
{
    ProviderDatabase d;
    CartProvider cart(*d.db, cartSettings(true));
    drainEvents();
    // Set before the first add, since the title checked below carries both the service type and
    // the call number.
    cart.setTabServiceType(QStringLiteral("takeaway"));
    const Product p = stocked(1, 10, 5);
    EXPECT_TRUE(cart.addProduct(p));
    EXPECT_EQ(cart.activeTab().title, QStringLiteral("À Emporter #001"));
    ProductModifier cheese;
    cheese.id = QStringLiteral("m1");
    cheese.name = QStringLiteral("Fromage");
    cheese.price_delta = 2;
    // The modifier's 2 is added to the dish's 10, so this line sells at 12 and cannot join the
    // plain one.
    EXPECT_TRUE(cart.addHospitalityProduct(p, CourseType::main, { cheese }));
    EXPECT_TRUE(cart.addHospitalityProduct(p, CourseType::main, {}, QStringLiteral(" sans sel ")));
    // Same course, same modifier and no note: it joins the second line, while the noted dish keeps
    // a line of its own.
    EXPECT_TRUE(cart.addHospitalityProduct(p, CourseType::main, { cheese }));
    const auto lines = cart.activeTab().items;
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines.at(1).quantity, 2);
    EXPECT_EQ(lines.at(1).unitPriceTtc, 12);
    // The note is stored without its outer blanks.
    EXPECT_EQ(lines.at(2).note, QStringLiteral("sans sel"));
    // The open tab is looked up in the database, so events are drained to let the cart's queued
    // work run first.
    drainEvents();
    EXPECT_EQ(d.db->hospitality().getOpenOrderTabs().size(), 1);
}

// A price label's unit comes at its printed price in either mode, the rule lowering the article
// notwithstanding, and joins only a line at that price.
TEST(CartAdding, LabelledUnitsKeepTheirPrintedPrice)
{
    for (const bool hospitality : {false, true}) {
        SCOPED_TRACE(hospitality);
        ProviderDatabase d;
        CartProvider cart(*d.db, cartSettings(hospitality));
        CartProviderTestAccess::setClock(cart, middayClock);
        drainEvents();
        CartProviderTestAccess::setClock(cart, [] { return QDateTime(QDate(2026, 3, 14), QTime(12, 0)); });
        PricingRule rule = allDay(0);
        // The rate of 0 from the helper is replaced by a fixed amount: 2 off the price, not 2 %.
        rule.discountType = QStringLiteral("fixed_amount");
        rule.discountValue = 2;
        cart.setActivePricingRules({ rule });
        const Product cheese = stocked(1, 90, 20);
        EXPECT_TRUE(cart.addLabelledProduct(cheese, 12.5));
        EXPECT_TRUE(cart.addLabelledProduct(cheese, 14.5));
        EXPECT_TRUE(cart.addLabelledProduct(cheese, 12.5));
        const auto lines = cart.activeTab().items;
        // The two units at 12.5 share a line although another was scanned between them; the one at
        // 14.5 stays apart.
        ASSERT_EQ(lines.size(), 2);
        EXPECT_EQ(lines.at(0).quantity, 2);
        EXPECT_DOUBLE_EQ(lines.at(0).unitPriceTtc, 12.5);
        EXPECT_EQ(lines.at(1).quantity, 1);
        EXPECT_DOUBLE_EQ(lines.at(1).unitPriceTtc, 14.5);
        // The rule still lowers the article added as such.
        EXPECT_TRUE(cart.addProduct(cheese));
        // 90 less 2 is 88. No labelled line has that price, so the unit opens a new line, which is
        // why the last one is read.
        EXPECT_DOUBLE_EQ(cart.activeTab().items.last().unitPriceTtc, 88);
        drainEvents();
    }
}

TEST(CartAdding, VariantsByIdOrLabel)
{
    ProviderDatabase d;
    CartProvider cart(*d.db, guarded(false));
    // The article itself has no stock, yet the size can be sold: a variant is checked against its
    // own stock.
    const Product shirt = stocked(1, 100, 0);
    ProductVariant m;
    m.id = 5;
    m.size_label = QStringLiteral("M");
    m.color_label = QStringLiteral("Noir");
    m.stock_reel = 1;
    // The variant's own price replaces the article's 100.
    m.price_ttc_override = 120;
    EXPECT_TRUE(cart.addVariantProduct(shirt, m));
    EXPECT_EQ(cart.activeTab().items.first().unitPriceTtc, 120);
    EXPECT_FALSE(cart.addVariantProduct(shirt, m));
    // The label in the title is the size, then the colour.
    EXPECT_EQ(cart.lastErrorTitle(), QStringLiteral("Stock insuffisant pour Plat 1 (M / Noir) (1 dispo)"));
    // One unit is already in the cart, so the stock of 1 would refuse this add too; the message
    // shows that being inactive is tested first.
    m.is_active = false;
    EXPECT_FALSE(cart.addVariantProduct(shirt, m));
    EXPECT_EQ(cart.lastErrorMessage(), QStringLiteral("Variante désactivée : \"Plat 1 (M / Noir)\"."));
}

// A variant added to a check never joins its offered line (the unit would be free unasked), nor
// a held line or a seat's; it joins a plain line of its own.
TEST(CartAdding, AVariantJoinsNoOfferedHeldOrSeatedLine)
{
    ProviderDatabase d;
    CartProvider cart(*d.db, cartSettings(true));
    drainEvents();
    const Product pizza = stocked(1, 60, 0);
    ProductVariant large;
    large.id = 5;
    large.size_label = QStringLiteral("L");
    large.stock_reel = 20;
    large.price_ttc_override = 90;
    ASSERT_TRUE(cart.addVariantProduct(pizza, large));
    // Offering the line makes it free, so the next unit has to open a line to be charged.
    cart.markItemAsComp(0, QStringLiteral("Karim"), QStringLiteral("Anniversaire"));
    ASSERT_TRUE(cart.activeTab().items.at(0).isComp);
    ASSERT_TRUE(cart.addVariantProduct(pizza, large));
    ASSERT_EQ(cart.activeTab().items.size(), 2);
    EXPECT_FALSE(cart.activeTab().items.at(1).isComp);
    EXPECT_DOUBLE_EQ(cart.activeTab().items.at(1).unitPriceTtc, 90);
    // Only the second line counts: 0 for the offered unit plus 90.
    EXPECT_DOUBLE_EQ(cart.totalTtc(), 90);
    // The third unit must find the plain line past the offered one, which holds the same variant
    // and comes first.
    ASSERT_TRUE(cart.addVariantProduct(pizza, large));
    EXPECT_EQ(cart.activeTab().items.size(), 2);
    EXPECT_EQ(cart.activeTab().items.at(0).quantity, 1);
    EXPECT_EQ(cart.activeTab().items.at(1).quantity, 2);
    drainEvents();
}

// A size takes the service channel's VAT rate as a dish does: dine-in at 10 %, a large pizza
// taxed at its article's 20 % would put the wrong tax on the ticket.
TEST(CartAdding, ASizeTakesTheServiceChannelsVatRate)
{
    // This settings object is shared by the whole process and outlives the test, so the values
    // changed here are put back at the end.
    SettingsProvider& station = SettingsProvider::instance();
    SettingsUpdate channels;
    channels.posOperatingMode = PosOperatingMode::restaurant;
    channels.useServiceChannelVat = true;
    channels.dineInVatRate = 10;
    ASSERT_TRUE(station.saveSettings(channels).success);
    ProviderDatabase d;
    // The cart's own settings only switch the channel's rate on; the 10 % itself is saved in the
    // station's settings above.
    CartProvider cart(*d.db, [] {
        CartSettings s;
        s.isHospitalityMode = true;
        s.useServiceChannelVat = true;
        return s;
    });
    drainEvents();
    Product pizza = stocked(1, 60, 0);
    pizza.vatRate = 20;
    ProductVariant large;
    large.id = 5;
    large.size_label = QStringLiteral("L");
    large.stock_reel = 20;
    large.price_ttc_override = 90;
    ASSERT_TRUE(cart.addProduct(pizza, 1));
    ASSERT_TRUE(cart.addVariantProduct(pizza, large));
    ASSERT_EQ(cart.activeTab().items.size(), 2);
    EXPECT_EQ(cart.activeTab().items.at(0).vatRateOverride, 10.0);
    EXPECT_EQ(cart.activeTab().items.at(1).vatRateOverride, 10.0);
    // 60 + 90 = 150 with tax, all at 10 %, is about 136.36 before tax. With the large pizza left
    // at 20 % it would be about 129.55.
    EXPECT_NEAR(cart.totalHt(), 150 / 1.1, 1e-9);
    drainEvents();

    SettingsUpdate back;
    back.posOperatingMode = PosOperatingMode::retail;
    back.useServiceChannelVat = false;
    back.dineInVatRate = 10;
    EXPECT_TRUE(station.saveSettings(back).success);
}

TEST(CartCombos, NoteMarkerAndCompositeProduct)
{
    ComboMenu menu;
    menu.id = QStringLiteral("menu-2024/A");
    menu.name = QStringLiteral("Menu midi");
    menu.priceTtc = 55;
    menu.vatRate = 10;
    const Product composite = ComboSelectionResult::buildCompositeProduct(menu);
    // Without its punctuation and in capitals the id reads MENU2024A, of which the reference holds
    // the first eight characters.
    EXPECT_EQ(composite.ref, QStringLiteral("COMBO-MENU2024"));
    // 55 including 10 % tax is 50 before tax.
    EXPECT_EQ(composite.priceHt, 50);
    EXPECT_EQ(composite.category, QStringLiteral("Menus & Formules"));
    // A negative rate counts as no tax, so both prices are 55.
    menu.vatRate = -3;
    // Nothing of this id is left once the punctuation is dropped, so the reference falls back on a
    // fixed word.
    menu.id = QStringLiteral("--");
    EXPECT_EQ(ComboSelectionResult::buildCompositeProduct(menu).priceHt, 55);
    EXPECT_EQ(ComboSelectionResult::buildCompositeProduct(menu).ref, QStringLiteral("COMBO-FORMULE"));

    Product burger = dish(1, 1).product;
    burger.id = 12;
    burger.label = QStringLiteral("Burger");
    Product fries = burger;
    fries.id = 7;
    fries.label = QStringLiteral(" Frites ");
    Product coke = burger;
    coke.id = 30;
    coke.label = QStringLiteral("Coca");
    // Labels are trimmed and the ids follow the order of the choices, not their numeric order.
    EXPECT_EQ(ComboSelectionResult::encodeKitchenNote({ burger, fries, coke }), QStringLiteral("Burger + Frites + Coca [COMBO_IDS:12,7,30]"));
    // A component with id 0 is named but gets no id in the marker, and with no id at all the
    // marker is left out.
    coke.id = 0;
    EXPECT_EQ(ComboSelectionResult::encodeKitchenNote({ coke }), QStringLiteral("Coca"));
    // An empty entry is skipped, and only the first marker of a note is read.
    EXPECT_EQ(ComboSelectionResult::extractComponentIds(QStringLiteral("x [COMBO_IDS:12,,7] [COMBO_IDS:9]")), (QList<qint64> { 12, 7 }));
    // A blank inside the list makes the whole marker unreadable: the result is empty, not a
    // partial list.
    EXPECT_TRUE(ComboSelectionResult::extractComponentIds(QStringLiteral("[COMBO_IDS:12, 7]")).isEmpty());
}

// A menu's id is the same on every station and in every run, whatever was asked before it.
TEST(CartCombos, AMenusSyntheticIdIsAFixedHashOfItsId)
{
    const auto idOf = [](const char* id) {
        ComboMenu menu;
        menu.id = QString::fromLatin1(id);
        return ComboSelectionResult::syntheticProductIdForCombo(menu);
    };
    EXPECT_NE(idOf("m2"), idOf("m1"));
    // A literal value pins the formula: a hash seeded anew for each process could agree with
    // itself within one run and still fail here.
    EXPECT_EQ(idOf("m1"), -819765);
    EXPECT_EQ(idOf(""), -800017);
    for (const char* id : { "m2", "menu-burger-xl", "0f8fad5b-d9cb-469f-a165-70867728950e" }) {
        // The bounds span 90 000 values, all negative, so an id within them can never equal a
        // positive article id. Two menus may still share one.
        EXPECT_LE(idOf(id), -800000) << id;
        EXPECT_GE(idOf(id), -889999) << id;
    }
}

// The note of a menu's line carries its components, whose stock the sale takes: clearing or
// retyping the note keeps them.
TEST(CartCombos, EditingAMenusNoteKeepsItsComponents)
{
    ProviderDatabase d;
    CartProvider cart(*d.db, guarded(true));
    drainEvents();
    const Product seven = stocked(7, 5, 5);
    const ComboMenu menu = duoMenu();
    // Two slots of the same article in two menus take 4 units, the quantity expected after each
    // edit.
    ASSERT_TRUE(cart.addComboSelection(menu, { seven, seven }, 2));
    const std::optional<QString> cleared;
    // The second pass starts from the line the first one cleared, so the components must survive
    // two edits in a row.
    for (const std::optional<QString>& typed : { cleared, std::optional<QString>(QStringLiteral("Sans oignon")) }) {
        // The note is the argument right after the line's index, whatever order the method's name
        // suggests.
        cart.setItemSerialAndNote(0, typed, std::nullopt);
        EXPECT_EQ(cart.getProductQuantityInCart(seven.id), 4) << typed.value_or(QStringLiteral("<cleared>")).toStdString();
        // The marker stays in the stored note, so it is taken off before comparing with what was
        // typed.
        EXPECT_EQ(ComboSelectionResult::noteWithoutMarker(cart.items().first().note), typed.value_or(QString()));
    }
}

TEST(CartCombos, StockGuardCountsComponents)
{
    ProviderDatabase d;
    CartProvider cart(*d.db, guarded(true));
    drainEvents();
    const Product seven = stocked(7, 5, 5);
    const ComboMenu menu = duoMenu();
    EXPECT_TRUE(cart.addProduct(seven));
    // 1 on the tab + 2 menus x 2 slots = 5: accepted; one more menu is refused.
    EXPECT_TRUE(cart.addComboSelection(menu, { seven, seven }, 2));
    EXPECT_EQ(cart.getProductQuantityInCart(seven.id), 5);
    // A single slot is enough to be refused, as the dish and the two menus already hold all 5.
    EXPECT_FALSE(cart.addComboSelection(menu, { seven }, 1));
    EXPECT_EQ(cart.lastErrorTitle(), QStringLiteral("Stock insuffisant pour Plat 7 (5 dispo)"));
    // A menu without components takes no stock, so the guard lets it through.
    EXPECT_TRUE(cart.addComboSelection(menu, {}, 1));
    const auto lines = cart.activeTab().items;
    ASSERT_EQ(lines.size(), 3); // combos never merge
    // Both lines carry the same product id, yet they stay apart because each menu may have its own
    // choices.
    EXPECT_EQ(lines.at(1).product.id, lines.at(2).product.id);
    // One dish at 5, two menus at 20 and one more at 20.
    EXPECT_NEAR(cart.activeTab().itemsTotalTtc(), 5 + 40 + 20, 1e-9);
}

TEST(CartAdding, AddsAndRefusalsPlayTheirCuesAndShowTheLine)
{
    // `calls` lists every call the station is to receive, in order. An item entry gives the label,
    // the line's total, its quantity and its unit price: two units at 10 read "20.0 2.0 10.0".
    struct Case {
        const char* name;
        bool hospitality;
        std::function<void(CartProvider&)> add;
        QStringList calls;
    };
    Product gone = stocked(3, 10, 9);
    gone.is86 = true;
    ProductVariant inactive;
    inactive.id = 4;
    inactive.size_label = QStringLiteral("S");
    inactive.is_active = false;
    ProductVariant red;
    // A stock of 3 and no price of its own: three adds pass at the article's 10, and the fourth
    // gives the error.
    red.id = 5;
    red.color_label = QStringLiteral("Rouge");
    red.stock_reel = 3;
    const ComboMenu menu = duoMenu();
    const Product p = stocked(1, 10, 3);
    const std::vector<Case> cases {
        { "product", false, [=](CartProvider& c) { c.addProduct(p, 2); }, { "beep", "item Plat 1 20.0 2.0 10.0" } },
        { "product merged", false, [=](CartProvider& c) { c.addProduct(p); c.addProduct(p); },
            { "beep", "item Plat 1 10.0 1.0 10.0", "beep", "item Plat 1 20.0 2.0 10.0" } },
        { "86", false, [=](CartProvider& c) { c.addProduct(gone); }, { "error" } },
        { "86 in a menu", true, [=](CartProvider& c) { c.addComboSelection(menu, { gone }, 1); }, { "error" } },
        { "stock", false, [=](CartProvider& c) { c.addProduct(p, 4); }, { "error" } },
        { "dish", true, [=](CartProvider& c) { c.addHospitalityProduct(p); }, { "beep", "item Plat 1 10.0 1.0 10.0" } },
        { "dish stock", true, [=](CartProvider& c) { c.addHospitalityProduct(p, std::nullopt, {}, QString(), 5); }, { "error" } },
        { "variant", false, [=](CartProvider& c) { c.addVariantProduct(p, red); }, { "beep", "item Plat 1 10.0 1.0 10.0" } },
        { "variant inactive", false, [=](CartProvider& c) { c.addVariantProduct(p, inactive); }, { "error" } },
        { "variant stock", false, [=](CartProvider& c) { for (int i = 0; i < 4; ++i) c.addVariantProduct(p, red); },
            { "beep", "item Plat 1 10.0 1.0 10.0", "beep", "item Plat 1 20.0 2.0 10.0", "beep", "item Plat 1 30.0 3.0 10.0", "error" } },
        { "menu", true, [=](CartProvider& c) { c.addComboSelection(menu, { p }, 2); }, { "beep", "item Duo 40.0 2.0 20.0" } },
        { "menu stock", true, [=](CartProvider& c) { c.addComboSelection(menu, { p, p }, 2); }, { "error" } },
    };
    for (const Case& c : cases) {
        // Database and cart are new for each case, so quantities start from zero and no case eats
        // into another's stock.
        ProviderDatabase d;
        CartProvider cart(*d.db, guarded(c.hospitality));
        // Events left from construction run before the recorder is attached and so stay out of the
        // recorded calls.
        drainEvents();
        RecordedStation station;
        cart.setServices(station.services());
        c.add(cart);
        // The whole list is compared, so an extra cue, a missing one or a wrong order fails as
        // well.
        EXPECT_EQ(station.take(), c.calls) << c.name;
    }
}

namespace {

// The stock lookups and totals as a plain scan of the lines works them out.
double scannedQuantity(const QList<CartItem>& lines, qint64 productId, std::optional<int> exclude = std::nullopt)
{
    double total = 0;
    for (int i = 0; i < lines.size(); ++i) {
        // Leaves a line out by its position, as the cart's own lookup does when it is given an
        // index.
        if (exclude && *exclude == i)
            continue;
        if (lines.at(i).product.id == productId)
            total += lines.at(i).quantity;
        // Each mention of the id counts for the full quantity of the line: a menu of quantity 2
        // listing the article twice adds 4.
        for (const qint64 id : ComboSelectionResult::extractComponentIds(lines.at(i).note))
            if (id == productId)
                total += lines.at(i).quantity;
    }
    return total;
}

} // namespace

// A long run of adds, edits and direct changes of the lines: every stock lookup and total the
// cart gives equals, to the last bit, what a scan of its lines gives at that moment.
TEST(CartAdding, LookupsAndTotalsMatchAScanOfTheLines)
{
    ProviderDatabase d;
    for (const bool hospitality : { false, true }) {
        // Kept under a name because it serves twice: the cart reads it, and the expected totals
        // are worked out from it.
        const auto settings = [hospitality] {
            CartSettings s;
            s.isHospitalityMode = hospitality;
            s.preventNegativeInventory = true;
            s.serviceChargePercent = 10;
            return s;
        };
        CartProvider cart(*d.db, settings);
        drainEvents();
        // Fixed seeds, so a failing step fails again when the same build is run.
        std::mt19937 random(hospitality ? 11 : 7);
        // Gives a number from 0 to n - 1; n must not be zero, hence the size checks before a line
        // is picked.
        const auto pick = [&](int n) { return int(random() % unsigned(n)); };
        // Most of these have no exact binary form, so adding the same amounts in another order can
        // change the last bit.
        const double prices[] = { 0.1, 0.7, 1.15, 3.3, 12.345 };
        ComboMenu menu;
        menu.id = QStringLiteral("m");
        menu.name = QStringLiteral("Menu");
        menu.priceTtc = 9.9;
        for (int step = 0; step < 400; ++step) {
            Product product = stocked(pick(12), prices[pick(5)], 40);
            const int size = int(cart.items().size());
            // The draw runs from 0 to 11, so the default case covers 10 and 11 and plain adds come
            // up twice as often as any other operation. Results are ignored: after a refused add
            // the figures must still agree.
            switch (pick(12)) {
            case 0: cart.addComboSelection(menu, { product, stocked(pick(12), 1, 40) }, 1 + pick(2)); break;
            case 1: {
                ProductVariant variant;
                // One variant in three has no id, which makes the cart fall back on the label for
                // it.
                variant.id = pick(3) == 0 ? std::nullopt : std::optional<qint64>(pick(4));
                variant.size_label = QStringLiteral("T%1").arg(pick(3));
                variant.stock_reel = 30;
                cart.addVariantProduct(product, variant);
                break;
            }
            // Quantities run from 0.5 to 3 in halves.
            case 2: if (size > 0) cart.setItemQuantity(pick(size), 0.5 * (1 + pick(6))); break;
            case 3: if (size > 0) cart.incrementQuantity(pick(size)); break;
            case 4: if (size > 0) cart.decrementQuantity(pick(size)); break;
            // Removes a line in only about one step in 36, so that the cart keeps growing.
            case 5: if (size > 0 && pick(3) == 0) cart.removeItem(pick(size)); break;
            case 6: if (size > 0) cart.setItemDiscount(pick(size), pick(2) ? DiscountType::amount : DiscountType::percentage, 0.37 * pick(30)); break;
            case 7: if (size > 0) cart.setItemPrice(pick(size), prices[pick(5)] * 2); break;
            case 8: if (pick(6) == 0) cart.setGlobalDiscount(DiscountType::percentage, 3.3 * pick(4)); break;
            case 9: CartProviderTestAccess::addLine(cart, CartItem(product, 1.25)); break; // past the cart's own operations
            default: cart.addProduct(product, pick(4) == 0 ? 0.25 : 1); break;
            }
            // The expected totals come from the tab itself, worked out from its lines, and are
            // compared exactly, with no tolerance.
            const OrderTab tab = cart.activeTab();
            const CartSettings s = settings();
            ASSERT_EQ(cart.totalTtc(), tab.totalTtc(s)) << step;
            ASSERT_EQ(cart.totalHt(), tab.totalHt(s)) << step;
            ASSERT_EQ(cart.serviceChargeAmount(), tab.serviceChargeAmount(s)) << step;
            ASSERT_EQ(cart.amountDueTtc(), tab.remainingBalanceTtc(s)) << step;
            double discount = 0;
            for (const CartItem& line : tab.items)
                discount += line.unitPriceTtc * line.quantity - line.unitPriceDiscountedTtc() * line.quantity;
            ASSERT_EQ(cart.totalDiscount(), discount) << step;
            const qint64 probe = 9000 + pick(12);
            ASSERT_EQ(cart.getProductQuantityInCart(probe), scannedQuantity(tab.items, probe)) << step;
            if (!tab.items.isEmpty()) {
                const int skip = pick(int(tab.items.size()));
                // The same lookup with one random line left out, as when that line's own quantity
                // is being changed.
                ASSERT_EQ(cart.getProductQuantityInCart(probe, skip), scannedQuantity(tab.items, probe, skip)) << step;
            }
            double variantQuantity = 0;
            const std::optional<qint64> variantId = pick(2) ? std::optional<qint64>(pick(4)) : std::nullopt;
            const QString label = QStringLiteral("T%1").arg(pick(3));
            for (const CartItem& line : tab.items) {
                // When both sides have an id, the ids alone decide, even if the labels agree. If
                // either lacks one, the article and the label are compared, without regard to
                // case.
                if (variantId && line.variantId) {
                    if (*variantId == *line.variantId)
                        variantQuantity += line.quantity;
                } else if (line.product.id == probe && line.variantLabel.value_or(QString()).toLower() == label.toLower()) {
                    variantQuantity += line.quantity;
                }
            }
            ASSERT_EQ(cart.getVariantQuantityInCart(variantId, probe, label), variantQuantity) << step;
        }
        // Makes sure the run ended on a cart with many lines, as the comparisons would prove
        // little on a nearly empty one.
        EXPECT_GT(cart.items().size(), 20);
    }
}
