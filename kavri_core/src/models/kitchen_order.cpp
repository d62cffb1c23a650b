/*
 * Converts a kitchen order to and from maps and derives what screens need to know about it. The
 * row form leaves the lines out, the network form adds them, and fromMap reads either one. Order
 * type, TV visibility, station and urgency are worked out from the fields at each call, so nothing
 * has to be refreshed after a field changes. Urgency also depends on two replaceable threshold
 * functions shared by all orders.
 */
#include "kitchen_order.h"

#include <algorithm>

#include "models/hospitality_reading.h"
#include "utils/iso_date_time.h"

// These values apply until the functions are replaced. urgencyTier repeats 8 and 15 for the case
// of an empty function, so change both places together.
std::function<int()> KitchenOrder::defaultWarningMinutesProvider = [] { return 8; };
std::function<int()> KitchenOrder::defaultUrgentMinutesProvider = [] { return 15; };

QVariantMap KitchenOrder::toMap() const
{
    using HospitalityReading::orNull;
    // fromMap looks up the same keys; one renamed only here would read back as its default. An
    // unset station is written as null, not as "all", so that it stays unset after reading.
    return {
        {QStringLiteral("id"), id},
        {QStringLiteral("order_number"), orderNumber},
        {QStringLiteral("order_type"), orderType},
        {QStringLiteral("table_id"), orNull(tableId)},
        {QStringLiteral("table_name"), orNull(tableName)},
        {QStringLiteral("floor_name"), orNull(floorName)},
        {QStringLiteral("server_name"), serverName},
        {QStringLiteral("created_at"), IsoDateTime::toVariant(createdAt)},
        {QStringLiteral("status"), enumName(status)},
        {QStringLiteral("tent_number"), orNull(tentNumber)},
        {QStringLiteral("general_notes"), orNull(generalNotes)},
        {QStringLiteral("guest_count"), guestCount},
        {QStringLiteral("station"), station ? QVariant(enumName(*station)) : QVariant()},
        {QStringLiteral("is_void_notice"), isVoidNotice ? 1 : 0},
        {QStringLiteral("void_reason"), orNull(voidReason)},
        {QStringLiteral("is_paid"), isPaid ? 1 : 0},
        {QStringLiteral("sale_id"), orNull(saleId)},
        {QStringLiteral("daily_call_number"), orNull(dailyCallNumber)},
        {QStringLiteral("show_on_tv"), showOnTv ? 1 : 0},
        {QStringLiteral("tab_id"), orNull(tabId)},
    };
}

QVariantMap KitchenOrder::toNetworkMap() const
{
    QVariantMap map = toMap();
    QVariantList lines;
    for (const KitchenOrderItem& item : items)
        lines.append(item.toMap());
    // The key is present even for an order without lines, as an empty list. fromMap restores the
    // lines from it when its caller passes none.
    map.insert(QStringLiteral("items"), lines);
    return map;
}

KitchenOrder KitchenOrder::fromMap(const QVariantMap& map, const std::vector<KitchenOrderItem>& lines)
{
    using namespace HospitalityReading;
    KitchenOrder order;
    order.id = textOr(map, QStringLiteral("id"), QString());
    order.orderNumber = textOr(map, QStringLiteral("order_number"), QStringLiteral("#01"));
    order.orderType = textOr(map, QStringLiteral("order_type"), QStringLiteral("dineIn"));
    order.tableId = text(map, QStringLiteral("table_id"));
    order.tableName = text(map, QStringLiteral("table_name"));
    order.floorName = text(map, QStringLiteral("floor_name"));
    order.serverName = textOr(map, QStringLiteral("server_name"), QStringLiteral("Serveur"));
    const QDateTime created = dateTime(map, QStringLiteral("created_at"));
    // An order without a valid creation time counts as created now, so its waiting time starts at
    // zero when it is read, and starts again if the same map is read later.
    order.createdAt = created.isValid() ? created : QDateTime::currentDateTime();
    order.status = kitchenStatusFromString(textOr(map, QStringLiteral("status"), QString()));
    order.tentNumber = text(map, QStringLiteral("tent_number"));
    order.generalNotes = text(map, QStringLiteral("general_notes"));
    order.guestCount = truncatedOr(map, QStringLiteral("guest_count"), 0);
    const QString stationText = textOr(map, QStringLiteral("station"), QString());
    // Blank text must leave the station unset. kitchenStationFromString would make it
    // `hotKitchen`, and resolvedStation would then return that without looking at the lines.
    if (!stationText.trimmed().isEmpty())
        order.station = kitchenStationFromString(stationText);
    order.isVoidNotice = exactFlag(map.value(QStringLiteral("is_void_notice")));
    order.voidReason = text(map, QStringLiteral("void_reason"));
    order.isPaid = exactFlag(map.value(QStringLiteral("is_paid")));
    order.saleId = text(map, QStringLiteral("sale_id"));
    order.dailyCallNumber = truncated(map, QStringLiteral("daily_call_number"));
    order.showOnTv = exactFlag(map.value(QStringLiteral("show_on_tv")));
    order.tabId = text(map, QStringLiteral("tab_id"));

    // An empty vector cannot be told from an omitted argument, so in both cases the lines come
    // from the map, if it has any.
    if (!lines.empty()) {
        order.items = lines;
    } else {
        const QVariant entry = map.value(QStringLiteral("items"));
        if (entry.typeId() == QMetaType::QVariantList) {
            // Elements that are neither a map nor a hash are skipped. An error thrown while
            // reading one line is not caught here, so it ends the reading of the whole order.
            for (const QVariant& element : entry.toList()) {
                if (element.typeId() == QMetaType::QVariantMap)
                    order.items.push_back(KitchenOrderItem::fromMap(element.toMap()));
                else if (element.typeId() == QMetaType::QVariantHash) {
                    QVariantMap copy;
                    const QVariantHash hash = element.toHash();
                    for (auto it = hash.cbegin(); it != hash.cend(); ++it)
                        copy.insert(it.key(), it.value());
                    order.items.push_back(KitchenOrderItem::fromMap(copy));
                }
            }
        }
    }
    return order;
}

bool KitchenOrder::isDineIn() const
{
    return orderType == QLatin1String("dineIn") || orderType == QLatin1String("table");
}

bool KitchenOrder::isDineInCounter() const
{
    // A table id made only of spaces counts as no table.
    return isDineIn() && (!tableId || tableId->trimmed().isEmpty());
}

bool KitchenOrder::isKiosk() const
{
    return orderType == QLatin1String("kiosk");
}

bool KitchenOrder::isDelivery() const
{
    return orderType == QLatin1String("delivery");
}

bool KitchenOrder::isTakeaway() const
{
    return orderType == QLatin1String("takeaway");
}

bool KitchenOrder::isVisibleOnTv() const
{
    // The order of the tests matters: a void notice stays hidden even with showOnTv set, and
    // showOnTv brings a dine-in order onto the screen. Without either flag, every type other than
    // "dineIn" and "table" is shown, including an unknown one.
    if (isVoidNotice)
        return false;
    if (showOnTv)
        return true;
    return !isDineIn();
}

KitchenStation KitchenOrder::resolvedStation() const
{
    // A specific station on the order wins over its lines. `all` is treated like an unset station,
    // and the lines decide.
    if (station && *station != KitchenStation::all)
        return *station;
    if (items.empty())
        return KitchenStation::all;
    const KitchenStation first = items.front().station;
    // Two grill lines give `grill`; one grill line and one bar line give `all`. The empty case has
    // returned above, so front() has an element to read.
    const bool same = std::all_of(items.cbegin(), items.cend(),
                                  [first](const KitchenOrderItem& item) { return item.station == first; });
    return same ? first : KitchenStation::all;
}

qint64 KitchenOrder::elapsedMinutes(const QDateTime& now) const
{
    // Integer division drops the started minute: 90 seconds give 1 and 59 give 0. A creation time
    // ahead of `now` gives zero or a negative number.
    return createdAt.msecsTo(now) / 60000;
}

int KitchenOrder::urgencyTier(const QDateTime& now) const
{
    const int warningValue = defaultWarningMinutesProvider ? defaultWarningMinutesProvider() : 8;
    const int urgentValue = defaultUrgentMinutesProvider ? defaultUrgentMinutesProvider() : 15;
    // The warning is bounded first because it is the lower bound for urgent. Its maximum of 240 is
    // below 480, which keeps the bounds of the second clamp in order. Settings of 20 and 10 become
    // 20 and 20, so the tier goes straight from 0 to 2 at 20 minutes.
    const int warning = std::clamp(warningValue, 1, 240);
    const int urgent = std::clamp(urgentValue, warning, 480);
    const qint64 elapsed = elapsedMinutes(now);
    // Urgent is tested first, since a time that reaches it has also reached the warning. With 8
    // and 15, 7 minutes give 0, 8 give 1 and 15 give 2.
    if (elapsed >= urgent)
        return 2;
    if (elapsed >= warning)
        return 1;
    return 0;
}
