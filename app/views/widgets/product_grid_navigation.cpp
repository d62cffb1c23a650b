// What the grid shows under its search band: the category bars, the breadcrumb and the
// recent/top strip, then one body page (cards, category tiles, empty states, or the
// restaurant menu workspace), chosen again at every catalogue, settings or cart-mode change.

#include "views/widgets/product_grid.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "config/root_holders.h"
#include "core/services/sound_service.h"
#include "providers/auth_provider.h"
#include "providers/cart_provider.h"
#include "providers/catalog_provider.h"
#include "providers/settings_provider.h"
#include "providers/ticket_follower.h"
#include "utils/category_artwork.h"
#include "utils/material_icons.h"
#include "views/auth/supervisor_auth_dialog.h"
#include "views/widgets/cart_panel_support.h"
#include "views/widgets/literal_ampersands.h"
#include "views/widgets/product_grid_chip_bar.h"
#include "views/widgets/product_grid_delegate.h"
#include "views/widgets/product_grid_model.h"
#include "views/widgets/product_grid_notice.h"
#include "views/widgets/product_grid_recent_chip.h"
#include "views/widgets/product_grid_tiles.h"
#include "views/widgets/cell_mirror.h"

namespace {

// This text is a key as well as a label: it is compared with the catalogue's selected category and
// sub-category, and placed first in the sub-category bars. The restaurant workspace shows it as
// "Tout" but keeps "Tous" as the key, so a change here must match the name the catalogue uses.
const QString kAll = QStringLiteral("Tous");

// The result is a glyph of the icon font returned as text, so a label showing it must also be
// given iconFont(), or it is drawn with the wrong characters.
QString iconText(const char* name)
{
    return MaterialIcons::named(QString::fromLatin1(name)).text();
}

// The size is in pixels, to match the pixel sizes centred() gives to the texts around the glyphs.
QFont iconFont(int pixels)
{
    QFont font(MaterialIcons::fontFamily());
    font.setPixelSize(pixels);
    return font;
}

// QWIDGETSIZE_MAX lifts the limit on the long side, so the layout stretches the line while the
// other side stays one pixel thick. The colour is read from the parent's theme once, when the line
// is built.
QFrame* divider(QWidget* parent, bool vertical = false)
{
    auto* line = new QFrame(parent);
    line->setFrameShape(vertical ? QFrame::VLine : QFrame::HLine);
    line->setFixedSize(vertical ? QSize(1, QWIDGETSIZE_MAX) : QSize(QWIDGETSIZE_MAX, 1));
    line->setStyleSheet(QStringLiteral("background: %1; border: none;").arg(AppTheme::borderOf(parent).name()));
    return line;
}

// The size and weight are changed on a copy of the label's own font, so the family stays that of
// the application. Callers that show a glyph replace this font with iconFont() afterwards.
QLabel* centred(const QString& text, QWidget* parent, int pixels, bool bold)
{
    auto* label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    QFont font = label->font();
    font.setPixelSize(pixels);
    font.setBold(bold);
    label->setFont(font);
    return label;
}

} // namespace

// Builds the widgets once and connects them, without deciding which are visible: _rebuild() does
// that from the catalogue and the settings. _column, _productModel and _delegate must already
// exist, since the navigation slot and the body go into the first and the dish view takes the
// other two.
void ProductGrid::_buildNavigation()
{
    _navSlot = new QWidget(this);
    _navSlot->setObjectName(QStringLiteral("productGridNavigation"));
    auto* nav = new QVBoxLayout(_navSlot);
    nav->setContentsMargins(0, 0, 0, 0);
    nav->setSpacing(0);

    _categoryBarRow = new QWidget(_navSlot);
    auto* barRow = new QHBoxLayout(_categoryBarRow);
    barRow->setContentsMargins(12, 4, 12, 4);
    barRow->setSpacing(8);
    _recentChip = new RecentTopChip(_categoryBarRow);
    // The click only flips the mode. The lit state of the chip is set from _recentTopActive when
    // _updateCategoryBars() runs.
    connect(_recentChip, &QPushButton::clicked, this, [this] {
        SoundService::instance().playClick();
        setRecentTopActive(!_recentTopActive);
    });
    barRow->addWidget(_recentChip);
    _categoryBar = new ProductGridChipBar(ProductGridChipBar::Look::chip, 56, _categoryBarRow);
    _categoryBar->setObjectName(QStringLiteral("productGridCategoryBar"));
    connect(_categoryBar, &ProductGridChipBar::chipClicked, this, [this](const QString& name) {
        SoundService::instance().playClick();
        // The mode is dropped before the category is selected, so that a rebuild brought by the
        // catalogue's change already finds it off. In the other order that rebuild would still
        // show the recent products.
        if (_recentTopActive) {
            _recentTopActive = false;
        }
        catalog().selectCategory(name);
    });
    barRow->addWidget(_categoryBar, 1);
    nav->addWidget(_categoryBarRow);

    _subcategoryBar = new ProductGridChipBar(ProductGridChipBar::Look::chip, 54, _navSlot);
    _subcategoryBar->setObjectName(QStringLiteral("productGridSubcategoryBar"));
    _subcategoryBar->setContentsMargins(12, 0, 12, 0);
    // There is no recent/top mode to leave here: _rebuild() shows this bar only while that mode is
    // off.
    connect(_subcategoryBar, &ProductGridChipBar::chipClicked, this, [this](const QString& name) {
        SoundService::instance().playClick();
        catalog().selectSubcategory(name);
    });
    nav->addWidget(_subcategoryBar);

    // The row starts empty. _updateBreadcrumb() fills it again at each rebuild that shows the
    // trail.
    _breadcrumb = new QWidget(_navSlot);
    _breadcrumb->setObjectName(QStringLiteral("productGridBreadcrumb"));
    _breadcrumbRow = new QHBoxLayout(_breadcrumb);
    _breadcrumbRow->setContentsMargins(12, 6, 12, 6);
    _breadcrumbRow->setSpacing(6);
    nav->addWidget(_breadcrumb);

    _recentStrip = new QWidget(_navSlot);
    _recentStrip->setObjectName(QStringLiteral("productGridRecentStrip"));
    auto* strip = new QHBoxLayout(_recentStrip);
    strip->setContentsMargins(12, 4, 12, 4);
    strip->setSpacing(8);
    // A second chip for the same mode, because the category bar row that holds the first one is
    // hidden when the shop browses by category tiles. Both read and flip _recentTopActive.
    _recentStripChip = new RecentTopChip(_recentStrip);
    connect(_recentStripChip, &QPushButton::clicked, this, [this] {
        SoundService::instance().playClick();
        setRecentTopActive(!_recentTopActive);
    });
    strip->addWidget(_recentStripChip);
    _recentStripCategories = new QPushButton(CartViews::iconBeforeWords(QStringLiteral("grid_view"), QStringLiteral("Catégories"), QStringLiteral("  ")), _recentStrip);
    _recentStripCategories->setObjectName(QStringLiteral("productGridRecentCategoriesButton"));
    _recentStripCategories->setMinimumHeight(44);
    // This sets the mode off instead of flipping it, as _updateRecentStrip() shows the button only
    // while the mode is on.
    connect(_recentStripCategories, &QPushButton::clicked, this, [this] {
        SoundService::instance().playClick();
        setRecentTopActive(false);
    });
    strip->addWidget(_recentStripCategories);
    strip->addStretch(1);
    nav->addWidget(_recentStrip);

    _column->addWidget(_navSlot);
    // The line is a child of the grid and not of the slot, so it stays in place when _rebuild()
    // hides the whole slot.
    _column->addWidget(divider(this));

    // The pages built below are added to this stack, and _setBodyPage() chooses among them by
    // name. The products and tiles pages it can also choose are not created in this method.
    _body = new QStackedWidget(this);
    _body->setObjectName(QStringLiteral("productGridBody"));
    _column->addWidget(_body, 1);

    _loadingPage = new QWidget(_body);
    auto* loading = new QVBoxLayout(_loadingPage);
    loading->addStretch(1);
    auto* ring = new QProgressBar(_loadingPage);
    ring->setObjectName(QStringLiteral("productGridLoading"));
    // A range from 0 to 0 puts a QProgressBar in its busy state, moving without a percentage,
    // since the length of the loading is not known.
    ring->setRange(0, 0);
    ring->setMaximumWidth(220);
    ring->setTextVisible(false);
    loading->addWidget(ring, 0, Qt::AlignCenter);
    loading->addStretch(1);
    _body->addWidget(_loadingPage);

    // Empty state of a level, a search or the catalogue.
    _emptyPage = new QWidget(_body);
    _emptyPage->setObjectName(QStringLiteral("productGridEmptyState"));
    auto* empty = new QVBoxLayout(_emptyPage);
    empty->setContentsMargins(24, 24, 24, 24);
    empty->addStretch(1);
    _emptyIcon = centred(QString(), _emptyPage, 54, false);
    // centred() gave the label a text font. The icon font replaces it here, so that the glyph set
    // later by _updateEmptyState() is drawn properly.
    _emptyIcon->setFont(iconFont(54));
    _emptyIcon->setStyleSheet(QStringLiteral("color: %1;").arg(AppTheme::textMutedOf(this).name()));
    empty->addWidget(_emptyIcon);
    _emptyTitle = centred(QString(), _emptyPage, 18, true);
    _emptyTitle->setObjectName(QStringLiteral("productGridEmptyTitle"));
    empty->addWidget(_emptyTitle);
    _emptyText = centred(QString(), _emptyPage, 14, false);
    _emptyText->setObjectName(QStringLiteral("productGridEmptyText"));
    empty->addWidget(_emptyText);
    auto* buttons = new QHBoxLayout();
    buttons->addStretch(1);
    _emptyCreate = new QPushButton(QStringLiteral("+  Créer un article"), _emptyPage);
    _emptyCreate->setObjectName(QStringLiteral("productGridCreateProduct"));
    _emptyCreate->setMinimumHeight(48);
    _emptyCreate->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border-radius: 10px; padding: 0 16px; font-weight: 700; }")
                                    .arg(AppTheme::primaryGreenOf(this).name()));
    connect(_emptyCreate, &QPushButton::clicked, this, [this] {
        // The grid may be destroyed while the permission is being asked for. The guarded pointer
        // turns null in that case and is tested before any member is used.
        QPointer<ProductGrid> self(this);
        const bool granted = SupervisorAuthDialog::ensurePermission(this, QStringLiteral("CRÉATION D'ARTICLE"),
                                 QStringLiteral("Autorisation requise pour créer un nouvel article dans le catalogue."),
                                 QStringLiteral("accessManagement"))
                                 .has_value();
        // The order of the tests matters: isShown() and _hooks belong to the grid, so they are
        // read only after `self` has proved it still exists. A hook that was not set makes the
        // click do nothing more.
        if (granted && self && isShown() && _hooks.openCreateProduct)
            _hooks.openCreateProduct(this);
    });
    buttons->addWidget(_emptyCreate);
    _emptySync = new QPushButton(QStringLiteral("Synchroniser avec Kavri ERP"), _emptyPage);
    _emptySync->setObjectName(QStringLiteral("productGridSyncErp"));
    _emptySync->setMinimumHeight(48);
    // The catalogue is reached through the holders, so without them the click is ignored, as
    // _rebuild() does.
    connect(_emptySync, &QPushButton::clicked, this, [this] {
        if (_holders)
            catalog().refreshFromDolibarr();
    });
    buttons->addWidget(_emptySync);
    buttons->addStretch(1);
    empty->addLayout(buttons);
    empty->addStretch(1);
    _body->addWidget(_emptyPage);

    // Recent/top mode without any ranked product.
    _recentEmptyPage = new QWidget(_body);
    // This page serves the recent/top mode outside the restaurant menu workspace. The workspace
    // has its own text for the same case, in _dishEmpty, so that its category rail stays visible.
    _recentEmptyPage->setObjectName(QStringLiteral("productGridRecentEmptyState"));
    auto* recent = new QVBoxLayout(_recentEmptyPage);
    recent->setContentsMargins(24, 24, 24, 24);
    recent->addStretch(1);
    QLabel* fire = centred(iconText("whatshot"), _recentEmptyPage, 48, false);
    fire->setFont(iconFont(48));
    fire->setStyleSheet(QStringLiteral("color: %1;").arg(AppTheme::textMutedOf(this).name()));
    recent->addWidget(fire);
    recent->addWidget(centred(QStringLiteral("Aucune vente récente enregistrée"), _recentEmptyPage, 17, true));
    QLabel* hint = centred(QStringLiteral("Les articles les plus vendus apparaîtront ici dès vos premières ventes."), _recentEmptyPage, 14, false);
    hint->setStyleSheet(QStringLiteral("color: %1;").arg(AppTheme::textMutedOf(this).name()));
    recent->addWidget(hint);
    auto* seeAll = new QPushButton(CartViews::iconBeforeWords(QStringLiteral("grid_view"), QStringLiteral("Voir tout le catalogue"), QStringLiteral("  ")), _recentEmptyPage);
    seeAll->setObjectName(QStringLiteral("productGridSeeAllCatalogue"));
    seeAll->setMinimumHeight(48);
    seeAll->setStyleSheet(QStringLiteral("QPushButton { color: %1; border: 1px solid %1; border-radius: 10px; padding: 0 18px; }")
                              .arg(AppTheme::accentBlueOf(this).name()));
    // Switching the mode off is enough to leave this page: the rest of the navigation state is not
    // touched, so the body returns to what the catalogue has selected or opened.
    connect(seeAll, &QPushButton::clicked, this, [this] {
        SoundService::instance().playClick();
        setRecentTopActive(false);
    });
    recent->addWidget(seeAll, 0, Qt::AlignCenter);
    recent->addStretch(1);
    _body->addWidget(_recentEmptyPage);

    // Restaurant menu workspace: rail or bar, sub-categories, combos, dishes.
    _menuPage = new QWidget(_body);
    _menuPage->setObjectName(QStringLiteral("productGridMenuWorkspace"));
    auto* menuRow = new QHBoxLayout(_menuPage);
    menuRow->setContentsMargins(0, 0, 0, 0);
    menuRow->setSpacing(0);
    // The rail and _menuBar below carry the same category chips, one as a column on the left and
    // the other as a row on top. _updateHospitalityWorkspace() shows one of them according to the
    // width of the body.
    _menuRail = new ProductGridChipBar(ProductGridChipBar::Look::railTile, 0, _menuPage);
    _menuRail->setObjectName(QStringLiteral("productGridMenuRail"));
    menuRow->addWidget(_menuRail);
    menuRow->addWidget(divider(_menuPage, true));
    auto* menuColumn = new QVBoxLayout();
    menuColumn->setContentsMargins(0, 0, 0, 0);
    menuColumn->setSpacing(0);
    _menuBar = new ProductGridChipBar(ProductGridChipBar::Look::chip, 56, _menuPage);
    _menuBar->setObjectName(QStringLiteral("productGridMenuBar"));
    menuColumn->addWidget(_menuBar);
    _menuSubBar = new ProductGridChipBar(ProductGridChipBar::Look::chip, 50, _menuPage);
    _menuSubBar->setObjectName(QStringLiteral("productGridMenuSubcategoryBar"));
    menuColumn->addWidget(_menuSubBar);
    _combosStrip = new QWidget(_menuPage);
    _combosStrip->setObjectName(QStringLiteral("hospitality_combos_strip"));
    auto* combos = new QHBoxLayout(_combosStrip);
    combos->setContentsMargins(10, 4, 10, 4);
    _combosLabel = new QLabel(_combosStrip);
    _combosLabel->setStyleSheet(QStringLiteral("background: %1; color: white; border-radius: 10px; padding: 8px 12px; font-weight: 700;")
                                    .arg(AppTheme::primaryGreenOf(this).name()));
    combos->addWidget(_combosLabel);
    _combosBar = new ProductGridChipBar(ProductGridChipBar::Look::comboChip, 60, _combosStrip);
    _combosBar->setObjectName(QStringLiteral("productGridCombosBar"));
    combos->addWidget(_combosBar, 1);
    menuColumn->addWidget(_combosStrip);
    // A stack within the page: only the dish area switches between the cards and the empty text,
    // while the category, sub-category and combo bars around it keep their place.
    _dishBody = new QStackedWidget(_menuPage);
    _dishView = new QTableView(_dishBody);
    _dishView->setObjectName(QStringLiteral("productGridDishCards"));
    _configureGridView(_dishView);
    // The dish view shares _productModel and _delegate with the ordinary product display, so
    // _rebuild() fills one model whichever page is shown. Neither setModel() nor setItemDelegate()
    // passes ownership to the view.
    _dishView->setModel(_productModel);
    _dishView->setItemDelegate(_delegate);
    _dishBody->addWidget(_dishView);
    _dishEmpty = centred(QString(), _dishBody, 16, true);
    _dishEmpty->setObjectName(QStringLiteral("productGridDishEmpty"));
    _dishBody->addWidget(_dishEmpty);
    menuColumn->addWidget(_dishBody, 1);
    menuRow->addLayout(menuColumn, 1);
    _body->addWidget(_menuPage);

    // One handler serves the rail and the bar, which carry the same keys. "__recent_top__" is the
    // key _updateHospitalityWorkspace() gives to its first chip, and both texts must stay equal,
    // or that chip would be taken for a category name.
    const auto selectMenuCategory = [this](const QString& key) {
        SoundService::instance().playClick();
        if (key == u"__recent_top__") {
            setRecentTopActive(!_recentTopActive);
            return;
        }
        // Cleared before the selection, so that a rebuild started by selectCategory() lists the
        // category and not the recent products.
        _recentTopActive = false;
        catalog().selectCategory(key);
    };
    connect(_menuRail, &ProductGridChipBar::chipClicked, this, selectMenuCategory);
    connect(_menuBar, &ProductGridChipBar::chipClicked, this, selectMenuCategory);
    connect(_menuSubBar, &ProductGridChipBar::chipClicked, this, [this](const QString& name) {
        SoundService::instance().playClick();
        catalog().selectSubcategory(name);
    });
    // The click sound is played in the handler itself, once the combo has been found, so an id
    // that no longer exists stays silent.
    connect(_combosBar, &ProductGridChipBar::chipClicked, this, &ProductGrid::_onComboChip);
}

// Turns a page name into a page of the stack. A name not listed below, "products" included, leads
// to the products page, so a misspelt name would show the cards without any error.
void ProductGrid::_setBodyPage(const QString& page)
{
    // The name is kept because the three category levels share _tilesPage: the current widget
    // cannot tell them apart, and _onTileActivated() reads the level from here.
    _bodyPage = page;
    QWidget* target = _productsPage;
    if (page == u"loading")
        target = _loadingPage;
    else if (page == u"empty")
        target = _emptyPage;
    else if (page == u"recentEmpty")
        target = _recentEmptyPage;
    else if (page == u"menu")
        target = _menuPage;
    else if (page == u"categories" || page == u"subcategories" || page == u"subsubcategories")
        target = _tilesPage;
    _body->setCurrentWidget(target);
}

// Works out the whole state again from the catalogue, the settings and the grid's own flags, then
// applies it from top to bottom: card settings, search header, navigation slot, body. The flags
// computed first decide everything below, so a new mode should be worked into them and not tested
// separately further down.
void ProductGrid::_rebuild()
{
    // Until the holders are given there are no settings or catalogue to read, so nothing changes.
    if (!_holders)
        return;
    SettingsProvider& s = settings();
    CatalogProvider& c = catalog();
    const bool hospitality = s.isHospitalityMode();
    // In restaurant mode the choice between tiles and the menu workspace is the grid's own flag.
    // In the other modes it comes from the settings.
    const bool categoriesView = hospitality ? _hospitalityCategoriesView : s.isCategoriesFirstMode();
    const bool searching = !c.searchQuery().isEmpty();
    // A search wins over the recent/top mode without switching it off: once the search text is
    // cleared, the recent products come back.
    const bool recentTopView = _recentTopActive && !searching;
    const std::optional<QString> browse = c.openedCategory();
    const std::optional<QString> browseSub = c.openedSubcategory();
    const std::optional<QString> browseSubsub = c.openedSubsubcategory();
    // True while the category tiles lead the way. The three levels below build on it, so a search
    // or the recent/top mode rules them all out at once.
    const bool browsing = categoriesView && !searching && !recentTopView;
    const bool showBreadcrumb = browsing && browse.has_value();
    const bool atCategories = browsing && !browse;
    // A level is shown as tiles only when it has something to open. A category without
    // sub-categories makes this false, and atSubsubcategories needs an opened sub-category, so the
    // body falls through to the last branch and lists the products at once.
    const bool atSubcategories = browsing && browse && !browseSub && !c.getSubcategoriesForCategory(*browse).isEmpty();
    const bool atSubsubcategories = browsing && browse && browseSub && !browseSubsub
        && !c.getSubsubcategoriesForSubcategory(*browse, *browseSub).isEmpty();
    const bool menuWorkspace = hospitality && !categoriesView;

    ProductGridDelegate::Settings cards;
    cards.lowStockThreshold = s.lowStockThreshold();
    cards.hospitality = hospitality;
    cards.autoParts = s.isAutoPartsMode();
    // The back tile names the level it returns to. With A > B > C open it shows B, with A > B open
    // it shows A, and with only A open it shows "Toutes catégories". The fallback words cover a
    // parent the catalogue does not give.
    cards.backSubtitle = browseSubsub ? browseSub.value_or(QStringLiteral("Sous-catégorie"))
                         : !browseSub ? QStringLiteral("Toutes catégories")
                                      : browse.value_or(QStringLiteral("Rayon"));
    // The colour function is kept by the delegate after this method returns, so it holds the
    // address of the catalogue, which must stay valid for as long as cards can be painted.
    CatalogProvider* holder = &c;
    cards.categoryColor = [holder](const QString& category) {
        if (category == kAll)
            return QColor::fromRgba(ProductGridColors::tagBlue);
        return QColor::fromRgba(HospitalityCulinaryArt::accentForCategory(category, holder->getCategoryColor(category).rgba()));
    };
    // Required options are tested first, so a product that has both kinds gets the blue accent. A
    // default QColor is invalid, which stands for no accent.
    cards.optionsAccent = [this](const Product& product) {
        if (_productHasRequiredModifiers(product))
            return QColor::fromRgba(ProductGridColors::tagBlue);
        if (_productHasArticleSpecificModifiers(product))
            return QColor::fromRgba(ProductGridColors::optionsViolet);
        return QColor();
    };
    cards.articleSpecificOptions = [this](const Product& product) { return _productHasArticleSpecificModifiers(product); };
    cards.themeContext = this;
    _delegate->setSettings(cards);

    _updateSearchHeader();
    _updateVehicleBanner();

    // The slot under the search band.
    _breadcrumb->setVisible(showBreadcrumb);
    // The chip bars work on the selected category, while the tiles and the breadcrumb work on the
    // opened one. The bars need categoriesView off and the breadcrumb needs it on, so the two
    // never appear together.
    const bool showBar = !hospitality && !categoriesView && !searching;
    const bool showSubBar = showBar && !_recentTopActive && c.selectedCategory() != kAll
        && !c.getSubcategoriesForCategory(c.selectedCategory()).isEmpty();
    _updateCategoryBars(showBar && !showBreadcrumb, showSubBar && !showBreadcrumb);
    // The strip belongs to browsing by tiles outside restaurant mode. It appears at the top level,
    // and also in recent/top mode with a category still open, because that mode turns the
    // breadcrumb off and leaves the slot free.
    _updateRecentStrip(!showBreadcrumb && !hospitality && categoriesView && !searching && (atCategories || recentTopView));
    if (showBreadcrumb)
        _updateBreadcrumb();
    // isVisibleTo() tells whether a child would show if the slot did. isVisible() would be false
    // for all of them while the slot is hidden, and the slot would then never come back. The
    // sub-category bar needs no test, since it is shown only together with the category bar.
    _navSlot->setVisible(_breadcrumb->isVisibleTo(_navSlot) || _categoryBarRow->isVisibleTo(_navSlot)
                         || _recentStrip->isVisibleTo(_navSlot));

    // The body.
    if (c.isLoading()) {
        // Loading comes before every other case, and the models keep what they last had until a
        // later rebuild fills them.
        _setBodyPage(QStringLiteral("loading"));
    } else if (menuWorkspace) {
        // The model is shared with the ordinary product page, which may have left its back tile
        // on.
        _productModel->setBackTile(false);
        // A search ignores the recent/top mode here too. Catalogue products are given as positions
        // and read in place, while the recent ones are a list of their own that the model takes
        // over.
        if (searching || !_recentTopActive)
            _productModel->setCatalogPositions(c, c.filteredProductPositions());
        else
            _productModel->setProducts(_resolveDisplayedProducts(false));
        _setBodyPage(QStringLiteral("menu"));
        // This must come after the model has been filled: the workspace reads productCount() to
        // choose between the dish cards and the empty text.
        _updateHospitalityWorkspace(searching);
    } else if (recentTopView) {
        const QList<Product> products = _resolveDisplayedProducts(searching);
        // With nothing ranked the model is left as it was, since the page shown has no cards.
        if (products.isEmpty()) {
            _setBodyPage(QStringLiteral("recentEmpty"));
        } else {
            _productModel->setBackTile(false);
            _productModel->setProducts(products);
            _setBodyPage(QStringLiteral("products"));
        }
    } else if (atCategories) {
        _setBodyPage(QStringLiteral("categories"));
        _showTiles(QStringLiteral("categories"));
    } else if (atSubcategories) {
        _setBodyPage(QStringLiteral("subcategories"));
        _showTiles(QStringLiteral("subcategories"));
    } else if (atSubsubcategories) {
        _setBodyPage(QStringLiteral("subsubcategories"));
        _showTiles(QStringLiteral("subsubcategories"));
    } else {
        // Here the displayed products are the catalogue's filtered ones.
        QList<qsizetype> positions = c.filteredProductPositions();
        // An empty level has no back tile to tap, as its page holds no cards. The breadcrumb above
        // it, when a category is open, is the way back up.
        if (positions.isEmpty()) {
            _updateEmptyState(false);
            _setBodyPage(QStringLiteral("empty"));
        } else {
            // The back tile goes with the breadcrumb: both are there when a category is open, and
            // a plain selection or a search shows products alone.
            _productModel->setBackTile(showBreadcrumb);
            _productModel->setCatalogPositions(c, std::move(positions));
            _setBodyPage(QStringLiteral("products"));
        }
    }
    _applyGridSizing();
    // Bars shown or hidden above change the size of the body only once the layouts have run, so
    // the sizing is done again from the event loop. With the grid as context, the call is dropped
    // if the grid is destroyed first.
    QTimer::singleShot(0, this, &ProductGrid::_applyGridSizing);
}

void ProductGrid::_updateCategoryBars(bool showBar, bool showSubBar)
{
    // The limit is on the height of the whole window: at 419 pixels the bars shrink, at 420 they
    // keep their full height.
    const bool compact = window() && window()->height() < 420;
    _categoryBarRow->setVisible(showBar);
    _subcategoryBar->setVisible(showSubBar);
    // Visibility is settled before this return, so a hidden bar is really hidden. Its chips stay
    // as they were and are replaced the next time it is shown.
    if (!showBar)
        return;
    CatalogProvider& c = catalog();
    _recentChip->setCompact(compact);
    _recentChip->setOn(_recentTopActive);
    _categoryBar->setFixedHeight(compact ? 44 : 56);
    QList<ProductGridChipBar::Chip> chips;
    for (const QString& name : c.categories()) {
        ProductGridChipBar::Chip chip;
        chip.key = name;
        chip.label = name;
        // In recent/top mode no category is marked, even though the catalogue still has one
        // selected: the lit recent chip stands for what is displayed.
        chip.selected = !_recentTopActive && name == c.selectedCategory();
        chips.append(chip);
    }
    _categoryBar->setChips(chips);
    if (!showSubBar)
        return;
    QList<ProductGridChipBar::Chip> subs;
    // "Tous" is put in front because the sub-category list is used without such an entry, and it
    // is the chip that lifts the sub-category filter.
    QStringList names{kAll};
    names += c.getSubcategoriesForCategory(c.selectedCategory());
    for (const QString& name : names) {
        ProductGridChipBar::Chip chip;
        chip.key = name;
        chip.label = name;
        chip.selected = name == c.selectedSubcategory();
        chip.colour = AppTheme::accentBlueOf(this);
        subs.append(chip);
    }
    _subcategoryBar->setChips(subs);
}

void ProductGrid::_updateRecentStrip(bool show)
{
    _recentStrip->setVisible(show);
    if (!show)
        return;
    const bool compact = window() && window()->height() < 420;
    _recentStrip->setFixedHeight(compact ? 44 : 52);
    _recentStripChip->setCompact(compact);
    _recentStripChip->setOn(_recentTopActive);
    // While the mode is off the category tiles are already below, so there is nothing for this
    // button to return to.
    _recentStripCategories->setVisible(_recentTopActive);
    _recentStripCategories->setMinimumHeight(compact ? 38 : 44);
}

// The trail is thrown away and built again for the opened levels. With A > B > C open it gives
// buttons for all categories, A and B, then C as plain text and the number of its articles.
void ProductGrid::_updateBreadcrumb()
{
    // takeAt() hands the item over to the caller, so it must be deleted here. Deleting it does not
    // delete its widget, which is handled apart, and the final stretch has no widget at all.
    while (QLayoutItem* item = _breadcrumbRow->takeAt(0)) {
        if (QWidget* old = item->widget()) {
            // A click on one of these buttons can lead back here through the catalogue's change,
            // while the button is still handling its signal, so it must not be deleted on the
            // spot. It is hidden until the event loop deletes it, and loses its name so that a
            // lookup by name finds its replacement.
            old->hide();
            old->setObjectName(QString());
            old->deleteLater();
        }
        delete item;
    }
    CatalogProvider& c = catalog();
    const QString category = c.openedCategory().value_or(QString());
    const std::optional<QString> sub = c.openedSubcategory();
    const std::optional<QString> subsub = c.openedSubsubcategory();
    const auto button = [this](const QString& icon, const QString& text, const char* name, std::function<void()> action) {
        // A category such as "Tablettes & PC" keeps its "&" (a single one marks a shortcut).
        auto* b = new QPushButton(CartViews::glyphBeforeWords(icon, literalAmpersands(text), QStringLiteral("  ")), _breadcrumb);
        b->setObjectName(QString::fromLatin1(name));
        b->setMinimumHeight(40);
        b->setCursor(Qt::PointingHandCursor);
        // The action is copied into the connection, because this helper and its arguments are gone
        // by the time of the click. For the same reason the actions passed in hold the catalogue's
        // address.
        connect(b, &QPushButton::clicked, this, [action] {
            SoundService::instance().playClick();
            action();
        });
        _breadcrumbRow->addWidget(b);
    };
    // The icon name goes through CellMirror with the layout direction, so that the arrow follows
    // the reading direction of the trail.
    const auto chevron = [this] {
        auto* l = new QLabel(MaterialIcons::named(CellMirror::along(QStringLiteral("chevron_right"), _breadcrumb->layoutDirection())).text(), _breadcrumb);
        l->setFont(iconFont(18));
        _breadcrumbRow->addWidget(l);
    };
    // The level on display is a label and not a button, since a click on it would lead nowhere.
    const auto current = [this](const QString& text) {
        auto* l = new QLabel(text, _breadcrumb);
        l->setObjectName(QStringLiteral("productGridBreadcrumbCurrent"));
        l->setStyleSheet(QStringLiteral("font-weight: 700;"));
        _breadcrumbRow->addWidget(l);
    };
    CatalogProvider* holder = &c;
    button(QString(), QStringLiteral("Toutes les catégories"), "productGridBreadcrumbAll", [holder] { holder->backToCategories(); });
    chevron();
    int count = 0;
    // The depth decides three things together: which levels become buttons, which one is the plain
    // text, and which count the pill shows. They must stay in step, or the count would belong to
    // another level than the one named.
    if (!sub) {
        current(category);
        count = c.getProductCountForCategory(category);
    } else {
        button(QString(), category, "productGridBreadcrumbCategory", [holder] { holder->backToCategory(); });
        chevron();
        if (!subsub) {
            current(*sub);
            count = c.getProductCountForSubcategory(category, *sub);
        } else {
            button(QString(), *sub, "productGridBreadcrumbSubcategory", [holder] { holder->backToSubcategory(); });
            chevron();
            current(*subsub);
            count = c.getProductCountForSubsubcategory(category, *sub, *subsub);
        }
    }
    // French takes the singular for zero as well as one: "0 article", "1 article", "2 articles".
    auto* pill = new QLabel(QString::number(count) + (count > 1 ? QStringLiteral(" articles") : QStringLiteral(" article")), _breadcrumb);
    pill->setObjectName(QStringLiteral("productGridBreadcrumbCount"));
    pill->setStyleSheet(QStringLiteral("background: %1; border-radius: 10px; padding: 4px 10px; font-weight: 700;")
                            .arg(AppTheme::chipBgOf(this).name()));
    _breadcrumbRow->addWidget(pill);
    _breadcrumbRow->addStretch(1);
}

// Fills the tiles page for one level and, below the first level, the list of products attached
// directly to the opened category or sub-category. The level names are those given to
// _setBodyPage(), and any name other than the first two is treated as the deepest level.
void ProductGrid::_showTiles(const QString& level)
{
    CatalogProvider& c = catalog();
    QList<ProductGridTileModel::Tile> tiles;
    QList<Product> direct;
    const QString category = c.openedCategory().value_or(QString());
    const QString sub = c.openedSubcategory().value_or(QString());
    const QColor colour = c.getCategoryColor(category);
    AuthProvider* auth = AuthProvider::of(this);
    // Hidden first for every level, because only the branch for an empty list of categories may
    // show it again. Without this it would stay on the page when a category is opened.
    if (_emptyCreateCategories)
        _emptyCreateCategories->hide();
    if (level == u"categories") {
        // The entry for all products is left out: a tile opens a category, and "Tous" is not one.
        const QStringList names = c.categoriesWithoutAll();
        for (const QString& name : names)
            tiles.append({false, name, QString(), c.getCategoryColor(name), c.getProductCountForCategory(name), c.getCategoryPhoto(name)});
        _tilesHeadingIcon->setVisible(!names.isEmpty());
        _tilesHeadingIcon->setText(iconText("grid_view"));
        // Clears the colour that a deeper level may have set on this same label.
        _tilesHeadingIcon->setStyleSheet(QString());
        if (names.isEmpty()) {
            _tilesHeading->setText(QStringLiteral("Aucune catégorie trouvée."));
            // The button is created the first time it is needed and then reused, so it is
            // connected once. The cast relies on the content of the tiles page being laid out by a
            // QVBoxLayout.
            if (!_emptyCreateCategories) {
                _emptyCreateCategories = new QPushButton(QStringLiteral("+  Créer des catégories"), _tilesPage);
                _emptyCreateCategories->setObjectName(QStringLiteral("productGridCreateCategories"));
                _emptyCreateCategories->setMinimumHeight(48);
                static_cast<QVBoxLayout*>(_tilesContent->layout())->insertWidget(1, _emptyCreateCategories, 0, Qt::AlignCenter);
                connect(_emptyCreateCategories, &QPushButton::clicked, this, [this] {
                    // Same precaution as for creating an article: the grid may be gone by the time
                    // the permission is answered.
                    QPointer<ProductGrid> self(this);
                    const bool granted = SupervisorAuthDialog::ensurePermission(this, QStringLiteral("GESTION DES CATÉGORIES"),
                                             QStringLiteral("Autorisation requise pour créer ou modifier des catégories."),
                                             QStringLiteral("accessManagement"))
                                             .has_value();
                    // `self` is tested before the members of the grid are read, and a hook that
                    // was not set does nothing.
                    if (granted && self && isShown() && _hooks.openCategoryManagement)
                        _hooks.openCategoryManagement(this);
                });
            }
            // Without a user provider, or without management rights, only the heading is left. The
            // click still asks for permission on its own.
            _emptyCreateCategories->setVisible(auth && auth->canAccessManagement());
        } else {
            _tilesHeading->setText(QStringLiteral("Rayons & catégories (%1)").arg(names.size()));
        }
        _directHeadingRow->hide();
        _directView->hide();
    } else if (level == u"subcategories") {
        const QStringList names = c.getSubcategoriesForCategory(category);
        // The back tile comes first and has no name, count or photo. _onTileActivated() recognises
        // it by its mark, so its empty name is not opened as a category.
        tiles.append({true, QString(), QStringLiteral("Toutes catégories"), colour, 0, std::nullopt});
        for (const QString& name : names)
            tiles.append({false, name, QString(), colour, c.getProductCountForSubcategory(category, name),
                          c.getSubcategoryPhoto(category, name)});
        _tilesHeading->setText(QStringLiteral("Sous-catégories (%1)").arg(names.size()));
        _tilesHeadingIcon->show();
        _tilesHeadingIcon->setText(iconText("folder"));
        _tilesHeadingIcon->setStyleSheet(QStringLiteral("color: %1;").arg(colour.name()));
        direct = c.getDirectProductsForCategory(category);
        _directHeading->setText(QStringLiteral("Articles directs dans \"%1\" (%2)").arg(category).arg(direct.size()));
    } else {
        const QStringList names = c.getSubsubcategoriesForSubcategory(category, sub);
        // The back tile leads up to the category, so it carries the category's name and not that
        // of the opened sub-category.
        tiles.append({true, QString(), sub.isEmpty() ? QStringLiteral("Rayon") : category, colour, 0, std::nullopt});
        for (const QString& name : names)
            tiles.append({false, name, QString(), colour, c.getProductCountForSubsubcategory(category, sub, name),
                          c.getSubcategoryPhoto(sub, name)});
        _tilesHeading->setText(QStringLiteral("Sous-sous-catégories (%1)").arg(names.size()));
        _tilesHeadingIcon->show();
        _tilesHeadingIcon->setText(iconText("subdirectory_arrow_right"));
        _tilesHeadingIcon->setStyleSheet(QStringLiteral("color: %1;").arg(colour.name()));
        direct = c.getDirectProductsForSubcategory(category, sub);
        _directHeading->setText(QStringLiteral("Articles directs dans \"%1\" (%2)").arg(sub).arg(direct.size()));
    }
    // The list of direct products is replaced even when it is empty, so that the hidden view does
    // not keep the products of the level shown before.
    if (level != u"categories") {
        _directHeadingRow->setVisible(!direct.isEmpty());
        _directView->setVisible(!direct.isEmpty());
        _directModel->setBackTile(false);
        _directModel->setProducts(direct);
    }
    _tileModel->setTiles(tiles);
}

void ProductGrid::_onTileActivated(const QModelIndex& index)
{
    // A cell without a tile gives a null pointer, and a tap there is ignored before the sound is
    // played.
    const ProductGridTileModel::Tile* tile = _tileModel->tileAt(index);
    if (!tile || !_holders)
        return;
    SoundService::instance().playClick();
    CatalogProvider& c = catalog();
    // Goes up one level from the deepest one open: from A > B > C to B, from A > B to A, from A
    // alone to all categories.
    if (tile->isBack) {
        if (c.openedSubsubcategory())
            c.backToSubcategory();
        else if (!c.openedSubcategory())
            c.backToCategories();
        else
            c.backToCategory();
        return;
    }
    // The name is copied because opening a level can rebuild the grid, and setTiles() then
    // replaces the tiles that `tile` points into.
    const QString name = tile->name;
    // The level is read from the page on display, since the three levels share one view and one
    // tile model. Opening a tile from a page with another name would count as the deepest level.
    if (_bodyPage == u"categories")
        c.openCategory(name);
    else if (_bodyPage == u"subcategories")
        c.openSubcategory(name);
    else
        c.openSubsubcategory(name);
}

// The icon and the title are chosen apart: the icon looks only at whether the catalogue has
// products, while the title puts a search first. A search in an empty catalogue therefore shows
// the shop icon and the invitation to add articles under the "no product matches" title.
void ProductGrid::_updateEmptyState(bool)
{
    CatalogProvider& c = catalog();
    const bool catalogueEmpty = c.products().isEmpty();
    _emptyIcon->setText(iconText(catalogueEmpty ? "storefront" : "inventory_2"));
    if (!c.searchQuery().isEmpty())
        _emptyTitle->setText(QStringLiteral("Aucun produit ne correspond à \"%1\"").arg(c.searchQuery()));
    else if (catalogueEmpty)
        _emptyTitle->setText(QStringLiteral("Votre catalogue est actuellement vide"));
    else
        _emptyTitle->setText(QStringLiteral("Aucun produit dans cette catégorie"));
    _emptyText->setVisible(catalogueEmpty);
    _emptyText->setText(QStringLiteral("Ajoutez vos premiers articles pour commencer à encaisser immédiatement, ou synchronisez "
                                       "votre catalogue si vous utilisez Kavri ERP."));
    // This follows the setting alone, so the button is also offered under a search or a category
    // without products.
    _emptySync->setVisible(settings().isDolibarrEnabled());
}

// Updates the bars around the dishes, then chooses between the cards and the empty text. It reads
// the product model and does not fill it, so _rebuild() must have done so before.
void ProductGrid::_updateHospitalityWorkspace(bool searching)
{
    CatalogProvider& c = catalog();
    // The width of the body decides, not that of the window: at 560 pixels the rail is used, at
    // 559 the bar on top. The choice is made again at the next call.
    const bool wide = _body->width() >= 560;
    // The grid's own height counts as well as the window's, so a grid squeezed into a tall window
    // also gets the small bars.
    const bool compact = height() < 420 || (window() && window()->height() < 420);
    const auto colourOf = [&c](const QString& name) {
        if (name == kAll)
            return QColor::fromRgba(ProductGridColors::tagBlue);
        return QColor::fromRgba(HospitalityCulinaryArt::accentForCategory(name, c.getCategoryColor(name).rgba()));
    };
    QList<ProductGridChipBar::Chip> categories;
    ProductGridChipBar::Chip recent;
    // The click handler shared by the rail and the bar tests for this exact key before treating a
    // chip as a category.
    recent.key = QStringLiteral("__recent_top__");
    recent.label = QStringLiteral("Récents / Top");
    recent.icon = iconText("local_fire_department");
    recent.colour = AppTheme::accentOrangeOf(this);
    recent.selected = _recentTopActive;
    recent.stripe = true;
    categories.append(recent);
    for (const QString& name : c.categories()) {
        ProductGridChipBar::Chip chip;
        chip.key = name;
        // Only the label is shortened. The key keeps the catalogue's name, which is what
        // selectCategory() receives on a click.
        chip.label = name == kAll ? QStringLiteral("Tout") : name;
        chip.selected = !_recentTopActive && name == c.selectedCategory();
        chip.colour = colourOf(name);
        chip.count = c.getProductCountForCategory(name);
        chip.icon = name == kAll ? iconText("grid_view")
                                 : HospitalityCulinaryArt::iconForCategory(name, &AppTheme::categoryIconFor).text();
        chip.stripe = true;
        categories.append(chip);
    }
    _menuRail->setVisible(!searching && wide);
    _menuBar->setVisible(!searching && !wide);
    _menuBar->setFixedHeight(compact ? 46 : 56);
    // Only the bar on display is given the chips. The hidden one may hold older ones, which are
    // replaced when a later call makes it the visible one.
    if (!searching) {
        (wide ? _menuRail : _menuBar)->setChips(categories);
    }
    // One list decides both the visibility and the content of the bar: it stays empty for a
    // search, for recent/top mode and for "Tous", as well as for a category without
    // sub-categories.
    QStringList subs;
    if (!searching && !_recentTopActive && c.selectedCategory() != kAll)
        subs = c.getSubcategoriesForCategory(c.selectedCategory());
    _menuSubBar->setVisible(!subs.isEmpty());
    _menuSubBar->setFixedHeight(compact ? 44 : 50);
    if (!subs.isEmpty()) {
        QList<ProductGridChipBar::Chip> chips;
        for (const QString& name : QStringList{kAll} + subs) {
            ProductGridChipBar::Chip chip;
            chip.key = name;
            chip.label = name == kAll ? QStringLiteral("Tout") : name;
            chip.selected = name == c.selectedSubcategory();
            chip.colour = colourOf(c.selectedCategory());
            chips.append(chip);
        }
        _menuSubBar->setChips(chips);
    }
    // The combos come from a cache that is only read here, and a search hides them to leave the
    // room to its results.
    _combosStrip->setVisible(!searching && !_activeCombosCache.isEmpty());
    _combosStrip->setFixedHeight(compact ? 56 : 68);
    _combosLabel->setText(CartViews::iconBeforeWords(QStringLiteral("restaurant_menu"), _body->width() < 480 ? QStringLiteral("Menus") : QStringLiteral("Menus & Formules")));
    QList<ProductGridChipBar::Chip> combos;
    for (const ComboMenu& combo : std::as_const(_activeCombosCache)) {
        ProductGridChipBar::Chip chip;
        chip.key = combo.id;
        chip.label = combo.name;
        chip.icon = iconText("lunch_dining");
        chip.subtitle = AppTheme::formatCurrency(combo.priceTtc) + QStringLiteral(" · %1 choix").arg(combo.comboSlots.size());
        chip.colour = AppTheme::primaryGreenOf(this);
        combos.append(chip);
    }
    _combosBar->setChips(combos);
    // productCount() is the full size of the list, not just the rows fetched so far, so zero
    // really means no dish. The texts follow the same order as _updateEmptyState(), with the
    // recent/top mode first.
    if (_productModel->productCount() == 0) {
        if (_recentTopActive && !searching)
            _dishEmpty->setText(QStringLiteral("Aucune vente récente enregistrée"));
        else if (!c.searchQuery().isEmpty())
            _dishEmpty->setText(QStringLiteral("Aucun produit ne correspond à \"%1\"").arg(c.searchQuery()));
        else
            _dishEmpty->setText(c.products().isEmpty() ? QStringLiteral("Votre catalogue est actuellement vide")
                                                       : QStringLiteral("Aucun produit dans cette catégorie"));
        _dishBody->setCurrentWidget(_dishEmpty);
    } else {
        _dishBody->setCurrentWidget(_dishView);
    }
}

void ProductGrid::_onComboChip(const QString& id)
{
    // The chip was built from an earlier state of the cache, so its id may be gone. The click is
    // then ignored.
    const auto it = std::find_if(_activeCombosCache.cbegin(), _activeCombosCache.cend(), [&id](const ComboMenu& m) { return m.id == id; });
    if (it == _activeCombosCache.cend())
        return;
    // A copy, because the cache may be refreshed while the builder is open, and an iterator into
    // it would no longer be valid.
    const ComboMenu combo = *it;
    SoundService::instance().playClick();
    QPointer<ProductGrid> self(this);
    // The builder waits for the cashier: another station may pay or merge away the check it was
    // opened for, and the kitchen mark a chosen dish sold out, before the menu is confirmed.
    TicketFollower ticket(cart().activeTab());
    // Without a builder the result is empty, which is handled just like a cashier who cancels. The
    // builder gets the whole catalogue, not the filtered list on display.
    const std::optional<OrderViewHooks::ComboChoice> choice =
        _hooks.composeCombo ? _hooks.composeCombo(this, catalog().products(), combo) : std::nullopt;
    // `self` is tested before isShown() and before any other member: the grid may have been
    // destroyed while the builder was open.
    if (!choice || !self || !isShown())
        return;
    // The active tab is read again here and compared with the one noted before the builder opened.
    // If the cashier is no longer on that ticket, nothing is added and a warning says why.
    if (!ticket.stillOn(cart().activeTab())) {
        FloatingNotice::show(this, CartViews::lineChangedMeanwhileText(), FloatingNotice::Tone::warning);
        return;
    }
    QList<Product> chosen;
    // The products chosen are looked up again by id, so the cart receives their present state and
    // not the one they had when the builder opened. A product the catalogue no longer holds is
    // passed on as it was chosen, which leaves the decision to the cart.
    for (const Product& product : choice->products) {
        const Product* held = catalog().productById(product.id);
        chosen << (held ? *held : product);
    }
    const bool added = cart().addComboSelection(combo, chosen, choice->quantity);
    // The notice on display is removed first, so the outcome of this addition is the one left on
    // screen.
    FloatingNotice::hideCurrent(this);
    if (added) {
        FloatingNotice::show(this, QStringLiteral("Formule \"%1\" (%2×) ajoutée").arg(combo.name).arg(choice->quantity),
                             FloatingNotice::Tone::success, 1600);
    } else {
        // The cart's error title is preferred, then its message, then a fixed sentence. The texts
        // are trimmed for the test, so one made only of spaces counts as missing and the cashier
        // is not shown a blank notice.
        QString text = cart().lastErrorTitle().value_or(QString());
        if (text.trimmed().isEmpty())
            text = cart().lastErrorMessage().value_or(QString());
        if (text.trimmed().isEmpty())
            text = QStringLiteral("Impossible d'ajouter cette formule.");
        FloatingNotice::show(this, text, FloatingNotice::Tone::error, 4000);
    }
}
