/*
 * Checks the categories tab at two depths. The first test feeds hand-made lists to the static
 * functions that filter, count and colour the tree, without window or database. The others store
 * categories and products first, open the tab, then click its buttons and compare rows, labels,
 * dialogs and stored records. Rows, notices and the editor follow a deletion or a sync with a
 * delay, so those tests wait for the expected state before reading what depends on it.
 */
#include "test_support.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "categories_fixture.h"
#include "views/management/categories_tab_delete_dialog.h"

namespace {

using Action = CategoriesTabDelegate::Action;

// Builds a category in memory with its id chosen by the caller, so that a list can hold parents
// that are zero or missing.
PosCategory category(qint64 id, const QString& name, std::optional<qint64> parent = std::nullopt, std::optional<QString> colour = std::nullopt)
{
    PosCategory c;
    c.id = id;
    c.name = name;
    c.parent_id = parent;
    c.color_hex = colour;
    return c;
}

// The subcategory stays unset when it is not given, which is not the same as an empty text.
Product product(const QString& category, std::optional<QString> subcategory = std::nullopt)
{
    Product p;
    p.category = category;
    p.subcategory = subcategory;
    return p;
}

// Each entry holds a case: a parent of 0 counts as top level just like no parent, "zz" is no
// colour, and the last two have no place in a tree of three levels.
const QList<PosCategory> kTree{
    category(1, QStringLiteral("Boissons"), std::nullopt, QStringLiteral("#10B981")),
    category(2, QStringLiteral("Sodas"), 1),
    category(3, QStringLiteral("Colas"), 2, QStringLiteral("zz")),
    category(4, QStringLiteral("Épicerie"), 0),
    category(5, QStringLiteral("Conserves"), 4, QStringLiteral("#F59E0B")),
    category(6, QStringLiteral("Thon"), 5),
    category(7, QStringLiteral("Sous thon"), 6),   // under a level 3: never shown
    category(8, QStringLiteral("Orphelin"), 99),   // parent missing: never shown
};

} // namespace

TEST(CategoryTreeTest, FilterCountsAndColours)
{
    struct Case {
        const char* what;
        QString filter;
        QStringList tops;
    };
    // A match on level 2 brings back the rayon above it, not the matching category. Level 3 names
    // are not searched, so "colas" finds nothing although Colas lies under Boissons.
    const QList<Case> cases{
        {"empty lets every rayon through", QString(), {"Boissons", "Épicerie"}},
        {"a rayon's name, any case and blanks", QStringLiteral("  BOISS "), {"Boissons"}},
        {"a level-2 name shows its rayon", QStringLiteral("conserv"), {"Épicerie"}},
        {"a level-3 name shows nothing", QStringLiteral("colas"), {}},
    };
    for (const Case& c : cases) {
        QStringList tops;
        for (const PosCategory& top : CategoryTree::shownTopLevels(kTree, c.filter))
            tops << top.name;
        EXPECT_EQ(tops, c.tops) << c.what;
    }
    // Eight categories less the two top ones, Boissons and Épicerie. The two that are never shown
    // still count.
    EXPECT_EQ(CategoryTree::subCategoryCount(kTree), 6);

    // The names vary in case, and one product sits in Épicerie with a subcategory that also exists
    // under Boissons.
    const QList<Product> products{product(QStringLiteral("boissons"), QStringLiteral("Sodas")), product(QStringLiteral("Boissons")),
                                  product(QStringLiteral("Épicerie"), QStringLiteral("SODAS")), product(QStringLiteral("Tous")),
                                  product(QString()), product(QStringLiteral("tous"))};
    // "boissons" and "Boissons" both match, as case is ignored.
    EXPECT_EQ(CategoryTree::productCountForCategory(products, QStringLiteral("Boissons")), 2);
    // The subcategory's name alone decides: "SODAS" counts although its product is filed under
    // Épicerie.
    EXPECT_EQ(CategoryTree::productCountForSubcategory(products, QStringLiteral("Sodas")), 2);
    // An empty name matches nothing, not even the product whose category is empty.
    EXPECT_EQ(CategoryTree::productCountForCategory(products, QString()), 0);
    // "Tous" is compared exactly: the lower-case one counts.
    EXPECT_EQ(CategoryTree::linkedProductCount(products), 4);

    const QColor fallback(Qt::blue);
    // The fallback is a colour found nowhere in the tree, so a row that shows it can only have got
    // it for want of its own or its parent's.
    const QList<CategoryTreeRow> rows = CategoryTree::rowsOf(kTree, products, QString(), fallback);
    QStringList shown;
    for (const CategoryTreeRow& row : rows)
        shown << QString::number(int(row.level)) + row.category.name;
    EXPECT_EQ(shown, (QStringList{"1Boissons", "2Sodas", "3Colas", "1Épicerie", "2Conserves", "3Thon"}));
    // The indices below follow the list just checked: 0 Boissons, 1 Sodas, 2 Colas, 3 Épicerie, 4
    // Conserves, 5 Thon.
    EXPECT_EQ(rows[0].colour, QColor(0x10, 0xB9, 0x81));
    EXPECT_EQ(rows[1].colour, rows[0].colour) << "level 2 without colour takes its rayon's";
    EXPECT_EQ(rows[2].colour, rows[1].colour) << "level 3 takes its level 2's, its own malformed one ignored";
    EXPECT_EQ(rows[3].colour, fallback);
    // Thon has no colour and takes that of Conserves, #F59E0B, while the rayon above both stays on
    // the fallback.
    EXPECT_EQ(rows[5].colour, QColor(0xF5, 0x9E, 0x0B));
    EXPECT_EQ(rows[0].productCount, 2);
    // Direct children only: Sodas counts, Colas below it does not.
    EXPECT_EQ(rows[0].childCount, 1);
    EXPECT_EQ(rows[1].productCount, 2);
    // Colas ends the Boissons card. Épicerie opens the next one and has two rows after it.
    EXPECT_TRUE(rows[2].lastOfCard);
    EXPECT_FALSE(rows[3].lastOfCard);
}

class CategoriesTabTest : public CategoriesTabFixture {};

TEST_F(CategoriesTabTest, WithoutCategoriesTheTabInvitesToCreateTheFirstRayon)
{
    open(1280, 760);
    EXPECT_EQ(tab->countText(), QStringLiteral("0 rayon(s) · 0 sous-catégorie(s)"));
    EXPECT_TRUE(tab->isEmptyShown());
    auto* first = tab->findChild<QPushButton*>(QStringLiteral("categoriesTabCreateFirst"));
    ASSERT_TRUE(first->isVisible());
    picture(window.get(), QStringLiteral("categories_tab_empty"));
    first->click();
    EXPECT_TRUE(tab->editor()->isOpen());
    EXPECT_EQ(tab->editor()->title(), QStringLiteral("Nouveau Rayon Principal"));
}

TEST_F(CategoriesTabTest, ShowsTheTreeInOrderWithCountsAndFollowsTheFilter)
{
    // The orders go against the order of insertion: Boissons has 2 and Épicerie 1. Hygiène, given
    // none, is expected ahead of both.
    const qint64 boissons = addCategory(QStringLiteral("Boissons"), std::nullopt,
                                        {{"display_order", 2}, {"color_hex", "#10B981"}, {"dolibarr_id", 41}});
    const qint64 epicerie = addCategory(QStringLiteral("Épicerie"), std::nullopt, {{"display_order", 1}, {"color_hex", "#F59E0B"}});
    const qint64 sodas = addCategory(QStringLiteral("Sodas"), boissons, {{"dolibarr_id", 42}});
    addCategory(QStringLiteral("Eaux"), boissons, {{"display_order", -1}});
    addCategory(QStringLiteral("Colas light et zéro sucre, format familial"), sodas, {{"dolibarr_id", 43}});
    addCategory(QStringLiteral("Conserves"), epicerie);
    addCategory(QStringLiteral("Hygiène"));
    // Two spellings of the same names must add up to 2 for the rayon and for the subcategory. The
    // product in "Tous" belongs to no category of the tree.
    addProduct(1, QStringLiteral("Boissons"), QStringLiteral("Sodas"));
    addProduct(2, QStringLiteral("BOISSONS"), QStringLiteral("sodas"));
    addProduct(3, QStringLiteral("Épicerie"));
    addProduct(4, QStringLiteral("Tous"));
    open(1440, 820);

    EXPECT_EQ(shownNames(), (QStringList{"Hygiène", "Épicerie", ">Conserves", "Boissons", ">Eaux", ">Sodas",
                                         ">>Colas light et zéro sucre, format familial"}));
    EXPECT_EQ(tab->countText(), QStringLiteral("3 rayon(s) · 4 sous-catégorie(s)"));
    const CategoryTreeRow top = tab->model()->rowAt(rowOf(boissons));
    EXPECT_EQ(top.productCount, 2);
    // Sodas and Eaux. Colas hangs under Sodas and is left out.
    EXPECT_EQ(top.childCount, 2);
    EXPECT_EQ(tab->model()->rowAt(rowOf(sodas)).productCount, 2);
    EXPECT_EQ(CategoriesTabDelegate::erpTooltipOf(top), QStringLiteral("Synchronisé avec Kavri ERP (ID #41)"));
    EXPECT_EQ(CategoriesTabDelegate::erpTooltipOf(tab->model()->rowAt(rowOf(sodas))), QStringLiteral("Synchronisé ERP (ID #42)"));
    // The row after Sodas is its child Colas, which does have an ERP id, 43, and still gets no
    // text.
    EXPECT_EQ(CategoriesTabDelegate::erpTooltipOf(tab->model()->rowAt(rowOf(sodas) + 1)), QString()) << "no ERP mark on level 3";
    EXPECT_EQ(CategoriesTabDelegate::tooltipOf(Action::addChild, top), QStringLiteral("Ajouter une sous-catégorie sous Boissons"));
    EXPECT_EQ(CategoriesTabDelegate::tooltipOf(Action::addChild, tab->model()->rowAt(rowOf(sodas))), QStringLiteral("Ajouter sous-rayon niveau 3"));
    QStringList summary;
    // The labels of the summary are gathered as a whole, so the check holds wherever "3 / 4"
    // stands among them.
    for (QLabel* label : tab->findChild<QWidget*>(QStringLiteral("categoriesTabSummary"))->findChildren<QLabel*>())
        summary << label->text();
    EXPECT_TRUE(summary.contains(QStringLiteral("3 / 4"))) << summary.join(u'|').toStdString();
    picture(window.get(), QStringLiteral("categories_tab_wide"));

    auto* search = tab->findChild<QLineEdit*>(QStringLiteral("categoriesTabSearch"));
    QTest::keyClicks(search, QStringLiteral("sod"));
    EXPECT_EQ(shownNames().first(), QStringLiteral("Boissons"));
    // Boissons, Eaux, Sodas and Colas: a match on Sodas keeps its siblings and its child as well.
    EXPECT_EQ(shownNames().size(), 4) << "the rayon comes whole";
    // The number of rayons follows the filter, that of subcategories does not: the 4 still
    // includes Conserves, whose rayon is hidden.
    EXPECT_EQ(tab->countText(), QStringLiteral("1 rayon(s) · 4 sous-catégorie(s)"));
    search->setText(QStringLiteral("colas"));
    EXPECT_TRUE(tab->isEmptyShown());
    // The filter has to go before the next step, since tap() needs a row for Sodas.
    search->clear();

    window->resize(560, 820);
    tab->resize(560, 820);
    // The layouts have to settle before the tree and the buttons are read at their new places.
    TestSupport::settleLayouts();
    EXPECT_TRUE(tab->isTreeShown());
    picture(window.get(), QStringLiteral("categories_tab_narrow"));
    // The click opens the editor, which hides the tree at this width. The back button closes it
    // and brings the tree back.
    tap(sodas, Action::edit);
    EXPECT_FALSE(tab->isTreeShown()) << "on a narrow window the editor takes the tree's place";
    picture(window.get(), QStringLiteral("categories_tab_narrow_editor"));
    tab->findChild<QPushButton*>(QStringLiteral("categoriesTabBack"))->click();
    EXPECT_FALSE(tab->editor()->isOpen());
    EXPECT_TRUE(tab->isTreeShown());

    // In Arabic the whole application turns, and the tab is built after it as at start-up.
    delete tab;
    // Cleared so that no pointer to the deleted tab remains before open() runs again.
    tab = nullptr;
    TestSupport::ApplicationDirection arabic(Qt::RightToLeft);
    open(1100, 700);
    picture(window.get(), QStringLiteral("categories_tab_right_to_left"));
    // The buttons are where they are drawn, mirrored too.
    tap(sodas, Action::edit);
    EXPECT_EQ(tab->editor()->editing()->id, sodas);
}

TEST_F(CategoriesTabTest, DeletingARayonTellsWhatGoesAndWhatStays)
{
    // Five categories on three levels. Only Sodas has an ERP id, which decides further down what
    // is queued.
    const qint64 rayon = addCategory(QStringLiteral("Boissons"));
    const qint64 sodas = addCategory(QStringLiteral("Sodas"), rayon, {{"dolibarr_id", 12}});
    addCategory(QStringLiteral("Eaux"), rayon);
    addCategory(QStringLiteral("Colas"), sodas);
    const qint64 other = addCategory(QStringLiteral("Hygiène"));
    addProduct(1, QStringLiteral("Boissons"), QStringLiteral("Sodas"));
    addProduct(2, QStringLiteral("Sodas"));
    open();

    // Refused: nothing changes.
    whenModal<CategoriesTabDeleteDialog>([](CategoriesTabDeleteDialog* d) { d->findChild<QPushButton*>(QStringLiteral("categoriesTabDeleteCancel"))->click(); });
    // The answer to the dialog is registered before the click that raises it.
    tap(rayon, Action::remove);
    EXPECT_EQ(db().catalog().getAllCategoriesList().size(), 5);

    // A level 2 counts the products whose category (not sub-category) bears its name.
    QStringList lines;
    // This handler reads the labels and presses neither button, and Sodas is still there for the
    // last deletion.
    whenModal<CategoriesTabDeleteDialog>([&](CategoriesTabDeleteDialog* d) {
        for (QLabel* label : d->findChildren<QLabel*>())
            lines << label->text();
    });
    tap(sodas, Action::remove);
    // One child, Colas.
    EXPECT_TRUE(lines.contains(CategoriesTabDeleteDialog::subCategoriesLine(1)));
    // Product 2 has "Sodas" as its category and counts. Product 1 has it as subcategory and does
    // not.
    EXPECT_TRUE(lines.contains(QStringLiteral("1 article(s) rattaché(s) à ce rayon ne seront pas supprimés mais n'auront plus de rayon affecté.")));

    // The editor stays on another category; deleting the rayon takes its three sub-levels.
    tab->editor()->startEdit(stored(other));
    // The labels of the previous dialog would otherwise still be in the list and could satisfy the
    // checks below.
    lines.clear();
    whenModal<CategoriesTabDeleteDialog>([&](CategoriesTabDeleteDialog* d) {
        for (QLabel* label : d->findChildren<QLabel*>())
            lines << label->text();
        picture(d, QStringLiteral("categories_tab_delete_confirmation"));
        d->findChild<QPushButton*>(QStringLiteral("categoriesTabDeleteConfirm"))->click();
    });
    tap(rayon, Action::remove);
    // The dialog names the 2 direct children, Sodas and Eaux, though Colas under Sodas goes with
    // them.
    EXPECT_TRUE(lines.contains(QStringLiteral("Attention : 2 sous-catégorie(s) associée(s) seront également supprimées.")));
    EXPECT_TRUE(lines.contains(CategoriesTabDeleteDialog::productsLine(1)));
    // The deletion finishes after the click has returned, so the store is read only once the
    // notice and the tree have caught up.
    KAVRI_WAIT_EQ(notice(), QStringLiteral("Catégorie \"Boissons\" supprimée."), 10000);
    KAVRI_WAIT_EQ(shownNames(), QStringList{QStringLiteral("Hygiène")}, 10000);
    // Four of the five are gone: the rayon, Sodas, Eaux and Colas.
    EXPECT_EQ(db().catalog().getAllCategoriesList().size(), 1);
    // The product keeps the name of its rayon as text, although no category bears it any more.
    EXPECT_EQ(db().catalog().getProductById(1)->category, QStringLiteral("Boissons"));
    // Eaux and Colas have no ERP id and queue nothing. The rayon has none either, but it is the
    // one the deletion was asked for.
    EXPECT_EQ(queued(QStringLiteral("delete")), 2) << "the synced level 2 and the rayon itself";
    // The editor shows Hygiène, which the deletion did not touch.
    EXPECT_TRUE(tab->editor()->isOpen());

    // Deleting the category the editor shows closes it.
    whenModal<CategoriesTabDeleteDialog>([](CategoriesTabDeleteDialog* d) { d->findChild<QPushButton*>(QStringLiteral("categoriesTabDeleteConfirm"))->click(); });
    tap(other, Action::remove);
    KAVRI_WAIT_TRUE(!tab->editor()->isOpen(), 10000);
    KAVRI_WAIT_TRUE(tab->isEmptyShown(), 10000);
}

TEST_F(CategoriesTabTest, TheErpSyncWithoutErpEndsGreenAndFreesTheButton)
{
    addCategory(QStringLiteral("Boissons"));
    open();
    auto* sync = tab->findChild<QPushButton*>(QStringLiteral("categoriesTabSync"));
    sync->click();
    // The end of the sync comes first: the notice, the state of the button and its text are final
    // only then.
    KAVRI_WAIT_TRUE(!tab->isSyncing(), 10000);
    EXPECT_EQ(notice(), QStringLiteral("Synchronisation des catégories avec Kavri ERP effectuée."));
    EXPECT_TRUE(sync->isEnabled());
    EXPECT_EQ(sync->text(), QStringLiteral("Sync Kavri ERP"));
}
