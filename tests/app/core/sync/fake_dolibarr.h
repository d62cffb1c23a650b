/*
 * Plays the ERP's REST API from in-memory maps and lists, which a test can fill beforehand and
 * read afterwards. A request enters through handle(), which splits the path, runs the branch for
 * products, third parties, invoices or stock movements, and returns an answer or std::nullopt to
 * let the server go on to its fixed routes. Payments are kept apart from invoices, so what is paid
 * or still due is summed from the payment list at each read. The fault counters are spent by
 * take(): refusals are tested before the state changes, cuts of a finished write after it, so a
 * cut answer leaves its work in place for the client to find on a retry.
 */
#pragma once

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QUrl>
#include <QUrlQuery>

#include <cmath>
#include <optional>

#include "fake_erp_server.h"

// A small stateful Dolibarr behind FakeErpServer::handler: products with their stock,
// third parties, invoices with validation and payments, stock movements. A step can be cut:
// `refuse` answers 500 without doing anything, `cutAfter` does the work and then answers 500
// (the answer lost on the way), once per count. Steps: "invoice", "validate", "payment",
// "movement", "thirdparty", "product", and "search" (the search of a ticket's invoice by its
// markers, refused with 503). `dropAfter` does the work and then cuts the answer on the way, so
// the client gets none ("validate"; the client's network layer sends a POST whose connection
// broke again on its own, so a count of one leaves the client an answer). `refuse` also takes "payments_read", the reading of an
// invoice's payments.
class FakeDolibarr {
public:
    using Answer = FakeErpServer::Answer;
    struct Invoice {
        qint64 id = 0;
        qint64 socid = 0;
        int type = 0;
        qint64 source = 0;
        QString notePrivate, notePublic, refExt, ref;
        // Starts at 0 for a draft and is set to 1 by validation; nothing here lowers it again.
        int statut = 0;
        QJsonArray lines;
        // Worked out once from the lines when the invoice is created, tax included. Later payments
        // do not change it.
        double total = 0;
    };
    struct Payment {
        qint64 invoice = 0;
        double amount = 0;
        QString num, note;
        int paymentId = 0;
        qint64 account = 0;
        // Kept exactly as the client sent it for the test to check; it plays no part in deciding
        // whether an invoice is paid.
        QString closePaid;
        // False when the client named no amount and the fake worked out the remainder itself,
        // which lets a test tell the two kinds of request apart.
        bool amountSent = false;
    };
    struct Movement {
        qint64 product = 0;
        qint64 warehouse = 0;
        double qty = 0;
        QString label;
        double price = 0;
    };
    struct Prod {
        qint64 id = 0;
        QString ref, barcode;
        // One figure for the whole product. A movement records its warehouse, but stock is not
        // split by warehouse.
        double stock = 0;
        int type = 0;
    };

    QString prefix = QStringLiteral("/acme/api/index.php");
    QString host = QStringLiteral("erp.lan");
    QMap<qint64, Invoice> invoices;
    QList<Payment> payments;
    QList<Movement> movements;
    QMap<qint64, Prod> products;
    QMap<qint64, QString> thirdparties;
    // Shared by products, third parties, invoices and the payment and movement ids in the answers.
    // It is raised before use, so the first id given is 501, and ids of different kinds are
    // interleaved rather than consecutive within one kind.
    qint64 nextId = 500;
    // When true, validating an invoice with a warehouse in the body also changes the product
    // stock. That change adds nothing to `movements`.
    bool validationMovesStock = false;
    QMap<QString, int> refuse;
    int searchRefusal = 503; // the status a refused invoice search answers
    QMap<QString, int> cutAfter;
    QMap<QString, int> dropAfter;

    // Seeds a product under an id chosen by the test and replaces one already there. It does not
    // advance nextId, so an id above 500 can later be overwritten by a product the client creates.
    qint64 addProduct(qint64 id, const QString& ref, double stock, const QString& barcode = QString())
    {
        products[id] = Prod{id, ref, barcode, stock, 0};
        return id;
    }

    // Adds up the payments on each call instead of keeping a running sum, so a payment the test
    // appends to the list by hand counts as well. An invoice without payments gives 0.
    double paidOn(qint64 invoice) const
    {
        double sum = 0;
        for (const Payment& p : payments)
            if (p.invoice == invoice)
                sum += p.amount;
        return sum;
    }
    QList<Payment> paymentsOf(qint64 invoice) const
    {
        QList<Payment> list;
        for (const Payment& p : payments)
            if (p.invoice == invoice)
                list.append(p);
        return list;
    }

    // Within a write, the order is refuse, then the change, then cutAfter. Moving a cutAfter check
    // ahead of the change would turn a lost answer into a plain refusal, and a retry would no
    // longer meet the work already done.
    std::optional<Answer> handle(const FakeErpServer::Seen& seen)
    {
        // The server fills in the host only when the request line carries a full URL, as it does
        // through a proxy. A request sent straight to the server has an empty host and is left to
        // the routes.
        if (seen.host != host || !seen.path.startsWith(prefix))
            return std::nullopt;
        // The host "x" is a placeholder: QUrl needs a full address to separate the path from the
        // query.
        const QUrl url(QStringLiteral("http://x") + seen.path.mid(prefix.size()));
        const QString path = url.path();
        const QUrlQuery query(url);
        // Full decoding matters for like patterns: the default form keeps "%25" encoded, so
        // stripping the percent signs later would leave a stray "25" in the text searched for.
        const QString filter = query.queryItemValue(QStringLiteral("sqlfilters"), QUrl::FullyDecoded);
        const QByteArray& m = seen.method;
        const QJsonObject body = QJsonDocument::fromJson(seen.body).object();
        // Skipping empty parts drops the one before the leading slash: "/invoices/501/validate"
        // becomes "invoices", "501", "validate". Reads through value() give an empty string when a
        // part is absent.
        const QStringList parts = path.split(u'/', Qt::SkipEmptyParts);

        if (parts.value(0) == u"products") {
            if (m == "GET" && parts.size() == 3 && parts[1] == u"ref") {
                for (const Prod& p : std::as_const(products))
                    if (p.ref == parts[2])
                        return json(productJson(p));
                return Answer{404, R"({"error":"Not found"})", {}};
            }
            if (m == "GET" && parts.size() == 2) {
                const qint64 id = parts[1].toLongLong();
                // Checked first because operator[] on the map would insert an empty product under
                // an unknown id.
                if (!products.contains(id))
                    return Answer{404, R"({"error":"Not found"})", {}};
                return json(productJson(products[id]));
            }
            if (m == "GET" && parts.size() == 1) {
                QJsonArray list;
                const QString barcode = query.queryItemValue(QStringLiteral("barcode"), QUrl::FullyDecoded);
                // A product matches on the ref in the filter or on the barcode parameter. Each
                // test first requires its criterion to be present, so a product without a barcode
                // is not listed by a request that gives none.
                for (const Prod& p : std::as_const(products))
                    if ((!filter.isEmpty() && termValue(filter, QStringLiteral("ref")) == p.ref) || (!barcode.isEmpty() && p.barcode == barcode))
                        list.append(productJson(p));
                return list.isEmpty() ? Answer{404, "[]", {}} : json(list);
            }
            if (m == "POST" && parts.size() == 1) {
                if (take(refuse, "product"))
                    return Answer{500, "refused", {}};
                const qint64 id = ++nextId;
                // The type is read as a JSON string, so "1" gives 1 while a bare number 1 reads as
                // an empty string and gives 0. Stock starts at 0 whatever the body says.
                products[id] = Prod{id, body.value(QStringLiteral("ref")).toString(), body.value(QStringLiteral("barcode")).toString(), 0,
                    body.value(QStringLiteral("type")).toString().toInt()};
                return take(cutAfter, "product") ? Answer{500, "lost", {}} : Answer{200, QByteArray::number(id), {}};
            }
            if (m == "PUT" && parts.size() == 2) {
                const qint64 id = parts[1].toLongLong();
                if (!products.contains(id))
                    return Answer{404, "{}", {}};
                if (body.contains(QStringLiteral("type")))
                    products[id].type = body.value(QStringLiteral("type")).toString().toInt();
                return json(productJson(products[id]));
            }
        }
        if (parts.value(0) == u"thirdparties") {
            if (m == "POST") {
                if (take(refuse, "thirdparty"))
                    return Answer{500, "refused", {}};
                const QString name = body.value(QStringLiteral("name")).toString();
                // Names are unique here. A client whose first create was cut after the work gets
                // 409 on repeating it and has to find the existing entry by name.
                for (auto it = thirdparties.begin(); it != thirdparties.end(); ++it)
                    if (it.value() == name)
                        return Answer{409, "duplicate", {}};
                const qint64 id = ++nextId;
                thirdparties[id] = name;
                // The id goes out as a quoted JSON string, such as "501" with its quotes, unlike
                // the bare number returned for a product or an invoice.
                return take(cutAfter, "thirdparty") ? Answer{500, "lost", {}} : Answer{201, '"' + QByteArray::number(id) + '"', {}};
            }
            if (m == "GET" && parts.size() == 1) {
                QJsonArray list;
                // Without a name asked, the customers' pull pages through them all; one page holds them.
                const QString name = termValue(filter, QStringLiteral("nom"));
                const bool all = filter.isEmpty();
                // Later pages are empty, which tells a client paging through the list that it has
                // reached the end.
                if (all && query.queryItemValue(QStringLiteral("page")).toInt() > 0)
                    return json(list);
                for (auto it = thirdparties.begin(); it != thirdparties.end(); ++it)
                    if (all || it.value() == name)
                        list.append(QJsonObject{{"id", QString::number(it.key())}, {"name", it.value()}});
                return json(list);
            }
        }
        if (parts.value(0) == u"invoices") {
            if (m == "GET" && parts.size() == 1) {
                // Only a search on the private note can be refused; lists by third party, by
                // ref_ext or of unpaid invoices go through and leave the count untouched.
                if (filter.contains(u"note_private") && take(refuse, "search"))
                    return Answer{searchRefusal, "busy", {}};
                QJsonArray list;
                const QString like = termValue(filter, QStringLiteral("note_private")).remove(u'%');
                const QString refExt = termValue(filter, QStringLiteral("ref_ext"));
                const qint64 thirdparty = query.queryItemValue(QStringLiteral("thirdparty_ids")).toLongLong();
                for (const Invoice& i : std::as_const(invoices)) {
                    // The criteria are tried in a fixed order and the first one present decides
                    // alone: third party, private note, ref_ext, then unpaid state. A request with
                    // none of them gets an empty list, not all invoices.
                    bool match = false;
                    if (thirdparty > 0)
                        match = i.socid == thirdparty && i.statut >= 1 && !paid(i) && (!filter.contains(u"t.type") || i.type == 0);
                    else if (!like.isEmpty())
                        match = i.notePrivate.contains(like);
                    else if (!refExt.isEmpty())
                        match = i.refExt == refExt;
                    else if (filter.contains(u"t.paye"))
                        match = query.queryItemValue(QStringLiteral("page")).toInt() == 0 && i.statut >= 1 && !paid(i);
                    if (match)
                        list.append(invoiceJson(i));
                }
                return json(list);
            }
            if (m == "POST" && parts.size() == 1) {
                if (take(refuse, "invoice"))
                    return Answer{500, "refused", {}};
                Invoice i;
                i.id = ++nextId;
                // The ids, type and line figures are read as JSON numbers; a figure sent as a
                // string reads as 0.
                i.socid = body.value(QStringLiteral("socid")).toInteger();
                i.type = body.value(QStringLiteral("type")).toInt();
                i.source = body.value(QStringLiteral("fk_facture_source")).toInteger();
                i.notePrivate = body.value(QStringLiteral("note_private")).toString();
                i.notePublic = body.value(QStringLiteral("note_public")).toString();
                i.refExt = body.value(QStringLiteral("ref_ext")).toString();
                i.ref = QStringLiteral("(PROV%1)").arg(i.id);
                i.lines = body.value(QStringLiteral("lines")).toArray();
                for (const QJsonValue& line : std::as_const(i.lines)) {
                    const QJsonObject l = line.toObject();
                    i.total += l.value(QStringLiteral("subprice")).toDouble() * l.value(QStringLiteral("qty")).toDouble()
                        * (1 + l.value(QStringLiteral("tva_tx")).toDouble() / 100);
                }
                // Rounded once on the sum, not line by line. Three at 3.33 with 20 % tax make
                // 11.988, stored as 11.99.
                i.total = std::round(i.total * 100) / 100;
                invoices[i.id] = i;
                return take(cutAfter, "invoice") ? Answer{500, "lost", {}} : Answer{200, QByteArray::number(i.id), {}};
            }
            // Has to come before the id is parsed below: "paymentsdistributed" would read as id 0
            // and end in a 404.
            if (m == "POST" && parts.size() == 2 && parts[1] == u"paymentsdistributed") {
                if (take(refuse, "payment"))
                    return Answer{500, "refused", {}};
                const QJsonObject amounts = body.value(QStringLiteral("amounts")).toObject();
                // The keys of `amounts` are invoice ids, and each becomes a payment of its own
                // with the same number, comment and account. With {"501": 20, "502": 5} two
                // payments are added.
                for (auto it = amounts.begin(); it != amounts.end(); ++it)
                    payments.append(paymentFrom(body, it.key().toLongLong(), it.value().toDouble(), true));
                return take(cutAfter, "payment") ? Answer{500, "lost", {}} : Answer{200, QByteArray::number(++nextId), {}};
            }
            // From here on the request concerns one existing invoice. A missing or non-numeric id
            // reads as 0 and gets the 404.
            const qint64 id = parts.value(1).toLongLong();
            if (!invoices.contains(id))
                return Answer{404, R"({"error":"Invoice not found"})", {}};
            Invoice& i = invoices[id];
            if (m == "GET" && parts.size() == 2)
                return json(invoiceJson(i));
            if (m == "PUT" && parts.size() == 2) {
                if (body.contains(QStringLiteral("note_public")))
                    i.notePublic = body.value(QStringLiteral("note_public")).toString();
                return json(invoiceJson(i));
            }
            if (m == "DELETE" && parts.size() == 2) {
                // The payments of the invoice stay in the list. The reference `i` is dead after
                // this line, so the branch must return without using it.
                invoices.remove(id);
                return Answer{200, "{}", {}};
            }
            if (m == "POST" && parts.value(2) == u"validate") {
                if (take(refuse, "validate"))
                    return Answer{500, "refused", {}};
                // Taken before the state is looked at, so a repeated request spends a count too.
                // With a count of 1 the first POST validates and gets no answer, and the repeat
                // gets 400; with 2 both go unanswered.
                const bool drop = take(dropAfter, "validate");
                // Returning here keeps a repeated validation from moving the stock twice or
                // changing the ref.
                if (i.statut >= 1)
                    return drop ? Answer{FakeErpServer::kCutOnTheWay, {}, {}} : Answer{400, "already validated", {}};
                i.statut = 1;
                // Replaces the provisional ref: "(PROV501)" becomes "FA501", or "AV501" for type
                // 2.
                i.ref = QStringLiteral("%1%2").arg(i.type == 2 ? QStringLiteral("AV") : QStringLiteral("FA")).arg(i.id);
                const qint64 warehouse = body.value(QStringLiteral("idwarehouse")).toInteger();
                if (validationMovesStock && warehouse > 0)
                    for (const QJsonValue& line : std::as_const(i.lines)) {
                        const QJsonObject l = line.toObject();
                        const qint64 product = l.value(QStringLiteral("fk_product")).toInteger();
                        // Lines without a known product, or with a product_type other than 0, move
                        // nothing; a missing product_type counts as 0. For a quantity of 3 and a
                        // stock of 10, an invoice leaves 7 and a type 2 invoice 13.
                        if (product > 0 && products.contains(product) && l.value(QStringLiteral("product_type")).toInt() == 0)
                            products[product].stock += (i.type == 2 ? 1 : -1) * l.value(QStringLiteral("qty")).toDouble();
                    }
                if (drop)
                    return Answer{FakeErpServer::kCutOnTheWay, {}, {}};
                return take(cutAfter, "validate") ? Answer{500, "lost", {}} : Answer{200, "{}", {}};
            }
            if (parts.value(2) == u"payments") {
                if (m == "GET") {
                    // Reading has its own step name, so a test can make the check of existing
                    // payments fail while recording a payment still works.
                    if (take(refuse, "payments_read"))
                        return Answer{500, "refused", {}};
                    QJsonArray list;
                    for (const Payment& p : paymentsOf(id))
                        list.append(QJsonObject{{"amount", QString::number(p.amount, 'f', 8)}, {"type", codeOf(p.paymentId)}, {"num", p.num}, {"ref", "PAY"}});
                    return json(list);
                }
                if (take(refuse, "payment"))
                    return Answer{500, "refused", {}};
                const bool hasAmount = body.contains(QStringLiteral("amount"));
                // Without an amount the payment settles what is left, rounded to cents: 11.99 with
                // 5 already paid records 6.99. An amount that was sent is taken as it is, even
                // above the remainder.
                const double amount = hasAmount ? body.value(QStringLiteral("amount")).toDouble() : std::round((i.total - paidOn(id)) * 100) / 100;
                payments.append(paymentFrom(body, id, amount, hasAmount));
                return take(cutAfter, "payment") ? Answer{500, "lost", {}} : Answer{200, QByteArray::number(++nextId), {}};
            }
        }
        if (parts.value(0) == u"stockmovements") {
            if (m == "GET") {
                QJsonArray list;
                const QString like = termValue(filter, QStringLiteral("label"));
                // A filter without a product gives 0, which the test below takes as any product.
                const qint64 product = termValue(filter, QStringLiteral("fk_product")).toLongLong();
                for (const Movement& mv : std::as_const(movements)) {
                    // With a like operator anywhere in the filter the label only has to contain
                    // the text; otherwise it must be equal to it.
                    const bool labelMatches = filter.contains(u":like:") ? mv.label.contains(QString(like).remove(u'%')) : mv.label == like;
                    if (labelMatches && (product == 0 || mv.product == product))
                        list.append(QJsonObject{{"id", "1"}, {"label", mv.label}, {"fk_product", QString::number(mv.product)}});
                }
                return json(list);
            }
            if (m == "POST") {
                // A refused movement gets 400 with a message, not the 500 used for the other
                // refused writes.
                if (take(refuse, "movement"))
                    return Answer{400, "Warehouse refused", {}};
                const qint64 product = body.value(QStringLiteral("product_id")).toInteger();
                if (!products.contains(product))
                    return Answer{404, "Product not found", {}};
                Movement mv{product, body.value(QStringLiteral("warehouse_id")).toInteger(), body.value(QStringLiteral("qty")).toDouble(),
                    body.value(QStringLiteral("movementlabel")).toString(), body.value(QStringLiteral("price")).toDouble()};
                movements.append(mv);
                // The quantity is signed: -2 on a stock of 10 leaves 8. Nothing stops the stock
                // from going below zero.
                products[product].stock += mv.qty;
                return take(cutAfter, "movement") ? Answer{500, "lost", {}} : Answer{200, QByteArray::number(++nextId), {}};
            }
        }
        // Reached by resources and methods not covered above. The server then looks in its routes
        // and answers 404 if they have nothing either.
        return std::nullopt;
    }

    // Accepts a shortfall of about a cent, so 99.995 paid on 100 counts as settled. An invoice
    // whose total is zero or negative is never paid, whatever payments it has.
    bool paid(const Invoice& i) const { return i.total > 0 && paidOn(i.id) >= i.total - 0.01; }

private:
    // Spends one count of the step and tells whether there was one. With a count of 2 the next two
    // calls return true and later ones false; a step the test never set reads as 0 and is not
    // added to the map.
    static bool take(QMap<QString, int>& counts, const char* step)
    {
        const QString key = QLatin1String(step);
        if (counts.value(key) <= 0)
            return false;
        counts[key] -= 1;
        return true;
    }
    static Answer json(const QJsonObject& object) { return Answer{200, QJsonDocument(object).toJson(QJsonDocument::Compact), {}}; }
    static Answer json(const QJsonArray& array) { return Answer{200, QJsonDocument(array).toJson(QJsonDocument::Compact), {}}; }
    // Turns the numeric payment mode the client sends into the code shown when payments are read
    // back. Any id not listed, including the 0 of a missing one, reads as "CHQ".
    static QString codeOf(int paymentId)
    {
        switch (paymentId) {
        case 4:
            return QStringLiteral("LIQ");
        case 6:
            return QStringLiteral("CB");
        case 2:
            return QStringLiteral("VIR");
        default:
            return QStringLiteral("CHQ");
        }
    }
    // The value of the term on `field` in a filter such as (t.ref:=:'X') and (t.y:>:0).
    static QString termValue(const QString& filter, const QString& field)
    {
        // The quoted form is tried first because the bare pattern would match it too and return
        // the value with its quotes. The colon after the field keeps "ref" from matching a
        // "ref_ext" term.
        const QRegularExpression quoted(QStringLiteral("\\(t\\.") + field + QStringLiteral(":[^:]+:'([^']*)'\\)"));
        if (const QRegularExpressionMatch match = quoted.match(filter); match.hasMatch())
            return match.captured(1);
        // Takes unquoted values, so (t.fk_product:=:12) gives "12". When the field is not in the
        // filter the result is an empty string, which callers treat as no such criterion.
        const QRegularExpression bare(QStringLiteral("\\(t\\.") + field + QStringLiteral(":[^:]+:([^)]*)\\)"));
        return bare.match(filter).captured(1);
    }
    // Shared by both payment routes. The invoice and amount are passed in because their place in
    // the body differs: a distributed payment holds them in its `amounts` object, a single one has
    // the invoice in the path.
    Payment paymentFrom(const QJsonObject& body, qint64 invoice, double amount, bool amountSent) const
    {
        Payment p;
        p.invoice = invoice;
        p.amount = amount;
        p.num = body.value(QStringLiteral("num_payment")).toString();
        p.note = body.value(QStringLiteral("comment")).toString();
        p.paymentId = body.value(QStringLiteral("paymentid")).toInt();
        p.account = body.value(QStringLiteral("accountid")).toInteger();
        p.closePaid = body.value(QStringLiteral("closepaidinvoices")).toString();
        p.amountSent = amountSent;
        return p;
    }
    QJsonObject productJson(const Prod& p) const
    {
        // Numbers go out as strings, and the whole stock is shown under warehouse "1", whichever
        // warehouse the movements named.
        return QJsonObject{{"id", QString::number(p.id)}, {"ref", p.ref}, {"barcode", p.barcode}, {"label", p.ref}, {"type", QString::number(p.type)},
            {"stock_reel", QString::number(p.stock)}, {"stock_warehouse", QJsonObject{{"1", QJsonObject{{"real", QString::number(p.stock)}}}}}};
    }
    QJsonObject invoiceJson(const Invoice& i) const
    {
        // Paid state, sum paid and remainder are derived here at each read, so they follow the
        // payment list: a total of 11.99 with 5 paid shows "5" and "6.99".
        const double paidAmount = paidOn(i.id);
        return QJsonObject{{"id", QString::number(i.id)}, {"socid", QString::number(i.socid)}, {"type", QString::number(i.type)},
            {"statut", QString::number(i.statut)}, {"paye", paid(i) ? "1" : "0"}, {"ref", i.ref}, {"ref_ext", i.refExt},
            {"note_private", i.notePrivate}, {"note_public", i.notePublic}, {"lines", i.lines}, {"total_ttc", QString::number(i.total)},
            {"sumpayed", QString::number(paidAmount)}, {"remaintopay", QString::number(i.total - paidAmount)},
            {"fk_facture_source", QString::number(i.source)}};
    }
};
