#pragma once

#include <QList>
#include <QString>
#include <QVariantMap>

#include <optional>

#include "models/oil_spec.h"
#include "utils/json_text.h"

// An identified vehicle: what the auto-parts lookup found for a VIN, a plate or a pick of make,
// model and engine, with how sure that identification is. The ticket carries one; its receipt
// summary becomes the note of the sale. Text fields are never null.
struct VehicleInfo {
    QString vin;
    QString wmi;
    QString vds;
    QString vis;
    QString make = QStringLiteral("Dacia");
    // Several candidate models are separated by "/".
    QString model = QStringLiteral("Logan II / Sandero II");
    QString generation;
    // A range of years is written with "-".
    QString year;
    // Several candidate engines are separated by "/".
    QString engine = QStringLiteral("1.5 dCi 90 ch");
    QString fuel = QStringLiteral("Diesel");
    QString powerHp;
    QString engineCode;
    QString gearbox;
    QString platform = QStringLiteral("DACIA_M0_K9K");
    OilSpec oilSpec;
    QString licensePlate;
    QString customerName;
    std::optional<qint64> customerId;
    QList<VehicleInfo> compatibleVehicles;
    // "exact_verified", "exact", "model_exact_confirm_engine" or "make_only_select_model".
    QString precisionLevel = QStringLiteral("exact");
    bool engineAmbiguous = false;
    bool yearIsExact = true;
    QString precisionNote;

    // Replacements for copyWith; what is not given keeps its value. The VIN parts, make,
    // generation, fuel, gearbox and customer id are not changed by a copy, and a new VIN does
    // not recompute the VIN parts.
    struct Changes {
        std::optional<QList<VehicleInfo>> compatibleVehicles{};
        std::optional<QString> customerName{};
        std::optional<QString> engine{};
        std::optional<bool> engineAmbiguous{};
        std::optional<QString> engineCode{};
        std::optional<QString> licensePlate{};
        std::optional<QString> model{};
        std::optional<OilSpec> oilSpec{};
        std::optional<QString> platform{};
        std::optional<QString> powerHp{};
        std::optional<QString> precisionLevel{};
        std::optional<QString> precisionNote{};
        std::optional<QString> vin{};
        std::optional<QString> year{};
        std::optional<bool> yearIsExact{};
    };

    // Lenient: absent or null values take the defaults, values are read through their text,
    // and the precision is derived when it is not given. With parseCompatibles, the elements of
    // "compatible_vehicles" are read without their own compatibles and inherit this VIN when
    // they carry none.
    static VehicleInfo fromJson(const QVariantMap& map, bool parseCompatibles = true);
    // The 26 keys in their fixed order, then "compatible_vehicles" when there are any.
    JsonText::OrderedObject toJson() const;
    VehicleInfo copyWith(const Changes& changes) const;

    // Make, model and engine, trimmed and upper-cased, joined by "_".
    QString vehicleKey() const;
    QString shortLabel() const;
    QString displayTitle() const;
    // The non-blank pieces among make and model, engine, year, VIN and plate, joined by " - ".
    QString receiptSummary() const;
    QString receiptSummaryNote() const;
    bool isExactVerified() const;
    bool isFullyExact() const;
    bool needsEngineConfirmation() const;
    bool needsModelSelection() const;
    QString precisionBadgeLabel() const;
};
