#include "core/database/catalog_store.h"

#include "core/database/pos_database.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "core/database/catalog_lookups.h"
#include "models/record_reading.h"
#include "utils/log.h"

namespace {

// Positions of the products columns in a `SELECT *` row.
struct ProductColumns {
    enum Column {
        Id, Ref, Label, Barcode, PriceTtc, PriceHt, VatRate, CostPriceHt, StockReel, IsService, Category, Subcategory,
        Subsubcategory, ColorHex, ImagePath, SupplierId, SupplierName, WarehouseId, KitchenStation, DefaultCourse, Is86,
        MinStockAlert, PriceWholesale, PackBarcode, PackQty, PackPriceTtc, TrackImei, TrackLots, HasVariants, Count
    };
    std::array<int, Count> index {};
    bool complete = true;

    explicit ProductColumns(const Statement& statement)
    {
        static const char* const names[Count] = { "id", "ref", "label", "barcode", "price_ttc", "price_ht", "vat_rate",
            "cost_price_ht", "stock_reel", "is_service", "category", "subcategory", "subsubcategory", "color_hex", "image_path",
            "supplier_id", "supplier_name", "warehouse_id", "kitchen_station", "default_course", "is_86", "min_stock_alert",
            "price_wholesale", "pack_barcode", "pack_qty", "pack_price_ttc", "track_imei", "track_lots", "has_variants" };
        // A table made by this version lists its columns in this very order: a code lookup then
        // costs one comparison per column, without a copy of any name, instead of a search of
        // every name. A file whose columns came in another order (added by older upgrades) is
        // matched by name.
        const int columns = statement.columnCount();
        bool inOrder = columns >= Count;
        for (int k = 0; inOrder && k < Count; ++k) {
            const char* name = statement.columnNameUtf8(k);
            inOrder = name && std::strcmp(name, names[k]) == 0;
        }
        if (inOrder) {
            for (int k = 0; k < Count; ++k)
                index[k] = k;
            return;
        }
        index.fill(-1);
        for (int c = 0; c < columns; ++c) {
            const QString name = statement.columnName(c);
            for (int k = 0; k < Count; ++k) {
                if (name == QLatin1String(names[k]))
                    index[k] = c;
            }
        }
        for (int k = 0; k < Count; ++k)
            complete = complete && index[k] >= 0;
    }
};

using Type = Statement::Type;

// The catalogue is read in one pass over large tables, so rows whose values have their
// columns' storage classes are read straight from the columns, with the same results as
// Product::fromMap gives for such a row; any other row (numbers stored as text, say) is
// left to the record's own lenient reader.
struct StoredProductReader {
    const Statement& s;
    const ProductColumns& c;
    bool ok = true;

    Type type(ProductColumns::Column column) const { return s.type(c.index[column]); }

    qint64 integer(ProductColumns::Column column)
    {
        if (type(column) == Type::Integer)
            return s.integer(c.index[column]);
        ok = false;
        return 0;
    }
    std::optional<qint64> optionalInteger(ProductColumns::Column column)
    {
        if (type(column) == Type::Null)
            return std::nullopt;
        return integer(column);
    }
    double real(ProductColumns::Column column, double absent)
    {
        switch (type(column)) {
        case Type::Integer:
        case Type::Real:
            return s.real(c.index[column]);
        case Type::Null:
            return absent;
        default:
            ok = false;
            return 0;
        }
    }
    QString text(ProductColumns::Column column)
    {
        if (type(column) == Type::Text)
            return s.text(c.index[column]);
        ok = false;
        return {};
    }
    std::optional<QString> optionalText(ProductColumns::Column column)
    {
        if (type(column) == Type::Null)
            return std::nullopt;
        return text(column);
    }
    std::optional<QString> barcode(ProductColumns::Column column)
    {
        const std::optional<QString> value = optionalText(column);
        if (!value)
            return std::nullopt;
        const QString trimmed = value->trimmed();
        if (trimmed.isEmpty() || trimmed.compare(QLatin1String("null"), Qt::CaseInsensitive) == 0)
            return std::nullopt;
        return trimmed;
    }
    bool flag(ProductColumns::Column column)
    {
        if (type(column) == Type::Null)
            return false;
        return integer(column) == 1;
    }
};

// Fills `p` and returns true, or returns false when the row needs the lenient reader.
bool readStoredProduct(const Statement& statement, const ProductColumns& columns, Product& p)
{
    if (!columns.complete)
        return false;
    using C = ProductColumns;
    StoredProductReader r { statement, columns };
    p.id = r.integer(C::Id);
    p.ref = r.text(C::Ref);
    p.label = r.text(C::Label);
    p.barcode = r.barcode(C::Barcode);
    p.priceTtc = r.real(C::PriceTtc, 0);
    p.priceHt = r.real(C::PriceHt, 0);
    p.vatRate = r.real(C::VatRate, 20);
    p.costPriceHt = r.real(C::CostPriceHt, 0);
    p.stockReel = r.real(C::StockReel, 0);
    p.isService = r.type(C::IsService) == Type::Null ? 0 : r.integer(C::IsService);
    p.category = r.type(C::Category) == Type::Null ? QStringLiteral("Général") : r.text(C::Category);
    p.subcategory = r.optionalText(C::Subcategory);
    p.subsubcategory = r.optionalText(C::Subsubcategory);
    p.colorHex = r.optionalText(C::ColorHex);
    p.imagePath = Product::resolveImagePath(r.optionalText(C::ImagePath));
    p.supplierId = r.optionalInteger(C::SupplierId);
    p.supplierName = r.optionalText(C::SupplierName);
    p.warehouseId = r.optionalInteger(C::WarehouseId);
    p.kitchenStation = r.optionalText(C::KitchenStation);
    p.defaultCourse = r.optionalText(C::DefaultCourse);
    p.is86 = r.flag(C::Is86);
    p.minStockAlert = r.real(C::MinStockAlert, 0);
    p.priceWholesale = r.real(C::PriceWholesale, 0);
    p.packBarcode = r.barcode(C::PackBarcode);
    p.packQty = r.real(C::PackQty, 0);
    p.packPriceTtc = r.real(C::PackPriceTtc, 0);
    p.trackImei = r.flag(C::TrackImei);
    p.trackLots = r.flag(C::TrackLots);
    p.hasVariants = r.flag(C::HasVariants);
    return r.ok;
}

// Appends the row's product; a row that no product can be read from (a number beyond the
// integer range, say) is left out with a warning rather than failing the whole catalogue.
void appendStoredProduct(Statement& statement, const ProductColumns& columns, QList<Product>& products)
{
    Product& product = products.emplaceBack();
    if (readStoredProduct(statement, columns, product))
        return;
    try {
        product = Product::fromMap(statement.row());
    } catch (const RecordFormatError& error) {
        kWarning("PosDatabase") << "Unreadable product row left out of the catalogue:" << error.what();
        products.removeLast();
    }
}

} // namespace

template <typename Record>
static QList<Record> recordsOf(const QList<QVariantMap>& rows)
{
    QList<Record> records;
    records.reserve(rows.size());
    for (const QVariantMap& row : rows)
        records.append(Record::fromMap(row));
    return records;
}

CatalogStore::CatalogStore(PosDatabase& db)
    : _db(db)
{
}

std::optional<Product> CatalogStore::getProductById(qint64 productId)
{
    const QList<QVariantMap> rows = _db.writer()->query(QStringLiteral("SELECT * FROM products WHERE id = ? LIMIT 1"), { productId });
    if (rows.isEmpty())
        return std::nullopt;
    return Product::fromMap(rows.first());
}

QList<Product> CatalogStore::getProductsByIds(const QList<qint64>& productIds)
{
    QList<qint64> ids = productIds;
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    QList<Product> products;
    products.reserve(ids.size());
    // Bound in chunks: SQLite caps the number of parameters of one statement.
    constexpr qsizetype kChunk = 500;
    for (qsizetype start = 0; start < ids.size(); start += kChunk) {
        const qsizetype count = std::min(kChunk, ids.size() - start);
        QVariantList values;
        values.reserve(count);
        for (qsizetype i = start; i < start + count; ++i)
            values << ids.at(i);
        QString placeholders = QStringLiteral("?");
        for (qsizetype i = 1; i < count; ++i)
            placeholders += QStringLiteral(",?");
        const ConnectionLease lease = _db.writer();
        Statement statement = lease->prepare(QStringLiteral("SELECT * FROM products WHERE id IN (%1)").arg(placeholders));
        statement.bindAll(values);
        products += readProductRows(statement);
    }
    return products;
}

QList<PosCategory> CatalogStore::getAllCategoriesList()
{
    return recordsOf<PosCategory>(_db.writer()->query(QStringLiteral("SELECT * FROM categories ORDER BY display_order ASC, name ASC")));
}

std::optional<PosCategory> CatalogStore::getCategoryById(qint64 categoryId)
{
    const QList<QVariantMap> rows = _db.writer()->query(QStringLiteral("SELECT * FROM categories WHERE id = ?"), { categoryId });
    if (rows.isEmpty())
        return std::nullopt;
    return PosCategory::fromMap(rows.first());
}

QList<Product> CatalogStore::getAllProducts()
{
    // A long read: on a reader, in one snapshot (the count and the rows agree).
    const ConnectionLease lease = _db.reader();
    SqliteConnection& handle = *lease;
    Transaction snapshot(handle, Transaction::Mode::Deferred);
    Statement statement = handle.prepare(QStringLiteral("SELECT * FROM products ORDER BY id ASC"));
    const ProductColumns columns(statement);
    QList<Product> products;
    products.reserve(handle.scalar(QStringLiteral("SELECT COUNT(*) FROM products")).toLongLong());
    while (statement.step())
        appendStoredProduct(statement, columns, products);
    return products;
}

QList<Product> readProductRows(Statement& statement)
{
    const ProductColumns columns(statement);
    QList<Product> products;
    while (statement.step())
        appendStoredProduct(statement, columns, products);
    return products;
}
