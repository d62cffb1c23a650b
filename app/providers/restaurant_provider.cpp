/*
 * Keeps the floor plan in memory in step with the database and carries out the table operations on
 * it. Reads fill _floors and _allTables; the selected floor's _tables and the selected table are
 * derived from them, and the counters and lookups work on these lists alone. Operations write to
 * the hospitality store, then either re-read the lists or leave that to the database's restaurant
 * signal; saveTable alone shows its change before storing it. Merges and transfers go through one
 * routing function, which picks the master till or the local database, and share one follow-up
 * once the move is stored.
 */
#include "providers/restaurant_provider.h"

#include "core/database/pos_database.h"
#include "core/database/hospitality_store.h"
#include "core/network/till_table_move_client.h"
#include "utils/log.h"
#include "utils/money.h"

namespace {

// A secondary till's moves are made by its master, whose database the kitchen and every other
// station follow; a master or a till on its own moves in its own database. Throws
// TableMoveException with the French reason of a refusal, the master being away included.
bool moveTablesOnStation(PosDatabase& database, const QString& sourceTableId, const QString& targetTableId, bool merge)
{
    // With the master away the move is refused rather than made locally, as a local move would
    // leave this till with a plan the other stations do not follow.
    switch (TillTableMoveClient::pathFor(database)) {
    case TillTableMoveClient::Path::masterAway:
        throw TableMoveException(TillTableMoveClient::masterAwayMessage(merge));
    case TillTableMoveClient::Path::master: {
        const TillTableMoveClient::Outcome outcome = TillTableMoveClient::moveThroughMaster(database, sourceTableId, targetTableId, merge);
        // The master's refusal is thrown as the same exception as an absent master, so callers
        // handle a single kind of refusal. Without a refusal, done may still be false, and the
        // callers then take the move as not made.
        if (outcome.refusal)
            throw TableMoveException(*outcome.refusal);
        return outcome.done;
    }
    case TillTableMoveClient::Path::local:
        break;
    }
    // Reached only on the local path: the other two cases have thrown or returned by now.
    return merge ? database.hospitality().mergeTables(sourceTableId, targetTableId) : database.hospitality().transferTable(sourceTableId, targetTableId);
}

} // namespace

RestaurantProvider& RestaurantProvider::instance()
{
    // Built on the first call. The constructor reads nothing, so the lists stay empty until
    // loadRestaurantData runs, called directly or by the restaurant signal.
    static RestaurantProvider provider(PosDatabase::instance());
    return provider;
}

RestaurantProvider::RestaurantProvider(PosDatabase& database, QObject* parent)
    : QObject(parent)
    , _db(database)
{
    // The reload keeps the selection and is silent, so a write made elsewhere neither moves the
    // user to another floor nor shows the loading state.
    _restaurantSubscription = connect(&_db, &PosDatabase::onRestaurantUpdated, this, [this] { loadRestaurantData(true, true); });
}

// Cuts both directions: the first call stops the database's signal from reloading this object, the
// second drops every listener of its own signals. Nothing here connects them again.
void RestaurantProvider::dispose()
{
    disconnect(_restaurantSubscription);
    disconnect(this, nullptr, nullptr, nullptr);
}

// ----- counters ------------------------------------------------------------------------------

int RestaurantProvider::countSelected(bool (*predicate)(const RestaurantTable&)) const
{
    // Counts within the selected floor only. The predicate is a plain function pointer, so the
    // lambdas passed in cannot capture anything.
    return static_cast<int>(std::count_if(_tables.begin(), _tables.end(), predicate));
}

int RestaurantProvider::totalTablesCount() const { return static_cast<int>(_tables.size()); }
int RestaurantProvider::freeTablesCount() const
{
    return countSelected([](const RestaurantTable& t) { return t.status == TableStatus::free; });
}
// Occupied means "not free", so tables sent to the kitchen, awaiting the bill or being cleaned
// count too. With 10 tables, 6 free, 2 occupied, 1 kitchenSent and 1 paidCleaning, this gives 4.
int RestaurantProvider::occupiedTablesCount() const
{
    return countSelected([](const RestaurantTable& t) { return t.status != TableStatus::free; });
}
int RestaurantProvider::kitchenSentCount() const
{
    return countSelected([](const RestaurantTable& t) { return t.status == TableStatus::kitchenSent; });
}
int RestaurantProvider::billRequestedCount() const
{
    return countSelected([](const RestaurantTable& t) { return t.status == TableStatus::billRequested; });
}
int RestaurantProvider::cleaningTablesCount() const
{
    return countSelected([](const RestaurantTable& t) { return t.status == TableStatus::paidCleaning; });
}
int RestaurantProvider::globalTotalTablesCount() const { return static_cast<int>(_allTables.size()); }
int RestaurantProvider::globalOccupiedTablesCount() const
{
    return static_cast<int>(std::count_if(_allTables.begin(), _allTables.end(), [](const RestaurantTable& t) { return t.status != TableStatus::free; }));
}
int RestaurantProvider::totalCountForFloor(const QString& floorId) const { return static_cast<int>(tablesForFloor(floorId).size()); }
int RestaurantProvider::occupiedCountForFloor(const QString& floorId) const
{
    // Held in a local because tablesForFloor returns a new list each time: begin and end must come
    // from the same one.
    const auto tables = tablesForFloor(floorId);
    return static_cast<int>(std::count_if(tables.begin(), tables.end(), [](const RestaurantTable& t) { return t.status != TableStatus::free; }));
}

// ----- lookups -------------------------------------------------------------------------------

QList<RestaurantTable> RestaurantProvider::tablesForFloor(const QString& floorId) const
{
    QList<RestaurantTable> result;
    for (const RestaurantTable& table : _allTables) {
        if (table.floorId == floorId)
            result.append(table);
    }
    return result;
}

std::optional<RestaurantTable> RestaurantProvider::findTableById(const QString& tableId) const
{
    if (tableId.isEmpty())
        return std::nullopt;
    // _tables is searched as well because _loadTablesForFloor may have filled it straight from the
    // database with rows that _allTables lacks. When both hold the id, the entry of _allTables
    // wins.
    for (const auto* list : { &_allTables, &_tables }) {
        for (const RestaurantTable& table : *list) {
            if (table.id == tableId)
                return table;
        }
    }
    return std::nullopt;
}

// Gives an empty string both for an empty id and for a floor that is not among the loaded ones.
QString RestaurantProvider::floorNameForId(const QString& floorId) const
{
    if (floorId.isEmpty())
        return QString();
    for (const Floor& floor : _floors) {
        if (floor.id == floorId)
            return floor.name;
    }
    return QString();
}

void RestaurantProvider::selectTable(const std::optional<RestaurantTable>& table)
{
    // The given copy is taken as it is, without a check against the lists; none clears the
    // selection. The next reload that preserves the selection swaps it for the fresh row with the
    // same id.
    _selectedTable = table;
    emit changed();
}

// ----- loading -------------------------------------------------------------------------------

void RestaurantProvider::loadRestaurantData(bool preserveSelection, bool silent)
{
    // The loading state is announced before the reads, so listeners can show it while they run.
    if (!silent) {
        _isLoading = true;
        emit changed();
    }
    try {
        _floors = _db.hospitality().getFloors(true);
        _allTables = _db.hospitality().getTables();
        // The previously selected floor is looked up by id in the fresh list, which also picks up
        // a new name or size. If it is gone, or the selection is not to be kept, the first floor
        // is taken.
        if (!_floors.isEmpty()) {
            std::optional<Floor> next;
            if (preserveSelection && _selectedFloor) {
                for (const Floor& floor : _floors) {
                    if (floor.id == _selectedFloor->id)
                        next = floor;
                }
            }
            _selectedFloor = next.value_or(_floors.first());
            // No second read of the tables is needed, since _allTables was filled just above.
            _loadTablesForFloor(_selectedFloor->id, preserveSelection, false);
        } else {
            // Without floors nothing can be selected, so whatever remained of the old plan is
            // dropped.
            _selectedFloor.reset();
            _selectedTable.reset();
            _tables.clear();
        }
    } catch (const std::exception& error) {
        // A failed read is only logged, and callers are not told. Lists assigned before the
        // failure keep their new content, the others their old one; the loading flag is still
        // lowered and listeners notified below.
        kWarning("RestaurantProvider") << "Error loading restaurant data: " + QString::fromUtf8(error.what());
    }
    _isLoading = false;
    emit changed();
}

// Rebuilds _tables and the selected table, but emits nothing: callers emit changed once their own
// state is settled. Store errors are not caught here and reach the caller.
void RestaurantProvider::_loadTablesForFloor(const QString& floorId, bool preserveSelectedTable, bool refreshAllTables)
{
    if (refreshAllTables)
        _allTables = _db.hospitality().getTables();
    QList<RestaurantTable> tables = tablesForFloor(floorId);
    // An empty result may mean that _allTables does not hold this floor's rows, so the database is
    // asked for the floor itself.
    if (tables.isEmpty())
        tables = _db.hospitality().getTables(floorId);
    _tables = tables;
    if (preserveSelectedTable && _selectedTable) {
        // The id is copied first, as the reset destroys the table it belongs to. The search covers
        // every floor, so a selected table on another floor stays selected; one that no longer
        // exists leaves no selection.
        const QString id = _selectedTable->id;
        _selectedTable.reset();
        for (const RestaurantTable& table : _allTables) {
            if (table.id == id) {
                _selectedTable = table;
                break;
            }
        }
    } else if (!preserveSelectedTable) {
        _selectedTable.reset();
    }
}

void RestaurantProvider::reloadSelectedFloorTables(bool preserveSelectedTable)
{
    // Without a selected floor there is nothing to reload, and changed is not emitted either.
    if (!_selectedFloor)
        return;
    _loadTablesForFloor(_selectedFloor->id, preserveSelectedTable);
    emit changed();
}

void RestaurantProvider::selectFloor(const QString& floorId)
{
    if (_floors.isEmpty())
        return;
    // An unknown id falls back to the first floor instead of leaving the selection as it was.
    Floor target = _floors.first();
    for (const Floor& floor : _floors) {
        if (floor.id == floorId) {
            target = floor;
            break;
        }
    }
    // Choosing the current floor again does nothing: no reload and no signal.
    if (_selectedFloor && _selectedFloor->id == target.id)
        return;
    _selectedFloor = target;
    // Works from the tables already in memory and keeps the selected table, even though it may
    // stand on the floor just left.
    _loadTablesForFloor(target.id, true, false);
    emit changed();
}

// ----- table operations ----------------------------------------------------------------------

void RestaurantProvider::openTableOrder(const RestaurantTable& table, qint64 guestCount, const QString& waiterName, double total,
    const std::optional<QString>& orderId, const std::optional<QString>& orderNumber, std::optional<qint64> waiterId)
{
    TableStatusChange change;
    change.guestCount = guestCount;
    change.waiter = waiterName;
    change.waiterId = waiterId;
    change.orderId = orderId;
    change.orderNumber = orderNumber;
    change.total = total;
    _db.hospitality().updateTableStatus(table.id, TableStatus::occupied, change);
    if (!_selectedFloor)
        return;
    // The opened table becomes the selected one. If the reload cannot find it, the earlier
    // selection is put back as it was, even where the reload had dropped it.
    const auto previous = _selectedTable;
    _loadTablesForFloor(_selectedFloor->id, true);
    _selectedTable = previous;
    if (const auto reloaded = findTableById(table.id))
        _selectedTable = reloaded;
    emit changed();
}

void RestaurantProvider::syncTableCart(const QString& tableId, qint64 guestCount, const QString& orderId, const QString& orderNumber, double total,
    std::optional<int> itemCount, std::optional<bool> hasSentKitchenItems, const std::optional<QString>& waiterName)
{
    // The stored row is read rather than the copy in memory, because the next status depends on
    // the current one and another station may have changed it.
    const auto table = _db.hospitality().getTable(tableId);
    if (!table)
        return;
    // The status only steps back when the cart gives grounds for it. A kitchenSent table returns
    // to occupied when itemCount is 0 or hasSentKitchenItems is false; with both left out it stays
    // kitchenSent. A billRequested table needs both 0 items and a total of about zero. Any other
    // status, paidCleaning included, is kept.
    TableStatus status = table->status;
    if (status == TableStatus::free)
        status = TableStatus::occupied;
    else if (status == TableStatus::kitchenSent && ((itemCount && *itemCount == 0) || (hasSentKitchenItems && !*hasSentKitchenItems)))
        status = TableStatus::occupied;
    else if (status == TableStatus::billRequested && itemCount && *itemCount == 0 && total <= Money::kTolerance)
        status = TableStatus::occupied;
    TableStatusChange change;
    change.total = total;
    change.orderId = orderId;
    change.orderNumber = orderNumber;
    change.guestCount = guestCount;
    // Without a name from the caller, the stored waiter's name is passed back; the waiter id and
    // the notes are taken from the row read above.
    change.waiter = waiterName ? waiterName : table->waiterName;
    change.waiterId = table->activeWaiterId;
    change.notes = table->notes;
    _db.hospitality().updateTableStatus(tableId, status, change);
}

// Nothing is reloaded or emitted here: the plan in memory follows through the restaurant signal.
void RestaurantProvider::markTableKitchenSent(const QString& tableId)
{
    _db.hospitality().updateTableStatus(tableId, TableStatus::kitchenSent);
}

void RestaurantProvider::markTableBillRequested(const QString& tableId)
{
    _db.hospitality().updateTableStatus(tableId, TableStatus::billRequested);
}

void RestaurantProvider::updateTableStatus(const QString& tableId, TableStatus status)
{
    _db.hospitality().updateTableStatus(tableId, status);
    reloadSelectedFloorTables(true);
}

void RestaurantProvider::clearTable(const QString& tableId, bool cancelActiveKitchenOrders)
{
    _db.hospitality().clearTable(tableId, cancelActiveKitchenOrders);
    // The reload below also drops the selection, but it returns early when no floor is selected;
    // this line covers that case.
    if (_selectedTable && _selectedTable->id == tableId)
        _selectedTable.reset();
    reloadSelectedFloorTables(false);
}

void RestaurantProvider::saveTable(const RestaurantTable& table)
{
    // Only replaces entries with the same id. A new table is not added to the lists here and
    // appears with the reload after the save.
    const auto replaced = [&](const QList<RestaurantTable>& list) {
        QList<RestaurantTable> copy = list;
        for (RestaurantTable& entry : copy) {
            if (entry.id == table.id)
                entry = table;
        }
        return copy;
    };
    _tables = replaced(_tables);
    _allTables = replaced(_allTables);
    if (_selectedTable && _selectedTable->id == table.id)
        _selectedTable = table;
    emit changed();
    try {
        // Storage comes after the screens were told, so a failure has to undo what they show
        // before the error goes on to the caller.
        _db.hospitality().saveTable(table);
    } catch (...) {
        // The change shown a moment ago was not stored: the plan goes back to what is.
        reloadSelectedFloorTables(true);
        throw;
    }
    reloadSelectedFloorTables(true);
}

void RestaurantProvider::deleteTable(const QString& tableId)
{
    _db.hospitality().deleteTable(tableId);
    reloadSelectedFloorTables(false);
}

void RestaurantProvider::saveFloor(const Floor& floor)
{
    _db.hospitality().saveFloor(floor);
    // The floor and table selections are kept, so an edited floor stays on screen with its new
    // values.
    loadRestaurantData(true, true);
}

void RestaurantProvider::deleteFloor(const QString& floorId)
{
    _db.hospitality().deleteFloor(floorId);
    // The selection is not kept: the plan returns to the first remaining floor with no table
    // selected.
    loadRestaurantData(false, true);
}

int RestaurantProvider::assignWaiterToTables(const QStringList& tableIds, std::optional<qint64> waiterId, const std::optional<QString>& waiterName)
{
    const int changedCount = _db.hospitality().assignWaiterToTables(tableIds, waiterId, waiterName);
    // With no floor selected there is no floor to refresh, so everything is loaded and the first
    // floor gets selected.
    if (!_selectedFloor) {
        loadRestaurantData(false, false);
    } else {
        _loadTablesForFloor(_selectedFloor->id, true);
    }
    emit changed();
    return changedCount;
}

int RestaurantProvider::assignWaiterToFloor(const QString& floorId, std::optional<qint64> waiterId, const std::optional<QString>& waiterName)
{
    QStringList ids;
    // The ids come from the lists in memory. A floor without tables there gives 0 and writes
    // nothing.
    for (const RestaurantTable& table : tablesForFloor(floorId))
        ids << table.id;
    if (ids.isEmpty())
        return 0;
    return assignWaiterToTables(ids, waiterId, waiterName);
}

// The move is stored from here: what follows it must not report it failed, or the dialog would
// leave the cart's ticket on the table it came from, and a second try would find that table free.
void RestaurantProvider::_followStoredMove(const QString& sourceTableId, const QString& targetTableId, bool merge)
{
    // An exception from a listener is logged and goes no further, so the reload below still takes
    // place.
    try {
        if (merge)
            emit tablesMerged(sourceTableId, targetTableId);
        else
            emit tableTransferred(sourceTableId, targetTableId);
    } catch (const std::exception& error) {
        kWarning("RestaurantProvider") << "Billiard follow-up after a table move failed: " + QString::fromUtf8(error.what());
    }
    if (!_selectedFloor)
        return;
    try {
        _loadTablesForFloor(_selectedFloor->id, true);
        // The selection follows the order to its new table. Should the target not be found, no
        // table stays selected.
        _selectedTable = findTableById(targetTableId);
    } catch (const std::exception& error) {
        kWarning("RestaurantProvider") << "Table reload after a move failed: " + QString::fromUtf8(error.what());
    }
    // Emitted even when the reload failed, as the selection or lists may have changed in part.
    emit changed();
}

bool RestaurantProvider::mergeTables(const QString& sourceTableId, const QString& targetTableId)
{
    // Cleared before each attempt, so a reason left by an earlier move is not shown for this one.
    _lastMoveRefusal.clear();
    bool merged = false;
    try {
        merged = moveTablesOnStation(_db, sourceTableId, targetTableId, true);
    } catch (const TableMoveException& refusal) {
        // Only a refusal leaves a reason for lastMoveRefusal; the errors caught below are logged
        // and leave it empty.
        _lastMoveRefusal = QString::fromUtf8(refusal.what());
        kWarning("RestaurantProvider") << "mergeTables blocked: " + _lastMoveRefusal;
        emit changed();
        return false;
    } catch (const std::exception& error) {
        kWarning("RestaurantProvider") << "mergeTables error: " + QString::fromUtf8(error.what());
        emit changed();
        return false;
    }
    if (merged)
        _followStoredMove(sourceTableId, targetTableId, true);
    return merged;
}

bool RestaurantProvider::transferTable(const QString& sourceTableId, const QString& targetTableId)
{
    _lastMoveRefusal.clear();
    bool moved = false;
    try {
        moved = moveTablesOnStation(_db, sourceTableId, targetTableId, false);
    } catch (const TableMoveException& refusal) {
        _lastMoveRefusal = QString::fromUtf8(refusal.what());
        // The reason is kept and the same exception goes on to the caller, without the changed
        // signal that mergeTables emits. Other errors pass straight through with the reason left
        // empty.
        throw;
    }
    if (moved)
        _followStoredMove(sourceTableId, targetTableId, false);
    return moved;
}
