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
#include "core/database/pos_database.h"
#include "utils/log.h"
#include "views/management/product_form_advanced_section.h"
#include "views/management/product_form_dialog_steps.h"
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
    ProductFormSteps::fillPaths(_pathList, _paths, _selectedKey);
}

void CreateProductDialog::fillPlaces()
{
    ProductFormSteps::fillWarehouses(_warehouseList, _warehouses, _warehouseId);
    ProductFormSteps::fillSuppliers(_supplierList, _suppliers, _supplierId);
}

void CreateProductDialog::openCreateSupplier()
{
    const std::optional<ProductFormSteps::NewSupplier> added =
        ProductFormSteps::askNewSupplier(this, RootHolders::require(parentWidget()).database(), _suppliers);
    if (!added)
        return;
    _suppliers = added->suppliers;
    _supplierId = added->created.id;
    _supplierName = added->created.name;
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
    d.kitchenStation = ProductFormSteps::codeOf(_station);
    d.defaultCourse = ProductFormSteps::codeOf(_course);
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
