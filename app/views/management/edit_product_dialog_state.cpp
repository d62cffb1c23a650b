// The edit form's state: the values it opens on, the choice lists applied once, the option
// groups, the save with its check against the stored row, and the deletion.

#include "views/management/edit_product_dialog.h"

#include <algorithm>
#include <cmath>

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include "config/root_holders.h"
#include "core/database/audit_log_options.h"
#include "core/database/catalog_store.h"
#include "core/database/hospitality_store.h"
#include "core/database/pos_database.h"
#include "providers/auth_provider.h"
#include "providers/catalog_provider.h"
#include "providers/settings_provider.h"
#include "utils/ean_barcode_helper.h"
#include "utils/rounding.h"
#include "views/management/articles_stock_delete_dialog.h"
#include "views/management/product_edit_confirm_dialog.h"
#include "views/management/product_edit_rules.h"
#include "views/management/product_edit_sold_out_card.h"
#include "views/management/product_form_advanced_section.h"
#include "views/management/product_form_dialog_steps.h"
#include "views/management/product_form_margin_card.h"
#include "views/management/product_form_option_groups.h"
#include "views/management/product_form_photo_row.h"
#include "views/management/product_form_price_row.h"
#include "views/management/product_form_tracking_section.h"
#include "views/widgets/cart_panel_support.h"
#include "views/widgets/payment/button_progress_ring.h"

using namespace CartViews;
using namespace ProductFormRules;

namespace {

// A category that is empty or only spaces becomes "Général"; other text loses its outer spaces.
// The result goes to the path lookups and the option groups, while _category keeps the stored
// text.
QString orGeneral(const QString& category)
{
    return category.trimmed().isEmpty() ? QStringLiteral("Général") : category.trimmed();
}

} // namespace

// Turns the received row into a ProductDraft, the form saveProduct later gets back from draft(),
// and spreads it over the fields. The cost field and the station and course pickers may be absent,
// so they are tested first. refreshPricing runs after the price texts and the rate are set because
// it reads both.
void EditProductDialog::fillFromProduct()
{
    const ProductDraft d = ProductEditRules::draftOf(_received, _vatDisabled, _pricesIncludeTax);
    _name->setText(d.name);
    _photo->setName(d.name);
    _reference->setText(d.reference);
    {
        // Shown as stored: the keyboard repair is for what is typed here.
        const QSignalBlocker block(_barcode);
        _barcode->setText(d.barcode);
    }
    _priceRow->priceField()->setText(d.salePrice);
    if (_priceRow->costField())
        _priceRow->costField()->setText(d.costPrice);
    _advanced->minStockField()->setText(d.minStockAlert);
    _advanced->wholesaleField()->setText(d.wholesalePrice);
    _advanced->packBarcodeField()->setText(d.packBarcode);
    _advanced->packQtyField()->setText(d.packQty);
    _advanced->packPriceField()->setText(d.packPrice);
    _advanced->setOpen(ProductEditRules::advancedStartsOpen(_received));

    _category = d.category;
    _subcategory = d.subcategory;
    _subsubcategory = d.subsubcategory;
    // Until applyChoices brings the full list, the picker holds this one entry built from the
    // article itself, so its category can be shown while the lists are still loading.
    const CategoryPathItem own = ProductEditRules::ownPath(_received);
    _paths = {own};
    _selectedKey = own.key();
    fillPaths();

    setRate(d.vatRate);
    setNoStock(d.isService);
    _is86 = _received.is86;
    _soldOut->setSoldOut(_is86);
    _trackImei = d.trackImei;
    _trackLots = d.trackLots;
    _hasVariants = d.hasVariants;
    _tracking->setFlags(_trackImei, _trackLots, _hasVariants);
    if (_station)
        ProductFormSteps::selectCode(_station, d.kitchenStation);
    if (_course)
        ProductFormSteps::selectCode(_course, d.defaultCourse);
    _imagePath = d.imagePath;
    _photo->setImagePath(_imagePath);
    _warehouseId = d.warehouseId;
    _supplierId = d.supplierId;
    _supplierName = d.supplierName;
    refreshPricing();
    refreshOptionGroups();
}

void EditProductDialog::loadChoices()
{
    readChoices({pathOf(orGeneral(_category), _subcategory, _subsubcategory)}, false);
}

void EditProductDialog::applyChoices(const ProductFormChoices& choices)
{
    // An empty list keeps the entry fillFromProduct made from the article, so _paths is not
    // emptied before the .at() below reads from it.
    if (!choices.paths.isEmpty())
        _paths = choices.paths;
    // The category texts stay as the article has them; only the entry shown follows.
    _selectedKey = _paths.at(selectedPathIndex(_paths, pathOf(orGeneral(_category), _subcategory, _subsubcategory))).key();
    _suppliers = choices.suppliers;
    _warehouses = choices.warehouses;
    _optionGroups = choices.optionGroups;
    // A group counts as enabled when its product_ids names this article. The set is rebuilt from
    // nothing, so it reflects the lists just received.
    _enabledGroups.clear();
    for (const ModifierGroup& g : std::as_const(_optionGroups))
        if (g.product_ids.contains(_received.id))
            _enabledGroups.insert(g.id);
    // Has to be cleared before refreshOptionGroups below, which hands this flag on to the groups
    // section.
    _loading = false;
    // A stored warehouse of 1 or more is kept; a missing one, or an id such as 0, takes the
    // default picked from the list assigned just above.
    if (!_warehouseId || *_warehouseId < 1)
        _warehouseId = defaultWarehouseId(_warehouses, _settings->warehouseId());
    fillPaths();
    fillPlaces();
    refreshOptionGroups();
}

// Switching off a group that belongs to this article alone means deleting it, so that case asks
// first; the rest goes to the base class. For article 7, an enabled product-only group with
// product_ids {7} raises the question, while {7, 9} is simply toggled because article 9 still uses
// it.
void EditProductDialog::toggleOptionGroup(const QString& id)
{
    const auto group = std::find_if(_optionGroups.cbegin(), _optionGroups.cend(), [&](const ModifierGroup& g) { return g.id == id; });
    const bool ownsIt = group != _optionGroups.cend() && _enabledGroups.contains(id) && group->isProductOnly()
        && group->product_ids == QList<qint64>{_received.id};
    if (!ownsIt)
        return ProductFormDialog::toggleOptionGroup(id);
    // The dialog may be destroyed while the question is open, so self is tested before a member is
    // touched again.
    QPointer<EditProductDialog> self(this);
    const bool confirmed = ProductEditConfirmDialog::ask(
        this, QStringLiteral("Retirer \"") + group->name + QStringLiteral("\" ?"),
        QStringLiteral("Ce groupe d'options n'est lié qu'à cet article. Le retirer supprimera ce groupe à l'enregistrement."),
        QStringLiteral("Supprimer"));
    if (!confirmed || !self)
        return;
    // Nothing is written yet: the id waits in _groupsToDelete until writeAfterRow passes it on
    // during a save. Leaving the form without saving keeps the stored group.
    _enabledGroups.remove(id);
    _groupsToDelete.insert(id);
    refreshOptionGroups();
}

// Groups marked for deletion are left out of what is shown but stay in _optionGroups, which the
// save still needs. The groups section is optional, hence the early return.
void EditProductDialog::refreshOptionGroups()
{
    if (!_groups)
        return;
    QList<ModifierGroup> shown;
    for (const ModifierGroup& g : std::as_const(_optionGroups))
        if (!_groupsToDelete.contains(g.id))
            shown << g;
    _groups->setGroups(shown, orGeneral(_category), _enabledGroups, _loading, _newArticleGroups, _received.id);
}

// The stock figure is the one received on opening, cut to a whole number towards zero: 12.7 shows
// as 12 and -0.5 as 0.
void EditProductDialog::refreshStock()
{
    QString caption;
    if (_noStock)
        caption = _hospitality ? QStringLiteral("Plat / Boisson préparée (Sans stock)") : QStringLiteral("Prestation de Service (Sans stock)");
    else
        caption = QStringLiteral("Produit physique (Stock actuel : %1)").arg(qint64(std::trunc(_received.stockReel)));
    showStock(caption);
}

void EditProductDialog::generateEan13()
{
    // Unlike the fill on opening, this setText is not signal-blocked, so handlers attached to the
    // field react as they do to typing.
    const QString code = EanBarcodeHelper::generateValidEan13(QStringLiteral("611"));
    _barcode->setText(code);
    say(QStringLiteral("Code EAN-13 officiel généré : ") + code + QStringLiteral(" (Modulo 10 valide)"), true, 2000);
}

// Feeds the margin card with the figures a save would use. With a stored cost of 8 and "abc" typed
// as cost, the card works with 8. Where there is no cost field, an empty text goes through the
// same check. Calls made before the card or the price row exists do nothing.
void EditProductDialog::refreshPricing()
{
    if (!_margin || !_priceRow)
        return;
    // A figure that does not read counts as the stored one, as the save does.
    QString price = _priceRow->priceField()->text();
    if (!parseNumber(price))
        price = Rounding::fixedText(ProductEditRules::shownSalePrice(_received, _vatDisabled, _pricesIncludeTax), 4);
    QString cost = _priceRow->costField() ? _priceRow->costField()->text() : QString();
    if (!parseNumber(cost))
        cost = Rounding::fixedText(_received.costPriceHt, 4);
    _margin->setFigures(price, cost, _vatRate);
}

// Derives the buttons from _saving and _deleting, so a change to either flag must be followed by a
// call here. Cancel is held back during both operations.
void EditProductDialog::refreshButtons()
{
    _save->setEnabled(!_saving);
    _cancel->setEnabled(!_saving && !_deleting);
    _save->setText(_saving ? QStringLiteral("Enregistrement...") : iconBeforeWords(QStringLiteral("check"), QStringLiteral("Enregistrer les modifications"), QStringLiteral("  ")));
    _saveRing->setRunning(_saving);
    _delete->setEnabled(!_deleting);
    _delete->setText(_deleting ? QStringLiteral("Suppression...") : iconBeforeWords(QStringLiteral("delete"), QStringLiteral("Supprimer l'article"), QStringLiteral("  ")));
}

// Saves in a fixed order: check the name, lock the form, re-read the stored row, compare, write
// the row, then write what hangs on it. A missing name is refused before _saving is set, so there
// is nothing to unlock on that path.
void EditProductDialog::saveProduct()
{
    if (_saving)
        return;
    const ProductDraft d = draft();
    if (d.name.trimmed().isEmpty()) {
        playError(this);
        say(QStringLiteral("Le libellé de l'article est obligatoire"), false);
        return;
    }
    PosDatabase& database = RootHolders::require(parentWidget()).database();
    _saving = true;
    refreshButtons();
    QPointer<EditProductDialog> self(this);
    // Unlocks the form and leaves it open with what was typed, so the user can try again. It
    // touches members, so the caller must know the dialog still exists.
    const auto refuse = [&](const QString& message) {
        _saving = false;
        refreshButtons();
        playError(this);
        say(message, false, 8000);
    };
    try {
        // The row as stored now: its stock may have moved (a sale), which the save keeps; any
        // other change came from elsewhere and is not overwritten blindly.
        const std::optional<Product> stored = database.catalog().getProductById(_received.id);
        if (!stored)
            return refuse(ProductEditRules::deletedElsewhereMessage());
        // Once a save has written the row, the comparison is with that record and no longer with
        // the row received on opening. Otherwise a second try would take the form's own write for
        // a change made elsewhere.
        if (ProductEditRules::changedElsewhere(_written ? *_written : _received, *stored))
            return refuse(ProductEditRules::changedElsewhereMessage());
        const Product record = ProductEditRules::buildEdited(d, _received, *stored, _is86, _vatDisabled, _pricesIncludeTax);
        _catalog->updateProduct(record, _catalog->defaultPriceBaseType());
        // Updating the catalog can set off handlers that close and destroy this dialog, so self is
        // tested before members are used.
        if (!self)
            return;
        // Recorded before writeAfterRow: if that step throws, the row is already stored, and the
        // next try has to compare against this record.
        _written = record;
        writeAfterRow(database, d.name);
        if (!self)
            return;
        _saving = false;
        refreshButtons();
        playSuccess(this);
        accept();
    } catch (const std::exception& error) {
        // The exception may arrive after the dialog is gone; refuse would then touch freed
        // members.
        if (!self)
            return;
        refuse(ProductEditRules::saveErrorMessage(QString::fromUtf8(error.what())));
    }
}

// Writes what is kept outside the product row: the option groups in hospitality mode, then the
// sold-out mark with its audit entry. An unchanged mark stops here, so plain edits leave no
// item_86 entry.
void EditProductDialog::writeAfterRow(PosDatabase& database, const QString& name)
{
    if (_hospitality)
        ProductFormOptionGroups::persistForProduct(database, _enabledGroups, _groupsToDelete, _optionGroups, _newArticleGroups, _received.id);
    if (_is86 == _stored86)
        return;
    database.hospitality().setProduct86(_received.id, _is86);
    // Follows the write, so another save with the same mark does not set it again.
    _stored86 = _is86;
    const AuthProvider* auth = AuthProvider::of(this);
    const std::optional<PosUser> user = auth ? auth->currentUser() : std::nullopt;
    AuditLogOptions audit;
    audit.entityType = QStringLiteral("product");
    audit.entityId = QString::number(_received.id);
    // Without a signed-in user or a provider, the entry is recorded under the admin role.
    audit.userRole = user ? user->role : QStringLiteral("admin");
    database.recordAudit(QStringLiteral("item_86"), ProductEditRules::soldOutAuditDetails(name, _is86),
                         loggedInName(this).value_or(QStringLiteral("Admin")), audit);
}

// Asks, deletes through the catalog, then closes. Failure clears _deleting and keeps the form open
// with the message; success leaves the flag set, since the dialog is accepted straight after.
void EditProductDialog::deleteProduct()
{
    if (_deleting)
        return;
    QPointer<EditProductDialog> self(this);
    const bool confirmed = ProductEditConfirmDialog::ask(this, QStringLiteral("Supprimer l'article ?"), ArticlesStockDeleteDialog::message(_received),
                                                         QStringLiteral("Supprimer définitivement"));
    // Besides a refusal, this covers a form destroyed or hidden while the question was open.
    if (!confirmed || !self || !isVisible())
        return;
    _deleting = true;
    refreshButtons();
    try {
        _catalog->deleteProduct(_received.id);
    } catch (const std::exception& error) {
        if (!self)
            return;
        _deleting = false;
        refreshButtons();
        playError(this);
        say(ProductEditRules::deleteErrorMessage(QString::fromUtf8(error.what())), false);
        return;
    }
    if (!self)
        return;
    // The form is gone a moment later: the notice shows on the window it came from.
    QWidget* host = parentWidget() ? parentWidget() : this;
    playDelete(this);
    showNotice(host, ProductEditRules::deletedMessage(_received), NoticeTone::warning, 4000);
    accept();
}
