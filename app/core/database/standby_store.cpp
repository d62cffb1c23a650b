/*
 * Builds a signed snapshot of the local tables for a standby station and loads such a snapshot
 * into the local database. Export reads the tables listed in kBundleTables, adds the schema
 * version and the time, then a SHA-256 digest and an HMAC over the same canonical bytes. Import
 * checks all of that before it writes, then applies the content in one transaction: most tables
 * are replaced, while fiscal counters and open shifts are merged. Both directions build the signed
 * bytes through signedBytes, so stations must agree on that canonical form or they refuse each
 * other's bundles.
 */
#include "core/database/standby_store.h"

#include "core/database/pos_database.h"

#include <QCryptographicHash>
#include <QMessageAuthenticationCode>

#include "utils/iso_date_time.h"
#include "utils/json_text.h"
#include "utils/map_values.h"

namespace {

// Neither of these two entries can cover itself, so both stay out of the signed bytes. The other
// top-level entries, exported_at included, are covered.
const QString kDigestKey = QStringLiteral("bundle_sha256");
const QString kSignatureKey = QStringLiteral("bundle_hmac_sha256");

// Bundle key and local table, in export order; the names are ours, never the bundle's.
const std::pair<const char*, const char*> kBundleTables[] = {
    { "products", "products" }, { "categories", "categories" }, { "customers", "customers" }, { "floors", "floors" },
    { "restaurant_tables", "restaurant_tables" }, { "open_order_tabs", "open_order_tabs" }, { "kitchen_orders", "kitchen_orders" },
    { "kitchen_order_items", "kitchen_order_items" }, { "modifier_groups", "product_modifier_groups" },
    { "product_modifiers", "product_modifiers" }, { "combo_menus", "combo_menus" }, { "pricing_rules", "pricing_rules" },
    { "fiscal_sequences", "fiscal_sequences" }, { "shifts", "shifts" },
};

// Works down through nested values because the iteration order of a QHash can differ between runs;
// one left at any depth could change the bytes and with them the digest. Other values pass
// unchanged, so the number 1 and the text "1" stay distinct.
QVariant canonicalJson(const QVariant& value)
{
    // Objects become QVariantMap, which the shared JSON writer always writes with its keys
    // sorted; lists keep their order.
    switch (value.typeId()) {
    case QMetaType::QVariantMap: {
        QVariantMap copy;
        const QVariantMap map = value.toMap();
        for (auto it = map.constBegin(); it != map.constEnd(); ++it)
            copy.insert(it.key(), canonicalJson(it.value()));
        return copy;
    }
    case QMetaType::QVariantHash: {
        QVariantMap copy;
        const QVariantHash hash = value.toHash();
        for (auto it = hash.constBegin(); it != hash.constEnd(); ++it)
            copy.insert(it.key(), canonicalJson(it.value()));
        return copy;
    }
    case QMetaType::QVariantList: {
        QVariantList copy;
        for (const QVariant& element : value.toList())
            copy.append(canonicalJson(element));
        return copy;
    }
    default:
        return value;
    }
}

// The signed content: the bundle without its digest and its signature, in canonical JSON.
QByteArray signedBytes(QVariantMap bundle)
{
    // The bundle is taken by value, so removing the entries leaves the caller's map complete.
    bundle.remove(kDigestKey);
    bundle.remove(kSignatureKey);
    return JsonText::write(canonicalJson(bundle));
}

QString signatureOf(const QByteArray& content, const QByteArray& secret)
{
    // The message comes first and the key second. Both are QByteArray, so swapping them would
    // compile and yield a different signature. The result is 64 lower-case hex characters.
    return QString::fromLatin1(QMessageAuthenticationCode::hash(content, secret, QCryptographicHash::Sha256).toHex());
}

bool equalInConstantTime(const QByteArray& a, const QByteArray& b)
{
    if (a.size() != b.size())
        return false;
    unsigned char difference = 0;
    // Differing bits pile up in one byte and the loop does not stop early, so the time taken does
    // not show where the first mismatch lies. 'a' (0x61) against 'c' (0x63) leaves 0x02, which
    // later equal bytes cannot clear.
    for (qsizetype i = 0; i < a.size(); ++i)
        difference |= static_cast<unsigned char>(a[i] ^ b[i]);
    return difference == 0;
}

// Being marked noreturn lets _queryTableRows end in its catch block without returning a value.
[[noreturn]] void refuse(const QString& message)
{
    throw HotStandbyBundleException(message);
}

} // namespace

StandbyStore::StandbyStore(PosDatabase& db)
    : _db(db)
{
}

QVariant StandbyStore::_canonicalizeHotStandbyJson(const QVariant& value)
{
    return canonicalJson(value);
}

// Hashes the object as it stands. Unlike signedBytes it does not take out the digest and signature
// entries, so the result for a finished bundle differs from the digest stored in it.
QString StandbyStore::_computeHotStandbySha256(const QVariantMap& object)
{
    const QByteArray text = JsonText::write(_canonicalizeHotStandbyJson(object));
    return QString::fromLatin1(QCryptographicHash::hash(text, QCryptographicHash::Sha256).toHex());
}

// where goes into the SQL as text and only whereArgs are bound, so a condition must be a constant
// with ? marks for its values. An empty where selects the whole table.
QList<QVariantMap> StandbyStore::_queryTableRows(SqliteConnection& handle, const QString& table, const QString& where,
    const QVariantList& whereArgs)
{
    // Sent as an empty list, an unreadable table would empty the standby's copy of it: the
    // export fails instead, and the standby keeps what it holds until the next one.
    try {
        const QString sql = QStringLiteral("SELECT * FROM %1").arg(SqliteConnection::quoteIdentifier(table));
        return handle.query(where.isEmpty() ? sql : sql + QStringLiteral(" WHERE ") + where, whereArgs);
    } catch (const std::exception& error) {
        refuse(QStringLiteral("table %1 illisible (%2)").arg(table, QString::fromUtf8(error.what())));
    }
}

// Call this inside a transaction: the old rows are deleted before the new ones go in, and a
// failure halfway must bring them back. An empty list clears the table. The result counts inserted
// rows, leaving out elements that are not maps or share no column with the table.
int StandbyStore::_replaceTableRowsInTxn(SqliteConnection& handle, const QString& table, const QVariantList& rows)
{
    const QSet<QString> columns = handle.columnNames(table);
    // No columns means the table does not exist here; returning now avoids a DELETE that would
    // throw and undo the whole import.
    if (columns.isEmpty())
        return 0;
    const QString quotedTable = SqliteConnection::quoteIdentifier(table);
    handle.execute(QStringLiteral("DELETE FROM %1").arg(quotedTable));
    int inserted = 0;
    for (const QVariant& element : rows) {
        if (element.typeId() != QMetaType::QVariantMap)
            continue;
        if (_insertKnownColumns(handle, table, columns, element.toMap()))
            ++inserted;
    }
    return inserted;
}

bool StandbyStore::_insertKnownColumns(SqliteConnection& handle, const QString& table, const QSet<QString>& columns, const QVariantMap& row)
{
    // Only the names of the local table's own columns reach the statement.
    QStringList names;
    // Names, marks and values grow together, so the nth mark belongs to the nth name. A row with
    // id, name and an unknown foo gives ("id","name") VALUES (?,?), and foo is dropped.
    QStringList marks;
    QVariantList values;
    for (auto it = row.constBegin(); it != row.constEnd(); ++it) {
        if (!columns.contains(it.key()))
            continue;
        names << SqliteConnection::quoteIdentifier(it.key());
        marks << QStringLiteral("?");
        values << it.value();
    }
    if (names.isEmpty())
        return false;
    // On a key conflict REPLACE deletes the old row first. Columns the incoming row does not carry
    // therefore take their defaults instead of keeping their local values.
    handle.execute(QStringLiteral("INSERT OR REPLACE INTO %1 (%2) VALUES (%3)")
                       .arg(SqliteConnection::quoteIdentifier(table), names.join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
        values);
    return true;
}

QVariantMap StandbyStore::exportHotStandbyBundle(const QByteArray& networkSecret)
{
    if (networkSecret.isEmpty())
        refuse(QStringLiteral("Secret du réseau de magasin manquant : bundle Hot-Standby non signé."));
    const ConnectionLease lease = _db.writer();
    SqliteConnection& handle = *lease;
    QVariantMap tables;
    for (const auto& [key, table] : kBundleTables) {
        // Shifts are the one filtered table: only those with status 'open' travel, so closed ones
        // stay on this station.
        const bool shifts = QLatin1String(table) == QLatin1String("shifts");
        const QList<QVariantMap> rows = _queryTableRows(handle, QLatin1String(table),
            shifts ? QStringLiteral("status = ?") : QString(), shifts ? QVariantList { QStringLiteral("open") } : QVariantList());
        QVariantList list;
        list.reserve(rows.size());
        for (const QVariantMap& row : rows)
            list.append(row);
        // An empty table is still written as an empty list. The import tells the two apart: an
        // empty list clears the standby's copy, a missing key leaves it alone.
        tables.insert(QLatin1String(key), list);
    }
    QVariantMap bundle { { QStringLiteral("schema_version"), qint64(PosDatabase::kSchemaVersion) },
        { QStringLiteral("exported_at"), IsoDateTime::nowText() }, { QStringLiteral("tables"), tables } };
    // Digest and signature are both computed from these bytes. The importer rebuilds them from the
    // values it received, so a value that changes type or form on the way makes the check fail.
    const QByteArray content = signedBytes(bundle);
    bundle.insert(kDigestKey, QString::fromLatin1(QCryptographicHash::hash(content, QCryptographicHash::Sha256).toHex()));
    bundle.insert(kSignatureKey, signatureOf(content, networkSecret));
    return bundle;
}

// Throws on the first failed check and returns nothing on success. The digest comes first, then
// the signature, and the schema version is compared only once the content is known to be
// authentic.
void StandbyStore::_verifyHotStandbyBundle(const QVariantMap& bundle, const QByteArray& networkSecret)
{
    const QString integrity = QStringLiteral("Intégrité bundle Hot-Standby invalide (SHA-256)");
    // Case and outer spaces are forgiven here because the computed hex is lower case; the
    // signature gets the same treatment below.
    const QString digest = bundle.value(kDigestKey).toString().trimmed().toLower();
    if (digest.isEmpty() || bundle.value(QStringLiteral("tables")).typeId() != QMetaType::QVariantMap)
        refuse(integrity);
    const QByteArray content = signedBytes(bundle);
    if (QString::fromLatin1(QCryptographicHash::hash(content, QCryptographicHash::Sha256).toHex()) != digest)
        refuse(integrity);
    // The digest only shows the bundle arrived whole; the signature shows it comes from a
    // station that holds the store network's secret.
    const QByteArray signature = bundle.value(kSignatureKey).toString().trimmed().toLower().toLatin1();
    // Without a local secret the signature cannot be checked, so the bundle is refused rather than
    // accepted on its digest alone.
    if (networkSecret.isEmpty() || signature.isEmpty() || !equalInConstantTime(signature, signatureOf(content, networkSecret).toLatin1()))
        refuse(QStringLiteral("Signature du bundle Hot-Standby invalide (HMAC-SHA256)"));
    const std::optional<qint64> version = MapValues::integer(bundle.value(QStringLiteral("schema_version")));
    // The versions must be equal. With local version 12, both 11 and 13 are refused, and so is a
    // missing or unreadable one.
    if (!version || *version != PosDatabase::kSchemaVersion)
        refuse(QStringLiteral("Version de schéma du bundle Hot-Standby non prise en charge (%1 au lieu de %2)")
                   .arg(bundle.value(QStringLiteral("schema_version")).toString())
                   .arg(PosDatabase::kSchemaVersion));
}

HotStandbyImportResult StandbyStore::importHotStandbyBundle(const QVariantMap& bundle, const QByteArray& networkSecret)
{
    // Runs before the writer is taken, so a refused bundle changes nothing and does not hold up
    // other work.
    _verifyHotStandbyBundle(bundle, networkSecret);
    const QVariantMap tables = bundle.value(QStringLiteral("tables")).toMap();
    // Keeps "absent or not a list" apart from "empty list": nullopt leaves a table untouched,
    // while an empty list empties it.
    const auto listOf = [&](const char* key) -> std::optional<QVariantList> {
        const QVariant value = tables.value(QLatin1String(key));
        if (value.typeId() != QMetaType::QVariantList)
            return std::nullopt;
        return value.toList();
    };
    HotStandbyImportResult result;
    const ConnectionLease lease = _db.writer();
    SqliteConnection& handle = *lease;
    {
        // The changes below succeed or fail together. An exception in any of them rolls back the
        // tables already replaced, and the station keeps its earlier data.
        Transaction transaction(handle);
        const auto replace = [&](const char* key, const char* table) {
            const std::optional<QVariantList> rows = listOf(key);
            return rows ? _replaceTableRowsInTxn(handle, QLatin1String(table), *rows) : 0;
        };
        replace("categories", "categories");
        result.restoredProducts = replace("products", "products");
        replace("customers", "customers");
        replace("floors", "floors");
        result.restoredTables = replace("restaurant_tables", "restaurant_tables");
        replace("open_order_tabs", "open_order_tabs");

        // The old items go before kitchen_orders is emptied and the new ones arrive after it is
        // refilled. With both lists present, no item is left pointing at a deleted order along the
        // way.
        if (listOf("kitchen_order_items"))
            handle.execute(QStringLiteral("DELETE FROM kitchen_order_items"));
        result.restoredKitchenOrders = replace("kitchen_orders", "kitchen_orders");
        replace("kitchen_order_items", "kitchen_order_items");

        // The export writes modifier_groups. When that entry is absent or null, the list is looked
        // for under the table's own name instead.
        const char* groupsKey = MapValues::isNull(tables.value(QStringLiteral("modifier_groups"))) ? "product_modifier_groups" : "modifier_groups";
        // Same order as for the kitchen items: modifiers are cleared before their groups are
        // replaced and refilled afterwards.
        if (listOf("product_modifiers"))
            handle.execute(QStringLiteral("DELETE FROM product_modifiers"));
        replace(groupsKey, "product_modifier_groups");
        replace("product_modifiers", "product_modifiers");
        replace("combo_menus", "combo_menus");
        replace("pricing_rules", "pricing_rules");

        // Fiscal counters never go back: a number the standby already issued stays used.
        if (const std::optional<QVariantList> sequences = listOf("fiscal_sequences")) {
            for (const QVariant& element : *sequences) {
                const QVariantMap row = element.toMap();
                const QString name = row.value(QStringLiteral("seq_name")).toString().trimmed();
                if (element.typeId() != QMetaType::QVariantMap || name.isEmpty())
                    continue;
                const qint64 year = MapValues::integerOrText(row.value(QStringLiteral("year"))).value_or(QDate::currentDate().year());
                // A missing counter becomes 0, which cannot win against the local value in the max
                // below.
                const qint64 last = MapValues::integerOrText(row.value(QStringLiteral("last_value"))).value_or(0);
                const QString updatedAt = MapValues::text(row.value(QStringLiteral("updated_at"))).value_or(IsoDateTime::nowText());
                const QList<QVariantMap> local = handle.query(QStringLiteral("SELECT year, last_value FROM fiscal_sequences WHERE seq_name = ?"), { name });
                // Without a local row these fall back to the bundle's year and to 0, so the max
                // below simply takes over the bundle's values.
                const qint64 localYear = local.isEmpty() ? year : local.first().value(QStringLiteral("year")).toLongLong();
                const qint64 localLast = local.isEmpty() ? 0 : local.first().value(QStringLiteral("last_value")).toLongLong();
                // Within the same year, a bundle at 120 against a local counter at 135 stores 135,
                // and a bundle at 140 stores 140. Importing the same bundle twice gives the same
                // counter.
                handle.execute(QStringLiteral("INSERT OR REPLACE INTO fiscal_sequences (seq_name, year, last_value, updated_at) VALUES (?, ?, ?, ?)"),
                    { name, std::max(year, localYear), std::max(last, localLast), updatedAt });
            }
        }

        // Shifts are merged, not replaced: the table is not emptied first, so local shifts missing
        // from the bundle remain, closed ones among them.
        if (const std::optional<QVariantList> shifts = listOf("shifts")) {
            const QSet<QString> columns = handle.columnNames(QStringLiteral("shifts"));
            for (const QVariant& element : *shifts) {
                if (element.typeId() != QMetaType::QVariantMap)
                    continue;
                const QVariantMap row = element.toMap();
                // The status is checked again although the export filters on it, so a closed shift
                // in a bundle cannot overwrite a local row.
                if (row.value(QStringLiteral("status")).toString().trimmed().toLower() != QLatin1String("open"))
                    continue;
                // A shift without an id could not be matched with its existing row, so it is
                // skipped.
                if (row.value(QStringLiteral("id")).toString().trimmed().isEmpty())
                    continue;
                _insertKnownColumns(handle, QStringLiteral("shifts"), columns, row);
            }
        }
        transaction.commit();
    }
    result.applied = true;
    // Sent once the block above has ended the transaction. A failed import throws before this
    // point, so listeners hear only of imports that were applied.
    _db.notifyStockUpdated();
    return result;
}
