/*
 * Checks the category management dialog, which shows the tree and an editing form together, and
 * its use from the new product form. Most tests store categories first, build the dialog through
 * one helper that reloads the catalogue holder, then click in the tree or fill the form. Results
 * are compared in the store as well as in the tree's rows. The last test opens the dialog from the
 * product form and expects that form to load its category paths again.
 */
#include "test_support.h"
#include "picture_ink.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QSignalSpy>
#include <QStyle>
#include <QTest>

#include "management_tab_fixture.h"
#include "core/database/catalog_store.h"
#include "providers/catalog_provider.h"
#include "views/management/category_editor_swatches.h"
#include "views/management/category_management_dialog.h"
#include "views/management/category_management_form.h"
#include "views/management/category_management_tree_delegate.h"
#include "views/management/category_management_tree_model.h"
#include "views/management/create_product_dialog.h"
#include "views/management/product_edit_confirm_dialog.h"

namespace {

class CategoryManagementTest : public CartViewTest {
protected:
    void SetUp() override
    {
        CartViewTest::SetUp();
        window->show();
    }

    // Writes to the store alone. The catalogue holder learns of it with the reload in opened().
    qint64 category(const QString& name, std::optional<qint64> parent = std::nullopt, qint64 order = 0)
    {
        PosCategory c;
        c.name = name;
        c.parent_id = parent;
        c.display_order = order;
        return db().catalog().insertCategory(c);
    }

    // Épicerie > Huiles > Olive, Boissons > Eaux.
    void tree()
    {
        // The orders 1 and 2 place Épicerie before Boissons, which fixes the row numbers the tests
        // tap: 0 Épicerie, 1 Huiles, 2 Olive, 3 Boissons, 4 Eaux.
        const qint64 epicerie = category(QStringLiteral("Épicerie"), std::nullopt, 1);
        const qint64 huiles = category(QStringLiteral("Huiles"), epicerie);
        category(QStringLiteral("Olive"), huiles);
        const qint64 boissons = category(QStringLiteral("Boissons"), std::nullopt, 2);
        category(QStringLiteral("Eaux"), boissons);
    }

    // The caller owns the dialog and ends it by dropping the pointer, before the window that is
    // its parent.
    std::unique_ptr<CategoryManagementDialog> opened(int width = 1280, int height = 800)
    {
        // The categories were inserted behind the holder's back, so it reloads before the dialog
        // is built.
        holders->catalog().reloadCategories();
        window->resize(width, height);
        auto dialog = std::make_unique<CategoryManagementDialog>(window.get());
        dialog->show();
        // Row rectangles are right only once the layouts have settled, and tapRow() clicks by
        // them.
        TestSupport::settleLayouts();
        return dialog;
    }

    static QStringList treeLines(CategoryManagementDialog* d)
    {
        QStringList lines;
        for (int i = 0; i < d->treeModel()->rowCount(); ++i) {
            const CategoryManagementRow row = d->treeModel()->rowAt(i);
            // Levels start at 0 here and give two blanks each: Olive, at level 2, is listed as "
            // Olive".
            lines << QString(row.level * 2, QLatin1Char(' ')) + row.category.name;
        }
        return lines;
    }

    // Clicks the middle of a row, or its add button, at the place where the delegate draws it.
    static void tapRow(CategoryManagementDialog* d, int row, bool addButton)
    {
        QListView* view = d->tree();
        const QRect rect = view->visualRect(d->treeModel()->index(row, 0));
        const int level = d->treeModel()->rowAt(row).level;
        // The part of the row left after the indent and the gap above it. A level 1 row starts 22
        // pixels in and 2 down, a main category 0 in and 6 down.
        const QRect logical = rect.adjusted(level == 0 ? 0 : (level == 1 ? 22 : 46), level == 0 ? 6 : 2, 0, 0);
        QPoint at = addButton ? CategoryManagementTreeDelegate::addButtonRect(logical, level).center() : logical.center();
        // The point is worked out for left to right, then mirrored within the full row, indent
        // included. Mirroring within the reduced rectangle would miss the button.
        at = QStyle::visualPos(view->layoutDirection(), rect, at);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
    }

    // The helpers take any widget, so they serve a dialog held by a test as well as the one a
    // modal handler receives.
    static QLineEdit* nameField(QWidget* d) { return named<QLineEdit>(d, QStringLiteral("categoryManagementName")); }
    static QComboBox* parentList(QWidget* d) { return named<QComboBox>(d, QStringLiteral("categoryManagementParent")); }
    static void save(QWidget* d) { named<QPushButton>(d, QStringLiteral("categoryManagementSave"))->click(); }

    static QStringList choices(QWidget* d)
    {
        QStringList texts;
        for (int i = 0; i < parentList(d)->count(); ++i)
            texts << parentList(d)->itemText(i);
        return texts;
    }

    // Reads the store, not the dialog, and returns the first match, so a name should occur once in
    // a test.
    std::optional<PosCategory> storedNamed(const QString& name)
    {
        for (const PosCategory& c : db().catalog().getAllCategoriesList())
            if (c.name == name)
                return c;
        return std::nullopt;
    }
};

TEST_F(CategoryManagementTest, EmptyCatalogueShowsTheFirstCategoryOfferAndThePlaceholder)
{
    auto dialog = opened();
    // With nothing stored, the tree gives way to its empty text and the form to its placeholder
    // until a creation starts.
    EXPECT_TRUE(dialog->isEmptyShown());
    EXPECT_EQ(labelText(dialog.get(), QStringLiteral("categoryManagementEmptyText")), QStringLiteral("Aucune catégorie configurée."));
    EXPECT_TRUE(dialog->form()->isPlaceholder());
    picture(dialog.get(), QStringLiteral("category_management_empty"));

    named<QPushButton>(dialog.get(), QStringLiteral("categoryManagementCreateFirst"))->click();
    EXPECT_TRUE(dialog->form()->isCreating());
    EXPECT_EQ(labelText(dialog.get(), QStringLiteral("categoryManagementFormTitle")), QStringLiteral("Créer une Catégorie / Rayon"));
    EXPECT_EQ(dialog->form()->chosenColour(), QStringLiteral("#2563EB"));
    // With no category to sit under, the root is the sole choice.
    EXPECT_EQ(choices(dialog.get()), QStringList{QStringLiteral("Niveau 1 : Catégorie Principale (Racine)")});
}

TEST_F(CategoryManagementTest, DrawsThreeLevelsAndOffersParentsWithoutTheEditedBranch)
{
    tree();
    // No category has the id 999, so this one has no place in the tree.
    category(QStringLiteral("Orpheline"), 999);
    category(QStringLiteral("Zéro"), 0, 3);
    auto dialog = opened();
    // The orphan is drawn nowhere; a parent of 0 is a main category.
    EXPECT_EQ(treeLines(dialog.get()),
              (QStringList{QStringLiteral("Épicerie"), QStringLiteral("  Huiles"), QStringLiteral("    Olive"), QStringLiteral("Boissons"),
                           QStringLiteral("  Eaux"), QStringLiteral("Zéro")}));

    // Row 0 is Épicerie. A click on the row itself edits it, one on its add button starts a child.
    tapRow(dialog.get(), 0, false);
    ASSERT_TRUE(dialog->form()->edited());
    EXPECT_EQ(dialog->form()->edited()->name, QStringLiteral("Épicerie"));
    EXPECT_TRUE(dialog->treeModel()->index(0).data(CategoryManagementTreeModel::HighlightRole).toBool());
    // Neither itself nor what lies below it; the orphan keeps an empty parent name.
    EXPECT_EQ(choices(dialog.get()),
              (QStringList{QStringLiteral("Niveau 1 : Catégorie Principale (Racine)"), QStringLiteral("Sous-catégorie de : Boissons"),
                           QStringLiteral("Sous-catégorie de : Zéro"), QStringLiteral("Sous-sous-catégorie : Boissons > Eaux"),
                           QStringLiteral("Sous-sous-catégorie :  > Orpheline")}));
    picture(dialog.get(), QStringLiteral("category_management_wide_editing"));

    // The add button of a sub-category starts a sub-sub-category under it.
    tapRow(dialog.get(), 1, true);
    EXPECT_TRUE(dialog->form()->isCreating());
    EXPECT_EQ(dialog->form()->chosenParent(), dialog->treeModel()->rowAt(1).category.id);
    EXPECT_EQ(parentList(dialog.get())->currentText(), QStringLiteral("Sous-sous-catégorie : Épicerie > Huiles"));
}

TEST_F(CategoryManagementTest, SaveValidatesTheNameAndReadsTheOrderAsAWholeNumber)
{
    tree();
    auto dialog = opened();
    named<QPushButton>(dialog.get(), QStringLiteral("categoryManagementNewRayon"))->click();
    nameField(dialog.get())->setText(QStringLiteral("   "));
    save(dialog.get());
    // Blanks alone are no name. The form stays in creation, so the user can correct it.
    EXPECT_EQ(CartViews::currentNoticeText(dialog.get()), QStringLiteral("Veuillez saisir un nom de catégorie."));
    EXPECT_TRUE(dialog->form()->isCreating());

    struct Case {
        const char* name;
        const char* order;
        qint64 stored;
    };
    // "abc" and "1.5" are no whole numbers and give 0. " 7 " is read without its blanks, and "-2"
    // keeps its sign.
    for (const Case& c : {Case{"Abc", "abc", 0}, Case{"Demi", "1.5", 0}, Case{"Sept", " 7 ", 7}, Case{"Moins", "-2", -2}}) {
        // A successful save puts the form back to its placeholder, so each case has to start a new
        // creation.
        dialog->form()->startCreateNew();
        nameField(dialog.get())->setText(QString::fromLatin1(c.name));
        named<QLineEdit>(dialog.get(), QStringLiteral("categoryManagementOrder"))->setText(QString::fromLatin1(c.order));
        save(dialog.get());
        const std::optional<PosCategory> stored = storedNamed(QString::fromLatin1(c.name));
        ASSERT_TRUE(stored) << c.name;
        EXPECT_EQ(stored->display_order, c.stored) << c.name;
        EXPECT_EQ(stored->color_hex, QStringLiteral("#2563EB"));
    }
    // The notice is the one of the last case, "Moins".
    EXPECT_EQ(CartViews::currentNoticeText(dialog.get()), QStringLiteral("Catégorie \"Moins\" enregistrée."));
    EXPECT_TRUE(dialog->form()->isPlaceholder());
    // The holder reloaded: the tree shows the new main categories at once.
    EXPECT_TRUE(treeLines(dialog.get()).contains(QStringLiteral("Sept")));
}

TEST_F(CategoryManagementTest, EditingMovesASubCategoryToTheRootAndDropsItsPicture)
{
    tree();
    // Changed in the store before opened(), whose reload brings the picture and the colour to the
    // dialog.
    PosCategory huiles = *storedNamed(QStringLiteral("Huiles"));
    huiles.image_path = QStringLiteral("/nowhere/huiles.png");
    huiles.color_hex = QStringLiteral("80DC2626");
    db().catalog().updateCategory(huiles);
    auto dialog = opened();
    // The category is read again from the store, so the form starts from what the update left
    // there.
    dialog->form()->selectForEdit(*storedNamed(QStringLiteral("Huiles")));
    // A stored colour outside the palette marks no swatch.
    EXPECT_FALSE(dialog->findChild<CategoryEditorSwatches*>()->selected());
    named<QPushButton>(dialog.get(), QStringLiteral("categoryManagementRemoveImage"))->click();
    // Index 0 is the root. The change of index alone does not emit activated(), so the test does
    // it as a user's choice would.
    parentList(dialog.get())->setCurrentIndex(0);
    emit parentList(dialog.get())->activated(0);
    save(dialog.get());

    const PosCategory stored = *storedNamed(QStringLiteral("Huiles"));
    // No parent and a parent of 0 both stand for a main category.
    EXPECT_EQ(stored.parent_id.value_or(0), 0);
    EXPECT_FALSE(stored.image_path);
    // The colour marked no swatch and none was tapped, so it is stored again exactly as it was.
    EXPECT_EQ(stored.color_hex, QStringLiteral("80DC2626"));
    // Looked up by id, because a move to the root can change the row.
    const int at = dialog->treeModel()->rowOf(stored.id);
    ASSERT_GE(at, 0);
    EXPECT_EQ(dialog->treeModel()->rowAt(at).level, 0);
    // Its child came along one level up.
    EXPECT_EQ(dialog->treeModel()->rowAt(at + 1).category.name, QStringLiteral("Olive"));
    // Olive was at level 2 under Huiles at level 1. With Huiles at 0 it stands at 1, in the row
    // just after it.
    EXPECT_EQ(dialog->treeModel()->rowAt(at + 1).level, 1);
}

TEST_F(CategoryManagementTest, DeletingAskFirstThenTakesTheBranchAndLeavesProductsAlone)
{
    tree();
    Product p = product(7, QStringLiteral("Huile d'olive"), 45, 3);
    // The product refers to the category by name, which lets the end of the test show that the
    // text outlives the category.
    p.subcategory = QStringLiteral("Huiles");
    db().catalog().upsertProducts({p});
    auto dialog = opened();
    dialog->form()->selectForEdit(*storedNamed(QStringLiteral("Épicerie")));

    QString asked;
    whenModal<ProductEditConfirmDialog>([&](ProductEditConfirmDialog* d) {
        asked = d->options().title;
        // Refusing must leave the category in place, while the title is kept to check which
        // question was asked.
        d->reject();
    });
    named<QPushButton>(dialog.get(), QStringLiteral("categoryManagementDelete"))->click();
    EXPECT_EQ(asked, QStringLiteral("Confirmer la suppression"));
    EXPECT_TRUE(storedNamed(QStringLiteral("Épicerie")));

    // A second handler for the second click, this time accepting.
    whenModal<ProductEditConfirmDialog>([](ProductEditConfirmDialog* d) { d->accept(); });
    named<QPushButton>(dialog.get(), QStringLiteral("categoryManagementDelete"))->click();
    // The whole branch goes: the category, its child and its grandchild. Boissons and Eaux stay.
    EXPECT_FALSE(storedNamed(QStringLiteral("Épicerie")));
    EXPECT_FALSE(storedNamed(QStringLiteral("Huiles")));
    EXPECT_FALSE(storedNamed(QStringLiteral("Olive")));
    EXPECT_TRUE(dialog->form()->isPlaceholder());
    EXPECT_EQ(treeLines(dialog.get()), (QStringList{QStringLiteral("Boissons"), QStringLiteral("  Eaux")}));
    // The product still names Huiles, which no longer exists as a category.
    EXPECT_EQ(db().catalog().getProductById(7)->subcategory, QStringLiteral("Huiles"));
}

TEST_F(CategoryManagementTest, NarrowAndArabicPictures)
{
    tree();
    auto dialog = opened(420, 760);
    dialog->form()->selectForEdit(*storedNamed(QStringLiteral("Huiles")));
    TestSupport::settleLayouts();
    picture(dialog.get(), QStringLiteral("category_management_narrow"));
    // The left-to-right dialog is closed before the application turns, and the next one is built
    // under the new direction.
    dialog.reset();

    TestSupport::ApplicationDirection arabic(Qt::RightToLeft);
    auto rtl = opened();
    // Row 0 is Épicerie. Its add button is hit only if the point is mirrored as the drawing is,
    // which the chosen parent then confirms.
    tapRow(rtl.get(), 0, true);
    EXPECT_TRUE(rtl->form()->isCreating());
    EXPECT_EQ(rtl->form()->chosenParent(), storedNamed(QStringLiteral("Épicerie"))->id);
    picture(rtl.get(), QStringLiteral("category_management_rtl"));

    // A rayon's name stands beside its colour mark on the right, not against the buttons.
    QListView* view = rtl->tree();
    const QRect row = view->visualRect(rtl->treeModel()->index(0, 0));
    // The button's rectangle is computed left to right in the row less its gap of 6, then mirrored
    // within the full row, as tapRow() does for its point.
    const QRect add = QStyle::visualRect(Qt::RightToLeft, row, CategoryManagementTreeDelegate::addButtonRect(row.adjusted(0, 6, 0, 0), 0));
    // The span where the name can stand. With the button ending at x 100 and the row at 500, it
    // starts at 104 and is 360 wide, up to 463.
    const QRect between(add.right() + 4, row.top() + 6, row.right() - 36 - (add.right() + 4), row.height() - 6); // the mark excluded
    const QImage shot = view->viewport()->grab().toImage();
    // The pixel at the middle, 10 below the top of the row, serves as the background colour
    // against which the ink is looked for.
    const auto [first, last] = TestSupport::inkColumns(shot, shot.pixelColor(between.center().x(), row.top() + 10), between);
    // Without any ink in the span there is no first column to compare, so the test stops here.
    ASSERT_GE(first, 0);
    // The first column with ink must lie in the right half, next to the colour mark.
    EXPECT_GT(first, between.center().x()) << "the name keeps to the buttons' side";
}

TEST_F(CategoryManagementTest, TheNewProductFormReloadsItsPathsAfterTheManagerCloses)
{
    login(QStringLiteral("admin"), QStringLiteral("4826"));
    auto form = std::make_unique<CreateProductDialog>(QString(), window.get());
    // The spy is in place before the form is shown, so the first load cannot slip by.
    QSignalSpy loaded(form.get(), &CreateProductDialog::loaded);
    form->show();
    ASSERT_TRUE(loaded.wait(10000));
    // Reads the paths from the form at each call, so the same check serves before and after the
    // reload.
    auto keysOf = [&] {
        QStringList keys;
        for (const auto& path : form->categoryPaths())
            keys << path.key();
        return keys;
    };
    // Absent at first, which makes its presence at the end proof of a reload.
    EXPECT_FALSE(keysOf().contains(QStringLiteral("Bazar||||")));

    // Runs on the manager once it is open: it creates a main category and saves it, all before the
    // form gets control back.
    whenModal<CategoryManagementDialog>([](CategoryManagementDialog* d) {
        d->form()->startCreateNew();
        nameField(d)->setText(QStringLiteral("Bazar"));
        save(d);
    });
    named<QPushButton>(form.get(), QStringLiteral("createProductManageCategories"))->click();
    // The second load may already have come by the time the click returns. The count covers that
    // case, since wait() sees only signals that arrive after it starts.
    ASSERT_TRUE(loaded.count() > 1 || loaded.wait(10000));
    EXPECT_TRUE(keysOf().contains(QStringLiteral("Bazar||||")));
}

} // namespace
