#include "core/database/pos_database.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>

#include <algorithm>
#include <cmath>

#include "core/database/pos_database_reports_pass.h"
#include "models/record_reading.h"
#include "utils/iso_date_time.h"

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

// The catalogue once per report, indexed by id and by reference (the later product in
// catalogue order wins a shared reference). Grows with the catalogue, not with the sales.
struct Catalog {
    QHash<qint64, CatalogProduct> byId;
    QHash<QString, qint64> byRef;

    explicit Catalog(SqliteConnection& txn)
    {
        Statement st = txn.prepare(QStringLiteral("SELECT id, ref, label, category, price_ttc, vat_rate, cost_price_ht FROM products "
                                                  "ORDER BY category, subcategory, label"));
        while (st.step()) {
            CatalogProduct p;
            p.ref = st.text(1);
            p.refKey = p.ref.trimmed().toLower();
            p.label = st.text(2);
            p.category = st.text(3);
            p.priceTtc = st.real(4);
            p.vatRate = st.real(5);
            p.costPriceHt = st.real(6);
            const qint64 id = st.integer(0);
            if (!p.refKey.isEmpty())
                byRef.insert(p.refKey, id);
            byId.insert(id, std::move(p));
        }
    }
};

// The line fields, in the order of the paths of the line extraction below.
enum LineField { kProductId, kProductRef, kProductLabel, kQuantity, kUnitPrice, kDiscountType, kDiscountPercent,
    kDiscountAmount, kVatRate, kVatOverride, kIsComp, kFieldCount };

const char* const kLineSql = "json_extract(j.value, '$.product_id', '$.product_ref', '$.product_label', '$.quantity', "
                             "'$.unit_price_ttc', '$.discount_type', '$.discount_percent', '$.discount_amount', '$.vat_rate', "
                             "'$.vat_rate_override', '$.is_comp')";

[[noreturn]] void unreadableLine(const QString& localRef, const char* key)
{
    throw RecordFormatError(QStringLiteral("Ligne illisible dans le ticket %1 (« %2 »)").arg(localRef, QLatin1String(key)));
}

double requiredNumber(const QJsonArray& fields, int field, const QString& localRef, const char* key)
{
    const QJsonValue v = fields.at(field);
    if (!v.isDouble())
        unreadableLine(localRef, key);
    return v.toDouble();
}

std::optional<double> optionalNumber(const QJsonArray& fields, int field, const QString& localRef, const char* key)
{
    const QJsonValue v = fields.at(field);
    if (v.isNull() || v.isUndefined())
        return std::nullopt;
    if (!v.isDouble())
        unreadableLine(localRef, key);
    return v.toDouble();
}

QString jsonText(const QJsonValue& v)
{
    if (v.isString())
        return v.toString();
    if (v.isDouble())
        return v.toVariant().toString();
    return QString();
}

// A stored line resolved against the catalogue the way the ticket reader resolves it: by id
// unless the reference shows the id now names another article, then by reference, else a
// placeholder costed at 0 under "Général".
ProfitMarginPass::Line readLine(const QJsonArray& f, const Catalog& catalog, const QString& localRef)
{
    ProfitMarginPass::Line line;
    const std::optional<double> rawId = optionalNumber(f, kProductId, localRef, "product_id");
    const qint64 id = rawId ? static_cast<qint64>(*rawId) : 0;
    const QString lineRef = jsonText(f.at(kProductRef)).trimmed();
    const QString lineLabel = jsonText(f.at(kProductLabel)).trimmed();
    line.quantity = requiredNumber(f, kQuantity, localRef, "quantity");
    line.unitPriceTtc = requiredNumber(f, kUnitPrice, localRef, "unit_price_ttc");
    const double discountPercent = optionalNumber(f, kDiscountPercent, localRef, "discount_percent").value_or(0);
    const double discountAmount = optionalNumber(f, kDiscountAmount, localRef, "discount_amount").value_or(0);
    const std::optional<double> lineVat = optionalNumber(f, kVatRate, localRef, "vat_rate");
    const std::optional<double> vatOverride = optionalNumber(f, kVatOverride, localRef, "vat_rate_override");
    const QJsonValue comp = f.at(kIsComp);
    line.isComp = comp.isBool() ? comp.toBool() : (comp.isDouble() && comp.toDouble() == 1.0);

    const CatalogProduct* product = nullptr;
    if (id >= 1) {
        auto found = catalog.byId.constFind(id);
        if (found != catalog.byId.constEnd() && (lineRef.isEmpty() || lineRef.toLower() == found->refKey))
            product = &*found;
    }
    if (!product && !lineRef.isEmpty()) {
        auto ref = catalog.byRef.constFind(lineRef.toLower());
        auto byId = ref != catalog.byRef.constEnd() ? catalog.byId.constFind(*ref) : catalog.byId.constEnd();
        if (byId != catalog.byId.constEnd()) {
            product = &*byId;
            line.productId = *ref;
        }
    } else if (product) {
        line.productId = id;
    }

    double productVat = 20;
    if (product) {
        line.ref = product->ref;
        line.label = product->label;
        line.category = product->category.isEmpty() ? QStringLiteral("Autres") : product->category;
        line.priceTtc = product->priceTtc;
        line.costPriceHt = product->costPriceHt;
        productVat = product->vatRate;
        if (lineVat && std::fabs(*lineVat - productVat) > 0.001)
            productVat = *lineVat;
    } else {
        line.productId = id;
        line.ref = lineRef.isEmpty() ? QStringLiteral("REF") : lineRef;
        line.label = lineLabel.isEmpty() ? QStringLiteral("Article") : lineLabel;
        line.category = QStringLiteral("Général");
        line.priceTtc = line.unitPriceTtc;
        line.costPriceHt = 0;
        productVat = lineVat.value_or(20);
    }
    line.vatRate = vatOverride.value_or(productVat);

    const double unit = line.unitPriceTtc;
    if (line.isComp)
        line.discountedUnitTtc = 0;
    else if (unit < 0)
        line.discountedUnitTtc = unit;
    else if (jsonText(f.at(kDiscountType)) == QLatin1String("amount"))
        line.discountedUnitTtc = std::clamp(unit - discountAmount, 0.0, unit);
    else
        line.discountedUnitTtc = unit * (1.0 - discountPercent / 100.0);
    return line;
}

std::optional<QString> optionalColumn(const Statement& st, int column)
{
    if (st.isNull(column))
        return std::nullopt;
    return st.text(column);
}

} // namespace

QVariantMap PosDatabase::getProfitMarginStats(const std::optional<QDateTime>& startDate, const std::optional<QDateTime>& endDate)
{
    SqliteConnection& handle = database();
    Transaction snapshot(handle, Transaction::Mode::Deferred);
    QVariantMap stats = _profitMarginStatsInTxn(handle, startDate, endDate);
    snapshot.commit();
    return stats;
}

QVariantMap PosDatabase::_profitMarginStatsInTxn(SqliteConnection& txn, const std::optional<QDateTime>& startDate,
    const std::optional<QDateTime>& endDate)
{
    const Catalog catalog(txn);

    QStringList conditions;
    QVariantList args;
    if (startDate) {
        conditions << QStringLiteral("s.created_at >= ?");
        args << IsoDateTime::toText(*startDate);
    }
    if (endDate) {
        conditions << QStringLiteral("s.created_at <= ?");
        args << IsoDateTime::toText(*endDate);
    }
    // One row per line (a ticket without lines gives one row of null line columns), tickets
    // newest first through idx_sales_created_at; the ticket columns are read once per ticket.
    QString sql = QStringLiteral("SELECT s.rowid, s.local_ref, s.created_at, s.customer_id, s.customer_name, s.total_ht, s.total_vat, "
                                 "s.total_ttc, s.discount_total, s.payment_method, s.cash_amount, s.card_amount, "
                                 "s.meal_voucher_amount, s.check_amount, s.transfer_amount, s.mobile_pay_amount, s.voucher_amount, "
                                 "s.credit_amount, s.cashier_name, s.order_type, s.table_id, s.waiter_name, s.guest_count, "
                                 "s.tip_amount, s.service_charge_amount, s.is_comp, j.id, typeof(j.key), j.type, ")
        + QLatin1String(kLineSql)
        + QStringLiteral(" FROM sales s LEFT JOIN json_each(COALESCE(s.items_json, '[]')) j");
    if (!conditions.isEmpty())
        sql += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    sql += QStringLiteral(" ORDER BY s.created_at DESC");

    ProfitMarginPass pass;
    Statement st = txn.prepare(sql);
    st.bindAll(args);
    qint64 currentRow = 0;
    bool first = true;
    QString localRef;
    while (st.step()) {
        const qint64 rowId = st.integer(0);
        if (first || rowId != currentRow) {
            first = false;
            currentRow = rowId;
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
        }
        if (st.isNull(26))
            continue; // no line
        // An element of an array has an integer key; anything else means items_json is not a list.
        if (st.text(27) != QLatin1String("integer"))
            throw RecordFormatError(QStringLiteral("Liste de lignes illisible dans le ticket %1").arg(localRef));
        if (st.text(28) != QLatin1String("object"))
            unreadableLine(localRef, "items_json");
        const QJsonArray fields = QJsonDocument::fromJson(st.text(29).toUtf8()).array();
        if (fields.size() != kFieldCount)
            unreadableLine(localRef, "items_json");
        pass.addLine(readLine(fields, catalog, localRef));
    }
    return pass.result();
}
