/*
 * Presents the recipe of a finished product as a modal form with its price, cost and margin,
 * yield, ingredient rows and notes. The constructor settles the product list, the selected product
 * and its recipe first, then builds the widgets from them and applies the recipe. The static
 * show() runs the form and returns its answer. Picking another product goes to selectProduct() and
 * a changed yield to refreshPreview(), while resizing switches the margins and the rows between a
 * normal and a compact layout.
 */
#include "views/management/recipe_editor_dialog.h"

#include <algorithm>

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "core/database/catalog_store.h"
#include "core/database/pos_database.h"
#include "core/database/production_store.h"
#include "views/management/management_blocks.h"
#include "views/management/product_form_fields.h"
#include "views/management/recipe_editor_draft.h"
#include "views/management/recipe_editor_row.h"
#include "views/management/recipes_waste_figures.h"
#include "views/sales_screen/glyph_icon.h"
#include "views/widgets/cart_panel_support.h"
#include "views/widgets/form_look.h"
#include "views/widgets/layout_aligned_label.h"

using namespace CartViews;

namespace {

// A dialog narrower than this is laid out compact; exactly 520 is still normal.
constexpr int kCompactBody = 520;

// Called for the base class constructor, so it can rely on the parent only, not on the dialog.
PosDialogShell::Options optionsFor(QWidget* parent)
{
    const int window = parent ? parent->window()->width() : 1280;
    PosDialogShell::Options o;
    o.title = QStringLiteral("Créer une Fiche Technique (BOM)");
    o.subtitle = QStringLiteral("Déduction automatique des ingrédients & calcul coût matière HT");
    o.iconName = QStringLiteral("menu_book");
    o.accent = AppTheme::primaryGreenOf(parent);
    // The window's width less 24, kept within 320..760: 600 gives 576, 1280 gives 760, 300 gives
    // 320. Without a parent the window counts as 1280 wide.
    o.preferredWidth = std::clamp(window - 24, 320, 760);
    return o;
}

QLabel* figureValue(const QString& name, QWidget* parent)
{
    auto* value = new QLabel(parent);
    value->setObjectName(name);
    value->setFont(figuresFont(parent->font(), 20, true));
    return value;
}

QWidget* figure(const QString& caption, QLabel* value, QWidget* parent)
{
    auto* box = new QWidget(parent);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    QLabel* heading = ProductFormFields::caption(caption, box);
    column->addWidget(heading);
    // Adding the label to this layout moves it from the summary frame into the box. The dialog's
    // own pointer to it stays valid, and later updates go through that pointer.
    column->addWidget(value);
    // Caption and figure start each third on its leading side: under Arabic a French label
    // would keep to the left of its third, against the next figure.
    alignAlongLayout(heading, Qt::AlignLeading | Qt::AlignVCenter);
    alignAlongLayout(value, Qt::AlignLeading | Qt::AlignVCenter);
    return box;
}

} // namespace

// Loading comes before buildBody(), which fills the product list from _products and sets its
// choice from _selected. A failed load is logged and still leaves a form that opens.
BomRecipeEditorDialog::BomRecipeEditorDialog(PosDatabase& database, const std::optional<ProductRecipe>& existingRecipe,
    const std::optional<Product>& initialProduct, const QList<Product>& products, QWidget* parent)
    : PosDialogShell(optionsFor(parent), parent)
    , _database(database)
{
    setObjectName(QStringLiteral("bomRecipeEditorDialog"));
    setModal(true);
    std::optional<ProductRecipe> recipe;
    try {
        // A list passed in by the caller spares the catalogue read; an empty one counts as not
        // given.
        _products = products.isEmpty() ? _database.catalog().getProducts() : products;
        _productsById = RecipesWaste::byId(_products);
        // The given recipe decides the product first, then the given product, then the first of
        // the list. With none of them _selected stays empty and no recipe is looked up.
        if (existingRecipe)
            _selected = existingRecipe->product_id;
        else if (initialProduct)
            _selected = initialProduct->id;
        else if (!_products.isEmpty())
            _selected = _products.first().id;
        recipe = existingRecipe;
        // A recipe passed in is used as it is; only without one is the product's own recipe
        // fetched.
        if (!recipe && _selected)
            recipe = _database.production().getRecipeForProduct(*_selected);
    } catch (const std::exception& error) {
        // The form stays at its defaults with nothing to choose: a save stops at its first check.
        qWarning() << "[BomRecipeEditorDialog] load failed:" << error.what();
        // The failure may come after part of the load, for example when the list was read but the
        // recipe was not. All four are cleared together so that no selection or recipe remains
        // without its products.
        _products.clear();
        _productsById.clear();
        _selected.reset();
        recipe.reset();
    }
    buildBody();
    buildFooter();
    applyRecipe(recipe);
    // The floor is 320, or the window's height when that is less, so the minimum cannot force the
    // dialog to be taller than its window.
    if (QWidget* host = parent ? parent->window() : nullptr)
        setMinimumHeight(std::min(320, host->height()));
}

BomRecipeEditorDialog::~BomRecipeEditorDialog() = default;

void BomRecipeEditorDialog::showEvent(QShowEvent* event)
{
    PosDialogShell::showEvent(event);
    // As high as the form until the window's cap, scrolling beyond.
    FormLook::fitFormHeight(this);
}

// This static function hides QWidget::show() for the class. The dialog lives on the stack, so its
// answer is taken after exec() returns and before the dialog is destroyed.
std::optional<bool> BomRecipeEditorDialog::show(PosDatabase& database, const std::optional<ProductRecipe>& existingRecipe,
    const std::optional<Product>& initialProduct, const QList<Product>& products, QWidget* parent)
{
    BomRecipeEditorDialog dialog(database, existingRecipe, initialProduct, products, parent);
    dialog.exec();
    return dialog.answer();
}

// The three figures start as empty labels and the rows column starts without rows; only the
// product list is filled here.
void BomRecipeEditorDialog::buildBody()
{
    auto* scroll = new FormScroll(this);
    auto* body = new QWidget(scroll);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(16, 14, 16, 14);
    column->setSpacing(12);

    _summary = new QFrame(body);
    _summary->setObjectName(QStringLiteral("bomRecipeSummary"));
    auto* figures = new QHBoxLayout(_summary);
    figures->setContentsMargins(14, 10, 14, 10);
    figures->setSpacing(12);
    _price = figureValue(QStringLiteral("bomSummaryPrice"), _summary);
    _cost = figureValue(QStringLiteral("bomSummaryCost"), _summary);
    _cost->setStyleSheet(QStringLiteral("color: %1;").arg(colourText(AppTheme::accentOrangeOf(this))));
    _margin = figureValue(QStringLiteral("bomSummaryMargin"), _summary);
    figures->addWidget(figure(QStringLiteral("Prix vente HT"), _price, _summary), 1);
    figures->addWidget(figure(QStringLiteral("Coût Matière HT"), _cost, _summary), 1);
    figures->addWidget(figure(QStringLiteral("Marge Brute %"), _margin, _summary), 1);
    column->addWidget(_summary);

    _product = ProductFormFields::comboBox(QStringLiteral("bom_finished_product_dropdown"), body);
    // Each entry carries the product's id as its data, so that selection works by id and two
    // products with the same label stay distinct.
    for (const Product& p : _products)
        _product->addItem(p.label + QStringLiteral(" (") + p.ref + QStringLiteral(")"), p.id);
    // findData() returns -1 for an id that is not in the list, which leaves the box with no
    // choice, as when nothing is selected.
    _product->setCurrentIndex(_selected ? _product->findData(*_selected) : -1);
    column->addWidget(ProductFormFields::labelled(QStringLiteral("Plat / Produit fini"), _product, body));
    // activated comes from the user's pick alone, so setting the index in code does not call
    // selectProduct().
    connect(_product, &QComboBox::activated, this, [this](int index) {
        if (index >= 0)
            selectProduct(_product->itemData(index).toLongLong());
    });

    auto* yieldLine = new QHBoxLayout();
    yieldLine->setSpacing(10);
    _yield = ProductFormFields::lineEdit(QStringLiteral("bom_yield_qty_field"), QStringLiteral("1"), true, body);
    ManagementBlocks::attachKeyboard(_yield, QStringLiteral("1"), true);
    _yieldUnit = ProductFormFields::comboBox(QStringLiteral("bom_yield_unit_dropdown"), body);
    _yieldUnit->addItems(RecipeEditorDraft::yieldUnits());
    yieldLine->addWidget(ProductFormFields::labelled(QStringLiteral("Rendement (Qté)"), _yield, body), 1);
    yieldLine->addWidget(ProductFormFields::labelled(QStringLiteral("Unité de rendement"), _yieldUnit, body), 1);
    column->addLayout(yieldLine);
    // Unlike textEdited, textChanged also fires for setText(), so the preview follows a yield
    // written by code as well as a typed one.
    connect(_yield, &QLineEdit::textChanged, this, &BomRecipeEditorDialog::refreshPreview);

    auto* rowsHead = new QHBoxLayout();
    _rowsTitle = new QLabel(body);
    _rowsTitle->setObjectName(QStringLiteral("bomIngredientsTitle"));
    _rowsTitle->setFont(figuresFont(font(), 15, true));
    _rowsTitle->setWordWrap(true);
    auto* add = new QPushButton(QStringLiteral("Ajouter un ingrédient"), body);
    add->setObjectName(QStringLiteral("btn_add_recipe_ingredient"));
    add->setIcon(glyphIcon(QStringLiteral("add"), AppTheme::primaryGreenOf(this), 20));
    add->setAutoDefault(false);
    styleButton(add, AppTheme::cardOf(this), AppTheme::primaryGreenOf(this), 44, AppTheme::primaryGreenOf(this), true);
    connect(add, &QPushButton::clicked, this, &BomRecipeEditorDialog::addIngredientRow);
    rowsHead->addWidget(_rowsTitle, 1);
    rowsHead->addWidget(add);
    column->addLayout(rowsHead);

    _rowsColumn = new QVBoxLayout();
    _rowsColumn->setSpacing(8);
    column->addLayout(_rowsColumn);

    _notes = new QPlainTextEdit(body);
    _notes->setObjectName(QStringLiteral("bomRecipeNotes"));
    _notes->setPlaceholderText(QStringLiteral("Ex: Cuisson 4 min, servir chaud..."));
    // Tab leaves the notes for the next field instead of inserting a tab character.
    _notes->setTabChangesFocus(true);
    // Room for two lines of text plus 26 pixels, so it grows with the font: a line spacing of 16
    // gives 58. Longer notes scroll inside the field.
    _notes->setFixedHeight(2 * fontMetrics().lineSpacing() + 26);
    auto* notesBlock = new QWidget(body);
    auto* notesColumn = new QVBoxLayout(notesBlock);
    notesColumn->setContentsMargins(0, 0, 0, 0);
    notesColumn->setSpacing(4);
    notesColumn->addWidget(ProductFormFields::caption(QStringLiteral("Notes de préparation (optionnel)"), notesBlock));
    notesColumn->addWidget(_notes);
    column->addWidget(notesBlock);
    // Takes the spare height, which keeps the blocks together at the top when the dialog is taller
    // than its form.
    column->addStretch();

    scroll->setWidget(body);
    setBody(scroll);
}

void BomRecipeEditorDialog::buildFooter()
{
    auto* bar = new QWidget(this);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    _delete = new QPushButton(QStringLiteral("Supprimer"), bar);
    _delete->setObjectName(QStringLiteral("btn_delete_bom_recipe"));
    _delete->setIcon(glyphIcon(QStringLiteral("delete"), AppTheme::accentRedOf(this), 20));
    _delete->setAutoDefault(false);
    styleButton(_delete, AppTheme::cardOf(this), AppTheme::accentRedOf(this), 48, AppTheme::accentRedOf(this), true);
    _cancel = new QPushButton(QStringLiteral("Annuler"), bar);
    _cancel->setObjectName(QStringLiteral("btn_cancel_bom_recipe"));
    _cancel->setAutoDefault(false);
    styleButton(_cancel, AppTheme::cardOf(this), AppTheme::textOf(this), 48, AppTheme::borderStrongOf(this));
    _save = new QPushButton(QStringLiteral("Enregistrer la recette"), bar);
    _save->setObjectName(QStringLiteral("btn_save_bom_recipe"));
    _save->setIcon(glyphIcon(QStringLiteral("check"), Qt::white, 20));
    // Enter presses this button. The other two are not auto-default; otherwise one of them would
    // become the default on receiving focus, and Enter could delete the recipe.
    _save->setDefault(true);
    styleButton(_save, AppTheme::primaryGreenOf(this), Qt::white, 48, std::nullopt, true);
    row->addWidget(_delete);
    // The stretch sets the delete button apart from the two that close the form in everyday use.
    row->addStretch();
    row->addWidget(_cancel);
    row->addWidget(_save);
    setFooter(bar);
    connect(_delete, &QPushButton::clicked, this, &BomRecipeEditorDialog::deleteRecipe);
    connect(_cancel, &QPushButton::clicked, this, [this] { finish(false); });
    connect(_save, &QPushButton::clicked, this, &BomRecipeEditorDialog::saveRecipe);
}

// Rearranges only when the width crosses the limit, not on each step of a resize: going from 530
// to 510 does it once, from 510 to 400 not at all.
void BomRecipeEditorDialog::resizeEvent(QResizeEvent* event)
{
    PosDialogShell::resizeEvent(event);
    const bool compact = event->size().width() < kCompactBody;
    if (compact != _compact) {
        _compact = compact;
        arrange();
    }
}

// Applies _compact to the side margins and to the rows present in _rows at that moment; a row
// created later is not reached until the next call.
void BomRecipeEditorDialog::arrange()
{
    // The cast gives null when the body is absent or of another type. The margins are then
    // skipped, but the rows are still told.
    if (auto* scroll = dynamic_cast<FormScroll*>(body()))
        if (QWidget* content = scroll->widget()) {
            const int m = _compact ? 12 : 16;
            content->layout()->setContentsMargins(m, 14, m, 14);
        }
    for (RecipeEditorRow* row : _rows)
        row->setCompact(_compact);
}

// This getter and the two after it return the text as displayed, read back from the label, so they
// show the formatted figure and not a fresh calculation.
QString BomRecipeEditorDialog::sellingPriceText() const
{
    return _price->text();
}

QString BomRecipeEditorDialog::costText() const
{
    return _cost->text();
}

// Empty until a figure has been written, since figureValue() creates the label without text.
QString BomRecipeEditorDialog::marginText() const
{
    return _margin->text();
}
