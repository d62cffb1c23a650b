#include "views/pos/widgets/auto_parts_lookup_state.h"

#include <utility>

AutoPartsLookupState::AutoPartsLookupState(AutoPartsLookupServices services, std::optional<VehicleInfo> initialVehicle, QObject* parent)
    : QObject(parent)
    , _services(services)
    , _activeVehicle(std::move(initialVehicle))
{
    if (_activeVehicle) {
        _vinText = _activeVehicle->vin;
        _plateText = _activeVehicle->licensePlate;
        _partGroups = AutoPartsService::_buildOfflinePartGroups(*_activeVehicle);
    }
}

AutoPartsLookupState::~AutoPartsLookupState() = default;

void AutoPartsLookupState::bootstrap()
{
}

void AutoPartsLookupState::close()
{
    _closed = true;
}

void AutoPartsLookupState::setActiveVehicle(const VehicleInfo& vehicle, bool preserveCompatibleVariants, bool saveToGarage, Done done)
{
    Q_UNUSED(preserveCompatibleVariants);
    Q_UNUSED(saveToGarage);
    _activeVehicle = vehicle;
    _partGroups = AutoPartsService::_buildOfflinePartGroups(vehicle);
    emit changed();
    if (done)
        done(std::nullopt);
}

void AutoPartsLookupState::confirmAndLockActiveVehicle(const VehicleInfo& vehicle, Done done)
{
    setActiveVehicle(vehicle, true, false, std::move(done));
}

void AutoPartsLookupState::clearActiveVehicle()
{
    _activeVehicle.reset();
    _partGroups.clear();
    emit changed();
}

void AutoPartsLookupState::loadPartsForVehicle(const VehicleInfo& vehicle, Done done)
{
    Q_UNUSED(vehicle);
    if (done)
        done(std::nullopt);
}

void AutoPartsLookupState::loadVehicleTree(Done done)
{
    if (done)
        done(std::nullopt);
}

void AutoPartsLookupState::loadGarageVehicles(const std::optional<QString>& search, Done done)
{
    Q_UNUSED(search);
    if (done)
        done(std::nullopt);
}

void AutoPartsLookupState::prependPartGroups(const QList<CompatiblePartGroup>& groups)
{
    _partGroups = groups + _partGroups;
    emit changed();
}

void AutoPartsLookupState::setGroupExpanded(const QString& groupId, bool expanded)
{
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
