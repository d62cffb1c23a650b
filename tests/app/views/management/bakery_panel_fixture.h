/*
 * Gives the bakery panel tests a shop whose catalogue starts empty, helpers that fill it, and
 * helpers that wait for the panel to catch up with the database. A test first writes its products
 * with put or putBakery, then calls openPanel, which returns after the first load. After a later
 * write it calls waitForReload before it reads the panel again, while stockOf reads the store
 * directly and needs no wait.
 */
#pragma once

#include <QSignalSpy>

#include "management_tab_fixture.h"
#include "core/database/catalog_store.h"
#include "core/database/people_store.h"
#include "core/database/production_store.h"
#include "views/management/bakery_production_loader.h"
#include "views/management/bakery_production_panel.h"

// The bakery panel over the test's database, whose catalogue holds only what each test puts.
class BakeryPanelTest : public ManagementTabTest<BakeryProductionPanel> {
protected:
    void SetUp() override
    {
        ManagementTabTest::SetUp();
        // The shop's own articles only.
        db().catalog().clearAllProducts();
    }

    void put(qint64 id, const QString& label, double stock, double cost, bool service = false)
    {
        db().catalog().upsertProducts({Product::fromMap({{"id", id}, {"ref", QStringLiteral("BK%1").arg(id)}, {"label", label},
                                                          {"price_ttc", 5.0}, {"price_ht", 5.0 / 1.2}, {"vat_rate", 20.0},
                                                          {"stock_reel", stock}, {"cost_price_ht", cost}, {"is_service", service ? 1 : 0},
                                                          {"category", QStringLiteral("Boulangerie")}})});
    }

    // Croissants (10 a batch from 250 g of flour and 2 eggs), their flour and eggs, and a
    // baguette without a recipe.
    void putBakery()
    {
        put(1, QStringLiteral("Croissant"), 4, 0);
        put(2, QStringLiteral("Farine T55"), 25, 8);
        put(3, QStringLiteral("Oeufs"), 30, 1.5);
        put(4, QStringLiteral("Baguette"), 0, 0);
        // Ten croissants take 0.25 kg of flour at 8 and 2 eggs at 1.5, so 2 + 3 = 5 a batch, or
        // 0.50 each.
        ProductRecipe recipe;
        recipe.product_id = 1;
        recipe.yield_qty = 10;
        recipe.yield_unit = QStringLiteral("pcs");
        RecipeIngredient flour;
        flour.ingredient_product_id = 2;
        flour.qty_required = 250;
        flour.unit = QStringLiteral("g");
        RecipeIngredient eggs;
        eggs.ingredient_product_id = 3;
        eggs.qty_required = 2;
        eggs.unit = QStringLiteral("pcs");
        recipe.ingredients = {flour, eggs};
        db().production().saveProductRecipe(recipe);
    }

    double stockOf(qint64 id)
    {
        for (const Product& p : db().catalog().getProducts())
            if (p.id == id)
                return p.stockReel;
        // Stock may go below zero, so -1 tells an unknown id apart only where a test does not
        // expect that very stock.
        return -1;
    }

    void openPanel(int width = 1280, int height = 820)
    {
        open(width, height);
        waitForPanel();
    }

    void waitForPanel()
    {
        // The spy exists before the state is checked, so a refresh that ends during the wait is
        // counted. A failed assertion leaves this helper only, and the calling test goes on.
        QSignalSpy refreshed(tab, &BakeryProductionPanel::refreshed);
        if (tab->isLoading() || tab->loader()->isInFlight()) {
            ASSERT_TRUE(refreshed.wait(10000));
        }
    }

    // After a write: the window's load, then the panel's own read after it.
    void waitForReload()
    {
        KAVRI_WAIT_TRUE(!context->isLoadInFlight() && !tab->loader()->isInFlight() && !tab->loader()->isPending(), 10000);
    }

    QString text(const QString& name) { return labelText(tab, name); }
    QPushButton* button(const QString& name) { return named<QPushButton>(tab, name); }
};

