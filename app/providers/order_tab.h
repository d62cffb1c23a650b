#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QVariantMap>

#include <optional>

#include "core/database/open_tab_cas.h"
#include "models/cart_item.h"
#include "models/course_type.h"
#include "models/customer.h"
#include "models/service_channel.h"
#include "models/vehicle_info.h"
#include "providers/cart_settings.h"
#include "utils/tab_notes.h"

// The channels' names, aliases and labels live in models/service_channel.h; these read it.
QString enumName(HospitalityServiceChannel channel);
// Trimmed and lower-cased: "takeaway"/"emporter" and "delivery"/"livraison"; anything else dineIn.
HospitalityServiceChannel hospitalityServiceChannelFromString(const QString& text);
QString hospitalityServiceChannelLabel(HospitalityServiceChannel channel);

// One ticket in progress: a counter ticket, a table's check, a takeaway or a delivery order.
// Plain data; the totals read the station settings passed in, never the database.
struct OrderTab {
    OrderTab(const QString& id, const QString& title);

    static Customer walkInCustomer();
    // A delivery's fee is kept within 0 and this, wherever it is typed.
    static constexpr double kMaxDeliveryFee = 9999;

    QString id;
    // The placeholder id "1" the tab carried until its first save gave it one of its own; never
    // written to the open-tab row.
    std::optional<QString> renamedFrom;
    QString title;
    QList<CartItem> items;
    Customer selectedCustomer = walkInCustomer();
    // Never written to the open-tab row.
    std::optional<VehicleInfo> selectedVehicle;
    int selectedItemIndex = -1;
    double globalDiscountPercent = 0;
    double globalDiscountAmount = 0;
    DiscountType globalDiscountType = DiscountType::percentage;
    std::optional<QString> tableId;
    std::optional<QString> tableName;
    std::optional<QString> floorName;
    qint64 guestCount = 2;
    QString serviceType = QStringLiteral("dineIn");
    std::optional<QString> callNumber;
    std::optional<CourseType> activeCourseOverride;
    double paidPartialAmount = 0;
    std::optional<QString> notes;
    std::optional<QString> deliveryPhone;
    std::optional<QString> deliveryAddress;
    double deliveryFee = 0;
    std::optional<QString> deliveryDriver;
    std::optional<QString> deliverySource;
    bool serviceChargeWaived = false;
    std::optional<QString> linkedRepairOrderId;
    std::optional<QString> linkedCakeOrderId;
    // The stored row's version last seen by this station; none until the tab has a row.
    std::optional<qint64> tabVersion;
    // What that version held, by line id: a save that meets another station's newer row tells,
    // from it, a line this station took off (a void) from one the other station added or enlarged.
    OpenTabBase storedLines;
    void rememberStoredLines();

    double itemsTotalTtc() const;
    double effectiveDeliveryFee() const;
    bool isTableOrder() const { return tableId && !tableId->isEmpty(); }
    // The till's own number (1 to 999) in the call number, "#007" and "7" alike; none for a
    // delivery platform's order code or any other text.
    std::optional<qint64> tillCallNumber() const;
    // A platform's delivery order sits on a virtual table, so that every station finds it by its
    // table, but it is settled as the delivery it is: no service charge, "delivery" on the sale
    // (which prints the driver's slip) and on the kitchen's notices.
    bool isPlatformDelivery() const { return isTableOrder() && serviceType == u"delivery"; }
    // The service channel the sale and the kitchen are told.
    QString orderTypeCode() const { return isTableOrder() && !isPlatformDelivery() ? QStringLiteral("dineIn") : serviceType; }
    bool isDineInServiceChargeEligible(const CartSettings& settings) const;
    double serviceChargeAmount(const CartSettings& settings) const;
    double totalTtc(const CartSettings& settings) const;
    double totalHt(const CartSettings& settings) const;
    double remainingBalanceTtc(const CartSettings& settings) const;
    qint64 itemCount() const;
    bool hasDeliveryDetails() const;

    // The totals above from line sums worked out beforehand (the cart keeps them in step with
    // its lines): `itemsTtc` stands for itemsTotalTtc and `linesHt` for the sum of the lines'
    // totalHt, both summed in line order.
    double serviceChargeAmountForItems(const CartSettings& settings, double itemsTtc) const;
    double totalTtcForItems(const CartSettings& settings, double itemsTtc) const;
    double totalHtForItems(const CartSettings& settings, double itemsTtc, double linesHt) const;

    QVariantMap toOpenTabMap(const QString& waiterName) const;
    // The same row with `itemsJson` as its stored lines (the encoding of `items` kept by the caller).
    QVariantMap toOpenTabMap(const QString& waiterName, const QString& itemsJson) const;
    static DecodedTabNotes decodeNotesWithDelivery(const std::optional<QString>& storedNotes);
    std::optional<QString> encodedNotesWithDelivery() const;
    void applyDecodedNotes(const DecodedTabNotes& decoded);
};
