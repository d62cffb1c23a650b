/*
 * Drives the variant matrix, category manager and product edit dialogs through their widgets, then
 * checks what the user sees and what the catalog store holds. The two save tests follow one path:
 * store a starting state, open the dialog, provoke a refusal, check the state it leaves, then
 * correct the input and save again in the same dialog. The other two check that the lot button
 * follows its switch and that a card's layout leaves room for the label. They share a fixture that
 * shows a 1280 by 800 window, used as the dialogs' parent.
 */
#include "test_support.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>

#include "management_tab_fixture.h"
#include "core/database/catalog_store.h"
#include "providers/catalog_provider.h"
#include "views/management/add_product_lot_dialog.h"
#include "views/management/category_management_dialog.h"
#include "views/management/edit_product_dialog.h"
#include "views/management/category_management_form.h"
#include "views/management/category_management_tree_model.h"
#include "views/management/variant_matrix_editor_delegate.h"
#include "views/management/variant_matrix_editor_dialog.h"
#include "views/management/variant_matrix_editor_model.h"
#include "views/widgets/toggle_switch.h"

namespace {

class CatvariantMendTest : public CartViewTest {
protected:
    void SetUp() override
    {
        CartViewTest::SetUp();
        window->resize(1280, 800);
        window->show();
    }

    // Looks a category up by exact name in the store itself, so a test sees what was written and
    // not what a dialog still holds. The result is empty when nothing matches, so a caller that
    // dereferences it needs the name to be stored.
    std::optional<PosCategory> storedNamed(const QString& name)
    {
        for (const PosCategory& c : db().catalog().getAllCategoriesList())
            if (c.name == name)
                return c;
        return std::nullopt;
    }
};

// Two rows given the same barcode: the batch finds the second new row by that barcode and
// writes it over the first, so one variant would vanish behind a success message.
TEST_F(CatvariantMendTest, TwoVariantsWithOneBarcodeAreRefusedBeforeAnyWrite)
{
    Product parent = product(42, QStringLiteral("T-shirt coton"), 149.9, 0);
    parent.ref = QStringLiteral("TSH-01");
    db().catalog().upsertProducts({parent});
    ProductVariant old;
    old.parent_product_id = parent.id;
    old.size_label = QStringLiteral("TU");
    old.stock_reel = 4;
    // Saved on its own first so that the row has a database id; the id is compared after the
    // refusal to prove that this same row is still there.
    const ProductVariant gone = db().catalog().saveProductVariantsBatch(parent.id, {old}).first();

    auto dialog = std::make_unique<VariantMatrixEditorDialog>(parent, window.get());
    QSignalSpy loaded(dialog.get(), &VariantMatrixEditorDialog::loaded);
    dialog->show();
    // The signal may already have come during show(); wait() alone would then sit out its time
    // waiting for a second one.
    ASSERT_TRUE(loaded.count() > 0 || loaded.wait(10000));
    // Gives the save a pending removal as well as two new rows, so the refusal has both kinds of
    // change to hold back.
    dialog->removeRow(0);
    dialog->toggleSize(QStringLiteral("S"));
    dialog->toggleSize(QStringLiteral("M"));
    dialog->generateMatrix();
    ASSERT_EQ(dialog->model()->rows().size(), 2);
    dialog->editField(0, VariantMatrixEditorModel::barcode)->setText(QStringLiteral("6110000000017"));
    // The blanks make the two texts differ, so the duplicate is found only if barcodes are
    // compared after trimming. The notice quotes the trimmed code.
    dialog->editField(1, VariantMatrixEditorModel::barcode)->setText(QStringLiteral(" 6110000000017 "));

    named<QPushButton>(dialog.get(), QStringLiteral("btn_save_variant_matrix"))->click();
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_FALSE(dialog->isSaving());
    EXPECT_EQ(CartViews::currentNoticeText(dialog.get()),
              QStringLiteral("Erreur sauvegarde variantes : le code-barres 6110000000017 est donné à plusieurs variantes."));
    // Nothing written, the removal included; the rows stay for a correction.
    const QList<ProductVariant> now = db().catalog().getVariantsForProduct(parent.id);
    ASSERT_EQ(now.size(), 1);
    EXPECT_EQ(now.first().id, gone.id);
    EXPECT_EQ(dialog->model()->rows().size(), 2);

    dialog->editField(1, VariantMatrixEditorModel::barcode)->setText(QStringLiteral("6110000000024"));
    named<QPushButton>(dialog.get(), QStringLiteral("btn_save_variant_matrix"))->click();
    EXPECT_EQ(dialog->result(), int(QDialog::Accepted));
    EXPECT_EQ(db().catalog().getVariantsForProduct(parent.id).size(), 2);
    // The removed TU row takes its 4 pieces with it and the two generated rows hold the default 5
    // each: 5 + 5 = 10.
    EXPECT_EQ(db().catalog().getProductById(parent.id)->stockReel, 10);
}

// A category changed on another till while it is in the form: the save is refused, and the
// manager must then show the stored state so that reopening the category lets it be saved.
TEST_F(CatvariantMendTest, ARefusedSaveRefreshesTheTreeSoTheReopenedCategorySaves)
{
    PosCategory epicerie;
    epicerie.name = QStringLiteral("Epicerie");
    epicerie.id = db().catalog().insertCategory(epicerie);
    // The insert went straight to the store, so the shared catalog holder has to reload to know
    // the new category.
    holders->catalog().reloadCategories();
    auto dialog = std::make_unique<CategoryManagementDialog>(window.get());
    dialog->show();
    // The form gets the category as it stands now; the update below makes that state out of date,
    // which the save must notice.
    dialog->form()->selectForEdit(*storedNamed(QStringLiteral("Epicerie")));

    PosCategory elsewhere = *storedNamed(QStringLiteral("Epicerie"));
    elsewhere.name = QStringLiteral("Epicerie fine");
    db().catalog().updateCategory(elsewhere);

    QLineEdit* name = named<QLineEdit>(dialog.get(), QStringLiteral("categoryManagementName"));
    name->setText(QStringLiteral("Alimentation"));
    named<QPushButton>(dialog.get(), QStringLiteral("categoryManagementSave"))->click();
    EXPECT_TRUE(CartViews::currentNoticeText(dialog.get()).startsWith(QStringLiteral("Erreur : Cette catégorie a été modifiée entre-temps")));
    EXPECT_FALSE(dialog->form()->isSaving());
    ASSERT_EQ(dialog->treeModel()->rowCount(), 1);
    EXPECT_EQ(dialog->treeModel()->rowAt(0).category.name, QStringLiteral("Epicerie fine"));

    // Taking the category from the refreshed tree row starts the form from the current state, so
    // the second save has no outside change to trip over.
    dialog->form()->selectForEdit(dialog->treeModel()->rowAt(0).category);
    name->setText(QStringLiteral("Alimentation"));
    named<QPushButton>(dialog.get(), QStringLiteral("categoryManagementSave"))->click();
    EXPECT_EQ(CartViews::currentNoticeText(dialog.get()), QStringLiteral("Catégorie \"Alimentation\" enregistrée."));
    EXPECT_TRUE(storedNamed(QStringLiteral("Alimentation")));
}

// The lot button appears with lot tracking and opens the lot entry over the edit form.
TEST_F(CatvariantMendTest, TheEditFormsLotButtonOpensTheLotEntryOnceTrackingIsOn)
{
    login(QStringLiteral("admin"), QStringLiteral("4826"));
    Product article = product(43, QStringLiteral("Lait frais"), 9.5, 12);
    db().catalog().upsertProducts({article});
    EditProductDialog form(article, window.get());
    QSignalSpy loaded(&form, &EditProductDialog::loaded);
    form.show();
    ASSERT_TRUE(loaded.wait(10000));
    QPushButton* lot = named<QPushButton>(&form, QStringLiteral("edit_btn_add_lot"));
    EXPECT_FALSE(lot->isVisibleTo(&form));
    named<ToggleSwitch>(&form, QStringLiteral("edit_switch_track_lots"))->click();
    ASSERT_TRUE(lot->isVisibleTo(&form));
    // Compares the part after the last double space, so anything set before the caption does not
    // matter.
    EXPECT_EQ(TestSupport::shownText(lot->text()).section(QStringLiteral("  "), -1), QStringLiteral("Ajouter Lot / DLC"));
    bool seen = false;
    // Set up before the click, because seen is read as soon as click() returns. The handler
    // rejects the lot dialog, and the form under it must stay open.
    whenModal<AddProductLotDialog>([](AddProductLotDialog* d) { d->reject(); }, &seen);
    lot->click();
    EXPECT_TRUE(seen);
    EXPECT_TRUE(form.isVisible());
}

// A phone-wide card keeps room for "XXL / Blanc"; a wide one keeps the full SKU chip.
TEST_F(CatvariantMendTest, ANarrowVariantCardLeavesTheLabelReadable)
{
    QFont bold;
    bold.setPixelSize(16);
    bold.setWeight(QFont::Bold);
    // Measured with the font at hand instead of a fixed number, since the width of the text
    // differs from one font to another.
    const int needed = QFontMetrics(bold).horizontalAdvance(QStringLiteral("XXL / Blanc"));
    EXPECT_GE(VariantMatrixEditorDelegate::layoutOf(QRect(0, 0, 340, 200)).label.width(), needed);
    EXPECT_EQ(VariantMatrixEditorDelegate::layoutOf(QRect(0, 0, 780, 120)).sku.width(), 190);
}

} // namespace
