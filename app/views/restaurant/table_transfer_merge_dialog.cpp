/*
 * Drives the dialog from one hub, refresh(): the mode switch, the room chips, a tap on a row and
 * the change signals of the cart and the restaurant state end there. It rebuilds the candidate
 * list from the current tables, hands it to the list model, then redraws header, segments, chips
 * and footer from the same state. The chosen table is kept apart from the candidates and looked up
 * among them by id, so a choice that the list no longer offers cannot be confirmed. Confirming
 * runs _executeAction(), which writes the tables first, then the cart, then the selection. The
 * widgets must be built before the first refresh(), which uses most of them without a null check.
 */
#include "views/restaurant/table_transfer_merge_dialog.h"

#include <stdexcept>
#include <algorithm>
#include <exception>
#include <utility>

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
#include <QToolButton>
#include <QVBoxLayout>

#include "config/app_theme.h"
#include "providers/cart_provider.h"
#include "providers/restaurant_provider.h"
#include "utils/log.h"
#include "views/restaurant/widgets/order_panel_style.h"
#include "views/sales_screen/glyph_icon.h"
#include "views/widgets/cart_panel_support.h"

using namespace CartViews;

namespace {

// Milliseconds for the notices shown once the dialog has closed; a refusal that leaves it open
// uses 4000 instead.
constexpr int kNoticeMs = 3000;

// fromRgba() keeps the alpha byte, so the constants passed here must carry one: 0xFF102030 is
// opaque, while 0x00102030 would be fully transparent.
QColor rgb(QRgb value)
{
    return QColor::fromRgba(value);
}

// Height in pixels to leave free for the keyboard, 0 when there is no parent, no panel or a hidden
// one. The panel is found by its object name, so renaming it would silently give 0. The
// constructor reads it once; a keyboard opened later does not resize the content.
int keyboardInsetOf(const QWidget* parent)
{
    // The docked on-screen keyboard of the root window, when it is up.
    const QWidget* host = parent ? parent->window() : nullptr;
    const QWidget* keyboard = host ? host->findChild<QWidget*>(QStringLiteral("virtualKeyboardPanel")) : nullptr;
    return keyboard && keyboard->isVisible() ? keyboard->height() : 0;
}

QIcon modeIcon(bool merge, const QColor& colour, int pixelSize)
{
    return merge ? TableTransferCandidateModel::mergeIcon(colour, pixelSize) : glyphIcon(QStringLiteral("swap_horiz"), colour, pixelSize);
}

// Turns an empty room name into "none", the form in which the cart calls below receive a missing
// name.
std::optional<QString> nonEmpty(const QString& text)
{
    return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}

} // namespace

// A 1024 x 768 window with a 300 px keyboard gives 580 x 436: 992 is capped at 580, and 768 - 300
// - 32 = 436 is within range. The lower bound wins on tiny windows: a width of 280 gives 248,
// raised to 260.
QSize TableTransferMergeDialog::contentSizeFor(QSize window, int keyboardInset)
{
    return {std::clamp(window.width() - 32, 260, 580), std::clamp(window.height() - keyboardInset - 32, 260, 660)};
}

// The size comes from the parent's window, as the base class needs it before this dialog has one
// of its own. The icon, accent and one-space subtitle given here are starting values that
// refreshHeader() replaces for the current mode.
TableTransferMergeDialog::TableTransferMergeDialog(const RestaurantTable& sourceTable, RestaurantProvider& restaurant, QWidget* parent)
    : PosDialogShell({QStringLiteral("Table ") + sourceTable.name + QStringLiteral(" — Transférer / Fusionner"), QStringLiteral(" "),
                      QStringLiteral("swap_horiz"), TableTransferCandidateModel::accentOf(false),
                      contentSizeFor(OrderPanelStyle::windowSizeOf(parent), keyboardInsetOf(parent)).width(),
                      contentSizeFor(OrderPanelStyle::windowSizeOf(parent), keyboardInsetOf(parent)).height(), true},
                     parent)
    , _source(sourceTable)
    , _restaurant(restaurant)
    , _cart(CartViews::cart(parent))
{
    setObjectName(QStringLiteral("tableTransferMergeDialog"));
    setModal(true);
    // These labels belong to the shell and are found by object name; either may be null, which
    // refreshHeader() checks.
    _headerIcon = findChild<QLabel*>(QStringLiteral("posDialogShellIcon"));
    _subtitle = findChild<QLabel*>(QStringLiteral("posDialogShellSubtitle"));
    // Bound to pressed, which comes before clicked, so the sound starts before the button is
    // released.
    if (auto* close = findChild<QToolButton*>(QStringLiteral("posDialogShellClose")))
        connect(close, &QToolButton::pressed, this, [this] { playClick(this); });
    buildBody();
    buildFooter();
    // Without a cart, the restaurant state alone triggers redraws, and isInService() judges by
    // table status alone.
    if (_cart)
        connect(_cart, &CartProvider::changed, this, [this] { _redraw.schedule(); });
    // Another station seating or freeing a table changes what can be offered.
    connect(&_restaurant, &RestaurantProvider::changed, this, [this] { _redraw.schedule(); });
    // Must follow both builders: refresh() dereferences the model, pages and footer buttons.
    refresh();
}

TableTransferMergeDialog::~TableTransferMergeDialog() = default;

// Creates the fixed widgets, top to bottom: mode segments, room chips, then the pages. Texts,
// colours and rows that depend on the state are left to refresh().
void TableTransferMergeDialog::buildBody()
{
    auto* body = new QWidget(this);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(14, 12, 14, 6);
    column->setSpacing(10);

    auto* segments = new QHBoxLayout();
    segments->setSpacing(8);
    // The builder captures by reference and is used only inside this method; the click handler
    // outlives it, so it copies `merge`.
    const auto segment = [&](const QString& label, const char* name, bool merge) {
        auto* button = new QPushButton(label, body);
        button->setObjectName(QString::fromLatin1(name));
        // Push buttons in a QDialog are auto-default unless told otherwise, and a focused one
        // would take Enter from the confirm button.
        button->setAutoDefault(false);
        button->setMinimumHeight(48);
        button->setIconSize(QSize(20, 20));
        button->setCursor(Qt::PointingHandCursor);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        connect(button, &QPushButton::clicked, this, [this, merge] {
            // setMergeMode() has the same guard; this one also keeps the click sound from playing
            // on the segment already active.
            if (merge == _isMergeMode)
                return;
            playClick(this);
            setMergeMode(merge);
        });
        segments->addWidget(button, 1);
        return button;
    };
    _transferSegment = segment(QStringLiteral("Transférer"), "transferModeTransfer", false);
    _mergeSegment = segment(QStringLiteral("Fusionner"), "transferModeMerge", true);
    column->addLayout(segments);

    _chipsScroll = new QScrollArea(body);
    _chipsScroll->setObjectName(QStringLiteral("transferFloorChips"));
    _chipsScroll->setFrameShape(QFrame::NoFrame);
    _chipsScroll->setWidgetResizable(true);
    _chipsScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    _chipsScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The height is set by refreshChips() once the chips exist; the fixed policy leaves the spare
    // height to the pages.
    _chipsScroll->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    _chipsScroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    _chipsHost = new QWidget(_chipsScroll);
    _chipsHost->setObjectName(QStringLiteral("transferFloorChipsHost"));
    // Limited to the host by its id, so the rule does not reach the chips inside it.
    _chipsHost->setStyleSheet(QStringLiteral("#transferFloorChipsHost { background: transparent; }"));
    _chipsRow = new QHBoxLayout(_chipsHost);
    _chipsRow->setContentsMargins(0, 0, 0, 0);
    _chipsRow->setSpacing(8);
    _chipsScroll->setWidget(_chipsHost);
    column->addWidget(_chipsScroll);

    _pages = new QStackedWidget(body);
    _pages->setObjectName(QStringLiteral("transferPages"));
    _model = new TableTransferCandidateModel(this);
    _list = new QListView(_pages);
    _list->setObjectName(QStringLiteral("transferCandidateList"));
    _list->setModel(_model);
    // A view does not own its delegate; the list is given as parent so that both are freed
    // together.
    _list->setItemDelegate(new TableTransferCandidateDelegate(_list));
    // Lets the view measure one row and reuse the result, which holds as long as the delegate
    // gives all rows the same size.
    _list->setUniformItemSizes(true);
    // The chosen row is marked through the model's setSelectedId(), not the view's selection. The
    // view still has a current index, which eventFilter() uses for Space.
    _list->setSelectionMode(QAbstractItemView::NoSelection);
    _list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    _list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _list->setFrameShape(QFrame::NoFrame);
    _list->setMouseTracking(true);
    _list->setStyleSheet(QStringLiteral("QListView { background: transparent; }"));
    _list->verticalScrollBar()->setSingleStep(24);
    _list->installEventFilter(this);
    connect(_list, &QListView::clicked, this, [this](const QModelIndex& index) { tapCandidate(index.row()); });
    // Page 0 is the list and page 1, added below, the empty message; refresh() switches by these
    // indexes, so the order of the two addWidget() calls matters.
    _pages->addWidget(_list);

    auto* empty = new QWidget(_pages);
    auto* emptyColumn = new QVBoxLayout(empty);
    emptyColumn->setContentsMargins(24, 24, 24, 24);
    emptyColumn->setSpacing(10);
    emptyColumn->addStretch();
    _emptyIcon = iconLabel(QStringLiteral("table_restaurant"), 44, AppTheme::textSubtleOf(this), empty);
    _emptyIcon->setAlignment(Qt::AlignCenter);
    emptyColumn->addWidget(_emptyIcon);
    _emptyText = new QLabel(empty);
    _emptyText->setObjectName(QStringLiteral("transferEmptyText"));
    _emptyText->setAlignment(Qt::AlignCenter);
    _emptyText->setWordWrap(true);
    _emptyText->setStyleSheet(QStringLiteral("color: %1; font-size: 14px; font-weight: 600;").arg(colourText(AppTheme::textMutedOf(this))));
    emptyColumn->addWidget(_emptyText);
    emptyColumn->addStretch();
    _pages->addWidget(empty);
    column->addWidget(_pages, 1);
    setBody(body);
}

// Builds the two buttons; refreshFooter() sets the confirm button's text, icon and colours and
// enables or disables both.
void TableTransferMergeDialog::buildFooter()
{
    auto* footer = new QWidget(this);
    auto* row = new QHBoxLayout(footer);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    _cancel = new QPushButton(QStringLiteral("Annuler"), footer);
    _cancel->setObjectName(QStringLiteral("transferCancel"));
    _cancel->setAutoDefault(false);
    _cancel->setCursor(Qt::PointingHandCursor);
    styleButton(_cancel, AppTheme::cardOf(this), AppTheme::textOf(this), 50, AppTheme::borderStrongOf(this));
    _cancel->setMinimumWidth(110);
    connect(_cancel, &QPushButton::clicked, this, [this] {
        playClick(this);
        reject();
    });
    _confirm = new QPushButton(footer);
    _confirm->setObjectName(QStringLiteral("transferConfirm"));
    // Enter presses this button from the dialog's other controls; the list handles the key itself
    // in eventFilter().
    _confirm->setDefault(true);
    _confirm->setMinimumHeight(50);
    _confirm->setIconSize(QSize(20, 20));
    _confirm->setCursor(Qt::PointingHandCursor);
    _confirm->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(_confirm, &QPushButton::clicked, this, &TableTransferMergeDialog::confirm);
    row->addWidget(_cancel);
    row->addWidget(_confirm, 1);
    setFooter(footer);
}

// Colours are fixed from `selected` when the chip is made, so a change of filter needs new chips,
// which refreshChips() makes. The caller adds the returned chip to the row.
QPushButton* TableTransferMergeDialog::_buildFloorFilterChip(const QString& label, std::function<void()> onTap, bool selected)
{
    auto* chip = new QPushButton(label, _chipsHost);
    chip->setObjectName(QStringLiteral("transferFloorChip"));
    chip->setAutoDefault(false);
    chip->setCheckable(true);
    chip->setChecked(selected);
    chip->setCursor(Qt::PointingHandCursor);
    chip->setMinimumHeight(40);
    const QColor blue = rgb(OrderPanelStyle::blue);
    const QColor ink = selected ? blue : AppTheme::textOf(this);
    const QColor ground = selected ? withAlpha(blue, 0.12) : AppTheme::cardOf(this);
    const QString border = selected ? QStringLiteral("1.5px solid ") + colourText(blue) : QStringLiteral("1px solid ") + colourText(AppTheme::borderOf(this));
    chip->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2; border: %3; border-radius: 20px; padding: 0 16px; font-weight: %4; }"
                                       "QPushButton:focus { border: 2px solid %5; }")
                            .arg(colourText(ground), colourText(ink), border, selected ? QStringLiteral("700") : QStringLiteral("600"),
                                 colourText(AppTheme::accentBlueOf(this))));
    // `onTap` leads through setFloorFilter() to refreshChips(), which discards this very chip
    // while its click is still being handled; deleteLater() there keeps the chip and this closure
    // alive until the handler returns.
    connect(chip, &QPushButton::clicked, this, [this, onTap = std::move(onTap)] {
        playClick(this);
        onTap();
    });
    return chip;
}

// Falls back to tables() when allTables() is empty, so the list can still offer what that one
// holds.
QList<RestaurantTable> TableTransferMergeDialog::sourceList() const
{
    const QList<RestaurantTable> all = _restaurant.allTables();
    return all.isEmpty() ? _restaurant.tables() : all;
}

// A table counts as in service when its status is not free, or when the cart holds a tab with
// items for it. A table marked free whose tab has two items is therefore offered for merging and
// not for transfer; a tab without items changes nothing.
bool TableTransferMergeDialog::isInService(const RestaurantTable& table, const CartProvider* cart) const
{
    if (table.status != TableStatus::free)
        return true;
    if (!cart)
        return false;
    const std::optional<OrderTab> tab = cart->findTabForTable(table.id);
    return tab && !tab->items.isEmpty();
}

// Returns the candidate's copy, refreshed with the list, rather than the one stored at the tap.
// The stored choice survives a filter that hides it: choose a table in room A, filter on room B
// and this gives none; show all rooms again and the table is chosen once more.
std::optional<RestaurantTable> TableTransferMergeDialog::target() const
{
    if (!_selectedTargetTable)
        return std::nullopt;
    for (const TransferCandidate& candidate : _candidates)
        if (candidate.table.id == _selectedTargetTable->id)
            return candidate.table;
    return std::nullopt;
}

void TableTransferMergeDialog::setMergeMode(bool merge)
{
    if (merge == _isMergeMode)
        return;
    _isMergeMode = merge;
    // A table offered in one mode is excluded from the other, so the choice cannot carry over.
    _selectedTargetTable.reset();
    refresh();
}

// No value means all rooms. The choice is not cleared here; target() ignores it while the filter
// hides it.
void TableTransferMergeDialog::setFloorFilter(const std::optional<QString>& floorId)
{
    _floorFilterId = floorId;
    refresh();
}

void TableTransferMergeDialog::tapCandidate(int row)
{
    // The row may come from a caller other than the view, so it is checked against the current
    // list.
    if (row < 0 || row >= _candidates.size())
        return;
    playClick(this);
    // This reference points into _candidates, which refresh() replaces; the table is copied into
    // the choice before that call.
    const RestaurantTable& tapped = _candidates.at(row).table;
    // A tap on the table already chosen clears the choice.
    if (const std::optional<RestaurantTable> current = target(); current && current->id == tapped.id)
        _selectedTargetTable.reset();
    else
        _selectedTargetTable = tapped;
    refresh();
}

// Recomputes the whole display from the holders. Order matters: _candidates is replaced before
// target() searches it, and the footer is redrawn last from the same list.
void TableTransferMergeDialog::refresh()
{
    CartProvider* cart = _cart.data();
    QList<TransferCandidate> candidates;
    for (const RestaurantTable& table : sourceList()) {
        if (table.id == _source.id)
            continue;
        if (_floorFilterId && table.floorId != *_floorFilterId)
            continue;
        // One comparison serves both modes: transfer (false) keeps the tables not in service,
        // merge (true) those in service.
        if (isInService(table, cart) != _isMergeMode)
            continue;
        TransferCandidate candidate;
        candidate.table = table;
        candidate.floorName = _restaurant.floorNameForId(table.floorId);
        const std::optional<OrderTab> tab = cart ? cart->findTabForTable(table.id) : std::nullopt;
        // The open tab's total, under the cart's settings, takes precedence over the amount stored
        // on the table, which is used when there is no tab or no cart.
        candidate.amount = tab ? tab->totalTtc(cart->settings()) : table.totalAmount;
        candidates << candidate;
    }
    _candidates = candidates;
    _model->setCandidates(_candidates, _isMergeMode);
    const std::optional<RestaurantTable> chosen = target();
    // An empty id tells the model that no row is chosen.
    _model->setSelectedId(chosen ? chosen->id : QString());
    _emptyText->setText(_isMergeMode ? QStringLiteral("Aucune autre table occupée disponible pour la fusion.")
                                     : QStringLiteral("Aucune table libre disponible pour le transfert."));
    _pages->setCurrentIndex(_candidates.isEmpty() ? 1 : 0);
    refreshHeader();
    refreshModeSwitch();
    refreshChips();
    refreshFooter();
}

void TableTransferMergeDialog::refreshHeader()
{
    const QColor accent = TableTransferCandidateModel::accentOf(_isMergeMode);
    if (_headerIcon) {
        const int size = isCompactHeader() ? 18 : 22;
        _headerIcon->setPixmap(modeIcon(_isMergeMode, accent, size).pixmap(QSize(size, size)));
        _headerIcon->setStyleSheet(QStringLiteral("background: %1; border-radius: 8px;").arg(colourText(withAlpha(accent, 0.12))));
    }
    if (_subtitle) {
        _subtitle->setText(_isMergeMode ? QStringLiteral("Touchez une table occupée puis confirmez la fusion")
                                        : QStringLiteral("Touchez une table libre puis confirmez le transfert"));
    }
}

// Fills the active segment with its mode's accent and leaves the other on the card colour. The
// accessible name repeats the state in words, since colour alone does not reach a screen reader.
void TableTransferMergeDialog::refreshModeSwitch()
{
    for (QPushButton* button : {_transferSegment, _mergeSegment}) {
        const bool merge = button == _mergeSegment;
        const bool active = merge == _isMergeMode;
        const QColor colour = TableTransferCandidateModel::accentOf(merge);
        const QColor ink = active ? QColor(Qt::white) : AppTheme::textOf(this);
        button->setIcon(modeIcon(merge, ink, 20));
        button->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2; border: 1px solid %3; border-radius: 12px; font-weight: 700;"
                                             " font-size: 15px; padding: 0 12px; }"
                                             "QPushButton:focus { border: 2px solid %4; }")
                                  .arg(colourText(active ? colour : AppTheme::cardOf(this)), colourText(ink),
                                       colourText(active ? colour : AppTheme::borderOf(this)),
                                       colourText(active ? colour.darker(140) : AppTheme::accentBlueOf(this))));
        button->setAccessibleName(button->text() + (active ? QStringLiteral(" (actif)") : QString()));
    }
}

void TableTransferMergeDialog::refreshChips()
{
    const QList<Floor> floors = _restaurant.floors();
    // The key sums up what the chips show: with no filter and two rooms it reads
    // "*|1=Salle|2=Terrasse". While it is unchanged the chips are kept, with their focus and
    // scroll position, although refresh() runs on every cart change.
    QString key = _floorFilterId.value_or(QStringLiteral("*"));
    for (const Floor& floor : floors)
        key += QStringLiteral("|") + floor.id + QStringLiteral("=") + floor.name;
    if (key == _chipsKey)
        return;
    _chipsKey = key;
    for (QPushButton* chip : std::as_const(_chips))
        chip->deleteLater();
    _chips.clear();
    // takeAt() hands over the layout item, stretch included, but not the widget in it; the chips
    // themselves are released by deleteLater() above.
    while (QLayoutItem* item = _chipsRow->takeAt(0))
        delete item;
    // With one room or none there is nothing to filter, so the strip is hidden and left empty.
    _chipsScroll->setVisible(floors.size() > 1);
    if (floors.size() <= 1)
        return;
    _chips << _buildFloorFilterChip(QStringLiteral("Toutes les salles"), [this] { setFloorFilter(std::nullopt); }, !_floorFilterId);
    for (const Floor& floor : floors) {
        // Copied for the click handler, which outlives the local list of floors.
        const QString id = floor.id;
        QPushButton* chip = _buildFloorFilterChip(floor.name, [this, id] { setFloorFilter(id); }, _floorFilterId == id);
        chip->setProperty("floorId", id);
        _chips << chip;
    }
    for (QPushButton* chip : std::as_const(_chips))
        _chipsRow->addWidget(chip);
    _chipsRow->addStretch();
    // Room for the horizontal scroll bar is always reserved, so it does not cover the chips when
    // it appears: chips of 40 and a bar of 16 give 58.
    const int scrollBar = _chipsScroll->horizontalScrollBar()->sizeHint().height();
    _chipsScroll->setFixedHeight(_chipsHost->sizeHint().height() + scrollBar + 2);
}

// Names the move on the button, source first: "Fusionner T1 + T5", or "Confirmer le transfert T1 →
// T5". Without a target the button is disabled and asks for a table.
void TableTransferMergeDialog::refreshFooter()
{
    const std::optional<RestaurantTable> chosen = target();
    const QColor accent = TableTransferCandidateModel::accentOf(_isMergeMode);
    _cancel->setEnabled(!_isProcessing);
    _confirm->setEnabled(chosen.has_value() && !_isProcessing);
    QString label = QStringLiteral("Sélectionnez une table");
    if (chosen) {
        label = _isMergeMode ? QStringLiteral("Fusionner ") + _source.name + QStringLiteral(" + ") + chosen->name
                             : QStringLiteral("Confirmer le transfert ") + _source.name + QStringLiteral(" → ") + chosen->name;
    }
    _confirm->setText(label);
    // Reads the enabled state set above, so it must stay after setEnabled().
    const QColor iconInk = _confirm->isEnabled() ? QColor(Qt::white) : withAlpha(Qt::white, 0.7);
    _confirm->setIcon(_isProcessing ? glyphIcon(QStringLiteral("sync"), Qt::white, 20)
                      : _isMergeMode ? TableTransferCandidateModel::mergeIcon(iconInk, 20)
                                     : glyphIcon(QStringLiteral("check"), iconInk, 20));
    _confirm->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border: none; border-radius: 12px; font-weight: 700;"
                                           " font-size: 15px; padding: 0 16px; }"
                                           "QPushButton:disabled { background: %2; color: %3; }"
                                           "QPushButton:focus { border: 2px solid %4; }")
                                .arg(colourText(accent), colourText(withAlpha(accent, 0.25)), colourText(withAlpha(Qt::white, 0.7)),
                                     colourText(accent.darker(150))));
}

void TableTransferMergeDialog::confirm()
{
    const std::optional<RestaurantTable> chosen = target();
    // Enter on the list comes here without passing through the button, so its disabled state does
    // not protect this path.
    if (!chosen || _isProcessing || _outcome)
        return;
    // `chosen` is a local copy, so the reference passed on stays valid when a refresh replaces
    // _candidates during the move.
    _executeAction(_cart.data(), *chosen);
}

void TableTransferMergeDialog::_executeAction(CartProvider* cart, const RestaurantTable& target)
{
    // A second tap while the move runs, or on a dialog the first move has closed, moves nothing.
    if (_isProcessing || _outcome)
        return;
    // Raised before the calls below, so a tap or a key handled while they run finds it set.
    _isProcessing = true;
    refreshFooter();
    // The calls below may run other handlers that destroy the dialog or its parent. Both are
    // watched, and what is needed afterwards is copied into locals rather than read from `this`.
    QPointer<TableTransferMergeDialog> self(this);
    QPointer<QWidget> host(parentWidget());
    RestaurantProvider& restaurant = _restaurant;
    const RestaurantTable source = _source;
    const bool merge = _isMergeMode;
    const QString floorId = target.floorId;
    const QString floorName = restaurant.floorNameForId(floorId);
    bool ok = false;
    try {
        if (merge) {
            ok = restaurant.mergeTables(source.id, target.id);
            // A merge refused with its reason (two running games, the master away) is told as a
            // refused transfer is, rather than as an unexplained failure.
            if (!ok && !restaurant.lastMoveRefusal().isEmpty())
                throw std::runtime_error(restaurant.lastMoveRefusal().toStdString());
            // The cart follows only after the tables have moved; on a refusal the check stays with
            // the source table.
            if (ok && cart)
                cart->mergeTableTabs(source.id, target, nonEmpty(floorName));
        } else {
            ok = restaurant.transferTable(source.id, target.id);
            if (ok && cart)
                cart->reassignTableTab(source.id, target, nonEmpty(floorName));
        }
        if (ok) {
            if (!restaurant.selectedFloor() || restaurant.selectedFloor()->id != floorId)
                restaurant.selectFloor(floorId);
            // The table is read again because `target` still holds its state from before the move;
            // that older copy is used only if the id is no longer found.
            restaurant.selectTable(restaurant.findTableById(target.id).value_or(target));
        }
    } catch (const std::exception& error) {
        // A refused transfer (the target was seated meanwhile, ...): nothing was written; the
        // plan is read again and the dialog stays open with the reason, so another table can
        // be chosen. A write the file refused has no reason for the staff: they are told it
        // was not recorded.
        QString reason = restaurant.lastMoveRefusal();
        if (reason.isEmpty()) {
            kWarning("TableTransferMergeDialog") << "table move not written:" << error.what();
            reason = QStringLiteral("Le transfert n'a pas pu être enregistré : réessayez.");
        }
        if (host)
            playError(host);
        // Runs even if the dialog is gone, since the restaurant state is held by its own
        // reference.
        restaurant.loadRestaurantData(true, true);
        if (self) {
            // Cleared before refresh() so the footer becomes usable again. _outcome stays empty,
            // so another attempt is accepted. If the reload shows the target in service, a
            // transfer no longer lists it and another table has to be chosen.
            _isProcessing = false;
            showNotice(host ? host.data() : this, reason, NoticeTone::error, 4000, rgb(OrderPanelStyle::red));
            refresh();
        }
        return;
    }
    if (host) {
        if (ok)
            playSuccess(host);
        else
            playError(host);
    }
    if (!self)
        return;
    // Set before done(), whose finished signal can lead a listener to read outcome().
    _outcome = ok;
    done(ok ? QDialog::Accepted : QDialog::Rejected);
    if (host) {
        // The dialog has closed, so the result is shown on the parent, after removing any notice
        // still there.
        hideNotice(host);
        // Reached when the move returned false without throwing; unlike a refusal with a reason,
        // this closes the dialog.
        if (!ok) {
            showNotice(host, QStringLiteral("Impossible d'effectuer l'opération demandée."), NoticeTone::error, kNoticeMs, rgb(OrderPanelStyle::red));
        } else if (merge) {
            showNotice(host, QStringLiteral("Tables ") + source.name + QStringLiteral(" et ") + target.name + QStringLiteral(" fusionnées avec succès."),
                       NoticeTone::success, kNoticeMs, rgb(OrderPanelStyle::amber));
        } else {
            showNotice(host, QStringLiteral("Table ") + source.name + QStringLiteral(" transférée vers Table ") + target.name + u'.',
                       NoticeTone::success, kNoticeMs, rgb(OrderPanelStyle::green));
        }
    }
    // From here on _outcome, no longer this flag, is what stops a second move.
    _isProcessing = false;
    refreshFooter();
}

void TableTransferMergeDialog::showEvent(QShowEvent* event)
{
    PosDialogShell::showEvent(event);
    // A dialog can be shown more than once; the placement is done on the first show only.
    if (_started)
        return;
    _started = true;
    OrderPanelStyle::fillHeightCentred(this);
}

bool TableTransferMergeDialog::eventFilter(QObject* watched, QEvent* event)
{
    // On the list, Space chooses the row in focus and Enter confirms, as everywhere in the dialog.
    if (watched == _list && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Space && _list->currentIndex().isValid()) {
            tapCandidate(_list->currentIndex().row());
            return true;
        }
        // Key_Return is the main key, Key_Enter the one on the numeric keypad.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            confirm();
            return true;
        }
    }
    return PosDialogShell::eventFilter(watched, event);
}
