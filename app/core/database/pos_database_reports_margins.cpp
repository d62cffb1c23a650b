/*
 * Computes the profit margin statistics of a period by streaming sales rows out of SQLite into a
 * ProfitMarginPass. The catalogue is loaded first; then one statement yields the ticket lines, a
 * change of rowid opens a ticket in the pass, and a line is resolved to an article, a VAT rate and
 * a discounted unit price before it is added. A line with unusable fields becomes a placeholder,
 * and an SQLite error causes one second pass with a guarded statement. Catalogue and sales have to
 * be read in one transaction, so that both show the same state.
 */
#include "core/database/pos_database.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>

#include <algorithm>
#include <cmath>

#include "core/database/pos_database_reports_pass.h"
#include "utils/iso_date_time.h"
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

// The catalogue once per report, indexed by id and by reference (the later product in
// catalogue order wins a shared reference). Grows with the catalogue, not with the sales.
struct Catalog {
    QHash<qint64, CatalogProduct> byId;
    // Keyed by refKey. Articles whose reference is blank are left out, so they can be found by id
    // alone.
    QHash<QString, qint64> byRef;

    explicit Catalog(SqliteConnection& txn)
    {
        Statement st = txn.prepare(QStringLiteral("SELECT id, ref, label, category, price_ttc, vat_rate, cost_price_ht FROM products "
                                                  "ORDER BY category, subcategory, label"));
        // The column numbers follow the SELECT list above; a column inserted there shifts those
        // after it.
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
            // Done before the move below, which takes the texts out of p. An id put here is also
            // put in byId, so a hit by reference leads to an article.
            if (!p.refKey.isEmpty())
                byRef.insert(p.refKey, id);
            byId.insert(id, std::move(p));
        }
    }
};

// The line fields, in the order of the paths of the line extraction below.
enum LineField { kProductId, kProductRef, kProductLabel, kQuantity, kUnitPrice, kDiscountType, kDiscountPercent,
    kDiscountAmount, kVatRate, kVatOverride, kIsComp, kFieldCount };

// With several paths json_extract returns one JSON array with an element per path, null where the
// path is absent. An object therefore gives kFieldCount elements, and the order here has to match
// LineField.
const char* const kLineSql = "json_extract(j.value, '$.product_id', '$.product_ref', '$.product_label', '$.quantity', "
                             "'$.unit_price_ttc', '$.discount_type', '$.discount_percent', '$.discount_amount', '$.vat_rate', "
                             "'$.vat_rate_override', '$.is_comp')";

// A value of a line that must be a number and is not.
struct UnreadableLine {};

double requiredNumber(const QJsonArray& fields, int field)
{
    const QJsonValue v = fields.at(field);
    // An index past the end reads as undefined and also ends here. So does a number stored as
    // text, such as "2": the whole line then goes to unreadableLine, which can still read it.
    if (!v.isDouble())
        throw UnreadableLine {};
    return v.toDouble();
}

std::optional<double> optionalNumber(const QJsonArray& fields, int field)
{
    const QJsonValue v = fields.at(field);
    // Absent and null both mean "not given"; a value of another type makes the whole line
    // unreadable instead of being passed over.
    if (v.isNull() || v.isUndefined())
        return std::nullopt;
    if (!v.isDouble())
        throw UnreadableLine {};
    return v.toDouble();
}

// A number, or text that reads as one.
std::optional<double> lenientNumber(const QJsonValue& v)
{
    if (v.isDouble())
        return v.toDouble();
    bool ok = false;
    // A value that is neither number nor text gives an empty string here and so no result. The
    // decimal sign is the point: " 2.5 " reads as 2.5, "2,5" does not.
    const double value = v.toString().trimmed().toDouble(&ok);
    return ok ? std::optional<double>(value) : std::nullopt;
}

QString jsonText(const QJsonValue& v)
{
    if (v.isString())
        return v.toString();
    // A reference stored as the number 1024 becomes "1024" and can match a catalogue reference.
    // Null and booleans give an empty text.
    if (v.isDouble())
        return v.toVariant().toString();
    return QString();
}

// A stored line resolved against the catalogue the way the ticket reader resolves it: by id
// unless the reference shows the id now names another article, then by reference, else a
// placeholder costed at 0 under "Général".
ProfitMarginPass::Line readLine(const QJsonArray& f, const Catalog& catalog)
{
    ProfitMarginPass::Line line;
    const std::optional<double> rawId = optionalNumber(f, kProductId);
    const qint64 id = rawId ? static_cast<qint64>(*rawId) : 0;
    const QString lineRef = jsonText(f.at(kProductRef)).trimmed();
    const QString lineLabel = jsonText(f.at(kProductLabel)).trimmed();
    line.quantity = requiredNumber(f, kQuantity);
    line.unitPriceTtc = requiredNumber(f, kUnitPrice);
    const double discountPercent = optionalNumber(f, kDiscountPercent).value_or(0);
    const double discountAmount = optionalNumber(f, kDiscountAmount).value_or(0);
    const std::optional<double> lineVat = optionalNumber(f, kVatRate);
    const std::optional<double> vatOverride = optionalNumber(f, kVatOverride);
    const QJsonValue comp = f.at(kIsComp);
    // The flag is accepted as true or as the number 1; anything else, text included, means not
    // complimentary.
    line.isComp = comp.isBool() ? comp.toBool() : (comp.isDouble() && comp.toDouble() == 1.0);

    const CatalogProduct* product = nullptr;
    if (id >= 1) {
        auto found = catalog.byId.constFind(id);
        // Example: a line has id 7 and reference "A-1", but article 7 is now "B-2". The id is
        // refused, and the search by reference below may find "A-1" under id 12, which then
        // becomes the line's productId. A line without a reference trusts its id.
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
        // The line's own rate wins when it really differs: article at 20, line at 10, gives 10.
        // Within 0.001 the catalogue rate is kept, so rounding noise makes no new rate.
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
    // The override goes over both the catalogue rate and the line's rate, for placeholders too.
    line.vatRate = vatOverride.value_or(productVat);

    // The order of the cases matters. A negative price is kept undiscounted, which also keeps it
    // away from std::clamp, whose upper bound must not be below the lower one. An amount cannot
    // take the price below 0: 50 less 60 gives 0. A percentage scales it: 80 at 25 gives 60.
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

// A line that cannot be read as it stands, the way the ticket reader keeps it: a placeholder
// article (cost 0, "Général") with what can be read of its quantity and price, no discount.
ProfitMarginPass::Line unreadableLine(const QJsonArray& f)
{
    // Nothing here may throw, since this runs inside the handler for UnreadableLine: types are
    // tested before use. A quantity "3" and a price "12.5" stored as text still count as 3 and
    // 12.5; with nothing readable the line is one unit at price 0.
    ProfitMarginPass::Line line;
    line.productId = f.at(kProductId).isDouble() ? static_cast<qint64>(f.at(kProductId).toDouble()) : 0;
    const QString ref = jsonText(f.at(kProductRef)).trimmed();
    const QString label = jsonText(f.at(kProductLabel)).trimmed();
    line.ref = ref.isEmpty() ? QStringLiteral("REF") : ref;
    line.label = label.isEmpty() ? QStringLiteral("Article") : label;
    line.category = QStringLiteral("Général");
    line.priceTtc = f.at(kUnitPrice).isDouble() ? f.at(kUnitPrice).toDouble() : 0.0;
    line.vatRate = f.at(kVatRate).isDouble() ? f.at(kVatRate).toDouble() : 20.0;
    line.quantity = lenientNumber(f.at(kQuantity)).value_or(1.0);
    line.unitPriceTtc = lenientNumber(f.at(kUnitPrice)).value_or(line.priceTtc);
    line.discountedUnitTtc = line.unitPriceTtc;
    return line;
}

std::optional<QString> optionalColumn(const Statement& st, int column)
{
    // Keeps a NULL apart from an empty text, which st.text() alone would not show.
    if (st.isNull(column))
        return std::nullopt;
    return st.text(column);
}

} // namespace

QVariantMap PosDatabase::getProfitMarginStats(const std::optional<QDateTime>& startDate, const std::optional<QDateTime>& endDate)
{
    SqliteConnection& handle = database();
    // A deferred transaction takes no write lock, yet its reads share one snapshot: a sale or
    // price change committed meanwhile cannot appear halfway through the report.
    Transaction snapshot(handle, Transaction::Mode::Deferred);
    QVariantMap stats = _profitMarginStatsInTxn(handle, startDate, endDate);
    snapshot.commit();
    return stats;
}

QVariantMap PosDatabase::_profitMarginStatsInTxn(SqliteConnection& txn, const std::optional<QDateTime>& startDate,
    const std::optional<QDateTime>& endDate)
{
    const Catalog catalog(txn);

    // Conditions and values are appended together, because the values are bound by position. Both
    // bounds are inclusive, and a missing bound leaves that side open.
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
    // The line list is parsed once by json_each and each line once by the multi-path extract.
    const auto statementFor = [&](bool guarded) {
        // A NULL list is read as '[]' in both forms: json_valid(NULL) is NULL, so the CASE takes
        // its ELSE branch.
        const QString lines = guarded ? QStringLiteral("CASE WHEN json_valid(s.items_json) THEN s.items_json ELSE '[]' END")
                                      : QStringLiteral("COALESCE(s.items_json, '[]')");
        // The reads below go by position: 0 to 25 are the ticket, 26 to 28 describe the list
        // element, and 29 is the array of line fields.
        QString sql = QStringLiteral("SELECT s.rowid, s.local_ref, s.created_at, s.customer_id, s.customer_name, s.total_ht, "
                                     "s.total_vat, s.total_ttc, s.discount_total, s.payment_method, s.cash_amount, s.card_amount, "
                                     "s.meal_voucher_amount, s.check_amount, s.transfer_amount, s.mobile_pay_amount, "
                                     "s.voucher_amount, s.credit_amount, s.cashier_name, s.order_type, s.table_id, s.waiter_name, "
                                     "s.guest_count, s.tip_amount, s.service_charge_amount, s.is_comp, j.id, typeof(j.key), j.type, ")
            + QLatin1String(kLineSql) + QStringLiteral(" FROM sales s LEFT JOIN json_each(") + lines + QStringLiteral(") j");
        if (!conditions.isEmpty())
            sql += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
        sql += QStringLiteral(" ORDER BY s.created_at DESC");
        return sql;
    };

    const auto run = [&](bool guarded) {
        // Created inside the lambda, so a second run starts from zero and counts nothing twice
        // after a first one that failed midway.
        ProfitMarginPass pass;
        Statement st = txn.prepare(statementFor(guarded));
        st.bindAll(args);
        qint64 currentRow = 0;
        // Needed because 0 is also a possible rowid: without the flag a first ticket with that
        // rowid would not be opened.
        bool first = true;
        bool skipLines = false;
        QString localRef;
        while (st.step()) {
            const qint64 rowId = st.integer(0);
            // Relies on the rows of one ticket arriving together. The ticket is added before its
            // lines, and also when it has none.
            if (first || rowId != currentRow) {
                first = false;
                skipLines = false;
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
            // j.id is NULL just when the left join found no element. Testing the value instead
            // would lose a list element that is itself null.
            if (st.isNull(26) || skipLines)
                continue; // no line
            // The elements of a list have integer keys; a line list that is not a list counts no line.
            if (st.text(27) != QLatin1String("integer")) {
                kWarning("PosDatabase") << "ticket" << localRef << "has no readable line list; counted without its lines";
                // The ticket's totals are already in the pass. The flag drops its remaining rows,
                // so the warning appears once per ticket.
                skipLines = true;
                continue;
            }
            const QJsonArray fields = st.text(28) == QLatin1String("object")
                ? QJsonDocument::fromJson(st.text(29).toUtf8()).array()
                : QJsonArray();
            try {
                // An element that is not an object, such as a bare 5, leaves fields empty and is
                // counted as a placeholder.
                if (fields.size() != kFieldCount)
                    throw UnreadableLine {};
                pass.addLine(readLine(fields, catalog));
            } catch (const UnreadableLine&) {
                kWarning("PosDatabase") << "ticket" << localRef << "has an unreadable line; counted as a placeholder";
                // Filled up with nulls so that the placeholder reader finds a value at each field
                // index.
                QJsonArray padded = fields;
                while (padded.size() < kFieldCount)
                    padded.append(QJsonValue());
                pass.addLine(unreadableLine(padded));
            }
        }
        return pass.result();
    };

    // The fast statement fails on a line list that is not JSON at all; the whole pass is then
    // made again, inside the same snapshot, with such lists read as empty.
    try {
        // Any SqliteError leads to the second run, not just a bad list; an error in that one goes
        // to the caller.
        return run(false);
    } catch (const SqliteError&) {
        kWarning("PosDatabase") << "a ticket's line list is not JSON; statistics read again without such lists";
        return run(true);
    }
}
