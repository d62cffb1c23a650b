/*
 * Builds, reads and writes operator permissions from one table that pairs each flag's name with
 * its member. The full preset, the map and the JSON text all loop over that table, so a flag
 * missing from it would be neither granted to an administrator nor stored. Reading JSON goes
 * through fromMap and turns its exception into the cashier preset.
 */
#include "pos_permissions.h"

#include "models/record_reading.h"
#include "utils/json_text.h"

namespace {

// Declaration order: the order of the map and of its JSON text.
struct Flag {
    const char* name;
    // Pointer to member: p.*(f.member) reaches this flag in whichever set p is.
    bool PosPermissions::*member;
};

// The names are also the stored keys: after a rename, permissions already saved under the old name
// would read as absent.
const Flag kFlags[] = {
    {"voidOrder", &PosPermissions::voidOrder},
    {"voidItem", &PosPermissions::voidItem},
    {"applyDiscount", &PosPermissions::applyDiscount},
    {"exceedDiscountThreshold", &PosPermissions::exceedDiscountThreshold},
    {"changePrice", &PosPermissions::changePrice},
    {"refundOrder", &PosPermissions::refundOrder},
    {"parkOrder", &PosPermissions::parkOrder},
    {"openDrawerNoSale", &PosPermissions::openDrawerNoSale},
    {"cashInOut", &PosPermissions::cashInOut},
    {"viewXReport", &PosPermissions::viewXReport},
    {"closeZReport", &PosPermissions::closeZReport},
    {"accessManagement", &PosPermissions::accessManagement},
    {"manageUsers", &PosPermissions::manageUsers},
    {"changeSettings", &PosPermissions::changeSettings},
    {"viewCostAndProfit", &PosPermissions::viewCostAndProfit},
    {"stockAudit", &PosPermissions::stockAudit},
    {"accessAllTables", &PosPermissions::accessAllTables},
    {"transferTableOwner", &PosPermissions::transferTableOwner},
    {"collectPaymentOnWaiter", &PosPermissions::collectPaymentOnWaiter},
};

PosPermissions allOn()
{
    PosPermissions p;
    for (const Flag& f : kFlags)
        p.*(f.member) = true;
    return p;
}

} // namespace

PosPermissions PosPermissions::admin()
{
    return allOn();
}

PosPermissions PosPermissions::manager()
{
    // Starts from everything and takes two flags away, so a flag added to the table is granted to
    // managers unless it is switched off here.
    PosPermissions p = allOn();
    p.manageUsers = false;
    p.changeSettings = false;
    return p;
}

PosPermissions PosPermissions::cashier(bool voidOrder, bool voidItem, bool changePrice, bool refundOrder,
                                       bool openDrawerNoSale)
{
    // Flags not set below keep the defaults of the struct, such as applyDiscount on.
    PosPermissions p;
    p.voidOrder = voidOrder;
    p.voidItem = voidItem;
    p.changePrice = changePrice;
    p.refundOrder = refundOrder;
    p.openDrawerNoSale = openDrawerNoSale;
    return p;
}

PosPermissions PosPermissions::fromMap(const QVariantMap& map)
{
    PosPermissions p;
    for (const Flag& f : kFlags) {
        const QVariant v = map.value(QLatin1String(f.name));
        if (RecordReading::isAbsent(v)) {
            // The default comes from a fresh set, so the struct's initialisers remain the one
            // place that defines it.
            p.*(f.member) = PosPermissions().*(f.member);
            continue;
        }
        // There is no conversion: 1 or the text "true" is refused.
        if (v.typeId() != QMetaType::Bool)
            throw RecordFormatError(QStringLiteral("Permission « %1 » illisible").arg(QLatin1String(f.name)));
        p.*(f.member) = v.toBool();
    }
    return p;
}

QVariantMap PosPermissions::toMap() const
{
    QVariantMap map;
    for (const Flag& f : kFlags)
        map.insert(QLatin1String(f.name), this->*(f.member));
    return map;
}

PosPermissions PosPermissions::fromJson(const QString& text)
{
    bool ok = false;
    const QVariant parsed = JsonText::parse(text.toUtf8(), &ok);
    if (!ok || parsed.typeId() != QMetaType::QVariantMap)
        return cashier();
    try {
        // One bad flag discards the whole set: {"voidOrder":true,"cashInOut":1} gives the cashier
        // preset, with voidOrder off.
        return fromMap(parsed.toMap());
    } catch (const RecordFormatError&) {
        return cashier();
    }
}

QString PosPermissions::toJson() const
{
    // An ordered list is used because a QVariantMap would sort the flags by name.
    JsonText::OrderedObject object;
    for (const Flag& f : kFlags)
        object.append({QLatin1String(f.name), this->*(f.member)});
    return JsonText::writeString(QVariant::fromValue(object));
}
