/*
 * Computes the totals of an order tab from its cart lines and converts the tab to its stored form.
 * The gross total adds the delivery fee and the service charge to the lines; the net total takes
 * the lines' own net sums and strips VAT from those two extras. The ForItems variants hold the
 * arithmetic and take the line sums as arguments, so a caller that has them need not add them up
 * again. Delivery details, the service charge waiver and linked orders have no key in the stored
 * map: they travel inside the encoded notes.
 */
#include "order_tab.h"

#include <cmath>

#include <QDateTime>
#include <QRegularExpression>

#include "providers/settings_provider.h"
#include "utils/checked_number.h"
#include "utils/enum_names.h"
#include "utils/iso_date_time.h"
#include "utils/money.h"
#include "utils/rounding.h"
#include "utils/tab_notes.h"

namespace {

bool isBlank(const std::optional<QString>& text)
{
    return !text || text->trimmed().isEmpty();
}

// Missing text becomes a null value while an empty string stays an empty string, so the two remain
// distinct in the stored map.
QVariant textOrNull(const std::optional<QString>& text)
{
    return text ? QVariant(*text) : QVariant();
}

} // namespace

QString enumName(HospitalityServiceChannel channel)
{
    return ServiceChannels::name(channel);
}

HospitalityServiceChannel hospitalityServiceChannelFromString(const QString& text)
{
    return ServiceChannels::fromString(text);
}

QString hospitalityServiceChannelLabel(HospitalityServiceChannel channel)
{
    return ServiceChannels::label(channel);
}

// Takes a snapshot: later changes in the provider do not show here until from() is called again.
CartSettings CartSettings::from(const SettingsProvider& settings)
{
    CartSettings s;
    s.isHospitalityMode = settings.isHospitalityMode();
    s.isFastFoodMode = settings.isFastFoodMode();
    s.serviceChargePercent = settings.serviceChargePercent();
    s.isVatDisabled = settings.isVatDisabled();
    s.useServiceChannelVat = settings.useServiceChannelVat();
    s.defaultVatRate = settings.defaultVatRate();
    s.dineInVatRate = settings.dineInVatRate();
    s.takeawayVatRate = settings.takeawayVatRate();
    s.deliveryVatRate = settings.deliveryVatRate();
    s.separateRowForEachItem = settings.separateRowForEachItem();
    s.preventNegativeInventory = settings.preventNegativeInventory();
    s.removeVatForPassager = settings.removeVatForPassager();
    s.dolibarrDefaultClientId = settings.dolibarrDefaultClientId();
    s.soundItemAdded = settings.soundItemAdded();
    s.currencySymbol = settings.currencySymbol();
    return s;
}

// The global switch wins over everything. After that a non-blank name decides alone, so a customer
// with id 0 and a name not recognised as the walk-in's keeps VAT.
bool CartSettings::isVatDisabledForCustomer(qint64 customerId, const QString& customerName) const
{
    if (isVatDisabled)
        return true;
    if (!removeVatForPassager)
        return false;
    if (!customerName.trimmed().isEmpty())
        return SettingsProvider::isPassagerCustomerName(customerName);
    // Reached only without a name. With a default client of 7, ids 0 and 7 are exempt and id 8 is
    // not.
    return customerId <= 0 || (dolibarrDefaultClientId >= 1 && customerId == dolibarrDefaultClientId);
}

OrderTab::OrderTab(const QString& id, const QString& title)
    : id(id)
    , title(title)
{
}

Customer OrderTab::walkInCustomer()
{
    Customer customer;
    customer.id = 0;
    customer.name = QStringLiteral("Client Passager (Comptoir)");
    customer.town = QString();
    customer.isParticulier = 1;
    return customer;
}

// Rebuilt from nothing, so lines since removed from the tab drop out. Lines without an id are left
// out, as there is no key to find them by.
void OrderTab::rememberStoredLines()
{
    storedLines.clear();
    for (const CartItem& line : items) {
        const QString id = line.lineId.value_or(QString()).trimmed();
        if (!id.isEmpty())
            storedLines.insert(id, {line.quantity, line.sentToKitchenQty});
    }
}

double OrderTab::itemsTotalTtc() const
{
    double total = 0;
    for (const CartItem& line : items)
        total += line.unitPriceDiscountedTtc() * line.quantity;
    return total;
}

// A fee left over after switching to another service type stays in the field but adds nothing to
// the totals.
double OrderTab::effectiveDeliveryFee() const
{
    return serviceType == u"delivery" && deliveryFee > Money::kTolerance ? deliveryFee : 0.0;
}

// A table order qualifies in any mode, whereas the dineIn service type alone counts only in
// hospitality mode. Platform deliveries are ruled out before either test.
bool OrderTab::isDineInServiceChargeEligible(const CartSettings& settings) const
{
    if (isPlatformDelivery())
        return false;
    return isTableOrder() || (settings.isHospitalityMode && serviceType == u"dineIn");
}

double OrderTab::serviceChargeAmount(const CartSettings& settings) const
{
    return serviceChargeAmountForItems(settings, itemsTotalTtc());
}

double OrderTab::serviceChargeAmountForItems(const CartSettings& settings, double itemsTtc) const
{
    if (serviceChargeWaived)
        return 0;
    const double percent = settings.serviceChargePercent;
    if (percent <= 0.0001 || !isDineInServiceChargeEligible(settings))
        return 0;
    const double base = itemsTtc;
    if (base <= Money::kTolerance)
        return 0;
    return Rounding::cents(base * percent / 100);
}

double OrderTab::totalTtc(const CartSettings& settings) const
{
    return totalTtcForItems(settings, itemsTotalTtc());
}

double OrderTab::totalTtcForItems(const CartSettings& settings, double itemsTtc) const
{
    return itemsTtc + effectiveDeliveryFee() + serviceChargeAmountForItems(settings, itemsTtc);
}

double OrderTab::totalHt(const CartSettings& settings) const
{
    double total = 0;
    for (const CartItem& line : items)
        total += line.totalHt();
    return totalHtForItems(settings, itemsTotalTtc(), total);
}

// linesHt is already net, so only the fee and the charge are converted here. itemsTtc serves
// solely to work out the charge, which is taken on gross prices.
double OrderTab::totalHtForItems(const CartSettings& settings, double itemsTtc, double linesHt) const
{
    double total = linesHt;
    // A fee of 6.00 at a rate of 20 becomes 5.00. The channel's rate applies only when rates per
    // channel are switched on, otherwise the default rate; with VAT disabled or a rate of zero the
    // amount stays whole.
    const auto withoutVat = [&](double amount, double channelRate) {
        if (settings.isVatDisabled)
            return amount;
        const double rate = settings.useServiceChannelVat ? channelRate : settings.defaultVatRate;
        return rate > 0 ? amount / (1 + rate / 100) : amount;
    };
    const double fee = effectiveDeliveryFee();
    if (fee > Money::kTolerance)
        total += withoutVat(fee, settings.deliveryVatRate);
    const double charge = serviceChargeAmountForItems(settings, itemsTtc);
    if (charge > Money::kTolerance)
        total += withoutVat(charge, settings.dineInVatRate);
    return total;
}

// Never negative: 35 paid on a total of 30 leaves 0, not -5.
double OrderTab::remainingBalanceTtc(const CartSettings& settings) const
{
    return std::max(0.0, totalTtc(settings) - paidPartialAmount);
}

// Rounded up once, after adding: 0.5 and 0.25 count as 1, and two lines of 1.5 as 3. If the sum
// cannot be converted the count is 0.
qint64 OrderTab::itemCount() const
{
    double quantity = 0;
    for (const CartItem& line : items)
        quantity += line.quantity;
    return CheckedNumber::truncated(std::ceil(quantity)).value_or(0);
}

// Looks at the fields alone, whatever the service type, so details kept after a switch away from
// delivery still count.
bool OrderTab::hasDeliveryDetails() const
{
    return !isBlank(deliveryPhone) || !isBlank(deliveryAddress) || !isBlank(deliveryDriver) || deliveryFee > 0
        || !isBlank(deliverySource);
}

// The counterpart of applyDecodedNotes: a field added to one has to be added to the other, or it
// is lost when the tab is stored and reopened.
std::optional<QString> OrderTab::encodedNotesWithDelivery() const
{
    DecodedTabNotes parts;
    parts.notes = notes;
    parts.phone = deliveryPhone;
    parts.address = deliveryAddress;
    parts.fee = deliveryFee;
    parts.driver = deliveryDriver;
    parts.source = deliverySource;
    parts.serviceChargeWaived = serviceChargeWaived;
    parts.linkedRepairOrderId = linkedRepairOrderId;
    parts.linkedCakeOrderId = linkedCakeOrderId;
    return TabNotes::encode(parts);
}

DecodedTabNotes OrderTab::decodeNotesWithDelivery(const std::optional<QString>& storedNotes)
{
    return TabNotes::decode(storedNotes);
}

// Overwrites every field, absent values included, so nothing from the tab's earlier state lingers.
void OrderTab::applyDecodedNotes(const DecodedTabNotes& decoded)
{
    notes = decoded.notes;
    deliveryPhone = decoded.phone;
    deliveryAddress = decoded.address;
    deliveryFee = decoded.fee;
    deliveryDriver = decoded.driver;
    deliverySource = decoded.source;
    serviceChargeWaived = decoded.serviceChargeWaived;
    linkedRepairOrderId = decoded.linkedRepairOrderId;
    linkedCakeOrderId = decoded.linkedCakeOrderId;
}

QVariantMap OrderTab::toOpenTabMap(const QString& waiterName) const
{
    return toOpenTabMap(waiterName, CartItem::encodeLineList(items));
}

// Takes the lines already encoded, which spares encoding them twice. The update time is that of
// the call, so two maps of an unchanged tab can differ.
QVariantMap OrderTab::toOpenTabMap(const QString& waiterName, const QString& itemsJson) const
{
    return {
        { QStringLiteral("id"), id },
        { QStringLiteral("table_id"), textOrNull(tableId) },
        { QStringLiteral("table_name"), textOrNull(tableName) },
        { QStringLiteral("floor_name"), textOrNull(floorName) },
        { QStringLiteral("title"), title },
        { QStringLiteral("service_type"), serviceType },
        { QStringLiteral("call_number"), textOrNull(callNumber) },
        { QStringLiteral("guest_count"), guestCount },
        { QStringLiteral("waiter_name"), waiterName },
        { QStringLiteral("customer_id"), selectedCustomer.id },
        { QStringLiteral("customer_name"), selectedCustomer.name },
        { QStringLiteral("global_discount_percent"), globalDiscountPercent },
        { QStringLiteral("global_discount_amount"), globalDiscountAmount },
        { QStringLiteral("global_discount_type"), enumName(globalDiscountType) },
        { QStringLiteral("paid_partial_amount"), paidPartialAmount },
        { QStringLiteral("active_course_override"), activeCourseOverride ? QVariant(enumName(*activeCourseOverride)) : QVariant() },
        { QStringLiteral("notes"), textOrNull(encodedNotesWithDelivery()) },
        { QStringLiteral("items_json"), itemsJson },
        { QStringLiteral("updated_at"), IsoDateTime::toText(QDateTime::currentDateTime()) },
    };
}

// Accepts 1 to 999 with an optional leading "#": "12" and "#012" both give 12, while "A12", "0"
// and "1000" give nothing.
std::optional<qint64> OrderTab::tillCallNumber() const
{
    static const QRegularExpression pattern(QStringLiteral("^#?([0-9]+)$"));
    const auto match = pattern.match(callNumber.value_or(QString()).trimmed());
    // Stays false when the pattern does not match and when the digits overflow, so one test covers
    // both.
    bool ok = false;
    const qint64 number = match.hasMatch() ? match.captured(1).toLongLong(&ok) : 0;
    if (!ok || number < 1 || number > 999)
        return std::nullopt;
    return number;
}
