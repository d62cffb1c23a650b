/*
 * Holds the lookup's selections, filters and loaded lists, and announces changes with changed().
 * Slow work runs as futures whose results come back through whenReady, which drops them once the
 * state is closed or destroyed. Activating a vehicle first shows offline part groups, then puts
 * the vehicle on the cart, optionally stores it, and finally replaces the groups with the searched
 * ones. Two checks keep late answers out: isActive() for part lists and the activation counter for
 * confirmations.
 */
#include "views/pos/widgets/auto_parts_lookup_state.h"

#include <utility>

#include <QFutureWatcher>
#include <QPointer>
#include <QtConcurrent>

#include "core/database/auto_parts_store.h"
#include "core/database/pos_database.h"
#include "core/services/auto_parts/vin_rules.h"
#include "core/services/sound_service.h"
#include "core/utils/exception_text.h"
#include "providers/cart_provider.h"

AutoPartsLookupState::AutoPartsLookupState(AutoPartsLookupServices services, std::optional<VehicleInfo> initialVehicle, QObject* parent)
    : QObject(parent)
    , _services(services)
    , _activeVehicle(std::move(initialVehicle))
{
    // Members are set directly because nothing can be connected to changed() yet. The offline
    // groups give the panel something to show until bootstrap() starts the real search.
    if (_activeVehicle) {
        _vinText = _activeVehicle->vin;
        _plateText = _activeVehicle->licensePlate;
        _partGroups = AutoPartsService::_buildOfflinePartGroups(*_activeVehicle);
    }
}

AutoPartsLookupState::~AutoPartsLookupState() = default;

namespace {

// Runs `then` with the future's value on the state's thread unless the state is gone or closed.
template <typename T, typename Then>
void whenReady(AutoPartsLookupState* state, QFuture<T> future, Then then)
{
    // The state is the context object of the connection below, so the handler runs on its thread
    // and is disconnected when it is destroyed. The pointer is checked again inside as well.
    QPointer<AutoPartsLookupState> self(state);
    auto* watcher = new QFutureWatcher<T>();
    QObject::connect(watcher, &QFutureWatcherBase::finished, state, [watcher, self, then] {
        // Deletion is queued before the early return so that a closed state also releases its
        // watcher. The watcher lives until control returns to the event loop, so result() can
        // still be read below.
        watcher->deleteLater();
        if (!self || self->isClosed())
            return;
        std::optional<T> value;
        QString failure;
        try {
            // result() rethrows what the worker threw. The value then stays empty, which is how
            // each callback recognises a failure; the failure text matters only in that case.
            value = watcher->result();
        } catch (...) {
            failure = exceptionText(std::current_exception(), QStringLiteral("erreur inconnue."));
        }
        then(value, failure);
    });
    // A state destroyed first leaves the watcher to its finished signal's other end: none.
    QObject::connect(state, &QObject::destroyed, watcher, [watcher] { watcher->deleteLater(); });
    // The future is set after the connections are made, otherwise the finished signal of a quick
    // future could be missed.
    watcher->setFuture(future);
}

void finish(const AutoPartsLookupState::Done& done, std::optional<QString> error = std::nullopt)
{
    // Done parameters default to an empty function, and calling an empty std::function throws.
    if (done)
        done(std::move(error));
}

} // namespace

void AutoPartsLookupState::bootstrap()
{
    // The loads run independently and may finish in any order, so none of their callbacks may
    // count on another's result.
    loadGarageVehicles();
    loadVehicleTree();
    if (_activeVehicle)
        loadPartsForVehicle(*_activeVehicle);
}

void AutoPartsLookupState::close()
{
    // Nothing sets this back to false. whenReady returns before its callback once it is set, so a
    // pending Done is not called either; callers must not leave necessary cleanup to it.
    _closed = true;
}

void AutoPartsLookupState::openModelSelectorForMake(const QString& make)
{
    // The three fields are written directly to emit changed() once instead of up to three times.
    // They are complete before the signals go out, so the listener of modelSelectorRequested can
    // still replace the make with the tree's spelling.
    _selectedMake = make;
    _selectedModel.reset();
    _selectedEngine.reset();
    emit changed();
    emit tabRequested(1);
    emit modelSelectorRequested(make);
}

bool AutoPartsLookupState::isActive(const VehicleInfo& vehicle) const
{
    // The key alone is not enough: two customers' cars can share a key and differ only by VIN or
    // plate. All three must match.
    return _activeVehicle && _activeVehicle->vehicleKey() == vehicle.vehicleKey() && _activeVehicle->vin == vehicle.vin
        && _activeVehicle->licensePlate == vehicle.licensePlate;
}

std::optional<QVariantMap> AutoPartsLookupState::customerVehicleRow(const VehicleInfo& vehicle, qint64 customerId, const QString& customerName)
{
    // A car without a valid VIN is stored under its plate: plate "AB-123-CD" gives the vin value
    // "IMMAT-AB-123-CD". Trimming serves only the emptiness test; the plate is stored as given.
    const bool validVin = VinRules::isValid17CharVin(vehicle.vin);
    if (!validVin && vehicle.licensePlate.trimmed().isEmpty())
        return std::nullopt;
    QVariantMap row;
    row.insert(QStringLiteral("customer_id"), customerId);
    row.insert(QStringLiteral("customer_name"), customerName.isEmpty() ? vehicle.customerName : customerName);
    row.insert(QStringLiteral("vin"), validVin ? vehicle.vin : QStringLiteral("IMMAT-") + vehicle.licensePlate);
    row.insert(QStringLiteral("license_plate"), vehicle.licensePlate);
    row.insert(QStringLiteral("make"), vehicle.make);
    row.insert(QStringLiteral("model"), vehicle.model);
    row.insert(QStringLiteral("year"), vehicle.year);
    row.insert(QStringLiteral("engine"), vehicle.engine);
    row.insert(QStringLiteral("fuel"), vehicle.fuel);
    row.insert(QStringLiteral("power_hp"), vehicle.powerHp);
    row.insert(QStringLiteral("engine_code"), vehicle.engineCode);
    row.insert(QStringLiteral("oil_viscosity"), vehicle.oilSpec.viscosity);
    row.insert(QStringLiteral("oil_capacity"), vehicle.oilSpec.capacityLiters);
    row.insert(QStringLiteral("oil_norm"), vehicle.oilSpec.norm);
    row.insert(QStringLiteral("platform"), vehicle.platform);
    row.insert(QStringLiteral("precision_level"), vehicle.precisionLevel);
    return row;
}

void AutoPartsLookupState::setActiveVehicle(const VehicleInfo& given, bool preserveCompatibleVariants, bool saveToGarage, Done done)
{
    // The copy also covers a caller passing activeVehicle() itself, a reference to the member that
    // is assigned below.
    VehicleInfo vehicle = given;
    // The variants are carried over only when the new vehicle brings none of its own, so a fresh
    // list is not overwritten by the old one.
    if (preserveCompatibleVariants && _activeVehicle && !_activeVehicle->compatibleVehicles.isEmpty()
        && vehicle.compatibleVehicles.isEmpty()) {
        VehicleInfo::Changes changes;
        changes.compatibleVehicles = _activeVehicle->compatibleVehicles;
        vehicle = vehicle.copyWith(changes);
    }
    // Counting comes before everything else here, so a confirmation still under way sees that a
    // newer choice was made.
    ++_activations;
    _activeVehicle = vehicle;
    _partGroups = AutoPartsService::_buildOfflinePartGroups(vehicle);
    _isLoading = true;
    _errorMessage.reset();
    emit changed();
    // A slot connected to changed() may have closed the dialog just now; the ticket must then stay
    // as it is.
    if (_closed)
        return;
    cart().setSelectedVehicle(vehicle);

    const Customer customer = cart().selectedCustomer();
    const std::optional<QVariantMap> row = saveToGarage ? customerVehicleRow(vehicle, customer.id, customer.name) : std::nullopt;
    // Without a row, because no save was asked for or the car has neither VIN nor plate, the parts
    // load starts at once and its outcome goes to done.
    if (!row) {
        loadPartsForVehicle(vehicle, std::move(done));
        return;
    }
    PosDatabase* db = &database();
    // The worker gets a copy of the row and the database pointer, not the state, which may be
    // destroyed while the write runs.
    const QVariantMap stored = *row;
    whenReady(this, QtConcurrent::run([db, stored] { return db->autoParts().saveCustomerVehicle(stored); }),
        [this, vehicle, done](const std::optional<qint64>& id, const QString& failure) {
            if (!id) {
                finish(done, failure);
                return;
            }
            // The recent vehicles are read again only after the write has succeeded, so that the
            // list can include the stored row.
            loadGarageVehicles();
            loadPartsForVehicle(vehicle, done);
        });
}

void AutoPartsLookupState::confirmAndLockActiveVehicle(const VehicleInfo& vehicle, Done done)
{
    // The stored row keeps one owner, id and name together: a real customer's ticket takes the
    // car over, a walk-in ticket leaves it with the owner it already has.
    const Customer customer = cart().selectedCustomer();
    VehicleInfo owned = vehicle;
    // Ids of zero or less count as no real customer. With such a ticket, a car that has neither
    // owner id nor owner name takes just the ticket's customer name.
    if (customer.id > 0) {
        owned.customerId = customer.id;
        owned.customerName = customer.name;
    } else if (owned.customerId.value_or(0) <= 0 && owned.customerName.isEmpty()) {
        owned.customerName = customer.name;
    }
    // "Changer" or another vehicle while the confirmation runs wins: the confirmed one must not
    // come back on the ticket.
    const quint64 started = _activations;
    whenReady(this, parts().confirmAndSaveExactVehicle(owned),
        [this, vehicle, done, started](const std::optional<VehicleInfo>& confirmed, const QString&) {
            // A failed confirmation does not stop the activation: the vehicle goes on as the
            // caller passed it.
            const VehicleInfo chosen = confirmed.value_or(vehicle);
            loadGarageVehicles(std::nullopt, [this, chosen, done, started](std::optional<QString>) {
                // The counter is compared after both waits, the confirmation and the garage
                // reload. If it was 4 at the start and "Changer" made it 5, the confirmed car is
                // dropped. done then gets no error, so its call alone does not prove that the
                // vehicle is active.
                if (_activations != started) {
                    finish(done);
                    return;
                }
                // The known variants are kept, and no customer vehicle write is started from here.
                setActiveVehicle(chosen, true, false, [this, done](std::optional<QString> error) {
                    // The parts load emits changed() just before calling this, and a listener may
                    // have closed the dialog in between.
                    if (!_closed)
                        sounds().playSuccess();
                    finish(done, std::move(error));
                });
            });
        });
}

void AutoPartsLookupState::clearActiveVehicle()
{
    // Raising the counter drops a running confirmation. A late part list is dropped too, because
    // isActive() is false without an active vehicle.
    ++_activations;
    cart().setSelectedVehicle(std::nullopt);
    _activeVehicle.reset();
    _partGroups.clear();
    _isLoading = false;
    emit changed();
}

void AutoPartsLookupState::loadPartsForVehicle(const VehicleInfo& vehicle, Done done)
{
    whenReady(this, parts().searchPartsForVehicle(vehicle),
        [this, vehicle, done](const std::optional<QList<CompatiblePartGroup>>& groups, const QString& failure) {
            // Two quick activations: the earlier vehicle's list must not replace the later one's.
            if (isActive(vehicle)) {
                // On failure the groups already shown stay, usually the offline ones, and only the
                // loading flag is cleared. done is called even when the list belonged to a vehicle
                // no longer active.
                if (groups)
                    _partGroups = *groups;
                _isLoading = false;
                emit changed();
            }
            finish(done, groups ? std::nullopt : std::optional<QString>(failure));
        });
}

void AutoPartsLookupState::loadVehicleTree(Done done)
{
    whenReady(this, parts().getVehicleTree(), [this, done](const std::optional<VehicleTree>& tree, const QString& failure) {
        if (tree) {
            _vehicleTree = *tree;
            // The first make is only a default: a make chosen while the tree was loading stays
            // selected.
            if (!_vehicleTree.isEmpty() && !_selectedMake)
                _selectedMake = _vehicleTree.first().first;
            emit changed();
        }
        finish(done, tree ? std::nullopt : std::optional<QString>(failure));
    });
}

void AutoPartsLookupState::loadGarageVehicles(const std::optional<QString>& search, Done done)
{
    PosDatabase* db = &database();
    whenReady(this, QtConcurrent::run([db, search] { return db->autoParts().getCustomerVehicles(search); }),
        [this, done](const std::optional<QList<QVariantMap>>& rows, const QString& failure) {
            // A failed read keeps the previous list and emits nothing; only done hears of it.
            if (rows) {
                _garageVehicles = *rows;
                emit changed();
            }
            finish(done, rows ? std::nullopt : std::optional<QString>(failure));
        });
}

void AutoPartsLookupState::prependPartGroups(const QList<CompatiblePartGroup>& groups)
{
    // New groups [C] before the list [A, B] give [C, A, B]. The next successful parts load
    // replaces the whole list, including what was added here.
    _partGroups = groups + _partGroups;
    emit changed();
}

void AutoPartsLookupState::setGroupExpanded(const QString& groupId, bool expanded)
{
    // Both sides are booleans, so this returns when the group is already in the wanted state and
    // spares the listeners a redraw.
    if (expanded == _expandedGroupIds.contains(groupId))
        return;
    if (expanded)
        _expandedGroupIds.insert(groupId);
    else
        _expandedGroupIds.remove(groupId);
    emit changed();
}

void AutoPartsLookupState::setCurrentTab(int index)
{
    // Like most setters below, this emits only on a real change, so a listener that writes the
    // same value back from changed() does not start a loop.
    if (_currentTab == index)
        return;
    _currentTab = index;
    emit changed();
}

void AutoPartsLookupState::setLoading(bool loading)
{
    if (_isLoading == loading)
        return;
    _isLoading = loading;
    emit changed();
}

void AutoPartsLookupState::setErrorMessage(const std::optional<QString>& message)
{
    if (_errorMessage == message)
        return;
    _errorMessage = message;
    emit changed();
}

void AutoPartsLookupState::setGarageSearch(const QString& text)
{
    // Only the text is kept here; the query is a separate call to loadGarageVehicles().
    if (_garageSearch == text)
        return;
    _garageSearch = text;
    emit changed();
}

void AutoPartsLookupState::setVinText(const QString& text)
{
    if (_vinText == text)
        return;
    _vinText = text;
    emit changed();
}

void AutoPartsLookupState::setPlateText(const QString& text)
{
    if (_plateText == text)
        return;
    _plateText = text;
    emit changed();
}

void AutoPartsLookupState::setSelectedMake(const std::optional<QString>& make)
{
    // Model and engine are left alone. A caller that changes the make must reset both, or they
    // would still belong to the former make.
    if (_selectedMake == make)
        return;
    _selectedMake = make;
    emit changed();
}

void AutoPartsLookupState::setSelectedModel(const std::optional<QVariantMap>& model)
{
    if (_selectedModel == model)
        return;
    _selectedModel = model;
    emit changed();
}

void AutoPartsLookupState::setSelectedEngine(const std::optional<QVariantMap>& engine)
{
    if (_selectedEngine == engine)
        return;
    _selectedEngine = engine;
    emit changed();
}

void AutoPartsLookupState::setOemSearch(const QString& text)
{
    if (_oemSearch == text)
        return;
    _oemSearch = text;
    emit changed();
}

void AutoPartsLookupState::setOemResults(const QList<CompatiblePartGroup>& results)
{
    // Results are not compared with the old ones, so every call emits changed(), even for an equal
    // list.
    _oemResults = results;
    emit changed();
}

void AutoPartsLookupState::setSearchingOem(bool searching)
{
    if (_isSearchingOem == searching)
        return;
    _isSearchingOem = searching;
    emit changed();
}

void AutoPartsLookupState::setSelectedCategory(const QString& category)
{
    // The filters do not touch the part groups; they are stored for whoever draws the list.
    if (_selectedCategory == category)
        return;
    _selectedCategory = category;
    emit changed();
}

void AutoPartsLookupState::setOnlyInStock(bool only)
{
    if (_onlyInStock == only)
        return;
    _onlyInStock = only;
    emit changed();
}

void AutoPartsLookupState::setPartFilter(const QString& text)
{
    if (_partFilter == text)
        return;
    _partFilter = text;
    emit changed();
}

void AutoPartsLookupState::setSearchingOnline(bool searching)
{
    if (_isSearchingOnline == searching)
        return;
    _isSearchingOnline = searching;
    emit changed();
}
