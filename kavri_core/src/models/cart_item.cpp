/*
 * Builds, prices, edits and stores one line of a ticket. A line from a map or straight from stored
 * text passes through the same reader, which throws on figures it cannot accept; unreadable()
 * builds a substitute that keeps only quantity and price. The constructor settles the price, the
 * two discount figures and the serials, and copyWith goes through it again. Later edits of price
 * or discount use methods that keep percentage and amount in step. Totals are computed at each
 * call; they are written with the line but not read back.
 */
#include "cart_item.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "models/line_price.h"
#include "models/record_reading.h"
#include "utils/checked_number.h"
#include "utils/enum_names.h"
#include "utils/figure_limits.h"
#include "utils/rounding.h"

using namespace RecordReading;

namespace {

const EnumNames<DiscountType>& discountNames()
{
    static const EnumNames<DiscountType> table({{DiscountType::percentage, "percentage"}, {DiscountType::amount, "amount"}},
                                               DiscountType::percentage);
    return table;
}

// Keeps the first of equal serials and the order of entry: " A1 ", "", "A1", "B2" gives A1 and B2.
// The comparison is case-sensitive, so a1 and A1 both stay.
QStringList normalisedSerials(const QStringList& serials)
{
    QStringList result;
    for (const QString& s : serials) {
        const QString t = s.trimmed();
        if (!t.isEmpty() && !result.contains(t))
            result.append(t);
    }
    return result;
}

QVariant snakeThenCamel(const QVariantMap& map, const char* snake, const char* camel)
{
    return firstPresent(map, {snake, camel});
}

// Takes a list or its JSON text. Blank text, text that does not parse and values of another kind
// give an empty list instead of throwing, so bad serials do not cost the whole line.
QStringList readSerialList(const QVariant& value)
{
    QVariant list = value;
    if (!isAbsent(value) && value.typeId() == QMetaType::QString) {
        const QString text = value.toString();
        if (text.trimmed().isEmpty())
            return {};
        bool ok = false;
        list = JsonText::parse(text.toUtf8(), &ok);
        if (!ok)
            return {};
    }
    if (list.typeId() != QMetaType::QVariantList && list.typeId() != QMetaType::QStringList)
        return {};
    QStringList entries;
    for (const QVariant& entry : list.toList())
        entries.append(isAbsent(entry) ? QString() : textForm(entry));
    return normalisedSerials(entries);
}

bool isText(const QVariant& value)
{
    return value.typeId() == QMetaType::QString;
}

// A stored line's value as a QVariant, for the readings that are rare enough to need no other
// form.
const QVariant& variantOf(const QVariant& value)
{
    return value;
}

QVariant variantOf(const StoredLineList::Slot& value)
{
    return value.variant();
}

// Serves the Slot form: for a QVariant argument, overload resolution prefers the plain function
// above to this template. For the same reason the inner call, which passes a QVariant, reaches
// that function and does not recurse.
template <typename Value>
QStringList readSerialList(const Value& value)
{
    if (isAbsent(value))
        return {};
    return readSerialList(variantOf(value));
}

// All or nothing: one element that is not an object, or that ProductModifier refuses with a
// RecordFormatError, empties the whole list. The line itself stays readable.
template <typename Value>
QList<ProductModifier> readModifiers(const Value& value)
{
    if (isAbsent(value))
        return {};
    // Most lines carry no options: their empty list needs no parse.
    if (isText(value) && textForm(value) == QLatin1String("[]"))
        return {};
    bool ok = false;
    const QVariant parsed = JsonText::parse(textForm(value).toUtf8(), &ok);
    if (!ok || parsed.typeId() != QMetaType::QVariantList)
        return {};
    QList<ProductModifier> modifiers;
    try {
        for (const QVariant& element : parsed.toList()) {
            if (element.typeId() != QMetaType::QVariantMap)
                return {};
            modifiers.append(ProductModifier::fromMap(element.toMap()));
        }
    } catch (const RecordFormatError&) {
        return {};
    }
    return modifiers;
}

JsonText::OrderedObject orderedModifier(const ProductModifier& m)
{
    return {{"id", m.id},
            {"group_id", m.group_id},
            {"name", m.name},
            {"price_delta", m.price_delta},
            {"is_default", m.is_default ? 1 : 0},
            {"max_qty", m.max_qty}};
}

// The refusals of a stored line, kept out of the line of the usual readings.
[[noreturn, gnu::cold, gnu::noinline]] void refuse(const char* text, const char* key)
{
    throw RecordFormatError(QString::fromUtf8(text).arg(QLatin1String(key)));
}

// A figure of a stored line within what a ticket can hold; otherwise the line is unreadable.
double bounded(double value, bool (*within)(double), const char* key)
{
    if (!within(value))
        refuse("Valeur hors limites pour « %1 »", key);
    return value;
}

std::optional<double> bounded(std::optional<double> value, bool (*within)(double), const char* key)
{
    if (value)
        bounded(*value, within, key);
    return value;
}

// The older spellings fromMap also takes (a stored value under the snake name wins).
const char* camelNameOf(StoredLineList::Key key)
{
    // Keys that give null are read under their snake name only; a key with an older spelling needs
    // a case here for fromMap to find it.
    switch (key) {
    case StoredLineList::SerialNumber: return "serialNumber";
    case StoredLineList::SerialNumbers: return "serialNumbers";
    case StoredLineList::VariantId: return "variantId";
    case StoredLineList::LotId: return "lotId";
    case StoredLineList::VariantLabel: return "variantLabel";
    case StoredLineList::LotNumber: return "lotNumber";
    case StoredLineList::LineId: return "lineId";
    default: return nullptr;
    }
}

// strictReal and strictTruncated of one value.
template <typename Value>
std::optional<double> strictRealOf(const Value& value, StoredLineList::Key key)
{
    // Absent and wrong are kept apart: an absent value gives nullopt and leaves the default to the
    // caller, while a value that is present but not a number throws.
    if (isAbsent(value))
        return std::nullopt;
    if (!isNumber(value))
        refuse("Valeur non numérique pour « %1 »", StoredLineList::keyName(key));
    return value.toDouble();
}

template <typename Value>
std::optional<qint64> strictTruncatedOf(const Value& value, StoredLineList::Key key)
{
    // The first call only checks presence and kind. The integer is then taken from the stored
    // value and not from the double, which cannot hold every 64-bit integer exactly.
    if (!strictRealOf(value, key))
        return std::nullopt;
    const std::optional<qint64> n = CheckedNumber::truncatedInteger(variantOf(value));
    if (!n)
        refuse("Valeur hors limites pour « %1 »", StoredLineList::keyName(key));
    return n;
}

template <typename Value>
double requiredNumberOf(const Value& value, StoredLineList::Key key)
{
    const std::optional<double> number = strictRealOf(value, key);
    if (!number)
        refuse("Ligne de ticket sans « %1 »", StoredLineList::keyName(key));
    return *number;
}

// The one reading of a stored line, from a map or straight from its text: `value(key)` gives
// the line's value for the key (the older spelling when only that one is present), a QVariant
// or a StoredLineList::Slot, both read by the same rules.
template <typename ValueOf>
CartItem readLine(const ValueOf& value, const Product& given)
{
    using K = StoredLineList;
    // The line's own rate wins over the article's; the article is copied only then (once more
    // into the line).
    std::optional<Product> rated;
    const auto& vat = value(K::VatRate);
    // Differences up to 0.001 count as the same rate, which avoids copying the article. When the
    // line's rate wins, the gross price stays and the net one follows: 12.00 at 10 % gives 12 /
    // 1.10 = 10.91.
    if (isNumber(vat) && std::fabs(vat.toDouble() - given.vatRate) > 0.001) {
        Product& product = rated.emplace(given);
        product.vatRate = vat.toDouble();
        product.priceHt = product.vatRate == 0 ? product.priceTtc : product.priceTtc / (1.0 + product.vatRate / 100.0);
    }
    const Product& product = rated ? *rated : given;

    CartItem::Init init;
    bounded(product.vatRate, FigureLimits::isPercent, "vat_rate");
    const double quantity = bounded(requiredNumberOf(value(K::Quantity), K::Quantity), FigureLimits::isQuantity, "quantity");
    // Set as the custom price, so the constructor takes it as it is: neither the article's present
    // price nor the options' deltas are applied to a stored line.
    init.customUnitPriceTtc
        = bounded(requiredNumberOf(value(K::UnitPriceTtc), K::UnitPriceTtc), FigureLimits::isAmount, "unit_price_ttc");
    init.discountPercent
        = bounded(strictRealOf(value(K::DiscountPercent), K::DiscountPercent), FigureLimits::isPercent, "discount_percent").value_or(0);
    init.discountAmount
        = bounded(strictRealOf(value(K::DiscountAmount), K::DiscountAmount), FigureLimits::isAmount, "discount_amount").value_or(0);
    init.discountType = textForm(value(K::DiscountType)) == QLatin1String("amount") ? DiscountType::amount : DiscountType::percentage;
    init.serialNumber = Rules::trimmedText(value(K::SerialNumber));
    init.serialNumbers = readSerialList(value(K::SerialNumbers));
    init.variantId = Rules::lenientInteger(value(K::VariantId));
    init.lotId = Rules::lenientInteger(value(K::LotId));
    init.variantLabel = Rules::trimmedText(value(K::VariantLabel));
    init.lotNumber = Rules::trimmedText(value(K::LotNumber));
    init.note = Rules::optionalText(value(K::Note));
    init.course = courseTypeFromString(textForm(value(K::Course)));
    init.sentToKitchenQty = bounded(strictRealOf(value(K::SentToKitchenQty), K::SentToKitchenQty), FigureLimits::isQuantity,
        "sent_to_kitchen_qty")
                                .value_or(0);
    init.isHeld = Rules::exactFlag(value(K::IsHeld));
    init.isComp = Rules::exactFlag(value(K::IsComp));
    init.seatNumber = strictTruncatedOf(value(K::SeatNumber), K::SeatNumber);
    init.vatRateOverride = bounded(strictRealOf(value(K::VatRateOverride), K::VatRateOverride), FigureLimits::isPercent, "vat_rate_override");
    init.compReason = Rules::optionalText(value(K::CompReason));
    init.lineId = Rules::trimmedText(value(K::LineId));
    init.selectedModifiers = readModifiers(value(K::ModifiersJson));
    return CartItem(product, quantity, init);
}

} // namespace


QString enumName(DiscountType type)
{
    return discountNames().name(type);
}

DiscountType discountTypeFromString(const QString& text)
{
    return discountNames().read(text);
}

CartItem::CartItem(const Product& product, double quantity)
    : CartItem(product, quantity, Init{})
{
}

CartItem::CartItem(const Product& product, double quantity, const Init& init)
    : product(product)
    , quantity(quantity)
    , discountPercent(init.discountPercent)
    , discountAmount(init.discountAmount)
    , discountType(init.discountType)
    , variantId(init.variantId)
    , variantLabel(init.variantLabel)
    , lotId(init.lotId)
    , lotNumber(init.lotNumber)
    , note(init.note)
    , selectedModifiers(init.selectedModifiers)
    , course(init.course)
    , sentToKitchenQty(init.sentToKitchenQty)
    , isHeld(init.isHeld)
    , seatNumber(init.seatNumber)
    , vatRateOverride(init.vatRateOverride)
    , isComp(init.isComp)
    , compReason(init.compReason)
    , lineId(init.lineId)
{
    // A custom price is final. Otherwise an article at 9.00 with options of +1.50 and -0.50 starts
    // at 10.00.
    if (init.customUnitPriceTtc) {
        unitPriceTtc = *init.customUnitPriceTtc;
    } else {
        unitPriceTtc = product.priceTtc;
        for (const ProductModifier& m : selectedModifiers)
            unitPriceTtc += m.price_delta;
    }

    // Only a figure left at 0 is derived; when both are given they stay as they are. An amount of
    // 2 on 8 gives 25 %, and 10 % of 12 gives 1.20. A unit price of 0 gets no percentage, which
    // avoids dividing by zero.
    if (discountType == DiscountType::amount && discountAmount > 0 && discountPercent == 0 && unitPriceTtc > 0)
        discountPercent = std::clamp(discountAmount / unitPriceTtc * 100.0, 0.0, 100.0);
    else if (discountType == DiscountType::percentage && discountPercent > 0 && discountAmount == 0)
        discountAmount = unitPriceTtc * discountPercent / 100.0;

    if (init.serialNumber && !init.serialNumber->trimmed().isEmpty())
        _serialNumber = init.serialNumber->trimmed();
    // The single serial must be in the list, because serialNumber() and effectiveSerialNumbers()
    // look at the list first. Single A with list B gives A, B; a serial already listed keeps its
    // place.
    serialNumbers = normalisedSerials(init.serialNumbers);
    if (_serialNumber && !serialNumbers.contains(*_serialNumber))
        serialNumbers.prepend(*_serialNumber);
}

CartItem CartItem::fromMap(const QVariantMap& map, const Product& given)
{
    return readLine(
        [&map](StoredLineList::Key key) {
            const char* name = StoredLineList::keyName(key);
            const char* camel = camelNameOf(key);
            return camel ? snakeThenCamel(map, name, camel) : map.value(QLatin1String(name));
        },
        given);
}

CartItem CartItem::fromStoredLine(const StoredLineList& lines, qsizetype line, const Product& given)
{
    return readLine([&lines, line](StoredLineList::Key key) -> const StoredLineList::Slot& { return lines.slot(line, key); }, given);
}

QString CartItem::unreadableNote()
{
    return QStringLiteral("Ligne illisible : vérifiez la quantité et le prix avant d'encaisser.");
}

// Of the stored map only the unit price and the quantity survive, each only if it lies within its
// limits. Options, serials, discount and line id are left behind, and the note asks for a check.
CartItem CartItem::unreadable(const QVariantMap& map, const Product& placeholder)
{
    const auto figure = [&](const char* key, bool (*within)(double)) -> std::optional<double> {
        const QVariant value = map.value(QLatin1String(key));
        const std::optional<double> d = isNumber(value) ? CheckedNumber::finiteReal(value)
                                                        : CheckedNumber::realFromText(textForm(value), true);
        return d && within(*d) ? d : std::nullopt;
    };
    Product product = placeholder;
    // The constructor uses the article's figures as they come, so those outside the limits are
    // replaced first: the rate by 20, the prices by 0.
    if (!FigureLimits::isPercent(product.vatRate))
        product.vatRate = 20;
    if (!FigureLimits::isAmount(product.priceTtc))
        product.priceTtc = 0;
    if (!FigureLimits::isAmount(product.priceHt))
        product.priceHt = 0;
    Init init;
    init.customUnitPriceTtc = figure("unit_price_ttc", FigureLimits::isAmount).value_or(0);
    init.note = unreadableNote();
    const double quantity = figure("quantity", FigureLimits::isQuantity).value_or(1);
    return CartItem(product, quantity > 0 ? quantity : 1, init);
}

JsonText::OrderedObject CartItem::toOrderedMap() const
{
    // Values are left out in two ways: line id, serial list, variant and lot keys are omitted when
    // empty, while serial number, note, seat number, rate override and comp reason are written
    // through orNull.
    JsonText::OrderedObject m;
    if (lineId && !lineId->trimmed().isEmpty())
        m.append({"line_id", lineId->trimmed()});
    m.append({"product_id", product.id});
    m.append({"product_ref", product.ref});
    m.append({"product_label", product.label});
    m.append({"product_category", product.category});
    m.append({"quantity", quantity});
    m.append({"unit_price_ttc", unitPriceTtc});
    m.append({"discount_percent", discountPercent});
    m.append({"discount_amount", discountAmount});
    m.append({"discount_type", enumName(discountType)});
    m.append({"total_ttc", totalTtc()});
    m.append({"total_ht", totalHt()});
    m.append({"total_vat", totalVat()});
    // readLine compares this rate with the article's, so a stored line keeps its rate when the
    // article's changes later.
    m.append({"vat_rate", effectiveVatRate()});
    m.append({"is_service", product.isService});
    m.append({"serial_number", orNull(serialNumber())});
    const QStringList serials = effectiveSerialNumbers();
    if (!serials.isEmpty())
        m.append({"serial_numbers", QVariant(serials).toList()});
    if (variantId)
        m.append({"variant_id", *variantId});
    if (variantLabel && !variantLabel->trimmed().isEmpty())
        m.append({"variant_label", variantLabel->trimmed()});
    if (lotId)
        m.append({"lot_id", *lotId});
    if (lotNumber && !lotNumber->trimmed().isEmpty())
        m.append({"lot_number", lotNumber->trimmed()});
    m.append({"note", orNull(note)});
    m.append({"course", enumName(course)});
    m.append({"sent_to_kitchen_qty", sentToKitchenQty});
    m.append({"is_held", isHeld ? 1 : 0});
    m.append({"seat_number", orNull(seatNumber)});
    m.append({"vat_rate_override", orNull(vatRateOverride)});
    m.append({"is_comp", isComp ? 1 : 0});
    m.append({"comp_reason", orNull(compReason)});
    QVariantList modifiers;
    for (const ProductModifier& modifier : selectedModifiers)
        modifiers.append(QVariant::fromValue(orderedModifier(modifier)));
    // The options go in as JSON text inside the line, a string and not a nested list, which is the
    // form readModifiers parses.
    m.append({"modifiers_json", JsonText::writeString(modifiers)});
    return m;
}

QVariantMap CartItem::toMap() const
{
    QVariantMap map;
    // QVariantMap sorts by key, so the order set in toOrderedMap is lost here; encodedLine and
    // encodeLineList start from the ordered form instead.
    for (const auto& [key, value] : toOrderedMap())
        map.insert(key, value);
    return map;
}

QByteArray CartItem::encodedLine() const
{
    return JsonText::write(QVariant::fromValue(toOrderedMap()));
}

// Compares the fields toOrderedMap writes, not the text. A field newly written there needs a
// comparison here too, or lines stored differently would pass as equal. Labels are compared
// untrimmed, so two lines whose variant labels differ only in outer blanks count as different
// although they are written alike.
bool CartItem::sameStoredForm(const CartItem& o) const
{
    // Figures compare by their bits: -0.0 and 0.0 are written apart, and a NaN equals itself.
    const auto same = [](double a, double b) { return std::bit_cast<quint64>(a) == std::bit_cast<quint64>(b); };
    const auto sameOptional = [&same](const std::optional<double>& a, const std::optional<double>& b) {
        return a.has_value() == b.has_value() && (!a || same(*a, *b));
    };
    // The cheap values first: most lines that differ differ there.
    if (!same(quantity, o.quantity) || !same(unitPriceTtc, o.unitPriceTtc) || !same(sentToKitchenQty, o.sentToKitchenQty)
        || product.id != o.product.id || !same(discountPercent, o.discountPercent) || !same(discountAmount, o.discountAmount)
        || discountType != o.discountType || !same(product.vatRate, o.product.vatRate) || !sameOptional(vatRateOverride, o.vatRateOverride)
        || product.isService != o.product.isService || isComp != o.isComp || isHeld != o.isHeld || course != o.course
        || seatNumber != o.seatNumber || variantId != o.variantId || lotId != o.lotId)
        return false;
    if (lineId != o.lineId || product.ref != o.product.ref || product.label != o.product.label || product.category != o.product.category
        || serialNumbers != o.serialNumbers || _serialNumber != o._serialNumber || variantLabel != o.variantLabel
        || lotNumber != o.lotNumber || note != o.note || compReason != o.compReason || selectedModifiers.size() != o.selectedModifiers.size())
        return false;
    // Options are compared by position, so the same options in another order make the lines
    // differ, unlike in hospitalitySignature. The sizes were found equal above, which keeps the
    // index valid in both lists.
    for (qsizetype i = 0; i < selectedModifiers.size(); ++i) {
        const ProductModifier& a = selectedModifiers.at(i);
        const ProductModifier& b = o.selectedModifiers.at(i);
        if (a.id != b.id || a.group_id != b.group_id || a.name != b.name || !same(a.price_delta, b.price_delta)
            || a.is_default != b.is_default || a.max_qty != b.max_qty)
            return false;
    }
    return true;
}

QString CartItem::encodeLineList(const QList<CartItem>& lines)
{
    QVariantList list;
    for (const CartItem& line : lines)
        list.append(QVariant::fromValue(line.toOrderedMap()));
    return JsonText::writeString(list);
}

CartItem CartItem::copyWith(const Changes& changes) const
{
    Init init;
    // Passed as the custom price, so a changed product does not bring its own price along and the
    // options are not added a second time.
    init.customUnitPriceTtc = unitPriceTtc;
    init.discountPercent = changes.discountPercent.value_or(discountPercent);
    init.discountAmount = changes.discountAmount.value_or(discountAmount);
    init.discountType = changes.discountType.value_or(discountType);
    // A new list replaces the serials entirely: the old single serial is not passed, since the
    // constructor would put it back in front. Without a new list, a new single serial missing from
    // the old list is put in front of it.
    if (changes.serialNumbers) {
        init.serialNumbers = *changes.serialNumbers;
        init.serialNumber = changes.serialNumber;
    } else {
        init.serialNumbers = serialNumbers;
        init.serialNumber = changes.serialNumber ? changes.serialNumber : _serialNumber;
    }
    init.variantId = variantId;
    init.variantLabel = variantLabel;
    init.lotId = lotId;
    init.lotNumber = lotNumber;
    init.note = note;
    init.selectedModifiers = selectedModifiers;
    init.course = course;
    init.sentToKitchenQty = changes.sentToKitchenQty.value_or(sentToKitchenQty);
    init.isHeld = changes.isHeld.value_or(isHeld);
    init.seatNumber = seatNumber;
    init.vatRateOverride = changes.vatRateOverride ? changes.vatRateOverride : vatRateOverride;
    init.isComp = isComp;
    init.compReason = compReason;
    init.lineId = changes.lineId ? changes.lineId : lineId;
    return CartItem(changes.product.value_or(product), changes.quantity.value_or(quantity), init);
}

double CartItem::unitPriceDiscountedTtc() const
{
    // The comp flag and the discount enter the price here, and the totals below all start from
    // this result.
    return LinePrice::discountedUnitTtc(unitPriceTtc, isComp, discountType == DiscountType::amount, discountAmount, discountPercent);
}

double CartItem::totalTtc() const
{
    return unitPriceDiscountedTtc() * quantity;
}

double CartItem::totalDiscount() const
{
    return unitPriceTtc * quantity - unitPriceDiscountedTtc() * quantity;
}

double CartItem::totalHt() const
{
    // At a rate of 0 or below, net equals gross and the VAT is 0. At 20 %, a total of 21.60 gives
    // 21.60 / 1.20 = 18.00 net.
    const double rate = effectiveVatRate();
    if (rate <= 0)
        return totalTtc();
    return unitPriceDiscountedTtc() * quantity / (1.0 + rate / 100.0);
}

double CartItem::totalVat() const
{
    // Taken as the difference and not from the rate, so that net and VAT add up to the gross
    // total.
    return unitPriceDiscountedTtc() * quantity - totalHt();
}

std::optional<QString> CartItem::serialNumber() const
{
    if (!serialNumbers.isEmpty())
        return serialNumbers.first();
    return _serialNumber;
}

void CartItem::setSerialNumber(const QString& value)
{
    const QString t = value.trimmed();
    // Blank input drops every serial of the line, not only the first. Other input replaces the
    // first and keeps the rest: A, B set to C gives C, B.
    if (t.isEmpty()) {
        _serialNumber.reset();
        serialNumbers.clear();
        return;
    }
    _serialNumber = t;
    if (serialNumbers.isEmpty())
        serialNumbers.append(t);
    else
        serialNumbers[0] = t;
}

QStringList CartItem::effectiveSerialNumbers() const
{
    // A list with entries settles the answer, even when all of them are blank; the single serial
    // counts only when the list is empty.
    if (!serialNumbers.isEmpty()) {
        QStringList result;
        for (const QString& s : serialNumbers)
            if (!s.trimmed().isEmpty())
                result.append(s.trimmed());
        return result;
    }
    if (_serialNumber && !_serialNumber->trimmed().isEmpty())
        return {_serialNumber->trimmed()};
    return {};
}

bool CartItem::hasCompleteImeis() const
{
    if (!product.isPhone())
        return true;
    // Fractions round up, so a quantity of 1.5 needs two serials.
    return effectiveSerialNumbers().size() >= std::ceil(quantity);
}

QString CartItem::hospitalitySignature() const
{
    QStringList keys;
    for (const ProductModifier& m : selectedModifiers)
        keys.append(m.id + u':' + m.name + u':' + Rounding::fixedText(m.price_delta, 2));
    // Sorted so that the order in which the options were chosen does not change the signature.
    std::sort(keys.begin(), keys.end());
    // Quantity, unit price, discount and serials have no part in it. A missing seat counts as seat
    // 0, and a missing note as a blank one.
    QStringList parts{QString::number(product.id),
                      enumName(course),
                      keys.join(u'|'),
                      note.value_or(QString()).trimmed(),
                      isHeld ? QStringLiteral("1") : QStringLiteral("0"),
                      QString::number(seatNumber.value_or(0)),
                      isComp ? QStringLiteral("1") : QStringLiteral("0")};
    QString signature = parts.join(QStringLiteral("::"));
    // Added only when one of the two is set, with 0 for the other: variant 7 without a lot adds
    // ::v7::l0.
    if (variantId || lotId)
        signature += QStringLiteral("::v") + QString::number(variantId.value_or(0)) + QStringLiteral("::l")
            + QString::number(lotId.value_or(0));
    return signature;
}

bool CartItem::isFullySentToKitchen() const
{
    // A line without quantity is not sent, and leaving here also keeps std::clamp below from
    // getting an upper bound under its lower one, which is undefined. The small tolerance absorbs
    // binary rounding, as in 0.1 + 0.2 against 0.3. More sent than ordered counts as fully sent.
    if (quantity <= 0.000001)
        return false;
    return std::clamp(quantity - sentToKitchenQty, 0.0, quantity) <= 0.000001;
}

// The value is a percentage or an amount per unit, according to the type, and the other figure is
// derived: 5 off a unit price of 20 is 25 %. Values out of range are clamped, so 25 off 20 becomes
// 20 and 100 %.
void CartItem::setDiscount(DiscountType type, double value)
{
    discountType = type;
    if (type == DiscountType::percentage) {
        discountPercent = std::clamp(value, 0.0, 100.0);
        discountAmount = unitPriceTtc * discountPercent / 100.0;
        return;
    }
    // A negative unit price ignores its discount, so its empty range stores 0.
    discountAmount = unitPriceTtc > 0 ? std::clamp(value, 0.0, unitPriceTtc) : 0.0;
    discountPercent = unitPriceTtc > 0 ? std::clamp(discountAmount / unitPriceTtc * 100.0, 0.0, 100.0) : 0.0;
}

double CartItem::modifiersPriceDelta() const
{
    double delta = 0;
    for (const ProductModifier& modifier : selectedModifiers)
        delta += modifier.price_delta;
    return delta;
}

void CartItem::setUnitPriceKeepingDiscount(double price)
{
    // The new price must be stored first, as setDiscount reads it. A discount of 10 % goes from
    // 1.00 to 2.00 when the price goes from 10.00 to 20.00; an amount of 5 at a new price of 4 is
    // cut to 4.
    unitPriceTtc = price;
    if (discountType == DiscountType::amount)
        setDiscount(DiscountType::amount, discountAmount);
    else
        setDiscount(DiscountType::percentage, discountPercent);
}

void CartItem::setQuantityKeepingDiscountShare(double newQuantity)
{
    const double before = quantity;
    quantity = newQuantity;
    // The amount is held per unit, so the line's share is spread again: 3 each on 2 units is 6 in
    // all, which makes 2 each on 3 units. The clamp in setDiscount still caps it at the unit
    // price. Both quantities must be above 0, the new one because it divides.
    if (holdsTicketDiscountShare && discountType == DiscountType::amount && discountAmount > 0 && before > 0 && newQuantity > 0)
        setDiscount(DiscountType::amount, discountAmount * before / newQuantity);
}

void CartItem::clearDiscount()
{
    // All three fields are reset together, so a later price change finds 0 % and derives an amount
    // of 0.
    discountPercent = 0;
    discountAmount = 0;
    discountType = DiscountType::percentage;
}
