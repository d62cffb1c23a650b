/*
 * Reads customer records, whether the application's own or those with ERP field names, into a
 * Customer, and writes them back under one set of keys. Fields with two possible sources try them
 * in a fixed order. The private-person status is worked out last among the identity fields, since
 * it depends on the name and the ICE already read.
 */
#include "customer.h"

#include "models/record_reading.h"

using namespace RecordReading;

namespace {

// Stricter than a usual truth test: the number 1 and the text "1" count as true, while 2, "true"
// and " 1" count as false.
bool privateFlag(const QVariant& v)
{
    if (v.typeId() == QMetaType::Bool)
        return v.toBool();
    if (isNumber(v))
        return v.toDouble() == 1.0;
    return v.typeId() == QMetaType::QString && v.toString() == QLatin1String("1");
}

bool equalsNumberOrText(const QVariant& v, int number)
{
    if (isNumber(v))
        return v.toDouble() == number;
    return v.typeId() == QMetaType::QString && v.toString() == QString::number(number);
}

// An absent value gives nothing, but a text of blanks gives an empty string, so the two stay
// distinct.
std::optional<QString> trimmedKeepingEmpty(const QVariant& v)
{
    if (isAbsent(v))
        return std::nullopt;
    return textForm(v).trimmed();
}

// The first rule that decides wins: walk-in words in the name, then the explicit flags, then the
// ERP type, and last the presence of an ICE. A name containing "comptoir" therefore gives 1 even
// when is_particulier says 0.
qint64 readParticulier(const QVariantMap& map, const QString& name, const std::optional<QString>& ice)
{
    const QString lower = name.toLower();
    if (lower.contains(QLatin1String("passager")) || lower.contains(QLatin1String("comptoir")))
        return 1;
    if (!isAbsent(map.value("is_particulier")))
        return privateFlag(map.value("is_particulier")) ? 1 : 0;
    if (!isAbsent(map.value("particulier")))
        return privateFlag(map.value("particulier")) ? 1 : 0;
    const QVariant typent = map.value("fk_typent");
    const QVariant typentCode = map.value("typent_code");
    if (equalsNumberOrText(typent, 8) || textForm(typentCode) == QLatin1String("TE_PRIVATE"))
        return 1;
    // A known code other than the private one means a company. TE_UNKNOWN decides nothing, so with
    // fk_typent 3 the next test is the one that gives 0.
    if (!isAbsent(typentCode)) {
        const QString code = textForm(typentCode).trimmed();
        if (!code.isEmpty() && code != QLatin1String("TE_PRIVATE") && code != QLatin1String("TE_UNKNOWN"))
            return 0;
    }
    if (!isAbsent(typent)) {
        const QString type = textForm(typent).trimmed();
        if (!type.isEmpty() && type != QLatin1String("0") && type != QLatin1String("8"))
            return 0;
    }
    // With no other evidence, having an ICE marks a company.
    return ice ? 0 : 1;
}

} // namespace

Customer Customer::fromMap(const QVariantMap& map)
{
    Customer c;
    const QVariant id = map.value("id");
    // rowid is used only when id is absent; an id that is present but unreadable gives 0.
    c.id = lenientInteger(isAbsent(id) ? map.value("rowid") : id).value_or(0);
    const QVariant name = firstPresent(map, {"name", "nom"});
    c.name = isAbsent(name) ? QStringLiteral("Client Passager") : textForm(name);
    c.phone = trimmedKeepingEmpty(map.value("phone"));
    c.email = trimmedKeepingEmpty(map.value("email"));
    c.address = trimmedKeepingEmpty(map.value("address"));
    c.town = trimmedKeepingEmpty(map.value("town"));
    c.ice = trimmedText(firstPresent(map, {"idprof5", "ice"}));
    // Needs c.name and c.ice set first. A missing name has become "Client Passager" by now, which
    // makes the customer private.
    c.isParticulier = readParticulier(map, c.name, c.ice);
    c.outstandingBalance = lenientReal(map.value("outstanding_balance"))
                               .value_or(lenientReal(map.value("remaintopay")).value_or(0));
    c.creditLimit = lenientReal(map.value("credit_limit")).value_or(lenientReal(map.value("outstanding_limit")).value_or(0));
    c.loyaltyPoints = lenientReal(map.value("loyalty_points")).value_or(0);
    c.isWholesale = exactFlag(map.value("is_wholesale"));
    return c;
}

QVariantMap Customer::toMap() const
{
    return {
        {"id", id},
        {"name", name},
        {"phone", orNull(phone)},
        {"email", orNull(email)},
        {"address", orNull(address)},
        {"town", orNull(town)},
        {"ice", orNull(ice)},
        {"is_particulier", isParticulier},
        {"outstanding_balance", outstandingBalance},
        {"credit_limit", creditLimit},
        {"loyalty_points", loyaltyPoints},
        {"is_wholesale", isWholesale ? 1 : 0},
    };
}
