/*
 * Builds the blocks that the article forms share and keeps the values that have no text field of
 * their own. A form calls beginBody, adds its own blocks to the column it gets back, then calls
 * endBody; setNoStock, attachKeyboards and draft reach into widgets from both calls, so they come
 * after. A user's change goes from a block's signal into a member here and, where other blocks
 * depend on it, on to a pure virtual refresh method in which the form redraws. The choice lists
 * are read on a worker thread, and a running number tells the latest answer from outdated ones.
 */
#include "views/management/product_form_dialog.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QFontDatabase>
#include <QFrame>
#include <QFutureWatcher>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QShowEvent>
#include <QtConcurrent>

#include "config/app_theme.h"
#include "config/root_holders.h"
#include "core/database/pos_database.h"
#include "providers/auth_provider.h"
#include "providers/settings_provider.h"
#include "utils/ean_barcode_helper.h"
#include "views/management/category_management_dialog.h"
#include "views/management/product_form_advanced_section.h"
#include "views/management/product_form_dialog_steps.h"
#include "views/management/product_form_fields.h"
#include "views/management/product_form_margin_card.h"
#include "views/management/product_form_option_groups.h"
#include "views/management/product_form_tracking_section.h"
#include "views/widgets/cart_panel_support.h"
#include "views/widgets/dialog_keyboard.h"
#include "views/widgets/payment/button_progress_ring.h"
#include "views/widgets/toggle_switch.h"

using namespace CartViews;
using namespace ProductFormRules;

namespace {

QFrame* divider(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFixedHeight(1);
    line->setStyleSheet(QStringLiteral("background: %1;").arg(colourText(AppTheme::borderOf(parent))));
    return line;
}

} // namespace

// Tax mode, currency and the right to see costs are read once, here, so they stay the same while
// the form is open even if the settings change meanwhile. No widget of the body exists after this;
// the derived form makes them through the build methods.
ProductFormDialog::ProductFormDialog(const PosDialogShell::Options& options, const QString& names, QWidget* parent)
    : PosDialogShell(options, parent)
    , _names(names)
{
    RootHolders& holders = RootHolders::require(parent);
    _catalog = &holders.catalog();
    _settings = &holders.settings();
    _hospitality = _settings->isHospitalityMode();
    _vatDisabled = _settings->isVatDisabled();
    _pricesIncludeTax = _settings->pricesIncludeTax();
    _symbol = _settings->currencySymbol();
    const AuthProvider* auth = AuthProvider::of(parent);
    // No auth provider counts as no permission, so the cost stays hidden in that case.
    _showCost = auth && auth->hasPermission(QStringLiteral("viewCostAndProfit"));
}

ProductFormDialog::~ProductFormDialog()
{
    // A read still running finishes before the dialog goes; its answer goes nowhere.
    ++_generation;
    // The worker uses a bare pointer to the database, so it has to be over before the dialog goes
    // and whatever owns the database may follow. The watchers can still be found here because
    // QObject deletes its children only after this body has run.
    for (QFutureWatcherBase* watcher : findChildren<QFutureWatcherBase*>())
        watcher->waitForFinished();
}

// The order matters. _scroll is what relayout tests to know that a body exists, and _photo must be
// there before buildIdentity, which connects the name field to it and hands it the search fields.
// The page has the scroll area as its parent but is not yet its widget; endBody sees to that.
QVBoxLayout* ProductFormDialog::beginBody(const ProductFormPhotoRow::Texts& photo, ProductFormPriceRow::Options price,
                                          const IdentityTexts& identity)
{
    _scroll = new QScrollArea(this);
    _scroll->setObjectName(_names + QStringLiteral("Body"));
    _scroll->setWidgetResizable(true);
    _scroll->setFrameShape(QFrame::NoFrame);
    _scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* page = new QWidget(_scroll);
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(16, 14, 16, 16);
    column->setSpacing(12);

    _photo = new ProductFormPhotoRow(photo, page);
    // The form holds the path, because draft reads it from here, and gives it back to the row to
    // show.
    connect(_photo, &ProductFormPhotoRow::imagePathChanged, this, [this](const std::optional<QString>& path) {
        _imagePath = path;
        _photo->setImagePath(path);
    });
    connect(_photo, &ProductFormPhotoRow::message, this, [this](const QString& text, bool ok, int ms) { say(text, ok, ms); });
    column->addWidget(_photo);
    column->addWidget(divider(page));
    column->addWidget(buildIdentity(identity, page));
    column->addWidget(buildCategoryPicker(page));

    // `price` is this method's own copy. What follows from the settings and the user's rights
    // overwrites anything the caller put in these fields, so the price row and the margin card
    // below work from the same values.
    price.currencySymbol = _symbol;
    price.vatDisabled = _vatDisabled;
    price.pricesIncludeTax = _pricesIncludeTax;
    price.defaultRate = _settings->defaultVatRate();
    price.showCost = _showCost;
    _priceRow = new ProductFormPriceRow(price, page);
    connect(_priceRow, &ProductFormPriceRow::rateChanged, this, &ProductFormDialog::setRate);
    connect(_priceRow, &ProductFormPriceRow::edited, this, &ProductFormDialog::refreshPricing);
    column->addWidget(_priceRow);
    _margin = new ProductFormMarginCard(ProductFormMarginCard::Options{_symbol, _vatDisabled, _pricesIncludeTax, _showCost}, page);
    column->addWidget(_margin);
    return column;
}

// `column` must be the one beginBody returned, since its parent widget is taken as the page to
// scroll. The stretch at the end keeps the blocks together at the top when the page is shorter
// than the viewport. Until this has run _advanced is null, and the methods that use it would
// dereference a null pointer.
QWidget* ProductFormDialog::endBody(QVBoxLayout* column)
{
    QWidget* page = column->parentWidget();
    _advanced = new ProductFormAdvancedSection(_symbol, page);
    column->addWidget(_advanced);
    column->addStretch(1);
    _scroll->setWidget(page);
    return _scroll;
}

QWidget* ProductFormDialog::buildIdentity(const IdentityTexts& texts, QWidget* parent)
{
    auto* box = new QWidget(parent);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    _name = ProductFormFields::lineEdit(_names + QStringLiteral("Name"), texts.namePlaceholder, false, box);
    column->addWidget(ProductFormFields::labelled(QStringLiteral("Désignation / Nom du produit *"), _name, box));
    // textChanged fires at each key, and also when code sets the text; editingFinished fires only
    // on Enter or when the field loses the focus. A form that takes the second way and fills the
    // name itself must therefore set the photo row's name itself too.
    if (texts.previewFollowsEachKey)
        connect(_name, &QLineEdit::textChanged, this, [this](const QString& text) { _photo->setName(text); });
    else
        connect(_name, &QLineEdit::editingFinished, this, [this] { _photo->setName(_name->text()); });

    // A plain QBoxLayout and not a QHBoxLayout, kept in _identityRow, because relayout turns its
    // direction when the body gets narrow. The equal stretch of 1 gives both halves the same share
    // of the width.
    auto* row = new QBoxLayout(QBoxLayout::LeftToRight);
    _identityRow = row;
    row->setSpacing(10);
    _reference = ProductFormFields::lineEdit(_names + QStringLiteral("Reference"), texts.referencePlaceholder, false, box);
    row->addWidget(ProductFormFields::labelled(QStringLiteral("Référence Article (Réf) *"), _reference, box), 1);

    auto* barcodeBox = new QWidget(box);
    auto* barcodeColumn = new QVBoxLayout(barcodeBox);
    barcodeColumn->setContentsMargins(0, 0, 0, 0);
    barcodeColumn->setSpacing(4);
    auto* captionRow = new QHBoxLayout();
    captionRow->addWidget(ProductFormFields::caption(texts.barcodeCaption, barcodeBox), 1);
    QPushButton* ean = ProductFormFields::touchPill(AppTheme::accentBlueOf(this), QStringLiteral("qr_code"), QStringLiteral("Générer EAN"),
                                                    [this] { generateEan13(); }, barcodeBox);
    ean->setObjectName(_names + QStringLiteral("GenerateEan"));
    captionRow->addWidget(ean);
    barcodeColumn->addLayout(captionRow);
    _barcode = ProductFormFields::lineEdit(_names + QStringLiteral("Barcode"), texts.barcodePlaceholder, false, barcodeBox);
    // Scanners commonly end a code with Enter, and Enter in a line edit presses a QDialog's
    // default button, which buildAnswers makes the save button. Without this call a scan could try
    // to save a half-filled form.
    ProductFormFields::scannerEnterMovesOn(_barcode);
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono.setPixelSize(15);
    _barcode->setFont(mono);
    connect(_barcode, &QLineEdit::textChanged, this, &ProductFormDialog::onBarcodeEdited);
    barcodeColumn->addWidget(_barcode);
    row->addWidget(barcodeBox, 1);
    column->addLayout(row);
    // Comes last because all three fields have to exist.
    _photo->setSearchFields(_name, _reference, _barcode);
    return box;
}

QWidget* ProductFormDialog::buildCategoryPicker(QWidget* parent)
{
    auto* box = new QWidget(parent);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    auto* captionRow = new QHBoxLayout();
    captionRow->addWidget(ProductFormFields::caption(QStringLiteral("Catégorie / Sous-catégorie de l'article *"), box), 1);
    QPushButton* manage = ProductFormFields::touchPill(AppTheme::accentBlueOf(this), QStringLiteral("tune"), QStringLiteral("+ Gérer"),
                                                       [this] { openCategoryManager(); }, box);
    manage->setObjectName(_names + QStringLiteral("ManageCategories"));
    captionRow->addWidget(manage);
    column->addLayout(captionRow);
    _pathList = ProductFormFields::comboBox(_names + QStringLiteral("Category"), box);
    // activated fires when the user picks an entry, not when code sets the index. Filling the list
    // again therefore leaves _category and its two sub-levels alone; code that wants them to
    // follow has to call applyPath.
    connect(_pathList, &QComboBox::activated, this, &ProductFormDialog::applyPath);
    column->addWidget(_pathList);
    return box;
}

void ProductFormDialog::openCategoryManager()
{
    // The form may be closed or deleted while the manager is open. `self` is tested first, so
    // isVisible is not called on a deleted object, and a form that is merely closed starts no new
    // read.
    QPointer<ProductFormDialog> self(this);
    CategoryManagementDialog::open(this);
    if (self && isVisible())
        reloadChoices();
}

void ProductFormDialog::reloadChoices()
{
    // No leading paths, and the next reference is asked for as well. A form that needs other
    // arguments overrides this. A read still running is not stopped, but its answer is dropped by
    // the generation check in readChoices.
    readChoices({}, true);
}

// The icon and the caption are created empty; showStock gives them their text and colour, so a
// form has to reach it through refreshStock before the tile is seen.
QFrame* ProductFormDialog::buildStockTile(QWidget* parent)
{
    QFrame* tile = ProductFormFields::card(_names + QStringLiteral("StockTile"), parent);
    tile->setMinimumHeight(60);
    auto* row = new QHBoxLayout(tile);
    row->setContentsMargins(12, 6, 12, 6);
    row->setSpacing(10);
    _stockIcon = new QLabel(tile);
    _stockIcon->setFont(iconFont(24));
    row->addWidget(_stockIcon);
    _stockCaption = new QLabel(tile);
    _stockCaption->setObjectName(_names + QStringLiteral("StockCaption"));
    _stockCaption->setWordWrap(true);
    row->addWidget(_stockCaption, 1);
    _stockSwitch = new ToggleSwitch(tile);
    _stockSwitch->setObjectName(_names + QStringLiteral("StockSwitch"));
    // The switch says "stocked" while the form keeps the opposite: on means _noStock is false.
    // setNoStock also uses _advanced, so the switch must not be toggled before endBody.
    connect(_stockSwitch, &QCheckBox::toggled, this, [this](bool stocked) { setNoStock(!stocked); });
    row->addWidget(_stockSwitch);
    return tile;
}

// A form that does not show this block leaves _station and _course null. draft copes with that,
// because codeOf answers a null list with no value.
QWidget* ProductFormDialog::buildHospitality(QWidget* parent)
{
    auto* outer = new QWidget(parent);
    auto* outerColumn = new QVBoxLayout(outer);
    outerColumn->setContentsMargins(0, 0, 0, 0);
    outerColumn->setSpacing(10);
    auto* row = new QHBoxLayout();
    row->setSpacing(10);
    _station = ProductFormFields::comboBox(_names + QStringLiteral("KitchenStation"), outer);
    ProductFormSteps::fillStations(_station);
    _course = ProductFormFields::comboBox(_names + QStringLiteral("DefaultCourse"), outer);
    ProductFormSteps::fillCourses(_course);
    row->addWidget(ProductFormFields::labelled(QStringLiteral("Station Cuisine / Bar"), _station, outer), 1);
    row->addWidget(ProductFormFields::labelled(QStringLiteral("Cours par défaut"), _course, outer), 1);
    outerColumn->addLayout(row);
    _groups = new ProductFormOptionGroups(outer);
    connect(_groups, &ProductFormOptionGroups::toggled, this, &ProductFormDialog::toggleOptionGroup);
    connect(_groups, &ProductFormOptionGroups::message, this, [this](const QString& text) { say(text, false); });
    // The form owns the list of groups made for this article, and the widget only reports what the
    // user did. Each change is stored first and then shown through refreshOptionGroups.
    connect(_groups, &ProductFormOptionGroups::articleGroupCreated, this, [this](const ModifierGroup& group) {
        _newArticleGroups << group;
        refreshOptionGroups();
    });
    connect(_groups, &ProductFormOptionGroups::articleGroupEdited, this, [this](int index, const ModifierGroup& group) {
        // The index comes from the widget and is checked against the list as it is now: with two
        // groups only 0 and 1 are accepted. Any other index changes nothing, but the refresh below
        // still runs and brings the widget back in line with the list.
        if (index >= 0 && index < _newArticleGroups.size())
            _newArticleGroups[index] = group;
        refreshOptionGroups();
    });
    connect(_groups, &ProductFormOptionGroups::articleGroupRemoved, this, [this](int index) {
        if (index >= 0 && index < _newArticleGroups.size())
            _newArticleGroups.removeAt(index);
        refreshOptionGroups();
    });
    outerColumn->addWidget(_groups);
    return outer;
}

QWidget* ProductFormDialog::buildPlaces(QWidget* parent)
{
    auto* box = new QWidget(parent);
    auto* row = new QBoxLayout(QBoxLayout::LeftToRight, box);
    _placesRow = row;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    _warehouseList = ProductFormFields::comboBox(_names + QStringLiteral("Warehouse"), box);
    _warehouseList->setPlaceholderText(QStringLiteral("Sélectionner un entrepôt"));
    // The id is stored rather than the index, so the choice survives a refill of the list in
    // another order.
    connect(_warehouseList, &QComboBox::activated, this, [this](int index) {
        if (index >= 0)
            _warehouseId = _warehouseList->itemData(index).toLongLong();
    });
    row->addWidget(ProductFormFields::labelled(QStringLiteral("Entrepôt / Emplacement"), _warehouseList, box), 1);

    auto* supplierBox = new QWidget(box);
    auto* supplierColumn = new QVBoxLayout(supplierBox);
    supplierColumn->setContentsMargins(0, 0, 0, 0);
    supplierColumn->setSpacing(4);
    auto* captionRow = new QHBoxLayout();
    captionRow->addWidget(ProductFormFields::caption(QStringLiteral("Fournisseur"), supplierBox), 1);
    QPushButton* add = ProductFormFields::touchPill(AppTheme::primaryGreenOf(this), QStringLiteral("person"), QStringLiteral("+ Nouveau"),
                                                    [this] { openCreateSupplier(); }, supplierBox);
    add->setObjectName(_names + QStringLiteral("NewSupplier"));
    captionRow->addWidget(add);
    supplierColumn->addLayout(captionRow);
    _supplierList = ProductFormFields::comboBox(_names + QStringLiteral("Supplier"), supplierBox);
    _supplierList->setPlaceholderText(QStringLiteral("Aucun fournisseur"));
    connect(_supplierList, &QComboBox::activated, this, [this](int index) {
        // Entry 0 is "Aucun" and carries no id, so supplierAt returns nothing for it and both
        // members are cleared. Id and name are set together, since draft passes on both and they
        // must describe the same supplier.
        const std::optional<Supplier> picked = ProductFormSteps::supplierAt(_supplierList, index, _suppliers);
        _supplierId = picked ? std::optional<qint64>(picked->id) : std::nullopt;
        _supplierName = picked ? std::optional<QString>(picked->name) : std::nullopt;
    });
    supplierColumn->addWidget(_supplierList);
    row->addWidget(supplierBox, 1);
    return box;
}

ProductFormTrackingSection* ProductFormDialog::buildTracking(const QString& imeiName, const QString& lotsName, const QString& variantsName,
                                                             QWidget* parent)
{
    _tracking = new ProductFormTrackingSection({imeiName, lotsName, variantsName}, AppTheme::accentOrangeOf(this), parent);
    connect(_tracking, &ProductFormTrackingSection::flagChanged, this, [this](ProductFormTrackingSection::Flag which, bool on) {
        (which == ProductFormTrackingSection::imei ? _trackImei : which == ProductFormTrackingSection::lots ? _trackLots : _hasVariants) = on;
        _tracking->setFlags(_trackImei, _trackLots, _hasVariants);
    });
    return _tracking;
}

void ProductFormDialog::buildAnswers(QWidget* footer)
{
    _cancel = new QPushButton(QStringLiteral("Annuler"), footer);
    _cancel->setObjectName(_names + QStringLiteral("Cancel"));
    // Buttons in a QDialog are auto-default unless told otherwise, and one with the focus would
    // take Enter for itself. Switched off here, it leaves Enter to the save button.
    _cancel->setAutoDefault(false);
    styleButton(_cancel, AppTheme::cardOf(this), AppTheme::textOf(this), 48, AppTheme::borderOf(this), true);
    connect(_cancel, &QPushButton::clicked, this, &QDialog::reject);
    _save = new QPushButton(footer);
    _save->setObjectName(_names + QStringLiteral("Save"));
    _save->setDefault(true);
    useIconFallback(_save);
    styleButton(_save, AppTheme::primaryGreenOf(this), Qt::white, 48, std::nullopt, true);
    _saveRing = new ButtonProgressRing(_save, Qt::white);
    connect(_save, &QPushButton::clicked, this, &ProductFormDialog::saveProduct);
}

// Needs the fields from beginBody and endBody. `barcodeTap` is called without a test, so it must
// not be empty: an empty std::function throws when called. `stockTap` may be left out.
void ProductFormDialog::attachKeyboards(const std::function<void()>& barcodeTap, const std::function<void()>& stockTap)
{
    using ProductFormFields::attachOnTap;
    attachOnTap(_keyboard, _name, QStringLiteral("Désignation / Nom du produit *"), false);
    attachOnTap(_keyboard, _reference, QStringLiteral("Référence Article (Réf) *"), false);
    barcodeTap();
    attachOnTap(_keyboard, _priceRow->priceField(), _priceRow->priceCaption(), true);
    // The cost field is null when the user may not see costs.
    if (_priceRow->costField())
        attachOnTap(_keyboard, _priceRow->costField(), QStringLiteral("Prix d'Achat"), true);
    if (stockTap)
        stockTap();
    attachOnTap(_keyboard, _advanced->minStockField(), QStringLiteral("Seuil alerte stock min"), true);
    attachOnTap(_keyboard, _advanced->wholesaleField(), QStringLiteral("Prix Gros B2B TTC"), true);
    attachOnTap(_keyboard, _advanced->packBarcodeField(), QStringLiteral("Code-barres Pack / Carton"), false);
    attachOnTap(_keyboard, _advanced->packQtyField(), QStringLiteral("Qté par Pack"), true);
    attachOnTap(_keyboard, _advanced->packPriceField(), QStringLiteral("Prix Pack TTC"), true);
}

void ProductFormDialog::showEvent(QShowEvent* event)
{
    PosDialogShell::showEvent(event);
    ProductFormSteps::growToHeightCap(this);
    // Needed even though a resize also leads to relayout: growToHeightCap does nothing when there
    // is no cap or the dialog already fills it, and then no resize event comes from it.
    relayout();
}

void ProductFormDialog::resizeEvent(QResizeEvent* event)
{
    PosDialogShell::resizeEvent(event);
    relayout();
}

void ProductFormDialog::relayout()
{
    // Resize events can come before the form has built its body.
    if (!_scroll)
        return;
    // Side by side from a body of 500 up, else one above the other.
    const bool narrow = _scroll->viewport()->width() - 32 < 500;
    const QBoxLayout::Direction direction = narrow ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight;
    // _placesRow is null in a form that did not call buildPlaces.
    for (QBoxLayout* row : {_identityRow, _placesRow})
        if (row)
            row->setDirection(direction);
    _priceRow->setNarrow(narrow);
    _margin->setNarrow(narrow);
    foldMore(narrow);
}

// accept, reject and closing the window all pass through QDialog::done, so this one place covers
// each of them. _keyboard is used without a test: a form must have set it before it can close.
void ProductFormDialog::done(int result)
{
    _keyboard->releaseLater(findChildren<QLineEdit*>());
    PosDialogShell::done(result);
}

// Everything the worker needs is fetched here on the UI thread and captured by value, so it
// touches neither the dialog nor the settings, and the warehouse list cannot change under it.
void ProductFormDialog::readChoices(const QList<CategoryPathItem>& leadingPaths, bool withNextReference)
{
    PosDatabase* db = &RootHolders::require(parentWidget()).database();
    const std::vector<DolibarrWarehouse> cachedList = _settings->availableWarehouses();
    const QList<DolibarrWarehouse> cached(cachedList.begin(), cachedList.end());
    const bool hospitality = _hospitality;
    // Each call takes a new number and thereby outdates the earlier ones. If read 1 is still
    // running when read 2 starts, _generation is 2; the answer of read 1 then compares 1 with 2
    // and is dropped, without applyChoices and without loaded, whichever finishes first.
    const quint64 generation = ++_generation;
    auto* watcher = new QFutureWatcher<ProductFormChoices>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, generation] {
        // Placed before the early return so that an outdated watcher is freed too.
        watcher->deleteLater();
        if (generation != _generation)
            return;
        const ProductFormChoices choices = watcher->result();
        // A failed read keeps the first values and the loading state; the form still saves.
        if (choices.ok)
            applyChoices(choices);
        emit loaded();
    });
    // Set only after the connection above, so that even a very quick read cannot finish unheard.
    watcher->setFuture(QtConcurrent::run([db, cached, hospitality, leadingPaths, withNextReference] {
        return ProductFormChoices::read(*db, cached, hospitality, leadingPaths, withNextReference);
    }));
}

// `index` counts in _paths, which works because fillPaths adds the entries in that same order. An
// index outside the list, such as the -1 of an empty one, changes nothing.
void ProductFormDialog::applyPath(int index)
{
    if (index < 0 || index >= _paths.size())
        return;
    const CategoryPathItem& path = _paths.at(index);
    _selectedKey = path.key();
    _category = path.category;
    // A level the path does not have becomes an empty string. Otherwise, going from a three-level
    // path to a top-level one would leave the old sub-levels in the draft.
    _subcategory = path.subcategory.value_or(QString());
    _subsubcategory = path.subsubcategory.value_or(QString());
    refreshOptionGroups();
}

void ProductFormDialog::fillPaths()
{
    ProductFormSteps::fillPaths(_pathList, _paths, _selectedKey);
}

void ProductFormDialog::fillPlaces()
{
    ProductFormSteps::fillWarehouses(_warehouseList, _warehouses, _warehouseId);
    ProductFormSteps::fillSuppliers(_supplierList, _suppliers, _supplierId);
}

void ProductFormDialog::openCreateSupplier()
{
    const std::optional<ProductFormSteps::NewSupplier> added =
        ProductFormSteps::askNewSupplier(this, RootHolders::require(parentWidget()).database(), _suppliers);
    // No value can also mean that the dialog was deleted while the question was open, so no member
    // may be touched before this return.
    if (!added)
        return;
    _suppliers = added->suppliers;
    // Filling the list does not emit activated, so the id and the name are set by hand. fillPlaces
    // comes after them, because it selects the entry by _supplierId.
    _supplierId = added->created.id;
    _supplierName = added->created.name;
    fillPlaces();
}

void ProductFormDialog::toggleOptionGroup(const QString& id)
{
    // QSet::remove returns false when the id was not in the set, so one call both tests and
    // switches off; only an absent id is inserted.
    if (!_enabledGroups.remove(id))
        _enabledGroups.insert(id);
    refreshOptionGroups();
}

// Also the slot for the row's own rateChanged, so a picked rate goes back to the row before it is
// stored. refreshPricing comes last and finds _vatRate already settled. With no choices to compare
// against, the rate is kept as given.
void ProductFormDialog::setRate(double rate)
{
    _priceRow->setRate(rate);
    const QList<VatChoice> choices = _priceRow->choices();
    // What the list shows is what is saved: a rate it does not offer (5.5, or a negative stored
    // one) gives way to the entry shown, so the manager never stores a rate the form did not show.
    _vatRate = choices.isEmpty() ? rate : choices.at(vatChoiceIndex(choices, rate)).rate;
    refreshPricing();
}

void ProductFormDialog::setNoStock(bool noStock)
{
    // Stored before the refresh, because showStock takes the switch position, the icon and the
    // colour from _noStock.
    _noStock = noStock;
    refreshStock();
    _advanced->setNoStock(noStock);
}

void ProductFormDialog::showStock(const QString& caption)
{
    {
        // Without the blocker, a setNoStock(true) from code would turn the switch off, toggled
        // would call setNoStock again, and a second refresh would run inside the first. The braces
        // end the block as soon as the switch is set.
        const QSignalBlocker block(_stockSwitch);
        _stockSwitch->setChecked(!_noStock);
    }
    const QColor colour = _noStock ? AppTheme::accentBlueOf(this) : AppTheme::primaryGreenOf(this);
    _stockIcon->setText(iconText(_noStock ? QStringLiteral("restaurant_menu") : QStringLiteral("inventory_2")));
    _stockIcon->setStyleSheet(QStringLiteral("color: %1;").arg(colourText(colour)));
    _stockCaption->setText(caption);
    _stockCaption->setStyleSheet(QStringLiteral("font-weight: 700; color: %1;").arg(colourText(colour)));
}

void ProductFormDialog::onBarcodeEdited(const QString& text)
{
    // A scanner typing through a French keyboard gives the symbols of the digit row.
    if (!EanBarcodeHelper::hasAzertyCharacters(text))
        return;
    const QString decoded = EanBarcodeHelper::decodeAzertyBarcode(text);
    // setText emits textChanged, which is connected to this very method; the blocker keeps the
    // correction from calling it again.
    const QSignalBlocker block(_barcode);
    _barcode->setText(decoded);
    _barcode->setCursorPosition(decoded.size());
}

void ProductFormDialog::say(const QString& text, bool success, int milliseconds)
{
    showNotice(this, text, success ? NoticeTone::success : NoticeTone::error, milliseconds);
}

// Without the right to see costs the cost field is absent: the edit form keeps the stored cost.
ProductDraft ProductFormDialog::draft() const
{
    // The field texts are copied as typed, with no parsing or trimming here. Only the tax rate is
    // adjusted: with VAT disabled the draft carries 0 whatever _vatRate holds.
    ProductDraft d;
    d.name = _name->text();
    d.reference = _reference->text();
    d.barcode = _barcode->text();
    d.salePrice = _priceRow->priceField()->text();
    d.costPrice = _priceRow->costField() ? _priceRow->costField()->text() : QString();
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
