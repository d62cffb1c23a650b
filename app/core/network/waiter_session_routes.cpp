#include "core/network/waiter_routes.h"

#include <QHash>
#include <QSet>
#include <QUuid>

#include <algorithm>

#include <exception>

#include "core/database/catalog_store.h"
#include "core/database/hospitality_store.h"
#include "core/database/people_store.h"
#include "core/database/pos_database.h"
#include "core/database/sale_write_options.h"
#include "core/database/sales_store.h"
#include "core/network/lan_mesh_service.h"
#include "core/network/network_pin_check.h"
#include "core/network/waiter_frame.h"
#include "core/network/waiter_station.h"
#include "models/record_reading.h"
#include "utils/iso_date_time.h"
#include "utils/json_text.h"
#include "utils/log.h"
#include "utils/tab_notes.h"

using namespace WaiterFrame;

namespace {

const MeshPeerKinds kStaff {MeshPeerKind::secondaryPos, MeshPeerKind::waiter};

QStringList optionIds(const QList<ProductModifier>& modifiers)
{
    QStringList ids;
    for (const ProductModifier& modifier : modifiers)
        ids << modifier.id;
    return ids;
}

// A tablet line refused: the product is not one the master sells.
class UnknownTabletLine : public std::runtime_error {
public:
    explicit UnknownTabletLine(const QString& message)
        : std::runtime_error(message.toStdString())
    {
    }
};

// A tablet line refused: the kitchen marked the dish sold out.
class SoldOutTabletLine : public std::runtime_error {
public:
    explicit SoldOutTabletLine(const QString& message)
        : std::runtime_error(message.toStdString())
    {
    }
};

// The lines a tablet sends, priced by the master. An article of the catalogue takes the
// catalogue's price and VAT rate, its options the master's own prices; a line the tab already
// holds (same line id and product) keeps what only the master sets on it (kitchen sends, offer,
// discount), and a stored line without a catalogue article (leisure time, a share) stays as
// stored. Any other article is refused. `newIds` receives the ids given here to lines the
// tablet sent without one: they name no stored line.
QList<CartItem> tabletLines(PosDatabase& database, const WaiterStationSettings& settings, const QVariantList& items, const QList<CartItem>& stored,
    QSet<QString>& newIds)
{
    QHash<QString, CartItem> storedById;
    for (const CartItem& line : stored) {
        const QString id = line.lineId.value_or(QString()).trimmed();
        if (!id.isEmpty())
            storedById.insert(id, line);
    }
    QList<CartItem> lines;
    // A line id sent twice names its stored line once: the second is a new line.
    QSet<QString> named;
    // Units of dishes the kitchen marked sold out, by article, and their names.
    QHash<qint64, double> soldOut;
    QHash<qint64, QString> soldOutLabels;
    for (const QVariant& element : items) {
        if (element.typeId() != QMetaType::QVariantMap)
            continue;
        QVariantMap map = element.toMap();
        // The tablet speaks a stored line's own names. The line reader also takes other
        // spellings ("lineId", "variantId"…), which the checks below never look at: a line could
        // stand for a dish the kitchen made, or name stock of its own, through them.
        for (const QString& key : map.keys()) {
            if (key != key.toLower())
                map.remove(key);
        }
        const std::optional<qint64> productId = integer(map.value(QStringLiteral("product_id")));
        const QString lineId = text(map, QStringLiteral("line_id"));
        const bool repeated = !lineId.isEmpty() && named.contains(lineId);
        named.insert(lineId);
        if (repeated)
            map.remove(QStringLiteral("line_id"));
        const auto storedLine = lineId.isEmpty() || repeated ? storedById.constEnd() : storedById.constFind(lineId);
        const bool known = storedLine != storedById.constEnd() && productId && storedLine->product.id == *productId;
        // The id of a stored line sent with another article is not that line: kept, it would
        // stand for the dish the kitchen made, which then left the check with no void.
        if (storedLine != storedById.constEnd() && !known)
            map.remove(QStringLiteral("line_id"));
        const std::optional<Product> product = productId && *productId > 0 ? database.catalog().getProductById(*productId) : std::nullopt;
        if (!product) {
            if (!known)
                throw UnknownTabletLine(QStringLiteral("Article inconnu du catalogue (id %1).").arg(productId.value_or(0)));
            CartItem kept = *storedLine;
            const QVariant quantity = map.value(QStringLiteral("quantity"));
            if (quantity.typeId() == QMetaType::Double || quantity.typeId() == QMetaType::Int || quantity.typeId() == QMetaType::LongLong)
                kept.quantity = std::clamp(quantity.toDouble(), std::max(kept.sentToKitchenQty, 0.001), 100000.0);
            // As for a catalogue line below: an offer or a discount covers the units it was given
            // for, and units the tablet adds come as a line of their own at the till's price.
            const bool granted = storedLine->isComp || storedLine->discountPercent > 0 || storedLine->discountAmount > 0;
            const double extra = granted ? kept.quantity - storedLine->quantity : 0;
            if (extra > 0.0001) {
                kept.quantity = storedLine->quantity;
                CartItem more = kept;
                more.quantity = extra;
                more.sentToKitchenQty = 0;
                more.isComp = false;
                more.compReason.reset();
                more.discountPercent = 0;
                more.discountAmount = 0;
                more.discountType = DiscountType::percentage;
                more.lineId = QUuid::createUuid().toString(QUuid::WithoutBraces);
                newIds.insert(*more.lineId);
                lines << kept << more;
                continue;
            }
            lines << kept;
            continue;
        }
        // The quantity is the one figure of a catalogue line the master takes from the tablet:
        // a line of nothing or less would take money off the check.
        const QVariant quantity = map.value(QStringLiteral("quantity"));
        if (!RecordReading::isNumber(quantity) || !(quantity.toDouble() > 0))
            throw RecordFormatError(QStringLiteral("Quantité invalide pour « %1 ».").arg(product->label));
        if (product->is86) {
            soldOut[product->id] += quantity.toDouble();
            soldOutLabels.insert(product->id, product->label);
        }
        QList<ProductModifier> modifiers;
        double price = product->priceTtc;
        const QList<ModifierGroup> groups = database.hospitality().getModifierGroups(product->id, product->category);
        // An option is taken no more times than it allows (once in a group of one choice), and a
        // group gives no more choices than it allows: an option that takes off, sent again and
        // again, would bring the dish down to nothing.
        QHash<QString, qint64> perOption;
        QHash<QString, qint64> perGroup;
        std::optional<QString> overLimit;
        for (const QVariant& value : JsonText::parse(map.value(QStringLiteral("modifiers_json")).toString().toUtf8()).toList()) {
            const QString id = value.toMap().value(QStringLiteral("id")).toString();
            std::optional<ProductModifier> found;
            const ModifierGroup* of = nullptr;
            for (const ModifierGroup& group : groups) {
                for (const ProductModifier& modifier : group.modifiers) {
                    if (!found && modifier.id == id) {
                        found = modifier;
                        of = &group;
                    }
                }
            }
            if (!found)
                throw UnknownTabletLine(QStringLiteral("Option inconnue pour « %1 ».").arg(product->label));
            const qint64 optionLimit = of->max_selections == 1 ? 1 : std::clamp<qint64>(found->max_qty, 1, 99);
            if (++perOption[id] > optionLimit || (of->max_selections >= 1 && ++perGroup[of->id] > of->max_selections))
                overLimit = of->name;
            modifiers << *found;
            price += found->price_delta;
        }
        // A stored line with its options unchanged keeps the price the till gave it (a variant, a
        // happy hour, a price typed by the cashier); a new line takes the catalogue's. It keeps
        // its options too, even where a group now allows fewer.
        const bool sameOptions = known && optionIds(storedLine->selectedModifiers) == optionIds(modifiers);
        if (overLimit && !sameOptions)
            throw UnknownTabletLine(QStringLiteral("Trop d'options « %1 » pour « %2 ».").arg(*overLimit, product->label));
        map.insert(QStringLiteral("unit_price_ttc"), sameOptions ? storedLine->unitPriceTtc : std::max(0.0, price)); // options that take off never make it negative
        map.remove(QStringLiteral("vat_rate"));
        map.remove(QStringLiteral("vat_rate_override"));
        // The rate is never the tablet's: a stored line keeps the one the till gave it (the
        // dine-in channel's), and a new line at a table takes that channel's as the till's would.
        std::optional<double> channelRate;
        if (known)
            channelRate = storedLine->vatRateOverride;
        else if (settings.hospitalityMode && settings.useServiceChannelVat)
            channelRate = settings.dineInRate(product->vatRate);
        if (channelRate)
            map.insert(QStringLiteral("vat_rate_override"), *channelRate);
        map.insert(QStringLiteral("sent_to_kitchen_qty"), known ? storedLine->sentToKitchenQty : 0.0);
        map.insert(QStringLiteral("is_comp"), known && storedLine->isComp ? 1 : 0);
        map.insert(QStringLiteral("comp_reason"), known && storedLine->compReason ? QVariant(*storedLine->compReason) : QVariant());
        map.insert(QStringLiteral("discount_percent"), known ? storedLine->discountPercent : 0.0);
        map.insert(QStringLiteral("discount_amount"), known ? storedLine->discountAmount : 0.0);
        map.insert(QStringLiteral("discount_type"), known ? enumName(storedLine->discountType) : QStringLiteral("percentage"));
        map.remove(QStringLiteral("modifiers_json"));
        // What names stock of its own (a variant, a lot, serial numbers, a menu's components) is
        // the till's: a stored line keeps its own, a tablet's line names none, as the sale takes
        // that stock whatever article it belongs to.
        static const char* const stockKeys[] = { "variant_id", "variant_label", "lot_id", "lot_number", "serial_number", "serial_numbers" };
        const QVariantMap storedForm = known ? storedLine->toMap() : QVariantMap();
        for (const char* key : stockKeys) {
            map.remove(QLatin1String(key));
            if (storedForm.contains(QLatin1String(key)))
                map.insert(QLatin1String(key), storedForm.value(QLatin1String(key)));
        }
        if (map.value(QStringLiteral("note")).typeId() == QMetaType::QString)
            map.insert(QStringLiteral("note"), SalesStore::withoutComboComponentMarker(map.value(QStringLiteral("note")).toString()));
        // An offer or a discount a supervisor gave covers the units it was given for: units the
        // tablet adds to such a line are a new line at the full price.
        const double given = quantity.toDouble();
        const bool granted = known && (storedLine->isComp || storedLine->discountPercent > 0 || storedLine->discountAmount > 0);
        const double extra = granted ? given - storedLine->quantity : 0;
        if (extra > 0.0001) {
            map.insert(QStringLiteral("quantity"), storedLine->quantity);
            QVariantMap added = map;
            added.remove(QStringLiteral("line_id"));
            added.insert(QStringLiteral("quantity"), extra);
            added.insert(QStringLiteral("unit_price_ttc"), std::max(0.0, price));
            added.insert(QStringLiteral("sent_to_kitchen_qty"), 0.0);
            added.insert(QStringLiteral("is_comp"), 0);
            added.insert(QStringLiteral("comp_reason"), QVariant());
            added.insert(QStringLiteral("discount_percent"), 0.0);
            added.insert(QStringLiteral("discount_amount"), 0.0);
            added.insert(QStringLiteral("discount_type"), QStringLiteral("percentage"));
            CartItem line = CartItem::fromMap(map, *product);
            line.selectedModifiers = modifiers;
            lines << line;
            CartItem more = CartItem::fromMap(added, *product);
            more.selectedModifiers = modifiers;
            more.lineId = QUuid::createUuid().toString(QUuid::WithoutBraces);
            newIds.insert(*more.lineId);
            lines << more;
            continue;
        }
        CartItem line = CartItem::fromMap(map, *product);
        line.selectedModifiers = modifiers;
        if (!line.lineId || line.lineId->trimmed().isEmpty()) {
            line.lineId = QUuid::createUuid().toString(QUuid::WithoutBraces);
            newIds.insert(*line.lineId);
        }
        lines << line;
    }
    // A dish the kitchen marked sold out is not ordered again, as at the till: a tablet that
    // missed the mark would send the kitchen an order it cannot cook. What the table had of it
    // before the mark stays, however the tablet sends it back (with or without line ids), or less.
    for (auto it = soldOut.cbegin(); it != soldOut.cend(); ++it) {
        double had = 0;
        for (const CartItem& line : stored)
            had += line.product.id == it.key() ? line.quantity : 0.0;
        if (it.value() > had + 0.0001)
            throw SoldOutTabletLine(QStringLiteral("Article épuisé (86 Cuisine) : « %1 ».").arg(soldOutLabels.value(it.key())));
    }
    return lines;
}

// Whether the tablet's lines, written over a check it has seen whole, take off something the
// kitchen already received: a sent line left out or brought under its sent quantity. Such a
// void goes through the void route, under a supervisor's PIN.
bool takesOffSentWork(const QList<CartItem>& lines, const QList<CartItem>& stored)
{
    QHash<QString, double> quantities;
    for (const CartItem& line : lines)
        quantities[line.lineId.value_or(QString()).trimmed()] += line.quantity;
    for (const CartItem& line : stored) {
        const QString id = line.lineId.value_or(QString()).trimmed();
        if (line.sentToKitchenQty > 0.0001 && !id.isEmpty() && quantities.value(id, 0) < line.sentToKitchenQty - 0.0001)
            return true;
    }
    return false;
}

// A tablet's save refused with the check as stored (its version and lines), for the tablet to
// start again from.
MeshHttpResponse refusedSave(const QString& code, const std::optional<QVariantMap>& stored, const QList<CartItem>& storedLines, const QString& message)
{
    return MeshHttpResponse::json(409, QVariant::fromValue(JsonText::OrderedObject {
        {QStringLiteral("success"), false},
        {QStringLiteral("error_code"), code},
        {QStringLiteral("tab_version"), stored ? tabVersion(stored) : 0},
        {QStringLiteral("items"), linesAsMaps(storedLines)},
        {QStringLiteral("message"), message},
    }));
}

class Handlers {
public:
    explicit Handlers(LanMeshService& mesh)
        : _mesh(mesh)
    {
    }

    MeshHttpResponse auth(const MeshHttpRequest& request, const Lease& lease)
    {
        WaiterStation& station = WaiterStation::of(_mesh);
        try {
            if (std::optional<MeshHttpResponse> locked = lockedScope(station, request))
                return *locked;
            const QVariantMap body = bodyOf(request);
            const QString pin = text(body, QStringLiteral("pin"));
            if (pin.isEmpty())
                return failure(400, QStringLiteral("Code PIN requis."));
            PeopleStore& people = station.database().people();
            const QString scope = LanMeshService::_pinLockoutScopeForRequest(request);
            for (const PosUser& user : people.getUsers()) {
                if (!user.isActive || user.isCurrentlyLocked() || !user.verifyPin(pin))
                    continue;
                people.clearPinFailures(scope);
                const QString session = station.issueSession(user.id, lease ? lease->deviceId : QString());
                return MeshHttpResponse::json(200, QVariant::fromValue(JsonText::OrderedObject {
                    {QStringLiteral("success"), true},
                    {QStringLiteral("user_id"), user.id},
                    {QStringLiteral("name"), user.name},
                    {QStringLiteral("role"), user.role},
                    {QStringLiteral("permissions"), user.permissions.toMap()},
                    {QStringLiteral("waiter_session"), session},
                    {QStringLiteral("session_expires_in"), station.services().sessionSeconds},
                }));
            }
            const PinLockoutStatus status = PinLockoutStatus::laterOf(people.recordPinFailure(scope),
                people.recordPinFailure(NetworkPinCheck::loginScopeFor(request), NetworkPinCheck::kLoginGuessesForgottenAfterSeconds));
            if (status.isLocked)
                return LanMeshService::_sendPinLockedResponse(status);
            return MeshHttpResponse::json(401, QVariant::fromValue(JsonText::OrderedObject {
                {QStringLiteral("success"), false},
                {QStringLiteral("error_code"), QStringLiteral("INVALID_PIN")},
                {QStringLiteral("remaining_attempts"), std::clamp(5 - status.failedAttempts, 0, 5)},
                {QStringLiteral("message"), QStringLiteral("Code PIN serveur incorrect ou compte désactivé.")},
            }));
        } catch (const std::exception& error) {
            kWarning("LanMeshServer") << "Waiter login failed:" << error.what();
            return failure(500, QStringLiteral("Erreur authentification serveur : réessayez dans un instant."));
        }
    }

    MeshHttpResponse open(const MeshHttpRequest& request, const Lease& lease)
    {
        WaiterStation& station = WaiterStation::of(_mesh);
        const QVariantMap body = bodyOf(request);
        TableRequest context = openTableRequest(station, request, lease, body);
        if (context.refusal)
            return *context.refusal;
        const QString& tableId = context.tableId;
        const Caller& waiter = *context.who;
        std::optional<RestaurantTable>& table = context.table;
        PosDatabase& database = station.database();
        const auto busy = station.tryLockTables({tableId});
        if (!busy)
            return WaiterStation::tableBusyResponse();

        if (table->status == TableStatus::free || table->status == TableStatus::paidCleaning)
            table->status = TableStatus::occupied;
        table->guestCount = std::max<qint64>(1, integer(body.value(QStringLiteral("guest_count"))).value_or(1));
        table->waiterName = waiter.user.name;
        table->activeWaiterId = waiter.user.id;
        if (!table->seatedAt.isValid())
            table->seatedAt = QDateTime::currentDateTime();
        database.hospitality().saveTable(*table);
        if (!database.hospitality().getOpenOrderTabForTable(tableId)) {
            // Only where no check stands yet: one a till opened meanwhile is kept as it is.
            try {
                database.hospitality().saveOpenOrderTabIfUnchanged(QVariantMap {
                    {QStringLiteral("id"), database.hospitality().idForNewTableCheck(tableId)},
                    {QStringLiteral("title"), QStringLiteral("Table ") + table->name},
                    {QStringLiteral("service_type"), QStringLiteral("dineIn")},
                    {QStringLiteral("table_id"), tableId},
                    {QStringLiteral("table_name"), table->name},
                    {QStringLiteral("guest_count"), table->guestCount},
                    {QStringLiteral("waiter_name"), waiter.user.name},
                    {QStringLiteral("items_json"), QStringLiteral("[]")},
                    {QStringLiteral("updated_at"), IsoDateTime::nowText()},
                }, 0);
            } catch (const OpenTabChangedError&) {
                // A check stands on the table now: there is nothing left to open.
            }
        }
        return MeshHttpResponse::json(200, QVariantMap {{QStringLiteral("success"), true}, {QStringLiteral("table"), table->toMap()}});
    }

    MeshHttpResponse items(const MeshHttpRequest& request, const Lease& lease)
    {
        WaiterStation& station = WaiterStation::of(_mesh);
        const QVariantMap body = bodyOf(request);
        const QString tableId = text(body, QStringLiteral("table_id"));
        if (tableId.isEmpty() || body.value(QStringLiteral("items")).typeId() != QMetaType::QVariantList)
            return failure(400, QStringLiteral("table_id et items requis."));
        TableRequest context = openTableRequest(station, request, lease, body);
        if (context.refusal)
            return *context.refusal;
        const Caller& waiter = *context.who;
        std::optional<RestaurantTable>& table = context.table;
        PosDatabase& database = station.database();
        const auto busy = station.tryLockTables({tableId});
        if (!busy)
            return WaiterStation::tableBusyResponse();

        const std::optional<QVariantMap> stored = database.hospitality().getOpenOrderTabForTable(tableId);
        const QList<CartItem> storedLines = tabLines(database, stored);
        QList<CartItem> lines;
        QSet<QString> newLineIds;
        try {
            lines = tabletLines(database, station.settings(), body.value(QStringLiteral("items")).toList(), storedLines, newLineIds);
        } catch (const UnknownTabletLine& error) {
            return MeshHttpResponse::refusal(400, QStringLiteral("UNKNOWN_PRODUCT"), QString::fromStdString(error.what()));
        } catch (const SoldOutTabletLine& error) {
            return MeshHttpResponse::refusal(409, QStringLiteral("PRODUCT_86"), QString::fromStdString(error.what()));
        } catch (const RecordFormatError& error) {
            kWarning("LanMeshServer") << "Unreadable tablet line:" << error.what();
            return MeshHttpResponse::refusal(400, QStringLiteral("INVALID_ITEMS"), QStringLiteral("Ligne illisible : vérifiez la quantité de chaque article."));
        }

        std::optional<qint64> baseVersion = integer(body.value(QStringLiteral("base_version")));
        if (!baseVersion)
            baseVersion = integer(body.value(QStringLiteral("tab_version")));
        // The check the tablet saw is gone (paid, moved or cleared on another station): its lines
        // would open the table again with everything on it, to be cooked and paid a second time.
        // A check's version only grows: one below what the tablet saw is the next party's check.
        if (baseVersion && *baseVersion > 0 && (!stored || *baseVersion > tabVersion(stored)))
            return refusedSave(QStringLiteral("TABLE_MODIFIED"), stored, storedLines,
                QStringLiteral("Cette note a été encaissée ou déplacée sur un autre poste : la table a été actualisée."));
        if (baseVersion && stored && *baseVersion == tabVersion(stored) && takesOffSentWork(lines, storedLines))
            return refusedSave(QStringLiteral("SENT_ITEMS_LOCKED"), stored, storedLines,
                QStringLiteral("Un article déjà envoyé en cuisine ne se retire que par une annulation avec le code d'un responsable."));
        if (!baseVersion && stored) {
            // A tablet that does not say which version it saw must not write over what the
            // kitchen already received: it is sent the stored tab to start again from.
            bool sent = false;
            for (const CartItem& line : storedLines)
                sent = sent || line.sentToKitchenQty > 0.0001;
            if (sent)
                return refusedSave(QStringLiteral("TABLE_MODIFIED"), stored, storedLines,
                    QStringLiteral("Des articles de cette table sont déjà en cuisine : la note a été actualisée, refaites la modification."));
            // Written against the version just read, so a write slipping in between is merged.
            baseVersion = tabVersion(stored);
        }

        const std::optional<qint64> guests = integer(body.value(QStringLiteral("guest_count")));
        OpenTabCasRequest cas;
        cas.expectedVersion = baseVersion;
        cas.guestCount = guests.value_or(std::max<qint64>(1, table->guestCount));
        cas.items = lines;
        cas.newLineIds = newLineIds;
        cas.notes = stored ? stored->value(QStringLiteral("notes")).toString() : QString();
        if (body.contains(QStringLiteral("notes"))) {
            // The tablet changes the words only: what the till keeps behind them (a waived
            // service charge, a linked order, a delivery's details) stays, and a block the
            // tablet sends, echoed or made up, is not taken.
            DecodedTabNotes parts = TabNotes::decode(cas.notes);
            parts.notes = TabNotes::decode(text(body, QStringLiteral("notes"))).notes;
            cas.notes = TabNotes::encode(parts).value_or(QString());
        }
        cas.tabId = stored ? stored->value(QStringLiteral("id")).toString() : QStringLiteral("tab_table_") + tableId;
        cas.tableId = tableId;
        cas.tableName = table->name;
        cas.title = QStringLiteral("Table ") + table->name;
        cas.waiterName = waiter.user.name;
        const OpenTabCasResult result = database.hospitality().saveOpenOrderTabWithCas(cas);

        const double total = totalTtc(result.mergedItems);
        if (table->status == TableStatus::free || table->status == TableStatus::paidCleaning)
            table->status = TableStatus::occupied;
        table->totalAmount = total;
        table->guestCount = guests.value_or(std::max<qint64>(1, table->guestCount));
        table->waiterName = waiter.user.name;
        if (!table->seatedAt.isValid())
            table->seatedAt = QDateTime::currentDateTime();
        database.hospitality().saveTable(*table);
        return MeshHttpResponse::json(200, QVariant::fromValue(JsonText::OrderedObject {
            {QStringLiteral("success"), true},
            {QStringLiteral("table_id"), tableId},
            {QStringLiteral("tab_version"), result.newVersion},
            {QStringLiteral("merged"), result.conflict},
            {QStringLiteral("total_ttc"), total},
            {QStringLiteral("item_count"), result.mergedItems.size()},
            {QStringLiteral("items"), linesAsMaps(result.mergedItems)},
        }));
    }

private:
    LanMeshService& _mesh;
};

} // namespace

namespace WaiterSessionRoutes {

void registerOn(LanMeshService& mesh)
{
    auto handlers = std::make_shared<Handlers>(mesh);
    mesh.registerRoute({QStringLiteral("waiter_auth"), {"POST"}, MeshRoute::exact({QStringLiteral("/api/waiter/auth")}), MeshRoute::Access::lease, kStaff,
        [handlers](const MeshHttpRequest& request, const Lease& lease) { return handlers->auth(request, lease); }});
    const auto openPath = MeshRoute::between(QStringLiteral("/api/waiter/tables/"), QStringLiteral("/open"));
    mesh.registerRoute({QStringLiteral("waiter_table_open"), {"POST"},
        [openPath](const QString& path) { return path == QLatin1String("/api/waiter/table/open") || openPath(path); }, MeshRoute::Access::lease, kStaff,
        [handlers](const MeshHttpRequest& request, const Lease& lease) { return handlers->open(request, lease); }});
    const auto itemsPath = MeshRoute::between(QStringLiteral("/api/waiter/tables/"), QStringLiteral("/items"));
    const auto mergePath = MeshRoute::between(QStringLiteral("/api/waiter/tables/"), QStringLiteral("/items/merge"));
    mesh.registerRoute({QStringLiteral("waiter_table_items"), {"PUT", "POST"},
        [itemsPath, mergePath](const QString& path) {
            return path == QLatin1String("/api/waiter/table/items") || path == QLatin1String("/api/waiter/table/items/merge") || itemsPath(path) || mergePath(path);
        },
        MeshRoute::Access::lease, kStaff, [handlers](const MeshHttpRequest& request, const Lease& lease) { return handlers->items(request, lease); }});
}

} // namespace WaiterSessionRoutes
