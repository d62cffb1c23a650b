// The new-article form's state: the choice lists read on a worker and applied once, the
// category path, VAT rate and stock type, the barcode repairs, and the save.

#include "views/management/create_product_dialog.h"

#include <QComboBox>
#include <QFutureWatcher>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QtConcurrent>

#include <algorithm>
#include <vector>

#include "config/app_theme.h"
#include "config/root_holders.h"
#include "providers/catalog_provider.h"
#include "providers/settings_provider.h"
#include "utils/ean_barcode_helper.h"
#include "core/database/people_store.h"
#include "core/database/pos_database.h"
#include "utils/log.h"
#include "views/management/product_form_advanced_section.h"
#include "views/management/supplier_form_dialog.h"
#include "views/management/product_form_margin_card.h"
#include "views/management/product_form_option_groups.h"
#include "views/management/product_form_price_row.h"
#include "views/widgets/cart_panel_support.h"
#include "views/widgets/dialog_keyboard.h"
#include "views/widgets/payment/button_progress_ring.h"
#include "views/widgets/toggle_switch.h"

using namespace CartViews;
using namespace ProductFormRules;

void CreateProductDialog::initDefaults()
{
    PosDatabase* db = &RootHolders::require(parentWidget()).database();
    const std::vector<DolibarrWarehouse> cachedList = _settings->availableWarehouses();
    const QList<DolibarrWarehouse> cached(cachedList.begin(), cachedList.end());
    const bool hospitality = _hospitality;
    const quint64 generation = ++_generation;
    auto* watcher = new QFutureWatcher<ProductFormChoices>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, generation] {
        watcher->deleteLater();
        if (generation != _generation)
            return;
        const ProductFormChoices choices = watcher->result();
        // A failed read keeps the first values and the loading state; the form still saves.
        if (choices.ok)
            applyChoices(choices);
        emit loaded();
    });
    watcher->setFuture(QtConcurrent::run([db, cached, hospitality] { return ProductFormChoices::read(*db, cached, hospitality); }));
}

void CreateProductDialog::applyChoices(const ProductFormChoices& choices)
{
    if (_reference->text().trimmed().isEmpty())
        _reference->setText(choices.nextReference);
    _paths = choices.paths.isEmpty() ? QList<CategoryPathItem>{generalPath()} : choices.paths;
    applyPath(selectedPathIndex(_paths, pathOf(_category, _subcategory, _subsubcategory)));
    _suppliers = choices.suppliers;
    _warehouses = choices.warehouses;
    _optionGroups = choices.optionGroups;
    _loading = false;
    if (!_warehouseId)
        _warehouseId = defaultWarehouseId(_warehouses, _settings->warehouseId());
    fillPaths();
    fillPlaces();
    refreshOptionGroups();
}

void CreateProductDialog::applyPath(int index)
{
    if (index < 0 || index >= _paths.size())
        return;
    const CategoryPathItem& path = _paths.at(index);
    _selectedKey = path.key();
    _category = path.category;
    _subcategory = path.subcategory.value_or(QString());
    _subsubcategory = path.subsubcategory.value_or(QString());
    refreshOptionGroups();
}

void CreateProductDialog::refreshOptionGroups()
{
    if (_groups)
        _groups->setGroups(_optionGroups, _category.trimmed().isEmpty() ? QStringLiteral("Général") : _category.trimmed(), _enabledGroups,
                           _loading);
}

void CreateProductDialog::fillPaths()
{
    const QSignalBlocker block(_pathList);
    _pathList->clear();
    int shown = 0;
    for (int i = 0; i < _paths.size(); ++i) {
        const CategoryPathItem& path = _paths.at(i);
        _pathList->addItem(path.displayLabel(), path.key());
        QFont font = _pathList->font();
        font.setBold(path.level() == 0);
        _pathList->setItemData(i, font, Qt::FontRole);
        if (path.key() == _selectedKey)
            shown = i;
    }
    _pathList->setCurrentIndex(shown);
}

void CreateProductDialog::fillPlaces()
{
    {
        const QSignalBlocker block(_warehouseList);
        _warehouseList->clear();
        int shown = -1;
        for (const DolibarrWarehouse& w : std::as_const(_warehouses)) {
            _warehouseList->addItem(warehouseLabel(w), w.id);
            if (_warehouseId && w.id == *_warehouseId)
                shown = _warehouseList->count() - 1;
        }
        _warehouseList->setCurrentIndex(shown >= 0 ? shown : (_warehouses.isEmpty() ? -1 : 0));
    }
    const QSignalBlocker block(_supplierList);
    _supplierList->clear();
    _supplierList->addItem(QStringLiteral("Aucun (Non assigné)"), QVariant());
    int shown = -1;
    for (const Supplier& s : std::as_const(_suppliers)) {
        _supplierList->addItem(s.name, s.id);
        if (_supplierId && s.id == *_supplierId)
            shown = _supplierList->count() - 1;
    }
    _supplierList->setCurrentIndex(shown);
}

// The list is read again rather than the new supplier added to it: another station may have
// created suppliers since the form opened.
void CreateProductDialog::openCreateSupplier()
{
    QPointer<CreateProductDialog> self(this);
    const std::optional<Supplier> created = CreateSupplierDialog::ask(this);
    if (!created || !self)
        return;
    try {
        _suppliers = RootHolders::require(parentWidget()).database().people().getSuppliers();
    } catch (const std::exception& error) {
        kWarning("CreateProductDialog") << "supplier list not read again:" << error.what();
        if (std::none_of(_suppliers.cbegin(), _suppliers.cend(), [&](const Supplier& s) { return s.id == created->id; }))
            _suppliers.append(*created);
    }
    _supplierId = created->id;
    _supplierName = created->name;
    fillPlaces();
}

void CreateProductDialog::setRate(double rate)
{
    _priceRow->setRate(rate);
    const QList<VatChoice> choices = _priceRow->choices();
    // What the list shows is what is saved: a rate it does not offer (5.5) gives way to the
    // entry shown, so the manager never stores a rate the form did not show.
    _vatRate = choices.isEmpty() ? rate : choices.at(vatChoiceIndex(choices, rate)).rate;
    refreshPricing();
}

void CreateProductDialog::setNoStock(bool noStock)
{
    _noStock = noStock;
    refreshStockRow();
    _advanced->setNoStock(noStock);
}

void CreateProductDialog::refreshStockRow()
{
    {
        const QSignalBlocker block(_stockSwitch);
        _stockSwitch->setChecked(!_noStock);
    }
    const QColor colour = _noStock ? AppTheme::accentBlueOf(this) : AppTheme::primaryGreenOf(this);
    _stockIcon->setText(iconText(_noStock ? QStringLiteral("restaurant_menu") : QStringLiteral("inventory_2")));
    _stockIcon->setStyleSheet(QStringLiteral("color: %1;").arg(colourText(colour)));
    QString caption;
    if (_noStock)
        caption = _hospitality ? QStringLiteral("Plat / Boisson préparée (Sans stock)") : QStringLiteral("Service (Sans stock)");
    else
        caption = _hospitality ? QStringLiteral("Produit physique / Bouteille (Stock suivi)") : QStringLiteral("Produit physique");
    _stockCaption->setText(caption);
    _stockCaption->setStyleSheet(QStringLiteral("font-weight: 700; color: %1;").arg(colourText(colour)));
    _stepper->setVisible(!_noStock);
}

void CreateProductDialog::onBarcodeEdited(const QString& text)
{
    // A scanner typing through a French keyboard gives the symbols of the digit row.
    if (!EanBarcodeHelper::hasAzertyCharacters(text))
        return;
    const QString decoded = EanBarcodeHelper::decodeAzertyBarcode(text);
    const QSignalBlocker block(_barcode);
    _barcode->setText(decoded);
    _barcode->setCursorPosition(decoded.size());
}

void CreateProductDialog::generateEan13()
{
    const QString code = EanBarcodeHelper::generateValidEan13(QStringLiteral("611"));
    _barcode->setText(code);
    say(QStringLiteral("Code-barres EAN-13 officiel généré : ") + code, true, 2000);
}

void CreateProductDialog::stepInitialStock(int step)
{
    playClick(this);
    _initialStock->setText(stepQuantity(_initialStock->text(), step));
}

void CreateProductDialog::refreshPricing()
{
    if (!_margin || !_priceRow)
        return;
    _margin->setFigures(_priceRow->priceField()->text(), _priceRow->costField() ? _priceRow->costField()->text() : QString(), _vatRate);
}

void CreateProductDialog::refreshSaveButton()
{
    _save->setEnabled(!_saving);
    _cancel->setEnabled(!_saving);
    _save->setText(_saving ? QStringLiteral("Enregistrement...") : iconText(QStringLiteral("check")) + QStringLiteral("  Enregistrer l'article"));
    _saveRing->setRunning(_saving);
}

void CreateProductDialog::say(const QString& text, bool success, int milliseconds)
{
    showNotice(this, text, success ? NoticeTone::success : NoticeTone::error, milliseconds);
}

ProductDraft CreateProductDialog::draft() const
{
    ProductDraft d;
    d.name = _name->text();
    d.reference = _reference->text();
    d.barcode = _barcode->text();
    d.salePrice = _priceRow->priceField()->text();
    d.costPrice = _priceRow->costField() ? _priceRow->costField()->text() : QStringLiteral("0.00");
    d.initialStock = _initialStock->text();
    d.minStockAlert = _advanced->minStockField()->text();
    d.wholesalePrice = _advanced->wholesaleField()->text();
    d.packBarcode = _advanced->packBarcodeField()->text();
    d.packQty = _advanced->packQtyField()->text();
    d.packPrice = _advanced->packPriceField()->text();
    d.category = _category;
    d.subcategory = _subcategory;
    d.subsubcategory = _subsubcategory;
    d.vatRate = _vatDisabled ? 0 : _vatRate;
    d.isService = _noStock;
    d.trackImei = _trackImei;
    d.trackLots = _trackLots;
    d.hasVariants = _hasVariants;
    if (_station && _station->currentData().isValid())
        d.kitchenStation = _station->currentData().toString();
    if (_course && _course->currentData().isValid())
        d.defaultCourse = _course->currentData().toString();
    d.imagePath = _imagePath;
    d.warehouseId = _warehouseId;
    d.supplierId = _supplierId;
    d.supplierName = _supplierName;
    return d;
}

void CreateProductDialog::saveProduct()
{
    if (_saving)
        return;
    const ProductDraft d = draft();
    if (const std::optional<QString> refusal = validationMessage(d)) {
        playError(this);
        say(*refusal, false);
        return;
    }
    const Product product = buildProduct(d, _vatDisabled, _pricesIncludeTax);
    const QString operatorName = loggedInName(this).value_or(QStringLiteral("Admin"));
    _saving = true;
    refreshSaveButton();
    QPointer<CreateProductDialog> self(this);
    try {
        // A second try after the option groups failed finds the article stored: it is not created
        // again, but what was corrected meanwhile is written onto it, its stock as recorded.
        Product stored;
        if (_saved) {
            stored = product;
            stored.id = _saved->id;
            stored.stockReel = _saved->stockReel;
            stored.warehouseId = d.warehouseId ? d.warehouseId : _saved->warehouseId;
            stored.supplierId = d.supplierId;
            stored.supplierName = d.supplierName;
            _catalog->updateProduct(stored, _catalog->defaultPriceBaseType());
        } else {
            stored = _catalog->createProduct(product, operatorName, d.supplierId, d.supplierName, d.warehouseId);
        }
        if (!self)
            return;
        _saved = stored;
        // The article exists from here: a failure below leaves it created, and says so.
        if (_hospitality && !_enabledGroups.isEmpty())
            ProductFormOptionGroups::persistForProduct(RootHolders::require(parentWidget()).database(), _enabledGroups, {}, _optionGroups,
                                                       {}, stored.id);
        _saving = false;
        refreshSaveButton();
        // The form is gone a moment later: the confirmation shows on the window it came from.
        QWidget* host = parentWidget() ? parentWidget() : this;
        playSuccess(this);
        showNotice(host, createdMessage(d.name), NoticeTone::success, 4000);
        accept();
    } catch (const std::exception& error) {
        if (!self)
            return;
        _saving = false;
        refreshSaveButton();
        playError(this);
        say(createErrorMessage(QString::fromUtf8(error.what())), false);
    }
}

void CreateProductDialog::done(int result)
{
    _keyboard->releaseLater(findChildren<QLineEdit*>());
    PosDialogShell::done(result);
}
