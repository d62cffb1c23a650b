/*
 * Builds the editor's window once and then redraws it from the restaurant and cart state. The
 * constructor lays out the floor chips, the toolbar, the table cards and the footer, then draws
 * them for the first time. Later changes of either provider, and each edit of the filter, only
 * schedule a redraw, which ends in refresh(). That method reads floors and tables again, settles
 * the current floor, and hands one snapshot to the chips, the toolbar and the cards. Taps go the
 * other way, from a control to its flow method, and the layout mode follows the dialog's width.
 */
#include "views/restaurant/floor_plan_editor_dialog.h"

#include <algorithm>

#include <QAction>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QShowEvent>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "providers/cart_provider.h"
#include "providers/restaurant_provider.h"
#include "views/restaurant/floor_plan_editor_hint_label.h"
#include "views/restaurant/floor_plan_editor_table_list.h"
#include "views/restaurant/table_batch_shape_picker.h"
#include "views/widgets/form_look.h"
#include "views/restaurant/widgets/order_panel_style.h"
#include "views/sales_screen/glyph_icon.h"
#include "views/widgets/cart_panel_support.h"
#include "views/widgets/dialog_keyboard.h"

using namespace CartViews;

namespace {

// Inclusive: at 900 the toolbar is one row, at 899 the table buttons drop to a second row.
constexpr int kWideToolbarWidth = 900;
// Exclusive: at 600 the buttons still carry their text, at 599 they shrink to icons.
constexpr int kNarrowBarsWidth = 600;
constexpr int kFilterWidth = 210;
// Ceiling for the plus button of a card's stepper; the floor of 1 is kept beside it in the same
// handler.
constexpr qint64 kMaxSeats = 24;

// Makes a button whose label can be taken away and given back. The text is also stored in the
// "fullText" property, which applyNarrowBars() reads when it switches between icon and label, so a
// button added to that loop without the property would end up blank.
QPushButton* barButton(const QString& text, const QString& icon, const QColor& fill, const QColor& ink, const char* name, QWidget* parent,
                       const std::optional<QColor>& border = std::nullopt)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setProperty("fullText", text);
    button->setAccessibleName(text);
    // Push buttons in a dialog are auto-default unless told otherwise, and a focused one would
    // then take Enter in place of "Terminer".
    button->setAutoDefault(false);
    button->setIcon(glyphIcon(icon, ink, 20));
    button->setIconSize(QSize(20, 20));
    button->setCursor(Qt::PointingHandCursor);
    styleButton(button, fill, ink, 44, border, true);
    return button;
}

} // namespace

// A 1024x768 window gives 992x736, and a 1920x1080 one stops at 1040x760. The lower bounds win
// over the window: one 300 wide still gets a dialog 320 wide.
QSize FloorPlanEditorDialog::contentSizeFor(QSize window)
{
    return {std::clamp(window.width() - 32, 320, 1040), std::clamp(window.height() - 32, 400, 760)};
}

// Both sides are lowered before the search, and the match may fall anywhere in the name: " T1 "
// becomes "t1" and keeps "T1", "T10" and "VT1" but not "T2". The kept tables stay in their
// incoming order.
QList<RestaurantTable> FloorPlanEditorDialog::filterTables(const QList<RestaurantTable>& tables, const QString& filter)
{
    const QString needle = filter.trimmed().toLower();
    if (needle.isEmpty())
        return tables;
    QList<RestaurantTable> kept;
    for (const RestaurantTable& table : tables)
        if (table.name.toLower().contains(needle))
            kept << table;
    return kept;
}

// The order matters: buildBody() creates the filter field that the keyboard attaches to, and
// refresh() writes to widgets of the body, so it comes last. That first drawing is direct, not
// scheduled, so currentFloorId() and the table list already answer when the constructor returns.
FloorPlanEditorDialog::FloorPlanEditorDialog(RestaurantProvider& restaurant, QWidget* parent)
    : PosDialogShell({QStringLiteral("Architecte des Salles & Configuration des Tables"),
                      QStringLiteral("Gérez vos zones de restauration, dimensions, capacités et génération par lot"), QStringLiteral("dashboard"),
                      AppTheme::accentBlueOf(parent), contentSizeFor(OrderPanelStyle::windowSizeOf(parent)).width(),
                      contentSizeFor(OrderPanelStyle::windowSizeOf(parent)).height(), true},
                     parent)
    , _restaurant(restaurant)
    , _cart(CartViews::cart(parent))
{
    setObjectName(QStringLiteral("floorPlanEditorDialog"));
    setModal(true);
    // Opens on the floor selected in the restaurant state. Without a selection the id stays unset
    // and the first refresh() picks the first floor.
    if (const std::optional<Floor> selected = _restaurant.selectedFloor())
        _currentFloorId = selected->id;
    // The close button belongs to the base shell and is found by its object name; if none has that
    // name, only the click sound is lost.
    if (auto* close = findChild<QToolButton*>(QStringLiteral("posDialogShellClose")))
        connect(close, &QToolButton::pressed, this, [this] { playClick(this); });
    buildBody();
    buildFooter();
    const int width = contentSizeFor(OrderPanelStyle::windowSizeOf(parent)).width();
    _keyboard = FormLook::attachFieldKeyboard(this, _searchCtrl, QStringLiteral("Filtrer une table..."), {width, width, 600, 600}, {},
                                                   true);
    // Scheduled rather than drawn on the spot, because a redraw replaces the chips and may be
    // asked for while one of them is still handling its click.
    connect(&_restaurant, &RestaurantProvider::changed, this, [this] { _redraw.schedule(); });
    // A check that gains its first line turns its free table occupied on the cards.
    if (_cart)
        connect(_cart, &CartProvider::changed, this, [this] { _redraw.schedule(); });
    refresh();
}

FloorPlanEditorDialog::~FloorPlanEditorDialog() = default;

// Stacks the two bars above the pages. The pages get the only stretch, so spare height goes to the
// cards while the bars keep theirs.
void FloorPlanEditorDialog::buildBody()
{
    auto* body = new QWidget(this);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildFloorsBar(body));
    column->addWidget(buildToolbar(body));

    // The order of insertion is a contract with refreshBody(): page 0 is the table list, page 1
    // the empty state.
    _pages = new QStackedWidget(body);
    _tableList = new FloorPlanEditorTableList(_pages);
    // One handler serves every card. The table it receives is the card's copy, so the seat numbers
    // below are computed from what was drawn, not from a fresh read.
    connect(_tableList, &FloorPlanEditorTableList::partTriggered, this, [this](const RestaurantTable& table, FloorPlanEditorTableList::Part part) {
        playClick(this);
        switch (part) {
        case FloorPlanEditorTableList::Part::minus:
            // A table keeps at least one seat: 2 goes to 1, while at 1 the tap makes its click
            // sound and changes nothing.
            if (table.seats > 1)
                changeSeats(table, table.seats - 1);
            break;
        case FloorPlanEditorTableList::Part::plus:
            // 23 goes to 24, and 24 asks for 25 but is held at 24. The type is spelled out because
            // std::clamp needs its three arguments to share one, and the literal 1 is an int.
            changeSeats(table, std::clamp<qint64>(table.seats + 1, 1, kMaxSeats));
            break;
        case FloorPlanEditorTableList::Part::duplicate:
            handleDuplicateTable(table);
            break;
        case FloorPlanEditorTableList::Part::remove:
            handleDeleteTable(table);
            break;
        case FloorPlanEditorTableList::Part::edit:
        // A tap that falls on no particular part opens the same form as the edit part.
        case FloorPlanEditorTableList::Part::none:
            showTableEditDialog(table);
            break;
        }
    });
    _pages->addWidget(_tableList);

    auto* empty = new QWidget(_pages);
    empty->setObjectName(QStringLiteral("editorEmptyState"));
    auto* emptyColumn = new QVBoxLayout(empty);
    emptyColumn->setContentsMargins(24, 24, 24, 24);
    emptyColumn->setSpacing(10);
    emptyColumn->addStretch();
    emptyColumn->addWidget(iconLabel(QStringLiteral("table_restaurant"), 48, AppTheme::textSubtleOf(this), empty));
    // Left without text here; refreshBody() writes the floor's name into it each time the empty
    // page is to be shown.
    _emptyTitle = new QLabel(empty);
    _emptyTitle->setObjectName(QStringLiteral("editorEmptyTitle"));
    _emptyTitle->setAlignment(Qt::AlignCenter);
    _emptyTitle->setWordWrap(true);
    _emptyTitle->setStyleSheet(QStringLiteral("color: %1; font-size: 16px; font-weight: 700;").arg(colourText(AppTheme::textOf(this))));
    emptyColumn->addWidget(_emptyTitle);
    _emptyHint = new QLabel(QStringLiteral("Utilisez \"Ajouter Table\" ou \"Génération Lot\" pour implanter votre salle."), empty);
    _emptyHint->setObjectName(QStringLiteral("editorEmptyHint"));
    _emptyHint->setAlignment(Qt::AlignCenter);
    _emptyHint->setWordWrap(true);
    _emptyHint->setStyleSheet(QStringLiteral("color: %1; font-size: 13px;").arg(colourText(AppTheme::textMutedOf(this))));
    emptyColumn->addWidget(_emptyHint);
    emptyColumn->addStretch();
    _pages->addWidget(empty);
    column->addWidget(_pages, 1);
    setBody(body);
}

// Creates the fixed part of the bar only. The scroll area starts without content, and
// refreshFloorChips() gives it a new row of chips at each drawing.
QWidget* FloorPlanEditorDialog::buildFloorsBar(QWidget* parent)
{
    auto* bar = new QFrame(parent);
    bar->setObjectName(QStringLiteral("editorFloorsBar"));
    // The rule is tied to the object name so that the background and bottom border stay on the bar
    // and do not cascade to the labels and buttons inside it.
    bar->setStyleSheet(QStringLiteral("#editorFloorsBar { background: %1; border-bottom: 1px solid %2; }")
                           .arg(colourText(AppTheme::surfaceOf(this)), colourText(AppTheme::borderOf(this))));
    auto* column = new QVBoxLayout(bar);
    column->setContentsMargins(16, 10, 16, 10);
    column->setSpacing(8);
    auto* row = new QHBoxLayout();
    row->setSpacing(8);
    auto* heading = new QLabel(QStringLiteral("ZONES & SALLES DE SERVICE"), bar);
    heading->setObjectName(QStringLiteral("editorFloorsHeading"));
    // On the narrowest editor it takes two lines rather than push the buttons out.
    heading->setWordWrap(true);
    heading->setStyleSheet(QStringLiteral("color: %1; font-size: 12px; font-weight: 800; letter-spacing: 1px;")
                               .arg(colourText(AppTheme::textMutedOf(this))));
    row->addWidget(heading, 1);
    const QColor card = AppTheme::cardOf(this);
    _renameFloor = barButton(QStringLiteral("Renommer"), QStringLiteral("edit"), card, AppTheme::textOf(this), "editorRenameFloor", bar,
                             AppTheme::borderStrongOf(this));
    _deleteFloor = barButton(QStringLiteral("Supprimer Salle"), QStringLiteral("delete"), card, AppTheme::accentRedOf(this), "editorDeleteFloor",
                             bar, withAlpha(AppTheme::accentRedOf(this), 0.5));
    _newFloor = barButton(QStringLiteral("Nouvelle Salle"), QStringLiteral("add"), QColor::fromRgba(OrderPanelStyle::blue), Qt::white,
                          "editorNewFloor", bar);
    row->addWidget(_renameFloor);
    row->addWidget(_deleteFloor);
    row->addWidget(_newFloor);
    column->addLayout(row);
    connect(_renameFloor, &QPushButton::clicked, this, [this] {
        playClick(this);
        showRenameFloorDialog();
    });
    connect(_deleteFloor, &QPushButton::clicked, this, [this] {
        playClick(this);
        confirmDeleteFloor();
    });
    connect(_newFloor, &QPushButton::clicked, this, [this] {
        playClick(this);
        showAddFloorDialog();
    });

    _chipsScroll = new QScrollArea(bar);
    _chipsScroll->setObjectName(QStringLiteral("editorFloorChips"));
    _chipsScroll->setFrameShape(QFrame::NoFrame);
    _chipsScroll->setWidgetResizable(true);
    _chipsScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _chipsScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // A chip is at least 46 high and its row adds 2 above and 2 below, 50 in all, so the fixed 56
    // holds it. Raising the chip height means raising this too, since the vertical scroll bar is
    // off.
    _chipsScroll->setFixedHeight(56);
    _chipsScroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    column->addWidget(_chipsScroll);
    return bar;
}

// Creates the summary, the filter and the button group first, and leaves their cells in the grid
// to placeToolbar(), which needs all three to exist.
QWidget* FloorPlanEditorDialog::buildToolbar(QWidget* parent)
{
    auto* bar = new QFrame(parent);
    bar->setObjectName(QStringLiteral("editorToolbar"));
    bar->setStyleSheet(QStringLiteral("#editorToolbar { background: %1; border-bottom: 1px solid %2; }")
                           .arg(colourText(AppTheme::tableHeaderOf(this)), colourText(AppTheme::borderOf(this))));
    _toolbarGrid = new QGridLayout(bar);
    _toolbarGrid->setContentsMargins(16, 8, 16, 8);
    _toolbarGrid->setHorizontalSpacing(8);
    _toolbarGrid->setVerticalSpacing(8);
    _summary = new QLabel(bar);
    _summary->setObjectName(QStringLiteral("editorSummary"));
    _summary->setFont(figuresFont(_summary->font(), 13, true));
    _summary->setStyleSheet(QStringLiteral("color: %1;").arg(colourText(AppTheme::textOf(this))));
    _searchCtrl = new QLineEdit(bar);
    _searchCtrl->setObjectName(QStringLiteral("editorFilter"));
    _searchCtrl->setPlaceholderText(QStringLiteral("Filtrer une table..."));
    _searchCtrl->setFixedWidth(kFilterWidth);
    _searchCtrl->setMinimumHeight(44);
    _searchCtrl->addAction(glyphIcon(QStringLiteral("search"), AppTheme::textMutedOf(this), 20), QLineEdit::LeadingPosition);
    _clearFilter = _searchCtrl->addAction(glyphIcon(QStringLiteral("close"), AppTheme::textMutedOf(this), 18), QLineEdit::TrailingPosition);
    _clearFilter->setObjectName(QStringLiteral("editorFilterClear"));
    _clearFilter->setToolTip(QStringLiteral("Effacer"));
    _clearFilter->setVisible(false);
    // Enter in the filter filters; it never closes the editor through its default button.
    _searchCtrl->installEventFilter(this);
    // Runs for typed text and for changes made by code alike, so it is the single place that keeps
    // the stored filter, the clear icon and the cards in step.
    connect(_searchCtrl, &QLineEdit::textChanged, this, [this](const QString& text) {
        _filterText = text;
        _clearFilter->setVisible(!text.isEmpty());
        _redraw.schedule();
    });
    // Only empties the field; textChanged then resets the stored filter, hides this icon and
    // schedules the redraw.
    connect(_clearFilter, &QAction::triggered, this, [this] {
        playClick(this);
        _searchCtrl->clear();
    });
    const QColor card = AppTheme::cardOf(this);
    _arrange = barButton(QStringLiteral("Réorganiser 2D"), QStringLiteral("grid_view"), card, AppTheme::textOf(this), "editorArrange", bar,
                         AppTheme::borderStrongOf(this));
    _batch = barButton(QStringLiteral("Génération Lot"), QStringLiteral("layers"), card, AppTheme::accentBlueOf(this), "editorBatch", bar,
                       withAlpha(AppTheme::accentBlueOf(this), 0.5));
    _addTable = barButton(QStringLiteral("Ajouter Table"), QStringLiteral("add"), QColor::fromRgba(OrderPanelStyle::green), Qt::white,
                          "editorAddTable", bar);
    // The three table buttons share one container so that placeToolbar() can move them, and
    // refreshToolbar() hide them, as a single part.
    _toolbarButtons = new QWidget(bar);
    auto* buttons = new QHBoxLayout(_toolbarButtons);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(8);
    buttons->addStretch();
    buttons->addWidget(_arrange);
    buttons->addWidget(_batch);
    buttons->addWidget(_addTable);
    // Column 0 takes the spare width in every mode: it holds the summary on the wider layouts and
    // the filter in the second row of the narrowest.
    _toolbarGrid->setColumnStretch(0, 1);
    connect(_arrange, &QPushButton::clicked, this, [this] {
        playClick(this);
        autoArrangeFloorTables();
    });
    connect(_batch, &QPushButton::clicked, this, [this] {
        playClick(this);
        showBatchGenerateDialog();
    });
    connect(_addTable, &QPushButton::clicked, this, [this] {
        playClick(this);
        showTableEditDialog(std::nullopt);
    });
    placeToolbar();
    return bar;
}

// Called once while building and again at each change of mode. Taking a part out of the grid
// neither deletes nor reparents it, so the same widgets are simply given new cells; on the first
// call there is nothing to take out.
void FloorPlanEditorDialog::placeToolbar()
{
    // One row on a wide editor; on a narrower one the table buttons take a row of their own; on
    // the narrowest the summary has the first row, the filter and the icon buttons the second.
    for (QWidget* part : {static_cast<QWidget*>(_summary), static_cast<QWidget*>(_searchCtrl), _toolbarButtons})
        _toolbarGrid->removeWidget(part);
    // Tested first, though the two flags cannot both be set by a resize, as a width under 600 is
    // also under 900. A width of 500 lands here, 950 in the one-row branch and 700 in the last
    // one.
    if (_narrowBars) {
        _toolbarGrid->addWidget(_summary, 0, 0, 1, 2);
        _toolbarGrid->addWidget(_searchCtrl, 1, 0);
        _toolbarGrid->addWidget(_toolbarButtons, 1, 1);
    } else if (_wideToolbar) {
        _toolbarGrid->addWidget(_summary, 0, 0);
        _toolbarGrid->addWidget(_searchCtrl, 0, 1);
        _toolbarGrid->addWidget(_toolbarButtons, 0, 2);
    } else {
        _toolbarGrid->addWidget(_summary, 0, 0);
        _toolbarGrid->addWidget(_searchCtrl, 0, 1);
        _toolbarGrid->addWidget(_toolbarButtons, 1, 0, 1, 2);
    }
}

// Works in both directions, so whatever one branch pins the other must release. It ends by placing
// the toolbar again, because the mode also decides the cells.
void FloorPlanEditorDialog::applyNarrowBars()
{
    // The label stays as the tooltip and the accessible name of its icon.
    for (QPushButton* button : {_renameFloor, _deleteFloor, _newFloor, _arrange, _batch, _addTable}) {
        // Read from the property and not from text(), which is empty while the button shows only
        // its icon.
        const QString label = button->property("fullText").toString();
        button->setText(_narrowBars ? QString() : label);
        button->setToolTip(_narrowBars ? label : QString());
        if (_narrowBars) {
            button->setFixedWidth(48);
        } else {
            // A fixed width sets the minimum and the maximum together; both have to be lifted, or
            // the button would stay 48 wide with its label cut.
            button->setMinimumWidth(0);
            button->setMaximumWidth(QWIDGETSIZE_MAX);
        }
    }
    if (_narrowBars) {
        // Frees the filter from its fixed 210 so that it can fill the stretching column, down to
        // 120.
        _searchCtrl->setMinimumWidth(120);
        _searchCtrl->setMaximumWidth(QWIDGETSIZE_MAX);
    } else {
        _searchCtrl->setFixedWidth(kFilterWidth);
    }
    placeToolbar();
}

void FloorPlanEditorDialog::buildFooter()
{
    auto* footer = new QWidget(this);
    auto* row = new QHBoxLayout(footer);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    row->addWidget(iconLabel(QStringLiteral("swap_horiz"), 20, AppTheme::textMutedOf(this), footer));
    auto* hint = new FloorPlanEditorHintLabel(QStringLiteral("Astuce : Activez \"Éditer Plan\" sur la vue 2D pour déplacer vos tables par glisser-déposer."),
                                              footer);
    hint->setObjectName(QStringLiteral("editorFooterHint"));
    // Two lines at most, measured in the font the hint is drawn in.
    QFont hintFont = hint->font();
    hintFont.setPixelSize(12);
    hint->setFont(hintFont);
    hint->setMaximumHeight(2 * QFontMetrics(hintFont).lineSpacing());
    hint->setStyleSheet(QStringLiteral("color: %1;").arg(colourText(AppTheme::textMutedOf(this))));
    row->addWidget(hint, 1);
    auto* done = new QPushButton(QStringLiteral("Terminer"), footer);
    done->setObjectName(QStringLiteral("editorDone"));
    // Enter pressed where no other widget consumes it triggers this button and closes the editor,
    // which is why the filter field has to swallow that key.
    done->setDefault(true);
    done->setMinimumWidth(140);
    styleButton(done, QColor::fromRgba(OrderPanelStyle::blue), Qt::white, 48, std::nullopt, true);
    row->addWidget(done);
    setFooter(footer);
    // The filter keeps the on-screen keyboard down until it is tapped.
    done->setFocus();
    connect(done, &QPushButton::clicked, this, [this] {
        playClick(this);
        accept();
    });
}

// Returns the floor to draw and repairs the remembered id on the way. With floors A, B and C and B
// current, deleting B makes A current and stores its id. With no floors it returns none and leaves
// the id untouched, so a floor with that id would be current again if it came back.
std::optional<Floor> FloorPlanEditorDialog::resolveCurrentFloor(const QList<Floor>& floors)
{
    if (floors.isEmpty())
        return std::nullopt;
    if (_currentFloorId)
        for (const Floor& floor : floors)
            if (floor.id == *_currentFloorId)
                return floor;
    _currentFloorId = floors.first().id;
    return floors.first();
}

// Only a free table can change here; any other stored status is returned as it is, as is every
// status when there is no cart. A tab opened on the table but still without items leaves it free.
// Chips, summary and cards all count through this method, which keeps their figures in agreement.
TableStatus FloorPlanEditorDialog::shownStatus(const RestaurantTable& table) const
{
    if (table.status != TableStatus::free || !_cart)
        return table.status;
    for (const OrderTab& tab : _cart->tabs())
        if (tab.tableId && *tab.tableId == table.id && !tab.items.isEmpty())
            return TableStatus::occupied;
    return table.status;
}

// The single path from state to screen. The current floor has to be settled before the chips are
// made, as they highlight the remembered id, and the drawn floor before the toolbar and the body,
// which read it to decide what to show.
void FloorPlanEditorDialog::refresh()
{
    _drawnFloors = _restaurant.floors();
    _drawnFloor = resolveCurrentFloor(_drawnFloors);
    _drawnTables = _drawnFloor ? _restaurant.tablesForFloor(_drawnFloor->id) : QList<RestaurantTable>();
    _renameFloor->setVisible(_drawnFloor.has_value());
    _deleteFloor->setVisible(_drawnFloor.has_value());
    refreshFloorChips(_drawnFloors);
    refreshToolbar(_drawnTables);
    // The filter reaches the cards only: with 12 tables and a filter matching 3, the summary still
    // counts 12 while 3 cards are drawn.
    refreshBody(filterTables(_drawnTables, _filterText));
}

// Rebuilds the whole row instead of updating chips in place, so added, renamed and removed floors
// need no separate handling.
void FloorPlanEditorDialog::refreshFloorChips(const QList<Floor>& floors)
{
    if (_chipsHost)
        _chipsHost->deleteLater();
    _chipsHost = new QWidget;
    _chipsHost->setObjectName(QStringLiteral("editorFloorChipsHost"));
    _chipsHost->setStyleSheet(QStringLiteral("#editorFloorChipsHost { background: transparent; }"));
    auto* row = new QHBoxLayout(_chipsHost);
    row->setContentsMargins(0, 2, 0, 2);
    row->setSpacing(8);
    const QColor blue = QColor::fromRgba(OrderPanelStyle::blue);
    for (const Floor& floor : floors) {
        const bool current = _currentFloorId && *_currentFloorId == floor.id;
        const QColor ink = current ? QColor(Qt::white) : AppTheme::textOf(this);
        auto* chip = new QPushButton(_chipsHost);
        chip->setObjectName(QStringLiteral("editorFloorChip"));
        chip->setProperty("floorId", floor.id);
        chip->setAutoDefault(false);
        chip->setCheckable(true);
        chip->setChecked(current);
        chip->setMinimumHeight(46);
        chip->setCursor(Qt::PointingHandCursor);
        chip->setAccessibleName(floor.name);
        // The radius is half the minimum height of 46, which rounds the ends into a pill. The
        // current floor is marked by colours computed here, not by a style rule for the checked
        // state.
        chip->setStyleSheet(QStringLiteral("QPushButton { background: %1; border: 1px solid %2; border-radius: 23px; }"
                                           "QPushButton:focus { border: 2px solid %3; }")
                                .arg(colourText(current ? blue : AppTheme::cardOf(this)), colourText(current ? blue : AppTheme::borderStrongOf(this)),
                                     colourText(current ? QColor(Qt::white) : blue)));
        auto* inside = new QHBoxLayout(chip);
        inside->setContentsMargins(14, 0, 10, 0);
        inside->setSpacing(8);
        QLabel* icon = iconLabel(QStringLiteral("layers"), 18, current ? QColor(Qt::white) : AppTheme::textMutedOf(this), chip);
        auto* name = new QLabel(floor.name, chip);
        name->setObjectName(QStringLiteral("editorFloorChipName"));
        name->setStyleSheet(QStringLiteral("color: %1; background: transparent; font-weight: 700;").arg(colourText(ink)));
        // Counted as the cards show them, so that the chip agrees with the summary's free tables.
        const QList<RestaurantTable> tables = _restaurant.tablesForFloor(floor.id);
        // Reads the tables of each floor, not just the drawn one. A floor of 8 tables with 3 that
        // are not free shows "3/8", and one without tables "0/0".
        const auto busy = std::count_if(tables.begin(), tables.end(), [this](const RestaurantTable& t) { return shownStatus(t) != TableStatus::free; });
        auto* badge = new QLabel(QString::number(busy) + QStringLiteral("/") + QString::number(tables.size()), chip);
        badge->setObjectName(QStringLiteral("editorFloorChipBadge"));
        badge->setFont(figuresFont(badge->font(), 12, true));
        badge->setFixedHeight(22);
        badge->setAlignment(Qt::AlignCenter);
        badge->setStyleSheet(QStringLiteral("color: %1; background: %2; border-radius: 9px; padding: 1px 8px;")
                                 .arg(colourText(ink), colourText(current ? withAlpha(Qt::white, 0.22) : withAlpha(blue, 0.10))));
        // The labels lie on top of the button and would otherwise receive the press themselves;
        // made transparent to the mouse, they let the chip take it wherever it is touched.
        for (QLabel* part : {icon, name, badge}) {
            part->setAttribute(Qt::WA_TransparentForMouseEvents);
            inside->addWidget(part, 0, Qt::AlignVCenter);
        }
        // The button has no text or icon of its own, so its own size hint knows nothing of the
        // labels; without this width a long floor name would be squeezed.
        chip->setMinimumWidth(inside->sizeHint().width());
        // The click handler keeps its own copy of the id, because the reference points into a list
        // that the next refresh() replaces.
        const QString id = floor.id;
        connect(chip, &QPushButton::clicked, this, [this, id] {
            playClick(this);
            selectFloorChip(id);
        });
        row->addWidget(chip);
    }
    row->addStretch();
    // The scroll area owns the widget it is given and deletes the one it held before, chips and
    // connections included. A redraw run straight from a chip's click would therefore destroy that
    // button in the middle of its signal.
    _chipsScroll->setWidget(_chipsHost);
    _chipsScroll->setVisible(!floors.isEmpty());
}

// Takes every table of the floor, unfiltered. Three tables of 4, 2 and 6 seats, one of them
// occupied, read "3 tables • 12 couverts • 2 libres".
void FloorPlanEditorDialog::refreshToolbar(const QList<RestaurantTable>& tables)
{
    qint64 seats = 0;
    int free = 0;
    for (const RestaurantTable& table : tables) {
        seats += table.seats;
        if (shownStatus(table) == TableStatus::free)
            ++free;
    }
    _summary->setText(QString::number(tables.size()) + QStringLiteral(" tables • ") + QString::number(seats) + QStringLiteral(" couverts • ")
                      + QString::number(free) + QStringLiteral(" libres"));
    // Lining up needs at least one table, while adding and batch generation need only a floor.
    _arrange->setVisible(_drawnFloor && !tables.isEmpty());
    _batch->setVisible(_drawnFloor.has_value());
    _addTable->setVisible(_drawnFloor.has_value());
    // Without a floor the empty row would hold the filter off the edge.
    _toolbarButtons->setVisible(_drawnFloor.has_value());
}

// Pairs each table with its shown status before handing the rows over, so a card displays the same
// status that the chip and the summary counted.
void FloorPlanEditorDialog::refreshBody(const QList<RestaurantTable>& shown)
{
    QList<FloorPlanEditorTableModel::Row> rows;
    rows.reserve(shown.size());
    for (const RestaurantTable& table : shown)
        rows.append({table, shownStatus(table)});
    _tableList->setRows(std::move(rows));
    if (shown.isEmpty())
        _emptyTitle->setText(QStringLiteral("Aucune table dans \"") + (_drawnFloor ? _drawnFloor->name : QStringLiteral("cette salle"))
                             + QStringLiteral("\""));
    // The empty page appears for a floor without tables, for a filter that matches none, and when
    // there is no floor at all.
    _pages->setCurrentIndex(shown.isEmpty() ? 1 : 0);
}

// Lays the bars out again only when a threshold is crossed: going from 700 to 650 does nothing,
// going from 700 to 590 switches to icons. The flags start as wide and not narrow, matching what
// the builders produce, so a dialog that opens at 900 or more needs no second layout.
void FloorPlanEditorDialog::resizeEvent(QResizeEvent* event)
{
    PosDialogShell::resizeEvent(event);
    const bool wide = width() >= kWideToolbarWidth;
    const bool narrow = width() < kNarrowBarsWidth;
    if (wide != _wideToolbar || narrow != _narrowBars) {
        _wideToolbar = wide;
        _narrowBars = narrow;
        applyNarrowBars();
    }
}

void FloorPlanEditorDialog::showEvent(QShowEvent* event)
{
    PosDialogShell::showEvent(event);
    // The editor takes the height its size rule gives it, its cards scrolling inside.
    FormLook::fitFormHeight(this, true);
    _redraw.schedule();
}

// Swallows both the main Enter key and the keypad one, so neither the field nor the dialog sees
// the press. No search is lost, since the filter already follows each change of the text. Every
// other event goes on to the shell's own filter.
bool FloorPlanEditorDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == _searchCtrl && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            return true;
    }
    return PosDialogShell::eventFilter(watched, event);
}

// Accepting or rejecting a dialog hides it, so visibility tells whether it was closed while a
// question was on screen. It is also false before the first show, so a flow run on an editor that
// was never shown counts as closed.
bool FloorPlanEditorDialog::stillOpen() const
{
    return isVisible();
}
