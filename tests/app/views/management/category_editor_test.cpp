/*
 * Drives the category editor inside the open tab: creating, editing, moving and recolouring a
 * category, and refusing a save over a record that changed or vanished meanwhile. Each test fills
 * the editor's fields by object name, clicks save, then compares the notice, the stored category
 * and the queue of writes. A successful save closes the editor, a refused one leaves it open with
 * the typed text. The last test needs no tab and checks how a text becomes a display order.
 */
#include "test_support.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "categories_fixture.h"
#include "views/management/category_editor_swatches.h"

namespace {

using Action = CategoriesTabDelegate::Action;

} // namespace

class CategoryEditorTest : public CategoriesTabFixture {
protected:
    // These accessors look the widgets up through the tab at each call, so open() has to come
    // first.
    CategoryEditor* editor() const { return tab->editor(); }
    QLineEdit* nameField() const { return tab->findChild<QLineEdit*>(QStringLiteral("categoryEditorName")); }
    QLineEdit* orderField() const { return tab->findChild<QLineEdit*>(QStringLiteral("categoryEditorOrder")); }
    QComboBox* parentList() const { return tab->findChild<QComboBox*>(QStringLiteral("categoryEditorParent")); }
    QPushButton* saveButton() const { return tab->findChild<QPushButton*>(QStringLiteral("categoryEditorSave")); }

    QStringList parentChoices() const
    {
        QStringList choices;
        for (int i = 0; i < parentList()->count(); ++i)
            choices << parentList()->itemText(i);
        return choices;
    }

    // Picks a parent as a user would, by its displayed text.
    void chooseParent(const QString& text)
    {
        const int index = parentList()->findText(text);
        ASSERT_GE(index, 0) << text.toStdString();
        parentList()->setCurrentIndex(index);
        // Setting the index from code does not emit activated(), which Qt keeps for a choice made
        // by the user, so it is emitted by hand.
        emit parentList()->activated(index);
    }

    // Saves and waits for the editor to close on the reload.
    void saveAndWait()
    {
        saveButton()->click();
        // Both conditions count: a closed editor may still be saving, and one that is no longer
        // saving may have been refused and still be open.
        KAVRI_WAIT_TRUE(!editor()->isOpen() && !editor()->isSaving(), 10000);
    }
};

TEST_F(CategoryEditorTest, CreatesARayonThenASubCategoryFromItsPlus)
{
    open();
    tab->findChild<QPushButton*>(QStringLiteral("categoriesTabNew"))->click();
    EXPECT_EQ(editor()->title(), QStringLiteral("Nouveau Rayon Principal"));
    EXPECT_EQ(editor()->colorHex(), QStringLiteral("#2563EB"));
    EXPECT_EQ(orderField()->text(), QStringLiteral("0"));
    picture(window.get(), QStringLiteral("category_editor_new_rayon"));

    // A name made of blanks counts as empty: a notice, an open editor and nothing stored.
    nameField()->setText(QStringLiteral("   "));
    saveButton()->click();
    EXPECT_EQ(notice(), QStringLiteral("Veuillez saisir un nom pour le rayon ou la catégorie."));
    EXPECT_TRUE(editor()->isOpen());
    EXPECT_TRUE(db().catalog().getAllCategoriesList().isEmpty());

    // The blanks around the name are dropped before it is stored, and a negative order is
    // accepted.
    nameField()->setText(QStringLiteral("  Boissons  "));
    orderField()->setText(QStringLiteral("-3"));
    saveAndWait();
    EXPECT_EQ(notice(), QStringLiteral("Rayon \"Boissons\" enregistré avec succès."));
    const QList<PosCategory> stored = db().catalog().getAllCategoriesList();
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored[0].name, QStringLiteral("Boissons"));
    EXPECT_EQ(stored[0].display_order, -3);
    EXPECT_EQ(stored[0].color_hex, QStringLiteral("#2563EB"));
    // The record is marked "synced" even with the ERP offline. What is still to be sent shows in
    // the queue, one "create".
    EXPECT_EQ(stored[0].sync_status, QStringLiteral("synced"));
    EXPECT_EQ(queued(QStringLiteral("create")), 1);
    // The tree is waited for because tap() below needs the new row.
    KAVRI_WAIT_EQ(shownNames(), QStringList{QStringLiteral("Boissons")}, 10000);

    const qint64 rayon = stored[0].id;
    // The plus opens the editor with this rayon as parent already chosen.
    tap(rayon, Action::addChild);
    EXPECT_EQ(editor()->title(), QStringLiteral("Ajouter une Sous-catégorie"));
    EXPECT_EQ(editor()->parentId(), rayon);
    EXPECT_EQ(parentList()->currentText(), QStringLiteral("Boissons"));
    // The title follows the parent: without one the new category is a rayon, with one a
    // subcategory. Going back to Boissons restores the parent for the save.
    chooseParent(QStringLiteral("Aucun (Rayon racine principal)"));
    EXPECT_EQ(editor()->title(), QStringLiteral("Nouveau Rayon Principal"));
    chooseParent(QStringLiteral("Boissons"));
    nameField()->setText(QStringLiteral("Sodas"));
    orderField()->setText(QStringLiteral("2.5"));
    // The swatch replaces the default colour the editor opened with.
    editor()->findChild<CategoryEditorSwatches*>()->swatch(3)->click();
    EXPECT_EQ(editor()->colorHex(), QStringLiteral("#F59E0B"));
    saveAndWait();
    KAVRI_WAIT_EQ(shownNames(), (QStringList{QStringLiteral("Boissons"), QStringLiteral(">Sodas")}), 10000);
    // Two categories are stored by now and Sodas, with order 0 against -3 for Boissons, is
    // expected last.
    const PosCategory sodas = db().catalog().getAllCategoriesList().last();
    EXPECT_EQ(sodas.parent_id, rayon);
    EXPECT_EQ(sodas.display_order, 0) << "a decimal order is stored as 0";
    EXPECT_EQ(sodas.color_hex, QStringLiteral("#F59E0B"));
}

TEST_F(CategoryEditorTest, EditsRenameRecolourReparentAndDropThePicture)
{
    // A branch of three levels and a second rayon. Sodas, in the middle, has an image and an ERP
    // id but no colour.
    const qint64 rayon = addCategory(QStringLiteral("Boissons"), std::nullopt, {{"color_hex", "#10B981"}});
    const qint64 sodas = addCategory(QStringLiteral("Sodas"), rayon, {{"image_path", "assets/missing.png"}, {"dolibarr_id", 9}});
    const qint64 colas = addCategory(QStringLiteral("Colas"), sodas);
    const qint64 other = addCategory(QStringLiteral("Épicerie"), std::nullopt, {{"color_hex", "#123456"}});
    open();

    // The parent list offers neither the category nor what lies under it.
    tap(sodas, Action::edit);
    EXPECT_EQ(editor()->title(), QStringLiteral("Modifier : Sodas"));
    EXPECT_EQ(editor()->colorHex(), QStringLiteral("#2563EB")) << "a category without colour opens with the default";
    // Sodas itself and Colas below it are missing: either one as parent would close a loop.
    EXPECT_EQ(parentChoices(), (QStringList{QStringLiteral("Aucun (Rayon racine principal)"), QStringLiteral("Boissons"), QStringLiteral("Épicerie")}));
    EXPECT_TRUE(tab->model()->isHighlighted(rowOf(sodas)));
    EXPECT_TRUE(tab->findChild<QPushButton*>(QStringLiteral("categoryEditorRemoveImage"))->isVisible());
    picture(window.get(), QStringLiteral("category_editor_edit_wide"));

    // To the top level, without its picture: its own level 3 follows it.
    nameField()->setText(QStringLiteral(" Softs "));
    chooseParent(QStringLiteral("Aucun (Rayon racine principal)"));
    tab->findChild<QPushButton*>(QStringLiteral("categoryEditorRemoveImage"))->click();
    // The button goes as soon as the picture is dropped in the editor. The stored record changes
    // with the save.
    EXPECT_FALSE(tab->findChild<QPushButton*>(QStringLiteral("categoryEditorRemoveImage"))->isVisible());
    saveAndWait();
    const PosCategory softs = stored(sodas);
    EXPECT_EQ(softs.name, QStringLiteral("Softs"));
    // A missing parent and a parent of 0 both mean top level, so either one passes.
    EXPECT_EQ(softs.parent_id.value_or(0), 0);
    EXPECT_FALSE(softs.image_path.has_value());
    // Sodas had no colour. The default the editor displayed is now stored, although no swatch was
    // tapped.
    EXPECT_EQ(softs.color_hex, QStringLiteral("#2563EB"));
    // The ERP id is not among the fields and comes through the save unchanged.
    EXPECT_EQ(softs.dolibarr_id, 9);
    EXPECT_EQ(queued(QStringLiteral("update")), 1);
    // Colas has moved from level 3 to level 2, hence a single mark. The wait also covers the row
    // of Softs, since its level is read in the same condition.
    KAVRI_WAIT_TRUE(shownNames().contains(QStringLiteral(">Colas")) && rowOf(sodas) >= 0
                        && tab->model()->rowAt(rowOf(sodas)).level == CategoryTreeRow::Level::top, 10000);

    // A colour from outside the palette stays unless a swatch is tapped.
    tap(other, Action::edit);
    // #123456 matches no swatch, so none is selected and the save has to keep the colour it was
    // given.
    EXPECT_FALSE(editor()->findChild<CategoryEditorSwatches*>()->selected().has_value());
    saveAndWait();
    EXPECT_EQ(stored(other).color_hex, QStringLiteral("#123456"));

    // A level 3 moved under another rayon.
    tap(colas, Action::edit);
    chooseParent(QStringLiteral("Épicerie"));
    // Moved and recoloured in one save. Both changes are read back from the store below.
    editor()->findChild<CategoryEditorSwatches*>()->swatch(9)->click();
    saveAndWait();
    EXPECT_EQ(stored(colas).parent_id, other);
    EXPECT_EQ(stored(colas).color_hex, QStringLiteral("#E11D48"));
}

TEST_F(CategoryEditorTest, AnEditOverAChangeMadeElsewhereIsRefusedAndKeepsTheEditorOpen)
{
    const qint64 rayon = addCategory(QStringLiteral("Boissons"));
    const qint64 sodas = addCategory(QStringLiteral("Sodas"), rayon);
    open();

    tap(sodas, Action::edit);
    nameField()->setText(QStringLiteral("Boissons gazeuses"));
    // Written straight to the database after the editor has loaded the category, so the editor
    // still holds "Sodas" as the name it started from.
    db().writer()->execute(QStringLiteral("UPDATE categories SET name = 'Softs' WHERE id = ?"), {sodas});
    saveButton()->click();
    EXPECT_TRUE(notice().startsWith(QStringLiteral("Erreur : Cette catégorie a été modifiée entre-temps"))) << notice().toStdString();
    EXPECT_TRUE(editor()->isOpen());
    // A refusal also ends the saving state, otherwise the editor could not be used for another
    // try.
    EXPECT_FALSE(editor()->isSaving());
    EXPECT_EQ(nameField()->text(), QStringLiteral("Boissons gazeuses"));
    // The name written meanwhile stays in the store, and the typed one does not replace it.
    EXPECT_EQ(stored(sodas).name, QStringLiteral("Softs"));
    // The tree then shows the other station's name; the editor keeps what was typed.
    KAVRI_WAIT_TRUE(shownNames().contains(QStringLiteral(">Softs")), 10000);
    // Checked again after the tree has reloaded, as the reload must not refill the field.
    EXPECT_EQ(nameField()->text(), QStringLiteral("Boissons gazeuses"));
    picture(window.get(), QStringLiteral("category_editor_refused"));

    db().writer()->execute(QStringLiteral("DELETE FROM categories WHERE id = ?"), {sodas});
    // The row is gone from the table, so the category is built by hand instead of being read with
    // stored().
    editor()->startEdit(PosCategory::fromMap({{"id", sodas}, {"name", "Softs"}, {"parent_id", rayon}}));
    saveButton()->click();
    EXPECT_TRUE(notice().startsWith(QStringLiteral("Erreur : Cette catégorie a été supprimée entre-temps"))) << notice().toStdString();
    EXPECT_FALSE(db().catalog().getCategoryById(sodas).has_value());
    // Neither of the two refused saves left a write in the queue.
    EXPECT_EQ(queued(QStringLiteral("update")), 0);

    // Escape closes the editor without saving.
    QTest::keyClick(nameField(), Qt::Key_Escape);
    EXPECT_FALSE(editor()->isOpen());
}

TEST(CategoryEditorOrderTest, OnlyAWholeNumberIsAnOrder)
{
    // Blanks around the number and a minus sign are accepted, a plus sign is not. The last text
    // has 20 digits and exceeds a 64-bit integer, whose largest value has 19, so it gives 0 like
    // any other unreadable text.
    const QList<std::pair<QString, qint64>> cases{{"4", 4}, {" -3 ", -3}, {"2.5", 0}, {"", 0}, {"abc", 0}, {"+2", 0}, {"99999999999999999999", 0}};
    for (const auto& [text, order] : cases)
        EXPECT_EQ(CategoryEditor::displayOrderOf(text), order) << text.toStdString();
}
