// The section dialog's content, drawn again from the holders, and its two paints.
#include "views/restaurant/waiter_section_assignment_dialog.h"

#include <exception>

#include <QHBoxLayout>
#include <QListView>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>

#include "config/app_theme.h"
#include "providers/auth_provider.h"
#include "providers/restaurant_provider.h"
#include "utils/log.h"
#include "views/restaurant/waiter_section_brush_chip.h"
#include "views/restaurant/waiter_section_colors.h"
#include "views/restaurant/waiter_section_rules.h"
#include "views/restaurant/waiter_section_table_model.h"
#include "views/sales_screen/glyph_icon.h"
#include "views/widgets/cart_panel_support.h"

using namespace CartViews;

namespace {

// Joins ids and names into one string that refreshBrushes compares with the last one: operators 3
// "Ana" and 7 "Luc" give "3=Ana|7=Luc|". A rename, an arrival, a departure or a new order changes
// it. An empty list gives an empty key, which equals the initial _brushesKey, so nothing is built
// for it.
QString identityKey(const QList<PosUser>& users)
{
    QString key;
    for (const PosUser& user : users)
        key += QString::number(user.id) + QLatin1Char('=') + user.name + QLatin1Char('|');
    return key;
}

// Reserves room for the horizontal scroll bar even while it is hidden, so that its appearance
// doesn't cover the chips. A host hint of 46 with a bar of 14 gives 46 + 14 + 2 = 62 px.
void fitScrollerHeight(QScrollArea* scroll, QWidget* host)
{
    scroll->setFixedHeight(host->sizeHint().height() + scroll->horizontalScrollBar()->sizeHint().height() + 2);
}

} // namespace

// The fallback is worked out on each call and never stored: while nothing is selected, the floor
// shown follows whichever floor comes first in the list. A selected id is returned as it is,
// without being looked up among the floors.
std::optional<QString> WaiterSectionAssignmentDialog::effectiveFloorId() const
{
    if (_selectedFloorId)
        return _selectedFloorId;
    const QList<Floor> floors = _restaurant.floors();
    return floors.isEmpty() ? std::nullopt : std::optional<QString>(floors.first().id);
}

void WaiterSectionAssignmentDialog::setBrush(const std::optional<PosUser>& brush)
{
    _brush = brush;
    refresh();
}

void WaiterSectionAssignmentDialog::selectFloor(const QString& floorId)
{
    _selectedFloorId = floorId;
    refresh();
}

// Redraws everything from the holders. The operators and the brush come first, because the chips,
// the whole-floor button and the tile marks are all drawn from them. Until _started is set the
// operators are not read, and the rest is drawn from the list as it stands.
void WaiterSectionAssignmentDialog::refresh()
{
    const QList<RestaurantTable> all = _restaurant.allTables();
    if (_started) {
        _operators = WaiterSectionRules::activeOperators(_auth.data());
        // A renamed operator paints under the new name.
        if (_brush) {
            for (const PosUser& user : std::as_const(_operators))
                if (user.id == _brush->id)
                    _brush = user;
        }
    }
    refreshBrushes(all);
    refreshFloors();
    refreshActions();
    refreshTiles();
}

void WaiterSectionAssignmentDialog::refreshBrushes(const QList<RestaurantTable>& allTables)
{
    const QString key = identityKey(_operators);
    // Chips are rebuilt only when the operators differ; a change of counts or of brush goes
    // through setLook on the existing ones.
    if (key != _brushesKey) {
        _brushesKey = key;
        // deleteLater, not delete: a chip's own click leads here through setBrush and refresh, so
        // the chip may still be delivering its signal.
        for (WaiterSectionBrushChip* chip : std::as_const(_operatorChips))
            chip->deleteLater();
        _operatorChips.clear();
        int at = 1; // after the unassigned brush
        for (const PosUser& user : std::as_const(_operators)) {
            auto* chip = new WaiterSectionBrushChip(QStringLiteral("section_brush_user_") + QString::number(user.id), user.name, _brushHost);
            chip->setProperty("operatorId", user.id);
            const qint64 id = user.id;
            // The click handler keeps only the id and looks the operator up when clicked. If that
            // id is no longer in the list, the brush stays as it was.
            connect(chip, &QPushButton::clicked, this, [this, id] {
                playClick(this);
                // A copy: setBrush reads the operators again.
                std::optional<PosUser> chosen;
                for (const PosUser& candidate : std::as_const(_operators))
                    if (candidate.id == id)
                        chosen = candidate;
                if (chosen)
                    setBrush(chosen);
            });
            _brushRow->insertWidget(at++, chip);
            _operatorChips << chip;
        }
    }
    _unassignedChip->setLook(QColor::fromRgba(WaiterSectionColors::kUnassigned), WaiterSectionRules::unassignedCount(allTables), !_brush);
    // Chips and operators are paired by index, which holds because the chips were appended in the
    // order of _operators.
    for (int i = 0; i < _operatorChips.size() && i < _operators.size(); ++i) {
        const PosUser& user = _operators.at(i);
        _operatorChips.at(i)->setLook(colorForWaiter(user.id, user.name), WaiterSectionRules::countForUser(allTables, user),
                                      _brush && _brush->id == user.id);
    }
    fitScrollerHeight(_brushScroll, _brushHost);
    // On a narrow row the brush in use stays in sight.
    const qint64 chosenId = _brush ? _brush->id : -1;
    // Scrolls only when the brush changes, with -1 standing for the unassigned one. Going from
    // operator 7 to 9 scrolls; a redraw with 7 still chosen doesn't, so it leaves the manager's
    // own scrolling alone.
    if (chosenId != _shownBrushId) {
        _shownBrushId = chosenId;
        revealChosenBrush();
    }
}

// Relies on the chosen state that setLook has just given the chips, so it must run after they are
// drawn. The 16 px margin keeps the chosen chip off the edge of the row.
void WaiterSectionAssignmentDialog::revealChosenBrush()
{
    for (WaiterSectionBrushChip* chip : std::as_const(_operatorChips))
        if (chip->isChosen())
            _brushScroll->ensureWidgetVisible(chip, 16, 0);
}

QPushButton* WaiterSectionAssignmentDialog::buildFloorChip(const QString& floorId, const QString& label)
{
    auto* chip = new QPushButton(label, _floorHost);
    chip->setObjectName(QStringLiteral("sectionFloorChip"));
    chip->setProperty("floorId", floorId);
    chip->setAutoDefault(false);
    chip->setCheckable(true);
    chip->setCursor(Qt::PointingHandCursor);
    chip->setMinimumHeight(42);
    // selectFloor may rebuild the floor chips, this one included. Since refreshFloors removes them
    // with deleteLater, `chip` still exists when the last line of the handler uses it.
    connect(chip, &QPushButton::clicked, this, [this, chip, floorId] {
        playClick(this);
        selectFloor(floorId);
        // Choosing the chip shown keeps it chosen.
        chip->setChecked(effectiveFloorId() == floorId);
    });
    return chip;
}

void WaiterSectionAssignmentDialog::refreshFloors()
{
    const QList<Floor> floors = _restaurant.floors();
    _floorBar->setVisible(!floors.isEmpty());
    QString key;
    // The table count is part of the key because it is printed on the chip: a floor "Salle" going
    // from 12 to 13 tables must turn "Salle (12)" into "Salle (13)".
    for (const Floor& floor : floors)
        key += floor.id + QLatin1Char('=') + floor.name + QLatin1Char('#') + QString::number(_restaurant.totalCountForFloor(floor.id)) + QLatin1Char('|');
    if (key != _floorsKey) {
        _floorsKey = key;
        for (QPushButton* chip : std::as_const(_floorChips))
            chip->deleteLater();
        _floorChips.clear();
        // Empties the layout of its items, including the stretch added at the end last time; left
        // in place, that stretch would sit before the new chips. Deleting an item doesn't delete
        // its widget.
        while (QLayoutItem* item = _floorRow->takeAt(0))
            delete item;
        for (const Floor& floor : floors) {
            QPushButton* chip = buildFloorChip(
                floor.id, floor.name + QStringLiteral(" (") + QString::number(_restaurant.totalCountForFloor(floor.id)) + QStringLiteral(")"));
            _floorRow->addWidget(chip);
            _floorChips << chip;
        }
        _floorRow->addStretch();
    }
    const std::optional<QString> shown = effectiveFloorId();
    const QColor blue = AppTheme::accentBlueOf(this);
    for (QPushButton* chip : std::as_const(_floorChips)) {
        const bool selected = shown && chip->property("floorId").toString() == *shown;
        // setChecked doesn't emit clicked, so marking the chip here doesn't call selectFloor
        // again.
        chip->setChecked(selected);
        const QColor ink = selected ? blue : AppTheme::textOf(this);
        chip->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2; border: %3px solid %4; border-radius: 21px; padding: 0 16px;"
                                           " font-weight: %5; font-size: 14px; }"
                                           "QPushButton:focus { border: 2px solid %6; }")
                                .arg(colourText(selected ? withAlpha(blue, 0.12) : AppTheme::cardOf(this)), colourText(ink),
                                     selected ? QStringLiteral("2") : QStringLiteral("1"),
                                     colourText(selected ? blue : AppTheme::borderOf(this)), selected ? QStringLiteral("700") : QStringLiteral("600"),
                                     colourText(blue.darker(140))));
    }
    fitScrollerHeight(_floorScroll, _floorHost);
}

void WaiterSectionAssignmentDialog::refreshActions()
{
    const bool hasFloor = effectiveFloorId().has_value();
    _wholeFloor->setVisible(hasFloor);
    // With the unassigned brush the whole-floor button already frees the floor, so the separate
    // reset button is shown only while an operator is the brush.
    _resetFloor->setVisible(hasFloor && _brush.has_value());
    _wholeFloor->setEnabled(!_isBusy);
    _resetFloor->setEnabled(!_isBusy);
    _wholeFloorText = _brush ? QStringLiteral("Assigner toute la salle à ") + _brush->name : QStringLiteral("Libérer toute cette salle");
    const QColor colour = _brush ? colorForWaiter(_brush->id, _brush->name) : QColor::fromRgba(WaiterSectionColors::kUnassigned);
    _wholeFloor->setIcon(glyphIcon(_isBusy ? QStringLiteral("sync") : QStringLiteral("check_circle"), Qt::white, 20));
    _wholeFloor->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border: none; border-radius: 12px; font-weight: 700;"
                                              " font-size: 14px; padding: 0 16px; min-height: 44px; text-align: left; }"
                                              "QPushButton:disabled { background: %2; }"
                                              "QPushButton:focus { border: 2px solid %3; }")
                                   .arg(colourText(colour), colourText(withAlpha(colour, 0.45)), colourText(colour.darker(160))));
    // Comes last because the layout depends on the button text and on which buttons are visible,
    // both settled above.
    relayoutActions();
}

void WaiterSectionAssignmentDialog::refreshTiles()
{
    const std::optional<QString> floorId = effectiveFloorId();
    // Without any floor the grid shows all the tables, so single tables can still be painted while
    // the whole-floor buttons are hidden.
    const QList<RestaurantTable> tables = floorId ? _restaurant.tablesForFloor(*floorId) : _restaurant.allTables();
    QList<WaiterSectionTile> tiles;
    for (const RestaurantTable& table : tables) {
        WaiterSectionTile tile;
        tile.table = table;
        tile.assigned = table.hasAssignedWaiter();
        if (tile.assigned) {
            // A table can count as assigned with a missing or blank name. The tile then reads
            // "Serveur", while the colour below is still worked out from the stored id and name.
            const QString name = table.assignedWaiterName.value_or(QString()).trimmed();
            tile.waiterName = name.isEmpty() ? QStringLiteral("Serveur") : name;
            tile.colour = colorForWaiter(table.assignedWaiterId, table.assignedWaiterName);
            // Stays false for an unassigned table, and for every table while the unassigned brush
            // is in use.
            tile.ofBrush = _brush && WaiterSectionRules::isInSectionOf(table, *_brush);
        }
        tiles << tile;
    }
    _model->setTiles(tiles);
    _pages->setCurrentIndex(tiles.isEmpty() ? 1 : 0);
}

void WaiterSectionAssignmentDialog::tapTile(int row)
{
    // A row outside the model, such as -1 for an invalid index, is ignored.
    if (row < 0 || row >= _model->rowCount())
        return;
    _assignSingleTable(_model->tile(row).table);
}

void WaiterSectionAssignmentDialog::_assignSingleTable(const RestaurantTable& table)
{
    if (_isBusy)
        return;
    playClick(this);
    // Both paints share this flag: a tap arriving while a write runs is dropped, not queued. It is
    // set before refreshActions so that the buttons are drawn disabled.
    _isBusy = true;
    refreshActions();
    // The table as stored now: another station may have moved it to a section meanwhile.
    const RestaurantTable current = _restaurant.findTableById(table.id).value_or(table);
    // Whether the tap adds or removes is decided from the fresh table. If another station has just
    // put it in this brush's section, the tap takes it out.
    const WaiterSectionRules::Assignment assignment = WaiterSectionRules::paintFor(current, _brush);
    QPointer<WaiterSectionAssignmentDialog> self(this);
    try {
        _restaurant.assignWaiterToTables({current.id}, assignment.waiterId, assignment.waiterName);
    } catch (const std::exception& error) {
        // The tiles keep the last state read; the manager sees the tap did not take.
        kWarning("WaiterSectionAssignmentDialog") << "Section of table" << current.id << "not written:" << error.what();
    }
    // The dialog may be destroyed while the write runs; touching _isBusy after that would write to
    // freed memory. When it still exists, a failed write also reaches the lines below, so the
    // buttons are enabled again.
    if (!self)
        return;
    _isBusy = false;
    refresh();
}

void WaiterSectionAssignmentDialog::_assignWholeFloor(const QString& floorId, bool clear)
{
    if (_isBusy)
        return;
    playClick(this);
    _isBusy = true;
    refreshActions();
    // Copied before the write, so the id and the name passed come from the same operator. `clear`
    // wins over the brush: both values are then empty, which frees the floor.
    const std::optional<PosUser> waiter = clear ? std::nullopt : _brush;
    QPointer<WaiterSectionAssignmentDialog> self(this);
    try {
        _restaurant.assignWaiterToFloor(floorId, waiter ? std::optional<qint64>(waiter->id) : std::nullopt,
                                        waiter ? std::optional<QString>(waiter->name) : std::nullopt);
    } catch (const std::exception& error) {
        kWarning("WaiterSectionAssignmentDialog") << "Sections of floor" << floorId << "not written:" << error.what();
    }
    if (!self)
        return;
    _isBusy = false;
    refresh();
}
