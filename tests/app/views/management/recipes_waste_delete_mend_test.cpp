/*
 * Covers the deletion of a recipe sheet in the two cases where it can go astray: the database
 * refuses it, or the list changes while the confirmation is open. The fixture replaces the
 * catalogue with three products and writes sheets straight to the store, and the tests then call
 * the tab's delete with the recipe and product of a row. The answer to the modal question is
 * registered beforehand and can run other work before it confirms. Results are read from the
 * store, the list and the floating notice.
 */
#include "test_support.h"

#include <QLabel>
#include <QPushButton>

#include "management_tab_fixture.h"
#include "core/database/catalog_store.h"
#include "core/database/production_store.h"
#include "views/management/customers_tab_delete_dialog.h"
#include "views/management/management_context.h"
#include "views/management/recipes_waste_panel.h"
#include "views/management/recipes_waste_recipe_model.h"
#include "views/management/recipes_waste_recipes_tab.h"

namespace {

class RecipesWasteDeleteMendTest : public ManagementTabTest<BomRecipeAndWastePanel> {
protected:
    // The products already present are removed, so the ids used here are free. Product 2 has a
    // cost but no price and serves as the ingredient; 1 and 3 are the dishes.
    void SetUp() override
    {
        ManagementTabTest::SetUp();
        db().writer()->execute(QStringLiteral("DELETE FROM products"), {});
        article(1, QStringLiteral("Tajine poulet"), 60, 0);
        article(2, QStringLiteral("Poulet"), 0, 40);
        article(3, QStringLiteral("Pastilla"), 50, 0);
    }

    void article(qint64 id, const QString& label, double priceHt, double cost)
    {
        db().catalog().upsertProducts({Product::fromMap({{"id", id}, {"ref", QStringLiteral("REF-%1").arg(id)}, {"label", label},
            {"price_ht", priceHt}, {"price_ttc", priceHt * 1.2}, {"vat_rate", 20.0}, {"cost_price_ht", cost}, {"stock_reel", 10.0},
            {"category", QStringLiteral("Cuisine")}})});
    }

    // Every sheet holds the same line, 100 g of product 2, so that product has to exist. The date
    // matters: the list puts the most recently updated sheet first.
    void sheetFor(qint64 productId, const QString& id, const QDateTime& updated)
    {
        ProductRecipe r;
        r.id = id;
        r.product_id = productId;
        r.yield_qty = 1;
        r.updated_at = updated;
        RecipeIngredient l;
        l.id = id + QStringLiteral("-L");
        l.ingredient_product_id = 2;
        l.qty_required = 100;
        l.unit = QStringLiteral("g");
        r.ingredients = {l};
        db().production().saveProductRecipe(r);
    }

    // Only direct children of the window are searched, and hidden notices are skipped since an
    // earlier one may still exist. With no visible notice the tone is empty, which matches no
    // expected value.
    QString noticeTone() const
    {
        for (QLabel* l : window->findChildren<QLabel*>(QStringLiteral("floatingNotice"), Qt::FindDirectChildrenOnly))
            if (!l->isHidden())
                return l->property("noticeTone").toString();
        return QString();
    }

    // The pointer must stay valid until the question has been answered. The tests assert the flag
    // afterwards, so a deletion that never asked cannot pass unnoticed.
    void answerYes(const std::function<void()>& meanwhile, bool* asked)
    {
        whenModal<CustomersTabDeleteDialog>(
            [meanwhile](CustomersTabDeleteDialog* d) {
                // Runs before the click on confirm, so any change it makes happens while the
                // question is still open.
                meanwhile();
                QTest::mouseClick(named<QPushButton>(d, "managementDeleteConfirm"), Qt::LeftButton);
            },
            asked);
    }
};

TEST_F(RecipesWasteDeleteMendTest, FailedDeleteSaysSoInRedAndKeepsTheCard)
{
    sheetFor(1, QStringLiteral("REC-1"), QDateTime(QDate(2026, 3, 1), QTime(10, 0)));
    open();
    RecipesWasteRecipesTab* recipes = tab->recipesTab();
    ASSERT_EQ(recipes->model()->rowCount(), 1);
    // The trigger makes the store refuse the deletion with a message of its own, which the notice
    // is then expected to carry after its prefix.
    db().writer()->execute(
        QStringLiteral("CREATE TRIGGER keep_sheets BEFORE DELETE ON product_recipes BEGIN SELECT RAISE(ABORT, 'base verrouillée'); END"), {});
    bool asked = false;
    answerYes([] {}, &asked);
    // A copy of the row, so the recipe and product passed on do not depend on what the model does
    // meanwhile.
    const RecipesWaste::RecipeRow row = recipes->model()->rowAt(0);
    recipes->confirmDeleteRecipe(*row.recipe, row.product);
    ASSERT_TRUE(asked);
    EXPECT_TRUE(notice().startsWith(QStringLiteral("Erreur suppression : "))) << notice().toStdString();
    EXPECT_TRUE(notice().contains(QStringLiteral("base verrouillée"))) << notice().toStdString();
    EXPECT_EQ(noticeTone(), QStringLiteral("error"));
    // The sheet must survive in the store and its card in the list; a card removed before the
    // deletion succeeded would fail the row count.
    EXPECT_TRUE(db().production().getRecipeForProduct(1).has_value());
    EXPECT_EQ(recipes->model()->rowCount(), 1);
}

// The question is modal: the window's data can reload under it (a sale, another station's save).
TEST_F(RecipesWasteDeleteMendTest, ReloadWhileAskingStillDeletesTheAskedSheet)
{
    sheetFor(1, QStringLiteral("REC-1"), QDateTime(QDate(2026, 3, 1), QTime(10, 0)));
    open();
    RecipesWasteRecipesTab* recipes = tab->recipesTab();
    ASSERT_EQ(recipes->model()->rowCount(), 1);
    bool asked = false;
    answerYes(
        [this] {
            // A newer sheet comes first in the list once the panel reloads.
            for (int i = 0; i < 3; ++i)
                article(10 + i, QStringLiteral("Plat %1").arg(i), 20, 0);
            // With the dates of 2 and 3 March, four sheets now come before REC-1, which was alone
            // in row 0 when the question opened.
            sheetFor(3, QStringLiteral("REC-3"), QDateTime(QDate(2026, 3, 2), QTime(10, 0)));
            for (int i = 0; i < 3; ++i)
                sheetFor(10 + i, QStringLiteral("REC-X%1").arg(i), QDateTime(QDate(2026, 3, 3), QTime(10, i)));
            // Announces the change while the question is still open, which makes the panel reload
            // its list.
            emit context->dataChanged();
        },
        &asked);
    // Both arguments are taken from row 0 before the question opens, so they stand for REC-1.
    // Looking the row up again after the answer would delete one of the newer sheets instead.
    recipes->confirmDeleteRecipe(recipes->model()->rowAt(0).recipe.value(), recipes->model()->rowAt(0).product);
    ASSERT_TRUE(asked);
    EXPECT_FALSE(db().production().getRecipeForProduct(1).has_value());
    EXPECT_TRUE(db().production().getRecipeForProduct(3).has_value());
    // The notice must name the product that was asked about, not the one now first in the list.
    EXPECT_EQ(notice(), QStringLiteral("Fiche technique supprimée pour « Tajine poulet »."));
}

} // namespace
