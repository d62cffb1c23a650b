/*
 * Drives the stock exit dialog against a test database and checks what an exit leaves in the
 * stock, the journal and the queue. An exit differs from an entry in two ways that the tests pin
 * down: services are not offered, and the stock may fall below zero. The fixture seeds the
 * articles, a test opens the dialog and sets its fields, and validate() submits it. The refusing
 * and failing cases look at the other side: the notice shown, and no exit recorded.
 */
#include "test_support.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include "reading_order.h"
#include "stock_dialog_fixture.h"
#include "config/app_theme.h"
#include "views/management/product_search_field.h"
#include "views/management/stock_exit_dialog.h"

namespace {

class StockExitDialogTest : public StockScreenTest {
protected:
    // Article 3 belongs to warehouse 2, so a test can tell the product's own warehouse from a
    // default of 1. Article 2 is a service and is there to be left out of the suggestions.
    void putShop()
    {
        putWarehouse(1, QStringLiteral("Magasin"));
        putWarehouse(2, QStringLiteral("Réserve"));
        putArticles({article(1, QStringLiteral("Ampoule LED 9W"), QStringLiteral("LED9"), 3, {{"cost_price_ht", 6.0}}),
                     article(2, QStringLiteral("Pose luminaire"), QStringLiteral("POSE"), 0, {{"is_service", 1}}),
                     article(3, QStringLiteral("Rallonge 5m"), QStringLiteral("RAL5"), 12, {{"warehouse_id", 2}})});
    }

    // Goes through the button, so that the dialog's own checks run before anything is saved.
    void validate(StockExitDialog& dialog) { dialog.findChild<QPushButton*>(QStringLiteral("stockExitValidate"))->click(); }
};

// The quantity is not capped by the stock: taking 5 from 3 is accepted and leaves -2. The user is
// warned by the red figure in the preview, not by a refusal.
TEST_F(StockExitDialogTest, AnExitMayTakeTheStockBelowZero)
{
    putShop();
    login(QStringLiteral("admin"));
    auto dialog = openDialog<StockExitDialog>();
    EXPECT_EQ(dialog->quantityField()->text(), QStringLiteral("1"));
    EXPECT_TRUE(dialog->isWarehouseListShown());
    // Services are not offered.
    dialog->searchField()->toggleList();
    QStringList refs;
    for (const Product& p : dialog->searchField()->suggestions())
        refs << p.ref;
    EXPECT_EQ(refs, (QStringList{QStringLiteral("LED9"), QStringLiteral("RAL5")}));

    QTest::keyClicks(dialog->searchField()->lineEdit(), QStringLiteral("led"));
    QTest::keyClick(dialog->searchField()->lineEdit(), Qt::Key_Return);
    ASSERT_TRUE(dialog->selectedProduct());
    EXPECT_EQ(dialog->cardText(), QStringLiteral("Ampoule LED 9W\nRéf: LED9 • Stock disponible : 3 unité(s)"));
    dialog->quantityField()->setText(QStringLiteral("5"));
    // The expected red is asked of the theme for this very dialog, so the check does not depend on
    // a fixed colour value.
    EXPECT_TRUE(dialog->previewText().contains(QStringLiteral("color:") + CartViews::colourText(AppTheme::accentRedOf(dialog.get()))));
    EXPECT_TRUE(dialog->previewText().endsWith(QStringLiteral(">-2</b>")));
    dialog->reasonList()->setCurrentIndex(1);
    // Sent by hand, because Qt does not emit activated when the index is set from code.
    emit dialog->reasonList()->activated(1);
    dialog->commentField()->setText(QStringLiteral("  vitrine cassee "));
    picture(dialog.get(), QStringLiteral("stock_exit_dialog_below_zero"));

    validate(*dialog);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(notice(), QStringLiteral("-5.0 unité(s) déduite(s) du stock de \"Ampoule LED 9W\""));
    EXPECT_DOUBLE_EQ(storedStock(1), -2);
    const StockMovementRow row = journal().first();
    EXPECT_EQ(row.movementType, QStringLiteral("sortie_casse"));
    // The reason and the comment are joined by " : ", after the blanks around the comment have
    // been dropped.
    EXPECT_EQ(row.reason, QStringLiteral("Perte / Vol / Démarque inconnue : vitrine cassee"));
    // The sign is stored with the quantity, so an exit of 5 is kept as -5, in the journal and in
    // the payload alike.
    EXPECT_DOUBLE_EQ(row.quantity, -5);
    EXPECT_EQ(row.cashierName, QStringLiteral("Amina"));
    EXPECT_DOUBLE_EQ(db().catalog().getProductById(1)->costPriceHt, 6.0);
    const QVariantMap payload = payloadOf(queued(QStringLiteral("stock_movement")).first());
    EXPECT_DOUBLE_EQ(payload.value(QStringLiteral("qty")).toDouble(), -5);
    EXPECT_EQ(payload.value(QStringLiteral("type")).toInt(), 1);
}

// All six reasons give the same movement type, so the reason's text is what tells them apart in
// the journal. Six exits of 0.5 take the stock from 12 to 9.
TEST_F(StockExitDialogTest, EveryReasonIsFiledAsBreakageWithItsText)
{
    putShop();
    const QStringList reasons = StockExitDialog::exitReasons();
    ASSERT_EQ(reasons.size(), 6);
    for (int i = 0; i < reasons.size(); ++i) {
        auto dialog = openDialog<StockExitDialog>(db().catalog().getProductById(3));
        dialog->reasonList()->setCurrentIndex(i);
        emit dialog->reasonList()->activated(i);
        // Odd rounds type only blanks, which must count as no comment and leave the reason without
        // a dangling " : ". Even rounds type a real one, such as "lot 2".
        dialog->commentField()->setText(i % 2 ? QStringLiteral("   ") : QStringLiteral("lot %1").arg(i));
        dialog->quantityField()->setText(QStringLiteral("0,5"));
        validate(*dialog);
        ASSERT_EQ(dialog->result(), QDialog::Accepted) << i;
        EXPECT_TRUE(notice().startsWith(QStringLiteral("-0.5 unité(s)")));
        // The rows of earlier rounds are in the journal as well, so this relies on the newest row
        // coming first.
        const StockMovementRow row = journal().first();
        EXPECT_EQ(row.movementType, QStringLiteral("sortie_casse"));
        EXPECT_EQ(row.reason, i % 2 ? reasons.at(i) : reasons.at(i) + QStringLiteral(" : lot %1").arg(i));
        // Opened for a product of warehouse 2, which the list holds: it stays chosen.
        EXPECT_EQ(row.warehouseId, 2);
    }
    EXPECT_DOUBLE_EQ(storedStock(3), 9);
}

TEST_F(StockExitDialogTest, RefusesAQuantityThatIsNotPositive)
{
    putShop();
    auto dialog = openDialog<StockExitDialog>(db().catalog().getProductById(1));
    // The stepper stops at 1. Typing is not bound by that floor, so the loop below shows that
    // validation checks the quantity again.
    dialog->findChild<QPushButton*>(QStringLiteral("stockExitMinus"))->click();
    EXPECT_EQ(dialog->quantityField()->text(), QStringLiteral("1"));
    dialog->findChild<QPushButton*>(QStringLiteral("stockExitPlus"))->click();
    EXPECT_EQ(dialog->quantityField()->text(), QStringLiteral("2"));
    for (const char* typed : {"", "0", "-1", "deux"}) {
        dialog->quantityField()->setText(QString::fromLatin1(typed));
        validate(*dialog);
        EXPECT_EQ(CartViews::currentNoticeText(dialog.get()), QStringLiteral("Veuillez saisir une quantité positive valide")) << typed;
    }
    // Editing the search text drops the selected article, so an exit cannot be booked on one the
    // field no longer names. The quantity is then made valid again, which leaves the missing
    // article as the only ground for refusal.
    dialog->searchField()->lineEdit()->setText(QStringLiteral("Ampoule"));
    EXPECT_FALSE(dialog->selectedProduct());
    dialog->quantityField()->setText(QStringLiteral("1"));
    validate(*dialog);
    EXPECT_EQ(CartViews::currentNoticeText(dialog.get()), QStringLiteral("Veuillez sélectionner un article"));
    EXPECT_TRUE(journal().isEmpty());
}

TEST_F(StockExitDialogTest, WithoutWarehousesNoListAndTheSettingsWarehouse)
{
    db().catalog().upsertProducts({article(1, QStringLiteral("Ampoule LED 9W"), QStringLiteral("LED9"), 3)});
    // The column is emptied in the database first and the catalogue loaded afterwards, so that the
    // loaded product has no warehouse either. The assertion below makes sure of it, as otherwise
    // the settings' warehouse 3 would not be what is tested.
    db().writer()->execute(QStringLiteral("UPDATE products SET warehouse_id = NULL"));
    loadCatalog();
    ASSERT_FALSE(db().catalog().getProductById(1)->warehouseId);
    ASSERT_TRUE(settings->setWarehouse(3, QStringLiteral("Boutique 3")).success);
    settings->setAvailableWarehouses({}, true);
    auto dialog = openDialog<StockExitDialog>(db().catalog().getProductById(1));
    EXPECT_FALSE(dialog->isWarehouseListShown());
    picture(dialog.get(), QStringLiteral("stock_exit_dialog_no_warehouse"));
    {
        // Declared before the mirrored dialog, so that the dialog is both built and destroyed
        // while this object is alive.
        const TestSupport::ApplicationDirection arabic(Qt::RightToLeft);
        auto mirrored = openDialog<StockExitDialog>(db().catalog().getProductById(1));
        picture(mirrored.get(), QStringLiteral("stock_exit_dialog_rtl"));
        // The check leads on the right, before the words as Arabic reads.
        auto* go = mirrored->findChild<QPushButton*>(QStringLiteral("stockExitValidate"));
        EXPECT_TRUE(ReadingOrder::drawsBefore(go, QStringLiteral("Valider"), CartViews::iconText(QStringLiteral("check"))));
        // The article's name and details stand against its picture, on the right.
        for (const char* name : {"stockExitCardTitle", "stockExitCardDetails"}) {
            auto* line = mirrored->findChild<QLabel*>(QString::fromLatin1(name));
            ASSERT_NE(line, nullptr) << name;
            ASSERT_TRUE(line->isVisible()) << name;
            // A label can be wider than its text, so its position alone does not tell where the
            // words stand. The middle of what is actually drawn has to fall in the right half.
            EXPECT_GT(ReadingOrder::inkMiddle(line), line->width() / 2.0) << name << " keeps to the left, across the card from its picture";
        }
    }
    // This is the dialog opened before the block, with neither a list nor a product warehouse to
    // go by.
    validate(*dialog);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(journal().first().warehouseId, 3);
}

TEST_F(StockExitDialogTest, AFailedWriteKeepsTheDialogOpenWithTheError)
{
    putShop();
    auto dialog = openDialog<StockExitDialog>(db().catalog().getProductById(1));
    // Dropping the table once the dialog is open makes the write fail midway. The stock has to
    // stay at 3, so the deduction and its journal row must succeed or fail together.
    db().writer()->execute(QStringLiteral("DROP TABLE stock_movements"));
    validate(*dialog);
    EXPECT_TRUE(dialog->isVisible());
    // A failure has to end the submitting state and leave the button enabled, or the user could
    // not try again.
    EXPECT_FALSE(dialog->isSubmitting());
    EXPECT_TRUE(CartViews::currentNoticeText(dialog.get()).startsWith(QStringLiteral("Erreur lors de la sortie de stock : ")));
    EXPECT_DOUBLE_EQ(storedStock(1), 3);
    EXPECT_TRUE(dialog->findChild<QPushButton*>(QStringLiteral("stockExitValidate"))->isEnabled());
}

} // namespace
