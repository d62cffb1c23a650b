// The new-article form's state: the choice lists applied once, the stock type and the initial
// stock, and the save.

#include "views/management/create_product_dialog.h"

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include "config/root_holders.h"
#include "providers/catalog_provider.h"
#include "providers/settings_provider.h"
#include "utils/ean_barcode_helper.h"
#include "core/database/pos_database.h"
#include "views/management/product_form_margin_card.h"
#include "views/management/product_form_option_groups.h"
#include "views/management/product_form_price_row.h"
#include "views/widgets/cart_panel_support.h"
#include "views/widgets/payment/button_progress_ring.h"

using namespace CartViews;
using namespace ProductFormRules;

// Runs when the worker's answer arrives, by which time the manager may already have typed, so the
// steps below fill what is still empty and keep a choice already made.
void CreateProductDialog::applyChoices(const ProductFormChoices& choices)
{
    if (_reference->text().trimmed().isEmpty())
        _reference->setText(choices.nextReference);
    // An empty answer is replaced by the general path alone, so the path lookup below has at least
    // one entry to work on.
    _paths = choices.paths.isEmpty() ? QList<CategoryPathItem>{generalPath()} : choices.paths;
    // The index is looked up in the new list from the three category texts, because a position in
    // the previous list could now point at another path.
    applyPath(selectedPathIndex(_paths, pathOf(_category, _subcategory, _subsubcategory)));
    _suppliers = choices.suppliers;
    _warehouses = choices.warehouses;
    _optionGroups = choices.optionGroups;
    // Cleared before refreshOptionGroups() below, which hands the flag on to the option group
    // card.
    _loading = false;
    // The station's configured warehouse is only a starting value: a warehouse already set is not
    // replaced.
    if (!_warehouseId)
        _warehouseId = defaultWarehouseId(_warehouses, _settings->warehouseId());
    fillPaths();
    fillPlaces();
    refreshOptionGroups();
}

void CreateProductDialog::refreshOptionGroups()
{
    // The card may be absent, in which case there is nothing to refresh. An empty or blank
    // category counts as "Général" here, so the groups are matched against the same name as for an
    // unclassified article.
    if (_groups)
        _groups->setGroups(_optionGroups, _category.trimmed().isEmpty() ? QStringLiteral("Général") : _category.trimmed(), _enabledGroups,
                           _loading, _newArticleGroups);
}

void CreateProductDialog::refreshStock()
{
    QString caption;
    if (_noStock)
        caption = _hospitality ? QStringLiteral("Plat / Boisson préparée (Sans stock)") : QStringLiteral("Service (Sans stock)");
    else
        caption = _hospitality ? QStringLiteral("Produit physique / Bouteille (Stock suivi)") : QStringLiteral("Produit physique");
    showStock(caption);
    // Only the stepper is hidden. The quantity typed earlier stays in the field, comes back when
    // stock is followed again, and is still read by draft().
    _stepper->setVisible(!_noStock);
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
    // Either part may not exist yet when a refresh is asked for. The cost field is optional too:
    // without it the margin card gets an empty cost text.
    if (!_margin || !_priceRow)
        return;
    _margin->setFigures(_priceRow->priceField()->text(), _priceRow->costField() ? _priceRow->costField()->text() : QString(), _vatRate);
}

// Must follow each change of _saving, since the buttons and the ring read the flag only here.
void CreateProductDialog::refreshSaveButton()
{
    _save->setEnabled(!_saving);
    _cancel->setEnabled(!_saving);
    _save->setText(_saving ? QStringLiteral("Enregistrement...") : iconBeforeWords(QStringLiteral("check"), QStringLiteral("Enregistrer l'article"), QStringLiteral("  ")));
    _saveRing->setRunning(_saving);
}

ProductDraft CreateProductDialog::draft() const
{
    ProductDraft d = ProductFormDialog::draft();
    // A form without a cost field still has to deliver a cost, so the draft carries an explicit
    // zero in place of the base form's value.
    if (!_priceRow->costField())
        d.costPrice = QStringLiteral("0.00");
    d.initialStock = _initialStock->text();
    return d;
}

void CreateProductDialog::saveProduct()
{
    // Ignores a second request while the first one is still writing, which could otherwise create
    // the article twice.
    if (_saving)
        return;
    const ProductDraft d = draft();
    // A refusal leaves before _saving is set and before anything is written, so the form stays
    // open and usable as it is.
    if (const std::optional<QString> refusal = validationMessage(d)) {
        playError(this);
        say(*refusal, false);
        return;
    }
    const Product product = buildProduct(d, _vatDisabled, _pricesIncludeTax);
    const QString operatorName = loggedInName(this).value_or(QStringLiteral("Admin"));
    _saving = true;
    refreshSaveButton();
    // The dialog may be destroyed while the catalogue call runs; the pointer then turns null, and
    // no member may be touched after that.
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
        // Set before the option groups are written, because it decides the branch taken above. If
        // the article is stored with id 42 and the groups then throw, the next press finds _saved
        // and updates article 42.
        _saved = stored;
        // The article exists from here: a failure below leaves it created, and says so.
        if (_hospitality && (!_enabledGroups.isEmpty() || !_newArticleGroups.isEmpty()))
            ProductFormOptionGroups::persistForProduct(RootHolders::require(parentWidget()).database(), _enabledGroups, {}, _optionGroups,
                                                       _newArticleGroups, stored.id);
        _saving = false;
        refreshSaveButton();
        // The form is gone a moment later: the confirmation shows on the window it came from.
        QWidget* host = parentWidget() ? parentWidget() : this;
        playSuccess(this);
        showNotice(host, createdMessage(d.name), NoticeTone::success, 4000);
        accept();
    } catch (const std::exception& error) {
        // Reached from a failed write of the article or of its groups. The buttons are released so
        // the manager can correct and try again, while _saved keeps what was already stored.
        if (!self)
            return;
        _saving = false;
        refreshSaveButton();
        playError(this);
        say(createErrorMessage(QString::fromUtf8(error.what())), false);
    }
}
