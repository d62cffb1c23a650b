/*
 * Shows one raw-material line as editable fields and reports edits without computing a sheet
 * itself. ingredient() hands the typed state to the dialog, which answers a changed signal by
 * calling refresh, and refresh prices the line through the same lineOf that the saved sheet uses.
 * The five blocks are created once and arrange() only moves them between a one-line and a two-line
 * grid, so typed text survives a change of width.
 */
#include "views/management/recipe_editor_row.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "views/management/management_blocks.h"
#include "views/management/product_form_fields.h"
#include "views/management/recipes_waste_figures.h"
#include "views/sales_screen/glyph_icon.h"
#include "views/widgets/cart_panel_support.h"
#include "views/widgets/layout_aligned_label.h"

using namespace CartViews;

RecipeEditorRow::RecipeEditorRow(const RecipeEditorDraft::Ingredient& ingredient, const QList<Product>& products, QWidget* parent)
    : QFrame(parent)
    , _id(ingredient.id)
{
    setObjectName(QStringLiteral("bomIngredientRow"));
    // The selector names this frame, so the border and background don't spread to the fields
    // inside it.
    setStyleSheet(QStringLiteral("#bomIngredientRow { background: %1; border: 1px solid %2; border-radius: 12px; }")
                      .arg(colourText(AppTheme::cardOf(parent)), colourText(AppTheme::borderOf(parent))));
    _product = ProductFormFields::comboBox(QString(), this);
    // The product id travels as item data; findData and ingredient() rely on it, so the label can
    // change freely.
    for (const Product& p : products)
        _product->addItem(p.label + QStringLiteral(" (") + AppTheme::formatCurrency(p.costPriceHt) + QStringLiteral(")"), p.id);
    // Index -1 means no product. findData also returns it for an id that isn't in the list.
    _product->setCurrentIndex(ingredient.productId ? _product->findData(*ingredient.productId) : -1);
    // Sizes the box for about 12 characters rather than for its longest label, so a long product
    // name can't widen the row.
    _product->setMinimumContentsLength(12);
    _product->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    _qty = ProductFormFields::lineEdit(QString(), QString(), true, this);
    _qty->setText(ingredient.qtyText);
    _unit = ProductFormFields::comboBox(QString(), this);
    _unit->addItems(RecipeEditorDraft::ingredientUnits());
    // A combo box that isn't editable ignores text missing from its list, so the unit should
    // already be one of ingredientUnits(); applyRecipe normalizes stored units for this reason.
    _unit->setCurrentText(ingredient.unit);
    _cost = ProductFormFields::lineEdit(QString(), QStringLiteral("Auto"), true, this);
    _cost->setText(ingredient.costText);
    ManagementBlocks::attachKeyboard(_qty, QStringLiteral("Qté"), true);
    ManagementBlocks::attachKeyboard(_cost, QStringLiteral("Coût HT forcé"), true);

    _remove = new QPushButton(this);
    _remove->setIcon(glyphIcon(QStringLiteral("delete"), AppTheme::accentRedOf(parent), 22));
    _remove->setToolTip(QStringLiteral("Retirer l'ingrédient"));
    _remove->setFixedSize(44, 44);
    _remove->setCursor(Qt::PointingHandCursor);

    _productBlock = ProductFormFields::labelled(QStringLiteral("Ingrédient"), _product, this);
    _qtyBlock = ProductFormFields::labelled(QStringLiteral("Qté"), _qty, this);
    _unitBlock = ProductFormFields::labelled(QStringLiteral("Unité"), _unit, this);
    _costBlock = ProductFormFields::labelled(QStringLiteral("Coût HT forcé"), _cost, this);
    _lineCost = new QLabel(this);
    _lineCost->setObjectName(QStringLiteral("bomIngredientLineCost"));
    // At the row's far end on either side (a plain label would take "trailing" from its French text).
    alignAlongLayout(_lineCost, Qt::AlignTrailing | Qt::AlignVCenter);
    _lineCost->setFont(figuresFont(font(), 13, true));

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 10, 12, 10);
    column->setSpacing(6);
    _grid = new QGridLayout();
    _grid->setHorizontalSpacing(8);
    _grid->setVerticalSpacing(8);
    column->addLayout(_grid);
    column->addWidget(_lineCost);
    // Needs the grid and all the blocks, so it comes after both are created.
    arrange();

    // Connected last, so filling the fields above emits nothing. The lambda drops the index or
    // text argument, which lets both kinds of signal lead to the one without arguments.
    const auto changedNow = [this] { emit changed(); };
    connect(_product, &QComboBox::currentIndexChanged, this, changedNow);
    connect(_unit, &QComboBox::currentIndexChanged, this, changedNow);
    connect(_qty, &QLineEdit::textChanged, this, changedNow);
    connect(_cost, &QLineEdit::textChanged, this, changedNow);
    // Passes the row itself, since its index shifts when others are removed.
    connect(_remove, &QPushButton::clicked, this, [this] { emit removeRequested(this); });
}

// Gives the figures as raw text, leaving their reading to lineOf.
RecipeEditorDraft::Ingredient RecipeEditorRow::ingredient() const
{
    RecipeEditorDraft::Ingredient ingredient;
    ingredient.id = _id;
    // Without this test an empty choice would come out as product id 0 instead of no product.
    if (_product->currentIndex() >= 0)
        ingredient.productId = _product->currentData().toLongLong();
    ingredient.qtyText = _qty->text();
    ingredient.unit = _unit->currentText();
    ingredient.costText = _cost->text();
    return ingredient;
}

// The names follow the row's current position. After the second of three rows is removed, the
// third goes from "bom_ing_qty_2" to "bom_ing_qty_1", so the dialog must call this again for the
// rows that remain.
void RecipeEditorRow::setIndex(int index)
{
    const QString n = QString::number(index);
    _product->setObjectName(QStringLiteral("bom_ing_product_") + n);
    _qty->setObjectName(QStringLiteral("bom_ing_qty_") + n);
    _unit->setObjectName(QStringLiteral("bom_ing_unit_") + n);
    _cost->setObjectName(QStringLiteral("bom_ing_cost_override_") + n);
    _remove->setObjectName(QStringLiteral("bom_ing_remove_") + n);
}

void RecipeEditorRow::setRemovable(bool removable)
{
    _remove->setEnabled(removable);
    // The colour is part of the icon, so it has to be drawn again for each state.
    _remove->setIcon(glyphIcon(QStringLiteral("delete"), removable ? AppTheme::accentRedOf(this) : AppTheme::textSubtleOf(this), 22));
}

void RecipeEditorRow::setCompact(bool compact)
{
    // renumberRows calls this for its rows whether or not the width mode changed, so an unchanged
    // mode must cost nothing.
    if (compact == _compact)
        return;
    _compact = compact;
    arrange();
}

void RecipeEditorRow::arrange()
{
    // Takes the blocks out of their old cells while they stay children of the row. On the first
    // call none is placed yet and removeWidget does nothing.
    for (QWidget* w : {_productBlock, _qtyBlock, _unitBlock, _costBlock, static_cast<QWidget*>(_remove)})
        _grid->removeWidget(w);
    // A grid keeps its stretches after its widgets leave. Without the reset, column 3 would keep
    // the 2 of the wide layout and widen the remove button's column in the compact one.
    for (int c = 0; c < 7; ++c)
        _grid->setColumnStretch(c, 0);
    if (_compact) {
        // Four columns in two lines: the product spans 0 to 2 with the button in 3, and below it
        // the cost spans 2 and 3, so both lines end at the same edge.
        _grid->addWidget(_productBlock, 0, 0, 1, 3);
        _grid->addWidget(_remove, 0, 3, Qt::AlignBottom);
        _grid->addWidget(_qtyBlock, 1, 0);
        _grid->addWidget(_unitBlock, 1, 1);
        _grid->addWidget(_costBlock, 1, 2, 1, 2);
        _grid->setColumnStretch(0, 2);
        _grid->setColumnStretch(1, 2);
        _grid->setColumnStretch(2, 3);
    } else {
        _grid->addWidget(_productBlock, 0, 0);
        _grid->addWidget(_qtyBlock, 0, 1);
        _grid->addWidget(_unitBlock, 0, 2);
        _grid->addWidget(_costBlock, 0, 3);
        _grid->addWidget(_remove, 0, 4, Qt::AlignBottom);
        // The product gets 4 parts in 10 of the spare width and the other fields 2 each; the
        // button's column has no stretch and keeps to its fixed size.
        _grid->setColumnStretch(0, 4);
        _grid->setColumnStretch(1, 2);
        _grid->setColumnStretch(2, 2);
        _grid->setColumnStretch(3, 2);
    }
}

// Safe to call from a handler of changed, as it leaves the editable values alone.
void RecipeEditorRow::refresh(const QHash<qint64, Product>& products)
{
    const RecipeEditorDraft::Ingredient row = ingredient();
    const auto it = row.productId ? products.constFind(*row.productId) : products.constEnd();
    // An empty cost field shows in grey the product's own cost, the one lineOf will use.
    _cost->setPlaceholderText(it != products.constEnd() ? RecipesWaste::fieldAmount(it->costPriceHt) : QStringLiteral("Auto"));
    // The line serves only for its cost and is then dropped, so it needs no recipe id.
    const RecipeIngredient line = RecipeEditorDraft::lineOf(row, QString(), products);
    _lineCost->setText(QStringLiteral("Coût ligne HT : ") + AppTheme::formatCurrency(line.lineCostHt()));
}

QString RecipeEditorRow::lineCostText() const
{
    return _lineCost->text();
}
