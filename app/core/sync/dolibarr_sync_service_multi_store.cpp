/*
 * Reads one product's stock across warehouses live from the ERP, either directly or on a worker
 * thread together with the warehouse list. Nothing is stored locally.
 */
#include "core/sync/dolibarr_sync_service.h"

#include <QJsonDocument>
#include <QtConcurrent>

#include "utils/log.h"

// An empty map covers every failure: offline, not configured, a status other than 200, a body that
// is not a JSON object, or an exception.
QVariantMap DolibarrSyncService::fetchProductMultiStoreStock(qint64 productId)
{
    const QString base = _getBaseUrl();
    const DolibarrHttp::Headers headers = _getHeaders();
    if (_forceOffline || base.trimmed().isEmpty() || apiKeyOf(headers).isEmpty())
        return {};
    try {
        const DolibarrHttpReply reply = _get(base + QStringLiteral("/products/") + QString::number(productId) + QStringLiteral("/stock"), headers, 8000);
        if (reply.status != 200)
            return {};
        const QJsonDocument document = QJsonDocument::fromJson(reply.body);
        return document.isObject() ? document.object().toVariantMap() : QVariantMap();
    } catch (const std::exception& error) {
        kWarning("DolibarrSyncService") << "Multi-store stock read failed:" << error.what();
        return {};
    }
}

QFuture<DolibarrSyncService::MultiStoreStockRead> DolibarrSyncService::fetchProductMultiStoreStockAsync(qint64 productId, bool withWarehouses)
{
    // Both reads run one after the other in the same worker task, so the caller receives them
    // together.
    return QtConcurrent::run(&_workers, [this, productId, withWarehouses] {
        MultiStoreStockRead read;
        if (withWarehouses)
            read.warehouses = fetchWarehouses();
        read.answer = fetchProductMultiStoreStock(productId);
        return read;
    });
}
