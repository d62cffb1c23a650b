#include "core/database/hospitality_store.h"

#include "core/database/pos_database.h"

#include <QSet>
#include <QUuid>

#include <algorithm>

#include "core/database/row_sql.h"
#include "core/database/sale_write_options.h"
#include "models/line_placeholder.h"
#include "models/record_reading.h"
#include "utils/checked_number.h"
#include "utils/iso_date_time.h"
#include "utils/log.h"
#include "utils/map_values.h"

// Open tabs: the stored form of every ticket still open, one row per restaurant table at most,
// with a version counter that lets two writers of one table's check find out about each other.

namespace {

const QString kTable = QStringLiteral("open_order_tabs");
constexpr double kSentEpsilon = 0.000001;

QVariant textOrNull(const QVariantMap& row, const QString& key)
{
    const QVariant value = row.value(key);
    if (MapValues::isNull(value))
        return QVariant();
    return RecordReading::textForm(value);
}

QString textOr(const QVariantMap& row, const QString& key, const QString& fallback)
{
    const QVariant value = row.value(key);
    return MapValues::isNull(value) ? fallback : RecordReading::textForm(value);
}

QString newTabId()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

QString normalisedCallKey(const QString& text)
{
    return text.trimmed().toUpper().remove(QLatin1Char('#'));
}

void replaceRowOfTable(SqliteConnection& handle, const QVariantMap& row)
{
    const QString tableId = row.value(QStringLiteral("table_id")).toString();
    if (!tableId.isEmpty())
        handle.execute(QStringLiteral("DELETE FROM open_order_tabs WHERE table_id = ? AND id != ?"), { tableId, row.value(QStringLiteral("id")) });
    insertRowMap(handle, kTable, row, QStringLiteral("INSERT OR REPLACE"));
}

QString trimmedLineId(const CartItem& line)
{
    return line.lineId.value_or(QString()).trimmed();
}

StoredLineList storedLinesOf(const QString& itemsJson)
{
    return StoredLineList(itemsJson.toUtf8(), StoredLineList::mapsReadByJsonText);
}

// The products the stored lines name, read in one query (never the whole catalogue).
QHash<qint64, Product> productsOfLines(SqliteConnection& handle, const StoredLineList& lines)
{
    QHash<qint64, Product> products;
    QVariantList ids;
    QStringList marks;
    QSet<qint64> seen;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QVariant value = lines.isDirect(i) ? lines.value(i, StoredLineList::ProductId)
                                                 : lines.map(i).value(QStringLiteral("product_id"));
        const auto id = MapValues::integerOrText(value);
        if (id && !seen.contains(*id)) {
            seen.insert(*id);
            ids << *id;
            marks << QStringLiteral("?");
        }
    }
    if (ids.isEmpty())
        return products;
    for (const QVariantMap& row : handle.query(QStringLiteral("SELECT * FROM products WHERE id IN (%1)").arg(marks.join(QLatin1Char(','))), ids)) {
        const Product product = Product::fromMap(row);
        products.insert(product.id, product);
    }
    return products;
}

QList<CartItem> cartLinesOf(const StoredLineList& stored, const QHash<qint64, Product>& products)
{
    QList<CartItem> lines;
    lines.reserve(stored.size());
    for (qsizetype i = 0; i < stored.size(); ++i) {
        // The usual line of a known article, read without its map; any other line is read from
        // its map below.
        if (stored.isDirect(i)) {
            const auto id = CheckedNumber::truncatedInteger(stored.value(i, StoredLineList::ProductId)).value_or(0);
            const auto it = products.constFind(id);
            if (it != products.constEnd()) {
                try {
                    lines.append(CartItem::fromStoredLine(stored, i, *it));
                } catch (const std::exception& error) {
                    kWarning("PosDatabase") << "open tab line unreadable:" << error.what();
                    Product product = *it;
                    if (product.label.isEmpty())
                        product.label = QStringLiteral("Article");
                    lines.append(CartItem::unreadable(stored.map(i), product));
                }
                continue;
            }
        }
        const QVariantMap map = stored.map(i);
        Product product;
        try {
            const qint64 productId = RecordReading::strictTruncated(map, QStringLiteral("product_id")).value_or(0);
            // A price or rate stored as text is a malformed line (the reads throw).
            RecordReading::strictReal(map, QStringLiteral("unit_price_ttc"));
            RecordReading::strictReal(map, QStringLiteral("vat_rate"));
            const auto it = products.constFind(productId);
            product = it != products.constEnd() ? *it : placeholderProductForLine(map);
            lines.append(CartItem::fromMap(map, product));
        } catch (const std::exception& error) {
            // The bad line is kept, flagged, and so are the lines after it.
            kWarning("PosDatabase") << "open tab line unreadable:" << error.what();
            if (product.label.isEmpty())
                product.label = QStringLiteral("Article");
            lines.append(CartItem::unreadable(map, product));
        }
    }
    return lines;
}

// The lines of a stored check, with the products they name read by id.
QList<CartItem> storedCartLines(SqliteConnection& handle, const QString& itemsJson)
{
    const StoredLineList stored = storedLinesOf(itemsJson);
    return cartLinesOf(stored, productsOfLines(handle, stored));
}

// The lines of a conflicting save: the request's lines, with the stored check's kitchen work
// carried in. A stored line stands for a request line of the same line id; by its signature
// only when one of the two has no id (two lines with ids of their own are two orders, even of
// the same dish). A stored line that stands for no request line is kept, sent or not: another
// writer added it and a stale request must not drop it. `base` is, when the writer knows it,
// what the version it saves against held: a stored line that nobody enlarged or sent more of
// since is the writer's to say, so a line missing from the request was taken off by the writer
// (a void) and a lowered one keeps the writer's quantity, rather than coming back.
QList<CartItem> mergeStoredLines(const QList<CartItem>& given, const QList<CartItem>& stored, const QSet<QString>& newIds = {},
    const OpenTabBase& base = {})
{
    QList<CartItem> result = given;
    // A line whose id the writer has just made up is matched as a line without one.
    const auto idOf = [&newIds](const CartItem& line) {
        const QString id = trimmedLineId(line);
        return newIds.contains(id) ? QString() : id;
    };
    QHash<QString, qsizetype> byId;
    // Request lines by signature, in line order. A stored line never sent to the kitchen stands,
    // by its signature, for a request line no other stored line stands for, so that two unsent
    // stored lines of one dish never fold into one request line; kitchen work folds into the
    // first request line of its signature.
    QHash<QString, QList<qsizetype>> bySignature;
    QHash<QString, QList<qsizetype>> bySignatureWithoutId;
    for (qsizetype i = 0; i < result.size(); ++i) {
        const QString id = idOf(result.at(i));
        const QString signature = result.at(i).hospitalitySignature();
        if (!id.isEmpty())
            byId.insert(id, i);
        bySignature[signature].append(i);
        if (id.isEmpty())
            bySignatureWithoutId[signature].append(i);
    }
    // Request lines that a stored line names by its id are spoken for before any signature match.
    QSet<qsizetype> taken;
    const auto first = [&taken](const QList<qsizetype>& candidates) -> std::optional<qsizetype> {
        if (candidates.isEmpty())
            return std::nullopt;
        taken.insert(candidates.first());
        return candidates.first();
    };
    for (const CartItem& line : stored) {
        const QString id = trimmedLineId(line);
        if (!id.isEmpty() && byId.contains(id))
            taken.insert(byId.value(id));
    }
    const auto firstFree = [&taken](const QList<qsizetype>& candidates) -> std::optional<qsizetype> {
        for (const qsizetype next : candidates) {
            if (!taken.contains(next)) {
                taken.insert(next);
                return next;
            }
        }
        return std::nullopt;
    };
    for (const CartItem& line : stored) {
        const QString id = trimmedLineId(line);
        if (const auto known = id.isEmpty() ? base.constEnd() : base.constFind(id); known != base.constEnd()
            && line.sentToKitchenQty <= known->sent + kSentEpsilon && line.quantity <= known->quantity + kSentEpsilon)
            continue; // no more of it than the writer's version held: the writer's say stands
        const QString signature = line.hospitalitySignature();
        const bool sent = line.sentToKitchenQty > kSentEpsilon;
        const QList<qsizetype> candidates = id.isEmpty() ? bySignature.value(signature) : bySignatureWithoutId.value(signature);
        std::optional<qsizetype> match;
        if (!id.isEmpty() && byId.contains(id))
            match = byId.value(id);
        else
            match = sent ? first(candidates) : firstFree(candidates);
        if (!match) {
            result.append(line);
            continue;
        }
        if (!sent)
            continue; // the request holds this line: its own quantity stands
        CartItem& target = result[*match];
        const double sentQty = std::max(target.sentToKitchenQty, line.sentToKitchenQty);
        target.sentToKitchenQty = sentQty;
        target.quantity = std::max(target.quantity, sentQty);
        if (idOf(target).isEmpty() && !trimmedLineId(line).isEmpty())
            target.lineId = line.lineId;
    }
    return result;
}

// A row as the store keeps it, read from any subset of the columns: every numeric key is read
// strictly on construction (a bad one throws before anything is written), missing values take
// their defaults when the row is produced.
struct StoredOpenTabRow {
    explicit StoredOpenTabRow(const QVariantMap& given)
        : given(given)
        , version(RecordReading::strictTruncated(given, QStringLiteral("tab_version")))
        , guestCount(RecordReading::strictTruncated(given, QStringLiteral("guest_count")))
        , customerId(RecordReading::strictTruncated(given, QStringLiteral("customer_id")))
        , discountPercent(RecordReading::strictReal(given, QStringLiteral("global_discount_percent")))
        , discountAmount(RecordReading::strictReal(given, QStringLiteral("global_discount_amount")))
        , paidPartial(RecordReading::strictReal(given, QStringLiteral("paid_partial_amount")))
        , tableId(textOrNull(given, QStringLiteral("table_id")))
        , id(textOr(given, QStringLiteral("id"), QString()))
        , itemsJson(textOr(given, QStringLiteral("items_json"), QStringLiteral("[]")))
    {
        if (id.isEmpty())
            id = newTabId();
    }

    QVariantMap row(qint64 tabVersion, const QDateTime& now) const
    {
        return {
            { QStringLiteral("id"), id },
            { QStringLiteral("table_id"), tableId },
            { QStringLiteral("table_name"), textOrNull(given, QStringLiteral("table_name")) },
            { QStringLiteral("floor_name"), textOrNull(given, QStringLiteral("floor_name")) },
            { QStringLiteral("title"), textOr(given, QStringLiteral("title"), QStringLiteral("Commande")) },
            { QStringLiteral("service_type"), textOr(given, QStringLiteral("service_type"), QStringLiteral("dineIn")) },
            { QStringLiteral("call_number"), textOrNull(given, QStringLiteral("call_number")) },
            { QStringLiteral("guest_count"), guestCount.value_or(0) },
            { QStringLiteral("waiter_name"), textOrNull(given, QStringLiteral("waiter_name")) },
            { QStringLiteral("customer_id"), customerId ? QVariant(*customerId) : QVariant() },
            { QStringLiteral("customer_name"), textOrNull(given, QStringLiteral("customer_name")) },
            { QStringLiteral("global_discount_percent"), discountPercent.value_or(0.0) },
            { QStringLiteral("global_discount_amount"), discountAmount.value_or(0.0) },
            { QStringLiteral("global_discount_type"), textOr(given, QStringLiteral("global_discount_type"), QStringLiteral("percentage")) },
            { QStringLiteral("paid_partial_amount"), paidPartial.value_or(0.0) },
            { QStringLiteral("active_course_override"), textOrNull(given, QStringLiteral("active_course_override")) },
            { QStringLiteral("notes"), textOrNull(given, QStringLiteral("notes")) },
            { QStringLiteral("items_json"), itemsJson },
            { QStringLiteral("tab_version"), tabVersion },
            { QStringLiteral("updated_at"), textOr(given, QStringLiteral("updated_at"), IsoDateTime::toText(now)) },
        };
    }

    QVariantMap given;
    std::optional<qint64> version;
    std::optional<qint64> guestCount;
    std::optional<qint64> customerId;
    std::optional<double> discountPercent;
    std::optional<double> discountAmount;
    std::optional<double> paidPartial;
    QVariant tableId;
    QString id;
    QString itemsJson;
};

} // namespace

QList<CartItem> HospitalityStore::parseCartItemsJsonWithFallback(const QString& itemsJson, const QHash<qint64, Product>& products)
{
    return cartLinesOf(storedLinesOf(itemsJson), products);
}

namespace {

// A check written whole in one transaction, which also holds the reading of the version it takes
// (`versionOf`, which may refuse by throwing: nothing is written then), so that a table keeps one
// row and one version sequence even against another station's writer. Every numeric key is read
// before anything is written, so a bad one fails the save whole.
template <typename VersionOf>
QVariantMap writeWholeCheck(PosDatabase& db, const QVariantMap& given, const QDateTime& now, const VersionOf& versionOf)
{
    const StoredOpenTabRow prepared(given);
    const ConnectionLease lease = db.writer();
    SqliteConnection& handle = *lease;
    Transaction txn(handle, Transaction::Mode::Immediate);
    const QVariantMap row = prepared.row(versionOf(handle, prepared), now);
    replaceRowOfTable(handle, row);
    txn.commit();
    return row;
}

} // namespace

void HospitalityStore::saveOpenOrderTab(const QVariantMap& given, bool fromMesh)
{
    const QVariantMap row = writeWholeCheck(_db, given, hospitalityNow(), [](SqliteConnection& handle, const StoredOpenTabRow& prepared) {
        if (prepared.version && *prepared.version >= 1)
            return *prepared.version;
        const QString tableText = prepared.tableId.toString();
        if (!tableText.isEmpty()) {
            const auto rows = handle.query(QStringLiteral("SELECT tab_version FROM open_order_tabs WHERE table_id = ? LIMIT 1"), { tableText });
            if (!rows.isEmpty())
                return rows.first().value(QStringLiteral("tab_version")).toLongLong() + 1;
        }
        return qint64(1);
    });
    _db.notifyOpenTabsUpdated();
    if (!fromMesh)
        _db.broadcastMeshEvent(QStringLiteral("OPEN_TAB_UPDATED"), row);
}

qint64 HospitalityStore::saveOpenOrderTabIfUnchanged(const QVariantMap& given, qint64 readVersion)
{
    const QVariantMap row = writeWholeCheck(_db, given, hospitalityNow(), [readVersion](SqliteConnection& handle, const StoredOpenTabRow& prepared) {
        const QList<QVariantMap> stored
            = handle.query(QStringLiteral("SELECT tab_version FROM open_order_tabs WHERE id = ? LIMIT 1"), { prepared.id });
        const QString tableText = prepared.tableId.toString();
        if (readVersion > 0) {
            if (stored.isEmpty() || stored.first().value(QStringLiteral("tab_version")).toLongLong() != readVersion)
                throw OpenTabChangedError();
        } else if (!stored.isEmpty()
            || (!tableText.isEmpty()
                && !handle.query(QStringLiteral("SELECT 1 FROM open_order_tabs WHERE table_id = ? LIMIT 1"), { tableText }).isEmpty())) {
            throw OpenTabChangedError();
        }
        return std::max<qint64>(readVersion, 0) + 1;
    });
    _db.notifyOpenTabsUpdated();
    _db.broadcastMeshEvent(QStringLiteral("OPEN_TAB_UPDATED"), row);
    return row.value(QStringLiteral("tab_version")).toLongLong();
}

void HospitalityStore::saveOpenOrderTabGuestCount(const QString& tabId, qint64 guestCount)
{
    QVariantMap row;
    {
        const ConnectionLease lease = _db.writer();
        SqliteConnection& handle = *lease;
        Transaction txn(handle, Transaction::Mode::Immediate);
        handle.execute(QStringLiteral("UPDATE open_order_tabs SET guest_count = ?, updated_at = ? WHERE id = ?"),
            { guestCount, IsoDateTime::toText(hospitalityNow()), tabId });
        const QList<QVariantMap> rows = handle.query(QStringLiteral("SELECT * FROM open_order_tabs WHERE id = ? LIMIT 1"), { tabId });
        txn.commit();
        if (rows.isEmpty())
            return;
        row = rows.first();
    }
    _db.notifyOpenTabsUpdated();
    _db.broadcastMeshEvent(QStringLiteral("OPEN_TAB_UPDATED"), row);
}

OpenTabCasResult HospitalityStore::saveOpenOrderTabRowWithCas(const QVariantMap& given, const QList<CartItem>& lines,
                                                          std::optional<qint64> expectedVersion, bool fromMesh,
                                                          const OpenTabBase& base)
{
    StoredOpenTabRow prepared(given);
    const ConnectionLease lease = _db.writer();
    SqliteConnection& handle = *lease;
    const QString tableText = prepared.tableId.toString();
    OpenTabCasResult result;
    QVariantMap row;
    {
        // Check, merge and write under one lock of the file: no other writer can slip a version
        // in between, and no reader ever sees the lines of one writer with the columns of another.
        Transaction txn(handle, Transaction::Mode::Immediate);
        // The version check reads the id and the version only: the lines are read on a conflict,
        // so a save costs the same whatever the length of the stored check.
        auto storedRows = tableText.isEmpty()
            ? handle.query(QStringLiteral("SELECT rowid, id, tab_version FROM open_order_tabs WHERE id = ? LIMIT 1"), { prepared.id })
            : handle.query(QStringLiteral("SELECT rowid, id, tab_version FROM open_order_tabs WHERE table_id = ? LIMIT 1"), { tableText });
        if (!tableText.isEmpty() && storedRows.isEmpty()) {
            // The check was moved to another table since this station read it (a tablet's
            // transfer): the save follows it there instead of writing it back under the old one.
            const QList<QVariantMap> moved = handle.query(
                QStringLiteral("SELECT rowid, id, tab_version, table_id, table_name, floor_name, title FROM open_order_tabs WHERE id = ? AND table_id IS NOT NULL LIMIT 1"),
                { prepared.id });
            if (!moved.isEmpty()) {
                storedRows = moved;
                prepared.tableId = moved.first().value(QStringLiteral("table_id"));
                for (const char* column : { "table_name", "floor_name", "title" })
                    prepared.given.insert(QLatin1String(column), moved.first().value(QLatin1String(column)));
            }
        }
        qint64 storedVersion = 0;
        if (!storedRows.isEmpty()) {
            const QVariant value = storedRows.first().value(QStringLiteral("tab_version"));
            storedVersion = MapValues::isNull(value) ? 1 : value.toLongLong();
        }
        // The table's row under another id is another check (the table was cleared and opened
        // again elsewhere): its version says nothing about ours, even when the numbers agree.
        const bool anotherCheck = !storedRows.isEmpty() && storedRows.first().value(QStringLiteral("id")).toString() != prepared.id;
        result.conflict = !storedRows.isEmpty() && expectedVersion && (storedVersion != *expectedVersion || anotherCheck);
        if (result.conflict) {
            const QVariantMap stored = handle
                                           .query(QStringLiteral("SELECT items_json, paid_partial_amount FROM open_order_tabs WHERE rowid = ?"),
                                               { storedRows.first().value(QStringLiteral("rowid")) })
                                           .value(0);
            const QString storedJson = stored.value(QStringLiteral("items_json")).toString();
            const QList<CartItem> storedLines = storedCartLines(handle, storedJson);
            result.mergedItems = mergeStoredLines(lines, storedLines, {}, base);
            prepared.itemsJson = CartItem::encodeLineList(result.mergedItems);
            // A partial payment taken by the other writer stays recorded: the stale request would
            // otherwise ask for that money again.
            const double storedPaid = stored.value(QStringLiteral("paid_partial_amount")).toDouble();
            if (storedPaid > prepared.paidPartial.value_or(0.0))
                prepared.paidPartial = storedPaid;
        } else {
            result.mergedItems = lines;
        }
        result.newVersion = storedVersion + 1;
        row = prepared.row(result.newVersion, hospitalityNow());
        replaceRowOfTable(handle, row);
        txn.commit();
    }
    _db.notifyOpenTabsUpdated();
    if (!fromMesh)
        _db.broadcastMeshEvent(QStringLiteral("OPEN_TAB_UPDATED"), row);
    return result;
}

namespace {

bool checkIdTaken(SqliteConnection& handle, const QString& id)
{
    return !handle.query(QStringLiteral("SELECT 1 FROM open_order_tabs WHERE id = ? LIMIT 1"), { id }).isEmpty();
}

} // namespace

QString HospitalityStore::idForNewTableCheck(const QString& tableId)
{
    const QString named = QStringLiteral("tab_table_") + tableId;
    return checkIdTaken(*_db.writer(), named) ? newTabId() : named;
}

OpenTabCasResult HospitalityStore::saveOpenOrderTabWithCas(const OpenTabCasRequest& request)
{
    const ConnectionLease lease = _db.writer();
    SqliteConnection& handle = *lease;
    OpenTabCasResult result;
    QVariantMap row;
    {
        Transaction txn(handle, Transaction::Mode::Immediate);
        // Every column the row keeps but the lines, which are read on a conflict only.
        const auto storedRows = handle.query(QStringLiteral("SELECT rowid, id, tab_version, floor_name, call_number, guest_count, "
                                                            "customer_id, customer_name, paid_partial_amount, active_course_override "
                                                            "FROM open_order_tabs WHERE table_id = ? LIMIT 1"),
            { request.tableId });
        const std::optional<QVariantMap> stored = storedRows.isEmpty() ? std::nullopt : std::optional<QVariantMap>(storedRows.first());
        qint64 storedVersion = 0;
        if (stored) {
            const QVariant value = stored->value(QStringLiteral("tab_version"));
            storedVersion = MapValues::isNull(value) ? 1 : value.toLongLong();
        }
        result.conflict = stored && request.expectedVersion && storedVersion != *request.expectedVersion;
        if (result.conflict) {
            const QString storedJson = handle
                                           .query(QStringLiteral("SELECT items_json FROM open_order_tabs WHERE rowid = ?"),
                                               { stored->value(QStringLiteral("rowid")) })
                                           .value(0)
                                           .value(QStringLiteral("items_json"))
                                           .toString();
            const QList<CartItem> storedLines = storedCartLines(handle, storedJson);
            result.mergedItems = mergeStoredLines(request.items, storedLines, request.newLineIds);
        } else {
            result.mergedItems = request.items;
        }
        result.newVersion = storedVersion + 1;

        const auto storedValue = [&](const char* key) { return stored ? stored->value(QLatin1String(key)) : QVariant(); };
        qint64 guests = request.guestCount;
        if (guests < 1)
            guests = stored ? storedValue("guest_count").toLongLong() : 0;
        const QVariant customerId = storedValue("customer_id");
        const double paidPartial = std::max(0.0, storedValue("paid_partial_amount").toDouble());

        // A new check never takes the id of one that stands elsewhere: written over it, the
        // check moved to another table with that id would be gone, its lines never paid.
        const QString tabId = !stored && checkIdTaken(handle, request.tabId) ? newTabId() : request.tabId;
        row = QVariantMap {
            { QStringLiteral("id"), tabId },
            { QStringLiteral("table_id"), request.tableId },
            { QStringLiteral("table_name"), request.tableName },
            { QStringLiteral("floor_name"), storedValue("floor_name") },
            { QStringLiteral("title"), request.title },
            { QStringLiteral("service_type"), QStringLiteral("dineIn") },
            { QStringLiteral("call_number"), storedValue("call_number") },
            { QStringLiteral("guest_count"), guests },
            { QStringLiteral("waiter_name"), request.waiterName },
            { QStringLiteral("customer_id"), MapValues::isNull(customerId) ? QVariant() : QVariant(customerId.toLongLong()) },
            { QStringLiteral("customer_name"), storedValue("customer_name") },
            { QStringLiteral("global_discount_percent"), 0.0 },
            { QStringLiteral("global_discount_amount"), 0.0 },
            { QStringLiteral("global_discount_type"), QStringLiteral("percentage") },
            { QStringLiteral("paid_partial_amount"), paidPartial },
            { QStringLiteral("active_course_override"), storedValue("active_course_override") },
            { QStringLiteral("notes"), request.notes },
            { QStringLiteral("items_json"), CartItem::encodeLineList(result.mergedItems) },
            { QStringLiteral("tab_version"), result.newVersion },
            { QStringLiteral("updated_at"), IsoDateTime::toText(hospitalityNow()) },
        };
        replaceRowOfTable(handle, row);
        txn.commit();
    }
    _db.notifyOpenTabsUpdated();
    _db.broadcastMeshEvent(QStringLiteral("OPEN_TAB_UPDATED"), row);
    return result;
}

QList<QVariantMap> HospitalityStore::getOpenOrderTabs()
{
    return _db.reader()->query(QStringLiteral("SELECT * FROM open_order_tabs ORDER BY updated_at ASC"));
}

std::optional<QVariantMap> HospitalityStore::getOpenOrderTabForTable(const QString& tableId)
{
    const auto rows = _db.writer()->query(QStringLiteral("SELECT * FROM open_order_tabs WHERE table_id = ? LIMIT 1"), { tableId });
    if (rows.isEmpty())
        return std::nullopt;
    return rows.first();
}

std::optional<QVariantMap> HospitalityStore::getOpenOrderTabByCallNumber(const QString& callNumber)
{
    const QString key = normalisedCallKey(callNumber);
    if (key.isEmpty())
        return std::nullopt;
    for (const QVariantMap& row : _db.writer()->query(QStringLiteral("SELECT * FROM open_order_tabs ORDER BY updated_at DESC"))) {
        if (normalisedCallKey(row.value(QStringLiteral("call_number")).toString()) == key
            || row.value(QStringLiteral("id")).toString().trimmed().toUpper() == key)
            return row;
    }
    return std::nullopt;
}

void HospitalityStore::deleteOpenOrderTab(const QString& id, bool fromMesh)
{
    _db.writer()->execute(QStringLiteral("DELETE FROM open_order_tabs WHERE id = ?"), { id });
    _db.notifyOpenTabsUpdated();
    if (!fromMesh)
        _db.broadcastMeshEvent(QStringLiteral("OPEN_TAB_DELETED"), QVariantMap { { QStringLiteral("id"), id } });
}

HospitalityStore::VersionedDeletion HospitalityStore::deleteOpenOrderTabAtVersion(const QString& id, qint64 version)
{
    if (_db.writer()->update(QStringLiteral("DELETE FROM open_order_tabs WHERE id = ? AND COALESCE(tab_version, 0) = ?"), { id, version }) == 0) {
        const bool stored = _db.writer()->scalar(QStringLiteral("SELECT 1 FROM open_order_tabs WHERE id = ?"), { id }).isValid();
        return stored ? VersionedDeletion::changed : VersionedDeletion::gone;
    }
    _db.notifyOpenTabsUpdated();
    _db.broadcastMeshEvent(QStringLiteral("OPEN_TAB_DELETED"), QVariantMap { { QStringLiteral("id"), id } });
    return VersionedDeletion::deleted;
}

void HospitalityStore::deleteOpenOrderTabByTableId(const QString& tableId, bool fromMesh)
{
    _db.writer()->execute(QStringLiteral("DELETE FROM open_order_tabs WHERE table_id = ?"), { tableId });
    _db.notifyOpenTabsUpdated();
    if (!fromMesh)
        _db.broadcastMeshEvent(QStringLiteral("OPEN_TAB_DELETED"), QVariantMap { { QStringLiteral("table_id"), tableId } });
}
