#pragma once

#include <functional>
#include <optional>
#include <vector>

#include <QDateTime>
#include <QString>
#include <QVariantMap>

#include "models/kitchen_enums.h"
#include "models/kitchen_order_item.h"

// What one kitchen station prepares for one ticket at one time, or, flagged as a void
// notice, the cancellation of lines already sent.
struct KitchenOrder {
    QString id;
    QString orderNumber = QStringLiteral("#01");
    QString orderType = QStringLiteral("dineIn");
    std::optional<QString> tableId;
    std::optional<QString> tableName;
    std::optional<QString> floorName;
    QString serverName = QStringLiteral("Serveur");
    QDateTime createdAt = QDateTime::currentDateTime();
    KitchenStatus status = KitchenStatus::pending;
    std::vector<KitchenOrderItem> items;
    std::optional<QString> tentNumber;
    std::optional<QString> generalNotes;
    qint64 guestCount = 0;
    std::optional<KitchenStation> station;
    bool isVoidNotice = false;
    std::optional<QString> voidReason;
    bool isPaid = false;
    std::optional<QString> saleId;
    std::optional<qint64> dailyCallNumber;
    bool showOnTv = false;
    // The open ticket (tab id) it was sent for. Call numbers come again from till to till;
    // this tells whose ticket an order is. None on orders of older stations and rows.
    std::optional<QString> tabId;

    // Urgency thresholds in minutes, process-wide. The settings replace both when they are
    // created; they are called at every evaluation, so a changed setting applies at once.
    // Only the UI thread replaces or calls them.
    static std::function<int()> defaultWarningMinutesProvider;
    static std::function<int()> defaultUrgentMinutesProvider;

    // Row form: 20 keys, lines excluded (they have their own table).
    QVariantMap toMap() const;
    // The form sent between stations: the row form plus "items", the lines' maps in order.
    QVariantMap toNetworkMap() const;
    // A non-empty `lines` is used as given and the map's "items" is ignored. Throws
    // RecordFormatError when a numeric key holds something other than a number.
    static KitchenOrder fromMap(const QVariantMap& map, const std::vector<KitchenOrderItem>& lines = {});

    bool isDineIn() const;
    bool isDineInCounter() const;
    bool isKiosk() const;
    bool isDelivery() const;
    bool isTakeaway() const;
    bool isVisibleOnTv() const;
    KitchenStation resolvedStation() const;
    qint64 elapsedMinutes(const QDateTime& now = QDateTime::currentDateTime()) const;
    // 0 normal, 1 warning, 2 urgent.
    int urgencyTier(const QDateTime& now = QDateTime::currentDateTime()) const;
};
