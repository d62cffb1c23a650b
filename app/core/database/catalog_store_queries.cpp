/*
 * Answers the catalogue's read queries: product lists and searches, barcode scans, variants, low
 * stock and category names. A scanned code is trimmed, expanded into candidate spellings by
 * EanBarcodeHelper, folded to lower case and bound to an IN list with one mark per candidate. The
 * lookups return nullopt when the code is blank or no row matches. The full product list is read
 * on a reader connection, the other queries on the writer.
 */
#include "core/database/catalog_store.h"

#include "core/database/pos_database.h"

#include <algorithm>

#include "core/database/like_pattern.h"
#include "utils/ean_barcode_helper.h"
#include "utils/log.h"

namespace {

// Marks for an IN list: "?, ?, ?".
QString placeholders(qsizetype count)
{
    QStringList marks;
    for (qsizetype i = 0; i < count; ++i)
        marks << QStringLiteral("?");
    return marks.join(QStringLiteral(", "));
}

// SQLite's LOWER folds A to Z only: "ÉTÉ" stored reads "ÉtÉ".
QString lowerAsSqlite(const QString& value)
{
    QString lower = value;
    for (QChar& c : lower) {
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + (u'a' - u'A'));
    }
    return lower;
}

// The candidates as the lookups compare them with LOWER(TRIM(column)): each both fully lower-cased
// and folded as SQLite folds, so that a code typed as it was stored is found whatever its
// accented capitals.
QStringList lowerCased(const QStringList& values)
{
    QStringList result;
    for (const QString& value : values) {
        // For "ÉTÉ" this yields "été" and "ÉtÉ"; the second is what SQLite makes of a stored
        // "ÉTÉ". A plain "AB12" gives "ab12" both ways and is kept once, which keeps the IN list
        // short.
        for (const QString& lower : {value.toLower(), lowerAsSqlite(value)}) {
            if (!result.contains(lower))
                result << lower;
        }
    }
    return result;
}

// Binds the list once for each of two IN lists in the same statement, whose plain "?" marks each
// take a value of their own. Candidates a and b are bound as a, b, a, b.
QVariantList twice(const QStringList& values)
{
    QVariantList bound;
    for (int pass = 0; pass < 2; ++pass) {
        for (const QString& value : values)
            bound << value;
    }
    return bound;
}

enum class CodeColumn { barcode, ref };

QString makeCodeLookupSql(CodeColumn column, qsizetype count)
{
    return QStringLiteral("SELECT * FROM products WHERE LOWER(TRIM(%1)) IN (%2) LIMIT 1")
        .arg(column == CodeColumn::barcode ? QStringLiteral("barcode") : QStringLiteral("ref"), placeholders(count));
}

// The lookup of one code column among `count` candidates. The texts of the usual counts are
// made once: a scan is one of the busiest calls of a till.
QString codeLookupSql(CodeColumn column, qsizetype count)
{
    constexpr qsizetype kKept = 8;
    const auto keep = [](CodeColumn c) {
        QList<QString> texts;
        // Starts at 0 so that the position in the list equals the number of marks: at(3) holds the
        // text with three. Starting at 1 would shift each text by one and leave the bound values
        // out of step with the marks.
        for (qsizetype n = 0; n <= kKept; ++n)
            texts << makeCodeLookupSql(c, n);
        return texts;
    };
    static const QList<QString> byBarcode = keep(CodeColumn::barcode);
    static const QList<QString> byRef = keep(CodeColumn::ref);
    // Nine texts are kept, for counts 0 to 8; a longer candidate list would run past the end of
    // the list, so its text is built on the spot.
    if (count > kKept)
        return makeCodeLookupSql(column, count);
    return (column == CodeColumn::barcode ? byBarcode : byRef).at(count);
}

std::optional<Product> firstProduct(SqliteConnection& handle, const QString& sql, const QVariantList& args)
{
    Statement statement = handle.prepare(sql);
    statement.bindAll(args);
    const QList<Product> rows = readProductRows(statement);
    if (rows.isEmpty())
        return std::nullopt;
    return rows.first();
}

} // namespace

QList<Product> CatalogStore::getProducts(const QString& search)
{
    // The catalogue load: a long read, on a reader.
    const ConnectionLease lease = _db.reader();
    SqliteConnection& handle = *lease;
    const QString term = search.trimmed();
    if (term.isEmpty()) {
        Statement statement = handle.prepare(QStringLiteral("SELECT * FROM products ORDER BY category ASC, subcategory ASC, label ASC"));
        return readProductRows(statement);
    }
    const QString pattern = literalContainsPattern(term);
    // The numbered mark ?1 stands four times in the text but is a single parameter, so one bind
    // serves all four columns. The ESCAPE clause goes with the pattern helper: a % or _ typed by
    // the user must be matched as itself.
    Statement statement = handle.prepare(QStringLiteral(
        "SELECT * FROM products WHERE label LIKE ?1 ESCAPE '\\' OR ref LIKE ?1 ESCAPE '\\' OR barcode LIKE ?1 ESCAPE '\\' "
        "OR pack_barcode LIKE ?1 ESCAPE '\\' ORDER BY category ASC, subcategory ASC, label ASC"));
    statement.bind(0, pattern);
    return readProductRows(statement);
}

std::optional<Product> CatalogStore::getProductByBarcode(const QString& code)
{
    const QString text = code.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    const QStringList candidates = lowerCased(EanBarcodeHelper::getBarcodeCandidates(text));
    if (candidates.isEmpty())
        return std::nullopt;
    QVariantList bound;
    bound.reserve(candidates.size());
    for (const QString& candidate : candidates)
        bound << candidate;
    const QString barcodeSql = codeLookupSql(CodeColumn::barcode, candidates.size());
    const QString refSql = codeLookupSql(CodeColumn::ref, candidates.size());
    // A barcode match is taken before a reference match, as the one OR'ed statement did (its
    // barcode index was walked first); the reference is only looked up when no barcode answers.
    const ConnectionLease lease = _db.writer();
    if (std::optional<Product> product = firstProduct(*lease, barcodeSql, bound))
        return product;
    return firstProduct(*lease, refSql, bound);
}

std::optional<ProductPackLookup> CatalogStore::getProductByBarcodeOrPack(const QString& code)
{
    const QString text = code.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    const ConnectionLease lease = _db.writer();
    SqliteConnection& handle = *lease;
    // The pack is tried first, and only counts when it has a quantity above 1 and a price. A row
    // whose pack_barcode matches but whose pack price is 0 is passed over, and the code is then
    // looked up as a unit barcode or reference. The flag in the result tells the caller which of
    // the two was scanned.
    if (std::optional<Product> pack = firstProduct(handle,
            QStringLiteral("SELECT * FROM products WHERE pack_barcode = ? AND pack_qty > 1 AND pack_price_ttc > 0 LIMIT 1"), { text }))
        return ProductPackLookup { true, *pack };
    if (std::optional<Product> product = firstProduct(handle,
            QStringLiteral("SELECT * FROM products WHERE barcode = ?1 OR LOWER(ref) = LOWER(?1) LIMIT 1"), { text }))
        return ProductPackLookup { false, *product };
    return std::nullopt;
}

std::optional<VariantLookup> CatalogStore::getVariantByBarcode(const QString& code)
{
    const QString text = code.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    // The typed text goes in beside the helper's candidates because the same list is compared with
    // the SKU, which need not look like a barcode. It also keeps the list from being empty;
    // duplicates are dropped by lowerCased.
    const QStringList candidates = lowerCased(QStringList { text } + EanBarcodeHelper::getBarcodeCandidates(text));
    const ConnectionLease lease = _db.writer();
    SqliteConnection& handle = *lease;
    const QString marks = placeholders(candidates.size());
    // A NULL barcode or SKU reads as empty text, which no candidate equals.
    const QList<QVariantMap> rows = handle.query(QStringLiteral("SELECT * FROM product_variants WHERE is_active = 1 AND "
                                                                "(LOWER(TRIM(barcode)) IN (%1) OR LOWER(TRIM(sku)) IN (%1)) LIMIT 1")
                                                     .arg(marks),
        twice(candidates));
    if (rows.isEmpty())
        return std::nullopt;
    const ProductVariant variant = ProductVariant::fromMap(rows.first());
    const std::optional<Product> parent = firstProduct(handle, QStringLiteral("SELECT * FROM products WHERE id = ? LIMIT 1"),
        { variant.parent_product_id });
    // A variant whose parent product is gone is reported as not found, since the result has to
    // carry both.
    if (!parent)
        return std::nullopt;
    return VariantLookup { *parent, variant };
}

QList<ProductVariant> CatalogStore::getVariantsForProduct(qint64 productId, bool onlyActive)
{
    const QString sql = onlyActive
        ? QStringLiteral("SELECT * FROM product_variants WHERE parent_product_id = ? AND is_active = 1 "
                         "ORDER BY size_label ASC, color_label ASC, id ASC")
        : QStringLiteral("SELECT * FROM product_variants WHERE parent_product_id = ? ORDER BY size_label ASC, color_label ASC, id ASC");
    QList<ProductVariant> variants;
    for (const QVariantMap& row : _db.writer()->query(sql, { productId }))
        variants.append(ProductVariant::fromMap(row));
    return variants;
}

QList<Product> CatalogStore::getLowStockProducts(std::optional<qint64> supplierId)
{
    const ConnectionLease lease = _db.writer();
    SqliteConnection& handle = *lease;
    // An alert level of 0 means none is set: stock 5 with alert 5 is listed, stock 3 with alert 0
    // is not, stock 0 is listed either way. The outer parentheses keep the OR together when the
    // supplier filter is appended with AND.
    const QString low = QStringLiteral("SELECT * FROM products WHERE is_service = 0 AND "
                                       "((min_stock_alert > 0 AND stock_reel <= min_stock_alert) OR stock_reel <= 0)");
    const QString order = QStringLiteral(" ORDER BY stock_reel ASC, label ASC");
    Statement statement = handle.prepare(supplierId ? low + QStringLiteral(" AND supplier_id = ?") + order : low + order);
    if (supplierId)
        statement.bind(0, *supplierId);
    return readProductRows(statement);
}

QStringList CatalogStore::getCategories()
{
    const ConnectionLease lease = _db.writer();
    SqliteConnection& handle = *lease;
    const QString all = QStringLiteral("Tous");
    QStringList names;
    // Names from both sources pass through here, so a category present in products and in the
    // categories table is listed once. The check is case-sensitive: "Vins" and "vins" both stay.
    const auto add = [&](const QVariant& value) {
        const QString name = value.toString().trimmed();
        if (!name.isEmpty() && name != all && !names.contains(name))
            names << name;
    };
    for (const QVariantMap& row : handle.query(QStringLiteral("SELECT DISTINCT category FROM products WHERE category IS NOT NULL")))
        add(row.value(QStringLiteral("category")));
    try {
        for (const QVariantMap& row : handle.query(QStringLiteral(
                 "SELECT name FROM categories WHERE (parent_id IS NULL OR parent_id = 0) AND TRIM(name) <> ''")))
            add(row.value(QStringLiteral("name")));
    } catch (const std::exception& error) {
        // The categories table is optional here: the products' own categories still list.
        kWarning("PosDatabase") << "Category table not read for the category list:" << error.what();
    }
    // Plain character order, not the locale's: "Zoo" comes before "Épicerie". "Tous" is put in
    // front after the sort, otherwise it would land among the T's.
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) { return a < b; });
    names.prepend(all);
    return names;
}
