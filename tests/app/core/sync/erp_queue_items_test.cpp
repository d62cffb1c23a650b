/*
 * Queues sync items, lets the service process them against a fake ERP, and checks the requests
 * sent, the queue rows left behind and the local records. A test first writes local rows and
 * scripts the answers, then queues its items and calls run(), often twice so that the second pass
 * shows what a retry does. The fake server logs requests in erp.seen, and the log runs on across
 * passes, so counts and indexes cover the whole test. Invoice tests put a stateful fake Dolibarr
 * behind the same server, so that a retry meets what the earlier attempt left there. The later
 * tests call the service's own create, edit, delete and transfer methods and check what these
 * queue.
 */
#include "test_support.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "fake_dolibarr.h"
#include "sync_fixture.h"
#include "core/database/catalog_store.h"
#include "core/database/people_store.h"
#include "core/database/sales_store.h"
#include "core/database/sync_queue_store.h"
#include "core/utils/exception_text.h"
#include "utils/json_text.h"

namespace {

class QueueItemsTest : public SyncFixture {
protected:
    // The result is the number of items finished in the pass. An item that keeps waiting or is put
    // aside as failed does not count, so a pass over three items can return 0.
    int run() { return off([&] { return service->_processSyncQueueUnlocked(true); }); }

    // The store takes the action before the kind, the reverse of this helper. Both are strings, so
    // swapping them would still compile. The returned row id is what queueRow() needs later to see
    // what became of the item.
    qint64 enqueue(const QString& kind, const QString& action, const QVariantMap& payload, qint64 localId)
    {
        return db->syncQueue().enqueueSyncItem(action, kind, payload, localId);
    }

    // The index counts from 0 among the requests with this exact method and path. When there is no
    // such request the result is an empty object, whose values read as 0 or empty text. A check
    // for 0 therefore says little alone and needs a non-zero check or a count beside it.
    QJsonObject bodyOf(const QByteArray& method, const QString& path, int index = 0) const
    {
        int n = 0;
        // The counter moves only on a match, because && stops before n++ when the method or the
        // path differs.
        for (const FakeErpServer::Seen& s : erp.seen)
            if (s.method == method && s.path == path && n++ == index)
                return QJsonDocument::fromJson(s.body).object();
        return {};
    }

    // The path is compared whole, query string included. A search such as /products?sqlfilters=...
    // is not counted under /products.
    int count(const QByteArray& method, const QString& path) const
    {
        int n = 0;
        for (const FakeErpServer::Seen& s : erp.seen)
            n += s.method == method && s.path == path ? 1 : 0;
        return n;
    }

    // The key is the method, a space and the path. Successive requests use up the list in order,
    // whereas an entry in erp.routes keeps giving the same answer. Setting a key again replaces
    // what was left of its list.
    void answer(const QString& key, QList<FakeErpServer::Answer> answers) { erp.scripted[key] = std::move(answers); }
};

// Three items lead to four creations, because the supplier's first one is refused for its code and
// sent again. The answers then fall as 57 to the supplier, 58 to Nadia and 59 to SARL Rif.
TEST_F(QueueItemsTest, ThirdPartiesAreCreatedWithTheirRulesAndRemappedToTheErpId)
{
    Supplier draft;
    draft.name = QStringLiteral("Atlas Pièces");
    draft.code_fournisseur = QStringLiteral("F-01");
    // This call queues the supplier's creation by itself. That is why run() returns 3 although
    // only two items are queued by hand below.
    const Supplier local = db->people().createLocalSupplier(draft);
    // Ids from kFirstTempId upwards are temporary ones given here, and smaller ones come from the
    // ERP. The rest of the test relies on the supplier starting on the temporary side.
    ASSERT_GE(local.id, DolibarrSyncService::kFirstTempId);
    // The 400 and the first 201 both go to the supplier. The next two answers go to the customers
    // in queue order.
    answer(QStringLiteral("POST ") + api(QStringLiteral("/thirdparties")),
        {{400, "ErrorSupplierCodeAlreadyUsed", {}}, {201, "\"57\"", {}}, {201, "\"58\"", {}}, {201, "\"59\"", {}}});
    // A customer's update whose id is still temporary creates it; no flag means a private person.
    const qint64 temporary = DolibarrSyncService::kFirstTempId + 40;
    enqueue(QStringLiteral("customer"), QStringLiteral("update"), {{QStringLiteral("id"), temporary}, {QStringLiteral("name"), QStringLiteral("Nadia")}}, temporary);
    enqueue(QStringLiteral("customer"), QStringLiteral("create"),
        {{QStringLiteral("id"), temporary + 1}, {QStringLiteral("name"), QStringLiteral("SARL Rif")}, {QStringLiteral("isParticulier"), 0}}, temporary + 1);

    EXPECT_EQ(run(), 3);
    const QString path = api(QStringLiteral("/thirdparties"));
    // Body 0 is the refused request with the supplier's own code, and body 1 is the same supplier
    // sent again with -1 in its place. Without the second form, a code already in use would block
    // the supplier for good.
    EXPECT_EQ(bodyOf("POST", path, 0).value(QStringLiteral("code_fournisseur")).toString(), QStringLiteral("F-01"));
    EXPECT_EQ(bodyOf("POST", path, 1).value(QStringLiteral("code_fournisseur")).toString(), QStringLiteral("-1"));
    EXPECT_EQ(bodyOf("POST", path, 1).value(QStringLiteral("fournisseur")).toInt(), 1);
    // Nadia's payload has no isParticulier, so she goes out as a private person with type 8. The
    // explicit 0 of SARL Rif gives type 3 instead.
    EXPECT_EQ(bodyOf("POST", path, 2).value(QStringLiteral("particulier")).toInt(), 1);
    EXPECT_EQ(bodyOf("POST", path, 2).value(QStringLiteral("fk_typent")).toInt(), 8);
    EXPECT_EQ(bodyOf("POST", path, 3).value(QStringLiteral("particulier")).toInt(), 0);
    EXPECT_EQ(bodyOf("POST", path, 3).value(QStringLiteral("fk_typent")).toInt(), 3);
    // The local row must have moved to id 57 with its name unchanged. Looking for both together
    // rules out a new, empty record under the ERP's id.
    bool found = false;
    for (const Supplier& s : db->people().getSuppliers())
        found = found || (s.id == 57 && s.name == draft.name);
    EXPECT_TRUE(found);
    EXPECT_TRUE(db->syncQueue().getPendingSyncItems(true).isEmpty());
}

// The ERP says the record exists (its first creation's answer was lost), and the search for it
// by name goes unanswered: that is no duplicate nobody can find. The create waits and links the
// record once the search answers.
TEST_F(QueueItemsTest, ADuplicateWhoseSearchWentUnansweredWaitsToBeLinked)
{
    // The search is given by the start of its path, since the rest of the query differs with the
    // kind and the name looked for.
    struct Case {
        const char* kind;
        const char* post;   // creation path
        const char* search; // start of the search path
        QByteArray found;   // the search's answer once it answers
    };
    // Third parties are matched on name, warehouses and categories on label, so each answer uses
    // the field its kind is read from. The ids differ to keep one case from passing on another's
    // record.
    const QList<Case> cases = {
        {"customer", "/thirdparties", "/thirdparties?mode=1", R"([{"id":"61","name":"Nadia"}])"},
        {"warehouse", "/warehouses", "/warehouses?limit=100", R"([{"id":"62","label":"Nadia"}])"},
        {"category", "/categories", "/categories?type=", R"([{"id":"63","label":"Nadia","fk_parent":"0"}])"},
    };
    qint64 local = DolibarrSyncService::kFirstTempId + 80;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        ++local;
        // The handler reads this flag by reference, so turning it to true further down changes the
        // search's answer without installing another handler.
        bool searchAnswers = false;
        const QString search = api(QString::fromLatin1(c.search));
        erp.handler = [&](const FakeErpServer::Seen& seen) -> std::optional<FakeErpServer::Answer> {
            if (seen.method == "POST" && seen.path == api(QString::fromLatin1(c.post)))
                return FakeErpServer::Answer{409, "already exists", {}};
            if (seen.method == "GET" && seen.path.startsWith(search))
                return searchAnswers ? FakeErpServer::Answer{200, c.found, {}} : FakeErpServer::Answer{503, "busy", {}};
            // No value means that this handler has nothing to say, and the request is left to the
            // fake server's other answers.
            return std::nullopt;
        };
        qint64 item = 0;
        // The category payload carries only a name, so the queue row's local id is what ties the
        // item to the row inserted here. The other two kinds carry their id in the payload, with
        // both name and label because one payload serves both.
        if (QByteArray(c.kind) == "category") {
            db->writer()->execute(QStringLiteral("INSERT INTO categories (id, name, parent_id, display_order, created_at, sync_status) "
                                                 "VALUES (?, 'Nadia', NULL, 0, '2026-01-01T00:00:00.000', 'pending')"),
                {local});
            item = enqueue(QStringLiteral("category"), QStringLiteral("create"), {{QStringLiteral("name"), QStringLiteral("Nadia")}}, local);
        } else {
            item = enqueue(QString::fromLatin1(c.kind), QStringLiteral("create"),
                {{QStringLiteral("id"), local}, {QStringLiteral("name"), QStringLiteral("Nadia")}, {QStringLiteral("label"), QStringLiteral("Nadia")}}, local);
        }
        // Four tries are already counted, so this pass is the fifth, the one at which a refused
        // item is set aside as failed. Staying pending shows that an unanswered search is not
        // treated as a refusal.
        db->writer()->execute(QStringLiteral("UPDATE sync_queue SET retry_count = 4 WHERE id = ?"), {item});
        EXPECT_EQ(run(), 0);
        const QVariantMap row = queueRow(item);
        EXPECT_EQ(row.value(QStringLiteral("status")).toString(), QStringLiteral("pending"));
        // The error kept is the 409 of the creation and not the 503 of the search that followed
        // it.
        EXPECT_TRUE(row.value(QStringLiteral("last_error")).toString().startsWith(QStringLiteral("HTTP 409")))
            << row.value(QStringLiteral("last_error")).toString().toStdString();

        searchAnswers = true;
        EXPECT_EQ(run(), 1);
        // A finished item is deleted from the queue, so queueRow() returns an empty map for it.
        // The other tests read success the same way.
        EXPECT_TRUE(queueRow(item).isEmpty());
    }
}

// A customer made at the till earns points on the ticket that follows, and the ERP renumbers it
// a moment later: cancelling that ticket still takes its points back from the customer.
TEST_F(QueueItemsTest, PointsEarnedBeforeTheErpRenumberedTheCustomerGoBackWithTheirTicket)
{
    const qint64 temporary = DolibarrSyncService::kFirstTempId + 70;
    // The ten points on the customer are the ones the ledger line L1 records. Taking them back
    // must therefore end at exactly 0.
    db->writer()->execute(QStringLiteral("INSERT INTO customers (id, name, is_particulier, loyalty_points) VALUES (?, 'Nadia', 1, 10)"), {temporary});
    db->writer()->execute(QStringLiteral("INSERT INTO sales (id, local_ref, created_at, customer_id, customer_name, items_json, total_ht, total_vat, "
                                         "total_ttc, discount_total, payment_method, amount_paid, change_given, cash_amount, card_amount, "
                                         "sync_status, cashier_name) VALUES ('S-PTS', 'TK-9', '2026-12-01T10:00:00.000', ?, 'Nadia', '[]', 100, 0, "
                                         "100, 0, 'cash', 100, 0, 100, 0, 'pending', 'Sara')"),
        {temporary});
    // The ledger line names the customer by its temporary id. If renumbering left that id in
    // place, the cancellation would look for a customer who no longer exists and the points would
    // stay on 57.
    db->writer()->execute(QStringLiteral("INSERT INTO loyalty_transactions (id, customer_id, sale_id, sale_ref, type, points_delta, balance_after, "
                                         "amount_equivalent, created_at, cashier_name, notes) VALUES ('L1', ?, 'S-PTS', 'TK-9', 'earn', 10, 10, 0, "
                                         "'2026-12-01T10:00:00.000', 'Sara', '')"),
        {temporary});
    answer(QStringLiteral("POST ") + api(QStringLiteral("/thirdparties")), {{201, "\"57\"", {}}});
    enqueue(QStringLiteral("customer"), QStringLiteral("create"), {{QStringLiteral("id"), temporary}, {QStringLiteral("name"), QStringLiteral("Nadia")}},
        temporary);
    // The checks below dereference customer 57 without testing it, so the test stops here if the
    // renumbering did not happen.
    ASSERT_EQ(run(), 1);
    ASSERT_TRUE(db->people().getCustomerById(57).has_value());

    ASSERT_TRUE(db->sales().deleteSale(QStringLiteral("S-PTS"), false));
    EXPECT_DOUBLE_EQ(db->people().getCustomerById(57)->loyaltyPoints, 0.0);
    // Nothing may remain in the ledger under the old id, whether the lines were moved to 57 or
    // removed with the sale.
    EXPECT_EQ(db->writer()->scalar(QStringLiteral("SELECT COUNT(*) FROM loyalty_transactions WHERE customer_id = ?"), {temporary}).toInt(), 0);
}

// A customer created and then corrected while the ERP was away: one pass creates it once and
// sends the correction to the record the ERP just made.
TEST_F(QueueItemsTest, ARecordCreatedAndEditedOfflineIsCreatedOnceAndThenUpdated)
{
    const qint64 temporary = DolibarrSyncService::kFirstTempId + 70;
    db->writer()->execute(QStringLiteral("INSERT INTO customers (id, name, is_particulier) VALUES (?, 'Nadia', 1)"), {temporary});
    enqueue(QStringLiteral("customer"), QStringLiteral("create"), {{QStringLiteral("id"), temporary}, {QStringLiteral("name"), QStringLiteral("Nadia")}},
        temporary);
    // Both payloads hold the temporary id when they are queued. By the time this one is sent, the
    // create has turned that id into 61, and the update has to follow it or it would create a
    // second customer.
    enqueue(QStringLiteral("customer"), QStringLiteral("update"),
        {{QStringLiteral("id"), temporary}, {QStringLiteral("name"), QStringLiteral("Nadia")}, {QStringLiteral("phone"), QStringLiteral("0661")}}, temporary);
    // The second answer is there for a creation that must not happen. With it, a duplicate would
    // succeed and show up in the count below instead of failing for want of an answer.
    answer(QStringLiteral("POST ") + api(QStringLiteral("/thirdparties")), {{201, "\"61\"", {}}, {201, "\"62\"", {}}});
    erp.routes[QStringLiteral("PUT ") + api(QStringLiteral("/thirdparties/61"))] = {200, "61", {}};

    EXPECT_EQ(run(), 2);
    // Two items done but a single POST means the other one went out as the PUT on
    // /thirdparties/61, whose phone number is checked next.
    EXPECT_EQ(count("POST", api(QStringLiteral("/thirdparties"))), 1);
    EXPECT_EQ(bodyOf("PUT", api(QStringLiteral("/thirdparties/61"))).value(QStringLiteral("phone")).toString(), QStringLiteral("0661"));
    EXPECT_TRUE(db->syncQueue().getPendingSyncItems(true).isEmpty());
}

// The create failed and the correction, whose id was still temporary, made the record: the
// create, now under the ERP's id, has nothing left to do there.
TEST_F(QueueItemsTest, ACreateFailedBeforeItsCorrectionMadeTheRecordIsNotSentAgain)
{
    // In the first pass the create gets the 500 and waits, then the update, still under a
    // temporary id, creates the customer as 57. In the second pass the create finds its record
    // already numbered by the ERP and ends without sending anything.
    const qint64 temporary = DolibarrSyncService::kFirstTempId + 71;
    db->writer()->execute(QStringLiteral("INSERT INTO customers (id, name, is_particulier) VALUES (?, 'Garage Martin', 0)"), {temporary});
    enqueue(QStringLiteral("customer"), QStringLiteral("create"), {{QStringLiteral("id"), temporary}, {QStringLiteral("name"), QStringLiteral("Garage Martin")}},
        temporary);
    enqueue(QStringLiteral("customer"), QStringLiteral("update"),
        {{QStringLiteral("id"), temporary}, {QStringLiteral("name"), QStringLiteral("Garage Martin")}, {QStringLiteral("phone"), QStringLiteral("0522")}}, temporary);
    // The answer 58 is a trap: a third creation would succeed and leave a customer 58, which is
    // checked for below.
    answer(QStringLiteral("POST ") + api(QStringLiteral("/thirdparties")), {{500, "down", {}}, {201, "\"57\"", {}}, {201, "\"58\"", {}}});

    run();
    // With the retry time cleared, the waiting create is due at once and the test does not depend
    // on the length of the delay.
    db->writer()->execute(QStringLiteral("UPDATE sync_queue SET next_retry_at = NULL"));
    run();
    EXPECT_EQ(count("POST", api(QStringLiteral("/thirdparties"))), 2); // the failed one, then the one that made it
    EXPECT_TRUE(db->people().getCustomerById(57).has_value());
    EXPECT_FALSE(db->people().getCustomerById(58).has_value());
    EXPECT_TRUE(db->syncQueue().getPendingSyncItems(true).isEmpty());
}

// The ERP made the record, but the database refused to give it the ERP's id here: the retry
// gives it that id and does not make the record a second time.
TEST_F(QueueItemsTest, ARecordTheErpMadeIsNotMadeAgainWhenItsIdCouldNotBeTakenHere)
{
    const qint64 temporary = DolibarrSyncService::kFirstTempId + 72;
    db->writer()->execute(QStringLiteral("INSERT INTO customers (id, name, is_particulier) VALUES (?, 'Nadia B', 1)"), {temporary});
    const qint64 item = enqueue(QStringLiteral("customer"), QStringLiteral("create"),
        {{QStringLiteral("id"), temporary}, {QStringLiteral("name"), QStringLiteral("Nadia B")}}, temporary);
    answer(QStringLiteral("POST ") + api(QStringLiteral("/thirdparties")), {{201, "\"63\"", {}}, {201, "\"64\"", {}}});
    // The trigger refuses updates of customers only. The renumbering fails while the queue can
    // still record the error, which is how a pass can succeed at the ERP and fail here.
    db->writer()->execute(QStringLiteral("CREATE TRIGGER disk_full BEFORE UPDATE ON customers BEGIN SELECT RAISE(ABORT, 'disque plein'); END"));
    EXPECT_EQ(run(), 0);
    // The customer keeps its temporary id after the refused update, so nothing is lost or half
    // renumbered.
    EXPECT_TRUE(db->people().getCustomerById(temporary).has_value());
    EXPECT_FALSE(queueRow(item).value(QStringLiteral("last_error")).toString().isEmpty());

    // The trigger has to go before the retry, otherwise the id would be refused a second time.
    db->writer()->execute(QStringLiteral("DROP TRIGGER disk_full"));
    db->writer()->execute(QStringLiteral("UPDATE sync_queue SET next_retry_at = NULL"));
    EXPECT_EQ(run(), 1);
    // One POST over both passes: the retry worked from the id 63 of the first answer, so that id
    // has to outlive the failed pass. Asking again would have returned 64 and left two customers
    // in the ERP.
    EXPECT_EQ(count("POST", api(QStringLiteral("/thirdparties"))), 1);
    EXPECT_TRUE(db->people().getCustomerById(63).has_value());
    EXPECT_FALSE(db->people().getCustomerById(temporary).has_value());
    EXPECT_TRUE(queueRow(item).isEmpty());
}

// Three items share the queue and none is finished in the first pass, each for a different reason.
// The second pass finishes the deletion and the product, while the duplicate stays put aside.
TEST_F(QueueItemsTest, AnItemIsDoneOnlyWhenTheErpSaidYes)
{
    // A deletion refused (409) turns into a deactivation; while that fails too, the item waits.
    const qint64 deletion = enqueue(QStringLiteral("supplier"), QStringLiteral("delete"), {{QStringLiteral("id"), 33}}, 33);
    // A route keeps its answer, so the deletion is refused again in the second pass. It is then
    // the deactivation, 500 the first time and 200 the next, that decides the result.
    erp.routes[QStringLiteral("DELETE ") + api(QStringLiteral("/thirdparties/33"))] = {409, "linked", {}};
    answer(QStringLiteral("PUT ") + api(QStringLiteral("/thirdparties/33")), {{500, "down", {}}, {200, "{}", {}}});
    // A duplicate the ERP reports and that cannot be found by name is put aside, visibly.
    const qint64 temporary = DolibarrSyncService::kFirstTempId + 7;
    const qint64 duplicate = enqueue(QStringLiteral("customer"), QStringLiteral("create"), {{QStringLiteral("id"), temporary}, {QStringLiteral("name"), QStringLiteral("Karim")}}, temporary);
    erp.routes[QStringLiteral("POST ") + api(QStringLiteral("/thirdparties"))] = {409, "exists", {}};
    // The search does answer here, with an empty list. That is the difference from a search left
    // unanswered: the record is known not to be found, so waiting longer would bring nothing. The
    // path must match the encoded query exactly.
    erp.routes[api(QStringLiteral("/thirdparties?mode=1&sqlfilters=%28t.nom%3A%3D%3A%27Karim%27%29&limit=5"))] = {200, "[]", {}};
    // A product whose reference the ERP knows is updated there; an error answer is no success.
    db->catalog().upsertProducts({[] {
        Product p;
        p.id = DolibarrSyncService::kFirstTempId + 9;
        p.ref = QStringLiteral("OIL-5W30");
        p.label = QStringLiteral("Huile 5W30");
        return p;
    }()});
    // The payload gives an opening stock of 5. Since the product turns out to exist in the ERP,
    // that quantity must not be sent as a movement, or it would be added to the stock already
    // there.
    const qint64 product = enqueue(QStringLiteral("product"), QStringLiteral("create"),
        {{QStringLiteral("id"), DolibarrSyncService::kFirstTempId + 9}, {QStringLiteral("ref"), QStringLiteral("OIL-5W30")}, {QStringLiteral("label"), QStringLiteral("Huile 5W30")},
            {QStringLiteral("price_ttc"), 120.0}, {QStringLiteral("stock_reel"), 5}},
        DolibarrSyncService::kFirstTempId + 9);
    // The lookup by reference finds the product as 77, which turns the creation into an update of
    // 77.
    erp.routes[api(QStringLiteral("/products/ref/OIL-5W30"))] = {200, R"({"id":"77","ref":"OIL-5W30","description":"Huile moteur"})", {}};
    answer(QStringLiteral("PUT ") + api(QStringLiteral("/products/77")), {{500, "busy", {}}, {200, "77", {}}});

    EXPECT_EQ(run(), 0);
    EXPECT_EQ(queueRow(deletion).value(QStringLiteral("status")).toString(), QStringLiteral("pending"));
    EXPECT_EQ(queueRow(deletion).value(QStringLiteral("retry_count")).toInt(), 1);
    // Status 0 in the PUT body is the deactivation that replaces the refused deletion.
    EXPECT_EQ(bodyOf("PUT", api(QStringLiteral("/thirdparties/33"))).value(QStringLiteral("status")).toInt(), 0);
    EXPECT_EQ(queueRow(duplicate).value(QStringLiteral("status")).toString(), QStringLiteral("failed"));
    // The message names both the local id and the customer, so that a person can find the record
    // to settle.
    EXPECT_TRUE(queueRow(duplicate).value(QStringLiteral("last_error")).toString().contains(QString::number(temporary)));
    EXPECT_TRUE(queueRow(duplicate).value(QStringLiteral("last_error")).toString().contains(QStringLiteral("Karim")));
    EXPECT_EQ(queueRow(product).value(QStringLiteral("status")).toString(), QStringLiteral("pending"));
    // The product keeps its temporary id until the ERP has accepted the update. Taking 77 after
    // the 500 would make it look synchronised when it is not.
    EXPECT_TRUE(db->catalog().getProductById(DolibarrSyncService::kFirstTempId + 9).has_value());

    // The two items finished are the deletion and the product. The failed duplicate is not tried
    // again.
    EXPECT_EQ(run(), 2);
    EXPECT_TRUE(queueRow(deletion).isEmpty());
    EXPECT_TRUE(queueRow(product).isEmpty());
    EXPECT_TRUE(db->catalog().getProductById(77).has_value());
    // An existing product gets no initial stock movement.
    EXPECT_EQ(count("POST", api(QStringLiteral("/stockmovements"))), 0);
    EXPECT_EQ(count("POST", api(QStringLiteral("/products"))), 0);
}

// The child was queued with its parent's local id 501. Once the parent is created as 31, the child
// goes out with fk_parent 31 in the same pass. The parent must come first in the queue for this.
TEST_F(QueueItemsTest, ASubCategoryFollowsItsNewParentInTheSamePass)
{
    db->writer()->execute(QStringLiteral("INSERT INTO categories (id, name, parent_id, display_order, created_at, sync_status) VALUES (501, 'Moteur', NULL, 0, '2026-01-01T00:00:00.000', 'pending')"));
    db->writer()->execute(QStringLiteral("INSERT INTO categories (id, name, parent_id, display_order, created_at, sync_status) VALUES (502, 'Filtres', 501, 0, '2026-01-01T00:00:00.000', 'pending')"));
    enqueue(QStringLiteral("category"), QStringLiteral("create"), {{QStringLiteral("id"), 501}, {QStringLiteral("name"), QStringLiteral("Moteur")}}, 501);
    enqueue(QStringLiteral("category"), QStringLiteral("create"),
        {{QStringLiteral("id"), 502}, {QStringLiteral("name"), QStringLiteral("Filtres")}, {QStringLiteral("parent_id"), 501}}, 502);
    // These ids come as bare numbers, whereas the third parties' came as quoted text. The service
    // has to read both forms.
    answer(QStringLiteral("POST ") + api(QStringLiteral("/categories")), {{201, "31", {}}, {201, "32", {}}});
    EXPECT_EQ(run(), 2);
    EXPECT_EQ(bodyOf("POST", api(QStringLiteral("/categories")), 0).value(QStringLiteral("fk_parent")).toInt(), 0);
    EXPECT_EQ(bodyOf("POST", api(QStringLiteral("/categories")), 1).value(QStringLiteral("fk_parent")).toInt(), 31);
    // A category keeps its local id 502 and stores the ERP's id beside it in dolibarr_id.
    // Customers, suppliers and products instead take the ERP's id as their own.
    EXPECT_EQ(db->catalog().getCategoryById(502)->dolibarr_id.value_or(0), 32);
}

TEST_F(QueueItemsTest, StockMovementsGoToTheirOwnWarehouseOrArePutAside)
{
    // Two pieces leave warehouse 4. The movement is sent with the quantity still negative and with
    // type 1.
    const qint64 exit = enqueue(QStringLiteral("stock_movement"), QStringLiteral("create"),
        {{QStringLiteral("product_id"), 11}, {QStringLiteral("warehouse_id"), 4}, {QStringLiteral("qty"), -2}, {QStringLiteral("movementlabel"), QStringLiteral("Casse")}}, 11);
    // This quantity is too small to be worth a movement. Its row disappears although every
    // movement sent here gets a 404, so the item must have been finished without the ERP accepting
    // anything.
    const qint64 tiny = enqueue(QStringLiteral("stock_movement"), QStringLiteral("create"), {{QStringLiteral("product_id"), 11}, {QStringLiteral("qty"), 0.00005}}, 11);
    // The body is longer than the 200 characters the error message keeps, so the check on the
    // message also covers the cut.
    erp.routes[QStringLiteral("POST ") + api(QStringLiteral("/stockmovements"))] = {404, QByteArray(300, 'w'), {}};
    EXPECT_EQ(run(), 1);
    EXPECT_TRUE(queueRow(tiny).isEmpty());
    const QJsonObject body = bodyOf("POST", api(QStringLiteral("/stockmovements")));
    EXPECT_EQ(body.value(QStringLiteral("qty")).toDouble(), -2.0);
    EXPECT_EQ(body.value(QStringLiteral("type")).toInt(), 1);
    EXPECT_EQ(body.value(QStringLiteral("warehouse_id")).toInt(), 4);
    const QVariantMap row = queueRow(exit);
    // A warehouse unknown to the ERP sets the item aside at the first try. Its message says that
    // no other warehouse was used instead, because that would put the stock in the wrong place.
    EXPECT_EQ(row.value(QStringLiteral("status")).toString(), QStringLiteral("failed"));
    EXPECT_EQ(row.value(QStringLiteral("last_error")).toString(),
        QStringLiteral("Entrepôt #4 introuvable dans Dolibarr — mouvement mis en attente (aucun basculement automatique). [HTTP 404: ") + QString(200, u'w') + u']');
}

TEST_F(QueueItemsTest, OnlyPicturesOfTheOwnImageFoldersAreUploaded)
{
    QTemporaryDir images;
    QTemporaryDir elsewhere;
    service->setImageFolders({images.path()});
    // A gtest ASSERT leaves the function it stands in, so the lambda has to return nothing. A file
    // that cannot be opened ends only this helper, not the whole test.
    const auto write = [](const QString& path, const QByteArray& bytes) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    };
    // The eight bytes are the standard PNG signature, followed by filler. The file passes as a
    // picture by its first bytes, while notes.png has the right extension but not the right
    // content.
    const QByteArray png = QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(64, 'p');
    write(images.filePath(QStringLiteral("a.png")), png);
    write(images.filePath(QStringLiteral("notes.png")), "not a picture at all");
    write(elsewhere.filePath(QStringLiteral("secret.png")), png);
    const QString base = service->_getBaseUrl();
    // The first four paths must be left alone and the last one sent. The third begins with the
    // image folder's own path but climbs out of it to secret.png, so comparing the start of the
    // text is not enough: the path has to be resolved first.
    for (const QString& path : {images.filePath(QStringLiteral("notes.png")), elsewhere.filePath(QStringLiteral("secret.png")),
             images.filePath(QStringLiteral("../")) + QFileInfo(elsewhere.path()).fileName() + QStringLiteral("/secret.png"),
             QStringLiteral("https://cdn.example/a.png"), images.filePath(QStringLiteral("a.png"))})
        off([&] { service->_uploadProductImageIfLocal(base, service->_getHeaders(), QStringLiteral("REF-1"), path); });
    const QList<FakeErpServer::Seen> uploads = seenPath(api(QStringLiteral("/documents/upload")));
    // Exactly one upload is expected, and the check must stop the test here because the next line
    // reads the first element.
    ASSERT_EQ(uploads.size(), 1);
    EXPECT_EQ(QJsonDocument::fromJson(uploads[0].body).object().value(QStringLiteral("filename")).toString(), QStringLiteral("a.png"));
}

// Items that refer to ERP invoices, against the stateful fake.
class InvoiceItemsTest : public QueueItemsTest {
protected:
    // It keeps invoices, payments, products and movements between requests. A test can therefore
    // check what the ERP ended up with, and make it fail on purpose through its refuse counters.
    FakeDolibarr dolibarr;

    void SetUp() override
    {
        QueueItemsTest::SetUp();
        // Requests now go to the stateful fake. Answers in erp.scripted still come before it,
        // which lets a test replace one reply and leave the rest to the fake.
        erp.handler = [this](const FakeErpServer::Seen& seen) { return dolibarr.handle(seen); };
        // Cash is booked on account 9 and card on account 8. The settlement test checks the first,
        // then clears the second to see the payment refused.
        setLink([](ErpLinkSettings& l) {
            l.dolibarrWarehouseId = 1;
            l.cashAccountId = 9;
            l.cardAccountId = 8;
            l.dolibarrDefaultClientId = 50;
        });
    }

    qint64 invoice(qint64 socid, double total, const QString& notePublic = QString())
    {
        FakeDolibarr::Invoice i;
        // Ids follow one another, so two invoices made in a row have ids n and n + 1. One
        // settlement test relies on this when it writes given + 1.
        i.id = ++dolibarr.nextId;
        i.socid = socid;
        // Status 1 is a validated invoice, against 0 for a draft and 3 for an abandoned one. Tests
        // that need another status change it after this call.
        i.statut = 1;
        i.total = total;
        i.ref = QStringLiteral("FA%1").arg(i.id);
        i.notePublic = notePublic;
        // The total includes 20 % VAT, so the line's price is the total divided by 1.2: an invoice
        // of 120 has one line at 100.
        i.lines = QJsonArray{QJsonObject{{"desc", "Filtre"}, {"subprice", total / 1.2}, {"qty", 1}, {"tva_tx", 20}, {"fk_product", 11}, {"product_type", 0}}};
        dolibarr.invoices[i.id] = i;
        return i.id;
    }
};

TEST_F(InvoiceItemsTest, AReturnNoteIsAddedBelowTheInvoicesPublicNote)
{
    // The vehicle line is already on the invoice and must survive, so the service has to add to
    // the note it reads and not write a new one.
    const qint64 id = invoice(50, 120, QStringLiteral("Véhicule: Clio 1234-A-6"));
    enqueue(QStringLiteral("product_return"), QStringLiteral("update_return_status"),
        {{QStringLiteral("id"), 5}, {QStringLiteral("status"), QStringLiteral("envoyé")}, {QStringLiteral("notes"), QStringLiteral("Bon RMA 88")},
            {QStringLiteral("dolibarr_invoice_id"), id}},
        5);
    // This return has no notes, so its line ends after the status, without the brackets that the
    // first one gets.
    enqueue(QStringLiteral("product_return"), QStringLiteral("update_return_status"),
        {{QStringLiteral("id"), 6}, {QStringLiteral("status"), QStringLiteral("remboursé")}, {QStringLiteral("dolibarr_invoice_id"), id}}, 6);
    EXPECT_EQ(run(), 2);
    // The second line stands below the first, which means the note was read again between the two
    // items. Working from one earlier reading would have lost the line of return 5.
    EXPECT_EQ(dolibarr.invoices[id].notePublic, QStringLiteral("Véhicule: Clio 1234-A-6\nSAV #5: envoyé (Bon RMA 88)\nSAV #6: remboursé"));
}

TEST_F(InvoiceItemsTest, ACancelledSaleGetsOneCreditNoteAcrossRetriesAndItsStockComesBack)
{
    // The stock starts at 3 and must end at 4, once the cancelled piece has come back.
    dolibarr.addProduct(11, QStringLiteral("FILT"), 3);
    const qint64 id = invoice(50, 120);
    const qint64 item = enqueue(QStringLiteral("sale"), QStringLiteral("cancel"),
        {{QStringLiteral("sale_id"), QStringLiteral("s-1")}, {QStringLiteral("dolibarr_invoice_id"), id}, {QStringLiteral("local_ref"), QStringLiteral("TK-5")},
            {QStringLiteral("restore_stock"), true}},
        0);
    // The next validation is refused once. The credit note then exists as a draft while the sale's
    // item waits, and the retry has to find and validate that draft instead of creating another.
    dolibarr.refuse[QStringLiteral("validate")] = 1;
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(queueRow(item).value(QStringLiteral("retry_count")).toInt(), 1);
    // The restock the ERP does not take on its own is sent as a movement; refused, it is queued.
    dolibarr.refuse[QStringLiteral("movement")] = 1;
    // The item counts as done although its restock was refused, because that movement now has a
    // queue item of its own. Keeping the sale waiting for it would mean going through the credit
    // note again.
    EXPECT_EQ(run(), 1);

    int notes = 0;
    // The fixed reference built from the ticket, AV-ANNUL-TK-5, marks the credit note as this
    // cancellation's, and both notes and reference are checked here. Going through a const view
    // keeps the loop from detaching the container.
    for (const FakeDolibarr::Invoice& i : std::as_const(dolibarr.invoices))
        if (i.type == 2) {
            ++notes;
            EXPECT_EQ(i.source, id);
            EXPECT_EQ(i.refExt, QStringLiteral("AV-ANNUL-TK-5"));
            EXPECT_EQ(i.notePrivate, QStringLiteral("Kavri POS Ref: AV-ANNUL-TK-5 | Kavri POS Cancel UUID: s-1"));
            EXPECT_EQ(i.statut, 1);
        }
    EXPECT_EQ(notes, 1);
    // The movement left in the queue holds the one piece to put back, with a label that names the
    // ticket.
    const QList<QVariantMap> queued = db->writer()->query(QStringLiteral("SELECT * FROM sync_queue WHERE entity_type = 'stock_movement'"));
    ASSERT_EQ(queued.size(), 1);
    const QJsonObject payload = QJsonDocument::fromJson(queued[0].value(QStringLiteral("payload")).toByteArray()).object();
    EXPECT_EQ(payload.value(QStringLiteral("movementlabel")).toString(), QStringLiteral("Annulation Vente POS (TK-5)"));
    EXPECT_EQ(payload.value(QStringLiteral("qty")).toDouble(), 1.0);
    // This pass sends the queued movement, and the stock goes from 3 to 4 with a single movement
    // recorded.
    EXPECT_EQ(run(), 1);
    ASSERT_EQ(dolibarr.movements.size(), 1);
    EXPECT_EQ(dolibarr.products[11].stock, 4.0);
}

// What the ERP did is known only from an answer it really gave: an unreadable invoice is not a
// draft to delete, an unanswered search is not "no credit note yet", and a credit note whose id
// cannot be read is not a cancellation done.
TEST_F(InvoiceItemsTest, ACancellationGoesOnlyAsFarAsTheErpsAnswersTell)
{
    const qint64 id = invoice(50, 120);
    const qint64 item = enqueue(QStringLiteral("sale"), QStringLiteral("cancel"),
        {{QStringLiteral("sale_id"), QStringLiteral("s-2")}, {QStringLiteral("dolibarr_invoice_id"), id}, {QStringLiteral("local_ref"), QStringLiteral("TK-6")}},
        0);
    // The list is built afresh at each call, so every check sees the ERP's state after the latest
    // pass.
    const auto creditNotes = [this] {
        QList<FakeDolibarr::Invoice> notes;
        for (const FakeDolibarr::Invoice& i : std::as_const(dolibarr.invoices))
            if (i.type == 2)
                notes.append(i);
        return notes;
    };
    // Each attempt below needs the item to be due again, and clearing its retry time does that
    // without waiting.
    const auto again = [this, item] { db->writer()->execute(QStringLiteral("UPDATE sync_queue SET next_retry_at = NULL WHERE id = ?"), {item}); };

    // Both answers have status 200 but say nothing of the invoice's state: one is a web page, the
    // other an empty object. Reading a missing status as 0 would make the invoice look like a
    // draft, and it would be deleted.
    erp.scripted[QStringLiteral("GET ") + api(QStringLiteral("/invoices/%1").arg(id))] = {{200, "<html>Portail</html>", {}}, {200, "{}", {}}};
    EXPECT_EQ(run(), 0);
    again();
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(count("DELETE", api(QStringLiteral("/invoices/%1").arg(id))), 0);
    ASSERT_TRUE(dolibarr.invoices.contains(id));
    EXPECT_EQ(queueRow(item).value(QStringLiteral("retry_count")).toInt(), 2);

    // Created, its id lost in an unreadable answer: left a draft, not done.
    bool garble = true;
    // The fake really creates the credit note, and only the text of the answer is spoiled, once.
    // The service sees a success without an id, while the ERP holds a draft.
    erp.handler = [this, &garble](const FakeErpServer::Seen& seen) {
        std::optional<FakeErpServer::Answer> answer = dolibarr.handle(seen);
        if (garble && answer && seen.method == "POST" && seen.path == api(QStringLiteral("/invoices"))) {
            garble = false;
            answer->body = "\"créé\"";
        }
        return answer;
    };
    again();
    EXPECT_EQ(run(), 0);
    // The draft must be alone and still at status 0, with the item waiting, since nothing could be
    // validated without its id.
    ASSERT_EQ(creditNotes().size(), 1);
    EXPECT_EQ(creditNotes().first().statut, 0);
    EXPECT_FALSE(queueRow(item).isEmpty());

    // The search for it unanswered: no second one.
    dolibarr.refuse[QStringLiteral("search")] = 1;
    again();
    // The search is refused once, so the service cannot tell whether a credit note exists. It must
    // stop there, as creating one would make two for the same ticket.
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(creditNotes().size(), 1);

    again();
    // Now every answer is readable: the search finds the draft and the pass validates it. After
    // five passes there is still one credit note.
    EXPECT_EQ(run(), 1);
    ASSERT_EQ(creditNotes().size(), 1);
    EXPECT_EQ(creditNotes().first().statut, 1);
    EXPECT_TRUE(queueRow(item).isEmpty());
}

TEST_F(InvoiceItemsTest, ASettlementBeyondTheUnpaidInvoicesLeavesTheExcessAsCredit)
{
    // The customer owes 100 here and 50 on the newer invoice, and pays 200. That settles 150 in
    // all and leaves 50 as credit, while the abandoned invoice between them takes nothing.
    const qint64 older = invoice(77, 100);
    // Replaced by the next one: abandoned, still "not paid" in the ERP, and owed by nobody.
    const qint64 replaced = invoice(77, 50);
    dolibarr.invoices[replaced].statut = 3;
    const qint64 newer = invoice(77, 50);
    const DolibarrSyncService::CustomerPaymentResult result = off([&] {
        return service->_postCustomerPaymentToDolibarr(service->_getBaseUrl(), QString(), 77, service->_getHeaders(), QStringLiteral("cash"), 200, QString(),
            std::nullopt);
    });
    // The settlement counts as fully synchronised despite the 50 left over, because every amount
    // owed has been booked. The excess is reported separately and not as a failure.
    EXPECT_TRUE(result.allSynced);
    EXPECT_DOUBLE_EQ(result.syncedAmount, 150.0);
    EXPECT_DOUBLE_EQ(result.excessAmount, 50.0);
    // The order matters as much as the content: the older invoice is paid before the newer one.
    EXPECT_EQ(result.syncedInvoiceIds, (QList<qint64>{older, newer}));
    EXPECT_DOUBLE_EQ(dolibarr.paidOn(older), 100.0);
    EXPECT_DOUBLE_EQ(dolibarr.paidOn(newer), 50.0);
    EXPECT_DOUBLE_EQ(dolibarr.paidOn(replaced), 0.0);
    // The payment was made in cash, so it lands on account 9 from the fixture's settings.
    EXPECT_EQ(dolibarr.payments[0].account, 9);
    EXPECT_TRUE(dolibarr.payments[0].num.startsWith(QStringLiteral("REG-POS-77-")));
    EXPECT_EQ(dolibarr.payments[0].note, QStringLiteral("Règlement Crédit Client POS"));

    // Without a configured account nothing is booked anywhere.
    setLink([](ErpLinkSettings& l) { l.cardAccountId = 0; });
    invoice(78, 40);
    const qint64 item = enqueue(QStringLiteral("credit_payment"), QStringLiteral("create"),
        {{QStringLiteral("customer_id"), 78}, {QStringLiteral("amount"), 40.0}, {QStringLiteral("payment_method"), QStringLiteral("card")}}, 78);
    // The payments of the first half are still in the fake, so the check compares sizes and does
    // not expect an empty list.
    const qsizetype before = dolibarr.payments.size();
    // With the card account at 0 the payment is refused before anything is booked, and the error
    // says that the account is not configured.
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(dolibarr.payments.size(), before);
    EXPECT_TRUE(queueRow(item).value(QStringLiteral("last_error")).toString().contains(QStringLiteral("non configuré")));
}

// The ticket's own invoice, replaced in the ERP since (abandoned, still "not paid"): the
// settlement goes to what the customer still owes, not onto the abandoned invoice.
TEST_F(InvoiceItemsTest, ASettlementOfATicketWhoseInvoiceWasReplacedPaysTheReplacement)
{
    const qint64 replaced = invoice(77, 300);
    dolibarr.invoices[replaced].statut = 3;
    const qint64 replacement = invoice(77, 300);
    // The last argument names the ticket's own invoice, here the abandoned one. It is a preference
    // only: the 300 must go to the invoice still owed by the same customer.
    const DolibarrSyncService::CustomerPaymentResult result = off([&] {
        return service->_postCustomerPaymentToDolibarr(service->_getBaseUrl(), QString(), 77, service->_getHeaders(), QStringLiteral("cash"), 300, QString(),
            replaced);
    });
    EXPECT_TRUE(result.allSynced);
    EXPECT_DOUBLE_EQ(dolibarr.paidOn(replaced), 0.0);
    EXPECT_DOUBLE_EQ(dolibarr.paidOn(replacement), 300.0);
}

TEST_F(InvoiceItemsTest, APartlyRecordedSettlementKeepsOnlyWhatIsLeft)
{
    // Of the 100 paid, 60 belongs to this invoice and 40 to the next. The first pass books the 60
    // and fails on the 40, and the second must book the 40 alone.
    const qint64 given = invoice(77, 60);
    invoice(77, 40);
    // The till's settlement names the ticket the invoice is of, as well.
    db->writer()->execute(QStringLiteral("INSERT INTO sales (id, local_ref, created_at, customer_id, customer_name, items_json, total_ht, total_vat, "
                                         "total_ttc, discount_total, payment_method, amount_paid, change_given, cash_amount, card_amount, "
                                         "sync_status, cashier_name, dolibarr_invoice_id) VALUES ('S1', 'TK-1', '2026-12-01T10:00:00.000', 77, "
                                         "'Société X', '[]', 50, 10, 60, 0, 'credit', 0, 0, 0, 0, 'synced', 'Sara', ?)"),
        {given});
    dolibarr.refuse[QStringLiteral("payment")] = 1; // the all-at-once request
    dolibarr.cutAfter[QStringLiteral("payment")] = 0;
    // The second invoice's own payment fails, so the money is recorded on one invoice and not on
    // the other.
    erp.scripted[QStringLiteral("POST ") + api(QStringLiteral("/invoices/%1/payments").arg(given + 1))] = {{500, "down", {}}};
    // The payload points to the invoice twice, directly by its id and through the sale S1. After
    // the first pass both ways lead to an invoice that is already paid.
    const qint64 item = enqueue(QStringLiteral("credit_payment"), QStringLiteral("create"),
        {{QStringLiteral("customer_id"), 77}, {QStringLiteral("amount"), 100.0}, {QStringLiteral("dolibarr_invoice_id"), given},
            {QStringLiteral("sale_id"), QStringLiteral("S1")}},
        77);
    EXPECT_EQ(run(), 0);
    EXPECT_DOUBLE_EQ(dolibarr.paidOn(given), 60.0);
    const QVariantMap row = queueRow(item);
    const QJsonObject payload = QJsonDocument::fromJson(row.value(QStringLiteral("payload")).toByteArray()).object();
    // The waiting item is rewritten to what remains: 100 less the 60 booked is 40. Keeping 100
    // would make the retry take the first 60 again.
    EXPECT_DOUBLE_EQ(payload.value(QStringLiteral("amount")).toDouble(), 40.0);
    // The invoice id is dropped with the part that was paid, so that the rest is shared among what
    // is still owed.
    EXPECT_FALSE(payload.contains(QStringLiteral("dolibarr_invoice_id")));
    EXPECT_EQ(row.value(QStringLiteral("retry_count")).toInt(), 1);
    EXPECT_TRUE(row.value(QStringLiteral("last_error")).toString().startsWith(QStringLiteral("HTTP 500")));

    // The retry books the rest on the other invoice, not on the ticket's paid one as done.
    db->writer()->execute(QStringLiteral("UPDATE sync_queue SET next_retry_at = NULL WHERE id = ?"), {item});
    // The sale still leads to the paid invoice, yet the 40 has to reach the other one. Finding the
    // ticket's invoice settled must not be taken as the whole settlement being done.
    EXPECT_EQ(run(), 1);
    EXPECT_DOUBLE_EQ(dolibarr.paidOn(given), 60.0);
    EXPECT_DOUBLE_EQ(dolibarr.paidOn(given + 1), 40.0);
}

// An ERP that does not answer may have booked the payment: the invoices are not paid one by one
// behind the unanswered request (a second payment of each), and the settlement waits for the ERP
// however often it goes unanswered, never set aside as refused (the customer's debt back).
TEST_F(InvoiceItemsTest, AnUnansweredSettlementIsNeitherPaidTwiceNorSetAside)
{
    invoice(77, 100);
    invoice(77, 50);
    // This path gets no answer at all, which is not a refusal: the ERP may have recorded the
    // payment before the connection ended.
    erp.silent.insert(api(QStringLiteral("/invoices/paymentsdistributed")));
    const qint64 item = enqueue(QStringLiteral("credit_payment"), QStringLiteral("create"),
        {{QStringLiteral("customer_id"), 77}, {QStringLiteral("amount"), 150.0}, {QStringLiteral("reference"), QStringLiteral("REG-1")}}, 77);
    // One more counted failure would set the item aside, so staying pending shows that silence
    // does not use up the tries.
    db->writer()->execute(QStringLiteral("UPDATE sync_queue SET retry_count = 4 WHERE id = ?"), {item});
    EXPECT_EQ(run(), 0);
    EXPECT_TRUE(dolibarr.payments.isEmpty());
    // Payments made one invoice at a time go to paths ending in /payments, while the grouped
    // request ends in /paymentsdistributed. The loop therefore catches a fallback to single
    // payments without tripping on the grouped one.
    for (const FakeErpServer::Seen& seen : std::as_const(erp.seen))
        EXPECT_FALSE(seen.path.endsWith(QStringLiteral("/payments"))) << seen.path.toStdString();
    EXPECT_EQ(queueRow(item).value(QStringLiteral("status")).toString(), QStringLiteral("pending"));

    // The customer's invoices unread: no "nothing owed" either.
    erp.silent.clear();
    const qsizetype before = erp.seen.size();
    // A silent path must be given whole, query included. This call, made for a customer without
    // invoices while the ERP answers, shows the exact path the service uses to list them.
    off([&] {
        return service->_postCustomerPaymentToDolibarr(service->_getBaseUrl(), QString(), 79, service->_getHeaders(), QStringLiteral("cash"), 10,
            QString(), std::nullopt);
    });
    QString listPath;
    // The search starts at the requests made since the call above, and keeps the first match.
    for (qsizetype i = before; i < erp.seen.size(); ++i)
        if (erp.seen[i].method == "GET" && erp.seen[i].path.startsWith(api(QStringLiteral("/invoices?thirdparty_ids=79"))) && listPath.isEmpty())
            listPath = erp.seen[i].path;
    ASSERT_FALSE(listPath.isEmpty());
    erp.silent.insert(listPath);
    const qint64 unread = enqueue(QStringLiteral("credit_payment"), QStringLiteral("create"),
        {{QStringLiteral("customer_id"), 79}, {QStringLiteral("amount"), 10.0}}, 79);
    db->writer()->execute(QStringLiteral("UPDATE sync_queue SET retry_count = 4, next_retry_at = NULL WHERE id = ?"), {unread});
    // The first settlement would be taken up again by the next pass and blur its result, so it
    // leaves the queue first.
    db->writer()->execute(QStringLiteral("DELETE FROM sync_queue WHERE id = ?"), {item});
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(queueRow(unread).value(QStringLiteral("status")).toString(), QStringLiteral("pending"));
}

// The ticket's invoice that could not be read says nothing of what it still owes: the whole
// settlement is not booked onto it (an invoice overpaid, the others left owed in the ERP).
TEST_F(InvoiceItemsTest, ASettlementWhoseInvoiceCouldNotBeReadWaitsForIt)
{
    // One answer is an error and the other a page served with status 200. Neither tells what the
    // invoice still owes.
    const QList<FakeErpServer::Answer> unread = {{503, "busy", {}}, {200, "<html>portail</html>", {}}};
    qint64 customer = 90;
    for (const FakeErpServer::Answer& answer : unread) {
        SCOPED_TRACE(answer.status);
        // Every case has its own customer, so the invoices of one do not count as owed in the
        // next.
        ++customer;
        const qint64 given = invoice(customer, 40);
        const qint64 other = invoice(customer, 60);
        // The answer is scripted once. The first reading of the invoice gets it, and the retry
        // reaches the fake and reads the real invoice.
        erp.scripted[QStringLiteral("GET ") + api(QStringLiteral("/invoices/%1").arg(given))] = {answer};
        const qint64 item = enqueue(QStringLiteral("credit_payment"), QStringLiteral("create"),
            {{QStringLiteral("customer_id"), customer}, {QStringLiteral("amount"), 100.0}, {QStringLiteral("dolibarr_invoice_id"), given}}, customer);
        EXPECT_EQ(run(), 0);
        EXPECT_DOUBLE_EQ(dolibarr.paidOn(given), 0.0);
        EXPECT_DOUBLE_EQ(dolibarr.paidOn(other), 0.0);
        EXPECT_EQ(queueRow(item).value(QStringLiteral("status")).toString(), QStringLiteral("pending"));

        // Read the next time: each invoice gets what it owes.
        db->writer()->execute(QStringLiteral("UPDATE sync_queue SET next_retry_at = NULL WHERE id = ?"), {item});
        // The 100 is now shared as 40 and 60. Had the first pass gone on without reading the
        // invoice, all of it could have ended on the 40 one.
        EXPECT_EQ(run(), 1);
        EXPECT_DOUBLE_EQ(dolibarr.paidOn(given), 40.0);
        EXPECT_DOUBLE_EQ(dolibarr.paidOn(other), 60.0);
    }
}

// A busy ERP, a rate limit or a page that is no list has not said that the customer owes
// nothing: the settlement keeps waiting for it (a refusal of the key still ends as one).
TEST_F(InvoiceItemsTest, AnInvoiceListTheErpDidNotGiveIsNoDebtPaidOff)
{
    // The expected status is the one after the fifth try, which separates an ERP that has not
    // answered properly from one that has refused.
    struct Case {
        int status;
        QByteArray body;
        const char* waits; // "pending", else "failed" after the fifth try
        const char* error; // start of the error kept
    };
    // The page with status 200 is kept as HTTP 0 with the service's own text, since the status
    // itself reports no error. Only the 401 ends as failed, because trying again with the same key
    // would change nothing.
    const QList<Case> cases = {
        {503, "maintenance", "pending", "HTTP 503: maintenance"},
        {429, "slow down", "pending", "HTTP 429: slow down"},
        {200, "<html>portail</html>", "pending", "HTTP 0: Liste des factures"},
        {401, "bad key", "failed", "HTTP 401: bad key"},
    };
    qint64 customer = 80;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        ++customer;
        const QString list = api(QStringLiteral("/invoices?thirdparty_ids=%1").arg(customer));
        // The list path and the case are captured by value, so the handler has its own copies.
        // Everything but the invoice list goes on to the stateful fake.
        erp.handler = [this, list, c](const FakeErpServer::Seen& seen) -> std::optional<FakeErpServer::Answer> {
            if (seen.method == "GET" && seen.path.startsWith(list))
                return FakeErpServer::Answer{c.status, c.body, {}};
            return dolibarr.handle(seen);
        };
        const qint64 item = enqueue(QStringLiteral("credit_payment"), QStringLiteral("create"),
            {{QStringLiteral("customer_id"), customer}, {QStringLiteral("amount"), 25.0}}, customer);
        // This makes the coming pass the fifth try, where a real refusal becomes final.
        db->writer()->execute(QStringLiteral("UPDATE sync_queue SET retry_count = 4, next_retry_at = NULL WHERE id = ?"), {item});
        EXPECT_EQ(run(), 0);
        const QVariantMap row = queueRow(item);
        EXPECT_EQ(row.value(QStringLiteral("status")).toString(), QString::fromLatin1(c.waits));
        EXPECT_TRUE(row.value(QStringLiteral("last_error")).toString().startsWith(QString::fromLatin1(c.error)))
            << row.value(QStringLiteral("last_error")).toString().toStdString();
        EXPECT_TRUE(dolibarr.payments.isEmpty());
        // Three of the cases leave their item pending. It has to go, or the next case's pass would
        // process it too.
        db->writer()->execute(QStringLiteral("DELETE FROM sync_queue WHERE id = ?"), {item});
    }
}

} // namespace

namespace {

// These tests start from the service's own methods, as a screen would call them, and look at what
// is written here and what is queued when the ERP does not follow.
class MasterDataTest : public QueueItemsTest {
protected:
    // The one article of the transfers: #11, ten in stock.
    void onlyTheFilter()
    {
        // With the table emptied, article 11 is the only one, and a transfer of article 12 is sure
        // to find nothing.
        db->writer()->execute(QStringLiteral("DELETE FROM products"));
        Product p;
        p.id = 11;
        p.ref = QStringLiteral("FILT");
        p.label = QStringLiteral("Filtre");
        p.stockReel = 10;
        db->catalog().upsertProducts({p});
    }
};

TEST_F(MasterDataTest, RecordsCreatedWhileTheErpIsAwayKeepATemporaryIdAndAQueuedCreate)
{
    service->setForceOffline(true);
    // The name is given with spaces around it and comes back without them.
    const Customer customer = off([&] {
        return service->createCustomer(QStringLiteral(" Salma "), QStringLiteral("0661"), QString(), QString(), QString(), 1);
    });
    EXPECT_GE(customer.id, DolibarrSyncService::kFirstTempId);
    EXPECT_EQ(customer.name, QStringLiteral("Salma"));
    const QList<QVariantMap> rows = db->writer()->query(QStringLiteral("SELECT * FROM sync_queue WHERE entity_type = 'customer'"));
    ASSERT_EQ(rows.size(), 1);
    const QJsonObject payload = QJsonDocument::fromJson(rows[0].value(QStringLiteral("payload")).toByteArray()).object();
    EXPECT_EQ(payload.value(QStringLiteral("id")).toInteger(), customer.id);
    // The field must be present and null. A missing key would read as undefined, for which
    // isNull() is false.
    EXPECT_TRUE(payload.value(QStringLiteral("email")).isNull());
    EXPECT_EQ(rows[0].value(QStringLiteral("local_id")).toString(), QString::number(customer.id));

    // Deleting it before it reached the ERP queues nothing and takes its waiting create along.
    off([&] { service->deleteCustomerAndSync(customer.id); });
    EXPECT_TRUE(db->writer()->query(QStringLiteral("SELECT * FROM sync_queue WHERE action = 'delete'")).isEmpty());
    EXPECT_TRUE(db->syncQueue().getWaitingSyncItemsOfKind(QStringLiteral("customer")).isEmpty());
    EXPECT_TRUE(erp.seen.isEmpty());
}

// A row renumbered by a queue pass (or deleted elsewhere) since the screen read it: the edit or
// deletion is refused instead of queueing an item for an id that no longer exists.
TEST_F(MasterDataTest, EditsAndDeletionsOfARenumberedRecordAreRefusedAndQueueNothing)
{
    service->setForceOffline(true);
    Supplier draft;
    draft.name = QStringLiteral("Atlas Distribution");
    const std::optional<Supplier> supplier = off([&] { return service->createSupplier(draft); });
    ASSERT_TRUE(supplier);
    const Customer customer = off([&] {
        return service->createCustomer(QStringLiteral("Salma"), QString(), QString(), QString(), QString(), 1);
    });
    // The ids move to 57 and 58 while the copies held by the test keep the temporary ones, just as
    // a screen opened before the renumbering would. The queue is then emptied, so any row found
    // later comes from the refused calls.
    ASSERT_TRUE(db->people().updateSupplierIdInDatabase(supplier->id, 57));
    db->writer()->execute(QStringLiteral("UPDATE customers SET id = 58 WHERE id = ?"), {customer.id});
    db->writer()->execute(QStringLiteral("DELETE FROM sync_queue"));

    Supplier renamed = *supplier;
    renamed.name = QStringLiteral("Atlas Distribution SARL");
    Customer edited = customer;
    edited.name = QStringLiteral("Salma B.");
    const QList<std::pair<const char*, std::function<void()>>> writes{
        {"supplier update", [&] { service->updateSupplierAndSync(renamed); }},
        {"supplier delete", [&] { service->deleteSupplierAndSync(supplier->id); }},
        {"customer update", [&] { service->updateCustomerAndSync(edited); }},
        {"customer delete", [&] { service->deleteCustomerAndSync(customer.id); }},
    };
    for (const auto& [name, write] : writes) {
        bool refused = false;
        // The exception is caught inside the lambda and turned into a flag, so each of the four
        // calls is judged and one that fails to throw does not hide the others.
        off([&] {
            try {
                write();
            } catch (const std::exception&) {
                refused = true;
            }
            return 0;
        });
        EXPECT_TRUE(refused) << name;
    }
    EXPECT_TRUE(db->writer()->query(QStringLiteral("SELECT * FROM sync_queue")).isEmpty());
    // Still one supplier, under its old name: the refused edit neither changed the row now
    // numbered 57 nor inserted another under the old id.
    ASSERT_EQ(db->people().getSuppliers().size(), 1);
    EXPECT_EQ(db->people().getSuppliers().first().name, QStringLiteral("Atlas Distribution"));
    EXPECT_TRUE(db->people().getCustomerById(58).has_value());
}

TEST_F(MasterDataTest, AWarehouseTheErpAlreadyHoldsTakesItsIdWhateverTheLetterCase)
{
    // The creation is refused as a duplicate, and the list then gives the existing warehouse. Its
    // label differs from the name asked for in letter case and by a space at the end, and must
    // still match.
    erp.routes[QStringLiteral("POST ") + api(QStringLiteral("/warehouses"))] = {409, "exists", {}};
    // The list is answered both with and without a page number, so the test does not depend on
    // which form of the request is used.
    erp.routes[api(QStringLiteral("/warehouses?limit=100&page=0"))] = {200, R"([{"id":"6","label":"dépôt CENTRAL "}])", {}};
    erp.routes[api(QStringLiteral("/warehouses?limit=100"))] = {200, R"([{"id":"6","label":"dépôt CENTRAL "}])", {}};
    const DolibarrWarehouse warehouse = off([&] {
        return service->createWarehouse(QStringLiteral("Dépôt central"), QString(), QString(), QString(), QString(), QString());
    });
    EXPECT_EQ(warehouse.id, 6);
    // No town was given, so the name stands in for it, both in the local record and in the
    // request's lieu field.
    EXPECT_EQ(warehouse.town.value_or(QString()), QStringLiteral("Dépôt central"));
    EXPECT_EQ(bodyOf("POST", api(QStringLiteral("/warehouses"))).value(QStringLiteral("lieu")).toString(), QStringLiteral("Dépôt central"));
    EXPECT_TRUE(db->syncQueue().getPendingSyncItems(true).isEmpty());
}

TEST_F(MasterDataTest, AStockTransferQueuesEachLegTheErpDidNotTake)
{
    onlyTheFilter();
    // The arguments are the source warehouse, the article, the destination and the quantity. A
    // transfer from 1 to 1 is refused, and so is one of 0 pieces.
    EXPECT_FALSE(off([&] { return service->executeStockTransfer(QString(), 1, 11, 1, 2).result(); }));
    EXPECT_FALSE(off([&] { return service->executeStockTransfer(QString(), 1, 11, 2, 0).result(); }));

    // The ERP takes the exit from warehouse 1 and fails on the entry into warehouse 2. Only the
    // entry may be queued, since sending both again would take the 3 pieces out twice.
    answer(QStringLiteral("POST ") + api(QStringLiteral("/stockmovements")), {{201, "1", {}}, {500, "down", {}}});
    EXPECT_FALSE(off([&] { return service->executeStockTransfer(QString(), 1, 11, 2, 3).result(); }));
    EXPECT_EQ(bodyOf("POST", api(QStringLiteral("/stockmovements")), 0).value(QStringLiteral("qty")).toDouble(), -3.0);
    EXPECT_EQ(bodyOf("POST", api(QStringLiteral("/stockmovements")), 0).value(QStringLiteral("movementlabel")).toString(),
        QStringLiteral("Transfert Inter-Boutiques (Sortie vers Entrepôt #2)"));
    const QList<QVariantMap> rows = db->writer()->query(QStringLiteral("SELECT * FROM sync_queue WHERE entity_type = 'stock_movement'"));
    ASSERT_EQ(rows.size(), 1);
    const QJsonObject payload = QJsonDocument::fromJson(rows[0].value(QStringLiteral("payload")).toByteArray()).object();
    // The queued leg is the entry: plus 3 into warehouse 2, with a label naming warehouse 1. The
    // exit had gone out as minus 3.
    EXPECT_EQ(payload.value(QStringLiteral("qty")).toDouble(), 3.0);
    EXPECT_EQ(payload.value(QStringLiteral("warehouse_id")).toInt(), 2);
    EXPECT_EQ(payload.value(QStringLiteral("movementlabel")).toString(), QStringLiteral("Transfert Inter-Boutiques (Entrée depuis Entrepôt #1)"));
    // The article's reference travels with its id in the queued movement.
    EXPECT_EQ(payload.value(QStringLiteral("product_ref")).toString(), QStringLiteral("FILT"));

    // Only both legs taken by the ERP make a transfer recorded there.
    answer(QStringLiteral("POST ") + api(QStringLiteral("/stockmovements")), {{201, "2", {}}, {201, "3", {}}});
    EXPECT_TRUE(off([&] { return service->executeStockTransfer(QString(), 1, 11, 2, 1).result(); }));
}

// A transfer recorded here stands when its leg cannot be queued (said failed, it would be made
// again); one of an article this station no longer holds is refused before anything is sent.
TEST_F(MasterDataTest, AStockTransferStandsWhenItsLegCannotBeQueuedAndNeedsItsArticle)
{
    onlyTheFilter();
    const auto stockIn = [&](qint64 warehouse) {
        return db->writer()->scalar(QStringLiteral("SELECT stock_reel FROM product_warehouse_stock WHERE product_id = 11 AND warehouse_id = ?"),
            {warehouse}).toDouble();
    };
    const auto posted = [&] { return count("POST", api(QStringLiteral("/stockmovements"))); };
    // The trigger blocks new queue rows and nothing else, so the transfer is recorded in the stock
    // table while its failed legs find no place to wait.
    db->writer()->execute(QStringLiteral("CREATE TRIGGER refuse_queue BEFORE INSERT ON sync_queue BEGIN SELECT RAISE(ABORT, 'disque plein'); END"));
    answer(QStringLiteral("POST ") + api(QStringLiteral("/stockmovements")), {{500, "down", {}}, {500, "down", {}}});
    // Starting from true makes the check below meaningful: the value can only be false if the call
    // returned it, not if it threw.
    bool result = true;
    EXPECT_NO_THROW(result = off([&] { return service->executeStockTransfer(QString(), 1, 11, 2, 3).result(); }));
    EXPECT_FALSE(result);
    EXPECT_EQ(posted(), 2);
    // The 3 pieces are in warehouse 2 here although neither the ERP nor the queue took them.
    // Undoing the move, or throwing, would lead the user to make it a second time.
    EXPECT_EQ(stockIn(2), 3.0);
    db->writer()->execute(QStringLiteral("DROP TRIGGER refuse_queue"));

    // The two posts of the first transfer are already in the log, so the refusal is measured
    // against this count.
    const int postedAfter = posted();
    QString refusal;
    try {
        off([&] { return service->executeStockTransfer(QString(), 1, 12, 2, 1).result(); });
    } catch (...) {
        refusal = exceptionText(std::current_exception(), QString());
    }
    // The article is checked before anything is sent or queued, so the refusal leaves no trace at
    // the ERP or in the queue.
    EXPECT_EQ(refusal, QStringLiteral("Produit introuvable (#12) pour transfert local."));
    EXPECT_EQ(posted(), postedAfter);
    EXPECT_TRUE(db->writer()->query(QStringLiteral("SELECT * FROM sync_queue WHERE entity_type = 'stock_movement'")).isEmpty());
}

} // namespace

namespace {

// The ERP says the reference exists; its answer to the filtered search is this article only when
// it bears that reference (an ERP that ignores the filter answers its first product, whose id the
// article would take, with that product's sales, price and stock).
TEST_F(QueueItemsTest, ACreateTheErpCallsADuplicateTakesOnlyTheProductOfItsReference)
{
    // No other article remains, so products 5 and 66 can only appear if this item takes their id.
    db->writer()->execute(QStringLiteral("DELETE FROM products"));
    Product offline;
    offline.id = DolibarrSyncService::kFirstTempId + 8;
    offline.ref = QStringLiteral("BOUGIE-4");
    offline.label = QStringLiteral("Bougie");
    db->catalog().upsertProducts({offline});
    const qint64 item = enqueue(QStringLiteral("product"), QStringLiteral("create"),
        {{QStringLiteral("ref"), QStringLiteral("BOUGIE-4")}, {QStringLiteral("label"), QStringLiteral("Bougie")}, {QStringLiteral("price_ttc"), 30.0}},
        offline.id);
    // The service goes through three steps: the lookup by reference fails, the creation is refused
    // as a duplicate, and the filtered search has the last word.
    erp.routes[api(QStringLiteral("/products/ref/BOUGIE-4"))] = {404, R"({"error":"Not found"})", {}};
    erp.routes[QStringLiteral("POST ") + api(QStringLiteral("/products"))] = {409, "exists", {}};
    // The fake matches paths as text, so the filter has to be encoded exactly as the service
    // encodes it.
    const QString search = api(QStringLiteral("/products?sqlfilters=")) + QString::fromLatin1(QUrl::toPercentEncoding(QStringLiteral("(t.ref:=:'BOUGIE-4')")))
        + QStringLiteral("&limit=1");
    // The search answers with another article. Its id 5 must not be taken, and the item stays in
    // the queue.
    erp.routes[search] = {200, R"([{"id":"5","ref":"FILTRE-1"}])", {}};
    EXPECT_EQ(run(), 0);
    EXPECT_TRUE(db->catalog().getProductById(offline.id).has_value());
    EXPECT_FALSE(db->catalog().getProductById(5).has_value());
    EXPECT_FALSE(queueRow(item).isEmpty());

    // This time the reference is the same but for letter case, which is accepted, and the article
    // moves to id 66.
    erp.routes[search] = {200, R"([{"id":"66","ref":"bougie-4"}])", {}};
    db->writer()->execute(QStringLiteral("UPDATE sync_queue SET next_retry_at = NULL"));
    EXPECT_EQ(run(), 1);
    EXPECT_TRUE(db->catalog().getProductById(66).has_value());
    EXPECT_FALSE(db->catalog().getProductById(offline.id).has_value());
}

// An article edited again while its update is on its way: the new change is folded into the
// item being sent, which must then stay to be sent, or the ERP keeps the old price and the next
// pull brings it back to the till.
TEST_F(QueueItemsTest, AnArticleEditedWhileItsUpdateIsSentKeepsTheNewChangeToSend)
{
    const auto update = [](double price) {
        return QVariantMap {{QStringLiteral("id"), 21}, {QStringLiteral("ref"), QStringLiteral("PNEU-16")}, {QStringLiteral("price_ht"), price},
            {QStringLiteral("vat_rate"), 20}, {QStringLiteral("price_base_type"), QStringLiteral("HT")}};
    };
    // The first call creates the queue row. The second, made during the sending, changes the price
    // in that same row instead of adding one.
    const qint64 item = db->syncQueue().upsertPendingProductUpdateSyncItem(update(500), 21);
    int sent = 0;
    erp.handler = [&](const FakeErpServer::Seen& seen) -> std::optional<FakeErpServer::Answer> {
        if (seen.method != "PUT" || seen.path != api(QStringLiteral("/products/21")))
            return std::nullopt;
        // The new price is written while the service is still waiting for the answer to the first
        // PUT, the moment when finishing the item would delete a change not yet sent.
        if (++sent == 1)
            db->syncQueue().upsertPendingProductUpdateSyncItem(update(550), 21); // typed meanwhile
        return FakeErpServer::Answer {200, "21", {}};
    };
    // The pass counts the sending as a success although the row stays. What it sent was 500, and
    // the row now holds 550.
    EXPECT_EQ(run(), 1);
    ASSERT_FALSE(queueRow(item).isEmpty());
    EXPECT_DOUBLE_EQ(JsonText::parse(queueRow(item).value(QStringLiteral("payload")).toString().toUtf8()).toMap().value(QStringLiteral("price_ht")).toDouble(), 550);

    // Sent again as it stands, it is done.
    EXPECT_EQ(run(), 1);
    // Nothing changed during the second sending, so the row can go. The ERP received 500 and then
    // 550, in two requests.
    EXPECT_TRUE(queueRow(item).isEmpty());
    EXPECT_EQ(sent, 2);
    EXPECT_EQ(bodyOf("PUT", api(QStringLiteral("/products/21")), 1).value(QStringLiteral("price")).toDouble(), 550.0);
}

// Four items are queued together, each with a first answer that sends it down another path, and
// one pass finishes them all. Their order counts: the price update reaches product 61 before the
// movement does, and the indexes below depend on that.
TEST_F(QueueItemsTest, ProductItemsFollowTheirErpIdAndFallBackAsTheErpAllows)
{
    db->writer()->execute(QStringLiteral("DELETE FROM products"));
    Product known;
    known.id = 21;
    known.ref = QStringLiteral("PNEU-16");
    known.label = QStringLiteral("Pneu 16");
    // This product has neither reference nor label, which forces the service to make them up when
    // it creates it.
    Product offline;
    offline.id = DolibarrSyncService::kFirstTempId + 3;
    db->catalog().upsertProducts({known, offline});
    ASSERT_TRUE(db->catalog().getProductById(offline.id).has_value());
    // A price-only update the ERP knows under another id re-keys the product and goes again.
    const qint64 price = enqueue(QStringLiteral("product"), QStringLiteral("update"),
        {{QStringLiteral("id"), 21}, {QStringLiteral("ref"), QStringLiteral("PNEU-16")}, {QStringLiteral("price_ht"), 500.0}, {QStringLiteral("vat_rate"), 20},
            {QStringLiteral("price_base_type"), QStringLiteral("HT")}, {QStringLiteral("vat_price_only"), true}},
        21);
    // The update goes from 21, unknown to the ERP, to a lookup by reference that gives 61, then to
    // a second PUT on 61. The local product takes the id 61 along the way.
    erp.routes[QStringLiteral("PUT ") + api(QStringLiteral("/products/21"))] = {404, "{}", {}};
    erp.routes[api(QStringLiteral("/products/ref/PNEU-16"))] = {200, R"({"id":"61","ref":"PNEU-16"})", {}};
    erp.routes[QStringLiteral("PUT ") + api(QStringLiteral("/products/61"))] = {200, "61", {}};
    // An update of a product that never reached the ERP, without reference nor label.
    const qint64 create = enqueue(QStringLiteral("product"), QStringLiteral("update"), {{QStringLiteral("id"), offline.id}}, offline.id);
    erp.routes[QStringLiteral("POST ") + api(QStringLiteral("/products"))] = {201, "62", {}};
    // A deletion the ERP refuses disables the product.
    const qint64 removal = enqueue(QStringLiteral("product"), QStringLiteral("delete"), {{QStringLiteral("id"), 45}}, 45);
    erp.routes[QStringLiteral("DELETE ") + api(QStringLiteral("/products/45"))] = {409, "used", {}};
    erp.routes[QStringLiteral("PUT ") + api(QStringLiteral("/products/45"))] = {200, "45", {}};
    // A movement refused for a product the ERP holds as a service converts it and goes again.
    const qint64 movement = enqueue(QStringLiteral("stock_movement"), QStringLiteral("create"), {{QStringLiteral("product_id"), 61}, {QStringLiteral("qty"), 4}}, 61);
    // A 503 on a movement does not simply leave the item waiting here: the service looks at the
    // product, finds type 1, sets it to 0 and posts the movement again.
    answer(QStringLiteral("POST ") + api(QStringLiteral("/stockmovements")), {{503, "service", {}}, {201, "9", {}}});
    erp.routes[api(QStringLiteral("/products/61"))] = {200, R"({"id":"61","type":"1"})", {}};

    EXPECT_EQ(run(), 4);
    for (const qint64 id : {price, create, removal, movement})
        EXPECT_TRUE(queueRow(id).isEmpty()) << id;
    // The first PUT on 61 is the price update and carries 500. The second one, checked further
    // down, is the change of type.
    EXPECT_EQ(bodyOf("PUT", api(QStringLiteral("/products/61"))).value(QStringLiteral("price")).toDouble(), 500.0);
    EXPECT_TRUE(db->catalog().getProductById(61).has_value());
    const QJsonObject created = bodyOf("POST", api(QStringLiteral("/products")));
    // The missing reference is built from the local id, which keeps it different from one product
    // to the next, and the label falls back to a fixed text.
    EXPECT_EQ(created.value(QStringLiteral("ref")).toString(), QStringLiteral("POS-%1").arg(offline.id));
    EXPECT_EQ(created.value(QStringLiteral("label")).toString(), QStringLiteral("Article POS"));
    EXPECT_TRUE(db->catalog().getProductById(62).has_value());
    const QJsonObject disabled = bodyOf("PUT", api(QStringLiteral("/products/45")));
    // Disabling covers both sale and purchase, each sent as the text 0.
    EXPECT_EQ(disabled.value(QStringLiteral("status")).toString(), QStringLiteral("0"));
    EXPECT_EQ(disabled.value(QStringLiteral("status_buy")).toString(), QStringLiteral("0"));
    EXPECT_EQ(bodyOf("PUT", api(QStringLiteral("/products/61")), 1).value(QStringLiteral("type")).toString(), QStringLiteral("0"));
    // One movement was refused and one accepted. A third would mean that the stock was counted
    // twice.
    EXPECT_EQ(count("POST", api(QStringLiteral("/stockmovements"))), 2);
}

} // namespace
