/*
 * Builds the floor plan screen once and then redraws it from the restaurant, cart, settings,
 * operator, kitchen and billiard holders. Their signals go through scheduleRebuild(), while a
 * typed search, a new filter or showing the view calls rebuild() directly. rebuild() takes the
 * tables the operator may see, hands a frame to the shared workspace, then feeds the floor lists,
 * the strip and the card model, in that order because the strip reads the frame back. The layout
 * functions depend on the real widget widths, so they also run from resize events.
 */
#include "views/restaurant/floor_plan_view.h"

#include <algorithm>

#include <QAction>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QStackedWidget>
#include <QStyle>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "config/root_holders.h"
#include "providers/auth_provider.h"
#include "providers/billiard_provider.h"
#include "providers/cart_provider.h"
#include "providers/kitchen_display_provider.h"
#include "providers/restaurant_provider.h"
#include "providers/settings_provider.h"
#include "views/restaurant/floor_architect_toolbar.h"
#include "views/restaurant/floor_blueprint_canvas.h"
#include "views/restaurant/floor_inspector_panel.h"
#include "views/restaurant/floor_plan_rail.h"
#include "views/restaurant/floor_plan_rail_floor_strip.h"
#include "views/restaurant/floor_plan_rail_mobile.h"
#include "views/restaurant/floor_plan_rail_new_floor_dialog.h"
#include "views/restaurant/floor_plan_status_filter_empty.h"
#include "views/restaurant/floor_plan_table_model.h"
#include "views/restaurant/floor_plan_workspace.h"
#include "views/restaurant/table_access_gate.h"
#include "views/sales_screen/glyph_icon.h"
#include "views/widgets/cart_panel_support.h"

using CartViews::colourText;

// The workspace is created before the body runs because the toolbar, the blueprint and the
// inspector are each built on a reference to it.
FloorPlanView::FloorPlanView(RestaurantProvider& restaurant, CartProvider& cart, const SettingsProvider& settings, Actions actions,
    QWidget* parent)
    : QWidget(parent)
    , _restaurant(restaurant)
    , _cart(cart)
    , _settings(settings)
    , _actions(std::move(actions))
    , _workspace(new FloorPlanWorkspace(restaurant, cart, settings, this))
{
    setObjectName(QStringLiteral("floorPlanView"));
    wireHooks();
    connect(_workspace, &FloorPlanWorkspace::changed, this, &FloorPlanView::scheduleRebuild);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 6, 12, 10);
    column->setSpacing(8);

    _strip = new FloorPlanFloorStrip(this);
    connect(_strip, &FloorPlanFloorStrip::filterChosen, this, &FloorPlanView::setStatusFilter);
    connect(_strip, &FloorPlanFloorStrip::backToCounterRequested, this, [this] {
        // The actions are optional callbacks, so each is tested before it is called.
        if (_actions.backToCounter)
            _actions.backToCounter();
    });
    connect(_strip, &FloorPlanFloorStrip::viewChosen, this, &FloorPlanView::chooseView);
    connect(_strip, &FloorPlanFloorStrip::inspectorToggled, this, [this] { _workspace->setInspectorOpen(!_workspace->inspectorOpen()); });
    connect(_strip, &FloorPlanFloorStrip::editToggled, this, &FloorPlanView::toggleEditMode);
    connect(_strip, &FloorPlanFloorStrip::sectionsRequested, this, [this] {
        // With no floor selected, the sections action receives an empty id.
        const std::optional<Floor> floor = _restaurant.selectedFloor();
        if (_actions.openSections)
            _actions.openSections(floor ? floor->id : QString());
    });
    column->addWidget(_strip);

    // Shared by the side rail and the mobile floor list, so both choose and create floors in the
    // same way.
    const auto chooseFloor = [this](const QString& id) { _restaurant.selectFloor(id); };
    const auto newFloor = [this] { _workspace->quickCreateFloor(); };
    _mobileFloors = new FloorPlanMobileFloors(this);
    connect(_mobileFloors, &FloorPlanMobileFloors::floorChosen, this, chooseFloor);
    connect(_mobileFloors, &FloorPlanMobileFloors::newFloorRequested, this, newFloor);
    column->addWidget(_mobileFloors);
    _toolbar = new FloorArchitectToolbar(*_workspace, this);
    // Stays hidden until rebuild() finds an administrator in edit mode.
    _toolbar->hide();
    column->addWidget(_toolbar);

    auto* work = new QHBoxLayout;
    work->setSpacing(12);
    _rail = new FloorPlanRail(this);
    connect(_rail, &FloorPlanRail::floorChosen, this, chooseFloor);
    connect(_rail, &FloorPlanRail::newFloorRequested, this, newFloor);
    work->addWidget(_rail);

    _canvas = new QWidget(this);
    _canvas->setObjectName(QStringLiteral("floorPlanCanvas"));
    // From here on eventFilter() can be called while later members are still unset, which is why
    // it starts with a guard.
    _canvas->installEventFilter(this);
    auto* canvasStack = new QVBoxLayout(_canvas);
    canvasStack->setContentsMargins(0, 0, 0, 0);
    // Two stacks are nested: this one holds the blueprint and the grid page, and _pages inside the
    // grid page holds the cards and the empty state.
    _canvasPages = new QStackedWidget(_canvas);
    canvasStack->addWidget(_canvasPages);
    _blueprint = new FloorBlueprintCanvas(*_workspace, _canvasPages);
    _canvasPages->addWidget(_blueprint);
    _gridPage = new QWidget(_canvasPages);
    _gridPage->setObjectName(QStringLiteral("floorPlanGridPage"));
    _canvasPages->addWidget(_gridPage);
    auto* canvasColumn = new QVBoxLayout(_gridPage);
    canvasColumn->setContentsMargins(0, 0, 0, 0);
    canvasColumn->setSpacing(10);
    auto* header = new QHBoxLayout;
    header->setSpacing(10);
    _search = new QLineEdit(_gridPage);
    _search->setObjectName(QStringLiteral("floorPlanSearch"));
    _search->setClearButtonEnabled(true);
    // The clear button's action exists only once the button is enabled, and it is found by Qt's
    // internal object name. If that name is not found, the tooltip is simply left out.
    if (QAction* clear = _search->findChild<QAction*>(QStringLiteral("_q_qlineeditclearaction")))
        clear->setToolTip(QStringLiteral("Effacer"));
    _search->addAction(glyphIcon(QStringLiteral("search"), AppTheme::textMutedOf(this), 18), QLineEdit::LeadingPosition);
    _search->setMinimumHeight(44);
    _search->installEventFilter(this);
    // Connected straight to rebuild(), so the cards follow each change of the text.
    connect(_search, &QLineEdit::textChanged, this, &FloorPlanView::rebuild);
    header->addWidget(_search, 1);
    _countBox = new QLabel(_gridPage);
    _countBox->setObjectName(QStringLiteral("floorPlanCountBox"));
    _countBox->setAlignment(Qt::AlignCenter);
    _countBox->setMinimumHeight(44);
    _countBox->setStyleSheet(QStringLiteral("QLabel { background: %1; border: 1px solid %2; border-radius: 10px; padding: 0 10px; font-weight: bold; }")
                                 .arg(colourText(AppTheme::cardOf(this)), colourText(AppTheme::borderOf(this))));
    header->addWidget(_countBox);
    _count = new QLabel(_gridPage);
    _count->setObjectName(QStringLiteral("floorPlanCount"));
    _count->setStyleSheet(QStringLiteral("color: %1;").arg(colourText(AppTheme::textMutedOf(this))));
    header->addWidget(_count, 1);
    canvasColumn->addLayout(header);

    _pages = new QStackedWidget(_gridPage);
    _model = new FloorPlanTableModel(this);
    _grid = new QListView(_pages);
    _grid->setObjectName(QStringLiteral("floorPlanGrid"));
    // A view does not take ownership of its model, so the model is parented to this widget; the
    // delegate below is parented to the grid for the same reason.
    _grid->setModel(_model);
    _grid->setItemDelegate(new FloorPlanCardDelegate(_grid));
    _grid->setViewMode(QListView::IconMode);
    _grid->setResizeMode(QListView::Adjust);
    // In icon mode the cards could otherwise be dragged out of place.
    _grid->setMovement(QListView::Static);
    // Lets the list measure one card for all of them, so the delegate has to give every card the
    // same size.
    _grid->setUniformItemSizes(true);
    // The selected look comes from the card's own flag, which follows the restaurant's selected
    // table. The list still keeps a current index for the keyboard.
    _grid->setSelectionMode(QAbstractItemView::NoSelection);
    _grid->setFrameShape(QFrame::NoFrame);
    // A long press or a right click inspects the table.
    _grid->setContextMenuPolicy(Qt::CustomContextMenu);
    _grid->setStyleSheet(QStringLiteral("QListView { background: transparent; }"));
    // Catches Return and Enter, which open the current card.
    _grid->installEventFilter(this);
    // The columns follow the width the cards actually get.
    _grid->viewport()->installEventFilter(this);
    connect(_grid, &QListView::clicked, this, [this](const QModelIndex& index) { openRow(index.row()); });
    connect(_grid, &QListView::customContextMenuRequested, this, [this](const QPoint& position) {
        // The position is in viewport coordinates, as indexAt() expects. A press between the cards
        // gives an invalid index and is ignored.
        const QModelIndex index = _grid->indexAt(position);
        if (index.isValid())
            _workspace->longPressTable(tableAt(index.row()));
    });
    _pages->addWidget(_grid);
    _emptyState = new FloorPlanEmptyState(_pages);
    connect(_emptyState, &FloorPlanEmptyState::resetRequested, this, [this] {
        // The filter is set before the search is cleared, because clearing a non-empty text
        // already triggers rebuild(). The explicit rebuild() covers a search that was empty, where
        // no text change is signalled.
        _statusFilter = FloorStatusFilter::all;
        _search->clear();
        rebuild();
    });
    connect(_emptyState, &FloorPlanEmptyState::editorRequested, _workspace, &FloorPlanWorkspace::openFullEditor);
    // The first table is drawn where it stands: on the blueprint, in edit mode.
    connect(_emptyState, &FloorPlanEmptyState::quickAddRequested, this, [this] {
        _workspace->setEditMode(true);
        _workspace->chooseBlueprintView(true);
        _workspace->quickAddTable();
    });
    _pages->addWidget(_emptyState);
    canvasColumn->addWidget(_pages, 1);

    // Over the tables, placed by hand as the canvas resizes: the dimming layer and the inspector.
    _dimmer = new QWidget(_canvas);
    // Being in no layout, this layer covers the canvas only where placeOverlays() puts it.
    _dimmer->setObjectName(QStringLiteral("floorPlanDimmer"));
    _dimmer->setAttribute(Qt::WA_StyledBackground);
    // An alpha of 71 out of 255 darkens the tables by about 28 percent and leaves them readable.
    _dimmer->setStyleSheet(QStringLiteral("#floorPlanDimmer { background: rgba(0, 0, 0, 71); }"));
    _dimmer->installEventFilter(this);
    _dimmer->hide();
    // Created after the dimming layer under the same parent, so it stacks above it and stays
    // clickable.
    _inspector = new FloorInspectorPanel(*_workspace, _canvas);
    _inspector->hide();
    work->addWidget(_canvas, 1);
    column->addLayout(work, 1);

    connect(&_restaurant, &RestaurantProvider::changed, this, &FloorPlanView::scheduleRebuild);
    connect(&_cart, &CartProvider::changed, this, &FloorPlanView::scheduleRebuild);
    // The table-access mode and its switches decide what the cards show.
    connect(&_settings, &SettingsProvider::changed, this, &FloorPlanView::scheduleRebuild);
    _refresh.setInterval(kRefreshMs);
    connect(&_refresh, &QTimer::timeout, this, [this] { _restaurant.loadRestaurantData(true, true); });
    _refresh.start();
    installWindowKeys();
    // This first drawing may run before the view has a window, so rebuild() must cope with absent
    // holders; showEvent() draws again once they can be found.
    rebuild();
}

// The route for signals and width changes, which hand the redraw to _redraw instead of calling
// rebuild() on the spot.
void FloorPlanView::scheduleRebuild()
{
    _redraw.schedule();
}

// Called at each show. The flags keep every connection single, since a second one would schedule a
// second redraw for the same signal, and a holder not found yet is tried again at the next show.
void FloorPlanView::listenToHolders()
{
    // The operator and the holders are known once the view sits in the window: another waiter
    // logging in sees other tables locked.
    if (!_listensToOperator) {
        if (AuthProvider* auth = AuthProvider::of(this)) {
            connect(auth, &AuthProvider::changed, this, &FloorPlanView::scheduleRebuild);
            _listensToOperator = true;
        }
    }
    RootHolders* holders = RootHolders::of(this);
    // The flags below stay false here, so a later show can still connect.
    if (!holders)
        return;
    if (!_listensToBilliard) {
        connect(&holders->billiard(), &BilliardProvider::changed, this, &FloorPlanView::scheduleRebuild);
        _listensToBilliard = true;
    }
    // The kitchen display is followed when this station runs one; the plan does not start it.
    if (!_listensToKds && holders->hasKds()) {
        connect(&holders->kds(), &KdsProvider::changed, this, &FloorPlanView::scheduleRebuild);
        _listensToKds = true;
    }
}

// Connects before it loads and draws, so a change signalled by the load is not missed.
void FloorPlanView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    listenToHolders();
    if (!_firstLoadChecked) {
        // Set whether or not a load is started: this check is made at the first show only.
        _firstLoadChecked = true;
        // Skips the load when floors are already there or a load is under way.
        if (_restaurant.floors().isEmpty() && !_restaurant.isLoading())
            _restaurant.loadRestaurantData(true, true);
    }
    rebuild();
}

// Without an auth provider the answer is no, so a view not yet in its window offers no editing.
bool FloorPlanView::mayAdminister() const
{
    const AuthProvider* auth = AuthProvider::of(this);
    return auth && auth->canAccessAdminTools();
}

// Asks the access gate about each table and keeps the incoming order. A table that is visible but
// restricted stays in the list and is drawn locked.
QList<RestaurantTable> FloorPlanView::visibleTables(const QList<RestaurantTable>& tables) const
{
    QList<RestaurantTable> shown;
    for (const RestaurantTable& table : tables)
        if (TableAccessGate::evaluate(this, _settings, _cart, table).visible)
            shown << table;
    return shown;
}

// One column per 196 pixels, held between 2 and 7: a width of 300 gives 2, 1000 gives 5 and 2000
// gives 7.
int FloorPlanView::columnsFor(int width)
{
    return std::clamp(width / 196, 2, 7);
}

// The row must exist in the model, so callers check the index first. The table is returned as a
// copy and outlives a later setCards().
RestaurantTable FloorPlanView::tableAt(int row) const
{
    return _model->card(row).table;
}

void FloorPlanView::setStatusFilter(FloorStatusFilter filter)
{
    // Choosing the current filter again costs no redraw.
    if (_statusFilter == filter)
        return;
    _statusFilter = filter;
    rebuild();
}

// Sums up every floor, then feeds either the rail or the mobile list. canCreateFloor receives
// rebuild()'s edit flag, so a new floor is offered in edit mode only.
void FloorPlanView::rebuildFloors(bool narrow, bool canCreateFloor)
{
    RootHolders* holders = RootHolders::of(this);
    // hasKds() is asked first because the plan must not start a kitchen display by reading it.
    const KdsProvider* kds = holders && holders->hasKds() ? &holders->kds() : nullptr;
    // With the leisure add-on off every table is a dining table: no session is shown.
    const BilliardProvider* billiard = holders && _settings.billiardAddonEnabled() ? &holders->billiard() : nullptr;
    const FloorPlanReadySets ready = FloorPlanReadySets::from(kds);
    const std::optional<Floor> selected = _restaurant.selectedFloor();
    // One instant serves all floors, so their summaries agree with each other.
    const QDateTime now = QDateTime::currentDateTime();
    QList<FloorRailSummary> summaries;
    for (const Floor& floor : _restaurant.floors())
        // The counts leave out the tables this operator is not shown.
        summaries << FloorRailSummary::of(floor, visibleTables(_restaurant.tablesForFloor(floor.id)), selected ? selected->id : QString(), ready,
            billiard, now);
    _rail->setVisible(!narrow);
    _mobileFloors->setVisible(narrow);
    if (narrow) {
        // Only the visible list is fed. The hidden one keeps its old floors until a rebuild at
        // another width swaps them.
        _mobileFloors->setFloors(summaries, canCreateFloor);
    } else {
        _rail->setFixedWidth(railWidthFor(width()));
        _rail->setFloors(summaries, canCreateFloor);
    }
}

// Must run after rebuild() has set the workspace frame, since the number of open checks is read
// from it.
void FloorPlanView::rebuildStrip(bool narrow, bool mayAdminister)
{
    FloorPlanFloorStrip::State state;
    state.narrow = narrow;
    // The two limits overlap: at 1000 pixels the labels are compact and the pills still fit, while
    // at 900 the pills go too.
    state.compactLabels = width() < 1150;
    state.roomForPills = width() >= 960;
    state.filter = _statusFilter;
    for (const FloorStatusFilter member : FloorPlanStatusFilter::members())
        state.metas << FloorPlanStatusFilter::metaFor(member, _restaurant);
    // Counted once per redraw, with the frame the strip is drawn from.
    state.openChecks = _workspace->frame().openChecks;
    const AuthProvider* auth = AuthProvider::of(this);
    // Needs the callback as well as the right: an administrator or a manager sees the button only
    // if there is something to open.
    state.showSections = _actions.openSections && (mayAdminister || (auth && auth->isManager()));
    state.showEditor = mayAdminister;
    // Masked by the right, so an operator without it never sees the strip in edit mode, even while
    // the workspace is still leaving it.
    state.editMode = mayAdminister && _workspace->editMode();
    state.blueprint = _workspace->showsBlueprint(narrow);
    state.inspectorOpen = _workspace->inspectorOpen();
    const std::optional<Floor> floor = _restaurant.selectedFloor();
    state.floorName = floor ? floor->name : QString();
    _strip->setState(state);
}

// Recomputes the whole screen from the holders, so it can be called at any time and in any state.
// The workspace frame comes first, then the floor lists and strip, then the cards, and the layout
// last because it needs the new counts and pages.
void FloorPlanView::rebuild()
{
    const bool narrow = isNarrow(width());
    const bool admin = mayAdminister();
    if (!admin && _workspace->editMode())
        forceEditModeOffLater();
    // Only an administrator draws the floor: until edit mode is left, the others see service.
    const bool edit = admin && _workspace->editMode();
    const std::optional<Floor> floor = _restaurant.selectedFloor();
    const QList<RestaurantTable> floorTables = _restaurant.tablesForSelectedFloor();
    // Edit mode shows every table of the floor, including those the access rules would hide from
    // service, so that all of them can be arranged.
    const QList<RestaurantTable> shown = edit ? floorTables : visibleTables(floorTables);
    const std::optional<RestaurantTable> selectedTable = _restaurant.selectedTable();
    RootHolders* holders = RootHolders::of(this);
    const FloorPlanReadySets ready = FloorPlanReadySets::from(holders && holders->hasKds() ? &holders->kds() : nullptr);
    FloorPlanFrame frame;
    frame.floor = floor;
    frame.shown = shown;
    frame.ready = ready;
    frame.selected = selectedTable;
    frame.mayAdminister = admin;
    frame.narrow = narrow;
    frame.openChecks = openChecksCount();
    frame.filter = _statusFilter;
    // Both calls come before the strip and the toolbar, which draw from the workspace.
    _workspace->syncSelectedTable(selectedTable);
    _workspace->setFrame(frame);

    rebuildFloors(narrow, edit);
    rebuildStrip(narrow, admin);
    _toolbar->setVisible(edit);
    if (edit)
        _toolbar->refresh();

    // The text is passed on as typed; matches() weighs it together with the status filter.
    const QString query = _search->text();
    // The leisure tables show their running game (its ticker redraws the plan every second).
    const FloorPlanLeisure leisure{_settings.billiardAddonEnabled(), holders ? &holders->billiard() : nullptr, QDateTime::currentDateTime()};
    QList<FloorPlanCard> cards;
    for (const RestaurantTable& table : shown) {
        // An empty id is never looked up, so a table without one counts as having no ticket, as in
        // FloorPlanCard::of().
        const std::optional<OrderTab> tab = table.id.isEmpty() ? std::nullopt : _cart.findTabForTable(table.id);
        if (FloorPlanStatusFilter::matches(table, tab, _statusFilter, query))
            cards << FloorPlanCard::of(table, _cart, selectedTable && selectedTable->id == table.id,
                TableAccessGate::evaluate(this, _settings, _cart, table), ready.isTableReady(table), leisure);
    }
    // The current card follows its table (Enter opens it), not its place: a table hidden,
    // added or removed by another station moves the others.
    const int currentRow = _grid->currentIndex().row();
    // The id is taken while the model still holds the old cards, because after setCards() the same
    // row may be another table. With no current card the row is -1 and the id stays empty.
    const QString current = currentRow >= 0 && currentRow < _model->rowCount() ? tableAt(currentRow).id : QString();
    // The model gets its own copy, so the list is still valid for the search and the counts below.
    _model->setCards(cards);
    // An empty id skips the search. If the table is no longer among the cards, no index is set
    // here.
    for (int row = 0; !current.isEmpty() && row < cards.size(); ++row) {
        if (cards.at(row).table.id == current) {
            _grid->setCurrentIndex(_model->index(row));
            break;
        }
    }
    // The first count is taken before the filter and search, the second after: 12 tables of which
    // 3 match read "3 / 12". relayoutHeader() prints both, so they are set before it runs.
    _shownCount = int(shown.size());
    _filteredCount = int(cards.size());
    relayoutHeader();
    // Tested before the no-match case, because an empty floor leaves the cards empty too and would
    // otherwise be reported as a search without result.
    if (!floor || shown.isEmpty()) {
        _emptyState->showEmptyFloor(floor, admin, bool(_actions.openEditor));
        _pages->setCurrentWidget(_emptyState);
    } else if (cards.isEmpty()) {
        _emptyState->showNoMatch();
        _pages->setCurrentWidget(_emptyState);
    } else {
        _pages->setCurrentWidget(_grid);
    }
    refreshCanvasArea(narrow, floor && !shown.isEmpty());
    // Repeated here because switching pages or changing the rail can alter the room for the cards.
    relayoutGrid();
}

// Runs after each rebuild and each canvas resize. It reads the stored counts, so a resize needs no
// new filtering.
void FloorPlanView::relayoutHeader()
{
    // A short header keeps the search whole and the counts in a small box.
    const bool shortHeader = _canvas->width() < 560;
    _search->setPlaceholderText(shortHeader ? QStringLiteral("Rechercher une table...") : QStringLiteral("Rechercher une table (ex: T4)..."));
    // QWIDGETSIZE_MAX lifts the cap, letting the search take all the spare width in a short
    // header.
    _search->setMaximumWidth(shortHeader ? QWIDGETSIZE_MAX : 280);
    _search->setMinimumWidth(shortHeader ? 120 : 240);
    _countBox->setVisible(shortHeader);
    _count->setVisible(!shortHeader);
    // Both labels are filled although one is hidden, so whichever appears after a resize is
    // already right.
    _countBox->setText(QString::number(_filteredCount) + QStringLiteral("/") + QString::number(_shownCount));
    _count->setText(QString::number(_filteredCount) + QStringLiteral(" / ") + QString::number(_shownCount)
        + QStringLiteral(" tables  •  Appui long : actions table"));
}

void FloorPlanView::relayoutGrid()
{
    // The floor of 200 pixels covers a viewport not laid out yet, keeping the cell width well
    // above zero.
    const int width = std::max(_grid->viewport()->width(), 200);
    // The list lays its cells out in its widest viewport less its scroll bar, shown or not, and a
    // row filled to the last pixel wraps its last card: without both a column is lost.
    const int scrollBar = _grid->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, _grid);
    const int room = std::max(_grid->maximumViewportSize().width() - scrollBar - 1, 200);
    // With a viewport of 1000 and a scroll bar of 16 there are 5 columns, 983 pixels of room and
    // cells 196 wide. The five cells take 980 pixels and fit.
    const QSize cell(room / columnsFor(width), 152);
    // Setting a grid size lays the list out again, which can resize the viewport and lead back
    // here. Skipping an unchanged size ends that loop and spares work on each redraw.
    if (_grid->gridSize() != cell)
        _grid->setGridSize(cell);
}

void FloorPlanView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The cells are fitted at once, while the full redraw is only scheduled and only for a new
    // width.
    relayoutGrid();
    // The rail, the pills and the labels follow the width.
    if (event->oldSize().width() != width())
        scheduleRebuild();
}

// Handles events of the canvas, the dimming layer, the grid, its viewport and the search. Resizes
// are passed on so the widgets still react to them; handled clicks and keys return true and stop
// here.
bool FloorPlanView::eventFilter(QObject* watched, QEvent* event)
{
    // Events come in while the constructor is still building the parts.
    if (!_grid || !_emptyState)
        return QWidget::eventFilter(watched, event);
    if (watched == _canvas && event->type() == QEvent::Resize) {
        relayoutHeader();
        placeOverlays();
    }
    if (watched == _dimmer && event->type() == QEvent::MouseButtonPress) {
        // A press beside the inspector closes it, and the press itself goes no further.
        _workspace->setInspectorOpen(false);
        return true;
    }
    if (watched == _grid->viewport() && event->type() == QEvent::Resize)
        relayoutGrid();
    if (watched == _grid && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Return and the keypad's Enter are separate keys in Qt. Without a current card the key
        // goes on to the list, as openRow() needs a real row.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && _grid->currentIndex().isValid()) {
            openRow(_grid->currentIndex().row());
            return true;
        }
    }
    // Down from the search goes to the cards.
    if (watched == _search && event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Down && _model->rowCount() > 0) {
        _grid->setFocus();
        // A card that is already current is kept, so going back to the grid resumes where the
        // keyboard was.
        if (!_grid->currentIndex().isValid())
            _grid->setCurrentIndex(_model->index(0));
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
