// The read side of the sales table: rows back to tickets, ticket lookup by reference, lists.

#include "core/database/sales_store.h"

#include "core/database/pos_database.h"
#include "core/database/catalog_store.h"
#include "core/database/like_pattern.h"
#include "core/database/sale_tendered_sql.h"
#include "core/database/sales_not_cancelled.h"

#include <QDate>
#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include "models/line_placeholder.h"
#include "models/record_reading.h"
#include "utils/ean_barcode_helper.h"
#include "utils/iso_date_time.h"
#include "utils/json_text.h"
#include "utils/log.h"
#include "utils/checked_number.h"
#include "utils/map_values.h"
#include "utils/money.h"

namespace {


// Ordinary tickets sort as 0 and refunds as 1, newest first within each group. With LIMIT 1, a
// refund is therefore returned only when no ordinary ticket matches the same condition.
const char* const kRefundLast = "CASE WHEN local_ref LIKE 'AV-%' OR total_ttc < 0 THEN 1 ELSE 0 END ASC, created_at DESC";

// Reduces a reference to its ASCII letters and digits in lower case, so that separators and case
// stop mattering: "TC-01/0042" and "tc01 0042" both become "tc010042". Text made of punctuation
// alone gives an empty key, which callers must filter out.
QString compactKey(const QString& text)
{
    static const QRegularExpression notAlnum(QStringLiteral("[^A-Za-z0-9]"));
    return QString(text).remove(notAlnum).toLower();
}

// Applies in C++ the same test as the CASE in kRefundLast. The two must change together, or the
// SQL order and the choices made in getSaleByRefOrBarcode would disagree on what a refund is.
bool isRefundRow(const QVariantMap& row)
{
    return row.value(QStringLiteral("local_ref")).toString().toUpper().startsWith(QLatin1String("AV-"))
        || row.value(QStringLiteral("total_ttc")).toDouble() < 0;
}

// Zero stands for no usable id; the callers look up a product by id from 1 upward and otherwise
// turn to a reference or a placeholder.
qint64 lineProductId(const QVariantMap& line)
{
    // An id beyond the 64-bit range names no article: the line reads with its placeholder.
    return CheckedNumber::truncatedInteger(line.value(QStringLiteral("product_id"))).value_or(0);
}


// An empty result has two meanings, told apart by ok: a NULL or absent value is a ticket without
// lines and leaves ok true, while text that does not parse sets it false.
QVariantList decodeLines(const QVariant& itemsJson, bool* ok)
{
    *ok = true;
    const QString text = itemsJson.isValid() && !itemsJson.isNull() ? itemsJson.toString() : QStringLiteral("[]");
    bool parsed = false;
    const QVariant value = JsonText::parse(text.toUtf8(), &parsed);
    // Valid JSON is not enough: an object or a bare number is refused as well, since the callers
    // walk a list of lines.
    if (!parsed || value.typeId() != QMetaType::QVariantList) {
        *ok = false;
        return {};
    }
    return value.toList();
}

} // namespace

// Works in three steps: decode the lines of the whole batch and collect the ids and references
// they name, load those products, then build the tickets in the order of the rows. The result can
// be shorter than rows. The optional unreadableSaleIds receives both the tickets kept with
// placeholders and those left out, so an id in it does not mean that the ticket is missing.
QList<SaleOrder> SalesStore::parseSalesRows(const QList<QVariantMap>& rows, QStringList* unreadableSaleIds)
{
    QList<SaleOrder> sales;
    if (rows.isEmpty())
        return sales;

    // Only the products that the lines name are read, in one pass, never the whole catalogue.
    QList<QVariantList> decoded;
    // The decoded and readable lists get one entry per row, even for a row that fails, because the
    // last loop reads both by the row's index.
    QList<bool> readable;
    QSet<qint64> ids;
    QSet<QString> refKeys;
    for (const QVariantMap& row : rows) {
        bool ok = false;
        decoded << decodeLines(row.value(QStringLiteral("items_json")), &ok);
        readable << ok;
        for (const QVariant& element : decoded.last()) {
            const QVariantMap line = element.toMap();
            const qint64 id = lineProductId(line);
            if (id >= 1)
                ids.insert(id);
            // The key is trimmed and lowered like LOWER(TRIM(ref)) in the query below and like the
            // keys of byRef; a change to one of the three must be made in the others.
            const QString ref = line.value(QStringLiteral("product_ref")).toString().trimmed().toLower();
            if (!ref.isEmpty())
                refKeys.insert(ref);
        }
    }
    QHash<qint64, Product> byId;
    QHash<QString, Product> byRef;
    // When no line names a product, no connection is taken at all.
    if (!ids.isEmpty() || !refKeys.isEmpty()) {
        // On a reader (the writer itself inside a write): a long list read on a worker, such as
        // an accounting export, neither waits for the sales being written nor holds them up.
        const ConnectionLease lease = _db.reader();
        SqliteConnection& handle = *lease;
        const QList<qint64> idList(ids.begin(), ids.end());
        const QStringList refList(refKeys.begin(), refKeys.end());
        // SQLite limits how many parameters one statement may bind, so long lists are split: 900
        // ids make three queries, of 400, 400 and 100.
        constexpr int kChunk = 400;
        QList<Product> found;
        for (int i = 0; i < idList.size(); i += kChunk) {
            const QList<qint64> part = idList.mid(i, kChunk);
            QVariantList args;
            for (qint64 id : part)
                args << id;
            // Only question marks are written into the SQL text, one per id in this part; the last
            // part gets fewer. The values themselves are bound.
            for (const QVariantMap& row : handle.query(
                     QStringLiteral("SELECT * FROM products WHERE id IN (%1)").arg(QStringList(part.size(), QStringLiteral("?")).join(QLatin1Char(','))), args))
                found << Product::fromMap(row);
        }
        for (int i = 0; i < refList.size(); i += kChunk) {
            const QStringList part = refList.mid(i, kChunk);
            QVariantList args;
            for (const QString& ref : part)
                args << ref;
            // The sort decides which article wins when several share a reference: the loop below
            // inserts them in this order and a later one replaces an earlier one, so the last by
            // category, subcategory and label is kept.
            for (const QVariantMap& row : handle.query(
                     QStringLiteral("SELECT * FROM products WHERE LOWER(TRIM(ref)) IN (%1) ORDER BY category, subcategory, label")
                         .arg(QStringList(part.size(), QStringLiteral("?")).join(QLatin1Char(','))),
                     args))
                found << Product::fromMap(row);
        }
        // A product found both by id and by reference appears twice here, which does no harm since
        // the maps keep one entry per key.
        for (const Product& product : std::as_const(found)) {
            byId.insert(product.id, product);
            const QString key = product.ref.trimmed().toLower();
            if (!key.isEmpty())
                byRef.insert(key, product);
        }
    }

    for (int r = 0; r < rows.size(); ++r) {
        const QVariantMap& row = rows.at(r);
        // A ticket whose line list did not decode starts out flagged. It has no lines to loop
        // over, but is still built and reported below.
        bool flagged = !readable.at(r);
        QList<CartItem> lines;
        for (const QVariant& element : decoded.at(r)) {
            const QVariantMap line = element.toMap();
            const qint64 id = lineProductId(line);
            const QString ref = line.value(QStringLiteral("product_ref")).toString().trimmed();
            std::optional<Product> product;
            // The id alone is not trusted when the line also carries a reference: both must name
            // the same article. A line with id 12 and reference "A1", where product 12 now has
            // reference "B7", is not tied to that product and goes on to the search by "a1".
            if (id >= 1 && byId.contains(id)) {
                const Product& candidate = byId.value(id);
                if (ref.isEmpty() || ref.compare(candidate.ref.trimmed(), Qt::CaseInsensitive) == 0)
                    product = candidate;
            }
            // Reached when the id is missing, unknown or contradicted by the reference.
            if (!product && !ref.isEmpty() && byRef.contains(ref.toLower()))
                product = byRef.value(ref.toLower());
            if (!product)
                product = placeholderProductForLine(line);
            // A line that cannot be read is kept as an unreadable one, so that it costs neither
            // the ticket nor the lines after it. It takes a placeholder even when its product was
            // found.
            try {
                lines << CartItem::fromMap(line, *product);
            } catch (const std::exception&) {
                flagged = true;
                lines << CartItem::unreadable(line, placeholderProductForLine(line));
            }
        }
        if (flagged) {
            const QString saleId = row.value(QStringLiteral("id")).toString();
            kWarning("PosDatabase") << "ticket" << row.value(QStringLiteral("local_ref")).toString() << "has unreadable lines; read with placeholders";
            if (unreadableSaleIds)
                unreadableSaleIds->append(saleId);
        }
        try {
            sales << SaleOrder::fromMap(row, lines);
        } catch (const std::exception& error) {
            // A ticket whose own numbers cannot be read is left out rather than failing the list.
            kWarning("PosDatabase") << "ticket" << row.value(QStringLiteral("id")).toString() << "not readable:" << error.what();
            // A flagged ticket was already added above, so this test keeps its id from being
            // listed twice.
            if (unreadableSaleIds && !flagged)
                unreadableSaleIds->append(row.value(QStringLiteral("id")).toString());
        }
    }
    return sales;
}

// Looks at the prefix and the one character after it, without touching the database, so a match
// does not mean that the ticket exists. The text passes if it fits either as received or once
// repaired by the AZERTY decoder.
bool SalesStore::looksLikeTicketScan(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return false;
    // The raw pattern also takes ")" and "°": on an AZERTY layout they sit on the key that gives
    // the dash on a QWERTY one, so a scanned "TK-" can arrive as "TK)".
    static const QRegularExpression raw(QStringLiteral("^(TK|POS|FAC|TC|AV)[-)°0-9A-Z]"));
    static const QRegularExpression repaired(QStringLiteral("^(TK|POS|FAC|TC|AV)[-0-9A-Z]"));
    return raw.match(trimmed.toUpper()).hasMatch() || repaired.match(EanBarcodeHelper::decodeAzertyTicketOrBarcode(trimmed).toUpper()).hasMatch();
}

// Stricter than looksLikeTicketScan, for text typed by hand: it needs at least six characters and
// must not look like a word. "TK-12" is too short, while "TK-123" passes because a dash follows
// its prefix.
bool SalesStore::mayNameATicket(const QString& typed)
{
    // A reference's prefix followed by a letter, in what was typed and in its AZERTY-repaired
    // form, is a word's shape: a printed reference goes on with a dash or a digit.
    static const QRegularExpression word(QStringLiteral("^(TK|POS|FAC|TC|AV)[A-Z]"));
    const QString text = typed.trimmed();
    if (!looksLikeTicketScan(text) || text.size() < 6)
        return false;
    const QString repaired = EanBarcodeHelper::decodeAzertyTicketOrBarcode(text).toUpper();
    // The text is refused only if both forms look like a word, or the typed one does and there is
    // no repaired form. A typed form that repairs to a prefix followed by a dash or a digit is
    // still accepted.
    return !(word.match(text.toUpper()).hasMatch() && (repaired.isEmpty() || word.match(repaired).hasMatch()));
}

// Tries three searches, from strict to loose: the exact reference, id or invoice reference; then
// the same fields compared as compact keys; then a key contained in the local reference. Each
// later search runs only if the one before found nothing, and an ordinary ticket is preferred to a
// refund.
std::optional<SaleOrder> SalesStore::getSaleByRefOrBarcode(const QString& input)
{
    const QString trimmed = input.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    // Order matters: the text as typed is tried first, then its repaired form, then the forms
    // stripped of a refund prefix.
    QStringList candidates { trimmed };
    const QString repaired = EanBarcodeHelper::decodeAzertyTicketOrBarcode(trimmed);
    if (!repaired.isEmpty() && !candidates.contains(repaired))
        candidates << repaired;
    // The loop runs over a copy because candidates grows inside it. "AV-TC-0042" adds "TC-0042",
    // which lets a refund's reference lead to the ticket of that name.
    for (const QString& base : QStringList(candidates)) {
        if (base.toUpper().startsWith(QLatin1String("AV-")) && base.size() > 3) {
            const QString stripped = base.mid(3).trimmed();
            if (!stripped.isEmpty() && !candidates.contains(stripped))
                candidates << stripped;
        }
    }

    const ConnectionLease lease = _db.writer();

    SqliteConnection& handle = *lease;
    std::optional<QVariantMap> match;
    for (const QString& candidate : std::as_const(candidates)) {
        const QList<QVariantMap> rows = handle.query(QStringLiteral("SELECT * FROM sales WHERE (local_ref = ? COLLATE NOCASE OR id = ? COLLATE NOCASE "
                                                                    "OR dolibarr_invoice_ref = ? COLLATE NOCASE)%1 ORDER BY %2 LIMIT 1")
                                                         .arg(QString::fromLatin1(kNotCancelled), QString::fromLatin1(kRefundLast)),
            { candidate, candidate, candidate });
        if (rows.isEmpty())
            continue;
        // A refund is remembered but does not stop the search. With "AV-TC-0042" the refund may
        // match first, then "TC-0042" replaces it if that ticket exists; otherwise the refund
        // stays the answer.
        match = rows.first();
        if (!isRefundRow(rows.first()))
            break;
    }

    if (!match) {
        QStringList keys;
        for (const QString& candidate : std::as_const(candidates))
            keys << compactKey(candidate);
        // The barcode decoder gets the text without ")" and "°", giving one more key beside those
        // of the candidates.
        keys << compactKey(EanBarcodeHelper::decodeAzertyBarcode(QString(trimmed).remove(QLatin1Char(')')).remove(QStringLiteral("°"))));
        QStringList keySet;
        // Empty keys are dropped because one would equal the compact key of a row that has no
        // reference.
        for (const QString& key : std::as_const(keys))
            if (!key.isEmpty() && !keySet.contains(key))
                keySet << key;
        if (keySet.isEmpty())
            return std::nullopt;
        // The looser searches compare in memory, so they reach just the first 500 rows in this
        // order, ordinary tickets before refunds. An older ticket is found by the exact search
        // alone.
        const QList<QVariantMap> rows = handle.query(QStringLiteral("SELECT * FROM sales WHERE 1 = 1%1 ORDER BY %2 LIMIT 500")
                                                         .arg(QString::fromLatin1(kNotCancelled), QString::fromLatin1(kRefundLast)));
        for (const QVariantMap& row : rows) {
            const QString ref = row.value(QStringLiteral("local_ref")).toString();
            const QString invoice = row.value(QStringLiteral("dolibarr_invoice_ref")).toString();
            // Dash and 6 share a key on an AZERTY keyboard, so the reference is also compared with
            // its dashes read as 6: "TC-0042" gives "tc60042" beside "tc0042".
            if (keySet.contains(compactKey(ref)) || keySet.contains(compactKey(QString(ref).replace(QLatin1Char('-'), QLatin1Char('6'))))
                || keySet.contains(compactKey(row.value(QStringLiteral("id")).toString()))
                || (!invoice.isEmpty() && keySet.contains(compactKey(invoice)))) {
                match = row;
                break;
            }
        }
        if (!match) {
            std::optional<QVariantMap> fallback;
            for (const QVariantMap& row : rows) {
                const QString refKey = compactKey(row.value(QStringLiteral("local_ref")).toString());
                if (refKey.isEmpty())
                    continue;
                // The key must lie inside the reference, so "0042" finds "TC-01-0042". Keys under
                // four characters are skipped, as they would match too many tickets.
                const auto hit = std::find_if(keySet.begin(), keySet.end(), [&](const QString& key) { return key.size() >= 4 && refKey.contains(key); });
                if (hit == keySet.end())
                    continue;
                if (!isRefundRow(row)) {
                    match = row;
                    break;
                }
                // The first refund that fits is kept in reserve and used only if no ordinary
                // ticket among the rows fits.
                if (!fallback)
                    fallback = row;
            }
            if (!match)
                match = fallback;
        }
    }
    if (!match)
        return std::nullopt;

    bool ok = false;
    QList<CartItem> lines;
    // Unlike parseSalesRows, this resolves the products one at a time and by id alone. A line list
    // that does not decode yields a ticket without lines, since ok is not looked at here.
    for (const QVariant& element : decodeLines(match->value(QStringLiteral("items_json")), &ok)) {
        const QVariantMap line = element.toMap();
        const qint64 id = lineProductId(line);
        std::optional<Product> product = id >= 1 ? _db.catalog().getProductById(id) : std::nullopt;
        if (!product)
            product = placeholderProductForLine(line);
        try {
            lines << CartItem::fromMap(line, *product);
        } catch (const std::exception&) {
            lines << CartItem::unreadable(line, placeholderProductForLine(line));
        }
    }
    // An exception raised here reaches the caller, whereas parseSalesRows logs it and leaves the
    // ticket out.
    return SaleOrder::fromMap(*match, lines);
}

// There is no filter on state, so cancelled tickets are listed too. SQLite takes a negative limit
// as no limit.
QList<SaleOrder> SalesStore::getRecentSales(int limit)
{
    return parseSalesRows(_db.writer()->query(QStringLiteral("SELECT * FROM sales ORDER BY created_at DESC LIMIT ?"), { limit }));
}

// Tickets with a NULL or empty station code appear in the list of whichever station asks. The code
// is trimmed and put in capitals before the comparison, so " c01 " looks for "C01".
QList<SaleOrder> SalesStore::getRecentSalesOfStation(const QString& stationCode, int limit)
{
    return parseSalesRows(_db.writer()->query(
        QStringLiteral("SELECT * FROM sales WHERE COALESCE(station_code, '') IN ('', ?) ORDER BY created_at DESC LIMIT ?"),
        { stationCode.trimmed().toUpper(), limit }));
}

// The history stops at the 5000 newest tickets.
QList<SaleOrder> SalesStore::getSalesHistory()
{
    return getRecentSales(5000);
}

// COALESCE is needed for tickets without a sync status: in SQL, NULL <> 'cancelled' is not true,
// and they would vanish from the list.
QList<SaleOrder> SalesStore::getRecentStandingSales(int limit)
{
    // Up to the accounting journal's 100,000 tickets: read on a reader, so that the sales being
    // written on the writer meanwhile neither wait for it nor show in it half-written.
    return parseSalesRows(_db.reader()->query(QStringLiteral("SELECT * FROM sales WHERE cancelled_at IS NULL AND COALESCE(sync_status, '') <> "
                                                             "'cancelled' ORDER BY created_at DESC LIMIT ?"),
        { limit }));
}

// Returns at most 100 tickets, newest first, cancelled ones included; a blank query gives the 100
// latest. Lines are searched as the raw text of items_json, so a value stored in them is found
// without decoding.
QList<SaleOrder> SalesStore::searchSalesIncludingImei(const QString& query)
{
    const QString trimmed = query.trimmed();
    if (trimmed.isEmpty())
        return getRecentSales(100);
    // What is typed matches as written: a "%" or "_" in it is no wildcard.
    const QString lower = trimmed.toLower();
    QString pattern = literalContainsPattern(lower);
    // SQLite folds the case of ASCII letters only ("É" stays "É" under LOWER): a cased letter
    // beyond ASCII stands for any one character in the query, and the rows it brings are then
    // matched here with the whole case folding, as the list's own filter matches them. Letters
    // without case (Arabic) are matched as typed.
    bool beyondAscii = false;
    // This replacement must follow the escaping above, or its underscore would be escaped and
    // match only itself. For "café" the pattern ends up looking for "caf_", which brings "CAFÉ"
    // but also "cafes".
    for (QChar& c : pattern)
        if (c.unicode() > 0x7F && c.toUpper() != c.toLower()) {
            c = QLatin1Char('_');
            beyondAscii = true;
        }
    const QString columns[] = { QStringLiteral("local_ref"), QStringLiteral("customer_name"), QStringLiteral("dolibarr_invoice_ref"),
                                QStringLiteral("items_json"), QStringLiteral("delivery_phone"), QStringLiteral("vehicle_note") };
    // The numbered parameter ?1 lets a single bound pattern serve the conditions on the six
    // columns.
    QStringList anyOf;
    for (const QString& column : columns)
        anyOf << QStringLiteral("LOWER(COALESCE(%1, '')) LIKE ?1 ESCAPE '\\'").arg(column);
    // The LIMIT is left out here because the second path discards rows after SQLite returns them:
    // with "caf_", false hits could use up the 100 places before a real match came.
    const QString sql = QStringLiteral("SELECT * FROM sales WHERE ") + anyOf.join(QStringLiteral(" OR ")) + QStringLiteral(" ORDER BY created_at DESC");
    if (!beyondAscii)
        return parseSalesRows(_db.writer()->query(sql + QStringLiteral(" LIMIT 100"), { pattern }));
    // Read row by row: a single letter brings nearly every ticket, and only 100 are kept.
    QList<QVariantMap> rows;
    {
        const ConnectionLease lease = _db.writer();
        Statement statement = lease->prepare(sql);
        statement.bindAll({ pattern });
        while (rows.size() < 100 && statement.step()) {
            const QVariantMap row = statement.row();
            bool found = false;
            // This second check removes the false hits let in by the underscore, such as "cafes"
            // for "café".
            for (const QString& column : columns)
                found = found || row.value(column).toString().toLower().contains(lower);
            if (found)
                rows << row;
        }
    }
    return parseSalesRows(rows);
}

QList<SaleOrder> SalesStore::getSalesByCustomer(qint64 customerId, const QString& customerName, const std::optional<QDateTime>& startDate,
    const std::optional<QDateTime>& endDate)
{
    QString where;
    QVariantList args;
    const QString name = customerName.trimmed().toLower();
    // The parentheses are required: the conditions added below are joined with AND, which binds
    // tighter than OR. With a name, tickets recorded under another customer id but the same name
    // are included. The arguments must be added in the order of the question marks.
    if (!name.isEmpty()) {
        where = QStringLiteral("(customer_id = ? OR LOWER(TRIM(customer_name)) = ?)");
        args << customerId << name;
    } else {
        where = QStringLiteral("customer_id = ?");
        args << customerId;
    }
    // A cancelled ticket no longer weighs on the customer's account (its credit was given back).
    where += QLatin1String(kNotCancelled);
    // Both bounds cover whole days and ignore the time they are given: from the 10th at 15:00 to
    // the 12th at 08:00 means the 10th at 00:00 to the 12th at 23:59:59.999. The dates are
    // compared as text, so the bounds must be written in the same format as created_at.
    if (startDate) {
        where += QStringLiteral(" AND created_at >= ?");
        args << IsoDateTime::toText(QDateTime(startDate->date(), QTime(0, 0)));
    }
    if (endDate) {
        where += QStringLiteral(" AND created_at <= ?");
        args << IsoDateTime::toText(QDateTime(endDate->date(), QTime(23, 59, 59, 999)));
    }
    return parseSalesRows(_db.writer()->query(QStringLiteral("SELECT * FROM sales WHERE %1 ORDER BY created_at DESC").arg(where), args));
}

// ---------------------------------------------------------------------------------------------
// Synchronisation states

void SalesStore::markSaleSynced(const QString& saleId, qint64 invoiceId, const QString& invoiceRef, const SaleOrder* pushed)
{
    // The settlements queued and the two updates share one transaction, so the ticket is not
    // marked as synced without them.
    const ConnectionLease lease = _db.writer();
    SqliteConnection& handle = *lease;
    Transaction transaction(handle);
    // The copy that was pushed is optional, and one belonging to another ticket is ignored.
    if (pushed && pushed->id == saleId)
        _queueSettlementsSincePushInTxn(handle, *pushed, invoiceId);
    handle.execute(QStringLiteral("UPDATE sales SET sync_status = 'synced', sync_error = NULL, last_sync_attempt = ?, dolibarr_invoice_id = ?, "
                                  "dolibarr_invoice_ref = ? WHERE id = ?")
            + QLatin1String(kNotCancelled),
        { IsoDateTime::nowText(), invoiceId, invoiceRef, saleId });
    // The invoice the ERP made for a ticket cancelled meanwhile stays known, so that it can be
    // cancelled there too; the ticket itself stays cancelled.
    handle.execute(QStringLiteral("UPDATE sales SET dolibarr_invoice_id = ?, dolibarr_invoice_ref = ?, last_sync_attempt = ? WHERE id = ? "
                                  "AND (cancelled_at IS NOT NULL OR sync_status = 'cancelled')"),
        { invoiceId, invoiceRef, IsoDateTime::nowText(), saleId });
    transaction.commit();
}

void SalesStore::markSaleInvoiceValidated(const QString& saleId, qint64 invoiceId)
{
    // The sync status is left alone: until it changes, the ticket is counted by
    // openCreditOfInvoicesAwaitingPayments.
    _db.writer()->execute(QStringLiteral("UPDATE sales SET erp_validated_invoice_id = ? WHERE id = ?"), { invoiceId, saleId });
}

QHash<qint64, double> SalesStore::openCreditOfInvoicesAwaitingPayments()
{
    // Amounts are keyed by invoice id and added up when several tickets carry the same one. A
    // ticket with a NULL sync status is not counted, because NOT IN is not true for NULL.
    QHash<qint64, double> open;
    const QList<QVariantMap> rows = _db.writer()->query(QStringLiteral("SELECT erp_validated_invoice_id, total_ttc, payment_method, credit_amount, ")
        + QLatin1String(kSaleTenderedSql)
        + QStringLiteral(" AS tendered FROM sales WHERE COALESCE(erp_validated_invoice_id, 0) > 0 AND sync_status NOT IN "
                         "('synced', 'cancelled', 'delegated_master', 'remote_synced') AND cancelled_at IS NULL"));
    for (const QVariantMap& row : rows) {
        const qint64 invoice = MapValues::integerOrText(row.value(QStringLiteral("erp_validated_invoice_id"))).value_or(0);
        const double total = MapValues::number(row.value(QStringLiteral("total_ttc"))).value_or(0);
        // Refunds and zero totals leave no credit open, and an invoice id that cannot be read
        // became 0 above.
        if (invoice < 1 || !Money::isPositive(total))
            continue;
        const bool onCredit = row.value(QStringLiteral("payment_method")).toString().toLower() == QLatin1String("credit");
        // The first access to an invoice creates its entry at 0, so the sum needs no setup.
        open[invoice] += SaleOrder::openCreditOf(total, onCredit, MapValues::number(row.value(QStringLiteral("credit_amount"))).value_or(0),
            MapValues::number(row.value(QStringLiteral("tendered"))).value_or(0));
    }
    return open;
}

// Puts the ticket back to 'pending', so that getPendingSales returns it again for another try.
void SalesStore::recordSaleSyncError(const QString& saleId, const QString& message)
{
    const ConnectionLease lease = _db.writer();
    SqliteConnection& handle = *lease;
    Transaction transaction(handle);
    // The count is read and written back in one transaction, so that two failures do not store the
    // same number. A NULL count reads as 0, and the first failure stores 1.
    const qint64 count = handle.scalar(QStringLiteral("SELECT retry_count FROM sales WHERE id = ? LIMIT 1"), { saleId }).toLongLong();
    handle.execute(QStringLiteral("UPDATE sales SET sync_status = 'pending', sync_error = ?, retry_count = ?, last_sync_attempt = ? WHERE id = ?")
            + QLatin1String(kNotCancelled),
        { message, count + 1, IsoDateTime::nowText(), saleId });
    transaction.commit();
}

// Oldest first, with rowid settling the order of tickets created at the same instant. A ticket
// that parseSalesRows cannot build is missing from the list and appears just in the log, while its
// row stays pending.
QList<SaleOrder> SalesStore::getPendingSales()
{
    return parseSalesRows(_db.writer()->query(
        QStringLiteral("SELECT * FROM sales WHERE sync_status = ?") + QLatin1String(kNotCancelled) + QStringLiteral(" ORDER BY created_at ASC, rowid ASC"),
        { QStringLiteral("pending") }));
}

// With this status the ticket is returned neither by getPendingSales nor by
// getPendingMasterRelaySales.
void SalesStore::markSaleDelegatedToMaster(const QString& saleId)
{
    _db.writer()->execute(
        QStringLiteral("UPDATE sales SET sync_status = 'delegated_master', sync_error = NULL, last_sync_attempt = ? WHERE id = ?") + QLatin1String(kNotCancelled),
        { IsoDateTime::nowText(), saleId });
}

// Moves the whole relay queue into this station's own: the tickets that getPendingMasterRelaySales
// would have returned now come from getPendingSales. Their retry counts are kept.
void SalesStore::takeOverPendingMasterRelaySales()
{
    _db.writer()->execute(QStringLiteral("UPDATE sales SET sync_status = 'pending', sync_error = NULL WHERE sync_status = 'pending_master'")
        + QLatin1String(kNotCancelled));
}

// Same order as getPendingSales, but a separate queue: a ticket has one status at a time, so it
// cannot be in both.
QList<SaleOrder> SalesStore::getPendingMasterRelaySales()
{
    return parseSalesRows(_db.writer()->query(
        QStringLiteral("SELECT * FROM sales WHERE sync_status = ?") + QLatin1String(kNotCancelled) + QStringLiteral(" ORDER BY created_at ASC, rowid ASC"),
        { QStringLiteral("pending_master") }));
}
