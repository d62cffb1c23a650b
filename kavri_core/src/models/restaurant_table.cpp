/*
 * Converts a table to and from a key/value map, derives changed copies, and answers a few
 * questions computed from its fields. toMap writes every key even when an optional is absent, and
 * fromMap reads the same keys back, supplying a fallback for plain fields and leaving optional
 * ones empty. copyWith works on a copy and never touches the original, so callers must keep the
 * returned value. The query methods are const and store nothing, so their answers follow the
 * fields at the moment of the call.
 */
#include "restaurant_table.h"

#include "models/hospitality_reading.h"
#include "utils/iso_date_time.h"

// Works in two stages: layout, status and billing changes are applied first, then either the order
// is cleared or the service changes are applied. With status set, guestCount = 4 and
// clearActiveOrder = true, the copy has the new status and 0 guests. An empty optional means
// "keep", so a change cannot make waiterName or activeWaiterId absent; only clearing does that.
RestaurantTable RestaurantTable::copyWith(const Changes& changes) const
{
    RestaurantTable copy = *this;
    if (changes.floorId) copy.floorId = *changes.floorId;
    if (changes.name) copy.name = *changes.name;
    if (changes.seats) copy.seats = *changes.seats;
    if (changes.shape) copy.shape = *changes.shape;
    if (changes.posX) copy.posX = *changes.posX;
    if (changes.posY) copy.posY = *changes.posY;
    if (changes.width) copy.width = *changes.width;
    if (changes.height) copy.height = *changes.height;
    if (changes.status) copy.status = *changes.status;
    if (changes.tableKind) copy.tableKind = *changes.tableKind;
    if (changes.billiardBillingMode) copy.billiardBillingMode = *changes.billiardBillingMode;
    if (changes.hourlyRate) copy.hourlyRate = *changes.hourlyRate;
    if (changes.perGameRate) copy.perGameRate = *changes.perGameRate;
    // Clearing leaves the status as it stands after the lines above, so a caller that also wants
    // another status must pass it in the same Changes. The early return keeps the assignments
    // below from putting back a waiter, time or amount.
    if (changes.clearActiveOrder) {
        copy.activeOrderId.reset();
        copy.activeOrderNumber.reset();
        copy.waiterName.reset();
        copy.activeWaiterId.reset();
        copy.seatedAt = QDateTime();
        copy.notes.reset();
        copy.totalAmount = 0;
        copy.guestCount = 0;
        return copy;
    }
    if (changes.waiterName) copy.waiterName = *changes.waiterName;
    if (changes.activeWaiterId) copy.activeWaiterId = *changes.activeWaiterId;
    // An invalid time is ignored rather than stored, so it cannot be used to unseat a table; that
    // takes clearActiveOrder.
    if (changes.seatedAt && changes.seatedAt->isValid()) copy.seatedAt = *changes.seatedAt;
    if (changes.totalAmount) copy.totalAmount = *changes.totalAmount;
    if (changes.guestCount) copy.guestCount = *changes.guestCount;
    return copy;
}

QVariantMap RestaurantTable::toMap() const
{
    using HospitalityReading::orNull;
    // Enums are stored by name and not by number, so reordering enumerators does not alter stored
    // records, while a changed name must still be understood by the matching FromString function
    // used in fromMap.
    return {
        {QStringLiteral("id"), id},
        {QStringLiteral("floor_id"), floorId},
        {QStringLiteral("number_or_name"), name},
        {QStringLiteral("seats"), seats},
        {QStringLiteral("shape"), enumName(shape)},
        {QStringLiteral("pos_x"), posX},
        {QStringLiteral("pos_y"), posY},
        {QStringLiteral("width"), width},
        {QStringLiteral("height"), height},
        {QStringLiteral("status"), enumName(status)},
        {QStringLiteral("active_order_id"), orNull(activeOrderId)},
        {QStringLiteral("active_order_number"), orNull(activeOrderNumber)},
        {QStringLiteral("waiter_name"), orNull(waiterName)},
        {QStringLiteral("active_waiter_id"), orNull(activeWaiterId)},
        {QStringLiteral("assigned_waiter_id"), orNull(assignedWaiterId)},
        {QStringLiteral("assigned_waiter_name"), orNull(assignedWaiterName)},
        {QStringLiteral("seated_at"), IsoDateTime::toVariant(seatedAt)},
        {QStringLiteral("total_amount"), totalAmount},
        {QStringLiteral("guest_count"), guestCount},
        {QStringLiteral("notes"), orNull(notes)},
        {QStringLiteral("table_kind"), enumName(tableKind)},
        {QStringLiteral("billiard_billing_mode"), enumName(billiardBillingMode)},
        {QStringLiteral("hourly_rate"), hourlyRate},
        {QStringLiteral("night_hourly_rate"), nightHourlyRate},
        {QStringLiteral("per_game_rate"), perGameRate},
        {QStringLiteral("relay_type"), enumName(relayType)},
        {QStringLiteral("relay_host"), orNull(relayHost)},
        {QStringLiteral("relay_channel"), relayChannel},
        {QStringLiteral("relay_trigger_mode"), enumName(relayTriggerMode)},
    };
}

RestaurantTable RestaurantTable::fromMap(const QVariantMap& map)
{
    using namespace HospitalityReading;
    // A missing enum key reaches its FromString function as an empty string, so the fallback for
    // enums is chosen there and not in this method.
    const auto enumText = [&map](const char* key) { return textOr(map, QString::fromLatin1(key), QString()); };
    RestaurantTable t;
    t.id = textOr(map, QStringLiteral("id"), QString());
    t.floorId = textOr(map, QStringLiteral("floor_id"), QString());
    // The literal fallbacks from here on repeat the member initialisers of the struct (T1, 4
    // seats, position 100, size 110, rates 60, 0 and 10, channel 1). Change both together, or a
    // table built in code and one read from a sparse map will differ.
    t.name = textOr(map, QStringLiteral("number_or_name"), QStringLiteral("T1"));
    t.seats = truncatedOr(map, QStringLiteral("seats"), 4);
    t.shape = tableShapeFromString(enumText("shape"));
    t.posX = realOr(map, QStringLiteral("pos_x"), 100);
    t.posY = realOr(map, QStringLiteral("pos_y"), 100);
    t.width = realOr(map, QStringLiteral("width"), 110);
    t.height = realOr(map, QStringLiteral("height"), 110);
    t.status = tableStatusFromString(enumText("status"));
    t.activeOrderId = text(map, QStringLiteral("active_order_id"));
    t.activeOrderNumber = text(map, QStringLiteral("active_order_number"));
    t.waiterName = text(map, QStringLiteral("waiter_name"));
    // Waiter ids get no fallback number: an empty result stays an absent optional, which keeps
    // "nobody" distinct from a real id.
    t.activeWaiterId = lenientInteger(map.value(QStringLiteral("active_waiter_id")));
    t.assignedWaiterId = lenientInteger(map.value(QStringLiteral("assigned_waiter_id")));
    t.assignedWaiterName = text(map, QStringLiteral("assigned_waiter_name"));
    t.seatedAt = dateTime(map, QStringLiteral("seated_at"));
    t.totalAmount = realOr(map, QStringLiteral("total_amount"), 0);
    t.guestCount = truncatedOr(map, QStringLiteral("guest_count"), 0);
    t.notes = text(map, QStringLiteral("notes"));
    t.tableKind = tableKindFromString(enumText("table_kind"));
    t.billiardBillingMode = billiardBillingModeFromString(enumText("billiard_billing_mode"));
    t.hourlyRate = realOr(map, QStringLiteral("hourly_rate"), 60);
    t.nightHourlyRate = realOr(map, QStringLiteral("night_hourly_rate"), 0);
    t.perGameRate = realOr(map, QStringLiteral("per_game_rate"), 10);
    t.relayType = billiardRelayTypeFromString(enumText("relay_type"));
    t.relayHost = text(map, QStringLiteral("relay_host"));
    t.relayChannel = truncatedOr(map, QStringLiteral("relay_channel"), 1);
    t.relayTriggerMode = billiardRelayTriggerModeFromString(enumText("relay_trigger_mode"));
    return t;
}

// Looks at the section assignment, not at the waiter serving the current order. An id below 1 does
// not count, but the name can still decide: id 0 with name "Ana" gives true, id 0 with a blank
// name gives false, and id 3 with no name gives true.
bool RestaurantTable::hasAssignedWaiter() const
{
    if (assignedWaiterId && *assignedWaiterId >= 1)
        return true;
    return assignedWaiterName && !assignedWaiterName->trimmed().isEmpty();
}

// Integer division drops the partial minute: 119,999 ms gives 1. The result is not clamped, so a
// `now` 90,000 ms before the seating time gives -1; callers that need a non-negative duration must
// handle that.
qint64 RestaurantTable::elapsedMinutes(const QDateTime& now) const
{
    if (!seatedAt.isValid())
        return 0;
    return seatedAt.msecsTo(now) / 60000;
}

// Needs both a relay type and a non-blank host. The channel is not consulted, and the host is
// tested for presence before it is dereferenced, so the order of the conditions matters.
bool RestaurantTable::hasHardwareRelay() const
{
    return relayType != BilliardRelayType::none && relayHost && !relayHost->trimmed().isEmpty();
}

// Defined by exclusion: a kind added to TableKind later counts as leisure unless this test is
// changed.
bool RestaurantTable::isLeisureTable() const
{
    return tableKind != TableKind::dining;
}
