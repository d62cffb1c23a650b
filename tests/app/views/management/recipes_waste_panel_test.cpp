/*
 * Drives the recipe and waste screens against a real test database and checks both what the
 * widgets show and what ends up stored. The fixture empties the product table, then each test
 * seeds its own articles, opens the panel or builds a dialog directly, acts on named widgets, and
 * reads back through the production and catalogue stores. Recipes and waste records share those
 * articles, so costs, margins and stock figures follow from the same few seeded prices. Seeding
 * has to come before a dialog or the panel is opened, because the dialogs receive the product list
 * as an argument. The last test takes pictures at several sizes and in right-to-left layout, and
 * measures where some texts are drawn.
 */
#include "test_support.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTabWidget>

#include "management_tab_fixture.h"
#include "reading_order.h"
#include "config/app_theme.h"
#include "core/database/catalog_store.h"
#include "core/database/production_store.h"
#include "views/management/customers_tab_delete_dialog.h"
#include "views/management/recipe_editor_dialog.h"
#include "views/management/recipe_editor_row.h"
#include "views/management/recipes_waste_panel.h"
#include "views/management/recipes_waste_recipe_model.h"
#include "views/management/recipes_waste_recipes_tab.h"
#include "views/management/recipes_waste_waste_tab.h"
#include "views/management/waste_declare_dialog.h"
#include "views/management/waste_log_model.h"

namespace {

// Fixture for the whole panel: `tab` is the panel under test, while `db()`, `window` and `context`
// come from the base fixture. Tests that need only a dialog never call open() and leave the panel
// unbuilt.
class RecipesWastePanelTest : public ManagementTabTest<BomRecipeAndWastePanel> {
protected:
    // The base set-up has to run first, since it provides the database. The products are then
    // removed so that ids, row counts and the first entry of each dropdown depend only on what the
    // test seeds.
    void SetUp() override
    {
        ManagementTabTest::SetUp();
        db().writer()->execute(QStringLiteral("DELETE FROM products"), {});
    }

    // Stores one article and also returns it. The price with tax is derived at 20 %, so 60 before
    // tax is stored as 72. The reference is built from the id, which is why article 1 reads
    // "REF-1" in the dropdowns.
    Product article(qint64 id, const QString& label, double priceHt, double cost, double stock,
        const QString& category = QStringLiteral("Matières"))
    {
        const Product p = Product::fromMap({{"id", id}, {"ref", QStringLiteral("REF-%1").arg(id)}, {"label", label}, {"price_ht", priceHt},
            {"price_ttc", priceHt * 1.2}, {"vat_rate", 20.0}, {"cost_price_ht", cost}, {"stock_reel", stock},
            {"category", category}});
        db().catalog().upsertProducts({p});
        return p;
    }

    // The common seed: one dish sold at 60 with no purchase cost, and two raw materials with no
    // selling price that cost 40 and 30. The expected costs and margins in the tests are computed
    // from these figures, so changing one here breaks them.
    void kitchen()
    {
        article(1, QStringLiteral("Tajine poulet"), 60, 0, 0, QStringLiteral("Cuisine"));
        article(2, QStringLiteral("Poulet"), 0, 40, 10);
        article(3, QStringLiteral("Olives"), 0, 30, 5);
    }

    // Reads the stock from the database on each call, not from the panel's loaded data. The result
    // is dereferenced unchecked, so the id must exist in the catalogue.
    double stockOf(qint64 id) { return db().catalog().getProductById(id)->stockReel; }

    // Queries the catalogue at the moment of the call, so a dialog gets the articles seeded up to
    // then. Articles added or deleted later need a new call.
    QList<Product> products() { return db().catalog().getProducts(); }

    // Notices are looked up on a given widget: a refusal appears on the dialog that stays open,
    // while a success is read through notice() once the dialog has closed.
    static QString noticeOn(QWidget* w) { return CartViews::currentNoticeText(w); }

    // The tab's title as the bar shows it ("&&" draws one "&").
    QString shownTab(int index) { return tab->tabs()->tabText(index).replace(QStringLiteral("&&"), QStringLiteral("&")); }
};

// Follows one recipe through the editor: defaults, two refusals, a successful save, a reopening
// that edits it, and a cancelled dialog. The steps build on each other, as the reopened editors
// find the recipe saved earlier.
TEST_F(RecipesWastePanelTest, NewSheetDefaultsValidationAndSaveReadBack)
{
    kitchen();
    BomRecipeEditorDialog dialog(db(), std::nullopt, std::nullopt, products(), window.get());
    // The dialog is shown without running its own modal loop, so the test keeps control and calls
    // saveRecipe() itself. isVisible() then tells whether the save closed it or left it open for
    // correction.
    dialog.show();
    EXPECT_FALSE(dialog.hasLoadedRecipe());
    EXPECT_EQ(labelText(&dialog, "posDialogShellTitle"), QStringLiteral("Créer une Fiche Technique (BOM)"));
    auto* finished = named<QComboBox>(&dialog, "bom_finished_product_dropdown");
    ASSERT_TRUE(finished);
    EXPECT_EQ(finished->currentData().toLongLong(), 1) << "the first offered product";
    EXPECT_EQ(finished->currentText(), QStringLiteral("Tajine poulet (REF-1)"));
    auto* yield = named<QLineEdit>(&dialog, "bom_yield_qty_field");
    EXPECT_EQ(yield->text(), QStringLiteral("1"));
    EXPECT_EQ(named<QComboBox>(&dialog, "bom_yield_unit_dropdown")->currentText(), QStringLiteral("portion"));
    ASSERT_EQ(dialog.rows().size(), 1);
    RecipeEditorRow* first = dialog.rows().first();
    EXPECT_EQ(first->productBox()->currentData().toLongLong(), 3) << "not the finished product";
    // Selecting through findData() goes by product id, so the test does not depend on the order in
    // which the dropdown lists the articles.
    first->productBox()->setCurrentIndex(first->productBox()->findData(2));
    EXPECT_EQ(first->qtyField()->text(), QStringLiteral("100"));
    EXPECT_EQ(first->unitBox()->currentText(), QStringLiteral("g"));
    // A lone row cannot be removed, so the editor keeps at least one. The button becomes usable
    // once a second row has been added below.
    EXPECT_FALSE(first->removeButton()->isEnabled());
    // 100 g is 0.1 kg, and 0.1 × 40.00 a kilo gives 4.00.
    EXPECT_EQ(first->lineCostText(), QStringLiteral("Coût ligne HT : 4,00 DH"));

    // Yield refused, then no line with a positive quantity: nothing is written.
    yield->setText(QStringLiteral("0"));
    // The ingredient row still holds 100 g here, so the yield is the sole reason for this refusal.
    dialog.saveRecipe();
    EXPECT_EQ(noticeOn(&dialog), QStringLiteral("Le rendement doit être supérieur à 0."));
    // A decimal comma is accepted as typed input. With the yield now valid, the next save gets
    // past that check and fails on the zero quantity instead.
    yield->setText(QStringLiteral("2,5"));
    first->qtyField()->setText(QStringLiteral("0"));
    dialog.saveRecipe();
    EXPECT_EQ(noticeOn(&dialog), QStringLiteral("Ajoutez au moins un ingrédient avec une quantité positive."));
    EXPECT_TRUE(dialog.isVisible());
    // Checked after both refusals: neither may leave a recipe behind, not even one without
    // ingredients.
    EXPECT_TRUE(db().production().getAllRecipes().isEmpty());

    // 500 g of chicken at 40.00 a kilo and 100 g of olives forced at 25.50: 22.55 a batch,
    // 9.02 for each of the 2.5 units, against 60.00 HT.
    first->qtyField()->setText(QStringLiteral("500"));
    dialog.addIngredientRow();
    ASSERT_EQ(dialog.rows().size(), 2);
    EXPECT_TRUE(first->removeButton()->isEnabled());
    RecipeEditorRow* second = dialog.rows().at(1);
    // Row field names carry a zero-based index, so the second row's quantity field ends in 1.
    EXPECT_EQ(second->qtyField()->objectName(), QStringLiteral("bom_ing_qty_1"));
    second->productBox()->setCurrentIndex(second->productBox()->findData(3));
    second->costField()->setText(QStringLiteral("25,5"));
    // The placeholder shows the catalogue cost that applies when the field is empty. It stays at
    // 30.00 although 25,5 has been typed as the forced cost.
    EXPECT_EQ(second->costField()->placeholderText(), QStringLiteral("30.00"));
    EXPECT_EQ(dialog.sellingPriceText(), QStringLiteral("60,00 DH"));
    EXPECT_EQ(dialog.costText(), QStringLiteral("9,02 DH"));
    // (60.00 − 9.02) / 60.00 is 84.97 %, shown as 85.0 with one decimal.
    EXPECT_EQ(dialog.marginText(), QStringLiteral("85.0 %"));
    // The spaces at both ends are deliberate: the stored note is expected without them.
    named<QPlainTextEdit>(&dialog, "bomRecipeNotes")->setPlainText(QStringLiteral(" Cuisson 40 min "));
    picture(&dialog, QStringLiteral("recipes_editor_wide"));
    dialog.saveRecipe();
    EXPECT_EQ(dialog.answer(), std::optional<bool>(true));
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(notice(), QStringLiteral("Fiche technique enregistrée avec succès !"));

    // From here on the figures come from the database, so they prove what was written and not
    // merely what the dialog still held in its fields.
    const std::optional<ProductRecipe> stored = db().production().getRecipeForProduct(1);
    ASSERT_TRUE(stored.has_value());
    EXPECT_TRUE(stored->id.startsWith(QStringLiteral("REC-")));
    EXPECT_DOUBLE_EQ(stored->yield_qty, 2.5);
    EXPECT_EQ(stored->yield_unit, QStringLiteral("portion"));
    EXPECT_EQ(stored->notes, std::optional<QString>(QStringLiteral("Cuisson 40 min")));
    ASSERT_EQ(stored->ingredients.size(), 2);
    EXPECT_DOUBLE_EQ(stored->ingredients.at(0).qty_required, 500);
    EXPECT_EQ(stored->ingredients.at(1).cost_override_ht, std::optional<double>(25.5));
    // The stored recipe recomputes the same 9.02 that the editor showed, so the dialog and the
    // model must agree on unit conversion, forced costs and division by the yield.
    EXPECT_EQ(AppTheme::formatCurrency(stored->theoreticalCostHt()), QStringLiteral("9,02 DH"));

    // Editing keeps the sheet's id; "Annuler" answers false.
    BomRecipeEditorDialog again(db(), std::nullopt, std::nullopt, products(), window.get());
    // No recipe is passed in, yet one is loaded: the editor looks up the recipe of its preselected
    // product, which is article 1 again.
    EXPECT_TRUE(again.hasLoadedRecipe());
    EXPECT_EQ(labelText(&again, "posDialogShellTitle"), QStringLiteral("Modifier la Fiche Technique (BOM)"));
    EXPECT_EQ(again.rows().size(), 2);
    // The forced cost typed as 25,5 comes back with a point and two decimals.
    EXPECT_EQ(again.rows().at(1)->costField()->text(), QStringLiteral("25.50"));
    again.rows().first()->qtyField()->setText(QStringLiteral("600"));
    again.saveRecipe();
    // The same id and a single stored recipe together show that saving an edited sheet replaces it
    // rather than adding a second one for the product.
    EXPECT_EQ(db().production().getRecipeForProduct(1)->id, stored->id);
    EXPECT_EQ(db().production().getAllRecipes().size(), 1);
    BomRecipeEditorDialog cancelled(db(), std::nullopt, std::nullopt, products(), window.get());
    cancelled.show();
    QTest::mouseClick(named<QPushButton>(&cancelled, "btn_cancel_bom_recipe"), Qt::LeftButton);
    EXPECT_EQ(cancelled.answer(), std::optional<bool>(false));
}

// A sheet typed with fine quantities (a pinch of saffron in kilograms) or a forced cost in
// thousandths comes back into the editor as it was typed: saving it again for another change
// neither rounds those figures nor drops the line that shows as 0.
TEST_F(RecipesWastePanelTest, ReopenedSheetKeepsItsExactFiguresWhenSavedAgain)
{
    kitchen();
    BomRecipeEditorDialog typed(db(), std::nullopt, std::nullopt, products(), window.get());
    typed.show();
    // Four decimals, so a field that reloaded the yield with two would turn 1.2345 into 1.23 on
    // the second save.
    named<QLineEdit>(&typed, "bom_yield_qty_field")->setText(QStringLiteral("1,2345"));
    RecipeEditorRow* saffron = typed.rows().first();
    saffron->productBox()->setCurrentIndex(saffron->productBox()->findData(3));
    saffron->unitBox()->setCurrentText(QStringLiteral("kg"));
    // 0.0004 kg is the critical value: shown with two or three decimals it reads as zero, and a
    // line without a positive quantity does not count as an ingredient.
    saffron->qtyField()->setText(QStringLiteral("0,0004"));
    typed.addIngredientRow();
    RecipeEditorRow* chicken = typed.rows().at(1);
    chicken->productBox()->setCurrentIndex(chicken->productBox()->findData(2));
    chicken->unitBox()->setCurrentText(QStringLiteral("kg"));
    chicken->qtyField()->setText(QStringLiteral("0,0015"));
    chicken->costField()->setText(QStringLiteral("0,125"));
    typed.saveRecipe();
    ASSERT_EQ(typed.answer(), std::optional<bool>(true));

    BomRecipeEditorDialog again(db(), std::nullopt, std::nullopt, products(), window.get());
    ASSERT_TRUE(again.hasLoadedRecipe());
    ASSERT_EQ(again.rows().size(), 2);
    // Three decimals survive here, whereas 25.5 is padded to "25.50" in the previous test: two
    // decimals are the minimum shown, not a limit that would turn 0.125 into 0.13.
    EXPECT_EQ(again.rows().at(1)->costField()->text(), QStringLiteral("0.125"));
    // Only the note changes before the second save, so a difference in the figures read back below
    // can come only from loading and saving them again.
    named<QPlainTextEdit>(&again, "bomRecipeNotes")->setPlainText(QStringLiteral("Safran en dernier"));
    again.saveRecipe();
    ASSERT_EQ(again.answer(), std::optional<bool>(true));

    const std::optional<ProductRecipe> stored = db().production().getRecipeForProduct(1);
    ASSERT_TRUE(stored.has_value());
    EXPECT_DOUBLE_EQ(stored->yield_qty, 1.2345);
    ASSERT_EQ(stored->ingredients.size(), 2);
    // The first line must still be the 0.0004 one: this checks that the line was kept, its exact
    // value and its place ahead of the chicken.
    EXPECT_DOUBLE_EQ(stored->ingredients.at(0).qty_required, 0.0004);
    EXPECT_DOUBLE_EQ(stored->ingredients.at(1).qty_required, 0.0015);
    EXPECT_EQ(stored->ingredients.at(1).cost_override_ht, std::optional<double>(0.125));
    EXPECT_EQ(stored->notes, std::optional<QString>(QStringLiteral("Safran en dernier")));
}

// Covers a recipe written straight to the store, the switch from a product without a sheet to one
// that has one, deletion, and an editor opened with an empty catalogue.
TEST_F(RecipesWastePanelTest, EditorStoredUnitsProductSwitchDeleteAndNoProduct)
{
    kitchen();
    ProductRecipe recipe;
    recipe.id = QStringLiteral("REC-old");
    // The recipe belongs to the chicken, not to the dish the editor preselects. The dialog
    // therefore opens on an empty sheet and has to load this one when the product changes.
    recipe.product_id = 2;
    recipe.yield_qty = 4;
    // This spelling is not the one the dropdown uses: the editor is expected to recognise it and
    // select "L".
    recipe.yield_unit = QStringLiteral("litre");
    RecipeIngredient l;
    l.id = QStringLiteral("RI-1");
    l.ingredient_product_id = 3;
    l.qty_required = 250;
    l.unit = QStringLiteral("mg");
    recipe.ingredients = {l};
    db().production().saveProductRecipe(recipe);

    BomRecipeEditorDialog dialog(db(), std::nullopt, std::nullopt, products(), window.get());
    EXPECT_FALSE(dialog.hasLoadedRecipe()) << "the tajine has no sheet";
    // A value typed for the first product, made easy to recognise so that it would show if the
    // switch kept the old rows.
    dialog.rows().first()->qtyField()->setText(QStringLiteral("999"));
    dialog.selectProduct(2);
    ASSERT_TRUE(dialog.hasLoadedRecipe());
    EXPECT_EQ(named<QComboBox>(&dialog, "bom_yield_unit_dropdown")->currentText(), QStringLiteral("L"));
    ASSERT_EQ(dialog.rows().size(), 1) << "what was typed for the tajine is gone";
    EXPECT_EQ(dialog.rows().first()->unitBox()->currentText(), QStringLiteral("g"));
    EXPECT_EQ(dialog.rows().first()->qtyField()->text(), QStringLiteral("250"));
    // The dialog has not been shown, so isVisible() would be false for all its children.
    // isVisibleTo() asks whether the button would appear once the dialog does.
    EXPECT_TRUE(named<QPushButton>(&dialog, "btn_delete_bom_recipe")->isVisibleTo(&dialog));
    dialog.deleteRecipe();
    // Deleting answers true, as saving does. False is what the cancel button gives.
    EXPECT_EQ(dialog.answer(), std::optional<bool>(true));
    EXPECT_FALSE(db().production().getRecipeForProduct(2).has_value());

    db().writer()->execute(QStringLiteral("DELETE FROM products"), {});
    // The list passed in is empty as well as the table, so the editor has nothing to preselect.
    BomRecipeEditorDialog empty(db(), std::nullopt, std::nullopt, {}, window.get());
    empty.show();
    // Even then the editor starts with one row, whose ingredient carries no product id. Code
    // reading the rows has to allow for that.
    EXPECT_TRUE(empty.rows().first()->ingredient().productId == std::nullopt);
    empty.saveRecipe();
    // The missing finished product is reported first, although the row names no ingredient either.
    EXPECT_EQ(noticeOn(&empty), QStringLiteral("Veuillez sélectionner un produit fini."));
    EXPECT_TRUE(db().production().getAllRecipes().isEmpty());
}

// Declares a loss through the real button and dialog, then checks each effect: the stock, the
// waste record, the stock movement, the notice, the panel's figures and finally the reloaded
// context data.
TEST_F(RecipesWastePanelTest, WasteDeclarationLowersStockAndWritesItsLog)
{
    login(QStringLiteral("admin"));
    kitchen();
    open();
    tab->setCurrentTab(1);
    RecipesWasteWasteTab* waste = tab->wasteTab();
    EXPECT_TRUE(waste->isEmptyShown());
    EXPECT_EQ(shownTab(1), QStringLiteral("Pertes & Casse (0)"));

    // Set when the dialog handler has run. Without the check on it after the click, a dialog that
    // never opened would skip the expectations inside the handler.
    bool seen = false;
    // The handler is registered before the click, because the click returns only once the dialog
    // has been answered and closed.
    whenModal<DeclareWasteDialog>(
        [this](DeclareWasteDialog* d) {
            auto* product = named<QComboBox>(d, "waste_product_dropdown");
            EXPECT_EQ(product->itemText(product->findData(2)), QStringLiteral("Poulet (Stock: 10)"));
            product->setCurrentIndex(product->findData(2));
            named<QLineEdit>(d, "waste_qty_field")->setText(QStringLiteral("0,5"));
            named<QComboBox>(d, "waste_unit_dropdown")->setCurrentText(QStringLiteral("kg"));
            // 0.5 kg at 40.00 a kilo is 20.00. The same amount typed as 500 g must give the same
            // estimate, which checks the unit conversion.
            EXPECT_EQ(d->estimateText(), QStringLiteral("20,00 DH"));
            named<QLineEdit>(d, "waste_qty_field")->setText(QStringLiteral("500"));
            named<QComboBox>(d, "waste_unit_dropdown")->setCurrentText(QStringLiteral("g"));
            EXPECT_EQ(d->estimateText(), QStringLiteral("20,00 DH"));
            QTest::mouseClick(named<QPushButton>(d, "waste_reason_casse"), Qt::LeftButton);
            named<QPlainTextEdit>(d, "waste_note_field")->setPlainText(QStringLiteral("  Tombé au sol "));
            picture(d, QStringLiteral("recipes_waste_dialog"));
            QTest::mouseClick(named<QPushButton>(d, "btn_confirm_declare_waste"), Qt::LeftButton);
            EXPECT_EQ(d->answer(), std::optional<bool>(true));
        },
        &seen);
    QTest::mouseClick(named<QPushButton>(tab, "btn_declare_waste"), Qt::LeftButton);
    ASSERT_TRUE(seen);
    // The stock goes down by the converted quantity: 10 − 0.5 = 9.5, not 10 − 500.
    EXPECT_DOUBLE_EQ(stockOf(2), 9.5);
    const QList<WasteLog> logs = db().production().getWasteLogs();
    ASSERT_EQ(logs.size(), 1);
    EXPECT_TRUE(logs.first().id.startsWith(QStringLiteral("WST-")));
    EXPECT_EQ(logs.first().reason, QStringLiteral("casse"));
    // The record keeps the quantity and unit as entered, 500 and "g", while the stock movement
    // holds the converted amount.
    EXPECT_DOUBLE_EQ(logs.first().qty, 500);
    EXPECT_EQ(logs.first().unit, QStringLiteral("g"));
    EXPECT_DOUBLE_EQ(logs.first().cost_value_ht, 20);
    EXPECT_EQ(logs.first().notes, std::optional<QString>(QStringLiteral("Tombé au sol")));
    // Nothing typed in the dialog gives this name; the test logs in before opening the panel for
    // that reason.
    EXPECT_EQ(logs.first().operator_name, std::optional<QString>(QStringLiteral("Amina")));
    // The movement is signed, so a loss is stored as −0.5 with its own type. Exactly one must
    // exist: a second would mean the loss was booked twice.
    EXPECT_EQ(db().writer()->scalar(QStringLiteral("SELECT COUNT(*) FROM stock_movements WHERE product_id = 2 AND movement_type = 'perte' AND quantity = -0.5")).toInt(), 1);
    EXPECT_EQ(notice(), QStringLiteral("Perte enregistrée pour « Poulet » (stock mis à jour)."));
    // The panel read the loss at once, and the window's reload follows.
    EXPECT_EQ(shownTab(1), QStringLiteral("Pertes & Casse (1)"));
    EXPECT_EQ(waste->pillValue(1), QStringLiteral("20,00 DH"));
    // The spy is created before the event loop turns again, so the reload that follows the
    // declaration is still to come and its end is caught.
    QSignalSpy finished(context.get(), &ManagementContext::loadFinished);
    ASSERT_TRUE(finished.wait(10000));
    // The context is compared only once no load is running, so that the product list is the
    // settled one.
    EXPECT_TRUE(QTest::qWaitFor([this] { return !context->isLoadInFlight(); }, 10000));
    for (const Product& p : context->data().products) {
        if (p.id == 2) {
            EXPECT_DOUBLE_EQ(p.stockReel, 9.5);
        }
    }
}

// Two kinds of failure: input refused before writing, and a database error in the middle of the
// write. In both the dialog stays usable and nothing is kept.
TEST_F(RecipesWastePanelTest, RefusedOrFailedDeclarationWritesNothing)
{
    kitchen();
    DeclareWasteDialog dialog(db(), products(), window.get());
    dialog.show();
    auto* qty = named<QLineEdit>(&dialog, "waste_qty_field");
    // Empty text, a word, zero, a negative number and "inf". The last needs its own case because
    // Qt parses it as a number greater than zero, so a plain positive check would accept it.
    for (const QString& text : {QStringLiteral(""), QStringLiteral("abc"), QStringLiteral("0"), QStringLiteral("-2"), QStringLiteral("inf")}) {
        SCOPED_TRACE(text.toStdString());
        qty->setText(text);
        EXPECT_EQ(dialog.estimateText(), QStringLiteral("0,00 DH"));
        dialog.submit();
        EXPECT_EQ(noticeOn(&dialog), QStringLiteral("La quantité doit être strictement positive."));
    }
    // A write that fails inside the transaction keeps nothing: no record, no stock change.
    db().writer()->execute(
        QStringLiteral("CREATE TRIGGER no_moves BEFORE INSERT ON stock_movements BEGIN SELECT RAISE(ABORT, 'disque plein'); END"), {});
    // The quantity is valid this time, so submit() reaches the database, where the trigger aborts
    // the insert of the stock movement.
    qty->setText(QStringLiteral("3"));
    dialog.submit();
    EXPECT_TRUE(noticeOn(&dialog).startsWith(QStringLiteral("Erreur déclaration perte : "))) << noticeOn(&dialog).toStdString();
    EXPECT_TRUE(dialog.isVisible());
    // The button is usable again and the typed quantity is kept, so the user can retry without
    // entering the loss a second time.
    EXPECT_TRUE(named<QPushButton>(&dialog, "btn_confirm_declare_waste")->isEnabled());
    EXPECT_EQ(qty->text(), QStringLiteral("3"));
    EXPECT_TRUE(db().production().getWasteLogs().isEmpty());
    // Article 1 starts with a stock of 0, so a loss of 3 left applied to it would show here.
    EXPECT_DOUBLE_EQ(stockOf(1), 0);

    db().writer()->execute(QStringLiteral("DELETE FROM products"), {});
    DeclareWasteDialog empty(db(), {}, window.get());
    empty.show();
    empty.submit();
    EXPECT_EQ(noticeOn(&empty), QStringLiteral("Veuillez choisir un produit."));
}

TEST_F(RecipesWastePanelTest, WasteFilterAndUnknownReasons)
{
    kitchen();
    // Writes waste records straight into the table, which allows reasons and products that the
    // dialog would not offer.
    const auto declare = [this](const QString& id, qint64 product, const QString& label, const QString& reason, double cost) {
        db().writer()->execute(QStringLiteral("INSERT INTO waste_logs (id, product_id, product_label, warehouse_id, qty, unit, reason, "
                                              "cost_value_ht, operator_name, notes, created_at) VALUES (?, ?, ?, 1, 2, 'pcs', ?, ?, 'Sara', NULL, ?)"),
            {id, product, label, reason, cost, QStringLiteral("2026-03-0%1T10:00:00.000").arg(id.right(1))});
    };
    declare(QStringLiteral("W1"), 2, QStringLiteral("Poulet"), QStringLiteral("casse"), 12.5);
    declare(QStringLiteral("W2"), 3, QString(), QStringLiteral("vol"), 3);
    // Three oddities in one record: a product absent from the catalogue, no stored label, and a
    // reason with stray spaces and a capital.
    declare(QStringLiteral("W3"), 77, QString(), QStringLiteral(" Casse "), 1.25);
    open();
    RecipesWasteWasteTab* waste = tab->wasteTab();
    WasteLogModel* model = waste->model();
    ASSERT_EQ(model->rowCount(), 3);
    // The latest record comes first, so row 0 is W3. With neither a label nor a catalogue entry
    // its name falls back to the id, while W2 in row 1 takes its name from the catalogue.
    EXPECT_EQ(model->productNameAt(0), QStringLiteral("Article #77"));
    EXPECT_EQ(model->productNameAt(1), QStringLiteral("Olives"));
    waste->setReasonFilter(QStringLiteral("casse"));
    // W1 and W3 both match, so reasons are compared without regard to case or surrounding spaces.
    // Their costs add up to 12.50 + 1.25 = 13.75.
    EXPECT_EQ(model->rowCount(), 2);
    EXPECT_EQ(waste->pillValue(0), QStringLiteral("2"));
    EXPECT_EQ(waste->pillValue(1), QStringLiteral("13,75 DH"));
    waste->setReasonFilter(QStringLiteral("autre"));
    EXPECT_TRUE(waste->isEmptyShown()) << "an unknown reason shows only under Tous";
    // The tab title still counts all three records: the filter changes the list and the pills but
    // not this number.
    EXPECT_EQ(shownTab(1), QStringLiteral("Pertes & Casse (3)"));
}

// Checks the recipe list's figures, filters and search, deletion after confirmation, and then what
// the panel disables once the catalogue is empty.
TEST_F(RecipesWastePanelTest, RecipesTabRowsDeleteAndEmptyCatalogue)
{
    kitchen();
    ProductRecipe r;
    r.id = QStringLiteral("REC-1");
    r.product_id = 1;
    r.yield_qty = 2;
    RecipeIngredient l;
    l.id = QStringLiteral("RI-1");
    l.ingredient_product_id = 2;
    l.qty_required = 300;
    l.unit = QStringLiteral("g");
    r.ingredients = {l};
    db().production().saveProductRecipe(r);
    open();
    RecipesWasteRecipesTab* recipes = tab->recipesTab();
    EXPECT_EQ(shownTab(0), QStringLiteral("Fiches Techniques (BOM) (1)"));
    ASSERT_EQ(recipes->model()->rowCount(), 1);
    // 300 g at 40.00 a kilo is 12.00 for the batch, and 6.00 for each of its 2 units. Against a
    // price of 60.00 that leaves 54.00, a margin of 90.0 %.
    EXPECT_EQ(recipes->pillValue(1), QStringLiteral("6,00 DH"));
    EXPECT_EQ(recipes->pillValue(2), QStringLiteral("90.0 %"));
    recipes->setFilter(RecipesWaste::RecipeFilter::all);
    // This filter lists all three articles, including those without a recipe, whose rows have no
    // recipe value.
    EXPECT_EQ(recipes->model()->rowCount(), 3);
    recipes->setSearchText(QStringLiteral("zzz"));
    EXPECT_TRUE(recipes->isEmptyShown());
    recipes->setSearchText(QString());
    // Search and filter are reset so that row 0 is the one article with a recipe; the deletion
    // below takes its recipe with value(), which throws on an empty optional.
    recipes->setFilter(RecipesWaste::RecipeFilter::recipes);

    bool asked = false;
    whenModal<CustomersTabDeleteDialog>(
        [](CustomersTabDeleteDialog* d) {
            EXPECT_EQ(labelText(d, "managementDeleteMessage"),
                QStringLiteral("Voulez-vous supprimer la recette BOM de « Tajine poulet » ? Les matières premières ne seront plus déduites "
                               "automatiquement à la vente."));
            QTest::mouseClick(named<QPushButton>(d, "managementDeleteConfirm"), Qt::LeftButton);
        },
        &asked);
    recipes->confirmDeleteRecipe(recipes->model()->rowAt(0).recipe.value(), recipes->model()->rowAt(0).product);
    ASSERT_TRUE(asked);
    EXPECT_FALSE(db().production().getRecipeForProduct(1).has_value());
    EXPECT_EQ(notice(), QStringLiteral("Fiche technique supprimée pour « Tajine poulet »."));
    EXPECT_TRUE(recipes->isEmptyShown());

    db().writer()->execute(QStringLiteral("DELETE FROM products"), {});
    load();
    // Waiting for an idle context alone could succeed on the data of an earlier load, so the
    // emptied product list is awaited as well.
    EXPECT_TRUE(QTest::qWaitFor([this] { return !context->isLoadInFlight() && context->data().products.isEmpty(); }, 10000));
    EXPECT_FALSE(named<QPushButton>(tab, "btn_create_bom_recipe")->isEnabled());
    EXPECT_FALSE(named<QPushButton>(tab, "btn_empty_create_bom_recipe")->isVisibleTo(tab));
    EXPECT_FALSE(named<QPushButton>(tab, "btn_declare_waste")->isEnabled());
    EXPECT_EQ(named<QPushButton>(tab, "bomChipAll")->text(), QStringLiteral("Tous les articles (0)"));
}

// Mostly produces pictures for comparison by eye, with assertions on the compact layout, the chip
// widths and the side on which texts are drawn in right-to-left layout.
TEST_F(RecipesWastePanelTest, PicturesWideNarrowAndArabic)
{
    kitchen();
    // A long name and a recipe of eight lines put pressure on the layout, where the short dishes
    // would fit at almost any width.
    article(4, QStringLiteral("Pastilla au poulet et aux amandes, grande taille"), 120, 0, 0);
    // Builds a recipe whose lines alternate between articles 2 and 3, with quantities rising by
    // 25: eight lines run from 100 g to 275 g. Line ids append the index to the recipe id, which
    // keeps them distinct between recipes.
    const auto sheetFor = [this](qint64 product, const QString& id, int lines) {
        ProductRecipe r;
        r.id = id;
        r.product_id = product;
        r.yield_qty = 4;
        r.yield_unit = QStringLiteral("portion");
        for (int i = 0; i < lines; ++i) {
            RecipeIngredient l;
            l.id = id + QString::number(i);
            l.ingredient_product_id = i % 2 ? 3 : 2;
            l.qty_required = 100 + 25 * i;
            l.unit = QStringLiteral("g");
            r.ingredients.append(l);
        }
        db().production().saveProductRecipe(r);
    };
    sheetFor(1, QStringLiteral("REC-a"), 2);
    sheetFor(4, QStringLiteral("REC-b"), 8);
    // Article 99 is not in the catalogue, so the pictures include a recipe whose product is
    // missing.
    sheetFor(99, QStringLiteral("REC-c"), 1);
    db().writer()->execute(QStringLiteral("INSERT INTO waste_logs (id, product_id, product_label, warehouse_id, qty, unit, reason, cost_value_ht, "
                                          "operator_name, notes, created_at) VALUES ('W1', 2, 'Poulet', 1, 1.5, 'kg', 'peremption', 60, 'Sara', "
                                          "'DLC dépassée en chambre froide', '2026-03-02T09:15:00.000')"),
        {});
    open(1280, 760);
    picture(tab, QStringLiteral("recipes_panel_wide"));
    tab->recipesTab()->setFilter(RecipesWaste::RecipeFilter::all);
    picture(tab, QStringLiteral("recipes_panel_wide_all"));
    tab->recipesTab()->setFilter(RecipesWaste::RecipeFilter::recipes);
    tab->setCurrentTab(1);
    picture(tab, QStringLiteral("recipes_waste_tab_wide"));
    tab->setCurrentTab(0);
    window->resize(480, 800);
    tab->resize(480, 800);
    // Qt applies layouts while events are processed, so the compact state and the widths are read
    // only after the resize has settled.
    TestSupport::settleLayouts();
    EXPECT_TRUE(tab->recipesTab()->isCompact());
    picture(tab, QStringLiteral("recipes_panel_narrow"));
    tab->setCurrentTab(1);
    picture(tab, QStringLiteral("recipes_waste_tab_narrow"));
    // Narrow, the reasons scroll sideways, each chip whole ("Tous" read "ous" squeezed).
    for (QPushButton* chip : tab->findChildren<QPushButton*>(QRegularExpression(QStringLiteral("^waste_filter_"))))
        EXPECT_GE(chip->width(), chip->sizeHint().width()) << chip->text().toStdString();
    tab->setCurrentTab(0);

    // In Arabic the panel and its dialogs are built mirrored, as the application opens them.
    {
        const TestSupport::ApplicationDirection arabic(Qt::RightToLeft);
        // The existing panel was built left to right, so it is deleted and rebuilt under the new
        // direction. Clearing the pointer keeps it from dangling until open() sets it again.
        delete tab;
        tab = nullptr;
        open(1100, 760);
        picture(tab, QStringLiteral("recipes_panel_rtl"));
        tab->setCurrentTab(1);
        picture(tab, QStringLiteral("recipes_waste_tab_rtl"));
        // The recipe is passed explicitly because article 4 is not the one the editor would
        // preselect. Its eight lines also fill the ingredient list.
        BomRecipeEditorDialog editor(db(), db().production().getRecipeForProduct(4), std::nullopt, products(), window.get());
        editor.show();
        picture(&editor, QStringLiteral("recipes_editor_rtl"));
        // The figures start their thirds on the right; a line's cost ends its row on the left.
        auto* price = editor.findChild<QLabel*>(QStringLiteral("bomSummaryPrice"));
        ASSERT_NE(price, nullptr);
        // inkMiddle() is compared with half the label's width: a larger value means the text is
        // drawn in the right half, even though the label itself may span the whole third.
        EXPECT_GT(ReadingOrder::inkMiddle(price), price->width() / 2.0) << "the selling price keeps to the left of its third";
        auto* lineCost = editor.findChild<QLabel*>(QStringLiteral("bomIngredientLineCost"));
        ASSERT_NE(lineCost, nullptr);
        EXPECT_LT(ReadingOrder::inkMiddle(lineCost), lineCost->width() / 2.0) << "the line's cost stays at the row's start";
        DeclareWasteDialog waste(db(), products(), window.get());
        waste.show();
        picture(&waste, QStringLiteral("recipes_waste_dialog_rtl"));
        // The estimate's caption stands by its icon on the right, the amount at the far end.
        auto* caption = waste.findChild<QLabel*>(QStringLiteral("wasteEstimateCaption"));
        ASSERT_NE(caption, nullptr);
        EXPECT_GT(ReadingOrder::inkMiddle(caption), caption->width() / 2.0) << "the caption sits against the amount";
    }
    // The window is narrowed before the editor is built on it, so the dialog meets the small
    // parent from the start and not through a later resize.
    window->resize(440, 800);
    BomRecipeEditorDialog narrow(db(), db().production().getRecipeForProduct(1), std::nullopt, products(), window.get());
    narrow.show();
    picture(&narrow, QStringLiteral("recipes_editor_narrow"));
}

} // namespace
