/*
 * Reads a part group from a map whose keys and value types vary, and writes it back as an ordered
 * object. Reading goes through small helpers that try several spellings of a key and fall back to
 * the default already in the field; a reference list of the wrong kind is the case they refuse, by
 * throwing RecordFormatError out of fromJson. Category names are folded into a display family
 * while reading, whereas group codes are worked out from the id on request. The code table is
 * built once and then shared by the lookups.
 */
#include "compatible_part_group.h"

#include <QHash>


#include "models/record_reading.h"

namespace {

bool isList(const QVariant& value)
{
    return value.typeId() == QMetaType::QVariantList || value.typeId() == QMetaType::QStringList;
}

// A reference list present with another kind of value makes the whole group unreadable.
QVariantList listAt(const QVariantMap& map, std::initializer_list<const char*> keys)
{
    // The first key present wins and later ones are not looked at, so a caller that wants every
    // spelling checked has to call once for each. No key present gives an empty list, not an
    // error.
    for (const char* key : keys) {
        const QVariant value = map.value(QString::fromLatin1(key));
        if (RecordReading::isAbsent(value))
            continue;
        if (!isList(value))
            throw RecordFormatError(QStringLiteral("%1: liste attendue").arg(QString::fromLatin1(key)));
        return value.toList();
    }
    return {};
}

QStringList textsOf(const QVariantList& list, bool dropEmpty)
{
    QStringList texts;
    for (const QVariant& element : list) {
        const QString text = RecordReading::textForm(element);
        if (!dropEmpty || !text.isEmpty())
            texts.append(text);
    }
    return texts;
}

// Callers pass the field's own current value as the fallback, so an absent key leaves the class
// default in place.
QString textOr(const QVariantMap& map, std::initializer_list<const char*> keys, const QString& fallback)
{
    const QVariant value = RecordReading::firstPresent(map, keys);
    return RecordReading::isAbsent(value) ? fallback : RecordReading::textForm(value);
}

// Strict on type: the text "true" or the number 1 counts as false.
bool isTrue(const QVariant& value)
{
    return value.typeId() == QMetaType::Bool && value.toBool();
}

// Flattens a map of specs to one line; { "b": "y", "a": "x" } gives "a: x • b: y", since
// QVariantMap iterates in key order. The map can't be rebuilt from it: toJson writes this text,
// which then comes back through the branch for values that are not maps.
QString specsText(const QVariant& value)
{
    if (RecordReading::isAbsent(value))
        return {};
    if (value.typeId() != QMetaType::QVariantMap)
        return RecordReading::textForm(value);
    QStringList entries;
    const QVariantMap specs = value.toMap();
    for (auto it = specs.cbegin(); it != specs.cend(); ++it)
        entries.append(it.key() + QStringLiteral(": ") + RecordReading::textForm(it.value()));
    return entries.join(QStringLiteral(" • "));
}

QVariantList textList(const QStringList& texts)
{
    QVariantList list;
    for (const QString& text : texts)
        list.append(text);
    return list;
}

// Maps each known id to its group code. Every code is also listed as an id of its own row, so
// looking up a code returns that same code. An id put in two rows would take the code of the later
// one, because insert replaces.
const QHash<QString, QString>& groupCodes()
{
    static const QHash<QString, QString> codes = [] {
        struct Row {
            const char* code;
            std::initializer_list<const char*> ids;
        };
        const Row table[] = {
            { "FR-PLAQ-AV", { "frein_plaq_av", "FR-PLAQ-AV" } },
            { "FR-DISQ-AV", { "frein_disq_av", "FR-DISQ-AV" } },
            { "FILT-HUILE", { "filt_huile", "FILT-HUILE" } },
            { "FILT-AIR", { "filt_air", "FILT-AIR" } },
            { "FILT-CARB", { "filt_carb", "filt_gasoil", "FILT-CARB" } },
            { "FILT-HABITACLE", { "filt_hab", "filt_habitacle", "FILT-HABITACLE" } },
            { "OIL-ENGINE", { "huile_moteur", "OIL-ENGINE" } },
            { "DIST-KIT", { "kit_distribution", "DIST-KIT" } },
            { "EMB-KIT", { "kit_embrayage", "EMB-KIT" } },
            { "SUSP-AMORT", { "amort_av", "susp_amort_av", "SUSP-AMORT" } },
            { "BAT-12V", { "batterie_demarrage", "elec_batterie", "BAT-12V" } },
        };
        QHash<QString, QString> map;
        for (const Row& row : table)
            for (const char* id : row.ids)
                map.insert(QString::fromLatin1(id), QString::fromLatin1(row.code));
        return map;
    }();
    return codes;
}

} // namespace

AftermarketRef AftermarketRef::fromJson(const QVariantMap& map)
{
    AftermarketRef ref;
    ref.brand = textOr(map, { "brand" }, ref.brand);
    ref.ref = textOr(map, { "ref" }, ref.ref);
    ref.tier = textOr(map, { "tier" }, ref.tier);
    return ref;
}

JsonText::OrderedObject AftermarketRef::toJson() const
{
    return { { QStringLiteral("brand"), brand }, { QStringLiteral("ref"), ref }, { QStringLiteral("tier"), tier } };
}

CompatiblePartGroup CompatiblePartGroup::fromJson(const QVariantMap& map)
{
    CompatiblePartGroup g;
    // group_code is tried before id, so a group written by toJson with id "filt_gasoil" reads back
    // with id "FILT-CARB". Its groupCode() is the same before and after.
    g.id = textOr(map, { "group_code", "id", "part_name", "part_type" }, g.id);
    g.category = normalizeDisplayCategory(textOr(map, { "category" }, g.category));
    g.partName = textOr(map, { "part_name", "part_type" }, g.partName);
    g.mountingPosition = textOr(map, { "mounting_position" }, g.mountingPosition);
    g.montageSystem = textOr(map, { "montage_system" }, g.montageSystem);
    g.multipleMontagesWarning = isTrue(map.value(QStringLiteral("multiple_montages_warning")));

    g.oemRefs = textsOf(listAt(map, { "oem_refs" }), true);
    // Both spellings are checked so that a malformed one is never silently passed over.
    listAt(map, { "cross_references" });
    // Elements that are not maps are skipped without an error, unlike a list of the wrong kind.
    for (const QVariant& element : listAt(map, { "aftermarket_refs", "cross_references" }))
        if (element.typeId() == QMetaType::QVariantMap)
            g.aftermarketRefs.append(AftermarketRef::fromJson(element.toMap()));
    g.specs = specsText(map.value(QStringLiteral("specs")));
    listAt(map, { "associated_parts" });
    g.upsellCategories = textsOf(listAt(map, { "upsell_Categories", "associated_parts" }), false);
    g.hasConsigne = isTrue(map.value(QStringLiteral("has_consigne")));
    g.consigneAmount = RecordReading::lenientReal(map.value(QStringLiteral("consigne_amount"))).value_or(0);
    const QVariant price = map.value(QStringLiteral("typical_price_mad"));
    // A missing price, or one that is not a number, becomes 250, while a missing deposit amount
    // above becomes 0.
    g.typicalPriceMad = RecordReading::isNumber(price) ? price.toDouble() : 250;
    g.genericCatalogRefs = textsOf(listAt(map, { "generic_catalog_refs" }), false);
    g.compatibleVehiclesSummary = textOr(map, { "compatible_vehicles_summary" }, {});
    return g;
}

// The part name and the upsell list are each written under both of their accepted keys, with equal
// values. Cross references are written under aftermarket_refs alone, whichever key they were read
// from.
JsonText::OrderedObject CompatiblePartGroup::toJson() const
{
    QVariantList aftermarket;
    for (const AftermarketRef& ref : aftermarketRefs)
        aftermarket.append(QVariant::fromValue(ref.toJson()));
    return {
        { QStringLiteral("id"), id },
        { QStringLiteral("group_code"), groupCode() },
        { QStringLiteral("category"), category },
        { QStringLiteral("part_name"), partName },
        { QStringLiteral("part_type"), partName },
        { QStringLiteral("mounting_position"), mountingPosition },
        { QStringLiteral("montage_system"), montageSystem },
        { QStringLiteral("multiple_montages_warning"), multipleMontagesWarning },
        { QStringLiteral("oem_refs"), textList(oemRefs) },
        { QStringLiteral("aftermarket_refs"), aftermarket },
        { QStringLiteral("specs"), specs },
        { QStringLiteral("upsell_Categories"), textList(upsellCategories) },
        { QStringLiteral("associated_parts"), textList(upsellCategories) },
        { QStringLiteral("has_consigne"), hasConsigne },
        { QStringLiteral("consigne_amount"), consigneAmount },
        { QStringLiteral("typical_price_mad"), typicalPriceMad },
        { QStringLiteral("generic_catalog_refs"), textList(genericCatalogRefs) },
        { QStringLiteral("compatible_vehicles_summary"), compatibleVehiclesSummary },
    };
}

QString CompatiblePartGroup::groupCode() const
{
    return groupCodeOf(id);
}

// An id outside the table is returned unchanged; the match is exact, including case.
QString CompatiblePartGroup::groupCodeOf(const QString& id)
{
    return groupCodes().value(id, id);
}

// Finds the family by keyword, ignoring case. Each family name contains one of its own keywords
// and none of an earlier row, so normalizing a result again changes nothing.
QString CompatiblePartGroup::normalizeDisplayCategory(const QString& category)
{
    struct Family {
        const char* name;
        std::initializer_list<const char*> keywords;
    };
    // Row order decides when several keywords match: "Filtre à huile" contains both "filtr" and
    // "huile" and gives "Filtration" because that row comes first.
    static const Family families[] = {
        { "Freinage", { "frein" } },
        { "Filtration", { "filtr" } },
        { "Huiles & Lubrifiants", { "huile", "lubrifiant" } },
        { "Distribution & Courroies", { "distribution", "courroie", "refroidissement" } },
        { "Embrayage & Transmission", { "embrayage", "transmission" } },
        { "Suspension & Direction", { "suspension", "direction", "amort" } },
        { "Électricité & Batterie", { "electri", "électri", "batterie", "allumage" } },
    };
    const QString text = category.trimmed().toLower();
    for (const Family& family : families)
        for (const char* keyword : family.keywords)
            if (text.contains(QString::fromUtf8(keyword)))
                return QString::fromUtf8(family.name);
    // With no match the text is returned as received, neither trimmed nor lowercased.
    return category;
}
