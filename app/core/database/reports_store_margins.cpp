#include "core/database/reports_store.h"

#include "core/database/pos_database.h"
#include "core/database/sales_store.h"

#include <QHash>
#include <QVariant>

#include <algorithm>
#include <array>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>
#include <cmath>

#include "core/database/reports_store_pass.h"
#include "models/line_placeholder.h"
#include "models/line_price.h"
#include "utils/iso_date_time.h"
#include "utils/json_text.h"
#include "utils/log.h"

namespace {

struct CatalogProduct {
    QString ref;
    QString refKey; // trimmed, lower-cased
    QString label;
    QString category;
    double priceTtc = 0;
    double vatRate = 0;
    double costPriceHt = 0;
};

// The articles a report meets, read from the report's snapshot as its lines name them: by id,
// one row each, remembered (misses too) for the rest of the report. A report reads only the
// products its tickets name, whatever the size of the catalogue. The index by reference (the
// later product in catalogue order wins a shared reference) is read whole, once, and only when
// a line's id does not give its article. Not thread-safe; one object per report.
class Catalog {
public:
    explicit Catalog(SqliteConnection& txn)
        : _txn(txn)
    {
    }

    // The article of `id`, or null; valid until the next lookup.
    const CatalogProduct* byId(qint64 id)
    {
        auto found = _byId.constFind(id);
        if (found == _byId.constEnd() && !_whole && ++_lookups >= _lookupsBeforeScan && scanWhenCheaper())
            found = _byId.constFind(id);
        if (found == _byId.constEnd() && _whole)
            return nullptr;
        if (found == _byId.constEnd()) {
            // The connection keeps the statement prepared: a lookup binds and steps it.
            static const QString sql = QStringLiteral("SELECT ref, label, category, price_ttc, vat_rate, cost_price_ht FROM products WHERE id = ?");
            std::optional<CatalogProduct> product;
            Statement st = _txn.prepare(sql);
            st.bind(0, id);
            if (st.step())
                product = productAt(st, 0);
            found = _byId.insert(id, product);
        }
        return found->has_value() ? &**found : nullptr;
    }

    std::optional<qint64> idOfRef(const QString& refKey)
    {
        if (!_refsRead) {
            _refsRead = true;
            Statement st = _txn.prepare(QStringLiteral("SELECT id, ref FROM products ORDER BY category, subcategory, label"));
            while (st.step()) {
                const QString key = st.text(1).trimmed().toLower();
                if (!key.isEmpty())
                    _byRef.insert(key, st.integer(0));
            }
        }
        const auto found = _byRef.constFind(refKey);
        return found != _byRef.constEnd() ? std::optional<qint64>(*found) : std::nullopt;
    }

private:
    // A report that names a large part of the catalogue reads it in one pass rather than by as
    // many lookups: once the lookups reach a quarter of the catalogue's rows, the rest is read.
    bool scanWhenCheaper()
    {
        if (_catalogueRows < 0) {
            Statement count = _txn.prepare(QStringLiteral("SELECT COUNT(*) FROM products"));
            _catalogueRows = count.step() ? count.integer(0) : 0;
        }
        _lookupsBeforeScan = std::max<qint64>(_lookupsBeforeScan, _catalogueRows / 4);
        if (_lookups < _lookupsBeforeScan)
            return false;
        Statement st = _txn.prepare(QStringLiteral("SELECT id, ref, label, category, price_ttc, vat_rate, cost_price_ht FROM products"));
        while (st.step())
            _byId.insert(st.integer(0), productAt(st, 1));
        _whole = true;
        return true;
    }

    static CatalogProduct productAt(const Statement& st, int first)
    {
        CatalogProduct p;
        p.ref = st.text(first);
        p.refKey = p.ref.trimmed().toLower();
        p.label = st.text(first + 1);
        p.category = st.text(first + 2);
        p.priceTtc = st.real(first + 3);
        p.vatRate = st.real(first + 4);
        p.costPriceHt = st.real(first + 5);
        return p;
    }

    SqliteConnection& _txn;
    QHash<qint64, std::optional<CatalogProduct>> _byId;
    qint64 _lookups = 0;
    qint64 _lookupsBeforeScan = 2048; // below that, the catalogue is not even counted
    qint64 _catalogueRows = -1;
    bool _whole = false; // every article is in _byId: an id not there is no article
    bool _refsRead = false;
    QHash<QString, qint64> _byRef;
};

// The line fields, in the order of the paths of the line extraction below.
enum LineField { kProductId, kProductRef, kProductLabel, kQuantity, kUnitPrice, kDiscountType, kDiscountPercent,
    kDiscountAmount, kVatRate, kVatOverride, kIsComp, kFieldCount };

const char* const kLineSql = "json_extract(j.value, '$.product_id', '$.product_ref', '$.product_label', '$.quantity', "
                             "'$.unit_price_ttc', '$.discount_type', '$.discount_percent', '$.discount_amount', '$.vat_rate', "
                             "'$.vat_rate_override', '$.is_comp')";

// A value of a line that must be a number and is not.
struct UnreadableLine {};

// The line's values as the multi-path extract wrote them, read in place by the shared reader.
using Fields = std::array<JsonText::Scalar, kFieldCount>;
using Kind = JsonText::Scalar::Kind;

bool readFields(std::string_view text, Fields& out)
{
    return JsonText::readArray(text, out.data(), out.size());
}

double requiredNumber(const JsonText::Scalar& v)
{
    if (v.kind != Kind::number)
        throw UnreadableLine {};
    return v.number;
}

std::optional<double> optionalNumber(const JsonText::Scalar& v)
{
    if (v.kind == Kind::null)
        return std::nullopt;
    return requiredNumber(v);
}

// A number, or text that reads as one.
std::optional<double> lenientNumber(const JsonText::Scalar& v)
{
    if (v.kind == Kind::number)
        return v.number;
    bool ok = false;
    const double value = v.text().trimmed().toDouble(&ok);
    return ok ? std::optional<double>(value) : std::nullopt;
}

// A text value as the line means it: a string, or a number written as text ("123").
QString jsonText(const JsonText::Scalar& v)
{
    if (v.kind == Kind::string)
        return v.text();
    if (v.kind == Kind::number)
        return QVariant(v.number).toString();
    return QString();
}

// The article a line resolves to, the way the ticket reader resolves it: by id unless the
// reference shows the id now names another article, then by reference, else a placeholder
// costed at 0 under "Général".
struct ResolvedProduct {
    bool placeholder = false;
    qint64 productId = 0;
    QString ref, label, category;
    double priceTtc = 0, costPriceHt = 0, vatRate = 20;
};

ResolvedProduct resolveProduct(qint64 id, const QString& lineRef, const QString& lineLabel, Catalog& catalog)
{
    const CatalogProduct* product = nullptr;
    ResolvedProduct r;
    if (id >= 1) {
        const CatalogProduct* found = catalog.byId(id);
        if (found && (lineRef.isEmpty() || lineRef.toLower() == found->refKey)) {
            product = found;
            r.productId = id;
        }
    }
    if (!product && !lineRef.isEmpty()) {
        if (const std::optional<qint64> refId = catalog.idOfRef(lineRef.toLower())) {
            product = catalog.byId(*refId);
            r.productId = *refId;
        }
    }
    if (product) {
        r.ref = product->ref;
        r.label = product->label;
        r.category = product->category.isEmpty() ? QStringLiteral("Autres") : product->category;
        r.priceTtc = product->priceTtc;
        r.costPriceHt = product->costPriceHt;
        r.vatRate = product->vatRate;
    } else {
        const Product placeholder = placeholderProductForLine(
            { { QStringLiteral("product_ref"), lineRef }, { QStringLiteral("product_label"), lineLabel } });
        r.placeholder = true;
        r.productId = id;
        r.ref = placeholder.ref;
        r.label = placeholder.label;
        r.category = placeholder.category;
    }
    return r;
}

// The numbers of a stored line.
struct LineNumbers {
    double quantity = 0, unitPriceTtc = 0, discountPercent = 0, discountAmount = 0;
    std::optional<double> vatRate, vatOverride;
    bool isComp = false;
    bool amountDiscount = false;
};

// The line figures; the line refers to the texts of `r`, which must outlive its use.
ProfitMarginPass::Line finishLine(const ResolvedProduct& r, const LineNumbers& n)
{
    ProfitMarginPass::Line line;
    line.productId = r.productId;
    line.ref = &r.ref;
    line.label = &r.label;
    line.category = &r.category;
    line.quantity = n.quantity;
    line.unitPriceTtc = n.unitPriceTtc;
    line.isComp = n.isComp;
    line.costPriceHt = r.costPriceHt;
    double productVat = r.vatRate;
    if (r.placeholder) {
        line.priceTtc = n.unitPriceTtc;
        productVat = n.vatRate.value_or(20);
    } else {
        line.priceTtc = r.priceTtc;
        if (n.vatRate && std::fabs(*n.vatRate - productVat) > 0.001)
            productVat = *n.vatRate;
    }
    line.vatRate = n.vatOverride.value_or(productVat);
    line.discountedUnitTtc = LinePrice::discountedUnitTtc(n.unitPriceTtc, n.isComp, n.amountDiscount, n.discountAmount, n.discountPercent);
    return line;
}

// Resolutions already made in this report, by the line's product id and its reference and
// label as stored; lines of one article repeat, so most lines skip the text work. Each one also
// keeps the pass's rows of its article and category, so a line costs one lookup here and none
// in the pass. Entries never move: the lines and the pass point into them.
class ResolutionCache {
public:
    struct Entry {
        Kind refKind = Kind::null, labelKind = Kind::null;
        size_t refSize = 0;
        std::string texts; // the reference's bytes, then the label's
        ResolvedProduct resolved;
        int productRow = -1;
        int categoryRow = -1;
        Entry* next = nullptr; // another entry of the same id

        // The texts as written: one written form always reads as the same text, and two
        // numbers written apart are two references.
        bool matches(const JsonText::Scalar& ref, const JsonText::Scalar& label) const
        {
            return refKind == ref.kind && labelKind == label.kind && refSize == ref.raw.size()
                && texts.size() == ref.raw.size() + label.raw.size() && texts.compare(0, refSize, ref.raw) == 0
                && texts.compare(refSize, std::string::npos, label.raw) == 0;
        }
    };

    explicit ResolutionCache(Catalog& catalog)
        : _catalog(catalog)
    {
    }

    Entry& resolve(qint64 id, const JsonText::Scalar& ref, const JsonText::Scalar& label)
    {
        Entry*& first = _byId[id];
        for (Entry* e = first; e; e = e->next) {
            if (e->matches(ref, label))
                return *e;
        }
        Entry& e = _entries.emplace_back();
        e.refKind = ref.kind;
        e.labelKind = label.kind;
        e.refSize = ref.raw.size();
        e.texts.reserve(ref.raw.size() + label.raw.size());
        e.texts.append(ref.raw).append(label.raw);
        e.resolved = resolveProduct(id, jsonText(ref).trimmed(), jsonText(label).trimmed(), _catalog);
        e.next = first;
        first = &e;
        return e;
    }

private:
    Catalog& _catalog;
    std::deque<Entry> _entries;
    std::unordered_map<qint64, Entry*> _byId;
};

// The figures of a readable line; throws UnreadableLine when a number is not one.
ProfitMarginPass::Line readLine(const Fields& f, ResolutionCache& cache)
{
    LineNumbers n;
    const std::optional<double> rawId = optionalNumber(f[kProductId]);
    n.quantity = requiredNumber(f[kQuantity]);
    n.unitPriceTtc = requiredNumber(f[kUnitPrice]);
    n.discountPercent = optionalNumber(f[kDiscountPercent]).value_or(0);
    n.discountAmount = optionalNumber(f[kDiscountAmount]).value_or(0);
    n.vatRate = optionalNumber(f[kVatRate]);
    n.vatOverride = optionalNumber(f[kVatOverride]);
    const JsonText::Scalar& comp = f[kIsComp];
    n.isComp = comp.kind == Kind::boolean ? comp.boolean : (comp.kind == Kind::number && comp.number == 1.0);
    const JsonText::Scalar& type = f[kDiscountType];
    n.amountDiscount = type.kind == Kind::string && (type.escaped ? type.text() == QLatin1String("amount") : type.raw == "amount");
    const qint64 id = rawId ? static_cast<qint64>(*rawId) : 0;
    ResolutionCache::Entry& entry = cache.resolve(id, f[kProductRef], f[kProductLabel]);
    ProfitMarginPass::Line line = finishLine(entry.resolved, n);
    line.productRowHint = &entry.productRow;
    line.categoryRowHint = &entry.categoryRow;
    return line;
}

// A line that cannot be read as it stands, the way the ticket reader keeps it: a placeholder
// article (cost 0, "Général") with what can be read of its quantity and price, no discount.
void unreadableLine(const Fields& f, ResolvedProduct& r, LineNumbers& n)
{
    r = ResolvedProduct {};
    r.placeholder = true;
    r.productId = f[kProductId].kind == Kind::number ? static_cast<qint64>(f[kProductId].number) : 0;
    const Product placeholder = placeholderProductForLine(
        { { QStringLiteral("product_ref"), jsonText(f[kProductRef]) }, { QStringLiteral("product_label"), jsonText(f[kProductLabel]) } });
    r.ref = placeholder.ref;
    r.label = placeholder.label;
    r.category = placeholder.category;
    n = LineNumbers {};
    if (f[kVatRate].kind == Kind::number)
        n.vatRate = f[kVatRate].number;
    n.quantity = lenientNumber(f[kQuantity]).value_or(1.0);
    n.unitPriceTtc = lenientNumber(f[kUnitPrice]).value_or(0.0);
}

std::optional<QString> optionalColumn(const Statement& st, int column)
{
    if (st.isNull(column))
        return std::nullopt;
    return st.text(column);
}

// The names of the line fields, in the order of LineField.
constexpr std::array<std::string_view, kFieldCount> kLineKeys { "product_id", "product_ref", "product_label", "quantity",
    "unit_price_ttc", "discount_type", "discount_percent", "discount_amount", "vat_rate", "vat_rate_override", "is_comp" };

// One element of a ticket's line list: `fields` in the order of LineField, null when the
// element is no object. A line that is not an object, or whose values are not what a line
// holds, is kept the way the ticket reader keeps it.
void addStoredLine(ProfitMarginPass& pass, ResolutionCache& cache, const QString& localRef, const JsonText::Scalar* fields)
{
    Fields f;
    if (fields) {
        std::copy(fields, fields + kFieldCount, f.begin());
        try {
            pass.addLine(readLine(f, cache));
            return;
        } catch (const UnreadableLine&) {
            // a number that is not one: kept as below
        }
    }
    kWarning("PosDatabase") << "ticket" << localRef << "has an unreadable line; counted as a placeholder";
    ResolvedProduct resolved;
    LineNumbers numbers;
    unreadableLine(fields ? f : Fields {}, resolved, numbers);
    pass.addLine(finishLine(resolved, numbers));
}

// The lines of the ticket at `rowId` as SQLite reads its list: elements of a JSON list, each
// line's fields by one multi-path extract. A list that is not JSON, or not a list, counts no
// line.
void addLinesReadBySqlite(SqliteConnection& txn, qint64 rowId, ProfitMarginPass& pass, ResolutionCache& cache, const QString& localRef)
{
    struct Element {
        bool object = false;
        QByteArray fields;
    };
    std::vector<Element> elements;
    try {
        Statement st = txn.prepare(QStringLiteral("SELECT typeof(j.key) = 'integer', j.type = 'object', ") + QLatin1String(kLineSql)
            + QStringLiteral(" FROM sales s, json_each(COALESCE(s.items_json, '[]')) j WHERE s.rowid = ?"));
        st.bind(0, rowId);
        while (st.step()) {
            // The elements of a list have integer keys.
            if (st.integer(0) == 0) {
                kWarning("PosDatabase") << "ticket" << localRef << "has no readable line list; counted without its lines";
                return;
            }
            const bool object = st.integer(1) != 0;
            elements.push_back({ object, object ? st.utf8(2).toByteArray() : QByteArray() });
        }
    } catch (const SqliteError&) {
        kWarning("PosDatabase") << "ticket" << localRef << "has a line list that is not JSON; counted without its lines";
        return;
    }
    for (const Element& element : elements) {
        Fields fields;
        if (element.object && readFields(std::string_view(element.fields.constData(), size_t(element.fields.size())), fields)) {
            addStoredLine(pass, cache, localRef, fields.data());
            continue;
        }
        addStoredLine(pass, cache, localRef, nullptr);
    }
}

} // namespace

ReportsStore::ReportsStore(PosDatabase& db)
    : _db(db)
{
}

QList<SaleOrder> ReportsStore::getSalesByDateRange(const std::optional<QDateTime>& startDate, const std::optional<QDateTime>& endDate)
{
    QStringList conditions { QStringLiteral("COALESCE(cancelled_at, '') = ''") };
    QVariantList args;
    if (startDate) {
        conditions << QStringLiteral("created_at >= ?");
        args << IsoDateTime::toText(*startDate);
    }
    if (endDate) {
        conditions << QStringLiteral("created_at <= ?");
        args << IsoDateTime::toText(*endDate);
    }
    QString sql = QStringLiteral("SELECT * FROM sales");
    if (!conditions.isEmpty())
        sql += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    sql += QStringLiteral(" ORDER BY created_at DESC");
    return _db.sales().parseSalesRows(_db.reader()->query(sql, args));
}

QVariantMap ReportsStore::getProfitMarginStats(const std::optional<QDateTime>& startDate, const std::optional<QDateTime>& endDate)
{
    const ConnectionLease lease = _db.reader();
    SqliteConnection& handle = *lease;
    Transaction snapshot(handle, Transaction::Mode::Deferred);
    QVariantMap stats = _profitMarginStatsInTxn(handle, startDate, endDate);
    snapshot.commit();
    return stats;
}

QVariantMap ReportsStore::_profitMarginStatsInTxn(SqliteConnection& txn, const std::optional<QDateTime>& startDate,
    const std::optional<QDateTime>& endDate, const std::pair<QString, QVariantList>& ticketCondition)
{
    Catalog catalog(txn);

    // A cancelled ticket keeps its fiscal row, marked cancelled; it counts nowhere.
    QStringList conditions { QStringLiteral("COALESCE(s.cancelled_at, '') = ''") };
    QVariantList args;
    if (startDate) {
        conditions << QStringLiteral("s.created_at >= ?");
        args << IsoDateTime::toText(*startDate);
    }
    if (endDate) {
        conditions << QStringLiteral("s.created_at <= ?");
        args << IsoDateTime::toText(*endDate);
    }
    if (!ticketCondition.first.isEmpty()) {
        conditions << ticketCondition.first;
        args << ticketCondition.second;
    }
    // One row per ticket, newest first through idx_sales_created_at. Each line list is read in
    // place here, once, picking the fields the statistics read from each line; a list this reader
    // does not take as it stands (not JSON, not a list, or values it refuses) is read by SQLite
    // the way it always was, alone.
    QString sql = QStringLiteral("SELECT s.rowid, s.local_ref, s.created_at, s.customer_id, s.customer_name, s.total_ht, "
                                 "s.total_vat, s.total_ttc, s.discount_total, s.payment_method, s.cash_amount, s.card_amount, "
                                 "s.meal_voucher_amount, s.check_amount, s.transfer_amount, s.mobile_pay_amount, "
                                 "s.voucher_amount, s.credit_amount, s.cashier_name, s.order_type, s.table_id, s.waiter_name, "
                                 "s.guest_count, s.tip_amount, s.service_charge_amount, s.is_comp, s.items_json FROM sales s");
    if (!conditions.isEmpty())
        sql += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    sql += QStringLiteral(" ORDER BY s.created_at DESC");

    ProfitMarginPass pass;
    ResolutionCache cache(catalog);
    Statement st = txn.prepare(sql);
    st.bindAll(args);
    std::vector<JsonText::Scalar> values;
    std::vector<bool> objects;
    QString localRef;
    while (st.step()) {
        ProfitMarginPass::Ticket t;
        t.localRef = st.text(1);
        localRef = t.localRef;
        t.createdAt = st.text(2);
        t.customerId = st.integer(3);
        t.customerName = st.text(4);
        t.totalHt = st.real(5);
        t.totalVat = st.real(6);
        t.totalTtc = st.real(7);
        t.discountTotal = st.real(8);
        t.paymentMethod = st.text(9);
        t.cashAmount = st.real(10);
        t.cardAmount = st.real(11);
        t.mealVoucherAmount = st.real(12);
        t.checkAmount = st.real(13);
        t.transferAmount = st.real(14);
        t.mobilePayAmount = st.real(15);
        t.voucherAmount = st.real(16);
        t.creditAmount = st.real(17);
        t.cashierName = st.text(18);
        t.orderType = optionalColumn(st, 19);
        t.tableId = optionalColumn(st, 20);
        t.waiterName = optionalColumn(st, 21);
        t.guestCount = st.integer(22);
        t.tipAmount = st.real(23);
        t.serviceChargeAmount = st.real(24);
        t.isComp = st.integer(25) != 0;
        pass.addTicket(t);

        const Statement::Type listType = st.type(26);
        if (listType == Statement::Type::Null)
            continue; // no line
        if (listType == Statement::Type::Text) {
            const QByteArrayView list = st.utf8(26);
            if (JsonText::readArrayMembers(std::string_view(list.data(), size_t(list.size())), kLineKeys.data(), kLineKeys.size(),
                    values, objects)) {
                for (size_t i = 0; i < objects.size(); ++i)
                    addStoredLine(pass, cache, localRef, objects[i] ? values.data() + i * kFieldCount : nullptr);
                continue;
            }
        }
        addLinesReadBySqlite(txn, st.integer(0), pass, cache, localRef);
    }
    return pass.result();
}
