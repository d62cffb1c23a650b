/*
 * Shows the tables of a floor as tiles and gives them to the waiter held in _brush, by tile or by
 * whole floor. openFor() checks the right to do so before the dialog is built. The constructor
 * then creates the widgets, picks a floor and connects the providers, whose changes schedule a
 * redraw. The first show event picks a brush and fits the grid. From then on the event filter
 * follows the size of the floor bar and of the grid, and turns keys into taps.
 */
#include "views/restaurant/waiter_section_assignment_dialog.h"

#include <algorithm>

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QShowEvent>
#include <QStackedWidget>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "providers/auth_provider.h"
#include "providers/restaurant_provider.h"
#include "views/auth/supervisor_auth_dialog.h"
#include "views/restaurant/waiter_section_brush_chip.h"
#include "views/restaurant/waiter_section_colors.h"
#include "views/restaurant/waiter_section_rules.h"
#include "views/restaurant/waiter_section_table_model.h"
#include "views/restaurant/widgets/order_panel_style.h"
#include "views/sales_screen/glyph_icon.h"
#include "views/widgets/cart_panel_support.h"

using namespace CartViews;

namespace {

constexpr int kMaxWidth = 920;
constexpr int kMaxHeight = 720;

// Keeps 48 of the window's height free: a height of 600 gives 552, and from 768 on the limit of
// 720 holds.
int maximumHeightFor(const QWidget* parent)
{
    return std::min(kMaxHeight, OrderPanelStyle::windowSizeOf(parent).height() - 48);
}

// A row of chips that scrolls sideways when it does not fit.
QScrollArea* chipScroller(const QString& name, QWidget*& host, QHBoxLayout*& row, QWidget* parent)
{
    // The host and its row are handed back through the reference parameters: chips are created on
    // the host and added to the row.
    auto* scroll = new QScrollArea(parent);
    scroll->setObjectName(name);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    scroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    host = new QWidget(scroll);
    host->setObjectName(name + QStringLiteral("Host"));
    // The id selector keeps the rule on the host. A bare rule would be passed on to the chips
    // inside it.
    host->setStyleSheet(QStringLiteral("#%1 { background: transparent; }").arg(host->objectName()));
    row = new QHBoxLayout(host);
    row->setContentsMargins(0, 2, 0, 2);
    row->setSpacing(8);
    scroll->setWidget(host);
    return scroll;
}

QLabel* wrappedLabel(const QString& text, const QString& style, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    label->setStyleSheet(style);
    return label;
}

} // namespace

QColor WaiterSectionAssignmentDialog::colorForWaiter(std::optional<qint64> waiterId, const std::optional<QString>& waiterName)
{
    return WaiterSectionColors::colorForWaiter(waiterId, waiterName);
}

void WaiterSectionAssignmentDialog::openFor(QWidget* parent, RestaurantProvider& restaurant, const std::optional<QString>& initialFloorId)
{
    // The raw pointer tells whether a parent was given and the guard whether it still lives. A
    // call without a parent goes on; one whose parent was destroyed in the meantime stops.
    QPointer<QWidget> guard(parent);
    const AuthProvider* auth = AuthProvider::of(parent);
    // Without an auth provider nobody counts as allowed, and the supervisor prompt decides.
    const bool allowed = auth && (auth->canAccessAdminTools() || auth->isManager());
    // Sections decide who may open which tables: a waiter cannot hand themselves the room.
    if (!allowed
        && !SupervisorAuthDialog::ensurePermission(parent, QStringLiteral("SECTIONS SERVEURS"),
                                                   QStringLiteral("L'attribution des sections serveurs est réservée aux responsables."),
                                                   QStringLiteral("transferTableOwner"))) {
        return;
    }
    // The PIN pad ran an event loop: the screen that asked may have gone meanwhile.
    if (parent && !guard)
        return;
    // The dialog keeps a reference to the provider, which therefore has to live until exec()
    // returns.
    WaiterSectionAssignmentDialog dialog(restaurant, initialFloorId, parent);
    dialog.exec();
}

WaiterSectionAssignmentDialog::WaiterSectionAssignmentDialog(RestaurantProvider& restaurant, const std::optional<QString>& initialFloorId,
                                                             QWidget* parent)
    : PosDialogShell({QStringLiteral("Attribution des Tables & Sections Serveurs"), QString(), QStringLiteral("switch_account"),
                      QColor::fromRgba(WaiterSectionColors::kPalette[0]), kMaxWidth, maximumHeightFor(parent), true},
                     parent)
    , _restaurant(restaurant)
    , _auth(AuthProvider::of(parent))
{
    setObjectName(QStringLiteral("waiterSectionAssignmentDialog"));
    setModal(true);
    // The close button belongs to the shell and is found by its object name. If it is not found,
    // the dialog merely goes without the click.
    if (auto* close = findChild<QToolButton*>(QStringLiteral("posDialogShellClose")))
        connect(close, &QToolButton::pressed, this, [this] { playClick(this); });
    buildBody();
    buildFooter();
    // Runs before the providers are connected, so a change signalled by a load in there reaches no
    // slot of this dialog yet. The refresh() at the end then runs with the floor already picked.
    pickInitialFloor(initialFloorId);
    connect(&_restaurant, &RestaurantProvider::changed, this, [this] { _redraw.schedule(); });
    if (_auth)
        connect(_auth, &AuthProvider::changed, this, [this] { _redraw.schedule(); });
    refresh();
}

WaiterSectionAssignmentDialog::~WaiterSectionAssignmentDialog() = default;

void WaiterSectionAssignmentDialog::pickInitialFloor(const std::optional<QString>& initialFloorId)
{
    // Takes the floor asked for, else the one selected in the provider, else the first of the
    // plan. An empty id counts as none in the first two cases, and without floors the result is
    // empty.
    const auto rule = [&]() -> std::optional<QString> {
        if (initialFloorId && !initialFloorId->isEmpty())
            return initialFloorId;
        if (const std::optional<Floor> selected = _restaurant.selectedFloor(); selected && !selected->id.isEmpty())
            return selected->id;
        const QList<Floor> floors = _restaurant.floors();
        return floors.isEmpty() ? std::nullopt : std::optional<QString>(floors.first().id);
    };
    if (!_restaurant.floors().isEmpty()) {
        _selectedFloorId = rule();
        return;
    }
    // Opened before the floor plan was ever read (from the settings window, at start-up).
    _restaurant.loadRestaurantData();
    // Picks a floor if the load has already brought some and none was chosen in the meantime.
    // Otherwise the selection stays empty.
    if (!_selectedFloorId && !_restaurant.floors().isEmpty())
        _selectedFloorId = rule();
}

void WaiterSectionAssignmentDialog::buildBody()
{
    auto* body = new QWidget(this);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(16, 12, 16, 8);
    column->setSpacing(10);

    const QString muted = colourText(AppTheme::textMutedOf(this));
    // On a phone-sized window the header's one-line title would be cut: it is written here,
    // on as many lines as it takes.
    if (isCompactHeader()) {
        if (auto* title = findChild<QLabel*>(QStringLiteral("posDialogShellTitle")))
            title->hide();
        auto* title = wrappedLabel(options().title, QStringLiteral("color: %1; font-size: 16px; font-weight: 700;").arg(colourText(AppTheme::textOf(this))), body);
        title->setObjectName(QStringLiteral("sectionWrappedTitle"));
        column->addWidget(title);
    }
    column->addWidget(wrappedLabel(QStringLiteral("Sélectionnez un serveur ci-dessous puis touchez les tables pour lui attribuer sa zone "
                                                  "(synchronisé en direct sur Kavri Waiter)."),
                                   QStringLiteral("color: %1; font-size: 13px;").arg(muted), body));
    column->addWidget(wrappedLabel(QStringLiteral("1. Choisissez le serveur à attribuer :"),
                                   QStringLiteral("color: %1; font-size: 14px; font-weight: 700;").arg(colourText(AppTheme::textOf(this))), body));

    // Sets _brushHost and _brushRow, which the chip below needs as its parent and its layout.
    _brushScroll = chipScroller(QStringLiteral("sectionBrushes"), _brushHost, _brushRow, body);
    _unassignedChip = new WaiterSectionBrushChip(QStringLiteral("section_brush_unassigned"), QStringLiteral("Non assigné / Partagé"), _brushHost);
    connect(_unassignedChip, &QPushButton::clicked, this, [this] {
        playClick(this);
        setBrush(std::nullopt);
    });
    _brushRow->addWidget(_unassignedChip);
    // Keeps the chips together at the leading edge when they do not fill the row.
    _brushRow->addStretch();
    column->addWidget(_brushScroll);
    // The row's width is known once its chips are laid out: the chosen one is brought in then.
    connect(_brushScroll->horizontalScrollBar(), &QScrollBar::rangeChanged, this, [this] { revealChosenBrush(); });

    _floorBar = new QWidget(body);
    _floorBar->setObjectName(QStringLiteral("sectionFloorBar"));
    auto* floorColumn = new QVBoxLayout(_floorBar);
    floorColumn->setContentsMargins(0, 0, 0, 0);
    floorColumn->setSpacing(8);
    _floorScroll = chipScroller(QStringLiteral("sectionFloors"), _floorHost, _floorRow, _floorBar);
    floorColumn->addWidget(_floorScroll);
    // A plain QBoxLayout, because relayoutActions() turns it from a row into a column when the two
    // buttons do not fit side by side.
    _actionsRow = new QBoxLayout(QBoxLayout::LeftToRight);
    QBoxLayout* actions = _actionsRow;
    actions->setSpacing(10);
    // Created without a text: relayoutActions() writes it, cut to the room there is.
    _wholeFloor = new QPushButton(_floorBar);
    _wholeFloor->setObjectName(QStringLiteral("section_assign_whole_floor_btn"));
    // Push buttons in a dialog are auto-default, and one in focus would take Enter for itself.
    // With this off, Enter goes to the dialog's default button.
    _wholeFloor->setAutoDefault(false);
    _wholeFloor->setCursor(Qt::PointingHandCursor);
    _wholeFloor->setIconSize(QSize(20, 20));
    _wholeFloor->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    _wholeFloor->setMinimumWidth(0);
    connect(_wholeFloor, &QPushButton::clicked, this, [this] {
        // The floor is asked for at each click and not captured, since another may have been
        // chosen after the button was built. Without a floor the click does nothing.
        if (const std::optional<QString> floorId = effectiveFloorId())
            _assignWholeFloor(*floorId, false);
    });
    actions->addWidget(_wholeFloor, 0, Qt::AlignLeft);
    _resetFloor = new QPushButton(QStringLiteral("Réinitialiser salle"), _floorBar);
    _resetFloor->setObjectName(QStringLiteral("section_reset_floor_btn"));
    _resetFloor->setAutoDefault(false);
    _resetFloor->setCursor(Qt::PointingHandCursor);
    _resetFloor->setMinimumHeight(44);
    _resetFloor->setStyleSheet(QStringLiteral("QPushButton { background: transparent; color: %1; border: none; font-weight: 700; padding: 0 12px; }"
                                              "QPushButton:disabled { color: %2; }"
                                              "QPushButton:focus { border: 2px solid %3; border-radius: 10px; }")
                                   .arg(colourText(AppTheme::accentRedOf(this)), colourText(AppTheme::textSubtleOf(this)),
                                        colourText(AppTheme::accentBlueOf(this))));
    connect(_resetFloor, &QPushButton::clicked, this, [this] {
        if (const std::optional<QString> floorId = effectiveFloorId())
            _assignWholeFloor(*floorId, true);
    });
    actions->addWidget(_resetFloor, 0, Qt::AlignLeft);
    actions->addStretch();
    _floorBar->installEventFilter(this);
    floorColumn->addLayout(actions);
    column->addWidget(_floorBar);

    // The grid is added first and is page 0; the text for a room without tables is page 1.
    _pages = new QStackedWidget(body);
    _pages->setObjectName(QStringLiteral("sectionTablePages"));
    _model = new WaiterSectionTableModel(this);
    _grid = new QListView(_pages);
    _grid->setObjectName(QStringLiteral("sectionTableGrid"));
    _grid->setModel(_model);
    // A view does not own its delegate, so the grid is made its parent to have it freed.
    _grid->setItemDelegate(new WaiterSectionTileDelegate(_grid));
    _grid->setViewMode(QListView::IconMode);
    _grid->setFlow(QListView::LeftToRight);
    _grid->setWrapping(true);
    _grid->setResizeMode(QListView::Adjust);
    // In icon mode items can be dragged about by default; this pins the tiles to their cells.
    _grid->setMovement(QListView::Static);
    _grid->setUniformItemSizes(true);
    _grid->setSpacing(0);
    // A tap paints and does not select. The current index still moves with the arrow keys, and the
    // key handling in eventFilter() relies on it.
    _grid->setSelectionMode(QAbstractItemView::NoSelection);
    _grid->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    _grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _grid->setFrameShape(QFrame::NoFrame);
    _grid->setStyleSheet(QStringLiteral("QListView { background: transparent; }"));
    _grid->verticalScrollBar()->setSingleStep(24);
    // Both are watched: the list receives the keys, and its viewport the resize that changes the
    // cells.
    _grid->installEventFilter(this);
    _grid->viewport()->installEventFilter(this);
    connect(_grid, &QListView::clicked, this, [this](const QModelIndex& index) { tapTile(index.row()); });
    _pages->addWidget(_grid);
    auto* empty = new QLabel(QStringLiteral("Aucune table configurée dans cette salle."), _pages);
    empty->setObjectName(QStringLiteral("sectionEmptyText"));
    empty->setAlignment(Qt::AlignCenter);
    empty->setWordWrap(true);
    empty->setStyleSheet(QStringLiteral("color: %1; font-size: 14px; font-weight: 600;").arg(muted));
    _pages->addWidget(empty);
    column->addWidget(_pages, 1);
    setBody(body);
}

void WaiterSectionAssignmentDialog::buildFooter()
{
    auto* footer = new QWidget(this);
    auto* row = new QHBoxLayout(footer);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    auto* note = wrappedLabel(QStringLiteral("Les attributions de section restent enregistrées même après le paiement et la libération d'une table."),
                              QStringLiteral("color: %1; font-size: 12px;").arg(colourText(AppTheme::textMutedOf(this))), footer);
    note->setObjectName(QStringLiteral("sectionFooterNote"));
    row->addWidget(note, 1);
    _done = new QPushButton(QStringLiteral("Terminer"), footer);
    _done->setObjectName(QStringLiteral("section_done_btn"));
    // Makes Enter close the dialog when nothing in focus takes the key first.
    _done->setDefault(true);
    _done->setCursor(Qt::PointingHandCursor);
    _done->setIcon(glyphIcon(QStringLiteral("check"), Qt::white, 20));
    _done->setIconSize(QSize(20, 20));
    const QColor green = QColor::fromRgba(WaiterSectionColors::kDone);
    _done->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border: none; border-radius: 12px; font-weight: 700;"
                                        " font-size: 15px; padding: 0 20px; min-height: 48px; }"
                                        "QPushButton:focus { border: 2px solid %2; }")
                             .arg(colourText(green), colourText(green.darker(160))));
    connect(_done, &QPushButton::clicked, this, [this] {
        playClick(this);
        accept();
    });
    row->addWidget(_done, 0, Qt::AlignVCenter);
    setFooter(footer);
}

// Sets the two buttons side by side or one above the other and cuts the first one's text to fit.
// The padding is 32 + 20 + 12 = 64. With a text of 260 and 170 for the reset button, 494 is
// needed: a bar of 500 keeps them in a row, and one of 480 stacks them. Stacked in a bar of 300,
// the text has 236 and is elided.
void WaiterSectionAssignmentDialog::relayoutActions()
{
    const int room = _floorBar->width();
    const QFontMetrics metrics(_wholeFloor->font());
    // isVisibleTo() gives the right answer before the dialog itself is on screen. A hidden reset
    // button takes no room, and the layout then stays a row.
    const int resetWidth = _resetFloor->isVisibleTo(this) ? _resetFloor->sizeHint().width() + 10 : 0;
    const int padding = 16 * 2 + _wholeFloor->iconSize().width() + 12;
    const bool sideBySide = metrics.horizontalAdvance(_wholeFloorText) + padding + resetWidth <= room;
    _actionsRow->setDirection(sideBySide || !resetWidth ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    const int textRoom = std::max(40, room - padding - (sideBySide ? resetWidth : 0));
    const QString shown = metrics.elidedText(_wholeFloorText, Qt::ElideRight, textRoom);
    // Setting a text asks for a new layout, which can resize the bar and lead back here, so an
    // equal text is not set again.
    if (_wholeFloor->text() != shown)
        _wholeFloor->setText(shown);
    _wholeFloor->setToolTip(shown == _wholeFloorText ? QString() : _wholeFloorText);
    // Screen readers get the full text even when the button shows a cut one.
    _wholeFloor->setAccessibleName(_wholeFloorText);
}

void WaiterSectionAssignmentDialog::relayoutGrid()
{
    // The list lays its cells out in its widest viewport less its scroll bar, shown or not,
    // and wraps a cell that reaches the last pixel.
    const int scrollBar = _grid->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, _grid);
    // With a widest viewport of 800 and a scroll bar of 16, the cells are worked out for 783. A
    // scroll bar that comes or goes does not change this figure, so the layout cannot swing
    // between two sizes.
    const QSize cell = WaiterSectionTileDelegate::cellFor(_grid->maximumViewportSize().width() - scrollBar - 1);
    // The last cell size is kept as a property of the grid. It is unset at first and reads as an
    // invalid size, so the first real one gets through; after that an equal size saves laying out
    // the whole list again.
    if (_grid->property("sectionCell").toSize() == cell)
        return;
    _grid->setProperty("sectionCell", cell);
    _grid->setGridSize(cell);
    _grid->doItemsLayout();
}

void WaiterSectionAssignmentDialog::showEvent(QShowEvent* event)
{
    PosDialogShell::showEvent(event);
    // A dialog that is hidden and shown again gets this event again. The set-up runs once, so a
    // brush chosen since then is kept.
    if (_started)
        return;
    _started = true;
    OrderPanelStyle::fillHeightCentred(this);
    // The first waiter is the brush once the dialog is up, so that a tap paints at once.
    _operators = WaiterSectionRules::activeOperators(_auth.data());
    // An empty brush is also what the "Non assigné / Partagé" chip sets, which is why the first
    // waiter is filled in here and not at each refresh. With no active operators the brush stays
    // empty.
    if (!_operators.isEmpty() && !_brush)
        _brush = _operators.first();
    refresh();
    relayoutGrid();
}

bool WaiterSectionAssignmentDialog::eventFilter(QObject* watched, QEvent* event)
{
    // The resize cases react and let the event go on, since the watched widgets need it
    // themselves.
    if (watched == _grid->viewport() && event->type() == QEvent::Resize)
        relayoutGrid();
    if (watched == _floorBar && event->type() == QEvent::Resize)
        relayoutActions();
    // Space or Enter on the tile in focus paints it, as a tap does.
    if (watched == _grid && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Key_Return is the main key and Key_Enter the one on the number pad. Without a current
        // tile the key goes on as usual.
        if ((key->key() == Qt::Key_Space || key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && _grid->currentIndex().isValid()) {
            tapTile(_grid->currentIndex().row());
            // Swallows the key; Enter would otherwise travel on to the dialog and press its
            // default button, closing it.
            return true;
        }
    }
    return PosDialogShell::eventFilter(watched, event);
}
