// The new-article form's frame: its opener, its body block by block, its footer and how the
// rows fold on a narrow screen. Loading, pricing and saving are in create_product_dialog_state.

#include "views/management/create_product_dialog.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QFontDatabase>
#include <QFrame>
#include <QFutureWatcher>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QShowEvent>

#include "config/app_theme.h"
#include "config/root_holders.h"
#include "providers/auth_provider.h"
#include "providers/settings_provider.h"
#include "views/management/product_form_advanced_section.h"
#include "views/management/product_form_dialog_steps.h"
#include "views/management/product_form_fields.h"
#include "views/management/product_form_margin_card.h"
#include "views/management/product_form_option_groups.h"
#include "views/management/product_form_photo_row.h"
#include "views/management/product_form_price_row.h"
#include "views/management/product_form_tracking_section.h"
#include "views/widgets/cart_panel_support.h"
#include "views/widgets/dialog_keyboard.h"
#include "views/widgets/payment/button_progress_ring.h"
#include "views/widgets/toggle_switch.h"

using namespace CartViews;

namespace {

PosDialogShell::Options optionsFor(QWidget* parent)
{
    PosDialogShell::Options o;
    o.title = QStringLiteral("Nouvel article");
    o.subtitle = QStringLiteral("Création au catalogue local et synchronisation");
    o.iconName = QStringLiteral("add_circle_outline");
    o.accent = AppTheme::accentBlueOf(parent);
    o.preferredWidth = 680;
    o.showCloseButton = true;
    return o;
}

QFrame* divider(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFixedHeight(1);
    line->setStyleSheet(QStringLiteral("background: %1;").arg(colourText(AppTheme::borderOf(parent))));
    return line;
}

} // namespace

bool CreateProductDialog::open(QWidget* parent, const QString& initialBarcode)
{
    RootHolders* holders = RootHolders::of(parent);
    if (!holders) {
        showNotice(parent, QStringLiteral("Écran non disponible sur ce poste."), NoticeTone::error, 4000);
        return false;
    }
    CreateProductDialog dialog(initialBarcode, parent);
    dialog.exec();
    // Also when the option groups failed after the article was stored: the list must show it.
    return dialog.savedProduct().has_value();
}

CreateProductDialog::CreateProductDialog(const QString& initialBarcode, QWidget* parent)
    : PosDialogShell(optionsFor(parent), parent)
{
    setObjectName(QStringLiteral("createProductDialog"));
    RootHolders& holders = RootHolders::require(parent);
    _catalog = &holders.catalog();
    _settings = &holders.settings();
    _hospitality = _settings->isHospitalityMode();
    _vatDisabled = _settings->isVatDisabled();
    _pricesIncludeTax = _settings->pricesIncludeTax();
    _symbol = _settings->currencySymbol();
    const AuthProvider* auth = AuthProvider::of(parent);
    _showCost = auth && auth->hasPermission(QStringLiteral("viewCostAndProfit"));
    _vatRate = _vatDisabled ? 0 : _settings->defaultVatRate();
    _noStock = _settings->posOperatingMode() != PosOperatingMode::supermarket
        && ProductFormRules::startsWithoutStock(_settings->posOperatingMode());

    _keyboard = new DialogKeyboard(this, DialogKeyboard::Sizing{680, 680, 600, 0});
    setBody(buildBody());
    setFooter(buildFooter());
    attachKeyboards();

    if (!initialBarcode.trimmed().isEmpty())
        _barcode->setText(initialBarcode.trimmed());
    setRate(_vatRate);
    setNoStock(_noStock);
    refreshPricing();
    refreshSaveButton();
    refreshOptionGroups();
    initDefaults();
}

CreateProductDialog::~CreateProductDialog()
{
    // A read still running finishes before the dialog goes; its answer goes nowhere.
    ++_generation;
    for (QFutureWatcherBase* watcher : findChildren<QFutureWatcherBase*>())
        watcher->waitForFinished();
}

QWidget* CreateProductDialog::buildBody()
{
    _scroll = new QScrollArea(this);
    _scroll->setObjectName(QStringLiteral("createProductBody"));
    _scroll->setWidgetResizable(true);
    _scroll->setFrameShape(QFrame::NoFrame);
    _scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* page = new QWidget(_scroll);
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(16, 14, 16, 16);
    column->setSpacing(12);

    _photo = new ProductFormPhotoRow(ProductFormPhotoRow::Texts{}, page);
    connect(_photo, &ProductFormPhotoRow::imagePathChanged, this, [this](const std::optional<QString>& path) {
        _imagePath = path;
        _photo->setImagePath(path);
    });
    connect(_photo, &ProductFormPhotoRow::message, this, [this](const QString& text, bool ok, int ms) { say(text, ok, ms); });
    column->addWidget(_photo);
    column->addWidget(divider(page));
    column->addWidget(buildIdentity(page));
    column->addWidget(buildCategoryPicker(page));

    ProductFormPriceRow::Options price;
    price.currencySymbol = _symbol;
    price.vatDisabled = _vatDisabled;
    price.pricesIncludeTax = _pricesIncludeTax;
    price.defaultRate = _settings->defaultVatRate();
    price.showCost = _showCost;
    _priceRow = new ProductFormPriceRow(price, page);
    connect(_priceRow, &ProductFormPriceRow::rateChanged, this, &CreateProductDialog::setRate);
    connect(_priceRow, &ProductFormPriceRow::edited, this, &CreateProductDialog::refreshPricing);
    column->addWidget(_priceRow);
    _margin = new ProductFormMarginCard(ProductFormMarginCard::Options{_symbol, _vatDisabled, _pricesIncludeTax, _showCost}, page);
    column->addWidget(_margin);

    column->addWidget(buildStockRow(page));
    if (_hospitality)
        column->addWidget(buildHospitality(page));
    column->addWidget(buildPlaces(page));

    _tracking = new ProductFormTrackingSection({QStringLiteral("create_switch_track_imei"), QStringLiteral("create_switch_track_lots"),
                                                QStringLiteral("create_switch_has_variants")},
                                               AppTheme::accentOrangeOf(this), page);
    connect(_tracking, &ProductFormTrackingSection::flagChanged, this, [this](ProductFormTrackingSection::Flag which, bool on) {
        (which == ProductFormTrackingSection::imei ? _trackImei : which == ProductFormTrackingSection::lots ? _trackLots : _hasVariants) = on;
        _tracking->setFlags(_trackImei, _trackLots, _hasVariants);
    });
    column->addWidget(_tracking);
    _advanced = new ProductFormAdvancedSection(_symbol, page);
    column->addWidget(_advanced);
    column->addStretch(1);
    _scroll->setWidget(page);
    return _scroll;
}

QWidget* CreateProductDialog::buildIdentity(QWidget* parent)
{
    auto* box = new QWidget(parent);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    _name = ProductFormFields::lineEdit(QStringLiteral("createProductName"), QStringLiteral("Ex: Coque Antichoc iPhone 15, Câble USB-C..."),
                                        false, box);
    column->addWidget(ProductFormFields::labelled(QStringLiteral("Désignation / Nom du produit *"), _name, box));
    connect(_name, &QLineEdit::textChanged, this, [this](const QString& text) { _photo->setName(text); });

    auto* row = new QBoxLayout(QBoxLayout::LeftToRight);
    _identityRow = row;
    row->setSpacing(10);
    _reference = ProductFormFields::lineEdit(QStringLiteral("createProductReference"), QStringLiteral("Ex: ART-0038"), false, box);
    row->addWidget(ProductFormFields::labelled(QStringLiteral("Référence Article (Réf) *"), _reference, box), 1);

    auto* barcodeBox = new QWidget(box);
    auto* barcodeColumn = new QVBoxLayout(barcodeBox);
    barcodeColumn->setContentsMargins(0, 0, 0, 0);
    barcodeColumn->setSpacing(4);
    auto* captionRow = new QHBoxLayout();
    captionRow->addWidget(ProductFormFields::caption(QStringLiteral("Code-barres (EAN-13)"), barcodeBox), 1);
    QPushButton* ean = ProductFormFields::touchPill(AppTheme::accentBlueOf(this), QStringLiteral("qr_code"), QStringLiteral("Générer EAN"),
                                                    [this] { generateEan13(); }, barcodeBox);
    ean->setObjectName(QStringLiteral("createProductGenerateEan"));
    captionRow->addWidget(ean);
    barcodeColumn->addLayout(captionRow);
    _barcode = ProductFormFields::lineEdit(QStringLiteral("createProductBarcode"), QStringLiteral("Scannez ou générez..."), false, barcodeBox);
    ProductFormFields::scannerEnterMovesOn(_barcode);
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono.setPixelSize(15);
    _barcode->setFont(mono);
    connect(_barcode, &QLineEdit::textChanged, this, &CreateProductDialog::onBarcodeEdited);
    barcodeColumn->addWidget(_barcode);
    row->addWidget(barcodeBox, 1);
    column->addLayout(row);
    return box;
}

QWidget* CreateProductDialog::buildCategoryPicker(QWidget* parent)
{
    auto* box = new QWidget(parent);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    auto* captionRow = new QHBoxLayout();
    captionRow->addWidget(ProductFormFields::caption(QStringLiteral("Catégorie / Sous-catégorie de l'article *"), box), 1);
    // No category editor on this station yet.
    QPushButton* manage = ProductFormFields::touchPill(AppTheme::accentBlueOf(this), QStringLiteral("tune"), QStringLiteral("+ Gérer"),
                                                       [this] { say(QStringLiteral("Écran non disponible sur ce poste."), false); }, box);
    manage->setObjectName(QStringLiteral("createProductManageCategories"));
    captionRow->addWidget(manage);
    column->addLayout(captionRow);
    _pathList = ProductFormFields::comboBox(QStringLiteral("createProductCategory"), box);
    connect(_pathList, &QComboBox::activated, this, &CreateProductDialog::applyPath);
    column->addWidget(_pathList);
    fillPaths();
    return box;
}

QWidget* CreateProductDialog::buildStockRow(QWidget* parent)
{
    auto* box = new QWidget(parent);
    auto* row = new QBoxLayout(QBoxLayout::LeftToRight, box);
    _stockRow = row;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);

    QFrame* tile = ProductFormFields::card(QStringLiteral("createProductStockTile"), box);
    tile->setMinimumHeight(60);
    auto* tileRow = new QHBoxLayout(tile);
    tileRow->setContentsMargins(12, 6, 12, 6);
    tileRow->setSpacing(10);
    _stockIcon = new QLabel(tile);
    _stockIcon->setFont(iconFont(24));
    tileRow->addWidget(_stockIcon);
    _stockCaption = new QLabel(tile);
    _stockCaption->setObjectName(QStringLiteral("createProductStockCaption"));
    _stockCaption->setWordWrap(true);
    tileRow->addWidget(_stockCaption, 1);
    _stockSwitch = new ToggleSwitch(tile);
    _stockSwitch->setObjectName(QStringLiteral("createProductStockSwitch"));
    connect(_stockSwitch, &QCheckBox::toggled, this, [this](bool stocked) { setNoStock(!stocked); });
    tileRow->addWidget(_stockSwitch);
    row->addWidget(tile, 1);

    _stepper = new QWidget(box);
    auto* stepColumn = new QVBoxLayout(_stepper);
    stepColumn->setContentsMargins(0, 0, 0, 0);
    stepColumn->setSpacing(4);
    stepColumn->addWidget(ProductFormFields::caption(QStringLiteral("Stock Initial Magasin"), _stepper));
    auto* stepRow = new QHBoxLayout();
    stepRow->setSpacing(6);
    auto* minus = new QPushButton(iconText(QStringLiteral("remove")), _stepper);
    minus->setObjectName(QStringLiteral("createProductStockMinus"));
    auto* plus = new QPushButton(iconText(QStringLiteral("add")), _stepper);
    plus->setObjectName(QStringLiteral("createProductStockPlus"));
    for (QPushButton* b : {minus, plus}) {
        b->setFont(iconFont(22));
        b->setAutoDefault(false);
        styleButton(b, AppTheme::cardOf(this), AppTheme::textOf(this), 44, AppTheme::borderOf(this), true);
        b->setFixedWidth(48);
    }
    _initialStock = ProductFormFields::lineEdit(QStringLiteral("createProductInitialStock"), QString(), true, _stepper);
    _initialStock->setText(QStringLiteral("10"));
    _initialStock->setAlignment(Qt::AlignCenter);
    connect(minus, &QPushButton::clicked, this, [this] { stepInitialStock(-1); });
    connect(plus, &QPushButton::clicked, this, [this] { stepInitialStock(1); });
    stepRow->addWidget(minus);
    stepRow->addWidget(_initialStock, 1);
    stepRow->addWidget(plus);
    stepColumn->addLayout(stepRow);
    row->addWidget(_stepper, 1);
    return box;
}

QWidget* CreateProductDialog::buildHospitality(QWidget* parent)
{
    auto* box = new QWidget(parent);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    _station = ProductFormFields::comboBox(QStringLiteral("createProductKitchenStation"), box);
    ProductFormSteps::fillStations(_station);
    _course = ProductFormFields::comboBox(QStringLiteral("createProductDefaultCourse"), box);
    ProductFormSteps::fillCourses(_course);
    row->addWidget(ProductFormFields::labelled(QStringLiteral("Station Cuisine / Bar"), _station, box), 1);
    row->addWidget(ProductFormFields::labelled(QStringLiteral("Cours par défaut"), _course, box), 1);
    auto* outer = new QWidget(parent);
    auto* outerColumn = new QVBoxLayout(outer);
    outerColumn->setContentsMargins(0, 0, 0, 0);
    outerColumn->setSpacing(10);
    box->setParent(outer);
    outerColumn->addWidget(box);
    _groups = new ProductFormOptionGroups(outer);
    connect(_groups, &ProductFormOptionGroups::toggled, this, [this](const QString& id) {
        if (!_enabledGroups.remove(id))
            _enabledGroups.insert(id);
        refreshOptionGroups();
    });
    connect(_groups, &ProductFormOptionGroups::message, this, [this](const QString& text) { say(text, false); });
    outerColumn->addWidget(_groups);
    return outer;
}

QWidget* CreateProductDialog::buildPlaces(QWidget* parent)
{
    auto* box = new QWidget(parent);
    auto* row = new QBoxLayout(QBoxLayout::LeftToRight, box);
    _placesRow = row;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    _warehouseList = ProductFormFields::comboBox(QStringLiteral("createProductWarehouse"), box);
    _warehouseList->setPlaceholderText(QStringLiteral("Sélectionner un entrepôt"));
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
    add->setObjectName(QStringLiteral("createProductNewSupplier"));
    captionRow->addWidget(add);
    supplierColumn->addLayout(captionRow);
    _supplierList = ProductFormFields::comboBox(QStringLiteral("createProductSupplier"), supplierBox);
    _supplierList->setPlaceholderText(QStringLiteral("Aucun fournisseur"));
    connect(_supplierList, &QComboBox::activated, this, [this](int index) {
        const std::optional<Supplier> picked = ProductFormSteps::supplierAt(_supplierList, index, _suppliers);
        _supplierId = picked ? std::optional<qint64>(picked->id) : std::nullopt;
        _supplierName = picked ? std::optional<QString>(picked->name) : std::nullopt;
    });
    supplierColumn->addWidget(_supplierList);
    row->addWidget(supplierBox, 1);
    fillPlaces();
    return box;
}

QWidget* CreateProductDialog::buildFooter()
{
    auto* footer = new QWidget(this);
    auto* row = new QHBoxLayout(footer);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    _cancel = new QPushButton(QStringLiteral("Annuler"), footer);
    _cancel->setObjectName(QStringLiteral("createProductCancel"));
    _cancel->setAutoDefault(false);
    styleButton(_cancel, AppTheme::cardOf(this), AppTheme::textOf(this), 48, AppTheme::borderOf(this), true);
    connect(_cancel, &QPushButton::clicked, this, &QDialog::reject);
    _save = new QPushButton(footer);
    _save->setObjectName(QStringLiteral("createProductSave"));
    _save->setDefault(true);
    useIconFallback(_save);
    styleButton(_save, AppTheme::primaryGreenOf(this), Qt::white, 48, std::nullopt, true);
    _saveRing = new ButtonProgressRing(_save, Qt::white);
    connect(_save, &QPushButton::clicked, this, &CreateProductDialog::saveProduct);
    row->addWidget(_cancel, 1);
    row->addWidget(_save, 2);
    return footer;
}

void CreateProductDialog::attachKeyboards()
{
    using ProductFormFields::attachOnTap;
    attachOnTap(_keyboard, _name, QStringLiteral("Désignation / Nom du produit *"), false);
    attachOnTap(_keyboard, _reference, QStringLiteral("Référence Article (Réf) *"), false);
    _keyboard->onTap(_barcode, [this] { _keyboard->attach(_barcode, QStringLiteral("Code-barres EAN-13"), true, {}, true); });
    attachOnTap(_keyboard, _priceRow->priceField(), _priceRow->priceCaption(), true);
    if (_priceRow->costField())
        attachOnTap(_keyboard, _priceRow->costField(), QStringLiteral("Prix d'Achat"), true);
    _keyboard->onTap(_initialStock, [this] { _keyboard->attach(_initialStock, QStringLiteral("Stock Initial Magasin"), true, {}, true); });
    attachOnTap(_keyboard, _advanced->minStockField(), QStringLiteral("Seuil alerte stock min"), true);
    attachOnTap(_keyboard, _advanced->wholesaleField(), QStringLiteral("Prix Gros B2B TTC"), true);
    attachOnTap(_keyboard, _advanced->packBarcodeField(), QStringLiteral("Code-barres Pack / Carton"), false);
    attachOnTap(_keyboard, _advanced->packQtyField(), QStringLiteral("Qté par Pack"), true);
    attachOnTap(_keyboard, _advanced->packPriceField(), QStringLiteral("Prix Pack TTC"), true);
}

void CreateProductDialog::showEvent(QShowEvent* event)
{
    PosDialogShell::showEvent(event);
    ProductFormSteps::growToHeightCap(this);
    relayout();
}

void CreateProductDialog::resizeEvent(QResizeEvent* event)
{
    PosDialogShell::resizeEvent(event);
    relayout();
}

void CreateProductDialog::relayout()
{
    if (!_scroll)
        return;
    // Side by side from a body of 500 up, else one above the other.
    const bool narrow = _scroll->viewport()->width() - 32 < 500;
    const QBoxLayout::Direction direction = narrow ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight;
    for (QBoxLayout* row : {_identityRow, _stockRow, _placesRow})
        if (row)
            row->setDirection(direction);
    _priceRow->setNarrow(narrow);
    _margin->setNarrow(narrow);
}
