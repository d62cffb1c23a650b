/*
 * Drives a real ProductGrid through typed searches, card taps and the on-screen keyboard, then
 * reads the outcome from the shared cart, the floating notice and what the hooks recorded.
 * Settings, products and combos are put in place before show(), which builds the grid; hooks and
 * the keyboard come after it, since they are set on the grid itself. Hooks stand in for the
 * dialogs, so a tap runs to its end without waiting for a person. Where the grid reacts through
 * the event loop, events are processed or a signal is awaited before the check.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include "product_grid_test_support.h"
#include "../hospitality_test_records.h"
#include "core/platform/preference_store.h"
#include "providers/keyboard_provider.h"
#include "views/widgets/product_grid.h"
#include "views/widgets/product_grid_chip_bar.h"
#include "views/widgets/product_grid_model.h"
#include "views/widgets/product_grid_notice.h"
#include "core/database/catalog_store.h"
#include "core/database/hospitality_store.h"

namespace {

// The grid with size and colour variants, the on-screen keyboard, and in the restaurant mode.
class ProductGridMenuTest : public OrderViewFixture {
protected:
    // Null until show() runs. The window owns the grid as its parent, so a test that deletes it
    // early clears this pointer.
    ProductGrid* grid = nullptr;

    // Call it once per window: a QWidget takes a single layout, and this installs it. The grid
    // only has usable cell rectangles once the window is exposed and the pending events are
    // handled.
    void show()
    {
        grid = new ProductGrid(window.get());
        auto* layout = new QVBoxLayout(window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(grid);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        QApplication::processEvents();
    }

    void submit(const QString& text)
    {
        {
            // With the field's signals blocked, setText() announces no change, so the submit below
            // is the only thing that acts on the text. The inner scope ends first, so signals work
            // again while the submit runs.
            const QSignalBlocker quiet(grid->searchField());
            grid->searchField()->setText(text);
        }
        grid->handleSearchSubmit();
    }

    // The cell is looked up in the grid's product model but its rectangle comes from `view`, so
    // `view` has to be one showing that model. The product must occupy exactly one cell.
    // visualRect() is in viewport coordinates, which is why the click goes to the viewport.
    void tap(QTableView* view, qint64 productId)
    {
        const QList<QModelIndex> cells = grid->productModel()->indexesOfProduct(productId);
        ASSERT_EQ(cells.size(), 1);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(cells.first()).center());
    }

    // Leaves the id unset; tests take it from the list the store returns after saving. The colour
    // is fixed, so size and barcode tell variants apart.
    static ProductVariant variant(const QString& size, const QString& barcode, double stock)
    {
        ProductVariant v;
        v.size_label = size;
        v.color_label = QStringLiteral("Rouge");
        v.barcode = barcode;
        v.stock_reel = stock;
        return v;
    }
};

TEST_F(ProductGridMenuTest, VariantsAreAddedByTheirBarcodeOrThroughThePicker)
{
    change([](SettingsUpdate& u) { u.catalogDisplayMode = QStringLiteral("direct"); });
    Product shirt = article(10, QStringLiteral("T-shirt coton"), 0, 90, QStringLiteral("Textile"));
    shirt.hasVariants = true;
    Product flagged = article(11, QStringLiteral("Polo sans variante"), 8, 120, QStringLiteral("Textile"));
    flagged.hasVariants = true;
    // Product 10 is stored before its variants, and both before the catalogue loads, so that the
    // grid starts with them. Product 11 carries the flag but gets no variant rows.
    db().catalog().upsertProducts({shirt, flagged});
    const QList<ProductVariant> saved = db().catalog().saveProductVariantsBatch(10, {variant(QStringLiteral("S"), QStringLiteral("7770000000011"), 5),
                                                                           variant(QStringLiteral("M"), QStringLiteral("7770000000028"), 4)});
    ASSERT_EQ(saved.size(), 2);
    ASSERT_TRUE(settle(catalog().loadCatalog()));
    show();

    // The barcode belongs to a single variant, so it goes straight to the ticket with no picker
    // hook set yet.
    submit(QStringLiteral("7770000000011"));
    ASSERT_EQ(cart().items().size(), 1);
    EXPECT_EQ(cart().items().at(0).variantId, saved.at(0).id);
    EXPECT_TRUE(grid->searchField()->text().isEmpty());

    int offered = 0;
    OrderViewHooks hooks;
    hooks.pickVariant = [&offered, &saved](QWidget*, const Product& product, const QList<ProductVariant>& variants) {
        offered = int(variants.size());
        // This also covers the last tap: a picker opened for product 11 would fail here.
        EXPECT_EQ(product.id, 10);
        // Picks M because S is already on the ticket, so the second line can be told from the
        // scanned one by its variant id.
        return std::optional<ProductVariant>(saved.at(1));
    };
    grid->setHooks(hooks);
    tap(grid->productView(), 10);
    EXPECT_EQ(offered, 2);
    ASSERT_EQ(cart().items().size(), 2);
    EXPECT_EQ(cart().items().at(1).variantId, saved.at(1).id);
    // Flagged with variants but without an active one: added as itself.
    tap(grid->productView(), 11);
    ASSERT_EQ(cart().items().size(), 3);
    EXPECT_EQ(cart().items().at(2).product.id, 11);
}

TEST_F(ProductGridMenuTest, TheOnScreenKeyboardSubmitsIntoTheCatalogueSearch)
{
    stock({article(1, QStringLiteral("Coca-Cola 33cl"), 24, 8, QStringLiteral("Boissons"), QStringLiteral("6111000000017"))});
    // Declared in the test so that it outlives the grid, which is destroyed by the window reset
    // further down and must still reach the keyboard to unregister.
    VirtualKeyboardProvider keyboard(PreferenceStore::instance());
    show();
    grid->setKeyboard(&keyboard);
    EXPECT_EQ(keyboard.primarySearchController(), grid->searchField());
    keyboard.insert(QStringLiteral("6111000000017"));
    EXPECT_EQ(grid->searchField()->text(), QStringLiteral("6111000000017"));
    // wait() counts only signals that arrive after it starts, so the routing has to finish on a
    // later turn of the event loop, not inside submit().
    QSignalSpy routed(grid, &ProductGrid::submitRouted);
    keyboard.submit();
    ASSERT_TRUE(routed.wait(5000));
    ASSERT_EQ(cart().items().size(), 1);
    EXPECT_TRUE(grid->searchField()->text().isEmpty());
    QTest::mouseClick(grid->findChild<QToolButton*>(QStringLiteral("productGridKeyboardButton")), Qt::LeftButton);
    EXPECT_TRUE(keyboard.isVisible());
    window.reset(); // the grid leaves the keyboard's primary search when it goes
    EXPECT_EQ(keyboard.primarySearchController(), nullptr);
}

TEST_F(ProductGridMenuTest, TheRestaurantMenuOffersDishesCombosAndTheOptionsSheet)
{
    change([](SettingsUpdate& u) { u.posOperatingMode = PosOperatingMode::fastFood; });
    ASSERT_TRUE(settings->isHospitalityMode());
    Product steak = article(20, QStringLiteral("Entrecôte grillée"), 30, 140, QStringLiteral("Grillades"));
    Product soda = article(21, QStringLiteral("Soda citron"), 3, 15, QStringLiteral("Boissons"));
    Product pizza = article(22, QStringLiteral("Pizza margherita"), 0, 65, QStringLiteral("Pizzas"));
    pizza.is86 = true;
    stock({steak, soda, pizza});
    db().hospitality().saveModifierGroup(requiredDonenessGroup());
    ComboMenu combo;
    combo.id = QStringLiteral("combo-1");
    combo.name = QStringLiteral("Menu Grill");
    combo.priceTtc = 95;
    // Only the number of slots matters here: three empty ones give "3 choix" in the chip's
    // subtitle, beside the price of 95 shown as "95,00 DH".
    combo.comboSlots = {ComboSlot(), ComboSlot(), ComboSlot()};
    db().hospitality().saveComboMenu(combo);
    show();
    EXPECT_EQ(grid->bodyPage(), QStringLiteral("menu"));

    auto* combos = grid->findChild<ProductGridChipBar*>(QStringLiteral("productGridCombosBar"));
    ASSERT_TRUE(combos && combos->isVisible());
    ASSERT_EQ(combos->chips().size(), 1);
    EXPECT_EQ(combos->chips().at(0).subtitle, QStringLiteral("95,00 DH · 3 choix"));
    auto* rail = grid->findChild<ProductGridChipBar*>(QStringLiteral("productGridMenuRail"));
    ASSERT_TRUE(rail && rail->isVisible());
    EXPECT_EQ(rail->chips().at(1).label, QStringLiteral("Tout"));

    QList<qint64> sheets;
    QList<qint64> checked;
    OrderViewHooks hooks;
    hooks.showModifierSheet = [&sheets](QWidget*, const Product& product) {
        sheets << product.id;
        return true;
    };
    // Accepts every quantity and keeps the ids, so the list shows which dishes went through the
    // stock check.
    hooks.checkStock = [&checked](QWidget*, const Product& product, double, std::optional<int>) {
        checked << product.id;
        return true;
    };
    hooks.composeCombo = [](QWidget*, const QList<Product>& offered, const ComboMenu&) {
        OrderViewHooks::ComboChoice choice;
        // Needs at least one offered product. One product at quantity 2 is enough to tell pieces
        // from ticket lines in the last check.
        choice.products = {offered.first()};
        choice.quantity = 2;
        return std::optional<OrderViewHooks::ComboChoice>(choice);
    };
    grid->setHooks(hooks);
    QTableView* dishes = grid->findChild<QTableView*>(QStringLiteral("productGridDishCards"));
    ASSERT_TRUE(dishes);
    savePicture(window.get(), QStringLiteral("product_grid_restaurant_menu.png"));

    // A dish with a required option goes to the options sheet, without the stock check.
    tap(dishes, 20);
    EXPECT_EQ(sheets, QList<qint64>{20});
    EXPECT_TRUE(checked.isEmpty());
    // One without options is checked, then added.
    tap(dishes, 21);
    EXPECT_EQ(checked, QList<qint64>{21});
    // The soda alone: the steak's sheet returned true, and the grid then added nothing itself.
    ASSERT_EQ(cart().items().size(), 1);
    // A sold-out dish is refused with the 86 notice.
    tap(dishes, 22);
    EXPECT_EQ(cart().items().size(), 1);
    EXPECT_EQ(FloatingNotice::current(grid)->text(), QStringLiteral("Article épuisé (86 Cuisine) — Pizza margherita"));
    // A combo of quantity 2 reports (2×).
    QTest::mouseClick(combos->viewport(), Qt::LeftButton, {}, combos->chipRect(QStringLiteral("combo-1")).center());
    EXPECT_EQ(FloatingNotice::current(grid)->text(), QStringLiteral("Formule \"Menu Grill\" (2×) ajoutée"));
    // The soda's line plus one for the combo: quantity 2 does not make two lines.
    EXPECT_EQ(cart().items().size(), 2);
}

} // namespace

namespace {

TEST_F(ProductGridMenuTest, NarrowBandsPutTheButtonsUnderTheField)
{
    change([](SettingsUpdate& u) { u.posOperatingMode = PosOperatingMode::autoParts; });
    show();
    QWidget* header = grid->findChild<QWidget*>(QStringLiteral("productGridSearchHeader"));
    ASSERT_TRUE(header);
    // Four buttons (search field, vehicle, display mode, synchronisation) for an administrator.
    for (const auto& [width, wrapped] : {std::pair{380, true}, {520, false}, {900, false}}) {
        window->resize(width, 700);
        QApplication::processEvents();
        EXPECT_EQ(header->property("buttonsWrapped").toBool(), wrapped) << width;
    }
}

TEST_F(ProductGridMenuTest, TheSearchFocusGoesToTheGridStillShown)
{
    stock({article(1, QStringLiteral("Coca-Cola 33cl"), 24, 8, QStringLiteral("Boissons"))});
    show();
    auto* other = new ProductGrid(window.get());
    window->layout()->addWidget(other);
    other->show();
    QApplication::processEvents();
    // The later grid took the request; closing it leaves none, closing the first changes nothing.
    ProductGrid::requestSearchFocus();
    EXPECT_TRUE(other->searchField()->hasFocus() || QApplication::focusWidget() == other->searchField());
    // Removing the earlier grid must leave the later one as the target of focus requests.
    delete grid;
    grid = nullptr;
    ProductGrid::requestSearchFocus();
    EXPECT_EQ(QApplication::focusWidget(), other->searchField());
    delete other;
    ProductGrid::requestSearchFocus(); // no grid: nothing happens
}

} // namespace

namespace {

TEST_F(ProductGridMenuTest, TheVehicleBannerFollowsTheTicketAndAddsADepositEachPress)
{
    change([](SettingsUpdate& u) { u.posOperatingMode = PosOperatingMode::autoParts; });
    show();
    QWidget* banner = grid->findChild<QWidget*>(QStringLiteral("productGridVehicleBanner"));
    ASSERT_TRUE(banner);
    EXPECT_FALSE(banner->isVisible());
    VehicleInfo vehicle;
    vehicle.vin = QStringLiteral("UU1KSDAF512345678");
    // The grid is not told directly: the banner appears because the ticket's vehicle changed.
    cart().setSelectedVehicle(vehicle);
    QApplication::processEvents();
    ASSERT_TRUE(banner->isVisible());
    EXPECT_TRUE(grid->findChild<QLabel*>(QStringLiteral("productGridVehicleInfo"))->text().contains(QStringLiteral("VIN: UU1KSDAF512345678")));
    auto* deposit = grid->findChild<QPushButton*>(QStringLiteral("productGridVehicleDeposit"));
    QTest::mouseClick(deposit, Qt::LeftButton);
    QTest::mouseClick(deposit, Qt::LeftButton);
    // Each press makes its own line; the deposits are not merged into one of quantity 2.
    EXPECT_EQ(cart().items().size(), 2);
    EXPECT_EQ(FloatingNotice::current(grid)->text(), QStringLiteral("Consigne +150,00 DH ajoutée au ticket."));
    savePicture(window.get(), QStringLiteral("product_grid_vehicle_banner.png"));
    QTest::mouseClick(grid->findChild<QToolButton*>(QStringLiteral("productGridVehicleDetach")), Qt::LeftButton);
    EXPECT_FALSE(cart().selectedVehicle().has_value());
    // No events are processed after the click, so the banner has to hide while the click is being
    // handled.
    EXPECT_FALSE(banner->isVisible());
}

} // namespace
