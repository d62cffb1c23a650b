/*
 * Tests how till sales reach the ERP. Tickets are stored in the local database, the service pushes
 * them to a stateful fake server, and the checks read both sides: the fake's invoices, payments
 * and movements, and the local sales and sync_queue tables. Faults are armed in the fake before a
 * push and use themselves up, so the pushes that follow show whether the work is picked up where
 * it stopped or done twice. The link settings and the ticket must be in place before the push that
 * reads them. The plain tests near the end call static functions of the service on built tickets,
 * with neither server nor database.
 */
#include "test_support.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QThread>
#include <QUuid>

#include "fake_dolibarr.h"
#include "providers/combo_selection_result.h"
#include "sync_fixture.h"
#include "core/database/catalog_store.h"
#include "core/database/people_store.h"
#include "core/database/sync_queue_store.h"
#include "core/database/sales_store.h"
#include "core/database/stock_store.h"

namespace {

// A station selling against the stateful fake ERP: warehouse 1, cash account 9, card account
// 8, walk-in third party 50, and the product COCA (id 11, 12 DH at 20 %) known on both sides.
class SalesPushTest : public SyncFixture {
protected:
    // The ERP's memory for one test. It outlives each push, so a second push meets the invoices,
    // payments and stock left by the first one.
    FakeDolibarr dolibarr;

    // The base fixture goes first, because the lines after it use its server, settings and
    // database.
    void SetUp() override
    {
        SyncFixture::SetUp();
        // Every request goes to the fake ERP. Tests that need a special answer replace this
        // handler and still pass the other requests on to the fake.
        erp.handler = [this](const FakeErpServer::Seen& seen) { return dolibarr.handle(seen); };
        setLink([](ErpLinkSettings& l) {
            l.dolibarrWarehouseId = 1;
            // The cash and card accounts differ, so that a payment booked on the wrong one shows.
            l.cashAccountId = 9;
            l.cardAccountId = 8;
            l.dolibarrDefaultClientId = 50;
        });
        // Clears the catalogue so that COCA is its one product. It starts at 20 on both sides, the
        // base of the stock figures below: after a sale of 2 the ERP must hold 18.
        db->writer()->execute(QStringLiteral("DELETE FROM products"));
        db->catalog().upsertProducts({product(11, QStringLiteral("COCA"), 12.0, 20)});
        dolibarr.addProduct(11, QStringLiteral("COCA"), 20);
    }

    // Builds a product with its VAT fixed at 20 %, from which the price without tax follows: 12 /
    // 1.2 = 10. A test that needs another rate must set both fields itself.
    static Product product(qint64 id, const QString& ref, double ttc, double stock)
    {
        Product p;
        p.id = id;
        p.ref = ref;
        p.label = ref + QStringLiteral(" 33cl");
        p.priceTtc = ttc;
        p.priceHt = ttc / 1.2;
        p.vatRate = 20;
        p.stockReel = stock;
        p.costPriceHt = 5;
        p.category = QStringLiteral("Boissons");
        return p;
    }

    // Builds a one-line ticket without storing it, its totals taken from the line. Only a card
    // ticket gets its total as card money; for every other method the total lands in cashAmount,
    // so split, credit and meal voucher tickets must correct their tenders before being stored.
    // Refund tickets pass a negative quantity.
    SaleOrder sale(const QString& ref, qint64 productId, double quantity, PaymentMethodType method = PaymentMethodType::cash)
    {
        SaleOrder s;
        // A fresh UUID for each ticket: invoicesFor() finds invoices by it, which keeps two
        // tickets with the same number apart.
        s.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
        s.localRef = ref;
        s.createdAt = QDateTime::currentDateTime();
        s.customerId = 0;
        s.customerName = QStringLiteral("Client Passager");
        // The product must already be in the catalogue: value() throws on an empty optional.
        s.items = {CartItem(db->catalog().getProductById(productId).value(), quantity)};
        s.totalTtc = s.items.first().totalTtc();
        s.totalHt = s.items.first().totalHt();
        s.totalVat = s.totalTtc - s.totalHt;
        s.paymentMethod = method;
        if (method == PaymentMethodType::card)
            s.cardAmount = s.totalTtc;
        else
            s.cashAmount = s.totalTtc;
        s.amountPaid = s.totalTtc;
        s.cashierName = QStringLiteral("Sara");
        return s;
    }

    // Stores the ticket and hands it back, so that a test can build, store and keep it in one
    // expression. The check is an EXPECT because gtest's ASSERT macros return without a value and
    // cannot be used in a function that returns one.
    SaleOrder store(SaleOrder s)
    {
        EXPECT_TRUE(db->sales().insertSaleAtomic(s, false));
        return s;
    }

    // One pass over the pending tickets. Tests play a retry by calling it again.
    void push() { off([&] { service->pushPendingSales(); }); }

    // Reads the row afresh at each call, so it shows the state after the latest push. A ticket
    // that is not there gives an empty map, whose fields compare as empty text or 0 instead of
    // crashing.
    QVariantMap saleRow(const QString& id) { return db->writer()->query(QStringLiteral("SELECT * FROM sales WHERE id = ?"), {id}).value(0); }

    // Finds a ticket's invoices by the UUID in their private note and not by the ticket number,
    // which two installs may share. A size above 1 means the ticket was invoiced twice. The list
    // holds copies: call it again after a push to see the changes.
    QList<FakeDolibarr::Invoice> invoicesFor(const SaleOrder& s) const
    {
        QList<FakeDolibarr::Invoice> found;
        for (const FakeDolibarr::Invoice& i : dolibarr.invoices)
            if (i.notePrivate.contains(QStringLiteral("Kavri POS UUID: ") + s.id))
                found.append(i);
        return found;
    }

    // Counts on the whole label, so that TK-1 does not also count the movements of TK-10.
    int movementsLabelled(const QString& label) const
    {
        int n = 0;
        for (const FakeDolibarr::Movement& m : dolibarr.movements)
            n += m.label == label ? 1 : 0;
        return n;
    }
};

// Follows the plainest ticket through every step: 2 COCA at 12 make 24 with tax, sent as a line of
// 2 at 10 without tax plus 20 % VAT.
TEST_F(SalesPushTest, ACashTicketBecomesOneValidatedInvoiceWithItsPaymentAndStockMovement)
{
    // The spy is set before the push so that no message sent during it is missed.
    QSignalSpy events(service.get(), &DolibarrSyncService::statusStream);
    const SaleOrder s = store(sale(QStringLiteral("TK-1"), 11, 2));
    push();

    const QList<FakeDolibarr::Invoice> invoices = invoicesFor(s);
    ASSERT_EQ(invoices.size(), 1);
    const FakeDolibarr::Invoice& invoice = invoices.first();
    // The ticket has customer id 0, so the invoice goes to the walk-in third party of the
    // settings.
    EXPECT_EQ(invoice.socid, 50);
    EXPECT_EQ(invoice.type, 0);
    EXPECT_EQ(invoice.statut, 1);
    EXPECT_EQ(invoice.refExt, QStringLiteral("TK-1"));
    EXPECT_TRUE(invoice.notePrivate.startsWith(QStringLiteral("Kavri POS Ref: TK-1 | Kavri POS UUID: ") + s.id));
    ASSERT_EQ(invoice.lines.size(), 1);
    const QJsonObject line = invoice.lines.first().toObject();
    EXPECT_EQ(line.value(QStringLiteral("desc")).toString(), QStringLiteral("COCA 33cl"));
    // Compared with a tolerance, since the price went through a division by 1.2.
    EXPECT_NEAR(line.value(QStringLiteral("subprice")).toDouble(), 10.0, 1e-9);
    EXPECT_EQ(line.value(QStringLiteral("qty")).toDouble(), 2.0);
    EXPECT_EQ(line.value(QStringLiteral("tva_tx")).toDouble(), 20.0);
    EXPECT_EQ(line.value(QStringLiteral("fk_product")).toInt(), 11);
    EXPECT_EQ(line.value(QStringLiteral("price_base_type")).toString(), QStringLiteral("HT"));

    const QList<FakeDolibarr::Payment> payments = dolibarr.paymentsOf(invoice.id);
    ASSERT_EQ(payments.size(), 1);
    // The payment number is made of the ticket number and a suffix for the tender. It must stay
    // stable from one push to the next, as a payment already booked is recognised by it.
    EXPECT_EQ(payments[0].num, QStringLiteral("POS-TK-1-ESP"));
    EXPECT_EQ(payments[0].paymentId, 4);
    EXPECT_EQ(payments[0].account, 9);
    EXPECT_EQ(payments[0].closePaid, QStringLiteral("yes"));
    // A ticket with a single tender sends no amount, and the invoice still ends paid in full.
    EXPECT_FALSE(payments[0].amountSent);
    EXPECT_EQ(payments[0].note, QStringLiteral("Vente Caisse Kavri POS (TK-1)"));
    EXPECT_TRUE(dolibarr.paid(invoice));

    ASSERT_EQ(dolibarr.movements.size(), 1);
    EXPECT_EQ(dolibarr.movements[0].qty, -2.0);
    EXPECT_EQ(dolibarr.movements[0].label, QStringLiteral("Vente POS (TK-1)"));
    // 20 at the start less the 2 sold.
    EXPECT_EQ(dolibarr.products[11].stock, 18.0);

    // The local row must keep the ERP's id and reference of the invoice: refunds find their source
    // invoice through it.
    const QVariantMap row = saleRow(s.id);
    EXPECT_EQ(row.value(QStringLiteral("sync_status")).toString(), QStringLiteral("synced"));
    EXPECT_EQ(row.value(QStringLiteral("dolibarr_invoice_id")).toLongLong(), invoice.id);
    EXPECT_EQ(row.value(QStringLiteral("dolibarr_invoice_ref")).toString(), QStringLiteral("FA%1").arg(invoice.id));
    // The message is waited for and not checked at once, as it may be delivered after push() has
    // returned.
    KAVRI_WAIT_TRUE(std::any_of(events.begin(), events.end(),
                        [](const QList<QVariant>& e) { return e.at(0).value<SyncStatusEvent>().message == QStringLiteral("1 vente(s) synchronisée(s)"); }),
        10000);

    // Nothing is sent again: the ticket is synced.
    erp.seen.clear();
    push();
    EXPECT_TRUE(seenPath(api(QStringLiteral("/invoices"))).isEmpty());
}

// The push cut at each step, then run again: the ERP ends with one invoice, one set of
// payments and one set of stock movements for the ticket.
TEST_F(SalesPushTest, APushCutAtAnyStepAndRunAgainSendsNothingTwice)
{
    // One way of breaking a push. The trailing flags have defaults, so that most rows state just
    // the first four values.
    struct Cut {
        const char* name;
        // Key into the fake's fault tables. A row with noAnswer arms dropAfter five times, another
        // lost row arms cutAfter once, and a plain refusal arms refuse once, or twice for a
        // payment.
        const char* step;
        bool lost; // the ERP did the work and the answer was lost
        // The ERP lowers the stock itself when it validates the invoice. The push must then send
        // no movement of its own, or the goods would leave twice.
        bool movesOnValidation;
        bool noAnswer = false; // lost without any status: the connection broke
        bool paymentsUnread = false; // the invoice's payments cannot be read, twice
    };
    // Rows with noAnswer set lost as well: the ERP has done the work in both, so the checks made
    // after a plain refusal must be skipped for them.
    const Cut cuts[] = {
        {"refused invoice", "invoice", false, false},
        {"invoice answer lost", "invoice", true, false},
        {"refused validation", "validate", false, false},
        {"validation answer lost", "validate", true, false},
        {"validation answer lost, stock moved by the ERP", "validate", true, true},
        {"validation answer cut on the way", "validate", true, false, true},
        {"validation answer cut on the way, stock moved by the ERP", "validate", true, true, true},
        {"refused first payment", "payment", false, false},
        {"first payment answer lost", "payment", true, false},
        {"first payment answer lost, the invoice's payments unread", "payment", true, false, false, true},
    };
    // All the cases share one ERP and one database, so each ticket gets its own number. With a
    // shared one, payment numbers and movement labels of different cases would mix.
    int n = 0;
    for (const Cut& cut : cuts) {
        SCOPED_TRACE(cut.name);
        // Set again for every case, because the fake keeps the value from the case before.
        dolibarr.validationMovesStock = cut.movesOnValidation;
        // A split ticket: 60 % cash, 40 % card, so that a cut after the first payment leaves
        // the second one to do.
        SaleOrder s = sale(QStringLiteral("TK-C%1").arg(++n), 11, 5, PaymentMethodType::split);
        // Five COCA make 60, of which 36 is 60 % and 24 is 40 %. The cash figure must be replaced
        // too, since sale() put the whole 60 there.
        s.cashAmount = 36;
        s.cardAmount = 24;
        store(s);
        // Read again for each case, as the fake's stock falls by 5 every time and goes below zero
        // before the last case. What counts is the difference, not the level.
        const double stockBefore = dolibarr.products[11].stock;
        // A refused payment is refused on both of its paths.
        (cut.noAnswer ? dolibarr.dropAfter : cut.lost ? dolibarr.cutAfter : dolibarr.refuse)[QLatin1String(cut.step)] =
            cut.noAnswer ? 5 : !cut.lost && QByteArray(cut.step) == "payment" ? 2 : 1;

        // The first payment is booked, yet reading it back fails during this push. The later
        // pushes have to discover it before they send anything more.
        if (cut.paymentsUnread)
            dolibarr.refuse[QStringLiteral("payments_read")] = 2;
        // The push that meets the fault.
        push();
        // Every answer of that push is cut, the network layer's own resends too.
        dolibarr.dropAfter.clear();
        // A refusal leaves the ticket pending with its reason; a lost answer may be recovered
        // at once (the push looks at the ERP before going on).
        if (!cut.lost) {
            // After a refusal the ticket must stay pending, or no later push would take it up, and
            // the reason must be kept with it.
            EXPECT_EQ(saleRow(s.id).value(QStringLiteral("sync_status")).toString(), QStringLiteral("pending"));
            EXPECT_FALSE(saleRow(s.id).value(QStringLiteral("sync_error")).toString().isEmpty());
        }
        // Two more pushes with no fault armed: they must complete what is left, and whatever is
        // already done must not be sent again.
        push();
        push();

        // An ASSERT, since first() on an empty list is undefined. This is the core check: one
        // invoice wherever the push was cut.
        ASSERT_EQ(invoicesFor(s).size(), 1);
        const FakeDolibarr::Invoice invoice = invoicesFor(s).first();
        EXPECT_EQ(invoice.statut, 1);
        const QList<FakeDolibarr::Payment> payments = dolibarr.paymentsOf(invoice.id);
        ASSERT_EQ(payments.size(), 2);
        // Cash comes first and card second, whichever push sent them.
        EXPECT_EQ(payments[0].num, QStringLiteral("POS-%1-ESP").arg(s.localRef));
        EXPECT_DOUBLE_EQ(payments[0].amount, 36.0);
        EXPECT_EQ(payments[1].num, QStringLiteral("POS-%1-CB").arg(s.localRef));
        EXPECT_DOUBLE_EQ(payments[1].amount, 24.0);
        // The closing mark belongs on the last payment, the one that completes the 60.
        EXPECT_EQ(payments[1].closePaid, QStringLiteral("yes"));
        // A stock change made by the validation leaves no movement with the ticket's label. The
        // next check holds in both modes: the stock fell by 5, once.
        EXPECT_EQ(movementsLabelled(QStringLiteral("Vente POS (%1)").arg(s.localRef)), cut.movesOnValidation ? 0 : 1);
        EXPECT_EQ(dolibarr.products[11].stock, stockBefore - 5);
        EXPECT_EQ(saleRow(s.id).value(QStringLiteral("sync_status")).toString(), QStringLiteral("synced"));
    }
}

// The invoice of a first push whose validation failed is not created again by a push whose
// search for it goes unanswered: that push waits, the next one finds it.
TEST_F(SalesPushTest, AnUnansweredInvoiceSearchCreatesNoSecondInvoice)
{
    const SaleOrder s = store(sale(QStringLiteral("TK-S1"), 11, 2));
    // The invoice gets created and then fails to validate, which leaves a draft in the ERP that
    // the till must find again.
    dolibarr.refuse[QStringLiteral("validate")] = 1;
    push();
    ASSERT_EQ(invoicesFor(s).size(), 1);
    // Two refusals are armed so that the search stays without an answer for the whole of the next
    // push. They are used up by then, and the third push can search normally.
    dolibarr.refuse[QStringLiteral("search")] = 2;
    push();
    EXPECT_EQ(invoicesFor(s).size(), 1);
    // No answer does not mean that there is no invoice. The ticket waits with a reason, because
    // creating one here could bill the sale twice.
    EXPECT_EQ(saleRow(s.id).value(QStringLiteral("sync_status")).toString(), QStringLiteral("pending"));
    EXPECT_EQ(saleRow(s.id).value(QStringLiteral("sync_error")).toString(),
        QStringLiteral("Recherche de la facture Dolibarr de ce ticket sans réponse : envoi reporté."));
    // The search answers now: the draft is found and validated, and no second invoice appears.
    push();
    ASSERT_EQ(invoicesFor(s).size(), 1);
    EXPECT_EQ(invoicesFor(s).first().statut, 1);
    EXPECT_EQ(saleRow(s.id).value(QStringLiteral("sync_status")).toString(), QStringLiteral("synced"));
}

// A refusal of the search (a rate limit, a proxy, rights) is no answer either: an invoice an
// earlier push validated is not made twice.
TEST_F(SalesPushTest, ARefusedInvoiceSearchCreatesNoSecondInvoice)
{
    // One ticket for each refusal status, all in the same ERP. The status is part of the ticket
    // number and is printed when a check fails.
    for (const int status : {400, 403, 429}) {
        const SaleOrder s = store(sale(QStringLiteral("TK-R%1").arg(status), 11, 1));
        dolibarr.refuse[QStringLiteral("validate")] = 1;
        push();
        ASSERT_EQ(invoicesFor(s).size(), 1) << status;
        // Sets the status the fake refuses searches with; the line after it arms the refusals
        // themselves.
        dolibarr.searchRefusal = status;
        dolibarr.refuse[QStringLiteral("search")] = 2;
        push();
        // Still the one invoice from the first push. Reading any of these statuses as an empty
        // result would have made a second.
        EXPECT_EQ(invoicesFor(s).size(), 1) << status;
        EXPECT_EQ(saleRow(s.id).value(QStringLiteral("sync_error")).toString(),
            QStringLiteral("Recherche de la facture Dolibarr de ce ticket sans réponse : envoi reporté.")) << status;
        push();
        ASSERT_EQ(invoicesFor(s).size(), 1) << status;
        EXPECT_EQ(invoicesFor(s).first().statut, 1) << status;
    }
}

// A till set up again numbers its tickets from 1 in the same ERP: a ticket bearing the number
// of another install's invoice gets its own invoice and its own stock movement.
TEST_F(SalesPushTest, ATicketBearingTheNumberOfAnotherTicketsInvoiceGetsItsOwn)
{
    // Both tickets of this test bear this number but have different UUIDs.
    const SaleOrder first = store(sale(QStringLiteral("TK-C01-2026-000001"), 11, 1));
    push();
    ASSERT_EQ(invoicesFor(first).size(), 1);
    ASSERT_NEAR(dolibarr.products[11].stock, 19, 1e-9);
    // Deleting the local row plays the new install: the till has forgotten the ticket while the
    // ERP still holds its invoice.
    db->writer()->execute(QStringLiteral("DELETE FROM sales WHERE id = ?"), {first.id});

    // Three units this time, so that the stock tells the two sales apart: 20 - 1 = 19, then 19 - 3
    // = 16. Had the ticket been tied to the older invoice by its number, the stock would stay at
    // 19.
    const SaleOrder again = store(sale(QStringLiteral("TK-C01-2026-000001"), 11, 3));
    push();
    ASSERT_EQ(invoicesFor(again).size(), 1);
    EXPECT_EQ(invoicesFor(again).first().statut, 1);
    EXPECT_EQ(saleRow(again.id).value(QStringLiteral("sync_status")).toString(), QStringLiteral("synced"));
    // The row must point to the invoice bearing its own UUID, not to the older one with the same
    // number.
    EXPECT_EQ(saleRow(again.id).value(QStringLiteral("dolibarr_invoice_id")).toLongLong(), invoicesFor(again).first().id);
    EXPECT_NEAR(dolibarr.products[11].stock, 16, 1e-9);
}

// Two movements fail in ways the till cannot tell apart: the ERP refused the first and booked the
// second, whose answer was lost. The queue has to send one and recognise the other.
TEST_F(SalesPushTest, AStockMovementTheErpDidNotAcknowledgeIsQueuedAndNeverSentTwice)
{
    const SaleOrder refused = store(sale(QStringLiteral("TK-M1"), 11, 1));
    const SaleOrder lost = store(sale(QStringLiteral("TK-M2"), 11, 1));
    // Both faults are armed on the same step. The refusal falls on the movement of TK-M1 and the
    // lost answer on that of TK-M2.
    dolibarr.refuse[QStringLiteral("movement")] = 1;
    dolibarr.cutAfter[QStringLiteral("movement")] = 1;
    push();
    // Both tickets are synced; their movements wait in the queue.
    EXPECT_EQ(saleRow(refused.id).value(QStringLiteral("sync_status")).toString(), QStringLiteral("synced"));
    // A failed movement does not hold the ticket back: its invoice and payment are done, and the
    // movement goes on by itself through the queue.
    EXPECT_EQ(saleRow(lost.id).value(QStringLiteral("sync_status")).toString(), QStringLiteral("synced"));
    const QList<QVariantMap> queued = db->writer()->query(QStringLiteral("SELECT * FROM sync_queue WHERE entity_type = 'stock_movement' ORDER BY id"));
    ASSERT_EQ(queued.size(), 2);
    // The queue row names the product moved, not the ticket.
    EXPECT_EQ(queued[0].value(QStringLiteral("local_id")).toString(), QStringLiteral("11"));

    // The ERP's movements cannot be searched: the one it may hold already is not sent again.
    erp.handler = [this](const FakeErpServer::Seen& seen) -> std::optional<FakeErpServer::Answer> {
        // Only the reading of movements fails; sending one would still work. A queue that sent
        // without looking first would therefore book TK-M2 a second time and fail the check below.
        if (seen.method == "GET" && seen.path.startsWith(api(QStringLiteral("/stockmovements?"))))
            return FakeErpServer::Answer{503, "busy", {}};
        return dolibarr.handle(seen);
    };
    // The call returns how many entries were settled. None can be while the ERP's movements are
    // unreadable.
    EXPECT_EQ(off([&] { return service->_processSyncQueueUnlocked(true); }), 0);
    EXPECT_EQ(movementsLabelled(QStringLiteral("Vente POS (TK-M2)")), 1);
    // Both rows stay in the queue with the error, the refused one too, since without the search
    // its case is as uncertain as the other.
    for (const QVariantMap& row : db->writer()->query(QStringLiteral("SELECT * FROM sync_queue WHERE entity_type = 'stock_movement'")))
        EXPECT_TRUE(row.value(QStringLiteral("last_error")).toString().startsWith(QStringLiteral("HTTP 503")));
    erp.handler = [this](const FakeErpServer::Seen& seen) { return dolibarr.handle(seen); };

    // Both entries are settled, though in different ways: TK-M1 is sent, while TK-M2 is found in
    // the ERP and just taken off the queue.
    EXPECT_EQ(off([&] { return service->_processSyncQueueUnlocked(true); }), 2);
    EXPECT_EQ(movementsLabelled(QStringLiteral("Vente POS (TK-M1)")), 1);
    EXPECT_EQ(movementsLabelled(QStringLiteral("Vente POS (TK-M2)")), 1);
    // 20 less one unit for each ticket. A repeated movement would give 17.
    EXPECT_EQ(dolibarr.products[11].stock, 18.0);
}

// Plays three refunds of the same sale, which differ in what returns to the shelf: everything,
// nothing, or a part. The choice travels in the text of tpeAuthNumber.
TEST_F(SalesPushTest, ARefundBecomesACreditNoteOfItsSourceWithItsRefundPaymentAndRestock)
{
    const SaleOrder sold = store(sale(QStringLiteral("TK-9"), 11, 2));
    push();
    // The id the credit note must point to. It is checked to be above 0, or the comparison further
    // down could succeed on two missing values.
    const qint64 source = saleRow(sold.id).value(QStringLiteral("dolibarr_invoice_id")).toLongLong();
    ASSERT_GT(source, 0);

    // The refund ticket does not carry the source invoice: it is found from the sold ticket.
    SaleOrder refund = sale(QStringLiteral("AV-TK-9-R2"), 11, -1);
    // This prefix with no restock word after it means that the goods go back to stock.
    refund.tpeAuthNumber = QStringLiteral("REFUND-Produit abîmé");
    store(refund);
    push();

    const QList<FakeDolibarr::Invoice> notes = invoicesFor(refund);
    ASSERT_EQ(notes.size(), 1);
    EXPECT_EQ(notes[0].type, 2);
    EXPECT_EQ(notes[0].source, source);
    EXPECT_EQ(notes[0].statut, 1);
    // The ticket holds -1, yet the credit note carries a positive quantity and a positive payment
    // of 12: the type of the invoice gives the direction.
    EXPECT_EQ(notes[0].lines.first().toObject().value(QStringLiteral("qty")).toDouble(), 1.0);
    const QList<FakeDolibarr::Payment> payments = dolibarr.paymentsOf(notes[0].id);
    ASSERT_EQ(payments.size(), 1);
    EXPECT_EQ(payments[0].note, QStringLiteral("Remboursement Avoir POS (AV-TK-9-R2)"));
    EXPECT_DOUBLE_EQ(payments[0].amount, 12.0);
    EXPECT_EQ(payments[0].closePaid, QStringLiteral("yes"));
    EXPECT_EQ(movementsLabelled(QStringLiteral("Avoir POS (AV-TK-9-R2)")), 1);
    // 20 less the 2 sold, plus the 1 brought back.
    EXPECT_EQ(dolibarr.products[11].stock, 19.0);

    // A refund without restock is validated without a warehouse and moves nothing.
    SaleOrder kept = sale(QStringLiteral("AV-TK-9-R3"), 11, -1);
    // The NORESTOCK marker keeps the broken article out of the stock.
    kept.tpeAuthNumber = QStringLiteral("REFUND-NORESTOCK-Cassé");
    store(kept);
    // Forgets the earlier requests, so that the loop below looks at the validation of this credit
    // note alone.
    erp.seen.clear();
    push();
    ASSERT_EQ(invoicesFor(kept).size(), 1);
    for (const FakeErpServer::Seen& seen : seenPath(api(QStringLiteral("/invoices/")))) {
        if (seen.path.endsWith(QStringLiteral("/validate"))) {
            // toInt() gives 0 for a missing field as well, so both a warehouse of 0 and none at
            // all pass.
            EXPECT_EQ(QJsonDocument::fromJson(seen.body).object().value(QStringLiteral("idwarehouse")).toInt(), 0);
        }
    }
    EXPECT_EQ(movementsLabelled(QStringLiteral("Avoir POS (AV-TK-9-R3)")), 0);

    // A partly restocked refund moves only the lines put back, at their cost.
    SaleOrder partial = sale(QStringLiteral("AV-TK-9-R4"), 11, -2);
    // With PARTIALRESTOCK the ticket does not say which units go back: the rows of product_returns
    // do.
    partial.tpeAuthNumber = QStringLiteral("REFUND-PARTIALRESTOCK-Un seul intact");
    store(partial);
    // Two returned units of the same ticket, one restocked and one not. Their cost of 12.5 differs
    // from the 5 in the catalogue, so the price of the movement shows where it was taken from. The
    // rows must be there before the push.
    db->writer()->execute(QStringLiteral("INSERT INTO product_returns (id, sale_order_id, original_ticket_ref, created_at, product_id, product_ref, "
                                         "product_label, quantity, unit_price_ttc, total_refund_amount, cost_price_ht, reason, is_restocked, cashier_name) "
                                         "VALUES ('r1', ?, 'TK-9', '2026-12-27T10:00:00.000', 11, 'COCA', 'COCA 33cl', 1, 12, 12, 12.5, 'intact', 1, 'Sara'), "
                                         "('r2', ?, 'TK-9', '2026-12-27T10:00:00.000', 11, 'COCA', 'COCA 33cl', 1, 12, 12, 12.5, 'cassé', 0, 'Sara')"),
        {partial.id, partial.id});
    push();
    // Asserted before the loop, which would otherwise check nothing and pass if the movement were
    // missing.
    ASSERT_EQ(movementsLabelled(QStringLiteral("Avoir partiel POS (AV-TK-9-R4)")), 1);
    for (const FakeDolibarr::Movement& m : std::as_const(dolibarr.movements)) {
        if (m.label == u"Avoir partiel POS (AV-TK-9-R4)") {
            // One unit out of the two refunded: the row with is_restocked at 0 adds nothing.
            EXPECT_EQ(m.qty, 1.0);
            EXPECT_EQ(m.price, 12.5);
        }
    }
}

// Two tickets share a customer and a product that exist only at the till. The first ticket sent
// has them created in the ERP, and the second must use the ids obtained then.
TEST_F(SalesPushTest, TemporaryIdsOfCustomersAndProductsAreResolvedBeforeTheSaleIsSent)
{
    // Ids counted up from kFirstTempId mark records made at the till that have no ERP id yet.
    const qint64 customerId = DolibarrSyncService::kFirstTempId + 1;
    Customer customer;
    customer.id = customerId;
    customer.name = QStringLiteral("Garage Atlas");
    customer.isParticulier = 0;
    db->people().upsertCustomers({customer});
    // The creation is queued too, as for a record made offline. The push and the queue are thus
    // two ways to the same creation, and just one of them may carry it out.
    db->syncQueue().enqueueSyncItem(QStringLiteral("create"), QStringLiteral("customer"), {{QStringLiteral("id"), customerId}, {QStringLiteral("name"), customer.name}},
        customerId);
    const qint64 productId = DolibarrSyncService::kFirstTempId + 5;
    db->catalog().upsertProducts({product(productId, QStringLiteral("NEW-1"), 24.0, 10)});
    db->syncQueue().enqueueSyncItem(QStringLiteral("create"), QStringLiteral("product"), {{QStringLiteral("id"), productId}, {QStringLiteral("ref"), QStringLiteral("NEW-1")}},
        productId);

    // A different quantity for each ticket, with the same temporary product and customer in both.
    SaleOrder first = sale(QStringLiteral("TK-T1"), productId, 1);
    first.customerId = customerId;
    first.customerName = customer.name;
    SaleOrder second = sale(QStringLiteral("TK-T2"), productId, 2);
    second.customerId = customerId;
    second.customerName = customer.name;
    store(first);
    store(second);
    push();

    // Counts requests and not records, so that a repeated creation is seen even if the ERP had
    // merged it. The paths are compared whole, which leaves out requests on a single record.
    int thirdpartyPosts = 0, productPosts = 0;
    for (const FakeErpServer::Seen& seen : std::as_const(erp.seen)) {
        thirdpartyPosts += seen.method == "POST" && seen.path == api(QStringLiteral("/thirdparties")) ? 1 : 0;
        productPosts += seen.method == "POST" && seen.path == api(QStringLiteral("/products")) ? 1 : 0;
    }
    EXPECT_EQ(thirdpartyPosts, 1);
    EXPECT_EQ(productPosts, 1);
    // key() gives 0 when no third party has this name, hence the check that follows.
    const qint64 erpCustomer = dolibarr.thirdparties.key(QStringLiteral("Garage Atlas"));
    ASSERT_GT(erpCustomer, 0);
    qint64 erpProduct = 0;
    for (const FakeDolibarr::Prod& p : std::as_const(dolibarr.products))
        if (p.ref == u"NEW-1")
            erpProduct = p.id;
    ASSERT_GT(erpProduct, 0);
    for (const SaleOrder& s : {first, second}) {
        const QList<FakeDolibarr::Invoice> invoices = invoicesFor(s);
        ASSERT_EQ(invoices.size(), 1);
        EXPECT_EQ(invoices[0].socid, erpCustomer);
        // The invoice line must name the ERP's product. The temporary id means nothing there.
        EXPECT_EQ(invoices[0].lines.first().toObject().value(QStringLiteral("fk_product")).toInteger(), erpProduct);
        EXPECT_EQ(saleRow(s.id).value(QStringLiteral("sync_status")).toString(), QStringLiteral("synced"));
        // The local ticket takes the new customer id as well, otherwise it would point to a
        // customer that is gone.
        EXPECT_EQ(saleRow(s.id).value(QStringLiteral("customer_id")).toLongLong(), erpCustomer);
    }
    // The product moved from its temporary id to the ERP's one, with no copy left under the old
    // id.
    EXPECT_TRUE(db->catalog().getProductById(erpProduct).has_value());
    EXPECT_FALSE(db->catalog().getProductById(productId).has_value());
    // The queue does not create them a second time.
    EXPECT_TRUE(db->writer()->query(QStringLiteral("SELECT * FROM sync_queue WHERE action = 'create'")).isEmpty());
}

// The ERP made the ticket's offline customer, but the database refused to give it the ERP's id
// here: neither the next push nor the queue makes the customer a second time.
TEST_F(SalesPushTest, AnOfflineCustomerTheErpMadeIsNotMadeAgainWhenItsIdCouldNotBeTakenHere)
{
    // A temporary id, so the customer must be made in the ERP before the ticket can go.
    const qint64 customerId = DolibarrSyncService::kFirstTempId + 2;
    Customer customer;
    customer.id = customerId;
    customer.name = QStringLiteral("Garage Rif");
    db->people().upsertCustomers({customer});
    db->syncQueue().enqueueSyncItem(QStringLiteral("create"), QStringLiteral("customer"), {{QStringLiteral("id"), customerId}, {QStringLiteral("name"), customer.name}},
        customerId);
    SaleOrder s = sale(QStringLiteral("TK-R1"), 11, 1);
    s.customerId = customerId;
    s.customerName = customer.name;
    store(s);
    // Makes every update of the customers table fail. The ERP can still create the customer, but
    // the till cannot replace the temporary id with the new one.
    db->writer()->execute(QStringLiteral("CREATE TRIGGER disk_full BEFORE UPDATE ON customers BEGIN SELECT RAISE(ABORT, 'disque plein'); END"));
    push();
    // The ticket must not count as sent while its customer is unsettled here. The ERP holds the
    // customer already, which is what makes the next push risky.
    EXPECT_NE(saleRow(s.id).value(QStringLiteral("sync_status")).toString(), QStringLiteral("synced"));
    ASSERT_EQ(dolibarr.thirdparties.size(), 1);

    db->writer()->execute(QStringLiteral("DROP TRIGGER disk_full"));
    // With the trigger gone, both paths that could create the customer run one after the other.
    push();
    off([&] { return service->_processSyncQueueUnlocked(true); });
    // The request list was not cleared during this test, so the count covers both pushes and the
    // queue run.
    int made = 0;
    for (const FakeErpServer::Seen& seen : std::as_const(erp.seen))
        made += seen.method == "POST" && seen.path == api(QStringLiteral("/thirdparties")) ? 1 : 0;
    EXPECT_EQ(made, 1);
    const qint64 erpCustomer = dolibarr.thirdparties.key(QStringLiteral("Garage Rif"));
    EXPECT_EQ(saleRow(s.id).value(QStringLiteral("sync_status")).toString(), QStringLiteral("synced"));
    EXPECT_EQ(saleRow(s.id).value(QStringLiteral("customer_id")).toLongLong(), erpCustomer);
    ASSERT_EQ(invoicesFor(s).size(), 1);
    EXPECT_EQ(invoicesFor(s).first().socid, erpCustomer);
    // The creation left in the queue must go too, or a later run would make the customer again.
    EXPECT_TRUE(db->writer()->query(QStringLiteral("SELECT * FROM sync_queue WHERE entity_type = 'customer'")).isEmpty());
}

// The filter search carries the reference without its quotes and brackets: the article it
// answers is this one only when it bears this very reference.
TEST_F(SalesPushTest, AnArticleFoundUnderAnotherReferenceIsNotInvoicedInPlaceOfThisOne)
{
    // An article made at the till under a temporary id: the push has to look its reference up in
    // the ERP before it may create it.
    const qint64 local = DolibarrSyncService::kFirstTempId + 6;
    db->catalog().upsertProducts({product(local, QStringLiteral("FR-12/(A)"), 24.0, 10)});
    // The decoy: once the brackets are dropped from the search, FR-12/(A) becomes FR-12/A, which
    // is exactly this article.
    dolibarr.addProduct(731, QStringLiteral("FR-12/A"), 20);
    const SaleOrder s = store(sale(QStringLiteral("TK-R1"), local, 2));
    push();

    ASSERT_EQ(invoicesFor(s).size(), 1);
    const qint64 invoiced = invoicesFor(s).first().lines.first().toObject().value(QStringLiteral("fk_product")).toInteger();
    // Taking the first article found would have billed 731 and lowered its stock.
    EXPECT_NE(invoiced, 731);
    ASSERT_TRUE(dolibarr.products.contains(invoiced));
    // The product on the invoice bears the full reference, brackets included: it was created since
    // no exact match existed.
    EXPECT_EQ(dolibarr.products[invoiced].ref, QStringLiteral("FR-12/(A)"));
    EXPECT_EQ(dolibarr.products[731].stock, 20);
    // The decoy must not slip into the local catalogue under cover of the new article either.
    EXPECT_FALSE(db->catalog().getProductById(731).has_value());
}

// Goes through three obstacles in turn: no walk-in customer, no bank account, and no connection.
// Each time the ticket has to stay in the queue of pending sales and not be lost.
TEST_F(SalesPushTest, TicketsThatCannotBeSentStayPendingWithTheirReason)
{
    // The ticket has no customer of its own, so without the default one there is nobody to
    // invoice.
    setLink([](ErpLinkSettings& l) { l.dolibarrDefaultClientId = 0; });
    const SaleOrder walkIn = store(sale(QStringLiteral("TK-W1"), 11, 1));
    push();
    EXPECT_EQ(saleRow(walkIn.id).value(QStringLiteral("sync_error")).toString(),
        QStringLiteral("Client comptoir par défaut non configuré dans Dolibarr (Paramètres > Synchronisation)."));
    // The attempt is counted even though no invoice was created.
    EXPECT_EQ(saleRow(walkIn.id).value(QStringLiteral("retry_count")).toInt(), 1);
    EXPECT_TRUE(dolibarr.invoices.isEmpty());

    // Without a bank account for its tender the invoice would stay unpaid: the ticket waits.
    setLink([](ErpLinkSettings& l) {
        l.dolibarrDefaultClientId = 50;
        l.cashAccountId = 0;
        l.cardAccountId = 0;
    });
    const SaleOrder unpaid = store(sale(QStringLiteral("TK-W2"), 11, 1));
    push();
    EXPECT_EQ(saleRow(unpaid.id).value(QStringLiteral("sync_status")).toString(), QStringLiteral("pending"));
    // Only a part of the message is compared, as the rest of it is not the subject here.
    EXPECT_TRUE(saleRow(unpaid.id).value(QStringLiteral("sync_error")).toString().contains(QStringLiteral("compte bancaire Dolibarr non configuré")));
    EXPECT_TRUE(dolibarr.payments.isEmpty());

    // Offline: nothing is read from the ERP and the message counts the waiting tickets.
    QSignalSpy events(service.get(), &DolibarrSyncService::statusStream);
    // Being offline is a state and not a failure, so the push must stop before its first request.
    service->setForceOffline(true);
    erp.seen.clear();
    push();
    EXPECT_TRUE(erp.seen.isEmpty());
    // The two are the tickets above, which no push has completed so far.
    KAVRI_WAIT_TRUE(std::any_of(events.begin(), events.end(),
                        [](const QList<QVariant>& e) { return e.at(0).value<SyncStatusEvent>().message == QStringLiteral("Mode hors-ligne : 2 vente(s) en attente"); }),
        10000);
}

// A ticket whose invoice the ERP validated, and whose card leg it then could not take (no bank
// account set): it waits for its payment, but its goods left the ERP's stock with the validation and
// its credit is among the customer's unpaid invoices there. Counted as unknown to the ERP, each
// pull took them off the till's stock, and added the credit to the balance, a second time.
// The ERP validated the invoice but refused its card payment (no card account): for the ERP the
// whole invoice is unpaid, while the customer owes only the credit part, whatever the pulls say
// and until the payment is booked.
TEST_F(SalesPushTest, ATicketValidatedInTheErpWhosePaymentWaitsIsNotCountedTwiceAtThePulls)
{
    // With neither account set, card money cannot be booked, while the credit part needs no
    // account.
    setLink([](ErpLinkSettings& l) {
        l.cashAccountId = 0;
        l.cardAccountId = 0;
    });
    // Card and credit add up to the 120 of the ticket, and owed is the balance expected after a
    // pull. It equals the credit: card money waiting to be booked is not the customer's debt.
    struct Case {
        qint64 customer;
        double card;
        double credit;
        double owed;
    };
    // A mixed ticket, one all on card and one all on credit. The last has no payment to wait for
    // and serves as the reference.
    const QList<Case> cases { { 77, 70, 50, 50 }, { 78, 120, 0, 0 }, { 79, 0, 120, 120 } };
    QList<SaleOrder> tickets;
    for (const Case& c : cases) {
        Customer customer;
        customer.id = c.customer;
        customer.name = QStringLiteral("Client %1").arg(c.customer);
        db->people().upsertCustomers({customer});
        // The customer exists on both sides under the same id, so the push has nobody to create.
        dolibarr.thirdparties[c.customer] = customer.name;
        SaleOrder ticket = sale(QStringLiteral("TK-V%1").arg(c.customer), 11, 10, PaymentMethodType::split); // 120,00
        ticket.customerId = c.customer;
        ticket.customerName = customer.name;
        ticket.cashAmount = 0;
        ticket.cardAmount = c.card;
        ticket.creditAmount = c.credit;
        // With no card part it is a plain sale on account and not a split.
        if (c.card == 0)
            ticket.paymentMethod = PaymentMethodType::credit;
        store(ticket);
        tickets.append(ticket);
    }
    push();
    // Pulls the customers, then compares each balance. It runs once while the payments wait and
    // once after they are booked, and the answer must be the same: for customer 77 it stays at 50,
    // not 120 (the unpaid invoice) nor 100 (the credit counted twice).
    const auto pullAndCheck = [&](const char* when) {
        off([&] { service->_pullCustomersUnlocked(); });
        for (const Case& c : cases)
            EXPECT_DOUBLE_EQ(db->people().getCustomerById(c.customer)->outstandingBalance, c.owed) << when << " " << c.customer;
    };
    // Every ticket has its invoice, and those with a card part are pending all the same. This is
    // the state the test is about: known to the ERP, yet not synced here.
    for (qsizetype i = 0; i < cases.size(); ++i) {
        ASSERT_EQ(invoicesFor(tickets[i]).size(), 1);
        if (cases[i].card > 0) {
            ASSERT_EQ(saleRow(tickets[i].id).value(QStringLiteral("sync_status")).toString(), QStringLiteral("pending"));
        }
    }
    pullAndCheck("payments waiting");
    // Validated, the tickets whose payments wait are no stock change still on its way, for the
    // tickets after them in the same push either.
    EXPECT_DOUBLE_EQ(db->catalog().getProductById(11)->stockReel, dolibarr.products[11].stock);

    // Only a ticket not sent yet is unknown to the ERP.
    store(sale(QStringLiteral("TK-V2"), 11, 1));
    // Tickets 77 and 78 are pending too, but their invoices are validated. Counting every pending
    // ticket would give -21 in place of -1.
    EXPECT_DOUBLE_EQ(db->stock().getPendingStockDeltas().deltaFor(11, QStringLiteral("COCA")), -1);

    // The card account is set: the payments are booked, and nothing is taken off twice. The
    // tickets whose invoices were validated before hold no stock change still on its way: the
    // one validated now leaves the till's figure at the ERP's.
    setLink([](ErpLinkSettings& l) { l.cardAccountId = 8; });
    // Books the waiting card payments and sends TK-V2 in the same pass.
    push();
    pullAndCheck("payments booked");
    EXPECT_DOUBLE_EQ(db->catalog().getProductById(11)->stockReel, dolibarr.products[11].stock);
}

// The invoice names the menu alone; its article left the shelf with it and the ERP's stock is
// lowered by a movement of its own, once, the ERP refusing it at first or not.
TEST_F(SalesPushTest, AMenusArticlesLeaveTheErpsStockWithItsSale)
{
    // The second round takes the same path with the first movement refused, so the queue has to
    // deliver it.
    for (const bool refusedFirst : { false, true }) {
        SCOPED_TRACE(refusedFirst);
        // Emptied so that the count of 1 below is about this round alone.
        dolibarr.movements.clear();
        // Taken in each round, because the first one has already lowered the stock by 2.
        const double before = dolibarr.products[11].stock;
        ComboMenu menu;
        menu.id = QStringLiteral("m1");
        menu.name = QStringLiteral("Menu Midi");
        menu.priceTtc = 30;
        menu.vatRate = 10;
        // The line sold is the menu itself, a built product that is not in the catalogue.
        CartItem line(ComboSelectionResult::buildCompositeProduct(menu), 2);
        // The note is what ties the line to COCA: the article chosen is encoded there, and nothing
        // else on the line names it.
        line.note = ComboSelectionResult::encodeKitchenNote({ db->catalog().getProductById(11).value() });
        // sale() first fills the ticket with a COCA line. The line, totals and tenders must all be
        // replaced, or the sale would bill the article and not the menu.
        SaleOrder s = sale(refusedFirst ? QStringLiteral("TK-M2") : QStringLiteral("TK-M1"), 11, 1);
        s.items = { line };
        // Two menus at 30. With VAT at 10 % this gives about 54.55 without tax and 5.45 of tax.
        s.totalTtc = s.cashAmount = s.amountPaid = 60;
        s.totalHt = 60 / 1.1;
        s.totalVat = 60 - s.totalHt;
        store(s);
        if (refusedFirst)
            dolibarr.refuse[QStringLiteral("movement")] = 1;
        push();
        if (refusedFirst) {
            // The refusal leaves the ERP without a movement. The queue run that follows is the one
            // that brings it.
            EXPECT_TRUE(dolibarr.movements.isEmpty());
            off([&] { service->_processSyncQueueUnlocked(true); });
        }
        ASSERT_EQ(dolibarr.movements.size(), 1);
        EXPECT_EQ(dolibarr.movements[0].product, 11);
        // One COCA in each of the two menus.
        EXPECT_EQ(dolibarr.movements[0].qty, -2.0);
        EXPECT_EQ(dolibarr.movements[0].label, QStringLiteral("Formule POS (") + s.localRef + u')');
        EXPECT_EQ(dolibarr.products[11].stock, before - 2);
    }
}

// The tender must survive a refusal. Booking a meal voucher as cash to get the invoice paid would
// put the cash account wrong.
TEST_F(SalesPushTest, ARefusedPaymentIsRecordedAsAnErrorAndNeverRepostedAsCash)
{
    SaleOrder s = sale(QStringLiteral("TK-R1"), 11, 1, PaymentMethodType::mealVoucher);
    // sale() counted the 12 as cash, so it is moved to the voucher.
    s.cashAmount = 0;
    s.mealVoucherAmount = 12;
    store(s);
    dolibarr.refuse[QStringLiteral("payment")] = 1;
    push();
    EXPECT_TRUE(dolibarr.payments.isEmpty());
    // The message says both things: the invoice is validated and its payment failed, with the
    // status received.
    EXPECT_TRUE(saleRow(s.id).value(QStringLiteral("sync_error")).toString().contains(QStringLiteral("validée mais échec paiement Dolibarr: HTTP 500")));
    int paymentPosts = 0;
    for (const FakeErpServer::Seen& seen : std::as_const(erp.seen))
        paymentPosts += seen.method == "POST" && seen.path.contains(QStringLiteral("/payments")) ? 1 : 0;
    // A single request went out, so no second attempt was made under another tender in the same
    // push.
    EXPECT_EQ(paymentPosts, 1);
    push();
    ASSERT_EQ(dolibarr.payments.size(), 1);
    // The later push books it under the voucher's own payment id, 7, and not 4, the one cash
    // tickets use.
    EXPECT_EQ(dolibarr.payments[0].paymentId, 7);
}

// The settlement is queued while its sale has no invoice yet. The full run must send the sale
// first, or the payment would have nothing to land on.
TEST_F(SalesPushTest, AFullSynchronisationSendsASettlementAfterItsSaleHasAnInvoice)
{
    SaleOrder s = sale(QStringLiteral("TK-CR1"), 11, 2, PaymentMethodType::credit);
    s.cashAmount = 0;
    s.creditAmount = s.totalTtc;
    s.customerId = 77;
    s.customerName = QStringLiteral("Boutique Nour");
    Customer customer;
    customer.id = 77;
    customer.name = s.customerName;
    db->people().upsertCustomers({customer});
    store(s);
    // The entry knows the sale by its local id alone, so the invoice has to be looked up when the
    // queue is processed.
    db->syncQueue().enqueueSyncItem(QStringLiteral("create"), QStringLiteral("credit_payment"),
        {{QStringLiteral("customer_id"), 77}, {QStringLiteral("sale_id"), s.id}, {QStringLiteral("amount"), 10.0}, {QStringLiteral("method"), QStringLiteral("cash")}},
        std::nullopt, s.id);

    setLink([](ErpLinkSettings& l) { l.defaultDueDateDays = 30; });
    QFuture<void> run = service->syncAll();
    // qWaitFor keeps the event loop turning during the run; blocking the thread on the future
    // would stop events from being delivered.
    ASSERT_TRUE(QTest::qWaitFor([&] { return run.isFinished(); }, 60000));
    const QList<FakeDolibarr::Invoice> invoices = invoicesFor(s);
    ASSERT_EQ(invoices.size(), 1);
    for (const FakeErpServer::Seen& seen : seenPath(api(QStringLiteral("/invoices")))) {
        if (seen.method == "POST" && seen.path == api(QStringLiteral("/invoices"))) {
            const QJsonObject body = QJsonDocument::fromJson(seen.body).object();
            // Both dates are in seconds, so thirty days are 30 * 86400 = 2592000 later.
            EXPECT_EQ(body.value(QStringLiteral("date_lim_reglement")).toInteger(), body.value(QStringLiteral("date")).toInteger() + 30 * 86400);
            EXPECT_EQ(body.value(QStringLiteral("socid")).toInt(), 77);
        }
    }
    // A credit sale gets no payment at the push; the settlement lands on its invoice.
    const QList<FakeDolibarr::Payment> payments = dolibarr.paymentsOf(invoices[0].id);
    ASSERT_EQ(payments.size(), 1);
    EXPECT_DOUBLE_EQ(payments[0].amount, 10.0);
    EXPECT_TRUE(db->writer()->query(QStringLiteral("SELECT * FROM sync_queue")).isEmpty());
}

// Money taken on a ticket that was never sent has no invoice to go to, so the ticket's own push
// must carry it along.
TEST_F(SalesPushTest, ASaleOnAccountSettledBeforeItWasSentCarriesItsSettlementsToItsInvoice)
{
    Customer customer;
    customer.id = 77;
    customer.name = QStringLiteral("Boutique Nour");
    db->people().upsertCustomers({customer});
    // Stores a sale of 5 COCA, 60, wholly on credit. The cash put in by sale() is cleared so that
    // the entire amount is owed.
    const auto onAccount = [&](const QString& ref) {
        SaleOrder s = sale(ref, 11, 5, PaymentMethodType::credit);
        s.cashAmount = 0;
        s.creditAmount = s.totalTtc;
        s.customerId = 77;
        s.customerName = customer.name;
        return store(s);
    };
    // The order matters: the settlement is spread from the first ticket to the second.
    const SaleOrder paidOff = onAccount(QStringLiteral("TK-CR2"));
    const SaleOrder inPart = onAccount(QStringLiteral("TK-CR3"));
    // 60 + 40: the first paid off in cash, 40 on the second; neither was sent yet, so nothing is
    // queued and their own push is what brings the money to the ERP.
    db->sales().settleCustomerCredit(77, 100, PaymentMethodType::cash, QStringLiteral("REG-1"), false, {});
    ASSERT_TRUE(db->writer()->query(QStringLiteral("SELECT * FROM sync_queue")).isEmpty());

    push();
    const QList<FakeDolibarr::Invoice> first = invoicesFor(paidOff);
    const QList<FakeDolibarr::Invoice> second = invoicesFor(inPart);
    ASSERT_EQ(first.size(), 1);
    ASSERT_EQ(second.size(), 1);
    // Adds up the ERP's payments of one invoice, so that the amount is checked apart from the
    // number of payments.
    const auto sumOf = [&](qint64 invoice) {
        double sum = 0;
        for (const FakeDolibarr::Payment& p : dolibarr.paymentsOf(invoice))
            sum += p.amount;
        return sum;
    };
    EXPECT_DOUBLE_EQ(sumOf(first[0].id), 60.0);
    ASSERT_EQ(dolibarr.paymentsOf(first[0].id).size(), 1);
    // 60 paid out of 60 closes the invoice. The 40 paid on the other one leaves 20 owed, so that
    // one must stay open.
    EXPECT_EQ(dolibarr.paymentsOf(first[0].id)[0].closePaid, QStringLiteral("yes"));
    EXPECT_DOUBLE_EQ(sumOf(second[0].id), 40.0);
    ASSERT_EQ(dolibarr.paymentsOf(second[0].id).size(), 1);
    EXPECT_EQ(dolibarr.paymentsOf(second[0].id)[0].closePaid, QStringLiteral("no"));
    // Both tickets are done, including the one still partly owed: the rest is the customer's debt
    // and not work left for the push.
    EXPECT_EQ(saleRow(paidOff.id).value(QStringLiteral("sync_status")).toString(), QStringLiteral("synced"));
    EXPECT_EQ(saleRow(inPart.id).value(QStringLiteral("sync_status")).toString(), QStringLiteral("synced"));
    // Their push carried the settlements: nothing is queued to pay them again.
    EXPECT_TRUE(db->writer()->query(QStringLiteral("SELECT * FROM sync_queue")).isEmpty());
}

// The push read the ticket before the customer paid part of it at the counter: that payment
// was not in its invoice, and a settlement of a ticket not yet sent is not queued. It reaches
// the invoice through the queue, and only what the push did not carry.
TEST_F(SalesPushTest, ASettlementTakenWhileTheTicketIsBeingSentReachesItsInvoice)
{
    Customer customer;
    customer.id = 77;
    customer.name = QStringLiteral("Boutique Nour");
    db->people().upsertCustomers({customer});
    SaleOrder onAccount = sale(QStringLiteral("TK-CR4"), 11, 5, PaymentMethodType::credit);
    onAccount.cashAmount = 0;
    onAccount.creditAmount = onAccount.totalTtc; // 60
    onAccount.customerId = 77;
    onAccount.customerName = customer.name;
    store(onAccount);
    // Lets the handler take the settlement once, and proves afterwards that the moment was
    // reached.
    bool settled = false;
    erp.handler = [this, &settled](const FakeErpServer::Seen& seen) {
        // The creation of the invoice marks the moment wanted: the push has read the ticket but
        // the ticket is not synced yet. endsWith leaves out requests on one invoice, such as its
        // validation or payments.
        if (!settled && seen.method == "POST" && seen.path.endsWith(QStringLiteral("/invoices"))) {
            settled = true;
            db->sales().settleCustomerCredit(77, 40, PaymentMethodType::cash, QStringLiteral("REG-4"), false, {});
        }
        return dolibarr.handle(seen);
    };

    push();
    ASSERT_TRUE(settled);
    const QList<FakeDolibarr::Invoice> invoices = invoicesFor(onAccount);
    ASSERT_EQ(invoices.size(), 1);
    // The push worked from what it had read, so it could not know about the 40.
    EXPECT_TRUE(dolibarr.paymentsOf(invoices[0].id).isEmpty());
    EXPECT_EQ(saleRow(onAccount.id).value(QStringLiteral("sync_status")).toString(), QStringLiteral("synced"));
    const QList<QVariantMap> queued = db->writer()->query(QStringLiteral("SELECT * FROM sync_queue WHERE entity_type = 'credit_payment'"));
    // The amount the push did not carry is queued, or the ERP would go on showing it as owed.
    // Exactly one entry: a second would pay it twice.
    ASSERT_EQ(queued.size(), 1);
    const QJsonObject payload = QJsonDocument::fromJson(queued[0].value(QStringLiteral("payload")).toByteArray()).object();
    EXPECT_DOUBLE_EQ(payload.value(QStringLiteral("amount")).toDouble(), 40.0);
    // The entry holds the invoice id directly, as the invoice exists by the time it is written.
    EXPECT_EQ(payload.value(QStringLiteral("dolibarr_invoice_id")).toInteger(), invoices[0].id);
    EXPECT_EQ(payload.value(QStringLiteral("payment_method")).toString(), QStringLiteral("cash"));

    off([&] { return service->_processSyncQueueUnlocked(); });
    // 40 of the 60 is paid, the same as at the till.
    EXPECT_DOUBLE_EQ(dolibarr.paidOn(invoices[0].id), 40.0);
}

// Ticks that arrive while a run is busy must not pile up: five of them may lead to just one
// further run.
TEST_F(SalesPushTest, PeriodicTicksDuringARunAreFoldedIntoOneWaitingRun)
{
    // Atomic because the test and the blocking run use both flags from different threads.
    std::atomic<bool> release{false};
    std::atomic<bool> started{false};
    // Occupies the service until release is set, so that the ticks below find a run in progress.
    QFuture<void> blocker = service->_runSerialized([&] {
        started = true;
        while (!release)
            QThread::yieldCurrentThread();
    });
    // Without this wait the ticks could come before the blocker has started, and nothing would be
    // folded.
    KAVRI_WAIT_TRUE(started.load(), 10000);
    QSignalSpy events(service.get(), &DolibarrSyncService::statusStream);
    for (int i = 0; i < 5; ++i)
        service->_onPeriodicTick();
    EXPECT_TRUE(service->hasWaitingPeriodicRun());
    release = true;
    ASSERT_TRUE(QTest::qWaitFor([&] { return blocker.isFinished(); }, 10000));
    // The waiting run ends with its closing report: the success repeated, the flag down.
    KAVRI_WAIT_TRUE(std::any_of(events.begin(), events.end(),
                        [](const QList<QVariant>& e) {
                            // The text alone is not enough, since the same success may be reported
                            // while the run is still going: the closing report has isSyncing down.
                            const SyncStatusEvent event = e.at(0).value<SyncStatusEvent>();
                            return event.message == QStringLiteral("Synchronisation réussie") && !event.isSyncing;
                        }),
        30000);
    EXPECT_FALSE(service->hasWaitingPeriodicRun());
    // Each run announces its start, so the number of these messages is the number of runs. The spy
    // was set after the blocker began, which keeps it out of the count.
    int runs = 0;
    for (const QList<QVariant>& e : std::as_const(events))
        runs += e.at(0).value<SyncStatusEvent>().message == QStringLiteral("Synchronisation en cours...") ? 1 : 0;
    EXPECT_EQ(runs, 1);
}

// ----- connections ----------------------------------------------------------------------------

class SalesPushConnectionsTest : public SalesPushTest {
protected:
    // The TCP connections the ERP's own requests came on (the relay is another host).
    QSet<int> erpConnections() const
    {
        // A set, so that many requests on one connection count as one. It covers all requests
        // since the list was last cleared.
        QSet<int> numbers;
        for (const FakeErpServer::Seen& s : erp.seen)
            if (s.host == u"erp.lan")
                numbers.insert(s.connection);
        return numbers;
    }

    // The full check for cash tickets of one COCA line: one validated invoice, one payment, one
    // movement, and the local row synced. A failed ASSERT leaves this helper only, and the calling
    // test goes on.
    void expectSentOnce(const QList<SaleOrder>& sales)
    {
        for (const SaleOrder& s : sales) {
            SCOPED_TRACE(s.localRef.toStdString());
            const QList<FakeDolibarr::Invoice> invoices = invoicesFor(s);
            ASSERT_EQ(invoices.size(), 1);
            EXPECT_EQ(invoices.first().statut, 1);
            EXPECT_EQ(dolibarr.paymentsOf(invoices.first().id).size(), 1);
            EXPECT_EQ(movementsLabelled(QStringLiteral("Vente POS (%1)").arg(s.localRef)), 1);
            EXPECT_EQ(saleRow(s.id).value(QStringLiteral("sync_status")).toString(), QStringLiteral("synced"));
        }
    }
};

// Six tickets go out in one push, and the connections are counted and not the time.
TEST_F(SalesPushConnectionsTest, ThePendingSalesOfASynchronisationShareOneKeptAliveConnection)
{
    QList<SaleOrder> sales;
    for (int i = 1; i <= 6; ++i)
        sales.append(store(sale(QStringLiteral("TK-K%1").arg(i), 11, 1)));
    push();
    expectSentOnce(sales);
    // Each ticket takes several requests (search, invoice, validation, movement, payment): they
    // all travel on the same connection instead of one each.
    EXPECT_GT(erp.seen.size(), 6 * 4);
    // One connection for each request would give more than 24 here.
    EXPECT_LE(erpConnections().size(), 2) << "connections: " << erpConnections().size() << " for " << erp.seen.size() << " requests";

    // A later push, another job of the same service, still uses what is open.
    sales = {store(sale(QStringLiteral("TK-K7"), 11, 1))};
    // The request list was not cleared in between, so the limit of two holds for both pushes
    // together.
    push();
    expectSentOnce(sales);
    EXPECT_LE(erpConnections().size(), 2);
}

// A request sent on a connection the server has just closed gets no answer. Sending it again must
// not book the sale twice, and giving up must not leave it pending.
TEST_F(SalesPushConnectionsTest, AServerThatClosesItsConnectionsStillGetsEverySaleExactlyOnce)
{
    // The way one server ends its connections: after how many answers, and whether it gives
    // notice.
    struct Server {
        const char* name;
        int closeAfterAnswers;
        bool announceClose;
    };
    const Server servers[] = {
        {"closes after every answer and says so", 1, true},
        {"closes after every answer without a word", 1, false},
        {"closes after every third answer without a word", 3, false},
        {"closes after every second answer and says so", 2, true},
    };
    // Runs on across the servers, which share the same database and ERP, so that no ticket number
    // comes back.
    int n = 0;
    for (const Server& server : servers) {
        SCOPED_TRACE(server.name);
        erp.closeAfterAnswers = server.closeAfterAnswers;
        erp.announceClose = server.announceClose;
        QList<SaleOrder> sales;
        for (int i = 0; i < 4; ++i)
            sales.append(store(sale(QStringLiteral("TK-X%1").arg(++n), 11, 1)));
        erp.seen.clear();
        // Taken before the push to count the connections it opens. The lower limit is half of what
        // the closing rhythm calls for: 24 requests with a close after every third answer give 24
        // / 3 / 2 = 4.
        const int connectionsBefore = erp.connectionCount();
        push();
        expectSentOnce(sales);
        // The server did close: the requests needed fresh connections as it went.
        EXPECT_GE(erp.connectionCount() - connectionsBefore, int(erp.seen.size()) / server.closeAfterAnswers / 2);
        EXPECT_GT(erp.connectionCount() - connectionsBefore, 1);
        // None of the sales is left waiting, whatever the server did with its connections.
        EXPECT_EQ(db->syncQueue().getPendingSalesCount(), 0);
    }
}

} // namespace

namespace {

// First a refused address, then an accepted one with the stored settings emptied, so that a
// request that gets through can owe nothing to them.
TEST_F(SalesPushTest, AManualSynchronisationUsesTheTypedAddressAndKeyOnlyWhileItRuns)
{
    QSignalSpy events(service.get(), &DolibarrSyncService::statusStream);
    QFuture<bool> refused = service->syncAllWith(QStringLiteral("http://203.0.113.10:8443"), QStringLiteral("typed"));
    // The refusal comes before any run is started: the future is finished on return and no request
    // has gone out.
    ASSERT_TRUE(refused.isFinished());
    EXPECT_FALSE(refused.result());
    KAVRI_WAIT_TRUE(std::any_of(events.begin(), events.end(),
                        [](const QList<QVariant>& e) {
                            return e.at(0).value<SyncStatusEvent>().message
                                == QStringLiteral("HTTPS est obligatoire pour les serveurs Dolibarr publics (203.0.113.10).");
                        }),
        10000);
    EXPECT_TRUE(erp.seen.isEmpty());

    // Clears the stored address and key. From here on the typed values are the sole source of
    // both.
    setLink([](ErpLinkSettings& l) {
        l.dolibarrUrl.clear();
        l.apiKey.clear();
    });
    // The key is typed with spaces around it, and the header checked below must come without them.
    QFuture<bool> run = service->syncAllWith(QStringLiteral("http://erp.lan/acme"), QStringLiteral(" typed-key "), true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return run.isFinished(); }, 60000));
    EXPECT_TRUE(run.result());
    ASSERT_FALSE(erp.seen.isEmpty());
    for (const FakeErpServer::Seen& seen : std::as_const(erp.seen))
        if (seen.host == u"erp.lan") {
            // Requests to other hosts are passed over, as the typed key concerns the ERP alone.
            EXPECT_EQ(seen.apiKey, QByteArray("typed-key"));
        }
    // The typed address was not kept: the service is back to its empty setting once the run is
    // over.
    EXPECT_TRUE(service->_getBaseUrl().isEmpty());
}

} // namespace

namespace {

// A bare ticket with a fixed id and number, which the expected texts below spell out. The tenders
// are not filled in, so a test on split money sets them itself.
SaleOrder ticketPaid(PaymentMethodType method, double total)
{
    SaleOrder s;
    s.id = QStringLiteral("u-1");
    s.localRef = QStringLiteral("TK-7");
    s.paymentMethod = method;
    s.totalTtc = total;
    return s;
}

// Checks the list of payments worked out for a ticket before anything is sent: which tenders give
// a leg, on which account, and which leg closes the invoice.
TEST(SalePaymentLegs, LegsFollowTheTenderTheirAccountsAndTheCreditPart)
{
    ErpLinkSettings link;
    link.checkAccountId = 0;
    using Leg = DolibarrSyncService::DolibarrPaymentLeg;

    SaleOrder card = ticketPaid(PaymentMethodType::card, 50);
    // An authorisation number replaces the usual number made from the ticket, after its spaces are
    // trimmed.
    card.tpeAuthNumber = QStringLiteral(" A123 ");
    // 8 is the card account and 9 the cash one. The set in front holds the tenders the ERP already
    // has, none at this point.
    QList<Leg> legs = DolibarrSyncService::buildDolibarrPaymentLegsForSale({}, 8, 9, false, card, false, link);
    ASSERT_EQ(legs.size(), 1);
    EXPECT_EQ(legs[0].numPayment, QStringLiteral("A123"));
    EXPECT_EQ(legs[0].paymentId, 6);
    EXPECT_EQ(legs[0].accountId, 8);
    EXPECT_FALSE(legs[0].sendAmount);

    SaleOrder split = ticketPaid(PaymentMethodType::split, 120);
    split.cashAmount = 60;
    split.cardAmount = 40;
    // Too small to be money: it stands for a rounding remainder and must give no leg, so two are
    // expected and not three.
    split.checkAmount = 0.00005;
    split.creditAmount = 20;
    legs = DolibarrSyncService::buildDolibarrPaymentLegsForSale({}, 8, 9, false, split, false, link);
    ASSERT_EQ(legs.size(), 2);
    EXPECT_EQ(legs[0].comment, QStringLiteral("Part Espèces (TK-7)"));
    EXPECT_EQ(legs[1].comment, QStringLiteral("Part Carte (TK-7)"));
    // 60 + 40 leaves 20 of the 120 on credit, so neither leg may close the invoice.
    EXPECT_EQ(legs[0].closePaid, QStringLiteral("no"));
    EXPECT_EQ(legs[1].closePaid, QStringLiteral("no"));
    split.creditAmount = 0;
    // Cash is given as already booked, so the card leg alone is left. With the credit part gone,
    // it closes the invoice.
    legs = DolibarrSyncService::buildDolibarrPaymentLegsForSale({int(PaymentMethodType::cash)}, 8, 9, false, split, false, link);
    ASSERT_EQ(legs.size(), 1);
    EXPECT_EQ(legs[0].closePaid, QStringLiteral("yes"));

    // A check goes to its own account, else the card's, else the cash one; without any, no leg.
    struct Case {
        qint64 check, card, cash, expected;
    };
    for (const Case& c : {Case{5, 8, 9, 5}, Case{0, 8, 9, 8}, Case{0, 0, 9, 9}, Case{0, 0, 0, 0}}) {
        link.checkAccountId = c.check;
        // The account is resolved first by itself, then through the legs: no account must give no
        // leg at all, not a leg on account 0.
        EXPECT_EQ(DolibarrSyncService::resolveAccountIdForMethod(PaymentMethodType::check, c.card, c.cash, link), c.expected);
        const QList<Leg> check = DolibarrSyncService::buildDolibarrPaymentLegsForSale({}, c.card, c.cash, false, ticketPaid(PaymentMethodType::check, 30), false, link);
        EXPECT_EQ(check.size(), c.expected > 0 ? 1 : 0);
    }
    // Nothing was paid on this ticket, so there is nothing to send.
    EXPECT_TRUE(DolibarrSyncService::buildDolibarrPaymentLegsForSale({}, 8, 9, false, ticketPaid(PaymentMethodType::credit, 30), false, link).isEmpty());
    // A ticket on account with money on its tenders: each goes as a leg, and the invoice closes
    // only once they cover it.
    SaleOrder onAccount = ticketPaid(PaymentMethodType::credit, 30);
    // 10 out of 30 is paid, so the leg goes with its amount and leaves the invoice open.
    onAccount.voucherAmount = 10;
    legs = DolibarrSyncService::buildDolibarrPaymentLegsForSale({}, 8, 9, false, onAccount, false, link);
    ASSERT_EQ(legs.size(), 1);
    EXPECT_DOUBLE_EQ(legs[0].amount, 10);
    EXPECT_EQ(legs[0].closePaid, QStringLiteral("no"));
    // 10 + 20 now covers the 30, and the second leg closes the invoice.
    onAccount.cashAmount = 20;
    legs = DolibarrSyncService::buildDolibarrPaymentLegsForSale({}, 8, 9, false, onAccount, false, link);
    ASSERT_EQ(legs.size(), 2);
    EXPECT_EQ(legs[1].closePaid, QStringLiteral("yes"));
}

// A tip paid in a split at the till went through the tenders, not into the invoice: the legs pay
// the ticket's total, the tip taken off the cash part first. A tablet's tenders hold the ticket
// alone, its tip beside them: they pay the invoice whole.
TEST(SalePaymentLegs, ATipPaidInASplitIsNotPaidOntoTheInvoice)
{
    ErpLinkSettings link;
    // What the till recorded, then the amount each leg must carry.
    struct Case {
        double cash, card, tip, cashLeg, cardLeg;
    };
    // What exceeds the total of 100 is taken off, cash first. 50 + 60 is 10 over, so cash gives
    // 40. With 5 + 105 the cash covers 5 of the 10 and the card gives the rest, 100. 40 + 60
    // already makes 100, so its tip of 10 changes nothing. 45 + 60 is 5 over, and only 5 comes
    // off, not the whole tip.
    for (const Case& c : { Case{ 50, 60, 10, 40, 60 }, Case{ 5, 105, 10, 0, 100 }, Case{ 50, 50, 0, 50, 50 },
                           Case{ 40, 60, 10, 40, 60 }, Case{ 45, 60, 10, 40, 60 } }) {
        SaleOrder split = ticketPaid(PaymentMethodType::split, 100);
        split.cashAmount = c.cash;
        split.cardAmount = c.card;
        split.tipAmount = c.tip;
        const QList<DolibarrSyncService::DolibarrPaymentLeg> legs = DolibarrSyncService::buildDolibarrPaymentLegsForSale({}, 8, 9, false, split, false, link);
        double paid = 0;
        for (const DolibarrSyncService::DolibarrPaymentLeg& leg : legs) {
            paid += leg.amount;
            EXPECT_DOUBLE_EQ(leg.amount, leg.method == PaymentMethodType::cash ? c.cashLeg : c.cardLeg) << c.cash;
        }
        EXPECT_DOUBLE_EQ(paid, 100) << c.cash;
        // A cash part brought down to 0 disappears from the list; it is not sent as a payment of
        // nothing.
        EXPECT_EQ(legs.size(), c.cashLeg > 0 ? 2 : 1) << c.cash;
        EXPECT_EQ(legs.last().closePaid, QStringLiteral("yes"));
    }
}

// Before paying, a push reads what the ERP already holds. Each payment found has to be tied back
// to a tender, or it would be sent again.
TEST(SalePaymentLegs, PaymentsAlreadyInTheErpAreRecognisedByNumberCommentOrCodeAndAmount)
{
    ErpLinkSettings link;
    SaleOrder split = ticketPaid(PaymentMethodType::split, 100);
    split.cashAmount = 60;
    split.cardAmount = 30;
    split.transferAmount = 10;
    // Cash is recognised by its number and card by its comment. The amounts come as text, as they
    // may in the ERP's answers.
    const QJsonArray payments = QJsonDocument::fromJson(R"J([{"num":"POS-TK-7-ESP","amount":"60"},
        {"note":"Part Carte (TK-7)","amount":"30"}])J").array();
    auto [paid, full] = DolibarrSyncService::detectAlreadyPaidLegs(split, payments, link);
    EXPECT_TRUE(paid.contains(int(PaymentMethodType::cash)));
    EXPECT_TRUE(paid.contains(int(PaymentMethodType::card)));
    EXPECT_FALSE(paid.contains(int(PaymentMethodType::transfer)));
    // 60 + 30 is 90 of the 100: the transfer is still to be sent.
    EXPECT_FALSE(full);
    // None of these bears a number or comment of the ticket, yet 60 + 10 + 30 reaches the total of
    // 100, so nothing is left to pay.
    const QJsonArray all = QJsonDocument::fromJson(R"([{"num":"x","amount":"60"},{"type":"VIR","amount":"10.00"},{"amount":"30"}])").array();
    std::tie(paid, full) = DolibarrSyncService::detectAlreadyPaidLegs(split, all, link);
    EXPECT_TRUE(full);

    const SaleOrder cash = ticketPaid(PaymentMethodType::cash, 25);
    // With a single tender the number is enough: the ticket counts as paid although the amount
    // read is 5 and not 25.
    std::tie(paid, full) = DolibarrSyncService::detectAlreadyPaidLegs(cash, QJsonDocument::fromJson(R"([{"num":"POS-TK-7-ESP","amount":"5"}])").array(), link);
    EXPECT_TRUE(full);
}

// Decides whether an invoice found in the ERP is the ticket's own. A wrong yes would leave the
// sale without an invoice, a wrong no would bill it twice.
TEST(SaleInvoiceMatch, AFiscalNumberMatchesOnlyItselfInTheMarkers)
{
    SaleOrder sale = ticketPaid(PaymentMethodType::cash, 10);
    // Chosen to be the beginning of u-123 and TK-123, which a plain search for the text would
    // accept.
    sale.id = QStringLiteral("u-12");
    sale.localRef = QStringLiteral("TK-12");
    // Builds the two fields the match reads, the private note and the external reference.
    const auto invoice = [](const char* note, const char* refExt) {
        return QVariantMap{{QStringLiteral("note_private"), QString::fromUtf8(note)}, {QStringLiteral("ref_ext"), QString::fromUtf8(refExt)}};
    };
    // Both markers only begin like the ticket's own, so neither may match.
    EXPECT_FALSE(DolibarrSyncService::_matchesIdempotentSaleInvoice(invoice("Kavri POS Ref: TK-123 | Kavri POS UUID: u-123", ""), sale, false));
    // The number ends where the separator begins, so text after it does no harm.
    EXPECT_TRUE(DolibarrSyncService::_matchesIdempotentSaleInvoice(invoice("Kavri POS Ref: TK-12 | Poste: C01", ""), sale, false));
    EXPECT_TRUE(DolibarrSyncService::_matchesIdempotentSaleInvoice(invoice("Kavri POS Ref: TK-12", ""), sale, false));
    // The external reference is enough by itself when the note is empty.
    EXPECT_TRUE(DolibarrSyncService::_matchesIdempotentSaleInvoice(invoice("", "TK-12"), sale, false));
    EXPECT_FALSE(DolibarrSyncService::_matchesIdempotentSaleInvoice(invoice("", ""), sale, false));
    // The last argument decides for an invoice without any marker: refused when false, as above,
    // accepted when true.
    EXPECT_TRUE(DolibarrSyncService::_matchesIdempotentSaleInvoice(invoice("", ""), sale, true));
    // The UUID identifies the ticket by itself, wherever it stands in the note.
    EXPECT_TRUE(DolibarrSyncService::_matchesIdempotentSaleInvoice(invoice("x Kavri POS UUID: u-12", ""), sale, false));
    EXPECT_FALSE(DolibarrSyncService::_matchesExactLocalRefOnInvoice(invoice("Kavri POS Ref: TK-123", ""), QStringLiteral("TK-12")));
    // Spaces around the external reference are ignored; the rest must be equal.
    EXPECT_TRUE(DolibarrSyncService::_matchesExactLocalRefOnInvoice(invoice("", " TK-12 "), QStringLiteral("TK-12")));
}

} // namespace
