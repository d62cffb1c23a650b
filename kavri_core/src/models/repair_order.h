#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariantMap>

#include <optional>

#include "models/repair_order_line.h"

// A workshop order of the garage trade: vehicle, mechanic, diagnosis and the planned work.
struct RepairOrder {
    QString id;
    QString order_ref;
    std::optional<qint64> customer_id;
    QString customer_name;
    std::optional<QString> customer_phone;
    QString vehicle_plate;
    std::optional<QString> vehicle_vin;
    QString vehicle_make_model;
    std::optional<qint64> mileage_km;
    std::optional<QString> mechanic_name;
    std::optional<QString> bay_number;
    QString status = QStringLiteral("open"); // open, in_progress, ready, invoiced, cancelled
    std::optional<QString> diagnostic_notes;
    double estimated_total_ttc = 0;
    std::optional<QString> linked_sale_id;
    QDateTime created_at;
    QDateTime updated_at;
    QList<RepairOrderLine> lines;

    // Replacements for copyWith. A clear flag empties its field and wins over a value given for it.
    // Status, linked sale and creation time always carry over: the store changes them itself.
    struct Changes {
        std::optional<QString> id{};
        std::optional<QString> orderRef{};
        std::optional<qint64> customerId{};
        std::optional<QString> customerName{};
        std::optional<QString> customerPhone{};
        std::optional<QString> vehiclePlate{};
        std::optional<QString> vehicleVin{};
        std::optional<QString> vehicleMakeModel{};
        std::optional<qint64> mileageKm{};
        std::optional<QString> mechanicName{};
        std::optional<QString> bayNumber{};
        std::optional<QString> diagnosticNotes{};
        std::optional<double> estimatedTotalTtc{};
        bool clearCustomerId = false;
        bool clearCustomerPhone = false;
        bool clearVehicleVin = false;
        bool clearMileageKm = false;
        bool clearMechanicName = false;
        bool clearBayNumber = false;
        bool clearDiagnosticNotes = false;
    };

    // The lines are read separately by the caller. Never fails on a value's kind.
    static RepairOrder fromMap(const QVariantMap& map, const QList<RepairOrderLine>& lines = {});
    // The repair_orders row.
    QVariantMap toDbMap() const;
    // The row plus the lines' maps.
    QVariantMap toMap() const;
    QVariantMap toJson() const { return toMap(); }
    RepairOrder copyWith(const QList<RepairOrderLine>& newLines, const QDateTime& newUpdatedAt,
                         const Changes& changes) const;

    // The estimate when there are no lines, else the sum of the rounded line totals, to the cent.
    double computedTotalTtc() const;
    QString statusLabel() const;
};
