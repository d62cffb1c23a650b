/*
 * Records a delivery: a product, the quantity received, and optionally a new purchase cost, a
 * supplier and a warehouse, written by one call to the catalogue. The constructor builds the
 * fields from top to bottom, fills the lists with what is known and starts the read, whose result
 * comes back through applyLists(). The supplier to record is held in _supplierId and
 * _supplierName, not in the list's row, and the two are set together. _shownCost remembers the
 * cost text put in the field, so that submit() can tell a typed cost from one left alone.
 */
#include "views/management/stock_entry_dialog.h"

#include <algorithm>
#include <exception>

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include "config/app_theme.h"
#include "core/database/people_store.h"
#include "core/database/pos_database.h"
#include "providers/catalog_provider.h"
#include "providers/settings_provider.h"
#include "utils/rounding.h"
#include "views/management/barcode_label_dialog.h"
#include "views/management/product_form_fields.h"
#include "views/management/product_form_rules.h"
#include "views/management/product_search_field.h"
#include "views/management/stock_dialog_rules.h"
#include "views/management/supplier_form_dialog.h"
#include "views/widgets/cart_panel_support.h"
#include "views/widgets/dialog_keyboard.h"

using namespace CartViews;

namespace {

constexpr int kNoticeMs = 4000;
// Shared by assemble() and writeWhileBusy(), so that the button returns after a failed write to
// the very text it had at opening.
const QString kValidate = QStringLiteral("Valider l'entrée en stock");
const QString kBusy = QStringLiteral("Mise à jour...");

// A free function, since its result is needed to construct the base, before any member of the
// dialog can be used. The prefix gives the shared widgets their names, such as
// "stockEntryQuantity".
StockDialogBase::Look lookFor(QWidget* parent)
{
    return {QStringLiteral("Réception / Entrée en stock"), QStringLiteral("Arrivage fournisseur & mise à jour de l'inventaire"),
            QStringLiteral("inventory"), ProductFormFields::tealOf(parent), QStringLiteral("stockEntry")};
}

} // namespace

bool StockEntryDialog::ask(QWidget* parent, const std::optional<Product>& product)
{
    // Has to come before the construction: the constructor uses _settings, _catalog and _keyboard
    // without testing them. False therefore means either that the dialog could not open or that it
    // was cancelled.
    if (!canOpenOver(parent))
        return false;
    StockEntryDialog dialog(product, parent ? parent->window() : nullptr);
    return dialog.exec() == QDialog::Accepted;
}

StockEntryDialog::StockEntryDialog(const std::optional<Product>& product, QWidget* parent)
    : StockDialogBase(lookFor(parent), parent)
{
    setObjectName(QStringLiteral("stockEntryDialog"));
    // Product warehouse 3 with settings 1 opens on 3; no product and settings 0 opens on none.
    _warehouseId = StockDialogRules::openingWarehouse(product, settingsWarehouse());
    if (product) {
        _supplierId = product->supplierId;
        _supplierName = product->supplierName;
    }

    auto* content = new QWidget(this);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(18, 14, 18, 14);
    column->setSpacing(12);
    column->addWidget(buildSearch(QStringLiteral("Sélectionner l'article (Scanner douchette ou recherche) *"), content));
    column->addWidget(buildCard(content));

    auto* amounts = new QBoxLayout(QBoxLayout::LeftToRight);
    amounts->setSpacing(12);
    amounts->addWidget(buildQuantity(QStringLiteral("Quantité Reçue (+ QTE) *"), QStringLiteral("10"), QStringLiteral("Quantité Reçue"),
                                     {1, 5, 10, 25}, content),
                       6);
    // Aligned to the top because the quantity column is taller by its row of chips; the two entry
    // fields stay level.
    amounts->addWidget(buildCost(content), 5, Qt::AlignTop);
    column->addLayout(amounts);

    auto* places = new QBoxLayout(QBoxLayout::LeftToRight);
    places->setSpacing(12);
    // Aligned to the bottom because the supplier's caption shares its row with a button and may be
    // taller than this one; the two lists stay level.
    places->addWidget(ProductFormFields::labelled(QStringLiteral("Entrepôt / Destination"), buildWarehouseList(content), content), 1,
                      Qt::AlignBottom);
    places->addWidget(buildSupplier(content), 1, Qt::AlignBottom);
    column->addLayout(places);
    // Left to right is only the starting direction of these two rows; the base turns them when the
    // body is narrow.
    _splitRows = {amounts, places};

    _reason = ProductFormFields::lineEdit(QStringLiteral("stockEntryReason"), QStringLiteral("Ex: BL-2024-001, Facture Fournisseur..."), false,
                                          content);
    _reason->setText(QStringLiteral("Réception / Arrivage fournisseur"));
    connect(_reason, &QLineEdit::returnPressed, this, &StockEntryDialog::submit);
    if (_keyboard->provider())
        _keyboard->onTap(_reason, [this] { _keyboard->attach(_reason, QStringLiteral("Motif / N° BL"), false, {}, true); });
    column->addWidget(ProductFormFields::labelled(QStringLiteral("Motif / N° Bon de Livraison Fournisseur"), _reason, content));
    column->addWidget(buildPreview(content));

    _printLabels = new QCheckBox(QStringLiteral("Imprimer les étiquettes de prix de rayon après validation"), content);
    _printLabels->setObjectName(QStringLiteral("stockEntryPrintLabels"));
    _printLabels->setMinimumHeight(40);
    column->addWidget(_printLabels);
    column->addStretch(1);
    assemble(content, kValidate, ProductFormFields::tealOf(this));
    // A first fill before anything is read: _suppliers is still empty, so the supplier list holds
    // just its "Aucun" row until applyLists() fills it again.
    fillWarehouseList();
    fillSupplierList();

    startLoad(true);
    // A product given by the caller takes the same path as one picked in the search. It has to
    // wait until here, since onProductPicked() writes to the cost field and the supplier list.
    if (product) {
        _search->setTextQuietly(StockDialogRules::selectionText(*product));
        onProductPicked(*product);
    }
    refresh();
}

StockEntryDialog::~StockEntryDialog() = default;

// Builds the cost field empty; onProductPicked() puts the product's cost in it. No textChanged is
// connected, as the preview depends on the stock and the quantity alone.
QWidget* StockEntryDialog::buildCost(QWidget* parent)
{
    const QString symbol = _settings->currencySymbol();
    // With VAT disabled the caption says net instead of before tax; with the symbol "€" it
    // otherwise reads "Nouveau Coût Achat HT (€)".
    const QString caption = (_settings->isVatDisabled() ? QStringLiteral("Nouveau Coût Achat Net (") : QStringLiteral("Nouveau Coût Achat HT ("))
        + symbol + QStringLiteral(")");
    auto* box = new QWidget(parent);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    column->addWidget(ProductFormFields::caption(caption, box));
    auto* row = new QHBoxLayout();
    row->setSpacing(8);
    _unitCost = ProductFormFields::lineEdit(QStringLiteral("stockEntryUnitCost"), QStringLiteral("Ex: 120.00"), true, box);
    _unitCost->setMinimumHeight(48);
    _unitCost->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    connect(_unitCost, &QLineEdit::returnPressed, this, &StockEntryDialog::submit);
    if (_keyboard->provider())
        _keyboard->onTap(_unitCost, [this] { _keyboard->attach(_unitCost, QStringLiteral("Nouveau Coût Achat HT"), true, {}, true); });
    row->addWidget(_unitCost, 1);
    auto* unit = new QLabel(symbol, box);
    unit->setStyleSheet(QStringLiteral("font-weight: 700; color: %1;").arg(colourText(AppTheme::textMutedOf(this))));
    row->addWidget(unit);
    column->addLayout(row);
    return box;
}

QWidget* StockEntryDialog::buildSupplier(QWidget* parent)
{
    auto* box = new QWidget(parent);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    auto* captionRow = new QHBoxLayout();
    captionRow->addWidget(ProductFormFields::caption(QStringLiteral("Fournisseur"), box), 1);
    QPushButton* add = ProductFormFields::touchPill(AppTheme::accentOrangeOf(this), QStringLiteral("local_shipping"), QStringLiteral("+ Nouveau"),
                                                    [this] { openCreateSupplier(); }, box);
    add->setObjectName(QStringLiteral("stockEntryNewSupplier"));
    add->setAutoDefault(false);
    captionRow->addWidget(add);
    column->addLayout(captionRow);
    _supplierList = ProductFormFields::comboBox(QStringLiteral("stockEntrySupplier"), box);
    _supplierList->setPlaceholderText(QStringLiteral("Aucun fournisseur"));
    // Reacts to the user's choice alone, so the refills done by fillSupplierList() never clear the
    // supplier.
    connect(_supplierList, &QComboBox::activated, this, [this](int index) {
        const QVariant id = _supplierList->itemData(index);
        // Both are emptied first: the "Aucun" row carries no id and ends there, and a new id can
        // never stay paired with the previous supplier's name.
        _supplierId.reset();
        _supplierName.reset();
        if (!id.isValid())
            return;
        _supplierId = id.toLongLong();
        for (const Supplier& s : std::as_const(_suppliers))
            if (s.id == *_supplierId) {
                _supplierName = s.name;
                break;
            }
    });
    column->addWidget(_supplierList);
    return box;
}

// Rebuilds the rows from _suppliers and finds the row of _supplierId again, so it must be called
// after either changes. It only reads the chosen supplier: one missing from the list stays chosen.
void StockEntryDialog::fillSupplierList()
{
    // Clearing, adding rows and setting the current one would each be able to raise
    // currentIndexChanged halfway through the rebuild.
    const QSignalBlocker block(_supplierList);
    _supplierList->clear();
    int shown = -1;
    _supplierList->addItem(QStringLiteral("Aucun (Non assigné)"), QVariant());
    for (const Supplier& s : std::as_const(_suppliers)) {
        _supplierList->addItem(s.name, s.id);
        // The "Aucun" row shifts the suppliers by one: with suppliers 4 and 7 and 7 chosen, the
        // count is 3 once 7 is added, so row 2 is shown.
        if (_supplierId && s.id == *_supplierId)
            shown = _supplierList->count() - 1;
    }
    // When no row matches, -1 shows the placeholder "Aucun fournisseur".
    _supplierList->setCurrentIndex(shown);
}

QList<Product> StockEntryDialog::offeredProducts() const
{
    QList<Product> products = _catalog->products();
    // Goods come before services, as false sorts below true, then labels in order without regard
    // to case. The sort is stable, so equal labels keep the catalogue's order, and it works on a
    // local copy.
    std::stable_sort(products.begin(), products.end(), [](const Product& a, const Product& b) {
        if (a.isService != b.isService)
            return a.isService < b.isService;
        return a.label.toLower() < b.label.toLower();
    });
    return products;
}

QString StockEntryDialog::cardDetails(const Product& product) const
{
    const QString barcode = product.barcode.value_or(QString());
    // A missing barcode and an empty one both show as "-". The stock is cut to a whole number, so
    // 2.9 reads 2.
    return QStringLiteral("Réf: ") + product.ref + QStringLiteral(" • Code-barres: ") + (barcode.isEmpty() ? QStringLiteral("-") : barcode)
        + QLatin1Char('\n') + QStringLiteral("Stock actuel : ") + StockDialogRules::wholeStock(product.stockReel)
        + QStringLiteral(" unité(s) • Prix Vente : ") + AppTheme::formatCurrency(product.priceTtc);
}

QColor StockEntryDialog::cardDetailsColour() const
{
    return AppTheme::textMutedOf(this);
}

void StockEntryDialog::refreshPreview()
{
    // Past this test a product is chosen, which the reading of _selected below relies on. An
    // unreadable quantity counts as 0, so the new stock then equals the initial one; with 12 in
    // stock and 10 typed, it is 22.
    if (!showsPreview())
        return;
    const double stock = _selected->stockReel;
    writePreview(QStringLiteral("Stock Initial"), stock, QStringLiteral("Nouveau Stock Réel"), stock + quantity(), AppTheme::primaryGreenOf(this));
}

void StockEntryDialog::applyLists(const Lists& lists)
{
    StockDialogBase::applyLists(lists);
    // A failed read keeps the suppliers already known instead of replacing them with whatever the
    // failed result holds.
    if (!lists.ok)
        return;
    _suppliers = lists.suppliers;
    fillSupplierList();
}

// Replaces the cost field's content at each pick, a typed cost included, so that the previous
// product's cost is not recorded on this one.
void StockEntryDialog::onProductPicked(const Product& product)
{
    // A cost of 0 or less counts as unknown and leaves the field empty. The text is kept exactly
    // as shown, since submit() compares texts and not numbers.
    _shownCost = product.costPriceHt > 0 ? Rounding::fixedText(product.costPriceHt, 2) : QString();
    _unitCost->setText(_shownCost);
    // A product without a supplier leaves the current one in place, be it chosen by hand or
    // brought by the product picked before.
    if (product.supplierId.value_or(0) >= 1) {
        _supplierId = product.supplierId;
        _supplierName = product.supplierName;
        fillSupplierList();
    }
    StockDialogBase::onProductPicked(product);
}

QList<QLineEdit*> StockEntryDialog::keyboardFields() const
{
    return {_search->lineEdit(), _quantity, _unitCost, _reason};
}

// The list is read again rather than the new supplier added to it: another station may have
// created suppliers since the dialog opened.
void StockEntryDialog::openCreateSupplier()
{
    // Events keep running while the supplier dialog is open and may destroy or hide this one, so
    // nothing of it is touched before the test that follows.
    QPointer<StockEntryDialog> self(this);
    const std::optional<Supplier> created = CreateSupplierDialog::ask(this);
    if (!self || !created || !isVisible())
        return;
    try {
        _suppliers = _database->people().getSuppliers();
    } catch (const std::exception&) {
        // The supplier is already created, so a failed read only costs the fresh list: it is added
        // to the suppliers known so far.
        _suppliers.append(*created);
    }
    // Taken from the created supplier itself, so the choice does not depend on how the list was
    // obtained. The refill comes after, as it looks for this id.
    _supplierId = created->id;
    _supplierName = created->name;
    fillSupplierList();
}

// Checks everything before writing anything, and each refusal leaves the dialog open with its
// fields as typed.
void StockEntryDialog::submit()
{
    // Return in a field gets here as well as the button, so a second call during a write has to be
    // stopped here.
    if (_submitting)
        return;
    // checkedQuantity() tells the user what is missing, hence the silent return. A value also
    // means that a product is chosen, which the copy of *_selected below needs.
    const std::optional<double> checked = checkedQuantity();
    if (!checked)
        return;
    const double qty = *checked;
    // An untouched cost was shown with two decimals: writing it back would move a cost stored
    // more finely (3.456) and send the article to the ERP for nothing.
    const bool costUntouched = (!_shownCost.isEmpty() && _unitCost->text() == _shownCost) || _unitCost->text().trimmed().isEmpty();
    // No value means that the cost is to stay as it is. With 3.456 stored, "3.46" is shown: left
    // alone or emptied it gives none, while "3.50" typed over it is parsed as a new cost.
    const std::optional<double> unitCost = costUntouched ? std::nullopt : ProductFormRules::parseNumber(_unitCost->text());
    // A typed cost that reads as no number (thousands apart, a currency after it) would be
    // dropped behind the success notice, the article keeping its old cost.
    if (!costUntouched && (!unitCost || *unitCost < 0)) {
        fail(QStringLiteral("Coût d'achat illisible : saisissez un nombre positif (ex : 120.00), ou videz le champ pour garder le coût actuel"));
        return;
    }
    const QString typedReason = _reason->text().trimmed();
    const QString reason = typedReason.isEmpty() ? QStringLiteral("Réception stock") : typedReason;
    // A copy, because a change of the catalogue during the write can reset or refresh the
    // selection, while the notice and the labels must still name the product recorded. Its stock
    // figure is the one from before the entry.
    const Product product = *_selected;
    // The lambda may capture by reference, as it has run by the time the call returns. On failure
    // the dialog stays open, so the user can try again without typing everything anew.
    if (!writeWhileBusy(kValidate, kBusy, QStringLiteral("Erreur lors de l'entrée en stock : "), [&] {
            _catalog->recordStockEntry(operatorName(), product.id, qty, reason, unitCost, _supplierId, _supplierName, _warehouseId);
        }))
        return;
    // The dialog itself is only the fallback host, as a notice over it would vanish with it. A
    // quantity of 10 reads "+10.0".
    showNotice(noticeHost() ? noticeHost() : this,
               QStringLiteral("+") + StockDialogRules::noticeQuantity(qty) + QStringLiteral(" unités ajoutées au stock de \"") + product.label
                   + QStringLiteral("\""),
               NoticeTone::success, kNoticeMs);
    // The entry is recorded whatever happens to the labels; this dialog closes after them.
    if (_printLabels->isChecked()) {
        // This dialog may be destroyed while the label dialog is handled, and accept() would then
        // run on a deleted object.
        QPointer<StockEntryDialog> self(this);
        // Over the window rather than this smaller dialog, so that it takes its full size.
        BarcodeLabelDialog::open(noticeHost() ? noticeHost() : this, product);
        if (!self)
            return;
    }
    // Ends exec() with Accepted, the only result for which ask() returns true.
    accept();
}
