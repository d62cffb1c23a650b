/*
 * Stores and looks up the catalogue's cached answers, the links between vehicles and parts, and
 * the customers' vehicles, each in its own table. Each method leases the writer, reads included,
 * because it first creates the tables if they are not there. Vehicle keys, VINs and plates are
 * trimmed and put in capitals when saved, so that the same vehicle typed differently meets the
 * same row. Two methods do more than their one statement: saveCustomerVehicle merges with a stored
 * row, and getCustomerVehicles deletes some rows before it lists.
 */
#include "core/database/auto_parts_store.h"

#include "core/database/pos_database.h"

#include "core/database/like_pattern.h"
#include "core/database/row_sql.h"
#include "core/database/row_update_sql.h"
#include "utils/iso_date_time.h"
#include "utils/log.h"
#include "utils/map_values.h"

AutoPartsStore::AutoPartsStore(PosDatabase& db)
    : _db(db)
{
}

// The age of an answer plays no part: updated_at is not read here, so an old answer is returned
// until a save replaces it. An invalid value from the query means the key is not cached.
std::optional<QString> AutoPartsStore::getAutoPartsCache(const QString& cacheKey)
{
    const ConnectionLease lease = _db.writer();
    SqliteConnection& handle = *lease;
    _db._createAutoPartsTablesIfNotExists(handle);
    const QVariant value = handle.scalar(QStringLiteral("SELECT response_json FROM auto_parts_local_cache WHERE cache_key = ?"), { cacheKey });
    if (!value.isValid())
        return std::nullopt;
    return value.toString();
}

void AutoPartsStore::saveAutoPartsCache(const QString& cacheKey, const QString& responseJson)
{
    const ConnectionLease lease = _db.writer();
    SqliteConnection& handle = *lease;
    _db._createAutoPartsTablesIfNotExists(handle);
    // REPLACE acts through a unique constraint of the table: without one on cache_key, each save
    // would add a row instead of replacing the answer.
    handle.execute(QStringLiteral("INSERT OR REPLACE INTO auto_parts_local_cache (cache_key, response_json, updated_at) VALUES (?, ?, ?)"),
        { cacheKey, responseJson, IsoDateTime::nowText() });
}

qint64 AutoPartsStore::saveVehiclePartLink(const QString& category, const QString& oemRef, const QString& partName, qint64 productId,
    const QString& productRef, const QString& vehicleKey)
{
    const ConnectionLease lease = _db.writer();
    SqliteConnection& handle = *lease;
    _db._createAutoPartsTablesIfNotExists(handle);
    // On a conflict with a unique constraint, SQLite deletes the old row and inserts a new one, so
    // a link saved again can change id and takes a new created_at. The key " ab12 " is stored as
    // "AB12".
    return handle.insert(QStringLiteral("INSERT OR REPLACE INTO vehicle_part_links (vehicle_key, product_id, product_ref, oem_ref, category, "
                                        "part_name, created_at) VALUES (?, ?, ?, ?, ?, ?, ?)"),
        { vehicleKey.trimmed().toUpper(), productId, productRef.trimmed(), oemRef.trimmed(), category.trimmed(), partName.trimmed(),
            IsoDateTime::nowText() });
}

QList<QVariantMap> AutoPartsStore::getVehiclePartLinks(const QString& vehicleKey)
{
    const ConnectionLease lease = _db.writer();
    SqliteConnection& handle = *lease;
    _db._createAutoPartsTablesIfNotExists(handle);
    const QString key = vehicleKey.trimmed();
    if (key.isEmpty())
        return handle.query(QStringLiteral("SELECT * FROM vehicle_part_links ORDER BY id DESC"));
    // UPPER on both sides lets the key match whatever the case of its ASCII letters, whether in
    // the row or in the argument.
    return handle.query(QStringLiteral("SELECT * FROM vehicle_part_links WHERE UPPER(vehicle_key) = UPPER(?) ORDER BY id DESC"), { key });
}

// Builds the full row first, then looks for a stored vehicle to update. Only the VIN identifies
// one: a vehicle saved without a VIN goes straight to the insert, even if its plate is already
// stored.
qint64 AutoPartsStore::saveCustomerVehicle(const QVariantMap& vehicle)
{
    const ConnectionLease lease = _db.writer();
    SqliteConnection& handle = *lease;
    _db._createAutoPartsTablesIfNotExists(handle);
    const auto textOr = [&](const char* key, const QString& fallback = QString()) {
        return MapValues::text(vehicle.value(QLatin1String(key))).value_or(fallback);
    };
    const QString vin = textOr("vin").trimmed().toUpper();
    QString plate;
    // The first key with a value that is not null wins and the later ones are not looked at:
    // "ab-123-cd" under license_plate is stored as "AB-123-CD", whatever plate holds.
    for (const char* key : { "plate_number", "license_plate", "plate" }) {
        if (!MapValues::isNull(vehicle.value(QLatin1String(key)))) {
            plate = textOr(key);
            break;
        }
    }
    // An update writes these fallbacks too: a map without fuel sets "Diesel" on the stored
    // vehicle, and one without created_at takes the time now, which moves the vehicle up in
    // getCustomerVehicles.
    QVariantMap row {
        { QStringLiteral("customer_id"), vehicle.value(QStringLiteral("customer_id")) },
        { QStringLiteral("vin"), vin },
        { QStringLiteral("plate_number"), plate.trimmed().toUpper() },
        { QStringLiteral("fuel"), textOr("fuel", QStringLiteral("Diesel")) },
        { QStringLiteral("oil_viscosity"), textOr("oil_viscosity", QStringLiteral("5W30")) },
        { QStringLiteral("created_at"), textOr("created_at", IsoDateTime::nowText()) },
    };
    for (const char* key : { "customer_name", "make", "model", "year", "engine", "power_hp", "engine_code", "oil_norm", "oil_capacity",
             "platform", "precision_level", "notes" })
        row.insert(QLatin1String(key), textOr(key));
    if (!vin.isEmpty()) {
        const QList<QVariantMap> found = handle.query(
            QStringLiteral("SELECT id, customer_id, customer_name, plate_number FROM customer_vehicles WHERE vin = ? LIMIT 1"), { vin });
        if (!found.isEmpty()) {
            const QVariantMap& stored = found.first();
            // The counter saves each vehicle it identifies with the ticket's customer, the walk-in
            // (id 0) included, and with whatever plate the look-up found: a look-up for nobody in
            // particular does not take the vehicle away from its owner, nor one without a plate
            // forget the stored plate. A real customer's ticket still takes the vehicle over.
            const auto isCustomer = [](const QVariant& id) { return MapValues::integerOrText(id).value_or(0) > 0; };
            if (!isCustomer(row.value(QStringLiteral("customer_id"))) && isCustomer(stored.value(QStringLiteral("customer_id")))) {
                // Id and name are kept together, so the row cannot pair one customer's id with
                // another's name. With customer 12 stored and 0 coming in, both stay those of
                // customer 12; with 15 coming in, both become those of 15.
                row.insert(QStringLiteral("customer_id"), stored.value(QStringLiteral("customer_id")));
                row.insert(QStringLiteral("customer_name"), stored.value(QStringLiteral("customer_name")));
            }
            if (row.value(QStringLiteral("plate_number")).toString().isEmpty() && !stored.value(QStringLiteral("plate_number")).toString().isEmpty())
                row.insert(QStringLiteral("plate_number"), stored.value(QStringLiteral("plate_number")));
            const QVariant existing = stored.value(QStringLiteral("id"));
            updateRowMap(handle, QStringLiteral("customer_vehicles"), row, existing);
            // The stored row keeps its id, so references to the vehicle stay valid after an
            // update.
            return existing.toLongLong();
        }
    }
    return insertRowMap(handle, QStringLiteral("customer_vehicles"), row);
}

// An id that matches no row deletes nothing and raises no error.
void AutoPartsStore::deleteCustomerVehicle(qint64 vehicleId)
{
    const ConnectionLease lease = _db.writer();
    SqliteConnection& handle = *lease;
    _db._createAutoPartsTablesIfNotExists(handle);
    handle.execute(QStringLiteral("DELETE FROM customer_vehicles WHERE id = ?"), { vehicleId });
}

QList<QVariantMap> AutoPartsStore::getCustomerVehicles(const std::optional<QString>& search)
{
    const ConnectionLease lease = _db.writer();
    SqliteConnection& handle = *lease;
    _db._createAutoPartsTablesIfNotExists(handle);
    // The clean-up is best effort: if it fails, the failure is logged and the list is still read.
    // A row with a VIN of 10 characters and no plate is deleted, while one with 11 characters
    // stays. A row with an empty VIN stays as well, even without a plate.
    try {
        // A vehicle that can be found neither by a valid VIN nor by its plate.
        handle.execute(QStringLiteral("DELETE FROM customer_vehicles WHERE vin IS NOT NULL AND vin <> '' AND (LENGTH(vin) < 11 OR LENGTH(vin) > 17) "
                                      "AND (plate_number IS NULL OR plate_number = '')"));
    } catch (const std::exception& error) {
        kWarning("PosDatabase") << "Unfindable vehicles not removed:" << error.what();
    }
    const QString term = search.value_or(QString()).trimmed();
    // The id settles the order of vehicles with the same created_at. The limit counts after the
    // search filter, so a match older than the 50 newest vehicles can still be found.
    const QString order = QStringLiteral(" ORDER BY created_at DESC, id DESC LIMIT 50");
    if (term.isEmpty())
        return handle.query(QStringLiteral("SELECT * FROM customer_vehicles") + order);
    // The numbered mark ?1 lets a single bound pattern serve all five columns. The ESCAPE
    // character must remain the one literalContainsPattern puts before "%" and "_", or these would
    // act as wildcards again.
    return handle.query(QStringLiteral("SELECT * FROM customer_vehicles WHERE vin LIKE ?1 ESCAPE '\\' OR plate_number LIKE ?1 ESCAPE '\\' "
                                       "OR customer_name LIKE ?1 ESCAPE '\\' OR make LIKE ?1 ESCAPE '\\' OR model LIKE ?1 ESCAPE '\\'")
            + order,
        { literalContainsPattern(term) });
}
