#include <QImage>
#include <QListView>
#include <QScrollBar>
#include <QStyle>

#include <cstdlib>
#include <vector>

#include "cart_panel_fixture.h"
#include "config/app_theme.h"
#include "utils/iso_date_time.h"
#include "views/widgets/parked_orders_dialog.h"
#include "views/widgets/parked_orders_list.h"
#include "core/database/audit_store.h"
#include "core/database/people_store.h"
#include "core/database/sales_store.h"
#include "views/auth/supervisor_auth_dialog.h"
#include "picture_ink.h"

namespace {

// How far two crops differ, pixel by pixel, over the width they share.
qint64 difference(const QImage& a, const QImage& b)
{
    qint64 sum = 0;
    for (int y = 0; y < std::min(a.height(), b.height()); ++y)
        for (int x = 0; x < std::min(a.width(), b.width()); ++x)
            sum += std::abs(qGray(a.pixel(x, y)) - qGray(b.pixel(x, y)));
    return sum;
}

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

// The master tells every till, the claiming one too, that the ticket was taken ("claimed_id"),
// and that notice may come after the answer. The copy this till keeps of a ticket it could not
// open yet (lines unreadable, the list closed during the claim) is its only copy: the notice
// leaves it, and once opened in the cart it is gone.
TEST_F(ParkedOrdersTest, TheMastersNoticeOfAClaimLeavesTheCopyThisTillHasNotOpenedYet)
{
    save([](SettingsUpdate& u) { u.deviceRole = DeviceRole::secondaryPos; });
    const Product a = stored(1, QStringLiteral("Pain"), 2, 500);
    const QList<QVariantMap> master {
        { { "id", "broken" }, { "name", "Illisible" }, { "created_at", IsoDateTime::nowText() }, { "items_json", "[1" } },
        { { "id", "hub1" }, { "name", "Partagé" }, { "created_at", IsoDateTime::nowText() }, { "items_json", lines({ { &a, 3 } }) } },
    };
    const auto keptHere = [&](const QString& id) {
        for (const QVariantMap& row : db().sales().getParkedOrders())
            if (row.value(QStringLiteral("id")).toString() == id)
                return true;
        return false;
    };
    const auto claimedNotice = [&](const QString& id) { db().sales().deleteParkedOrder(id, true); };
    const auto rowOf = [](ParkedOrdersDialog* list, const QString& id) {
        for (int i = 0; i < list->rows().size(); ++i)
            if (list->rows().at(i).value(QStringLiteral("id")).toString() == id)
                return i;
        return -1;
    };

    // Its lines cannot be read.
    {
        ParkedOrdersDialog::SharedTickets shared;
        shared.fetch = [&] { return master.mid(0, 1); };
        shared.claim = [&](const QString&) -> std::optional<QVariantMap> { return master.first(); };
        auto d = open(shared);
        d->resume(0);
        claimedNotice(QStringLiteral("broken"));
        EXPECT_TRUE(keptHere(QStringLiteral("broken")));
    }

    // The list closed while the master answered.
    auto* d = selfDeleting();
    const QPointer<ParkedOrdersDialog> alive(d);
    const auto closeIt = closerOf(d);
    ParkedOrdersDialog::SharedTickets shared;
    shared.fetch = [&] { return master.mid(1, 1); };
    shared.claim = [&, closeIt](const QString&) -> std::optional<QVariantMap> {
        closeIt();
        return master.at(1);
    };
    d->setSharedTickets(shared);
    d->show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return alive && !alive->isLoading(); }, 5000));
    alive->resume(rowOf(alive, QStringLiteral("hub1")));
    ASSERT_FALSE(alive);
    claimedNotice(QStringLiteral("hub1"));
    ASSERT_TRUE(keptHere(QStringLiteral("hub1")));

    // Opened from this till's own list later: it is in the cart and no longer parked anywhere.
    auto local = open();
    local->resume(rowOf(local.get(), QStringLiteral("hub1")));
    ASSERT_EQ(cart().items().size(), 1);
    EXPECT_DOUBLE_EQ(cart().items().first().quantity, 3);
    EXPECT_FALSE(keptHere(QStringLiteral("hub1")));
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

// Under Arabic the whole till turns right to left, and each card is the French one seen in a
// mirror: the icon tile and the name at the right, the amount and the buttons at the left end,
// with every text still reading as in French ("1 234,50 DH", not reversed); a tap on a button
// acts on the button where it is drawn. On a wide list and on a small screen's narrow one.
TEST_F(ParkedOrdersTest, UnderArabicACardIsTheFrenchOneInAMirrorAndItsButtonsAnswerWhereDrawn)
{
    login(QStringLiteral("admin"));
    const Product caftan = stored(1, QStringLiteral("Caftan brodé"), 1234.5, 10);
    const Product babouches = stored(2, QStringLiteral("Babouches"), 180, 20);
    struct Ticket {
        const char* id;
        const char* name;
        // Whether the name ends before the middle of its line (a long one is cut, with an ellipsis).
        bool shortName;
    };
    const Ticket tickets[] = { { "p1", "Mme Alaoui", true }, { "p2", "Table 4", true },
                               { "p3", "Commande du trousseau de mariage de Mlle Benjelloun", false } };
    struct Screen {
        const char* name;
        int windowWidth;
        bool wide;
    };
    for (const Screen& screen : { Screen { "wide", 1280, true }, Screen { "narrow", 520, false } }) {
        SCOPED_TRACE(screen.name);
        window->resize(screen.windowWidth, 800);
        cart().clearCart();
        const QDateTime now = QDateTime::currentDateTime();
        parkRow(QString::fromUtf8(tickets[0].id), QString::fromUtf8(tickets[0].name), lines({ { &caftan, 1 } }), now.addSecs(-60));
        parkRow(QString::fromUtf8(tickets[1].id), QString::fromUtf8(tickets[1].name), lines({ { &babouches, 2 } }), now.addSecs(-3 * 3600), 77,
                QStringLiteral("Karim Benali"));
        parkRow(QString::fromUtf8(tickets[2].id), QString::fromUtf8(tickets[2].name), lines({ { &caftan, 2 }, { &babouches, 1 } }), now.addDays(-2));

        // What the cashier sees, the list built after the language turned the whole till.
        const auto shoot = [&](Qt::LayoutDirection direction, const char* language, QList<QRect>* cards) {
            const TestSupport::ApplicationDirection turned(direction);
            auto d = open();
            // Tall enough for the three cards, with no scroll bar.
            d->resize(d->width(), 760);
            picture(d.get(), QStringLiteral("parked_orders_%1_%2").arg(QString::fromUtf8(screen.name), QString::fromUtf8(language)));
            for (int row = 0; row < 3; ++row)
                *cards << d->list()->visualRect(d->list()->model()->index(row, 0));
            return d->list()->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        };
        QList<QRect> cards;
        QList<QRect> arabicCards;
        const QImage french = shoot(Qt::LeftToRight, "fr", &cards);
        const QImage arabic = shoot(Qt::RightToLeft, "ar", &arabicCards);
        ASSERT_EQ(arabicCards, cards);
        ASSERT_EQ(cards.first().width() >= 540, screen.wide) << cards.first().width();

        ParkedOrdersListModel model;
        // The French layout's own rectangles, for the parts of a card.
        const ParkedOrdersCardDelegate layout(&model);
        for (int row = 0; row < 3; ++row) {
            SCOPED_TRACE(tickets[row].name);
            const QRect option = cards.at(row);
            const QRect card = option.adjusted(0, 0, 0, -10);
            // The parts of the French card, where its layout puts them.
            const int left = card.left() + 68;
            const int right = screen.wide ? layout.deleteRect(option).left() - 12 : card.right() - 12;
            const int middle = (left + right) / 2;
            struct Part {
                const char* name;
                QRect box;
                // A single text, which must read as in French (a row of tags flows from the right).
                bool text;
            };
            std::vector<Part> parts = {
                { "icon tile", QRect(card.left() + 12, card.top() + 12, 44, 44), false },
                { "name and amount", QRect(QPoint(left, card.top() + 12), QPoint(right, card.top() + 33)), false },
                { "tags", QRect(QPoint(left, card.top() + 39), QPoint(right, card.top() + 58)), false },
                { "bin", layout.deleteRect(option), false },
                { "Reprendre", layout.resumeRect(option), true },
            };
            if (tickets[row].shortName) {
                parts.push_back({ "name", QRect(QPoint(left, card.top() + 12), QPoint(middle, card.top() + 33)), true });
                parts.push_back({ "amount", QRect(QPoint(middle + 1, card.top() + 12), QPoint(right, card.top() + 33)), true });
            }
            const QColor frenchFill = french.pixelColor(card.center().x(), card.top() + 5);
            const QColor arabicFill = arabic.pixelColor(card.center().x(), card.top() + 5);
            const int axis = option.left() + option.right();
            for (const Part& part : parts) {
                SCOPED_TRACE(part.name);
                const auto [first, last] = TestSupport::inkColumns(french, frenchFill, part.box);
                ASSERT_GE(first, 0);
                const QRect mirrored = QStyle::visualRect(Qt::RightToLeft, option, part.box);
                const auto [from, to] = TestSupport::inkColumns(arabic, arabicFill, mirrored);
                EXPECT_NEAR(from, axis - last, 2);
                EXPECT_NEAR(to, axis - first, 2);
                if (!part.text || from < 0)
                    continue;
                // Upright: nearer the French text than that text seen in a mirror.
                const QImage frenchText = french.copy(QRect(first, part.box.top(), last - first + 1, part.box.height()));
                const QImage arabicText = arabic.copy(QRect(from, part.box.top(), to - from + 1, part.box.height()));
                EXPECT_LT(difference(arabicText, frenchText), difference(arabicText, frenchText.mirrored(true, false)));
            }
        }

        // The cashier taps the drawn bin of "Table 4", then the drawn "Reprendre" of "Mme Alaoui"
        // near its right end, where a narrow French card has its bin.
        const TestSupport::ApplicationDirection arabicTill(Qt::RightToLeft);
        auto d = open();
        d->resize(d->width(), 760);
        TestSupport::settleLayouts();
        ASSERT_EQ(d->list()->visualRect(d->list()->model()->index(1, 0)), cards.at(1));
        const auto drawnAt = [&](int row, const QRect& frenchBox, bool nearItsEnd) {
            const QRect box = QStyle::visualRect(Qt::RightToLeft, cards.at(row), frenchBox);
            const QColor fill = arabic.pixelColor(cards.at(row).center().x(), cards.at(row).top() + 5);
            const auto [from, to] = TestSupport::inkColumns(arabic, fill, box);
            return QPoint(nearItsEnd ? to - 8 : (from + to) / 2, box.center().y());
        };
        // Confirms any deletion asked, so that a tap taken for another button shows, not hangs.
        QTimer confirmer;
        QObject::connect(&confirmer, &QTimer::timeout, [&] {
            if (auto* c = qobject_cast<QDialog*>(QApplication::activeModalWidget()); c && c->objectName() == QStringLiteral("parkedDeleteConfirm"))
                QTest::mouseClick(named<QPushButton>(c, QStringLiteral("parkedDeleteConfirmButton")), Qt::LeftButton);
        });
        confirmer.start(10);
        QTest::mouseClick(d->list()->viewport(), Qt::LeftButton, {}, drawnAt(1, layout.deleteRect(cards.at(1)), false));
        KAVRI_WAIT_TRUE(d->rows().size() == 2, 5000);
        EXPECT_EQ(d->rows().at(1).value(QStringLiteral("id")).toString().toStdString(), "p3");
        QTest::mouseClick(d->list()->viewport(), Qt::LeftButton, {}, drawnAt(0, layout.resumeRect(cards.at(0)), true));
        KAVRI_WAIT_TRUE(!d->isVisible(), 5000);
        ASSERT_EQ(cart().items().size(), 1);
        EXPECT_EQ(cart().items().first().product.label, caftan.label);
    }
}

} // namespace

namespace {

// On a small screen the list needs a scroll bar once it holds a few tickets: the cards are then
// narrower than when they were first measured, and their tags take another line. Each card must
// be as tall as what it now paints, or its "Reprendre" runs into the next card.
TEST_F(ParkedOrdersTest, CardsAreMeasuredAgainWhenTheScrollBarNarrowsTheList)
{
    window->resize(520, 800);
    const Product caftan = stored(1, QStringLiteral("Caftan brodé"), 1234.5, 10);
    const QDateTime now = QDateTime::currentDateTime();
    for (int i = 0; i < 6; ++i)
        parkRow(QStringLiteral("p%1").arg(i), QStringLiteral("Ticket %1").arg(i), lines({ { &caftan, 1.0 + i } }), now.addSecs(-60 * (i + 1)));
    auto d = open();
    TestSupport::settleLayouts();
    QListView* list = d->list();
    ASSERT_TRUE(list->verticalScrollBar()->isVisible());
    // The list lays its cards out again a moment after its width changed.
    const auto apart = [list] {
        for (int row = 1; row < list->model()->rowCount(); ++row)
            if (list->visualRect(list->model()->index(row, 0)).top() <= list->visualRect(list->model()->index(row - 1, 0)).bottom())
                return false;
        return true;
    };
    (void)QTest::qWaitFor(apart, 3000);
    picture(d.get(), QStringLiteral("parked_orders_narrow_scrolling"));
    for (int row = 0; row < list->model()->rowCount(); ++row) {
        const QModelIndex index = list->model()->index(row, 0);
        QStyleOptionViewItem option;
        option.initFrom(list->viewport());
        option.widget = list;
        option.font = list->font();
        option.rect = list->visualRect(index);
        EXPECT_EQ(option.rect.height(), list->itemDelegate()->sizeHint(option, index).height()) << "row " << row;
        if (row > 0) {
            EXPECT_GT(option.rect.top(), list->visualRect(list->model()->index(row - 1, 0)).bottom()) << "row " << row << " laid over the one above";
        }
    }
}

} // namespace

namespace {

// F3 opens the list from the keyboard: the cashier can go on with it. The first card is the
// keyboard's at opening and shows it, the arrows move it, Delete asks to delete that ticket and
// Enter resumes the one the keyboard is on.
TEST_F(ParkedOrdersTest, TheKeyboardChoosesResumesAndDeletesACard)
{
    login(QStringLiteral("admin"));
    const Product bread = stored(1, QStringLiteral("Pain"), 2, 500);
    const QDateTime now = QDateTime::currentDateTime();
    parkRow(QStringLiteral("p1"), QStringLiteral("Mme Alaoui"), lines({ { &bread, 1 } }), now.addSecs(-60));
    parkRow(QStringLiteral("p2"), QStringLiteral("Table 4"), lines({ { &bread, 2 } }), now.addSecs(-120));
    parkRow(QStringLiteral("p3"), QStringLiteral("Karim"), lines({ { &bread, 3 } }), now.addSecs(-180));
    auto d = open();
    QListView* list = d->list();
    KAVRI_WAIT_TRUE(d->focusWidget() == list && list->currentIndex().row() == 0, 3000);
    d->activateWindow();
    KAVRI_WAIT_TRUE(list->hasFocus(), 3000);
    picture(d.get(), QStringLiteral("parked_orders_keyboard_first_card"));
    // The card the keyboard is on is framed apart from the others.
    const QImage shot = list->viewport()->grab().toImage();
    const auto frameOf = [&](int row) { const QRect r = list->visualRect(list->model()->index(row, 0)); return shot.pixelColor(r.center().x(), r.top() + 1); };
    EXPECT_NE(frameOf(0), frameOf(1));

    QTest::keyClick(list, Qt::Key_Down);
    ASSERT_EQ(list->currentIndex().row(), 1);
    QTest::keyClick(list, Qt::Key_Delete);
    // The question comes once the key was taken, from the event loop.
    whenModal<QDialog>([](QDialog* c) { QTest::mouseClick(named<QPushButton>(c, QStringLiteral("parkedDeleteConfirmButton")), Qt::LeftButton); });
    KAVRI_WAIT_TRUE(d->rows().size() == 2, 5000);
    EXPECT_EQ(d->rows().at(1).value(QStringLiteral("id")).toString().toStdString(), "p3");
    // Read again, the list keeps the keyboard on the card now in that place.
    ASSERT_EQ(list->currentIndex().row(), 1);

    QTest::keyClick(list, Qt::Key_Return);
    KAVRI_WAIT_TRUE(!d->isVisible(), 5000);
    ASSERT_EQ(cart().items().size(), 1);
    EXPECT_DOUBLE_EQ(cart().items().first().quantity, 3);
}

} // namespace
