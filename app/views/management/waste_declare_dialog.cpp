/*
 * Builds the loss form from a product list, keeps a live estimate of its value, and records the
 * declaration through the production store. The constructor loads the products, indexes them by
 * id, builds body and footer, then calls refresh, which reads the controls and so must come last.
 * Changes to the product, quantity, unit or reason lead back to refresh. submit reads the same
 * controls again, writes one WasteLog, reloads the catalogue and sets the answer that the static
 * show returns once the modal loop ends.
 */
#include "views/management/waste_declare_dialog.h"

#include <algorithm>
#include <cmath>

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QUuid>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "config/root_holders.h"
#include "core/database/catalog_store.h"
#include "core/database/pos_database.h"
#include "core/database/production_store.h"
#include "models/unit_converter.h"
#include "models/waste_log.h"
#include "providers/catalog_provider.h"
#include "providers/settings_provider.h"
#include "utils/quantity_text.h"
#include "views/management/management_blocks.h"
#include "views/management/product_form_fields.h"
#include "views/management/recipes_waste_figures.h"
#include "views/sales_screen/glyph_icon.h"
#include "views/widgets/cart_panel_support.h"
#include "views/widgets/form_look.h"
#include "views/widgets/layout_aligned_label.h"

using namespace CartViews;

namespace {

// The base class takes these options before this dialog is constructed, so the accent and the
// width come from the parent. The width leaves 24 pixels of the window and stays within 320 to
// 540: a 400 pixel window gives 376, and a 1280 pixel one, also assumed without a parent, gives
// 540.
PosDialogShell::Options optionsFor(QWidget* parent)
{
    const int window = parent ? parent->window()->width() : 1280;
    PosDialogShell::Options o;
    o.title = QStringLiteral("Déclarer une Perte / Casse");
    o.subtitle = QStringLiteral("Déduit automatiquement le stock et valorise la perte HT");
    o.iconName = QStringLiteral("warning");
    o.accent = AppTheme::accentRedOf(parent);
    o.preferredWidth = std::clamp(window - 24, 320, 540);
    return o;
}

// The whole style sheet is rebuilt on each call, so a chip that loses the choice returns to the
// plain card colours with no earlier state to undo.
void styleReasonChip(QPushButton* chip, bool chosen)
{
    // The chip's own style sheet colours it: the theme is read from what holds it.
    const QWidget* theme = chip->parentWidget() ? chip->parentWidget() : chip;
    const QColor red = AppTheme::accentRedOf(theme);
    const QColor ink = chosen ? red : AppTheme::textOf(theme);
    chip->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2; border: %3px solid %4; border-radius: 10px; "
                                       "padding: 6px 12px; font-weight: %5; } QPushButton:hover, QPushButton:pressed { background: %1; } "
                                       "QPushButton:focus { border-color: %6; }")
                            .arg(colourText(chosen ? withAlpha(red, 0.14) : AppTheme::cardOf(theme)), colourText(ink),
                                chosen ? QStringLiteral("1.5") : QStringLiteral("1"), colourText(chosen ? red : AppTheme::borderOf(theme)),
                                chosen ? QStringLiteral("bold") : QStringLiteral("normal"), colourText(AppTheme::accentBlueOf(theme))));
    // The icon's colour is fixed when it is made, so it is made again here from the name that
    // buildBody left on the chip as a property.
    chip->setIcon(glyphIcon(chip->property("reasonIcon").toString(), chosen ? red : AppTheme::textMutedOf(theme), 18));
}

} // namespace

DeclareWasteDialog::DeclareWasteDialog(PosDatabase& database, const QList<Product>& products, QWidget* parent)
    : PosDialogShell(optionsFor(parent), parent)
    , _database(database)
{
    setObjectName(QStringLiteral("declareWasteDialog"));
    setModal(true);
    // An empty list makes the dialog read the catalogue itself. If that read throws, the dialog
    // still opens, with an empty product box, a zero estimate and a submit that asks for a
    // product.
    try {
        _products = products.isEmpty() ? _database.catalog().getProducts() : products;
    } catch (const std::exception& error) {
        qWarning() << "[DeclareWasteDialog] products not read:" << error.what();
        _products.clear();
    }
    _productsById = RecipesWaste::byId(_products);
    buildBody();
    buildFooter();
    refresh();
}

DeclareWasteDialog::~DeclareWasteDialog() = default;

void DeclareWasteDialog::showEvent(QShowEvent* event)
{
    PosDialogShell::showEvent(event);
    // As high as the form until the window's cap, scrolling beyond.
    FormLook::fitFormHeight(this);
}

// exec blocks until the dialog closes, so the dialog can live on the stack and keep a plain
// reference to the caller's database. The answer is still empty if neither the cancel button nor a
// successful submit set it.
std::optional<bool> DeclareWasteDialog::show(PosDatabase& database, const QList<Product>& products, QWidget* parent)
{
    DeclareWasteDialog dialog(database, products, parent);
    dialog.exec();
    return dialog.answer();
}

void DeclareWasteDialog::buildBody()
{
    auto* scroll = new FormScroll(this);
    auto* body = new QWidget(scroll);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(16, 14, 16, 14);
    column->setSpacing(12);

    _product = ProductFormFields::comboBox(QStringLiteral("waste_product_dropdown"), body);
    // The id travels as the item's data and is what selectedProduct looks up; the text is for
    // display, and two products may share a label.
    for (const Product& p : _products)
        _product->addItem(p.label + QStringLiteral(" (Stock: ") + QuantityText::of(p.stockReel) + QStringLiteral(")"), p.id);
    _product->setCurrentIndex(_products.isEmpty() ? -1 : 0);
    // Together these two settings size the box from 16 characters and not from its longest entry,
    // so a long product label doesn't widen the form.
    _product->setMinimumContentsLength(16);
    _product->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    column->addWidget(ProductFormFields::labelled(QStringLiteral("Produit concerné"), _product, body));
    // Connected only once the box is filled: an earlier index change would run refresh while the
    // other fields and the estimate label are still null. The quantity and unit boxes below also
    // get their initial values before they are connected.
    connect(_product, &QComboBox::currentIndexChanged, this, &DeclareWasteDialog::refresh);

    auto* qtyLine = new QHBoxLayout();
    qtyLine->setSpacing(10);
    _qty = ProductFormFields::lineEdit(QStringLiteral("waste_qty_field"), QStringLiteral("1"), true, body);
    _qty->setText(QStringLiteral("1"));
    ManagementBlocks::attachKeyboard(_qty, QStringLiteral("Quantité perdue"), true);
    _unit = ProductFormFields::comboBox(QStringLiteral("waste_unit_dropdown"), body);
    _unit->addItems({QStringLiteral("pcs"), QStringLiteral("g"), QStringLiteral("kg"), QStringLiteral("ml"), QStringLiteral("L")});
    qtyLine->addWidget(ProductFormFields::labelled(QStringLiteral("Quantité perdue"), _qty, body), 3);
    qtyLine->addWidget(ProductFormFields::labelled(QStringLiteral("Unité"), _unit, body), 2);
    column->addLayout(qtyLine);
    connect(_qty, &QLineEdit::textChanged, this, &DeclareWasteDialog::refresh);
    connect(_unit, &QComboBox::currentIndexChanged, this, &DeclareWasteDialog::refresh);

    column->addWidget(ProductFormFields::caption(QStringLiteral("Motif de la perte"), body));
    auto* chips = new QWidget(body);
    auto* chipGrid = new QGridLayout(chips);
    chipGrid->setContentsMargins(0, 0, 0, 0);
    chipGrid->setSpacing(8);
    int i = 0;
    for (const RecipesWaste::Reason& reason : RecipesWaste::reasons()) {
        auto* chip = new QPushButton(reason.label, chips);
        // refresh finds the chosen chip by comparing this name with the prefix plus _reason, so
        // the prefix must stay the same in both places.
        chip->setObjectName(QStringLiteral("waste_reason_") + reason.code);
        chip->setProperty("reasonIcon", reason.icon);
        chip->setMinimumHeight(44);
        // Push buttons in a dialog are auto-default, and Enter in the quantity field could
        // otherwise press a chip and change the reason.
        chip->setAutoDefault(false);
        chip->setCursor(Qt::PointingHandCursor);
        // The lambda captures its own copy of the code, so it doesn't depend on the loop's
        // reference when the click comes.
        const QString code = reason.code;
        connect(chip, &QPushButton::clicked, this, [this, code] { chooseReason(code); });
        // Three chips to a row: the fifth one has i = 4 and lands in row 1, column 1.
        chipGrid->addWidget(chip, i / 3, i % 3);
        _reasonChips.append(chip);
        ++i;
    }
    column->addWidget(chips);

    _note = new QPlainTextEdit(body);
    _note->setObjectName(QStringLiteral("waste_note_field"));
    _note->setPlaceholderText(QStringLiteral("Ex: Bouteille cassée en réserve..."));
    // Tab moves on to the next control and is not typed into the note, so the form can be crossed
    // by keyboard.
    _note->setTabChangesFocus(true);
    // Room for two lines of text plus 26 pixels for the frame and margins.
    _note->setFixedHeight(2 * fontMetrics().lineSpacing() + 26);
    auto* noteBlock = new QWidget(body);
    auto* noteColumn = new QVBoxLayout(noteBlock);
    noteColumn->setContentsMargins(0, 0, 0, 0);
    noteColumn->setSpacing(4);
    noteColumn->addWidget(ProductFormFields::caption(QStringLiteral("Note / Observation (optionnel)"), noteBlock));
    noteColumn->addWidget(_note);
    column->addWidget(noteBlock);

    auto* box = new QFrame(body);
    box->setObjectName(QStringLiteral("wasteEstimateBox"));
    const QColor orange = AppTheme::accentOrangeOf(this);
    // Selecting by object name keeps the border and background on the frame itself; a bare rule
    // would be inherited by the labels inside it.
    box->setStyleSheet(QStringLiteral("#wasteEstimateBox { background: %1; border: 1px solid %2; border-radius: 12px; }")
                           .arg(colourText(withAlpha(orange, 0.10)), colourText(withAlpha(orange, 0.5))));
    auto* boxRow = new QHBoxLayout(box);
    boxRow->setContentsMargins(14, 10, 14, 10);
    boxRow->setSpacing(10);
    boxRow->addWidget(iconLabel(QStringLiteral("savings"), 22, orange, box));
    auto* caption = new QLabel(QStringLiteral("Valeur de perte estimée HT"), box);
    caption->setObjectName(QStringLiteral("wasteEstimateCaption"));
    caption->setWordWrap(true);
    // Beside its icon, the amount at the far end, on either side.
    alignAlongLayout(caption, Qt::AlignLeading | Qt::AlignVCenter);
    boxRow->addWidget(caption, 1);
    _estimate = new QLabel(box);
    _estimate->setObjectName(QStringLiteral("wasteEstimate"));
    _estimate->setFont(figuresFont(font(), 18, true));
    _estimate->setStyleSheet(QStringLiteral("color: %1;").arg(colourText(AppTheme::accentRedOf(this))));
    boxRow->addWidget(_estimate);
    column->addWidget(box);
    column->addStretch();

    scroll->setWidget(body);
    setBody(scroll);
}

void DeclareWasteDialog::buildFooter()
{
    const FormLook::Footer footer = FormLook::footer(this,
        {QStringLiteral("btn_cancel_declare_waste"), QStringLiteral("Enregistrer la perte"), QStringLiteral("btn_confirm_declare_waste"),
            QStringLiteral("check"), AppTheme::accentRedOf(this), false});
    _cancel = footer.cancel;
    _confirm = footer.action;
    // The answer is set before reject, so whatever reacts to the closing already reads false, and
    // set again after it, so false is also what show returns.
    connect(_cancel, &QPushButton::clicked, this, [this] {
        _answer = false;
        reject();
        _answer = false;
    });
    connect(_confirm, &QPushButton::clicked, this, &DeclareWasteDialog::submit);
}

// Gives a copy of the chosen product, or none when the box has no current row or its id is not in
// the index. Both the estimate and submit go through here, so they agree on the product.
std::optional<Product> DeclareWasteDialog::selectedProduct() const
{
    if (_product->currentIndex() < 0)
        return std::nullopt;
    const auto it = _productsById.constFind(_product->currentData().toLongLong());
    if (it == _productsById.constEnd())
        return std::nullopt;
    return *it;
}

// Value of the loss for display, 0 while the form has no product or no positive quantity. The
// quantity is first brought to the default stock unit of the chosen unit, as the cost price is
// applied per stock unit: where g is stocked in kg, 500 g at a cost of 8 gives 0.5 * 8 = 4. With
// incompatible units the quantity is multiplied as typed.
double DeclareWasteDialog::estimatedCostHt() const
{
    const std::optional<Product> product = selectedProduct();
    if (!product)
        return 0;
    double qty = RecipesWaste::parseDecimal(_qty->text(), 0);
    // Written as a negation so that NaN, for which each comparison is false, also gives 0.
    if (!(qty > 0))
        return 0;
    const QString unit = _unit->currentText();
    const QString stockUnit = UnitConverter::defaultStockUnitFor(unit);
    if (UnitConverter::areCompatible(unit, stockUnit))
        qty = UnitConverter::convert(unit, stockUnit, qty);
    return qty * product->costPriceHt;
}

QString DeclareWasteDialog::estimateText() const
{
    return _estimate->text();
}

// Recomputes the estimate and restyles the whole row of chips, since choosing one reason also has
// to release the previous one. It needs the widgets of buildBody.
void DeclareWasteDialog::refresh()
{
    _estimate->setText(AppTheme::formatCurrency(estimatedCostHt()));
    for (QPushButton* chip : _reasonChips)
        styleReasonChip(chip, chip->objectName() == QStringLiteral("waste_reason_") + _reason);
}

void DeclareWasteDialog::chooseReason(const QString& code)
{
    // The log being recorded already holds its reason, so a change now would show one that was not
    // saved.
    if (_submitting)
        return;
    _reason = code;
    refresh();
}

// The product's own warehouse wins, then the one in the settings, then 1. The final max raises a
// stored 0 or negative id to 1, so the log carries a positive warehouse id.
qint64 DeclareWasteDialog::warehouseFor(const Product& product) const
{
    qint64 warehouse = 1;
    if (product.warehouseId)
        warehouse = *product.warehouseId;
    else if (const SettingsProvider* s = settings(this))
        warehouse = s->warehouseId();
    return std::max<qint64>(warehouse, 1);
}

// Locks or releases the buttons around the recording. The shell's close button is not a member
// here, so it is looked up by object name and skipped when absent.
void DeclareWasteDialog::setSubmitting(bool submitting)
{
    _submitting = submitting;
    _confirm->setEnabled(!submitting);
    _confirm->setText(submitting ? QStringLiteral("Enregistrement...") : QStringLiteral("Enregistrer la perte"));
    _cancel->setEnabled(!submitting);
    if (auto* close = findChild<QToolButton*>(QStringLiteral("posDialogShellClose")))
        close->setEnabled(!submitting);
}

void DeclareWasteDialog::submit()
{
    if (_submitting)
        return;
    const std::optional<Product> product = selectedProduct();
    if (!product) {
        showNotice(this, QStringLiteral("Veuillez choisir un produit."), NoticeTone::error, 4000);
        return;
    }
    const double qty = RecipesWaste::parseDecimal(_qty->text(), 0);
    // Beyond the test used by the estimate, infinity is refused too, because this value goes into
    // the stock records.
    if (!std::isfinite(qty) || !(qty > 0)) {
        showNotice(this, QStringLiteral("La quantité doit être strictement positive."), NoticeTone::error, 4000);
        return;
    }
    // Raised only after the checks, so a refused form stays editable. From here a failed recording
    // must lower it again, while success leaves it up because the dialog closes.
    setSubmitting(true);
    WasteLog log;
    // A fresh UUID is made on each attempt, so a retry after an error doesn't reuse the failed
    // log's id.
    log.id = QStringLiteral("WST-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    log.product_id = product->id;
    log.product_label = product->label;
    log.warehouse_id = warehouseFor(*product);
    log.qty = qty;
    log.unit = _unit->currentText();
    log.reason = _reason;
    // The on-screen estimate is not passed on: the log is handed to the store with a cost of 0.
    log.cost_value_ht = 0;
    log.operator_name = loggedInName(this).value_or(QStringLiteral("Admin"));
    const QString note = _note->toPlainText().trimmed();
    // A blank note leaves the optional field unset and is not stored as an empty text.
    if (!note.isEmpty())
        log.notes = note;
    log.created_at = QDateTime::currentDateTime();
    try {
        _database.production().recordWasteLog(log);
    } catch (const std::exception& error) {
        // The dialog stays open with its entries kept, so the user can correct them or try again.
        setSubmitting(false);
        showNotice(this, QStringLiteral("Erreur déclaration perte : ") + QString::fromUtf8(error.what()), NoticeTone::error, 4000);
        return;
    }
    // The loss is already recorded at this point. A failed reload is therefore only logged:
    // reporting it as an error would invite a second declaration of the same loss.
    if (RootHolders* h = holders(this)) {
        try {
            h->catalog().loadCatalog(true);
        } catch (const std::exception& error) {
            qWarning() << "[DeclareWasteDialog] catalogue reload failed:" << error.what();
        }
    }
    // Shown on the parent, because this dialog is about to close and would take the notice with
    // it.
    if (QWidget* host = parentWidget())
        showNotice(host, QStringLiteral("Perte enregistrée pour « ") + product->label + QStringLiteral(" » (stock mis à jour)."),
            NoticeTone::success, 4000);
    // Set before accept, so that anything reacting to the closing reads the final answer.
    _answer = true;
    accept();
}
