/*
 * Tests the variant matrix editor from its text rules up to the saved catalog. Sizes and colours
 * are toggled, the matrix is generated into draft rows, the rows are edited or removed, and the
 * save applies the deletions, writes the remaining rows and updates the parent's stock and
 * variants flag. Drafts are read through the dialog's model and labels, written data from the
 * store. The fixture stores one parent product before a test starts; variants a test needs must be
 * stored before the dialog opens, since it loads them then. The last two tests enter the editor
 * from the product edit form.
 */
#include "test_support.h"

#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "management_tab_fixture.h"
#include "picture_ink.h"
#include "core/database/catalog_store.h"
#include "views/management/edit_product_dialog.h"
#include "views/management/variant_matrix_editor_dialog.h"
#include "views/management/variant_matrix_editor_model.h"
#include "views/management/variant_matrix_editor_rules.h"
#include "views/widgets/toggle_switch.h"

using namespace VariantMatrixEditorRules;

namespace {

class VariantMatrixEditorTest : public CartViewTest {
protected:
    void SetUp() override
    {
        CartViewTest::SetUp();
        window->show();
        // Stock starts at 0, so a later figure for the parent comes from its variants.
        parent = product(42, QStringLiteral("T-shirt coton"), 149.9, 0);
        parent.ref = QStringLiteral("TSH-01");
        db().catalog().upsertProducts({parent});
    }

    // Writes one variant as a batch of one and returns the stored copy, which carries the database
    // id the tests compare. Rows stored by earlier calls stay, so two calls with different labels
    // give two variants.
    ProductVariant stored(const QString& size, const QString& colour, double stock, bool active = true)
    {
        ProductVariant v;
        v.parent_product_id = parent.id;
        v.size_label = size;
        v.color_label = colour;
        v.stock_reel = stock;
        v.is_active = active;
        return db().catalog().saveProductVariantsBatch(parent.id, {v}).first();
    }

    // The window takes its size before the dialog is built, so the dialog is laid out for that
    // width from the start. It is returned once the variants are loaded and the layouts have
    // settled; rows read earlier could still be missing.
    std::unique_ptr<VariantMatrixEditorDialog> opened(int width = 1280, int height = 800)
    {
        window->resize(width, height);
        auto dialog = std::make_unique<VariantMatrixEditorDialog>(parent, window.get());
        QSignalSpy loaded(dialog.get(), &VariantMatrixEditorDialog::loaded);
        dialog->show();
        EXPECT_TRUE(loaded.count() > 0 || loaded.wait(10000));
        TestSupport::settleLayouts();
        return dialog;
    }

    // Folds a row into one string of label, SKU, colour code and stock, with "-" for a missing
    // colour code, as in "S / Noir TSH-01-S-NOIR #1E293B 2.5". Comparing the lists then checks
    // content and order together.
    static QStringList rowLabels(VariantMatrixEditorDialog* d)
    {
        QStringList labels;
        for (const VariantRowDraft& row : d->model()->rows())
            labels << row.displayLabel() + QStringLiteral(" ") + row.sku + QStringLiteral(" ") + row.colorHex.value_or(QStringLiteral("-"))
                          + QStringLiteral(" ") + row.stock;
        return labels;
    }

    static void click(QWidget* d, const QString& name) { named<QPushButton>(d, name)->click(); }

    Product parent;
};

TEST_F(VariantMatrixEditorTest, SkuAndNumberRules)
{
    Product noRef = parent;
    // A reference made of blanks counts as none, and the SKU then starts from the product id:
    // PRD-42.
    noRef.ref = QStringLiteral("  ");
    EXPECT_EQ(buildAutoSku(parent, QStringLiteral("m"), QStringLiteral("Crème")), QStringLiteral("TSH-01-M-CREME"));
    EXPECT_EQ(buildAutoSku(noRef, QString(), QStringLiteral("Bleu")), QStringLiteral("PRD-42-BLEU"));
    // Accents are stripped, blanks dropped and letters raised, so the three words run together.
    EXPECT_EQ(slugToken(QStringLiteral(" çà et là ")), QStringLiteral("CAETLA"));
    EXPECT_EQ(parseNum(QStringLiteral("2,50")), 2.5);
    // Text that is no number gives the second argument instead.
    EXPECT_EQ(parseNum(QStringLiteral("abc"), 7), 7);
    EXPECT_FALSE(parseHexColor(QStringLiteral("#12345")));
    // QColor::name() writes lower-case hex, hence the lower-case expectation for an upper-case
    // input.
    EXPECT_EQ(parseHexColor(QStringLiteral(" #1E293B "))->name(), QStringLiteral("#1e293b"));
    EXPECT_EQ(hexForColor(QStringLiteral(" noir ")), QStringLiteral("#1E293B"));
    EXPECT_EQ(quantityText(2.5), QStringLiteral("2.5"));
    // A whole number shows no decimals, and a tiny remainder far behind the point is rounded away.
    EXPECT_EQ(quantityText(5.0000001), QStringLiteral("5"));

    VariantRowDraft row;
    row.sku = QStringLiteral("X");
    struct Case {
        const char* typed;
        std::optional<double> stored;
    };
    // Unreadable text must leave the forced price empty rather than 0, since an override of 0
    // would be a price of its own. "1 2" is refused as well, not joined to 12.
    for (const Case& c : {Case{"12,5", 12.5}, Case{"1 2", std::nullopt}, Case{"", std::nullopt}, Case{"abc", std::nullopt}}) {
        row.forcedPrice = QString::fromLatin1(c.typed);
        EXPECT_EQ(variantOf(parent, row).price_ttc_override, c.stored) << c.typed;
    }
    // A negative stock is raised to 0, and a barcode of blanks is stored as no barcode, not as an
    // empty one.
    row.stock = QStringLiteral("-3");
    row.barcode = QStringLiteral("  ");
    EXPECT_EQ(variantOf(parent, row).stock_reel, 0);
    EXPECT_FALSE(variantOf(parent, row).barcode);
}

TEST_F(VariantMatrixEditorTest, GeneratesTheMissingCombinationsInPresetOrder)
{
    stored(QStringLiteral("m"), QStringLiteral("noir"), 4);
    auto dialog = opened();
    ASSERT_EQ(dialog->model()->rows().size(), 1);
    // The stored lower-case labels match no preset exactly: nothing is preselected.
    EXPECT_TRUE(dialog->selectedSizes().isEmpty());

    click(dialog.get(), QStringLiteral("btn_generate_variant_matrix"));
    EXPECT_EQ(CartViews::currentNoticeText(dialog.get()), QStringLiteral("Sélectionnez au moins une taille ou une couleur."));

    // The click order does not decide the row order: M is clicked before S and Blanc before Noir,
    // yet the new rows come as S before M and Noir before Blanc.
    click(dialog.get(), QStringLiteral("variant_size_M"));
    click(dialog.get(), QStringLiteral("variant_size_S"));
    click(dialog.get(), QStringLiteral("variant_color_Blanc"));
    click(dialog.get(), QStringLiteral("variant_color_Noir"));
    named<QLineEdit>(dialog.get(), QStringLiteral("variant_default_stock_field"))->setText(QStringLiteral("2,50"));
    click(dialog.get(), QStringLiteral("btn_generate_variant_matrix"));
    // The stored m / noir blocks M / Noir (keys ignore case and blanks).
    EXPECT_EQ(rowLabels(dialog.get()),
              (QStringList{QStringLiteral("m / noir TSH-01-M-NOIR - 4"), QStringLiteral("S / Noir TSH-01-S-NOIR #1E293B 2.5"),
                           QStringLiteral("S / Blanc TSH-01-S-BLANC #F8FAFC 2.5"), QStringLiteral("M / Blanc TSH-01-M-BLANC #F8FAFC 2.5")}));
    EXPECT_EQ(labelText(dialog.get(), QStringLiteral("variantMatrixCount")), QStringLiteral("Variantes générées (4)"));
    // The stored row's 4 plus three generated rows of 2.5 make 11.5.
    EXPECT_EQ(labelText(dialog.get(), QStringLiteral("variantMatrixTotal")), QStringLiteral("Stock total cumulé : 11.5"));

    click(dialog.get(), QStringLiteral("btn_generate_variant_matrix"));
    EXPECT_EQ(CartViews::currentNoticeText(dialog.get()), QStringLiteral("Toutes les combinaisons sélectionnées existent déjà."));
    EXPECT_EQ(dialog->model()->rows().size(), 4);

    // Only sizes: the empty colour, no dot; a negative default stock gives 0.
    click(dialog.get(), QStringLiteral("variant_color_Blanc"));
    // A second click switches a colour off, while S and M stay on from before, so XL makes three
    // sizes. S without a colour is another combination than S / Noir, so it is added and not taken
    // for a duplicate.
    click(dialog.get(), QStringLiteral("variant_color_Noir"));
    click(dialog.get(), QStringLiteral("variant_size_XL"));
    named<QLineEdit>(dialog.get(), QStringLiteral("variant_default_stock_field"))->setText(QStringLiteral("-3"));
    click(dialog.get(), QStringLiteral("btn_generate_variant_matrix"));
    EXPECT_EQ(rowLabels(dialog.get()).mid(4),
              (QStringList{QStringLiteral("S TSH-01-S - 0"), QStringLiteral("M TSH-01-M - 0"), QStringLiteral("XL TSH-01-XL - 0")}));
}

TEST_F(VariantMatrixEditorTest, SaveDeletesRemovedStoredRowsWritesTheBatchAndRecomputesTheParentStock)
{
    const ProductVariant gone = stored(QStringLiteral("L"), QStringLiteral("Rouge"), 9);
    const ProductVariant kept = stored(QStringLiteral("S"), QStringLiteral("Noir"), 1, false);
    auto dialog = opened();
    // Loading selects the sizes and colours of the stored rows where they match a preset, here in
    // row order with L / Rouge first.
    EXPECT_EQ(dialog->selectedSizes(), (QStringList{QStringLiteral("L"), QStringLiteral("S")}));
    ASSERT_EQ(dialog->model()->rows().size(), 2);

    // Both preselected sizes are switched off, then Rouge, which leaves M with Noir: exactly one
    // new row to generate.
    click(dialog.get(), QStringLiteral("variant_size_S"));
    click(dialog.get(), QStringLiteral("variant_size_L"));
    EXPECT_EQ(dialog->selectedColours(), (QStringList{QStringLiteral("Rouge"), QStringLiteral("Noir")}));
    click(dialog.get(), QStringLiteral("variant_size_M"));
    click(dialog.get(), QStringLiteral("variant_color_Rouge"));
    click(dialog.get(), QStringLiteral("btn_generate_variant_matrix"));
    ASSERT_EQ(dialog->model()->rows().size(), 3);
    ASSERT_EQ(rowLabels(dialog.get()).last(), QStringLiteral("M / Noir TSH-01-M-NOIR #1E293B 5"));

    // A stored row removed joins the deletions; a generated one removed does not.
    dialog->removeRow(0);
    EXPECT_EQ(dialog->idsToDelete(), QList<qint64>{*gone.id});
    // An index past the end must be ignored. With L / Rouge gone the others have moved up, S /
    // Noir to row 0 and M / Noir to row 1, and both must still be there for the edits below.
    dialog->removeRow(99);

    // Typed through the row's editors: the stock of S / Noir, the forced price and barcode of M / Noir.
    QLineEdit* stock = dialog->editField(0, VariantMatrixEditorModel::stock);
    ASSERT_TRUE(stock);
    EXPECT_EQ(stock->objectName(), QStringLiteral("variant_stock_0"));
    // The field already holds 1; without the selection the typed 3 would join it instead of
    // replacing it. The total becomes 3 + 5 = 8.
    stock->selectAll();
    QTest::keyClicks(stock, QStringLiteral("3"));
    EXPECT_EQ(labelText(dialog.get(), QStringLiteral("variantMatrixTotal")), QStringLiteral("Stock total cumulé : 8"));
    QLineEdit* price = dialog->editField(1, VariantMatrixEditorModel::price);
    // While no price is forced, the field shows the parent's price as its hint.
    EXPECT_EQ(price->placeholderText(), QStringLiteral("149.90"));
    QTest::keyClicks(price, QStringLiteral("12,5"));
    QLineEdit* barcode = dialog->editField(1, VariantMatrixEditorModel::barcode);
    // These are the characters a French keyboard's digit row gives without Shift: & for 1, é for 2
    // and so on up to à for 0, then & and é again. The store must get 123456789012.
    barcode->setText(QStringLiteral("&é\"'(-è_çà&é")); // committed by the save
    picture(dialog.get(), QStringLiteral("variant_matrix_wide"));

    // The success notice is looked for on the window, since the accepted dialog is closed by then.
    const QWidget* host = window.get();
    click(dialog.get(), QStringLiteral("btn_save_variant_matrix"));
    EXPECT_EQ(dialog->result(), int(QDialog::Accepted));
    EXPECT_EQ(CartViews::currentNoticeText(host), QStringLiteral("2 variante(s) enregistrée(s) pour « T-shirt coton »."));

    const QList<ProductVariant> now = db().catalog().getVariantsForProduct(parent.id);
    ASSERT_EQ(now.size(), 2);
    // The store returns its own order, not the editor's: M comes first although S was row 0.
    EXPECT_EQ(now.at(0).size_label, QStringLiteral("M"));
    EXPECT_EQ(now.at(0).price_ttc_override, 12.5);
    EXPECT_EQ(now.at(0).barcode, QStringLiteral("123456789012"));
    EXPECT_EQ(now.at(0).stock_reel, 5);
    // The id is unchanged, so the stored row was updated in place and not deleted and written
    // anew.
    EXPECT_EQ(now.at(1).id, kept.id);
    EXPECT_TRUE(now.at(1).is_active); // written back active
    EXPECT_EQ(now.at(1).stock_reel, 3);
    const Product parentNow = *db().catalog().getProductById(parent.id);
    // Recomputed from the variants that remain, 5 + 3 = 8; the 9 of the deleted row no longer
    // count.
    EXPECT_EQ(parentNow.stockReel, 8);
    EXPECT_TRUE(parentNow.hasVariants);
}

TEST_F(VariantMatrixEditorTest, CancelWritesNothingAndRemovingEveryRowSavesOnlyTheDeletions)
{
    stored(QStringLiteral("S"), QStringLiteral("Noir"), 2);
    {
        auto dialog = opened();
        dialog->removeRow(0);
        click(dialog.get(), QStringLiteral("variantMatrixCancel"));
        // Cancel closes with its own code 2, distinct from QDialog's Rejected (0) and Accepted
        // (1). The removal was still pending in the dialog and is dropped with it.
        EXPECT_EQ(dialog->result(), 2);
        EXPECT_EQ(db().catalog().getVariantsForProduct(parent.id).size(), 1);
    }
    // Opened afresh, the editor loads the row again, because the cancelled removal did not reach
    // the store.
    auto dialog = opened();
    dialog->removeRow(0);
    EXPECT_EQ(labelText(dialog.get(), QStringLiteral("variantMatrixEmpty")),
              QStringLiteral("Sélectionnez vos tailles et couleurs ci-dessus puis cliquez sur « Générer la matrice »."));
    click(dialog.get(), QStringLiteral("btn_save_variant_matrix"));
    // The notice counts variants written, so a save made up of deletions alone reports 0.
    EXPECT_EQ(CartViews::currentNoticeText(window.get()), QStringLiteral("0 variante(s) enregistrée(s) pour « T-shirt coton »."));
    EXPECT_TRUE(db().catalog().getVariantsForProduct(parent.id).isEmpty());
    EXPECT_EQ(db().catalog().getProductById(parent.id)->stockReel, 0);
    EXPECT_FALSE(db().catalog().getProductById(parent.id)->hasVariants);
}

TEST_F(VariantMatrixEditorTest, NarrowAndArabicPictures)
{
    stored(QStringLiteral("M"), QStringLiteral("Bleu"), 3);
    auto narrow = opened(420, 760);
    click(narrow.get(), QStringLiteral("variant_size_XS"));
    click(narrow.get(), QStringLiteral("btn_generate_variant_matrix"));
    narrow->generateBarcode(0);
    EXPECT_EQ(narrow->model()->rowAt(0).barcode.size(), 13);
    EXPECT_TRUE(narrow->model()->rowAt(0).barcode.startsWith(QStringLiteral("611")));
    picture(narrow.get(), QStringLiteral("variant_matrix_narrow"));
    // The left-to-right dialog is destroyed before the direction is turned, so the switch does not
    // reach it.
    narrow.reset();

    // Arabic turns the whole application around, as the locale controller does.
    const TestSupport::ApplicationDirection arabic(Qt::RightToLeft);
    auto rtl = opened();
    TestSupport::settleLayouts();
    picture(rtl.get(), QStringLiteral("variant_matrix_rtl"));
    // The row's name starts at the right edge of its card, past the code chip and the bin that
    // the left end holds.
    auto* rows = rtl->findChild<QListView*>(QStringLiteral("variantMatrixRows"));
    ASSERT_NE(rows, nullptr);
    const QRect card = rows->visualRect(rows->model()->index(0, 0));
    const QImage shot = rows->viewport()->grab().toImage();
    // The card's own colour, taken 9 pixels below its top edge, is the background against which
    // drawn text is told apart.
    const QColor fill = shot.pixelColor(card.center().x(), card.top() + 9);
    // Searches the right three fifths of the card, less 6 pixels at the edge, in a band 28 pixels
    // high. On a card 1000 wide the search starts 400 in and covers 600 - 6 = 594 columns.
    const auto name = TestSupport::inkColumns(shot, fill, QRect(card.left() + card.width() * 2 / 5, card.top() + 16,
                                                                card.width() * 3 / 5 - 6, 28));
    ASSERT_GE(name.first, 0);
    // The text must begin right of the centre and reach to within 40 pixels of the right edge. A
    // name still aligned to the left would fail one or both checks.
    EXPECT_GE(name.first, card.center().x());
    EXPECT_GE(name.second, card.right() - 40);
}

TEST_F(VariantMatrixEditorTest, TheEditFormOpensTheEditorOnTheArticleWithVariantsOn)
{
    login(QStringLiteral("admin"), QStringLiteral("4826"));
    EditProductDialog form(parent, window.get());
    QSignalSpy loaded(&form, &EditProductDialog::loaded);
    form.show();
    ASSERT_TRUE(loaded.wait(10000));
    named<ToggleSwitch>(&form, QStringLiteral("edit_switch_has_variants"))->click();
    bool seen = false;
    QString title;
    // The title is copied into a local while the editor is open, because d is not to be used once
    // the click has returned.
    whenModal<VariantMatrixEditorDialog>([&](VariantMatrixEditorDialog* d) { title = d->options().title; }, &seen);
    named<QPushButton>(&form, QStringLiteral("edit_btn_manage_variants"))->click();
    EXPECT_TRUE(seen);
    EXPECT_EQ(title, QStringLiteral("Variantes (Taille × Couleur) — T-shirt coton"));
    EXPECT_TRUE(form.isVisible());
}

// Variants made from the edit form change the article's stock and its variants flag: the form's
// own save afterwards is no change made on another station.
TEST_F(VariantMatrixEditorTest, TheEditFormSavesAfterItsOwnVariantsWereSaved)
{
    login(QStringLiteral("admin"), QStringLiteral("4826"));
    // Starts from the article as stored rather than from the fixture's copy, so later differences
    // come from the steps of this test.
    EditProductDialog form(*db().catalog().getProductById(parent.id), window.get());
    QSignalSpy loaded(&form, &EditProductDialog::loaded);
    form.show();
    ASSERT_TRUE(loaded.wait(10000));
    named<ToggleSwitch>(&form, QStringLiteral("edit_switch_has_variants"))->click();
    bool seen = false;
    whenModal<VariantMatrixEditorDialog>(
        [](VariantMatrixEditorDialog* d) {
            // The handler can run before the variants are loaded, and the steps after this one
            // need the loaded editor.
            KAVRI_WAIT_TRUE(!d->isLoading(), 10000);
            d->toggleSize(QStringLiteral("S"));
            d->toggleSize(QStringLiteral("M"));
            // Two sizes without a colour give two rows at the default stock of 5, hence the 10
            // checked at the end.
            d->generateMatrix();
            d->saveVariants();
        },
        &seen);
    named<QPushButton>(&form, QStringLiteral("edit_btn_manage_variants"))->click();
    ASSERT_TRUE(seen);
    ASSERT_EQ(db().catalog().getVariantsForProduct(parent.id).size(), 2);
    ASSERT_TRUE(db().catalog().getProductById(parent.id)->hasVariants);

    // The form was filled before the variants existed. Its save must change the name and still
    // keep the stock and the flag that the editor has written in the meantime.
    named<QLineEdit>(&form, QStringLiteral("editProductName"))->setText(QStringLiteral("T-shirt coton bio"));
    named<QPushButton>(&form, QStringLiteral("editProductSave"))->click();
    EXPECT_EQ(form.result(), int(QDialog::Accepted));
    const Product now = *db().catalog().getProductById(parent.id);
    EXPECT_EQ(now.label, QStringLiteral("T-shirt coton bio"));
    EXPECT_TRUE(now.hasVariants);
    EXPECT_EQ(now.stockReel, 10);
}

} // namespace
