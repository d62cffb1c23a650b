#pragma once

#include <optional>

#include <QMap>
#include <QSet>
#include <QString>

#include "core/hardware/station_printer_config.h"
#include "models/table_access_policy.h"

class RootHolders;
class SettingsProvider;
struct SettingsUpdate;

// What 11 "Restaurant & Bornes" edits before "Enregistrer" beyond the operating mode, the role
// and the business-mode switches the working copy already holds, and what its values change
// outside the store once saved.
struct SettingsRestaurantDraft {
    bool showAllOccupiedTables = true;
    WaiterTableAccessMode waiterTableAccessMode = WaiterTableAccessMode::allAccess;
    bool allowOpenUnassignedTables = true;
    bool hideOtherWaitersAmounts = true;
    bool allowManagerOverrideLockedTable = true;
    bool waiterPayEnabled = false;
    bool waiterPayAllowCash = true;
    bool waiterPayAllowCard = true;
    bool waiterPayAllowMixed = true;
    bool waiterPayAutoPrintReceipt = true;
    bool waiterPayRequireOpenShift = true;
    bool waiterPayAllowAllWaiters = false;

    bool quickBarCashMode = false;
    bool autoReturnToFloorPlanAfterFire = true;
    bool enableCourseHoldAndFire = true;
    bool enableTips = false;
    double serviceChargePercent = 0.0;
    bool requireCoversOnTableOpen = true;
    bool printKitchenNotesOnCustomerReceipt = false;
    bool moveTableToCleaningAfterPay = false;

    bool billiardAddonEnabled = false;
    double billiardDefaultHourlyRate = 60.0;
    double billiardDefaultNightRate = 70.0;
    qint64 billiardNightStartHour = 18;
    double billiardDefaultPerGameRate = 10.0;
    qint64 billiardMinChargeMinutes = 15;
    qint64 billiardRoundingMinutes = 5;
    qint64 billiardPrepaidWarningMinutes = 2;

    bool kdsAlertSound = true;
    bool kitchenAutoPrint = true;
    qint64 kdsWarningMinutes = 8;
    qint64 kdsUrgentMinutes = 15;
    QString kdsDefaultStation = QStringLiteral("all");

    bool kioskRequireTentNumber = true;
    bool kioskAllowCounterPay = true;
    bool kioskTpeEnabled = false;
    qint64 kioskAutoResetSeconds = 45;

    bool deliveryWebhooksEnabled = false;
    QString glovoWebhookSecret;
    QString yassirWebhookSecret;
    // As loaded, to send the secrets only when edited.
    QString _initialGlovoWebhookSecret;
    QString _initialYassirWebhookSecret;

    // The kitchen stations' printers, by station code, and the address and port of each as
    // typed (a port that does not read stays in its text, the configuration keeps its own).
    StationPrinterConfigMap stationPrinters;
    QMap<QString, QString> stationIpTexts;
    QMap<QString, QString> stationPortTexts;

    // Never saved: kept with the window so that the tab drawn again finds them.
    QSet<QString> expandedStations;
    std::optional<QString> testingStation;
    bool creatingBilliardZone = false;

    static SettingsRestaurantDraft load(const SettingsProvider& settings);
    // Every value above under its argument of SettingsProvider::saveSettings.
    void addTo(SettingsUpdate& update) const;
    // Asked before anything is written: a French message stops the save and shows this tab.
    QString refusal(const SettingsProvider& settings) const;
    // Once the store holds the values.
    void afterSave(RootHolders& holders) const;

    // The station's configuration, or the default one when the map has none.
    StationPrinterConfig stationConfig(const QString& code) const;
    // Replaces the station's entry, or adds it at the end.
    void setStationConfig(const QString& code, const StationPrinterConfig& config);
    // The station's configuration with its address and port as typed; a port that is not an
    // integer within 1..65535 gives 9100.
    StationPrinterConfig syncedStationConfig(const QString& code) const;
    // The map with each of the six stations' synced configuration; other entries unchanged.
    StationPrinterConfigMap syncedStationPrinters() const;
};
