/*
 * Turns the JSON a delivery platform posts into an IncomingAggregatorOrder, and checks the HMAC
 * signature of the raw body. parseForProvider picks the Glovo or Yassir parser by name, then holds
 * the finished order against the ticket limits. Both parsers read their fields through helpers
 * that try several key spellings in priority order, and text that cannot be read as a figure
 * raises DeliveryPayloadError instead of passing for zero. Amounts leave in dirhams, rounded to
 * the centime, whatever unit they came in. Signature checking is a separate step that no parser
 * calls, and no state is kept between calls.
 */
#include "core/network/delivery_webhook_adapter.h"

#include <QCryptographicHash>
#include <QMessageAuthenticationCode>

#include <cmath>

#include "utils/figure_limits.h"
#include "utils/json_text.h"

namespace {

// A JSON null counts as absent, like a missing key, but an empty string, 0 or false counts as
// present. firstPresent can therefore stop on a blank value that first() would pass over.
bool present(const QVariantMap& map, const char* key)
{
    const auto found = map.constFind(QLatin1String(key));
    return found != map.constEnd() && found->isValid() && !found->isNull();
}

// The first present, non-null value among the keys.
QVariant firstPresent(const QVariantMap& map, std::initializer_list<const char*> keys)
{
    for (const char* key : keys) {
        if (present(map, key))
            return map.value(QLatin1String(key));
    }
    // The invalid QVariant means "none of the keys"; callers detect it with isValid() or by its
    // type.
    return {};
}

// A missing key adds an invalid QVariant, which _firstNonEmptyString skips, so the list keeps the
// keys' order without filtering.
QVariantList valuesOf(const QVariantMap& map, std::initializer_list<const char*> keys)
{
    QVariantList values;
    for (const char* key : keys)
        values << map.value(QLatin1String(key));
    return values;
}

// The order of the keys is their priority. Null, blank text, objects and lists are passed over:
// {"name": " ", "label": "Pizza"} read with name, then label, gives "Pizza". Numbers are turned
// into text, so a numeric sku works too.
QString first(const QVariantMap& map, std::initializer_list<const char*> keys)
{
    return DeliveryWebhookAdapter::_firstNonEmptyString(valuesOf(map, keys));
}

bool isText(const QVariant& value)
{
    return value.typeId() == QMetaType::QString;
}

// A JSON integer (1500, not 1500.0 nor "1500").
bool isWholeNumber(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return true;
    default:
        return false;
    }
}

// The till reads back no line beyond the figures a ticket may hold: such an order, answered as
// taken, would be one thing for the platform and the kitchen and another at the till.
void refuseFiguresNoTicketHolds(const IncomingAggregatorOrder& order)
{
    // The first refusal throws, so the message names a single item even when several are out of
    // range. Glovo option amounts are already part of unitPriceTtc here, so the price check covers
    // them as well.
    for (const IncomingAggregatorItem& item : order.items) {
        if (const std::optional<QString> refusal = FigureLimits::quantityRefusal(item.quantity))
            throw DeliveryPayloadError(QStringLiteral("Article « %1 » : ").arg(item.label) + *refusal);
        if (const std::optional<QString> refusal = FigureLimits::amountRefusal(item.unitPriceTtc))
            throw DeliveryPayloadError(QStringLiteral("Article « %1 » : ").arg(item.label) + *refusal);
    }
    if (const std::optional<QString> refusal = FigureLimits::amountRefusal(order.deliveryFee))
        throw DeliveryPayloadError(QStringLiteral("Frais de livraison : ") + *refusal);
}


// A figure the platform wrote under `key`: absent, null, a number, a blank text or a text that
// reads as a number. Anything else ("12 50", "45 DH", true) stops the order: read as 0 (or as
// one piece), the line would be cooked and settled for another sum than the customer paid.
double figureOf(const QVariantMap& map, const char* key, const QString& context, const char* kind)
{
    const QVariant value = map.value(QLatin1String(key));
    if (!value.isValid() || value.isNull())
        return 0;
    bool readable = false;
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        readable = true;
        break;
    case QMetaType::QString: {
        const QString text = value.toString().trimmed();
        bool ok = false;
        const double number = QString(text).replace(u',', u'.').toDouble(&ok);
        readable = text.isEmpty() || (ok && std::isfinite(number));
        break;
    }
    default:
        break;
    }
    if (!readable) {
        QString shown = isText(value) ? value.toString().trimmed() : JsonText::writeString(value);
        // Cuts the quoted value to 40 characters plus an ellipsis, so a long text or a whole
        // object sent in place of a number does not swell the message.
        if (shown.size() > 40)
            shown = shown.left(40) + QStringLiteral("…");
        throw DeliveryPayloadError(QStringLiteral("%1 : %2 illisible (%3 : « %4 »).")
                                       .arg(context, QString::fromUtf8(kind), QLatin1String(key), shown));
    }
    // _parseDouble gives 0 for text it cannot read, so the checks above have to run first: they
    // are what separates a blank field from an unreadable one.
    return DeliveryWebhookAdapter::_parseDouble(value);
}

double amountOf(const QVariantMap& map, const char* key, const QString& context)
{
    return figureOf(map, key, context, "montant");
}

// The order's number, "first of" the keys. A number written past what a double holds exactly
// (integers beyond 64 bits are read as doubles) would read as the same text as its
// neighbours', and another order would be answered with this one's stored answer.
QString orderIdOf(const QVariantMap& payload, std::initializer_list<const char*> keys, const QString& platform)
{
    for (const char* key : keys) {
        const QVariant value = payload.value(QLatin1String(key));
        // 9007199254740992 is 2^53, the point from which neighbouring integers start to share a
        // double: 9007199254740993 would read as 9007199254740992. The test is negated so that NaN
        // is refused too. Integers held in 64 bits are exact and do not enter this branch.
        if ((value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float) && !(std::abs(value.toDouble()) < 9007199254740992.0))
            throw DeliveryPayloadError(QStringLiteral("Identifiant de commande %1 illisible (%2 : nombre trop long pour être lu exactement, envoyez-le en texte).")
                                           .arg(platform, QLatin1String(key)));
        // A blank identifier falls through to the next key: {"order_id": "", "id": 42} gives "42".
        // The refusal above comes first, so an over-long number under an earlier key stops the
        // order even if a later key holds text.
        const QString text = DeliveryWebhookAdapter::_firstNonEmptyString({value});
        if (!text.isEmpty())
            return text;
    }
    return {};
}

// Tells a price sent as 0 from no price at all, which the amount alone cannot show: 0 counts as
// given, null and blank text do not. Both parsers set priceGiven from it.
bool anyGiven(const QVariantMap& map, std::initializer_list<const char*> keys)
{
    for (const char* key : keys) {
        if (present(map, key) && !(isText(map.value(QLatin1String(key))) && map.value(QLatin1String(key)).toString().trimmed().isEmpty()))
            return true;
    }
    return false;
}

QString lineContext(const QString& label)
{
    return QStringLiteral("Article « %1 »").arg(label);
}

const QString kFeeContext = QStringLiteral("Frais de livraison");

double quantityOf(const QVariantMap& map, const QString& context)
{
    const char* key = present(map, "quantity") ? "quantity" : "qty";
    const double quantity = figureOf(map, key, context, "quantité");
    // Absent, null, blank, zero and negative quantities all become one piece; unreadable text has
    // already thrown in figureOf. Fractions are kept, so 0.5 stays 0.5.
    return quantity > 0 ? quantity : 1;
}

// first() trims, so a note made only of spaces comes back as nullopt, not as an empty note.
std::optional<QString> noteOf(const QVariantMap& map)
{
    const QString note = first(map, {"notes", "note", "comment"});
    if (note.isEmpty())
        return std::nullopt;
    return note;
}

QString wholeNumberText(double value)
{
    // The 'f' format with no decimals keeps large counts out of exponent notation: 2.0 prints as
    // "2".
    return QString::number(std::round(value), 'f', 0);
}

double clampedAmount(double value)
{
    // Written as a test for positive values, so that NaN as well as negative amounts give 0.
    return value > 0 ? value : 0;
}

// An amount of a Glovo object: a TTC key is in dirhams, a cents key in cents, and the plain key
// in the unit the payload or the shop's configuration names (refused when neither does).
double glovoAmount(const QVariantMap& object, std::initializer_list<const char*> centsKeys, const char* plainKey,
    std::initializer_list<const char*> ttcKeys, DeliveryAmountUnit unit, const QString& context)
{
    // Keys that carry their own unit are tried before the plain one, and the first present key
    // ends the search: {"price_ttc": 45, "price_cents": 4500} gives 45 without looking at the
    // second.
    for (const char* key : ttcKeys) {
        if (present(object, key))
            return clampedAmount(amountOf(object, key, context));
    }
    for (const char* key : centsKeys) {
        if (present(object, key))
            return clampedAmount(amountOf(object, key, context) / 100.0);
    }
    if (!present(object, plainKey))
        return 0;
    const double amount = amountOf(object, plainKey, context);
    // Zero reads the same in either unit, so a free line returns here and never meets the refusal
    // below.
    if (!(amount > 0))
        return 0;
    switch (unit) {
    case DeliveryAmountUnit::cents:
        return amount / 100.0;
    case DeliveryAmountUnit::units:
        return amount;
    // Falls out to the throw because a guess could be wrong by a factor of 100: a plain 1500 is
    // 15.00 dirhams in cents, but 1500 in units.
    case DeliveryAmountUnit::unspecified:
        break;
    }
    throw DeliveryPayloadError(QStringLiteral("Montant Glovo ambigu (%1) : l'unité (dirhams ou centimes) n'est ni indiquée par la commande "
                                              "(prices_in_centimes) ni configurée pour Glovo.")
            .arg(QLatin1String(plainKey)));
}

// Anything that is not a list gives an empty one, so a line whose options are missing or of
// another type is read as having none.
QVariantList listOf(const QVariant& value)
{
    if (value.typeId() == QMetaType::QVariantList)
        return value.toList();
    return {};
}

// The first present amount among the keys; a key whose name says TTC is in dirhams, the plain
// ones in the unit the shop configured for the platform.
double yassirAmount(const QVariantMap& object, std::initializer_list<const char*> keys, double plainDivisor, const QString& context)
{
    for (const char* key : keys) {
        if (!present(object, key))
            continue;
        const double amount = amountOf(object, key, context);
        // Lower-casing the key lets unitPriceTtc match as well as price_ttc. With cents
        // configured, "price": 4500 gives 45, while "price_ttc": 45 stays 45.
        const bool tax = QByteArray(key).toLower().contains("ttc");
        return tax ? amount : amount / plainDivisor;
    }
    return 0;
}

} // namespace

// ----- shared routines ------------------------------------------------------------------------

QString DeliveryWebhookAdapter::_firstNonEmptyString(const QVariantList& values)
{
    for (const QVariant& value : values) {
        if (!value.isValid() || value.isNull())
            continue;
        if (value.typeId() == QMetaType::QVariantMap || value.typeId() == QMetaType::QVariantList)
            continue;
        const QString text = value.toString().trimmed();
        if (!text.isEmpty())
            return text;
    }
    return {};
}

// nullopt for a non-object leaves the choice to the caller: order lines are skipped, Glovo's
// customer falls back to an empty map, and Yassir's client gives way to customer.
std::optional<QVariantMap> DeliveryWebhookAdapter::_asMap(const QVariant& value)
{
    if (value.typeId() == QMetaType::QVariantMap)
        return value.toMap();
    return std::nullopt;
}

// Does not report failure: null, booleans, unreadable text and non-finite numbers all give 0. Code
// that must tell a bad figure from a zero goes through figureOf.
double DeliveryWebhookAdapter::_parseDouble(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return 0;
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong: {
        const double number = value.toDouble();
        return std::isfinite(number) ? number : 0;
    }
    case QMetaType::Bool:
        return 0;
    default:
        break;
    }
    bool ok = false;
    const double parsed = value.toString().trimmed().replace(u',', u'.').toDouble(&ok);
    return ok && std::isfinite(parsed) ? parsed : 0;
}

// Works at the centime, halves going away from zero: 12.346 gives 12.35. It also clears the
// residue of adding doubles, such as 0.1 + 0.2.
double DeliveryWebhookAdapter::_round2(double value)
{
    return std::round(value * 100.0) / 100.0;
}

QString DeliveryWebhookAdapter::_extractAddress(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return {};
    if (isText(value))
        return value.toString().trimmed();
    if (const std::optional<QVariantMap> map = _asMap(value)) {
        const QString formatted = first(*map, {"formatted", "label", "full_address"});
        const QString details = first(*map, {"details", "complement"});
        // A ready-made address wins over its parts, with the details in brackets: "12 rue A" and
        // "Apt 3" give "12 rue A (Apt 3)".
        if (!formatted.isEmpty())
            return details.isEmpty() ? formatted : formatted + QStringLiteral(" (") + details + u')';
        QStringList parts;
        // Each group yields at most one part, from its first non-blank key. Street "Rue A", floor
        // "2" and city "Rabat" give "Rue A, 2, Rabat"; an empty group is left out, so no stray
        // comma appears.
        for (const QString& part : {first(*map, {"street", "address_line", "line1"}), first(*map, {"details", "building", "floor"}),
                 first(*map, {"city", "district"})}) {
            if (!part.isEmpty())
                parts << part;
        }
        return parts.join(QStringLiteral(", "));
    }
    if (value.typeId() == QMetaType::QVariantList)
        return {};
    return value.toString().trimmed();
}

bool DeliveryWebhookAdapter::_constantTimeEquals(const QByteArray& a, const QByteArray& b)
{
    if (a.size() != b.size())
        return false;
    // Differences are gathered over the whole length instead of returning at the first one, so the
    // time taken does not tell how many leading bytes matched. The size test above reveals only
    // the length, and a SHA-256 digest in hex has 64 characters whatever the input.
    unsigned char difference = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        difference |= static_cast<unsigned char>(a[i]) ^ static_cast<unsigned char>(b[i]);
    return difference == 0;
}

// ----- signatures ------------------------------------------------------------------------------

QString DeliveryWebhookAdapter::computeHmacSha256Hex(const QByteArray& body, const QString& secret)
{
    // toHex() writes lower-case digits, which is why verifySignature lowers the header before
    // comparing.
    return QString::fromLatin1(QMessageAuthenticationCode::hash(body, secret.toUtf8(), QCryptographicHash::Sha256).toHex());
}

// rawBody must be the bytes exactly as received: JSON parsed and written again may differ in
// spacing or key order, and its digest would no longer match.
bool DeliveryWebhookAdapter::verifySignature(const std::optional<QByteArray>& signatureHeader, const QByteArray& rawBody, const QString& secret)
{
    // Without a secret there is nothing to verify against, so the answer is false whatever the
    // header says. The trim serves only this test: the digest uses the secret as given,
    // surrounding spaces included.
    if (secret.trimmed().isEmpty() || !signatureHeader)
        return false;
    QString header = QString::fromUtf8(*signatureHeader).trimmed();
    if (header.isEmpty())
        return false;
    // The prefix is optional and may be in any case: "SHA256=AB12" and "ab12" both come down to
    // "ab12". The 7 is the length of "sha256=".
    if (header.toLower().startsWith(QLatin1String("sha256=")))
        header = header.mid(7).trimmed();
    header = header.toLower();
    // Checked a second time because a header holding only the prefix is empty by now.
    if (header.isEmpty())
        return false;
    return _constantTimeEquals(computeHmacSha256Hex(rawBody, secret).toUtf8(), header.toUtf8());
}

// ----- payloads --------------------------------------------------------------------------------

IncomingAggregatorOrder DeliveryWebhookAdapter::parseForProvider(const QString& provider, const QVariantMap& payload, DeliveryAmountUnit configuredUnit)
{
    // Case and outer spaces in the provider name do not matter. An unspecified unit is handed on
    // to Glovo, whose parser may infer it or refuse the order, but becomes dirhams for Yassir.
    const QString name = provider.trimmed().toLower();
    IncomingAggregatorOrder order;
    if (name == QLatin1String("glovo"))
        order = parseGlovoPayload(payload, configuredUnit);
    else if (name == QLatin1String("yassir"))
        order = parseYassirPayload(payload, configuredUnit == DeliveryAmountUnit::unspecified ? DeliveryAmountUnit::units : configuredUnit);
    else
        throw DeliveryPayloadError(QStringLiteral("Fournisseur webhook non supporté : ") + provider);
    // Done here for both platforms; calling a provider's parser directly skips these limits.
    refuseFiguresNoTicketHolds(order);
    return order;
}

IncomingAggregatorOrder DeliveryWebhookAdapter::parseGlovoPayload(const QVariantMap& payload, DeliveryAmountUnit configuredUnit)
{
    IncomingAggregatorOrder order;
    order.externalOrderId = orderIdOf(payload, {"order_id", "id", "orderId"}, QStringLiteral("Glovo"));
    if (order.externalOrderId.isEmpty())
        throw DeliveryPayloadError(QStringLiteral("Identifiant de commande Glovo manquant (order_id)."));
    order.displayCode = first(payload, {"order_code", "orderCode", "display_code"});
    if (order.displayCode.isEmpty())
        order.displayCode = order.externalOrderId;
    // A missing customer or courier, or one that is not an object, becomes an empty map, so the
    // lookups below find nothing and the fallbacks apply.
    const QVariantMap customer = _asMap(payload.value(QStringLiteral("customer"))).value_or(QVariantMap());
    const QVariantMap courier = _asMap(payload.value(QStringLiteral("courier"))).value_or(QVariantMap());
    order.customerName = _firstNonEmptyString({customer.value(QStringLiteral("name")), customer.value(QStringLiteral("full_name")),
        payload.value(QStringLiteral("customer_name"))});
    if (order.customerName.isEmpty())
        order.customerName = QStringLiteral("Client Glovo");
    order.customerPhone = _firstNonEmptyString({customer.value(QStringLiteral("phone_number")), customer.value(QStringLiteral("phone")),
        payload.value(QStringLiteral("customer_phone"))});
    // The order's own address comes first; the one in the customer's record is used only when the
    // order has neither key.
    QVariant address = firstPresent(payload, {"delivery_address", "address"});
    if (!address.isValid())
        address = firstPresent(customer, {"address"});
    order.deliveryAddress = _extractAddress(address);

    // Collects up to three parts in a fixed order: allergies, special requests, courier. Blank
    // ones are left out, giving for example "Allergies : noix | Sans sel".
    QStringList notes;
    const QString allergies = first(payload, {"allergy_info"});
    if (!allergies.isEmpty())
        notes << QStringLiteral("Allergies : ") + allergies;
    const QString requirements = first(payload, {"special_requirements", "notes", "comment"});
    if (!requirements.isEmpty())
        notes << requirements;
    const QString courierName = first(courier, {"name"});
    if (!courierName.isEmpty()) {
        const QString courierPhone = first(courier, {"phone_number", "phone"});
        notes << QStringLiteral("Coursier Glovo : ") + courierName + (courierPhone.isEmpty() ? QString() : QStringLiteral(" (") + courierPhone + u')');
    }
    order.notes = notes.join(QStringLiteral(" | "));

    const QVariant lines = firstPresent(payload, {"products", "items"});
    if (lines.typeId() != QMetaType::QVariantList || lines.toList().isEmpty())
        throw DeliveryPayloadError(QStringLiteral("Liste d'articles Glovo vide (products)."));

    // The payload's own word on its unit wins over the shop's configuration.
    DeliveryAmountUnit unit = configuredUnit;
    const QVariant flag = payload.value(QStringLiteral("prices_in_centimes"));
    // Only a real boolean is heeded. The text "true" or the number 1 leaves the configured unit in
    // force or, where none is configured, the reading of the totals below.
    if (flag.typeId() == QMetaType::Bool)
        unit = flag.toBool() ? DeliveryAmountUnit::cents : DeliveryAmountUnit::units;
    // Glovo writes its totals as whole numbers of centimes: such a total names the unit of an
    // order that says nothing else, where the shop configured none.
    else if (unit == DeliveryAmountUnit::unspecified && (isWholeNumber(payload.value(QStringLiteral("estimated_total_price")))
                 || isWholeNumber(payload.value(QStringLiteral("total_customer_to_pay")))))
        unit = DeliveryAmountUnit::cents;

    // The unit is settled before this loop, so lines, options and the delivery fee are all read in
    // the same one. Entries that are not objects are skipped.
    for (const QVariant& entry : lines.toList()) {
        const std::optional<QVariantMap> line = _asMap(entry);
        if (!line)
            continue;
        IncomingAggregatorItem item;
        item.sku = first(*line, {"sku", "ref", "product_ref", "id", "purchased_product_id"});
        item.label = first(*line, {"name", "label", "title"});
        if (item.label.isEmpty())
            item.label = item.sku.isEmpty() ? QStringLiteral("Article Glovo") : QStringLiteral("Article ") + item.sku;
        const QString context = lineContext(item.label);
        item.quantity = quantityOf(*line, context);
        // Sums the paid options of one piece; the line's own quantity plays no part in it.
        double optionsSum = 0;
        for (const QVariant& option : listOf(firstPresent(*line, {"attributes", "modifiers", "options"}))) {
            if (isText(option)) {
                const QString text = option.toString().trimmed();
                if (!text.isEmpty())
                    item.modifiers << text;
                continue;
            }
            const std::optional<QVariantMap> object = _asMap(option);
            if (!object)
                continue;
            const QString name = first(*object, {"name", "label", "title"});
            double quantity = figureOf(*object, "quantity", context, "quantité");
            if (!(quantity > 0))
                quantity = 1;
            // A single option shows its bare name, two show as "2x Fromage". An option without a
            // name adds no text, yet its amount still counts below.
            if (!name.isEmpty())
                item.modifiers << (quantity <= 1 ? name : wholeNumberText(quantity) + QStringLiteral("x ") + name);
            const double amount = glovoAmount(*object, {"price_cents", "price_centimes"}, "price", {"unit_price_ttc", "price_ttc", "unitPriceTtc"}, unit, context);
            // The option's own quantity multiplies its price: a line at 40 with two extras at 5
            // ends with a unitPriceTtc of 50.
            if (amount > 0)
                optionsSum += amount * quantity;
        }
        // Looks at the line's own price keys alone, so a priced option does not make the line
        // count as priced.
        item.priceGiven = anyGiven(*line, {"unit_price_ttc", "price_ttc", "unitPriceTtc", "price_cents", "price_centimes", "unit_price_cents", "price"});
        // Rounded once, after the options are added, so that rounding errors do not pile up from
        // one option to the next.
        item.unitPriceTtc = _round2(
            glovoAmount(*line, {"price_cents", "price_centimes", "unit_price_cents"}, "price", {"unit_price_ttc", "price_ttc", "unitPriceTtc"}, unit, context) + optionsSum);
        item.note = noteOf(*line);
        order.items.push_back(std::move(item));
    }
    // Reached when the list had entries but none was an object, such as ["x", null]; an empty list
    // was refused earlier.
    if (order.items.empty())
        throw DeliveryPayloadError(QStringLiteral("Aucun article valide dans la commande Glovo."));
    // A plain delivery_fee follows the unit found for the order: 1500 with prices_in_centimes true
    // gives 15.00.
    order.deliveryFee = _round2(glovoAmount(payload, {"delivery_fee_cents"}, "delivery_fee", {"delivery_fee_ttc", "deliveryFeeTtc"}, unit, kFeeContext));
    return order;
}

IncomingAggregatorOrder DeliveryWebhookAdapter::parseYassirPayload(const QVariantMap& payload, DeliveryAmountUnit configuredUnit)
{
    // Everything but cents leaves plain amounts undivided, unspecified included, so no Yassir
    // order is refused over its unit.
    const double plainDivisor = configuredUnit == DeliveryAmountUnit::cents ? 100.0 : 1.0;
    IncomingAggregatorOrder order;
    order.externalOrderId = orderIdOf(payload, {"id", "order_id", "order_ref", "reference"}, QStringLiteral("Yassir"));
    if (order.externalOrderId.isEmpty())
        throw DeliveryPayloadError(QStringLiteral("Identifiant de commande Yassir manquant (id / order_ref)."));
    // The keys come in another order than for the identifier, so the two may differ: {"id": 981,
    // "order_ref": "Y-12"} is identified as "981" and displayed as "Y-12".
    order.displayCode = first(payload, {"order_ref", "reference", "code", "display_code"});
    if (order.displayCode.isEmpty())
        order.displayCode = order.externalOrderId;
    QVariantMap client;
    if (const auto map = _asMap(payload.value(QStringLiteral("client"))))
        client = *map;
    else if (const auto other = _asMap(payload.value(QStringLiteral("customer"))))
        client = *other;
    // Gathers only the non-blank names, so a lone last name gets no leading space. With neither,
    // the join gives empty text, which _firstNonEmptyString passes over.
    QStringList fullName;
    for (const QString& part : {first(client, {"first_name"}), first(client, {"last_name"})}) {
        if (!part.isEmpty())
            fullName << part;
    }
    order.customerName = _firstNonEmptyString({client.value(QStringLiteral("name")), client.value(QStringLiteral("full_name")), fullName.join(u' '),
        payload.value(QStringLiteral("client_name")), payload.value(QStringLiteral("customer_name"))});
    if (order.customerName.isEmpty())
        order.customerName = QStringLiteral("Client Yassir");
    order.customerPhone = _firstNonEmptyString({client.value(QStringLiteral("phone")), client.value(QStringLiteral("phone_number")),
        client.value(QStringLiteral("mobile")), payload.value(QStringLiteral("client_phone")), payload.value(QStringLiteral("customer_phone"))});
    QVariant address = firstPresent(payload, {"address", "delivery_address"});
    if (!address.isValid())
        address = firstPresent(client, {"address"});
    order.deliveryAddress = _extractAddress(address);
    // Unlike the Glovo notes, these are not combined: the first non-blank key is the only one
    // kept.
    order.notes = first(payload, {"notes", "instructions", "delivery_notes", "comment"});

    const QVariant lines = firstPresent(payload, {"items", "products", "lines"});
    if (lines.typeId() != QMetaType::QVariantList || lines.toList().isEmpty())
        throw DeliveryPayloadError(QStringLiteral("Liste d'articles Yassir vide (items)."));
    for (const QVariant& entry : lines.toList()) {
        const std::optional<QVariantMap> line = _asMap(entry);
        if (!line)
            continue;
        IncomingAggregatorItem item;
        item.sku = first(*line, {"sku", "ref", "product_ref", "external_sku", "product_id", "id"});
        item.label = first(*line, {"label", "name", "title", "product_name"});
        if (item.label.isEmpty())
            item.label = item.sku.isEmpty() ? QStringLiteral("Article Yassir") : QStringLiteral("Article ") + item.sku;
        const QString context = lineContext(item.label);
        item.quantity = quantityOf(*line, context);
        double price = 0;
        // Cents keys come before the others and are divided by 100 whatever unit is configured:
        // 4550 gives 45.50. When both are present, unit_price_cents wins.
        if (present(*line, "price_cents") || present(*line, "unit_price_cents"))
            price = amountOf(*line, present(*line, "unit_price_cents") ? "unit_price_cents" : "price_cents", context) / 100.0;
        else
            price = yassirAmount(*line, {"unit_price_ttc", "price_ttc", "unitPriceTtc", "unit_price", "price"}, plainDivisor, context);
        // A negative price is stored as 0, so the limits in parseForProvider see the clamped
        // value.
        item.unitPriceTtc = _round2(clampedAmount(price));
        item.priceGiven = anyGiven(*line, {"price_cents", "unit_price_cents", "unit_price_ttc", "price_ttc", "unitPriceTtc", "unit_price", "price"});
        // Only the names are kept: no amount is read from an option here, so unitPriceTtc comes
        // from the line alone.
        for (const QVariant& option : listOf(firstPresent(*line, {"modifiers", "options", "extras", "attributes"}))) {
            QString text;
            if (isText(option))
                text = option.toString().trimmed();
            else if (const auto object = _asMap(option))
                text = first(*object, {"name", "label", "title"});
            if (!text.isEmpty())
                item.modifiers << text;
        }
        item.note = noteOf(*line);
        order.items.push_back(std::move(item));
    }
    if (order.items.empty())
        throw DeliveryPayloadError(QStringLiteral("Aucun article valide dans la commande Yassir."));
    double fee = 0;
    // Same rule as for the lines: the cents key is divided by 100 in any case, delivery_fee and
    // delivery_cost follow the configured unit, and delivery_fee_ttc is in dirhams.
    if (present(payload, "delivery_fee_cents"))
        fee = amountOf(payload, "delivery_fee_cents", kFeeContext) / 100.0;
    else
        fee = yassirAmount(payload, {"delivery_fee", "delivery_fee_ttc", "delivery_cost"}, plainDivisor, kFeeContext);
    order.deliveryFee = _round2(clampedAmount(fee));
    return order;
}
