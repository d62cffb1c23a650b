// Parked tickets: put aside on this station or on the master, resumed or claimed once.

#include "core/database/sales_store.h"

#include "core/database/pos_database.h"

#include <QUuid>

#include "core/database/database_settings.h"
#include "core/database/row_sql.h"
#include "models/record_reading.h"
#include "utils/iso_date_time.h"
#include "utils/json_text.h"
#include "utils/map_values.h"

namespace {

QVariant textOrNull(const QVariantMap& row, const char* key)
{
    const QVariant value = row.value(QString::fromLatin1(key));
    return value.isValid() && !value.isNull() ? QVariant(value.toString()) : QVariant();
}

QString textOr(const QVariantMap& row, const char* key, const QString& fallback)
{
    const QVariant value = textOrNull(row, key);
    return value.isValid() ? value.toString() : fallback;
}

} // namespace

void SalesStore::parkOrder(const QString& id, const QString& name, qint64 customerId, const QString& customerName, const QList<CartItem>& items,
    const std::optional<QString>& note, const std::optional<QString>& stationCode, const std::optional<QString>& stationName,
    const std::optional<QString>& cashierName, const std::optional<QString>& openTabId, const std::optional<QString>& openTableId,
    std::optional<qint64> expectedOpenTabVersion)
{
    DatabaseSettings* config = _db.settings();
    const QString now = IsoDateTime::nowText();
    const QVariantMap row {
        { QStringLiteral("id"), id },
        { QStringLiteral("name"), name },
        { QStringLiteral("created_at"), now },
        { QStringLiteral("customer_id"), customerId },
        { QStringLiteral("customer_name"), customerName },
        { QStringLiteral("items_json"), CartItem::encodeLineList(items) },
        { QStringLiteral("note"), note ? QVariant(*note) : QVariant() },
        { QStringLiteral("station_code"), stationCode.value_or(config ? config->stationCode() : QStringLiteral("C01")) },
        { QStringLiteral("station_name"), stationName.value_or(config ? config->stationName() : QStringLiteral("POS 1 - Comptoir")) },
        { QStringLiteral("cashier_name"), cashierName ? QVariant(*cashierName) : QVariant() },
        { QStringLiteral("updated_at"), now },
    };
    // The ticket is parked and its open check goes in one transaction: left behind, the check
    // would come back as an open ticket beside the parked one, to be resumed and paid twice.
    // The caller's usual delete of the check, which then finds it gone, tells the screens and the
    // other stations, as it did when it removed the check itself.
    const ConnectionLease lease = _db.writer();
    SqliteConnection& handle = *lease;
    Transaction transaction(handle);
    const QString tabKey = openTabId.value_or(QString());
    const QString tableKey = openTableId.value_or(QString());
    if (expectedOpenTabVersion && (!tabKey.isEmpty() || !tableKey.isEmpty())) {
        // A line another station added since the caller's last save would go with the check:
        // the check goes only as the caller saw it.
        const QList<QVariantMap> stored =
            handle.query(QStringLiteral("SELECT id, tab_version FROM open_order_tabs WHERE (? <> '' AND id = ?) OR (? <> '' AND table_id = ?)"),
                { tabKey, tabKey, tableKey, tableKey });
        for (const QVariantMap& check : stored) {
            const QVariant version = check.value(QStringLiteral("tab_version"));
            const qint64 storedVersion = MapValues::isNull(version) ? 1 : version.toLongLong();
            if (storedVersion != *expectedOpenTabVersion || (!tabKey.isEmpty() && check.value(QStringLiteral("id")).toString() != tabKey))
                throw OpenTabChangedError("La commande de cette table a été modifiée sur un autre poste : vérifiez-la avant de la mettre en attente.");
        }
        // Paid or deleted on another station since the caller read it: parked anyway, the copy
        // could be resumed and paid a second time.
        if (stored.isEmpty() && *expectedOpenTabVersion >= 1)
            throw OpenTabGoneError("La commande de cette table a été réglée ou supprimée sur un autre poste : elle n'a pas été mise en attente.");
    }
    insertRowMap(handle, QStringLiteral("parked_orders"), row, QStringLiteral("INSERT OR REPLACE"));
    if (openTableId && !openTableId->isEmpty())
        handle.execute(QStringLiteral("DELETE FROM open_order_tabs WHERE table_id = ?"), { *openTableId });
    if (openTabId && !openTabId->isEmpty())
        handle.execute(QStringLiteral("DELETE FROM open_order_tabs WHERE id = ?"), { *openTabId });
    transaction.commit();
}

void SalesStore::upsertParkedOrderRaw(const QVariantMap& raw)
{
    const QVariant customer = raw.value(QStringLiteral("customer_id"));
    qint64 customerId = 0;
    if (customer.isValid() && !customer.isNull()) {
        const std::optional<double> number = MapValues::number(customer);
        if (!number)
            throw RecordFormatError(QStringLiteral("customer_id du ticket en attente n'est pas un nombre."));
        customerId = qint64(*number);
    }
    const QString now = IsoDateTime::nowText();
    const QVariantMap row {
        { QStringLiteral("id"), textOr(raw, "id", QUuid::createUuid().toString(QUuid::WithoutBraces)) },
        { QStringLiteral("name"), textOr(raw, "name", QStringLiteral("Panier en attente")) },
        { QStringLiteral("created_at"), textOr(raw, "created_at", now) },
        { QStringLiteral("customer_id"), customerId },
        { QStringLiteral("customer_name"), textOr(raw, "customer_name", QStringLiteral("Client Passager")) },
        { QStringLiteral("items_json"), textOr(raw, "items_json", QStringLiteral("[]")) },
        { QStringLiteral("note"), textOrNull(raw, "note") },
        { QStringLiteral("station_code"), textOrNull(raw, "station_code") },
        { QStringLiteral("station_name"), textOrNull(raw, "station_name") },
        { QStringLiteral("cashier_name"), textOrNull(raw, "cashier_name") },
        { QStringLiteral("updated_at"), textOr(raw, "updated_at", now) },
    };
    insertRowMap(*_db.writer(), QStringLiteral("parked_orders"), row, QStringLiteral("INSERT OR REPLACE"));
}

QList<QVariantMap> SalesStore::getParkedOrders()
{
    return _db.writer()->query(QStringLiteral("SELECT * FROM parked_orders ORDER BY created_at DESC"));
}

QList<CartItem> SalesStore::parseParkedItems(const QString& itemsJson)
{
    bool ok = false;
    const QVariant value = JsonText::parse(itemsJson.toUtf8(), &ok);
    if (!ok || value.typeId() != QMetaType::QVariantList)
        throw RecordFormatError(QStringLiteral("Lignes du ticket en attente illisibles."));
    // Only the products the lines name are read; a line whose article is gone keeps its place
    // with a placeholder, so that resuming never drops what the customer asked for.
    const QVariantMap row { { QStringLiteral("id"), QStringLiteral("parked") }, { QStringLiteral("items_json"), itemsJson } };
    const QList<SaleOrder> decoded = parseSalesRows({ row });
    return decoded.isEmpty() ? QList<CartItem>() : decoded.first().items;
}

std::optional<QVariantMap> SalesStore::claimParkedOrder(const QString& id, bool fromMesh)
{
    QVariantMap claimed;
    {
        const ConnectionLease lease = _db.writer();
        SqliteConnection& handle = *lease;
        Transaction transaction(handle);
        const QList<QVariantMap> rows = handle.query(QStringLiteral("SELECT * FROM parked_orders WHERE id = ? LIMIT 1"), { id });
        if (rows.isEmpty())
            return std::nullopt;
        handle.execute(QStringLiteral("DELETE FROM parked_orders WHERE id = ?"), { id });
        transaction.commit();
        claimed = rows.first();
    }
    if (!fromMesh) {
        {
            QMutexLocker locker(&_claimedMutex);
            _claimedFromMaster.remove(id);
        }
        _db.broadcastMeshEvent(QStringLiteral("PARKED_ORDERS_UPDATED"), QVariantMap { { QStringLiteral("claimed_id"), id } });
    }
    return claimed;
}

void SalesStore::keepClaimedParkedOrder(const QVariantMap& row)
{
    const QString id = row.value(QStringLiteral("id")).toString();
    upsertParkedOrderRaw(row);
    QMutexLocker locker(&_claimedMutex);
    _claimedFromMaster.insert(id);
}

bool SalesStore::deleteParkedOrder(const QString& id, bool fromMesh)
{
    {
        QMutexLocker locker(&_claimedMutex);
        // The master's own notice of this till's claim, or a till dropping a copy the master no
        // longer holds: this copy is the ticket itself until it is opened.
        if (fromMesh && _claimedFromMaster.contains(id))
            return false;
        if (!fromMesh)
            _claimedFromMaster.remove(id);
    }
    const bool deleted = _db.writer()->update(QStringLiteral("DELETE FROM parked_orders WHERE id = ?"), { id }) > 0;
    // Announced even when this file held no copy: a till's delete of a ticket the master holds
    // reaches the master only this way.
    if (!fromMesh)
        _db.broadcastMeshEvent(QStringLiteral("PARKED_ORDERS_UPDATED"), QVariantMap { { QStringLiteral("deleted_id"), id } });
    return deleted;
}
