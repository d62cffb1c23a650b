#include "views/restaurant/floor_plan_view.h"

#include <algorithm>

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "core/services/sound_service.h"
#include "providers/auth_provider.h"
#include "providers/cart_provider.h"
#include "providers/restaurant_provider.h"
#include "providers/settings_provider.h"
#include "views/restaurant/billiard_session_dialog.h"
#include "views/restaurant/floor_plan_table_model.h"
#include "views/restaurant/table_access_gate.h"
#include "views/restaurant/table_action_dialog.h"
#include "views/restaurant/table_transfer_merge_dialog.h"
#include "views/sales_screen/glyph_icon.h"

namespace {

QString css(const QColor& colour)
{
    return colour.name(QColor::HexArgb);
}

} // namespace

FloorPlanView::FloorPlanView(RestaurantProvider& restaurant, CartProvider& cart, const SettingsProvider& settings, Actions actions,
    QWidget* parent)
    : QWidget(parent)
    , _restaurant(restaurant)
    , _cart(cart)
    , _settings(settings)
    , _actions(std::move(actions))
{
    setObjectName(QStringLiteral("floorPlanView"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 10, 12, 10);
    column->setSpacing(10);

    auto* strip = new QHBoxLayout;
    strip->setSpacing(8);
    _floorRow = new QHBoxLayout;
    _floorRow->setSpacing(8);
    strip->addLayout(_floorRow);
    strip->addStretch();
    auto* counter = new QPushButton(QStringLiteral("À Emporter"), this);
    counter->setObjectName(QStringLiteral("floorPlanBackToCounter"));
    counter->setIcon(glyphIcon(QStringLiteral("takeout_dining"), AppTheme::textMutedOf(this), 20));
    counter->setMinimumHeight(44);
    connect(counter, &QPushButton::clicked, this, [this] {
        SoundService::instance().playClick();
        if (_actions.backToCounter)
            _actions.backToCounter();
    });
    strip->addWidget(counter);
    column->addLayout(strip);

    auto* header = new QHBoxLayout;
    _search = new QLineEdit(this);
    _search->setObjectName(QStringLiteral("floorPlanSearch"));
    _search->setPlaceholderText(QStringLiteral("Rechercher une table (ex: T4)..."));
    _search->setClearButtonEnabled(true);
    _search->setMinimumHeight(44);
    _search->setMinimumWidth(240);
    _search->setMaximumWidth(280);
    _search->installEventFilter(this);
    connect(_search, &QLineEdit::textChanged, this, &FloorPlanView::rebuild);
    header->addWidget(_search);
    _count = new QLabel(this);
    _count->setObjectName(QStringLiteral("floorPlanCount"));
    _count->setStyleSheet(QStringLiteral("color: %1;").arg(css(AppTheme::textMutedOf(this))));
    header->addWidget(_count, 1);
    column->addLayout(header);

    _pages = new QStackedWidget(this);
    _model = new FloorPlanTableModel(this);
    _grid = new QListView(_pages);
    _grid->setObjectName(QStringLiteral("floorPlanGrid"));
    _grid->setModel(_model);
    _grid->setItemDelegate(new FloorPlanCardDelegate(_grid));
    _grid->setViewMode(QListView::IconMode);
    _grid->setResizeMode(QListView::Adjust);
    _grid->setMovement(QListView::Static);
    _grid->setUniformItemSizes(true);
    _grid->setSelectionMode(QAbstractItemView::NoSelection);
    _grid->setFrameShape(QFrame::NoFrame);
    _grid->setContextMenuPolicy(Qt::CustomContextMenu);
    _grid->setStyleSheet(QStringLiteral("QListView { background: transparent; }"));
    _grid->installEventFilter(this);
    // The columns follow the width the cards actually get.
    _grid->viewport()->installEventFilter(this);
    connect(_grid, &QListView::clicked, this, [this](const QModelIndex& index) { openRow(index.row()); });
    connect(_grid, &QListView::customContextMenuRequested, this, &FloorPlanView::showCardMenu);
    _pages->addWidget(_grid);
    _empty = new QLabel(_pages);
    _empty->setObjectName(QStringLiteral("floorPlanEmpty"));
    _empty->setAlignment(Qt::AlignCenter);
    _empty->setWordWrap(true);
    QFont big = _empty->font();
    big.setPixelSize(18);
    big.setBold(true);
    _empty->setFont(big);
    _pages->addWidget(_empty);
    column->addWidget(_pages, 1);

    connect(&_restaurant, &RestaurantProvider::changed, this, &FloorPlanView::scheduleRebuild);
    connect(&_cart, &CartProvider::changed, this, &FloorPlanView::scheduleRebuild);
    // The table-access mode and its switches decide what the cards show.
    connect(&_settings, &SettingsProvider::changed, this, &FloorPlanView::scheduleRebuild);
    _refresh.setInterval(kRefreshMs);
    connect(&_refresh, &QTimer::timeout, this, [this] { _restaurant.loadRestaurantData(true, true); });
    _refresh.start();
    rebuild();
}

void FloorPlanView::scheduleRebuild()
{
    _redraw.schedule();
}

void FloorPlanView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The operator is known once the view sits in the window: another waiter logging in sees
    // other tables locked.
    if (!_listensToOperator) {
        if (AuthProvider* auth = AuthProvider::of(this)) {
            connect(auth, &AuthProvider::changed, this, &FloorPlanView::scheduleRebuild);
            _listensToOperator = true;
        }
    }
    rebuild();
}

QList<RestaurantTable> FloorPlanView::visibleTables(const QList<RestaurantTable>& tables) const
{
    QList<RestaurantTable> shown;
    for (const RestaurantTable& table : tables)
        if (TableAccessGate::evaluate(this, _settings, _cart, table).visible)
            shown << table;
    return shown;
}

int FloorPlanView::columnsFor(int width)
{
    return std::clamp(width / 196, 2, 7);
}

RestaurantTable FloorPlanView::tableAt(int row) const
{
    return _model->card(row).table;
}

void FloorPlanView::rebuildFloors()
{
    while (QLayoutItem* item = _floorRow->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const std::optional<Floor> selected = _restaurant.selectedFloor();
    const QList<Floor> floors = _restaurant.floors();
    const QColor blue = AppTheme::accentBlueOf(this);
    for (int i = 0; i < floors.size(); ++i) {
        const Floor& floor = floors[i];
        const bool active = selected && selected->id == floor.id;
        // The counts leave out the tables this operator is not shown.
        const QList<RestaurantTable> tables = visibleTables(_restaurant.tablesForFloor(floor.id));
        const auto occupied = std::count_if(tables.begin(), tables.end(), [](const RestaurantTable& t) { return t.status != TableStatus::free; });
        auto* chip = new QPushButton(floor.name + QStringLiteral("  ") + QString::number(occupied) + QStringLiteral("/") + QString::number(tables.size()), this);
        chip->setObjectName(QStringLiteral("floorChip") + QString::number(i));
        chip->setProperty("selected", active);
        chip->setMinimumHeight(44);
        QColor tint = blue;
        tint.setAlphaF(0.15);
        chip->setStyleSheet(active ? QStringLiteral("QPushButton { border: 2px solid %1; background: %2; font-weight: bold; border-radius: 10px; padding: 0 14px; }")
                                         .arg(css(blue), css(tint))
                                   : QStringLiteral("QPushButton { border: 1px solid %1; background: %2; border-radius: 10px; padding: 0 14px; }")
                                         .arg(css(AppTheme::borderOf(this)), css(AppTheme::chipBgOf(this))));
        const QString id = floor.id;
        connect(chip, &QPushButton::clicked, this, [this, id] {
            SoundService::instance().playClick();
            _restaurant.selectFloor(id);
        });
        _floorRow->addWidget(chip);
    }
}

void FloorPlanView::rebuild()
{
    rebuildFloors();
    const std::optional<Floor> floor = _restaurant.selectedFloor();
    const QList<RestaurantTable> shown = visibleTables(_restaurant.tablesForSelectedFloor());
    const std::optional<RestaurantTable> selectedTable = _restaurant.selectedTable();
    const QString query = _search->text().trimmed();
    QList<FloorPlanCard> cards;
    for (const RestaurantTable& table : shown)
        if (query.isEmpty() || table.name.contains(query, Qt::CaseInsensitive))
            cards << FloorPlanCard::of(table, _cart, selectedTable && selectedTable->id == table.id,
                TableAccessGate::evaluate(this, _settings, _cart, table));
    // The current card follows its table (Enter opens it), not its place: a table hidden,
    // added or removed by another station moves the others.
    const int currentRow = _grid->currentIndex().row();
    const QString current = currentRow >= 0 && currentRow < _model->rowCount() ? tableAt(currentRow).id : QString();
    _model->setCards(cards);
    for (int row = 0; !current.isEmpty() && row < cards.size(); ++row) {
        if (cards.at(row).table.id == current) {
            _grid->setCurrentIndex(_model->index(row));
            break;
        }
    }
    _count->setText(QString::number(cards.size()) + QStringLiteral(" / ") + QString::number(shown.size()) + QStringLiteral(" tables"));
    if (!floor || shown.isEmpty()) {
        _empty->setText(!floor ? QStringLiteral("Aucune salle de restauration active")
                               : QStringLiteral("Aucune table implantée dans \"") + floor->name + QStringLiteral("\""));
        _pages->setCurrentWidget(_empty);
    } else if (cards.isEmpty()) {
        _empty->setText(QStringLiteral("Aucune table ne correspond au filtre sélectionné"));
        _pages->setCurrentWidget(_empty);
    } else {
        _pages->setCurrentWidget(_grid);
    }
    relayoutGrid();
}

void FloorPlanView::relayoutGrid()
{
    const int width = std::max(_grid->viewport()->width(), 200);
    const QSize cell(width / columnsFor(width), 152);
    if (_grid->gridSize() != cell)
        _grid->setGridSize(cell);
}

void FloorPlanView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    relayoutGrid();
}

bool FloorPlanView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == _grid->viewport() && event->type() == QEvent::Resize)
        relayoutGrid();
    if (watched == _grid && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && _grid->currentIndex().isValid()) {
            openRow(_grid->currentIndex().row());
            return true;
        }
    }
    // Down from the search goes to the cards.
    if (watched == _search && event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Down && _model->rowCount() > 0) {
        _grid->setFocus();
        if (!_grid->currentIndex().isValid())
            _grid->setCurrentIndex(_model->index(0));
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void FloorPlanView::openRow(int row)
{
    if (row < 0 || row >= _model->rowCount())
        return;
    SoundService::instance().playClick();
    const RestaurantTable table = tableAt(row);
    QPointer<FloorPlanView> self(this);
    if (!TableAccessGate::ensure(this, _settings, _cart, table) || !self)
        return;
    // A leisure table is rented by time or by game: its session dialog starts, follows and
    // settles the game, and opens the order only when asked (the tap does not wait for it).
    if (_settings.billiardAddonEnabled() && table.tableKind != TableKind::dining) {
        const auto settle = [self](const RestaurantTable& chosen) {
            if (self && self->_actions.settleTable)
                self->_actions.settleTable(chosen);
        };
        const auto openOrder = [self](const RestaurantTable& chosen) {
            if (self && self->_actions.openTableOrder)
                self->_actions.openTableOrder(chosen);
        };
        if (BilliardSessionDialog::show(this, _restaurant.floorNameForId(table.floorId), settle, openOrder, table))
            return;
    }
    if (_actions.openTableOrder)
        _actions.openTableOrder(table);
}

void FloorPlanView::showCardMenu(const QPoint& position)
{
    const QModelIndex index = _grid->indexAt(position);
    if (!index.isValid())
        return;
    const QString tableId = tableAt(index.row()).id;
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("floorPlanCardMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->setStyleSheet(QStringLiteral("QMenu::item { min-height: 40px; padding: 4px 28px 4px 36px; }"));
    // The table as it stands when an entry is chosen: another station may have taken it while
    // the menu stood open, and its waiter decides who may open it.
    const auto allowed = [this, tableId]() -> std::optional<RestaurantTable> {
        const std::optional<RestaurantTable> table = _restaurant.findTableById(tableId);
        if (!table)
            return std::nullopt;
        QPointer<FloorPlanView> self(this);
        if (!TableAccessGate::ensure(this, _settings, _cart, *table) || !self)
            return std::nullopt;
        return table;
    };
    connect(menu->addAction(QStringLiteral("Ouvrir la commande")), &QAction::triggered, this, [this, allowed] {
        if (const std::optional<RestaurantTable> table = allowed(); table && _actions.openTableOrder)
            _actions.openTableOrder(*table);
    });
    connect(menu->addAction(QStringLiteral("Encaisser la table")), &QAction::triggered, this, [this, allowed] {
        if (const std::optional<RestaurantTable> table = allowed(); table && _actions.settleTable)
            _actions.settleTable(*table);
    });
    // A table in service also takes its quick actions from here, without opening its order.
    const RestaurantTable shown = tableAt(index.row());
    const std::optional<OrderTab> check = _cart.findTabForTable(tableId);
    const bool hasLines = check && !check->items.isEmpty();
    if (shown.status != TableStatus::free || hasLines) {
        menu->addSeparator();
        QAction* kitchen = menu->addAction(QStringLiteral("Cuisine"));
        kitchen->setEnabled(hasLines);
        connect(kitchen, &QAction::triggered, this, [this, allowed] {
            if (const std::optional<RestaurantTable> table = allowed())
                TableActionDialog::dispatchTableOrderToKitchen(_cart, this, _restaurant, *table);
        });
        connect(menu->addAction(QStringLiteral("Addition")), &QAction::triggered, this, [this, allowed] {
            if (const std::optional<RestaurantTable> table = allowed())
                TableActionDialog::printTablePreBill(_cart, this, _restaurant, *table);
        });
        const double total = hasLines ? check->remainingBalanceTtc(_cart.settings()) : shown.totalAmount;
        QAction* split = menu->addAction(QStringLiteral("Diviser"));
        split->setEnabled(total > 0 && hasLines && _actions.splitTable);
        connect(split, &QAction::triggered, this, [this, allowed] {
            if (const std::optional<RestaurantTable> table = allowed(); table && _actions.splitTable)
                _actions.splitTable(*table);
        });
        connect(menu->addAction(QStringLiteral("Transférer")), &QAction::triggered, this, [this, allowed] {
            if (const std::optional<RestaurantTable> table = allowed()) {
                TableTransferMergeDialog dialog(*table, _restaurant, window());
                dialog.exec();
            }
        });
        const bool cleaning = shown.status == TableStatus::paidCleaning && !hasLines;
        connect(menu->addAction(cleaning ? QStringLiteral("Table Propre (Remettre Libre)") : QStringLiteral("Libérer / Table Propre")),
                &QAction::triggered, this, [this, allowed] {
                    const std::optional<RestaurantTable> table = allowed();
                    if (!table)
                        return;
                    // The amount owed as the check stands when the entry is chosen.
                    const std::optional<OrderTab> tab = _cart.findTabForTable(table->id);
                    const double owed = tab && !tab->items.isEmpty() ? tab->remainingBalanceTtc(_cart.settings()) : table->totalAmount;
                    TableActionDialog::confirmAndClearTable(_cart, this, _restaurant, *table, owed);
                });
    }
    menu->popup(_grid->viewport()->mapToGlobal(position));
}
