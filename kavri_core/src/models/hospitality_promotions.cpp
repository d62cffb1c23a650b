/*
 * Reads, writes and applies time-window price rules, and reads and writes combo menus with their
 * slots. Lists are written as JSON text inside the flat record; the readers take that text first
 * and a plain list second. For a rule, isActiveAt tests the moment, matchesProduct tests the
 * product and applyToPrice computes the price. These three are independent: applyToPrice checks
 * neither the time nor the product, so its caller has to do so first.
 */
#include "hospitality_promotions.h"

#include <algorithm>

#include "models/hospitality_reading.h"
#include "utils/json_text.h"
#include "utils/number_text.h"

namespace {

const QList<int> kEveryDay{1, 2, 3, 4, 5, 6, 7};

// An integer as it is; anything else through its text, 0 when that is no integer.
qint64 integerOrZero(const QVariant& value)
{
    if (RecordReading::isIntegral(value))
        return value.toLongLong();
    bool ok = false;
    const qint64 n = NumberText::of(value).toLongLong(&ok);
    return ok ? n : 0;
}

// Entries outside 1 to 7 are dropped, and so are unreadable ones, which integerOrZero turns into
// 0. For example [1, "3", 9, "x"] gives 1 and 3. Order and duplicates are kept, which does no harm
// as the list is only searched for a day.
QList<int> weekdaysFromList(const QVariantList& list)
{
    QList<int> days;
    for (const QVariant& element : list) {
        const qint64 day = integerOrZero(element);
        if (day >= 1 && day <= 7)
            days.append(static_cast<int>(day));
    }
    return days;
}

// A non-blank days_json decides alone: when it cannot be parsed or is not a list, the rule applies
// every day and days_of_week is not looked at. The plain list is read only when that text is
// missing or blank.
QList<int> readWeekdays(const QVariantMap& map)
{
    const QVariant json = map.value(QStringLiteral("days_json"));
    if (json.typeId() == QMetaType::QString && !json.toString().trimmed().isEmpty()) {
        bool ok = false;
        const QVariant decoded = JsonText::parse(json.toString().toUtf8(), &ok);
        if (!ok || decoded.typeId() != QMetaType::QVariantList)
            return kEveryDay;
        return weekdaysFromList(decoded.toList());
    }
    const QVariant list = map.value(QStringLiteral("days_of_week"));
    if (list.typeId() == QMetaType::QVariantList)
        return weekdaysFromList(list.toList());
    return kEveryDay;
}

std::vector<ComboSlot> slotsFromList(const QVariantList& list)
{
    std::vector<ComboSlot> comboSlots;
    for (const QVariant& element : list)
        if (element.typeId() == QMetaType::QVariantMap)
            comboSlots.push_back(ComboSlot::fromMap(element.toMap()));
    return comboSlots;
}

// As with the weekdays, a non-blank slots_json hides the plain list, but here a broken text gives
// no slots at all.
std::vector<ComboSlot> readSlots(const QVariantMap& map)
{
    const QVariant json = map.value(QStringLiteral("slots_json"));
    if (json.typeId() == QMetaType::QString && !json.toString().trimmed().isEmpty()) {
        bool ok = false;
        const QVariant decoded = JsonText::parse(json.toString().toUtf8(), &ok);
        if (!ok || decoded.typeId() != QMetaType::QVariantList)
            return {};
        // One malformed slot in the text discards all of them, so that the menu itself can still
        // be read. The plain list further down has no such guard, and its error reaches the caller
        // of ComboMenu::fromMap.
        try {
            return slotsFromList(decoded.toList());
        } catch (const RecordFormatError&) {
            return {};
        }
    }
    const QVariant list = map.value(QStringLiteral("slots"));
    if (list.typeId() == QMetaType::QVariantList)
        return slotsFromList(list.toList());
    return {};
}

} // namespace

QVariantMap PricingRule::toMap() const
{
    using HospitalityReading::orNull;
    // The days are copied into a QVariantList because the JSON writer works on variants.
    QVariantList days;
    for (int day : weekdays)
        days.append(day);
    return {
        {QStringLiteral("id"), id},
        {QStringLiteral("name"), name},
        {QStringLiteral("discount_type"), discountType},
        {QStringLiteral("discount_value"), discountValue},
        {QStringLiteral("target_scope"), targetScope},
        {QStringLiteral("target_category"), orNull(targetCategory)},
        {QStringLiteral("target_product_id"), orNull(targetProductId)},
        {QStringLiteral("days_json"), JsonText::writeString(days)},
        {QStringLiteral("start_time"), startTime},
        {QStringLiteral("end_time"), endTime},
        {QStringLiteral("is_active"), isActive ? 1 : 0},
        {QStringLiteral("priority"), priority},
    };
}

PricingRule PricingRule::fromMap(const QVariantMap& map)
{
    using namespace HospitalityReading;
    PricingRule rule;
    rule.id = textOr(map, QStringLiteral("id"), QString());
    rule.name = textOr(map, QStringLiteral("name"), QString());
    rule.discountType = textOr(map, QStringLiteral("discount_type"), QStringLiteral("percent"));
    rule.discountValue = realOr(map, QStringLiteral("discount_value"), 0);
    rule.targetScope = textOr(map, QStringLiteral("target_scope"), QStringLiteral("category"));
    rule.targetCategory = text(map, QStringLiteral("target_category"));
    // An id given as text, such as "42", is accepted. One that is no integer leaves
    // targetProductId empty instead of throwing, and a rule of scope "product" then matches
    // nothing.
    const QVariant productId = map.value(QStringLiteral("target_product_id"));
    if (RecordReading::isIntegral(productId)) {
        rule.targetProductId = productId.toLongLong();
    } else if (!isAbsent(productId)) {
        bool ok = false;
        const qint64 n = NumberText::of(productId).toLongLong(&ok);
        if (ok)
            rule.targetProductId = n;
    }
    rule.weekdays = readWeekdays(map);
    rule.startTime = textOr(map, QStringLiteral("start_time"), QStringLiteral("17:00"));
    rule.endTime = textOr(map, QStringLiteral("end_time"), QStringLiteral("20:00"));
    rule.isActive = flagUnlessZero(map.value(QStringLiteral("is_active")));
    rule.priority = truncatedOr(map, QStringLiteral("priority"), 0);
    return rule;
}

// Computes the candidate price by discount type, then bounds it between 0 and the given price. For
// a price of 50, a percent of 20 gives 40, a fixed_amount of 60 gives -10 and so 0, and a
// fixed_price of 70 gives 50, since a rule must not make a product dearer. A discount type that is
// not one of the two fixed ones is taken as a percentage.
double PricingRule::applyToPrice(double price) const
{
    // Returning here also keeps the last clamp valid, because std::clamp needs an upper bound that
    // is not below the lower one.
    if (price <= 0)
        return 0;
    double candidate = 0;
    if (discountType == QLatin1String("fixed_price")) {
        candidate = discountValue;
    } else if (discountType == QLatin1String("fixed_amount")) {
        candidate = price - discountValue;
    } else {
        const double percent = std::clamp(discountValue, 0.0, 100.0);
        candidate = price * (1 - percent / 100);
    }
    return std::clamp(candidate, 0.0, price);
}

bool PricingRule::matchesProduct(const QString& categoryName, qint64 productId) const
{
    if (targetScope == QLatin1String("all"))
        return true;
    if (targetScope == QLatin1String("product"))
        return targetProductId && *targetProductId == productId;
    if (targetScope == QLatin1String("category")) {
        // Category names are compared without regard to case or outer blanks. A missing or blank
        // target matches nothing, not even a product without a category.
        const QString target = targetCategory.value_or(QString()).trimmed().toLower();
        return !target.isEmpty() && target == categoryName.trimmed().toLower();
    }
    // An unknown scope matches no product, so a misspelt rule changes no price.
    return false;
}

bool PricingRule::isActiveAt(const QDateTime& moment) const
{
    if (!isActive)
        return false;
    if (!weekdays.isEmpty() && !weekdays.contains(moment.date().dayOfWeek()))
        return false;
    // Times are compared as minutes since midnight; seconds are ignored.
    const int now = moment.time().hour() * 60 + moment.time().minute();
    const int start = _parseMinutes(startTime);
    const int end = _parseMinutes(endTime);
    // The window runs over midnight. From 22:00 to 02:00, start is 1320 and end is 120, so 23:00
    // (1380) passes the first test and 01:30 (90) the second.
    if (end < start)
        return now >= start || now < end;
    // The end minute is excluded: a window from 17:00 to 20:00 still holds at 19:59 but not at
    // 20:00. Equal start and end times give an empty window.
    return start <= now && now < end;
}

// Gives minutes since midnight, so "17:30" gives 1050. A text that does not have exactly two parts
// gives 0, a part that is no number counts as 0, and each part is bounded to its range, so "9:75"
// gives 599.
int PricingRule::_parseMinutes(const QString& text)
{
    const QStringList parts = text.split(QLatin1Char(':'));
    if (parts.size() != 2)
        return 0;
    bool ok = false;
    int hour = parts[0].toInt(&ok);
    if (!ok)
        hour = 0;
    int minute = parts[1].toInt(&ok);
    if (!ok)
        minute = 0;
    return std::clamp(hour, 0, 23) * 60 + std::clamp(minute, 0, 59);
}

QVariantMap ComboSlot::toMap() const
{
    QVariantList ids;
    for (qint64 id : allowedProductIds)
        ids.append(id);
    return {
        {QStringLiteral("name"), name},
        {QStringLiteral("allowed_category"), HospitalityReading::orNull(allowedCategory)},
        {QStringLiteral("allowed_product_ids"), ids},
        {QStringLiteral("quantity"), quantity},
        {QStringLiteral("is_required"), isRequired},
    };
}

ComboSlot ComboSlot::fromMap(const QVariantMap& map)
{
    using namespace HospitalityReading;
    ComboSlot slot;
    slot.name = textOr(map, QStringLiteral("name"), QStringLiteral("Choix"));
    slot.allowedCategory = text(map, QStringLiteral("allowed_category"));
    const QVariant ids = map.value(QStringLiteral("allowed_product_ids"));
    if (ids.typeId() == QMetaType::QVariantList) {
        for (const QVariant& element : ids.toList()) {
            // Unreadable ids become 0 and are dropped with the negative ones, so one bad entry
            // does not fail the slot.
            const qint64 id = integerOrZero(element);
            if (id > 0)
                slot.allowedProductIds.append(id);
        }
    } else if (!isAbsent(ids)) {
        // A value of another kind is refused, not ignored: an empty list would hide that the slot
        // was meant to be limited to certain products.
        throw RecordFormatError(QStringLiteral("Liste attendue pour « allowed_product_ids »"));
    }
    slot.quantity = truncatedOr(map, QStringLiteral("quantity"), 1);
    slot.isRequired = flagUnlessZero(map.value(QStringLiteral("is_required")));
    return slot;
}

ComboMenu ComboMenu::copyWith(bool active) const
{
    ComboMenu copy = *this;
    copy.isActive = active;
    return copy;
}

QVariantMap ComboMenu::toMap() const
{
    using HospitalityReading::orNull;
    QVariantList slotList;
    for (const ComboSlot& slot : comboSlots) {
        // Written in the slot's own key order, the order the editors show.
        const QVariantMap m = slot.toMap();
        // A QVariantMap keeps its keys sorted, which would put allowed_category before name in the
        // text.
        JsonText::OrderedObject ordered;
        for (const char* key : {"name", "allowed_category", "allowed_product_ids", "quantity", "is_required"})
            ordered.append({QString::fromLatin1(key), m.value(QString::fromLatin1(key))});
        slotList.append(QVariant::fromValue(ordered));
    }
    return {
        {QStringLiteral("id"), id},
        {QStringLiteral("name"), name},
        {QStringLiteral("category"), category},
        {QStringLiteral("price_ttc"), priceTtc},
        {QStringLiteral("vat_rate"), vatRate},
        {QStringLiteral("image_path"), orNull(imagePath)},
        {QStringLiteral("color_hex"), orNull(colorHex)},
        {QStringLiteral("slots_json"), JsonText::writeString(slotList)},
        {QStringLiteral("is_active"), isActive ? 1 : 0},
        {QStringLiteral("description"), orNull(description)},
    };
}

// Errors from the price and the VAT rate go to the caller, while broken slot text is absorbed by
// readSlots.
ComboMenu ComboMenu::fromMap(const QVariantMap& map)
{
    using namespace HospitalityReading;
    ComboMenu menu;
    menu.id = textOr(map, QStringLiteral("id"), QString());
    menu.name = textOr(map, QStringLiteral("name"), QString());
    menu.category = textOr(map, QStringLiteral("category"), QStringLiteral("Menus & Formules"));
    menu.priceTtc = realOr(map, QStringLiteral("price_ttc"), 0);
    menu.vatRate = realOr(map, QStringLiteral("vat_rate"), 10);
    menu.imagePath = text(map, QStringLiteral("image_path"));
    menu.colorHex = text(map, QStringLiteral("color_hex"));
    menu.comboSlots = readSlots(map);
    menu.isActive = flagUnlessZero(map.value(QStringLiteral("is_active")));
    menu.description = text(map, QStringLiteral("description"));
    return menu;
}
