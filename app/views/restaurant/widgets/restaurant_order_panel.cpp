/*
 * Draws the active order tab as a column of header, lines or placeholder, and bottom area, and
 * turns taps on the lines into calls on the cart. Provider signals lead to refresh(), which works
 * from one copy of the tab and ends in applyLayout(); the billiard clock redraws its banner alone.
 * Until the redraw runs, the rows may show an older cart, so a tap is first turned into a current
 * index of the cart. The cart's lines are not drawn until bind() has found the shared holders.
 */
#include "views/restaurant/widgets/restaurant_order_panel.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "config/root_holders.h"
#include "providers/billiard_provider.h"
#include "providers/cart_provider.h"
#include "providers/restaurant_provider.h"
#include "providers/settings_provider.h"
#include "views/restaurant/widgets/order_panel_line_actions.h"
#include "views/restaurant/widgets/order_panel_line_delegate.h"
#include "views/widgets/cart_panel_lines_model.h"
#include "views/widgets/cart_panel_support.h"
#include "views/widgets/scan_phone_imei_dialog.h"

using namespace CartViews;

namespace {

QFrame* divider(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFixedHeight(1);
    line->setStyleSheet(QStringLiteral("background: %1; border: none;").arg(colourText(AppTheme::borderOf(parent))));
    return line;
}

} // namespace

RestaurantOrderPanel::RestaurantOrderPanel(std::function<void()> onOpenParkedOrders, std::function<void()> onReturnToFloorPlan,
                                           QWidget* parent)
    : QWidget(parent)
    , _onOpenParkedOrders(std::move(onOpenParkedOrders))
    , _onReturnToFloorPlan(std::move(onReturnToFloorPlan))
{
    setObjectName(QStringLiteral("restaurantOrderPanel"));
    setAttribute(Qt::WA_StyledBackground, true);
    setStyleSheet(QStringLiteral("#restaurantOrderPanel { background: %1; border: none; border-right: 1px solid %2; }")
                      .arg(colourText(AppTheme::surfaceOf(this)), colourText(AppTheme::borderOf(this))));

    _outer = new QVBoxLayout(this);
    // The one pixel on the right keeps the children off the panel's border.
    _outer->setContentsMargins(0, 0, 1, 0);
    _outer->setSpacing(0);
    _compactScroll = new QScrollArea(this);
    _compactScroll->setObjectName(QStringLiteral("orderPanelCompactScroll"));
    _compactScroll->setWidgetResizable(true);
    _compactScroll->setFrameShape(QFrame::NoFrame);
    _compactScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _compactScroll->hide();
    _outer->addWidget(_compactScroll);

    _column = new QWidget(this);
    _column->setObjectName(QStringLiteral("orderPanelColumn"));
    auto* column = new QVBoxLayout(_column);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildHeader());
    column->addWidget(_switcher);
    _billiardBanner = new QFrame(_column);
    _billiardBanner->setObjectName(QStringLiteral("orderPanelBilliardBanner"));
    auto* bannerRow = new QHBoxLayout(_billiardBanner);
    bannerRow->setContentsMargins(10, 6, 10, 6);
    _billiardText = new QLabel(_billiardBanner);
    _billiardText->setObjectName(QStringLiteral("orderPanelBilliardText"));
    bannerRow->addWidget(_billiardText, 1);
    _billiardBadge = new QLabel(QStringLiteral("Chrono"), _billiardBanner);
    bannerRow->addWidget(_billiardBadge);
    _billiardBanner->hide();
    auto* bannerHolder = new QHBoxLayout;
    bannerHolder->setContentsMargins(10, 0, 10, 8);
    bannerHolder->addWidget(_billiardBanner);
    column->addLayout(bannerHolder);
    column->addWidget(divider(_column));

    _linesStack = new QStackedWidget(_column);
    _model = new CartPanelLinesModel(this);
    _list = new QListView(_linesStack);
    _list->setObjectName(QStringLiteral("orderPanelLines"));
    _list->setModel(_model);
    _delegate = new OrderPanelLineDelegate(_model, _list);
    _list->setItemDelegate(_delegate);
    // The selected line is the cart's selectedItemIndex, handed over in refresh(); the view keeps
    // no selection of its own.
    _list->setSelectionMode(QAbstractItemView::NoSelection);
    _list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    _list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _list->setFrameShape(QFrame::NoFrame);
    // The selected row is taller by the room for its buttons, so one size cannot stand for all.
    _list->setUniformItemSizes(false);
    _list->setStyleSheet(QStringLiteral("QListView { background: transparent; }"));
    // The index is also -1 while _cart is null, so the code past the check can use the cart
    // without testing it again.
    connect(_delegate, &OrderPanelLineDelegate::rowTapped, this, [this](int row) {
        const int index = cartIndexOfRow(row);
        if (index < 0)
            return;
        playClick(this);
        _cart->selectItem(index);
    });
    connect(_delegate, &OrderPanelLineDelegate::imeiChipTapped, this, [this](int row) {
        const int index = cartIndexOfRow(row);
        if (index < 0)
            return;
        playClick(this);
        ScanPhoneImeiDialog::showList(this, *_cart, {_cart->items().at(index)});
    });
    _lineActions = new OrderPanelLineActions(_list);
    wireLineActions();
    _linesStack->addWidget(_list);
    _emptyScroll = new QScrollArea(_linesStack);
    _emptyScroll->setObjectName(QStringLiteral("orderPanelEmptyScroll"));
    _emptyScroll->setWidgetResizable(true);
    _emptyScroll->setFrameShape(QFrame::NoFrame);
    _emptyScroll->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    _emptyScroll->setWidget(buildEmptyState());
    _linesStack->addWidget(_emptyScroll);
    column->addWidget(_linesStack, 1);
    column->addWidget(divider(_column));
    column->addWidget(buildBottom());
    _outer->addWidget(_column, 1);

    // Comes last, as a successful bind() calls refresh(), which uses the widgets built above.
    bind();
}

RestaurantOrderPanel::~RestaurantOrderPanel() = default;

// Runs from the constructor and again at each show. A try that finds no holders leaves _cart null,
// and the next show tries again; once it is set, the early return keeps the signals from being
// connected twice.
void RestaurantOrderPanel::bind()
{
    if (_cart)
        return;
    RootHolders* h = RootHolders::of(this);
    if (!h)
        return;
    // The pointers lead to objects reached through the holders; _cart being set stands for all
    // four being set.
    _cart = &h->cart();
    _settings = &h->settings();
    _restaurant = &h->restaurant();
    _billiard = &h->billiard();
    // The session's clock ticks every second while a game runs: only the banner follows it.
    connect(_billiard, &BilliardProvider::changed, this, &RestaurantOrderPanel::refreshBilliardBanner);
    connect(_cart, &CartProvider::changed, this, &RestaurantOrderPanel::scheduleRefresh);
    connect(_settings, &SettingsProvider::changed, this, &RestaurantOrderPanel::scheduleRefresh);
    connect(_restaurant, &RestaurantProvider::changed, this, &RestaurantOrderPanel::scheduleRefresh);
    refresh();
}

void RestaurantOrderPanel::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Binding comes first, since refresh() does nothing without a cart. On later shows bind()
    // returns at once, and the call below does the redraw.
    bind();
    refresh();
}

void RestaurantOrderPanel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    applyLayout();
}

bool RestaurantOrderPanel::stillShown() const
{
    return isVisible() && _cart;
}

// The cart's place of the line drawn at `row`, or -1: the rows are redrawn a turn after the cart
// changes, and a tap in between names the line it was drawn on, not the one now at its place.
int RestaurantOrderPanel::cartIndexOfRow(int row) const
{
    const CartItem* drawn = _model->line(row);
    if (!_cart || !drawn)
        return -1;
    const QList<CartItem>& items = _cart->items();
    const QString id = drawn->lineId.value_or(QString()).trimmed();
    // Without an id the line is accepted only at the same place with the same product; if another
    // product now stands there, the tap is dropped.
    if (id.isEmpty())
        return row < items.size() && items.at(row).product.id == drawn->product.id ? row : -1;
    // Found by id wherever it is now: drawn at row 2 with the line at row 0 since removed, it
    // gives 1.
    for (int i = 0; i < items.size(); ++i) {
        if (items.at(i).lineId.value_or(QString()).trimmed() == id)
            return i;
    }
    return -1;
}

void RestaurantOrderPanel::wireLineActions()
{
    // The rows name the line they were drawn for; a tap before the redraw acts on that line.
    const auto on = [this](auto signal, auto handler) {
        connect(_lineActions, signal, this, [this, handler](int row) {
            const int index = cartIndexOfRow(row);
            if (index >= 0)
                (this->*handler)(index);
        });
    };
    on(&OrderPanelLineActions::decrementTapped, &RestaurantOrderPanel::_handleDecrementItem);
    on(&OrderPanelLineActions::incrementTapped, &RestaurantOrderPanel::_handleIncrementItem);
    on(&OrderPanelLineActions::optionsTapped, &RestaurantOrderPanel::_openItemOptions);
    on(&OrderPanelLineActions::deleteTapped, &RestaurantOrderPanel::_handleDeleteItem);
    on(&OrderPanelLineActions::discountTapped, &RestaurantOrderPanel::_showItemDiscountDialog);
    on(&OrderPanelLineActions::compTapped, &RestaurantOrderPanel::_handleCompItem);
    connect(_lineActions, &OrderPanelLineActions::holdTapped, this, [this](int row) {
        const int index = cartIndexOfRow(row);
        if (index < 0)
            return;
        playClick(this);
        _cart->toggleItemHeld(index);
    });
    // The menu stays open while the check may change under it: its choice is for the line it was
    // opened on, wherever that line is now, and for no other.
    connect(_lineActions, &OrderPanelLineActions::courseChosen, this, [this](int row, const QString& lineId, CourseType course) {
        // With an id the row is ignored: opened at row 3 with a line above since deleted, the
        // choice goes to index 2. Only the cart's side is trimmed before comparing, so the
        // signal's id has to arrive trimmed.
        int index = -1;
        if (lineId.isEmpty()) {
            index = cartIndexOfRow(row);
        } else {
            const QList<CartItem>& items = _cart->items();
            for (int i = 0; i < items.size() && index < 0; ++i)
                if (items.at(i).lineId.value_or(QString()).trimmed() == lineId)
                    index = i;
        }
        if (index < 0)
            return;
        playClick(this);
        _cart->setItemCourse(index, course);
    });
}

// Tells refresh() whether the extra height of the selected row changed: going from no selection to
// a line whose buttons take 40 gives true, moving between two lines with equal heights gives
// false. An index outside the tab hides the buttons and sets the extra height to 0.
bool RestaurantOrderPanel::refreshLineActions(const OrderTab& tab)
{
    const int selected = tab.selectedItemIndex;
    int extra = 0;
    if (selected >= 0 && selected < tab.items.size()) {
        const OrderPanelLineActions::Shown shown =
            OrderPanelLineActions::shownFor(tab.items.at(selected), _settings->isTableServiceMode(), _settings->singleItemDiscountAllowed(),
                                            _settings->enableCourseHoldAndFire());
        extra = OrderPanelLineActions::heightFor(shown);
        _lineActions->showLine(selected, tab.items.at(selected), shown);
    } else {
        _lineActions->hideLine();
    }
    const bool resized = _delegate->selectedExtraHeight() != extra;
    _delegate->setSelectedExtraHeight(extra);
    return resized;
}

void RestaurantOrderPanel::scheduleRefresh()
{
    _redraw.schedule();
}

void RestaurantOrderPanel::refresh()
{
    if (!_cart)
        return;
    // A copy, so the whole pass draws one state of the tab.
    const OrderTab tab = _cart->activeTab();
    CartPanelLinesModel::Flags flags;
    flags.currencySymbol = _settings->currencySymbol();
    const bool tableService = _settings->isTableServiceMode();
    const bool tagsChanged = _delegate->tableService() != tableService;
    _delegate->setTableService(tableService);
    const bool actionsResized = refreshLineActions(tab);
    // sync() stands first so that it runs on each pass; placed after a true flag, || would skip it
    // and leave the old lines in the model.
    if (_model->sync(tab.items, tab.selectedItemIndex, flags) || tagsChanged || actionsResized)
        _list->doItemsLayout();
    // Comes after the relayout, when the rows have their new positions.
    _lineActions->place();
    _linesStack->setCurrentWidget(tab.items.isEmpty() ? static_cast<QWidget*>(_emptyScroll) : _list);
    if (tab.selectedItemIndex >= 0 && tab.selectedItemIndex < tab.items.size())
        _list->scrollTo(_model->index(tab.selectedItemIndex));
    refreshHeader(tab);
    refreshEmptyState(tab);
    refreshSwitcher();
    refreshBilliardBanner();
    refreshBottom(tab);
    // Comes last, since the compact heights are computed from the rows and the stack page set
    // above.
    applyLayout();
}

void RestaurantOrderPanel::applyLayout()
{
    const bool compact = height() < kTallLayoutMinHeight;
    // The column is moved only when the mode changes or the scroll area does not yet fit the mode,
    // so that an ordinary refresh or resize leaves the widget tree alone.
    if (compact != _compact || (compact && _compactScroll->widget() != _column) || (!compact && _compactScroll->isVisible())) {
        _compact = compact;
        if (compact) {
            _outer->removeWidget(_column);
            _compactScroll->setWidget(_column);
            _compactScroll->show();
        } else {
            // takeWidget() hands the column back without deleting it but leaves it without a
            // parent. Setting the parent again keeps it hidden, hence the show() below.
            if (_compactScroll->widget() == _column)
                _compactScroll->takeWidget();
            _compactScroll->hide();
            _column->setParent(this);
            _outer->addWidget(_column, 1);
            _column->show();
        }
    }
    if (_compact) {
        // The whole column scrolls: the list and the placeholder take their natural height.
        int rows = 0;
        // Heights differ from row to row, so each is asked for: rows of 50, 50 and 90 make 190.
        // With no rows, a height of 1 is used below.
        for (int row = 0; row < _model->rowCount(); ++row)
            rows += _list->sizeHintForRow(row);
        _list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        _list->setFixedHeight(std::max(rows, 1));
        _emptyScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        const int placeholder = _empty->sizeHint().height();
        // The stack takes the height of the page shown, so the hidden page does not add blank
        // space.
        _linesStack->setFixedHeight(_linesStack->currentWidget() == _list ? std::max(rows, 1) : placeholder);
    } else {
        _list->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        // setFixedHeight() had set both bounds, so both are lifted; otherwise the list would keep
        // its compact height after the panel grows.
        _list->setMinimumHeight(0);
        _list->setMaximumHeight(QWIDGETSIZE_MAX);
        _emptyScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        _linesStack->setMinimumHeight(0);
        _linesStack->setMaximumHeight(QWIDGETSIZE_MAX);
    }
}
