/*
 * Drives the bakery panel and its two dialogs with real clicks, then checks the result in the
 * notice, in the stored stock and in the reloaded panel. Each dialog is modal, so its handler is
 * registered with whenModal before the click that opens it, and the click returns once the dialog
 * is closed. Stock and logs can be read at once from the store, but the panel's rows and figures
 * follow later, after waitForReload. Expected amounts come from the recipe and prices that
 * putBakery writes.
 */
#include "test_support.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QSignalSpy>

#include "bakery_panel_fixture.h"
#include "core/database/catalog_store.h"
#include "core/database/people_store.h"
#include "core/database/production_store.h"
#include "views/management/bakery_batch_model.h"
#include "views/management/bakery_cake_orders_tab.h"
#include "views/management/bakery_production_loader.h"
#include "views/management/bakery_production_panel.h"
#include "views/management/cake_order_delegate.h"
#include "views/management/cake_order_dialog.h"
#include "views/management/production_batch_dialog.h"
#include "views/management/unsold_waste_delegate.h"
#include "views/management/unsold_waste_dialog.h"
#include "views/management/unsold_waste_model.h"

namespace {

// The one product is a service with a stock of 10. It does not count as goods that can be left
// unsold, whereas a new batch can be opened even without a recipe or a physical product.
TEST_F(BakeryPanelTest, EmptyShopDisablesBothActionsAndShowsTheEmptyState)
{
    put(9, QStringLiteral("Livraison"), 10, 0, true);
    openPanel();
    EXPECT_FALSE(tab->isLoading());
    EXPECT_TRUE(button("bakery_new_batch_btn")->isEnabled());
    EXPECT_FALSE(button("bakery_unsold_waste_btn")->isEnabled()); // a service only
    EXPECT_EQ(button("bakery_tab_batches")->text(), QStringLiteral("Fournées (0)"));
    EXPECT_EQ(button("bakery_tab_cakes")->text(), QStringLiteral("Commandes Gâteaux (0)"));
    EXPECT_TRUE(named<QWidget>(tab, "bakery_batches_empty")->isVisible());
    EXPECT_FALSE(named<QWidget>(tab, "bakery_bom_banner")->isVisible());
    picture(tab, QStringLiteral("bakery_batches_empty"));
}

TEST_F(BakeryPanelTest, BatchDialogChecksItsInputThenRaisesTheStockAndConsumesTheRecipe)
{
    login(QStringLiteral("admin"), QStringLiteral("4826"));
    putBakery();
    openPanel();
    EXPECT_EQ(text("bakery_bom_banner").left(40), QStringLiteral("1 fiche(s) technique(s) BOM active(s) : "));

    // Set once the handler has run. Without this check the expectations inside the handler could
    // be skipped unnoticed if no dialog opened.
    bool seen = false;
    whenModal<ProductionBatchDialog>([&](ProductionBatchDialog* dialog) {
        // The product with a recipe comes first and is chosen.
        ASSERT_EQ(dialog->sortedProducts().first().id, 1);
        EXPECT_EQ(dialog->productDropdown()->itemText(0), QStringLiteral("Croissant (Stock: 4) · BOM (0,50 DH/pcs)"));
        EXPECT_EQ(dialog->quantityField()->text(), QStringLiteral("20"));
        // The field starts at 20, twice the yield of 10: 2 x 250 g = 0.5 kg of flour and 2 x 2 = 4
        // eggs. The cost is 0.5 x 8 + 4 x 1.5 = 10.00.
        const ProductionBatchPreview preview = dialog->preview();
        ASSERT_EQ(preview.lines.size(), 2);
        EXPECT_DOUBLE_EQ(preview.lines[0].deductQty, 0.5);
        EXPECT_EQ(labelText(dialog, "bakery_batch_total_cost"), QStringLiteral("Coût matières total HT : 10,00 DH"));
        picture(dialog, QStringLiteral("bakery_batch_dialog"));

        // Empty, unreadable and negative quantities get the same message, and the dialog stays
        // open so that the user can correct the entry.
        const QList<QPair<QString, QString>> refused{{"", "La quantité produite doit être strictement supérieure à 0."},
                                                     {"abc", "La quantité produite doit être strictement supérieure à 0."},
                                                     {"-4", "La quantité produite doit être strictement supérieure à 0."}};
        for (const auto& [typed, message] : refused) {
            dialog->quantityField()->setText(typed);
            QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
            EXPECT_EQ(dialog->errorText(), message);
            EXPECT_TRUE(dialog->isVisible());
        }
        dialog->quantityField()->setText(QStringLiteral("7"));
        EXPECT_TRUE(dialog->errorText().isEmpty()); // typing clears it
        // The quick button replaces the typed 7 with 50 and does not add to it.
        QTest::mouseClick(named<QPushButton>(dialog, "bakery_batch_quick_50"), Qt::LeftButton);
        EXPECT_EQ(dialog->quantityField()->text(), QStringLiteral("50"));
        // The outer spaces are there to be trimmed: the row read after the reload holds the note
        // without them.
        dialog->notesField()->setText(QStringLiteral("  Fournee 6h  "));
        QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
        EXPECT_FALSE(dialog->isVisible());
        // An assertion that fails in here ends the handler, not the test, so the results are
        // checked again after the click.
        ASSERT_TRUE(dialog->recorded().has_value());
    }, &seen);
    QTest::mouseClick(button("bakery_new_batch_btn"), Qt::LeftButton);
    ASSERT_TRUE(seen);
    EXPECT_EQ(notice(), QStringLiteral("Fournée enregistrée : +50 pcs Croissant"));
    // 50 pieces are five times the yield: croissants go from 4 to 54, flour loses 5 x 0.25 = 1.25
    // kg and eggs lose 5 x 2 = 10.
    EXPECT_DOUBLE_EQ(stockOf(1), 54);
    EXPECT_DOUBLE_EQ(stockOf(2), 25 - 1.25);
    EXPECT_DOUBLE_EQ(stockOf(3), 30 - 10);

    waitForReload();
    ASSERT_EQ(tab->batchModel()->rowCount(), 1);
    const BakeryBatchRow row = tab->batchModel()->rowAt(0);
    EXPECT_EQ(row.quantityBadge, QStringLiteral("+50 pcs"));
    // 1.25 kg of flour at 8 gives 10 and 10 eggs at 1.5 give 15, hence 25.00.
    EXPECT_EQ(row.costText, QStringLiteral("25,00 DH"));
    EXPECT_TRUE(row.bomDeducted);
    EXPECT_EQ(row.operatorName, QStringLiteral("Amina"));
    EXPECT_EQ(row.notes, QStringLiteral("Fournee 6h"));
    EXPECT_EQ(button("bakery_tab_batches")->text(), QStringLiteral("Fournées (1)"));
    EXPECT_EQ(text("bakery_kpi_today"), QStringLiteral("50"));
    EXPECT_EQ(text("bakery_kpi_cost"), QStringLiteral("25,00 DH"));

    // A second batch in another unit counts in today's figure whatever its unit.
    QSignalSpy refreshed(tab, &BakeryProductionPanel::refreshed);
    // This write goes straight to the store, past the dialog, so the panel has to notice it by
    // itself. The spy is created first so that the refresh cannot slip by before the wait. The
    // baguette has no recipe, and the figure goes from 50 to 50 + 2.5 = 52.5.
    db().production().recordBatchProduction(4, 2.5, 1, QString());
    ASSERT_TRUE(refreshed.wait(10000));
    waitForReload();
    EXPECT_EQ(text("bakery_kpi_today"), QStringLiteral("52.5"));
    // The newest batch is expected at row 0, ahead of the croissants, and it shows Boulanger
    // instead of the logged-in Amina.
    EXPECT_EQ(tab->batchModel()->rowAt(0).operatorName, QStringLiteral("Boulanger"));
    picture(tab, QStringLiteral("bakery_batches_wide"));
    window->resize(700, 820);
    tab->resize(700, 820);
    picture(tab, QStringLiteral("bakery_batches_narrow"));

    // In Arabic the whole application turns, and the panel is built after it as at start-up.
    delete tab;
    // Cleared so that the pointer does not dangle until openPanel provides a new panel. The
    // direction object below lives to the end of the test, so that panel is built and drawn from
    // right to left.
    tab = nullptr;
    TestSupport::ApplicationDirection arabic(Qt::RightToLeft);
    openPanel();
    picture(tab, QStringLiteral("bakery_batches_rtl"));
}

// Rejecting the dialog must leave no notice, no stored batch and the croissants' stock at its
// initial 4.
TEST_F(BakeryPanelTest, CancellingTheBatchDialogChangesNothing)
{
    putBakery();
    openPanel();
    whenModal<ProductionBatchDialog>([](ProductionBatchDialog* dialog) { dialog->reject(); });
    QTest::mouseClick(button("bakery_new_batch_btn"), Qt::LeftButton);
    EXPECT_TRUE(notice().isEmpty());
    EXPECT_TRUE(db().production().getBatchProductions().isEmpty());
    EXPECT_DOUBLE_EQ(stockOf(1), 4);
}

TEST_F(BakeryPanelTest, UnsoldGoodsAreDeclaredAsWasteAndLowerTheStock)
{
    putBakery();
    // A stock of 3.5 lets the stepping below meet a limit that is not a whole number. The next
    // label ends in "cro" so that the search finds a second product.
    put(5, QStringLiteral("Pain au chocolat"), 3.5, 0.8);
    put(6, QStringLiteral("Chausson cro"), 5, 1);
    openPanel();
    ASSERT_TRUE(button("bakery_unsold_waste_btn")->isEnabled());

    bool seen = false;
    whenModal<UnsoldWasteDialog>([&](UnsoldWasteDialog* dialog) {
        UnsoldWasteModel* model = dialog->model();
        // The baguette has no stock: five products left, so a search field.
        ASSERT_EQ(model->eligible().size(), 5);
        ASSERT_NE(dialog->searchField(), nullptr);
        // Nothing has been typed yet, so confirming is refused. The error must be gone after the
        // quantities change below.
        QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
        EXPECT_EQ(dialog->errorText(), QStringLiteral("Saisissez au moins une quantité d'invendus supérieure à 0."));

        // Plus steps to the stock and stops there; minus from 0.5 empties the field.
        for (const char* expected : {"1", "2", "3", "3.5", "3.5"}) {
            model->stepQuantity(5, 1);
            EXPECT_EQ(model->quantityText(5), QString::fromLatin1(expected));
        }
        // A decimal comma is accepted. One step down from 0.5 would pass zero, so the quantity
        // becomes empty text rather than 0 or a negative number.
        model->setQuantityText(5, QStringLiteral("0,5"));
        model->stepQuantity(5, -1);
        EXPECT_TRUE(model->quantityText(5).isEmpty());
        EXPECT_TRUE(dialog->errorText().isEmpty());

        // A tap on "Tout" of the croissants' row.
        dialog->searchField()->setText(QStringLiteral("CRO"));
        ASSERT_EQ(model->rowCount(), 2); // Croissant, and the ref-less label "Chausson cro"
        picture(dialog, QStringLiteral("bakery_unsold_dialog"));
        // The order of the two matches is not taken for granted, so the row is looked up by
        // product id.
        int croissant = model->productAt(0).id == 1 ? 0 : 1;
        const QRect rect = dialog->list()->visualRect(model->index(croissant));
        // The row's controls are areas given by the delegate, not widgets, so the click goes to
        // the list's viewport at the centre of the fourth area. It fills in the whole stock, 4.
        QTest::mouseClick(dialog->list()->viewport(), Qt::LeftButton, {}, dialog->delegate()->controlRects(rect).at(3).center());
        EXPECT_EQ(model->quantityText(1), QStringLiteral("4"));
        dialog->searchField()->setText(QStringLiteral("zzz"));
        EXPECT_TRUE(dialog->isEmptyShown());
        // Hidden rows still count.
        model->setQuantityText(6, QStringLiteral("12"));  // not capped at the stock
        model->setQuantityText(3, QStringLiteral("2,5"));
        model->setQuantityText(2, QStringLiteral("-4"));  // counts as 0
        // 4 croissants, 12 chaussons and 2.5 eggs make 18.5 units. The cost is 4 x 0 + 12 x 1 +
        // 2.5 x 1.5 = 15.75. Flour at -4 and the emptied pain au chocolat are not among the three
        // articles.
        EXPECT_EQ(dialog->summaryText(), QStringLiteral("3 article(s) · 18.5 unité(s) invendue(s)"));
        EXPECT_EQ(dialog->costText(), QStringLiteral("Coût HT : 15,75 DH"));
        QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_EQ(dialog->writtenCount(), 3);
    }, &seen);
    QTest::mouseClick(button("bakery_unsold_waste_btn"), Qt::LeftButton);
    ASSERT_TRUE(seen);
    EXPECT_EQ(notice(), QStringLiteral("3 article(s) déclaré(s) en invendus fin de journée."));
    // Stock falls by the declared quantity even below zero: 4 - 4 = 0, 5 - 12 = -7 and 30 - 2.5 =
    // 27.5. Flour keeps its 25.
    EXPECT_DOUBLE_EQ(stockOf(1), 0);
    EXPECT_DOUBLE_EQ(stockOf(6), -7);
    EXPECT_DOUBLE_EQ(stockOf(3), 27.5);
    EXPECT_DOUBLE_EQ(stockOf(2), 25);
    const QList<WasteLog> logs = db().production().getWasteLogs();
    ASSERT_EQ(logs.size(), 3);
    // One declaration writes one log per article, and all of them share the same creation time,
    // reason and note. Nobody logs in during this test, and the logs carry Boulanger as operator.
    for (const WasteLog& log : logs) {
        EXPECT_EQ(log.reason, QStringLiteral("invendu"));
        EXPECT_EQ(log.unit, QStringLiteral("pcs"));
        EXPECT_EQ(log.notes.value_or(QString()), QStringLiteral("Invendus fin de journée"));
        EXPECT_EQ(log.created_at, logs.first().created_at);
        EXPECT_EQ(log.operator_name.value_or(QString()), QStringLiteral("Boulanger"));
    }
    // Lets the reload caused by the write finish before the fixture is taken down.
    waitForReload();
}

} // namespace
