#include "auto_parts_service.h"


#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <exception>
#include <memory>

#include "core/database/auto_parts_store.h"
#include "core/services/auto_parts/auto_parts_futures.h"
#include "core/database/pos_database.h"
#include "models/record_reading.h"
#include "utils/log.h"

namespace {

using AutoPartsFutures::Completion;

const QString kTreeKey = QStringLiteral("vehicle_tree_v1");

bool isList(const QVariant& value)
{
    return value.typeId() == QMetaType::QVariantList;
}

// The first of the keys holding a list with at least one element.
std::optional<QVariantList> firstFilledList(const QVariantMap& map, std::initializer_list<const char*> keys)
{
    for (const char* key : keys) {
        const QVariant value = map.value(QString::fromLatin1(key));
        if (isList(value) && !value.toList().isEmpty())
            return value.toList();
    }
    return std::nullopt;
}

AutoPartsClient::Query vehicleQuery(const char* action, const VehicleInfo& vehicle)
{
    return { { QStringLiteral("action"), QString::fromLatin1(action) }, { QStringLiteral("make"), vehicle.make },
        { QStringLiteral("model"), vehicle.model }, { QStringLiteral("engine"), vehicle.engine }, { QStringLiteral("vin"), vehicle.vin } };
}

} // namespace

std::optional<QList<CompatiblePartGroup>> AutoPartsService::groupsFromList(const QVariant& list)
{
    if (!isList(list))
        return std::nullopt;
    QList<CompatiblePartGroup> groups;
    try {
        for (const QVariant& element : list.toList())
            if (element.typeId() == QMetaType::QVariantMap)
                groups.append(CompatiblePartGroup::fromJson(element.toMap()));
    } catch (const RecordFormatError&) {
        return std::nullopt;
    }
    return groups;
}

VehicleTree AutoPartsService::_parseVehicleTreeMap(const QVariantMap& tree)
{
    VehicleTree parsed;
    for (auto make = tree.cbegin(); make != tree.cend(); ++make) {
        if (make.value().typeId() != QMetaType::QVariantMap)
            continue;
        VehicleModelEngines models;
        const QVariantMap modelMap = make.value().toMap();
        for (auto model = modelMap.cbegin(); model != modelMap.cend(); ++model) {
            if (!isList(model.value()))
                continue;
            QStringList engines;
            for (const QVariant& engine : model.value().toList())
                engines.append(RecordReading::textForm(engine));
            models.append({ model.key(), engines });
        }
        parsed.append({ make.key(), models });
    }
    return parsed;
}

QFuture<VehicleTree> AutoPartsService::getVehicleTree()
{
    Completion<VehicleTree> complete;
    const QFuture<VehicleTree> future = complete.promise->future();
    request({ { QStringLiteral("action"), QStringLiteral("vehicle_tree") } }, _config.lookupTimeoutMs, [this, complete](Answer answer) {
        const QVariant tree = answer ? answer->value(QStringLiteral("tree")) : QVariant();
        if (tree.typeId() == QMetaType::QVariantMap) {
            VehicleTree parsed = _parseVehicleTreeMap(tree.toMap());
            // An empty tree is shown as received but does not replace the last good one.
            if (!parsed.isEmpty())
                writeCache(kTreeKey, tree);
            complete(std::move(parsed));
            return;
        }
        const std::optional<QVariant> cached = cachedJson(kTreeKey);
        if (cached && cached->typeId() == QMetaType::QVariantMap) {
            complete(_parseVehicleTreeMap(cached->toMap()));
            return;
        }
        complete(builtInVehicleTree());
    });
    return future;
}

QFuture<QList<CompatiblePartGroup>> AutoPartsService::searchPartsForVehicle(const VehicleInfo& vehicle)
{
    Completion<QList<CompatiblePartGroup>> complete;
    const QFuture<QList<CompatiblePartGroup>> future = complete.promise->future();
    const QString key = QStringLiteral("parts_") + vehicle.vehicleKey();
    request(vehicleQuery("search_parts", vehicle), _config.lookupTimeoutMs, [this, complete, key, vehicle](Answer answer) {
        std::optional<QList<CompatiblePartGroup>> groups;
        if (answer) {
            if (const auto list = firstFilledList(*answer, { "compatible_parts", "parts" })) {
                groups = groupsFromList(*list);
                // Only a list that gave groups replaces the last good answer.
                if (groups && !groups->isEmpty())
                    writeCache(key, *list);
            }
        }
        if (!groups || groups->isEmpty()) {
            const std::optional<QVariant> cached = cachedJson(key);
            if (cached && isList(*cached))
                if (auto fromCache = groupsFromList(*cached))
                    groups = fromCache;
        }
        QList<CompatiblePartGroup> result = _enrichWithOfflinePlatformRefs(groups ? *groups : _buildOfflinePartGroups(vehicle), vehicle);

        QList<QVariantMap> links = _learnedLinks;
        try {
            links += _database.autoParts().getVehiclePartLinks(vehicle.vehicleKey());
        } catch (const std::exception& error) {
            // The links of this run still show.
            kWarning("AutoPartsService") << "Learned links not read: " + QString::fromUtf8(error.what());
        }
        complete(links.isEmpty() ? result : _mergeLearnedLinksIntoGroups(result, links, vehicle.vehicleKey()));
    });
    return future;
}

QFuture<QList<CompatiblePartGroup>> AutoPartsService::findEquivalents(const QString& reference)
{
    const QString code = normalizeCode(reference);
    if (code.isEmpty())
        return AutoPartsFutures::ready(QList<CompatiblePartGroup>());
    Completion<QList<CompatiblePartGroup>> complete;
    const QFuture<QList<CompatiblePartGroup>> future = complete.promise->future();
    const QString key = QStringLiteral("equiv_") + code;
    const AutoPartsClient::Query query { { QStringLiteral("action"), QStringLiteral("equivalents") }, { QStringLiteral("ref"), reference.trimmed() } };
    request(query, _config.lookupTimeoutMs, [this, complete, key, code](Answer answer) {
        if (answer) {
            if (const auto list = firstFilledList(*answer, { "equivalents" })) {
                const auto groups = groupsFromList(*list);
                if (groups && !groups->isEmpty()) {
                    writeCache(key, *list);
                    complete(*groups);
                    return;
                }
            }
        }
        const std::optional<QVariant> cached = cachedJson(key);
        if (cached && isList(*cached))
            if (const auto groups = groupsFromList(*cached); groups && !groups->isEmpty()) {
                complete(*groups);
                return;
            }
        complete(_findOfflineEquivalents(code));
    });
    return future;
}

QFuture<WebPartSearchResponse> AutoPartsService::searchPartsOnInternet(const QString& query, const std::optional<VehicleInfo>& vehicle)
{
    const QString text = query.trimmed();
    if (text.isEmpty())
        return AutoPartsFutures::ready(WebPartSearchResponse());
    const QString label = vehicle ? vehicle->shortLabel() : QString();
    const QString key = QStringLiteral("websrch_") + normalizeCode(text + u'|' + label);
    AutoPartsClient::Query params { { QStringLiteral("action"), QStringLiteral("web_search") }, { QStringLiteral("q"), text } };
    if (vehicle)
        params += vehicleQuery("web_search", *vehicle).mid(1);

    Completion<WebPartSearchResponse> complete;
    const QFuture<WebPartSearchResponse> future = complete.future();
    request(params, _config.webSearchTimeoutMs, [this, complete, key, text, label, vehicle](Answer answer) {
        const auto groupsOf = [](const QVariant& object) -> std::optional<QList<CompatiblePartGroup>> {
            if (object.typeId() != QMetaType::QVariantMap)
                return std::nullopt;
            const auto list = firstFilledList(object.toMap(), { "results", "compatible_parts" });
            if (!list)
                return std::nullopt;
            auto groups = groupsFromList(*list);
            if (!groups || groups->isEmpty())
                return std::nullopt;
            return groups;
        };
        if (answer)
            if (const auto groups = groupsOf(*answer)) {
                writeCache(key, *answer);
                complete({ *groups });
                return;
            }
        if (const std::optional<QVariant> cached = cachedJson(key))
            if (const auto groups = groupsOf(*cached)) {
                complete({ *groups });
                return;
            }
        complete({ offlineWebSearch(text, vehicle) });
    });
    return future;
}

QList<CompatiblePartGroup> AutoPartsService::offlineWebSearch(const QString& query, const std::optional<VehicleInfo>& vehicle)
{
    QList<CompatiblePartGroup> groups;
    QSet<QString> ids;
    const auto add = [&](const CompatiblePartGroup& group) {
        if (ids.contains(group.id))
            return;
        ids.insert(group.id);
        groups.append(group);
    };
    if (vehicle) {
        static const QRegularExpression blanks(QStringLiteral("\\s+"));
        QStringList words;
        for (const QString& word : query.toLower().split(blanks, Qt::SkipEmptyParts))
            if (word.size() >= 3)
                words.append(word);
        for (const CompatiblePartGroup& group : _buildOfflinePartGroups(*vehicle)) {
            const QString haystack = (group.partName + u' ' + group.category + u' ' + group.specs + u' ' + group.montageSystem).toLower();
            if (std::any_of(words.cbegin(), words.cend(), [&](const QString& w) { return haystack.contains(w); }))
                add(group);
        }
    }
    const QString code = normalizeCode(query);
    if (!code.isEmpty())
        for (const CompatiblePartGroup& group : _findOfflineEquivalents(code))
            add(group);
    if (!groups.isEmpty())
        return groups;

    const QString label = vehicle ? vehicle->shortLabel() : QString();
    const QString upper = query.toUpper();
    CompatiblePartGroup search;
    search.id = QStringLiteral("web_offline_") + code;
    search.category = QStringLiteral("Recherche Catalogue & Réf.");
    search.partName = query;
    search.mountingPosition = QStringLiteral("Véhicule");
    search.montageSystem = vehicle ? label : QStringLiteral("Toutes marques");
    if (code.size() >= 4) {
        search.oemRefs = { upper };
        search.aftermarketRefs = { { QStringLiteral("Référence"), upper, QStringLiteral("Recherche") } };
    }
    search.specs = QStringLiteral("Recherche de disponibilité stock local pour \"") + query + u'"';
    if (code.size() >= 3)
        search.genericCatalogRefs = { code };
    search.compatibleVehiclesSummary = vehicle ? label : QStringLiteral("Tous véhicules compatibles");
    return { search };
}
