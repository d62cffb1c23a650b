// The grid of product cards: sizing, the table views over the card model, and what a tap, a
// long press or a secondary click on a card does.

#include "views/widgets/product_grid.h"

#include <QApplication>
#include <QLabel>
#include <QStackedWidget>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>
#include <QTimer>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <cmath>
#include <utility>

#include "config/app_theme.h"
#include "config/root_holders.h"
#include "core/services/sound_service.h"
#include "providers/cart_provider.h"
#include "providers/catalog_provider.h"
#include "providers/keyboard_provider.h"
#include "providers/settings_provider.h"
#include "providers/ticket_follower.h"
#include "utils/category_artwork.h"
#include "utils/material_icons.h"
#include "views/widgets/cart_panel_support.h"
#include "views/widgets/product_grid_delegate.h"
#include "views/widgets/product_grid_model.h"
#include "views/widgets/product_grid_notice.h"
#include "views/widgets/product_grid_recent_chip.h"
#include "views/widgets/product_grid_tiles.h"
#include "views/widgets/product_image_widget_source.h"

namespace {

constexpr int kLongPressMs = 600;
// Object name under which eventFilter() finds a view's press timer again, so that each view keeps
// one timer instead of gaining one per press.
constexpr char kPressTimer[] = "_kavriLongPress";

// The ratio is width over height, so a smaller value makes a taller card. Cards get the smaller
// values once there are pictures to hold, and narrow tiles get a smaller value than wide ones
// because their text needs the height. A 180 wide tile without pictures outside hospitality mode
// takes 1.22 and is about 148 high.
double ratioFor(bool hospitality, bool anyPicture, double tile)
{
    if (hospitality) {
        if (anyPicture)
            return tile >= 195 ? 0.98 : tile >= 165 ? 0.92 : 0.84;
        return tile >= 195 ? 1.32 : tile >= 175 ? 1.24 : 1.12;
    }
    if (anyPicture)
        return tile >= 170 ? 0.92 : 0.82;
    return tile >= 200 ? 1.28 : tile >= 175 ? 1.22 : 1.08;
}

} // namespace

ProductGrid::Sizing ProductGrid::sizingFor(double width, bool hospitality, bool anyPicture)
{
    Sizing sizing;
    const double cell = hospitality ? 168 : 172;
    // From 320 px on two columns are forced even where the division gives one: 330 / 172 floors to
    // 1, is raised to 2, and the tiles come out 150 wide.
    const int minimum = width >= 320 ? 2 : 1;
    const int maximum = hospitality ? 6 : 7;
    sizing.columns = std::clamp(int(std::floor(width / cell)), minimum, maximum);
    sizing.margin = hospitality ? 10 : (width >= 480 ? 12 : 10);
    // Only the gaps between columns are taken off, one fewer than the columns. The floor of 40
    // keeps the tile positive, and with it the row height, however small the width.
    sizing.tileWidth = std::max(40.0, (width - 2 * sizing.margin - 10.0 * (sizing.columns - 1)) / sizing.columns);
    sizing.ratio = ratioFor(hospitality, anyPicture, sizing.tileWidth);
    // The extra 10 is the gap between rows, held inside the cell as 5 above and 5 below the card.
    sizing.rowHeight = sizing.tileWidth / sizing.ratio + 10;
    return sizing;
}

// The counterpart of sizingFor() for the products under the category tiles. It has its own ratios,
// a fixed margin of 14 and no forced second column. A 700 px level with pictures gives 4 columns,
// tiles of (700 - 28 - 30) / 4 = 160.5, the ratio 0.85 and rows of about 198.8.
ProductGrid::Sizing ProductGrid::levelSizingFor(double width, bool anyPicture)
{
    Sizing sizing;
    sizing.columns = std::clamp(int(std::floor(width / 172)), 1, 7);
    sizing.margin = 14;
    sizing.tileWidth = std::max(40.0, (width - 28 - 10.0 * (sizing.columns - 1)) / sizing.columns);
    const double w = sizing.tileWidth;
    if (anyPicture)
        sizing.ratio = w >= 165 ? 0.92 : 0.85;
    else
        sizing.ratio = w >= 200 ? 1.28 : w >= 165 ? 1.24 : 1.18;
    sizing.rowHeight = sizing.tileWidth / sizing.ratio + 10;
    return sizing;
}

// Shared setup of the card and tile views. The model decides what fills a cell, and
// _applyGridSizing() decides how large it is.
void ProductGrid::_configureGridView(QTableView* view)
{
    view->horizontalHeader()->hide();
    view->verticalHeader()->hide();
    // Fixed sections follow the header's default section size, which is how _applyGridSizing()
    // resizes all cells with one call per header.
    view->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view->setShowGrid(false);
    view->setFrameShape(QFrame::NoFrame);
    view->setSelectionMode(QAbstractItemView::NoSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Focus by click or Tab is what lets Return and Enter reach the key handling in eventFilter().
    view->setFocusPolicy(Qt::StrongFocus);
    view->setMouseTracking(true);
    view->setWordWrap(false);
    view->setStyleSheet(QStringLiteral("QTableView { background: transparent; }"));
    // Both objects are watched because they receive different events: mouse presses and releases
    // arrive at the viewport, while keys and the resize that triggers a new sizing arrive at the
    // view itself.
    view->viewport()->installEventFilter(this);
    view->installEventFilter(this);
}

// Adds two pages to the stacked body: the flat product grid, and the level page with its tiles and
// direct products. The product models and the card delegate are only used here, not created, so
// they have to be in place before this runs. The tile model is created here.
void ProductGrid::_buildProductViews()
{
    _productsPage = new QWidget(_body);
    auto* productsLayout = new QVBoxLayout(_productsPage);
    productsLayout->setContentsMargins(0, 0, 0, 0);
    _productView = new QTableView(_productsPage);
    _productView->setObjectName(QStringLiteral("productGridCards"));
    _configureGridView(_productView);
    _productView->setModel(_productModel);
    // The same delegate also serves _directView below. A view does not take ownership of its
    // delegate, so this one has to outlive both views.
    _productView->setItemDelegate(_delegate);
    productsLayout->addWidget(_productView);
    _body->addWidget(_productsPage);

    // The category levels: one scrolling area holding the heading, the tiles (back tile first
    // at the deeper levels) and then the level's own products, so that the cashier scrolls
    // them as one page. Both grids take the height of all their rows and never scroll alone;
    // the views still paint only the cells in sight.
    auto* scroll = new QScrollArea(_body);
    scroll->setObjectName(QStringLiteral("productGridLevelScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    scroll->viewport()->setAutoFillBackground(false);
    // The page's width decides the columns of both inner grids, so eventFilter() watches this
    // viewport for resizes.
    scroll->viewport()->installEventFilter(this);
    // eventFilter() casts _tilesPage back to QScrollArea without a check, so this member has to
    // stay a scroll area.
    _tilesPage = scroll;
    _tilesContent = new QWidget(scroll);
    _tilesContent->setObjectName(QStringLiteral("productGridLevelContent"));
    _tilesContent->setAutoFillBackground(false);
    auto* tilesLayout = new QVBoxLayout(_tilesContent);
    // 14 on every side: the cells of the views hold the last 5 or 6 of it around each card.
    tilesLayout->setContentsMargins(8, 14, 8, 14);
    tilesLayout->setSpacing(6);
    // Builds an icon and text row and hands the two labels back through the reference parameters,
    // so the members are set by the call itself. The row is returned for the layout, and is kept
    // as a member only where the code needs to reach the whole row later.
    const auto headingRow = [this](QLabel*& icon, QLabel*& text, const char* name) {
        auto* row = new QWidget(_tilesContent);
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(5, 0, 5, 0);
        line->setSpacing(8);
        icon = new QLabel(row);
        QFont glyphs(MaterialIcons::fontFamily());
        glyphs.setPixelSize(20);
        icon->setFont(glyphs);
        line->addWidget(icon);
        text = new QLabel(row);
        text->setObjectName(QString::fromLatin1(name));
        text->setStyleSheet(QStringLiteral("font-weight: 700; font-size: 15px;"));
        // Plain text keeps a name with characters such as < or & from being read as markup.
        text->setTextFormat(Qt::PlainText);
        line->addWidget(text, 1);
        return row;
    };
    tilesLayout->addWidget(headingRow(_tilesHeadingIcon, _tilesHeading, "productGridTilesHeading"));
    _tileModel = new ProductGridTileModel(this);
    _tileView = new QTableView(_tilesContent);
    _tileView->setObjectName(QStringLiteral("productGridCategoryTiles"));
    _configureGridView(_tileView);
    _tileView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _tileView->setModel(_tileModel);
    _tileView->setItemDelegate(new ProductGridTileDelegate(12, this, _tileView));
    tilesLayout->addWidget(_tileView);
    tilesLayout->addSpacing(16); // with the layout's spacing, 22 under the tiles
    _directHeadingRow = headingRow(_directHeadingIcon, _directHeading, "productGridDirectHeading");
    _directHeadingIcon->setText(MaterialIcons::named(QStringLiteral("inventory_2")).text());
    _directHeadingIcon->setStyleSheet(QStringLiteral("color: %1;").arg(AppTheme::accentBlueOf(this).name()));
    tilesLayout->addWidget(_directHeadingRow);
    _directView = new QTableView(_tilesContent);
    _directView->setObjectName(QStringLiteral("productGridDirectCards"));
    _configureGridView(_directView);
    _directView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _directView->setModel(_directModel);
    _directView->setItemDelegate(_delegate);
    tilesLayout->addWidget(_directView);
    tilesLayout->addStretch(1);
    scroll->setWidget(_tilesContent);
    _body->addWidget(_tilesPage);

    // The signal is answered without looking at which picture changed: every view on screen
    // repaints its visible cells. Hidden views are skipped since they paint anyway when shown, and
    // the null test covers views that do not exist at this point.
    connect(&ProductImageSource::instance(), &ProductImageSource::imageChanged, this, [this] {
        for (QTableView* view : {_productView, _directView, _tileView, _dishView})
            if (view && view->isVisible())
                view->viewport()->update();
    });
}

// Fits columns and cell sizes to the current widths. The column count goes to the model and the
// cell size to the headers, so both have to be set together or the cells no longer fill the view.
// Runs from resizeEvent() directly, and from eventFilter() through a zero timer.
void ProductGrid::_applyGridSizing()
{
    if (!_holders)
        return;
    const bool hospitality = settings().isHospitalityMode();
    const int scrollbar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    struct Target {
        QTableView* view;
        ProductGridModel* model;
    };
    for (const Target& target : {Target{_productView, _productModel}, Target{_dishView, _productModel}}) {
        // isVisibleTo() asks whether the view would show if the grid did, so a page can be sized
        // before the grid itself is on screen.
        if (!target.view || !target.view->isVisibleTo(this))
            continue;
        // The scroll bar's width is taken off whether the bar is shown or not, so its coming and
        // going does not change the columns. The floor of 120 covers views that have not been laid
        // out yet.
        const double width = std::max(120, target.view->width() - scrollbar);
        const Sizing sizing = sizingFor(width, hospitality, target.model->anyPicture());
        target.model->setColumns(sizing.columns);
        // The section is the tile plus its 10 px gap, cut down to whole pixels so the columns
        // cannot exceed the view. In the 1000 px example five sections of 197 and two insets of 7
        // make 999.
        target.view->horizontalHeader()->setDefaultSectionSize(int(sizing.tileWidth + 10));
        target.view->verticalHeader()->setDefaultSectionSize(int(sizing.rowHeight));
        // Each cell already holds 5 px beside its card, so only the rest of the margin becomes
        // padding: 12 gives 7 and 10 gives 5.
        const int inset = int(sizing.margin - 5);
        // The inset is the sheet's padding, which the style keeps as the view's contents margins:
        // margins set here as well would be put back by the style at each layout, each layout
        // running this sizing again without end. A style sheet set again re-polishes the view
        // the same way: only a changed one is set.
        const QString sheet = QStringLiteral("QTableView { background: transparent; padding: %1px; }").arg(inset);
        if (target.view->styleSheet() != sheet)
            target.view->setStyleSheet(sheet);
    }
    if (!_tilesPage || !_tilesPage->isVisibleTo(this))
        return;
    // The level's width is taken as if its scroll bar were shown, so that the bar coming or
    // going with the content's height never changes the columns (and so the height again).
    const double levelWidth = std::max(120, _tilesPage->width() - scrollbar);
    // Tiles follow their own rule, one column per 215 px between 2 and 6. At a level width of 900
    // there are 4 columns, the cell is (872 + 12) / 4 = 221 wide, and the row is 209 / 1.24 + 12,
    // cut to 180.
    if (_tileView->isVisibleTo(this)) {
        const double width = levelWidth - 28;
        const int columns = std::clamp(int(std::floor(levelWidth / 215)), 2, 6);
        _tileModel->setColumns(columns);
        const bool narrow = levelWidth < 480;
        // Only the top categories page tightens its gaps and makes its tiles taller on a narrow
        // level; the deeper levels keep 12 and 1.24 at any width.
        const double spacing = _bodyPage == u"categories" && narrow ? 10 : 12;
        const double ratio = _bodyPage == u"categories" && narrow ? 1.15 : 1.24;
        // Each cell holds half the spacing on its sides; the outer half-spacings are part of
        // the level's margin.
        const double cell = (width + spacing) / columns;
        _tileView->horizontalHeader()->setDefaultSectionSize(int(cell));
        _tileView->verticalHeader()->setDefaultSectionSize(int((cell - spacing) / ratio + spacing));
        static_cast<ProductGridTileDelegate*>(_tileView->itemDelegate())->setSpacing(spacing);
        // The height covers all rows, so the surrounding page does the scrolling. It is computed
        // last because it depends on the columns and the section height set just above.
        _tileView->setFixedHeight(_tileModel->rowCount() * _tileView->verticalHeader()->defaultSectionSize());
        _tileView->setMinimumWidth(0);
    }
    if (_directView->isVisibleTo(this)) {
        const Sizing sizing = levelSizingFor(levelWidth, _directModel->anyPicture());
        _directModel->setColumns(sizing.columns);
        _directView->horizontalHeader()->setDefaultSectionSize(int(sizing.tileWidth + 10));
        _directView->verticalHeader()->setDefaultSectionSize(int(sizing.rowHeight));
        // The page's layout supplies the margin here, so the sheet carries no padding, unlike the
        // flat views above.
        if (_directView->styleSheet() != u"QTableView { background: transparent; }")
            _directView->setStyleSheet(QStringLiteral("QTableView { background: transparent; }"));
        // Uses the same truncated row height as the header. Multiplying the untruncated value
        // would leave a strip under the last row that grows with the number of rows.
        _directView->setFixedHeight(_directModel->rowCount() * int(sizing.rowHeight));
    }
}

void ProductGrid::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    _applyGridSizing();
    _updateSearchHeader();
    _updateVehicleBanner();
    // The chips and bars are compact in a short window.
    const bool compact = window() && window()->height() < 420;
    for (RecentTopChip* chip : {_recentChip, _recentStripChip})
        if (chip)
            chip->setCompact(compact);
}

// Handles the search field, the level page's resizes and the input of all grid views. For a card
// or tile, the press records the index and starts the timer, and the release decides whether it
// was a tap. Returning true keeps the event from the view; the press is passed on, so the view
// still does its own handling of it.
bool ProductGrid::eventFilter(QObject* watched, QEvent* event)
{
    // The search field taking the focus brings the on-screen keyboard with the grid's submit.
    if (watched == _search && event->type() == QEvent::FocusIn && _keyboard && isShown()) {
        VirtualKeyboardProvider::AttachOptions options;
        options.autoShow = true;
        options.hint = QStringLiteral("Recherche produit...");
        // The callback holds the grid weakly, so a submit arriving after the grid is destroyed
        // does nothing.
        QPointer<ProductGrid> self(this);
        options.onSubmitted = [self] {
            if (self)
                self->handleSearchSubmit();
        };
        _keyboard->attach(_search, options);
        return false;
    }
    // The zero timer puts the sizing after the resize in progress, since it changes the fixed
    // heights of widgets inside the page being laid out.
    if (_tilesPage && watched == static_cast<QScrollArea*>(_tilesPage)->viewport() && event->type() == QEvent::Resize)
        QTimer::singleShot(0, this, &ProductGrid::_applyGridSizing);
    QTableView* view = nullptr;
    for (QTableView* candidate : {_productView, _directView, _tileView, _dishView})
        if (candidate && (watched == candidate->viewport() || watched == candidate))
            view = candidate;
    if (!view)
        return QWidget::eventFilter(watched, event);
    const bool isTiles = view == _tileView;
    switch (event->type()) {
    case QEvent::Resize:
        // Only the view's own resize counts. Its viewport also resizes when the sizing changes the
        // padding, and following that would make the sizing trigger itself.
        if (watched == view)
            QTimer::singleShot(0, this, &ProductGrid::_applyGridSizing);
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // Only the viewport's own positions name cards (the view's padding is not a card).
        if (mouse->button() != Qt::LeftButton || watched != view->viewport())
            break;
        // Qt makes the second of two quick taps a double click, with no press of its own: on the
        // card the first tap just added it is a tap again (two taps, two units). Elsewhere (the
        // first opened a category, the cards changed under the finger) it is nothing.
        if (event->type() == QEvent::MouseButtonDblClick) {
            // The remembered card is used up here whether it matches or not, so one tap vouches
            // for at most one double click.
            const QPersistentModelIndex last = std::exchange(_lastTappedCard, QPersistentModelIndex());
            // Leaving here keeps _pressedCard empty, so the release that follows matches no card
            // and does nothing.
            if (isTiles || !last.isValid() || view->indexAt(mouse->position().toPoint()) != QModelIndex(last))
                break;
        }
        // Cleared at each press, or the flag of an earlier long press would swallow this tap's
        // release.
        view->setProperty("_kavriLongPressFired", false);
        auto* timer = view->findChild<QTimer*>(QString::fromLatin1(kPressTimer));
        if (!timer) {
            timer = new QTimer(view);
            timer->setObjectName(QString::fromLatin1(kPressTimer));
            timer->setSingleShot(true);
            timer->setInterval(kLongPressMs);
        }
        // The timer is reused, so the connection of the previous press has to go first; otherwise
        // the timeout would also act on the card pressed before.
        timer->disconnect();
        // A persistent index follows its card when rows move and turns invalid when the card goes,
        // so neither the timeout nor the release acts on a different card that has taken its
        // place.
        const QPersistentModelIndex pressed = view->indexAt(mouse->position().toPoint());
        _pressedCard = pressed;
        // The flag is set before the action, so a release that comes while the action is still
        // running is already recognised as the end of a long press. Holding a tile sets the flag
        // too: nothing opens, and the release does not open the category either.
        connect(timer, &QTimer::timeout, view, [this, view, pressed, isTiles] {
            view->setProperty("_kavriLongPressFired", true);
            if (!isTiles && pressed.isValid())
                _onCardSecondary(pressed);
        });
        timer->start();
        break;
    }
    case QEvent::MouseButtonRelease: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton || watched != view->viewport())
            break;
        if (auto* timer = view->findChild<QTimer*>(QString::fromLatin1(kPressTimer)))
            timer->stop();
        const QPersistentModelIndex pressed = std::exchange(_pressedCard, QPersistentModelIndex());
        // Forgotten at every release and set again only after a card activation, so a double click
        // following a slide, a long press or an options tap is not taken for a second unit.
        _lastTappedCard = QPersistentModelIndex();
        if (view->property("_kavriLongPressFired").toBool())
            return true;
        const QPoint at = mouse->position().toPoint();
        // A finger that has slid out of the viewport is on no card, even if the view would still
        // name one at that position.
        const QModelIndex index = view->viewport()->rect().contains(at) ? view->indexAt(at) : QModelIndex();
        if (!index.isValid())
            break;
        // The finger came up on another card than it went down on: the gesture is dropped, and the
        // view does not see the release.
        if (index != QModelIndex(pressed))
            return true;
        if (isTiles) {
            _onTileActivated(index);
            return true;
        }
        // In hospitality mode every article is drawn as a dish card, in the menu and in the
        // categories' grids alike: its options button opens the options wherever it is drawn.
        const auto* model = qobject_cast<const ProductGridModel*>(index.model());
        const bool onOptions = _holders && settings().isHospitalityMode() && model
            && ProductGridDelegate::optionsButtonRect(view->visualRect(index), view->layoutDirection()).contains(mouse->position());
        // A cell without a product, such as the back tile, gives nothing here and goes on to the
        // ordinary activation.
        if (const std::optional<Product> dish = onOptions ? model->productAt(index) : std::nullopt) {
            _onDishOptions(*dish);
        } else {
            // The activation can change the cards. Kept as a persistent index, the tapped card is
            // either still itself afterwards or invalid, and an invalid one makes the next double
            // click count for nothing.
            const QPersistentModelIndex tapped = index;
            _onCardActivated(index);
            _lastTappedCard = tapped;
        }
        return true;
    }
    case QEvent::ContextMenu: {
        auto* menu = static_cast<QContextMenuEvent*>(event);
        // The event can come to the view or to its viewport, whose origins differ, so the position
        // is taken from the global one.
        const QModelIndex index = view->indexAt(view->viewport()->mapFromGlobal(menu->globalPos()));
        if (!isTiles && index.isValid())
            _onCardSecondary(index);
        return true;
    }
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && view->currentIndex().isValid()) {
            if (isTiles)
                _onTileActivated(view->currentIndex());
            else
                _onCardActivated(view->currentIndex());
            return true;
        }
        break;
    }
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

// What a tap or Enter on a card does. The back tile is dealt with first, then the 86 block, then
// the hospitality or the ordinary path. Several calls here may run the event loop, so the grid,
// the ticket and the product are checked again before anything is added.
void ProductGrid::_onCardActivated(const QModelIndex& index)
{
    if (!_holders)
        return;
    const auto* model = qobject_cast<const ProductGridModel*>(index.model());
    if (!model)
        return;
    if (model->kindAt(index) == ProductGridModel::CellKind::backTile) {
        SoundService::instance().playClick();
        // Goes up one level, testing the deepest first: an open subsubcategory returns to its
        // subcategory, an open subcategory to its category, and a category alone to the list of
        // categories.
        if (catalog().openedSubsubcategory())
            catalog().backToSubcategory();
        else if (!catalog().openedSubcategory())
            catalog().backToCategories();
        else
            catalog().backToCategory();
        return;
    }
    const std::optional<Product> found = model->productAt(index);
    if (!found)
        return;
    const Product product = *found;
    QPointer<ProductGrid> self(this);
    // True once the grid has been destroyed or is no longer shown. The pointer is tested first, so
    // the captured this is not touched after destruction.
    const auto gone = [&] { return !self || !self->isShown(); };
    if (product.is86) {
        _show86BlockedSnackBar(product);
        return;
    }
    // The question runs the event loop: a tablet may pay or merge away the check tapped for, and
    // another one be brought forward, before the cashier answers.
    const auto askStock = [&]() -> std::optional<Product> {
        // Created before the question, so that it follows the ticket the tap was meant for and not
        // the one in front when the answer comes.
        TicketFollower ticket(cart().activeTab());
        if (_hooks.checkStock && !_hooks.checkStock(this, product, 1, std::nullopt))
            return std::nullopt;
        // Has to come before the ticket test, which already reaches the cart through the grid.
        if (gone())
            return std::nullopt;
        if (!ticket.stillOn(cart().activeTab())) {
            FloatingNotice::show(this, CartViews::lineChangedMeanwhileText(), FloatingNotice::Tone::warning);
            return std::nullopt;
        }
        // What gets added is the product _afterWait() returns, not the copy from the moment of the
        // tap. An empty result ends the activation without adding anything.
        return _afterWait(product);
    };
    if (settings().isHospitalityMode()) {
        SoundService::instance().playClick();
        // A dish with required modifiers goes to the sheet and is not added here, so the stock
        // question is not asked on this path.
        if (_productHasRequiredModifiers(product)) {
            if (_hooks.showModifierSheet)
                _hooks.showModifierSheet(this, product);
            return;
        }
        const std::optional<Product> current = askStock();
        if (!current)
            return;
        if (!cart().addHospitalityProduct(*current))
            _showCartRefusal(false);
        return;
    }
    if (product.hasVariants) {
        // If no matrix opens, the product goes on to be added like one without variants, unless
        // the grid went away during the call.
        if (_openVariantMatrixIfAvailable(product) || gone())
            return;
    }
    const std::optional<Product> current = askStock();
    if (!current)
        return;
    SoundService::instance().playClick();
    // The refusal is shown by the grid, so the grid is tested again after the cart call.
    if (!cart().addProduct(*current) && !gone())
        _showCartRefusal();
}

// Reached from the long press timer and from the context menu. Cells without a product are
// ignored. Hospitality mode opens the dish options, other modes the stock of the stores.
void ProductGrid::_onCardSecondary(const QModelIndex& index)
{
    if (!_holders)
        return;
    const auto* model = qobject_cast<const ProductGridModel*>(index.model());
    const std::optional<Product> product = model ? model->productAt(index) : std::nullopt;
    if (!product)
        return;
    if (settings().isHospitalityMode()) {
        _onDishOptions(*product);
        return;
    }
    if (_hooks.showMultiStoreStock)
        _hooks.showMultiStoreStock(this, *product);
}

void ProductGrid::_onDishOptions(const Product& product)
{
    // Tested here as well because the options button and the secondary action come straight to
    // this method, past the same test in _onCardActivated().
    if (product.is86) {
        _show86BlockedSnackBar(product);
        return;
    }
    SoundService::instance().playClick();
    if (_hooks.showModifierSheet)
        _hooks.showModifierSheet(this, product);
}
