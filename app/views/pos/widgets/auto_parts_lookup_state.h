#pragma once

#include <functional>
#include <optional>

#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QVariantMap>

#include "core/services/auto_parts/auto_parts_service.h"
#include "models/compatible_part_group.h"
#include "models/vehicle_info.h"

class CartProvider;
class CatalogProvider;
class PosDatabase;
class SettingsProvider;
class SoundService;

// What the vehicle and parts lookup works on, handed over by its opener (or a test).
struct AutoPartsLookupServices {
    CartProvider* cart = nullptr;
    CatalogProvider* catalog = nullptr;
    PosDatabase* database = nullptr;
    SettingsProvider* settings = nullptr;
    SoundService* sounds = nullptr;
    AutoPartsService* parts = nullptr;
};

// The till's vehicle and parts lookup state: the active vehicle and its part groups, the
// pickers of the three tabs and the parts panel's filters. Tabs and panels read it and redraw
// on changed(); a result that arrives after the dialog closed (close()) is dropped. UI thread only.
class AutoPartsLookupState : public QObject {
    Q_OBJECT

public:
    using Done = std::function<void(std::optional<QString> error)>;

    AutoPartsLookupState(AutoPartsLookupServices services, std::optional<VehicleInfo> initialVehicle, QObject* parent = nullptr);
    ~AutoPartsLookupState() override;

    CartProvider& cart() const { return *_services.cart; }
    CatalogProvider& catalog() const { return *_services.catalog; }
    PosDatabase& database() const { return *_services.database; }
    SettingsProvider& settings() const { return *_services.settings; }
    SoundService& sounds() const { return *_services.sounds; }
    AutoPartsService& parts() const { return *_services.parts; }

    // Starts the opening loads: recent vehicles, vehicle tree and the initial vehicle's parts.
    void bootstrap();
    // The dialog closed: late results change nothing from now on.
    void close();
    bool isClosed() const { return _closed; }

    int currentTab() const { return _currentTab; }
    void setCurrentTab(int index);

    const std::optional<VehicleInfo>& activeVehicle() const { return _activeVehicle; }
    const QList<CompatiblePartGroup>& partGroups() const { return _partGroups; }
    bool isLoading() const { return _isLoading; }
    void setLoading(bool loading);
    const std::optional<QString>& errorMessage() const { return _errorMessage; }
    void setErrorMessage(const std::optional<QString>& message);

    // Makes `vehicle` active, attaches it to the ticket and loads its parts; `done` gets the
    // failure of the customer vehicle write, if any.
    void setActiveVehicle(const VehicleInfo& vehicle, bool preserveCompatibleVariants = false, bool saveToGarage = false, Done done = {});
    // Confirms the vehicle as exactly identified, then makes it active.
    void confirmAndLockActiveVehicle(const VehicleInfo& vehicle, Done done = {});
    // "Changer": no active vehicle, no part groups, nothing on the ticket.
    void clearActiveVehicle();
    void loadPartsForVehicle(const VehicleInfo& vehicle, Done done = {});
    void loadVehicleTree(Done done = {});
    void loadGarageVehicles(const std::optional<QString>& search = std::nullopt, Done done = {});

    // Recent customer vehicles (database rows) and their search text.
    const QList<QVariantMap>& garageVehicles() const { return _garageVehicles; }
    const QString& garageSearch() const { return _garageSearch; }
    void setGarageSearch(const QString& text);

    // The VIN tab's fields.
    const QString& vinText() const { return _vinText; }
    void setVinText(const QString& text);
    const QString& plateText() const { return _plateText; }
    void setPlateText(const QString& text);

    // The make, model and engine picker.
    const VehicleTree& vehicleTree() const { return _vehicleTree; }
    const std::optional<QString>& selectedMake() const { return _selectedMake; }
    const std::optional<QVariantMap>& selectedModel() const { return _selectedModel; }
    const std::optional<QVariantMap>& selectedEngine() const { return _selectedEngine; }
    void setSelectedMake(const std::optional<QString>& make);
    void setSelectedModel(const std::optional<QVariantMap>& model);
    void setSelectedEngine(const std::optional<QVariantMap>& engine);

    // The reference search.
    const QString& oemSearch() const { return _oemSearch; }
    void setOemSearch(const QString& text);
    const QList<CompatiblePartGroup>& oemResults() const { return _oemResults; }
    void setOemResults(const QList<CompatiblePartGroup>& results);
    bool isSearchingOem() const { return _isSearchingOem; }
    void setSearchingOem(bool searching);

    // The parts panel's filters.
    const QString& selectedCategory() const { return _selectedCategory; }
    void setSelectedCategory(const QString& category);
    bool onlyInStock() const { return _onlyInStock; }
    void setOnlyInStock(bool only);
    const QString& partFilter() const { return _partFilter; }
    void setPartFilter(const QString& text);
    bool isSearchingOnline() const { return _isSearchingOnline; }
    void setSearchingOnline(bool searching);
    // Puts groups found online at the top of the active vehicle's list.
    void prependPartGroups(const QList<CompatiblePartGroup>& groups);
    const QSet<QString>& expandedGroupIds() const { return _expandedGroupIds; }
    void setGroupExpanded(const QString& groupId, bool expanded);

    // The strip's "Choisir Modèle": the make picker's model list for `make`, on tab 1.
    void openModelSelectorForMake(const QString& make);

    // Whether `vehicle` is the one active now (a late part list of another one is dropped).
    bool isActive(const VehicleInfo& vehicle) const;
    // The customer vehicle row stored for `vehicle` on the current ticket's customer, or none
    // when it has neither a valid VIN nor a plate.
    static std::optional<QVariantMap> customerVehicleRow(const VehicleInfo& vehicle, qint64 customerId, const QString& customerName);

signals:
    void changed();
    // A tab asks another to show (the prompt's buttons, a picked reference...).
    void tabRequested(int index);
    // The model list of `make` should open (the make and model tab listens).
    void modelSelectorRequested(const QString& make);

private:
    AutoPartsLookupServices _services;
    bool _closed = false;
    // Counts the activations and "Changer": a confirmation started before a later one is dropped.
    quint64 _activations = 0;
    int _currentTab = 0;
    std::optional<VehicleInfo> _activeVehicle;
    QList<CompatiblePartGroup> _partGroups;
    bool _isLoading = false;
    std::optional<QString> _errorMessage;
    QList<QVariantMap> _garageVehicles;
    QString _garageSearch;
    QString _vinText;
    QString _plateText;
    VehicleTree _vehicleTree;
    std::optional<QString> _selectedMake;
    std::optional<QVariantMap> _selectedModel;
    std::optional<QVariantMap> _selectedEngine;
    QString _oemSearch;
    QList<CompatiblePartGroup> _oemResults;
    bool _isSearchingOem = false;
    QString _selectedCategory = QStringLiteral("Toutes");
    bool _onlyInStock = false;
    QString _partFilter;
    bool _isSearchingOnline = false;
    QSet<QString> _expandedGroupIds;
};
