/*
 * Builds a supplier from rows that may name the same field in different ways, and writes it back
 * under one set of names.
 */
#include "supplier.h"

#include "models/record_reading.h"

using namespace RecordReading;

namespace {

// Keeps absent and blank apart: an absent value gives no value, a text of spaces gives an empty
// string.
std::optional<QString> trimmedKeepingEmpty(const QVariant& v)
{
    if (isAbsent(v))
        return std::nullopt;
    return textForm(v).trimmed();
}

} // namespace

Supplier Supplier::fromMap(const QVariantMap& map)
{
    Supplier s;
    s.ice = trimmedText(firstPresent(map, {"idprof5", "ice"}));
    const QVariant name = firstPresent(map, {"name", "nom"});
    // The default name replaces only an absent one; an empty name is kept.
    s.name = isAbsent(name) ? QStringLiteral("Fournisseur") : textForm(name);
    const QVariant id = map.value("id");
    // rowid is consulted only when id is absent. An id that is present but gives no integer ends
    // as 0, without trying rowid.
    s.id = lenientInteger(isAbsent(id) ? map.value("rowid") : id).value_or(0);
    s.phone = trimmedKeepingEmpty(map.value("phone"));
    s.email = trimmedKeepingEmpty(map.value("email"));
    s.address = trimmedKeepingEmpty(map.value("address"));
    s.town = trimmedKeepingEmpty(map.value("town"));
    s.code_fournisseur = trimmedKeepingEmpty(firstPresent(map, {"code_fournisseur", "code_supplier"}));
    return s;
}

QVariantMap Supplier::toMap() const
{
    return {
        {"id", id},
        {"name", name},
        {"phone", orNull(phone)},
        {"email", orNull(email)},
        {"address", orNull(address)},
        {"town", orNull(town)},
        {"ice", orNull(ice)},
        {"code_fournisseur", orNull(code_fournisseur)},
    };
}

QString Supplier::toString() const
{
    // Passing the texts in one arg call fills all places in one pass, so a name containing %3 is
    // not itself replaced.
    return QStringLiteral("Supplier(id: %1, name: %2, phone: %3)")
        .arg(QString::number(id), name, phone.value_or(QStringLiteral("null")));
}
