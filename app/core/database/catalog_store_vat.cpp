/*
 * Applies one VAT rate to the whole catalogue, holding the net price steady and recomputing the
 * gross price, and queues each changed product for synchronisation. Price updates and queue
 * entries share one transaction, so a new price is never stored without its queue entry. A create
 * or update already waiting for a product is refreshed in place; a new entry is added only when
 * there is none.
 */
#include "core/database/catalog_store.h"

#include "core/database/pos_database.h"

#include <algorithm>
#include <cmath>

#include "utils/iso_date_time.h"
#include "utils/json_text.h"
#include "utils/money.h"
#include "utils/rounding.h"

namespace {

// Anything other than a JSON object gives an empty map, which the callers then fill with the new
// prices.
QVariantMap decodedPayload(const QVariant& text)
{
    bool ok = false;
    const QVariant parsed = JsonText::parse(text.toString().toUtf8(), &ok);
    return ok && parsed.typeId() == QMetaType::QVariantMap ? parsed.toMap() : QVariantMap();
}

// Overwrites the price keys only, so the other fields of a queued payload are kept.
void setPrices(QVariantMap& payload, const Product& product)
{
    payload.insert(QStringLiteral("price_ht"), product.priceHt);
    payload.insert(QStringLiteral("price_ttc"), product.priceTtc);
    payload.insert(QStringLiteral("vat_rate"), product.vatRate);
    payload.insert(QStringLiteral("price_base_type"), QStringLiteral("HT"));
}

} // namespace

Product CatalogStore::recalculateProductForVatRate(const Product& product, double newRate)
{
    // The rate is held between 0 and 100, and anything up to 0.0001 becomes exactly 0, so that the
    // zero-rate case is the same everywhere below.
    double rate = std::clamp(newRate, 0.0, 100.0);
    if (rate <= 0.0001)
        rate = 0;
    // The net price is the fixed point. If it is missing, it is worked back from the gross price
    // at the old rate: 120 at 20 % gives 100, and a new rate of 10 % then gives 110. With neither
    // price set, both stay 0.
    double base = 0;
    if (product.priceHt > 0.0001)
        base = product.priceHt;
    else if (product.priceTtc > 0)
        base = product.vatRate > 0.0001 ? product.priceTtc / (1 + product.vatRate / 100) : product.priceTtc;
    Product copy = product;
    copy.priceHt = Rounding::roundTo(base, 4);
    // Computed from the unrounded base, not from the rounded priceHt. A gross price of 10 at 20 %
    // has a base of 8.3333..., which at 5.5 % gives 8.7917 and is stored as 8.79.
    copy.priceTtc = Rounding::roundTo(rate > 0.0001 ? base * (1 + rate / 100) : base, 2);
    copy.vatRate = rate;
    return copy;
}

// Returns just the products whose figures changed, with their new values; the list is empty when
// the catalogue is empty or already at this rate.
QList<Product> CatalogStore::applyVatRateToAllProducts(double newRate)
{
    const ConnectionLease lease = _db.writer();
    SqliteConnection& handle = *lease;
    const QString now = IsoDateTime::nowText();
    QList<Product> changed;
    {
        Transaction transaction(handle);
        Statement statement = handle.prepare(QStringLiteral("SELECT * FROM products"));
        const QList<Product> products = readProductRows(statement);
        if (products.isEmpty())
            return changed;
        QHash<QString, QVariantMap> creates;
        QHash<QString, QVariantMap> updates;
        // Read in ascending id order, so when a product has several waiting entries the last
        // insert wins and the newest one is refreshed.
        for (const QVariantMap& row : handle.query(QStringLiteral("SELECT * FROM sync_queue WHERE entity_type = 'product' AND action IN "
                                                                  "('update', 'create') AND status IN ('pending', 'failed') ORDER BY id ASC"))) {
            const QString key = row.value(QStringLiteral("local_id")).toString().trimmed();
            if (key.isEmpty())
                continue;
            (row.value(QStringLiteral("action")).toString() == QLatin1String("create") ? creates : updates).insert(key, row);
        }
        // Puts a failed entry back to pending with its retry count, error and delay cleared, so
        // the new prices do not inherit the old failure.
        const QString revive = QStringLiteral("UPDATE sync_queue SET payload = ?, status = 'pending', retry_count = 0, last_error = NULL, "
                                              "next_retry_at = NULL WHERE id = ?");
        for (const Product& product : products) {
            const Product copy = recalculateProductForVatRate(product, newRate);
            // Differences below these tolerances are rounding noise. Such products are neither
            // written nor queued, so applying the same rate twice does not fill the queue.
            if (std::abs(product.vatRate - copy.vatRate) < 0.001 && Money::isZero(product.priceTtc - copy.priceTtc)
                && std::abs(product.priceHt - copy.priceHt) < 0.0005)
                continue;
            handle.execute(QStringLiteral("UPDATE products SET price_ht = ?, price_ttc = ?, vat_rate = ? WHERE id = ?"),
                { copy.priceHt, copy.priceTtc, copy.vatRate, copy.id });
            changed.append(copy);
            const QString key = QString::number(copy.id);
            // A waiting create takes the new prices itself and has priority over a waiting update,
            // so no further entry is needed.
            if (creates.contains(key)) {
                QVariantMap payload = decodedPayload(creates[key].value(QStringLiteral("payload")));
                setPrices(payload, copy);
                handle.execute(revive, { JsonText::writeString(payload), creates[key].value(QStringLiteral("id")) });
            } else if (updates.contains(key)) {
                QVariantMap payload = decodedPayload(updates[key].value(QStringLiteral("payload")));
                // The id and reference are set again because a payload that could not be decoded
                // starts out empty here.
                payload.insert(QStringLiteral("id"), copy.id);
                if (!copy.ref.isEmpty())
                    payload.insert(QStringLiteral("ref"), copy.ref);
                setPrices(payload, copy);
                const QString text = JsonText::writeString(payload);
                handle.execute(revive, { text, updates[key].value(QStringLiteral("id")) });
                updates[key].insert(QStringLiteral("payload"), text);
            } else {
                // An ordered object writes the keys in exactly this order. The entry carries
                // prices and identity only, and vat_price_only marks it as such.
                const JsonText::OrderedObject payload { { QStringLiteral("id"), copy.id }, { QStringLiteral("ref"), copy.ref },
                    { QStringLiteral("price_ht"), copy.priceHt }, { QStringLiteral("price_ttc"), copy.priceTtc },
                    { QStringLiteral("vat_rate"), copy.vatRate }, { QStringLiteral("price_base_type"), QStringLiteral("HT") },
                    { QStringLiteral("vat_price_only"), true } };
                const QString text = JsonText::writeString(QVariant::fromValue(payload));
                const qint64 id = handle.insert(QStringLiteral("INSERT INTO sync_queue (entity_type, action, local_id, payload, created_at, "
                                                               "status, retry_count, last_error, next_retry_at) "
                                                               "VALUES ('product', 'update', ?, ?, ?, 'pending', 0, NULL, NULL)"),
                    { key, text, now });
                // Keeps the lookup in step with the table, so the entry just added would be found
                // and reused for the same key.
                updates.insert(key, QVariantMap { { QStringLiteral("id"), id }, { QStringLiteral("payload"), text } });
            }
        }
        transaction.commit();
    }
    // Sent after the transaction has closed, and only if at least one price changed.
    if (!changed.isEmpty())
        _db.notifyStockUpdated();
    return changed;
}
