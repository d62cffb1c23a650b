/*
 * Builds the recipes tab and keeps it in step with the panel's data. The constructor creates the
 * pills, filters, list and empty page, then wires their signals; from there, each filter, search
 * or panel reload ends in redraw, which recomputes everything shown from the panel's current data.
 * Resizing goes through arrange instead, which touches sizes and the card arrangement but not the
 * data. Edits and deletions run in dialogs, write through the panel's database and finish with the
 * panel's afterWrite. The tab keeps no copy of the sheets beyond the rows in its model.
 */
#include "views/management/recipes_waste_recipes_tab.h"

#include <algorithm>

#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "core/database/pos_database.h"
#include "core/database/production_store.h"
#include "views/management/management_list_tab.h"
#include "views/management/product_form_fields.h"
#include "views/management/recipe_editor_dialog.h"
#include "views/management/customers_tab_delete_dialog.h"
#include "views/management/recipes_waste_panel.h"
#include "views/management/recipes_waste_pieces.h"
#include "views/management/recipes_waste_recipe_delegate.h"
#include "views/management/recipes_waste_recipe_model.h"
#include "views/restaurant/combo_builder_flow_layout.h"
#include "views/widgets/cart_panel_support.h"

using namespace CartViews;
using RecipesWaste::RecipeFilter;

namespace {

constexpr int kCompactWidth = 560;

// The button is made inside the callback and returned through `create`, which the constructor
// needs filled before it can connect _emptyCreate.
QWidget* emptyState(QPushButton** create, QWidget* parent)
{
    return RecipesWastePieces::emptyState(QStringLiteral("bomRecipesEmpty"), QStringLiteral("menu_book"),
        QStringLiteral("Aucune fiche technique configurée"),
        QStringLiteral("Associez des ingrédients à vos plats pour calculer le Coût Matière HT, la marge brute et déduire "
                       "automatiquement le stock en cuisine."),
        parent, [create, parent](QWidget* page) {
            *create = RecipesWastePieces::actionButton(QStringLiteral("btn_empty_create_bom_recipe"), QStringLiteral("Créer une fiche technique"),
                QStringLiteral("add"), AppTheme::primaryGreenOf(parent), page);
            return *create;
        });
}

} // namespace

// Order matters here: arrange and redraw use the pills, chips, search field, list and delegate
// without null checks, so both run last, once all of these exist. The first redraw reads the
// panel's data at once, without waiting for a reload signal.
RecipesWasteRecipesTab::RecipesWasteRecipesTab(BomRecipeAndWastePanel& panel, QWidget* parent)
    : QWidget(parent)
    , _panel(panel)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 14, 16, 8);
    column->setSpacing(12);

    column->addWidget(RecipesWastePieces::summaryRow(
        {{QStringLiteral("bomPillRecipes"), QStringLiteral("receipt_long"), QStringLiteral("Recettes")},
            {QStringLiteral("bomPillCost"), QStringLiteral("payments"), QStringLiteral("Coût Matière Moy.")},
            {QStringLiteral("bomPillMargin"), QStringLiteral("percent"), QStringLiteral("Marge Moy.")}},
        _pills,
        [this](QWidget* row) {
            // Stored from inside the callback because the summary row places the button itself;
            // the connections and redraw below reach it through _create.
            _create = RecipesWastePieces::actionButton(QStringLiteral("btn_create_bom_recipe"), QStringLiteral("Créer / Modifier Recette"),
                QStringLiteral("add"), AppTheme::primaryGreenOf(this), row);
            return _create;
        },
        this));

    auto* filters = new QWidget(this);
    auto* filterFlow = new ComboBuilderFlowLayout(filters, 10);
    _searchField = ManagementListTab::searchField(QStringLiteral("bomRecipesSearch"), QString(),
        QStringLiteral("Rechercher un plat, réf ou ingrédient..."), filters);
    _withRecipe = RecipesWastePieces::filterChip(QStringLiteral("bomChipRecipes"), QString(), filters);
    _allArticles = RecipesWastePieces::filterChip(QStringLiteral("bomChipAll"), QString(), filters);
    filterFlow->addWidget(_searchField);
    filterFlow->addWidget(_withRecipe);
    filterFlow->addWidget(_allArticles);
    column->addWidget(filters);

    _body = new QStackedWidget(this);
    _model = new RecipesWasteRecipeModel(this);
    // The delegate reads its rows from the same model the list shows, so the model has to be
    // created before both.
    _delegate = new RecipesWasteRecipeDelegate(_model, this);
    _delegate->setThemeContext(this);
    _list = RecipesWastePieces::cardList(QStringLiteral("bomRecipesList"), _model, _delegate, _body);
    _body->addWidget(_list);
    _empty = emptyState(&_emptyCreate, _body);
    _body->addWidget(_empty);
    column->addWidget(_body, 1);

    // Neither product nor sheet is given, so the editor opens with nothing chosen beforehand. Both
    // creation buttons share this.
    const auto openNew = [this] { openRecipeEditor(std::nullopt, std::nullopt); };
    connect(_create, &QPushButton::clicked, this, openNew);
    connect(_emptyCreate, &QPushButton::clicked, this, openNew);
    connect(_searchField, &QLineEdit::textChanged, this, &RecipesWasteRecipesTab::setSearchText);
    connect(_withRecipe, &QPushButton::clicked, this, [this] { setFilter(RecipeFilter::recipes); });
    connect(_allArticles, &QPushButton::clicked, this, [this] { setFilter(RecipeFilter::all); });
    connect(_delegate, &RecipesWasteRecipeDelegate::actionTriggered, this, [this](int row, RecipesWasteRecipeDelegate::Action action) {
        // Copied, not referenced: a reload while a dialog is open replaces the model's rows, and a
        // reference into them would dangle.
        const RecipesWaste::RecipeRow r = _model->rowAt(row);
        // A row from the "all" view may have no sheet; the editor then receives the product with
        // an empty recipe and creates one. Removal needs a sheet, so it is ignored for such a row.
        if (action == RecipesWasteRecipeDelegate::Action::edit)
            openRecipeEditor(r.product, r.recipe);
        else if (action == RecipesWasteRecipeDelegate::Action::remove && r.recipe)
            confirmDeleteRecipe(*r.recipe, r.product);
    });
    // Enter on the current card opens it, as its first button does.
    connect(_list, &QListView::activated, this, [this](const QModelIndex& index) {
        if (index.isValid())
            openRecipeEditor(_model->rowAt(index.row()).product, _model->rowAt(index.row()).recipe);
    });
    connect(&_panel, &BomRecipeAndWastePanel::dataReloaded, this, &RecipesWasteRecipesTab::redraw);
    arrange();
    redraw();
}

void RecipesWasteRecipesTab::setFilter(RecipeFilter filter)
{
    _filter = filter;
    redraw();
}

// Serves both typing and calls from code. When called with "riz" while the field is empty, setText
// emits textChanged and re-enters this method; the inner call finds the texts equal and goes
// straight to redraw, so the recursion stops after one level.
void RecipesWasteRecipesTab::setSearchText(const QString& text)
{
    _search = text;
    if (_searchField->text() != text)
        _searchField->setText(text);
    redraw();
}

// The summary pills and the two chip counts are taken from all the panel's data, so they stay the
// same whatever the filter or search. Just the rows given to the model are narrowed by _filter and
// _search.
void RecipesWasteRecipesTab::redraw()
{
    const RecipesWasteData& data = _panel.data();
    const RecipesWaste::RecipeSummary summary = RecipesWaste::summaryOf(data.recipes, data.productsById);
    _pills.at(0)->setValue(QString::number(summary.count), AppTheme::accentBlueOf(this));
    _pills.at(1)->setValue(AppTheme::formatCurrency(summary.averageCost), AppTheme::accentOrangeOf(this));
    // With no average margin the pill shows the text for 0 in plain green, rather than the colour
    // marginColour would pick for a real margin of 0.
    _pills.at(2)->setValue(RecipesWaste::percentText(summary.averageMargin.value_or(0)),
        summary.averageMargin ? RecipesWaste::marginColour(this, *summary.averageMargin) : AppTheme::primaryGreenOf(this));
    const bool hasProducts = !data.products.isEmpty();
    // A sheet needs a product to belong to. Without products the header button stays visible but
    // disabled, while the one on the empty page disappears.
    _create->setEnabled(hasProducts);
    _emptyCreate->setVisible(hasProducts);
    _withRecipe->setText(QStringLiteral("Avec recette (") + QString::number(data.recipes.size()) + QStringLiteral(")"));
    _allArticles->setText(QStringLiteral("Tous les articles (") + QString::number(data.products.size()) + QStringLiteral(")"));
    RecipesWastePieces::styleFilterChip(_withRecipe, AppTheme::accentBlueOf(this), _filter == RecipeFilter::recipes);
    RecipesWastePieces::styleFilterChip(_allArticles, ProductFormFields::tealOf(this), _filter == RecipeFilter::all);
    _model->setRows(RecipesWaste::recipeRows(data.products, data.recipes, _filter, _search), data.productsById);
    // Chosen after setRows, since it depends on the new row count. A search without matches
    // therefore shows the same empty page as having no sheets.
    _body->setCurrentWidget(_model->rowCount() > 0 ? static_cast<QWidget*>(_list) : _empty);
}

void RecipesWasteRecipesTab::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    arrange();
}

// Adapts margins, search width and card arrangement to the tab's width. A width of exactly 560
// still counts as wide.
void RecipesWasteRecipesTab::arrange()
{
    const bool compact = width() < kCompactWidth;
    const int margin = compact ? 10 : 16;
    layout()->setContentsMargins(margin, 14, margin, 8);
    // Compact: the full width less the two 10-pixel margins, but at least 200, so 300 gives 280.
    // Wide: 45 % of the width, capped at 340, so 600 gives 270 and 800 gives 340.
    _searchField->setFixedWidth(compact ? std::max(200, width() - 20) : std::min(340, int(width() * 0.45)));
    // Laying out all the cards again is needed just when the mode flips, not on each resize step.
    // _compact and the delegate's own flag both start false, so skipping the first wide pass
    // leaves them in agreement.
    if (compact != _compact) {
        _compact = compact;
        _delegate->setCompact(compact);
        _list->doItemsLayout();
    }
}

bool RecipesWasteRecipesTab::isEmptyShown() const
{
    return _body->currentWidget() == _empty;
}

// Index 0 is the sheet count, 1 the average cost and 2 the average margin; other values are out of
// range for the list.
QString RecipesWasteRecipesTab::pillValue(int index) const
{
    return _pills.at(index)->valueText();
}

// Opens the editor for an existing sheet, for a product without one, or for neither.
void RecipesWasteRecipesTab::openRecipeEditor(const std::optional<Product>& product, const std::optional<ProductRecipe>& recipe)
{
    // The tab may be destroyed while the dialog is open. _panel is reached through this object, so
    // the guard is tested before it is used again.
    QPointer<RecipesWasteRecipesTab> self(this);
    const std::optional<bool> answer
        = BomRecipeEditorDialog::show(_panel.database(), recipe, product, _panel.data().products, _panel.dialogParent());
    // Both an empty answer and false mean there is nothing to reload.
    if (self && answer.value_or(false))
        _panel.afterWrite();
}

// Asks first, then deletes, reports the outcome and lets the panel refresh. Without a product the
// question names the sheet by its product id, such as "Article #42".
void RecipesWasteRecipesTab::confirmDeleteRecipe(ProductRecipe recipe, std::optional<Product> product)
{
    // Held by value: a reload while the question is open replaces the rows the caller may point into.
    const QString name = product ? product->label : QStringLiteral("Article #") + QString::number(recipe.product_id);
    QPointer<RecipesWasteRecipesTab> self(this);
    bool confirmed = false;
    {
        CustomersTabDeleteDialog dialog(QStringLiteral("Supprimer la fiche technique ?"),
            QStringLiteral("Voulez-vous supprimer la recette BOM de « ") + name
                + QStringLiteral(" » ? Les matières premières ne seront plus déduites automatiquement à la vente."),
            _panel.dialogParent());
        // The inner scope destroys the question before the deletion runs and before a notice
        // appears over the same parent.
        confirmed = dialog.exec() == QDialog::Accepted;
    }
    // Past this point members are used again, so the tab must still exist as well as the answer
    // being yes.
    if (!confirmed || !self)
        return;
    try {
        // The sheet is found by its product's id, not by the id of the sheet itself.
        _panel.database().production().deleteProductRecipe(recipe.product_id);
    } catch (const std::exception& error) {
        // The card stays as it was, and staff are told it does.
        qWarning() << "[BomRecipeAndWastePanel] recipe delete failed:" << error.what();
        showNotice(_panel.dialogParent(), QStringLiteral("Erreur suppression : ") + QString::fromUtf8(error.what()), NoticeTone::error, 4000);
        return;
    }
    showNotice(_panel.dialogParent(), QStringLiteral("Fiche technique supprimée pour « ") + name + QStringLiteral(" »."), NoticeTone::warning, 4000);
    // Reached after a successful deletion alone; the failure path returns above and leaves the
    // shown rows as they are.
    _panel.afterWrite();
}
