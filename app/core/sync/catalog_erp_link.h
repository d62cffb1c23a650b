#pragma once

#include <QList>
#include <QString>
#include <QVariantMap>

#include <optional>

#include "app/models/dolibarr_warehouse.h"
#include "models/product.h"
#include "app/models/supplier.h"

// What the catalogue asks of the ERP synchronisation. Every call may wait on the network and
// is made from a worker thread, never from the UI thread; a failure throws.
class CatalogErpLink {
public:
    virtual ~CatalogErpLink() = default;

    virtual void processSyncQueue() = 0;
    virtual void pushPendingSales() = 0;
    virtual void pullCategories() = 0;
    virtual void pullProducts() = 0;
    virtual void pullSuppliers() = 0;
    virtual QList<DolibarrWarehouse> fetchWarehouses() = 0;
    virtual std::optional<Product> fetchProductByBarcodeOrRef(const QString& code) = 0;
    virtual std::optional<Product> fetchSingleProduct(qint64 productId) = 0;
    // The relay's stock events since the mark (milliseconds since the epoch), already normalised.
    virtual QList<QVariantMap> checkRealtimeStockEvents(qint64 sinceMs) = 0;
    // Ids of the products moved in the ERP since the previous call.
    virtual QList<qint64> checkRecentStockMovements() = 0;
    // The local path of a picture found online for the product, or none.
    virtual std::optional<QString> searchAndDownloadImage(const QString& barcode, const QString& label) = 0;
    // Creates the supplier (id 0 in the draft) in the ERP when it is reachable, else keeps it
    // locally under a temporary id with a queued create, and stores it locally either way.
    // None when this link does not create suppliers: the catalogue then keeps it locally itself.
    virtual std::optional<Supplier> createSupplier(const Supplier& /*draft*/) { return std::nullopt; }
};
