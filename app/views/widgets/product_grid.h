#pragma once

#include <QDateTime>
#include <QList>
#include <QPointer>
#include <QString>
#include <QPersistentModelIndex>
#include <QWidget>

#include <functional>
#include <optional>

#include "models/hospitality_promotions.h"
#include "models/restaurant/modifier_group.h"
#include "models/sale_order.h"
#include "views/widgets/product_grid_hooks.h"

class CartProvider;
class CatalogProvider;
class PosDatabase;
class ProductGridChipBar;
class ProductGridDelegate;
class ProductGridModel;
class ProductGridTileModel;
class QFrame;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTableView;
class QTimer;
class QToolButton;
class QVBoxLayout;
class RecentTopChip;
class RootHolders;
class SettingsProvider;
class VirtualKeyboardProvider;

// The catalogue grid of the visual layout: categories, search and product cards.
// Reads the catalogue and the cart of the root's holders; owns no catalogue data.
//
// The cards are one table view over ProductGridModel painted by ProductGridDelegate: nothing
// is built per product, so a catalogue of any size scrolls and filters. Typing is debounced
// (160 ms) before the catalogue filters; a submitted text (Enter, a scanner's suffix, the
// on-screen keyboard) is routed to a ticket refund, a weight label, a variant barcode or a
// product code.
//
// UI thread only. Every step after a modal dialog or a wait goes on only while the grid is
// still shown.
class ProductGrid : public QWidget {
    Q_OBJECT

public:
    explicit ProductGrid(QWidget* parent = nullptr);
    ~ProductGrid() override;

    // Puts the cursor in the search field of the grid on screen, if one is shown.
    static void requestSearchFocus();

    // The dialogs of other screens (stock check, variant picker, refund, options sheet, ...).
    void setHooks(const OrderViewHooks& hooks) { _hooks = hooks; }
    // The on-screen keyboard state, when the station has one.
    void setKeyboard(VirtualKeyboardProvider* keyboard);

    // Grid sizing for an available width.
    struct Sizing {
        int columns = 1;
        double margin = 10;
        double tileWidth = 0;
        double ratio = 1;
        double rowHeight = 0; // card height plus the spacing
    };
    static Sizing sizingFor(double width, bool hospitality, bool anyPicture);
    // The product cards under the tiles of a sub-category or sub-sub-category level, for the
    // width of the level's scrolling area (its 14-pixel margins included).
    static Sizing levelSizingFor(double width, bool anyPicture);
    static QString searchHintForFilter(const QString& filter, bool compact);
    static QString formatLastSyncTime(const std::optional<QDateTime>& time, const QDateTime& now = QDateTime::currentDateTime());
    // Product ids of the recent/top ranking of `sales` (newest first).
    static QList<qint64> rankRecentTop(const QList<SaleOrder>& sales);

    // Reading, for the sales screen and tests.
    QLineEdit* searchField() const { return _search; }
    QTableView* productView() const { return _productView; }
    ProductGridModel* productModel() const { return _productModel; }
    bool recentTopActive() const { return _recentTopActive; }
    QList<qint64> recentTopProductIds() const { return _recentTopProductIds; }
    RecentTopChip* recentTopChip() const { return _recentChip; }
    RecentTopChip* recentTopStripChip() const { return _recentStripChip; }
    void setRecentTopActive(bool active);
    // The page shown in the body: "loading", "products", "categories", "subcategories",
    // "subsubcategories", "empty", "recentEmpty", "menu".
    QString bodyPage() const { return _bodyPage; }

    // The submit routing of the search field; the search field's Enter calls it.
    void handleSearchSubmit();

signals:
    // The end of a submit routing, a debounced search and a recent/top refresh (tests wait on them).
    void submitRouted();
    void searchApplied();
    void recentTopRefreshed();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Holders.
    bool attachHolders();
    CatalogProvider& catalog() const;
    CartProvider& cart() const;
    SettingsProvider& settings() const;
    PosDatabase& database() const;
    bool isShown() const { return isVisible(); }

    // State, search and routing (product_grid.cpp).
    void _focusPrimarySearchBar();
    void _registerPrimarySearch();
    void _onSearchDebounced(const QString& text);
    void _applyDebouncedSearch();
    bool _tryOpenTicketRefund(const QString& text);
    void _show86BlockedSnackBar(const Product& product);
    // The article as the catalogue holds it after a wait (the stock question): another station
    // may have marked it sold out, or the ERP repriced it, meanwhile. None, its notice shown,
    // when it is sold out now; `keepAsked` keeps the asked copy's figures (a price label's).
    std::optional<Product> _afterWait(const Product& asked, bool keepAsked = false);
    bool _openVariantMatrixIfAvailable(const Product& product);
    bool _productHasRequiredModifiers(const Product& product) const;
    bool _productHasArticleSpecificModifiers(const Product& product) const;
    void _refreshModifierGroupsCache();
    void _refreshActiveCombosCache();
    QList<Product> _resolveDisplayedProducts(bool searching);
    void _onCatalogProviderChanged();
    void _onCartChanged();
    void _clearSearch();
    bool _add(const Product& product, double quantity);
    void _showCartRefusal(bool red = true);
    void _refreshRecentTopProductIds();

    // Cards (product_grid_cards.cpp).
    void _buildProductViews();
    void _configureGridView(QTableView* view);
    void _applyGridSizing();
    void _onCardActivated(const QModelIndex& index);
    void _onCardSecondary(const QModelIndex& index);
    void _onDishOptions(const Product& product);

    // Header and banner (product_grid_header.cpp).
    void _buildSearchHeader();
    void _updateSearchHeader();
    void _buildVehicleBanner();
    void _updateVehicleBanner();

    // Navigation and arrangement (product_grid_navigation.cpp).
    void _buildNavigation();
    void _rebuild();
    void _updateCategoryBars(bool showBar, bool showSubBar);
    void _updateBreadcrumb();
    void _updateRecentStrip(bool show);
    void _showTiles(const QString& level);
    void _updateEmptyState(bool recent);
    void _onTileActivated(const QModelIndex& index);
    void _updateHospitalityWorkspace(bool searching);
    void _onComboChip(const QString& id);
    void _setBodyPage(const QString& page);

    OrderViewHooks _hooks;
    QPointer<RootHolders> _holders;
    QPointer<CatalogProvider> _listenedCatalog;
    QPointer<VirtualKeyboardProvider> _keyboard;
    QList<QMetaObject::Connection> _subscriptions;
    std::optional<QDateTime> _lastSeenCatalogSync;
    bool _isSubmitting = false;
    bool _firstShowDone = false;

    QTimer* _searchDebounce = nullptr;
    QString _pendingSearchText;
    // Moves at each change of the search's text: a pass that waited for the ERP (the field taking
    // keys meanwhile, the next pass running inside its wait) acts no more once it moved.
    quint64 _searchRound = 0;
    bool _refundDialogOpen = false;
    bool _hospitalityCategoriesView = false;
    bool _recentTopActive = false;
    QList<qint64> _recentTopProductIds;
    QList<ModifierGroup> _modifierGroupsCache;
    QList<ComboMenu> _activeCombosCache;
    QString _bodyPage;
    QString _priceKey;

    // Widgets.
    QVBoxLayout* _column = nullptr;
    QWidget* _header = nullptr;
    QLineEdit* _search = nullptr;
    QToolButton* _keyboardButton = nullptr;
    QToolButton* _filterButton = nullptr;
    QPushButton* _vehicleButton = nullptr;
    QPushButton* _displayModeButton = nullptr;
    QToolButton* _syncButton = nullptr;
    QFrame* _vehicleBanner = nullptr;
    QLabel* _vehicleInfo = nullptr;
    QWidget* _navSlot = nullptr;
    QWidget* _categoryBarRow = nullptr;
    RecentTopChip* _recentChip = nullptr;
    ProductGridChipBar* _categoryBar = nullptr;
    ProductGridChipBar* _subcategoryBar = nullptr;
    QWidget* _breadcrumb = nullptr;
    QHBoxLayout* _breadcrumbRow = nullptr;
    QWidget* _recentStrip = nullptr;
    RecentTopChip* _recentStripChip = nullptr;
    QPushButton* _recentStripCategories = nullptr;
    QStackedWidget* _body = nullptr;
    QWidget* _loadingPage = nullptr;
    QWidget* _productsPage = nullptr;
    QTableView* _productView = nullptr;
    ProductGridModel* _productModel = nullptr;
    ProductGridDelegate* _delegate = nullptr;
    QWidget* _tilesPage = nullptr; // the scrolling area of the category levels
    QWidget* _tilesContent = nullptr;
    QLabel* _tilesHeadingIcon = nullptr;
    QLabel* _tilesHeading = nullptr;
    QLabel* _directHeadingIcon = nullptr;
    QWidget* _directHeadingRow = nullptr;
    QTableView* _tileView = nullptr;
    ProductGridTileModel* _tileModel = nullptr;
    QLabel* _directHeading = nullptr;
    QTableView* _directView = nullptr;
    ProductGridModel* _directModel = nullptr;
    QWidget* _emptyPage = nullptr;
    QLabel* _emptyIcon = nullptr;
    QLabel* _emptyTitle = nullptr;
    QLabel* _emptyText = nullptr;
    QPushButton* _emptyCreate = nullptr;
    QPushButton* _emptySync = nullptr;
    QPushButton* _emptyCreateCategories = nullptr;
    QWidget* _recentEmptyPage = nullptr;
    QWidget* _menuPage = nullptr;
    ProductGridChipBar* _menuRail = nullptr;
    ProductGridChipBar* _menuBar = nullptr;
    ProductGridChipBar* _menuSubBar = nullptr;
    QWidget* _combosStrip = nullptr;
    QLabel* _combosLabel = nullptr;
    ProductGridChipBar* _combosBar = nullptr;
    QTableView* _dishView = nullptr;
    // The card a finger went down on: lifting it elsewhere (another card, past the edge after a
    // slide) taps nothing.
    QPersistentModelIndex _pressedCard;
    // The card the last tap added: a double click on it is the next tap.
    QPersistentModelIndex _lastTappedCard;
    QStackedWidget* _dishBody = nullptr;
    QLabel* _dishEmpty = nullptr;
};
