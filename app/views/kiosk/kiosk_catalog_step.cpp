/*
 * Assembles the kiosk's catalogue screen: category bar, banner, heading, dishes and cart bar. User
 * actions go to the shared state, the kiosk provider or the product helpers, and the widgets are
 * not updated on the spot. The change signals of the state, the provider and the settings lead to
 * refresh(), which reads everything again and pushes it into the widgets. Something new on this
 * screen therefore belongs in refresh(), which also runs on resize because the layout depends on
 * the width.
 */
#include "views/kiosk/kiosk_catalog_step.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "core/services/sound_service.h"
#include "providers/kiosk_provider.h"
#include "providers/settings_provider.h"
#include "views/kiosk/kiosk_catalog_banner.h"
#include "views/kiosk/kiosk_catalog_cart_bar.h"
#include "views/kiosk/kiosk_catalog_categories.h"
#include "views/kiosk/kiosk_catalog_grid.h"
#include "views/kiosk/widgets/kiosk_media_surface.h"
#include "views/kiosk/kiosk_catalog_model.h"
#include "views/kiosk/kiosk_payment_widgets.h"
#include "views/kiosk/kiosk_product_actions.h"
#include "views/kiosk/kiosk_product_card_paint.h"
#include "views/kiosk/widgets/kiosk_brand_paint.h"

namespace {

// Selecting this name filters nothing; visibleProducts() compares it exactly, so it has to match
// the label offered as a category.
const QString kAll = QStringLiteral("Tous");

QFont iconFont(int pixelSize)
{
    QFont f(MaterialIcons::fontFamily());
    f.setPixelSize(pixelSize);
    return f;
}

} // namespace

// Keeps the order of the products. A category that no product carries gives an empty list, for
// which refresh() shows the empty page.
QList<Product> KioskCatalogStep::visibleProducts(const QList<Product>& products, const std::optional<QString>& selected)
{
    if (!selected || *selected == kAll)
        return products;
    QList<Product> visible;
    for (const Product& p : products) {
        if (p.category == *selected)
            visible.append(p);
    }
    return visible;
}

// Any other layout name, including an unknown or empty one, gets the left rail. "editorialCards"
// also switches the grid to its editorial cards in refresh().
bool KioskCatalogStep::usesTopTabs(const QString& menuLayout)
{
    return menuLayout == u"topTabsCinema" || menuLayout == u"editorialCards";
}

KioskCatalogStep::KioskCatalogStep(const KioskScreenContext& context, QWidget* parent)
    : QWidget(parent)
    , _context(context)
{
    setObjectName(QStringLiteral("kioskCatalogStep"));
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    // Both bars are built once and refresh() shows one of them, so a change of layout in the
    // settings needs no rebuilding.
    _tabs = new KioskCategoryBar(KioskCategoryBar::Kind::topTabs, this);
    root->addWidget(_tabs);
    auto* middle = new QHBoxLayout;
    middle->setContentsMargins(0, 0, 0, 0);
    middle->setSpacing(0);
    _rail = new KioskCategoryBar(KioskCategoryBar::Kind::leftRail, this);
    middle->addWidget(_rail);
    // buildBody() creates _grid and _banner, so it has to run before the connections below that
    // use them.
    middle->addWidget(buildBody(), 1);
    root->addLayout(middle, 1);
    _cartBar = new KioskCatalogCartBar(this);
    root->addWidget(_cartBar);

    // Shared by both bars. It changes just the state; the highlight, the heading and the dishes
    // follow when refresh() reads the selection back.
    auto choose = [this](const QString& category) {
        _context.sounds.playClick();
        _context.state.setSelectedCategory(category);
    };
    connect(_tabs, &KioskCategoryBar::categoryChosen, this, choose);
    connect(_rail, &KioskCategoryBar::categoryChosen, this, choose);
    connect(_grid, &KioskCatalogGrid::productChosen, this, &KioskCatalogStep::chooseProduct);
    connect(_banner, &KioskCatalogBannerStrip::tapped, this,
            [this](const KioskPromoBanner& banner) { kioskHandleBannerTap(_context, banner, this, false); });
    connect(_cartBar, &KioskCatalogCartBar::cartRequested, this, [this] {
        _context.sounds.playClick();
        _context.kiosk.goToCart();
    });

    connect(&_context.kiosk, &KioskProvider::changed, this, &KioskCatalogStep::refresh);
    connect(&_context.state, &KioskScreenState::changed, this, &KioskCatalogStep::refresh);
    connect(&_context.settings, &SettingsProvider::changed, this, &KioskCatalogStep::refresh);
    // Gives the widgets their first content, colours and visibility; it needs all of them to
    // exist, hence its place at the end.
    refresh();
}

KioskCatalogStep::~KioskCatalogStep() = default;

QWidget* KioskCatalogStep::buildBody()
{
    auto* body = new QWidget(this);
    body->setObjectName(QStringLiteral("kioskCatalogBody"));
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // Banner and heading share this container, so refresh() can hide both along with their margins
    // when there is neither a banner nor a selection.
    _header = new QWidget(body);
    auto* header = new QVBoxLayout(_header);
    header->setSpacing(14);
    _banner = new KioskCatalogBannerStrip(_header);
    header->addWidget(_banner);
    _heading = new QWidget(_header);
    _heading->setObjectName(QStringLiteral("kioskCatalogHeading"));
    auto* headingRow = new QHBoxLayout(_heading);
    headingRow->setContentsMargins(0, 0, 0, 0);
    headingRow->setSpacing(10);
    _headingIcon = new QLabel(_heading);
    _headingIcon->setFixedSize(38, 38);
    _headingIcon->setAlignment(Qt::AlignCenter);
    _headingIcon->setFont(iconFont(22));
    _headingName = new QLabel(_heading);
    _headingName->setObjectName(QStringLiteral("kioskCatalogHeadingName"));
    _headingCount = new QLabel(_heading);
    _headingCount->setObjectName(QStringLiteral("kioskCatalogHeadingCount"));
    headingRow->addWidget(_headingIcon);
    headingRow->addWidget(_headingName);
    headingRow->addWidget(_headingCount);
    headingRow->addStretch(1);
    header->addWidget(_heading);
    column->addWidget(_header);

    // refresh() picks the pages by number, so the order in which they are added matters: 0 is
    // loading, 1 the grid and 2 the empty message.
    _content = new QStackedWidget(body);
    auto* loading = new QWidget(_content);
    auto* loadingLayout = new QVBoxLayout(loading);
    // The colour here is a starting value; refresh() replaces it with the palette's primary
    // colour.
    _ring = new KioskProgressRing(QColor(0xFFE11D48), 48, loading);
    _ring->setObjectName(QStringLiteral("kioskCatalogLoading"));
    loadingLayout->addWidget(_ring, 0, Qt::AlignCenter);
    _content->addWidget(loading);
    _grid = new KioskCatalogGrid(_content);
    _content->addWidget(_grid);
    _empty = new QWidget(_content);
    auto* emptyLayout = new QVBoxLayout(_empty);
    emptyLayout->addStretch(1);
    _emptyIcon = new QLabel(MaterialIcons::named(QStringLiteral("restaurant_menu")).text(), _empty);
    _emptyIcon->setFont(iconFont(56));
    _emptyIcon->setAlignment(Qt::AlignCenter);
    _emptyText = new QLabel(QStringLiteral("Aucun article disponible dans cette catégorie."), _empty);
    _emptyText->setObjectName(QStringLiteral("kioskCatalogEmpty"));
    _emptyText->setAlignment(Qt::AlignCenter);
    _emptyText->setWordWrap(true);
    _emptyText->setFont(KioskProductCardPaint::font(16));
    emptyLayout->addWidget(_emptyIcon);
    emptyLayout->addWidget(_emptyText);
    emptyLayout->addStretch(1);
    _content->addWidget(_empty);
    column->addWidget(_content, 1);
    return body;
}

void KioskCatalogStep::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The compact look, the rail's width and the margins all derive from the width, so a resize
    // needs the whole refresh.
    refresh();
}

void KioskCatalogStep::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // Uses the palette stored by the last refresh(), which ends with update() so that the page
    // colour follows.
    p.fillRect(rect(), _palette.page);
}

void KioskCatalogStep::chooseProduct(const Product& product, bool forceCustomize)
{
    kioskAddOrCustomizeProduct(_context, product, _grid, forceCustomize);
}

// Brings the whole screen in line with the settings, the state and the cart. It can be called at
// any time and as often as needed, since it derives everything afresh.
void KioskCatalogStep::refresh()
{
    // Showing, hiding and resizing children can lead back here. The nested call is dropped, not
    // queued. The flag is cleared on the last line, so a return added in between would block all
    // later refreshes.
    if (_refreshing)
        return;
    _refreshing = true;
    const RestaurantVisualIdentity identity = _context.settings.visualIdentity();
    _palette = KioskPalette::of(identity);
    // The step's own width stands for the screen's in the choices of size below.
    const int screenWidth = width();
    const bool compact = isCompactWidth(screenWidth);
    const bool topTabs = usesTopTabs(identity.kioskMenuLayout);
    const KioskScreenState& state = _context.state;

    // Only the bar in use receives the categories; the other one catches up in the refresh that
    // makes it visible.
    _tabs->setVisible(topTabs);
    _rail->setVisible(!topTabs);
    (topTabs ? _tabs : _rail)->show(state.categories(), state.selectedCategory(), identity, _palette, screenWidth);

    const int margin = compact ? 14 : 22;
    _header->layout()->setContentsMargins(margin, margin, margin, 12);
    const std::vector<KioskPromoBanner> banners = identity.activePromoBanners();
    // A strip needs the setting and at least one active banner, which also guards the modulo below
    // against a count of zero.
    const bool strip = identity.showCatalogTopBanner && !banners.empty();
    if (strip) {
        // The index may be negative or past the end, and the double modulo wraps it: with 4
        // banners, 5 gives 1 and -1 gives 3.
        const int index = state.carouselIndex();
        const int count = int(banners.size());
        _banner->showBanner(banners[size_t(((index % count) + count) % count)], index, identity, _palette, compact);
    }
    _banner->setVisible(strip);

    // One filtered list serves the heading's count, the grid and the choice of page, so the three
    // agree.
    const QList<Product> visible = visibleProducts(state.products(), state.selectedCategory());
    const std::optional<QString>& selected = state.selectedCategory();
    // The heading depends on there being a selection, not on which one: "Tous" gets a heading too,
    // with the count of all products.
    _heading->setVisible(selected.has_value());
    if (selected) {
        QColor tint = _palette.primary;
        // A faint tint of the primary colour goes behind the icon, which is drawn in the full
        // colour.
        tint.setAlphaF(0.14);
        _headingIcon->setText(identity.iconForCategory(*selected).text());
        _headingIcon->setStyleSheet(QStringLiteral("background: rgba(%1,%2,%3,%4); color: %5; border-radius: 11px;")
                                        .arg(tint.red()).arg(tint.green()).arg(tint.blue()).arg(tint.alphaF())
                                        .arg(_palette.primary.name()));
        _headingName->setFont(KioskBrandPaint::font(identity.displayTextStyle(_palette.textPrimary.rgba(), compact ? 16 : 18)));
        _headingName->setText(selected->toUpper());
        _headingName->setStyleSheet(QStringLiteral("color: %1;").arg(_palette.textPrimary.name()));
        _headingCount->setFont(KioskProductCardPaint::font(14, false, true));
        _headingCount->setText(QStringLiteral("(") + QString::number(visible.size()) + QStringLiteral(" articles)"));
        _headingCount->setStyleSheet(QStringLiteral("color: %1;").arg(_palette.textSecondary.name()));
    }
    _header->setVisible(strip || selected.has_value());

    _ring->setColour(_palette.primary);
    _emptyIcon->setStyleSheet(QStringLiteral("color: %1;").arg(_palette.textSecondary.name()));
    _emptyText->setStyleSheet(QStringLiteral("color: %1;").arg(_palette.textSecondary.name()));
    _grid->setLook(identity, _palette, identity.kioskMenuLayout == u"editorialCards", compact);
    // Runs even when only the cart has changed. The model recognises the same ids in the same
    // order, so adding a dish does not send the customer back to the top of the list.
    _grid->setProducts(visible);
    // Loading goes first: the list may still be empty then, and the empty message would be
    // premature.
    if (state.isLoading())
        _content->setCurrentIndex(0);
    else
        _content->setCurrentIndex(visible.isEmpty() ? 2 : 1);

    // The bar takes up room only while the cart has lines, and its figures are refreshed only
    // then.
    const QList<CartItem> cart = _context.kiosk.cartItems();
    _cartBar->setVisible(!cart.isEmpty());
    if (!cart.isEmpty())
        _cartBar->showCart(_context.kiosk.totalItemCount(), _context.kiosk.subtotalTtc(), _palette, compact);
    update();
    _refreshing = false;
}
