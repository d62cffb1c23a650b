/*
 * Checks how garage and bakery work becomes tickets: parts sold for a vehicle, special orders,
 * exchange deposits, repair orders and cake orders. Most tests build an order by hand, load it
 * through the cart and read the active tab back, where title, notes, customer, lines and the link
 * to the order must all match. The linked order tests go further, through split payments, parking
 * and later edits of the order, and read the sales, production and hospitality stores to see what
 * was kept. A fixture holds the database, the cart and a record of its sounds and display
 * messages.
 */
#include <gtest/gtest.h>

#include <QUuid>

#include "cart_checkout_support.h"
#include "config/app_theme.h"
#include "core/database/catalog_store.h"
#include "core/database/hospitality_store.h"
#include "core/database/production_store.h"
#include "core/database/sales_store.h"

namespace {

// With vatDisabled, the lines made from orders get a rate of 0. The tests that read the shared tab
// rows back from the hospitality store switch hospitality on.
CartProvider::SettingsSource tradeSettings(bool vatDisabled = false, bool hospitality = false)
{
    return [vatDisabled, hospitality] {
        CartSettings s;
        s.isVatDisabled = vatDisabled;
        s.isHospitalityMode = hospitality;
        return s;
    };
}

// A garage or bakery till whose sounds and display pushes are recorded.
struct TradeFixture {
    // Declared before the cart, which is built on this database: members are created in this order
    // and destroyed in reverse, so the database outlives the cart.
    ProviderDatabase d;
    CartProvider cart;
    QList<CartSound> sounds;
    QStringList displayed;

    explicit TradeFixture(bool vatDisabled = false, bool hospitality = false)
        : cart(*d.db, tradeSettings(vatDisabled, hospitality))
    {
        CartServices services;
        services.playSound = [this](CartSound sound) { sounds << sound; };
        // The welcome screen is not recorded, so an emptied ticket or a new tab adds nothing to
        // the displayed list through it.
        services.showIdleWelcome = [] {};
        // Keeps the number of lines and leaves the amount out, so three lines show up as
        // "total:3".
        services.showCartTotal = [this](int count, double) { displayed << QStringLiteral("total:%1").arg(count); };
        services.showItemAdded = [this](const QString& label, double, double, double) { displayed << label; };
        cart.setServices(services);
    }

    // Refers to an entry in the cart's own list. Read it again after adding or reloading lines,
    // since a change to the list can leave the old reference pointing nowhere.
    const CartItem& line(int index) const { return cart.activeTab().items.at(index); }
};

// Every field read by the full summary is filled in, so a test can tell which parts the shorter
// notes leave out.
VehicleInfo clio()
{
    VehicleInfo v;
    v.make = QStringLiteral("Renault");
    v.model = QStringLiteral("Clio III");
    v.engine = QStringLiteral("1.5 dCi");
    v.year = QStringLiteral("2009");
    v.vin = QStringLiteral("VF1BR1A0H12345678");
    v.licensePlate = QStringLiteral("12345-A-6");
    return v;
}

// A stocked part at 20 % VAT. Tests that save it to the catalogue pass 0 and then take the id
// createProduct returns.
Product part(qint64 id, const QString& label, double price)
{
    return Product::fromMap({ { "id", id }, { "ref", QStringLiteral("P%1").arg(id) }, { "label", label }, { "price_ttc", price },
        { "vat_rate", 20.0 }, { "stock_reel", 10.0 } });
}

// True for a line with a random (version 4) UUID. A missing id, or text that is no UUID, gives
// false.
bool isFreshLineId(const CartItem& line)
{
    return line.lineId && QUuid::fromString(*line.lineId).version() == QUuid::Random;
}

// Without a product id the line is free text, not a catalogue part. A test passes -1 as the rate
// to stand for a line with none set.
RepairOrderLine repairLine(const QString& type, std::optional<qint64> productId, const QString& label, double quantity, double price,
                           double vat = 20)
{
    RepairOrderLine line;
    line.line_type = type;
    line.product_id = productId;
    line.label = label;
    line.quantity = quantity;
    line.unit_price_ttc = price;
    line.vat_rate = vat;
    return line;
}

} // namespace

// The vehicle is kept per tab: a new tab starts without one, and going back finds the first tab's
// again. Both clearVehicle and clearCart drop it.
TEST(CartVehicle, BelongsToTheActiveTabAndIsDroppedByClearing)
{
    TradeFixture f;
    EXPECT_FALSE(f.cart.selectedVehicle());
    EXPECT_FALSE(f.cart.vehicleSummaryNote());
    f.cart.setSelectedVehicle(clio());
    ASSERT_TRUE(f.cart.selectedVehicle());
    // The full summary, with year and plate. The notes put on lines use shorter forms, checked in
    // the next tests.
    EXPECT_EQ(f.cart.vehicleSummaryNote(),
        "Véhicule: Renault Clio III - 1.5 dCi - Annee 2009 - VIN: VF1BR1A0H12345678 - Immat: 12345-A-6");
    // Never part of the shared row.
    EXPECT_FALSE(f.cart.activeTab().toOpenTabMap(QStringLiteral("Admin")).contains(QStringLiteral("vehicle")));

    f.cart.addNewTab();
    EXPECT_FALSE(f.cart.selectedVehicle());
    f.cart.selectTab(0);
    EXPECT_TRUE(f.cart.selectedVehicle());
    f.cart.clearVehicle();
    EXPECT_FALSE(f.cart.selectedVehicle());

    f.cart.setSelectedVehicle(clio());
    f.cart.clearCart();
    EXPECT_FALSE(f.cart.selectedVehicle());
}

// A new line of a ticket with a vehicle says which vehicle it was sold for.
TEST(CartVehicle, NewLinesOfAVehicleTicketNameTheVehicle)
{
    TradeFixture f;
    ASSERT_TRUE(f.cart.addProduct(part(5, QStringLiteral("Ampoule"), 15)));
    // No vehicle is set yet, so a new line gets no note.
    EXPECT_FALSE(f.line(0).note);
    f.cart.setSelectedVehicle(clio());
    ASSERT_TRUE(f.cart.addProduct(part(6, QStringLiteral("Plaquettes"), 250)));
    // The short form: make, model, engine and VIN, without the year or the plate.
    EXPECT_EQ(f.line(1).note, "Véhicule: Renault Clio III 1.5 dCi (VF1BR1A0H12345678)");
}

// Covers the note with a vehicle and an OEM reference, with only one of them and with neither,
// then a product that is refused.
TEST(CartVehicle, PartsAddedForAVehicleCarryACompatibilityNote)
{
    TradeFixture f;
    ASSERT_TRUE(f.cart.addProductForVehicle(part(1, QStringLiteral("Filtre à huile"), 80), QStringLiteral("7700274177"), clio()));
    // Adding a part for a vehicle also makes it the tab's vehicle, which the second call below
    // relies on when it passes none.
    ASSERT_TRUE(f.cart.selectedVehicle());
    EXPECT_EQ(f.line(0).note, "Compatibilité: Renault Clio III 1.5 dCi • VIN: VF1BR1A0H12345678 • OEM: 7700274177");

    // The tab's vehicle serves when none is given; a merged line takes the newest note.
    ASSERT_TRUE(f.cart.addProductForVehicle(part(1, QStringLiteral("Filtre à huile"), 80)));
    ASSERT_EQ(f.cart.items().size(), 1);
    EXPECT_DOUBLE_EQ(f.line(0).quantity, 2);
    // The note is replaced, not extended: the second call gave no OEM reference, so the first
    // one's is gone although the line now holds both units.
    EXPECT_EQ(f.line(0).note, "Compatibilité: Renault Clio III 1.5 dCi • VIN: VF1BR1A0H12345678");

    TradeFixture bare;
    ASSERT_TRUE(bare.cart.addProductForVehicle(part(2, QStringLiteral("Bougie"), 30), QStringLiteral("NGK-1")));
    // An OEM reference alone is enough for a note. The place of the vehicle stays empty, which is
    // why two spaces follow the colon.
    EXPECT_EQ(bare.line(0).note, "Compatibilité:  • OEM: NGK-1");
    // With neither vehicle nor reference there is nothing to say, so the line gets no note at all.
    ASSERT_TRUE(bare.cart.addProductForVehicle(part(3, QStringLiteral("Essuie-glace"), 60)));
    EXPECT_FALSE(bare.line(1).note);

    Product out = part(4, QStringLiteral("Courroie"), 90);
    // A product marked is86 is refused: the call returns false, sets an error title and leaves the
    // two earlier lines as they were.
    out.is86 = true;
    EXPECT_FALSE(bare.cart.addProductForVehicle(out, QStringLiteral("X"), clio()));
    EXPECT_TRUE(bare.cart.lastErrorTitle().has_value());
    EXPECT_EQ(bare.cart.items().size(), 2);
}

// A special order is charged either as a deposit or in full, and the label tells the customer
// which.
TEST(CartTradeLines, SpecialOrderDepositOrFullPrice)
{
    // The charge is the deposit when there is one, otherwise the price. The label says ACOMPTE,
    // with the full price in brackets, only for a deposit below the price: 100 of 350 does, while
    // 350 and 400 are labelled as a full order. References are trimmed, and a blank one becomes
    // CMD-AUTO.
    const struct {
        double deposit;
        double price;
        const char* ref;
        double expected;
        const char* label;
    } cases[] = {
        { 100, 350, " C-77 ", 100, "ACOMPTE COMMANDE PIÈCE : Turbo (C-77) [Prix total: 350.00]" },
        { 0, 350, "C-77", 350, "COMMANDE SPÉCIALE PIÈCE : Turbo (C-77)" },
        { 350, 350, "C-77", 350, "COMMANDE SPÉCIALE PIÈCE : Turbo (C-77)" },
        { 400, 350, "C-77", 400, "COMMANDE SPÉCIALE PIÈCE : Turbo (C-77)" },
        { 0, 120.5, "  ", 120.5, "COMMANDE SPÉCIALE PIÈCE : Turbo (CMD-AUTO)" },
    };
    for (const auto& c : cases) {
        TradeFixture f;
        f.cart.addSpecialOrderPartItem(QStringLiteral("Turbo"), QString::fromUtf8(c.ref), c.deposit, c.price);
        ASSERT_EQ(f.cart.items().size(), 1);
        const CartItem& line = f.line(0);
        EXPECT_DOUBLE_EQ(line.unitPriceTtc, c.expected) << c.label;
        EXPECT_EQ(line.product.label, QString::fromUtf8(c.label));
        // All special orders share this negative id, as there is no catalogue product behind them.
        // Ref and label tell one from another.
        EXPECT_EQ(line.product.id, -9903);
        EXPECT_DOUBLE_EQ(line.product.vatRate, 20);
        EXPECT_DOUBLE_EQ(line.product.priceHt, c.expected / 1.2);
        EXPECT_EQ(line.product.isService, 1);
        EXPECT_DOUBLE_EQ(line.product.stockReel, 999);
        EXPECT_EQ(line.product.category, "Commandes Spéciales Auto");
        EXPECT_TRUE(isFreshLineId(line));
        EXPECT_EQ(f.cart.selectedItemIndex(), 0);
        // Exactly one beep and one display message, so the line is announced once and no ticket
        // total follows it.
        EXPECT_EQ(f.sounds, QList<CartSound> { CartSound::beep });
        EXPECT_EQ(f.displayed, QStringList { line.product.label });
    }
    TradeFixture f;
    f.cart.addSpecialOrderPartItem(QStringLiteral("Turbo"), QString(), 0, 900);
    // The product ref is "CMD-" in front of the order reference, so the stand-by reference
    // CMD-AUTO shows the prefix twice.
    EXPECT_EQ(f.line(0).product.ref, "CMD-CMD-AUTO");
    EXPECT_EQ(f.line(0).note, "Commande spéciale fournisseur (Réf: CMD-AUTO)");
    f.cart.setSelectedVehicle(clio());
    f.cart.addSpecialOrderPartItem(QStringLiteral("Injecteur"), QStringLiteral("R2"), 0, 700);
    // With a vehicle on the ticket, its full summary takes the place of the supplier text in the
    // note.
    EXPECT_EQ(f.line(1).note, "Sur commande • Véhicule: Renault Clio III - 1.5 dCi - Annee 2009 - VIN: VF1BR1A0H12345678 - Immat: 12345-A-6");
    // Two special orders have the same product id, so it is the line id that keeps them apart.
    EXPECT_NE(f.line(0).lineId, f.line(1).lineId);
}

// The refund flag alone decides the direction. The sign of the amount is ignored, so -150 without
// the flag is still charged as 150.
TEST(CartTradeLines, DepositChargedOrReturnedWhateverTheSign)
{
    const struct {
        double amount;
        bool refund;
        double price;
        qint64 id;
        const char* ref;
        const char* label;
    } cases[] = {
        { 150, true, -150, -9902, "CONSIGNE-RETOUR", "RETOUR CONSIGNE : Batterie 70Ah" },
        { -150, true, -150, -9902, "CONSIGNE-RETOUR", "RETOUR CONSIGNE : Batterie 70Ah" },
        { -150, false, 150, -9901, "CONSIGNE-FACT", "CONSIGNE ÉCHANGE STD : Batterie 70Ah" },
        { 150, false, 150, -9901, "CONSIGNE-FACT", "CONSIGNE ÉCHANGE STD : Batterie 70Ah" },
    };
    for (const auto& c : cases) {
        TradeFixture f;
        f.cart.addConsigneItem(QStringLiteral("Batterie 70Ah"), c.amount, c.refund);
        const CartItem& line = f.line(0);
        // Charged and returned deposits have separate ids and refs, so they can be told apart
        // without looking at the price.
        EXPECT_EQ(line.product.id, c.id);
        EXPECT_EQ(line.product.ref, c.ref);
        EXPECT_EQ(line.product.label, QString::fromUtf8(c.label));
        EXPECT_DOUBLE_EQ(line.unitPriceTtc, c.price);
        EXPECT_DOUBLE_EQ(line.totalTtc(), c.price);
        // A deposit carries no VAT, so HT equals TTC, also for the negative price of a return.
        EXPECT_DOUBLE_EQ(line.product.priceHt, c.price);
        EXPECT_DOUBLE_EQ(line.product.vatRate, 0);
        EXPECT_EQ(line.product.category, "Consignes & Échange Standard");
        EXPECT_EQ(line.note, "Consigne pièce auto");
        EXPECT_TRUE(isFreshLineId(line));
    }
    TradeFixture f;
    f.cart.setSelectedVehicle(clio());
    f.cart.addConsigneItem(QStringLiteral("Alternateur"), 300);
    // The vehicle replaces the general note, this time without the VIN.
    EXPECT_EQ(f.line(0).note, "Véhicule: Renault Clio III 1.5 dCi");
}

// Loads an order with three kinds of line: labour, a catalogue part, and a part known only by the
// order. The fields are deliberately untidy, with blanks, odd case, a quantity of 0 and a rate of
// -1, to show what the cart makes of each.
TEST(CartRepairOrder, LinesBecomeATicketLinkedToTheOrder)
{
    TradeFixture f;
    Product catalogue = part(0, QStringLiteral("Plaquettes AV"), 400);
    // The catalogue assigns the id, and the order line has to carry that one to be matched with
    // its product.
    catalogue.id = f.d.db->catalog().createProduct(catalogue);
    // Inserted directly so that the customer has the id the order refers to.
    f.d.db->writer()->execute(QStringLiteral("INSERT INTO customers (id, name, phone, is_particulier) VALUES (41, 'Garage Client', '0600', 1)"));

    RepairOrder order;
    order.id = QStringLiteral("ro-7");
    // A blank reference counts as none, so the order's id, ro-7, stands in for it in the title,
    // the notes and the product refs.
    order.order_ref = QStringLiteral("  ");
    order.customer_id = 41;
    // Differs from the stored customer on purpose: when the id is on file, the stored name wins
    // over the one written on the order.
    order.customer_name = QStringLiteral("Autre nom");
    order.vehicle_plate = QStringLiteral(" 1234-B-6 ");
    order.vehicle_make_model = QStringLiteral(" Peugeot 208 ");
    // The type is matched after trimming and without regard to case, and the blank label gives way
    // to the default labour text.
    RepairOrderLine labour = repairLine(QStringLiteral(" LABOR "), std::nullopt, QStringLiteral(" "), 1.5, 300, 10);
    labour.labor_hours = 1.5;
    labour.mechanic_name = QStringLiteral(" Hassan ");
    // The catalogue price is 400 but the order says 380, and the ticket must charge what the order
    // says.
    order.lines = { labour, repairLine(QStringLiteral("part"), catalogue.id, QStringLiteral("Plaquettes"), 1, 380),
        repairLine(QStringLiteral("part"), std::nullopt, QString(), 0, 55, -1) };

    f.cart.loadRepairOrderIntoCart(order);
    ASSERT_EQ(f.cart.tabs().size(), 1); // the empty, unlinked ticket is filled
    const OrderTab& tab = f.cart.activeTab();
    EXPECT_EQ(tab.title, "OR ro-7 (1234-B-6)");
    EXPECT_EQ(tab.notes, "OR ro-7 — Peugeot 208 (1234-B-6)");
    // This link lets a second load find the ticket again, and split payment and parking depend on
    // it in the tests below.
    EXPECT_EQ(tab.linkedRepairOrderId, "ro-7");
    EXPECT_EQ(tab.serviceType, "takeaway");
    EXPECT_TRUE(tab.serviceChargeWaived);
    EXPECT_EQ(tab.selectedCustomer.id, 41);
    EXPECT_EQ(tab.selectedCustomer.name, "Garage Client");
    EXPECT_EQ(tab.selectedItemIndex, 0);
    ASSERT_EQ(tab.items.size(), 3);

    const CartItem& work = tab.items.at(0);
    // Lines without a catalogue product get -9100 less their position, counted from 1: the first
    // is -9101 and the third -9103. The position counts every line, so the catalogue part in
    // between uses up number 2.
    EXPECT_EQ(work.product.id, -9101);
    EXPECT_EQ(work.product.ref, "MO-ro-7-1");
    EXPECT_EQ(work.product.label, "Main d'œuvre atelier");
    EXPECT_EQ(work.product.category, "Main d'œuvre");
    EXPECT_EQ(work.product.isService, 1);
    EXPECT_DOUBLE_EQ(work.product.priceHt, 300 / 1.1);
    EXPECT_DOUBLE_EQ(work.quantity, 1.5);
    // The rate is set on the line itself, so a labour line can be at 10 % beside parts at 20 %.
    EXPECT_EQ(work.vatRateOverride, 10);
    EXPECT_EQ(work.note, "1.5 h · Mécanicien : Hassan");

    const CartItem& known = tab.items.at(1);
    // A line with a product id keeps the catalogue product, so the sale is booked on the real
    // article, at the order's price.
    EXPECT_EQ(known.product.id, catalogue.id);
    EXPECT_DOUBLE_EQ(known.unitPriceTtc, 380);
    EXPECT_FALSE(known.note);

    const CartItem& loose = tab.items.at(2);
    EXPECT_EQ(loose.product.id, -9103);
    EXPECT_EQ(loose.product.ref, "OR-LINE-3");
    EXPECT_EQ(loose.product.label, "Pièce atelier");
    EXPECT_EQ(loose.product.category, "Atelier");
    EXPECT_EQ(loose.product.isService, 0);
    // A quantity of 0 is billed as one unit.
    EXPECT_DOUBLE_EQ(loose.quantity, 1);
    // The rate of -1 is not a usable one, so the line falls back to 20 %.
    EXPECT_EQ(loose.vatRateOverride, 20);
    for (const CartItem& line : tab.items)
        EXPECT_TRUE(isFreshLineId(line));
    // The display gets the ticket's total once the order is loaded, with its three lines.
    EXPECT_EQ(f.displayed.last(), "total:3");

    // Loading it again rebuilds the same ticket, even from another tab.
    f.cart.addNewTab();
    // One line fewer, so a rebuild gives two lines. Adding to the old ones would give five.
    order.lines.removeLast();
    f.cart.loadRepairOrderIntoCart(order);
    EXPECT_EQ(f.cart.tabs().size(), 2);
    // The load also switches back to the order's own tab, although another was in front.
    EXPECT_EQ(f.cart.activeTabIndex(), 0);
    EXPECT_EQ(f.cart.activeTab().items.size(), 2);
}

// An order without lines is billed from its estimate, and its customer is taken from the order
// when the id is not on file.
TEST(CartRepairOrder, WithoutLinesTheEstimateIsOneLine)
{
    const struct {
        bool vatDisabled;
        double estimate;
        qsizetype lines;
        double rate;
    } cases[] = { { false, 480, 1, 20 }, { true, 480, 1, 0 }, { false, 0.004, 0, 0 } };
    // The third row, an estimate under one centime, leaves the ticket without a line. Its rate is
    // never read, as the loop moves on before the line checks.
    for (const auto& c : cases) {
        TradeFixture f(c.vatDisabled);
        RepairOrder order;
        order.id = QStringLiteral("ro-9");
        order.order_ref = QStringLiteral("OR-2026-0009");
        order.customer_id = 999; // not in the file: rebuilt from the order
        order.customer_name = QStringLiteral("  Youssef ");
        order.customer_phone = QStringLiteral("0611");
        order.vehicle_make_model = QStringLiteral("Clio  ");
        order.estimated_total_ttc = c.estimate;
        f.cart.loadRepairOrderIntoCart(order);
        const OrderTab& tab = f.cart.activeTab();
        EXPECT_EQ(tab.selectedCustomer.id, 999);
        EXPECT_EQ(tab.selectedCustomer.name, "Youssef");
        EXPECT_EQ(tab.selectedCustomer.phone, "0611");
        // Without a plate the title has no brackets.
        EXPECT_EQ(tab.title, "OR OR-2026-0009");
        ASSERT_EQ(tab.items.size(), c.lines);
        if (c.lines == 0) {
            EXPECT_EQ(tab.selectedItemIndex, -1);
            continue;
        }
        const CartItem& line = tab.items.first();
        // The estimate line takes -9100 itself, just outside the ids given to itemised lines,
        // which start at -9101.
        EXPECT_EQ(line.product.id, -9100);
        EXPECT_EQ(line.product.ref, "OR-OR-2026-0009");
        EXPECT_EQ(line.product.label, "Prestation atelier OR-2026-0009 — Clio  ");
        EXPECT_DOUBLE_EQ(line.unitPriceTtc, 480);
        EXPECT_EQ(line.vatRateOverride, c.rate);
        // At 20 % the HT is 480 / 1.2 = 400. With VAT switched off the rate is 0 and the HT stays
        // at 480.
        EXPECT_DOUBLE_EQ(line.product.priceHt, 480 / (1 + c.rate / 100));
    }
}

// An order never overwrites a ticket in use: it opens a tab of its own. After dispose, both kinds
// of load do nothing and raise no error.
TEST(CartRepairOrder, BusyTicketsAreLeftAloneAndADisposedCartIgnoresLoads)
{
    TradeFixture f;
    // A customer and a line make the first tab busy, and both must still be there after the load.
    f.cart.selectCustomer([] { Customer c; c.id = 3; c.name = QStringLiteral("Fatima"); return c; }());
    f.cart.addSpecialOrderPartItem(QStringLiteral("Turbo"), QStringLiteral("C-1"), 0, 100);
    RepairOrder order;
    order.id = QStringLiteral("ro-1");
    order.order_ref = QStringLiteral("R1");
    order.estimated_total_ttc = 100;
    f.cart.loadRepairOrderIntoCart(order);
    ASSERT_EQ(f.cart.tabs().size(), 2);
    EXPECT_EQ(f.cart.activeTabIndex(), 1);
    EXPECT_EQ(f.cart.tabs().first().items.size(), 1);
    EXPECT_EQ(f.cart.tabs().first().selectedCustomer.name, "Fatima");
    // The new tab does not inherit the customer of the ticket next to it.
    EXPECT_EQ(f.cart.selectedCustomer().id, 0); // no customer on the order: walk-in

    TradeFixture gone;
    gone.cart.dispose();
    // Neither call may throw or leave a trace, so the tab stays without lines and without a link.
    gone.cart.loadRepairOrderIntoCart(order);
    CakeOrder cake;
    cake.id = QStringLiteral("c1");
    cake.total_ttc = 100;
    gone.cart.loadCakeOrderBalanceIntoCart(cake);
    EXPECT_TRUE(gone.cart.activeTab().items.isEmpty());
    EXPECT_FALSE(gone.cart.activeTab().linkedRepairOrderId);
}

// The link has to survive storage, so that another till opening the row knows which order the
// ticket belongs to.
TEST(CartRepairOrder, LinkTravelsWithTheSharedRow)
{
    TradeFixture f(false, true);
    RepairOrder order;
    order.id = QStringLiteral("ro-5");
    order.order_ref = QStringLiteral("R5");
    order.estimated_total_ttc = 250;
    f.cart.loadRepairOrderIntoCart(order);
    // Hospitality mode is on in this fixture, and the row is read right after the load, so the
    // load itself must have saved it.
    const QList<QVariantMap> rows = f.d.db->hospitality().getOpenOrderTabs();
    ASSERT_EQ(rows.size(), 1);
    // The link and the waived service charge are packed into the notes column, and decoding gives
    // them back apart from the text the cashier sees.
    const DecodedTabNotes decoded = OrderTab::decodeNotesWithDelivery(rows.first().value("notes").toString());
    EXPECT_EQ(decoded.linkedRepairOrderId, "ro-5");
    EXPECT_TRUE(decoded.serviceChargeWaived);
    // This order names no vehicle, so nothing follows the dash.
    EXPECT_EQ(decoded.notes, "OR R5 —");
}

// The ticket charges what is left after the deposit, or 0 when the cake is paid for. A paid order
// still gets its line, so that its pickup goes through the till.
TEST(CartCakeOrder, BalanceOrPaidPickupAsOneLine)
{
    // The balance is the total less the deposit, 400 - 150 = 250, and never falls below 0: a
    // deposit of 500 gives 0, not -100. With 399.996 paid, the 0.004 left is under a centime, so
    // the order counts as settled and takes the pickup label.
    const struct {
        double total;
        double deposit;
        bool vatDisabled;
        double balance;
        const char* prefix;
        double rate;
    } cases[] = {
        { 400, 150, false, 250, "Solde commande ", 20 },
        { 400, 400, false, 0, "Retrait commande soldée ", 20 },
        { 400, 500, true, 0, "Retrait commande soldée ", 0 },
        { 400, 399.996, false, 0, "Retrait commande soldée ", 20 },
    };
    for (const auto& c : cases) {
        TradeFixture f(c.vatDisabled);
        CakeOrder order;
        order.id = QStringLiteral("cake-3");
        order.order_ref = QStringLiteral("GAT-2026-003");
        order.customer_name = QStringLiteral(" Nadia ");
        order.cake_description = QStringLiteral(" Fraisier ");
        order.servings = 12;
        order.inscription_text = QStringLiteral(" Joyeux anniversaire ");
        order.total_ttc = c.total;
        order.deposit_paid_ttc = c.deposit;
        f.cart.loadCakeOrderBalanceIntoCart(order);

        const OrderTab& tab = f.cart.activeTab();
        EXPECT_EQ(tab.title, "Gâteau GAT-2026-003");
        EXPECT_EQ(tab.linkedCakeOrderId, "cake-3");
        // The ticket is linked to the cake order alone, as the two kinds of order have separate
        // links.
        EXPECT_FALSE(tab.linkedRepairOrderId);
        EXPECT_EQ(tab.notes, "Commande gâteau GAT-2026-003 — Nadia");
        EXPECT_EQ(tab.serviceType, "takeaway");
        EXPECT_TRUE(tab.serviceChargeWaived);
        ASSERT_EQ(tab.items.size(), 1);
        const CartItem& line = tab.items.first();
        EXPECT_EQ(line.product.id, -9200);
        EXPECT_EQ(line.product.ref, "GAT-GAT-2026-003");
        EXPECT_EQ(line.product.category, "Pâtisserie Sur-Mesure");
        // The expected amounts go through the same formatter as the label, so the test does not
        // depend on how currency is written.
        EXPECT_EQ(line.product.label, QString::fromUtf8(c.prefix) + "GAT-2026-003 — Fraisier (Total " + AppTheme::formatCurrency(c.total)
                + ", Acompte " + AppTheme::formatCurrency(c.deposit) + ")");
        EXPECT_DOUBLE_EQ(line.unitPriceTtc, c.balance);
        EXPECT_EQ(line.vatRateOverride, c.rate);
        // The parts are joined by a middle dot, and customer and inscription are trimmed first.
        EXPECT_EQ(line.note, "Client : Nadia · 12 parts · Inscription : « Joyeux anniversaire »");
        EXPECT_EQ(tab.selectedItemIndex, 0);
        EXPECT_TRUE(isFreshLineId(line));
    }

    TradeFixture f;
    CakeOrder bare;
    // The padded id is trimmed for the title, where it stands in for the missing reference.
    bare.id = QStringLiteral(" cake-9 ");
    bare.servings = 0;
    bare.total_ttc = 200;
    f.cart.loadCakeOrderBalanceIntoCart(bare);
    EXPECT_EQ(f.cart.activeTab().title, "Gâteau cake-9");
    // No customer, no servings and no inscription, so there is nothing to put in a note. The label
    // still gets a default description.
    EXPECT_FALSE(f.line(0).note);
    EXPECT_TRUE(f.line(0).product.label.contains(QStringLiteral("— Gâteau sur-mesure (Total ")));
    // The second load must find the first ticket through its link, padded id included, and rebuild
    // it instead of opening another.
    f.cart.loadCakeOrderBalanceIntoCart(bare);
    EXPECT_EQ(f.cart.tabs().size(), 1);
    EXPECT_EQ(f.cart.activeTab().items.size(), 1);
}

// The customer paid part of the balance through a split bill; the baker hands the order to the
// till again (or the garage its repair order): what was paid stays paid on the rebuilt ticket.
TEST(CartLinkedOrder, ReloadingATicketPartlyPaidKeepsWhatWasPaid)
{
    // Both kinds of order are set up to leave 250 to pay, the cake as 400 - 150 and the repair as
    // its estimate, so the same checks serve for both.
    for (const bool cake : { true, false }) {
        SCOPED_TRACE(cake ? "cake" : "repair");
        // Hospitality mode is needed for the shared row that is read back at the end.
        TradeFixture f(false, true);
        CheckoutStation station;
        f.cart.setCheckoutServices(station.services());
        CakeOrder order;
        order.id = QStringLiteral("cake-7");
        order.order_ref = QStringLiteral("GAT-2026-007");
        order.customer_name = QStringLiteral("Nadia");
        order.total_ttc = 400;
        order.deposit_paid_ttc = 150;
        RepairOrder repair;
        repair.id = QStringLiteral("ro-7");
        repair.order_ref = QStringLiteral("R7");
        repair.estimated_total_ttc = 250;
        const auto load = [&] {
            if (cake)
                f.cart.loadCakeOrderBalanceIntoCart(order);
            else
                f.cart.loadRepairOrderIntoCart(repair);
        };
        load();
        ASSERT_DOUBLE_EQ(f.cart.amountDueTtc(), 250);

        PartialSplitRequest part;
        // The whole part is paid in cash: share, payment and cash amount are all 100.
        part.label = QStringLiteral("Part 1");
        part.partAmount = 100;
        part.amountPaid = 100;
        part.cashAmount = 100;
        f.cart.completePartialSplitCheckout(part);
        ASSERT_DOUBLE_EQ(f.cart.activeTab().paidPartialAmount, 100);

        // The rebuild replaces the lines but must carry the paid amount over. Without it the
        // ticket would ask for the full 250 again, instead of 150.
        load();
        EXPECT_EQ(f.cart.tabs().size(), 1);
        EXPECT_EQ(f.cart.activeTab().items.size(), 1);
        EXPECT_DOUBLE_EQ(f.cart.activeTab().paidPartialAmount, 100);
        EXPECT_DOUBLE_EQ(f.cart.amountDueTtc(), 150);
        // Adds up the stored sales to show that the reload neither books the first payment twice
        // nor removes it.
        double stored = 0;
        for (const SaleOrder& sale : f.d.db->sales().getRecentSales(10))
            stored += sale.totalTtc;
        EXPECT_DOUBLE_EQ(stored, 100);
        const QList<QVariantMap> rows = f.d.db->hospitality().getOpenOrderTabs();
        ASSERT_EQ(rows.size(), 1);
        // The stored row must agree with the cart, or the 100 would be lost for whoever reopens
        // the ticket from it.
        EXPECT_DOUBLE_EQ(rows.first().value("paid_partial_amount").toDouble(), 100);
    }
}

// Two friends share the cake's balance through a split bill: the part that settles the ticket
// marks the order picked up with its sale, as a single payment does, so that the order is not
// left waiting to be charged again (the same for a repair order and its invoice).
TEST(CartLinkedOrder, ABalancePaidThroughASplitBillSettlesTheOrder)
{
    TradeFixture f(false, true);
    CheckoutStation station;
    f.cart.setCheckoutServices(station.services());
    CakeOrder order;
    order.customer_name = QStringLiteral("Nadia");
    order.cake_description = QStringLiteral("Fraisier");
    order.pickup_date_time = QDateTime::currentDateTime();
    order.total_ttc = 400;
    order.deposit_paid_ttc = 150;
    order.deposit_payment_method = QStringLiteral("cash");
    // The stored copy is used from here on, as the link and the status update need the id it has
    // in the production store.
    const CakeOrder cake = f.d.db->production().createCakeOrder(order);
    RepairOrder repair;
    repair.customer_name = QStringLiteral("Karim");
    repair.vehicle_plate = QStringLiteral("12345-A-6");
    repair.estimated_total_ttc = 250;
    const RepairOrder workshop = f.d.db->production().createRepairOrder(repair);

    // Pays one share in cash and returns its sale, whose id is later compared with the one on the
    // order.
    const auto share = [&](double amount) {
        PartialSplitRequest part;
        part.label = QStringLiteral("Part");
        part.partAmount = amount;
        part.amountPaid = amount;
        part.cashAmount = amount;
        return f.cart.completePartialSplitCheckout(part);
    };
    f.cart.loadCakeOrderBalanceIntoCart(cake);
    // 125 of the 250 due. The order must stay booked, because the ticket still has a balance.
    share(125);
    EXPECT_EQ(f.d.db->production().getCakeOrders().first().status, "booked") << "half the balance is still due";
    // The second 125 brings the balance to 0. This sale, and not the first, is the one linked to
    // the order.
    const SaleOrder last = share(125);
    const CakeOrder settled = f.d.db->production().getCakeOrders().first();
    EXPECT_EQ(settled.status, "picked_up");
    EXPECT_EQ(settled.linked_sale_id, last.id);

    f.cart.loadRepairOrderIntoCart(workshop);
    // A single share for the whole 250 settles the repair order too, so the number of shares makes
    // no difference.
    const SaleOrder invoice = share(250);
    const RepairOrder invoiced = f.d.db->production().getRepairOrders().first();
    EXPECT_EQ(invoiced.status, "invoiced");
    EXPECT_EQ(invoiced.linked_sale_id, invoice.id);
}

// A parked ticket keeps its lines but not its order: resumed and paid, the order would stay
// waiting at the bakery or the workshop, to be handed to the till and charged a second time.
TEST(CartLinkedOrder, ATicketOfAnOrderIsNotParked)
{
    TradeFixture f;
    CakeOrder cake;
    cake.id = QStringLiteral("cake-8");
    cake.order_ref = QStringLiteral("GAT-2026-008");
    cake.total_ttc = 300;
    RepairOrder repair;
    repair.id = QStringLiteral("ro-8");
    repair.order_ref = QStringLiteral("R8");
    repair.estimated_total_ttc = 200;
    // Both rounds use the same cart: the cake's ticket stays open, so the repair order opens a
    // second tab.
    for (const bool isCake : { true, false }) {
        SCOPED_TRACE(isCake ? "cake" : "repair");
        if (isCake)
            f.cart.loadCakeOrderBalanceIntoCart(cake);
        else
            f.cart.loadRepairOrderIntoCart(repair);
        // Counted after the load, so that only a tab closed or opened by the parking attempt would
        // change it.
        const int tabs = int(f.cart.tabs().size());
        ASSERT_TRUE(f.cart.parkingRefusal().has_value());
        EXPECT_TRUE(f.cart.parkingRefusal()->startsWith(QStringLiteral("Ticket lié à une commande")));
        // Parking throws even when the caller has not asked parkingRefusal first, and it does so
        // before storing or closing anything.
        EXPECT_THROW(f.cart.parkCurrentOrder(QStringLiteral("Plus tard")), std::runtime_error);
        EXPECT_TRUE(f.d.db->sales().getParkedOrders().isEmpty());
        EXPECT_EQ(f.cart.tabs().size(), tabs);
        EXPECT_EQ(f.cart.activeTab().items.size(), 1);
    }
    // A fresh tab has no link, which shows that the refusal belongs to the ticket and not to the
    // whole cart.
    f.cart.addNewTab();
    f.cart.addSpecialOrderPartItem(QStringLiteral("Turbo"), QStringLiteral("C-1"), 0, 100);
    EXPECT_FALSE(f.cart.parkingRefusal().has_value()) << "an ordinary ticket still parks";
}

// The workshop changes an order already waiting on a ticket: the ticket bills the order as
// saved, keeps what the cashier added to it by hand, and the cashier stays on the ticket in front
// of them.
TEST(CartRepairOrder, AnOrderEditedWhileOnATicketRebuildsThatTicketOnly)
{
    TradeFixture f;
    Product pads = part(0, QStringLiteral("Plaquettes AV"), 400);
    pads.id = f.d.db->catalog().createProduct(pads);
    Product wiper = part(0, QStringLiteral("Essuie-glace"), 60);
    // Both parts are built with id 0 and would share the ref P0, so the wiper gets one of its own.
    wiper.ref = QStringLiteral("ESS-1");
    wiper.id = f.d.db->catalog().createProduct(wiper);
    RepairOrder order;
    order.id = QStringLiteral("ro-9");
    order.order_ref = QStringLiteral("OR-2027-000009");
    order.customer_name = QStringLiteral("Karim");
    order.vehicle_plate = QStringLiteral("12345-A-6");
    order.lines = { repairLine(QStringLiteral("part"), std::nullopt, QStringLiteral("Filtre"), 1, 80),
        repairLine(QStringLiteral("part"), pads.id, QStringLiteral("Plaquettes"), 1, 380) };
    f.cart.loadRepairOrderIntoCart(order);
    // The customer takes a wiper at the counter, on the order's ticket.
    f.cart.addProduct(wiper, 1);
    ASSERT_EQ(f.cart.activeTab().items.size(), 3);
    // Puts another ticket in front, so the refresh has to work on a tab that is not the active
    // one.
    f.cart.addNewTab();
    const int other = f.cart.activeTabIndex();

    // The workshop drops the pads and adds the labour.
    const RepairOrder before = order;
    order.lines.removeLast();
    order.lines << repairLine(QStringLiteral("labor"), std::nullopt, QStringLiteral("Vidange"), 1.5, 200);
    EXPECT_TRUE(f.cart.refreshLinkedRepairOrder(order, before));
    // Unlike a load, a refresh does not switch tabs.
    EXPECT_EQ(f.cart.activeTabIndex(), other);
    ASSERT_EQ(f.cart.tabs().size(), 2);
    const OrderTab& ticket = f.cart.tabs().at(0);
    EXPECT_EQ(ticket.linkedRepairOrderId, "ro-9");
    ASSERT_EQ(ticket.items.size(), 3);
    // The order's two lines come first, filter and labour, and the wiper follows them. The pads,
    // dropped from the order, are gone from the ticket.
    EXPECT_EQ(ticket.items.at(2).product.id, wiper.id);
    // 80 for the filter, 300 for an hour and a half of labour and 60 for the wiper: 440 in all.
    EXPECT_DOUBLE_EQ(ticket.itemsTotalTtc(), 80 + 200 * 1.5 + 60);

    // An order on no ticket opens none.
    RepairOrder elsewhere = order;
    elsewhere.id = QStringLiteral("ro-10");
    // False tells the caller that no ticket carries this order, and neither the tabs nor the
    // active one change.
    EXPECT_FALSE(f.cart.refreshLinkedRepairOrder(elsewhere, elsewhere));
    EXPECT_EQ(f.cart.tabs().size(), 2);
    EXPECT_EQ(f.cart.activeTabIndex(), other);
}
