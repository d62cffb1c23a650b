/*
 * Tests the sales documents tab over real sales in the fixture's database: the list and its
 * states, the search, the deletion, and the actions on a row. `sell` writes sales through the
 * normal sale write, `open` loads the context and builds the tab, and `tapAction` clicks a capsule
 * where the delegate draws it. Searches run on the global thread pool and post their answers back,
 * so tests wait for them and the teardown drains them before the database goes. The search runner,
 * the screen openers and the document opener are shared state that a test replaces and that is put
 * back afterwards.
 */
#include "test_support.h"

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThreadPool>

#include <atomic>
#include <future>
#include <chrono>
#include <memory>

#include "../widgets/cart_panel_fixture.h"
#include "reading_order.h"
#include "config/app_theme.h"
#include "core/database/people_store.h"
#include "core/database/sales_store.h"
#include "core/services/pdf_invoice_service.h"
#include "views/management/management_context.h"
#include "views/management/sales_documents_delegate.h"
#include "views/management/sales_documents_model.h"
#include "views/management/sales_documents_tab.h"
#include "views/sales_screen/sales_screen_openers.h"
#include "views/widgets/payment/receipt_email_dialog.h"
#include "views/widgets/payment/receipt_preview_dialog.h"
#include "views/widgets/pos_dialog_shell.h"

namespace {

using Action = SalesDocumentsModel::Action;

// Holds one product, one context and one tab. Sales are made before `open()` when the first list
// is to show them; later ones appear after a reload or in a search answer.
class SalesDocumentsTabTest : public CartViewTest {
protected:
    // The tab is built on a reference to the context, so it has to be deleted first.
    std::unique_ptr<ManagementContext> context;
    // Null until `open()`. A test that opens a second time deletes the first tab itself.
    SalesDocumentsTab* tab = nullptr;
    // The one article sold here: 120 a piece with a stock of 10, the base of the amounts and
    // stocks expected below.
    Product phone;

    void SetUp() override
    {
        CartViewTest::SetUp();
        // An admin may delete without a supervisor; the test about cashiers logs in again with
        // another role.
        login(QStringLiteral("admin"), QStringLiteral("4826"));
        phone = stored(7, QStringLiteral("Téléphone Nova X"), 120, 10);
        // The blanks around the address are wanted: the e-mail dialog must show it trimmed.
        db().writer()->execute(QStringLiteral("INSERT INTO customers (id, name, email, is_particulier) VALUES (?, ?, ?, 0)"),
                               {41, QStringLiteral("Atlas Pièces"), QStringLiteral("  compta@atlas.ma ")});
        context = std::make_unique<ManagementContext>();
        context->setWindow(window.get());
    }

    // Order matters: the test's runner goes first so no new search uses it, running searches end
    // while the database is open, then the tab is deleted, then the context it refers to, and the
    // fixture with the database comes last.
    void TearDown() override
    {
        // The runner belongs to the class, not to a tab, and may capture locals of a test that has
        // ended.
        SalesDocumentsTab::setSearchRunnerForTests({});
        // A search a reload started may still run on the pool: it reads the fixture's database.
        drainSearches();
        SalesScreenOpeners::reset();
        delete tab;
        tab = nullptr;
        context.reset();
        CartViewTest::TearDown();
    }

    // Every search still running ends, and what it posted is delivered.
    static void drainSearches()
    {
        // The pool must be idle before the flush, as a search posts its answer when it ends. The
        // limit of 30 seconds turns a stuck search into a failed check instead of a hang.
        EXPECT_TRUE(QThreadPool::globalInstance()->waitForDone(30000));
        TestSupport::flushPostedEvents(); // may start one more, from a reload it delivers
        EXPECT_TRUE(QThreadPool::globalInstance()->waitForDone(30000));
    }

    // A sale through the sale write: stock taken, row stored.
    SaleOrder sell(const QString& ref, double quantity, int minutesAgo, const CartItem::Init& line = {}, qint64 customerId = 1,
                   const QString& customerName = QStringLiteral("Client comptoir"))
    {
        SaleOrder s;
        // Tests that change a sale by SQL rely on this form: TK-2026-000102 has the id
        // id-TK-2026-000102.
        s.id = QStringLiteral("id-") + ref;
        s.localRef = ref;
        s.customerId = customerId;
        s.customerName = customerName;
        s.items = {CartItem(phone, quantity, line)};
        // Tax is taken out of the full price at 20 percent: 240 gives 200 without tax and 40 of
        // tax.
        s.totalTtc = 120 * quantity;
        s.totalHt = s.totalTtc / 1.2;
        s.totalVat = s.totalTtc - s.totalHt;
        s.cashAmount = s.totalTtc;
        s.amountPaid = s.totalTtc;
        // The age sets the place in the list, which shows the newest first.
        s.createdAt = QDateTime::currentDateTime().addSecs(-60 * minutesAgo);
        // Writing the sale also lowers the stock: selling 3 of 10 leaves 7.
        EXPECT_TRUE(db().sales().insertSale(s));
        return s;
    }

    void load()
    {
        // The spy is made before the load starts, so a quick end is not missed. A time-out leaves
        // this function with a failure, but the calling test goes on.
        QSignalSpy finished(context.get(), &ManagementContext::loadFinished);
        context->loadData(true);
        ASSERT_TRUE(finished.wait(10000));
    }

    // Loads before building the tab, so its first list is already filled. The width decides
    // between wide and compact cards.
    void open(int width = 1100, int height = 720)
    {
        load();
        // The window is its parent, yet the tests delete the tab themselves, which also takes it
        // out of the window.
        tab = new SalesDocumentsTab(*context, window.get());
        window->resize(width, height);
        tab->resize(width, height);
        window->show();
        tab->show();
        TestSupport::settleLayouts();
    }

    // Whatever is on screen at the moment, be it the loaded list, the in-memory filter or a search
    // answer, from top to bottom.
    QStringList shownRefs() const
    {
        QStringList refs;
        for (const SaleOrder& s : tab->shownDocuments())
            refs << s.localRef;
        return refs;
    }

    // -1 when the ticket is not shown.
    int rowOf(const QString& ref) const { return int(shownRefs().indexOf(ref)); }

    // A tap on the capsule of `action` of the row showing `ref`, where the delegate drew it.
    void tapAction(const QString& ref, Action action)
    {
        // The row is looked up at each tap, because a reload or a new sale can move the ticket.
        const int row = rowOf(ref);
        ASSERT_GE(row, 0) << ref.toStdString();
        const QList<Action> actions = tab->model()->actionsOf(row);
        // The position of the action among those of the row is also the position of its capsule,
        // since the delegate lays them out by number alone.
        const int i = int(actions.indexOf(action));
        ASSERT_GE(i, 0) << "no such action on " << ref.toStdString();
        QListView* list = tab->list();
        // The row must be in view before its rectangle is taken, or the click would land outside
        // the viewport.
        list->scrollTo(tab->model()->index(row));
        const QRect rowRect = list->visualRect(tab->model()->index(row));
        auto* delegate = qobject_cast<SalesDocumentsDelegate*>(list->itemDelegate());
        // The list's direction goes in too, because the capsules are mirrored from right to left.
        const QRect target = delegate->actionRects(rowRect, int(actions.size()), list->layoutDirection()).at(i);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, target.center());
    }

    // Read from the database at each call, so it gives the stock after the latest write.
    std::optional<Product> product() { return db().catalog().getProductById(phone.id); }
};

// Needs no window: the filter, the refund test and the action list are called on their classes
// with sales built by hand.
TEST(SalesDocumentsFilterTest, TheInMemoryFilterReadsEveryFieldItNames)
{
    Product p = Product::fromMap({{"id", 3}, {"ref", QStringLiteral("REF-CHG")}, {"label", QStringLiteral("Chargeur USB")},
                                  {"barcode", QStringLiteral("6111000123")}, {"price_ttc", 50.0}});
    SaleOrder s;
    s.localRef = QStringLiteral("TK-2026-000412");
    s.dolibarrInvoiceRef = QStringLiteral("FA2603-0099");
    s.customerName = QStringLiteral("Garage Bennani");
    s.paymentMethod = PaymentMethodType::mealVoucher;
    s.deliveryPhone = QStringLiteral("0661 22 33 44");
    s.vehicleNote = QStringLiteral("Clio 12345-A-6");
    CartItem::Init init;
    init.serialNumber = QStringLiteral("IMEI356938035643809");
    init.note = QStringLiteral("Sans boîte");
    s.items = {CartItem(p, 1, init)};
    // Each text is a fragment in lower case, so case must not matter and part of a field is
    // enough. "ticket resto" is written nowhere in the sale: it can only come from the payment
    // method, which is found by that wording as well as by "mealvoucher".
    for (const char* hit : {"000412", "fa2603", "bennani", "mealvoucher", "ticket resto", "22 33", "clio", "356938035643809", "sans boîte",
                            "chargeur", "ref-chg", "6111000123"})
        EXPECT_TRUE(SalesDocumentsTab::matchesDocumentFilterInMemory(s, QString::fromUtf8(hit))) << hit;
    // A payment wording that belongs to another method must not match.
    EXPECT_FALSE(SalesDocumentsTab::matchesDocumentFilterInMemory(s, QStringLiteral("espèces")));
    // The article's label is found through the sale's lines, so without lines the same text finds
    // nothing.
    s.items.clear();
    EXPECT_FALSE(SalesDocumentsTab::matchesDocumentFilterInMemory(s, QStringLiteral("chargeur")));

    // Which documents read as refunds, which lose the return, and how a cancelled one reads.
    struct Case {
        QString ref;
        double total;
        QString status;
        bool refund;
        QList<Action> actions;
        QString state;
    };
    const QList<Action> all{Action::invoicePdf, Action::duplicate, Action::createReturn, Action::deleteSale};
    // A negative total is enough to read as a refund, as TK-2 with -15 shows, but TK-2 keeps the
    // return action that AV-TK-1 lacks. A sync error still reads as waiting, and a cancelled sale
    // keeps just the invoice and the duplicate.
    for (const Case& c : {Case{QStringLiteral("TK-1"), 120, QStringLiteral("synced"), false, all, QStringLiteral("Kavri OK")},
                          Case{QStringLiteral("AV-TK-1"), -120, QStringLiteral("pending"), true,
                               {Action::invoicePdf, Action::duplicate, Action::deleteSale}, QStringLiteral("En attente")},
                          Case{QStringLiteral("TK-2"), -15, QStringLiteral("error"), true, all, QStringLiteral("En attente")},
                          Case{QStringLiteral("TK-3"), 80, QStringLiteral("cancelled"), false, {Action::invoicePdf, Action::duplicate},
                               QStringLiteral("Annulée")}}) {
        SaleOrder d;
        d.localRef = c.ref;
        d.totalTtc = c.total;
        d.syncStatus = c.status;
        EXPECT_EQ(SalesDocumentsTab::isRefundDocument(d), c.refund) << c.ref.toStdString();
        EXPECT_EQ(SalesDocumentsModel::actionsFor(d, false), c.actions) << c.ref.toStdString();
        EXPECT_EQ(SalesDocumentsModel::stateText(SalesDocumentsModel::stateOf(d)), c.state) << c.ref.toStdString();
    }
    SaleOrder mail;
    mail.localRef = QStringLiteral("TK-4");
    // With e-mail receipts on, the action takes the third place, index 2, and moves the later ones
    // along.
    EXPECT_EQ(SalesDocumentsModel::actionsFor(mail, true).at(2), Action::email);
    EXPECT_EQ(SalesDocumentsModel::paymentChipText(s), QStringLiteral("MEALVOUCHER"));
}

TEST_F(SalesDocumentsTabTest, TheListShowsTheLoadedDocumentsNewestFirstWithTheirStates)
{
    // The oldest of the tickets, and the one the credit note is made from.
    const SaleOrder first = sell(QStringLiteral("TK-2026-000101"), 1, 30, {}, 41, QStringLiteral("Atlas Pièces"));
    sell(QStringLiteral("TK-2026-000102"), 2, 20);
    // Set by hand, as no sync runs here; it gives the list one document in the synced state.
    db().writer()->execute(QStringLiteral("UPDATE sales SET sync_status = 'synced' WHERE id = ?"), {QStringLiteral("id-TK-2026-000102")});
    // One piece for 120 is given back. The credit note takes its reference from the ticket, with
    // AV- in front.
    const SaleOrder credit =
        db().sales().createRefundSale(first, {CartItem(phone, 1)}, 120, QStringLiteral("Casse"), QStringLiteral("cash"), QStringLiteral("Amina"), true);
    sell(QStringLiteral("TK-2026-000103"), 1, 5);
    // Cancelling keeps the document: it stays in the list and in the count, in another state.
    ASSERT_TRUE(db().sales().deleteSale(QStringLiteral("id-TK-2026-000103"), true));
    open();

    // The refund was written now: it is the newest.
    EXPECT_EQ(shownRefs(), (QStringList{credit.localRef, QStringLiteral("TK-2026-000103"), QStringLiteral("TK-2026-000102"),
                                        QStringLiteral("TK-2026-000101")}));
    EXPECT_EQ(credit.localRef, QStringLiteral("AV-TK-2026-000101"));
    EXPECT_EQ(tab->countLabel()->text(), QStringLiteral("4 vente(s)"));
    SalesDocumentsModel* m = tab->model();
    // The credit note shows its amount below zero; the ticket two rows down is 2 × 120.
    EXPECT_EQ(m->data(m->index(0), SalesDocumentsModel::AmountRole).toString(), QStringLiteral("-120,00 DH"));
    EXPECT_EQ(m->data(m->index(2), SalesDocumentsModel::AmountRole).toString(), QStringLiteral("240,00 DH"));
    EXPECT_EQ(m->data(m->index(2), SalesDocumentsModel::StateRole).toString(), QStringLiteral("Kavri OK"));
    EXPECT_EQ(m->data(m->index(1), SalesDocumentsModel::StateRole).toString(), QStringLiteral("Annulée"));
    EXPECT_EQ(m->data(m->index(3), SalesDocumentsModel::StateRole).toString(), QStringLiteral("En attente"));
    // A credit note cannot be returned again but can be deleted, while the cancelled ticket in the
    // next row has lost both.
    EXPECT_EQ(m->actionsOf(0), (QList<Action>{Action::invoicePdf, Action::duplicate, Action::deleteSale}));
    EXPECT_EQ(m->actionsOf(1), (QList<Action>{Action::invoicePdf, Action::duplicate}));
    // Money given back and money taken in have different colours, read from the theme of the tab.
    EXPECT_EQ(SalesDocumentsModel::amountColour(m->sale(0), tab), AppTheme::accentOrangeOf(tab));
    EXPECT_EQ(SalesDocumentsModel::amountColour(m->sale(2), tab), AppTheme::primaryGreenOf(tab));
    EXPECT_GE(tab->list()->visualRect(m->index(0)).height(), 68 + 8);
    EXPECT_FALSE(tab->isCompact());
    picture(tab, QStringLiteral("sales_documents_wide"));

    // E-mail receipts on: every row gains the e-mail action, third in line.
    save([](SettingsUpdate& u) { u.emailReceiptEnabled = true; });
    // Saving the setting comes first; the load then carries it to the model, which is why the flag
    // is waited for.
    context->loadData(true);
    KAVRI_WAIT_TRUE(m->emailEnabled(), 10000);
    EXPECT_EQ(m->actionsOf(2).at(2), Action::email);

    tab->resize(560, 900);
    window->resize(560, 900);
    TestSupport::settleLayouts();
    EXPECT_TRUE(tab->isCompact());
    // Compact cards put the capsules under the amount, all five on one line at this width.
    const QRect row = tab->list()->visualRect(m->index(2));
    // Five capsules: the four of a plain ticket and the e-mail action just switched on.
    const QList<QRect> capsules = qobject_cast<SalesDocumentsDelegate*>(tab->list()->itemDelegate())->actionRects(row, 5, Qt::LeftToRight);
    // The same top for the first and the last means the capsules did not wrap.
    EXPECT_EQ(capsules.first().top(), capsules.last().top());
    EXPECT_LE(capsules.last().bottom(), row.bottom());
    picture(tab, QStringLiteral("sales_documents_narrow"));

    // Right to left (Arabic): the cards mirror, the capsules with them; a tap still reaches its action.
    const TestSupport::ApplicationDirection arabic(Qt::RightToLeft);
    // A fresh tab is needed so that the whole layout is built right to left.
    delete tab;
    tab = nullptr;
    open(400, 900);
    // The earlier pointer belonged to the deleted tab, so it is taken again.
    m = tab->model();
    const QRect rtlRow = tab->list()->visualRect(m->index(2));
    auto* cards = qobject_cast<SalesDocumentsDelegate*>(tab->list()->itemDelegate());
    // Opened this narrow, the cards are compact from the start, the capsules under the amount.
    EXPECT_TRUE(tab->isCompact());
    EXPECT_TRUE(cards->isCompact());
    // The order of the actions stays and the places are mirrored: the first action now stands
    // furthest to the right.
    const QList<QRect> mirrored = cards->actionRects(rtlRow, 5, Qt::RightToLeft);
    EXPECT_GT(mirrored.first().left(), mirrored.last().left());
    EXPECT_LE(mirrored.first().bottom(), rtlRow.bottom());
    // More than 60 below the card's top, which puts the capsules under the amount and not beside
    // it.
    EXPECT_GT(mirrored.first().top(), rtlRow.top() + 60);
    // The count, on its own line, stands on the buttons' side.
    EXPECT_GT(ReadingOrder::inkMiddle(tab->countLabel()), tab->countLabel()->width() / 2.0) << "the count keeps to the left";
    picture(tab, QStringLiteral("sales_documents_rtl_400"));
}

// Nothing is sold here, so the list has no rows; the count line still shows, with zero.
TEST_F(SalesDocumentsTabTest, AnEmptyStoreShowsTheEmptyState)
{
    open();
    EXPECT_TRUE(tab->shownDocuments().isEmpty());
    EXPECT_TRUE(tab->findChild<QLabel*>(QStringLiteral("salesDocumentsEmpty"))->isVisible());
    EXPECT_EQ(tab->countLabel()->text(), QStringLiteral("0 vente(s)"));
}

TEST_F(SalesDocumentsTabTest, TheSearchFiltersAtOnceThenShowsTheDatabaseAnswerOfTheLastText)
{
    // The serial number sits on a line of the sale, not on the ticket, so finding it proves that
    // the search looks into the lines.
    CartItem::Init serial;
    serial.serialNumber = QStringLiteral("IMEI-356938035643809");
    sell(QStringLiteral("TK-2026-000201"), 1, 30, serial, 41, QStringLiteral("Atlas Pièces"));
    sell(QStringLiteral("TK-2026-000212"), 1, 20);
    sell(QStringLiteral("TK-2026-000123"), 1, 10);
    open();
    // Counted on the pool's threads while the test reads it, hence atomic.
    std::atomic<int> searches{0};
    QStringList texts;
    // Ends before the counters the runner writes to: a reload's late search must not outlive them.
    const auto drain = qScopeGuard([] { drainSearches(); });
    SalesDocumentsTab::setSearchRunnerForTests([&](const QString& text) {
        ++searches;
        // The list of texts is not safe to share between threads, so the worker posts the change
        // and the main thread alone touches the list. The flush further down delivers it before
        // the list is read.
        QMetaObject::invokeMethod(qApp, [&texts, text] { texts << text; }, Qt::QueuedConnection);
        return db().sales().searchSalesIncludingImei(text);
    });
    QSignalSpy answered(tab, &SalesDocumentsTab::searchAnswered);

    // "12" then "123" in one burst: the in-memory filter at once, one database search for "123".
    tab->setSearchText(QStringLiteral("12"));
    // "12" is part of 000123 and 000212 but not of 000201, and the answer is there without any
    // wait.
    EXPECT_EQ(shownRefs(), (QStringList{QStringLiteral("TK-2026-000123"), QStringLiteral("TK-2026-000212")}));
    tab->setSearchText(QStringLiteral("123"));
    EXPECT_EQ(shownRefs(), QStringList{QStringLiteral("TK-2026-000123")});
    ASSERT_TRUE(answered.wait(5000));
    // The second text replaced the first before its search had started, so "12" never reached the
    // database.
    EXPECT_EQ(searches.load(), 1);
    TestSupport::flushPostedEvents();
    EXPECT_EQ(texts, QStringList{QStringLiteral("123")});
    EXPECT_TRUE(tab->hasSearchResults());

    // A later text keeps the previous answer on screen until its own arrives; the clear button is shown.
    sell(QStringLiteral("TK-2026-000999"), 1, 1, {}, 41, QStringLiteral("Atlas Pièces"));
    // The sale just written is not in the first loaded list, so showing it takes the database
    // answer, here after the earlier result has stayed on screen.
    tab->setSearchText(QStringLiteral("atlas"));
    EXPECT_EQ(shownRefs(), QStringList{QStringLiteral("TK-2026-000123")}); // the previous answer stays until the new one
    KAVRI_WAIT_EQ(shownRefs(), (QStringList{QStringLiteral("TK-2026-000999"), QStringLiteral("TK-2026-000201")}), 5000);
    // The ticket shown was sold with this serial number.
    tab->setSearchText(QStringLiteral("356938035643809"));
    KAVRI_WAIT_EQ(shownRefs(), QStringList{QStringLiteral("TK-2026-000201")}, 5000);
    auto* clear = tab->searchField()->findChild<QAction*>(QStringLiteral("salesDocumentsClearSearch"));
    ASSERT_TRUE(clear);
    EXPECT_TRUE(clear->isVisible());
    EXPECT_EQ(clear->toolTip(), QStringLiteral("Effacer la recherche"));

    // Clearing brings the loaded list back at once and cancels the pending search.
    tab->setSearchText(QStringLiteral("TK-2026-0002"));
    // The search for this text is planned but has not started, which is the moment the clear
    // button has to deal with.
    EXPECT_TRUE(tab->isSearchScheduled());
    // Taken before the clear, to be compared at the end: the planned search must not run, and an
    // empty text must not start one.
    const int before = searches.load();
    clear->trigger();
    EXPECT_FALSE(tab->isSearchScheduled());
    EXPECT_TRUE(tab->searchText().isEmpty());
    EXPECT_FALSE(clear->isVisible());
    EXPECT_FALSE(tab->hasSearchResults());
    // The window reloads on every stock change, so its list holds the fourth sale too.
    KAVRI_WAIT_EQ(tab->shownDocuments().size(), 4, 10000);
    EXPECT_FALSE(tab->isSearchScheduled());
    EXPECT_EQ(searches.load(), before);
}

TEST_F(SalesDocumentsTabTest, ALateAnswerToAnOlderTextIsDropped)
{
    sell(QStringLiteral("TK-2026-000301"), 1, 10, {}, 41, QStringLiteral("Atlas Pièces"));
    sell(QStringLiteral("TK-2026-000302"), 1, 5, {}, 1, QStringLiteral("Garage Bennani"));
    open();
    // The search for "atlas" is held on its worker until the one for "bennani" has answered:
    // the pool needs a thread beside the held one, whatever the machine's cores.
    QThreadPool* pool = QThreadPool::globalInstance();
    // The earlier limit is kept, because the pool is shared by the whole process and the guard
    // below has to put it back.
    const int threads = pool->maxThreadCount();
    pool->setMaxThreadCount(std::max(threads, 4));
    const auto restore = qScopeGuard([pool, threads] { pool->setMaxThreadCount(threads); });
    // Promise, gate and flag are held through shared pointers or copies, so a worker still running
    // can use them whatever happens to this function's locals.
    auto release = std::make_shared<std::promise<void>>();
    std::shared_future<void> gate = release->get_future().share();
    auto holding = std::make_shared<std::atomic<bool>>(false);
    // The worker gets a plain pointer to the database and nothing of the test object.
    PosDatabase* database = &db();
    SalesDocumentsTab::setSearchRunnerForTests([gate, holding, database](const QString& text) {
        if (text == QStringLiteral("atlas")) {
            holding->store(true);
            // The wait has a limit: if a check fails before the gate is opened, the worker still
            // ends and the teardown can drain the pool.
            gate.wait_for(std::chrono::seconds(10));
        }
        return database->sales().searchSalesIncludingImei(text);
    });
    QSignalSpy answered(tab, &SalesDocumentsTab::searchAnswered);
    tab->setSearchText(QStringLiteral("atlas"));
    // Read before the next text, which makes a new request with an id of its own.
    const quint64 older = tab->searchRequestId();
    // The first search must really be running. Were the text changed earlier, the planned search
    // would be replaced and there would be no late answer to drop.
    KAVRI_WAIT_TRUE(holding->load(), 5000);
    tab->setSearchText(QStringLiteral("bennani"));
    ASSERT_TRUE(answered.wait(10000));
    // The signal carries the id of the request first and then whether its answer was taken.
    EXPECT_EQ(answered.last().at(1).toBool(), true);
    EXPECT_EQ(shownRefs(), QStringList{QStringLiteral("TK-2026-000302")});
    release->set_value();
    // A dropped answer is announced as well, which lets the test know that the older one has come
    // and was turned down.
    KAVRI_WAIT_EQ(answered.size(), 2, 10000);
    EXPECT_EQ(answered.last().at(0).toULongLong(), older);
    EXPECT_FALSE(answered.last().at(1).toBool());
    EXPECT_EQ(shownRefs(), QStringList{QStringLiteral("TK-2026-000302")});

    // A reload runs the standing search again, so its answer shows the new sale.
    sell(QStringLiteral("TK-2026-000303"), 1, 1, {}, 1, QStringLiteral("Garage Bennani"));
    // The standing text is still "bennani", so the new ticket appears on top of the earlier one
    // with nothing typed.
    context->loadData(true);
    KAVRI_WAIT_EQ(shownRefs(), (QStringList{QStringLiteral("TK-2026-000303"), QStringLiteral("TK-2026-000302")}), 10000);
}

TEST_F(SalesDocumentsTabTest, DeletingCancelsTheSaleAndPutsTheGoodsBackWhenTicked)
{
    // Three pieces leave a stock of 7. The credit note that follows does not put its piece back,
    // so 7 is still right when the tab opens.
    const SaleOrder sale = sell(QStringLiteral("TK-2026-000401"), 3, 10);
    const SaleOrder credit = db().sales().createRefundSale(sale, {CartItem(phone, 1)}, 120, QStringLiteral("Casse"), QStringLiteral("cash"),
                                                           QStringLiteral("Amina"), false);
    open();
    ASSERT_EQ(product()->stockReel, 7);

    // Cancelling the dialog changes nothing.
    bool seen = false;
    // Prepared before the tap, because the tap does not return until the dialog is closed. `seen`
    // proves that the dialog came up at all.
    whenModal<PosDialogShell>([](PosDialogShell* d) { d->findChild<QPushButton*>(QStringLiteral("salesDocumentsDeleteCancel"))->click(); }, &seen);
    tapAction(sale.localRef, Action::deleteSale);
    EXPECT_TRUE(seen);
    EXPECT_EQ(product()->stockReel, 7);

    // A ticket under a standing credit note is not cancelled: it would give the goods and the
    // money back a second time. The cashier is told to cancel the credit note first.
    QSignalSpy finished(tab, &SalesDocumentsTab::deletionFinished);
    whenModal<PosDialogShell>([](PosDialogShell* d) { d->findChild<QPushButton*>(QStringLiteral("salesDocumentsDeleteConfirm"))->click(); });
    // The dialog is confirmed, so the refusal comes from the write and is told through the signal
    // and the notice.
    tapAction(sale.localRef, Action::deleteSale);
    ASSERT_TRUE(finished.wait(5000));
    EXPECT_FALSE(finished.last().at(0).toBool());
    EXPECT_EQ(notice(), QStringLiteral("Annulation refusée : le ticket TK-2026-000401 a déjà un avoir (") + credit.localRef
                            + QStringLiteral("). Annulez d'abord l'avoir, puis le ticket."));
    EXPECT_EQ(product()->stockReel, 7);

    // A credit note is cancelled without a restock choice.
    bool offered = true;
    whenModal<PosDialogShell>([&](PosDialogShell* d) {
        // `offered` starts as true, so the check below also fails if the dialog never appeared.
        offered = d->findChild<QCheckBox*>(QStringLiteral("salesDocumentsDeleteRestock")) != nullptr;
        d->findChild<QPushButton*>(QStringLiteral("salesDocumentsDeleteConfirm"))->click();
    });
    // With the credit note cancelled, nothing stands in the way of the ticket any more.
    tapAction(credit.localRef, Action::deleteSale);
    ASSERT_TRUE(finished.wait(5000));
    EXPECT_FALSE(offered);
    EXPECT_EQ(notice(), QStringLiteral("Vente ") + credit.localRef + QStringLiteral(" supprimée avec succès."));

    QString title;
    bool boxTicked = false;
    // The dialog's content is copied out while it is open and compared after it has closed.
    whenModal<PosDialogShell>([&](PosDialogShell* d) {
        title = d->options().title;
        auto* box = d->findChild<QCheckBox*>(QStringLiteral("salesDocumentsDeleteRestock"));
        // The box is ticked from the start: whoever just confirms puts the goods back.
        boxTicked = box && box->isChecked();
        EXPECT_EQ(d->findChild<QLabel*>(QStringLiteral("salesDocumentsDeleteText"))->text(),
                  QStringLiteral("Client : Client comptoir\nMontant : 360,00 DH"));
        d->findChild<QPushButton*>(QStringLiteral("salesDocumentsDeleteConfirm"))->click();
    });
    // The same tap as the one refused above, now that the credit note is gone.
    tapAction(sale.localRef, Action::deleteSale);
    ASSERT_TRUE(finished.wait(5000));
    EXPECT_TRUE(finished.last().at(0).toBool());
    EXPECT_EQ(title, QStringLiteral("Supprimer la vente TK-2026-000401 ?"));
    EXPECT_TRUE(boxTicked);
    EXPECT_EQ(notice(), QStringLiteral("Vente TK-2026-000401 supprimée avec succès."));
    // The three pieces sold are back: 7 + 3.
    EXPECT_EQ(product()->stockReel, 10);
    // The reload shows the ticket cancelled, without return or deletion.
    KAVRI_WAIT_EQ(tab->model()->data(tab->model()->index(rowOf(sale.localRef)), SalesDocumentsModel::StateRole).toString(),
                  QStringLiteral("Annulée"), 10000);
    EXPECT_EQ(tab->model()->actionsOf(rowOf(sale.localRef)), (QList<Action>{Action::invoicePdf, Action::duplicate}));
}

// Another station cancelled the ticket while this list still showed it: nothing is done here,
// and the cashier is not told that it was.
TEST_F(SalesDocumentsTabTest, ATicketCancelledElsewhereMeanwhileIsNotToldAsCancelledHere)
{
    // Two pieces sold leave 8, and the cancellation below brings the stock back to 10. A second
    // restock would make it 12.
    const SaleOrder sale = sell(QStringLiteral("TK-2026-000451"), 2, 10);
    open();
    // Written straight to the database with the tab already open, so the row still offers the
    // deletion when it is tapped.
    ASSERT_TRUE(db().sales().deleteSale(sale.id, true));
    ASSERT_EQ(product()->stockReel, 10);
    QSignalSpy finished(tab, &SalesDocumentsTab::deletionFinished);
    whenModal<PosDialogShell>([](PosDialogShell* d) { d->findChild<QPushButton*>(QStringLiteral("salesDocumentsDeleteConfirm"))->click(); });
    tapAction(sale.localRef, Action::deleteSale);
    ASSERT_TRUE(finished.wait(5000));
    // The signal reports false, as the write found nothing left to cancel.
    EXPECT_FALSE(finished.last().at(0).toBool());
    EXPECT_EQ(notice(), QStringLiteral("Vente TK-2026-000451 déjà annulée ou introuvable : rien n'a été modifié."));
    EXPECT_EQ(product()->stockReel, 10);
    KAVRI_WAIT_EQ(tab->model()->data(tab->model()->index(rowOf(sale.localRef)), SalesDocumentsModel::StateRole).toString(),
                  QStringLiteral("Annulée"), 10000);
}

TEST_F(SalesDocumentsTabTest, ACashierIsAskedForASupervisorBeforeDeleting)
{
    const SaleOrder sale = sell(QStringLiteral("TK-2026-000501"), 1, 10);
    // The sale is made as admin; the cashier who logs in next is the one who opens the tab and
    // taps.
    people.auth->logout();
    login(QStringLiteral("cashier"), QStringLiteral("2580"));
    open();
    bool asked = false;
    // Turning the supervisor's dialog down must end the deletion there.
    whenModal<SupervisorAuthDialog>([](SupervisorAuthDialog* d) { d->reject(); }, &asked);
    tapAction(sale.localRef, Action::deleteSale);
    EXPECT_TRUE(asked);
    // Still 10 - 1, and the ticket keeps its waiting state: neither goods nor status have changed.
    EXPECT_EQ(product()->stockReel, 9);
    EXPECT_EQ(db().sales().getRecentSales(5).first().syncStatus, QStringLiteral("pending"));
}

TEST_F(SalesDocumentsTabTest, TheExportsMenuOffersTheFourAccountingFilesWithoutThePeriodSummary)
{
    open();
    auto* button = tab->findChild<QPushButton*>(QStringLiteral("salesDocumentsExports"));
    ASSERT_TRUE(button && button->menu());
    QStringList entries;
    // An entry is known by the key it carries, not by its text. A separator would appear as "---",
    // so the comparison also shows that there are none.
    for (QAction* a : button->menu()->actions())
        entries << (a->isSeparator() ? QStringLiteral("---") : a->data().toString());
    EXPECT_EQ(entries, (QStringList{QStringLiteral("sales_tva"), QStringLiteral("z_reports"), QStringLiteral("stock_valuation"),
                                    QStringLiteral("customer_balances")}));
}

TEST_F(SalesDocumentsTabTest, TheReturnOpensTheRefundScreenOrSaysItIsMissing)
{
    const SaleOrder sale = sell(QStringLiteral("TK-2026-000601"), 1, 10);
    open();
    // With no refund screen registered, the tap has to end in a notice instead of a call to an
    // empty function.
    SalesScreenOpeners::current().refund = nullptr;
    tapAction(sale.localRef, Action::createReturn);
    EXPECT_EQ(notice(), QStringLiteral("Écran non disponible sur ce poste."));

    std::optional<SaleOrder> opened;
    bool withoutTicket = false;
    // Records how it was called and returns at once, as if the refund screen had been closed
    // straight away.
    SalesScreenOpeners::current().refund = [&](QWidget*, const std::optional<SaleOrder>& order, const std::optional<QString>&) {
        if (order)
            opened = order;
        else
            withoutTicket = true;
    };
    // Ready before the two calls that can start a reload.
    QSignalSpy loading(context.get(), &ManagementContext::loadFinished);
    tapAction(sale.localRef, Action::createReturn);
    ASSERT_TRUE(opened.has_value());
    EXPECT_EQ(opened->id, sale.id);
    // The button above the list has no row behind it, so the screen opens without an order.
    tab->findChild<QPushButton*>(QStringLiteral("salesDocumentsNewReturn"))->click();
    EXPECT_TRUE(withoutTicket);
    // After the refund screen closed the window reloads what it shows.
    ASSERT_TRUE(loading.wait(10000));
}

TEST_F(SalesDocumentsTabTest, TheDuplicateInvoiceAndEmailActionsWorkOnTheSale)
{
    // Customer 41 has an address on file; the walk-in sale has none to propose.
    const SaleOrder known = sell(QStringLiteral("TK-2026-000701"), 1, 10, {}, 41, QStringLiteral("Atlas Pièces"));
    const SaleOrder walkIn = sell(QStringLiteral("TK-2026-000702"), 1, 5);
    // Saved before the tab opens, so the rows have their e-mail capsule from the first load.
    save([](SettingsUpdate& u) { u.emailReceiptEnabled = true; });
    open();

    QStringList paper;
    // The lines are copied while the preview is open, as the dialog is gone when the tap returns.
    whenModal<ReceiptPreviewDialog>([&](ReceiptPreviewDialog* d) { paper = d->paperLines(); });
    tapAction(known.localRef, Action::duplicate);
    EXPECT_TRUE(paper.contains(QStringLiteral("*** DUPLICATA ***"))) << paper.join(u'|').toStdString();
    EXPECT_TRUE(paper.join(u' ').contains(known.localRef));
    // Enter on the focused card asks for the same duplicate.
    bool reprinted = false;
    whenModal<ReceiptPreviewDialog>([&](ReceiptPreviewDialog* d) { reprinted = d->reference() == walkIn.localRef; });
    tab->list()->setFocus();
    // The walk-in ticket is made current this time, so the reference in the preview shows that the
    // key acted on the current row.
    tab->list()->setCurrentIndex(tab->model()->index(rowOf(walkIn.localRef)));
    QTest::keyClick(tab->list(), Qt::Key_Return);
    EXPECT_TRUE(reprinted);

    // The A4 invoice goes to the desktop viewer; here a script that keeps a copy of what it got.
    QTemporaryDir dir;
    const QString copy = dir.filePath(QStringLiteral("opened.pdf"));
    const QString script = dir.filePath(QStringLiteral("viewer.sh"));
    QFile f(script);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The opener gets the path of the file as its first argument, and the script copies that file
    // to a place the test knows.
    f.write(QStringLiteral("#!/bin/sh\ncp \"$1\" \"%1\"\n").arg(copy).toUtf8());
    // Closed before it is used, so the text is on disk and the script can be run.
    f.close();
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // Shared by the whole process, so it is replaced for a single tap and set back right after it.
    PdfInvoiceService::setDocumentOpener(script);
    tapAction(known.localRef, Action::invoicePdf);
    PdfInvoiceService::setDocumentOpener(QStringLiteral("xdg-open"));
    QFile pdf(copy);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    // A PDF file starts with these characters, so this tells a real document from an empty or
    // broken copy.
    EXPECT_TRUE(pdf.read(5).startsWith("%PDF"));

    // The e-mail dialog starts on the address the customer has on file, trimmed; empty without one.
    for (const auto& [sale, expected] : {std::pair{known, QStringLiteral("compta@atlas.ma")}, std::pair{walkIn, QString()}}) {
        // The starting text tells a dialog that never opened from one that opened with an empty
        // field.
        QString address = QStringLiteral("unset");
        whenModal<ReceiptEmailDialog>([&](ReceiptEmailDialog* d) { address = d->findChild<QLineEdit*>()->text(); });
        tapAction(sale.localRef, Action::email);
        EXPECT_EQ(address, expected) << sale.localRef.toStdString();
    }
}

} // namespace
