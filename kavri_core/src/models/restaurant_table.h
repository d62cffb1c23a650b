#pragma once

#include <optional>

#include <QDateTime>
#include <QString>
#include <QVariantMap>

#include "models/table_enums.h"

// A table of the floor plan: fixed layout, live service state, section assignment and, for
// leisure tables, time billing and the lamp relay.
struct RestaurantTable {
    QString id;
    QString floorId;
    QString name = QStringLiteral("T1"); // stored as number_or_name
    qint64 seats = 4;
    TableShape shape = TableShape::square;
    double posX = 100;
    double posY = 100;
    double width = 110;
    double height = 110;
    TableStatus status = TableStatus::free;
    std::optional<QString> activeOrderId;
    std::optional<QString> activeOrderNumber;
    std::optional<QString> waiterName;
    std::optional<qint64> activeWaiterId;
    std::optional<qint64> assignedWaiterId;
    std::optional<QString> assignedWaiterName;
    QDateTime seatedAt; // invalid when absent
    double totalAmount = 0;
    qint64 guestCount = 0;
    std::optional<QString> notes;
    TableKind tableKind = TableKind::dining;
    BilliardBillingMode billiardBillingMode = BilliardBillingMode::hourly;
    double hourlyRate = 60;
    double nightHourlyRate = 0;
    double perGameRate = 10;
    BilliardRelayType relayType = BilliardRelayType::none;
    std::optional<QString> relayHost;
    qint64 relayChannel = 1;
    BilliardRelayTriggerMode relayTriggerMode = BilliardRelayTriggerMode::lampOnOff;

    // The fields copyWith may replace; a field left empty keeps its value.
    struct Changes {
        std::optional<QString> floorId{};
        std::optional<QString> name{};
        std::optional<qint64> seats{};
        std::optional<TableShape> shape{};
        std::optional<double> posX{};
        std::optional<double> posY{};
        std::optional<double> width{};
        std::optional<double> height{};
        std::optional<TableStatus> status{};
        std::optional<QString> waiterName{};
        std::optional<qint64> activeWaiterId{};
        std::optional<QDateTime> seatedAt{};
        std::optional<double> totalAmount{};
        std::optional<qint64> guestCount{};
        std::optional<TableKind> tableKind{};
        std::optional<BilliardBillingMode> billiardBillingMode{};
        std::optional<double> hourlyRate{};
        std::optional<double> perGameRate{};
        // Releases the current order: its id, number, waiter, seating time and notes become
        // absent, amount and covers 0, whatever the fields above say about them.
        bool clearActiveOrder = false;
    };
    // The id, the section assignment, the night rate and the relay fields are always kept.
    RestaurantTable copyWith(const Changes& changes) const;

    // 29 keys in column order.
    QVariantMap toMap() const;
    // Throws RecordFormatError when a numeric key holds a value of another kind.
    static RestaurantTable fromMap(const QVariantMap& map);

    bool hasAssignedWaiter() const;
    // Whole minutes since seating, truncated toward zero; 0 when not seated.
    qint64 elapsedMinutes(const QDateTime& now = QDateTime::currentDateTime()) const;
    bool hasHardwareRelay() const;
    bool isLeisureTable() const;
};
