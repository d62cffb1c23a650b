/*
 * Decides which products of the catalogue can serve a part group. matchPartGroup gathers the
 * group's references and those of learned links into normalised keys, compares them with the
 * products' references, barcodes and labels, and splits the hits by stock. Products that miss go
 * through a looser keyword search on the category, whose results are kept apart as candidates.
 * _mergeLearnedLinksIntoGroups works the other way round and writes linked references into the
 * groups themselves. Both directions use the same helpers to decide whether a link concerns a
 * vehicle and a group.
 */
#include "auto_parts_service.h"

#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <cmath>

#include "models/record_reading.h"

namespace {

QString linkText(const QVariantMap& link, const char* key)
{
    return RecordReading::textForm(link.value(QString::fromLatin1(key)));
}

// The caller passes the vehicle key already in upper case; the link's own key is raised here.
bool linkCountsFor(const QVariantMap& link, const QString& vehicleKeyUpper)
{
    const QString key = linkText(link, "vehicle_key").toUpper();
    return key == QLatin1String("GLOBAL") || key == vehicleKeyUpper;
}

// A link concerns a group by its code or its part name. Several parts share a category (every
// filter is "Filtration", pads and discs are "Freinage"), so the category places only a link that
// names neither a code nor a part: an air filter linked at the counter is not the oil filter.
bool linkNamesGroup(const QVariantMap& link, const CompatiblePartGroup& group, bool requireCode)
{
    const QString code = linkText(link, "group_code");
    // With requireCode, an empty link code does not match by code, even for a group whose own code
    // is empty.
    if ((!requireCode || !code.isEmpty()) && code.toUpper() == group.groupCode().toUpper())
        return true;
    const QString partName = linkText(link, "part_name");
    if (partName.toLower() == group.partName.toLower())
        return true;
    return code.isEmpty() && partName.isEmpty() && linkText(link, "category").toLower() == group.category.toLower();
}

// A template reference with a price above zero counts as a real article and stays in the search.
bool isPlaceholder(const Product& product)
{
    return AutoPartsService::_isGenericTemplateRef(product.ref) && product.priceTtc <= 0;
}

bool isOilGroup(const CompatiblePartGroup& group)
{
    const QString category = group.category.toLower();
    return category.contains(QLatin1String("huile")) || category.contains(QLatin1String("lubrifiant"))
        || group.groupCode() == QLatin1String("OIL-ENGINE");
}

double stockOf(const Product& product)
{
    // NaN compares false with everything, which would break the strict ordering that stable_sort
    // requires; as minus infinity it simply sorts last.
    return std::isnan(product.stockReel) ? -INFINITY : product.stockReel;
}

void sortByStock(QList<Product>& products)
{
    std::stable_sort(products.begin(), products.end(), [](const Product& a, const Product& b) { return stockOf(a) > stockOf(b); });
}

// Rule keywords come first, followed by the longer words of the part name, so a category without a
// rule can still find something. For "Freinage" and "Plaquettes avant" the result is the six
// braking words, then "plaquettes" and "avant".
QStringList categoryKeywords(const QString& category, const QString& partName)
{
    const QString c = category.toLower();
    const QString n = partName.toLower();
    const auto has = [](const QString& text, std::initializer_list<const char*> words) {
        return std::any_of(words.begin(), words.end(), [&](const char* w) { return text.contains(QString::fromUtf8(w)); });
    };
    struct Rule {
        std::initializer_list<const char*> categoryWords;
        std::initializer_list<const char*> nameWords;
        std::initializer_list<const char*> keywords;
    };
    // The order counts, as the first match wins: a "Filtre à huile" in a category "Huile moteur"
    // takes the filter words, because the filter rule stands above the oil rule. A rule with no
    // name words is reached by category alone.
    static const Rule rules[] = {
        { { "frein" }, { "plaquette", "disque" }, { "plaquette", "frein", "pdf", "disque", "ferodo", "trw" } },
        { { "filtr" }, { "filtre" }, { "filtre", "filter", "purflux", "gaf", "wh-", "oka-", "16546", "28113", "a1242" } },
        { { "huile", "lubrifiant" }, {}, { "huile", "5w30", "5w40", "10w40", "oil", "liquide" } },
        { { "distribution" }, {}, { "distribution", "courroie", "pompe", "galet" } },
        { { "embrayage" }, {}, { "embrayage", "volant", "butée", "valeo", "luk" } },
        { { "suspension", "direction" }, {}, { "amortisseur", "rotule", "triangle", "biellette", "roulement", "cardan" } },
        { { "electri", "batterie" }, {}, { "batterie", "bougie", "alternateur", "démarreur", "ampoule", "capteur" } },
        { { "moteur", "refroid" }, {}, { "egr", "débitmètre", "debitmetre", "injecteur", "thermostat", "radiateur", "pompe" } },
    };
    const Rule* rule = std::find_if(std::begin(rules), std::end(rules), [&](const Rule& r) { return has(c, r.categoryWords) || has(n, r.nameWords); });
    std::initializer_list<const char*> first = rule == std::end(rules) ? std::initializer_list<const char*>() : rule->keywords;
    QStringList keywords;
    for (const char* word : first)
        keywords.append(QString::fromUtf8(word));
    static const QRegularExpression separators(QStringLiteral("[^a-z0-9éèêàùç]+"));
    static const QSet<QString> stopWords { QStringLiteral("pour"), QStringLiteral("avec"), QStringLiteral("sans"), QStringLiteral("auto"),
        QStringLiteral("piece"), QStringLiteral("pièce") };
    for (const QString& piece : n.split(separators, Qt::SkipEmptyParts))
        if (piece.size() >= 4 && !stopWords.contains(piece))
            keywords.append(piece);
    return keywords;
}

} // namespace

// The prefix is tested on the trimmed, upper-cased reference with its dash, so " oil-5w30" is a
// template and "OIL5W30" is not.
bool AutoPartsService::_isGenericTemplateRef(const QString& reference)
{
    static const char* const prefixes[] = { "FR-", "FILT-", "OIL-", "DIST-", "EMB-", "SUSP-", "DIR-", "BAT-", "ALL-", "REF-", "ECH-", "ACC-" };
    const QString text = reference.trimmed().toUpper();
    return std::any_of(std::begin(prefixes), std::end(prefixes), [&](const char* prefix) { return text.startsWith(QLatin1String(prefix)); });
}

PartStockMatchResult AutoPartsService::matchPartGroupToLocalCatalog(const CompatiblePartGroup& group, const QList<Product>& products,
    const std::optional<VehicleInfo>& vehicle) const
{
    return matchPartGroup(group, products, vehicle, _learnedLinks);
}

// Evidence is tried from strongest to weakest: a linked product id, an equal reference or barcode,
// a key found inside a reference or label, and last the viscosity for oil.
PartStockMatchResult AutoPartsService::matchPartGroup(const CompatiblePartGroup& group, const QList<Product>& products,
    const std::optional<VehicleInfo>& vehicle, const QList<QVariantMap>& links)
{
    QStringList keys;
    QSet<QString> keySet;
    const auto addKey = [&](const QString& key) {
        if (!keySet.contains(key)) {
            keySet.insert(key);
            keys.append(key);
        }
    };
    const auto addReference = [&](const QString& reference) {
        const QString key = normalizeCode(reference);
        if (key.size() >= 3)
            addKey(key);
    };
    for (const QString& ref : group.oemRefs)
        addReference(ref);
    for (const AftermarketRef& ref : group.aftermarketRefs)
        addReference(ref.ref);
    for (const QString& ref : group.genericCatalogRefs)
        addReference(ref);

    QSet<qint64> linkedIds;
    const QString vehicleKey = vehicle ? vehicle->vehicleKey().toUpper() : QString();
    for (const QVariantMap& link : links) {
        // Without a vehicle, links learned for any car are accepted.
        if (vehicle && !linkCountsFor(link, vehicleKey))
            continue;
        if (!linkNamesGroup(link, group, false))
            continue;
        const QVariant id = link.value(QStringLiteral("product_id"));
        if (RecordReading::isIntegral(id))
            linkedIds.insert(id.toLongLong());
        // A link's reference skips the three-character minimum of addReference: a two-character
        // one can match by equality, though not as a substring, which needs four.
        const QString ref = normalizeCode(linkText(link, "product_ref"));
        if (!ref.isEmpty())
            addKey(ref);
    }

    const bool oilGroup = isOilGroup(group);
    const QString viscosity = normalizeCode(vehicle ? vehicle->oilSpec.viscosity : QStringLiteral("5W30"));
    QList<Product> matched;
    QSet<qint64> matchedIds;
    for (const Product& product : products) {
        const bool linked = linkedIds.contains(product.id);
        // An unpriced template appears only when a link names its product id; its reference alone
        // is not enough.
        if (isPlaceholder(product) && !linked)
            continue;
        bool hit = linked;
        const QString ref = normalizeCode(product.ref);
        if (!hit && !keys.isEmpty()) {
            const QString barcode = normalizeCode(product.barcode.value_or(QString()));
            hit = (!ref.isEmpty() && keySet.contains(ref)) || (!barcode.isEmpty() && keySet.contains(barcode));
            if (!hit) {
                const QString label = normalizeCode(product.label);
                for (const QString& key : keys) {
                    // A three-character key may equal a code but is not looked for inside one,
                    // where it could turn up by chance.
                    if (key.size() < 4)
                        continue;
                    if ((!ref.isEmpty() && ref.contains(key)) || label.contains(key)) {
                        hit = true;
                        break;
                    }
                }
            }
        }
        // An empty viscosity must be ruled out, since every string contains the empty string and
        // the whole catalogue would match.
        if (!hit && oilGroup && !viscosity.isEmpty())
            hit = ref.contains(viscosity) || normalizeCode(product.label).contains(viscosity);
        if (hit && !matchedIds.contains(product.id)) {
            matchedIds.insert(product.id);
            matched.append(product);
        }
    }

    // Real references go ahead of templates whatever the stock, so a real article at 0 precedes a
    // template at 5; within each kind the larger stock leads.
    std::stable_sort(matched.begin(), matched.end(), [](const Product& a, const Product& b) {
        const bool aTemplate = _isGenericTemplateRef(a.ref);
        const bool bTemplate = _isGenericTemplateRef(b.ref);
        if (aTemplate != bTemplate)
            return !aTemplate;
        return stockOf(a) > stockOf(b);
    });
    PartStockMatchResult result;
    // A service counts as available even at stock 0. The split keeps the sorted order in both
    // lists.
    for (const Product& product : matched)
        (product.stockReel > 0 || product.isService == 1 ? result.inStock : result.outOfStock).append(product);
    result.categoryCandidates = _findCategoryCandidates(group, products, matchedIds);
    return result;
}

QList<Product> AutoPartsService::_findCategoryCandidates(const CompatiblePartGroup& group, const QList<Product>& products,
    const QSet<qint64>& excludedIds)
{
    const QStringList keywords = categoryKeywords(group.category, group.partName);
    QList<Product> candidates;
    if (keywords.isEmpty())
        return candidates;
    for (const Product& product : products) {
        if (excludedIds.contains(product.id) || isPlaceholder(product))
            continue;
        const QString text = (product.ref + u' ' + product.label + u' ' + product.category + u' ' + product.subcategory.value_or(QString())).toLower();
        if (std::any_of(keywords.cbegin(), keywords.cend(), [&](const QString& k) { return text.contains(k); }))
            candidates.append(product);
    }
    sortByStock(candidates);
    // Sorting comes before the cut, so the 15 kept are those with the highest stock.
    return candidates.mid(0, 15);
}

QList<CompatiblePartGroup> AutoPartsService::_mergeLearnedLinksIntoGroups(const QList<CompatiblePartGroup>& groups,
    const QList<QVariantMap>& links, const QString& vehicleKey)
{
    QList<CompatiblePartGroup> result = groups;
    const QString key = vehicleKey.toUpper();
    for (const QVariantMap& link : links) {
        const QString productRef = linkText(link, "product_ref");
        if (!linkCountsFor(link, key) || productRef.isEmpty())
            continue;
        const auto target = std::find_if(result.begin(), result.end(), [&](const CompatiblePartGroup& g) { return linkNamesGroup(link, g, true); });
        if (target == result.end())
            continue;
        // Prepending puts links ahead of the catalogue references and reverses their order: links
        // A then B on one group give B, A.
        target->aftermarketRefs.prepend({ QStringLiteral("Magasin (Associé)"), productRef, QStringLiteral("Confirmé Caisse") });
    }
    return result;
}
