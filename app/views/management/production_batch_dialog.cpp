/*
 * Lets the user choose a finished product and a quantity, shows what the recipe would take from
 * stock, and has the batch written on confirmation. _selectedId is the state the rest hangs on:
 * selectedRecipe, yieldUnit and preview derive their result from it on each call, so there is no
 * cached copy to update when the product changes. A new product runs refresh, which ends in
 * refreshPreview, while a change of quantity runs refreshPreview alone. confirm reads the fields
 * again, not the preview, and keeps the stored batch in _recorded before it accepts.
 */
#include "views/management/production_batch_dialog.h"

#include <algorithm>
#include <cmath>

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "core/database/pos_database.h"
#include "core/database/production_store.h"
#include "views/management/bakery_look.h"
#include "views/management/bakery_text.h"
#include "views/sales_screen/glyph_icon.h"
#include "views/widgets/cart_panel_support.h"

using namespace CartViews;

namespace {

// Asks the parent for the accent colour because this runs for the base class's constructor, before
// the dialog exists as a widget.
PosDialogShell::Options optionsFor(QWidget* parent)
{
    PosDialogShell::Options o;
    o.title = QStringLiteral("Lancer une Fournée Matinale");
    o.subtitle = QStringLiteral("Déduit les matières BOM et incrémente le stock fini");
    o.iconName = QStringLiteral("local_fire_department");
    o.accent = AppTheme::primaryGreenOf(parent);
    o.preferredWidth = 620;
    return o;
}

} // namespace

ProductionBatchDialog::ProductionBatchDialog(Input input, PosDatabase& database, QWidget* parent)
    : BakeryDialog(optionsFor(parent), parent)
    , _input(std::move(input))
    , _database(database)
{
    setObjectName(QStringLiteral("bakery_batch_dialog"));
    // The sort works on a copy, so _input.products keeps the order the caller gave.
    _sorted = _input.products;
    std::stable_sort(_sorted.begin(), _sorted.end(), [this](const Product& a, const Product& b) {
        const bool ra = _input.recipesByProductId.contains(a.id);
        const bool rb = _input.recipesByProductId.contains(b.id);
        // When just one of the two has a recipe, ra is true exactly when that one is a, so "Tarte"
        // with a recipe goes before "Baguette" without. Otherwise the lower-case labels decide.
        if (ra != rb)
            return ra;
        return a.label.toLower() < b.label.toLower();
    });
    // The dropdown is filled from _sorted in the same order, and a combo box makes its first added
    // entry current by itself, so this id agrees with what is displayed. Without products the id
    // stays unset and confirm refuses to go on.
    if (!_sorted.isEmpty())
        _selectedId = _sorted.first().id;
    buildBody();
    buildFrame(QStringLiteral("bakery_batch_confirm_btn"), QStringLiteral("Valider la Fournée"), AppTheme::primaryGreenOf(this));
    // Needs the labels and the preview layout that buildBody creates, so it cannot run before it.
    refresh();
    _qty->setFocus();
}

void ProductionBatchDialog::buildBody()
{
    auto* scroll = new FormScroll(this);
    auto* body = new QWidget(scroll);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(18, 14, 18, 14);
    column->setSpacing(8);

    column->addWidget(FormLook::caption(QStringLiteral("Produit fini à produire"), body));
    _dropdown = new QComboBox(body);
    _dropdown->setObjectName(QStringLiteral("bakery_batch_product_dropdown"));
    _dropdown->setMinimumHeight(46);
    const QIcon book = glyphIcon(QStringLiteral("menu_book"), AppTheme::primaryGreenOf(this), 18);
    for (const Product& product : _sorted) {
        QString text = product.label + QStringLiteral(" (Stock: ") + BakeryText::quantity(product.stockReel) + QStringLiteral(")");
        const auto recipe = _input.recipesByProductId.constFind(product.id);
        if (recipe != _input.recipesByProductId.constEnd()) {
            text += QStringLiteral(" · BOM (") + BakeryText::money(recipe->theoreticalCostHt()) + QStringLiteral("/")
                    + ProductionBatchPreview::yieldUnitOf(*recipe) + QStringLiteral(")");
            _dropdown->addItem(book, text, product.id);
        } else {
            _dropdown->addItem(text, product.id);
        }
    }
    // The product is read from the id stored with the entry rather than from its row number, so
    // the handler does not depend on how _sorted is ordered.
    connect(_dropdown, &QComboBox::activated, this, [this](int index) { selectProduct(_dropdown->itemData(index).toLongLong()); });
    column->addWidget(_dropdown);

    auto* chips = new QHBoxLayout();
    chips->setSpacing(8);
    // The two chips, the quantity caption and the unit label are created without text. refresh
    // fills them, as their wording depends on the selected product.
    _stockChip = BakeryLook::chip(QString(), AppTheme::accentBlueOf(this), body);
    _stockChip->setObjectName(QStringLiteral("bakery_batch_stock_chip"));
    _recipeChip = BakeryLook::chip(QString(), AppTheme::primaryGreenOf(this), body);
    _recipeChip->setObjectName(QStringLiteral("bakery_batch_recipe_chip"));
    chips->addWidget(_stockChip);
    chips->addWidget(_recipeChip, 1);
    column->addLayout(chips);

    _qtyCaption = FormLook::caption(QString(), body);
    column->addWidget(_qtyCaption);
    auto* qtyRow = new QHBoxLayout();
    _qty = FormLook::textField(QStringLiteral("bakery_batch_qty_field"), QStringLiteral("20"), 46, body);
    _qty->setPlaceholderText(QStringLiteral("Ex : 50"));
    _qty->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    _qtyCaption->setBuddy(_qty);
    _qtyUnit = new QLabel(body);
    _qtyUnit->setStyleSheet(QStringLiteral("color: %1; font-weight: 700;").arg(colourText(AppTheme::textMutedOf(this))));
    qtyRow->addWidget(_qty, 1);
    qtyRow->addWidget(_qtyUnit);
    column->addLayout(qtyRow);
    // The handler reaches the preview layout, the no-recipe box and the error line, which are
    // created further down, so the text of the field must not change before they exist. The error
    // is cleared because it spoke of the previous entry.
    connect(_qty, &QLineEdit::textChanged, this, [this] {
        setError(QString());
        refreshPreview();
    });

    auto* quick = new QHBoxLayout();
    quick->setSpacing(8);
    for (int step : {10, 20, 30, 50, 100}) {
        auto* button = new QPushButton(QStringLiteral("+") + QString::number(step), body);
        button->setObjectName(QStringLiteral("bakery_batch_quick_") + QString::number(step));
        // Push buttons in a dialog are auto-default unless told otherwise, and Enter could then
        // press one of these and change the quantity.
        button->setAutoDefault(false);
        styleButton(button, AppTheme::cardOf(this), AppTheme::textOf(this), 44, AppTheme::borderOf(this), true);
        connect(button, &QPushButton::clicked, this, [this, step] { _qty->setText(QString::number(step)); });
        quick->addWidget(button, 1);
        // Kept so that lockControls can switch the shortcuts together with the dropdown.
        _quick << button;
    }
    column->addLayout(quick);

    _previewBox = BakeryLook::box(QStringLiteral("bakery_batch_preview"), AppTheme::accentBlueOf(this), body);
    _previewRows = new QVBoxLayout(_previewBox);
    _previewRows->setContentsMargins(12, 10, 12, 10);
    _previewRows->setSpacing(6);
    column->addWidget(_previewBox);
    _noRecipe = BakeryLook::infoBox(QStringLiteral("bakery_batch_no_recipe"),
                                   QStringLiteral("Aucune recette BOM configurée pour ce produit : seul le stock produit fini sera incrémenté."),
                                   AppTheme::accentBlueOf(this), body);
    column->addWidget(_noRecipe);

    column->addWidget(FormLook::caption(QStringLiteral("Notes de fournée (optionnel)"), body));
    _notes = FormLook::textField(QStringLiteral("bakery_batch_notes_field"), QString(), 46, body);
    _notes->setPlaceholderText(QStringLiteral("Ex : Fournée 06h00 — Viennoiseries du matin"));
    column->addWidget(_notes);

    _errorLine = ManagementForm::errorLine(body, QStringLiteral("bakery_batch_error_box"), QStringLiteral("bakery_batch_error"), true);
    column->addWidget(_errorLine.box);
    column->addStretch();
    scroll->setWidget(body);
    setBody(scroll);

    tapField(_qty, QStringLiteral("Ex : 50"), true);
    tapField(_notes, QStringLiteral("Ex : Fournée 06h00 — Viennoiseries du matin"), false);
}

// Gives none both when no product is selected and when the selected one has no recipe, so callers
// treat the two cases alike. The result is a copy and stays valid if the selection changes.
std::optional<ProductRecipe> ProductionBatchDialog::selectedRecipe() const
{
    if (!_selectedId)
        return std::nullopt;
    const auto found = _input.recipesByProductId.constFind(*_selectedId);
    if (found == _input.recipesByProductId.constEnd())
        return std::nullopt;
    return *found;
}

QString ProductionBatchDialog::yieldUnit() const
{
    return ProductionBatchPreview::yieldUnitOf(selectedRecipe());
}

// Works from the text in the field at the moment of the call. ProductionBatchPreview::of answers a
// number that is not finite or not above 0 with an empty preview, so a half-typed quantity needs
// no check here.
ProductionBatchPreview ProductionBatchDialog::preview() const
{
    return ProductionBatchPreview::of(selectedRecipe(), BakeryText::parseNumber(_qty->text()), _input.productsById);
}

void ProductionBatchDialog::selectProduct(qint64 productId)
{
    _selectedId = productId;
    const int index = _dropdown->findData(productId);
    // Brings the dropdown in line when the call comes from code. setCurrentIndex does not emit
    // activated, so this does not lead back into selectProduct.
    if (index >= 0)
        _dropdown->setCurrentIndex(index);
    setError(QString());
    refresh();
}

void ProductionBatchDialog::refresh()
{
    const QString unit = yieldUnit();
    // constEnd stands for a missing selection as well as for an id absent from productsById. The
    // single test below covers both, and the iterator is read only after it.
    const auto product = _selectedId ? _input.productsById.constFind(*_selectedId) : _input.productsById.constEnd();
    const bool hasProduct = product != _input.productsById.constEnd();
    _stockChip->setVisible(hasProduct);
    if (hasProduct)
        _stockChip->setText(QStringLiteral("Stock actuel : ") + BakeryText::quantity(product->stockReel) + QStringLiteral(" ") + unit);
    const std::optional<ProductRecipe> recipe = selectedRecipe();
    _recipeChip->setVisible(hasProduct && recipe.has_value());
    // Without a recipe the old text may stay, since the chip has just been hidden.
    if (recipe)
        _recipeChip->setText(QStringLiteral("Recette BOM active · Coût théorique : ") + BakeryText::money(recipe->theoreticalCostHt())
                             + QStringLiteral(" / ") + unit);
    _qtyCaption->setText(QStringLiteral("Quantité produite (") + unit + QStringLiteral(")"));
    _qtyUnit->setText(unit);
    refreshPreview();
}

void ProductionBatchDialog::refreshPreview()
{
    // The rows are built anew on each call, so the previous ones have to go first or they would
    // pile up with every change of the quantity.
    BakeryLook::clear(_previewRows);
    const ProductionBatchPreview shown = preview();
    // A recipe alone is not enough to show the box: its lines are empty for a quantity of 0 and
    // when no ingredient has a valid id and a positive amount.
    const bool withPreview = selectedRecipe().has_value() && !shown.lines.isEmpty();
    _previewBox->setVisible(withPreview);
    _noRecipe->setVisible(!withPreview);
    if (withPreview) {
        const QColor orange = AppTheme::accentOrangeOf(this);
        const QColor red = AppTheme::accentRedOf(this);
        _previewRows->addWidget(BakeryLook::iconHeading(QStringLiteral("inventory_2"), QStringLiteral("Consommation BOM prévue (")
                                                            + QString::number(shown.lines.size()) + QStringLiteral(" ingrédient(s))"),
                                                        AppTheme::accentBlueOf(this), _previewBox));
        for (const ProductionBatchPreview::Line& line : shown.lines) {
            _previewRows->addWidget(BakeryLook::divider(_previewBox));
            // A shortage is shown but does not stop the batch here or in confirm: a stock of 3
            // with 5 taken projects to -2 and turns the row red.
            const bool negative = line.projectedStock < 0;
            const QString stock = QStringLiteral("Stock : ") + BakeryText::quantity(line.currentStock) + QStringLiteral(" -> ")
                                  + BakeryText::quantity(line.projectedStock) + QStringLiteral(" ") + line.stockUnit;
            _previewRows->addWidget(BakeryLook::twoSidedRow(
                line.label, stock, negative ? red : AppTheme::textMutedOf(this), negative,
                QStringLiteral("-") + BakeryText::quantity(line.deductQty) + QStringLiteral(" ") + line.stockUnit, orange,
                BakeryText::money(line.lineCostHt), _previewBox));
        }
        _previewRows->addWidget(BakeryLook::divider(_previewBox));
        auto* total = BakeryLook::boldLine(QStringLiteral("Coût matières total HT : ") + BakeryText::money(shown.totalCostHt), orange, _previewBox);
        total->setObjectName(QStringLiteral("bakery_batch_total_cost"));
        _previewRows->addWidget(total);
        auto* perUnit = BakeryLook::boldLine(QStringLiteral("Soit ") + BakeryText::money(shown.costPerUnitHt) + QStringLiteral(" / ") + yieldUnit(),
                                             AppTheme::primaryGreenOf(this), _previewBox);
        perUnit->setObjectName(QStringLiteral("bakery_batch_unit_cost"));
        _previewRows->addWidget(perUnit);
    }
    // Comes last because the number of rows and the visible boxes, both settled above, change the
    // room the body needs.
    refit();
}

// Handles the dropdown and the shortcut buttons. The two text fields are not touched here, they
// are handed to the base class through fields().
void ProductionBatchDialog::lockControls(bool locked)
{
    _dropdown->setEnabled(!locked);
    for (QPushButton* button : _quick)
        button->setEnabled(!locked);
}

void ProductionBatchDialog::confirm()
{
    // A second confirmation while a write is running could record the same batch twice.
    if (_saving)
        return;
    if (!_selectedId) {
        setError(QStringLiteral("Veuillez sélectionner un produit fini."));
        return;
    }
    const double quantity = BakeryText::parseNumber(_qty->text());
    // The finite test is needed beside the comparison: NaN <= 0 is false and infinity is above 0,
    // so either would pass as a quantity.
    if (!std::isfinite(quantity) || quantity <= 0) {
        setError(QStringLiteral("La quantité produite doit être strictement supérieure à 0."));
        return;
    }
    // An id below 1 falls back to warehouse 1, so 0 and -3 both give 1.
    const qint64 warehouse = _input.warehouseId >= 1 ? _input.warehouseId : 1;
    const std::optional<QString> notes = ManagementForm::cleaned(_notes->text());
    const qint64 productId = *_selectedId;
    // The lambda captures the locals by reference, so writeWith has to run it before returning,
    // which the use of its result below also relies on.
    const bool written = writeWith(QStringLiteral("Erreur lors de l'enregistrement : "), [&] {
        _recorded = _database.production().recordBatchProduction(productId, quantity, warehouse, _input.operatorName, notes);
    });
    // The dialog is accepted after a successful write and not otherwise, so a caller that sees it
    // accepted can read the batch from recorded().
    if (written)
        accept();
}

QList<QLineEdit*> ProductionBatchDialog::fields() const
{
    return {_qty, _notes};
}
