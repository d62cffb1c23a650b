/*
 * Declares the recipes tab, which shows the panel's data and holds just its own view state: the
 * filter, the search text and the compact flag. The public setters change that state and redraw;
 * the editor and delete methods write through the panel, whose reload signal brings the result
 * back here.
 */
#pragma once

#include <optional>

#include <QWidget>

#include "models/product.h"
#include "models/product_recipe.h"
#include "views/management/recipes_waste_figures.h"

class BomRecipeAndWastePanel;
class QLabel;
class QLineEdit;
class QListView;
class QPushButton;
class QStackedWidget;
class RecipesWasteKpiPill;
class RecipesWasteRecipeDelegate;
class RecipesWasteRecipeModel;

// The technical sheets tab: the average cost and margin over all sheets, a search and the
// "with sheet" / "all articles" filter, one card per row, and the editor and delete actions.
class RecipesWasteRecipesTab : public QWidget {
    Q_OBJECT

public:
    RecipesWasteRecipesTab(BomRecipeAndWastePanel& panel, QWidget* parent);

    void setFilter(RecipesWaste::RecipeFilter filter);
    void setSearchText(const QString& text);
    // Without a recipe the editor creates one; without a product either, nothing is chosen
    // beforehand.
    void openRecipeEditor(const std::optional<Product>& product, const std::optional<ProductRecipe>& recipe);
    void confirmDeleteRecipe(ProductRecipe recipe, std::optional<Product> product);

    // Reading, for tests.
    RecipesWasteRecipeModel* model() const { return _model; }
    QListView* list() const { return _list; }
    bool isEmptyShown() const;
    bool isCompact() const { return _compact; }
    QString pillValue(int index) const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void redraw();
    void arrange();

    // Not owned, and read on each redraw, so the panel must outlive any use of the tab.
    BomRecipeAndWastePanel& _panel;
    RecipesWaste::RecipeFilter _filter = RecipesWaste::RecipeFilter::recipes;
    QString _search;
    // Must start equal to the delegate's flag, because arrange passes on changes alone.
    bool _compact = false;

    QList<RecipesWasteKpiPill*> _pills;
    QPushButton* _create = nullptr;
    QLineEdit* _searchField = nullptr;
    QPushButton* _withRecipe = nullptr;
    QPushButton* _allArticles = nullptr;
    QStackedWidget* _body = nullptr;
    QListView* _list = nullptr;
    QWidget* _empty = nullptr;
    QPushButton* _emptyCreate = nullptr;
    RecipesWasteRecipeModel* _model = nullptr;
    RecipesWasteRecipeDelegate* _delegate = nullptr;
};
