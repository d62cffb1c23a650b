#include <QListView>

#include "cart_panel_fixture.h"
#include "config/app_theme.h"
#include "utils/iso_date_time.h"
#include "views/widgets/parked_orders_dialog.h"
#include "views/widgets/parked_orders_list.h"
#include "core/database/audit_store.h"
#include "core/database/people_store.h"
#include "core/database/sales_store.h"
#include "views/auth/supervisor_auth_dialog.h"

namespace {

class ParkedOrdersTest : public CartViewTest {
protected:
    void SetUp() override
    {
        CartViewTest::SetUp();
        window->show();
    }

    std::unique_ptr<ParkedOrdersDialog> open(const ParkedOrdersDialog::SharedTickets& shared = {})
    {
        auto d = std::make_unique<ParkedOrdersDialog>(window.get());
        d->setSharedTickets(shared);
        d->show();
        ParkedOrdersDialog* shown = d.get();
        EXPECT_TRUE(QTest::qWaitFor([shown] { return !shown->isLoading(); }, 5000));
        return d;
    }

    void parkRow(const QString& id, const QString& name, const QString& itemsJson, const QDateTime& at = QDateTime::currentDateTime(),
                 qint64 customerId = 0, const QString& customerName = QStringLiteral("Client Passager (Comptoir)"))
    {
        db().sales().upsertParkedOrderRaw({ { "id", id }, { "name", name }, { "created_at", IsoDateTime::toText(at) }, { "customer_id", customerId },
                                    { "customer_name", customerName }, { "items_json", itemsJson } });
    }

    QString lines(const QList<std::pair<const Product*, double>>& items)
    {
        QList<CartItem> out;
        for (const auto& [p, q] : items)
            out << CartItem(*p, q);
        return CartItem::encodeLineList(out);
    }

    static QString subtitle(ParkedOrdersDialog* d) { return labelText(d, QStringLiteral("posDialogShellSubtitle")); }

    // A list that deletes itself when closed, as the till opens it, and what closes it as the
    // cashier would, its deletion done at once.
    ParkedOrdersDialog* selfDeleting()
    {
        auto* d = new ParkedOrdersDialog(window.get());
        d->setAttribute(Qt::WA_DeleteOnClose);
        return d;
    }
    static std::function<void()> closerOf(ParkedOrdersDialog* d)
    {
        const QPointer<ParkedOrdersDialog> alive(d);
        return [alive] {
            alive->reject();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        };
    }
};

TEST_F(ParkedOrdersTest, TheSubtitleCountsTheTickets)
{
    auto d = open();
    EXPECT_EQ(subtitle(d.get()).toStdString(), "0 ticket mis en attente");
    EXPECT_TRUE(named<QWidget>(d.get(), QStringLiteral("parkedEmptyTitle"))->isVisible());
    const Product a = stored(1, QStringLiteral("Savon"), 12, 50);
    parkRow(QStringLiteral("p1"), QStringLiteral("Mme Alaoui"), lines({ { &a, 2 } }));
    d->reload();
    EXPECT_EQ(subtitle(d.get()).toStdString(), "1 ticket mis en attente");
    parkRow(QStringLiteral("p2"), QStringLiteral("Table 4"), lines({ { &a, 1 } }));
    d->reload();
    EXPECT_EQ(subtitle(d.get()).toStdString(), "2 tickets mis en attente");
}

TEST_F(ParkedOrdersTest, SummariesTimesAndAges)
{
    auto s = ParkedOrdersDialog::summarizeItems(QStringLiteral("[{\"unit_price_ttc\":10},{\"quantity\":3,\"total_ttc\":7.5},\"x\"]"));
    EXPECT_EQ(s.lineCount, 3);
    EXPECT_DOUBLE_EQ(s.totalQty, 4);
    EXPECT_DOUBLE_EQ(s.totalTtc, 17.5);
    s = ParkedOrdersDialog::summarizeItems(QStringLiteral("[{\"quantity\":\"deux\"}]"));
    EXPECT_EQ(s.lineCount, 0);
    EXPECT_EQ(ParkedOrdersDialog::formatQtyLabel(0, 0).toStdString(), "0 article(s)");
    EXPECT_EQ(ParkedOrdersDialog::formatQtyLabel(1, 1).toStdString(), "1 article");
    EXPECT_EQ(ParkedOrdersDialog::formatQtyLabel(2, 3).toStdString(), "3 articles");
    EXPECT_EQ(ParkedOrdersDialog::formatQtyLabel(1, 0.75).toStdString(), "0.75 article");
    EXPECT_EQ(ParkedOrdersDialog::formatQtyLabel(2, 2.5).toStdString(), "2.5 articles");

    const QDateTime now(QDate(2026, 12, 26), QTime(16, 0));
    EXPECT_EQ(ParkedOrdersDialog::formatTimestamp(QStringLiteral("2026-12-26T14:30:00.000"), now).toStdString(), "Aujourd'hui à 14:30");
    EXPECT_EQ(ParkedOrdersDialog::formatTimestamp(QStringLiteral("2026-12-25T09:05:00.000"), now).toStdString(), "25/12 à 09:05");
    EXPECT_EQ(ParkedOrdersDialog::formatTimestamp(QStringLiteral("2025-12-26T09:05:00.000"), now).toStdString(), "26/12 à 09:05");
    EXPECT_EQ(ParkedOrdersDialog::formatTimestamp(QStringLiteral("hier"), now).toStdString(), "");

    const auto ageTags = [&](int minutes) {
        QVariantMap row { { "created_at", IsoDateTime::toText(now.addSecs(-60 * minutes)) } };
        QStringList tags = ParkedOrdersCardDelegate::tags(row, now);
        tags.removeIf([](const QString& t) { return !t.startsWith(u'>'); });
        return tags.join(u',').toStdString();
    };
    EXPECT_EQ(ageTags(119), "");
    EXPECT_EQ(ageTags(120), "> 2h");
    EXPECT_EQ(ageTags(1440), "> 24h (Expiré)");
}

TEST_F(ParkedOrdersTest, ResumingOpensTheTicketOnItsCustomerAndClosesTheList)
{
    const Product a = stored(1, QStringLiteral("Tissu wax 2m"), 80, 50);
    const Product b = stored(2, QStringLiteral("Fil à coudre"), 6, 50);
    parkRow(QStringLiteral("p1"), QStringLiteral("Mme Alaoui"), lines({ { &a, 2 }, { &b, 3 } }), QDateTime::currentDateTime().addSecs(-3 * 3600), 0,
            QStringLiteral("PASSAGER"));
    parkRow(QStringLiteral("p2"), QStringLiteral("Client fidèle"), lines({ { &b, 1 } }), QDateTime::currentDateTime().addDays(-2), 77,
            QStringLiteral("Karim Benali"));
    auto d = open();
    ASSERT_EQ(d->rows().size(), 2);
    EXPECT_EQ(d->rows().first().value(QStringLiteral("id")).toString().toStdString(), "p1");
    picture(d.get(), QStringLiteral("parked_orders_old_and_expired"));
    d->resume(1);
    EXPECT_FALSE(d->isVisible());
    EXPECT_EQ(cart().selectedCustomer().id, 77);
    EXPECT_EQ(cart().activeTab().title.toStdString(), "Repris (Karim Benali)");
    EXPECT_EQ(db().sales().getParkedOrders().size(), 1);

    auto again = open();
    again->resume(0);
    EXPECT_EQ(cart().selectedCustomer().id, 0);
    EXPECT_EQ(cart().selectedCustomer().name.toStdString(), "Client Passager (Comptoir)");
    EXPECT_EQ(cart().items().size(), 2);
    EXPECT_TRUE(db().sales().getParkedOrders().isEmpty());
}

// A company parked and resumed comes back a company, with its wholesale prices and its ICE, when
// this till holds it under that id and name; otherwise only its id and name, as before.
TEST_F(ParkedOrdersTest, AResumedTicketTakesItsCustomersOwnRecord)
{
    Customer company;
    company.id = 77;
    company.name = QStringLiteral("Quincaillerie Atlas SARL");
    company.isParticulier = 0;
    company.isWholesale = true;
    company.ice = QStringLiteral("001234567000089");
    db().people().upsertCustomers({ company });
    const Product a = stored(1, QStringLiteral("Ciment 50kg"), 75, 500);
    for (const auto& [name, known] : { std::pair{ "Quincaillerie Atlas SARL", true }, { "Atlas Matériaux", false } }) {
        SCOPED_TRACE(name);
        cart().clearCart();
        parkRow(QStringLiteral("p1"), QStringLiteral("Chantier"), lines({ { &a, 10 } }), QDateTime::currentDateTime(), 77, QString::fromUtf8(name));
        auto d = open();
        d->resume(0);
        const Customer resumed = cart().selectedCustomer();
        EXPECT_EQ(resumed.id, 77);
        EXPECT_EQ(resumed.name, QString::fromUtf8(name));
        EXPECT_EQ(resumed.isWholesale, known);
        EXPECT_EQ(resumed.isParticulier, known ? 0 : 1);
        EXPECT_EQ(resumed.ice.value_or(QString()), known ? company.ice.value_or(QString()) : QString());
    }
}

// A customer created offline, its ticket parked, then renumbered by the ERP while the list was
// open: the ticket resumes on the customer's number in use, not on the one that is gone.
TEST_F(ParkedOrdersTest, ATicketResumedAfterItsCustomerWasRenumberedTakesTheNewNumber)
{
    Customer offline;
    offline.id = 900000123;
    offline.name = QStringLiteral("Atlas Nouveau");
    db().people().upsertCustomers({ offline });
    const Product a = stored(1, QStringLiteral("Ciment 50kg"), 75, 500);
    parkRow(QStringLiteral("p1"), QStringLiteral("Chantier"), lines({ { &a, 2 } }), QDateTime::currentDateTime(), offline.id, offline.name);
    auto d = open();
    ASSERT_TRUE(db().people().updateCustomerIdInSales(offline.id, 57));
    d->resume(0);
    EXPECT_EQ(cart().selectedCustomer().id, 57);
    EXPECT_EQ(cart().selectedCustomer().name, offline.name);
}

TEST_F(ParkedOrdersTest, UnreadableLinesKeepTheTicketAndDeletedProductsAreKeptAndNamed)
{
    parkRow(QStringLiteral("bad"), QStringLiteral("Ticket abîmé"), QStringLiteral("{pas du json"));
    auto d = open();
    d->resume(0);
    EXPECT_TRUE(d->isVisible());
    EXPECT_TRUE(CartViews::currentNoticeText(d.get()).startsWith(QStringLiteral("Lignes du ticket illisibles"))) << CartViews::currentNoticeText(d.get()).toStdString();
    EXPECT_EQ(db().sales().getParkedOrders().size(), 1);
    EXPECT_TRUE(cart().items().isEmpty());
    db().sales().deleteParkedOrder(QStringLiteral("bad"));

    const Product kept = stored(1, QStringLiteral("Ciseaux"), 25, 50);
    const Product gone = product(999, QStringLiteral("Article retiré"), 40, 0);
    parkRow(QStringLiteral("p1"), QStringLiteral("Atelier"), lines({ { &kept, 1 }, { &gone, 2 } }));
    d->reload();
    d->resume(0);
    EXPECT_FALSE(d->isVisible());
    ASSERT_EQ(cart().items().size(), 2);
    EXPECT_EQ(cart().items().at(1).product.label.toStdString(), "Article retiré");
    EXPECT_EQ(notice().toStdString(), "1 article(s) supprimé(s) du catalogue repris en lignes provisoires : vérifiez le ticket.");
}

TEST_F(ParkedOrdersTest, ASharedTicketIsClaimedOnceAndNeverLost)
{
    save([](SettingsUpdate& u) { u.deviceRole = DeviceRole::secondaryPos; });
    const Product a = stored(1, QStringLiteral("Pain"), 2, 500);
    parkRow(QStringLiteral("same"), QStringLiteral("Local"), lines({ { &a, 1 } }), QDateTime::currentDateTime().addSecs(-60));
    QList<QVariantMap> master { { { "id", "same" }, { "name", "Partagé" }, { "created_at", IsoDateTime::nowText() }, { "items_json", lines({ { &a, 4 } }) } },
                                { { "id", "broken" }, { "name", "Illisible" }, { "created_at", IsoDateTime::nowText() }, { "items_json", "[1" } } };
    QStringList claimed;
    ParkedOrdersDialog::SharedTickets shared;
    shared.fetch = [&] { return master; };
    shared.claim = [&](const QString& id) -> std::optional<QVariantMap> {
        claimed << id;
        for (int i = 0; i < master.size(); ++i)
            if (master.at(i).value(QStringLiteral("id")).toString() == id)
                return master.takeAt(i);
        return std::nullopt;
    };
    auto d = open(shared);
    QStringList names;
    for (const QVariantMap& row : d->rows())
        names << row.value(QStringLiteral("name")).toString();
    EXPECT_EQ(names.size(), 2);
    EXPECT_TRUE(names.contains(QStringLiteral("Partagé")));
    EXPECT_FALSE(names.contains(QStringLiteral("Local")));

    // Its lines cannot be read: the claimed ticket stays parked here, with an error.
    const int broken = names.indexOf(QStringLiteral("Illisible"));
    d->resume(broken);
    EXPECT_TRUE(d->isVisible());
    EXPECT_TRUE(CartViews::currentNoticeText(d.get()).startsWith(QStringLiteral("Lignes du ticket illisibles")));
    bool keptHere = false;
    for (const QVariantMap& row : db().sales().getParkedOrders())
        keptHere = keptHere || row.value(QStringLiteral("id")).toString() == QStringLiteral("broken");
    EXPECT_TRUE(keptHere);

    // Another till took it between the listing and the tap.
    d->reload();
    const auto rowOf = [&](const QString& name) {
        for (int i = 0; i < d->rows().size(); ++i)
            if (d->rows().at(i).value(QStringLiteral("name")).toString() == name)
                return i;
        return -1;
    };
    const QVariantMap stillThere = master.first();
    master.clear();
    d->resume(rowOf(QStringLiteral("Partagé")));
    EXPECT_EQ(CartViews::currentNoticeText(d.get()).toStdString(), "Ce panier a déjà été repris par une autre caisse.");
    EXPECT_TRUE(cart().items().isEmpty());

    // Claimed for this till: its own lines are resumed and nothing of it is left parked.
    master << stillThere;
    d->reload();
    d->resume(rowOf(QStringLiteral("Partagé")));
    EXPECT_FALSE(d->isVisible());
    ASSERT_EQ(cart().items().size(), 1);
    EXPECT_DOUBLE_EQ(cart().items().first().quantity, 4);
    for (const QVariantMap& row : db().sales().getParkedOrders())
        EXPECT_NE(row.value(QStringLiteral("id")).toString(), QStringLiteral("same"));
}

TEST_F(ParkedOrdersTest, DeletingAsksFirst)
{
    login(QStringLiteral("admin"));
    const Product a = stored(1, QStringLiteral("Pain"), 2, 500);
    parkRow(QStringLiteral("p1"), QString(), lines({ { &a, 1 } }));
    auto d = open();
    QString message;
    whenModal<QDialog>([&](QDialog* c) {
        message = labelText(c, QStringLiteral("parkedDeleteMessage"));
        QTest::mouseClick(named<QPushButton>(c, QStringLiteral("parkedDeleteCancel")), Qt::LeftButton);
    });
    d->confirmDelete(0);
    EXPECT_EQ(message.toStdString(), "Voulez-vous supprimer définitivement « Ticket sans nom » ? Cette action est irréversible.");
    EXPECT_EQ(db().sales().getParkedOrders().size(), 1);
    whenModal<QDialog>([](QDialog* c) { QTest::mouseClick(named<QPushButton>(c, QStringLiteral("parkedDeleteConfirmButton")), Qt::LeftButton); });
    d->confirmDelete(0);
    EXPECT_TRUE(db().sales().getParkedOrders().isEmpty());
    EXPECT_EQ(subtitle(d.get()).toStdString(), "0 ticket mis en attente");
}

// Deleting a parked ticket with lines voids it: a cashier without the right needs a manager's
// PIN, and the journal says who allowed it.
TEST_F(ParkedOrdersTest, DeletingATicketWithLinesNeedsTheVoidRightAndIsJournaled)
{
    login(QStringLiteral("cashier"));
    addManager();
    const Product a = stored(1, QStringLiteral("Parfum"), 425, 10);
    parkRow(QStringLiteral("p1"), QStringLiteral("Mme Alaoui"), lines({ { &a, 2 } }));
    auto d = open();
    for (const bool withPin : { false, true }) {
        whenModal<QDialog>([&](QDialog* c) {
            whenModal<SupervisorAuthDialog>([&](SupervisorAuthDialog* s) {
                if (withPin)
                    QTest::keyClicks(s, QStringLiteral("4815"));
                else
                    QTest::keyClick(s, Qt::Key_Escape);
            });
            QTest::mouseClick(named<QPushButton>(c, QStringLiteral("parkedDeleteConfirmButton")), Qt::LeftButton);
        });
        d->confirmDelete(0);
        EXPECT_EQ(db().sales().getParkedOrders().size(), withPin ? 0 : 1);
    }
    const QList<AuditLogEntry> journal = db().audit().getAuditLogs(QStringLiteral("void_order"));
    ASSERT_EQ(journal.size(), 1);
    EXPECT_EQ(journal.first().authorized_by.value_or(QString()), QStringLiteral("Karim"));
    // The entry is the cashier's, with her role; the manager is the one who authorised.
    EXPECT_EQ(journal.first().user_role, QStringLiteral("cashier"));
    EXPECT_DOUBLE_EQ(journal.first().amount.value_or(0), 850);
}

// Taken by another till since the list was read: nothing is deleted, so nothing is journaled as
// voided; the cashier is told and the list drops it.
TEST_F(ParkedOrdersTest, DeletingATicketAnotherTillTookVoidsNothing)
{
    login(QStringLiteral("admin"));
    const Product a = stored(1, QStringLiteral("Parfum"), 425, 10);
    parkRow(QStringLiteral("p1"), QStringLiteral("Mme Alaoui"), lines({ { &a, 2 } }));
    auto d = open();
    ASSERT_TRUE(db().sales().claimParkedOrder(QStringLiteral("p1")));
    whenModal<QDialog>([](QDialog* c) { QTest::mouseClick(named<QPushButton>(c, QStringLiteral("parkedDeleteConfirmButton")), Qt::LeftButton); });
    d->confirmDelete(0);
    EXPECT_TRUE(db().audit().getAuditLogs(QStringLiteral("void_order")).isEmpty());
    EXPECT_EQ(CartViews::currentNoticeText(d.get()).toStdString(), "Ce panier a déjà été repris par une autre caisse.");
    EXPECT_EQ(subtitle(d.get()).toStdString(), "0 ticket mis en attente");
}

// A ticket the master lists is deleted on the master, which alone knows whether it still held it:
// one another till took since the listing is not journaled as voided, and an unreachable master
// deletes nothing.
TEST_F(ParkedOrdersTest, DeletingATicketTheMasterListsIsJournaledOnlyWhenTheMasterHeldIt)
{
    save([](SettingsUpdate& u) { u.deviceRole = DeviceRole::secondaryPos; });
    login(QStringLiteral("admin"));
    const Product a = stored(1, QStringLiteral("Parfum"), 210, 10);
    const QList<QVariantMap> master { { { "id", "hub-1" }, { "name", "Mme Alaoui" }, { "created_at", IsoDateTime::nowText() }, { "items_json", lines({ { &a, 1 } }) } } };
    std::optional<bool> answer;
    QStringList asked;
    ParkedOrdersDialog::SharedTickets shared;
    shared.fetch = [&] { return master; };
    shared.remove = [&](const QString& id) {
        asked << id;
        return answer;
    };
    auto d = open(shared);
    ASSERT_EQ(d->rows().size(), 1);
    const auto remove = [&] {
        whenModal<QDialog>([](QDialog* c) { QTest::mouseClick(named<QPushButton>(c, QStringLiteral("parkedDeleteConfirmButton")), Qt::LeftButton); });
        d->confirmDelete(0);
    };
    remove();
    EXPECT_EQ(CartViews::currentNoticeText(d.get()).toStdString(), "Caisse principale injoignable : le ticket n'a pas été supprimé.");
    answer = false;
    remove();
    EXPECT_EQ(CartViews::currentNoticeText(d.get()).toStdString(), "Ce panier a déjà été repris par une autre caisse.");
    EXPECT_TRUE(db().audit().getAuditLogs(QStringLiteral("void_order")).isEmpty());
    answer = true;
    remove();
    EXPECT_EQ(asked, (QStringList { QStringLiteral("hub-1"), QStringLiteral("hub-1"), QStringLiteral("hub-1") }));
    ASSERT_EQ(db().audit().getAuditLogs(QStringLiteral("void_order")).size(), 1);
    EXPECT_DOUBLE_EQ(db().audit().getAuditLogs(QStringLiteral("void_order")).first().amount.value_or(0), 210);
}

// The master's list and its claim wait on the network, during which the cashier may close the
// list (it deletes itself): the load changes nothing, and a ticket the master already gave up
// to this till stays parked here rather than being lost on every till.
TEST_F(ParkedOrdersTest, ClosingTheListDuringANetworkWaitLosesNothing)
{
    save([](SettingsUpdate& u) { u.deviceRole = DeviceRole::secondaryPos; });
    const Product a = stored(1, QStringLiteral("Pain"), 2, 500);
    QList<QVariantMap> master { { { "id", "hub1" }, { "name", "Partagé" }, { "created_at", IsoDateTime::nowText() }, { "items_json", lines({ { &a, 3 } }) } } };
    for (const bool duringClaim : { false, true }) {
        SCOPED_TRACE(duringClaim ? "claim" : "fetch");
        auto* d = selfDeleting();
        const QPointer<ParkedOrdersDialog> alive(d);
        const auto closeIt = closerOf(d);
        ParkedOrdersDialog::SharedTickets shared;
        shared.fetch = [&, closeIt] {
            if (!duringClaim)
                closeIt();
            return master;
        };
        shared.claim = [&, closeIt](const QString& id) -> std::optional<QVariantMap> {
            closeIt();
            return id == QStringLiteral("hub1") ? std::optional(master.first()) : std::nullopt;
        };
        d->setSharedTickets(shared);
        d->show();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !alive || !alive->isLoading(); }, 5000));
        if (duringClaim) {
            ASSERT_TRUE(alive);
            alive->resume(0);
        }
        EXPECT_FALSE(alive);
    }
    EXPECT_TRUE(cart().items().isEmpty());
    const QList<QVariantMap> kept = db().sales().getParkedOrders();
    ASSERT_EQ(kept.size(), 1);
    EXPECT_EQ(kept.first().value(QStringLiteral("id")).toString().toStdString(), "hub1");
}

// The card's "Reprendre" and bin wait on the master; the cashier closes the list meanwhile, which
// deletes it. The tap is not running inside the list's own handling then, the ticket the master
// gave up stays parked here, and the ticket the master deleted is journaled as voided.
TEST_F(ParkedOrdersTest, ClosingTheListWhileATappedCardWaitsOnTheMaster)
{
    save([](SettingsUpdate& u) { u.deviceRole = DeviceRole::secondaryPos; });
    login(QStringLiteral("admin"));
    const Product a = stored(1, QStringLiteral("Pain"), 2, 500);
    QList<QVariantMap> master { { { "id", "hub1" }, { "name", "Partagé" }, { "created_at", IsoDateTime::toText(QDateTime::currentDateTime().addSecs(-3600)) },
                                  { "items_json", lines({ { &a, 3 } }) } } };
    QTimer confirmer;
    QObject::connect(&confirmer, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* b = w->findChild<QPushButton*>(QStringLiteral("parkedDeleteConfirmButton")); b && b->isVisible()) {
                confirmer.stop();
                QTest::mouseClick(b, Qt::LeftButton);
                return;
            }
        }
    });
    for (const bool bin : { false, true }) {
        SCOPED_TRACE(bin ? "bin" : "resume");
        if (bin) // above the one kept here by the resume
            master = { { { "id", "hub2" }, { "name", "Table 4" }, { "created_at", IsoDateTime::nowText() }, { "items_json", lines({ { &a, 1 } }) } } };
        auto* d = selfDeleting();
        const QPointer<ParkedOrdersDialog> alive(d);
        const auto closeIt = closerOf(d);
        ParkedOrdersDialog::SharedTickets shared;
        shared.fetch = [&] { return master; };
        shared.claim = [&, closeIt](const QString&) -> std::optional<QVariantMap> {
            closeIt();
            return master.first();
        };
        shared.remove = [closeIt](const QString&) -> std::optional<bool> {
            closeIt();
            return true;
        };
        d->setSharedTickets(shared);
        d->show();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !d->isLoading(); }, 5000));
        TestSupport::settleLayouts();
        const QRect card = d->list()->visualRect(d->list()->model()->index(0, 0));
        const QPoint at = bin ? d->cardDelegate()->deleteRect(card).center() : d->cardDelegate()->resumeRect(card).center();
        if (bin)
            confirmer.start(10);
        QTest::mouseClick(d->list()->viewport(), Qt::LeftButton, {}, at);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !alive; }, 5000));
        confirmer.stop();
    }
    EXPECT_TRUE(cart().items().isEmpty());
    const QList<QVariantMap> kept = db().sales().getParkedOrders();
    ASSERT_EQ(kept.size(), 1);
    EXPECT_EQ(kept.first().value(QStringLiteral("id")).toString().toStdString(), "hub1");
    ASSERT_EQ(db().audit().getAuditLogs(QStringLiteral("void_order")).size(), 1);
}

} // namespace
