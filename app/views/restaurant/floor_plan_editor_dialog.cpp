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
#include <QScrollBar>
#include <QShowEvent>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "providers/cart_provider.h"
#include "providers/restaurant_provider.h"
#include "views/restaurant/floor_plan_editor_table_card.h"
#include "views/restaurant/table_batch_shape_picker.h"
#include "views/restaurant/widgets/order_panel_style.h"
#include "views/sales_screen/glyph_icon.h"
#include "views/widgets/cart_panel_support.h"
#include "views/widgets/dialog_keyboard.h"

using namespace CartViews;

namespace {

constexpr int kTwoColumnsWidth = 820;
constexpr int kCompactWidth = 400;
constexpr int kWideToolbarWidth = 900;
constexpr int kRowGap = 12;
constexpr int kColumnGap = 14;

QPushButton* barButton(const QString& text, const QString& icon, const QColor& fill, const QColor& ink, const char* name, QWidget* parent,
                       const std::optional<QColor>& border = std::nullopt)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setAutoDefault(false);
    button->setIcon(glyphIcon(icon, ink, 20));
    button->setIconSize(QSize(20, 20));
    button->setCursor(Qt::PointingHandCursor);
    styleButton(button, fill, ink, 44, border, true);
    return button;
}

} // namespace

QSize FloorPlanEditorDialog::contentSizeFor(QSize window)
{
    return {std::clamp(window.width() - 32, 320, 1040), std::clamp(window.height() - 32, 400, 760)};
}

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
    if (const std::optional<Floor> selected = _restaurant.selectedFloor())
        _currentFloorId = selected->id;
    if (auto* close = findChild<QToolButton*>(QStringLiteral("posDialogShellClose")))
        connect(close, &QToolButton::pressed, this, [this] { playClick(this); });
    buildBody();
    buildFooter();
    const int width = contentSizeFor(OrderPanelStyle::windowSizeOf(parent)).width();
    _keyboard = TableFormLook::attachFieldKeyboard(this, _searchCtrl, QStringLiteral("Filtrer une table..."), {width, width, 600, 600}, {},
                                                   true);
    connect(&_restaurant, &RestaurantProvider::changed, this, [this] { _redraw.schedule(); });
    // A check that gains its first line turns its free table occupied on the cards.
    if (_cart)
        connect(_cart, &CartProvider::changed, this, [this] { _redraw.schedule(); });
    refresh();
}

FloorPlanEditorDialog::~FloorPlanEditorDialog() = default;

void FloorPlanEditorDialog::buildBody()
{
    auto* body = new QWidget(this);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildFloorsBar(body));
    column->addWidget(buildToolbar(body));

    _pages = new QStackedWidget(body);
    _cardsScroll = new QScrollArea(_pages);
    _cardsScroll->setObjectName(QStringLiteral("editorCardsScroll"));
    _cardsScroll->setFrameShape(QFrame::NoFrame);
    _cardsScroll->setWidgetResizable(true);
    _cardsScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _cardsScroll->verticalScrollBar()->setSingleStep(24);
    _cardsScroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    _pages->addWidget(_cardsScroll);

    auto* empty = new QWidget(_pages);
    empty->setObjectName(QStringLiteral("editorEmptyState"));
    auto* emptyColumn = new QVBoxLayout(empty);
    emptyColumn->setContentsMargins(24, 24, 24, 24);
    emptyColumn->setSpacing(10);
    emptyColumn->addStretch();
    emptyColumn->addWidget(iconLabel(QStringLiteral("table_restaurant"), 48, AppTheme::textSubtleOf(this), empty));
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

QWidget* FloorPlanEditorDialog::buildFloorsBar(QWidget* parent)
{
    auto* bar = new QFrame(parent);
    bar->setObjectName(QStringLiteral("editorFloorsBar"));
    bar->setStyleSheet(QStringLiteral("#editorFloorsBar { background: %1; border-bottom: 1px solid %2; }")
                           .arg(colourText(AppTheme::surfaceOf(this)), colourText(AppTheme::borderOf(this))));
    auto* column = new QVBoxLayout(bar);
    column->setContentsMargins(16, 10, 16, 10);
    column->setSpacing(8);
    auto* row = new QHBoxLayout();
    row->setSpacing(8);
    auto* heading = new QLabel(QStringLiteral("ZONES & SALLES DE SERVICE"), bar);
    heading->setObjectName(QStringLiteral("editorFloorsHeading"));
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
    _chipsScroll->setFixedHeight(56);
    _chipsScroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    column->addWidget(_chipsScroll);
    return bar;
}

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
    _searchCtrl->setFixedWidth(210);
    _searchCtrl->setMinimumHeight(44);
    _searchCtrl->addAction(glyphIcon(QStringLiteral("search"), AppTheme::textMutedOf(this), 20), QLineEdit::LeadingPosition);
    _clearFilter = _searchCtrl->addAction(glyphIcon(QStringLiteral("close"), AppTheme::textMutedOf(this), 18), QLineEdit::TrailingPosition);
    _clearFilter->setObjectName(QStringLiteral("editorFilterClear"));
    _clearFilter->setToolTip(QStringLiteral("Effacer"));
    _clearFilter->setVisible(false);
    // Enter in the filter filters; it never closes the editor through its default button.
    _searchCtrl->installEventFilter(this);
    connect(_searchCtrl, &QLineEdit::textChanged, this, [this](const QString& text) {
        _filterText = text;
        _clearFilter->setVisible(!text.isEmpty());
        _redraw.schedule();
    });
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
    _toolbarButtons = new QWidget(bar);
    auto* buttons = new QHBoxLayout(_toolbarButtons);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(8);
    buttons->addStretch();
    buttons->addWidget(_arrange);
    buttons->addWidget(_batch);
    buttons->addWidget(_addTable);
    _toolbarGrid->addWidget(_summary, 0, 0);
    _toolbarGrid->addWidget(_searchCtrl, 0, 1);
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

void FloorPlanEditorDialog::placeToolbar()
{
    // One row on a wide editor; on a narrow one the table buttons take a row of their own.
    _toolbarGrid->removeWidget(_toolbarButtons);
    if (_wideToolbar)
        _toolbarGrid->addWidget(_toolbarButtons, 0, 2);
    else
        _toolbarGrid->addWidget(_toolbarButtons, 1, 0, 1, 2);
}

void FloorPlanEditorDialog::buildFooter()
{
    auto* footer = new QWidget(this);
    auto* row = new QHBoxLayout(footer);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    row->addWidget(iconLabel(QStringLiteral("swap_horiz"), 20, AppTheme::textMutedOf(this), footer));
    auto* hint = new QLabel(QStringLiteral("Astuce : Activez \"Éditer Plan\" sur la vue 2D pour déplacer vos tables par glisser-déposer."), footer);
    hint->setObjectName(QStringLiteral("editorFooterHint"));
    hint->setWordWrap(true);
    hint->setMaximumHeight(2 * hint->fontMetrics().lineSpacing() + 4);
    hint->setStyleSheet(QStringLiteral("color: %1; font-size: 12px;").arg(colourText(AppTheme::textMutedOf(this))));
    row->addWidget(hint, 1);
    auto* done = new QPushButton(QStringLiteral("Terminer"), footer);
    done->setObjectName(QStringLiteral("editorDone"));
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

TableStatus FloorPlanEditorDialog::shownStatus(const RestaurantTable& table) const
{
    if (table.status != TableStatus::free || !_cart)
        return table.status;
    for (const OrderTab& tab : _cart->tabs())
        if (tab.tableId && *tab.tableId == table.id && !tab.items.isEmpty())
            return TableStatus::occupied;
    return table.status;
}

int FloorPlanEditorDialog::columnsForWidth(int width) const
{
    return width >= kTwoColumnsWidth ? 2 : 1;
}

void FloorPlanEditorDialog::refresh()
{
    _drawnFloors = _restaurant.floors();
    _drawnFloor = resolveCurrentFloor(_drawnFloors);
    _drawnTables = _drawnFloor ? _restaurant.tablesForFloor(_drawnFloor->id) : QList<RestaurantTable>();
    _renameFloor->setVisible(_drawnFloor.has_value());
    _deleteFloor->setVisible(_drawnFloor.has_value());
    refreshFloorChips(_drawnFloors);
    refreshToolbar(_drawnTables);
    refreshBody(filterTables(_drawnTables, _filterText));
}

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
        auto* badge = new QLabel(QString::number(_restaurant.occupiedCountForFloor(floor.id)) + QStringLiteral("/")
                                     + QString::number(_restaurant.totalCountForFloor(floor.id)),
                                 chip);
        badge->setObjectName(QStringLiteral("editorFloorChipBadge"));
        badge->setFont(figuresFont(badge->font(), 12, true));
        badge->setFixedHeight(22);
        badge->setAlignment(Qt::AlignCenter);
        badge->setStyleSheet(QStringLiteral("color: %1; background: %2; border-radius: 9px; padding: 1px 8px;")
                                 .arg(colourText(ink), colourText(current ? withAlpha(Qt::white, 0.22) : withAlpha(blue, 0.10))));
        for (QLabel* part : {icon, name, badge}) {
            part->setAttribute(Qt::WA_TransparentForMouseEvents);
            inside->addWidget(part, 0, Qt::AlignVCenter);
        }
        chip->setMinimumWidth(inside->sizeHint().width());
        const QString id = floor.id;
        connect(chip, &QPushButton::clicked, this, [this, id] {
            playClick(this);
            selectFloorChip(id);
        });
        row->addWidget(chip);
    }
    row->addStretch();
    _chipsScroll->setWidget(_chipsHost);
    _chipsScroll->setVisible(!floors.isEmpty());
}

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
    _arrange->setVisible(_drawnFloor && !tables.isEmpty());
    _batch->setVisible(_drawnFloor.has_value());
    _addTable->setVisible(_drawnFloor.has_value());
}

void FloorPlanEditorDialog::refreshBody(const QList<RestaurantTable>& shown)
{
    if (shown.isEmpty()) {
        _emptyTitle->setText(QStringLiteral("Aucune table dans \"") + (_drawnFloor ? _drawnFloor->name : QStringLiteral("cette salle"))
                             + QStringLiteral("\""));
        _pages->setCurrentIndex(1);
        if (_cardsHost) {
            _cardsHost->deleteLater();
            _cardsHost = nullptr;
        }
        return;
    }
    _pages->setCurrentIndex(0);
    const int width = _cardsScroll->viewport()->width();
    _drawnColumns = columnsForWidth(width);
    _drawnCompact = width < kCompactWidth;
    const int scrolled = _cardsScroll->verticalScrollBar()->value();
    if (_cardsHost)
        _cardsHost->deleteLater();
    _cardsHost = new QWidget;
    _cardsHost->setObjectName(QStringLiteral("editorCardsHost"));
    _cardsHost->setStyleSheet(QStringLiteral("#editorCardsHost { background: transparent; }"));
    auto* grid = new QGridLayout(_cardsHost);
    grid->setContentsMargins(16, 14, 16, 14);
    grid->setHorizontalSpacing(kColumnGap);
    grid->setVerticalSpacing(kRowGap);
    for (int i = 0; i < shown.size(); ++i) {
        const RestaurantTable& table = shown.at(i);
        auto* card = new FloorPlanEditorTableCard(table, shownStatus(table), _drawnCompact, _cardsHost);
        connect(card, &FloorPlanEditorTableCard::seatsRequested, this, [this, table](qint64 seats) { changeSeats(table, seats); });
        connect(card, &FloorPlanEditorTableCard::duplicateRequested, this, [this, table] { handleDuplicateTable(table); });
        connect(card, &FloorPlanEditorTableCard::editRequested, this, [this, table] { showTableEditDialog(table); });
        connect(card, &FloorPlanEditorTableCard::deleteRequested, this, [this, table] { handleDeleteTable(table); });
        grid->addWidget(card, i / _drawnColumns, i % _drawnColumns);
    }
    for (int c = 0; c < _drawnColumns; ++c)
        grid->setColumnStretch(c, 1);
    grid->setRowStretch(int((shown.size() + _drawnColumns - 1) / _drawnColumns), 1);
    _cardsScroll->setWidget(_cardsHost);
    _cardsScroll->verticalScrollBar()->setValue(scrolled);
}

void FloorPlanEditorDialog::resizeEvent(QResizeEvent* event)
{
    PosDialogShell::resizeEvent(event);
    const bool wide = width() >= kWideToolbarWidth;
    if (wide != _wideToolbar) {
        _wideToolbar = wide;
        placeToolbar();
    }
    const int available = _cardsScroll ? _cardsScroll->viewport()->width() : 0;
    if (_cardsHost && (columnsForWidth(available) != _drawnColumns || (available < kCompactWidth) != _drawnCompact))
        _redraw.schedule();
}

void FloorPlanEditorDialog::showEvent(QShowEvent* event)
{
    PosDialogShell::showEvent(event);
    // The editor takes the height its size rule gives it, its cards scrolling inside.
    TableFormLook::fitFormHeight(this, true);
    _redraw.schedule();
}

bool FloorPlanEditorDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == _searchCtrl && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            return true;
    }
    return PosDialogShell::eventFilter(watched, event);
}

bool FloorPlanEditorDialog::stillOpen() const
{
    return isVisible();
}
