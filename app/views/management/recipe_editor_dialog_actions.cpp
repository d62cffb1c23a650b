/*
 * Moves a technical sheet between the database, the form's widgets and the figures shown with
 * them. selectProduct reads the stored sheet and applyRecipe rebuilds the fields and rows from it;
 * edits in a row come back through its changed signal to refreshPreview. The figures and
 * saveRecipe both start from previewRecipe, so what is stored is what was priced. _selected has to
 * be set before applyRecipe runs, because the default row and the price depend on it. While
 * _saving is set, selecting, saving and deleting return at once.
 */
#include "views/management/recipe_editor_dialog.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "core/database/pos_database.h"
#include "core/database/production_store.h"
#include "utils/number_text.h"
#include "utils/quantity_text.h"
#include "views/management/recipe_editor_draft.h"
#include "views/management/recipe_editor_row.h"
#include "views/management/recipes_waste_figures.h"
#include "views/widgets/cart_panel_support.h"

using namespace CartViews;

namespace {

// A stored figure goes back into its field as the short text when that text reads as the same
// number, else in full: the form saves what it shows, so a shortened figure would be stored
// shortened (and a fine quantity shown as 0 would drop its line) by a save made for anything else.
QString fieldText(double value, const QString& shortText)
{
    // NaN equals nothing, itself included, so a short text that can't be read fails the test and
    // the full figure is used. With 0.0004 and a short text of "0", 0 differs from 0.0004 and the
    // full figure is kept too.
    if (RecipesWaste::parseDecimal(shortText, qQNaN()) == value)
        return shortText;
    return NumberText::real(value);
}

} // namespace

void BomRecipeEditorDialog::applyRecipe(const std::optional<ProductRecipe>& recipe)
{
    // Deleted on the spot, which also takes the rows out of the column layout. This must therefore
    // not run from inside a signal sent by one of these rows; removeRow, which does, defers its
    // delete.
    for (RecipeEditorRow* row : _rows)
        delete row;
    _rows.clear();
    // Kept for its id, which previewRecipe reuses on the next save, and as the condition for
    // deleteRecipe.
    _loaded = recipe;
    if (auto* title = findChild<QLabel*>(QStringLiteral("posDialogShellTitle")))
        title->setText(recipe ? QStringLiteral("Modifier la Fiche Technique (BOM)") : QStringLiteral("Créer une Fiche Technique (BOM)"));
    _delete->setVisible(recipe.has_value());
    // Setting the yield must not announce a change while the rows are still being rebuilt; the
    // refreshPreview at the end covers it.
    const QSignalBlocker blockYield(_yield);
    if (!recipe) {
        _yield->setText(QStringLiteral("1"));
        _yieldUnit->setCurrentText(QStringLiteral("portion"));
        _notes->clear();
    } else {
        _yield->setText(fieldText(recipe->yield_qty, QuantityText::of(recipe->yield_qty)));
        _yieldUnit->setCurrentText(RecipeEditorDraft::normalizeUnitChoice(recipe->yield_unit, RecipeEditorDraft::yieldUnits(), QStringLiteral("pcs")));
        _notes->setPlainText(recipe->notes.value_or(QString()));
        for (const RecipeIngredient& line : recipe->ingredients) {
            RecipeEditorDraft::Ingredient row;
            row.id = line.id.isEmpty() ? RecipeEditorDraft::newLineId() : line.id;
            // A product that isn't among those offered leaves the row without a choice, and
            // previewRecipe passes over such a row until one is picked.
            if (_productsById.contains(line.ingredient_product_id))
                row.productId = line.ingredient_product_id;
            row.qtyText = fieldText(line.qty_required, QuantityText::of(line.qty_required));
            row.unit = RecipeEditorDraft::normalizeUnitChoice(line.unit, RecipeEditorDraft::ingredientUnits(), QStringLiteral("g"));
            // No override gives an empty field, which reads back as the product's own cost. An
            // override of 0 is written out as a figure, so it stays an override.
            row.costText = line.cost_override_ht ? fieldText(*line.cost_override_ht, RecipesWaste::fieldAmount(*line.cost_override_ht)) : QString();
            auto* widget = new RecipeEditorRow(row, _products, _rowsColumn->parentWidget());
            _rows.append(widget);
        }
    }
    for (RecipeEditorRow* row : _rows) {
        _rowsColumn->addWidget(row);
        connect(row, &RecipeEditorRow::changed, this, &BomRecipeEditorDialog::refreshPreview);
        connect(row, &RecipeEditorRow::removeRequested, this, &BomRecipeEditorDialog::removeRow);
    }
    // The form keeps at least one row, even for a product without a sheet; removeRow holds to the
    // same minimum.
    if (_rows.isEmpty())
        addIngredientRow();
    renumberRows();
    refreshPreview();
}

// Appends a row that already counts: 100 g of a default product, so it passes the positive
// quantity test as soon as a product is offered.
void BomRecipeEditorDialog::addIngredientRow()
{
    RecipeEditorDraft::Ingredient ingredient;
    ingredient.id = RecipeEditorDraft::newLineId();
    // The first product other than the finished one, so that a sheet doesn't start out listing its
    // own product. With products 5 and 8 and 5 selected, the row starts on 8.
    for (const Product& p : _products)
        if (!_selected || p.id != *_selected) {
            ingredient.productId = p.id;
            break;
        }
    // Only the finished product itself is on offer here, so it is taken. With an empty list the
    // row stays without a product.
    if (!ingredient.productId && !_products.isEmpty())
        ingredient.productId = _products.first().id;
    ingredient.qtyText = QStringLiteral("100");
    ingredient.unit = QStringLiteral("g");
    auto* row = new RecipeEditorRow(ingredient, _products, _rowsColumn->parentWidget());
    row->setCompact(_compact);
    _rows.append(row);
    _rowsColumn->addWidget(row);
    connect(row, &RecipeEditorRow::changed, this, &BomRecipeEditorDialog::refreshPreview);
    connect(row, &RecipeEditorRow::removeRequested, this, &BomRecipeEditorDialog::removeRow);
    renumberRows();
    refreshPreview();
}

void BomRecipeEditorDialog::removeRow(RecipeEditorRow* row)
{
    // The last row stays, and a row already taken out of the list is ignored if it asks again
    // before its deferred delete.
    if (_rows.size() <= 1 || !_rows.contains(row))
        return;
    _rows.removeOne(row);
    // The row is still inside its own removeRequested signal, so it can be destroyed only once
    // control is back in the event loop. Hiding it makes it leave the column right away.
    row->deleteLater();
    row->hide();
    renumberRows();
    refreshPreview();
}

// Has to follow any change to _rows, _compact or _saving: names go by position, and the remove
// buttons are off while a single row is left or a write is running.
void BomRecipeEditorDialog::renumberRows()
{
    for (int i = 0; i < _rows.size(); ++i) {
        _rows.at(i)->setIndex(i);
        _rows.at(i)->setRemovable(_rows.size() > 1 && !_saving);
        _rows.at(i)->setCompact(_compact);
    }
    _rowsTitle->setText(QStringLiteral("Ingrédients / Matières Premières (") + QString::number(_rows.size()) + QStringLiteral(")"));
}

ProductRecipe BomRecipeEditorDialog::previewRecipe() const
{
    RecipeEditorDraft::Form form;
    // An empty id makes the draft create a new one at each call, so for an unsaved sheet the ids
    // made for the figures are thrown away and the one built in saveRecipe is stored.
    form.recipeId = _loaded ? _loaded->id : QString();
    form.productId = _selected;
    form.yieldText = _yield->text();
    form.yieldUnit = _yieldUnit->currentText();
    form.notes = _notes->toPlainText();
    for (const RecipeEditorRow* row : _rows)
        form.rows.append(row->ingredient());
    return RecipeEditorDraft::previewRecipe(form, _productsById);
}

// Recomputes everything from the widgets rather than adjusting totals, so it may be called at any
// time and in any order. Without a selected product the price counts as 0.
void BomRecipeEditorDialog::refreshPreview()
{
    const auto it = _selected ? _productsById.constFind(*_selected) : _productsById.constEnd();
    const double price = it != _productsById.constEnd() ? it->priceHt : 0;
    const double cost = previewRecipe().theoreticalCostHt();
    const double margin = RecipesWaste::marginOf(price, cost);
    const QColor colour = RecipesWaste::marginColour(this, margin);
    _price->setText(AppTheme::formatCurrency(price));
    _cost->setText(AppTheme::formatCurrency(cost));
    _margin->setText(RecipesWaste::percentText(margin));
    _margin->setStyleSheet(QStringLiteral("color: %1;").arg(colourText(colour)));
    _summary->setStyleSheet(QStringLiteral("#bomRecipeSummary { background: %1; border: 1.5px solid %2; border-radius: 12px; }")
                                .arg(colourText(withAlpha(colour, 0.06)), colourText(colour)));
    // refresh writes only a placeholder and a label, neither of which makes the row emit changed,
    // so this can't call itself in a loop.
    for (RecipeEditorRow* row : _rows)
        row->refresh(_productsById);
}

void BomRecipeEditorDialog::selectProduct(qint64 productId)
{
    // Stopping on the product already selected also ends any nested call set off by the
    // setCurrentIndex calls below.
    if (_saving || (_selected && *_selected == productId) || !_productsById.contains(productId))
        return;
    std::optional<ProductRecipe> stored;
    try {
        // Read before anything in the form or in _selected changes, so a failure has only the
        // combo box to put back.
        stored = _database.production().getRecipeForProduct(productId);
    } catch (const std::exception& error) {
        // The form keeps the sheet of the product still selected: nothing moves between products.
        _product->setCurrentIndex(_selected ? _product->findData(*_selected) : -1);
        showNotice(this, QStringLiteral("Erreur lors du chargement : ") + QString::fromUtf8(error.what()), NoticeTone::error, 4000);
        return;
    }
    // Set ahead of the combo box, so that a nested call sees this product as already selected.
    _selected = productId;
    _product->setCurrentIndex(_product->findData(productId));
    applyRecipe(stored);
}

// Locks or frees the controls around a write. A failed write has to call it with false; a
// successful one leaves the lock on, since the dialog closes.
void BomRecipeEditorDialog::setSaving(bool saving)
{
    _saving = saving;
    _save->setEnabled(!saving);
    _save->setText(saving ? QStringLiteral("Enregistrement...") : QStringLiteral("Enregistrer la recette"));
    _cancel->setEnabled(!saving);
    _delete->setEnabled(!saving);
    _product->setEnabled(!saving);
    if (auto* close = findChild<QToolButton*>(QStringLiteral("posDialogShellClose")))
        close->setEnabled(!saving);
    renumberRows();
}

void BomRecipeEditorDialog::finish(bool answer)
{
    // Set before closing for handlers that run inside accept() or reject(), and again afterwards
    // so that nothing they write to it remains.
    _answer = answer;
    if (answer)
        accept();
    else
        reject();
    _answer = answer;
}

void BomRecipeEditorDialog::saveRecipe()
{
    if (_saving)
        return;
    if (!_selected) {
        showNotice(this, QStringLiteral("Veuillez sélectionner un produit fini."), NoticeTone::error, 4000);
        return;
    }
    // Tests the typed text, because previewRecipe would replace it: an unreadable yield would
    // become 1 and a 0 would become 0.0001. The negated form refuses NaN as well.
    if (!(RecipesWaste::parseDecimal(_yield->text(), 0) > 0)) {
        showNotice(this, QStringLiteral("Le rendement doit être supérieur à 0."), NoticeTone::error, 4000);
        return;
    }
    const ProductRecipe recipe = previewRecipe();
    // Counts the lines left after filtering, not the rows on screen: one row with quantity 0 still
    // ends here.
    if (recipe.ingredients.isEmpty()) {
        showNotice(this, QStringLiteral("Ajoutez au moins un ingrédient avec une quantité positive."), NoticeTone::warning, 4000);
        return;
    }
    setSaving(true);
    try {
        _database.production().saveProductRecipe(recipe);
    } catch (const std::exception& error) {
        setSaving(false);
        showNotice(this, QStringLiteral("Erreur lors de l'enregistrement : ") + QString::fromUtf8(error.what()), NoticeTone::error, 4000);
        return;
    }
    // Shown on the parent because this dialog is about to close.
    if (QWidget* host = parentWidget())
        showNotice(host, QStringLiteral("Fiche technique enregistrée avec succès !"), NoticeTone::success, 4000);
    finish(true);
}

void BomRecipeEditorDialog::deleteRecipe()
{
    // Needs a loaded sheet, though the delete itself goes by product id, a product having one
    // sheet at most.
    if (_saving || !_selected || !_loaded)
        return;
    setSaving(true);
    try {
        _database.production().deleteProductRecipe(*_selected);
    } catch (const std::exception& error) {
        setSaving(false);
        showNotice(this, QStringLiteral("Erreur suppression : ") + QString::fromUtf8(error.what()), NoticeTone::error, 4000);
        return;
    }
    finish(true);
}
