#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <optional>

#include "core/database/catalog_lookups.h"
#include "models/pos_category.h"
#include "models/product.h"
#include "models/product_lot.h"

class PosDatabase;
class SqliteConnection;

// The catalogue: products and categories, their code lookups and edits, variants and lots,
// the catalogue-wide VAT rate, the ERP's product list and the re-keying of records created
// offline once the ERP gives them their id.
class CatalogStore {
public:
    CatalogStore(const CatalogStore&) = delete;
    CatalogStore& operator=(const CatalogStore&) = delete;

    // ----- catalog reads -----------------------------------------------------------------------
    std::optional<Product> getProductById(qint64 productId);
    // The products of these ids that exist, in no particular order: for work that names a few
    // articles (a tab's lines, a report's tickets) and must not read the whole catalogue.
    QList<Product> getProductsByIds(const QList<qint64>& productIds);
    QList<PosCategory> getAllCategoriesList();
    std::optional<PosCategory> getCategoryById(qint64 categoryId);
    // The whole catalogue, in id order.
    QList<Product> getAllProducts();

    // ----- catalog queries and code lookup --------------------------------------------------
    // Search text is literal: "%", "_" and quotes typed by a cashier match themselves.
    QList<Product> getProducts(const QString& search = QString());
    std::optional<Product> getProductByBarcode(const QString& code);
    std::optional<ProductPackLookup> getProductByBarcodeOrPack(const QString& code);
    std::optional<VariantLookup> getVariantByBarcode(const QString& code);
    QList<ProductVariant> getVariantsForProduct(qint64 productId, bool onlyActive = false);
    QList<Product> getLowStockProducts(std::optional<qint64> supplierId = std::nullopt);
    QStringList getCategories();

    // ----- product and category writes ------------------------------------------------------
    // Stores a product created here; returns its id.
    qint64 createProduct(const Product& product, const QString& cashierName = QStringLiteral("Admin"),
        std::optional<qint64> supplierId = std::nullopt, std::optional<QString> supplierName = std::nullopt,
        std::optional<qint64> warehouseId = std::nullopt);
    // The same write announcing nothing, for a batch that announces its products once after
    // its transaction commits.
    qint64 createProductUnannounced(const Product& product, const QString& cashierName = QStringLiteral("Admin"),
        std::optional<qint64> supplierId = std::nullopt, std::optional<QString> supplierName = std::nullopt,
        std::optional<qint64> warehouseId = std::nullopt);
    void updateProduct(const Product& product);
    // The product row and its per-warehouse stock rows, both or neither, so that the warehouses'
    // figures no longer count it and an article that takes the id later inherits nothing.
    void deleteProduct(qint64 productId);
    void updateProductImage(qint64 productId, const QString& imagePath);
    QString generateNextProductRef();
    // Every product row and the per-warehouse stock rows with them, both or neither (the
    // showcase articles come back under fixed ids). Nothing is queued for the ERP.
    void clearAllProducts();
    qint64 insertCategory(const PosCategory& category);
    int updateCategory(const PosCategory& category);
    // The category, its children and their children, all or none; returns the count of the
    // last delete.
    int deleteCategory(qint64 categoryId);
    // The writes of the category editor, each in one transaction that throws
    // CategoryWriteRefusedException and writes nothing when the parent chosen no longer
    // exists. The update also refuses when the row was deleted or its edited fields changed
    // since `openedAs` was read, and when the parent is the category or one of its
    // descendants; it keeps the stored ERP id, sync status and creation time, and returns
    // the row written.
    qint64 insertCategoryUnderExistingParent(const PosCategory& category);
    PosCategory updateCategoryAsOpened(const PosCategory& openedAs, const PosCategory& updated);

    // ----- variants and lots -----------------------------------------------------------------
    // One transaction; the parent's stock becomes the sum of its active variants.
    QList<ProductVariant> saveProductVariantsBatch(qint64 productId, const QList<ProductVariant>& variants);
    void deleteProductVariant(qint64 variantId);
    // Throws std::invalid_argument for a blank lot number.
    qint64 upsertProductLot(const ProductLot& lot);
    // Lots with stock left expiring within `days` days, the expired ones included.
    QList<ProductLot> getExpiringLots(int days);

    // ----- catalogue-wide VAT rate --------------------------------------------------------------
    // The price without tax stays; the price with tax follows the new rate (0 to 100).
    static Product recalculateProductForVatRate(const Product& product, double newRate);
    // One transaction over the catalogue and its queue items; returns the products changed.
    QList<Product> applyVatRateToAllProducts(double newRate);

    // ----- ERP reconciliation -----------------------------------------------------------------
    void upsertProducts(const QList<Product>& products, const QList<qint64>& disabledRemoteIds = {});

    // ----- temporary-id remapping -----------------------------------------------------------
    // Returns false when the re-keying failed and was rolled back (nothing published), so the
    // caller keeps whatever asked for it; true when done or when there was nothing to do.
    bool updateProductIdInDatabase(qint64 oldId, qint64 newId, const QString& reference);
    void updateCategoryDolibarrId(qint64 categoryId, qint64 dolibarrId);
    bool updateWarehouseIdInDatabase(qint64 oldId, qint64 newId);

private:
    friend class PosDatabase; // only PosDatabase constructs it
    explicit CatalogStore(PosDatabase& db);
    PosDatabase& _db;

    void _remapProductIdInTxn(SqliteConnection& txn, qint64 oldId, qint64 newId, const QString& referenceKey);
    qint64 _upsertVariantRowInTxn(SqliteConnection& handle, const ProductVariant& variant);
    void _recomputeVariantParentInTxn(SqliteConnection& handle, qint64 productId);
    // Throws ProductRefTakenException when another product than `productId` holds `ref`.
    void _refuseRefHeldByAnotherProduct(SqliteConnection& handle, qint64 productId, const QString& ref);
};
