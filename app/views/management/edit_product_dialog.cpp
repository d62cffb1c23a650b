// The edit form's frame: its opener, its body block by block, its footer and how the rows fold
// on a narrow screen. Loading, pricing, saving and deleting are in edit_product_dialog_state.

#include "views/management/edit_product_dialog.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QFontDatabase>
#include <QFrame>
#include <QFutureWatcher>
#include <QGridLayout>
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
#include "views/management/product_edit_sold_out_card.h"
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

PosDialogShell::Options optionsFor(QWidget* parent, const Product& product)
{
    PosDialogShell::Options o;
    o.title = QStringLiteral("Modifier l'article");
    o.subtitle = product.label;
    o.iconName = QStringLiteral("inventory_2");
    o.accent = AppTheme::accentBlueOf(parent);
    o.preferredWidth = 700;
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

ProductFormPhotoRow::Texts photoTexts()
{
    ProductFormPhotoRow::Texts t;
    t.title = QStringLiteral("Photo de l'article");
    t.help = QStringLiteral("Sélectionnez une image locale, recherchez en ligne ou collez un lien direct.");
    t.file = QStringLiteral("Parcourir...");
    t.online = QStringLiteral("En ligne...");
    t.web = QStringLiteral("URL Web");
    t.remove = QStringLiteral("Effacer");
    t.emptyName = QString();
    t.previewSize = 108;
    return t;
}

// A screen this station does not have yet answers so instead of doing nothing.
QPushButton* unavailableButton(const QString& key, const QString& icon, const QString& text, const QColor& colour, QWidget* parent,
                               EditProductDialog* dialog)
{
    auto* button = new QPushButton(iconText(icon) + QStringLiteral("  ") + text, parent);
    button->setObjectName(key);
    button->setAutoDefault(false);
    useIconFallback(button);
    styleButton(button, withAlpha(colour, 0.12), colour, 44, withAlpha(colour, 0.35), true);
    QObject::connect(button, &QPushButton::clicked, dialog, [dialog] {
        showNotice(dialog, QStringLiteral("Écran non disponible sur ce poste."), NoticeTone::warning, 4000);
    });
    return button;
}

} // namespace

bool EditProductDialog::open(QWidget* parent, const Product& product)
{
    if (!RootHolders::of(parent)) {
        showNotice(parent, QStringLiteral("Écran non disponible sur ce poste."), NoticeTone::error, 4000);
        return false;
    }
    EditProductDialog dialog(product, parent);
    return dialog.exec() == QDialog::Accepted;
}

EditProductDialog::EditProductDialog(const Product& product, QWidget* parent)
    : PosDialogShell(optionsFor(parent, product), parent)
    , _received(product)
{
    setObjectName(QStringLiteral("editProductDialog"));
    RootHolders& holders = RootHolders::require(parent);
    _catalog = &holders.catalog();
    _settings = &holders.settings();
    _hospitality = _settings->isHospitalityMode();
    _vatDisabled = _settings->isVatDisabled();
    _pricesIncludeTax = _settings->pricesIncludeTax();
    _symbol = _settings->currencySymbol();
    const AuthProvider* auth = AuthProvider::of(parent);
    _showCost = auth && auth->hasPermission(QStringLiteral("viewCostAndProfit"));
    _stored86 = product.is86;

    _keyboard = new DialogKeyboard(this, DialogKeyboard::Sizing{700, 700, 600, 0});
    setBody(buildBody());
    setFooter(buildFooter());
    attachKeyboards();
    fillFromProduct();
    refreshButtons();
    loadChoices();
}

EditProductDialog::~EditProductDialog()
{
    // A read still running finishes before the dialog goes; its answer goes nowhere.
    ++_generation;
    for (QFutureWatcherBase* watcher : findChildren<QFutureWatcherBase*>())
        watcher->waitForFinished();
}

QWidget* EditProductDialog::buildBody()
{
    _scroll = new QScrollArea(this);
    _scroll->setObjectName(QStringLiteral("editProductBody"));
    _scroll->setWidgetResizable(true);
    _scroll->setFrameShape(QFrame::NoFrame);
    _scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* page = new QWidget(_scroll);
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(16, 14, 16, 16);
    column->setSpacing(12);

    _photo = new ProductFormPhotoRow(photoTexts(), page);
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
    price.offerCurrentRate = true;
    price.saleNet = QStringLiteral("Prix de vente Net (%1) *");
    price.saleTtc = QStringLiteral("Prix de vente TTC (%1) *");
    price.saleHt = QStringLiteral("Prix de vente HT (%1) *");
    price.costNet = QStringLiteral("Prix d'achat Net (%1)");
    price.costHt = QStringLiteral("Prix d'achat HT (%1)");
    _priceRow = new ProductFormPriceRow(price, page);
    connect(_priceRow, &ProductFormPriceRow::rateChanged, this, &EditProductDialog::setRate);
    connect(_priceRow, &ProductFormPriceRow::edited, this, &EditProductDialog::refreshPricing);
    column->addWidget(_priceRow);
    _margin = new ProductFormMarginCard(ProductFormMarginCard::Options{_symbol, _vatDisabled, _pricesIncludeTax, _showCost}, page);
    column->addWidget(_margin);

    column->addWidget(buildStockTile(page));
    if (_hospitality)
        column->addWidget(buildHospitality(page));
    column->addWidget(buildPlaces(page));
    _soldOut = new ProductEditSoldOutCard(page);
    connect(_soldOut, &ProductEditSoldOutCard::soldOutChanged, this, [this](bool on) { _is86 = on; });
    column->addWidget(_soldOut);
    column->addWidget(buildTracking(page));
    _advanced = new ProductFormAdvancedSection(_symbol, page);
    column->addWidget(_advanced);
    column->addStretch(1);
    _scroll->setWidget(page);
    return _scroll;
}

QWidget* EditProductDialog::buildIdentity(QWidget* parent)
{
    auto* box = new QWidget(parent);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    _name = ProductFormFields::lineEdit(QStringLiteral("editProductName"), QString(), false, box);
    column->addWidget(ProductFormFields::labelled(QStringLiteral("Désignation / Nom du produit *"), _name, box));
    // The preview's fallback follows the name once typing is done, not on each key.
    connect(_name, &QLineEdit::editingFinished, this, [this] { _photo->setName(_name->text()); });

    auto* row = new QBoxLayout(QBoxLayout::LeftToRight);
    _identityRow = row;
    row->setSpacing(10);
    _reference = ProductFormFields::lineEdit(QStringLiteral("editProductReference"), QString(), false, box);
    row->addWidget(ProductFormFields::labelled(QStringLiteral("Référence Article (Réf) *"), _reference, box), 1);

    auto* barcodeBox = new QWidget(box);
    auto* barcodeColumn = new QVBoxLayout(barcodeBox);
    barcodeColumn->setContentsMargins(0, 0, 0, 0);
    barcodeColumn->setSpacing(4);
    auto* captionRow = new QHBoxLayout();
    captionRow->addWidget(ProductFormFields::caption(QStringLiteral("Code-barres EAN-13 *"), barcodeBox), 1);
    QPushButton* ean = ProductFormFields::touchPill(AppTheme::accentBlueOf(this), QStringLiteral("qr_code"), QStringLiteral("Générer EAN"),
                                                    [this] { generateEan13(); }, barcodeBox);
    ean->setObjectName(QStringLiteral("editProductGenerateEan"));
    captionRow->addWidget(ean);
    barcodeColumn->addLayout(captionRow);
    _barcode = ProductFormFields::lineEdit(QStringLiteral("editProductBarcode"), QStringLiteral("ex: 6112000000056"), false, barcodeBox);
    ProductFormFields::scannerEnterMovesOn(_barcode);
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono.setPixelSize(15);
    _barcode->setFont(mono);
    connect(_barcode, &QLineEdit::textChanged, this, &EditProductDialog::onBarcodeEdited);
    barcodeColumn->addWidget(_barcode);
    row->addWidget(barcodeBox, 1);
    column->addLayout(row);
    return box;
}

QWidget* EditProductDialog::buildCategoryPicker(QWidget* parent)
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
    manage->setObjectName(QStringLiteral("editProductManageCategories"));
    captionRow->addWidget(manage);
    column->addLayout(captionRow);
    _pathList = ProductFormFields::comboBox(QStringLiteral("editProductCategory"), box);
    connect(_pathList, &QComboBox::activated, this, &EditProductDialog::applyPath);
    column->addWidget(_pathList);
    return box;
}

QWidget* EditProductDialog::buildStockTile(QWidget* parent)
{
    QFrame* tile = ProductFormFields::card(QStringLiteral("editProductStockTile"), parent);
    tile->setMinimumHeight(60);
    auto* row = new QHBoxLayout(tile);
    row->setContentsMargins(12, 6, 12, 6);
    row->setSpacing(10);
    _stockIcon = new QLabel(tile);
    _stockIcon->setFont(iconFont(24));
    row->addWidget(_stockIcon);
    _stockCaption = new QLabel(tile);
    _stockCaption->setObjectName(QStringLiteral("editProductStockCaption"));
    _stockCaption->setWordWrap(true);
    row->addWidget(_stockCaption, 1);
    _stockSwitch = new ToggleSwitch(tile);
    _stockSwitch->setObjectName(QStringLiteral("editProductStockSwitch"));
    connect(_stockSwitch, &QCheckBox::toggled, this, [this](bool stocked) { setNoStock(!stocked); });
    row->addWidget(_stockSwitch);
    return tile;
}

QWidget* EditProductDialog::buildHospitality(QWidget* parent)
{
    auto* outer = new QWidget(parent);
    auto* outerColumn = new QVBoxLayout(outer);
    outerColumn->setContentsMargins(0, 0, 0, 0);
    outerColumn->setSpacing(10);
    auto* row = new QHBoxLayout();
    row->setSpacing(10);
    _station = ProductFormFields::comboBox(QStringLiteral("editProductKitchenStation"), outer);
    ProductFormSteps::fillStations(_station);
    _course = ProductFormFields::comboBox(QStringLiteral("editProductDefaultCourse"), outer);
    ProductFormSteps::fillCourses(_course);
    row->addWidget(ProductFormFields::labelled(QStringLiteral("Station Cuisine / Bar"), _station, outer), 1);
    row->addWidget(ProductFormFields::labelled(QStringLiteral("Cours par défaut"), _course, outer), 1);
    outerColumn->addLayout(row);
    _groups = new ProductFormOptionGroups(outer);
    connect(_groups, &ProductFormOptionGroups::toggled, this, &EditProductDialog::toggleOptionGroup);
    connect(_groups, &ProductFormOptionGroups::message, this, [this](const QString& text) { say(text, false); });
    outerColumn->addWidget(_groups);
    return outer;
}

QWidget* EditProductDialog::buildPlaces(QWidget* parent)
{
    auto* box = new QWidget(parent);
    auto* row = new QBoxLayout(QBoxLayout::LeftToRight, box);
    _placesRow = row;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    _warehouseList = ProductFormFields::comboBox(QStringLiteral("editProductWarehouse"), box);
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
    add->setObjectName(QStringLiteral("editProductNewSupplier"));
    captionRow->addWidget(add);
    supplierColumn->addLayout(captionRow);
    _supplierList = ProductFormFields::comboBox(QStringLiteral("editProductSupplier"), supplierBox);
    _supplierList->setPlaceholderText(QStringLiteral("Aucun fournisseur"));
    connect(_supplierList, &QComboBox::activated, this, [this](int index) {
        const std::optional<Supplier> picked = ProductFormSteps::supplierAt(_supplierList, index, _suppliers);
        _supplierId = picked ? std::optional<qint64>(picked->id) : std::nullopt;
        _supplierName = picked ? std::optional<QString>(picked->name) : std::nullopt;
    });
    supplierColumn->addWidget(_supplierList);
    row->addWidget(supplierBox, 1);
    return box;
}

QWidget* EditProductDialog::buildTracking(QWidget* parent)
{
    _tracking = new ProductFormTrackingSection({QStringLiteral("edit_switch_track_imei"), QStringLiteral("edit_switch_track_lots"),
                                                QStringLiteral("edit_switch_has_variants")},
                                               AppTheme::accentOrangeOf(this), parent);
    connect(_tracking, &ProductFormTrackingSection::flagChanged, this, [this](ProductFormTrackingSection::Flag which, bool on) {
        (which == ProductFormTrackingSection::imei ? _trackImei : which == ProductFormTrackingSection::lots ? _trackLots : _hasVariants) = on;
        _tracking->setFlags(_trackImei, _trackLots, _hasVariants);
    });
    // The lot entry and variant matrix screens are not on this station yet.
    _tracking->setExtra(ProductFormTrackingSection::lots,
                        unavailableButton(QStringLiteral("edit_btn_add_lot"), QStringLiteral("add"), QStringLiteral("Ajouter Lot / DLC"),
                                          AppTheme::accentOrangeOf(this), _tracking, this));
    _tracking->setExtra(ProductFormTrackingSection::variants,
                        unavailableButton(QStringLiteral("edit_btn_manage_variants"), QStringLiteral("checkroom"),
                                          QStringLiteral("Gérer Variantes (Taille × Couleur)"), ProductFormFields::violetOf(this), _tracking,
                                          this));
    return _tracking;
}

QWidget* EditProductDialog::buildFooter()
{
    auto* footer = new QWidget(this);
    _footerGrid = new QGridLayout(footer);
    _footerGrid->setContentsMargins(0, 0, 0, 0);
    _footerGrid->setSpacing(10);
    _delete = new QPushButton(footer);
    _delete->setObjectName(QStringLiteral("editProductDelete"));
    _delete->setAutoDefault(false);
    useIconFallback(_delete);
    styleButton(_delete, AppTheme::cardOf(this), AppTheme::accentRedOf(this), 48, AppTheme::accentRedOf(this), true);
    connect(_delete, &QPushButton::clicked, this, &EditProductDialog::deleteProduct);
    _cancel = new QPushButton(QStringLiteral("Annuler"), footer);
    _cancel->setObjectName(QStringLiteral("editProductCancel"));
    _cancel->setAutoDefault(false);
    styleButton(_cancel, AppTheme::cardOf(this), AppTheme::textOf(this), 48, AppTheme::borderOf(this), true);
    connect(_cancel, &QPushButton::clicked, this, &QDialog::reject);
    _save = new QPushButton(footer);
    _save->setObjectName(QStringLiteral("editProductSave"));
    _save->setDefault(true);
    useIconFallback(_save);
    styleButton(_save, AppTheme::primaryGreenOf(this), Qt::white, 48, std::nullopt, true);
    _saveRing = new ButtonProgressRing(_save, Qt::white);
    connect(_save, &QPushButton::clicked, this, &EditProductDialog::saveProduct);
    placeFooter(false);
    return footer;
}

// Wide: the deletion on the left, the two answers on the right. Narrow: the deletion and
// "Annuler" share a row above the save button, so that no label is cut.
void EditProductDialog::placeFooter(bool narrow)
{
    for (QWidget* w : {static_cast<QWidget*>(_delete), static_cast<QWidget*>(_cancel), static_cast<QWidget*>(_save)})
        _footerGrid->removeWidget(w);
    if (narrow) {
        _footerGrid->addWidget(_delete, 0, 0);
        _footerGrid->addWidget(_cancel, 0, 1);
        _footerGrid->addWidget(_save, 1, 0, 1, 2);
    } else {
        _footerGrid->addWidget(_delete, 0, 0);
        _footerGrid->addWidget(_cancel, 0, 2);
        _footerGrid->addWidget(_save, 0, 3);
    }
    const int stretches[] = {narrow ? 1 : 2, narrow ? 1 : 1, narrow ? 0 : 2, narrow ? 0 : 3};
    for (int c = 0; c < 4; ++c)
        _footerGrid->setColumnStretch(c, stretches[c]);
}

void EditProductDialog::attachKeyboards()
{
    using ProductFormFields::attachOnTap;
    attachOnTap(_keyboard, _name, QStringLiteral("Désignation / Nom du produit *"), false);
    attachOnTap(_keyboard, _reference, QStringLiteral("Référence Article (Réf) *"), false);
    attachOnTap(_keyboard, _barcode, QStringLiteral("Code-barres EAN-13 *"), false);
    attachOnTap(_keyboard, _priceRow->priceField(), _priceRow->priceCaption(), true);
    if (_priceRow->costField())
        attachOnTap(_keyboard, _priceRow->costField(), QStringLiteral("Prix d'Achat"), true);
    attachOnTap(_keyboard, _advanced->minStockField(), QStringLiteral("Seuil alerte stock min"), true);
    attachOnTap(_keyboard, _advanced->wholesaleField(), QStringLiteral("Prix Gros B2B TTC"), true);
    attachOnTap(_keyboard, _advanced->packBarcodeField(), QStringLiteral("Code-barres Pack / Carton"), false);
    attachOnTap(_keyboard, _advanced->packQtyField(), QStringLiteral("Qté par Pack"), true);
    attachOnTap(_keyboard, _advanced->packPriceField(), QStringLiteral("Prix Pack TTC"), true);
}

void EditProductDialog::showEvent(QShowEvent* event)
{
    PosDialogShell::showEvent(event);
    ProductFormSteps::growToHeightCap(this);
    relayout();
}

void EditProductDialog::resizeEvent(QResizeEvent* event)
{
    PosDialogShell::resizeEvent(event);
    relayout();
}

void EditProductDialog::relayout()
{
    if (!_scroll)
        return;
    // Side by side from a body of 500 up, else one above the other.
    const bool narrow = _scroll->viewport()->width() - 32 < 500;
    const QBoxLayout::Direction direction = narrow ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight;
    for (QBoxLayout* row : {_identityRow, _placesRow})
        if (row)
            row->setDirection(direction);
    _priceRow->setNarrow(narrow);
    _margin->setNarrow(narrow);
    placeFooter(narrow);
}
